// Every alert of the program: the message boxes the engine raises with its
// own byte strings, the stop box of the window command, the alerts that
// interface code raises, the save-changes alert and the confirmation that
// can be told not to ask again.
#pragma once
#include <QString>
#include <functional>
#include <initializer_list>

class QObject;
class QWidget;

// Type 1 informational (OK and Cancel when no button is given), 2 warning,
// 3 critical, any other informational. Modal: 0, 1, 2 for the first,
// second, third button. With fewer than two buttons and a parent (a window,
// or a widget of one) it is a sheet on that window and answers 0 at once.
// An empty button title shows nothing and answers -1.
int gui_msgbox(int type, QObject* parent, const char* message, const char* informative,
               std::initializer_list<const char*> buttons = {});
// The engine's message box (the core's slot): no parent, no buttons.
int gui_msgbox_engine(int type, const char* message, const char* informative);

// The alert of the window command's stop box: kinds 0 and 4 critical (1),
// 1 and 2 informational (0), 3 and 5 OK (0) or Cancel (1); another kind
// shows nothing and answers 0.
int gui_stopbox_alert(int kind, const char* t1, const char* t2, const char* t3, const char* t4);

// Modal alerts with Qt strings: 1000, 1001, 1002 for the buttons in order.
int gui_alert_run(int style, const QString& message, const QString& informative, const QString& first = {},
                  const QString& second = {}, const QString& third = {});
int gui_alert_critical(const QString& message, const QString& informative, const QString& first = {},
                       const QString& second = {}, const QString& third = {});
int gui_alert_info(const QString& message, const QString& informative, const QString& first = {},
                   const QString& second = {}, const QString& third = {});
int gui_alert_warning(const QString& message, const QString& informative, const QString& first = {},
                      const QString& second = {}, const QString& third = {});
// The key a button of that title takes: Escape for Cancel, Ctrl+D for
// Don't Apply, none for others.
QString gui_alert_button_keys(const QString& title);
// Sheets on a window: returns at once; done gets 1000, 1001 or 1002.
void gui_sheet_alert(const QString& message, const QString& first, const QString& second, const QString& third,
                     QWidget* window, std::function<void(int)> done, const QString& informative = {});
void gui_sheet_alert_critical(const QString& message, const QString& first, const QString& second,
                              const QString& third, QWidget* window, std::function<void(int)> done,
                              const QString& informative = {});
// The one question before a window replaces the data in memory with what
// it reads (the import dialogs): none when there are no data (0), else
// the caution alert, in the words for data changed since they were saved
// or for data that are not, OK 1000 and Cancel 1001.
int gui_replace_data_alert();
// 1 Save, 0 Cancel, 1002 Don't Save.
int gui_save_changes_alert(const QString& message, const QString& informative);
// With *flag already set: true without asking. Otherwise OK (true) or
// Cancel (false); with a flag, a ticked box sets it.
bool dontAskAgainWithMessage(const QString& message, const QString& informative, bool* flag);
void displayCriticalAlertSheet(QWidget* window, const QString& message, const QString& informative);

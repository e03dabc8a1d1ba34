// The desktop's side of the window commands (src/gui/cmd): the stop box,
// the file panels that fopen and fsave run, the User menu's slots, window
// management, and the Translate dialog the File menu opens.
#pragma once
#include <QString>
#include <QStringList>

// Fills the window commands' slots (gui_cmd_hooks).
void shell_window_cmd_install();

// The program's file panels: non-native dialogs (the File menu adds its
// accessory to them), answered from the queue in a scripted session.
// filters are Qt name filters ("Data (*.dta)"); *filter (when given) is
// the filter's index in and out. True with the path chosen.
bool gui_panel_open(const QString& title, const QStringList& filters, QString* path, int* filter = nullptr);
bool gui_panel_save(const QString& title, const QString& directory, const QString& name, const QStringList& filters,
                    QString* path, int* filter = nullptr);

// The Translate window: run with the current line size; OK with both
// names submits translate of the two files at the line size entered.
void gui_translate_dialog();

// The Data Editor's view controller: its menu items (the data dialogs
// opened with the selection's arguments, copy and paste, New, the text
// size, the mode) with their validation, and the status bar it keeps
// above the grid.
#pragma once
#include <QObject>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

class OVDataEditorWindowController;
class OVDataEditorStatusBar;
class QAction;
struct deGrid;

// The argument texts the data dialogs are opened with; false when the
// selection rules the dialog out (the dialog then stays closed).
bool de_generate_args(const deGrid* g, bool insert, std::string* out);
bool de_insobs_args(const deGrid* g, bool insert, std::string* out);
bool de_replace_args(const deGrid* g, std::string* out);
bool de_sort_args(const deGrid* g, std::string* out);
// destring, tostring (no range) and encode, decode (with the range).
bool de_convert_args(const deGrid* g, bool with_range, std::string* out);

// Opens a dialog of the dialog language by file and instance name with
// the argument text, the Data Editor as its parent; each call is kept for
// a scripted session as "file|instance|argument -> rc".
int32_t de_open_dialog(const char* file, const char* instance, const std::string& argument);
std::vector<std::string> de_dialog_calls_take();

class OVDataEditorViewController : public QObject {
    Q_OBJECT
public:
    // Puts the status bar above the window's split view and the actions
    // on the window.
    explicit OVDataEditorViewController(OVDataEditorWindowController* window);

    OVDataEditorStatusBar* statusBar() const { return status_; }
    void refreshStatus();

    void newDocument();
    // The grid's font one point larger or smaller (never below 5 points).
    void changeTextSize(int delta);

private:
    QAction* addItem(const char* name, const char* menu_key, std::function<void()> run,
                     std::function<bool()> valid);
    bool isGenValid() const;
    bool isInsobsValid() const;
    deGrid* grid() const;

    OVDataEditorWindowController* window_;
    OVDataEditorStatusBar* status_ = nullptr;
};

// The session verbs clip and dlgcalls.
void de_controller_install();

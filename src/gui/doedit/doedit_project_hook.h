// The place the editor window keeps for the project pane. The pane lives
// in a library above the editor, which fills these slots at start-up; the
// window only makes room for it, shows or hides it and asks it about
// quitting, so the editor never includes the pane.
#pragma once
#include <functional>

class QWidget;
class OVDoEditWindowController;

struct doedit_project_hooks_t {
    // A new pane for the window, built hidden (the window takes it as a
    // child of its split view); null leaves the window without one.
    // Filled by: the project pane (src/gui/project).
    QWidget* (*make_pane)(OVDoEditWindowController* wc) = nullptr;
    // The window's project before the program quits: true when nothing
    // needs asking; false when the pane asks and calls reply itself.
    // Filled by: the project pane.
    bool (*close_for_exiting)(QWidget* pane, std::function<void(bool)> reply) = nullptr;
    // The window's project before the window closes: true when nothing
    // needs asking; false when the pane asks and calls reply itself, true
    // once the window may go (the project saved or its changes dropped),
    // false to keep the window and its project.
    // Filled by: the project pane.
    bool (*close_for_window)(QWidget* pane, std::function<void(bool)> reply) = nullptr;
    // The window became active: the pane compares its project's file
    // with the disk and asks about a change another program made.
    // Filled by: the project pane.
    void (*window_activated)(QWidget* pane) = nullptr;
    // The window's last script went while the project stays: the pane
    // titles the window by its project again.
    // Filled by: the project pane.
    void (*titles_window)(QWidget* pane) = nullptr;
    // The window's Save with the project in front: the project saved,
    // asking first when its file changed on disk.
    // Filled by: the project pane.
    void (*save_project)(QWidget* pane) = nullptr;
};
extern doedit_project_hooks_t doedit_project_hooks;

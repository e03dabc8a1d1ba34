// What the widgets ask about the windows around them: which window is the
// main one (the placards and title bars draw by it), and whether the
// engine is busy (the scrollers then leave the wheel alone).
#pragma once

class QWidget;

// The window the user works in: the active window, or, when that is one
// that cannot be main (a tool window, a pop-up, the status window), the
// nearest window it belongs to that can.
QWidget* ov_main_window();
// Whether w's window is the main window.
bool ov_window_is_main(const QWidget* w);

// Set by the shell at start-up: true while the engine executes a command or
// the graph editor locks the interface. None set: never busy.
using ov_busy_gate = bool (*)();
void ov_widgets_set_busy_gate(ov_busy_gate gate);
bool ov_widgets_busy();

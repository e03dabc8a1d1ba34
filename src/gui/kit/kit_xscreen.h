// What the X server's screen shows of the program's windows, for the
// session verbs that point at them as a user does: a user clicks a pane
// where it shows, not where another window covers it, and a window's
// frame where the window manager drew its title bar.
#pragma once
#include <QPoint>
#include <string>

class QWidget;

// The point of a widget nearest its middle that no window stacked above
// its own covers, in the widget's terms; false when none shows.
bool kit_x_shown_point(QWidget* w, QPoint* at);

// The middle of the part of a window's title bar that shows, in the
// screen's terms: the window manager's frame is the client window's parent
// below the screen's root, and its title bar the frame's rows above the
// client (past the buttons at either end). False, with why, when the
// window has no frame or its title bar is covered.
bool kit_x_title_point(QWidget* top, QPoint* at, std::string* why);

// Whether the window manager has fitted the window's frame to the size the
// program last gave the window: until then its title bar may still be
// where the frame of the old size had it.
bool kit_x_frame_settled(QWidget* top);

// Whether every window the program shows is on the screen as it asked:
// mapped, and fitted to its frame where a window manager framed it. A
// window shown a moment ago may still wait for the manager to place it,
// and would then come over the place a click was aimed at.
bool kit_x_windows_settled();

// Whether the X server's keyboard focus is in the window the program holds
// active. A window asked to be active before it was on the screen takes
// the focus once it is mapped: until then a click elsewhere may be undone.
bool kit_x_focus_agrees();

// The X window that holds the server's keyboard focus (or PointerRoot,
// None); 0 off X.
unsigned kit_x_focus_window();

// The one place that decides which window of the program is in front and
// which holds the keys. No window raises, activates or un-minimises a
// window of the program itself: it asks here, and the rules hold for
// every kind of window alike.
//
//   - A route (a toolbar button, a Window menu item, a command such as
//     edit or varmanage, a key) brings its window in front: shown again
//     when the user had minimised it, raised with the small windows that
//     serve it, and given the keys (kit_bring_front). A diagram a command
//     draws comes in front and leaves the keys where the command was typed
//     (kit_bring_front_keys_stay).
//   - A refresh never maps, raises or activates a window: a window the
//     user minimised stays so until the user or a route asks for it.
//   - A click in a window gives it the keys at the press, before what the
//     press does (a question the press asks serves that window).
//   - A window that is not shown (minimised, hidden) never takes keys:
//     when the key window goes out of sight the keys go to the window in
//     front of the rest that shows, and keys the window system still hands
//     to a window out of sight go to the window they were typed in.
//   - A question's answer gives the keys back to the window it served
//     (kit_give_keys); a key window that closes gives them to the window
//     it served, else to the window in front of the rest.
//   - The small windows that serve a window (its "servedWindow": the Data
//     Editor's Snapshots and Filter Observations) go out of sight with it
//     while it is minimised and come back with it.
//   - On X a window's icon, while it is minimised, is kept off the other
//     windows' bars (a window manager that puts it under the pointer puts
//     it over the Command line the user just typed in).
//   - On X a menu open holds the keys: a window manager that moves the
//     focus off the program meanwhile (its focus follows the pointer onto
//     the menu) neither closes it nor makes the program inactive.
// Focus inside one window (which pane or control takes the keys) stays
// that window's own.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

class QWidget;

// The ways a user brings a kind of window in front, listed beside the code
// that answers each. A route is named as the sessions reach it:
// "menu/MENU/ITEM" (an item of a menu of the bar, whatever its tag),
// "KIND/toolbar/ITEM" (a toolbar button), "key KEYS" (keys pressed in a
// window), "command WORD" (a command typed into the Command pane, by its
// first word).
struct kit_front_route {
    kit_front_route(const char* kind, std::initializer_list<const char*> routes);
    std::string kind;
    std::vector<std::string> routes;
};
// Every route listed, and the kinds of window they bring in front (each
// once, in the order of their names): the kinds whose windows this
// service brings in front.
const std::vector<const kit_front_route*>& kit_front_routes();
std::vector<std::string> kit_front_kinds();

// A route: the window (the one holding the widget given) in front with the
// keys, at once: what is typed next is the window's.
void kit_bring_front(QWidget* window);
// A route that leaves the keys where they are: the window in front.
void kit_bring_front_keys_stay(QWidget* window);
// The window raised over the others where it shows (a window the user
// works in, brought up by its own control); nothing for one out of sight.
void kit_raise(QWidget* window);
// The keys to a window that shows, without raising it (the window a
// question served, the dialog under one that closed); nothing for a
// window out of sight, which never takes the keys.
void kit_give_keys(QWidget* window);
// The window the keys go to when the one given goes: the window it
// served while that shows, else the shown window in front of the rest.
QWidget* kit_next_key_window(const QWidget* going);
// Whether the window shows: visible and not minimised.
bool kit_window_shown(const QWidget* window);
// A window closes: when it holds the keys they go to kit_next_key_window.
void kit_keywin_closing(QWidget* closing);
// Starts following the windows (their activation, minimising, the clicks
// and keys they get); called once the main window is built.
void kit_keywin_start();

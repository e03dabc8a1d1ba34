// Every menu a user can open in a window, and the items of context menus
// that stand for an action of another object.
//
// A window's menus are the menu bar's (the bar serves every window: its
// items act on the key window), the pop-ups of its toolbars and the context
// menus its widgets pop up. kit_window_menus finds them all the way a user
// does, a context menu by a press of the right button in the middle of
// each widget, so that a listing made from it knows every menu the
// program has, a new one included.
//
// The verb `menus` walks them for a scripted session:
//   menus KIND      with the front window of KIND as the key window, every
//                   item of its menus (submenus included), a line each:
//                   KIND, the item's id, the submenus on the way to it
//                   (`via A B`), where it shows, and "off", "taken" (a
//                   window's action runs it), "checked" or "unchecked",
//                   "radio" where they hold. Each item of a context menu
//                   is checked first, as the menu shows it: one that
//                   stands for another action (kit_menu_forward) must
//                   stand for a live action outside the menu and be on
//                   exactly when it is; any other that shares its name
//                   and number with an action of the window (a copy of
//                   it) must be on exactly when that action is. A line
//                   "fault: ..." names each that is not, and each item
//                   titled by a text key. Last a line with the counts.
//   menus KIND faults
//                   the same checks, with only the fault lines and the
//                   counts
//   menus arm       from now, what every action runs (those of the menus
//                   shown later too) and which windows were shown; an
//                   alert with no queued answer is answered by Escape
//                   pressed through the X server, as a user dismisses it
//   menus pick KIND ID
//                   the item clicked through the X server in the menus
//                   that show (its menu and the submenus on the way opened
//                   by the verbs before), when it shows and is on there;
//                   else those menus are closed by Escape and the row's
//                   `ran` says why the item was not chosen
//   menus ran KIND ID
//                   what ran since arm: "ran" when the item (the action
//                   that takes it over or that it stands for) ran and
//                   nothing else did, else what ran besides or instead
//   menus close     one window shown since arm (the innermost: an open
//                   menu, a modal window, then the newest other window)
//                   dismissed by real input, Escape first and the window
//                   manager's close when Escape left it; prints what it
//                   closed, nothing when none is left
//   menus open      the windows shown since arm that are still shown
//   menus left [except ID...]
//                   each item listed enabled that no `menus ran` asked
//                   about, but those whose ids begin with one of the IDs
// Ids: menu/MENU/ITEM (MENU the bar menu's object name), toolbar/BAR/ITEM
// and context/WIDGET/ITEM, with :TAG where the item carries a number; an
// item without an object name shows as "(its title)".
#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

// Calls fn for each menu the window offers: the bar's menus (head
// "menu/NAME/"), its toolbars' pop-ups ("toolbar/BAR/") and each context
// menu its shown widgets pop up ("context/WIDGET/", WIDGET the nearest
// widget the program names), the last while it is open (it is closed
// after). where is how a user finds the menu; opener is the toolbar's
// action whose button drops a pop-up down (null for the other menus).
using kit_menu_visit = std::function<void(QMenu* m, const std::string& head, const std::string& where, QAction* opener)>;
void kit_window_menus(QWidget* win, const kit_menu_visit& fn);

// An item's title as a menu shows it (without its mnemonic mark and keys),
// and its id within its menu: its object name (its title in brackets where
// it has none), with ":TAG" where it carries a number.
std::string kit_item_title(const QAction* a);
std::string kit_item_id(const QAction* a);

// Where a press of the right button in w asks for its context menu as a
// user would: an item view's first row, where it shows one, else the
// middle.
QPoint kit_context_point(QWidget* w);

// An item of a context menu standing for the action target of another
// object (a window's, a pane's): named and numbered after it, on exactly
// when it is (with its reason as tip when a rule keeps it off), running it
// when chosen, validated again then. Nothing is added for a missing target
// or one of the menu itself (null then).
QAction* kit_menu_forward(QMenu* menu, QAction* target, const QString& title);

// Adds the verb (once).
void kit_menus_start();

// The windows of the program by kind, and the objects a scripted session
// names: "kind" (the front window of that kind), "kind/outlet" (a widget or
// action of it by object name), "menu/name" (a menu by object name) and
// "menu/name/item" (an item of that menu or its submenus by object name)
// and "popup/item" (an item or a submenu of the menus that show, a context
// menu's, by object name).
// Actions are validated before they are shown or run: a validator set on
// an action decides whether it is enabled.
#pragma once
#include <QObject>
#include <QPoint>
#include <functional>
#include <string>

#include <vector>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// Registers (or brings forward) a window of a kind; the most recent of a
// kind is its front one.
void kit_window_register(const char* kind, QWidget* w);
QWidget* kit_window_front(const char* kind);
// Whether a window of the kind has been registered in this session, even
// one gone since.
bool kit_window_kind_opened(const char* kind);
// The key window, the one the shared menu items act on: the active one,
// but for the main window reached through its own menu bar or pop-ups
// (the user then works in the document window that was in front before,
// to which those items belong), and with none active the front registered
// one (kit_front.cpp).
QWidget* kit_key_window();
// The kind a window was registered as ("" for none) and the window
// registered last.
std::string kit_window_kind(const QWidget* w);
QWidget* kit_window_registered_front();
// Follows which window the user works in, and gives the menu bar's items
// their keys in every document window (kit_front.cpp): each item whose
// keys are pressed is validated first, so the keys do what the item does
// at that moment, and the bar's titles get mnemonics and F10.
void kit_front_watch(QMenuBar* bar);
void kit_set_menu_bar(QMenuBar* bar);
QMenuBar* kit_menu_bar();
// Runs fn with the program's menu bar once it is set (at once when it is):
// windows built before the bar add their items to its menus this way.
void kit_menu_bar_observe(std::function<void(QMenuBar*)> fn);

QObject* kit_object_find(const std::string& path, std::string* why);
// The action of that object name (with tag: whose data is the tag) in the
// open context menu, the key window or the menu bar, in that order.
QAction* kit_action_find(const std::string& name, const int* tag);
// The menu bar's item of that object name (in its menus or their
// submenus), or null.
QAction* kit_bar_action(const char* name);
// Splits a trailing ":TAG" off an item's name into *tag; the tag's
// address, or null when the name carries none.
const int* kit_split_tag(std::string* name, int* tag);

void kit_action_set_validator(QAction* a, std::function<bool(QAction*)> fn);
// A named action of a window (its shortcut, if any, working only in that
// window) that runs fn while owner lives, enabled as validate says.
QAction* kit_window_action(QWidget* window, QObject* owner, const char* name, const QKeySequence& keys,
                           std::function<bool(QAction*)> validate, std::function<void()> fn);
// The close shortcuts of a tabbed window: with several tabs Ctrl+W closes
// the tab and Ctrl+Shift+W the window, with one Ctrl+W the window.
void kit_close_shortcuts(QAction* close, QAction* close_tab, bool several_tabs);
// Runs the action's validator (if any) and sets the action enabled as it
// says; answers whether it is enabled. A taken-over item takes the
// enabling of the action that takes it over.
bool kit_action_validate(QAction* a);
// A window takes over a program's menu item while target answers an
// action (its own, while it is the key window): the item is then enabled
// as that action is and runs it; with no taker answering, the item is the
// program's own again. The item's own handlers leave it alone while it is
// taken (kit_action_taken).
void kit_action_takeover(QAction* item, std::function<QAction*()> target);
QAction* kit_action_taken(QAction* item);
// Validates every action of the menu and of its submenus, as a menu does
// when it opens.
void kit_menu_validate(QMenu* m);
// Keeps the toolbar's items validated while it shows: a toolbar has no
// moment of opening, so its items (a button's action included) are
// validated a few times a second, as the window's state changes.
void kit_toolbar_keep_validated(QToolBar* tb);

// The script object table: windows whose parts a session names in a way
// of their own ("expb/keypad/+", a tree's category by its index). For a
// path head, find answers the object of the rest of the path (null: the
// window's children by object name, as for any window); state fills what
// the `state` verb prints for an object it knows and pick selects its
// entry N for the `pick` verb (both false for an object they leave to the
// verbs' own rules; pick answers true and sets why when it refuses N).
struct kit_script_kind {
    std::function<QObject*(QWidget* window, const std::string& rest)> find;
    std::function<bool(QObject* o, std::string* out)> state;
    std::function<bool(QObject* o, int n, std::string* why)> pick;
};
void kit_script_kind_add(const char* head, kit_script_kind kind);
// What the table's rows say of an object: true when one of them knows it.
bool kit_script_kind_state(QObject* o, std::string* out);
bool kit_script_kind_pick(QObject* o, int n, std::string* why);

// A path head "kind:ARG" names the window of that kind that the kind's
// finder picks by ARG (the graph window showing a graph of that name).
void kit_script_window_add(const char* kind, std::function<QWidget*(const std::string& arg)> find);

// Verbs a window adds to the session language (a test entry point, say):
// run gets the verb's words and answers what it prints, or fails the
// script through kit_script_fail.
void kit_script_verb_add(const char* verb, std::function<std::string(const std::vector<std::string>& words)> run);
// Widgets whose clicks a session places by words of its own (a grid's
// "ROW COL [shift] [ctrl]"): given the words after the object, the point
// in the widget and the modifiers, or false to leave the click to the
// usual rules.
using kit_script_click_fn =
    std::function<bool(QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers* mods)>;
void kit_script_click_add(kit_script_click_fn fn);
bool kit_script_click_place(QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers* mods);
// The verb's runner, or null.
const std::function<std::string(const std::vector<std::string>&)>* kit_script_verb(const std::string& verb);

// The windows of the program by kind, and the objects a scripted session
// names: "kind" (the front window of that kind), "kind/outlet" (a widget or
// action of it by object name) and "menu/name" (a menu by object name).
// Actions are validated before they are shown or run: a validator set on
// an action decides whether it is enabled.
#pragma once
#include <QObject>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Registers (or brings forward) a window of a kind; the most recent of a
// kind is its front one.
void kit_window_register(const char* kind, QWidget* w);
QWidget* kit_window_front(const char* kind);
// The key window: the active one, else the front registered one.
QWidget* kit_key_window();
void kit_set_menu_bar(QMenuBar* bar);
QMenuBar* kit_menu_bar();

QObject* kit_object_find(const std::string& path, std::string* why);
// The action of that object name (with tag: whose data is the tag) in the
// open context menu, the key window or the menu bar, in that order.
QAction* kit_action_find(const std::string& name, const int* tag);

void kit_action_set_validator(QAction* a, std::function<bool(QAction*)> fn);
// Runs the action's validator (if any) and sets the action enabled as it
// says; answers whether it is enabled.
bool kit_action_validate(QAction* a);
// Validates every action of the menu and of its submenus, as a menu does
// when it opens.
void kit_menu_validate(QMenu* m);

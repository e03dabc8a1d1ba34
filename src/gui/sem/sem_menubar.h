// The program's menu items that a SEM window takes over while it is the
// key window: the File menu's New makes a new diagram, the View menu's two
// text-size items zoom the canvas a step, and the Edit menu's rename item
// reads as the diagram's. In front of any other window they are the
// program's own again, with their own titles and validation.
#pragma once

class QMenu;
class QMenuBar;
class OVSEMWindowController;

// Wires the items once the menu bar exists.
void sem_menubar_fill(QMenuBar* bar);
// The key SEM window, or null when the key window is not one.
OVSEMWindowController* sem_menubar_key_controller();
// Gives the items the SEM window's titles (key) or the program's again.
void sem_menubar_retitle(bool sem_key);

class QAction;
class QString;
class OVSEMView;

// The canvas of the window's selected diagram, or null.
OVSEMView* sem_selected_canvas(const OVSEMWindowController* w);

// The canvas's commands as the window's menus: the Edit, Object, View and
// Settings menus of the builder ("semEditMenu", "semObjectMenu",
// "semViewMenu", "semSettingsMenu"), put under the window's Tools menu;
// each item is named by its command's method and carries its tag, and is
// validated by the selected canvas.
void sem_canvas_menus_fill(OVSEMWindowController* w, QMenu* tools);

// The canvas method whose validation (and need) a toolbar item takes, by
// the item's identifier ("Undo" is "undo", "Estimate" "estimateAction").
QString sem_toolbar_method(const QString& id);
// A toolbar item (by its identifier) enabled for the selected diagram;
// Undo and Redo get the model's step in their tool tips.
bool sem_toolbar_validate(const OVSEMWindowController* w, QAction* item);
// The toolbar commands the canvas carries out (Deselect Object, Fit in
// Window, Adjust Canvas Size): false for another item.
bool sem_toolbar_command(const OVSEMWindowController* w, const QString& id);

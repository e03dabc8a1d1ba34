// The delegates of the menu bar's File, View, Edit and Window menus and
// the document controller, made with the bar and gone with it.
#pragma once

class QMenu;
class QMenuBar;

// Called as the bar is built: before the menu of that name is added (the
// View menu goes in before the Window menu) and once it is filled.
void shell_menus_before(QMenuBar* bar, const char* name);
void shell_menus_after(QMenuBar* bar, QMenu* menu, const char* name);

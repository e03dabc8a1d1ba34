// The program's Edit and Data menus while the Data Editor is the active
// window: their Data Editor items run the editor's own actions, enabled as
// the editor validates them, and stay disabled in front of any other window.
#pragma once

class QMenuBar;

// Adds the items to the bar's Edit menu ("editMenu") and Data menu ("ovData").
void de_menubar_fill(QMenuBar* bar);

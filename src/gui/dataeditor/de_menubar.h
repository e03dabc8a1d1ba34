// The program's File, Edit, View and Data menus while the Data Editor is
// the active window: their Data Editor items run the editor's own actions,
// enabled as the editor validates them, and stay disabled in front of any
// other window.
#pragma once

class QMenuBar;

// Adds the items to the bar's File menu ("fileMenu": New), Edit menu
// ("editMenu": the clipboard and find items), View menu ("viewMenu": the
// mode, the text size, the side panes) and Data menu ("ovData": the data
// dialogs, keep and drop, hide and show, Filter Observations, Snapshots).
void de_menubar_fill(QMenuBar* bar);

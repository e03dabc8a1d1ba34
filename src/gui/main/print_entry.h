// The one door to printing for the menus: prints what a view shows through
// the print panel. The kinds:
//   0  a text window's view (OVTextWindowView: the Results or a Viewer page)
//   1  the Data Editor's grid (its print source, see print_grid.h)
//   2  a table (a QAbstractItemView over a model: the Variables Manager)
//   3  a graph's view (its graph record, see print_graph.h)
// A view of another kind, or of no record, prints nothing.
#pragma once

class QWidget;

enum : int { PRINT_KIND_TEXT = 0, PRINT_KIND_GRID = 1, PRINT_KIND_TABLE = 2, PRINT_KIND_GRAPH = 3 };

void gui_print_view(QWidget* view, int kind);

// Connects the menu actions that print (File > Print Results); run once the
// main window is built.
void print_install_actions();
// The same at once (the menu bar must exist).
void print_connect_actions();

// The door to printing a window's view: the Results or a Viewer page
// (kind: the record's window kind, 0 Results, 1 Viewer), the Data Editor,
// the Variables Manager or a graph, with the print panel and its options.
#pragma once

class QWidget;

void gui_print_view(QWidget* view, int kind);

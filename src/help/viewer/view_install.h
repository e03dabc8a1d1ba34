#pragma once

// Connects the Viewer code to the text windows: the sink's redraw of a
// last line re-evaluates the link under the pointer.
void view_install();

// The mouse in a text window: pressing starts a selection or presses a
// link, dragging extends the selection, releasing over the pressed link
// follows it, and moving the pointer shows a link's command in the status
// area and switches between the hand and the arrow. Coordinates are the
// view's pixels (y grows downwards).
#pragma once
#include <cstdint>

#include "help/text_window.h"

// 1 above the text, else 0.
int win_mouse_down(wininfodf* w, int x, int y);
void win_mouse_drag(wininfodf* w, int x, int y);
void win_mouse_up(wininfodf* w, int new_window, int new_tab, int x, int y);
// Whether a link lies under the point.
bool win_mouse_hover(wininfodf* w, int x, int y);
// Shows a link's status text (position 0: by the link's kind; otherwise
// the text as it is).
void win_link_status(wininfodf* w, const char* text, int kind, int position);
bool win_is_busy_cursor(wininfodf* w);
// Makes the window key and brings it to the front (a Viewer only when no
// modal window is up, and not while it refreshes).
void win_show(wininfodf* w);

// The link of line row (0-based, counted from line 1) at a column: its
// record in the line's link table and its index, or null.
const uint8_t* win_link_at(wininfodf* w, int32_t row, int32_t column, int* index);

// Drawing one stored line of a text window through the port: runs in their
// pens and faces, the selection, find highlights, and table rules drawn as
// strokes.
#pragma once
#include <cstdint>

#include "help/text_port.h"

void win_draw_line(wininfodf* w, const uint8_t* record, int32_t row);
// Whether the cell at (column, row) lies in the selection.
bool win_sel_contains(const wininfodf* w, int32_t column, int32_t row);
// Draws len bytes of text character by character at their display columns
// from x0; with linedraw, bytes 1-8, '+', '-' and '|' become strokes.
void win_draw_text(wininfodf* w, int x0, int y, const char* text, int len, bool linedraw);
// The colour that marks find matches on this record's background.
win_rgb win_find_highlight(const wininfodf* w);
// Pixel y of a row and x of a display column.
int win_row_y(const wininfodf* w, int32_t row);
int win_col_x(const wininfodf* w, int32_t column);

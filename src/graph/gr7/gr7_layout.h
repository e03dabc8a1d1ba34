// Layout of old-style plots: boxes cut out of boxes (v: top row, left
// column, bottom row, right column, text height, text width, rotation),
// the frame of title, label and tick slots around a data region, and the
// square grid of panels.
#pragma once
#include <cstdint>

#include "graph/gr7/gr7_box.h"

// a times b over c, rounded half up.
int32_t gr7_round(double a, double b, double c);

// rows by columns from 0, text sizes from the text-size setting; with a
// note strip, 2.98 percent of the rows are cut from the bottom into it.
void gr7_box_init(gr7_box* box, gr7_box* note, int32_t rows, int32_t columns);
void gr7_box_scale_text(gr7_box* box, int32_t percent);
// src shrunk on every edge by percent of its width.
void gr7_box_inset(gr7_box* dst, const gr7_box& src, int32_t percent);
// A text in the box at its text size: alignment -1 left, 0 centre, 1 right.
void gr7_box_put_text(const gr7_box& box, const char* text, int alignment);
// An axis label: side -1 at the left column (row pos), 1 at the right
// column, 0 below column pos.
void gr7_axis_text(const gr7_box& box, const char* text, int32_t pos, int side);
// side -1 or 1: a line across the box's columns at row pos; other sides a
// line across its rows at column pos.
void gr7_axis_tick(const gr7_box& box, int32_t pos, int side);

// The grid of n cells (the last one the totals cell when totals): its size
// and cell i's (from 1) row and column.
void gr7_grid_pos(int32_t i, int32_t n, bool totals, int32_t* size, int32_t* row, int32_t* col);
// Cell i of n over region, with its edge flags (top, left, bottom, right:
// 1 where the cell faces the outside of the used grid).
void gr7_grid_cell(int32_t i, int32_t n, bool totals, const gr7_box& region, gr7_box* cell, uint8_t edges[4]);

// The frame: four sides (top, left, bottom, right), five slots each (two
// titles, axis labels, ticks, minor ticks).
struct gr7_frame {
    gr7_box plot;
    uint8_t used[4][5] = {};
    int32_t size[4][5] = {};  // percent; 0 the default
    int32_t base_chars = 8;
    gr7_box slot[4][5];
    gr7_box region;  // what is left inside the slots
    gr7_box data;    // region shrunk by 2 percent of the plot box's width
};
void gr7_frame_clear(gr7_frame* f, const gr7_box& plot);
void gr7_frame_layout(gr7_frame* f);

// The graph context as far as the devices and the stroke font read it.
//
// Minimal form: the graph engine replaces this record with its full context
// (coordinate system, pens, current operands, jitter seed and the rest).
// Only the fields that this library's devices read today are here.
#pragma once
#include <cstdint>

struct gr_ctx {
    // Graph units across and down the page, and the page size in inches.
    double xextent = 32000, yextent = 23063;
    double page_w_in = 6.0, page_h_in = 4.0;
    // Current operands of a drawing op: the first and second point.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t jitter_seed = 0;
    // Pens 0..9 of the scheme in use: colour and thickness.
    uint8_t pen_rgb[10][3] = {};
    int32_t pen_thick[10] = {};
    int32_t symmag[8] = {100, 100, 100, 100, 100, 100, 100, 100};
};

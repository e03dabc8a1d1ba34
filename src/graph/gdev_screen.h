// The screen graph device: turns each replayed op into drawing on a drawing
// view (gw_view). The same device serves printing, copying and PDF export,
// which differ in the page set-up and the colour modes. Without a view only
// ops 15 and 5001 act (they end drawing).
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"
#include "graph/gw_view.h"

struct gdev_screen {
    ginfodf* ctx = nullptr;
    gw_view* view = nullptr;
    // Device rectangle (16-bit values).
    int16_t top = 0, left = 0, bottom = 400, right = 600;
    // Output settings carried by the pen block.
    int32_t mag = 100, xmag = 100, ymag = 100, resx = 300, resy = 300;
    uint8_t usegphsize = 1;
    double xsize = 6, ysize = 4;
    // Screen pen cache.
    double page_w = 6, page_h = 4;
    double pen_px = 1;
    gw_rgba pen, fill, bg, textc;
    lstrackdf track;
    linestydf pattern;
    int32_t text_angle = 0;
    uint8_t text_h = 0, text_v = 0;
    int32_t text_flags = 9;
    double text_px = 12;
    // Current point in device pixels.
    double px = 0, py = 0;
    bool path_open = false;
    uint8_t ended = 0;
};

// The device callback: 1 for op 15, else 0.
int gdev_screen_op(gdev_screen* d, int op);

// Graph units to device pixels and back.
double gdev_x_to_px(const gdev_screen* d, double x);
double gdev_y_to_px(const gdev_screen* d, double y);
double gdev_dx_to_px(const gdev_screen* d, double dx);
double gdev_dy_to_px(const gdev_screen* d, double dy);

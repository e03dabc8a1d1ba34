// The screen device's pen cache and the object records it hands to the
// diagram view of the SEM builder: one record per drawn object, with the
// attributes in force when it began and the bounds of what it drew.
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"
#include "graph/devices/gdev_linesty.h"

struct gw_rgba {
    int r = 0, g = 0, b = 0;
    double a = 1;
};

// What the screen device selected last: pen, fill and text attributes.
struct gdev_pencache {
    double page_w = 6, page_h = 4;  // page size in use, inches
    double pen_px = 1;
    gw_rgba pen, shade, fill, textc, bg;
    lstrackdf track;
    linestydf pattern;
    int32_t text_angle = 0;  // tenths of a degree
    uint8_t text_h = 0, text_v = 0;
    int32_t text_flags = 9;
    double text_px = 12;
};

// A rectangle in device pixels.
struct gdev_rect {
    double x = 0, y = 0, w = 0, h = 0;
};

struct gr_object_rec {
    int32_t position = 0;  // of the object's op-69 record in the record stream
    gdev_pencache pens;
    regdf registers;  // the drawing registers when it began
    gdev_rect geometry, paint;
    double first[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t has_first = 0;
    int32_t serial = 0;
    int32_t ids[3] = {0, 0, 0};
};

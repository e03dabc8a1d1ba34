// The SVG export device: replays a graph's ops into an SVG document written
// as the ops arrive (no document model in memory). Coordinates become a
// viewBox of tenths of a point; pens, fills, markers and texts come from the
// graph context's registers at each op.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graph/gr_ctx.h"
#include "graph/devices/gdev_outbuf.h"
#include "graph/gr_settings.h"

// Where the document goes.
using svg_out = gr_outbuf;

struct svg_state {
    ginfodf* ctx = nullptr;
    svg_out* out = nullptr;
    double page_w = 6, page_h = 4;
    int32_t text_r = 0, text_g = 0, text_b = 0;
    double text_size = 12;
    int32_t text_angle = 0;  // whole degrees
    uint8_t text_halign = 0, text_valign = 0;
    int32_t fill_r = 0, fill_g = 0, fill_b = 0;
    uint8_t fill_kind = 0;
    int32_t pen_r = 0, pen_g = 0, pen_b = 0;
    double pen_width = 3;
    lstrackdf track;
    linestydf pattern;
    int32_t xext = 32000, yext = 23063, W = 4320, H = 2880;
    double vx = 0, vy = 0;  // current point in viewBox units
    uint8_t ended = 0;
    winpendf pens[10];
    int32_t symmag[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    uint8_t scheme_byte = 1;
    gr_faces* faces = nullptr;  // face for text, sans, serif, mono, symbol
    double xsize = 6, ysize = 4;
    uint8_t usegphsize = 1, ignorefont = 0, bgfill = 0, scalestrokewidth = 0, baselineshift = 0, nbsp = 1,
            verbose = 0;
    // Requested width and height: value (-1 none) and unit (0 none, 1 px, 2 in).
    double req_w = -1, req_h = -1;
    int32_t req_w_unit = 0, req_h_unit = 0;
    uint8_t fill_on = 1, in_path = 0;
};

// Fills the state from the stored SVG settings and the scheme they name.
void svg_setup(svg_state* s, ginfodf* ctx, svg_out* out);
// The device callback: one op. 1 for the end record, else 0.
int svg_device_op(svg_state* s, int op);
// Writes what is buffered. 0, or 1 when a write failed (then or before): the
// caller removes the file.
int svg_flush(svg_out* out);

// Writes text escaped for XML content or attributes (& < > and, with
// quotes, "), with blanks as no-break spaces when nbsp, invalid UTF-8
// repaired, at most limit bytes of input.
void svg_write_escaped(svg_out* out, bool nbsp, bool quotes, const char* text, size_t limit);

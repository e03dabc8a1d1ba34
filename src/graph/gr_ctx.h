// The graph context as far as the devices, the stroke font and the SVG
// writer read it.
//
// Minimal form: the graph engine replaces this record with its full context
// (record stream, windows, objects and the rest) and fills it from the
// settings and the scheme of a device; gr_dev_setup and gr_ctx_set_colors
// below are the small versions the devices need until then. Only the
// registers and operands this library's devices read are here; defaults are
// those a fresh context has.
#pragma once
#include <cstdint>

#include "core/missing.h"
#include "graph/gr_linesty.h"

struct gr_pen_slot {
    uint32_t r = 0, g = 0, b = 0, width = 1;  // colour and width in pixels
};

struct gr_ctx {
    // Graph units across and down the page, and the page size in inches.
    double xextent = 32000, yextent = 23063;
    double page_w_in = 6.0, page_h_in = 4.0;

    // Data transform registers (log flag 2: logarithmic axis).
    double xoff = 0, xscale = 1, yoff = 0, yscale = 1, sizescale = 1;
    uint8_t xlog = 0, ylog = 0;
    // Jitter amount and seed; plot region in data units.
    double jitter = 0, jitter_seed = 0;
    double region_xlo = 0, region_xhi = 1, region_ylo = 0, region_yhi = 1;
    uint8_t antialias = 1;

    // Drawing registers.
    uint8_t marker_symbol = 255;
    int32_t marker_size = 166;
    int32_t pen_number = 0;
    uint8_t connect = 1, connect_missing = 0;
    double line_width = 1;
    int32_t line_r = 128, line_g = 128, line_b = 128;
    linestydf line_pattern;
    int32_t shade_r = 0, shade_g = 0, shade_b = 0;
    double shade_intensity = -1;
    uint8_t fill_kind = 0;
    int32_t text_r = 0, text_g = 0, text_b = 0;
    double text_size = 12;
    int32_t text_angle = 0;  // tenths of a degree
    uint8_t text_halign = 0, text_valign = 0;
    int32_t bg_r = 255, bg_g = 255, bg_b = 255;
    uint8_t pen_table_mode = 0;
    uint8_t reverse = 0;

    // Current operands of the op being replayed.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
    double page_xext = 0, page_yext = 0, page_w = 6, page_h = 4;  // op 0
    int32_t op_r = 0, op_g = 0, op_b = 0;
    uint8_t op_byte = 0;
    double op_double = 1;
    int32_t op_int = 0;
    int32_t op_serset = -1, op_var[4] = {0, 0, 0, 0};
    int32_t op_box[4] = {0, 0, 0, 0};
    const char* op_text = "";
    int32_t op_textlen = 0;
    double op_angle1 = 0, op_angle2 = 0;
    int32_t op_subop = 0;

    // Current point in graph units.
    double cur_x = 0, cur_y = 0;

    // The pen block of the scheme in use and the output settings it carries.
    gr_pen_slot pens[10];
    int32_t symmag[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    uint8_t usepens = 1;
    const char* graph_name = "";
    // Set while an export writes at a size it was given explicitly.
    uint8_t fixed_size = 0;
    // Output targets (the colour mode applies when printing, exporting PDF
    // or copying) and the settings that choose it.
    uint8_t printing = 0, copying = 0, pdf = 0;
    int32_t printcolor = 0, copycolor = 0;
};

// Fills the pen block from scheme number scheme: colours; thicknesses from
// the scheme when thick is set, else 1; magnifications combined with the
// overall one; usepens.
void gr_dev_setup(gr_ctx* c, int32_t scheme, bool thick);
// The 16-bit background and foreground colours of the full context do not
// exist here; this sets the background registers from pen 0.
void gr_ctx_set_colors(gr_ctx* c);

// Data values to graph units.
double gr_data_x(const gr_ctx* c, double v);
double gr_data_y(const gr_ctx* c, double v);

// One data point (a, b) of a connected series, drawn under the context's
// connect style: a missing point breaks the line unless connect_missing;
// style 4 starts again when x goes back; 3 and 2 step across then up, or up
// then across; any other joins straight. fresh is true before a series'
// first point. move and line take device coordinates.
template <class Move, class Line>
void gr_connect_point(const gr_ctx* c, double a, double b, bool& fresh, Move move, Line line)
{
    if (mv_is_missing(a) || mv_is_missing(b)) {
        if (!c->connect_missing) fresh = true;
        return;
    }
    const double x = gr_data_x(c, a), y = gr_data_y(c, b);
    if (c->connect == 4) {
        if (fresh || x < c->cur_x) move(x, y);
        else line(x, y);
    } else if (fresh) {
        move(x, y);
    } else if (c->connect == 3) {
        line(c->cur_x, y);
        line(x, y);
    } else if (c->connect == 2) {
        line(x, c->cur_y);
        line(x, y);
    } else {
        line(x, y);
    }
    fresh = false;
}
double gr_units_to_points(const gr_ctx* c, double v);
// The grey modes of the printcolor and copycolor settings: 0 automatic, 1
// asis, 2 gs1, 3 gs2, 4 gs3.
void gdev_color_mode(const gr_ctx* c, int32_t* r, int32_t* g, int32_t* b, int32_t mode);
// The linear map taking data value p to a and q to b. Equal p and q map
// everything to a (the slope is 0).
void gr_linmap(double p, double q, double a, double b, double* slope, double* offset);

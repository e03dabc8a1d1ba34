// The screen graph device: turns each replayed op into drawing on a drawing
// view (gw_view). The same device serves printing, copying and PDF export,
// which differ in the page set-up and the colour modes, record no objects
// and skip the screen's finishing step. Without a view only the end record
// and the replay's end act (they end drawing).
#pragma once
#include <cstdint>
#include <memory>

#include "graph/devices/gdev_object.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/devices/gdev_view.h"

// What a marker's shape takes from its symbol and size alone, on the page
// the device draws: worked out once for a run of markers alike, since a
// scatter asks for the same symbol and size at every point. The key is
// everything the sizes are made of.
struct gdev_marker_form {
    int32_t sym = -1, mag = 0, xmetric = 0;
    double size = 0;
    int16_t left = 0, right = 0;
    // The symbol's size (graph units) and in pixels; the half side of the
    // squared symbols (graph units) and their side in pixels.
    double s = 0, t = 0, h = 0, side = 0;
};

struct gdev_screen {
    ginfodf* ctx = nullptr;
    gw_view* view = nullptr;
    // What the drawing is for: anything but the window sets the page up
    // from the output settings, takes their colour mode and records no
    // objects.
    gr_target target = GR_TARGET_SCREEN;
    // Device rectangle (16-bit values).
    int16_t top = 0, left = 0, bottom = 400, right = 600;
    // Output settings carried by the pen block: magnifications, the
    // resolutions of copies, the stored page size, the stroke-font flag and
    // the five faces (null: the graph window's).
    int32_t mag = 100, xmag = 100, ymag = 100, resx = 300, resy = 300;
    uint8_t usegphsize = 1;
    double xsize = 6, ysize = 4;
    uint8_t stroke_font = 0;
    const gr_faces* faces = nullptr;
    // The pens, symbol sizes and colour modes drawn with: a copy's or an
    // export's own (loaded by gr_dev_setup), null for the context's.
    const gipendf* out = nullptr;
    // Images and documents drawn with one-coloured pens fill kinds 0 to 9
    // with the shades of the PostScript and SVG writers
    // (gr_export_fill_factor), so that series stay apart; a window, and an
    // image with coloured pens, fills in the shade colour itself.
    uint8_t doc_fills = 0;
    gdev_pencache pc;
    gdev_marker_form mform;
    // Current point in device pixels; the open path and the bounds of what
    // it holds.
    double px = 0, py = 0;
    bool path_open = false;
    gdev_rect path_box;
    uint8_t ended = 0;
    bool finished = false;  // the screen pass was finished
    // The window's fields: kind 3 is a SEM-builder diagram; the highlight
    // mode its view sets while it redraws (1 white, 2 and 4 blue, 3 green);
    // its zoom (below 1: not fitted yet), centre (0: none) and no-fit flag.
    uint8_t kind = 0;
    int32_t highlight = 0;
    int32_t sem_zoom = 0;
    double sem_cx = 0, sem_cy = 0;
    uint8_t sem_nofit = 0;
    // The object being recorded and the count of objects this page.
    std::unique_ptr<gr_object_rec> obj;
    int32_t obj_counter = 0;
    // The record stream as the engine reports it: idle, read from a file,
    // and the position after the record being replayed.
    uint8_t rec_idle = 0, rec_from_file = 0;
    int32_t rec_pos = 0;
};

// The output settings the device draws with.
inline const gipendf& gdev_out(const gdev_screen* d) { return d->out ? *d->out : d->ctx->out; }

// The device callback: 1 for the end record, else 0.
int gdev_screen_op(gdev_screen* d, int op);

// Graph units to device pixels and back.
double gdev_x_to_px(const gdev_screen* d, double x);
double gdev_y_to_px(const gdev_screen* d, double y);
double gdev_dx_to_px(const gdev_screen* d, double dx);
double gdev_dy_to_px(const gdev_screen* d, double dy);
double gdev_px_to_x(const gdev_screen* d, double px);
// The horizontal scale serves both back-conversions.
double gdev_px_to_y(const gdev_screen* d, double py);
// The font's ascender plus leading in graph units.
int32_t gdev_font_height(const gdev_screen* d);

// Primitives, in graph units; patterned lets the pen's line pattern apply.
void gdev_move_to(gdev_screen* d, bool patterned, double x, double y);
void gdev_line_to(gdev_screen* d, bool patterned, double x, double y);
void gdev_segment(gdev_screen* d, bool patterned, double x1, double y1, double x2, double y2);
void gdev_curve_from(gdev_screen* d, double x1, double y1, double x2, double y2, double x3, double y3);
void gdev_curve(gdev_screen* d, const double xy[8]);
void gdev_marker(gdev_screen* d, double x, double y, double size);
// The marker of symbol sym and size at graph point (x, y): false when the
// symbol draws nothing. form holds its sizes (gdev_marker_form_of); the
// marker is the same whether form was made for this point or kept from
// another of the same symbol and size.
void gdev_marker_form_of(const gdev_screen* d, int32_t sym, double size, gdev_marker_form* form);
bool gdev_marker_shape(const gdev_screen* d, const gdev_marker_form& form, double x, double y, gw_marker* m);
// The bounds of the object being recorded grow by a segment (device
// pixels); first stores it as the object's first geometry if none yet.
void gdev_obj_extend(gdev_screen* d, bool first, double x1, double y1, double x2, double y2);
// Stores the box (x0, y0)-(x1, y1) rotated by angle (radians) about (cx,
// cy) as the text box in graph units.
void gdev_text_box(gdev_screen* d, double cx, double cy, double x0, double y0, double x1, double y1, double angle);

void gdev_select_pen(gdev_screen* d);
void gdev_select_shade(gdev_screen* d);
void gdev_select_text(gdev_screen* d);
void gdev_pen_color(const gdev_screen* d, int32_t pen, int32_t* r, int32_t* g, int32_t* b);
double gdev_pen_width(const gdev_screen* d, int32_t pen, double w);

// Text at (x, y) in graph units: plain, or holding ovtx markup. len bytes
// (the plain native path reads to the NUL).
void gdev_text(gdev_screen* d, int32_t len, const char* text, double x, double y);
void gdev_text_ovtx(gdev_screen* d, int32_t len, const char* text, double x, double y);

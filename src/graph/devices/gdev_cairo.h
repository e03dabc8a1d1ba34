// Graphs as PNG images and PDF documents: the graph's records replayed
// through the screen device onto a Cairo back end of the drawing view.
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"

// Writes the graph of c as a PNG of width by height pixels (below 1: the
// graph's size at the stored copy resolution and magnifications) to the open descriptor fd.
// 0, 691 when the records cannot be played, 693 when the image or its
// writing failed.
enum : int { GW_IMAGE_PNG = 0, GW_IMAGE_GIF = 1, GW_IMAGE_TIFF = 2, GW_IMAGE_JPEG = 3 };
// An image's markers are stamped from one drawn copy wherever that gives
// the pixels of the marker drawn in full (gdev_stamp); without stamp each is
// drawn in full, the reference the stamps are held to. counts, when given,
// tells how many went which way.
struct gw_stamp_counts;
struct gw_image_marks {
    bool stamp = true;
    gw_stamp_counts* counts = nullptr;
    // A JPEG's quality, 1 to 100 (other values: 90).
    int32_t jpeg_quality = 90;
};
// The image draws with the output settings out: a copy's own, or (null)
// the context's.
int32_t gw_export_image(ginfodf* c, int fd, int32_t width, int32_t height, int format = GW_IMAGE_PNG,
                        const gw_image_marks& marks = gw_image_marks{}, const gipendf* out = nullptr);
// The same as a one-page PDF of the graph's size in points, or of the
// given size in inches when both are above 0.
int32_t gw_write_pdf(ginfodf* c, int fd, double xsize = 0, double ysize = 0);
// A printed page: a PDF page of page_w by page_h inches with the graph
// drawn xsize by ysize inches large, its top left corner at (left, top),
// and with logo the logo an inch wide a quarter inch in from the page's
// bottom left corner.
int32_t gw_print_pdf(ginfodf* c, int fd, double page_w, double page_h, double left, double top, double xsize,
                     double ysize, bool logo);
// The logo drawn through cr, width units wide, its bottom left corner at
// (x, y_bottom) with y growing downwards.
typedef struct _cairo cairo_t;
void gw_draw_logo(cairo_t* cr, double x, double y_bottom, double width);
// The image's size when none is asked for: the graph's size at the copy
// resolution and magnifications.
void gw_export_default_size(const ginfodf* c, int32_t* width, int32_t* height);

// One replay of the records of s through the screen device onto cr, as on a
// view of w by h points, drawn with the output settings out (null: the
// context's, c->out): for a target other than the screen the device sets
// its page up from them, as a copy or an export does. The context's own
// device and settings are left alone, so a window may repaint meanwhile. The device's rectangle after the replay goes into rect when
// given; with page_only the replay stops once the page is set up (a pass that
// only sizes the drawing area). The replay's last result: 1 at the graph's
// end, else a read error's code for gr_rec_error.
struct gw_cairo_pass {
    double w = 600, h = 400;
    // Thinner strokes than this vanish.
    double min_w = 1;
    gr_target target = GR_TARGET_SCREEN;
    const gipendf* out = nullptr;
    bool page_only = false;
    gr_rect* rect = nullptr;
};
int32_t gw_cairo_replay(ginfodf* c, giodf* s, cairo_t* cr, const gw_cairo_pass& pass);

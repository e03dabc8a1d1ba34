// Markers copied into a Cairo image from one drawn copy.
//
// A marker is drawn as layers, each one composite of Cairo's: its fill, its
// outline, each line of a plus or a cross. The first time a marker's shape
// comes again (the same primitives, sizes, colours, pen and antialiasing,
// and the same place within the pixel grid), each of its layers is drawn
// once in opaque white into a small surface that lies over the marker's
// own pixels (a device offset, so that Cairo sees the same coordinates),
// and the coverage is kept as runs of bytes. That marker and every later
// one of the same shape are then composited from the runs, a layer at a
// time, with the arithmetic Cairo uses for an opaque colour over an image
// (per channel d = c·a/255 + d·(255 − a)/255, each term divided as Cairo
// divides), so that the pixels are those of the marker drawn in full.
//
// A marker is drawn in full instead when it is larger than a stamp may be,
// when its stamp would reach past an edge of the image (near the top and
// left ones the device offset would no longer be exact; past the right and
// bottom ones Cairo cuts the shape, which changes the pixels beside the
// edge), when a colour it is drawn with is neither opaque nor clear, and
// the first time its shape is seen (so that shapes that never recur, such
// as dots at ever new subpixel positions, cost no more than before).
#pragma once
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graph/devices/gdev_view.h"

// Stamps are made for markers whose surface (the marker with its margin
// for the outline's joins) is at most this many pixels on a side.
constexpr int GW_STAMP_MAX_SIDE = 96;
// Shapes remembered at once; beyond, and beyond this many bytes of
// coverage, the cache starts afresh.
constexpr int GW_STAMP_MAX_SHAPES = 1 << 15;
constexpr size_t GW_STAMP_MAX_BYTES = size_t{16} << 20;

// What a marker is drawn with.
struct gw_stamp_look {
    gw_rgba stroke, fill;
    double stroke_w = 1;  // the width outlines and lines are stroked at
    bool antialias = true;
};

// Draws one layer of a marker through cr in opaque white, exactly as the
// view draws that part of the marker. Layers: 0 the fill (DOT: the disc,
// LINES: the first line), 1 the outline (LINES: the second line).
struct gw_stamp_painter {
    virtual void paint_layer(cairo_t* cr, const gw_marker& m, int layer) = 0;

protected:
    ~gw_stamp_painter() = default;
};

// Markers composited from stamps, markers left to be drawn in full, and
// stamps made.
struct gw_stamp_counts {
    int64_t stamped = 0, drawn = 0, made = 0;
};

class gw_stamper {
public:
    // image: an ARGB32 image surface, drawn by Cairo without a clip.
    gw_stamper(cairo_surface_t* image, gw_stamp_painter* painter);
    ~gw_stamper();
    gw_stamper(const gw_stamper&) = delete;
    gw_stamper& operator=(const gw_stamper&) = delete;
    // Composites m into the image from its stamp and gives true, or gives
    // false when the caller must draw it in full.
    bool stamp(const gw_marker& m, const gw_stamp_look& look);
    // Cairo is about to draw into the image: it learns of the pixels
    // stamped since it last drew.
    void before_cairo()
    {
        if (stamped_since_cairo_) mark_dirty();
        cairo_since_stamp_ = true;
    }
    const gw_stamp_counts& counts() const { return counts_; }

private:
    struct impl;
    void mark_dirty();
    std::unique_ptr<impl> p_;
    bool stamped_since_cairo_ = false, cairo_since_stamp_ = true;
    gw_stamp_counts counts_;
};

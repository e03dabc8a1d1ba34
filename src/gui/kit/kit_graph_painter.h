// The graph engine's drawing view on a QPainter: a graph's records replayed
// through the screen device onto any paint device Qt has (a printer page, a
// PDF, an image, a window). Coordinates are the painter's own units.
#pragma once
#include <cstdint>
#include <memory>

class QColor;
class QPainter;
struct ginfodf;
struct gdev_screen;
struct gw_view;

// Replays the graph onto a view of w by h units drawn through the painter
// (its transform places and scales the graph); 0, or 691 when the records
// cannot be played.
int32_t kit_graph_replay(ginfodf* c, QPainter* p, double w, double h);

// The drawing view kit_graph_replay draws through, for a view that the
// screen device draws on outside a replay: a page of w by h units drawn
// through the painter, text in the text colour of dev's pens (no device:
// the stroke colour). Pointed at another painter or page with
// kit_painter_view_target.
std::unique_ptr<gw_view> kit_painter_view_new(QPainter* p, double w, double h, const gdev_screen* dev);
void kit_painter_view_target(gw_view* v, QPainter* p, double w, double h, const gdev_screen* dev);
// Texts drawn on a ground of their own: their whole box is filled with c
// first (an invalid colour: none, the default).
void kit_painter_view_text_background(gw_view* v, const QColor& c);
// Where a text's baseline origin goes relative to its anchor, for a text w
// wide in a font of the ascender and descender given (the descender as a
// positive depth): horizontally flag 2 centres (and wins over 4), 4 right-
// aligns; vertically 8 puts the ascender, else 0x20 the descender, else
// 0x10 the baseline at the anchor, none of them centres the glyph box.
void kit_text_offset(int flags, double w, double ascender, double descender, bool ignore_halign, double* dx,
                     double* dy);

// The graph editor's overlay: over the graph, in red, the selected
// object's outline, the rubber band of a drag, line handles, crosses at
// the data points of a selected plot (at most about 300 per variable pair)
// and the grid of the grid editor with the edge being dragged.
#pragma once
#include <cstdint>

struct ginfodf;
struct gw_view;

// The overlay's drawing entry, on the view given: the two corners in
// pixels, of the rubber band while dragging (is_drag) or of the selection.
void gr_ed_draw_overlay(ginfodf* c, gw_view* v, double x0, double y0, double x1, double y1, int is_drag);
// What the overlay shows now: the band while dragging, else the selection.
void gr_ed_paint_overlay(ginfodf* c, gw_view* v);

// The graph engine's drawing view on a QPainter: a graph's records replayed
// through the screen device onto any paint device Qt has (a printer page, a
// PDF, an image, a window). Coordinates are the painter's own units.
#pragma once
#include <cstdint>

class QPainter;
struct ginfodf;

// Replays the graph onto a view of w by h units drawn through the painter
// (its transform places and scales the graph); 0, or 691 when the records
// cannot be played.
int32_t kit_graph_replay(ginfodf* c, QPainter* p, double w, double h);

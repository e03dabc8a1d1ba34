// Bitmap glyph tracing: the pixel bitmap of one glyph of a bitmap font
// becomes a closed outline following the pixel edges (a staircase), ink on
// the right of travel, scaled to output units.
#pragma once
#include <cstdint>

#include "font/t1_outline.h"

// g's outline must be empty. bitmap: w x h bytes, non-zero ink, row 0 at
// the bottom; (xoff, yoff) the lower left corner in pixels; s output units
// per pixel. 0 (also for an empty bitmap), or -1 when memory runs out or
// the edges cannot be followed.
int t1_trace_bitmap(t1_glyph& g, int32_t s, const uint8_t* bitmap, int32_t w, int32_t h, int32_t xoff,
                    int32_t yoff);
void t1_trace_reset();

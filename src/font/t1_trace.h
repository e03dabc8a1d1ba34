// Bitmap glyph tracing: the pixel bitmap of one glyph of a bitmap font
// becomes a closed outline following the pixel edges (a staircase), ink on
// the right of travel, scaled to output units.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font/t1_outline.h"

// g's outline must be empty. With vectorising on (t1_trace_vectorize) the
// staircase is further turned into lines and curves. bitmap: w x h bytes, non-zero ink, row 0 at
// the bottom; (xoff, yoff) the lower left corner in pixels; s output units
// per pixel. 0 (also for an empty bitmap), or -1 when memory runs out or
// the edges cannot be followed.
int t1_trace_bitmap(t1_glyph& g, int32_t s, const uint8_t* bitmap, int32_t w, int32_t h, int32_t xoff,
                    int32_t yoff);
void t1_trace_reset();
// -O v: the traced staircases become lines and curves. The driver sets it
// for each conversion and turns it off at the end.
void t1_trace_vectorize(bool on);

// The vectoriser's pieces. A contour's corners (grid units, consecutive
// edges on alternate axes); edge i runs from corner i to corner i + 1,
// taken modulo their count.
struct t1_trace_point {
    double x, y;
};
constexpr int T1_RUN_STEPS = 0;  // keeps its staircase
constexpr int T1_RUN_LINE = 1;
constexpr int T1_RUN_CURVE = 2;
// A run of a contour from the middle of edge a to the middle of edge b
// (a < b, at most one turn of the contour), and what it becomes.
struct t1_trace_run {
    size_t a, b;
    int kind;
    double c[2][2];  // control points of a curve, grid units
};
// Decides each run's kind; a run that fits neither a line nor a curve is
// cut at its longest inner edge into two runs sharing that edge and each
// tried again, depth times at most. 0, or -1 when the runs do not follow
// each other along the contour.
int t1_trace_runs_fix(const std::vector<t1_trace_point>& corners, std::vector<t1_trace_run>& runs, int depth);
// Replaces g's integer staircase (grid units, offsets included) by its
// vectorised outline in output units, s per grid unit: 0, or -1.
int t1_vectorize_glyph(t1_glyph& g, int32_t s);
// Trims curve p (p[0] start, p[3] end) at end 0 or 3 back to the target
// point when that lies between the two ends on some axis: 1 when cut, 0
// when not, -1 for another end.
int t1_cut_curve(double p[4][2], const double target[2], int end);

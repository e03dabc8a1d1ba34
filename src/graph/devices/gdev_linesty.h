// Line patterns: dashes and gaps laid along a polyline for devices that
// cannot dash lines themselves.
//
// A pattern is a list of cumulative boundaries in 65000ths of a square space
// laid over the caller's coordinate range, so a dash has the same length in
// every direction. The tracker takes the vertices of a path one at a time,
// keeps its place inside the repeating period and emits only the visible
// pieces through three callbacks (move, line, segment) or, when none is set,
// through the default drawing operations below.
#pragma once
#include <cstdint>

struct linestydf {
    int32_t count = 0;          // 0: solid; any other value: patterned
    int32_t positions[20] = {}; // boundaries; [k, k+1) is a dash for even k
};

using lstrack_pt_fn = void (*)(void* user, int32_t x, int32_t y, int32_t zero);
using lstrack_seg_fn = void (*)(void* user, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t zero);

struct lstrackdf {
    double xscale = 0, xoffset = 0, xinv = 0;
    double yscale = 0, yoffset = 0, yinv = 0;
    int32_t lastx = 0, lasty = 0;
    int32_t ppos = 0;    // position inside the period
    int32_t k = 0;       // interval holding the last point
    int32_t state = 0;   // 0 no point, 1 a first point, 2 drawing started
    linestydf pat;
    lstrack_pt_fn move = nullptr;
    lstrack_pt_fn line = nullptr;
    lstrack_seg_fn segment = nullptr;
    void* user = nullptr;
};

// Vertical range a..b and horizontal range c..d onto 0..65000 each; an
// empty range maps everything to 0. Clears the callbacks and the user data.
void gr_lstrack_init(lstrackdf* t, const linestydf* pat, double a, double b, double c, double d);
void gr_lstrack_set_move(lstrackdf* t, lstrack_pt_fn f);
void gr_lstrack_set_line(lstrackdf* t, lstrack_pt_fn f);
void gr_lstrack_set_segment(lstrackdf* t, lstrack_seg_fn f);
void gr_lstrack_set_data(lstrackdf* t, void* user);
// The next vertex: row (vertical) first; callbacks receive x first.
void gr_lstrack_to(lstrackdf* t, double row, double column);
void gr_lstrack_end(lstrackdf* t);
// A pattern from a pattern string of "-", ".", "_", "l" and "#".
void gr_linesty_parse(linestydf* out, const char* text);
// The tracker for the graph7 page (rows 31988..0, columns 0..32000).
void gr_lstrack_init_gr7(lstrackdf* t, const char* text);

// The default operations used when a tracker has no callbacks: the point
// in data units through the built-in graph context's mapping, recorded and
// executed there as a move, a line or a segment.
void gr_data_move_to(double x, double y);
void gr_data_line_to(double x, double y);
void gr_data_segment(double x1, double y1, double x2, double y2);

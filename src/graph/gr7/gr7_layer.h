// The drawing layer of old-style graphics: a page of 23063 rows (0 at the
// top) by 32000 columns on the current graph, the pens of the graph's pen
// table, and the graph file a plot is saved into while it is drawn.
#pragma once
#include <cstdint>
#include <string>

// Opens a page of xsize by ysize inches unless a plot is already open
// (*was_open then 1, nothing done): 0 or the graph's code.
int32_t gr7_begin_plot(int* was_open, double xsize, double ysize);
// Ends the open plot unless keep; the graph file being saved is closed and
// kept, or removed when the plot failed (failed nonzero) or the file could
// not be written (693).
int32_t gr7_end_plot(int keep, int failed = 0);
bool gr7_plot_is_open();

// The graph file of the next plot: written to a private file beside path
// and renamed over it when the plot ends well. Without replace an existing
// file gives 602. 0 or the code after its message.
int32_t gr7_saving_begin(const std::string& path, bool replace);
// Whether a graph file is being written.
bool gr7_saving_active();

void gr7_pen(int32_t n);
int32_t gr7_cur_pen();
void gr7_line(int32_t r1, int32_t c1, int32_t r2, int32_t c2);
// Shadings 0-4 (the device fill patterns 0, 1, 2, 8 and 9).
void gr7_box_fill(int32_t r1, int32_t c1, int32_t r2, int32_t c2, int32_t shading);
void gr7_clear_box(int32_t r1, int32_t c1, int32_t r2, int32_t c2);
// Symbols 0 dot, 1 large circle, 2 square, 3 triangle, 4 small circle,
// 5 diamond, 6 plus, 7 cross; other codes draw nothing.
void gr7_marker(int32_t r, int32_t c, int32_t size, int32_t symbol);
inline void gr7_point(int32_t r, int32_t c, int32_t symbol) { gr7_marker(r, c, 166, symbol); }
// rotation 1 vertical; alignment -1 left, 0 centre, 1 right.
void gr7_text(const char* text, int32_t r, int32_t c, int rotation, int alignment);
void gr7_text_size(int32_t height, int32_t width);
// Angles in 32767ths of the circle, 0 at the top, clockwise.
void gr7_pie_slice(int32_t r, int32_t c, int32_t radius, int32_t start, int32_t end, int32_t shading);
// A polyline of n points through the line-pattern pattern ("l" solid).
void gr7_polyline(const int32_t* rows, const int32_t* cols, int n, const char* pattern);

// Boxes of old-style graphics (rows 0-23063, columns 0-32000): the bbox()
// option of the old graph commands, strips cut off a box, the box posted to
// r() and global macros, and the page size options.
#pragma once
#include <cstdint>
#include <string>

struct syn_block;

// First row, first column, last row, last column, two sizes and a flag.
struct gr7_box {
    int32_t v[7] = {};
};

// Cuts a strip of width w off side 0 (top rows), 1 (first columns), 2 (last
// rows) or 3 (last columns): strip gets the box reduced to it; rest, when
// given, the box with that edge moved by w.
void gr7_box_split(const gr7_box& box, int side, int32_t w, gr7_box* strip, gr7_box* rest);
// "%d,%d,%d,%d,%d,%d,%d".
std::string gr7_box_text(const gr7_box& box);
// The box of seven bbox() values with its data box carved off the last rows:
// 0, or 198 for a wrong count or a value out of range (the boxes are filled
// even then).
int32_t gr7_bbox_from_values(const double* values, int n, gr7_box* box, gr7_box* data);
// bbox() of the current command: the break flag when it is absent or a bare
// switch, given set when the boxes were read.
int32_t gr7_parse_bbox(syn_block* sb, gr7_box* box, gr7_box* data, int* given);
// r(gbox) and S_G1, r(dbox) and S_G2.
int32_t gr7_post_gbox(const gr7_box& box);
int32_t gr7_post_dbox(const gr7_box& box);
// xsize(#) and ysize(#), 6 and 4 inches by default, each .5 to 20.0.
int32_t gr7_size_opts(syn_block* sb, double* xsize, double* ysize);

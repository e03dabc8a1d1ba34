// Charstring text: each used glyph as one CharStrings entry and each of its
// hint-substitution groups as one Subrs entry, written as cleartext
// operator lines through the Type 1 writer.
#pragma once
#include <cstdint>

#include "font/t1_writer.h"

// What a charstring is being written with: the options, the writer and the
// current point.
struct t1_cs_out {
    const t1_options& opt;
    t1_writer& w;
    int32_t x = 0, y = 0;
    int rc = 0;  // -1 once the writer refused a line
};

// The Subrs entries of glyph idx numbered from first: their number, 0 when
// hints or substitution are off or the glyph has no groups, -1 when the
// writer fails.
int t1_print_subrs(t1_conv& cv, t1_writer& w, int idx, int first);
// The CharStrings entry of glyph idx: 0, or -1 when the writer fails.
int t1_print_glyph(t1_conv& cv, t1_writer& w, int idx);
void t1_cs_moveto(t1_cs_out& o, int32_t dx, int32_t dy);
void t1_cs_lineto(t1_cs_out& o, int32_t dx, int32_t dy);
void t1_cs_curveto(t1_cs_out& o, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t dx3, int32_t dy3);

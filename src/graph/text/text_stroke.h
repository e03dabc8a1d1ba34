// The built-in stroke font: 99 glyphs of straight strokes for characters 32
// to 130, drawn as move and line ops through a device's own callback, and
// the text widths that follow from their advances. Characters outside 32 to
// 130 use the space.
#pragma once
#include <cstdint>

#include "graph/gr_ctx.h"
#include "graph/record/rec_opcodes.h"

// GR_OP_MOVETO: move to the first operand pair; GR_OP_LINETO: line to the
// second pair.
using gdev_op_fn = void (*)(void* dev, int op);

// Size S from the point size; also stores angle (tenths of a degree) and
// the alignments (h: 0 left, 1 centre, 2 right; v: 0 cap top, 1 middle,
// 2 baseline, 3 lowest descender).
void gdev_stroke_setup(const ginfodf* c, int32_t angle, int halign, int valign, double size_pt);
void gdev_stroke_text(ginfodf* c, int32_t x, int32_t y, int32_t len, const char* text, void* dev, gdev_op_fn fn);
int32_t gdev_stroke_width(const ginfodf* c, const char* text, int32_t len);
int32_t gdev_stroke_spacing(const ginfodf* c);
void gdev_stroke_rotate(int32_t* x, int32_t* y, int32_t angle);
// The graph7 text height and width (570 and 290 at start).
extern int32_t gr7_char_h, gr7_char_w;
// The width in graph7 units of a NUL-terminated text.
int32_t gr7_text_width(const char* text, int vertical);

// The stroke-font state, for tests and the devices: cell size S.
int32_t gdev_stroke_cell();
void gdev_stroke_set_cell(int32_t s);
// e of the spacing rule for d nominal characters across the page.
int32_t gdev_stroke_e(int32_t d);

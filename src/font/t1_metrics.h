// Character metrics of the font converter: the per-character lines and the
// kerning section of the metrics file, the kerning pair store the font
// readers fill, and the widening of advance widths too narrow for their
// outlines.
#pragma once
#include <cstdint>
#include <string>

#include "font/t1_conv.h"

// Appends "C code ; WX width ; N name ; B box ;" for glyph idx to out.
void t1_afm_char(const t1_conv& cv, std::string& out, int code, int idx);
// Keeps every old width; widens used glyphs when width correction is on.
void t1_correct_width(t1_conv& cv);
// Records the pair (a, b) with value v in font units: 0, or -1 when the
// duplicate marks cannot be allocated.
int t1_add_kern(t1_conv& cv, int a, int b, int v);
// Appends the kerning section (nothing without pairs).
void t1_afm_kern(const t1_conv& cv, std::string& out);
// The pair total, the marks and the per-conversion core state back to the
// start of a conversion.
void t1_reset_state(t1_conv& cv);
void t1_free_kern_marks(t1_conv& cv);

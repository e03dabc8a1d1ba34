// Font-wide hint values: the font box, the italic angle when the font gives
// none, the alignment zones and the dominant stem widths, derived from the
// integer outlines of the used glyphs.
#pragma once
#include <cstdint>

#include "font/t1_conv.h"

constexpr int T1_HIST = 2000;  // counters of the height, angle and width histograms

// Lowest and highest points of every used glyph, the font box, the italic
// angle (when 0) and BlueValues / OtherBlues.
void t1_find_blues(t1_conv& cv);
// Strongest zone of smoothed histogram s (raw r) as (bottom, top) in
// pair[0..1]; s and s2 are cleared around it. Its weight, 0 when s is empty.
int t1_best_zone(uint16_t* s, const uint16_t* r, uint16_t* s2, int32_t pair[2]);
// StdHW, StdVW, StemSnapH and StemSnapV from the glyphs' main stems.
void t1_stem_stats(t1_conv& cv);
// Peaks of a width histogram (at most 12, ascending in out, ended by 0 when
// fewer); the first (strongest) to *first. Returns their number.
int t1_stem_peaks(const uint16_t* hist, int32_t out[12], int32_t* first);

// Stem hints of one glyph: candidate edges from the integer outline and the
// alignment zones, the main hstem / vstem pairs (with hstem3 / vstem3), and
// the hint-substitution groups that replace each other along the outline.
#pragma once
#include <cstdint>
#include <vector>

#include "font/t1_conv.h"

constexpr int T1_MAX_CANDIDATES = 2000;  // per direction, zones included
constexpr int T1_MAX_GROUPS = 50;
constexpr int T1_UP_BUFFER = 1000;

// 0, or -1 when memory runs out; fills g's stems and groups (and the group
// of each element) from the font-wide values in cv.
int t1_find_stems(t1_conv& cv, t1_glyph& g);
void t1_sort_stems(t1_stem* s, int n);
// Best substitution partner of every candidate (-1 none) into partner.
void t1_pair_stems(const t1_stem* s, int16_t* partner, int n);
// Pairs sorted candidates into main stems, written from the start of s;
// returns the new (even) count.
int t1_join_main_stems(std::vector<t1_stem>& s, int n, bool horizontal, const t1_font_hints& fh);
// Index of the candidate at (value, origin, element) whose pair is
// preferred, or best when none beats it.
int t1_find_stem_at(int value, int origin, const t1_pathel* ge, const t1_stem* s, const int16_t* partner,
                    int n, int best);

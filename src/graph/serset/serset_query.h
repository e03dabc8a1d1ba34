// The extended macro function `serset': facts about the current serset and
// the hit tests of plots drawn from it (on a marker, on a line, inside an
// area).
#pragma once
#include <cstdint>

struct tok_cursor;

// Answers the query at the cursor into dest (macrolen bytes). 0 or a
// return code after its message.
int32_t serset_macro(tok_cursor* cur, char* dest);

// The distance of P from the segment A-B, or . when a coordinate is missing
// or the foot of the perpendicular lies beyond either end.
double serset_seg_dist(double px, double py, double ax, double ay, double bx, double by);

// The Results window's scroll-back ring (the Results record's buffer), fed
// by the Results stream's sink.
#pragma once
#include <cstdint>

struct circbufdf;

// The ring, made on first use with the scrollbufsize setting's size (10240
// bytes when that much cannot be had); null when none can be made.
circbufdf* view_results_ring();
// Puts a rendered line into the ring: a line rendered again after a
// partial line (op 2) replaces it.
void view_results_feed(const uint8_t* record, int op);
// Hands each line kept in the ring, oldest first, to each (a rendered-line
// record) until it returns non-zero: that value, 0, or -1 when there is no
// ring.
int32_t view_results_lines(int32_t (*each)(void* user, const uint8_t* record), void* user);

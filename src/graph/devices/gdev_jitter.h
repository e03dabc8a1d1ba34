// Point jitter: moves a marker by a random offset inside a disc of the given
// diameter and keeps it inside the plot region. The caller keeps the seed
// (the graph context's jitter-seed register), so a redraw that resets the
// seed the same way repeats the same offsets.
#pragma once
#include <cstdint>

void gr_jitter(double* x, double* y, int32_t* seed, double xb1, double xb2, double yb1, double yb2,
               double amount);

// Point jitter.
#include "graph/devices/gdev_jitter.h"

#include <algorithm>
#include <cmath>

#include "core/missing.h"

namespace {

// seed * 68969 modulo 2^31 (32-bit wrap, then the sign bit cleared).
double jit_draw(int32_t* seed)
{
    uint32_t s = static_cast<uint32_t>(*seed) * 68969u;
    *seed = static_cast<int32_t>(s & 0x7fffffffu);
    return *seed / 2147483646.0;
}

void jit_clamp(double* v, double b1, double b2)
{
    double lo = std::min(b1, b2), hi = std::max(b1, b2);
    if (*v < lo) *v = lo;
    else if (*v > hi) *v = hi;
}

}  // namespace

void gr_jitter(double* x, double* y, int32_t* seed, double xb1, double xb2, double yb1, double yb2,
               double amount)
{
    // Tested before any draw, so a zero, negative or NaN amount leaves the seed as it was.
    if (!(amount > 0)) return;
    double r = amount / 2;
    // The first draw spreads dx over -r to r; the second spreads dy over the chord at that dx.
    // With amount 10 and a draw of 0.8, dx is 3, h is 4 and dy runs from -4 to 4.
    double dx = 2 * r * jit_draw(seed) - r;
    double q = r * r - dx * dx;
    double h = q < 0 ? MV_SYS : std::sqrt(q);
    double dy = 2 * h * jit_draw(seed) - h;
    *x += dx;
    *y += dy;
    jit_clamp(x, xb1, xb2);
    jit_clamp(y, yb1, yb2);
}

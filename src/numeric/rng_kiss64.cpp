/*
 * Yields whole numbers in a range from a private 64-bit generator. rng_sys_kiss64 screens its
 * bounds, stores the range in rg and draws once; the draw keeps the top bits of raw outputs from g
 * and repeats until one fits the span. A range stays in force until the next one is set.
 */
#include "numeric/rng_kiss64.h"

#include "core/missing.h"

namespace {

struct kiss64_state {
    uint64_t x = 1234567890987654321ULL;
    uint64_t c = 123456123456123456ULL;
    uint64_t y = 362436362436362436ULL;
    uint64_t z = 1066149217761810ULL;
} g;

struct kiss64_range {
    uint64_t lo = 0, hi = 0, span = 0;
    int32_t shift = 0;
} rg;

}  // namespace

void rng_kiss64_restart()
{
    g = kiss64_state{};
    rg = kiss64_range{};
}

uint64_t rng_kiss64_next()
{
    const uint64_t t = (g.x << 58) + g.c;
    g.c = g.x >> 6;
    g.x += t;
    if (g.x < t) ++g.c;
    g.y ^= g.y << 13;
    g.y ^= g.y >> 17;
    g.y ^= g.y << 43;
    g.z = g.z * 6906969069ULL + 1234567ULL;
    return g.x + g.y + g.z;
}

void rng_kiss64_range(uint64_t lo, uint64_t hi)
{
    rg.lo = lo;
    rg.hi = hi;
    rg.span = hi - lo;
    rg.shift = 0;
    if (lo == hi) return;
    const uint64_t n = rg.span + 1;
    if (n >> 62 & 1) {
        rg.shift = 1;
        return;
    }
    int k = 61;
    while (k > 0 && !(n >> k & 1)) --k;
    // Leaves k + 1 bits: for 1 to 6, span is 5, n is 6 and k is 2, so a shift of 61 gives 0 to 7,
    // and 6 and 7 are drawn again.
    rg.shift = 63 - k;
}

int64_t rng_kiss64_draw()
{
    if (rg.shift == 0) return static_cast<int64_t>(rg.hi);
    uint64_t v;
    do v = rng_kiss64_next() >> rg.shift;
    while (v > rg.span);
    return static_cast<int64_t>(rg.lo + v);
}

double rng_sys_kiss64(double a, double b)
{
    if (a >= MV_SYS || b >= MV_SYS || a != a || b != b) return MV_SYS;
    if (a < 0 || b < 0 || a > 2147483620.0 || b > 2147483620.0 || a > b) return MV_SYS;
    rng_kiss64_range(static_cast<uint64_t>(a), static_cast<uint64_t>(b));
    return static_cast<double>(rng_kiss64_draw());
}

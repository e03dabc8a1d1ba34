#include "interp/rng/sortseed.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/numparse.h"
#include "core/output.h"
#include "core/par.h"
#include "core/strutil.h"

namespace {

constexpr int32_t SORTSEED_START = 1001;
int32_t lcg_state = SORTSEED_START;
int32_t lcg_low = 0;
double lcg_width = 0;

// x truncated toward zero plus the lower bound. The sum is formed in double
// so that a width beyond the int32 range cannot overflow; the one draw that
// may pass an end of the int32 range (a state of 2^31 - 1 lands just beyond
// the width) is held at that end.
inline int32_t lcg_value(double x)
{
    const double v = std::trunc(x) + lcg_low;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

double rng_lcg_range(int32_t low, int32_t high)
{
    lcg_low = low;
    lcg_width = double(high) - double(low);
    return lcg_width;
}

int32_t rng_lcg_draw()
{
    lcg_state = static_cast<int32_t>((static_cast<uint32_t>(lcg_state) * 68969u) & 2147483647u);
    return lcg_value(lcg_state / 2147483646.0 * lcg_width + 0.5);
}

namespace {

// The multiplier of k steps, 68969^k modulo 2^31 (formed modulo 2^32, of
// which 2^31 is a factor).
uint32_t lcg_power(int64_t k)
{
    uint32_t result = 1, base = 68969u;
    for (auto e = static_cast<uint64_t>(k); e; e >>= 1) {
        if (e & 1) result *= base;
        base *= base;
    }
    return result & 2147483647u;
}

}  // namespace

void rng_lcg_draws(int32_t* out, int64_t n)
{
    if (n <= 0) return;
    const auto start = static_cast<uint32_t>(lcg_state);
    const double width = lcg_width;
    // A slice starts from the state the draws before it leave, found by its
    // multiplier: the draws are the same on any number of threads.
    par_for(n, int64_t{1} << 16, [&](int64_t, int64_t lo, int64_t hi) {
        uint32_t state = (start * lcg_power(lo)) & 2147483647u;
        for (int64_t i = lo; i < hi; ++i) {
            state = (state * 68969u) & 2147483647u;
            out[i] = lcg_value(static_cast<int32_t>(state) / 2147483646.0 * width + 0.5);
        }
    });
    lcg_state = static_cast<int32_t>((start * lcg_power(n)) & 2147483647u);
}

int32_t sortseed_value() { return lcg_state; }

void sortseed_reset() { lcg_state = SORTSEED_START; }

char* sortseed_text()
{
    auto* text = static_cast<char*>(mem_alloc(16));
    if (text) snprintf(text, 16, "%d", lcg_state);
    return text;
}

int32_t sortseed_set(const char* text)
{
    const size_t n = strcspn(text, "X");
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int64_t>(n) + 1));
    if (!copy) return err_rc(909);
    memcpy(copy, text, n);
    copy[n] = 0;
    int32_t v = 0;
    // Digits only: a sign or a blank is no part of a seed.
    const bool digits = n > 0 && strspn(copy, "0123456789") == n;
    const bool ok = digits && syn_str_to_int32(copy, &v) == 0 && v > 0;
    free(copy);
    if (!ok) {
        out_level_scope lv(OUT_ERROR);
        out_text("invalid sortseed\n");
        return 198;
    }
    lcg_state = v;
    return 0;
}

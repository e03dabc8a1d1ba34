/*
 * Stateless helpers that round a double to an integer, widen an int, and copy a length-prefixed
 * record into a caller's buffer.
 */
#include "data/util_small.h"

#include <cmath>
#include <cstring>

#include "core/missing.h"

bool util_round_to_long(int64_t* out, double x)
{
    constexpr double LIMIT = 9007199254740990.0;
    // Written as a negation so that a NaN, which compares false, is refused too.
    if (!(x < MV_SYS)) return true;
    const double r = std::floor(x + 0.5);
    if (!(r >= -LIMIT && r <= LIMIT)) return true;
    *out = static_cast<int64_t>(r);
    return false;
}

double util_int_to_dbl(double* out, int n)
{
    *out = static_cast<double>(n);
    return *out;
}

int32_t util_copy_rendered_record(void* dst, const uint8_t* record, int op)
{
    if (op != 1 || !record) return 0;
    uint16_t len;
    memcpy(&len, record, sizeof len);
    if (len > UTIL_RECORD_MAX) len = UTIL_RECORD_MAX;
    memcpy(dst, record, len);
    return 0;
}

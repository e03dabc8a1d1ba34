/*
 * Converts between doubles and integers; the negated range tests refuse NaN too.
 */
#include "data/round_int.h"

#include <cmath>

#include "core/missing.h"

bool util_round_to_long(int64_t* out, double x)
{
    constexpr double LIMIT = 9007199254740990.0;
    if (!(x < MV_SYS)) return true;
    // Halves go up: 2.5 gives 3, -2.5 gives -2.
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

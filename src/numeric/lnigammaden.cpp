#include "numeric/lnigammaden.h"

#include "numeric/dist_common.h"
#include "numeric/elementary.h"
#include "numeric/gamma.h"

double num_lnigammaden(double a, double b, double x)
{
    if (dist_bad(a) || dist_bad(b) || dist_bad(x)) return DIST_MV;
    if (a < 1e-300 || a > 1e300 || b < 1e-300 || b > 1e300 || x < 1e-300 || x > 8e307) return DIST_MV;
    const double lb = num_log(b), lg = num_lngamma(a), lx = num_log(x);
    // A missing intermediate would otherwise enter the sum as a large number.
    if (lb == DIST_MV || lg == DIST_MV || lx == DIST_MV) return DIST_MV;
    return dist_cap(((a * lb - lg) - (a + 1.0) * lx) - b / x);
}

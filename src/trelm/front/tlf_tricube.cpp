/*
 * Gives the tricube weight of u, testing for missing first because a missing value would otherwise
 * get weight 0.
 */
#include "trelm/front/tlf_tricube.h"

#include <cmath>

#include "core/missing.h"

double stat_tricube(double u)
{
    if (u >= MV_SYS) return MV_SYS;
    const double a = std::fabs(u);
    if (!(a < 1)) return 0.0;
    const double t = 1 - a * a * a;
    return 0.864197530864197 * t * t * t;
}

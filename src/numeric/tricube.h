// The tricube kernel weight of the lowess smoother.
#pragma once
#include <cmath>

#include "core/missing.h"

// The tricube kernel weight: . for a missing u, 0.864197530864197 x
// (1 - |u|^3)^3 inside (-1, 1), 0 elsewhere. Inline: the smoother calls it
// for every point of every window.
inline double stat_tricube(double u)
{
    if (u >= MV_SYS) return MV_SYS;
    const double a = std::fabs(u);
    if (!(a < 1)) return 0.0;
    const double t = 1 - a * a * a;
    return 0.864197530864197 * t * t * t;
}

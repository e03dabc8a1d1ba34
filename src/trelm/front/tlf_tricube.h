// The tricube kernel weight of the lowess smoother.
#pragma once

// The tricube kernel weight: . for a missing u, 0.864197530864197 x
// (1 - |u|^3)^3 inside (-1, 1), 0 elsewhere.
double stat_tricube(double u);

// Curves built from the current serset: one point of weighted medians per
// band of x, and the points of a natural cubic spline through the rows.
// Each leaves the source serset stored and makes a new serset of two float
// variables (y, x) current, posting r(N), r(k) and r(id).
#pragma once
#include <cstdint>

// Variables are 0-based indexes of the current serset (wvar -1: no weight);
// xmin and xmax may be missing (the stored minimum or maximum of x). 0 or a
// return code.
int32_t serset_xmedians(int yvar, int xvar, int wvar, bool logx, bool logy, double xmin, double xmax, int32_t bands);
// n points inside each interval between knots. 134 after "too many knots"
// beyond 200 rows.
int32_t serset_cspline(int yvar, int xvar, int32_t n);

// The weighted median of values v with weights w (both in order; entries
// with count false are passed over): the half-weight rule averages the two
// neighbours when the weight passed equals half the total exactly.
double serset_wmedian(const double* v, const double* w, const bool* count, int64_t n, double W);

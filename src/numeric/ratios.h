// The regularised incomplete beta and gamma ratios under every beta-, t-,
// F-, binomial-, gamma-, chi-squared- and Poisson-family function.
//
// Both take every argument by address. Neither tests for missing values:
// callers screen their arguments first.
#pragma once

// w = I_x(a, b) and w1 = 1 - w, with y = 1 - x supplied by the caller (the
// upper tail is formed from y, so it keeps its accuracy as x nears 1).
// Both results are 0 on entry; ierr is 0 on success, else:
//   1 a < 0 or b < 0          5 |x + y - 1| > 3 eps (eps = 1e-15)
//   2 a = b = 0               6 x = 0 and a = 0
//   3 x outside [0, 1]        7 y = 0 and b = 0
//   4 y outside [0, 1]
void dist_bratio(const double* a, const double* b, const double* x, const double* y, double* w,
                 double* w1, int* ierr);

// w = I_x(a, b) and w1 = 1 - w for shapes a, b > 0 and an argument pair
// x + y = 1 formed in long double and taken as it is: by the t and F tails,
// whose pair may lie past the doubles (t*t or df1*f past the largest) and
// whose far tails move by many ulps of the smaller for each ulp of its
// rounding.
void dist_bratio_wide(double a, double b, long double x, long double y, double* w, double* w1);
// Whether dist_bratio works these shapes in double throughout (its
// continued fraction, for shapes up to DIST_BRATIO_DOUBLE_UPTO), so that a
// pair of normal doubles serves it as well as a long double one.
constexpr double DIST_BRATIO_DOUBLE_UPTO = 100.0;
inline bool dist_bratio_in_double(double a, double b) { return (a > b ? a : b) <= DIST_BRATIO_DOUBLE_UPTO; }

// ans = P(a, x) and qans = Q(a, x) = 1 - P(a, x). ind is the accuracy asked
// for (0 full, 1 about 6 digits, other about 3); full accuracy is always
// given. On a < 0, x < 0 or a = x = 0, ans is set to 2 (the error signal
// callers test) and qans is left unchanged.
void dist_gratio(const double* a, const double* x, double* ans, double* qans, const int* ind);

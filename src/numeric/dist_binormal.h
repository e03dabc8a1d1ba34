// The bivariate standard normal distribution function by Owen's method:
// half the sum of the margins, less an angle term, plus two differences of
// Owen's T function, each summed by its power series.
//
// Pure functions of doubles; a missing argument, |rho| > 1 and a series
// that does not settle give the system missing value . .
#pragma once

// P(X <= h, Y <= k) for standard normals with correlation rho.
double dist_binormal(double h, double k, double rho);
// With a = lambda/h, the signed difference T(0, a) - T(h, a) of Owen's T
// function; scale is the size of the total the difference is added to,
// which sets the series' stopping tolerance.
double dist_owen_v(double h, double lambda, double scale);
// The same difference for x > 0 and 0 < a <= 1 by its series; . after
// 30000 terms.
double dist_owen_v_series(double x, double a, double scale);

// The normal distribution family: Phi, ln Phi, the inverse, the densities
// and the absolute moments of a normal variate.
//
// Pure functions of doubles; a missing or out-of-domain argument gives the
// system missing value . unless a function says otherwise.
#pragma once

// Phi(x); exactly 0.5 at 0, 0 below -37.519, exactly 1 from 8.572.
double dist_normal(double x);
// ln Phi(x), accurate far into the lower tail (-x^2/2 below -1e9).
double dist_lnnormal(double x);
// ln Phi(x) for x < -37.519 by the continued fraction of Mills' ratio.
double dist_lnnormal_tail(double x);
// The x with Phi(x) = p, for 0 < p < 1.
double dist_invnormal(double p);
// phi(x) and ln phi(x); neither screens missing values (callers do).
double dist_normalden(double x);
double dist_lnnormalden(double x);
// phi((x - m)/s) / s and its logarithm; s must be positive.
double dist_normalden_ms(double x, double m, double s);
double dist_lnnormalden_ms(double x, double m, double s);
// E |X|^k for X normal with mean m and standard deviation s > 0, k >= 0.
double dist_eabsk(double m, double s, double k);

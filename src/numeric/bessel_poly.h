// Bessel polynomials y_n(x) (y_0 = 1, y_1 = 1 + x,
// y_n = (2n - 1) x y_(n-1) + y_(n-2)) and the expected reciprocal of a
// positive binomial or hypergeometric count. Every failure gives . .
#pragma once

// ln y_(k-1)(x), y'/y and y''/y - (y'/y)^2 at y_(k-1)(x); k is truncated.
double dist_lnbk(double x, double k);
double dist_dibk(double x, double k);
double dist_tribk(double x, double k);

// E(1/K | K > 0): K binomial with n trials and success probability M/N, or
// hypergeometric with n draws from N items of which M are successes.
double dist_e1overk_bin(double N, double M, double n);
double dist_e1overk_hyp(double N, double M, double n);

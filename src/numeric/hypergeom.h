// The hypergeometric distribution, and the Gauss hypergeometric function
// 2F1(a, b; c; x).
//
// Pure functions of doubles; a missing or out-of-domain argument gives the
// system missing value . ; nothing here reports an error.
#pragma once

// P(X = k) and P(X <= k) for X the successes in a sample of n drawn without
// replacement from N that hold K successes. Arguments are floored first.
double dist_hypergeometricp(double N, double K, double n, double k);
double dist_hypergeometric(double N, double K, double n, double k);

// Sums of the probabilities next to m of the reduced problem (a = N - l - s
// + m, b = l - m, c = s - m), by ratio recurrences from `first`, the scaled
// probability of m: below m (m terms at most) and above m (c terms at most).
// Compensated; . when a term or the sum stops being finite.
double dist_hypergeometric_sum_down(double a, double b, double c, double m, double first);
double dist_hypergeometric_sum_up(double a, double b, double c, double m, double first);

// 2F1(a, b; c; x) for x <= 1 with b > 0, c > 0 and c - b > 0.
double num_hyp2f1(double a, double b, double c, double x);
// 2F1(2/3, 1/3; 5/3; x).
double num_hyp2f1_third(double x);
// 2F1 by the linear transformations of the argument, and by its defining
// power series; each reports its estimated relative loss of accuracy.
double num_hyt2f1(double a, double b, double c, double x, double* loss);
double num_hys2f1(double a, double b, double c, double x, double* loss);
// gamma(x) with its sign, or . at the poles and on overflow.
double num_gamma_signed(double x);

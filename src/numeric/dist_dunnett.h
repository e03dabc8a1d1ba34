// Dunnett's many-to-one comparison distribution: the probability that the
// largest absolute value of k Student-type statistics sharing one control
// (correlation 1/2) stays below x, and its inverse, by Gauss-Hermite
// quadrature over the control mean and, for finite degrees of freedom,
// Gauss-Laguerre quadrature over the standard deviation. A missing df means
// infinite degrees of freedom; every df above 322 counts as infinite.
#pragma once

double dist_dunnettprob(double k, double df, double x);
double dist_invdunnettprob(double k, double df, double p);

// The same with the node counts given (a count below 3 takes the default:
// 18 Laguerre and 12 Hermite nodes).
double dist_dunnett_core(int nlaguerre, int nhermite, double k, double df, double x);
double dist_invdunnett_core(int nlaguerre, int nhermite, double k, double df, double p);

// The probability for infinite df on a Hermite table of n nodes (nodes then
// weights), and for finite df on a Laguerre table of m nodes built for
// alpha = df/2 - 1.
double dist_dunnett_inf(double k, const double* hermite, int n, double x);
double dist_dunnett_df(double k, const double* laguerre, int m, const double* hermite, int n, double df,
                       double x);

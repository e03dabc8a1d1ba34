// The gamma family of distributions: the regularised incomplete gamma and
// its inverses, chi-squared, the gamma and chi-squared densities, and the
// Poisson family expressed through the incomplete gamma.
//
// Pure functions of doubles. A missing argument, a shape outside
// [1e-10, 1e17] (degrees of freedom outside [2e-10, 2e17]), a failed search
// and a Break all give the system missing value . ; nothing here errors.
#pragma once

double dist_gammap(double a, double x);      // P(a, x)
double dist_gammaptail(double a, double x);  // Q(a, x) = 1 - P(a, x)
double dist_chi2(double x, double df);       // value first, then df
double dist_chi2tail(double x, double df);
double dist_invgammap(double a, double p);      // x with P(a, x) = p
double dist_invgammaptail(double a, double q);  // x with Q(a, x) = q
double dist_invchi2(double df, double p);
double dist_invchi2tail(double df, double q);
double dist_invchi(double df, double p);  // the x whose chi-squared upper tail is p
// Density with shape a, scale b and location g.
double dist_gammaden(double a, double b, double g, double x);
double dist_chi2den(double df, double x);
double dist_poisson(double m, double k);      // P(K <= k), mean m
double dist_poissontail(double m, double k);  // P(K >= k)
double dist_poissonp(double m, double k);     // P(K = k)
double dist_invpoisson(double k, double p);   // the mean m with poisson(m, k) = p
double dist_invpoissontail(double k, double q);

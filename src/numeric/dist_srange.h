// The studentized range distribution: the probability that the largest of
// r independent ranges of k standard normal means, each divided by an
// independent estimate of the standard deviation with df degrees of
// freedom, is at most x; and its inverse. Tukey's distribution is the case
// r = 1. The probability for infinite df is an integral over the normal
// density; for finite df a further integral over the distribution of the
// standard deviation; both by Gauss-Legendre quadrature.
//
// A missing df means infinite degrees of freedom. Every undefined case
// (k not an integer of at least 2, r not an integer of at least 1, df below
// 2, no convergence) gives the system missing value . ; nothing errors.
#pragma once

double dist_srangeprob(double k, double r, double df, double x);
double dist_invsrangeprob(double k, double r, double df, double p);
double dist_tukeyprob(double k, double df, double x);
double dist_invtukeyprob(double k, double df, double p);

// The same with the orders of the two Gauss-Legendre rules given: outer
// (over the variance) and inner (over the normal density); an order below
// 3 takes the default, 16 and 12.
double dist_srange_cdf(int nouter, int ninner, double k, double r, double df, double x);
double dist_srange_inv(int nouter, int ninner, double k, double r, double df, double p);

// The probability for infinite df on an inner Legendre table of n nodes
// (nodes then weights), and for finite df on an outer table of m nodes.
double dist_srange_inf(double k, double r, const double* inner, int n, double x);
double dist_srange_df(double k, double r, const double* outer, int m, const double* inner, int n, double df,
                      double x);

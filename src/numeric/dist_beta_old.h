// The incomplete beta of older releases (a power series and two continued
// fractions) and the F, t and binomial functions built on it, with their
// bisection inverses. Kept so that old results are reproduced exactly.
// Every failure, a search limit and Break give . .
#pragma once

double dist_ibeta_old(double a, double b, double x);
double dist_ftail_old(double f, double df1, double df2);
double dist_f_old(double f, double df1, double df2);
double dist_ttail_old(double t, double df);
double dist_invttail_old(double p, double df);
double dist_invftail_old(double df1, double df2, double p);
double dist_invf_old(double df1, double df2, double p);
double dist_binomial_old(double n, double k, double p);
double dist_invbinomial_old(double n, double k, double P);
double dist_invibeta_old(double a, double b, double p);

// The three methods of the incomplete beta: the power series (with its
// factor applied) and the two continued fractions (without it).
double dist_incbet_pseries(double a, double b, double x);
double dist_incbet_cf1(double a, double b, double x);
double dist_incbet_cf2(double a, double b, double x);

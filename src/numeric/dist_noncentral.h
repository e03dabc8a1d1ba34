// Noncentral chi-squared and noncentral t distributions, the central t
// cumulative function, and the searches for a noncentrality parameter.
// From version 13 on the chi-squared functions use the library
// implementation; below it, a Poisson mixture of central chi-squared values
// and bisection. Every failure, a search limit and Break give . .
#pragma once

double dist_nchi2(double df, double np, double x);
double dist_nchi2den(double df, double np, double x);
double dist_nchi2tail(double df, double np, double x);
double dist_invnchi2(double df, double np, double p);
double dist_invnchi2tail(double df, double np, double p);
double dist_npnchi2(double df, double x, double p);
double dist_invnchi2_old(double df, double np, double p);
double dist_npnchi2_old(double df, double x, double p);

double dist_nt(double df, double np, double t);
double dist_nttail(double df, double np, double t);
double dist_ntden(double df, double np, double t);
double dist_invnt(double df, double np, double p);
double dist_invnttail(double df, double np, double p);
double dist_npnt(double df, double t, double p);
double dist_t(double df, double t);

// The older series: the cdf for df within 1e-5 (relative) of a whole
// number from 1 to 200 and np up to 1000. dist_nchi2_old_cdf is its value
// with the result code dropped (rc 0 when the series converged).
double dist_nchi2_old(double df, double np, double x, int* rc);
double dist_nchi2_old_cdf(double df, double np, double x);

// The root searches over np: nchi2(df, np, x) = p and nt(df, np, t) = p.
double dist_npnchi2_solve(double df, double x, double p);
double dist_npnt_solve(double df, double t, double p);

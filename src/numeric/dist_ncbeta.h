// Noncentral beta and F distributions: the noncentral incomplete beta
// ratio (a Poisson mixture of central ratios), its density, the noncentral
// F functions, their inverses and the search for the noncentrality. With
// noncentrality 0 each hands over to its central counterpart. Every
// failure, a search limit and Break give . .
#pragma once

double dist_nibeta(double a, double b, double np, double x);
double dist_nbetaden(double a, double b, double np, double x);
double dist_invnibeta(double a, double b, double np, double p);
double dist_invnibeta_old(double a, double b, double np, double p);
double dist_nf(double df1, double df2, double np, double f);
double dist_nftail(double df1, double df2, double np, double f);
double dist_nfden(double df1, double df2, double np, double f);
double dist_invnf(double df1, double df2, double np, double p);
double dist_invnftail(double df1, double df2, double np, double q);
double dist_invnftail_old(double df1, double df2, double np, double q);
double dist_npnf(double df1, double df2, double f, double p);

// The summation, to the Poisson weight 1 - errmax, for np up to npmax.
double dist_nibeta_core(double a, double b, double np, double x, double errmax, double npmax);
// The root search of dist_npnf on screened arguments.
double dist_npnf_solve(double df1, double df2, double f, double p);

// Beta, Student t, F, binomial and negative binomial distributions: the
// cumulative functions, upper tails, densities, point probabilities and
// inverses of the current releases, all resting on the incomplete beta
// ratio. Arguments are in the kernels' own order (see each line); every
// failure, a search limit and Break give . .
#pragma once

double dist_ibeta(double a, double b, double x);
double dist_ibetatail(double a, double b, double x);
double dist_betaden(double a, double b, double x);
double dist_invibeta(double a, double b, double p);
double dist_invibetatail(double a, double b, double p);

double dist_f(double f, double df1, double df2);
double dist_ftail(double f, double df1, double df2);
double dist_fden(double df1, double df2, double f);
double dist_invf(double df1, double df2, double p);
double dist_invftail(double df1, double df2, double p);

double dist_ttail(double t, double df);
double dist_tprob(double t, double df);  // two-tailed P(|T| > |t|)
double dist_tden(double df, double t);
double dist_invttail(double p, double df);
double dist_invt(double df, double p);
double dist_invtprob(double p, double df);  // t >= 0 with P(|T| <= t) = p

// n and k are whole numbers (the evaluator floors them).
double dist_binomial(double n, double k, double p);
double dist_binomialtail(double n, double k, double p);
double dist_binomialp(double n, double k, double p);
double dist_invbinomial(double n, double k, double P);
double dist_invbinomial_v9(double n, double k, double P);  // under versions below 10
double dist_invbinomialtail(double n, double k, double P);

double dist_nbinomial(double n, double k, double p);
double dist_nbinomialtail(double n, double k, double p);
double dist_nbinomialp(double n, double k, double p);
double dist_invnbinomial(double n, double k, double q);
double dist_invnbinomialtail(double n, double k, double q);

// I_x(a, b) (flag 0) or its complement (flag 1) from the incomplete beta
// ratio; and the F upper tail (flag 1) or cumulative value (flag 0).
double dist_ibeta_ratio(int flag, double a, double b, double x);
double dist_f_ratio(int flag, double f, double df1, double df2);

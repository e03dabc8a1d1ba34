// Single random variates of the named distributions, drawn from the uniform
// generators. Each takes a generator kind (0 by the rng setting, 1 KISS32,
// 2 MT64) and the distribution's parameters; invalid parameters give .
#pragma once

double rng_normal(int kind, double m, double s);
double rng_beta(int kind, double a, double b);
double rng_gamma(int kind, double a, double b);
double rng_chi2(int kind, double df);
double rng_t(int kind, double df);
double rng_poisson(int kind, double m);
double rng_binomial(int kind, double n, double p);
double rng_hypergeometric(int kind, double N, double K, double n);
double rng_nbinomial(int kind, double n, double p);
double rng_logistic(int kind, double m, double s);
double rng_weibull(int kind, double a, double b, double g);
double rng_weibullph(int kind, double a, double b, double g);
double rng_exponential(int kind, double b);
double rng_igaussian(int kind, double m, double a);

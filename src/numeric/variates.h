// Single random variates of the named distributions, drawn from the uniform
// generators. Each takes a generator kind (0 by the rng setting, 1 KISS32,
// 2 MT64) and the distribution's parameters; invalid parameters give .
#pragma once

#include <cstdint>

// A standard normal deviate (rectangle-wedge-tail method), or . in the
// rare case that a wedge or the tail accepts nothing in 100 tries.
double rv_std_normal(int kind);
// n normal values with mean m and standard deviation s at cells[0],
// cells[stride], ...: . for a negative or missing s or a missing m, m
// itself for s below 2^-1022.
// Fills of 8 or more draw the generator's words in blocks through its bulk
// fill, leaving it where single draws would.
void rv_normal(int64_t n, double* cells, int64_t stride, int kind, double m, double s);
// The same values drawn one word at a time: the path of short fills and of
// the oldest generator, which the block path must equal draw for draw.
void rv_normal_single(int64_t n, double* cells, int64_t stride, int kind, double m, double s);

// The continuous variates by the same contract: n values at the stride,
// missing values for parameters outside the domain. Logistic values are
// drawn unscreened; rv_logistic_screen fills the cells (missing, or m for
// a vanishing scale, 0 when with_m is unset) and gives false where no
// draws are to be made.
void rv_gamma(int64_t n, double* cells, int64_t stride, int kind, double a, double b);
void rv_t(int64_t n, double* cells, int64_t stride, int kind, double df);
void rv_exponential(int64_t n, double* cells, int64_t stride, int kind, double b);
void rv_logistic(int64_t n, double* cells, int64_t stride, int kind, double m, double s);
bool rv_logistic_screen(int64_t n, double* cells, int64_t stride, double m, double s, bool with_m);
void rv_weibull(int64_t n, double* cells, int64_t stride, int kind, double a, double b, double g);
void rv_weibullph(int64_t n, double* cells, int64_t stride, int kind, double a, double b, double g);
void rv_igaussian(int64_t n, double* cells, int64_t stride, int kind, double m, double a);

// Beta values with shapes a and b.
void rv_beta(int64_t n, double* cells, int64_t stride, int kind, double a, double b);
// Poisson counts with mean m; negative binomial failures before the n-th
// success with probability p.
void rv_poisson(int64_t n, double* cells, int64_t stride, int kind, double m);
void rv_nbinomial(int64_t n, double* cells, int64_t stride, int kind, double r, double p);
// Binomial counts of n trials (floored) with probability p; hypergeometric
// successes in a sample of n from N holding K successes (all floored).
void rv_binomial(int64_t cnt, double* cells, int64_t stride, int kind, double n, double p);
void rv_hypergeometric(int64_t cnt, double* cells, int64_t stride, int kind, double N, double K, double n);
// The remainder of Stirling's series for ln x!: . below 8.
double num_stirling_corr(double x);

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

// n variates with the same parameters into out: the same values and the
// same generator state afterwards as n calls of the single-variate function.
void rng_normal_fill(int kind, double m, double s, double* out, int64_t n);
void rng_logistic_fill(int kind, double m, double s, double* out, int64_t n);
void rng_weibull_fill(int kind, double a, double b, double g, double* out, int64_t n);
void rng_weibullph_fill(int kind, double a, double b, double g, double* out, int64_t n);
void rng_exponential_fill(int kind, double b, double* out, int64_t n);
void rng_igaussian_fill(int kind, double m, double a, double* out, int64_t n);

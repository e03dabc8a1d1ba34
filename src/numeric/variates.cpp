// The single-variate entry points of the expression language: each is one
// cell of the block kernels (rv_normal, rv_continuous, rv_beta, rv_discrete
// and rv_binomial), so a value drawn here and a block drawn by the matrix
// language continue the same stream.
#include "numeric/variates.h"

#include <cmath>
#include <cstdint>

#include "core/missing.h"
#include "numeric/rng.h"

double rng_normal(int kind, double m, double s)
{
    double x;
    // x has no initial value, so the kernel must write its one cell on every path, with the
    // missing value for a bad s or m.
    rv_normal(1, &x, 1, kind, m, s);
    return x;
}

double rng_gamma(int kind, double a, double b)
{
    double x;
    rv_gamma(1, &x, 1, kind, a, b);
    return x;
}

double rng_beta(int kind, double a, double b)
{
    double x;
    rv_beta(1, &x, 1, kind, a, b);
    return x;
}

// A chi-squared with df degrees of freedom is a gamma with shape df/2 and scale 2: df = 5 gives
// shape 2.5 and mean 2.5 * 2 = 5. Dividing by 2.0 keeps the half of an odd or fractional df.
double rng_chi2(int kind, double df) { return rng_gamma(kind, df / 2.0, 2.0); }

double rng_t(int kind, double df)
{
    double x;
    rv_t(1, &x, 1, kind, df);
    return x;
}

double rng_poisson(int kind, double m)
{
    double x;
    rv_poisson(1, &x, 1, kind, m);
    return x;
}

double rng_binomial(int kind, double n, double p)
{
    double x;
    // The leading 1 is the number of cells to fill; the trials n go in near the end as a double,
    // which the kernel floors.
    rv_binomial(1, &x, 1, kind, n, p);
    return x;
}

double rng_hypergeometric(int kind, double N, double K, double n)
{
    double x;
    rv_hypergeometric(1, &x, 1, kind, N, K, n);
    return x;
}

double rng_nbinomial(int kind, double n, double p)
{
    double x;
    rv_nbinomial(1, &x, 1, kind, n, p);
    return x;
}

double rng_logistic(int kind, double m, double s)
{
    double x;
    // Goes through the fill, not straight to rv_logistic, because that kernel does not screen its
    // parameters.
    rng_logistic_fill(kind, m, s, &x, 1);
    return x;
}

double rng_weibull(int kind, double a, double b, double g)
{
    double x;
    rv_weibull(1, &x, 1, kind, a, b, g);
    return x;
}

double rng_weibullph(int kind, double a, double b, double g)
{
    double x;
    rv_weibullph(1, &x, 1, kind, a, b, g);
    return x;
}

double rng_exponential(int kind, double b)
{
    double x;
    rv_exponential(1, &x, 1, kind, b);
    return x;
}

double rng_igaussian(int kind, double m, double a)
{
    double x;
    rv_igaussian(1, &x, 1, kind, m, a);
    return x;
}

// ---- Fills ----------------------------------------------------------------------------------

void rng_normal_fill(int kind, double m, double s, double* out, int64_t n)
{
    // Splitting a fill into consecutive calls changes neither the values nor the generator's final
    // state, so a caller may stop between pieces to poll.
    rv_normal(n, out, 1, kind, m, s);
}

void rng_logistic_fill(int kind, double m, double s, double* out, int64_t n)
{
    // When the screen returns false it has already filled out, with missing values or with m for a
    // vanishing s, and the generator does not advance.
    if (rv_logistic_screen(n, out, 1, m, s, true)) rv_logistic(n, out, 1, kind, m, s);
}

void rng_weibull_fill(int kind, double a, double b, double g, double* out, int64_t n)
{
    rv_weibull(n, out, 1, kind, a, b, g);
}

void rng_weibullph_fill(int kind, double a, double b, double g, double* out, int64_t n)
{
    rv_weibullph(n, out, 1, kind, a, b, g);
}

void rng_exponential_fill(int kind, double b, double* out, int64_t n) { rv_exponential(n, out, 1, kind, b); }

void rng_igaussian_fill(int kind, double m, double a, double* out, int64_t n) { rv_igaussian(n, out, 1, kind, m, a); }

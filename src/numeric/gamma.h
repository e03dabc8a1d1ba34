// The gamma function family: log-gamma, ln n!, digamma and trigamma, and the
// polynomial evaluators that log-gamma uses.
//
// Pure functions of doubles. A missing argument or one outside a function's
// domain gives the system missing value . ; nothing here reports an error.
#pragma once

// ln |gamma(x)|, the entry point for every caller; exactly 0 at 1 and 2.
double num_lngamma(double x);
// The log-gamma kernel (rational approximation on [2, 3), recurrences,
// reflection and Stirling's series); the sign of gamma(x) is not reported.
double num_lngamma_core(double x);
// ln(n!) for the matrix language's lnfactorial(): n must be an exact
// non-negative integer up to 1e304. (The expression language's
// num_lnfactorial of core/ibmfloat.h accepts n within 1e-5 of an integer.)
double num_lnfactorial_ml(double n);
// c[0] x^N + c[1] x^(N-1) + ... + c[N] by Horner's scheme.
double num_poly_eval(const double* c, int N, double x);
// x^N + c[0] x^(N-1) + ... + c[N-1]: the leading coefficient 1 is implied.
double num_poly_eval_monic(const double* c, int N, double x);
// psi(x) and psi'(x), to about 1e-12 relative.
double num_digamma(double x);
double num_trigamma(double x);
// ln(gamma(a + b) / gamma(b)) by Stirling's series in b (for large b).
double num_lngamma_ratio(double a, double b);
// ln gamma(x) less the leading terms of Stirling's formula, (x - 1/2) ln x
// - x + ln sqrt(2 pi): the correction 1/(12 x) - ..., for x > 0. Densities
// with huge parameters combine these instead of log-gammas of size x ln x,
// whose roundings alone would swamp the result.
double num_lngamma_corr(double x);
// ln(1 + u) - u without the cancellation near u = 0, for u > -1.
double num_log1pmx(double u);

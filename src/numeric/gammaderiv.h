// Derivatives of the regularised incomplete gamma P(a, x) in the shape a and
// the value x, and the gamma and chi-squared functions of older releases,
// all on one engine: a power series for x < a + 1 and a continued fraction
// otherwise, each carrying the derivatives in a term by term.
//
// Pure functions of doubles; a missing or out-of-domain argument, a failed
// series and (in the older inverses) a Break give the system missing value .
#pragma once

// Selection codes of the engine's result.
enum : int {
    GDERIV_DX = 0,      // dP/dx, the density
    GDERIV_DXDX = 1,    // d2P/dx2
    GDERIV_DADX = 2,    // d2P/(da dx)
    GDERIV_DA = 3,      // dP/da
    GDERIV_DADA = 4,    // d2P/da2
    GDERIV_VALUE = 5,   // P from the series, Q = 1 - P from the fraction
};

// The two halves of the engine; lga is ln gamma(a). Every caller uses the
// series when x < a + 1 and the fraction otherwise.
double dist_gamma_derivs_series(int code, double a, double x, double lga);
double dist_gamma_derivs_cfrac(int code, double a, double x, double lga);

double dist_dgammapdx(double a, double x);
double dist_dgammapdxdx(double a, double x);
double dist_dgammapdadx(double a, double x);
double dist_dgammapda(double a, double x);
double dist_dgammapdada(double a, double x);

double dist_gammap_old(double a, double x);
double dist_gammaptail_old(double a, double x);
double dist_chi2_old(double x, double df);
double dist_chi2tail_old(double x, double df);
double dist_invgammap_old(double a, double p);
double dist_invchi2_old(double df, double p);
double dist_invchi2tail_old(double df, double q);

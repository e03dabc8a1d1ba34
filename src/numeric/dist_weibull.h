// Weibull (scale and proportional-hazards forms), exponential and logistic
// distributions: cumulative functions, upper tails, densities and inverses.
//
// Closed forms; no search, no Break poll. a is the shape, b the scale (the
// hazard multiplier in the proportional-hazards form), g the location; m and
// s the logistic location and scale. Every failure gives . .
#pragma once

double dist_weibull(double a, double b, double g, double x);
double dist_weibulltail(double a, double b, double g, double x);
double dist_weibullden(double a, double b, double g, double x);
double dist_invweibull(double a, double b, double g, double p);
double dist_invweibulltail(double a, double b, double g, double p);

double dist_weibullph(double a, double b, double g, double x);
double dist_weibullphtail(double a, double b, double g, double x);
double dist_weibullphden(double a, double b, double g, double x);
double dist_invweibullph(double a, double b, double g, double p);
double dist_invweibullphtail(double a, double b, double g, double p);

double dist_exponential(double b, double x);
double dist_exponentialtail(double b, double x);
double dist_exponentialden(double b, double x);
double dist_invexponential(double b, double p);
double dist_invexponentialtail(double b, double p);

double dist_logistic(double m, double s, double x);
double dist_logistictail(double m, double s, double x);
double dist_logisticden(double m, double s, double x);
double dist_invlogistic(double m, double s, double p);
double dist_invlogistictail(double m, double s, double p);

// ln(1 - p) by its six-term series, for small p (p >= 1 gives .).
double num_log1m(double p);

// Inverse Gaussian distribution with mean m and shape a: density and its
// logarithm, cumulative function, upper tail and their inverses (a root
// search). Every failure gives . .
#pragma once

double dist_igaussianden(double m, double a, double x);
double dist_lnigaussianden(double m, double a, double x);
double dist_igaussian(double m, double a, double x);
double dist_igaussiantail(double m, double a, double x);
double dist_invigaussian(double m, double a, double p);
double dist_invigaussiantail(double m, double a, double p);

// The root search of both inverses: x with igaussian(m, a, x) = p.
double dist_invigaussian_solve(double m, double a, double p);

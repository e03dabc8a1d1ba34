// The log density of the inverse-gamma distribution.
#pragma once

// ln of the inverse-gamma density with shape a and scale b at x:
// a ln b - lngamma(a) - (a + 1) ln x - b/x. . for a missing argument, a or
// b outside [1e-300, 1e300], x outside [1e-300, 8e307], and a result that
// leaves the doubles.
double num_lnigammaden(double a, double b, double x);

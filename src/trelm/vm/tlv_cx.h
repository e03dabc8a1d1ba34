// Scalar complex kernels: product, quotient and power of two complex
// numbers given as (real, imaginary) pairs, with the logarithm and the
// exponential the power is built from. Each writes its result through two
// output places, real part first; a missing or unrepresentable result is
// "." in both parts. None can fail otherwise.
#pragma once

void tlb_cx_mul(double* re, double* im, double a, double b, double c, double d);
void tlb_cx_div(double* re, double* im, double a, double b, double c, double d);
void tlb_cx_pow(double* re, double* im, double a, double b, double c, double d);
void tlb_cx_log(double* re, double* im, double a, double b);
void tlb_cx_exp(double* re, double* im, double a, double b);

// The remaining scalar kernels the elementwise built-ins use for complex
// arguments: square root, sine, cosine, tangent, hyperbolic sine and
// cosine and the log-gamma function, each the principal value.
void tlb_cx_sqrt(double* re, double* im, double a, double b);
// Sine (flag 1) or cosine (flag 0) of a + bi.
void tlb_cx_sincos(double* re, double* im, double a, double b, int sine);
void tlb_cx_sin(double* re, double* im, double a, double b);
void tlb_cx_cos(double* re, double* im, double a, double b);
void tlb_cx_tan(double* re, double* im, double a, double b);
void tlb_cx_sinh(double* re, double* im, double a, double b);
void tlb_cx_cosh(double* re, double* im, double a, double b);
void tlb_cx_lngamma(double* re, double* im, double x, double y);
// |(a - c) + (b - d)i| / (|c + di| + 1); 0 for equal values, "." when a or
// c is missing.
double tlb_cx_reldif(double a, double b, double c, double d);

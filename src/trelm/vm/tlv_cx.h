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

// lnwishartden() and lniwishartden() of the command language: classic
// matrices brought to the Wishart log-density kernels (tlb_wishart.h).
#pragma once

// A (the scale) and B are slot texts of classic matrices (family letter
// and name), x the degrees of freedom. Both must exist, be square,
// symmetric (in storage or within tolerance), of one order from 1 to
// matsize; otherwise, and whenever the kernel cannot compute, the result
// is . . Without memory for the working copies the error-code register is
// set to 3900 and the result is . too.
double expr_lnwishartden(const char* a, const char* b, double x);
double expr_lniwishartden(const char* a, const char* b, double x);

// Registers both with the expression evaluator.
void tl_wishart_classic_install();

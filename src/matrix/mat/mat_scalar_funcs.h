// Scalar functions of classic matrices: trace(), det(), rowsof(),
// colsof(), diag0cnt(), matmissing(), issym(), mreldif(), rownumb(),
// colnumb(), el() and M[i,j], lnmvnormalden(). Matrices come as slot
// texts (mat_expr.h). None fails: what cannot be computed, a matrix that
// does not exist included, gives the system missing value without a
// message (lnmvnormalden reports a matrix not found). All but
// mat_lnmvnormalden leave mat_cur_kind as they found it.
#pragma once
#include <cstdint>

double mat_trace(const char* slot);
double mat_det(const char* slot);
// which 0 rows, 1 columns.
double mat_dim(int which, const char* slot);
double mat_diag0cnt(const char* slot);
double mat_has_missing(const char* slot);
double mat_issym_exact(const char* slot);
double mat_mreldif(const char* a, const char* b);
// The position (from 1) of the row (which 0) or column (1) that the text
// names; an equation ("eq:") gives its first element, "" gives 1.
double mat_stripe_pos(int which, const char* slot, const char* text);
// Element (floor(i), floor(j)) counted from 1.
double mat_el(const char* slot, double i, double j);
// The same for an ordinary matrix, for the compiler's folding: 0 with the
// element in *out, or 1 with . in *out.
int mat_el_checked(const char* slot, double i, double j, double* out);
// The multivariate normal log density at X with mean M and variance V.
double mat_lnmvnormalden(const char* m, const char* v, const char* x);

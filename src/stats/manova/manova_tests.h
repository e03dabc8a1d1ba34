// The tests of a fitted multivariate analysis of variance, run once after
// the fit has posted e(B), e(E) and e(xpxinv) and left the estimable-function
// basis "H" and "VCE": the overall model, then every term against the
// residual or its error term.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/manova/manova_model.h"

struct mv_anova_view;
struct yanova_termspec;

// Posts e(N), e(k), e(rank), e(df_m), e(df_r), e(k_eq), the overall test's
// e(stat_m), e(aux_m), e(eigvals_m), e(H_m), and per term # e(term_#),
// e(errorterm_#), e(df_#), e(H_#) and (for tested terms) e(stat_#),
// e(aux_#), e(eigvals_#). W is a matsize x matsize work array. 0, 9325 for
// an unfinished record, 908, 506 with its paragraph, or a called step's code.
int32_t mv_manova_model_tests(const mv_zmanova_model& m, double* W);
// The constraints of the term at byte offset t as "L", tested (or only its
// H_# made, when not test) against the residual.
int32_t mv_term_hyp(const mv_zmanova_model& m, int32_t t, double* eig, double* W, int32_t* q, int32_t* ne,
                    int32_t* prank, int32_t number, bool test);
// The constraints of the terms of s (from the basis, "H" or the version-10
// "mL") stored as the dense estimation matrix into; dropped when none is left.
int32_t mv_termspec_hyp(const mv_anova_view& w, const yanova_termspec& s, const char* into, const char* basis = "H");

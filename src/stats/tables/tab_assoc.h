// Tests and measures of association of a two-way table of counts: Pearson
// and likelihood-ratio chi-squared, Cramer's V, gamma and tau-b, with the
// one-line printer that the exact test shares.
#pragma once
#include <cstdint>

// A count table: NR x NC cells with a row stride of 21, the row totals in
// column NC, the column totals in row NR, the grand total at (NR, NC).
constexpr int TAB_STRIDE = 21;

// One statistic line: name (markup) of display length name_len (0: its
// bytes), degrees of freedom df (-1 none), kind 0 "ASE = ", 1 " Pr = ",
// 3 the probability alone.
void stat_tab_stat_line(const char* name, int name_len, int df, int kind, double stat, double second);

// The likelihood-ratio contribution of one cell: 2 O ln(O / E).
double stat_tab_lr_term(double o, double row, double col, double total);

// The Pearson (kind 0) or likelihood-ratio (kind 1) statistic.
double stat_tab_chi2_sum(int kind, const double* t, int nr, int nc);

// Each computes, posts r() and the numbered results, and prints its line.
// The order arrays give the category shown at each display position.
void stat_tab_chi2(int kind, const double* t, int nr, int nc);
void stat_tab_cramers_v(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co);
void stat_tab_gamma(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co);
void stat_tab_taub(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co);

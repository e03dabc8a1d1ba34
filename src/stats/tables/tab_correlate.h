// correlate: the correlation or covariance matrix of a varlist over the
// observations complete on every variable (or, in the legacy form, the
// correlations of the last estimates), shown in panels and posted as r(C)
// with r(N), r(rho) or r(cov_12), r(Var_1) and r(Var_2).
#pragma once
#include <cstdint>

struct syn_block;

struct stat_corr_opts {
    bool covariance = false;
    bool coef = false;
    bool wrap = false;
    bool format = true;
    bool means = false;
};

// On a parsed block (operators materialised). 0, 102, 198, 301, 908, 909,
// 950, the sample's codes, 1 on Break.
int32_t stat_correlate(syn_block* b, const stat_corr_opts& o);
// The row (row 1) or column stripe of the r() matrix name from the varlist.
int32_t stat_correlate_stripe(const char* name, int row, syn_block* b);

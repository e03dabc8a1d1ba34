// correlate: the correlation or covariance matrix of a varlist over the
// observations complete on every variable (or, in the legacy form, the
// correlations of the last estimates), shown in panels and posted as r(C)
// with r(N), r(rho) or r(cov_12), r(Var_1) and r(Var_2).
#pragma once
#include <cstdint>
#include <vector>

struct obs_select;
struct var_cols;

struct stat_corr_opts {
    bool covariance = false;
    bool coef = false;
    bool wrap = false;
    bool format = true;
    bool means = false;
};

// Of the observations sel and the columns cols (a plain varlist, its
// operators materialised); string variables are left out with a note, and
// kept gets the elements of cols that are r(C)'s rows and columns, in their
// order (empty with _coef, whose r(C) takes the estimates' stripe). r(C)
// from the data is stored without its stripes, which the caller attaches
// from its varlist. 0, 102, 198, 301, 908, 909, 950, the sample's codes, 1
// on Break.
int32_t stat_correlate(const obs_select& sel, const var_cols& cols, const stat_corr_opts& o,
                       std::vector<int32_t>& kept);

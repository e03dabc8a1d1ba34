// Survey estimates of means, totals and ratios with their linearised or
// jackknife variance, optionally by the categories of a subpopulation
// variable.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "interp/syntax/obs_values.h"

enum : uint8_t { SVY_MEAN = 0, SVY_TOTAL = 1, SVY_RATIO = 2 };

struct svy_req {
    obs_select sel;   // the observations and the weight
    var_cols cols;    // the variables estimated, in order
    uint32_t strata_var = 0, psu_var = 0, fpc_var = 0, by_var = 0;
    bool novariance = false, jknife = false, want_srs = false, srssubpop = false;
    int32_t nby = 1;
    std::vector<uint8_t> kind;  // per variable
    // Out.
    int32_t dim = 0, N = 0, n_sub = 0, n_strata = 0, n_psu = 0, errcode = 0;
    double N_pop = 0, N_subpop = 0;
    std::vector<double> b, V, S;           // estimates, variance, SRS variance (dim x dim)
    std::vector<double> cell_n, cell_w;    // per cell: its category's count and weight sum
};

// The estimates of q.cols over q.sel's sample. 0 (also with no
// observations, after the note: q.N is then 0), 198, 402, 459, 460, 462,
// 909, 1 on Break.
int32_t svy_compute(svy_req& q);

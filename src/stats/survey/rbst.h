// The linearised (sandwich) variance of score totals under a sampling
// design: strata, primary sampling units, a finite population correction,
// a subpopulation and the four weight kinds. The sample's strata and PSUs
// are walked by the design-variance walk (svy_walk) under this command's
// own rules for a stratum's factor and its fpc. The design primitives (the
// fpc checks) are shared with the survey estimates.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/obs_values.h"
#include "stats/likelihood/group_ranks.h"

namespace fvl {
struct fv_toc;
}

struct rbst_req {
    // The observations (range, if-condition) and the weight, with its kind;
    // with a caller's marker (index_var) only the weight's kind is read.
    obs_select sel;
    int32_t k = 0;                     // dimension of the variance
    std::vector<int32_t> score_vars;   // one per equation
    std::vector<int32_t> eq_first, eq_last;  // each equation's columns
    std::vector<int32_t> col_var;      // variable behind each column, 0 the constant
    // When set, the columns' values (factor levels, interactions, operated
    // variables) come from this table; col_var then only marks the constant.
    const fvl::fv_toc* fv_table = nullptr;
    int32_t minus = 1;
    // A caller's own sample: the observations where index_var is nonzero,
    // weighted by weight_var (1 when it is 0), taken without the checks of
    // missing values and weights. With strata or PSUs the caller sets N and,
    // with analytic weights, sum_w; without, they are counted here.
    int32_t index_var = 0, weight_var = 0;
    int32_t strata_var = 0, psu_var = 0, fpc_var = 0, subpop_var = 0;
    uint8_t fatal = 1, psu_word = 1, zeroweight = 0;
    uint8_t want_srs = 0;               // also the sums of the variance under simple random sampling
    // Out.
    int64_t n = 0;
    int32_t n_sub = 0;
    int32_t n_strata = 0;
    double N = 0, n_clust = 0, sum_w = 0, sum_wsub = 0;
    std::vector<double> srs;           // with want_srs: sum of w z z' over the subpopulation (k x k)
};

// The meat M (k x k, row-major) of q.sel's sample (or of the caller's
// marker, index_var with n = 0): the design variance
// of the weighted score totals, with the small-sample and fpc factors and
// the analytic-weight scaling. 0 (also with no observations, after the
// note), 401, 402, 460, 461, 462, 463, 1 on Break.
int32_t rbst_compute(rbst_req& q, std::vector<double>& M);

// A design variable's value at an observation, compared exactly (numbers)
// or by content (str# and strL strings, a strL's whole text).
struct svy_key_reader {
    int32_t var = 0;
    bool str = false;
    void set(int32_t v)
    {
        var = v;
        str = v > 0 && ds_is_string(ds_typ[v - 1]);
    }
    std::string text(uint32_t o) const { return stat_text_cell(var, o); }
    double num(uint32_t o) const { return ds_get_num(ds_current, static_cast<uint32_t>(var), o); }
    // -1, 0, 1 ordering of two observations.
    int cmp(uint32_t a, uint32_t b) const
    {
        if (var == 0) return 0;
        if (str) {
            const int c = text(a).compare(text(b));
            return c < 0 ? -1 : c > 0;
        }
        const double x = num(a), y = num(b);
        return x < y ? -1 : x > y;
    }
    bool same(uint32_t a, uint32_t b) const { return cmp(a, b) == 0; }
};

// Whether the design variable var (0: none) is present at o: a number
// below ., or with strings_ok a non-empty string.
bool svy_nonmissing(int32_t var, uint32_t o, bool strings_ok);

// The fpc of an observation: 462 when negative or when it differs within a
// stratum from *prev (which starts at -1 for each stratum).
int32_t svy_fpc_check(double* prev, int32_t fpc_var, uint32_t obs);
// Applies the correction of fpc f with n sampled units to *mult; 462 when f
// is a total below n or rates and totals are mixed (*prev_kind starts at -1).
int32_t svy_fpc_apply(double* mult, double* prev_kind, double f, double n);

// h D M D for two n x n row-major matrices (D symmetric), the result made
// exactly symmetric from its lower triangle.
std::vector<double> rbst_mat_sandwich(const std::vector<double>& D, const std::vector<double>& M, int32_t n, double h);

// Multinomial logistic regression: the outcome table, the evaluator the
// maximiser calls, the fit with its robust variance and scores, the posted
// results and the display shared by estimation and replay; and the
// constant-only outcome table that _rmcoll posts.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "numeric/maximiser.h"

struct est_sample;
struct ml_sample;

// The saved outcome record "mlogit".
struct mlogit_rec {
    double base = 0;
    double values[50] = {};
    double counts[50] = {};
    int32_t base_index = 0;
    int32_t n_out = 0;
    void* work[2] = {};
    uint8_t has_cns = 0;
    uint8_t fill[7] = {};
};
static_assert(sizeof(mlogit_rec) == 840);

struct ml_mlogit_opts {
    bool robust = false;
    int32_t cluster_var = 0;
    double base = 0;          // the base outcome's value, missing when not given
    const char* score = "";   // score(): new names, or a stub and "*"
    const char* constraints = "";  // constraint numbers or a matrix name
    int32_t score_first = 0;  // out: the first score variable made, 0 none
    bool score_given = false;
    const char* wexp = "";
};

int32_t mlogit_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t request);

// Fits on the marked sample smp (the first column the outcome) and posts
// e(), with e(sample) in the variable esample; var_mark follows the score
// variables made.
int32_t ml_mlogit_fit(const est_sample& smp, int32_t esample, ml_settings& st, ml_mlogit_opts& o, int32_t& var_mark);
// The display of the last fit: 301 unless the current results are this model's.
int32_t ml_mlogit_display(bool rrr);
// The outcome table of the first column of the marked sample smp for
// _rmcoll: r(k_out), r(baseout), r(ibaseout), r(ll_0), r(out) and r(b0).
int32_t mlogit_outcome_table(const est_sample& smp, bool constant, double base, int32_t nvars);
// The score variables of score(): n new double variables named by the
// text, or stub followed by "*" giving stub<start>, stub<start+1>, ...;
// *first the first made. 102 or 103 for a wrong count, the maker's codes.
int32_t ml_score_vars(const char* text, int32_t n, int32_t start, int32_t* first);
// The outcome values ascending with their weighted counts; past limit
// values (0: no limit) "too many categories" and 149.
int32_t ml_tabulate_outcomes(const std::vector<double>& y, const std::vector<double>& w, int32_t limit,
                             std::vector<double>* values, std::vector<double>* counts);
// The first column's variable and the weight (1 without) over the
// observations of the marked sample smp.
int32_t ml_marked_outcomes(const est_sample& smp, std::vector<double>* y, std::vector<double>* w);
// The sandwich V M V of the sample's score vectors, n long, scaled by
// c / (c - 1) with c the clusters (cluster_var) or N: add_row(r, f, t)
// adds f times row r's score vector into t. Posts e(N_clust) with clusters.
int32_t ml_score_sandwich(const ml_sample& d, int32_t n, int32_t cluster_var, double N,
                          const std::function<void(int64_t, double, double*)>& add_row, std::vector<double>& V);

// What the likelihood estimators share: their sample held in memory (the
// regressor columns, the outcome, weight and offset of each observation in
// the sample), the preparation of that sample (regressors that predict a
// binary outcome perfectly, collinear regressors, the moments of the
// dependent variable), the rules those removals leave, and the posting of
// the results every likelihood estimator has.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "interp/syntax/obs_values.h"
#include "numeric/maximiser.h"

struct ms_stripe;
struct est_sample;
struct ml_settings;

// One removal: kind 1 regressor != value, 2 regressor > value (the tie
// subsample kept), 3 regressor < value (likewise), 4 collinear, 7 a factor
// level with no observations in the sample; outcome 0 failure, 1 success,
// 2 the tie rules.
struct stat_rule {
    double value = 0;
    int32_t dropped = 0;
    uint8_t kind = 0;
    uint8_t outcome = 0;
};

// The estimation sample: row r is observation obs[r].
struct ml_sample {
    int64_t n = 0;
    std::vector<std::vector<double>> x;   // regressor columns (the constant not stored)
    std::vector<std::string> names, ops; // each column's variable and operator text
    std::vector<double> y;               // the dependent variable
    std::vector<uint8_t> pos;            // 1 where y != 0 (binary models)
    std::vector<double> w;               // the weight, 1 unweighted
    std::vector<double> off;             // the offset, empty without one
    std::vector<double> aux;             // an estimator's own column (censoring), may be empty
    std::vector<uint32_t> obs;
    bool weighted = false;
    bool fweights = false;
    bool aweights = false;
    // The preparation rescales analytic weights to sum to the number of
    // observations, with the "(sum of wgt is ...)" note: a likelihood fit
    // sets it, so that its analytic weights mean what they mean to the
    // moment computations (an importance weight is the weight as given).
    bool scale_aweights = false;
    int32_t marker = 0;                  // the sample marker variable
    // With factor variables the columns are those of the parse's expanded
    // table; x holds the ones not omitted, and a column removed later is
    // marked omitted rather than forgotten, so that the results keep every
    // column of the model.
    bool fv = false;                     // factor-variable mode
    var_cols fvcols;                     // in factor-variable mode, the columns read
    int32_t nelem = 0;                   // regressor columns, omitted ones included
    std::vector<int32_t> elem;           // each column of x: its place among them
    std::vector<uint8_t> omitted;        // per regressor column
    std::vector<uint8_t> factor;         // per column of x: a level or interaction column
    int32_t k() const { return static_cast<int32_t>(x.size()); }
    // A vector over the columns of x followed by tail entries (constant,
    // ancillary parameters) laid out over every regressor column, 0 for the
    // omitted ones; unchanged outside factor-variable mode.
    std::vector<double> full_row(const std::vector<double>& v, int32_t tail) const;
    // The same for a square matrix (row-major, k + tail on a side).
    std::vector<double> full_square(const std::vector<double>& V, int32_t tail) const;
    // Keeps the rows with keep[r] set, clearing the marker of the others.
    void keep_rows(const std::vector<uint8_t>& keep);
};

// Reads the marked sample smp: column 0 of its columns is the dependent
// variable, the rest the regressors (with a factor-variable table, its
// columns as the handler expanded them). aux_var (0 none) and offset_var
// are read beside. 0 or 1 on Break.
int32_t ml_sample_load(ml_sample& s, const est_sample& smp, int32_t offset_var, int32_t aux_var);

// Analytic weights of s (nothing for other weights or none) divided by
// their mean, so that they sum to the number of observations; note prints
// "(sum of wgt is ...)" with the sum as given. A zero sum is left alone.
void ml_rescale_aweights(ml_sample& s, bool note);

// Prepares the sample: perfect prediction (binary models), the moments of y
// into the settings, collinear regressors removed. post records the rules.
// blank prints an empty line first (with the iteration log or inside a by
// loop). fv_order: with factor variables the plain columns are pivoted
// before the level columns, in the model's order (otherwise the largest
// diagonal goes first). 0, a return code, or -2 (no usable sample; the
// message printed).
// keep_e leaves the current e() results alone (a caller that only checks).
int32_t stat_drop_collinear(bool post, ml_settings* st, bool blank, ml_sample& s, bool fv_order = false,
                            bool keep_e = false);

// The rules of the last preparation.
const std::vector<stat_rule>& stat_rules();
// An empty line and the notes of the stored rules again.
int32_t stat_rules_replay();
// e(rules) / r(rules) and e(mns) / r(mns) from the last preparation.
int32_t stat_rules_post(bool eclass);
int32_t stat_mns_post(bool eclass);
// The regressor means of the last preparation (1 for the constant).
std::vector<double>& stat_mns();

// The common scalars of a likelihood fit; df_r -1 for a large-sample model.
int32_t ml_post_results(bool wald, int32_t N, int32_t df_m, int32_t df_r, int32_t offset_var, int32_t stop,
                        double ll_0, double ll, double chi2);
int32_t ml_post_chi2(bool wald, int32_t df_m, double chi2);
// e(wtype) and e(wexp) from the weight of the line's observations.
int32_t stat_post_weight(const obs_select& sel, const char* wexp);
// The same for the weight of a marked sample.
int32_t stat_post_weight(const est_sample& s, const char* wexp);
// The legacy result slots from e().
void ml_load_legacy();
int32_t ml_post_scorevars(int32_t first_var, int32_t n);

// A likelihood fit's sample as its handler marks it: the variable "(e)"
// found or made (*esample; var_mark follows it), then the observations sel
// and columns c marked, with keep_var and offset_var nonmissing, and the
// work variables made.
int32_t ml_mark_sample(const obs_select& sel, const var_cols& c, int32_t& var_mark, int32_t keep_var,
                       int32_t offset_var, int32_t* esample, est_sample& s);
// e(sample): 1 in the observations obs, 0 elsewhere (nothing without the
// variable, esample 0).
void ml_set_esample(int32_t esample, const std::vector<uint32_t>& obs);

// The sample's rows (0-based) with their values of cluster_var, in order of
// value: the clusters as runs of equal values.
std::vector<std::pair<double, int64_t>> ml_cluster_order(const ml_sample& d, int32_t cluster_var);

// The threaded evaluators sum per-slice gradients and Hessians into g and H
// (row stride matsize). Clears g[0..p) and the p x p block of H.
void ml_clear_gH(int32_t p, double* g, double* H, int32_t matsize);
// Adds a slice's gradient pg (p) and the lower triangle of its Hessian pH
// (p x p by row) to g and H.
void ml_add_slice_gH(int32_t p, const std::vector<double>& pg, const std::vector<double>& pH, double* g, double* H,
                     int32_t matsize);
// After a converged fit the last step has moved b past the point whose
// Hessian was inverted: evaluates ev at b with derivatives (the criterion
// in *f when f is given) and inverts H's p x p block (row stride matsize).
int32_t ml_variance_at(ml_evaluator ev, ml_settings* st, const double* b, double* g, double* H, int32_t p,
                       double* f = nullptr);
// The p x p top-left block of H (row stride ms), packed by row: the
// variance out of the maximiser's inverted Hessian.
std::vector<double> ml_top_block(const double* H, int32_t p, size_t ms);
// Copies the lower triangle of H's p x p block over the upper one.
void ml_mirror_lower(int32_t p, double* H, int32_t matsize);

// e(vcetype) "Robust" and e(vce) "robust", or "cluster" with e(clustvar)
// when cluster_var names a variable.
int32_t ml_post_robust(int32_t cluster_var);

// The Wald statistic of the first p coefficients of b against variance V
// (row-major, dim x dim), with the rank of that block.
void ml_wald(const std::vector<double>& V, int32_t dim, const std::vector<double>& b, int32_t p, double* W,
             int32_t* rank);
// Posts "_b" (1 x n) and "VCE" (n x n, symmetric, row-major) as estimation
// results and starts a fresh "colnames" stripe for their n names; null when
// memory runs out (950).
ms_stripe* ml_post_b_V(const double* b, const double* V, int32_t n);
// Stores "_b" (1 x n), "VCE" (n x n, row-major) and the stripe "colnames"
// from names/ops (the constant last when cons, then extra names). 0 or 950.
int32_t ml_store_estimates(const std::vector<double>& b, const std::vector<double>& V, const ml_sample& s,
                           bool cons, const std::vector<std::string>& extra);
// The name of dataset variable v (1-based).
std::string ml_var_name(int32_t v);
// The dependent variable's name as e(depvar) holds it: its time-series
// operator first when it has one ("L.y").
std::string ml_depvar_name(const var_cols& c);
// An e() (eclass) or r() matrix, rows x cols by row, with optional stripes
// of element texts ("eq:name" allowed); a stripe not given has the default
// names r1 ... or c1 .... 0 or 950.
int32_t ml_post_matrix(bool eclass, const char* name, const std::vector<double>& cells, int32_t rows, int32_t cols,
                       const std::vector<std::string>* rownames, const std::vector<std::string>* colnames);

// Linear least squares for _regress: the fit record, the options that steer
// a fit, the fit itself (ordinary least squares, absorbed indicators,
// instrumental variables) with its model-based or robust variance, the
// posting of e(), and the header and analysis-of-variance table.
//
// The fit works on moments centred at the means (or within the absorbed
// groups), gathered in fixed slices of observations over the threads and
// added in slice order, so results never depend on the thread count. The
// slopes come from a Cholesky factor of the scaled moments and are refined
// once against the data; the variance is the sweep's generalized inverse.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "interp/expr/est_results.h"

struct est_sample;
struct var_cols;
struct ms_table_opts;
struct ms_disp_opts;

// The fit record, kept as the estimation object "regress". Under command
// type 1 the stored VCE is unscaled and mse is its multiplier.
struct reg_fit {
    double sum_y = 0, yy = 0, rss = 0, tss = 0, mss = 0, mse = 0, r2 = 0, r2_a = 0, F = 0;
    double spare[4] = {};
    double N = 0;
    int32_t df_r = 0, n_1 = 0, rank = 0, df_m = 0, stepwise = -1;
    char depname[129] = {};
    char tsop[20] = {};
    uint8_t constant = 1, hascons = 0, nonfw = 0, centred = 0;
    uint8_t hide_cons = 0;  // an omitted _cons row is left out of the table
};

// The kept fit, read and written only through these: a copy of it into *f
// (false when no fit is kept); f written over the kept fit (false when none
// is kept); a new kept fit of k columns (false when memory runs out).
bool reg_fit_load(reg_fit* f);
bool reg_fit_save(const reg_fit& f);
bool reg_fit_keep(const reg_fit& f, int32_t k);
// The two values the layers below read of the kept fit (the interpreter's
// slot regress_kept): its VCE multiplier and its hide-_cons flag.
bool reg_fit_kept(double* mse, bool* hide_cons);

struct reg_opts {
    int32_t dof = -1;
    int32_t absvar = 0;
    int32_t ngroups = 0;
    int32_t cluster_var = 0;
    int32_t score_var = 0;       // an existing double variable to receive the scores
    uint8_t fe = 0, means = 0, constant = 1, hascons = 0, format = 1, rssmat = 0, mse1 = 0, tsscons = 0;
    uint8_t checkorder = 1, robust = 0, hc2 = 0, hc3 = 0, score_made = 0, bmat = 0, optsweep = 0;
    char depname[211] = {};
    char wexp[512] = {};        // the weight expression as written
};

// Analytic weights of the marked sample s normalised to sum to its size
// (with the note "(sum of wgt is ...)" where output is shown), the mean
// weight into s.ascale; nothing for other weights. The handler calls it
// before it expands the factor-variable table over the sample, whose
// levels then carry the normalised weights. 0 or the break code.
int32_t reg_normalise_weights(est_sample& s);

// Fits on the marked sample s (its weights normalised, its factor-variable
// table settled) and posts e(), with e(sample) in the variable esample.
// The sample's columns are the varlist's elements (the dependent variable
// first; a parenthesised group takes the instrumental-variables road). 0
// or a return code (2000 and 2001 for empty samples, 481 for the order
// condition, 506 for a failed factorisation, 1 on Break). With
// esample_unwritten set, esample's cells hold nothing yet: the fit writes
// every one and clears it (on failure it may stay set).
int32_t reg_fit_run(const est_sample& s, int32_t esample, reg_opts& o, bool* esample_unwritten = nullptr);

// In factor-variable mode, 198 with its message when the dependent
// variable (column 0) is a factor level or an interaction; else 0.
int32_t reg_fv_depvar_check(const var_cols& c);

// The sweep's pivot order over n columns of a factor-variable varlist
// whose elements are elems[0 .. n): plain variables first, then the factor
// columns in their order, the omitted ones last; indexes from 0, ended by
// -1. So a level collinear with a plain regressor is the one dropped.
std::vector<int32_t> reg_fv_pivot_order(const var_cols& c, const int32_t* elems, int32_t n);

// The estimable-function matrix G L of the k x k raw moments L (row-major,
// the constant's row and column included), G their generalized inverse by
// the sweep: the listed pivots first when order is given (ended by -1),
// else the largest remaining diagonal. Entries within a relative 1e-7 of a
// small integer become that integer, so that estimable combinations read
// exactly. With ginv, that generalized inverse (k x k, row-major, the
// columns it could not pivot on zero). 0, 908, 909 or 1 on Break.
int32_t reg_hmat(const std::vector<double>& L, int32_t k, const std::vector<int32_t>* order, std::vector<double>& H,
                 std::vector<double>* ginv = nullptr);

// The header and analysis-of-variance table of the last fit (or replay):
// 301 without suitable results, 908 when a saved object is missing.
int32_t reg_display(bool beta, bool header);
// The coefficient table of the last fit: standardised coefficients with
// beta, exponentiated ones under an eform title.
// The rows' labels follow the table and label options.
int32_t reg_coef_table(bool beta, const char* eform_title, bool plus, const ms_table_opts* t,
                       const ms_disp_opts* o);

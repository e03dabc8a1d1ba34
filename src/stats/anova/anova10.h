// The analysis of variance fitted by cells: the model line read into a
// model record, the cells of every term found in one pass over the data
// with the weighted cross-products of the design, the levels numbered, the
// fit, the sums of squares of terms as Wald quadratic forms of the
// estimable functions, the table, the tests of terms and the
// repeated-measures corrections.
#pragma once
#include <cstdint>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"
#include "stats/anova/anova_model.h"

struct obs_select;

// What the model line asks of the driver besides the model.
struct anova_parse_opts {
    uint8_t show_anova = 1, show_regress = 0, show_output = 1, show_detail = 0;
    int32_t n_repeated = 0;
    int16_t repeated_vars[4] = {};
    int32_t bse_term = -1;
    int32_t bseunit_var = -1;
    int32_t grouping_var = -1;
};

// ---- Term bytes ---------------------------------------------------------------------
int32_t anova_term_link(const anova_model* m, int32_t t);
void anova_set_link(anova_model* m, int32_t t, int32_t link);
int32_t anova_term_number(const anova_model* m, int32_t t);
bool anova_term_continuous(const anova_model* m, int32_t t);
// Physical index of the term at offset t, and the offset of index i (-1).
int32_t anova_term_index(const anova_model* m, int32_t t);
int32_t anova_term_at_index(const anova_model* m, int32_t i);
// Position of a dataset variable in the model's variable list, -1.
int32_t anova_var_position(const anova_model* m, int32_t var);
// The term has exactly these n dataset variables, in any order.
bool anova_term_same_vars(const anova_model* m, int32_t t, const int32_t* vars, int32_t n);
// The next index j > start of the term's variables at model position var.
int32_t anova_term_var_index(const anova_model* m, int32_t t, int32_t var, int32_t start);
// The term's variables as model positions, sorted.
std::vector<int32_t> anova_term_sorted(const anova_model* m, int32_t t);
// The variable names of the model, in model order, from the dataset.
std::vector<std::string> anova_data_names(const anova_model* m);
// The names of the saved stripe "vn".
std::vector<std::string> anova_vn_names();

// ---- Terms -------------------------------------------------------------------------
// Term numbers by size: smaller terms first.
void anova_rank_terms(anova_model* m);

// ---- Cells, levels ------------------------------------------------------------------
// Finds the cells of the observations s selects and accumulates the
// cross-products into ws (row stride matsize): 0 y, 1 the constant, cells
// from 2 in order of creation. esample, when > 0, is the sample marker
// variable, written in the same pass; for repeated measures the two work
// variables receive the used observations and their weights.
int32_t anova_accum_cells(anova_model* m, const anova_parse_opts& o, const obs_select& s, int32_t esample, double* ws,
                          int32_t* obs_var, int32_t* wt_var, int64_t* n_used);
// The same pass over p dependent variables: ws rows and columns 0 .. p - 1
// the dependent variables less their means, p the constant, the cells from
// p + 1. The means are taken (and subtracted) when the model has a
// constant and dev, else they are 0 (and dev goes off without a constant).
struct anova_cells_req {
    const int16_t* deps = nullptr;
    int32_t p = 1;
    double* means = nullptr;  // p values, out
    bool wscale = true;       // analytic weights rescaled to mean 1
    int32_t wt_var = 0;       // when > 0 receives each used observation's weight
    int32_t obs_var = 0;      // when > 0 receives the used observations' numbers, in order
};
int32_t anova_cells_pass(anova_model* m, const anova_cells_req& r, const obs_select& s, int32_t esample, double* ws,
                         int64_t* n_used);
void anova_code_levels(anova_model* m);
int32_t anova_show_levels(const anova_model* m, bool from_saved);
// The listing with the model variables named by names (model order). The
// multivariate form (mv) pads every pair to its full width, ends each run
// of four pairs with a new line of 15 blanks and puts a rule under the
// listing (alone when nothing is categorical).
int32_t anova_show_levels_named(const anova_model* m, const std::vector<std::string>& names, bool mv);
// The design columns put in term-number order after the p + 1 fixed rows
// and columns of ws (the dependent variables and the constant): each
// term's cells, in their stored order, take the next columns; ws is
// permuted to match. 0, 909 or 1 on Break.
int32_t anova_design_order(anova_model* m, double* ws, int32_t p);

// ---- Fit, sums of squares, tables ---------------------------------------------------
// The sweep of a cells design: pivots in index order with relative
// tolerance 1e-8, the settings put back on every path out, Break included.
struct anova_sweep_settings {
    int32_t r = set_tol_r;
    double tol = set_tol[1];
    anova_sweep_settings()
    {
        set_tol_r = 0;
        set_tol[1] = 1e-8;
    }
    ~anova_sweep_settings()
    {
        set_tol_r = r;
        set_tol[1] = tol;
    }
    anova_sweep_settings(const anova_sweep_settings&) = delete;
    anova_sweep_settings& operator=(const anova_sweep_settings&) = delete;
};
int32_t anova_fit(double mean);

// The estimation's matrices, loaded once for a run of sums of squares.
struct anova_mats {
    int32_t k = 0;
    std::vector<double> L, V, b;  // k x k, k x k, k
    double mse = 0;
    double at_L(int32_t i, int32_t j) const { return L[static_cast<size_t>(i) * k + j]; }
    double at_V(int32_t i, int32_t j) const { return V[static_cast<size_t>(i) * k + j]; }
};
// basis names the estimable-function matrix.
int32_t anova_mats_load(anova_mats* x, bool need_b = true, const char* basis = "L");

// Term specification: the terms' variables (model positions) and operators.
struct anova_spec {
    std::vector<std::vector<int32_t>> terms;  // as given
    std::vector<std::vector<uint8_t>> ops;
    std::vector<std::vector<int32_t>> sorted;
    std::vector<int32_t> distinct;             // sorted distinct variables
    void normalise();
};
anova_spec anova_spec_of_term(const anova_model* m, int32_t t);
// Matches every term with a model term (147 "term not in model").
int32_t anova_spec_resolve(const anova_model* m, anova_spec* s);
// Hypothesis rows of the specification (each of k values); rows ids name
// the coefficient each row came from.
int32_t anova_term_hypothesis(const anova_model* m, const anova_spec& s, const anova_mats& x,
                              std::vector<std::vector<double>>* H, std::vector<int32_t>* ids);
// The rows of the basis for the tested columns A (coefficient indexes),
// all-zero rows dropped, each less its projection on the rows of the
// containing columns B: Ht - Ht Hc' (Hc Hc')^- Hc.
int32_t anova_project_rows(const anova_mats& x, const std::vector<int32_t>& A, const std::vector<int32_t>& B,
                           std::vector<std::vector<double>>* H, std::vector<int32_t>* ids);
// The Wald sum of squares (Hb)'(H V H')^-(Hb), its rank and F against scale.
int32_t anova_hypothesis_ss(const std::vector<std::vector<double>>& H, const anova_mats& x, double scale, double* ss,
                            double* F, int32_t* df);
int32_t anova_term_ss(const anova_model* m, int32_t t, const anova_mats& x, double* ss, double* F, int32_t* df);
int32_t anova_ss_after(const anova_model* m, int32_t t, const anova_mats& x, double* ss, int32_t* df);
// The sum of squares of the joint test that the estimable later columns
// are zero, leaving out those an aliased column up to the term depends on.
int32_t anova_ss_after_cols(const anova_mats& x, const std::vector<int32_t>& upto, const std::vector<int32_t>& later,
                            double* ss, int32_t* df);

// A term's sum of squares, df and F; with an error term its SS and df.
struct anova_term_vals {
    double ss = MV_SYS, F = MV_SYS, ssE = MV_SYS;
    int32_t df = 0, dfE = 0;
};
// Every term's values for the SS type (1 partial, 2 sequential), in
// physical order, each F against the residual or its error term.
int32_t anova_term_values(const anova_model* m, int sstype, const anova_mats& x, std::vector<anova_term_vals>* out);

int32_t anova_ss_table(const anova_model* m, int mode);
int32_t anova_label_width(const anova_model* m, const std::vector<std::string>& names);
int32_t anova_test_table(const anova_model* m, const anova_spec& num, const anova_spec* den);
std::string anova_spec_label(const anova_model* m, const anova_spec& s, const std::vector<std::string>& names,
                             std::string lines[4], int32_t* longest);

// Levels are written with a period whatever the decimal-point setting.
struct anova_dp_period {
    uint8_t saved;
    anova_dp_period();
    ~anova_dp_period();
    anova_dp_period(const anova_dp_period&) = delete;
    anova_dp_period& operator=(const anova_dp_period&) = delete;
};
// s without its leading and trailing blanks.
std::string anova_trimmed(std::string s);
// Design column c (from 0) described as desc: with show the listing's line
// (number right-aligned in 8, the text from column 10), else r(tid#).
void anova_column_emit(int32_t c, const std::string& desc, bool show);
// The ncols design columns described (the constant, then each cell's term
// variables, a categorical one as (a==2)): with alt as r(tn#) and r(tl#),
// with show listed under " Order of columns in the design matrix", else as
// r(tid#). The cells number their columns as the cells model does. 0 or 1
// on Break.
int32_t anova_describe_columns(const anova_model* m, int32_t ncols, const std::vector<std::string>& names, bool alt,
                               bool show);

// ---- Repeated measures --------------------------------------------------------------
// obs_var holds the used observations' numbers in its first n_used
// observations, wt_var each used observation's weight.
// What the pooled covariance and the epsilons need of a model, whatever
// its record: the terms' dataset variables and error links in list order
// and a term's degrees of freedom.
struct anova_rm_terms {
    int32_t depvar = 0;
    std::vector<std::vector<int32_t>> vars;
    std::vector<int32_t> link;
    std::function<int32_t(size_t, int32_t*)> df;
};
struct anova_rm_setup {
    std::vector<int32_t> rep;     // the repeated variables
    int32_t bse = -1;             // the between-subjects error term's index
    int32_t beto = -1;            // what "beto" saves of it
    int32_t df_bse = 0, N_bse = 0;
    int32_t unit = 0;             // the lowest between-subjects variable
    std::vector<int32_t> gvars;   // the variables that make groups
    int32_t grouping_var = 0;     // or the grouping() variable
    int32_t dup_from = 1;         // within-subject position from which a repeat is refused
    bool last_exact = false;      // a subset's term is the last exact one (else the first)
};
// Groups and subjects, the pooled covariance e(Srep), each subset's
// epsilons and the saved objects of the display.
int32_t anova_rm_pool(const anova_rm_terms& T, const anova_rm_setup& su, int32_t obs_var, int32_t wt_var, int64_t n_used);
bool anova_rm_has_vars(const std::vector<int32_t>& term, const std::vector<int32_t>& A, const std::vector<int32_t>& B);
bool anova_rm_within(const std::vector<int32_t>& term, const std::vector<int32_t>& A);
int32_t anova_repeated(const anova_model* m, const anova_parse_opts& o, int32_t obs_var, int32_t wt_var, int64_t n_used);
// The saved objects of repeated measures: the repeated variables, the
// epsilons per subset, the lowest between-subjects variable, the error
// term's saved position and the grouping variable's name.
struct anova_rm_saved_objs {
    std::vector<int32_t> rep;
    double hf[15] = {}, gg[15] = {}, bx[15] = {};
    int32_t ncomb = 0, beto = -1;
    std::string subv, gp;
    bool has_gp = false;
};
int32_t anova_rm_saved(anova_rm_saved_objs* so);
// What the display needs of a model's terms, in list order.
struct anova_rm_view {
    std::vector<std::vector<int32_t>> vars;
    std::vector<int32_t> link;
    std::vector<std::array<std::string, 4>> lines;  // names laid out for a row
    std::vector<std::string> text;                  // abbreviated names with their joiners
    std::vector<anova_term_vals> vals;
    int32_t df_r = 0;
    std::string pooled, bse_text;
};
// The repeated-measures part of the table. w the name column's width.
int32_t anova_rm_show(const anova_rm_view& v, const anova_rm_saved_objs& so, int32_t w);
int32_t anova_repeated_tests(const anova_model* m, int32_t w, bool recompute);

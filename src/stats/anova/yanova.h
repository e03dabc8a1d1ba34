// The analysis of variance of a fitted regression: the model record built
// from the coefficient stripe of `_regress`, the hypotheses of terms from
// the estimable-function basis "H", partial and sequential sums of
// squares, the table with its e() results, the test of terms and the
// repeated-measures corrections.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "stats/anova/anova10.h"
#include "stats/anova/aov_yanova.h"

struct obs_select;
struct reg_fit;
struct ms_stripe;

// The float missing value: the level value of a continuous member.
constexpr float YANOVA_MISS_F = 0x1p127f;

// ---- Building --------------------------------------------------------------------
// Appends a term of k dataset variables (joiners 1 "#", 2 "|"; cont 1 for a
// continuous member); with err it is an error term of the terms before it.
// 0 or 146 ("too many variables or values").
int32_t anova_term_append(anova_yanova* m, int32_t k, const int32_t* vars, const uint8_t* joins, const uint8_t* cont,
                          bool err);
// Appends a level record to the term at t: its column number, or minus 146
// or 909.
int32_t anova_level_append(anova_yanova* m, int32_t t, const float* values);
// The term has exactly these k (variable, continuous) pairs, in any order.
bool anova_term_matches(const anova_yanova* m, int32_t t, int32_t k, const int32_t* vars, const uint8_t* cont);
// The terms, levels and links from the coefficient stripe "colnames".
int32_t anova_build_from_stripe(anova_yanova* m);
// The same from the elements of stripe s (one equation of coefficient
// columns, "_cons" skipped).
int32_t anova_build_from_elems(anova_yanova* m, const ms_stripe* s);

// ---- Hypotheses and sums of squares ------------------------------------------------
// The tested and containing coefficient rows of a specification.
int32_t anova_term_classify(const anova_yanova* m, const yanova_termspec& s, std::vector<int32_t>* tested,
                            std::vector<int32_t>* containing);
int32_t anova_term_hypothesis(const anova_yanova* m, const yanova_termspec& s, const anova_mats& x,
                              std::vector<std::vector<double>>* L, std::vector<int32_t>* ids);
// Replaces each term of the specification by the model's own (147).
int32_t anova_termspec_canonical(const anova_yanova* m, yanova_termspec* s);
int32_t anova_ss_partial(const anova_yanova* m, int32_t t, const anova_mats& x, double* ss, double* F, int32_t* df);
int32_t anova_ss_sequential(const anova_yanova* m, int32_t t, const anova_mats& x, double* ss, int32_t* df);

// Every term's SS, df and F for the SS type (1 partial, else sequential),
// in list order, F against the residual or the error term.
int32_t yv_term_values(const anova_yanova* m, int sstype, const anova_mats& x, const reg_fit& f,
                       std::vector<anova_term_vals>* out);

// ---- The table ---------------------------------------------------------------------
// display 0 posts the e() results, otherwise prints the table (from e()
// when the saved SS type matches the model's, else recomputed).
int32_t anova_table(const anova_yanova* m, int display);
// The two-row test table and r(ss), r(df), r(rss), r(df_r), r(F); err with
// no terms tests against the residual.
int32_t anova_test_display(const anova_yanova* m, const yanova_termspec& spec, const yanova_termspec& err);
// The names of the stripe "vns", in model order.
std::vector<std::string> anova_vns_names();
void anova_term_name(const anova_yanova* m, int32_t t, const std::vector<std::string>& names, int32_t max,
                     std::string lines[4]);
int32_t anova_name_width(const anova_yanova* m, const std::vector<std::string>& names);
// Column col (0-based) as 2.a#1.b, 3.a#x or _cons.
std::string anova_column_name(const anova_yanova* m, int32_t col, const std::vector<std::string>& names);

// The level codes of column col (0-based): the term's name first for its
// first level, "_cons" for the constant.
void anova_column_levels(const anova_yanova* m, int32_t col, const std::vector<std::string>& names,
                         std::string lines[3]);
// Prints the column's level lines, the last padded to width (on a line of
// its own first when longer).
void anova_column_label_show(const anova_yanova* m, int32_t col, const std::vector<std::string>& names, size_t width);

// ---- Test-term parsing -------------------------------------------------------------
// One list of terms (variables joined by "#" or "|", each may carry i. or
// c.) into the specification, each term replaced by the model's own: 198
// (also for more members or terms than the specification holds), 111 for
// a variable that is not the model's, 147 for a term that is not. what
// names the analysis in the not-found message ("anova variable x"). With
// plain the older form: members joined by "*" or "|", no prefixes, each
// member continuous or not as the model uses its variable.
int32_t anova_termspec_parse(const anova_yanova* m, const std::string& text, yanova_termspec* s,
                             const std::vector<std::string>& names, const char* what = "anova", bool plain = false);
// The position of a model variable named or abbreviated by word, or minus
// a code (111 with its message).
int32_t anova_var_lookup(const std::string& word, const std::vector<std::string>& names,
                         const char* what = "anova");
// The terms of s as up to four label lines: members joined by "#" (or
// joiner) and "|", terms by a blank, a line broken before it would pass
// max bytes, "etc." as the fourth line when more are needed. The longest
// line's length.
int32_t anova_termspec_label(const yanova_termspec& s, const std::vector<std::string>& names, int32_t max,
                             const char* joiner, std::string lines[4]);

// ---- Repeated measures ---------------------------------------------------------------
struct anova_rm_request {
    int32_t n = 0;
    int32_t vars[4] = {};
    int32_t bse = -1;      // term ordinal, -1 to be found
    int32_t bseunit = -1;  // dataset index
    int32_t grouping = -1;
};
// Once per model: the between-subjects error term, the pooled covariance
// of the repeated measures (e(Srep)) and the epsilons, saved for display;
// sel gives the range and the weight of the estimation sample's observations.
int32_t anova_rm_compute(const anova_yanova* m, const anova_rm_request& r, const obs_select& sel);
int32_t anova_rm_display(const anova_yanova* m, int32_t w, bool compute);

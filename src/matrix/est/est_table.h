// The simple coefficient table of the estimators and of posted results: a
// 78-column layout with a 13-column label column closed by a bar, then
// coefficient, standard error, test statistic, p-value and confidence
// interval; its header lines, the note on clustered standard errors, and
// the displays of posted results (matrix mlout, ereturn display).
//
// The table reads the current estimates: "_b", "VCE" and the coefficient
// stripe "colnames". The pending label (normally the dependent variable)
// lives from est_tab_top to the next top.
#pragma once
#include <cstdint>
#include <string>

struct ml_settings;

// The numbers of one row: shown coefficient, standard error, statistic,
// p-value and the interval bounds.
struct est_coef_row {
    double coef, se, stat, p, lo, hi;
};
// crit is the critical value (missing: no interval), df negative for the
// normal distribution.
void est_coef_stats(bool eform, double crit, double df, double b, double v, est_coef_row* out);
// The critical value at the confidence level (percent) with df degrees of
// freedom (negative: normal).
double est_crit_value(double level, double df);

void est_tab_top();
void est_tab_rule();
void est_tab_label(const char* text);
// The header row with the statistic letter t when e(df_r) is a number.
void est_tab_header(const char* title);
void est_tab_header_df(double df, const char* title);
void est_tab_header_plain(const char* title);
void est_tab_header_full(double df, const char* title, const char* label, const char* prefix, bool no_bar,
                         bool beta);
// Columns of a table that leaves some out: legend 1 puts the name of each
// coefficient (_b[name]) after it, 2 its standard error and _se[name].
struct est_tab_layout {
    uint8_t noci = 0, nopvalues = 0, legend = 0;
};
void est_tab_header_cols(double df, const char* title, const char* label, const char* prefix, bool no_bar, bool beta,
                         const est_tab_layout& cols);
void est_tab_sep(const char* eq_label);
void est_tab_sep_plain();
void est_tab_bottom();
// Rows of elements [first, end) of the stripe (first -1: all), row `row` of
// "_b", offset row of equation eq. 0, 1 on Break, or the stripe's code.
int32_t est_tab_coefs(bool eform, int32_t n_anc, int32_t row, int32_t first, int32_t end, int32_t eq,
                      bool with_vce);
int32_t est_tab_coefs_eq(bool eform, int32_t n_anc, int32_t row);
int32_t est_tab_coefs_df(bool eform, int32_t n_anc, double df, int32_t row);
// The first header line: the note, "convergence not achieved" and the
// number of observations.
void est_tab_nobs(bool converged, const char* note, double nobs);
// The model-test lines under the first header line: e(chi2) (else e(F))
// with e(df_m) and the e(chi2type) label, the tail probability, e(r2_p)
// when it is posted, and the criterion of the maximiser's record.
void est_tab_chi2(const ml_settings& rec);
// The note under the table on clustered standard errors.
void est_tab_vce_note();

// The variance options shared by the estimators (read from a command's
// options by the command layer: matrix/cmd/opts/opts_vce.h).
struct est_vce_opts {
    int32_t score_var = 0;
    int32_t cluster_var = 0;
    uint8_t robust = 0;
    uint8_t pweights = 0;
    uint8_t score_made = 0;
};

// matrix mlout [, eform(text) first plus neq(#) level(#)]: the table of
// results posted by a maximum-likelihood program (classes 6 and 7), with
// the options its handler read (level() goes to the level in force).
struct est_mlout_opts {
    char eform[16] = "";  // the coefficients' title; given: exponentiated
    bool first = false, plus = false;
    int32_t neq = -1;  // below 1: every equation
};
int32_t est_mlout(const est_mlout_opts& o);
// ereturn display [options]: r() cleared, the table's settings taken from
// the results, and the command file _ereturn_display run with the options
// (the rest of the command's line).
int32_t est_display_prepare(const std::string& rest);

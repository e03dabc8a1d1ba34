// The regression's header: the analysis-of-variance table with its
// statistics beside it, or the short header of robust and absorbed fits;
// then the coefficient table.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "interp/expr/est_results.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_table.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes_rowlabel.h"
#include "matrix/stripes/stripes.h"
#include "numeric/dist_beta.h"
#include "stats/anova/anova_model.h"
#include "stats/regress/reg_fit.h"
#include "stats/stats_common.h"

namespace {

// Plain text only; strings holding directives such as {hline 13} or {c |} are sent through rd_ovtx
// instead.
void rd_txt(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_text(s);
}
void rd_res(const char* fmt, double x)
{
    out_level_scope lv(OUT_RESULT);
    out_text(fmt_num(fmt, x));
}
void rd_ovtx(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx(s);
}

// A number by the user's format when one was given, else by the table's
// own; either way right-justified in the column's width.
void rd_cell(const char* user, const char* own, int width, double x)
{
    // A null or empty user format falls back to the table's own.
    std::string t = fmt_num(user && *user ? user : own, x);
    // Text wider than the column is left whole, so a wide user format pushes the rest of its row
    // to the right instead of losing digits.
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<size_t>(width) - t.size(), ' ');
    out_level_scope lv(OUT_RESULT);
    out_text(t.c_str());
}

// Text already w or longer comes back unchanged; the test also keeps the unsigned subtraction from
// wrapping.
std::string rd_padded(const std::string& s, size_t w) { return s.size() >= w ? s : s + std::string(w - s.size(), ' '); }

// An integer right-justified in width characters, with thousands
// separators while that text is narrower than limit.
std::string rd_int_text(double v, int width, size_t limit)
{
    char buf[64];
    std::string t = fmt_num("%20.0fc", v);
    t.erase(0, t.find_first_not_of(' '));
    // The separators are given up once the text reaches limit. With width 9 and limit 10, 9999999
    // shows as 9,999,999, but 10000000 would need ten characters with commas and shows as
    // 10000000.
    if (t.size() >= limit) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        t = buf;
    }
    if (static_cast<int>(t.size()) < width) t.insert(0, static_cast<size_t>(width) - t.size(), ' ');
    return t;
}

// The limit passed on picks the style: 64 is never reached, so counts up to 9999999 keep their
// commas, while 1 is reached by any text and forces plain digits for larger ones.
void reg_nobs_line(double N, bool table)
{
    rd_txt(table ? "Number of obs   =" : "Number of obs     = ");
    out_level_scope lv(OUT_RESULT);
    out_text(rd_int_text(N, 10, N <= 9999999 ? 64 : 1).c_str());
    out_newline();
}

// "F(df_m, df_r)" and the value; a missing F links its label to the note on
// singular robust variances.
void reg_f_line(const reg_fit& f, bool table)
{
    char a[32], b2[32];
    std::snprintf(a, sizeof a, "%d,", f.df_m);
    std::snprintf(b2, sizeof b2, "%d", f.df_r);
    // The label has to fit the 16 columns that the other labels are padded to. "F(", ") " and the
    // blank between the two numbers take 5, which leaves 11 for the numbers and their comma; with
    // 12 characters the blank is dropped and the label is again exactly 16.
    std::string label = std::string("F(") + a + (std::strlen(a) + std::strlen(b2) <= 11 ? " " : "") + b2 + ") ";
    // Written as a negated comparison so that a NaN counts as missing too.
    const bool missing = !(f.F < MV_SYS);
    const std::string pad(label.size() < 16 ? 16 - label.size() : 0, ' ');
    if (missing) {
        // Trailing blank of the label stays outside the link.
        rd_ovtx(("{help j_robustsingular:" + label.substr(0, label.size() - 1) + "} ").c_str());
        rd_txt(pad.c_str());
    } else {
        rd_txt((label + pad).c_str());
    }
    // An F above 99999 is shown as a bound, "> 99999.00", to stay within the nine-character field.
    // The sign strings have equal lengths, so the number stays in its column.
    const bool over = !missing && f.F > 99999;
    rd_txt(table ? (over ? "> " : "= ") : (over ? "  >  " : "  =  "));
    rd_res("%9.2f", over ? 99999 : f.F);
    out_newline();
}

// After the equals sign the value takes ten characters, and the other statistic lines keep to the
// same total: F uses a blank and nine, the root MSE three blanks and seven.
void reg_stat_line(const char* label, double v, bool table)
{
    rd_txt((rd_padded(label, 16) + (table ? "=" : "  = ")).c_str());
    rd_res("%10.4f", v);
    out_newline();
}

// A negative or missing mean square shows as missing and never reaches the square root.
void reg_rmse_line(double mse, bool table)
{
    rd_txt(table ? "Root MSE        =   " : "Root MSE          =    ");
    rd_res("%7.0g", mse >= 0 && mse < MV_SYS ? std::sqrt(mse) : MV_SYS);
    out_newline();
}

// Upper tail of the F distribution at the fit's degrees of freedom; a missing F gives a missing
// probability.
double reg_prob_f(const reg_fit& f) { return f.F < MV_SYS ? dist_ftail(f.F, f.df_m, f.df_r) : MV_SYS; }

// Writes the left part of a row and leaves the line open, so the caller must finish it with a
// statistic line or a newline. The label may be at most 12 characters, because the padding count
// is unsigned.
void reg_anova_row(const char* label, double ss, int32_t df, bool wide)
{
    rd_ovtx((std::string(12 - std::strlen(label), ' ') + label + " {c |} ").c_str());
    rd_res("%11.0g", ss);
    out_space();
    {
        out_level_scope lv(OUT_RESULT);
        out_text(rd_int_text(df, wide ? 11 : 9, wide ? 12 : 10).c_str());
    }
    out_space();
    // With no degrees of freedom the mean square is missing, not a division by zero.
    rd_res("%11.0g", df != 0 ? ss / df : MV_SYS);
    out_spaces(3);
}

void reg_header_short(const reg_fit& f, bool absorb, bool iv)
{
    std::string title = iv ? "Instrumental variables (2SLS) regression" : "Linear regression";
    if (absorb) title += ", absorbing indicators";
    rd_txt(title.c_str());
    // The statistics start after column 48: "Linear regression" has 17 characters and gets 31
    // blanks. The instrumental title with its absorbing suffix is longer than 48 and gets a single
    // blank, which pushes only the first line's count to the right.
    out_spaces(title.size() < 48 ? 48 - static_cast<int>(title.size()) : 1);
    reg_nobs_line(std::trunc(f.N), false);
    out_spaces(48);
    reg_f_line(f, false);
    out_spaces(48);
    reg_stat_line("Prob > F", reg_prob_f(f), false);
    out_spaces(48);
    reg_stat_line("R-squared", f.r2, false);
    if (absorb) {
        out_spaces(48);
        reg_stat_line("Adj R-squared", f.r2_a, false);
    }
    out_spaces(48);
    reg_rmse_line(f.mse, false);
}

// Each left-hand piece is followed by the call that ends its line: a statistic in the narrow form,
// a bare newline in the wide one. Reordering these pairs would put statistics beside the wrong
// rows. The wide form shows no statistics itself, so reg_display prints the short header after it.
void reg_anova_table(const reg_fit& f, bool iv, bool wide)
{
    if (f.stepwise >= 0) {
        out_spaces(68);
        rd_txt("(stepwise)\n");
    } else if (iv) {
        rd_txt("Instrumental variables (2SLS) regression\n");
    }
    rd_ovtx(wide ? "      Source {c |}       SS             df       MS      "
              : "      Source {c |}       SS           df       MS      ");
    if (!wide) reg_nobs_line(std::trunc(f.N), true);
    else out_newline();
    rd_ovtx(wide ? "{hline 13}{c +}{hline 36}   " : "{hline 13}{c +}{hline 34}   ");
    if (!wide) reg_f_line(f, true);
    else out_newline();
    reg_anova_row("Model", f.mss, f.df_m, wide);
    if (!wide) reg_stat_line("Prob > F", reg_prob_f(f), true);
    else out_newline();
    reg_anova_row("Residual", f.rss, f.df_r, wide);
    if (!wide) reg_stat_line("R-squared", f.r2, true);
    else out_newline();
    rd_ovtx(wide ? "{hline 13}{c +}{hline 36}   " : "{hline 13}{c +}{hline 34}   ");
    if (!wide) reg_stat_line("Adj R-squared", f.r2_a, true);
    else out_newline();
    reg_anova_row("Total", f.tss, f.constant ? f.n_1 : f.n_1, wide);
    if (!wide) reg_rmse_line(f.mse, true);
    else out_newline();
}

bool reg_load_fit(reg_fit* f)
{
    return reg_fit_load(f);
}

// The coefficient table of an analysis of variance: each coefficient
// labelled by its term (on the first cell's row) and its levels.
int32_t reg_anova_coefs(const reg_fit& f)
{
    anova_model* m = anova_clone(nullptr);
    if (!m) return err_rc(909);
    // Frees the cloned model on every return below, the error and Break ones included.
    struct owner {
        anova_model* m;
        ~owner() { anova_free(m); }
    } own{m};
    // The lookups search the kind held in this global, so it is switched to the estimation results
    // and put back to OBJ_MATRIX before any return can leave it changed.
    mat_cur_kind = RES_K_EST;
    mat_handle b, v;
    mat_lookup("_b", &b);
    mat_lookup("VCE", &v);
    mat_cur_kind = OBJ_MATRIX;
    if (!b.object || !v.object) return err_rc(908);
    std::vector<std::string> names;
    est_stripe("vn", &names);
    const double df = f.df_r;
    const double level = syn_conf_level > 0 ? syn_conf_level : set_level;
    const double crit = est_crit_value(level, df);
    const double scale = est_type_code() == 20 ? 1 : f.mse;
    out_newline();
    est_tab_vce_note();
    est_tab_rule();
    est_tab_label(f.depname);
    est_tab_header_full(df, "Coef.", nullptr, nullptr, true, false);
    rd_ovtx("{hline 13}-{hline 64}\n");
    for (int32_t i = 0; i < b.cols; ++i) {
        anova_coef_label_show(m, i, names, 16);
        const double bi = mat_get(&b, 0, i);
        const double vd = mat_get(&v, i, i);
        // A coefficient and variance that are both exactly 0 mark a dropped column; a zero
        // coefficient with a nonzero variance still gets its full row.
        if (vd != 0 || bi != 0) {
            est_coef_row r;
            est_coef_stats(false, crit, df, bi, vd * scale, &r);
            rd_res("%9.0g", r.coef);
            out_spaces(2);
            rd_res("%9.0g", r.se > 0 ? r.se : MV_SYS);
            out_space();
            rd_res("%8.2f", r.stat);
            out_spaces(3);
            rd_res("%5.3f", r.p);
            out_spaces(4);
            rd_res("%9.0g", r.lo);
            out_spaces(3);
            rd_res("%9.0g", r.hi);
        } else {
            rd_txt("(dropped)");
        }
        out_newline();
        // Break is tested after the row's newline, so an interrupted table ends on a complete
        // line, without its closing rule.
        util_poll_events();
        if (break_flag) return 1;
    }
    est_tab_rule();
    return 0;
}

}  // namespace

int32_t reg_display(bool beta, bool header)
{
    const int32_t type = est_type_code();
    // The type is checked before any stored result is read; reg_post_fit sets 1 for an ordinary
    // fit and 20 for a robust one.
    if (type != 1 && type != 11 && type != 20 && type != 26 && type != 2) return err_rc(301);
    if (beta && (type == 26 || type == 2)) return err_rc(198);
    reg_fit f;
    if (!reg_load_fit(&f)) return err_rc(908);
    mat_cur_kind = RES_K_EST;
    mat_handle xrx;
    mat_lookup("xrx", &xrx);
    mat_cur_kind = OBJ_MATRIX;
    // reg_post_fit stores xrx only for fits with instruments, as a one-element flag, so its
    // presence is what counts and not its value.
    const bool iv = xrx.object != nullptr;
    if (f.hascons) {
        // The varlist held no constant column: the added constant stayed.
        const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
        // When a regressor took over the intercept, reg_coef_variance removed the added constant
        // and the last name is not _cons. The empty initial name keeps the note away when there is
        // no stripe.
        char op[64] = "", name[256] = "";
        if (s && ms_count(s) > 0) ms_get_parts(s, ms_count(s) - 1, nullptr, 0, op, sizeof op, name, sizeof name);
        if (std::strcmp(name, "_cons") == 0) rd_txt("(note: hascons false)\n");
    }
    if (!stat_output_shown() || !header) return 0;
    // df_a is posted only when groups were absorbed; otherwise the scalar reads as missing and the
    // test is false.
    const bool absorb = res_e_get_scalar("df_a") < MV_SYS;
    const bool shorter = est_last_class() == 8 || absorb;
    out_newline();
    if (shorter) {
        reg_header_short(f, absorb, iv);
    } else if (f.N < 1e9) {
        reg_anova_table(f, iv, false);
    } else {
        reg_anova_table(f, iv, true);
        reg_header_short(f, absorb, iv);
    }
    // Only type 2 gets its coefficients printed from here; for the other types the caller has to
    // ask for reg_coef_table.
    if (type == 2 && !break_flag) return reg_anova_coefs(f);
    return break_flag ? 1 : 0;
}

int32_t reg_coef_table(bool beta, const char* eform_title, bool plus, const ms_table_opts* t,
                       const ms_disp_opts* o)
{
    reg_fit f;
    if (!reg_load_fit(&f)) return err_rc(908);
    mat_cur_kind = RES_K_EST;
    mat_handle b, v, s2;
    mat_lookup("_b", &b);
    mat_lookup("VCE", &v);
    mat_lookup("s2", &s2);
    mat_cur_kind = OBJ_MATRIX;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s || !b.object || !v.object) return err_rc(908);
    // A legend names the stored coefficients, so it shows them unexponentiated.
    const bool eform = eform_title && *eform_title && !t->coeflegend && !t->selegend;
    // An ordinary fit stores VCE as the generalized inverse without the error variance, so it is
    // multiplied by the mean square here: an element of 0.04 with a mean square of 25 gives a
    // variance of 1. Class 8 results are used as stored.
    const double scale = est_last_class() == 8 ? 1 : f.mse;
    const double df = f.df_r;
    const double level = syn_conf_level > 0 ? syn_conf_level : set_level;
    const double crit = est_crit_value(level, df);
    // Element 0 of s2 is the variance of y, and regressor i has element i + 1. Without s2 the
    // variances count as 0 and the beta column shows missing.
    const double sy = s2.object ? mat_get(&s2, 0, 0) : 0;

    out_newline();
    est_tab_vce_note();
    est_tab_top();
    est_tab_label((std::string(f.tsop) + f.depname).c_str());
    est_tab_layout cols;
    cols.noci = t->noci;
    cols.nopvalues = t->nopvalues;
    cols.legend = t->coeflegend ? 1 : t->selegend ? 2 : 0;
    est_tab_header_cols(df, eform ? eform_title : "Coef.", nullptr, nullptr, false, beta, cols);
    est_tab_sep_plain();
    const int32_t n = ms_count(s);
    ms_einfo e;
    ms_einfo_init(&e);
    ms_disp_opts dopt = *o;
    // Handed to the labeller by address for each row, so it must outlive the loop body, as e and
    // dopt do.
    int32_t owed = -1;
    for (int32_t i = 0; i < n && i < b.cols; ++i) {
        char op[64] = "", name[256] = "";
        ms_get_parts(s, i, nullptr, 0, op, sizeof op, name, sizeof name);
        const bool cons = std::strcmp(name, "_cons") == 0 && !op[0];
        // The constant is skipped before the labeller runs, so no label is left without numbers.
        if (eform && cons) continue;
        if (!ms_coef_row_label(&e, t, &dopt, s, 0, i, &owed)) continue;
        const double bi = mat_get(&b, 0, i);
        const double vi = mat_get(&v, i, i) * scale;
        out_spaces(2);
        // Same sign of a dropped column as reg_solve leaves: a zero coefficient without a positive
        // variance. The row then shows a reason in place of numbers.
        const bool none = bi == 0 && !(vi > 0);
        est_coef_row r;
        est_coef_stats(eform, crit, df, bi, vi, &r);
        if (none) {
            const char* why = e.base ? "  (base)" : e.empty ? "  (empty)" : e.omitted ? "(omitted)" : "(dropped)";
            // In a legend more text follows, so the reason is padded to the nine characters of the
            // coefficient column; "  (base)" has eight and gets one more blank.
            rd_txt(cols.legend ? (std::string(9 - std::strlen(why), ' ') + why).c_str() : why);
        } else {
            rd_cell(t->cformat, "%9.0g", 9, r.coef);
        }
        if (cols.legend) {
            // The name by which expressions reach the number shown.
            char ref[512];
            // A nonzero return leaves the plain column name as the reference.
            if (ms_elem_text(s, i, 2, 0, 0, 0, ref, sizeof ref)) std::snprintf(ref, sizeof ref, "%s", name);
            if (cols.legend == 2) {
                out_spaces(2);
                // Keeps the _se[] names aligned when the row has no standard error.
                if (none) out_spaces(9);
                else rd_cell(t->cformat, "%9.0g", 9, r.se);
            }
            out_spaces(2);
            rd_txt((std::string(cols.legend == 2 ? "_se[" : "_b[") + ref + "]").c_str());
        } else if (!none) {
            out_spaces(2);
            rd_cell(t->cformat, "%9.0g", 9, r.se);
            out_space();
            rd_cell(t->sformat, "%8.2f", 8, r.stat);
            if (!t->nopvalues) {
                out_spaces(3);
                rd_cell(t->pformat, "%5.3f", 5, r.p);
            }
            if (beta) {
                if (!cons) {
                    // Without the p-value its three blanks and five characters are made up here:
                    // 16 + 8 = 24.
                    out_spaces(t->nopvalues ? 24 : 16);
                    const double sx = s2.object && i + 1 < s2.cols ? mat_get(&s2, 0, i + 1) : 0;
                    // The slope in standard deviations: a coefficient of 2 with variances 9 for
                    // the regressor and 36 for y gives 2 * sqrt(9 / 36) = 1.
                    rd_res("%9.0g", sx > 0 && sy > 0 ? bi * std::sqrt(sx / sy) : MV_SYS);
                }
            } else if (!t->noci) {
                out_spaces(4);
                rd_cell(t->cformat, "%9.0g", 9, r.lo);
                out_spaces(3);
                rd_cell(t->cformat, "%9.0g", 9, r.hi);
            }
        }
        out_newline();
        util_poll_events();
        if (break_flag) return 1;
    }
    // With plus the table ends in a separator instead of its bottom rule, so further rows can
    // follow.
    if (plus) est_tab_sep_plain();
    else est_tab_bottom();
    return 0;
}

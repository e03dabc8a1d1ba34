/*
 * Prints coefficient tables 78 columns wide from the current estimates: rules, label rows, a
 * header, one row per coefficient, and the lines on observations, chi-squared and clusters. A
 * caller opens with a rule, queues labels, prints the header, then a separator, the coefficient
 * rows and a closing rule; est_mlout runs that whole sequence. The label queue and an optional
 * override of the degrees of freedom live in one state object shared by these steps, so their
 * order matters. Numbers come from the posted _b and VCE matrices, their column stripe and the e()
 * results.
 */
#include "matrix/est/est_table.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "interp/expr/est_results.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/syntax/options.h"
#include "interp/exec/prefix.h"
#include "interp/syntax/syn_cmd_spec.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/tsops.h"
#include "interp/syntax/varlist.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_post.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes_rowlabel.h"
#include "matrix/stripes/stripes.h"
#include "numeric/dist_beta.h"
#include "numeric/gammadist.h"
#include "numeric/maximiser.h"
#include "numeric/normal.h"

namespace {

// State carried between the separate calls that make up one table. pending holds the newest label
// until a later label or the header prints it. df counts for table_df only while df_set is true;
// otherwise e(df_r) is read.
struct tab_state {
    std::string pending;     // the label of the header row
    bool printed = false;    // a label row was printed since the top rule
    double nobs = MV_SYS;    // the settings the displays take from the results
    double n2 = MV_SYS;
    double df = MV_SYS;
    bool df_set = false;
};
tab_state TS;

int width_of(const char* s) { return u8_display_width(s, static_cast<long>(std::strlen(s))); }

void text_out(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_text(s);
}

void result_out(const char* s)
{
    out_level_scope lv(OUT_RESULT);
    out_text(s);
}

void ovtx_out(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx(s);
}

// A label right-aligned to end in column 12, then " |".
void label_cell(const char* shown)
{
    out_level_scope lv(OUT_TEXT);
    out_spaces(12 - width_of(shown));
    out_text(shown);
    out_ovtx(" {c |}");
}

// e(df_r) rounded, or -1 for the normal distribution.
double table_df()
{
    // Missing values sort at or above MV_SYS, so the test below catches an absent e(df_r) as well
    // as an override set to missing. Both give -1, which the header and the statistics take as the
    // normal distribution.
    const double d = TS.df_set ? TS.df : res_e_get_scalar("df_r");
    return d < MV_SYS ? std::round(d) : -1;
}

std::string level_text(double level)
{
    char buf[32];
    snprintf(buf, sizeof buf, "%g", level);
    std::string s = buf;
    // Swaps the point for a comma only when two digits come before it: 97.5 becomes 97,5, while 95
    // has no third character and stays as it is.
    if (set_dp_comma && s.size() > 2 && s[2] == '.') s[2] = ',';
    return s;
}

// One element's parts from the stripe.
struct elem_parts {
    std::string eq, op, name;
};

elem_parts parts_of(const ms_stripe* s, int32_t i)
{
    char eq[MS_EQ_MAX + 1] = "", op[MS_OP_MAX + 8] = "", name[MS_SPEC_NAME_MAX + 1] = "";
    ms_get_parts(s, i, eq, sizeof eq, op, sizeof op, name, sizeof name);
    return {eq, op, name};
}

// The operator text as the split layout shows it: "--" for none, a lone
// letter completed with 1.
std::string op_shown(const std::string& op)
{
    // Drops the closing point first, so "L." becomes "L" and then "L1", "L2." becomes "L2", and an
    // empty operator becomes "--". The caller puts the point back.
    std::string o = op;
    if (!o.empty() && o.back() == '.') o.pop_back();
    if (o.empty()) return "--";
    if (o.size() == 1 && std::strchr("DFLS", o[0])) return o + "1";
    return o;
}

// The row label of element i: plain names right-aligned; with operators
// (and the operator flag on) a run of one variable under several
// operators gets a name row, then each element its operator text.
void row_label(const ms_stripe* s, int32_t i)
{
    // Leaves the last label's line open, because the caller prints the numbers behind it. Rows
    // that carry no numbers end their own line here.
    const elem_parts p = parts_of(s, i);
    if (!est_has_opnames()) {
        const std::string full = p.op + p.name;
        label_cell(p.op.empty() ? syn_name_abbrev(full.c_str(), 12) : syn_tsname_abbrev(full.c_str(), 12));
        return;
    }
    // A run is a stretch of neighbouring elements with the same name in the same equation. For x,
    // L.x, L2.x the rows are x, then --., L1. and L2.; an x without operator that stands alone
    // gets a single row with its name.
    const bool starts_run = i == 0 || !ms_same_eq(s, i - 1, i) || parts_of(s, i - 1).name != p.name;
    const bool continues = i + 1 < ms_count(s) && ms_same_eq(s, i, i + 1) && parts_of(s, i + 1).name == p.name;
    if (p.op.empty() && starts_run && !continues) {
        label_cell(syn_name_abbrev(p.name.c_str(), 12));
        return;
    }
    if (starts_run) {
        label_cell(syn_name_abbrev(p.name.c_str(), 12));
        out_newline();
    }
    std::string op = op_shown(p.op);
    // Ten columns a piece, not twelve, so that the last piece still fits the cell with its point
    // added. The cut is made by display columns and turned into bytes, which keeps multibyte text
    // aligned.
    while (width_of(op.c_str()) > 10) {
        const long cut = u8_cols_to_bytes(op.c_str(), static_cast<long>(op.size()), 10, 0);
        label_cell(op.substr(0, static_cast<size_t>(cut)).c_str());
        out_newline();
        op = op.substr(static_cast<size_t>(cut));
    }
    label_cell((op + ".").c_str());
}

// The offset row of equation eq: e(offset), else e(offset#).
void offset_row(int32_t eq)
{
    char text[256] = "";
    // e(offset) wins over the numbered macros. Without it the equation number, counted from 0,
    // selects the macro: eq 0 or a negative eq reads offset1, eq 1 reads offset2. No macro or an
    // empty one prints nothing.
    if (res_e_find("offset") == RES_FOUND_MACRO) {
        res_e_get_macro("offset", text, sizeof text);
    } else {
        char name[32];
        snprintf(name, sizeof name, "offset%d", eq < 0 ? 1 : eq + 1);
        if (res_e_find(name) != RES_FOUND_MACRO) return;
        res_e_get_macro(name, text, sizeof text);
    }
    if (!text[0]) return;
    std::string t = text, var = t;
    // A length above 4 guarantees at least one character between the parentheses. "ln(pop)" has 7
    // characters, so substr(3, 3) gives pop and the row is marked as exposure; "ln()" stays an
    // offset.
    const bool exposure = t.size() > 4 && t.compare(0, 3, "ln(") == 0 && t.back() == ')';
    if (exposure) var = t.substr(3, t.size() - 4);
    const char* shown = syn_name_abbrev(var.c_str(), 12);
    out_level_scope lv(OUT_TEXT);
    if (est_has_opnames()) {
        out_text(shown);
        out_spaces(12 - width_of(shown));
    } else {
        out_spaces(12 - width_of(shown));
        out_text(shown);
    }
    out_ovtx(" {c |}");
    // Both texts are 11 columns wide, which ends them at the same column.
    out_text(exposure ? " (exposure)" : "   (offset)");
    out_newline();
}

void num_out(const char* fmt, double x)
{
    out_level_scope lv(OUT_RESULT);
    out_text(fmt_num(fmt, x));
}

}  // namespace

// Works out one coefficient's row; whatever can't be computed stays missing. The statistic and p
// value always belong to the untransformed b. With b = 0.5, v = 0.04 and crit = 1.96, s is 0.2, z
// is 2.5 and the limits are 0.108 and 0.892. With eform the coefficient becomes 1.649, its
// standard error 1.649 * 0.2 = 0.330, and the limits exp(0.108) = 1.114 and exp(0.892) = 2.440.
void est_coef_stats(bool eform, double crit, double df, double b, double v, est_coef_row* out)
{
    *out = {MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS, MV_SYS};
    out->coef = eform ? std::exp(b) : b;
    // exp() can overflow to infinity or reach the range of the missing codes; both are turned into
    // plain missing.
    if (!std::isfinite(out->coef) || out->coef >= MV_SYS) out->coef = MV_SYS;
    if (v > 0 && v < MV_SYS) {
        const double s = std::sqrt(v);
        out->se = s;
        const double z = b / s;
        out->p = df < 0 ? 2 * dist_normal(-std::fabs(z)) : dist_tprob(z, df);
        // The p value is taken before this cut, so it survives when the statistic is blanked. Up
        // to 9999 the value, sign and two decimals fit the 8 columns of its format.
        out->stat = std::fabs(z) > 9999 ? MV_SYS : z;
        if (crit < MV_SYS) {
            out->lo = b - crit * s;
            out->hi = b + crit * s;
        }
        if (eform) {
            if (out->coef < MV_SYS) {
                out->se = out->coef * s;
                if (out->lo < MV_SYS) out->lo = std::exp(out->lo);
                if (out->hi < MV_SYS) out->hi = std::exp(out->hi);
            } else {
                // Without a representable exp(b) the scaled error and limits mean nothing, so they
                // go missing too, while the statistic and p value remain.
                out->se = out->lo = out->hi = MV_SYS;
            }
        }
    }
}

double est_crit_value(double level, double df)
{
    // Refits (a bootstrap, a simulation) ask for the same value again and
    // again, and the t quantile is dearer than a small fit's arithmetic:
    // the last one is kept.
    static struct {
        double level = -1, df = 0, value = 0;
    } last;
    // Comparing bits instead of values lets a NaN argument match itself and keeps 0 and -0 apart.
    // Both arguments must match, since the same level gives another value under other degrees of
    // freedom.
    if (std::bit_cast<uint64_t>(level) == std::bit_cast<uint64_t>(last.level) &&
        std::bit_cast<uint64_t>(df) == std::bit_cast<uint64_t>(last.df))
        return last.value;
    // Level 95 gives a = 0.05: the normal quantile at 0.975 is about 1.96, and the t value with an
    // upper tail of 0.025 and 10 degrees of freedom is about 2.228.
    const double a = 1 - level / 100;
    const double value = df < 0 ? dist_invnormal(1 - a / 2) : dist_invttail(a / 2, df);
    last = {level, df, value};
    return value;
}

void est_tab_top()
{
    // Opening a table drops leftovers of an earlier one; a stale printed flag would make the first
    // label or the header emit a stray line break.
    TS.pending.clear();
    TS.printed = false;
    ovtx_out("{hline 13}{c TT}{hline 64}\n");
}

void est_tab_rule()
{
    TS.pending.clear();
    TS.printed = false;
    ovtx_out("{hline 78}\n");
}

void est_tab_label(const char* text)
{
    // Labels are printed one call late: each call prints the previous label and keeps its own. The
    // last one thus stays pending and lands on the title line of the header. A printed label
    // leaves its line open, so the break is owed by the next label or by the header.
    if (!TS.pending.empty()) {
        if (TS.printed) out_newline();
        label_cell(syn_name_abbrev(TS.pending.c_str(), 12));
        TS.printed = true;
    }
    TS.pending = text ? text : "";
}

void est_tab_header(const char* title) { est_tab_header_full(table_df(), title, nullptr, nullptr, false, false); }

void est_tab_header_df(double df, const char* title) { est_tab_header_full(df, title, nullptr, nullptr, false, false); }

void est_tab_header_plain(const char* title)
{
    est_tab_header_full(-2, title, nullptr, nullptr, false, false);
}

void est_tab_header_full(double df, const char* title, const char* label, const char* prefix, bool no_bar, bool beta)
{
    est_tab_header_cols(df, title, label, prefix, no_bar, beta, est_tab_layout{});
}

void est_tab_header_cols(double df, const char* title, const char* label, const char* prefix, bool no_bar, bool beta,
                         const est_tab_layout& cols)
{
    // df selects the header as well as the distribution: -2 leaves out the statistic, p value and
    // interval titles, another negative value prints z, and the rest print t.
    const bool plain = df == -2;
    char vce[256];
    est_get_vcetype(vce, sizeof vce);
    if (vce[0]) {
        out_level_scope lv(OUT_TEXT);
        // The variance type shares the line of the last printed label when there is one. Otherwise
        // the 14 columns of label cell and bar are filled here first.
        if (!TS.printed) {
            out_spaces(13);
            if (no_bar) out_space();
            else out_ovtx("{c |}");
        }
        // Half the text's width is subtracted to centre it over the standard errors: "Robust" is 6
        // wide and gets 15 spaces.
        out_spaces(18 - width_of(vce) / 2);
        out_text(vce);
        out_newline();
    } else if (TS.printed) {
        out_newline();
    }
    // The pending label: the part after the first "." is the name, the
    // part before it an operator prefix.
    std::string pend = label ? label : TS.pending;
    std::string pre = prefix ? prefix : "";
    // Only a queued label is split, "D.x" giving prefix D and name x. A label passed by the caller
    // is kept whole, with the prefix argument as its operator.
    if (!label) {
        const size_t dot = pend.find('.');
        if (dot != std::string::npos) {
            pre = pend.substr(0, dot);
            pend = pend.substr(dot + 1);
        }
    }
    const char* bar = no_bar ? " " : " {c |}";
    {
        out_level_scope lv(OUT_TEXT);
        // An operator and name too wide for the cell are stacked: the operator is broken into
        // pieces of 12 columns on lines of their own, and the name alone shares the line with the
        // titles.
        if (est_has_opnames() && !pre.empty() && width_of((pre + "." + pend).c_str()) > 12) {
            std::string p = pre;
            while (width_of(p.c_str()) > 12) {
                const long cut = u8_cols_to_bytes(p.c_str(), static_cast<long>(p.size()), 12, 0);
                out_text(p.substr(0, static_cast<size_t>(cut)).c_str());
                out_ovtx(bar);
                out_newline();
                p = p.substr(static_cast<size_t>(cut));
            }
            const std::string head = p + ".";
            out_spaces(12 - width_of(head.c_str()));
            out_text(head.c_str());
            out_ovtx(bar);
            out_newline();
            const char* n = syn_name_abbrev(pend.c_str(), 12);
            out_spaces(12 - width_of(n));
            out_text(n);
        } else {
            const std::string whole = est_has_opnames() && !pre.empty() ? pre + "." + pend : pend;
            const char* n = est_has_opnames() && !pre.empty() ? syn_tsname_abbrev(whole.c_str(), 12)
                                                              : syn_name_abbrev(whole.c_str(), 12);
            out_spaces(12 - width_of(n));
            out_text(n);
        }
        out_ovtx(bar);
        out_textf("%11s", title ? title : "");
        if (cols.legend == 1) {
            out_text("  Legend");
        } else if (cols.legend == 2) {
            out_text("   Std. Err.  Legend");
        } else if (!plain) {
            const char letter = df < 0 ? 'z' : 't';
            out_text("   Std. Err.");
            out_textf("      %c", letter);
            if (!cols.nopvalues) out_textf("    P>|%c|", letter);
            if (beta) {
                // The 9 columns of the p value title are made up with spaces when it is left out,
                // so Beta stays in the same column.
                out_spaces(cols.nopvalues ? 30 : 21);
                out_text("Beta");
            } else if (!cols.noci) {
                const std::string lv_text = level_text(syn_conf_level > 0 ? syn_conf_level : set_level);
                // Shrinks the gap as the level's text grows, 5 spaces for 95 and 3 for 97.5, which
                // holds the right edge still.
                out_spaces(7 - static_cast<int>(lv_text.size()));
                out_textf("[%s%% Conf. Interval]", lv_text.c_str());
            }
        }
        out_newline();
    }
    TS.pending.clear();
}

void est_tab_sep(const char* eq_label)
{
    ovtx_out("{hline 13}{c +}{hline 64}\n");
    if (eq_label && *eq_label) {
        const char* shown = syn_name_abbrev(eq_label, 12);
        result_out(shown);
        out_level_scope lv(OUT_TEXT);
        out_spaces(13 - width_of(shown));
        out_ovtx("{c |}");
        out_newline();
    }
}

void est_tab_sep_plain() { ovtx_out("{hline 13}{c +}{hline 64}\n"); }

void est_tab_bottom() { ovtx_out("{hline 13}{c BT}{hline 64}\n"); }

// Prints rows first to end - 1 of the stripe, or the whole stripe when first is negative. In that
// second case the last n_anc elements are ancillary: eform leaves them out, otherwise they follow
// a separator. Returns 950 without _b or its stripe, and 1 on a break.
int32_t est_tab_coefs(bool eform, int32_t n_anc, int32_t row, int32_t first, int32_t end, int32_t eq, bool with_vce)
{
    // Matrix lookup depends on this global kind. It has to go back to OBJ_MATRIX before any
    // return, or later lookups would search the estimation matrices.
    mat_cur_kind = RES_K_EST;
    mat_handle b, v;
    mat_lookup("_b", &b);
    if (with_vce) mat_lookup("VCE", &v);
    mat_cur_kind = OBJ_MATRIX;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s || !b.object) return err_rc(950);
    const int32_t n = ms_count(s);
    bool explicit_range = first >= 0;
    if (!explicit_range) {
        first = 0;
        end = eform ? n - n_anc : n;
    }
    // With an explicit range or eform this equals end, an index the loop never reaches, so no row
    // counts as ancillary and the offset row is printed after the loop.
    const int32_t anc_first = explicit_range || eform ? end : n - n_anc;
    const double df = with_vce ? table_df() : -1;
    const double crit = est_crit_value(syn_conf_level > 0 ? syn_conf_level : set_level, df);
    bool sep_done = false;
    const int32_t n_shown_anc = end - anc_first;
    // Factor variables are labelled by term and level, base levels hidden.
    const bool fv = ms_has_fvinfo(s) != 0;
    ms_table_opts topt;
    topt.allbaselevels = topt.baselevels = 0;
    topt.emptycells = topt.omitted = topt.lstretch = 1;
    // Levels read by their value labels, as in the regression table.
    ms_disp_opts dopt;
    dopt.summary = 1;
    dopt.fvlabel = static_cast<uint8_t>(set_fvlabel);
    dopt.fvwrap = std::max(0, static_cast<int32_t>(set_fvwrap) - 1);
    dopt.fvwrapon = static_cast<uint8_t>(set_fvwrapon);
    ms_einfo info;
    ms_einfo_init(&info);
    int32_t owed = -1;
    for (int32_t i = first; i < end && i < n; ++i) {
        const elem_parts p = parts_of(s, i);
        if (eform && p.name == "_cons" && p.op.empty()) continue;
        // The offset belongs to the main coefficients, so it goes above the separator. sep_done
        // also keeps it from being printed again at the end.
        if (i == anc_first && !sep_done) {
            offset_row(eq);
            est_tab_sep_plain();
            sep_done = true;
        }
        if (!fv) row_label(s, i);
        else if (!ms_coef_row_label(&info, &topt, &dopt, s, first, i, &owed)) continue;
        // A "_b" of one row per equation is read in stripe order.
        const bool by_rows = b.rows > 1 && i >= b.cols && i < b.rows * b.cols;
        // With a 2 by 3 _b, element 4 is row 1, column 1. Its variance is then at 1 + 1 * 3 = 4 on
        // the diagonal of VCE, which runs in stripe order.
        const int32_t brow = by_rows ? i / b.cols : row, bcol = by_rows ? i % b.cols : i;
        const double bi = bcol < b.cols ? mat_get(&b, brow, bcol) : MV_SYS;
        if (!with_vce) {
            out_spaces(2);
            num_out("%9.0g", eform ? std::exp(bi) : bi);
            out_spaces(2);
        } else {
            const int64_t at = bcol + static_cast<int64_t>(brow) * b.cols;
            const double vi = at < v.rows ? mat_get(&v, static_cast<int32_t>(at), static_cast<int32_t>(at)) : MV_SYS;
            est_coef_row r;
            est_coef_stats(eform, crit, df, bi, vi, &r);
            out_spaces(2);
            // A zero coefficient without a positive variance was not estimated, so a note replaces
            // its numbers. With eform and no factor variables it shows as exp(0) = 1 with a
            // missing standard error.
            if (bi == 0 && !(vi > 0 && vi < MV_SYS)) {
                if (fv) {
                    text_out(info.base ? "  (base)" : info.empty ? "  (empty)" : info.omitted ? "(omitted)" : "(dropped)");
                } else if (eform) {
                    num_out("%9.0g", 1);
                    out_spaces(2);
                    num_out("%9.0g", MV_SYS);
                } else {
                    text_out(ms_is_base(s, i) ? "  (base)" : "(dropped)");
                }
            } else {
                num_out("%9.0g", r.coef);
                out_spaces(2);
                num_out("%9.0g", r.se);
                // Ancillary rows stop after the standard error. The first of them carries the note
                // for the whole group, with one space less for the plural so that both forms end
                // at the same column.
                if (i < anc_first) {
                    out_space();
                    num_out("%8.2f", r.stat);
                    out_spaces(3);
                    num_out("%5.3f", r.p);
                    out_spaces(4);
                    num_out("%9.0g", r.lo);
                    out_spaces(3);
                    num_out("%9.0g", r.hi);
                } else if (i == anc_first) {
                    out_spaces(n_shown_anc == 1 ? 10 : 9);
                    text_out(n_shown_anc == 1 ? "(Ancillary parameter)" : "(Ancillary parameters)");
                }
            }
        }
        out_newline();
        util_poll_events();
        // A break leaves the table without its closing rule; est_mlout passes the code straight
        // on.
        if (break_flag) return 1;
    }
    if (!sep_done) offset_row(eq);
    return 0;
}

int32_t est_tab_coefs_eq(bool eform, int32_t n_anc, int32_t row)
{
    // The row of _b also serves as the equation number, so row 1 looks for offset2.
    return est_tab_coefs(eform, n_anc, row, -1, 0, row, true);
}

int32_t est_tab_coefs_df(bool eform, int32_t n_anc, double df, int32_t row)
{
    // The override is put back after the rows whatever code they return, so it can't leak into the
    // next table. A negative df is stored as missing, which table_df turns into the normal
    // distribution.
    const bool had = TS.df_set;
    const double old = TS.df;
    TS.df_set = true;
    TS.df = df < 0 ? MV_SYS : df;
    const int32_t rc = est_tab_coefs(eform, n_anc, row, -1, 0, 0, true);
    TS.df_set = had;
    TS.df = old;
    return rc;
}

void est_tab_nobs(bool converged, const char* note, double nobs)
{
    out_newline();
    int col = 0;
    out_level_scope lv(OUT_TEXT);
    if (!converged) {
        if (note && *note) {
            out_text(note);
            out_newline();
        }
        out_ovtx("{bf:convergence not achieved}");
        // The visible width of the message; the {bf:} markup takes up no columns and must not be
        // counted.
        col = 24;
    } else if (note && *note) {
        out_text(note);
        col = width_of(note);
    }
    out_spaces(50 - col);
    out_text("Number of obs   = ");
    num_out("%10.0fc", nobs);
    out_newline();
}

namespace {

// "Log likelihood = -12.345678": the criterion's name capitalised and its
// value; its width.
int criterion_line(const ml_settings& rec)
{
    std::string name = rec.crittype[0] ? rec.crittype : "log likelihood";
    if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    out_level_scope lv(OUT_TEXT);
    out_text(name.c_str());
    out_text(" = ");
    const std::string value = fmt_num("%10.0g", rec.ll);
    // Formatted a second time just to measure it, as the caller pads by the returned width.
    num_out("%10.0g", rec.ll);
    return width_of(name.c_str()) + 3 + width_of(value.c_str());
}

}  // namespace

void est_tab_chi2(const ml_settings& rec)
{
    double stat = res_e_get_scalar("chi2");
    if (!(stat < MV_SYS)) stat = res_e_get_scalar("F");
    const double dfm = res_e_get_scalar("df_m");
    const bool pseudo = res_e_find("r2_p") == RES_FOUND_SCALAR;
    std::string label;
    if (res_e_find("chi2type") == RES_FOUND_MACRO) {
        char t[64];
        res_e_get_macro("chi2type", t, sizeof t);
        label = std::string(t).substr(0, 4);
    }
    std::string note;
    if (rec.stop == 3) note = "(stopped after " + std::to_string(rec.iterations) + " iterations)";
    else if (rec.stop == 4) note = "(estimated coefficients questionable)";
    out_level_scope lv(OUT_TEXT);
    out_text(note.c_str());
    out_spaces(50 - width_of(note.c_str()));
    int used = 0;
    if (!label.empty()) {
        // When the Wald statistic is missing its label becomes a help link. The width counted
        // below is still that of the bare label, because the markup isn't shown.
        if (!(stat < MV_SYS) && label == "Wald") out_ovtx("{help j_robustsingular:Wald}");
        else out_text(label.c_str());
        out_space();
        used = width_of(label.c_str()) + 1;
    }
    out_text("chi2(");
    char df[32];
    snprintf(df, sizeof df, "%.0f", dfm < MV_SYS ? std::round(dfm) : 0.0);
    result_out(dfm < MV_SYS ? df : ".");
    out_text(")");
    used += 6 + width_of(dfm < MV_SYS ? df : ".");
    // Brings the equals sign to the column used by the other lines: "Wald chi2(3)" takes 5 + 6 + 1
    // = 12 columns and gets 4 spaces.
    out_spaces(16 - used);
    out_text("= ");
    // Very large values switch to exponent form to stay within 10 columns.
    num_out(stat < MV_SYS && std::fabs(stat) > 1e7 ? "%10.0e" : "%10.2f", stat);
    out_newline();
    const double p = stat < MV_SYS && dfm < MV_SYS ? dist_chi2tail(stat, std::round(dfm)) : MV_SYS;
    if (pseudo) {
        out_spaces(50);
        out_text("Prob > chi2     = ");
        num_out("%10.4f", p);
        out_newline();
        // The argument is evaluated first, so the criterion is printed before the spaces that fill
        // the line up to column 50.
        out_spaces(50 - criterion_line(rec));
        const double r2 = res_e_get_scalar("r2_p");
        out_text("Pseudo R2       = ");
        num_out(r2 < MV_SYS && std::fabs(r2) > 1000 ? "%10.0e" : "%10.4f", r2);
    } else {
        out_spaces(50 - criterion_line(rec));
        out_text("Prob > chi2     = ");
        num_out("%10.4f", p);
    }
    out_newline();
    out_newline();
}

void est_tab_vce_note()
{
    char var[256], count[64], prefix[64];
    est_get_clustvar(var, sizeof var);
    if (!var[0]) return;
    est_get_nclust(count, sizeof count);
    est_get_prefix(prefix, sizeof prefix);
    const bool rep = std::strcmp(prefix, "bootstrap") == 0 || std::strcmp(prefix, "jackknife") == 0;
    std::string head = rep ? "(Replications based on " : "(Std. Err. adjusted for ";
    std::string mid = count[0] ? " clusters in " : (rep ? "clustering on " : "clustering on ");
    if (!count[0]) head = rep ? "(Replications based on " : "(Std. Err. adjusted for ";
    const std::string tail = std::string(var) + ")";
    const int w = width_of(head.c_str()) + width_of(count) + width_of(mid.c_str()) + width_of(tail.c_str());
    out_level_scope lv(OUT_TEXT);
    // Right-aligns the note with the table's edge at column 78.
    out_spaces(78 - w);
    out_text(head.c_str());
    if (count[0]) result_out(count);
    out_text(mid.c_str());
    out_text(tail.c_str());
    out_newline();
}

int32_t est_mlout(const est_mlout_opts& o)
{
    const char* eform = o.eform;
    const bool has_eform = eform[0] != 0;
    const bool first = o.first, plus = o.plus;
    const int32_t neq = o.neq;
    const int32_t cls = est_last_class();
    // Checked before r() is cleared, so a refused call leaves the earlier results in place.
    if (cls != 6 && cls != 7) return err_rc(301);
    est_gamma g{};
    const bool have = est_gamma_read(&g);
    res_r_clear();
    for (double& s : res_legacy_slots) s = MV_SYS;
    TS.nobs = have && g.nobs > 0 ? g.nobs : MV_SYS;
    TS.n2 = have && g.k > 0 ? g.k : MV_SYS;
    // Without readable results or coefficients the call succeeds and prints nothing, with r()
    // already cleared.
    if (!have || !g.has_b) return 0;
    const ms_stripe* s = ms_find("colnames", RES_K_EST_STRIPE);
    if (!s) return err_rc(950);

    est_tab_vce_note();
    est_tab_top();
    est_tab_label(g.depvar);
    const char* title = has_eform ? eform : "Coef.";
    if (g.has_v) est_tab_header(title);
    else est_tab_header_plain(title);
    int32_t rc = 0;
    const bool eqnames = g.has_eqnames != 0;
    // With equation names and first, the leading equation is shown alone and without its name.
    // Otherwise each equation gets a named separator, up to neq of them, or all when neq is 0 or
    // less. Without equation names the whole stripe is one block.
    if (eqnames && first) {
        est_tab_sep_plain();
        int32_t end = 1;
        while (end < ms_count(s) && ms_same_eq(s, 0, end)) ++end;
        rc = est_tab_coefs(has_eform, 0, 0, 0, end, 0, g.has_v != 0);
    } else if (eqnames) {
        const int32_t n_eq = ms_neq(s);
        for (int32_t e = 0; e < n_eq && (neq <= 0 || e < neq) && rc == 0; ++e) {
            int32_t f = 0, end = 0;
            // Equations are numbered from 1 here, but e itself goes on to est_tab_coefs, whose
            // offset lookup counts from 0.
            if (ms_eq_range(s, e + 1, 1, &f, &end)) continue;
            char eqname[MS_EQ_MAX + 1];
            ms_get_eqname(s, f, eqname, sizeof eqname);
            est_tab_sep(eqname);
            rc = est_tab_coefs(has_eform, 0, 0, f, end, e, g.has_v != 0);
        }
    } else {
        est_tab_sep_plain();
        rc = est_tab_coefs(has_eform, 0, 0, -1, 0, 0, g.has_v != 0);
    }
    if (rc) return rc;
    // With plus the table is left open by a crossing rule, so the caller can add rows and must
    // close it.
    if (plus) est_tab_sep_plain();
    else est_tab_bottom();
    return 0;
}

int32_t est_display_prepare(const std::string& rest)
{
    // r() and the legacy slots are emptied before the class is tested, so they are lost even when
    // 301 is returned.
    res_r_clear();
    for (double& s : res_legacy_slots) s = MV_SYS;
    const int32_t cls = est_last_class();
    if (cls == 0) return err_rc(301);
    if (cls != 6 && cls != 7) {
        TS.nobs = res_e_get_scalar("N");
    } else {
        est_gamma g{};
        if (est_gamma_read(&g)) {
            // Counts that aren't positive leave the earlier settings in TS unchanged.
            if (g.nobs > 0) TS.nobs = g.nobs;
            if (g.k > 0) TS.n2 = g.k;
        }
        TS.df = res_e_get_scalar("df_r");
    }
    // The command word and its space take 17 characters; the 20 reserved here keep the finished
    // line within the macro length limit. The sum is made in 64 bits so that it can't wrap.
    if (static_cast<int64_t>(rest.size()) + 20 > macrolen) return err_rc(198);
    const std::string line = "_ereturn_display " + rest;
    return exec_text(line.c_str());
}

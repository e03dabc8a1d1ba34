/*
 * Prints analysis-of-variance tables in two layouts that share their code and differ only in a
 * constant record of widths, labels and formats, looked up from the style. The body goes through
 * one row printer for model, terms, residual and total, and the grouping routine decides when a
 * term is repeated as an error term. A row has no F when its caller passes MV_SYS for it. Events
 * are polled after rows and rules, and break_flag is tested between steps, so a caller must stop
 * on a return of 1.
 */
#include "stats/anova/anova_table.h"

#include <cmath>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/utf8.h"
#include "numeric/dist_beta.h"

namespace {

// What the two layouts set apart.
struct tab_layout {
    // The fit block.
    int32_t fit_indent;
    const char* nobs_label;
    bool nobs_commas;        // N by %10.0fc, else its integer part by %8.0f
    // In both layouts indent, label, number and gap add up to 55 columns, so the right-hand labels
    // line up: 27 + 15 + 8 + 5 for cells, 25 + 16 + 10 + 4 for regress. Change one width and
    // another must make up for it.
    int32_t fit_gap;         // before the right-hand column
    const char* rmse_label;
    bool rmse_missing;       // a missing MSE shows as missing, not as its root
    // The table.
    const char* head_partial;
    const char* head_seq;
    bool pad_as_text;        // a label's padding is written at the text level
    const char* ss_fmt;      // SS and MS
    bool df_commas;          // df by %10.0fc after a blank, else by %6d
    int32_t ms_lead;         // blanks before MS
    // Written even when no F follows, unlike f_lead and p_lead, which go out only with an F.
    int32_t ms_trail;        // blanks after MS, F or not
    int32_t f_lead;          // blanks before F
    int32_t p_lead;          // blanks before its p-value
};

constexpr tab_layout layout_cells = {
    27, "Number of obs =", false, 5, "Root MSE      =", false,
    "                  Source {c |}  Partial SS    df       MS           F     Prob > F\n",
    "                  Source {c |}    Seq. SS     df       MS           F     Prob > F\n",
    false, "%11.0g", false, 1, 0, 3, 4,
};

// The widths after the bar's blank sum to 51 here (10 + 1 + 10 + 2 + 10 + 2 + 0 + 8 + 1 + 7) as
// they do for cells (11 + 6 + 1 + 11 + 0 + 3 + 8 + 4 + 7), which is what lets both share the
// 52-wide rule.
constexpr tab_layout layout_regress = {
    25, "Number of obs = ", true, 4, "Root MSE      =   ", true,
    "                  Source {c |} Partial SS         df         MS        F    Prob>F\n",
    "                  Source {c |}    Seq. SS         df         MS        F    Prob>F\n",
    true, "%10.0g", true, 2, 2, 0, 1,
};

const tab_layout& layout_of(anova_tab_style st) { return st == anova_tab_style::cells ? layout_cells : layout_regress; }

void tab_txt(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx(s);
}

void tab_result(const char* s)
{
    out_level_scope lv(OUT_RESULT);
    out_text(s);
}

}  // namespace

int32_t anova_tab_fit(anova_tab_style st, const reg_fit& f)
{
    const tab_layout& L = layout_of(st);
    out_newline();
    out_level_scope lv(OUT_TEXT);
    out_spaces(L.fit_indent);
    out_text(L.nobs_label);
    if (L.nobs_commas) {
        tab_result(fmt_num("%10.0fc", f.N));
    } else {
        out_level_scope r(OUT_RESULT);
        // Truncated first because %8.0f rounds: a sum of weights of 99.6 shows as 99, not 100.
        out_textf("%8.0f", std::trunc(f.N));
    }
    out_spaces(L.fit_gap);
    out_text("R-squared     =");
    // A missing R-squared leaves its label with nothing after it.
    if (f.r2 < MV_SYS) tab_result(fmt_num("%8.4f", f.r2));
    out_newline();
    if (break_flag) return 1;
    out_spaces(L.fit_indent);
    out_text(L.rmse_label);
    // The negated comparison sends any MSE at or above MV_SYS, and a NaN, to plain missing before
    // a root is taken.
    tab_result(fmt_num("%8.0g", L.rmse_missing && !(f.mse < MV_SYS) ? MV_SYS : std::sqrt(f.mse)));
    out_spaces(L.fit_gap);
    out_text("Adj R-squared =");
    if (f.r2_a < MV_SYS) tab_result(fmt_num("%8.4f", f.r2_a));
    out_newline();
    return 0;
}

void anova_tab_rule(anova_tab_style st, int32_t w)
{
    (void)st;
    // Blanks and dashes together fill 25 columns, so the plus falls in column 26 under the bars of
    // the rows. With w = 12 that is 13 blanks and 12 dashes; w must not exceed 25.
    out_spaces(25 - w);
    tab_txt(("{hline " + std::to_string(w) + "}{c +}{hline 52}\n").c_str());
    util_poll_events();
}

int32_t anova_tab_header(anova_tab_style st, bool sequential, int32_t w)
{
    const tab_layout& L = layout_of(st);
    out_newline();
    tab_txt(sequential ? L.head_seq : L.head_partial);
    anova_tab_rule(st, w);
    return break_flag ? 1 : 0;
}

// Only the last label line carries the numbers: a newline is written before each further label
// line, never after the last, so the cursor is still to the right of the bar when the loop ends.
void anova_tab_row(anova_tab_style st, const std::string lines[4], int32_t df, int32_t dendf, double ss, double F)
{
    const tab_layout& L = layout_of(st);
    // Labels fill their lines from the first, so the first empty one ends them.
    for (int i = 0; i < 4 && !lines[i].empty(); ++i) {
        if (i) out_newline();
        // Padding goes by display width, not bytes, so that a label with multibyte characters
        // still ends in column 24.
        const int wd = u8_display_width(lines[i].c_str(), static_cast<long>(lines[i].size()));
        {
            out_level_scope lv(L.pad_as_text ? static_cast<uint8_t>(OUT_TEXT) : out_level);
            if (wd < 24) out_spaces(24 - wd);
        }
        {
            out_level_scope lv(OUT_TEXT);
            out_text(lines[i].c_str());
        }
        tab_txt(" {c |} ");
    }
    out_level_scope lv(OUT_RESULT);
    // With no degrees of freedom the sum of squares prints as 0 whatever was passed, and the test
    // below drops MS, F and p, which also avoids a division by zero.
    out_text(fmt_num(L.ss_fmt, df == 0 ? 0 : ss));
    if (L.df_commas) {
        out_space();
        out_text(fmt_num("%10.0fc", df));
    } else {
        out_textf("%6d", df);
    }
    if (df != 0) {
        out_spaces(L.ms_lead);
        // A missing SS must stay missing; dividing its code by df would give an ordinary-looking
        // number.
        out_text(fmt_num(L.ss_fmt, ss < MV_SYS ? ss / df : MV_SYS));
        out_spaces(L.ms_trail);
        // An F of 99999999 or more is left blank together with its p-value, just like a missing
        // one.
        if (F < MV_SYS && F < 99999999) {
            out_spaces(L.f_lead);
            out_text(fmt_num("%8.2f", F));
            out_spaces(L.p_lead);
            out_text(fmt_num("%7.4f", dist_ftail(F, df, dendf)));
        }
    }
    out_newline();
    util_poll_events();
}

int32_t anova_tab_body(anova_tab_style st, const reg_fit& f, int32_t w, const std::vector<int32_t>& links,
                       const std::vector<anova_term_vals>& vals,
                       const std::function<void(size_t, std::string[4])>& label)
{
    std::string lines[4];
    lines[0] = "Model";
    anova_tab_row(st, lines, f.df_m, f.df_r, f.mss, f.F);
    tab_txt("                         {c |}\n");
    if (anova_group_rows(
            links, vals, f.df_r,
            [&](size_t i, int32_t df, int32_t df2, double ss, double F) {
                // The array is reused from term to term without being cleared, so label must
                // itself empty the lines it does not use.
                label(i, lines);
                anova_tab_row(st, lines, df, df2, ss, F);
            },
            [&] { anova_tab_rule(st, w); }))
        return 1;
    tab_txt("                         {c |}\n");
    // The last term may have filled several lines, which would otherwise print under Residual.
    // Total then needs only its first line replaced.
    for (auto& l : lines) l.clear();
    lines[0] = "Residual";
    anova_tab_row(st, lines, f.df_r, f.df_r, f.rss, MV_SYS);
    anova_tab_rule(st, w);
    lines[0] = "Total";
    anova_tab_row(st, lines, f.n_1, f.df_r, f.tss, MV_SYS);
    return break_flag ? 1 : 0;
}

int32_t anova_tab_test(anova_tab_style st, const reg_fit& f, int32_t w, const std::string num[4], int32_t df,
                       double ss, double F, const std::string* den, int32_t den_df, double den_ss)
{
    // With den given, the F passed in is ignored and replaced by the ratio of mean squares: ss 30
    // on 2 df against 40 on 8 df gives 15 / 5 = 3. A zero df, a zero denominator SS or a missing
    // SS makes it missing.
    if (den)
        F = df != 0 && den_df != 0 && den_ss != 0 && ss < MV_SYS && den_ss < MV_SYS ? (ss / df) / (den_ss / den_df)
                                                                                  : MV_SYS;
    if (break_flag) return 1;
    if (anova_tab_header(st, false, w + 1)) return 1;
    anova_tab_row(st, num, df, den ? den_df : f.df_r, ss, F);
    if (den) {
        anova_tab_row(st, den, den_df, f.df_r, den_ss, MV_SYS);
    } else {
        const std::string residual[4] = {"Residual", "", "", ""};
        anova_tab_row(st, residual, f.df_r, f.df_r, f.rss, MV_SYS);
    }
    // Posted only once the table is out; a Break before or in the header returns with no r()
    // results set. r(rss) and r(df_r) describe the denominator actually used, den or the residual.
    res_r_post_scalar("ss", RES_ORDINARY, ss);
    res_r_post_scalar("df", RES_ORDINARY, df);
    res_r_post_scalar("rss", RES_ORDINARY, den ? den_ss : f.rss);
    res_r_post_scalar("df_r", RES_ORDINARY, den ? den_df : f.df_r);
    res_r_post_scalar("F", RES_ORDINARY, F);
    util_poll_events();
    return break_flag ? 1 : 0;
}

int32_t anova_group_rows(const std::vector<int32_t>& links, const std::vector<anova_term_vals>& vals, int32_t df_r,
                         const std::function<void(size_t, int32_t, int32_t, double, double)>& row,
                         const std::function<void()>& rule)
{
    // True when the term just printed is tested against the very next one, which then closes the
    // group. With links {2, 2, -1} the first two terms print with their F, the third prints
    // without F and with a rule, then again with its F against the residual.
    bool flag = false;
    for (size_t i = 0; i < links.size(); ++i) {
        const int32_t link = links[i];
        const anova_term_vals& v = vals[i];
        // A link of -2 marks a term that serves only as an error term: one row without F, a rule,
        // and no second showing.
        if (link == -2) {
            row(i, v.df, df_r, v.ss, MV_SYS);
            rule();
            flag = false;
            continue;
        }
        if (flag) {
            row(i, v.df, df_r, v.ss, MV_SYS);
            rule();
        }
        if (link == -1) {
            row(i, v.df, df_r, v.ss, v.F);
            flag = false;
        } else {
            row(i, v.df, v.dfE, v.ss, v.F);
            // Comparing with i + 1 delays the closing row until the last term of the group, so an
            // error term shared by several terms is not repeated under each.
            flag = static_cast<size_t>(link) == i + 1;
        }
        if (break_flag) return 1;
    }
    return 0;
}

// The multivariate analysis-of-variance table; terms are walked and named
// by the regression-based analysis of variance's code on a view.
#include "stats/manova/manova_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "core/utf8.h"
#include "interp/expr/est_results.h"
#include "matrix/matrix.h"
#include "stats/anova/aov_plist.h"
#include "stats/anova/yanova.h"
#include "stats/manova/manova10.h"
#include "stats/manova/manova_view.h"

namespace {

// Writes through out_ovtx, so s may hold directives such as {c |}; the labels go through out_text
// instead.
void mt_txt(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_ovtx(s);
}

// The label line right-aligned to 20 display columns, then the bar; the
// version-10 table right-aligns it in 24 bytes with a blank after the bar.
void mt_label(const std::string& line, bool v10)
{
    // A label at or over the width gets no padding and pushes the bar to the right. "Residual"
    // gets 12 blanks in the current table and 16 in the version-10 one.
    out_level_scope lv(OUT_TEXT);
    if (v10) {
        if (line.size() < 24) out_spaces(static_cast<int>(24 - line.size()));
        out_text(line.c_str());
        out_ovtx(" {c |} ");
        return;
    }
    const int wd = u8_display_width(line.c_str(), static_cast<long>(line.size()));
    if (wd >= 0 && wd < 20) out_spaces(20 - wd);
    out_text(line.c_str());
    out_ovtx(" {c |}");
}

// Draws a rule of a dashes, the corner and the fixed right part. The blanks put the corner under
// the bar of mt_label, which follows 21 columns, or 25 in version 10: a = 11 gives 10 or 14
// blanks. Beyond that width there are no blanks left to give and the corner moves right.
void mt_rule(int32_t a, const char* corner, bool v10)
{
    out_level_scope lv(OUT_TEXT);
    out_spaces(std::max(0, (v10 ? 25 : 21) - a));
    char buf[64];
    std::snprintf(buf, sizeof buf, "{hline %d}{c %s}{hline %d}\n", a, corner, v10 ? 50 : 55);
    out_ovtx(buf);
    util_poll_events();
}

// Reads an e() scalar as an integer, dropping any fraction. Missing values are not below MV_SYS,
// so they come out as 0 and are never cast.
int32_t mt_e_int(const char* name)
{
    const double v = res_e_get_scalar(name);
    return v < MV_SYS ? static_cast<int32_t>(v) : 0;
}

// A df in a printf width (display formats have no integer form).
std::string mt_int(const char* f, int32_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

int32_t mt_header(int32_t a, bool v10)
{
    out_newline();
    const std::string in(v10 ? 27 : 23, ' ');
    mt_txt((in + "W = Wilks' lambda      L = Lawley-Hotelling trace\n").c_str());
    mt_txt((in + "P = Pillai's trace     R = Roy's largest root\n").c_str());
    out_newline();
    if (v10)
        mt_txt("                  Source {c |}  Statistic     df   F(df1,    df2) =   F   Prob>F\n");
    else
        mt_txt("              Source {c |} Statistic        df    F(df1,     df2) =   F   Prob>F\n");
    mt_rule(a, "+", v10);
    return break_flag ? 1 : 0;
}

// Prints one table entry. Without stats it writes the label lines up to the first empty one, with
// df on the first, and does not use stat or kind. With stats it writes four lines whatever the
// label's length, one for each row of the matrix stat, so the letters WPLR must keep the row order
// set in mv_manova_stats.
void mt_row(const char* stat, int32_t kind, const std::string lines[4], int32_t df, bool stats, bool v10)
{
    if (!stats) {
        for (int i = 0; i < 4 && !lines[i].empty(); ++i) {
            if (i) out_newline();
            mt_label(lines[i], v10);
            // Ten blanks stand in for the letter, its blank and the %8.4f statistic, which keeps
            // df in its column.
            out_spaces(10);
            if (i == 0) {
                out_level_scope lv(OUT_RESULT);
                out_text(mt_int(v10 ? " %6d" : " %9d", df).c_str());
            }
        }
        out_newline();
        util_poll_events();
        return;
    }
    const int32_t old = mat_cur_kind;
    // The lookup goes by the current kind, which is switched for this one call and put back at
    // once.
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(stat, &h);
    mat_cur_kind = old;
    static const char letters[] = "WPLR";
    for (int32_t i = 0; i < 4; ++i) {
        // A matrix that is absent or too small prints as missing values instead of being read out
        // of bounds.
        const bool have = h.object && h.rows > i && h.cols >= 6;
        auto at = [&](int32_t j) { return have ? mat_get(&h, i, j) : MV_SYS; };
        if (i) out_newline();
        mt_label(lines[i], v10);
        {
            out_level_scope lv(OUT_TEXT);
            char c[3] = {letters[i], ' ', 0};
            out_text(c);
        }
        out_level_scope lv(OUT_RESULT);
        out_text(fmt_num("%8.4f", at(0)));
        if (i == 0) {
            out_text(mt_int(v10 ? " %6d " : " %9d ", df).c_str());
        } else {
            // As wide as the df field on the first line: 1 + 6 + 1 or 1 + 9 + 1.
            out_spaces(v10 ? 8 : 11);
        }
        const char* dff = v10 ? "%7.1f" : "%8.1f";
        // The matrix holds F in column 1 before the two df in columns 2 and 3, but the table
        // prints the df first.
        out_text(fmt_num(dff, at(2)));
        out_space();
        out_text(fmt_num(dff, at(3)));
        out_space();
        out_text(fmt_num("%8.2f", at(1)));
        out_text(fmt_num("%7.4f", at(4)));
        out_space();
        out_text(at(5) == 1 ? "e" : i < 3 ? "a" : "u");
    }
    out_newline();
    util_poll_events();
}

// The blanks before the tee, 25 or 21, must match the widths in mt_rule and mt_label, or the
// vertical line breaks.
void mt_sep(bool v10)
{
    if (v10)
        mt_txt("                         {c LT}{hline 50}\n");
    else
        mt_txt("                     {c LT}{hline 55}\n");
    util_poll_events();
}

}  // namespace

int32_t mv_table_header(int32_t a) { return mt_header(a, false); }
int32_t mv_table_header10(int32_t a) { return mt_header(a, true); }
void mv_table_row(const char* stat, int32_t kind, const std::string lines[4], int32_t df, bool stats)
{
    mt_row(stat, kind, lines, df, stats, false);
}
void mv_table_row10(const char* stat, int32_t kind, const std::string lines[4], int32_t df, bool stats)
{
    mt_row(stat, kind, lines, df, stats, true);
}
void mv_table_sep() { mt_sep(false); }
void mv_table_sep10() { mt_sep(true); }

int32_t mv_table_rule(int32_t a)
{
    mt_rule(a, "+", false);
    return break_flag ? 1 : 0;
}
int32_t mv_table_rule10(int32_t a)
{
    mt_rule(a, "+", true);
    return break_flag ? 1 : 0;
}
int32_t mv_table_bottom(int32_t a)
{
    mt_rule(a, "BT", false);
    return break_flag ? 1 : 0;
}
int32_t mv_table_bottom10(int32_t a)
{
    mt_rule(a, "BT", true);
    return break_flag ? 1 : 0;
}

// Splits the label of the term at byte offset t over lines, in at most 24 columns for version 10
// and 20 otherwise, the widths mt_label pads to. The view adapts the model to the
// analysis-of-variance code and must stay alive during the call.
void mv_term_label(const mv_zmanova_model& m, int32_t t, const std::vector<std::string>& names,
                   std::string lines[4])
{
    if (m.v10) {
        const mv10_view w(m, false);
        anova_term_label(&w.a, t, names, 24, lines);
        return;
    }
    const mv_anova_view w(m);
    const anova_yanova& v = w.v;
    anova_term_name(&v, t, names, 20, lines);
}

// Names coefficient j, counted from 0. The current form writes factor members with their level and
// joins members by "#", as in 1.a#2.b, while a continuous member is just its name.
std::string mv_coef_label(const mv_zmanova_model& m, int32_t j, const std::vector<std::string>& names)
{
    if (m.v10) {
        const mv10_view w(m, true);
        return anova_coef_name(&w.a, j, names);
    }
    if (j == m.ncols && m.hascons == 1) return "_cons";
    const mv_anova_view w(m);
    const anova_yanova& v = w.v;
    // The view's level columns are matched from 1, unlike the raw records read by
    // mv_zmanova_column, which start after the dependent variables.
    const int32_t want = j + 1;
    // The first term and its first level are the starting answer and stay so if no level has the
    // wanted column; the result is empty when there are no terms.
    int32_t term = yv_term_next(&v, -1), lev = 0;
    for (int32_t t = term; t >= 0; t = yv_term_next(&v, t)) {
        const int32_t L = yv_term_nlev(&v, t);
        // Relies on columns ascending within a term: if the last level sits in column 4, a search
        // for 5 can pass over the whole term.
        if (L <= 0 || yv_level_col(&v, t, L - 1) < want) continue;
        int32_t l = 0;
        while (l < L && yv_level_col(&v, t, l) != want) ++l;
        if (l < L) {
            term = t;
            lev = l;
            break;
        }
    }
    std::string out;
    if (term < 0) return out;
    const int32_t k = yv_term_nmem(&v, term);
    for (int32_t i = 0; i < k; ++i) {
        if (i) out += "#";
        if (yv_term_type(&v, term, i) == 0) out += std::to_string(yv_level_int(&v, term, lev, i)) + ".";
        const auto p = static_cast<size_t>(yv_term_pos(&v, term, i));
        if (p < names.size()) out += names[p];
    }
    return out;
}

// Prints the whole table from the model's term list and the e() results: the model block, one
// entry per term with its error term, then residual and total. Returns 9325, with nothing printed,
// unless the model's ready is 1.
int32_t mv_manova_table(const mv_zmanova_model& m)
{
    const bool v10 = m.v10;
    std::vector<std::string> names;
    est_stripe(v10 ? "mvn" : "mvns", &names);
    if (m.ready != 1) return 9325;
    const int32_t df_r = mt_e_int("df_r"), df_m = mt_e_int("df_m");
    std::vector<int32_t> offs;
    // The offsets are collected first because the terms are walked twice, once to find the longest
    // label and once to print.
    for (auto t = static_cast<int32_t>(util_plist_next(m.terms.data(), -1)); t >= 0;
         t = static_cast<int32_t>(util_plist_next(m.terms.data(), t)))
        offs.push_back(t);
    std::string lines[4];
    size_t longest = 10;
    for (int32_t t : offs) {
        mv_term_label(m, t, names, lines);
        for (const auto& l : lines) longest = std::max(longest, l.size());
    }
    // The left part of the rules is one longer than the longest label line and at least 11, enough
    // for "Residual" and "Model".
    const int32_t a = offs.empty() ? 11 : static_cast<int32_t>(longest) + 1;
    const bool several = offs.size() >= 2;

    out_newline();
    if (v10) {
        mt_txt("                           Number of obs =");
        const double N = res_e_get_scalar("N");
        out_level_scope lv(OUT_RESULT);
        out_text(mt_int("%8d", N < MV_SYS ? static_cast<int32_t>(N) : 0).c_str());
    } else {
        mt_txt("                       Number of obs = ");
        out_level_scope lv(OUT_RESULT);
        out_text(fmt_num("%10.0fc", res_e_get_scalar("N")));
    }
    out_newline();
    if (mt_header(a, v10)) return 1;
    auto label_only = [&](const char* word, int32_t df) {
        std::string l[4];
        l[0] = word;
        mt_row(nullptr, 0, l, df, false, v10);
    };
    // With a single term the model block would only repeat that term, so it is left out.
    if (several) {
        std::string l[4];
        l[0] = "Model";
        mt_row("stat_m", RES_K_E_MATRIX, l, df_m, true, v10);
        mt_sep(v10);
        label_only("Residual", df_r);
        mt_rule(a, "+", v10);
    }
    bool pending = false;
    // Terms are numbered from 1 in e(): the first one uses df_1 and stat_1.
    for (size_t i = 0; i < offs.size(); ++i) {
        util_poll_tick();
        if (break_flag) return break_flag;
        const int32_t t = offs[i];
        mv_term_label(m, t, names, lines);
        char key[32];
        std::snprintf(key, sizeof key, "df_%zu", i + 1);
        const int32_t df = mt_e_int(key);
        std::snprintf(key, sizeof key, "stat_%zu", i + 1);
        const int32_t link = util_read_i32(m.terms.data() + t + 4);
        // An error term, or a term the previous one was tested against, is first shown as a plain
        // label with its df, closed by a rule. A -2 term ends there; a pending one is then printed
        // again with its own test.
        if (link == -2 || pending) {
            mt_row(nullptr, 0, lines, df, false, v10);
            mt_rule(a, "+", v10);
        }
        if (link == -2) {
            pending = false;
            continue;
        }
        mt_row(key, RES_K_E_MATRIX, lines, df, true, v10);
        if (link == -1) {
            if (several) mt_sep(v10);
            pending = false;
        } else {
            mt_sep(v10);
            // The link is compared with the next term's index from 0. For terms A (link 1) and B
            // (link -1), A is printed with its tests and sets pending, so B appears first as A's
            // error line and then with its own tests against the residual.
            pending = link == static_cast<int32_t>(i) + 1;
        }
    }
    // In the loop a lone residual-tested term draws no separator, so it is drawn here before the
    // residual line.
    if (offs.size() == 1) mt_sep(v10);
    label_only("Residual", df_r);
    mt_rule(a, "+", v10);
    // The total df is the sum of the two: 5 for the model and 20 for the residual print 25.
    label_only("Total", df_m + df_r);
    mt_rule(a, "BT", v10);
    mt_txt(v10 ? "                           e = exact, a = approximate, u = upper bound on F\n"
               : "                       e = exact, a = approximate, u = upper bound on F\n");
    util_poll_events();
    return break_flag ? 1 : 0;
}

/*
 * Prints the tables of a factor analysis and posts their figures as results. Each table takes its
 * settings from the record and its numbers from named matrices, or from the likelihood settings
 * for the tests, so the fit must have stored them first. Lines are put together from short pieces
 * through text and num, which set the output level for one piece at a time. The tables poll for a
 * break as they go and return its code at once, leaving what is already printed or posted.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "interp/syntax/varlist.h"
#include "matrix/matrix.h"
#include "numeric/gammadist.h"
#include "stats/multivariate/mv_factor.h"

namespace {

const char* method_title(uint32_t method)
{
    switch (method) {
    case MV_FAC_PC: return "principal components";
    case MV_FAC_PCF: return "principal component factors";
    case MV_FAC_ML: return "maximum likelihood factors";
    case MV_FAC_IPF: return "iterated principal factors";
    default: return "principal factors";
    }
}

void text(const char* s)
{
    out_level_scope lv(OUT_TEXT);
    out_text(s);
}

void num(const char* fmt, double x)
{
    out_level_scope lv(OUT_RESULT);
    out_text(fmt_num(fmt, x));
}

int32_t poll()
{
    // Events are handled before the flag is read, so a break that has just come in counts at this
    // poll.
    util_poll_events();
    return break_flag ? 1 : 0;
}

}  // namespace

int32_t mv_factor_eigen_table(const mv_factor_spec* rec)
{
    const bool pc = rec->method == MV_FAC_PC;
    out_newline();
    std::string head = std::string(12, ' ') + "(" + method_title(rec->method) + "; ";
    if (rec->method == MV_FAC_IPF && rec->citerate >= 0)
        head += std::to_string(rec->citerate) + " iteration" + (rec->citerate == 1 ? "" : "s") + "; ";
    head += std::to_string(rec->k_f) + (pc ? " component" : " factor") + (rec->k_f == 1 ? " " : "s ") + "retained)\n";
    text(head.c_str());
    std::string cols = "Component    Eigenvalue     Difference    Proportion    Cumulative";
    // Both replacements are as long as the text they cover (9 and 10 characters), which keeps the
    // later headings over their columns.
    if (!pc) cols.replace(0, 9, "  Factor ");
    if (rec->method == MV_FAC_ML) cols.replace(13, 10, "Variance  ");
    text((cols + "\n").c_str());
    out_ovtx("{hline 66}\n");
    std::vector<double> ev(static_cast<size_t>(std::max(rec->p, 1)), MV_SYS);
    // Without the matrix all entries become missing, and the table has headings but no rows.
    if (mat_get_vec("Ev", ev.data())) ev.assign(ev.size(), MV_SYS);
    double total = 0;
    for (double v : ev)
        if (!mv_is_missing(v)) total += v;
    double cum = 0;
    // Rows end at the first missing value, and proportions are shares of the sum of all values
    // present. Entries 2, 1, missing give total 3: the first row shows difference 1 and proportion
    // 0.6667, the second a missing difference and cumulative 1.
    for (int32_t i = 0; i < rec->p && !mv_is_missing(ev[static_cast<size_t>(i)]); ++i) {
        const double v = ev[static_cast<size_t>(i)];
        const double next = i + 1 < rec->p ? ev[static_cast<size_t>(i) + 1] : MV_SYS;
        cum += v / total;
        num("%6.0f", i + 1);
        text("   ");
        num("%12.5f", v);
        text("    ");
        num("%12.5f", mv_is_missing(next) ? MV_SYS : v - next);
        text("     ");
        num("%7.4f", v / total);
        text("        ");
        num("%7.4f", cum);
        out_newline();
        // Only the first 13 are posted, as lambda1 to lambda13 and in slots 7 to 19; slots 3 to 6
        // belong to the likelihood-ratio tests.
        if (i < 13) {
            char name[16];
            std::snprintf(name, sizeof name, "lambda%d", i + 1);
            res_r_post_scalar(name, RES_ORDINARY, v);
            res_legacy_slots[i + 7] = v;
        }
        if (int32_t rc = poll()) return rc;
    }
    return 0;
}

void mv_factor_test_line(int32_t factors, int32_t df, const char* word, double chi2)
{
    text("Test: ");
    num("%2.0f", factors);
    char buf[64];
    std::snprintf(buf, sizeof buf, " vs. %-4s factors.  Chi2(", word);
    text(buf);
    num("%4.0f", df);
    text(") = ");
    num("%7.2f", chi2);
    text(", Prob > chi2 = ");
    num("%7.4f", dist_chi2tail(chi2, df));
    out_newline();
}

// Posts both tests against no factors and against more factors; quiet suppresses the printing, not
// the results.
int32_t mv_factor_lr_tests(const mv_factor_spec* rec, const ml_settings* s, bool quiet)
{
    const double ll = s->ll, ll_0 = rec->ll_0, N = rec->N;
    const int32_t p = rec->p, k = rec->k_f;
    if (!quiet) out_newline();
    const double chi2_0 = 2 * (ll - ll_0);
    const int32_t df_0 = k * p;
    res_r_post_scalar("chi2_0", RES_ORDINARY, chi2_0);
    res_r_post_scalar("df_0", RES_ORDINARY, df_0);
    res_legacy_slots[3] = chi2_0;
    res_legacy_slots[4] = df_0;
    if (!quiet) mv_factor_test_line(k, df_0, "no", chi2_0);
    // Replaces the multiplier N in -2 ll by a smaller one that allows for p and k. With N = 100, p
    // = 6, k = 2 and ll = -5 it is 95.833, so chi2_1 = 10 * 0.95833 = 9.583.
    const double chi2_1 = -2 * ll * (N - (2.0 * p + 5) / 6 - 2.0 * k / 3) / N;
    // df2 is always even, so the halving is exact: p = 6 and k = 2 give 16 - 8 = 8 and df_1 = 4.
    // With k = 3 it is 0, which brings up the note below.
    const int32_t df2 = (p - k) * (p - k) - p - k;
    const int32_t df_1 = df2 / 2;
    res_r_post_scalar("chi2_1", RES_ORDINARY, chi2_1);
    res_r_post_scalar("df_1", RES_ORDINARY, df_1);
    res_legacy_slots[5] = chi2_1;
    res_legacy_slots[6] = df_1;
    if (!quiet) {
        mv_factor_test_line(k, df_1, "more", chi2_1);
        if (df2 < 2 || rec->boundary) text("note: Above tests may not apply, see manual.\n");
    }
    return poll();
}

// mode picks the matrix and its column count together: 0 loadings, 1 rotated loadings, 2 scoring
// coefficients.
int32_t mv_factor_loadings_table(const mv_factor_spec* rec, int32_t mode, bool by_first)
{
    int32_t len = 0;
    const auto* names = static_cast<const char*>(obj_find("Nam", 5, &len));
    if (!names) return 950;
    const bool pc = rec->method == MV_FAC_PC;
    const char* mat = mode == 0 ? "Ld" : mode == 1 ? "L" : "B";
    const int32_t c = mode == 0 ? rec->k_f : mode == 1 ? rec->rot_cols : rec->score_cols;
    const bool uniq = !pc && mode != 2;
    // The uniquenesses form one extra column with index c, read from Psi; principal components and
    // scoring coefficients go without it.
    const int32_t total = c + (uniq ? 1 : 0);
    mat_handle h;
    mat_lookup(mat, &h);
    mat_handle hpsi;
    mat_lookup("Psi", &hpsi);
    const char* title = mode == 2 ? "Scoring Coefficients"
                        : pc      ? "Eigenvectors"
                        : mode == 1 ? "Rotated Factor Loadings"
                                    : "Factor Loadings";
    // Six columns to a block. Six factors with uniquenesses make seven columns, so the second
    // block holds the uniquenesses alone; any then keeps the separator from being printed before
    // the first heading.
    for (int32_t b0 = 0; b0 < total; b0 += 6) {
        const int32_t b1 = std::min(total, b0 + 6);
        out_newline();
        text((std::string(15, ' ') + title + "\n").c_str());
        text("    Variable ");
        out_ovtx("{c |}");
        bool any = false;
        for (int32_t j = b0; j < b1; ++j) {
            if (j < c) {
                if (any) text("    ");
                num("%7.0f", j + 1);
                any = true;
            } else {
                if (any) text("    ");
                text("Uniqueness");
            }
        }
        out_newline();
        char line[96];
        // A column takes 9 characters and a separator of 2, but the first has only one space
        // before it, hence 11 per column less 1: 65 for a full block.
        std::snprintf(line, sizeof line, "{hline 13}{c +}{hline %d}\n", 11 * (b1 - b0) - 1);
        out_ovtx(line);
        for (int32_t i = 0; i < rec->p; ++i) {
            char nm[32];
            // Names lie 129 bytes apart in one buffer; cutting them to 12 keeps the vertical bar
            // in line.
            std::snprintf(nm, sizeof nm, "%12s ", syn_name_abbrev(names + static_cast<size_t>(i) * 129, 12));
            text(nm);
            out_ovtx("{c |} ");
            bool first = true;
            for (int32_t j = b0; j < b1; ++j) {
                if (!first) text("  ");
                first = false;
                num("%9.5f", j < c ? mat_get(&h, i, j) : mat_get(&hpsi, 0, i));
            }
            out_newline();
            if (int32_t rc = poll()) return rc;
        }
    }
    if (by_first) out_newline();
    return 0;
}

/*
 * Works on a count table whose margins are already filled in: each routine computes a statistic,
 * posts it to r() and to a numbered slot, then prints one line. The chi-squared sums read cells in
 * storage order, because the order of categories cannot change them. Gamma and tau-b first copy
 * the cells into display order through concord_sums, since concordance depends on which category
 * comes before which. In Cramer's V, gamma and tau-b, a result that is not finite is turned into
 * missing before it is posted.
 */
#include "stats/tables/tab_assoc.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "numeric/gammadist.h"

namespace {

// Decimal width of a nonnegative d, used for padding: 0 gives 1 and 10 gives 2.
int digits(int d)
{
    int n = 1;
    while (d >= 10) {
        d /= 10;
        ++n;
    }
    return n;
}

// The counts in display order, n[i * nc + j], so that the concordance sums
// walk rows and columns as shown.
std::vector<double> display_counts(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co)
{
    // ro and co map a display position to a stored index, so with ro = {1, 0} the first row of n
    // is the second row of t. Margins are not copied.
    std::vector<double> n(static_cast<size_t>(nr) * nc);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) n[static_cast<size_t>(i) * nc + j] = t[ro[i] * TAB_STRIDE + co[j]];
    return n;
}

// A and D of every cell from two-dimensional prefix sums: A = the counts
// below-right plus above-left, D = below-left plus above-right.
// The counts in display order with A and D of every cell and P and Q.
struct concord {
    // a and d run parallel to n. p and q count every pair from both its ends, so they are twice
    // the usual pair counts: cells 10 5 / 3 12 give p = 10*12 + 12*10 = 240 and q = 5*3 + 3*5 =
    // 30.
    std::vector<double> n, a, d;
    double p = 0, q = 0;
};

void concordance(const std::vector<double>& n, int nr, int nc, std::vector<double>* a, std::vector<double>* d);

concord concord_sums(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co)
{
    concord c;
    c.n = display_counts(t, nr, nc, ro, co);
    concordance(c.n, nr, nc, &c.a, &c.d);
    for (size_t k = 0; k < c.n.size(); ++k) {
        c.p += c.n[k] * c.a[k];
        c.q += c.n[k] * c.d[k];
    }
    return c;
}

void concordance(const std::vector<double>& n, int nr, int nc, std::vector<double>* a, std::vector<double>* d)
{
    // s[(i)(nc+1) + j] = sum of n over rows < i and columns < j
    const int w = nc + 1;
    // The extra row and column of zeros let the recurrence run at i = 0 and j = 0 without a test.
    std::vector<double> s(static_cast<size_t>(nr + 1) * w, 0.0);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j)
            s[(i + 1) * w + j + 1] = n[static_cast<size_t>(i) * nc + j] + s[i * w + j + 1] + s[(i + 1) * w + j] - s[i * w + j];
    // Inclusion and exclusion on four corners of s. The early return covers edge cells, where i +
    // 1 reaches nr or j + 1 reaches nc and the rectangle is empty.
    auto rect = [&](int r0, int r1, int c0, int c1) {  // rows [r0,r1), columns [c0,c1)
        if (r0 >= r1 || c0 >= c1) return 0.0;
        return s[r1 * w + c1] - s[r0 * w + c1] - s[r1 * w + c0] + s[r0 * w + c0];
    };
    a->assign(n.size(), 0);
    d->assign(n.size(), 0);
    // The cell's own row and column lie in none of the four rectangles, so tied pairs count
    // neither as concordant nor as discordant.
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            (*a)[static_cast<size_t>(i) * nc + j] = rect(i + 1, nr, j + 1, nc) + rect(0, i, 0, j);
            (*d)[static_cast<size_t>(i) * nc + j] = rect(i + 1, nr, 0, j) + rect(0, i, j + 1, nc);
        }
}

void assoc_post(const char* name, int slot, double v)
{
    res_r_post_scalar(name, RES_ORDINARY, v);
    res_legacy_slots[slot] = v;
}

}  // namespace

void stat_tab_stat_line(const char* name, int name_len, int df, int kind, double stat, double second)
{
    // The display width must be passed when markup makes the string longer than it looks: the
    // Cramer's V label has 15 bytes but shows 10 columns.
    const int len = name_len > 0 ? name_len : static_cast<int>(std::strlen(name));
    out_ovtx("{txt}");
    if (df < 0) {
        out_spaces(25 - len);
        out_ovtx(name);
    } else {
        // Labels end at column 25. The parentheses take two columns and df its digits, so "Pearson
        // chi2" with df 4 gets 23 - 12 - 1 = 10 spaces.
        out_spaces(23 - len - digits(df));
        out_ovtx(name);
        out_ovtxf("({res}%d{txt})", df);
    }
    out_text(" = ");
    // The 16 spaces equal the 8 of the statistic plus the 8 of "   Pr = ", which keeps the
    // probability in its usual column.
    if (kind == 3) {
        out_spaces(16);
        out_ovtxf("{res}%5.3f{txt}", second);
        out_newline();
        return;
    }
    out_ovtx("{res}");
    out_textf("%8.4f", stat);
    out_ovtx("{txt}");
    if (second >= MV_SYS) {
        out_newline();
        return;
    }
    out_text(kind == 1 ? "   Pr = " : "  ASE = ");
    out_ovtxf("{res}%5.3f{txt}", second);
    out_newline();
}

// A zero expected count gives missing even when o is 0; otherwise an empty cell adds 0, the limit
// of o ln o. With o = 10, row 15, column 13 and total 30, e is 6.5 and the term about 8.62.
double stat_tab_lr_term(double o, double row, double col, double total)
{
    const double e = row * col / total;
    if (e == 0 || !std::isfinite(e)) return MV_SYS;
    if (o == 0) return 0;
    const double r = o / e;
    if (!(r > 0)) return MV_SYS;
    return 2 * o * std::log(r);
}

double stat_tab_chi2_sum(int kind, const double* t, int nr, int nc)
{
    const double n = t[nr * TAB_STRIDE + nc];
    double sum = 0;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const double o = t[i * TAB_STRIDE + j];
            // Expected counts come from the stored margins, so these must agree with the cells.
            // For cells 10 5 / 3 12 they are 6.5 and 8.5 in each row, and the Pearson sum is about
            // 6.65.
            const double e = t[i * TAB_STRIDE + nc] * t[nr * TAB_STRIDE + j] / n;
            if (kind == 0) {
                sum += (o - e) * (o - e) / e;
            } else if (o != 0) {
                const double r = o / e;
                if (!(r > 0)) return MV_SYS;
                sum += o * std::log(r);
            }
        }
    return kind == 0 ? sum : 2 * sum;
}

void stat_tab_chi2(int kind, const double* t, int nr, int nc)
{
    const double x = stat_tab_chi2_sum(kind, t, nr, nc);
    const int df = (nr - 1) * (nc - 1);
    double p = MV_SYS;
    if (x < MV_SYS) {
        p = dist_chi2tail(x, df);
        // A missing tail probability for a nonmissing statistic is reported as 0.
        if (p >= MV_SYS) p = 0;
    }
    if (kind == 0) {
        assoc_post("chi2", 4, x);
        assoc_post("p", 5, p);
        stat_tab_stat_line("Pearson chi2", 0, df, 1, x, p);
    } else {
        assoc_post("chi2_lr", 6, x);
        assoc_post("p_lr", 7, p);
        stat_tab_stat_line("likelihood-ratio chi2", 0, df, 1, x, p);
    }
}

void stat_tab_cramers_v(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co)
{
    double v;
    // The 2 x 2 form keeps a sign, which the display order decides: 10 5 / 3 12 gives 105 /
    // sqrt(49725), about 0.471, and swapping the two rows gives -0.471.
    if (nr == 2 && nc == 2) {
        const double a = t[ro[0] * TAB_STRIDE + co[0]], b = t[ro[0] * TAB_STRIDE + co[1]];
        const double c = t[ro[1] * TAB_STRIDE + co[0]], d = t[ro[1] * TAB_STRIDE + co[1]];
        v = (a * d - b * c) / std::sqrt((a + b) * (c + d) * (a + c) * (b + d));
    } else {
        const double x = stat_tab_chi2_sum(0, t, nr, nc);
        // Larger tables have no sign. A 3 x 4 table divides by 3 - 1 = 2; a table with one row or
        // column divides by 0 and ends as missing.
        v = std::sqrt(x / t[nr * TAB_STRIDE + nc] / ((nr < nc ? nr : nc) - 1));
    }
    if (!std::isfinite(v)) v = MV_SYS;
    assoc_post("CramersV", 9, v);
    stat_tab_stat_line("Cram{c e'}r's V", 10, -1, 0, v, MV_SYS);
}

void stat_tab_gamma(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co)
{
    const concord c = concord_sums(t, nr, nc, ro, co);
    const std::vector<double>&n = c.n, &a = c.a, &d = c.d;
    const double p = c.p, q = c.q;
    // The double counting in p and q cancels here: 210 / 270 is about 0.778. With no untied pair
    // the division is 0 / 0, which becomes missing below.
    double g = (p - q) / (p + q);
    double s = 0;
    for (size_t k = 0; k < n.size(); ++k) {
        const double e = q * a[k] - p * d[k];
        s += n[k] * e * e;
    }
    double ase = 4 / ((p + q) * (p + q)) * std::sqrt(s);
    if (!std::isfinite(g)) g = MV_SYS;
    if (!std::isfinite(ase)) ase = MV_SYS;
    assoc_post("gamma", 10, g);
    assoc_post("ase_gam", 11, ase);
    stat_tab_stat_line("gamma", 0, -1, 0, g, ase);
}

void stat_tab_taub(const double* t, int nr, int nc, const int32_t* ro, const int32_t* co)
{
    const concord cs = concord_sums(t, nr, nc, ro, co);
    const std::vector<double>&n = cs.n, &a = cs.a, &d = cs.d;
    const double p = cs.p, q = cs.q;
    const double total = t[nr * TAB_STRIDE + nc];
    double r2 = 0, c2 = 0;
    for (int i = 0; i < nr; ++i) r2 += t[i * TAB_STRIDE + nc] * t[i * TAB_STRIDE + nc];
    for (int j = 0; j < nc; ++j) c2 += t[nr * TAB_STRIDE + j] * t[nr * TAB_STRIDE + j];
    // Ordered pairs not tied on the row, and on the column. Row totals 15 and 15 of 30 give 900 -
    // 450 = 450.
    const double wr = total * total - r2, wc = total * total - c2;
    const double w = std::sqrt(wr * wc);
    double tau = (p - q) / w;
    double s = 0;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const size_t k = static_cast<size_t>(i) * nc + j;
            // The margins are still in storage order, so they are read through ro and co to match
            // cell k of the display-ordered arrays.
            const double v = t[ro[i] * TAB_STRIDE + nc] * wc + t[nr * TAB_STRIDE + co[j]] * wr;
            const double e = tau * v + 2 * w * (a[k] - d[k]);
            s += n[k] * e * e;
        }
    // Rounding can make the difference slightly negative; the root is then NaN and the error is
    // posted as missing.
    double ase = std::sqrt(s - total * total * total * tau * tau * (wr + wc) * (wr + wc)) / (w * w);
    if (!std::isfinite(tau)) tau = MV_SYS;
    if (!std::isfinite(ase)) ase = MV_SYS;
    assoc_post("taub", 12, tau);
    assoc_post("ase_taub", 13, ase);
    stat_tab_stat_line("Kendall's tau-b", 0, -1, 0, tau, ase);
}

// Fisher's exact test of r x c tables: the network's p-value against the
// sum over every table with the same margins, and the bounds on the value
// of a completion against the largest and smallest value of every table.
#include "stats/exact/fisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/results.h"
#include "stats/exact/fisher_bounds.h"
#include "stats/tables/tab_assoc.h"
#include "support/output_capture.h"

namespace {

// A small deterministic generator (the test tree is built unoptimized).
struct fx_rng {
    uint64_t s;
    uint32_t next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(s >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// Every table with the given margins, by rows: the largest and smallest
// -sum ln x!, and the sum of exp(-sum ln x! - k) over the tables whose
// -sum ln x! is below below.
struct fx_tables {
    const fisher_lnfact& lf;
    std::vector<int> rows, cols;
    double below = 0, k = 0;
    std::vector<int> crem;
    double hi = -1e300, lo = 1e300, p = 0;

    void fill(size_t i, size_t j, int a, double v)
    {
        if (i == rows.size()) {
            hi = std::max(hi, v);
            lo = std::min(lo, v);
            if (v < below) p += std::exp(v - k);
            return;
        }
        if (i + 1 == rows.size()) {
            // The last row takes what the columns have left.
            double w = v;
            for (int c : crem) w -= lf(c);
            fill(i + 1, 0, 0, w);
            return;
        }
        if (j + 1 == cols.size()) {
            if (a > crem[j]) return;
            crem[j] -= a;
            fill(i + 1, 0, i + 1 < rows.size() ? rows[i + 1] : 0, v - lf(a));
            crem[j] += a;
            return;
        }
        int rest = 0;  // what the later columns can still take
        for (size_t k = j + 1; k < cols.size(); ++k) rest += crem[k];
        for (int x = std::max(0, a - rest); x <= std::min(a, crem[j]); ++x) {
            crem[j] -= x;
            fill(i, j + 1, a - x, v - lf(x));
            crem[j] += x;
        }
    }
    void run()
    {
        crem = cols;
        fill(0, 0, rows[0], 0.0);
    }
};

// The p-value by summing over every table with the observed margins.
double brute_p(const std::vector<std::vector<int>>& t)
{
    const size_t nr = t.size(), nc = t[0].size();
    std::vector<int> rows(nr, 0), cols(nc, 0);
    int n = 0;
    for (size_t i = 0; i < nr; ++i)
        for (size_t j = 0; j < nc; ++j) {
            rows[i] += t[i][j];
            cols[j] += t[i][j];
            n += t[i][j];
        }
    fisher_lnfact lf;
    lf.build(n);
    double obs = 0;
    for (const auto& r : t)
        for (int x : r) obs -= lf(x);
    // P = exp(V - K) = exp(-sum ln x! - k).
    double k = lf(n);
    for (int c : cols) k -= lf(c);
    for (int r : rows) k -= lf(r);
    fx_tables all{lf, rows, cols, obs + 1.4901161193847656e-08, k, {}};
    all.run();
    return all.p;
}

int32_t network_p(const std::vector<std::vector<int>>& t, int32_t units, double* p)
{
    const int nr = static_cast<int>(t.size()), nc = static_cast<int>(t[0].size());
    std::vector<int32_t> buf(static_cast<size_t>(TAB_STRIDE) * TAB_STRIDE, 0);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const int x = t[static_cast<size_t>(i)][static_cast<size_t>(j)];
            buf[static_cast<size_t>(i * TAB_STRIDE + j)] = x;
            buf[static_cast<size_t>(i * TAB_STRIDE + nc)] += x;
            buf[static_cast<size_t>(nr * TAB_STRIDE + j)] += x;
            buf[static_cast<size_t>(nr * TAB_STRIDE + nc)] += x;
        }
    output_capture cap;
    res_legacy_slots[8] = -1;
    const int32_t rc = stat_fisher_exact_rxc(buf.data(), nr, nc, units, true);
    *p = res_legacy_slots[8];
    // The test posts r(); clear it so that nothing outlives the case.
    res_r_clear_all();
    return rc;
}

std::string show(const std::vector<std::vector<int>>& t)
{
    std::string s;
    for (const auto& r : t) {
        for (int x : r) s += std::to_string(x) + " ";
        s += "/ ";
    }
    return s;
}

// Random tables of every shape the network treats differently: two rows,
// more rows than columns (transposed), columns that end the test after two
// or three stages and many stages; independent cells, cells leaning to the
// diagonal (small p-values, where whole sub-networks are counted at once)
// and empty cells.
TEST(FisherExact, NetworkMatchesEveryTableSummed)
{
    struct shape {
        int nr, nc, n, lean;
    } shapes[] = {
        {2, 3, 30, 0}, {3, 3, 24, 0}, {3, 3, 24, 3},  {2, 6, 24, 0},  {2, 6, 30, 4}, {3, 4, 18, 0},
        {4, 3, 18, 2}, {4, 4, 14, 0}, {4, 4, 16, 4},  {3, 5, 15, 0},  {5, 3, 15, 1}, {2, 10, 16, 0},
        {2, 12, 18, 3}, {3, 7, 9, 0}, {6, 2, 20, 0}, {5, 5, 4, 2},
    };
    fx_rng g{12345};
    for (const shape& sh : shapes)
        for (int rep = 0; rep < 3; ++rep) {
            std::vector<std::vector<int>> t(static_cast<size_t>(sh.nr), std::vector<int>(static_cast<size_t>(sh.nc), 0));
            for (int k = 0; k < sh.n; ++k) {
                const int i = g.below(sh.nr);
                int j = g.below(sh.nc);
                if (sh.lean > 0 && g.below(sh.lean + 1) > 0) j = i * sh.nc / sh.nr;
                ++t[static_cast<size_t>(i)][static_cast<size_t>(j)];
            }
            // Every row and column must be used: the caller drops empty ones.
            for (int i = 0; i < sh.nr; ++i) ++t[static_cast<size_t>(i)][static_cast<size_t>(i % sh.nc)];
            for (int j = 0; j < sh.nc; ++j) ++t[static_cast<size_t>(j % sh.nr)][static_cast<size_t>(j)];
            double p;
            ASSERT_EQ(network_p(t, 1, &p), 0) << show(t);
            const double want = brute_p(t);
            EXPECT_NEAR(p, want, 1e-10 * want + 1e-300) << show(t);
        }
}

// The observed table itself at the edge: every table as probable (a single
// table, p = 1), and the least probable table of its margins.
TEST(FisherExact, ExtremeTables)
{
    const std::vector<std::vector<std::vector<int>>> cases = {
        {{5, 0, 0}, {0, 5, 0}, {0, 0, 5}},
        {{1, 1, 1}, {1, 1, 1}},
        {{0, 0, 9}, {0, 9, 0}, {9, 0, 0}},
        {{10, 0, 0, 0}, {0, 1, 1, 1}},
    };
    for (const auto& t : cases) {
        double p;
        ASSERT_EQ(network_p(t, 1, &p), 0) << show(t);
        EXPECT_NEAR(p, brute_p(t), 1e-12) << show(t);
    }
}

// Margins for the bounds: random row and column totals of a few entries.
TEST(FisherBounds, BracketEveryCompletion)
{
    fisher_lnfact lf;
    lf.build(200);
    fx_rng g{777};
    int searched_upper = 0, searched_lower = 0;
    for (int rep = 0; rep < 400; ++rep) {
        const int nr = 2 + g.below(3), nc = 2 + g.below(3), n = 1 + g.below(nr * nc > 6 ? 16 : 40);
        std::vector<int> rows(static_cast<size_t>(nr), 0), cols(static_cast<size_t>(nc), 0);
        for (int k = 0; k < n; ++k) {
            ++rows[static_cast<size_t>(g.below(nr))];
            ++cols[static_cast<size_t>(g.below(nc))];
        }
        std::sort(rows.begin(), rows.end());
        std::sort(cols.begin(), cols.end());
        fx_tables all{lf, rows, cols, 0, 0, {}};
        all.run();
        double s = 0;
        for (int c : cols) s += lf(c);
        const double hi = s + all.hi, lo = s + all.lo;
        const fisher_margins mg{rows.data(), nr, cols.data(), nc};
        std::string what = "rows";
        for (int r : rows) what += " " + std::to_string(r);
        what += " cols";
        for (int c : cols) what += " " + std::to_string(c);
        const double tol = 1e-9;
        EXPECT_GE(stat_fisher_upper_quick(lf, mg), hi - tol) << what;
        EXPECT_GE(stat_fisher_upper_bound(lf, mg, s), hi - tol) << what;
        EXPECT_LE(stat_fisher_lower_quick(lf, mg), lo + tol) << what;
        double best;
        if (stat_fisher_upper_search(lf, mg, &best)) {
            ++searched_upper;
            EXPECT_NEAR(s + best, hi, tol) << what;
        }
        if (stat_fisher_lower_search(lf, mg, 0.0, &best)) {
            ++searched_lower;
            EXPECT_NEAR(s + best, lo, tol) << what;
        }
    }
    // The searches must have answered, or the comparisons above test little.
    EXPECT_GT(searched_upper, 300);
    EXPECT_GT(searched_lower, 300);
}

// Two rows over many unequal columns: the exact search runs out of fills
// before it can tell its best is the largest, so that best (below the
// largest) must not be taken for a bound; the quick bound is.
TEST(FisherBounds, SearchThatGivesUpLeavesTheQuickBound)
{
    fisher_lnfact lf;
    lf.build(400);
    const int rows[] = {184, 202};
    const int cols[] = {14, 15, 15, 16, 17, 17, 19, 19, 20, 21, 21, 21, 22, 22, 23, 23, 25, 28, 28};
    const fisher_margins mg{rows, 2, cols, 19};
    double s = 0;
    for (int c : cols) s += lf(c);
    double best;
    EXPECT_FALSE(stat_fisher_upper_search(lf, mg, &best));
    EXPECT_EQ(stat_fisher_upper_bound(lf, mg, s), stat_fisher_upper_quick(lf, mg));
}

// Break part-way through the network: its code comes back, nothing is
// posted, and the next test starts clean.
int fx_pumps = 0;
void fx_pump_then_break()
{
    if (++fx_pumps == 40) break_flag = 1;
}

TEST(FisherExact, BreakEndsTheTestAndPostsNothing)
{
    const std::vector<std::vector<int>> t = {{3, 1, 4, 1}, {5, 2, 6, 5}, {3, 5, 8, 9}};
    const auto saved_pump = gui_hooks.pump_events;
    const int64_t saved_time = polltime;
    const int32_t saved_every = poll_every_fast;
    gui_hooks.pump_events = fx_pump_then_break;
    polltime = 0;
    poll_every_fast = 1;
    fx_pumps = 0;
    double p;
    EXPECT_EQ(network_p(t, 1, &p), 1);
    EXPECT_EQ(p, -1);  // nothing posted
    EXPECT_GE(fx_pumps, 40);
    break_flag = 0;
    gui_hooks.pump_events = saved_pump;
    polltime = saved_time;
    poll_every_fast = saved_every;
    ASSERT_EQ(network_p(t, 1, &p), 0);
    const double want = brute_p(t);
    EXPECT_NEAR(p, want, 1e-10 * want);
}

}  // namespace

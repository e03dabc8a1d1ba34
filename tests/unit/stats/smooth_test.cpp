// Kernel density sums and the lowess smoother split their work over
// threads: the results must not depend on the thread count, must agree
// with a direct evaluation, and a Break keeps what was done.
#include "stats/smooth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"

namespace {

// Deterministic input shared by the tests. 7919 and 10007 are coprime, so x takes each of 10007
// values in 0 to 10.006 before repeating; over 40000 rows each value occurs three or four times,
// which gives ties. Weights cycle through 1, 2, 3, and the 40 evaluation points run from 0 to
// 9.75.
struct SmoothData {
    std::vector<double> x, w, at, y;
    SmoothData()
    {
        // Past one sample piece, so that partial sums are combined.
        const int n = 40000;
        // The index is 64-bit because i * 104729 reaches 4,189,055,271, past the range of a 32-bit
        // int.
        for (int64_t i = 0; i < n; ++i) {
            x.push_back(((i * 7919) % 10007) / 1000.0);
            w.push_back(1 + i % 3);
            y.push_back(((i * 104729) % 1009) / 100.0);
        }
        for (int p = 0; p < 40; ++p) at.push_back(p * 0.25);
    }
};

class ThreadCount : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both settings outlive a test. The Break test ends with the flag still raised, and a
        // failed ASSERT returns early, so the reset belongs here rather than in the test bodies.
        par_set_threads(0);
        break_flag = 0;
    }
};

TEST_F(ThreadCount, KernelSumsMatchDirectSumsOnAnyThreadCount)
{
    const SmoothData d;
    const auto n = static_cast<int64_t>(d.x.size()), np = static_cast<int64_t>(d.at.size());
    const struct {
        stat_kernel k;
        // The pointwise kernel, from which the direct sum is built.
        double (*f)(double);
        bool squared;
    } cases[] = {{STAT_KERN_GAUSSIAN, stat_kern_gaussian, false},
                 {STAT_KERN_EPANECHNIKOV, stat_kern_epanechnikov, true},
                 {STAT_KERN_PARZEN, stat_kern_parzen, false},
                 {STAT_KERN_RECTANGLE, stat_kern_rectangle, false}};
    for (const auto& c : cases) {
        std::vector<double> one(d.at.size()), many(d.at.size());
        par_set_threads(1);
        ASSERT_EQ(stat_kde_sums(c.k, c.squared, d.x.data(), d.w.data(), n, 0.7, 3.0, d.at.data(), np, one.data()), 0);
        par_set_threads(4);
        ASSERT_EQ(stat_kde_sums(c.k, c.squared, d.x.data(), d.w.data(), n, 0.7, 3.0, d.at.data(), np, many.data()), 0);
        for (int64_t p = 0; p < np; ++p) {
            // Exact equality is intended: floating-point addition depends on grouping, so the
            // partial sums must be split and combined alike on one thread and on four.
            EXPECT_EQ(one[static_cast<size_t>(p)], many[static_cast<size_t>(p)]) << c.k << " point " << p;
            double s = 0;
            for (int64_t i = 0; i < n; ++i) {
                double kv = c.f((d.x[static_cast<size_t>(i)] - d.at[static_cast<size_t>(p)]) / 0.7);
                s += d.w[static_cast<size_t>(i)] * (c.squared ? kv * kv : kv);
            }
            // The direct sum adds in plain row order, so rounding may differ and a tolerance is
            // needed; the 1 in it keeps the bound above zero where s is tiny.
            EXPECT_NEAR(one[static_cast<size_t>(p)], s / 3.0, 1e-9 * (1 + s)) << c.k << " point " << p;
        }
    }
}

TEST_F(ThreadCount, LowessIsTheSameOnAnyThreadCount)
{
    SmoothData d;
    // Only x is sorted, so y no longer pairs with its generated x. That is harmless here, since
    // the two runs are compared only with each other.
    std::sort(d.x.begin(), d.x.end());
    const auto n = static_cast<int64_t>(d.x.size());
    for (bool mean : {false, true}) {
        std::vector<double> one(d.x.size()), many(d.x.size());
        par_set_threads(1);
        ASSERT_EQ(stat_lowess_sorted(d.x.data(), d.y.data(), n, 25, true, mean, one.data()), 0);
        par_set_threads(4);
        ASSERT_EQ(stat_lowess_sorted(d.x.data(), d.y.data(), n, 25, true, mean, many.data()), 0);
        for (size_t i = 0; i < one.size(); ++i) ASSERT_EQ(one[i], many[i]) << i << " mean " << mean;
    }
}

TEST_F(ThreadCount, BreakKeepsThePointsDone)
{
    const SmoothData d;
    const auto n = static_cast<int64_t>(d.x.size()), np = static_cast<int64_t>(d.at.size());
    // Weighted Gaussian sums cannot be negative, so -1 marks a point never written.
    std::vector<double> out(d.at.size(), -1.0);
    // Raised before the call and not lowered between the two calls, so both must stop early and
    // return 1.
    break_flag = 1;
    EXPECT_EQ(stat_kde_sums(STAT_KERN_GAUSSIAN, false, d.x.data(), nullptr, n, 1.0, 1.0, d.at.data(), np, out.data()), 1);
    EXPECT_GT(out.front(), 0);   // the first batch of points is done
    EXPECT_EQ(out.back(), -1.0);  // the last is left as it was
    std::vector<double> sm(d.x.size(), -1.0);
    // Wide windows make small batches between polls.
    EXPECT_EQ(stat_lowess_sorted(d.x.data(), d.y.data(), n, 5000, true, true, sm.data()), 1);
    EXPECT_NE(sm.front(), -1.0);
    EXPECT_EQ(sm.back(), -1.0);
}

}  // namespace

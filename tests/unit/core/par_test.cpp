/*
 * Checks that a loop is cut into pieces by its length and grain alone, so its results do not
 * depend on the number of threads. The tests set a thread count, run loops through par_for and
 * compare what the pieces left in slots indexed by piece number. The thread count outlives a
 * single test, so the fixture resets it each time.
 */
#include "core/par.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include <sched.h>

namespace {

// Restores the default thread count after each test.
struct Par : ::testing::Test {
    void TearDown() override { par_set_threads(0); }
};

TEST_F(Par, EveryPieceRunsOnceWithItsBoundsWhateverTheThreads)
{
    struct loop { int64_t n, grain; };
    // A length of 0 gives no pieces, 5 by 4 gives [0,4) and [4,5), and 1000003 by 4096 gives 245
    // pieces, the last 579 long. A grain of 0 counts as 1, so 7 gives seven pieces.
    for (const loop& l : {loop{0, 4}, loop{1, 4}, loop{4, 4}, loop{5, 4}, loop{1000003, 4096}, loop{7, 0}}) {
        for (unsigned threads : {1u, 2u, 8u}) {
            par_set_threads(threads);
            const int64_t grain = l.grain < 1 ? 1 : l.grain;
            const int64_t pieces = par_slices(l.n, grain);
            std::vector<std::atomic<int>> runs(static_cast<size_t>(pieces));
            // Plain integers are enough here because each piece writes only the slot of its own
            // number.
            std::vector<int64_t> lo(pieces), hi(pieces);
            par_for(l.n, l.grain, [&](int64_t k, int64_t a, int64_t b) {
                runs[k].fetch_add(1);
                lo[k] = a;
                hi[k] = b;
            });
            for (int64_t k = 0; k < pieces; ++k) {
                EXPECT_EQ(runs[k].load(), 1) << l.n << " " << k;
                EXPECT_EQ(lo[k], k * grain);
                EXPECT_EQ(hi[k], std::min(l.n, (k + 1) * grain));
            }
        }
    }
}

TEST_F(Par, PiecesCombinedInOrderGiveTheSameSumOnAnyThreads)
{
    std::vector<double> x(300000);
    // Magnitudes far apart (1e-10 at index 0, 5e9 at index 1) make rounding depend on how the
    // additions are grouped.
    for (size_t i = 0; i < x.size(); ++i) x[i] = 1.0 / static_cast<double>(i + 1) * ((i % 3) ? 1e10 : 1e-10);
    auto sum_with = [&](unsigned threads) {
        par_set_threads(threads);
        std::vector<double> part(par_slices(static_cast<int64_t>(x.size()), 1000));
        par_for(static_cast<int64_t>(x.size()), 1000, [&](int64_t k, int64_t a, int64_t b) {
            double s = 0;
            for (int64_t i = a; i < b; ++i) s += x[i];
            part[k] = s;
        });
        // Adding the parts by piece number, not by finishing order, keeps the grouping fixed,
        // which is why the sums can be compared exactly.
        double s = 0;
        for (double p : part) s += p;
        return s;
    };
    const double one = sum_with(1);
    for (unsigned t : {2u, 3u, 8u}) EXPECT_EQ(sum_with(t), one);
}

TEST_F(Par, ALoopInsideAPieceRunsOnItsThread)
{
    par_set_threads(4);
    std::atomic<int64_t> total{0};
    par_for(16, 1, [&](int64_t, int64_t, int64_t) {
        // Each of the 16 outer pieces adds ten inner ranges of 10, so the total is 16 * 100 =
        // 1600.
        par_for(100, 10, [&](int64_t, int64_t a, int64_t b) { total.fetch_add(b - a); });
    });
    EXPECT_EQ(total.load(), 1600);
}

// A process held to a few processors uses that many threads by default,
// not the machine's count.
TEST_F(Par, TheDefaultFollowsTheProcessorsTheProcessMayUse)
{
    if (std::getenv("ORVEL_THREADS")) GTEST_SKIP() << "the count is set from outside";
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &all)) cpus.push_back(c);
    for (size_t n = 1; n <= cpus.size(); ++n) {
        cpu_set_t few;
        CPU_ZERO(&few);
        for (size_t k = 0; k < n; ++k) CPU_SET(cpus[k], &few);
        ASSERT_EQ(sched_setaffinity(0, sizeof few, &few), 0);
        // Zero asks for the default again, now under the narrowed processor mask.
        par_set_threads(0);
        EXPECT_EQ(par_threads(), n);
    }
    // The mask would otherwise stay narrowed for the tests that run later on this thread.
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace

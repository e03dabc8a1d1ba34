// The percentiles of a large unsorted sample, found by selection over
// buckets of values, equal those of the sorted sample, ties and negative
// values included.
#include "stats/tables/tab_percentiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

TEST(PercentileSelect, LargeSamplesMatchTheSortedDefinitions)
{
    // Past the size where the bucketed passes take over; few distinct
    // values (long ties), both signs, and one bucket holding most of them.
    const int64_t n = (int64_t{1} << 20) + 4099;
    std::vector<double> base(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const int64_t k = (i * 7919) % 10007;
        base[static_cast<size_t>(i)] = i % 5 == 0 ? 1.0 + static_cast<double>(k % 3) * 1e-12 : (k - 5003) / 3.0;
    }
    std::vector<double> sorted = base;
    std::sort(sorted.begin(), sorted.end());
    const struct {
        std::vector<double> p;
        double scale;
        bool altdef;
    } cases[] = {
        {{10, 25, 50, 75, 90}, 100, false},
        {{0.001, 50, 99.999}, 100, false},
        {{1, 2, 3}, 4, false},
        {{10, 25, 50, 75, 90}, 100, true},
        {{20, 20.0000001, 80}, 100, true},
    };
    for (const auto& c : cases) {
        std::vector<double> want = c.p, got = c.p;
        stat_percentiles_sorted(sorted.data(), nullptr, n, c.altdef, static_cast<int>(want.size()), c.scale, 0,
                                want.data());
        std::vector<double> work = base;
        ASSERT_EQ(stat_percentiles_select(work.data(), n, c.altdef, static_cast<int>(got.size()), c.scale, got.data()),
                  0);
        for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << c.p[i] << " altdef " << c.altdef;
    }
}

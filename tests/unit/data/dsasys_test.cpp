#include "data/dsasys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/segments.h"
#include "data/strl.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// The report on a current, noisy dataset with 1m segments and no memory
// ceiling.
class Dsasys : public DataTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataTest::SetUp());
        ASSERT_TRUE(start_current(true));
    }
    void TearDown() override
    {
        DataTest::TearDown();
        res_r_clear();
    }

    static double r(const char* name)
    {
        const double* v = res_r_scalar(name);
        return v ? *v : -1;
    }

    // n observations of one double variable holding 1..n.
    void add_data(uint32_t n)
    {
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), n, 0), 0);
        for (uint32_t o = 1; o <= n; ++o) ds_set_num(ds.get(), 1, o, o);
    }
    ::testing::AssertionResult data_kept(uint32_t n)
    {
        for (uint32_t o = 1; o <= n; ++o)
            if (ds_get_num(ds.get(), 1, o) != o) return ::testing::AssertionFailure() << "obs " << o;
        return ::testing::AssertionSuccess();
    }

    max_memory_guard ceiling{0};
    output_capture cap;
};

// Segments and width changed by hand: a layout the data would not fit is
// refused and nothing moves; otherwise the records move, the observation
// map follows and every value is kept.
TEST_F(Dsasys, SegmentsAndWidthByHand)
{
    add_data(200000);  // 8 bytes a record: two 1m segments at width 8, more at 4000
    const int64_t S = ds->obs.segtab.S;
    const uint64_t width = ds->obs.width;
    struct {
        const char* what;
        int32_t (*set)(dsadf*, int64_t);
        int64_t n;
    } refused[] = {
        {"S 0", ds_sys_set_S, 0},         {"S 1", ds_sys_set_S, 1},
        {"width 0", ds_sys_set_width, 0}, {"width 1048577", ds_sys_set_width, 1048577},
        {"width 4", ds_sys_set_width, 4}, {"width 100", ds_sys_set_width, 100},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(c.set(ds.get(), c.n), 198) << c.what;
        EXPECT_EQ(ds->obs.segtab.S, S) << c.what;
        EXPECT_EQ(ds->obs.width, width) << c.what;
    }

    ASSERT_EQ(ds_sys_set_S(ds.get(), 6), 0);
    EXPECT_EQ(ds->obs.segtab.S, 6);
    ASSERT_EQ(ds_sys_set_width(ds.get(), 24), 0);
    EXPECT_EQ(ds->obs.width, 24u);
    EXPECT_EQ(ds->fsa.fsa_n_per_S, ds->obs.n_per_S) << "the map follows";
    EXPECT_TRUE(data_kept(200000));
    ASSERT_EQ(ds_sys_set_width(ds.get(), 8), 0);
    EXPECT_TRUE(data_kept(200000));
    ASSERT_EQ(ds_downsize_now(ds.get()), 0);
    EXPECT_LT(ds->obs.segtab.S, 6);
    EXPECT_TRUE(data_kept(200000));
}

// A restart at a segment size the store refuses starts again at the old
// size, with no data.
TEST_F(Dsasys, RestartFallsBackToTheOldSize)
{
    add_data(10);
    EXPECT_EQ(ds_sys_restart(ds.get(), true, 1000), 198);
    EXPECT_EQ(ds->status.state, DS_STARTED);
    EXPECT_EQ(ds->var.K, 0u) << "the data are gone";
    EXPECT_EQ(ds->obs.segment_size, MiB);
    ASSERT_EQ(ds_sys_restart(ds.get(), true, 2 * MiB), 0);
    EXPECT_EQ(ds->obs.segment_size, 2 * MiB);
}

TEST_F(Dsasys, HistoryReport)
{
    ds_hist_reset(ds.get());
    for (int i = 0; i < 248; ++i) ds_hist_add(ds.get(), 30 + i % 3, static_cast<uint64_t>(i));
    cap.clear();
    ASSERT_EQ(ds_hist_report(ds.get(), 1, 0), 0);
    const std::vector<std::string> lines = lines_of(cap.text());
    ASSERT_EQ(lines.size(), 2u + 4u + 2u + 200u);
    EXPECT_EQ(lines[1], "  history, summary:");
    EXPECT_EQ(lines[7], "  history, detail:");
    EXPECT_EQ(lines[8], "    51. other 30 48 (S=1 _No_=0 w=4000 l=0)");
    EXPECT_EQ(lines.back(), "    250. other 31 247 (S=1 _No_=0 w=4000 l=0)");
    EXPECT_EQ(res_r_scalar("adjS_incr_s"), nullptr) << "posted only when asked";

    ds->hist.repart_wider_s = 2;
    ds->hist.repart_longer_s = 3;
    ds->hist.adjS_decr_s = 4;
    cap.clear();
    ASSERT_EQ(ds_hist_report(ds.get(), 0, 1), 0);
    EXPECT_EQ(cap.text(),
              "\n"
              "  history, summary:\n"
              "    success repart (wider, longer, total) = 2  3  5\n"
              "    fail    repart (wider, longer, total) = 0  0  0\n"
              "    success adjS   (incr,  decr,   total) = 0  4  4\n"
              "    fail    adjS   (incr,  decr,   total) = 0  0  0\n");
    EXPECT_EQ(r("repart_longer_s"), 3);
    EXPECT_EQ(r("adjS_decr_s"), 4);
    EXPECT_EQ(r("adjS_incr_f"), 0);
}

}  // namespace

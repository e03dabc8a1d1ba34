#include "data/dsasys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/results.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// The command on a current, noisy dataset with 1m segments and no memory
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

    int32_t run(const char* line)
    {
        tok_init(&cur, line);
        return cmd__dsasys(cur);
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

    static double r(const char* name)
    {
        const double* v = res_r_scalar(name);
        return v ? *v : -1;
    }

    max_memory_guard ceiling{0};
    tok_cursor cur;
    output_capture cap;
};

TEST_F(Dsasys, QueryTunePostsTheLimits)
{
    ds->tune.dta.K_max = 300;
    ds_maxvar = 300;
    ASSERT_EQ(run("query tune"), 0);
    EXPECT_EQ(r("K_max"), ds_maxvar);
    EXPECT_EQ(r("N_max"), ds->tune.dta.N_max);
    EXPECT_EQ(r("niceness"), 5);
    EXPECT_EQ(r("waitsecs"), 60);
    EXPECT_EQ(res_r_scalar("S"), nullptr) << "only the tune report ran";

    ASSERT_EQ(run("Kmax 500"), 0);
    EXPECT_EQ(ds_maxvar, 500u);
    EXPECT_EQ(res_r_scalar("K_max"), nullptr) << "r() is cleared first";
}

TEST_F(Dsasys, QueryDataPostsTheLayout)
{
    add_data(1000);
    ASSERT_EQ(run("query data"), 0);
    EXPECT_EQ(r("_N_"), 1001);
    EXPECT_EQ(r("lrec"), 8);
    EXPECT_EQ(r("S"), static_cast<double>(ds->obs.segtab.S));
    EXPECT_EQ(r("segment_size"), MiB);
    EXPECT_EQ(r("n_per_seg"), ds->obs.n_per_S);
    EXPECT_EQ(r("fsa_blocks"), 1);
    EXPECT_NE(cap.text().find("    _N_=1,001  K=1  lrec=8\n"), std::string::npos) << cap.text();
}

TEST_F(Dsasys, LimitsRefusedWithData)
{
    ASSERT_EQ(run("Nmax 5000"), 0);
    EXPECT_EQ(ds->tune.dta.N_max, 5000u);
    add_data(3);
    cap.clear();
    EXPECT_EQ(run("Nmax 5"), 4);
    EXPECT_EQ(cap.text(), "no; data in memory would be lost\n");
    EXPECT_EQ(ds->tune.dta.N_max, 5000u);
    EXPECT_EQ(run("memory_max 4194304"), 4);
}

// Segments and width changed by hand: refused when the data would not fit,
// otherwise done with every value kept.
TEST_F(Dsasys, SegmentsAndWidthByHand)
{
    add_data(200000);  // 8 bytes a record: two 1m segments at width 8, more at 4000
    const int64_t S = ds->obs.segtab.S;
    struct {
        const char* line;
        int32_t rc;
        const char* message;
    } refused[] = {
        {"S 0", 198, "_dsasys: S=0 not allowed\n"},
        {"S 1", 198, "_dsasys: data will not fit\n"},
        {"width 0", 198, "_dsasys: width out of range\n"},
        {"width 1048577", 198, "_dsasys: width out of range\n"},
        {"width 4", 198, "_dsasys: data will not fit\n"},
        {"width 100", 198, "_dsasys: data will not fit\n"},
        {"S", 198, "invalid syntax\n"},
    };
    for (const auto& c : refused) {
        cap.clear();
        EXPECT_EQ(run(c.line), c.rc) << c.line;
        EXPECT_EQ(cap.text(), c.message) << c.line;
        EXPECT_EQ(ds->obs.segtab.S, S);
    }

    ASSERT_EQ(run("S 6"), 0);
    EXPECT_EQ(ds->obs.segtab.S, 6);
    ASSERT_EQ(run("width 24"), 0);
    EXPECT_EQ(ds->obs.width, 24u);
    EXPECT_EQ(ds->fsa.fsa_n_per_S, ds->obs.n_per_S) << "the map follows";
    EXPECT_TRUE(data_kept(200000));
    ASSERT_EQ(run("width 8"), 0);
    EXPECT_TRUE(data_kept(200000));
    ASSERT_EQ(run("downsize"), 0);
    EXPECT_LT(ds->obs.segtab.S, 6);
    EXPECT_TRUE(data_kept(200000));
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
    ASSERT_EQ(run("history"), 0);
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

TEST_F(Dsasys, ProbeAndRestart)
{
    ASSERT_EQ(run("memory_max 4194304"), 0);  // the first segment, the spare and two more
    ASSERT_EQ(run("probe"), 0);
    EXPECT_EQ(r("S_max"), 3);
    EXPECT_EQ(r("segment_size"), MiB);
    EXPECT_EQ(ds->obs.segtab.S, 1) << "probed segments are given back";
    ASSERT_EQ(run("memory_max 0"), 0);

    add_data(10);
    cap.clear();
    EXPECT_EQ(run("restart 1000"), 198);
    EXPECT_EQ(cap.text(), "segmentsize >= 1m required\n(restarted with original value)\n");
    EXPECT_EQ(ds->status.state, DS_STARTED);
    EXPECT_EQ(ds->var.K, 0u) << "the data are gone";
    EXPECT_EQ(ds->obs.segment_size, MiB);
    ASSERT_EQ(run("restart 2097152"), 0);
    EXPECT_EQ(ds->obs.segment_size, 2 * MiB);
}

}  // namespace

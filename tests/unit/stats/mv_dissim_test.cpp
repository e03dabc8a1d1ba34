// The clustering kernels give the same results on any number of threads.
#include "stats/multivariate/mv_dissim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/par.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/screen_fixture.h"
#include "stats/multivariate/mv_cluster.h"
#include "stats/multivariate/mv_single_linkage.h"

namespace {

// The clustering kernels share their loops over threads; what they leave
// must not depend on how many there are.
class ClusterThreads : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"x1", "x2", "x3"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), N + 4, 1), 0);
        for (uint32_t o = 1; o <= N + 4; ++o)
            for (uint32_t v = 1; v <= 3; ++v)
                ds_set_num(ds_.get(), v, o, static_cast<double>((o * (7919 + 13 * v)) % 10007) / 10007);
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        par_set_threads(0);
        cmd_var_mark = 0;
        ds_.reset();
        ScreenTest::TearDown();
    }
    static constexpr uint32_t N = 40000;
    ds_ptr ds_;
};

TEST_F(ClusterThreads, KmeansGroupsAndCentresAgreeOnOneAndEightThreads)
{
    std::vector<double> got[2];
    const unsigned threads[2] = {1, 8};
    for (int r = 0; r < 2; ++r) {
        par_set_threads(threads[r]);
        // x1-x3 if _n <= 40000, generate(g#) means iterate(30)
        mv_cluster_input in;
        in.vars = {1, 2, 3};
        for (uint32_t o = 1; o <= N; ++o) in.obs.push_back(o);
        const mv_kmeans_opts opts{.generate = "g" + std::to_string(r), .medians = false, .iterate = 30};
        int32_t keep = 0;
        ASSERT_EQ(mv_kmeans(in, opts, 4, MV_L2, 0, &keep), 0) << screen();
        for (uint32_t o = 1; o <= N + 4; ++o) got[r].push_back(ds_get_num(ds_current, static_cast<uint32_t>(keep), o));
        for (uint32_t o = N + 1; o <= N + 4; ++o)
            for (uint32_t v = 1; v <= 3; ++v) {
                got[r].push_back(ds_get_num(ds_current, v, o));
                // The next run starts from the same seeds.
                ds_set_num(ds_current, v, o, static_cast<double>((o * (7919 + 13 * v)) % 10007) / 10007);
            }
    }
    ASSERT_EQ(got[0].size(), got[1].size());
    for (size_t i = 0; i < got[0].size(); ++i) ASSERT_EQ(got[0][i], got[1][i]) << i;
}

TEST_F(ClusterThreads, PairwiseStoreAgreesOnOneAndEightThreads)
{
    mv_rows rows;
    rows.n = 2000;
    rows.p = 3;
    for (uint32_t o = 1; o <= 2000; ++o)
        for (uint32_t v = 1; v <= 3; ++v) rows.x.push_back(ds_get_num(ds_current, v, o));
    const size_t cells = 2000u * 1999u / 2 + 1;
    for (int32_t code : {MV_L2, MV_CORRELATION, MV_GOWER}) {
        std::vector<double> a(cells, -1), b(cells, -2);
        par_set_threads(1);
        ASSERT_EQ(mv_linkage_dissim(code, rows, a.data(), 0), 0);
        par_set_threads(8);
        ASSERT_EQ(mv_linkage_dissim(code, rows, b.data(), 0), 0);
        for (size_t i = 1; i < cells; ++i) ASSERT_EQ(a[i], b[i]) << code << " at " << i;
    }
}

}  // namespace

// The dendrogram order of a pointer representation, and the refusal of
// pointers that no single-linkage pass produces.
TEST(SlinkOrder, OrderAndInconsistentPointers)
{
    struct order_case {
        std::vector<int32_t> pi;    // 1-based, index 0 unused
        std::vector<double> lambda;
        int32_t rc;
        std::vector<int32_t> order;
    };
    const double inf = 8.98846567431158e307;
    const order_case cases[] = {
        {{0, 3, 3, 3}, {0, 10, 1, inf}, 0, {1, 2, 3}},
        // equal heights: the higher number joins first
        {{0, 4, 4, 4, 4}, {0, 1, 1, 1, inf}, 0, {1, 2, 3, 4}},
        {{0, 2, 4, 4, 4}, {0, 3, 5, 1, inf}, 0, {1, 2, 3, 4}},
        {{0, 1}, {0, inf}, 0, {1}},
        // a pointer to itself or backwards
        {{0, 1, 2}, {0, 1, inf}, 9392, {}},
        {{0, 3, 1, 3}, {0, 1, 2, inf}, 9392, {}},
        // object 2 has joined 3's chain before object 1 points at it
        {{0, 2, 3, 3}, {0, 5, 1, inf}, 9394, {}},
    };
    for (const order_case& c : cases) {
        const auto n = static_cast<int32_t>(c.pi.size()) - 1;
        std::vector<int32_t> order(static_cast<size_t>(n), 0);
        EXPECT_EQ(mv_single_linkage_order(n, c.pi.data(), c.lambda.data(), order.data()), c.rc);
        if (c.rc == 0) EXPECT_EQ(order, c.order);
    }
}

#include "graph/gr7/scatter_median_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/interp_fixture.h"

namespace {

// A dataset of points (x, y, weight w) with the ordering variable ord
// (observation numbers in ascending x) and the scratch variable s, and a
// plot context over all of them.
class MedianBands : public InterpTest {
protected:
    enum : int32_t { X = 1, Y = 2, W = 3, ORD = 4, SCR = 5 };

    void TearDown() override
    {
        if (weight_) expr_prog_clear(weight_.get());
        ds_.reset();
        cmd_var_mark = 0;
        InterpTest::TearDown();
    }

    // The points must be given in ascending x.
    void points(const std::vector<double>& x, const std::vector<double>& y, std::vector<double> w = {})
    {
        ds_.reset();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"x", "y", "w"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        for (const char* name : {"ord", "s"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, name, "%12.0g"), 0);
        const auto n = static_cast<uint32_t>(x.size());
        ASSERT_EQ(ds_add_obs(ds_.get(), n, 1), 0);
        for (uint32_t o = 1; o <= n; ++o) {
            ds_set_num(ds_.get(), X, o, x[o - 1]);
            ds_set_num(ds_.get(), Y, o, y[o - 1]);
            ds_set_num(ds_.get(), W, o, w.empty() ? 1 : w[o - 1]);
            ds_put_long_raw(ds_.get(), ORD, o, static_cast<int32_t>(o));
        }
        cmd_var_mark = static_cast<int32_t>(ds_K);
        ctx_ = gr7_plot_ctx{};
        ctx_.first = 1;
        ctx_.last = static_cast<int32_t>(n);
        ctx_.order_var = ORD;
        ctx_.xvar = X;
        ctx_.yvar = Y;
        ctx_.scratch_var = SCR;
    }

    void weighted()
    {
        weight_ = std::make_unique<expr_prog>();
        tok_cursor cur;
        tok_init(&cur, "w");
        ASSERT_EQ(expr_compile(&cur, weight_.get(), 0, 0, 0, nullptr, 0), 0);
        ctx_.weight = weight_.get();
    }

    std::vector<std::pair<double, double>> medians(int32_t expect_rc = 0)
    {
        EXPECT_EQ(gr7_median_bands(ctx_, &out_), expect_rc);
        std::vector<std::pair<double, double>> v;
        for (int32_t i = 0; i < out_.k; ++i) v.emplace_back(out_.x[i], out_.y[i]);
        return v;
    }

    using pairs = std::vector<std::pair<double, double>>;
    ds_ptr ds_;
    gr7_plot_ctx ctx_;
    gr7_median_out out_;
    std::unique_ptr<expr_prog> weight_;
};

TEST_F(MedianBands, MediansOfOneBand)
{
    // Three points: the middle values of x and of y (y sorted apart from x).
    points({1, 2, 3}, {5, 9, 7});
    ctx_.xrange[0] = 10;  // the range may come in either order
    ctx_.xrange[1] = 0;
    ctx_.nbands = 2;
    EXPECT_EQ(medians(), (pairs{{2, 7}}));

    // Four: the half weight falls between the second and third values.
    points({1, 2, 3, 4}, {10, 40, 20, 30});
    ctx_.xrange[1] = 10;
    ctx_.nbands = 2;
    EXPECT_EQ(medians(), (pairs{{2.5, 25}}));
}

TEST_F(MedianBands, BandsAndTheirEdges)
{
    // The upper end of the range is in the last band, not past it; a run
    // ends where the band changes.
    points({1, 2, 6, 9, 10}, {1, 3, 5, 7, 9});
    ctx_.xrange[1] = 10;
    ctx_.nbands = 2;
    EXPECT_EQ(medians(), (pairs{{1.5, 2}, {9, 7}}));

    // On a logarithmic x axis the bands are equal on that scale: 1..10 and
    // 10..100, and the medians are of the logarithms.
    points({2, 5, 20, 50}, {1, 2, 3, 4});
    ctx_.xlog = true;
    ctx_.xrange[0] = 1;
    ctx_.xrange[1] = 100;
    ctx_.nbands = 2;
    pairs got = medians();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(got[0].first, (std::log(2.0) + std::log(5.0)) / 2);
    EXPECT_DOUBLE_EQ(got[1].first, (std::log(20.0) + std::log(50.0)) / 2);
    EXPECT_DOUBLE_EQ(got[1].second, 3.5);
}

TEST_F(MedianBands, UnusablePointsAndWeights)
{
    // A missing y, and weights of 0 and missing, leave their points out;
    // weights move the median.
    points({1, 2, 3, 4, 5, 6}, {1, MV_SYS, 3, 4, 5, 6}, {1, 1, 0, MV_SYS, 5, 1});
    ctx_.xrange[1] = 20;
    ctx_.nbands = 2;
    weighted();
    EXPECT_EQ(medians(), (pairs{{5, 5}}));
}

TEST_F(MedianBands, NothingToComputeAndTheLimitOfTheResult)
{
    points({1, 2, 3}, {1, 2, 3});
    ctx_.xrange[1] = 10;
    struct Case {
        int32_t last, order_var, nbands;
        double hi;
    } cases[] = {{2, ORD, 2, 10}, {3, 0, 2, 10}, {3, ORD, 1, 10}, {3, ORD, 2, 0}};
    for (const Case& c : cases) {
        ctx_.last = c.last;
        ctx_.order_var = c.order_var;
        ctx_.nbands = c.nbands;
        ctx_.xrange[1] = c.hi;
        EXPECT_TRUE(medians().empty()) << c.last << " " << c.order_var << " " << c.nbands << " " << c.hi;
    }

    // More runs than the result holds: the first 200 are kept, nothing is
    // written past them.
    std::vector<double> x;
    for (int i = 1; i <= 300; ++i) x.push_back(i);
    points(x, x);
    ctx_.xrange[0] = 0.5;
    ctx_.xrange[1] = 300.5;
    ctx_.nbands = 300;
    pairs got = medians();
    ASSERT_EQ(got.size(), 200u);
    EXPECT_EQ(got.back(), std::make_pair(200.0, 200.0));
}

}  // namespace

// Quartiles and adjacent values over a sorted run, with and without
// weights.
#include "stats/tables/tab_boxstats.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"

namespace {

// A current dataset with x (the values, already sorted), i (the index:
// observation numbers in order) and w (weights).
class BoxStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mark_ = cmd_var_mark;
        ASSERT_TRUE(ready_for_current_dataset());
    }
    void TearDown() override
    {
        ds_.reset();
        cmd_var_mark = saved_mark_;
    }

    void load(const std::vector<double>& x, const std::vector<double>& w = {})
    {
        ASSERT_TRUE(start_current_dataset(ds_, false));
        for (const char* name : {"x", "i", "w"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), static_cast<int64_t>(x.size()), 0), 0);
        for (uint32_t o = 1; o <= x.size(); ++o) {
            ds_set_num(ds_.get(), 1, o, x[o - 1]);
            ds_set_num(ds_.get(), 2, o, o);
            ds_set_num(ds_.get(), 3, o, w.empty() ? 1 : w[o - 1]);
        }
        last_ = static_cast<int64_t>(x.size());
        cmd_var_mark = 3;  // the variables are visible to expressions
    }

    // The weight expression "w" in a block of its own.
    const obs_select* weights()
    {
        syn_block* b = wb_.get();
        tok_cursor cur;
        tok_init(&cur, "w");
        EXPECT_EQ(expr_prog_compile_rest(b->wepgm, &cur, 0, nullptr, nullptr), 0);
        b->has_wexp = 1;
        b->wt_kind = SYN_WT_F;
        ws_ = obs_select_of(b);
        return &ws_;
    }

    ds_ptr ds_;
    syn_local_block wb_;
    obs_select ws_;
    int64_t last_ = 0;
    int32_t saved_mark_ = 0;
};

TEST_F(BoxStats, UnweightedQuartiles)
{
    struct Case {
        std::vector<double> x;
        double p25, p50, p75;
    } cases[] = {
        {{1, 2, 3, 4}, 1.5, 2.5, 3.5},
        {{1, 2, 3, 4, 5}, 2, 3, 4},
        {{1, 2, 3, 4, MV_SYS, mv_ext(1)}, 1.5, 2.5, 3.5},  // trailing missing values dropped
    };
    for (const Case& c : cases) {
        load(c.x);
        double q[3];
        ASSERT_EQ(stat_quartiles(1, 2, 1, last_, q, nullptr), 0);
        EXPECT_EQ(q[0], c.p25);
        EXPECT_EQ(q[1], c.p50);
        EXPECT_EQ(q[2], c.p75);
        ds_.reset();
    }
}

TEST_F(BoxStats, NothingToSummarise)
{
    for (const std::vector<double>& x : {std::vector<double>{MV_SYS, MV_SYS}, std::vector<double>{7, MV_SYS}}) {
        load(x);
        double q[3];
        EXPECT_EQ(stat_quartiles(1, 2, 1, last_, q, nullptr), 1);
        stat_box_rec rec;
        EXPECT_EQ(stat_box_adjacent(1, last_, 1, 2, &rec, nullptr), 1);
        ds_.reset();
    }
    load({1, 2, 3}, {0, 0, 0});
    double q[3];
    EXPECT_EQ(stat_quartiles(1, 2, 1, last_, q, weights()), 1);
}

TEST_F(BoxStats, WeightedQuartilesAverageAtAnExactTarget)
{
    // W = 4: the median target 2 is reached exactly after 20.
    load({10, 20, 30}, {1, 1, 2});
    double q[3];
    ASSERT_EQ(stat_quartiles(1, 2, 1, last_, q, weights()), 0);
    EXPECT_EQ(q[0], 15);
    EXPECT_NEAR(q[1], 80.0 / 3, 1e-12);
    EXPECT_EQ(q[2], 30);
    // A zero or missing weight passes the value over.
    ds_.reset();
    load({5, 10, 20, 30}, {0, 1, 1, 2});
    ASSERT_EQ(stat_quartiles(1, 2, 1, last_, q, weights()), 0);
    EXPECT_EQ(q[0], 15);
}

TEST_F(BoxStats, AdjacentValuesStayInsideTheFences)
{
    // p25 2, p75 4: the fences are -1 and 7.
    load({-50, 1, 2, 3, 4, 5, 100});
    stat_box_rec rec;
    ASSERT_EQ(stat_box_adjacent(1, last_, 1, 2, &rec, nullptr), 0);
    EXPECT_EQ(rec.p25, 1);
    EXPECT_EQ(rec.median, 3);
    EXPECT_EQ(rec.p75, 5);
    EXPECT_EQ(rec.upper_adj, 5);
    EXPECT_EQ(rec.lower_adj, 1);
    // Under weights the fences still apply, and unusable weights are
    // passed over too.
    ds_.reset();
    load({-50, 1, 2, 3, 4, 5, 100}, {1, 0, 1, 1, 1, 1, 1});
    ASSERT_EQ(stat_box_adjacent(1, last_, 1, 2, &rec, weights()), 0);
    EXPECT_EQ(rec.upper_adj, 5);
    EXPECT_EQ(rec.lower_adj, 2);
}

TEST_F(BoxStats, BreakGivesNoResult)
{
    load({1, 2, 3, 4, 5, 6, 7, 8});
    stat_box_rec rec;
    break_flag = 1;
    EXPECT_EQ(stat_box_adjacent(1, last_, 1, 2, &rec, nullptr), 1);
    EXPECT_EQ(stat_box_adjacent(1, last_, 1, 2, &rec, weights()), 1);
    break_flag = 0;
}

}  // namespace

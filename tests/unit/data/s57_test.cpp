#include "data/s57.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/sortidx.h"
#include "data/strl.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// A current dataset with a numeric, a str5 and a strL variable.
class S57 : public DataTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataTest::SetUp());
        ASSERT_TRUE(start_current(true));
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "num", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), 5, "str", "%9s"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_STRL, "big", "%9s"), 0);
    }
    void TearDown() override
    {
        DataTest::TearDown();
        res_r_clear();
    }

    void fill(const std::vector<double>& nums, const std::vector<const char*>& strs)
    {
        ASSERT_EQ(ds_add_obs(ds.get(), static_cast<int64_t>(nums.size()), 0), 0);
        for (uint32_t o = 1; o <= nums.size(); ++o) {
            ds_set_num(ds.get(), 1, o, nums[o - 1]);
            ds_set_str(ds.get(), 2, o, strs[o - 1]);
            const std::string s = strs[o - 1];
            ASSERT_EQ(ds_set_strl_bytes(ds.get(), 3, o, STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.c_str()), 0);
        }
    }

    // sortvar0 as the command runs it: the variables up to the one it
    // keeps stay, as the executor would leave them.
    int32_t sortvar0(int32_t key)
    {
        uint32_t kept = ds_K;
        const int32_t rc = s57_sortvar0(ds.get(), key, &kept);
        ds_trunc_vars(ds.get(), kept, 0);
        return rc;
    }

    std::vector<double> column(uint32_t v)
    {
        std::vector<double> out;
        for (uint32_t o = 1; o <= ds_N; ++o) out.push_back(ds_get_num(ds.get(), v, o));
        return out;
    }

    output_capture cap;
};

// sv0index holds, at position i, the observation that sorts i-th; ties
// keep their data order, missing values come last.
TEST_F(S57, Sortvar0BuildsAnIndex)
{
    // No ties: the order of tied keys is left to the sort seed.
    fill({3, MV_SYS, 1, 4, -2, 2}, {"b", "abc", "ab", "", "c", "a"});
    struct {
        int32_t key;
        std::vector<double> index;
    } cases[] = {
        {1, {5, 3, 6, 1, 4, 2}},
        {2, {4, 6, 3, 2, 1, 5}},
        {3, {4, 6, 3, 2, 1, 5}},
    };
    for (const auto& c : cases) {
        uint32_t kept = 0;
        ASSERT_EQ(s57_sortvar0(ds.get(), c.key, &kept), 0) << c.key;
        EXPECT_EQ(kept, 4u) << "sv0index is kept";
        ASSERT_EQ(ds_K, 5u) << "with the scratch variable after it";
        ds_trunc_vars(ds.get(), kept, 0);
        EXPECT_STREQ(ds_nam + 3 * DS_NAME_SIZE, "sv0index");
        EXPECT_EQ(ds_typ[3], ST_LONG);
        EXPECT_EQ(column(4), c.index) << c.key;
        ds_trunc_vars(ds.get(), 3, 0);
    }
    const int32_t count = ds_change_count;
    ASSERT_EQ(sortvar0(1), 0);
    EXPECT_EQ(ds_change_count, count >= 32766 ? 1 : count + 1);

    cap.clear();
    uint32_t kept = 0;
    EXPECT_EQ(s57_sortvar0(ds.get(), 1, &kept), 110);
    EXPECT_EQ(kept, 0u) << "nothing to keep";
    EXPECT_EQ(cap.text(), "sv0index already defined\n");
}

// Break during the sort ends the command; the executor then drops both new
// variables.
TEST_F(S57, Sortvar0StopsOnBreak)
{
    fill({2, 1, 3}, {"b", "a", "c"});
    break_flag = 1;
    poll_counter = poll_every_slow;
    EXPECT_EQ(sortvar0(1), 1);
    break_flag = 0;
    EXPECT_EQ(ds_K, 3u) << "the command keeps neither new variable";
}

TEST(SortIndex, RefusesBadArguments)
{
    EXPECT_EQ(dm_sort_idx_var(nullptr, 1, 1, 1, 2), 198) << "no current dataset";
}

}  // namespace

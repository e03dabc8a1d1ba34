#include "data/s57.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/install.h"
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
        data_cmd_var_mark = &var_mark;
    }
    void TearDown() override
    {
        data_cmd_var_mark = nullptr;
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

    int32_t run(const char* line)
    {
        tok_init(&cur, line);
        var_mark = static_cast<int32_t>(ds_K);
        return cmd__s57(cur);
    }

    // The executor's drop of the variables above the mark.
    void end_command() { ds_trunc_vars(ds.get(), static_cast<uint32_t>(var_mark), 0); }

    std::vector<double> column(uint32_t v)
    {
        std::vector<double> out;
        for (uint32_t o = 1; o <= ds_N; ++o) out.push_back(ds_get_num(ds.get(), v, o));
        return out;
    }

    tok_cursor cur;
    int32_t var_mark = 0;
    output_capture cap;
};

// sv0index holds, at position i, the observation that sorts i-th; ties
// keep their data order, missing values come last.
TEST_F(S57, Sortvar0BuildsAnIndex)
{
    // No ties: the order of tied keys is left to the sort seed.
    fill({3, MV_SYS, 1, 4, -2, 2}, {"b", "abc", "ab", "", "c", "a"});
    struct {
        const char* line;
        std::vector<double> index;
    } cases[] = {
        {"sortvar0 1", {5, 3, 6, 1, 4, 2}},
        {"sortvar0 2", {4, 6, 3, 2, 1, 5}},
        {"sortvar0 3", {4, 6, 3, 2, 1, 5}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.line), 0) << c.line;
        EXPECT_EQ(var_mark, 4) << "sv0index is kept";
        end_command();
        ASSERT_EQ(ds_K, 4u);
        EXPECT_STREQ(ds_nam + 3 * DS_NAME_SIZE, "sv0index");
        EXPECT_EQ(ds_typ[3], ST_LONG);
        EXPECT_EQ(column(4), c.index) << c.line;
        ds_trunc_vars(ds.get(), 3, 0);
    }
    const int32_t count = ds_change_count;
    ASSERT_EQ(run("sortvar0 1"), 0);
    EXPECT_EQ(ds_change_count, count >= 32766 ? 1 : count + 1);
    end_command();

    cap.clear();
    EXPECT_EQ(run("sortvar0 1"), 110);
    EXPECT_EQ(cap.text(), "sv0index already defined\n");
}

// Break during the sort ends the command; the executor then drops both new
// variables.
TEST_F(S57, Sortvar0StopsOnBreak)
{
    fill({2, 1, 3}, {"b", "a", "c"});
    break_flag = 1;
    poll_counter = poll_every_slow;
    EXPECT_EQ(run("sortvar0 1"), 1);
    break_flag = 0;
    end_command();
    EXPECT_EQ(ds_K, 3u);
}

TEST_F(S57, NumbersFromTheUserAreChecked)
{
    fill({1, 2}, {"a", "b"});
    struct {
        const char* line;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"sortvar0 0", 198, "variable 0 out of range (1 to 3)\n"},
        {"sortvar0 4", 198, "variable 4 out of range (1 to 3)\n"},
        {"strL trace 3 0", 198, "observation 0 out of range (1 to 2)\n"},
        {"strL trace 3 3", 198, "observation 3 out of range (1 to 2)\n"},
        {"strL trace 9 1", 198, "variable 9 out of range (1 to 3)\n"},
        {"strL linkcnt big 3", 198, "observation 3 out of range (1 to 2)\n"},
        {"strL linkcnt num 1", 198, "variable 1 not strL\n"},
        {"strL memholdcnt0 2", 198, "variable 2 not strL\n"},
        {"strL memholdcnt0 3", 0, "sum(memholdcnt!=0) = 0\n"},
        {"strL linkcnt bi 1", 111, "variable bi not found\n"},
    };
    for (const auto& c : cases) {
        cap.clear();
        EXPECT_EQ(run(c.line), c.rc) << c.line;
        EXPECT_EQ(cap.text(), c.message) << c.line;
        EXPECT_EQ(ds_K, 3u) << c.line;
    }
}

TEST_F(S57, StrlLinkCounts)
{
    fill({1, 2, 3}, {"a", "b", ""});
    ASSERT_EQ(ds_strl_copy(ds.get(), 3, 2, 3, 1), 0);  // obs 2 shares obs 1's value
    ASSERT_EQ(run("strL linkcnt big 1"), 0);
    EXPECT_EQ(*res_r_scalar("linkcnt"), 2);
    EXPECT_NE(res_r_macro("addr"), nullptr);
    ASSERT_EQ(run("strL linkcnt big 3"), 0);
    EXPECT_EQ(*res_r_scalar("linkcnt"), 0) << "an empty cell";

    cap.clear();
    ASSERT_EQ(run("strL memreport"), 0);
    EXPECT_EQ(*res_r_scalar("Kstrl"), 1);
    EXPECT_EQ(cap.text().rfind("sizeof(Dsablob)=24  sizeof(Dsaigso)=40) Kstrl=1\nmemory report:\n", 0), 0u);
}

TEST(SortIndex, RefusesBadArguments)
{
    EXPECT_EQ(dm_sort_idx_var(nullptr, 1, 1, 1, 2), 198) << "no current dataset";
}

}  // namespace

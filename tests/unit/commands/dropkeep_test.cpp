// sort, drop, keep, count and expand as the store sees them: what they
// leave in the sort-order list and the change counters, long strings shared
// by copies, and changes that are all or nothing under Break.
#include <string>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/strl.h"
#include "commands/session_fixture.h"
#include "interp/syntax/names.h"

namespace {

// The helpers read the dataset in memory directly, between commands, so a test can compare whole
// columns without parsing output. Variables and observations are both numbered from 1.
class DropKeepTest : public SessionTest {
protected:
    uint32_t var(const char* name) const { return static_cast<uint32_t>(syn_var_index(name)); }
    std::vector<double> nums(const char* name) const
    {
        std::vector<double> out;
        for (uint32_t o = 1; o <= ds_N; ++o) out.push_back(ds_get_num(ds_current, var(name), o));
        return out;
    }
    std::vector<std::string> strls(const char* name) const
    {
        std::vector<std::string> out;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            dsablobdf* h;
            strl_gso* g;
            ds_get_strl(ds_current, var(name), o, &h, &g);
            out.emplace_back(strl_gso_bytes(g));
        }
        return out;
    }
    std::vector<std::string> sort_list() const
    {
        // ds_srt holds variable numbers from 1 and ends at a 0, and names lie DS_NAME_SIZE bytes
        // apart in ds_nam, so variable 2's name starts one DS_NAME_SIZE in.
        std::vector<std::string> out;
        for (int i = 0; ds_srt[i]; ++i) out.emplace_back(ds_nam + static_cast<size_t>(ds_srt[i] - 1) * DS_NAME_SIZE);
        return out;
    }
};

TEST_F(DropKeepTest, SortOrderListAfterEachCommand)
{
    ASSERT_EQ(cmd("set obs 6"), 0);
    // a runs 6 down to 1 while b runs 1 to 6, so sorting on either one reverses the other; c is
    // constant, so sorting on it alone meets only ties.
    ASSERT_EQ(cmd("generate a = 7 - _n"), 0);
    ASSERT_EQ(cmd("generate b = _n"), 0);
    ASSERT_EQ(cmd("generate c = 1"), 0);
    // Each step starts from the data the one before left, so their order matters. Dropping b == 3
    // leaves five observations, which makes 2/5 a valid range; four then remain. Sorting just 1/2
    // by a swaps b's 1 and 2 and empties the list, as does dropping a, the list's first variable.
    // expand 1 adds no copy and keeps the list; expand 2 in 1 appends one and loses it.
    const struct {
        const char* line;
        std::vector<std::string> list;
    } steps[] = {
        {"sort a b", {"a", "b"}},
        {"sort c in 2/4", {"a", "b"}},  // all tied: untouched
        {"drop if b == 3", {"a", "b"}},
        {"keep in 2/5", {"a", "b"}},
        {"sort b, stable", {"b"}},
        {"sort a in 1/2", {}},
        {"sort a c", {"a", "c"}},
        {"drop a", {}},
        {"sort c b", {"c", "b"}},
        {"expand 1", {"c", "b"}},
        {"expand 2 in 1", {}},
    };
    for (const auto& s : steps) {
        ASSERT_EQ(cmd(s.line), 0) << s.line << out_;
        EXPECT_EQ(sort_list(), s.list) << s.line;
    }
    EXPECT_EQ(ds_K, 2u) << "stable leaves no work variable";
}

TEST_F(DropKeepTest, ChangeCounters)
{
    ASSERT_EQ(cmd("set obs 4"), 0);
    ASSERT_EQ(cmd("generate x = _n"), 0);
    // The steps build on each other: drop in 1 leaves three observations, expand 2 makes six, and
    // 1/6 then removes them all. x is already ascending when sort x runs, yet the order counter
    // must move.
    const struct {
        const char* line;
        bool data, obs, order;
    } steps[] = {
        {"drop if 0", false, false, false}, {"count", false, false, false},  {"sort x", false, false, true},
        {"drop in 1", true, true, false},   {"keep if x > 0", false, false, false}, {"expand 2", true, true, true},
        {"drop in 1/6", true, true, false},
    };
    for (const auto& s : steps) {
        const int32_t data = ds_change_count, obs = ds_obs_change_count, order = ds_sort_change_count;
        ASSERT_EQ(cmd(s.line), 0) << s.line << out_;
        // Only whether a counter moved is checked, not by how much.
        EXPECT_EQ(ds_change_count != data, s.data) << s.line;
        EXPECT_EQ(ds_obs_change_count != obs, s.obs) << s.line;
        EXPECT_EQ(ds_sort_change_count != order, s.order) << s.line;
    }
}

// Copies share their long strings with the observations they copy; each
// holds a reference of its own, so either can go without the other.
TEST_F(DropKeepTest, CopiesShareLongStrings)
{
    ASSERT_EQ(cmd("set obs 2"), 0);
    ASSERT_EQ(cmd("generate strL L = \"first\""), 0);
    ASSERT_EQ(cmd("replace L = \"second\" in 2"), 0);
    ASSERT_EQ(cmd("expand 3"), 0) << out_;
    // Copies go after the originals, grouped by source: 3 and 4 copy observation 1, 5 and 6 copy
    // observation 2. Three holders of "first" give the link count of 3 below.
    EXPECT_EQ(strls("L"), (std::vector<std::string>{"first", "second", "first", "first", "second", "second"}));
    EXPECT_EQ(ds_strl_blob(ds_current, var("L"), 3)->igso, ds_strl_blob(ds_current, var("L"), 1)->igso);
    EXPECT_EQ(ds_strl_blob(ds_current, var("L"), 1)->igso->linkcnt, 3u);
    // Both originals go first, then one copy of each text, so the count for "first" falls from 3
    // to 1 while its text must survive.
    ASSERT_EQ(cmd("drop in 1/2"), 0);
    ASSERT_EQ(cmd("drop in 2/3"), 0);
    EXPECT_EQ(strls("L"), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ds_strl_blob(ds_current, var("L"), 1)->igso->linkcnt, 1u);
    ASSERT_EQ(cmd("sort L"), 0);
    ASSERT_EQ(cmd("keep if L == \"second\""), 0);
    EXPECT_EQ(strls("L"), std::vector<std::string>{"second"});
}

// The estimation sample does not include the copies.
TEST_F(DropKeepTest, CopiesLeaveTheEstimationSample)
{
    ASSERT_EQ(cmd("set obs 2"), 0);
    ASSERT_EQ(ds_add_var(ds_current, ST_BYTE, "(e)", "%8.0g"), 0);
    // The variable just added is the last, so ds_K is its number.
    for (uint32_t o = 1; o <= 2; ++o) ds_set_num(ds_current, ds_K, o, 1);
    ASSERT_EQ(cmd("expand 2"), 0);
    EXPECT_EQ(nums("(e)"), (std::vector<double>{1, 1, 0, 0}));
}

// Break stops each command with the data as they were; count clears r().
TEST_F(DropKeepTest, BreakChangesNothing)
{
    ASSERT_EQ(cmd("_dsasys Nmax 5001"), 0);
    ASSERT_EQ(cmd("set obs 1000"), 0);
    // x falls from 999 to 500, then rises from 501 to 1000: it is out of order and has ties, and
    // every value passes x > 10.
    ASSERT_EQ(cmd("generate x = (_n <= 500) * (1000 - _n) + (_n > 500) * _n"), 0);
    ASSERT_EQ(cmd("generate strL L = \"v\""), 0);
    const std::vector<double> x = nums("x");
    const struct {
        const char* line;
        int pass;  // the event-loop pass at which Break comes
    } cases[] = {
        {"keep if x > 10", 3},   {"drop if x > 10", 3}, {"expand 2", 3},       {"expand 2, generate(dup)", 9},
        {"expand 2", 9},         {"sort x", 1},         {"sort x, stable", 2}, {"sort x L", 1},
        {"count if x > 1", 3},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cmd("sort L"), 0) << "a sort order to keep";
        // r(N) is posted afresh each round, so its absence after the loop is the work of the last
        // case, which must stay count.
        res_r_post_scalar("N", RES_ORDINARY, -1);
        break_at_pass(c.pass);
        EXPECT_EQ(cmd(c.line), 1) << c.line;
        gui_hooks.pump_events = nullptr;
        // A Break left standing would carry over into the next round's sort L.
        break_flag = break_parked = 0;
        EXPECT_EQ(nums("x"), x) << c.line;
        EXPECT_EQ(ds_K, 2u) << c.line;
        EXPECT_EQ(sort_list(), std::vector<std::string>{"L"}) << c.line;
    }
    EXPECT_EQ(res_r_scalar("N"), nullptr) << "count cleared r()";
}

}  // namespace

#include "interp/exec/by.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/events.h"
#include "core/fmt.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/sort.h"
#include "data/strl.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/names.h"
#include "interp/syntax/syntax.h"
#include "screen_fixture.h"

namespace {

// Headers of value-labelled and long-string groups, which no command of
// the interpreter's own can make: the labels come from a stand-in set
// "answers" (1 yes, 2 no), and a stand-in count prints its group's range.
// Five observations: g = 1 1 2 2 2 labelled, s (strL) = aa aa, then a text
// of 45 columns in 3 and 4, then bb.
class ByHeaders : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        ASSERT_EQ(ds_add_var(ds_.get(), ST_BYTE, "g", "%8.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_STRL, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 5, 1), 0);
        const char* texts[] = {"aa", "aa", LONG_TEXT, LONG_TEXT, "bb"};
        for (uint32_t o = 1; o <= 5; ++o) {
            ds_set_num(ds_.get(), 1, o, o <= 2 ? 1 : 2);
            const char* t = texts[o - 1];
            ASSERT_EQ(ds_set_strl_bytes(ds_.get(), 2, o, STRL_TEXT, static_cast<int64_t>(strlen(t)) + 1, t), 0);
        }
        snprintf(ds_lbl, DS_NAME_SIZE, "%s", "answers");
        saved_vlab_ = fmt_vlab_hooks;
        fmt_vlab_hooks.label_of_name = [](const char* set, char* dst, int len, int dstsize, double x) {
            const char* label = strcmp(set, "answers") != 0 ? nullptr : x == 1 ? "yes" : x == 2 ? "no" : nullptr;
            if (!label) return false;
            snprintf(dst, static_cast<size_t>(dstsize), "%.*s", len < 0 ? dstsize - 1 : len, label);
            return true;
        };
        count_ = std::make_unique<command_stand_in>("count", 3, [](cmd_ctx& ctx) {
            out_textf("[%lld-%lld]\n", static_cast<long long>(ctx.group_first), static_cast<long long>(ctx.group_last));
            return 0;
        });
    }
    void TearDown() override
    {
        count_.reset();
        fmt_vlab_hooks = saved_vlab_;
        ds_.reset();
        ScreenTest::TearDown();
    }
    static constexpr const char* LONG_TEXT = "0123456789012345678901234567890123456789abcde";
    ds_ptr ds_;
    fmt_vlab_hooks_t saved_vlab_;
    std::unique_ptr<command_stand_in> count_;
};

TEST_F(ByHeaders, ValueLabelsAndLongStringsHeadTheirGroups)
{
    const std::string rule(79, '-');
    std::string out = run_line("bysort g: count");
    EXPECT_EQ(cmd_rc, 0) << out;
    EXPECT_EQ(out, "\n" + rule + "\n-> g = yes\n[1-2]\n\n" + rule + "\n-> g = no\n[3-5]\n\n");

    out = run_line("bysort s g: count");
    EXPECT_EQ(cmd_rc, 0) << out;
    EXPECT_EQ(out, "\n" + rule + "\n-> s = 0123456789012345678901234567890123456789.., g = no\n[1-2]\n\n" + rule +
                       "\n-> s = aa, g = yes\n[3-4]\n\n" + rule + "\n-> s = bb, g = no\n[5-5]\n\n");
}

// A command that runs the groups itself (by_groups) stops where one run
// again for each group stops. In three groups, the second raises Break
// (the run ends with the Break code, after the third group's header when
// headers are shown) or fails (the run ends there, with its code); the
// third is never run. The stand-in notes the groups it ran; it steps with
// next(), or with next_ends() a group at a time, which must be the same.
bool stand_in_walks = false;
bool stand_in_breaks = false;
bool stand_in_many = false;
std::string stand_in_ran;

// The next group through next() or, with stand_in_many, next_ends() taking
// at most `most` observations: each range it gives goes to *ranges.
bool step(by_groups* g, int32_t* rc, int64_t most, std::vector<std::pair<int64_t, int64_t>>* ranges)
{
    if (!stand_in_many) {
        if (!g->next(rc)) return false;
        ranges->emplace_back(g->first, g->last);
        return true;
    }
    int64_t at = g->last + 1;
    const int64_t* ends = nullptr;
    size_t count = 0;
    if (!g->next_ends(rc, most, &ends, &count)) return false;
    for (size_t k = 0; k < count; at = ends[k++] + 1) ranges->emplace_back(at, ends[k]);
    return true;
}

int32_t walking_count(cmd_ctx& ctx)
{
    int32_t rc;
    std::vector<std::pair<int64_t, int64_t>> ranges{{ctx.group_first, ctx.group_last}};
    do {
        EXPECT_EQ(ranges.size(), 1u);
        const auto [first, last] = ranges.back();
        ranges.clear();
        if (ctx.groups && stand_in_walks) {
            EXPECT_EQ(first, ctx.groups->first);
            EXPECT_EQ(last, ctx.groups->last);
        }
        const std::string range = "[" + std::to_string(first) + "-" + std::to_string(last) + "]";
        stand_in_ran += range;
        out_textf("%s\n", range.c_str());
        rc = 0;
        if (first == 3) {
            if (stand_in_breaks) break_flag = 1;
            else rc = 459;
        }
    } while (stand_in_walks && ctx.groups && step(ctx.groups, &rc, 1, &ranges));
    return rc;
}

TEST_F(ByHeaders, GroupsTakenByTheCommandStopAsARunPerGroupStops)
{
    const std::string rule(79, '-');
    const std::string shown = "\n" + rule + "\n-> s = 0123456789012345678901234567890123456789.., g = no\n[1-2]\n\n" +
                              rule + "\n-> s = aa, g = yes\n[3-4]\n";
    const std::string third = "\n" + rule + "\n-> s = bb, g = no\n";
    command_stand_in walker("count", 3, walking_count);
    for (const char* line : {"bysort s g: count", "quietly bysort s g: count"}) {
        for (const bool breaks : {true, false}) {
            std::string outs[3];
            for (const int walks : {0, 1, 2}) {
                stand_in_walks = walks > 0;
                stand_in_many = walks == 2;
                stand_in_breaks = breaks;
                stand_in_ran.clear();
                std::string& out = outs[walks];
                out = run_line(line);
                EXPECT_EQ(cmd_rc, breaks ? 1 : 459) << line << out;
                EXPECT_EQ(stand_in_ran, "[1-2][3-4]") << line;
                if (line[0] == 'b') EXPECT_EQ(out.rfind(shown + (breaks ? third : ""), 0), 0u) << out;
                break_flag = 0;
            }
            EXPECT_EQ(outs[0], outs[1]) << line;
            EXPECT_EQ(outs[0], outs[2]) << line;
        }
    }
    stand_in_many = false;
}

// A command that changes no data lets the groups be found from by values
// read ahead: the groups must be those found by reading each group's
// values, across the runs read ahead too. Two by variables (or the first
// alone), groups of one to a few thousand observations, the longest over
// the edge of a run read ahead, +0 and -0 in one group, . and .a in two (the data marked as
// sorted by both: the groups are the runs of equal values).
// Taken many at a time (next_ends, a few thousand observations a step),
// they must be the same groups in the same order, the prefix's state that
// of the last group given, and every group counted as a command.
bool walker_fixes_data = false;
int64_t walker_most = 0;

int32_t range_walker(cmd_ctx& ctx)
{
    int32_t rc = 0;
    if (ctx.groups) ctx.groups->data_fixed = walker_fixes_data;
    std::vector<std::pair<int64_t, int64_t>> ranges{{ctx.group_first, ctx.group_last}};
    bool stepped = false;
    do {
        for (const auto& [first, last] : ranges)
            stand_in_ran += std::to_string(first) + "-" + std::to_string(last) + " ";
        if (ctx.groups) {
            EXPECT_EQ(ranges.back().first, ctx.groups->first);
            EXPECT_EQ(ranges.back().second, ctx.groups->last);
            EXPECT_EQ(by_group_last, ctx.groups->last);
            if (stepped) EXPECT_EQ(cmd_dispatch_block.in_last, ctx.groups->last);
        }
        ranges.clear();
        stepped = true;
    } while (ctx.groups && step(ctx.groups, &rc, walker_most, &ranges));
    return rc;
}

TEST_F(ScreenTest, GroupsFoundFromValuesReadAheadAreTheGroupsOfTheData)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_LONG, "a", "%12.0g"), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "b", "%10.0g"), 0);
    constexpr uint32_t N = 12000;
    ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
    const int64_t sizes[] = {1, 2, 3, 5, 4090, 7, 4097, 1, 13, 2, 8000};
    uint32_t o = 1;
    double a = 0;
    for (int64_t n : sizes) {
        a += 1;
        for (int64_t i = 0; i < n && o <= N; ++i, ++o) {
            ds_set_num(ds.get(), 1, o, a);
            // b splits the groups of a at every 1,000th observation, where
            // . parts from .a; elsewhere it is +0 and -0 in turn.
            const double b = o % 1000 == 0 ? MV_SYS : o % 1000 == 1 ? mv_ext(1) : o % 2 ? -0.0 : 0.0;
            ds_set_num(ds.get(), 2, o, b);
        }
    }
    const int32_t keys[] = {1, 2};
    dm_sort_list_set(keys, 2);
    command_stand_in walker("count", 3, range_walker);
    // By a alone, its long groups are passed over on a few of their cells.
    const struct {
        const char* line;
        const char* groups[2];  // runs of the groups found
    } cases[] = {{"quietly by a b: count", {" 1000-1000 1001-1001 1002-1999 ", " 4002-4101 "}},
                 {"quietly by a: count", {" 12-4101 4102-4108 4109-8205 8206-8206 ", " 8222-12000 "}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string found[4];
        int32_t commands[4];
        for (const int walk : {0, 1, 2, 3}) {
            walker_fixes_data = walk != 0 && walk != 2;
            stand_in_many = walk >= 2;
            walker_most = 3000;
            stand_in_ran.clear();
            const int32_t counter = cmd_counter;
            const std::string out = run_line(c.line);
            EXPECT_EQ(cmd_rc, 0) << out;
            found[walk] = stand_in_ran;
            commands[walk] = cmd_counter - counter;
        }
        for (const int walk : {1, 2, 3}) {
            EXPECT_EQ(found[0], found[walk]) << walk;
            EXPECT_EQ(commands[0], commands[walk]) << walk;
        }
        for (const char* g : c.groups) EXPECT_NE(found[0].find(g), std::string::npos) << found[0];
    }
    walker_fixes_data = false;
    stand_in_many = false;
}

}  // namespace

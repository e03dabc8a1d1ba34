// The factor-variable table's object listing and the check that no table
// is left in memory, which no clean command can show failing.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "commands/commands_fixture.h"
#include "data/dataset.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "matrix/cmd/install.h"
#include "matrix/fv/fv_summary.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/matrix_fixture.h"

namespace {

using namespace fvl;

class FvCmd : public WithCommands<Matrix> {
protected:
    static void SetUpTestSuite()
    {
        WithCommands<Matrix>::SetUpTestSuite();
        if (!exec_table_find(cmd_builtins, "_fvisclear", false)) add_commands("src/matrix/cmd", matrix_cmd_rows());
    }
    void TearDown() override
    {
        fv_free_all_levels();
        WithCommands<Matrix>::TearDown();
    }
    // What was printed, addresses masked.
    std::string printed() const { return std::regex_replace(capture_->text(), std::regex(" +0x[0-9a-f]+"), " ADDR"); }
};

// A new table lists itself and its seven arrays (pointer arrays of the
// capacity, the slash flags one byte each) and no records; the detail
// lines give the line number, kind, count and size.
TEST_F(FvCmd, EmptyTableListsItsArrays)
{
    fv_toc* t = fv_toc_new("");
    ASSERT_NE(t, nullptr);
    const int64_t cap = t->capacity;
    capture_->clear();
    fv_toc_dump(t, 1);
    const std::string out = printed();
    EXPECT_EQ(out.find("fvname          #           addr type  user    len     name\n"), 0u) << out;
    char line[160];
    snprintf(line, sizeof line, "svar            1 ADDR %4d     0 %6lld     _svars\n", fv_kind(FVK_ARRAY, 0),
             static_cast<long long>(8 * cap));
    EXPECT_NE(out.find(line), std::string::npos) << out;
    snprintf(line, sizeof line, "slash           6 ADDR %4d     0 %6lld     _slash\n", fv_kind(FVK_ARRAY, 0),
             static_cast<long long>(cap));
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_EQ(out.find("svar0"), std::string::npos) << out;
    snprintf(line, sizeof line, "\nTotal size:      %6lld bytes\nOld total size:  %6lld bytes\n",
             static_cast<long long>(sizeof(fv_toc) + 6 * 8 * cap + cap), static_cast<long long>(12 * cap + 4400));
    EXPECT_NE(out.find(line), std::string::npos) << out;

    // Without detail only the labels, one after another.
    capture_->clear();
    fv_toc_dump(t, 0);
    EXPECT_EQ(capture_->text().substr(0, 39), "toc          svar         fvar         ") << capture_->text();
}

// A table that is not expanded shows its counts and terms, no columns.
TEST_F(FvCmd, SummaryBeforeExpansionHasNoColumns)
{
    fv_toc* t = fv_toc_new("");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(fv_toc_add_var(t, nullptr, "x", 1, nullptr, 1, 0), 0);
    t->state = FVS_LEVELS;
    t->N = 5;
    t->sumw = 5;
    capture_->clear();
    EXPECT_EQ(fv_toc_summary(t), 0);
    const std::string out = capture_->text();
    EXPECT_NE(out.find("No. of observations       =         5\nSum of weights            =         5\n"
                       "No. of terms              =         1\nNo. of variables          =         1\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("No. of bound lists        =         0\nTerm 1:\n  spec     = o.x\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("IVar"), std::string::npos) << out;
}

// A table left at syntax level 0 fails the check with the count of its
// objects; once it is freed the check passes.
TEST_F(FvCmd, LeftoverTableFailsTheCheck)
{
    ASSERT_NE(fv_toc_new(""), nullptr);
    std::string out = run("_fvisclear zero");
    EXPECT_NE(out.find("checking no FV elements are left in memory:  \n"), std::string::npos) << out;
    EXPECT_NE(out.find("FAILED: found 8\nr(9);"), std::string::npos) << out;
    fv_free_level(nullptr, 0);
    out = run("_fvisclear");
    EXPECT_NE(out.find("checking no FV elements are left in memory:  passed\n"), std::string::npos) << out;
}

}  // namespace

#include "commands/session_fixture.h"
#include "data/chars.h"

namespace {

class FvRevarBreak : public SessionTest {
protected:
    static void SetUpTestSuite()
    {
        SessionTest::SetUpTestSuite();
        matrix_install();
        if (!exec_table_find(cmd_builtins, "_fvisclear", false)) add_commands("src/matrix/cmd", matrix_cmd_rows());
    }
    void TearDown() override
    {
        fvl::fv_free_all_levels();
        SessionTest::TearDown();
    }
};

// Break at any point of fvrevar leaves no temporary, no tag and no result,
// and the command ends with the break code; without Break it makes three.
TEST_F(FvRevarBreak, BreakLeavesNoTemporaries)
{
    ASSERT_EQ(cmd("set obs 1000"), 0);
    ASSERT_EQ(cmd("generate a = mod(_n, 3) + 1"), 0);
    const uint32_t k = ds_K;
    const int32_t rate = poll_every_fast;
    util_poll_set_rate(100);
    int broke = 0;
    for (int pass = 1; pass <= 40; pass += 3) {
        break_at_pass(pass);
        const int32_t rc = cmd("fvrevar i.a");
        gui_hooks.pump_events = nullptr;
        break_flag = break_parked = 0;
        if (rc != 1) continue;
        ++broke;
        EXPECT_EQ(ds_K, k) << "pass " << pass;
        EXPECT_EQ(run("display `\"`r(varlist)'\"'"), "\n") << "pass " << pass;
        char tag[160];
        for (uint32_t v = 1; v <= ds_K; ++v) {
            const char* name = ds_nam + 129 * (v - 1);
            EXPECT_STREQ(dm_char_get_n(name, "fvrevar", tag, sizeof tag), "") << name;
        }
    }
    util_poll_set_rate(rate);
    EXPECT_GT(broke, 0);
    ASSERT_EQ(cmd("fvrevar i.a"), 0);
    EXPECT_EQ(ds_K, k + 3);
}

}  // namespace

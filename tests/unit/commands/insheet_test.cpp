// insheet under Break, which no transcript can press: before the values are
// stored the dataset in memory stays as it was; while they are stored the
// observations completed so far stay. Neither prints the line of the file.
// And a file of several parts read with one thread and with several: the
// values do not depend on where the parts are cut or how many threads read
// them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/events.h"
#include "core/par.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"

namespace {

constexpr int LINES = 1000;


class InsheetBreakTest : public FileCmdBreakTest {
protected:
    void SetUp() override
    {
        FileCmdBreakTest::SetUp();
        std::string text = "line,square\n";
        for (int i = 1; i <= LINES; ++i) text += std::to_string(i) + "," + std::to_string(i * i) + "\n";
        write_file(".csv", text);
    }
};

TEST_F(InsheetBreakTest, BreakKeepsTheDataOrTheObservationsRead)
{
    // Each pass over the file polls between runs of its parts: Break at
    // every poll in turn comes first before the values (the dataset as it
    // was), then while they are stored (the observations stored whole), then
    // after the end.
    bool before = false, during = false, after = false;
    for (int pass = 1; pass <= 12; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(cmd("drop _all"), 0) << out_;
        ASSERT_EQ(cmd("set obs 3"), 0) << out_;
        ASSERT_EQ(cmd("generate keep = 7"), 0) << out_;
        util_poll_set_rate(100);
        poll_counter = 0;
        break_at_pass(pass);
        const std::string line = "insheet using \"" + path_ + "\", clear";
        const int32_t rc = cmd(line.c_str());
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        if (rc == 0) {
            after = true;
            ASSERT_EQ(ds_K, 2u);
            ASSERT_EQ(ds_N, static_cast<uint32_t>(LINES));
            continue;
        }
        EXPECT_EQ(rc, 1) << out_;
        EXPECT_EQ(out_.find("error in line"), std::string::npos) << out_;
        if (ds_K == 1) {
            EXPECT_FALSE(during) << "the old data after a Break in the values";
            before = true;
            EXPECT_EQ(ds_N, 3u);
            EXPECT_EQ(ds_get_num(ds_current, 1, 3), 7);
            continue;
        }
        during = true;
        ASSERT_EQ(ds_K, 2u);
        EXPECT_LE(ds_N, static_cast<uint32_t>(LINES));
        // Every observation kept is whole.
        for (uint32_t o = 1; o <= ds_N; ++o) {
            ASSERT_EQ(ds_get_num(ds_current, 1, o), o);
            ASSERT_EQ(ds_get_num(ds_current, 2, o), static_cast<double>(o) * o);
        }
        EXPECT_NE(ds_change_count, 0);
    }
    EXPECT_TRUE(before);
    EXPECT_TRUE(during);
    EXPECT_TRUE(after);
}

// A file of some 900 KB, so of several parts: quoted fields holding the
// delimiter and a line end, every style of line end, short lines, a column
// that turns string on the last line, which has no line end.
class InsheetPartsTest : public FileCmdBreakTest {
protected:
    static constexpr int N = 40000;
    void SetUp() override
    {
        FileCmdBreakTest::SetUp();
        std::string text = "id,half,note,late\n";
        const char* ends[] = {"\n", "\r\n", "\r"};
        for (int i = 1; i <= N; ++i) {
            text += std::to_string(i) + "," + std::to_string(i / 2) + (i % 2 ? ".5" : "");
            if (!short_line(i)) text += ",\"a," + std::to_string(i) + "\r\n  b\"," + (i == N ? "x" : std::to_string(i % 10));
            if (i < N) text += ends[i % 3];
        }
        write_file(".csv", text);
    }
    static bool short_line(int i) { return i % 997 == 0; }
};

TEST_F(InsheetPartsTest, ValuesDoNotDependOnTheThreads)
{
    ASSERT_EQ(cmd("_dsasys Nmax 40001"), 0) << out_;
    const std::string line = "insheet using \"" + path_ + "\", clear";
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        par_set_threads(threads);
        ASSERT_EQ(cmd(line.c_str()), 0) << out_;
        ASSERT_EQ(ds_K, 4u);
        ASSERT_EQ(ds_N, static_cast<uint32_t>(N));
        EXPECT_EQ(ds_current->var.typ.p[0], ST_LONG);
        EXPECT_EQ(ds_current->var.typ.p[1], ST_FLOAT);
        EXPECT_EQ(ds_current->var.typ.p[2], 9);  // "a,40000 b"
        EXPECT_EQ(ds_current->var.typ.p[3], 1);
        char text[64];
        for (int i = 1; i <= N; ++i) {
            const uint32_t o = static_cast<uint32_t>(i);
            ASSERT_EQ(ds_get_num(ds_current, 1, o), i);
            ASSERT_EQ(ds_get_num(ds_current, 2, o), i * 0.5);
            const std::string note = short_line(i) ? "" : "a," + std::to_string(i) + " b";
            ASSERT_EQ(ds_get_str(ds_current, 3, o, text), note) << i;
            const std::string late = short_line(i) ? "" : i == N ? "x" : std::to_string(i % 10);
            ASSERT_EQ(ds_get_str(ds_current, 4, o, text), late) << i;
        }
    }
    par_set_threads(0);
}

}  // namespace

// infile and infix under Break, which no transcript can press: a read that
// Break stops is a failed read, so the data in memory stay as they were
// (with clear) or the dataset stays empty (without it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"

namespace {

constexpr int INFILE_LINES = 1000;

class InfileBreakTest : public FileCmdBreakTest {
protected:
    void SetUp() override
    {
        FileCmdBreakTest::SetUp();
        std::string text;
        char line[32];
        for (int i = 1; i <= INFILE_LINES; ++i) {
            snprintf(line, sizeof line, "%5d%8d\n", i, i * i);
            text += line;
        }
        write_file(".raw", text);
    }
};

TEST_F(InfileBreakTest, BreakLeavesTheDataAsTheyWere)
{
    const std::string file = "\"" + path_ + "\"";
    const std::string reads[] = {
        "infile a b using " + file,
        "infile a b using " + file + ", byvariable(" + std::to_string(INFILE_LINES / 2) + ")",
        "infix a 1-5 b 6-13 using " + file,
    };
    for (const std::string& read : reads) {
        for (const bool clear : {true, false}) {
            SCOPED_TRACE(read + (clear ? " (clear)" : ""));
            ASSERT_EQ(cmd("drop _all"), 0) << out_;
            if (clear) {
                ASSERT_EQ(cmd("set obs 3"), 0) << out_;
                ASSERT_EQ(cmd("generate keep = 7"), 0) << out_;
            }
            util_poll_set_rate(100);
            poll_counter = 0;
            break_at_pass(5);
            const std::string line = read + (clear ? (read.find(',') == std::string::npos ? ", clear" : " clear") : "");
            EXPECT_EQ(cmd(line.c_str()), 1) << out_;
            gui_hooks.pump_events = nullptr;
            break_flag = 0;
            if (clear) {
                ASSERT_EQ(ds_K, 1u);
                ASSERT_EQ(ds_N, 3u);
                EXPECT_EQ(ds_get_num(ds_current, 1, 3), 7);
            } else {
                EXPECT_EQ(ds_K, 0u);
                EXPECT_EQ(ds_N, 0u);
            }
        }
    }
}

// An endless stream without line ends or separators (/dev/zero under a
// name with the reader's extension): a field or line past the reader's
// longest ends the read with its error, and Break ends it where the field
// could grow as long as a strL takes; the data stay as they were.
class EndlessStreamTest : public FileCmdBreakTest {
protected:
    void SetUp() override
    {
        FileCmdBreakTest::SetUp();
        for (const char* ext : {".raw", ".do"}) {
            std::string name = ::testing::TempDir() + "orvel_zero_XXXXXX" + ext;
            const int fd = mkstemps(name.data(), static_cast<int>(strlen(ext)));
            ASSERT_GE(fd, 0);
            close(fd);
            unlink(name.c_str());
            ASSERT_EQ(symlink("/dev/zero", name.c_str()), 0);
            links_.push_back(name);
        }
        ASSERT_EQ(cmd("drop _all"), 0) << out_;
        ASSERT_EQ(cmd("set obs 3"), 0) << out_;
        ASSERT_EQ(cmd("generate keep = 7"), 0) << out_;
    }
    void TearDown() override
    {
        for (const std::string& l : links_) unlink(l.c_str());
        FileCmdBreakTest::TearDown();
    }
    void expect_data_kept()
    {
        ASSERT_EQ(ds_K, 1u);
        ASSERT_EQ(ds_N, 3u);
        EXPECT_EQ(ds_get_num(ds_current, 1, 3), 7);
    }
    std::string raw() const { return "\"" + links_[0] + "\""; }
    std::string dofile() const { return "\"" + links_[1] + "\""; }
    std::vector<std::string> links_;
};

TEST_F(EndlessStreamTest, AFieldTooLongIsRefused)
{
    const std::string reads[] = {
        "infile x using " + raw() + ", clear",
        "infile str20 x y using " + raw() + ", clear",
        "infile x using " + raw() + ", byvariable(2) clear",
        "infix x 1-5 using " + raw() + ", clear",
    };
    for (const std::string& read : reads) {
        SCOPED_TRACE(read);
        EXPECT_EQ(cmd(read.c_str()), 611) << out_;
        EXPECT_NE(out_.find("record too long"), std::string::npos) << out_;
        expect_data_kept();
    }
}

TEST_F(EndlessStreamTest, BreakEndsAFieldAStrLCouldTake)
{
    util_poll_set_rate(1);
    break_at_pass(3);
    const std::string read = "infile strL s using " + raw() + ", clear";
    EXPECT_EQ(cmd(read.c_str()), 1) << out_;
    gui_hooks.pump_events = nullptr;
    break_flag = 0;
    expect_data_kept();
}

TEST_F(EndlessStreamTest, ADoFileOfNoLineEnds)
{
    // Without Break: the line is too long (1004), and the caller sees it.
    const std::string run = "do " + dofile();
    EXPECT_EQ(cmd(run.c_str()), 1004) << out_;
    EXPECT_NE(out_.find("input too long"), std::string::npos) << out_;
    EXPECT_EQ(cmd(("capture " + run).c_str()), 0) << out_;
    EXPECT_EQ(cmd("display _rc"), 0);
    EXPECT_NE(out_.find("1004"), std::string::npos) << out_;
    // With Break before the line is long enough: 1.
    util_poll_set_rate(1);
    break_at_pass(2);
    EXPECT_EQ(cmd(run.c_str()), 1) << out_;
    gui_hooks.pump_events = nullptr;
    break_flag = 0;
    expect_data_kept();
}

}  // namespace

// infile and infix under Break, which no transcript can press: a read that
// Break stops is a failed read, so the data in memory stay as they were
// (with clear) or the dataset stays empty (without it).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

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

}  // namespace

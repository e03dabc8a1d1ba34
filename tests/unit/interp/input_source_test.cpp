#include "interp/exec/input_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/object_store.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"
#include "screen_fixture.h"
#include "support/temp_files.h"

namespace {

// A probe command that src_notes the input-source level where it runs and,
// when asked, takes the next input line as another reader would.
struct src_probe_notes {
    std::vector<int> levels;
    std::vector<std::string> lines;
    std::vector<int> ends;
    int take_size = 0;  // 0: take no line
};
src_probe_notes src_notes;

class InputSource : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        src_notes = src_probe_notes{};
        probe_ = std::make_unique<command_stand_in>("_clogit", 4, [](cmd_ctx&) {
            src_notes.levels.push_back(util_input_source_level());
            if (src_notes.take_size) {
                // The taken line arrives in cmd_line, overwriting the probe's own command, and the
                // return value is 1 when no line was left. A line is noted even then, so lines and
                // ends stay the same length.
                src_notes.ends.push_back(util_next_input_line(4, src_notes.take_size, 1));
                src_notes.lines.emplace_back(cmd_line);
            }
            return 0;
        });
    }
    void TearDown() override
    {
        // The command table gets its original entry back before the base fixture is torn down.
        probe_.reset();
        obj_free_type(OBJ_PROGRAM);
        ScreenTest::TearDown();
    }
    std::unique_ptr<command_stand_in> probe_;
};

TEST_F(InputSource, LevelsByWhereTheLineCameFrom)
{
    run_line("_clogit");
    // The body is queued before the definition runs, because program define reads it from the
    // keyboard up to end.
    type({"_clogit", "end"});
    run_line("program define probe_p");
    run_line("probe_p");
    const std::string path = write_temp_file("/source.do", "_clogit\nprobe_p\n");
    run_line(("do " + path).c_str());
    run_line("forvalues i = 1/1 {\n_clogit\n}");
    EXPECT_EQ(src_notes.levels, (std::vector<int>{1, 4, 3, 4}));
}

TEST_F(InputSource, LinesTakenFromAProgramBodyAreConsumed)
{
    src_notes.take_size = 10;
    // Each of the three probes takes the line after it. The third finds the body finished, which
    // gives the final 1 in ends.
    type({"_clogit", "      not a command of twenty", "_clogit", "global after ran", "_clogit", "end"});
    run_line("program define probe_q");
    run_line("probe_q");
    ASSERT_EQ(src_notes.lines.size(), 3u);
    // One blank and the text without its indentation, cut to size - 2.
    EXPECT_EQ(src_notes.lines[0], " not a co");
    EXPECT_EQ(src_notes.lines[1], " global a");
    EXPECT_EQ(src_notes.ends, (std::vector<int>{0, 0, 1}));
    // The taken lines never ran.
    EXPECT_EQ(mac_find("after"), nullptr);
    EXPECT_EQ(src_notes.levels.size(), 3u);
}

TEST_F(InputSource, ACommandFileGivesItsNextLineAndEndsWithIt)
{
    // The size exceeds every line in the file, so the text comes back uncut.
    src_notes.take_size = 100;
    const std::string path = write_temp_file("/take.do", "_clogit\nglobal taken 1\n_clogit\n");
    run_line(("do " + path).c_str());
    ASSERT_EQ(src_notes.lines.size(), 2u);
    EXPECT_EQ(src_notes.lines[0], "global taken 1");
    EXPECT_EQ(src_notes.ends[0], 0);
    EXPECT_EQ(src_notes.ends[1], 1);
    EXPECT_EQ(mac_find("taken"), nullptr);
}

TEST_F(InputSource, BreakEndsAFileReadAtOnce)
{
    src_notes.take_size = 100;
    command_stand_in breaking("_clogit", 4, [](cmd_ctx&) {
        // The flag is raised only around the read, so the rest of the file still runs.
        break_flag = 1;
        src_notes.ends.push_back(util_next_input_line(4, 100, 1));
        break_flag = 0;
        return 0;
    });
    const std::string path = write_temp_file("/brk.do", "_clogit\nglobal kept 1\n");
    run_line(("do " + path).c_str());
    EXPECT_EQ(src_notes.ends, (std::vector<int>{1}));
    EXPECT_STREQ(mac_find("kept"), "1");  // the line was left to the interpreter
    mac_drop("kept");
}

}  // namespace

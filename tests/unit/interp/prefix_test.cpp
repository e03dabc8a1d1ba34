#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/events.h"
#include "core/key_ring.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "core/startup.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"
#include "interp/exec/prefix.h"
#include "screen_fixture.h"

namespace {

// A command that records the state a prefix sets up for it and returns a
// chosen code. It borrows a table name that nothing else registers.
constexpr const char* PROBE = "_ms_dlg_list_test";

struct probe_seen {
    int runs = 0;
    uint8_t threshold = 0;
    uint8_t varabbrev = 0;
    int32_t break_value = 0;
    int32_t poll_fast = 0;
    uint8_t gui_active = 0;
    std::string rest;
};
probe_seen seen;
int32_t probe_rc = 0;
bool probe_breaks = false;          // the command is interrupted by Break
int probe_sets_threshold = -1;      // the command sets the threshold itself
bool probe_skips = false;           // the command leaves the executor in skip mode

int32_t probe(cmd_ctx& ctx)
{
    ++seen.runs;
    seen.threshold = out_threshold;
    seen.varabbrev = set_varabbrev;
    seen.break_value = break_value;
    seen.poll_fast = poll_every_fast;
    seen.gui_active = cmd_gui_active;
    seen.rest = tok_rest(&ctx.cur);
    out_text("probe output\n");
    if (probe_breaks) util_break_request();
    if (probe_sets_threshold >= 0) out_threshold = static_cast<uint8_t>(probe_sets_threshold);
    if (probe_skips) cmd_executing = 0;
    return probe_rc;
}

class Prefix : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        probe_ = std::make_unique<command_stand_in>(PROBE, 17, probe);
        seen = {};
        probe_rc = 0;
        probe_breaks = false;
        probe_sets_threshold = -1;
        probe_skips = false;
        out_threshold = 0;
        out_entry_threshold = 0;
        cmd_capture_rc = 0;
    }
    void TearDown() override
    {
        probe_.reset();
        out_threshold = 0;
        out_entry_threshold = 0;
        set_version = 1420;
        set_varabbrev = 1;
        util_break_interrupt_switch(1);
        ScreenTest::TearDown();
    }
    std::string line(const std::string& prefixes) { return prefixes + " " + PROBE; }
    std::unique_ptr<command_stand_in> probe_;
};

TEST_F(Prefix, ThresholdSeenByThePrefixedCommand)
{
    const struct {
        const char* prefixes;
        uint8_t entry;  // threshold when the do-file or program began
        uint8_t seen;
    } cases[] = {
        {"capture", 0, 5},
        {"quietly", 0, 3},
        {"quietly:", 0, 3},
        {"noisily", 0, 0},
        {"capture noisily", 0, 0},   // noisily undoes capture
        {"capture: noisily", 0, 0},
        {"capture quietly", 0, 5},   // quietly keeps capture's silence
        {"quietly noisily", 0, 0},
        {"noisily quietly", 0, 3},
        {"quietly noisily", 3, 3},   // noisily goes back to what the program began with
        {"qui n cap", 0, 5},
    };
    for (const auto& c : cases) {
        out_entry_threshold = c.entry;
        run_line(line(c.prefixes).c_str());
        EXPECT_EQ(seen.threshold, c.seen) << c.prefixes;
        EXPECT_EQ(out_threshold, 0) << c.prefixes << ": the threshold is put back";
    }
}

TEST_F(Prefix, NoisilyUnderOldVersionsShowsEverything)
{
    out_threshold = 3;
    out_entry_threshold = 3;
    set_version = 210;
    exec_line_set(line("noisily").c_str());
    exec_command();
    EXPECT_EQ(seen.threshold, 0);
    set_version = 220;
    exec_line_set(line("noisily").c_str());
    exec_command();
    EXPECT_EQ(seen.threshold, 3);
    EXPECT_EQ(out_threshold, 3);
}

TEST_F(Prefix, AThresholdTheCommandSetsSurvivesThePrefix)
{
    probe_sets_threshold = 2;
    run_line(line("quietly").c_str());
    EXPECT_EQ(out_threshold, 2);
    probe_sets_threshold = 3;
    out_threshold = 0;
    run_line(line("quietly").c_str());  // the value quietly set itself: put back
    EXPECT_EQ(out_threshold, 0);
}

TEST_F(Prefix, CaptureHidesEverythingAndKeepsTheCode)
{
    probe_rc = 459;
    EXPECT_EQ(run_line(line("capture").c_str()), "");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(cmd_capture_rc, 459);

    probe_rc = 0;
    run_line(line("capture").c_str());
    EXPECT_EQ(cmd_capture_rc, 0);

    // Shown again under noisily, the failure has no return-code line.
    probe_rc = 111;
    EXPECT_EQ(run_line(line("capture noisily").c_str()), "probe output\n");
    EXPECT_EQ(cmd_capture_rc, 111);
}

TEST_F(Prefix, OtherPrefixesReturnTheCode)
{
    probe_rc = 459;
    EXPECT_EQ(run_line(line("quietly").c_str()), "r(459);\n");
    EXPECT_EQ(cmd_rc, 459);
    EXPECT_EQ(run_line(line("noisily").c_str()), "probe output\nr(459);\n");
}

TEST_F(Prefix, CaptureInSkipModeLeavesRcAlone)
{
    cmd_capture_rc = 7;
    probe_rc = 459;
    cmd_executing = 0;
    exec_line_set(line("capture").c_str());
    exec_command();
    cmd_executing = 1;
    EXPECT_EQ(seen.runs, 0);
    EXPECT_EQ(cmd_capture_rc, 7);
}

TEST_F(Prefix, TheRestOfTheLineGoesToTheCommand)
{
    run_line((line("capture noisily") + " a, b").c_str());
    EXPECT_EQ(seen.rest, " a, b");
}

TEST_F(Prefix, BreakUnderCaptureEndsOnlyThatCommand)
{
    probe_breaks = true;
    probe_rc = 1;
    run_line(line("capture").c_str());
    EXPECT_EQ(cmd_capture_rc, 1);
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(break_parked, 0);
}

TEST_F(Prefix, NobreakParksABreakUntilTheCommandEnds)
{
    probe_breaks = true;
    run_line(line("nobreak").c_str());
    EXPECT_EQ(seen.break_value, 0);
    EXPECT_EQ(break_flag, 1) << "the parked Break takes effect after the command";
    EXPECT_EQ(break_parked, 0);
    EXPECT_EQ(break_value, 1);

    probe_breaks = false;
    run_line(line("nobreak break").c_str());
    EXPECT_EQ(seen.break_value, 1);
    EXPECT_EQ(break_value, 1);
}

TEST_F(Prefix, VarabbrevSwitchesForOneCommand)
{
    const struct {
        const char* prefix;
        uint8_t before;
        uint8_t seen;
    } cases[] = {{"novarabbrev", 1, 0}, {"varabbrev", 0, 1}, {"novarabbrev varabbrev", 1, 1}};
    for (const auto& c : cases) {
        set_varabbrev = c.before;
        run_line(line(c.prefix).c_str());
        EXPECT_EQ(seen.varabbrev, c.seen) << c.prefix;
        EXPECT_EQ(set_varabbrev, c.before) << c.prefix;
    }
}

TEST_F(Prefix, GuiCommandsRunOnlyWhileTheEngineIsIdle)
{
    int32_t rc = -1;
    const uint8_t busy = engine_busy;
    engine_busy = 0;
    const int32_t fast = poll_every_fast;

    cmd_in_execute = 1;
    EXPECT_FALSE(exec_from_gui(PROBE, &rc, 0));
    cmd_in_execute = 0;
    EXPECT_EQ(seen.runs, 0);

    probe_rc = 459;
    clear_screen();
    EXPECT_TRUE(exec_from_gui(PROBE, &rc, 1));
    EXPECT_EQ(rc, 459);
    EXPECT_EQ(screen(), std::string(PROBE) + "\nprobe output\n");
    EXPECT_EQ(seen.gui_active, 1);
    EXPECT_EQ(seen.poll_fast, 100000000) << "the command never re-enters the event loop";
    EXPECT_EQ(poll_every_fast, fast);
    EXPECT_EQ(gui_pump_disabled, 0);
    EXPECT_EQ(cmd_gui_active, 0);

    EXPECT_TRUE(exec_from_gui(PROBE, nullptr, 0));
    engine_busy = 1;
    EXPECT_FALSE(exec_from_gui(PROBE, &rc, 0));
    engine_busy = busy;
}

// The interface writes a note after the prompt (the Data Editor's paste)
// and the Results sink, taking its line, lets the events through, among
// them a request to run a command: it would write into the note's line
// before that line is done, so it is refused.
struct sink_request {
    std::string lines;
    int asked = 0;
    bool ran = true;
};
sink_request* sink_seen = nullptr;

int32_t requesting_sink(void*, const uint8_t* data, int op)
{
    if (op != 1) return 0;
    char buf[1024];
    const int n = out_record_plain_text(data, buf, sizeof buf);
    sink_seen->lines.append(buf, static_cast<size_t>(n)).append("\n");
    if (sink_seen->asked++ == 0) {
        int32_t rc = -1;
        sink_seen->ran = exec_from_gui(PROBE, &rc, 1);
    }
    return 0;
}

TEST_F(Prefix, GuiCommandsWaitForALineBeingWritten)
{
    const uint8_t busy = engine_busy;
    engine_busy = 0;
    sink_request seen_here;
    sink_seen = &seen_here;
    out_stream_set_sink(capture_->stream(), requesting_sink, nullptr);
    out_text("*(a note)\n");
    out_flush();
    EXPECT_FALSE(seen_here.ran);
    EXPECT_EQ(seen.runs, 0);
    EXPECT_EQ(seen_here.lines, "*(a note)\n");
    // Once the line is out, the request runs.
    EXPECT_TRUE(exec_from_gui(PROBE, nullptr, 0));
    EXPECT_EQ(seen.runs, 1);
    out_stream_set_sink(capture_->stream(), nullptr, nullptr);
    sink_seen = nullptr;
    engine_busy = busy;
}

// Text run from inside a command (a dialog's program, a button) leaves the
// running command's line, word, cursor and skip mode as they were, however
// the nested command ended.
TEST_F(Prefix, TheNestingGuardPutsTheExecutorBack)
{
    exec_line_set("outer first second");
    std::strcpy(cmd_word, "outer");
    ASSERT_STREQ(tok_next(&cmd_cursor, tok_delims_std), "outer");
    probe_rc = 459;
    probe_skips = true;
    {
        exec_nest_guard keep;
        EXPECT_EQ(keep.run_line((std::string(PROBE) + " a b").c_str()), 459);
        EXPECT_EQ(seen.rest, " a b");
        EXPECT_EQ(cmd_executing, 0);
    }
    EXPECT_STREQ(exec_line_text(), "outer first second");
    EXPECT_STREQ(cmd_word, "outer");
    EXPECT_EQ(cmd_executing, 1);
    // Out of skip mode again, the next nested command runs.
    probe_skips = false;
    EXPECT_EQ(exec_nest_guard().run(PROBE, "c"), 459);
    EXPECT_EQ(seen.rest, "c");
    EXPECT_EQ(seen.runs, 2);
    EXPECT_STREQ(tok_next(&cmd_cursor, tok_delims_std), "first");
}

TEST_F(Prefix, TypeInQueuesTheTextAndEnter)
{
    exec_type_in("ab", 0);
    exec_type_in("c", 1);
    const int32_t expected[] = {255, 'a', 'b', 13, 'c', 13};
    ASSERT_EQ(key_ring_count(), 6);
    for (int32_t k : expected) EXPECT_EQ(key_ring_pop(), k);
}

}  // namespace

/*
 * Checks how braces are counted, how blocks of typed lines are read when commands are skipped or
 * the old form applies, and what tracing prints. The block tests queue the typed lines first and
 * then run the opening line, comparing what appears on the screen. The trace tests put one line in
 * place, call the trace functions directly and read the captured output. Both work through global
 * settings such as cmd_executing, exec_depth and set_trace, so the fixtures put those back after
 * each test.
 */
#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <cstdio>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/key_ring.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "interp/exec/blocks.h"
#include "interp/exec/exec_ctx.h"
#include "interp/exec/input.h"
#include "screen_fixture.h"

namespace {

TEST(Brace, BalanceCountsOutsideQuotes)
{
    // A closing brace too many gives a negative count. In the fifth case compound quotes are
    // nested, and the braces within them do not count, nor does the one in the simple string
    // inside; the last brace alone makes it -1.
    const struct {
        const char* text;
        int balance;
    } cases[] = {
        {"if x {", 1},
        {"}", -1},
        {"{ { }", 1},
        {"display \"{\" {", 1},
        {"display `\"{ \"}\" `\"{\"' \"' }", -1},
        {"display \"`\" {", 1},  // a backquote inside a simple string opens nothing
        {"local x `\"a\"' {", 1},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(prog_brace_balance(c.text), c.balance) << c.text;
}

class Blocks : public ScreenTest {
protected:
    void TearDown() override
    {
        // Put back before the base class cleans up, as the tests change both globals and a later
        // test would inherit them.
        cmd_executing = 1;
        set_version = 1420;
        ScreenTest::TearDown();
    }
    // Types the lines that follow and runs the first one.
    std::string block(const char* first, std::initializer_list<const char*> typed)
    {
        // The lines have to be queued before the first one runs, because the block reads its body
        // during that run.
        type(typed);
        return run_line(first);
    }
};

TEST_F(Blocks, InSkipModeNothingRuns)
{
    // The body is still read and echoed up to its closing brace. Had "error 198" run, cmd_rc would
    // not be 0.
    cmd_executing = 0;
    EXPECT_EQ(block("{", {"error 198", "}"}), ". error 198\n. }\n");
    EXPECT_EQ(cmd_rc, 0);
    EXPECT_EQ(cmd_executing, 0);
}

TEST_F(Blocks, TheOldFormEndsAtABraceOnAnyLine)
{
    set_version = 700;
    // A quoted brace, or one after a nested "{", does not end the block.
    cmd_executing = 0;
    // The third line ends the block although its brace stands between other text; the two before
    // it are passed over.
    EXPECT_EQ(block("{", {"x \"}\"", "x { }", "y } z"}), ". x \"}\"\n. x { }\n. y } z\n");
    // Nothing is left in the queue, so all three lines were taken as part of the block.
    EXPECT_EQ(key_ring_count(), 0);
    // The end of the input ends the block without a message.
    EXPECT_EQ(block("{", {}), ". \n");
    EXPECT_EQ(cmd_rc, 0);
}

// ---------------------------------------------------------------------------

class Trace : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        set_trace = 1;
        exec_depth = 1;
    }
    // Every global that a trace test changes has to be restored here; a test that touches another
    // setting needs a line for it.
    void TearDown() override
    {
        set_trace = 0;
        set_tracecode = set_tracesep = set_traceindent = 1;
        set_tracenumber = set_tracetime = 0;
        set_trace_base = 0;
        set_trace_limit = 32000;
        set_tracehilite[0] = 0;
        set_tracehilite_word = 0;
        exec_depth = 0;
        cmd_executing = 1;
        out_threshold = 0;
        InterpTest::TearDown();
    }
    std::string traced(const char* line, int reecho)
    {
        // Clearing first makes the result the output of this one line.
        capture_->clear();
        exec_line_set(line);
        exec_trace_line(reecho);
        return capture_->text();
    }
};

TEST_F(Trace, LinesBeforeAndAfterExpansion)
{
    // The mark is "-" before expansion and "=" after it, and a skipped line has a blank in its
    // place.
    EXPECT_EQ(traced(" display `x'", 0), "- display `x'\n");
    EXPECT_EQ(traced(" display 5", 1), "= display 5\n");
    cmd_executing = 0;
    EXPECT_EQ(traced(" skipped", 0), "  skipped\n");
    cmd_executing = 1;
    exec_depth = 3;
    set_tracenumber = 1;
    // At depth 3 the indent is 2 * (3 - 1) = 4 blanks, after the number and one blank. The
    // expanded line leaves the number's two places empty, which makes 2 + 1 + 4 = 7 blanks before
    // its mark.
    EXPECT_EQ(traced(" a", 0), "03     - a\n");
    EXPECT_EQ(traced(" a", 1), "       = a\n");
    set_traceindent = 0;
    EXPECT_EQ(traced(" a", 0), "03 - a\n");
    // Shown under quietly too.
    out_threshold = 3;
    EXPECT_EQ(traced(" a", 0), "03 - a\n");
}

TEST_F(Trace, OnlyWithinTheTracedDepths)
{
    set_trace_base = 2;
    set_trace_limit = 3;
    const struct {
        int depth;
        bool shown;
    } cases[] = {{1, false}, {2, true}, {3, true}, {4, false}};
    // Both bounds are inclusive: with 2 and 3, those two depths are shown and their neighbours are
    // not.
    for (const auto& c : cases) {
        exec_depth = c.depth;
        EXPECT_EQ(traced(" a", 0).empty(), !c.shown) << c.depth;
    }
    // Depth 2 was shown above, so the empty results below come from the switches and not from the
    // depth.
    exec_depth = 2;
    set_tracecode = 0;
    EXPECT_EQ(traced(" a", 0), "");
    set_tracecode = 1;
    set_trace = 0;
    EXPECT_EQ(traced(" a", 0), "");
}

// The markup of a traced line, read back from a markup log of the stream.
class TraceMarkup : public Trace {
protected:
    std::string traced_markup(const char* line)
    {
        std::string path = temp_path("/trace.ovtx");
        FILE* f = fopen(path.c_str(), "w+b");
        // The log gets the file's descriptor and not f, so 1 opens it and 2 closes it around the
        // traced line. The file position is then at the end, and f has to be rewound before
        // reading.
        out_stream_ovtxlog(capture_->stream(), fileno(f), 1);
        traced(line, 0);
        out_stream_ovtxlog(capture_->stream(), fileno(f), 2);
        fflush(f);
        rewind(f);
        std::string text;
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        fclose(f);
        return text;
    }
};

TEST_F(TraceMarkup, HighlightedText)
{
    snprintf(set_tracehilite, sizeof set_tracehilite, "x");
    std::string all = traced_markup(" gen x = xvar + x1 + x");
    EXPECT_NE(all.find("{cmd:x}var"), std::string::npos) << all;
    // In word mode the x in "xvar" and in "x1" is left alone, so a digit continues a word just as
    // a letter does.
    set_tracehilite_word = 1;
    std::string words = traced_markup(" gen x = xvar + x1 + x");
    EXPECT_NE(words.find("gen {cmd:x} = xvar + x1 + {cmd:x}"), std::string::npos) << words;
}

TEST_F(Trace, SeparatorLines)
{
    exec_depth = 0;
    capture_->clear();
    exec_trace_sep(0, nullptr, "myprog");
    exec_trace_sep(1, "cls", "myprog");
    exec_depth = 1;
    exec_trace_sep(0, "", "sub");
    exec_trace_sep(0, nullptr, nullptr);  // no name: no separator
    // Each separator is 79 columns wide: 62 dashes, 14 for the text with its blanks, and 3 dashes.
    // At depth 1 the indent of 2 is taken from the dashes: 2 + 63 + 11 + 3. An empty class name
    // counts as none.
    EXPECT_EQ(capture_->text(), std::string(62, '-') + " begin myprog " + "---\n" +
                                    std::string(60, '-') + " end cls.myprog " + "---\n" + "  " +
                                    std::string(63, '-') + " begin sub " + "---\n");
    set_tracesep = 0;
    capture_->clear();
    exec_trace_sep(0, nullptr, "myprog");
    EXPECT_EQ(capture_->text(), "");
}

TEST_F(Trace, TimingLinesAddNestedRuns)
{
    set_tracetime = 1;
    // With separators off, the timing lines are the whole output, which the pattern below needs.
    set_tracesep = 0;
    capture_->clear();
    exec_depth = 0;
    exec_trace_sep(0, nullptr, "outer");
    exec_depth = 1;
    exec_trace_sep(0, nullptr, "inner");
    exec_trace_sep(1, nullptr, "inner");
    exec_depth = 0;
    exec_trace_sep(1, nullptr, "outer");
    std::string out = capture_->text();
    // "+++TIME <own> <nested> <name>" for each run, inner first.
    char inner_own[32], inner_nested[32], outer_own[32], outer_nested[32], n1[16], n2[16];
    // The widths 31 and 15 leave room for the terminating zero in each buffer.
    ASSERT_EQ(sscanf(out.c_str(), "+++TIME %31s %31s %15s\n+++TIME %31s %31s %15s\n", inner_own, inner_nested, n1,
                     outer_own, outer_nested, n2),
              6)
        << out;
    EXPECT_STREQ(n1, "inner");
    EXPECT_STREQ(n2, "outer");
    EXPECT_STREQ(inner_nested, "0.000000");
    ASSERT_NE(strchr(inner_own, '.'), nullptr) << inner_own;
    EXPECT_EQ(strlen(strchr(inner_own, '.') + 1), 6u) << inner_own;  // six decimals
    // The times differ from run to run, so they are compared with each other as printed and not
    // with fixed values.
    EXPECT_STREQ(outer_nested, inner_own);  // the outer run's nested total is the inner run's time
}

}  // namespace

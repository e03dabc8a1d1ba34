/*
 * Checks how do-files are read and started: CR, LF and CR LF must each read as one line end, the
 * words after do must become numbered local macros, and nesting must stop at the depth limit. The
 * reader tests compare temporary files through read_lines, while the other tests drive the
 * interpreter through the InterpTest fixture.
 */
#include <gtest/gtest.h>

#include "support/temp_files.h"

#include <cstdio>
#include <string>

#include "interp/exec/dofile.h"
#include "interp/exec/exec_ctx.h"
#include "interp_fixture.h"
#include "data/dataset.h"
#include "interp/macro/macro.h"

namespace {

std::string read_lines(const std::string& path)
{
    int32_t rc;
    exec_file_reader* r = exec_file_reader_open(path.c_str(), &rc);
    EXPECT_NE(r, nullptr);
    std::string out;
    int status;
    for (;;) {
        int c = exec_file_reader_getc_eol(r, &status);
        // The end is signalled through status, so it is tested before c is used as a character.
        if (status) break;
        out += c == 10 ? '|' : static_cast<char>(c);
    }
    exec_file_reader_close(r);
    return out;
}

TEST(FileReader, EveryLineEndReadsAsOne)
{
    const struct {
        const char* bytes;
        const char* lines;
    } cases[] = {
        {"a\nb\n", "a|b|"},
        {"a\r\nb\r\n", "a|b|"},
        {"a\rb\r", "a|b|"},
        {"a\r\nb\rc\nd", "a|b|c|d"},
        {"a\r", "a|"},
        {"\r\n\r", "||"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_lines(write_temp_file("/eol.do", c.bytes)), c.lines) << c.bytes;
}

TEST(FileReader, ReadsAcrossBufferBoundaries)
{
    // 511 bytes and the CR make 512, so the pair must still count as one line end when split.
    std::string big(511, 'x');
    big += "\r\n";  // the CR ends the first block, its LF starts the next
    big += "y";
    EXPECT_EQ(read_lines(write_temp_file("/big.do", big)), std::string(511, 'x') + "|y");
}

using DoFiles = InterpTest;

}  // namespace

namespace {

// The arguments of do become the local macros 0, 1, 2 ... of the new level.
TEST_F(DoFiles, ArgumentsBecomeLocalMacros)
{
    std::string path = write_temp_file("/args.do", "");
    std::string line = "do " + path + " a \"b c\" `\"d \"e\" f\"' \"\"x";
    exec_line_set(line.c_str());
    // Moves the cursor past do, leaving it at the file name for exec_ctx_push.
    tok_next(&cmd_cursor, tok_delims_std);  // the command word
    exec_ctx ctx;
    ASSERT_EQ(exec_ctx_push(&ctx, 0, &cmd_cursor), 0);
    EXPECT_STREQ(mac_find("_0"), "a \"b c\" `\"d \"e\" f\"' \"\"x");
    EXPECT_STREQ(mac_find("_1"), "a");
    EXPECT_STREQ(mac_find("_2"), "b c");
    EXPECT_STREQ(mac_find("_3"), "d \"e\" f");
    // An empty argument is still a defined macro with empty text, unlike an absent one, for which
    // mac_find gives null.
    ASSERT_NE(mac_find("_4"), nullptr);
    EXPECT_STREQ(mac_find("_4"), "");
    EXPECT_STREQ(mac_find("_5"), "x");
    exec_ctx_pop(&ctx, 0, 0);
    EXPECT_EQ(mac_find("_1"), nullptr);
    EXPECT_EQ(exec_depth, 0);
}

TEST_F(DoFiles, TheSixtyFifthLevelIsRefused)
{
    // Setting the depth directly reaches the limit without nesting real files.
    exec_depth = EXEC_MAX_DEPTH;
    EXPECT_EQ(run("do x"), "system limit exceeded - see manual\nr(1000);\n");
    exec_depth = 0;
}

}  // namespace

/*
 * Covers four helpers: the note on missing values, the day-month-year text, temporary file names
 * by number, and the refill of a read window. The notes are read back through output_capture, and
 * the window is fed from a pipe so that the bytes and the end of input are exact.
 */
#include "core/text_notes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/temp_names.h"
#include "support/output_capture.h"

namespace {

// A count of 0 prints nothing, 1 takes the singular, and thousands get a comma. The second
// argument decides whether a line feed follows.
TEST(TextNotes, MissingNote)
{
    output_capture cap;
    out_missing_note(0, true);
    out_missing_note(1, true);
    out_missing_note(1234, true);
    out_missing_note(2, false);
    EXPECT_EQ(cap.text(), "(1 missing value generated)\n(1,234 missing values generated)\n(2 missing values generated)");
}

// The day is held to 1..31 whatever the month, so 30 Feb passes. A refused date still fills the
// buffer, with a text of the same 11 characters as a valid one.
TEST(TextNotes, DayMonthYear)
{
    struct dmy_case {
        int month, day, year;
        const char* text;
        int rc;
    };
    const dmy_case cases[] = {
        {3, 15, 2024, "15 Mar 2024", 0}, {3, 5, 2024, " 5 Mar 2024", 0},  {2, 30, 2024, "30 Feb 2024", 0},
        {12, 31, -999, "31 Dec -999", 0}, {13, 1, 2024, " invld date", 1}, {0, 1, 2024, " invld date", 1},
        {1, 32, 2024, " invld date", 1},  {1, 0, 2024, " invld date", 1},  {1, 1, 10000, " invld date", 1},
    };
    for (const dmy_case& c : cases) {
        char buf[32];
        EXPECT_EQ(dt_fmt_dmy(buf, c.month, c.day, c.year), c.rc) << c.text;
        EXPECT_STREQ(buf, c.text);
    }
}

// util_tmpfile_name_at names the number after its argument: 41 gives the name for 42, and
// 1544000000 goes round to 1. Neither call may advance the counter.
TEST(TextNotes, TmpfileNameAtLeavesTheCounter)
{
    char a[4200], b[4200];
    const int64_t before = util_tmpfile_counter();
    util_tmpfile_name_at(a, 41);
    util_tmpfile_name(b, '_', 42);
    EXPECT_STREQ(a, b);
    util_tmpfile_name_at(a, 1544000000);
    util_tmpfile_name(b, '_', 1);
    EXPECT_STREQ(a, b);
    EXPECT_EQ(util_tmpfile_counter(), before);
}

// The window over a pipe that holds the given bytes and then ends.
struct piped {
    int fd[2];
    explicit piped(const std::string& bytes)
    {
        EXPECT_EQ(pipe(fd), 0);
        // Written before anyone reads, so the bytes must fit in the pipe's own buffer or this
        // would block.
        EXPECT_EQ(write(fd[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // With the write end closed, a reader that drains the pipe sees the end of input instead
        // of waiting.
        close(fd[1]);
    }
    ~piped() { close(fd[0]); }
};

TEST(TextNotes, RefillWindow)
{
    char buf[IO_WINDOW_SIZE];
    for (int i = 0; i < IO_WINDOW_SIZE; ++i) buf[i] = static_cast<char>('a' + i % 26);
    // Both outputs start with values the first call must change, so an output left unset shows up.
    int32_t len = 0;
    bool moved = true;
    {
        // Enough left after the position: nothing moves, nothing is read.
        piped p("XYZ");
        // 512 - 482 leaves 30 bytes, and 21 are asked for.
        EXPECT_EQ(io_refill_window(p.fd[0], buf, 482, 512, 21, &len, &moved), 30);
        EXPECT_FALSE(moved);
        EXPECT_EQ(len, 512);
        EXPECT_EQ(buf[0], 'a');
    }
    {
        // Ten left: they move to the front and the rest of the file comes.
        const std::string tail(600, 'Q');
        piped p(tail);
        // Taken before the call, which overwrites the front of the window. Ten kept bytes and 502
        // of the 600 Qs then make 512.
        const char first = buf[502];
        EXPECT_EQ(io_refill_window(p.fd[0], buf, 502, 512, 21, &len, &moved), 512);
        EXPECT_TRUE(moved);
        EXPECT_EQ(len, 512);
        EXPECT_EQ(buf[0], first);
        EXPECT_EQ(buf[10], 'Q');
    }
    {
        // At the end of the file only the ten remain.
        piped p("");
        EXPECT_EQ(io_refill_window(p.fd[0], buf, 502, 512, 21, &len, &moved), 10);
        EXPECT_TRUE(moved);
        EXPECT_EQ(len, 10);
    }
}

}  // namespace

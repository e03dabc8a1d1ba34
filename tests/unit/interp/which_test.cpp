/*
 * Checks command-name lookup, the plain listing of a file, and the refilling of the buffer a
 * listing reads through. The lookups are compared with tables of words, the listing with captured
 * output from temporary files, and the refill with pipes of known content. Tests that change the
 * globals set_version and break_flag put them back themselves.
 */
#include "interp/sys/which.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/macro/macro.h"
#include "interp_fixture.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// The interpreter's rows and those of its utility commands are in the table.
using CanonicalName = InterpTest;

// An accepted word, abbreviated or not, yields the full name, and anything else, a null pointer
// included, yields null.
TEST_F(CanonicalName, WalksTheCommandTableOnly)
{
    const struct {
        const char* word;
        const char* name;
    } cases[] = {
        {"forv", "forvalues"},
        {"projman", nullptr},  // its abbreviation is a layer's row, not the table's
        {"gettoken", "gettoken"},
        {"getto", nullptr},  // below the minimum abbreviation
        {"Which", nullptr},  // case counts
        {"!", nullptr},      // the dispatcher's special first characters are not names
        {".", nullptr},
        {"*", nullptr},
        {"{", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = exec_canonical_name(c.word);
        if (c.name) EXPECT_STREQ(got, c.name) << c.word;
        else EXPECT_EQ(got, nullptr) << c.word;
    }
    EXPECT_EQ(exec_canonical_name(nullptr), nullptr);
}

// Each name has its own shortest form: su is enough for summarize, but replace and _regress must
// be written in full. The version matters as well, since gr means graph at 799 and nothing at
// 1420.
TEST(ByableBuiltins, ShortListWithTheSameRule)
{
    const struct {
        int16_t version;
        const char* word;
        const char* name;
    } cases[] = {
        {1420, "g", "generate"},   {1420, "su", "summarize"}, {1420, "s", nullptr},
        {1420, "repla", nullptr},  {1420, "replace", "replace"}, {1420, "sort", nullptr},
        {1420, "gr", nullptr},     {799, "gr", "graph"},      {1420, "_regres", nullptr},
        {1420, "_regress", "_regress"}, {1420, "factor_cmd8", "factor_cmd8"}, {1420, "", nullptr},
    };
    const int16_t saved = set_version;
    for (const auto& c : cases) {
        // Set before the lookup, which takes the version from this global and not from an
        // argument.
        set_version = c.version;
        const char* got = exec_byable_builtin(c.word);
        if (c.name) EXPECT_STREQ(got, c.name) << c.word << " at " << c.version;
        else EXPECT_EQ(got, nullptr) << c.word << " at " << c.version;
    }
    set_version = saved;
}

// With show_all at 0 only lines that begin with the marker are shown: "*!", or "{* *!" when
// marker_form is 1. An indented marker does not count. Tabs run to the next multiple of 8, so the
// one after 100 letters becomes four blanks, up to column 104.
TEST(PlainListing, Lines)
{
    const std::string long_line = std::string(100, 'a') + "\tz";
    const struct {
        const char* what;
        // In the control-character row the literal is split before b, because b is a hex digit and
        // would otherwise be read as part of \x1b.
        std::string bytes;
        // max_lines of -1 means no limit; otherwise it counts lines shown, not lines read.
        int show_all, showtabs, marker_form, max_lines;
        std::string shown;
    } cases[] = {
        {"line ends", "a\r\nb\n\rc\rd\n\ne", 1, 0, 0, -1, "a\nb\nc\nd\n\ne\n"},
        {"tabs to columns", "\tx\nab\tc\tdefghijk\tl\n", 1, 0, 0, -1,
         "        x\nab      c       defghijk        l\n"},
        {"showtabs", "a\tb\n", 1, 1, 0, -1, "a<T>b\n"},
        {"control characters", std::string("a\x01\x1b" "b\n", 5), 1, 0, 0, -1, "a..b\n"},
        {"a long line stays whole", long_line, 1, 0, 0, -1, std::string(100, 'a') + "    z\n"},
        {"version lines", "*! one\nx *! no\n*\n*!\n  *! no\n*! last", 0, 0, 0, -1, "*! one\n*!\n*! last\n"},
        {"help version lines", "{* *! one}\n*! no\n{* *\n{* *!\n", 0, 0, 1, -1, "{* *! one}\n{* *!\n"},
        {"max lines", "1\n2\n3\n", 1, 0, 0, 2, "1\n2\n"},
        {"max lines counts shown lines", "a\n*! 1\nb\n*! 2\n*! 3\n", 0, 0, 0, 2, "*! 1\n*! 2\n"},
        {"empty file", "", 1, 0, 0, -1, ""},
    };
    for (const auto& c : cases) {
        const std::string path = write_temp_file("listing.txt", c.bytes);
        output_capture cap(250);
        EXPECT_EQ(type_list_plain(path.c_str(), c.show_all, c.showtabs, c.marker_form, c.max_lines), 0) << c.what;
        EXPECT_EQ(cap.text(), c.shown) << c.what;
        unlink(path.c_str());
    }
}

TEST(PlainListing, BreakStopsIt)
{
    const std::string path = write_temp_file("break.txt", "a\nb\n");
    output_capture cap;
    // Raised before the call, so the listing stops ahead of its first line and returns 1.
    break_flag = 1;
    EXPECT_EQ(type_list_plain(path.c_str(), 1, 0, 0, -1), 1);
    // The flag is global and would stop later listings if left set.
    break_flag = 0;
    EXPECT_EQ(cap.text(), "");
    unlink(path.c_str());
}

// The window over a pipe that holds the given bytes and then ends.
struct piped {
    int fd[2];
    explicit piped(const std::string& bytes)
    {
        EXPECT_EQ(pipe(fd), 0);
        // Everything is written before anyone reads, so the bytes must fit in the pipe's own
        // buffer; the largest text here is 600.
        EXPECT_EQ(write(fd[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // With the write end closed, a reader that has drained the pipe gets end of file instead
        // of waiting.
        close(fd[1]);
    }
    // The write end is already closed, so only the read end is left.
    ~piped() { close(fd[0]); }
};

// The call gets a position, the filled length and the least number of bytes wanted after the
// position (21), and returns how many are there. At 482 of 512, 30 remain and suffice; at 502 only
// 10 do, so the window is refilled.
TEST(TypeListing, RefillWindow)
{
    char buf[TYPE_WINDOW_SIZE];
    // The letters repeat every 26, so a move shows: buf[502] is 'i' while buf[0] is 'a'.
    for (int i = 0; i < TYPE_WINDOW_SIZE; ++i) buf[i] = static_cast<char>('a' + i % 26);
    int32_t len = 0;
    // Starts as true so that the first call has to clear it.
    bool moved = true;
    {
        // Enough left after the position: nothing moves, nothing is read.
        piped p("XYZ");
        EXPECT_EQ(type_refill_window(p.fd[0], buf, 482, 512, 21, &len, &moved), 30);
        EXPECT_FALSE(moved);
        EXPECT_EQ(len, 512);
        EXPECT_EQ(buf[0], 'a');
    }
    {
        // Ten left: they move to the front and the rest of the file comes.
        const std::string tail(600, 'Q');
        piped p(tail);
        // Saved first, because the refill overwrites this place.
        const char first = buf[502];
        // The 10 kept bytes and 502 new ones make 512; the other 98 stay in the pipe.
        EXPECT_EQ(type_refill_window(p.fd[0], buf, 502, 512, 21, &len, &moved), 512);
        EXPECT_TRUE(moved);
        EXPECT_EQ(len, 512);
        EXPECT_EQ(buf[0], first);
        EXPECT_EQ(buf[10], 'Q');
    }
    {
        // At the end of the file only the ten remain.
        piped p("");
        EXPECT_EQ(type_refill_window(p.fd[0], buf, 502, 512, 21, &len, &moved), 10);
        EXPECT_TRUE(moved);
        EXPECT_EQ(len, 10);
    }
}

}  // namespace

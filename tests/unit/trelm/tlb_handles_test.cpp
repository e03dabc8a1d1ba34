/*
 * Drives the open-file table and the path helpers directly, with real files on disk and no
 * interpreter program. One fixture starts its tests with freshly initialised tables and closes
 * every slot afterwards, so the handle numbers expected here count up from 0. Results share one
 * channel: zero or more is a handle, length or position, -1 is end of file, and lower values are
 * error codes that tl_fstatus can report again. The other fixture pins HOME, because the path
 * helpers turn a leading ~ into it.
 */
#include "trelm/builtins/files/tlb_handles.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/missing.h"
#include "support/output_capture.h"
#include "support/temp_files.h"
#include "trelm/tl_heap_clear.h"
#include "trelm/builtins/files/tlb_path.h"
#include "trelm/vm/tlv_value.h"

namespace {

class TlFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_machine();
        tl_files_init();
    }
    void TearDown() override
    {
        // Closing a slot that is not open just returns 1, so the sweep needs no record of what a
        // test left open.
        for (int32_t h = 0; h < TL_NFILES; ++h) tl_fclose(h);
        reset_machine();
    }
    std::string make(const std::string& name, const std::string& bytes) { return write_temp_file(name, bytes); }
    // Every line that tl_fgetnl (or tl_fget) gives until end of file.
    static std::vector<std::string> lines(int32_t h, bool strip)
    {
        std::vector<std::string> out;
        std::vector<char> buf(TL_LINE_MAX);
        for (;;) {
            const int32_t n = strip ? tl_fget(h, buf.data()) : tl_fgetnl(h, buf.data());
            // Zero is a valid length, an empty line once its end is stripped, so only a negative
            // result ends the loop. A code other than -1 also ends it, but fails the test.
            if (n < 0) {
                EXPECT_EQ(n, -1);
                return out;
            }
            // The text is taken by its returned length, not up to a NUL; a line may fill all
            // TL_LINE_MAX bytes of the buffer.
            out.emplace_back(buf.data(), static_cast<size_t>(n));
        }
    }
};

TEST_F(TlFiles, LinesComeWithEveryKindOfLineEnd)
{
    // CR LF and LF CR each count as one line end, so the text gives five lines; splitting the
    // pairs would add empty ones.
    const std::string text = "a\nb\rc\r\nd\n\re";
    const std::string path = make("ends.txt", text);
    int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
    ASSERT_EQ(h, 0);
    EXPECT_EQ(lines(h, false), (std::vector<std::string>{"a\n", "b\r", "c\r\n", "d\n\r", "e"}));
    tl_fclose(h);
    h = tl_fopen(path.c_str(), "r", 0, 1);
    // The LF of LF CR stays with its line.
    EXPECT_EQ(lines(h, true), (std::vector<std::string>{"a", "b", "c", "d\n", "e"}));
}

TEST_F(TlFiles, PairsSplitByTheBufferStayOneLineEnd)
{
    for (const char* pair : {"\r\n", "\n\r"}) {
        SCOPED_TRACE(pair[0] == '\r' ? "CR LF" : "LF CR");
        // The filler puts the first byte of the pair at offset TL_FBUF - 1, the last byte of a
        // full buffer, and its partner in the next fill. The reader has to look across the refill
        // before it ends the line.
        const std::string first = std::string(TL_FBUF - 1, 'x') + pair;
        const std::string path = make("split.txt", first + "y\n");
        const int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
        EXPECT_EQ(lines(h, false), (std::vector<std::string>{first, "y\n"}));
        tl_fclose(h);
    }
}

TEST_F(TlFiles, LongLinesComeInPiecesOfTheLineLimit)
{
    const std::string path = make("long.txt", std::string(40000, 'a') + "\nz");
    int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
    auto got = lines(h, false);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string(TL_LINE_MAX, 'a'));
    // The rest of the long line keeps its own line end, so a caller can tell a cut piece from a
    // finished line by the missing end.
    EXPECT_EQ(got[1], std::string(40000 - TL_LINE_MAX, 'a') + "\n");
    EXPECT_EQ(got[2], "z");
    tl_fclose(h);

    // A line that fills the limit exactly leaves its line end for the next call.
    const std::string exact = make("exact.txt", std::string(TL_LINE_MAX, 'b') + "\r\n");
    h = tl_fopen(exact.c_str(), "r", 0, 1);
    got = lines(h, false);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), size_t(TL_LINE_MAX));
    EXPECT_EQ(got[1], "\r\n");
}

TEST_F(TlFiles, TheFiftyFirstOpenFails)
{
    const std::string path = make("many.txt", "x");
    for (int32_t i = 0; i < TL_NFILES; ++i) ASSERT_EQ(tl_fopen(path.c_str(), "r", 0, 0), i);
    output_capture out;
    // The last argument 1 keeps a failed open silent, while 0 also prints the message; the code is
    // the same.
    EXPECT_EQ(tl_fopen(path.c_str(), "r", 0, 1), -3611);
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(tl_fopen(path.c_str(), "r", 0, 0), -3611);
    EXPECT_EQ(out.text(), "too many open files\n");
    // A closed slot is the next one given.
    EXPECT_EQ(tl_fclose(7), 0);
    EXPECT_EQ(tl_fopen(path.c_str(), "r", 0, 0), 7);
}

TEST_F(TlFiles, ModesAndHandlesAreChecked)
{
    const std::string path = make("modes.txt", "abc\n");
    std::vector<char> buf(TL_LINE_MAX);
    EXPECT_EQ(tl_fopen(path.c_str(), "rb", 0, 1), -3603);
    EXPECT_EQ(tl_fopen(path.c_str(), "w", 0, 1), -602);
    EXPECT_EQ(tl_fopen(temp_path("none/such").c_str(), "r", 0, 1), -601);
    const int32_t r = tl_fopen(path.c_str(), "r", 0, 1);
    EXPECT_EQ(tl_fwrite(r, "x", 1), -3621);
    EXPECT_EQ(tl_ftruncate(r), -3621);
    // The status query repeats the code of the handle's last failed call. On the append handle
    // below, the seek's -3623 has replaced the read's -3622.
    EXPECT_EQ(tl_fstatus(r), -3621);
    const int32_t a = tl_fopen(path.c_str(), "a", 0, 1);
    EXPECT_EQ(tl_fgetnl(a, buf.data()), -3622);
    EXPECT_EQ(tl_fseek(a, 0, -1), -3623);
    EXPECT_EQ(tl_fstatus(a), -3623);
    // Below the table, just past its end, and inside it but not open.
    for (int32_t bad : {-1, 50, 9})
        EXPECT_EQ(tl_fgetnl(bad, buf.data()), -3601) << bad;
    EXPECT_EQ(tl_fstatus(9), -3601);
    EXPECT_EQ(tl_fclose(9), 1);
    EXPECT_EQ(tl_fautoclose(9), 1);
}

TEST_F(TlFiles, WritingAfterAReadLineLandsRightAfterIt)
{
    const std::string path = make("rw.txt", "one\ntwo\nthree\n");
    const int32_t h = tl_fopen(path.c_str(), "rw", 0, 1);
    std::vector<char> buf(TL_LINE_MAX);
    ASSERT_EQ(tl_fgetnl(h, buf.data()), 4);
    // Reading the first line may have buffered far more of the file, yet the write must start at
    // offset 4, where the caller stands. It covers bytes 4 to 6, leaving just the LF of the second
    // line, hence the empty read that follows.
    EXPECT_EQ(tl_fwrite(h, "TWO", 3), 3);
    EXPECT_EQ(tl_fget(h, buf.data()), 0);  // the rest of "two"
    // The last argument picks the origin: -1 the start, 0 the current position, 1 the end. Seeking
    // by 0 from the current position thus reports it, here 8, and the truncation cuts there.
    EXPECT_EQ(tl_fseek(h, 0, 0), 8);
    EXPECT_EQ(tl_ftruncate(h), 8);
    tl_fclose(h);
    EXPECT_EQ(read_whole_file(path), "one\nTWO\n");

    // "rw" creates a missing file and does not truncate an existing one.
    const std::string fresh = temp_path("fresh.txt");
    unlink(fresh.c_str());
    const int32_t g = tl_fopen(fresh.c_str(), "rw", 0, 1);
    ASSERT_GE(g, 0);
    EXPECT_EQ(tl_fwrite(g, "hi", 2), 2);
    EXPECT_EQ(tl_fseek(g, 0, -1), 0);
    EXPECT_EQ(tl_fget(g, buf.data()), 2);
    EXPECT_EQ(tl_fgetnl(g, buf.data()), -1);
    EXPECT_EQ(tl_fstatus(g), -1);
    unlink(fresh.c_str());
}

TEST_F(TlFiles, BytesComeFromTheBufferThenTheFile)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>('a' + i % 26);
    const std::string path = make("bytes.bin", bytes);
    const int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
    std::vector<char> buf(TL_LINE_MAX);
    std::string got;
    // The first three non-empty requests total 710 bytes at most, so the 5000 asks for more than
    // remains and must return all of the rest. End of file is reported by the next read, not by
    // the short one.
    for (int64_t n : {int64_t(0), int64_t(10), int64_t(600), int64_t(100), int64_t(5000)}) {
        const int64_t r = tl_fread(h, buf.data(), n);
        if (n == 0) {
            EXPECT_EQ(r, 0);
            continue;
        }
        ASSERT_GT(r, 0) << n;
        got.append(buf.data(), static_cast<size_t>(r));
    }
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(tl_fread(h, buf.data(), 4), -1);
    EXPECT_EQ(tl_fseek(h, -3, 1), 2997);
    EXPECT_EQ(tl_fread(h, buf.data(), 100), 3);
    EXPECT_EQ(std::string(buf.data(), 3), bytes.substr(2997));
}

TEST_F(TlFiles, HandleArgumentsDenoteOpenHandles)
{
    const std::string path = make("arg.txt", "x");
    for (int i = 0; i < 4; ++i) tl_fopen(path.c_str(), "r", 0, 1);
    struct row {
        double x;
        int32_t want;
    } rows[] = {{3.7, 3}, {0, 0}, {4, -1}, {-0.5, -1}, {50, -1}, {MV_SYS, -1}};
    for (const row& w : rows) {
        tl_matrix* v = tl_new_real(w.x);
        EXPECT_EQ(tl_fhandle_arg(v), w.want) << w.x;
        tl_free_matrix(v);
    }
    tl_matrix* s = tl_new_matrix(TL_STRING, 1, 1);
    EXPECT_EQ(tl_fhandle_arg(s), -1);
    tl_free_matrix(s);
}

TEST_F(TlFiles, StatementsCloseTheirOwnHandles)
{
    const std::string path = make("level.txt", "x");
    // A handle belongs to the statement level at which it was opened. tl_fclose_auto closes the
    // marked handles of the current level, and tl_fclose_level closes what that level still has
    // open; handles of level 1 survive both calls made at level 2.
    tl_stmt_level = 1;
    const int32_t outer = tl_fopen(path.c_str(), "r", 0, 1);
    const int32_t outer_auto = tl_fopen(path.c_str(), "r", 0, 1);
    tl_fautoclose(outer_auto);
    tl_stmt_level = 2;
    const int32_t inner_auto = tl_fopen(path.c_str(), "r", 0, 1);
    const int32_t inner = tl_fopen(path.c_str(), "r", 0, 1);
    tl_fautoclose(inner_auto);
    tl_fclose_auto();
    EXPECT_EQ(tl_fstatus(inner_auto), -3601);
    EXPECT_EQ(tl_fstatus(inner), 0);
    EXPECT_EQ(tl_fstatus(outer_auto), 0);
    tl_fclose_level();
    EXPECT_EQ(tl_fstatus(inner), -3601);
    tl_stmt_level = 1;
    tl_fclose_auto();
    EXPECT_EQ(tl_fstatus(outer_auto), -3601);
    EXPECT_EQ(tl_fstatus(outer), 0);
}

class TlPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* h = getenv("HOME");
        had_home = h != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned. The separate
        // flag lets an unset HOME be unset again rather than left empty.
        if (h) old_home = h;
        setenv("HOME", "/home/tester", 1);
    }
    void TearDown() override
    {
        if (had_home)
            setenv("HOME", old_home.c_str(), 1);
        else
            unsetenv("HOME");
    }
    bool had_home = false;
    std::string old_home;
};

TEST_F(TlPath, HomeIsExpandedAndTrailingPeriodsKept)
{
    const passwd* root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    struct row {
        const char* in;
        std::string out;
    } rows[] = {
        {"", ""},
        {"~", "/home/tester"},
        {"~/data", "/home/tester/data"},
        {"~root/x", std::string(root->pw_dir) + "/x"},
        {"~no_such_user_here/x", "~no_such_user_here/x"},
        {"a/..", "a/.."},
        {"~/.", "/home/tester/."},
        {"plain.", "plain."},
    };
    for (const row& w : rows) {
        char buf[PATH_MAX];
        strcpy(buf, w.in);
        EXPECT_EQ(tlb_path_expand_home(buf, sizeof buf), 0) << w.in;
        EXPECT_EQ(std::string(buf), w.out) << w.in;
    }
}

TEST_F(TlPath, ABufferTooSmallLeavesThePathAlone)
{
    char buf[16] = "~/abcdef";
    // The expansion has 19 characters and cannot fit in 16 bytes. Path helpers return their codes
    // as positive numbers, unlike the handle calls.
    EXPECT_EQ(tlb_path_expand_home(buf, sizeof buf), 3602);
    EXPECT_STREQ(buf, "~/abcdef");
    char fits[21] = "~/abcdef";  // "/home/tester/abcdef" and its NUL
    EXPECT_EQ(tlb_path_expand_home(fits, sizeof fits), 0);
    EXPECT_STREQ(fits, "/home/tester/abcdef");
}

TEST_F(TlPath, ChdirGoesHomeOnAnEmptyPath)
{
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    scratch_dir home("tlpath");
    setenv("HOME", home.path().c_str(), 1);
    char buf[PATH_MAX] = "";
    EXPECT_EQ(tlb_path_chdir(buf, sizeof buf), 0);
    char now[PATH_MAX];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    char want[PATH_MAX];
    // getcwd gives a path without symbolic links, so the expected directory is resolved too before
    // the two are compared.
    ASSERT_NE(realpath(home.path().c_str(), want), nullptr);
    EXPECT_STREQ(now, want);
    char missing[PATH_MAX] = "~/no/such/dir";
    EXPECT_EQ(tlb_path_chdir(missing, sizeof missing), 1);
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(saved), 0);
}

}  // namespace

#include "core/binfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "core/events.h"
#include "core/files.h"
#include "core/hooks.h"
#include "core/output.h"
#include "support/output_capture.h"

namespace {

// A scratch folder per test, with helpers to put and look at whole files.
class BinFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = ::testing::TempDir() + "orvel-binfile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        for (const std::string& name : entries()) unlink((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }

    std::string path(const char* name) const { return dir_ + "/" + name; }

    void put(const char* name, const std::string& bytes) const
    {
        int fd = open(path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }

    // The file's bytes, or "<none>" when it does not exist.
    std::string contents(const char* name) const
    {
        int fd = open(path(name).c_str(), O_RDONLY);
        if (fd < 0) return "<none>";
        std::string s;
        char b[4096];
        ssize_t n;
        while ((n = read(fd, b, sizeof b)) > 0) s.append(b, static_cast<size_t>(n));
        close(fd);
        return s;
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
            closedir(d);
        }
        return names;
    }

    io_bfile* open_file(const char* name, uint32_t mode, int64_t bufsize = 1024, int noisy = 1)
    {
        int32_t rc = -1;
        io_bfile* f = io_bf_open(path(name).c_str(), mode, bufsize, noisy, &rc);
        EXPECT_EQ(rc, 0);
        return f;
    }

    // Makes every later system call on the record's descriptor fail, as a
    // full disk or a lost device would.
    static void break_descriptor(io_bfile* f)
    {
        int bad = open("/dev/null", O_RDONLY);
        ASSERT_GE(bad, 0);
        ASSERT_GE(dup2(bad, f->fd), 0);
        close(bad);
    }

    static off_t descriptor_position(const io_bfile* f) { return lseek(f->fd, 0, SEEK_CUR); }

    output_capture cap;
    std::string dir_;
};

TEST_F(BinFile, BufferSizesAreWholeKibibytes)
{
    const struct {
        int64_t asked, got;
    } cases[] = {{0, 1024}, {1, 1024}, {1500, 1024}, {4096, 4096}, {65536 + 100, 65536}};
    for (const auto& c : cases) {
        io_bfile* f = io_bf_new(c.asked);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->bufsize, c.got) << c.asked;
        EXPECT_EQ(f->noisy, 1);
        io_bf_free(f);
    }

    io_bfile* f = open_file("b", FO_WRITE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(io_bf_bufsize(f, 0), 1024);
    ASSERT_EQ(io_bf_write(f, "abc", 3), 3);
    EXPECT_EQ(io_bf_bufsize(f, 5000), 1024);  // the previous size; pending bytes flushed
    EXPECT_EQ(f->bufsize, 4096);
    EXPECT_EQ(f->end, 0);
    EXPECT_EQ(io_bf_bufsize(f, 4096), 4096);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("b"), "abc");
}

// Stepping back inside the buffer touches nothing on disk, and the bytes
// written after the step replace the old ones in place.
TEST_F(BinFile, SeekBackInsideTheBufferOverwrites)
{
    io_bfile* f = open_file("w", FO_WRITE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "01234", 5), 5);
    EXPECT_EQ(io_bf_tell(f), 5);
    EXPECT_EQ(io_bf_seek(f, 0, 0), 0);
    EXPECT_EQ(io_bf_tell(f), 0);
    EXPECT_EQ(descriptor_position(f), 0);
    ASSERT_EQ(io_bf_write(f, "01234", 5), 5);
    ASSERT_EQ(io_bf_write(f, "56789", 5), 5);

    EXPECT_EQ(io_bf_seek(f, 4, 0), 4);
    ASSERT_EQ(io_bf_write(f, "ab", 2), 2);
    EXPECT_EQ(io_bf_tell(f), 6);
    struct stat st;
    ASSERT_EQ(fstat(f->fd, &st), 0);
    EXPECT_EQ(st.st_size, 0);  // nothing reached the descriptor yet
    EXPECT_EQ(descriptor_position(f), 0);

    // After a flush the writer goes on where it stood, not after byte 10.
    ASSERT_GE(io_bf_flush(f), 0);
    EXPECT_EQ(io_bf_tell(f), 6);
    ASSERT_EQ(io_bf_write(f, "cd", 2), 2);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("w"), "0123abcd89");
}

TEST_F(BinFile, LargeWriteFollowsBufferedBytes)
{
    io_bfile* f = open_file("big", FO_WRITE);
    ASSERT_NE(f, nullptr);
    const std::string head = "head:";
    const std::string block(3000, 'x');
    ASSERT_EQ(io_bf_write(f, head.data(), 5), 5);
    ASSERT_EQ(io_bf_write(f, block.data(), 3000), 3000);
    EXPECT_EQ(io_bf_tell(f), 3005);
    ASSERT_EQ(io_bf_write(f, "!", 1), 1);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("big"), head + block + "!");
}

TEST_F(BinFile, ReadingPastTheEnd)
{
    put("r", "0123456789");
    for (int noisy : {1, 0}) {
        io_bfile* f = open_file("r", 0, 1024, noisy);
        ASSERT_NE(f, nullptr);
        char b[16] = {};
        EXPECT_EQ(io_bf_read(f, b, 6), 6);
        EXPECT_EQ(io_bf_read(f, b, 6), 4);
        EXPECT_EQ(std::string(b, 4), "6789");
        EXPECT_EQ(io_bf_read(f, b, 6), 0);
        EXPECT_EQ(io_bf_read(f, b, 0), 0);

        cap.clear();
        ASSERT_EQ(io_bf_seek(f, 8, 0), 8);
        EXPECT_EQ(io_bf_read_exact(f, b, 3), -612);
        EXPECT_EQ(cap.text(), noisy ? "unexpected end of file\n" : "") << noisy;
        EXPECT_EQ(f->rc, 0);  // not sticky
        ASSERT_EQ(io_bf_seek(f, 1, 0), 1);
        EXPECT_EQ(io_bf_read_exact(f, b, 3), 3);
        EXPECT_EQ(std::string(b, 3), "123");
        EXPECT_EQ(io_bf_close(f), 0);
    }
}

// Reads larger than the buffer take the buffered bytes first, then go
// straight to the descriptor; seeks inside the read-ahead stay in memory.
TEST_F(BinFile, ReadAheadAndDirectReads)
{
    std::string data;
    for (int i = 0; i < 5000; ++i) data += static_cast<char>('a' + i % 26);
    put("r", data);
    io_bfile* f = open_file("r", 0);
    ASSERT_NE(f, nullptr);
    std::vector<char> b(5000);
    ASSERT_EQ(io_bf_read(f, b.data(), 10), 10);
    EXPECT_EQ(f->end, 1024);
    EXPECT_EQ(io_bf_tell(f), 10);
    EXPECT_EQ(io_bf_seek(f, 1000, 0), 1000);
    EXPECT_EQ(f->filepos, 1024);  // still the read-ahead, no system call
    EXPECT_EQ(io_bf_seek(f, -990, 1), 10);
    ASSERT_EQ(io_bf_read(f, b.data(), 3000), 3000);
    EXPECT_EQ(std::string(b.data(), 3000), data.substr(10, 3000));
    EXPECT_EQ(io_bf_tell(f), 3010);
    EXPECT_EQ(io_bf_seek(f, -10, 2), 4990);
    ASSERT_EQ(io_bf_read(f, b.data(), 100), 10);
    EXPECT_EQ(std::string(b.data(), 10), data.substr(4990));
    EXPECT_EQ(io_bf_seek(f, 123, 7), 5000);  // an unknown origin only reports the position
    EXPECT_EQ(io_bf_close(f), 0);
}

// Switching from reading to writing gives the read-ahead back, so the bytes
// land at the logical position; a read in write mode sees pending bytes.
TEST_F(BinFile, SwitchingBetweenReadingAndWriting)
{
    put("u", "abcdefghij");
    int32_t rc = -1;
    io_bfile* f = io_bf_open_raw(path("u").c_str(), FO_WRITE, 1024, 1, &rc);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rc, 0);
    char b[8] = {};
    ASSERT_EQ(io_bf_read(f, b, 3), 3);
    ASSERT_EQ(io_bf_write(f, "XY", 2), 2);
    EXPECT_EQ(io_bf_tell(f), 5);
    ASSERT_EQ(io_bf_seek(f, 3, 0), 3);
    ASSERT_EQ(io_bf_read(f, b, 4), 4);  // XY from the buffer, fg from the file
    EXPECT_EQ(std::string(b, 4), "XYfg");
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("u"), "abcXYfghij");

    io_bfile* w = open_file("w", FO_WRITE);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(io_bf_write(w, "0123456789", 10), 10);
    ASSERT_EQ(io_bf_seek(w, 2, 0), 2);
    ASSERT_EQ(io_bf_read(w, b, 3), 3);
    EXPECT_EQ(std::string(b, 3), "234");
    EXPECT_EQ(io_bf_tell(w), 5);
    EXPECT_EQ(io_bf_close(w), 0);
    EXPECT_EQ(contents("w"), "0123456789");
}

TEST_F(BinFile, Truncate)
{
    io_bfile* f = open_file("t", FO_WRITE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "0123456789", 10), 10);
    EXPECT_EQ(io_bf_truncate(f, 4), 0);
    struct stat st;
    ASSERT_EQ(fstat(f->fd, &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_EQ(io_bf_truncate(f, -5), 0);
    ASSERT_EQ(fstat(f->fd, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(io_bf_close(f), 0);

    put("ro", "0123");
    io_bfile* r = open_file("ro", 0);
    ASSERT_NE(r, nullptr);
    cap.clear();
    EXPECT_EQ(io_bf_truncate(r, 1), 693);  // read-only descriptor: refused, not sticky
    EXPECT_EQ(r->rc, 0);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(io_bf_close(r), 0);
    EXPECT_EQ(contents("ro"), "0123");
}

// The first failure sticks: nothing touches the file again, and a writer
// that must not leave a partial file loses it at close.
TEST_F(BinFile, FailedWriteIsStickyAndErasesTheFile)
{
    io_bfile* f = open_file("out", FO_WRITE);
    ASSERT_NE(f, nullptr);
    f->erase_on_failure = 1;
    ASSERT_EQ(io_bf_write(f, "partial", 7), 7);
    ASSERT_EQ(io_bf_flush(f), 7);
    ASSERT_EQ(io_bf_write(f, "more", 4), 4);
    break_descriptor(f);
    cap.clear();
    EXPECT_EQ(io_bf_flush(f), -693);
    EXPECT_EQ(cap.text(), "");
    EXPECT_EQ(f->rc, 693);

    char b[4];
    const off_t before = descriptor_position(f);
    EXPECT_EQ(io_bf_write(f, "x", 1), -693);
    EXPECT_EQ(io_bf_read(f, b, 1), -693);
    EXPECT_EQ(io_bf_seek(f, 0, 0), -693);
    EXPECT_EQ(io_bf_flush(f), -693);
    EXPECT_EQ(io_bf_truncate(f, 0), -693);
    EXPECT_EQ(io_bf_bufsize(f, 8192), -693);
    EXPECT_EQ(descriptor_position(f), before);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_TRUE(entries().empty()) << "file or temporary copy left behind";
}

// A failure found at close is reported, and with or without the mark the
// temporary that missed its last bytes never takes the target's name: an
// earlier file stays as it was.
TEST_F(BinFile, FailureAtCloseLeavesTheTargetAsItWas)
{
    put("out", "old contents");
    io_bfile* f = open_file("out", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "kept", 4), 4);
    ASSERT_EQ(io_bf_flush(f), 4);
    ASSERT_EQ(io_bf_write(f, "lost", 4), 4);
    break_descriptor(f);
    EXPECT_EQ(io_bf_close(f), 693);
    EXPECT_EQ(contents("out"), "old contents");

    io_bfile* g = open_file("out2", FO_WRITE);
    ASSERT_NE(g, nullptr);
    g->erase_on_failure = 1;
    ASSERT_EQ(io_bf_write(g, "lost", 4), 4);
    break_descriptor(g);
    EXPECT_EQ(io_bf_close(g), 693);
    EXPECT_EQ(contents("out2"), "<none>");
    EXPECT_EQ(entries().size(), 1u) << "a temporary copy left behind";
}

// A writer works on a copy: the target shows only complete files, and one
// that fails (or is marked failed) leaves an earlier version untouched.
TEST_F(BinFile, ReplacingWriterNeverClobbersTheTarget)
{
    put("data", "old contents");
    io_bfile* f = open_file("data", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "new", 3), 3);
    ASSERT_GE(io_bf_flush(f), 0);
    EXPECT_EQ(contents("data"), "old contents");
    f->failed = 1;
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("data"), "old contents");
    EXPECT_EQ(entries().size(), 1u);

    f = open_file("data", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "new", 3), 3);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("data"), "new");
    EXPECT_EQ(entries().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat(path("data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~static_cast<unsigned>(file_saved_umask));

    // A large file replaced by a small one: the new contents are in place
    // when the writer is closed.
    put("data", std::string(size_t{32} << 20, 'o'));
    f = open_file("data", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "newer", 5), 5);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("data"), "newer");
    EXPECT_EQ(entries().size(), 1u);
}

// A large file written through a temporary has its blocks reserved ahead
// of the writer (where the file system takes the reservation): the bytes
// are the ones written, also those before the first reservation and those
// rewritten at the start (as a dataset's map is), the blocks past the end
// are given back at close, a hole a writer leaves stays a hole, and a
// writer that fails leaves the old file and no temporary.
TEST_F(BinFile, LargeWriterReservesItsBlocksAhead)
{
    const std::string old_bytes(size_t{1} << 20, 'o');
    // Not a whole number of blocks, and past two reservations.
    std::string bytes((size_t{41} << 20) + 12345, '\0');
    for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 131 % 251);
    const auto write_all = [&](io_bfile* f) {
        // A buffer's worth at a time and past the buffer, as the dataset writer does.
        for (size_t at = 0; at < bytes.size();) {
            const size_t n = std::min(bytes.size() - at, at < (size_t{9} << 20) ? size_t{65536} : size_t{4} << 20);
            ASSERT_EQ(io_bf_write(f, bytes.data() + at, static_cast<int64_t>(n)), static_cast<int64_t>(n));
            at += n;
        }
    };
    for (const bool replaces : {true, false}) {
        if (replaces) put("data", old_bytes);
        io_bfile* f = open_file("data", FO_WRITE | (replaces ? FO_REPLACE : 0));
        ASSERT_NE(f, nullptr);
        write_all(f);
        const bool reserved = !f->reserve_refused;
        if (reserved) EXPECT_GT(f->reserved, static_cast<int64_t>(bytes.size()));
        ASSERT_EQ(io_bf_seek(f, 0, 0), 0);
        ASSERT_EQ(io_bf_write(f, "MAP!", 4), 4);
        EXPECT_EQ(io_bf_close(f), 0);
        std::string want = bytes;
        want.replace(0, 4, "MAP!");
        EXPECT_EQ(contents("data"), want);
        EXPECT_EQ(entries().size(), 1u);
        struct stat st;
        ASSERT_EQ(stat(path("data").c_str(), &st), 0);
        if (reserved)
            EXPECT_LT(static_cast<int64_t>(st.st_blocks) * 512, st.st_size + (int64_t{1} << 20))
                << "the reserved blocks past the end were kept";
        unlink(path("data").c_str());
    }

    // A seek far past the end leaves a hole, which stays one.
    io_bfile* f = open_file("data", FO_WRITE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "head", 4), 4);
    ASSERT_EQ(io_bf_seek(f, int64_t{1} << 30, 0), int64_t{1} << 30);
    ASSERT_EQ(io_bf_write(f, "tail", 4), 4);
    EXPECT_EQ(io_bf_close(f), 0);
    struct stat st;
    ASSERT_EQ(stat(path("data").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, (int64_t{1} << 30) + 4);
    EXPECT_LT(static_cast<int64_t>(st.st_blocks) * 512, int64_t{1} << 20) << "the hole was given blocks";
    unlink(path("data").c_str());

    put("data", old_bytes);
    f = open_file("data", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    f->erase_on_failure = 1;
    write_all(f);
    ASSERT_EQ(io_bf_write(f, "lost", 4), 4);
    break_descriptor(f);
    EXPECT_EQ(io_bf_flush(f), -693);
    EXPECT_EQ(io_bf_close(f), 0);
    EXPECT_EQ(contents("data"), old_bytes);
    EXPECT_EQ(entries().size(), 1u) << "temporary copy left behind";
}

// A replaced FIFO stays a FIFO: its reader gets the finished file, also
// when the writer went back to fill in its beginning (as a dataset's map is
// written last), and a writer that fails sends it nothing; a link to a file
// leads the writer to that file, the link staying a link.
TEST_F(BinFile, ReplacingWriterKeepsFifosAndLinks)
{
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = contents("pipe"); });
    io_bfile* f = open_file("pipe", FO_WRITE | FO_REPLACE);
    const std::string body(3000, 'b');
    if (f) {
        EXPECT_EQ(io_bf_write(f, "map?", 4), 4);
        EXPECT_EQ(io_bf_write(f, body.data(), 3000), 3000);
        EXPECT_EQ(io_bf_seek(f, 0, 0), 0);
        EXPECT_EQ(io_bf_write(f, "MAP!", 4), 4);
        EXPECT_EQ(io_bf_close(f), 0);
    }
    reader.join();
    EXPECT_EQ(got, "MAP!" + body);
    struct stat st;
    ASSERT_EQ(lstat(path("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    const int peek = open(path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(peek, 0);
    f = open_file("pipe", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(io_bf_write(f, "half", 4), 4);
    f->erase_on_failure = 1;
    f->failed = 1;
    io_bf_close(f);
    char b[8];
    EXPECT_EQ(read(peek, b, sizeof b), 0);
    close(peek);
    ASSERT_EQ(lstat(path("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries().size(), 1u);

    put("real", "old");
    ASSERT_EQ(symlink("real", path("link").c_str()), 0);
    f = open_file("link", FO_WRITE | FO_REPLACE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "new", 3), 3);
    EXPECT_EQ(io_bf_close(f), 0);
    ASSERT_EQ(lstat(path("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(contents("real"), "new");
    EXPECT_EQ(entries().size(), 3u);
}

// A file that appears under the name while a new file is written is kept:
// the new one is refused when it is finished, as it would have been at the
// open.
TEST_F(BinFile, NewFileNeverClobbersOneMadeMeanwhile)
{
    io_bfile* f = open_file("data", FO_WRITE);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(io_bf_write(f, "new", 3), 3);
    put("data", "someone else's");
    EXPECT_EQ(io_bf_close(f), 602);
    EXPECT_EQ(contents("data"), "someone else's");
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_NE(cap.text().find("already exists"), std::string::npos);
}

TEST_F(BinFile, OpenRefusals)
{
    put("exists", "x");
    const struct {
        const char* name;
        uint32_t mode;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"missing", 0, 601, "not found"},
        {"exists", FO_WRITE, 602, "already exists"},
    };
    for (const auto& c : cases) {
        for (int noisy : {1, 0}) {
            cap.clear();
            int32_t rc = 0;
            EXPECT_EQ(io_bf_open(path(c.name).c_str(), c.mode, 1024, noisy, &rc), nullptr);
            EXPECT_EQ(rc, c.rc);
            const std::string shown = cap.text();
            if (noisy)
                EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
            else
                EXPECT_EQ(shown, "");
        }
    }
    int32_t rc = 0;
    EXPECT_EQ(io_bf_open_raw(path("missing").c_str(), 0, 1024, 0, &rc), nullptr);
    EXPECT_EQ(rc, 601);
    EXPECT_EQ(contents("exists"), "x");
}

TEST_F(BinFile, ReopenReadsAtItsOwnPosition)
{
    put("two", "abcdefgh");
    io_bfile* a = open_file("two", 0);
    ASSERT_NE(a, nullptr);
    int32_t rc = -1;
    io_bfile* b = io_bf_reopen(a, &rc);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_STREQ(b->path, a->path);
    char x[4], y[4];
    ASSERT_EQ(io_bf_read(a, x, 2), 2);
    ASSERT_EQ(io_bf_seek(b, 5, 0), 5);
    ASSERT_EQ(io_bf_read(b, y, 2), 2);
    ASSERT_EQ(io_bf_read(a, x + 2, 2), 2);
    EXPECT_EQ(std::string(x, 4), "abcd");
    EXPECT_EQ(std::string(y, 2), "fg");
    EXPECT_EQ(io_bf_close(b), 0);
    EXPECT_EQ(io_bf_close(a), 0);
    EXPECT_EQ(io_bf_close(nullptr), 0);
}

TEST_F(BinFile, WholeTransfers)
{
    char b[4];
    // Nothing to move: no system call, so even a closed descriptor gives 0.
    EXPECT_EQ(io_read_full(-1, b, 0), 0);
    EXPECT_EQ(io_read_full(-1, b, -3), 0);
    EXPECT_EQ(io_write_full(-1, b, 0), 0);
    EXPECT_LT(io_read_full(-1, b, 4), 0);
    EXPECT_LT(io_write_full(-1, b, 4), 0);

    const int64_t three_mib = 3 << 20;
    std::string data(static_cast<size_t>(three_mib), 0);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    int fd = open(path("m").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(io_write_full64(fd, data.data(), three_mib), three_mib);
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    std::string back(static_cast<size_t>(three_mib) + 10, 0);
    EXPECT_EQ(io_read_full(fd, back.data(), static_cast<int32_t>(three_mib) + 10), three_mib);  // end of file
    back.resize(static_cast<size_t>(three_mib));
    EXPECT_EQ(back, data);
    close(fd);

    // A pipe delivers in small pieces; the helpers gather them all.
    for (bool chunked : {false, true}) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        std::thread writer([&] {
            EXPECT_EQ(io_write_full(p[1], data.data(), 200000), 200000);
            close(p[1]);
        });
        std::string got(200000, 0);
        const int32_t n = chunked ? io_read_chunked(p[0], got.data(), 200000) : io_read_full(p[0], got.data(), 200000);
        writer.join();
        close(p[0]);
        EXPECT_EQ(n, 200000) << chunked;
        EXPECT_EQ(got, data.substr(0, 200000)) << chunked;
    }
}

// A read that waits for bytes that do not come (a pipe or FIFO whose
// writer writes nothing) ends at a Break: the interface's pump, which runs
// while the read waits, raises it here. A worker thread's read takes the
// bytes that are there whatever Break says: only the interface's thread
// runs the interface.
int waiting_pumps = 0;
struct break_by_pump {
    break_by_pump()
    {
        waiting_pumps = 0;
        break_flag = 0;
        gui_hooks.pump_events = [] {
            ++waiting_pumps;
            break_flag = 1;
        };
    }
    ~break_by_pump()
    {
        gui_hooks.pump_events = nullptr;
        break_flag = break_parked = 0;
    }
};

// A pipe read only in part (a header, say): closing the reader is no
// failure and prints nothing, though a pipe cannot take the read-ahead
// back; a file read in part closes as well.
TEST_F(BinFile, ReaderClosesWithItsReadAheadUnread)
{
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    put("plain", std::string(3000, 'p'));
    const int holder = open(path("fifo").c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(write(holder, std::string(3000, 'f').data(), 3000), 3000);
    for (const char* name : {"fifo", "plain"}) {
        SCOPED_TRACE(name);
        io_bfile* f = open_file(name, 0);
        ASSERT_NE(f, nullptr);
        char b[10];
        ASSERT_EQ(io_bf_read(f, b, sizeof b), 10);
        EXPECT_EQ(b[9], name[0]);
        EXPECT_EQ(io_bf_close(f), 0);
    }
    EXPECT_EQ(cap.text(), "");
    close(holder);
}

TEST_F(BinFile, BreakEndsAReadThatWaits)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    char b[16];
    {
        break_by_pump brk;
        errno = 0;
        EXPECT_EQ(io_read_some(p[0], b, sizeof b), -1);
        EXPECT_EQ(errno, EINTR);
        EXPECT_EQ(waiting_pumps, 1);
    }
    {
        // Some bytes, then none: the whole transfer ends at the Break.
        break_by_pump brk;
        ASSERT_EQ(write(p[1], "abc", 3), 3);
        EXPECT_EQ(io_read_full(p[0], b, sizeof b), -1);
        EXPECT_EQ(waiting_pumps, 1);
    }
    {
        break_by_pump brk;
        break_flag = 1;
        ASSERT_EQ(write(p[1], "abc", 3), 3);
        int64_t got = 0;
        std::thread worker([&] { got = io_read_some(p[0], b, sizeof b); });
        worker.join();
        EXPECT_EQ(got, 3);
        EXPECT_EQ(waiting_pumps, 0);
    }
    close(p[0]);
    close(p[1]);

    // A FIFO that a writer holds open and writes nothing to: the open
    // waits for its first bytes, and a Break there is the door's -1 (the
    // record's code 1), with no message.
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    const int holder = open(path("fifo").c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    output_capture cap;
    {
        break_by_pump brk;
        int32_t rc = 0;
        EXPECT_EQ(io_bf_open(path("fifo").c_str(), 0, 1024, 1, &rc), nullptr);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(waiting_pumps, 1);
    }
    // A buffered reader whose writer stops after a few bytes: the Break is
    // its sticky code 1, with no message (the file is not at fault).
    ASSERT_EQ(write(holder, "abc", 3), 3);
    io_bfile* f = open_file("fifo", 0);
    ASSERT_NE(f, nullptr);
    {
        break_by_pump brk;
        EXPECT_EQ(io_bf_read(f, b, sizeof b), -1);
        EXPECT_EQ(f->rc, 1);
        EXPECT_EQ(waiting_pumps, 1);
    }
    EXPECT_EQ(cap.text(), "");
    io_bf_close(f);
    close(holder);
}

// A reader that drains a pipe a page at a time, often enough that the
// writer never waits long for room: the interface still gets its turn, by
// the clock, and a Break ends the write long before the 16 MiB are through
// (they would take seconds at this pace).
TEST_F(BinFile, BreakEndsAWriteThatASlowReaderKeepsGoing)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::thread reader([&] {
        char page[4096];
        while (read(p[0], page, sizeof page) > 0) {
            const struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        close(p[0]);
    });
    const std::string data(16 << 20, 'x');
    {
        break_by_pump brk;
        errno = 0;
        EXPECT_EQ(io_write_full64(p[1], data.data(), static_cast<int64_t>(data.size())), -1);
        EXPECT_EQ(errno, EINTR);
        EXPECT_EQ(waiting_pumps, 1);
    }
    close(p[1]);
    reader.join();
}

}  // namespace

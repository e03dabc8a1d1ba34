// The handle's buffer: bypass of large writes, the change of direction of a
// read-write handle, and the sticky error flag after a failed write (a
// descriptor on /dev/full), which no command can bring about on demand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/io_full.h"
#include "fileio/file_handle.h"

namespace {

file_hrec make(int fd, uint8_t mode)
{
    file_hrec h;
    memset(&h, 0, sizeof h);
    h.fd = static_cast<uint32_t>(fd);
    h.mode = mode;
    h.border = FILE_H_LOHI;
    return h;
}

struct temp_file {
    std::string path;
    int fd = -1;
    temp_file()
    {
        path = ::testing::TempDir() + "orvel_fh_XXXXXX";
        fd = mkstemp(path.data());
    }
    ~temp_file()
    {
        if (fd >= 0) close(fd);
        unlink(path.c_str());
    }
    int64_t size() const
    {
        struct stat st {};
        fstat(fd, &st);
        return st.st_size;
    }
};

TEST(FileHandle, LargeWritesBypassTheBufferAndTheRestWaits)
{
    temp_file f;
    file_hrec h = make(f.fd, FILE_H_WRITE);
    std::string bytes(1300, 'z');
    ASSERT_EQ(file_h_write(&h, bytes.data(), 1300), 0);
    EXPECT_EQ(f.size(), 1024);
    EXPECT_EQ(h.pos, 276);
    EXPECT_EQ(h.txt_col, 1300u);
    EXPECT_EQ(file_h_logical_pos(&h), 1300);
    ASSERT_EQ(file_h_flush(&h), 0);
    EXPECT_EQ(f.size(), 1300);
}

// A large read takes its whole buffers in one call; the handle must be left
// as reads of at most a buffer each leave it, at the end of the file too.
TEST(FileHandle, LargeReadsLeaveTheHandleAsBufferedReadsDo)
{
    for (int size : {700, 1024, 1536, 5000})
        for (int first : {1, 600})
            for (int want : {513, 1024, 1025, 3000, 6000}) {
                temp_file f;
                std::string bytes(static_cast<size_t>(size), 0);
                for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + i / 256);
                ASSERT_EQ(write(f.fd, bytes.data(), bytes.size()), size);
                const std::string what = std::to_string(size) + " " + std::to_string(first) + " " + std::to_string(want);
                const int fd2 = open(f.path.c_str(), O_RDONLY);
                lseek(f.fd, 0, SEEK_SET);
                file_hrec big = make(f.fd, FILE_H_READ), small = make(fd2, FILE_H_READ);
                std::string a(7000, 0), b(7000, 0);
                ASSERT_EQ(file_h_read(&big, a.data(), first, 0), file_h_read(&small, b.data(), first, 0)) << what;
                const int64_t got = file_h_read(&big, a.data() + first, want, 0);
                int64_t got2 = 0;
                while (got2 < want) {
                    const int64_t n = file_h_read(&small, b.data() + first + got2, std::min<int64_t>(512, want - got2), 0);
                    if (n <= 0) break;
                    got2 += n;
                }
                EXPECT_EQ(got, got2) << what;
                EXPECT_EQ(a, b) << what;
                EXPECT_EQ(big.pos, small.pos) << what;
                EXPECT_EQ(big.len, small.len) << what;
                EXPECT_EQ(big.eof, small.eof) << what;
                EXPECT_EQ(file_h_logical_pos(&big), file_h_logical_pos(&small)) << what;
                // And the next bytes are the same.
                char x[5] = {}, y[5] = {};
                EXPECT_EQ(file_h_read(&big, x, 5, 0), file_h_read(&small, y, 5, 0)) << what;
                EXPECT_EQ(memcmp(x, y, 5), 0) << what;
                file_h_release(&big);
                file_h_release(&small);
                close(fd2);
            }
}

std::string pattern(int size)
{
    std::string bytes(static_cast<size_t>(size), 0);
    for (int i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + i / 256);
    return bytes;
}

// Reads of every size, across the blocks read ahead: the bytes, the
// position the user sees and a seek back across a block's end.
TEST(FileHandle, ReadAheadKeepsTheBytesAndThePosition)
{
    temp_file f;
    const int size = 3 * FILE_H_AHEAD + 1234;
    const std::string bytes = pattern(size);
    ASSERT_EQ(write(f.fd, bytes.data(), bytes.size()), size);
    lseek(f.fd, 0, SEEK_SET);
    file_hrec h = make(f.fd, FILE_H_READ);
    const int64_t pieces[] = {1, 511, 512, 513, 3000, FILE_H_AHEAD, FILE_H_AHEAD + 700};
    std::string got(static_cast<size_t>(FILE_H_AHEAD) * 2, 0);
    int64_t at = 0;
    for (int i = 0; at < size; ++i) {
        const int64_t want = pieces[i % 7];
        const int64_t n = file_h_read(&h, got.data(), want, 0);
        ASSERT_EQ(n, std::min<int64_t>(want, size - at)) << at;
        ASSERT_EQ(got.compare(0, static_cast<size_t>(n), bytes, static_cast<size_t>(at), static_cast<size_t>(n)), 0) << at;
        at += n;
        ASSERT_EQ(file_h_logical_pos(&h), at);
        ASSERT_EQ(file_h_seek(&h, 0, 1), at);
    }
    EXPECT_EQ(file_h_read(&h, got.data(), 1, 0), 0);
    EXPECT_EQ(h.eof, 1);
    for (int64_t to : {int64_t{FILE_H_AHEAD - 5}, int64_t{511}, int64_t{2 * FILE_H_AHEAD - 1}}) {
        ASSERT_EQ(file_h_seek(&h, to, 0), to);
        ASSERT_EQ(file_h_read(&h, got.data(), 20, 0), 20);
        EXPECT_EQ(got.compare(0, 20, bytes, static_cast<size_t>(to), 20), 0) << to;
        EXPECT_EQ(file_h_logical_pos(&h), to + 20);
    }
    file_h_release(&h);
}

// A write of the session after the read-ahead (here another descriptor's,
// announced as the engine's writers announce theirs) is seen by the reads
// that follow, as reads of the descriptor would see it.
TEST(FileHandle, ReadAheadSeesWhatTheSessionWrote)
{
    temp_file f;
    const std::string bytes = pattern(3000);
    ASSERT_EQ(write(f.fd, bytes.data(), bytes.size()), 3000);
    lseek(f.fd, 0, SEEK_SET);
    file_hrec h = make(f.fd, FILE_H_READ);
    std::string got(3000, 0);
    ASSERT_EQ(file_h_read(&h, got.data(), 10, 0), 10);
    const int fd2 = open(f.path.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd2, "CHANGED", 7, 1000), 7);
    io_note_write();
    close(fd2);
    ASSERT_EQ(file_h_read(&h, got.data(), 990, 0), 990);
    ASSERT_EQ(file_h_read(&h, got.data(), 7, 0), 7);
    EXPECT_EQ(got.substr(0, 7), "CHANGED");
    EXPECT_EQ(file_h_logical_pos(&h), 1007);
    file_h_release(&h);
}

TEST(FileHandle, ReadWriteHandleWritesWhereTheReadingStopped)
{
    temp_file f;
    ASSERT_EQ(write(f.fd, "abcdefghijklmnopqrstuvwxyz", 26), 26);
    lseek(f.fd, 0, SEEK_SET);
    file_hrec h = make(f.fd, FILE_H_RW);
    char got[10];
    ASSERT_EQ(file_h_read(&h, got, 10, 0), 10);
    EXPECT_EQ(file_h_seek(&h, 0, 1), 10);  // relative by 0 only reports
    ASSERT_EQ(file_h_write(&h, "123", 3), 0);
    ASSERT_EQ(file_h_flush(&h), 0);
    char all[27] = {};
    ASSERT_EQ(pread(f.fd, all, 26, 0), 26);
    EXPECT_STREQ(all, "abcdefghij123nopqrstuvwxyz");
    // Turned back to reading, the handle goes on after the written bytes.
    ASSERT_EQ(file_h_turn(&h, 0), 0);
    ASSERT_EQ(file_h_read(&h, got, 3, 0), 3);
    EXPECT_EQ(std::string(got, 3), "nop");
    file_h_release(&h);
}

// The same in a file longer than the buffer and the read-ahead together:
// the bytes read ahead go back before the write.
TEST(FileHandle, ReadWriteHandleWritesWhereTheReadingStoppedInALongFile)
{
    temp_file f;
    const std::string bytes = pattern(FILE_H_AHEAD + 3000);
    ASSERT_EQ(write(f.fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(f.fd, 0, SEEK_SET);
    file_hrec h = make(f.fd, FILE_H_RW);
    char got[10];
    ASSERT_EQ(file_h_read(&h, got, 10, 0), 10);
    ASSERT_EQ(file_h_write(&h, "123", 3), 0);
    ASSERT_EQ(file_h_flush(&h), 0);
    char mid[5] = {};
    ASSERT_EQ(pread(f.fd, mid, 5, 9), 5);
    EXPECT_EQ(std::string(mid, 5), bytes.substr(9, 1) + "123" + bytes.substr(13, 1));
    ASSERT_EQ(file_h_turn(&h, 0), 0);
    ASSERT_EQ(file_h_read(&h, got, 3, 0), 3);
    EXPECT_EQ(std::string(got, 3), bytes.substr(13, 3));
    EXPECT_EQ(f.size(), static_cast<int64_t>(bytes.size()));
    file_h_release(&h);
}

TEST(FileHandle, AFailedWriteMakesEveryLaterOperationFail)
{
    const int fd = open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    file_hrec h = make(fd, FILE_H_WRITE);
    std::string bytes(600, 'x');
    EXPECT_EQ(file_h_write(&h, bytes.data(), 600), 1);
    EXPECT_EQ(h.error, 1);
    EXPECT_EQ(file_h_write(&h, "a", 1), 1);
    EXPECT_EQ(file_h_flush(&h), 1);
    EXPECT_EQ(file_h_seek(&h, 0, 0), -1);
    close(fd);
}

TEST(FileHandle, StringPaddingFollowsTheFormatsJustification)
{
    struct {
        const char* fmt;
        const char* want;
    } cases[] = {{"%-8s", "ab      "}, {"%8s", "      ab"}, {"%~8s", "   ab   "}, {"%10.0g", "ab"}, {"%9.2f", "ab"}};
    for (const auto& c : cases) {
        temp_file f;
        file_hrec h = make(f.fd, FILE_H_WRITE);
        ASSERT_EQ(file_h_write_fmt(&h, "ab", c.fmt, 1, 2), 0);
        ASSERT_EQ(file_h_flush(&h), 0);
        char got[16] = {};
        ASSERT_GE(pread(f.fd, got, sizeof got - 1, 0), 0);
        EXPECT_STREQ(got, c.want) << c.fmt;
    }
}

}  // namespace

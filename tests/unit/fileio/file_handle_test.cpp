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
                close(fd2);
            }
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

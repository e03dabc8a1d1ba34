/*
 * Exercises a buffered character reader on real files: byte values, line ends, buffer edges,
 * push-back, and marking a place to return to. The fixture writes each file into a scratch
 * directory and read_all drains a stream to its end. Several tests watch the descriptor as well as
 * the text, because the stream closes its file by itself at the end unless a mark is set.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text_stream.h"
#include "support/output_capture.h"

namespace {

// A scratch directory with files written by the test; removed afterwards.
class TextStream : public ::testing::Test {
protected:
    std::string dir;
    // mkdtemp replaces the X's inside tmpl, so dir is taken from it only after the call has
    // succeeded.
    void SetUp() override
    {
        std::string tmpl = ::testing::TempDir() + "orvel_text_stream_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    // rmdir removes only an empty directory, so the files go first.
    void TearDown() override
    {
        for (const auto& f : files) unlink(f.c_str());
        rmdir(dir.c_str());
    }
    // Writes in binary mode, keeping carriage returns and high bytes as given, and records the
    // path for TearDown.
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        files.push_back(path);
        return path;
    }
    // Holds each result in an int, so that the byte 0xFF (255) stays distinct from
    // TEXT_STREAM_EOF. The range checks catch a byte delivered as a negative char.
    static std::string read_all(text_stream* s)
    {
        std::string out;
        for (int c; (c = text_stream_getc(s)) != TEXT_STREAM_EOF;) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 255);
            out += static_cast<char>(c);
        }
        return out;
    }
    // Asks the system about the descriptor itself: F_GETFD fails on a closed one and changes
    // nothing on an open one.
    static bool fd_open(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }
    // Bytes 0..n-1 of a pattern that never holds a carriage return.
    static std::string pattern(size_t n)
    {
        std::string s(n, 0);
        for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
        return s;
    }

private:
    std::vector<std::string> files;
};

TEST_F(TextStream, EveryByteValueIsData)
{
    // Latin-1 text: the 0xFF byte must not end the stream.
    std::string latin1 = "caf\xe9 \xff y\xff\n\x80";
    std::string path = write("latin1.txt", latin1);
    text_stream s;
    ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
    EXPECT_EQ(read_all(&s), latin1);
    // Reading past the end keeps giving the end marker, even though the file is already closed.
    EXPECT_EQ(text_stream_getc(&s), TEXT_STREAM_EOF);
    EXPECT_EQ(s.fd, -1);
}

// Each carriage return turns into its own line feed, so a CR LF pair reads as two.
TEST_F(TextStream, CarriageReturnsReadAsLineFeeds)
{
    std::string path = write("eol.txt", "a\rb\nc\r\nd");
    text_stream s;
    ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
    EXPECT_EQ(read_all(&s), "a\nb\nc\n\nd");
}

TEST_F(TextStream, BufferBoundaries)
{
    // Lengths on and beside multiples of 512. At 512 and 1024 the last buffer is full, so the end
    // shows only at the next refill.
    for (size_t n : {0u, 1u, 511u, 512u, 513u, 1024u, 1500u}) {
        std::string bytes = pattern(n);
        std::string path = write("n" + std::to_string(n), bytes);
        text_stream s;
        ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
        EXPECT_EQ(read_all(&s), bytes) << n;
        EXPECT_EQ(text_stream_getc(&s), TEXT_STREAM_EOF) << n;
        EXPECT_EQ(s.fd, -1) << n;
    }
}

TEST_F(TextStream, PushBack)
{
    std::string path = write("pb.txt", pattern(600));
    text_stream s;
    ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
    // Uses up the first 512 bytes, leaving the buffer empty.
    for (int i = 0; i < 512; ++i) text_stream_getc(&s);
    // The next read refills; two bytes go back in front of the new buffer.
    EXPECT_EQ(text_stream_getc(&s), 'a' + 512 % 26);
    // One byte of the new buffer has been read, so 'y' takes its place and the next two go in
    // front: three in all. They come back last in, first out.
    EXPECT_EQ(text_stream_ungetc('y', &s), 'y');
    EXPECT_EQ(text_stream_ungetc(0xFF, &s), 0xFF);
    EXPECT_EQ(text_stream_ungetc('z', &s), 'z');
    EXPECT_EQ(text_stream_ungetc('w', &s), TEXT_STREAM_EOF);  // no room left
    EXPECT_EQ(text_stream_ungetc(TEXT_STREAM_EOF, &s), TEXT_STREAM_EOF);
    EXPECT_EQ(text_stream_getc(&s), 'z');
    EXPECT_EQ(text_stream_getc(&s), 0xFF);
    EXPECT_EQ(text_stream_getc(&s), 'y');
    // The refused bytes left no trace, and reading goes on at offset 513.
    EXPECT_EQ(read_all(&s), pattern(600).substr(513));
    // Pushed back after the end, a byte reads again.
    text_stream_ungetc('q', &s);
    EXPECT_EQ(text_stream_getc(&s), 'q');
    EXPECT_EQ(text_stream_getc(&s), TEXT_STREAM_EOF);
}

TEST_F(TextStream, MarkReadToTheEndAndReset)
{
    std::string bytes = pattern(2000);
    std::string path = write("mark.txt", bytes);
    text_stream s, save;
    ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
    for (int i = 0; i < 100; ++i) text_stream_getc(&s);
    // Saves the position after 100 bytes in save and marks s. The 2000 bytes span several buffers,
    // so the reset must be able to read the file again, which needs the open descriptor.
    text_stream_mark(&save, &s);
    EXPECT_EQ(read_all(&s), bytes.substr(100));
    EXPECT_TRUE(fd_open(s.fd));  // kept open while marked
    text_stream_reset(&s, &save);
    EXPECT_TRUE(fd_open(s.fd));
    EXPECT_EQ(s.marked, 0);
    EXPECT_EQ(read_all(&s), bytes.substr(100));
    EXPECT_EQ(s.fd, -1);  // no longer marked: closed at the end
}

TEST_F(TextStream, UnmarkAtTheEndCloses)
{
    std::string path = write("unmark.txt", pattern(700));
    text_stream s, save;
    ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
    text_stream_mark(&save, &s);
    read_all(&s);
    // Kept aside because s.fd becomes -1; the last check then shows that the descriptor was really
    // closed.
    int fd = s.fd;
    EXPECT_TRUE(fd_open(fd));
    text_stream_unmark(&s);
    EXPECT_EQ(s.fd, -1);
    EXPECT_FALSE(fd_open(fd));
}

// Closing a marked stream leaves the file open, since the mark may still be returned to. The reset
// drops the mark, and reading to the end then closes it.
TEST_F(TextStream, CloseUnlessMarked)
{
    std::string path = write("close.txt", pattern(1200));
    text_stream s, save;
    ASSERT_EQ(text_stream_open(&s, path.c_str()), 0);
    text_stream_mark(&save, &s);
    text_stream_close(&s);
    EXPECT_TRUE(fd_open(s.fd));
    text_stream_reset(&s, &save);
    EXPECT_EQ(read_all(&s), pattern(1200));
    // The file was already closed at the end of the read, so this call finds -1 and leaves it.
    text_stream_close(&s);
    EXPECT_EQ(s.fd, -1);
}

// A failed open returns 1 and still leaves a stream that can be read as empty. A path of 6000
// characters is refused with the same code.
TEST_F(TextStream, MissingFile)
{
    output_capture cap;
    text_stream s;
    EXPECT_EQ(text_stream_open(&s, (dir + "/nonesuch.txt").c_str()), 1);
    EXPECT_NE(cap.text().find("not found"), std::string::npos);
    EXPECT_EQ(text_stream_getc(&s), TEXT_STREAM_EOF);
    std::string too_long(6000, 'x');
    EXPECT_EQ(text_stream_open(&s, too_long.c_str()), 1);
}

}  // namespace

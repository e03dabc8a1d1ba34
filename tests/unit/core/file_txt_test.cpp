/*
 * Tests the text stream of core/file_txt on real files: reading by piece, by byte and by getline,
 * writing, appending, and copying with copytextfile. The fixture gives a test its own temporary
 * folder and removes it afterwards. Tests place raw bytes there with write, run the stream, and
 * compare return codes, delivered text and what slurp reads back from the disk.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/file_txt.h"
#include "support/output_capture.h"

namespace {

class FileTxt : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable string;
        // dir is set only once the folder exists.
        std::string tmpl = ::testing::TempDir() + "orvel_file_txt_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // The quotes keep the path one shell word even if the temporary folder's name holds
        // blanks.
        std::string cmd = "rm -rf '" + dir + "'";
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }
    static std::string slurp(const std::string& path)
    {
        std::string out;
        FILE* f = fopen(path.c_str(), "rb");
        // An absent file gives this marker and an empty file gives an empty string, so tests can
        // tell the two apart.
        if (!f) return "<none>";
        // c is an int so that the byte 255 is not mistaken for EOF.
        for (int c; (c = fgetc(f)) != EOF;) out += static_cast<char>(c);
        fclose(f);
        return out;
    }
};

// Every line end becomes one LF; partners and the added LF are counted.
TEST_F(FileTxt, LineEndsAndCount)
{
    const struct {
        std::string bytes;
        std::vector<std::string> lines;
        // The first input has 9 bytes; its last line has no end, so one LF is added and the count
        // is 10. Both CR LF and LF CR make one line end. The last input ends in CR, so nothing is
        // added and the count stays 4.
        uint64_t count;
    } cases[] = {
        {"a\r\nb\rc\n\rd", {"a\n", "b\n", "c\n", "d\n"}, 10},
        {"x\n\ny", {"x\n", "\n", "y\n"}, 5},
        {"", {}, 0},
        {std::string("\xff\x80z\r", 4), {std::string("\xff\x80z\n", 4)}, 4},
    };
    for (const auto& c : cases) {
        file_txt s;
        ASSERT_EQ(file_txt_open(&s, write("in.txt", c.bytes).c_str(), FTXT_READ, 0), 0);
        std::vector<std::string> got;
        char buf[64];
        int32_t r;
        while ((r = file_txt_read(&s, buf, sizeof buf)) > 0) got.emplace_back(buf, static_cast<size_t>(r));
        EXPECT_EQ(r, 0);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(file_txt_close(&s), 0);
        // Closing a stream that is already closed is reported as 1, not ignored.
        EXPECT_EQ(file_txt_close(&s), 1);
    }
}

TEST_F(FileTxt, GetcDeliversSignedBytesAndEnd)
{
    file_txt s;
    ASSERT_EQ(file_txt_open(&s, write("b.bin", std::string("\xff\x01", 2)).c_str(), FTXT_READ, 0), 0);
    // Bytes come back as signed char values, so the end marker has to differ from -1.
    EXPECT_EQ(file_txt_getc(&s), -1);  // the byte 255, not the end
    EXPECT_EQ(file_txt_getc(&s), 1);
    EXPECT_EQ(file_txt_getc(&s), FILE_TXT_EOF);
    EXPECT_EQ(file_txt_getc(&s), FILE_TXT_EOF);
    file_txt_close(&s);
}

// A long line comes in pieces; getline keeps the first and passes the rest.
TEST_F(FileTxt, LongLines)
{
    const std::string path = write("long.txt", std::string(3000, 'q') + "\nnext\n");
    file_txt s;
    ASSERT_EQ(file_txt_open(&s, path.c_str(), FTXT_READ, 0), 0);
    char buf[1024];
    // The text is 3000 letters, an LF and the next line. A 1024-byte buffer takes 1023 bytes of
    // text a call, so the first line's 3001 bytes arrive as 1023 + 1023 + 955, and only the last
    // piece ends in LF.
    EXPECT_EQ(file_txt_read(&s, buf, sizeof buf), 1023);
    EXPECT_EQ(file_txt_read(&s, buf, sizeof buf), 1023);
    EXPECT_EQ(file_txt_read(&s, buf, sizeof buf), 955);
    EXPECT_EQ(buf[954], '\n');
    file_txt_close(&s);

    ASSERT_EQ(file_txt_open(&s, path.c_str(), FTXT_READ, 0), 0);
    // The result is 2 for a line that was cut, 1 for a whole line and 0 at the end. The LF is not
    // stored.
    EXPECT_EQ(file_txt_getline(&s, buf, sizeof buf), 2);
    EXPECT_EQ(std::string(buf), std::string(1023, 'q'));
    EXPECT_EQ(file_txt_getline(&s, buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), "next");
    EXPECT_EQ(file_txt_getline(&s, buf, sizeof buf), 0);
    file_txt_close(&s);
}

TEST_F(FileTxt, WritesAndModes)
{
    const std::string path = dir + "/out.txt";
    file_txt s;
    ASSERT_EQ(file_txt_open(&s, path.c_str(), FTXT_WRITE, 0), 0);
    EXPECT_EQ(file_txt_puts(&s, "one\n"), 0);
    EXPECT_EQ(file_txt_close(&s), 0);
    EXPECT_EQ(file_txt_open(&s, path.c_str(), FTXT_WRITE, 0), 1);  // not replaced
    EXPECT_EQ(s.state, FTXT_CLOSED);
    ASSERT_EQ(file_txt_open(&s, path.c_str(), FTXT_APPEND, 0), 0);
    EXPECT_EQ(file_txt_puts(&s, "two\n"), 0);
    EXPECT_EQ(file_txt_close(&s), 0);
    EXPECT_EQ(slurp(path), "one\ntwo\n");
    // Append needs an existing file; it does not create one.
    EXPECT_EQ(file_txt_open(&s, (dir + "/none").c_str(), FTXT_APPEND, 0), 1);

    // A write on a read stream fails and sticks.
    ASSERT_EQ(file_txt_open(&s, path.c_str(), FTXT_READ, 0), 0);
    EXPECT_EQ(file_txt_puts(&s, "x"), -1);
    EXPECT_EQ(file_txt_puts(&s, "x"), -1);
    // The failed write has marked the whole stream, so even a read now fails, and the close below
    // returns 1.
    EXPECT_EQ(file_txt_getc(&s), FILE_TXT_ERROR);
    EXPECT_EQ(file_txt_close(&s), 1);
    EXPECT_EQ(slurp(path), "one\ntwo\n");
}

// With the standard input closed, a file may get descriptor 0.
TEST_F(FileTxt, DescriptorZeroIsAFile)
{
    const std::string path = write("z.txt", "zero\n");
    const int saved = dup(0);
    ASSERT_GE(saved, 0);
    // open returns the lowest free descriptor, so with 0 closed the next file opened gets 0.
    close(0);
    file_txt s;
    const int rc = file_txt_open(&s, path.c_str(), FTXT_READ, 0);
    char buf[16];
    // -5 marks a read that was not tried because the open failed.
    const int32_t r = rc == 0 ? file_txt_read(&s, buf, sizeof buf) : -5;
    const int fd = s.fd;
    file_txt_close(&s);
    // Standard input is put back before the checks, so a failed check cannot leave the process
    // without it.
    dup2(saved, 0);
    close(saved);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(fd, 0);
    EXPECT_EQ(r, 5);
}

TEST_F(FileTxt, CopyTextFile)
{
    const std::string src = write("src.txt", "a\r\nb\rc" + std::string(1500, 'L'));
    const std::string dst = dir + "/dst.txt";
    EXPECT_EQ(copytextfile(src.c_str(), dst.c_str(), 0), 0);
    EXPECT_EQ(slurp(dst), "a\nb\nc" + std::string(1500, 'L') + "\n");

    const std::string kept = write("kept.txt", "keep me");
    {
        output_capture cap(400);
        // An existing target gives 603 and keeps its content; a missing source, below, gives 601
        // and leaves no target behind.
        EXPECT_EQ(copytextfile(src.c_str(), kept.c_str(), 1), 603);
        EXPECT_EQ(cap.text(), kept + " could not be opened for write by copytextfile\n");
    }
    EXPECT_EQ(slurp(kept), "keep me");
    EXPECT_EQ(copytextfile((dir + "/nosuch").c_str(), (dir + "/x").c_str(), 0), 601);
    EXPECT_EQ(slurp(dir + "/x"), "<none>");
}

}  // namespace

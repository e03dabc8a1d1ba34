// Writing a converted file: the report, failed writes and Break leave no
// partial target behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/binfile.h"
#include "core/events.h"
#include "core/file_door.h"
#include "help/ovtx_html.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// Checks what a conversion leaves on disk and what it reports, on success, on a failed write and
// on Break. Each test works in its own scratch directory, writes a source there, converts it and
// then counts the files, so that a leftover staged copy shows up as one file too many. The last
// test goes below the file-level call and converts between two open files, to see the error code
// of a full disk.
void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int files_in(const std::string& dir)
{
    int n = 0;
    for (const auto& line : {std::string("ls -A '") + dir + "' | wc -l"}) {
        // With -A the listing includes dot files, so a hidden temporary file is counted as well.
        FILE* p = popen(line.c_str(), "r");
        if (p) {
            // Output that is not a number gives -1, which matches none of the expected counts.
            if (fscanf(p, "%d", &n) != 1) n = -1;
            pclose(p);
        }
    }
    return n;
}

// A source whose HTML runs to well over 64 KB.
std::string long_source()
{
    // About 122,000 bytes of source; escaping <, > and & adds 10 bytes to each of the 3000 lines.
    std::string s = "{ovtx}\n";
    for (int i = 0; i < 3000; ++i) s += "line " + std::to_string(i) + " of the <long> & growing source\n";
    return s;
}

TEST(LogConvertFile, WritesTheTargetAndSaysSo)
{
    scratch_dir dir("logconv");
    const std::string src = dir.path() + "/mylog.ovtx", dst = dir.path() + "/mylog.html";
    write_file(src, "{ovtx}\na<b&c>\n\n");
    output_capture cap;
    ASSERT_EQ(log_convert_file(src.c_str(), dst.c_str(), false, log_convert_opts{}, LOG_MODE_HTML), 0);
    EXPECT_EQ(unbroken(cap.text()), "(file " + dst + " written)\n");
    // The header line is not copied, the three special characters are escaped, and the empty line
    // becomes <p>.
    EXPECT_EQ(read_whole_file(dst), "<pre>\na&lt;b&amp;c&gt;\n<p>\n</pre>");
    EXPECT_EQ(files_in(dir.path()), 2);
}

TEST(LogConvertFile, AFailedWriteKeepsTheOldTarget)
{
    scratch_dir dir("logconv");
    const std::string src = dir.path() + "/big.ovtx", dst = dir.path() + "/big.html";
    // Both files are written before the limit is lowered, since the source itself is far larger
    // than 4096 bytes.
    write_file(src, long_source());
    write_file(dst, "the earlier version");
    output_capture cap;
    // The file-size limit makes the system refuse the write part-way.
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered, so the process may raise it again afterwards without
    // privileges.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process; when it is ignored, the oversized write fails with an
    // error that the conversion can report.
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t rc = log_convert_file(src.c_str(), dst.c_str(), true, log_convert_opts{}, LOG_MODE_HTML);
    // The limit goes back before the handler and before any check, so that nothing else written by
    // the test program hits it.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(rc, 693);
    EXPECT_NE(cap.text().find("I/O error on write"), std::string::npos) << cap.text();
    EXPECT_EQ(cap.text().find("written)"), std::string::npos);
    EXPECT_EQ(read_whole_file(dst), "the earlier version");
    EXPECT_EQ(files_in(dir.path()), 2) << "a staged copy was left behind";
}

TEST(LogConvertFile, BreakLeavesNoTarget)
{
    scratch_dir dir("logconv");
    const std::string src = dir.path() + "/mylog.ovtx", dst = dir.path() + "/mylog.html";
    write_file(src, long_source());
    output_capture cap;
    // The flag is already set when the conversion starts, and it is cleared straight after the
    // call so that later tests do not see a Break.
    break_flag = 1;
    const int32_t rc = log_convert_file(src.c_str(), dst.c_str(), false, log_convert_opts{}, LOG_MODE_TEX);
    break_flag = 0;
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(access(dst.c_str(), F_OK), -1);
    // Only the source remains: neither a target nor a staged copy.
    EXPECT_EQ(files_in(dir.path()), 1);
    EXPECT_EQ(cap.text(), "");
}

TEST(LogConvertMarkup, AFullDiskIsReportedAs699)
{
    // On Linux each write to this device fails as if the disk were full; systems without it skip
    // the test.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    scratch_dir dir("logconv");
    const std::string src = dir.path() + "/big.ovtx";
    write_file(src, long_source());
    output_capture cap;
    int32_t rc = 0;
    io_bfile* in = io_bf_open(src.c_str(), FO_READ, 8192, 0, &rc);
    ASSERT_NE(in, nullptr);
    io_bfile* out = io_bf_open_raw("/dev/full", FO_WRITE, 1024, 0, &rc);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(log_convert_markup(in, out, log_convert_opts{}, LOG_MODE_HTML), 699);
    io_bf_close(in);
    io_bf_close(out);
}

}  // namespace

// Erasing a file by name: what erase and rm hand to the file door. Their
// refusals of folders and URLs are in tests/scripts/core (filecmds,
// file_errors); here the cases a transcript cannot show: a name relative to
// this process's folder, and a read-only file. Then the door's modes of new
// files under a saved umask, its writes that remember a failure, and its
// search of a relative name along PATH.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/file_door.h"
#include "core/files.h"
#include "core/temp_names.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

TEST(Erase, NamesAreMadeAbsolute)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    output_capture cap(400);
    EXPECT_EQ(file_erase_named("\"no_such_file_here.txt."), 601);
    EXPECT_EQ(cap.text(), std::string("file ") + cwd + "/no_such_file_here.txt not found\n");
}

TEST(Erase, AReadOnlyFileStays)
{
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
    const std::string path = write_temp_file("readonly.txt", "x");
    ASSERT_EQ(chmod(path.c_str(), 0400), 0);
    output_capture cap(400);
    EXPECT_EQ(file_erase_named(path.c_str()), 608);
    EXPECT_EQ(cap.text(), "file " + path + " is read-only; cannot be modified or erased\n");
    EXPECT_EQ(access(path.c_str(), F_OK), 0);
    chmod(path.c_str(), 0600);
    unlink(path.c_str());
}

// The saved umask decides the modes; public files are readable by all.
TEST(FileOpen, ModesUnderSavedUmask)
{
    const uint16_t saved = file_saved_umask;
    file_saved_umask = 077;
    const struct {
        uint32_t flags;
        mode_t mode;
    } cases[] = {
        {FO_WRITE, 0600},
        {FO_WRITE | FO_PUBLIC, 0644},
        {FO_WRITE | FO_PUBLIC | FO_EXEC, 0755},
        {FO_WRITE | FO_EXEC, 0700},
    };
    for (const auto& c : cases) {
        std::string path = temp_path("mode.txt");
        unlink(path.c_str());
        const int fd = file_open(path.data(), c.flags | FO_QUIET, nullptr);
        ASSERT_GE(fd, 0);
        struct stat sb;
        ASSERT_EQ(fstat(fd, &sb), 0);
        EXPECT_EQ(sb.st_mode & 0777, c.mode) << std::hex << c.flags;
        file_close(fd);
        unlink(path.c_str());
    }
    file_saved_umask = saved;
}

// After a short write nothing more is written until the flag is reset.
TEST(FileOpen, StickyWriteFailure)
{
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    const std::string path = temp_path("sticky.txt");
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    file_write_sticky_reset();
    EXPECT_EQ(file_write_sticky(fd, "ab", 2), 0);
    EXPECT_EQ(file_write_sticky(full, "x", 1), 1);
    EXPECT_EQ(file_write_sticky_failed(), 1);
    EXPECT_EQ(file_write_sticky(fd, "cd", 2), 1);
    file_write_sticky_reset();
    EXPECT_EQ(file_write_sticky_failed(), 0);
    EXPECT_EQ(file_write_sticky(fd, "ef", 2), 0);
    close(fd);
    close(full);
    EXPECT_EQ(read_whole_file(path), "abef");
    unlink(path.c_str());
}

// A relative name not in the working folder is found along PATH with the
// search bit, and only with it.
TEST(FileOpen, SearchBitLooksAlongPath)
{
    const std::string path = write_temp_file("searched.txt", "found");
    const std::string dir = path.substr(0, path.rfind('/'));
    const std::string name = path.substr(path.rfind('/') + 1);
    const char* old = getenv("PATH");
    const std::string saved = old ? old : "";
    setenv("PATH", ("/nonexistent:" + dir).c_str(), 1);
    std::string buf = name;
    const int without = file_open(buf.data(), FO_READ | FO_QUIET, nullptr);
    const int with = file_open(buf.data(), FO_READ | FO_QUIET | FO_SEARCH, nullptr);
    std::string dotted = "./" + name;
    const int dot = file_open(dotted.data(), FO_READ | FO_QUIET | FO_SEARCH, nullptr);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(without, -601);
    ASSERT_GE(with, 0);
    char got[8] = {};
    EXPECT_EQ(read(with, got, 5), 5);
    EXPECT_STREQ(got, "found");
    file_close(with);
    EXPECT_EQ(dot, -601);
    unlink(path.c_str());
}

TEST(TempNames, TmpfileNameAtLeavesTheCounter)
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

}  // namespace

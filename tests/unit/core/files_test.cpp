// Erasing a file by name: what erase and rm hand to the file door. Their
// refusals of folders and URLs are in tests/scripts/core (filecmds,
// file_errors); here the cases a transcript cannot show: a name relative to
// this process's folder, and a read-only file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/files.h"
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

}  // namespace

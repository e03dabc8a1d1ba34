// The directory lock and write test the installers put on a folder, and
// folders made with their parents: nothing a command reaches yet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/file_dirs.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

class FileDirs : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        std::string tmpl = ::testing::TempDir() + "orvel_file_dirs_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0); }
};

// The second of two installers finds the lock and is told whose it may be.
TEST_F(FileDirs, LockIsTakenOnce)
{
    EXPECT_EQ(file_dir_lock(dir.c_str(), 0), 0);
    EXPECT_EQ(read_whole_file(dir + "/locked"), "locked");
    {
        output_capture cap(400);
        EXPECT_EQ(file_dir_lock(dir.c_str(), 0), 689);
        EXPECT_EQ(cap.text(), "directory " + dir + " is\n"
                              "being updated by another user or process\n\ntry again later\n\n"
                              "if another process or user could not possibly be updating the directory,\n"
                              "then perhaps your computer crashed in the midst of an installation in the\n"
                              "past -- erase the file " + dir + "/locked\n");
    }
    file_dir_unlock(dir.c_str());
    EXPECT_NE(access((dir + "/locked").c_str(), F_OK), 0);
    EXPECT_EQ(file_dir_lock(dir.c_str(), 0), 0);
}

// With create a missing folder is made, with every missing folder of its
// path (a first installation finds none of them); without, it cannot be
// written in.
TEST_F(FileDirs, LockMakesTheFolder)
{
    for (const char* rel : {"/new", "/one/new", "/two/three/new/"}) {
        const std::string sub = dir + rel;
        {
            output_capture cap(400);
            EXPECT_EQ(file_dir_lock(sub.c_str(), 0), 603) << rel;
            EXPECT_EQ(cap.text(), "cannot write in directory " + sub + "\n");
        }
        EXPECT_EQ(file_dir_lock(sub.c_str(), 1), 0) << rel;
        EXPECT_EQ(read_whole_file(sub + "/locked"), "locked") << rel;
    }
}

// The write test needs a free scratch name; 499 taken ones make it fail.
TEST_F(FileDirs, WriteTestNeedsAFreeName)
{
    EXPECT_EQ(file_dir_writable(dir.c_str(), 0), 0);
    for (int n = 1; n <= 499; ++n) {
        const std::string name = dir + "/empty" + std::to_string(n);
        FILE* f = fopen(name.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    output_capture cap(400);
    EXPECT_EQ(file_dir_writable(dir.c_str(), 1), 603);
    EXPECT_EQ(cap.text(), "cannot write in directory " + dir + "\n");
}

TEST_F(FileDirs, MkdirParents)
{
    EXPECT_EQ(file_mkdir_parents((dir + "/a/b/c/").c_str(), 0), 0);
    struct stat sb;
    EXPECT_EQ(stat((dir + "/a/b/c").c_str(), &sb), 0);
    EXPECT_EQ(file_mkdir_parents((dir + "/a/b/c").c_str(), 0), 1);  // exists already
    EXPECT_EQ(file_mkdir_parents("", 0), 1);
}

}  // namespace

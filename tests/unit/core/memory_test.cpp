#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/memory.h"

namespace {

TEST(Memory, ZeroByteAllocationIsAUniqueBlock)
{
    void* a = mem_alloc(0);
    void* b = mem_alloc(0);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    free(a);
    free(b);
}

TEST(TempNames, FileNamesUseBase34Digits)
{
    strcpy(tmpdir_path, "/tmp");
    process_number = 123;
    char name[4300];
    int prefix = util_tmpfile_name(name, '_', 35);
    EXPECT_STREQ(name, "/tmp/S_00123.000011");
    EXPECT_EQ(prefix, 13);
    util_tmpfile_name(name, 'B', 1544804415);
    EXPECT_STREQ(name, "/tmp/SB00123.xxxxxx");
}

TEST(TempNames, TemporaryNamesUseBase36Digits)
{
    char name[16];
    int64_t start = util_tempname_counter();
    util_tempname_new(name);
    EXPECT_EQ(strncmp(name, "__", 2), 0);
    EXPECT_EQ(strlen(name), 8u);
    EXPECT_TRUE(util_is_tempname_since(name, start));
    EXPECT_FALSE(util_is_tempname_since(name, start + 1));
    EXPECT_FALSE(util_is_tempname_since("x_000001", 0));
}

TEST(TempNames, CreatedExclusivelyWithOwnerOnlyMode)
{
    std::string dir = ::testing::TempDir();
    std::string path = dir + "/orvel_tmp_excl";
    unlink(path.c_str());
    int fd = util_tmpfile_create(path.c_str());
    ASSERT_GE(fd, 0);
    struct stat sb;
    fstat(fd, &sb);
    EXPECT_EQ(sb.st_mode & 0777, 0600u);
    close(fd);
    EXPECT_LT(util_tmpfile_create(path.c_str()), 0);  // never reuses an existing file
    unlink(path.c_str());
    // Nor a link planted under the name.
    std::string target = dir + "/orvel_tmp_target";
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
    EXPECT_LT(util_tmpfile_create(path.c_str()), 0);
    EXPECT_NE(access(target.c_str(), F_OK), 0);
    unlink(path.c_str());
}

TEST(TempNames, PurgeRemovesFilesSinceTheMark)
{
    strcpy(tmpdir_path, ::testing::TempDir().c_str());
    size_t n = strlen(tmpdir_path);
    if (n > 1 && tmpdir_path[n - 1] == '/') tmpdir_path[n - 1] = 0;
    process_number = static_cast<int32_t>(getpid());
    int64_t mark = util_tmpfile_counter();
    char a[4300], b[4300];
    util_tmpfile_new(a);
    util_tmpfile_new(b);
    close(util_tmpfile_create(a));
    close(util_tmpfile_create(b));
    util_tmpfiles_purge(mark);
    EXPECT_NE(access(a, F_OK), 0);
    EXPECT_NE(access(b, F_OK), 0);
    EXPECT_EQ(util_tmpfile_counter(), mark);
    util_tmpfiles_purge(mark + 10);  // a mark above the counter does nothing
    EXPECT_EQ(util_tmpfile_counter(), mark);
}

}  // namespace

/*
 * Tests the datatest command and erasing a file by name. For datatest the dataset hooks are
 * replaced by a fake that logs the cells read, so both the order and the number of reads can be
 * checked. The erase tests compare the return code and the captured message, and look at the file
 * itself.
 */
#include "core/filecmds.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "core/tokenizer.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// A fake dataset of 2 observations and 3 variables that records the order
// in which its cells are read.
std::vector<std::pair<int32_t, int64_t>> reads;
struct fake_data {
    fake_data()
    {
        reads.clear();
        filecmd_hooks.nobs = [] { return int64_t{2}; };
        filecmd_hooks.nvars = [] { return int32_t{3}; };
        filecmd_hooks.get_num = [](int32_t v, int64_t o) {
            reads.emplace_back(v, o);
            return 1.0;
        };
        filecmd_hooks.get_str = [](int32_t v, int64_t o, char* dst) {
            // The negated variable number marks a read as a string, so one log can tell both kinds
            // of read apart.
            reads.emplace_back(-v, o);
            dst[0] = 0;
        };
    }
    // This puts back default hooks, not the ones found at the start.
    ~fake_data() { filecmd_hooks = filecmd_hooks_t{}; }
};

int32_t datatest(const char* args)
{
    // The arguments pass through a real tokenizer cursor, as the command expects.
    tok_cursor cur;
    tok_init(&cur, args);
    return cmd__datatest(&cur);
}

TEST(Datatest, ReadsEveryCellObservationByObservation)
{
    fake_data data;
    output_capture cap;
    ASSERT_EQ(datatest("2"), 0);
    // The variable runs fastest: all 3 variables of observation 1, then those of observation 2.
    // The argument 2 asks for two passes, so 12 reads.
    const std::vector<std::pair<int32_t, int64_t>> one_pass = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
    std::vector<std::pair<int32_t, int64_t>> twice = one_pass;
    twice.insert(twice.end(), one_pass.begin(), one_pass.end());
    EXPECT_EQ(reads, twice);
    EXPECT_EQ(cap.text(), "");

    reads.clear();
    ASSERT_EQ(datatest("1 s"), 0);
    ASSERT_EQ(reads.size(), 6u);
    EXPECT_EQ(reads.front(), std::make_pair(-1, int64_t{1}));  // read as strings
    EXPECT_EQ(cap.text(),
              "Note: _datatest_stringdata() is not up to handling strLs.\n"
              "      Modify it if you really want it to work with strLs.\n");
}

TEST(Datatest, CountMustBeANonNegativeInteger)
{
    fake_data data;
    output_capture cap;
    EXPECT_EQ(datatest("0"), 0);
    // The last text is an integer but does not fit in 32 bits. Bad counts give 198 before any cell
    // is read.
    for (const char* bad : {"", "-1", "1.5", "x", "99999999999"}) EXPECT_EQ(datatest(bad), 198) << bad;
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(cap.text(), "");
}

TEST(Erase, NamesAreMadeAbsolute)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    output_capture cap(400);
    // The opening quote and the trailing dot are dropped from the name before the folder is put in
    // front.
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

#include "core/sandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/events.h"
#include "core/file_door.h"
#include "core/binfile.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// A sandbox folder with a sibling whose name starts alike, a link out of
// the sandbox and a FIFO inside it.
class Sandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(top_.empty());
        box_ = top_ + "/box";
        ASSERT_EQ(mkdir(box_.c_str(), 0700), 0);
        ASSERT_EQ(mkdir((top_ + "/box2").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((box_ + "/sub").c_str(), 0700), 0);
        ASSERT_EQ(symlink(top_.c_str(), (box_ + "/out").c_str()), 0);
        ASSERT_EQ(symlink((top_ + "/victim").c_str(), (box_ + "/link").c_str()), 0);
        ASSERT_EQ(mkfifo((box_ + "/fifo").c_str(), 0600), 0);
        ASSERT_EQ(sandbox_set(box_.c_str()), 0);
    }
    void TearDown() override
    {
        sandbox_set(nullptr);
    }
    scratch_dir scratch_{"sandbox"};
    const std::string top_ = scratch_.path();
    std::string box_;
};

TEST_F(Sandbox, WritesStayInsideTheFolder)
{
    struct {
        std::string path;
        bool allowed;
    } cases[] = {
        {box_ + "/a.dta", true},
        {box_ + "/sub/a.dta", true},
        {box_ + "/sub/../a.dta", true},
        {box_ + "/../a.dta", false},
        {box_ + "/out/a.dta", false},   // a link to a folder outside
        {box_ + "/link", false},        // the name itself a link
        {top_ + "/box2/a.dta", false},  // a sibling whose name starts alike
        {"/etc/passwd", false},
        {box_ + "/nosuch/a.dta", false},
        {box_ + "/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(sandbox_may_write(c.path.c_str()), c.allowed) << c.path;
}

TEST_F(Sandbox, TheFileDoorRefusesWhatLiesOutside)
{
    output_capture cap;
    std::string outside = top_ + "/box2/new.txt";
    std::vector<char> name(outside.begin(), outside.end());
    name.push_back(0);
    EXPECT_EQ(file_open(name.data(), FO_WRITE, nullptr), -603);
    EXPECT_NE(access(outside.c_str(), F_OK), 0);

    // A staged writer refuses before it makes its temporary file.
    int32_t rc = 0;
    EXPECT_EQ(io_bf_open(outside.c_str(), FO_WRITE, 0, 0, &rc), nullptr);
    EXPECT_EQ(rc, 603);

    std::string victim = top_ + "/box2/keep.txt";
    FILE* f = fopen(victim.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_EQ(file_erase_named(victim.c_str()), 608);
    EXPECT_EQ(access(victim.c_str(), F_OK), 0);

    // A FIFO would hold its reader until a writer comes.
    std::string fifo = box_ + "/fifo";
    std::vector<char> fname(fifo.begin(), fifo.end());
    fname.push_back(0);
    EXPECT_EQ(file_open(fname.data(), FO_READ | FO_QUIET, nullptr), -601);

    std::string inside = box_ + "/new.txt";
    std::vector<char> iname(inside.begin(), inside.end());
    iname.push_back(0);
    int fd = file_open(iname.data(), FO_WRITE, nullptr);
    EXPECT_GE(fd, 0);
    if (fd >= 0) file_close(fd);
}

TEST_F(Sandbox, SleepDoesNotWait)
{
    // A day's sleep returns at once (a test stuck here times out).
    EXPECT_EQ(util_sleep_ms(86400.0 * 1000), 0);
}

}  // namespace

// The safety of .xpt transport files when writing or reading stops part-way:
// Break and a full disk during fdasave leave the earlier files as they were
// and no temporary file; Break during fdause leaves memory empty. What the
// commands print and refuse is in tests/scripts/xpt.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/vlabels.h"
#include "commands/session_fixture.h"
#include "support/temp_files.h"

namespace {

// Names in dir other than "." and "..".
int entries(const std::string& dir)
{
    int n = 0;
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") ++n;
    }
    closedir(d);
    return n;
}

class XptFiles : public FileCmdTest {
protected:
    // 1,000 observations of a labelled number and a string.
    void fill()
    {
        ASSERT_EQ(cmd("set obs 1000"), 0);
        ASSERT_EQ(cmd("generate x = _n"), 0);
        ASSERT_EQ(cmd("generate str4 s = \"abcd\""), 0);
        vl_set* set = vl_create("yn", 0, 0);
        ASSERT_NE(set, nullptr);
        ASSERT_NE(vl_insert(set, 0, "yes", 1), nullptr);
        snprintf(ds_lbl, DS_NAME_SIZE, "yn");
    }
    void SetUp() override
    {
        FileCmdTest::SetUp();
        saved_rate_ = poll_every_fast;
        util_poll_set_rate(10);
    }
    void TearDown() override
    {
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        util_poll_set_rate(saved_rate_);
        FileCmdTest::TearDown();
    }
    int32_t saved_rate_ = 0;
    std::string line(const std::string& command) const { return command + " " + dir_.path() + "/t"; }
    scratch_dir dir_{"xpt"};
};

TEST_F(XptFiles, BreakWhileWritingKeepsTheEarlierFiles)
{
    fill();
    const std::string xpt = dir_.path() + "/t.xpt", xpf = dir_.path() + "/formats.xpf";
    {
        std::ofstream(xpt) << "old xpt\n";
        std::ofstream(xpf) << "old xpf\n";
    }
    // Break before the command, while the observations are selected and
    // checked, and while they are written (a poll every 10 observations).
    for (int pass : {1, 50, 150, 190}) {
        SCOPED_TRACE(pass);
        break_flag = 0;
        break_at_pass(pass);
        EXPECT_EQ(cmd((line("fdasave") + ", replace").c_str()), 1);
        EXPECT_EQ(read_whole_file(xpt), "old xpt\n");
        EXPECT_EQ(read_whole_file(xpf), "old xpf\n");
        EXPECT_EQ(entries(dir_.path()), 2);
    }
    gui_hooks.pump_events = nullptr;
    break_flag = 0;
    EXPECT_EQ(cmd((line("fdasave") + ", replace").c_str()), 0);
    EXPECT_NE(read_whole_file(xpt), "old xpt\n");
    EXPECT_NE(read_whole_file(xpf), "old xpf\n");
}

TEST_F(XptFiles, AFullDiskFailsWith693AndKeepsTheEarlierFile)
{
    fill();
    const std::string xpt = dir_.path() + "/t.xpt";
    { std::ofstream(xpt) << "old xpt\n"; }
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 4000;
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t rc = cmd((line("fdasave") + ", replace vallabfile(none)").c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(rc, 693);
    EXPECT_EQ(read_whole_file(xpt), "old xpt\n");
    EXPECT_EQ(entries(dir_.path()), 1);
}

TEST_F(XptFiles, BreakWhileReadingLeavesMemoryEmpty)
{
    fill();
    ASSERT_EQ(cmd((line("fdasave") + ", replace").c_str()), 0);
    ASSERT_EQ(cmd((line("fdause") + ", clear").c_str()), 0);
    ASSERT_EQ(ds_N, 1000u);
    break_at_pass(50);
    EXPECT_EQ(cmd((line("fdause") + ", clear").c_str()), 1);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(ds_K, 0u);
    EXPECT_EQ(vl_count("yn"), -1);
}

}  // namespace

// outfile and outsheet when the write cannot finish: a full disk or a
// Break must leave an earlier file of the same name as it was, and no
// temporary file beside it. No transcript can make a write fail.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "fileio/export/outfile.h"
#include "fileio/export/outsheet.h"
#include "fileio/fileio_fixture.h"
#include "support/temp_files.h"

namespace {

// One of the writers, replacing the file, over every observation of x.
struct textout_writer {
    const char* name;
    int32_t (*write)(const char* path, const int32_t* vars, int64_t n);
};

// Neither lambda captures anything, so each converts to the plain function pointer in write. Both
// set replace because the tests run against a file that already exists.
const textout_writer TEXTOUT_WRITERS[] = {
    {"outfile",
     [](const char* path, const int32_t* vars, int64_t n) {
         io_outfile_opts o;
         o.replace = true;
         return io_outfile(path, o, vars, 1, 1, n, nullptr);
     }},
    {"outsheet",
     [](const char* path, const int32_t* vars, int64_t n) {
         io_outsheet_opts o;
         o.replace = true;
         return io_outsheet(path, o, vars, 1, 1, n, nullptr);
     }},
};

class TextOut : public FileIoTest {
protected:
    void SetUp() override
    {
        FileIoTest::SetUp();
        path_ = temp_path("textout.txt");
        // For a path ending in /textout.txt this gives .textout.txt, the start of the names that
        // count_temp_entries looks for after a failed write.
        prefix_ = "." + path_.substr(path_.rfind('/') + 1);
        ASSERT_EQ(ds_add_var(ds_current, ST_DOUBLE, "x", nullptr), 0);
        ASSERT_EQ(ds_add_obs(ds_current, 1000, 1), 0);
        for (uint32_t o = 1; o <= 1000; ++o) ds_set_num(ds_current, 1, o, o);
        std::ofstream old(path_, std::ios::binary);
        old << "old\n";
    }
    void TearDown() override
    {
        unlink(path_.c_str());
        polltime = saved_polltime_;
        gui_hooks.pump_events = saved_pump_;
        break_flag = 0;
        FileIoTest::TearDown();
    }
    std::string path_, prefix_;
    // Taken when the fixture object is built, before SetUp runs, so TearDown has the right values
    // to put back even if an assertion stops SetUp early.
    int64_t saved_polltime_ = polltime;
    decltype(gui_hooks.pump_events) saved_pump_ = gui_hooks.pump_events;
};

TEST_F(TextOut, AFailedWriteKeepsTheOldFile)
{
    const int32_t vars[] = {1};
    for (const textout_writer& w : TEXTOUT_WRITERS) {
        SCOPED_TRACE(w.name);
        struct rlimit saved;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        // The numbers 1 to 1000 have 2893 digits between them, so the output cannot fit in 1000
        // bytes and the write has to fail.
        small.rlim_cur = 1000;
        // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with
        // an error the writer can report.
        void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        capture_->clear();
        const int32_t rc = w.write(path_.c_str(), vars, 1000);
        // Limit and handler go back before the checks, since both hold for the whole process.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, old_handler);
        EXPECT_EQ(rc, 699);
        EXPECT_EQ(capture_->text(), "insufficient disk space\n");
        EXPECT_EQ(read_whole_file(path_), "old\n");
        EXPECT_EQ(count_temp_entries(prefix_), 0);
    }
}

TEST_F(TextOut, ABreakKeepsTheOldFile)
{
    const int32_t vars[] = {1};
    polltime = 0;
    gui_hooks.pump_events = [] { util_break_request(); };
    for (const textout_writer& w : TEXTOUT_WRITERS) {
        SCOPED_TRACE(w.name);
        // The break asked for during the first writer's run must not carry over into the second's.
        break_flag = 0;
        EXPECT_EQ(w.write(path_.c_str(), vars, 1000), 1);
        EXPECT_EQ(read_whole_file(path_), "old\n");
        EXPECT_EQ(count_temp_entries(prefix_), 0);
    }
}

}  // namespace

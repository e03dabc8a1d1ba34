// A merge or append stopped by Break part way through the records leaves
// the data in memory exactly as they were: values already updated, storage
// types already widened, added variables and observations, sort order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "data/cells.h"
#include "data/dataset.h"
#include "data/sort.h"
#include "commands/session_fixture.h"
#include "support/temp_files.h"

namespace {

class Ds3Break : public FileCmdTest {
protected:
    void TearDown() override
    {
        unlink(path_.c_str());
        FileCmdTest::TearDown();
    }
    // The using file: ids 1..n, x = 500 (needs an int), s = "abc" (needs a
    // str3) and a variable w the master lacks.
    void make_using(int n, const char* format)
    {
        ASSERT_EQ(cmd(("set obs " + std::to_string(n)).c_str()), 0);
        ASSERT_EQ(cmd("generate id = _n"), 0);
        ASSERT_EQ(cmd("generate int x = 500"), 0);
        ASSERT_EQ(cmd("generate str3 s = \"abc\""), 0);
        ASSERT_EQ(cmd("generate w = 1"), 0);
        ASSERT_EQ(cmd("sort id"), 0);
        ASSERT_EQ(cmd(("quietly save \"" + path_ + "\", replace" + format).c_str()), 0);
        ASSERT_EQ(cmd("drop _all"), 0);
    }
    // The master: ids 1..n, x byte and missing, s str1 and empty.
    void make_master(int n)
    {
        ASSERT_EQ(cmd(("set obs " + std::to_string(n)).c_str()), 0);
        ASSERT_EQ(cmd("generate id = _n"), 0);
        ASSERT_EQ(cmd("generate byte x = ."), 0);
        ASSERT_EQ(cmd("generate str1 s = \"\""), 0);
        ASSERT_EQ(cmd("sort id"), 0);
    }
    void expect_master_untouched(int n)
    {
        ASSERT_EQ(ds_K, 3u);
        ASSERT_EQ(ds_N, static_cast<uint32_t>(n));
        EXPECT_EQ(ds_typ[1], ST_BYTE);
        EXPECT_EQ(ds_typ[2], 1);
        const int32_t id = 1;
        EXPECT_TRUE(dm_sort_list_has_prefix(&id, 1));
        char text[8];
        for (uint32_t o = 1; o <= ds_N; ++o) {
            ASSERT_EQ(ds_get_num(ds_current, 1, o), static_cast<double>(o));
            ASSERT_TRUE(mv_is_missing(ds_get_num(ds_current, 2, o))) << o;
            ASSERT_STREQ(ds_get_str(ds_current, 3, o, text), "") << o;
        }
    }
    std::string path_ = temp_path("ds3_using.dta");
};

TEST_F(Ds3Break, BreakAtAnyPollUndoesEveryChange)
{
    // Break is pressed at the first, second, ... poll of the run until a run
    // completes: it lands in the widening of x and s, among the updated
    // observations and among the added ones (and, for a file of an old
    // release, in the pass over its texts before anything changes), and
    // every stopped run must leave the master as it was.
    struct run_case {
        const char* line;
        int master_n, using_n;
        const char* format;
    };
    const run_case cases[] = {
        {"quietly _merge id using \"%s\", update", 1100, 1100, ""},
        {"quietly _merge id using \"%s\", update replace", 1100, 1100, ""},
        {"quietly _merge id using \"%s\", update", 100, 1150, ""},
        {"quietly _append using \"%s\"", 50, 1100, ""},
        {"quietly _merge id using \"%s\", update", 1100, 1100, " dtaformat(115)"},
        {"quietly _append using \"%s\"", 50, 1100, " dtaformat(117)"},
    };
    for (const run_case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(cmd("drop _all"), 0);
        make_using(c.using_n, c.format);
        char line[256];
        snprintf(line, sizeof line, c.line, path_.c_str());
        int stopped = 0;
        for (int pass = 1;; ++pass) {
            SCOPED_TRACE(pass);
            ASSERT_EQ(cmd("drop _all"), 0);
            make_master(c.master_n);
            break_at_pass(pass);
            const int32_t rc = cmd(line);
            break_flag = 0;
            if (rc == 0) break;
            ASSERT_EQ(rc, 1) << out_;
            ++stopped;
            expect_master_untouched(c.master_n);
        }
        EXPECT_GT(stopped, 1);
    }
}

}  // namespace

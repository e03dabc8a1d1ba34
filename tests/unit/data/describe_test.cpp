// The estimation-sample marker "(e)" in the description of the data in
// memory: no command can make it yet, so its rules are checked here.
#include "data/describe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

double describe_posted(const char* name)
{
    const double* v = res_r_scalar(name);
    return v ? *v : -1;
}

class DescribeMarker : public DataTest {
protected:
    // a (byte), "(e)" (byte), b (int), two observations.
    void SetUp() override
    {
        DataTest::SetUp();
        ASSERT_TRUE(start_current(false));
        ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "a", "%8.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "(e)", "%8.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_INT, "b", "%8.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), 2, 1), 0);
    }
    void TearDown() override
    {
        break_flag = 0;
        res_r_clear();
        DataTest::TearDown();
    }
    // What describe prints and its return code; vars as the parser lists
    // them (the marker left out) unless all asks for every variable.
    std::string run(dm_describe_opts o, int32_t* rc = nullptr)
    {
        output_capture cap;
        const std::vector<int32_t> vars = o.all ? std::vector<int32_t>{1, 2, 3} : std::vector<int32_t>{1, 3};
        dm_describe_post_sizes();
        dm_describe_post_changed();
        const int32_t r = dm_describe_data(o, vars, false, "", "");
        if (rc) *rc = r;
        return cap.text();
    }
};

TEST_F(DescribeMarker, HiddenUnlessAllAndNumberedAsIfAbsent)
{
    const struct {
        bool all;
        double k, width;
        const char* vars_line;
        const char* size_line;
        std::vector<std::string> rows;  // the start of each numbered row
        bool marker_shown;
    } cases[] = {
        {false, 2, 3, " vars:             2", " size:             6", {"    1. a", "    2. b"}, false},
        {true, 3, 4, " vars:             3", " size:             8", {"    1. a", "    2. (e)", "    3. b"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all ? "all" : "default");
        dm_describe_opts o;
        o.all = c.all;
        o.numbers = true;
        const std::string text = run(o);
        EXPECT_EQ(describe_posted("k"), c.k);
        EXPECT_EQ(describe_posted("width"), c.width);
        EXPECT_EQ(describe_posted("N"), 2);
        const std::vector<std::string> lines = lines_of(text);
        auto has_line = [&](const std::string& start) {
            for (const std::string& l : lines)
                if (l.rfind(start, 0) == 0) return true;
            return false;
        };
        EXPECT_TRUE(has_line(c.vars_line)) << text;
        EXPECT_TRUE(has_line(c.size_line)) << text;
        for (const std::string& row : c.rows) EXPECT_TRUE(has_line(row)) << row << "\n" << text;
        EXPECT_EQ(text.find("(e)") != std::string::npos, c.marker_shown) << text;
    }
}

TEST_F(DescribeMarker, VarlistOptionPostsTheListedNames)
{
    dm_describe_opts o;
    o.varlist = true;
    o.is_short = true;
    run(o);
    const char* list = res_r_macro("varlist");
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list, "a b");
}

TEST_F(DescribeMarker, BreakStopsBeforeTheTable)
{
    break_flag = 1;
    int32_t rc = 0;
    run(dm_describe_opts{}, &rc);
    EXPECT_NE(rc, 0);
}

}  // namespace

#include "interp/syntax/mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp/syntax/names.h"
#include "interp/exec/program.h"
#include "interp/syntax/syntax.h"
#include "screen_fixture.h"

namespace {

// Marking under a by prefix that re-runs a program per group, set up here
// without the prefix (mark_cases shows marking as a session). Ten
// observations: a = 1..10, w the weights 1 0 2 1 1 1 1 1 1 1, x with . in
// 3 and .a in 5, s a str5 empty in 4, g (long) groups 1 1 1 2 2 2 2 3 3 3.
class Mark : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"a", "w", "x"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 5, "s", "%5s"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "g", "%12.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 10, 1), 0);
        const double groups[] = {1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
        for (uint32_t o = 1; o <= 10; ++o) {
            ds_set_num(ds_.get(), 1, o, o);
            ds_set_num(ds_.get(), 2, o, o == 2 ? 0 : o == 3 ? 2 : 1);
            ds_set_num(ds_.get(), 3, o, o == 3 ? MV_SYS : o == 5 ? mv_ext(1) : o);
            ds_set_str(ds_.get(), 4, o, o == 4 ? "" : "t");
            ds_set_num(ds_.get(), 5, o, groups[o - 1]);
        }
    }
    void TearDown() override
    {
        by_state = syn_by_state{};
        syn_by_group_number = 1;
        mac_drop_level();
        obj_free_type(OBJ_PROGRAM);
        ds_.reset();
        ScreenTest::TearDown();
    }

    // Runs a command line as the executor does; its return code.
    int32_t cmd(const std::string& line)
    {
        out_ = run_line(line.c_str());
        return cmd_rc;
    }
    // The values of a variable, as a string of digits ("." for missing).
    static std::string values(const char* name)
    {
        const int32_t v = syn_var_index(name);
        if (v < 1) return "<no variable>";
        std::string out;
        for (uint32_t o = 1; o <= ds_N; ++o) {
            const double x = ds_get_num(ds_current, static_cast<uint32_t>(v), o);
            out += x >= MV_SYS ? "." : std::to_string(static_cast<int>(x));
        }
        return out;
    }
    static std::string local(const char* name)
    {
        const char* v = mac_find((std::string("_") + name).c_str());
        return v ? v : "<undefined>";
    }

    ds_ptr ds_;
    std::string out_;
};

TEST_F(Mark, ByGroupsRestrictTheMarks)
{
    by_state.recall = 1;
    syn_by_group_number = 2;
    EXPECT_EQ(cmd("mark m"), 111);
    EXPECT_EQ(out_, "local macro `_byindex' not found\nr(111);\n");

    mac_set("__byindex", "g");
    ASSERT_EQ(cmd("mark m"), 0) << out_;
    EXPECT_EQ(values("m"), "0001111000");
    ASSERT_EQ(cmd("mark n, noby"), 0) << out_;
    EXPECT_EQ(values("n"), "1111111111");
    ASSERT_EQ(cmd("markin if a > 4"), 0) << out_;
    EXPECT_EQ(local("in"), "in 5/7");

    mac_set("__byindex", "a");
    EXPECT_EQ(cmd("mark k"), 197);
    EXPECT_EQ(out_, "variable a is not long or double\nr(197);\n");
    mac_set("__byindex", "nosuch");
    EXPECT_EQ(cmd("mark k"), 111);
}

TEST_F(Mark, AppendCheckedRefusesATextThatReachesTheLineLength)
{
    std::string text(static_cast<size_t>(cmd_line_max - 2), 'x');
    EXPECT_EQ(syn_append_checked(&text, "y"), 0);
    EXPECT_EQ(syn_append_checked(&text, "z"), 198);
    EXPECT_EQ(text.size(), static_cast<size_t>(cmd_line_max - 1));
}

}  // namespace

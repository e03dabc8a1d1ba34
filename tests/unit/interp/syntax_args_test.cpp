#include "interp/syntax/syntax_args.h"

#include <gtest/gtest.h>

#include <string>

#include "core/object_store.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp/exec/program.h"
#include "interp/syntax/syntax.h"
#include "screen_fixture.h"

namespace {

// A dataset x y z a b c (float), s (str10) and n (long) with five
// observations, and syntax run at the top level on the arguments in the
// local macro 0, under a by prefix set up without the prefix.
class SyntaxCmd : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* name : {"x", "y", "z", "a", "b", "c"})
            ASSERT_EQ(ds_add_var(ds_.get(), ST_FLOAT, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 10, "s", "%10s"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "n", "%12.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 5, 1), 0);
        for (uint32_t o = 1; o <= 5; ++o) ds_set_num(ds_.get(), 1, o, o);
        saved_version_ = set_version;
    }
    void TearDown() override
    {
        set_version = saved_version_;
        by_state = syn_by_state{};
        mac_drop_level();
        obj_free_type(OBJ_PROGRAM);
        ds_.reset();
        ScreenTest::TearDown();
    }

    // Runs "syntax DESC" with ARGS as the arguments; the return code. (The
    // command's results and messages are shown by syntax_cases; these tests
    // look at what no command shows.)
    int32_t syntax(const std::string& desc, const std::string& args)
    {
        mac_drop_level();
        mac_set("_0", args.c_str());
        out_ = run_line(("syntax " + desc).c_str());
        return cmd_rc;
    }

    ds_ptr ds_;
    std::string out_;
    int16_t saved_version_ = 0;
};

TEST_F(SyntaxCmd, UnderByAProgramRefusesAnInRange)
{
    by_state.recall = 1;
    EXPECT_EQ(syntax("varlist [in]", "x in 1/2"), 190);
    EXPECT_EQ(out_, "'in' may not be combined with 'by'\nr(190);\n");
    EXPECT_EQ(syntax("varlist [in]", "x"), 0) << out_;
    EXPECT_EQ(by_state.prog_args, 0);
}


TEST_F(SyntaxCmd, OperatedElementsCarryTheirOperatorText)
{
    syn_local_block b;
    ASSERT_EQ(b.init_rc(), 0);
    b->ts_rec[0] = syn_tsop{2, 1, 0, {}};
    b->ts_rec[1] = syn_tsop{-1, 0, 2, {1, 12}};
    b->vl_n = 3;
    b->vl_vr[0] = b->vl_vr[1] = 1;
    b->vl_vr[2] = 2;
    b->vl_rcp[0] = syn_vl_rec{&b->ts_rec[0], 1};
    b->vl_rcp[1] = syn_vl_rec{nullptr, 1};
    b->vl_rcp[2] = syn_vl_rec{&b->ts_rec[1], 2};
    std::string text;
    ASSERT_EQ(syn_varlist_text(b.get(), &text, 0, nullptr, "varlist"), 0);
    EXPECT_EQ(text, "L2D.x x FSS12.y");
}


}  // namespace

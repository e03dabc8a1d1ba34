// A post that runs out of memory must fail the built-in with 3900 and
// leave nothing behind; no command can make the store refuse on demand.
// ov_eclear() drops the hidden estimation-sample variable, which no
// command makes yet.
#include <cstring>

#include "core/mem_alloc.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "interp/macro/macro.h"
#include "interp/exec/scalars.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/tl_ops_fixture.h"
#include "trelm/builtins/data/tlb_named.h"

class TlNamed : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_TRUE(long_strings_ready());
        ASSERT_EQ(tlc_builtins_init(), 0);
    }
    void TearDown() override
    {
        mem_fail_countdown = 0;
        TlOperators::TearDown();
        tlc_builtins_free();
    }
    // With fail set, the first allocation the run makes is refused.
    outcome call(int32_t h, std::initializer_list<tl_matrix*> args, bool fail = false)
    {
        return call_builtin(h, args, fail ? 1 : 0);
    }
};

TEST_F(TlNamed, PostOutOfMemoryFailsWith3900AndPostsNothing)
{
    const struct {
        const char* what;
        int32_t handler;
        const char* ref;
        bool numeric;  // a real 1 x 1 value, else the string "abc"
        bool (*absent)();
    } cases[] = {
        {"global macro", builtin_number("ov_global"), "oomg", false, [] { return mac_find("oomg") == nullptr; }},
        {"r() macro", builtin_number("ov_global"), "r(oomr)", false, [] { return res_r_find("oomr") == RES_FOUND_NONE; }},
        {"e() macro", builtin_number("ov_global"), "e(oome)", false, [] { return res_e_find("oome") == RES_FOUND_NONE; }},
        {"s() macro", builtin_number("ov_global"), "s(ooms)", false, [] { return res_s_find("ooms") == RES_FOUND_NONE; }},
        {"numeric scalar", builtin_number("ov_numscalar"), "oomn", true,
         [] {
             int32_t len = 0;
             return scalar_exists("oomn", &len) == 111;
         }},
        {"string scalar", builtin_number("ov_strscalar"), "ooms",
         false, [] {
             int32_t len = 0;
             return scalar_exists("ooms", &len) == 111;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tl_matrix* value = c.numeric ? real(1) : str("a string long enough not to be pooled, a string long enough");
        outcome r = call(c.handler, {str(c.ref), value}, true);
        EXPECT_EQ(r.code, 3900);
        EXPECT_TRUE(c.absent());
        drain();
        // With memory the same post succeeds.
        value = c.numeric ? real(1) : str("a string long enough not to be pooled, a string long enough");
        r = call(c.handler, {str(c.ref), value});
        EXPECT_EQ(r.code, 0);
        EXPECT_FALSE(c.absent());
        drain();
    }
    res_r_clear();
    res_e_clear(0);
    res_s_clear();
    mac_set("oomg", "");
}

TEST_F(TlNamed, EclearDropsTheSampleVariableWithTheEstimates)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "a", "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "b", "%9.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 1, 1), 0);
    ds_set_num(ds.get(), 2, 1, 7);
    ASSERT_EQ(res_e_post_macro("cmd", "est", RES_ORDINARY), 0);
    strcpy(ds_nam, "(e)");  // the first variable becomes the hidden one
    EXPECT_EQ(call(builtin_number("ov_eclear"), {}).code, 0);
    drain();
    EXPECT_EQ(res_e_find("cmd"), RES_FOUND_NONE);
    ASSERT_EQ(ds_K, 1u);
    EXPECT_STREQ(ds_nam, "b");
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), 7);
    // Without the variable the dataset stays whole.
    EXPECT_EQ(call(builtin_number("ov_eclear"), {}).code, 0);
    drain();
    EXPECT_EQ(ds_K, 1u);
}

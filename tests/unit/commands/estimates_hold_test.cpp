// Holds of estimation results that carry results: no command of this build
// posts them yet, so the test sets the class and the objects directly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "commands/commands_fixture.h"
#include "core/object_store.h"
#include "core/results.h"
#include "data/dataset.h"
#include "data/data_fixture.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/est_results.h"
#include "matrix/cmd/estimates_cmd.h"
#include "matrix/cmd/install.h"
#include "data/cells.h"
#include "data/vlabels.h"
#include "interp/syntax/names.h"
#include "matrix/matrix_fixture.h"
#include "support/temp_files.h"

namespace {

class EstimatesHold : public WithCommands<Matrix> {
protected:
    static void SetUpTestSuite()
    {
        WithCommands<Matrix>::SetUpTestSuite();
        if (!exec_table_find(cmd_builtins, "_estimates", false)) add_commands("src/matrix/cmd", matrix_cmd_rows());
    }
    void TearDown() override
    {
        run("_estimates clear");
        res_e_clear(0);
        est_set_type(0, false);
        WithCommands<Matrix>::TearDown();
    }
    // e(N) = 7, e(cmd) "mine", the internal _b, an S_E_ global and a
    // temporary file, under type code 3.
    void post(const std::string& file)
    {
        ASSERT_EQ(res_e_post_scalar("N", RES_ORDINARY, 7), 0);
        ASSERT_EQ(res_e_post_macro("cmd", "mine", RES_ORDINARY), 0);
        ASSERT_NE(obj_new_copy("_b", RES_K_EST, 1, "b", 2), nullptr);
        ASSERT_NE(obj_new_copy("S_E_depv", OBJ_GLOBAL_MACRO, 0, "y", 2), nullptr);
        std::snprintf(res_est_tmpfile, sizeof res_est_tmpfile, "%s", file.c_str());
        est_set_type(3, true);
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }
};

// A hold moves every family out of sight and the file to its slot name;
// unhold brings all back, class and operator flag included.
TEST_F(EstimatesHold, HoldMovesAndUnholdRestores)
{
    const std::string file = write_temp_file("est_tmp", "data");
    post(file);
    EXPECT_EQ(run("_estimates hold H"), "");
    EXPECT_EQ(est_type_code(), 0);
    EXPECT_EQ(res_e_get_scalar("N"), MV_SYS);
    EXPECT_EQ(obj_find_plain("_b", RES_K_EST), nullptr);
    EXPECT_EQ(obj_find_plain("S_E_depv", OBJ_GLOBAL_MACRO), nullptr);
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(exists(file + ".0"));

    // Results made meanwhile are dropped by the unhold.
    ASSERT_EQ(res_e_post_scalar("other", RES_ORDINARY, 1), 0);
    est_set_type(1, false);
    EXPECT_EQ(run("_estimates unhold H"), "");
    EXPECT_EQ(est_type_code(), 3);
    EXPECT_TRUE(est_has_opnames());
    EXPECT_EQ(res_e_get_scalar("N"), 7);
    EXPECT_EQ(res_e_get_scalar("other"), MV_SYS);
    char buf[16];
    EXPECT_STREQ(res_e_get_macro("cmd", buf, sizeof buf), "mine");
    EXPECT_NE(obj_find_plain("_b", RES_K_EST), nullptr);
    EXPECT_NE(obj_find_plain("S_E_depv", OBJ_GLOBAL_MACRO), nullptr);
    EXPECT_TRUE(exists(file));
    EXPECT_FALSE(exists(file + ".0"));

    // Dropping a hold drops its results and its file.
    EXPECT_EQ(run("_estimates hold H"), "");
    EXPECT_TRUE(exists(file + ".0"));
    EXPECT_EQ(run("_estimates drop H"), "");
    EXPECT_FALSE(exists(file + ".0"));
    EXPECT_EQ(est_type_code(), 0);
    EXPECT_EQ(obj_find_plain("_b", RES_K_EST), nullptr);
    std::remove(file.c_str());
}

// With copy the results stay current, and dropping the hold leaves them.
TEST_F(EstimatesHold, CopyKeepsResultsAndDropFreesTheCopy)
{
    post("");
    EXPECT_EQ(run("_estimates hold H, copy"), "");
    EXPECT_EQ(est_type_code(), 3);
    EXPECT_EQ(res_e_get_scalar("N"), 7);
    ASSERT_EQ(res_e_set_scalar("N", RES_ORDINARY, 8), 0);
    EXPECT_EQ(run("_estimates unhold H"), "");
    EXPECT_EQ(res_e_get_scalar("N"), 7);

    EXPECT_EQ(run("_estimates hold H, copy"), "");
    EXPECT_EQ(run("_estimates drop H"), "");
    EXPECT_EQ(res_e_get_scalar("N"), 7);
    EXPECT_EQ(run("_estimates dir"), "");
}

// The failure exit of the estimation commands drops e() and, as asked, the
// sample marker "(e)" (which no typed command makes yet) and the file.
TEST_F(EstimatesHold, ClearAndAbortDropSampleAndFileAsAsked)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "x", "%8.0g"), 0);
    auto add_marker = [&] { ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "(e)", "%8.0g"), 0); };
    const std::string file = write_temp_file("est_tmp", "data");

    post(file);
    add_marker();
    EXPECT_EQ(err_est_abort(false, true), 950);
    EXPECT_EQ(est_type_code(), 0);
    EXPECT_EQ(res_e_get_scalar("N"), MV_SYS);
    EXPECT_EQ(obj_find_plain("S_E_depv", OBJ_GLOBAL_MACRO), nullptr);
    EXPECT_STREQ(res_est_tmpfile, file.c_str());
    EXPECT_EQ(ds_K, 2u);

    post(file);
    EXPECT_EQ(run("ereturn clear"), "");
    EXPECT_EQ(est_type_code(), 0);
    EXPECT_STREQ(res_est_tmpfile, "");  // only the engine's own files are unlinked
    ASSERT_EQ(ds_K, 1u);
    EXPECT_STREQ(ds_nam, "x");
    std::remove(file.c_str());
}

// The sample "(e)" goes with a hold: renamed to the hold's variable, or
// copied into it with copy, and back again by the unhold; dropping a hold
// drops its variable.
TEST_F(EstimatesHold, TheSampleVariableMovesWithTheHold)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "x", "%8.0g"), 0);
    ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "(e)", "%8.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 3, 1), 0);
    for (uint32_t o = 1; o <= 3; ++o) ds_set_num(ds.get(), 2, o, o != 2);
    cmd_var_mark = 2;
    post("");
    char label[400];

    EXPECT_EQ(run("_estimates hold H"), "");
    EXPECT_EQ(syn_var_index("(e)"), 0);
    ASSERT_EQ(syn_var_index("H"), 2);
    EXPECT_STREQ(ds_get_varlabel(2, label), "esample() from _estimates hold");
    EXPECT_EQ(run("_estimates unhold H"), "");
    EXPECT_EQ(syn_var_index("H"), 0);
    ASSERT_EQ(syn_var_index("(e)"), 2);
    EXPECT_STREQ(ds_get_varlabel(2, label), "");
    EXPECT_EQ(ds_get_num(ds.get(), 2, 2), 0);

    EXPECT_EQ(run("_estimates hold C, copy estimates"), "");
    EXPECT_EQ(syn_var_index("(e)"), 2);
    ASSERT_EQ(syn_var_index("C"), 3);
    EXPECT_EQ(cmd_var_mark, 3);
    EXPECT_STREQ(ds_get_varlabel(3, label), "esample() from estimates store");
    EXPECT_EQ(ds_get_num(ds.get(), 3, 1), 1);
    EXPECT_EQ(ds_get_num(ds.get(), 3, 2), 0);
    EXPECT_EQ(run("_estimates drop C"), "");
    EXPECT_EQ(syn_var_index("C"), 0);
    EXPECT_EQ(ds_K, 2u);
    EXPECT_EQ(cmd_var_mark, 2);

    // A held sample that no longer holds only 0 and 1 stays a variable.
    EXPECT_EQ(run("_estimates hold H"), "");
    ds_set_num(ds.get(), 2, 1, 5);
    EXPECT_EQ(run("_estimates unhold H"), "");
    EXPECT_EQ(est_type_code(), 3);
    EXPECT_EQ(syn_var_index("(e)"), 0);
    EXPECT_EQ(syn_var_index("H"), 2);
}

// As a program ends, its automatic-restore hold brings the results back,
// and the caller's mark returns.
TEST_F(EstimatesHold, ProgramEndRestores)
{
    post("");
    const int32_t caller = est_hold_mark_take();
    EXPECT_EQ(caller, 0);
    EXPECT_EQ(run("_estimates hold A, restore"), "");
    EXPECT_EQ(est_type_code(), 0);
    ASSERT_EQ(res_e_post_scalar("N", RES_ORDINARY, 9), 0);
    est_set_type(1, false);
    est_hold_program_end(caller, 0);
    EXPECT_EQ(est_type_code(), 3);
    EXPECT_EQ(res_e_get_scalar("N"), 7);
    EXPECT_EQ(run("_estimates dir"), "");

    // A caller's hold: the callee starts without a mark and the caller's
    // comes back, still refusing a second automatic restore.
    EXPECT_EQ(run("_estimates hold B, restore"), "");
    const int32_t mark = est_hold_mark_take();
    EXPECT_NE(mark, 0);
    EXPECT_EQ(run("_estimates hold C, nullok restore"), "");
    est_hold_program_end(mark, 0);
    EXPECT_EQ(run("_estimates dir"), "B\n");
    EXPECT_NE(run("_estimates hold D, nullok restore"), "");
}

}  // namespace

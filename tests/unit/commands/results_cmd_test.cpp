// The saved-result commands on matrices: return matrix moves or copies a
// matrix into r(), and the e() listing orders the estimation matrices first.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "commands/commands_fixture.h"
#include "core/object_store.h"
#include "core/results.h"
#include "interp/macro/macro.h"
#include "matrix/cmd/install.h"
#include "matrix/matrix.h"
#include "matrix/matrix_fixture.h"
#include "support/temp_files.h"

namespace {

class ResultsCmd : public WithCommands<Matrix> {
protected:
    static void SetUpTestSuite()
    {
        WithCommands<Matrix>::SetUpTestSuite();
        // Another suite of the process may have added them already.
        if (!exec_table_find(cmd_builtins, "return", false)) add_commands("src/matrix/cmd", matrix_cmd_rows());
    }
};

// return matrix moves a matrix into the program's results, which become
// r(); with copy the matrix stays.
TEST_F(ResultsCmd, ReturnMatrixMovesOrCopies)
{
    make("A", MAT_DENSE);
    make("B", MAT_DENSE);
    const std::string file =
        write_temp_file("tm.do", "program tm, rclass\nreturn matrix moved = A\nreturn hidden matrix copied B, copy\nend\ntm\n");
    run(("do " + file).c_str());
    remove(file.c_str());
    EXPECT_EQ(obj_find_plain("A", OBJ_MATRIX), nullptr);
    EXPECT_NE(obj_find_plain("B", OBJ_MATRIX), nullptr);
    const std::string listed = run("return list, all");
    EXPECT_NE(listed.find("matrices:\n              r(moved) :  3 x 3\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("Hidden"), std::string::npos) << listed;
    run("global g = el(r(copied), 3, 2)");
    EXPECT_STREQ(mac_find("g"), "32");
    mac_drop("g");
    EXPECT_NE(run("return list moved").find("matrix r(moved)"), std::string::npos);
    run("program drop tm");
}

// The e() listing shows b and V from the estimation matrices before the
// other e() matrices, and leaves hidden matrices out of the ordinary block.
TEST_F(ResultsCmd, EListingShowsTheEstimationMatricesFirst)
{
    mat_handle h;
    mat_cur_kind = RES_K_EST;
    mat_create(&h, "_b", MAT_DENSE, 1, 3);
    mat_create(&h, "VCE", MAT_SYMMETRIC, 3, 3);
    mat_cur_kind = RES_K_E_MATRIX;
    mat_create(&h, "other", MAT_DENSE, 2, 1);
    mat_create(&h, "secret", MAT_DENSE, 1, 1);
    obj_set_attrs(h.object, 1, RES_HIDDEN);
    mat_cur_kind = OBJ_MATRIX;
    const std::string listed = run("ereturn list");
    EXPECT_EQ(listed, "\nmatrices:\n                  e(b) :  1 x 3\n                  e(V) :  3 x 3\n"
                      "              e(other) :  2 x 1\n");
    EXPECT_NE(run("ereturn list, all").find("e(secret) :  1 x 1"), std::string::npos);
    run("ereturn clear");
    EXPECT_EQ(run("ereturn list"), "");
}

}  // namespace

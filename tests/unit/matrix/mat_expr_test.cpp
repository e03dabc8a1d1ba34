// Matrix expressions evaluated as the matrix command evaluates them, for
// what no command shows: the temporaries and scratch matrices an
// evaluation leaves, the destination choices of the operators, and the
// scalar functions' failures that only memory exhaustion reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/tokenizer.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/interp_fixture.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/mat/mat_scalar_funcs.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace mat_expr_test {

using grid = std::vector<std::vector<double>>;

// Expressions are given as text: define compiles and evaluates one into a named matrix, and get
// and names read back its values and its row or column names. temporaries_left then looks for
// intermediate results still in the object store, after successes as well as failures. Some tests
// bypass the expression evaluator and call the scalar functions directly with operand texts. The
// current kind and the allocation countdown are globals shared by the tests, which is why TearDown
// resets both.
class MatExpr : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        // The matrix functions are installed once for the suite, after the interpreter set-up they
        // build on and before a test compiles an expression.
        matrix_install();
    }
    void TearDown() override
    {
        for (int32_t k : {9, 10, 11, 50, 51}) obj_free_type(k);
        mat_cur_kind = OBJ_MATRIX;
        // The countdown is cleared before the base class tears down, so a failure still armed by a
        // test cannot hit that work.
        mem_fail_countdown = 0;
        InterpTest::TearDown();
    }
    static void put(const char* name, const grid& g, int32_t type = MAT_DENSE)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        const int32_t r = static_cast<int32_t>(g.size()), c = static_cast<int32_t>(g[0].size());
        ASSERT_EQ(mat_define(&h, name, type, r, c), 0);
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j)
                if (type == MAT_DENSE || j <= i) mat_put(&h, i, j, g[i][j]);
    }
    static grid get(const char* name)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        mat_lookup(name, &h);
        grid g(h.rows, std::vector<double>(h.cols));
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < h.cols; ++j) g[i][j] = mat_get(&h, i, j);
        return g;
    }
    static std::string names(const char* name, int col)
    {
        const ms_stripe* s = ms_find(name, col ? 11 : 10);
        if (!s) return "<none>";
        char buf[512];
        ms_list_text(s, 0, ms_count(s), 3, 0, 0, 0, buf, sizeof buf);
        return buf;
    }
    // matrix dest = text, as the matrix command runs it.
    int32_t define(const char* dest, const char* text)
    {
        capture_->clear();
        tok_cursor cur;
        tok_init(&cur, text);
        auto prog = std::make_unique<expr_prog>();
        // A compile error is returned as it is, and dest is then never evaluated.
        if (int32_t rc = expr_compile_matrix(&cur, prog.get(), 5, 0, 0, 1)) return rc;
        // The code is kept in rc so that the program can be cleared after a failed evaluation too.
        const int32_t rc = expr_eval_matrix(nullptr, prog.get(), dest, 0);
        expr_prog_clear(prog.get());
        return rc;
    }
    // The temporaries "11" ... left in the ordinary namespace.
    static int temporaries_left()
    {
        int n = 0;
        char name[16];
        for (int i = 1; i <= 20; ++i) {
            // The counter follows a leading 1, so the names tried run from 11 to 19 and then 110
            // to 120. A name counts once, whether its matrix or just one of its stripes is left.
            std::snprintf(name, sizeof name, "1%d", i);
            if (obj_find_plain(name, OBJ_MATRIX) || ms_find(name, 10) || ms_find(name, 11)) ++n;
        }
        return n;
    }
};

TEST_F(MatExpr, OperatorsGiveValuesAndTheNamesOfTheirOperands)
{
    put("A", {{1, 2}, {3, 4}});
    put("B", {{5, 6}, {7, 8}});
    ASSERT_EQ(ms_default_stripe("B", 9, 0, "b"), 0);
    ASSERT_EQ(define("C", "A*B' + I(2)"), 0);
    EXPECT_EQ(get("C"), (grid{{18, 23}, {39, 54}}));
    // A - B is A + (-B): B's names.
    ASSERT_EQ(define("D", "A - B"), 0);
    EXPECT_EQ(get("D"), (grid{{-4, -4}, {-4, -4}}));
    EXPECT_EQ(names("D", 0), "b1 b2");
    // A number adds to a 1 x 1 only.
    EXPECT_EQ(define("E", "2 + A"), 503);
    EXPECT_EQ(define("E", "A + 2"), 503);
    put("S", {{5}});
    ASSERT_EQ(ms_default_stripe("S", 9, 0, "s"), 0);
    for (const char* text : {"2 + S", "S + 2"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(define("E", text), 0);
        EXPECT_EQ(get("E"), (grid{{7}}));
        // The operand's row name s1 is not carried over: adding a number gives the default name
        // r1, whichever side the number is on.
        EXPECT_EQ(names("E", 0), "r1");
    }
    ASSERT_EQ(define("G", "(1, 2 \\ 3, 4)"), 0);
    EXPECT_EQ(get("G"), (grid{{1, 2}, {3, 4}}));
    EXPECT_EQ(names("G", 0), "r1 r2");
    EXPECT_EQ(names("G", 1), "c1 c2");
    EXPECT_EQ(temporaries_left(), 0);
}

TEST_F(MatExpr, AFailureInTheMiddleLeavesNoTemporary)
{
    put("A", {{1, 2}, {3, 4}});
    put("V", {{1}, {2}});
    // Each text fails at a different point: a product that does not conform, a division by zero,
    // an unknown name after a finished product, and a Kronecker product that would be 120 x 120.
    const struct {
        const char* text;
        int32_t rc;
    } cases[] = {
        {"(A*A)*(V*V)", 503},  // the failure meets two temporaries
        {"(A + A) / 0", 504},
        {"A*A + nosuch", 111},
        {"I(2) # I(60)", 908},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(define("X", c.text), c.rc);
        EXPECT_EQ(temporaries_left(), 0);
        // The destination must not appear, not even empty, when evaluation fails.
        EXPECT_FALSE(obj_find_plain("X", OBJ_MATRIX));
    }
}

TEST_F(MatExpr, ScalarFunctionsLeaveNoScratchBehind)
{
    put("P", {{0, 1}, {1, 0}});
    put("Z", {{0, 1}, {0, 1}});
    const mat_operand_slot slots[] = {{"mP"}, {"mZ"}};
    // P is the identity with its two rows exchanged, so the determinant is -1. Its leading zero
    // means it can only be found by exchanging rows.
    EXPECT_EQ(mat_det(slots[0].text), -1.0);
    // The first column of Z is zero, so no pivot exists there and the result is exactly 0, not
    // missing.
    EXPECT_EQ(mat_det(slots[1].text), 0.0);
    EXPECT_FALSE(obj_find_plain(MAT_SCRATCH1, OBJ_MATRIX));
    // The current kind is put back.
    mat_cur_kind = 22;
    // The operand text names a matrix in the ordinary family while the current kind is 22, so the
    // function has to switch kinds for its lookup.
    EXPECT_EQ(mat_trace(slots[0].text), 0.0);
    EXPECT_EQ(mat_cur_kind, 22);
}

TEST_F(MatExpr, LnmvnormaldenWithoutMemoryForItsCopiesIsMissing)
{
    put("M", {{0, 0}});
    put("V", {{1, 0}, {0, 1}}, MAT_SYMMETRIC);
    put("X", {{0}, {0}});
    const double at_zero = mat_lnmvnormalden("mM", "mV", "mX");
    // X equals the mean and V is the 2 x 2 identity, so the quadratic form and the log determinant
    // are both 0, which leaves -(2/2) * ln(2 pi).
    EXPECT_NEAR(at_zero, -std::log(2 * M_PI), 1e-12);
    // Each round arms the failure one allocation later, so every one of the first three is refused
    // in turn. The function reports this as a missing value and not as an error code.
    for (int k = 1; k <= 3; ++k) {
        mem_fail_countdown = k;
        EXPECT_EQ(mat_lnmvnormalden("mM", "mV", "mX"), MV_SYS) << "allocation " << k;
    }
    mem_fail_countdown = 0;
}

TEST_F(MatExpr, StripesOfKroneckerProductsAndVec)
{
    put("A", {{1, 2}, {3, 4}});
    ASSERT_EQ(ms_default_stripe("A", 9, 0, "a"), 0);
    ASSERT_EQ(ms_default_stripe("A", 9, 1, "x"), 0);
    ASSERT_EQ(define("V", "vec(A)"), 0);
    // vec stacks columns, so a11 = 1 is followed by a21 = 3. In the names the old column becomes
    // the equation and the old row the name.
    EXPECT_EQ(get("V"), (grid{{1}, {3}, {2}, {4}}));
    EXPECT_EQ(names("V", 0), "x1:a1 x1:a2 x2:a1 x2:a2");
    EXPECT_EQ(names("V", 1), "c1");
    put("B", {{1, 0}});
    put("M", {{MV_SYS, 1}});
    ASSERT_EQ(define("K", "M # B"), 0);
    // A missing value times 0 stays missing, so the first two cells are both missing although B
    // holds a 0.
    EXPECT_EQ(get("K"), (grid{{MV_SYS, MV_SYS, 1, 0}}));
    // The left operand's column name becomes the equation and the right operand's the name.
    EXPECT_EQ(names("K", 1), "c1:c1 c1:c2 c2:c1 c2:c2");
    EXPECT_EQ(temporaries_left(), 0);
}

}  // namespace mat_expr_test

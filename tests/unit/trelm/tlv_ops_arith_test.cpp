/*
 * Runs the arithmetic operators on real, string, complex and pointer operands and checks values,
 * error codes and which operand's storage holds the result. Most tests build a table of operands,
 * pass each row to apply(), inspect the returned outcome and then call drain() before the next
 * row. Operands not named in apply()'s last list act as temporaries whose storage may be reused;
 * those named there are held, must stay unchanged and are given back with let_go(). The final test
 * calls the complex kernels directly, without operands on the machine.
 */
#include "trelm/vm/tlv_ops_arith.h"

#include <gtest/gtest.h>

#include <cmath>

#include "trelm/vm/tlv_cx.h"
#include "trelm/tl_ops_fixture.h"

namespace {

using namespace tl_ops_test;

using TlArith = TlOperators;

TEST_F(TlArith, RealScalarsFollowTheMissingAndOverflowRules)
{
    // A result that is not a number or is too large becomes plain missing with code 0, not an
    // error. 8e307 + 8e307 = 1.6e308 still fits a double but lies in the range of missing values,
    // so it gives M as well. Underflow is different: 1e-300 / 1e300 gives an ordinary 0.
    struct row {
        int32_t op;
        double a, b, want;
    } rows[] = {
        {TL_OP_ADD, 1, 2, 3},
        {TL_OP_ADD, 1, M, M},
        {TL_OP_ADD, MA, 1, M},  // an extended code does not survive arithmetic
        {TL_OP_ADD, 1e308, 1e308, M},
        {TL_OP_ADD, 8e307, 8e307, M},  // finite, but at or above "."
        {TL_OP_ADD, -1e308, -1e308, M},
        {TL_OP_SUB, 5, 3, 2},
        {TL_OP_SUB, M, MA, M},
        {TL_OP_DIV, 7, 2, 3.5},
        {TL_OP_DIV, 5, 0, M},
        {TL_OP_DIV, 0, 0, M},
        {TL_OP_DIV, M, 2, M},
        {TL_OP_DIV, 1e-300, 1e300, 0},
        {TL_OP_DIV, 1e300, 1e-300, M},
        {TL_OP_POW, 2, 10, 1024},
        {TL_OP_POW, 2, M, M},
        {TL_OP_POW, M, 0, M},  // the missing test comes before the power
        {TL_OP_POW, -8, 1.0 / 3, M},
        {TL_OP_POW, -2, 3, -8},
        {TL_OP_POW, 10, 400, M},
    };
    for (const row& r : rows) {
        outcome o = apply(r.op, {real(r.a), real(r.b)});
        ASSERT_EQ(o.code, 0) << r.op << " " << r.a << " " << r.b << o.out;
        ASSERT_EQ(o.v->cu2, TL_REAL);
        // Missing is an ordinary double and not a NaN, so an exact comparison with M works.
        EXPECT_EQ(real_at(o.v, 0), r.want) << r.op << " " << r.a << " " << r.b;
        drain();
    }
}

TEST_F(TlArith, FailuresCarryTheirCodeAndOnlyDivisionAndPowerTheirName)
{
    tl_function* g = make_fn("g", {1420, 1420, 3});
    // Type is tested before shape: a matrix divided by a string gives 3251, not 3204. Division
    // takes a matrix on the left only, and addition wants equal shapes even for empty operands, so
    // 0 x 3 with 3 x 0 fails. Adding strings is allowed but subtracting them is not, hence 3253
    // for two strings against 3250 for a string with a real.
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
        int32_t code;
        const char* line;  // the first line the report prints
    } rows[] = {
        {TL_OP_DIV, reals(1, 2, {1, 2}), reals(1, 2, {1, 2}), 3204,
         "                       /:  3204  matrix found where scalar required\n"},
        {TL_OP_DIV, real(2), reals(2, 2, {1, 2, 3, 4}), 3204, nullptr},
        {TL_OP_DIV, str("a"), real(1), 3251, "                       /:  3251  nonnumeric found where numeric required\n"},
        {TL_OP_DIV, reals(1, 2, {1, 2}), str("a"), 3251, nullptr},
        {TL_OP_POW, reals(2, 2, {1, 2, 3, 4}), real(2), 3204,
         "                       ^:  3204  matrix found where scalar required\n"},
        {TL_OP_POW, real(2), str("a"), 3251, nullptr},
        {TL_OP_ADD, reals(1, 2, {1, 2}), real(1), 3200, "                     f():  3200  conformability error\n"},
        {TL_OP_ADD, reals(2, 3, {1, 2, 3, 4, 5, 6}), reals(3, 2, {1, 2, 3, 4, 5, 6}), 3200, nullptr},
        {TL_OP_SUB, reals(0, 3, {}), reals(3, 0, {}), 3200, nullptr},
        {TL_OP_ADD, str("a"), real(1), 3250, "                     f():  3250  type mismatch\n"},
        {TL_OP_ADD, real(1), str("a"), 3250, nullptr},
        {TL_OP_SUB, str("a"), str("b"), 3253, "                     f():  3253  nonreal found where real required\n"},
        {TL_OP_ADD, tl_new_matrix(TL_POINTER, 1, 1), real(1), 3012, nullptr},
        {TL_OP_SUB, real(1), tl_new_matrix(TL_POINTER, 1, 1), 3012, nullptr},
        {TL_OP_ADD, reinterpret_cast<tl_matrix*>(g), real(1), 3102, nullptr},
        {TL_OP_DIV, real(1), reinterpret_cast<tl_matrix*>(g), 3102, nullptr},
    };
    ++g->lc;  // the store's own reference outlives the cases
    for (const row& r : rows) {
        outcome o = apply(r.op, {r.a, r.b});
        EXPECT_EQ(o.code, r.code) << r.op;
        // Only the start of the report is compared, and rows with a null line check the code
        // alone.
        if (r.line) EXPECT_EQ(o.out.substr(0, strlen(r.line)), r.line);
        drain();
    }
    // The extra reference keeps g alive through both rows that use it as an operand, so it has to
    // be destroyed by hand.
    tl_fn_destroy(g);
}

TEST_F(TlArith, ShapesAndStrings)
{
    outcome o = apply(TL_OP_ADD, {reals(0, 3, {}), reals(0, 3, {})});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(o.v->u1, 0);
    EXPECT_EQ(o.v->u2, 3);
    drain();

    // Elements are treated one by one: 1 - 1 = 0, M - 1 = M, 3 - MA = M and 4 - 8 = -4. One
    // missing element does not affect the others.
    o = apply(TL_OP_SUB, {reals(2, 2, {1, M, 3, 4}), reals(2, 2, {1, 1, MA, 8})});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(parts(o.v), (std::vector<double>{0, M, M, -4}));
    drain();

    o = apply(TL_OP_ADD, {strs(1, 3, {"ab", "", "x"}), strs(1, 3, {"cd", "", ""})});
    ASSERT_EQ(o.code, 0);
    ASSERT_EQ(o.v->cu2, TL_STRING);
    EXPECT_EQ(str_at(o.v, 0), "abcd");
    EXPECT_EQ(str_at(o.v, 1), "");
    EXPECT_EQ(str_at(o.v, 2), "x");
}

TEST_F(TlArith, ComplexAndMixedOperands)
{
    // A real operand acts as a complex one with imaginary part 0, so 1 - (1 + 2i) = -2i. In a
    // mixed sum or difference a missing part spreads to both parts and keeps its code, which is
    // why MA survives in one row; with two complex operands it stays in its own part and becomes
    // M.
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
        std::vector<double> want;  // real parts, then imaginary parts
    } rows[] = {
        {TL_OP_ADD, cx1(1, 2), real(1), {2, 2}},
        {TL_OP_ADD, real(1), cx1(1, 2), {2, 2}},
        {TL_OP_SUB, cx1(1, 2), cx1(1, 2), {0, 0}},
        {TL_OP_SUB, real(1), cx1(1, 2), {0, -2}},
        {TL_OP_SUB, cx1(1, 2), real(5), {-4, 2}},
        {TL_OP_ADD, cx1(M, 2), real(1), {M, M}},  // a missing element is missing in both parts
        {TL_OP_SUB, real(1), cx1(3, MA), {MA, MA}},
        {TL_OP_ADD, cx1(1, MA), cx1(1, 0), {2, M}},  // two complex operands: each part on its own
        {TL_OP_ADD, cx(1, 2, {{1, 1}, {2, 2}}), reals(1, 2, {10, 20}), {11, 22, 1, 2}},
        {TL_OP_DIV, cx1(1, 2), cx1(1, 2), {1, 0}},
        {TL_OP_DIV, cx1(1, 1), real(0), {M, M}},
        {TL_OP_DIV, real(1), cx1(0, 1), {0, -1}},
        {TL_OP_DIV, cx(1, 2, {{2, 4}, {M, 0}}), real(2), {1, M, 2, M}},
        {TL_OP_DIV, reals(1, 2, {2, 4}), cx1(0, 2), {0, 0, -1, -2}},
        {TL_OP_POW, cx1(-1, 0), real(0.5), {0, 1}},
        {TL_OP_POW, cx1(0, 1), real(2), {-1, 0}},
        {TL_OP_NEG, cx1(1, M), nullptr, {-1, M}},
    };
    for (const row& r : rows) {
        // A null second operand marks a one-operand instruction; apply() then gets a single value.
        outcome o = r.b ? apply(r.op, {r.a, r.b}) : apply(r.op, {r.a});
        ASSERT_EQ(o.code, 0) << r.op << o.out;
        // The type stays complex even when the imaginary part comes out as 0, as in (1 + 2i) - (1
        // + 2i).
        ASSERT_EQ(o.v->cu2, TL_COMPLEX) << r.op;
        EXPECT_EQ(parts(o.v), r.want) << r.op;
        drain();
    }
}

TEST_F(TlArith, DivisionOfAMatrixWorksElementByElement)
{
    outcome o = apply(TL_OP_DIV, {reals(2, 2, {2, 4, M, 8}), real(2)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(parts(o.v), (std::vector<double>{1, 2, M, 4}));
    drain();
    // Division by zero is not an error for a matrix either: the code is 0 and each element is
    // missing.
    o = apply(TL_OP_DIV, {reals(1, 2, {2, 4}), real(0)});
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(parts(o.v), (std::vector<double>{M, M}));
}

TEST_F(TlArith, TemporariesHoldResultsAndVariablesStayUnchanged)
{
    // Both temporaries: the left one holds the sum.
    tl_matrix* a = reals(1, 2, {1, 2});
    outcome o = apply(TL_OP_ADD, {a, reals(1, 2, {3, 4})});
    EXPECT_EQ(o.v, a);
    EXPECT_EQ(o.v->lc, 1);
    drain();

    // A held left operand: the right temporary holds it, the left is intact.
    tl_matrix* x = reals(1, 2, {1, 2});
    tl_matrix* y = reals(1, 2, {3, 4});
    // The last list names the operands that a variable holds. x may not be overwritten, so the
    // difference goes into the storage of y, and the order of the operands still counts: 1 - 3 =
    // -2.
    o = apply(TL_OP_SUB, {x, y}, {x});
    EXPECT_EQ(o.v, y);
    EXPECT_EQ(parts(o.v), (std::vector<double>{-2, -2}));
    drain();
    // x can still be read after drain() because the test's own hold on it lasts until let_go().
    EXPECT_EQ(parts(x), (std::vector<double>{1, 2}));
    let_go({x});

    // Both held: a new value; the same for scalars.
    x = real(1);
    y = real(2);
    o = apply(TL_OP_ADD, {x, y}, {x, y});
    EXPECT_NE(o.v, x);
    EXPECT_NE(o.v, y);
    EXPECT_EQ(real_at(o.v, 0), 3);
    drain();
    EXPECT_EQ(real_at(x, 0), 1);
    let_go({x, y});

    // Negation: in place for a temporary, a copy for a variable.
    a = reals(1, 3, {1, MA, -2});
    // Besides turning the signs, negation reduces the extended code MA to plain M.
    o = apply(TL_OP_NEG, {a});
    EXPECT_EQ(o.v, a);
    EXPECT_EQ(parts(o.v), (std::vector<double>{-1, M, 2}));
    drain();
    x = reals(1, 2, {1, 2});
    o = apply(TL_OP_NEG, {x}, {x});
    EXPECT_NE(o.v, x);
    EXPECT_EQ(parts(o.v), (std::vector<double>{-1, -2}));
    drain();
    EXPECT_EQ(parts(x), (std::vector<double>{1, 2}));
    let_go({x});

    o = apply(TL_OP_NEG, {str("a")});
    EXPECT_EQ(o.code, 3251);
}

TEST_F(TlArith, BreakStopsTheCountedPathsOnly)
{
    break_flag = 1;
    outcome o = apply(TL_OP_ADD, {real(1), real(2)});  // the scalar path counts no step
    ASSERT_EQ(o.code, 0);
    EXPECT_EQ(real_at(o.v, 0), 3);
    drain();
    // Division and power notice the break even for two real scalars, unlike the addition above.
    // String addition does so too, although both strings are 1 x 1.
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
    } rows[] = {
        {TL_OP_ADD, reals(1, 2, {1, 2}), reals(1, 2, {1, 2})},
        {TL_OP_ADD, str("a"), str("b")},
        {TL_OP_DIV, real(1), real(2)},
        {TL_OP_DIV, reals(1, 2, {1, 2}), real(2)},
        {TL_OP_POW, real(1), real(2)},
    };
    for (const row& r : rows) {
        // Set again for each row, so no row depends on whether the one before left the flag
        // standing.
        break_flag = 1;
        o = apply(r.op, {r.a, r.b});
        EXPECT_EQ(o.code, TL_ERR_BREAK) << r.op;
        drain();
    }
    // The flag is global and would otherwise stop counted operations in later tests.
    break_flag = 0;
}

TEST(TlComplexKernels, ProductsQuotientsAndPowers)
{
    using kernel = void (*)(double*, double*, double, double, double, double);
    // Each kernel takes (a + bi) and (c + di) and writes re and im. For example (1 + 2i)(3 + 4i) =
    // (3 - 8) + (4 + 6)i = -5 + 10i. A missing part in either operand, an overflow or a zero
    // divisor makes both parts missing.
    struct row {
        kernel k;
        double a, b, c, d, re, im;
    } rows[] = {
        {tlb_cx_mul, 1, 2, 3, 4, -5, 10},
        {tlb_cx_mul, M, 0, 1, 1, M, M},
        {tlb_cx_mul, 1, 1, 1, MA, M, M},
        {tlb_cx_mul, 1e300, 0, 1e300, 0, M, M},
        {tlb_cx_div, 1, 2, 1, 2, 1, 0},
        {tlb_cx_div, 1e300, 1e300, 1e300, 1e300, 1, 0},  // no overflow in the divisor's squares
        {tlb_cx_div, 1, 1, 0, 0, M, M},
        {tlb_cx_div, 1, M, 1, 0, M, M},
        {tlb_cx_pow, 0, 1, 2, 0, -1, 0},  // i^2, exactly
        {tlb_cx_pow, 2, 0, 0, 0, 1, 0},
        {tlb_cx_pow, 0, 0, 0, 1, 0, 0},   // a zero base
        {tlb_cx_pow, 0, 1, 0, 0, 1, 0},   // a zero exponent
        {tlb_cx_pow, -4, 0, 0.5, 0, 0, 2},
        {tlb_cx_pow, M, 0, 1, 0, M, M},
        {tlb_cx_pow, 1, 0, MA, 0, M, M},
    };
    for (const row& r : rows) {
        double re = 0, im = 0;
        r.k(&re, &im, r.a, r.b, r.c, r.d);
        EXPECT_NEAR(re, r.re, 1e-15) << r.a << " " << r.b << " " << r.c << " " << r.d;
        EXPECT_NEAR(im, r.im, 1e-15) << r.a << " " << r.b << " " << r.c << " " << r.d;
        if (r.re == M) EXPECT_EQ(re, M);
    }
    // e to the power i pi/2 is exactly i, and its inverse exactly -i.
    double re, im;
    // The cosine of this double is about 6e-17 in plain floating point, so expecting exactly 0
    // requires the kernel to treat quarter turns specially.
    tlb_cx_exp(&re, &im, 0, 3.141592653589793 / 2);
    EXPECT_EQ(re, 0);
    EXPECT_EQ(im, 1);
    tlb_cx_exp(&re, &im, 0, -3.141592653589793 / 2);
    EXPECT_EQ(im, -1);
    tlb_cx_log(&re, &im, -1, 0);
    EXPECT_NEAR(re, 0, 1e-15);
    // The logarithm of -1 takes its angle as +pi, not -pi.
    EXPECT_EQ(im, 3.141592653589793);
}

}  // namespace

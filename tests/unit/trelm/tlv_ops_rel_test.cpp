/*
 * Runs comparison, logical and negation opcodes through the fixture's apply and checks the error
 * code, the result and, where it matters, the printed message and the condition flag. Whole-value
 * equality and the symmetry tests skip the opcodes and are called directly on built values.
 * Operands named in apply's second list are held by the test: they must come through unchanged and
 * are passed to let_go at the end, while other operands are temporaries whose storage an operator
 * may take for its result. A result has to be read before drain, which closes each round.
 */
#include "trelm/vm/tlv_ops_rel.h"

#include <gtest/gtest.h>

#include "trelm/tl_ops_fixture.h"
#include "trelm/vm/tlv_symmetry.h"

namespace {

using namespace tl_ops_test;

using TlRel = TlOperators;

// A struct instance: a pointer value whose slots hold the members.
tl_matrix* instance(std::initializer_list<tl_matrix*> members)
{
    // The value is one row with a slot per member, filled in argument order, so two instances
    // compare slot by slot only if their members were listed in the same order.
    tl_matrix* in = tl_new_matrix(TL_POINTER, 1, static_cast<int32_t>(members.size()));
    int64_t k = 0;
    for (tl_matrix* m : members) tl_ptr_slot_set(static_cast<void**>(in->data), k++, m);
    return in;
}

TEST_F(TlRel, ComparisonsGiveOneTruthValueAndSetTheConditionFlag)
{
    // An ordering holds only if it holds for each pair of elements: (1,2) < (2,3) gives 1, but
    // (1,2) < (2,2) gives 0 because 2 < 2 fails. Empty operands give 1 for <= and >= but 0 for <
    // and >, although no pair fails. Missing values sort above 1e300 and among themselves, and
    // strings sort with upper case before lower case. Equality across types, as in "a" == 1, is
    // plain false and not an error.
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
        double want;
    } rows[] = {
        {TL_OP_EQ, real(1), real(1), 1},
        {TL_OP_EQ, real(M), real(M), 1},
        {TL_OP_EQ, real(M), real(MA), 0},
        {TL_OP_LT, real(MA), real(MB), 1},
        {TL_OP_LT, real(5), real(M), 1},
        {TL_OP_GE, real(M), real(1e300), 1},
        {TL_OP_NE, real(1), real(2), 1},
        {TL_OP_EQ, reals(1, 2, {1, 2}), reals(1, 2, {1, 2}), 1},
        {TL_OP_EQ, reals(1, 2, {1, 2}), reals(2, 1, {1, 2}), 0},  // no error for other shapes
        {TL_OP_NE, reals(1, 2, {1, 2}), reals(2, 1, {1, 2}), 1},
        {TL_OP_LT, reals(1, 2, {1, 2}), reals(1, 2, {2, 3}), 1},
        {TL_OP_LT, reals(1, 2, {1, 2}), reals(1, 2, {2, 2}), 0},
        {TL_OP_LE, reals(1, 2, {1, 2}), reals(1, 2, {1, 2}), 1},
        {TL_OP_GT, reals(1, 2, {3, 2}), reals(1, 2, {1, 2}), 0},
        {TL_OP_EQ, reals(0, 2, {}), reals(0, 2, {}), 1},
        {TL_OP_LE, reals(0, 2, {}), reals(0, 2, {}), 1},
        {TL_OP_GE, reals(2, 0, {}), reals(2, 0, {}), 1},
        {TL_OP_LT, reals(0, 2, {}), reals(0, 2, {}), 0},
        {TL_OP_GT, reals(0, 2, {}), reals(0, 2, {}), 0},
        {TL_OP_NE, reals(0, 2, {}), reals(0, 2, {}), 0},
        {TL_OP_EQ, str("abc"), str("abc"), 1},
        {TL_OP_LT, str("abc"), str("abd"), 1},
        {TL_OP_LT, str("ab"), str("abc"), 1},
        {TL_OP_LT, str(""), str("a"), 1},
        {TL_OP_LT, str("B"), str("a"), 1},
        {TL_OP_GE, strs(1, 2, {"b", "a"}), strs(1, 2, {"a", "a"}), 1},
        {TL_OP_GT, strs(1, 2, {"b", "a"}), strs(1, 2, {"a", "a"}), 0},
        {TL_OP_EQ, str("a"), real(1), 0},
        {TL_OP_LT, real(-3), cx1(0, 2), 0},  // magnitudes 3 and 2
        {TL_OP_LT, real(1), cx1(1, 1), 1},
        {TL_OP_EQ, cx1(1, 0), real(1), 1},
        {TL_OP_EQ, real(1), cx1(1, M), 1},
        {TL_OP_EQ, cx1(1, 2), real(1), 0},
        {TL_OP_EQ, cx1(1, 2), cx1(1, 2), 1},
        {TL_OP_LE, cx1(M, 0), cx1(MA, 0), 1},  // every missing magnitude is "."
    };
    for (const row& r : rows) {
        // Expected flags are 0 or 1, so starting from -1 exposes an operator that never sets the
        // flag.
        tl_regs.cond = -1;
        outcome o = apply(r.op, {r.a, r.b});
        ASSERT_EQ(o.code, 0) << r.op << o.out;
        ASSERT_EQ(o.v->cu2, TL_REAL);
        // Opcodes repeat in the table, so the message adds the row index; the subtraction works
        // because r is a reference into rows, not a copy.
        EXPECT_EQ(real_at(o.v, 0), r.want) << "opcode " << r.op << ", row " << (&r - rows);
        EXPECT_EQ(tl_regs.cond, r.want) << "opcode " << r.op << ", row " << (&r - rows);
        drain();
    }
}

TEST_F(TlRel, FailuresOfTheOrderingAndLogicalOperators)
{
    // g stands as an operand in two rows and is destroyed by hand after the loop, so it has to
    // outlive both of them.
    tl_function* g = make_fn("g", {1420, 1420, 3});
    ++g->lc;
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;  // NULL for !
        int32_t code;
        // Null means that only the code is checked for this row.
        const char* line;
    } rows[] = {
        {TL_OP_LT, reals(1, 2, {1, 2}), reals(1, 3, {1, 2, 3}), 3200,
         "                     f():  3200  conformability error\n"},
        {TL_OP_LT, str("a"), real(1), 3250, nullptr},
        {TL_OP_GE, real(1), str("a"), 3250, nullptr},
        {TL_OP_LT, tl_new_matrix(TL_POINTER, 1, 1), tl_new_matrix(TL_POINTER, 1, 1), 3012,
         "                     f():  3012  undefined operation on pointer (e.g., p1>p2)\n"},
        {TL_OP_GT, tl_new_matrix(TL_POINTER, 1, 1), real(1), 3250, nullptr},
        {TL_OP_EQ, reinterpret_cast<tl_matrix*>(g), real(1), 3102, nullptr},
        {TL_OP_LE, real(1), reinterpret_cast<tl_matrix*>(g), 3102, nullptr},
        {TL_OP_AND, reals(1, 2, {1, 1}), real(1), 3204,
         "                       &:  3204  matrix found where scalar required\n"},
        {TL_OP_AND, str("a"), real(1), 3250, "                       &:  3250  type mismatch\n"},
        {TL_OP_OR, real(1), cx1(1, 1), 3250, "                       |:  3250  type mismatch\n"},
        {TL_OP_NOT, str("a"), nullptr, 3253, "                     f():  3253  nonreal found where real required\n"},
    };
    for (const row& r : rows) {
        // A null b selects the call with one operand, the form that negation needs.
        outcome o = r.b ? apply(r.op, {r.a, r.b}) : apply(r.op, {r.a});
        EXPECT_EQ(o.code, r.code) << r.op;
        // Only the start of the output is compared, so further text may follow. Output that is too
        // short still fails, since substr then returns less than the expected line.
        if (r.line) EXPECT_EQ(o.out.substr(0, strlen(r.line)), r.line);
        drain();
    }
    tl_fn_destroy(g);
}

TEST_F(TlRel, LogicalOperatorsAndNot)
{
    // Used by the last row, where it counts as false: p & 1 gives 0 without an error.
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);  // an empty pointer
    struct row {
        int32_t op;
        tl_matrix* a;
        tl_matrix* b;
        double want;
    } rows[] = {
        {TL_OP_AND, real(1), real(M), 1},
        {TL_OP_AND, real(1), real(0), 0},
        {TL_OP_OR, real(0), real(0), 0},
        {TL_OP_OR, real(0), real(-2), 1},
        {TL_OP_AND, p, real(1), 0},
    };
    for (const row& r : rows) {
        // 7 is not a truth value, so any write of a result to the flag would show.
        tl_regs.cond = 7;
        outcome o = apply(r.op, {r.a, r.b});
        ASSERT_EQ(o.code, 0) << o.out;
        EXPECT_EQ(real_at(o.v, 0), r.want) << r.op;
        EXPECT_EQ(tl_regs.cond, 7);  // the logical operators leave the flag alone
        EXPECT_EQ(tl_regs.bi_name, nullptr);
        drain();
    }

    tl_matrix* t = reals(1, 3, {0, 1, M});
    outcome o = apply(TL_OP_NOT, {t});
    EXPECT_EQ(o.v, t);  // a temporary is negated in place
    // Only zero negates to 1; missing counts as true, so (0, 1, .) becomes (1, 0, 0).
    EXPECT_EQ(parts(o.v), (std::vector<double>{1, 0, 0}));
    drain();
    tl_matrix* x = reals(1, 2, {0, 5});
    // x is held this time, so the result must be a new matrix.
    o = apply(TL_OP_NOT, {x}, {x});
    EXPECT_NE(o.v, x);
    EXPECT_EQ(parts(o.v), (std::vector<double>{1, 0}));
    drain();
    // Checked after drain, so this covers both the operator and the cleanup of its result.
    EXPECT_EQ(parts(x), (std::vector<double>{0, 5}));
    let_go({x});
}

TEST_F(TlRel, ScalarComparisonsReuseATemporaryAndLeaveVariablesAlone)
{
    tl_matrix* a = real(2);
    tl_matrix* b = real(3);
    outcome o = apply(TL_OP_LT, {a, b});
    // With two temporaries the left one is reused: a held 2 and now holds the truth value 1.
    EXPECT_EQ(o.v, a);
    EXPECT_EQ(real_at(o.v, 0), 1);
    drain();

    // A held left operand: the right temporary takes the result, in the
    // left operand's place on the stack.
    tl_matrix* x = real(2);
    b = real(2);
    o = apply(TL_OP_EQ, {x, b}, {x});
    EXPECT_EQ(o.v, b);
    EXPECT_EQ(real_at(o.v, 0), 1);
    // Two operands went in and one result remains, so no stale entry for x or b is left behind.
    EXPECT_EQ(depth_of_stack(), 1);
    drain();
    EXPECT_EQ(real_at(x, 0), 2);
    let_go({x});

    // Ordering scalars counts no step; equality does.
    break_flag = 1;
    // A break is already pending here, yet the comparison must finish with code 0.
    o = apply(TL_OP_LE, {real(1), real(2)});
    EXPECT_EQ(o.code, 0);
    drain();
    // Set again so that the equality test starts with a pending break whatever the previous call
    // did to the flag.
    break_flag = 1;
    o = apply(TL_OP_EQ, {real(1), real(2)});
    EXPECT_EQ(o.code, TL_ERR_BREAK);
    // Cleared so that the pending break does not stop whatever runs next.
    break_flag = 0;
}

TEST_F(TlRel, WholeValueEqualityOfPointersAndInstances)
{
    tl_matrix* target = real(1);
    tl_matrix* other = real(1);
    tl_matrix* p1 = tl_new_matrix(TL_POINTER, 1, 1);
    tl_matrix* p2 = tl_new_matrix(TL_POINTER, 1, 1);
    tl_matrix* p3 = tl_new_matrix(TL_POINTER, 1, 1);
    tl_ptr_slot_set(static_cast<void**>(p1->data), 0, target);
    tl_ptr_slot_set(static_cast<void**>(p2->data), 0, target);
    // target and other both hold 1, so p3 differs from p1 only in which matrix it points to.
    // Pointers compare by target identity, not by the value found there.
    tl_ptr_slot_set(static_cast<void**>(p3->data), 0, other);
    EXPECT_TRUE(tl_values_equal(p1, p2));
    EXPECT_FALSE(tl_values_equal(p1, p3));

    // Two instances with members equal value by value are equal.
    tl_matrix* i1 = instance({real(1), str("a")});
    tl_matrix* i2 = instance({real(1), str("a")});
    tl_matrix* i3 = instance({real(1), str("b")});
    EXPECT_TRUE(tl_struct_equal(i1, i2));
    EXPECT_FALSE(tl_struct_equal(i1, i3));
    // Null equals only null; it is not treated as an instance without members.
    EXPECT_FALSE(tl_struct_equal(i1, nullptr));
    EXPECT_TRUE(tl_struct_equal(nullptr, nullptr));
    tl_matrix* s1 = tl_new_matrix(TL_STRUCT, 1, 1);
    tl_matrix* s2 = tl_new_matrix(TL_STRUCT, 1, 1);
    tl_ptr_slot_set(static_cast<void**>(s1->data), 0, i1);
    tl_ptr_slot_set(static_cast<void**>(s2->data), 0, i2);
    // s1 and s2 hold different instances, so this passes only if the comparison goes into the
    // members instead of comparing slots as it does for pointers.
    EXPECT_TRUE(tl_values_equal(s1, s2));
    EXPECT_FALSE(tl_values_equal(s1, p1));
    // target, other, i1 and i2 sit in slots of the values listed here, so they are not named; i3
    // was never stored in a slot and needs its own entry.
    for (tl_matrix* v : {p1, p2, p3, s1, s2, i3}) tl_free_value(v);
}

TEST_F(TlRel, SymmetryTestsAreExactForEveryElementType)
{
    // Doubles near 2 are about 4.4e-16 apart, so 2 + 1e-15 is a different number and the second
    // matrix fails: there is no tolerance. A matrix that isn't square fails, the 0 by 0 one passes
    // both tests, and two missing values match. The diagonal 1+1i is symmetric but differs from
    // its conjugate 1-1i, so it is not Hermitian. String matrices can be symmetric but are not
    // Hermitian.
    tl_matrix* v[] = {
        reals(2, 2, {1, 2, 2, 1}),
        reals(2, 2, {1, 2, 2 + 1e-15, 1}),
        reals(1, 2, {1, 1}),
        reals(0, 0, {}),
        cx(2, 2, {{1, 0}, {2, 3}, {2, 3}, {1, 0}}),   // symmetric, not Hermitian
        cx(2, 2, {{1, 0}, {2, 3}, {2, -3}, {1, 0}}),  // Hermitian
        cx(1, 1, {{1, 1}}),                           // a complex diagonal
        strs(2, 2, {"a", "b", "b", "c"}),
        strs(2, 2, {"a", "b", "B", "c"}),
        reals(3, 3, {1, M, 3, M, 5, 6, 3, 6, 9}),
    };
    int want_sym[] = {1, 0, 0, 1, 1, 0, 1, 1, 0, 1};
    int want_herm[] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 1};
    // The loop length comes from v alone, so a new matrix needs an entry at the same position in
    // both want arrays.
    for (size_t k = 0; k < std::size(v); ++k) {
        EXPECT_EQ(tlb_is_symmetric(v[k]), want_sym[k]) << k;
        EXPECT_EQ(tlb_is_hermitian(v[k]), want_herm[k]) << k;
        tl_free_value(v[k]);
    }
}

}  // namespace

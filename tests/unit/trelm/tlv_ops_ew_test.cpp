// The colon operators on what no typed statement reaches: which operand
// takes the result in place, view operands read through the dataset, and
// a Break in the middle of a driver.
#include "trelm/vm/tlv_ops_ew.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events.h"
#include "trelm/tl_view_fixture.h"

namespace {

using tl_ops_test::M;

class TlEw : public TlOperatorViews {
protected:
    void SetUp() override
    {
        TlOperatorViews::SetUp();
        load({10, 20, 30});
    }
    void TearDown() override
    {
        break_flag = 0;
        TlOperatorViews::TearDown();
    }
};

// The operand the broadcast case names takes the result when the stack is
// its only holder; a held operand never changes.
TEST_F(TlEw, ResultReusesAnOperandOnlyWhenTheStackHoldsItAlone)
{
    struct {
        int32_t op;
        int32_t lr, lc, rr, rc;
        bool held_left, held_right;
        int which;  // 0 new, 1 left, 2 right
    } cases[] = {
        {TL_OP_EW_MUL, 2, 2, 2, 2, false, false, 1}, {TL_OP_EW_MUL, 2, 2, 2, 2, true, false, 2},
        {TL_OP_EW_MUL, 2, 2, 2, 2, true, true, 0},   {TL_OP_EW_ADD, 2, 2, 2, 1, false, false, 1},
        {TL_OP_EW_ADD, 2, 1, 2, 2, false, false, 2}, {TL_OP_EW_ADD, 1, 1, 2, 2, false, false, 2},
        {TL_OP_EW_ADD, 2, 2, 1, 2, true, false, 0},  {TL_OP_EW_GT, 2, 2, 1, 1, false, false, 1},
    };
    for (const auto& c : cases) {
        tl_matrix* a = tl_new_matrix(TL_REAL, c.lr, c.lc);
        tl_matrix* b = tl_new_matrix(TL_REAL, c.rr, c.rc);
        for (int64_t k = 0; k < int64_t(c.lr) * c.lc; ++k) static_cast<double*>(a->data)[k] = 1.0 + k;
        for (int64_t k = 0; k < int64_t(c.rr) * c.rc; ++k) static_cast<double*>(b->data)[k] = 2.0;
        std::vector<tl_matrix*> held;
        if (c.held_left) held.push_back(a);
        if (c.held_right) held.push_back(b);
        for (tl_matrix* h : held) ++h->lc;
        outcome r = apply(c.op, {a, b});
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.v == a ? 1 : r.v == b ? 2 : 0, c.which) << c.op << " " << c.lr << "x" << c.lc;
        if (c.held_left) EXPECT_EQ(static_cast<double*>(a->data)[0], 1.0);
        for (tl_matrix* h : held) tl_release(h);
        tl_pop();
    }
}

TEST_F(TlEw, ViewOperandsReadTheCells)
{
    // Rows past the data read ".".
    outcome r = apply(TL_OP_EW_MUL, {view(TL_REAL, 1, 2, 3), reals(3, 2, {1, 2, 3, 4, 5, 6})});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{20, 40, 90, 120, M, M}));
    tl_pop();

    r = apply(TL_OP_EW_LT, {reals(1, 1, {15}), view(TL_REAL, 1, 1, 3)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{0, 1, 1}));
    tl_pop();

    r = apply(TL_OP_EW_ADD, {view(TL_STRING, 2, 2, 2), str("!")});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(str_at(r.v, 0), "s2!");
    EXPECT_EQ(str_at(r.v, 1), "s3!");
    tl_pop();

    r = apply(TL_OP_EW_MUL, {view(TL_STRING, 2, 3, 2), reals(1, 1, {2})});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(str_at(r.v, 0), "s3s3");
    EXPECT_EQ(str_at(r.v, 1), "");  // past the data
    tl_pop();

    r = apply(TL_OP_EW_EQ, {cx(1, 2, {{10, 0}, {20, 1}}), view(TL_REAL, 1, 1, 1)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{1, 0}));
    tl_pop();

    // A view is never written: the result is a new value.
    r = apply(TL_OP_EW_ADD, {view(TL_REAL, 1, 1, 3), reals(1, 1, {1})});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{11, 21, 31}));
    EXPECT_EQ(ds_get_num(ds.get(), 1, 1), 10);
    tl_pop();
}

TEST_F(TlEw, BreakStopsEveryDriverWithItsOperandsInPlace)
{
    for (int32_t op : {TL_OP_EW_MUL, TL_OP_EW_ADD, TL_OP_EW_EQ}) {
        for (int complex = 0; complex < 2; ++complex) {
            break_flag = 1;
            tl_matrix* a = complex ? cx(2, 1, {{1, 1}, {2, 2}}) : reals(2, 1, {1, 2});
            outcome r = apply(op, {a, reals(2, 1, {3, 4})});
            break_flag = 0;
            EXPECT_EQ(r.code, 1) << op << " " << complex;
        }
    }
    break_flag = 1;
    outcome r = apply(TL_OP_EW_ADD, {strs(2, 1, {"a", "b"}), str("c")});
    break_flag = 0;
    EXPECT_EQ(r.code, 1);
}

}  // namespace

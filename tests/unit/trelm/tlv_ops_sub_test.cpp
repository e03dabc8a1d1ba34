// Subscripts over views onto the dataset, which no command can make yet:
// reading and writing cells through list and range subscripts, views as
// subscripts, and the refusal of views over operated variables.
#include "trelm/vm/tlv_ops_sub.h"

#include <gtest/gtest.h>

#include "data/cells.h"
#include "data/data_fixture.h"
#include "trelm/tl_ops_fixture.h"
#include "trelm/vm/tlv_view.h"

using tl_ops_test::M;

namespace {

// Each test starts from five observations in which x is the observation number o, y is 10 * o and
// s is a text of o letters, so a value read through a view tells which cell it came from.
class TlSubViews : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "y", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 5, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 5, 1), 0);
        const char* texts[] = {"a", "bb", "ccc", "dddd", "eeeee"};
        for (uint32_t o = 1; o <= 5; ++o) {
            // Variables and observations are numbered from 1, while texts is indexed from 0.
            ds_set_num(ds_.get(), 1, o, o);
            ds_set_num(ds_.get(), 2, o, 10.0 * o);
            ds_set_str(ds_.get(), 3, o, texts[o - 1]);
        }
    }
    void TearDown() override
    {
        // Runs before the dataset goes away, because values left by a test may still be views onto
        // it. The base fixture is torn down last, mirroring SetUp.
        drain();
        ds_.reset();
        TlOperators::TearDown();
    }

    // A range view of rows observations from first over the variables.
    static tl_matrix* view(int16_t type, int8_t org, int32_t first, int32_t rows, std::initializer_list<int32_t> vars)
    {
        tl_matrix* v = tl_new_view(type, org, rows, static_cast<int32_t>(vars.size()));
        int32_t j = 0;
        // Column j of the view shows the j-th listed variable, and row r shows observation first +
        // r - 1.
        for (int32_t x : vars) tl_view_cols(v)[j++] = x;
        if (org == TL_VIEW_OPVAR_RANGE) tl_view_set_context(v, nullptr);
        *tl_view_first(v) = first;
        return v;
    }
    // The variable comes first here, the reverse of the row and column order of the subscripts:
    // row 1, column 2 of a view that starts at observation 2 is cell(2, 2).
    double cell(uint32_t var, uint32_t obs) const { return ds_get_num(ds_.get(), var, obs); }
    std::string text(uint32_t var, uint32_t obs) const
    {
        char buf[TL_VIEW_STRBUF];
        // Returning a std::string copies the text before buf goes out of scope.
        return ds_get_str(ds_.get(), var, obs, buf);
    }

    ds_ptr ds_;
};

// Observations 2 to 4 of x and y: (2,20 \ 3,30 \ 4,40).
TEST_F(TlSubViews, ListAndRangeSubscriptsReadThroughTheView)
{
    struct read_case {
        const char* what;
        int32_t op;
        std::vector<tl_matrix*> subs;
        int32_t rows, cols;
        std::vector<double> want;
    };
    const std::vector<read_case> cases = {
        {"one cell", TL_OP_SUB2_GET, {real(2), real(2)}, 1, 1, {30}},
        {"a column", TL_OP_SUB2_GET, {real(M), real(1)}, 3, 1, {2, 3, 4}},
        {"listed rows", TL_OP_SUB2_GET, {reals(1, 2, {3, 1}), real(M)}, 2, 2, {4, 40, 2, 20}},
        {"listed cells", TL_OP_SUB2_GET, {reals(1, 2, {3, 1}), reals(1, 1, {2})}, 2, 1, {40, 20}},
        {"a block", TL_OP_RANGE_GET, {reals(2, 2, {2, 1, 3, 2})}, 2, 2, {3, 30, 4, 40}},
        {"an open block", TL_OP_RANGE_GET, {reals(2, 2, {M, 2, 2, M})}, 2, 1, {20, 30}},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, since it is passed as a temporary and not held.
        tl_matrix* v = view(TL_REAL, TL_VIEW_RANGE, 2, 3, {1, 2});
        std::vector<tl_matrix*> ops{v};
        ops.insert(ops.end(), c.subs.begin(), c.subs.end());
        outcome r = c.subs.size() == 2 ? apply(c.op, {ops[0], ops[1], ops[2]}) : apply(c.op, {ops[0], ops[1]});
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.v->cu3, 0);
        EXPECT_EQ(r.v->u1, c.rows);
        EXPECT_EQ(r.v->u2, c.cols);
        EXPECT_EQ(parts(r.v), c.want);
        drain();
    }
}

TEST_F(TlSubViews, ViewSubscriptsSelectTheirCellsValues)
{
    // x over observations 3 and 1 as a column: rows 3 and 1 of m.
    tl_matrix* i = tl_new_view(TL_REAL, TL_VIEW_LIST, 2, 1);
    tl_view_cols(i)[0] = 1;
    tl_view_obs(i)[0] = 3;
    tl_view_obs(i)[1] = 1;
    // The subscripts are the values of x, 3 and 1, so column 2 yields 6 from row 3 and then 2 from
    // row 1. The result is left for TearDown to drain.
    outcome r = apply(TL_OP_SUB2_GET, {reals(3, 2, {1, 2, 3, 4, 5, 6}), i, real(2)});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(parts(r.v), (std::vector<double>{6, 2}));
}

TEST_F(TlSubViews, AssignmentsWriteTheDataset)
{
    tl_matrix* v = view(TL_REAL, TL_VIEW_RANGE, 2, 3, {1, 2});
    // A store takes the new value first, then the target, then the subscripts. v is held because
    // all four stores go through it.
    outcome r = apply(TL_OP_SUB2_STORE, {real(99), v, real(1), real(2)}, {v});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(cell(2, 2), 99);
    drain();

    // Rows 2 and 3 of the view are observations 3 and 4, so -3 and -4 land there in x.
    r = apply(TL_OP_SUB2_STORE, {reals(2, 1, {-3, -4}), v, reals(1, 2, {2, 3}), real(1)}, {v});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(cell(1, 3), -3);
    EXPECT_EQ(cell(1, 4), -4);
    drain();

    // Row 3 with a missing column covers the whole row, so 7 replaces the -4 stored just before
    // and 70 goes to y.
    r = apply(TL_OP_RANGE_STORE, {reals(1, 2, {7, 70}), v, reals(1, 2, {3, M})}, {v});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(cell(1, 4), 7);
    EXPECT_EQ(cell(2, 4), 70);
    drain();

    r = apply(TL_OP_SUB2_STORE, {str("a"), v, real(1), real(1)}, {v});
    EXPECT_EQ(r.code, 3253);
    // The refused store must leave x at its initial value for observation 2.
    EXPECT_EQ(cell(1, 2), 2);
    drain();
    let_go({v});
}

TEST_F(TlSubViews, StringViewsReadAndTakeText)
{
    tl_matrix* s = view(TL_STRING, TL_VIEW_RANGE, 1, 5, {3});
    outcome r = apply(TL_OP_SUB2_GET, {s, real(2), real(1)}, {s});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(str_at(r.v, 0), "bb");
    drain();

    // From row 4 to the end, since missing as the second limit means the last row.
    r = apply(TL_OP_RANGE_GET, {s, reals(2, 1, {4, M})}, {s});
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_EQ(r.v->u1, 2);
    EXPECT_EQ(str_at(r.v, 0), "dddd");
    EXPECT_EQ(str_at(r.v, 1), "eeeee");
    drain();

    // With a single column, one subscript is enough to name the row.
    r = apply(TL_OP_SUB1_STORE, {str("zz"), s, real(1)}, {s});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(text(3, 1), "zz");
    drain();

    r = apply(TL_OP_SUB1_STORE, {real(1), s, real(1)}, {s});
    EXPECT_EQ(r.code, 3254);
    // Still the text of the previous store, so the refused number changed nothing.
    EXPECT_EQ(text(3, 1), "zz");
    drain();
    let_go({s});
}

TEST_F(TlSubViews, ViewsOverOperatedVariablesAreRefused)
{
    // As a reading subscript, after the test for a real subscript.
    tl_matrix* op = view(TL_REAL, TL_VIEW_OPVAR_RANGE, 1, 1, {1});
    // The view's only cell is x at observation 1, which is 1 and would be a valid row number; the
    // refusal is about the kind of view, not its value.
    outcome r = apply(TL_OP_SUB2_GET, {reals(2, 2, {1, 2, 3, 4}), op, real(1)}, {op});
    EXPECT_EQ(r.code, 3206);
    drain();
    // As any operand of a store, before the test for a temporary target.
    r = apply(TL_OP_SUB2_STORE, {op, reals(1, 1, {0}), real(1), real(1)}, {op});
    EXPECT_EQ(r.code, 3206);
    drain();
    // This time the view is the target of the store, with the same code expected.
    r = apply(TL_OP_SUB1_STORE, {real(1), op, real(1)}, {op});
    EXPECT_EQ(r.code, 3206);
    drain();
    let_go({op});
}

}  // namespace

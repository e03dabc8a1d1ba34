// Views onto the dataset: the cell each element stands for, reads and
// writes outside the dataset (including numbers of 0 and below), string
// cells, op.var views over a stand-in expanded-variable table, the upkeep
// when the dataset moves, and views passing through the value code
// (copy, materialisation, display, destruction).
#include "trelm/vm/tlv_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/hooks.h"
#include "support/output_capture.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_display.h"
#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_views.h"
#include "matrix/hooks.h"
#include "trelm/tl_view_fixture.h"
#include "trelm/tl_vm_fixture.h"

namespace {

constexpr uint32_t N = 20;

// The tables of op.var views: real factor-variable tables at the view level.
// "c.b#c.x b" reads b * x (1.5 o^2) in column 0 and b (o) in column 1.
tl_fv_table* table(const char* text)
{
    tl_fv_table* t = nullptr;
    int ops = 0;
    EXPECT_EQ(fvl::fv_view_table(text, 0, &t, &ops), 0) << text;
    EXPECT_EQ(ops, 1) << text;
    return t;
}

bool any_view_table()
{
    return obj_next(nullptr, nullptr, fvl::fv_kind(fvl::FVK_TOC, fvl::FV_VIEW_LEVEL), nullptr) != nullptr;
}

class TlView : public TlVm {
protected:
    void SetUp() override
    {
        TlVm::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds));
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, "b", "%8.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), 5, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
        for (uint32_t o = 1; o <= N; ++o) {
            ds_set_num(ds.get(), 1, o, o * 1.5);
            ds_set_num(ds.get(), 2, o, o);
            ds_put_str(ds.get(), 3, o, ("s" + std::to_string(o)).c_str());
        }
    }
    void TearDown() override
    {
        TlVm::TearDown();
        for (int32_t l : {0, fvl::FV_VIEW_LEVEL}) fvl::fv_free_level(nullptr, l);
        ds.reset();
    }

    static tl_matrix* list_view(int16_t type, std::vector<int32_t> vars, std::vector<int32_t> obs)
    {
        tl_matrix* v =
            tl_new_view(type, TL_VIEW_LIST, static_cast<int32_t>(obs.size()), static_cast<int32_t>(vars.size()));
        for (size_t j = 0; j < vars.size(); ++j) tl_view_cols(v)[j] = vars[j];
        for (size_t i = 0; i < obs.size(); ++i) tl_view_obs(v)[i] = obs[i];
        return v;
    }
    static tl_matrix* opvar_view(int8_t org, tl_fv_table* ctx, std::vector<int32_t> cols, int32_t first_or_rows)
    {
        const bool range = org == TL_VIEW_OPVAR_RANGE;
        tl_matrix* v = tl_new_view(TL_REAL, org, range ? 3 : first_or_rows, static_cast<int32_t>(cols.size()));
        tl_view_set_context(v, ctx);
        for (size_t j = 0; j < cols.size(); ++j) tl_view_cols(v)[j] = cols[j];
        if (range)
            *tl_view_first(v) = first_or_rows;
        else
            for (int32_t i = 0; i < first_or_rows; ++i) tl_view_obs(v)[i] = 2 * (i + 1);
        return v;
    }
    // Every cell of the dataset, to show that a write changed nothing.
    std::vector<std::string> cells() const
    {
        std::vector<std::string> all;
        char buf[2048];
        for (uint32_t o = 1; o <= ds_N; ++o) {
            all.push_back(std::to_string(ds_get_num(ds.get(), 1, o)) + "/" + std::to_string(ds_get_num(ds.get(), 2, o)));
            all.push_back(ds_get_str(ds.get(), 3, o, buf));
        }
        return all;
    }

    ds_ptr ds;
};

TEST_F(TlView, DescriptorSizesFollowTheOrganisation)
{
    struct {
        int8_t org;
        int32_t r, c;
        int64_t bytes;
    } rows[] = {{0, 2, 3, 48}, {1, 100, 3, 16}, {2, 5, 3, 32}, {3, 100, 3, 24}, {4, 5, 3, 40}};
    for (const auto& w : rows) EXPECT_EQ(tl_view_size(w.org, w.r, w.c), w.bytes) << int(w.org);
    tl_matrix* v = tl_new_view(TL_REAL, TL_VIEW_OPVAR_LIST, 5, 3);
    EXPECT_EQ(v->len, 40u);
    EXPECT_EQ(v->cu3, TL_VIEW_OPVAR_LIST);
    EXPECT_EQ(tl_view_context(v), nullptr);
    tl_free_matrix(v);
}

TEST_F(TlView, RangeViewMapsRowsFromItsFirstObservation)
{
    tl_matrix* v = range_view(TL_REAL, {1, 2}, 10, 15);
    EXPECT_EQ(tl_view_row_obs(v, 0), 10);
    EXPECT_EQ(tl_view_row_obs(v, 2), 12);
    EXPECT_EQ(tl_view_get_real(v, 2, 0), 18.0);
    EXPECT_EQ(tl_view_get_real(v, 2, 1), 12.0);
    EXPECT_EQ(tl_view_get_lin(v, 5), 12.0);  // row 2, column 1
    // Rows 11 to 14 lie past observation 20.
    EXPECT_EQ(tl_view_get_real(v, 10, 0), 30.0);
    EXPECT_EQ(tl_view_get_real(v, 11, 0), MV_SYS);
    const auto before = cells();
    tl_view_put_real(v, 11, 0, 7);
    EXPECT_EQ(cells(), before);

    tl_view_put_real(v, 0, 0, -2);
    tl_view_put_lin(v, 1, 300);  // a byte cell: out of its range, stored as "."
    EXPECT_EQ(ds_get_num(ds.get(), 1, 10), -2.0);
    EXPECT_EQ(ds_get_num(ds.get(), 2, 10), MV_SYS);

    // After observations are dropped, the rows past the new count read ".".
    ds_trunc_obs(ds.get(), 11);
    EXPECT_EQ(tl_view_get_real(v, 1, 0), 16.5);
    EXPECT_EQ(tl_view_get_real(v, 2, 0), MV_SYS);
    tl_free_matrix(v);
}

TEST_F(TlView, NumbersOfZeroAndBelowReadMissingAndAreNeverWritten)
{
    // Variables 0, -1 and 4 (past K); observations 0, -3 and 21 (past N).
    tl_matrix* v = list_view(TL_REAL, {1, 0, -1, 4}, {3, 0, -3, 21});
    tl_matrix* s = list_view(TL_STRING, {3, 0, -1}, {3, 0, -3});
    tl_matrix* r = range_view(TL_REAL, {1}, -1, 3);  // rows at observations -1, 0, 1
    const auto before = cells();
    for (int32_t i = 0; i < 4; ++i)
        for (int32_t j = 0; j < 4; ++j) {
            if (i == 0 && j == 0) continue;
            EXPECT_EQ(tl_view_get_real(v, i, j), MV_SYS) << i << "," << j;
            tl_view_put_real(v, i, j, 99);
        }
    char buf[TL_VIEW_STRBUF];
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            if (i == 0 && j == 0) continue;
            strcpy(buf, "junk");
            EXPECT_STREQ(tl_view_get_str(s, i, j, buf), "") << i << "," << j;
            tl_view_put_str(s, i, j, "zz");
        }
    EXPECT_EQ(tl_view_get_real(r, 0, 0), MV_SYS);
    EXPECT_EQ(tl_view_get_real(r, 1, 0), MV_SYS);
    EXPECT_EQ(tl_view_get_real(r, 2, 0), 1.5);
    tl_view_put_real(r, 0, 0, 5);
    tl_view_put_real(r, 1, 0, 5);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(tl_view_get_real(v, 0, 0), 4.5);
    for (tl_matrix* m : {v, s, r}) tl_free_matrix(m);
}

// The block reads give what the cell accessor gives, for every kind of
// view and every stretch of rows: range views running off either end of
// the dataset, list views with runs of consecutive observations broken by
// gaps, repeats, descents and numbers outside the dataset, variables that
// do not exist, a byte variable, and op.var views.
TEST_F(TlView, BlockReadsGiveWhatTheCellAccessorGives)
{
    tl_fv_table* ctx = table("c.b#c.x b");
    ASSERT_NE(ctx, nullptr);
    std::vector<int32_t> obs = {3, 4, 5, 6, 0, 7, 8, 8, 9, 2, 1, 21, 22, 19, 20, -4, 10, 11, 12, 13, 14, 15};
    tl_matrix* views[] = {
        range_view(TL_REAL, {1, 2, 0, 4, -1}, -2, 26),
        range_view(TL_REAL, {2, 1}, 5, 10),
        range_view(TL_REAL, {1, 1}, -2, 26),  // doubles only: the records' rows read whole
        list_view(TL_REAL, {2, 1, 5, 0}, obs),
        list_view(TL_REAL, {1, 2, 1}, obs),
        opvar_view(TL_VIEW_OPVAR_LIST, ctx, {0, 1}, 9),
    };
    for (tl_matrix* v : views) {
        const int32_t R = v->u1, C = v->u2;
        for (int32_t r0 = 0; r0 < R; ++r0)
            for (int32_t nr = 1; r0 + nr <= R; ++nr) {
                // Column by column, and all columns row by row with a
                // wider stride than the row (padding left untouched).
                std::vector<double> col(static_cast<size_t>(nr), 7.0);
                std::vector<double> rows(static_cast<size_t>(nr) * (C + 1), 7.0);
                tl_view_read_rows(v, r0, nr, 0, C, rows.data(), C + 1);
                for (int32_t j = 0; j < C; ++j) {
                    tl_view_read_col(v, j, r0, nr, col.data());
                    for (int32_t i = 0; i < nr; ++i) {
                        const double want = tl_view_get_real(v, r0 + i, j);
                        ASSERT_EQ(col[static_cast<size_t>(i)], want) << int(v->cu3) << " row " << r0 + i << " col " << j;
                        ASSERT_EQ(rows[static_cast<size_t>(i) * (C + 1) + j], want);
                    }
                }
                for (int32_t i = 0; i < nr; ++i) ASSERT_EQ(rows[static_cast<size_t>(i) * (C + 1) + C], 7.0);
            }
    }
    // A stretch of columns in the middle lands at the start of the row.
    double two[4];
    tl_view_read_rows(views[0], 3, 2, 1, 2, two, 2);
    EXPECT_EQ(two[0], tl_view_get_real(views[0], 3, 1));
    EXPECT_EQ(two[1], MV_SYS);
    EXPECT_EQ(two[2], tl_view_get_real(views[0], 4, 1));
    EXPECT_TRUE(tl_view_reads_in_parallel(views[3]));
    EXPECT_FALSE(tl_view_reads_in_parallel(views[5]));
    for (tl_matrix* m : views) tl_free_matrix(m);
}

TEST_F(TlView, StringViewsReadAndWriteStrCells)
{
    tl_matrix* s = range_view(TL_STRING, {3}, 2, 25);
    char buf[TL_VIEW_STRBUF];
    EXPECT_STREQ(tl_view_get_str(s, 0, 0, buf), "s2");
    EXPECT_STREQ(tl_view_get_str_lin(s, 9, buf), "s11");
    tl_view_put_str(s, 0, 0, "longer than five");
    EXPECT_STREQ(ds_get_str(ds.get(), 3, 2, buf), "longe");
    tl_view_put_str(s, 1, 0, "abc");
    tl_view_put_str(s, 2, 0, "");
    tl_view_put_str(s, 24, 0, "past");  // observation 26: nothing happens
    strcpy(buf, "junk");
    EXPECT_STREQ(tl_view_get_str(s, 24, 0, buf), "");

    alignas(4) char block[4 + TL_VIEW_STRBUF];
    struct {
        int32_t row;
        int32_t count;
        const char* text;
    } rows[] = {{1, 4, "abc"}, {2, 0, ""}, {24, 0, ""}};
    for (const auto& w : rows) {
        tl_view_get_strblk(s, w.row, 0, block);
        EXPECT_EQ(*reinterpret_cast<int32_t*>(block), w.count) << w.row;
        EXPECT_STREQ(block + 4, w.text);
    }
    // A view string compares with an array string as a string block would.
    tl_matrix* a = tl_new_matrix(TL_STRING, 1, 1);
    tl_str_set(static_cast<void**>(a->data), 0, "abc", 3);
    EXPECT_EQ(tl_str_compare(tl_view_get_strblk_lin(s, 1, block), static_cast<void**>(a->data)[0]), 0);
    // A numeric variable in a string view reads "".
    tl_matrix* n = range_view(TL_STRING, {1}, 1, 1);
    EXPECT_STREQ(tl_view_get_str(n, 0, 0, buf), "");
    for (tl_matrix* m : {s, a, n}) tl_free_matrix(m);
}

TEST_F(TlView, OpvarViewsReadThroughTheirTable)
{
    tl_fv_table* ctx = table("c.b#c.x b");
    ASSERT_NE(ctx, nullptr);
    tl_matrix* r = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {0, 1}, 19);
    tl_matrix* l = opvar_view(TL_VIEW_OPVAR_LIST, ctx, {1}, 3);
    fvl::fv_toc_retain(ctx);  // two views hold it
    EXPECT_EQ(tl_view_get_real(r, 0, 0), 19 * 28.5);
    EXPECT_EQ(tl_view_get_real(r, 1, 1), 20.0);
    EXPECT_EQ(tl_view_get_real(r, 2, 0), MV_SYS);  // observation 21
    EXPECT_EQ(tl_view_get_real(l, 2, 0), 6.0);
    const auto before = cells();
    tl_view_put_real(r, 0, 0, 1);
    EXPECT_EQ(cells(), before);

    EXPECT_EQ(tl_view_no_opvars(r), 1);
    EXPECT_EQ(tl_errcode, 3206);
    tl_errcode = 0;
    tl_matrix* s = range_view(TL_STRING, {3}, 1, 1);
    tl_matrix* p = range_view(TL_REAL, {1}, 1, 1);
    EXPECT_EQ(tl_view_no_opvars(s), 0);
    EXPECT_EQ(tl_view_no_opvars(p), 0);

    // Without time-series operators nothing is reloaded; with them, a
    // dataset without time settings fails.
    EXPECT_EQ(tl_view_refresh(r), 0);
    ctx->has_tsops = 1;
    EXPECT_EQ(tl_view_refresh(r), 1);
    EXPECT_EQ(tl_errcode, 3598);
    tl_errcode = 0;
    ctx->has_tsops = 0;
    EXPECT_EQ(tl_view_refresh(p), 0);

    // Destroying a view releases its reference; discarded contexts read ".".
    tl_free_matrix(l);
    EXPECT_EQ(ctx->refs, 1);
    tl_views_drop_contexts();
    EXPECT_EQ(tl_view_context(r), nullptr);
    EXPECT_EQ(tl_view_get_real(r, 0, 0), MV_SYS);
    EXPECT_EQ(tl_view_refresh(r), 0);
    tl_free_matrix(r);
    EXPECT_TRUE(any_view_table());
    fvl::fv_toc_release(ctx);
    EXPECT_FALSE(any_view_table());
    for (tl_matrix* m : {s, p}) tl_free_matrix(m);
}

TEST_F(TlView, AContextFreedElsewhereIsNotReleasedAgain)
{
    tl_fv_table* ctx = table("c.b#c.x");
    tl_matrix* r = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {0}, 1);
    fvl::fv_free_level(nullptr, fvl::FV_VIEW_LEVEL);  // the level was swept: the table is gone
    tl_free_matrix(r);  // (the sanitizers see any touch of the freed table)
    EXPECT_FALSE(any_view_table());

    // Once the views are told, they forget the swept tables and read ".".
    matrix_hooks.fv_view_tables_freed = tl_views_drop_contexts;
    ctx = table("c.b#c.x");
    r = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {0}, 2);
    EXPECT_EQ(tl_view_get_real(r, 0, 0), 6.0);
    fvl::fv_free_level(nullptr, fvl::FV_VIEW_LEVEL);
    EXPECT_EQ(tl_view_context(r), nullptr);
    EXPECT_EQ(tl_view_get_real(r, 0, 0), MV_SYS);
    tl_free_matrix(r);
    matrix_hooks = {};
}

// A view's table is parsed apart: it shares no record with the tables a
// command holds at level 0, and those stay where they were.
TEST_F(TlView, AViewsTableLeavesTheCommandsTablesAlone)
{
    fvl::fv_toc* cmd = nullptr;
    ASSERT_EQ(fvl::fv_parse_text("x i.b", fvl::fv_parse_opts{}, &cmd), 0);
    cmd_dispatch_block.fvtab = cmd;
    tl_fv_table* ctx = table("c.b#c.x x");
    EXPECT_EQ(fvl::fv_toc_level(cmd), 0);
    EXPECT_EQ(cmd_dispatch_block.fvtab, cmd);
    for (int32_t k = 0; k < ctx->nsvars; ++k) EXPECT_NE(ctx->svars[k], cmd->svars[0]);
    fvl::fv_toc_release(ctx);
    EXPECT_EQ(cmd->nterms, 2);
    EXPECT_EQ(cmd->svars[0]->var, 1);  // (the sanitizers see a freed record)
    fvl::fv_free_level(&cmd_dispatch_block, 0);
}

TEST_F(TlView, MovedVariableRenumbersEveryLiveView)
{
    tl_fv_table* ctx = table("i.b#c.x");
    fvl::fv_toc_retain(ctx);
    tl_matrix* a = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {0}, 1);
    tl_matrix* b = opvar_view(TL_VIEW_OPVAR_LIST, ctx, {0}, 1);  // shares the table
    tl_matrix* r = range_view(TL_REAL, {1, 3, 4}, 1, 1);
    tl_matrix* l = list_view(TL_STRING, {2, 3}, {1});

    tl_views_var_moved(1);
    EXPECT_EQ((std::vector<int32_t>{tl_view_cols(r)[0], tl_view_cols(r)[1], tl_view_cols(r)[2]}),
              (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(tl_view_cols(l)[0], 1);
    EXPECT_EQ(tl_view_cols(l)[1], 2);
    EXPECT_EQ(ctx->fvars[0]->var, 1);  // once, though two views hold the table
    EXPECT_EQ(ctx->fvars[0]->typed_var, 1);
    EXPECT_EQ(ctx->svars[0]->var, 1);  // x itself stays
    for (tl_matrix* m : {a, b, r, l}) tl_free_matrix(m);
    EXPECT_FALSE(any_view_table());
}

// A variable the store moves, either way, takes its views' columns along,
// and a table two views share is renumbered once.
TEST_F(TlView, ViewsFollowAVariableTheStoreMoves)
{
    ds_upcalls.var_moved = tl_views_var_moved_to;
    tl_fv_table* ctx = table("i.b#c.x");
    fvl::fv_toc_retain(ctx);
    tl_matrix* a = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {0}, 1);
    tl_matrix* b = opvar_view(TL_VIEW_OPVAR_LIST, ctx, {1}, 1);  // 2.b#c.x at observation 2
    tl_matrix* r = range_view(TL_REAL, {1, 2, 3}, 1, 1);
    const double cell = tl_view_get_real(a, 0, 0), bcell = tl_view_get_real(b, 0, 0);
    EXPECT_EQ(cell, 1.5);
    EXPECT_EQ(bcell, 3.0);
    auto cols = [r] { return std::vector<int32_t>(tl_view_cols(r), tl_view_cols(r) + 3); };

    ds_move_var(ds.get(), 1, 3, nullptr, 0);  // b s x
    EXPECT_EQ(cols(), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(ctx->fvars[0]->var, 1);
    EXPECT_EQ(ctx->svars[0]->var, 3);
    EXPECT_EQ(tl_view_get_real(a, 0, 0), cell);
    EXPECT_EQ(tl_view_get_real(b, 0, 0), bcell);

    ds_move_var(ds.get(), 2, 1, nullptr, 0);  // s b x
    EXPECT_EQ(cols(), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(ctx->fvars[0]->var, 2);
    EXPECT_EQ(ctx->svars[0]->var, 3);
    EXPECT_EQ(tl_view_get_real(b, 0, 0), bcell);
    char buf[TL_VIEW_STRBUF];
    EXPECT_STREQ(tl_view_get_str(r, 0, 2, buf), "s1");

    ds_upcalls.var_moved = nullptr;
    for (tl_matrix* m : {a, b, r}) tl_free_matrix(m);
    EXPECT_FALSE(any_view_table());
}

TEST_F(TlView, FvtableOfAViewNamesItsVariables)
{
    tl_matrix* r = range_view(TL_REAL, {2, 1}, 1, 2);
    tl_fv_table* t = tl_view_fv_table(r);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ncols, 2);
    EXPECT_EQ(fvl::fv_toc_plain_var(t, 0), 2);
    EXPECT_EQ(fvl::fv_toc_plain_var(t, 1), 1);
    fvl::fv_toc_release(t);

    tl_fv_table* ctx = table("c.b#c.x b");
    tl_matrix* o = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {0}, 1);
    tl_fv_table* d = tl_view_fv_table(o);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, ctx);
    EXPECT_EQ(d->ncols, ctx->ncols);
    EXPECT_EQ(fvl::fv_term_value(d, 0, 2), 6.0);
    fvl::fv_toc_release(d);

    // A variable no longer in the dataset: no table.
    tl_view_cols(r)[0] = 9;
    EXPECT_EQ(tl_view_fv_table(r), nullptr);
    for (tl_matrix* m : {r, o}) tl_free_matrix(m);
    EXPECT_FALSE(any_view_table());
}

TEST_F(TlView, AssignmentAndDuplicationReadTheCells)
{
    tl_matrix* v = range_view(TL_REAL, {1, 2}, 19, 3);
    tl_matrix* d = tl_dup(v);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cu3, 0);
    EXPECT_EQ((std::vector<double>(static_cast<double*>(d->data), static_cast<double*>(d->data) + 6)),
              (std::vector<double>{28.5, 19, 30, 20, MV_SYS, MV_SYS}));

    // An array assigned over a view replaces it and leaves the data alone.
    const auto before = cells();
    tl_matrix* a = tl_new_real(4);
    ASSERT_EQ(tl_copy_into(v, a, 0), 0);
    EXPECT_EQ(v->cu3, 0);
    EXPECT_EQ(static_cast<double*>(v->data)[0], 4.0);
    EXPECT_EQ(cells(), before);

    // A string view into a string array.
    tl_matrix* s = list_view(TL_STRING, {3}, {4, 40});
    tl_matrix* t = tl_new_matrix(TL_REAL, 1, 1);
    ASSERT_EQ(tl_copy_into(t, s, 1), 0);
    EXPECT_EQ(t->cu2, TL_STRING);
    EXPECT_STREQ(tl_str_bytes(static_cast<void**>(t->data)[0]), "s4");
    EXPECT_EQ(static_cast<void**>(t->data)[1], nullptr);
    EXPECT_EQ(s->cu3, TL_VIEW_LIST);
    for (tl_matrix* m : {v, d, a, s, t}) tl_free_matrix(m);
}

TEST_F(TlView, AViewAssignedToItselfBecomesAnArray)
{
    tl_matrix* v = list_view(TL_STRING, {3}, {5, 6});
    ASSERT_EQ(tl_copy_into(v, v, 0), 0);
    EXPECT_EQ(v->cu3, 0);
    EXPECT_STREQ(tl_str_bytes(static_cast<void**>(v->data)[1]), "s6");
    ds_put_str(ds.get(), 3, 6, "new");
    EXPECT_STREQ(tl_str_bytes(static_cast<void**>(v->data)[1]), "s6");

    // An op.var view gives its table up exactly once.
    tl_fv_table* ctx = table("c.b#c.x b");
    fvl::fv_toc_retain(ctx);
    tl_matrix* o = opvar_view(TL_VIEW_OPVAR_RANGE, ctx, {1}, 4);
    ASSERT_EQ(tl_copy_into(o, o, 1), 0);
    EXPECT_EQ(o->cu3, 0);
    EXPECT_EQ((std::vector<double>(static_cast<double*>(o->data), static_cast<double*>(o->data) + 3)),
              (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(ctx->refs, 1);
    tl_free_matrix(o);
    EXPECT_EQ(ctx->refs, 1);
    fvl::fv_toc_release(ctx);
    EXPECT_FALSE(any_view_table());
    tl_free_matrix(v);
}

TEST_F(TlView, ResizingAViewIntoAnArrayReleasesItsTable)
{
    tl_fv_table* ctx = table("c.b#c.x b");
    fvl::fv_toc_retain(ctx);
    tl_matrix* o = opvar_view(TL_VIEW_OPVAR_LIST, ctx, {1}, 2);
    ASSERT_EQ(tl_resize(o, TL_REAL, 0, 2, 2), 0);
    EXPECT_EQ(ctx->refs, 1);
    ASSERT_EQ(tl_resize(o, TL_REAL, TL_VIEW_RANGE, 4, 2), 0);
    EXPECT_EQ(o->len, 12u);
    EXPECT_EQ(o->cu3, TL_VIEW_RANGE);
    tl_free_matrix(o);
    fvl::fv_toc_release(ctx);
}

TEST_F(TlView, DisplayShowsTheCells)
{
    tl_matrix* v = range_view(TL_REAL, {1, 2}, 20, 2);
    tl_push(v);
    output_capture cap(200);
    tl_display();
    EXPECT_EQ(cap.text(),
              "        1    2\n"
              "    +-----------+\n"
              "  1 |  30   20  |\n"
              "  2 |   .    .  |\n"
              "    +-----------+\n");
    EXPECT_EQ(top(), v);
    EXPECT_EQ(v->cu3, TL_VIEW_RANGE);
}

}  // namespace

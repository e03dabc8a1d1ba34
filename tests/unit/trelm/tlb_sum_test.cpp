// The sums by rows, by columns and overall, plain and compensated, against
// their definition (each group's elements added one by one in reading
// order, missing ones skipped or, with the switch, making the group "."),
// bit for bit, on every kind of operand: arrays real and complex, empty
// ones, rows longer than a view's stretch, and range, list and op.var
// views read in place from the records, through a buffer, and cell by
// cell, across segment boundaries and past the ends of the dataset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/dsasys.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_views.h"
#include "numeric/ksum.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_view_fixture.h"

namespace {

using tl_ops_test::M;

enum sum_by { ROWS, COLS, ALL };

// The definition: groups in reading order, skipping or counting missing
// values; a sum that is not finite (tested before the error term) is ".".
std::vector<double> reference(const tl_matrix* x, sum_by by, bool quad, bool counts)
{
    const int32_t R = x->u1, C = x->u2;
    const bool cx = x->cu2 == TL_COMPLEX;
    const int32_t groups = by == ALL ? 1 : by == ROWS ? R : C;
    std::vector<stat_ksum> re(static_cast<size_t>(groups)), im(static_cast<size_t>(groups));
    std::vector<double> pre(static_cast<size_t>(groups), 0.0), pim(static_cast<size_t>(groups), 0.0);
    std::vector<char> dead(static_cast<size_t>(groups), 0);
    const auto* d = x->cu3 ? nullptr : static_cast<const double*>(x->data);
    for (int32_t i = 0; i < R; ++i)
        for (int32_t j = 0; j < C; ++j) {
            const auto g = static_cast<size_t>(by == ALL ? 0 : by == ROWS ? i : j);
            const double v = d ? d[int64_t(i) * C + j] : tl_view_get_real(x, i, j);
            if (mv_is_missing(v)) {
                dead[g] |= counts;
                continue;
            }
            re[g].add(v);
            pre[g] += v;
            if (cx) {
                const double w = d[int64_t(R) * C + int64_t(i) * C + j];
                im[g].add(w);
                pim[g] += w;
            }
        }
    std::vector<double> out(static_cast<size_t>(groups) * (cx ? 2 : 1));
    for (size_t g = 0; g < size_t(groups); ++g) {
        const double sr = quad ? re[g].sum : pre[g], si = quad ? im[g].sum : pim[g];
        const bool miss = dead[g] || !std::isfinite(sr) || (cx && !std::isfinite(si));
        out[g] = miss ? M : quad ? re[g].total() : pre[g];
        if (cx) out[size_t(groups) + g] = miss ? M : quad ? im[g].total() : pim[g];
    }
    return out;
}

class TlbSums : public TlOperatorViews {
protected:
    static constexpr int32_t N = 30000;
    void SetUp() override
    {
        TlOperatorViews::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
    }
    void TearDown() override
    {
        TlOperatorViews::TearDown();
        fvl::fv_free_level(nullptr, fvl::FV_VIEW_LEVEL);
        tlc_builtins_free();
    }
    // Values that test the sums: compensation's cases, zeros, large ones
    // that overflow together, -infinity and NaN (numbers, not missing),
    // and missing values of every kind, +infinity among them.
    static double value(std::mt19937& g)
    {
        const uint32_t roll = g() % 1000;
        if (roll < 5) return M;
        if (roll < 7) return mv_ext(int(roll));
        if (roll < 8) return HUGE_VAL;
        if (roll < 9) return roll % 2 ? 1e16 : -1e16;
        if (roll < 40) return 0.0;
        return (static_cast<double>(g() % 2000000) - 1e6) / 7.0;
    }
    // Data of N observations: three doubles, a float and a byte, over
    // one-megabyte segments.
    void load_data()
    {
        ds.reset();
        ASSERT_TRUE(start_fresh_current_dataset(ds));
        const uint16_t types[] = {ST_DOUBLE, ST_DOUBLE, ST_DOUBLE, ST_FLOAT, ST_BYTE};
        for (int j = 0; j < 5; ++j)
            ASSERT_EQ(ds_add_var(ds.get(), types[j], ("v" + std::to_string(j + 1)).c_str(), "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
        std::mt19937 g(23);
        for (uint32_t o = 1; o <= uint32_t(N); ++o)
            for (uint32_t j = 1; j <= 5; ++j) ds_set_num(ds.get(), j, o, j == 5 ? double(g() % 200) : value(g));
    }
    // Every sum built-in, with and without the switch, on x; false after
    // the first difference.
    void check(const char* what, tl_matrix* x)
    {
        const struct {
            const char* name;
            sum_by by;
            bool quad;
        } sums[] = {{"rowsum", ROWS, false},   {"colsum", COLS, false},   {"sum", ALL, false},
                    {"quadrowsum", ROWS, true}, {"quadcolsum", COLS, true}, {"quadsum", ALL, true}};
        ++x->lc;  // kept for the next call
        for (const auto& s : sums)
            for (int sw = -1; sw <= 1; ++sw) {
                const std::vector<double> want = reference(x, s.by, s.quad, sw == 1);
                outcome o = sw < 0 ? call_builtin(builtin_number(s.name), {x})
                                   : call_builtin(builtin_number(s.name), {x, real(sw)});
                ASSERT_EQ(o.code, 0) << what << " " << s.name;
                const std::vector<double> got = parts(o.v);
                drain();
                ASSERT_EQ(got.size(), want.size()) << what << " " << s.name;
                for (size_t k = 0; k < got.size(); ++k)
                    ASSERT_EQ(memcmp(&got[k], &want[k], sizeof(double)), 0)
                        << what << " " << s.name << "(" << sw << ") element " << k << ": " << got[k] << " vs "
                        << want[k];
            }
        tl_release(x);
    }
    tl_matrix* array(int32_t r, int32_t c, bool complex, std::mt19937& g)
    {
        tl_matrix* a = tl_new_matrix(complex ? TL_COMPLEX : TL_REAL, r, c);
        auto* d = static_cast<double*>(a->data);
        for (int64_t k = 0; k < int64_t(r) * c * (complex ? 2 : 1); ++k) d[k] = value(g);
        return a;
    }
};

TEST_F(TlbSums, EveryOperandSumsAsItsDefinition)
{
    ASSERT_NO_FATAL_FAILURE(load_data());
    std::mt19937 g(5);
    check("array", array(N, 4, false, g));
    check("complex array", array(3000, 5, true, g));
    check("0 x 3", tl_new_matrix(TL_REAL, 0, 3));
    check("3 x 0", tl_new_matrix(TL_REAL, 3, 0));
    check("complex 2 x 0", tl_new_matrix(TL_COMPLEX, 2, 0));
    check("rows past a stretch", array(3, 9000, false, g));
    check("complex rows past a stretch", array(2, 4500, true, g));
    check("doubles in place", range_view(TL_REAL, {1, 2, 3}, 1, N));
    check("doubles out of order", range_view(TL_REAL, {2, 1, 3}, 1, N));
    check("float and byte", range_view(TL_REAL, {4, 1, 5}, 1, N));
    check("past both ends", range_view(TL_REAL, {1, 2}, -40, N + 100));
    check("a missing variable", range_view(TL_REAL, {1, 9}, 1, 500));
    std::vector<int32_t> obs;
    for (int32_t o = 1; o <= N; ++o)
        if (o % 5 != 2) obs.push_back(o);
    tl_matrix* list = tl_new_view(TL_REAL, TL_VIEW_LIST, int32_t(obs.size()), 3);
    const int32_t vars[] = {1, 2, 4};
    std::copy(vars, vars + 3, tl_view_cols(list));
    std::copy(obs.begin(), obs.end(), tl_view_obs(list));
    check("a list view", list);
    tl_fv_table* ctx = nullptr;
    int ops = 0;
    ASSERT_EQ(fvl::fv_view_table("c.v1#c.v5 v2", 0, &ctx, &ops), 0);
    tl_matrix* op = tl_new_view(TL_REAL, TL_VIEW_OPVAR_RANGE, 2000, 2);
    tl_view_set_context(op, ctx);
    tl_view_cols(op)[0] = 0;
    tl_view_cols(op)[1] = 1;
    *tl_view_first(op) = 1;
    check("an op.var view", op);
}

// A view wider than its stretch reads each row in parts, in order.
TEST_F(TlbSums, AWideViewSumsAsItsDefinition)
{
    constexpr int32_t K = 4200;
    ds.reset();
    ASSERT_TRUE(start_fresh_current_dataset(ds, [](dsadf* d) { ASSERT_EQ(ds_sys_set_Kmax(d, K + 10), 0); }));
    for (int32_t j = 1; j <= K; ++j)
        ASSERT_EQ(ds_add_var(ds.get(), j % 3 ? ST_DOUBLE : ST_INT, ("w" + std::to_string(j)).c_str(), "%9.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds.get(), 3, 1), 0);
    std::mt19937 g(9);
    for (uint32_t o = 1; o <= 3; ++o)
        for (uint32_t j = 1; j <= uint32_t(K); ++j) ds_set_num(ds.get(), j, o, j % 3 ? value(g) : double(g() % 100));
    std::vector<int32_t> vars;
    for (int32_t j = 1; j <= K; ++j) vars.push_back(j);
    check("wide view", range_view(TL_REAL, vars, 1, 3));
}

}  // namespace

// The cross-product entry points other built-ins call with their own row
// selection: the general product into a row and the symmetric deviation
// product into a square.
#include "trelm/builtins/linalg/tlb_cross.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_views.h"
#include "trelm/builtins/linalg/tlb_cross_blocks.h"
#include "trelm/tl_view_fixture.h"
#include "trelm/tl_vm_fixture.h"
#include "trelm/vm/tlv_value.h"

namespace {

class TlbCrossInto : public TlVm {
protected:
    // A new real matrix holding vals row by row.
    static tl_matrix* mat(int32_t r, int32_t c, std::vector<double> vals, int16_t type = TL_REAL)
    {
        tl_matrix* m = tl_new_matrix(type, r, c);
        if (type == TL_REAL) std::memcpy(m->data, vals.data(), vals.size() * sizeof(double));
        return m;
    }
    static std::vector<double> values(const tl_matrix* m)
    {
        const auto* d = static_cast<const double*>(m->data);
        return {d, d + int64_t(m->u1) * m->u2};
    }
};

TEST_F(TlbCrossInto, RowTakesTheCallersRowsWeightsAndConstant)
{
    const double M = MV_SYS;
    tl_matrix* X = mat(4, 1, {1, 2, 3, 4});
    tl_matrix* Z = mat(4, 2, {1, 0, 2, 1, 3, M, 4, 2});
    tl_matrix* w = mat(1, 4, {1, 2, 3, 0.5});
    tl_matrix* one = mat(1, 1, {2});  // a 1 x 1 X stands for a constant column
    const std::vector<uint8_t> sel = {1, 1, 0, 1};  // row 3 (missing) left out by the caller
    struct Case {
        const char* what;
        tl_matrix* X;
        tl_matrix* w;
        std::vector<double> want;
    } cases[] = {
        {"plain", X, nullptr, {21, 10, 7}},
        {"weighted", X, w, {17, 8, 7}},
        {"1 x 1 X", one, nullptr, {14, 6, 6}},
    };
    for (const Case& c : cases)
        for (const bool quad : {false, true}) {
            tl_matrix* out = mat(1, 3, {-1, -1, -1});
            tl_errcode = 0;
            ASSERT_EQ(tlb_cross_into_row(quad, sel, c.X, false, c.w, Z, true, out), 0) << c.what;
            EXPECT_EQ(values(out), c.want) << c.what << (quad ? " quad" : "");
            tl_free_matrix(out);
        }
    // The compensated form keeps what the plain one loses.
    tl_matrix* x1 = mat(3, 1, {1, 1, 1});
    tl_matrix* z1 = mat(3, 1, {1e16, 1, -1e16});
    const std::vector<uint8_t> all = {1, 1, 1};
    for (const bool quad : {false, true}) {
        tl_matrix* out = mat(1, 2, {-1, -1});
        ASSERT_EQ(tlb_cross_into_row(quad, all, x1, false, nullptr, z1, true, out), 0);
        EXPECT_EQ(values(out), (std::vector<double>{quad ? 1.0 : 0.0, 3}));
        tl_free_matrix(out);
    }
}

TEST_F(TlbCrossInto, RowRefusesOutsAndProductsOfAnotherShape)
{
    tl_matrix* X = mat(2, 1, {1, 2});
    tl_matrix* X2 = mat(2, 2, {1, 2, 3, 4});
    tl_matrix* Z = mat(2, 2, {1, 2, 3, 4});
    const std::vector<uint8_t> sel = {1, 1};
    struct Case {
        const char* what;
        tl_matrix* X;
        bool xc, zc;
        int32_t r, c;
        int16_t type;
        std::vector<uint8_t> sel;
        int32_t code;
    } cases[] = {
        {"column out", X, false, true, 3, 1, TL_REAL, sel, 3200},
        {"matrix out", X, false, true, 2, 3, TL_REAL, sel, 3201},
        {"narrow out", X, false, true, 1, 2, TL_REAL, sel, 3200},
        {"string out", X, false, true, 1, 3, TL_STRING, sel, 3253},
        {"X of two columns", X2, false, true, 1, 3, TL_REAL, sel, 3200},
        {"constant on X", X, true, true, 1, 3, TL_REAL, sel, 3200},
        {"no constant on Z", X, false, false, 1, 3, TL_REAL, sel, 3200},
        {"selection of another length", X, false, true, 1, 3, TL_REAL, {1}, 3200},
    };
    for (const Case& c : cases) {
        tl_matrix* out = mat(c.r, c.c, std::vector<double>(size_t(c.r) * c.c, -1), c.type);
        tl_errcode = 0;
        EXPECT_EQ(tlb_cross_into_row(false, c.sel, c.X, c.xc, nullptr, Z, c.zc, out), 1) << c.what;
        EXPECT_EQ(tl_errcode, c.code) << c.what;
        if (c.type == TL_REAL)
            EXPECT_EQ(values(out), std::vector<double>(size_t(c.r) * c.c, -1)) << c.what;  // untouched
        tl_free_matrix(out);
    }
    tl_errcode = 0;
}

TEST_F(TlbCrossInto, SquareIsTheSymmetricDeviationForm)
{
    const double M = MV_SYS;
    tl_matrix* X = mat(3, 2, {1, 2, 3, 4, 5, M});
    tl_matrix* m2 = mat(1, 2, {2, 3});
    tl_matrix* m3 = mat(1, 3, {2, 3, 0.5});
    tl_matrix* mmiss = mat(1, 2, {2, M});
    tl_matrix* w = mat(3, 1, {2, 1, 7});
    const std::vector<uint8_t> sel = {1, 1, 0};
    struct Case {
        const char* what;
        bool xc;
        tl_matrix* x;
        tl_matrix* w;
        std::vector<double> want;
    } cases[] = {
        {"centred", false, m2, nullptr, {2, 2, 2, 2}},
        {"constant", true, m2, nullptr, {2, 2, 0, 2, 2, 0, 0, 0, 2}},
        // The constant's own centring value scales its row once.
        {"centred constant", true, m3, nullptr, {2, 2, 0, 2, 2, 0, 0, 0, 1}},
        {"weighted", false, m2, w, {3, 3, 3, 3}},
        {"missing centre", false, mmiss, nullptr, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        for (const bool quad : {false, true}) {
            const int32_t k = c.xc ? 3 : 2;
            tl_matrix* out = mat(k, k, std::vector<double>(size_t(k) * k, -1));
            tl_errcode = 0;
            ASSERT_EQ(tlb_crossdev_into_square(quad, sel, X, c.xc, c.x, c.w, out), 0) << c.what;
            EXPECT_EQ(values(out), c.want) << c.what << (quad ? " quad" : "");
            tl_free_matrix(out);
        }
    struct Bad {
        const char* what;
        int32_t r, c;
        int16_t type;
        tl_matrix* x;
        int32_t code;
    } bad[] = {
        {"not square", 2, 3, TL_REAL, m2, 3200},
        {"another order", 3, 3, TL_REAL, m2, 3200},
        {"string", 2, 2, TL_STRING, m2, 3253},
        {"centre of another length", 2, 2, TL_REAL, m3, 3200},
    };
    for (const Bad& b : bad) {
        tl_matrix* out = mat(b.r, b.c, std::vector<double>(size_t(b.r) * b.c, -1), b.type);
        tl_errcode = 0;
        EXPECT_EQ(tlb_crossdev_into_square(false, sel, X, false, b.x, nullptr, out), 1) << b.what;
        EXPECT_EQ(tl_errcode, b.code) << b.what;
        if (b.type == TL_REAL) EXPECT_EQ(values(out), std::vector<double>(size_t(b.r) * b.c, -1)) << b.what;
        tl_free_matrix(out);
    }
    tl_errcode = 0;
}

// Products large enough for the blocks, on data held both in the dataset
// (seven variables, one a float, over one-megabyte segments) and in arrays
// of the same values: positive values with zeros and missing values here
// and there, so that any order of the sums is within a relative 1e-12 of
// another. The blocks' pieces and compensated blocks come in threes.
class TlbCrossBlocks : public TlVm {
protected:
    // Bit for bit (quad), or to rounding.
    static bool agree(double x, double y, bool quad)
    {
        if (quad || std::isnan(y)) return memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y) && !quad);
        return x == y || std::fabs(x - y) <= 1e-12 * std::fabs(y);
    }
    static constexpr int32_t N = 20000, K = 7;
    void SetUp() override
    {
        TlVm::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds));
        for (int32_t j = 1; j <= K; ++j)
            ASSERT_EQ(ds_add_var(ds.get(), j == 3 ? ST_FLOAT : ST_DOUBLE, ("v" + std::to_string(j)).c_str(), "%9.0g"),
                      0);
        ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
        std::mt19937 g(17);
        std::uniform_real_distribution<double> u(0.5, 1.5);
        for (uint32_t o = 1; o <= N; ++o)
            for (uint32_t j = 1; j <= K; ++j) {
                const uint32_t roll = g() % 1000;
                double x = roll < 3 ? MV_SYS : roll < 4 ? mv_ext(2) : roll < 60 ? 0.0 : u(g);
                if (j == 3) x = static_cast<float>(x);
                if (j == K && o % 11 == 0) x = MV_SYS;  // the weights: a missing one now and then
                ds_set_num(ds.get(), j, o, x);
            }
    }
    void TearDown() override
    {
        TlVm::TearDown();
        fvl::fv_free_level(nullptr, fvl::FV_VIEW_LEVEL);
        ds.reset();
    }
    // Variables vars over every observation, as a range view, a list view
    // of the observations whose number is not a multiple of 7 (a view with
    // a selection), and an array of its cells.
    static tl_matrix* range(const std::vector<int32_t>& vars) { return range_view(TL_REAL, vars, 1, N); }
    static tl_matrix* list(const std::vector<int32_t>& vars)
    {
        std::vector<int32_t> obs;
        for (int32_t o = 1; o <= N; ++o)
            if (o % 7) obs.push_back(o);
        tl_matrix* v = tl_new_view(TL_REAL, TL_VIEW_LIST, int32_t(obs.size()), int32_t(vars.size()));
        for (size_t j = 0; j < vars.size(); ++j) tl_view_cols(v)[j] = vars[j];
        std::copy(obs.begin(), obs.end(), tl_view_obs(v));
        return v;
    }
    static tl_matrix* array_of(const tl_matrix* v)
    {
        tl_matrix* a = tl_new_matrix(TL_REAL, v->u1, v->u2);
        for (int32_t i = 0; i < v->u1; ++i)
            for (int32_t j = 0; j < v->u2; ++j)
                static_cast<double*>(a->data)[int64_t(i) * v->u2 + j] = tl_view_get_real(v, i, j);
        return a;
    }
    static tl_matrix* scalar(double x) { return tl_new_real(x); }
    ds_ptr ds;
};

// The blocks agree with the row loop: quadcross() bit for bit, cross()
// to rounding, in every argument form (weights per row and single, the
// constant on either side, X 1 x 1, X and Z the same object or not), on
// arrays, range views, list views and op.var views, on one thread and on
// four alike; with a NaN and an infinity in the data, with every row
// left out, and with a selection of the caller's.
TEST_F(TlbCrossBlocks, BlocksAgreeWithTheRowLoop)
{
    tl_fv_table* ctx = nullptr;
    int ops = 0;
    ASSERT_EQ(fvl::fv_view_table("c.v1#c.v2 v4", 0, &ctx, &ops), 0);
    tl_matrix* op = tl_new_view(TL_REAL, TL_VIEW_OPVAR_RANGE, N, 2);
    tl_view_set_context(op, ctx);
    tl_view_cols(op)[0] = 0;
    tl_view_cols(op)[1] = 1;
    *tl_view_first(op) = 1;

    tl_matrix* X = range({1, 2, 3, 4, 5});
    tl_matrix* Xa = array_of(X);
    tl_matrix* Z = range({6, 2});
    tl_matrix* Za = array_of(Z);
    tl_matrix* L = list({4, 5, 1});
    tl_matrix* La = array_of(L);
    tl_matrix* w = range({7});
    tl_matrix* wa = array_of(w);
    tl_matrix* wrow = tl_new_matrix(TL_REAL, 1, N);  // the weights as a row
    std::copy_n(static_cast<double*>(wa->data), N, static_cast<double*>(wrow->data));
    tl_matrix* two = scalar(2.5);
    tl_matrix* miss = scalar(MV_SYS);
    tl_matrix* lw = range({7});
    lw->u1 = L->u1;  // weights for the rows of the list view
    // A NaN and -infinity where zeros meet them, and +infinity (missing).
    tl_matrix* odd = tl_dup(Xa);
    auto* od = static_cast<double*>(odd->data);
    od[5 * 3 + 1] = std::nan("");
    od[5 * 3 + 3] = 0;
    od[5 * 9000 + 0] = -HUGE_VAL;
    od[5 * 9000 + 2] = 0;
    od[5 * 15000 + 4] = HUGE_VAL;
    tl_matrix* gone = tl_dup(Xa);  // every row missing somewhere
    for (int32_t i = 0; i < N; ++i) static_cast<double*>(gone->data)[5 * i + i % 5] = MV_SYS;

    struct Case {
        const char* what;
        tl_matrix *x, *z, *w;
        bool xc, zc;
    } cases[] = {
        {"X'X of a view", X, X, nullptr, false, false},
        {"X'X of an array with the constant", Xa, Xa, nullptr, true, true},
        {"X'WX, weights per row", X, X, w, true, true},
        {"X'WX, weights as a row", Xa, Xa, wrow, false, false},
        {"X'WX, one weight", Xa, Xa, two, true, true},
        {"X'WX, one missing weight", X, X, miss, false, false},
        {"X'Z of views", X, Z, nullptr, false, false},
        {"X'Z of arrays with constants", Xa, Za, nullptr, true, true},
        {"X'WZ, view and array", X, Za, wa, false, true},
        {"X'WZ, one weight", Xa, Z, two, true, false},
        {"X 1 x 1 times Z", two, Z, w, false, true},
        {"X 1 x 1 missing", miss, Za, nullptr, true, true},
        {"the same X, constant on one side", X, X, nullptr, true, false},
        {"a list view", L, L, lw, true, true},
        {"a list view and its array", L, La, nullptr, false, false},
        {"an op.var view", op, op, nullptr, true, true},
        {"an op.var view and a view", op, Z, w, false, false},
        {"NaN and infinities", odd, odd, nullptr, true, true},
        {"NaN and infinities along Z", Za, odd, nullptr, false, false},
        {"every row left out", gone, gone, w, false, false},
    };
    for (const Case& c : cases)
        for (bool quad : {false, true}) {
            tlb_cross_args a;
            a.X = c.x;
            a.Z = c.z;
            a.w = c.w;
            a.xc = c.xc;
            a.zc = c.zc;
            a.quad = quad;
            a.symmetric = c.x == c.z && c.xc == c.zc;
            ASSERT_TRUE(tlb_cross_blocked_takes(a)) << c.what;
            tl_errcode = 0;
            tl_matrix* want = tlb_cross_by_rows(a);
            par_set_threads(1);
            tl_matrix* one = tlb_cross_blocked(a);
            par_set_threads(4);
            tl_matrix* four = tlb_cross_blocked(a);
            par_set_threads(0);
            ASSERT_EQ(tl_errcode, 0) << c.what;
            ASSERT_TRUE(want && one && four) << c.what;
            ASSERT_EQ(one->u1, want->u1) << c.what;
            ASSERT_EQ(one->u2, want->u2) << c.what;
            const int64_t n = int64_t(want->u1) * want->u2;
            const auto* g = static_cast<const double*>(one->data);
            const auto* h = static_cast<const double*>(want->data);
            EXPECT_EQ(memcmp(g, four->data, size_t(n) * sizeof(double)), 0) << c.what << ": threads";
            for (int64_t e = 0; e < n; ++e) {
                const bool same = agree(g[e], h[e], quad);
                EXPECT_TRUE(same) << c.what << (quad ? " quad" : "") << ": element " << e << " is " << g[e]
                                  << ", want " << h[e];
                if (!same) break;
            }
            if (a.symmetric)  // exactly symmetric
                for (int32_t i = 0; i < one->u1; ++i)
                    for (int32_t j = 0; j < i; ++j)
                        ASSERT_EQ(memcmp(&g[int64_t(i) * one->u2 + j], &g[int64_t(j) * one->u2 + i], 8), 0);
            for (tl_matrix* m : {want, one, four}) tl_free_matrix(m);
        }

    // The caller's own selection: every third row, missing values and all.
    std::vector<uint8_t> sel(N);
    for (int32_t i = 0; i < N; ++i) sel[size_t(i)] = i % 3 == 0;
    for (bool quad : {false, true}) {
        tlb_cross_args a;
        a.X = Xa;
        a.Z = Z;
        a.w = wa;
        a.zc = true;
        a.quad = quad;
        a.sel = sel.data();
        tl_matrix* want = tlb_cross_by_rows(a);
        tl_matrix* got = tlb_cross_general(quad, sel, Xa, false, wa, Z, true);
        ASSERT_TRUE(want && got);
        const int64_t n = int64_t(want->u1) * want->u2;
        for (int64_t e = 0; e < n; ++e) {
            const double x = static_cast<double*>(got->data)[e], y = static_cast<double*>(want->data)[e];
            EXPECT_TRUE(agree(x, y, quad)) << e << ": " << x << " vs " << y;
        }
        tl_free_matrix(want);
        tl_free_matrix(got);
    }
    for (tl_matrix* m : {X, Xa, Z, Za, L, La, w, wa, wrow, two, miss, lw, odd, gone, op}) tl_free_matrix(m);
}

// A product too wide for the pool's threads goes piece after piece, each
// a BLAS call of many rows: two pieces here, with and without weights.
TEST_F(TlbCrossBlocks, WideProductsAgreeWithTheRowLoop)
{
    constexpr int32_t R = 5800, C = 182;
    tl_matrix* X = tl_new_matrix(TL_REAL, R, C);
    tl_matrix* w = tl_new_matrix(TL_REAL, R, 1);
    std::mt19937 g(29);
    std::uniform_real_distribution<double> u(0.5, 1.5);
    auto* x = static_cast<double*>(X->data);
    // Mostly zeros, which the row loop passes over quickly.
    for (int64_t k = 0; k < int64_t(R) * C; ++k) x[k] = g() % 10 ? 0.0 : u(g);
    x[int64_t(7) * C + 3] = MV_SYS;
    for (int32_t i = 0; i < R; ++i) static_cast<double*>(w->data)[i] = u(g);
    for (const tl_matrix* wt : {static_cast<tl_matrix*>(nullptr), w}) {
        tlb_cross_args a;
        a.X = a.Z = X;
        a.w = wt;
        a.symmetric = true;
        tl_matrix* want = tlb_cross_by_rows(a);
        tl_matrix* got = tlb_cross_blocked(a);
        ASSERT_TRUE(want && got);
        const int64_t n = int64_t(C) * C;
        for (int64_t e = 0; e < n; ++e) {
            const double p = static_cast<double*>(got->data)[e], q = static_cast<double*>(want->data)[e];
            ASSERT_TRUE(agree(p, q, false)) << (wt ? "weighted " : "") << e << ": " << p << " vs " << q;
        }
        tl_free_matrix(want);
        tl_free_matrix(got);
    }
    tl_free_matrix(X);
    tl_free_matrix(w);
}

// With irregular asked for, a row that cross() would leave out or sum row
// by row (a missing value, NaN or infinity, here in the last of many
// pieces) is reported instead; a regular matrix gives the very product of
// the plain call.
TEST_F(TlbCrossBlocks, StrictSymmetricProductReportsIrregularRows)
{
    constexpr int32_t R = 40000, C = 4;
    const struct {
        const char* what;
        bool set;
        double v;
    } cases[] = {{"regular", false, 0}, {"missing", true, MV_SYS}, {"NaN", true, NAN},
                 {"infinity", true, INFINITY}, {"-infinity", true, -INFINITY}};
    for (const auto& c : cases) {
        tl_matrix* X = tl_new_matrix(TL_REAL, R, C);
        auto* x = static_cast<double*>(X->data);
        for (int64_t k = 0; k < int64_t(R) * C; ++k) x[k] = double(k % 7 + 1) / 7;
        if (c.set) x[int64_t(R - 3) * C + 2] = c.v;
        tlb_cross_args a;
        a.X = a.Z = X;
        a.symmetric = true;
        tl_matrix* plain = tlb_cross_blocked(a);
        bool irregular = false;
        a.irregular = &irregular;
        tl_matrix* strict = tlb_cross_blocked(a);
        ASSERT_TRUE(plain && strict) << c.what;
        EXPECT_EQ(irregular, c.set) << c.what;
        if (!c.set) EXPECT_EQ(std::memcmp(plain->data, strict->data, sizeof(double) * C * C), 0);
        tl_free_matrix(plain);
        tl_free_matrix(strict);
        tl_free_matrix(X);
    }
}

// Break ends the blocks with error 1 and no result.
TEST_F(TlbCrossBlocks, BreakStopsTheBlocks)
{
    tl_matrix* X = range({1, 2, 3});
    for (bool quad : {false, true}) {
        tlb_cross_args a;
        a.X = a.Z = X;
        a.quad = quad;
        a.symmetric = true;
        break_flag = 1;
        tl_errcode = 0;
        EXPECT_EQ(tlb_cross_blocked(a), nullptr);
        EXPECT_EQ(tl_errcode, 1);
        break_flag = 0;
    }
    tl_errcode = 0;
    tl_free_matrix(X);
}

}  // namespace

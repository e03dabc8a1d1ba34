// The vector routines and linearised scores of the survey kernel, which no
// command reaches one by one: the truncated column maximum over arrays and
// views, score vectors in the estimate layout (estimate v * G + g), and
// Break in the stage walk both variance kernels share.
#include <vector>

#include "core/events.h"
#include "trelm/builtins/estimation/tlb_svyctx.h"
#include "trelm/builtins/estimation/tlb_svyvec.h"
#include "trelm/builtins/estimation/tlb_vkwalk.h"
#include "trelm/tl_view_fixture.h"

namespace {

tl_matrix array(std::vector<double>& d, int32_t rows, int32_t cols)
{
    tl_matrix m{};
    m.data = d.data();
    m.u1 = rows;
    m.u2 = cols;
    m.cu2 = TL_REAL;
    m.len = d.size() * sizeof(double);
    return m;
}

}  // namespace

class TlSvyColMax : public TlOperatorViews {};

TEST_F(TlSvyColMax, TruncatesTheLargestElementOfAViewOrArrayColumn)
{
    load({2.9, 1, 3.2});
    tl_matrix* v = view(TL_REAL, 1, 1, 3);
    EXPECT_EQ(svy_col_max(v, 0), 3);
    tl_free_matrix(v);

    struct Case {
        std::vector<double> d;
        int32_t rows, cols, j, want;
    } cases[] = {
        {{-0.5, -2.7}, 2, 1, 0, 0},              // -0.5 truncates toward zero
        {{1, 9, 4, 2, 3, 8}, 3, 2, 0, 4},        // column 0 of a 3 x 2 array
        {{1, 9, 4, 2, 3, 8}, 3, 2, 1, 9},        // column 1
        {{-3.9}, 1, 1, 0, -3},
        {{2, MV_SYS}, 2, 1, 0, INT32_MAX},       // a missing value lies above every number
    };
    for (Case& c : cases) {
        tl_matrix m = array(c.d, c.rows, c.cols);
        EXPECT_EQ(svy_col_max(&m, c.j), c.want) << c.d[0] << " column " << c.j;
    }
}

TEST(TlSvyVector, FillAxpyAndScaleCopyTouchOnlyTheirCount)
{
    std::vector<double> y = {1, 2, 3}, x = {10, 20, 30};
    svy_fill(y.data(), 0, 9);
    EXPECT_EQ(y, (std::vector<double>{1, 2, 3}));
    svy_axpy(y.data(), x.data(), 3, 0);
    EXPECT_EQ(y, (std::vector<double>{1, 2, 3}));
    svy_axpy(y.data(), x.data(), 2, 0.5);
    EXPECT_EQ(y, (std::vector<double>{6, 12, 3}));
    svy_scale_copy(y.data(), x.data(), 2, 0);
    EXPECT_EQ(y, (std::vector<double>{0, 0, 3}));
}

TEST(TlSvyScore, TotalsAndMeansPutTheOwnGroupInTheEstimateLayout)
{
    // Totals: G = 3, k = 1, two variables 5 and 7; outside the subpopulation all 0.
    std::vector<double> y = {5, 7};
    tl_matrix data = array(y, 1, 2);
    svy_ctx c;
    c.K = 1;
    c.n = 2;
    c.G = 3;
    c.m = 6;
    c.data.set(&data);
    std::vector<double> u(6, -1);
    svy_score_total(u.data(), &c, 0, 1);
    EXPECT_EQ(u, (std::vector<double>{0, 5, 0, 0, 7, 0}));
    svy_score_total(u.data(), &c, 0, -1);
    EXPECT_EQ(u, (std::vector<double>(6, 0.0)));

    // Means: W_k = 4, T_0k = 70, y = 10 gives (10 * 4 - 70) / 16; a group
    // whose weight total is 0 gives 0.
    std::vector<double> y1 = {10};
    tl_matrix d1 = array(y1, 1, 1);
    std::vector<double> T = {3, 70}, Wg = {0, 4};
    svy_ctx c1;
    c1.K = 2;
    c1.n = 1;
    c1.G = 2;
    c1.m = 2;
    c1.data.set(&d1);
    c1.T = T.data();
    c1.Wg = Wg.data();
    std::vector<double> u1(2, -1);
    svy_score_mean(u1.data(), &c1, 0, 1);
    EXPECT_EQ(u1, (std::vector<double>{0, -1.875}));
    svy_score_mean(u1.data(), &c1, 0, 0);
    EXPECT_EQ(u1, (std::vector<double>{0, 0}));
}

TEST(TlSvyScore, RatiosAndPoststrataKeepTheirZeroDenominatorsAtZero)
{
    // Ratio Y/X = 6/3 at (2, 1): (2 * 3 - 1 * 6) / 9 = 0; X = 0 gives 0 too,
    // not a division.
    std::vector<double> y = {2, 1};
    tl_matrix data = array(y, 1, 2);
    std::vector<double> T = {6, 3}, T0 = {6, 0};
    svy_ctx c;
    c.K = 3;
    c.n = 2;
    c.G = 1;
    c.m = 1;
    c.data.set(&data);
    c.T = T.data();
    double u = -1;
    svy_score_ratio(&u, &c, 0, 0);
    EXPECT_EQ(u, 0);
    y = {3, 1};
    svy_score_ratio(&u, &c, 0, 0);
    EXPECT_EQ(u, 1.0 / 3);  // (3 * 3 - 1 * 6) / 9
    c.T = T0.data();
    svy_score_ratio(&u, &c, 0, 0);
    EXPECT_EQ(u, 0);

    // A poststratified total outside the subpopulation keeps the
    // poststratum term -c_h * R_h (c_h = P / D^2 = 8 / 16); a poststratum
    // with weight total 0 gives 0.
    std::vector<double> one = {5};
    tl_matrix d1 = array(one, 1, 1);
    std::vector<double> P = {8, 8}, D = {4, 0}, R = {12, 7};
    std::vector<int32_t> ps = {0, 1};
    svy_ctx p;
    p.K = 1;
    p.n = 1;
    p.G = 1;
    p.m = 1;
    p.data.set(&d1);
    p.ps = ps.data();
    p.G3 = 2;
    p.P = P.data();
    p.D = D.data();
    p.R = R.data();
    svy_score_total_post(&u, &p, 0, -1);
    EXPECT_EQ(u, -6);
    svy_score_total_post(&u, &p, 0, 0);
    EXPECT_EQ(u, 0.5 * (5 * 4 - 12));
    svy_score_total_post(&u, &p, 1, 0);
    EXPECT_EQ(u, 0);
}

namespace {

void plain_score(double* u, const void* ctx, int64_t r, int32_t)
{
    *u = static_cast<const double*>(ctx)[r];
}

}  // namespace

TEST(TlVkWalk, BreakStopsTheWalkWithCodeOneAndAddsNoStage)
{
    // Two units of two observations, not centred at a first stage without
    // strata: totals 3 and 8 give 2 * (3^2 + 8^2) = 146.
    std::vector<double> y = {1, 2, 3, 5}, wt(4, 1.0), units = {1, 1, 2, 2};
    std::vector<int32_t> grp(4, 0);
    tl_matrix um = array(units, 4, 1);
    double M = 0, u = 0, z = 0, ubar = 0, V = 0, n1 = 0, n2 = 0, n3 = 0;
    svw_walk w;
    w.N = 4;
    w.k = 1;
    w.stages = 1;
    w.units = vk_walk_col(&um);
    w.wt = wt.data();
    w.grp = grp.data();
    w.score = plain_score;
    w.sctx = y.data();
    w.W = w.Wsub = 4;
    w.M = &M;
    w.u = &u;
    w.z = &z;
    w.ubar = &ubar;
    w.V = &V;
    w.nstrata = &n1;
    w.nsingle = &n2;
    w.ncensus = &n3;
    break_flag = 1;
    tl_errcode = 0;
    EXPECT_EQ(vk_walk_run(w), 1);
    EXPECT_EQ(tl_errcode, 1);
    EXPECT_EQ(V, 0);
    break_flag = 0;
    tl_errcode = 0;
    n1 = 0;
    EXPECT_EQ(vk_walk_run(w), 0);
    EXPECT_EQ(V, 146);
}

// The multivariate statistics of one hypothesis from the eigenvalues of
// inv(E) H (values, F approximations, exactness flags, p-values, names), and
// the hypothesis and error SSCP matrices with those eigenvalues.
#include "stats/manova/manova.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"

#include "core/missing.h"
#include "core/results.h"
#include "matrix/matrix_fixture.h"
#include "matrix/stripes.h"

namespace {

class ManovaStats : public Matrix {
protected:
    void TearDown() override
    {
        for (int32_t k : {27, 28, 29}) obj_free_type(k);
        Matrix::TearDown();
    }
    static mat_handle find(const char* name, int32_t kind)
    {
        mat_cur_kind = kind;
        mat_handle h;
        mat_lookup(name, &h);
        mat_cur_kind = OBJ_MATRIX;
        return h;
    }
    static std::string name_at(const char* name, int32_t kind, int32_t i)
    {
        const ms_stripe* s = ms_find(name, kind);
        if (!s) return "?";
        const char *eq, *op, *nm;
        ms_elem_parts(s, i, &eq, &op, &nm);
        return nm ? nm : "";
    }
};

// Each row: statistic, F, df1, df2, pvalue (p-values of the first case as
// another statistics package gives them), exact.
TEST_F(ManovaStats, FourStatisticsWithTheirApproximations)
{
    struct row {
        double stat, F, df1, df2, p, exact;
    };
    struct {
        const char* what;
        double lambda[2];
        int32_t ne;
        double q, p, nu;
        row rows[4];
        double aux[3];
    } cases[] = {
        {"q 2 p 2",
         {1, .5},
         2,
         2, 2, 10,
         {{1 / 3., 3.29423, 4, 18, .03424077, 1},
          {5 / 6., 3.57143, 4, 20, .02357102, 0},
          {1.5, 3, 4, 16, .05034534, 0},
          {1, 5, 2, 10, .03125, 0}},
         {2, -.5, 3.5}},
        // One constraint: every F is the same exact one.
        {"q 1",
         {.5, 0},
         1,
         1, 2, 10,
         {{1 / 1.5, 2.25, 2, 9, -1, 1}, {1 / 3., 2.25, 2, 9, -1, 1}, {.5, 2.25, 2, 9, -1, 1}, {.5, 2.25, 2, 9, -1, 1}},
         {1, 0, 3.5}},
        // One dependent variable: the univariate F.
        {"p 1",
         {.5, 0},
         1,
         3, 1, 10,
         {{1 / 1.5, 5 / 3., 3, 10, -1, 1},
          {1 / 3., 5 / 3., 3, 10, -1, 1},
          {.5, 5 / 3., 3, 10, -1, 1},
          {.5, 5 / 3., 3, 10, -1, 1}},
         {1, .5, 4}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mv_manova_stats("stat", "aux", RES_K_R_MATRIX, c.lambda, c.ne, c.q, c.p, c.nu), 0) << c.what;
        EXPECT_EQ(mat_cur_kind, RES_K_EST);
        const mat_handle s = find("stat", RES_K_R_MATRIX);
        const mat_handle a = find("aux", RES_K_R_MATRIX);
        ASSERT_EQ(s.rows, 4);
        ASSERT_EQ(s.cols, 6);
        ASSERT_EQ(a.rows, 3);
        for (int i = 0; i < 4; ++i) {
            const row& r = c.rows[i];
            EXPECT_NEAR(mat_get(&s, i, 0), r.stat, 1e-12) << c.what << " row " << i;
            EXPECT_NEAR(mat_get(&s, i, 1), r.F, 5e-6) << c.what << " row " << i;
            EXPECT_DOUBLE_EQ(mat_get(&s, i, 2), r.df1) << c.what << " row " << i;
            EXPECT_NEAR(mat_get(&s, i, 3), r.df2, 1e-12) << c.what << " row " << i;
            if (r.p >= 0) EXPECT_NEAR(mat_get(&s, i, 4), r.p, 5e-9) << c.what << " row " << i;
            EXPECT_EQ(mat_get(&s, i, 5), r.exact) << c.what << " row " << i;
        }
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(mat_get(&a, i, 0), c.aux[i]) << c.what;
    }
    const char* rows[] = {"Wilks", "Pillai", "Lawley", "Roy"};
    const char* cols[] = {"statistic", "F", "df1", "df2", "pvalue", "exact"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(name_at("stat", RES_K_R_ROWS, i), rows[i]);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(name_at("stat", RES_K_R_COLS, j), cols[j]);
    EXPECT_EQ(name_at("aux", RES_K_R_ROWS, 2), "n");
    EXPECT_EQ(name_at("aux", RES_K_R_COLS, 0), "value");
}

// With both q and p above 2 no F is exact, even where Pillai's degrees of
// freedom happen to match Wilks'.
TEST_F(ManovaStats, NoExactFlagWhenBothDimensionsExceedTwo)
{
    const double lambda[] = {2, 1, .25};
    ASSERT_EQ(mv_manova_stats("stat_1", "aux_1", RES_K_E_MATRIX, lambda, 3, 3, 3, 20), 0);
    const mat_handle s = find("stat_1", RES_K_E_MATRIX);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(mat_get(&s, i, 5), 0) << i;
    EXPECT_DOUBLE_EQ(mat_get(&s, 0, 0), 1 / (3 * 2 * 1.25));
    EXPECT_DOUBLE_EQ(mat_get(&s, 3, 2), 3);
    EXPECT_DOUBLE_EQ(mat_get(&s, 3, 3), 20);
}

// A first eigenvalue that is not positive leaves what exists alone.
TEST_F(ManovaStats, NonPositiveLeadingRootKeepsTheOldMatrices)
{
    const double good[] = {1, .5};
    ASSERT_EQ(mv_manova_stats("stat", "aux", RES_K_R_MATRIX, good, 2, 2, 2, 10), 0);
    for (double bad : {0.0, -1.0}) {
        const double lambda[] = {bad};
        EXPECT_EQ(mv_manova_stats("stat", "aux", RES_K_R_MATRIX, lambda, 1, 2, 2, 10), 9327);
        const mat_handle s = find("stat", RES_K_R_MATRIX);
        ASSERT_EQ(s.rows, 4);
        EXPECT_DOUBLE_EQ(mat_get(&s, 0, 0), 1 / 3.);
    }
}

// A one-way design of three groups of three (y1 = 0,2,4 | 3,5,7 | 6,8,10;
// y2 = 1,3,2 | 2,2,5 | 4,6,5) fitted with the constant and the second and
// third groups: the fit's matrices as the estimator leaves them.
class ManovaHyp : public ManovaStats {
protected:
    void SetUp() override
    {
        ManovaStats::SetUp();
        put(RES_K_E_MATRIX, "B", 3, 2, {2, 2, 3, 1, 6, 3});
        put(RES_K_E_MATRIX, "E", 2, 2, {24, 10, 10, 10});
        put(RES_K_E_MATRIX, "xpxinv", 3, 3, {1 / 3., -1 / 3., -1 / 3., -1 / 3., 2 / 3., 1 / 3., -1 / 3., 1 / 3., 2 / 3.});
        W.assign(static_cast<size_t>(matsize) * matsize, 0);
        eig.assign(static_cast<size_t>(matsize), 0);
    }
    void TearDown() override
    {
        obj_free_type(RES_K_EST);
        ManovaStats::TearDown();
    }
    static void put(int32_t kind, const char* name, int32_t r, int32_t c, const std::vector<double>& v)
    {
        mat_cur_kind = kind;
        ASSERT_NE(mat_store_block(name, MAT_DENSE, v.data(), c, 0, r - 1, 0, c - 1), nullptr);
        mat_cur_kind = OBJ_MATRIX;
    }
    std::vector<double> W, eig;
    const std::vector<std::string> deps{"y1", "y2"};
    int32_t q = -1, nu = -1, ne = -1, prank = -1;
};

// The groups' test: H, the roots and, through the statistics, Wilks' line
// of another statistics package.
TEST_F(ManovaHyp, TermAgainstTheResidual)
{
    put(RES_K_EST, "L", 2, 3, {0, 1, 0, 0, 0, 1});
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H_1", RES_K_E_MATRIX, true, true), 0);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(ne, 2);
    EXPECT_EQ(prank, 2);
    EXPECT_NEAR(eig[0], 2.3167555, 1e-7);
    EXPECT_NEAR(eig[1], .0832445, 1e-7);
    const mat_handle H = find("H_1", RES_K_E_MATRIX);
    ASSERT_EQ(H.rows, 2);
    EXPECT_NEAR(mat_get(&H, 0, 0), 54, 1e-9);
    EXPECT_NEAR(mat_get(&H, 1, 0), 27, 1e-9);
    EXPECT_NEAR(mat_get(&H, 1, 1), 14, 1e-9);
    EXPECT_EQ(name_at("H_1", RES_K_E_ROWS, 1), "y2");
    EXPECT_EQ(name_at("H_1", RES_K_E_COLS, 0), "y1");
    ASSERT_EQ(mv_manova_stats("stat_1", "aux_1", RES_K_E_MATRIX, eig.data(), ne, q, prank, 6), 0);
    const mat_handle s = find("stat_1", RES_K_E_MATRIX);
    const double want[] = {.27833002, 2.2387084, 4, 10, .13740966, 1};
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(mat_get(&s, 0, j), want[j], 1e-7) << j;
}

// A repeated constraint is dropped and named; a transformation y1 - y2
// makes the test univariate; a hypothesis on nothing estimable posts
// nothing.
TEST_F(ManovaHyp, DroppedConstraintsTransformationsAndEmptyHypotheses)
{
    put(RES_K_EST, "L", 3, 3, {0, 1, 0, 0, 1, 0, 0, 0, 1});
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, true), 0);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(capture_->text(), " Constraint 2 dropped\n");

    put(RES_K_EST, "ytransform", 1, 2, {1, -1});
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, false), 0);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(prank, 1);
    EXPECT_NEAR(find("H", RES_K_R_MATRIX).data[0], 14, 1e-9);
    EXPECT_NEAR(eig[0], 1, 1e-12);  // H = E = 14
    obj_free_type(RES_K_EST);

    put(RES_K_E_MATRIX, "xpxinv", 3, 3, {1 / 3., 0, -1 / 3., 0, 0, 0, -1 / 3., 0, 2 / 3.});
    put(RES_K_EST, "L", 1, 3, {0, 1, 0});
    mat_drop_kind("H", RES_K_R_MATRIX);
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, false), 0);
    EXPECT_EQ(q + ne + prank, 0);
    EXPECT_EQ(find("H", RES_K_R_MATRIX).object, nullptr);
}

TEST_F(ManovaHyp, RefusedShapesAndSingularErrors)
{
    put(RES_K_EST, "L", 2, 2, {1, 0, 0, 1});
    EXPECT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, false), 9322);
    put(RES_K_EST, "L", 2, 3, {0, 1, 0, 0, 0, 1});
    // No residual variation in y2: the factor of E has a zero pivot.
    put(RES_K_E_MATRIX, "E", 2, 2, {24, 0, 0, 0});
    EXPECT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, false), 506);
    // An error term with fewer constraints than dependent variables.
    put(RES_K_EST, "L2", 1, 3, {0, 1, 0});
    EXPECT_EQ(mv_hyp_test_errterm(deps, {}, eig.data(), W.data(), &q, &nu, &ne, &prank, "H", nullptr,
                                  RES_K_R_MATRIX),
              506);
    put(RES_K_EST, "L2", 2, 2, {1, 0, 0, 1});
    EXPECT_EQ(mv_hyp_test_errterm(deps, {}, eig.data(), W.data(), &q, &nu, &ne, &prank, "H", nullptr,
                                  RES_K_R_MATRIX),
              9320);
}

// The second group tested against the constant and the third as error term
// (two constraints): E2 is their hypothesis SSCP and is posted when named.
TEST_F(ManovaHyp, TermAgainstAnErrorTerm)
{
    put(RES_K_EST, "L", 1, 3, {0, 1, 0});
    put(RES_K_EST, "L2", 2, 3, {1, 0, 0, 0, 0, 1});
    ASSERT_EQ(mv_hyp_test_errterm(deps, {}, eig.data(), W.data(), &q, &nu, &ne, &prank, "H", "E2", RES_K_R_MATRIX), 0);
    EXPECT_EQ(q, 1);
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(ne, 1);
    const mat_handle E2 = find("E2", RES_K_R_MATRIX);
    ASSERT_EQ(E2.rows, 2);
    EXPECT_NEAR(mat_get(&E2, 0, 0), 204, 1e-9);
    EXPECT_NEAR(mat_get(&E2, 1, 0), 132, 1e-9);
    EXPECT_NEAR(mat_get(&E2, 1, 1), 87, 1e-9);
    EXPECT_NEAR(find("H", RES_K_R_MATRIX).data[0], 13.5, 1e-9);
}

}  // namespace

// The multivariate statistics of one hypothesis from the eigenvalues of
// inv(E) H: values, F approximations, exactness flags, p-values and names.
#include "stats/manova/manova.h"

#include <gtest/gtest.h>

#include <string>

#include "core/missing.h"
#include "core/results.h"
#include "matrix/matrix_fixture.h"
#include "matrix/stripes.h"

namespace {

class ManovaStats : public Matrix {
protected:
    void TearDown() override
    {
        // Objects the tests posted are freed by kind before the base fixture is torn down, so no
        // matrix carries over into the next test.
        for (int32_t k : {27, 28, 29}) obj_free_type(k);
        Matrix::TearDown();
    }
    // Lookups search the kind held in the global mat_cur_kind, so it is set for the call and then
    // put to OBJ_MATRIX, whatever it held before. A check on mat_cur_kind must therefore come
    // before a call of find.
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
        // "?" tells a missing stripe from one whose element has no name, which gives an empty
        // string.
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
    // lambda holds the eigenvalues and ne how many of them count; q is the hypothesis degrees of
    // freedom, p the number of dependent variables and nu the error degrees of freedom.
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
    // In the first case the roots 1 and .5 give Wilks 1 / (2 * 1.5) = 1/3, Pillai 1/2 + 1/3 = 5/6,
    // Lawley 1 + .5 = 1.5 and Roy the largest root, 1. Roy's F is 1 * (10 - 2 + 2) / 2 = 5.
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
            // The expected F values are written to five decimals, so the tolerance is half a unit
            // of the last one; the p-values, given to eight, get 5e-9.
            EXPECT_NEAR(mat_get(&s, i, 1), r.F, 5e-6) << c.what << " row " << i;
            EXPECT_DOUBLE_EQ(mat_get(&s, i, 2), r.df1) << c.what << " row " << i;
            EXPECT_NEAR(mat_get(&s, i, 3), r.df2, 1e-12) << c.what << " row " << i;
            // A negative p in the table means that no reference value is given, and the check is
            // passed over.
            if (r.p >= 0) EXPECT_NEAR(mat_get(&s, i, 4), r.p, 5e-9) << c.what << " row " << i;
            EXPECT_EQ(mat_get(&s, i, 5), r.exact) << c.what << " row " << i;
        }
        // The three numbers are s = min(p, q), m = (|p - q| - 1) / 2 and n = (nu - p - 1) / 2: for
        // the first case 2, -.5 and (10 - 2 - 1) / 2 = 3.5.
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
    // Row 3 is Roy, whose first degrees of freedom are max(p, q) = 3 and second nu - 3 + q = 20.
    EXPECT_DOUBLE_EQ(mat_get(&s, 3, 2), 3);
    EXPECT_DOUBLE_EQ(mat_get(&s, 3, 3), 20);
}

// A first eigenvalue that is not positive leaves what exists alone.
TEST_F(ManovaStats, NonPositiveLeadingRootKeepsTheOldMatrices)
{
    // A valid call first puts a Wilks value of 1/3 in place; finding it again after each refused
    // call shows that the refusal came before anything was overwritten.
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

}  // namespace

// The multivariate statistics of one hypothesis from the eigenvalues of
// inv(E) H (values, F approximations, exactness flags, p-values, names), and
// the hypothesis and error SSCP matrices with those eigenvalues.
#include "stats/manova/manova.h"
#include "stats/manova/manova_table.h"
#include "stats/manova/manova_tests.h"
#include "stats/anova/yanova.h"
#include "stats/manova/manova_terms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mem_alloc.h"

#include "core/missing.h"
#include "core/results.h"
#include "matrix/matrix_fixture.h"
#include "matrix/stripes/stripes.h"
#include "stats/anova/aov_plist.h"

namespace {

class ManovaStats : public Matrix {
protected:
    void TearDown() override
    {
        // The posted matrices live outside the fixture object, so they are freed by kind here,
        // while the base fixture is still set up.
        for (int32_t k : {27, 28, 29}) obj_free_type(k);
        Matrix::TearDown();
    }
    // Returns a handle whose object is null when no matrix of that name and kind exists. The
    // global mat_cur_kind is left at OBJ_MATRIX, not at its earlier value.
    static mat_handle find(const char* name, int32_t kind)
    {
        mat_cur_kind = kind;
        mat_handle h;
        mat_lookup(name, &h);
        mat_cur_kind = OBJ_MATRIX;
        return h;
    }
    // Reads element i, counted from 0, of a row or column stripe; kind chooses which of the two is
    // read.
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
        // Has to be checked before the first call of find, which changes mat_cur_kind.
        EXPECT_EQ(mat_cur_kind, RES_K_EST);
        const mat_handle s = find("stat", RES_K_R_MATRIX);
        const mat_handle a = find("aux", RES_K_R_MATRIX);
        ASSERT_EQ(s.rows, 4);
        ASSERT_EQ(s.cols, 6);
        ASSERT_EQ(a.rows, 3);
        // With one root r, the four statistics are 1 / (1 + r), r / (1 + r), r and r. In the "q 1"
        // case all four share F = .5 * 9 / 2 = 2.25 on 2 and 9 degrees of freedom; in "p 1" they
        // share .5 * 10 / 3 = 5/3 on 3 and 10.
        for (int i = 0; i < 4; ++i) {
            const row& r = c.rows[i];
            EXPECT_NEAR(mat_get(&s, i, 0), r.stat, 1e-12) << c.what << " row " << i;
            EXPECT_NEAR(mat_get(&s, i, 1), r.F, 5e-6) << c.what << " row " << i;
            EXPECT_DOUBLE_EQ(mat_get(&s, i, 2), r.df1) << c.what << " row " << i;
            EXPECT_NEAR(mat_get(&s, i, 3), r.df2, 1e-12) << c.what << " row " << i;
            // Only the first case carries reference p-values; -1 in the others turns the check
            // off.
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
    // Wilks is the product of 1 / (1 + root) over the three roots 2, 1 and .25.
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
        // The refused calls use the same names and kind as the good one, so a partial write would
        // show in the matrix read next.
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
    // B has a row per coefficient, constant first, and a column per dependent variable: group
    // means (2, 2), (5, 3) and (8, 5) give the rows (2, 2), (3, 1) and (6, 3). E sums the
    // within-group products: 8 in each group for y1 makes 24, and 2 + 6 + 2 = 10 for both y2 and
    // the cross term.
    void SetUp() override
    {
        ManovaStats::SetUp();
        put(RES_K_E_MATRIX, "B", 3, 2, {2, 2, 3, 1, 6, 3});
        put(RES_K_E_MATRIX, "E", 2, 2, {24, 10, 10, 10});
        put(RES_K_E_MATRIX, "xpxinv", 3, 3, {1 / 3., -1 / 3., -1 / 3., -1 / 3., 2 / 3., 1 / 3., -1 / 3., 1 / 3., 2 / 3.});
        // Work space and eigenvalues are sized from matsize, so the base SetUp has to run first;
        // the tests pass both as bare pointers.
        W.assign(static_cast<size_t>(matsize) * matsize, 0);
        eig.assign(static_cast<size_t>(matsize), 0);
    }
    void TearDown() override
    {
        // The hypothesis matrices (L, L2, ytransform) are of this kind, which the base TearDown
        // here does not name.
        obj_free_type(RES_K_EST);
        ManovaStats::TearDown();
    }
    // Stores v, read row by row with c values to a row, as an r by c matrix of the given kind. It
    // returns void because gtest's ASSERT macros return from the function they stand in.
    static void put(int32_t kind, const char* name, int32_t r, int32_t c, const std::vector<double>& v)
    {
        mat_cur_kind = kind;
        ASSERT_NE(mat_store_block(name, MAT_DENSE, v.data(), c, 0, r - 1, 0, c - 1), nullptr);
        mat_cur_kind = OBJ_MATRIX;
    }
    std::vector<double> W, eig;
    const std::vector<std::string> deps{"y1", "y2"};
    // Outputs start at -1, which no successful test gives, so one that was not written shows.
    int32_t q = -1, nu = -1, ne = -1, prank = -1;
};

// The groups' test: H, the roots and, through the statistics, Wilks' line
// of another statistics package.
TEST_F(ManovaHyp, TermAgainstTheResidual)
{
    // The rows of L pick out the coefficients of the second and third groups. Jointly zero, they
    // mean equal group means, so H is the between-group matrix: for y1 3 * (9 + 0 + 9) = 54.
    put(RES_K_EST, "L", 2, 3, {0, 1, 0, 0, 0, 1});
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H_1", RES_K_E_MATRIX, true, true), 0);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(ne, 2);
    EXPECT_EQ(prank, 2);
    // The roots add up to the trace of inv(E) H, 336 / 140 = 2.4, and multiply to |H| / |E| = 27 /
    // 140, which gives an independent check of both.
    EXPECT_NEAR(eig[0], 2.3167555, 1e-7);
    EXPECT_NEAR(eig[1], .0832445, 1e-7);
    const mat_handle H = find("H_1", RES_K_E_MATRIX);
    ASSERT_EQ(H.rows, 2);
    EXPECT_NEAR(mat_get(&H, 0, 0), 54, 1e-9);
    EXPECT_NEAR(mat_get(&H, 1, 0), 27, 1e-9);
    EXPECT_NEAR(mat_get(&H, 1, 1), 14, 1e-9);
    EXPECT_EQ(name_at("H_1", RES_K_E_ROWS, 1), "y2");
    EXPECT_EQ(name_at("H_1", RES_K_E_COLS, 0), "y1");
    // The outputs of the hypothesis test feed the statistics directly; 6 is the residual degrees
    // of freedom, nine observations less three coefficients. Wilks is then 1 / (1 + 2.4 + 27 /
    // 140) = .2783.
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
    // Rows 1 and 2 are the same, so q falls from 3 to 2. The message counts constraints from 1.
    put(RES_K_EST, "L", 3, 3, {0, 1, 0, 0, 1, 0, 0, 0, 1});
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, true), 0);
    EXPECT_EQ(q, 2);
    EXPECT_EQ(capture_->text(), " Constraint 2 dropped\n");

    // L stays as stored above; only the transformation is new. With weights (1, -1), H becomes 54
    // - 2 * 27 + 14 = 14 and E becomes 24 - 2 * 10 + 10 = 14.
    put(RES_K_EST, "ytransform", 1, 2, {1, -1});
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, false), 0);
    EXPECT_EQ(ne, 1);
    EXPECT_EQ(prank, 1);
    EXPECT_NEAR(find("H", RES_K_R_MATRIX).data[0], 14, 1e-9);
    EXPECT_NEAR(eig[0], 1, 1e-12);  // H = E = 14
    // Drops ytransform along with L, so the next hypothesis is again on both dependent variables.
    obj_free_type(RES_K_EST);

    // The second group's row and column are zero, as for an omitted coefficient, so a constraint
    // on it alone has no variance and nothing is left to test.
    put(RES_K_E_MATRIX, "xpxinv", 3, 3, {1 / 3., 0, -1 / 3., 0, 0, 0, -1 / 3., 0, 2 / 3.});
    put(RES_K_EST, "L", 1, 3, {0, 1, 0});
    // H from the calls above has to go first, or its presence would hide whether this call posted
    // one.
    mat_drop_kind("H", RES_K_R_MATRIX);
    ASSERT_EQ(mv_hyp_test(deps, {}, eig.data(), W.data(), &q, &ne, &prank, "H", RES_K_R_MATRIX, true, false), 0);
    // This is a success with empty counts, not an error: a caller has to look at q before going on
    // to the statistics.
    EXPECT_EQ(q + ne + prank, 0);
    EXPECT_EQ(find("H", RES_K_R_MATRIX).object, nullptr);
}

TEST_F(ManovaHyp, RefusedShapesAndSingularErrors)
{
    // Two columns cannot match the three coefficients in B, so the shape is refused.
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
    // The wrong width in L2 has its own code, distinct from the one for L.
    put(RES_K_EST, "L2", 2, 2, {1, 0, 0, 1});
    EXPECT_EQ(mv_hyp_test_errterm(deps, {}, eig.data(), W.data(), &q, &nu, &ne, &prank, "H", nullptr,
                                  RES_K_R_MATRIX),
              9320);
}

// The second group tested against the constant and the third as error term
// (two constraints): E2 is their hypothesis SSCP and is posted when named.
TEST_F(ManovaHyp, TermAgainstAnErrorTerm)
{
    // The single constraint on the second group gives, for y1, 3 squared over its xpxinv element
    // 2/3, which is 13.5.
    put(RES_K_EST, "L", 1, 3, {0, 1, 0});
    put(RES_K_EST, "L2", 2, 3, {1, 0, 0, 0, 0, 1});
    // Naming "E2" posts the denominator matrix; the calls above pass a null name instead. The
    // denominator degrees of freedom come back in nu, here the two rows of L2.
    ASSERT_EQ(mv_hyp_test_errterm(deps, {}, eig.data(), W.data(), &q, &nu, &ne, &prank, "H", "E2", RES_K_R_MATRIX), 0);
    EXPECT_EQ(q, 1);
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(ne, 1);
    const mat_handle E2 = find("E2", RES_K_R_MATRIX);
    ASSERT_EQ(E2.rows, 2);
    // With the constant and third-group coefficients of y1 as (2, 6), the inverse of their block
    // of xpxinv is (6, 3; 3, 3), so the form is 6 * 4 + 2 * 3 * 12 + 3 * 36 = 204.
    EXPECT_NEAR(mat_get(&E2, 0, 0), 204, 1e-9);
    EXPECT_NEAR(mat_get(&E2, 1, 0), 132, 1e-9);
    EXPECT_NEAR(mat_get(&E2, 1, 1), 87, 1e-9);
    EXPECT_NEAR(find("H", RES_K_R_MATRIX).data[0], 13.5, 1e-9);
}

// The fitted one-way design's table, and the layouts of nested and crossed
// models, from hand-made term records and e() results.
class ManovaTable : public ManovaHyp {
protected:
    // The e() results and the variable-name stripe belong to these tests and go before the
    // hypothesis fixture's own clean-up.
    void TearDown() override
    {
        res_e_clear(0);
        obj_free_type(RES_K_EST_STRIPE);
        ManovaHyp::TearDown();
    }
    // pos indexes the model's variable names from 0, and cont marks continuous members. joins says
    // how a member is tied to the one after it: 1 for #, 2 for |, 0 for the last.
    struct term {
        std::vector<int16_t> pos;
        std::vector<uint8_t> cont, joins;
        // The index, from 0, of the term that serves as this one's error term; -1 means the
        // residual is used, and -2 marks a term that is itself an error term.
        int32_t link;
        std::vector<std::vector<int16_t>> levels;  // per level record, one level per member
    };
    // The record of two dependent variables over the model variables names.
    mv_zmanova_model model(const std::vector<std::string>& names, const std::vector<term>& terms)
    {
        mv_zmanova_model m = mv_zmanova_new();
        m.ndep = 2;
        m.nvars = static_cast<int16_t>(names.size());
        m.ready = 1;
        m.hascons = 1;
        std::vector<uint8_t> b;
        // Columns are numbered on from the dependent variables and run across terms without a gap,
        // so the first level of the first term is column 2.
        int16_t col = m.ndep;
        for (size_t t = 0; t < terms.size(); ++t) {
            const term& x = terms[t];
            const auto c = static_cast<int32_t>(x.pos.size());
            const auto L = static_cast<int32_t>(x.levels.size());
            // A record is a 14-byte head, 4 bytes per member and, for each level record, a 2-byte
            // column number with 6 bytes per member. One member with three levels takes 14 + 4 + 3
            // * 8 = 42 bytes.
            std::vector<uint8_t> r(static_cast<size_t>(14 + 4 * c + L * (2 + 6 * c)), 0);
            util_write_i32(r.data(), static_cast<int32_t>(r.size()));
            util_write_i32(r.data() + 4, x.link);
            util_write_i16(r.data() + 8, static_cast<int32_t>(t));
            r[10] = static_cast<uint8_t>(c);
            util_write_i16(r.data() + 11, L);
            for (int32_t i = 0; i < c; ++i) {
                // After the head come all positions as 16-bit values, then all continuous flags,
                // then all joins, one byte each; the arrays are not interleaved by member.
                util_write_i16(r.data() + 14 + 2 * i, x.pos[static_cast<size_t>(i)]);
                r[static_cast<size_t>(14 + 2 * c + i)] = x.cont[static_cast<size_t>(i)];
                r[static_cast<size_t>(14 + 3 * c + i)] = x.joins[static_cast<size_t>(i)];
            }
            for (int32_t l = 0; l < L; ++l) {
                uint8_t* q = r.data() + 14 + 4 * c + l * (2 + 6 * c);
                util_write_i16(q, col++);
                for (int32_t i = 0; i < c; ++i) {
                    const int16_t v = x.levels[static_cast<size_t>(l)][static_cast<size_t>(i)];
                    // Each level is stored twice, as a 16-bit integer and as a float. The float is
                    // copied bytewise because its offset need not be a multiple of 4: the first
                    // one of a single-member term is at 14 + 4 + 4 = 22.
                    const float f = v;
                    util_write_i16(q + 2 + 6 * i, v);
                    std::memcpy(q + 4 + 6 * i, &f, 4);
                }
            }
            b.insert(b.end(), r.begin(), r.end());
        }
        // Four zero bytes read as a record size of 0, which ends the list.
        b.resize(b.size() + 4, 0);
        // Copied over the front of the buffer that mv_zmanova_new supplies, which is not grown
        // here and must be long enough for the list.
        std::copy(b.begin(), b.end(), m.terms.begin());
        m.nterms = static_cast<int16_t>(terms.size());
        m.ncols = static_cast<int16_t>(col - m.ndep);
        // The names are kept apart from the record, in a stripe whose elements stand in the order
        // that pos refers to.
        ms_stripe* s = ms_new("mvns", RES_K_EST_STRIPE, static_cast<int32_t>(names.size()));
        for (const auto& n : names) ms_append(s, "", 0, "", n.c_str());
        ms_finish(s);
        return m;
    }
    // The same block of four statistics by six columns goes under each name, so the table tests
    // depend on layout and formatting and not on a fit.
    static void post_stats(const char* name)
    {
        put(RES_K_E_MATRIX, name, 4, 6,
            {.27833002, 2.2387084, 4, 10, .13740966, 1, .74382226, 1.8140306, 4, 12, .19047996, 0,
             2.4000000, 2.3999999, 4, 8,  .14155203, 0, 2.3167555, 6.9502664, 2, 6,  .02745349, 0});
    }
};

TEST_F(ManovaTable, OneTermTableOfTheOneWayDesign)
{
    // With a single term the expected table has no Model block, and stat_m is not posted. Total is
    // the model and residual degrees of freedom together, 2 + 6 = 8.
    const mv_zmanova_model m = model({"a"}, {{{0}, {0}, {0}, -1, {{1}, {2}, {3}}}});
    res_e_post_scalar("N", RES_ORDINARY, 9);
    res_e_post_scalar("df_m", RES_ORDINARY, 2);
    res_e_post_scalar("df_r", RES_ORDINARY, 6);
    res_e_post_scalar("df_1", RES_ORDINARY, 2);
    post_stats("stat_1");
    ASSERT_EQ(mv_manova_table(m), 0);
    EXPECT_EQ(capture_->text(),
              "\n"
              "                       Number of obs =          9\n"
              "\n"
              "                       W = Wilks' lambda      L = Lawley-Hotelling trace\n"
              "                       P = Pillai's trace     R = Roy's largest root\n"
              "\n"
              "              Source | Statistic        df    F(df1,     df2) =   F   Prob>F\n"
              "          -----------+-------------------------------------------------------\n"
              "                   a |W   0.2783         2      4.0     10.0     2.24 0.1374 e\n"
              "                     |P   0.7438                4.0     12.0     1.81 0.1905 a\n"
              "                     |L   2.4000                4.0      8.0     2.40 0.1416 a\n"
              "                     |R   2.3168                2.0      6.0     6.95 0.0275 u\n"
              "                     |-------------------------------------------------------\n"
              "            Residual |                   6\n"
              "          -----------+-------------------------------------------------------\n"
              "               Total |                   8\n"
              "          -------------------------------------------------------------------\n"
              "                       e = exact, a = approximate, u = upper bound on F\n");
    // Coefficients are counted from 0: index 1 is the second level of a, and index 3, just past
    // the three term columns, is the constant.
    EXPECT_EQ(mv_coef_label(m, 1, {"a"}), "2.a");
    EXPECT_EQ(mv_coef_label(m, 3, {"a"}), "_cons");
}

// a tested against b|a: the overall block first, then a's block with the
// error term as its denominator row; a long crossed name wraps.
TEST_F(ManovaTable, NestedErrorTermAndWrappedLabels)
{
    // a has link 1, so b|a is its error term and carries -2; the third term mixes two factors with
    // the continuous x and goes against the residual.
    const mv_zmanova_model m =
        model({"a", "b", "averyverylongname", "x", "anotherlongname"},
              {{{0}, {0}, {0}, 1, {{1}, {2}}}, {{1, 0}, {0, 0}, {2, 0}, -2, {{1, 1}, {2, 1}}},
               {{2, 4, 3}, {0, 0, 1}, {1, 1, 0}, -1, {{2, 1, 0}}}});
    res_e_post_scalar("N", RES_ORDINARY, 1234);
    res_e_post_scalar("df_m", RES_ORDINARY, 3);
    res_e_post_scalar("df_r", RES_ORDINARY, 20);
    for (const char* d : {"df_1", "df_2", "df_3"}) res_e_post_scalar(d, RES_ORDINARY, 1);
    // No stat_2 is posted: b|a appears only as the denominator of a, with a row for its degrees of
    // freedom and no statistics of its own.
    for (const char* s : {"stat_m", "stat_1", "stat_3"}) post_stats(s);
    ASSERT_EQ(mv_manova_table(m), 0);
    const std::string out = capture_->text();
    EXPECT_NE(out.find("Number of obs =      1,234\n"), std::string::npos) << out;
    const char* order[] = {"               Model |W", "            Residual |                  20\n",
                           "                   a |W", "                 b|a |                   1\n",
                           "        averyvery~e# |W", "       anotherlo~e#x |P", "               Total |                  23\n"};
    // Each search starts where the last piece was found, so the pieces must appear in this order
    // and not merely somewhere in the output.
    size_t at = 0;
    for (const char* piece : order) {
        const size_t f = out.find(piece, at);
        ASSERT_NE(f, std::string::npos) << piece << "\n" << out;
        at = f;
    }
    // The rules start at 21 less the label width, the longest line plus one.
    EXPECT_NE(out.find("\n       --------------+"), std::string::npos) << out;
    // The two terms before take indexes 0 to 3, so 4 is the long term's only column. Its
    // continuous member is shown without a level.
    EXPECT_EQ(mv_coef_label(m, 4, {"a", "b", "averyverylongname", "x", "anotherlongname"}),
              "2.averyverylongname#1.anotherlongname#x");
}

// The nested design a / b|a built by the regression builder, taken over
// by a record of two dependent variables: the same bytes as the record
// written by hand, columns numbered after the dependent variables, each
// record found by its position; a list
// whose columns pass matsize is refused and leaves the record as it was.
TEST_F(ManovaTable, TermsTakenFromTheRegressionBuilder)
{
    anova_yanova* a = anova_yanova_new(nullptr);
    ASSERT_NE(a, nullptr);
    anova_terms_reset(a);
    // Dataset variable numbers, chosen to differ from the positions 0 and 1 that the record must
    // translate them into.
    const int32_t va = 3, vb = 5;
    // The nested term lists b before a, which the hand-written record matches with the positions
    // 1, 0.
    const int32_t one[] = {va}, two[] = {vb, va};
    const uint8_t plain[] = {0, 0}, nest[] = {2, 0};
    ASSERT_EQ(anova_term_append(a, 1, one, plain, plain, false), 0);
    ASSERT_EQ(anova_term_append(a, 2, two, nest, plain, true), 0);
    // Level records move the later terms up: find each term after them.
    const int32_t t0 = yv_term_next(a, -1);
    for (float l : {1.f, 2.f}) ASSERT_GT(anova_level_append(a, t0, &l), 0);
    const int32_t t1 = yv_term_next(a, t0);
    for (const auto& l : {std::vector<float>{1, 1}, {2, 1}, {1, 2}}) ASSERT_GT(anova_level_append(a, t1, l.data()), 0);

    mv_zmanova_model want = model({"a", "b"}, {{{0}, {0}, {0}, 1, {{1}, {2}}},
                                               {{1, 0}, {0, 0}, {2, 0}, -2, {{1, 1}, {2, 1}, {1, 2}}}});
    mv_zmanova_model got = mv_zmanova_new();
    got.ndep = 2;
    ASSERT_EQ(mv_zmanova_take_terms(&got, *a), 0);
    EXPECT_EQ(got.nterms, 2);
    EXPECT_EQ(got.ncols, 5);
    ASSERT_EQ(got.nvars, 2);
    // Variables are listed in the order in which the terms first use them, so a comes before b
    // although b leads the second term.
    EXPECT_EQ(got.vars[0], va);
    EXPECT_EQ(got.vars[1], vb);
    EXPECT_EQ(got.varkind[0], 2);
    const auto size = static_cast<size_t>(util_plist_size(want.terms.data()));
    EXPECT_EQ(util_plist_size(got.terms.data()), static_cast<int64_t>(size));
    // A bytewise comparison also covers the unused head byte and the order of the level records,
    // which the counts above would not show.
    EXPECT_EQ(std::memcmp(got.terms.data(), want.terms.data(), size), 0);
    // The first record's size is also the position of the second: 14 + 4 + 2 * 8 = 34. Positions
    // inside a record, such as 1 and 35, give -1.
    const int32_t second = util_read_i32(got.terms.data());
    for (const auto& [pos, index] : {std::pair{0, 0}, {second, 1}, {1, -1}, {second + 1, -1}})
        EXPECT_EQ(mv_term_index(got, pos), index) << pos;

    mv_zmanova_model small = mv_zmanova_new();
    small.ndep = 2;
    // Two dependent variables and five term columns need 7, so 6 is refused and 7 is just enough.
    // The same record is used for both calls, which shows that a refusal does not spoil it for a
    // later one.
    small.matsize = 6;
    EXPECT_EQ(mv_zmanova_take_terms(&small, *a), 146);
    EXPECT_NE(capture_->text().find("too many variables or values"), std::string::npos);
    EXPECT_EQ(small.nterms, 0);
    EXPECT_EQ(util_read_i32(small.terms.data()), 0);
    small.matsize = 7;
    EXPECT_EQ(mv_zmanova_take_terms(&small, *a), 0);
    // The builder is freed after the last call that reads its terms.
    anova_yanova_free(a);
}

// The one-way design fitted over-parameterised (1.a omitted, 2.a, 3.a,
// _cons): the overall and term tests as the fit runs them.
class ManovaModelTests : public ManovaTable {
protected:
    // The base SetUp stores the three-coefficient fit; B and xpxinv are then replaced by
    // four-coefficient ones with the constant last. The row and column of the omitted 1.a are
    // zero, and the rest are the same numbers in the new order.
    void SetUp() override
    {
        ManovaTable::SetUp();
        put(RES_K_E_MATRIX, "B", 4, 2, {0, 0, 3, 1, 6, 3, 2, 2});
        put(RES_K_E_MATRIX, "xpxinv", 4, 4,
            {0, 0, 0, 0, 0, 2 / 3., 1 / 3., -1 / 3., 0, 1 / 3., 2 / 3., -1 / 3., 0, -1 / 3., -1 / 3., 1 / 3.});
        // Despite its name this holds counts: three observations in each of groups 2 and 3, and
        // nine under the constant. The omitted column is zero.
        put(RES_K_EST, "VCE", 4, 4, {0, 0, 0, 0, 0, 3, 0, 3, 0, 0, 3, 3, 0, 3, 3, 9});
        // The basis without the constant's row: the overall model is the groups.
        put(RES_K_EST, "H", 4, 4, {0, 0, 0, 0, -1, 1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 0});
        stripe_B();
        m = model({"a"}, {{{0}, {0}, {0}, -1, {{1}, {2}, {3}}}});
        // The rank is 3 although the fit has four coefficients, which leaves 9 - 3 = 6 residual
        // degrees of freedom.
        m.rank = 3;
        m.nobs = 9;
    }
    // Names the columns of B after the dependent variables. It is run again after each put that
    // replaces B.
    static void stripe_B()
    {
        ms_stripe* s = ms_reset("B", RES_K_E_MATRIX, 1, 2);
        ms_append(s, nullptr, 0, nullptr, "y1");
        ms_append(s, nullptr, 0, nullptr, "y2");
        ms_finish(s);
    }
    // The buffer starts empty, and a macro is read into at most 64 bytes including the terminator.
    static std::string e_macro(const char* name)
    {
        char buf[64] = "";
        res_e_get_macro(name, buf, sizeof buf);
        return buf;
    }
    mv_zmanova_model m;
};

TEST_F(ManovaModelTests, OverallAndTermResultsOfTheOneWayDesign)
{
    ASSERT_EQ(mv_manova_model_tests(m, W.data()), 0) << capture_->text();
    EXPECT_EQ(res_e_get_scalar("k"), 3);
    // Rank 3 in each of the two equations.
    EXPECT_EQ(res_e_get_scalar("rank"), 6);
    EXPECT_EQ(res_e_get_scalar("df_m"), 2);
    EXPECT_EQ(res_e_get_scalar("df_r"), 6);
    EXPECT_EQ(res_e_get_scalar("k_eq"), 2);
    EXPECT_EQ(res_e_get_scalar("df_1"), 2);
    EXPECT_EQ(e_macro("term_1"), "a");
    const mat_handle H = find("H_1", RES_K_E_MATRIX);
    ASSERT_EQ(H.rows, 2);
    // The same H and roots as from the three-coefficient fit: an omitted column changes the layout
    // of the matrices but not the hypothesis.
    EXPECT_NEAR(mat_get(&H, 0, 0), 54, 1e-9);
    EXPECT_NEAR(mat_get(&H, 1, 0), 27, 1e-9);
    EXPECT_NEAR(mat_get(&H, 1, 1), 14, 1e-9);
    const mat_handle ev = find("eigvals_1", RES_K_E_MATRIX);
    ASSERT_EQ(ev.cols, 2);
    EXPECT_NEAR(mat_get(&ev, 0, 0), 2.3167555, 1e-7);
    EXPECT_NEAR(mat_get(&ev, 0, 1), .0832445, 1e-7);
    const double want[] = {.27833002, 2.2387084, 4, 10, .13740966, 1};
    // With one term in the model the overall test and the term's test are the same hypothesis, so
    // both matrices must hold the same Wilks row.
    for (const char* name : {"stat_m", "stat_1"}) {
        const mat_handle s = find(name, RES_K_E_MATRIX);
        for (int j = 0; j < 6; ++j) EXPECT_NEAR(mat_get(&s, 0, j), want[j], 1e-7) << name << " " << j;
    }
    // Cleared so that the search below sees only the table, which is printed here from the results
    // the tests have just posted and not from hand-made ones.
    capture_->clear();
    ASSERT_EQ(mv_manova_table(m), 0);
    EXPECT_NE(capture_->text().find("                   a |W   0.2783         2      4.0     10.0     2.24 0.1374 e\n"),
              std::string::npos)
        << capture_->text();
}

// Too few residual df, identical dependent variables, and an error term
// with fewer constraints than dependent variables.
TEST_F(ManovaModelTests, RefusedFits)
{
    // Four observations less rank 3 leave one residual degree of freedom, fewer than the two
    // dependent variables.
    m.nobs = 4;
    EXPECT_EQ(mv_manova_model_tests(m, W.data()), 506);
    EXPECT_NE(capture_->text().find("insufficient residual degrees of freedom for this multivariate model"),
              std::string::npos)
        << capture_->text();
    m.nobs = 9;
    capture_->clear();
    // Equal columns in B and equal entries in E make y1 and y2 the same variable, so E is singular
    // and the overall test is the one that fails.
    put(RES_K_E_MATRIX, "B", 4, 2, {0, 0, 3, 3, 6, 6, 2, 2});
    put(RES_K_E_MATRIX, "E", 2, 2, {24, 24, 24, 24});
    stripe_B();
    EXPECT_EQ(mv_manova_model_tests(m, W.data()), 506);
    EXPECT_NE(capture_->text().find("failure for overall model"), std::string::npos) << capture_->text();

    // 2.a tested against 3.a: one constraint in the denominator.
    put(RES_K_E_MATRIX, "B", 4, 2, {0, 0, 3, 1, 6, 3, 2, 2});
    put(RES_K_E_MATRIX, "E", 2, 2, {24, 10, 10, 10});
    stripe_B();
    // The first three coefficients are now shared out as two levels of a and one of b, so b as an
    // error term can supply only one constraint for two dependent variables.
    m = model({"a", "b"}, {{{0}, {0}, {0}, 1, {{1}, {2}}}, {{1}, {0}, {0}, -2, {{1}}}});
    m.rank = 3;
    m.nobs = 9;
    capture_->clear();
    EXPECT_EQ(mv_manova_model_tests(m, W.data()), 506);
    // The name of the error term is readable even though the test that uses it was refused.
    EXPECT_EQ(e_macro("errorterm_1"), "b");
    const std::string out = capture_->text();
    EXPECT_NE(out.find("failure for model term a\n"), std::string::npos) << out;
    EXPECT_NE(out.find("insufficient denominator degrees of freedom"), std::string::npos) << out;
}

}  // namespace

// The whole-matrix operations the estimation commands share, and the
// equation names appended to a stripe, on matrices in the object store.
#include "matrix/mat/mat_estops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "interp/interp_fixture.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

using grid = std::vector<std::vector<double>>;

// Each test stores small matrices by name with put, runs one operation on those names, then reads
// the result back with get and compares it with hand-computed values to 1e-12. The operations find
// their operands through the global mat_cur_kind, so put and get set it to 9 first, and a test
// that wants another kind sets it just before its call. TearDown empties the object kinds and
// resets that global, so no name or kind reaches the next test. The stripe test works directly on
// the ms_ functions instead.
class MatEstOps : public InterpTest {
protected:
    void TearDown() override
    {
        for (int32_t k : {9, 10, 11, 15, 22, 23, 24, 50, 51}) obj_free_type(k);
        mat_cur_kind = 9;
        InterpTest::TearDown();
    }
    // For a type other than MAT_DENSE only the cells with j <= i are written, so numbers above the
    // diagonal in the grid are ignored: {{1, 0}, {2, 3}} as MAT_SYMMETRIC reads back as {{1, 2},
    // {2, 3}}. The first row sets the column count, so the other rows must be at least as long.
    static void put(const char* name, const grid& g, int32_t type = MAT_DENSE)
    {
        mat_cur_kind = 9;
        mat_handle h;
        // An empty grid has no g[0] to measure, hence 0 columns.
        const int32_t r = static_cast<int32_t>(g.size()), c = r ? static_cast<int32_t>(g[0].size()) : 0;
        ASSERT_EQ(mat_define(&h, name, type, r, c), 0);
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j)
                if (type == MAT_DENSE || j <= i) mat_put(&h, i, j, g[i][j]);
    }
    // The shape comes from the stored handle, not from the caller, so an operation that yields the
    // wrong size is caught by the size checks in expect_near.
    static grid get(const char* name)
    {
        mat_cur_kind = 9;
        mat_handle h;
        mat_lookup(name, &h);
        grid g(static_cast<size_t>(h.rows), std::vector<double>(static_cast<size_t>(h.cols)));
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < h.cols; ++j) g[i][j] = mat_get(&h, i, j);
        return g;
    }
    static void expect_near(const grid& got, const grid& want)
    {
        // The sizes are asserted, not just expected, because the loops below index got with the
        // bounds of want.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].size(), want[i].size());
            for (size_t j = 0; j < want[i].size(); ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-12) << i << "," << j;
        }
    }
};

TEST_F(MatEstOps, GramSchmidtOrthonormalisesRowsAndCarriesTheSecondMatrix)
{
    put("A", {{3, 4}, {1, 0}});
    put("B", {{5, 0, 1}, {0, 1, 2}});
    EXPECT_EQ(mat_gram_schmidt("A", "B"), 0);
    // Row 0 has norm 5. Row 1 less 0.6 times the new row 0 is (0.64, -0.48), whose norm 0.8 gives
    // (0.8, -0.6).
    expect_near(get("A"), {{0.6, 0.8}, {0.8, -0.6}});
    // Row 0 of B divided by 5; row 1 less row 0 times t = 0.6, then
    // divided by the norm 0.8 of what is left of A's row 1.
    expect_near(get("B"), {{1, 0, 0.2}, {-0.75, 1.25, 2.35}});
}

TEST_F(MatEstOps, GramSchmidtFailuresLeaveBothMatrices)
{
    const grid a = {{1, 2}, {0, 0}, {3, 1}};
    put("A", a);
    put("B", {{1}, {2}, {3}});
    EXPECT_EQ(mat_gram_schmidt("A", "B"), 3);  // row 1 is all zero
    // Row 0 could already be normalised when row 1 fails, so equality with the input shows that
    // nothing is written back before the whole run succeeds.
    expect_near(get("A"), a);
    put("D", {{1, 2}, {2, 4}});
    put("E", {{1}, {1}});
    EXPECT_EQ(mat_gram_schmidt("D", "E"), 3);  // row 1 depends on row 0
    put("C", {{1}, {2}});
    // C has two rows against three in A. A still has its zero row, so 9999 rather than 3 also
    // shows that the row counts are compared first.
    EXPECT_EQ(mat_gram_schmidt("A", "C"), 9999);
    expect_near(get("A"), a);
}

TEST_F(MatEstOps, TraceStopsAtAMissingDiagonal)
{
    put("T", {{1, 9}, {9, 2}});
    EXPECT_EQ(mat_trace_kind("T", 9), 3);
    put("M", {{1, 0, 0}, {0, mv_ext(1), 0}, {0, 0, 5}});
    // An extended missing value on the diagonal comes back as plain MV_SYS, not as the extended
    // code and not as a partial sum.
    EXPECT_EQ(mat_trace_kind("M", 9), MV_SYS);
    mat_cur_kind = 22;
    // A name that is not stored has trace 0 and raises no error.
    EXPECT_EQ(mat_trace_kind("nothing", 9), 0);
    EXPECT_EQ(mat_cur_kind, 9);  // the kind stays set
    EXPECT_EQ(mat_elem("T", 0, 1), 9);
}

TEST_F(MatEstOps, ApplyInPlaceAndIntoANewMatrix)
{
    put("S", {{1, 0}, {2, 3}}, MAT_SYMMETRIC);
    // Source and destination are the same name here, so S must keep its values until each has been
    // read.
    EXPECT_EQ(mat_apply1("S", "S", [](double x) { return x * 10; }), 0);
    expect_near(get("S"), {{10, 20}, {20, 30}});
    EXPECT_EQ(mat_apply1("R", "S", [](double x) { return -x; }), 0);
    expect_near(get("R"), {{-10, -20}, {-20, -30}});
    EXPECT_EQ(mat_apply2("Q", "S", "R", [](double x, double y) { return x + 2 * y; }), 0);
    // With S = 10 and R = -10 the first cell is 10 + 2 * -10 = -10; the asymmetric function would
    // expose swapped operands.
    expect_near(get("Q"), {{-10, -20}, {-20, -30}});
    put("V", {{1, 2, 3}});
    // S is 2 x 2 and V is 1 x 3, so there is no cell-by-cell pairing.
    EXPECT_EQ(mat_apply2("Q", "S", "V", [](double x, double y) { return x + y; }), 503);
}

TEST_F(MatEstOps, InverseEigenProductAndBlockUnderNames)
{
    put("A", {{4, 0}, {2, 1}}, MAT_SYMMETRIC);  // [[4, 2], [2, 1]] is singular
    put("P", {{2, 1}, {1, 2}});
    EXPECT_EQ(mat_invsym_named("Pi", "P"), 0);
    expect_near(get("Pi"), {{2.0 / 3, -1.0 / 3}, {-1.0 / 3, 2.0 / 3}});
    std::vector<double> ws(static_cast<size_t>(matsize) * matsize), v(static_cast<size_t>(matsize));
    EXPECT_EQ(mat_symeigen_ws("P", "ev", ws.data(), v.data()), 0);
    expect_near(get("ev"), {{3, 1}});
    // The decomposition replaces P by its eigenvectors, so P can no longer be used as the original
    // matrix after this call.
    const grid vec = get("P");
    // Only the magnitude is compared, which leaves the sign of the eigenvector open.
    EXPECT_NEAR(std::fabs(vec[0][0]), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(mat_multiply_ws("AB", "Pi", "Pi", 0), 0);
    expect_near(get("AB"), {{5.0 / 9, -4.0 / 9}, {-4.0 / 9, 5.0 / 9}});
    put("G", {{1, 2, 3}, {4, 5, 6}});
    // A block of 2 rows and 2 columns is taken from G starting at row 0, column 1, both counted
    // from 0.
    EXPECT_EQ(mat_submatrix_ws("H", 2, 2, "G", 0, 1), 0);
    expect_near(get("H"), {{2, 3}, {5, 6}});
}

// Equation names go into the stripe's text at their own length, however
// long; a full stripe grows by one entry and keeps what it held.
TEST_F(MatEstOps, EquationNamesGrowTheStripe)
{
    ms_stripe* s = ms_new("A", 11, 2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(ms_append(s, "y", 0, "L", "x"), 0);
    ASSERT_EQ(ms_append(s, "z", 0, nullptr, "w"), 0);
    const std::string longname(40, 'q');
    // The stripe pointer is passed by address because growing can move the stripe; later calls
    // must use the updated s, which ms_find also returns.
    ASSERT_EQ(ms_eq_name_add(&s, longname.c_str()), 0);
    EXPECT_EQ(s->capacity, 3);
    EXPECT_EQ(s->n_eq, 3);
    EXPECT_EQ(ms_find("A", 11), s);
    char buf[128];
    ASSERT_EQ(ms_text(s, 0, ms_count(s), 3, 0, 0, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "y:L.x z:w");
    // A name appended afterwards is found through the re-placed hash.
    ASSERT_EQ(ms_append(s, longname.c_str(), 0, "L", "x"), 0);
    // The third entry reuses the name x, so x and w remain the only two name records, and its
    // equation is the one already added, so n_eq does not rise.
    EXPECT_EQ(s->n_namerecs, 2);
    EXPECT_EQ(s->n_eq, 3);
    ASSERT_EQ(ms_get_eqname(s, 2, buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), longname);
}

}  // namespace

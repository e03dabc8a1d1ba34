// The named classic-matrix operations, the decomposition of matrix svd and
// the matrix eigenvalues handler, on matrices in the object store.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/tokenizer.h"
#include "interp/interp_fixture.h"
#include "matrix/mat/mat_eigenvalues.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/mat/mat_svd.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "support/output_capture.h"

namespace mat_ops_test {

using grid = std::vector<std::vector<double>>;

// Matrices go in and out of the object store as nested vectors through put() and get(). The family
// searched by name is the global mat_cur_kind; both helpers set it first and leave it at
// OBJ_MATRIX, which the calls between them depend on.
class MatOps : public InterpTest {
protected:
    void TearDown() override
    {
        for (int32_t k : {9, 10, 11, 15, 22, 23, 24, 50, 51}) obj_free_type(k);
        mat_cur_kind = OBJ_MATRIX;
        // A test may end with the allocation failure still armed, so it is disarmed before the
        // base class cleans up.
        mem_fail_countdown = 0;
        InterpTest::TearDown();
    }
    static void put(const char* name, const grid& g, int32_t type = MAT_DENSE)
    {
        mat_cur_kind = OBJ_MATRIX;
        mat_handle h;
        const int32_t r = static_cast<int32_t>(g.size()), c = r ? static_cast<int32_t>(g[0].size()) : 0;
        ASSERT_EQ(mat_define(&h, name, type, r, c), 0);
        // For a symmetric type only the lower triangle is written, as (0,1) and (1,0) share one
        // cell. {{1, 0}, {2, 3}} therefore stores 1, 2 and 3, and the 0 is ignored.
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j)
                if (type == MAT_DENSE || j <= i) mat_put(&h, i, j, g[i][j]);
    }
    // Reads through mat_get, so a symmetric matrix comes back full. An absent matrix has 0 rows
    // and gives an empty grid, which expect_near then rejects on size.
    static grid get(const char* name, int32_t kind = OBJ_MATRIX)
    {
        mat_cur_kind = kind;
        mat_handle h;
        mat_lookup(name, &h);
        grid g(h.rows, std::vector<double>(h.cols));
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < h.cols; ++j) g[i][j] = mat_get(&h, i, j);
        mat_cur_kind = OBJ_MATRIX;
        return g;
    }
    // Searches the current family, so mat_cur_kind must be OBJ_MATRIX here. An absent name also
    // reads as MAT_DENSE, so that answer does not prove the matrix exists.
    static int32_t type_of(const char* name)
    {
        mat_handle h;
        mat_lookup(name, &h);
        return h.type;
    }
    static void expect_near(const grid& got, const grid& want, double tol, const std::string& what)
    {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].size(), want[i].size()) << what;
            for (size_t j = 0; j < want[i].size(); ++j)
                EXPECT_NEAR(got[i][j], want[i][j], tol) << what << " (" << i << "," << j << ")";
        }
    }
    static std::string names(const char* name, int col)
    {
        const ms_stripe* s = ms_find(name, col ? 11 : 10);
        if (!s) return "<none>";
        std::string out;
        for (int32_t i = 0; i < ms_count(s); ++i) {
            const char *eq, *op, *nm;
            ms_elem_parts(s, i, &eq, &op, &nm);
            out += (i ? " " : "") + std::string(nm);
        }
        return out;
    }
};

TEST_F(MatOps, ProductsTransposesAndDiagonalScalings)
{
    put("A", {{1, 2}, {3, 4}, {5, 6}});
    put("B", {{1, 0, 2}, {0, 1, 3}});
    put("b", {{10, 100}});
    std::vector<double> ws(static_cast<size_t>(matsize) * matsize);
    // Flags 1 and 2 transpose the second and the first operand; 4 and 8 read the second or the
    // first as a vector holding a diagonal. With 12 the matrix comes first and the vector scales
    // both sides: cell (0,1) is 10 * 44 * 100 = 44000.
    struct row {
        const char* what;
        const char *A, *B;
        int32_t flags;
        grid want;
    } rows[] = {
        {"A B", "A", "B", 0, {{1, 2, 8}, {3, 4, 18}, {5, 6, 28}}},
        {"A' A", "A", "A", 2, {{35, 44}, {44, 56}}},
        {"A A'", "A", "A", 1, {{5, 11, 17}, {11, 25, 39}, {17, 39, 61}}},
        {"A diag(b)", "A", "b", 4, {{10, 200}, {30, 400}, {50, 600}}},
        {"diag(b) B", "b", "B", 8, {{10, 0, 20}, {0, 100, 300}}},
        {"diag(b) (A'A) diag(b)", "C", "b", 12, {{3500, 44000}, {44000, 560000}}},
    };
    for (const row& r : rows) {
        if (std::string(r.A) == "C") ASSERT_EQ(mat_multiply("C", "A", "A", 2, ws.data()), 0);
        ASSERT_EQ(mat_multiply("R", r.A, r.B, r.flags, ws.data()), 0) << r.what;
        expect_near(get("R"), r.want, 0, r.what);
    }
    // Missing values make the cells they enter missing.
    put("M", {{1, MV_SYS}, {3, 4}});
    put("N", {{1, 2}, {3, 4}});
    ASSERT_EQ(mat_multiply("R", "M", "N", 0, ws.data()), 0);
    const grid r = get("R");
    EXPECT_EQ(r[0][0], MV_SYS);
    EXPECT_EQ(r[0][1], MV_SYS);
    EXPECT_EQ(r[1][0], 15);
    // The destination may be an operand.
    ASSERT_EQ(mat_multiply("N", "N", "N", 0, ws.data()), 0);
    // The 15 is 3 * 1 + 4 * 3 from the old cells; had row 0 already been overwritten with 7 and
    // 10, it would be 3 * 7 + 4 * 3 = 33.
    expect_near(get("N"), {{7, 10}, {15, 22}}, 0, "in place");

    const int32_t saved = matsize;
    // A has 3 rows, over a limit of 2, so the product is refused with 908. EXPECT rather than
    // ASSERT lets a mismatch still reach the line that restores the global limit.
    matsize = 2;
    output_capture out;
    EXPECT_EQ(mat_multiply("R", "A", "B", 0, ws.data()), 908);
    matsize = saved;
}

TEST_F(MatOps, DiagonalsMapsCopiesAndSubmatrices)
{
    ASSERT_EQ(mat_make_diag("D", 2, 5), 0);
    expect_near(get("D"), {{5, 0}, {0, 5}}, 0, "make_diag");

    put("v", {{1}, {2}, {3}});
    ASSERT_EQ(mat_diag_from_vec("D", "v"), 0);
    EXPECT_EQ(type_of("D"), MAT_SYMMETRIC);
    expect_near(get("D"), {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}, 0, "diag_from_vec");
    put("w", {{1, 2}, {3, 4}});
    {
        output_capture out;
        EXPECT_EQ(mat_diag_from_vec("D", "w"), 503);
        EXPECT_EQ(out.text(), "conformability error\n");
    }

    put("S", {{1, 0}, {2, 3}}, MAT_SYMMETRIC);
    // The cell shared by (0,1) and (1,0) must be mapped once: 2 becomes 20, where a second pass
    // would give 200.
    ASSERT_EQ(mat_map1("S", "S", [](double x) { return x * 10; }), 0);
    EXPECT_EQ(type_of("S"), MAT_SYMMETRIC);
    expect_near(get("S"), {{10, 20}, {20, 30}}, 0, "map1 in place");
    ASSERT_EQ(mat_map1("T", "S", [](double x) { return -x; }), 0);
    EXPECT_EQ(type_of("T"), MAT_DENSE);
    expect_near(get("T"), {{-10, -20}, {-20, -30}}, 0, "map1");

    // The function treats its arguments differently, so swapped operands would show: 10 * 2 - 10 =
    // 10, against -10 * 2 + 10 = -10.
    ASSERT_EQ(mat_map2("U", "S", "T", [](double a, double b) { return a * 2 + b; }), 0);
    expect_near(get("U"), {{10, 20}, {20, 30}}, 0, "map2");
    {
        output_capture out;
        EXPECT_EQ(mat_map2("U", "S", "v", [](double a, double) { return a; }), 503);
    }

    // A last argument of 1 copies the diagonal and leaves 0 elsewhere. The second copy, with 0,
    // must overwrite those zeros.
    ASSERT_EQ(mat_copy_kind("c", 22, "S", OBJ_MATRIX, 1), 0);
    expect_near(get("c", 22), {{10, 0}, {0, 30}}, 0, "copy_kind diagonal");
    ASSERT_EQ(mat_copy_kind("c", 22, "S", OBJ_MATRIX, 0), 0);
    expect_near(get("c", 22), {{10, 20}, {20, 30}}, 0, "copy_kind");

    put("A", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // The block's size precedes the source and the offsets count from 0, so 2 x 2 from (1,1)
    // begins at the 5.
    ASSERT_EQ(mat_submatrix_alloc("B", 2, 2, "A", 1, 1), 0);
    expect_near(get("B"), {{5, 6}, {8, 9}}, 0, "submatrix");
    mem_fail_countdown = 1;
    output_capture out;
    EXPECT_EQ(mat_submatrix_alloc("B", 1, 1, "A", 0, 0), 909);
}

TEST_F(MatOps, SweepAndLuInversesAndEigenvectors)
{
    put("A", {{4, 2}, {2, 1}});
    // Sweeping the first pivot leaves 1 - 2 * 2 / 4 = 0 for the second. That row and column become
    // 0 and the call still succeeds, with 1/4 as the only nonzero cell.
    ASSERT_EQ(mat_syminv("C", "A"), 0);
    expect_near(get("C"), {{0.25, 0}, {0, 0}}, 0, "syminv rank 1");

    std::vector<double> ws(static_cast<size_t>(matsize) * matsize);
    // The leading 0 cannot be a pivot, so the inverse depends on a row exchange.
    put("P", {{0, 1, 0}, {2, 0, 0}, {0, 0, 4}});
    // Q exists in two families at once: these -1s under OBJ_MATRIX and the destination under 22.
    // The -1s must survive both the inverse written to the other family and the refused one below.
    put("Q", {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}});
    mat_cur_kind = 22;
    mat_handle h;
    mat_create(&h, "Q", MAT_DENSE, 3, 3);
    ASSERT_EQ(mat_lu_inverse("Q", 22, "P", OBJ_MATRIX, ws.data()), 0);
    expect_near(get("Q", 22), {{0, 0.5, 0}, {1, 0, 0}, {0, 0, 0.25}}, 0, "lu inverse across families");

    put("Z", {{1, 2}, {0, 0}});
    {
        output_capture out;
        // Z has a row of zeros and so no inverse. This is reported as 504 with the missing-values
        // text, and Q keeps its 3 x 3 shape as well as its cells.
        EXPECT_EQ(mat_lu_inverse("Q", OBJ_MATRIX, "Z", OBJ_MATRIX, ws.data()), 504);
        EXPECT_EQ(out.text(), "matrix has missing values\n");
    }
    expect_near(get("Q"), {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}}, 0, "dst untouched");

    put("E", {{2, 1}, {1, 2}});
    // E is input and output: its columns become the eigenvectors, in the order of the eigenvalues
    // in the row ev, here 3 for (1, 1) and 1 for (1, -1).
    ASSERT_EQ(mat_symeigen("E", "ev"), 0);
    expect_near(get("ev"), {{3, 1}}, 1e-15, "eigenvalues");
    const double h2 = std::sqrt(0.5);
    // The second column sums to exactly 0, so it keeps the sign it came with.
    expect_near(get("E"), {{h2, h2}, {h2, -h2}}, 1e-15, "eigenvectors");
}

TEST_F(MatOps, SvdReproducesItsMatrix)
{
    struct row {
        const char* what;
        grid a;
    } rows[] = {
        {"diagonal", {{3, 0}, {0, 4}}},
        {"tall", {{3, 0}, {0, 4}, {0, 0}}},
        {"general", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}, {-1, 0.5, 2}, {2, -3, 1}}},
        {"rank deficient", {{1, 2}, {2, 4}, {3, 6}}},
        {"zero", {{0, 0}, {0, 0}}},
    };
    for (const row& r : rows) {
        const int32_t m = static_cast<int32_t>(r.a.size()), n = static_cast<int32_t>(r.a[0].size());
        // The decomposition overwrites its input with U, m x n, and needs room made beforehand for
        // the n singular values and the n x n matrix V.
        put("<mat1>", r.a);
        put("<mat2>", grid(1, std::vector<double>(n)));
        put("<mat3>", grid(n, std::vector<double>(n)));
        mat_handle hu, hw, hv;
        mat_lookup("<mat1>", &hu);
        mat_lookup("<mat2>", &hw);
        mat_lookup("<mat3>", &hv);
        std::vector<double> rv1(n);
        ASSERT_EQ(mat_svd(&hu, &hw, &hv, rv1.data()), 0) << r.what;
        const grid U = get("<mat1>"), w = get("<mat2>"), V = get("<mat3>");
        for (int32_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < n; ++j) {
                double s = 0;
                for (int32_t k = 0; k < n; ++k) s += U[i][k] * w[0][k] * V[j][k];
                EXPECT_NEAR(s, r.a[i][j], 1e-13) << r.what;
            }
        for (int32_t c = 0; c < n; ++c) {
            EXPECT_GE(w[0][c], 0.0) << r.what;
            // Each column of U carries the sign that makes its sum non-negative. Flipping a column
            // of U needs the same flip in V, or the product above would change.
            double sum = 0;
            for (int32_t i = 0; i < m; ++i) sum += U[i][c];
            EXPECT_GE(sum, 0.0) << r.what;
            for (int32_t d = 0; d < n; ++d) {
                double vv = 0;
                for (int32_t i = 0; i < n; ++i) vv += V[i][c] * V[i][d];
                EXPECT_NEAR(vv, c == d ? 1.0 : 0.0, 1e-13) << r.what;
            }
        }
    }
    // The diagonal case keeps the order the iteration leaves: 3 then 4.
    put("<mat1>", {{3, 0}, {0, 4}});
    // <mat2> and <mat3> still have the shapes of the table's last row, so that row must have two
    // columns, as this matrix does.
    mat_handle hu, hw, hv;
    mat_lookup("<mat1>", &hu);
    mat_lookup("<mat2>", &hw);
    mat_lookup("<mat3>", &hv);
    double rv1[2];
    ASSERT_EQ(mat_svd(&hu, &hw, &hv, rv1), 0);
    expect_near(get("<mat2>"), {{3, 4}}, 0, "order");
    expect_near(get("<mat1>"), {{1, 0}, {0, 1}}, 0, "U");
    expect_near(get("<mat3>"), {{1, 0}, {0, 1}}, 0, "V");

    // A raised break flag makes the call return 1. The flag is global, so it is lowered again
    // before teardown.
    break_flag = 1;
    EXPECT_EQ(mat_svd(&hu, &hw, &hv, rv1), 1);
    break_flag = 0;
}

TEST_F(MatOps, EigenvaluesCommand)
{
    // Calls the handler directly, so line holds only what follows the command's name. Each call
    // replaces the text of the one before.
    auto run = [](const char* line, std::string* text) {
        output_capture out;
        auto cur = std::make_unique<tok_cursor>();
        tok_init(cur.get(), line);
        const int32_t rc = mat_eigenvalues_cmd(cur.get());
        *text = out.text();
        return rc;
    };
    std::string text;
    put("A", {{0, -1}, {1, 0}});
    ASSERT_EQ(run("re im = A", &text), 0) << text;
    expect_near(get("re"), {{0, 0}}, 1e-15, "real parts");
    expect_near(get("im"), {{1, -1}}, 1e-15, "imaginary parts");
    EXPECT_EQ(names("re", 0), "real");
    EXPECT_EQ(names("im", 0), "complex");
    EXPECT_EQ(names("im", 1), "c1 c2");
    mat_handle h;
    // No work matrix may remain under these names; a lookup shows absence as a null object.
    mat_lookup("<mat1>", &h);
    EXPECT_EQ(h.object, nullptr);
    mat_lookup("<mat2>", &h);
    EXPECT_EQ(h.object, nullptr);

    // A result may take A's own name.
    put("B", {{2, 0}, {0, 3}});
    // B must be read in full before the result is stored, since it shrinks from 2 x 2 to a 1 x 2
    // row.
    ASSERT_EQ(run("B im = B", &text), 0) << text;
    expect_near(get("B"), {{2, 3}}, 1e-15, "over the source");

    struct row {
        const char* line;
        int32_t rc;
        const char* text;
    } rows[] = {
        {"re im = N", 503, "conformability error\n"},
        {"re im = M", 504, "eigenvalues: matrix has missing values\n"},
        {"re im = nothere", 111, "matrix nothere not found\n"},
        {"re im A", 198, "invalid syntax\n"},
        {"re im = A extra", 198, "invalid syntax\n"},
        {"re _pi = A", 198, "_pi invalid name (reserved word)\n"},
    };
    // N is refused because it is not square, while M is square and fails only for its missing
    // cell. A still exists, so the rows naming it fail on syntax or on the reserved name alone.
    put("N", {{1, 2, 3}, {4, 5, 6}});
    put("M", {{1, MV_SYS}, {0, 1}});
    for (const row& r : rows) {
        EXPECT_EQ(run(r.line, &text), r.rc) << r.line;
        EXPECT_EQ(text, r.text) << r.line;
    }
}

}  // namespace mat_ops_test

// The sweep inverse and the array kernels of the classic-matrix operations:
// product, LU inverse and symmetric eigen decomposition.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "support/output_capture.h"

namespace mat_kernels_test {

using grid = std::vector<std::vector<double>>;

// A matsize-strided work array holding g at (k0, k0).
std::vector<double> work(const grid& g, int k0 = 0)
{
    // Cells outside the block keep -99, so a kernel that writes past its block can be detected.
    // The array is sized by the current matsize, so a test that changes matsize must do so before
    // calling this.
    std::vector<double> ws(static_cast<size_t>(matsize) * matsize, -99.0);
    for (size_t i = 0; i < g.size(); ++i)
        for (size_t j = 0; j < g.size(); ++j) ws[(k0 + i) * matsize + k0 + j] = g[i][j];
    return ws;
}

// Blocks are square, so want.size() bounds both loops. A tol of 0 demands exact equality.
void expect_block(const std::vector<double>& ws, int k0, const grid& want, double tol, const std::string& what)
{
    for (size_t i = 0; i < want.size(); ++i)
        for (size_t j = 0; j < want.size(); ++j)
            EXPECT_NEAR(ws[(k0 + i) * matsize + k0 + j], want[i][j], tol) << what << " (" << i << "," << j << ")";
}

// The constructor saves the tolerances, the pivot rule and the debug switch, and the destructor
// puts them back even when an ASSERT returns from the test early. Break and the allocation
// countdown are not saved but set to 0.
struct settings_guard {
    double tol[3];
    int32_t tol_r = set_tol_r;
    uint8_t debug = set_debug;
    settings_guard() { std::copy(set_tol, set_tol + 3, tol); }
    ~settings_guard()
    {
        std::copy(tol, tol + 3, set_tol);
        set_tol_r = tol_r;
        set_debug = debug;
        break_flag = 0;
        mem_fail_countdown = 0;
    }
};

TEST(Sweep, InvertsDropsAndFollowsThePivotRule)
{
    settings_guard keep;
    struct row {
        const char* what;
        grid in;
        int32_t tol_r;
        int32_t last;  // relative to the block
        // Pivots the caller wants swept first, counted from the start of the block.
        std::vector<int32_t> order;
        grid want;
    } rows[] = {
        {"rank one: pivot 0 swept, pivot 1 dropped", {{4, 2}, {2, 1}}, 1, -1, {}, {{0.25, 0}, {0, 0}}},
        {"reserved pivot goes last", {{4, 2}, {2, 1}}, 1, 0, {}, {{0, 0}, {0, 1}}},
        {"largest diagonal first", {{1, 2}, {2, 4}}, 1, -1, {}, {{0, 0}, {0, 0.25}}},
        {"index order under tol r 0", {{1, 2}, {2, 4}}, 0, -1, {}, {{1, 0}, {0, 0}}},
        {"tol r 0 ignores the reserved pivot", {{1, 2}, {2, 4}}, 0, 1, {}, {{1, 0}, {0, 0}}},
        {"negative diagonal counts as 0", {{-3, 0}, {0, 2}}, 1, -1, {}, {{0, 0}, {0, 0.5}}},
        {"identity unchanged", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1, -1, {}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"full inverse", {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}}, 1, -1, {},
         {{15.0 / 43, -5.0 / 43, -6.0 / 43}, {-5.0 / 43, 16.0 / 43, 2.0 / 43}, {-6.0 / 43, 2.0 / 43, 11.0 / 43}}},
        {"caller's order, then the largest", {{1, 2}, {2, 4}}, 1, -1, {0}, {{1, 0}, {0, 0}}},
        {"a pivot swept twice is unswept", {{4, 1}, {1, 3}}, 1, -1, {0, 0}, {{4, 1}, {1, 3}}},
    };
    for (const row& r : rows) {
        // The block is placed at the corner and again at (3, 3), so an index that forgets the
        // offset fails in the second round.
        for (int k0 : {0, 3}) {
            set_tol_r = r.tol_r;
            std::vector<double> ws = work(r.in, k0);
            std::vector<int32_t> order;
            for (int32_t o : r.order) order.push_back(o + k0);
            // -1 ends the pivot list, so a list holding only -1 leaves the choice of pivots to the
            // sweep.
            order.push_back(-1);
            const int32_t k1 = k0 + static_cast<int32_t>(r.in.size()) - 1;
            // k1 is the last row of the block, inclusive. The reserved pivot is shifted by k0 like
            // the others, but -1, meaning none, must stay -1.
            ASSERT_EQ(mat_sweep_core(ws.data(), k0, k1, order.data(), r.last < 0 ? -1 : r.last + k0), 0) << r.what;
            expect_block(ws, k0, r.want, 1e-15, r.what);
            // Cells outside the block are never touched.
            EXPECT_EQ(ws[static_cast<size_t>(k1 + 1) * matsize + k0], -99.0) << r.what;
            EXPECT_EQ(ws[static_cast<size_t>(k0) * matsize + k1 + 1], -99.0) << r.what;
        }
    }
}

TEST(Sweep, DiagonalLoadingRetriesUntilNoPivotIsLost)
{
    settings_guard keep;
    mat_cur_kind = OBJ_MATRIX;
    std::vector<double> ws = work({{1, 1}, {1, 1}});
    ASSERT_EQ(mat_sweep_inv_loaded(ws.data(), 0, 1, -1), 0);
    EXPECT_EQ(mat_sweep_was_loaded, 1);
    // Retried once with the diagonal doubled: the inverse of (2,1 \ 1,2).
    expect_block(ws, 0, {{2.0 / 3, -1.0 / 3}, {-1.0 / 3, 2.0 / 3}}, 1e-15, "loaded");
    mat_handle h;
    mat_lookup("matrin3", &h);
    // The scratch matrix matrin3 must be gone once the inverse is done.
    EXPECT_EQ(h.data, nullptr);

    // A block below other rows: the rows above it are saved and restored
    // with it, and only the block's diagonal is loaded.
    ws = work({{5, 0.5, 0.5}, {0.5, 1, 1}, {0.5, 1, 1}});
    // Only rows 1 and 2 are inverted, and the retry must give the same loaded inverse as the 2 x 2
    // case above.
    ASSERT_EQ(mat_sweep_inv_loaded(ws.data(), 1, 2, -1), 0);
    EXPECT_EQ(mat_sweep_was_loaded, 1);
    expect_block(ws, 1, {{2.0 / 3, -1.0 / 3}, {-1.0 / 3, 2.0 / 3}}, 1e-15, "loaded block");
    EXPECT_EQ(ws[0], 5);
    EXPECT_EQ(ws[1], 0.5);

    ws = work({{2, 0}, {0, 0}});  // a zero diagonal that was 0 already is no loss
    ASSERT_EQ(mat_sweep_inv_loaded(ws.data(), 0, 1, -1), 0);
    EXPECT_EQ(mat_sweep_was_loaded, 0);
    expect_block(ws, 0, {{0.5, 0}, {0, 0}}, 0, "not loaded");
}

TEST(Sweep, BreakMemoryAndTrace)
{
    settings_guard keep;
    std::vector<double> ws = work({{4, 2}, {2, 3}});
    break_flag = 1;
    // A pending Break ends the sweep with return code 1.
    EXPECT_EQ(mat_sweep_inv(ws.data(), 0, 1, -1), 1);
    break_flag = 0;

    ws = work({{4, 2}, {2, 3}});
    mem_fail_countdown = 1;
    {
        output_capture out;
        EXPECT_EQ(mat_sweep_inv(ws.data(), 0, 1, -1), 909);
    }
    // The allocation fails before the sweep changes anything, so the input is compared with
    // tolerance 0.
    expect_block(ws, 0, {{4, 2}, {2, 3}}, 0, "untouched without memory");

    set_debug = 1;
    ws = work({{4, 2}, {2, 1}});
    output_capture out;
    ASSERT_EQ(mat_sweep_inv(ws.data(), 0, 1, -1), 0);
    // Each starred line gives the pivot, its current diagonal and its tolerance, here 1e-9 times
    // the input diagonal: 4 gives 4e-09 and 1 gives 1e-09. After pivot 0 is swept, pivot 1 has 0
    // left, which is below its tolerance, and the trailing star marks it as dropped.
    EXPECT_EQ(out.text(),
              "matrin input\n"
              "  4.00000e+00 \n"
              "  2.00000e+00   1.00000e+00 \n"
              "* 0  4.00000e+00  4.00000e-09\n"
              "* 1  0.00000e+00  1.00000e-09*\n"
              "matrin output\n"
              "  2.50000e-01 \n"
              "  0.00000e+00   0.00000e+00 \n");
}

TEST(Product, SumsInOrderAndPropagatesMissing)
{
    // 2 x 3 times 3 x 2.
    const double A[] = {1, 2, 3, 4, 5, 6}, B[] = {7, 8, 9, 10, 11, 12};
    double C[4];
    // The number after each array is its row stride, and the last three are the sizes m, p and n.
    // The first cell is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    mat_product_kernel(C, 2, A, 3, B, 2, 2, 3, 2);
    EXPECT_EQ(std::vector<double>(C, C + 4), (std::vector<double>{58, 64, 139, 154}));

    // A missing value in row 0 of A and one in column 1 of B.
    const double Am[] = {1, MV_SYS, 3, 4, 5, 6}, Bm[] = {7, 8, 9, mv_ext(1), 11, 12};
    // Row 0 of the result meets the missing value in A and column 1 the one in B, so only cell (1,
    // 0) = 28 + 45 + 66 = 139 survives. The extended missing value also turns into MV_SYS.
    mat_product_kernel(C, 2, Am, 3, Bm, 2, 2, 3, 2);
    EXPECT_EQ(C[0], MV_SYS);
    EXPECT_EQ(C[1], MV_SYS);
    EXPECT_EQ(C[2], 139);
    EXPECT_EQ(C[3], MV_SYS);

    // Bit for bit the plain k-ordered sum, on strided arrays.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    const int m = 7, p = 300, n = 270, ld = 300;  // past the kernel's tiles
    // c starts at -1, so a kernel that added to its target instead of overwriting it would fail.
    std::vector<double> a(m * ld), b(p * ld), c(m * ld, -1);
    for (double& x : a) x = u(gen);
    for (double& x : b) x = u(gen);
    mat_product_kernel(c.data(), ld, a.data(), ld, b.data(), ld, m, p, n);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            // volatile makes each product and each partial sum a separately rounded double, so the
            // compiler cannot fuse or reorder them. Only then is the exact comparison below
            // meaningful: changing the order of summation in the kernel would break it.
            volatile double s = 0.0;
            for (int k = 0; k < p; ++k) {
                volatile double t = a[i * ld + k] * b[k * ld + j];
                s = s + t;
            }
            EXPECT_EQ(c[i * ld + j], s) << i << "," << j;
        }
}

TEST(LuInverse, InvertsAndRefusesSingularMatrices)
{
    struct row {
        const char* what;
        grid in;
        // With a nonzero code there is no want, and the target must be left as it was.
        int32_t rc;
        grid want;
    } rows[] = {
        {"3 x 3", {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}}, 0,
         {{15.0 / 43, -5.0 / 43, -6.0 / 43}, {-5.0 / 43, 16.0 / 43, 2.0 / 43}, {-6.0 / 43, 2.0 / 43, 11.0 / 43}}},
        {"permutation", {{0, 1}, {1, 0}}, 0, {{0, 1}, {1, 0}}},
        {"needs pivoting", {{0, 2, 0}, {1, 0, 0}, {0, 0, 4}}, 0, {{0, 1, 0}, {0.5, 0, 0}, {0, 0, 0.25}}},
        {"zero row", {{1, 2}, {0, 0}}, 504, {}},
        {"singular", {{1, 2}, {2, 4}}, 504, {}},
    };
    for (const row& r : rows) {
        const int32_t n = static_cast<int32_t>(r.in.size());
        // -7 fills the target beforehand, so an untouched result can be recognised after a
        // refusal.
        std::vector<double> a = work(r.in), inv(static_cast<size_t>(matsize) * matsize, -7);
        ASSERT_EQ(mat_lu_inverse_kernel(n, a.data(), matsize, inv.data(), matsize), r.rc) << r.what;
        if (r.rc == 0)
            expect_block(inv, 0, r.want, 1e-15, r.what);
        else
            EXPECT_EQ(inv[0], -7) << r.what;
    }

    // A random matrix wider than the kernel's column strips: times its
    // inverse it is the identity, and each column is what the one-column
    // solve gives.
    std::mt19937_64 gen(3);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 270;
    const int32_t saved = matsize;
    // The helper work strides by matsize, which has to hold n = 270 before the arrays are made. It
    // is a global, so the saved value is put back at the end.
    matsize = n;
    grid g(n, std::vector<double>(n));
    for (auto& rw : g)
        for (double& x : rw) x = u(gen);
    std::vector<double> a = work(g), inv(static_cast<size_t>(matsize) * matsize);
    ASSERT_EQ(mat_lu_inverse_kernel(n, a.data(), matsize, inv.data(), matsize), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double s = 0;
            // The product uses g, the untouched original, and not the work array that was handed
            // to the kernel.
            for (int k = 0; k < n; ++k) s += g[i][k] * inv[k * matsize + j];
            ASSERT_NEAR(s, i == j ? 1.0 : 0.0, 1e-10);
        }
    std::vector<int32_t> indx(n);
    std::vector<double> vv(n), b(n);
    // The factors replace the contents of a, and mat_lu_solve reads them there together with the
    // row exchanges in indx, so g is loaded afresh.
    a = work(g);
    ASSERT_EQ(mat_lu_decompose(n, a.data(), matsize, indx.data(), vv.data()), 0);
    // The first two columns, one further in and the last are each solved from a unit vector that
    // the solution overwrites. Equality is exact, so the strip-wise kernel must do the same
    // arithmetic per column as the single solve.
    for (int j : {0, 1, 200, 269}) {
        for (int i = 0; i < n; ++i) b[i] = i == j ? 1.0 : 0.0;
        mat_lu_solve(n, a.data(), matsize, indx.data(), b.data());
        for (int i = 0; i < n; ++i) ASSERT_EQ(inv[i * matsize + j], b[i]) << i << "," << j;
    }
    matsize = saved;
}

TEST(SymEigen, DescendingOrthonormalWithNonnegativeColumnSums)
{
    std::vector<double> ws = work({{2, 1}, {1, 2}});
    double lambda[2];
    ASSERT_EQ(mat_symeigen_kernel(2, ws.data(), matsize, lambda), 0);
    EXPECT_NEAR(lambda[0], 3, 1e-15);
    EXPECT_NEAR(lambda[1], 1, 1e-15);
    // Eigenvectors are stored as columns, so the first one is ws[0] and ws[matsize]. For the
    // eigenvalue 3 it is (1, 1) / sqrt(2), with both signs fixed by the nonnegative column sum.
    EXPECT_NEAR(ws[0], std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(ws[matsize], std::sqrt(0.5), 1e-15);

    ws = work({{1, 0}, {0, 1}});
    ASSERT_EQ(mat_symeigen_kernel(2, ws.data(), matsize, lambda), 0);
    EXPECT_EQ(lambda[0], 1);
    EXPECT_EQ(lambda[1], 1);
    // With equal eigenvalues the order of the vectors must not change, and a matrix already
    // diagonal comes through without rounding.
    expect_block(ws, 0, {{1, 0}, {0, 1}}, 0, "identity");

    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 9;
    grid g(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) g[i][j] = g[j][i] = u(gen);
    ws = work(g);
    std::vector<double> lam(n);
    ASSERT_EQ(mat_symeigen_kernel(n, ws.data(), matsize, lam.data()), 0);
    auto z = [&](int i, int j) { return ws[i * matsize + j]; };
    for (int c = 0; c < n; ++c) {
        // Eigenvalues must not increase from one column to the next; ties are allowed.
        if (c > 0) EXPECT_GE(lam[c - 1], lam[c]);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += z(i, c);
            double gv = 0;
            for (int j = 0; j < n; ++j) gv += g[i][j] * z(j, c);
            // Column c has to satisfy g * z = lambda * z. The original g is needed here because ws
            // now holds the vectors.
            EXPECT_NEAR(gv, lam[c] * z(i, c), 1e-13) << c;
        }
        // An eigenvector is determined only up to its sign, and this rule makes the choice
        // definite.
        EXPECT_GE(sum, 0.0);
        for (int d = 0; d < n; ++d) {
            double dot = 0;
            for (int i = 0; i < n; ++i) dot += z(i, c) * z(i, d);
            // Each column has length 1 and is orthogonal to the others; d also runs over c itself
            // to test the length.
            EXPECT_NEAR(dot, c == d ? 1.0 : 0.0, 1e-13);
        }
    }
}

}  // namespace

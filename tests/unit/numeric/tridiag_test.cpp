/*
 * Exercises the two stages of a symmetric eigenvalue computation: a Householder reduction to
 * tridiagonal form, then a solver that turns that form into descending eigenvalues and their
 * vectors. Both stages share one layout: d is the diagonal, e[i] couples rows i - 1 and i with
 * e[0] = 0, and z is a row-major matrix whose columns are the vectors. The solver is handed its
 * row stride, while the reduction takes it from the global matsize, which the tests set before a
 * call and put back later. Results are checked against hand-worked values, by rebuilding the input
 * matrix, and bit for bit against a reference routine.
 */
#include "numeric/tridiag.h"

#include <gtest/gtest.h>

#include "core/events.h"
#include "core/mem_alloc.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The last two cases rule out a plain sqrt(a*a + b*b): squaring 1e300 overflows to infinity and
// squaring 1e-300 underflows to 0, though both results are representable.
TEST(StatPythag, ExactOnSmallTriplesAndSafeAtTheExtremes)
{
    struct Case {
        double a, b, want;
    } cases[] = {
        {3, 4, 5}, {-3, 4, 5}, {0, 0, 0}, {0, -7, 7}, {5, 12, 13},
        {1e300, 1e300, std::sqrt(2.0) * 1e300}, {1e-300, 1e-300, std::sqrt(2.0) * 1e-300},
    };
    for (const Case& c : cases) {
        const double got = stat_pythag(c.a, c.b);
        EXPECT_TRUE(std::isfinite(got)) << c.a << ", " << c.b;
        // The tolerance is relative, so it still means something at 1e-300. For the {0, 0} case it
        // becomes 0, and the result must be exactly 0.
        EXPECT_NEAR(got, c.want, 1e-15 * c.want) << c.a << ", " << c.b;
    }
}

// z starts as the identity with row stride ld (wider than n, as in the
// shared work array).
std::vector<double> identity(int n, int ld)
{
    // The -99 marks cells outside the n x n block, so a stray write shows up. With n = 2 and ld =
    // 3 the array is 1, 0, -99, 0, 1, -99.
    std::vector<double> z(static_cast<size_t>(n * ld), -99);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) z[static_cast<size_t>(i * ld + j)] = i == j;
    return z;
}

TEST(StatTqlEigen, TwoByTwoGivesDescendingValuesAndSignedVectors)
{
    const int ld = 3;
    // This is the matrix {2, 1; 1, 2}, with eigenvalues 2 + 1 and 2 - 1. The coupling sits in
    // e[1], not e[0].
    double d[2] = {2, 2}, e[2] = {0, 1};
    std::vector<double> z = identity(2, ld);
    ASSERT_EQ(stat_tql_eigen(2, d, e, z.data(), ld), 0);
    EXPECT_NEAR(d[0], 3, 1e-14);
    EXPECT_NEAR(d[1], 1, 1e-14);
    const double r = 1 / std::sqrt(2.0);
    // Component i of vector j is z[i * ld + j], so z[0] and z[ld] are the first vector. Both are
    // expected positive, since a vector is returned with the sign that makes its component sum
    // non-negative.
    EXPECT_NEAR(z[0], r, 1e-14);
    EXPECT_NEAR(z[ld], r, 1e-14);
    // The second vector sums to 0: either sign, but a unit vector along
    // (1, -1).
    EXPECT_NEAR(std::fabs(z[1]), r, 1e-14);
    EXPECT_NEAR(z[1] + z[ld + 1], 0, 1e-14);
    // The padding column of the work array is left alone.
    EXPECT_EQ(z[2], -99);
}

// With every coupling 0 the matrix is already diagonal, so no arithmetic should touch the values
// or vectors and exact comparison is valid. Each column of z has to move together with its value:
// 4 starts at index 1, so column 0 ends up as unit vector 1.
TEST(StatTqlEigen, SeparatedValuesAreOnlySorted)
{
    const int n = 4;
    double d[n] = {1, 4, -2, 3}, e[n] = {0, 0, 0, 0};
    std::vector<double> z = identity(n, n);
    ASSERT_EQ(stat_tql_eigen(n, d, e, z.data(), n), 0);
    const double want[n] = {4, 3, 1, -2};
    const int from[n] = {1, 3, 0, 2};  // the unit vector each value came with
    for (int j = 0; j < n; ++j) {
        EXPECT_EQ(d[j], want[j]);
        for (int i = 0; i < n; ++i) EXPECT_EQ(z[static_cast<size_t>(i * n + j)], i == from[j]) << i << "," << j;
    }
}

TEST(StatTqlEigen, DecomposesALargerMatrix)
{
    // The second-difference matrix: eigenvalues 2 - 2 cos(k pi / (n + 1)).
    const int n = 6;
    double d[n], e[n];
    for (int i = 0; i < n; ++i) {
        d[i] = 2;
        e[i] = i ? -1 : 0;
    }
    std::vector<double> z = identity(n, n);
    ASSERT_EQ(stat_tql_eigen(n, d, e, z.data(), n), 0);
    for (int k = 0; k < n; ++k) {
        // The formula's values grow with its k while the solver returns them descending, hence n -
        // k. For n = 6, d[0] is 2 - 2 cos(6 pi / 7), about 3.80, and d[5] is 2 - 2 cos(pi / 7),
        // about 0.20.
        EXPECT_NEAR(d[k], 2 - 2 * std::cos((n - k) * M_PI / (n + 1)), 1e-13);
        double sum = 0, norm = 0;
        for (int i = 0; i < n; ++i) {
            // A v = lambda v, row by row.
            const double v = z[static_cast<size_t>(i * n + k)];
            double av = 2 * v;
            // The off-diagonal entries are -1, so each neighbour is subtracted; the first and last
            // rows have only one.
            if (i > 0) av -= z[static_cast<size_t>((i - 1) * n + k)];
            if (i < n - 1) av -= z[static_cast<size_t>((i + 1) * n + k)];
            EXPECT_NEAR(av, d[k] * v, 1e-12);
            sum += v;
            norm += v * v;
        }
        // Three of the six vectors are antisymmetric and sum to 0 in exact arithmetic, so rounding
        // may leave a tiny negative sum. The slack allows for that.
        EXPECT_GE(sum, -1e-12) << k;
        EXPECT_NEAR(norm, 1, 1e-12);
    }
    double one = 5, none = 0;
    EXPECT_EQ(stat_tql_eigen(1, &one, &none, z.data(), n), 0);
    EXPECT_EQ(one, 5);
}

// ---- Householder reduction ------------------------------------------------------------

// Runs the reduction of the n x n rows (row-major, n columns each) with the
// row stride matsize; a and z are separate arrays filled with fill outside
// what is given (and z everywhere), or one array when same.
struct tri_run {
    std::vector<double> a, z, d, e;
    int32_t rc = 0;
};
// d and e start as fill too, so with a NaN fill any output the reduction reads before writing it
// would spread NaN into the results.
tri_run tri_reduce(const std::vector<double>& rows, int n, int stride, double fill, bool same)
{
    const int32_t saved = matsize;
    matsize = stride;
    tri_run t;
    t.a.assign(static_cast<size_t>(stride * stride), fill);
    // With a NaN fill only the lower triangle is supplied and the upper one stays NaN, which
    // proves that the reduction doesn't read above the diagonal. Otherwise the full matrix is
    // copied.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (r >= c || !std::isnan(fill)) t.a[static_cast<size_t>(r * stride + c)] = rows[static_cast<size_t>(r * n + c)];
    t.z.assign(t.a.size(), fill);
    t.d.assign(static_cast<size_t>(n), fill);
    t.e.assign(static_cast<size_t>(n), fill);
    t.rc = num_tridiag_reduce(n, t.a.data(), t.d.data(), t.e.data(), same ? t.a.data() : t.z.data());
    // In the shared case the vectors were written over the input, so they're copied to t.z and
    // callers can look in one place.
    if (same) t.z = t.a;
    matsize = saved;
    return t;
}

TEST(NumTridiagReduce, KnownReductions)
{
    const double r2 = 1 / std::sqrt(2.0);
    // The initialisers run in the order a, d, e, z. In the reflected case the last row gives the
    // vector (0, 4), whose reflection flips the sign of axis 1. That turns the couplings 2 and 4
    // into -2 and -4 and puts -1 in the middle of z, while the diagonal stays 1, 3, 5.
    struct {
        const char* what;
        int n;
        std::vector<double> a, d, e, z;
    } cases[] = {
        {"1 x 1", 1, {4}, {4}, {0}, {1}},
        {"2 x 2 is left alone", 2, {1, 2, 2, 5}, {1, 5}, {0, 2}, {1, 0, 0, 1}},
        {"diagonal", 3, {1, 0, 0, 0, 2, 0, 0, 0, 3}, {1, 2, 3}, {0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"tridiagonal is reflected", 3, {1, 2, 0, 2, 3, 4, 0, 4, 5}, {1, 3, 5}, {0, -2, -4}, {1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {"full", 3, {2, 1, 1, 1, 2, 1, 1, 1, 2}, {1, 3, 2}, {0, 0, -std::sqrt(2.0)}, {r2, -r2, 0, -r2, -r2, 0, 0, 0, 1}},
    };
    for (const auto& c : cases)
        for (bool same : {false, true})
            for (double fill : {0.0, std::nan("")}) {
                // Stride 7 is wider than every case, so code that used n as the row stride would
                // read and write the wrong cells.
                const tri_run t = tri_reduce(c.a, c.n, 7, fill, same);
                const std::string what = std::string(c.what) + (same ? " (a is z)" : "") + (std::isnan(fill) ? " (NaN)" : "");
                EXPECT_EQ(t.rc, 0) << what;
                for (int i = 0; i < c.n; ++i) {
                    EXPECT_NEAR(t.d[static_cast<size_t>(i)], c.d[static_cast<size_t>(i)], 1e-12) << what << " d" << i;
                    EXPECT_NEAR(t.e[static_cast<size_t>(i)], c.e[static_cast<size_t>(i)], 1e-12) << what << " e" << i;
                    for (int j = 0; j < c.n; ++j)
                        EXPECT_NEAR(t.z[static_cast<size_t>(i * 7 + j)], c.z[static_cast<size_t>(i * c.n + j)], 1e-12)
                            << what << " z" << i << j;
                }
                // Only offsets 7r + c with r, c < n are touched.
                for (int r = 0; r < 7; ++r)
                    for (int col = 0; col < 7; ++col) {
                        if (r < c.n && col < c.n) continue;
                        const double v = t.z[static_cast<size_t>(r * 7 + col)];
                        // NaN never compares equal to itself, so the NaN fill needs its own test.
                        EXPECT_TRUE(std::isnan(fill) ? std::isnan(v) : v == 0) << what << " offset " << r * 7 + col;
                    }
            }
}

TEST(NumTridiagReduce, ReassemblesALargerMatrixAndStopsAtBreak)
{
    const int n = 6;
    std::vector<double> a(static_cast<size_t>(n * n));
    // Entries are 1 / (1 + r + c) with n added on the diagonal: a[0][0] is 7 and a[0][1] is 0.5.
    // The matrix is symmetric and dense, so each row needs a real reflection.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) a[static_cast<size_t>(r * n + c)] = 1.0 / (1 + r + c) + (r == c ? n : 0);
    const tri_run t = tri_reduce(a, n, n, 0, false);
    ASSERT_EQ(t.rc, 0);
    // Q T Q' gives A back.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            double s = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // T is rebuilt from d and e: both (i, i - 1) and (i - 1, i) take e[i], the
                    // larger of the two indices.
                    double tij = i == j ? t.d[static_cast<size_t>(i)] : 0;
                    if (i == j + 1) tij = t.e[static_cast<size_t>(i)];
                    if (j == i + 1) tij = t.e[static_cast<size_t>(j)];
                    s += t.z[static_cast<size_t>(r * n + i)] * tij * t.z[static_cast<size_t>(c * n + j)];
                }
            EXPECT_NEAR(s, a[static_cast<size_t>(r * n + c)], 1e-12) << r << "," << c;
        }
    // A break flag already set: column 0 is copied and the flag returned.
    break_flag = 1;
    const tri_run b = tri_reduce(a, n, n, 0, false);
    // Cleared before the checks, so the flag doesn't stay set for later tests.
    break_flag = 0;
    EXPECT_EQ(b.rc, 1);
    // d is loaded from the last row of a, so d[0] is 1/6. d[1] would have become 1/7 had the copy
    // gone on, but it still holds the fill of 0.
    EXPECT_EQ(b.d[0], a[static_cast<size_t>((n - 1) * n)]);
    EXPECT_EQ(b.d[1], 0);
}

// The reduction as first written, walking the columns of the lower
// triangle: the row-wise walk of the engine must give the same bits.
void column_walk_reduce(int32_t n, const double* a, double* d, double* e, double* z)
{
    const int64_t ms = matsize;
    auto Z = [&](int64_t r, int64_t c) -> double& { return z[r * ms + c]; };
    for (int32_t i = 0; i < n; ++i) {
        // Only the lower triangle of a is read, and d receives the last row, the first one to be
        // eliminated.
        for (int32_t j = i; j < n; ++j) Z(j, i) = a[j * ms + i];
        d[i] = a[(n - 1) * ms + i];
    }
    if (n == 1) {
        d[0] = Z(0, 0);
        Z(0, 0) = 1;
        e[0] = 0;
        return;
    }
    // On entry to each pass, d[0..l] holds row i of the matrix as reduced so far. The pass leaves
    // the coupling in e[i], the reflection vector in column i above the diagonal, and the next row
    // in d.
    for (int32_t i = n - 1; i >= 1; --i) {
        const int32_t l = i - 1;
        double h = 0, scale = 0;
        if (l >= 1)
            for (int32_t k = 0; k <= l; ++k) scale += std::fabs(d[k]);
        // Nothing lies left of the coupling when l is 0, and a row of zeros needs no reflection. h
        // stays 0, and d[i] = 0 later tells the accumulation to skip this step.
        if (scale == 0) {
            e[i] = d[l];
            for (int32_t j = 0; j <= l; ++j) {
                d[j] = Z(l, j);
                Z(i, j) = 0;
                Z(j, i) = 0;
            }
        } else {
            // Dividing by the sum of magnitudes keeps the squares from overflowing or
            // underflowing. For the row (0, 4): scale is 4, d becomes (0, 1), h is 1, g is -1 and
            // e[i] is -4; then h becomes 2 and the vector (0, 2).
            for (int32_t k = 0; k <= l; ++k) {
                d[k] /= scale;
                h += d[k] * d[k];
            }
            double f = d[l];
            const double g0 = std::copysign(std::sqrt(h), f);
            // sign(x, f): |x| for f >= 0, negative zero and NaN included.
            const double g = -((f < 0) ? -std::fabs(g0) : std::fabs(g0));
            e[i] = scale * g;
            // g has the opposite sign to f, so f - g adds magnitudes without cancellation.
            // Afterwards h is half the squared length of the vector, the divisor the reflection
            // needs.
            h -= f * g;
            d[l] = f - g;
            for (int32_t j = 0; j <= l; ++j) e[j] = 0;
            // Builds the matrix-vector product in e from the lower triangle alone: each entry
            // below the diagonal counts once for its own row and once for its mirror image.
            for (int32_t j = 0; j <= l; ++j) {
                f = d[j];
                Z(j, i) = f;
                double gg = e[j] + Z(j, j) * f;
                for (int32_t k = j + 1; k <= l; ++k) {
                    gg += Z(k, j) * d[k];
                    e[k] += Z(k, j) * f;
                }
                e[j] = gg;
            }
            f = 0;
            for (int32_t j = 0; j <= l; ++j) {
                e[j] /= h;
                f += e[j] * d[j];
            }
            const double hh = f / (h + h);
            for (int32_t j = 0; j <= l; ++j) e[j] -= hh * d[j];
            for (int32_t j = 0; j <= l; ++j) {
                f = d[j];
                const double gg = e[j];
                // The two products are summed before the subtraction; subtracting them one at a
                // time would round differently.
                for (int32_t k = j; k <= l; ++k) Z(k, j) -= (f * e[k] + gg * d[k]);
                // Column j is final now, so its entry in row l can be loaded for the next pass.
                // Overwriting d[j] is harmless because later columns use only d from j + 1 on.
                d[j] = Z(l, j);
                Z(i, j) = 0;
            }
        }
        d[i] = h;
    }
    for (int32_t i = 1; i < n; ++i) {
        const int32_t l = i - 1;
        // The diagonal of the reduced matrix is parked in the last row, which the loops below
        // don't touch, because Z(l, l) must become 1 for the growing transformation.
        Z(n - 1, l) = Z(l, l);
        Z(l, l) = 1;
        const double h = d[i];
        if (h != 0) {
            // d[0..l] is scratch space here. The h values of later steps sit at higher indices and
            // survive until they are read.
            for (int32_t k = 0; k <= l; ++k) d[k] = Z(k, i) / h;
            for (int32_t j = 0; j <= l; ++j) {
                double g = 0;
                for (int32_t k = 0; k <= l; ++k) g += Z(k, i) * Z(k, j);
                for (int32_t k = 0; k <= l; ++k) Z(k, j) -= g * d[k];
            }
        }
        for (int32_t k = 0; k <= l; ++k) Z(k, i) = 0;
    }
    // Collects the parked diagonal into d and clears the last row, leaving it as a unit row once
    // the corner is set to 1.
    for (int32_t k = 0; k < n; ++k) {
        d[k] = Z(n - 1, k);
        Z(n - 1, k) = 0;
    }
    Z(n - 1, n - 1) = 1;
    e[0] = 0;
}

TEST(NumTridiagReduce, RowWalkGivesTheColumnWalksBits)
{
    const int32_t saved = matsize;
    uint64_t seed = 12345;
    // The unsigned product wraps modulo 2^64, and the top 53 bits divided by 2^53 give a value in
    // [0, 1), shifted to [-0.5, 0.5). The fixed seed repeats the same matrices on each run.
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5;
    };
    // Dense; with zero rows left of the diagonal (a zero scale, and a zero h
    // in the accumulation), with NaN above the diagonal; strides n and wider.
    enum { dense, zero_rows, nan_above } kinds[] = {dense, zero_rows, nan_above};
    for (int n : {1, 2, 3, 4, 7, 16, 33, 61})
        for (int kind : kinds)
            for (int pad : {0, 5})
                for (bool same : {true, false}) {
                    const int ms = n + pad;
                    matsize = ms;
                    std::vector<double> a(static_cast<size_t>(ms) * ms, -7);
                    for (int r = 0; r < n; ++r)
                        for (int c = 0; c <= r; ++c) {
                            // Columns 0, 5, 10 and so on are a thousand times larger, so sums mix
                            // magnitudes and a change in their order is more likely to show in the
                            // bits.
                            double v = next() * (c % 5 == 0 ? 1e3 : 1);
                            if (kind == zero_rows && r % 3 == 1 && c < r) v = 0;
                            a[static_cast<size_t>(r) * ms + c] = v;
                            // On the diagonal this writes the same cell again, so c < r is needed
                            // to keep NaN off it.
                            a[static_cast<size_t>(c) * ms + r] = kind == nan_above && c < r ? std::nan("") : v;
                        }
                    std::vector<double> z1 = a, z2 = a, d1(static_cast<size_t>(n)), d2(d1), e1(d1), e2(d1);
                    // Both outputs start with identical contents, so cells that neither routine
                    // writes, padding included, compare equal and a stray write by just one of
                    // them doesn't.
                    if (!same) z1.assign(a.size(), 3), z2 = z1;
                    column_walk_reduce(n, same ? z1.data() : a.data(), d1.data(), e1.data(), z1.data());
                    ASSERT_EQ(num_tridiag_reduce(n, same ? z2.data() : a.data(), d2.data(), e2.data(), z2.data()), 0);
                    const std::string what = "n " + std::to_string(n) + " kind " + std::to_string(kind) + " pad " +
                                             std::to_string(pad) + (same ? " a is z" : "");
                    // Comparing bytes is stricter than ==, since it also tells 0 from -0.
                    EXPECT_EQ(memcmp(d1.data(), d2.data(), d1.size() * sizeof(double)), 0) << what;
                    EXPECT_EQ(memcmp(e1.data(), e2.data(), e1.size() * sizeof(double)), 0) << what;
                    EXPECT_EQ(memcmp(z1.data(), z2.data(), z1.size() * sizeof(double)), 0) << what;
                }
    matsize = saved;
}

}  // namespace

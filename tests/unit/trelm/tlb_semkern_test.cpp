// The vector services and reductions of the likelihood kernels that no
// command reaches on their own.
#include <cmath>
#include <limits>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/estimation/tlb_semkern.h"

namespace {

TEST(TlbSemkern, VectorServicesWalkStridesAsTheReferenceRoutines)
{
    // A negative increment starts from the far end, so x[0] pairs with the
    // last y of the walk.
    const double x[] = {1, 10, 2, 20, 3};
    const double y[] = {4, 5, 6};
    EXPECT_EQ(tlb_blas_ddot(3, x, 2, y, 1), 1 * 4 + 2 * 5 + 3 * 6);
    EXPECT_EQ(tlb_blas_ddot(3, x, 2, y, -1), 1 * 6 + 2 * 5 + 3 * 4);
    EXPECT_EQ(tlb_blas_ddot(0, x, 1, y, 1), 0.0);

    double z[] = {1, 1, 1};
    tlb_blas_daxpy(3, 2.0, x, -2, z, 1);
    EXPECT_EQ(z[0], 7);
    EXPECT_EQ(z[1], 5);
    EXPECT_EQ(z[2], 3);
    // a == 0 leaves y alone even against a NaN in x.
    const double bad[] = {NAN, NAN, NAN};
    tlb_blas_daxpy(3, 0.0, bad, 1, z, 1);
    EXPECT_EQ(z[0], 7);

    double s[] = {1, 2, 3, 4};
    tlb_blas_dscal(2, 3.0, s, 2);
    EXPECT_EQ(s[0], 3);
    EXPECT_EQ(s[1], 2);
    EXPECT_EQ(s[2], 9);
    tlb_blas_dscal(2, 3.0, s, -1);  // a negative increment does nothing
    EXPECT_EQ(s[0], 3);
}

TEST(TlbSemkern, RankOneUpdateIsColumnMajorAndSkipsZeroColumns)
{
    // A is 2 x 3 column-major with lda 3; its third row is padding.
    std::vector<double> A = {1, 2, -1, 3, 4, -1, 5, 6, -1};
    A[3] = INFINITY;  // column 1 has y = 0: never touched, so no NaN
    const double x[] = {1, 2};
    const double y[] = {1, 0, -1};
    tlb_blas_dger(2, 3, 2.0, x, 1, y, 1, A.data(), 3);
    const std::vector<double> want = {3, 6, -1, INFINITY, 4, -1, 3, 2, -1};
    EXPECT_EQ(A, want);
}

TEST(TlbSemkern, CompensatedSumOfAStridedColumn)
{
    // Column 1 of a 4 x 3 row-major array; a plain sum loses both ones.
    const double x[] = {1e16, 9, 9, 1, 9, 9, -1e16, 9, 9, 1, 9, 9};
    EXPECT_EQ(tlb_vec_sum(0, 4, x, 3), 2.0);
    EXPECT_EQ(tlb_vec_sum(0, 4, x, 0), 0.0);
    EXPECT_EQ(tlb_vec_sum(0, -1, x, 3), 0.0);
    const double e[] = {std::exp(1.0), 1, std::exp(2.0)};
    EXPECT_NEAR(tlb_vec_sum(1, 3, e, 1), 3.0, 1e-15);
    // The logarithm of zero is missing, and so is their sum.
    const double z[] = {2, 0, 3};
    EXPECT_GE(tlb_vec_sum(1, 3, z, 1), MV_SYS);
    // An overflow is reported as missing, not as an infinity.
    const double big[] = {1.7e308, 1.7e308};
    EXPECT_EQ(tlb_vec_sum(0, 2, big, 1), MV_SYS);
}

TEST(TlbSemkern, ScaledCopyHonoursRowStrides)
{
    const double A[] = {1, 2, 99, 3, 4, 99};
    double B[] = {0, 0, 0, 0, 7, 7};
    tlb_mat_scale(2, 2, A, 3, B, 2, -2.0);
    const std::vector<double> want = {-2, -4, -6, -8, 7, 7};
    EXPECT_EQ(std::vector<double>(B, B + 6), want);
}

}  // namespace

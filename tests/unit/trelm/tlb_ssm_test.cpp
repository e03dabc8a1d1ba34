// The dense services of the state-space filter that no command reaches on
// their own: the in-house reduction of small pre-arrays against LAPACK's,
// and the tolerant forward substitution.
#include <cmath>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/linalg/tlb_qr.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/builtins/estimation/tlb_ssm.h"
#include "trelm/tl_ops_fixture.h"

namespace {

class TlSsm : public TlOperators {};

TEST_F(TlSsm, SmallReductionAgreesWithLapack)
{
    // Pre-array shapes (k + 2m) x (k + m), with the zero blocks of a real
    // one, and a dense array; filled by a logistic map.
    struct Shape {
        int32_t rows, cols;
    } shapes[] = {{3, 2}, {11, 7}, {19, 8}, {8, 8}};
    double v = 0.3141;
    for (const Shape& s : shapes) {
        std::vector<double> A(size_t(s.rows) * s.cols);
        for (size_t i = 0; i < A.size(); ++i) {
            v = 3.99 * v * (1 - v);
            A[i] = (i % 5 == 3) ? 0.0 : v - 0.5;
        }
        tl_matrix* L = tl_new_matrix(TL_REAL, s.rows, s.cols);
        tl_matrix* tau = tl_new_matrix(TL_REAL, 1, s.cols);
        tl_matrix* p = tl_new_matrix(TL_REAL, 1, s.cols);
        std::copy(A.begin(), A.end(), static_cast<double*>(L->data));
        std::fill_n(static_cast<double*>(p->data), s.cols, 1.0);
        ASSERT_TRUE(tlb_hqrdp_work(L, tau, p));
        ss_small_qr(s.rows, s.cols, A.data());
        const auto* R = static_cast<const double*>(L->data);
        for (int32_t i = 0; i < s.cols; ++i)
            for (int32_t j = i; j < s.cols; ++j)
                EXPECT_NEAR(A[size_t(i) * s.cols + j], R[size_t(i) * s.cols + j], 1e-12) << s.rows << "x" << s.cols << " at " << i << "," << j;
        tl_free_matrix(L);
        tl_free_matrix(tau);
        tl_free_matrix(p);
    }
}

TEST(TlSolveLowerTol, ZeroRowsForSmallOrMissingPivots)
{
    const double M = MV_SYS;
    struct Case {
        std::vector<double> L, B;
        double tol;
        int32_t rank;
        std::vector<double> want;
    } cases[] = {
        // A zero pivot in the third of four rows: that row is 0, the fourth
        // is still solved with it.
        {{1, 0, 0, 0, 1, 2, 0, 0, 5, 5, 0, 0, 1, 1, 1, 2}, {1, 4, 7, 6}, 0, 3, {1, 1.5, 0, 1.75}},
        // A negative tol is the threshold itself; a missing pivot never counts.
        {{2, 0, 1, 0.5}, {2, 3}, -0.5, 1, {1, 0}},
        {{2, 0, 1, M}, {2, 3}, -1e-300, 1, {1, 0}},
        // A positive tol scales 1e-13 times the mean |diagonal|: 1e13 x 1e-13 x 1.5.
        {{2, 0, 1, 1}, {2, 3}, 1e13, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        const auto n = int32_t(c.B.size());
        std::vector<double> X = c.B;
        EXPECT_EQ(tlb_solvelower_tol(n, 1, c.L.data(), n, X.data(), 1, c.tol, X.data(), 1), c.rank) << c.tol;
        for (int32_t i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(X[size_t(i)], c.want[size_t(i)]) << c.tol << " row " << i;
    }
}

TEST(TlDenseKernels, AccumulateSubtractAndTransposedSums)
{
    const std::vector<double> A = {1, 2, 3, 4}, B = {1, 0, 0, 1};
    std::vector<double> Y = {10, 10, 10, 10};
    tlb_mat_mul_acc(3, 2, 2, A.data(), 2, 2, B.data(), 2, Y.data(), 2);
    EXPECT_EQ(Y, (std::vector<double>{9, 8, 7, 6}));
    tlb_mat_mul_acc(0, 2, 2, A.data(), 2, 2, B.data(), 2, Y.data(), 2);
    EXPECT_EQ(Y, A);
    tlb_mat_tmul_acc(0, 2, 2, A.data(), 2, 2, A.data(), 2, Y.data(), 2);
    EXPECT_EQ(Y, (std::vector<double>{10, 14, 14, 20}));
    tlb_mat_aat(2, 2, A.data(), 2, Y.data(), 2);
    EXPECT_EQ(Y, (std::vector<double>{5, 11, 11, 25}));
    tlb_mat_add_bt(2, 2, B.data(), 2, B.data(), 2, Y.data(), 2);
    EXPECT_EQ(Y, (std::vector<double>{-2, 0, 0, -2}));
    tlb_mat_add_bt(1, 2, A.data(), 2, A.data(), 2, Y.data(), 2);
    EXPECT_EQ(Y, (std::vector<double>{0, 5, 5, 6}));
}

}  // namespace

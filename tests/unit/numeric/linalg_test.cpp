// The symmetric eigen-decomposition, the multivariate normal density and the
// LAPACK bridge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>
#include <algorithm>

#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/missing.h"
#include "numeric/eigen.h"
#include "numeric/lapack_bridge.h"
#include "numeric/maximiser.h"
#include "numeric/mvnormal.h"
#include "support/output_capture.h"

// Fortran calling convention: each argument goes by pointer, and the length of the character
// argument follows by value at the end.
extern "C" void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, int uplo_len);

namespace linalg_test {

TEST(SymEigen, DescendingValuesWithOrthonormalVectors)
{
    // Rows are matsize apart, not n, so element (i, j) sits at i * st + j and the 3 by 3 problem
    // fills only the top left corner.
    const int n = 3, st = matsize;
    const double M[3][3] = {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}};
    std::vector<double> A(static_cast<size_t>(st) * st), lambda(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) A[i * st + j] = M[i][j];
    ASSERT_EQ(num_symeigen(n, A.data(), lambda.data()), 0);
    EXPECT_GE(lambda[0], lambda[1]);
    EXPECT_GE(lambda[1], lambda[2]);
    EXPECT_NEAR(lambda[0] + lambda[1] + lambda[2], 12, 1e-12);
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < n; ++i) {
            double mv = 0;
            // The product uses M because the decomposition has overwritten A with the
            // eigenvectors, one in each column.
            for (int j = 0; j < n; ++j) mv += M[i][j] * A[j * st + c];
            EXPECT_NEAR(mv, lambda[c] * A[i * st + c], 1e-12) << c;
        }
        for (int d = 0; d < n; ++d) {
            double dot = 0;
            for (int i = 0; i < n; ++i) dot += A[i * st + c] * A[i * st + d];
            EXPECT_NEAR(dot, c == d ? 1 : 0, 1e-12);
        }
    }
}

TEST(SymEigen, OneByOne)
{
    double A[1] = {-2.5}, lambda[1];
    ASSERT_EQ(num_symeigen(1, A, lambda), 0);
    EXPECT_EQ(lambda[0], -2.5);
    // An eigenvector is fixed only up to its sign, so 1 and -1 are both right.
    EXPECT_EQ(std::fabs(A[0]), 1);
}

TEST(Inverses, SweepGivesAGeneralisedInverse)
{
    // The regular matrix has determinant 4 * 3 - 2 * 2 = 8. In the collinear one the second pivot
    // becomes 1 - 1 * 1 / 1 = 0 after the first sweep, so its row and column are zeroed and the
    // rest is inverted alone.
    struct Case {
        const char* name;
        double in[4], out[4];
    } cases[] = {
        {"regular", {4, 2, 2, 3}, {3.0 / 8, -2.0 / 8, -2.0 / 8, 4.0 / 8}},
        {"collinear", {1, 1, 1, 1}, {1, 0, 0, 0}},
        {"zero pivot first", {0, 0, 0, 2}, {0, 0, 0, 0.5}},
    };
    for (const Case& c : cases) {
        double A[4];
        std::copy(c.in, c.in + 4, A);
        ASSERT_EQ(num_sweep_inv(2, A, 2), 0);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(A[i], c.out[i], 1e-14) << c.name << " " << i;
    }
}

TEST(Inverses, RidgeOnlyWhenAPivotIsLost)
{
    // The ridged matrix has determinant 2 * 2 - 1 * 1 = 3, which gives the thirds. The sweep alone
    // would return {1, 0, 0, 0} for the same input.
    struct Case {
        const char* name;
        double in[4], out[4];
        int ridged;
    } cases[] = {
        {"regular", {4, 2, 2, 3}, {3.0 / 8, -2.0 / 8, -2.0 / 8, 4.0 / 8}, 0},
        // One ridge round (lambda 1) makes it [2 1 \ 1 2].
        {"collinear", {1, 1, 1, 1}, {2.0 / 3, -1.0 / 3, -1.0 / 3, 2.0 / 3}, 1},
        // A pivot that was 0 to begin with is not a lost one.
        {"zero pivot", {0, 0, 0, 2}, {0, 0, 0, 0.5}, 0},
    };
    for (const Case& c : cases) {
        double A[4];
        std::copy(c.in, c.in + 4, A);
        // Neither expected value is -1, so a flag that the routine leaves unset fails the check.
        int ridged = -1;
        ASSERT_EQ(num_inv_ridge(2, A, 2, &ridged), 0);
        EXPECT_EQ(ridged, c.ridged) << c.name;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(A[i], c.out[i], 1e-14) << c.name << " " << i;
    }
}

TEST(MvNormal, DensityAndItsFailures)
{
    const double MV = MV_SYS;
    // In the bivariate case x - m is (-1, -2) and V has determinant 1.75, so the quadratic form is
    // (1 - 2 + 8) / 1.75 = 4 and half of it is the final 2. The matrix that is not positive
    // definite has determinant 1 - 4 = -3.
    struct Case {
        const char* name;
        int n;
        double m[2], V[4], x[2], want;
    } cases[] = {
        {"univariate", 1, {1}, {4}, {2}, -0.5 * std::log(2 * M_PI) - std::log(2.0) - 0.125},
        {"bivariate", 2, {1, 2}, {2, .5, .5, 1}, {0, 0}, -std::log(2 * M_PI) - 0.5 * std::log(1.75) - 2},
        {"not positive definite", 2, {0, 0}, {1, 2, 2, 1}, {0, 0}, MV},
        {"huge variance", 1, {0}, {9e307}, {0}, MV},
        {"missing x", 1, {0}, {1}, {MV}, MV},
        {"huge mean", 1, {-8.5e307}, {1}, {0}, MV},
    };
    for (Case& c : cases) {
        mvn_error = 0;
        output_capture cap;
        const double got = dist_lnmvnormalden(c.n, c.m, c.V, c.x);
        if (c.want == MV) EXPECT_EQ(got, MV) << c.name;
        else EXPECT_NEAR(got, c.want, 1e-13) << c.name;
        // Failures are silent: the missing result is their only sign, with nothing printed and
        // mvn_error left at 0.
        EXPECT_EQ(cap.text(), "") << c.name;
        EXPECT_EQ(mvn_error, 0) << c.name;
    }
}

TEST(LapackBridge, ParameterErrorsReportOrStopByRoutine)
{
    // Reporting routines print one line (unless silent) and return a negative
    // info; stopping routines print nothing and leave the guard a status.
    struct Case {
        const char* name;
        void (*call)(la_int* info);
        // Minus the position of the bad argument: lda is the fourth of DGETRF, and the order is
        // the second of DPOTRF and DPOTRI.
        la_int info;
        int32_t status_loud;
        const char* printed;
    } cases[] = {
        {"DGETRF, lda below m",
         [](la_int* info) {
             double a[4] = {1, 2, 3, 4};
             la_int m = 2, n = 2, lda = 1, ipiv[2];
             dgetrf_(&m, &n, a, &lda, ipiv, info);
         },
         -4, 0, "(** On entry to DGETRF parameter 4 had an illegal value)\n"},
        {"DPOTRF, negative order",
         [](la_int* info) {
             double a[1] = {1};
             la_int n = -1, lda = 1;
             dpotrf_("U", &n, a, &lda, info, 1);
         },
         -2, 0, "(** On entry to DPOTRF parameter 2 had an illegal value)\n"},
        {"DPOTRI stops",
         [](la_int* info) {
             double a[1] = {1};
             la_int n = -1, lda = 1;
             dpotri_("U", &n, a, &lda, info, 1);
         },
         -2, -9999, ""},
    };
    for (const Case& c : cases)
        for (bool silent : {false, true}) {
            output_capture cap;
            la_int info = 0;
            int32_t status;
            {
                // The status is read while the guard is alive. The inner block ends its life
                // before the checks, so that lapack_silent can be seen back at 0 even after a
                // silent run.
                lapack_guard guard(silent);
                c.call(&info);
                status = guard.status();
            }
            EXPECT_EQ(info, c.info) << c.name;
            EXPECT_EQ(status, silent ? 0 : c.status_loud) << c.name << " silent " << silent;
            EXPECT_EQ(lapack_silent, 0);
            EXPECT_EQ(cap.text(), silent ? "" : c.printed) << c.name;
        }
    // The answer depends on the whole routine name: these two differ only in the precision letter.
    EXPECT_TRUE(lapack_reports_parameter_errors("ZGEEVX"));
    EXPECT_FALSE(lapack_reports_parameter_errors("DGEEVX"));
}

TEST(LapackBridge, MessagesStopsAndAborts)
{
    output_capture cap;
    lapack_print(nullptr);
    // The prefix appears once for each call, not for each line, and no newline is added after the
    // tail, so out_newline has to end the line before the next message.
    lapack_print("two\nlines\nand a tail");
    out_newline();
    lapack_error = 0;
    lapack_set_error(9505, "warning:  the value EMIN may be incorrect:\n");
    EXPECT_EQ(lapack_error, 9505);
    EXPECT_EQ(cap.text(), "lapack: two\nlines\nand a tail\nlapack: warning:  the value EMIN may be incorrect:\n");

    struct Case {
        const char* name;
        void (*fire)();
        bool silent;
        int32_t status;
    } cases[] = {
        {"abort 0 is silent", [] { lapack_abort(0); }, false, -9999},
        {"abort", [] { lapack_abort(7); }, false, 7},
        {"io", [] { lapack_abort_io(); }, false, 9616},
        {"stop", [] { lapack_stop(nullptr); }, false, 1},
        {"silent stop returns", [] { lapack_stop("stopped"); }, true, 0},
    };
    // Each case gets a fresh guard, so no status carries over. Control comes back here even after
    // an abort or a stop, and the guard's status tells what happened; a silent stop leaves it at
    // 0.
    for (const Case& c : cases) {
        lapack_guard guard(c.silent);
        c.fire();
        EXPECT_EQ(guard.status(), c.status) << c.name;
    }
}

}  // namespace linalg_test

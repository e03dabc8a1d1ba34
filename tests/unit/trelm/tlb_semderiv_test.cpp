// The SEM second-derivative kernels against finite differences of the
// normal log-likelihood they differentiate: in the means and the vech of
// the covariance matrix, at a point where the sample moments differ from
// the model's, so that every product of A and B takes part.
#include <array>
#include <cmath>
#include <vector>

#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_ops_fixture.h"

namespace {

using sdt_m3 = std::array<double, 9>;  // a 3 x 3 matrix, row-major

double sdt_det3(const sdt_m3& a)
{
    return a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) + a[2] * (a[3] * a[7] - a[4] * a[6]);
}

sdt_m3 sdt_inv3(const sdt_m3& a)
{
    const double d = sdt_det3(a);
    return {(a[4] * a[8] - a[5] * a[7]) / d, (a[2] * a[7] - a[1] * a[8]) / d, (a[1] * a[5] - a[2] * a[4]) / d,
            (a[5] * a[6] - a[3] * a[8]) / d, (a[0] * a[8] - a[2] * a[6]) / d, (a[2] * a[3] - a[0] * a[5]) / d,
            (a[3] * a[7] - a[4] * a[6]) / d, (a[1] * a[6] - a[0] * a[7]) / d, (a[0] * a[4] - a[1] * a[3]) / d};
}

sdt_m3 sdt_mul3(const sdt_m3& a, const sdt_m3& b)
{
    sdt_m3 c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) c[size_t(i * 3 + j)] += a[size_t(i * 3 + k)] * b[size_t(k * 3 + j)];
    return c;
}

// The sample moments: means and covariance.
const std::array<double, 3> sdt_xbar = {0.3, -0.2, 0.5};
const sdt_m3 sdt_S = {2.0, 0.4, -0.3, 0.4, 1.5, 0.2, -0.3, 0.2, 1.2};

// theta = (mu, vech of Sigma in pair order (0,0), (0,1), (0,2), (1,1), ...):
// -1/2 (ln |Sigma| + tr(sdt_S Sigma^-1) + (sdt_xbar - mu)' Sigma^-1 (sdt_xbar - mu)).
double sdt_loglik(const std::vector<double>& th)
{
    sdt_m3 sig{};
    int r = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j, ++r) sig[size_t(i * 3 + j)] = sig[size_t(j * 3 + i)] = th[size_t(r)];
    const sdt_m3 a = sdt_inv3(sig);
    double tr = 0, qf = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            tr += sdt_S[size_t(i * 3 + j)] * a[size_t(j * 3 + i)];
            qf += (sdt_xbar[size_t(i)] - th[size_t(i)]) * a[size_t(i * 3 + j)] * (sdt_xbar[size_t(j)] - th[size_t(j)]);
        }
    return -0.5 * (std::log(sdt_det3(sig)) + tr + qf);
}

class TlSemDeriv : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
    }
    void TearDown() override
    {
        TlOperators::TearDown();
        tlc_builtins_free();
    }
    static tl_matrix* mat(int32_t rows, int32_t cols, const double* xs)
    {
        tl_matrix* v = tl_new_matrix(TL_REAL, rows, cols);
        for (int64_t k = 0; k < int64_t(rows) * cols; ++k) static_cast<double*>(v->data)[k] = xs[k];
        return v;
    }
};

TEST_F(TlSemDeriv, SecondDerivativesMatchFiniteDifferences)
{
    const std::vector<double> th = {0.1, 0.2, -0.1, 1.8, 0.3, -0.2, 1.4, 0.1, 1.1};
    sdt_m3 sig{};
    int r = 3;
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j, ++r) sig[size_t(i * 3 + j)] = sig[size_t(j * 3 + i)] = th[size_t(r)];
    const sdt_m3 A = sdt_inv3(sig);
    // W = sdt_S + d d' with d = sdt_xbar - mu, B = A W A: the observed Hessian's
    // second factor; r = d'.
    std::array<double, 3> d;
    for (int i = 0; i < 3; ++i) d[size_t(i)] = sdt_xbar[size_t(i)] - th[size_t(i)];
    sdt_m3 W = sdt_S;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) W[size_t(i * 3 + j)] += d[size_t(i)] * d[size_t(j)];
    const sdt_m3 B = sdt_mul3(sdt_mul3(A, W), A);

    const int32_t n = 9;
    std::vector<double> fd(size_t(n * n));
    const double h = 1e-4;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            auto at = [&](double sa, double sb) {
                std::vector<double> t = th;
                t[size_t(a)] += sa * h;
                t[size_t(b)] += sb * h;
                return sdt_loglik(t);
            };
            fd[size_t(a * n + b)] = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4 * h * h);
        }

    // The whole matrix, then the covariance block alone, each at scale 2.
    const outcome full = call_builtin(builtin_number("__sem_d2L_dth2"),
                                      {real(2), real(3), mat(1, 3, d.data()), mat(3, 3, A.data()), mat(3, 3, B.data())});
    ASSERT_EQ(full.code, 0) << full.out;
    ASSERT_EQ(full.v->u1, n);
    for (int k = 0; k < n * n; ++k) EXPECT_NEAR(real_at(full.v, k), 2 * fd[size_t(k)], 1e-6) << k;
    drain();

    const outcome cov = call_builtin(builtin_number("__sem_d2L_dS2"),
                                     {real(2), real(3), mat(3, 3, A.data()), mat(3, 3, B.data())});
    ASSERT_EQ(cov.code, 0) << cov.out;
    ASSERT_EQ(cov.v->u1, 6);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            EXPECT_NEAR(real_at(cov.v, i * 6 + j), 2 * fd[size_t((i + 3) * n + j + 3)], 1e-6) << i << "," << j;
    drain();
}

TEST_F(TlSemDeriv, WithoutBTheCovarianceBlockIsTheExpectedHessian)
{
    // With sdt_S = Sigma and the means at sdt_xbar the observed Hessian is the
    // expected one, which the kernel forms from A alone.
    const sdt_m3 sig = sdt_S;
    const sdt_m3 A = sdt_inv3(sig);
    std::vector<double> th = {sdt_xbar[0], sdt_xbar[1], sdt_xbar[2]};
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) th.push_back(sig[size_t(i * 3 + j)]);
    const double h = 1e-4;
    const outcome cov = call_builtin(builtin_number("__sem_d2L_dS2"), {real(1), real(3), mat(3, 3, A.data())});
    ASSERT_EQ(cov.code, 0) << cov.out;
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) {
            auto at = [&](double sa, double sb) {
                std::vector<double> t = th;
                t[size_t(a + 3)] += sa * h;
                t[size_t(b + 3)] += sb * h;
                return sdt_loglik(t);
            };
            const double want = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4 * h * h);
            EXPECT_NEAR(real_at(cov.v, a * 6 + b), want, 1e-6) << a << "," << b;
        }
    drain();
}

}  // namespace

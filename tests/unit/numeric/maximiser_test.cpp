#include "numeric/maximiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/alloc.h"
#include "core/missing.h"
#include "support/output_capture.h"

namespace maximiser_test {

// Each evaluator reads its data from here; matsize is the Hessian's stride.
struct sample {
    const double* x;
    const double* y;
    int n;
};
sample data;
int evaluations;
double& h(double* H, int i, int j) { return H[i * matsize + j]; }

// Normal likelihood in (mean, ln sd).
int32_t normal_eval(ml_settings*, const double* b, double* f, double* g, double* H, int32_t)
{
    ++evaluations;
    double S = 0, R = 0;
    for (int i = 0; i < data.n; ++i) {
        S += (data.x[i] - b[0]) * (data.x[i] - b[0]);
        R += data.x[i] - b[0];
    }
    const double e = std::exp(-2 * b[1]), n = data.n;
    *f = n * b[1] + S * e / 2 + n / 2 * std::log(2 * M_PI);
    g[0] = -R * e;
    g[1] = n - S * e;
    h(H, 0, 0) = n * e;
    h(H, 0, 1) = h(H, 1, 0) = 2 * R * e;
    h(H, 1, 1) = 2 * S * e;
    return 0;
}

// Logit of y on a constant and x.
int32_t logit_eval(ml_settings*, const double* b, double* f, double* g, double* H, int32_t)
{
    ++evaluations;
    *f = 0;
    g[0] = g[1] = h(H, 0, 0) = h(H, 0, 1) = h(H, 1, 0) = h(H, 1, 1) = 0;
    for (int i = 0; i < data.n; ++i) {
        const double xb = b[0] + b[1] * data.x[i], p = 1 / (1 + std::exp(-xb));
        *f -= data.y[i] * xb - std::log1p(std::exp(xb));
        const double z[2] = {1, data.x[i]};
        for (int r = 0; r < 2; ++r) {
            g[r] -= (data.y[i] - p) * z[r];
            for (int c = 0; c < 2; ++c) h(H, r, c) += p * (1 - p) * z[r] * z[c];
        }
    }
    return 0;
}

const double xs[] = {1, 2, 3, 4, 6};

struct Maximiser : ::testing::Test {
    void SetUp() override
    {
        evaluations = 0;
        data = {xs, nullptr, 5};
        s.k = 2;
        s.log = 1;
    }
    ml_settings s;
    double b[100] = {}, g[100] = {}, H[100 * 100] = {};
};

TEST_F(Maximiser, NormalMeanAndVarianceConvergeWithTheLog)
{
    b[0] = 3;
    b[1] = 0;
    output_capture cap;
    ASSERT_EQ(num_maximize(1, &s, normal_eval, b, g, H), 0);
    EXPECT_NEAR(b[0], 3.2, 1e-6);
    EXPECT_NEAR(std::exp(2 * b[1]), 2.96, 1e-6);
    EXPECT_NEAR(s.value, -2.5 * (std::log(2 * M_PI) + std::log(2.96) + 1), 1e-9);
    EXPECT_EQ(s.status, 1);
    // H holds the inverse of the last Hessian: the variance of the mean.
    EXPECT_NEAR(H[0], 2.96 / 5, 1e-5);
    // The fifth step passed the tests before evaluating, so it has no line.
    EXPECT_EQ(s.iterations, 5);
    EXPECT_EQ(cap.text(),
              "Iteration 0:   log likelihood = -12.094693\n"
              "Iteration 1:   log likelihood = -10.095072\n"
              "Iteration 2:   log likelihood = -9.8185144\n"
              "Iteration 3:   log likelihood = -9.8076971\n"
              "Iteration 4:   log likelihood = -9.8076658\n");
}

TEST_F(Maximiser, LogitReachesAZeroGradient)
{
    const double x[] = {0, 1, 2, 3, 4, 5}, y[] = {0, 0, 1, 0, 1, 1};
    data = {x, y, 6};
    for (int mode : {0, 1}) {
        b[0] = b[1] = 0;
        output_capture cap;
        ASSERT_EQ(num_maximize(mode, &s, logit_eval, b, g, H), 0);
        // The score equations hold at the estimates.
        double f;
        logit_eval(&s, b, &f, g, H, 1);
        EXPECT_LT(std::fabs(g[0]) + std::fabs(g[1]), 1e-7) << mode;
        EXPECT_NEAR(-f, s.value, 1e-7) << mode;
        EXPECT_EQ(s.status, 1) << mode;
        EXPECT_EQ(cap.text().substr(0, 48), "Iteration 0:   log likelihood = -4.1588831\nItera") << mode;
    }
}

}  // namespace maximiser_test

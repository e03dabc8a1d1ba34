#include "numeric/maximiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/events.h"
#include "core/mem_alloc.h"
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
        s.nparm = 2;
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
    EXPECT_NEAR(s.ll, -2.5 * (std::log(2 * M_PI) + std::log(2.96) + 1), 1e-9);
    EXPECT_EQ(s.stop, 1);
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
        EXPECT_NEAR(-f, s.ll, 1e-7) << mode;
        EXPECT_EQ(s.stop, 1) << mode;
        EXPECT_EQ(cap.text().substr(0, 48), "Iteration 0:   log likelihood = -4.1588831\nItera") << mode;
    }
}


// f = sum of b_i^2 with the Hessian understated by the factor scale, so that
// a scale above 1 overshoots (forcing halvings) and one below 1 creeps.
double scale;
int32_t fail_on;  // evaluation number that returns 198 (0: none)
int32_t quad_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t)
{
    if (++evaluations == fail_on) return 198;
    *f = 0;
    for (int i = 0; i < s->nparm; ++i) {
        *f += b[i] * b[i];
        g[i] = 2 * b[i];
        for (int j = 0; j < s->nparm; ++j) h(H, i, j) = i == j ? 2 / scale : 0;
    }
    return 0;
}

// Finite only at the starting value 1.
int32_t cliff_eval(ml_settings*, const double* b, double* f, double* g, double* H, int32_t)
{
    ++evaluations;
    *f = b[0] == 1 ? 1 : std::nan("");
    g[0] = 1;
    h(H, 0, 0) = 1;
    return 0;
}

// f = (b0 + b1 - 1)^2: the Hessian is singular everywhere.
int32_t collinear_eval(ml_settings*, const double* b, double* f, double* g, double* H, int32_t)
{
    ++evaluations;
    const double e = b[0] + b[1] - 1;
    *f = e * e;
    g[0] = g[1] = 2 * e;
    h(H, 0, 0) = h(H, 0, 1) = h(H, 1, 0) = h(H, 1, 1) = 2;
    return 0;
}

TEST_F(Maximiser, StepHalvingAndTheBackedUpMark)
{
    struct Case {
        double scale;
        const char* line1;
    } cases[] = {
        {50, "Iteration 1:   log likelihood = -.31640625\n"},                // 5 halvings
        {100, "Iteration 1:   log likelihood = -.31640625  (backed up)\n"},  // 6 halvings
    };
    for (const Case& c : cases) {
        scale = c.scale;
        s.nparm = 1;
        s.iterate = 1;
        b[0] = 1;
        output_capture cap;
        ASSERT_EQ(num_maximize(1, &s, quad_eval, b, g, H), 0);
        EXPECT_EQ(cap.text(), std::string("Iteration 0:   log likelihood =         -1\n") + c.line1) << c.scale;
        EXPECT_EQ(s.stop, 3);
        EXPECT_EQ(s.iterations, 1);
    }
}

TEST_F(Maximiser, HopelessStepsGive430)
{
    struct Case {
        double tolerance;
        const char* printed;
    } cases[] = {
        // The halved step becomes negligible while f is still missing.
        {1e-4, "Iteration 0:   log likelihood =         -1\n"
               "flat region resulting in a missing likelihood\n"},
        // With no tolerance the step never becomes negligible: 51 halvings.
        {0, "Iteration 0:   log likelihood =         -1\n"},
    };
    for (const Case& c : cases) {
        s.nparm = 1;
        s.tolerance = c.tolerance;
        b[0] = 1;
        evaluations = 0;
        output_capture cap;
        EXPECT_EQ(num_maximize(1, &s, cliff_eval, b, g, H), 430);
        EXPECT_EQ(cap.text(), c.printed);
    }
    EXPECT_EQ(evaluations, 52);
}

// Missing everywhere, with no gradient or curvature to move on.
int32_t missing_eval(ml_settings* s, const double*, double* f, double* g, double* H, int32_t)
{
    ++evaluations;
    *f = std::nan("");
    for (int i = 0; i < s->nparm; ++i) {
        g[i] = 0;
        for (int j = 0; j < s->nparm; ++j) h(H, i, j) = 0;
    }
    return 0;
}

TEST_F(Maximiser, AMissingCriterionNeverConverges)
{
    // The zero step passes the parameter test at once; with the criterion
    // missing that is a flat region, not an optimum.
    for (int mode : {0, 1}) {
        b[0] = b[1] = 0;
        output_capture cap;
        EXPECT_EQ(num_maximize(mode, &s, missing_eval, b, g, H), 430) << mode;
        EXPECT_EQ(cap.text(), "Iteration 0:   log likelihood =          .\n"
                              "flat region resulting in a missing likelihood\n") << mode;
    }
}

// A criterion that never changes, with a gradient that never vanishes.
int32_t level_eval(ml_settings*, const double*, double* f, double* g, double* H, int32_t)
{
    ++evaluations;
    *f = 1;
    g[0] = 1;
    h(H, 0, 0) = 1;
    return 0;
}

TEST_F(Maximiser, AStuckCriterionStopsAtTheLimit)
{
    // Each step leaves f as it was (the criterion test passes) while the
    // scaled gradient fails: only the iteration limit ends the run.
    for (int mode : {0, 1}) {
        s.nparm = 1;
        s.log = 0;
        s.iterate = 7;
        b[0] = 0;
        evaluations = 0;
        output_capture cap;
        ASSERT_EQ(num_maximize(mode, &s, level_eval, b, g, H), 0) << mode;
        EXPECT_EQ(s.stop, 3) << mode;
        EXPECT_EQ(s.iterations, 7) << mode;
        EXPECT_EQ(evaluations, 8) << mode;
    }
}

TEST_F(Maximiser, IterationLimitsAndEmptyProblems)
{
    struct Case {
        const char* name;
        int k, iterate, status, iterations, evaluations;
        double nrtolerance, tolerance;
    } cases[] = {
        {"no iterations", 1, 0, 3, 0, 1, 1e-5, 1e-4},
        {"no parameters", 0, 16000, 1, 1, 1, 1e-5, 1e-4},
        // The step passes the parameter test, but g' H^-1 g = 2 does not.
        {"gradient test", 1, 16000, 1, 1, 2, 1e-5, 1e6},
        {"no gradient test", 1, 16000, 1, 1, 1, -1, 1e6},
    };
    for (const Case& c : cases) {
        scale = 1;
        s.nparm = c.k;
        s.iterate = c.iterate;
        s.nrtolerance = c.nrtolerance;
        s.tolerance = c.tolerance;
        b[0] = 1;
        evaluations = 0;
        output_capture cap;
        ASSERT_EQ(num_maximize(1, &s, quad_eval, b, g, H), 0) << c.name;
        EXPECT_EQ(s.stop, c.status) << c.name;
        EXPECT_EQ(s.iterations, c.iterations) << c.name;
        EXPECT_EQ(evaluations, c.evaluations) << c.name;
        if (c.k == 1 && c.evaluations == 1) EXPECT_EQ(s.ll, -1) << c.name;
        EXPECT_EQ(cap.text().substr(0, 15), "Iteration 0:   ") << c.name;
    }
}

TEST_F(Maximiser, EvaluatorFailureIsReturnedAtOnce)
{
    scale = 1;
    s.nparm = 1;
    b[0] = 1;
    fail_on = 2;
    output_capture cap;
    EXPECT_EQ(num_maximize(1, &s, quad_eval, b, g, H), 198);
    fail_on = 0;
    EXPECT_EQ(evaluations, 2);
}

TEST_F(Maximiser, SingularHessians)
{
    // The sweep drops the collinear parameter and solves at once; the ridged
    // inverse creeps towards b0 + b1 = 1 and reports the ridge.
    struct Case {
        int mode, status;
        double b0, b1;
    } cases[] = {{1, 1, 1, 0}, {0, 4, 0.5, 0.5}};
    for (const Case& c : cases) {
        b[0] = b[1] = 0;
        s.log = 0;
        output_capture cap;
        ASSERT_EQ(num_maximize(c.mode, &s, collinear_eval, b, g, H), 0);
        EXPECT_EQ(s.stop, c.status) << c.mode;
        EXPECT_NEAR(b[0], c.b0, 1e-4) << c.mode;
        EXPECT_NEAR(b[1], c.b1, 1e-4) << c.mode;
        if (c.status == 4) EXPECT_EQ(H[0] + h(H, 1, 1), 0);
        EXPECT_EQ(cap.text(), "");
    }
    // A fit that the iteration limit stopped has not converged, even when
    // its last Hessian was ridged too; it leaves the generalised inverse of
    // that Hessian (not of its ridged form), the dropped parameter's row and
    // column zero.
    for (int iterate : {0, 1, 2}) {
        b[0] = b[1] = 0;
        s.iterate = iterate;
        output_capture cap;
        ASSERT_EQ(num_maximize(0, &s, collinear_eval, b, g, H), 0);
        EXPECT_EQ(s.stop, 3) << iterate;
        EXPECT_EQ(s.iterations, iterate);
        EXPECT_DOUBLE_EQ(H[0], 0.5) << iterate;
        EXPECT_EQ(h(H, 0, 1), 0) << iterate;
        EXPECT_EQ(h(H, 1, 0), 0) << iterate;
        EXPECT_EQ(h(H, 1, 1), 0) << iterate;
    }
}

TEST_F(Maximiser, TraceAndTwoDigitIterations)
{
    scale = 0.5;  // b halves at each step
    s.nparm = 7;
    s.iterate = 10;
    s.trace = 1;
    std::snprintf(s.crittype, sizeof s.crittype, "%s", "criterion");
    for (int i = 0; i < 7; ++i) b[i] = i + 1;
    output_capture cap;
    ASSERT_EQ(num_maximize(1, &s, quad_eval, b, g, H), 0);
    EXPECT_EQ(s.stop, 3);
    const std::string log = cap.text();
    EXPECT_EQ(log.substr(0, log.find("Iteration 1:")),
              "Iteration 0:   criterion =       -140\n"
              "                    1          2          3          4          5\n"
              "                    6          7\n");
    EXPECT_EQ(log.substr(log.find("Iteration 10:")),
              "Iteration 10:  criterion = -.00013351\n"
              "             .0009766   .0019531   .0029297   .0039063   .0048828\n"
              "             .0058594   .0068359\n");
}

// Raises Break during the first evaluation.
int32_t breaking_eval(ml_settings* s, const double* b, double* f, double* g, double* H, int32_t r)
{
    break_flag = 1;
    return quad_eval(s, b, f, g, H, r);
}

TEST_F(Maximiser, BreakStopsTheLogAndTheResult)
{
    scale = 1;
    s.nparm = 1;
    for (uint8_t log : {1, 0}) {
        s.log = log;
        b[0] = 1;
        evaluations = 0;
        output_capture cap;
        const int32_t rc = num_maximize(1, &s, breaking_eval, b, g, H);
        break_flag = 0;
        EXPECT_EQ(rc, 1) << int(log);
        // The first line of the log, or else the first inversion, sees the
        // Break and ends the run.
        EXPECT_EQ(evaluations, 1) << int(log);
    }
}

}  // namespace maximiser_test

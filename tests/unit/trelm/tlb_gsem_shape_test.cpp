// The gamma shape terms and the Weibull survival kernel: the values a
// reader can check by hand, every derivative against central differences of
// the function itself, and the ends of a pass (failure, Break, x missing).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/gamma.h"
#include "trelm/builtins/estimation/tlb_gsem_shape.h"

namespace {

constexpr double FD_H = 1e-5;

// Central difference of f at x.
template <class F>
double central(F f, double x)
{
    return (f(x + FD_H) - f(x - FD_H)) / (2 * FD_H);
}

struct gamma_terms {
    int rc;
    double k, km1, c, dk, dc, d2k, d2c;
};

gamma_terms shape(double x, bool deriv)
{
    gamma_terms t{};
    t.rc = gsem_gamma_shape(deriv, x, &t.k, &t.km1, &t.c, &t.dk, &t.dc, &t.d2k, &t.d2c);
    return t;
}

TEST(GsemGammaShape, ExponentialCaseIsExact)
{
    const gamma_terms t = shape(0, true);
    ASSERT_EQ(t.rc, 0);
    EXPECT_EQ(t.k, 1);
    EXPECT_EQ(t.km1, 0);
    EXPECT_EQ(t.c, 0);
    EXPECT_EQ(t.dk, -2);
    EXPECT_EQ(t.d2k, 4);
    EXPECT_DOUBLE_EQ(t.dc, -2 + 2 * num_digamma(1));
    EXPECT_DOUBLE_EQ(t.d2c, 8 - 4 * num_trigamma(1) - 4 * num_digamma(1));
}

TEST(GsemGammaShape, TermsAndDerivativesAgreeWithDifferences)
{
    for (double x : {-0.5 * std::log(2.0), 0.3, -1.2, 1.7, -4.0}) {
        SCOPED_TRACE(x);
        const gamma_terms t = shape(x, true);
        ASSERT_EQ(t.rc, 0);
        EXPECT_DOUBLE_EQ(t.k, std::exp(-2 * x));
        EXPECT_DOUBLE_EQ(t.km1, t.k - 1);
        EXPECT_NEAR(t.c, t.k * std::log(t.k) - num_lngamma(t.k), 1e-12 * (1 + std::fabs(t.c)));
        auto k = [](double v) { return shape(v, false).k; };
        auto c = [](double v) { return shape(v, false).c; };
        auto dk = [](double v) { return shape(v, true).dk; };
        auto dc = [](double v) { return shape(v, true).dc; };
        const double tol = 1e-6 * (1 + t.k);
        EXPECT_NEAR(t.dk, central(k, x), tol);
        EXPECT_NEAR(t.dc, central(c, x), tol);
        EXPECT_NEAR(t.d2k, central(dk, x), tol);
        EXPECT_NEAR(t.d2c, central(dc, x), 1e-5 * (1 + t.k));
    }
    // k = 2: c = 2 ln 2 - lnG(2) = 2 ln 2.
    EXPECT_NEAR(shape(-0.5 * std::log(2.0), false).c, 2 * std::log(2.0), 1e-14);
}

TEST(GsemGammaShape, MissingShapeWritesNothing)
{
    // -2x above 709 overflows k; a large x makes k 0, whose lnG is missing.
    // Short of that, a large k is fine.
    for (double x : {-354.6, -1000.0, 400.0, MV_SYS}) {
        double k = 7, km1 = 7, c = 7, dk = 7, dc = 7, d2k = 7, d2c = 7;
        EXPECT_EQ(gsem_gamma_shape(1, x, &k, &km1, &c, &dk, &dc, &d2k, &d2c), 1) << x;
        for (double v : {k, km1, c, dk, dc, d2k, d2c}) EXPECT_EQ(v, 7) << x;
    }
    EXPECT_EQ(shape(-100.0, false).rc, 0);
}

// One Weibull observation (t, t0, d) at eta and x, by order 2.
struct wb_out {
    double lnf, g[2], h[3];
};

wb_out weibull(double t, double t0, double d, double eta, double x, bool aft, bool sel = true)
{
    const double s = sel ? 1 : 0, y[3] = {t, t0, d}, off = 0;
    wb_out o{};
    gsem_weibull_surv_eval(2, &s, y, &eta, 1, &off, x, aft, &o.lnf, o.g, o.h);
    return o;
}

TEST(GsemWeibull, HandValues)
{
    const double ln2 = std::log(2.0);
    const wb_out a = weibull(2, 0, 1, 0, 0, false);
    EXPECT_NEAR(a.lnf, ln2 - 2, 1e-15);
    EXPECT_NEAR(a.g[0], -1, 1e-15);
    EXPECT_NEAR(a.g[1], 1 - ln2, 1e-15);  // -2 ln 2 + 1 + ln 2
    const wb_out b = weibull(2, 0, 0, 0, 0, false);
    EXPECT_NEAR(b.lnf, -2, 1e-15);
    EXPECT_NEAR(b.g[0], -2, 1e-15);
    EXPECT_NEAR(weibull(2, 1, 1, 0, 0, false).lnf, ln2 - 1, 1e-15);
    EXPECT_NEAR(weibull(2, 0, 1, ln2, 0, true).lnf, -1, 1e-15);
    // With eta = 0 the two forms have the same lnf.
    EXPECT_NEAR(weibull(3, 1.5, 1, 0, 0.4, true).lnf, weibull(3, 1.5, 1, 0, 0.4, false).lnf, 1e-14);
    const wb_out u = weibull(2, 0, 1, 0, 0, false, false);
    EXPECT_EQ(u.lnf, 0);
    for (double v : {u.g[0], u.g[1], u.h[0], u.h[1], u.h[2]}) EXPECT_EQ(v, 0);
}

TEST(GsemWeibull, DerivativesAgreeWithDifferences)
{
    struct obs {
        double t, t0, d, eta, x;
    };
    const obs cases[] = {
        {2, 0, 1, 0, 0},      {2, 0, 0, 0.3, -0.2}, {3.5, 1.2, 1, -0.4, 0.5},
        {0.7, 0.2, 0, 1.1, 0.9}, {5, -1, 1, 0.2, -0.7}, {1.3, 0.4, 1, -1.5, 0.1},
    };
    for (bool aft : {false, true})
        for (const obs& c : cases) {
            SCOPED_TRACE(testing::Message() << "aft " << aft << " t " << c.t << " t0 " << c.t0 << " d " << c.d);
            const wb_out o = weibull(c.t, c.t0, c.d, c.eta, c.x, aft);
            auto f_eta = [&](double e) { return weibull(c.t, c.t0, c.d, e, c.x, aft).lnf; };
            auto f_x = [&](double x) { return weibull(c.t, c.t0, c.d, c.eta, x, aft).lnf; };
            auto ge_eta = [&](double e) { return weibull(c.t, c.t0, c.d, e, c.x, aft).g[0]; };
            auto ge_x = [&](double x) { return weibull(c.t, c.t0, c.d, c.eta, x, aft).g[0]; };
            auto gx_x = [&](double x) { return weibull(c.t, c.t0, c.d, c.eta, x, aft).g[1]; };
            const double tol = 1e-6 * (1 + std::fabs(o.lnf));
            EXPECT_NEAR(o.g[0], central(f_eta, c.eta), tol);
            EXPECT_NEAR(o.g[1], central(f_x, c.x), tol);
            EXPECT_NEAR(o.h[0], central(ge_eta, c.eta), tol);
            EXPECT_NEAR(o.h[1], central(ge_x, c.x), tol);
            EXPECT_NEAR(o.h[2], central(gx_x, c.x), tol);
        }
}

TEST(GsemWeibull, PassEnds)
{
    // t = 0 has no logarithm: the pass ends there, lnf missing, later rows
    // untouched; earlier rows are done.
    const double sel[3] = {1, 1, 1}, y[9] = {2, 0, 1, 0, 0, 1, 2, 0, 1}, xb[3] = {0, 0, 0}, off[3] = {0, 0, 0};
    double lnf[3] = {7, 7, 7}, g[6], h[9];
    gsem_weibull_surv_eval(0, sel, y, xb, 3, off, 0, false, lnf, g, h);
    EXPECT_NEAR(lnf[0], std::log(2.0) - 2, 1e-15);
    EXPECT_EQ(lnf[1], MV_SYS);
    EXPECT_EQ(lnf[2], 7);

    // A missing shape sets only the first lnf.
    double l2[3] = {7, 7, 7};
    gsem_weibull_surv_eval(0, sel, y, xb, 3, off, MV_SYS, true, l2, g, h);
    EXPECT_EQ(l2[0], MV_SYS);
    EXPECT_EQ(l2[1], 7);

    // A pending Break returns before the first row.
    double l3[3] = {7, 7, 7};
    break_flag = 1;
    gsem_weibull_surv_eval(0, sel, y, xb, 3, off, 0, false, l3, g, h);
    break_flag = 0;
    EXPECT_EQ(l3[0], 7);
}

}  // namespace

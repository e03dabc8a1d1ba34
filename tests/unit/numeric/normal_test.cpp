#include "numeric/normal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/missing.h"
#include "reference.h"

namespace normal_test {

constexpr double MV = MV_SYS;

TEST(NormalFamily, ExactValuesAndCutoffs)
{
    struct Case {
        const char* name;
        double got, want;
    } cases[] = {
        {"normal 0", dist_normal(0.0), 0.5},
        {"normal 6", dist_normal(6.0), 0.9999999990134123},
        {"normal -37.52", dist_normal(-37.52), 0.0},
        {"normal 8.572", dist_normal(8.572), 1.0},
        {"normal .", dist_normal(MV), MV},
        {"normal .b", dist_normal(mv_ext(2)), MV},
        {"normal NaN", dist_normal(std::nan("")), MV},
        {"lnnormal 0", dist_lnnormal(0.0), std::log(0.5)},
        {"lnnormal 38.5", dist_lnnormal(38.5), 0.0},
        {"lnnormal -2e9", dist_lnnormal(-2e9), -2e18},
        {"lnnormal .", dist_lnnormal(MV), MV},
        {"invnormal 0.5", dist_invnormal(0.5), 0.0},
        {"invnormal 0", dist_invnormal(0.0), MV},
        {"invnormal 1", dist_invnormal(1.0), MV},
        {"invnormal -0.1", dist_invnormal(-0.1), MV},
        {"invnormal .", dist_invnormal(MV), MV},
        {"normalden_ms s=0", dist_normalden_ms(1, 0, 0), MV},
        {"normalden_ms s<0", dist_normalden_ms(1, 0, -1), MV},
        {"normalden_ms m .", dist_normalden_ms(1, MV, 1), MV},
        {"normalden_ms tiny s", dist_normalden_ms(0, 0, 1e-320), MV},
        {"lnnormalden_ms 0 0 1", dist_lnnormalden_ms(0, 0, 1), -std::log(2.5066282746310007)},
        {"lnnormalden_ms s=0", dist_lnnormalden_ms(0, 0, 0), MV},
        {"normalden far", dist_normalden(50.0), 0.0},
        {"eabsk 0 1 2", dist_eabsk(0, 1, 2), 1.0},
        {"eabsk 0 2 0", dist_eabsk(0, 2, 0), 1.0},
        {"eabsk k<0", dist_eabsk(0, 1, -1), MV},
        {"eabsk s=0", dist_eabsk(0, 0, 1), MV},
        {"eabsk .", dist_eabsk(MV, 1, 1), MV},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    // The approximation is within a few units of the last place; what a
    // user sees at 16 digits is the quantile itself.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.16g", dist_invnormal(0.975));
    EXPECT_STREQ(shown, "1.959963984540054");
    EXPECT_NEAR(dist_invnormal(0.975), 1.959963984540054, 1e-15);
    double tiny = dist_normal(-37.5);
    EXPECT_GT(tiny, 4e-308);
    EXPECT_LT(tiny, 5e-308);
    EXPECT_NEAR(dist_eabsk(0, 1, 1), std::sqrt(2.0 / 3.141592653589793), 1e-15);
}

// Phi and ln Phi against the long-double series and continued fraction, in
// each of the three regions of the approximation and on both sides.
TEST(NormalFamily, MatchesReference)
{
    const double xs[] = {-37.0, -30.0, -10.0, -5.7, -5.6, -3.0, -1.0, -0.6744897,
                         -0.3,  -1e-17, 1e-17, 0.2, 0.6744898, 1.5, 4.0, 5.65, 5.66, 8.5};
    for (double x : xs) {
        // Cody's approximation promises about 1e-15 relative on the lower
        // side; the upper side's 1 - Q is then correct to the last bit.
        EXPECT_LT(ref::rel_err(dist_normal(x), ref::normal(x)), 3e-15) << "normal " << x;
        ref::ld lnphi = x > 0 ? std::log1p(-ref::normal_upper(x)) : std::log(ref::normal(x));
        EXPECT_LT(ref::rel_err(dist_lnnormal(x), lnphi), 3e-15) << "lnnormal " << x;
    }
    // Beyond the cut-offs ln Phi keeps going: the series of ln(1 - Q) above,
    // the continued fraction below.
    for (double x : {10.0, 20.0, 37.5}) {
        double q = static_cast<double>(ref::normal_upper(x));
        EXPECT_LT(ref::rel_err(dist_lnnormal(x), -ref::normal_upper(x)), 1e-14) << x << " " << q;
    }
    EXPECT_LT(dist_lnnormal(10.0), 0.0);
    for (double x : {-37.52, -40.0, -100.0, -1e4, -1e8, -9.99e8}) {
        double c = -x;
        // ln Q(c) = ln(phi(c) / (c + 1/(c + 2/(c + ...)))) in long double.
        ref::ld f = c;
        for (int k = 400; k >= 1; --k) f = c + k / f;
        ref::ld want = -c * static_cast<ref::ld>(c) / 2 - std::log(f) - std::log(std::sqrt(2 * ref::PI));
        EXPECT_LT(ref::rel_err(dist_lnnormal(x), want), 1e-15) << x;
    }
    EXPECT_NEAR(dist_lnnormal(-40.0), -804.6084420137538, 1e-10);
}

// The inverse against the reference: Phi(invnormal(p)) = p, judged by the
// reference's slope, in all three regions of the approximation.
TEST(NormalFamily, InverseMatchesReference)
{
    const double ps[] = {1e-300, 1e-100, 1e-20, 1e-12, 0.001, 0.02, 0.075, 0.0751, 0.3,
                         0.5 + 1e-12, 0.7, 0.924, 0.926, 0.999, 1 - 1e-10};
    for (double p : ps) {
        double x = dist_invnormal(p);
        // Newton correction from x in long double gives the true quantile.
        ref::ld xl = x;
        for (int i = 0; i < 3; ++i) {
            ref::ld pdf = std::exp(-xl * xl / 2) / std::sqrt(2 * ref::PI);
            xl -= (ref::normal(xl) - p) / pdf;
        }
        EXPECT_LT(ref::rel_err(x, xl), 1e-15 * 4) << p << " " << x;
    }
    // Symmetry of the algorithm, where 1 - p is exact.
    for (double p : {0.0078125, 0.125, 0.25})
        EXPECT_EQ(dist_invnormal(p), -dist_invnormal(1.0 - p)) << p;
}

TEST(NormalFamily, Densities)
{
    for (double x : {-3.0, 0.0, 0.5, 7.0}) {
        ref::ld want = std::exp(-static_cast<ref::ld>(x) * x / 2) / std::sqrt(2 * ref::PI);
        EXPECT_LT(ref::rel_err(dist_normalden(x), want), 2e-16 * 4) << x;
        EXPECT_LT(ref::rel_err(dist_lnnormalden(x), std::log(want)), 4e-16) << x;
        // With mean 2 and sd 3.
        double z = (x - 2.0) / 3.0;
        ref::ld wz = std::exp(-static_cast<ref::ld>(z) * z / 2) / std::sqrt(2 * ref::PI) / 3;
        EXPECT_LT(ref::rel_err(dist_normalden_ms(x, 2, 3), wz), 1e-15) << x;
        EXPECT_LT(ref::rel_err(dist_lnnormalden_ms(x, 2, 3), std::log(wz)), 1e-15) << x;
    }
}

// E|X|^k against closed forms: for integer k and mean 0 the central
// absolute moments, for k = 1 the folded-normal mean, for k = 2 m^2 + s^2.
TEST(NormalFamily, AbsoluteMoments)
{
    const double pi = 3.141592653589793;
    struct Case {
        double m, s, k, want;
    } cases[] = {
        {0, 1, 3, 2 * std::sqrt(2 / pi)},
        {0, 1, 4, 3},
        {0, 2, 4, 48},
        {0, 1, 0.5, std::pow(2.0, 0.25) * std::tgamma(0.75) / std::sqrt(pi)},
        {1, 1, 2, 2},
        {1.5, 2, 2, 1.5 * 1.5 + 4},
        {-0.5, 1, 4, 0.0625 + 6 * 0.25 + 3},  // m^4 + 6 m^2 s^2 + 3 s^4
    };
    for (const auto& c : cases) {
        EXPECT_LT(ref::rel_err(dist_eabsk(c.m, c.s, c.k), c.want), 1e-12) << c.m << " " << c.s << " " << c.k;
    }
    // Folded normal mean: s sqrt(2/pi) exp(-m^2/2s^2) + m (1 - 2 Phi(-m/s)).
    // Its series has terms with negative l, where gamma(l) changes sign.
    for (double m : {0.3, -1.2, 2.0}) {
        ref::ld want = std::sqrt(2 / ref::PI) * std::exp(-static_cast<ref::ld>(m) * m / 2) + m * (1 - 2 * ref::normal(-m));
        EXPECT_LT(ref::rel_err(dist_eabsk(m, 1, 1), want), 1e-12) << m;
    }
}

}  // namespace normal_test

#include "numeric/variates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <functional>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"
#include "numeric/rng.h"

namespace {

using draw_fn = std::function<double()>;

struct moment_case {
    const char* name;
    draw_fn draw;
    double mean, var;
};

constexpr int K = 2;  // MT64, seeded directly

const moment_case MOMENTS[] = {
    {"normal(2,3)", [] { return rng_normal(K, 2, 3); }, 2, 9},
    {"beta(2,3)", [] { return rng_beta(K, 2, 3); }, 0.4, 0.04},
    {"beta(.5,.5)", [] { return rng_beta(K, 0.5, 0.5); }, 0.5, 0.125},
    {"gamma(2,3)", [] { return rng_gamma(K, 2, 3); }, 6, 18},
    {"gamma(.3,2)", [] { return rng_gamma(K, 0.3, 2); }, 0.6, 1.2},
    {"chi2(4)", [] { return rng_chi2(K, 4); }, 4, 8},
    {"t(10)", [] { return rng_t(K, 10); }, 0, 1.25},
    {"poisson(3)", [] { return rng_poisson(K, 3); }, 3, 3},
    {"poisson(50)", [] { return rng_poisson(K, 50); }, 50, 50},
    {"poisson(1e4)", [] { return rng_poisson(K, 1e4); }, 1e4, 1e4},
    {"binomial(10,.3)", [] { return rng_binomial(K, 10, 0.3); }, 3, 2.1},
    {"binomial(1000,.6)", [] { return rng_binomial(K, 1000, 0.6); }, 600, 240},
    {"binomial(200,.9)", [] { return rng_binomial(K, 200, 0.9); }, 180, 18},
    {"hypergeometric(20,5,8)", [] { return rng_hypergeometric(K, 20, 5, 8); }, 2, 8 * 0.25 * 0.75 * 12.0 / 19.0},
    {"nbinomial(3,.4)", [] { return rng_nbinomial(K, 3, 0.4); }, 4.5, 11.25},
    {"logistic(1,2)", [] { return rng_logistic(K, 1, 2); }, 1, 4 * M_PI * M_PI / 3},
    {"weibull(2,3,1)", [] { return rng_weibull(K, 2, 3, 1); }, 1 + 3 * 0.886226925452758, 9 * (1 - M_PI / 4)},
    {"weibullph(2,3,0)", [] { return rng_weibullph(K, 2, 3, 0); }, 0.886226925452758 / std::sqrt(3.0),
     (1 - M_PI / 4) / 3},
    {"exponential(2)", [] { return rng_exponential(K, 2); }, 2, 4},
    {"igaussian(1,2)", [] { return rng_igaussian(K, 1, 2); }, 1, 0.5},
};

TEST(Variates, MomentsOfManyDrawsMatchTheDistribution)
{
    constexpr int n = 100000;
    for (const moment_case& c : MOMENTS) {
        rng_mt64_seed(20260101);
        double s = 0, ss = 0;
        for (int i = 0; i < n; ++i) {
            const double x = c.draw();
            ASSERT_LT(x, MV_SYS) << c.name;
            s += x;
            ss += x * x;
        }
        const double mean = s / n, var = (ss - n * mean * mean) / (n - 1);
        EXPECT_NEAR(mean, c.mean, 5 * std::sqrt(c.var / n)) << c.name;
        EXPECT_NEAR(var, c.var, 0.05 * c.var) << c.name;
    }
}

TEST(Variates, SameSeedGivesSameDraws)
{
    for (const moment_case& c : MOMENTS) {
        std::vector<double> first, again;
        rng_mt64_seed(77);
        for (int i = 0; i < 20; ++i) first.push_back(c.draw());
        rng_mt64_seed(77);
        for (int i = 0; i < 20; ++i) again.push_back(c.draw());
        EXPECT_EQ(first, again) << c.name;
    }
}

TEST(Variates, ChiSquaredConsumesTheDrawsOfItsGamma)
{
    rng_mt64_seed(5);
    const double a = rng_chi2(K, 7), a2 = rng_chi2(K, 0.6);
    rng_mt64_seed(5);
    EXPECT_EQ(a, rng_gamma(K, 3.5, 2));
    EXPECT_EQ(a2, rng_gamma(K, 0.3, 2));
}

TEST(Variates, DegenerateNormalGivesItsMean)
{
    rng_mt64_seed(1);
    EXPECT_EQ(rng_normal(K, 4, 0), 4);
}

// Counts and population sizes are floored before they are used: the draws
// equal those of the whole parameters, and the stream moves alike.
TEST(Variates, CountParametersAreFloored)
{
    const std::function<double(double)> draws[] = {
        [](double x) { return rng_binomial(K, 9 + x, 0.3); },
        [](double x) { return rng_hypergeometric(K, 10 + x, 3 + x, 2 + x); },
    };
    for (const auto& d : draws) {
        rng_mt64_seed(9);
        const double a = d(0.0), a2 = d(0.0);
        rng_mt64_seed(9);
        EXPECT_EQ(d(0.7), a);
        EXPECT_EQ(d(0.7), a2);
    }
}

TEST(Variates, InvalidParametersGiveMissing)
{
    const double M = MV_SYS, A = mv_ext(1);
    const std::function<double()> bad[] = {
        [&] { return rng_normal(K, M, 1); },          [&] { return rng_normal(K, 0, -1); },
        [&] { return rng_normal(K, 0, A); },          [&] { return rng_beta(K, 0, 1); },
        [&] { return rng_beta(K, 1, -2); },           [&] { return rng_gamma(K, 0, 1); },
        [&] { return rng_gamma(K, 1, 0); },           [&] { return rng_chi2(K, 0); },
        [&] { return rng_chi2(K, M); },               [&] { return rng_t(K, 0); },
        [&] { return rng_poisson(K, -1); },           [&] { return rng_poisson(K, M); },
        [&] { return rng_binomial(K, 0, 0.5); },      [&] { return rng_binomial(K, -1, 0.5); },
        [&] { return rng_binomial(K, 5, 1.5); },      [&] { return rng_hypergeometric(K, 10, 11, 2); },
        [&] { return rng_hypergeometric(K, 10, 3, 11); }, [&] { return rng_hypergeometric(K, 2e6, 3, 2); },
        [&] { return rng_hypergeometric(K, 0, 0, 0); }, [&] { return rng_nbinomial(K, 0, 0.5); },
        [&] { return rng_nbinomial(K, 2, 0); },       [&] { return rng_logistic(K, 0, 0); },
        [&] { return rng_logistic(K, M, 1); },        [&] { return rng_weibull(K, 0, 1, 0); },
        [&] { return rng_weibull(K, 1, 0, 0); },      [&] { return rng_weibull(K, 1, 1, M); },
        [&] { return rng_weibullph(K, -1, 1, 0); },   [&] { return rng_exponential(K, 0); },
        [&] { return rng_exponential(K, INFINITY); }, [&] { return rng_igaussian(K, 0, 1); },
        [&] { return rng_igaussian(K, 1, -1); },
        // point masses lie outside the kernels' domains
        [&] { return rng_binomial(K, 9, 0); },        [&] { return rng_binomial(K, 9, 1); },
        [&] { return rng_poisson(K, 0); },            [&] { return rng_hypergeometric(K, 10, 10, 4); },
        [&] { return rng_hypergeometric(K, 10, 0, 4); }, [&] { return rng_nbinomial(K, 2, 1); },
    };
    rng_mt64_seed(3);
    for (size_t i = 0; i < std::size(bad); ++i) EXPECT_EQ(bad[i](), MV_SYS) << "case " << i;
}

// The fills of the variates that take a fixed number of uniforms per value
// give what the same number of single calls gives, values and generator
// state, across the fill's internal blocks and when the stream holds a
// uniform that must be skipped (KISS32's 0 under its older codes).
TEST(Variates, FillsGiveTheValuesAndStateOfSingleCalls)
{
    using fill_fn = std::function<void(int, double*, int64_t)>;
    using one_fn = std::function<double(int)>;
    const double M = MV_SYS;
    struct {
        const char* name;
        fill_fn fill;
        one_fn one;
    } cases[] = {
        {"normal(2,3)", [](int k, double* o, int64_t n) { rng_normal_fill(k, 2, 3, o, n); }, [](int k) { return rng_normal(k, 2, 3); }},
        {"normal(1e308,1e308)", [](int k, double* o, int64_t n) { rng_normal_fill(k, 1e308, 1e308, o, n); },
         [](int k) { return rng_normal(k, 1e308, 1e308); }},
        {"normal(4,0)", [](int k, double* o, int64_t n) { rng_normal_fill(k, 4, 0, o, n); }, [](int k) { return rng_normal(k, 4, 0); }},
        {"normal(0,-1)", [](int k, double* o, int64_t n) { rng_normal_fill(k, 0, -1, o, n); }, [](int k) { return rng_normal(k, 0, -1); }},
        {"logistic(1,2)", [](int k, double* o, int64_t n) { rng_logistic_fill(k, 1, 2, o, n); }, [](int k) { return rng_logistic(k, 1, 2); }},
        {"logistic(.,1)", [=](int k, double* o, int64_t n) { rng_logistic_fill(k, M, 1, o, n); }, [=](int k) { return rng_logistic(k, M, 1); }},
        {"weibull(2,3,1)", [](int k, double* o, int64_t n) { rng_weibull_fill(k, 2, 3, 1, o, n); },
         [](int k) { return rng_weibull(k, 2, 3, 1); }},
        {"weibull(1,0,0)", [](int k, double* o, int64_t n) { rng_weibull_fill(k, 1, 0, 0, o, n); },
         [](int k) { return rng_weibull(k, 1, 0, 0); }},
        {"weibullph(2,3,0)", [](int k, double* o, int64_t n) { rng_weibullph_fill(k, 2, 3, 0, o, n); },
         [](int k) { return rng_weibullph(k, 2, 3, 0); }},
        {"exponential(2)", [](int k, double* o, int64_t n) { rng_exponential_fill(k, 2, o, n); }, [](int k) { return rng_exponential(k, 2); }},
        {"exponential(inf)", [](int k, double* o, int64_t n) { rng_exponential_fill(k, INFINITY, o, n); },
         [](int k) { return rng_exponential(k, INFINITY); }},
        {"igaussian(1,2)", [](int k, double* o, int64_t n) { rng_igaussian_fill(k, 1, 2, o, n); },
         [](int k) { return rng_igaussian(k, 1, 2); }},
        {"igaussian(0,1)", [](int k, double* o, int64_t n) { rng_igaussian_fill(k, 0, 1, o, n); },
         [](int k) { return rng_igaussian(k, 0, 1); }},
    };
    // KISS32 at a state whose next output is 0, under code 1: y, z and w
    // initial and x the word that the step takes to the cancelling value.
    auto kiss_zero_next = [] {
        uint32_t y = 521288629u, z = 362436069u, w = 2262615u;
        y ^= y << 13, y ^= y >> 17, y ^= y << 5;
        z = 65184u * (z & 65535u) + (z >> 16);
        w = 63663u * (w & 65535u) + (w >> 16);
        uint32_t inv = 69069u;
        for (int i = 0; i < 5; ++i) inv *= 2u - 69069u * inv;
        const uint32_t x = inv * (0u - ((w << 16) + y + z) - 1234567u);
        char t[42];
        t[0] = 'X';
        rng_hex_bytes(t + 1, x, 4);
        rng_hex_bytes(t + 9, 521288629u, 4);
        rng_hex_bytes(t + 17, 362436069u, 4);
        rng_hex_bytes(t + 25, 2262615u, 4);
        rng_hex_bytes(t + 33, 1, 2);
        rng_hex_bytes(t + 37, rng_state_check(t, 37), 2);
        t[41] = '\0';
        ASSERT_EQ(rng_kiss32_set_state(t), 0);
        ASSERT_EQ(rng_kiss32_next(), 0u);
        ASSERT_EQ(rng_kiss32_set_state(t), 0);
    };
    auto state = [] {
        static char mt[RNG_MT64_STATE_LEN + 1];
        char kiss[42];
        return std::string(rng_mt64_state_str(mt)) + rng_kiss32_state_str(kiss) + std::to_string(set_old_seed);
    };
    const int16_t user = set_userversion;
    const int64_t lengths[] = {1, 1300, 512, 3};  // 1300 crosses the fill's blocks at an odd length
    for (int gen = 0; gen < 3; ++gen)
        for (const auto& c : cases) {
            // 0: MT64; 1: KISS32 with a 0 first; 2: the oldest generator (kind 0 under user version 3.10)
            const int kind = gen == 2 ? 0 : 2 - gen;
            set_userversion = gen == 2 ? 310 : user;
            rng_mt64_seed(606);
            kiss_zero_next();
            set_old_seed = 1001;
            std::vector<double> want;
            std::vector<std::string> states;
            for (int64_t n : lengths) {
                for (int64_t i = 0; i < n; ++i) want.push_back(c.one(kind));
                states.push_back(state());
            }
            rng_mt64_seed(606);
            kiss_zero_next();
            set_old_seed = 1001;
            std::vector<double> got(want.size());
            size_t at = 0;
            for (size_t r = 0; r < std::size(lengths); ++r) {
                c.fill(kind, got.data() + at, lengths[r]);
                at += static_cast<size_t>(lengths[r]);
                EXPECT_EQ(state(), states[r]) << c.name << " generator " << gen << " run " << r;
            }
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0)
                    << c.name << " generator " << gen << " value " << i << ": " << got[i] << " vs " << want[i];
        }
    set_userversion = user;
}

// A KISS32 state under a behaviour code whose output number zero_at
// (counting from 0) is the word 0, or a plain state when zero_at is
// negative: y, z and w step alone, so x is solved for backwards from the
// value that cancels them.
std::string kiss_state_with_zero(int code, int zero_at)
{
    uint32_t x = 2026u, y = 521288629u, z = 362436069u, w = 2262615u;
    if (zero_at >= 0) {
        uint32_t yy = y, zz = z, ww = w;
        for (int i = 0; i <= zero_at; ++i) {
            yy ^= yy << 13, yy ^= yy >> 17, yy ^= yy << 5;
            zz = 65184u * (zz & 65535u) + (zz >> 16);
            ww = 63663u * (ww & 65535u) + (ww >> 16);
        }
        uint32_t inv = 69069u;  // the inverse of 69069 modulo 2^32
        for (int i = 0; i < 5; ++i) inv *= 2u - 69069u * inv;
        x = 0u - ((ww << 16) + yy + zz);
        for (int i = 0; i <= zero_at; ++i) x = inv * (x - 1234567u);
    }
    char t[42];
    t[0] = 'X';
    rng_hex_bytes(t + 1, x, 4);
    rng_hex_bytes(t + 9, y, 4);
    rng_hex_bytes(t + 17, z, 4);
    rng_hex_bytes(t + 25, w, 4);
    rng_hex_bytes(t + 33, static_cast<uint16_t>(code), 2);
    rng_hex_bytes(t + 37, rng_state_check(t, 37), 2);
    t[41] = '\0';
    return t;
}

// A normal block takes the generator's words in bulk. What it gives, and
// where it leaves every stream, must be what one word at a time gives: for
// each generator and KISS32 code (which decide the words per deviate and
// the wedge bounds), at sizes about the block threshold and the word
// buffer, with the wedges and the tail (which draw more) falling anywhere
// over long runs, with a zero word that code 5 skips in a uniform's place,
// and with the stream read on by single draws between blocks.
TEST(Variates, NormalBlocksLeaveTheStreamWhereSingleDrawsDo)
{
    struct {
        const char* name;
        int kind;
        int16_t user;
        int code;
        int zero_at;
    } gens[] = {
        {"mt64", 2, 1800, 5, -1},
        {"mt64 under code 3's wedge bounds", 2, 1800, 3, -1},
        {"mt64 before the last wedge's right end counted", 2, 1400, 5, -1},
        {"kiss32 code 5", 1, 1800, 5, -1},
        {"kiss32 code 5, the first uniform's word 0", 1, 1800, 5, 3},
        {"kiss32 code 5, a later word 0", 1, 1800, 5, 4 * 100 + 3},
        {"kiss32 code 5, a bits word 0", 1, 1800, 5, 4 * 9 + 1},
        {"kiss32 code 4", 1, 1800, 4, -1},
        {"kiss32 code 1, a uniform of 0", 1, 1800, 1, 1},
        {"oldest uniforms, mt64 bits", 2, 310, 5, -1},
        {"oldest uniforms, kiss32 bits", 1, 310, 5, -1},
    };
    // Block sizes, each followed by one single draw (the first block meets
    // the zero words placed early, and the many short blocks end in a
    // wedge now and then); the parameters alternate between the standard
    // deviate and a scaled, shifted one.
    std::vector<int64_t> runs = {300, 0, 1, 7, 8, 9, 255, 256, 257, 341, 342, 343, 1000, 30000, 2, 512};
    for (int i = 0; i < 300; ++i) runs.push_back(8 + i % 13);
    auto state = [] {
        static char mt[RNG_MT64_STATE_LEN + 1];
        char kiss[42];
        return std::string(rng_mt64_state_str(mt)) + rng_kiss32_state_str(kiss) + std::to_string(set_old_seed);
    };
    const int16_t user = set_userversion;
    for (const auto& g : gens) {
        set_userversion = g.user;
        auto start = [&] {
            rng_mt64_seed(31);
            ASSERT_EQ(rng_kiss32_set_state(kiss_state_with_zero(g.code, g.zero_at).c_str()), 0);
            set_old_seed = 1001;
        };
        if (g.zero_at >= 0) {
            start();
            for (int i = 0; i < g.zero_at; ++i) rng_kiss32_next();
            ASSERT_EQ(rng_kiss32_next(), 0u) << g.name;
        }
        std::vector<double> want, got;
        std::vector<std::string> states;
        start();
        for (size_t r = 0; r < runs.size(); ++r) {
            const double m = r % 2 ? 2.0 : 0.0, s = r % 2 ? 3.0 : 1.0;
            const size_t at = want.size();
            want.resize(at + static_cast<size_t>(runs[r]) + 1);
            rv_normal_single(runs[r] + 1, want.data() + at, 1, g.kind, m, s);
            states.push_back(state());
        }
        start();
        for (size_t r = 0; r < runs.size(); ++r) {
            const double m = r % 2 ? 2.0 : 0.0, s = r % 2 ? 3.0 : 1.0;
            const size_t at = got.size();
            got.resize(at + static_cast<size_t>(runs[r]) + 1);
            rv_normal(runs[r], got.data() + at, 1, g.kind, m, s);
            got[at + static_cast<size_t>(runs[r])] = rng_normal(g.kind, m, s);
            ASSERT_EQ(state(), states[r]) << g.name << ": state after block " << r << " of " << runs[r];
        }
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0)
                << g.name << ": value " << i << ": " << got[i] << " vs " << want[i];
    }
    set_userversion = user;
}

// A block at a stride fills only its own cells, the same values as a
// contiguous block.
TEST(Variates, NormalBlockAtAStride)
{
    rng_mt64_seed(8);
    std::vector<double> flat(500), strided(1500, -7.0);
    rv_normal(500, flat.data(), 1, 2, 1, 2);
    rng_mt64_seed(8);
    rv_normal(500, strided.data() + 1, 3, 2, 1, 2);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(strided[3 * i + 1], flat[i]) << i;
        ASSERT_EQ(strided[3 * i], -7.0);
        ASSERT_EQ(strided[3 * i + 2], -7.0);
    }
}

}  // namespace

#include "core/events.h"
#include "core/settings.h"
#include "numeric/wishart.h"

namespace {

// The draws use kind 0: MT64 serves it under these settings.
struct mt64_settings {
    int16_t version = set_version, user = set_userversion;
    int32_t rng = set_rng;
    mt64_settings() { set_version = set_userversion = 1420, set_rng = 3; }
    ~mt64_settings() { set_version = version, set_userversion = user, set_rng = rng; }
};

void seed_all(int32_t s) { rng_mt64_seed(s); }

using mat2 = std::vector<double>;
const mat2 V2 = {2.0, 0.5, 0.5, 1.0};

TEST(Wishart, SameSeedGivesSameMatrixAndConsumesBartlettsDraws)
{
    mt64_settings st;
    for (auto draw : {rng_wishart_draw, rng_iwishart_draw}) {
        mat2 v = V2, w1(4), w2(4);
        seed_all(11);
        ASSERT_EQ(draw(5, 2, v.data(), w1.data()), 0);
        const double next = rng_normal(0, 0, 1);
        v = V2;
        seed_all(11);
        ASSERT_EQ(draw(5, 2, v.data(), w2.data()), 0);
        EXPECT_EQ(w1, w2);
        EXPECT_EQ(w1[1], w1[2]);
        // 5 + 4 normals for the diagonal and 1 below it
        seed_all(11);
        for (int i = 0; i < 10; ++i) rng_normal(0, 0, 1);
        EXPECT_EQ(rng_normal(0, 0, 1), next);
    }
}

TEST(Wishart, MeanOfManyDrawsIsDfTimesScaleAndItsInverseForm)
{
    mt64_settings st;
    constexpr int n = 20000;
    seed_all(123);
    double s[4] = {0, 0, 0, 0}, si[4] = {0, 0, 0, 0};
    for (int r = 0; r < n; ++r) {
        mat2 v = V2, w(4), vi = V2, wi(4);
        ASSERT_EQ(rng_wishart_draw(5, 2, v.data(), w.data()), 0);
        ASSERT_EQ(rng_iwishart_draw(8, 2, vi.data(), wi.data()), 0);
        for (int k = 0; k < 4; ++k) s[k] += w[k] / n, si[k] += wi[k] / n;
    }
    // E W = df V, with sd sqrt(df (V_ij^2 + V_ii V_jj)) per element
    const double sd[4] = {std::sqrt(5 * 8.0), std::sqrt(5 * 2.25), std::sqrt(5 * 2.25), std::sqrt(5 * 2.0)};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s[k], 5 * V2[k], 5 * sd[k] / std::sqrt(double(n))) << k;
    // E W^-1 = V / (df - n - 1) for the inverse draw on scale V
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(si[k], V2[k] / 5, 0.05 * std::fabs(V2[k] / 5) + 0.005) << k;
}

TEST(Wishart, DegreesOfFreedomAboveTheChunkSize)
{
    mt64_settings st;
    seed_all(9);
    double v = 3.0, w = 0;
    ASSERT_EQ(rng_wishart_draw(2500000, 1, &v, &w), 0);
    EXPECT_NEAR(w / 2500000, 3.0, 5 * 3.0 * std::sqrt(2.0 / 2500000));
}

TEST(Wishart, UnusableScaleGivesFailure)
{
    const mat2 cases[] = {
        {1.0, 2.0, 2.0, 1.0},      // not positive definite
        {1.0, 0.0, 0.0, MV_SYS},   // missing
        {1.0, 0.0, 0.0, INFINITY}, // not finite
        {1.0, 0.0, 0.0, -INFINITY}, // below mindouble
    };
    for (const mat2& c : cases)
        for (auto draw : {rng_wishart_draw, rng_iwishart_draw}) {
            mat2 v = c, w(4);
            wishart_error = 0;
            EXPECT_EQ(draw(4, 2, v.data(), w.data()), -1);
            EXPECT_EQ(wishart_error, 0);
            EXPECT_EQ(w, mat2(4, MV_SYS));
        }
    mat2 v = V2, w(4);
    EXPECT_EQ(rng_wishart_draw(1, 2, v.data(), w.data()), -1);  // df below n
}

}  // namespace

TEST(Wishart, BreakStopsTheFill)
{
    double v = 1, w = 0;
    break_flag = 1;
    wishart_error = 0;
    EXPECT_EQ(rng_wishart_draw(100000, 1, &v, &w), -1);
    EXPECT_EQ(wishart_error, 1);
    EXPECT_GE(w, MV_SYS);
    break_flag = 0;
}

#include "interp/rng/sortseed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/par.h"

namespace {

// Each test gives the generator back as it found it: a later test of the
// same run (c(sortseed) among the c-values) reads the seed a session has.
class SortSeed : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::to_string(sortseed_value()); }
    void TearDown() override { sortseed_set(saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(SortSeed, GeneratorStepsAndDrawsInItsRange)
{
    ASSERT_EQ(sortseed_set("1001"), 0);
    EXPECT_EQ(rng_lcg_range(0, 10), 10);
    const int32_t first = rng_lcg_draw();
    EXPECT_EQ(sortseed_value(), 69037969);  // 1001 x 68969, within 31 bits
    EXPECT_EQ(first, static_cast<int32_t>(69037969 / 2147483646.0 * 10 + 0.5));
    rng_lcg_range(5, 8);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = rng_lcg_draw();
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 8);
    }
    // The state wraps in 32 bits and keeps 31.
    ASSERT_EQ(sortseed_set("2147483647"), 0);
    rng_lcg_draw();
    EXPECT_EQ(sortseed_value(), static_cast<int32_t>((2147483647u * 68969u) & 2147483647u));
}

// From the start-up state over 1..100; a seed that is refused (zero, or
// negative) leaves the sequence where it was; over 0..1 a draw is 1
// exactly when state / 2147483646 reaches one half.
TEST_F(SortSeed, KnownSequencesAndTheHalfWayDraw)
{
    sortseed_reset();
    rng_lcg_range(1, 100);
    const int32_t want[] = {4, 24, 5, 26, 16};
    for (int32_t w : want) EXPECT_EQ(rng_lcg_draw(), w);
    for (const char* refused : {"0", "-977"}) {
        int32_t a[20], b[20];
        ASSERT_EQ(sortseed_set("977"), 0);
        rng_lcg_range(1, 1000);
        for (int32_t& v : a) v = rng_lcg_draw();
        ASSERT_EQ(sortseed_set("977"), 0);
        output_capture cap;
        ASSERT_EQ(sortseed_set(refused), 198);
        for (int32_t& v : b) v = rng_lcg_draw();
        for (int i = 0; i < 20; ++i) ASSERT_EQ(a[i], b[i]) << refused << ": draw " << i;
    }
    ASSERT_EQ(sortseed_set("12345"), 0);
    rng_lcg_range(0, 1);
    for (int i = 0; i < 500; ++i) {
        const int32_t v = rng_lcg_draw();
        ASSERT_EQ(v, sortseed_value() / 2147483646.0 >= 0.5 ? 1 : 0) << i;
    }
}

// A range wider than the int32 range keeps its width: the draws spread
// over it instead of wrapping to a negative width.
TEST_F(SortSeed, WidthBeyondTheInt32Range)
{
    EXPECT_EQ(rng_lcg_range(-2147483647, 2147483647), 4294967294.0);
    ASSERT_EQ(sortseed_set("1001"), 0);
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
        const int32_t v = rng_lcg_draw();
        low = low || v < -1000000000;
        high = high || v > 1000000000;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

// Draws in bulk are the single draws, in order, and leave the same state,
// on one thread or several: many draws are cut into slices, each starting
// from the state the draws before it leave.
TEST_F(SortSeed, BulkDrawsAreSingleDraws)
{
    const int32_t ranges[][2] = {{0, 0}, {0, 1}, {5, 9}, {0, 999999}, {0, 2147483646}};
    constexpr int N = 300007;
    std::vector<int32_t> want(N), got(N);
    for (const unsigned threads : {1u, 4u}) {
        par_set_threads(threads);
        for (const auto& r : ranges) {
            const int32_t high = r[1];
            ASSERT_EQ(sortseed_set("31"), 0);
            rng_lcg_range(r[0], high);
            for (int32_t& v : want) v = rng_lcg_draw();
            const int32_t state = sortseed_value();
            ASSERT_EQ(sortseed_set("31"), 0);
            std::fill(got.begin(), got.end(), -7);
            rng_lcg_draws(got.data(), 1);
            rng_lcg_draws(got.data() + 1, 0);
            rng_lcg_draws(got.data() + 1, 699);
            rng_lcg_draws(got.data() + 700, N - 700);
            EXPECT_EQ(sortseed_value(), state) << high;
            for (int i = 0; i < N; ++i) ASSERT_EQ(got[i], want[i]) << high << ": draw " << i << ", " << threads;
        }
    }
    par_set_threads(0);
}

TEST_F(SortSeed, SetFromText)
{
    const struct {
        const char* text;
        int32_t rc;
        int32_t seed;
    } cases[] = {
        {"12", 0, 12},     {"12X99", 0, 12}, {"77Xjunk", 0, 77}, {"2147483647", 0, 2147483647},
        {"", 198, 0},      {"X12", 198, 0},  {"abc", 198, 0},    {"2147483648", 198, 0},
        {"0", 198, 0},     {"00X1", 198, 0}, {"-5", 198, 0},     {"+5", 198, 0},
        {"5 ", 198, 0},    {"1e3", 198, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(sortseed_set("3"), 0);
        output_capture cap;
        EXPECT_EQ(sortseed_set(c.text), c.rc) << c.text;
        EXPECT_EQ(sortseed_value(), c.rc ? 3 : c.seed) << c.text;
        EXPECT_EQ(cap.text(), c.rc ? "invalid sortseed\n" : "") << c.text;
    }
    ASSERT_EQ(sortseed_set("042"), 0);
    char* text = sortseed_text();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "42");
    free(text);
}

}  // namespace

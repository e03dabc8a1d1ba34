// The block evaluator against the per-observation machine: every eligible
// expression must give, at every observation, the very bits expr_eval_num
// gives, over a dataset with a variable of each numeric storage type holding
// ordinary, extreme, missing and extended missing values. Records are made
// wide, so that blocks cross from one segment of the store into the next.
#include "interp/expr/expr_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syntax.h"
#include "numeric/rng.h"
#include "support/setting_guard.h"

namespace {


const double quiet_nan = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Values the variables cycle through; each is stored through its
// variable's type, so a value the type cannot hold arrives as . and a
// fraction truncated.
const double VALUES[] = {
    0,        -0.0,     1,        -1,       2,        0.5,     -2.5,     3.75,         100,     -127,
    101,      32740,    -32767,   2147483620, 1e10,   1e-300,  -1e300,   8.98e307,     MV_SYS,  mv_ext(1),
    mv_ext(2), MV_Z,    1.0 / 3,  -7,       64,       0.1,     1e154,    MV_MAX_DOUBLE, 12,      -0.5,
    9,        1e200,    -1e-5,    4,        7,        -3,      quiet_nan,      Inf,          -Inf,    8.99e307,
};
constexpr int NVALUES = sizeof VALUES / sizeof VALUES[0];
constexpr uint32_t NOBS = 1203;  // blocks of 512 and a short last one

// A current dataset with one variable of each numeric type (b i l f d),
// two more doubles (e, g), a single-missing int (k), a short string (s)
// and a wide string that makes a segment hold a few hundred records.
class ExprBlockTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        ASSERT_TRUE(start_current(false));
        const struct {
            uint16_t type;
            const char* name;
            int step, offset;  // observation o takes VALUES[(o * step + offset) % NVALUES]
        } vars[] = {
            {ST_BYTE, "b", 1, 0},   {ST_INT, "i", 3, 5},    {ST_LONG, "l", 7, 11},     {ST_FLOAT, "f", 11, 2},
            {ST_DOUBLE, "d", 1, 3}, {ST_DOUBLE, "e", 13, 1}, {ST_DOUBLE, "g", 17, 29}, {ST_INT_1MV, "k", 5, 7},
            {5, "s", 0, 0},         {ST_STR_MAX, "pad", 0, 0},
        };
        for (const auto& v : vars) ASSERT_EQ(ds_add_var(ds.get(), v.type, v.name, "%9.0g"), 0) << v.name;
        ASSERT_EQ(ds_add_obs(ds.get(), NOBS, 1), 0);
        for (uint32_t o = 1; o <= NOBS; ++o) {
            for (uint32_t v = 1; v <= 8; ++v)
                ds_set_num(ds.get(), v, o, VALUES[(o * vars[v - 1].step + vars[v - 1].offset) % NVALUES]);
            ds_set_str(ds.get(), 9, o, o % 2 ? "a" : "b");
        }
        ASSERT_GT(ds->obs.width, 2000u);
        ASSERT_GT(ds->obs.segtab.S, 1) << "the observations span several segments";
        cmd_var_mark = static_cast<int32_t>(ds_K);
        prog = std::make_unique<expr_prog>();
        block.in_first = 1;
        block.in_last = NOBS;
    }
    void TearDown() override
    {
        expr_prog_clear(prog.get());
        cmd_var_mark = 0;
        DataTest::TearDown();
    }

    // Compiles text as a numeric (type 0) or string (type 1) expression.
    ::testing::AssertionResult compile(const std::string& text, int type = 0)
    {
        expr_prog_clear(prog.get());
        tok_cursor cur;
        tok_init(&cur, text.c_str());
        if (const int32_t rc = expr_compile(&cur, prog.get(), type, 0, 0, nullptr, 0))
            return ::testing::AssertionFailure() << text << " did not compile: " << rc;
        return ::testing::AssertionSuccess();
    }

    // The first observation (from 1) where a block run over [first, first
    // + count) differs from the machine, or 0.
    uint32_t first_difference(int64_t first, int32_t count, std::string* detail)
    {
        std::vector<double> got(static_cast<size_t>(count) + 1, -42.0);
        if (expr_eval_block(&block, prog.get(), first, count, got.data()) != 0) {
            *detail = "the block evaluator refused it";
            return static_cast<uint32_t>(first);
        }
        if (got[static_cast<size_t>(count)] != -42.0) {
            *detail = "a value was written past the block";
            return static_cast<uint32_t>(first);
        }
        for (int32_t i = 0; i < count; ++i) {
            const double want = expr_eval_num(&block, prog.get(), first + i);
            if (!same_bits(got[i], want)) {
                *detail = "block " + std::to_string(got[i]) + ", machine " + std::to_string(want);
                return static_cast<uint32_t>(first + i);
            }
        }
        return 0;
    }

    // Checks the program over windows that start and end inside blocks,
    // cross the blocks' and the segments' edges, and take it all at once.
    void expect_same(const std::string& text)
    {
        const struct {
            int64_t first;
            int32_t count;
        } windows[] = {{1, NOBS}, {1, 1}, {7, 13}, {500, 40}, {NOBS, 1}, {300, 700}, {2, 512}};
        for (const auto& w : windows) {
            std::string detail;
            const uint32_t at = first_difference(w.first, w.count, &detail);
            EXPECT_EQ(at, 0u) << text << " from " << w.first << " for " << w.count << ": " << detail;
            if (at) return;
        }
    }

    syn_block block;
    std::unique_ptr<expr_prog> prog;
};

// The expressions the block evaluator takes, with the edge cases of each
// operator: missing and extended missing operands from every storage type,
// overflow, division by zero, the power rules, comparisons among missing
// values, logic with missing values, _n and _N.
const char* const ELIGIBLE[] = {
    // Loads, each storage type with its missing codes.
    "b", "i", "l", "f", "d", "e", "g", "k",
    // Arithmetic: a missing operand or a zero divisor gives . .
    "b + i", "l - f", "d * e", "e / g", "d / 0", "0 / 0", "e / b", "-d", "-(-e)", "f * 1e300 * 1e300",
    "8e307 + d", "-8e307 - e", "g * g * g", "(b + i + l + f + d + e + g + k) / 8", "d - d", "1 - 1e-17",
    // Powers: squares, integer and fractional exponents, negative bases.
    "d ^ 2", "e ^ 2", "(e * 1e200) ^ 2", "f ^ 2", "d ^ e", "b ^ 3", "i ^ -1", "f ^ 0.5", "e ^ 0",
    "0 ^ 0", "0 ^ d", "d ^ 0", "(-8) ^ (1/3)", "(-2) ^ 3", "g ^ -2", "2 ^ l", "10 ^ e", "(-d) ^ 64", "e ^ 65",
    "-2 ^ 2", "2 ^ 3 ^ 2",
    // Comparisons: . and .a .. .z above every number and apart.
    "d == e", "d != e", "d >= e", "b <= i", "l < f", "f > d", "e == .", "e > .", "e < .a", "e >= .b", "g == .z",
    ".a < .b", ". == .a", "d < 8.99e307", "k == .", "1 < 2 > 0", "3 > 2 > 1",
    // Logic: a missing value is true.
    "d & e", "d | e", "!e", "!(d < 1)", "(d & .) | 0", "!(b | i) & !f", "b & i & l & f & d & e & g",
    // Observation numbers and the rest.
    "_n", "_N", "_n * 2 - _N", "_n / _N", "d * (_n > 600)", "abs(d)", "abs(e) + abs(-0)", "_cons", "_rc",
    "_pi * d", "1 + 2", "./2", ".a + 1", "1/0", "(.a)", "-.", "!.", "0 & .", "2 ^ .",
    "1+(2*(3+(4*(5+(6*(7+(8*(9+(d*(1+(e*(2+(f*(3+g))))))))))))))",
    // One-argument kernels: missing, negative and overflowing arguments.
    "sqrt(d)", "sqrt(-d)", "exp(d)", "exp(e * 1e300)", "ln(1 + exp(-d))", "abs(d) + log(e)", "log(-e)",
    "exp(.a)", "sqrt(d) * exp(-e) - ln(g)",
};

TEST_F(ExprBlockTest, EqualsTheMachineBitForBit)
{
    for (const uint8_t modern : {1, 0}) {
        setting_guard<uint8_t> m(ver_modern_missing, modern);
        for (const char* text : ELIGIBLE) {
            ASSERT_TRUE(compile(text));
            ASSERT_EQ(expr_block_eligible(prog.get()), 1) << text;
            expect_same(std::string(text) + (modern ? "" : " (old missing rule)"));
        }
    }
}

TEST_F(ExprBlockTest, ObservationNumbersFollowTheByGroup)
{
    setting_guard<int64_t> first(by_group_first, 301);
    setting_guard<int64_t> last(by_group_last, 1100);
    for (const char* text : {"_n", "_N", "_n == _N", "d * _n - _N"}) {
        ASSERT_TRUE(compile(text));
        std::string detail;
        EXPECT_EQ(first_difference(301, 800, &detail), 0u) << text << ": " << detail;
    }
}

// Anything that reads another observation, a string, a function or a
// running value is left to the machine: a replace that writes in place
// must let x[_n-1] see the value it has just written.
TEST_F(ExprBlockTest, OtherProgramsAreRefused)
{
    const char* const refused[] = {
        "d[_n-1]", "d[1] + 1", "sum(d)", "missing(d)", "group(3)", "max(d, e)",
        "s == \"a\"", "(s + \"x\" == \"ax\") + d", "abs(d) + strlen(s)",
    };
    for (const char* text : refused) {
        ASSERT_TRUE(compile(text));
        EXPECT_EQ(expr_block_eligible(prog.get()), 0) << text;
        double out[4] = {1, 2, 3, 4};
        EXPECT_EQ(expr_eval_block(&block, prog.get(), 1, 4, out), -1) << text;
        EXPECT_EQ(out[0], 1) << text << ": nothing is written";
    }
    ASSERT_TRUE(compile("\"a\" + \"b\"", 1));
    EXPECT_EQ(expr_block_eligible(prog.get()), 0) << "a string result";
}

// The truth of a condition over a block, taken by blocks when it is
// eligible and per observation when it is not, and everything without a
// condition.
TEST_F(ExprBlockTest, ConditionsMatchThePerObservationTest)
{
    for (const char* text : {"d < .5", "e", "!e", "e >= .", "d[_n-1] > 0", "s == \"a\" & d > 0", "sum(d > 0) < 50",
                             "0 / 0", "1e300 * 1e300 == ."}) {
        ASSERT_TRUE(compile(text));
        block.has_if = 1;
        block.ifpgm = prog.get();
        std::vector<uint8_t> got(NOBS, 7);
        util_if_true_block(&block, 1, NOBS, got.data());
        for (uint32_t o = 1; o <= NOBS; ++o) {
            const int want = util_if_true_in(&block, o);
            ASSERT_EQ(got[o - 1], want) << text << " at " << o;
        }
    }
    block.has_if = 0;
    block.ifpgm = nullptr;
    std::vector<uint8_t> got(40, 0);
    util_if_true_block(&block, 5, 40, got.data());
    EXPECT_EQ(got, std::vector<uint8_t>(40, 1));
}

// Both generators' states as text.
std::string rng_states()
{
    std::string mt(RNG_MT64_STATE_LEN + 1, '\0'), kiss(RNG_KISS32_STATE_LEN + 1, '\0');
    rng_mt64_state_str(mt.data());
    rng_kiss32_state_str(kiss.data());
    return mt + kiss;
}
void set_rng_states(const std::string& s)
{
    ASSERT_EQ(rng_mt64_set_state(s.substr(0, RNG_MT64_STATE_LEN).c_str()), 0);
    ASSERT_EQ(rng_kiss32_set_state(s.substr(RNG_MT64_STATE_LEN + 1, RNG_KISS32_STATE_LEN).c_str()), 0);
}

// Uniform draws over blocks: the machine's draws, taken at the observations
// evaluated and, within one, left to right; the generator ends where the
// machine leaves it. runiform(a,b) qualifies with literal bounds only
// (whether it draws must not depend on the observation); nothing that
// draws qualifies for the callers that do not ask for draws.
TEST_F(ExprBlockTest, DrawsAreTheMachines)
{
    // The generators are left as they were found.
    struct restore {
        std::string states = rng_states();
        ~restore() { set_rng_states(states); }
    } restore;
    const char* const drawing[] = {
        "runiform()", "runiform(-1, 2)", "d * runiform() + runiform(3, 4)", "runiform(2, 1)", "runiform(., 1)",
        "(runiform() < .5) + runiform(0, 1e-20) + runiform(1e300, 1e301)", "runiform(-(-3), 5) * runiform()",
        "uniform() + 0", "runiform_mt64()", "runiform_kiss32(-1, 2) * runiform_kiss32()", "runiform_mt64(2, 1) + d",
    };
    std::vector<uint8_t> mask(NOBS);
    for (uint32_t i = 0; i < NOBS; ++i) mask[i] = (i % 3 != 0) & (i < 600 || i > 700);
    for (const int32_t rng : {3, 2}) {
        setting_guard<int32_t> kind(set_rng, rng);
        for (const char* text : drawing) {
            ASSERT_TRUE(compile(text));
            EXPECT_EQ(expr_block_eligible(prog.get()), 0) << text;
            for (const uint8_t* m : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(mask.data())}) {
                expr_block_plan plan;
                ASSERT_EQ(expr_block_start(&block, prog.get(), 1, &plan), 1) << text;
                EXPECT_EQ(plan.local, plan.draws == 0) << text;
                const std::string start = rng_states();
                std::vector<double> want(NOBS), got(NOBS);
                for (uint32_t i = 0; i < NOBS; ++i)
                    if (!m || m[i]) want[i] = expr_eval_num(&block, prog.get(), i + 1);
                const std::string after = rng_states();
                EXPECT_EQ(after != start, plan.draws > 0) << text;
                set_rng_states(start);
                ASSERT_EQ(expr_block_start(&block, prog.get(), 1, &plan), 1) << text;
                expr_block_values(plan, nullptr, 1, NOBS, m, got.data());
                EXPECT_EQ(rng_states(), after) << text;
                for (uint32_t i = 0; i < NOBS; ++i)
                    if (!m || m[i]) ASSERT_TRUE(same_bits(got[i], want[i])) << text << " at " << i + 1;
            }
        }
    }
    // Draws from two generators are left to the machine.
    for (const char* text : {"runiform(d, 1)", "runiform(1, _N)", "rnormal()", "runiform_mt64(d, 1)",
                             "runiform_mt64() + runiform_kiss32()", "runiform() + max(d, 1)"}) {
        ASSERT_TRUE(compile(text));
        expr_block_plan plan;
        EXPECT_EQ(expr_block_start(&block, prog.get(), 1, &plan), 0) << text;
    }
}

// A started program run in pieces, each with its own scratch, gives what
// one run over the whole range gives.
TEST_F(ExprBlockTest, PiecesEqualOneRun)
{
    for (const char* text : {"2 * d + 1", "d * d", "(d > e) | (f < 0)", "abs(i - l) / (_n + k)"}) {
        ASSERT_TRUE(compile(text));
        std::vector<double> whole(NOBS), pieces(NOBS);
        ASSERT_EQ(expr_eval_block(&block, prog.get(), 1, NOBS, whole.data()), 0);
        expr_block_plan plan;
        ASSERT_EQ(expr_block_start(&block, prog.get(), 0, &plan), 1) << text;
        EXPECT_TRUE(plan.local) << text;
        for (uint32_t first = 1; first <= NOBS; first += 301) {
            auto scratch = std::make_unique<expr_block_scratch>();
            const int32_t n = static_cast<int32_t>(std::min<uint32_t>(301, NOBS - first + 1));
            expr_block_values(plan, scratch.get(), first, n, nullptr, pieces.data() + (first - 1));
        }
        for (uint32_t i = 0; i < NOBS; ++i) ASSERT_TRUE(same_bits(pieces[i], whole[i])) << text << " at " << i + 1;
    }
}

}  // namespace

/*
 * Pins down the elementary numeric functions at the points where they switch between computing a
 * result and returning the system missing value. Tables pair a function with its arguments and the
 * expected result, and the tests walk them, comparing bit for bit at domain edges and by relative
 * error against the standard library elsewhere. Missing values are finite doubles near the top of
 * the range, so overflow and missing input share one answer and a comparison with MV doubles as a
 * range check. Two pieces of state outlive a call: the numeric-error flag, which a scope guard
 * saves and restores, and the jitter seed generator, whose first draw is tested.
 */
#include "numeric/elementary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/missing.h"

namespace {

// The checks below place this value at 2^1023: its logarithm is 1023 ln 2 and its square root is
// 2^511 times the square root of 2. Being finite, it goes through arithmetic like a number unless
// a function tests for it. The extended codes lie above it.
constexpr double MV = MV_SYS;
const double MV_A = mv_ext(1);
const double MV_Zc = mv_ext(26);
constexpr double PI = std::numbers::pi;
constexpr double INF = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

using F1 = double (*)(double);
using F2 = double (*)(double, double);

// Hexfloat comes first because it shows the exact bits; the default form after it rounds to six
// digits, so two neighbouring doubles can look the same there.
std::string show(double v)
{
    std::ostringstream o;
    o << std::hexfloat << v << " (" << std::defaultfloat << v << ")";
    return o.str();
}

// Bit-for-bit: tells -0 from 0 and . from .a.
bool identical(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Holds the evaluator's numeric-error flag for the length of a scope.
struct ErrorFlag {
    // The initializer list runs before the body, so the old flag is saved before it is
    // overwritten.
    explicit ErrorFlag(int32_t v) : saved(num_error_flag) { num_error_flag = v; }
    // Restoring in the destructor keeps the flag from leaking into later tests, even when a failed
    // ASSERT leaves the scope early.
    ~ErrorFlag() { num_error_flag = saved; }
    int32_t saved;
};

// The result must match want as a bit pattern, so a row can demand -0 or exactly . and an extended
// code does not pass for it.
struct Exact1 {
    const char* name;
    F1 f;
    double x;
    double want;
};

// As Exact1, with a and b passed in that order. The order matters for num_pow (base, exponent),
// num_atan2 (y, x) and num_copysign (size, sign).
struct Exact2 {
    const char* name;
    F2 f;
    double a, b;
    double want;
};

// Expands to two initializers, the function's name as text and its address, so it fills the first
// two fields of a row and the name cannot drift from the function called. It is undefined again
// after the last table.
#define FN(f) #f, f

// Boundaries of every domain rule, each checked bit for bit.
const Exact1 k_exact1[] = {
    {FN(num_fabs), -3.5, 3.5},
    {FN(num_fabs), -0.0, -0.0},  // x >= 0 holds for -0, so it comes back as is
    {FN(num_fabs), MV_Zc, MV_Zc},
    {FN(num_sqrt), -1.0, MV},
    {FN(num_sqrt), -1e-300, MV},
    {FN(num_sqrt), -0.0, -0.0},
    {FN(num_sqrt), 0.0, 0.0},
    {FN(num_sqrt), 16.0, 4.0},
    {FN(num_sqrt), MV, 0x1p511 * std::numbers::sqrt2},  // no missing test
    {FN(num_log), 0.0, MV},
    {FN(num_log), -0.0, MV},
    {FN(num_log), -2.0, MV},
    {FN(num_log), 1.0, 0.0},
    {FN(num_exp), 709.0000001, MV},
    {FN(num_exp), -709.5, 0.0},
    {FN(num_exp), -1e308, 0.0},
    {FN(num_exp), 0.0, 1.0},
    {FN(num_sin), 1.0000001e18, MV},
    {FN(num_sin), -1.0000001e18, MV},
    {FN(num_cos), 1.0000001e18, MV},
    {FN(num_cos), -1.0000001e18, MV},
    {FN(num_tan), 1.0000001e18, MV},
    {FN(num_tan), -1.0000001e18, MV},
    {FN(num_sin), 0.0, 0.0},
    {FN(num_cos), 0.0, 1.0},
    {FN(num_asin), 1.0, PI / 2},
    {FN(num_asin), -1.0, -PI / 2},
    {FN(num_asin), 1.0000001, MV},
    {FN(num_asin), -1.0000001, MV},
    {FN(num_acos), 1.0, 0.0},
    {FN(num_acos), -1.0, PI},
    {FN(num_acos), 1.0000001, MV},
    {FN(num_acos), -1.0000001, MV},
    {FN(num_sinh), -709.0000001, MV},
    {FN(num_cosh), -709.0000001, MV},
    {FN(num_sinh), -710.0, MV},
    {FN(num_cosh), -710.0, MV},
    {FN(num_cosh), 710.0, MV},
    {FN(num_sinh), 710.0, MV},
    {FN(num_sinh), 0.0, 0.0},
    {FN(num_cosh), 0.0, 1.0},
    {FN(num_tanh), 0.0, 0.0},
    {FN(num_tanh), 400.0, 1.0},
    {FN(num_tanh), -400.0, -1.0},
    {FN(num_tanh), 1e300, 1.0},
    {FN(num_tanh), -1e300, -1.0},
    {FN(num_asinh), 0.0, 0.0},
    {FN(num_acosh), 1.0, 0.0},
    {FN(num_acosh), 0.9999999, MV},
    {FN(num_acosh), -5.0, MV},
    {FN(num_atanh), 0.0, 0.0},
    {FN(num_atanh), 1.0, MV},
    {FN(num_atanh), -1.0, MV},
    {FN(num_atanh), 1.5, MV},
    {FN(num_logit), 0.5, 0.0},
    {FN(num_logit), 0.0, MV},
    {FN(num_logit), 1.0, MV},
    {FN(num_logit), -0.5, MV},
    {FN(num_invlogit), 0.0, 0.5},
    {FN(num_invlogit), 800.0, 1.0},
    {FN(num_invlogit), -800.0, 0.0},
    {FN(num_invlogit), 709.5, 1.0},
    {FN(num_invlogit), -709.5, 0.0},
    {FN(num_cloglog), 0.0, MV},
    {FN(num_cloglog), 1.0, MV},
    {FN(num_cloglog), 1e-17, MV},  // 1 - x rounds to 1
    {FN(num_invcloglog), 709.0000001, MV},
    {FN(num_invcloglog), 709.0, 1.0},
    {FN(num_invcloglog), 10.0, 1.0},  // exp(-e^10) underflows
    {FN(num_invcloglog), -709.5, 0.0},
    {FN(num_factorial), 0.0, 1.0},
    {FN(num_factorial), 1.0, 1.0},
    {FN(num_factorial), 5.0, 120.0},
    {FN(num_factorial), 20.0, 2432902008176640000.0},
    {FN(num_factorial), 168.0, MV},
    {FN(num_factorial), 167.5, MV},
    {FN(num_factorial), 2.5, MV},
    {FN(num_factorial), -1.0, MV},
    {FN(num_factorial), -0.5, MV},
    {FN(num_binary_exponent), 1.0, 0.0},
    {FN(num_binary_exponent), 0.75, -1.0},
    {FN(num_binary_exponent), -8.0, 3.0},
    {FN(num_binary_exponent), 0.0, -1023.0},
    {FN(num_binary_exponent), -0.0, -1023.0},
    {FN(num_binary_exponent), 0x1p-1074, -1023.0},  // subnormal
    {FN(num_binary_exponent), 0x1p-1022, -1022.0},
    {FN(num_binary_exponent), MV_MAX_DOUBLE, 1022.0},
    {FN(num_binary_exponent), -MV, 1023.0},  // a number, not missing
    {FN(num_epslon), 0.0, 0.0},
    {FN(num_epslon), 1.0, DBL_EPSILON},
    {FN(num_epslon), -8.0, 8 * DBL_EPSILON},
};

TEST(Elementary, DomainBoundariesGiveExactResults)
{
    // The message calls the function a second time, but only on failure, since the streamed part
    // of a gtest assertion is not evaluated when it passes.
    for (const Exact1& c : k_exact1)
        EXPECT_TRUE(identical(c.f(c.x), c.want))
            << c.name << "(" << show(c.x) << ") = " << show(c.f(c.x)) << ", want " << show(c.want);
}

TEST(Elementary, EdgesOfTheRangeAreComputed)
{
    // The limits are inclusive: 709 and -709 are still computed, while the table above has
    // 709.0000001 giving . and -709.5 giving 0.
    EXPECT_EQ(num_exp(709.0), std::exp(709.0));
    EXPECT_EQ(num_exp(-709.0), std::exp(-709.0));
    // exp(-709) is about 1.2e-308, below the smallest normal double, so this also shows that a
    // subnormal result is not flushed to 0.
    EXPECT_GT(num_exp(-709.0), 0.0);
    // 1e18 in size is the last argument accepted here; the table has 1.0000001e18 giving . for
    // both signs.
    for (double x : {1e18, -1e18}) {
        EXPECT_EQ(num_sin(x), std::sin(x)) << show(x);
        EXPECT_EQ(num_cos(x), std::cos(x)) << show(x);
        // Compared with the quotient and not with std::tan, which may round differently in the
        // last bit; EXPECT_EQ allows no such difference.
        EXPECT_EQ(num_tan(x), std::sin(x) / std::cos(x)) << show(x);
    }
    EXPECT_EQ(num_sinh(-709.0), std::sinh(-709.0));
    EXPECT_EQ(num_cosh(-709.0), std::cosh(-709.0));
    EXPECT_EQ(num_cosh(709.0), std::cosh(709.0));
    EXPECT_NEAR(num_log(MV), 1023 * std::numbers::ln2, 1e-12);  // no missing test
    // tgamma(n + 1) is n!, so 168 here stands for 167!, about 1.5e300. It is the largest factorial
    // given, as 168 yields . in the table.
    EXPECT_DOUBLE_EQ(num_factorial(167.0), std::tgamma(168.0));
    EXPECT_GT(num_factorial(167.0), 1.5e300);
    EXPECT_LT(num_factorial(167.0), 1.6e300);
    EXPECT_LT(num_factorial(167.0), MV);
    // Near 0 the result is close to ln x, here about -34.5. With 1e-17 the difference 1 - x is
    // exactly 1, its logarithm is 0, and the table expects . instead.
    EXPECT_GT(num_cloglog(1e-15), -35.0);  // large enough that 1 - x differs from 1
    EXPECT_LT(num_cloglog(1e-15), MV);
}

// The functions that test for missing give the system missing value whatever
// the missing code, never an extended one.
TEST(Elementary, MissingArgumentsGiveSystemMissing)
{
    // num_fabs, num_sqrt and num_log are left out because they have no missing test: the table has
    // fabs returning .z unchanged and sqrt giving a number for . itself.
    const F1 fs[] = {num_exp,    num_sin,      num_cos,     num_tan,     num_atan,      num_asin,
                     num_acos,   num_sinh,     num_cosh,    num_tanh,    num_asinh,     num_acosh,
                     num_atanh,  num_logit,    num_invlogit, num_cloglog, num_invcloglog, num_epslon,
                     num_factorial, num_binary_exponent};
    for (double m : {MV, MV_A, MV_Zc}) {
        for (size_t i = 0; i < std::size(fs); ++i)
            EXPECT_TRUE(identical(fs[i](m), MV)) << "function #" << i << " of " << show(m);
        // A missing value in either position must be enough, so each argument is tried with an
        // ordinary partner.
        EXPECT_TRUE(identical(num_atan2(m, 1.0), MV));
        EXPECT_TRUE(identical(num_atan2(1.0, m), MV));
        EXPECT_TRUE(identical(num_hypot(m, 1.0), MV));
        EXPECT_TRUE(identical(num_hypot(1.0, m), MV));
        // A zero exponent is decided before the base is looked at, so even a missing base gives 1.
        EXPECT_EQ(num_pow(m, 0.0), 1.0);
        EXPECT_TRUE(identical(num_pow(m, 2.0), MV)) << show(m);  // the product overflows
        EXPECT_TRUE(identical(num_pow(m, 1.0), MV)) << show(m);  // at or above . is .
        EXPECT_TRUE(identical(num_pow(2.0, m), MV)) << show(m);
    }
}

// One function with its reference, the points to compare at and the relative error allowed. The
// references are captureless lambdas or plain functions, since both convert to the pointer type of
// ref.
struct Near1 {
    const char* name;
    F1 f;
    double (*ref)(double);
    std::vector<double> xs;
    double tol;
};

double ref_invlogit(double x) { return 1.0 / (1.0 + std::exp(-x)); }
// log1p keeps the digits that forming 1 - x loses for small x, so the reference stays accurate
// where the tested function drifts; hence the wide 1e-9 tolerance in its row.
double ref_cloglog(double x) { return std::log(-std::log1p(-x)); }
// expm1 avoids the cancellation in 1 - exp(-e^x) when e^x is small.
double ref_invcloglog(double x) { return -std::expm1(-std::exp(x)); }
double ref_logit(double x) { return std::log(x / (1.0 - x)); }
double ref_tan(double x) { return std::tan(x); }

// Where a function computes the same thing as the standard library, only
// rounding tells them apart.
TEST(Elementary, AgreesWithStandardLibrary)
{
    // Every point stays within 709 in size, so exp, sinh and cosh are computed here and do not
    // fall into their missing or zero branches.
    const std::vector<double> wide = {-700, -123.4, -20, -3, -1, -0.25, 1e-8, 0.3, 1, 2.5, 17, 300, 708.9};
    // The end points -1 and 1 are covered by the exact table; these come close to them, where asin
    // and acos are most sensitive.
    const std::vector<double> unit = {-0.999999, -0.9, -0.5, -1e-3, 1e-3, 0.5, 0.9, 0.999999};
    const std::vector<double> prob = {1e-12, 1e-6, 0.01, 0.25, 0.5, 0.75, 0.99, 1 - 1e-9};
    // A tolerance of 0 demands the very same double as the library. The others leave room for a
    // formula that rounds in more than one step.
    const Near1 cases[] = {
        {FN(num_exp), [](double x) { return std::exp(x); }, wide, 1e-15},
        {FN(num_log), [](double x) { return std::log(x); }, {1e-300, 1e-5, 0.5, 2, 1e10, 1e300, MV_MAX_DOUBLE}, 1e-15},
        {FN(num_sqrt), [](double x) { return std::sqrt(x); }, {1e-310, 2, 1e100, MV_MAX_DOUBLE}, 0},
        {FN(num_sin), [](double x) { return std::sin(x); }, wide, 0},
        {FN(num_cos), [](double x) { return std::cos(x); }, wide, 0},
        {FN(num_tan), ref_tan, wide, 1e-15},
        {FN(num_atan), [](double x) { return std::atan(x); }, wide, 0},
        // 1 - x*x cancels near |x| = 1, and acos is small there
        {FN(num_asin), [](double x) { return std::asin(x); }, unit, 1e-12},
        {FN(num_acos), [](double x) { return std::acos(x); }, unit, 1e-10},
        {FN(num_sinh), [](double x) { return std::sinh(x); }, wide, 0},
        {FN(num_cosh), [](double x) { return std::cosh(x); }, wide, 0},
        {FN(num_tanh), [](double x) { return std::tanh(x); }, {-400, -20, -2, -0.5, 0.5, 1, 19, 400}, 1e-15},
        // ln(x + sqrt(x^2 + 1)) cancels for small |x|, so only values away from 0
        {FN(num_asinh), [](double x) { return std::asinh(x); }, {-1e200, -1e154, -1e10, -3, -0.7, 0.7, 3, 1e10, 1e154, 1e200, MV_MAX_DOUBLE}, 1e-14},
        {FN(num_acosh), [](double x) { return std::acosh(x); }, {1.5, 2, 1e5, 1e150, 1e154, 1e200, MV_MAX_DOUBLE}, 1e-14},
        {FN(num_atanh), [](double x) { return std::atanh(x); }, {-0.999999, -0.9, -0.5, 0.1, 0.5, 0.9, 0.999999}, 1e-14},
        {FN(num_logit), ref_logit, prob, 1e-15},
        {FN(num_invlogit), ref_invlogit, wide, 1e-15},
        {FN(num_cloglog), ref_cloglog, {1e-6, 0.01, 0.25, 0.5, 0.75, 0.99, 1 - 1e-9}, 1e-9},
        {FN(num_invcloglog), ref_invcloglog, {-3, -1, 0, 0.5, 1, 3}, 1e-15},
    };
    for (const Near1& c : cases)
        for (double x : c.xs) {
            double got = c.f(x), want = c.ref(x);
            // The bound scales with the reference, so a reference of 0 demands exactly 0: logit at
            // 0.5 is ln 1, and no rounding error is tolerated there.
            EXPECT_LE(std::fabs(got - want), c.tol * std::fabs(want))
                << c.name << "(" << show(x) << ") = " << show(got) << ", reference " << show(want);
        }
}

// Extreme arguments, including non-finite ones that should never reach
// these functions: every result is an ordinary number or exactly . .
TEST(Elementary, NeverInfinityNaNOrExtendedMissing)
{
    // num_fabs is missing from this list on purpose of its contract: it hands .z back unchanged,
    // which the predicate below would reject.
    const F1 f1[] = {num_sqrt,     num_log,       num_exp,      num_sin,     num_cos,
                     num_tan,      num_atan,      num_asin,     num_acos,    num_sinh,
                     num_cosh,     num_tanh,      num_asinh,    num_acosh,   num_atanh,
                     num_logit,    num_invlogit,  num_cloglog,  num_invcloglog, num_epslon,
                     num_factorial, num_binary_exponent};
    // Mixes signed zeros, subnormals, the cutoffs near 709, squares that overflow, the largest
    // number below ., the missing codes and the doubles above them, and non-finite values. -MV and
    // -DBL_MAX count as numbers, as only the positive end is reserved.
    const double xs[] = {0.0,  -0.0,  1.0,  -1.0,  0x1p-1074, -0x1p-1074, 1e-300, 709.0, 710.0, -710.0,
                         1e154, -1e154, 1e300, -1e300, MV_MAX_DOUBLE, -MV_MAX_DOUBLE, -MV, -DBL_MAX,
                         MV, MV_A, MV_Zc, DBL_MAX, INF, -INF, NaN};
    // isfinite rejects NaN and both infinities first. What remains must lie below . or be . bit
    // for bit, so .a or DBL_MAX as a result fails, while a large negative number passes.
    auto ok = [](double r) { return std::isfinite(r) && (r < MV || identical(r, MV)); };
    for (size_t i = 0; i < std::size(f1); ++i)
        for (double x : xs) EXPECT_PRED1(ok, f1[i](x)) << "function #" << i << " of " << show(x);
    // Every ordered pair of the 25 values is tried, 625 calls for each function, so a special
    // value meets every other one in both positions.
    const F2 f2[] = {num_pow, num_atan2, num_hypot};
    for (size_t i = 0; i < std::size(f2); ++i)
        for (double a : xs)
            for (double b : xs) EXPECT_PRED1(ok, f2[i](a, b)) << "function #" << i << " of " << show(a) << ", " << show(b);
}

// The rows fix the order of the rules as well as the values. For (-2)^-1101 the size is exp(-763),
// under the cutoff, so it is 0, and the odd exponent makes it -0; (-2)^1025 overflows and is .
// with no sign kept. num_copysign goes by the value of its second argument, not its sign bit: -0
// counts as not negative, so 3 stays 3.
const Exact2 k_exact2[] = {
    {FN(num_pow), MV, 0.0, 1.0},
    {FN(num_pow), 0.0, 0.0, 1.0},
    {FN(num_pow), -5.0, 0.0, 1.0},
    {FN(num_pow), 0.0, 3.0, 0.0},
    {FN(num_pow), 0.0, 0.5, 0.0},
    {FN(num_pow), 0.0, -1.0, MV},
    {FN(num_pow), 0.0, -0.5, MV},
    {FN(num_pow), -8.0, 1.0 / 3.0, MV},
    {FN(num_pow), -8.0, 2.5, MV},  // non-integer inside the exact range
    {FN(num_pow), -8.0, 70.5, MV},
    {FN(num_pow), -2.0, 3.0, -8.0},
    {FN(num_pow), -2.0, 2.0, 4.0},
    {FN(num_pow), -2.0, -3.0, -0.125},
    {FN(num_pow), 0.5, -64.0, 0x1p64},
    {FN(num_pow), 2.0, 64.0, 0x1p64},
    {FN(num_pow), -2.0, 63.0, -0x1p63},
    {FN(num_pow), 3.0, 33.0, 5559060566555523.0},  // 3^33 < 2^53, exact
    {FN(num_pow), 2.0, 1024.0, MV},                // 1024 ln 2 > 709
    {FN(num_pow), 2.0, -1100.0, 0.0},              // below -709: 0
    {FN(num_pow), -2.0, -1101.0, -0.0},
    {FN(num_pow), -2.0, 1024.0, MV},
    {FN(num_pow), -2.0, 1025.0, MV},
    // Overflow of the exact product is . whatever its sign.
    {FN(num_pow), 1e200, 2.0, MV},
    {FN(num_pow), -1e200, 3.0, MV},
    {FN(num_pow), -1e200, 2.0, MV},
    {FN(num_pow), -1e-200, -3.0, MV},
    {FN(num_pow), -1e-310, -1.0, MV},  // the reciprocal itself overflows
    {FN(num_pow), 1e-310, -1.0, MV},
    {FN(num_pow), -0x1p1022, 1.0, -0x1p1022},
    {FN(num_pow), -MV, 1.0, MV},  // |x| at . is .
    {FN(num_pow), 0x1p511, 2.0, 0x1p1022},
    {FN(num_pow), -0x1p511, 2.0, 0x1p1022},
    {FN(num_pow), 1e-200, 2.0, 0.0},  // underflow is 0
    {FN(num_atan2), 0.0, -1.0, PI},
    {FN(num_atan2), 1.0, 0.0, PI / 2},
    {FN(num_hypot), 0.0, 0.0, 0.0},
    {FN(num_hypot), -0.0, 0.0, 0.0},
    {FN(num_hypot), 0.0, -7.0, 7.0},
    {FN(num_hypot), 8e307, 8e307, MV},  // at or above .
    {FN(num_hypot), -INF, 1.0, MV},
    {FN(num_copysign), 3.0, -0.0, 3.0},
    {FN(num_copysign), -3.0, -0.0, 3.0},
    {FN(num_copysign), 3.0, -1.0, -3.0},
    {FN(num_copysign), -3.0, 2.0, 3.0},
};
#undef FN

TEST(Elementary, TwoArgumentBoundariesGiveExactResults)
{
    for (const Exact2& c : k_exact2)
        EXPECT_TRUE(identical(c.f(c.a, c.b), c.want)) << c.name << "(" << show(c.a) << ", " << show(c.b)
                                                      << ") = " << show(c.f(c.a, c.b)) << ", want " << show(c.want);
}

// Integer exponents up to 64 in size are products, not exp(y ln x): the
// result equals the left-to-right product to the last bit.
TEST(Elementary, IntegerPowersAreRepeatedProducts)
{
    for (double x : {10.0, -10.0, 1.1, -0.7, 3.0, 1e-5, 123.456}) {
        for (int n = 1; n <= 64; ++n) {
            // Negative powers multiply the rounded reciprocal instead of dividing 1 by the
            // product, and the two differ: 0.1 * 0.1 is 0.010000000000000002, while 1 / 100 is
            // 0.01. Repeated squaring would also round differently from this loop.
            double p = 1.0, q = 1.0, rx = 1.0 / x;
            for (int i = 0; i < n; ++i) {
                p *= x;
                q *= rx;
            }
            // A product at or above . in size becomes . whatever its sign. This happens for 1e-5
            // from the exponent -62 on, where the product would be about 1e310.
            double wp = std::fabs(p) < MV ? p : MV, wq = std::fabs(q) < MV ? q : MV;
            EXPECT_TRUE(identical(num_pow(x, n), wp)) << show(x) << "^" << n << " = " << show(num_pow(x, n));
            EXPECT_TRUE(identical(num_pow(x, -n), wq)) << show(x) << "^-" << n << " = " << show(num_pow(x, -n));
        }
    }
    EXPECT_EQ(num_pow(10.0, 22.0), 1e22);  // 10^22 is the largest exact power of ten
}

TEST(Elementary, GeneralPowersGoThroughLogarithms)
{
    // Each exponent is either not an integer or more than 64 in size, so none is taken as an exact
    // product. Negative bases appear only with integer exponents, since any other gives . for
    // them.
    struct {
        double x, y;
    } cases[] = {{2, 0.5}, {10, 64.5}, {10, 65}, {0.3, -70}, {7, 1.0 / 3}, {1e-300, 0.5}, {2, -0.5}, {5, 300}, {-2, 65},
                 {-2, 66}, {-3, -65}, {-1.5, 500}, {-1.5, 501}};
    for (auto c : cases) {
        double got = num_pow(c.x, c.y), want = std::pow(c.x, c.y);
        // exp(y ln x) turns the rounding of y ln x into a relative error of about |y ln x| ulp
        double tol = 4 * DBL_EPSILON * (1 + std::fabs(c.y * std::log(std::fabs(c.x))));
        // For 5^300, y ln x is about 483, so the bound is about 4.3e-13 relative; a fixed
        // tolerance of a few ulp would fail there.
        EXPECT_LE(std::fabs(got - want), tol * std::fabs(want)) << show(c.x) << "^" << show(c.y) << " = " << show(got);
        // The logarithm is taken of |x|, so the sign has to be put back from the parity of y:
        // (-1.5)^501 is negative, (-1.5)^500 positive.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << show(c.x) << "^" << show(c.y);
    }
    EXPECT_LT(num_pow(-2.0, 65.0), 0.0);
    EXPECT_GT(num_pow(-2.0, -66.0), 0.0);
    EXPECT_TRUE(identical(num_pow(10.0, 308.0), MV));  // 308 ln 10 > 709 although 1e308 is a double
    EXPECT_NEAR(num_pow(MV, 0.5), 0x1p511 * std::numbers::sqrt2, 1e-13 * 0x1p511);  // no missing test
}

TEST(Elementary, NumericErrorFlagStopsExactPowersOnly)
{
    ErrorFlag set(1);
    // Exponents from 1 to 64 in size give . while the flag is set, and 1.5 and -63.5 show that
    // this holds for non-integers in that range too.
    for (double y : {1.0, 2.0, 64.0, -1.0, -64.0, 1.5, -63.5})
        EXPECT_TRUE(identical(num_pow(2.0, y), MV)) << "2^" << show(y);
    // These do not depend on the flag: exponent 0 and base 0 are settled without a product, and
    // 0.5, -0.5 and 65 lie outside the range of exact powers.
    EXPECT_EQ(num_pow(2.0, 0.0), 1.0);
    EXPECT_TRUE(identical(num_pow(0.0, 3.0), 0.0));
    EXPECT_DOUBLE_EQ(num_pow(2.0, 0.5), std::sqrt(2.0));
    EXPECT_NEAR(num_pow(2.0, 65.0), 0x1p65, 1e-13 * 0x1p65);
    EXPECT_DOUBLE_EQ(num_pow(2.0, -0.5), std::sqrt(0.5));
    // Cleared by hand to show that the same call works again at once. The guard still puts back
    // the value from before the test.
    num_error_flag = 0;
    EXPECT_EQ(num_pow(2.0, 64.0), 0x1p64);
}

TEST(Elementary, TangentNearAPoleIsComputed)
{
    // The double nearest to half pi is slightly below it, so the cosine is about 6e-17 and the
    // tangent about 1.6e16, large but far below . .
    double near_half_pi = PI / 2;  // cos is tiny but not 0
    // An ASSERT, because the expected value below divides by this cosine.
    ASSERT_NE(std::cos(near_half_pi), 0.0);
    EXPECT_EQ(num_tan(near_half_pi), std::sin(near_half_pi) / std::cos(near_half_pi));
    EXPECT_GT(num_tan(near_half_pi), 1e15);
    EXPECT_LT(num_tan(near_half_pi), MV);
}

TEST(Elementary, HypotAvoidsOverflowAndUnderflow)
{
    // Squaring directly would fail in both of these: 3e200 squared is beyond the largest double,
    // and 3e-200 squared underflows to 0.
    EXPECT_DOUBLE_EQ(num_hypot(3e200, 4e200), 5e200);
    EXPECT_DOUBLE_EQ(num_hypot(-3e-200, 4e-200), 5e-200);
    EXPECT_DOUBLE_EQ(num_hypot(3.0, 4.0), 5.0);
    for (double a : {1e-300, 0.1, 1.0, 12.5, 1e150, 6e307})
        for (double b : {0.0, 1e-310, 2.0, -7.25, 1e100, -1e300}) {
            double want = std::hypot(a, b);
            EXPECT_LE(std::fabs(num_hypot(a, b) - want), 1e-15 * want) << show(a) << ", " << show(b);
            // Swapping the arguments must not change even the last bit.
            EXPECT_EQ(num_hypot(a, b), num_hypot(b, a));
        }
}

TEST(Elementary, FactorialTable)
{
    // Below the table's end every entry is the product of the one before;
    // past it the product goes on from 59!.
    for (int n = 1; n <= 167; ++n)
        EXPECT_EQ(num_factorial(n), num_factorial(n - 1) * n) << n;
    // The recurrence above would also hold for a table that is wrong by a constant factor;
    // comparing with the gamma function fixes the scale.
    for (int n : {10, 30, 59, 60, 100, 166, 167})
        EXPECT_NEAR(num_factorial(n), std::tgamma(n + 1.0), 1e-13 * std::tgamma(n + 1.0)) << n;
}

TEST(Elementary, MachineParameters)
{
    // Indexes 1 to 3 describe the 32-bit integer, 4 the floating-point base, 5 to 7 float and 8 to
    // 10 double. Anything outside 1 to 10 gives 0.
    EXPECT_EQ(num_ipmpar(1), std::numeric_limits<int32_t>::radix);
    EXPECT_EQ(num_ipmpar(2), std::numeric_limits<int32_t>::digits);
    EXPECT_EQ(num_ipmpar(3), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(num_ipmpar(4), FLT_RADIX);
    EXPECT_EQ(num_ipmpar(5), FLT_MANT_DIG);
    EXPECT_EQ(num_ipmpar(6), FLT_MIN_EXP);
    EXPECT_EQ(num_ipmpar(7), FLT_MAX_EXP);
    EXPECT_EQ(num_ipmpar(8), DBL_MANT_DIG);
    EXPECT_EQ(num_ipmpar(9), DBL_MIN_EXP);
    EXPECT_EQ(num_ipmpar(10), DBL_MAX_EXP);
    EXPECT_EQ(num_ipmpar(0), 0);
    EXPECT_EQ(num_ipmpar(11), 0);

    EXPECT_EQ(num_epslon(1.0), DBL_EPSILON);
    // The spacing scales with |x|, so the sign is dropped: -8 gives 8 times DBL_EPSILON.
    EXPECT_EQ(num_epslon(-1e10), 1e10 * DBL_EPSILON);
}

TEST(Elementary, BinaryExponentMatchesIlogbForNormalNumbers)
{
    // Only normal numbers are listed because the two disagree below them: for 2^-1074 ilogb gives
    // -1074, while num_binary_exponent gives -1023, as it does for 0.
    for (double x : {1e-300, 3e-10, 0.1, 1.0, 1.5, 2.0, 1023.9, 1e15, 1e300, -7.0, -0.3, MV_MAX_DOUBLE})
        EXPECT_EQ(num_binary_exponent(x), std::ilogb(x)) << show(x);
}

// The generator keeps its state between calls, so the fixed first value holds only if nothing else
// in the process has drawn a seed before this test.
TEST(Elementary, JitterSeeds)
{
    // The first seed from the start-up state 1001 is fixed.
    EXPECT_EQ(num_jitter_seed(), 41877);
    // Seeds are odd numbers from 10001 to 999999 and all five last digits occur.
    std::set<int32_t> last_digits;
    // Both start at the opposite end of the range, so the first seed replaces them.
    int32_t lo = 999999, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        int32_t s = num_jitter_seed();
        ASSERT_GE(s, 10001);
        ASSERT_LE(s, 999999);
        ASSERT_EQ(s % 2, 1) << s;
        last_digits.insert(s % 10);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_EQ(last_digits, (std::set<int32_t>{1, 3, 5, 7, 9}));
    // Each of these end zones is about 1% of the range, so 5000 evenly spread seeds put about 50
    // in each; an empty zone means the seeds do not cover the range.
    EXPECT_LT(lo, 20000);
    EXPECT_GT(hi, 990000);
}

}  // namespace

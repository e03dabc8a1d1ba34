#include "numeric/elementary.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "core/missing.h"

// The limits below are the same values as the run-time constant table
// (., the largest double below ., its negative); they are taken as
// compile-time constants so that these functions need no start-up and cost
// no memory load per call.

int32_t num_error_flag = 0;

namespace {

constexpr double k_mv = MV_SYS;
constexpr double k_max_double = std::bit_cast<double>(MV_BITS - 1);  // (2 - 2^-52) * 2^1022
constexpr double k_pi = std::numbers::pi;
constexpr double k_ln2 = std::numbers::ln2;
constexpr double k_exp_limit = 709.0;
constexpr double k_trig_limit = 1e18;  // exactly representable

// Above this, x*x would reach . and the inverse hyperbolic functions switch
// to ln x + ln 2.
const double k_sqrt_max = std::sqrt(k_max_double);

// Any result whose magnitude is at or above . (this includes both
// infinities) or that is not a number becomes . .
inline double capped(double r) { return std::fabs(r) < k_mv ? r : k_mv; }

// "missing gives .": true for . to .z and anything above them, and for NaN.
inline bool not_ordinary(double x) { return !(x < k_mv); }

struct ElementaryState {
    double eps = 0.0;  // 0 until the first num_epslon call
    double fact[60] = {};
    bool fact_filled = false;
    uint32_t jitter = 1001;
};
ElementaryState st;

}  // namespace

double num_fabs(double x) { return x >= 0.0 ? x : -x; }

double num_copysign(double a, double b)
{
    double m = std::fabs(a);
    return b < 0.0 ? -m : m;
}

double num_sqrt(double x)
{
    if (!(x >= 0.0) || std::isinf(x)) return k_mv;
    return std::sqrt(x);
}

double num_log(double x)
{
    if (!(x > 0.0) || std::isinf(x)) return k_mv;
    return std::log(x);
}

double num_exp(double x)
{
    if (!(x <= k_exp_limit)) return k_mv;  // also missing and NaN
    if (x < -k_exp_limit) return 0.0;
    return std::exp(x);
}

double num_pow(double x, double y)
{
    if (y == 0.0) return 1.0;
    if (x == 0.0) return y > 0.0 ? 0.0 : k_mv;

    if ((y >= 1.0 && y <= 64.0) || (y >= -64.0 && y <= -1.0)) {
        if (num_error_flag) return k_mv;
        int n = static_cast<int>(y);
        if (n == y) {
            // Repeated multiplication, never logarithms: small integer powers
            // are exact where the product is representable, and the sign of a
            // negative base comes out by itself.
            double f = x;
            if (n < 0) {
                f = 1.0 / x;
                if (!(std::fabs(f) < k_mv)) return k_mv;
                n = -n;
            }
            double r = 1.0;
            for (; n >= 4; n -= 4) r = r * f * f * f * f;
            for (; n > 0; --n) r *= f;
            return capped(r);
        }
    }

    if (x > 0.0) {
        double t = std::log(x) * y;
        if (!(t <= k_exp_limit)) return k_mv;
        if (t < -k_exp_limit) return 0.0;
        return std::exp(t);
    }

    // Negative base: only integer exponents have a real power.
    if (!(std::floor(y) == y)) return k_mv;
    double t = std::log(-x) * y;
    if (!(t <= k_exp_limit)) return k_mv;
    double r = t < -k_exp_limit ? 0.0 : std::exp(t);
    if (!(r < k_mv)) return k_mv;
    double half = y / 2.0;
    return std::floor(half) == half ? r : -r;
}

double num_sin(double x)
{
    if (!(x >= -k_trig_limit && x <= k_trig_limit)) return k_mv;
    return std::sin(x);
}

double num_cos(double x)
{
    if (!(x >= -k_trig_limit && x <= k_trig_limit)) return k_mv;
    return std::cos(x);
}

double num_tan(double x)
{
    if (!(x >= -k_trig_limit && x <= k_trig_limit)) return k_mv;
    double c = std::cos(x);
    if (c == 0.0) return k_mv;
    return std::sin(x) / c;
}

double num_atan(double x)
{
    if (not_ordinary(x)) return k_mv;
    return std::atan(x);
}

double num_asin(double x)
{
    if (x == 1.0) return k_pi / 2.0;
    if (x == -1.0) return -k_pi / 2.0;
    double r = num_sqrt(1.0 - x * x);  // . for |x| > 1 and for missing x
    if (r == k_mv) return k_mv;
    return std::atan(x / r);
}

double num_acos(double x)
{
    if (x == 1.0) return 0.0;
    if (x == -1.0) return k_pi;
    double r = num_sqrt(1.0 - x * x);
    if (r == k_mv) return k_mv;
    return k_pi / 2.0 - std::atan(x / r);
}

double num_atan2(double y, double x)
{
    if (not_ordinary(y) || not_ordinary(x)) return k_mv;
    return std::atan2(y, x);
}

double num_sinh(double x)
{
    if (not_ordinary(x) || x < -k_exp_limit) return k_mv;
    return capped(std::sinh(x));
}

double num_cosh(double x)
{
    if (not_ordinary(x) || x < -k_exp_limit) return k_mv;
    return capped(std::cosh(x));
}

// Each branch takes the exponential of a non-positive argument only, so
// nothing overflows and the result saturates at exactly -1 and 1.
double num_tanh(double x)
{
    if (not_ordinary(x)) return k_mv;
    if (x < 0.0) {
        double t = 2.0 * x;
        double e = t < -k_exp_limit ? 0.0 : std::exp(t);
        return (e - 1.0) / (e + 1.0);
    }
    if (x > 0.0) {
        double t = 2.0 * x;
        double e = t > k_exp_limit ? 0.0 : std::exp(-t);
        return (1.0 - e) / (1.0 + e);
    }
    return 0.0;
}

double num_asinh(double x)
{
    if (not_ordinary(x)) return k_mv;
    if (x > k_sqrt_max) return capped(std::log(x) + k_ln2);
    if (x < -k_sqrt_max) {
        double a = num_acosh(std::fabs(x));
        return a == k_mv ? k_mv : -a;
    }
    double s = x * x;
    if (std::isinf(s)) return k_mv;
    double r = x >= 0.0 ? std::log(x + std::sqrt(s + 1.0))
                        : -std::log(std::fabs(x) + std::sqrt(s + 1.0));
    return capped(r);
}

double num_acosh(double x)
{
    if (not_ordinary(x) || x < 1.0) return k_mv;
    if (x > k_sqrt_max) return capped(std::log(x) + k_ln2);
    double s = x * x;
    if (std::isinf(s)) return k_mv;
    return capped(std::log(x + std::sqrt(s - 1.0)));
}

double num_atanh(double x)
{
    if (!(x > -1.0 && x < 1.0)) return k_mv;
    double q = (1.0 + x) / (1.0 - x);
    if (!(q > 0.0)) return k_mv;
    double l = num_log(q);
    if (l == k_mv) return k_mv;
    return 0.5 * l;
}

double num_logit(double x)
{
    if (!(x > 0.0 && x < 1.0)) return k_mv;
    return std::log(x / (1.0 - x));
}

double num_invlogit(double x)
{
    if (not_ordinary(x)) return k_mv;
    if (x < 0.0) {
        double e = x < -k_exp_limit ? 0.0 : std::exp(x);
        return e / (1.0 + e);
    }
    if (x > 0.0) {
        double e = x > k_exp_limit ? 0.0 : std::exp(-x);
        return 1.0 / (1.0 + e);
    }
    return 0.5;
}

double num_cloglog(double x)
{
    if (!(x > 0.0 && x < 1.0)) return k_mv;
    double l = std::log(1.0 - x);
    if (!(l < 0.0)) return k_mv;  // 1 - x rounded to 1
    return std::log(-l);
}

double num_invcloglog(double x)
{
    if (not_ordinary(x)) return k_mv;
    double a = num_exp(x);
    if (a == k_mv) return k_mv;
    double b = a > k_exp_limit ? 0.0 : std::exp(-a);
    return 1.0 - b;
}

// Moler-Morrison: converges to sqrt(a^2 + b^2) without ever squaring a or
// b, so it neither overflows nor underflows on the way.
double num_hypot(double a, double b)
{
    if (not_ordinary(a) || not_ordinary(b)) return k_mv;
    double fa = std::fabs(a), fb = std::fabs(b);
    double p = fa > fb ? fa : fb;
    double q = fa > fb ? fb : fa;
    if (p == 0.0) return 0.0;
    if (std::isinf(p)) return k_mv;
    double r = q / p;
    r *= r;
    while (4.0 + r != 4.0) {
        double s = r / (4.0 + r);
        double u = 1.0 + 2.0 * s;
        p *= u;
        double v = s / u;
        r *= v * v;
    }
    return capped(p);
}

double num_epslon(double x)
{
    if (not_ordinary(x)) return k_mv;
    if (st.eps == 0.0) {
        // 4/3 is not representable in binary, so 3 * (4/3 - 1) misses 1 by
        // one unit in the last place.
        double a = 4.0 / 3.0;
        double eps = 0.0;
        while (eps == 0.0) {
            volatile double b = a - 1.0;
            double c = b + b + b;
            eps = std::fabs(c - 1.0);
        }
        st.eps = eps;
    }
    return capped(std::fabs(x) * st.eps);
}

double num_factorial(double n)
{
    if (!(n >= 0.0 && n <= 167.0)) return k_mv;
    int k = static_cast<int>(n);
    if (k != n) return k_mv;
    if (!st.fact_filled) {
        st.fact[0] = 1.0;
        for (int i = 1; i < 60; ++i) st.fact[i] = st.fact[i - 1] * i;
        st.fact_filled = true;
    }
    if (k < 60) return st.fact[k];
    double r = st.fact[59];
    for (int i = 60; i <= k; ++i) r *= i;
    return r;
}

double num_binary_exponent(double x)
{
    uint64_t bits = std::bit_cast<uint64_t>(x);
    int e = static_cast<int>((bits >> 52) & 0x7FF);
    if (not_ordinary(x) || e == 0x7FF) return k_mv;
    if (e == 0) return -1023.0;  // zero and subnormal numbers
    return static_cast<double>(e - 1023);
}

int32_t num_jitter_seed()
{
    // The multiplication wraps in 32 bits; only the low 31 bits are kept.
    st.jitter = (st.jitter * 69069u) & 0x7FFFFFFFu;
    double u1 = st.jitter / 2147483646.0;
    st.jitter = (st.jitter * 69069u) & 0x7FFFFFFFu;
    double u2 = st.jitter / 2147483646.0;
    int32_t k = static_cast<int32_t>(std::trunc(std::trunc(u1 * 98999.0 + 0.5) + 1000.0 + 0.5));
    int32_t d = static_cast<int32_t>(std::trunc(std::trunc(u2 * 4.0 + 0.5) + 1.0 + 0.5));
    return 10 * k + 2 * d - 1;
}

int32_t num_ipmpar(int32_t i)
{
    static constexpr int32_t table[10] = {2, 31, 2147483647, 2, 24, -125, 128, 53, -1021, 1024};
    if (i < 1 || i > 10) return 0;
    return table[i - 1];
}

double num_epsilon(double x)
{
    if (mv_is_missing(x)) return MV_SYS;
    // volatile keeps the compiler from folding the expression to 0.
    static const double eps = [] {
        volatile double four_thirds = 4.0 / 3.0;
        volatile double a = four_thirds - 1.0;
        volatile double b = 3.0 * a;
        return std::fabs(b - 1.0);
    }();
    return std::fabs(x) * eps;
}

#include "numeric/convert.h"

#include <bit>
#include <cmath>

#include "core/missing.h"

namespace {

constexpr double HALF = 0.5;
constexpr double ONE = 1.0;

constexpr int32_t BYTE_MV = 101, INT_MV = 32741, LONG_MV = 2147483621;
constexpr uint32_t FLOAT_MV_BITS = 0x7F000000u;

// The unbiased exponent of x (1023 for the missing values and above: the
// exponent field 0x7FE, or 0x7FF for infinities and NaN).
inline int exponent_of(double x) { return static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7FF) - 1023; }

// The letter number of a double missing value: the byte at bits 40 to 47.
inline uint32_t letter_of(double x) { return static_cast<uint32_t>((std::bit_cast<uint64_t>(x) >> 40) & 0xFF); }

// The code of an integer type for x: max_exp is the largest exponent whose
// values may fit (6 byte, 14 int, 30 long).
inline int32_t int_code(double x, int max_exp, int32_t dot)
{
    const int e = exponent_of(x);
    if (e == 1023) {  // missing: the field 0x7FE, whatever the sign
        const uint32_t k = letter_of(x);
        return k <= 26 ? dot + static_cast<int32_t>(k) : dot;
    }
    if (e > max_exp) return dot;  // out of range, infinities, NaN
    const int32_t t = static_cast<int32_t>(x);
    return t > dot ? dot : t;
}

// The double missing value with letter (v - dot) mod 256.
inline double missing_of(int32_t v, int32_t dot)
{
    const uint64_t k = static_cast<uint32_t>(v - dot) & 0xFFu;
    return std::bit_cast<double>(MV_BITS | k << 40);
}

}  // namespace

double num_round(double x, double unit)
{
    if (unit == 0) return x;
    if (mv_is_missing(unit)) return MV_SYS;
    if (mv_is_missing(x)) return x;
    return std::floor(x / unit + HALF) * unit;
}

int32_t num_round_int(double x)
{
    const double r = num_round(x, ONE);
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483647.0) return -2147483647;
    return static_cast<int32_t>(r);
}

int32_t num_round_long(double x)
{
    const double r = num_round(x, ONE);
    if (r > 2147483620.0) return LONG_MV;
    if (r < -2147483647.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

int32_t num_round_int32(double x)
{
    const double r = num_round(x, ONE);
    if (r > 2147483647.0) return INT32_MAX;
    if (r < -2147483648.0 || std::isnan(r)) return INT32_MIN;
    return static_cast<int32_t>(r);
}

double num_trunc(double x)
{
    if (mv_is_missing(x)) return x;
    const double f = std::floor(x);
    return (f >= 0 || f == x) ? f : f + ONE;
}

double num_floor(double x) { return mv_is_missing(x) ? x : std::floor(x); }

double num_ceil(double x)
{
    if (mv_is_missing(x)) return x;
    const double f = std::floor(x);
    if (f != x && (f < 0 || x > 0)) return f + ONE;
    return f;
}

int8_t num_double_to_byte(double x) { return static_cast<int8_t>(int_code(x, 6, BYTE_MV)); }
int16_t num_double_to_int(double x) { return static_cast<int16_t>(int_code(x, 14, INT_MV)); }
int32_t num_double_to_long(double x) { return int_code(x, 30, LONG_MV); }

int num_double_to_float(float* out, double x)
{
    const int e = exponent_of(x);
    if (e < -127) {  // zero, subnormal and tiny values
        *out = 0.0f;
        return 0;
    }
    if (e < 127) {
        const float f = static_cast<float>(x);
        // A value just below 2^127 rounds up to 2^127, which is the float
        // missing code: it is stored and reported as . rather than left as
        // a non-missing report over a missing cell.
        if (std::fabs(f) < 0x1p127f) {
            *out = f;
            return 0;
        }
        *out = std::bit_cast<float>(FLOAT_MV_BITS);
        return 1;
    }
    if (e == 1023) {  // missing: the letter moves under the float's missing exponent
        const uint64_t frac = std::bit_cast<uint64_t>(x) & 0xFFFFFFFFFFFFFULL;
        *out = std::bit_cast<float>(FLOAT_MV_BITS | static_cast<uint32_t>(frac >> 29));
        return 1;
    }
    *out = std::bit_cast<float>(FLOAT_MV_BITS);
    return 1;
}

double num_byte_to_double(int8_t v) { return v > 100 ? missing_of(v, BYTE_MV) : v; }
double num_int_to_double(int16_t v) { return v > 32740 ? missing_of(v, INT_MV) : v; }
double num_long_to_double(int32_t v) { return v > 2147483620 ? missing_of(v, LONG_MV) : v; }

double num_float_to_double(const float* f)
{
    const uint32_t bits = std::bit_cast<uint32_t>(*f);
    if (((bits >> 23) & 0xFF) == 254) {  // magnitude in [2^127, 2^128)
        const uint64_t frac = bits & 0x7FFFFFu;
        return std::bit_cast<double>(MV_BITS | frac << 29);
    }
    return static_cast<double>(*f);
}

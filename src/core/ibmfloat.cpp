#include "core/ibmfloat.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/missing.h"

namespace {

uint32_t get_be32(const unsigned char* b)
{
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

void put_be32(unsigned char* b, uint32_t v)
{
    b[0] = static_cast<unsigned char>(v >> 24);
    b[1] = static_cast<unsigned char>(v >> 16);
    b[2] = static_cast<unsigned char>(v >> 8);
    b[3] = static_cast<unsigned char>(v);
}

void reverse8(unsigned char* dst, const unsigned char* src)
{
    for (int i = 0; i < 8; ++i) dst[i] = src[7 - i];
}

void ibm_to_ieee(const unsigned char* in, unsigned char* out)
{
    memset(out, 0, 8);
    bool rest_zero = true;
    for (int i = 1; i < 8; ++i) rest_zero = rest_zero && in[i] == 0;
    if (in[0] != 0 && rest_zero) {  // a missing value
        out[0] = out[1] = 0xFF;
        out[2] = static_cast<unsigned char>(~in[0]);
        return;
    }
    uint32_t x1 = get_be32(in), x2 = get_be32(in + 4);
    if (x1 == 0 && x2 == 0) return;
    // Normalise the fraction so that its leading one lands on bit 20.
    int shift = (x1 & 0x00800000) ? 3 : (x1 & 0x00400000) ? 2 : (x1 & 0x00200000) ? 1 : 0;
    uint32_t f1 = (x1 & 0x00FFFFFF) >> shift;
    uint32_t f2 = shift > 0 ? (x2 >> shift) | ((x1 & 7) << (32 - shift)) : x2;
    f1 &= ~0x00100000u;  // the implied leading one
    int32_t e = ((static_cast<int32_t>((x1 >> 24) & 0x7F) - 65) * 4) + shift + 1023;
    f1 |= (x1 & 0x80000000u) | ((static_cast<uint32_t>(e) & 0x7FF) << 20);
    put_be32(out, f1);
    put_be32(out + 4, f2);
}

void ieee_to_ibm(const unsigned char* in, unsigned char* out)
{
    memset(out, 0, 8);
    if (in[0] == 0xFF && in[1] == 0xFF) {  // a missing value
        out[0] = in[2] == 0x2D ? 0x6D : static_cast<unsigned char>(~in[2]);
        return;
    }
    uint32_t i1 = get_be32(in), i2 = get_be32(in + 4);
    if (i1 == 0 && i2 == 0) return;
    int e = static_cast<int>((i1 >> 20) & 0x7FF);
    uint32_t sign = i1 & 0x80000000u;
    if (e < 763) return;  // below the smallest IBM number (and -0, subnormals): zero
    if (e > 1271) {       // above the largest: the largest of the same sign
        memset(out, 0xFF, 8);
        out[0] = static_cast<unsigned char>(sign ? 0xFF : 0x7F);
        return;
    }
    uint32_t f1 = (i1 & 0x000FFFFF) | 0x00100000;
    uint32_t f2 = i2;
    int s = (e + 1) & 3;
    if (s > 0) {
        f1 = (f1 << s) | (f2 >> (32 - s));
        f2 <<= s;
    }
    // (e - 1023) rounded down to a multiple of 4 is the power of 2 of the
    // IBM exponent; the fraction was shifted to make up the difference.
    int32_t pow2 = (e - 1023) & ~3;
    uint32_t hi = sign | static_cast<uint32_t>(pow2 / 4 + 65) << 24 | f1;
    put_be32(out, hi);
    put_be32(out + 4, f2);
}

// x rounded to the nearest integer, halves up.
double round_half_up(double x) { return std::floor(x + 0.5); }

// Nearest integer of x when x is one to within a relative 1e-5.
bool near_integer(double x, double* out)
{
    double r = round_half_up(x);
    double scale = r > 1 ? r : 1;
    if (std::fabs(r - x) / scale >= 1e-5) return false;
    *out = r;
    return true;
}

// The natural logarithm of the gamma function.
double lngamma(double x) { return std::lgamma(x); }

}  // namespace

int num_convert_ibm(const void* in, int from, void* out, int to)
{
    if (from == 0) from = NUM_KIND_NATIVE;
    if (to == 0) to = NUM_KIND_NATIVE;
    if (from < 1 || from > 3) return -1;
    if (to < 1 || to > 3) return -2;
    unsigned char src[8], res[8];
    memcpy(src, in, 8);
    if (from == NUM_KIND_NATIVE && to != NUM_KIND_NATIVE) {
        unsigned char t[8];
        reverse8(t, src);
        memcpy(src, t, 8);
        from = NUM_KIND_IEEE_BE;
    }
    if (from == to) {
        memcpy(out, src, 8);
        return 0;
    }
    if (from == NUM_KIND_IBM) ibm_to_ieee(src, res);
    else if (to == NUM_KIND_IBM) ieee_to_ibm(src, res);
    else memcpy(res, src, 8);  // big-endian IEEE to native
    if (to == NUM_KIND_NATIVE) {
        unsigned char t[8];
        reverse8(t, res);
        memcpy(res, t, 8);
    }
    memcpy(out, res, 8);
    return 0;
}

double num_comb(double n, double k)
{
    if (mv_is_missing(n) || mv_is_missing(k) || std::isnan(n) || std::isnan(k)) return MV_SYS;
    double N, K;
    if (!near_integer(n, &N) || !near_integer(k, &K)) return MV_SYS;
    if (N < 0 || K < 0 || K > N) return MV_SYS;
    if (N == 0) return 1;
    if (N - K < K) K = N - K;
    if (K == 0) return 1;
    if (N > 1000) {
        double a = N + 1, b = N + 1 - K;
        if (a * std::log(a) - b * std::log(b) - K * std::log(K) - 1 > std::log(1e300)) return MV_SYS;
    }
    double c = N - K + 1;
    for (double m = 2; m <= K; ++m) c = c * (N - K + m) / m;
    return round_half_up(c);
}

double num_lnfactorial(double n)
{
    if (mv_is_missing(n) || std::isnan(n)) return MV_SYS;
    double N;
    if (!near_integer(n, &N) || N < 0) return MV_SYS;
    if (N == 0) return 0;
    if (N > 166) return lngamma(N + 1);
    double f = 1;
    for (double m = 2; m <= N; ++m) f *= m;
    return std::log(f);
}

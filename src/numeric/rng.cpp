// The three uniform generators. KISS32 combines a congruential generator,
// a three-shift xorshift and two multiply-with-carry generators; MT64 is
// MT19937-64 with its usual tempering and initialisation; the oldest one
// keeps its state in the settings (set_old_seed, which seed0 writes).
#include "numeric/rng.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/settings.h"

namespace {

constexpr uint32_t KISS_X0 = 123456789u, KISS_Y0 = 521288629u, KISS_Z0 = 362436069u, KISS_W0 = 2262615u;
constexpr int MT_N = 312, MT_M = 156;
constexpr uint64_t MT_MATRIX = 0xB5026F5AA96619E9ULL;
constexpr uint64_t MT_UPPER = 0xFFFFFFFF80000000ULL, MT_LOWER = 0x7FFFFFFFULL;
constexpr double MAXDOUBLE = 0x1.fffffffffffffp+1022;
constexpr double MINDOUBLE = -0x1.fffffffffffffp+1022;

struct rng_state_t {
    uint32_t x = KISS_X0, y = KISS_Y0, z = KISS_Z0, w = KISS_W0;
    int16_t code = 5;
    uint64_t mt[MT_N] = {};
    int32_t mti = MT_N + 1;
    int16_t mt_mark = 0;
};
rng_state_t S;

// Which of KISS32 (false) and MT64 (true) a draw of this kind uses.
inline bool use_mt(int kind)
{
    if (kind == 2) return true;
    if (kind == 1) return false;
    return set_rng == 3 || (set_rng == 1 && set_userversion >= 1400);
}

#if defined(__GNUC__)
#define RNG_INLINE inline __attribute__((always_inline))
#else
#define RNG_INLINE inline
#endif

// One word of the twist: the upper bit of hi, the lower 31 bits of lo, and
// the word far ahead (or already renewed) that the recurrence folds in.
RNG_INLINE uint64_t mt_twist(uint64_t hi, uint64_t lo, uint64_t far)
{
    const uint64_t x = (hi & MT_UPPER) | (lo & MT_LOWER);
    return far ^ (x >> 1) ^ ((0 - (x & 1)) & MT_MATRIX);
}

// Renews all 312 words. The recurrence reads word i + 156 (not yet renewed)
// for the first half and word i - 156 (renewed by the first half) for the
// second, so neither loop carries a dependency shorter than 156 words and
// both run as vector code; the loops' counts are multiples of the widest
// vector, and the last words (the very last wraps around to word 0) follow.
RNG_INLINE void mt_twist_all(uint64_t* mt)
{
    constexpr int HALF = MT_N - MT_M, TAIL = MT_N - 4;
    for (int i = 0; i < HALF; ++i) mt[i] = mt_twist(mt[i], mt[i + 1], mt[i + MT_M]);
    for (int i = HALF; i < TAIL; ++i) mt[i] = mt_twist(mt[i], mt[i + 1], mt[i - HALF]);
    for (int i = TAIL; i < MT_N - 1; ++i) mt[i] = mt_twist(mt[i], mt[i + 1], mt[i - HALF]);
    mt[MT_N - 1] = mt_twist(mt[MT_N - 1], mt[0], mt[MT_M - 1]);
}

void mt_fill()
{
    mt_twist_all(S.mt);
    S.mti = 0;
}

RNG_INLINE uint64_t mt_temper(uint64_t x)
{
    x ^= (x >> 29) & 0x5555555555555555ULL;
    x ^= (x << 17) & 0x71D67FFFEDA60000ULL;
    x ^= (x << 37) & 0xFFF7EEE000000000ULL;
    return x ^ (x >> 43);
}

// ((r >> 12) + 0.5) 2^-52 without an integer-to-double conversion (which
// has no vector form on the base instruction set): the 52 bits as the
// fraction of a double in [1,2) give 1 + v 2^-52, and taking 1 away and
// adding 2^-53 is exact at every step, so the value is the same double.
RNG_INLINE double mt_unit(uint64_t r)
{
    uint64_t bits = (r >> 12) | 0x3FF0000000000000ULL;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return (d - 1.0) + 0x1p-53;
}

// What a tempered word becomes in a fill: a uniform or the raw word.
struct mt_as_unit {
    using type = double;
    RNG_INLINE double operator()(uint64_t w) const { return mt_unit(mt_temper(w)); }
};
struct mt_as_word {
    using type = uint64_t;
    RNG_INLINE uint64_t operator()(uint64_t w) const { return mt_temper(w); }
};

// n outputs as n single draws give them, and the state they leave: whole
// renewals of the words tempered straight into out, the words left of a
// renewal taken first. Integer and exact floating-point steps only, so
// every instruction set gives the same values.
template <class Conv>
RNG_INLINE void mt64_fill_body(typename Conv::type* __restrict out, int64_t n)
{
    const Conv conv;
    if (S.mti == MT_N + 1) rng_mt64_seed(123456789);
    uint64_t* __restrict mt = S.mt;
    int mti = S.mti;
    while (n > 0) {
        if (mti >= MT_N) {
            mt_twist_all(mt);
            mti = 0;
        }
        const int take = static_cast<int>(n < MT_N - mti ? n : MT_N - mti);
        const uint64_t* w = mt + mti;
        // A count that is a multiple of 4 lets the compiler make vector code
        // without a scalar tail; the last few words follow.
        const int body = take & ~3;
        for (int i = 0; i < body; ++i) out[i] = conv(w[i]);
        for (int i = body; i < take; ++i) out[i] = conv(w[i]);
        mti += take;
        out += take;
        n -= take;
    }
    S.mti = mti;
}

template <class Conv>
void mt64_fill_base(typename Conv::type* out, int64_t n)
{
    mt64_fill_body<Conv>(out, n);
}

// The same code for 256-bit vectors, taken when the processor has them.
#if defined(__GNUC__) && defined(__x86_64__)
template <class Conv>
__attribute__((target("avx2"))) void mt64_fill_avx2(typename Conv::type* out, int64_t n)
{
    mt64_fill_body<Conv>(out, n);
}
bool have_avx2()
{
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return yes;
}
#endif

template <class Conv>
void mt64_fill(typename Conv::type* out, int64_t n)
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (have_avx2()) return mt64_fill_avx2<Conv>(out, n);
#endif
    mt64_fill_base<Conv>(out, n);
}

// KISS32's four words in registers for a run of draws.
struct kiss_regs {
    uint32_t x, y, z, w;
    uint32_t next()
    {
        x = 69069u * x + 1234567u;
        y ^= y << 13;
        y ^= y >> 17;
        y ^= y << 5;
        z = 65184u * (z & 65535u) + (z >> 16);
        w = 63663u * (w & 65535u) + (w >> 16);
        return (w << 16) + x + y + z;
    }
};

void kiss32_uniform_fill(double* out, int64_t n)
{
    kiss_regs k{S.x, S.y, S.z, S.w};
    if (S.code == 5) {
        for (int64_t i = 0; i < n; ++i) {
            uint32_t o = k.next();
            while (o == 0) o = k.next();
            out[i] = o * 0x1p-32;
        }
    } else {
        for (int64_t i = 0; i < n; ++i) out[i] = k.next() * 0x1p-32;
    }
    S.x = k.x;
    S.y = k.y;
    S.z = k.z;
    S.w = k.w;
}

void kiss32_next_fill(uint32_t* out, int64_t n)
{
    kiss_regs k{S.x, S.y, S.z, S.w};
    for (int64_t i = 0; i < n; ++i) out[i] = k.next();
    S.x = k.x;
    S.y = k.y;
    S.z = k.z;
    S.w = k.w;
}

void old_uniform_fill(double* out, int64_t n)
{
    uint32_t s = static_cast<uint32_t>(set_old_seed);
    for (int64_t i = 0; i < n; ++i) {
        s = (s * 69069u) & 0x7FFFFFFFu;
        out[i] = s * 0x1p-31;
    }
    set_old_seed = static_cast<int32_t>(s);
}

int hexval(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool all_hex(const char* s, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (hexval(s[i]) < 0) return false;
    return true;
}

uint64_t read_hex(const char* s, int n)
{
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 4) | static_cast<uint64_t>(hexval(s[i]));
    return v;
}

uint64_t draw64(bool mt)
{
    if (mt) return rng_mt64_next();
    uint64_t word[2];
    for (uint64_t& h : word) {
        const uint32_t o1 = rng_kiss32_next(), o2 = rng_kiss32_next(), o3 = rng_kiss32_next();
        h = (o1 & ~3u) + (o2 > 0x80000000u ? 2u : 0u) + (o3 > 0x80000000u ? 1u : 0u);
    }
    return (word[0] << 32) | word[1];
}

}  // namespace

// ---- Draws ------------------------------------------------------------------------------

double rng_old_uniform()
{
    uint32_t s = static_cast<uint32_t>(set_old_seed);
    s = (s * 69069u) & 0x7FFFFFFFu;
    set_old_seed = static_cast<int32_t>(s);
    return s * 0x1p-31;
}

uint32_t rng_kiss32_next()
{
    S.x = 69069u * S.x + 1234567u;
    S.y ^= S.y << 13;
    S.y ^= S.y >> 17;
    S.y ^= S.y << 5;
    S.z = 65184u * (S.z & 65535u) + (S.z >> 16);
    S.w = 63663u * (S.w & 65535u) + (S.w >> 16);
    return (S.w << 16) + S.x + S.y + S.z;
}

double rng_kiss32_uniform()
{
    uint32_t o = rng_kiss32_next();
    if (S.code == 5)
        while (o == 0) o = rng_kiss32_next();
    return o * 0x1p-32;
}

uint64_t rng_mt64_next()
{
    if (S.mti >= MT_N) {
        if (S.mti == MT_N + 1) rng_mt64_seed(123456789);
        mt_fill();
    }
    return mt_temper(S.mt[S.mti++]);
}

double rng_mt64_uniform() { return (static_cast<double>(rng_mt64_next() >> 12) + 0.5) * 0x1p-52; }

bool rng_kind_is_mt64(int kind) { return use_mt(kind); }

double rng_uniform(int kind)
{
    if (set_version < 320 || set_userversion < 320) return rng_old_uniform();
    return use_mt(kind) ? rng_mt64_uniform() : rng_kiss32_uniform();
}

void rng_uniform_fill(int kind, double* out, int64_t n)
{
    if (n <= 0) return;
    if (set_version < 320 || set_userversion < 320) old_uniform_fill(out, n);
    else if (use_mt(kind)) mt64_fill<mt_as_unit>(out, n);
    else kiss32_uniform_fill(out, n);
}

void rng_old_uniform_fill(double* out, int64_t n)
{
    if (n > 0) old_uniform_fill(out, n);
}

void rng_kiss32_uniform_fill(double* out, int64_t n)
{
    if (n > 0) kiss32_uniform_fill(out, n);
}

void rng_mt64_uniform_fill(double* out, int64_t n)
{
    if (n > 0) mt64_fill<mt_as_unit>(out, n);
}

void rng_mt64_next_fill(uint64_t* out, int64_t n)
{
    if (n > 0) mt64_fill<mt_as_word>(out, n);
}

void rng_kiss32_next_fill(uint32_t* out, int64_t n)
{
    if (n > 0) kiss32_next_fill(out, n);
}

rng_source rng_uniform_source(int kind)
{
    if (set_version < 320 || set_userversion < 320) return RNG_SRC_OLD;
    return use_mt(kind) ? RNG_SRC_MT64 : RNG_SRC_KISS32;
}

double rng_uniform_ab(int kind, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b) || mv_is_missing(a) || mv_is_missing(b)) return MV_SYS;
    if (a < MINDOUBLE || a > MAXDOUBLE || b < MINDOUBLE || b > MAXDOUBLE || a > b) return MV_SYS;
    if (b - a < 0x1p-51) return MV_SYS;
    const double u = use_mt(kind) ? rng_mt64_uniform() : rng_kiss32_uniform();
    return b * u + a - u * a;
}

double rng_uniformint(int kind, double a, double b)
{
    if (!std::isfinite(a) || !std::isfinite(b) || mv_is_missing(a) || mv_is_missing(b)) return MV_SYS;
    const double fa = std::floor(a), fb = std::floor(b);
    constexpr double LIM = 0x1p53;
    if (fb < fa || fa < -LIM || fb > LIM) return MV_SYS;
    const int64_t lo = static_cast<int64_t>(fa), hi = static_cast<int64_t>(fb);
    if (lo == hi) return static_cast<double>(lo);
    const uint64_t span = static_cast<uint64_t>(hi - lo);
    if (span > (uint64_t{1} << 54)) return MV_SYS;
    int e = 1;
    while ((uint64_t{1} << e) < span + 1) ++e;
    const bool mt = use_mt(kind);
    for (;;) {
        const uint64_t d = draw64(mt) >> (64 - e);
        if (d <= span) return static_cast<double>(lo + static_cast<int64_t>(d));
    }
}

// ---- KISS32 seeding and state ------------------------------------------------------------

void rng_kiss32_seed(int32_t seed)
{
    S.x = seed < 0 ? 0u - static_cast<uint32_t>(seed) : static_cast<uint32_t>(seed);
    S.y = KISS_Y0;
    S.z = KISS_Z0;
    S.w = KISS_W0;
    if (seed != 123456789)
        for (int i = 0; i < 100; ++i) rng_kiss32_uniform();
    S.code = static_cast<int16_t>(rng_kiss32_code_of_version(set_version));
}

void rng_hex_bytes(char* dst, uint64_t value, int n)
{
    static const char DIGITS[] = "0123456789abcdef";
    for (int i = 0; i < 2 * n; ++i) dst[i] = DIGITS[(value >> (4 * (2 * n - 1 - i))) & 15];
}

std::string rng_state_abbrev(const char* text)
{
    // Byte offsets of the characters' first bytes.
    std::vector<size_t> starts;
    const size_t n = std::strlen(text);
    for (size_t i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) starts.push_back(i);
    if (starts.size() <= 25) return text;
    return std::string(text, starts[19]) + "..." + std::string(text + starts[starts.size() - 3]);
}

uint32_t rng_state_check(const char* text, int n)
{
    uint32_t h = 0;
    for (int i = 0; i < n; ++i) h = 31u * h + static_cast<unsigned char>(text[i]);
    return h % 20009u;
}

char* rng_kiss32_state_str(char* buf)
{
    buf[0] = 'X';
    rng_hex_bytes(buf + 1, S.x, 4);
    rng_hex_bytes(buf + 9, S.y, 4);
    rng_hex_bytes(buf + 17, S.z, 4);
    rng_hex_bytes(buf + 25, S.w, 4);
    rng_hex_bytes(buf + 33, static_cast<uint16_t>(S.code), 2);
    rng_hex_bytes(buf + 37, rng_state_check(buf, 37), 2);
    buf[41] = '\0';
    return buf;
}

int rng_kiss32_set_state(const char* text)
{
    const size_t n = strlen(text);
    if ((n != 41 && n != 37) || text[0] != 'X' || !all_hex(text, 1, static_cast<int>(n))) return 1;
    int code = 1;
    const int body = static_cast<int>(n) - 4;
    if (read_hex(text + body, 4) != rng_state_check(text, body)) return 1;
    if (n == 41) {
        code = static_cast<int>(read_hex(text + 33, 4));
        if (code < 1 || code > 5) return 1;
    }
    S.x = static_cast<uint32_t>(read_hex(text + 1, 8));
    S.y = static_cast<uint32_t>(read_hex(text + 9, 8));
    S.z = static_cast<uint32_t>(read_hex(text + 17, 8));
    S.w = static_cast<uint32_t>(read_hex(text + 25, 8));
    S.code = static_cast<int16_t>(code);
    return 0;
}

int rng_kiss32_code_of_version(int v)
{
    if (v <= 1110) return 1;
    if (v == 1120) return 2;
    if (v == 1200) return 3;
    if (v >= 1201 && v <= 1399) return 4;
    return 5;
}

int rng_kiss32_version_of_code(int c)
{
    switch (c) {
    case 1: return 1110;
    case 2: return 1120;
    case 3: return 1200;
    case 4: return 1210;
    default: return 1400;
    }
}

int rng_kiss32_code() { return S.code; }

// ---- MT64 seeding and state ---------------------------------------------------------------

void rng_mt64_seed(int32_t seed)
{
    // The absolute value in 32 bits: the most negative seed stays negative
    // and widens with its sign.
    const int32_t a = seed < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(seed)) : seed;
    S.mt[0] = static_cast<uint64_t>(static_cast<int64_t>(a));
    for (int i = 1; i < MT_N; ++i)
        S.mt[i] = 6364136223846793005ULL * (S.mt[i - 1] ^ (S.mt[i - 1] >> 62)) + static_cast<uint64_t>(i);
    S.mti = MT_N;
    S.mt_mark = 1;
}

int rng_mt64_state_kind(int) { return 1; }

char* rng_mt64_state_str(char* buf)
{
    buf[0] = 'X';
    buf[1] = 'A';
    buf[2] = 'A';
    char* p = buf + 3;
    for (int i = 0; i < MT_N; ++i, p += 16) rng_hex_bytes(p, S.mt[i], 8);
    rng_hex_bytes(p, static_cast<uint16_t>(S.mt_mark), 2);
    rng_hex_bytes(p + 4, static_cast<uint32_t>(S.mti), 4);
    rng_hex_bytes(p + 12, rng_state_check(buf, 5007), 2);
    buf[5011] = '\0';
    return buf;
}

int rng_mt64_set_state(const char* text)
{
    if (strlen(text) != RNG_MT64_STATE_LEN || text[0] != 'X' || !all_hex(text, 3, RNG_MT64_STATE_LEN)) return 1;
    if (read_hex(text + 5007, 4) != rng_state_check(text, 5007)) return 1;
    const char* tail = text + 3 + 16 * MT_N;
    if (read_hex(tail, 4) != 1) return 1;
    // An index past the words would read outside them at the next draw.
    // 313 is the never-seeded state that a fresh session reports: taking it
    // back makes the next draw seed first, as it did the first time.
    const uint64_t index = read_hex(tail + 4, 8);
    if (index > MT_N + 1) return 1;
    for (int i = 0; i < MT_N; ++i) S.mt[i] = read_hex(text + 3 + 16 * i, 16);
    S.mt_mark = 1;
    S.mti = static_cast<int32_t>(index);
    return 0;
}

void rng_startup(int version)
{
    S = rng_state_t{};
    S.code = static_cast<int16_t>(rng_kiss32_code_of_version(version));
    // The state text records the kind from the start, so that a state
    // taken before the first draw can be set back.
    S.mt_mark = static_cast<int16_t>(rng_mt64_state_kind(version));
    set_old_seed = 1001;
}

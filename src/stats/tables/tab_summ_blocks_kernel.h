// The block sums of summarize, written once over a pack of four doubles
// and compiled twice: in tab_summ_blocks.cpp for the baseline instruction set
// (a pack is two 2-double registers) and in tab_summ_blocks_avx2.cpp, built
// with AVX2, where a pack is one 4-double register. Only those two files
// (and the kernel's unit test) include this header.
//
// Everything here has internal linkage (in summ_kernel, apart from the
// names of the files it is compiled with), and the code uses no inline
// function of another header (the compensation step is repeated below):
// an inline function with external linkage compiled in the AVX2 file could
// otherwise be the copy the linker keeps for the whole program, and run on
// a processor without AVX2. Every product is rounded before it is added
// (the AVX2 file is built without fused multiply-add), so both builds give
// the same bits as the scalar sums of stat_ksum.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/missing.h"
#include "stats/tables/tab_summ_blocks.h"

// The AVX2 build of the kernel, present on x86-64 (the caller checks that
// the processor has AVX2).
stat_summ_block stat_summ_block_sums_avx2(const double* x, const double* w, int32_t m, bool squares);
int32_t stat_summ_count_valid_avx2(const double* x, int32_t n);

namespace {
namespace summ_kernel {

// One step of stat_ksum::add, bit for bit (see stat_neumaier_step).
struct ksum1 {
    double sum = 0, comp = 0;
    void add(double x)
    {
        const double old = sum;
        sum = old + x;
        const uint64_t e_old = (__builtin_bit_cast(uint64_t, old) >> 52) & 0x7FF;
        const uint64_t e_x = (__builtin_bit_cast(uint64_t, x) >> 52) & 0x7FF;
        if (e_old < e_x)
            comp = ((x - sum) + old) + comp;
        else
            comp = ((old - sum) + x) + comp;
    }
};

// Four running sums joined as stat_ksum4::total joins them.
double joined(const ksum1 (&k)[4])
{
    ksum1 t;
    for (const ksum1& s : k) {
        t.add(s.sum);
        t.add(s.comp);
    }
    return t.sum + t.comp;
}

#if defined(__AVX2__)
using pack = double __attribute__((vector_size(32)));
using pack_mask = int64_t __attribute__((vector_size(32)));

inline pack load(const double* p)
{
    pack v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline pack splat(double a) { return pack{a, a, a, a}; }
inline double lane(const pack& v, int l) { return v[l]; }
inline pack pick(pack_mask m, pack a, pack b)
{
    return __builtin_bit_cast(pack, (m & __builtin_bit_cast(pack_mask, a)) | (~m & __builtin_bit_cast(pack_mask, b)));
}
// The exponent bits alone: as doubles they are 0, a power of two or
// infinity, and order as the exponents do.
inline pack exponent_of(pack x)
{
    constexpr int64_t e = 0x7FF0000000000000LL;
    return __builtin_bit_cast(pack, __builtin_bit_cast(pack_mask, x) & pack_mask{e, e, e, e});
}
inline int32_t count_true(pack_mask m) { return static_cast<int32_t>(-(m[0] + m[1] + m[2] + m[3])); }
#else
using half = double __attribute__((vector_size(16)));
using half_mask = int64_t __attribute__((vector_size(16)));
struct pack {
    half lo, hi;
};
struct pack_mask {
    half_mask lo, hi;
};
inline pack operator+(pack a, pack b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline pack operator-(pack a, pack b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline pack operator*(pack a, pack b) { return {a.lo * b.lo, a.hi * b.hi}; }
inline pack_mask operator<(pack a, pack b) { return {a.lo < b.lo, a.hi < b.hi}; }
inline pack_mask operator>(pack a, pack b) { return {a.lo > b.lo, a.hi > b.hi}; }

inline pack load(const double* p)
{
    pack v;
    std::memcpy(&v.lo, p, sizeof v.lo);
    std::memcpy(&v.hi, p + 2, sizeof v.hi);
    return v;
}
inline pack splat(double a) { return {half{a, a}, half{a, a}}; }
inline double lane(const pack& v, int l) { return l < 2 ? v.lo[l] : v.hi[l - 2]; }
inline half pick_half(half_mask m, half a, half b)
{
    return __builtin_bit_cast(half, (m & __builtin_bit_cast(half_mask, a)) | (~m & __builtin_bit_cast(half_mask, b)));
}
inline pack pick(pack_mask m, pack a, pack b) { return {pick_half(m.lo, a.lo, b.lo), pick_half(m.hi, a.hi, b.hi)}; }
inline pack exponent_of(pack x)
{
    constexpr int64_t e = 0x7FF0000000000000LL;
    const half_mask bits = {e, e};
    return {__builtin_bit_cast(half, __builtin_bit_cast(half_mask, x.lo) & bits),
            __builtin_bit_cast(half, __builtin_bit_cast(half_mask, x.hi) & bits)};
}
inline int32_t count_true(pack_mask m) { return static_cast<int32_t>(-(m.lo[0] + m.lo[1] + m.hi[0] + m.hi[1])); }
#endif

// The four running sums, one per lane, stepped together.
struct ksum_pack {
    pack sum = splat(0);
    pack comp = splat(0);
    void add(pack x)
    {
        const pack old = sum;
        sum = old + x;
        comp = pick(exponent_of(old) < exponent_of(x), (x - sum) + old, (old - sum) + x) + comp;
    }
    void lanes(ksum1 (&k)[4]) const
    {
        for (int l = 0; l < 4; ++l) {
            k[l].sum = lane(sum, l);
            k[l].comp = lane(comp, l);
        }
    }
};

// x < m ? x : m and x > m ? x : m, lane by lane.
inline pack keep_min(pack x, pack m) { return pick(x < m, x, m); }
inline pack keep_max(pack x, pack m) { return pick(x > m, x, m); }

// Of the values equal to the extreme v, the first: equal doubles have the
// same bits but for zeros, so a block whose extreme is 0 keeps the first
// of its zeros, +0 or -0, as a scan in order would.
double first_equal(const double* x, int32_t m, double v)
{
    if (v != 0) return v;
    for (int32_t i = 0; i < m; ++i)
        if (x[i] == 0) return x[i];
    return v;
}

stat_summ_block block_sums(const double* x, const double* w, int32_t m, bool squares)
{
    stat_summ_block r{};
    r.m = m;
    if (m <= 0) return r;
    const int32_t m4 = m & ~3;
    ksum_pack S4, W4;
    pack mn4 = splat(x[0]), mx4 = mn4;
    if (!w) {
        for (int32_t i = 0; i < m4; i += 4) {
            const pack a = load(x + i);
            S4.add(a);
            mn4 = keep_min(a, mn4);
            mx4 = keep_max(a, mx4);
        }
    } else {
        for (int32_t i = 0; i < m4; i += 4) {
            const pack a = load(x + i), wa = load(w + i);
            S4.add(a * wa);
            W4.add(wa);
            mn4 = keep_min(a, mn4);
            mx4 = keep_max(a, mx4);
        }
    }
    ksum1 S[4], W[4];
    S4.lanes(S);
    W4.lanes(W);
    double mn = x[0], mx = x[0];
    for (int l = 0; l < 4; ++l) {
        mn = lane(mn4, l) < mn ? lane(mn4, l) : mn;
        mx = lane(mx4, l) > mx ? lane(mx4, l) : mx;
    }
    for (int32_t i = m4; i < m; ++i) {
        if (w) {
            S[0].add(x[i] * w[i]);
            W[0].add(w[i]);
        } else {
            S[0].add(x[i]);
        }
        mn = x[i] < mn ? x[i] : mn;
        mx = x[i] > mx ? x[i] : mx;
    }
    r.min = first_equal(x, m, mn);
    r.max = first_equal(x, m, mx);
    r.sum = joined(S);
    r.wsum = w ? joined(W) : static_cast<double>(m);
    r.wsum_plain = w ? W[0].sum + W[1].sum + W[2].sum + W[3].sum : static_cast<double>(m);
    if (!squares) return r;

    const double a = (r.wsum != 0 && __builtin_isfinite(r.sum / r.wsum)) ? r.sum / r.wsum : x[0];
    const pack av = splat(a);
    ksum_pack D4, Q4;
    if (!w) {
        for (int32_t i = 0; i < m4; i += 4) {
            const pack e = load(x + i) - av;
            D4.add(e);
            Q4.add(e * e);
        }
    } else {
        for (int32_t i = 0; i < m4; i += 4) {
            const pack e = load(x + i) - av;
            const pack we = load(w + i) * e;
            D4.add(we);
            Q4.add(we * e);
        }
    }
    ksum1 D[4], Q[4];
    D4.lanes(D);
    Q4.lanes(Q);
    for (int32_t i = m4; i < m; ++i) {
        const double e = x[i] - a;
        const double we = w ? w[i] * e : e;
        D[0].add(we);
        Q[0].add(we * e);
    }
    r.centre = a;
    r.dev = joined(D);
    r.sq = joined(Q);
    return r;
}

int32_t count_valid(const double* x, int32_t n)
{
    const pack top = splat(MV_SYS);
    int32_t c = 0, i = 0;
    for (; i + 4 <= n; i += 4) c += count_true(load(x + i) < top);
    for (; i < n; ++i) c += x[i] < MV_SYS;
    return c;
}

}  // namespace summ_kernel
}  // namespace

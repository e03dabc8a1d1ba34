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
void stat_summ_block_sums4_avx2(const double* const* x, const int32_t* m, stat_summ_block* out);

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
inline pack make(double a, double b, double c, double d) { return pack{a, b, c, d}; }
inline pack_mask zero_mask() { return pack_mask{0, 0, 0, 0}; }
// Four rows of four values into their four columns.
inline void transpose(pack r0, pack r1, pack r2, pack r3, pack& c0, pack& c1, pack& c2, pack& c3)
{
    const pack t0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6), t1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const pack t2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6), t3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    c0 = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    c1 = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    c2 = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    c3 = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}
// The lanes g where i < lim[g].
inline pack_mask lanes_below(const int32_t* lim, int32_t i)
{
    const pack_mask at = {i, i, i, i};
    return at < pack_mask{lim[0], lim[1], lim[2], lim[3]};
}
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
inline pack make(double a, double b, double c, double d) { return {half{a, b}, half{c, d}}; }
inline pack_mask zero_mask() { return {half_mask{0, 0}, half_mask{0, 0}}; }
inline pack_mask operator+(pack_mask a, pack_mask b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline void transpose(pack r0, pack r1, pack r2, pack r3, pack& c0, pack& c1, pack& c2, pack& c3)
{
    auto low = [](half a, half b) { return __builtin_shufflevector(a, b, 0, 2); };
    auto high = [](half a, half b) { return __builtin_shufflevector(a, b, 1, 3); };
    c0 = {low(r0.lo, r1.lo), low(r2.lo, r3.lo)};
    c1 = {high(r0.lo, r1.lo), high(r2.lo, r3.lo)};
    c2 = {low(r0.hi, r1.hi), low(r2.hi, r3.hi)};
    c3 = {high(r0.hi, r1.hi), high(r2.hi, r3.hi)};
}
inline pack_mask lanes_below(const int32_t* lim, int32_t i)
{
    const half_mask at = {i, i};
    return {at < half_mask{lim[0], lim[1]}, at < half_mask{lim[2], lim[3]}};
}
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
    // add(x) in the lanes of in alone.
    void add_where(pack_mask in, pack x)
    {
        const pack old = sum, now = old + x;
        const pack c = pick(exponent_of(old) < exponent_of(x), (x - now) + old, (old - now) + x) + comp;
        sum = pick(in, now, old);
        comp = pick(in, c, comp);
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

// block_sums(x[g], nullptr, m[g], false) for four groups g at once, each
// in its own lane: group g's running sum l (of its values l, l + 4, ...,
// then its last m mod 4 for l = 0) is lane g of the pack S[l], stepped
// where the group has the value; the four sums are joined lane by lane as
// joined() joins them. Four values of each group are read at a time and
// turned into four packs of one value of every group, so that x[g] must
// have m[g] + 3 values to read (those past m[g] are not used). A group of
// no values (x[g] may then be null) gets m = 0 alone.
void block_sums4(const double* const* x, const int32_t* m, stat_summ_block* out)
{
    static const double none[4] = {0, 0, 0, 0};
    const double* p[4];
    int32_t m4[4], tail[4], steps = 0, tails = 0;
    for (int g = 0; g < 4; ++g) {
        p[g] = m[g] > 0 ? x[g] : none;
        m4[g] = m[g] & ~3;
        tail[g] = m[g] - m4[g];
        steps = m4[g] > steps ? m4[g] : steps;
        tails = tail[g] > tails ? tail[g] : tails;
    }
    ksum_pack S0, S1, S2, S3;
    const pack first = make(p[0][0], p[1][0], p[2][0], p[3][0]);
    pack mn = first, mx = first;
    if (m[0] == m[1] && m[0] == m[2] && m[0] == m[3]) {
        // Groups of one length: every lane has every step's values.
        for (int32_t i = 0; i < steps; i += 4) {
            pack c0, c1, c2, c3;
            transpose(load(p[0] + i), load(p[1] + i), load(p[2] + i), load(p[3] + i), c0, c1, c2, c3);
            S0.add(c0);
            S1.add(c1);
            S2.add(c2);
            S3.add(c3);
            mn = keep_min(c3, keep_min(c2, keep_min(c1, keep_min(c0, mn))));
            mx = keep_max(c3, keep_max(c2, keep_max(c1, keep_max(c0, mx))));
        }
    } else {
        for (int32_t i = 0; i < steps; i += 4) {
            pack c0, c1, c2, c3;
            transpose(load(i < m4[0] ? p[0] + i : none), load(i < m4[1] ? p[1] + i : none),
                      load(i < m4[2] ? p[2] + i : none), load(i < m4[3] ? p[3] + i : none), c0, c1, c2, c3);
            // A lane without the step's values takes its first value for
            // the extremes.
            const pack_mask in = lanes_below(m4, i);
            S0.add_where(in, c0);
            S1.add_where(in, c1);
            S2.add_where(in, c2);
            S3.add_where(in, c3);
            mn = keep_min(pick(in, c3, first), keep_min(pick(in, c2, first), keep_min(pick(in, c1, first), keep_min(pick(in, c0, first), mn))));
            mx = keep_max(pick(in, c3, first), keep_max(pick(in, c2, first), keep_max(pick(in, c1, first), keep_max(pick(in, c0, first), mx))));
        }
    }
    if (tails > 0) {
        // The last m mod 4 values of each group, read four at a time too.
        pack c[4];
        transpose(load(p[0] + m4[0]), load(p[1] + m4[1]), load(p[2] + m4[2]), load(p[3] + m4[3]), c[0], c[1], c[2],
                  c[3]);
        for (int32_t t = 0; t < tails; ++t) {
            const pack_mask in = lanes_below(tail, t);
            S0.add_where(in, c[t]);
            mn = keep_min(pick(in, c[t], first), mn);
            mx = keep_max(pick(in, c[t], first), mx);
        }
    }
    ksum_pack T;
    T.add(S0.sum);
    T.add(S0.comp);
    T.add(S1.sum);
    T.add(S1.comp);
    T.add(S2.sum);
    T.add(S2.comp);
    T.add(S3.sum);
    T.add(S3.comp);
    const pack sum = T.sum + T.comp;
    for (int g = 0; g < 4; ++g) {
        stat_summ_block& r = out[g];
        r = stat_summ_block{};
        r.m = m[g];
        if (m[g] <= 0) continue;
        r.min = first_equal(p[g], m[g], lane(mn, g));
        r.max = first_equal(p[g], m[g], lane(mx, g));
        r.sum = lane(sum, g);
        r.wsum = r.wsum_plain = static_cast<double>(m[g]);
    }
}

int32_t count_valid(const double* x, int32_t n)
{
    const pack top = splat(MV_SYS);
    int32_t c = 0, i = 0;
    // The masks (all ones where a value counts) summed lane by lane: each
    // lane falls by one per value counted.
    pack_mask lanes = zero_mask();
    for (; i + 4 <= n; i += 4) lanes = lanes + (load(x + i) < top);
    c = count_true(lanes);
    for (; i < n; ++i) c += x[i] < MV_SYS;
    return c;
}

}  // namespace summ_kernel
}  // namespace

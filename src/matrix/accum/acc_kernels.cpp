/*
 * Does the arithmetic on column blocks of doubles (dot products, centring, products, weighted
 * residuals and squares) and turns strided records into such blocks. The public functions at the
 * end choose a form at run time from the processor's features and the current limit, then run a
 * vector helper or a plain loop. The record reader has no plain loop: it returns the element where
 * it stopped and its caller goes on from there. Where weights say which elements count, a weight
 * of 0 means out, and that element is stored or summed as 0. The limit and the processor answers
 * are the state kept between calls.
 */
#include "matrix/accum/acc_kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "core/missing.h"
#include "numeric/ksum.h"

namespace {

// The widest vector form allowed (acc_kernels_limit).
int widest = 2;

// The processor is asked once, at the first call, but the limit is tested at every call, so a
// later acc_kernels_limit takes effect at once.
bool has_avx2()
{
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return yes && widest >= 1;
}

// Asks for avx512f alone, so the eight-lane code must keep to the instructions of that set. A
// limit of 1 turns this form off and leaves the four-lane ones on.
bool has_avx512()
{
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") != 0);
    return yes && widest >= 2;
}

// A GNU vector type: operators work lane by lane, and a single lane can be indexed, which the tail
// loop and the final addition rely on.
typedef double v4 __attribute__((vector_size(32)));

// N dot products of a with the columns b + c * ld: lane k of column c's
// vector is stat_dot4's running sum s<k>, each term multiplied and added on
// its own, the tail added to lane 0, the lanes added as stat_dot4 adds them.
template <int N>
__attribute__((target("avx2"))) void dots_avx2(const double* __restrict a, const double* __restrict b, size_t ld,
                                               int64_t n, double* out)
{
    // The N sums advance together so that one load of a serves N columns. No column's sum depends
    // on another's, so how columns are grouped into calls does not change a result.
    v4 s[N];
    for (int c = 0; c < N; ++c) s[c] = v4{0, 0, 0, 0};
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        v4 av;
        // memcpy is the unaligned load here: neither a nor b has to start on a 32-byte boundary.
        memcpy(&av, a + i, sizeof av);
        for (int c = 0; c < N; ++c) {
            v4 bv;
            memcpy(&bv, b + c * ld + i, sizeof bv);
            s[c] += av * bv;
        }
    }
    // With n = 6, elements 0 to 3 go to lanes 0 to 3, and elements 4 and 5 are both added to lane
    // 0, in that order.
    for (; i < n; ++i)
        for (int c = 0; c < N; ++c) s[c][0] += a[i] * b[c * ld + i];
    for (int c = 0; c < N; ++c) out[c] = (s[c][0] + s[c][1]) + (s[c][2] + s[c][3]);
}

__attribute__((target("avx2"))) void centre_avx2(double* x, const double* w, double c, int64_t n)
{
    const __m256d cv = _mm256_set1_pd(c), zero = _mm256_setzero_pd();
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) {
        // The unordered comparison is true for a NaN weight, just as != is in the tail loop, so an
        // element is treated alike wherever it falls. Masking the difference clears every bit,
        // which stores +0.0.
        const __m256d in = _mm256_cmp_pd(_mm256_loadu_pd(w + i), zero, _CMP_NEQ_UQ);
        _mm256_storeu_pd(x + i, _mm256_and_pd(in, _mm256_sub_pd(_mm256_loadu_pd(x + i), cv)));
    }
    for (; i < n; ++i) x[i] = w[i] != 0 ? x[i] - c : 0;
}

// out may be the same array as a or b, as resid_avx2 calls it: each group is loaded before it is
// stored.
__attribute__((target("avx2"))) void mul_avx2(double* out, const double* a, const double* b, int64_t n)
{
    int64_t i = 0;
    for (; i + 4 <= n; i += 4) _mm256_storeu_pd(out + i, _mm256_mul_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    for (; i < n; ++i) out[i] = a[i] * b[i];
}

__attribute__((target("avx2"))) void resid_avx2(double* e, const double* y, size_t ld, const double* c, size_t K,
                                                const double* w, int64_t n)
{
    // Holds the column numbers of one block of at most 64, so K itself has no limit. K = 130 takes
    // three rounds: columns 1 to 64, 65 to 128, then 129.
    size_t cols[64];
    int64_t i = 0;
    for (size_t j0 = 1; j0 < K; j0 += 64) {
        // The columns a block of elements at a time, each element through
        // the columns in their order.
        size_t m = 0;
        // Zero coefficients are dropped once here, not tested per element. It also matters for the
        // value: an infinity or NaN in such a column would turn the residual into NaN if it were
        // multiplied by 0.
        for (size_t j = j0; j < K && j < j0 + 64; ++j)
            if (c[j - 1] != 0) cols[m++] = j;
        // The first round starts from y and later ones from the partial residual in e, so each
        // element meets its columns in ascending order across rounds. A first round with no
        // columns left still copies y into e.
        const double* src = j0 == 1 ? y : e;
        for (i = 0; i + 4 <= n; i += 4) {
            __m256d ev = _mm256_loadu_pd(src + i);
            for (size_t k = 0; k < m; ++k)
                ev = _mm256_sub_pd(ev, _mm256_mul_pd(_mm256_loadu_pd(y + cols[k] * ld + i), _mm256_set1_pd(c[cols[k] - 1])));
            _mm256_storeu_pd(e + i, ev);
        }
        for (; i < n; ++i) {
            double v = src[i];
            for (size_t k = 0; k < m; ++k) v -= y[cols[k] * ld + i] * c[cols[k] - 1];
            e[i] = v;
        }
    }
    // With K of 0 or 1 the loop over rounds never runs, so e has to be filled from y here before
    // the weights are applied.
    if (K <= 1 && n > 0) memcpy(e, y, static_cast<size_t>(n) * sizeof *e);
    mul_avx2(e, e, w, n);
}

// Two lanes: the even elements' sum and the odd elements'.
__attribute__((target("avx2"))) double wsq_avx2(const double* e, const double* w, int64_t n)
{
    __m128d q = _mm_setzero_pd();
    const __m128d zero = _mm_setzero_pd();
    int64_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d ev = _mm_loadu_pd(e + i), wv = _mm_loadu_pd(w + i);
        const __m128d in = _mm_cmp_pd(wv, zero, _CMP_NEQ_UQ);
        // The division is done in both lanes, even by a weight of 0, which gives an infinity or
        // NaN. The mask must therefore clear the lane before it is added to the sum.
        q = _mm_add_pd(q, _mm_and_pd(in, _mm_div_pd(_mm_mul_pd(ev, ev), wv)));
    }
    double q0 = q[0];
    const double q1 = q[1];
    // An odd n leaves one element, and its index is even, so it belongs to the even sum: n = 5
    // gives elements 0, 2 and 4 to q0 and 1 and 3 to q1.
    for (; i < n; ++i) q0 += w[i] != 0 ? e[i] * e[i] / w[i] : 0;
    return q0 + q1;
}

__attribute__((target("avx512f"))) uint32_t read_groups_avx512(const char* rec, uint64_t stride, uint32_t i,
                                                               uint32_t end, size_t K, const int32_t* offs,
                                                               const double* ctr, double* vals, size_t len,
                                                               double* w, bool mark, const char* run_end)
{
    const auto s = static_cast<int64_t>(stride);
    // Byte distances from the first record, hence the gather scale of 1. The arguments run from
    // the highest lane down, so lane 0 is the record at rec.
    const __m512i at = _mm512_set_epi64(7 * s, 6 * s, 5 * s, 4 * s, 3 * s, 2 * s, s, 0);
    const __m512d zero = _mm512_setzero_pd(), one = _mm512_set1_pd(1.0), sys = _mm512_set1_pd(MV_SYS);
    const uint64_t ahead = 32 * stride;
    for (; i + 8 <= end; i += 8, rec += 8 * stride) {
        // The request is for the group 32 records on, four rounds of this loop ahead. It may lie
        // past the run, which is why run_end goes along.
        acc_prefetch_group(rec + ahead, stride, K, offs, run_end);
        if (mark) {
            // Every record starts as in and loses its bit at a cell not below MV_SYS; the ordered
            // comparison also fails on NaN. Values are stored at once, before a later column can
            // still drop the record.
            __mmask8 in = 0xff;
            for (size_t j = 0; j < K; ++j) {
                const __m512d v = _mm512_i64gather_pd(at, rec + offs[j], 1);
                in &= _mm512_cmp_pd_mask(v, sys, _CMP_LT_OQ);
                _mm512_storeu_pd(vals + j * len + i, _mm512_sub_pd(v, _mm512_set1_pd(ctr[j])));
            }
            _mm512_storeu_pd(w + i, _mm512_maskz_mov_pd(in, one));
            // Only a dropped record needs this second pass. If record 2 has a missing cell, in is
            // 0xfb, its weight is 0 and lane 2 of all K blocks is cleared, including columns that
            // held good values.
            if (in != 0xff)
                for (size_t j = 0; j < K; ++j)
                    _mm512_mask_storeu_pd(vals + j * len + i, static_cast<__mmask8>(~in), zero);
        } else {
            // Here the weights alone decide. Cells are not tested, so a missing value in a record
            // with a nonzero weight is centred and stored like any other.
            const __mmask8 in = _mm512_cmp_pd_mask(_mm512_loadu_pd(w + i), zero, _CMP_NEQ_UQ);
            for (size_t j = 0; j < K; ++j) {
                const __m512d v = _mm512_i64gather_pd(at, rec + offs[j], 1);
                _mm512_storeu_pd(vals + j * len + i, _mm512_maskz_sub_pd(in, v, _mm512_set1_pd(ctr[j])));
            }
        }
    }
    // Up to seven elements can remain before end, and they are left to the caller.
    return i;
}

// Four records' columns into their blocks at element at_i, cell(j) the
// four values of column j: with mark, the weights from the cells (a record
// with a missing cell is out, its columns 0); without, the weights in w
// say which records are in.
template <class Cell>
__attribute__((target("avx2"), always_inline)) inline void put_four(size_t K, const double* ctr, double* vals,
                                                                    size_t len, double* w, bool mark, uint32_t at_i,
                                                                    const Cell& cell)
{
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), sys = _mm256_set1_pd(MV_SYS);
    if (mark) {
        __m256d in = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
        for (size_t j = 0; j < K; ++j) {
            const __m256d v = cell(j);
            in = _mm256_and_pd(in, _mm256_cmp_pd(v, sys, _CMP_LT_OQ));
            _mm256_storeu_pd(vals + j * len + at_i, _mm256_sub_pd(v, _mm256_set1_pd(ctr[j])));
        }
        _mm256_storeu_pd(w + at_i, _mm256_and_pd(in, one));
        // The blocks are already written, so they are reloaded and masked, but only when at least
        // one of the four records is out.
        if (_mm256_movemask_pd(in) != 0xf)
            for (size_t j = 0; j < K; ++j) {
                double* x = vals + j * len + at_i;
                _mm256_storeu_pd(x, _mm256_and_pd(in, _mm256_loadu_pd(x)));
            }
        return;
    }
    const __m256d in = _mm256_cmp_pd(_mm256_loadu_pd(w + at_i), zero, _CMP_NEQ_UQ);
    for (size_t j = 0; j < K; ++j)
        _mm256_storeu_pd(vals + j * len + at_i, _mm256_and_pd(in, _mm256_sub_pd(cell(j), _mm256_set1_pd(ctr[j]))));
}

// Column j of four records stride bytes apart from base, gathered.
struct gathered_cells {
    const char* base;
    const int32_t* offs;
    __m256i at;
    __attribute__((target("avx2"))) __m256d operator()(size_t j) const
    {
        return _mm256_i64gather_pd(reinterpret_cast<const double*>(base + offs[j]), at, 1);
    }
};

// As read_groups_avx512, four records to a vector.
__attribute__((target("avx2"))) uint32_t read_groups_avx2(const char* rec, uint64_t stride, uint32_t i, uint32_t end,
                                                          size_t K, const int32_t* offs, const double* ctr,
                                                          double* vals, size_t len, double* w, bool mark,
                                                          const char* run_end)
{
    const auto s = static_cast<int64_t>(stride);
    const __m256i at = _mm256_set_epi64x(3 * s, 2 * s, s, 0);
    const uint64_t ahead = 32 * stride;
    for (; i + 8 <= end; i += 8, rec += 8 * stride) {
        acc_prefetch_group(rec + ahead, stride, K, offs, run_end);
        for (uint32_t h = 0; h < 8; h += 4) {
            const char* base = rec + h * stride;
            put_four(K, ctr, vals, len, w, mark, i + h, gathered_cells{base, offs, at});
        }
    }
    return i;
}

// The cells the reader takes lie in a window of whole doubles of each
// record: from the lowest offset, every one a multiple of 8 bytes on, the
// window at most WINDOW_MAX doubles.
constexpr size_t WINDOW_MAX = 16;
struct cell_window {
    int32_t from = 0;              // byte offset of the window in a record
    int32_t doubles = 0;           // its length
    int32_t at[64] = {};           // the window's double of column j
};

// Offsets 8, 24 and 16 give from = 8, doubles = 3 and at = 0, 2, 1: columns may come in any order
// and may repeat. On false, win may be partly filled and must not be used.
bool window_of(size_t K, const int32_t* offs, cell_window* win)
{
    // K = 0 would leave offs[0] unread-worthy, and more than 64 columns would overrun at.
    if (K == 0 || K > 64) return false;
    int32_t lo = offs[0], hi = offs[0];
    for (size_t j = 1; j < K; ++j) {
        lo = std::min(lo, offs[j]);
        hi = std::max(hi, offs[j]);
    }
    if (static_cast<size_t>(hi - lo) / 8 + 1 > WINDOW_MAX) return false;
    for (size_t j = 0; j < K; ++j) {
        if ((offs[j] - lo) % 8 != 0) return false;
        win->at[j] = (offs[j] - lo) / 8;
    }
    win->from = lo;
    win->doubles = (hi - lo) / 8 + 1;
    return true;
}

// Column j of four records, turned into columns already.
struct turned_cells {
    const double (*col)[4];
    const int32_t* at;
    __attribute__((target("avx2"))) __m256d operator()(size_t j) const { return _mm256_load_pd(col[at[j]]); }
};

// As read_groups_avx2, where the cells lie in a window of whole doubles:
// four records' windows are read as rows of four doubles (the last row
// only as far as the window reaches) and turned into columns in the
// registers, in place of a gather per column.
__attribute__((target("avx2"))) uint32_t read_groups_window_avx2(const char* rec, uint64_t stride, uint32_t i,
                                                                 uint32_t end, size_t K, const cell_window& win,
                                                                 const double* ctr, double* vals, size_t len, double* w,
                                                                 bool mark, const int32_t* offs, const char* run_end)
{
    const uint64_t ahead = 32 * stride;
    const int32_t tiles = (win.doubles + 3) / 4;
    // The lanes of the last tile that lie in the window.
    const int32_t tail = win.doubles - 4 * (tiles - 1);
    // A masked load does not touch the lanes left out, so nothing beyond the window is read, even
    // at the last record. A window of 6 doubles has two tiles and tail = 2, so lanes 0 and 1 of
    // the second are read.
    const __m256i last_lanes = _mm256_set_epi64x(tail > 3 ? -1 : 0, tail > 2 ? -1 : 0, tail > 1 ? -1 : 0, -1);
    // The alignment is required: the columns are stored and reloaded with the aligned
    // instructions.
    alignas(32) double col[WINDOW_MAX][4];
    for (; i + 8 <= end; i += 8, rec += 8 * stride) {
        acc_prefetch_group(rec + ahead, stride, K, offs, run_end);
        for (uint32_t h = 0; h < 8; h += 4) {
            const char* base = rec + h * stride + win.from;
            for (int32_t t = 0; t < tiles; ++t) {
                __m256d r[4];
                for (int k = 0; k < 4; ++k) {
                    const auto* p = reinterpret_cast<const double*>(base + k * stride + 32 * t);
                    r[k] = t + 1 < tiles ? _mm256_loadu_pd(p) : _mm256_maskload_pd(p, last_lanes);
                }
                // A 4 x 4 transpose. a holds doubles 0 and 2 of records 0 and 1, and c those of
                // records 2 and 3; joining their low halves gives double 0 of all four records,
                // their high halves double 2. b and d give doubles 1 and 3 likewise.
                const __m256d a = _mm256_unpacklo_pd(r[0], r[1]), b = _mm256_unpackhi_pd(r[0], r[1]);
                const __m256d c = _mm256_unpacklo_pd(r[2], r[3]), d = _mm256_unpackhi_pd(r[2], r[3]);
                _mm256_store_pd(col[4 * t], _mm256_permute2f128_pd(a, c, 0x20));
                if (4 * t + 1 < win.doubles) _mm256_store_pd(col[4 * t + 1], _mm256_permute2f128_pd(b, d, 0x20));
                if (4 * t + 2 < win.doubles) _mm256_store_pd(col[4 * t + 2], _mm256_permute2f128_pd(a, c, 0x31));
                if (4 * t + 3 < win.doubles) _mm256_store_pd(col[4 * t + 3], _mm256_permute2f128_pd(b, d, 0x31));
            }
            put_four(K, ctr, vals, len, w, mark, i + h, turned_cells{col, win.at});
        }
    }
    return i;
}

}  // namespace

void acc_kernels_limit(int isa) { widest = isa; }

void acc_dots(const double* a, const double* b, size_t ld, size_t nb, int64_t n, double* out)
{
    size_t c = 0;
    if (has_avx2()) {
        // Seven columns take one call for four and one for three.
        for (; c + 4 <= nb; c += 4) dots_avx2<4>(a, b + c * ld, ld, n, out + c);
        switch (nb - c) {
        case 3: dots_avx2<3>(a, b + c * ld, ld, n, out + c); return;
        case 2: dots_avx2<2>(a, b + c * ld, ld, n, out + c); return;
        case 1: dots_avx2<1>(a, b + c * ld, ld, n, out + c); return;
        default: return;
        }
    }
    for (; c < nb; ++c) out[c] = stat_dot4(a, b + c * ld, n);
}

void acc_centre(double* x, const double* w, double c, int64_t n)
{
    if (has_avx2()) {
        centre_avx2(x, w, c, n);
        return;
    }
    for (int64_t i = 0; i < n; ++i) x[i] = w[i] != 0 ? x[i] - c : 0;
}

void acc_mul(double* out, const double* a, const double* b, int64_t n)
{
    if (has_avx2()) {
        mul_avx2(out, a, b, n);
        return;
    }
    for (int64_t i = 0; i < n; ++i) out[i] = a[i] * b[i];
}

void acc_resid(double* e, const double* y, size_t ld, const double* c, size_t K, const double* w, int64_t n)
{
    if (has_avx2()) {
        resid_avx2(e, y, ld, c, K, w, n);
        return;
    }
    if (n > 0) memcpy(e, y, static_cast<size_t>(n) * sizeof *e);
    // Goes column by column over all elements, where the vector form takes a few elements through
    // all columns. Each element still sees the same subtractions in the same order, so the results
    // agree.
    for (size_t j = 1; j < K; ++j) {
        const double cj = c[j - 1];
        if (cj == 0) continue;
        const double* xj = y + j * ld;
        for (int64_t i = 0; i < n; ++i) e[i] -= xj[i] * cj;
    }
    for (int64_t i = 0; i < n; ++i) e[i] *= w[i];
}

double acc_wsq(const double* e, const double* w, int64_t n)
{
    if (has_avx2()) return wsq_avx2(e, w, n);
    // Two sums, though one would do for a plain loop, because the order of additions has to match
    // the two lanes of wsq_avx2.
    double q0 = 0, q1 = 0;
    int64_t i = 0;
    for (; i + 2 <= n; i += 2) {
        q0 += w[i] != 0 ? e[i] * e[i] / w[i] : 0;
        q1 += w[i + 1] != 0 ? e[i + 1] * e[i + 1] / w[i + 1] : 0;
    }
    for (; i < n; ++i) q0 += w[i] != 0 ? e[i] * e[i] / w[i] : 0;
    return q0 + q1;
}

bool acc_vector_reader() { return has_avx512() || has_avx2(); }

uint32_t acc_read_groups(const char* rec, uint64_t stride, uint32_t i, uint32_t end, size_t K, const int32_t* offs,
                         const double* ctr, double* vals, size_t len, double* w, bool mark, const char* run_end)
{
    cell_window win;
    // The layout is tried before the vector width: cells close together use the four-lane window
    // form even where eight lanes are available, and the gathers serve the scattered ones.
    if (has_avx2() && window_of(K, offs, &win))
        return read_groups_window_avx2(rec, stride, i, end, K, win, ctr, vals, len, w, mark, offs, run_end);
    if (has_avx512()) return read_groups_avx512(rec, stride, i, end, K, offs, ctr, vals, len, w, mark, run_end);
    if (has_avx2()) return read_groups_avx2(rec, stride, i, end, K, offs, ctr, vals, len, w, mark, run_end);
    return i;
}

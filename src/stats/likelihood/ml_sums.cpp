/*
 * Sums weighted columns, and products of pairs of columns, over the observations that use marks.
 * ml_vec_sum, ml_sym_sum and ml_cross_sum hand piece_sums an accumulator for a range of
 * observations; it runs weighted_blocks, which reads the columns, forms the weights and passes
 * each block back for the arithmetic. ml_bysum_same and ml_bysum_cross instead go through
 * by_groups one observation at a time and add a product of sums per group. Observations are
 * numbered from 1, while use, g, w and the group arrays are indexed from 0. A return of 1 means a
 * break; *missing is set but not cleared here.
 */
#include "stats/likelihood/ml_sums.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"

namespace {

// Observations a piece of the parallel sums covers, and the block whose
// columns are read at once.
constexpr int64_t ML_PIECE = 1 << 15;
// A piece is 128 blocks, so a short block can occur only at the end of the data.
constexpr int32_t ML_BLOCK = 256;

// The columns of one block: variable columns read, the constant 1. Row j
// of cols holds column j's values.
struct block_cols {
    std::vector<double> cols;
    int32_t n = 0;
    // At least one column is allocated, so the buffer is not empty for a set without columns.
    // col(2) starts at element 512.
    explicit block_cols(int32_t ncol) : cols(static_cast<size_t>(std::max(ncol, 1)) * ML_BLOCK), n(ncol) {}
    double* col(int32_t j) { return cols.data() + static_cast<size_t>(j) * ML_BLOCK; }
};

void read_block(const ml_colset& x, int64_t first, int32_t count, block_cols* bc)
{
    for (int32_t j = 0; j < x.nvar; ++j) x.fill(x.ctx, j, first, count, bc->col(j));
    // The constant sits after the variables, so the buffer needs nvar + 1 columns when cons is
    // set.
    if (x.cons) std::fill(bc->col(x.nvar), bc->col(x.nvar) + count, 1.0);
}

// The weight of each observation of the block that counts: g * w, or 0
// for one that does not count or meets a missing value (*miss set).
void block_weights(const ml_colset* sets[2], block_cols* bcs[2], int64_t first, int32_t count, const uint8_t* use,
                   const double* g, const double* w, const double* extra, double* u, bool* miss)
{
    for (int32_t i = 0; i < count; ++i) {
        // Index into the 0-based arrays: with first = 257, i = 0 is observation 257 at o = 256.
        const int64_t o = first + i - 1;
        u[i] = 0;
        if (!use[o]) continue;
        bool ok = true;
        for (int s = 0; s < 2 && ok; ++s) {
            if (!sets[s]) continue;
            for (int32_t j = 0; j < sets[s]->nvar && ok; ++j) ok = bcs[s]->col(j)[i] < MV_SYS;
        }
        const double gi = g ? g[o] : 1.0;
        const double wi = w ? w[o] : 1.0;
        // The tests are negated so that a NaN, which compares false with everything, counts as
        // missing too. A null g or w has already become 1.
        if (!ok || !(gi < MV_SYS) || !(wi < MV_SYS) || (extra && !(extra[o] < MV_SYS))) {
            *miss = true;
            continue;
        }
        u[i] = gi * wi;
    }
    // Values at observations that add nothing must not reach the sums.
    for (int s = 0; s < 2; ++s) {
        // A zero weight is not enough by itself, since a NaN times 0 is still NaN. The constant
        // column needs no clearing because it is finite.
        if (!sets[s]) continue;
        for (int32_t j = 0; j < sets[s]->nvar; ++j) {
            double* c = bcs[s]->col(j);
            for (int32_t i = 0; i < count; ++i)
                if (u[i] == 0) c[i] = 0;
        }
    }
}

// Walks observations first..last in blocks: reads the columns of each set
// given, weighs the block, and hands body(count, u) the weights.
template <class Body>
void weighted_blocks(const ml_colset* sets[2], block_cols* bcs[2], int64_t first, int64_t last, const uint8_t* use,
                     const double* g, const double* w, bool* miss, Body body)
{
    double u[ML_BLOCK];
    // For first = 1 and last = 600 the blocks start at 1, 257 and 513, the last with a count of
    // 88.
    for (int64_t o = first; o <= last; o += ML_BLOCK) {
        const auto count = static_cast<int32_t>(std::min<int64_t>(ML_BLOCK, last - o + 1));
        for (int s = 0; s < 2; ++s)
            if (sets[s]) read_block(*sets[s], o, count, bcs[s]);
        block_weights(sets, bcs, o, count, use, g, w, nullptr, u, miss);
        body(count, u);
    }
}

// The three observation sums share one frame: pieces of ML_PIECE
// observations, each with its partial sums, added in piece order.
template <class Accum>
int32_t piece_sums(int64_t N, int32_t size, double* out, bool* missing, Accum accum, bool serial = false)
{
    const int64_t pieces = par_slices(N, ML_PIECE);
    // Each piece writes to its own stretch of size doubles, so threads share no sums and need no
    // lock; the memory grows with pieces times size.
    std::vector<double> part(static_cast<size_t>(std::max<int64_t>(pieces, 1)) * static_cast<size_t>(size), 0.0);
    // Bytes rather than vector<bool>, whose packed bits would make neighbouring pieces write to
    // the same memory.
    std::vector<uint8_t> miss(static_cast<size_t>(std::max<int64_t>(pieces, 1)), 0);
    // Break is polled between chunks of pieces on the calling thread.
    const int64_t chunk = ML_PIECE * 16;
    for (int64_t c0 = 0; c0 < N; c0 += chunk) {
        util_poll_events();
        // Leaves before anything is added to out or *missing, so both are as the caller passed
        // them after a break.
        if (break_flag) return 1;
        const int64_t n = std::min(chunk, N - c0);
        auto body = [&](int64_t, int64_t lo, int64_t hi) {
            // chunk is a multiple of ML_PIECE, which keeps piece numbers distinct across chunks:
            // c0 = 524288 and lo = 32768 give piece 17.
            const int64_t piece = (c0 + lo) / ML_PIECE;
            bool m = false;
            // The half-open, 0-based lo..hi becomes an inclusive, 1-based range: 0..32768 is
            // passed as 1..32768.
            accum(c0 + lo + 1, c0 + hi, part.data() + static_cast<size_t>(piece) * static_cast<size_t>(size), &m);
            miss[static_cast<size_t>(piece)] = m ? 1 : 0;
        };
        if (serial)
            for (int64_t lo = 0; lo < n; lo += ML_PIECE) body(lo / ML_PIECE, lo, std::min(n, lo + ML_PIECE));
        else
            par_for(n, ML_PIECE, body);
    }
    // Adding in piece order rather than in order of completion keeps rounding independent of
    // thread timing. The sums are added to what out already holds, so a caller wanting a plain
    // total must clear it first.
    for (int64_t p = 0; p < pieces; ++p) {
        const double* src = part.data() + static_cast<size_t>(p) * static_cast<size_t>(size);
        for (int32_t i = 0; i < size; ++i) out[i] += src[i];
        if (miss[static_cast<size_t>(p)]) *missing = true;
    }
    return 0;
}

}  // namespace

// s[j] gains the sum of column j times g times w. Values 2 and 5 with g 0.5 and 1 and w 1 and 3
// add 1 + 15 = 16.
int32_t ml_vec_sum(const ml_colset& x, int64_t N, const uint8_t* use, const double* g, const double* w, double* s,
                   bool* missing, bool serial)
{
    const int32_t n = x.n();
    return piece_sums(N, n, s, missing, [&](int64_t first, int64_t last, double* acc, bool* miss) {
        // Created inside the accumulator so that pieces running at once do not share column
        // buffers.
        block_cols bc(n);
        const ml_colset* sets[2] = {&x, nullptr};
        block_cols* bcs[2] = {&bc, nullptr};
        weighted_blocks(sets, bcs, first, last, use, g, w, miss, [&](int32_t count, const double* u) {
            for (int32_t j = 0; j < n; ++j) {
                const double* c = bc.col(j);
                double t = 0;
                for (int32_t i = 0; i < count; ++i) t += c[i] * u[i];
                acc[j] += t;
            }
        });
    }, serial);
}

// Adds X'DX, D being the diagonal of g times w, to the lower triangle of the n x n row-major H.
// Elements above the diagonal gain only zeros, so a caller needing the full matrix must mirror it.
int32_t ml_sym_sum(const ml_colset& x, int64_t N, const uint8_t* use, const double* g, const double* w, double* H,
                   bool* missing, bool serial)
{
    const int32_t n = x.n();
    return piece_sums(N, n * n, H, missing, [&](int64_t first, int64_t last, double* acc, bool* miss) {
        block_cols bc(n);
        std::vector<double> v(static_cast<size_t>(ML_BLOCK));
        const ml_colset* sets[2] = {&x, nullptr};
        block_cols* bcs[2] = {&bc, nullptr};
        weighted_blocks(sets, bcs, first, last, use, g, w, miss, [&](int32_t count, const double* u) {
            for (int32_t j = 0; j < n; ++j) {
                const double* cj = bc.col(j);
                // Column j is weighted once here and reused for every k, so the weight enters each
                // product a single time.
                for (int32_t i = 0; i < count; ++i) v[static_cast<size_t>(i)] = cj[i] * u[i];
                for (int32_t k = 0; k <= j; ++k) {
                    const double* ck = bc.col(k);
                    double t = 0;
                    for (int32_t i = 0; i < count; ++i) t += v[static_cast<size_t>(i)] * ck[i];
                    acc[static_cast<size_t>(j) * n + k] += t;
                }
            }
        });
    }, serial);
}

// Adds X'DZ to the n x m row-major H, a row per column of x. A missing value in either set drops
// the observation from the whole matrix.
int32_t ml_cross_sum(const ml_colset& x, const ml_colset& z, int64_t N, const uint8_t* use, const double* g,
                     const double* w, double* H, bool* missing, bool serial)
{
    const int32_t n = x.n(), m = z.n();
    return piece_sums(N, n * m, H, missing, [&](int64_t first, int64_t last, double* acc, bool* miss) {
        block_cols bx(n), bz(m);
        std::vector<double> v(static_cast<size_t>(ML_BLOCK));
        const ml_colset* sets[2] = {&x, &z};
        block_cols* bcs[2] = {&bx, &bz};
        weighted_blocks(sets, bcs, first, last, use, g, w, miss, [&](int32_t count, const double* u) {
            for (int32_t r = 0; r < n; ++r) {
                const double* cr = bx.col(r);
                for (int32_t i = 0; i < count; ++i) v[static_cast<size_t>(i)] = cr[i] * u[i];
                for (int32_t c = 0; c < m; ++c) {
                    const double* cc = bz.col(c);
                    double t = 0;
                    for (int32_t i = 0; i < count; ++i) t += v[static_cast<size_t>(i)] * cc[i];
                    acc[static_cast<size_t>(r) * m + c] += t;
                }
            }
        });
    }, serial);
}

namespace {

// The panel kernels walk the observations in order: a group ends where
// the group value changes (compared as doubles) or at N.
template <class Usable, class Add, class Close>
int32_t by_groups(int64_t N, const double* grp, Usable usable, Add add, Close close)
{
    bool open_nonempty = false;
    for (int64_t o = 1; o <= N; ++o) {
        util_poll_tick();
        if (break_flag) return 1;
        // usable must run before add, because it also loads the column values that add reads.
        if (usable(o)) {
            add(o);
            open_nonempty = true;
        }
        // Testing o == N first avoids reading grp[N]. Groups 1 1 2 end at observations 2 and 3.
        // Unused observations still mark boundaries, and a value that returns later starts a new
        // group, so the data must be sorted by group.
        const bool ends = o == N || grp[o - 1] != grp[o];
        if (ends) {
            if (open_nonempty) close();
            open_nonempty = false;
        }
    }
    return 0;
}

// The variable columns of x at observation o into v: false at the first
// missing one (*missing set).
bool read_obs(const ml_colset& x, int64_t o, std::vector<double>& v, bool* missing)
{
    for (int32_t j = 0; j < x.nvar; ++j) {
        // Only the nvar variable slots are written; a constant's slot keeps the 1.0 the caller
        // initialised it with.
        x.fill(x.ctx, j, o, 1, &v[static_cast<size_t>(j)]);
        if (!(v[static_cast<size_t>(j)] < MV_SYS)) {
            *missing = true;
            return false;
        }
    }
    return true;
}

}  // namespace

// For each group adds A * s s' to the lower triangle of H, where s sums the x rows times b and A
// sums a times w. Unlike the piece sums, H is cleared first; after a break it holds just the
// groups closed so far.
int32_t ml_bysum_same(const ml_colset& x, int64_t N, const uint8_t* use, const double* grp, const double* w,
                      const double* a, const double* b, double* H, bool* missing)
{
    const int32_t n = x.n();
    std::vector<double> s(static_cast<size_t>(n), 0.0), xv(static_cast<size_t>(n), 1.0);
    double A = 0;
    std::fill(H, H + static_cast<size_t>(n) * n, 0.0);
    auto usable = [&](int64_t o) {
        // use is tested first, so a missing value in an unmarked observation is neither read nor
        // reported.
        if (!use[o - 1] || !read_obs(x, o, xv, missing)) return false;
        const double wi = w ? w[o - 1] : 1.0;
        if (!(wi < MV_SYS) || !(b[o - 1] < MV_SYS)) {
            *missing = true;
            return false;
        }
        return true;
    };
    auto add = [&](int64_t o) {
        // A missing a counts as 0 and is not reported, so a group may carry its value on one
        // observation. With a = 3, missing, missing, unit weights, a constant only and b = 1, 2,
        // 1, A is 3, s is 4 and H gains 48.
        const double ai = a[o - 1] < MV_SYS ? a[o - 1] : 0.0;
        A += ai * (w ? w[o - 1] : 1.0);
        // The weight goes into A alone; applying it to s as well would count it again in the
        // product.
        for (int32_t j = 0; j < n; ++j) s[static_cast<size_t>(j)] += xv[static_cast<size_t>(j)] * b[o - 1];
    };
    auto close = [&] {
        for (int32_t j = 0; j < n; ++j)
            for (int32_t k = 0; k <= j; ++k)
                H[static_cast<size_t>(j) * n + k] += s[static_cast<size_t>(j)] * A * s[static_cast<size_t>(k)];
        // Both sums restart here, or the next group would include this one.
        A = 0;
        std::fill(s.begin(), s.end(), 0.0);
    };
    const int32_t rc = by_groups(N, grp, usable, add, close);
    return rc;
}

// The same scheme with two sets: each group adds s * A * t', s from x and b, t from z and c, to
// the full n x m H.
int32_t ml_bysum_cross(const ml_colset& x, const ml_colset& z, int64_t N, const uint8_t* use, const double* grp,
                       const double* w, const double* a, const double* b, const double* c, double* H,
                       bool* missing)
{
    const int32_t n = x.n(), m = z.n();
    std::vector<double> s(static_cast<size_t>(n), 0.0), t(static_cast<size_t>(m), 0.0);
    std::vector<double> xv(static_cast<size_t>(n), 1.0), zv(static_cast<size_t>(m), 1.0);
    double A = 0;
    std::fill(H, H + static_cast<size_t>(n) * m, 0.0);
    auto usable = [&](int64_t o) {
        if (!use[o - 1] || !read_obs(x, o, xv, missing) || !read_obs(z, o, zv, missing)) return false;
        const double wi = w ? w[o - 1] : 1.0;
        // A missing b or c drops the observation from s, t and A together, so the three cover the
        // same observations.
        if (!(wi < MV_SYS) || !(b[o - 1] < MV_SYS) || !(c[o - 1] < MV_SYS)) {
            *missing = true;
            return false;
        }
        return true;
    };
    auto add = [&](int64_t o) {
        const double ai = a[o - 1] < MV_SYS ? a[o - 1] : 0.0;
        A += ai * (w ? w[o - 1] : 1.0);
        for (int32_t j = 0; j < n; ++j) s[static_cast<size_t>(j)] += xv[static_cast<size_t>(j)] * b[o - 1];
        for (int32_t k = 0; k < m; ++k) t[static_cast<size_t>(k)] += zv[static_cast<size_t>(k)] * c[o - 1];
    };
    auto close = [&] {
        for (int32_t j = 0; j < n; ++j)
            for (int32_t k = 0; k < m; ++k)
                H[static_cast<size_t>(j) * m + k] += s[static_cast<size_t>(j)] * A * t[static_cast<size_t>(k)];
        A = 0;
        std::fill(s.begin(), s.end(), 0.0);
        std::fill(t.begin(), t.end(), 0.0);
    };
    return by_groups(N, grp, usable, add, close);
}

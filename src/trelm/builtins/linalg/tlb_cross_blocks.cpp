#include "trelm/builtins/linalg/tlb_cross_blocks.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "core/par.h"
#include "numeric/ksum.h"
#include "numeric/lapack_bridge.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Products of fewer terms (rows times result elements) stay on the row
// loop, where the blocks cost more than they save.
constexpr int64_t CB_FLOOR = 4096;
// A result of more elements than this is formed piece after piece with
// BLAS on its own threads; smaller ones on the pieces' threads.
constexpr int64_t CB_WIDE = int64_t(1) << 15;
// The products of the pieces in flight stay within this many doubles.
constexpr int64_t CB_PARTIALS = int64_t(1) << 21;

typedef double cb_v4 __attribute__((vector_size(32)));
typedef int64_t cb_i4 __attribute__((vector_size(32)));

bool cb_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// A data operand read a stretch of rows at a time: an array in place, a
// view into the caller's buffer.
struct cb_data {
    const tl_matrix* m = nullptr;
    const double* d = nullptr;
    int32_t cols = 0;

    void init(const tl_matrix* v)
    {
        m = v;
        cols = v->u2;
        d = v->cu3 ? nullptr : static_cast<const double*>(v->data);
    }
    // Rows lo .. lo + n - 1, row by row, cols doubles each.
    const double* rows(int32_t lo, int32_t n, double* buf) const
    {
        if (d) return d + int64_t(lo) * cols;
        tl_view_read_rows(m, lo, n, 0, cols, buf, cols);
        return buf;
    }
};

// The weights: none (1), one for every row, or one per row.
struct cb_weight {
    enum { NONE, FIXED, PER_ROW } kind = NONE;
    double fixed = 1;
    const tl_matrix* m = nullptr;
    const double* d = nullptr;

    void read(int32_t lo, int32_t n, double* out) const
    {
        if (kind != PER_ROW) {
            std::fill_n(out, n, fixed);
        } else if (d) {
            std::copy_n(d + lo, n, out);
        } else if (m->u2 == 1) {
            tl_view_read_col(m, 0, lo, n, out);
        } else {
            for (int32_t i = 0; i < n; ++i) out[i] = tl_view_get_real(m, 0, lo + i);
        }
    }
};

// The shape of one call and the layout of its packed rows: P holds what
// multiplies a row of the result (X's values, or X's fixed value, then the
// constant), pw doubles a row; Q what lies along it (Z's values, then the
// constant, then zeros up to qw). The symmetric product packs X once, as
// both.
struct cb_plan {
    bool sym = false, quad = false;
    int32_t r = 0;        // rows of the data
    int32_t p = 0, q = 0;  // columns of X and Z (the data part)
    int32_t rx = 0, cz = 0;  // the result's rows and columns
    bool xc = false, zc = false;
    bool x_fixed = false;
    double x_value = 0;
    bool x_tested = false, w_tested = false, none = false;
    const uint8_t* sel = nullptr;
    cb_data X, Z;
    cb_weight W;
    int32_t pw = 0, qw = 0;
    bool parallel = true;  // the pieces may read their rows on several threads
    bool strict = false;   // a row left out or not finite ends the work
    mutable std::atomic<bool> irregular{false};
};

bool cb_viewable(const tl_matrix* v) { return v->cu3 == 0 || tl_view_reads_in_parallel(v); }

void cb_setup(const tlb_cross_args& a, cb_plan& pl)
{
    pl.sym = a.symmetric;
    pl.quad = a.quad;
    pl.sel = a.sel;
    pl.r = a.Z->u1;
    pl.xc = a.xc;
    pl.zc = a.zc;
    pl.X.init(a.X);
    pl.Z.init(a.Z);
    pl.p = a.X->u2;
    pl.q = a.Z->u2;
    pl.x_fixed = !pl.sym && a.X->u1 != pl.r;
    if (pl.x_fixed) pl.x_value = a.X->cu3 ? tl_view_get_real(a.X, 0, 0) : *static_cast<const double*>(a.X->data);
    if (pl.sym) {
        pl.rx = pl.cz = pl.p + (pl.xc ? 1 : 0);
    } else {
        pl.rx = (pl.x_fixed ? 1 : pl.p) + (pl.xc ? 1 : 0);
        pl.cz = pl.q + (pl.zc ? 1 : 0);
    }
    if (a.w) {
        pl.W.m = a.w;
        pl.W.d = a.w->cu3 ? nullptr : static_cast<const double*>(a.w->data);
        if (int64_t(a.w->u1) * a.w->u2 == pl.r) {
            pl.W.kind = cb_weight::PER_ROW;
        } else {
            pl.W.kind = cb_weight::FIXED;
            pl.W.fixed = a.w->cu3 ? tl_view_get_real(a.w, 0, 0) : *pl.W.d;
        }
    }
    // The rows cross() leaves out, when the caller has not chosen them.
    pl.x_tested = a.X->u1 == pl.r && a.X != a.Z;
    pl.w_tested = pl.W.kind == cb_weight::PER_ROW;
    if (pl.x_fixed && mv_is_missing(pl.x_value)) pl.none = true;
    if (a.w && pl.r != 1 && a.w->u1 == 1 && a.w->u2 == 1) {
        pl.w_tested = false;
        if (mv_is_missing(pl.W.fixed)) pl.none = true;
    }
    // The compensated kernel reads four elements of Q at a time.
    const auto pad4 = [](int32_t n) { return (n + 3) & ~3; };
    pl.qw = pl.quad ? pad4(pl.cz) : pl.cz;
    pl.pw = pl.sym ? pl.qw : pl.rx;
    pl.parallel = cb_viewable(a.X) && cb_viewable(a.Z) && (!a.w || cb_viewable(a.w));
    pl.strict = a.irregular != nullptr;
}

// A piece's buffers: the raw rows of a view operand, the weights, and the
// packed rows.
struct cb_buffers {
    std::vector<double> xraw, zraw, wraw;
};

// A stretch of a piece's rows where they lie: rows i0 .. i0 + len - 1 of
// the piece, the first at p, each ld bytes after the one before (a view's
// records need not keep their doubles on 8-byte boundaries).
struct cb_run {
    const char* p;
    int64_t ld;
    int32_t i0, len;
};

// Calls f on the runs that make up rows lo .. lo + n - 1 of D, in order:
// an array in one run, a view's records in place one segment at a time,
// what does not lie in place read into buf.
template <class F>
void cb_each_run(const cb_data& D, int32_t lo, int32_t n, std::vector<double>& buf, F&& f)
{
    const int64_t row = 8 * int64_t(D.cols);
    if (D.d) {
        f(cb_run{reinterpret_cast<const char*>(D.d + int64_t(lo) * D.cols), row, 0, n});
        return;
    }
    int32_t i = 0;
    while (i < n) {
        uint64_t stride = 0;
        int32_t len = 0;
        const char* p = tl_view_rows_in_place_run(D.m, lo + i, n - i, &stride, &len);
        if (!p) break;
        f(cb_run{p, int64_t(stride), i, len});
        i += len;
    }
    if (i < n) {
        buf.resize(static_cast<size_t>(n - i) * D.cols);
        tl_view_read_rows(D.m, lo + i, n - i, 0, D.cols, buf.data(), D.cols);
        f(cb_run{reinterpret_cast<const char*>(buf.data()), row, i, n - i});
    }
}

typedef uint64_t cb_u2 __attribute__((vector_size(16)));

// Copies the p doubles at z to o, telling whether one is missing and
// whether one is not finite. The copy looks only for a biased exponent of
// 0x7FE or more (missing values, infinities and NaNs, and numbers below
// -2^1023), two doubles at a time with integer operations; the rare row
// that has one is looked at again element by element.
inline void cb_copy_row(const char* z, int32_t p, double* o, bool* miss, bool* nonfinite)
{
    // (u & MV_BITS) + 2^53 carries into the sign bit exactly when the
    // exponent bits of MV_BITS are all set.
    const cb_u2 top = {MV_BITS, MV_BITS}, carry = {uint64_t(1) << 53, uint64_t(1) << 53};
    cb_u2 acc = {0, 0};
    int32_t j = 0;
    for (; j + 2 <= p; j += 2) {
        cb_u2 u;
        memcpy(&u, z + 8 * int64_t(j), sizeof u);
        acc |= (u & top) + carry;
        memcpy(o + j, &u, sizeof u);
    }
    uint64_t hi = acc[0] | acc[1];
    if (j < p) {
        uint64_t u;
        memcpy(&u, z + 8 * int64_t(j), sizeof u);
        hi |= (u & MV_BITS) + (uint64_t(1) << 53);
        memcpy(o + j, &u, sizeof u);
    }
    bool ms = false, fs = false;
    if (hi >> 63) {
        for (int32_t k = 0; k < p; ++k) {
            ms |= o[k] >= MV_SYS;
            fs |= !std::isfinite(o[k]);
        }
    }
    *miss = ms;
    *nonfinite = fs;
}

// cb_pack for the symmetric product: X's rows go straight from where they
// lie (an array, a view's records) into P, checked on the way.
int32_t cb_pack_sym(const cb_plan& pl, int32_t lo, int32_t n, cb_buffers& b, double* P, double* wt, bool* odd)
{
    b.wraw.resize(static_cast<size_t>(n));
    double* w = b.wraw.data();
    pl.W.read(lo, n, w);
    // A single weight scales the product once, at the end.
    const bool unit = pl.W.kind != cb_weight::PER_ROW;
    const int32_t p = pl.p;
    int32_t cnt = 0;
    bool bad = false;
    cb_each_run(pl.Z, lo, n, b.zraw, [&](const cb_run& run) {
        for (int32_t k = 0; k < run.len; ++k) {
            const int32_t i = run.i0 + k;
            if (pl.sel && !pl.sel[lo + i]) continue;
            double* o = P + int64_t(cnt) * pl.pw;
            bool miss, nonfinite;
            cb_copy_row(run.p + int64_t(k) * run.ld, p, o, &miss, &nonfinite);
            if (!pl.sel) {
                if (pl.w_tested) miss |= w[i] >= MV_SYS;
                if (miss) continue;  // the next row taken overwrites it
            }
            bad |= nonfinite;
            int32_t j = p;
            if (pl.xc) o[j++] = 1.0;
            for (; j < pl.pw; ++j) o[j] = 0.0;
            wt[cnt] = unit ? 1.0 : w[i];
            ++cnt;
        }
    });
    *odd = bad;
    return cnt;
}

// Packs the rows lo .. lo + n - 1 that take part into P, Q (general
// product) and wt (each row's weight as its products use it), from row 0
// of each; returns how many. *odd is set when a packed value along the
// result's rows (Z, or X of the symmetric product) is not finite: where a
// factor of 0 meets it the row loop leaves the term out, and BLAS would
// multiply it by 0.
int32_t cb_pack(const cb_plan& pl, int32_t lo, int32_t n, cb_buffers& b, double* P, double* Q, double* wt, bool* odd)
{
    if (pl.sym) return cb_pack_sym(pl, lo, n, b, P, wt, odd);
    const bool read_x = !pl.x_fixed;
    if (read_x && !pl.X.d) b.xraw.resize(static_cast<size_t>(n) * pl.p);
    if (!pl.Z.d) b.zraw.resize(static_cast<size_t>(n) * pl.q);
    b.wraw.resize(static_cast<size_t>(n));
    const double* xr = read_x ? pl.X.rows(lo, n, b.xraw.data()) : nullptr;
    const double* zr = pl.Z.rows(lo, n, b.zraw.data());
    double* w = b.wraw.data();
    pl.W.read(lo, n, w);
    const int32_t p = pl.p, q = pl.q;
    int32_t cnt = 0;
    bool bad = false;
    for (int32_t i = 0; i < n; ++i) {
        const double* z = zr + int64_t(i) * q;
        const double* x = read_x ? xr + int64_t(i) * p : nullptr;
        if (pl.sel) {
            if (!pl.sel[lo + i]) continue;
        } else {
            bool miss = false;
            for (int32_t j = 0; j < q; ++j) miss |= z[j] >= MV_SYS;
            if (pl.x_tested)
                for (int32_t j = 0; j < p; ++j) miss |= x[j] >= MV_SYS;
            if (pl.w_tested) miss |= w[i] >= MV_SYS;
            if (miss) continue;
        }
        double* o = P + int64_t(cnt) * pl.pw;
        if (pl.x_fixed)
            o[0] = pl.x_value;
        else
            std::copy_n(x, p, o);
        if (pl.xc) o[pl.rx - 1] = 1.0;
        double* oq = Q + int64_t(cnt) * pl.qw;
        for (int32_t j = 0; j < q; ++j) {
            oq[j] = z[j];
            bad |= !std::isfinite(z[j]);
        }
        int32_t j = q;
        if (pl.zc) oq[j++] = 1.0;
        for (; j < pl.qw; ++j) oq[j] = 0.0;
        wt[cnt] = w[i];
        ++cnt;
    }
    *odd = bad;
    return cnt;
}

// ---- cross(): one BLAS call a piece ----

// The rows a piece: the cuts depend on the widths only. The pieces on the
// pool's threads keep their memory in the cache (and a thread keeps it
// for the next call); a wide product's pieces, one after another, give
// BLAS more rows a call, in memory freed at the end.
int64_t cb_grain(const cb_plan& pl, bool wide)
{
    const int64_t width = std::max<int64_t>(pl.pw + (pl.sym ? 0 : pl.qw), 1);
    return wide ? std::clamp<int64_t>((int64_t(1) << 20) / width, 64, 8192)
                : std::clamp<int64_t>((int64_t(1) << 16) / width, 16, 8192);
}

// The piece's product C (rx x cz, row-major; for the symmetric product
// its lower triangle) from its n packed rows.
void cb_piece_product(const cb_plan& pl, int32_t n, const double* P, const double* Q, const double* wt, bool odd,
                      double* WP, double* C)
{
    const int32_t rx = pl.rx, cz = pl.cz;
    if (n == 0) {
        std::fill_n(C, int64_t(rx) * cz, 0.0);
        return;
    }
    const bool weighted = pl.sym ? pl.W.kind == cb_weight::PER_ROW : pl.W.kind != cb_weight::NONE;
    if (odd) {
        // Row by row, as the accumulation sums, leaving out zero factors.
        std::fill_n(C, int64_t(rx) * cz, 0.0);
        for (int32_t r = 0; r < n; ++r) {
            const double* x = P + int64_t(r) * pl.pw;
            const double w = wt[r];
            if (pl.sym) {
                for (int32_t j = 0; j < pl.p; ++j) {
                    const double v = x[j] * w;
                    if (v == 0) continue;
                    double* c = C + int64_t(j) * cz;
                    for (int32_t l = 0; l <= j; ++l) c[l] += x[l] * v;
                }
                if (pl.xc) {
                    double* c = C + int64_t(pl.p) * cz;
                    for (int32_t l = 0; l <= pl.p; ++l) c[l] += x[l] * w;
                }
            } else {
                const double* z = Q + int64_t(r) * pl.qw;
                for (int32_t a = 0; a < rx; ++a) {
                    const double t = x[a] * w;
                    if (t == 0) continue;
                    double* c = C + int64_t(a) * cz;
                    for (int32_t b = 0; b < cz; ++b) c[b] += z[b] * t;
                }
            }
        }
        return;
    }
    // The products with their weight, as the row loop forms them.
    const double* A = P;
    if (weighted) {
        for (int32_t r = 0; r < n; ++r) {
            const double* x = P + int64_t(r) * pl.pw;
            double* o = WP + int64_t(r) * pl.pw;
            for (int32_t a = 0; a < pl.pw; ++a) o[a] = x[a] * wt[r];
        }
        A = WP;
    }
    // Row-major C = A'B is column-major C' = B'A.
    const la_int ln = n, lp = pl.pw, lrx = rx, lcz = cz;
    const double one = 1, zero = 0;
    if (pl.sym && !weighted) {
        dsyrk_("U", "N", &lcz, &ln, &one, P, &lp, &zero, C, &lcz, 1, 1);
    } else if (pl.sym) {
        dgemm_("N", "T", &lcz, &lrx, &ln, &one, P, &lp, A, &lp, &zero, C, &lcz, 1, 1);
    } else {
        const la_int lq = pl.qw;
        dgemm_("N", "T", &lcz, &lrx, &ln, &one, Q, &lq, A, &lp, &zero, C, &lcz, 1, 1);
    }
}

// Adds a piece's product into the running result.
void cb_add_piece(const cb_plan& pl, const double* C, double* R)
{
    const int32_t rx = pl.rx, cz = pl.cz;
    if (pl.sym) {
        for (int32_t j = 0; j < rx; ++j)
            for (int32_t l = 0; l <= j; ++l) R[int64_t(j) * cz + l] += C[int64_t(j) * cz + l];
    } else {
        for (int64_t e = 0; e < int64_t(rx) * cz; ++e) R[e] += C[e];
    }
}

// Counts n rows of work for the event poll; true when Break was found.
bool cb_poll(int64_t n)
{
    poll_counter = static_cast<int32_t>(std::min<int64_t>(int64_t(poll_counter) + n, INT32_MAX));
    if (poll_counter >= poll_every_fast) util_poll_events();
    return break_flag != 0;
}

// Runs body over the pieces of [0, n): on the pool's threads, or in order
// on this one.
template <class Body>
void cb_for(bool parallel, int64_t n, int64_t grain, Body&& body)
{
    if (parallel) {
        par_for(n, grain, body);
        return;
    }
    for (int64_t k = 0, lo = 0; lo < n; ++k, lo += grain) body(k, lo, std::min(n, lo + grain));
}

// The piece's working memory, kept by its thread between pieces.
struct cb_piece_mem {
    cb_buffers b;
    std::vector<double> P, Q, wt, WP;
};

bool cb_blas(const cb_plan& pl, double* R)
{
    const int64_t elems = int64_t(pl.rx) * pl.cz;
    const bool wide = elems > CB_WIDE;
    const int64_t grain = cb_grain(pl, wide);
    const int64_t pieces = par_slices(pl.r, grain);
    const int64_t batch = wide ? 1 : std::clamp<int64_t>(CB_PARTIALS / std::max<int64_t>(elems, 1), 1, 64);
    std::vector<double> parts;
    try {
        parts.resize(static_cast<size_t>(std::min(batch, pieces) * elems));
    } catch (const std::bad_alloc&) {
        return cb_fail(3900);
    }
    std::unique_ptr<blas_single_thread> one;
    if (!wide) one = std::make_unique<blas_single_thread>();
    bool oom = false;
    cb_piece_mem own;  // the wide product's
    for (int64_t first = 0; first < pieces; first += batch) {
        const int64_t np = std::min(batch, pieces - first);
        const int64_t lo0 = first * grain, hi0 = std::min<int64_t>(pl.r, (first + np) * grain);
        cb_for(pl.parallel && !wide, hi0 - lo0, grain, [&](int64_t piece, int64_t lo, int64_t hi) {
            thread_local cb_piece_mem kept;
            cb_piece_mem& mem = wide ? own : kept;
            const auto n = static_cast<int32_t>(hi - lo);
            if (pl.strict && pl.irregular.load(std::memory_order_relaxed)) return;
            try {
                mem.P.resize(static_cast<size_t>(n) * pl.pw);
                if (!pl.sym) mem.Q.resize(static_cast<size_t>(n) * pl.qw);
                mem.wt.resize(static_cast<size_t>(n));
                mem.WP.resize(static_cast<size_t>(n) * pl.pw);
                bool odd = false;
                const int32_t cnt = cb_pack(pl, static_cast<int32_t>(lo0 + lo), n, mem.b, mem.P.data(),
                                            pl.sym ? nullptr : mem.Q.data(), mem.wt.data(), &odd);
                if (pl.strict && (cnt < n || odd)) {
                    pl.irregular.store(true, std::memory_order_relaxed);
                    return;
                }
                cb_piece_product(pl, cnt, mem.P.data(), pl.sym ? mem.P.data() : mem.Q.data(), mem.wt.data(), odd,
                                 mem.WP.data(), parts.data() + piece * elems);
            } catch (const std::bad_alloc&) {
                oom = true;
            }
        });
        if (oom) return cb_fail(3900);
        if (pl.strict && pl.irregular.load()) return true;
        for (int64_t k = 0; k < np; ++k) cb_add_piece(pl, parts.data() + k * elems, R);
        if (cb_poll(hi0 - lo0)) return cb_fail(1);
    }
    return true;
}

// ---- quadcross(): the compensated accumulation, four elements at a time ----

// A stretch of elements of one row of the result: vectors v0 .. v0 + nv - 1
// (four elements each) of result row a. skip: a row value of 0 adds nothing
// (every row but the symmetric product's constant).
struct cb_item {
    int32_t a, v0, nv;
    bool skip;
};

// A piece's packed rows.
struct cb_block {
    const double* P;
    const double* Q;
    const double* wt;
    int32_t n;
    int32_t pw, qw;
};


// The compensated additions of the block's rows to nv vectors of sums s
// and error terms c, in row order: each lane is one step of
// stat_neumaier_step (the branch on the biased exponents taken as a
// select), so every element gets the very sums of the scalar loop.
template <int NV>
[[gnu::always_inline]] inline void cb_quad_item(const cb_item& it, const cb_block& bl, double* S, double* E)
{
    const cb_i4 expo = {0x7FF0000000000000LL, 0x7FF0000000000000LL, 0x7FF0000000000000LL, 0x7FF0000000000000LL};
    cb_v4 s[NV], c[NV];
    double* sp = S + int64_t(it.a) * bl.qw + 4 * it.v0;
    double* ep = E + int64_t(it.a) * bl.qw + 4 * it.v0;
    // (Vectors go through memcpy, never by value through a call: their
    // passing differs between the two builds.)
    memcpy(s, sp, sizeof s);
    memcpy(c, ep, sizeof c);
    const double* P = bl.P + it.a;
    const double* Q = bl.Q + 4 * it.v0;
    for (int32_t r = 0; r < bl.n; ++r) {
        const double v = P[int64_t(r) * bl.pw] * bl.wt[r];
        if (it.skip && v == 0) continue;
        const cb_v4 vv = {v, v, v, v};
        const double* qr = Q + int64_t(r) * bl.qw;
        // Unrolled, so that the sums stay in registers from row to row.
#pragma GCC unroll 4
        for (int u = 0; u < NV; ++u) {
            cb_v4 x;
            memcpy(&x, qr + 4 * u, sizeof x);
            x *= vv;
            const cb_v4 t = s[u];
            const cb_v4 sn = t + x;
            // The larger operand is chosen first, so that one rounding
            // error is formed rather than both.
            const cb_i4 lt = ((cb_i4)t & expo) < ((cb_i4)x & expo);
            const cb_v4 big = (cb_v4)((lt & (cb_i4)x) | (~lt & (cb_i4)t));
            const cb_v4 small = (cb_v4)((lt & (cb_i4)t) | (~lt & (cb_i4)x));
            c[u] = ((big - sn) + small) + c[u];
            s[u] = sn;
        }
    }
    memcpy(sp, s, sizeof s);
    memcpy(ep, c, sizeof c);
}

void cb_quad_item_base(const cb_item& it, const cb_block& bl, double* S, double* E)
{
    switch (it.nv) {
    case 1: cb_quad_item<1>(it, bl, S, E); break;
    case 2: cb_quad_item<2>(it, bl, S, E); break;
    case 3: cb_quad_item<3>(it, bl, S, E); break;
    default: cb_quad_item<4>(it, bl, S, E); break;
    }
}

#if defined(__x86_64__)
// The same, four lanes to one AVX2 register (no fused multiply-add: each
// product and sum is rounded as in the scalar loop).
__attribute__((target("avx2"))) void cb_quad_item_avx2(const cb_item& it, const cb_block& bl, double* S, double* E)
{
    switch (it.nv) {
    case 1: cb_quad_item<1>(it, bl, S, E); break;
    case 2: cb_quad_item<2>(it, bl, S, E); break;
    case 3: cb_quad_item<3>(it, bl, S, E); break;
    default: cb_quad_item<4>(it, bl, S, E); break;
    }
}

bool cb_have_avx2()
{
    static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
    return have;
}
#endif

void cb_run_item(const cb_item& it, const cb_block& bl, double* S, double* E)
{
#if defined(__x86_64__)
    if (cb_have_avx2()) {
        cb_quad_item_avx2(it, bl, S, E);
        return;
    }
#endif
    cb_quad_item_base(it, bl, S, E);
}

// The stretches of elements: each result row in runs of at most four
// vectors.
std::vector<cb_item> cb_items(const cb_plan& pl)
{
    std::vector<cb_item> items;
    for (int32_t a = 0; a < pl.rx; ++a) {
        // The symmetric product needs elements 0 .. a of its row a.
        const int32_t lanes = pl.sym ? a + 1 : pl.cz;
        const int32_t vecs = (lanes + 3) / 4;
        const bool skip = !(pl.sym && pl.xc && a == pl.p);
        for (int32_t v0 = 0; v0 < vecs; v0 += 4) items.push_back({a, v0, std::min(4, vecs - v0), skip});
    }
    return items;
}

bool cb_quad(const cb_plan& pl, double* R)
{
    // Rows a piece: what the first- and second-level caches hold.
    const int64_t width = pl.pw + (pl.sym ? 0 : pl.qw) + 1;
    const int64_t grain = std::clamp<int64_t>((int64_t(1) << 15) / width, 16, 4096);
    const int64_t acc = int64_t(pl.rx) * pl.qw;  // the sums or the error terms of a piece
    const int64_t pieces = par_slices(pl.r, grain);
    const int64_t batch = std::clamp<int64_t>(CB_PARTIALS / std::max<int64_t>(2 * acc, 1), 1, 64);
    std::vector<double> parts, s, c, c2;
    std::vector<cb_item> items;
    try {
        parts.resize(static_cast<size_t>(std::min(batch, pieces) * 2 * acc));
        s.assign(static_cast<size_t>(acc), 0.0);
        c.assign(static_cast<size_t>(acc), 0.0);
        c2.assign(static_cast<size_t>(acc), 0.0);
        items = cb_items(pl);
    } catch (const std::bad_alloc&) {
        return cb_fail(3900);
    }
    bool oom = false;
    for (int64_t first = 0; first < pieces; first += batch) {
        const int64_t np = std::min(batch, pieces - first);
        const int64_t lo0 = first * grain, hi0 = std::min<int64_t>(pl.r, (first + np) * grain);
        cb_for(pl.parallel, hi0 - lo0, grain, [&](int64_t piece, int64_t lo, int64_t hi) {
            thread_local cb_piece_mem mem;
            const auto n = static_cast<int32_t>(hi - lo);
            double* S = parts.data() + piece * 2 * acc;
            double* E = S + acc;
            try {
                mem.P.resize(static_cast<size_t>(n) * pl.pw);
                if (!pl.sym) mem.Q.resize(static_cast<size_t>(n) * pl.qw);
                mem.wt.resize(static_cast<size_t>(n));
                bool odd;
                const int32_t cnt = cb_pack(pl, static_cast<int32_t>(lo0 + lo), n, mem.b, mem.P.data(),
                                            pl.sym ? nullptr : mem.Q.data(), mem.wt.data(), &odd);
                std::fill_n(S, 2 * acc, 0.0);
                const cb_block bl{mem.P.data(), pl.sym ? mem.P.data() : mem.Q.data(), mem.wt.data(), cnt, pl.pw,
                                  pl.qw};
                for (const cb_item& it : items) cb_run_item(it, bl, S, E);
            } catch (const std::bad_alloc&) {
                oom = true;
            }
        });
        if (oom) return cb_fail(3900);
        // The pieces' sums in piece order, each a compensated addition of
        // its own; their error terms summed apart.
        for (int64_t k = 0; k < np; ++k) {
            const double* S = parts.data() + k * 2 * acc;
            const double* E = S + acc;
            for (int64_t e = 0; e < acc; ++e) {
                const double old = s[size_t(e)];
                s[size_t(e)] = old + S[e];
                stat_neumaier_step(&c[size_t(e)], &s[size_t(e)], &old, &S[e]);
                c2[size_t(e)] += E[e];
            }
        }
        if (cb_poll(hi0 - lo0)) return cb_fail(1);
    }
    // Each sum with its error terms added once, at the end.
    for (int32_t a = 0; a < pl.rx; ++a) {
        const int32_t n = pl.sym ? a + 1 : pl.cz;
        for (int32_t b = 0; b < n; ++b) {
            const auto e = size_t(int64_t(a) * pl.qw + b);
            R[int64_t(a) * pl.cz + b] = s[e] + (c[e] + c2[e]);
        }
    }
    return true;
}

}  // namespace

bool tlb_cross_blocked_takes(const tlb_cross_args& a)
{
    const int64_t r = a.Z->u1;
    const bool x_fixed = !a.symmetric && a.X->u1 != r;
    const int64_t rx = (x_fixed ? 1 : a.X->u2) + (a.xc ? 1 : 0);
    const int64_t cz = a.symmetric ? rx : a.Z->u2 + (a.zc ? 1 : 0);
    return r * rx * cz >= CB_FLOOR;
}

tl_matrix* tlb_cross_blocked(const tlb_cross_args& a)
{
    cb_plan pl;
    cb_setup(a, pl);
    tl_matrix* R = tl_new_matrix(TL_REAL, pl.rx, pl.cz);
    if (!R) return nullptr;
    auto* out = static_cast<double*>(R->data);
    std::fill_n(out, int64_t(pl.rx) * pl.cz, 0.0);
    const bool ok = pl.none && !pl.sel ? true : pl.quad ? cb_quad(pl, out) : cb_blas(pl, out);
    if (!ok) {
        tl_free_matrix(R);
        return nullptr;
    }
    if (a.irregular) *a.irregular = pl.irregular.load();
    if (pl.sym) {
        const int32_t k = pl.rx;
        if (pl.W.kind == cb_weight::FIXED && pl.W.fixed != 1)
            for (int64_t e = 0; e < int64_t(k) * k; ++e) out[e] *= pl.W.fixed;
        for (int32_t j = 0; j < k; ++j)
            for (int32_t l = 0; l < j; ++l) out[int64_t(l) * k + j] = out[int64_t(j) * k + l];
    }
    return R;
}

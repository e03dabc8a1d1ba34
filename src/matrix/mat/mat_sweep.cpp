/*
 * Inverts a symmetric block in place, sweeping one diagonal pivot at a time. The sweep computes
 * with the upper triangle alone and copies it to the lower one at the end; a state per pivot tells
 * which sign a mirrored element has. The loaded variant wraps this in a loop: it keeps a copy of
 * the input, and as long as a pivot is lost it restores the copy, enlarges the diagonal and sweeps
 * again.
 */
#include "matrix/mat/mat_sweep.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/output.h"
#include "core/settings.h"
#include "matrix/matrix.h"

// Describes the latest mat_sweep_inv_loaded call only, which clears it on entry; read it before
// the next call.
int32_t mat_sweep_was_loaded = 0;

namespace {

enum : uint8_t { NOT_SWEPT = 0, SWEPT = 1, DROPPED = 2 };

// A vector the sweep may do without: null when memory runs out.
template <class T>
T* sweep_scratch(size_t n)
{
    void* block = mem_alloc(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(T)));
    // The zero fill matters for the state vector: it makes every pivot start as NOT_SWEPT.
    if (block) std::memset(block, 0, n * sizeof(T));
    return static_cast<T*>(block);
}

// Frees whatever was obtained on every return, also when only some of the four allocations
// succeeded.
struct sweep_scratch_set {
    double* tol = nullptr;
    double* col = nullptr;
    double* row = nullptr;
    uint8_t* state = nullptr;
    ~sweep_scratch_set()
    {
        std::free(tol);
        std::free(col);
        std::free(row);
        std::free(state);
    }
};

}  // namespace

void mat_sweep_dump(const char* title, const double* ws, int32_t k0, int32_t k1)
{
    const int64_t ld = matsize;
    out_textf("matrin %s\n", title);
    for (int32_t i = k0; i <= k1; ++i) {
        for (int32_t j = k0; j <= i; ++j) out_textf(" %12.5e ", ws[i * ld + j]);
        out_text("\n");
    }
}

// Aligned to a cache line: the speed of its loops then does not move with
// the size of the code linked before it.
__attribute__((aligned(64)))
int32_t mat_sweep_core(double* ws, int32_t k0, int32_t k1, const int32_t* order, int32_t last)
{
    const int64_t ld = matsize;
    const int32_t n = k1 - k0 + 1;
    if (n <= 0) return break_flag;
    sweep_scratch_set s;
    s.tol = sweep_scratch<double>(static_cast<size_t>(matsize > n ? matsize : n));
    s.col = sweep_scratch<double>(static_cast<size_t>(n));
    s.row = sweep_scratch<double>(static_cast<size_t>(n));
    s.state = sweep_scratch<uint8_t>(static_cast<size_t>(n));
    if (!s.tol || !s.col || !s.row || !s.state) return err_rc(909);
    const bool debug = set_debug != 0;
    if (debug) mat_sweep_dump("input", ws, k0, k1);

    // a(r, c) of the block, r and c relative to k0.
    auto at = [&](int32_t r, int32_t c) -> double& { return ws[(k0 + r) * ld + k0 + c]; };

    const double tol0 = set_tol[0], tol1 = set_tol[1];
    // Tolerances are fixed from the diagonal before any sweep, so a pivot is later judged against
    // its original size. With tol 0 = 1e-12 and tol 1 = 1e-8, a diagonal of 50 gets 5e-7, 1e-6 is
    // raised to 1e-12, and 0 or a negative one gets 1e-8.
    for (int32_t i = 0; i < n; ++i) {
        if (at(i, i) < 0.0) at(i, i) = 0.0;
        const double d = at(i, i);
        double t = tol1 * d;
        if (t < tol0) t = tol0;
        if (d == 0.0) t = tol1;
        s.tol[i] = t;
    }

    const int32_t reserved = last >= 0 ? last - k0 : -1;
    const int32_t* next = order;
    for (int32_t j = 0; j < n; ++j) {
        util_poll_tick();
        if (break_flag) break;

        int32_t p = -1;
        // In index order neither the list nor the reserved pivot is consulted.
        if (set_tol_r == 0) {
            p = j;
        } else if (next && *next >= 0) {
            p = *next++ - k0;
            if (p < 0 || p >= n) continue;  // an index outside the block is no pivot of it
        } else if (reserved >= 0 && j == n - 1) {
            p = reserved;
        } else {
            // Takes the largest diagonal not yet swept or dropped, the lowest index among equals.
            // The reserved pivot is passed over until the last round.
            double best = 0.0;
            for (int32_t i = 0; i < n; ++i) {
                if (i == reserved || s.state[i] != NOT_SWEPT) continue;
                if (p < 0 || at(i, i) > best) {
                    p = i;
                    best = at(i, i);
                }
            }
            if (p < 0) continue;
        }

        const double d = at(p, p);
        if (debug) out_textf("*%2d %12.5e %12.5e", p, d, s.tol[p]);
        // Written as a negation so that a NaN diagonal is dropped too.
        if (!(d >= s.tol[p])) {
            s.state[p] = DROPPED;
            for (int32_t m = 0; m <= p; ++m) at(m, p) = 0.0;
            for (int32_t h = p + 1; h < n; ++h) at(p, h) = 0.0;
            if (debug) out_text("*\n");
            continue;
        }

        // Column p and row p as the full matrix sees them: a cell below the
        // diagonal is its mirror, negated when exactly one of its two
        // indexes is swept.
        const bool p_swept = s.state[p] == SWEPT;
        for (int32_t x = 0; x < n; ++x) {
            if (x == p) {
                s.col[x] = s.row[x] = 0.0;
                continue;
            }
            const double v = x < p ? at(x, p) : at(p, x);
            const bool flip = (s.state[x] == SWEPT) != p_swept;
            s.col[x] = (x > p && flip) ? -v : v;
            s.row[x] = (x < p && flip) ? -v : v;
        }
        for (int32_t m = 0; m < n; ++m) {
            if (m == p) continue;
            const double f = s.col[m] / d;
            double* a = &at(m, 0);
            // row[p] is 0, so cell (m, p) is left as it was.
            for (int32_t h = m; h < n; ++h) a[h] -= f * s.row[h];
            util_poll_tick();
        }
        // Row and column p are rescaled only after the other cells have been updated.
        for (int32_t m = 0; m < p; ++m) at(m, p) = -at(m, p) / d;
        for (int32_t h = p + 1; h < n; ++h) at(p, h) = at(p, h) / d;
        at(p, p) = 1.0 / d;
        // Sweeping a pivot a second time undoes the first sweep, so its state goes back.
        s.state[p] = p_swept ? NOT_SWEPT : SWEPT;
        if (debug) out_text("\n");
        if (break_flag) break;
    }

    // Done after Break as well, so the block is symmetric even when partly swept.
    for (int32_t r = 1; r < n; ++r)
        for (int32_t c = 0; c < r; ++c) at(r, c) = at(c, r);
    if (debug) mat_sweep_dump("output", ws, k0, k1);
    return break_flag;
}

int32_t mat_sweep_inv(double* ws, int32_t k0, int32_t k1, int32_t last)
{
    return mat_sweep_core(ws, k0, k1, nullptr, last);
}

int32_t mat_sweep_inv_loaded(double* ws, int32_t k0, int32_t k1, int32_t last)
{
    static const char* const SAVED = "matrin3";
    const int64_t ld = matsize;
    mat_sweep_was_loaded = 0;
    if (k1 < k0) return break_flag;
    // Stored from index 0 rather than k0, so that i means the same element in the copy and in ws.
    if (!mat_store_sym(SAVED, ws, 0, k1)) return 950;

    double lambda = 1.0;
    int32_t rc = 0;
    for (;;) {
        rc = mat_sweep_inv(ws, k0, k1, last);
        if (rc != 0 || break_flag) break;
        mat_handle h;
        mat_lookup(SAVED, &h);
        bool lost = false;
        // A pivot is lost when its diagonal is now 0 but was not in the copy; one that was 0 from
        // the start does not cause another try.
        for (int32_t i = k0; i <= k1 && !lost; ++i)
            lost = ws[i * ld + i] == 0.0 && mat_get(&h, i, i) != 0.0;
        if (!lost) break;
        // Each try starts from the unchanged copy, so the additions do not pile up: a diagonal of
        // 3 becomes 6, then 9, then 15.
        mat_load_ws(SAVED, ws);
        for (int32_t i = k0; i <= k1; ++i) ws[i * ld + i] += lambda * std::fabs(ws[i * ld + i]);
        lambda *= 2.0;
        mat_sweep_was_loaded = 1;
    }
    // Reached from every way out of the loop, so the copy does not outlive the call.
    mat_drop_kind(SAVED, mat_cur_kind);
    return rc != 0 ? rc : break_flag;
}

// The moment matrix of the accumulation engine: N, the column sums and
// the cross products, raw, centred at the means or centred within the
// groups of an absorbed variable.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/fmt.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/par.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/syntax/syntax.h"
#include "matrix/accum/acc_core.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/accum/acc_slices.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_varlist.h"
#include "numeric/ksum.h"
#include "numeric/lapack_bridge.h"

extern "C" {
// OpenBLAS's own threads would compete with the slices' threads.
void openblas_set_num_threads(int n) __attribute__((weak));
// Weak references resolve to null when the linked BLAS does not define them, so blas_one_thread
// tests both addresses before calling either.
int openblas_get_num_threads() __attribute__((weak));
}

namespace {

using accx::core;
using accx::lower;

// Starting bound for mins and, negated, for maxs, so that the first value read replaces both.
constexpr float k_float_max = 1.70141173319264430e+38f;

// Row-major with stride matsize. Row and column 0 belong to the constant, so column j of the list
// sits at index j + 1. The row is widened to 64 bits before the multiplication, which could
// overflow 32 bits for a large matrix.
inline double& at(double* out, int32_t i, int32_t j) { return out[static_cast<int64_t>(i) * matsize + j]; }

// Raises the error, prints the text at error level and hands back 459, so a caller can return the
// result directly.
int32_t missing_values()
{
    err_rc(459);
    out_level_scope lv(OUT_ERROR);
    out_text("missing values found in sample\n");
    return 459;
}

// BLAS runs on one thread inside the slices, and as before afterwards.
struct blas_one_thread {
    // Stays 0 when there was nothing to query, and the destructor then leaves the thread setting
    // alone.
    int saved = 0;
    blas_one_thread()
    {
        if (!openblas_set_num_threads || !openblas_get_num_threads) return;
        saved = openblas_get_num_threads();
        openblas_set_num_threads(1);
    }
    ~blas_one_thread()
    {
        if (saved > 0) openblas_set_num_threads(saved);
    }
};

// Runs body(slice, lo, hi) over [0, n) in slices of grain, batch slices at
// a time (slice counted within its batch), then combine(slice) for each
// slice of the batch in order; combine returns false to stop (a missing
// value). Break is polled between batches. 0, 909 when oom was raised, the
// break code.
template <class Body, class Combine>
int32_t batched_slices(int64_t n, int64_t grain, int64_t batch, const bool& oom, Body&& body, Combine&& combine)
{
    // With n = 10000 and grain = 4096 the slices are [0, 4096), [4096, 8192) and [8192, 10000).
    // The slot k % batch here and k - k0 in done name the same result because a batch starts at a
    // multiple of batch; changing one side means changing the other.
    auto run = [&](int64_t k0, int64_t k1) {
        for (int64_t k = k0; k < k1; ++k) body(k % batch, k * grain, std::min(n, (k + 1) * grain));
    };
    auto done = [&](int64_t k0, int64_t k1) {
        // A body that ran out of memory left its slot half filled, so nothing of this batch may be
        // added.
        if (oom) return false;
        for (int64_t k = k0; k < k1; ++k)
            if (!combine(k - k0)) return false;
        return true;
    };
    // A stop because of a missing value is not an error code here: the combine callbacks set
    // req->missing_found, and callers test that after testing the return value.
    const int32_t rc = acc_run_slices(par_slices(n, grain), batch, false, run, done);
    return oom ? err_rc(909) : rc;
}

// C (nc x nc, column-major, lower triangle) = A'A, or A'WA from the
// weighted copy wa, for the rows of the row-major buffer a.
void gram_rows(const double* a, const double* wa, int rows, int nc, double* C)
{
    // C is left untouched in this case, so a caller that reads it afterwards must have cleared it
    // first.
    if (rows == 0 || nc == 0) return;
    const double one = 1, zero = 0;
    // A row-major rows x nc buffer is, to BLAS, a column-major nc x rows matrix, hence "N" first
    // and "T" second. The zero beta overwrites C. dsyrk_ fills just the lower triangle while
    // dgemm_ fills the whole square, so readers must keep to the lower one.
    if (wa)
        dgemm_("N", "T", &nc, &nc, &rows, &one, a, &nc, wa, &nc, &zero, C, &nc, 1, 1);
    else
        dsyrk_("L", "N", &nc, &rows, &one, a, &nc, &zero, C, &nc, 1, 1);
}

// ---- Plain lists: blocks of observations through BLAS ---------------------------------
//
// Every column a plain variable: the observations are cut into slices of a
// size that depends only on their number and the columns; each slice
// gathers its values into a column-major buffer, forms its compensated
// sums and its X'WX by one BLAS call, and the slices' results are added in
// slice order, so the result does not depend on the threads.

struct plain_slice {
    // Each running sum is kept with its Neumaier compensation (w with wc, s with sc). The pair is
    // carried to the merge unadded, so the correction is not rounded away early.
    double w = 0, wc = 0;
    std::vector<double> s, sc, C;
    bool missing = false;
};

// The observations: the list, or (list empty, first > 0) those from first
// to last whose byte marker is nonzero. *count gets the weight total.
struct plain_obs {
    // With a list, n is its length. Without one, n counts the candidates from first on, marked or
    // not, and the marker is tested row by row.
    const uint32_t* list = nullptr;
    int64_t n = 0;
    uint32_t first = 0;
    int32_t marker_off = 0;
};

// One pass over the observations. sums_only leaves the products out; centred subtracts means from
// the product rows and leaves column 0 of out alone. Deviations are thus formed by two calls: the
// first with sums_only, whose sums give the means, the second centred. A return of 0 with
// req->missing_found set means nothing was written to out.
int32_t plain_moments(core& c, const plain_obs& ob, const double* w, bool centred, const std::vector<double>& means,
                      stat_moments_req* req, double* out, bool sums_only, double* count)
{
    const int32_t nc = c.ncont();
    const int64_t n = ob.n;
    blas_one_thread one_thread;
    // Offset and type are looked up once per column, so the inner loop can copy doubles straight
    // out of the record and leave other storage types to ds_get_num.
    std::vector<uint32_t> off(static_cast<size_t>(nc));
    std::vector<uint8_t> dbl(static_cast<size_t>(nc));
    for (int32_t i = 0; i < nc; ++i) {
        const auto v = static_cast<uint32_t>(c.cvar[static_cast<size_t>(i)]);
        off[static_cast<size_t>(i)] = static_cast<uint32_t>(ds_var_offset(ds_current, v));
        dbl[static_cast<size_t>(i)] = ds_var_type(ds_current, v) == ST_DOUBLE;
    }
    // Rows per slice: at least 4096, and few enough slices that their
    // products stay within 2^24 doubles.
    const int64_t sq = static_cast<int64_t>(nc) * nc;
    // The grain must not depend on the thread count, or the rounding of the merged sums would
    // change with it. For nc = 1000 and n = 1000000, a slice needs 1004000 doubles and 2^24 is
    // 16777216, so at most 16 slices fit: the grain doubles from 4096 to 65536, which gives 16.
    int64_t grain = 4096;
    while (par_slices(n, grain) * (sq + 4 * nc) > (int64_t{1} << 24) && grain < n) grain *= 2;
    const int64_t slices = par_slices(n, grain);
    // Break is polled between batches of slices.
    const int64_t batch = 64;
    std::vector<plain_slice> res;
    try {
        // One slot per slice of a batch, reused by the next batch, so memory is bounded by 64
        // slices however long the data are.
        res.resize(static_cast<size_t>(std::min(slices, batch)));
        for (auto& p : res) {
            p.s.assign(static_cast<size_t>(nc), 0.0);
            p.sc.assign(static_cast<size_t>(nc), 0.0);
            if (!sums_only) p.C.assign(static_cast<size_t>(sq), 0.0);
        }
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    // The merge across slices is compensated for the weight total and the sums, while the products
    // are added plainly.
    stat_ksum W;
    std::vector<stat_ksum> S(static_cast<size_t>(nc));
    std::vector<double> C(static_cast<size_t>(sq), 0.0);
    bool oom = false;
    auto body = [&](int64_t slice, int64_t lo, int64_t hi) {
        plain_slice& p = res[static_cast<size_t>(slice)];
        // The slot still holds the result of an earlier batch. The sums need no clearing here
        // since they are built in sbuf and copied over at the end.
        p.w = p.wc = 0;
        p.missing = false;
        // Row-major buffers: observation r's values at r * nc.
        thread_local std::vector<double> A, WA, sbuf;
        const int rows = static_cast<int>(hi - lo);
        try {
            if (A.size() < static_cast<size_t>(rows) * nc) A.resize(static_cast<size_t>(rows) * nc);
            if (w && WA.size() < static_cast<size_t>(rows) * nc) WA.resize(static_cast<size_t>(rows) * nc);
            if (sbuf.size() < 2 * static_cast<size_t>(nc)) sbuf.resize(2 * static_cast<size_t>(nc));
        } catch (const std::bad_alloc&) {
            // The exception is turned into a flag, which the batch's combine step reads and
            // batched_slices reports as 909.
            oom = true;
            return;
        }
        double* __restrict a = A.data();
        double* __restrict wa = WA.data();
        double* __restrict s = sbuf.data();
        double* __restrict sc = s + nc;
        std::fill(s, s + 2 * nc, 0.0);
        const double* m = centred ? means.data() : nullptr;
        const uint32_t* offs = off.data();
        const uint8_t* isdbl = dbl.data();
        int r = 0;
        for (int64_t i = lo; i < hi; ++i) {
            // Weights are indexed by position in the list, not by observation number, so list and
            // weights have to be reordered together.
            const double wi = w ? w[i] : 1.0;
            // A zero weight drops the observation before its values are read, so a missing value
            // in it does not stop the run.
            if (wi == 0) continue;
            const uint32_t obs = ob.list ? ob.list[i] : ob.first + static_cast<uint32_t>(i);
            const char* rec = ds_record_ptr(ds_current, obs);
            // Without a list, i covers unmarked observations too. They are passed over before the
            // weight total is touched, so that total ends as the number of marked ones.
            if (!ob.list && rec[ob.marker_off] == 0) continue;
            {
                const double old = p.w;
                p.w = old + wi;
                // The step needs the sum before and after the addition, hence the copy in old.
                stat_neumaier_step(&p.wc, &p.w, &old, &wi);
            }
            double* row = a + static_cast<size_t>(r) * nc;
            for (int32_t j = 0; j < nc; ++j) {
                double x;
                if (isdbl[j])
                    std::memcpy(&x, rec + offs[j], sizeof x);
                else
                    x = ds_get_num(ds_current, static_cast<uint32_t>(c.cvar[static_cast<size_t>(j)]), obs);
                // The slice is abandoned at the first missing value; its partial sums are never
                // merged because combine looks at the flag first.
                if (mv_is_missing(x)) {
                    p.missing = true;
                    return;
                }
                // The sums take the raw value even when centred is set; the mean comes off in the
                // product row alone.
                const double add = w ? wi * x : x;
                const double old = s[j];
                s[j] = old + add;
                stat_neumaier_step(&sc[j], &s[j], &old, &add);
                row[j] = m ? x - m[j] : x;
            }
            // The weight goes into one factor whole, instead of its square root into both, so
            // negative weights work too.
            if (w)
                for (int32_t j = 0; j < nc; ++j) wa[static_cast<size_t>(r) * nc + j] = wi * row[j];
            // Counts the rows kept, not those visited. Skipped observations leave no gap in the
            // buffers, so BLAS sees r dense rows.
            ++r;
        }
        std::copy(s, s + nc, p.s.begin());
        std::copy(sc, sc + nc, p.sc.begin());
        // p.C was given no storage in this case, so gram_rows must not be reached.
        if (sums_only) return;
        // gram_rows does nothing for zero rows, and without this a slice whose observations are
        // all skipped would pass on the products of an earlier batch.
        std::fill(p.C.begin(), p.C.end(), 0.0);
        gram_rows(a, w ? wa : nullptr, r, nc, p.C.data());
    };
    auto combine = [&](int64_t k) {
        const plain_slice& p = res[static_cast<size_t>(k)];
        if (p.missing) {
            req->missing_found = 1;
            return false;
        }
        // Sum and compensation enter as two separate terms, so the merged total keeps what the
        // slice's own sum had rounded off.
        W.add(p.w);
        W.add(p.wc);
        for (int32_t j = 0; j < nc; ++j) {
            S[static_cast<size_t>(j)].add(p.s[static_cast<size_t>(j)]);
            S[static_cast<size_t>(j)].add(p.sc[static_cast<size_t>(j)]);
        }
        if (!sums_only)
            for (int64_t e = 0; e < sq; ++e) C[static_cast<size_t>(e)] += p.C[static_cast<size_t>(e)];
        return true;
    };
    if (int32_t rc = batched_slices(n, grain, batch, oom, body, combine)) return rc;
    if (req->missing_found) return 0;
    if (count) *count = W.total();
    // In the centred pass the column sums already stand in out from the first call and later steps
    // still read them.
    if (!centred)
        for (int32_t j = 0; j < nc; ++j) at(out, c.plan->cont[j] + 1, 0) = S[static_cast<size_t>(j)].total();
    if (!sums_only)
        for (int32_t i = 0; i < nc; ++i)
            for (int32_t j = 0; j <= i; ++j)
                at(out, c.plan->cont[i] + 1, c.plan->cont[j] + 1) = C[static_cast<size_t>(i) + static_cast<size_t>(j) * nc];
    return 0;
}

// ---- Factor-variable lists in slices -----------------------------------------------------
//
// Without operators to apply, a factor-variable list's sums and products
// run in slices of observations (their size depends only on the number of
// observations), each with its own compensated sums and its own packed
// lower triangle, added in slice order: the result does not depend on the
// threads. Per observation only the active cells are touched.

struct fv_slice {
    std::vector<double> s, sc, tri;  // sums (continuous, then cells), compensations, products
    double w = 0, wc = 0;
    bool missing = false;
};

// Raw sums and products together in one pass, for lists with factor variables. Writes column 0 and
// the lower triangle of out; the caller mirrors the rest. As in plain_moments, a missing value
// gives a return of 0 with req->missing_found set and nothing written.
int32_t fv_moments_slices(const core& c, const std::vector<uint32_t>& list, const double* w, stat_moments_req* req,
                          double* out)
{
    const fvl::acc_colplan& p = *c.plan;
    const int32_t k = c.ncols(), nc = p.ncont, nb = p.nblocks, ncells = p.ncells;
    const int64_t n = static_cast<int64_t>(list.size());
    // Size of the packed lower triangle, where entry (i, j) with j <= i is at i(i + 1)/2 + j; 100
    // columns need 5050 doubles instead of 10000.
    const int64_t tri = static_cast<int64_t>(k) * (k + 1) / 2;
    // At least 16384 observations a slice and at most 64 slices. For n = 100000 the floor decides
    // and there are 7 slices; for n = 2000000 the grain is 31250 and there are 64.
    const int64_t grain = std::max<int64_t>(int64_t{1} << 14, (n + 63) / 64);
    const int64_t slices = par_slices(n, grain);
    // The triangles of one batch together stay within 2^24 doubles, unless a single one is already
    // larger. With k = 1000 a triangle has 500500 entries, so 33 slices run per batch.
    const int64_t batch = std::max<int64_t>(1, std::min<int64_t>(64, (int64_t{1} << 24) / std::max<int64_t>(tri, 1)));
    // Sums are laid out with the nc continuous columns first and the cells behind them, so cell g
    // is at nc + g.
    const size_t nsums = static_cast<size_t>(nc + ncells);
    std::vector<fv_slice> res;
    try {
        res.resize(static_cast<size_t>(std::min(slices, batch)));
        for (auto& r : res) {
            r.s.assign(nsums, 0.0);
            r.sc.assign(nsums, 0.0);
            r.tri.assign(static_cast<size_t>(tri), 0.0);
        }
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    std::vector<stat_ksum> S(nsums);
    std::vector<double> T(static_cast<size_t>(tri), 0.0);
    blas_one_thread one_thread;
    const int32_t* cont = p.cont;
    const int32_t* cell_col = c.cell_col.data();
    bool oom = false;
    auto body = [&](int64_t slice, int64_t lo, int64_t hi) {
        fv_slice& r = res[static_cast<size_t>(slice)];
        // Slots are reused from batch to batch, and this body adds into them directly, so all of
        // it has to start from zero.
        std::fill(r.s.begin(), r.s.end(), 0.0);
        std::fill(r.sc.begin(), r.sc.end(), 0.0);
        std::fill(r.tri.begin(), r.tri.end(), 0.0);
        r.w = r.wc = 0;
        r.missing = false;
        // The continuous values go row by row into A (and, weighted,
        // WA), whose products one BLAS call forms at the end.
        thread_local std::vector<double> xs, vs, A, WA, C;
        thread_local std::vector<int32_t> cells;
        const auto rows = static_cast<size_t>(hi - lo);
        try {
            // The extra element keeps the data pointers usable when there are no continuous
            // columns or no blocks.
            xs.resize(static_cast<size_t>(nc) + 1);
            vs.resize(static_cast<size_t>(nb) + 1);
            cells.resize(static_cast<size_t>(nb) + 1);
            if (A.size() < rows * static_cast<size_t>(nc)) A.resize(rows * static_cast<size_t>(nc));
            if (w && WA.size() < rows * static_cast<size_t>(nc)) WA.resize(rows * static_cast<size_t>(nc));
            C.resize(static_cast<size_t>(nc) * nc + 1);
        } catch (const std::bad_alloc&) {
            oom = true;
            return;
        }
        int r_used = 0;
        double* x = xs.data();
        double* v = vs.data();
        int32_t* cl = cells.data();
        double* t = r.tri.data();
        // Neumaier addition of one term: sum moves on and comp gathers the rounding error.
        auto add = [](double& sum, double& comp, double a) {
            const double old = sum;
            sum = old + a;
            stat_neumaier_step(&comp, &sum, &old, &a);
        };
        // Takes the pair in either order: (2, 1) and (1, 2) both give 2 * 3 / 2 + 1 = 4. Needed
        // for products of a continuous column with a cell, where either may come first in the
        // list.
        auto at_tri = [t](int32_t i, int32_t j) -> double& {
            return i >= j ? t[static_cast<int64_t>(i) * (i + 1) / 2 + j] : t[static_cast<int64_t>(j) * (j + 1) / 2 + i];
        };
        for (int64_t i = lo; i < hi; ++i) {
            const double wi = w ? w[i] : 1.0;
            if (wi == 0) continue;
            // Fills x with the continuous values and, per block, cl with the active cell (negative
            // for none) and v with its value. Writing to the thread's own buffers rather than to c
            // is what lets the slices share one core.
            if (c.eval_into(list[static_cast<size_t>(i)], x, cl, v)) {
                r.missing = true;
                return;
            }
            add(r.w, r.wc, wi);
            for (int32_t l = 0; l < nb; ++l)
                if (cl[l] >= 0) add(r.s[static_cast<size_t>(nc + cl[l])], r.sc[static_cast<size_t>(nc + cl[l])], wi * v[l]);
            // A zero adds nothing to the sum, so sparse columns cost little; the product loop
            // below skips zeros for the same reason.
            for (int32_t q = 0; q < nc; ++q)
                if (x[q] != 0) add(r.s[static_cast<size_t>(q)], r.sc[static_cast<size_t>(q)], wi * x[q]);
            // At most one cell per block is active, so an observation touches one entry per pair
            // of blocks and not one per pair of columns.
            for (int32_t j = 0; j < nb; ++j) {
                if (cl[j] < 0) continue;
                const double wv = wi * v[j];
                if (wv == 0) continue;
                const int32_t pj = cell_col[cl[j]];
                // Addresses the packed row directly, without ordering the indices as at_tri does.
                // This relies on the cells of an earlier block having columns no further right
                // than those of a later one.
                double* row = t + static_cast<int64_t>(pj) * (pj + 1) / 2;
                for (int32_t l = 0; l <= j; ++l)
                    if (cl[l] >= 0) row[cell_col[cl[l]]] += wv * v[l];
            }
            // Products of continuous columns with cells. Those among the continuous columns
            // themselves are left to the BLAS call after the loop.
            for (int32_t q = 0; q < nc; ++q) {
                if (x[q] == 0) continue;
                const double e = wi * x[q];
                for (int32_t l = 0; l < nb; ++l)
                    if (cl[l] >= 0) at_tri(cont[q], cell_col[cl[l]]) += e * v[l];
            }
            if (nc > 0) {
                double* arow = A.data() + static_cast<size_t>(r_used) * nc;
                std::copy(x, x + nc, arow);
                if (w)
                    for (int32_t q = 0; q < nc; ++q) WA[static_cast<size_t>(r_used) * nc + q] = wi * x[q];
                ++r_used;
            }
        }
        if (r_used == 0 || nc == 0) return;
        gram_rows(A.data(), w ? WA.data() : nullptr, r_used, nc, C.data());
        // Scatters the dense nc x nc triangle into the packed one. C is column-major, so row q,
        // column m is at q + m * nc.
        for (int32_t q = 0; q < nc; ++q) {
            double* row = t + static_cast<int64_t>(cont[q]) * (cont[q] + 1) / 2;
            for (int32_t m = 0; m <= q; ++m) row[cont[m]] += C[static_cast<size_t>(q) + static_cast<size_t>(m) * nc];
        }
    };
    // Called in slice order, which together with a grain independent of the threads fixes the
    // order of all additions.
    auto combine = [&](int64_t q) {
        const fv_slice& r = res[static_cast<size_t>(q)];
        if (r.missing) {
            req->missing_found = 1;
            return false;
        }
        for (size_t e = 0; e < nsums; ++e) {
            S[e].add(r.s[e]);
            S[e].add(r.sc[e]);
        }
        for (int64_t e = 0; e < tri; ++e) T[static_cast<size_t>(e)] += r.tri[static_cast<size_t>(e)];
        return true;
    };
    if (int32_t rc = batched_slices(n, grain, batch, oom, body, combine)) return rc;
    if (req->missing_found) return 0;
    for (int32_t q = 0; q < nc; ++q) at(out, cont[q] + 1, 0) = S[static_cast<size_t>(q)].total();
    for (int32_t g = 0; g < ncells; ++g) at(out, cell_col[g] + 1, 0) = S[static_cast<size_t>(nc + g)].total();
    // Unpacks the triangle one row and one column further on, since index 0 is the constant's.
    for (int32_t i = 0; i < k; ++i)
        for (int32_t j = 0; j <= i; ++j) at(out, i + 1, j + 1) = T[static_cast<size_t>(static_cast<int64_t>(i) * (i + 1) / 2 + j)];
    return 0;
}

// ---- Group values ----------------------------------------------------------------------

struct group_key {
    int32_t var = 0;
    bool text = false, strl = false;
    std::string buf;
    explicit group_key(int32_t v) : var(v)
    {
        const uint16_t type = ds_var_type(ds_current, static_cast<uint32_t>(v));
        // Strings come in two storages: strl marks a type that is neither numeric nor
        // fixed-length, and str reads it by pointer and length.
        strl = !ds_is_numeric(type) && !ds_is_str(type);
        text = !ds_is_numeric(type);
        // One byte more than the longest fixed string, all zero, so the text that ds_get_str_n
        // puts there can be read as a C string.
        buf.assign(ST_STR_MAX + 1, '\0');
    }
    double num(uint32_t o) const { return ds_get_num(ds_current, static_cast<uint32_t>(var), o); }
    std::string str(uint32_t o)
    {
        if (strl) {
            int64_t len = 0;
            // A null pointer counts as the empty string, so such observations form a group with
            // the truly empty ones. A long string keeps its full length, including any zero bytes,
            // whereas the fixed-length branch ends at the first one.
            const char* p = ds_strl_text(ds_current, static_cast<uint32_t>(var), o, &len);
            return p ? std::string(p, static_cast<size_t>(len)) : std::string();
        }
        ds_get_str_n(ds_current, static_cast<uint32_t>(var), o, buf.data(), ST_STR_MAX);
        return std::string(buf.c_str());
    }
};

// Sorts the list by the group variable (ties keep their order) and returns
// the starts of the runs, ended by the list's size.
int32_t group_runs(int32_t var, std::vector<uint32_t>& list, std::vector<double>* w, std::vector<int64_t>& starts)
{
    // Sorts positions rather than the list, so one permutation can be applied to list and weights
    // alike. Group values 3, 1, 3, 1 give the order 1, 3, 0, 2 and the starts 0, 2, 4.
    group_key g(var);
    const size_t n = list.size();
    try {
        std::vector<size_t> idx(n);
        for (size_t i = 0; i < n; ++i) idx[i] = i;
        // same[i] says that sorted position i has the same group value as the one before it. It is
        // worked out while the keys exist, so the text and numeric branches can share the rest.
        std::vector<bool> same(n, false);
        if (g.text) {
            std::vector<std::string> key(n);
            for (size_t i = 0; i < n; ++i) key[i] = g.str(list[i]);
            std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });
            for (size_t i = 1; i < n; ++i) same[i] = key[idx[i]] == key[idx[i - 1]];
        } else {
            std::vector<double> key(n);
            for (size_t i = 0; i < n; ++i) key[i] = g.num(list[i]);
            std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return key[a] < key[b]; });
            for (size_t i = 1; i < n; ++i) same[i] = key[idx[i]] == key[idx[i - 1]];
        }
        std::vector<uint32_t> sorted(n);
        for (size_t i = 0; i < n; ++i) sorted[i] = list[idx[i]];
        list.swap(sorted);
        // An empty vector means unweighted and stays empty. Otherwise the weights follow the list;
        // the spare entries past the list's end are set to 1.
        if (w && !w->empty()) {
            std::vector<double> ws(w->size(), 1.0);
            for (size_t i = 0; i < n; ++i) ws[i] = (*w)[idx[i]];
            w->swap(ws);
        }
        starts.clear();
        for (size_t i = 0; i < n; ++i)
            if (i == 0 || !same[i]) starts.push_back(static_cast<int64_t>(i));
        // The closing entry lets group g be read as [starts[g], starts[g + 1]), so there is one
        // group fewer than entries. An empty list gives the single entry 0 and no group.
        starts.push_back(static_cast<int64_t>(n));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

// The starts of the runs of equal values of the group variable in a list
// the caller has already sorted, ended by the list's size.
int32_t presorted_runs(int32_t var, const std::vector<uint32_t>& list, std::vector<int64_t>& starts)
{
    try {
        group_key g(var);
        starts.clear();
        std::string prev_text;
        double prev = 0;
        // Compares neighbours only. Values 2, 2, 1, 2 give the starts 0, 2, 3, 4, that is three
        // groups: a value that comes back later opens a new one, so the caller's order decides the
        // groups.
        for (size_t i = 0; i < list.size(); ++i) {
            bool differs = i == 0;
            if (g.text) {
                std::string cur = g.str(list[i]);
                differs = differs || cur != prev_text;
                prev_text.swap(cur);
            } else {
                const double cur = g.num(list[i]);
                differs = differs || cur != prev;
                prev = cur;
            }
            if (differs) starts.push_back(static_cast<int64_t>(i));
        }
        starts.push_back(static_cast<int64_t>(list.size()));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

// The list a caller sorted itself: the observation numbers in the first
// b->user_int cells of the index variable. An entry that is no
// observation number is refused (459) rather than read past the data.
int32_t index_list(int64_t n, int32_t var, std::vector<uint32_t>& list)
{
    // n is checked against ds_N as well, because the entries are read from observations 1 to n of
    // the index variable.
    if (var <= 0 || static_cast<uint32_t>(var) > ds_K || n < 0 || n > static_cast<int64_t>(ds_N)) return err_rc(459);
    try {
        list.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    const auto v = static_cast<uint32_t>(var);
    const bool raw = ds_var_type(ds_current, v) == ST_LONG;
    for (int64_t p = 0; p < n; ++p) {
        // List positions count from 0 and observations from 1, so position p is read from
        // observation p + 1.
        const auto o = static_cast<uint32_t>(p + 1);
        const double e = raw ? static_cast<double>(ds_get_long_raw(ds_current, v, o)) : ds_get_num(ds_current, v, o);
        // Written as a negated range test so that a NaN is refused too, and the trunc comparison
        // refuses fractions such as 2.5. Repeated observation numbers are accepted and then count
        // repeatedly.
        if (!(e >= 1 && e <= static_cast<double>(ds_N)) || e != std::trunc(e)) return err_rc(459);
        list[static_cast<size_t>(p)] = static_cast<uint32_t>(e);
    }
    return 0;
}

// ---- The grouped mode ---------------------------------------------------------------------
//
// Every column's value z is taken as a deviation from its group's mean
// (under the saved weights) plus the overall mean, z - c_g, every cell of
// every block formed explicitly. Within groups, w (z - c_g)(z - c_g)' is
// added per observation; with group totals, t_g = sum w (z - c_g) per
// group and t_g t_g' once per group. w is the current (score) weight.
int32_t grouped_passes(core& c, const std::vector<uint32_t>& list, const double* w, const double* saved,
                       const std::vector<int64_t>& starts, const std::vector<double>& overall, bool totals, double* out)
{
    const fvl::acc_colplan& p = *c.plan;
    const int32_t nc = p.ncont, ncells = p.ncells, K = nc + ncells;
    // Holds the row in out of each explicit column. The continuous-then-cells order here need not
    // be the order in out, which is why the products below compare pos values instead of the loop
    // indices.
    std::vector<int32_t> pos;
    std::vector<double> cg, d, t;
    std::vector<stat_ksum> S, T;
    try {
        pos.resize(static_cast<size_t>(K));
        cg.resize(static_cast<size_t>(K));
        d.resize(static_cast<size_t>(K));
        t.resize(static_cast<size_t>(K));
        S.resize(static_cast<size_t>(K));
        T.resize(static_cast<size_t>(K));
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    for (int32_t i = 0; i < nc; ++i) pos[static_cast<size_t>(i)] = p.cont[i] + 1;
    for (int32_t g = 0; g < ncells; ++g) pos[static_cast<size_t>(nc + g)] = c.cell_col[static_cast<size_t>(g)] + 1;
    // The observation's values, every cell explicit (inactive cells 0).
    auto values = [&](double* z) {
        for (int32_t i = 0; i < nc; ++i) z[i] = c.x[static_cast<size_t>(i)];
        std::fill(z + nc, z + K, 0.0);
        for (int32_t l = 0; l < p.nblocks; ++l)
            if (c.cell[static_cast<size_t>(l)] >= 0) z[nc + c.cell[static_cast<size_t>(l)]] += c.v[static_cast<size_t>(l)];
    };
    for (size_t gi = 0; gi + 1 < starts.size(); ++gi) {
        const int64_t lo = starts[gi], hi = starts[gi + 1];
        // The group's means under the saved weights (unweighted: ones).
        stat_ksum Wg;
        for (auto& s : S) s = stat_ksum{};
        for (int64_t r = lo; r < hi; ++r) {
            if (int32_t rc = c.poll()) return rc;
            // The means use the saved weights while the products use the current ones, so each
            // loop tests its own weight for zero.
            const double ws = saved[r];
            if (ws == 0) continue;
            if (c.eval(list[static_cast<size_t>(r)])) continue;  // the sums pass reported what counts
            Wg.add(ws);
            for (int32_t i = 0; i < nc; ++i) S[static_cast<size_t>(i)].add(ws * c.x[static_cast<size_t>(i)]);
            for (int32_t l = 0; l < p.nblocks; ++l) {
                const int32_t g = c.cell[static_cast<size_t>(l)];
                if (g >= 0) S[static_cast<size_t>(nc + g)].add(ws * c.v[static_cast<size_t>(l)]);
            }
        }
        const double W = Wg.total();
        for (int32_t j = 0; j < K; ++j) {
            // A group whose saved weights total zero gets mean 0 rather than a division by zero.
            const double mean = W != 0 ? S[static_cast<size_t>(j)].total() / W : 0;
            // Stores the shift c_g = group mean - overall mean. With a group mean of 5 and an
            // overall mean of 3 the shift is 2, so a value of 6 enters the products as 4.
            cg[static_cast<size_t>(j)] = mean - overall[static_cast<size_t>(j)];
        }
        if (totals)
            for (auto& s : T) s = stat_ksum{};
        for (int64_t r = lo; r < hi; ++r) {
            if (int32_t rc = c.poll()) return rc;
            const double wr = w[r];
            if (wr == 0) continue;
            if (c.eval(list[static_cast<size_t>(r)])) continue;
            values(d.data());
            for (int32_t j = 0; j < K; ++j) d[static_cast<size_t>(j)] -= cg[static_cast<size_t>(j)];
            // In this mode an observation costs K additions; the K x K work is done once for the
            // whole group.
            if (totals) {
                for (int32_t j = 0; j < K; ++j) T[static_cast<size_t>(j)].add(wr * d[static_cast<size_t>(j)]);
                continue;
            }
            for (int32_t a = 0; a < K; ++a) {
                const double e = wr * d[static_cast<size_t>(a)];
                if (e == 0) continue;
                // Inactive cells are generally not zero after the shift, so all K columns take
                // part. The pos test keeps the writes in the lower triangle.
                for (int32_t q = 0; q < K; ++q)
                    if (pos[static_cast<size_t>(q)] <= pos[static_cast<size_t>(a)])
                        at(out, pos[static_cast<size_t>(a)], pos[static_cast<size_t>(q)]) += e * d[static_cast<size_t>(q)];
            }
        }
        // The outer product of the group's totals. Totals of 2 and -1 add 4 and 1 to the diagonal
        // and -2 between them.
        if (totals) {
            for (int32_t j = 0; j < K; ++j) t[static_cast<size_t>(j)] = T[static_cast<size_t>(j)].total();
            for (int32_t a = 0; a < K; ++a)
                for (int32_t q = 0; q < K; ++q)
                    if (pos[static_cast<size_t>(q)] <= pos[static_cast<size_t>(a)])
                        at(out, pos[static_cast<size_t>(a)], pos[static_cast<size_t>(q)]) +=
                            t[static_cast<size_t>(a)] * t[static_cast<size_t>(q)];
        }
        util_poll_events();
        if (break_flag) return break_flag;
    }
    return 0;
}

// ---- Centred cross products --------------------------------------------------------------
//
// The cross products of deviations from means, over a run of the list:
// the continuous values centred; a block with a continuous part centred
// cell by cell (its inactive cells at minus their means); a pure factor
// block entering raw, its pairs with other pure blocks corrected by W m m'
// once the run is done. The one-sided forms are exact because the
// deviations of a column sum to zero over the run.
struct centring {
    std::vector<double> mc, mk;       // means: continuous, per cell
    // The cells of block l are nz[nz_off[l]] up to, not including, nz[nz_off[l + 1]].
    std::vector<int32_t> nz, nz_off;  // per block, its cells with a nonzero mean
    // Tells whether a cell is in nz. A cell outside it has mean 0, so its deviation is its plain
    // value and it matters only while active.
    std::vector<uint8_t> in_nz;       // per cell
    std::vector<int32_t> block_of;    // per cell
};

// Adds one run's centred products to the lower triangle of out. m and W must describe this same
// run under the same weights: the one-sided products and the final correction both rest on the
// deviations summing to zero.
void centred_run(core& c, const std::vector<uint32_t>& list, const double* w, int64_t lo, int64_t hi,
                 const centring& m, double W, double* out)
{
    const fvl::acc_colplan& p = *c.plan;
    const int32_t nc = p.ncont, nb = p.nblocks;
    const int32_t* cell_col = c.cell_col.data();
    auto pos = [&](int32_t g) { return cell_col[g] + 1; };
    std::vector<double> d(static_cast<size_t>(nc) + 1);
    for (int64_t r = lo; r < hi; ++r) {
        const double wr = w ? w[r] : 1.0;
        if (wr == 0) continue;
        // Refreshes c.x, c.cell and c.v, which the loops below read through pointers until the
        // next observation.
        if (c.eval(list[static_cast<size_t>(r)])) continue;  // the sums pass saw every value
        const int32_t* cell = c.cell.data();
        const double* v = c.v.data();
        for (int32_t i = 0; i < nc; ++i) d[static_cast<size_t>(i)] = c.x[static_cast<size_t>(i)] - m.mc[static_cast<size_t>(i)];
        for (int32_t i = 0; i < nc; ++i) {
            const double e = wr * d[static_cast<size_t>(i)];
            if (e == 0) continue;
            // Points one past the row's constant entry, so it can be indexed by p.cont[q] without
            // adding 1.
            double* row = out + static_cast<int64_t>(p.cont[i] + 1) * matsize + 1;
            for (int32_t q = 0; q <= i; ++q) row[p.cont[q]] += e * d[static_cast<size_t>(q)];
            const int32_t pi = p.cont[i] + 1;
            for (int32_t l = 0; l < nb; ++l) {
                // For these blocks every cell with a nonzero mean takes part in every observation,
                // since an inactive cell still deviates by minus its mean.
                if (p.block_hascont[l]) {
                    for (int32_t t = m.nz_off[static_cast<size_t>(l)]; t < m.nz_off[static_cast<size_t>(l) + 1]; ++t) {
                        const int32_t g = m.nz[static_cast<size_t>(t)];
                        // With a mean of 0.5, an active cell of value 2 gives 1.5 and an inactive
                        // one -0.5.
                        const double val = (g == cell[l] ? v[l] : 0) - m.mk[static_cast<size_t>(g)];
                        lower(out, matsize, pi, pos(g)) += e * val;
                    }
                    // An active cell of mean 0 was not met in the nz loop and is added here with
                    // its plain value. The in_nz test prevents counting a cell twice.
                    if (cell[l] >= 0 && !m.in_nz[static_cast<size_t>(cell[l])]) lower(out, matsize, pi, pos(cell[l])) += e * v[l];
                } else if (cell[l] >= 0 && v[l] != 0) {
                    // The raw value suffices: the mean's share would be the mean times the sum of
                    // e over the run, and the deviations in e sum to zero.
                    lower(out, matsize, pi, pos(cell[l])) += e * v[l];
                }
            }
        }
        for (int32_t j = 0; j < nb; ++j) {
            if (cell[j] < 0) continue;
            const double wv = wr * v[j];
            if (wv == 0) continue;
            const int32_t pj = pos(cell[j]);
            // The row side is the active cell of block j with its raw value. Centring the column
            // side alone gives the full centred product.
            double* row = out + static_cast<int64_t>(pj) * matsize;
            for (int32_t l = 0; l <= j; ++l) {
                if (p.block_hascont[j] || p.block_hascont[l]) {
                    for (int32_t t = m.nz_off[static_cast<size_t>(l)]; t < m.nz_off[static_cast<size_t>(l) + 1]; ++t) {
                        const int32_t g = m.nz[static_cast<size_t>(t)];
                        // In the block's own pairs, l == j, cells can lie to the right of pj.
                        // Those belong to the upper triangle, and the pair is picked up from the
                        // row of the other cell.
                        if (pos(g) > pj) continue;
                        const double val = (g == cell[l] ? v[l] : 0) - m.mk[static_cast<size_t>(g)];
                        row[pos(g)] += wv * val;
                    }
                    if (cell[l] >= 0 && !m.in_nz[static_cast<size_t>(cell[l])] && pos(cell[l]) <= pj) row[pos(cell[l])] += wv * v[l];
                } else if (cell[l] >= 0) {
                    // Two pure factor blocks are added raw, one entry per observation, and get
                    // their means taken off after the loop. This keeps the cost from growing with
                    // the number of levels.
                    row[pos(cell[l])] += wv * v[l];
                }
            }
        }
    }
    // The pure factor pairs: W m_j m_k off their raw products.
    for (int32_t j = 0; j < nb; ++j) {
        if (p.block_hascont[j]) continue;
        for (int32_t l = 0; l <= j; ++l) {
            if (p.block_hascont[l]) continue;
            // Cells outside nz have mean 0 and need no correction. With W = 10 and means 0.3 and
            // 0.5, 1.5 comes off. Two levels of one factor never occur together, so their raw
            // product 0 correctly ends at -1.5.
            for (int32_t a = m.nz_off[static_cast<size_t>(j)]; a < m.nz_off[static_cast<size_t>(j) + 1]; ++a) {
                const int32_t ga = m.nz[static_cast<size_t>(a)];
                for (int32_t t = m.nz_off[static_cast<size_t>(l)]; t < m.nz_off[static_cast<size_t>(l) + 1]; ++t) {
                    const int32_t gb = m.nz[static_cast<size_t>(t)];
                    if (pos(gb) > pos(ga)) continue;
                    at(out, pos(ga), pos(gb)) -= W * m.mk[static_cast<size_t>(ga)] * m.mk[static_cast<size_t>(gb)];
                }
            }
        }
    }
}

// The run's weight total and means (compensated), and the cells with a
// nonzero mean.
void run_means(core& c, const std::vector<uint32_t>& list, const double* w, int64_t lo, int64_t hi, centring& m,
               std::vector<stat_ksum>& ks, std::vector<stat_ksum>& kc, double* W)
{
    const fvl::acc_colplan& p = *c.plan;
    // Clears the cells the previous run kept instead of sweeping all of them, so many small groups
    // do not each pay for every cell. nz must therefore still be as the previous run left it.
    for (int32_t g : m.nz) {
        m.in_nz[static_cast<size_t>(g)] = 0;
        m.mk[static_cast<size_t>(g)] = 0;
        kc[static_cast<size_t>(g)] = stat_ksum{};
    }
    m.nz.clear();
    for (auto& s : ks) s = stat_ksum{};
    stat_ksum Wg;
    for (int64_t r = lo; r < hi; ++r) {
        const double wr = w ? w[r] : 1.0;
        if (wr == 0) continue;
        if (c.eval(list[static_cast<size_t>(r)])) continue;
        Wg.add(wr);
        for (int32_t i = 0; i < p.ncont; ++i) ks[static_cast<size_t>(i)].add(wr * c.x[static_cast<size_t>(i)]);
        for (int32_t l = 0; l < p.nblocks; ++l) {
            const int32_t g = c.cell[static_cast<size_t>(l)];
            if (g < 0) continue;
            kc[static_cast<size_t>(g)].add(wr * c.v[static_cast<size_t>(l)]);
            // During this loop in_nz means "seen in this run", so a cell enters nz once however
            // many observations have it.
            if (!m.in_nz[static_cast<size_t>(g)]) {
                m.in_nz[static_cast<size_t>(g)] = 1;
                m.nz.push_back(g);
            }
        }
    }
    *W = Wg.total();
    for (int32_t i = 0; i < p.ncont; ++i) m.mc[static_cast<size_t>(i)] = *W != 0 ? ks[static_cast<size_t>(i)].total() / *W : 0;
    // The cells of a block are numbered consecutively, so sorting by cell also groups nz by block,
    // which the offsets below depend on.
    std::sort(m.nz.begin(), m.nz.end());
    size_t keep = 0;
    for (int32_t g : m.nz) {
        const double mean = *W != 0 ? kc[static_cast<size_t>(g)].total() / *W : 0;
        m.mk[static_cast<size_t>(g)] = mean;
        // Compacts nz in place while reading it. keep never gets ahead of the read position, so no
        // unread entry is overwritten.
        if (mean != 0) m.nz[keep++] = g;
        else m.in_nz[static_cast<size_t>(g)] = 0;
    }
    m.nz.resize(keep);
    // Counts the cells per block one slot late, then sums up. Blocks with 2, 0 and 3 cells give 0,
    // 2, 0, 3 and then 0, 2, 2, 5, so the empty block gets an empty range.
    std::fill(m.nz_off.begin(), m.nz_off.end(), 0);
    for (int32_t g : m.nz) ++m.nz_off[static_cast<size_t>(m.block_of[static_cast<size_t>(g)]) + 1];
    for (size_t l = 1; l < m.nz_off.size(); ++l) m.nz_off[l] += m.nz_off[l - 1];
}

// Sizes everything once for all runs. run_means and centred_run index these vectors without
// checking, so this has to succeed before either is called.
int32_t centring_init(const core& c, centring& m, std::vector<stat_ksum>& ks, std::vector<stat_ksum>& kc)
{
    const fvl::acc_colplan& p = *c.plan;
    try {
        m.mc.assign(static_cast<size_t>(p.ncont), 0.0);
        m.mk.assign(static_cast<size_t>(p.ncells), 0.0);
        m.in_nz.assign(static_cast<size_t>(p.ncells), 0);
        m.nz_off.assign(static_cast<size_t>(p.nblocks) + 1, 0);
        m.block_of.assign(static_cast<size_t>(p.ncells), 0);
        // Room for every cell, and a cell is listed at most once, so run_means can append without
        // allocating.
        m.nz.reserve(static_cast<size_t>(p.ncells));
        for (int32_t l = 0; l < p.nblocks; ++l)
            for (int32_t j = 0; j < p.block_cells[l]; ++j) m.block_of[static_cast<size_t>(c.bcell0[static_cast<size_t>(l)] + j)] = l;
        ks.assign(static_cast<size_t>(p.ncont), stat_ksum{});
        kc.assign(static_cast<size_t>(p.ncells), stat_ksum{});
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    return 0;
}

// The grouped mode's weights: the current ones (ones unweighted) are
// saved; with a group variable the overall means under them are taken;
// the new weight is the score (group totals) or its square, over the
// frequency weight for frequency weights (an observation counted 0 times
// weighs 0). The kind becomes importance, N the new weights' total.
int32_t grouped_weights(core& c, const std::vector<uint32_t>& list, stat_moments_req* req, std::vector<double>& w,
                        std::vector<double>& saved, std::vector<double>& overall)
{
    const fvl::acc_colplan& p = *c.plan;
    try {
        // From here on the weights are never empty, even for unweighted requests, which
        // grouped_passes needs because it reads w and saved without a null test.
        if (w.empty()) w.assign(list.size() + 2, 1.0);
        saved = w;
        overall.assign(static_cast<size_t>(p.ncont + p.ncells), 0.0);
    } catch (const std::bad_alloc&) {
        return err_rc(909);
    }
    if (req->absorb_var) {
        accx::obs_view s{list.data(), saved.data(), static_cast<int64_t>(list.size()), false};
        accx::sums su;
        if (int32_t rc = accx::pass_sums(c, s, req, true, 0, su)) return rc;
        if (req->missing_found) return missing_values();
        // No weight at all leaves nothing to centre at.
        const double N = req->N;
        if (N != 0) {
            for (int32_t i = 0; i < p.ncont; ++i) overall[static_cast<size_t>(i)] = su.cont[static_cast<size_t>(i)] / N;
            for (int32_t g = 0; g < p.ncells; ++g) overall[static_cast<size_t>(p.ncont + g)] = su.cells[static_cast<size_t>(g)] / N;
        }
    }
    const auto score = static_cast<uint32_t>(req->score_var);
    const bool fw = req->weight_var && req->weight_kind == SYN_WT_F;
    stat_ksum T;
    for (size_t i = 0; i < list.size(); ++i) {
        if (int32_t rc = c.poll()) return rc;
        const double sc = ds_get_num(ds_current, score, list[i]);
        if (mv_is_missing(sc)) {
            req->missing_found = 1;
            return missing_values();
        }
        // A score of 3 with frequency weight 2 gives 9 / 2 = 4.5. For group totals the score
        // itself is the weight, so it may be negative, and squaring is left to the outer product
        // of the totals.
        double nw = sc;
        if (!req->group2_var) {
            nw = sc * sc;
            if (fw) nw = saved[i] != 0 ? nw / saved[i] : 0;
        }
        w[i] = nw;
        T.add(nw);
    }
    req->weight_kind = SYN_WT_I;
    req->N = T.total();
    return 0;
}

}  // namespace

// Fills the (k + 1) x (k + 1) matrix at out: the observation total in the corner, the column sums
// along the first row and column, the products elsewhere. The order is list, weights, groups,
// sums, then products in the lower triangle, zeroing and mirroring. It also updates r.count,
// r.scale and in req N, ngroups, missing_found and, when grouped, weight_kind.
int32_t acc_moments(const var_cols& cols, acc_moments_range& r, stat_moments_req* req, double* out, float* mins,
                    float* maxs)
{
    const bool grouped = req->presorted != 0;
    // A second group variable is accepted only when it is the absorbed one, since the group totals
    // are formed over the same runs.
    const bool valid = !req->group2_var || req->group2_var == req->absorb_var;
    const bool has_score = req->score_var > 0 && static_cast<uint32_t>(req->score_var) <= ds_K;
    // Grouped by a group variable, the first column of a table stands for
    // the constant (before the plan, which reads variables directly).
    if (grouped && req->absorb_var && valid && has_score && cols.fv_marked)
        fvl::fv_col_set_constant(fvl::fv_varlist_table(cols));
    core c;
    if (int32_t rc = c.init(cols, req, 0, false)) return rc;
    const int32_t k = c.ncols();
    const fvl::acc_colplan& p = *c.plan;
    // Cleared ahead of the checks below, so a refused request leaves a zero matrix. The passes add
    // into out and depend on this.
    for (int32_t i = 0; i <= k; ++i) std::fill(&at(out, i, 0), &at(out, i, 0) + k + 1, 0.0);
    if (req->summary && mins && maxs)
        for (int32_t j = 1; j <= k; ++j) {
            mins[j] = k_float_max;
            maxs[j] = -k_float_max;
        }
    req->missing_found = 0;
    req->ngroups = 0;
    if (!valid) return err_rc(459);
    if (grouped && !has_score) return err_rc(198);

    // Plain variables alone take the blocked path; unweighted and without
    // groups it reads the marker beside the values, with no list.
    const bool plain = p.nblocks == 0 && req->mode == 1 &&
                       std::all_of(c.cvar.begin(), c.cvar.end(), [](int32_t v) { return v > 0; });
    // Anything that needs the observations by position (weights, groups, the summary's minimum and
    // maximum) rules this path out, because list stays empty in it.
    const bool direct = plain && !grouped && !req->list_from_index && !req->weight_var && !req->absorb_var &&
                        !req->summary && req->outcome_marker > 0 &&
                        ds_var_type(ds_current, static_cast<uint32_t>(req->outcome_marker)) == ST_BYTE;
    std::vector<uint32_t> list;
    if (req->list_from_index) {
        // Here outcome_marker names the index variable holding observation numbers, not a marker,
        // and r.count says how many to read.
        if (int32_t rc = index_list(r.count, req->outcome_marker, list)) return rc;
    } else if (!direct) {
        if (int32_t rc = accx::obs_marked(r.first, r.last, req->outcome_marker, list)) return rc;
        r.count = static_cast<int32_t>(list.size());
    }
    const auto nobs = static_cast<int64_t>(list.size());
    std::vector<double> w;
    if (req->weight_var) {
        try {
            // Two entries longer than the list; the loops run to list.size(), so the spare ones
            // stay at 1.
            w.resize(list.size() + 2, 1.0);
        } catch (const std::bad_alloc&) {
            return err_rc(909);
        }
        stat_ksum T;
        for (size_t i = 0; i < list.size(); ++i) {
            if (int32_t rc = c.poll()) return rc;
            w[i] = ds_get_num(ds_current, static_cast<uint32_t>(req->weight_var), list[i]);
            if (mv_is_missing(w[i])) return missing_values();
            T.add(w[i]);
        }
        const double total = T.total();
        req->N = total;
        if (req->weight_kind == SYN_WT_A && !(grouped && total == 0)) {
            if (!req->quiet_sumw && !grouped) {
                out_level_scope lv(OUT_TEXT);
                out_text("(sum of wgt is ");
                out_text(fmt_num("%12.4e", total));
                out_text(")\n");
            }
            // Leaves the matrix at zero. An empty list ends here as well, its total being 0, so
            // the division by nobs below is never by zero.
            if (total == 0) return 0;
            // Rescales the weights to add up to the number of observations. Weights 2, 4 and 6
            // have total 12 over 3 observations, so the scale is 4 and they become 0.5, 1 and 1.5
            // with N = 3.
            const double dscale = total / static_cast<double>(nobs);
            r.scale = dscale;
            for (size_t i = 0; i < list.size(); ++i) {
                w[i] /= dscale;
                // Changes the weight variable in the data itself, so what later reads see are the
                // rescaled weights.
                if (req->write_back) ds_set_num(ds_current, static_cast<uint32_t>(req->weight_var), list[i], w[i]);
            }
            req->N = static_cast<double>(nobs);
        }
    } else {
        req->N = static_cast<double>(nobs);
    }
    std::vector<int64_t> starts;
    if (req->absorb_var) {
        // Grouped requests trust the caller's order; others are sorted here, and list and w are
        // then permuted together.
        if (int32_t rc = grouped ? presorted_runs(req->absorb_var, list, starts) : group_runs(req->absorb_var, list, &w, starts))
            return rc;
        req->ngroups = static_cast<int32_t>(starts.size()) - 1;
        util_poll_events();
        if (break_flag) return break_flag;
    }
    std::vector<double> saved, overall;
    if (grouped)
        if (int32_t rc = grouped_weights(c, list, req, w, saved, overall)) return rc;
    // Taken only now because sorting and grouped_weights may have swapped or filled the vectors,
    // which would leave an earlier pointer stale. Null means unweighted.
    const double* wp = w.empty() ? nullptr : w.data();

    plain_obs ob{list.data(), nobs, 0, 0};
    if (direct) {
        // The range is cut to the observations that exist, and an empty or reversed one gives n =
        // 0.
        const int64_t first = std::max<int64_t>(1, r.first), last = std::min<int64_t>(ds_N, r.last);
        ob = plain_obs{nullptr, std::max<int64_t>(0, last - first + 1), static_cast<uint32_t>(first),
                       ds_var_offset(ds_current, static_cast<uint32_t>(req->outcome_marker))};
    }
    // Raw products need no means, so sums and products come from a single pass. Otherwise this
    // first pass delivers sums alone.
    const bool fused = plain && !req->deviations && !req->absorb_var;
    const bool fv_fused = !plain && c.t && !c.t->has_tsops && req->mode == 1 && !req->deviations && !req->absorb_var;
    if (plain) {
        double count = 0;
        if (int32_t rc = plain_moments(c, ob, wp, false, {}, req, out, !fused, &count)) return rc;
        if (direct) {
            // The direct path has no list to count, so N is known only after the pass. This has to
            // come before N is read below for the corner and the means.
            req->N = count;
            r.count = static_cast<int32_t>(count);
        }
        if (req->missing_found) return missing_values();
    } else if (fv_fused) {
        if (int32_t rc = fv_moments_slices(c, list, wp, req, out)) return rc;
        if (req->missing_found) return missing_values();
    } else {
        accx::obs_view s{list.data(), wp, nobs, false};
        accx::sums su;
        if (int32_t rc = accx::pass_sums(c, s, req, true, 0, su)) return rc;
        if (req->missing_found) return missing_values();
        for (int32_t i = 0; i < p.ncont; ++i) at(out, p.cont[i] + 1, 0) = su.cont[static_cast<size_t>(i)];
        for (int32_t g = 0; g < p.ncells; ++g) at(out, c.cell_col[static_cast<size_t>(g)] + 1, 0) = su.cells[static_cast<size_t>(g)];
    }
    const double N = req->N;
    // Returns ahead of any division by N. Grouped requests go on, since their new weights can
    // total zero while the products do not.
    if (N == 0 && !grouped) return 0;
    at(out, 0, 0) = N;

    if (grouped && req->absorb_var) {
        if (int32_t rc = grouped_passes(c, list, wp, saved.data(), starts, overall, req->group2_var != 0, out)) return rc;
    } else if (plain && req->deviations && !req->absorb_var) {
        std::vector<double> means(static_cast<size_t>(p.ncont));
        // The sums are read back from column 0 of out, where the first pass put them.
        for (int32_t i = 0; i < p.ncont; ++i) means[static_cast<size_t>(i)] = at(out, p.cont[i] + 1, 0) / N;
        if (int32_t rc = plain_moments(c, ob, wp, true, means, req, out, false, nullptr)) return rc;
    } else if (req->absorb_var || req->deviations) {
        centring m;
        std::vector<stat_ksum> ks, kc;
        if (int32_t rc = centring_init(c, m, ks, kc)) return rc;
        // Without groups the whole list is handled as one run.
        if (starts.empty()) {
            starts.push_back(0);
            starts.push_back(nobs);
        }
        for (size_t gi = 0; gi + 1 < starts.size(); ++gi) {
            double W = 0;
            // Needed for the whole sample too: besides the means it finds the cells with a nonzero
            // mean, which centred_run loops over.
            run_means(c, list, wp, starts[gi], starts[gi + 1], m, ks, kc, &W);
            if (!req->absorb_var) {
                // The whole sample's means are the sums above over N.
                for (int32_t i = 0; i < p.ncont; ++i) m.mc[static_cast<size_t>(i)] = at(out, p.cont[i] + 1, 0) / N;
                for (int32_t g : m.nz) m.mk[static_cast<size_t>(g)] = at(out, c.cell_col[static_cast<size_t>(g)] + 1, 0) / N;
                // W has to match the divisor of the means just set, or the correction of the pure
                // factor pairs would not cancel.
                W = N;
            }
            centred_run(c, list, wp, starts[gi], starts[gi + 1], m, W, out);
            util_poll_events();
            if (break_flag) return break_flag;
        }
    } else if (!plain && !fv_fused) {
        accx::obs_view s{list.data(), wp, nobs, false};
        if (int32_t rc = accx::pass_xx(c, s, req, out, matsize, 1)) return rc;
    }

    // Omitted columns, and with deviations a level holding every
    // observation, are 0 throughout.
    if (c.t) {
        // Clearing to exact zeros matters for a full level: its deviations are zero in theory, but
        // the arithmetic may leave rounding residue.
        for (int32_t col = 0; col < k; ++col) {
            const bool zero = c.omitted(col) || (req->deviations && fvl::fv_col_is_full_level(c.t, col));
            if (!zero) continue;
            const int32_t q = col + 1;
            // Row q up to the diagonal and column q from the diagonal down cover the lower
            // triangle; the mirroring that follows clears the upper half.
            for (int32_t j = 0; j <= q; ++j) at(out, q, j) = 0;
            for (int32_t i = q; i <= k; ++i) at(out, i, q) = 0;
        }
    }
    // Starts at column 0, so the column sums are copied into row 0 along with the products.
    for (int32_t i = 1; i <= k; ++i)
        for (int32_t j = 0; j < i; ++j) at(out, j, i) = at(out, i, j);

    if (req->summary && mins && maxs) {
        for (int32_t col = 0; col < k; ++col) {
            // Plain variables are left for the loop over the data. The others take their range
            // from the column's mean: 1 gives the range 1 to 1, 0 gives 0 to 0, and anything
            // between gives 0 to 1.
            if (!c.t || c.t->cols[col]->term->kind == fvl::FVT_VAR) continue;
            const double pm = fvl::fv_varlist_mean(cols, col);
            mins[col + 1] = pm == 1 ? 1.0f : 0.0f;
            maxs[col + 1] = pm == 0 ? 0.0f : 1.0f;
        }
        // Visits the whole list, including observations of weight zero, which the sums leave out.
        for (int64_t r = 0; r < nobs; ++r) {
            if (int32_t rc = c.poll()) return rc;
            const uint32_t obs = list[static_cast<size_t>(r)];
            for (int32_t i = 0; i < p.ncont; ++i) {
                const double x = c.value(p.cont[i], obs);
                const int32_t q = p.cont[i] + 1;
                // Compared in double and stored as float, so the bounds are rounded to single
                // precision. With an empty list mins and maxs keep their starting values.
                if (x < mins[q]) mins[q] = static_cast<float>(x);
                if (x > maxs[q]) maxs[q] = static_cast<float>(x);
            }
        }
    }
    // Zero when nothing interrupted the run; a break noticed late is still reported, although the
    // matrix is already filled.
    return break_flag;
}

// Selection, ordering and row permutation.
#include "trelm/builtins/linalg/tlb_order.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/mem_alloc.h"
#include "interp/rng/sortseed.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/linalg/tlb_order_rank.h"
#include "trelm/vm/tlv_copy.h"
#include "matrix/fv/fv_toc.h"
#include "trelm/vm/tlv_view.h"

namespace {

struct or_free_deleter {
    void operator()(void* p) const { free(p); }
};
template <class T>
using or_work_ptr = std::unique_ptr<T[], or_free_deleter>;

// Entry k of a real selector; a view is read through its accessor.
double or_sel_at(const tl_matrix* v, int64_t k)
{
    return v->cu3 ? tl_view_get_lin(v, k) : static_cast<const double*>(v->data)[k];
}

// The marked rows (dir 1) or columns (dir 2) of X copied into r, run by run.
int or_select_copy(tl_matrix* r, const tl_matrix* X, const tl_matrix* v, const tl_select_plan& p)
{
    const int32_t n = p.dir == 1 ? X->u1 : X->u2;
    int32_t out = 0;
    for (int32_t k = 0; k < n;) {
        if (or_sel_at(v, k) == 0) {
            ++k;
            continue;
        }
        int32_t e = k + 1;
        while (e < n && or_sel_at(v, e) != 0) ++e;
        const int32_t run = e - k;
        const int rc = p.dir == 1 ? tl_copy_block(r, out, 0, X, k, 0, run, X->u2)
                                  : tl_copy_block(r, 0, out, X, 0, k, X->u1, run);
        if (rc) return rc;
        out += run;
        k = e;
    }
    return 0;
}

// The copy's shape: rows or columns cut to the count.
void or_select_shape(const tl_matrix* X, const tl_select_plan& p, int32_t* rows, int32_t* cols)
{
    *rows = p.dir == 1 ? p.count : X->u1;
    *cols = p.dir == 1 ? X->u2 : p.count;
    if (p.scalar && p.count == 0) *rows = *cols = 0;
}

bool or_copy_type_ok(int16_t t)
{
    return t == TL_REAL || t == TL_COMPLEX || t == TL_STRING || t == TL_POINTER || t == TL_STRUCT || t == TL_CLASS;
}

// --- order() -----------------------------------------------------------------------

int or_cmp3(double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); }

// The keys of one sort: the first entry the count, then 0-based columns,
// -2 - c for a descending column c. One sort runs at a time.
const int32_t* or_order_keys = nullptr;

// Row comparison over the keys; Row gives a comparable element.
template <class Cmp>
int or_order_compare_keys(int32_t a, int32_t b, Cmp cmp)
{
    const int32_t nk = or_order_keys[0];
    for (int32_t q = 1; q <= nk; ++q) {
        const int32_t k = or_order_keys[q];
        const bool desc = k < 0;
        const int32_t c = desc ? -2 - k : k;
        const int r = cmp(a, b, c);
        if (r) return desc ? -r : r;
    }
    return 0;
}

// Quicksort of a[lo..hi] with the pivot at hi; the recursion takes the
// smaller side. 0, or 1 after a Break. The entries are row numbers, or rows
// carried with their keys (the same steps, so the same permutation).
template <class E, class Cmp>
int or_order_sort(E* a, int64_t lo, int64_t hi, Cmp& cmp)
{
    for (;;) {
        if (tl_break_poll()) return 1;
        if (hi <= lo) return 0;
        const E pivot = a[hi];
        int64_t i = lo - 1, j = hi;
        for (;;) {
            while (cmp(a[++i], pivot) < 0) {
            }
            while (j > i && cmp(a[--j], pivot) > 0) {
            }
            if (j <= i) break;
            std::swap(a[i], a[j]);
        }
        std::swap(a[i], a[hi]);
        if (i - lo < hi - i) {
            if (or_order_sort(a, lo, i - 1, cmp)) return 1;
            lo = i + 1;
        } else {
            if (or_order_sort(a, i + 1, hi, cmp)) return 1;
            hi = i - 1;
        }
    }
}

// A real array with few keys: each row's keys travel with its number, so
// that the sort reads contiguous memory instead of chasing rows of X.
template <int K>
struct or_keyed_row {
    double key[K];
    int32_t row;
};

template <int K>
int or_order_real_keys(const tl_matrix* X, int32_t* idx, int64_t n)
{
    or_work_ptr<or_keyed_row<K>> a(static_cast<or_keyed_row<K>*>(tl_alloc_work(n * int64_t(sizeof(or_keyed_row<K>)))));
    if (!a) return 1;
    const auto* d = static_cast<const double*>(X->data);
    const int32_t cols = X->u2;
    int32_t col[K];
    bool desc[K];
    for (int q = 0; q < K; ++q) {
        const int32_t k = or_order_keys[q + 1];
        desc[q] = k < 0;
        col[q] = desc[q] ? -2 - k : k;
    }
    for (int64_t i = 0; i < n; ++i) {
        or_keyed_row<K>& r = a[i];
        r.row = idx[i];
        const double* row = d + int64_t(r.row) * cols;
        for (int q = 0; q < K; ++q) r.key[q] = row[col[q]];
    }
    auto cmp = [&desc](const or_keyed_row<K>& x, const or_keyed_row<K>& y) {
        for (int q = 0; q < K; ++q) {
            const int r = or_cmp3(x.key[q], y.key[q]);
            if (r) return desc[q] ? -r : r;
        }
        return 0;
    };
    if (or_order_sort(a.get(), 0, n - 1, cmp)) return 1;
    for (int64_t i = 0; i < n; ++i) idx[i] = a[i].row;
    return 0;
}

// The rows' comparison, key by key: the general path (strings, and keys
// holding NaN), and the one the ranks must agree with.
int or_order_run(const tl_matrix* X, int32_t* idx, int64_t n)
{
    const int32_t cols = X->u2;
    if (X->cu3 == 0 && X->cu2 == TL_REAL) {
        switch (or_order_keys[0]) {
        case 1: return or_order_real_keys<1>(X, idx, n);
        case 2: return or_order_real_keys<2>(X, idx, n);
        case 3: return or_order_real_keys<3>(X, idx, n);
        case 4: return or_order_real_keys<4>(X, idx, n);
        default: break;
        }
        const auto* d = static_cast<const double*>(X->data);
        auto cmp = [d, cols](int32_t a, int32_t b) {
            return or_order_compare_keys(a, b, [d, cols](int32_t i, int32_t j, int32_t c) {
                return or_cmp3(d[int64_t(i) * cols + c], d[int64_t(j) * cols + c]);
            });
        };
        return or_order_sort(idx, 0, n - 1, cmp);
    }
    if (X->cu2 == TL_REAL) {
        auto cmp = [X](int32_t a, int32_t b) {
            return or_order_compare_keys(a, b, [X](int32_t i, int32_t j, int32_t c) {
                return or_cmp3(tl_view_get_real(X, i, c), tl_view_get_real(X, j, c));
            });
        };
        return or_order_sort(idx, 0, n - 1, cmp);
    }
    if (X->cu2 == TL_COMPLEX) {
        const auto* d = static_cast<const double*>(X->data);
        const int64_t plane = int64_t(X->u1) * cols;
        auto mod = [d, plane](int64_t k) { return num_hypot(d[k], d[plane + k]); };
        auto cmp = [cols, &mod](int32_t a, int32_t b) {
            return or_order_compare_keys(a, b, [cols, &mod](int32_t i, int32_t j, int32_t c) {
                return or_cmp3(mod(int64_t(i) * cols + c), mod(int64_t(j) * cols + c));
            });
        };
        return or_order_sort(idx, 0, n - 1, cmp);
    }
    if (X->cu3 == 0) {
        void* const* s = static_cast<void* const*>(X->data);
        auto cmp = [s, cols](int32_t a, int32_t b) {
            return or_order_compare_keys(a, b, [s, cols](int32_t i, int32_t j, int32_t c) {
                const int r = tl_str_compare(s[int64_t(i) * cols + c], s[int64_t(j) * cols + c]);
                return r < 0 ? -1 : (r > 0 ? 1 : 0);
            });
        };
        return or_order_sort(idx, 0, n - 1, cmp);
    }
    // A string view: both texts read into buffers, compared as unsigned
    // bytes up to their NULs.
    or_work_ptr<char> buf(static_cast<char*>(tl_alloc_work(2 * TL_VIEW_STRBUF)));
    if (!buf) return 1;
    char* ba = buf.get();
    char* bb = buf.get() + TL_VIEW_STRBUF;
    auto cmp = [X, ba, bb](int32_t a, int32_t b) {
        return or_order_compare_keys(a, b, [X, ba, bb](int32_t i, int32_t j, int32_t c) {
            tl_view_get_str(X, i, c, ba);
            tl_view_get_str(X, j, c, bb);
            const int r = strcmp(ba, bb);  // strcmp compares unsigned bytes
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        });
    };
    return or_order_sort(idx, 0, n - 1, cmp);
}

// The shuffle that puts tied rows in an order that only the sort seed and
// the row count decide: n exchanges of two entries at positions drawn from
// the sort seed's generator. The draws come in blocks, and the entries of
// later exchanges are fetched while earlier ones are made.
template <class T>
void or_shuffle(T* e, int64_t n)
{
    constexpr int64_t PAIRS = 2048, AHEAD = 16;
    int32_t d[2 * PAIRS];
    rng_lcg_range(0, static_cast<int32_t>(n - 1));
    for (int64_t s = 0; s < n; s += PAIRS) {
        const int64_t pairs = n - s < PAIRS ? n - s : PAIRS;
        rng_lcg_draws(d, 2 * pairs);
        for (int64_t t = 0; t < pairs; ++t) {
            if (t + AHEAD < pairs) {
                __builtin_prefetch(e + d[2 * (t + AHEAD)], 1);
                __builtin_prefetch(e + d[2 * (t + AHEAD) + 1], 1);
            }
            std::swap(e[d[2 * t]], e[d[2 * t + 1]]);
        }
    }
}

// The shuffle's draws without the exchanges: the sort seed's generator
// left as a shuffle of n entries leaves it.
void or_shuffle_draws(int64_t n)
{
    int32_t d[4096];
    rng_lcg_range(0, static_cast<int32_t>(n - 1));
    for (int64_t s = 0; s < 2 * n; s += 4096) rng_lcg_draws(d, 2 * n - s < 4096 ? 2 * n - s : 4096);
}

// Real and complex keys by ranks: 0 when p holds the permutation, 1 on a
// Break (tl_errcode set), -1 when the rows must be compared instead (a NaN
// key, or no working space for the ranks), before anything is drawn.
int or_order_ranked(const tl_matrix* X, int32_t* p, int64_t n)
{
    const int32_t nk = or_order_keys[0], cols = X->u2;
    const bool direct = X->cu3 == 0 && X->cu2 == TL_REAL;
    or_work_ptr<tl_order_key> keys(static_cast<tl_order_key*>(mem_alloc(int64_t(nk) * int64_t(sizeof(tl_order_key)))));
    // Views and complex moduli are read into columns of their own first.
    or_work_ptr<double> copies(direct ? nullptr : static_cast<double*>(mem_alloc(int64_t(nk) * n * 8)));
    or_work_ptr<uint64_t> a(static_cast<uint64_t*>(mem_alloc(n * 8)));
    if (!keys || (!direct && !copies) || !a) return -1;
    const auto* d = static_cast<const double*>(X->data);
    const int64_t plane = int64_t(X->u1) * cols;
    for (int32_t q = 0; q < nk; ++q) {
        const int32_t k = or_order_keys[q + 1];
        const bool desc = k < 0;
        const int32_t c = desc ? -2 - k : k;
        if (direct) {
            keys[q] = {d + c, cols, desc};
            continue;
        }
        double* col = copies.get() + int64_t(q) * n;
        if (X->cu2 == TL_COMPLEX) {
            for (int64_t i = 0; i < n; ++i) col[i] = num_hypot(d[i * cols + c], d[plane + i * cols + c]);
        } else {
            for (int64_t i = 0; i < n; ++i) col[i] = tl_view_get_real(X, static_cast<int32_t>(i), c);
        }
        keys[q] = {col, 1, desc};
    }
    const int rc = tl_order_pack(keys.get(), nk, n, a.get());
    if (rc == TL_RANK_BREAK) {
        or_shuffle_draws(n);
        return 1;
    }
    if (rc != TL_RANK_OK) return -1;
    copies.reset();
    or_shuffle(a.get(), n);
    if (tl_order_sort_ranked(a.get(), n)) return 1;
    for (int64_t i = 0; i < n; ++i) p[i] = static_cast<int32_t>(a[i] & TL_RANK_ROW);
    return 0;
}

}  // namespace

int tl_select_plan_make(tl_matrix* X, const tl_matrix* v, tl_select_plan* p)
{
    if (!tl_test_matrix(X) || !tl_test_matrix(v)) return 1;
    if (!tl_test_vector(v) || !tl_test_real(v)) return 1;
    if (tl_view_refresh(X) || tl_view_no_opvars(v)) return 1;
    const bool v1 = v->u1 == 1 && v->u2 == 1;
    *p = tl_select_plan{};
    if (!v1 && v->u1 == 1) {
        if (X->u2 != v->u2) return !tl_bi_fail(3200);
        p->dir = 2;
    } else if (!v1) {
        if (X->u1 != v->u1) return !tl_bi_fail(3200);
        p->dir = 1;
    } else if (X->u1 == 1) {
        p->dir = 1;
        p->scalar = X->u2 == 1;
    } else if (X->u2 == 1) {
        p->dir = 2;
    } else {
        return !tl_bi_fail(3200);
    }
    const int32_t n = p->dir == 1 ? X->u1 : X->u2;
    for (int32_t k = 0; k < n; ++k)
        if (or_sel_at(v, k) != 0) ++p->count;
    return 0;
}

void tlb_select(int32_t m)
{
    tl_bi_begin("select()");
    tl_matrix* X = tl_arg(m, 1);
    tl_matrix* v = tl_arg(m, 2);
    tl_select_plan p;
    if (tl_select_plan_make(X, v, &p)) return;
    if (p.count == (p.dir == 1 ? X->u1 : X->u2)) {
        tl_pop();  // the selector; X stays as the result
        tl_result_reuse();
        return;
    }
    if (!or_copy_type_ok(X->cu2)) {
        tl_errcode = 3999;
        return;
    }
    int32_t rows, cols;
    or_select_shape(X, p, &rows, &cols);
    tl_matrix* r = tl_new_matrix(X->cu2, rows, cols);
    if (!r) return;
    if (or_select_copy(r, X, v, p)) {
        tl_free_matrix(r);
        return;
    }
    tl_result_replace(m, r);
}

void tlb_ov_select(int32_t m)
{
    tl_bi_begin("ov_select()");
    tl_matrix* Z = tl_arg(m, 1);
    tl_matrix* X = tl_arg(m, 2);
    tl_matrix* v = tl_arg(m, 3);
    if (!tl_test_matrix(Z) || !tl_test_matrix(X)) return;
    if (Z == X) {
        tl_errcode = 3002;
        return;
    }
    tl_select_plan p;
    if (tl_select_plan_make(X, v, &p)) return;
    if (X->cu3 == 0) {
        if (!or_copy_type_ok(X->cu2)) {
            tl_errcode = 3999;
            return;
        }
        int32_t rows, cols;
        or_select_shape(X, p, &rows, &cols);
        if (tl_resize(Z, X->cu2, 0, rows, cols) || or_select_copy(Z, X, v, p)) return;
        tl_result_empty(m);
        return;
    }
    // A view gives a smaller view: no cell is read.
    const int8_t kind = X->cu3;
    const bool opvar = kind == TL_VIEW_OPVAR_RANGE || kind == TL_VIEW_OPVAR_LIST;
    const bool list = kind == TL_VIEW_LIST || kind == TL_VIEW_OPVAR_LIST;
    const bool all = p.count == (p.dir == 1 ? X->u1 : X->u2);
    int8_t zkind = kind;
    int32_t rows = X->u1, cols = X->u2;
    if (p.dir == 1 && !all) {
        zkind = opvar ? TL_VIEW_OPVAR_LIST : TL_VIEW_LIST;
        rows = p.count;
    } else if (p.dir == 2) {
        cols = p.count;
    }
    if (tl_resize(Z, X->cu2, zkind, rows, cols)) return;
    if (opvar) {
        tl_fv_table* ctx = tl_view_context(X);
        if (ctx) fvl::fv_toc_retain(ctx);
        tl_view_set_context(Z, ctx);
    }
    const int32_t* xc = tl_view_cols(X);
    int32_t* zc = tl_view_cols(Z);
    if (p.dir == 2 && !all) {
        int32_t o = 0;
        for (int32_t k = 0; k < X->u2; ++k)
            if (or_sel_at(v, k) != 0) zc[o++] = xc[k];
    } else {
        memcpy(zc, xc, sizeof(int32_t) * static_cast<size_t>(X->u2));
    }
    if (p.dir == 1 && !all) {
        int32_t* zo = tl_view_obs(Z);
        int32_t o = 0;
        for (int32_t i = 0; i < X->u1; ++i)
            if (or_sel_at(v, i) != 0) zo[o++] = tl_view_row_obs(X, i);
    } else if (list) {
        memcpy(tl_view_obs(Z), tl_view_obs(X), sizeof(int32_t) * static_cast<size_t>(X->u1));
    } else {
        *tl_view_first(Z) = *tl_view_first(X);
    }
    tl_result_empty(m);
}

void tlb_selectindex(int32_t m)
{
    tl_bi_begin("selectindex()");
    tl_matrix* v = tl_arg(m, 1);
    if (!tl_test_matrix(v) || !tl_test_vector(v) || !tl_test_real(v)) return;
    if (v->u1 == 0 || v->u2 == 0) {
        tl_matrix* r = tl_new_matrix(TL_REAL, v->u1, v->u2);
        if (r) tl_result_replace(m, r);
        return;
    }
    const int64_t n = int64_t(v->u1) * v->u2;
    or_work_ptr<double> pos(static_cast<double*>(tl_alloc_work(n * 8)));
    if (!pos) return;
    int32_t count = 0;
    for (int64_t k = 0; k < n; ++k)
        if (or_sel_at(v, k) != 0) pos[count++] = double(k + 1);
    tl_matrix* r = v->u1 == 1 ? tl_new_matrix(TL_REAL, 1, count) : tl_new_matrix(TL_REAL, count, 1);
    if (!r) return;
    if (count) memcpy(r->data, pos.get(), sizeof(double) * static_cast<size_t>(count));
    tl_result_replace(m, r);
}

void tlb_order(int32_t m)
{
    tl_bi_begin("order()");
    tl_matrix* X = tl_arg(m, 1);
    tl_matrix* idx = tl_arg(m, 2);
    if (!tl_test_matrix(X) || !tl_test_matrix(idx) || !tl_test_array(idx)) return;
    if (!tl_test_numeric_or_string(X) || !tl_test_real(idx) || !tl_test_rowvector(idx)) return;
    if (idx->u2 > X->u2) {
        tl_errcode = 3200;
        return;
    }
    or_work_ptr<int32_t> keys(static_cast<int32_t*>(tl_alloc_work(4 * (int64_t(X->u2) + 1))));
    if (!keys) return;
    const auto* d = static_cast<const double*>(idx->data);
    keys[0] = idx->u2;
    for (int32_t k = 0; k < idx->u2; ++k) {
        const double x = d[k];
        if (!(x >= -double(X->u2) && x <= double(X->u2)) || x == 0 || x >= MV_SYS) {
            tl_errcode = 3300;
            return;
        }
        const auto c = static_cast<int32_t>(x);  // toward zero
        if (c == 0) {
            tl_errcode = 3300;
            return;
        }
        keys[k + 1] = c > 0 ? c - 1 : -2 - (-c - 1);
    }
    const int32_t n = X->u1;
    tl_matrix* r = tl_new_matrix(TL_REAL, n, 1);
    if (!r) return;
    or_work_ptr<int32_t> perm(static_cast<int32_t*>(tl_alloc_work(4 * int64_t(n))));
    if (!perm || tl_view_refresh(X)) {
        tl_free_matrix(r);
        return;
    }
    int32_t* p = perm.get();
    if (keys[0] > 0 && n > 0) {
        if (tl_order_perm(X, keys.get(), p, n, false)) {
            tl_free_matrix(r);
            return;
        }
    } else {
        for (int32_t i = 0; i < n; ++i) p[i] = i;
    }
    auto* out = static_cast<double*>(r->data);
    for (int32_t i = 0; i < n; ++i) out[i] = p[i] + 1.0;
    tl_result_replace(m, r);
}

int tl_order_perm(const tl_matrix* X, const int32_t* keys, int32_t* p, int64_t n, bool by_rows)
{
    or_order_keys = keys;
    int rc = -1;
    if (!by_rows && (X->cu2 == TL_REAL || X->cu2 == TL_COMPLEX)) rc = or_order_ranked(X, p, n);
    if (rc < 0) {
        // Ties end in a random order that only the sort seed and the row
        // count decide.
        for (int64_t i = 0; i < n; ++i) p[i] = static_cast<int32_t>(i);
        or_shuffle(p, n);
        rc = or_order_run(X, p, n);
    }
    or_order_keys = nullptr;
    return rc;
}

void tlb__collate(int32_t m)
{
    tl_bi_begin("_collate()");
    tl_matrix* X = tl_arg(m, 1);
    tl_matrix* pv = tl_arg(m, 2);
    if (!tl_test_matrix(X) || !tl_test_matrix(pv) || !tl_test_array(X) || !tl_test_array(pv)) return;
    if (!tl_test_real(pv) || !tl_test_colvector(pv)) return;
    const int32_t n = X->u1;
    if (pv->u1 != n) {
        tl_errcode = 3200;
        return;
    }
    const auto* p = static_cast<const double*>(pv->data);
    for (int32_t i = 0; i < n; ++i)
        if (!(p[i] >= 1 && p[i] < double(n) + 1)) {
            tl_errcode = 3300;
            return;
        }
    // Marks of the places p names (one byte each, so that the marks of a
    // long p stay in the processor's cache).
    or_work_ptr<uint8_t> seen(static_cast<uint8_t*>(tl_alloc_work(int64_t(n))));
    if (!seen) return;
    memset(seen.get(), 0, static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) seen[static_cast<int32_t>(p[i]) - 1] = 1;
    for (int32_t i = 0; i < n; ++i)
        if (!seen[i]) {
            tl_errcode = 3303;
            return;
        }
    seen.reset();
    // Row i takes the row first at p[i]: the exchange at step i is with
    // the place t that p[i] names, followed through the places that
    // earlier exchanges sent rows to (while t < i, t = moved[t]). The
    // places hang on each other only, not on the rows, so all are found
    // first, and the exchanges are then made in the same order, each row's
    // memory fetched some steps ahead.
    or_work_ptr<int32_t> moved(static_cast<int32_t*>(tl_alloc_work(4 * int64_t(n))));
    if (!moved) return;
    constexpr int32_t AHEAD = 16, POLL = 1 << 16;
    for (int32_t i = 0; i < n; ++i) {
        if (i + AHEAD < n) __builtin_prefetch(moved.get() + static_cast<int32_t>(p[i + AHEAD]) - 1);
        int32_t t = static_cast<int32_t>(p[i]) - 1;
        while (t < i) t = moved[t];
        moved[i] = t;
        if ((i + 1) % POLL == 0 && tl_break_poll()) return;
    }
    const int32_t cols = X->u2;
    const int planes = X->cu2 == TL_COMPLEX ? 2 : 1;
    const int64_t plane = int64_t(n) * cols;
    auto* base = static_cast<uint64_t*>(X->data);  // rows of 8-byte slots, whatever the element type
    if (cols > 0) {
        for (int32_t i = 0; i < n; ++i) {
            if (i + AHEAD < n) {
                for (int q = 0; q < planes; ++q) {
                    const uint64_t* ahead = base + q * plane + int64_t(moved[i + AHEAD]) * cols;
                    __builtin_prefetch(ahead, 1);
                    __builtin_prefetch(ahead + cols - 1, 1);
                }
            }
            const int32_t t = moved[i];
            if (t != i) {
                for (int q = 0; q < planes; ++q) {
                    uint64_t* a = base + q * plane + int64_t(i) * cols;
                    uint64_t* b = base + q * plane + int64_t(t) * cols;
                    std::swap_ranges(a, a + cols, b);
                }
            }
            if ((i + 1) % POLL == 0 && tl_break_poll()) return;
        }
    }
    tl_result_empty(m);
}

std::span<const tlb_row> tlb_order_rows()
{
    static constexpr tlb_row rows[] = {
        {"select", 1500, tlb_select, 0, 0, 2, 2},
        {"ov_select", 1501, tlb_ov_select, 0, 0, 3, 3},
        {"selectindex", 1502, tlb_selectindex, 1, 2, 1, 1},
        {"order", 1503, tlb_order, 1, 4, 2, 2, tlb_view_arg(2)},
        {"_collate", 1504, tlb__collate, 0, 0, 2, 2},
    };
    return rows;
}

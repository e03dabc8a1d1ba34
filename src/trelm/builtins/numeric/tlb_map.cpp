/*
 * Runs a scalar routine over stack arguments and puts the result in their place. The real mappers
 * are thin lambdas around one template, map_k, which checks the arguments, finds the broadcast
 * shape, allocates the result and loops over it, with strides that repeat short arguments.
 * tl_map_numeric is separate: it takes one argument, which may be complex, and can write into that
 * argument's own storage. On an error or a break the arguments stay on the stack, because they are
 * replaced only at the very end.
 */
#include "trelm/builtins/numeric/tlb_map.h"

#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_view.h"

// Takes the largest counts first and tests each argument against them afterwards. A 3 x 1 and a 1
// x 4 give 3 x 4; a 2 x 1 beside a 3 x 1 fails, as 2 is neither 3 nor 1.
bool tl_bcast_shape(tl_matrix* const* a, int n, tl_bcast* out)
{
    int32_t R = 0, K = 0;
    for (int k = 0; k < n; ++k) {
        if (a[k]->u1 > R) R = a[k]->u1;
        if (a[k]->u2 > K) K = a[k]->u2;
    }
    for (int k = 0; k < n; ++k)
        if (!tl_conformable(R, K, a[k])) return tl_bi_fail(3200);
    out->rows = R;
    out->cols = K;
    return true;
}

// A stride of 0 makes a single row or column repeat. A 1 x 4 row has rs 0 and cs 1; a 3 x 1 column
// has rs 1 and cs 0, so every j reads the one value of row i.
void tl_bcast_strides(const tl_matrix* v, int64_t* rs, int64_t* cs)
{
    *rs = v->u1 == 1 ? 0 : v->u2;
    *cs = v->u2 == 1 ? 0 : 1;
}

namespace tlb_map_local {
namespace {

// One argument of a k-argument map: where its elements are and how the
// result's (i, j) finds its element.
struct map_arg {
    const tl_matrix* v;
    const double* d;  // null for a view
    int64_t rs, cs;
    // idx is a linear row-major position in the argument itself, not in the result.
    double at(int64_t idx) const { return d ? d[idx] : tl_view_get_lin(v, idx); }
};

// Every argument is tested as a matrix before any is tested as real, so 3102 wins over 3253
// whatever their positions. Nothing is allocated until all checks have passed.
template <int K, bool Refresh = true, class Call>
void map_k(Call call)
{
    tl_matrix* a[K];
    for (int k = 0; k < K; ++k) {
        // The first argument lies deepest: for K = 3 the offsets are -2, -1 and 0.
        void* p = tl_stk.top[k - (K - 1)];
        if (!tl_test_matrix(p)) return;
        a[k] = static_cast<tl_matrix*>(p);
    }
    for (int k = 0; k < K; ++k)
        if (!tl_test_real(a[k])) return;
    tl_bcast shape;
    if (!tl_bcast_shape(a, K, &shape)) return;
    if constexpr (Refresh)
        for (int k = 0; k < K; ++k)
            if (tl_view_refresh(a[k])) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, shape.rows, shape.cols);
    if (!r) return;
    map_arg g[K];
    for (int k = 0; k < K; ++k) {
        g[k].v = a[k];
        g[k].d = a[k]->cu3 == 0 ? static_cast<const double*>(a[k]->data) : nullptr;
        tl_bcast_strides(a[k], &g[k].rs, &g[k].cs);
    }
    auto* out = static_cast<double*>(r->data);
    const int32_t R = shape.rows, C = shape.cols;
    for (int32_t i = 0; i < R; ++i) {
        // The result is not yet on the stack, so it must be freed here or it would leak.
        if (tl_break_poll()) {
            tl_free_matrix(r);
            return;
        }
        double* row = out + int64_t(i) * C;
        int64_t base[K];
        // The row part of each index is computed once per row; the lambdas add only j * cs.
        for (int k = 0; k < K; ++k) base[k] = int64_t(i) * g[k].rs;
        for (int32_t j = 0; j < C; ++j) row[j] = call(g, base, j);
    }
    tl_result_replace(K, r);
}

}  // namespace
}  // namespace tlb_map_local

using tlb_map_local::map_arg;
using tlb_map_local::map_k;

void tl_map1(tl_fn1 f)
{
    map_k<1>([f](const map_arg* g, const int64_t* b, int32_t j) { return f(g[0].at(b[0] + j * g[0].cs)); });
}

void tl_map2(tl_fn2 f)
{
    map_k<2>([f](const map_arg* g, const int64_t* b, int32_t j) {
        return f(g[0].at(b[0] + j * g[0].cs), g[1].at(b[1] + j * g[1].cs));
    });
}

void tl_map2_rev(tl_fn2 f)
{
    // Only the order in the call is swapped; checks and broadcasting treat the arguments as
    // tl_map2 does.
    map_k<2>([f](const map_arg* g, const int64_t* b, int32_t j) {
        return f(g[1].at(b[1] + j * g[1].cs), g[0].at(b[0] + j * g[0].cs));
    });
}

void tl_map3(tl_fn3 f)
{
    map_k<3>([f](const map_arg* g, const int64_t* b, int32_t j) {
        return f(g[0].at(b[0] + j * g[0].cs), g[1].at(b[1] + j * g[1].cs), g[2].at(b[2] + j * g[2].cs));
    });
}

void tl_map4(tl_fn4 f)
{
    map_k<4>([f](const map_arg* g, const int64_t* b, int32_t j) {
        return f(g[0].at(b[0] + j * g[0].cs), g[1].at(b[1] + j * g[1].cs), g[2].at(b[2] + j * g[2].cs),
                 g[3].at(b[3] + j * g[3].cs));
    });
}

void tl_map3_dt(tl_fn3 f)
{
    map_k<3, false>([f](const map_arg* g, const int64_t* b, int32_t j) {
        return f(g[0].at(b[0] + j * g[0].cs), g[1].at(b[1] + j * g[1].cs), g[2].at(b[2] + j * g[2].cs));
    });
}

// Goes through tl_map4, so views are refreshed here, unlike in the other two date mappers.
void tl_map4_dt(tl_fn4 f) { tl_map4(f); }

void tl_map6_dt(tl_fn6 f)
{
    map_k<6, false>([f](const map_arg* g, const int64_t* b, int32_t j) {
        double x[6];
        for (int k = 0; k < 6; ++k) x[k] = g[k].at(b[k] + j * g[k].cs);
        return f(x[0], x[1], x[2], x[3], x[4], x[5]);
    });
}

void tl_map_numeric(const char* name, tl_fn1 f, tl_cxfn cf)
{
    tl_bi_begin(name);
    void* p = tl_stk.top[0];
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_numeric(x)) return;
    if (tl_break_poll()) return;
    if (x->cu2 == TL_COMPLEX && !cf) {
        tl_errcode = 3253;
        return;
    }
    if (x->cu2 == TL_REAL && tl_view_refresh(x)) return;
    // In-place writing works because element k depends only on its own slots, which are read
    // before they are written.
    tl_matrix* t = tl_is_sole_array(x) ? x : tl_new_matrix(x->cu2, x->u1, x->u2);
    if (!t) return;
    const int64_t n = int64_t(x->u1) * x->u2;
    auto* out = static_cast<double*>(t->data);
    if (x->cu2 == TL_COMPLEX) {
        // A complex view does not exist; the argument is an array.
        const auto* in = static_cast<const double*>(x->data);
        for (int64_t k = 0; k < n; ++k) {
            double re, im;
            cf(&re, &im, in[k], in[n + k]);
            out[k] = re;
            out[n + k] = im;
        }
    } else if (x->cu3 == 0) {
        const auto* in = static_cast<const double*>(x->data);
        for (int64_t k = 0; k < n; ++k) out[k] = f(in[k]);
    } else {
        // k advances with (i, j) in row-major order, matching the layout of the result.
        int64_t k = 0;
        for (int32_t i = 0; i < x->u1; ++i)
            for (int32_t j = 0; j < x->u2; ++j, ++k) out[k] = f(tl_view_get_real(x, i, j));
    }
    // When the argument itself became the result there is nothing to replace.
    if (t != x)
        tl_result_replace(1, t);
    else
        tl_result_reuse();
}

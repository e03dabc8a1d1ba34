/*
 * Computes singular value decompositions in place and builds a generalised inverse from them.
 * gr_decompose() checks its matrices, sizes the two outputs and passes the raw row-major arrays
 * through the svd_ stages; _svd_2() hands it the caller's own matrices, ginvr() a copy and two
 * fresh ones. A built-in that fails returns before it touches the stack, with bi_name still set.
 */
#include "trelm/builtins/linalg/tlb_own_svd.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/missing.h"
#include "matrix/mat/mat_svd.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Hands the code back so that a caller can set the error and return it in one statement.
int32_t gr_fail(int32_t code)
{
    tl_errcode = code;
    return code;
}

// Decomposes the m x n array a (row-major, m >= n) in place: a becomes U,
// w the singular values, v the right singular vectors (not transposed).
// 0, or the error code (also set).
int32_t gr_decompose(tl_matrix* A, tl_matrix* W, tl_matrix* Vm)
{
    // The three must be distinct objects: A is overwritten with U while W and Vm are resized and
    // filled.
    if (A == W || A == Vm || W == Vm) return gr_fail(3002);
    const int32_t m = A->u1, n = A->u2;
    if (m < n) return gr_fail(3200);
    if (A->cu2 != TL_REAL) return gr_fail(3253);
    if (tl_any_missing(A, 1)) return gr_fail(3351);
    // Resizing comes after the checks on A, so a refused A leaves W and Vm as they were.
    if (tl_resize(W, TL_REAL, 0, 1, n) || tl_resize(Vm, TL_REAL, 0, n, n)) return tl_errcode ? tl_errcode : 3900;
    if (m == 0 || n == 0) return 0;
    double* ad = static_cast<double*>(A->data);
    double* w = static_cast<double*>(W->data);
    double* vd = static_cast<double*>(Vm->data);
    std::vector<double> rv1;
    try {
        rv1.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        return gr_fail(3900);
    }
    svd_work x{ad, w, vd, rv1.data(), m, n};
    if (svd_bidiagonalise(x) || svd_right(x) || svd_left(x)) return gr_fail(1);
    if (int32_t rc = svd_diagonalise(x)) return gr_fail(rc == 430 ? 3360 : 1);
    return 0;
}

bool gr_check(const tl_matrix* v)
{
    if (tl_is_function(v)) return gr_fail(3102), false;
    if (v->cu3 != 0) return gr_fail(3103), false;
    return true;
}

// The results come back through the arguments: A becomes U, W a 1 x n row and V an n x n matrix;
// the value pushed is empty.
void bi_svd_2(int32_t)
{
    tl_regs.bi_name = "_svd_2()";
    auto* A = static_cast<tl_matrix*>(tl_stk.top[-2]);
    auto* W = static_cast<tl_matrix*>(tl_stk.top[-1]);
    auto* V = static_cast<tl_matrix*>(tl_stk.top[0]);
    if (!gr_check(A) || !gr_check(W) || !gr_check(V)) return;
    if (gr_decompose(A, W, V)) return;
    for (int i = 0; i < 3; ++i) tl_pop();
    tl_push_empty();
    tl_regs.bi_name = nullptr;
}

// The relative tolerance below which singular values count as zero.
double gr_tolerance()
{
    const tl_matrix* g = tl_find_external("_ginvEditVal");
    if (g && g->cu3 == 0 && g->cu2 == TL_REAL && g->u1 == 1 && g->u2 == 1) return *static_cast<double*>(g->data);
    return 1e-6;
}

void bi_ginvr(int32_t)
{
    tl_regs.bi_name = "ginvr()";
    auto* A = static_cast<tl_matrix*>(tl_stk.top[0]);
    if (!gr_check(A)) return;
    struct owned {
        tl_matrix* p = nullptr;
        ~owned()
        {
            if (p) tl_free_matrix(p);
        }
    } U, W, V;
    // Works on a copy, because gr_decompose() would overwrite the argument with U.
    U.p = tl_dup(A);
    W.p = tl_new_matrix(TL_REAL, 0, 0);
    V.p = tl_new_matrix(TL_REAL, 0, 0);
    if (!U.p || !W.p || !V.p) return void(gr_fail(3900));
    if (gr_decompose(U.p, W.p, V.p)) return;
    const int32_t m = U.p->u1, n = U.p->u2;
    double* w = static_cast<double*>(W.p->data);
    const double* u = static_cast<const double*>(U.p->data);
    const double* v = static_cast<const double*>(V.p->data);
    double wmax = 0;
    for (int32_t j = 0; j < n; ++j) wmax = std::max(wmax, w[j]);
    // The cutoff is relative to the largest value: with 1e-6 and w = (2, 1e-6), t is 2e-6 and the
    // second value becomes 0. When all are 0, t is 0 too, and the test for 0 below still prevents
    // the division.
    const double t = gr_tolerance() * wmax;
    for (int32_t j = 0; j < n; ++j)
        if (w[j] < t) w[j] = 0;
    tl_matrix* G = tl_new_matrix(TL_REAL, n, m);
    if (!G) return;
    double* gd = static_cast<double*>(G->data);
    std::vector<double> h(static_cast<size_t>(n));
    // Column i of G is V diag(1/w) U' e_i: row i of U scaled and mapped by V.
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < n; ++j)
            h[static_cast<size_t>(j)] = w[j] != 0 ? u[int64_t(i) * n + j] / w[j] : 0.0;
        for (int32_t k = 0; k < n; ++k) {
            double s = 0;
            for (int32_t j = 0; j < n; ++j) s += v[int64_t(k) * n + j] * h[static_cast<size_t>(j)];
            gd[int64_t(k) * m + i] = s;
        }
    }
    // The argument is popped only once G is complete; the failures above return with it in place.
    tl_pop();
    tl_push(G);
    tl_regs.bi_name = nullptr;
}

constexpr tlb_row svdgr_rows[] = {
    {"_svd_2", 1224, bi_svd_2, 0, 0, 3, 3},
    {"ginvr", 1225, bi_ginvr, 1, 0, 1, 1},
};

}  // namespace

std::span<const tlb_row> tlb_svdgr_rows() { return svdgr_rows; }

// The whole-matrix kernels of the diagonal-vech family: products, sums,
// fills, Kronecker and outer products and the determinant from a
// triangular factor, each written into an argument the caller shaped.
// Three of them (_dvech_ipsqf, _dvech_ipadd3, _dvech_vop) test
// conformability inside their routines once the handler has accepted the
// arguments: a refusal writes nothing, and the call still completes its
// stack exchange so that the error is reported under the calling function.
#include "trelm/builtins/estimation/tlb_diagvech.h"

#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_ops_mul.h"
#include "trelm/vm/tlv_value.h"

double tlb_diag_sq_product(const tl_matrix* A)
{
    const int64_t n = A->u1;
    const double* a = static_cast<const double*>(A->data);
    double out = 1.0;
    for (int64_t i = 0; i < n; ++i) out *= num_pow(a[i * n + i], 2.0);
    return out;
}

int tlb_lower_sqnorm(const tl_matrix* A, const tl_matrix* B, int64_t k, double* out)
{
    const int64_t n = A->u1;
    if (A->u2 != n || B->u2 != n || k < 1 || k > B->u1) return 3200;
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data) + (k - 1) * n;
    double q = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double* ai = a + i * n;
        double s = 0;
        for (int64_t j = 0; j <= i; ++j) s += ai[j] * b[j];
        q += s * s;
    }
    *out = q;
    return 0;
}

int tlb_add3(const tl_matrix* A, const tl_matrix* B, const tl_matrix* G, tl_matrix* D)
{
    const auto same = [D](const tl_matrix* v) { return v->u1 == D->u1 && v->u2 == D->u2; };
    if (!same(A) || !same(B) || !same(G)) return 3200;
    const int64_t n = tlk_count(D);
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data);
    const double* g = static_cast<const double*>(G->data);
    double* d = tlk_d(D);
    for (int64_t k = 0; k < n; ++k) d[k] = (a[k] + b[k]) + g[k];
    return 0;
}

int tlb_row_outer_block(const tl_matrix* X, int64_t k, tl_matrix* M)
{
    const int64_t p = X->u2, N = X->u1;
    if (M->u1 != p || M->u2 != p * N || k < 1 || k > N) return 3200;
    const double* x = static_cast<const double*>(X->data) + (k - 1) * p;
    double* m = tlk_d(M) + (k - 1) * p;
    const int64_t w = M->u2;
    for (int64_t i = 0; i < p; ++i)
        for (int64_t j = i; j < p; ++j) m[i * w + j] = m[j * w + i] = x[i] * x[j];
    return 0;
}

void tlb_fill_value(tl_matrix* M, double v)
{
    double* d = tlk_d(M);
    const int64_t n = tlk_count(M);
    for (int64_t k = 0; k < n; ++k) d[k] = v;
}

namespace {

// Releases the arguments, leaves the empty result and clears the name; a
// code found by a routine is then stored, so that the machine reports it
// under the calling function.
void dv_finish(int32_t m, int code)
{
    if (tl_result_empty(m) && code) tl_errcode = code;
}

tl_matrix* dv_arg(int32_t m, int32_t k) { return tl_arg(m, k); }

bool dv_scalar(int32_t m, int32_t k)
{
    tl_matrix* v = dv_arg(m, k);
    return tlk_real_array(v) && tl_test_scalar(v);
}

// Checks arguments first..last as real arrays.
bool dv_arrays(int32_t m, int32_t first, int32_t last)
{
    for (int32_t k = first; k <= last; ++k)
        if (!tlk_real_array(dv_arg(m, k))) return false;
    return true;
}

void bi_d2p(int32_t m)
{
    tl_bi_begin("_dvech_d2p()");
    tl_matrix* A = dv_arg(m, 1);
    if (!tlk_real_array(A) || !tl_test_square(A) || !dv_scalar(m, 2)) return;
    tlk_d(dv_arg(m, 2))[0] = tlb_diag_sq_product(A);
    tl_result_empty(m);
}

void bi_ipsqf(int32_t m)
{
    tl_bi_begin("_dvech_ipsqf()");
    int64_t k;
    if (!dv_arrays(m, 1, 2) || !tlk_index(dv_arg(m, 3), &k) || !dv_scalar(m, 4)) return;
    double q;
    const int code = tlb_lower_sqnorm(dv_arg(m, 1), dv_arg(m, 2), k, &q);
    if (!code) tlk_d(dv_arg(m, 4))[0] = q;
    dv_finish(m, code);
}

void bi_ipadd3(int32_t m)
{
    tl_bi_begin("_dvech_ipadd3()");
    if (!dv_arrays(m, 1, 4)) return;
    dv_finish(m, tlb_add3(dv_arg(m, 1), dv_arg(m, 2), dv_arg(m, 3), dv_arg(m, 4)));
}

void bi_vop(int32_t m)
{
    tl_bi_begin("_dvech_vop()");
    int64_t k;
    if (!tlk_real_array(dv_arg(m, 1)) || !tlk_real_array(dv_arg(m, 3)) || !tlk_index(dv_arg(m, 2), &k)) return;
    dv_finish(m, tlb_row_outer_block(dv_arg(m, 1), k, dv_arg(m, 3)));
}

void bi_ipput(int32_t m)
{
    tl_bi_begin("_dvech_ipput()");
    double v;
    if (!tlk_real_array(dv_arg(m, 1)) || !tlk_real_scalar(dv_arg(m, 2), &v)) return;
    tlb_fill_value(dv_arg(m, 1), v);
    tl_result_empty(m);
}

void bi_vcprod(int32_t m)
{
    tl_bi_begin("_dvech_vcprod()");
    if (!dv_arrays(m, 1, 2) || !dv_scalar(m, 3)) return;
    const tl_matrix* x = dv_arg(m, 1);
    const tl_matrix* y = dv_arg(m, 2);
    const int64_t n = tlk_count(x);
    if (n != tlk_count(y)) return void(tl_bi_fail(3200));
    const double* a = static_cast<const double*>(x->data);
    const double* b = static_cast<const double*>(y->data);
    double s = 0;
    for (int64_t t = 0; t < n; ++t) s += a[t] * b[t];
    tlk_d(dv_arg(m, 3))[0] = s;
    tl_result_empty(m);
}

void bi_ipmult(int32_t m)
{
    tl_bi_begin("_dvech_ipmult()");
    if (!dv_arrays(m, 1, 3)) return;
    tl_matrix* A = dv_arg(m, 1);
    tl_matrix* B = dv_arg(m, 2);
    tl_matrix* G = dv_arg(m, 3);
    if (A->u2 != B->u1 || A->u1 != G->u1 || G->u2 != B->u2) return void(tl_bi_fail(3200));
    // G that is also an operand is filled through a copy of that operand,
    // so that the product never reads what it has already written.
    tl_matrix* copy = nullptr;
    if (G == A || G == B) {
        copy = tl_dup(G);
        if (!copy) return;
    }
    tl_matmul_real(G, G == A ? copy : A, G == B ? copy : B);
    if (copy) tl_free_matrix(copy);
    const int32_t code = tl_errcode;  // 1 after a Break: G keeps what was written
    tl_errcode = 0;
    dv_finish(m, code);
}

void bi_ipkron(int32_t m)
{
    tl_bi_begin("_dvech_ipkron()");
    if (!dv_arrays(m, 1, 3)) return;
    const tl_matrix* A = dv_arg(m, 1);
    const tl_matrix* B = dv_arg(m, 2);
    tl_matrix* G = dv_arg(m, 3);
    const int64_t p = A->u1, q = A->u2, r = B->u1, s = B->u2;
    if (G->u1 != p * r || G->u2 != q * s) return void(tl_bi_fail(3200));
    // G may be A (B 1 x 1) or B (A 1 x 1): each element is then read just
    // before the same element is written.
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data);
    double* g = tlk_d(G);
    const int64_t w = q * s;
    for (int64_t i = 0; i < p; ++i)
        for (int64_t j = 0; j < q; ++j) {
            const double x = a[i * q + j];
            for (int64_t u = 0; u < r; ++u) {
                double* row = g + (i * r + u) * w + j * s;
                const double* brow = b + u * s;
                for (int64_t v = 0; v < s; ++v) {
                    double y;
                    if (mv_is_missing(x)) y = MV_SYS;
                    else if (x == 0) y = 0.0;
                    else if (mv_is_missing(brow[v])) y = MV_SYS;
                    else {
                        y = x * brow[v];
                        if (!std::isfinite(y) || y >= MV_SYS) y = MV_SYS;
                    }
                    row[v] = y;
                }
            }
        }
    tl_result_empty(m);
}

void bi_avecb(int32_t m)
{
    tl_bi_begin("_dvech_avecb()");
    if (!dv_arrays(m, 1, 3)) return;
    const tl_matrix* A = dv_arg(m, 1);
    const tl_matrix* B = dv_arg(m, 2);
    tl_matrix* c = dv_arg(m, 3);
    const int64_t n = B->u1;
    if (c->u1 != A->u1 || B->u2 != n || A->u2 != n * n || c->u2 != 1) return void(tl_bi_fail(3200));
    const double* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data);
    double* out = tlk_d(c);
    const int64_t N = A->u1, w = n * n;
    for (int64_t i = 0; i < N; ++i) {
        double s = 0;
        for (int64_t j = 0; j < n; ++j)
            for (int64_t k = 0; k < n; ++k) s += a[i * w + j * n + k] * b[k * n + j];
        out[i] = s;
    }
    tl_result_empty(m);
}

constexpr tlb_row dvech_rows[] = {
    {"_dvech_d2p", 1710, bi_d2p, 0, 0, 2, 2},
    {"_dvech_ipsqf", 1711, bi_ipsqf, 0, 0, 4, 4},
    {"_dvech_ipadd3", 1712, bi_ipadd3, 0, 0, 4, 4},
    {"_dvech_vop", 1713, bi_vop, 0, 0, 3, 3},
    {"_dvech_ipput", 1714, bi_ipput, 0, 0, 2, 2},
    {"_dvech_vcprod", 1715, bi_vcprod, 0, 0, 3, 3},
    {"_dvech_ipmult", 1716, bi_ipmult, 0, 0, 3, 3},
    {"_dvech_ipkron", 1717, bi_ipkron, 0, 0, 3, 3},
    {"_dvech_avecb", 1718, bi_avecb, 0, 0, 3, 3},
};

}  // namespace

std::span<const tlb_row> tlb_dvech_rows() { return dvech_rows; }

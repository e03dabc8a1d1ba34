// The matrix-calculus operators: every check precedes the first write, so a
// refused call leaves its target as it was; the three structural matrices
// write only their ones, leaving every other element to the caller.
#include "trelm/builtins/linalg/tlb_matcalc.h"

#include <cmath>
#include <cstring>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_kernel_args.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"

namespace {

tl_matrix* mc_arg(int32_t m, int32_t k) { return tl_arg(m, k); }

// A matrix that is not a view.
bool mc_array(void* p) { return tl_test_matrix(p) && tl_test_array(static_cast<tl_matrix*>(p)); }

// A dimension argument: matrix, array, real, 1 x 1, then the dimension rule
// (3300). -1 on failure.
int32_t mc_dim(void* p)
{
    // Failure is -1 and callers test for a negative value, so a dimension of 0 is not mistaken for
    // an error.
    if (!tlk_real_array(p) || !tl_test_scalar(static_cast<tl_matrix*>(p))) return -1;
    return tl_arg_count(p);
}

// The 0-based vech position of (r, c), r >= c, 0-based, in an n x n matrix.
int64_t mc_vech_pos(int64_t n, int64_t r, int64_t c) { return c * n - c * (c - 1) / 2 + (r - c); }

// Sets one 1 in each row of D, so that D times vech(A) gives vec(A) for a symmetric A.
void bi_dmatrix_u(int32_t m)
{
    tl_bi_begin("_dmatrix_u()");
    tl_matrix* D = mc_arg(m, 1);
    if (!tlk_real_array(D)) return;
    const int32_t n = mc_dim(mc_arg(m, 2));
    if (n < 0) return;
    // Widening before the multiplication matters: n = 50000 gives 2500000000, beyond int32_t.
    const int64_t nn = int64_t(n) * n, nh = int64_t(n) * (n + 1) / 2;
    if (D->u1 != nn || D->u2 != nh) return void(tl_bi_fail(3200));
    double* d = tlk_d(D);
    for (int64_t c = 0; c < n; ++c)
        for (int64_t r = 0; r < n; ++r)
            d[(c * n + r) * nh + mc_vech_pos(n, std::max(r, c), std::min(r, c))] = 1.0;
    tl_result_empty(m);
}

// Each row of L picks one element on or below the diagonal out of vec(A), so L times vec(A) gives
// vech(A).
void bi_lmatrix_u(int32_t m)
{
    tl_bi_begin("_lmatrix_u()");
    tl_matrix* L = mc_arg(m, 1);
    if (!tlk_real_array(L)) return;
    const int32_t n = mc_dim(mc_arg(m, 2));
    if (n < 0) return;
    const int64_t nn = int64_t(n) * n, nh = int64_t(n) * (n + 1) / 2;
    if (L->u1 != nh || L->u2 != nn) return void(tl_bi_fail(3200));
    double* d = tlk_d(L);
    // Starting r at c keeps to the lower triangle, as mc_vech_pos requires. With n = 2, element
    // (1, 1) has vech position 2 and vec position 3, so slot 2 * 4 + 3 = 11 is set.
    for (int64_t c = 0; c < n; ++c)
        for (int64_t r = c; r < n; ++r) d[mc_vech_pos(n, r, c) * nn + c * n + r] = 1.0;
    tl_result_empty(m);
}

// Builds the permutation that turns vec(A) into vec(A') for a rows x cols matrix A.
void bi_kmatrix_u(int32_t m)
{
    tl_bi_begin("_kmatrix_u()");
    tl_matrix* K = mc_arg(m, 1);
    if (!tlk_real_array(K) || !tl_test_square(K)) return;
    const int32_t rows = mc_dim(mc_arg(m, 2));
    if (rows < 0) return;
    const int32_t cols = mc_dim(mc_arg(m, 3));
    if (cols < 0) return;
    const int64_t mn = int64_t(rows) * cols;
    // K is already known to be square, so checking one dimension is enough.
    if (K->u1 != mn) return void(tl_bi_fail(3200));
    double* d = tlk_d(K);
    // The row is the place of A(r, c) in vec(A'), the column its place in vec(A). For a 2 x 3 A,
    // element (1, 0) gives row 3, column 1, which is slot 19.
    for (int64_t r = 0; r < rows; ++r)
        for (int64_t c = 0; c < cols; ++c) d[(r * cols + c) * mn + c * rows + r] = 1.0;
    tl_result_empty(m);
}

void bi_vec_u(int32_t m)
{
    tl_bi_begin("_vec_u()");
    tl_matrix* A = mc_arg(m, 1);
    tl_matrix* v = mc_arg(m, 2);
    if (!mc_array(A) || !mc_array(v) || !tl_test_vector(v)) return;
    // The types must match exactly; real data is not widened to fit a complex target.
    if (A->cu2 != v->cu2) return void(tl_bi_fail(3250));
    const int64_t n = tlk_count(A);
    if (v->u1 != n || v->u2 != 1) return void(tl_bi_fail(3200));
    if (A->cu2 != TL_REAL && A->cu2 != TL_COMPLEX) return void(tl_bi_fail(3250));
    const int64_t rows = A->u1, cols = A->u2;
    const double* a = tlk_d(A);
    double* out = tlk_d(v);
    // The second pass, for complex data only, moves both pointers on to the imaginary planes.
    for (int plane = 0; plane < (A->cu2 == TL_COMPLEX ? 2 : 1); ++plane, a += n, out += n)
        for (int64_t r = 0; r < rows; ++r)
            for (int64_t c = 0; c < cols; ++c) out[c * rows + r] = a[r * cols + c];
    tl_result_empty(m);
}

void bi_vech_u(int32_t m)
{
    tl_bi_begin("_vech_u()");
    tl_matrix* A = mc_arg(m, 1);
    tl_matrix* v = mc_arg(m, 2);
    if (!mc_array(A) || !tl_test_square(A)) return;
    if (!mc_array(v) || !tl_test_vector(v)) return;
    bool strict = false;
    if (tl_arg_given(m, 3)) {
        void* f = tl_arg_any(m, 3);
        if (!tl_test_matrix(f)) return;
        auto* fv = static_cast<tl_matrix*>(f);
        if (!tl_test_real(fv) || !tl_test_scalar(fv)) return;
        // The flag is truncated first, so 0.5 counts as zero and keeps the diagonal.
        strict = std::trunc(tl_real_at(fv, 0)) != 0;
    }
    if (A->cu2 != v->cu2) return void(tl_bi_fail(3250));
    // Without the diagonal, n = 3 gives k = 2 and 3 elements. For n = 0, k is -1 and the length
    // formula still gives 0.
    const int64_t n = A->u1, k = strict ? n - 1 : n;
    if (v->u1 != k * (k + 1) / 2 || v->u2 != 1) return void(tl_bi_fail(3200));
    if (A->cu2 != TL_REAL && A->cu2 != TL_COMPLEX) return void(tl_bi_fail(3250));
    const int64_t na = n * n, nv = v->u1;
    const double* a = tlk_d(A);
    double* out = tlk_d(v);
    // The planes advance by different steps, since v holds fewer elements than A when n > 1.
    for (int plane = 0; plane < (A->cu2 == TL_COMPLEX ? 2 : 1); ++plane, a += na, out += nv) {
        int64_t at = 0;
        for (int64_t c = 0; c < n; ++c)
            for (int64_t r = strict ? c + 1 : c; r < n; ++r) out[at++] = a[r * n + c];
    }
    tl_result_empty(m);
}

// Makes the real array A complex in place with zero imaginary parts,
// keeping its identity and reference count. False with 3900.
bool mc_make_complex(tl_matrix* A)
{
    tl_matrix* cx = tl_new_matrix(TL_COMPLEX, A->u1, A->u2);
    if (!cx) return false;
    const int64_t n = tlk_count(A);
    double* d = tlk_d(cx);
    if (n > 0) {
        std::memcpy(d, A->data, size_t(n) * sizeof(double));
        std::memset(d + n, 0, size_t(n) * sizeof(double));
    }
    // After the swap cx owns the old real data, so freeing it releases that. A data pointer taken
    // from A earlier no longer belongs to A.
    tl_swap_contents(A, cx);
    tl_free_matrix(cx);
    return true;
}

void bi_diag(int32_t m)
{
    tl_bi_begin("_diag()");
    tl_matrix* A = mc_arg(m, 1);
    tl_matrix* d = mc_arg(m, 2);
    if (!mc_array(A) || !mc_array(d) || !tl_test_vector(d)) return;
    const auto numeric = [](const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; };
    if (!numeric(A) || !numeric(d)) return void(tl_bi_fail(3251));
    const int64_t p = std::min(A->u1, A->u2);
    const bool scalar = d->u1 == 1 && d->u2 == 1;
    // A 1 x 1 d is spread over the whole diagonal; otherwise d needs exactly p elements, as a row
    // or a column.
    if (!scalar && !((d->u1 == 1 && d->u2 == p) || (d->u2 == 1 && d->u1 == p))) return void(tl_bi_fail(3200));
    // With no diagonal nothing is written, and a real A stays real even if d is complex.
    if (p > 0) {
        if (A->cu2 == TL_REAL && d->cu2 == TL_COMPLEX && !mc_make_complex(A)) return;
        // Counts and pointers are taken after the possible conversion, which replaces A's storage.
        const int64_t na = tlk_count(A), nd = tlk_count(d), cols = A->u2;
        double* a = tlk_d(A);
        const double* dv = tlk_d(d);
        for (int64_t k = 0; k < p; ++k) {
            // In a 2 x 3 matrix, k = 1 gives slot 4, with its imaginary part at 6 + 4 = 10.
            const int64_t from = scalar ? 0 : k, at = k * cols + k;
            a[at] = dv[from];
            // A real d must clear the imaginary part, or the old one would remain beside the new
            // real part.
            if (A->cu2 == TL_COMPLEX) a[na + at] = d->cu2 == TL_COMPLEX ? dv[nd + from] : 0.0;
        }
    }
    tl_result_empty(m);
}

// The last two counts are the fewest and most arguments; _vech_u accepts 2 or 3 because its flag
// is optional.
constexpr tlb_row matcalc_rows[] = {
    {"_dmatrix_u", 1700, bi_dmatrix_u, 0, 0, 2, 2},
    {"_lmatrix_u", 1701, bi_lmatrix_u, 0, 0, 2, 2},
    {"_kmatrix_u", 1702, bi_kmatrix_u, 0, 0, 3, 3},
    {"_vec_u", 1703, bi_vec_u, 0, 0, 2, 2},
    {"_vech_u", 1704, bi_vech_u, 0, 0, 2, 3, TLB_VIEWS_AS_ARRAYS},
    {"_diag", 1705, bi_diag, 0, 0, 2, 2},
};

}  // namespace

std::span<const tlb_row> tlb_matcalc_rows() { return matcalc_rows; }

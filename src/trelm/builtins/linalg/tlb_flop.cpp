#include "trelm/builtins/linalg/tlb_flop.h"

#include <utility>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/estimation/tlb_semkern.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_view.h"

namespace {

// ---- storage-order flips ----

// _flopin(A): A's storage in column-major order (complex parts side by
// side, as LAPACK keeps them) and its row and column counts exchanged, so
// that a real A read as usual is A'.
void bi_flopin(int32_t m)
{
    tl_bi_begin("_flopin()");
    tl_matrix* a = tl_arg(m, 1);
    if (!tl_test_matrix(a)) return;
    if (tl_to_colmajor(a)) return;
    std::swap(a->u1, a->u2);
    tl_result_empty(m);
}

// _flopout(A): undoes _flopin().
void bi_flopout(int32_t m)
{
    tl_bi_begin("_flopout()");
    tl_matrix* a = tl_arg(m, 1);
    if (!tl_test_matrix(a) || !tl_test_numeric(a) || !tl_test_array(a)) return;
    std::swap(a->u1, a->u2);
    if (tl_from_colmajor(a)) {
        std::swap(a->u1, a->u2);  // nothing was moved: the counts go back too
        return;
    }
    tl_result_empty(m);
}

// ---- tolerant inversion of a lower-triangular matrix ----

// Row by row: row i uses the rows above it, already inverted. A pivot at
// or below the tolerance leaves its diagonal element and zeroes the rest
// of its row.
int32_t invlower_real(double* l, int64_t n, double tol, bool fixed, double d)
{
    int32_t rank = 0;
    for (int64_t i = 0; i < n; ++i) {
        double* row = l + i * n;
        const double pivot = fixed ? d : row[i];
        if (!(num_fabs(pivot) > tol)) {
            for (int64_t j = 0; j < i; ++j) row[j] = 0;
            continue;
        }
        tlb_invlower_row(l, n, i, pivot);
        ++rank;
    }
    return rank;
}

int32_t invlower_complex(double* re, double* im, int64_t n, double tol, bool fixed, double dr, double di)
{
    int32_t rank = 0;
    for (int64_t i = 0; i < n; ++i) {
        double* rr = re + i * n;
        double* ri = im + i * n;
        const double pr = fixed ? dr : rr[i], pi = fixed ? di : ri[i];
        const double mod2 = pr * pr + pi * pi;
        if (!(num_sqrt(mod2) > tol)) {
            for (int64_t j = 0; j < i; ++j) rr[j] = ri[j] = 0;
            continue;
        }
        for (int64_t j = 0; j < i; ++j) {
            double sr = 0, si = 0;
            for (int64_t k = j; k < i; ++k) {
                const double ar = rr[k], ai = ri[k], br = re[k * n + j], bi = im[k * n + j];
                sr += ar * br - ai * bi;
                si += ar * bi + ai * br;
            }
            // -s / pivot = -(s conj(pivot)) / |pivot|^2
            rr[j] = -(sr * pr + si * pi) / mod2;
            ri[j] = -(si * pr - sr * pi) / mod2;
        }
        rr[i] = pr / mod2;
        ri[i] = -pi / mod2;
        ++rank;
    }
    return rank;
}

// _invlower_u(rank, L, tol [, d])
void bi_invlower_u(int32_t m)
{
    tl_bi_begin("_invlower_u()");
    tl_matrix* rank = tl_arg(m, 1);
    tl_matrix* l = tl_arg(m, 2);
    tl_matrix* tol = tl_arg(m, 3);
    tl_matrix* d = tl_arg_given(m, 4) ? tl_arg(m, 4) : nullptr;
    const bool l_is_matrix = !tl_is_function(l);
    if (d) {
        if (!tl_test_matrix(d) || !tl_test_scalar(d)) return;
        if (l_is_matrix && d->cu2 != l->cu2) return void(tl_bi_fail(3250));
    }
    if (!tl_test_matrix(l)) return;
    if (!tl_test_matrix(rank) || !tl_test_scalar(rank) || !tl_test_real(rank) || !tl_test_array(rank)) return;
    if (!tl_test_matrix(tol) || !tl_test_scalar(tol) || !tl_test_real(tol)) return;
    const double t = tl_real_at(tol, 0);
    if (tl_errcode) return;
    if (!tl_test_array(l) || !tl_test_square(l)) return;
    if (l->cu2 != TL_REAL && l->cu2 != TL_COMPLEX) return void(tl_bi_fail(3250));

    // A d whose real part is missing leaves each row its own pivot.
    bool fixed = false;
    double dr = 0, di = 0;
    if (d) {
        dr = tl_real_at(d, 0);
        if (tl_errcode) return;
        if (d->cu2 == TL_COMPLEX) di = static_cast<const double*>(d->data)[1];
        fixed = !mv_is_missing(dr);
    }
    const int64_t n = l->u1;
    auto* x = static_cast<double*>(l->data);
    const int32_t r = l->cu2 == TL_COMPLEX ? invlower_complex(x, x + n * n, n, t, fixed, dr, di)
                                           : invlower_real(x, n, t, fixed, dr);
    static_cast<double*>(rank->data)[0] = r;
    tl_result_empty(m);
}

}  // namespace

int32_t tlb_invlower_apply(tl_matrix* l, double tol, const tl_matrix* d, int32_t* rank)
{
    if (d) {
        if (d->u1 != 1 || d->u2 != 1) return 3204;
        if (d->cu2 != l->cu2) return 3250;
    }
    if (l->cu3 != 0) return 3103;
    if (l->u1 != l->u2) return 3205;
    if (l->cu2 != TL_REAL && l->cu2 != TL_COMPLEX) return 3250;
    bool fixed = false;
    double dr = 0, di = 0;
    if (d) {
        dr = static_cast<const double*>(d->data)[0];
        if (d->cu2 == TL_COMPLEX) di = static_cast<const double*>(d->data)[1];
        fixed = !mv_is_missing(dr);
    }
    const int64_t n = l->u1;
    auto* x = static_cast<double*>(l->data);
    *rank = l->cu2 == TL_COMPLEX ? invlower_complex(x, x + n * n, n, tol, fixed, dr, di)
                                 : invlower_real(x, n, tol, fixed, dr);
    return 0;
}

namespace {

constexpr tlb_row flop_rows[] = {
    {"_flopin", 1600, bi_flopin, 0, 0, 1, 1},
    {"_flopout", 1601, bi_flopout, 0, 0, 1, 1},
    {"_invlower_u", 1602, bi_invlower_u, 0, 0, 3, 4, TLB_VIEWS_AS_ARRAYS},
};

}  // namespace

std::span<const tlb_row> tlb_flop_rows() { return flop_rows; }

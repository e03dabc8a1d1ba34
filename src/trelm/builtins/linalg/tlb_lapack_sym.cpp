// LA_ members for selected eigenvalues of a symmetric or Hermitian matrix
// (DSYEVX, ZHEEVX), LAPACK's machine parameters (DLAMCH) and the banded
// matrix-vector product of the BLAS (DGBMV).
#include <cstdlib>

#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/linalg/tlb_lapack_calls.h"

namespace tlb_lapi {

namespace {

// DSYEVX (JOBZ, RANGE, UPLO, N, A, LDA, VL, VU, IL, IU, ABSTOL, M, W, Z,
// LDZ, WORK, LWORK, IWORK, IFAIL, INFO); ZHEEVX has RWORK after LWORK, so
// IWORK, IFAIL and INFO move one place. The bounds that RANGE does not use
// are not looked at.
void syevx(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char jobz, range, uplo;
    la_int n, lda, il = 0, iu = 0, ldz;
    double vl = 0, vu = 0, abstol;
    if (!f.option(1, "NV", false, &jobz) || !f.option(2, "AIV", false, &range) ||
        !f.option(3, "LU", false, &uplo) || !f.integer(4, &n) || !f.array(5, cx) || !f.dim_is(4, &n, f.rows(5)) ||
        !f.dim(6, &lda, f.cols(5)))
        return;
    if (range == 'V' && (!f.real(7, &vl) || !f.real(8, &vu))) return;
    // The expected count sizes Z: an index range the routine would refuse
    // is refused here, before anything is made.
    la_int expect = n;
    if (range == 'I') {
        if (!f.integer(9, &il) || !f.need(il >= 1 && il <= (n > 1 ? n : 1), 9) || !f.integer(10, &iu) ||
            !f.need(iu >= (n < il ? n : il) && iu <= n, 10))
            return;
        expect = iu - il + 1;
    }
    if (!f.real(11, &abstol)) return;
    la_int* m = f.scalar_out(12, expect);
    if (!m || !f.output(13, TL_REAL, 1, n) || !f.output_ok(14) || !f.integer(15, &ldz)) return;
    if (ldz == LA_MISSING) ldz = n;
    if (!f.need(ldz >= 0, 15) || !f.output(14, cx ? TL_COMPLEX : TL_REAL, expect, ldz) || !f.workspace(16, 17, cx))
        return;
    const int kif = cx ? 20 : 19;
    if (cx && !f.output(18, TL_REAL, 1, 7 * int64_t(n))) return;
    if (!f.output(kif, TL_REAL, 1, n)) return;
    la_int* iwork = f.scratch(5 * int64_t(n));
    la_int* ifail = iwork ? f.buffer(kif, n, frame::back::logical) : nullptr;
    la_int* info = ifail ? f.info(kif + 1) : nullptr;
    if (!info) return;
    const char a[2] = {jobz, 0}, b[2] = {range, 0}, c[2] = {uplo, 0};
    f.call([&] {
        if (cx)
            zheevx_(a, b, c, &n, f.ptr(5), &lda, &vl, &vu, &il, &iu, &abstol, m, f.ptr(13), f.ptr(14), &ldz, f.work,
                    &f.lwork, f.ptr(18), iwork, ifail, info, 1, 1, 1);
        else
            dsyevx_(a, b, c, &n, f.ptr(5), &lda, &vl, &vu, &il, &iu, &abstol, m, f.ptr(13), f.ptr(14), &ldz, f.work,
                    &f.lwork, iwork, ifail, info, 1, 1, 1);
    });
}

// Element count of a vector of length len read with stride inc.
int64_t reach(int64_t len, la_int inc) { return len < 1 ? 1 : 1 + (len - 1) * std::llabs(inc); }

}  // namespace

void tlb_LA_DSYEVX(int32_t argc) { syevx(argc, false, "LA_DSYEVX"); }
void tlb_LA_ZHEEVX(int32_t argc) { syevx(argc, true, "LA_ZHEEVX"); }

// (CMACH, RESULT)
void tlb_LA_DLAMCH(int32_t argc)
{
    frame f(argc, "LA_DLAMCH()");
    char cmach;
    if (!f.option(1, "BELMNOPRSU", true, &cmach) || !f.output(2, TL_REAL, 1, 1)) return;
    const char c[2] = {cmach, 0};
    f.call([&] { f.ptr(2)[0] = dlamch_(c, 1); });
    if (tl_errcode == TL_ERR_BREAK) f.ptr(2)[0] = 0;  // a Break leaves no value
}

// (TRANS, M, N, KL, KU, ALPHA, A, LDA, X, INCX, BETA, Y, INCY): y := alpha
// op(A) x + beta y for a band matrix A. There is no INFO: an argument DGBMV
// refuses itself is reported at the place its hook was given.
void tlb_LA_DGBMV(int32_t argc)
{
    frame f(argc, "LA_DGBMV()");
    char trans;
    la_int m, n, kl, ku, lda, incx, incy;
    double alpha, beta;
    if (!f.option(1, "CNT", true, &trans) || !f.integer(2, &m) || !f.integer(3, &n) || !f.integer(4, &kl) ||
        !f.need(kl != LA_MISSING, 4) || !f.integer(5, &ku) || !f.need(ku != LA_MISSING, 5) || !f.real(6, &alpha) ||
        !f.array(7, false) || !f.dim_is(3, &n, f.rows(7)) || !f.dim(8, &lda, f.cols(7)) || !f.array(9, false))
        return;
    if (m == LA_MISSING) m = -1;
    // DGBMV's own test of LDA adds KL and KU in its integer type; two large
    // bands would wrap around it and let it read past A.
    if (kl >= 0 && ku >= 0 && int64_t(kl) + ku + 1 > lda) return void(f.bad(8));
    const int64_t lx = trans == 'N' ? n : m, ly = trans == 'N' ? m : n;
    if (!f.integer(10, &incx) || !f.need(incx != LA_MISSING && incx != 0, 10) ||
        !f.need(int64_t(f.rows(9)) * f.cols(9) >= reach(lx, incx), 10) || !f.real(11, &beta) || !f.array(12, false) ||
        !f.integer(13, &incy) || !f.need(incy != LA_MISSING && incy != 0, 13) ||
        !f.need(int64_t(f.rows(12)) * f.cols(12) >= reach(ly, incy), 13))
        return;
    const char t[2] = {trans, 0};
    f.call([&] {
        dgbmv_(t, &m, &n, &kl, &ku, &alpha, f.ptr(7), &lda, f.ptr(9), &incx, &beta, f.ptr(12), &incy, 1);
    });
}

}  // namespace tlb_lapi

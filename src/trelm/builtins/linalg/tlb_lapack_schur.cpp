// LA_ members of the nonsymmetric eigenproblem: Hessenberg reduction and
// its orthogonal factor, balancing and its back-transformation, the QR
// algorithm on a Hessenberg matrix, the eigen decomposition and the Schur
// factorization of a general matrix.
#include "interp/sys/timer.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/linalg/tlb_lapack_calls.h"

namespace tlb_lapi {

namespace {

// DGEHRD's time goes to the user's stopwatch 1, success or not.
struct stopwatch1 {
    stopwatch1() { timer_on(1); }
    ~stopwatch1() { timer_off(1); }
    stopwatch1(const stopwatch1&) = delete;
    stopwatch1& operator=(const stopwatch1&) = delete;
};

// (N, ILO, IHI, A, LDA, TAU, WORK, LWORK, INFO): the reduction (tau made)
// or the generation of Q (tau given).
void hessenberg(int32_t argc, bool cx, bool generate, const char* name)
{
    frame f(argc, name);
    la_int n, ilo, ihi, lda;
    if (!f.integer(1, &n) || !f.integer(2, &ilo) || !f.integer(3, &ihi) || !f.array(4, cx) ||
        !f.dim_is(1, &n, f.rows(4)) || !f.dim(5, &lda, f.cols(4)))
        return;
    if (generate ? !f.row_array(6, cx, int64_t(n) - 1) : !f.output(6, la_eltype(cx), 1, int64_t(n) - 1)) return;
    if (!f.workspace(7, 8, cx)) return;
    la_int* info = f.info(9);
    if (!info) return;
    f.call([&] {
        if (generate) {
            if (cx)
                zunghr_(&n, &ilo, &ihi, f.ptr(4), &lda, f.ptr(6), f.work, &f.lwork, info);
            else
                dorghr_(&n, &ilo, &ihi, f.ptr(4), &lda, f.ptr(6), f.work, &f.lwork, info);
        } else if (cx) {
            zgehrd_(&n, &ilo, &ihi, f.ptr(4), &lda, f.ptr(6), f.work, &f.lwork, info);
        } else {
            dgehrd_(&n, &ilo, &ihi, f.ptr(4), &lda, f.ptr(6), f.work, &f.lwork, info);
        }
    });
}

// (JOB, N, A, LDA, ILO, IHI, SCALE, INFO). ILO and IHI are not re-made:
// they must already be real 1 x 1 arrays.
void balance(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job;
    la_int n, lda;
    double unused;
    if (!f.option(1, "BNPS", false, &job) || !f.integer(2, &n) || !f.array(3, cx) ||
        !f.dim_is(2, &n, f.rows(3)) || !f.dim(4, &lda, f.cols(3)) || !f.scalar(5, &unused) || !f.scalar(6, &unused))
        return;
    la_int* ilo = f.scalar_out(5);
    la_int* ihi = ilo ? f.scalar_out(6) : nullptr;
    if (!ihi || !f.output(7, TL_REAL, 1, n)) return;
    la_int* info = f.info(8);
    if (!info) return;
    const char j[2] = {job, 0};
    f.call([&] {
        if (cx)
            zgebal_(j, &n, f.ptr(3), &lda, ilo, ihi, f.ptr(7), info, 1);
        else
            dgebal_(j, &n, f.ptr(3), &lda, ilo, ihi, f.ptr(7), info, 1);
    });
}

// (JOB, SIDE, N, ILO, IHI, SCALE, M, V, LDV, INFO)
void back_balance(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job, side;
    la_int n, ilo, ihi, m, ldv;
    if (!f.option(1, "BNPS", false, &job) || !f.option(2, "LR", false, &side) || !f.integer(3, &n) ||
        !f.integer(4, &ilo) || !f.integer(5, &ihi) || !f.array(6, false))
        return;
    if (n < 0) n = f.cols(6);
    if (!f.row_shape(6, n) || !f.integer(7, &m) || !f.array(8, cx) || !f.integer(9, &ldv)) return;
    if (m < 0) m = f.rows(8);
    if (ldv < 0) ldv = f.cols(8);
    if (!f.shape(8, m, ldv, 8)) return;
    la_int* info = f.info(10);
    if (!info) return;
    const char j[2] = {job, 0}, s[2] = {side, 0};
    f.call([&] {
        if (cx)
            zgebak_(j, s, &n, &ilo, &ihi, f.ptr(6), &m, f.ptr(8), &ldv, info, 1, 1);
        else
            dgebak_(j, s, &n, &ilo, &ihi, f.ptr(6), &m, f.ptr(8), &ldv, info, 1, 1);
    });
}

}  // namespace

void tlb_LA_DGEHRD(int32_t argc)
{
    stopwatch1 timing;
    hessenberg(argc, false, false, "LA_DGEHRD()");
}
void tlb_LA_ZGEHRD(int32_t argc) { hessenberg(argc, true, false, "LA_ZGEHRD()"); }
void tlb_LA_DORGHR(int32_t argc) { hessenberg(argc, false, true, "LA_DORGHR()"); }
void tlb_LA_ZUNGHR(int32_t argc) { hessenberg(argc, true, true, "LA_ZUNGHR()"); }
void tlb_LA_DGEBAL(int32_t argc) { balance(argc, false, "LA_DGEBAL()"); }
void tlb_LA_ZGEBAL(int32_t argc) { balance(argc, true, "LA_ZGEBAL()"); }
void tlb_LA_DGEBAK(int32_t argc) { back_balance(argc, false, "LA_DGEBAK()"); }
void tlb_LA_ZGEBAK(int32_t argc) { back_balance(argc, true, "LA_ZGEBAK()"); }

namespace {

// DHSEQR (JOB, COMPZ, N, ILO, IHI, H, LDH, WR, WI, Z, LDZ, WORK, LWORK,
// INFO); ZHSEQR has one eigenvalue vector W, so Z and what follows move up
// one place.
void hseqr(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job, compz;
    la_int n, ilo, ihi, ldh, ldz;
    if (!f.option(1, "ES", false, &job) || !f.option(2, "INV", false, &compz) || !f.integer(3, &n) ||
        !f.integer(4, &ilo) || !f.integer(5, &ihi) || !f.array(6, cx) || !f.dim_is(3, &n, f.rows(6)) ||
        !f.dim(7, &ldh, f.cols(6)))
        return;
    const int kz = cx ? 9 : 10;
    if (cx) {
        if (!f.output(8, TL_COMPLEX, 1, n)) return;
    } else if (!f.output(8, TL_REAL, 1, n) || !f.output(9, TL_REAL, 1, n)) {
        return;
    }
    if (!f.array(kz, cx) || !f.need(f.rows(kz) == n, kz) || !f.dim(kz + 1, &ldz, f.cols(kz)) ||
        !f.workspace(kz + 2, kz + 3, cx))
        return;
    la_int* info = f.info(kz + 4);
    if (!info) return;
    const char j[2] = {job, 0}, c[2] = {compz, 0};
    f.call([&] {
        if (cx)
            zhseqr_(j, c, &n, &ilo, &ihi, f.ptr(6), &ldh, f.ptr(8), f.ptr(9), &ldz, f.work, &f.lwork, info, 1, 1);
        else
            dhseqr_(j, c, &n, &ilo, &ihi, f.ptr(6), &ldh, f.ptr(8), f.ptr(9), f.ptr(10), &ldz, f.work, &f.lwork,
                    info, 1, 1);
    });
}


// DGEEV (JOBVL, JOBVR, N, A, LDA, WR, WI, VL, LDVL, VR, LDVR, WORK, LWORK,
// INFO); ZGEEV (JOBVL, JOBVR, N, A, LDA, W, VL, LDVL, VR, LDVR, WORK, LWORK,
// RWORK, INFO). VL and VR are N x LDVL and N x LDVR whatever the jobs say;
// a leading dimension that cannot size them is refused at its own place.
void geev(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char jl, jr;
    la_int n, lda, ldvl, ldvr;
    if (!f.option(1, "NV", false, &jl) || !f.option(2, "NV", false, &jr) || !f.integer(3, &n) || !f.array(4, cx) ||
        !f.dim_is(3, &n, f.rows(4)) || !f.dim(5, &lda, f.cols(4)))
        return;
    const int kvl = cx ? 7 : 8;
    if (cx) {
        if (!f.output(6, TL_COMPLEX, 1, n)) return;
    } else if (!f.output(6, TL_REAL, 1, n) || !f.output(7, TL_REAL, 1, n)) {
        return;
    }
    if (!f.output_ok(kvl) || !f.integer(kvl + 1, &ldvl) || !f.need(ldvl >= 0, kvl + 1) ||
        !f.output(kvl, la_eltype(cx), n, ldvl))
        return;
    if (!f.output_ok(kvl + 2) || !f.integer(kvl + 3, &ldvr) || !f.need(ldvr >= 0, kvl + 3) ||
        !f.output(kvl + 2, la_eltype(cx), n, ldvr))
        return;
    if (!f.workspace(kvl + 4, kvl + 5, cx)) return;
    if (cx && !f.output(13, TL_REAL, 1, 2 * int64_t(n))) return;
    la_int* info = f.info(14);
    if (!info) return;
    const char a[2] = {jl, 0}, b[2] = {jr, 0};
    f.call([&] {
        if (cx)
            zgeev_(a, b, &n, f.ptr(4), &lda, f.ptr(6), f.ptr(7), &ldvl, f.ptr(9), &ldvr, f.work, &f.lwork, f.ptr(13),
                   info, 1, 1);
        else
            dgeev_(a, b, &n, f.ptr(4), &lda, f.ptr(6), f.ptr(7), f.ptr(8), &ldvl, f.ptr(10), &ldvr, f.work, &f.lwork,
                   info, 1, 1);
    });
}


// DGEES (JOBVS, SORT, SELECT, N, A, LDA, SDIM, WR, WI, VS, LDVS, WORK,
// LWORK, BWORK, INFO); ZGEES (..., SDIM, W, VS, LDVS, WORK, LWORK, RWORK,
// BWORK, INFO). No ordering: SORT "N", no SELECT function, no BWORK.
void gees(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char jobvs;
    la_int n, lda, ldvs;
    if (!f.option(1, "NV", false, &jobvs) || !f.integer(4, &n) || !f.array(5, cx) || !f.dim_is(4, &n, f.rows(5)))
        return;
    if (cx) {
        if (!f.dim(6, &lda, f.cols(5))) return;
    } else {
        // DGEES's LDA fails with its own code, without the parameter line.
        const tl_matrix* v = f.at(6);
        if (tl_is_function(v)) return void(tl_bi_fail(3102));
        if (v->u1 != 1 || v->u2 != 1) return void(tl_bi_fail(3204));
        if (v->cu2 != TL_REAL) return void(tl_bi_fail(3253));
        if (!f.dim(6, &lda, f.cols(5))) return;
    }
    la_int* sdim = f.scalar_out(7);
    if (!sdim) return;
    const int kvs = cx ? 9 : 10;
    if (cx) {
        if (!f.output(8, TL_COMPLEX, 1, n)) return;
    } else if (!f.output(8, TL_REAL, 1, n) || !f.output(9, TL_REAL, 1, n)) {
        return;
    }
    if (jobvs == 'V') {
        if (!f.array(kvs, cx) || !f.integer(kvs + 1, &ldvs)) return;
        if (ldvs < 0) ldvs = f.cols(kvs);
        if (!f.shape(kvs, n, ldvs, kvs)) return;
    } else {
        if (!f.integer(kvs + 1, &ldvs) || !f.output(kvs, la_eltype(cx), n, 1)) return;
        ldvs = 1;
    }
    if (!f.workspace(kvs + 2, kvs + 3, cx)) return;
    if (cx && !f.output(13, TL_REAL, 1, n)) return;
    la_int* info = f.info(15);
    if (!info) return;
    const char jv[2] = {jobvs, 0};
    f.call([&] {
        if (cx)
            zgees_(jv, "N", nullptr, &n, f.ptr(5), &lda, sdim, f.ptr(8), f.ptr(9), &ldvs, f.work, &f.lwork, f.ptr(13),
                   nullptr, info, 1, 1);
        else
            dgees_(jv, "N", nullptr, &n, f.ptr(5), &lda, sdim, f.ptr(8), f.ptr(9), f.ptr(10), &ldvs, f.work,
                   &f.lwork, nullptr, info, 1, 1);
    });
}

}  // namespace

void tlb_LA_DHSEQR(int32_t argc) { hseqr(argc, false, "LA_DHSEQR()"); }
void tlb_LA_ZHSEQR(int32_t argc) { hseqr(argc, true, "LA_ZHSEQR()"); }
void tlb_LA_DGEEV(int32_t argc) { geev(argc, false, "LA_DGEEV()"); }
void tlb_LA_ZGEEV(int32_t argc) { geev(argc, true, "LA_ZGEEV()"); }
void tlb_LA_DGEES(int32_t argc) { gees(argc, false, "LA_DGEES()"); }
void tlb_LA_ZGEES(int32_t argc) { gees(argc, true, "LA_ZGEES()"); }

}  // namespace tlb_lapi

// LA_ members of the generalized nonsymmetric eigenproblem of a pencil
// (A, B): balancing and its back-transformation, reduction to
// Hessenberg-triangular form and the QZ iteration.
#include "trelm/builtins/linalg/tlb_lapack_calls.h"

namespace tlb_lapi {

namespace {

// (JOB, N, A, LDA, B, LDB, ILO, IHI, LSCALE, RSCALE, WORK, INFO); the
// scales and WORK are real in both twins.
void ggbal(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job;
    la_int n, lda, ldb;
    if (!f.option(1, "BNPS", false, &job) || !f.integer(2, &n) || !f.array(3, cx) ||
        !f.dim_is(2, &n, f.rows(3)) || !f.dim(4, &lda, f.cols(3)) || !f.array(5, cx) ||
        !f.need(f.rows(5) == n, 5) || !f.dim(6, &ldb, f.cols(5)))
        return;
    la_int* ilo = f.scalar_out(7);
    la_int* ihi = ilo ? f.scalar_out(8) : nullptr;
    if (!ihi || !f.output(9, TL_REAL, 1, n) || !f.output(10, TL_REAL, 1, n) ||
        !f.output(11, TL_REAL, 1, 6 * int64_t(n)))
        return;
    la_int* info = f.info(12);
    if (!info) return;
    const char j[2] = {job, 0};
    f.call([&] {
        if (cx)
            zggbal_(j, &n, f.ptr(3), &lda, f.ptr(5), &ldb, ilo, ihi, f.ptr(9), f.ptr(10), f.ptr(11), info, 1);
        else
            dggbal_(j, &n, f.ptr(3), &lda, f.ptr(5), &ldb, ilo, ihi, f.ptr(9), f.ptr(10), f.ptr(11), info, 1);
    });
}

// (JOB, SIDE, N, ILO, IHI, LSCALE, RSCALE, M, V, LDV, INFO)
void ggbak(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job, side;
    la_int n, ilo, ihi, m, ldv;
    if (!f.option(1, "BNPS", false, &job) || !f.option(2, "LR", false, &side) || !f.integer(3, &n) ||
        !f.integer(4, &ilo) || !f.integer(5, &ihi) || !f.array(6, false) || !f.array(7, false) ||
        !f.integer(8, &m) || !f.array(9, cx) || !f.integer(10, &ldv))
        return;
    if (n < 0) n = f.cols(6);
    if (m < 0) m = f.rows(9);
    if (ldv < 0) ldv = f.cols(9);
    if (!f.shape(9, m, ldv, 9) || !f.row_shape(6, n) || !f.shape(7, 1, f.cols(6), 7)) return;
    la_int* info = f.info(11);
    if (!info) return;
    const char j[2] = {job, 0}, s[2] = {side, 0};
    f.call([&] {
        if (cx)
            zggbak_(j, s, &n, &ilo, &ihi, f.ptr(6), f.ptr(7), &m, f.ptr(9), &ldv, info, 1, 1);
        else
            dggbak_(j, s, &n, &ilo, &ihi, f.ptr(6), f.ptr(7), &m, f.ptr(9), &ldv, info, 1, 1);
    });
}

// An in/out square factor (Q or Z) at k with its leading dimension at k + 1:
// N rows and LD columns, reported at k.
bool factor(frame& f, int k, bool cx, la_int n, la_int* ld)
{
    if (!f.array(k, cx) || !f.integer(k + 1, ld)) return false;
    if (*ld < 0) *ld = f.cols(k);
    return f.shape(k, n, *ld, k);
}

// (COMPQ, COMPZ, N, ILO, IHI, A, LDA, B, LDB, Q, LDQ, Z, LDZ, INFO)
void gghrd(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char cq, cz;
    la_int n, ilo, ihi, lda, ldb, ldq, ldz;
    if (!f.option(1, "INV", false, &cq) || !f.option(2, "INV", false, &cz) || !f.integer(3, &n) ||
        !f.integer(4, &ilo) || !f.integer(5, &ihi) || !f.array(6, cx) || !f.dim_is(3, &n, f.rows(6)) ||
        !f.dim(7, &lda, f.cols(6)) || !f.array(8, cx) || !f.need(f.rows(8) == n, 8) || !f.dim(9, &ldb, f.cols(8)) ||
        !factor(f, 10, cx, n, &ldq) || !factor(f, 12, cx, n, &ldz))
        return;
    la_int* info = f.info(14);
    if (!info) return;
    const char q[2] = {cq, 0}, z[2] = {cz, 0};
    f.call([&] {
        if (cx)
            zgghrd_(q, z, &n, &ilo, &ihi, f.ptr(6), &lda, f.ptr(8), &ldb, f.ptr(10), &ldq, f.ptr(12), &ldz, info, 1,
                    1);
        else
            dgghrd_(q, z, &n, &ilo, &ihi, f.ptr(6), &lda, f.ptr(8), &ldb, f.ptr(10), &ldq, f.ptr(12), &ldz, info, 1,
                    1);
    });
}

// DHGEQZ (JOB, COMPQ, COMPZ, N, ILO, IHI, H, LDH, T, LDT, ALPHAR, ALPHAI,
// BETA, Q, LDQ, Z, LDZ, WORK, LWORK, INFO); ZHGEQZ has ALPHA for ALPHAR and
// ALPHAI, and RWORK before INFO.
void hgeqz(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job, cq, cz;
    la_int n, ilo, ihi, ldh, ldt, ldq, ldz;
    if (!f.option(1, "ES", false, &job) || !f.option(2, "INV", false, &cq) || !f.option(3, "INV", false, &cz) ||
        !f.integer(4, &n) || !f.integer(5, &ilo) || !f.integer(6, &ihi) || !f.array(7, cx) ||
        !f.dim_is(4, &n, f.rows(7)) || !f.dim(8, &ldh, f.cols(7)) || !f.array(9, cx) || !f.need(f.rows(9) == n, 9) ||
        !f.dim(10, &ldt, f.cols(9)))
        return;
    const int kq = cx ? 13 : 14;
    if (cx) {
        if (!f.output(11, TL_COMPLEX, 1, n) || !f.output(12, TL_COMPLEX, 1, n)) return;
    } else if (!f.output(11, TL_REAL, 1, n) || !f.output(12, TL_REAL, 1, n) || !f.output(13, TL_REAL, 1, n)) {
        return;
    }
    if (!factor(f, kq, cx, n, &ldq) || !factor(f, kq + 2, cx, n, &ldz) || !f.workspace(kq + 4, kq + 5, cx)) return;
    if (cx && !f.output(19, TL_REAL, 1, n)) return;
    la_int* info = f.info(20);
    if (!info) return;
    const char j[2] = {job, 0}, q[2] = {cq, 0}, z[2] = {cz, 0};
    f.call([&] {
        if (cx)
            zhgeqz_(j, q, z, &n, &ilo, &ihi, f.ptr(7), &ldh, f.ptr(9), &ldt, f.ptr(11), f.ptr(12), f.ptr(13), &ldq,
                    f.ptr(15), &ldz, f.work, &f.lwork, f.ptr(19), info, 1, 1, 1);
        else
            dhgeqz_(j, q, z, &n, &ilo, &ihi, f.ptr(7), &ldh, f.ptr(9), &ldt, f.ptr(11), f.ptr(12), f.ptr(13),
                    f.ptr(14), &ldq, f.ptr(16), &ldz, f.work, &f.lwork, info, 1, 1, 1);
    });
}

}  // namespace

void tlb_LA_DGGBAL(int32_t argc) { ggbal(argc, false, "LA_DGGBAL()"); }
void tlb_LA_ZGGBAL(int32_t argc) { ggbal(argc, true, "LA_ZGGBAL()"); }
void tlb_LA_DGGBAK(int32_t argc) { ggbak(argc, false, "LA_DGGBAK()"); }
void tlb_LA_ZGGBAK(int32_t argc) { ggbak(argc, true, "LA_ZGGBAK()"); }
void tlb_LA_DGGHRD(int32_t argc) { gghrd(argc, false, "LA_DGGHRD()"); }
void tlb_LA_ZGGHRD(int32_t argc) { gghrd(argc, true, "LA_ZGGHRD()"); }
void tlb_LA_DHGEQZ(int32_t argc) { hgeqz(argc, false, "LA_DHGEQZ()"); }
void tlb_LA_ZHGEQZ(int32_t argc) { hgeqz(argc, true, "LA_ZHGEQZ()"); }

}  // namespace tlb_lapi

// LA_ members that work with a selection of eigenvalues: eigenvectors of a
// Hessenberg matrix by inverse iteration, eigenvectors of a (quasi-)
// triangular matrix or pencil, and the reordering of a Schur form or
// generalized Schur form. SELECT, IFAILL, IFAILR and IWORK go through
// integer buffers.
#include "trelm/builtins/linalg/tlb_lapack_calls.h"

namespace tlb_lapi {

namespace {

// The eigenvector arrays VL (k) and VR (k + 2), each with its leading
// dimension after it, and MM at mm: an array whose side is used must be MM
// x LD; the other need only be an array. Left when side is L or B, right
// when R or B.
bool vectors(frame& f, int k, int mm_k, bool cx, char side, la_int* ldvl, la_int* ldvr, la_int* mm)
{
    if (!f.array(k, cx) || !f.integer(k + 1, ldvl) || !f.array(k + 2, cx) || !f.integer(k + 3, ldvr) ||
        !f.integer(mm_k, mm) || !f.need(*mm >= 0, mm_k))
        return false;
    if (side != 'R' && !f.shape(k, *mm, *ldvl, k)) return false;
    if (side != 'L' && !f.shape(k + 2, *mm, *ldvr, k + 2)) return false;
    return true;
}

// The start shared by DTREVC, ZTREVC, DTGEVC and ZTGEVC: SIDE, HOWMNY,
// SELECT, N, and the first matrix with its leading dimension.
bool side_howmny(frame& f, bool cx, char* side, char* howmny, la_int* n, la_int* ld)
{
    return f.option(1, "BLR", false, side) && f.option(2, "ABS", false, howmny) && f.array(3, false) &&
           f.integer(4, n) && f.array(5, cx) && f.dim_is(4, n, f.rows(5)) && f.dim(6, ld, f.cols(5)) &&
           f.row_shape(3, *n);
}

// DHSEIN (SIDE, EIGSRC, INITV, SELECT, N, H, LDH, WR, WI, VL, LDVL, VR,
// LDVR, MM, M, WORK, IFAILL, IFAILR, INFO); ZHSEIN has W for WR and WI and
// RWORK after WORK.
void hsein(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char side, eigsrc, initv;
    la_int n, ldh, ldvl, ldvr, mm;
    if (!f.option(1, "BLR", false, &side) || !f.option(2, "NQ", false, &eigsrc) ||
        !f.option(3, "NU", false, &initv) || !f.array(4, false) || !f.integer(5, &n) || !f.array(6, cx) ||
        !f.dim_is(5, &n, f.rows(6)) || !f.dim(7, &ldh, f.cols(6)) || !f.row_shape(4, n) || !f.row_array(8, cx, n))
        return;
    if (!cx && !f.row_array(9, false, n)) return;
    const int kv = cx ? 9 : 10;
    if (!vectors(f, kv, kv + 4, cx, side, &ldvl, &ldvr, &mm)) return;
    la_int* m = f.scalar_out(kv + 5);
    if (!m) return;
    if (cx) {
        if (!f.output(15, TL_COMPLEX, 1, int64_t(n) * n) || !f.output(16, TL_REAL, 1, n)) return;
    } else if (!f.output(16, TL_REAL, 1, int64_t(n) * (int64_t(n) + 2))) {
        return;
    }
    if (!f.output(17, TL_REAL, 1, mm) || !f.output(18, TL_REAL, 1, mm)) return;
    la_int* sel = f.select(4, n);
    la_int* ifaill = sel ? f.buffer(17, mm, frame::back::integer) : nullptr;
    la_int* ifailr = ifaill ? f.buffer(18, mm, frame::back::integer) : nullptr;
    la_int* info = ifailr ? f.info(19) : nullptr;
    if (!info) return;
    const char s[2] = {side, 0}, e[2] = {eigsrc, 0}, i[2] = {initv, 0};
    f.call([&] {
        if (cx)
            zhsein_(s, e, i, sel, &n, f.ptr(6), &ldh, f.ptr(8), f.ptr(9), &ldvl, f.ptr(11), &ldvr, &mm, m, f.ptr(15),
                    f.ptr(16), ifaill, ifailr, info, 1, 1, 1);
        else
            dhsein_(s, e, i, sel, &n, f.ptr(6), &ldh, f.ptr(8), f.ptr(9), f.ptr(10), &ldvl, f.ptr(12), &ldvr, &mm, m,
                    f.ptr(16), ifaill, ifailr, info, 1, 1, 1);
    });
}

// DTREVC (SIDE, HOWMNY, SELECT, N, T, LDT, VL, LDVL, VR, LDVR, MM, M, WORK,
// INFO); ZTREVC has RWORK after WORK.
void trevc(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char side, howmny;
    la_int n, ldt, ldvl, ldvr, mm;
    if (!side_howmny(f, cx, &side, &howmny, &n, &ldt) || !vectors(f, 7, 11, cx, side, &ldvl, &ldvr, &mm)) return;
    la_int* m = f.scalar_out(12);
    if (!m || !f.output(13, la_eltype(cx), 1, (cx ? 2 : 3) * int64_t(n))) return;
    if (cx && !f.output(14, TL_REAL, 1, n)) return;
    la_int* sel = f.select(3, n);
    la_int* info = sel ? f.info(cx ? 15 : 14) : nullptr;
    if (!info) return;
    const char s[2] = {side, 0}, h[2] = {howmny, 0};
    f.call([&] {
        if (cx)
            ztrevc_(s, h, sel, &n, f.ptr(5), &ldt, f.ptr(7), &ldvl, f.ptr(9), &ldvr, &mm, m, f.ptr(13), f.ptr(14),
                    info, 1, 1);
        else
            dtrevc_(s, h, sel, &n, f.ptr(5), &ldt, f.ptr(7), &ldvl, f.ptr(9), &ldvr, &mm, m, f.ptr(13), info, 1, 1);
    });
}

// The integer workspace of DTRSEN, DTGSEN and ZTGSEN: IWORK at k, LIWORK at
// k + 1. LIWORK below 1 asks for a query and IWORK becomes 1 x 1; else
// IWORK is kept as it is but must take the optimal size back in its first
// element.
la_int* int_workspace(frame& f, int k, la_int* liwork)
{
    if (!f.output_ok(k) || !f.integer(k + 1, liwork)) return nullptr;
    if (*liwork < 1) {
        *liwork = -1;
        if (!f.output(k, TL_REAL, 1, 1)) return nullptr;
    } else {
        const tl_matrix* v = f.at(k);
        if (!f.need(v->cu2 == TL_REAL && v->u1 > 0 && v->u2 > 0, k) || !f.output(k, TL_REAL, v->u1, v->u2))
            return nullptr;
    }
    return f.buffer(k, *liwork, frame::back::first);
}

// DTRSEN (JOB, COMPQ, SELECT, N, T, LDT, Q, LDQ, WR, WI, M, S, SEP, WORK,
// LWORK, IWORK, LIWORK, INFO); ZTRSEN (..., LDQ, W, M, S, SEP, WORK, LWORK,
// INFO). With COMPQ "N" Q is not looked at and LDQ is 1.
void trsen(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char job, compq;
    la_int n, ldt, ldq;
    double unused = 0;
    if (!f.option(1, "BENV", false, &job) || !f.option(2, "NV", false, &compq) || !f.array(3, false) ||
        !f.integer(4, &n) || !f.array(5, cx) || !f.dim_is(4, &n, f.rows(5)) || !f.dim(6, &ldt, f.cols(5)) ||
        !f.row_shape(3, n))
        return;
    const bool wantq = compq == 'V';
    if (wantq && !f.array(7, cx)) return;
    if (!f.integer(8, &ldq)) return;
    if (wantq) {
        if (ldq < 0) ldq = f.cols(7);
        if (!f.shape(7, n, ldq, 7)) return;
    } else {
        ldq = 1;
    }
    double* q = wantq ? nullptr : &unused;
    const int km = cx ? 10 : 11;
    if (cx) {
        if (!f.output(9, TL_COMPLEX, 1, n)) return;
    } else if (!f.output(9, TL_REAL, 1, n) || !f.output(10, TL_REAL, 1, n)) {
        return;
    }
    la_int* m = f.scalar_out(km);
    if (!m || !f.output(km + 1, TL_REAL, 1, 1) || !f.output(km + 2, TL_REAL, 1, 1) || !f.workspace(km + 3, km + 4, cx))
        return;
    la_int liwork = 0;
    la_int* iwork = nullptr;
    if (!cx && !(iwork = int_workspace(f, 16, &liwork))) return;
    la_int* sel = f.select(3, n);
    la_int* info = sel ? f.info(cx ? 15 : 18) : nullptr;
    if (!info) return;
    const char j[2] = {job, 0}, c[2] = {compq, 0};
    f.call([&] {
        double* qq = q ? q : f.ptr(7);
        if (cx)
            ztrsen_(j, c, sel, &n, f.ptr(5), &ldt, qq, &ldq, f.ptr(9), m, f.ptr(11), f.ptr(12), f.work, &f.lwork, info,
                    1, 1);
        else
            dtrsen_(j, c, sel, &n, f.ptr(5), &ldt, qq, &ldq, f.ptr(9), f.ptr(10), m, f.ptr(12), f.ptr(13), f.work,
                    &f.lwork, iwork, &liwork, info, 1, 1);
    });
}

// DTGEVC (SIDE, HOWMNY, SELECT, N, S, LDS, P, LDP, VL, LDVL, VR, LDVR, MM,
// M, WORK, INFO); ZTGEVC has RWORK after WORK.
void tgevc(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    char side, howmny;
    la_int n, lds, ldp, ldvl, ldvr, mm;
    if (!side_howmny(f, cx, &side, &howmny, &n, &lds) || !f.array(7, cx) || !f.integer(8, &ldp)) return;
    if (ldp < 0) ldp = f.cols(7);
    if (!f.shape(7, n, ldp, 7) || !vectors(f, 9, 13, cx, side, &ldvl, &ldvr, &mm)) return;
    la_int* m = f.scalar_out(14);
    if (!m || !f.output(15, la_eltype(cx), 1, (cx ? 2 : 6) * int64_t(n))) return;
    // ZTGEVC's real workspace of 2N doubles lives in a complex 1 x 2N.
    if (cx && !f.output(16, TL_COMPLEX, 1, 2 * int64_t(n))) return;
    la_int* sel = f.select(3, n);
    la_int* info = sel ? f.info(cx ? 17 : 16) : nullptr;
    if (!info) return;
    const char s[2] = {side, 0}, h[2] = {howmny, 0};
    f.call([&] {
        if (cx)
            ztgevc_(s, h, sel, &n, f.ptr(5), &lds, f.ptr(7), &ldp, f.ptr(9), &ldvl, f.ptr(11), &ldvr, &mm, m,
                    f.ptr(15), f.ptr(16), info, 1, 1);
        else
            dtgevc_(s, h, sel, &n, f.ptr(5), &lds, f.ptr(7), &ldp, f.ptr(9), &ldvl, f.ptr(11), &ldvr, &mm, m,
                    f.ptr(15), info, 1, 1);
    });
}

// Q or Z of DTGSEN at k, LD at k + 1: required as an array; when wanted it
// has N rows and LD (at least N) columns, else LD is 1.
bool tgsen_factor(frame& f, int k, bool cx, bool want, la_int n, la_int* ld)
{
    if (!f.array(k, cx) || !f.integer(k + 1, ld)) return false;
    if (!want) {
        *ld = 1;
        return true;
    }
    if (!f.need(f.rows(k) == n, k)) return false;
    if (*ld < 0) *ld = f.cols(k);
    return f.need(*ld >= n && *ld == f.cols(k), k + 1);
}

// DTGSEN (IJOB, WANTQ, WANTZ, SELECT, N, A, LDA, B, LDB, ALPHAR, ALPHAI,
// BETA, Q, LDQ, Z, LDZ, M, PL, PR, DIF, WORK, LWORK, IWORK, LIWORK, INFO);
// ZTGSEN has ALPHA for ALPHAR and ALPHAI.
void tgsen(int32_t argc, bool cx, const char* name)
{
    frame f(argc, name);
    la_int ijob, wantq, wantz, n, lda, ldb, ldq, ldz;
    if (!f.integer(1, &ijob) || !f.need(ijob >= 0 && ijob <= 5, 1) || !f.flag(2, &wantq) || !f.flag(3, &wantz) ||
        !f.array(4, false) || !f.integer(5, &n) || !f.array(6, cx) || !f.dim_is(5, &n, f.rows(6)) ||
        !f.dim(7, &lda, f.cols(6)) || !f.array(8, cx) || !f.need(f.rows(8) == n, 5) || !f.dim(9, &ldb, f.cols(8)) ||
        !f.row_shape(4, n))
        return;
    const int kq = cx ? 12 : 13;
    if (cx) {
        if (!f.output(10, TL_COMPLEX, 1, n) || !f.output(11, TL_COMPLEX, 1, n)) return;
    } else if (!f.output(10, TL_REAL, 1, n) || !f.output(11, TL_REAL, 1, n) || !f.output(12, TL_REAL, 1, n)) {
        return;
    }
    if (!tgsen_factor(f, kq, cx, wantq, n, &ldq) || !tgsen_factor(f, kq + 2, cx, wantz, n, &ldz)) return;
    la_int* m = f.scalar_out(kq + 4);
    if (!m || !f.output(kq + 5, TL_REAL, 1, 1) || !f.output(kq + 6, TL_REAL, 1, 1) ||
        !f.output(kq + 7, TL_REAL, 1, 2) || !f.workspace(kq + 8, kq + 9, cx))
        return;
    la_int liwork;
    la_int* iwork = int_workspace(f, kq + 10, &liwork);
    la_int* sel = iwork ? f.select(4, n) : nullptr;
    la_int* info = sel ? f.info(kq + 12) : nullptr;
    if (!info) return;
    f.call([&] {
        if (cx)
            ztgsen_(&ijob, &wantq, &wantz, sel, &n, f.ptr(6), &lda, f.ptr(8), &ldb, f.ptr(10), f.ptr(11), f.ptr(12),
                    &ldq, f.ptr(14), &ldz, m, f.ptr(17), f.ptr(18), f.ptr(19), f.work, &f.lwork, iwork, &liwork, info);
        else
            dtgsen_(&ijob, &wantq, &wantz, sel, &n, f.ptr(6), &lda, f.ptr(8), &ldb, f.ptr(10), f.ptr(11), f.ptr(12),
                    f.ptr(13), &ldq, f.ptr(15), &ldz, m, f.ptr(18), f.ptr(19), f.ptr(20), f.work, &f.lwork, iwork,
                    &liwork, info);
    });
}

}  // namespace

void tlb_LA_DHSEIN(int32_t argc) { hsein(argc, false, "LA_DHSEIN()"); }
void tlb_LA_ZHSEIN(int32_t argc) { hsein(argc, true, "LA_ZHSEIN()"); }
void tlb_LA_DTREVC(int32_t argc) { trevc(argc, false, "LA_DTREVC()"); }
void tlb_LA_ZTREVC(int32_t argc) { trevc(argc, true, "LA_ZTREVC()"); }
void tlb_LA_DTRSEN(int32_t argc) { trsen(argc, false, "LA_DTRSEN()"); }
void tlb_LA_ZTRSEN(int32_t argc) { trsen(argc, true, "LA_ZTRSEN()"); }
void tlb_LA_DTGEVC(int32_t argc) { tgevc(argc, false, "LA_DTGEVC()"); }
void tlb_LA_ZTGEVC(int32_t argc) { tgevc(argc, true, "LA_ZTGEVC()"); }
void tlb_LA_DTGSEN(int32_t argc) { tgsen(argc, false, "LA_DTGSEN()"); }
void tlb_LA_ZTGSEN(int32_t argc) { tgsen(argc, true, "LA_ZTGSEN()"); }

}  // namespace tlb_lapi

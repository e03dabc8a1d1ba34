/*
 * Runs LAPACK's Householder QR for the built-ins: _hqrdp_la() factors a matrix with optional
 * column pivoting, and _hqrdq1() and _hqrdmult() take a compact H and tau to form the leading
 * columns of Q or to multiply by Q. Matrices are row-major outside and are turned column-major in
 * place around the LAPACK calls, so a path that keeps a result has to turn it back. Missing values
 * in the matrices skip LAPACK and give missing results. tlb_hqrdp_work() and tlb_dgeqrf_colmajor()
 * do the factoring and take their arguments directly, not from the stack.
 */
#include "trelm/builtins/linalg/tlb_qr.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/linalg/tlb_lapack_frame.h"
#include "trelm/vm/tlv_copy.h"

using namespace tlb_la;

namespace {

// A row vector argument: more than one row is 3202.
bool qr_rowvector(const tl_matrix* v)
{
    if (v->u1 > 1) return fail(3202);
    return true;
}

// Checks the arguments only; tlb_hqrdp_work() replaces A by the compact form and fills tau and p
// in place.
void bi_hqrdp_la(int32_t)
{
    tl_regs.bi_name = "_hqrdp_la()";
    tl_matrix* A = arg(3, 1);
    tl_matrix* tau = arg(3, 2);
    tl_matrix* p = arg(3, 3);
    if (!check_array(A) || !check_plain(tau) || !check_plain(p)) return;
    if (p->cu2 != TL_REAL) return void(fail(3253));
    if (!qr_rowvector(p)) return;
    if (!tlb_hqrdp_work(A, tau, p)) return;
    finish(3);
}

// The compact form's checks that _hqrdq1() and _hqrdmult() share. tau
// must hold a factor for every column of H: LAPACK reads one per reflector.
bool qr_check_compact(const tl_matrix* H, const tl_matrix* tau)
{
    if (!check_array(H) || !check_array(tau)) return false;
    return qr_rowvector(tau);
}

// H is both input and result: its n reflectors are replaced by the first n columns of Q, so it
// stays m x n.
void bi_hqrdq1(int32_t)
{
    tl_regs.bi_name = "_hqrdq1()";
    tl_matrix* H = arg(2, 1);
    tl_matrix* tau = arg(2, 2);
    if (!qr_check_compact(H, tau)) return;
    if (H->cu2 != tau->cu2) return void(fail(3250));
    // Tested before the length of tau, so missing values give a missing H rather than 3200.
    if (tl_any_missing(H, 1) || tl_any_missing(tau, 1)) {
        tl_fill_missing(H);
        return finish(2);
    }
    const la_int m = H->u1, n = H->u2;
    if (m == 0 || n == 0) return finish(2);
    if (int64_t(tau->u1) * tau->u2 < n) return void(fail(3200));
    const bool cx = H->cu2 == TL_COMPLEX;
    const la_int nb = lapack_block_size(cx ? "ZUNGQR" : "DORGQR", m, n);
    // lwork counts elements, and a complex element takes two doubles: a block size of 32 with n =
    // 10 gives lwork 320, hence 320 doubles for real and 640 for complex.
    const la_int lwork = std::max<la_int>(1, nb) * std::max<la_int>(1, n);
    std::vector<double> work;
    try {
        work.resize(static_cast<size_t>(lwork) * (cx ? 2 : 1));
    } catch (const std::bad_alloc&) {
        return void(fail(3900));
    }
    if (tl_to_colmajor(H)) return;
    // A real tau is a plain vector, alike in both orders. A complex one is converted, and
    // converted back below before early or info is looked at.
    if (cx && tl_to_colmajor(tau)) return;
    la_int info = 0;
    bool early;
    {
        lapack_guard guard(false);
        if (cx) zungqr_(&m, &n, &n, data(H), &m, data(tau), work.data(), &lwork, &info);
        else dorgqr_(&m, &n, &n, data(H), &m, data(tau), work.data(), &lwork, &info);
        early = unwound(guard);
    }
    if (cx && tl_from_colmajor(tau)) return;
    // After a call that was cut short H holds partial work, so it is filled with missing values
    // instead of being converted back.
    if (early) {
        tl_fill_missing(H);
        return void(fail(1));
    }
    if (info != 0) return void(fail(3930));
    if (tl_from_colmajor(H)) return;
    finish(2);
}

// Replaces B (m x k) by QB, or by Q'B when trans is not 0, applying the reflectors without forming
// Q.
void bi_hqrdmult(int32_t)
{
    tl_regs.bi_name = "_hqrdmult()";
    tl_matrix* H = arg(4, 1);
    tl_matrix* tau = arg(4, 2);
    tl_matrix* trans = arg(4, 3);
    tl_matrix* B = arg(4, 4);
    if (!qr_check_compact(H, tau) || !check_array(B) || !check_plain(trans)) return;
    if (trans->cu2 != TL_REAL) return void(fail(3253));
    if (trans->u1 != 1 || trans->u2 != 1) return void(fail(3204));
    if (H->cu2 != tau->cu2 || H->cu2 != B->cu2) return void(fail(3250));
    if (H->u1 != B->u1) return void(fail(3200));
    const bool cx = H->cu2 == TL_COMPLEX;
    // LAPACK accepts T for the real routine and C, the conjugate transpose, for the complex one.
    const char* letter = data(trans)[0] == 0 ? "N" : (cx ? "C" : "T");
    const la_int m = H->u1, k = B->u2, nref = H->u2;
    if (m == 0 || k == 0) return finish(4);
    if (tl_any_missing(H, 1) || tl_any_missing(tau, 1) || tl_any_missing(B, 1)) {
        tl_fill_missing(B);
        return finish(4);
    }
    if (int64_t(tau->u1) * tau->u2 < nref) return void(fail(3200));
    std::vector<double> work(2);
    // An lwork of -1 is LAPACK's workspace query: it only writes the best size to work[0], so H
    // and B can still be in row order here. The two doubles hold one complex number.
    la_int info = 0, lwork = -1;
    {
        lapack_guard guard(false);
        if (cx)
            zunmqr_("L", letter, &m, &k, &nref, data(H), &m, data(tau), data(B), &m, work.data(), &lwork, &info, 1, 1);
        else dormqr_("L", letter, &m, &k, &nref, data(H), &m, data(tau), data(B), &m, work.data(), &lwork, &info, 1, 1);
        if (unwound(guard)) {
            tl_fill_missing(B);
            return void(fail(1));
        }
    }
    const int64_t size = lapack_work_size(work[0]);
    if (info != 0 || size < 0) return void(fail(3930));
    lwork = static_cast<la_int>(size);
    try {
        work.assign(static_cast<size_t>(lwork) * (cx ? 2 : 1), 0.0);
    } catch (const std::bad_alloc&) {
        return void(fail(3900));
    }
    if (tl_to_colmajor(H) || tl_to_colmajor(B)) return;
    if (cx && tl_to_colmajor(tau)) return;
    bool early;
    {
        lapack_guard guard(false);
        if (cx)
            zunmqr_("L", letter, &m, &k, &nref, data(H), &m, data(tau), data(B), &m, work.data(), &lwork, &info, 1, 1);
        else dormqr_("L", letter, &m, &k, &nref, data(H), &m, data(tau), data(B), &m, work.data(), &lwork, &info, 1, 1);
        early = unwound(guard);
    }
    // H and a complex tau are inputs and are restored even when the call was cut short; only B is
    // given up.
    if (tl_from_colmajor(H)) return;
    if (cx && tl_from_colmajor(tau)) return;
    if (early) {
        tl_fill_missing(B);
        return void(fail(1));
    }
    if (info != 0) return void(fail(3930));
    if (tl_from_colmajor(B)) return;
    finish(4);
}

constexpr tlb_row qr_rows[] = {
    {"_hqrdp_la", 1206, bi_hqrdp_la, 0, 0, 3, 3},
    {"_hqrdq1", 1207, bi_hqrdq1, 0, 0, 2, 2},
    {"_hqrdmult", 1208, bi_hqrdmult, 0, 0, 4, 4},
};

}  // namespace

std::span<const tlb_row> tlb_qr_rows() { return qr_rows; }

// Factors a in place; a must already be column-major with leading dimension m, and tau needs room
// for min(m, n) factors.
bool tlb_dgeqrf_colmajor(int32_t m, int32_t n, double* a, double* tau)
{
    // Kept between calls: a filter reduces one small array per time point,
    // and the block size depends on the order only.
    static la_int last_n = -1, last_m = -1, lwork = 0;
    static std::vector<double> work;
    // The block size is looked up again only when the shape changes. The buffer never shrinks, so
    // it may be longer than lwork.
    if (m != last_m || n != last_n) {
        const la_int nb = std::max<la_int>(1, lapack_block_size("DGEQRF", m, n));
        lwork = nb * (n + 1) + 2 * n;
        try {
            if (work.size() < static_cast<size_t>(lwork)) work.resize(static_cast<size_t>(lwork));
        } catch (const std::bad_alloc&) {
            // Forgets the shape, so that the next call works out the size again instead of using
            // an lwork with no buffer behind it.
            last_m = last_n = -1;
            return fail(3900);
        }
        last_m = m;
        last_n = n;
    }
    la_int info = 0;
    const la_int lm = m, ln = n;
    {
        lapack_guard guard(false);
        dgeqrf_(&lm, &ln, a, &lm, tau, work.data(), &lwork, &info);
        if (unwound(guard)) return fail(1);
    }
    if (info != 0) return fail(3930);
    return true;
}

// On entry p marks each column 1 (moved to the front and not pivoted) or 0 (free). On return p[j]
// is the 1-based column of A that ended at place j: flags (0, 1, 0) give a p that starts with 2.
bool tlb_hqrdp_work(tl_matrix* A, tl_matrix* tau, tl_matrix* p)
{
    const la_int m = A->u1, n = A->u2;
    if (m < n) return fail(3200);
    const bool cx = A->cu2 == TL_COMPLEX;
    if (tl_resize(tau, A->cu2, 0, 1, n)) return false;
    // A single missing value asks for all columns free; otherwise p must hold exactly n entries.
    if (p->u1 == 1 && p->u2 == 1 && mv_is_missing(data(p)[0])) {
        if (tl_resize(p, TL_REAL, 0, 1, n)) return false;
        std::fill_n(data(p), n, 0.0);
    } else if (int64_t(p->u1) * p->u2 != n) {
        return fail(3200);
    }
    if (m == 0 || n == 0) return true;
    if (tl_any_missing(A, 1)) {
        tl_fill_missing(A);
        tl_fill_missing(tau);
        // No pivoting took place, so p becomes the identity permutation.
        for (la_int j = 0; j < n; ++j) data(p)[j] = j + 1;
        return true;
    }
    std::vector<la_int> jpvt(static_cast<size_t>(n));
    bool fixed = true;
    for (la_int j = 0; j < n; ++j) {
        const double v = data(p)[j];
        if (v != 0 && v != 1) return fail(3300);
        jpvt[static_cast<size_t>(j)] = v == 1 ? 1 : 0;
        fixed = fixed && v == 1;
    }
    // The flags are checked before this conversion, so a bad one leaves A in row order.
    if (tl_to_colmajor(A)) return false;
    // With every column fixed there is nothing to pivot, and a real matrix can take the plain
    // factorisation. A complex one goes on to zgeqp3 with all its flags 1.
    if (!cx && fixed) {
        if (!tlb_dgeqrf_colmajor(m, n, data(A), data(tau))) {
            // Code 1 means the LAPACK call was cut short, so all three results become missing; any
            // other code turns A back to row order.
            if (tl_errcode == 1) {
                tl_fill_missing(A);
                tl_fill_missing(p);
                tl_fill_missing(tau);
            } else {
                tl_from_colmajor(A);
            }
            return false;
        }
        for (la_int j = 0; j < n; ++j) data(p)[j] = j + 1;
        return tl_from_colmajor(A) == 0;
    }
    const la_int nb = std::max<la_int>(1, lapack_block_size(cx ? "ZGEQRF" : "DGEQRF", m, n));
    // As nb is at least 1, this never falls below the 3n + 1 that dgeqp3 demands: nb = 1 and n = 4
    // give 5 + 8 = 13.
    const la_int lwork = nb * (n + 1) + 2 * n;
    std::vector<double> work, rwork;
    try {
        work.resize(static_cast<size_t>(lwork) * (cx ? 2 : 1));
        if (cx) rwork.resize(static_cast<size_t>(2 * n));
    } catch (const std::bad_alloc&) {
        tl_from_colmajor(A);
        return fail(3900);
    }
    la_int info = 0;
    {
        lapack_guard guard(false);
        if (cx) zgeqp3_(&m, &n, data(A), &m, jpvt.data(), data(tau), work.data(), &lwork, rwork.data(), &info);
        else dgeqp3_(&m, &n, data(A), &m, jpvt.data(), data(tau), work.data(), &lwork, &info);
        if (unwound(guard)) {
            tl_fill_missing(A);
            tl_fill_missing(p);
            tl_fill_missing(tau);
            return fail(1);
        }
    }
    if (info != 0) return fail(3930);
    // LAPACK has overwritten the flags in jpvt with the permutation, already 1-based.
    for (la_int j = 0; j < n; ++j) data(p)[j] = jpvt[static_cast<size_t>(j)];
    if (tl_from_colmajor(A)) return false;
    if (cx && tl_from_colmajor(tau)) return false;
    return true;
}

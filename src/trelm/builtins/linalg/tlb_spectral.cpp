/*
 * Runs LAPACK's expert eigenvalue drivers and its divide-and-conquer singular value driver on the
 * interpreter's matrices, for symmetric or Hermitian, rectangular and general square input. Each
 * built-in checks its arguments, answers a matrix with missing elements without calling LAPACK,
 * and otherwise sizes the outputs, converts from row to column order where needed, and calls the
 * driver twice under a lapack_guard: first to ask for the workspace size, then to compute. Results
 * go into the caller's own arguments, and the input matrix is used up, except where the thin
 * decomposition returns its left vectors in it. The value returned separates a usable result from
 * a failure to converge, while misuse and lack of memory set an error code.
 */
#include "trelm/builtins/linalg/tlb_spectral.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/linalg/tlb_lapack_frame.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/vm/tlv_copy.h"

using namespace tlb_la;

namespace {

// Resizes v to rows x cols of the type and fills it with missing values.
int sp_missing(tl_matrix* v, int16_t type, int32_t rows, int32_t cols)
{
    // Nonzero means failure, as with tl_resize() itself, so callers can chain the calls with ||.
    if (tl_resize(v, type, 0, rows, cols)) return 1;
    return tl_fill_missing(v);
}

// ---- symmetric and Hermitian eigen decomposition ----

void bi_symeigen_la(int32_t)
{
    tl_regs.bi_name = "_symeigen_la()";
    tl_matrix* vec = arg(4, 1);
    tl_matrix* A = arg(4, 2);
    tl_matrix* X = arg(4, 3);
    tl_matrix* L = arg(4, 4);
    if (!check_plain(vec)) return;
    if (vec->u1 != 1 || vec->u2 != 1) return void(fail(3204));
    if (vec->cu2 != TL_REAL) return void(fail(3253));
    if (!check_array(A)) return;
    if (A->u1 != A->u2) return void(fail(3205));
    // The arguments are resized one after another while others are still in use, so A, X and L
    // have to be three different matrices.
    if (A == X || A == L || X == L) return void(fail(3002));
    const bool vectors = data(vec)[0] == 1.0;
    const bool cx = A->cu2 == TL_COMPLEX;
    const int16_t type = A->cu2;
    const la_int n = A->u2;
    // Missing input is no error here: the outputs keep the shape of a normal result, filled with
    // missing values, and the value is 0. n and type were saved above because A is emptied first.
    if (tl_any_missing(A, 1)) {
        if (tl_resize(A, type, 0, 0, 0)) return;
        if (vectors && sp_missing(X, type, n, n)) return;
        if (sp_missing(L, TL_REAL, 1, n)) return;
        return finish_value(4, 0);
    }
    if (vectors && tl_resize(X, type, 0, n, n)) return;
    if (n == 0) {
        if (vectors && tl_resize(X, type, 0, 0, 0)) return;
        if (tl_resize(L, TL_REAL, 0, 1, 0)) return;
        return finish_value(4, 0);
    }
    if (tl_resize(L, TL_REAL, 0, 1, n)) return;
    // A real symmetric matrix equals its transpose, so its row order can be passed as it is. A
    // Hermitian one would turn into its conjugate, and its separate real and imaginary parts must
    // also be interleaved for LAPACK.
    if (cx && tl_to_colmajor(A)) return;
    std::vector<la_int> iwork, ifail;
    std::vector<double> rwork, work(2);
    try {
        iwork.resize(static_cast<size_t>(5 * n));
        ifail.resize(static_cast<size_t>(n));
        if (cx) rwork.resize(static_cast<size_t>(8 * n));
    } catch (const std::bad_alloc&) {
        return void(fail(3900));
    }
    const char* jobz = vectors ? "V" : "N";
    // Twice the safe minimum is the tolerance LAPACK recommends for the most accurate eigenvalues.
    // vl, vu, il and iu are not used, because range "A" asks for all eigenvalues.
    const double abstol = 2 * dlamch_("S", 1);
    const double vl = 0, vu = 0;
    const la_int il = 0, iu = 0;
    double dummy[2] = {0, 0};
    double* z = vectors ? data(X) : dummy;
    // LAPACK requires a leading dimension of at least 1 even for an array it does not touch, hence
    // the dummy and 1 without vectors.
    const la_int ldz = vectors ? n : 1;
    la_int found = 0, info = 0, lwork = -1;
    // Captures by reference, so the same call serves as the query while lwork is -1 and as the
    // computation once lwork and work have been replaced.
    auto call = [&] {
        if (cx)
            zheevx_(jobz, "A", "L", &n, data(A), &n, &vl, &vu, &il, &iu, &abstol, &found, data(L), z, &ldz,
                    work.data(), &lwork, rwork.data(), iwork.data(), ifail.data(), &info, 1, 1, 1);
        else
            dsyevx_(jobz, "A", "L", &n, data(A), &n, &vl, &vu, &il, &iu, &abstol, &found, data(L), z, &ldz,
                    work.data(), &lwork, iwork.data(), ifail.data(), &info, 1, 1, 1);
    };
    bool early;
    {
        lapack_guard guard(false);
        call();
        early = unwound(guard);
        if (!early) {
            const int64_t size = lapack_work_size(work[0]);
            if (info != 0 || size < 0) {
                tl_resize(A, type, 0, 0, 0);
                return void(fail(3930));
            }
            lwork = static_cast<la_int>(size);
            try {
                // lwork counts elements of the matrix type, and a complex one takes two doubles.
                work.assign(static_cast<size_t>(lwork) * (cx ? 2 : 1), 0.0);
            } catch (const std::bad_alloc&) {
                tl_resize(A, type, 0, 0, 0);
                return void(fail(3900));
            }
            call();
            early = unwound(guard);
        }
    }
    if (tl_resize(A, type, 0, 0, 0)) return;
    if (early) return void(fail(1));
    if (info < 0) return void(fail(3930));
    // Some eigenvectors did not converge: the outputs are emptied and the value 1 reports it,
    // without an error code.
    if (info > 0) {
        if (vectors && tl_resize(X, type, 0, 0, 0)) return;
        if (tl_resize(L, TL_REAL, 0, 1, 0)) return;
        return finish_value(4, 1);
    }
    if (vectors && tl_from_colmajor(X)) return;
    finish_value(4, 0);
}

// ---- singular value decomposition ----

// The outputs of a form filled with missing values; A is kept (3 arguments).
int svd_missing(int32_t argc, tl_matrix* A, tl_matrix* U, tl_matrix* s, tl_matrix* Vt)
{
    // The sizes of U and Vt are read from A, so A must still have its shape, and s must already
    // have its length.
    const int16_t type = A->cu2;
    const bool full = tl_arg_given(argc, 4), thin = !full && tl_arg_given(argc, 3);
    if (full && (sp_missing(Vt, type, A->u2, A->u2) || sp_missing(U, type, A->u1, A->u1))) return 1;
    if (thin && (sp_missing(Vt, type, A->u2, A->u2) || tl_fill_missing(A))) return 1;
    return tl_fill_missing(s);
}

void bi_svd_la(int32_t argc)
{
    tl_regs.bi_name = "_svd_la()";
    // The table row accepts any number of arguments, so the count is checked here.
    if (argc < 2 || argc > 4) return void(fail(3001));
    // The count selects the form: values only, thin (A becomes U) or full.
    const bool full = tl_arg_given(argc, 4), thin = !full && tl_arg_given(argc, 3), with_vt = thin || full;
    tl_matrix* A = arg(argc, 1);
    tl_matrix* U = full ? arg(argc, 2) : nullptr;
    tl_matrix* s = arg(argc, full ? 3 : 2);
    tl_matrix* Vt = with_vt ? arg(argc, argc) : nullptr;
    if (!check_array(A)) return;
    const la_int m = A->u1, n = A->u2, k = std::min(m, n);
    const int16_t type = A->cu2;
    const bool cx = type == TL_COMPLEX;
    if (tl_resize(s, TL_REAL, 0, k, 1)) return;
    double value = 0;
    // Missing elements are looked for before the shape is tested, so a wide A with a missing
    // element gets missing outputs in the thin form, not 3200. The value is 1, the same as for a
    // failure to converge.
    if (tl_any_missing(A, 1)) {
        if (svd_missing(argc, A, U, s, Vt)) return;
        value = 1;
    } else {
        // With "O" LAPACK writes the left vectors over A only when m >= n; for a wider matrix it
        // would put the right vectors there.
        if (thin && m < n) return void(fail(3200));
        if (with_vt && tl_resize(Vt, type, 0, n, n)) return;
        if (full && tl_resize(U, type, 0, m, m)) return;
        if (m > 0 && n > 0) {
            const char* jobz = !with_vt ? "N" : thin ? "O" : "A";
            if (tl_to_colmajor(A)) return;
            std::vector<la_int> iwork;
            std::vector<double> rwork, work(2);
            try {
                iwork.resize(static_cast<size_t>(8 * k));
                // The complex driver needs far more real workspace once vectors are wanted: for k
                // = 3 this gives 5 * 3 * 4 + 1 = 61 doubles, against 7 * 3 + 1 = 22 for the values
                // alone.
                if (cx) rwork.resize(static_cast<size_t>(!with_vt ? 7 * k : 5 * k * (k + 1)) + 1);
            } catch (const std::bad_alloc&) {
                tl_from_colmajor(A);
                return void(fail(3900));
            }
            double dummy[2] = {0, 0};
            double* u = full ? data(U) : dummy;
            double* vt = with_vt ? data(Vt) : dummy;
            const la_int ldu = full ? m : 1, ldvt = with_vt ? n : 1;
            la_int info = 0, lwork = -1;
            auto call = [&] {
                if (cx)
                    zgesdd_(jobz, &m, &n, data(A), &m, data(s), u, &ldu, vt, &ldvt, work.data(), &lwork,
                            rwork.data(), iwork.data(), &info, 1);
                else
                    dgesdd_(jobz, &m, &n, data(A), &m, data(s), u, &ldu, vt, &ldvt, work.data(), &lwork,
                            iwork.data(), &info, 1);
            };
            bool early;
            {
                lapack_guard guard(false);
                call();
                early = unwound(guard);
                if (!early) {
                    const int64_t size = lapack_work_size(work[0]);
                    if (info != 0 || size < 0) {
                        // The query has not changed the elements of A, so converting back returns
                        // the caller's matrix as it was; the same holds for the exit on lack of
                        // memory below.
                        tl_from_colmajor(A);
                        return void(fail(3930));
                    }
                    lwork = static_cast<la_int>(size);
                    try {
                        work.assign(static_cast<size_t>(lwork) * (cx ? 2 : 1), 0.0);
                    } catch (const std::bad_alloc&) {
                        tl_from_colmajor(A);
                        return void(fail(3900));
                    }
                    call();
                    early = unwound(guard);
                }
            }
            // Only the thin form keeps A (its left singular vectors).
            if (thin && tl_from_colmajor(A)) return;
            if (early) {
                svd_missing(argc, A, U, s, Vt);
                return void(fail(1));
            }
            if (info < 0) return void(fail(3930));
            if (info > 0) {
                // No convergence: partial results are replaced by missing values, and the call
                // ends normally with 1.
                if (svd_missing(argc, A, U, s, Vt)) return;
                value = 1;
            } else {
                if (full && tl_from_colmajor(U)) return;
                if (with_vt && tl_from_colmajor(Vt)) return;
            }
        }
    }
    if (!thin && tl_resize(A, type, 0, 0, 0)) return;
    finish_value(argc, value);
}


// ---- general eigen decomposition ----

struct eig_args {
    // Any side other than 1 and 2 gives eigenvalues alone, in a row.
    int side;  // 1 right, 2 left, else none
    bool rcond;
    bool balance;
};

// The empty outputs of n = 0 and of non-convergence.
int eig_empty(const eig_args& a, tl_matrix* X, tl_matrix* L, tl_matrix* rc)
{
    // Left eigenvectors are rows of X, so their eigenvalues stand in a column, while right
    // eigenvectors are columns with the eigenvalues in a row. Even the empty shapes, 0 x 1 and 1 x
    // 0, keep that difference.
    const bool col = a.side == 2;
    if (tl_resize(L, TL_COMPLEX, 0, col ? 0 : 1, col ? 1 : 0)) return 1;
    if (a.rcond && tl_resize(rc, TL_REAL, 0, col ? 0 : 1, col ? 1 : 0)) return 1;
    if ((a.side == 1 || a.side == 2) && tl_resize(X, TL_COMPLEX, 0, 0, 0)) return 1;
    return 0;
}

// Builds complex X from a real driver's eigenvector set V (column-major):
// columns for right vectors, conjugated rows for left ones; a conjugate
// pair of eigenvalues has its vector's real and imaginary parts in two
// adjacent columns.
void eig_real_vectors(tl_matrix* X, const double* V, const double* wi, int64_t n, bool left)
{
    double* re = data(X);
    double* im = re + n * n;
    auto put = [&](int64_t vec, int64_t k, double r, double i) {
        const int64_t at = left ? vec * n + k : k * n + vec;
        re[at] = r;
        im[at] = left ? -i : i;
    };
    for (int64_t j = 0; j < n; ++j) {
        const double* a = V + j * n;
        // The test for the last column keeps b = a + n from pointing past the end of V.
        if (std::fabs(wi[j]) <= 1e-16 || j + 1 == n) {
            for (int64_t k = 0; k < n; ++k) put(j, k, a[k], 0.0);
            continue;
        }
        const double* b = a + n;
        for (int64_t k = 0; k < n; ++k) {
            put(j, k, a[k], b[k]);
            put(j + 1, k, a[k], -b[k]);
        }
        // The pair has filled two vectors, so its second column is skipped. With wi = (0, 2, -2),
        // j = 0 is real, j = 1 fills vectors 1 and 2, and the loop ends.
        ++j;
    }
}

// 0, the error code, or -1 when LAPACK did not converge.
int32_t eig_work(const eig_args& a, tl_matrix* A, tl_matrix* X, tl_matrix* L, tl_matrix* rc)
{
    // Order matters here: the outputs are resized before their pointers are taken, and A is
    // converted only after the workspaces exist, so running out of memory there leaves A in row
    // order.
    const la_int n = A->u1;
    const bool cx = A->cu2 == TL_COMPLEX;
    // "S" scales rows and columns without permuting them.
    const char* balanc = a.balance ? "S" : "N";
    // Condition numbers of eigenvalues are computed from both vector sets, so asking for them
    // turns on both, whichever side the caller wants back.
    const bool want_l = a.rcond || a.side == 2, want_r = a.rcond || a.side == 1;
    const char* sense = a.rcond ? "E" : "N";
    if (n == 0) return eig_empty(a, X, L, rc) ? tl_errcode : 0;
    const bool col = a.side == 2;
    if (tl_resize(L, TL_COMPLEX, 0, col ? n : 1, col ? 1 : n)) return tl_errcode;
    if (a.rcond && tl_resize(rc, TL_REAL, 0, col ? n : 1, col ? 1 : n)) return tl_errcode;
    const size_t nn = static_cast<size_t>(n) * static_cast<size_t>(n) * (cx ? 2 : 1);
    // Complex right vectors are written where they end up.
    const bool vr_in_x = cx && a.side == 1;
    if (vr_in_x && tl_resize(X, TL_COMPLEX, 0, n, n)) return tl_errcode;
    std::vector<double> vl, vr, scale, rwork, work(4);
    std::vector<la_int> iwork;
    double rconde_one = 0, rcondv = 0, abnrm = 0;
    try {
        vl.resize(want_l ? nn : 2);
        if (!vr_in_x) vr.resize(want_r ? nn : 2);
        scale.resize(static_cast<size_t>(n));
        if (cx) rwork.resize(static_cast<size_t>(2 * n));
        iwork.resize(static_cast<size_t>(std::max<la_int>(1, 2 * n - 2)));
    } catch (const std::bad_alloc&) {
        return 3900;
    }
    double* vrp = vr_in_x ? data(X) : vr.data();
    double* rconde = a.rcond ? data(rc) : &rconde_one;
    if (tl_to_colmajor(A)) return tl_errcode;
    la_int ilo = 0, ihi = 0, info = 0, lwork = -1;
    // For a real A, the driver's separate arrays of real and imaginary parts match the two halves
    // of L, so L needs no conversion afterwards. The complex driver writes interleaved pairs,
    // which tl_from_colmajor() separates below.
    auto call = [&] {
        if (cx)
            zgeevx_(balanc, want_l ? "V" : "N", want_r ? "V" : "N", sense, &n, data(A), &n, data(L), vl.data(), &n,
                    vrp, &n, &ilo, &ihi, scale.data(), &abnrm, rconde, &rcondv, work.data(), &lwork, rwork.data(),
                    &info, 1, 1, 1, 1);
        else
            dgeevx_(balanc, want_l ? "V" : "N", want_r ? "V" : "N", sense, &n, data(A), &n, data(L), data(L) + n,
                    vl.data(), &n, vrp, &n, &ilo, &ihi, scale.data(), &abnrm, rconde, &rcondv, work.data(), &lwork,
                    iwork.data(), &info, 1, 1, 1, 1);
    };
    {
        lapack_guard guard(false);
        call();
        if (unwound(guard)) return 1;
        const int64_t size = lapack_work_size(work[0]);
        if ((cx ? info < 0 : info != 0) || size < 0) return 3930;
        lwork = static_cast<la_int>(size);
        try {
            work.assign(static_cast<size_t>(lwork) * (cx ? 2 : 1), 0.0);
        } catch (const std::bad_alloc&) {
            return 3900;
        }
        call();
        if (unwound(guard)) return 1;
    }
    if (tl_resize(A, A->cu2, 0, 0, 0)) return tl_errcode;
    if (info < 0) return 3930;
    // Positive info means that the eigenvalues did not all converge; -1 keeps this apart from the
    // error codes, which are positive.
    if (info > 0) return eig_empty(a, X, L, rc) ? tl_errcode : -1;
    if (!cx) {
        if (a.side == 1 || a.side == 2) {
            if (tl_resize(X, TL_COMPLEX, 0, n, n)) return tl_errcode;
            eig_real_vectors(X, a.side == 1 ? vr.data() : vl.data(), data(L) + n, n, a.side == 2);
        }
        return 0;
    }
    if (tl_from_colmajor(L)) return 3900;
    if (a.side == 1 && tl_from_colmajor(X)) return 3900;
    // LAPACK's left vectors satisfy u^H A = lambda u^H. Column i of vl, already contiguous,
    // therefore becomes row i of X with the sign of its imaginary part changed, so that X * A =
    // diag(L) * X.
    if (a.side == 2) {
        if (tl_resize(X, TL_COMPLEX, 0, n, n)) return tl_errcode;
        const int64_t m = n;
        double* re = data(X);
        double* im = re + m * m;
        for (int64_t i = 0; i < m; ++i)
            for (int64_t k = 0; k < m; ++k) {
                re[i * m + k] = vl[static_cast<size_t>(2 * (i * m + k))];
                im[i * m + k] = -vl[static_cast<size_t>(2 * (i * m + k) + 1)];
            }
    }
    return 0;
}

bool eig_check_scalar(const tl_matrix* v)
{
    if (!check_plain(v)) return false;
    if (v->u1 != 1 || v->u2 != 1) return fail(3204);
    if (v->cu2 != TL_REAL) return fail(3253);
    return true;
}

void bi_eigen_la(int32_t)
{
    tl_regs.bi_name = "_eigen_la()";
    tl_matrix* side = arg(6, 1);
    tl_matrix* A = arg(6, 2);
    tl_matrix* X = arg(6, 3);
    tl_matrix* L = arg(6, 4);
    tl_matrix* rc = arg(6, 5);
    tl_matrix* nobal = arg(6, 6);
    if (!eig_check_scalar(side) || !check_array(A)) return;
    if (A->u1 != A->u2) return void(fail(3205));
    if (!eig_check_scalar(rc) || !eig_check_scalar(nobal)) return;
    // side and nobal are not compared, since their values are read before the first resize.
    if (A == X || A == L || A == rc || X == L || X == rc || L == rc) return void(fail(3002));
    // rc is both a request and an output: its value has to be read before it is resized for the
    // condition numbers.
    const double rc0 = data(rc)[0], nb = data(nobal)[0];
    // A missing rc asks for no condition numbers, and a missing nobal leaves balancing on, as 0
    // does.
    eig_args a{0, rc0 != 0 && !mv_is_missing(rc0), nb == 0 || mv_is_missing(nb)};
    const la_int n = A->u1;
    if (tl_any_missing(A, 1)) {
        const double r = std::nearbyint(data(side)[0]);
        a.side = r == 1 ? 1 : r == 2 ? 2 : 0;
        const bool col = a.side == 2;
        if (tl_resize(A, A->cu2, 0, 0, 0)) return;
        if (sp_missing(L, TL_COMPLEX, col ? n : 1, col ? 1 : n)) return;
        if (a.side != 0 && sp_missing(X, TL_COMPLEX, n, n)) return;
        if (a.rcond && sp_missing(rc, TL_REAL, col ? n : 1, col ? 1 : n)) return;
        return finish_value(6, 0);
    }
    a.side = data(side)[0] == 1 ? 1 : data(side)[0] == 2 ? 2 : 0;
    const int32_t rcode = eig_work(a, A, X, L, rc);
    // Positive codes are errors; -1 for no convergence becomes the value 1, with the outputs left
    // empty.
    if (rcode > 0) return void(fail(rcode));
    finish_value(6, rcode < 0 ? 1 : 0);
}

constexpr tlb_row spectral_rows[] = {
    {"_symeigen_la", 1209, bi_symeigen_la, 1, 1, 4, 4, TLB_VIEWS_AS_ARRAYS},
    {"_svd_la", 1210, bi_svd_la, 1, 1, 0, TL_ANY_ARGS, TLB_VIEWS_AS_ARRAYS},
    {"_eigen_la", 1211, bi_eigen_la, 1, 1, 6, 6, TLB_VIEWS_AS_ARRAYS},
};

}  // namespace

std::span<const tlb_row> tlb_spectral_rows() { return spectral_rows; }

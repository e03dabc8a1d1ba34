/*
 * Factors, solves and inverts dense matrices in place through LAPACK, as built-ins that take their
 * operands from the VM stack. Each built-in checks its arguments, screens for missing values, then
 * factors and writes the result over an operand. The LU routines convert to column-major first and
 * share fa_getrf, and the solve and the inverse also share the singularity test. Failures set
 * tl_errcode and return with the arguments still on the stack; the finishing helpers pop them and
 * push the result only on success. A singular matrix is not an error: it gives missing values and
 * a flag of 1.
 */
#include "trelm/builtins/linalg/tlb_factor.h"

#include <cmath>
#include <new>
#include <vector>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/lapack_bridge.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

bool fa_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// Argument k of argc, counted from 1. The last argument is at the top of the stack, so with argc =
// 3 argument 1 is top[-2] and argument 3 is top[0]. Valid only until the finishing helpers pop.
tl_matrix* fa_arg(int32_t argc, int32_t k) { return static_cast<tl_matrix*>(tl_stk.top[k - argc]); }

bool fa_numeric(const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; }

// A numeric array: not a function 3102, a view 3103, not numeric 3251.
bool fa_check_array(const tl_matrix* v)
{
    if (tl_is_function(v)) return fa_fail(3102);
    if (v->cu3 != 0) return fa_fail(3103);
    if (!fa_numeric(v)) return fa_fail(3251);
    return true;
}

// A real 1 x 1 argument (block flag or tolerance) in the order of checks
// the built-in gives: the view test before or after the shape test.
bool fa_check_scalar(const tl_matrix* v, bool view_first)
{
    // The order decides which code the user sees: a 2 x 2 view gives 3103 with view_first and 3204
    // without it, while a 1 x 1 view gives 3103 either way.
    if (tl_is_function(v)) return fa_fail(3102);
    if (view_first && v->cu3 != 0) return fa_fail(3103);
    if (v->u1 != 1 || v->u2 != 1) return fa_fail(3204);
    if (!view_first && v->cu3 != 0) return fa_fail(3103);
    if (v->cu2 != TL_REAL) return fa_fail(3253);
    return true;
}

// Pops before it pushes, so no pointer from fa_arg may be used afterwards. Without a result an
// empty value is pushed.
void fa_finish(int32_t argc, tl_matrix* result)
{
    for (int32_t i = 0; i < argc; ++i) tl_pop();
    if (result) tl_push(result);
    else tl_push_empty();
    tl_regs.bi_name = nullptr;
}

void fa_finish_flag(int32_t argc, double flag)
{
    for (int32_t i = 0; i < argc; ++i) tl_pop();
    tl_push_real(&flag);
    tl_regs.bi_name = nullptr;
}

// Whether a guarded call came back early (the library stopped, or Break
// was pressed while it ran).
bool fa_unwound(const lapack_guard& g) { return g.status() != 0 || break_flag != 0; }

double* fa_data(tl_matrix* v) { return static_cast<double*>(v->data); }

// ---- Cholesky ----

void bi_cholesky(int32_t)
{
    tl_regs.bi_name = "_cholesky()";
    auto* A = fa_arg(1, 1);
    int not_pd = 0;
    // Argument errors leave not_pd at 0, so the fill below runs only on a square numeric array. It
    // comes before the tl_errcode test so that a Break also leaves missing values rather than a
    // half-formed factor.
    tlb_cholesky_inplace(A, &not_pd);
    if (not_pd) {
        const int64_t n = A->u1;
        const int planes = A->cu2 == TL_COMPLEX ? 2 : 1;
        // Complex values lie here as two n x n planes, real then imaginary, and each gets missing
        // values on and below the diagonal and zeros above.
        double* d = fa_data(A);
        for (int p = 0; p < planes; ++p, d += n * n)
            for (int64_t i = 0; i < n; ++i)
                for (int64_t j = 0; j < n; ++j) d[i * n + j] = j <= i ? MV_SYS : 0.0;
    }
    if (tl_errcode) return;
    fa_finish(1, nullptr);
}

// ---- LU ----

// Factors the column-major n-column array a (m rows) with partial pivoting.
// Returns 0, or the error code (1 for an early return); info is LAPACK's.
int32_t fa_getrf(tl_matrix* a, std::vector<la_int>& ipiv, la_int* info, double* blk)
{
    // LAPACK wants a leading dimension of at least 1 even for a matrix without rows.
    const la_int m = a->u1, n = a->u2, lda = std::max<la_int>(1, m);
    const bool cx = a->cu2 == TL_COMPLEX;
    try {
        ipiv.resize(static_cast<size_t>(std::max<la_int>(1, std::min(m, n))));
    } catch (const std::bad_alloc&) {
        return 3900;
    }
    // The pivots are allocated before this point, so a return of 3900 means that the array has not
    // been touched.
    lapack_guard guard(false);
    if (cx) zgetrf_(&m, &n, fa_data(a), &lda, ipiv.data(), info);
    else dgetrf_(&m, &n, fa_data(a), &lda, ipiv.data(), info);
    if (blk) {
        // Reports whether the blocked algorithm applies: with a block size of 64, a 200 x 100
        // matrix gives 1 and a 64 x 64 one gives 0, since the block must be smaller than the
        // shorter side.
        const la_int nb = lapack_block_size(cx ? "ZGETRF" : "DGETRF", m, n);
        *blk = (nb > 1 && nb < std::min(m, n)) ? 1.0 : 0.0;
    }
    if (fa_unwound(guard)) return 1;
    return 0;
}

// Whether the column-major factor's diagonal of U counts as singular.
bool fa_singular(const tl_matrix* a, double tol)
{
    const int64_t n = a->u1;
    const bool cx = a->cu2 == TL_COMPLEX;
    const double* d = static_cast<const double*>(a->data);
    std::vector<double> mod(static_cast<size_t>(n));
    double s = 0;
    for (int64_t i = 0; i < n; ++i) {
        // Diagonal element i is at i * n + i; for complex data the index counts pairs, hence the
        // doubling below.
        const int64_t at = i * (n + 1);
        mod[static_cast<size_t>(i)] = cx ? std::hypot(d[2 * at], d[2 * at + 1]) : std::fabs(d[at]);
        s += mod[static_cast<size_t>(i)];
    }
    // A positive tol is relative to the mean modulus of the diagonal: for 4, 2 and 1e-14 with tol
    // = 1 the bound is about 2e-13, so the last element counts as singular. A negative tol is an
    // absolute bound, -1e-8 meaning 1e-8. With tol = 0 no modulus is below the bound, and only
    // LAPACK's info reports a zero pivot.
    const double eta = tol > 0 ? (s / double(n)) * (tol * 1e-13) : -tol;
    for (double u : mod)
        if (u < eta) return true;
    return false;
}

// An omitted or missing tolerance means 1. The argument is read as one real in memory, so
// fa_check_scalar must have passed it first.
double fa_tolerance(int32_t argc)
{
    if (!tl_arg_given(argc, 3)) return 1.0;
    const double t = *static_cast<const double*>(fa_arg(argc, 3)->data);
    return mv_is_missing(t) ? 1.0 : t;
}

void bi_lud2_la(int32_t)
{
    tl_regs.bi_name = "_lud2_la()";
    tl_matrix* A = fa_arg(3, 1);
    tl_matrix* p = fa_arg(3, 2);
    tl_matrix* blk = fa_arg(3, 3);
    if (!fa_check_array(A)) return;
    if (!fa_check_scalar(blk, true)) return;
    if (tl_is_function(p)) return void(fa_fail(3102));
    const int32_t r = A->u1, c = A->u2, k = std::min(r, c);
    // Missing input is an ordinary result: A becomes all missing and p the single value 1, or
    // empty when A has no rows or no columns. blk is left as it came.
    if (tl_any_missing(A, 1)) {
        tl_fill_missing(A);
        if (tl_resize(p, TL_REAL, 0, k > 0 ? 1 : 0, 1)) return;
        if (k > 0) fa_data(p)[0] = 1.0;
        return fa_finish(3, nullptr);
    }
    if (tl_resize(p, TL_REAL, 0, k, 1)) return;
    if (r == 0 || c == 0) return fa_finish(3, nullptr);
    if (tl_to_colmajor(A)) return;
    std::vector<la_int> ipiv;
    la_int info = 0;
    const int32_t rc = fa_getrf(A, ipiv, &info, fa_data(blk));
    if (rc == 1) {
        tl_fill_missing(A);
        return void(fa_fail(1));
    }
    // Only the pivot allocation leads here, before A was factored, so converting back restores its
    // values.
    if (rc) {
        tl_from_colmajor(A);
        return void(fa_fail(3930));
    }
    if (tl_from_colmajor(A)) return;
    // These are LAPACK's successive row swaps counted from 1, not a permutation: 3, 3, 3 swaps
    // rows 1 and 3, then 2 and 3, then nothing, which gives the row order 3, 1, 2.
    for (int32_t i = 0; i < k; ++i) fa_data(p)[i] = ipiv[static_cast<size_t>(i)];
    // A positive info, an exactly zero pivot, is let through, because the factorization is
    // complete even then.
    if (info < 0) return void(fa_fail(3930));
    fa_finish(3, nullptr);
}

// The checks _lusolve_la() and _luinv_la() share on A and tol.
bool fa_check_square(const tl_matrix* A)
{
    if (!fa_check_array(A)) return false;
    if (A->u1 != A->u2) return fa_fail(3205);
    return true;
}

// Solves AX = B, leaving X in B and emptying A. The flag pushed is 1 for a singular A and 0
// otherwise, also when missing input makes B missing.
void bi_lusolve_la(int32_t argc)
{
    tl_regs.bi_name = "_lusolve_la()";
    tl_matrix* A = fa_arg(argc, 1);
    tl_matrix* B = fa_arg(argc, 2);
    if (!fa_check_square(A) || !fa_check_array(B)) return;
    if (tl_arg_given(argc, 3) && !fa_check_scalar(fa_arg(argc, 3), false)) return;
    if (A->u1 != B->u1) return void(fa_fail(3200));
    if (A->cu2 != B->cu2) return void(fa_fail(3250));
    const double tol = fa_tolerance(argc);
    const int16_t type = A->cu2;
    double result = 0;
    if (tl_any_missing(A, 1) || tl_any_missing(B, 1)) {
        tl_fill_missing(B);
    } else if (A->u1 > 0) {
        if (tl_to_colmajor(A)) return;
        std::vector<la_int> ipiv;
        la_int info = 0;
        const int32_t rc = fa_getrf(A, ipiv, &info, nullptr);
        if (rc == 1) {
            tl_fill_missing(A);
            return void(fa_fail(1));
        }
        if (rc || info < 0) {
            tl_fill_missing(B);
            return void(fa_fail(rc ? rc : 3930));
        }
        // An exactly zero pivot is singular whatever the tolerance: the
        // solve would divide by it.
        if (info > 0 || fa_singular(A, tol)) {
            tl_fill_missing(B);
            result = 1;
        } else {
            // B is converted only once A has proved regular; the singular branch overwrites it
            // whole, so its layout does not matter there.
            if (tl_to_colmajor(B)) return;
            const la_int n = A->u1, nrhs = B->u2;
            {
                lapack_guard guard(false);
                if (type == TL_COMPLEX)
                    zgetrs_("N", &n, &nrhs, fa_data(A), &n, ipiv.data(), fa_data(B), &n, &info, 1);
                else dgetrs_("N", &n, &nrhs, fa_data(A), &n, ipiv.data(), fa_data(B), &n, &info, 1);
                if (fa_unwound(guard)) {
                    tl_fill_missing(B);
                    return void(fa_fail(1));
                }
            }
            if (info != 0) return void(fa_fail(3930));
            if (tl_from_colmajor(B)) return;
        }
    }
    // A holds LU factors or unused input by now, so its contents are given up whichever branch was
    // taken.
    if (tl_resize(A, type, 0, 0, 0)) return;
    fa_finish_flag(argc, result);
}

// Replaces A by its inverse and pushes the singularity flag. blk is written only for an empty
// matrix or after a successful inversion.
void bi_luinv_la(int32_t argc)
{
    tl_regs.bi_name = "_luinv_la()";
    tl_matrix* A = fa_arg(argc, 1);
    tl_matrix* blk = fa_arg(argc, 2);
    if (!fa_check_square(A)) return;
    if (tl_is_function(blk)) return void(fa_fail(3102));
    if (blk->u1 != 1 || blk->u2 != 1) return void(fa_fail(3204));
    if (blk->cu2 != TL_REAL) return void(fa_fail(3253));
    if (tl_arg_given(argc, 3) && !fa_check_scalar(fa_arg(argc, 3), false)) return;
    const double tol = fa_tolerance(argc);
    const bool cx = A->cu2 == TL_COMPLEX;
    const la_int n = A->u1;
    if (tl_any_missing(A, 1)) {
        tl_fill_missing(A);
        return fa_finish_flag(argc, 0);
    }
    if (n == 0) {
        fa_data(blk)[0] = 0;
        return fa_finish_flag(argc, 0);
    }
    if (tl_to_colmajor(A)) return;
    std::vector<la_int> ipiv;
    la_int info = 0;
    const int32_t rc = fa_getrf(A, ipiv, &info, nullptr);
    if (rc || info < 0) {
        tl_fill_missing(A);
        return void(fa_fail(rc ? rc : 3930));
    }
    if (info > 0 || fa_singular(A, tol)) {
        tl_fill_missing(A);
        return fa_finish_flag(argc, 1);
    }
    const la_int nb = lapack_block_size(cx ? "ZGETRI" : "DGETRI", n, -1);
    // lwork counts elements, not doubles: n = 100 and a block size of 64 make 6400, which takes
    // 12800 doubles for complex data.
    const la_int lwork = nb > 0 ? nb * n : 1;
    std::vector<double> work;
    try {
        work.resize(static_cast<size_t>(lwork) * (cx ? 2 : 1));
    } catch (const std::bad_alloc&) {
        tl_fill_missing(A);
        return void(fa_fail(3900));
    }
    {
        lapack_guard guard(false);
        if (cx) zgetri_(&n, fa_data(A), &n, ipiv.data(), work.data(), &lwork, &info);
        else dgetri_(&n, fa_data(A), &n, ipiv.data(), work.data(), &lwork, &info);
        if (fa_unwound(guard)) {
            tl_fill_missing(A);
            return void(fa_fail(1));
        }
    }
    // LAPACK reports a zero on U's diagonal here, which gets the same answer as a failed
    // singularity test.
    if (info > 0) {
        tl_fill_missing(A);
        return fa_finish_flag(argc, 1);
    }
    if (info < 0) return void(fa_fail(3930));
    fa_data(blk)[0] = (nb >= 2 && nb < n) ? 1.0 : 0.0;
    if (tl_from_colmajor(A)) return;
    fa_finish_flag(argc, 0);
}

// The closing pair of each row bounds the argument count. bi_cholesky and bi_lud2_la ignore argc
// and address exactly 1 and 3 arguments, so their bounds must stay fixed; the other two accept an
// optional tolerance as the third.
constexpr tlb_row factor_rows[] = {
    {"_cholesky", 1202, bi_cholesky, 0, 0, 1, 1},
    {"_lud2_la", 1203, bi_lud2_la, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
    {"_lusolve_la", 1204, bi_lusolve_la, 1, 1, 2, 3},
    {"_luinv_la", 1205, bi_luinv_la, 1, 1, 2, 3, TLB_VIEWS_AS_ARRAYS},
};

}  // namespace

// Leaves the lower Cholesky factor in a, with zeros above the diagonal. Callers must test both
// outcomes: missing values or a matrix that is not positive definite set only *not_pd, a bad
// argument sets only tl_errcode, and a Break sets both. After a failed factorization the contents
// of a are not usable.
void tlb_cholesky_inplace(tl_matrix* a, int* not_pd)
{
    *not_pd = 0;
    if (tl_is_function(a)) return void(fa_fail(3102));
    if (a->cu3 != 0) return void(fa_fail(3103));
    if (!fa_numeric(a)) return void(fa_fail(3251));
    if (a->u1 != a->u2) return void(fa_fail(3205));
    const la_int n = a->u1;
    if (n == 0) return;
    if (tl_any_missing(a, 0)) {
        *not_pd = 1;
        return;
    }
    const bool cx = a->cu2 == TL_COMPLEX;
    // Real data: LAPACK reads the row-major array as its transpose, which
    // for a symmetric matrix is itself; its upper factor read row-major is
    // the lower one wanted here.
    if (cx && tl_to_colmajor(a)) return;
    la_int info = 0;
    {
        lapack_guard guard(false);
        // The transpose of a Hermitian matrix is its conjugate, so the shortcut for real data
        // would give a conjugated factor; complex data is therefore converted and its lower factor
        // requested.
        if (cx) zpotrf_("L", &n, fa_data(a), &n, &info, 1);
        else dpotrf_("U", &n, fa_data(a), &n, &info, 1);
        if (fa_unwound(guard)) {
            if (cx) tl_from_colmajor(a);
            *not_pd = 1;
            return void(fa_fail(1));
        }
    }
    // The conversion comes before info is examined, so a rejected complex matrix is also back in
    // the two-plane layout that bi_cholesky fills.
    if (cx && tl_from_colmajor(a)) return;
    if (info < 0) {
        *not_pd = 1;
        return void(fa_fail(3930));
    }
    if (info > 0) {
        *not_pd = 1;
        return;
    }
    // LAPACK leaves the other triangle as it was. For rows 4 2 and 2 5 the array now reads 2 2 and
    // 1 2; clearing the old 2 above the diagonal gives the factor 2 0 and 1 2.
    const int64_t nn = n;
    double* d = fa_data(a);
    for (int p = 0; p < (cx ? 2 : 1); ++p, d += nn * nn)
        for (int64_t i = 0; i < nn; ++i)
            for (int64_t j = i + 1; j < nn; ++j) d[i * nn + j] = 0.0;
}

std::span<const tlb_row> tlb_factor_rows() { return factor_rows; }

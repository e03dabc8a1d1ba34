// _crmult(), _crmultI() and _crImult(): one pass with (i, j) and, with the
// symmetric switch, a second with (j, i) adding into the first.
#include "trelm/builtins/linalg/tlb_crmult.h"

#include <cmath>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"

namespace {

// A real array (3102, 3103, 3253).
bool crm_matrix(void* v, const tl_matrix** out)
{
    if (!tl_test_matrix(v)) return false;
    const auto* a = static_cast<const tl_matrix*>(v);
    if (!tl_test_array(a) || !tl_test_real(a)) return false;
    *out = a;
    return true;
}

// A real 1 x 1 array, its shape tested first (3102, 3204, 3103, 3253).
bool crm_scalar(void* v, double* out)
{
    if (!tl_test_matrix(v)) return false;
    const auto* a = static_cast<const tl_matrix*>(v);
    if (!tl_test_scalar(a) || !tl_test_array(a) || !tl_test_real(a)) return false;
    *out = static_cast<const double*>(a->data)[0];
    return true;
}

// Truncated toward zero; a value outside the int range (a missing one
// included) gives the lowest int, which no range admits.
int32_t crm_int(double x)
{
    const double t = std::trunc(x);
    return t >= -2147483648.0 && t <= 2147483647.0 ? int32_t(t) : INT32_MIN;
}

inline bool crm_in(int32_t v, int32_t hi) { return v >= 1 && v <= hi; }

// The scalar arguments from position first on (i, j [, n, m]), each checked
// in order.
bool crm_scalars(int32_t nargs, int32_t first, int32_t count, double* v)
{
    for (int32_t k = 0; k < count; ++k)
        if (!crm_scalar(tl_arg_any(nargs, first + k), &v[k])) return false;
    return true;
}

// Once every argument before the switch passed its tests: any missing
// scalar gives 3301, else the truncated values.
bool crm_ints(const double* v, int32_t count, int32_t* out)
{
    for (int32_t k = 0; k < count; ++k)
        if (mv_is_missing(v[k])) return tl_bi_fail(3301);
    for (int32_t k = 0; k < count; ++k) out[k] = crm_int(v[k]);
    return true;
}

// The symmetric switch at position pos when the call has it: on when below
// missing and not zero.
bool crm_sym(int32_t nargs, int32_t pos, bool* on)
{
    *on = false;
    if (!tl_arg_given(nargs, pos)) return true;
    double v;
    if (!crm_scalar(tl_arg_any(nargs, pos), &v)) return false;
    *on = !mv_is_missing(v) && v != 0;
    return true;
}

// A zeroed rows x cols result (3900 when it cannot be had).
tl_matrix* crm_result(int32_t rows, int32_t cols)
{
    tl_matrix* r = tl_new_matrix(TL_REAL, rows, cols);
    if (!r) {
        tl_bi_fail(3900);
        return nullptr;
    }
    std::memset(r->data, 0, size_t(int64_t(rows) * cols) * sizeof(double));
    return r;
}

// One row's poll at the long limit; true (1 stored) on Break.
inline bool crm_break()
{
    if (++poll_counter >= poll_every_slow) util_poll_events();
    if (!break_flag) return false;
    tl_errcode = TL_ERR_BREAK;
    return true;
}

// Hands over the result, or drops it after a Break.
void crm_finish(int32_t nargs, bool ok, tl_matrix* r)
{
    if (!ok) return tl_free_value(r);
    tl_result_replace(nargs, r);
}

// result += A[., c] B[r, .], the cells of a row with a missing A entry all
// missing.
bool crm_pass_ab(const tl_matrix* A, const tl_matrix* B, int32_t c, int32_t r, double* out)
{
    const auto* a = static_cast<const double*>(A->data);
    const double* b = static_cast<const double*>(B->data) + int64_t(r - 1) * B->u2;
    const int32_t ka = A->u2, nl = B->u2;
    for (int32_t k = 0; k < A->u1; ++k) {
        if (crm_break()) return false;
        const double x = a[int64_t(k) * ka + c - 1];
        double* row = out + int64_t(k) * nl;
        if (mv_is_missing(x)) {
            for (int32_t l = 0; l < nl; ++l) row[l] = MV_SYS;
            continue;
        }
        if (x == 0) continue;
        for (int32_t l = 0; l < nl; ++l) {
            const double y = b[l];
            if (y == 0) continue;
            row[l] = mv_is_missing(y) ? MV_SYS : y * x + row[l];
        }
    }
    return true;
}

void tlb_crmult(int32_t nargs)
{
    tl_bi_begin("_crmult()");
    const tl_matrix *A, *B;
    double v[2];
    int32_t ij[2];
    bool sym;
    if (!crm_matrix(tl_arg_any(nargs, 1), &A) || !crm_scalars(nargs, 2, 2, v)) return;
    if (!crm_matrix(tl_arg_any(nargs, 4), &B) || !crm_ints(v, 2, ij)) return;
    const int32_t i = ij[0], j = ij[1];
    if (!crm_in(i, A->u2) || !crm_in(j, B->u1)) return (void)tl_bi_fail(3200);
    if (!crm_sym(nargs, 5, &sym)) return;
    if (sym && A->u2 != B->u1) return (void)tl_bi_fail(3200);
    tl_matrix* r = crm_result(A->u1, B->u2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    bool ok = true;
    if (A->u1 > 0 && B->u2 > 0) {
        ok = crm_pass_ab(A, B, i, j, out);
        if (ok && sym) ok = crm_pass_ab(A, B, j, i, out);
    }
    crm_finish(nargs, ok, r);
}

// result[., d] += A[., c].
bool crm_pass_ae(const tl_matrix* A, int32_t c, int32_t d, int32_t cols, double* out)
{
    const auto* a = static_cast<const double*>(A->data);
    for (int32_t k = 0; k < A->u1; ++k) {
        if (crm_break()) return false;
        const double x = a[int64_t(k) * A->u2 + c - 1];
        double& y = out[int64_t(k) * cols + d - 1];
        if (mv_is_missing(x)) y = MV_SYS;
        else if (x != 0) y += x;
    }
    return true;
}

void tlb_crmultI(int32_t nargs)
{
    tl_bi_begin("_crmultI()");
    const tl_matrix* A;
    double v[4];
    int32_t s[4];
    bool sym;
    if (!crm_matrix(tl_arg_any(nargs, 1), &A) || !crm_scalars(nargs, 2, 4, v) || !crm_ints(v, 4, s)) return;
    const int32_t i = s[0], j = s[1], n = s[2], m = s[3];
    if (!crm_in(i, A->u2) || !crm_in(j, m)) return (void)tl_bi_fail(3200);
    if (!crm_sym(nargs, 6, &sym)) return;
    // The mirrored pass reads column j of A and writes column i.
    if (sym && (n != m || !crm_in(j, A->u2) || !crm_in(i, m))) return (void)tl_bi_fail(3200);
    tl_matrix* r = crm_result(A->u1, m);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    bool ok = true;
    if (A->u1 > 0) {
        ok = crm_pass_ae(A, i, j, m, out);
        if (ok && sym) ok = crm_pass_ae(A, j, i, m, out);
    }
    crm_finish(nargs, ok, r);
}

// result[r, .] += A[s, .].
void crm_pass_ea(const tl_matrix* A, int32_t r, int32_t s, double* out)
{
    const double* a = static_cast<const double*>(A->data) + int64_t(s - 1) * A->u2;
    double* row = out + int64_t(r - 1) * A->u2;
    for (int32_t l = 0; l < A->u2; ++l) {
        const double x = a[l];
        if (mv_is_missing(x)) row[l] = MV_SYS;
        else if (x != 0) row[l] += x;
    }
}

void tlb_crImult(int32_t nargs)
{
    tl_bi_begin("_crImult()");
    const tl_matrix* A;
    double v[4];
    int32_t s[4];
    bool sym;
    if (!crm_matrix(tl_arg_any(nargs, 1), &A) || !crm_scalars(nargs, 2, 4, v) || !crm_ints(v, 4, s)) return;
    const int32_t i = s[0], j = s[1], n = s[2], m = s[3];
    if (!crm_in(i, n) || !crm_in(j, A->u1)) return (void)tl_bi_fail(3200);
    if (!crm_sym(nargs, 6, &sym)) return;
    // The mirrored pass reads row i of A and writes row j.
    if (sym && (n != m || !crm_in(i, A->u1) || !crm_in(j, n))) return (void)tl_bi_fail(3200);
    tl_matrix* r = crm_result(n, A->u2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    if (A->u2 > 0) {
        crm_pass_ea(A, i, j, out);
        if (sym) crm_pass_ea(A, j, i, out);
    }
    tl_result_replace(nargs, r);
}

}  // namespace

std::span<const tlb_row> tlb_crmult_rows()
{
    static constexpr tlb_row rows[] = {
        {"_crmult", 2566, tlb_crmult, 1, 0, 4, 5},
        {"_crmultI", 2567, tlb_crmultI, 1, 0, 5, 6},
        {"_crImult", 2568, tlb_crImult, 1, 0, 5, 6},
    };
    return rows;
}

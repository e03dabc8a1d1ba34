/*
 * Runs one-argument matrix operations directly on the VM stack, apart from the paging command,
 * which takes no argument. The in-place operations change the argument where it lies, then pop it
 * and push an empty result. The symmetry tests and epsilon() instead pop it and push a real
 * scalar. Failures set tl_errcode and return early without touching the stack. Complex data is
 * stored as two planes, with all real parts first and the imaginary parts after them, and most
 * index arithmetic here rests on that.
 */
#include "trelm/builtins/linalg/tlb_lasmall.h"

#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "core/output_stream.h"
#include "numeric/elementary.h"
#include "trelm/vm/tlv_transpose.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

bool ls_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// Fits one-argument built-ins only, where the stack top is the argument itself.
tl_matrix* ls_top() { return static_cast<tl_matrix*>(tl_stk.top[0]); }

// Success path of the in-place operations. Failing callers return before it, so their argument
// stays on the stack and bi_name stays set.
void ls_done()
{
    tl_pop();
    tl_push_empty();
    tl_regs.bi_name = nullptr;
}

double* ls_data(tl_matrix* v) { return static_cast<double*>(v->data); }

// ---- transposition and conjugation in place ----

// Transposes A's data and swaps its dimensions; false with the code set.
bool ls_transpose(tl_matrix* A)
{
    if (tl_is_function(A)) return ls_fail(3102);
    // The dimensions must still be the old ones here, and they are swapped only once the data has
    // moved.
    if (tlb_transpose_data(A)) return false;
    std::swap(A->u1, A->u2);
    return true;
}

void bi_transposeonly(int32_t)
{
    tl_regs.bi_name = "_transposeonly()";
    if (!ls_transpose(ls_top())) return;
    ls_done();
}

void bi_transpose(int32_t)
{
    tl_regs.bi_name = "_transpose()";
    tl_matrix* A = ls_top();
    if (!ls_transpose(A)) return;
    if (A->cu2 == TL_COMPLEX) {
        // The swap of dimensions leaves the product unchanged. A 2 x 3 matrix has n = 6, with
        // imaginary parts in slots 6 to 11.
        const int64_t n = int64_t(A->u1) * A->u2;
        double* im = ls_data(A) + n;
        for (int64_t k = 0; k < n; ++k)
            if (!mv_is_missing(im[k])) im[k] = -im[k];
    }
    ls_done();
}

void bi_conj(int32_t)
{
    tl_regs.bi_name = "_conj()";
    tl_matrix* A = ls_top();
    if (tl_is_function(A)) return void(ls_fail(3102));
    // Real data matches neither branch and is left as it is, since a real number is its own
    // conjugate; this is also why a real view is accepted.
    if (A->cu2 == TL_COMPLEX) {
        if (A->cu3 != 0) return void(ls_fail(3103));
        const int64_t n = int64_t(A->u1) * A->u2;
        double* re = ls_data(A);
        for (int64_t k = 0; k < n; ++k)
            if (!mv_is_missing(re[k])) re[n + k] = -re[n + k];
    } else if (A->cu2 != TL_REAL) {
        return void(ls_fail(3251));
    }
    ls_done();
}

// ---- symmetry tests ----

// Whether element (i, j) equals element (j, i) for every pair below the
// diagonal; hermitian asks for the conjugate for complex data, with a real
// (or missing) diagonal.
int ls_symmetric(const tl_matrix* A, bool hermitian)
{
    // This comes before the empty case, so 0 x 0 counts as symmetric but 0 x 3 does not.
    if (A->u1 != A->u2) return 0;
    const int32_t n = A->u1;
    if (n == 0) return 1;
    const bool cx = A->cu2 == TL_COMPLEX;
    // A complex scalar goes on to the loop in the hermitian test, because its imaginary part must
    // still be checked.
    if (n == 1 && !(hermitian && cx)) return 1;
    if (A->cu3 != 0 && tl_view_refresh(A)) return 0;
    const int64_t nn = int64_t(n) * n;
    // Two buffers are needed because both strings must be readable at once for the comparison.
    static char buf_a[TL_VIEW_STRBUF], buf_b[TL_VIEW_STRBUF];
    for (int32_t i = 0; i < n; ++i) {
        util_poll_tick();
        if (hermitian && cx) {
            const double* d = static_cast<const double*>(A->data);
            const int64_t at = int64_t(i) * n + i;
            if (!mv_is_missing(d[at]) && d[nn + at] != 0) return 0;
        }
        for (int32_t j = 0; j < i; ++j) {
            // Row-major offsets of the mirrored pair: with n = 3, i = 2 and j = 1, a is 7 and b is
            // 5.
            const int64_t a = int64_t(i) * n + j, b = int64_t(j) * n + i;
            bool same;
            if (A->cu3 != 0) {
                if (A->cu2 == TL_STRING)
                    same = std::strcmp(tl_view_get_str(A, i, j, buf_a), tl_view_get_str(A, j, i, buf_b)) == 0;
                else same = tl_view_get_real(A, i, j) == tl_view_get_real(A, j, i);
            } else if (A->cu2 == TL_REAL) {
                const double* d = static_cast<const double*>(A->data);
                // Equality is exact, without a tolerance, so a difference from rounding alone
                // makes the matrix asymmetric.
                same = d[a] == d[b];
            } else if (cx) {
                const double* d = static_cast<const double*>(A->data);
                if (!hermitian) same = d[a] == d[b] && d[nn + a] == d[nn + b];
                else same = d[a] == d[b] && (mv_is_missing(d[a]) || d[nn + a] == -d[nn + b]);
            } else if (A->cu2 == TL_STRING) {
                void* const* s = static_cast<void* const*>(A->data);
                same = tl_str_compare(s[a], s[b]) == 0;
            } else {
                void* const* s = static_cast<void* const*>(A->data);
                // The remaining types compare the stored pointers, so equal contents at different
                // addresses do not match.
                same = s[a] == s[b];
            }
            if (!same) return 0;
        }
    }
    return 1;
}

void ls_symmetry_test(bool hermitian)
{
    tl_matrix* A = ls_top();
    if (tl_is_function(A)) return void(ls_fail(3102));
    const double r = ls_symmetric(A, hermitian);
    // A result of 0 may also mean that the view refresh failed; the error code tells the two apart
    // before anything is popped.
    if (tl_errcode) return;
    util_poll_tick();
    if (break_flag) return void(ls_fail(1));
    tl_pop();
    tl_push_real(&r);
}

void bi_issymmetriconly(int32_t) { ls_symmetry_test(false); }
void bi_issymmetric(int32_t) { ls_symmetry_test(true); }

void bi_makesymmetric(int32_t)
{
    tl_regs.bi_name = "_makesymmetric()";
    tl_matrix* A = ls_top();
    if (tl_is_function(A)) return void(ls_fail(3102));
    if (A->cu3 != 0) return void(ls_fail(3103));
    if (A->cu2 != TL_REAL && A->cu2 != TL_COMPLEX) return void(ls_fail(3251));
    if (A->u1 != A->u2) return void(ls_fail(3205));
    const int64_t n = A->u1, nn = n * n;
    double* d = ls_data(A);
    const bool cx = A->cu2 == TL_COMPLEX;
    for (int64_t i = 0; i < n; ++i) {
        util_poll_tick();
        if (break_flag) return void(ls_fail(1));
        // The diagonal of a hermitian matrix is real, so its imaginary part is cleared unless the
        // element is missing.
        if (cx && !mv_is_missing(d[i * n + i])) d[nn + i * n + i] = 0;
        for (int64_t j = 0; j < i; ++j) {
            // The lower triangle is the source and the upper is overwritten: with n = 3, i = 2 and
            // j = 0, slot 6 is copied to slot 2.
            const int64_t lo = i * n + j, up = j * n + i;
            d[up] = d[lo];
            // A missing element puts its missing value in both planes; otherwise 2+3i below gives
            // 2-3i above.
            if (cx) d[nn + up] = mv_is_missing(d[lo]) ? d[lo] : -d[nn + lo];
        }
    }
    ls_done();
}

// ---- epsilon() and more() ----

void bi_epsilon(int32_t)
{
    tl_regs.bi_name = "epsilon()";
    tl_matrix* x = ls_top();
    if (tl_is_function(x)) return void(ls_fail(3102));
    if (x->cu3 != 0) return void(ls_fail(3103));
    if (x->cu2 != TL_REAL) return void(ls_fail(3253));
    // One value is read: anything but a scalar is refused rather than read
    // past (an empty argument has no first element).
    if (x->u1 != 1 || x->u2 != 1) return void(ls_fail(3204));
    // The result is held in a local because the argument is popped before the push.
    const double r = num_epsilon(ls_data(x)[0]);
    tl_pop();
    tl_push_real(&r);
    tl_regs.bi_name = nullptr;
}

// There is no argument to pop, so ls_done() would not fit here.
void bi_more(int32_t)
{
    out_more_now();
    tl_push_empty();
}

constexpr tlb_row lasmall_rows[] = {
    {"_transposeonly", 1216, bi_transposeonly, 0, 0, 1, 1},
    {"_transpose", 1217, bi_transpose, 0, 0, 1, 1},
    {"_conj", 1218, bi_conj, 0, 0, 1, 1},
    {"issymmetriconly", 1219, bi_issymmetriconly, 1, 1, 1, 1},
    {"issymmetric", 1220, bi_issymmetric, 1, 1, 1, 1},
    {"_makesymmetric", 1221, bi_makesymmetric, 0, 0, 1, 1},
    {"epsilon", 1222, bi_epsilon, 1, 1, 1, 1},
    {"more", 1223, bi_more, 0, 0, 0, 0},
};

}  // namespace

std::span<const tlb_row> tlb_lasmall_rows() { return lasmall_rows; }

// I(), J(), J2(), diagonal(), rowshape(), colshape(), missingof(),
// _fillmissing() and swap(): matrices made from sizes and values, taken
// apart or given another shape, and variables reset or exchanged in place.
#include <algorithm>

#include "core/missing.h"
#include "trelm/builtins/tlb_core.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

namespace {

// The count arguments of J() and J2(): the dimension rule for r and then,
// even after r failed, for c; any failure is 3300.
bool dims_rc(const tl_matrix* r, const tl_matrix* c, int32_t* nr, int32_t* nc)
{
    // Both tests run before either result is looked at, so joining them with && in one expression
    // would skip the second after a failure of the first.
    const bool r_ok = tl_dim_ok(*static_cast<const double*>(r->data), nr);
    const bool c_ok = tl_dim_ok(*static_cast<const double*>(c->data), nc);
    return (r_ok && c_ok) || tl_bi_fail(3300);
}

// An r x c matrix of val's type with val's one element everywhere, for
// real, complex and string; null (nothing set) for the other types.
tl_matrix* fill_plain(const tl_matrix* val, int32_t nr, int32_t nc, bool* handled)
{
    *handled = true;
    // Widened before multiplying: 50000 x 50000 is 2500000000 cells, more than 32 bits hold.
    const int64_t n = int64_t(nr) * nc;
    switch (val->cu2) {
    case TL_REAL:
    case TL_COMPLEX:
    {
        tl_matrix* out = tl_new_matrix(val->cu2, nr, nc);
        if (!out) return nullptr;
        auto* d = static_cast<double*>(out->data);
        const auto* s = static_cast<const double*>(val->data);
        std::fill(d, d + n, s[0]);
        // A complex matrix stores all real parts first and then all imaginary parts, not pairs. A
        // 2 x 3 result has its reals in 0..5 and its imaginaries in 6..11, while the 1 x 1 source
        // has them in s[0] and s[1].
        if (val->cu2 == TL_COMPLEX) std::fill(d + n, d + 2 * n, s[1]);
        return out;
    }
    case TL_STRING:
    {
        tl_matrix* out = tl_new_matrix(TL_STRING, nr, nc);
        if (!out) return nullptr;
        const void* block = static_cast<void**>(val->data)[0];
        auto** slots = static_cast<void**>(out->data);
        // New string slots start out empty, so an empty source needs no work at all.
        if (tl_str_len(block) > 0) {
            for (int64_t k = 0; k < n; ++k) {
                // A nonzero return means this slot could not be filled; the half-filled matrix is
                // then released here, because no caller ever sees it.
                if (tl_str_set(slots, k, tl_str_bytes(block), tl_str_len(block))) {
                    tl_free_matrix(out);
                    return nullptr;
                }
            }
        }
        return out;
    }
    default:
        *handled = false;
        return nullptr;
    }
}

// J()'s scalar pointer and instance fills.
tl_matrix* fill_refs(const tl_matrix* val, int32_t nr, int32_t nc)
{
    const int64_t n = int64_t(nr) * nc;
    // Reading slot 0 relies on J() having established that val is 1 x 1 and not a view. The slot
    // may be null, in which case the result's slots are null too.
    void* target = static_cast<void**>(val->data)[0];
    if (val->cu2 == TL_POINTER) {
        // One count update for all the copies; a count that would pass the
        // 32-bit range (or reach the pinned mark) is refused before anything
        // is built, since a wrapped count would free the target while it is
        // still referenced.
        if (target && int64_t(static_cast<tl_matrix*>(target)->lc) + n >= TL_PINNED) {
            tl_bi_fail(3300);
            return nullptr;
        }
        tl_matrix* out = tl_new_matrix(TL_POINTER, nr, nc);
        if (!out) return nullptr;
        auto** slots = static_cast<void**>(out->data);
        std::fill(slots, slots + n, target);
        // Raised only after the new matrix exists, so a failed allocation leaves the target's
        // count as it was.
        if (target) static_cast<tl_matrix*>(target)->lc += static_cast<int32_t>(n);
        return out;
    }
    tl_matrix* out = tl_new_matrix(val->cu2, nr, nc);
    if (!out) return nullptr;
    if (target) {
        auto** slots = static_cast<void**>(out->data);
        for (int64_t k = 0; k < n; ++k) {
            if (tl_struct_assign(&slots[k], static_cast<tl_matrix*>(target))) {
                tl_free_matrix(out);
                return nullptr;
            }
        }
    }
    return out;
}

// J()'s r x c blocks, each a copy of the matrix (or view) val.
tl_matrix* fill_blocks(const tl_matrix* val, int32_t nr, int32_t nc)
{
    // The result is nr*u1 by nc*u2: J(2, 3, x) with a 2 x 2 x gives 4 x 6. Each product is checked
    // for overflow as well as against TL_MAX_DIM.
    int32_t rows = 0, cols = 0;
    if (tl_int_mul_checked(&rows, nr, val->u1) || tl_int_mul_checked(&cols, nc, val->u2) || rows > TL_MAX_DIM ||
        cols > TL_MAX_DIM) {
        tl_bi_fail(3300);
        return nullptr;
    }
    tl_matrix* out = tl_new_matrix(val->cu2, rows, cols);
    if (!out) return nullptr;
    // An empty val still gives the multiplied shape, for example 0 x 15 from a 0 x 5 val and nc =
    // 3, but there are no cells to copy and the loops would make up to nr*nc pointless calls.
    if (val->u1 == 0 || val->u2 == 0) return out;
    for (int32_t i = 0; i < nr; ++i) {
        for (int32_t j = 0; j < nc; ++j) {
            // Block (i, j) has its top left corner at (i*u1, j*u2). These products cannot
            // overflow, being smaller than the checked rows and cols.
            if (tl_copy_block(out, i * val->u1, j * val->u2, val, 0, 0, val->u1, val->u2)) {
                tl_free_matrix(out);
                return nullptr;
            }
        }
    }
    return out;
}

// Shared body of rowshape() and colshape(): the second argument fixes one dimension, the other
// follows from the element count. Storage is row by row, so the elements keep their order and only
// the two dimensions change.
void reshape(int32_t m, const char* name, bool by_rows)
{
    tl_bi_begin(name);
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_array(x)) return;
    double kd = 0;
    if (!tl_arg_real_scalar(tl_arg_any(m, 2), true, &kd)) return;
    const int32_t k = tl_dim_arg(kd);
    if (tl_errcode) return;
    tl_pop();  // the count goes before the shape is tested
    const int64_t n = int64_t(x->u1) * x->u2;
    int64_t other = 0;
    // Handled apart because the remainder below would divide by zero. Only an empty matrix can
    // take 0 here, and the result is 0 x 0.
    if (k == 0) {
        if (n != 0) {
            tl_bi_fail(3300);
            return;
        }
    } else {
        // A 3 x 4 matrix has 12 elements: k = 6 gives 6 x 2 by rows or 2 x 6 by columns, while k =
        // 5 leaves a remainder of 2 and is refused. An empty matrix passes with k = 3 and becomes
        // 3 x 0 or 0 x 3.
        if (n % k != 0 || n / k > TL_MAX_DIM) {
            tl_bi_fail(3300);
            return;
        }
        other = n / k;
    }
    tl_matrix* r = tl_new_matrix(x->cu2, 1, 1);
    if (!r) return;
    // A temporary's contents are taken over, not copied.
    if (tl_copy_into(r, x, 1)) {
        tl_free_matrix(r);
        return;
    }
    // Set after the copy, which works with x's own dimensions. The product stays n, so the two
    // planes of a complex matrix also remain where they are.
    r->u1 = by_rows ? k : static_cast<int32_t>(other);
    r->u2 = by_rows ? static_cast<int32_t>(other) : k;
    // Position 1 and not m, since the count has already been popped and x is the remaining
    // argument.
    tl_result_replace(1, r);
}

}  // namespace

// The last argument is the column count and, when two are given, the first is the row count. I(3)
// is 3 x 3; I(2, 3) reads dn = 3 and dm = 2 and gives 2 x 3.
void tlb_I(int32_t m)
{
    tl_bi_begin("I()");
    if (tl_break_poll()) return;
    double dn = 0, dm = 0;
    if (!tl_arg_real_scalar(tl_arg_any(m, m), true, &dn)) return;
    if (tl_arg_given(m, 2) && !tl_arg_real_scalar(tl_arg_any(m, 1), true, &dm)) return;
    if (!tl_arg_given(m, 2)) dm = dn;
    int32_t rows = 0, cols = 0;
    if (!tl_dim_ok(dm, &rows) || !tl_dim_ok(dn, &cols)) {
        tl_bi_fail(3300);
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, rows, cols);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    std::fill(d, d + int64_t(rows) * cols, 0.0);
    // Element (k, k) lies at k*cols + k, so for 2 x 3 the ones go to positions 0 and 4. The
    // smaller dimension ends the diagonal.
    for (int32_t k = 0; k < std::min(rows, cols); ++k) d[int64_t(k) * cols + k] = 1;
    tl_result_replace(m, r);
}

// Only r and c must be plain arrays; val may be a view, which goes to fill_blocks. A 1 x 1 array
// val is filled directly instead of copied block by block.
void tlb_J(int32_t m)
{
    tl_bi_begin("J()");
    if (tl_break_poll()) return;
    tl_matrix* r = tl_arg(m, 1);
    tl_matrix* c = tl_arg(m, 2);
    tl_matrix* val = tl_arg(m, 3);
    if (!tl_test_matrix(val) || !tl_test_matrix(r) || !tl_test_matrix(c)) return;
    if (!tl_test_array(r) || !tl_test_array(c)) return;
    if (!tl_test_scalar(r) || !tl_test_scalar(c)) return;
    if (!tl_test_real(r) || !tl_test_real(c)) return;
    int32_t nr = 0, nc = 0;
    if (!dims_rc(r, c, &nr, &nc)) return;
    tl_matrix* out = nullptr;
    if (val->cu3 == 0 && val->u1 == 1 && val->u2 == 1) {
        bool handled = false;
        out = fill_plain(val, nr, nc, &handled);
        // An unhandled type is either a reference type or an error; a handled one that came back
        // null has failed and must not be tried again.
        if (!handled) {
            if (val->cu2 == TL_POINTER || val->cu2 == TL_STRUCT || val->cu2 == TL_CLASS)
                out = fill_refs(val, nr, nc);
            else
                tl_bi_fail(3999);
        }
    } else {
        out = fill_blocks(val, nr, nc);
    }
    if (!out) return;
    tl_result_replace(m, out);
}

// Takes val first, unlike J(), and accepts just a 1 x 1 array of real, complex or string type;
// anything else that passes the tests ends in 3999.
void tlb_J2(int32_t m)
{
    tl_bi_begin("J2()");
    if (tl_break_poll()) return;
    tl_matrix* val = tl_arg(m, 1);
    tl_matrix* r = tl_arg(m, 2);
    tl_matrix* c = tl_arg(m, 3);
    if (!tl_test_matrix(val) || !tl_test_matrix(r) || !tl_test_matrix(c)) return;
    if (!tl_test_array(val) || !tl_test_array(r) || !tl_test_array(c)) return;
    if (!tl_test_scalar(val) || !tl_test_scalar(r) || !tl_test_scalar(c)) return;
    if (!tl_test_real(r) || !tl_test_real(c)) return;
    int32_t nr = 0, nc = 0;
    if (!dims_rc(r, c, &nr, &nc)) return;
    bool handled = false;
    tl_matrix* out = fill_plain(val, nr, nc, &handled);
    if (!handled) tl_bi_fail(3999);
    if (!out) return;
    tl_result_replace(m, out);
}

void tlb_diagonal(int32_t m)
{
    tl_bi_begin("diagonal()");
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_numeric(x)) return;
    if (tl_break_poll()) return;
    // The view is refreshed before its dimensions are read, since n and the result's size depend
    // on them.
    if (x->cu3 != 0 && tl_view_refresh(x)) return;
    const int32_t n = std::min(x->u1, x->u2);
    tl_matrix* r = tl_new_matrix(x->cu2, n, 1);
    if (!r) return;
    auto* d = static_cast<double*>(r->data);
    if (x->cu3 != 0) {
        for (int32_t k = 0; k < n; ++k) d[k] = tl_view_get_real(x, k, k);
    } else {
        const auto* s = static_cast<const double*>(x->data);
        // Offset from a real part to its imaginary part. In a 2 x 3 complex x, element (1, 1) is
        // s[4] and s[6 + 4]; in the 2 x 1 result it becomes d[1] and d[2 + 1].
        const int64_t plane = int64_t(x->u1) * x->u2;
        for (int32_t k = 0; k < n; ++k) {
            d[k] = s[int64_t(k) * x->u2 + k];
            if (x->cu2 == TL_COMPLEX) d[n + k] = s[plane + int64_t(k) * x->u2 + k];
        }
    }
    tl_result_replace(m, r);
}

void tlb_rowshape(int32_t m) { reshape(m, "rowshape()", true); }
void tlb_colshape(int32_t m) { reshape(m, "colshape()", false); }

// Looks only at the type of x, not at its shape or values, so an empty matrix serves as well as a
// full one.
void tlb_missingof(int32_t m)
{
    tl_bi_begin("missingof()");
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x)) return;
    const int16_t t = x->cu2;
    if (t != TL_REAL && t != TL_COMPLEX && t != TL_STRING && t != TL_POINTER && t != TL_STRUCT && t != TL_CLASS) {
        tl_bi_fail(3999);
        return;
    }
    tl_matrix* r = tl_new_matrix(t, 1, 1);  // string and reference slots start empty
    if (!r) return;
    if (t == TL_REAL || t == TL_COMPLEX) {
        auto* d = static_cast<double*>(r->data);
        d[0] = MV_SYS;
        if (t == TL_COMPLEX) d[1] = MV_SYS;
    }
    tl_result_replace(m, r);
}

// Works on the argument itself and leaves an empty result; structure and class matrices are
// refused with 3250 before anything is changed.
void tlb__fillmissing(int32_t m)
{
    tl_bi_begin("_fillmissing()");
    tl_matrix* x = tl_arg(m, 1);
    if (!tl_test_matrix(x) || !tl_test_array(x)) return;
    if (x->cu2 == TL_STRUCT || x->cu2 == TL_CLASS) {
        tl_bi_fail(3250);
        return;
    }
    if (tl_fill_missing(x)) return;
    tl_result_empty(m);
}

void tlb_swap(int32_t m)
{
    tl_bi_begin("swap()");
    tl_matrix* a = tl_arg(m, 1);
    tl_matrix* b = tl_arg(m, 2);
    if (!tl_test_matrix(a) || !tl_test_matrix(b)) return;
    // Types and shapes are not compared first, so this handler itself does not require the two to
    // match.
    tl_swap_contents(a, b);
    tl_result_empty(m);
}

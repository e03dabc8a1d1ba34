/*
 * Applies the colon operators element by element to the two values on top of the stack, the left
 * at top[-1] and the right at top[0]. A handler rejects function objects and picks a driver by
 * element type; the driver fits the shapes with tl_ew_conform, whose case number then decides
 * which source elements feed a result element. The loops run through ew_steps, which shares the
 * global poll counter and Break flag with the rest of the program. Errors travel in tl_errcode,
 * and the operands are popped only once the whole result is ready.
 */
#include "trelm/vm/tlv_ops_ew.h"

#include <algorithm>
#include <cstring>

#include "core/events.h"
#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/vm/tlv_cx.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_ops_arith.h"
#include "trelm/vm/tlv_ops_rel.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// A bare cast without a test: the entry must already be known not to be a function object, which
// ew_operands establishes for the handlers.
inline tl_matrix* ew_val(void* p) { return static_cast<tl_matrix*>(p); }
inline double* ew_dbl(const tl_matrix* v) { return static_cast<double*>(v->data); }
// The product is taken in 64 bits because two valid int32 dimensions can overflow 32: 50000 x
// 50000 is 2500000000 elements.
inline int64_t ew_elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool ew_is_view(const tl_matrix* v) { return v->cu3 != 0; }
inline bool ew_obj_type(int16_t t) { return t == TL_POINTER || t == TL_STRUCT || t == TL_CLASS; }
// The longest string an element can hold.
constexpr int64_t EW_STR_MAX = 2147483640;

// Where result element k = (i, j) takes its left and right elements from.
struct ew_index {
    int32_t c;
    int64_t left(int64_t k, int64_t i, int64_t j) const
    {
        // For a 1 x 3 left row over a 2 x 3 result, element k = 4 is (1, 1), so the row case reads
        // left element 1. A 2 x 1 left column would read element i = 1 instead.
        switch (c) {
        case TL_EW_LEFT_ONE: return 0;
        case TL_EW_LEFT_ROW: return j;
        case TL_EW_LEFT_COL: return i;
        default: return k;
        }
    }
    int64_t right(int64_t k, int64_t i, int64_t j) const
    {
        // A case that stretches the left operand lands in the default here, because the right then
        // has the result's shape and is read at k itself.
        switch (c) {
        case TL_EW_RIGHT_ONE: return 0;
        case TL_EW_RIGHT_ROW: return j;
        case TL_EW_RIGHT_COL: return i;
        default: return k;
        }
    }
};

// Runs body(from, to) over [0, n) counted steps, in pieces that end where
// the poll counter reaches its limit: the poll and the Break test fall after
// the same step as they would one step at a time, without a call per step.
// False after a Break (error 1 set).
template <class F>
bool ew_steps(int64_t n, F&& body)
{
    // With n = 0 the body is not called and Break is not tested, so an empty result succeeds at
    // once. The drivers rely on this: a division by cols in a body can't meet cols = 0.
    int64_t k = 0;
    while (k < n) {
        // With a limit of 100 and the counter at 97, ten steps run as a piece of 3, then a poll,
        // then the rest by whatever the counter holds after the poll.
        int64_t room = int64_t(poll_every_fast) - poll_counter;
        // The counter may already stand at or past the limit; a piece of at least one step keeps
        // the loop moving.
        if (room < 1) room = 1;
        const int64_t m = std::min(n - k, room);
        // The body has no return value to stop the loop. One that fails sets tl_errcode and must
        // itself do nothing when called for later pieces.
        body(k, k + m);
        k += m;
        poll_counter += static_cast<int32_t>(m);
        if (poll_counter >= poll_every_fast) util_poll_events();
        // Tested after the last piece too, so a Break raised there still fails the operator. It
        // replaces an error code the body may have set.
        if (break_flag) {
            tl_errcode = TL_ERR_BREAK;
            return false;
        }
    }
    return true;
}

// Both entries on top are values, not function objects (3102 otherwise).
bool ew_values2(void* a, void* b)
{
    if (tl_is_function(a) || tl_is_function(b)) {
        tl_errcode = 3102;
        return false;
    }
    return true;
}

// Brings view operands up to date; false with the code the view set.
bool ew_refresh(const tl_matrix* a, const tl_matrix* b)
{
    // The left view goes first, and a failure there leaves the right one untouched. Drivers call
    // this before tl_ew_conform so that shapes and elements are read from refreshed views.
    if (ew_is_view(a) && tl_view_refresh(a)) return false;
    if (ew_is_view(b) && tl_view_refresh(b)) return false;
    return true;
}

// Tests whether v's own storage may be overwritten. Another holder would see its value change if
// lc were ignored, and the type must match because a complex result needs a second plane that a
// real array lacks. The shape is not tested here; ew_holder picks by it.
inline bool ew_can_hold(const tl_matrix* v, int16_t type)
{
    return v->lc == 1 && v->cu3 == 0 && v->cu2 == type;
}

// The operand that may take the result in place (the stack its only holder,
// an array of the type), by the broadcast case; NULL for none.
tl_matrix* ew_holder(tl_matrix* a, tl_matrix* b, int32_t c, int16_t type)
{
    // A stretched operand is too small for the result, so only the other one qualifies. For a 3 x
    // 4 left and a 1 x 4 right, the candidate is the left.
    switch (c) {
    case TL_EW_RIGHT_ROW:
    case TL_EW_RIGHT_COL:
    case TL_EW_RIGHT_ONE: return ew_can_hold(a, type) ? a : nullptr;
    case TL_EW_LEFT_ROW:
    case TL_EW_LEFT_COL:
    case TL_EW_LEFT_ONE: return ew_can_hold(b, type) ? b : nullptr;
    // With equal shapes either will do, and the left is tried first.
    default: return ew_can_hold(a, type) ? a : ew_can_hold(b, type) ? b : nullptr;
    }
}

// A result made for the operator goes when the operator fails.
void ew_discard(tl_matrix* r, const tl_matrix* a, const tl_matrix* b)
{
    // When r is an operand it is still on the stack, and freeing it would leave that stack entry
    // pointing at released memory.
    if (r != a && r != b) tl_free_matrix(r);
}

// out[k] = K(left, right) for result elements [k0, k1) of two arrays; out
// may be either operand's data when that operand has the result's shape.
template <class K>
void ew_real_arrays(K kern, int32_t c, double* out, const double* x, const double* y, int32_t cols, int64_t k0,
                    int64_t k1)
{
    // The three cases here need no row position, so they run straight over k. In place, out[k] is
    // stored after x[k] and y[k] are read and no later k reads it again.
    switch (c) {
    case TL_EW_SAME:
        for (int64_t k = k0; k < k1; ++k) out[k] = kern(x[k], y[k]);
        return;
    case TL_EW_RIGHT_ONE: {
        const double y0 = y[0];
        for (int64_t k = k0; k < k1; ++k) out[k] = kern(x[k], y0);
        return;
    }
    case TL_EW_LEFT_ONE: {
        const double x0 = x[0];
        for (int64_t k = k0; k < k1; ++k) out[k] = kern(x0, y[k]);
        return;
    }
    default: break;
    }
    // A piece from ew_steps may begin and end in mid-row, so the range is cut at row ends. With
    // cols = 4 and [6, 11), the first pass has i = 1, j0 = 2, end = 8 and does 2 elements; the
    // second has i = 2, j0 = 0, end = 11 and does 3.
    int64_t k = k0;
    while (k < k1) {
        const int64_t i = k / cols;
        const int64_t j0 = k - i * cols;
        const int64_t end = std::min(k1, (i + 1) * cols);
        const int64_t n = end - k;
        double* o = out + k;
        switch (c) {
        case TL_EW_RIGHT_ROW: {
            const double* xa = x + k;
            // The row operand is entered at column j0, not at 0, to stay in step with a piece that
            // starts inside a row.
            const double* yb = y + j0;
            for (int64_t t = 0; t < n; ++t) o[t] = kern(xa[t], yb[t]);
            break;
        }
        case TL_EW_RIGHT_COL: {
            const double* xa = x + k;
            // One column element serves the whole stretch, since the stretch stays inside row i.
            const double yi = y[i];
            for (int64_t t = 0; t < n; ++t) o[t] = kern(xa[t], yi);
            break;
        }
        case TL_EW_LEFT_ROW: {
            const double* xa = x + j0;
            const double* yb = y + k;
            for (int64_t t = 0; t < n; ++t) o[t] = kern(xa[t], yb[t]);
            break;
        }
        default: {  // TL_EW_LEFT_COL
            const double xi = x[i];
            const double* yb = y + k;
            for (int64_t t = 0; t < n; ++t) o[t] = kern(xi, yb[t]);
            break;
        }
        }
        k = end;
    }
}

// One real element of an array or a view.
inline double ew_real_at(const tl_matrix* v, int64_t k)
{
    // A view's elements go through tl_view_get_lin with the same row-major k that indexes an
    // array.
    return ew_is_view(v) ? tl_view_get_lin(v, k) : ew_dbl(v)[k];
}

// The real driver: both operands real, one step per element.
template <class K>
void ew_real_run(K kern)
{
    tl_matrix* a = ew_val(tl_stk.top[-1]);
    tl_matrix* b = ew_val(tl_stk.top[0]);
    // Types are settled before views are refreshed or shapes compared, so a wrong type gives 3253
    // even when the shapes don't fit either.
    if (a->cu2 != TL_REAL || b->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return;
    }
    if (!ew_refresh(a, b)) return;
    int32_t rows, cols;
    const int32_t c = tl_ew_conform(a, b, &rows, &cols);
    if (c < 0) return;
    // From here r is either one of the operands or a new matrix, and the clean-up below has to
    // tell the two apart.
    tl_matrix* r = ew_holder(a, b, c, TL_REAL);
    if (!r) r = tl_new_matrix(TL_REAL, rows, cols);
    if (!r) return;
    double* out = ew_dbl(r);
    const int64_t n = int64_t(rows) * cols;
    bool ok;
    // Two arrays take the direct loops; one view among the operands is enough to send both through
    // the element-by-element path.
    if (!ew_is_view(a) && !ew_is_view(b)) {
        const double* x = ew_dbl(a);
        const double* y = ew_dbl(b);
        ok = ew_steps(n, [&](int64_t k0, int64_t k1) { ew_real_arrays(kern, c, out, x, y, cols, k0, k1); });
    } else {
        const ew_index at{c};
        ok = ew_steps(n, [&](int64_t k0, int64_t k1) {
            for (int64_t k = k0; k < k1; ++k) {
                const int64_t i = k / cols, j = k % cols;
                // Storing in place works here as well: the holder is not a view and has the
                // result's shape, so it is read at k before out[k] is written.
                out[k] = kern(ew_real_at(a, at.left(k, i, j)), ew_real_at(b, at.right(k, i, j)));
            }
        });
    }
    if (!ok) {
        ew_discard(r, a, b);
        return;
    }
    // The replacing form is used because r may itself be one of the two operands being popped.
    // Drivers that make a new result in all cases use tl_pop2_push.
    tl_pop2_replace(r);
}

// Real kernels, missing operands and non-finite results giving ".".
struct k_add {
    double operator()(double a, double b) const { return tl_k_add(a, b); }
};
struct k_sub {
    double operator()(double a, double b) const { return tl_k_sub(a, b); }
};
struct k_mul {
    double operator()(double a, double b) const { return tl_k_mul(a, b); }
};
struct k_div {
    double operator()(double a, double b) const { return tl_k_div(a, b); }
};
inline double ew_pow_k(double a, double b)
{
    // Missing operands are settled before the power is taken, so . :^ 0 gives "." whatever num_pow
    // would return. Codes above MV_SYS also come out as plain ".".
    if (a >= MV_SYS || b >= MV_SYS) return MV_SYS;
    return tl_k_fix(num_pow(a, b));
}
struct k_pow {
    double operator()(double a, double b) const { return ew_pow_k(a, b); }
};
// Comparisons as doubles: a missing value is a large number.
struct k_eq {
    double operator()(double a, double b) const { return a == b ? 1.0 : 0.0; }
};
struct k_ne {
    double operator()(double a, double b) const { return a != b ? 1.0 : 0.0; }
};
struct k_gt {
    double operator()(double a, double b) const { return a > b ? 1.0 : 0.0; }
};
struct k_ge {
    double operator()(double a, double b) const { return a >= b ? 1.0 : 0.0; }
};
struct k_lt {
    double operator()(double a, double b) const { return a < b ? 1.0 : 0.0; }
};
struct k_le {
    double operator()(double a, double b) const { return a <= b ? 1.0 : 0.0; }
};
// Truth values: anything but 0 (a missing value too) is true.
struct k_and {
    double operator()(double a, double b) const { return (a == 0 || b == 0) ? 0.0 : 1.0; }
};
struct k_or {
    double operator()(double a, double b) const { return (a == 0 && b == 0) ? 0.0 : 1.0; }
};

// Complex kernels of :+ and :-: each part by the real rule; a missing part
// makes both parts ".".
void cx_add(double* re, double* im, double a, double b, double c, double d)
{
    *re = tl_k_add(a, c);
    *im = tl_k_add(b, d);
    // Without this a sum could be half missing: (1, .) plus (2, 3) would keep the real part 3,
    // whereas it becomes "." in both parts.
    if (*re >= MV_SYS || *im >= MV_SYS) *re = *im = MV_SYS;
}
void cx_sub(double* re, double* im, double a, double b, double c, double d)
{
    *re = tl_k_sub(a, c);
    *im = tl_k_sub(b, d);
    if (*re >= MV_SYS || *im >= MV_SYS) *re = *im = MV_SYS;
}

// The real and imaginary parts of element k of a numeric operand (a real
// one has imaginary part 0; views are real).
inline void ew_cx_at(const tl_matrix* v, int64_t k, double* re, double* im)
{
    // A view must be handled before v->data is used as an array of doubles.
    if (ew_is_view(v)) {
        *re = tl_view_get_lin(v, k);
        *im = 0.0;
        return;
    }
    // The imaginary plane follows the real one, offset by this operand's own element count and not
    // the result's. In a 2 x 3 complex array the last element has its real part at 5 and its
    // imaginary part at 11.
    const double* x = ew_dbl(v);
    *re = x[k];
    *im = v->cu2 == TL_COMPLEX ? x[ew_elems(v) + k] : 0.0;
}

// The complex half of the numeric driver: at least one operand complex.
void ew_complex_run(tl_ew_cx_kernel kern)
{
    tl_matrix* a = ew_val(tl_stk.top[-1]);
    tl_matrix* b = ew_val(tl_stk.top[0]);
    if (!ew_refresh(a, b)) return;
    int32_t rows, cols;
    const int32_t c = tl_ew_conform(a, b, &rows, &cols);
    if (c < 0) return;
    // A real operand can't be reused here even when the stack alone holds it, as the type passed
    // is TL_COMPLEX.
    tl_matrix* r = ew_holder(a, b, c, TL_COMPLEX);
    if (!r) r = tl_new_matrix(TL_COMPLEX, rows, cols);
    if (!r) return;
    const int64_t n = int64_t(rows) * cols;
    double* re = ew_dbl(r);
    double* im = re + n;
    const ew_index at{c};
    // Steps are counted by row here, while ew_real_run counts them by element.
    const bool ok = ew_steps(rows, [&](int64_t i0, int64_t i1) {
        for (int64_t i = i0; i < i1; ++i)
            for (int64_t j = 0; j < cols; ++j) {
                const int64_t k = i * cols + j;
                // Both elements are copied out before the kernel writes, so re[k] and im[k] may
                // lie in the operand that is being overwritten.
                double ar, ai, br, bi;
                ew_cx_at(a, at.left(k, i, j), &ar, &ai);
                ew_cx_at(b, at.right(k, i, j), &br, &bi);
                kern(&re[k], &im[k], ar, ai, br, bi);
            }
    });
    if (!ok) {
        ew_discard(r, a, b);
        return;
    }
    tl_pop2_replace(r);
}

// A string element as a block (NULL or count 0 is ""); views are read into
// the caller's block.
struct ew_strblk {
    // The first 4 bytes hold the int32 length, hence the alignment; the text follows them.
    alignas(4) char buf[4 + TL_VIEW_STRBUF];
};
inline const void* ew_str_at(const tl_matrix* v, int64_t k, ew_strblk* tmp)
{
    // For a view the block may live in tmp, so it lasts only until tmp is used for another
    // element.
    if (ew_is_view(v)) return tl_view_get_strblk_lin(v, k, tmp->buf);
    return static_cast<void* const*>(v->data)[k];
}
inline int64_t ew_str_len(const void* blk)
{
    // Negative lengths are clamped to 0, which lets callers add lengths and test for 0 without
    // further checks.
    const int32_t n = tl_str_len(blk);
    return n > 0 ? n : 0;
}

// Concatenation of two string operands.
void ew_concat(tl_matrix* a, tl_matrix* b)
{
    // Views must have been refreshed by the caller, as tl_op_ew_add does; this function only reads
    // them.
    int32_t rows, cols;
    const int32_t c = tl_ew_conform(a, b, &rows, &cols);
    if (c < 0) return;
    tl_matrix* r = tl_new_matrix(TL_STRING, rows, cols);
    if (!r) return;
    auto** out = static_cast<void**>(r->data);
    const ew_index at{c};
    // Two blocks are needed because with two views both texts must be alive at once for the copies
    // below.
    ew_strblk ta, tb;
    const bool ok = ew_steps(rows, [&](int64_t i0, int64_t i1) {
        // An error inside ends one piece only, and ew_steps goes on to the next. The test of
        // tl_errcode turns those later pieces into empty passes.
        for (int64_t i = i0; i < i1 && !tl_errcode; ++i)
            for (int64_t j = 0; j < cols; ++j) {
                const int64_t k = i * cols + j;
                const void* sa = ew_str_at(a, at.left(k, i, j), &ta);
                const void* sb = ew_str_at(b, at.right(k, i, j), &tb);
                const int64_t la = ew_str_len(sa), lb = ew_str_len(sb);
                // Both parts are empty, so the slot stays as tl_new_matrix made it.
                if (la + lb == 0) continue;
                // The lengths are 64-bit, so the sum itself can't wrap before it is compared with
                // the limit.
                if (la + lb > EW_STR_MAX) {
                    tl_errcode = 3492;
                    return;
                }
                if (tl_str_alloc(out, k, la + lb)) return;
                // The text starts after the 4-byte length: "ab" and "cde" put 2 bytes at dst and 3
                // at dst + 2.
                char* dst = static_cast<char*>(out[k]) + 4;
                memcpy(dst, tl_str_bytes(sa), static_cast<size_t>(la));
                memcpy(dst + la, tl_str_bytes(sb), static_cast<size_t>(lb));
            }
    });
    // Both tests are needed: ew_steps returns true when the body failed without a Break.
    if (!ok || tl_errcode) {
        tl_free_matrix(r);
        return;
    }
    tl_pop2_push(r);
}

// A new real result of the broadcast shape from a test on each pair of
// elements (the left's index, the right's index); one step per row.
template <class T>
void ew_truth_run(tl_matrix* a, tl_matrix* b, T test)
{
    // The result is a new matrix in all cases, so it can be freed on Break without comparing it to
    // the operands.
    int32_t rows, cols;
    const int32_t c = tl_ew_conform(a, b, &rows, &cols);
    if (c < 0) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, rows, cols);
    if (!r) return;
    double* out = ew_dbl(r);
    const ew_index at{c};
    const bool ok = ew_steps(rows, [&](int64_t i0, int64_t i1) {
        for (int64_t i = i0; i < i1; ++i)
            for (int64_t j = 0; j < cols; ++j) {
                const int64_t k = i * cols + j;
                // The test gets element indices and not values, which lets strings, instance slots
                // and complex pairs share this loop.
                out[k] = test(at.left(k, i, j), at.right(k, i, j)) ? 1.0 : 0.0;
            }
    });
    if (!ok) {
        tl_free_matrix(r);
        return;
    }
    tl_pop2_push(r);
}

// Splits arithmetic by type: two reals use the inlined real kernel, a complex operand on either
// side sends both to the complex one, and other types give 3251. The real operand of a mixed pair
// is not converted; ew_cx_at supplies its zero imaginary part as it is read.
template <class K>
void ew_numeric_run(K kern, tl_ew_cx_kernel kc)
{
    tl_matrix* a = ew_val(tl_stk.top[-1]);
    tl_matrix* b = ew_val(tl_stk.top[0]);
    const int16_t ta = a->cu2, tb = b->cu2;
    if (ta != TL_REAL && ta != TL_COMPLEX) {
        tl_errcode = 3251;
        return;
    }
    if (tb != TL_REAL && tb != TL_COMPLEX) {
        tl_errcode = 3251;
        return;
    }
    if (ta == TL_REAL && tb == TL_REAL) {
        ew_real_run(kern);
        return;
    }
    ew_complex_run(kc);
}

// Compares real with real or string with string. A mixed pair gives 3253, as does a complex
// operand, so the ordering operators have no complex form.
template <class K>
void ew_compare_run(K kern, tl_ew_str_kernel ks)
{
    tl_matrix* a = ew_val(tl_stk.top[-1]);
    tl_matrix* b = ew_val(tl_stk.top[0]);
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL) {
        ew_real_run(kern);
        return;
    }
    if (a->cu2 != TL_STRING || b->cu2 != TL_STRING) {
        tl_errcode = 3253;
        return;
    }
    // One scratch block per side, so reading the right string from a view can't overwrite the left
    // one.
    ew_strblk ta, tb;
    ew_truth_run(a, b, [&](int64_t ka, int64_t kb) { return ks(ew_str_at(a, ka, &ta), ew_str_at(b, kb, &tb)); });
}

// String kernels over tl_str_compare: bytewise over the common length, then
// the shorter first, "" first of all.
inline int ew_scmp(const void* x, const void* y) { return tl_str_compare(x, y); }
bool s_eq(const void* x, const void* y) { return ew_scmp(x, y) == 0; }
bool s_ne(const void* x, const void* y) { return ew_scmp(x, y) != 0; }
bool s_gt(const void* x, const void* y) { return ew_scmp(x, y) > 0; }
bool s_ge(const void* x, const void* y) { return ew_scmp(x, y) >= 0; }
bool s_lt(const void* x, const void* y) { return ew_scmp(x, y) < 0; }
bool s_le(const void* x, const void* y) { return ew_scmp(x, y) <= 0; }

// Fetches the two operands after the common checks; false when they fail.
bool ew_operands(tl_matrix** a, tl_matrix** b)
{
    // Read without popping, so the handlers and drivers can look at the same two entries again.
    void* pa = tl_stk.top[-1];
    void* pb = tl_stk.top[0];
    if (!ew_values2(pa, pb)) return false;
    *a = ew_val(pa);
    *b = ew_val(pb);
    return true;
}

// Pairs of instance slots compared by an instance equality.
void ew_eq_slots(tl_matrix* a, tl_matrix* b, int negate, bool (*eq)(const void*, const void*))
{
    auto* sa = static_cast<void* const*>(a->data);
    auto* sb = static_cast<void* const*>(b->data);
    // Comparing with negate flips the answer: for equal slots, true != false gives 1 under :== and
    // true != true gives 0 under :!=.
    ew_truth_run(a, b, [&](int64_t ka, int64_t kb) { return eq(sa[ka], sb[kb]) != (negate != 0); });
}

// Picks the equality by type, and the order of the tests fixes the error for a mixed pair. Complex
// against struct goes to the complex branch and gives 3251, struct against class gives 3259, and
// class against string gives 3260. Two pointers reach ew_compare_run and give 3253.
template <bool Negate>
void ew_equality()
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    const int16_t ta = a->cu2, tb = b->cu2;
    if (ta == TL_COMPLEX || tb == TL_COMPLEX) {
        if (ew_is_view(a) || ew_is_view(b)) {
            // The refresh belongs here because ew_eq_cx_pairs reads view elements without one.
            if (!ew_refresh(a, b)) return;
            if (ew_is_view(a))
                tl_ew_eq_complex_view(a, b, Negate);
            else
                tl_ew_eq_complex_view(b, a, Negate);
            return;
        }
        tl_ew_eq_complex(a, b, Negate);
        return;
    }
    if (ta == TL_STRUCT || tb == TL_STRUCT) {
        tl_ew_eq_struct(a, b, Negate);
        return;
    }
    if (ta == TL_CLASS || tb == TL_CLASS) {
        tl_ew_eq_class(a, b, Negate);
        return;
    }
    if (Negate)
        ew_compare_run(k_ne{}, s_ne);
    else
        ew_compare_run(k_eq{}, s_eq);
}

// The common element test of the complex equalities; left and right are
// the stack's operands in their places.
void ew_eq_cx_pairs(tl_matrix* left, tl_matrix* right, int negate)
{
    if (left->cu2 != TL_REAL && left->cu2 != TL_COMPLEX) {
        tl_errcode = 3251;
        return;
    }
    if (right->cu2 != TL_REAL && right->cu2 != TL_COMPLEX) {
        tl_errcode = 3251;
        return;
    }
    ew_truth_run(left, right, [&](int64_t ka, int64_t kb) {
        double ar, ai, br, bi;
        ew_cx_at(left, ka, &ar, &ai);
        ew_cx_at(right, kb, &br, &bi);
        // A missing real part stands for the whole element.
        const bool eq = (ar == br && ai == bi) || (ar >= MV_SYS && ar == br);
        return eq != (negate != 0);
    });
}

}  // namespace

// Tests run from the most to the least specific, and 1 x 1 comes before the row and column cases.
// A 1 x 1 left with a 1 x 5 right is therefore TL_EW_LEFT_ONE, although it would also pass as a
// column of equal height. A 3 x 1 with a 1 x 4 fits no case, since only one operand may stretch. A
// 1 x 1 against an empty operand gives an empty result.
int32_t tl_ew_conform(const tl_matrix* a, const tl_matrix* b, int32_t* rows, int32_t* cols)
{
    const int32_t r1 = a->u1, c1 = a->u2, r2 = b->u1, c2 = b->u2;
    if (r1 == r2 && c1 == c2) {
        *rows = r1, *cols = c1;
        return TL_EW_SAME;
    }
    if (r1 == 1 && c1 == 1) {
        *rows = r2, *cols = c2;
        return TL_EW_LEFT_ONE;
    }
    if (r2 == 1 && c2 == 1) {
        *rows = r1, *cols = c1;
        return TL_EW_RIGHT_ONE;
    }
    if (c1 == c2 && r2 == 1) {
        *rows = r1, *cols = c1;
        return TL_EW_RIGHT_ROW;
    }
    if (r1 == r2 && c2 == 1) {
        *rows = r1, *cols = c1;
        return TL_EW_RIGHT_COL;
    }
    if (r1 == 1 && c1 == c2) {
        *rows = r2, *cols = c1;
        return TL_EW_LEFT_ROW;
    }
    if (c1 == 1 && r1 == r2) {
        *rows = r1, *cols = c2;
        return TL_EW_LEFT_COL;
    }
    tl_errcode = 3200;
    return -1;
}

// The exported drivers take plain function pointers where the handlers pass function objects. They
// don't test for function objects on the stack, so the caller must have done so.
void tl_ew_real(tl_ew_real_kernel k) { ew_real_run(k); }

void tl_ew_numeric(tl_ew_real_kernel k, tl_ew_cx_kernel kc) { ew_numeric_run(k, kc); }

void tl_ew_compare(tl_ew_real_kernel k, tl_ew_str_kernel ks) { ew_compare_run(k, ks); }

// The arguments must be the two entries on top of the stack, in either order: shapes are fitted in
// stack order, and s_left maps the indices back. With "ab" on the left and the row (0, 2, 3.7) on
// the right, the result is "", "abab", "ababab".
void tl_ew_str_repeat(tl_matrix* n, tl_matrix* s)
{
    if (n->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return;
    }
    tl_matrix* a = ew_val(tl_stk.top[-1]);
    tl_matrix* b = ew_val(tl_stk.top[0]);
    // Needed because tl_ew_conform names its cases by left and right, not by text and count.
    const bool s_left = s == a;
    if (!ew_refresh(a, b)) return;
    int32_t rows, cols;
    const int32_t c = tl_ew_conform(a, b, &rows, &cols);
    if (c < 0) return;
    tl_matrix* r = tl_new_matrix(TL_STRING, rows, cols);
    if (!r) return;
    auto** out = static_cast<void**>(r->data);
    const ew_index at{c};
    ew_strblk tmp;
    const bool ok = ew_steps(rows, [&](int64_t i0, int64_t i1) {
        for (int64_t i = i0; i < i1 && !tl_errcode; ++i)
            for (int64_t j = 0; j < cols; ++j) {
                const int64_t k = i * cols + j;
                const int64_t ks = s_left ? at.left(k, i, j) : at.right(k, i, j);
                const int64_t kn = s_left ? at.right(k, i, j) : at.left(k, i, j);
                const double x = ew_real_at(n, kn);
                // A negative or missing count repeats nothing.
                const double times = x >= MV_SYS || x < 1 ? 0.0 : x;
                const void* blk = ew_str_at(s, ks, &tmp);
                const int64_t len = ew_str_len(blk);
                if (len == 0 || times == 0) continue;
                // Compared as doubles before the conversion, since a count such as 1e300 does not
                // fit in int64_t and converting it would be undefined.
                if (times > double(EW_STR_MAX) / double(len)) {
                    tl_errcode = 3492;
                    return;
                }
                // The fraction is dropped: 3.7 copies three times.
                const int64_t reps = static_cast<int64_t>(times);
                // Repeats the limit in exact integers, because the quotient above is rounded.
                if (reps * len > EW_STR_MAX) {
                    tl_errcode = 3492;
                    return;
                }
                if (tl_str_alloc(out, k, reps * len)) return;
                char* dst = static_cast<char*>(out[k]) + 4;
                const char* src = tl_str_bytes(blk);
                for (int64_t t = 0; t < reps; ++t) memcpy(dst + t * len, src, static_cast<size_t>(len));
            }
    });
    if (!ok || tl_errcode) {
        tl_free_matrix(r);
        return;
    }
    tl_pop2_push(r);
}

void tl_ew_eq_complex(tl_matrix* a, tl_matrix* b, int negate) { ew_eq_cx_pairs(a, b, negate); }

void tl_ew_eq_complex_view(tl_matrix* view, tl_matrix* cx, int negate)
{
    // The operands keep their stack places whichever of them is the view.
    if (view == tl_stk.top[-1])
        ew_eq_cx_pairs(view, cx, negate);
    else
        ew_eq_cx_pairs(cx, view, negate);
}

void tl_ew_eq_struct(tl_matrix* a, tl_matrix* b, int negate)
{
    // Both must be structs; with a struct on one side only, the shapes are not looked at.
    if (a->cu2 != TL_STRUCT || b->cu2 != TL_STRUCT) {
        tl_errcode = 3259;
        return;
    }
    ew_eq_slots(a, b, negate, tl_struct_equal);
}

void tl_ew_eq_class(tl_matrix* a, tl_matrix* b, int negate)
{
    if (a->cu2 != TL_CLASS || b->cu2 != TL_CLASS) {
        tl_errcode = 3260;
        return;
    }
    ew_eq_slots(a, b, negate, tl_class_equal);
}

void tl_op_ew_add()
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    if (a->cu2 == TL_STRING && b->cu2 == TL_STRING) {
        // Required before ew_concat, which reads views without refreshing them. A string paired
        // with another type falls through to the numeric driver and gives 3251.
        if (!ew_refresh(a, b)) return;
        ew_concat(a, b);
        return;
    }
    ew_numeric_run(k_add{}, cx_add);
}

void tl_op_ew_sub()
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    ew_numeric_run(k_sub{}, cx_sub);
}

void tl_op_ew_mul()
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    // The count may stand on either side. Two strings also enter here, and the right one then
    // fails as a count with 3253.
    if (a->cu2 == TL_STRING) {
        tl_ew_str_repeat(b, a);
        return;
    }
    if (b->cu2 == TL_STRING) {
        tl_ew_str_repeat(a, b);
        return;
    }
    ew_numeric_run(k_mul{}, tlb_cx_mul);
}

void tl_op_ew_div()
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    ew_numeric_run(k_div{}, tlb_cx_div);
}

void tl_op_ew_pow()
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    ew_numeric_run(k_pow{}, tlb_cx_pow);
}

void tl_op_ew_eq() { ew_equality<false>(); }
void tl_op_ew_ne() { ew_equality<true>(); }

namespace {
template <class K>
void ew_order(K kern, tl_ew_str_kernel ks)
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    ew_compare_run(kern, ks);
}
// Truth operators accept real operands alone: ew_real_run gives 3253 for strings, complex values
// and the rest.
template <class K>
void ew_logic(K kern)
{
    tl_matrix *a, *b;
    if (!ew_operands(&a, &b)) return;
    ew_real_run(kern);
}
}  // namespace

void tl_op_ew_gt() { ew_order(k_gt{}, s_gt); }
void tl_op_ew_ge() { ew_order(k_ge{}, s_ge); }
void tl_op_ew_lt() { ew_order(k_lt{}, s_lt); }
void tl_op_ew_le() { ew_order(k_le{}, s_le); }
void tl_op_ew_and() { ew_logic(k_and{}); }
void tl_op_ew_or() { ew_logic(k_or{}); }

// Writes the thirteen slots named below and leaves the others as they were, so the table must
// reach past the highest of these opcodes.
void tl_ops_ew_fill(tl_op_handler* table)
{
    table[TL_OP_EW_ADD] = tl_op_ew_add;
    table[TL_OP_EW_SUB] = tl_op_ew_sub;
    table[TL_OP_EW_MUL] = tl_op_ew_mul;
    table[TL_OP_EW_DIV] = tl_op_ew_div;
    table[TL_OP_EW_POW] = tl_op_ew_pow;
    table[TL_OP_EW_EQ] = tl_op_ew_eq;
    table[TL_OP_EW_NE] = tl_op_ew_ne;
    table[TL_OP_EW_GT] = tl_op_ew_gt;
    table[TL_OP_EW_GE] = tl_op_ew_ge;
    table[TL_OP_EW_LT] = tl_op_ew_lt;
    table[TL_OP_EW_LE] = tl_op_ew_le;
    table[TL_OP_EW_AND] = tl_op_ew_and;
    table[TL_OP_EW_OR] = tl_op_ew_or;
}

// Missing-value tests and counts (any(), all(), anyof(), allof(),
// missing() and its row, column and nonmissing kin, hasmissing()) and the
// in-place edits _editmissing(), _editvalue() and _replacevalues(). A value
// is missing at or above "."; a complex element by its real part alone.
// The edits make every check before changing anything.
#include <string>
#include <vector>

#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/numeric/tlb_numeric.h"
#include "trelm/vm/tlv_ops_rel.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"

namespace tlb_missing_local {
namespace {

// Widened before multiplying, so large matrices do not overflow a 32-bit product.
int64_t miss_count_of(const tl_matrix* x) { return int64_t(x->u1) * x->u2; }

// Element (i, j) of a numeric value as the double its missing test reads:
// a real view through its accessor, an array (real, or the real plane of a
// complex one) directly.
inline double real_part(const tl_matrix* x, int32_t i, int32_t j)
{
    if (x->cu3 != 0) return tl_view_get_real(x, i, j);
    return static_cast<const double*>(x->data)[int64_t(i) * x->u2 + j];
}

// Shared body of any() and all(). The scan stops at the first element that settles the answer: a
// zero for all(), a nonzero for any().
void tlb_any_all(int32_t m, bool all)
{
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_real(x)) return;
    const int64_t n = miss_count_of(x);
    // An empty matrix gives 0 for both, so all() of nothing is false here.
    if (n == 0) {
        tl_result_real(m, 0);
        return;
    }
    if (tl_break_poll()) return;
    if (tl_view_refresh(x)) return;
    // Missing values are not 0: they count as true.
    double r = all ? 1 : 0;
    for (int64_t k = 0; k < n; ++k) {
        const double v = tl_real_at(x, k);
        if (all && v == 0) {
            r = 0;
            break;
        }
        if (!all && v != 0) {
            r = 1;
            break;
        }
    }
    tl_result_real(m, r);
}

void tlb_any(int32_t m)
{
    tl_bi_begin("any()");
    tlb_any_all(m, false);
}
void tlb_all(int32_t m)
{
    tl_bi_begin("all()");
    tlb_any_all(m, true);
}

// Whether element k of x equals v, for the pairings of element types that
// can be equal (the caller has checked that x and v pair).
struct anyof_cmp {
    const tl_matrix* x = nullptr;
    const tl_matrix* v = nullptr;
    // The numeric value sought. vi stays 0 for a real v, so a complex element matches it only when
    // its imaginary part is 0.
    double vr = 0, vi = 0;
    const void* vblk = nullptr;  // v's text block
    // Space for text read out of views, one buffer per operand. They must be separate: vblk may
    // point into vbuf for the whole scan, while xbuf is overwritten at each element.
    std::vector<char> xbuf, vbuf;

    // Relies on the fields its type needs having been filled in beforehand: vblk for strings, vr
    // and vi for numbers.
    bool eq(int64_t k)
    {
        switch (x->cu2) {
        case TL_STRING: {
            const void* xb = x->cu3 ? tl_view_get_strblk_lin(x, k, xbuf.data())
                                    : static_cast<void* const*>(x->data)[k];
            return tl_str_compare(xb, vblk) == 0;
        }
        case TL_POINTER:
            // Pointers match by identity: two pointers to equal but distinct objects differ.
            return static_cast<void* const*>(x->data)[k] == static_cast<void* const*>(v->data)[0];
        case TL_STRUCT:
            return tl_struct_equal(static_cast<void* const*>(x->data)[k], static_cast<void* const*>(v->data)[0]);
        case TL_CLASS:
            return tl_class_equal(static_cast<void* const*>(x->data)[k], static_cast<void* const*>(v->data)[0]);
        case TL_COMPLEX: {
            const auto* d = static_cast<const double*>(x->data);
            const int64_t n = miss_count_of(x);
            return d[k] == vr && d[n + k] == vi;
        }
        default:
            // Plain equality, so a missing v matches only elements holding that same missing
            // value.
            return tl_real_at(x, k) == vr;
        }
    }
};

bool is_numeric(const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; }

// Shared body of anyof() and allof(). Empty operands and types that cannot be equal are answered
// first, then v is unpacked once into anyof_cmp and x is scanned until the answer is settled.
void tlb_anyof_allof(int32_t m, bool all)
{
    if (tl_break_poll()) return;
    void* px = tl_arg_any(m, 1);
    void* pv = tl_arg_any(m, 2);
    if (!tl_test_matrix(px) || !tl_test_matrix(pv)) return;
    auto* x = static_cast<tl_matrix*>(px);
    auto* v = static_cast<tl_matrix*>(pv);
    const int64_t n = miss_count_of(x);
    // Tested before the scalar check, so an empty v is no error. It gives 1 only when x is empty
    // too.
    if (v->u1 == 0 || v->u2 == 0) {
        tl_result_real(m, n == 0 ? 1 : 0);
        return;
    }
    // An empty x gives 0 against a nonempty v, for allof() as well.
    if (n == 0) {
        tl_result_real(m, 0);
        return;
    }
    if (!tl_test_scalar(v)) return;
    // Types pair when they are the same, or when both are numeric. Looking for a string among
    // reals gives 0 rather than an error.
    const bool pair = (x->cu2 == v->cu2 && !is_numeric(x)) || (is_numeric(x) && is_numeric(v));
    if (!pair) {
        tl_result_real(m, 0);
        return;
    }
    anyof_cmp c;
    c.x = x;
    c.v = v;
    if (x->cu2 == TL_STRING) {
        c.xbuf.resize(4 + TL_VIEW_STRBUF);
        c.vbuf.resize(4 + TL_VIEW_STRBUF);
        c.vblk = v->cu3 ? tl_view_get_strblk_lin(v, 0, c.vbuf.data()) : static_cast<void* const*>(v->data)[0];
    } else if (is_numeric(x)) {
        if (v->cu2 == TL_COMPLEX) {
            // v is a scalar, so its real plane has one element and the imaginary part sits at
            // index 1.
            c.vr = static_cast<const double*>(v->data)[0];
            c.vi = static_cast<const double*>(v->data)[1];
        } else {
            if (tl_view_refresh(v)) return;
            c.vr = tl_real_at(v, 0);
        }
        // A real element cannot equal a value with an imaginary part. This must be settled here,
        // because eq() compares real elements with vr alone: 1 would otherwise match 1 + 2i.
        if (x->cu2 == TL_REAL && c.vi != 0) {
            tl_result_real(m, 0);
            return;
        }
        if (tl_view_refresh(x)) return;
    }
    // allof() starts true and falls at the first mismatch; anyof() starts false and rises at the
    // first match.
    double r = all ? 1 : 0;
    for (int64_t k = 0; k < n; ++k) {
        const bool e = c.eq(k);
        if (all && !e) {
            r = 0;
            break;
        }
        if (!all && e) {
            r = 1;
            break;
        }
    }
    tl_result_real(m, r);
}

void tlb_anyof(int32_t m)
{
    tl_bi_begin("anyof()");
    tlb_anyof_allof(m, false);
}
void tlb_allof(int32_t m)
{
    tl_bi_begin("allof()");
    tlb_anyof_allof(m, true);
}

// The counts. by: 0 the whole matrix, 1 per row, 2 per column.
void missing_counts(int32_t m, int by, bool nonmissing)
{
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_numeric(x)) return;
    if (tl_view_refresh(x)) return;
    const int32_t R = x->u1, C = x->u2;
    // The result is 1 x 1 for the whole matrix, R x 1 per row and 1 x C per column.
    tl_matrix* r = tl_new_matrix(TL_REAL, by == 0 ? 1 : by == 1 ? R : 1, by == 2 ? C : 1);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    // Frees the result, which is not yet on the stack, when a break ends the count early.
    auto fail = [r] {
        tl_free_matrix(r);
        return;
    };
    if (by == 2) {
        for (int32_t j = 0; j < C; ++j) {
            if (tl_break_poll()) return fail();
            int64_t c = 0;
            for (int32_t i = 0; i < R; ++i) c += mv_is_missing(real_part(x, i, j));
            // Only missing elements are counted; the nonmissing count is the rest. A column of 5
            // with 2 missing gives 2 or 3.
            out[j] = double(nonmissing ? R - c : c);
        }
    } else {
        int64_t total = 0;
        for (int32_t i = 0; i < R; ++i) {
            int64_t c = 0;
            // The whole-matrix count polls for a break once per row and adds each row to total;
            // the per-row count polls at every element.
            if (by == 0) {
                if (tl_break_poll()) return fail();
                for (int32_t j = 0; j < C; ++j) c += mv_is_missing(real_part(x, i, j));
                total += c;
            } else {
                for (int32_t j = 0; j < C; ++j) {
                    if (tl_break_poll()) return fail();
                    c += mv_is_missing(real_part(x, i, j));
                }
                out[i] = double(nonmissing ? C - c : c);
            }
        }
        // For an empty matrix both counts are 0.
        if (by == 0) out[0] = double(nonmissing ? miss_count_of(x) - total : total);
    }
    tl_result_replace(m, r);
}

void tlb_missing(int32_t m)
{
    tl_bi_begin("missing()");
    missing_counts(m, 0, false);
}
void tlb_nonmissing(int32_t m)
{
    tl_bi_begin("nonmissing()");
    missing_counts(m, 0, true);
}
void tlb_rowmissing(int32_t m)
{
    tl_bi_begin("rowmissing()");
    missing_counts(m, 1, false);
}
void tlb_rownonmissing(int32_t m)
{
    tl_bi_begin("rownonmissing()");
    missing_counts(m, 1, true);
}
void tlb_colmissing(int32_t m)
{
    tl_bi_begin("colmissing()");
    missing_counts(m, 2, false);
}
void tlb_colnonmissing(int32_t m)
{
    tl_bi_begin("colnonmissing()");
    missing_counts(m, 2, true);
}

// Unlike the counts, this stops at the first missing element, as found ends both loops. An empty
// matrix gives 0.
void tlb_hasmissing(int32_t m)
{
    tl_bi_begin("hasmissing()");
    void* p = tl_arg_any(m, 1);
    if (!tl_test_matrix(p)) return;
    auto* x = static_cast<tl_matrix*>(p);
    if (!tl_test_numeric(x)) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, 1);
    if (!r) return;
    bool found = false;
    for (int32_t i = 0; i < x->u1 && !found; ++i) {
        if (tl_break_poll()) {
            tl_free_matrix(r);
            return;
        }
        for (int32_t j = 0; j < x->u2 && !found; ++j) found = mv_is_missing(real_part(x, i, j));
    }
    static_cast<double*>(r->data)[0] = found ? 1 : 0;
    tl_result_replace(m, r);
}

// A replacement value for a target of element type type, as a complex pair;
// a missing value is missing in both parts.
bool tlb_edit_operand(const tl_matrix* v, int16_t type, double* vr, double* vi)
{
    // A complex target accepts a real or complex value, a real target only a real one, since it
    // has no place for an imaginary part.
    if (type == TL_COMPLEX ? !tl_test_numeric(v) : !tl_test_real(v)) return false;
    if (v->cu2 == TL_COMPLEX) {
        *vr = static_cast<const double*>(v->data)[0];
        *vi = static_cast<const double*>(v->data)[1];
    } else {
        if (tl_view_refresh(v)) return false;
        *vr = tl_real_at(v, 0);
        *vi = 0;
    }
    // Overrides the 0 set for a real operand: a real "." becomes the pair (".", "."). _editvalue()
    // then matches a complex element only if both its parts hold that value.
    if (mv_is_missing(*vr)) *vi = *vr;
    return true;
}

// Edits x in place and leaves no value. The replacement is read into vr and vi before x changes,
// so v may share storage with x.
void tlb__editmissing(int32_t m)
{
    tl_bi_begin("_editmissing()");
    void* px = tl_arg_any(m, 1);
    if (!tl_test_matrix(px)) return;
    auto* x = static_cast<tl_matrix*>(px);
    if (!tl_test_numeric(x) || !tl_test_array(x)) return;
    void* pv = tl_arg_any(m, 2);
    if (!tl_test_matrix(pv)) return;
    auto* v = static_cast<tl_matrix*>(pv);
    double vr, vi;
    // The scalar test must come first, because tlb_edit_operand reads element 0 without checking
    // that there is one.
    if (!tl_test_scalar(v) || !tlb_edit_operand(v, x->cu2, &vr, &vi)) return;
    if (tl_break_poll()) return;
    const int64_t n = miss_count_of(x);
    auto* d = static_cast<double*>(x->data);
    for (int64_t k = 0; k < n; ++k)
        if (mv_is_missing(d[k])) {
            // A complex element is replaced whole, although only its real part was tested: (., 5)
            // becomes (vr, vi).
            d[k] = vr;
            if (x->cu2 == TL_COMPLEX) d[n + k] = vi;
        }
    if (tl_break_poll()) return;
    tl_result_empty(m);
}

// Replaces the elements of x equal to from by to, in place, along separate paths for text and
// numbers. It is one pass, so a value just written is not compared again.
void tlb__editvalue(int32_t m)
{
    tl_bi_begin("_editvalue()");
    void* px = tl_arg_any(m, 1);
    if (!tl_test_matrix(px)) return;
    auto* x = static_cast<tl_matrix*>(px);
    if (!tl_test_numeric_or_string(x) || !tl_test_array(x)) return;
    void* pf = tl_arg_any(m, 2);
    void* pt = tl_arg_any(m, 3);
    if (!tl_test_matrix(pf) || !tl_test_scalar(static_cast<tl_matrix*>(pf))) return;
    if (!tl_test_matrix(pt) || !tl_test_scalar(static_cast<tl_matrix*>(pt))) return;
    auto* from = static_cast<tl_matrix*>(pf);
    auto* to = static_cast<tl_matrix*>(pt);
    const int64_t n = miss_count_of(x);
    // Text is handled apart because its slots hold pointers to string blocks, not doubles.
    if (x->cu2 == TL_STRING) {
        if (tl_break_poll()) return;
        if (!tl_test_string(from) || !tl_test_string(to)) return;
        std::vector<char> fbuf(4 + TL_VIEW_STRBUF), tbuf(4 + TL_VIEW_STRBUF);
        const void* fb = from->cu3 ? tl_view_get_strblk_lin(from, 0, fbuf.data()) : static_cast<void**>(from->data)[0];
        const void* tb = to->cu3 ? tl_view_get_strblk_lin(to, 0, tbuf.data()) : static_cast<void**>(to->data)[0];
        // The replacement text is copied first: to may be one of x's elements.
        std::string text(tl_str_bytes(tb), size_t(tl_str_len(tb)));
        // The search text is copied as well, since from may also be one of x's elements and the
        // loop replaces those slots while still comparing.
        std::string ftext(tl_str_bytes(fb), size_t(tl_str_len(fb)));
        auto** slots = static_cast<void**>(x->data);
        for (int64_t k = 0; k < n; ++k) {
            const void* e = slots[k];
            // Comparing lengths first keeps the byte comparison within e, and rejects "ab" against
            // "abc" at once. Bytes after an embedded zero count too.
            if (size_t(tl_str_len(e)) == ftext.size() && ftext.compare(0, ftext.size(), tl_str_bytes(e), ftext.size()) == 0)
                if (tl_str_set(slots, k, text.data(), int64_t(text.size()))) return;
        }
        tl_result_empty(m);
        return;
    }
    double fr, fi, tr, ti;
    // Both operands are converted to x's type before the first write, so a bad to leaves x
    // unchanged.
    if (!tlb_edit_operand(from, x->cu2, &fr, &fi) || !tlb_edit_operand(to, x->cu2, &tr, &ti)) return;
    if (tl_break_poll()) return;
    auto* d = static_cast<double*>(x->data);
    // Matching is exact: a from of "." replaces only that value, not the other missing values that
    // _editmissing() would also catch.
    if (x->cu2 == TL_REAL) {
        for (int64_t k = 0; k < n; ++k)
            if (d[k] == fr) d[k] = tr;
    } else {
        for (int64_t k = 0; k < n; ++k)
            if (d[k] == fr && d[n + k] == fi) {
                d[k] = tr;
                d[n + k] = ti;
            }
    }
    tl_result_empty(m);
}

// Copies values from v into the positions of x where mask is nonzero. All three must be real
// arrays, which is why the loop can read their data directly.
void tlb__replacevalues(int32_t m)
{
    tl_bi_begin("_replacevalues()");
    tl_matrix* a[3];
    for (int k = 0; k < 3; ++k) {
        void* p = tl_arg_any(m, k + 1);
        if (!tl_test_matrix(p)) return;
        a[k] = static_cast<tl_matrix*>(p);
        if (!tl_test_real(a[k]) || !tl_test_array(a[k])) return;
    }
    tl_matrix *x = a[0], *mask = a[1], *v = a[2];
    if (!tl_test_same_shape(x, mask)) return;
    // Each dimension of v must match x or be 1: for a 3 x 2 x, v may be 3 x 2, 1 x 2, 3 x 1 or 1 x
    // 1.
    if ((v->u1 != x->u1 && v->u1 != 1) || (v->u2 != x->u2 && v->u2 != 1)) {
        tl_bi_fail(3200);
        return;
    }
    auto* d = static_cast<double*>(x->data);
    const auto* mk = static_cast<const double*>(mask->data);
    const auto* vd = static_cast<const double*>(v->data);
    // The broadcasting strides of tl_bcast_strides: a 3 x 1 v has rs 1 and cs 0, so row i of x
    // takes v's element i in every selected column.
    const int64_t rs = v->u1 == 1 ? 0 : v->u2, cs = v->u2 == 1 ? 0 : 1;
    // k is the shared row-major position in x and mask, which have the same shape. A missing mask
    // element is not 0 and so selects its position.
    int64_t k = 0;
    for (int32_t i = 0; i < x->u1; ++i)
        for (int32_t j = 0; j < x->u2; ++j, ++k)
            if (mk[k] != 0) d[k] = vd[i * rs + j * cs];
    tl_result_empty(m);
}

// The two numbers after the handler's result columns are the fewest and the most arguments. The
// handlers of _editmissing and _editvalue still test for an array themselves, in spite of the flag
// on their rows.
constexpr tlb_row rows[] = {
    {"any", 300, tlb_any, 1, 1, 1, 1},
    {"all", 301, tlb_all, 1, 1, 1, 1},
    {"anyof", 302, tlb_anyof, 1, 1, 2, 2},
    {"allof", 303, tlb_allof, 1, 1, 2, 2},
    {"missing", 304, tlb_missing, 1, 1, 1, 1},
    {"nonmissing", 305, tlb_nonmissing, 1, 1, 1, 1},
    {"rowmissing", 306, tlb_rowmissing, 1, 4, 1, 1},
    {"rownonmissing", 307, tlb_rownonmissing, 1, 4, 1, 1},
    {"colmissing", 308, tlb_colmissing, 1, 3, 1, 1},
    {"colnonmissing", 309, tlb_colnonmissing, 1, 3, 1, 1},
    {"hasmissing", 310, tlb_hasmissing, 1, 1, 1, 1},
    {"_editmissing", 311, tlb__editmissing, 0, 0, 2, 2, TLB_VIEWS_AS_ARRAYS},
    {"_editvalue", 312, tlb__editvalue, 0, 0, 3, 3, TLB_VIEWS_AS_ARRAYS},
    {"_replacevalues", 313, tlb__replacevalues, 0, 0, 3, 3},
};

}  // namespace
}  // namespace tlb_missing_local

std::span<const tlb_row> tlb_missing_rows() { return tlb_missing_local::rows; }

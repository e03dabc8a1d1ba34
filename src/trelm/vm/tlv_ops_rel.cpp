/*
 * Runs the comparison operators, & and |, and the elementwise not, on values at the top of the
 * operand stack: the left one at tl_stk.top[-1], the right one at tl_stk.top[0]. A comparison
 * reduces two whole matrices to one real 1x1 truth value, which it also keeps in tl_regs.cond. Two
 * real scalars held as arrays take a short path that may reuse an operand; other values go through
 * tl_values_equal, which recurses into struct and class members, or through relop. Operands are
 * checked before anything is placed, so a rejected operand sets tl_errcode and leaves no result.
 */
#include "trelm/vm/tlv_ops_rel.h"

#include <cmath>
#include <memory>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

inline tl_matrix* rel_val(void* p) { return static_cast<tl_matrix*>(p); }
inline const tl_matrix* rel_val(const void* p) { return static_cast<const tl_matrix*>(p); }
inline const double* rel_dbl(const tl_matrix* v) { return static_cast<const double*>(v->data); }
// The cast comes before the multiplication so that the element count is formed in 64 bits.
inline int64_t rel_elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool rel_is_scalar(const tl_matrix* v) { return v->u1 == 1 && v->u2 == 1; }
// The cu3 test keeps views out, because callers read v->data as a double and may write the result
// into it.
inline bool rel_real_scalar_array(const tl_matrix* v) { return v->cu2 == TL_REAL && v->cu3 == 0 && rel_is_scalar(v); }
// Element k (row-major) of a real value, or the real part of a complex
// one: an array's data, a view's cell. The comparisons read views cell by
// cell, as the built-ins that share them do.
inline double rel_real(const tl_matrix* v, int64_t k) { return v->cu3 ? tl_view_get_lin(v, k) : rel_dbl(v)[k]; }
inline bool obj_type(int16_t t) { return t == TL_POINTER || t == TL_STRUCT || t == TL_CLASS; }

// Must run before either operand is cast to tl_matrix and its fields are read; a function on
// either side ends the operator with 3102.
inline bool rel_values2(void* a, void* b)
{
    if (tl_is_function(a) || tl_is_function(b)) {
        tl_errcode = 3102;
        return false;
    }
    return true;
}

// Writes the truth value into a holder among the two operands (left, then
// right) when the stack is its only holder, else into a new real scalar;
// the result takes the left operand's place.
void place_truth(tl_matrix* a, tl_matrix* b, bool truth)
{
    // The operand's value is overwritten here, so callers work out the truth first. A holder with
    // lc above 1 is still seen elsewhere and must keep its number.
    tl_matrix* r = a->lc == 1 && rel_real_scalar_array(a)   ? a
                   : b->lc == 1 && rel_real_scalar_array(b) ? b
                                                        : tl_new_scalar();
    if (!r) return;
    *static_cast<double*>(r->data) = truth ? 1.0 : 0.0;
    tl_pop2_replace(r);
}

void push_truth(bool truth)
{
    // The general path can have operands of any type or shape, so the result is a new scalar and
    // no operand is reused.
    tl_matrix* r = tl_new_real(truth ? 1.0 : 0.0);
    if (r) tl_pop2_push(r);
}

// Complex (or mixed real and complex) equality: every real part equal, then
// every imaginary part equal, or 0 or missing where only one side has them.
bool cx_values_equal(const tl_matrix* a, const tl_matrix* b)
{
    // Both values must have the same shape, which tl_values_equal has checked; the count is taken
    // from the left one alone.
    const int64_t n = rel_elems(a);
    for (int64_t k = 0; k < n; ++k)
        if (rel_real(a, k) != rel_real(b, k)) return false;
    // Only arrays are complex, so the imaginary planes are data.
    const double* x = rel_dbl(a);
    const double* y = rel_dbl(b);
    const bool acx = a->cu2 == TL_COMPLEX, bcx = b->cu2 == TL_COMPLEX;
    // A complex array holds its n real parts first and its n imaginary parts after them: with n =
    // 3, element 1 has its real part at index 1 and its imaginary part at index 4.
    if (acx && bcx) {
        for (int64_t k = 0; k < n; ++k)
            if (x[n + k] != y[n + k]) return false;
        return true;
    }
    // Exactly one side is complex here, as tl_values_equal does not call this for two real values.
    // So 2 equals 2+0i but not 2+1i.
    const double* im = acx ? x + n : y + n;
    for (int64_t k = 0; k < n; ++k)
        if (im[k] != 0 && im[k] < MV_SYS) return false;
    return true;
}

// Compares two instances slot by slot, each slot holding a pointer to a member's value. The
// identity test also settles two null instances, so the next line only meets a single null.
bool instance_equal(const void* x, const void* y)
{
    if (x == y) return true;
    if (!x || !y) return false;
    const tl_matrix* a = rel_val(x);
    const tl_matrix* b = rel_val(y);
    const int64_t n = rel_elems(a);
    // Only the number of slots has to agree, since instances are walked linearly.
    if (rel_elems(b) != n) return false;
    auto* ma = static_cast<void* const*>(a->data);
    auto* mb = static_cast<void* const*>(b->data);
    for (int64_t k = 0; k < n; ++k) {
        // Two unset members count as equal and one unset member as a difference; this also keeps
        // null from reaching tl_values_equal.
        if (!ma[k] && !mb[k]) continue;
        if (!ma[k] || !mb[k]) return false;
        if (!tl_values_equal(ma[k], mb[k])) return false;
    }
    return true;
}

// The shapes must already match, because b's slots are indexed with a's count.
bool slots_pairwise(const tl_matrix* a, const tl_matrix* b, bool (*eq)(const void*, const void*))
{
    const int64_t n = rel_elems(a);
    auto* sa = static_cast<void* const*>(a->data);
    auto* sb = static_cast<void* const*>(b->data);
    for (int64_t k = 0; k < n; ++k)
        if (!eq(sa[k], sb[k])) return false;
    return true;
}

// Comparisons read view cells where they stand; an op.var view is brought
// up to date first. False with the refresh's code.
bool rel_refreshed(const tl_matrix* a, const tl_matrix* b)
{
    return !(a->cu3 && tl_view_refresh(a)) && !(b->cu3 && tl_view_refresh(b));
}

template <bool Negate>
void eq_op()
{
    if (!rel_values2(tl_stk.top[-1], tl_stk.top[0])) return;
    void* pa = tl_stk.top[-1];
    void* pb = tl_stk.top[0];
    tl_count_step();
    if (tl_errcode) return;
    tl_matrix* a = rel_val(pa);
    tl_matrix* b = rel_val(pb);
    if (rel_real_scalar_array(a) && rel_real_scalar_array(b)) {
        // Comparing with Negate flips the result for !=: for 3 and 3 the equality is true, so ==
        // gives 1 and != gives 0.
        bool t = (*rel_dbl(a) == *rel_dbl(b)) != Negate;
        tl_regs.cond = t;
        place_truth(a, b, t);
        return;
    }
    if (!rel_refreshed(a, b)) return;
    // Values of different shape or type are merely unequal, so != yields 1 for them where the
    // ordering operators set an error. One differing element is enough for != to be true.
    bool t = tl_values_equal(a, b) != Negate;
    tl_regs.cond = t;
    push_truth(t);
}

// The relations of the ordering operators: Less / OrEqual select <, <=, >, >=.
template <bool Less, bool OrEqual>
inline bool holds(double a, double b)
{
    // Missing values are numbers from MV_SYS upwards, so they order above the ordinary ones
    // without a special case.
    if (Less) return OrEqual ? a <= b : a < b;
    return OrEqual ? a >= b : a > b;
}

// Every pair must satisfy the relation, so > is not the negation of <=. With (1,5) and (2,3), <=
// fails on the second pair and > on the first, and both give 0.
template <bool Less, bool OrEqual>
bool all_pairs(const double* x, const double* y, int64_t n)
{
    for (int64_t k = 0; k < n; ++k)
        if (!holds<Less, OrEqual>(x[k], y[k])) return false;
    return true;
}

// The same over two real values of which one or both are views.
template <bool Less, bool OrEqual>
bool all_pairs_at(const tl_matrix* a, const tl_matrix* b, int64_t n)
{
    for (int64_t k = 0; k < n; ++k)
        if (!holds<Less, OrEqual>(rel_real(a, k), rel_real(b, k))) return false;
    return true;
}

// Used as soon as one side is complex, and then the real side is taken by absolute value too: -5
// <= 3+4i compares 5 with 5 and holds.
template <bool Less, bool OrEqual>
bool all_pairs_abs(const tl_matrix* a, const tl_matrix* b, int64_t n)
{
    for (int64_t k = 0; k < n; ++k)
        if (!holds<Less, OrEqual>(tl_elem_abs(a, k), tl_elem_abs(b, k))) return false;
    return true;
}

// The general path of the ordering operators.
template <bool Less, bool OrEqual>
void relop(tl_matrix* a, tl_matrix* b, int32_t opcode)
{
    tl_count_step();
    if (tl_errcode) return;
    // A scalar is not spread over a matrix here; the shapes must agree exactly.
    if (a->u1 != b->u1 || a->u2 != b->u2) {
        tl_errcode = 3200;
        return;
    }
    if (!rel_refreshed(a, b)) return;
    const int16_t ta = a->cu2, tb = b->cu2;
    const int64_t n = rel_elems(a);
    bool t;
    if (ta == TL_REAL && tb == TL_REAL) {
        t = a->cu3 || b->cu3 ? all_pairs_at<Less, OrEqual>(a, b, n) : all_pairs<Less, OrEqual>(rel_dbl(a), rel_dbl(b), n);
    } else if (ta == TL_STRING) {
        if (tb != TL_STRING) {
            tl_errcode = 3250;
            return;
        }
        t = tl_str_relop(a, b, opcode);
    } else if (tb == TL_STRING) {
        tl_errcode = 3250;
        return;
    } else if (obj_type(ta) || obj_type(tb)) {
        // Two pointers, two structs or two classes have no order and give 3012; a mix of types
        // gives 3250.
        tl_errcode = ta == tb ? 3012 : 3250;
        return;
    } else if (ta != TL_REAL && ta != TL_COMPLEX) {
        tl_errcode = 3250;
        return;
    } else if (tb != TL_REAL && tb != TL_COMPLEX) {
        tl_errcode = 3250;
        return;
    } else {
        t = all_pairs_abs<Less, OrEqual>(a, b, n);
    }
    // Without any pair the strict relations are false.
    if (n == 0) t = OrEqual;
    tl_regs.cond = t;
    push_truth(t);
}

// Opcode matters only for strings, where tl_str_relop picks the relation from it, so it must name
// the same relation as Less and OrEqual.
template <bool Less, bool OrEqual, int32_t Opcode>
void order_op()
{
    if (!rel_values2(tl_stk.top[-1], tl_stk.top[0])) return;
    void* pa = tl_stk.top[-1];
    void* pb = tl_stk.top[0];
    tl_matrix* a = rel_val(pa);
    tl_matrix* b = rel_val(pb);
    if (rel_real_scalar_array(a) && rel_real_scalar_array(b)) {
        bool t = holds<Less, OrEqual>(*rel_dbl(a), *rel_dbl(b));
        tl_regs.cond = t;
        place_truth(a, b, t);
        return;
    }
    relop<Less, OrEqual>(a, b, Opcode);
}

// The truth of one operand of & and |; -1 after setting 3250.
int truth_of(const tl_matrix* v)
{
    // A missing real is nonzero and therefore true. Reading the first element directly relies on
    // logic_op having checked for a scalar and called tl_operands_as_arrays.
    switch (v->cu2) {
    case TL_REAL: return *rel_dbl(v) != 0;
    case TL_POINTER:
    case TL_STRUCT:
    case TL_CLASS: return static_cast<void* const*>(v->data)[0] != nullptr;
    default: tl_errcode = 3250; return -1;
    }
}

template <bool And>
void logic_op()
{
    // The operator's text stays in tl_regs.bi_name on each failing return and is cleared only once
    // the result is in place.
    tl_regs.bi_name = And ? "&" : "|";
    if (!rel_values2(tl_stk.top[-1], tl_stk.top[0])) return;
    if (!rel_is_scalar(rel_val(tl_stk.top[-1])) || !rel_is_scalar(rel_val(tl_stk.top[0]))) {
        tl_errcode = 3204;
        return;
    }
    // The operands are fetched from the stack again afterwards, since this call may put arrays
    // where views stood.
    if (!tl_operands_as_arrays(2)) return;
    tl_matrix* a = rel_val(tl_stk.top[-1]);
    tl_matrix* b = rel_val(tl_stk.top[0]);
    int x = truth_of(a);
    if (x < 0) return;
    // The right operand is examined even when the left one decides the result, so 0 & "a" still
    // fails with 3250.
    int y = truth_of(b);
    if (y < 0) return;
    bool t = And ? (x && y) : (x || y);
    tl_matrix* r = a->lc == 1 && rel_real_scalar_array(a)   ? a
                   : b->lc == 1 && rel_real_scalar_array(b) ? b
                                                        : tl_new_scalar();
    if (!r) return;
    *static_cast<double*>(r->data) = t ? 1.0 : 0.0;
    tl_pop2_replace(r);
    tl_regs.bi_name = nullptr;
}

}  // namespace

// Equality without errors: a mismatch of shape or type is simply false, except that real and
// complex values are compared with each other. A function equals only itself.
bool tl_values_equal(const void* pa, const void* pb)
{
    if (pa == pb) return true;
    if (tl_is_function(pa) || tl_is_function(pb)) return false;
    const tl_matrix* a = rel_val(pa);
    const tl_matrix* b = rel_val(pb);
    if (a->u1 != b->u1 || a->u2 != b->u2) return false;
    const int16_t tb = b->cu2;
    switch (a->cu2) {
    case TL_REAL:
        if (tb == TL_REAL) {
            const int64_t n = rel_elems(a);
            if (a->cu3 || b->cu3) {
                for (int64_t k = 0; k < n; ++k)
                    if (rel_real(a, k) != rel_real(b, k)) return false;
                return true;
            }
            const double* x = rel_dbl(a);
            const double* y = rel_dbl(b);
            for (int64_t k = 0; k < n; ++k)
                if (x[k] != y[k]) return false;
            return true;
        }
        return tb == TL_COMPLEX && cx_values_equal(a, b);
    case TL_COMPLEX: return (tb == TL_COMPLEX || tb == TL_REAL) && cx_values_equal(a, b);
    case TL_STRING: return tb == TL_STRING && tl_str_relop(a, b, TL_OP_EQ);
    case TL_POINTER:
        // Pointers are equal when they hold the same address; what they point to is not compared,
        // unlike the members of structs and classes.
        return tb == TL_POINTER &&
               slots_pairwise(a, b, [](const void* x, const void* y) { return x == y; });
    case TL_STRUCT: return tb == TL_STRUCT && slots_pairwise(a, b, tl_struct_equal);
    case TL_CLASS: return tb == TL_CLASS && slots_pairwise(a, b, tl_class_equal);
    default: return false;
    }
}

bool tl_struct_equal(const void* x, const void* y) { return instance_equal(x, y); }
bool tl_class_equal(const void* x, const void* y) { return instance_equal(x, y); }

bool tl_str_relop(const tl_matrix* a, const tl_matrix* b, int32_t opcode)
{
    // The loop runs over a's count, so callers make sure that both shapes agree.
    const int64_t n = rel_elems(a);
    if (n == 0 || rel_elems(b) == 0)
        return opcode == TL_OP_EQ || opcode == TL_OP_GE || opcode == TL_OP_LE;
    auto* sa = static_cast<void* const*>(a->data);
    auto* sb = static_cast<void* const*>(b->data);
    // A view's cells are read into blocks of the array strings' form.
    std::unique_ptr<char[]> ba(a->cu3 ? new char[4 + TL_VIEW_STRBUF] : nullptr);
    // Each side needs its own block because both strings of a pair are in use at once; the blocks
    // are overwritten for the next pair.
    std::unique_ptr<char[]> bb(b->cu3 ? new char[4 + TL_VIEW_STRBUF] : nullptr);
    for (int64_t k = 0; k < n; ++k) {
        const void* x = ba ? tl_view_get_strblk_lin(a, k, ba.get()) : sa[k];
        const void* y = bb ? tl_view_get_strblk_lin(b, k, bb.get()) : sb[k];
        int c = tl_str_compare(x, y);
        c = (c > 0) - (c < 0);
        bool ok;
        switch (opcode) {
        case TL_OP_EQ: ok = c == 0; break;
        case TL_OP_GE: ok = c >= 0; break;
        case TL_OP_LE: ok = c <= 0; break;
        case TL_OP_GT: ok = c > 0; break;
        case TL_OP_LT: ok = c < 0; break;
        // Here every pair must differ. The != operator does not come this way: it asks for
        // TL_OP_EQ and negates the answer.
        default: ok = c != 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

double tl_elem_abs(const tl_matrix* v, int64_t k)
{
    if (v->cu2 == TL_COMPLEX) {
        const double* x = rel_dbl(v);
        double re = x[k], im = x[rel_elems(v) + k];
        // Tested before the modulus is taken, so that a missing part makes the whole element
        // missing. All missing codes become MV_SYS and so compare as equal on this path.
        if (re >= MV_SYS || im >= MV_SYS) return MV_SYS;
        return num_hypot(re, im);
    }
    const double x = rel_real(v, k);
    return x >= MV_SYS ? MV_SYS : std::fabs(x);
}

void tl_op_eq() { eq_op<false>(); }
void tl_op_ne() { eq_op<true>(); }
void tl_op_lt() { order_op<true, false, TL_OP_LT>(); }
void tl_op_le() { order_op<true, true, TL_OP_LE>(); }
void tl_op_gt() { order_op<false, false, TL_OP_GT>(); }
void tl_op_ge() { order_op<false, true, TL_OP_GE>(); }
void tl_op_and() { logic_op<true>(); }
void tl_op_or() { logic_op<false>(); }

void tl_op_not()
{
    void* p = *tl_stk.top;
    if (tl_is_function(p)) {
        tl_errcode = 3102;
        return;
    }
    if (rel_val(p)->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return;
    }
    if (!tl_operands_as_arrays(1)) return;
    tl_matrix* a = rel_val(*tl_stk.top);
    // Working in place is possible because out[k] depends on x[k] alone. The result keeps the
    // operand's shape: (0, 2, missing) becomes (1, 0, 0).
    tl_matrix* r = a->lc == 1 && a->cu3 == 0 ? a : tl_new_matrix(TL_REAL, a->u1, a->u2);
    if (!r) return;
    const int64_t n = rel_elems(a);
    const double* x = rel_dbl(a);
    double* out = static_cast<double*>(r->data);
    for (int64_t k = 0; k < n; ++k) out[k] = x[k] == 0 ? 1.0 : 0.0;
    // A new matrix takes over the stack entry and is counted as held there before the operand's
    // hold is released; a reused operand keeps its entry and count.
    if (r != a) {
        *tl_stk.top = r;
        ++r->lc;
        tl_release(a);
    }
    tl_count_step();
}

// The table is indexed by opcode, so it must reach past the largest TL_OP_ value used here.
void tl_ops_rel_fill(tl_op_handler* table)
{
    table[TL_OP_EQ] = tl_op_eq;
    table[TL_OP_NE] = tl_op_ne;
    table[TL_OP_GE] = tl_op_ge;
    table[TL_OP_LE] = tl_op_le;
    table[TL_OP_GT] = tl_op_gt;
    table[TL_OP_LT] = tl_op_lt;
    table[TL_OP_AND] = tl_op_and;
    table[TL_OP_OR] = tl_op_or;
    table[TL_OP_NOT] = tl_op_not;
}

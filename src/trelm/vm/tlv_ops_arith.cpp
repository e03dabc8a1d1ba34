#include "trelm/vm/tlv_ops_arith.h"

#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "numeric/elementary.h"
#include "trelm/vm/tlv_cx.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

inline tl_matrix* val(void* p) { return static_cast<tl_matrix*>(p); }
inline double* dbl(const tl_matrix* v) { return static_cast<double*>(v->data); }
inline int64_t elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool is_scalar(const tl_matrix* v) { return v->u1 == 1 && v->u2 == 1; }
inline bool numeric(const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; }
inline bool same_shape(const tl_matrix* a, const tl_matrix* b) { return a->u1 == b->u1 && a->u2 == b->u2; }

inline double add_k(double a, double b) { return tl_k_add(a, b); }
inline double sub_k(double a, double b) { return tl_k_sub(a, b); }
inline double div_k(double a, double b) { return tl_k_div(a, b); }

// Both entries on top are values, not function objects (3102 otherwise).
inline bool values2(void* a, void* b)
{
    if (tl_is_function(a) || tl_is_function(b)) {
        tl_errcode = 3102;
        return false;
    }
    return true;
}

// A value whose sole holder is the stack and that is an array of the given
// type and shape may take the result in place.
inline bool can_hold(const tl_matrix* v, int16_t type, int32_t rows, int32_t cols)
{
    return v->lc == 1 && v->cu3 == 0 && v->cu2 == type && v->u1 == rows && v->u2 == cols;
}

// A counted step; true when Break stopped the operator (error 1 set).
inline bool stepped_break()
{
    tl_count_step();
    return tl_errcode != 0;
}

template <double (*K)(double, double)>
void run_kernel(double* out, const double* x, const double* y, int64_t n)
{
    for (int64_t k = 0; k < n; ++k) out[k] = K(x[k], y[k]);
}

// The string kernel of +: a new string value of the shape, element by element.
void concat(tl_matrix* a, tl_matrix* b)
{
    tl_matrix* r = tl_new_matrix(TL_STRING, a->u1, a->u2);
    if (!r) return;
    auto** sa = static_cast<void**>(a->data);
    auto** sb = static_cast<void**>(b->data);
    auto** sr = static_cast<void**>(r->data);
    const int64_t n = elems(a);
    for (int64_t k = 0; k < n; ++k) {
        tl_count_step();
        if (tl_errcode) break;
        int64_t la = tl_str_len(sa[k]), lb = tl_str_len(sb[k]);
        if (la + lb == 0) continue;
        // An element's length is held in 31 bits.
        if (la + lb > 2147483640) {
            tl_errcode = 3492;
            break;
        }
        if (tl_str_alloc(sr, k, la + lb)) break;
        char* dst = static_cast<char*>(sr[k]) + 4;
        memcpy(dst, tl_str_bytes(sa[k]), static_cast<size_t>(la));
        memcpy(dst + la, tl_str_bytes(sb[k]), static_cast<size_t>(lb));
    }
    if (tl_errcode) {
        tl_free_matrix(r);
        return;
    }
    tl_pop2_push(r);
}

// One real and one complex operand of the same shape.
void addsub_mixed(tl_matrix* a, tl_matrix* b, bool subtract)
{
    tl_matrix* r = tl_new_matrix(TL_COMPLEX, a->u1, a->u2);
    if (!r) return;
    const int64_t n = elems(a);
    const double* xa = dbl(a);
    const double* xb = dbl(b);
    double* re = dbl(r);
    double* im = re + n;
    if (subtract)
        run_kernel<sub_k>(re, xa, xb, n);
    else
        run_kernel<add_k>(re, xa, xb, n);
    const bool left_cx = a->cu2 == TL_COMPLEX;
    const double* ima = left_cx ? xa + n : xb + n;  // the complex operand's imaginary plane
    for (int64_t k = 0; k < n; ++k) {
        double i = ima[k];
        if (subtract) {
            if (re[k] >= MV_SYS)
                i = re[k];
            else if (!left_cx && i < MV_SYS)
                i = -i;
        }
        im[k] = i;
        // Both parts of an element are missing together, with one code.
        if (re[k] >= MV_SYS)
            im[k] = re[k];
        else if (im[k] >= MV_SYS)
            re[k] = im[k];
    }
    tl_pop2_push(r);
}

// Element k of a real value: an array's data, a view's cell.
inline double real_at(const tl_matrix* v, int64_t k) { return v->cu3 ? tl_view_get_lin(v, k) : dbl(v)[k]; }

// Two real operands of one shape, at least one a view: the cells are read
// where they stand, and only an array operand can hold the result.
void addsub_views(tl_matrix* a, tl_matrix* b, bool subtract)
{
    if ((a->cu3 && tl_view_refresh(a)) || (b->cu3 && tl_view_refresh(b))) return;
    tl_matrix* r = can_hold(a, TL_REAL, a->u1, a->u2)   ? a
                   : can_hold(b, TL_REAL, a->u1, a->u2) ? b
                                                        : tl_new_matrix(TL_REAL, a->u1, a->u2);
    if (!r) return;
    double* out = dbl(r);
    const int64_t n = elems(a);
    for (int64_t k = 0; k < n; ++k)
        out[k] = subtract ? sub_k(real_at(a, k), real_at(b, k)) : add_k(real_at(a, k), real_at(b, k));
    tl_pop2_replace(r);
}

}  // namespace

void tl_addsub(bool subtract)
{
    tl_matrix* a = val(tl_stk.top[-1]);
    tl_matrix* b = val(tl_stk.top[0]);
    if (stepped_break()) return;
    if (!same_shape(a, b)) {
        tl_errcode = 3200;
        return;
    }
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL && (a->cu3 || b->cu3)) {
        addsub_views(a, b, subtract);
        return;
    }
    // A string view, or a real view beside a complex operand: the kernels
    // below read data blocks.
    if (!tl_operands_as_arrays(2)) return;
    a = val(tl_stk.top[-1]);
    b = val(tl_stk.top[0]);
    const int16_t ta = a->cu2, tb = b->cu2;
    if (ta == TL_STRING) {
        if (tb != TL_STRING) {
            tl_errcode = 3250;
            return;
        }
        if (subtract) {
            tl_errcode = 3253;
            return;
        }
        concat(a, b);
        return;
    }
    if (tb == TL_STRING) {
        tl_errcode = 3250;
        return;
    }
    if (!numeric(a) || !numeric(b)) {
        tl_errcode = 3012;
        return;
    }
    if (ta != tb) {
        addsub_mixed(a, b, subtract);
        return;
    }
    // Both real or both complex: the kernel runs over every part, so real
    // and imaginary parts each follow the missing rule on their own.
    tl_matrix* r;
    if (a->lc == 1 && a->cu3 == 0)
        r = a;
    else if (b->lc == 1 && b->cu3 == 0)
        r = b;
    else
        r = tl_new_matrix(ta, a->u1, a->u2);
    if (!r) return;
    const int64_t n = ta == TL_COMPLEX ? 2 * elems(a) : elems(a);
    if (subtract)
        run_kernel<sub_k>(dbl(r), dbl(a), dbl(b), n);
    else
        run_kernel<add_k>(dbl(r), dbl(a), dbl(b), n);
    tl_pop2_replace(r);
}

namespace {

// The real scalar path of + and -, else the general driver.
template <bool Subtract>
void addsub_op()
{
    if (!values2(tl_stk.top[-1], tl_stk.top[0])) return;
    tl_matrix* a = val(tl_stk.top[-1]);
    tl_matrix* b = val(tl_stk.top[0]);
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL && is_scalar(a) && is_scalar(b)) {
        double x = real_at(a, 0), y = real_at(b, 0);
        double z = Subtract ? sub_k(x, y) : add_k(x, y);
        tl_matrix* r = can_hold(a, TL_REAL, 1, 1) ? a : can_hold(b, TL_REAL, 1, 1) ? b : tl_new_scalar();
        if (!r) return;
        *dbl(r) = z;
        tl_pop2_replace(r);
        return;
    }
    tl_addsub(Subtract);
}

// A matrix divided by a scalar, element by element: the real elements
// through the real rule, anything complex through the complex quotient.
void div_by_scalar(tl_matrix* a, tl_matrix* b)
{
    const int64_t n = elems(a);
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL) {
        tl_matrix* r = can_hold(a, TL_REAL, a->u1, a->u2) ? a : tl_new_matrix(TL_REAL, a->u1, a->u2);
        if (!r) return;
        const double y = *dbl(b);
        const double* x = dbl(a);
        double* out = dbl(r);
        for (int64_t k = 0; k < n; ++k) {
            tl_count_step();
            if (tl_errcode) {
                if (r != a) tl_free_matrix(r);
                return;
            }
            out[k] = div_k(x[k], y);
        }
        tl_pop2_replace(r);
        return;
    }
    tl_matrix* r = can_hold(a, TL_COMPLEX, a->u1, a->u2) ? a : tl_new_matrix(TL_COMPLEX, a->u1, a->u2);
    if (!r) return;
    const double yr = dbl(b)[0], yi = b->cu2 == TL_COMPLEX ? dbl(b)[1] : 0.0;
    const bool acx = a->cu2 == TL_COMPLEX;
    const double* x = dbl(a);
    double* out = dbl(r);
    const int32_t cols = a->u2;
    for (int64_t k = 0; k < n; ++k) {
        if (cols > 0 && k % cols == 0) {
            tl_count_step();
            if (tl_errcode) {
                if (r != a) tl_free_matrix(r);
                return;
            }
        }
        double xr = x[k], xi = acx ? x[n + k] : 0.0;
        tlb_cx_div(&out[k], &out[n + k], xr, xi, yr, yi);
    }
    tl_pop2_replace(r);
}

// The operator's own name stays in the register only while it fails.
struct bi_scope {
    explicit bi_scope(const char* name) { tl_regs.bi_name = name; }
    void done() { tl_regs.bi_name = nullptr; }
};

// A scalar operation on two scalars of which at least one is complex.
tl_matrix* complex_scalar(const tl_matrix* a, const tl_matrix* b,
                          void (*op)(double*, double*, double, double, double, double))
{
    tl_matrix* r = tl_new_matrix(TL_COMPLEX, 1, 1);
    if (r) {
        double ai = a->cu2 == TL_COMPLEX ? dbl(a)[1] : 0.0;
        double bi = b->cu2 == TL_COMPLEX ? dbl(b)[1] : 0.0;
        op(&dbl(r)[0], &dbl(r)[1], dbl(a)[0], ai, dbl(b)[0], bi);
    }
    return r;
}

// The scalar result replaces the two operands, unless it could not be made
// or a step's Break came first.
void push_scalar(bi_scope& bi, tl_matrix* r)
{
    if (!r) return;
    if (stepped_break()) {
        tl_free_matrix(r);
        return;
    }
    bi.done();
    tl_pop2_push(r);
}

}  // namespace

void tl_op_add() { addsub_op<false>(); }
void tl_op_sub() { addsub_op<true>(); }

void tl_op_div()
{
    bi_scope bi("/");
    if (!values2(tl_stk.top[-1], tl_stk.top[0])) return;
    tl_matrix* a = val(tl_stk.top[-1]);
    tl_matrix* b = val(tl_stk.top[0]);
    if (!is_scalar(b)) {
        tl_errcode = 3204;
        return;
    }
    if (!numeric(a) || !numeric(b)) {
        tl_errcode = 3251;
        return;
    }
    if (!tl_operands_as_arrays(2)) return;
    a = val(tl_stk.top[-1]);
    b = val(tl_stk.top[0]);
    if (!is_scalar(a)) {
        bi.done();
        div_by_scalar(a, b);
        return;
    }
    tl_matrix* r;
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL) {
        r = tl_new_real(div_k(*dbl(a), *dbl(b)));
    } else {
        r = complex_scalar(a, b, tlb_cx_div);
    }
    push_scalar(bi, r);
}

void tl_op_pow()
{
    bi_scope bi("^");
    if (!values2(tl_stk.top[-1], tl_stk.top[0])) return;
    tl_matrix* a = val(tl_stk.top[-1]);
    tl_matrix* b = val(tl_stk.top[0]);
    if (!is_scalar(a) || !is_scalar(b)) {
        tl_errcode = 3204;
        return;
    }
    if (!numeric(a) || !numeric(b)) {
        tl_errcode = 3251;
        return;
    }
    if (!tl_operands_as_arrays(2)) return;
    a = val(tl_stk.top[-1]);
    b = val(tl_stk.top[0]);
    tl_matrix* r;
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL) {
        double x = *dbl(a), y = *dbl(b);
        // The missing test comes first: .^0 is ".", not 1.
        r = tl_new_real(x >= MV_SYS || y >= MV_SYS ? MV_SYS : num_pow(x, y));
    } else {
        r = complex_scalar(a, b, tlb_cx_pow);
    }
    push_scalar(bi, r);
}

void tl_op_neg()
{
    void* p = *tl_stk.top;
    if (tl_is_function(p)) {
        tl_errcode = 3102;
        return;
    }
    if (!numeric(val(p))) {
        tl_errcode = 3251;
        return;
    }
    if (!tl_operands_as_arrays(1)) return;
    tl_matrix* a = val(*tl_stk.top);
    tl_matrix* r = a->lc == 1 && a->cu3 == 0 ? a : tl_new_matrix(a->cu2, a->u1, a->u2);
    if (!r) return;
    const int64_t n = a->cu2 == TL_COMPLEX ? 2 * elems(a) : elems(a);
    const double* x = dbl(a);
    double* out = dbl(r);
    for (int64_t k = 0; k < n; ++k) out[k] = x[k] >= MV_SYS ? MV_SYS : -x[k];
    if (r != a) {
        *tl_stk.top = r;
        ++r->lc;
        tl_release(a);
    }
    tl_count_step();
}

void tl_ops_arith_fill(tl_op_handler* table)
{
    table[TL_OP_ADD] = tl_op_add;
    table[TL_OP_SUB] = tl_op_sub;
    table[TL_OP_DIV] = tl_op_div;
    table[TL_OP_POW] = tl_op_pow;
    table[TL_OP_NEG] = tl_op_neg;
}

#include "trelm/vm/tlv_ops_mul.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/missing.h"
#include "trelm/builtins/linalg/tlb_cross_blocks.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_cx.h"
#include "trelm/vm/tlv_matmul.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

// Helpers carry the mu_ prefix: unity builds put several operator modules
// into one translation unit.
inline tl_matrix* mu_val(void* p) { return static_cast<tl_matrix*>(p); }
inline double* mu_dbl(const tl_matrix* v) { return static_cast<double*>(v->data); }
inline void** mu_slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
inline int64_t mu_elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool mu_scalar(const tl_matrix* v) { return v->u1 == 1 && v->u2 == 1; }
inline bool mu_numeric(const tl_matrix* v) { return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX; }
inline bool mu_missing(double x) { return x >= MV_SYS; }

// A computed double that is not a number below "." (infinite, not a
// number, or so large that it would read as a missing code) becomes ".".
inline double mu_fix(double r) { return (r < MV_SYS && r > -HUGE_VAL) ? r : MV_SYS; }

// A counted step; true when Break stopped the operator (error 1 set).
inline bool mu_break()
{
    tl_count_step();
    return tl_errcode != 0;
}

// The two operands on top (left below right), when both are values, not
// function objects (3102 otherwise).
bool mu_operands(tl_matrix** a, tl_matrix** b)
{
    void* pa = tl_stk.top[-1];
    void* pb = tl_stk.top[0];
    if (tl_is_function(pa) || tl_is_function(pb)) {
        tl_errcode = 3102;
        return false;
    }
    *a = mu_val(pa);
    *b = mu_val(pb);
    return true;
}

// Element k (row-major) of a real value, array or view.
inline double mu_real_at(const tl_matrix* v, int64_t k) { return v->cu3 ? tl_view_get_lin(v, k) : mu_dbl(v)[k]; }

// The refresh every view operand needs before a general path reads it.
bool mu_refresh(const tl_matrix* a, const tl_matrix* b)
{
    if (a->cu3 && tl_view_refresh(a)) return false;
    if (b && b->cu3 && tl_view_refresh(b)) return false;
    return true;
}

// A value made here that has not reached the stack: freed unless released
// to the caller.
struct mu_owned {
    tl_matrix* m = nullptr;
    mu_owned() = default;
    explicit mu_owned(tl_matrix* v) : m(v) {}
    mu_owned(const mu_owned&) = delete;
    mu_owned& operator=(const mu_owned&) = delete;
    ~mu_owned()
    {
        if (m) tl_free_matrix(m);
    }
    tl_matrix* release()
    {
        tl_matrix* r = m;
        m = nullptr;
        return r;
    }
};

// A real view read into a new array, so that the product kernels see
// contiguous rows; a Break between rows ends the copy.
tl_matrix* mu_view_array(const tl_matrix* v)
{
    mu_owned r(tl_new_matrix(TL_REAL, v->u1, v->u2));
    if (!r.m) return nullptr;
    double* out = mu_dbl(r.m);
    constexpr int32_t STRETCH = 1024;
    for (int32_t i0 = 0; i0 < v->u1; i0 += STRETCH) {
        const int32_t n = v->u1 - i0 < STRETCH ? v->u1 - i0 : STRETCH;
        for (int32_t i = 0; i < n; ++i)
            if (mu_break()) return nullptr;
        tl_view_read_rows(v, i0, n, 0, v->u2, out + int64_t(i0) * v->u2, v->u2);
    }
    return r.release();
}

// The matrix product of two numeric operands with matching inner
// dimensions; views are read into arrays first.
void mu_product(tl_matrix* a, tl_matrix* b)
{
    if (a->u2 != b->u1) {
        tl_errcode = 3200;
        return;
    }
    mu_owned va, vb;
    const tl_matrix* A = a;
    const tl_matrix* B = b;
    if (a->cu3) {
        va.m = mu_view_array(a);
        if (!va.m) return;
        A = va.m;
    }
    if (b->cu3) {
        vb.m = mu_view_array(b);
        if (!vb.m) return;
        B = vb.m;
    }
    const bool cx = A->cu2 == TL_COMPLEX || B->cu2 == TL_COMPLEX;
    mu_owned r(tl_new_matrix(cx ? TL_COMPLEX : TL_REAL, A->u1, B->u2));
    if (!r.m) return;
    if (cx) {
        tl_matmul_cx(r.m, A, B);
    } else if (A->u1 == 1 && B->u2 == 1) {
        if (mu_break()) return;
        *mu_dbl(r.m) = tl_matmul_dot(mu_dbl(A), mu_dbl(B), A->u2);
    } else {
        tl_matmul_real(r.m, A, B);
    }
    if (tl_errcode) return;
    tl_pop2_push(r.release());
}

}  // namespace

// ---- * ----

void tl_mul_scalar_real(tl_matrix* scalar, tl_matrix* m)
{
    const double x = mu_real_at(scalar, 0);
    const bool in_place = m->lc == 1 && m->cu3 == 0;
    tl_matrix* r = in_place ? m : tl_new_matrix(TL_REAL, m->u1, m->u2);
    if (!r) return;
    mu_owned guard(in_place ? nullptr : r);
    double* out = mu_dbl(r);
    if (m->cu3 == 0) {
        const double* in = mu_dbl(m);
        const int64_t n = mu_elems(m);
        for (int64_t k = 0; k < n; ++k) {
            if (mu_break()) return;
            const double v = in[k];
            out[k] = mu_missing(x) || mu_missing(v) ? MV_SYS : mu_fix(x * v);
        }
    } else {
        for (int32_t i = 0; i < m->u1; ++i) {
            if (mu_break()) return;
            for (int32_t j = 0; j < m->u2; ++j) {
                const double v = tl_view_get_real(m, i, j);
                *out++ = mu_missing(x) || mu_missing(v) ? MV_SYS : mu_fix(x * v);
            }
        }
    }
    guard.release();
    tl_pop2_replace(r);
}

void tl_mul_scalar_cx(tl_matrix* scalar, tl_matrix* m)
{
    const double sr = mu_real_at(scalar, 0);
    const double si = scalar->cu2 == TL_COMPLEX ? mu_dbl(scalar)[1] : 0.0;
    mu_owned r(tl_new_matrix(TL_COMPLEX, m->u1, m->u2));
    if (!r.m) return;
    const int64_t n = mu_elems(m);
    double* re = mu_dbl(r.m);
    double* im = re + n;
    const bool lost = mu_missing(sr) || mu_missing(si);
    const bool view = m->cu3 != 0;
    const double* mr = view ? nullptr : mu_dbl(m);
    const double* mi = !view && m->cu2 == TL_COMPLEX ? mr + n : nullptr;
    const int32_t cols = m->u2;
    for (int64_t k = 0; k < n; ++k) {
        // A view counts its steps by row, an array by element.
        if ((!view || k % cols == 0) && mu_break()) return;
        if (lost) {
            re[k] = im[k] = MV_SYS;
            continue;
        }
        const double xr = view ? tl_view_get_lin(m, k) : mr[k];
        const double xi = mi ? mi[k] : 0.0;
        tlb_cx_mul(&re[k], &im[k], sr, si, xr, xi);
    }
    tl_pop2_push(r.release());
}

void tl_str_repeat(tl_matrix* count, tl_matrix* text)
{
    if (!mu_scalar(count)) {
        tl_errcode = 3204;
        return;
    }
    const double c = mu_real_at(count, 0);
    int64_t times = 0;
    if (!mu_missing(c) && c > 0 && c <= 2147483647.0) times = static_cast<int64_t>(c);
    mu_owned r(tl_new_matrix(TL_STRING, text->u1, text->u2));
    if (!r.m) return;
    void** out = mu_slots(r.m);
    const bool view = text->cu3 != 0;
    const int64_t n = mu_elems(text);
    const int32_t cols = text->u2;
    // A view's text is read into a block of its own first.
    std::unique_ptr<char[]> block;
    if (view) {
        block.reset(new (std::nothrow) char[4 + TL_VIEW_STRBUF]);
        if (!block) {
            tl_errcode = 3900;
            return;
        }
    }
    for (int64_t k = 0; k < n; ++k) {
        if ((!view || k % cols == 0) && mu_break()) return;
        const void* src = view ? tl_view_get_strblk_lin(text, k, block.get()) : mu_slots(text)[k];
        const int64_t len = view ? (*static_cast<const int32_t*>(src) > 0 ? *static_cast<const int32_t*>(src) - 1 : 0)
                                 : tl_str_len(src);
        const char* bytes = view ? static_cast<const char*>(src) + 4 : tl_str_bytes(src);
        if (len == 0 || times == 0) continue;  // an empty element
        if (len * times > 2147483647) {
            tl_errcode = 3492;
            return;
        }
        if (tl_str_alloc(out, k, len * times)) return;
        char* dst = static_cast<char*>(out[k]) + 4;
        if (len == 1) {
            memset(dst, static_cast<unsigned char>(bytes[0]), static_cast<size_t>(times));
        } else {
            // The copies so far are copied again: log2(times) calls.
            memcpy(dst, bytes, static_cast<size_t>(len));
            int64_t done = len;
            const int64_t total = len * times;
            while (done < total) {
                const int64_t step = done < total - done ? done : total - done;
                memcpy(dst + done, dst, static_cast<size_t>(step));
                done += step;
            }
        }
    }
    tl_regs.bi_name = nullptr;
    tl_pop2_push(r.release());
}

void tl_op_mul()
{
    tl_regs.bi_name = "*";
    tl_matrix *a, *b;
    if (!mu_operands(&a, &b)) return;
    if (a->cu2 == TL_REAL && b->cu2 == TL_REAL && a->cu3 == 0 && b->cu3 == 0 && mu_scalar(a) && mu_scalar(b)) {
        const double x = *mu_dbl(a), y = *mu_dbl(b);
        tl_matrix* r = tl_new_real(mu_missing(x) || mu_missing(y) ? MV_SYS : mu_fix(x * y));
        if (!r) return;
        tl_pop2_push(r);
        tl_regs.bi_name = nullptr;
        return;
    }
    if (a->cu2 == TL_STRING || b->cu2 == TL_STRING) {
        if (a->cu2 == TL_STRING && b->cu2 == TL_REAL)
            tl_str_repeat(b, a);
        else if (b->cu2 == TL_STRING && a->cu2 == TL_REAL)
            tl_str_repeat(a, b);
        else
            tl_errcode = 3251;
        return;
    }
    if (!mu_numeric(a) || !mu_numeric(b)) {
        tl_errcode = 3251;
        return;
    }
    if (!mu_refresh(a, b)) return;
    tl_matrix* s = mu_scalar(a) ? a : mu_scalar(b) ? b : nullptr;
    if (s) {
        tl_matrix* m = s == a ? b : a;
        if (s->cu2 == TL_REAL && m->cu2 == TL_REAL)
            tl_mul_scalar_real(s, m);
        else
            tl_mul_scalar_cx(s, m);
    } else {
        mu_product(a, b);
    }
    if (!tl_errcode) tl_regs.bi_name = nullptr;
}

// ---- # ----

void tl_op_kron()
{
    tl_regs.bi_name = "#";
    tl_matrix *a, *b;
    if (!mu_operands(&a, &b)) return;
    if (a->cu3 || b->cu3) {
        tl_errcode = 3103;
        return;
    }
    if (!mu_numeric(a) || !mu_numeric(b)) {
        tl_errcode = 3251;
        return;
    }
    const int64_t rows = int64_t(a->u1) * b->u1, cols = int64_t(a->u2) * b->u2;
    if (rows > 2147483620 || cols > 2147483620) {
        tl_errcode = 3900;
        return;
    }
    const bool cx = a->cu2 == TL_COMPLEX || b->cu2 == TL_COMPLEX;
    tl_matrix* r = tl_new_matrix(cx ? TL_COMPLEX : TL_REAL, int32_t(rows), int32_t(cols));
    if (!r) return;
    const int64_t na = mu_elems(a), nb = mu_elems(b), nr = rows * cols;
    const double* xa = mu_dbl(a);
    const double* xb = mu_dbl(b);
    const double* ia = a->cu2 == TL_COMPLEX ? xa + na : nullptr;
    const double* ib = b->cu2 == TL_COMPLEX ? xb + nb : nullptr;
    double* re = mu_dbl(r);
    double* im = re + nr;
    for (int32_t i = 0; i < a->u1; ++i)
        for (int32_t j = 0; j < a->u2; ++j) {
            const int64_t ka = int64_t(i) * a->u2 + j;
            for (int32_t k = 0; k < b->u1; ++k) {
                const int64_t row0 = (int64_t(i) * b->u1 + k) * cols + int64_t(j) * b->u2;
                const int64_t kb0 = int64_t(k) * b->u2;
                for (int32_t l = 0; l < b->u2; ++l) {
                    const int64_t kb = kb0 + l, kr = row0 + l;
                    if (cx) {
                        tlb_cx_mul(&re[kr], &im[kr], xa[ka], ia ? ia[ka] : 0.0, xb[kb], ib ? ib[kb] : 0.0);
                    } else {
                        // An overflowing product is stored as computed.
                        re[kr] = mu_missing(xa[ka]) || mu_missing(xb[kb]) ? MV_SYS : xa[ka] * xb[kb];
                    }
                }
            }
        }
    tl_regs.bi_name = nullptr;
    tl_pop2_push(r);
}

// ---- ' ----

namespace {

// Negates every imaginary part that is not missing.
void mu_conjugate(double* im, int64_t n)
{
    for (int64_t k = 0; k < n; ++k)
        if (!mu_missing(im[k])) im[k] = -im[k];
}

// dst (c x r) := the transpose of src (r x c), 8-byte elements, in tiles
// so that both sides are walked through the cache a tile at a time.
void mu_transpose8(uint64_t* dst, const uint64_t* src, int32_t r, int32_t c)
{
    constexpr int32_t T = 32;
    for (int32_t i0 = 0; i0 < r; i0 += T)
        for (int32_t j0 = 0; j0 < c; j0 += T) {
            const int32_t i1 = r - i0 < T ? r : i0 + T, j1 = c - j0 < T ? c : j0 + T;
            for (int32_t i = i0; i < i1; ++i)
                for (int32_t j = j0; j < j1; ++j) dst[int64_t(j) * r + i] = src[int64_t(i) * c + j];
        }
}

// Exchanges (i, j) and (j, i) for every i > j of a square n x n plane.
void mu_swap_square(uint64_t* x, int32_t n)
{
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = 0; j < i; ++j) {
            uint64_t& u = x[int64_t(i) * n + j];
            uint64_t& v = x[int64_t(j) * n + i];
            const uint64_t t = u;
            u = v;
            v = t;
        }
}

// The transpose as a new value of v's element type.
tl_matrix* mu_transposed_copy(const tl_matrix* v)
{
    const int32_t r = v->u1, c = v->u2;
    const int16_t type = v->cu2;
    if (type != TL_REAL && type != TL_COMPLEX && type != TL_STRING && type != TL_POINTER && type != TL_STRUCT &&
        type != TL_CLASS) {
        tl_errcode = 3999;
        return nullptr;
    }
    if (v->cu3 && tl_view_refresh(v)) return nullptr;
    mu_owned t(tl_new_matrix(type, c, r));
    if (!t.m) return nullptr;
    const int64_t n = mu_elems(v);
    if (v->cu3 || type == TL_STRUCT || type == TL_CLASS) {
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j)
                if (tl_copy_elem(t.m, j, i, v, i, j)) return nullptr;
        return t.release();
    }
    switch (type) {
    case TL_REAL:
        mu_transpose8(static_cast<uint64_t*>(t.m->data), static_cast<const uint64_t*>(v->data), r, c);
        break;
    case TL_COMPLEX: {
        auto* dst = static_cast<uint64_t*>(t.m->data);
        const auto* src = static_cast<const uint64_t*>(v->data);
        mu_transpose8(dst, src, r, c);
        mu_transpose8(dst + n, src + n, r, c);
        mu_conjugate(mu_dbl(t.m) + n, n);
        break;
    }
    case TL_STRING: {
        void** src = mu_slots(v);
        void** dst = mu_slots(t.m);
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j) {
                const void* s = src[int64_t(i) * c + j];
                if (tl_str_set(dst, int64_t(j) * r + i, tl_str_bytes(s), tl_str_len(s))) return nullptr;
            }
        break;
    }
    default: {  // pointers: each target gains a reference
        void** src = mu_slots(v);
        void** dst = mu_slots(t.m);
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j) tl_ptr_slot_set(dst, int64_t(j) * r + i, src[int64_t(i) * c + j]);
        break;
    }
    }
    return t.release();
}

}  // namespace

namespace {

// The transpose of the stack entry at slot, as the postfix ' makes it: a
// value only the stack holds is rearranged where it is when it is a vector
// or square, anything else copied.
void mu_transpose_slot(void** slot)
{
    void* p = *slot;
    if (tl_is_function(p)) {
        tl_errcode = 3102;
        return;
    }
    tl_matrix* v = mu_val(p);
    const int32_t r = v->u1, c = v->u2;
    if (v->lc == 1 && v->cu3 == 0 && (r == 1 || c == 1 || r == c)) {
        // Only the stack holds it: rearrange it where it is.
        const int64_t n = mu_elems(v);
        if (r == 1 || c == 1) {
            v->u1 = c;
            v->u2 = r;
            if (v->cu2 == TL_COMPLEX) mu_conjugate(mu_dbl(v) + n, n);
            return;
        }
        if (v->cu2 == TL_COMPLEX) {
            mu_swap_square(static_cast<uint64_t*>(v->data), r);
            mu_swap_square(static_cast<uint64_t*>(v->data) + n, r);
            mu_conjugate(mu_dbl(v) + n, n);
            return;
        }
        if (mu_break()) return;
        mu_swap_square(static_cast<uint64_t*>(v->data), r);  // doubles or slots alike
        return;
    }
    tl_matrix* t = mu_transposed_copy(v);
    if (!t) return;
    *slot = t;
    ++t->lc;
    tl_release(v);
}

// The sums of x'x that cross() made, as the product's rules have them: a
// sum that is not finite becomes ".", a zero +0.
void mu_fix_all(double* y, int64_t n)
{
    for (int64_t k = 0; k < n; ++k) y[k] = mu_fix(y[k] + 0.0);
}

// x' x of a real array or view x (the same value on both sides) by the
// row pieces of cross(), each a symmetric rank-k update: when no element
// of x is missing, NaN or infinite, the same sums as the product forms
// (to the rounding of the summation order) and exactly symmetric. 1: the
// result is on the stack or an error is set; 0: left to the plain path
// (a small x, or one holding such an element).
int mu_self_cross(tl_matrix* x)
{
    tlb_cross_args args;
    args.X = args.Z = x;
    args.symmetric = true;
    bool irregular = false;
    args.irregular = &irregular;
    if (x->cu3 && tl_view_refresh(x)) return 1;
    if (!tlb_cross_blocked_takes(args)) return 0;
    tl_regs.bi_name = "*";
    mu_owned r(tlb_cross_blocked(args));
    if (!r.m) return 1;
    if (irregular) {
        tl_regs.bi_name = nullptr;
        return 0;
    }
    mu_fix_all(mu_dbl(r.m), mu_elems(r.m));
    tl_pop2_push(r.release());
    tl_regs.bi_name = nullptr;
    return 1;
}

// The product of the two operands on top with either or both transposed
// first, by one BLAS call that reads the operands as they are. 1: the
// result is on the stack or an error is set; 0: nothing done, left to the
// plain path (scalars, strings and other types, a conformability error,
// small products, operands holding a missing value, NaN or infinity).
int mu_fused_product(bool ta, bool tb)
{
    void* pa = tl_stk.top[-1];
    void* pb = tl_stk.top[0];
    if (tl_is_function(pa) || tl_is_function(pb)) return 0;
    tl_matrix* a = mu_val(pa);
    tl_matrix* b = mu_val(pb);
    if (!mu_numeric(a) || !mu_numeric(b) || mu_scalar(a) || mu_scalar(b)) return 0;
    // A row times a column is its terms summed directly, in order.
    if ((ta ? a->u2 : a->u1) == 1 && (tb ? b->u1 : b->u2) == 1) return 0;
    if (ta && !tb && a == b && a->cu2 == TL_REAL) return mu_self_cross(a);
    const int32_t m = ta ? a->u1 : a->u2;
    if (m != (tb ? b->u2 : b->u1)) return 0;
    if (!tl_matmul_transposed_takes(a, ta, b, tb)) return 0;
    // Views are refreshed in the order the plain instructions would: the
    // transposed operands first.
    tl_matrix* first = ta || !tb ? a : b;
    tl_matrix* second = first == a ? b : a;
    if (!mu_refresh(first, second)) return 1;
    tl_regs.bi_name = "*";
    mu_owned va, vb;
    const tl_matrix* A = a;
    const tl_matrix* B = b;
    if (a->cu3) {
        va.m = mu_view_array(a);
        if (!va.m) return 1;
        A = va.m;
    }
    if (b->cu3) {
        vb.m = mu_view_array(b);
        if (!vb.m) return 1;
        B = vb.m;
    }
    const int scanned = tl_matmul_transposed_regular(A, B);
    if (scanned < 0) return 1;
    if (scanned == 0) {
        tl_regs.bi_name = nullptr;
        return 0;
    }
    const bool cx = A->cu2 == TL_COMPLEX || B->cu2 == TL_COMPLEX;
    mu_owned r(tl_new_matrix(cx ? TL_COMPLEX : TL_REAL, ta ? A->u2 : A->u1, tb ? B->u1 : B->u2));
    if (!r.m) return 1;
    tl_matmul_transposed(r.m, A, ta, B, tb);
    if (tl_errcode) return 1;
    tl_pop2_push(r.release());
    tl_regs.bi_name = nullptr;
    return 1;
}

}  // namespace

void tl_op_transpose() { mu_transpose_slot(tl_stk.top); }

void tl_mul_transposed(bool ta, bool tb)
{
    if (mu_fused_product(ta, tb)) return;
    // Otherwise the transposes as the plain instructions make them, the
    // left operand's first, then the product.
    if (ta) mu_transpose_slot(tl_stk.top - 1);
    if (!tl_errcode && tb) mu_transpose_slot(tl_stk.top);
    if (!tl_errcode) tl_op_mul();
}

// ---- .. and :: ----

void tl_range_vector(bool column)
{
    tl_regs.bi_name = column ? "::" : "..";
    if (mu_break()) return;
    tl_matrix *a, *b;
    if (!mu_operands(&a, &b)) return;
    if (a->cu2 != TL_REAL || b->cu2 != TL_REAL) {
        tl_errcode = 3253;
        return;
    }
    if (!mu_scalar(a) || !mu_scalar(b)) {
        tl_errcode = 3204;
        return;
    }
    const double x = mu_real_at(a, 0), y = mu_real_at(b, 0);
    tl_pop();
    tl_pop();
    tl_matrix* r;
    if (mu_missing(x) || mu_missing(y)) {
        r = tl_new_real(MV_SYS);
    } else if (x == y) {
        r = tl_new_real(y);
    } else {
        const double d = y - x;
        if (d < -2147483648.0 || d > 2147483647.0) {
            tl_errcode = 3300;
            return;
        }
        const int64_t n = static_cast<int64_t>(std::fabs(d)) + 1;
        // |d| of 2147483647 and more would need one element past what a
        // row or column can count.
        if (n > 2147483647) {
            tl_errcode = 3900;
            return;
        }
        r = column ? tl_new_matrix(TL_REAL, int32_t(n), 1) : tl_new_matrix(TL_REAL, 1, int32_t(n));
        if (r) {
            const double s = y > x ? 1.0 : -1.0;
            double* e = mu_dbl(r);
            e[0] = x;
            for (int64_t k = 1; k < n; ++k) e[k] = e[k - 1] + s;
        }
    }
    if (!r) return;
    if (tl_push(r)) {
        tl_free_matrix(r);
        return;
    }
    tl_regs.bi_name = nullptr;
}

void tl_op_range_row() { tl_range_vector(false); }
void tl_op_range_col() { tl_range_vector(true); }

// ---- (pointer) ----

void tl_op_to_ptr()
{
    void* p = *tl_stk.top;
    if (tl_is_function(p)) {
        tl_errcode = 3102;
        return;
    }
    tl_matrix* v = mu_val(p);
    if (v->cu2 == TL_POINTER) return;
    if (v->cu2 != TL_STRUCT) {
        tl_errcode = 3257;
        return;
    }
    tl_matrix* r = tl_new_matrix(TL_POINTER, v->u1, v->u2);
    if (!r) return;
    const int64_t n = mu_elems(v);
    void** src = mu_slots(v);
    void** dst = mu_slots(r);
    for (int64_t k = 0; k < n; ++k)
        if (src[k]) tl_ptr_slot_set(dst, k, src[k]);
    *tl_stk.top = r;
    ++r->lc;
    tl_release(v);
}

void tl_ops_mul_fill(tl_op_handler* table)
{
    table[TL_OP_MUL] = tl_op_mul;
    table[TL_OP_KRON] = tl_op_kron;
    table[TL_OP_TRANSPOSE] = tl_op_transpose;
    table[TL_OP_RANGE_ROW] = tl_op_range_row;
    table[TL_OP_RANGE_COL] = tl_op_range_col;
    table[TL_OP_TO_PTR] = tl_op_to_ptr;
}

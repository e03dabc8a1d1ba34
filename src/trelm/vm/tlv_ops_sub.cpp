/*
 * Reads and writes parts of matrices, chosen by position lists or by corner ranges. A reading
 * handler checks its operands on the stack, turns 1-based subscripts into 0-based positions,
 * builds a new value and then swaps it for the operands. The storing handlers pass through
 * sb_store, which finds target and value, and sb_assign, which picks the engine. Single elements,
 * whole rows or columns, and lists take separate paths; arrays of one element type are copied
 * directly, while views and mixed types use the general copy calls. Operands are popped after
 * success, so a failing handler leaves them in place.
 */
#include "trelm/vm/tlv_ops_sub.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/missing.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

inline tl_matrix* sb_val(void* p) { return static_cast<tl_matrix*>(p); }
inline double* sb_dbl(const tl_matrix* v) { return static_cast<double*>(v->data); }
inline void** sb_slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
// The product is formed in 64 bits, since two int32 dimensions can multiply past the int32 range.
inline int64_t sb_elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool sb_is_view(const tl_matrix* v) { return v->cu3 != 0; }
inline bool sb_is_scalar(const tl_matrix* v) { return v->u1 == 1 && v->u2 == 1; }
inline bool sb_is_vector(const tl_matrix* v) { return v->u1 == 1 || v->u2 == 1; }
// NaN compares false here and so does not count as missing; the range tests below are written as
// !(x >= 1 && ...) so that it fails there instead.
inline bool sb_is_missing(double x) { return x >= MV_SYS; }

inline void sb_fail(int32_t code) { tl_errcode = code; }

// Element k (row-major) of a real value, array or view.
inline double sb_real_at(const tl_matrix* v, int64_t k) { return sb_is_view(v) ? tl_view_get_lin(v, k) : sb_dbl(v)[k]; }

// Positions up to 100 live on the C stack; longer lists for the operation.
struct sb_index_buf {
    // p points into this very object until reserve moves it to the heap, so a buffer is handed on
    // by reference; a member-wise copy would keep pointing at the first one's local array.
    int32_t local[100];
    std::unique_ptr<int32_t[]> heap;
    int32_t* p = local;

    // Makes p good for n positions. Up to 100 fit in local unless always_alloc is set: n = 100
    // keeps the local array, n = 101 allocates. On failure 3900 is set and p is unchanged.
    bool reserve(int64_t n, bool always_alloc = false)
    {
        if (n < 1) n = 1;
        if (n <= 100 && !always_alloc) return true;
        heap.reset(new (std::nothrow) int32_t[static_cast<size_t>(n)]);
        if (!heap) {
            tl_fail_msg(3900, "unable to allocate working space");
            return false;
        }
        p = heap.get();
        return true;
    }
};

// Builds the list of op against extent into buf; -1 on failure.
int32_t sb_build_list(sb_index_buf& buf, int* all, const tl_matrix* op, int32_t extent, bool always_alloc = false)
{
    const int64_t n = sb_elems(op);
    // Counts and positions are int32 from here on, so a longer subscript is refused before its
    // count is narrowed.
    if (n > 2147483647) {
        tl_fail_msg(3900, "unable to allocate working space");
        return -1;
    }
    // Room for the larger of the two sizes is needed because a lone missing value has one element
    // but writes extent positions. For a 1 x 1 missing against 500 rows, 500 entries are reserved,
    // not 1.
    if (!buf.reserve(n > extent ? n : extent, always_alloc)) return -1;
    return tl_sub_index_list(buf.p, all, op, extent);
}

// A 1 x 1 subscript read as a 0-based position within extent: -1 for
// missing (all), -2 with 3301 when outside 1..extent.
int32_t sb_scalar_pos(const tl_matrix* op, int64_t extent)
{
    // The fraction is cut off after the range test: with extent 3, 2.7 gives position 1, while 3.5
    // is already above 3 and fails with 3301.
    const double x = sb_real_at(op, 0);
    if (sb_is_missing(x)) return -1;
    if (!(x >= 1 && x <= static_cast<double>(extent))) {
        sb_fail(3301);
        return -2;
    }
    return static_cast<int32_t>(x) - 1;
}

// Copies element sk of array src into element dk of array dst, both of one
// element type. Pointers are shared; struct and class instances shared
// when share is set, else copied by value.
int sb_copy_same(tl_matrix* dst, int64_t dk, const tl_matrix* src, int64_t sk, bool share)
{
    switch (dst->cu2) {
    case TL_REAL: sb_dbl(dst)[dk] = sb_dbl(src)[sk]; return 0;
    case TL_COMPLEX:
        sb_dbl(dst)[dk] = sb_dbl(src)[sk];
        // A complex array keeps all real parts first and then all imaginary parts. In a 2 x 2
        // array element 3 has its real part at 3 and its imaginary part at 4 + 3 = 7. Each side
        // adds its own element count, as the two arrays may differ in size.
        sb_dbl(dst)[sb_elems(dst) + dk] = sb_dbl(src)[sb_elems(src) + sk];
        return 0;
    case TL_STRING: {
        const void* s = sb_slots(src)[sk];
        return tl_str_set(sb_slots(dst), dk, tl_str_bytes(s), tl_str_len(s));
    }
    case TL_POINTER: tl_ptr_slot_set(sb_slots(dst), dk, sb_slots(src)[sk]); return 0;
    case TL_STRUCT:
    case TL_CLASS:
        if (share) {
            tl_ptr_slot_set(sb_slots(dst), dk, sb_slots(src)[sk]);
            return 0;
        }
        // The instance is assigned into the slot by value, so a later change to the source's
        // members does not show in the target.
        return tl_struct_assign(&sb_slots(dst)[dk], sb_val(sb_slots(src)[sk]));
    default: sb_fail(3999); return 1;
    }
}

// Copies n consecutive elements of one row; real rows as one memory copy.
int sb_copy_run(tl_matrix* dst, int64_t dk, const tl_matrix* src, int64_t sk, int64_t n, bool share)
{
    if (dst->cu2 == TL_REAL) {
        // memmove allows the two runs to overlap, and an empty run is skipped so that no data
        // pointer is handed over for nothing.
        if (n) memmove(sb_dbl(dst) + dk, sb_dbl(src) + sk, static_cast<size_t>(n) * sizeof(double));
        return 0;
    }
    // Elements that own or point at something go one at a time. A failure part way leaves the
    // elements already copied in dst; callers that built dst themselves free it.
    for (int64_t k = 0; k < n; ++k)
        if (sb_copy_same(dst, dk + k, src, sk + k, share)) return 1;
    return 0;
}

// Element types that two arrays exchange directly.
inline bool sb_direct_pair(const tl_matrix* dst, const tl_matrix* src)
{
    // Equal type codes are not enough: a view has no element array of its own to index, and TL_TMP
    // has no case in sb_copy_same.
    return !sb_is_view(dst) && !sb_is_view(src) && dst->cu2 == src->cu2 && dst->cu2 != TL_TMP;
}

// Copies the nr x nc block of src at (r1, c1) into dst at (r0, c0): arrays
// of one element type directly (structs by value), anything else by the
// general block copy.
int sb_copy_block(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1, int32_t nr,
               int32_t nc)
{
    // An empty block succeeds before either value is looked at, which lets sb_new_block make
    // results with no rows or no columns.
    if (nr == 0 || nc == 0) return 0;
    if (!sb_direct_pair(dst, src)) return tl_copy_block(dst, r0, c0, src, r1, c1, nr, nc);
    for (int32_t a = 0; a < nr; ++a) {
        // Storage is row-major, so a row of the block is one consecutive run. With 5 columns in
        // dst, r0 = 1 and c0 = 2, the first run starts at 1 * 5 + 2 = 7 and the next at 12.
        const int64_t dk = int64_t(r0 + a) * dst->u2 + c0;
        const int64_t sk = int64_t(r1 + a) * src->u2 + c1;
        if (sb_copy_run(dst, dk, src, sk, nc, false)) return 1;
    }
    return 0;
}

// A new array of x's element type holding x's block; NULL on failure.
tl_matrix* sb_new_block(const tl_matrix* x, int32_t r, int32_t c, int32_t nr, int32_t nc)
{
    tl_matrix* out = tl_new_matrix(x->cu2, nr, nc);
    if (!out) return nullptr;
    // The half-filled result is freed here, so a caller gets either a complete value or NULL and
    // has nothing to clean up.
    if (sb_copy_block(out, 0, 0, x, r, c, nr, nc)) {
        tl_free_matrix(out);
        return nullptr;
    }
    return out;
}

// Element (i, j) of x as a new 1 x 1 value: numbers and strings copied,
// pointers, structs and classes shared (a class element is borrowed).
tl_matrix* sb_read_one(const tl_matrix* x, int32_t i, int32_t j)
{
    if (sb_is_view(x)) {
        if (x->cu2 == TL_REAL) return tl_new_real(tl_view_get_real(x, i, j));
        if (x->cu2 != TL_STRING) {
            sb_fail(3999);
            return nullptr;
        }
        // The view hands out text ended by a NUL, hence strlen for the length; strings in arrays
        // carry their own length and can hold NUL bytes. The text may lie in buf, so it is copied
        // into the new value before this block ends.
        char buf[TL_VIEW_STRBUF];
        const char* s = tl_view_get_str(x, i, j, buf);
        tl_matrix* out = tl_new_matrix(TL_STRING, 1, 1);
        if (out && tl_str_set(sb_slots(out), 0, s, static_cast<int64_t>(strlen(s)))) {
            tl_free_matrix(out);
            return nullptr;
        }
        return out;
    }
    if (x->cu2 == TL_REAL) return tl_new_real(sb_dbl(x)[int64_t(i) * x->u2 + j]);
    // The type codes run from TL_CLASS up to TL_REAL; anything outside them, and TL_TMP within
    // them, has no element that could be read.
    if (x->cu2 < TL_CLASS || x->cu2 > TL_REAL || x->cu2 == TL_TMP) {
        sb_fail(3999);
        return nullptr;
    }
    tl_matrix* out = tl_new_matrix(x->cu2, 1, 1);
    if (!out) return nullptr;
    if (sb_copy_same(out, 0, x, int64_t(i) * x->u2 + j, true)) {
        tl_free_matrix(out);
        return nullptr;
    }
    // This mark goes with the shared instance: the new 1 x 1 value refers to the element still
    // held by x rather than owning a copy.
    if (x->cu2 == TL_CLASS) out->al = 2;
    return out;
}

// Writes the 1 x 1 value v into cell (i, j) of t under the element rules.
int sb_put_one(tl_matrix* t, int32_t i, int32_t j, const tl_matrix* v)
{
    // Linear position for array targets; the view branch addresses its cell by row and column
    // instead.
    const int64_t k = int64_t(i) * t->u2 + j;
    if (sb_is_view(t)) {
        if (t->cu2 == TL_REAL) {
            // The element rules are strict about type, and each target type has its own error
            // code. Numbers are not turned into strings or the reverse, and only a complex target
            // widens its value.
            if (v->cu2 != TL_REAL) return sb_fail(3253), 1;
            tl_view_put_real(t, i, j, sb_real_at(v, 0));
            return 0;
        }
        if (t->cu2 != TL_STRING) return sb_fail(3999), 1;
        if (v->cu2 != TL_STRING) return sb_fail(3254), 1;
        if (sb_is_view(v)) {
            char buf[TL_VIEW_STRBUF];
            tl_view_put_str(t, i, j, tl_view_get_str(v, 0, 0, buf));
            return 0;
        }
        // A view cell takes text up to its first NUL.
        std::string text(tl_str_bytes(sb_slots(v)[0]), static_cast<size_t>(tl_str_len(sb_slots(v)[0])));
        tl_view_put_str(t, i, j, text.c_str());
        return 0;
    }
    switch (t->cu2) {
    case TL_REAL:
        if (v->cu2 != TL_REAL) return sb_fail(3253), 1;
        sb_dbl(t)[k] = sb_real_at(v, 0);
        return 0;
    case TL_COMPLEX: {
        double re, im;
        if (v->cu2 == TL_REAL) {
            re = sb_real_at(v, 0);
            // A real 5 is stored as the pair 5 and 0, but a missing value fills both parts, so
            // that the complex element is missing as a whole.
            im = sb_is_missing(re) ? re : 0.0;
        } else if (v->cu2 == TL_COMPLEX && !sb_is_view(v)) {
            re = sb_dbl(v)[0];
            // The source is 1 x 1, so its imaginary part sits right after its single real part, at
            // index 1.
            im = sb_dbl(v)[1];
        } else {
            return sb_fail(3250), 1;
        }
        sb_dbl(t)[k] = re;
        sb_dbl(t)[sb_elems(t) + k] = im;
        return 0;
    }
    case TL_STRING:
        if (v->cu2 != TL_STRING) return sb_fail(3254), 1;
        if (sb_is_view(v)) {
            char buf[TL_VIEW_STRBUF];
            const char* s = tl_view_get_str(v, 0, 0, buf);
            return tl_str_set(sb_slots(t), k, s, static_cast<int64_t>(strlen(s)));
        }
        return tl_str_set(sb_slots(t), k, tl_str_bytes(sb_slots(v)[0]), tl_str_len(sb_slots(v)[0]));
    case TL_POINTER:
        // A struct value is accepted for a pointer cell as well: its instance slot is shared and
        // becomes what the pointer refers to. A struct cell, in contrast, receives a copy by
        // value.
        if (sb_is_view(v) || (v->cu2 != TL_POINTER && v->cu2 != TL_STRUCT)) return sb_fail(3257), 1;
        tl_ptr_slot_set(sb_slots(t), k, sb_slots(v)[0]);
        return 0;
    case TL_STRUCT:
        if (v->cu2 != TL_STRUCT) return sb_fail(3259), 1;
        return tl_struct_assign(&sb_slots(t)[k], sb_val(sb_slots(v)[0]));
    case TL_CLASS:
        if (v->cu2 != TL_CLASS) return sb_fail(3260), 1;
        return tl_struct_assign(&sb_slots(t)[k], sb_val(sb_slots(v)[0]));
    default: return sb_fail(3999), 1;
    }
}

inline bool sb_opvars(const tl_matrix* v) { return sb_is_view(v) && tl_view_no_opvars(v); }

// A copy of v that stays put while v's own storage is written.
tl_matrix* sb_stable_copy(const tl_matrix* v)
{
    // Views are always rebuilt through the block copy. tl_dup serves only arrays whose type code
    // is TL_POINTER or higher.
    if (!sb_is_view(v) && v->cu2 >= TL_POINTER) return tl_dup(v);
    return sb_new_block(v, 0, 0, v->u1, v->u2);
}

// Releases the n entries on top and pushes r in their place.
void sb_popn_push(int n, tl_matrix* r)
{
    void* old[4];
    for (int k = 0; k < n; ++k) old[k] = tl_stk.top[-k];
    tl_stk.top -= n - 1;
    *tl_stk.top = r;
    ++r->lc;
    for (int k = 0; k < n; ++k) tl_release(old[k]);
}

// Must run before the entries are cast to tl_matrix, because a function on the stack has no such
// layout. It looks at the top n entries and changes nothing but the error code.
bool sb_any_function(int n)
{
    for (int k = 0; k < n; ++k)
        if (tl_is_function(tl_stk.top[-k])) {
            sb_fail(3102);
            return true;
        }
    return false;
}

// ---- Assignment opcodes ------------------------------------------------------

enum class sb_sub_kind { two, one, range };

// Runs one engine with v protected from t. Without the copy, assigning a two-row matrix with rows
// A and B to itself through row list (2, 1) would first write A over B and then read A again,
// giving A, A in place of B, A.
int sb_assign(sb_sub_kind kind, tl_matrix* t, const tl_matrix* v, const tl_matrix* i, const tl_matrix* j)
{
    // The value is read from a copy when it is the target itself.
    tl_matrix* copy = nullptr;
    // Only identity of the two values is tested.
    if (t == v) {
        copy = sb_stable_copy(v);
        if (!copy) return 1;
        v = copy;
    }
    int rc;
    switch (kind) {
    case sb_sub_kind::two: rc = tl_sub2_assign(t, v, i, j); break;
    case sb_sub_kind::one: rc = tl_sub1_assign(t, v, i); break;
    default: rc = tl_range_put(t, v, i); break;
    }
    if (copy) tl_free_matrix(copy);
    return rc;
}

// Operands on the stack: v, subscripts (nsub of them) and, when from_stack,
// the target between v and the subscripts.
void sb_store(sb_sub_kind kind, bool from_slot, bool pop_value)
{
    const int nsub = kind == sb_sub_kind::two ? 2 : 1;
    // The slot number is the word after the opcode. It is consumed before any check, so the
    // instruction pointer ends on the last operand word on failure too. For a target on the stack,
    // two subscripts put it at top[-2] and one puts it at top[-1].
    void* tp = from_slot ? tl_regs.frame[*++tl_regs.ip] : tl_stk.top[-nsub];
    // With two subscripts and a slot target, v lies at top[-2]; with the target on the stack it
    // lies at top[-3]. The same number is popped at the end to bring v to the top.
    const int below = nsub + (from_slot ? 0 : 1);  // entries above v
    if (sb_any_function(below + 1) || tl_is_function(tp)) {
        sb_fail(3102);
        return;
    }
    tl_matrix* t = sb_val(tp);
    tl_matrix* v = sb_val(tl_stk.top[-below]);
    tl_matrix* i = sb_val(tl_stk.top[-(nsub - 1)]);
    tl_matrix* j = nsub == 2 ? sb_val(tl_stk.top[0]) : nullptr;
    if (kind != sb_sub_kind::range && (sb_opvars(t) || sb_opvars(v) || sb_opvars(i) || (j && sb_opvars(j)))) return;
    // A target held by the stack alone is a temporary: the result of the assignment would vanish
    // with the pop, so this is refused with 3011.
    if (!from_slot && t->lc == 1) {
        sb_fail(3011);
        return;
    }
    if (sb_assign(kind, t, v, i, j)) {
        // An engine that failed without naming a reason still has to stop the machine, so a
        // general code is filled in.
        if (!tl_errcode) sb_fail(3900);
        return;
    }
    // The target and subscripts go and v stays as the value of the expression, unless the opcode
    // is one of the popping forms.
    for (int k = 0; k < below; ++k) tl_pop();
    if (pop_value) tl_pop();
}

}  // namespace

// ---- Index lists, extraction and assignment engines -----------------------------

int32_t tl_sub_index_list(int32_t* pos, int* all, const tl_matrix* op, int32_t extent)
{
    *all = 0;
    const int64_t n = sb_elems(op);
    if (n == 0) return 0;
    // Missing has this meaning only when it stands alone. In a list such as (1, .) it is larger
    // than any extent and fails with 3301.
    if (n == 1 && sb_is_missing(sb_real_at(op, 0))) {
        // The positions are written out even though *all is set, because the row side of the
        // engines has no such flag and walks the list.
        for (int32_t k = 0; k < extent; ++k) pos[k] = k;
        *all = 1;
        return extent;
    }
    const double hi = static_cast<double>(extent);
    if (!sb_is_view(op)) {
        const double* x = sb_dbl(op);
        for (int64_t k = 0; k < n; ++k) {
            // Positions may repeat and come in any order; only the range is checked. The list (3,
            // 1, 3) against extent 3 becomes 2, 0, 2.
            if (!(x[k] >= 1 && x[k] <= hi)) return sb_fail(3301), -1;
            pos[k] = static_cast<int32_t>(x[k]) - 1;
        }
        return static_cast<int32_t>(n);
    }
    for (int64_t k = 0; k < n; ++k) {
        const double x = tl_view_get_lin(op, k);
        if (!(x >= 1 && x <= hi)) return sb_fail(3301), -1;
        pos[k] = static_cast<int32_t>(x) - 1;
    }
    return static_cast<int32_t>(n);
}

// Builds a matrix of nrows x ncols, going through the rows in list order. When all_cols is set
// each row is copied as one run and cols is not read. The positions are trusted to lie inside x,
// as tl_sub_index_list delivers them.
tl_matrix* tl_sub_extract(tl_matrix* x, int32_t nrows, const int32_t* rows, int32_t ncols, int all_cols,
                          const int32_t* cols)
{
    tl_matrix* out = tl_new_matrix(x->cu2, nrows, ncols);
    // An empty selection is a valid result with the requested shape, so it is returned as made.
    if (!out || nrows == 0 || ncols == 0) return out;
    int rc = 0;
    if (sb_is_view(x)) {
        for (int32_t a = 0; a < nrows && !rc; ++a) {
            if (all_cols)
                rc = tl_copy_block(out, a, 0, x, rows[a], 0, 1, ncols);
            else
                for (int32_t b = 0; b < ncols && !rc; ++b) rc = tl_copy_elem(out, a, b, x, rows[a], cols[b]);
        }
    } else {
        // A temporary's structs and classes move over by sharing.
        const bool share = x->lc == 1;
        if (x->cu2 == TL_REAL && !all_cols) {
            double* o = sb_dbl(out);
            const double* s = sb_dbl(x);
            for (int32_t a = 0; a < nrows; ++a) {
                // Plain numbers need no call per element, and o simply runs on through the
                // row-major result. For a 3 x 2 source, rows (2, 0) and column 1 read elements 2 *
                // 2 + 1 = 5 and then 1.
                const double* row = s + int64_t(rows[a]) * x->u2;
                for (int32_t b = 0; b < ncols; ++b) *o++ = row[cols[b]];
            }
        } else {
            for (int32_t a = 0; a < nrows && !rc; ++a) {
                const int64_t dk = int64_t(a) * ncols;
                const int64_t sk = int64_t(rows[a]) * x->u2;
                if (all_cols)
                    rc = sb_copy_run(out, dk, x, sk, ncols, share);
                else
                    for (int32_t b = 0; b < ncols && !rc; ++b) rc = sb_copy_same(out, dk + b, x, sk + cols[b], share);
            }
        }
    }
    if (rc) {
        tl_free_matrix(out);
        return nullptr;
    }
    return out;
}

int tl_sub_assign_list(tl_matrix* t, const tl_matrix* v, int32_t nrows, const int32_t* rows, int32_t ncols,
                       int all_cols, const int32_t* cols)
{
    // A value is not stretched to fit: the shapes must agree exactly, also when a single number is
    // assigned to several cells.
    if (v->u1 != nrows || v->u2 != ncols) return sb_fail(3301), 1;
    if (sb_direct_pair(t, v)) {
        for (int32_t a = 0; a < nrows; ++a) {
            // Only t is addressed through the lists; v is read straight through. If a position
            // occurs twice the later element wins: with rows (0, 0), the second row of v is what
            // remains in row 0.
            const int64_t dk = int64_t(rows[a]) * t->u2;
            const int64_t sk = int64_t(a) * ncols;
            if (all_cols) {
                if (sb_copy_run(t, dk, v, sk, ncols, false)) return 1;
                continue;
            }
            for (int32_t b = 0; b < ncols; ++b)
                if (sb_copy_same(t, dk + cols[b], v, sk + b, false)) return 1;
        }
        return 0;
    }
    for (int32_t a = 0; a < nrows; ++a) {
        if (all_cols) {
            if (ncols && tl_copy_block(t, rows[a], 0, v, a, 0, 1, ncols)) return 1;
            continue;
        }
        for (int32_t b = 0; b < ncols; ++b)
            if (tl_copy_elem(t, rows[a], cols[b], v, a, b)) return 1;
    }
    return 0;
}

// With two 1 x 1 subscripts, missing or not, one of four shapes is assigned: a cell, a column, a
// row or everything, and a wrong shape gives 3200. Other subscripts are resolved into lists first,
// and a shape mismatch there is reported as 3301 by tl_sub_assign_list.
int tl_sub2_assign(tl_matrix* t, const tl_matrix* v, const tl_matrix* i, const tl_matrix* j)
{
    if (i->cu2 != TL_REAL || j->cu2 != TL_REAL) return sb_fail(3253), 1;
    if (sb_is_scalar(i) && sb_is_scalar(j)) {
        const int32_t r = sb_scalar_pos(i, t->u1);
        if (r == -2) return 1;
        const int32_t c = sb_scalar_pos(j, t->u2);
        if (c == -2) return 1;
        if (r >= 0 && c >= 0) {
            if (!sb_is_scalar(v)) return sb_fail(3200), 1;
            return sb_put_one(t, r, c, v);
        }
        if (c >= 0) {
            if (v->u1 != t->u1 || v->u2 != 1) return sb_fail(3200), 1;
            return sb_copy_block(t, 0, c, v, 0, 0, t->u1, 1);
        }
        if (r >= 0) {
            if (v->u1 != 1 || v->u2 != t->u2) return sb_fail(3200), 1;
            return sb_copy_block(t, r, 0, v, 0, 0, 1, t->u2);
        }
        if (v->u1 != t->u1 || v->u2 != t->u2) return sb_fail(3200), 1;
        return sb_copy_block(t, 0, 0, v, 0, 0, t->u1, t->u2);
    }
    // A subscript must have one row or one column. An empty 1 x 0 or 0 x 1 list passes and selects
    // nothing, while 0 x 0 is refused.
    if (!sb_is_vector(i) || !sb_is_vector(j)) return sb_fail(3301), 1;
    sb_index_buf rb, cb;
    int rall = 0, call = 0;
    // Both lists are complete before the first cell is written, so a bad position leaves t
    // untouched. The row flag is not passed on, since the list already covers every row.
    const int32_t nr = sb_build_list(rb, &rall, i, t->u1, true);
    if (nr < 0) return 1;
    const int32_t nc = sb_build_list(cb, &call, j, t->u2, true);
    if (nc < 0) return 1;
    return tl_sub_assign_list(t, v, nr, rb.p, nc, call, cb.p);
}

int tl_sub1_assign(tl_matrix* t, const tl_matrix* v, const tl_matrix* i)
{
    if (!sb_is_vector(t) || !sb_is_vector(i)) return sb_fail(3201), 1;
    if (i->cu2 != TL_REAL) return sb_fail(3253), 1;
    const int64_t n = sb_elems(t);
    if (sb_elems(i) == 1) {
        const int32_t p = sb_scalar_pos(i, n);
        if (p == -2) return 1;
        if (p == -1) {
            if (v->u1 != t->u1 || v->u2 != t->u2) return sb_fail(3200), 1;
            return sb_copy_block(t, 0, 0, v, 0, 0, t->u1, t->u2);
        }
        if (!sb_is_scalar(v)) return sb_fail(3200), 1;
        // The position along the vector becomes a column for a row vector and a row for a column
        // vector. A 1 x 1 target counts as a row, where p can only be 0.
        return t->u1 == 1 ? sb_put_one(t, 0, p, v) : sb_put_one(t, p, 0, v);
    }
    const bool row = t->u1 == 1;
    // The direction of v must match that of t; the direction of the subscript does not matter. For
    // a 1 x 5 target and positions (2, 4), v must be 1 x 2 and fills columns 1 and 3. Its length
    // is checked later against the list.
    if (row ? v->u1 != 1 : v->u2 != 1) return sb_fail(3200), 1;
    sb_index_buf lb;
    int all = 0;
    const int32_t cnt = sb_build_list(lb, &all, i, static_cast<int32_t>(n));
    if (cnt < 0) return 1;
    const int32_t zero = 0;
    if (row) return tl_sub_assign_list(t, v, 1, &zero, cnt, all, lb.p);
    return tl_sub_assign_list(t, v, cnt, lb.p, 1, 0, &zero);
}

// ---- Reading opcodes -------------------------------------------------------------

void tl_op_sub2_get()
{
    if (sb_any_function(3)) return;
    tl_matrix* x = sb_val(tl_stk.top[-2]);
    tl_matrix* i = sb_val(tl_stk.top[-1]);
    tl_matrix* j = sb_val(tl_stk.top[0]);
    if (i->cu2 != TL_REAL || j->cu2 != TL_REAL) return sb_fail(3253);
    if (sb_opvars(i) || sb_opvars(j)) return;
    tl_matrix* r;
    // Two 1 x 1 subscripts avoid building lists. Here a and b are -1 for a missing subscript, so
    // the signs choose between one element, a row, a column and a full copy.
    if (sb_is_scalar(i) && sb_is_scalar(j)) {
        const int32_t a = sb_scalar_pos(i, x->u1);
        if (a == -2) return;
        const int32_t b = sb_scalar_pos(j, x->u2);
        if (b == -2) return;
        if (a >= 0 && b >= 0)
            r = sb_read_one(x, a, b);
        else if (a >= 0)
            r = sb_new_block(x, a, 0, 1, x->u2);
        else if (b >= 0)
            r = sb_new_block(x, 0, b, x->u1, 1);
        else
            r = sb_new_block(x, 0, 0, x->u1, x->u2);
    } else {
        if (!sb_is_vector(i) || !sb_is_vector(j)) return sb_fail(3301);
        sb_index_buf rb, cb;
        int rall = 0, call = 0;
        const int32_t nr = sb_build_list(rb, &rall, i, x->u1);
        if (nr < 0) return;
        const int32_t nc = sb_build_list(cb, &call, j, x->u2);
        if (nc < 0) return;
        // x is still on the stack here, so its count tells tl_sub_extract whether the stack is its
        // only holder and its instances may be shared.
        r = tl_sub_extract(x, nr, rb.p, nc, call, cb.p);
    }
    if (!r) {
        if (!tl_errcode) sb_fail(3900);
        return;
    }
    sb_popn_push(3, r);
}

void tl_op_sub1_get()
{
    if (sb_any_function(2)) return;
    tl_matrix* x = sb_val(tl_stk.top[-1]);
    tl_matrix* i = sb_val(tl_stk.top[0]);
    if (!sb_is_vector(x) || !sb_is_vector(i)) return sb_fail(3201);
    if (i->cu2 != TL_REAL) return sb_fail(3253);
    if (sb_opvars(i)) return;
    tl_matrix* r;
    const int64_t n = sb_elems(x);
    if (sb_elems(i) == 1) {
        const int32_t p = sb_scalar_pos(i, n);
        if (p == -2) return;
        if (p == -1)
            r = sb_new_block(x, 0, 0, x->u1, x->u2);
        else
            r = x->u1 == 1 ? sb_read_one(x, 0, p) : sb_read_one(x, p, 0);
    } else {
        sb_index_buf lb;
        int all = 0;
        const int32_t cnt = sb_build_list(lb, &all, i, static_cast<int32_t>(n));
        if (cnt < 0) return;
        const int32_t zero = 0;
        // A vector is treated as a matrix with a single row or column: zero serves as the
        // one-entry list for the dimension that has only position 0.
        r = x->u1 == 1 ? tl_sub_extract(x, 1, &zero, cnt, all, lb.p) : tl_sub_extract(x, cnt, lb.p, 1, 0, &zero);
    }
    if (!r) {
        if (!tl_errcode) sb_fail(3900);
        return;
    }
    sb_popn_push(2, r);
}

void tl_op_sub2_store_slot() { sb_store(sb_sub_kind::two, true, false); }
void tl_op_sub2_store_slot_pop() { sb_store(sb_sub_kind::two, true, true); }
void tl_op_sub1_store_slot() { sb_store(sb_sub_kind::one, true, false); }
void tl_op_sub1_store_slot_pop() { sb_store(sb_sub_kind::one, true, true); }
void tl_op_sub2_store() { sb_store(sb_sub_kind::two, false, false); }
void tl_op_sub1_store() { sb_store(sb_sub_kind::one, false, false); }

// ---- Range subscripts -----------------------------------------------------------

namespace {

constexpr double sb_RANGE_MAX = 2147483620;

// A range position as a 0-based index below dim: -1 for open (missing),
// -2 with 3301 when outside.
int32_t sb_range_index(double p, int64_t dim)
{
    if (sb_is_missing(p)) return -1;
    // The upper bound is tested on the double, before the conversion, because converting a number
    // that does not fit the integer is undefined.
    if (!(p > 0 && p <= sb_RANGE_MAX)) return sb_fail(3301), -2;
    const int64_t k = static_cast<int64_t>(p) - 1;
    // The lower test matters for fractions: 0.5 passes p > 0 but becomes 0 - 1 = -1, which would
    // otherwise be taken for an open end.
    if (k < 0 || k >= dim) return sb_fail(3301), -2;
    return static_cast<int32_t>(k);
}

// The checks every range opcode makes on the range matrix first.
bool sb_range_matrix_ok(const tl_matrix* r)
{
    // The range code reads the matrix through its element array, which a view does not have.
    if (sb_is_view(r)) return sb_fail(3103), false;
    if (r->cu2 != TL_REAL) return sb_fail(3253), false;
    return true;
}

// The element of a real array x that a one-row range matrix names, as a
// linear position; -1 when the quick path does not apply.
int64_t sb_single_pos(const tl_matrix* x, const tl_matrix* r)
{
    // A result of -1 is not an error: the caller goes on to tl_range_bounds, which handles open
    // ends and reports bad positions. For r = (2, 3) and an x with 4 columns the answer is 1 * 4 +
    // 2 = 6. r must be a real array with one row.
    const double* p = sb_dbl(r);
    if (r->u2 == 2) {
        if (!(p[0] >= 1 && p[0] <= sb_RANGE_MAX && p[1] >= 1 && p[1] <= sb_RANGE_MAX)) return -1;
        const int64_t i = static_cast<int64_t>(p[0]) - 1, j = static_cast<int64_t>(p[1]) - 1;
        if (i >= x->u1 || j >= x->u2) return -1;
        return i * x->u2 + j;
    }
    if (r->u2 != 1 || !sb_is_vector(x) || !(p[0] >= 1 && p[0] <= sb_RANGE_MAX)) return -1;
    const int64_t k = static_cast<int64_t>(p[0]) - 1;
    return k < sb_elems(x) ? k : -1;
}

inline bool sb_stepped_break()
{
    // Counts a step of the machine and stops the operation if an error code is set afterwards. The
    // quick single-element paths return before reaching this.
    tl_count_step();
    return tl_errcode != 0;
}

}  // namespace

int tl_range_bounds(tl_range_box* box, const tl_matrix* x, const tl_matrix* r)
{
    // One column addresses a vector and two columns a matrix; one row names a single place and two
    // rows name the first and last corner.
    if (r->u1 < 1 || r->u1 > 2 || r->u2 < 1 || r->u2 > 2) return sb_fail(3301), 1;
    const double* p = sb_dbl(r);
    const int64_t m = x->u1, n = x->u2;
    int32_t fr, fc, lr, lc;
    if (r->u2 == 1) {
        const int32_t first = sb_range_index(p[0], x->u1 == 1 ? n : m);
        if (x->u1 != 1 && x->u2 != 1) return sb_fail(3301), 1;
        if (first == -2) return 1;
        // With one row both ends are the same, so a missing entry leaves both open and selects the
        // whole dimension. On a 3 x 4 matrix, (2, .) gives row 1 and columns 0 to 3.
        int32_t last = first;
        if (r->u1 == 2 && (last = sb_range_index(p[1], x->u1 == 1 ? n : m)) == -2) return 1;
        if (x->u1 == 1) {
            fr = lr = 0;
            fc = first;
            lc = last;
        } else {
            fc = lc = 0;
            fr = first;
            lr = last;
        }
    } else {
        if ((fr = sb_range_index(p[0], m)) == -2 || (fc = sb_range_index(p[1], n)) == -2) return 1;
        lr = fr;
        lc = fc;
        if (r->u1 == 2 && ((lr = sb_range_index(p[2], m)) == -2 || (lc = sb_range_index(p[3], n)) == -2)) return 1;
    }
    if (fr == -1) fr = 0;
    if (fc == -1) fc = 0;
    if (lr == -1) lr = static_cast<int32_t>(m - 1);
    if (lc == -1) lc = static_cast<int32_t>(n - 1);
    // Reversed corners fail, and so does an open range over a dimension of size 0, where last
    // becomes -1 and first 0. A box therefore holds at least one cell, and it is written only on
    // success.
    if (lr < fr || lc < fc) return sb_fail(3301), 1;
    box->first_row = fr;
    box->first_col = fc;
    box->last_row = lr;
    box->last_col = lc;
    return 0;
}

int tl_range_put(tl_matrix* t, const tl_matrix* v, const tl_matrix* r)
{
    if (!sb_range_matrix_ok(r)) return 1;
    // One number into one cell of a real array is handled without bounds or block copying. If
    // sb_single_pos declines, nothing has been changed and the full path decides.
    if (!sb_is_view(t) && t->cu2 == TL_REAL && !sb_is_view(v) && v->cu2 == TL_REAL && sb_is_scalar(v) && r->u1 == 1) {
        const int64_t k = sb_single_pos(t, r);
        if (k >= 0) {
            sb_dbl(t)[k] = sb_dbl(v)[0];
            return 0;
        }
    }
    if (sb_stepped_break()) return 1;
    tl_range_box b;
    if (tl_range_bounds(&b, t, r)) return 1;
    const int32_t nr = b.last_row - b.first_row + 1, nc = b.last_col - b.first_col + 1;
    // Both corners are included, hence the + 1 above: rows 1 to 2 need a value with 2 rows.
    if (v->u1 != nr || v->u2 != nc) return sb_fail(3301), 1;
    return sb_copy_block(t, b.first_row, b.first_col, v, 0, 0, nr, nc);
}

void tl_op_range_get()
{
    if (sb_any_function(2)) return;
    tl_matrix* x = sb_val(tl_stk.top[-1]);
    tl_matrix* r = sb_val(tl_stk.top[0]);
    if (!sb_range_matrix_ok(r)) return;
    if (!sb_is_view(x) && x->cu2 == TL_REAL && r->u1 == 1) {
        const int64_t k = sb_single_pos(x, r);
        if (k >= 0) {
            // The element is copied into a new value before the operands are popped, so x may be a
            // temporary that disappears with them. If no value can be made the stack stays as it
            // is.
            tl_matrix* e = tl_new_real(sb_dbl(x)[k]);
            if (e) tl_pop2_push(e);
            return;
        }
    }
    if (sb_stepped_break()) return;
    tl_range_box b;
    if (tl_range_bounds(&b, x, r)) return;
    tl_matrix* out =
        sb_new_block(x, b.first_row, b.first_col, b.last_row - b.first_row + 1, b.last_col - b.first_col + 1);
    if (!out) {
        if (!tl_errcode) sb_fail(3900);
        return;
    }
    tl_pop2_push(out);
}

void tl_op_range_store_slot() { sb_store(sb_sub_kind::range, true, false); }
void tl_op_range_store_slot_pop() { sb_store(sb_sub_kind::range, true, true); }
void tl_op_range_store() { sb_store(sb_sub_kind::range, false, false); }

// Only the entries for these opcodes are set, and the rest of the table is left alone. The table
// must have room up to the largest opcode used here.
void tl_ops_sub_fill(tl_op_handler* t)
{
    t[TL_OP_SUB2_GET] = tl_op_sub2_get;
    t[TL_OP_SUB2_STORE_SLOT] = tl_op_sub2_store_slot;
    t[TL_OP_SUB1_GET] = tl_op_sub1_get;
    t[TL_OP_SUB1_STORE_SLOT] = tl_op_sub1_store_slot;
    t[TL_OP_SUB2_STORE_SLOT_POP] = tl_op_sub2_store_slot_pop;
    t[TL_OP_SUB1_STORE_SLOT_POP] = tl_op_sub1_store_slot_pop;
    t[TL_OP_SUB1_STORE] = tl_op_sub1_store;
    t[TL_OP_SUB2_STORE] = tl_op_sub2_store;
    t[TL_OP_RANGE_GET] = tl_op_range_get;
    t[TL_OP_RANGE_STORE_SLOT] = tl_op_range_store_slot;
    t[TL_OP_RANGE_STORE_SLOT_POP] = tl_op_range_store_slot_pop;
    t[TL_OP_RANGE_STORE] = tl_op_range_store;
}

/*
 * Reads and writes parts of matrices named by one subscript, by two, or by a range matrix of
 * corner positions. The reading handlers take the container and its subscripts from the operand
 * stack, build a complete new matrix and only then replace the operands with it. The writing
 * handlers all run through store, which finds the target in a frame slot or on the stack, and
 * assign, which picks the engine for the kind of subscript. Both directions turn 1-based values
 * into checked 0-based row-major positions, with a missing value standing for the whole extent.
 * Block copies go straight between arrays of one element type and through tl_copy_block or
 * tl_copy_elem otherwise. A failure leaves its code in the shared tl_errcode and the operands on
 * the stack.
 */
#include "trelm/tl_ops_sub.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/missing.h"
#include "trelm/tl_copy.h"
#include "trelm/tl_opcodes.h"
#include "trelm/tl_view.h"
#include "trelm/tl_vmstate.h"

namespace {

tl_vm_regs& R = tl_regs;

inline tl_matrix* val(void* p) { return static_cast<tl_matrix*>(p); }
// The data pointer has no type of its own: dbl fits real and complex arrays, slots fits arrays
// whose elements are pointers (strings, pointers, structs, classes). Test cu2 before choosing one,
// and go through the tl_view_ functions when is_view holds.
inline double* dbl(const tl_matrix* v) { return static_cast<double*>(v->data); }
inline void** slots(const tl_matrix* v) { return static_cast<void**>(v->data); }
// Widened before multiplying, so that the product of two large 32-bit extents does not overflow.
inline int64_t elems(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
inline bool is_view(const tl_matrix* v) { return v->cu3 != 0; }
inline bool is_scalar(const tl_matrix* v) { return v->u1 == 1 && v->u2 == 1; }
inline bool is_vector(const tl_matrix* v) { return v->u1 == 1 || v->u2 == 1; }
// Every value from MV_SYS upward counts as missing, not just one. A NaN does not, as it fails the
// comparison; the range checks below have to reject it.
inline bool is_missing(double x) { return x >= MV_SYS; }

// Returns nothing, so "return fail(code), 1" sets the code and then yields the value after the
// comma. It overwrites an earlier code, which is why callers test tl_errcode before falling back
// to 3900.
inline void fail(int32_t code) { tl_errcode = code; }

// Element k (row-major) of a real value, array or view.
inline double real_at(const tl_matrix* v, int64_t k) { return is_view(v) ? tl_view_get_lin(v, k) : dbl(v)[k]; }

// Positions up to 100 live on the C stack; longer lists for the operation.
struct index_buf {
    int32_t local[100];
    std::unique_ptr<int32_t[]> heap;
    // Points into the object itself while local is in use, so an index_buf must stay where it was
    // declared and be passed by reference; a moved one would still point at the old array.
    int32_t* p = local;

    // Makes p good for n positions. 100 entries still fit local and 101 go to the heap, unless
    // always_alloc forces the heap for short lists too. After a false return p has not been
    // enlarged, so the caller must not write through it.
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
int32_t build_list(index_buf& buf, int* all, const tl_matrix* op, int32_t extent, bool always_alloc = false)
{
    const int64_t n = elems(op);
    // The count is handed back as an int32_t with -1 for failure, so a longer list could not be
    // reported.
    if (n > 2147483647) {
        tl_fail_msg(3900, "unable to allocate working space");
        return -1;
    }
    // Room for the larger of the two: a single missing subscript has one element but expands to
    // extent positions, so against 500 rows it needs 500 entries, not 1.
    if (!buf.reserve(n > extent ? n : extent, always_alloc)) return -1;
    return tl_sub_index_list(buf.p, all, op, extent);
}

// A 1 x 1 subscript read as a 0-based position within extent: -1 for
// missing (all), -2 with 3301 when outside 1..extent.
int32_t scalar_pos(const tl_matrix* op, int64_t extent)
{
    const double x = real_at(op, 0);
    // Has to come before the range test, which would treat a missing value as an ordinary number
    // and never report it as "all".
    if (is_missing(x)) return -1;
    // Written as a negated "inside" test so that NaN fails as well. The comparison precedes
    // truncation: with extent 3, 2.9 is accepted and becomes position 1, while 3.5 is refused.
    if (!(x >= 1 && x <= static_cast<double>(extent))) {
        fail(3301);
        return -2;
    }
    return static_cast<int32_t>(x) - 1;
}

// Copies element sk of array src into element dk of array dst, both of one
// element type. Pointers are shared; struct and class instances shared
// when share is set, else copied by value.
int copy_same(tl_matrix* dst, int64_t dk, const tl_matrix* src, int64_t sk, bool share)
{
    switch (dst->cu2) {
    case TL_REAL: dbl(dst)[dk] = dbl(src)[sk]; return 0;
    case TL_COMPLEX:
        // Complex arrays hold all real parts first and all imaginary parts after them. In a 2 x 3
        // array, element 4 has its real part at 4 and its imaginary part at 6 + 4 = 10. The offset
        // is taken from each array's own element count, as the two may differ in size.
        dbl(dst)[dk] = dbl(src)[sk];
        dbl(dst)[elems(dst) + dk] = dbl(src)[elems(src) + sk];
        return 0;
    case TL_STRING: {
        const void* s = slots(src)[sk];
        return tl_str_set(slots(dst), dk, tl_str_bytes(s), tl_str_len(s));
    }
    case TL_POINTER: tl_ptr_slot_set(slots(dst), dk, slots(src)[sk]); return 0;
    case TL_STRUCT:
    case TL_CLASS:
        // Sharing puts the same instance in both slots, so a later change through one shows in the
        // other. Pass share only where that is wanted, as in read_one, or where the source is
        // about to go away.
        if (share) {
            tl_ptr_slot_set(slots(dst), dk, slots(src)[sk]);
            return 0;
        }
        return tl_struct_assign(&slots(dst)[dk], val(slots(src)[sk]));
    default: fail(3999); return 1;
    }
}

// Copies n consecutive elements of one row; real rows as one memory copy.
int copy_run(tl_matrix* dst, int64_t dk, const tl_matrix* src, int64_t sk, int64_t n, bool share)
{
    if (dst->cu2 == TL_REAL) {
        if (n) memmove(dbl(dst) + dk, dbl(src) + sk, static_cast<size_t>(n) * sizeof(double));
        return 0;
    }
    for (int64_t k = 0; k < n; ++k)
        if (copy_same(dst, dk + k, src, sk + k, share)) return 1;
    return 0;
}

// Element types that two arrays exchange directly.
inline bool direct_pair(const tl_matrix* dst, const tl_matrix* src)
{
    // Equal type codes are not enough: a view has no element array to index, and TL_TMP has no
    // case in copy_same.
    return !is_view(dst) && !is_view(src) && dst->cu2 == src->cu2 && dst->cu2 != TL_TMP;
}

// Copies the nr x nc block of src at (r1, c1) into dst at (r0, c0): arrays
// of one element type directly (structs by value), anything else by the
// general block copy.
int copy_block(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1, int32_t nr,
               int32_t nc)
{
    if (nr == 0 || nc == 0) return 0;
    if (!direct_pair(dst, src)) return tl_copy_block(dst, r0, c0, src, r1, c1, nr, nc);
    for (int32_t a = 0; a < nr; ++a) {
        // Row-major offset, computed with each matrix's own column count: row 1, column 2 is
        // element 5 in a 3-column array but element 12 in a 10-column one.
        const int64_t dk = int64_t(r0 + a) * dst->u2 + c0;
        const int64_t sk = int64_t(r1 + a) * src->u2 + c1;
        if (copy_run(dst, dk, src, sk, nc, false)) return 1;
    }
    return 0;
}

// A new array of x's element type holding x's block; NULL on failure.
tl_matrix* new_block(const tl_matrix* x, int32_t r, int32_t c, int32_t nr, int32_t nc)
{
    tl_matrix* out = tl_new_matrix(x->cu2, nr, nc);
    if (!out) return nullptr;
    // The copy can fail halfway, for instance on a string; the partly filled array is freed here,
    // so callers see either a complete block or NULL.
    if (copy_block(out, 0, 0, x, r, c, nr, nc)) {
        tl_free_matrix(out);
        return nullptr;
    }
    return out;
}

// Element (i, j) of x as a new 1 x 1 value: numbers and strings copied,
// pointers, structs and classes shared (a class element is borrowed).
tl_matrix* read_one(const tl_matrix* x, int32_t i, int32_t j)
{
    if (is_view(x)) {
        if (x->cu2 == TL_REAL) return tl_new_real(tl_view_get_real(x, i, j));
        if (x->cu2 != TL_STRING) {
            fail(3999);
            return nullptr;
        }
        // The text may lie in this local buffer, so it is copied into the new value before the
        // function returns.
        char buf[TL_VIEW_STRBUF];
        const char* s = tl_view_get_str(x, i, j, buf);
        tl_matrix* out = tl_new_matrix(TL_STRING, 1, 1);
        if (out && tl_str_set(slots(out), 0, s, static_cast<int64_t>(strlen(s)))) {
            tl_free_matrix(out);
            return nullptr;
        }
        return out;
    }
    if (x->cu2 == TL_REAL) return tl_new_real(dbl(x)[int64_t(i) * x->u2 + j]);
    // Relies on the numeric order of the type codes, with TL_CLASS as the lowest and TL_REAL as
    // the highest that can be read. A new element type has to fall between them and needs a case
    // in copy_same.
    if (x->cu2 < TL_CLASS || x->cu2 > TL_REAL || x->cu2 == TL_TMP) {
        fail(3999);
        return nullptr;
    }
    tl_matrix* out = tl_new_matrix(x->cu2, 1, 1);
    if (!out) return nullptr;
    if (copy_same(out, 0, x, int64_t(i) * x->u2 + j, true)) {
        tl_free_matrix(out);
        return nullptr;
    }
    if (x->cu2 == TL_CLASS) out->al = 2;
    return out;
}

// Writes the 1 x 1 value v into cell (i, j) of t under the element rules.
int put_one(tl_matrix* t, int32_t i, int32_t j, const tl_matrix* v)
{
    const int64_t k = int64_t(i) * t->u2 + j;
    if (is_view(t)) {
        // A view accepts only real and string cells, and the value must already be of the same
        // kind; nothing is converted between numbers and text.
        if (t->cu2 == TL_REAL) {
            if (v->cu2 != TL_REAL) return fail(3253), 1;
            tl_view_put_real(t, i, j, real_at(v, 0));
            return 0;
        }
        if (t->cu2 != TL_STRING) return fail(3999), 1;
        if (v->cu2 != TL_STRING) return fail(3254), 1;
        if (is_view(v)) {
            char buf[TL_VIEW_STRBUF];
            tl_view_put_str(t, i, j, tl_view_get_str(v, 0, 0, buf));
            return 0;
        }
        // A view cell takes text up to its first NUL.
        std::string text(tl_str_bytes(slots(v)[0]), static_cast<size_t>(tl_str_len(slots(v)[0])));
        tl_view_put_str(t, i, j, text.c_str());
        return 0;
    }
    switch (t->cu2) {
    case TL_REAL:
        if (v->cu2 != TL_REAL) return fail(3253), 1;
        dbl(t)[k] = real_at(v, 0);
        return 0;
    case TL_COMPLEX: {
        double re, im;
        if (v->cu2 == TL_REAL) {
            re = real_at(v, 0);
            // A real value stored in a complex cell gets imaginary part 0, but a missing one makes
            // both parts missing, so the cell does not end up half missing.
            im = is_missing(re) ? re : 0.0;
        } else if (v->cu2 == TL_COMPLEX && !is_view(v)) {
            // v is 1 x 1, so its imaginary part directly follows the real one; in t it lies
            // elems(t) further on.
            re = dbl(v)[0];
            im = dbl(v)[1];
        } else {
            return fail(3250), 1;
        }
        dbl(t)[k] = re;
        dbl(t)[elems(t) + k] = im;
        return 0;
    }
    case TL_STRING:
        if (v->cu2 != TL_STRING) return fail(3254), 1;
        if (is_view(v)) {
            char buf[TL_VIEW_STRBUF];
            const char* s = tl_view_get_str(v, 0, 0, buf);
            return tl_str_set(slots(t), k, s, static_cast<int64_t>(strlen(s)));
        }
        return tl_str_set(slots(t), k, tl_str_bytes(slots(v)[0]), tl_str_len(slots(v)[0]));
    case TL_POINTER:
        // A pointer cell also takes a struct value. The slot then refers to that same instance,
        // whereas the struct and class cases below go through tl_struct_assign.
        if (is_view(v) || (v->cu2 != TL_POINTER && v->cu2 != TL_STRUCT)) return fail(3257), 1;
        tl_ptr_slot_set(slots(t), k, slots(v)[0]);
        return 0;
    case TL_STRUCT:
        if (v->cu2 != TL_STRUCT) return fail(3259), 1;
        return tl_struct_assign(&slots(t)[k], val(slots(v)[0]));
    case TL_CLASS:
        if (v->cu2 != TL_CLASS) return fail(3260), 1;
        return tl_struct_assign(&slots(t)[k], val(slots(v)[0]));
    default: return fail(3999), 1;
    }
}

// Callers return at once when this is true and set no code themselves, so an error code, if any,
// has to come from tl_view_no_opvars.
inline bool opvars(const tl_matrix* v) { return is_view(v) && tl_view_no_opvars(v); }

// A copy of v that stays put while v's own storage is written.
tl_matrix* stable_copy(const tl_matrix* v)
{
    if (!is_view(v) && v->cu2 >= TL_POINTER) return tl_dup(v);
    // For a view this produces an ordinary array, since new_block always allocates one.
    return new_block(v, 0, 0, v->u1, v->u2);
}

// Releases the n entries on top and pushes r in their place.
void popn_push(int n, tl_matrix* r)
{
    // Holds at most four entries, which bounds n. With n = 3 the top drops by 2 and r lands where
    // the deepest operand was.
    void* old[4];
    for (int k = 0; k < n; ++k) old[k] = tl_stk.top[-k];
    tl_stk.top -= n - 1;
    *tl_stk.top = r;
    // r is counted and in place before the old entries are released, so the stack does not refer
    // to a freed matrix while tl_release runs.
    ++r->lc;
    for (int k = 0; k < n; ++k) tl_release(old[k]);
}

// Checks the n top entries. Handlers call it before reading an entry as a matrix, so a function on
// the stack is refused with 3102 and its fields are not touched.
bool any_function(int n)
{
    for (int k = 0; k < n; ++k)
        if (tl_is_function(tl_stk.top[-k])) {
            fail(3102);
            return true;
        }
    return false;
}

// ---- Assignment opcodes ------------------------------------------------------

enum class sub_kind { two, one, range };

int assign(sub_kind kind, tl_matrix* t, const tl_matrix* v, const tl_matrix* i, const tl_matrix* j)
{
    // The value is read from a copy when it is the target itself.
    tl_matrix* copy = nullptr;
    // Without the copy, elements would be read after being overwritten. Storing {10, 20, 30} into
    // itself at positions 3, 2, 1 writes 10 to the third cell and 20 to the second, then reads the
    // third cell for the first and finds 10, not 30.
    if (t == v) {
        copy = stable_copy(v);
        if (!copy) return 1;
        v = copy;
    }
    int rc;
    switch (kind) {
    case sub_kind::two: rc = tl_sub2_assign(t, v, i, j); break;
    case sub_kind::one: rc = tl_sub1_assign(t, v, i); break;
    default: rc = tl_range_put(t, v, i); break;
    }
    if (copy) tl_free_matrix(copy);
    return rc;
}

// Operands on the stack: v, subscripts (nsub of them) and, when from_stack,
// the target between v and the subscripts.
void store(sub_kind kind, bool from_slot, bool pop_value)
{
    const int nsub = kind == sub_kind::two ? 2 : 1;
    // The slot number is the next word of the instruction stream. Reading it moves R.ip, and that
    // happens before the checks, so the operand word is consumed even when the store fails.
    void* tp = from_slot ? R.frame[*++R.ip] : tl_stk.top[-nsub];
    const int below = nsub + (from_slot ? 0 : 1);  // entries above v
    if (any_function(below + 1) || tl_is_function(tp)) {
        fail(3102);
        return;
    }
    tl_matrix* t = val(tp);
    // From a slot with two subscripts the stack is v, i, j and v is at top[-2]; with the target on
    // the stack it is v, t, i, j and v is at top[-3].
    tl_matrix* v = val(tl_stk.top[-below]);
    tl_matrix* i = val(tl_stk.top[-(nsub - 1)]);
    tl_matrix* j = nsub == 2 ? val(tl_stk.top[0]) : nullptr;
    if (kind != sub_kind::range && (opvars(t) || opvars(v) || opvars(i) || (j && opvars(j)))) return;
    // A count of 1 means that only the stack holds this target, so the stored value would vanish
    // with the pop below; this is refused with 3011.
    if (!from_slot && t->lc == 1) {
        fail(3011);
        return;
    }
    if (assign(kind, t, v, i, j)) {
        if (!tl_errcode) fail(3900);
        return;
    }
    // Drops the subscripts and a target taken from the stack. v stays on top as the value of the
    // assignment unless the opcode asks for it to go too.
    for (int k = 0; k < below; ++k) tl_pop();
    if (pop_value) tl_pop();
}

}  // namespace

// ---- Index lists, extraction and assignment engines -----------------------------

int32_t tl_sub_index_list(int32_t* pos, int* all, const tl_matrix* op, int32_t extent)
{
    *all = 0;
    const int64_t n = elems(op);
    if (n == 0) return 0;
    // Missing means "all" only as the sole element; in a longer list it is range-checked like any
    // other value. The positions are still written out, so callers that ignore the flag can use
    // the list as it is.
    if (n == 1 && is_missing(real_at(op, 0))) {
        for (int32_t k = 0; k < extent; ++k) pos[k] = k;
        *all = 1;
        return extent;
    }
    const double hi = static_cast<double>(extent);
    if (!is_view(op)) {
        const double* x = dbl(op);
        for (int64_t k = 0; k < n; ++k) {
            // Order and repeats are kept: {3, 1, 1} becomes 2, 0, 0. Reading then returns the
            // element twice, and when assigning the last value written wins.
            if (!(x[k] >= 1 && x[k] <= hi)) return fail(3301), -1;
            pos[k] = static_cast<int32_t>(x[k]) - 1;
        }
        return static_cast<int32_t>(n);
    }
    for (int64_t k = 0; k < n; ++k) {
        const double x = tl_view_get_lin(op, k);
        if (!(x >= 1 && x <= hi)) return fail(3301), -1;
        pos[k] = static_cast<int32_t>(x) - 1;
    }
    return static_cast<int32_t>(n);
}

// Expects positions already checked against x, as tl_sub_index_list delivers them, and does no
// range test itself. cols is not read when all_cols is set; ncols must then be x's full column
// count. An empty list gives an empty matrix, not an error.
tl_matrix* tl_sub_extract(tl_matrix* x, int32_t nrows, const int32_t* rows, int32_t ncols, int all_cols,
                          const int32_t* cols)
{
    tl_matrix* out = tl_new_matrix(x->cu2, nrows, ncols);
    if (!out || nrows == 0 || ncols == 0) return out;
    int rc = 0;
    if (is_view(x)) {
        for (int32_t a = 0; a < nrows && !rc; ++a) {
            if (all_cols)
                rc = tl_copy_block(out, a, 0, x, rows[a], 0, 1, ncols);
            else
                for (int32_t b = 0; b < ncols && !rc; ++b) rc = tl_copy_elem(out, a, b, x, rows[a], cols[b]);
        }
    } else {
        // A temporary's structs and classes move over by sharing.
        const bool share = x->lc == 1;
        // Real elements picked by column need no type switch per element. With all columns wanted,
        // the other branch is used because copy_run moves a whole row at once.
        if (x->cu2 == TL_REAL && !all_cols) {
            double* o = dbl(out);
            const double* s = dbl(x);
            for (int32_t a = 0; a < nrows; ++a) {
                const double* row = s + int64_t(rows[a]) * x->u2;
                for (int32_t b = 0; b < ncols; ++b) *o++ = row[cols[b]];
            }
        } else {
            for (int32_t a = 0; a < nrows && !rc; ++a) {
                const int64_t dk = int64_t(a) * ncols;
                const int64_t sk = int64_t(rows[a]) * x->u2;
                if (all_cols)
                    rc = copy_run(out, dk, x, sk, ncols, share);
                else
                    for (int32_t b = 0; b < ncols && !rc; ++b) rc = copy_same(out, dk + b, x, sk + cols[b], share);
            }
        }
    }
    if (rc) {
        tl_free_matrix(out);
        return nullptr;
    }
    return out;
}

// Stores v at the crossings of the listed rows and columns of t: v's element (a, b) goes to
// (rows[a], cols[b]). v must have exactly that shape, as a single value is not spread over several
// cells. Positions must have been checked beforehand.
int tl_sub_assign_list(tl_matrix* t, const tl_matrix* v, int32_t nrows, const int32_t* rows, int32_t ncols,
                       int all_cols, const int32_t* cols)
{
    if (v->u1 != nrows || v->u2 != ncols) return fail(3301), 1;
    if (direct_pair(t, v)) {
        for (int32_t a = 0; a < nrows; ++a) {
            const int64_t dk = int64_t(rows[a]) * t->u2;
            const int64_t sk = int64_t(a) * ncols;
            if (all_cols) {
                if (copy_run(t, dk, v, sk, ncols, false)) return 1;
                continue;
            }
            for (int32_t b = 0; b < ncols; ++b)
                if (copy_same(t, dk + cols[b], v, sk + b, false)) return 1;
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

// Two single subscripts are handled without lists: both given names a cell, one missing a full row
// or column, both missing the whole matrix. In each case v must match the shape exactly or 3200
// results. For t of 4 x 3, a missing row with column 2 needs a 4 x 1 value.
int tl_sub2_assign(tl_matrix* t, const tl_matrix* v, const tl_matrix* i, const tl_matrix* j)
{
    if (i->cu2 != TL_REAL || j->cu2 != TL_REAL) return fail(3253), 1;
    if (is_scalar(i) && is_scalar(j)) {
        const int32_t r = scalar_pos(i, t->u1);
        if (r == -2) return 1;
        const int32_t c = scalar_pos(j, t->u2);
        if (c == -2) return 1;
        if (r >= 0 && c >= 0) {
            if (!is_scalar(v)) return fail(3200), 1;
            return put_one(t, r, c, v);
        }
        if (c >= 0) {
            if (v->u1 != t->u1 || v->u2 != 1) return fail(3200), 1;
            return copy_block(t, 0, c, v, 0, 0, t->u1, 1);
        }
        if (r >= 0) {
            if (v->u1 != 1 || v->u2 != t->u2) return fail(3200), 1;
            return copy_block(t, r, 0, v, 0, 0, 1, t->u2);
        }
        if (v->u1 != t->u1 || v->u2 != t->u2) return fail(3200), 1;
        return copy_block(t, 0, 0, v, 0, 0, t->u1, t->u2);
    }
    if (!is_vector(i) || !is_vector(j)) return fail(3301), 1;
    index_buf rb, cb;
    int rall = 0, call = 0;
    const int32_t nr = build_list(rb, &rall, i, t->u1, true);
    if (nr < 0) return 1;
    const int32_t nc = build_list(cb, &call, j, t->u2, true);
    if (nc < 0) return 1;
    // Both lists are complete and checked by now, so a bad column subscript is reported before the
    // first element of t changes.
    return tl_sub_assign_list(t, v, nr, rb.p, nc, call, cb.p);
}

// The target must have a single row or column, and a 1 x 1 target counts as a row. A single
// subscript goes directly to put_one or, when missing, to a whole copy.
int tl_sub1_assign(tl_matrix* t, const tl_matrix* v, const tl_matrix* i)
{
    if (!is_vector(t) || !is_vector(i)) return fail(3201), 1;
    if (i->cu2 != TL_REAL) return fail(3253), 1;
    const int64_t n = elems(t);
    if (elems(i) == 1) {
        const int32_t p = scalar_pos(i, n);
        if (p == -2) return 1;
        if (p == -1) {
            if (v->u1 != t->u1 || v->u2 != t->u2) return fail(3200), 1;
            return copy_block(t, 0, 0, v, 0, 0, t->u1, t->u2);
        }
        if (!is_scalar(v)) return fail(3200), 1;
        return t->u1 == 1 ? put_one(t, 0, p, v) : put_one(t, p, 0, v);
    }
    const bool row = t->u1 == 1;
    // Only the direction of v is checked here, giving 3200. A wrong length is found in
    // tl_sub_assign_list and gives 3301.
    if (row ? v->u1 != 1 : v->u2 != 1) return fail(3200), 1;
    index_buf lb;
    int all = 0;
    const int32_t cnt = build_list(lb, &all, i, static_cast<int32_t>(n));
    if (cnt < 0) return 1;
    const int32_t zero = 0;
    // A row target uses the list as columns of row 0, a column target as rows of column 0.
    // Subscripts {4, 2} on a 1 x 5 target therefore write columns 3 and 1 of row 0.
    if (row) return tl_sub_assign_list(t, v, 1, &zero, cnt, all, lb.p);
    return tl_sub_assign_list(t, v, cnt, lb.p, 1, 0, &zero);
}

// ---- Reading opcodes -------------------------------------------------------------

void tl_op_sub2_get()
{
    if (any_function(3)) return;
    tl_matrix* x = val(tl_stk.top[-2]);
    tl_matrix* i = val(tl_stk.top[-1]);
    tl_matrix* j = val(tl_stk.top[0]);
    if (i->cu2 != TL_REAL || j->cu2 != TL_REAL) return fail(3253);
    if (opvars(i) || opvars(j)) return;
    tl_matrix* r;
    // Single subscripts avoid the lists. Here a single cell may share a struct or class instance
    // with x through read_one, while a full row, column or matrix from new_block holds copies.
    if (is_scalar(i) && is_scalar(j)) {
        const int32_t a = scalar_pos(i, x->u1);
        if (a == -2) return;
        const int32_t b = scalar_pos(j, x->u2);
        if (b == -2) return;
        if (a >= 0 && b >= 0)
            r = read_one(x, a, b);
        else if (a >= 0)
            r = new_block(x, a, 0, 1, x->u2);
        else if (b >= 0)
            r = new_block(x, 0, b, x->u1, 1);
        else
            r = new_block(x, 0, 0, x->u1, x->u2);
    } else {
        if (!is_vector(i) || !is_vector(j)) return fail(3301);
        index_buf rb, cb;
        int rall = 0, call = 0;
        const int32_t nr = build_list(rb, &rall, i, x->u1);
        if (nr < 0) return;
        const int32_t nc = build_list(cb, &call, j, x->u2);
        if (nc < 0) return;
        r = tl_sub_extract(x, nr, rb.p, nc, call, cb.p);
    }
    if (!r) {
        if (!tl_errcode) fail(3900);
        return;
    }
    // The only change to the stack, made once r is complete; each return above leaves x, i and j
    // in place.
    popn_push(3, r);
}

void tl_op_sub1_get()
{
    if (any_function(2)) return;
    tl_matrix* x = val(tl_stk.top[-1]);
    tl_matrix* i = val(tl_stk.top[0]);
    // A single subscript needs a vector on both sides, whatever the orientation of i: the result
    // follows x, so a row gives a row and a column gives a column.
    if (!is_vector(x) || !is_vector(i)) return fail(3201);
    if (i->cu2 != TL_REAL) return fail(3253);
    if (opvars(i)) return;
    tl_matrix* r;
    const int64_t n = elems(x);
    if (elems(i) == 1) {
        const int32_t p = scalar_pos(i, n);
        if (p == -2) return;
        if (p == -1)
            r = new_block(x, 0, 0, x->u1, x->u2);
        else
            r = x->u1 == 1 ? read_one(x, 0, p) : read_one(x, p, 0);
    } else {
        index_buf lb;
        int all = 0;
        const int32_t cnt = build_list(lb, &all, i, static_cast<int32_t>(n));
        if (cnt < 0) return;
        const int32_t zero = 0;
        r = x->u1 == 1 ? tl_sub_extract(x, 1, &zero, cnt, all, lb.p) : tl_sub_extract(x, cnt, lb.p, 1, 0, &zero);
    }
    if (!r) {
        if (!tl_errcode) fail(3900);
        return;
    }
    popn_push(2, r);
}

// The six forms differ in whether the target comes from a frame slot or the stack and whether v is
// dropped afterwards. A target on the stack has no popping form, so v always remains there.
void tl_op_sub2_store_slot() { store(sub_kind::two, true, false); }
void tl_op_sub2_store_slot_pop() { store(sub_kind::two, true, true); }
void tl_op_sub1_store_slot() { store(sub_kind::one, true, false); }
void tl_op_sub1_store_slot_pop() { store(sub_kind::one, true, true); }
void tl_op_sub2_store() { store(sub_kind::two, false, false); }
void tl_op_sub1_store() { store(sub_kind::one, false, false); }

// ---- Range subscripts -----------------------------------------------------------

namespace {

// Upper limit for a range position, tested before the cast to an integer; it fits an int32_t.
constexpr double RANGE_MAX = 2147483620;

// A range position as a 0-based index below dim: -1 for open (missing),
// -2 with 3301 when outside.
int32_t range_index(double p, int64_t dim)
{
    if (is_missing(p)) return -1;
    if (!(p > 0 && p <= RANGE_MAX)) return fail(3301), -2;
    const int64_t k = static_cast<int64_t>(p) - 1;
    // The k < 0 test matters for fractions: 0.5 passes the p > 0 check above, then truncates to 0
    // and gives -1, which would otherwise be taken for "open".
    if (k < 0 || k >= dim) return fail(3301), -2;
    return static_cast<int32_t>(k);
}

// The checks every range opcode makes on the range matrix first.
bool range_matrix_ok(const tl_matrix* r)
{
    if (is_view(r)) return fail(3103), false;
    if (r->cu2 != TL_REAL) return fail(3253), false;
    return true;
}

// The element of a real array x that a one-row range matrix names, as a
// linear position; -1 when the quick path does not apply.
int64_t single_pos(const tl_matrix* x, const tl_matrix* r)
{
    // Sets no error code. Whatever it turns down, be it missing, out of range or of another shape,
    // goes on to tl_range_bounds, which decides between an open position and 3301.
    const double* p = dbl(r);
    if (r->u2 == 2) {
        if (!(p[0] >= 1 && p[0] <= RANGE_MAX && p[1] >= 1 && p[1] <= RANGE_MAX)) return -1;
        const int64_t i = static_cast<int64_t>(p[0]) - 1, j = static_cast<int64_t>(p[1]) - 1;
        if (i >= x->u1 || j >= x->u2) return -1;
        return i * x->u2 + j;
    }
    if (r->u2 != 1 || !is_vector(x) || !(p[0] >= 1 && p[0] <= RANGE_MAX)) return -1;
    const int64_t k = static_cast<int64_t>(p[0]) - 1;
    return k < elems(x) ? k : -1;
}

// Counts a step and reports whether an error code is now set. The range handlers call it after the
// single-element path, so reading or writing one real element that way is not counted.
inline bool stepped_break()
{
    tl_count_step();
    return tl_errcode != 0;
}

}  // namespace

// Each row of r is a corner, first and then last; its columns are row and column, or just the
// position in a vector. On a 4 x 3 matrix, {2 1, 3 .} gives rows 1 to 2 and columns 0 to 2,
// zero-based and inclusive. r must have passed range_matrix_ok, since its data is read directly.
int tl_range_bounds(tl_range_box* box, const tl_matrix* x, const tl_matrix* r)
{
    if (r->u1 < 1 || r->u1 > 2 || r->u2 < 1 || r->u2 > 2) return fail(3301), 1;
    const double* p = dbl(r);
    const int64_t m = x->u1, n = x->u2;
    int32_t fr, fc, lr, lc;
    if (r->u2 == 1) {
        const int32_t first = range_index(p[0], x->u1 == 1 ? n : m);
        if (x->u1 != 1 && x->u2 != 1) return fail(3301), 1;
        if (first == -2) return 1;
        // With one row in r, the last corner equals the first. An open position then opens both
        // ends: {. 2} on a 4 x 3 matrix covers all four rows of column 1.
        int32_t last = first;
        if (r->u1 == 2 && (last = range_index(p[1], x->u1 == 1 ? n : m)) == -2) return 1;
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
        if ((fr = range_index(p[0], m)) == -2 || (fc = range_index(p[1], n)) == -2) return 1;
        lr = fr;
        lc = fc;
        if (r->u1 == 2 && ((lr = range_index(p[2], m)) == -2 || (lc = range_index(p[3], n)) == -2)) return 1;
    }
    if (fr == -1) fr = 0;
    if (fc == -1) fc = 0;
    if (lr == -1) lr = static_cast<int32_t>(m - 1);
    if (lc == -1) lc = static_cast<int32_t>(n - 1);
    // Rejects reversed corners and also an open range over an empty extent, where last is -1 and
    // first is 0. The box therefore always holds at least one element.
    if (lr < fr || lc < fc) return fail(3301), 1;
    box->first_row = fr;
    box->first_col = fc;
    box->last_row = lr;
    box->last_col = lc;
    return 0;
}

// Assigns v to the box named by r. One real value into one real cell is stored at once; everything
// else needs a v of exactly the box's size, else 3301 before anything is written.
int tl_range_put(tl_matrix* t, const tl_matrix* v, const tl_matrix* r)
{
    if (!range_matrix_ok(r)) return 1;
    if (!is_view(t) && t->cu2 == TL_REAL && !is_view(v) && v->cu2 == TL_REAL && is_scalar(v) && r->u1 == 1) {
        const int64_t k = single_pos(t, r);
        if (k >= 0) {
            dbl(t)[k] = dbl(v)[0];
            return 0;
        }
    }
    if (stepped_break()) return 1;
    tl_range_box b;
    if (tl_range_bounds(&b, t, r)) return 1;
    const int32_t nr = b.last_row - b.first_row + 1, nc = b.last_col - b.first_col + 1;
    if (v->u1 != nr || v->u2 != nc) return fail(3301), 1;
    return copy_block(t, b.first_row, b.first_col, v, 0, 0, nr, nc);
}

// A real element named by one row is returned directly. Other results come from new_block, so even
// a single struct is a copy here, unlike the two-subscript read, which shares it.
void tl_op_range_get()
{
    if (any_function(2)) return;
    tl_matrix* x = val(tl_stk.top[-1]);
    tl_matrix* r = val(tl_stk.top[0]);
    if (!range_matrix_ok(r)) return;
    if (!is_view(x) && x->cu2 == TL_REAL && r->u1 == 1) {
        const int64_t k = single_pos(x, r);
        if (k >= 0) {
            tl_matrix* e = tl_new_real(dbl(x)[k]);
            if (e) tl_pop2_push(e);
            return;
        }
    }
    if (stepped_break()) return;
    tl_range_box b;
    if (tl_range_bounds(&b, x, r)) return;
    tl_matrix* out =
        new_block(x, b.first_row, b.first_col, b.last_row - b.first_row + 1, b.last_col - b.first_col + 1);
    if (!out) {
        if (!tl_errcode) fail(3900);
        return;
    }
    tl_pop2_push(out);
}

void tl_op_range_store_slot() { store(sub_kind::range, true, false); }
void tl_op_range_store_slot_pop() { store(sub_kind::range, true, true); }
void tl_op_range_store() { store(sub_kind::range, false, false); }

// Writes just these entries and leaves the rest of the table alone. The table must be large enough
// to be indexed by each opcode used here.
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

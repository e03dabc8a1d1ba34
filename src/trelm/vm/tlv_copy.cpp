// Element copies between values, struct deep copies, complex planes,
// storage order for LAPACK, elementwise broadcasting, missing values and the
// shape and type checks of built-ins.
#include "trelm/vm/tlv_copy.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/settings.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_transpose.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

inline bool is_view(const tl_matrix* v) { return v->cu3 != 0; }
inline int64_t copy_count_of(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }
// Cells lie row by row: in a 2 x 3 value, cell (1, 2) is at 1 x 3 + 2 = 5. The product is taken in
// 64 bits, since a large value can have more cells than 32 bits count.
inline int64_t at(const tl_matrix* v, int32_t i, int32_t j) { return int64_t(i) * v->u2 + j; }
inline double* reals(const tl_matrix* v) { return static_cast<double*>(v->data); }
inline void** slots(const tl_matrix* v) { return static_cast<void**>(v->data); }

int fail(int32_t code)
{
    tl_errcode = code;
    return 1;
}

// Reads a real element of an array or (already refreshed) view.
inline double real_at(const tl_matrix* v, int32_t i, int32_t j)
{
    // The view is not refreshed here, as that would cost a check for each cell; the caller must
    // have done it once before its loop.
    return is_view(v) ? tl_view_get_real(v, i, j) : reals(v)[at(v, i, j)];
}

// Function objects are told from values by their kind before rtype is read, because the two have
// different layouts.
bool is_classdef(const void* p)
{
    return obj_kind_of(p) == TL_KIND_FUNCTION && static_cast<const tl_function*>(p)->rtype == -2;
}

// Real elements into a real destination (array or view); src refreshed.
void copy_real_block(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                     int32_t nr, int32_t nc)
{
    if (!is_view(dst) && !is_view(src)) {
        tl_copy_block_real(dst, r0, c0, src, r1, c1, nr, nc);
        return;
    }
    if (!is_view(dst)) {
        // The view is read in one call straight into the target, whose full row width is passed as
        // the stride so that a block narrower than the target lands in the right columns.
        tl_view_read_rows(src, r1, nr, c1, nc, reals(dst) + at(dst, r0, c0), dst->u2);
        return;
    }
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j) {
            const double x = real_at(src, r1 + i, c1 + j);
            if (is_view(dst))
                tl_view_put_real(dst, r0 + i, c0 + j, x);
            else
                reals(dst)[at(dst, r0 + i, c0 + j)] = x;
        }
}

// Array cells are copied by stored length, so bytes after a NUL survive between arrays, while a
// view's text is measured with strlen. A failure part way returns 1 and leaves the cells already
// written.
int copy_string_block(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                      int32_t nr, int32_t nc)
{
    char buf[TL_VIEW_STRBUF];
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j) {
            const char* text;
            int64_t n;
            if (is_view(src)) {
                text = tl_view_get_str(src, r1 + i, c1 + j, buf);
                n = static_cast<int64_t>(strlen(text));
            } else {
                const void* b = slots(src)[at(src, r1 + i, c1 + j)];
                text = tl_str_bytes(b);
                n = tl_str_len(b);
            }
            if (is_view(dst)) {
                tl_view_put_str(dst, r0 + i, c0 + j, text);  // a cell holds text up to its first NUL
            } else if (tl_str_set(slots(dst), at(dst, r0 + i, c0 + j), text, n)) {
                return 1;
            }
        }
    return 0;
}

bool is_instance_type(int16_t t) { return t == TL_POINTER || t == TL_STRUCT || t == TL_CLASS; }

}  // namespace

// The target's type picks the copy, and a source that does not fit it sets 3250. Row and column
// ranges are not checked here: both blocks must lie inside their values.
int tl_copy_block(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                  int32_t nr, int32_t nc)
{
    switch (dst->cu2) {
    case TL_REAL:
        if (src->cu2 != TL_REAL) return fail(3250);
        if (tl_view_refresh(src)) return 1;
        copy_real_block(dst, r0, c0, src, r1, c1, nr, nc);
        return 0;
    case TL_COMPLEX:
        if (src->cu2 == TL_COMPLEX) {
            // A complex value holds all its real parts first and then all its imaginary ones. In a
            // 2 x 3 value, cell (1, 2) has its parts at 5 and 6 + 5 = 11. The two values may
            // differ in size, so each needs its own offset.
            const int64_t nd = copy_count_of(dst), ns = copy_count_of(src);
            for (int plane = 0; plane < 2; ++plane)
                for (int32_t i = 0; i < nr; ++i)
                    memmove(reals(dst) + plane * nd + at(dst, r0 + i, c0), reals(src) + plane * ns + at(src, r1 + i, c1),
                            sizeof(double) * static_cast<size_t>(nc));
            return 0;
        }
        if (src->cu2 != TL_REAL) return fail(3250);
        if (tl_view_refresh(src)) return 1;
        copy_real_block(dst, r0, c0, src, r1, c1, nr, nc);
        // This must follow the copy, because it derives the imaginary parts from the real parts
        // just written.
        tl_cx_imag_from_real(dst, r0, c0, nr, nc);
        return 0;
    case TL_STRING:
        if (src->cu2 != TL_STRING) return fail(3250);
        return copy_string_block(dst, r0, c0, src, r1, c1, nr, nc);
    case TL_POINTER:
        if (!is_instance_type(src->cu2)) return fail(3250);
        return tl_copy_block_ptr(dst, r0, c0, src, r1, c1, nr, nc);
    case TL_STRUCT:
    case TL_CLASS:
        if (src->cu2 != dst->cu2) return fail(3250);
        return tl_copy_block_struct(dst, r0, c0, src, r1, c1, nr, nc);
    default:
        return fail(3999);
    }
}

// Single-cell counterpart of tl_copy_block. It does not refresh a view, so the caller must, and a
// pointer target takes only a pointer source here, not a struct or class.
int tl_copy_elem(tl_matrix* dst, int32_t i0, int32_t j0, const tl_matrix* src, int32_t i1, int32_t j1)
{
    switch (dst->cu2) {
    case TL_REAL:
        if (src->cu2 != TL_REAL) return fail(3250);
        if (is_view(dst))
            tl_view_put_real(dst, i0, j0, real_at(src, i1, j1));
        else
            reals(dst)[at(dst, i0, j0)] = real_at(src, i1, j1);
        return 0;
    case TL_COMPLEX: {
        const int64_t nd = copy_count_of(dst), k = at(dst, i0, j0);
        if (src->cu2 == TL_COMPLEX) {
            const int64_t ks = at(src, i1, j1);
            reals(dst)[k] = reals(src)[ks];
            reals(dst)[nd + k] = reals(src)[copy_count_of(src) + ks];
            return 0;
        }
        if (src->cu2 != TL_REAL) return fail(3250);
        const double x = real_at(src, i1, j1);
        reals(dst)[k] = x;
        // A missing value goes into both parts, so that a test of the real part alone finds it.
        reals(dst)[nd + k] = mv_is_missing(x) ? x : 0.0;
        return 0;
    }
    case TL_STRING:
        if (src->cu2 != TL_STRING) return fail(3250);
        return copy_string_block(dst, i0, j0, src, i1, j1, 1, 1);
    case TL_POINTER:
        if (src->cu2 != TL_POINTER) return fail(3250);
        tl_ptr_slot_set(slots(dst), at(dst, i0, j0), slots(src)[at(src, i1, j1)]);
        return 0;
    case TL_STRUCT:
    case TL_CLASS:
        if (src->cu2 != dst->cu2) return fail(3250);
        return tl_struct_assign(&slots(dst)[at(dst, i0, j0)], static_cast<tl_matrix*>(slots(src)[at(src, i1, j1)]));
    default:
        return fail(3999);
    }
}

void tl_copy_block_real(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                        int32_t nr, int32_t nc)
{
    // A negative width would turn into a huge size in the memmove below.
    if (nc <= 0) return;
    for (int32_t i = 0; i < nr; ++i)
        memmove(reals(dst) + at(dst, r0 + i, c0), reals(src) + at(src, r1 + i, c1),
                sizeof(double) * static_cast<size_t>(nc));
}

// Copies rows x cols cells as one run and ignores both shapes, so it suits only arrays whose cells
// lie without gaps in the same order. With no cells the data pointers are not touched.
void tl_copy_all_real(tl_matrix* dst, const tl_matrix* src, int32_t rows, int32_t cols)
{
    const int64_t n = int64_t(rows) * cols;
    if (n > 0) memmove(dst->data, src->data, sizeof(double) * static_cast<size_t>(n));
}

int tl_copy_block_ptr(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                      int32_t nr, int32_t nc)
{
    for (int32_t i = 0; i < nr; ++i) {
        void** s = slots(src) + at(src, r1 + i, c1);
        void** d = slots(dst) + at(dst, r0 + i, c0);
        // New references first, so that a target held by both rows lives on.
        for (int32_t j = 0; j < nc; ++j)
            if (s[j]) ++static_cast<tl_matrix*>(s[j])->lc;
        // Take a target whose only reference is the slot being overwritten, and which the source
        // row holds as well after this copy: its count has already gone up, so the release here
        // cannot bring it to zero.
        for (int32_t j = 0; j < nc; ++j)
            if (d[j]) tl_release(d[j]);
        if (s != d) memmove(d, s, sizeof(void*) * static_cast<size_t>(nc));
    }
    return 0;
}

// Each cell gets its own deep copy of the instance, unlike the pointer copy, which shares targets.
// If one fails, the earlier cells keep their new contents.
int tl_copy_block_struct(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                         int32_t nr, int32_t nc)
{
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j)
            if (tl_struct_assign(&slots(dst)[at(dst, r0 + i, c0 + j)],
                                 static_cast<tl_matrix*>(slots(src)[at(src, r1 + i, c1 + j)])))
                return 1;
    return 0;
}

int tl_copy_block_struct_n(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                           int32_t nr, int32_t nc, int32_t q)
{
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j) {
            void** slot = &slots(dst)[at(dst, r0 + i, c0 + j)];
            auto* inst = static_cast<tl_matrix*>(slots(src)[at(src, r1 + i, c1 + j)]);
            // An empty source cell has no members to count, so it goes to tl_struct_assign, which
            // empties the target slot.
            if (inst ? tl_struct_assign_n(slot, inst, q) : tl_struct_assign(slot, nullptr)) return 1;
        }
    return 0;
}

int tl_struct_assign(void** slot, tl_matrix* src)
{
    if (!src) {
        if (void* old = tl_ptr_slot_take(slot, 0)) tl_release(old);
        return 0;
    }
    // The whole instance is copied, its last member index being the count less one: 4 members give
    // q = 3. An instance without members gives -1 and is refused with 3999.
    return tl_struct_assign_n(slot, src, static_cast<int32_t>(copy_count_of(src)) - 1);
}

// Copies members 0 to q of src into the instance in the slot, making one if the slot is empty. On
// a failure part way the target stays in the slot with the members copied so far.
int tl_struct_assign_n(void** slot, tl_matrix* src, int32_t q)
{
    const int64_t members = copy_count_of(src);
    if (q < 0 || q >= members) return fail(3999);
    // Copying an instance onto itself would release the members it reads.
    if (*slot == src) return 0;
    // src may hang from the instance being overwritten: keep it alive. A
    // temporary that nothing holds (count 0) stays the caller's to free.
    struct hold {
        tl_matrix* v;
        int32_t was;
        ~hold()
        {
            if (was > 0)
                tl_release(v);
            else
                --v->lc;
        }
    } keep{src, src->lc++};

    auto* dst = static_cast<tl_matrix*>(*slot);
    if (!dst) {
        dst = tl_new_matrix(TL_POINTER, q + 1, 1);
        if (!dst) return 1;
        // The one reference belongs to the slot.
        dst->lc = 1;
        *slot = dst;
        if (src->name) {
            tl_set_name(dst, "");
            if (dst->name) memcpy(dst->name->name2, src->name->name2, sizeof dst->name->name2);
        }
    } else if (dst->cu2 == TL_POINTER && dst->cu3 == 0 && dst->u1 == q + 1 && dst->u2 == 1) {
        // An instance of the right shape is used again without a new allocation. Its slots are
        // zeroed after the release because members skipped below must read as null, not as
        // pointers to released objects.
        tl_release_elements(dst);
        memset(dst->data, 0, sizeof(void*) * static_cast<size_t>(q + 1));
    } else if (tl_resize(dst, TL_POINTER, 0, q + 1, 1)) {
        return 1;
    }
    void** from = slots(src);
    for (int32_t i = 0; i <= q; ++i) {
        void* m = from[i];
        // A null member stays null in the copy.
        if (!m) continue;
        if (obj_kind_of(m) == TL_KIND_FUNCTION) {
            // Class definitions are shared by every instance.
            if (is_classdef(m)) tl_ptr_slot_set(slots(dst), i, m);
            // A function object that is no class definition is not copied, and its slot in the new
            // instance stays null.
            continue;
        }
        auto* mv = static_cast<tl_matrix*>(m);
        tl_matrix* copy = mv->cu2 == TL_TMP ? tl_dup(mv) : tl_new_matrix(mv->cu2, mv->u1, mv->u2);
        if (!copy) return 1;
        // The copy is put into its slot before it is filled, so when tl_copy_into fails the
        // instance already holds it.
        tl_ptr_slot_set(slots(dst), i, copy);
        if (mv->cu2 != TL_TMP && tl_copy_into(copy, mv, 0)) return 1;
    }
    return 0;
}

// Real parts must be in place first. A real part of 4 gets an imaginary part of 0, and a missing
// one is repeated with the same missing code.
void tl_cx_imag_from_real(tl_matrix* cx, int32_t r0, int32_t c0, int32_t nr, int32_t nc)
{
    const int64_t n = copy_count_of(cx);
    double* d = reals(cx);
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j) {
            const int64_t k = at(cx, r0 + i, c0 + j);
            d[n + k] = mv_is_missing(d[k]) ? d[k] : 0.0;
        }
}

void tl_cx_imag_part(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                     int32_t nr, int32_t nc)
{
    const int64_t n = copy_count_of(src);
    const double* s = reals(src);
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j) {
            const int64_t k = at(src, r1 + i, c1 + j);
            // A missing real part makes the result missing whatever the other half holds.
            reals(dst)[at(dst, r0 + i, c0 + j)] = mv_is_missing(s[k]) ? s[k] : s[n + k];
        }
}

void tl_cx_set_imag(tl_matrix* dst, int32_t r0, int32_t c0, const tl_matrix* src, int32_t r1, int32_t c1,
                    int32_t nr, int32_t nc)
{
    const int64_t n = copy_count_of(dst);
    double* d = reals(dst);
    for (int32_t i = 0; i < nr; ++i)
        for (int32_t j = 0; j < nc; ++j) {
            const int64_t k = at(dst, r0 + i, c0 + j);
            d[n + k] = real_at(src, r1 + i, c1 + j);
            // Keeps the rule that a missing value stands in both parts. A real part of 2 given a
            // missing imaginary part becomes missing itself; when both are missing, the code in
            // the real part wins.
            if (mv_is_missing(d[k]))
                d[n + k] = d[k];
            else if (mv_is_missing(d[n + k]))
                d[k] = d[n + k];
        }
}

namespace {

// Checks shared by both directions; 0 to go on, 1 on failure, -1 when the
// value needs nothing.
int order_check(const tl_matrix* v)
{
    if (v->cu2 != TL_REAL && v->cu2 != TL_COMPLEX) return fail(3251);
    if (is_view(v)) return fail(3103);
    // An empty matrix has the same storage in either order, so -1 lets the caller finish with
    // success.
    return v->u1 == 0 || v->u2 == 0 ? -1 : 0;
}

// Returns a buffer the caller must free, or null with 3900 in the register.
double* temp_copy(const tl_matrix* v, int64_t doubles)
{
    auto* t = static_cast<double*>(mem_alloc(doubles * int64_t(sizeof(double))));
    if (!t) {
        tl_errcode = 3900;
        return nullptr;
    }
    memcpy(t, v->data, sizeof(double) * static_cast<size_t>(doubles));
    return t;
}

// Runs the in-place transposition on v seen as a rows x cols array.
int transpose_as(tl_matrix* v, int32_t rows, int32_t cols)
{
    // The true shape is kept aside and put back whether or not the transposition succeeds, so only
    // the order of the cells changes for the caller.
    const int32_t r = v->u1, c = v->u2;
    v->u1 = rows;
    v->u2 = cols;
    const int rc = tlb_transpose_data(v);
    v->u1 = r;
    v->u2 = c;
    return rc;
}

// Moves every cell between row-major order (a complex value's parts in two
// halves) and column-major order (the parts side by side), from the copy t
// into d. Tiles of 32 x 32 keep both sides of a large matrix in the cache;
// cell by cell across whole rows, every write would touch a new line.
template <bool ToCol, bool Complex>
void reorder_cells(double* d, const double* t, int64_t r, int64_t c)
{
    constexpr int64_t tile = 32;
    const int64_t n = r * c;
    for (int64_t i0 = 0; i0 < r; i0 += tile) {
        // The last tile is cut at the edge: 70 rows make tiles starting at 0, 32 and 64, the last
        // with 6 rows.
        const int64_t i1 = i0 + tile < r ? i0 + tile : r;
        for (int64_t j0 = 0; j0 < c; j0 += tile) {
            const int64_t j1 = j0 + tile < c ? j0 + tile : c;
            for (int64_t i = i0; i < i1; ++i)
                for (int64_t j = j0; j < j1; ++j) {
                    // In a 2 x 3 value, cell (0, 2) has row-major index 2 and column-major index 0
                    // + 2 x 2 = 4. For complex values the latter doubles to 8, with the parts at 8
                    // and 9, while in row-major form they are at 2 and 6 + 2 = 8.
                    const int64_t rm = i * c + j, cm = Complex ? 2 * (i + j * r) : i + j * r;
                    if constexpr (ToCol) {
                        d[cm] = t[rm];
                        if constexpr (Complex) d[cm + 1] = t[n + rm];
                    } else {
                        d[rm] = t[cm];
                        if constexpr (Complex) d[n + rm] = t[cm + 1];
                    }
                }
        }
    }
}

template <bool ToCol>
int reorder(tl_matrix* v)
{
    if (int c = order_check(v)) return c < 0 ? 0 : 1;
    const int64_t r = v->u1, c = v->u2, n = r * c;
    double* d = reals(v);
    if (v->cu2 == TL_COMPLEX) {
        // A plain transposition cannot serve complex values, because their parts also change from
        // two halves to neighbouring pairs. The copy takes both halves, hence 2 * n.
        double* t = temp_copy(v, 2 * n);
        if (!t) return 1;
        reorder_cells<ToCol, true>(d, t, r, c);
        free(t);
        return 0;
    }
    // Column-major r x c storage is row-major c x r.
    if (set_trelmfavor == 0) return ToCol ? transpose_as(v, v->u1, v->u2) : transpose_as(v, v->u2, v->u1);
    // A real row or column has the same storage in both orders, so the copy is saved.
    if (r == 1 || c == 1) return 0;
    double* t = temp_copy(v, n);
    if (!t) return 1;
    reorder_cells<ToCol, false>(d, t, r, c);
    free(t);
    return 0;
}

}  // namespace

// Only the storage changes, while u1 and u2 stay as they were. Until tl_from_colmajor has run,
// code that indexes by rows would read the wrong cells.
int tl_to_colmajor(tl_matrix* v) { return reorder<true>(v); }

int tl_from_colmajor(tl_matrix* v) { return reorder<false>(v); }

// Each dimension must match or be 1. For a 3 x 4 result, 3 x 4, 1 x 4, 3 x 1 and 1 x 1 all pass,
// and 4 x 3 does not.
bool tl_conformable(int32_t r, int32_t c, const tl_matrix* v)
{
    return (v->u1 == r || v->u1 == 1) && (v->u2 == c || v->u2 == 1);
}

// Expects a value that passed tl_conformable. For cell (2, 1) of a 3 x 4 result, a full matrix
// gives 2 x 4 + 1 = 9, a column 2, a row 1 and a scalar 0.
int64_t tl_bcast_index(int32_t r, int32_t c, int32_t i, int32_t j, const tl_matrix* v)
{
    if (v->u1 == r && v->u2 == c) return int64_t(i) * c + j;
    if (v->u1 == 1 && v->u2 == 1) return 0;
    if (v->u2 == 1) return i;
    return j;
}

// A result of 1 does not prove a missing cell: strings, a view that cannot be refreshed and,
// unless allow_empty is set, empty values give it too. Pointers, structs and classes with cells
// give 0.
int tl_any_missing(const tl_matrix* v, int allow_empty)
{
    if (v->cu2 == TL_STRING) return 1;
    if (v->u1 == 0 || v->u2 == 0) return allow_empty ? 0 : 1;
    if (is_view(v)) {
        if (tl_view_refresh(v)) return 1;
        for (int32_t i = 0; i < v->u1; ++i)
            for (int32_t j = 0; j < v->u2; ++j)
                if (mv_is_missing(tl_view_get_real(v, i, j))) return 1;
        return 0;
    }
    if (v->cu2 != TL_REAL && v->cu2 != TL_COMPLEX) return 0;
    const double* d = reals(v);
    // The count covers only the real parts of a complex value, which is enough as long as a
    // missing value stands in both parts.
    const int64_t n = copy_count_of(v);
    for (int64_t k = 0; k < n; ++k)
        if (mv_is_missing(d[k])) return 1;
    return 0;
}

int tl_fill_missing(tl_matrix* v)
{
    if (is_view(v)) return fail(3103);
    const int64_t n = copy_count_of(v);
    switch (v->cu2) {
    case TL_REAL:
    case TL_COMPLEX: {
        // Complex values have twice as many doubles as cells, and both halves are filled.
        const int64_t m = v->cu2 == TL_COMPLEX ? 2 * n : n;
        for (int64_t k = 0; k < m; ++k) reals(v)[k] = MV_SYS;
        return 0;
    }
    case TL_STRING:
        tl_free_strings(v);
        return 0;
    case TL_POINTER:
    case TL_STRUCT:
    case TL_CLASS:
        tl_release_elements(v);
        // The references are given up before the slots are zeroed; in the other order the targets
        // could no longer be reached to release them.
        if (n > 0) memset(v->data, 0, sizeof(void*) * static_cast<size_t>(n));
        return 0;
    default:
        return fail(3999);
    }
}

int tl_resize_missing(tl_matrix* v, int16_t type, int32_t rows, int32_t cols)
{
    if (tl_resize(v, type, 0, rows, cols)) return 1;
    return tl_fill_missing(v);
}

// Zero means equal shapes, so the result reads as an error code and not as a truth value.
int tl_same_shape(const tl_matrix* a, const tl_matrix* b)
{
    if (a->u1 == b->u1 && a->u2 == b->u2) return 0;
    tl_errcode = 3200;
    return -1;
}

int64_t tl_vector_length(const tl_matrix* v)
{
    // Both 1 x 5 and 5 x 1 give 5, while 2 x 3 gives -1 with code 3200.
    if (v->u1 == 1 || v->u2 == 1) return v->u1 > v->u2 ? v->u1 : v->u2;
    tl_errcode = 3200;
    return -1;
}

namespace {
// Gives -1 where fail gives 1, so that tl_arg_count can pass the result on as a value no count can
// have.
int need(bool ok, int32_t code)
{
    if (ok) return 0;
    tl_errcode = code;
    return -1;
}
}  // namespace

int tl_need_real(const tl_matrix* v) { return need(v->cu2 == TL_REAL, 3253); }
int tl_need_string(const tl_matrix* v) { return need(v->cu2 == TL_STRING, 3254); }
int tl_need_scalar(const tl_matrix* v) { return need(v->u1 == 1 && v->u2 == 1, 3204); }
int tl_need_scalar_or_empty(const tl_matrix* v)
{
    // Only 0 x 0 counts as empty here: 0 x 1 and 1 x 0 are refused.
    return need((v->u1 == 1 && v->u2 == 1) || (v->u1 == 0 && v->u2 == 0), 3204);
}

int32_t tl_arg_count(const void* p)
{
    if (obj_kind_of(p) == TL_KIND_FUNCTION) return need(false, 3102);
    const auto* v = static_cast<const tl_matrix*>(p);
    if (tl_need_real(v) || tl_need_scalar(v)) return -1;
    const double x = is_view(v) ? tl_view_get_real(v, 0, 0) : reals(v)[0];
    const double f = std::floor(x);
    // Fractions are cut before the range test: 3.7 gives 3, while -0.5 becomes -1 and is refused
    // with 3300. The test is written as a negation so that a NaN, which fails every comparison, is
    // refused too. The upper bound keeps the cast below within 32 bits.
    if (mv_is_missing(x) || !(f >= 0 && f <= 2147483620.0)) return need(false, 3300);
    return static_cast<int32_t>(f);
}

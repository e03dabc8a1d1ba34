// Elements, assignment, global variables by name and size arithmetic of
// Trelm values.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "trelm/vm/tlv_copy.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

int64_t val_count_of(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }

// Copies every element of rhs into lhs, an array of the same type and
// shape: real and complex arrays with one memory copy, everything else (a
// view, strings, pointers, instances) through the block copy dispatcher.
int copy_elements(tl_matrix* lhs, const tl_matrix* rhs)
{
    if (rhs->cu3 == 0 && (rhs->cu2 == TL_REAL || rhs->cu2 == TL_COMPLEX)) {
        int64_t n = val_count_of(rhs);
        if (n) memcpy(lhs->data, rhs->data, static_cast<size_t>(n) * (rhs->cu2 == TL_COMPLEX ? 16 : 8));
        return 0;
    }
    // This kind is sized in bytes by len, not by rows and columns, so both sides need the same
    // len: tl_dup allocates it that way and tl_copy_into checks it.
    if (rhs->cu2 == TL_TMP) {
        memcpy(lhs->data, rhs->data, static_cast<size_t>(rhs->len));
        return 0;
    }
    return tl_copy_block(lhs, 0, 0, rhs, 0, 0, rhs->u1, rhs->u2);
}

// A view assigned to itself: a temporary view takes over the descriptor
// (and with it an op.var view's table), v becomes an array, and the cells
// are read through the temporary.
int materialise(tl_matrix* v)
{
    tl_matrix* t = tl_new_view(v->cu2, v->cu3, v->u1, v->u2);
    if (!t) return 1;
    if (t->len != v->len) {
        tl_free_matrix(t);
        tl_errcode = 3999;
        return 1;
    }
    memcpy(t->data, v->data, static_cast<size_t>(v->len));
    // v drops its context only once t holds the descriptor, and before tl_resize makes v an array
    // for copy_elements to fill from t.
    tl_view_set_context(v, nullptr);
    int rc = tl_resize(v, t->cu2, 0, t->u1, t->u2) || copy_elements(v, t);
    tl_free_matrix(t);
    return rc;
}

tl_matrix* find_named(const char* name, bool level0)
{
    // A linear scan of the stored values in which the first match wins; level -1 always qualifies,
    // level 0 only when level0 is set.
    for (void* p = obj_next(nullptr, nullptr, TL_KIND_VALUE, nullptr); p;
         p = obj_next(p, nullptr, TL_KIND_VALUE, nullptr)) {
        auto* v = static_cast<tl_matrix*>(p);
        if (v->al == 0 || !v->name) continue;
        if (v->lvl != -1 && !(level0 && v->lvl == 0)) continue;
        if (strcmp(v->name->name, name) == 0) return v;
    }
    return nullptr;
}

}  // namespace

// A view comes back as an ordinary array, because only its type and shape go to tl_new_matrix and
// copy_elements reads through it. Null means failure, with the partial copy freed.
tl_matrix* tl_dup(const tl_matrix* v)
{
    tl_matrix* d = v->cu2 == TL_TMP ? tl_new_tmp(static_cast<int64_t>(v->len)) : tl_new_matrix(v->cu2, v->u1, v->u2);
    if (!d) return nullptr;
    if (copy_elements(d, v)) {
        tl_free_matrix(d);
        return nullptr;
    }
    return d;
}

int tl_copy_into(tl_matrix* lhs, tl_matrix* rhs, int steal)
{
    if (lhs == rhs) return lhs->cu3 == 0 ? 0 : materialise(lhs);
    // Stealing requires that rhs is an array with a single reference, or another holder would see
    // its contents change. Afterwards rhs holds what lhs had.
    if (steal && rhs->cu3 == 0 && rhs->lc == 1) {
        tl_swap_contents(lhs, rhs);
        return 0;
    }
    if (!(lhs->cu3 == 0 && lhs->cu2 == rhs->cu2 && lhs->u1 == rhs->u1 && lhs->u2 == rhs->u2 && lhs->data)) {
        if (tl_resize(lhs, rhs->cu2, 0, rhs->u1, rhs->u2)) return 1;
    }
    if (rhs->cu2 == TL_TMP) {
        if (lhs->len != rhs->len) {
            tl_errcode = 3999;
            return 1;
        }
    }
    return copy_elements(lhs, rhs);
}

// Name, level and reference count stay with their headers, so pointers to a or b remain valid and
// see the exchanged contents.
void tl_swap_contents(tl_matrix* a, tl_matrix* b)
{
    tl_matrix t = *a;
    a->data = b->data;
    a->al = b->al;
    a->len = b->len;
    a->u1 = b->u1;
    a->u2 = b->u2;
    a->cu3 = b->cu3;
    a->cu2 = b->cu2;
    b->data = t.data;
    b->al = t.al;
    b->len = t.len;
    b->u1 = t.u1;
    b->u2 = t.u2;
    b->cu3 = t.cu3;
    b->cu2 = t.cu2;
}

// A name too long for the record is cut to fit; if the record cannot be allocated, v silently
// stays unnamed.
void tl_set_name(tl_matrix* v, const char* name)
{
    if (!v->name) {
        auto* rec = static_cast<tl_name_rec*>(mem_alloc(sizeof(tl_name_rec)));
        if (!rec) return;
        memset(rec, 0, sizeof *rec);
        v->name = rec;
    }
    snprintf(v->name->name, sizeof v->name->name, "%s", name);
}

// A block is a 4-byte count that includes the terminator, then the text and a NUL: n = 3 takes 8
// bytes and stores 4. Length 0 is kept as a null slot.
int tl_str_alloc(void** slots, int64_t k, int64_t n)
{
    void* old = slots[k];
    if (n == 0) {
        free(old);
        slots[k] = nullptr;
        return 0;
    }
    if (old && *static_cast<int32_t*>(old) == n + 1) {
        memset(static_cast<char*>(old) + 4, 0, static_cast<size_t>(n) + 1);
        return 0;
    }
    free(old);
    slots[k] = nullptr;
    void* b = n <= 2147483640 ? mem_alloc(n + 5) : nullptr;
    if (!b) {
        tl_fail_msg(3900, "unable to allocate string");
        return 1;
    }
    memset(b, 0, static_cast<size_t>(n) + 5);
    *static_cast<int32_t*>(b) = static_cast<int32_t>(n + 1);
    slots[k] = b;
    return 0;
}

int tl_str_set(void** slots, int64_t k, const char* bytes, int64_t n)
{
    if (!bytes || n == 0) return tl_str_alloc(slots, k, 0);
    // The source may be the slot's own block: keep it until the copy is made.
    void* old = slots[k];
    if (old && bytes == tl_str_bytes(old) && tl_str_len(old) == n) return 0;
    if (tl_str_alloc(slots, k, n)) return 1;
    // The terminator is already in place, because tl_str_alloc zeroes the text area and the byte
    // after it.
    memcpy(static_cast<char*>(slots[k]) + 4, bytes, static_cast<size_t>(n));
    return 0;
}

int tl_str_compare(const void* a, const void* b)
{
    int32_t na = tl_str_len(a), nb = tl_str_len(b);
    // Empty text equals empty text and sorts before the rest. Otherwise "ab" against "abc" ties on
    // 2 bytes and the shorter length gives -1.
    if (na == 0 || nb == 0) return (na != 0) - (nb != 0);
    int c = memcmp(tl_str_bytes(a), tl_str_bytes(b), static_cast<size_t>(na < nb ? na : nb));
    if (c != 0 || na == nb) return c;
    return na < nb ? -1 : 1;
}

void tl_ptr_slot_set(void** slots, int64_t k, void* target)
{
    void* old = slots[k];
    slots[k] = target;
    // Counting the new target before releasing the old one matters when both are the same matrix:
    // a count of 1 goes to 2 and back, never to 0.
    if (target) ++static_cast<tl_matrix*>(target)->lc;
    if (old) tl_release(old);
}

// The count is not lowered: the slot's reference passes to the caller.
void* tl_ptr_slot_take(void** slots, int64_t k)
{
    void* p = slots[k];
    slots[k] = nullptr;
    return p;
}

tl_matrix* tl_find_external(const char* name) { return find_named(name, false); }
tl_matrix* tl_find_named_value(const char* name) { return find_named(name, true); }

double tl_external_real(const char* name, double x)
{
    tl_matrix* v = tl_find_external(name);
    if (v && v->cu2 == TL_REAL && v->cu3 == 0 && v->u1 == 1 && v->u2 == 1) return *static_cast<double*>(v->data);
    return x;
}

void tl_drop_external(const char* name)
{
    tl_matrix* v = tl_find_external(name);
    if (!v) return;
    if (v->lc <= 1) {
        tl_free_matrix(v);
        return;
    }
    // Other references keep the value alive, but without a name find_named no longer returns it.
    --v->lc;
    free(v->name);
    v->name = nullptr;
}

int tl_int_add_checked(int32_t* out, int32_t a, int32_t b)
{
    int64_t s = int64_t(a) + b;
    // Only operands of equal sign can overflow, so mixed signs and zeros skip both limits. On
    // failure *out is left unwritten.
    if (a > 0 && b > 0 && s > 2147483620) return 1;
    if (a < 0 && b < 0 && s < -2147483647) return 1;
    *out = static_cast<int32_t>(s);
    return 0;
}

int tl_int_mul_checked(int32_t* out, int32_t a, int32_t b)
{
    if (a == 0 || b == 0) {
        *out = 0;
        return 0;
    }
    int64_t p = int64_t(a) * b;
    // A negative product is refused as well as one that is too large, such as 50000 * 50000 =
    // 2500000000; two negative factors pass.
    if (p > 2147483647 || p < 0) return 1;
    *out = static_cast<int32_t>(p);
    return 0;
}

int tl_check_mul(int32_t a, int32_t b)
{
    int32_t p;
    // Signs are tested first because tl_int_mul_checked accepts two negative factors.
    if (a >= 0 && b >= 0 && tl_int_mul_checked(&p, a, b) == 0) return 0;
    tl_errcode = 3300;
    return 1;
}

const char* tl_eltype_name(int32_t type)
{
    switch (type) {
    case 0: return "real";
    case -1: return "complex";
    case -3: return "string";
    case -4: return "pointer";
    case -5: return "struct";
    case -6: return "class";
    default: return "unknown";
    }
}

// Copies raw bytes only: string and pointer slots in the copy still refer to v's blocks and
// targets, and no reference is counted. The caller frees the buffer.
void* tl_data_copy(const tl_matrix* v)
{
    void* p = mem_alloc(static_cast<int64_t>(v->len));
    if (p && v->len) memcpy(p, v->data, static_cast<size_t>(v->len));
    return p;
}

// Allocation of value headers and data blocks through the two recycling
// caches, creation of values and their destruction.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_heap_internal.h"
#include "trelm/vm/tlv_ops_class.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

struct heap_state {
    tl_matrix* hdrs[TL_HDR_CACHE];
    int32_t nhdrs;
    void* blocks[TL_BLOCK_CACHE];
    int32_t nblocks;
    // The last big data blocks given back, kept for a value of the same
    // size: a statement such as z = x + y repeated over long vectors would
    // otherwise take fresh pages from the system, and have them cleared,
    // every time it runs.
    void* big[2];
    uint64_t big_len[2];
    // While a sweep runs, headers that do not fit the cache are kept here
    // and removed from the store once it ends, so that the sweep's list of
    // candidates never points at freed memory.
    bool deferring;
    std::vector<tl_matrix*> deferred;
};
heap_state heap;

// 1 MiB, reached by 131072 real elements of 8 bytes.
constexpr uint64_t BIG_BLOCK = uint64_t{1} << 20;

// A recycled block comes back with its old contents, so callers have to fill or clear it. Big
// blocks are reused only at exactly the same size, because the header records the requested length
// and later gives the block back under it.
void* block_alloc(int64_t bytes)
{
    if (bytes == 8 && heap.nblocks > 0) return heap.blocks[--heap.nblocks];
    if (static_cast<uint64_t>(bytes) >= BIG_BLOCK) {
        for (int i = 0; i < 2; ++i) {
            if (heap.big[i] && heap.big_len[i] == static_cast<uint64_t>(bytes)) {
                void* p = heap.big[i];
                heap.big[i] = nullptr;
                return p;
            }
        }
    }
    return mem_alloc(bytes);
}

void big_release()
{
    for (int i = 0; i < 2; ++i) {
        free(heap.big[i]);
        heap.big[i] = nullptr;
    }
}

// len must be the length the block was allocated with, since block_alloc hands it out again by
// that number; a wrong 8 would put it among the scalar blocks.
void block_dispose(void* block, uint64_t len)
{
    if (!block) return;
    if (len == 8 && heap.nblocks < TL_BLOCK_CACHE) {
        heap.blocks[heap.nblocks++] = block;
    } else if (len >= BIG_BLOCK) {
        // The older of the two kept blocks makes room.
        free(heap.big[1]);
        heap.big[1] = heap.big[0];
        heap.big_len[1] = heap.big_len[0];
        heap.big[0] = block;
        heap.big_len[0] = len;
    } else {
        free(block);
    }
}

// Clears data and name without freeing them, so the caller must have disposed of both. al 0 marks
// the header as dead for tl_value_next while it stays in the object store.
void hdr_dispose(tl_matrix* h)
{
    h->al = 0;
    h->data = nullptr;
    h->name = nullptr;
    if (heap.nhdrs < TL_HDR_CACHE)
        heap.hdrs[heap.nhdrs++] = h;
    else if (heap.deferring)
        heap.deferred.push_back(h);
    else
        obj_free(h);
}

int elt_size(int16_t type) { return type == TL_COMPLEX ? 16 : 8; }

// Bytes of a rows x cols array, or -1 when the size is out of range.
int64_t array_bytes(int16_t type, int32_t r, int32_t c)
{
    if (r < 0 || c < 0) return -1;
    // Wrapping arithmetic: the division finds a product that overflowed.
    uint64_t size = static_cast<uint64_t>(elt_size(type));
    uint64_t bytes = size * static_cast<uint64_t>(r) * static_cast<uint64_t>(c);
    // For 2^30 x 2^30 complex elements the product 2^64 wraps to 0, and 0 / 2^30 differs from 16 *
    // 2^30. The same real matrix takes 2^63 bytes, which passes here and is stopped by the
    // INT64_MAX test.
    if (r != 0 && c != 0 && bytes / static_cast<uint64_t>(r) != size * static_cast<uint64_t>(c)) return -1;
    if (bytes > static_cast<uint64_t>(INT64_MAX)) return -1;
    return static_cast<int64_t>(bytes);
}

// Slots of these types hold pointers, and a reused block holds old bytes; nulling them lets later
// releases skip unassigned elements. The dimensions, cu2 and cu3 must be set before the call.
// Numeric data is left uninitialised.
void clear_slots(tl_matrix* v)
{
    if (v->cu3 == 0 && v->cu2 <= TL_STRING && v->cu2 >= TL_CLASS)
        memset(v->data, 0, sizeof(void*) * static_cast<size_t>(int64_t(v->u1) * v->u2));
}

void alloc_fail(int16_t type, const char* name, int32_t r, int32_t c)
{
    char text[400];
    snprintf(text, sizeof text, "unable to allocate %s %s[%d,%d]", tl_eltype_name(type),
             name && *name ? name : "<tmp>", r, c);
    tl_fail_msg(3900, text);
}

tl_matrix* new_array(const char* name, int16_t type, int32_t r, int32_t c)
{
    bool named = name && *name;
    int64_t bytes = array_bytes(type, r, c);
    if (bytes < 0) {
        alloc_fail(type, "", r, c);
        return nullptr;
    }
    tl_matrix* v = named ? tl_hdr_alloc_named(name, -1, bytes) : tl_hdr_alloc(tl_call_depth, bytes);
    if (!v) {
        alloc_fail(type, name, r, c);
        return nullptr;
    }
    // hdr_finish gives level -1, used for named values, a count of 1. The array starts at 0
    // instead, and tl_new_named or tl_new_external raise it where needed.
    v->lc = 0;
    v->u1 = r;
    v->u2 = c;
    v->cu3 = 0;
    v->cu2 = type;
    clear_slots(v);
    return v;
}

void release_slots(tl_matrix* v)
{
    auto** slots = static_cast<void**>(v->data);
    int64_t n = int64_t(v->u1) * v->u2;
    for (int64_t i = 0; i < n; ++i)
        if (slots[i]) tl_release(slots[i]);
}

void free_strings_raw(tl_matrix* v)
{
    if (v->cu2 != TL_STRING || v->cu3 != 0 || !v->data) return;
    auto** slots = static_cast<void**>(v->data);
    int64_t n = int64_t(v->u1) * v->u2;
    for (int64_t i = 0; i < n; ++i) {
        free(slots[i]);
        slots[i] = nullptr;
    }
}

void dispose_value(tl_matrix* v)
{
    block_dispose(v->data, v->len);
    free(v->name);
    hdr_dispose(v);
}

// Destructors run while the elements still exist, then elements or strings are released, then the
// block, name and header go. With destructors false, or al 2, the destructors are skipped but the
// elements are still released.
void free_value(tl_matrix* v, bool destructors)
{
    if (destructors && v->cu2 == TL_CLASS && v->cu3 == 0 && v->al != 2 && v->data) {
        // The value stays alive while its destructors, Trelm code that may
        // push and pop it, run.
        v->lc = TL_PINNED / 2;
        tl_class_run_destructors(v);
    }
    if (v->cu3 == 0 && v->data && (v->cu2 == TL_POINTER || v->cu2 == TL_STRUCT || v->cu2 == TL_CLASS)) {
        // An element may refer back to v. The pinned count keeps tl_release from reaching 0 and
        // destroying v a second time in the middle of this.
        v->lc = TL_PINNED;
        release_slots(v);
    } else {
        free_strings_raw(v);
        tl_view_release_context(v);
    }
    dispose_value(v);
}

}  // namespace

void tl_heap_init()
{
    heap.nhdrs = 0;
    heap.nblocks = 0;
    big_release();
}

// Does nothing while a statement is active. Cached headers belong to the object store and go back
// through obj_free; data blocks are plain memory for free().
void tl_heap_release_caches()
{
    if (tl_stmt_level != 0) return;
    while (heap.nhdrs > 0) obj_free(heap.hdrs[--heap.nhdrs]);
    while (heap.nblocks > 0) free(heap.blocks[--heap.nblocks]);
    big_release();
}

int32_t tl_hdr_cache_count() { return heap.nhdrs; }
int32_t tl_block_cache_count() { return heap.nblocks; }

namespace {
tl_matrix* hdr_take()
{
    if (heap.nhdrs > 0) return heap.hdrs[--heap.nhdrs];
    return static_cast<tl_matrix*>(obj_new("", TL_KIND_VALUE, 0, sizeof(tl_matrix)));
}

// h->name must be set or null before the call, since a failed block allocation frees it. A
// recycled header still has its old dimensions and type codes, which the caller must set.
tl_matrix* hdr_finish(tl_matrix* h, int32_t level, int64_t bytes)
{
    h->len = static_cast<uint64_t>(bytes);
    h->lc = level == -1 ? 1 : 0;
    h->lvl = level;
    h->al = 1;
    h->data = block_alloc(bytes);
    if (!h->data) {
        free(h->name);
        hdr_dispose(h);
        return nullptr;
    }
    return h;
}
}  // namespace

tl_matrix* tl_hdr_alloc(int32_t level, int64_t bytes)
{
    tl_matrix* h = hdr_take();
    if (!h) return nullptr;
    h->name = nullptr;
    return hdr_finish(h, level, bytes);
}

tl_matrix* tl_hdr_alloc_named(const char* name, int32_t level, int64_t bytes)
{
    tl_matrix* h = hdr_take();
    if (!h) return nullptr;
    auto* rec = static_cast<tl_name_rec*>(mem_alloc(sizeof(tl_name_rec)));
    if (!rec) {
        h->name = nullptr;
        hdr_dispose(h);
        return nullptr;
    }
    memset(rec, 0, sizeof *rec);
    snprintf(rec->name, sizeof rec->name, "%s", name);
    h->name = rec;
    return hdr_finish(h, level, bytes);
}

tl_matrix* tl_new_matrix(int16_t type, int32_t rows, int32_t cols)
{
    return new_array(nullptr, type, rows, cols);
}

tl_matrix* tl_new_named(const char* name, int16_t type, int32_t rows, int32_t cols)
{
    tl_matrix* v = new_array(name, type, rows, cols);
    // At call depth 0 a named value starts with count 1; at other depths it keeps the 0 from
    // new_array.
    if (v && name && *name && tl_call_depth == 0) v->lc = 1;
    return v;
}

tl_matrix* tl_new_external(const char* name, int16_t type, int32_t rows, int32_t cols)
{
    tl_matrix* v = tl_new_named(name, type, rows, cols);
    if (v) {
        v->lc = 1;
        v->lvl = -1;
    }
    return v;
}

tl_matrix* tl_new_scalar()
{
    tl_matrix* v = tl_hdr_alloc(tl_call_depth, 8);
    if (!v) {
        alloc_fail(TL_REAL, "", 1, 1);
        return nullptr;
    }
    v->u1 = v->u2 = 1;
    v->cu2 = TL_REAL;
    v->cu3 = 0;
    return v;
}

tl_matrix* tl_new_real(double x)
{
    tl_matrix* v = tl_new_scalar();
    if (v) *static_cast<double*>(v->data) = x;
    return v;
}

// The dimensions are 1 x 1 whatever n is; the usable size is in len, 8 bytes for n <= 0.
tl_matrix* tl_new_tmp(int64_t n)
{
    int64_t bytes = n <= 0 ? 8 : n;
    tl_matrix* v = tl_hdr_alloc(tl_call_depth, bytes);
    if (!v) {
        char text[100];
        snprintf(text, sizeof text, "unable to allocate <tmp> of %ld bytes", static_cast<long>(bytes));
        tl_fail_msg(3900, text);
        return nullptr;
    }
    v->lc = 0;
    v->u1 = v->u2 = 1;
    v->cu2 = TL_TMP;
    v->cu3 = 0;
    return v;
}

void* tl_alloc_work(int64_t n)
{
    void* p = mem_alloc(n <= 0 ? 8 : n);
    if (!p) tl_fail_msg(3900, "unable to allocate working space");
    return p;
}

// Changes v in place and does not keep its contents. Failure returns 1 with tl_errcode set to 3900
// and prints no message. A size out of range leaves v as it was; a failed allocation comes after
// the old elements are released and leaves data null and len 0.
int tl_resize(tl_matrix* v, int16_t type, int8_t org, int32_t rows, int32_t cols)
{
    int64_t bytes = org == 0 ? array_bytes(type, rows, cols) : rows < 0 || cols < 0 ? -1 : tl_view_size(org, rows, cols);
    if (bytes < 0) {
        tl_errcode = 3900;
        return 1;
    }
    if (bytes == 0) bytes = 8;
    if (v->data && v->cu3 == 0) {
        if (v->cu2 == TL_POINTER || v->cu2 == TL_STRUCT || v->cu2 == TL_CLASS)
            tl_release_elements(v);
        else if (v->cu2 == TL_STRING)
            free_strings_raw(v);
    }
    tl_view_release_context(v);
    // An equal byte count keeps the block: real 2 x 3 to 3 x 2 stays at 48.
    if (!v->data || static_cast<uint64_t>(bytes) != v->len) {
        block_dispose(v->data, v->len);
        v->data = block_alloc(bytes);
        if (!v->data) {
            v->len = 0;
            tl_errcode = 3900;
            return 1;
        }
        v->len = static_cast<uint64_t>(bytes);
    }
    v->u1 = rows;
    v->u2 = cols;
    v->cu3 = org;
    v->cu2 = type;
    clear_slots(v);
    tl_view_set_context(v, nullptr);  // an op.var view's creator sets its table
    return 0;
}

// Works on functions as well as values, because lc has the same offset in both.
void tl_release(void* p)
{
    auto* v = static_cast<tl_matrix*>(p);
    if (--v->lc <= 0) tl_free_value(v);
}

void tl_free_value(void* p)
{
    if (obj_kind_of(p) == TL_KIND_FUNCTION)
        tl_fn_destroy(static_cast<tl_function*>(p));
    else
        tl_free_matrix(static_cast<tl_matrix*>(p));
}

void tl_free_matrix(tl_matrix* v) { free_value(v, true); }
void tl_free_nodestruct(tl_matrix* v) { free_value(v, false); }

// Runs no destructors and does not release what pointer, struct or class elements refer to;
// strings, the block, the name and the header go.
void tl_destroy_any(void* p)
{
    if (obj_kind_of(p) == TL_KIND_FUNCTION) {
        tl_fn_destroy_plain(static_cast<tl_function*>(p));
        return;
    }
    auto* v = static_cast<tl_matrix*>(p);
    free_strings_raw(v);
    dispose_value(v);
}

// Pins v as free_value does, then takes from the old count the references its own elements held.
// With lc 2 and one element pointing back to v, the pinned count drops by 1 and lc ends at 1. The
// slots keep their old pointers, so the caller must clear or replace them before another release.
void tl_release_elements(tl_matrix* v)
{
    if (v->cu3 != 0 || !v->data || v->cu2 > TL_POINTER || v->cu2 < TL_CLASS) return;
    int32_t c = v->lc;
    v->lc = TL_PINNED;
    release_slots(v);
    int64_t left = int64_t(c) + (int64_t(v->lc) - TL_PINNED);
    v->lc = left < 0 ? 0 : static_cast<int32_t>(left);
}

void tl_free_strings(tl_matrix* v) { free_strings_raw(v); }

void tl_data_free(void* block) { free(block); }

void tl_heap_defer_headers(bool on)
{
    heap.deferring = on;
    // Switching off frees the headers held back, so the sweep's list must not be used after that.
    if (on) return;
    for (tl_matrix* h : heap.deferred) obj_free(h);
    heap.deferred.clear();
}

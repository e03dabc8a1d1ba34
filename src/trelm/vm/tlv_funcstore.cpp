/*
 * Keeps compiled functions in the object store and takes stock of everything on the heap. A
 * function stored with a namespace is filed under that namespace and any other under its own name,
 * so look-ups go to a key first and then compare the name record. tl_fn_next and tl_value_next are
 * the two walks on which the counts, statistics, dump and clear test are built, and the sweep uses
 * the value walk to collect unreferenced values.
 */
#include "core/mem_alloc.h"
#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_classdef.h"
#include "trelm/vm/tlv_instance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/object_store.h"
#include "core/output.h"
#include "trelm/vm/tlv_heap_internal.h"
#include "trelm/vm/tlv_vmstate.h"

// destroy() subtracts a function's len when loaded is set, so code that sets loaded has to add the
// len here. tl_fn_new starts with loaded at 0 and adds nothing.
int64_t t_albytes = 0;

namespace {

const char* or_empty(const char* s) { return s ? s : ""; }

const char* key_of(const char* ns, const char* name) { return ns && *ns ? ns : name; }

// Several entries can share one key, since the functions of a namespace are filed under it. The
// ctx test keeps a plain function named f apart from the entries of a namespace f, and a null
// member matches an empty name2.
tl_function* find_in(const char* ns, const char* name, const char* member)
{
    bool ctx = ns && *ns;
    for (void* p = obj_find_plain(key_of(ns, name), TL_KIND_FUNCTION); p; p = obj_find_next(p, TL_KIND_FUNCTION)) {
        auto* f = static_cast<tl_function*>(p);
        if (!f->name || (f->name->ctx != 0) != ctx) continue;
        if (strcmp(f->name->name, name) == 0 && strcmp(f->name->name2, or_empty(member)) == 0) return f;
    }
    return nullptr;
}

// Frees the function whatever its reference count says. The class links go first, while the name
// and code are still allocated.
void destroy(tl_function* f, bool links)
{
    if (links && tl_is_classdef(f)) tl_class_release_links(f);
    if (f->loaded) t_albytes -= static_cast<int64_t>(f->len);
    free(f->name);
    free(f->code);
    obj_free(f);
}

}  // namespace

tl_function* tl_fn_new(const char* ns, const char* name, const char* member, int64_t n)
{
    auto* f = static_cast<tl_function*>(obj_new(key_of(ns, name), TL_KIND_FUNCTION, 0, sizeof(tl_function)));
    if (!f) return nullptr;
    f->code = static_cast<int32_t*>(mem_alloc(n));
    // A failed code block makes the name null too, so the one test below covers both failures.
    f->name = f->code ? static_cast<tl_name_rec*>(mem_alloc(sizeof(tl_name_rec))) : nullptr;
    if (!f->name) {
        free(f->code);
        obj_free(f);
        return nullptr;
    }
    memset(f->name, 0, sizeof *f->name);
    f->rorg = 0;
    f->name->ctx = ns && *ns ? 1 : 0;
    f->name->stamp = tl_generation;
    snprintf(f->name->name, sizeof f->name->name, "%s", name);
    snprintf(f->name->name2, sizeof f->name->name2, "%s", or_empty(member));
    f->len = static_cast<uint64_t>(n);
    f->nwords = static_cast<int32_t>(n / 4);
    f->rtype = 0;
    f->lc = 1;
    f->lvl = -1;
    f->al = 1;
    f->loaded = 0;
    return f;
}

// A miss in the namespace falls back to the plain functions, so the result for a given ns may have
// ctx 0; tl_fn_qualname has to test for that.
tl_function* tl_fn_find(const char* ns, const char* name, const char* member)
{
    tl_function* f = find_in(ns, name, member);
    if (!f && ns && *ns) f = find_in(nullptr, name, member);
    return f;
}

// Returns 0 when the function exists and 1 otherwise; a null buf asks just that. With ns reg, name
// f and member g the text is reg.f::g.
int tl_fn_qualname(const char* ns, const char* name, const char* member, char* buf)
{
    tl_function* f = tl_fn_find(ns, name, member);
    bool ctx = ns && *ns;
    if (!f || (ctx && !f->name->ctx)) return 1;
    if (buf)
        sprintf(buf, "%s%s%s%s%s", ctx ? ns : "", ctx ? "." : "", name, member && *member ? "::" : "",
                or_empty(member));
    return 0;
}

// Both must change: find_in searches by the store key and then compares the name record.
void tl_fn_rename(tl_function* f, const char* name)
{
    snprintf(f->name->name, sizeof f->name->name, "%s", name);
    obj_rename(f, name);
}

void tl_fn_destroy(tl_function* f) { destroy(f, true); }
void tl_fn_destroy_plain(tl_function* f) { destroy(f, false); }

tl_function* tl_fn_next(tl_function* prev)
{
    return static_cast<tl_function*>(obj_next(prev, nullptr, TL_KIND_FUNCTION, nullptr));
}

tl_matrix* tl_value_next(tl_matrix* prev)
{
    void* p = prev;
    // Recycled headers stay in the object store with al 0, so the walk has to step over them.
    while ((p = obj_next(p, nullptr, TL_KIND_VALUE, nullptr)))
        if (static_cast<tl_matrix*>(p)->al != 0) return static_cast<tl_matrix*>(p);
    return nullptr;
}

int64_t tl_heap_count()
{
    int64_t n = 0;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) ++n;
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) ++n;
    return n;
}

// Also takes a function, for which the kind test skips the string part. A 2 x 3 string array
// counts 48 bytes of slots plus the six string lengths. Targets of pointer elements are not added.
int64_t tl_value_bytes(const void* p)
{
    auto* v = static_cast<const tl_matrix*>(p);
    int64_t bytes = static_cast<int64_t>(v->len);
    if (obj_kind_of(p) == TL_KIND_VALUE && v->cu2 == TL_STRING && v->cu3 == 0 && v->data) {
        auto** slots = static_cast<void**>(v->data);
        int64_t n = int64_t(v->u1) * v->u2;
        for (int64_t i = 0; i < n; ++i) bytes += tl_str_len(slots[i]);
    }
    return bytes;
}

void tl_heap_stats(tl_heap_stats_rec* s)
{
    memset(s, 0, sizeof *s);
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f)) {
        int64_t b = tl_value_bytes(f);
        // The context test comes first, so a loaded function that has a context is counted here
        // and not as loaded.
        if (f->name && f->name->ctx) {
            ++s->n_ado;
            s->bytes_ado += b;
        } else if (f->loaded) {
            ++s->n_auto;
            s->bytes_auto += b;
        } else {
            ++s->n_def;
            s->bytes_def += b;
        }
    }
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v)) {
        ++s->n_mat;
        s->bytes_mat += tl_value_bytes(v);
    }
    s->n_total = static_cast<int32_t>(s->n_auto + s->n_ado + s->n_def + s->n_mat);
    // Each object is charged 48 bytes: 3 functions and 5 values give 384.
    s->overhead = 48 * int64_t(s->n_total);
    s->total = s->bytes_auto + s->bytes_ado + s->bytes_def + s->bytes_mat + s->overhead;
}

int64_t tl_heap_total_bytes()
{
    tl_heap_stats_rec s;
    tl_heap_stats(&s);
    return s.bytes_auto + s.bytes_ado + s.bytes_def + s.bytes_mat;
}

void tl_heap_stats_init(int64_t out[4])
{
    out[0] = 0;
    out[1] = 0;
    out[2] = TL_BLOCK_CACHE;
    out[3] = tl_block_cache_count();
}

void tl_sweep_unreferenced()
{
    if (tl_stmt_level > 1) return;
    // One pass does what restarting after every destruction would: a
    // destruction only ever destroys further values (releases destroy at a
    // count of 0), it never leaves a new unreferenced live value behind.
    // Candidates destroyed by an earlier candidate are skipped by their
    // state; their headers stay allocated until the pass ends.
    std::vector<tl_matrix*> dead;
    // The list is complete before the first destruction, so the walk never continues from a value
    // already gone.
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v))
        if (v->lc <= 0) dead.push_back(v);
    tl_heap_defer_headers(true);
    for (tl_matrix* v : dead)
        if (v->al != 0 && v->lc <= 0) tl_free_matrix(v);
    tl_heap_defer_headers(false);
}

// Returns 1 when something is left and 0 when the heap is clear. Functions stored under a context
// do not count as left, and the caches are given back only in the clear case.
int tl_heap_is_clear()
{
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f))
        if (!f->name || !f->name->ctx) return 1;
    if (tl_value_next(nullptr)) return 1;
    tl_heap_release_caches();
    return 0;
}

namespace {
void dump_line(const void* h, const void* data, const tl_name_rec* name, uint64_t len, int kind, int lvl, int u1,
               int u2, int cu2, int cu3, int lc, int al)
{
    char quoted[140];
    snprintf(quoted, sizeof quoted, "'%s'", name ? name->name : "");
    snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "%2d %8lx %8lx %-14s %8ld %3d %3d %6d %6d %3d %3d %3d\n", al,
             reinterpret_cast<unsigned long>(h), reinterpret_cast<unsigned long>(data), quoted,
             static_cast<long>(len), kind, lvl, u1, u2, cu2, cu3, lc);
    out_fmtbuf();
}
}  // namespace

void tl_heap_dump()
{
    snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "%s",
             "al      key     ukey  name               len typ lvl     u1     u2 cu2 cu3  lc\n");
    out_fmtbuf();
    // For a function the value columns show other fields: u1 the code words, u2 rtype, cu2 rorg
    // and cu3 loaded.
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f))
        dump_line(f, f->code, f->name, f->len, TL_KIND_FUNCTION, f->lvl, f->nwords, f->rtype, f->rorg, f->loaded,
                  f->lc, f->al);
    for (tl_matrix* v = tl_value_next(nullptr); v; v = tl_value_next(v))
        dump_line(v, v->data, v->name, v->len, TL_KIND_VALUE, v->lvl, v->u1, v->u2, v->cu2, v->cu3, v->lc, v->al);
    snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "%ld scalars free\n", static_cast<long>(tl_block_cache_count()));
    out_fmtbuf();
    snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "%ld headers free\n", static_cast<long>(tl_hdr_cache_count()));
    out_fmtbuf();
    int64_t sum = 0;
    for (tl_function* f = tl_fn_next(nullptr); f; f = tl_fn_next(f))
        if (f->loaded) sum += static_cast<int64_t>(f->len);
    if (sum == t_albytes) {
        snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "t_albytes = %d verified\n", static_cast<int>(t_albytes));
        out_fmtbuf();
    } else {
        out_level_scope err(3);
        snprintf(out_fmtbuf_text, OUT_FMTBUF_SIZE, "t_albytes = %d  actual = %d; reset\n",
                 static_cast<int>(t_albytes), static_cast<int>(sum));
        out_fmtbuf();
        t_albytes = sum;
    }
}

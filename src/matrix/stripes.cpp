/*
 * Holds the names of a matrix's rows or columns as a stripe: one stored object with a header, then
 * element, equation and name record tables and a hash, their places fixed by the capacity. The
 * strings live in a second object, the pool, found under the same name and the companion kind, and
 * the tables refer to them by offset. Appending runs through append_term, which adds an element,
 * joins it to an equation and finds or makes its name record. Queries, texts and lookups follow
 * the same links back. Adding text may move the pool and ms_grow may move the stripe, so pointers
 * must be fetched again afterwards.
 */
#include "matrix/stripes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/results.h"
#include "core/strutil.h"
#include "core/tokenizer.h"
#include "matrix/matrix.h"

namespace {

// The one source kind for which ms_copy also accepts the flat text form, read by copy_flat.
constexpr int32_t MS_EST_STRIPE = 49;

// ---- Layout -------------------------------------------------------------------------

int64_t hash_slots(int32_t cap) { return 2 * static_cast<int64_t>(cap) + 1; }

// The size of the whole block for a capacity, in the order the accessors below walk it. With
// capacity 3 there are 3 entries in the three tables and 7 hash slots; with capacity 0 there is
// still one slot, so the modulus in the hash is not zero.
int64_t header_bytes(int32_t cap)
{
    return static_cast<int64_t>(sizeof(ms_stripe)) +
           cap * static_cast<int64_t>(sizeof(ms_elem) + sizeof(ms_eq) + sizeof(ms_namerec)) +
           hash_slots(cap) * static_cast<int64_t>(sizeof(int32_t));
}

// These accessors compute each table's start from the one before it and from s->capacity. Changing
// the capacity therefore shifts the later tables, and the data has to be moved to match, as
// ms_grow does.
ms_elem* elems(ms_stripe* s) { return reinterpret_cast<ms_elem*>(s + 1); }
const ms_elem* elems(const ms_stripe* s) { return reinterpret_cast<const ms_elem*>(s + 1); }
ms_eq* eqs(ms_stripe* s) { return reinterpret_cast<ms_eq*>(elems(s) + s->capacity); }
const ms_eq* eqs(const ms_stripe* s) { return reinterpret_cast<const ms_eq*>(elems(s) + s->capacity); }
ms_namerec* recs(ms_stripe* s) { return reinterpret_cast<ms_namerec*>(eqs(s) + s->capacity); }
const ms_namerec* recs(const ms_stripe* s) { return reinterpret_cast<const ms_namerec*>(eqs(s) + s->capacity); }
int32_t* hash_table(ms_stripe* s) { return reinterpret_cast<int32_t*>(recs(s) + s->capacity); }

// The pool: an 8-byte count of bytes used, then the strings. Offset 0 is the
// empty string.
struct pool_head {
    int64_t used;
};

// Looks the pool up by the stripe's current name and companion kind, so a stripe and its pool must
// be renamed and retyped together, the pool first.
void* pool_of(const ms_stripe* s) { return obj_find_plain(obj_name(s), s->companion); }

const char* pool_str(const ms_stripe* s, int32_t off)
{
    // The result points into the pool and holds until the pool is next resized or freed. A missing
    // pool or a negative offset reads as the empty string.
    const void* p = pool_of(s);
    if (!p || off < 0) return "";
    return static_cast<const char*>(p) + sizeof(pool_head) + off;
}

// Adds a string to the pool: its offset, or -1 without memory.
int32_t pool_add(ms_stripe* s, const char* text)
{
    // Null and empty text share offset 0 and take no room, so an offset of 0 is success and
    // callers test for a negative result.
    if (!text || !*text) return 0;
    void* p = pool_of(s);
    if (!p) return -1;
    pool_head head;
    memcpy(&head, p, sizeof head);
    const int64_t len = static_cast<int64_t>(strlen(text)) + 1;
    // A fresh pool has used = 1, for the NUL at offset 0. Adding "abc" gives len 4 and need 8 + 1
    // + 4 = 13; the text gets offset 1 and used becomes 5.
    const int64_t need = static_cast<int64_t>(sizeof head) + head.used + len;
    // Offsets are kept as int32_t, so a pool that would pass that range is refused before the cast
    // below.
    if (need > INT32_MAX) return -1;
    if (need > obj_capacity(p)) {
        // At least doubling the capacity keeps the number of resizes low while a long stripe is
        // filled name by name.
        const int64_t cap = std::max(need, 2 * obj_capacity(p));
        void* q = obj_resize(p, need, cap);
        if (!q) {
            obj_nomem_msg(obj_name(s), s->companion);
            return -1;
        }
        p = q;
    } else if (need > obj_size(p)) {
        // There is room within the capacity, but the recorded size must still grow to cover the
        // new text.
        p = obj_resize(p, need, obj_capacity(p));
    }
    const int32_t off = static_cast<int32_t>(head.used);
    memcpy(static_cast<char*>(p) + sizeof head + off, text, static_cast<size_t>(len));
    head.used += len;
    memcpy(p, &head, sizeof head);
    return off;
}

// FNV-1a with the running value passed in, so the operator and the name can be hashed one after
// the other. No separator goes in between, so operator "L" with name "x" hashes like name "Lx"
// alone; intern_term tells them apart by comparing texts.
uint32_t hash_text(const char* a, uint32_t h)
{
    for (; *a; ++a) h = (h ^ static_cast<unsigned char>(*a)) * 16777619u;
    return h;
}

// Numbers the stripes created without a name; ms_new raises it before each use, so their names
// differ.
int stripe_unnamed_counter = 0;

int32_t report(int32_t rc) { return err_rc(rc); }

// The companion of a stripe kind, from the table; 0 for none.
int32_t companion_of(int32_t kind)
{
    int32_t base, comp;
    if (ms_kind_map(kind, 0, &base, &comp)) return 0;
    return comp;
}

// The size test comes before a caller reads the header fields. It covers the header alone; ms_find
// then checks the tables against the capacity.
bool is_stripe(const void* p) { return p && obj_attr1(p) == MS_PAYLOAD_TYPE && obj_size(p) >= static_cast<int64_t>(sizeof(ms_stripe)); }

}  // namespace

// ---- Kinds --------------------------------------------------------------------------

int32_t ms_kind_map(int32_t kind, int32_t slot, int32_t* base, int32_t* companion)
{
    struct fixed {
        int32_t kind, comp;
    };
    // These kinds carry no slot: the slot argument is ignored for them and the kind maps to
    // itself.
    static const fixed fixed_kinds[] = {{10, 50}, {11, 51}, {23, 52}, {24, 53}, {28, 54}, {29, 55}, {49, 56}};
    for (const fixed& f : fixed_kinds)
        if (f.kind == kind) {
            *base = kind;
            *companion = f.comp;
            return 0;
        }
    struct block {
        int32_t base, comp, slots;
    };
    // With slot 0 the kind may already include its slot: 5440 lies in the block at 5435, so the
    // base is 5440 and the companion 5563 + 5 = 5568. With another slot the kind must be the
    // block's first: 965 with slot 3 gives 968 and 3376. The ranges do not overlap, so at most one
    // block fits.
    static const block blocks[] = {{965, 3373, 301},  {1266, 3674, 301}, {1567, 4276, 301},
                                   {1868, 3975, 301}, {2771, 4577, 301}, {5435, 5563, 64},
                                   {5499, 5627, 64},  {5721, 5741, 10},  {5731, 5751, 10}};
    for (const block& b : blocks) {
        if (slot == 0) {
            // A slotted kind carries its slot; the pending return() blocks take
            // the running level's slot from the kind too.
            if (kind >= b.base && kind < b.base + b.slots) {
                *base = kind;
                *companion = b.comp + (kind - b.base);
                return 0;
            }
        } else if (kind == b.base) {
            // A slot beyond the block would give a number belonging to some other kind, so it ends
            // in the 1000 below.
            if (slot < 0 || slot >= b.slots) break;
            *base = kind + slot;
            *companion = b.comp + slot;
            return 0;
        }
    }
    return report(1000);
}

// ---- Creation and removal -----------------------------------------------------------

ms_stripe* ms_new(const char* name, int32_t kind, int32_t n)
{
    // The stripe starts empty, with room for n elements; n may be 0. An existing stripe of the
    // same name and kind is not looked for here, which is why ms_reset and ms_copy drop it first.
    int32_t base, comp;
    if (ms_kind_map(kind, 0, &base, &comp)) return nullptr;
    if (n < 0 || n > MAT_DIM_MAX) {
        report(1000);
        return nullptr;
    }
    char temp[32];
    if (!name || !*name) {
        // The leading byte 1 sets generated names apart from ordinary text; the first is that byte
        // followed by "ms1".
        snprintf(temp, sizeof temp, "\x01ms%d", ++stripe_unnamed_counter);
        name = temp;
    }
    const int64_t bytes = header_bytes(n);
    void* p = obj_new_attr(name, base, n, MS_PAYLOAD_TYPE, -1, bytes);
    if (!p) return nullptr;
    // Zeroing sets the counts of elements, equations and records to 0, and those counts bound what
    // the tables are read for.
    memset(p, 0, static_cast<size_t>(bytes));
    const int64_t pool_bytes = static_cast<int64_t>(sizeof(pool_head)) + 1;
    void* pool = obj_new_attr(name, comp, n, MS_PAYLOAD_TYPE, -1, pool_bytes);
    if (!pool) {
        // A stripe without its pool could not keep a name, so the first object is given back when
        // the second cannot be made.
        obj_free(p);
        return nullptr;
    }
    // One byte is in use from the start: the NUL that serves as the empty string at offset 0.
    const pool_head head{1};
    memcpy(pool, &head, sizeof head);
    static_cast<char*>(pool)[sizeof head] = '\0';
    auto* s = static_cast<ms_stripe*>(p);
    s->companion = comp;
    s->capacity = n;
    int32_t* h = hash_table(s);
    // Hash slots hold record indexes, and 0 is a valid index, so a free slot has to be -1 and not
    // the zero left by memset.
    for (int64_t k = 0; k < hash_slots(n); ++k) h[k] = -1;
    return s;
}

ms_stripe* ms_reset(const char* name, int32_t k, int col, int32_t n)
{
    const int32_t kind = col ? mat_colstripe_kind(k) : mat_rowstripe_kind(k);
    // A kind that cannot be mapped stops here with null, before anything is created.
    if (ms_drop(name, kind)) return nullptr;
    return ms_new(name, kind, n);
}

// Frees the stripe and its pool by name, looping until the store finds no more objects under that
// name and kind. Finding nothing is success; only an unmapped kind gives 1000.
int32_t ms_drop(const char* name, int32_t kind, int32_t slot)
{
    int32_t base, comp;
    if (ms_kind_map(kind, slot, &base, &comp)) return 1000;
    while (void* p = obj_find_plain(name, base)) obj_free(p);
    while (void* p = obj_find_plain(name, comp)) obj_free(p);
    return 0;
}

void ms_free(ms_stripe* s)
{
    if (!s) return;
    // The pool goes first because finding it needs the name and companion kept in the stripe.
    if (void* pool = pool_of(s)) obj_free(pool);
    obj_free(s);
}

// Gives null for a missing object and also for one that is not a well-formed stripe, so ms_copy
// looks at the raw object as well to tell the two apart.
ms_stripe* ms_find(const char* name, int32_t kind)
{
    void* p = obj_find_plain(name, kind);
    if (!is_stripe(p)) return nullptr;
    auto* s = static_cast<ms_stripe*>(p);
    // A stripe moved by the store as a pair keeps its pool beside it; the
    // companion is always the one of its present kind.
    if (const int32_t comp = companion_of(kind)) s->companion = comp;
    // The tables must fit in the object and the capacity must equal the user length kept by the
    // store, or the accessors would read outside the block. Whoever changes the capacity must
    // update that length too.
    if (obj_size(p) < header_bytes(s->capacity) || s->capacity != obj_user_length(p)) return nullptr;
    return s;
}

const char* ms_name_of(const ms_stripe* s) { return obj_name(s); }
int32_t ms_kind_of(const ms_stripe* s) { return obj_kind_of(s); }

// ---- Filling ------------------------------------------------------------------------

namespace {

int32_t add_elem(ms_stripe* s)
{
    // The capacity is fixed here; a caller who needs more room calls ms_grow beforehand.
    if (s->n_elem >= s->capacity) return report(1000);
    ms_elem& e = elems(s)[s->n_elem];
    e = ms_elem{};
    // -1 means no equation and no record yet, since 0 would be a valid index for both.
    e.eq = -1;
    e.namerec = -1;
    return (++s->n_elem, 0);
}

// Attaches element i to the last equation when the name matches it, else to
// a new one. "", null and "_" are the unnamed equation.
int32_t intern_eq(ms_stripe* s, int32_t i, const char* name, const char* label, double value)
{
    if (!name || strcmp(name, "_") == 0) name = "";
    if (!label) label = "";
    if (strlen(name) > MS_EQ_MAX) return err_name(1, name);
    if (s->n_eq > 0) {
        ms_eq& last = eqs(s)[s->n_eq - 1];
        // Only the last equation is tried, and it must end right before element i, so an equation
        // is one unbroken run. Names a, a, b, a give three equations: a at 0 with count 2, b at 2
        // with count 1, and a again at 3 with count 1.
        if (strcmp(pool_str(s, last.name), name) == 0 && last.first + last.count == i) {
            // A joining element may replace the label when it brings a different, non-empty one.
            // Its value is not used: an equation keeps the value it was created with until
            // ms_set_eq_value changes it.
            if (*label && strcmp(pool_str(s, last.label), label) != 0) {
                const int32_t off = pool_add(s, label);
                if (off < 0) return 950;
                last.label = off;
            }
            elems(s)[i].eq = s->n_eq - 1;
            ++last.count;
            return 0;
        }
    }
    if (s->n_eq >= s->capacity) return report(1000);
    // Both texts are stored before the table entry is filled, so running out of memory leaves n_eq
    // and the entry as they were.
    const int32_t name_off = pool_add(s, name);
    if (name_off < 0) return 950;
    const int32_t label_off = pool_add(s, label);
    if (label_off < 0) return 950;
    ms_eq& e = eqs(s)[s->n_eq];
    e.name = name_off;
    e.label = label_off;
    e.value = value;
    e.count = 1;
    e.first = i;
    elems(s)[i].eq = s->n_eq++;
    return 0;
}

// The record of (kind, operator, name), made when new: its index, or -1.
int32_t intern_term(ms_stripe* s, uint32_t kind, const char* op, const char* name, int32_t* rc)
{
    if (!op) op = "";
    *rc = 0;
    // The limits are checked before hashing, so a refused name leaves no trace in the hash or the
    // pool.
    if (strlen(op) > MS_OP_MAX || strlen(name) > MS_SPEC_NAME_MAX) {
        *rc = err_name(1, name);
        return -1;
    }
    // The kind is mixed into the seed, so a plain and an error term of the same name are separate
    // records. ms_grow must use this same formula, or records placed by it would not be found
    // here.
    const uint32_t h = hash_text(name, hash_text(op, 2166136261u + kind));
    const int64_t slots = hash_slots(s->capacity);
    int32_t* table = hash_table(s);
    int64_t k = static_cast<int64_t>(h % static_cast<uint32_t>(slots));
    // Linear probing that ends at a free slot. There are 2 * capacity + 1 slots for at most
    // capacity records, so one is met. Two elements with the same kind, operator and name share a
    // record, even across equations.
    for (; table[k] >= 0; k = (k + 1) % slots) {
        const ms_namerec& r = recs(s)[table[k]];
        if (r.kind == kind && strcmp(pool_str(s, r.op), op) == 0 && strcmp(pool_str(s, r.name), name) == 0)
            return table[k];
    }
    // Every element adds at most one record, so the table never fills.
    if (s->n_namerecs >= s->capacity) {
        *rc = report(1000);
        return -1;
    }
    const int32_t op_off = pool_add(s, op);
    const int32_t name_off = op_off < 0 ? -1 : pool_add(s, name);
    if (name_off < 0) {
        *rc = 950;
        return -1;
    }
    ms_namerec& r = recs(s)[s->n_namerecs];
    r.kind = kind;
    r.op = op_off;
    r.name = name_off;
    r.detail = -1;
    r.mean = MV_SYS;
    table[k] = s->n_namerecs;
    // Counts records with an operator, not elements; ms_has_tsops tests it.
    if (*op) ++s->n_ops;
    ++s->n_names;
    return s->n_namerecs++;
}

int32_t append_term(ms_stripe* s, const char* eq, const char* label, double value, int omitted, uint32_t kind,
                    const char* op, const char* name)
{
    // A null stripe, such as a failed ms_new returns, is answered with 950, so callers may pass
    // that result straight in.
    if (!s) return report(950);
    // The element must exist first because the next two steps link to it by index: intern_eq
    // writes its eq, and the record index goes into namerec.
    if (int32_t rc = add_elem(s)) return rc;
    const int32_t i = s->n_elem - 1;
    if (int32_t rc = intern_eq(s, i, eq, label, value)) return rc;
    int32_t rc;
    const int32_t r = intern_term(s, kind, op, name ? name : "", &rc);
    if (r < 0) return rc;
    elems(s)[i].namerec = r;
    if (omitted) ms_set_omitted(s, i);
    return 0;
}

}  // namespace

int32_t ms_append(ms_stripe* s, const char* eq, int omitted, const char* op, const char* name)
{
    return append_term(s, eq, nullptr, MV_SYS, omitted, MS_TERM_NAME, op, name);
}

int32_t ms_append_spec(ms_stripe* s, const ms_spec* spec)
{
    // Factor levels, latent variables and interactions are built by the
    // factor-variable records; until they exist such a spec is refused.
    if (spec->type > 1) return report(198);
    return append_term(s, spec->eq, spec->label, spec->value, spec->omitted,
                       spec->type == 1 ? MS_TERM_ERROR : MS_TERM_NAME, spec->op, spec->name);
}

int32_t ms_fill_default_names(ms_stripe* s, const char* prefix)
{
    char buf[MS_NAME_MAX + 32];
    // Expects an empty stripe, since it appends as many names as the capacity. With prefix "r" and
    // capacity 3 it writes r1, r2, r3; with a null prefix, 1, 2, 3.
    for (int32_t i = 0; i < s->capacity; ++i) {
        if (prefix) snprintf(buf, sizeof buf, "%s%d", prefix, i + 1);
        else snprintf(buf, sizeof buf, "%d", i + 1);
        if (int32_t rc = ms_append(s, nullptr, 0, nullptr, buf)) return rc;
    }
    // A pending break comes back as the return code, although the names are all in place by then.
    return break_flag;
}

int32_t ms_default_stripe(const char* name, int32_t k, int col, const char* prefix)
{
    // The lookup runs with mat_cur_kind switched to k, and the old value is restored before any
    // return, so the caller's setting survives.
    const int32_t saved = mat_cur_kind;
    mat_cur_kind = k;
    mat_handle h;
    mat_lookup(name, &h);
    mat_cur_kind = saved;
    ms_stripe* s = ms_reset(name, k, col, col ? h.cols : h.rows);
    if (!s) return 950;
    return ms_fill_default_names(s, prefix);
}

int32_t ms_set_default_names(const char* name, int32_t k)
{
    // Rows come first; if they fail, the column stripe is left untouched.
    if (int32_t rc = ms_default_stripe(name, k, 0, "r")) return rc;
    return ms_default_stripe(name, k, 1, "c");
}

int32_t ms_set_elem_eq(ms_stripe* s, int32_t i, const char* eq, const char* label, double value)
{
    if (!s || i < 0 || i >= s->n_elem) return report(1000);
    // Rebuild the equations from the element texts with element i changed:
    // equations are runs of elements, so one change may split or join runs.
    const int32_t n = s->n_elem;
    struct saved {
        std::string eq, label;
        double value;
    };
    // The texts are copied out before the equations are dropped, because dropping clears the links
    // and adding texts again may move the pool they are read from.
    std::vector<saved> all(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        const int32_t e = elems(s)[j].eq;
        if (j == i) all[static_cast<size_t>(j)] = {eq ? eq : "", label ? label : "", value};
        else if (e >= 0)
            all[static_cast<size_t>(j)] = {pool_str(s, eqs(s)[e].name), pool_str(s, eqs(s)[e].label), eqs(s)[e].value};
        else all[static_cast<size_t>(j)] = {"", "", MV_SYS};
    }
    // With the table empty, intern_eq rebuilds it from element 0. For a, a, a with the middle one
    // changed to b, this yields three runs: a, b, a. There is at most one equation per element, so
    // the table cannot overflow.
    ms_drop_eqs(s);
    for (int32_t j = 0; j < n; ++j) {
        const saved& v = all[static_cast<size_t>(j)];
        if (int32_t rc = intern_eq(s, j, v.eq.c_str(), v.label.c_str(), v.value)) return rc;
    }
    return 0;
}

void ms_set_omitted(ms_stripe* s, int32_t i)
{
    if (!s || i < 0 || i >= s->n_elem) return;
    ms_elem& e = elems(s)[i];
    // The flag is tested so that marking an element twice counts it once in n_omitted.
    if (!e.omitted) {
        e.omitted = 1;
        ++s->n_omitted;
    }
}

int32_t ms_set_eq_value(ms_stripe* s, int32_t e, double value)
{
    if (!s || e < 0 || e >= s->n_eq) return report(1000);
    eqs(s)[e].value = value;
    return 0;
}

double ms_eq_value(const ms_stripe* s, int32_t e)
{
    if (!s || e < 0 || e >= s->n_eq) return MV_SYS;
    return eqs(s)[e].value;
}

// Detaches the elements from their equations and leaves the elements and name records alone. The
// strings stay in the pool, which has no way to give back room.
void ms_drop_eqs(ms_stripe* s)
{
    if (!s) return;
    s->n_eq = 0;
    for (int32_t i = 0; i < s->n_elem; ++i) elems(s)[i].eq = -1;
}

void ms_clear_eqinfo(ms_stripe* s) { ms_drop_eqs(s); }

// Makes room for n elements and writes the possibly moved stripe back through sp, so older
// pointers to it must no longer be used. A capacity that is already large enough is left as it is,
// and on failure *sp is unchanged.
int32_t ms_grow(ms_stripe** sp, int32_t n)
{
    ms_stripe* s = *sp;
    const int32_t old = s->capacity;
    if (n <= old) return 0;
    if (n > MAT_DIM_MAX) return report(1000);
    void* p = obj_resize(s, header_bytes(n), header_bytes(n));
    if (!p) return 950;
    s = static_cast<ms_stripe*>(p);
    // The tables keep their order; each moves to its place under the new
    // capacity, the farthest first so that none overwrites the next.
    auto* base = reinterpret_cast<char*>(s + 1);
    const size_t e = sizeof(ms_elem), q = sizeof(ms_eq), r = sizeof(ms_namerec);
    // Going from 2 to 3, the equations will end at 3e + 2q while the old records begin at 2e + 2q,
    // so moving the equations first could overwrite records not yet moved. The elements start at
    // base in both layouts and stay put.
    memmove(base + n * (e + q), base + old * (e + q), static_cast<size_t>(old) * r);
    memmove(base + n * e, base + old * e, static_cast<size_t>(old) * q);
    // Set after the moves and before hash_table, which finds its table by the new capacity.
    s->capacity = n;
    // ms_find rejects a stripe whose capacity and user length differ.
    obj_set_user_length(s, n);
    // The hash has more slots now: every record is placed again.
    int32_t* table = hash_table(s);
    const int64_t slots = hash_slots(n);
    for (int64_t k = 0; k < slots; ++k) table[k] = -1;
    for (int32_t i = 0; i < s->n_namerecs; ++i) {
        const ms_namerec& rec = recs(s)[i];
        // The records are already distinct, so no texts are compared: each goes into the first
        // free slot from its hash.
        const uint32_t h = hash_text(pool_str(s, rec.name), hash_text(pool_str(s, rec.op), 2166136261u + rec.kind));
        int64_t k = static_cast<int64_t>(h % static_cast<uint32_t>(slots));
        while (table[k] >= 0) k = (k + 1) % slots;
        table[k] = i;
    }
    *sp = s;
    return 0;
}

// Adds an equation with no elements yet, growing the stripe by one when the table is full. It does
// not check whether the name is already there.
int32_t ms_eq_name_add(ms_stripe** sp, const char* name)
{
    if (!name || strcmp(name, "_") == 0) name = "";
    if (strlen(name) > MS_EQ_MAX) return err_name(1, name);
    if ((*sp)->n_eq >= (*sp)->capacity)
        if (int32_t rc = ms_grow(sp, (*sp)->n_eq + 1)) return rc;
    ms_stripe* s = *sp;
    // The name goes into the pool at its own length.
    const int32_t off = pool_add(s, name);
    if (off < 0) return 950;
    ms_eq& e = eqs(s)[s->n_eq];
    e.name = off;
    e.label = 0;
    e.value = MV_SYS;
    e.count = 0;
    // An empty run starting at the next free element: with 2 elements stored, first is 2 and count
    // 0. An element appended next as index 2 under the same name passes the test in intern_eq and
    // joins it.
    e.first = s->n_elem;
    ++s->n_eq;
    return 0;
}

int32_t ms_finish(ms_stripe* s)
{
    // A state that is already set is kept, so calling this again changes nothing.
    if (!s || s->state != 0 || s->n_factor == 0) return 0;
    // Base cells of interactions are marked here once factor-variable records exist.
    s->state = 1;
    return 0;
}

void ms_set_state(ms_stripe* s, int32_t value)
{
    if (s) s->state = value;
}
int32_t ms_get_state(const ms_stripe* s) { return s ? s->state : 0; }

// The mean belongs to the name record, so setting it for one element sets it for others with the
// same operator and name. Error terms and elements without a record are ignored.
void ms_set_mean(ms_stripe* s, int32_t i, double value)
{
    if (!s || i < 0 || i >= s->n_elem || elems(s)[i].namerec < 0) return;
    ms_namerec& r = recs(s)[elems(s)[i].namerec];
    if (r.kind == MS_TERM_NAME) r.mean = value;
}

double ms_get_mean(const ms_stripe* s, int32_t i)
{
    if (!s || i < 0 || i >= s->n_elem || elems(s)[i].namerec < 0) return MV_SYS;
    const ms_namerec& r = recs(s)[elems(s)[i].namerec];
    return r.kind == MS_TERM_NAME ? r.mean : MV_SYS;
}

// The index is checked for range, but one value serves the whole stripe: after setting 10 for
// element 0 and 20 for element 1, reading element 0 gives 20.
void ms_set_sumw(ms_stripe* s, int32_t i, double value)
{
    if (!s || i < 0 || i >= s->n_elem) return;
    // Plain names carry the stripe's total.
    s->sumw = value;
}

double ms_get_sumw(const ms_stripe* s, int32_t i)
{
    if (!s || i < 0 || i >= s->n_elem) return MV_SYS;
    return s->sumw;
}

// ---- Copying, moving, renaming ------------------------------------------------------

int32_t ms_copy_elems(ms_stripe* dst, const ms_stripe* src, int32_t from, int32_t to, int drop_eqs)
{
    // Appends elements from up to, but not including, to; the destination must have room for them.
    // Copying a stripe to itself does nothing.
    if (dst == src) return 0;
    if (!dst || !src) return report(950);
    if (from < 0 || to > src->n_elem || from > to) return 1000;
    // Without equations the copied elements go to the unnamed one with value MV_SYS.
    const bool with_eqs = !drop_eqs && src->n_eq > 0;
    for (int32_t i = from; i < to; ++i) {
        const ms_elem& e = elems(src)[i];
        const ms_namerec* r = e.namerec >= 0 ? &recs(src)[e.namerec] : nullptr;
        // The source's strings are copied first: the destination's pool may move.
        const std::string op = r ? pool_str(src, r->op) : "", name = r ? pool_str(src, r->name) : "";
        std::string eqname, label;
        double value = MV_SYS;
        if (with_eqs && e.eq >= 0) {
            const ms_eq& q = eqs(src)[e.eq];
            eqname = pool_str(src, q.name);
            label = pool_str(src, q.label);
            value = q.value;
        }
        const uint32_t kind = r ? r->kind : MS_TERM_NAME;
        // The first element copied can join the destination's last equation if the names agree, so
        // ranges from several stripes may be chained.
        if (int32_t rc = append_term(dst, eqname.c_str(), label.c_str(), value, e.omitted, kind, op.c_str(),
                                     name.c_str()))
            return rc;
        const int32_t j = dst->n_elem - 1;
        if (r && r->kind == MS_TERM_NAME) ms_set_mean(dst, j, r->mean);
    }
    // The totals replace the destination's, and only when the source has a nonzero nobs, so a
    // source without them does not wipe earlier ones.
    if (src->nobs != 0) {
        dst->nobs = src->nobs;
        dst->sumw = src->sumw;
    }
    return 0;
}

namespace {

// A coefficient stripe in the older flat form (its count in the object
// number, then "eq:name" texts each ending in a NUL) copied as a stripe.
int32_t copy_flat(const char* dst, int32_t dst_kind, const void* p)
{
    const char* text = static_cast<const char*>(p);
    const int64_t size = obj_size(p);
    // The object number says how many texts to expect, and the size bounds the search for each
    // NUL; running out of bytes too early gives 1000. ms_copy then drops the half-built stripe.
    const int32_t n = obj_user_length(p);
    ms_stripe* s = ms_new(dst, dst_kind, n);
    if (!s) return 950;
    int64_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        const void* nul = at < size ? memchr(text + at, 0, static_cast<size_t>(size - at)) : nullptr;
        if (!nul) return report(1000);
        const std::string elem(text + at, static_cast<const char*>(nul));
        at = static_cast<const char*>(nul) - text + 1;
        // Split at the last colon and then at the last dot: "y:L.x" gives equation "y", operator
        // "L" and name "x", while "_cons" has just a name.
        const size_t colon = elem.rfind(':');
        std::string eq = colon == std::string::npos ? "" : elem.substr(0, colon);
        std::string rest = colon == std::string::npos ? elem : elem.substr(colon + 1);
        const size_t dot = rest.rfind('.');
        const std::string op = dot == std::string::npos ? "" : rest.substr(0, dot);
        const std::string name = dot == std::string::npos ? rest : rest.substr(dot + 1);
        if (int32_t rc = ms_append(s, eq.c_str(), 0, op.c_str(), name.c_str())) return rc;
    }
    return 0;
}

}  // namespace

int32_t ms_copy(const char* dst, int32_t dst_kind, const char* src, int32_t src_kind, int drop)
{
    // This must come before the drop below, which would otherwise delete the source along with the
    // destination.
    if (dst_kind == src_kind && strcmp(dst, src) == 0) return break_flag;
    const void* raw = obj_find_plain(src, src_kind);
    const ms_stripe* from = ms_find(src, src_kind);
    if (!from) {
        // An object exists but is not a stripe, so for this kind it is read as flat text.
        if (raw && src_kind == MS_EST_STRIPE && !is_stripe(raw)) {
            ms_drop(dst, dst_kind);
            if (int32_t rc = copy_flat(dst, dst_kind, raw)) {
                ms_drop(dst, dst_kind);
                return rc;
            }
            return 0;
        }
        // With no source to copy, drop decides whether the old destination is removed or kept.
        if (drop) ms_drop(dst, dst_kind);
        return report(950);
    }
    // The source's pool is found by name, so copy from a stable source even
    // when the destination shares its kind.
    if (ms_drop(dst, dst_kind)) return 1000;
    from = ms_find(src, src_kind);
    // The new stripe takes the source's capacity and not its element count, so spare room is
    // carried over.
    ms_stripe* to = ms_new(dst, dst_kind, from->capacity);
    if (!to) return 950;
    if (int32_t rc = ms_copy_elems(to, from, 0, from->n_elem, 0)) return rc;
    // ms_copy_elems does not carry these fields. The destination began empty, so the element
    // indexes match one to one.
    to->state = from->state;
    to->group_sep = from->group_sep;
    for (int32_t i = 0; i < from->n_elem; ++i) elems(to)[i].sep_after = elems(from)[i].sep_after;
    return ms_finish(to);
}

int32_t ms_copy_stripe(const char* dst, int dst_col, const char* src, int src_col)
{
    return ms_copy(dst, dst_col ? 11 : 10, src, src_col ? 11 : 10, 0);
}

void ms_move_kind(ms_stripe* s, int32_t kind)
{
    int32_t base, comp;
    if (!s || ms_kind_map(kind, 0, &base, &comp)) return;
    // The pool is found through the old companion, so it is retyped before s->companion changes.
    if (void* pool = pool_of(s)) obj_retype(pool, comp);
    obj_retype(s, base);
    s->companion = comp;
}

int32_t ms_rename(ms_stripe* s, const char* new_name)
{
    if (!s) return 111;
    // The pool comes first: it is looked up under the stripe's current name and would not be found
    // once the stripe had the new one.
    if (void* pool = pool_of(s)) obj_rename(pool, new_name);
    obj_rename(s, new_name);
    return 0;
}

int32_t ms_move(const char* new_name, int32_t new_kind, const char* old_name, int32_t old_kind)
{
    // The source is found before the target is dropped, so a missing source returns 111 with the
    // target still in place.
    ms_stripe* s = ms_find(old_name, old_kind);
    if (!s) return 111;
    if (int32_t rc = ms_drop(new_name, new_kind)) return rc;
    ms_move_kind(s, new_kind);
    return ms_rename(s, new_name);
}

// ---- Queries ------------------------------------------------------------------------

int32_t ms_count(const ms_stripe* s) { return s ? s->n_elem : 0; }

// The unnamed equation is stored as the empty string and does not count, so a stripe with nothing
// but that one answers 0.
int ms_has_eqnames(const ms_stripe* s)
{
    if (!s) return 0;
    for (int32_t e = 0; e < s->n_eq; ++e)
        if (*pool_str(s, eqs(s)[e].name)) return 1;
    return 0;
}

int ms_has_fvinfo(const ms_stripe* s) { return s && (s->n_factor > 0 || s->n_inter > 0) ? 1 : 0; }
int ms_has_tsops(const ms_stripe* s) { return s && s->n_ops > 0 ? 1 : 0; }

int32_t ms_get_eqname(const ms_stripe* s, int32_t i, char* buf, size_t size)
{
    if (!s || i < 0 || i >= s->n_elem) return 1000;
    const int32_t e = elems(s)[i].eq;
    str_lcopy(buf, e >= 0 ? pool_str(s, eqs(s)[e].name) : "", size);
    return 0;
}

// The results point into the pool and hold until text is added or the stripe is dropped; a caller
// who appends meanwhile should copy them. Missing parts come back as empty strings.
int32_t ms_elem_parts(const ms_stripe* s, int32_t i, const char** eq, const char** op, const char** name)
{
    if (!s || i < 0 || i >= s->n_elem) return 1000;
    const ms_elem& e = elems(s)[i];
    *eq = e.eq >= 0 ? pool_str(s, eqs(s)[e.eq].name) : "";
    const ms_namerec* r = e.namerec >= 0 ? &recs(s)[e.namerec] : nullptr;
    *op = r ? pool_str(s, r->op) : "";
    *name = r ? pool_str(s, r->name) : "";
    return 0;
}

int ms_elem_is_omitted(const ms_stripe* s, int32_t i)
{
    return s && i >= 0 && i < s->n_elem && elems(s)[i].omitted ? 1 : 0;
}

int32_t ms_eq_range(const ms_stripe* s, int32_t n, int32_t* first, int32_t* end)
{
    if (!s) return 1000;
    // With no equation table, equation 0 stands for the whole stripe, and its end is the capacity,
    // not the number of elements.
    if (s->n_eq == 0) {
        if (n != 0) return 1000;
        *first = 0;
        *end = s->capacity;
        return 0;
    }
    // The range is half open: first 2 with count 3 gives 2 and 5.
    if (n < 0 || n >= s->n_eq) return 1000;
    *first = eqs(s)[n].first;
    *end = eqs(s)[n].first + eqs(s)[n].count;
    return 0;
}

int ms_same_eq(const ms_stripe* s, int32_t i, int32_t j)
{
    if (!s || i < 0 || j < 0 || i >= s->n_elem || j >= s->n_elem) return 0;
    // Compares equation indexes, not names: two separate runs of the same name are different
    // equations, and two elements without one count as the same.
    return elems(s)[i].eq == elems(s)[j].eq ? 1 : 0;
}

// ---- Specifications -----------------------------------------------------------------

void ms_spec_init(ms_spec* spec)
{
    memset(spec, 0, sizeof *spec);
    spec->value = MV_SYS;
}

namespace {

// An operator text of time-series letters with optional numbers (L2D, LD,
// S12): valid or not.
bool ts_op_valid(const std::string& op)
{
    if (op.empty() || op.size() > MS_OP_MAX) return false;
    for (size_t k = 0; k < op.size(); ++k) {
        const char c = op[k];
        if (c >= '0' && c <= '9') {
            // A number must follow a letter: "L2D" is valid, "2L" is not.
            if (k == 0) return false;
            continue;
        }
        if (!strchr("LlFfDdSs", c)) return false;
    }
    return true;
}

// The name part: [o.][op.][e.]name, the operator text before the last '.'.
int32_t parse_name_part(const std::string& text, ms_spec* spec, int quiet)
{
    std::string rest = text;
    const size_t dot = rest.rfind('.');
    std::string op;
    if (dot != std::string::npos) {
        op = rest.substr(0, dot);
        rest = rest.substr(dot + 1);
    }
    // A leading "o" marks an omitted term. "o.x" leaves an empty operator and "oL2.x" leaves "L2";
    // the rest must be a valid operator, so other prefixes beginning with o are not taken for it.
    if (op == "o" || (op.size() > 1 && op[0] == 'o' && ts_op_valid(op.substr(1)))) {
        spec->omitted = 1;
        op.erase(0, 1);
    }
    if (op == "e") {
        spec->type = 1;
        op.clear();
    } else if (op.size() > 2 && op.compare(op.size() - 2, 2, ".e") == 0 && ts_op_valid(op.substr(0, op.size() - 2))) {
        spec->type = 1;
        op.erase(op.size() - 2);
    }
    if (!op.empty() && !ts_op_valid(op)) {
        // Factor-variable prefixes (i., 2b., c. ...) belong to the factor-variable
        // records; until they come, a stripe element is a name with time-series
        // operators.
        if (!quiet) err_op_invalid(op.c_str());
        return 198;
    }
    if (rest.empty() || rest.size() > MS_NAME_MAX) return quiet ? 198 : err_name(1, rest.c_str());
    str_lcopy(spec->op, op.c_str(), sizeof spec->op);
    str_lcopy(spec->name, rest.c_str(), sizeof spec->name);
    spec->n_var = 1;
    return 0;
}

}  // namespace

int32_t ms_parse_spec(tok_cursor* cur, ms_spec* spec, const char* text, int32_t /*level*/, int quiet, int mode,
                      int init)
{
    // With init 0 the spec keeps what it held, and parsing sets just the fields it reaches.
    if (init) ms_spec_init(spec);
    std::string all = text ? text : (cur ? tok_rest(cur) : "");
    // Without a text the rest of the cursor is consumed, whether or not it then parses.
    if (!text && cur) cur->pos += strlen(cur->pos);
    // Blanks around the element are not part of it.
    const size_t b = all.find_first_not_of(' '), e = all.find_last_not_of(' ');
    all = b == std::string::npos ? "" : all.substr(b, e - b + 1);
    auto leftover = [&](const std::string& left) {
        if (!quiet) {
            out_error("invalid matrix stripe;\n");
            out_error(left.c_str());
            out_error("\n");
        }
        return static_cast<int32_t>(198);
    };
    // A whole element in simple or compound double quotes is the text inside.
    bool quoted_eq = false;
    if (all.size() >= 2 && all[0] == '"') {
        const size_t close = all.find('"', 1);
        // In mode 0, a closing quote followed by a colon means the quotes enclose the equation
        // name alone. Otherwise they enclose the whole element, and text after them is an error.
        if (close != std::string::npos && (mode != 0 || close + 1 >= all.size() || all[close + 1] != ':')) {
            if (close + 1 < all.size()) return leftover(all.substr(close + 1));
            all = all.substr(1, close - 1);
        } else if (close != std::string::npos) {
            quoted_eq = true;
        }
    } else if (all.size() >= 4 && all[0] == '`' && all[1] == '"') {
        // The last closing pair is taken, so quotes inside the text are kept. A pair found at
        // index 1 would share its quote with the opening one and is refused.
        const size_t close = all.rfind("\"'");
        if (close == std::string::npos || close < 2) return leftover(all);
        if (close + 2 < all.size()) return leftover(all.substr(close + 2));
        all = all.substr(2, close - 2);
    }
    // Mode 1 reads a bare equation name, mode 2 a name part without an equation, and mode 0 a
    // whole element.
    if (mode == 1) {
        if (all == "_") all.clear();
        if (all.size() > MS_EQ_MAX) return quiet ? 198 : err_name(1, all.c_str());
        str_lcopy(spec->eq, all.c_str(), sizeof spec->eq);
        return 0;
    }
    if (mode == 2) {
        if (all.find(' ') != std::string::npos) return leftover(all.substr(all.find(' ')));
        return parse_name_part(all, spec, quiet);
    }
    if (mode != 0) return 0;
    std::string eq, name;
    if (quoted_eq) {
        const size_t close = all.find('"', 1);
        eq = all.substr(1, close - 1);
        // Skips the closing quote and the colon: in "a b":x the quote is at index 4, so the name
        // starts at 6.
        name = all.substr(close + 2);
    } else if (!all.empty() && all[0] == '/') {
        eq = all.substr(1);
        if (eq.find(' ') != std::string::npos) return leftover(eq.substr(eq.find(' ')));
        // "/sigma" is short for equation "sigma" with the name "_cons".
        name = "_cons";
    } else {
        // Splits at the first colon, so "a:b:x" gives equation "a" and the name part "b:x".
        const size_t colon = all.find(':');
        if (colon != std::string::npos) {
            eq = all.substr(0, colon);
            name = all.substr(colon + 1);
        } else {
            name = all;
        }
    }
    if (name.find(' ') != std::string::npos) return leftover(name.substr(name.find(' ')));
    if (!quoted_eq && eq.find(' ') != std::string::npos) return leftover(eq.substr(eq.find(' ')));
    if (eq == "_") eq.clear();
    if (eq.size() > MS_EQ_MAX) return quiet ? 198 : err_name(1, eq.c_str());
    str_lcopy(spec->eq, eq.c_str(), sizeof spec->eq);
    // "eq:" with no name is accepted and leaves spec->name alone; ms_find_elem uses this to look
    // for an equation. With neither part given, the result is 198.
    if (name.empty()) return eq.empty() ? (quiet ? 198 : err_rc(198)) : 0;
    return parse_name_part(name, spec, quiet);
}

int32_t ms_get_spec(const ms_stripe* s, int32_t i, ms_spec* spec)
{
    // Cleared before the index is checked, so a failed call leaves no old contents. The label is
    // not filled in.
    ms_spec_init(spec);
    if (!s || i < 0 || i >= s->n_elem) return 1000;
    const ms_elem& e = elems(s)[i];
    if (e.eq >= 0) {
        str_lcopy(spec->eq, pool_str(s, eqs(s)[e.eq].name), sizeof spec->eq);
        spec->value = eqs(s)[e.eq].value;
    }
    if (e.namerec < 0) return 1000;
    const ms_namerec& r = recs(s)[e.namerec];
    spec->type = r.kind;
    spec->n_var = 1;
    str_lcopy(spec->op, pool_str(s, r.op), sizeof spec->op);
    str_lcopy(spec->name, pool_str(s, r.name), sizeof spec->name);
    spec->omitted = e.omitted;
    return 0;
}

// ---- Texts --------------------------------------------------------------------------

namespace {

struct text_out {
    char* buf;
    size_t size;
    size_t pos;
    // The first failure sticks and turns later writes into no-ops, so the writers below need no
    // checks and callers read rc once at the end.
    int32_t rc = 0;
    void put(const char* t)
    {
        if (!rc && *t) rc = str_buf_puts(buf, size, &pos, t, 0, 0);
    }
    void putc(char c)
    {
        if (!rc) rc = str_buf_putc(buf, size, &pos, c);
    }
};

// The name part of a plain or error term.
void write_name(text_out& o, uint32_t kind, const char* op, const char* name, bool omitted)
{
    if (kind == MS_TERM_ERROR) {
        o.put(op);
        o.put("e.");
        o.put(name);
        return;
    }
    // The mark goes directly before the operator and shares its dot: "oL2.x" with an operator,
    // "o.x" without, the forms parse_name_part reads.
    if (omitted) o.putc('o');
    if (*op) o.put(op);
    if (omitted || *op) o.putc('.');
    o.put(name);
}

// One element's text from its parts (eq null: no equation).
void write_elem(text_out& o, int style, int kind, const char* eq, const char* label, uint32_t term, const char* op,
                const char* name, bool omitted, bool name_only_plain_quotes)
{
    // Styles 0 and 1 write the equation alone, by name or by label; 2 the name alone; 3 adds the
    // equation if it is named; 4 adds it regardless, as "_" when unnamed. For equation y and name
    // x, style 4 gives y:x with kind 0 and [y]x with kind 1.
    const bool has_eq = style == 0 || style == 1 || style == 4 || (style == 3 && eq && *eq);
    const bool has_name = style >= 2;
    const char* eqtext = style == 1 ? (label && *label ? label : "_") : (eq && *eq ? eq : "_");
    if (kind == 2) {
        if (has_eq && has_name) {
            o.put("`\"\"");
            o.put(eqtext);
            o.put("\":");
        } else if (has_eq) {
            o.putc('"');
            o.put(eqtext);
            o.putc('"');
            return;
        } else {
            o.put(name_only_plain_quotes ? "\"" : "`\"");
        }
        write_name(o, term, op, name, omitted);
        // The closing quote must repeat the choice made at the opening: plain only when there is
        // no equation and plain quotes were asked for.
        o.put(has_eq || !name_only_plain_quotes ? "\"'" : "\"");
        return;
    }
    if (has_eq) {
        if (kind == 1) o.putc('[');
        o.put(eqtext);
        if (kind == 1) o.putc(']');
        else if (has_name) o.putc(':');
    }
    if (has_name) write_name(o, term, op, name, omitted);
}

}  // namespace

int32_t ms_spec_text(const ms_spec* spec, int style, int kind, char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    text_out o{buf, size, 0};
    // The omitted mark follows the spec directly here, whereas ms_elem_text writes it only when
    // marks is set.
    write_elem(o, style, kind, spec->eq, spec->label, spec->type == 1 ? MS_TERM_ERROR : MS_TERM_NAME, spec->op,
               spec->name, spec->omitted, true);
    return o.rc;
}

int32_t ms_elem_text(const ms_stripe* s, int32_t i, int style, int kind, int /*bn*/, int marks, char* buf,
                     size_t size)
{
    if (size) buf[0] = '\0';
    if (!s || i < 0 || i >= s->n_elem) {
        out_error("matrix stripe index out of range\n");
        return 9000;
    }
    const ms_elem& e = elems(s)[i];
    const ms_eq* q = e.eq >= 0 ? &eqs(s)[e.eq] : nullptr;
    const ms_namerec* r = e.namerec >= 0 ? &recs(s)[e.namerec] : nullptr;
    text_out o{buf, size, 0};
    write_elem(o, style, kind, q ? pool_str(s, q->name) : "", q ? pool_str(s, q->label) : "",
               r ? r->kind : MS_TERM_NAME, r ? pool_str(s, r->op) : "", r ? pool_str(s, r->name) : "",
               marks && e.omitted, false);
    return o.rc;
}

int32_t ms_list_text(const ms_stripe* s, int32_t first, int32_t end, int style, int kind, int marks, int groups,
                     char* buf, size_t size)
{
    if (size) buf[0] = '\0';
    // An empty range passes this check and gives an empty text with code 0.
    if (!s || first < 0 || end > s->n_elem) return 1000;
    std::string one(MS_EQ_MAX + MS_LABEL_MAX + MS_SPEC_NAME_MAX + 64, '\0');
    text_out o{buf, size, 0};
    for (int32_t i = first; i < end && !o.rc; ++i) {
        if (int32_t rc = ms_elem_text(s, i, style, kind, 1, marks, one.data(), one.size())) return rc;
        if (i > first) o.putc(' ');
        o.put(one.c_str());
        // The separator follows the element that carries sep_after, so a, b with the mark, and c
        // read "a b / c".
        if (groups && s->group_sep && elems(s)[i].sep_after) o.put(" /");
    }
    return o.rc;
}

int32_t ms_text(const ms_stripe* s, int32_t from, int32_t to, int what, int quoting, int slash, char* buf,
                size_t size)
{
    int style;
    switch (what) {
    case 0: style = 0; break;
    case 1: style = 1; break;
    case 2: style = 2; break;
    // One named equation is enough to write the equation for the whole list, so y:x and an unnamed
    // z read "y:x _:z"; with none named, plain names remain.
    default: style = ms_has_eqnames(s) ? 4 : 3; break;
    }
    return ms_list_text(s, from, to, style, quoting, 0, slash, buf, size);
}

// ---- Lookup -------------------------------------------------------------------------

int32_t ms_find_elem(tok_cursor* /*cur*/, const ms_stripe* s, int32_t limit, const char* text, int mode, int quiet,
                     int32_t* index)
{
    *index = 0;
    // Empty text succeeds with index 0. A failure leaves 0 there as well, so callers must go by
    // the return code.
    if (!text || !*text) return 0;
    ms_spec spec;
    if (int32_t rc = ms_parse_spec(nullptr, &spec, text, 1420, quiet, mode == 1 ? 1 : 0, 1)) return rc;
    // A negative limit searches the whole stripe, and a larger one is cut to its element count.
    const int32_t n = s ? std::min(limit < 0 ? s->n_elem : limit, s->n_elem) : 0;
    // If the text names no equation, equations are ignored and the first match wins: among y:x and
    // z:x, "x" finds 0 and "z:x" finds 1.
    const bool any_eq = strchr(text, ':') || text[0] == '/' || mode == 1;
    for (int32_t i = 0; i < n; ++i) {
        const char *eq, *op, *name;
        ms_elem_parts(s, i, &eq, &op, &name);
        if (any_eq && strcmp(eq, spec.eq) != 0) continue;
        // "eq:" alone names the equation: its first element.
        if (mode == 1 || !spec.name[0]) {
            *index = i;
            return 0;
        }
        const ms_namerec& r = recs(s)[elems(s)[i].namerec];
        // Operators are compared as text, so "L1" does not match "L". The omitted mark is not
        // compared, so "o.x" also finds x.
        if ((r.kind == MS_TERM_ERROR) == (spec.type == 1) && strcmp(op, spec.op) == 0 && strcmp(name, spec.name) == 0) {
            *index = i;
            return 0;
        }
    }
    if (quiet) return 111;
    out_level = OUT_ERROR;
    out_ovtx("{bf}");
    out_write(text, 0);
    out_ovtx("{sf} not found\n");
    return 111;
}

int32_t ms_find_range(const ms_stripe* s, const char* text, int quiet, int32_t* first, int32_t* end)
{
    const size_t len = strlen(text);
    // "eq:" gives the half-open range of the first run with that name; a later run of the same
    // name is not included.
    if (len > 1 && text[len - 1] == ':') {
        const std::string eq(text, len - 1);
        for (int32_t e = 0; s && e < s->n_eq; ++e)
            if (eq == pool_str(s, eqs(s)[e].name)) {
                *first = eqs(s)[e].first;
                *end = eqs(s)[e].first + eqs(s)[e].count;
                return 0;
            }
        if (!quiet) err_not_found(text);
        return 111;
    }
    *end = -1;
    // Other text finds a single element, and the -1 left in *end tells the caller so. The search
    // runs quietly so that a failure is reported once, below.
    int32_t rc = ms_find_elem(nullptr, s, -1, text, 0, 1, first);
    if (rc && !quiet) err_not_found(text);
    return rc;
}

/*
 * Builds, fills, copies, moves and queries the names along a matrix's rows and columns. The header
 * object holds the element and equation tables; the pool object holds the strings, the name
 * records and their hash, and is looked up by the header's name and companion kind. Appending an
 * element adds a blank one, ties it to an equation, then interns its name. The last two steps may
 * enlarge and move the pool, so code keeps offsets and fetches pointers again afterwards. Copying
 * replays elements through the same append path, which gives the destination its own offsets and
 * records.
 */
#include "matrix/stripes/stripes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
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
#include "core/settings.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes_pool.h"

namespace ms_pool {

namespace {
// The pool: an 8-byte count of bytes used, then the strings and blocks.
// Offset 0 is the empty string.
struct pool_head {
    // Counts the bytes after this head, not the head itself. Offsets start from the same point, so
    // the old count is the offset of the next string.
    int64_t used;
};
// The name and companion kind are the only link from header to pool, so both objects must be
// renamed or retyped together.
void* pool_of(const ms_stripe* s) { return obj_find_plain(obj_name(s), s->companion); }

// Makes room for extra bytes after the used ones: the pool, or null.
void* reserve(ms_stripe* s, int64_t extra, pool_head* head)
{
    void* p = pool_of(s);
    if (!p) return nullptr;
    memcpy(head, p, sizeof *head);
    // Adding "mean" to a fresh pool gives 8 for the head, 1 already used and 5 for the text with
    // its NUL, so need is 14.
    const int64_t need = static_cast<int64_t>(sizeof *head) + head->used + extra;
    // Offsets are stored as int32_t, so the pool may not outgrow that range.
    if (need > INT32_MAX) return nullptr;
    if (need > obj_capacity(p)) {
        // Growth at least doubles the capacity, so that many small appends cause few moves: with
        // capacity 100 and need 130 the new capacity is 200.
        const int64_t cap = std::min<int64_t>(std::max(need, 2 * obj_capacity(p)), INT32_MAX);
        void* q = obj_resize(p, need, cap);
        if (!q) {
            obj_nomem_msg(obj_name(s), s->companion);
            return nullptr;
        }
        p = q;
    } else if (need > obj_size(p)) {
        // The bytes are already within the capacity; only the recorded size has to rise.
        p = obj_resize(p, need, obj_capacity(p));
    }
    return p;
}
}  // namespace

// The result holds only until the next add or alloc, which may move the pool.
char* base(const ms_stripe* s)
{
    void* p = pool_of(s);
    return p ? static_cast<char*>(p) + sizeof(pool_head) : nullptr;
}

// A missing pool or a negative offset such as -1 reads as an empty text, so callers need no null
// test. Other offsets must come from add.
const char* str(const ms_stripe* s, int32_t off)
{
    const char* b = base(s);
    if (!b || off < 0) return "";
    return b + off;
}

// Stores a new copy on each call without looking for an equal string; sharing is up to the
// callers. The text must not lie in this same pool, since reserve may move it before the copy.
// Returns -1 when there is no room.
int32_t add(ms_stripe* s, const char* text)
{
    if (!text || !*text) return 0;
    const int64_t len = static_cast<int64_t>(strlen(text)) + 1;
    pool_head head;
    void* p = reserve(s, len, &head);
    if (!p) return -1;
    const int32_t off = static_cast<int32_t>(head.used);
    memcpy(static_cast<char*>(p) + sizeof head + off, text, static_cast<size_t>(len));
    head.used += len;
    memcpy(p, &head, sizeof head);
    return off;
}

int32_t alloc(ms_stripe* s, int64_t bytes)
{
    pool_head head;
    // The 8 extra bytes cover the padding, at most 7, that alignment may need.
    void* p = reserve(s, bytes + 8, &head);
    if (!p) return -1;
    // Rounds up to a multiple of 8 because the blocks hold doubles: with 13 bytes used the block
    // starts at 16, and the 3 bytes between are skipped.
    const int64_t off = (head.used + 7) & ~int64_t{7};
    memset(static_cast<char*>(p) + sizeof head + off, 0, static_cast<size_t>(bytes));
    head.used = off + bytes;
    memcpy(p, &head, sizeof head);
    return static_cast<int32_t>(off);
}

// An FNV-1a style hash over kind, operator and name. The separator byte mixed in between keeps
// operator "L" with name "x" from feeding the same bytes as no operator with name "Lx". A null
// operator counts as empty, but name must not be null.
uint32_t key(uint32_t kind, const char* op, const char* name)
{
    uint32_t h = 2166136261u + kind;
    for (const char* a = op ? op : ""; *a; ++a) h = (h ^ static_cast<unsigned char>(*a)) * 16777619u;
    h = (h ^ 0x2eu) * 16777619u;
    for (const char* a = name; *a; ++a) h = (h ^ static_cast<unsigned char>(*a)) * 16777619u;
    return h;
}

int32_t* hash(const ms_stripe* s) { return at<int32_t>(s, s->hash_off); }

namespace {
// Places record r in the hash.
void hash_put(ms_stripe* s, int32_t r)
{
    // One look-up of the pool for the whole placing.
    char* b = base(s);
    const auto* x = reinterpret_cast<const ms_namerec*>(b + s->rec_off) + r;
    const uint32_t h = key(x->kind, b + x->op, b + x->name);
    auto* t = reinterpret_cast<int32_t*>(b + s->hash_off);
    // Collisions step to the next slot and wrap: in a table of 17, a record whose slot 16 is taken
    // tries 0. The search ends because the table has more than twice as many slots as there can be
    // records. Equal records are not detected here.
    uint32_t k = h % static_cast<uint32_t>(s->hash_slots);
    while (t[k] >= 0) k = (k + 1) % static_cast<uint32_t>(s->hash_slots);
    t[k] = r;
}

// Interactions and later kinds stay out of the hash, which is keyed by operator and name text
// alone.
bool hashed_kind(uint32_t kind) { return kind <= MS_TERM_LATENT; }

// The record table and its hash hold at least one more record.
bool room_for_record(ms_stripe* s)
{
    // A negative offset means that no record table has been made yet; the first record creates it.
    if (s->rec_off >= 0 && s->n_namerecs < s->rec_cap) return true;
    // With a full table of 8 records and a stripe capacity of 5, the new table takes 16 records
    // and its hash 33 slots.
    const int64_t cap = std::max<int64_t>({8, s->capacity, 2 * static_cast<int64_t>(s->rec_cap)});
    // Keeps twice the record count plus one within int32_t for the slot count.
    if (cap > INT32_MAX / 4) return false;
    const int32_t recs = alloc(s, cap * static_cast<int64_t>(sizeof(ms_namerec)));
    if (recs < 0) return false;
    const int64_t slots = 2 * cap + 1;
    const int32_t table = alloc(s, slots * static_cast<int64_t>(sizeof(int32_t)));
    if (table < 0) return false;
    // Base is read only now because the second alloc may have moved the pool. The old table was
    // left in place by both allocs, so its offset is still good for the copy. Its bytes then stay
    // in the pool unused.
    if (s->n_namerecs > 0) memcpy(base(s) + recs, base(s) + s->rec_off, s->n_namerecs * sizeof(ms_namerec));
    s->rec_off = recs;
    s->rec_cap = static_cast<int32_t>(cap);
    s->hash_off = table;
    s->hash_slots = static_cast<int32_t>(slots);
    // A record's slot depends on the table size, so the old hash cannot be copied; the records are
    // placed anew, leaving out those with an empty name.
    int32_t* t = hash(s);
    for (int64_t k = 0; k < slots; ++k) t[k] = -1;
    for (int32_t r = 0; r < s->n_namerecs; ++r)
        if (hashed_kind(rec(s, r)->kind) && *str(s, rec(s, r)->name)) hash_put(s, r);
    return true;
}
}  // namespace

// Refills the existing table from the records without changing its size. A stripe that has no
// table yet needs nothing done.
bool rehash(ms_stripe* s)
{
    if (s->hash_off < 0) return true;
    int32_t* t = hash(s);
    for (int32_t k = 0; k < s->hash_slots; ++k) t[k] = -1;
    for (int32_t r = 0; r < s->n_namerecs; ++r)
        if (hashed_kind(rec(s, r)->kind) && *str(s, rec(s, r)->name)) hash_put(s, r);
    return true;
}

int64_t used(const ms_stripe* s)
{
    const void* p = pool_of(s);
    if (!p) return 0;
    pool_head head;
    memcpy(&head, p, sizeof head);
    return head.used;
}

// Always makes a new record, so the caller must have looked for an existing one first. It takes
// offsets rather than pointers because making room may move the pool. On failure it returns -1 and
// the record count is unchanged.
int32_t new_rec(ms_stripe* s, uint32_t kind, int32_t op_off, int32_t name_off, bool hashed)
{
    if (!room_for_record(s)) return -1;
    const int32_t r = s->n_namerecs;
    ms_namerec* x = reinterpret_cast<ms_namerec*>(base(s) + s->rec_off) + r;
    x->kind = kind;
    x->op = op_off;
    x->name = name_off;
    x->detail = -1;
    x->mean = MV_SYS;
    ++s->n_namerecs;
    if (hashed) hash_put(s, r);
    return r;
}

}  // namespace ms_pool

int32_t ms_user_version() { return set_userversion; }

using ms_pool::eqs;
using ms_pool::elems;

namespace {

constexpr int32_t MS_EST_STRIPE = 49;

// The layout is the header, then cap elements, then cap equations. For a capacity of 3 the tables
// take 3 * (16 + 24) = 120 bytes after the header.
int64_t header_bytes(int32_t cap)
{
    return static_cast<int64_t>(sizeof(ms_stripe)) + cap * static_cast<int64_t>(sizeof(ms_elem) + sizeof(ms_eq));
}

const char* pool_str(const ms_stripe* s, int32_t off) { return ms_pool::str(s, off); }
int32_t pool_add(ms_stripe* s, const char* text) { return ms_pool::add(s, text); }
const ms_namerec* recs(const ms_stripe* s) { return ms_pool::rec(s, 0); }

int stripe_unnamed_counter = 0;

int32_t report(int32_t rc) { return err_rc(rc); }

// The companion of a stripe kind, from the table; 0 for none.
int32_t companion_of(int32_t kind)
{
    // An unknown kind also gets the 1000 report from ms_kind_map, besides the 0 returned here.
    int32_t base, comp;
    if (ms_kind_map(kind, 0, &base, &comp)) return 0;
    return comp;
}

// The size test makes it possible to read the header fields at all; whether the tables fit is
// checked in ms_find.
bool is_stripe(const void* p)
{
    return p && obj_attr1(p) == MS_PAYLOAD_TYPE && obj_size(p) >= static_cast<int64_t>(sizeof(ms_stripe));
}

}  // namespace

// ---- Kinds --------------------------------------------------------------------------

int32_t ms_kind_map(int32_t kind, int32_t slot, int32_t* base, int32_t* companion)
{
    struct fixed {
        int32_t kind, comp;
    };
    // For these kinds the slot is ignored, and the kind is its own base.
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
    // Neither the stripe ranges nor the companion ranges overlap, so a base found with a slot can
    // be passed back alone and gives the same pair. Kind 965 with slot 3 gives 968 and 3376, and
    // so does kind 968 with slot 0.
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
            // With a slot given, kind must be the first of its block. Kind 5721 takes slots up to
            // 9; slot 10 ends in the 1000 report, with the outputs left unset.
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
    int32_t base, comp;
    if (ms_kind_map(kind, 0, &base, &comp)) return nullptr;
    if (n < 0 || n > MAT_DIM_MAX) {
        report(1000);
        return nullptr;
    }
    char temp[32];
    if (!name || !*name) {
        // The counter gives each unnamed stripe its own name, without which their pools could not
        // be told apart.
        snprintf(temp, sizeof temp, "\x01ms%d", ++stripe_unnamed_counter);
        name = temp;
    }
    const int64_t bytes = header_bytes(n);
    void* p = obj_new_attr(name, base, n, MS_PAYLOAD_TYPE, -1, bytes);
    if (!p) return nullptr;
    memset(p, 0, static_cast<size_t>(bytes));
    const int64_t pool_bytes = static_cast<int64_t>(sizeof(int64_t)) + 1;
    void* pool = obj_new_attr(name, comp, n, MS_PAYLOAD_TYPE, -1, pool_bytes);
    if (!pool) {
        // A header must not stay in the store without its pool, so the pair is made whole or not
        // at all.
        obj_free(p);
        return nullptr;
    }
    // One byte is in use from the start: the NUL at offset 0, which lets a zeroed offset field
    // read as an empty string.
    const int64_t used = 1;
    memcpy(pool, &used, sizeof used);
    static_cast<char*>(pool)[sizeof used] = '\0';
    auto* s = static_cast<ms_stripe*>(p);
    s->companion = comp;
    s->capacity = n;
    // The memset left 0, which is a valid pool offset, so the absent tables need -1 as their mark.
    s->rec_off = s->hash_off = s->op_off = -1;
    return s;
}

// Pointers to the former stripe are dead after this call, even when it returns null.
ms_stripe* ms_reset(const char* name, int32_t k, int col, int32_t n)
{
    const int32_t kind = col ? mat_colstripe_kind(k) : mat_rowstripe_kind(k);
    if (ms_drop(name, kind)) return nullptr;
    return ms_new(name, kind, n);
}

int32_t ms_drop(const char* name, int32_t kind, int32_t slot)
{
    int32_t base, comp;
    // Removal loops until nothing is found because ms_new does not replace an existing stripe, so
    // several objects may share a name and kind. Finding none is a success.
    if (ms_kind_map(kind, slot, &base, &comp)) return 1000;
    while (void* p = obj_find_plain(name, base)) obj_free(p);
    while (void* p = obj_find_plain(name, comp)) obj_free(p);
    return 0;
}

void ms_free(ms_stripe* s)
{
    if (!s) return;
    // The pool has to go first: finding it needs the header's name and companion kind.
    if (void* pool = obj_find_plain(obj_name(s), s->companion)) obj_free(pool);
    obj_free(s);
}

ms_stripe* ms_find(const char* name, int32_t kind)
{
    void* p = obj_find_plain(name, kind);
    if (!is_stripe(p)) return nullptr;
    auto* s = static_cast<ms_stripe*>(p);
    // A stripe moved by the store as a pair keeps its pool beside it; the
    // companion is always the one of its present kind.
    if (const int32_t comp = companion_of(kind)) s->companion = comp;
    // The tables are located by capacity, so the object must be large enough for it and agree with
    // the length kept by the store. This is why ms_grow updates both.
    if (obj_size(p) < header_bytes(s->capacity) || s->capacity != obj_user_length(p)) return nullptr;
    return s;
}

const char* ms_name_of(const ms_stripe* s) { return obj_name(s); }
int32_t ms_kind_of(const ms_stripe* s) { return obj_kind_of(s); }

// ---- Filling ------------------------------------------------------------------------

namespace {

}  // namespace

// The new element has neither equation nor name record until the later steps fill them in. If one
// of those fails, the element remains counted with -1, so readers test for it.
int32_t ms_add_elem(ms_stripe* s)
{
    if (s->n_elem >= s->capacity) return report(1000);
    ms_elem& e = elems(s)[s->n_elem];
    e = ms_elem{};
    e.eq = -1;
    e.namerec = -1;
    return (++s->n_elem, 0);
}

// Ties element i to an equation, and expects elements in rising order. Names a, a, b, a give three
// equations: a from 0 with 2 elements, b from 2 with 1, and a second a from 3 with 1.
int32_t ms_intern_eq(ms_stripe* s, int32_t i, const char* name, const char* label, double value)
{
    if (!name || strcmp(name, "_") == 0) name = "";
    if (!label) label = "";
    if (strlen(name) > MS_EQ_MAX) return err_name(1, name);
    if (s->n_eq > 0) {
        ms_eq& last = eqs(s)[s->n_eq - 1];
        // Only the last equation can be continued, and only by the element right after its run.
        // One made by ms_eq_name_add has count 0 and first at the next element, so it is joined
        // here too.
        if (strcmp(pool_str(s, last.name), name) == 0 && last.first + last.count == i) {
            // An empty label keeps the one already there. The value passed in is not used when an
            // equation is continued; the run keeps the value it started with.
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
    const int32_t name_off = pool_add(s, name);
    if (name_off < 0) return 950;
    const int32_t label_off = pool_add(s, label);
    if (label_off < 0) return 950;
    // The entry is written only after both strings are stored, so a failed add leaves the equation
    // count as it was.
    ms_eq& e = eqs(s)[s->n_eq];
    e.name = name_off;
    e.label = label_off;
    e.value = value;
    e.count = 1;
    e.first = i;
    elems(s)[i].eq = s->n_eq++;
    return 0;
}

namespace {

int32_t append_term(ms_stripe* s, const char* eq, const char* label, double value, int omitted, uint32_t kind,
                    const char* op, const char* name)
{
    if (!s) return report(950);
    if (int32_t rc = ms_add_elem(s)) return rc;
    const int32_t i = s->n_elem - 1;
    if (int32_t rc = ms_intern_eq(s, i, eq, label, value)) return rc;
    int32_t r;
    if (int32_t rc = kind == MS_TERM_ERROR ? ms_intern_eterm(s, op, name ? name : "", &r)
                                           : ms_intern_sterm(s, op, name ? name : "", &r))
        return rc;
    elems(s)[i].namerec = r;
    // Error terms never get the omitted flag, whatever the caller passed.
    if (omitted && kind != MS_TERM_ERROR) ms_set_omitted(s, i);
    return 0;
}

}  // namespace

int32_t ms_append(ms_stripe* s, const char* eq, int omitted, const char* op, const char* name)
{
    return append_term(s, eq, nullptr, MV_SYS, omitted, MS_TERM_NAME, op, name);
}

// Expects an empty stripe: with elements already present the loop runs past the capacity and
// returns 1000.
int32_t ms_fill_default_names(ms_stripe* s, const char* prefix)
{
    char buf[MS_NAME_MAX + 32];
    for (int32_t i = 0; i < s->capacity; ++i) {
        if (prefix) snprintf(buf, sizeof buf, "%s%d", prefix, i + 1);
        else snprintf(buf, sizeof buf, "%d", i + 1);
        if (int32_t rc = ms_append(s, nullptr, 0, nullptr, buf)) return rc;
    }
    // A full run returns the current break_flag instead of a plain 0, so callers see a nonzero
    // flag as a return code.
    return break_flag;
}

int32_t ms_default_stripe(const char* name, int32_t k, int col, const char* prefix)
{
    // The lookup takes no kind argument, so the kind is handed over through the global and put
    // back at once.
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
    // The texts are held as strings of their own because re-adding them below can move the pool
    // they came from.
    std::vector<saved> all(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        const int32_t e = elems(s)[j].eq;
        if (j == i) all[static_cast<size_t>(j)] = {eq ? eq : "", label ? label : "", value};
        else if (e >= 0)
            all[static_cast<size_t>(j)] = {pool_str(s, eqs(s)[e].name), pool_str(s, eqs(s)[e].label), eqs(s)[e].value};
        else all[static_cast<size_t>(j)] = {"", "", MV_SYS};
    }
    // Renaming the middle element of a single equation a, a, a to b gives the runs a, b, a. Where
    // runs join, the value of the first element stands, so a value passed for i counts only if i
    // starts a run.
    ms_drop_eqs(s);
    for (int32_t j = 0; j < n; ++j) {
        const saved& v = all[static_cast<size_t>(j)];
        if (int32_t rc = ms_intern_eq(s, j, v.eq.c_str(), v.label.c_str(), v.value)) return rc;
    }
    return 0;
}

void ms_set_omitted(ms_stripe* s, int32_t i)
{
    if (!s || i < 0 || i >= s->n_elem) return;
    ms_elem& e = elems(s)[i];
    // The test keeps n_omitted equal to the number of flagged elements when one is marked twice.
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

void ms_drop_eqs(ms_stripe* s)
{
    if (!s) return;
    s->n_eq = 0;
    // Without this reset the elements would keep indexes into an equation table that now counts as
    // empty. The name strings stay in the pool.
    for (int32_t i = 0; i < s->n_elem; ++i) elems(s)[i].eq = -1;
}

void ms_clear_eqinfo(ms_stripe* s) { ms_drop_eqs(s); }

int32_t ms_grow(ms_stripe** sp, int32_t n)
{
    ms_stripe* s = *sp;
    const int32_t old = s->capacity;
    if (n <= old) return 0;
    if (n > MAT_DIM_MAX) return report(1000);
    void* p = obj_resize(s, header_bytes(n), header_bytes(n));
    if (!p) return 950;
    s = static_cast<ms_stripe*>(p);
    // The equations move to their place under the new capacity.
    auto* base = reinterpret_cast<char*>(s + 1);
    // Equations sit behind the element table, so a larger capacity shifts them: from 2 to 3
    // entries they move from byte 32 to byte 48. The ranges can overlap, hence memmove. It must
    // run before anything locates equations by the new capacity.
    memmove(base + n * sizeof(ms_elem), base + old * sizeof(ms_elem), static_cast<size_t>(old) * sizeof(ms_eq));
    s->capacity = n;
    // ms_find rejects a stripe whose recorded length differs from its capacity.
    obj_set_user_length(s, n);
    *sp = s;
    return 0;
}

int32_t ms_eq_name_add(ms_stripe** sp, const char* name)
{
    if (!name || strcmp(name, "_") == 0) name = "";
    if (strlen(name) > MS_EQ_MAX) return err_name(1, name);
    // Unlike ms_intern_eq, this adds a new entry even when the last equation has the same name.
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
    // Pointing at the next element to come lets ms_intern_eq attach that element if it carries the
    // same name.
    e.first = s->n_elem;
    ++s->n_eq;
    return 0;
}

void ms_set_state(ms_stripe* s, int32_t value)
{
    if (s) s->state = value;
}
int32_t ms_get_state(const ms_stripe* s) { return s ? s->state : 0; }

void ms_set_mean(ms_stripe* s, int32_t i, double value)
{
    // Elements without a slot for the statistic are passed over silently; the matching getter
    // returns missing for them.
    if (double* p = ms_pool::stat_slot(s, i, 0)) *p = value;
}

double ms_get_mean(const ms_stripe* s, int32_t i)
{
    const double* p = ms_pool::stat_slot(s, i, 0);
    return p ? *p : MV_SYS;
}

void ms_set_sumw(ms_stripe* s, int32_t i, double value)
{
    if (double* p = ms_pool::stat_slot(s, i, 1)) *p = value;
}

double ms_get_sumw(const ms_stripe* s, int32_t i)
{
    const double* p = ms_pool::stat_slot(s, i, 1);
    return p ? *p : MV_SYS;
}

// ---- Copying, moving, renaming ------------------------------------------------------

int32_t ms_copy_elems(ms_stripe* dst, const ms_stripe* src, int32_t from, int32_t to, int drop_eqs)
{
    // Copying a stripe onto itself adds nothing and counts as success.
    if (dst == src) return 0;
    if (!dst || !src) return report(950);
    if (from < 0 || to > src->n_elem || from > to) return 1000;
    const bool with_eqs = !drop_eqs && src->n_eq > 0;
    std::unique_ptr<ms_spec> spec;
    for (int32_t i = from; i < to; ++i) {
        const ms_elem& e = elems(src)[i];
        const ms_namerec* r = e.namerec >= 0 ? &recs(src)[e.namerec] : nullptr;
        std::string eqname, label;
        double value = MV_SYS;
        if (with_eqs && e.eq >= 0) {
            const ms_eq& q = eqs(src)[e.eq];
            eqname = pool_str(src, q.name);
            label = pool_str(src, q.label);
            value = q.value;
        }
        // An element without a name record is copied as a plain one with an empty name.
        const uint32_t kind = r ? r->kind : MS_TERM_NAME;
        if (kind <= MS_TERM_ERROR) {
            // The source's strings are copied first: the destination's pool may move.
            const std::string op = r ? pool_str(src, r->op) : "", name = r ? pool_str(src, r->name) : "";
            if (int32_t rc = append_term(dst, eqname.c_str(), label.c_str(), value, e.omitted, kind, op.c_str(),
                                         name.c_str()))
                return rc;
        } else {
            // The buffer runs to a few kilobytes, so it is made once, and only when a
            // factor-variable element turns up.
            if (!spec) spec = std::make_unique<ms_spec>();
            if (int32_t rc = ms_get_spec(src, i, spec.get())) return rc;
            // Overwrites whatever equation the spec came with, so that drop_eqs also holds for
            // these elements.
            str_lcopy(spec->eq, eqname.c_str(), sizeof spec->eq);
            str_lcopy(spec->label, label.c_str(), sizeof spec->label);
            spec->value = value;
            if (int32_t rc = ms_append_spec(dst, spec.get())) return rc;
            // Safe to repeat if the append already set the flag, since ms_set_omitted counts an
            // element once.
            if (e.omitted) ms_set_omitted(dst, dst->n_elem - 1);
            // An interaction brings the statistics of its factors' levels.
            const ms_elem& d = elems(dst)[dst->n_elem - 1];
            // Within this block from is the source's interaction record and hides the range start
            // of the same name.
            const ms_iterm* from = ms_iterm_of(src, e.namerec);
            const ms_iterm* to_t = ms_iterm_of(dst, d.namerec);
            if (from && to_t && from->n_factor == to_t->n_factor) {
                for (int32_t j = 0; j < from->n_factor; ++j)
                    for (int which = 0; which < 2; ++which) {
                        // Factors are paired by position, and each one's mean and weight sum is
                        // copied for the level this cell uses. A statistic missing a slot on
                        // either side is skipped.
                        const double* a =
                            ms_pool::level_stat(src, from->factor[j], ms_cell_level(src, e.namerec, e.index, j), which);
                        double* b = ms_pool::level_stat(dst, to_t->factor[j],
                                                        ms_cell_level(dst, d.namerec, d.index, j), which);
                        if (a && b) *b = *a;
                    }
            }
        }
        const int32_t j = dst->n_elem - 1;
        ms_set_mean(dst, j, ms_get_mean(src, i));
        if (kind == MS_TERM_FACTOR || kind == MS_TERM_INTER) ms_set_sumw(dst, j, ms_get_sumw(src, i));
    }
    // A source with unknown sample size leaves the destination's own sample figures alone.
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
    const int32_t n = obj_user_length(p);
    ms_stripe* s = ms_new(dst, dst_kind, n);
    if (!s) return 950;
    int64_t at = 0;
    for (int32_t i = 0; i < n; ++i) {
        // The search is bounded by the object's size, so a last text without its NUL ends in 1000
        // instead of a read past the end.
        const void* nul = at < size ? memchr(text + at, 0, static_cast<size_t>(size - at)) : nullptr;
        if (!nul) return report(1000);
        const std::string elem(text + at, static_cast<const char*>(nul));
        at = static_cast<const char*>(nul) - text + 1;
        // Splits at the last colon, then at the last dot of the rest: "y:L.x" gives equation y,
        // operator L and name x, while "x" alone gives only a name.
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
    if (dst_kind == src_kind && strcmp(dst, src) == 0) return break_flag;
    const void* raw = obj_find_plain(src, src_kind);
    const ms_stripe* from = ms_find(src, src_kind);
    if (!from) {
        // Only kind 49 can hold the flat form, recognised by an object that exists but is not a
        // stripe. A failed conversion removes the half-built destination.
        if (raw && src_kind == MS_EST_STRIPE && !is_stripe(raw)) {
            ms_drop(dst, dst_kind);
            if (int32_t rc = copy_flat(dst, dst_kind, raw)) {
                ms_drop(dst, dst_kind);
                return rc;
            }
            return 0;
        }
        if (drop) ms_drop(dst, dst_kind);
        return report(950);
    }
    // The source's pool is found by name, so copy from a stable source even
    // when the destination shares its kind.
    if (ms_drop(dst, dst_kind)) return 1000;
    // The drop has changed the store, so the source is looked up afresh instead of relying on the
    // earlier pointer.
    from = ms_find(src, src_kind);
    ms_stripe* to = ms_new(dst, dst_kind, from->capacity);
    if (!to) return 950;
    if (int32_t rc = ms_copy_elems(to, from, 0, from->n_elem, 0)) return rc;
    if (int32_t rc = ms_finish_eq(to, 0, to->capacity)) return rc;
    to->state = from->state;
    to->group_sep = from->group_sep;
    // Appended elements start with cleared flags and ms_copy_elems carries over only the omitted
    // one, so the separators are copied here. Both stripes have the same element count by now.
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
    // The pool is retyped while the header still holds the old companion kind; once that field
    // changes it could no longer be found.
    if (void* pool = obj_find_plain(obj_name(s), s->companion)) obj_retype(pool, comp);
    obj_retype(s, base);
    s->companion = comp;
}

int32_t ms_rename(ms_stripe* s, const char* new_name)
{
    if (!s) return 111;
    // The pool goes first because it is found through the header's old name.
    if (void* pool = obj_find_plain(obj_name(s), s->companion)) obj_rename(pool, new_name);
    obj_rename(s, new_name);
    return 0;
}

int32_t ms_move(const char* new_name, int32_t new_kind, const char* old_name, int32_t old_kind)
{
    ms_stripe* s = ms_find(old_name, old_kind);
    // Returning before the drop leaves the destination untouched when there is nothing to move.
    if (!s) return 111;
    if (int32_t rc = ms_drop(new_name, new_kind)) return rc;
    ms_move_kind(s, new_kind);
    return ms_rename(s, new_name);
}

// ---- Queries ------------------------------------------------------------------------

int32_t ms_count(const ms_stripe* s) { return s ? s->n_elem : 0; }

int ms_has_eqnames(const ms_stripe* s)
{
    if (!s || s->n_eq == 0) return 0;
    // A single unnamed equation counts as having no equation names; two or more count even if one
    // is unnamed.
    return s->n_eq > 1 || *pool_str(s, eqs(s)[0].name) ? 1 : 0;
}

int ms_has_fvinfo(const ms_stripe* s)
{
    // An omitted element is enough, even if all names are plain.
    return s && (s->n_factor > 0 || s->n_latent > 0 || s->n_inter > 0 || s->n_omitted > 0) ? 1 : 0;
}
int ms_has_tsops(const ms_stripe* s) { return s && s->n_ops > 0 ? 1 : 0; }

int32_t ms_get_eqname(const ms_stripe* s, int32_t i, char* buf, size_t size)
{
    if (size) buf[0] = 0;
    if (!s) return 0;
    if (i < 0 || i >= s->n_elem) return 1000;
    const int32_t e = elems(s)[i].eq;
    str_lcopy(buf, e >= 0 ? pool_str(s, eqs(s)[e].name) : "", size);
    return 0;
}

// For plain names and error terms the pointers lead into the pool, so they last only until it
// moves or the stripe is freed.
int32_t ms_elem_parts(const ms_stripe* s, int32_t i, const char** eq, const char** op, const char** name)
{
    if (!s || i < 0 || i >= s->n_elem) return 1000;
    const ms_elem& e = elems(s)[i];
    *eq = e.eq >= 0 ? pool_str(s, eqs(s)[e.eq].name) : "";
    const ms_namerec* r = e.namerec >= 0 ? &recs(s)[e.namerec] : nullptr;
    if (r && r->kind > MS_TERM_ERROR) {
        // Factor-variable elements give their whole name text (with marks)
        // as the name; the texts live until a few more calls.
        static thread_local std::string ring[4];
        static thread_local int next = 0;
        // Each thread rotates through four buffers, so the fifth such call overwrites the text
        // returned by the first.
        std::string& buf = ring[next++ % 4];
        buf.assign(16 * MS_SPEC_NAME_MAX, '\0');
        // A text that cannot be built is returned as an empty name, still with code 0.
        if (ms_elem_text(s, i, 2, 0, 1, 1, buf.data(), buf.size())) buf.clear();
        buf.resize(strlen(buf.c_str()));
        *op = "";
        *name = buf.c_str();
        return 0;
    }
    *op = r ? pool_str(s, r->op) : "";
    *name = r ? pool_str(s, r->name) : "";
    return 0;
}

int ms_elem_is_omitted(const ms_stripe* s, int32_t i)
{
    return s && i >= 0 && i < s->n_elem && elems(s)[i].omitted ? 1 : 0;
}

int ms_same_eq(const ms_stripe* s, int32_t i, int32_t j)
{
    if (!s || i < 0 || j < 0 || i >= s->n_elem || j >= s->n_elem) return 0;
    // Two elements without any equation both hold -1 and so count as being in the same one.
    return elems(s)[i].eq == elems(s)[j].eq ? 1 : 0;
}

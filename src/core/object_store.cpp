/*
 * Keeps named, typed blocks of bytes. Each object is one heap block, a header followed by the
 * caller's payload; callers hold the payload pointer, from which the header is recovered by
 * subtraction. An object sits on two doubly linked lists at once: the bucket of its name's hash,
 * walked by the finds, and the list of its kind, walked by enumeration, bulk removal and retyping.
 * Calls that add, remove, rename, retype or may move an object in memory raise the epoch, which
 * voids remembered finds. A payload pointer stays valid until its object is freed, replaced or
 * resized.
 */
#include "core/object_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/hooks.h"
#include "core/mem_alloc.h"
#include "core/output.h"

// Starts at 1, so a memo whose epoch is still 0 matches nothing.
uint64_t obj_store_epoch_now = 1;

namespace {

// One object: this header, then the caller's payload. The struct holds
// pointers, so its size is a multiple of 8 and the payload that follows it is
// 8-byte aligned.
struct obj_rec {
    // Null in hash_prev marks the first object of a bucket, and unlink_bucket relies on it to know
    // when the bucket's head must be updated. kind_prev does the same for the list of a kind.
    obj_rec* hash_prev;
    obj_rec* hash_next;
    obj_rec* kind_prev;
    obj_rec* kind_next;
    // Payload bytes allocated, the header not counted; size, the bytes in use, is at most this.
    int64_t capacity;
    int64_t size;
    // Kept so that unlinking needs no new hash. It must agree with name, which is why obj_rename
    // recomputes it between unlinking and relinking.
    int32_t bucket;
    int32_t kind;
    // The caller's own number, kept apart from size; the store uses it as a byte count only in
    // obj_fetch.
    int32_t user_length;
    int16_t attr1;
    int16_t attr2;
    char name[OBJ_NAME_MAX + 1];
    uint8_t hits;
};
static_assert(sizeof(obj_rec) % 8 == 0, "payload must stay 8-byte aligned");

constexpr uint8_t MOVE_AFTER_HITS = 10;  // the 11th hit moves an object to its bucket's head

// A null head is an empty list, so zeroing this whole struct gives an empty store.
struct object_state {
    obj_rec* buckets[OBJ_BUCKETS];
    obj_rec* kinds[OBJ_KINDS];
} store;

// Valid only for a pointer that payload_of made. The header is found by stepping back its size, so
// a pointer into the middle of a payload would give a bogus header.
inline obj_rec* rec_of(const void* payload)
{
    return reinterpret_cast<obj_rec*>(static_cast<char*>(const_cast<void*>(payload)) - sizeof(obj_rec));
}
inline void* payload_of(obj_rec* r) { return reinterpret_cast<char*>(r) + sizeof(obj_rec); }

// Unsigned arithmetic wraps, so long names are no problem. "ab" gives 97 x 31 + 98 = 3105, then
// the remainder by OBJ_BUCKETS.
inline int32_t bucket_of(const char* name)
{
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) h = h * 31u + *p;
    return static_cast<int32_t>(h % OBJ_BUCKETS);
}

void set_name(obj_rec* r, const char* name)
{
    size_t n = strnlen(name, OBJ_NAME_MAX);
    memcpy(r->name, name, n);
    r->name[n] = 0;
}

// Puts the object at the head, so the latest linked of two equal names is found first. r->bucket
// must be set before the call.
void link_bucket(obj_rec* r)
{
    obj_rec*& head = store.buckets[r->bucket];
    r->hash_prev = nullptr;
    r->hash_next = head;
    if (head) head->hash_prev = r;
    head = r;
}

void unlink_bucket(obj_rec* r)
{
    if (r->hash_prev) r->hash_prev->hash_next = r->hash_next;
    else store.buckets[r->bucket] = r->hash_next;
    if (r->hash_next) r->hash_next->hash_prev = r->hash_prev;
    r->hash_prev = r->hash_next = nullptr;
}

void link_kind(obj_rec* r)
{
    obj_rec*& head = store.kinds[r->kind];
    r->kind_prev = nullptr;
    r->kind_next = head;
    if (head) head->kind_prev = r;
    head = r;
}

void unlink_kind(obj_rec* r)
{
    if (r->kind_prev) r->kind_prev->kind_next = r->kind_next;
    else store.kinds[r->kind] = r->kind_next;
    if (r->kind_next) r->kind_next->kind_prev = r->kind_prev;
    r->kind_prev = r->kind_next = nullptr;
}

// Names are short: compared byte by byte in place.
inline bool same_name(const char* a, const char* b)
{
    for (; *a == *b; ++a, ++b)
        if (!*a) return true;
    return false;
}

// The bucket walk shared by the finds: kind first, bytes only on a kind match.
inline obj_rec* lookup(const char* name, int32_t kind)
{
    for (obj_rec* r = store.buckets[bucket_of(name)]; r; r = r->hash_next)
        if (r->kind == kind && same_name(r->name, name)) return r;
    return nullptr;
}

void copy_name_out(char* dst, const obj_rec* r)
{
    if (dst) memcpy(dst, r->name, strlen(r->name) + 1);
}

// The word that the out-of-memory message prints for a kind, as a prefix
// and a suffix around the name; name_skip drops leading bytes of the name,
// no_name prints the prefix alone.
struct nomem_words {
    const char* prefix;
    const char* suffix;
    int name_skip;
    bool no_name;
};

const char* fixed_word(int32_t kind)
{
    switch (kind) {
    case 1: return "value label";
    case 2: return "global macro";
    case 3: return "varlist";
    case 4: return "last command";
    case 5: return "saved estimation result";
    case 6: return "variable label";
    case 7: return "program";
    case 9:
    case 10:
    case 11: return "matrix";
    case 12: return "command buffer";
    case 13: return "constraint";
    case 14: return "saved graph";
    case 15: return "scalar";
    case 16: return "estimates preserve/restore";
    case 17: return "characteristic";
    case 18: return "tracking the postfile";
    case 19: return "internal temporary matrix";
    case 31: return "plugin";
    case 33: return "byobs subcommand";
    case 36: return "file handle";
    case 37: return "program index";
    default: return nullptr;
    }
}

// Fixed words are tried first, then the ranges of kinds. Kind 20 with the name mean prints as
// "scalar r(mean)", kind 5179 with _x as "local macro x" because one byte is skipped, and an
// unlisted kind has an empty prefix.
nomem_words words_for(int32_t kind)
{
    if (const char* w = fixed_word(kind)) return {w, "", 0, false};
    if (kind >= 62 && kind <= 5178) return {"held estimates", "", 0, false};
    if (kind >= 5179 && kind <= 5242) return {"local macro", "", 1, false};
    const char* bracketed = nullptr;
    if (kind == 20) bracketed = "scalar r(";
    else if (kind == 21) bracketed = "local macro r(";
    else if (kind >= 22 && kind <= 24) bracketed = "matrix r(";
    else if (kind == 25) bracketed = "scalar e(";
    else if (kind == 26) bracketed = "local macro e(";
    else if (kind >= 27 && kind <= 29) bracketed = "matrix e(";
    else if (kind == 30) bracketed = "local macro s(";
    else if (kind >= 5243 && kind <= 5306) bracketed = "scalar return(";
    else if (kind >= 5307 && kind <= 5370) bracketed = "local macro return(";
    else if (kind >= 5371 && kind <= 5690) bracketed = "matrix return(";
    if (bracketed) return {bracketed, ")", 0, true};
    if (kind >= 5761 && kind <= 6360) return {"varlist ", "", 0, true};
    return {"", "", 0, false};
}

}  // namespace

void obj_nomem_msg(const char* name, int32_t kind)
{
    out_level = OUT_ERROR;
    out_text("insufficient memory for ");
    nomem_words w = words_for(kind);
    const char* shown = name;
    for (int i = 0; i < w.name_skip && *shown; ++i) ++shown;
    out_text(w.prefix);
    // A bracketed word runs into the name ("scalar r(" name ")"); the
    // varlist tables print their word alone; every other word is followed
    // by one blank and the name.
    if (w.suffix[0]) {
        out_text(shown);
        out_text(w.suffix);
    } else if (!w.no_name) {
        out_text(" ");
        out_text(shown);
    }
    out_newline();
}

// Only the list heads are cleared; freeing blocks is the work of obj_free and obj_free_type. The
// epoch is raised so that memos filled earlier do not return payloads the lists no longer hold.
void obj_store_init()
{
    memset(&store, 0, sizeof store);
    ++obj_store_epoch_now;
}

// Returns a payload for the caller to fill, or null after printing the message. It does not look
// for an existing object: a second one of the same name and kind hides the first from obj_find.
void* obj_new(const char* name, int32_t kind, int32_t user_length, int64_t n)
{
    auto* r = static_cast<obj_rec*>(mem_alloc(static_cast<int64_t>(sizeof(obj_rec)) + n));
    if (!r) {
        obj_nomem_msg(name, kind);
        return nullptr;
    }
    ++obj_store_epoch_now;
    set_name(r, name);
    r->kind = kind;
    r->capacity = r->size = n;
    r->user_length = user_length;
    r->attr1 = r->attr2 = -1;
    r->hits = 0;
    // Hashed from the stored name, after any cut to OBJ_NAME_MAX, so bucket and name agree.
    r->bucket = bucket_of(r->name);
    link_bucket(r);
    link_kind(r);
    return payload_of(r);
}

void* obj_new_attr(const char* name, int32_t kind, int32_t user_length, int16_t attr1, int16_t attr2, int64_t n)
{
    void* p = obj_new(name, kind, user_length, n);
    if (p) obj_set_attrs(p, attr1, attr2);
    return p;
}

void* obj_new_copy(const char* name, int32_t kind, int32_t user_length, const void* src, int64_t n)
{
    void* p = obj_new(name, kind, user_length, n);
    if (p) {
        if (n > 0) memcpy(p, src, static_cast<size_t>(n));
        rec_of(p)->attr1 = -1;
    }
    return p;
}

void* obj_new_copy_attr(const char* name, int32_t kind, int32_t user_length, int16_t attr1, int16_t attr2,
                        const void* src, int64_t n)
{
    void* p = obj_new(name, kind, user_length, n);
    if (p) {
        if (n > 0) memcpy(p, src, static_cast<size_t>(n));
        obj_set_attrs(p, attr1, attr2);
    }
    return p;
}

void* obj_replace(const char* name, int32_t kind, int32_t user_length, int16_t attr1, int16_t attr2, int64_t n)
{
    return obj_replace_memo(nullptr, name, kind, user_length, attr1, attr2, n);
}

// The caller must fill the payload: a reused block still has its old bytes. When the block does
// not suit, the old object is freed before the new one is asked for, so a failed allocation
// returns null with the old object gone.
void* obj_replace_memo(obj_find_memo* m, const char* name, int32_t kind, int32_t user_length, int16_t attr1,
                       int16_t attr2, int64_t n)
{
    void* p = m ? obj_find_memo_get(m, name, kind, nullptr) : obj_find(name, kind, nullptr);
    if (p) {
        if (void* q = obj_replace_in_place(p, user_length, attr1, attr2, n)) return q;
        obj_free(p);
    }
    return obj_new_attr(name, kind, user_length, attr1, attr2, n);
}

// Accepts a block whose spare room is at most half of n, with that limit held between 128 and 1024
// bytes. For n = 100 a capacity up to 228 will do, for n = 1000 up to 1500, for n = 10000 up to
// 11024. Null means nothing was changed. The address stays, so the epoch does too.
void* obj_replace_in_place(void* payload, int32_t user_length, int16_t attr1, int16_t attr2, int64_t n)
{
    obj_rec* r = rec_of(payload);
    int64_t slack = n / 2 < 1024 ? n / 2 : 1024;
    if (slack < 128) slack = 128;
    if (n > r->capacity || r->capacity - n > slack) return nullptr;
    r->user_length = user_length;
    r->attr1 = attr1;
    r->attr2 = attr2;
    r->size = n;
    return payload;
}

namespace {
// What a find does to the object it found: counts the hit, and every
// eleventh moves the object to its bucket's head.
void* found(obj_rec* r, int32_t* user_length)
{
    if (user_length) *user_length = r->user_length;
    // The count goes back to zero even when the object is already at the head. The move changes
    // neither address nor name, so memos stay valid.
    if (++r->hits > MOVE_AFTER_HITS) {
        r->hits = 0;
        if (r->hash_prev) {
            unlink_bucket(r);
            link_bucket(r);
        }
    }
    return payload_of(r);
}
}  // namespace

void* obj_find(const char* name, int32_t kind, int32_t* user_length)
{
    obj_rec* r = lookup(name, kind);
    return r ? found(r, user_length) : nullptr;
}

void* obj_find_memo_get(obj_find_memo* m, const char* name, int32_t kind, int32_t* user_length)
{
    // The epoch is compared before the payload is touched, because after a removal or a resize the
    // pointer may be stale. A hit still goes through found, so it counts toward the move to the
    // head like an ordinary find.
    if (m->epoch == obj_store_epoch_now && m->kind == kind && same_name(m->name, name))
        return found(rec_of(m->payload), user_length);
    obj_rec* r = lookup(name, kind);
    if (!r) return nullptr;
    const size_t n = strlen(name);
    if (n < sizeof m->name) {
        memcpy(m->name, name, n + 1);
        m->kind = kind;
        m->payload = payload_of(r);
        m->epoch = obj_store_epoch_now;
    }
    return found(r, user_length);
}

// A find without side effects: no hit is counted and no object moves.
void* obj_find_plain(const char* name, int32_t kind)
{
    obj_rec* r = lookup(name, kind);
    return r ? payload_of(r) : nullptr;
}

void* obj_find_any(const char* name)
{
    for (obj_rec* r = store.buckets[bucket_of(name)]; r; r = r->hash_next)
        if (strcmp(r->name, name) == 0) return payload_of(r);
    return nullptr;
}

// Equal names share a bucket, so following hash_next from the given object is enough. Kind -1
// accepts every kind. A find between two calls can reorder the bucket and change what is still to
// come.
void* obj_find_next(void* payload, int32_t kind)
{
    if (!payload) return nullptr;
    obj_rec* from = rec_of(payload);
    for (obj_rec* r = from->hash_next; r; r = r->hash_next)
        if ((kind == -1 || r->kind == kind) && strcmp(r->name, from->name) == 0) return payload_of(r);
    return nullptr;
}

void* obj_fetch(const char* name, int32_t kind, int32_t* user_length, void* dst, int64_t len)
{
    int32_t ul = 0;
    void* p = obj_find(name, kind, &ul);
    if (!p) return nullptr;
    if (user_length) *user_length = ul;
    // -1 asks for user_length bytes. The caller answers for the object and dst both having as many
    // bytes as are copied.
    int64_t n = len == -1 ? ul : len;
    if (n > 0) memcpy(dst, p, static_cast<size_t>(n));
    return p;
}

// Null is accepted. The object is off both lists before obj_free_notify runs, so the callback can
// no longer find it, yet its memory is still there until free.
void obj_free(void* payload)
{
    if (!payload) return;
    obj_rec* r = rec_of(payload);
    unlink_bucket(r);
    unlink_kind(r);
    ++obj_store_epoch_now;
    if (obj_free_notify) obj_free_notify(payload);
    free(r);
}

bool obj_is_newest(const void* payload)
{
    const obj_rec* r = rec_of(payload);
    return store.kinds[r->kind] == r;
}

// Keeps the content, as realloc does, and returns the payload, whose address may differ; the old
// pointer must not be used afterwards. On null the object is unchanged and still linked. A
// capacity below size is raised to size.
void* obj_resize(void* payload, int64_t size, int64_t capacity)
{
    obj_rec* r = rec_of(payload);
    if (capacity < size) capacity = size;
    if (size < 0 || capacity > MEM_ALLOC_MAX) return nullptr;
    ++obj_store_epoch_now;
    if (capacity != r->capacity) {
        auto* moved = static_cast<obj_rec*>(realloc(r, sizeof(obj_rec) + static_cast<size_t>(capacity)));
        if (!moved) return nullptr;
        if (moved != r) {
            // The neighbours still point at the old block.
            r = moved;
            if (r->hash_prev) r->hash_prev->hash_next = r;
            else store.buckets[r->bucket] = r;
            if (r->hash_next) r->hash_next->hash_prev = r;
            if (r->kind_prev) r->kind_prev->kind_next = r;
            else store.kinds[r->kind] = r;
            if (r->kind_next) r->kind_next->kind_prev = r;
        }
        r->capacity = capacity;
    }
    r->size = size;
    return payload_of(r);
}

// Makes the object look newly created: first in its bucket and in its kind, with no hits. One
// already in front is not relinked. No address changes, so the epoch is left alone.
void obj_renew(void* payload)
{
    obj_rec* r = rec_of(payload);
    if (r->hash_prev) {
        unlink_bucket(r);
        link_bucket(r);
    }
    if (r->kind_prev) {
        unlink_kind(r);
        link_kind(r);
    }
    r->hits = 0;
}

// Covers the case where the kind has exactly one object, with this name and with size and capacity
// both equal to n. Those tests make the obj_refill call certain to succeed. Null means nothing was
// touched and the caller must take another way.
void* obj_refill_only(int32_t kind, const char* name, const void* src, int64_t n, int32_t user_length,
                      int16_t attr1, int16_t attr2)
{
    obj_rec* r = store.kinds[kind];
    if (!r || r->kind_next || r->size != n || r->capacity != n || !same_name(r->name, name)) return nullptr;
    void* p = payload_of(r);
    obj_refill(p, src, n, user_length, attr1, attr2);
    return p;
}

// Wants an exact capacity, without the slack obj_replace_in_place allows; false leaves the object
// untouched. src must not overlap the payload, as memcpy is used.
bool obj_refill(void* payload, const void* src, int64_t n, int32_t user_length, int16_t attr1, int16_t attr2)
{
    obj_rec* r = rec_of(payload);
    if (r->capacity != n) return false;
    obj_renew(payload);
    memcpy(payload, src, static_cast<size_t>(n));
    r->size = n;
    r->user_length = user_length;
    r->attr1 = attr1;
    r->attr2 = attr2;
    return true;
}

// True only when obj_refill with the same arguments would change nothing but the hit count: same
// sizes, numbers and bytes, and already first on both lists.
bool obj_holds_text(const void* payload, const char* text, int64_t n, int32_t user_length, int16_t attr1,
                    int16_t attr2)
{
    const obj_rec* r = rec_of(payload);
    if (n < 1 || r->size != n || r->capacity != n || r->user_length != user_length || r->attr1 != attr1 ||
        r->attr2 != attr2 || r->hash_prev || r->kind_prev)
        return false;
    return memcmp(payload, text, static_cast<size_t>(n)) == 0;
}

bool obj_kinds_empty(const int32_t* kinds, int n)
{
    for (int i = 0; i < n; ++i)
        if (store.kinds[kinds[i]]) return false;
    return true;
}

// The head is read again on each round because obj_free unlinks it; a saved next pointer could go
// stale if obj_free_notify freed other objects.
void obj_free_type(int32_t kind)
{
    while (obj_rec* r = store.kinds[kind]) obj_free(payload_of(r));
}

void obj_rename(void* payload, const char* new_name)
{
    obj_rec* r = rec_of(payload);
    ++obj_store_epoch_now;
    unlink_bucket(r);
    set_name(r, new_name);
    r->bucket = bucket_of(r->name);
    link_bucket(r);
}

// Unlinking comes first because unlink_kind reads the old kind to repair the head. The bucket
// depends on the name alone and stays.
void obj_retype(void* payload, int32_t new_kind)
{
    obj_rec* r = rec_of(payload);
    ++obj_store_epoch_now;
    unlink_kind(r);
    r->kind = new_kind;
    link_kind(r);
}

// Relabels the source list and splices it whole in front of the target's list, so both keep their
// inner order: x, y moved onto a, b gives x, y, a, b.
void obj_retype_all(int32_t from_kind, int32_t to_kind)
{
    obj_rec* first = store.kinds[from_kind];
    if (!first || from_kind == to_kind) return;
    ++obj_store_epoch_now;
    obj_rec* last = first;
    for (obj_rec* r = first; r; r = r->kind_next) {
        r->kind = to_kind;
        last = r;
    }
    last->kind_next = store.kinds[to_kind];
    if (last->kind_next) last->kind_next->kind_prev = last;
    store.kinds[to_kind] = first;
    store.kinds[from_kind] = nullptr;
}

// Returns the copy, or null when the source is absent or memory ran out. With drop_if_missing an
// absent source also removes the target. The copy gets size bytes, not the source's spare
// capacity.
void* obj_copy(const char* dst_name, int32_t dst_kind, const char* src_name, int32_t src_kind, int drop_if_missing)
{
    void* src = obj_find(src_name, src_kind, nullptr);
    if (!src) {
        if (drop_if_missing) obj_free(obj_find_plain(dst_name, dst_kind));
        return nullptr;
    }
    // Onto itself: replacing the target could free the source first.
    if (dst_kind == src_kind && strcmp(dst_name, src_name) == 0) return src;
    const obj_rec* s = rec_of(src);
    void* dst = obj_replace(dst_name, dst_kind, s->user_length, s->attr1, s->attr2, s->size);
    if (dst && s->size > 0) memcpy(dst, src, static_cast<size_t>(s->size));
    return dst;
}

// Start with previous null and pass back each result. Kind -1 walks all kinds in ascending order
// and stores the object's kind in out; with a given kind, out receives user_length instead.
// previous must still exist, so get the next object before freeing the current one.
void* obj_next(void* previous, char* dst_name, int32_t kind, int32_t* out)
{
    if (kind == -1) {
        if (!previous) return obj_first_from_kind(0, dst_name, out);
        obj_rec* prev = rec_of(previous);
        obj_rec* r = prev->kind_next;
        if (!r) return obj_first_from_kind(prev->kind + 1, dst_name, out);
        copy_name_out(dst_name, r);
        if (out) *out = r->kind;
        return payload_of(r);
    }
    obj_rec* r = previous ? rec_of(previous)->kind_next : store.kinds[kind];
    if (!r) return nullptr;
    copy_name_out(dst_name, r);
    if (out) *out = r->user_length;
    return payload_of(r);
}

void* obj_first_from_kind(int32_t k, char* dst_name, int32_t* kind)
{
    for (int32_t i = k < 0 ? 0 : k; i < OBJ_KINDS; ++i) {
        obj_rec* r = store.kinds[i];
        if (!r) continue;
        copy_name_out(dst_name, r);
        if (kind) *kind = i;
        return payload_of(r);
    }
    return nullptr;
}

// Counts payload bytes only, without headers. Either pointer may be null.
void obj_totals(int64_t* capacity_total, int64_t* size_total)
{
    int64_t cap = 0, size = 0;
    for (obj_rec* head : store.kinds)
        for (obj_rec* r = head; r; r = r->kind_next) {
            cap += r->capacity;
            size += r->size;
        }
    if (capacity_total) *capacity_total = cap;
    if (size_total) *size_total = size;
}

namespace {

// Chain statistics of one array of list heads, for the store report.
struct chain_summary {
    int used = 0;
    int min_len = 0;
    int max_len = 0;
    long objects = 0;
};

// The template argument picks which of the two links to follow. Empty lists count neither as used
// nor in min_len: lengths 0, 2 and 3 give used 2, min 2, max 3 and objects 5, so the printed
// average is 2.5.
template <obj_rec* obj_rec::*next>
chain_summary summarise(obj_rec* const* heads, int n)
{
    chain_summary s;
    for (int i = 0; i < n; ++i) {
        int len = 0;
        for (obj_rec* r = heads[i]; r; r = r->*next) ++len;
        if (len == 0) continue;
        if (s.used == 0 || len < s.min_len) s.min_len = len;
        if (len > s.max_len) s.max_len = len;
        ++s.used;
        s.objects += len;
    }
    return s;
}

void print_summary(const char* title, const chain_summary& s, int total)
{
    out_text(title);
    out_textf("      used = %d/%d = %7.4f\n", s.used, total, static_cast<double>(s.used) / total);
    out_textf("      min length = %d\n", s.min_len);
    out_textf("      max length = %d\n", s.max_len);
    out_text("      avg length = ");
    // At most 7 significant digits in a field of 9, as the general display
    // format shows a statistic.
    if (s.used > 0) out_textf("%9.7g", static_cast<double>(s.objects) / s.used);
    out_text("\n");
}

// Failure 1 is a head that has a predecessor; failure 2 is an object whose successor does not
// point back to it.
template <obj_rec* obj_rec::*prev, obj_rec* obj_rec::*next>
void check_back_links(obj_rec* const* heads, int n)
{
    for (int i = 0; i < n; ++i) {
        obj_rec* head = heads[i];
        if (!head) continue;
        if (head->*prev) out_text("failure 1\n");
        for (obj_rec* r = head; r; r = r->*next)
            if (r->*next && (r->*next)->*prev != r) out_text("failure 2\n");
    }
}

int bucket_position(const obj_rec* target)
{
    int pos = 0;
    for (obj_rec* r = store.buckets[target->bucket]; r; r = r->hash_next, ++pos)
        if (r == target) return pos;
    return -1;
}

}  // namespace

void obj_store_check()
{
    int n1 = 0, n2 = 0;
    unsigned long total1 = 0, total2 = 0;
    for (obj_rec* head : store.buckets)
        for (obj_rec* r = head; r; r = r->hash_next) {
            ++n1;
            total1 += static_cast<unsigned long>(r->capacity);
        }
    for (obj_rec* head : store.kinds)
        for (obj_rec* r = head; r; r = r->kind_next) {
            ++n2;
            total2 += static_cast<unsigned long>(r->capacity);
        }
    out_textf("n1=%d total1=%lu\n", n1, total1);
    out_textf("n2=%d total2=%lu\n", n2, total2);
    // Each object is on one bucket list and one kind list, so both walks must see the same count
    // and bytes.
    if (n1 != n2 || total1 != total2) out_text("--> totals not equal\n");

    out_text("checking name back pointers\n");
    check_back_links<&obj_rec::hash_prev, &obj_rec::hash_next>(store.buckets, OBJ_BUCKETS);
    out_text("checking type back pointers\n");
    check_back_links<&obj_rec::kind_prev, &obj_rec::kind_next>(store.kinds, OBJ_KINDS);

    print_summary("Queue summary:\n", summarise<&obj_rec::hash_next>(store.buckets, OBJ_BUCKETS), OBJ_BUCKETS);
    print_summary("Type summary:\n", summarise<&obj_rec::kind_next>(store.kinds, OBJ_KINDS), OBJ_KINDS);

    out_text("Map:\n");
    for (int k = 0; k < OBJ_KINDS; ++k) {
        if (!store.kinds[k]) continue;
        out_ovtx("{hline}\n");
        out_ovtx("    addr  typ/usb  user     len  pos              name\n");
        out_ovtx("{hline}\n");
        for (obj_rec* r = store.kinds[k]; r; r = r->kind_next) {
            // A break, or a non-zero result from the line output below, ends the listing early.
            if (break_flag) return;
            out_textf("%08lx %4d/%3d %5d %7ld %4d", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(r)),
                      r->kind, r->attr1, r->user_length, static_cast<long>(r->size), bucket_position(r));
            out_spaces(14);  // the shape column, left blank for every kind (matrices too)
            out_text(r->name);
            if (out_text("\n")) return;
        }
    }
}

const char* obj_name(const void* payload) { return rec_of(payload)->name; }
int32_t obj_kind_of(const void* payload) { return rec_of(payload)->kind; }
int64_t obj_size(const void* payload) { return rec_of(payload)->size; }
int64_t obj_capacity(const void* payload) { return rec_of(payload)->capacity; }
int32_t obj_user_length(const void* payload) { return rec_of(payload)->user_length; }
void obj_set_user_length(void* payload, int32_t n) { rec_of(payload)->user_length = n; }
int16_t obj_attr1(const void* payload) { return rec_of(payload)->attr1; }
int16_t obj_attr2(const void* payload) { return rec_of(payload)->attr2; }
void obj_set_attrs(void* payload, int16_t attr1, int16_t attr2)
{
    obj_rec* r = rec_of(payload);
    r->attr1 = attr1;
    r->attr2 = attr2;
}

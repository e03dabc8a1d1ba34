/*
 * Keeps named texts attached to an owner, either a variable or "_dta", as objects in the object
 * store, each holding a fixed-size name field followed by the zero-terminated contents. Lookups
 * scan the owner's objects of one kind, and setting a text frees the old object before storing a
 * new one. Incoming texts can first wait under two stash kinds, one for numbered notes and one for
 * the rest. A later merge moves them to their owners through the ordinary setter, or discards
 * them.
 */
#include "data/chars.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/object_store.h"
#include "core/output.h"
#include "data/cells.h"

namespace {

constexpr int32_t L_CAP = 67784;
constexpr int NOTE_MAX = 9999;

// Names are kept to 128 bytes; lookups cut theirs the same way.
struct cut_name {
    char text[DM_CHAR_NAME_SIZE];
    explicit cut_name(const char* name)
    {
        const size_t n = strnlen(name, DM_CHAR_NAME_SIZE - 1);
        memcpy(text, name, n);
        text[n] = 0;
    }
};

// Both conversions rely on the contents starting right after the name field, so a contents pointer
// alone is enough to get back to its object.
inline char* contents_of(void* obj) { return static_cast<char*>(obj) + DM_CHAR_NAME_SIZE; }
inline void* object_of(const char* contents) { return const_cast<char*>(contents) - DM_CHAR_NAME_SIZE; }

// Wider than is_note: "notes" or "note_x" pass too. It decides which changes move
// ds_char_change_count, not which texts are merged as notes.
bool is_note_related(const char* name) { return strncmp(name, "note", 4) == 0; }

// "note" followed by a whole number of at most 9999 (note0 included).
bool is_note(const char* name)
{
    if (strncmp(name, "note", 4) != 0) return false;
    const char* d = name + 4;
    if (!*d || strspn(d, "0123456789") != strlen(d) || strlen(d) > 4) return false;
    return atoi(d) <= NOTE_MAX;
}

// The object of owner[name] among the objects of a kind.
void* find_in(int32_t kind, const char* owner, const char* name)
{
    // The search name is cut just as the stored one was, so an overlong name still finds its
    // object, and two names differing only beyond the cut share one.
    const cut_name n(name);
    for (void* p = obj_find_plain(owner, kind); p; p = obj_find_next(p, kind))
        if (strcmp(static_cast<const char*>(p), n.text) == 0) return p;
    return nullptr;
}

// Looks up the first object afresh each round, because a freed object cannot serve as the starting
// point for the next one.
void free_owner_kind(int32_t kind, const char* owner)
{
    while (void* p = obj_find_plain(owner, kind)) obj_free(p);
}

// A new object of a kind holding owner[name] = text (len bytes); null when
// memory runs out.
void* store(int32_t kind, const char* owner, const char* name, const char* text, size_t len)
{
    const cut_name n(name);
    void* obj = obj_new(owner, kind, static_cast<int32_t>(len + 1), static_cast<int64_t>(DM_CHAR_NAME_SIZE + len + 1));
    if (!obj) return nullptr;
    // The name is copied without its terminator, so this clearing supplies it. It also gives
    // dm_char_next defined bytes when it copies the whole field.
    memset(obj, 0, DM_CHAR_NAME_SIZE);
    memcpy(obj, n.text, strlen(n.text));
    memcpy(contents_of(obj), text, len);
    contents_of(obj)[len] = 0;
    return obj;
}

void too_long_message()
{
    out_level_scope level(OUT_ERROR);
    out_text("characteristic contents too long\n");
    out_ovtx("{p 4 4 2}\n");
    out_text("The maximum value of the contents is\n");
    out_textf("%d", dm_char_limit());
    out_text(".\n");
    out_ovtx("{p_end}\n");
}

// A whole number written in decimal digits (blanks around it allowed), or -1.
long whole_number(const char* text)
{
    while (*text == ' ') ++text;
    const char* d = text;
    while (*d >= '0' && *d <= '9') ++d;
    // Nine digits at most keep the value within a 32-bit long. " 12 " gives 12; "", "-3" and "12a"
    // give -1.
    if (d == text || d - text > 9) return -1;
    const char* rest = d;
    while (*rest == ' ') ++rest;
    if (*rest) return -1;
    return strtol(text, nullptr, 10);
}

// Appends the stashed notes after the owner's own and updates the count in note0. With own note0 =
// 2, three stashed notes and the second equal to own note1, the other two become note3 and note4,
// and note0 becomes 4. Every way out frees the owner's stashed notes, since the loop in
// dm_char_merge_stash ends only when none are left.
void merge_owner_notes(const char* owner)
{
    const void* stashed0 = find_in(DM_CHAR_STASH_NOTES, owner, "note0");
    const long n = stashed0 ? whole_number(contents_of(const_cast<void*>(stashed0))) : -1;
    if (n <= 0) {
        free_owner_kind(DM_CHAR_STASH_NOTES, owner);
        return;
    }
    long m = 0;
    if (const char* own = dm_char_ptr(owner, "note0")) {
        m = whole_number(own);
        // An own count that is unreadable or out of range gives no place to append, so the owner's
        // notes stay as they are and the stashed ones are dropped.
        if (m < 0 || m > NOTE_MAX) {
            free_owner_kind(DM_CHAR_STASH_NOTES, owner);
            return;
        }
    }
    // Stashed notes are compared only with those the owner had at the start, not with ones
    // appended during this merge.
    const long before = m;
    char name[DM_CHAR_NAME_SIZE];
    for (long i = 1; i <= std::min<long>(n, NOTE_MAX); ++i) {
        snprintf(name, sizeof name, "note%ld", i);
        void* note = find_in(DM_CHAR_STASH_NOTES, owner, name);
        // Gaps in the stashed numbering are skipped, and the appended notes are numbered without
        // them.
        if (!note) continue;
        const char* text = contents_of(note);
        bool known = false;
        for (long j = 1; j <= before && !known; ++j) {
            snprintf(name, sizeof name, "note%ld", j);
            const char* own = dm_char_ptr(owner, name);
            known = own && strcmp(own, text) == 0;
        }
        if (known || m >= NOTE_MAX) continue;
        snprintf(name, sizeof name, "note%ld", ++m);
        dm_char_set(owner, name, text);
    }
    snprintf(name, sizeof name, "%ld", m);
    dm_char_set(owner, "note0", name);
    free_owner_kind(DM_CHAR_STASH_NOTES, owner);
}

}  // namespace

// The limit counts the terminating zero, so the longest text has one byte less.
int32_t dm_char_limit() { return std::min(macrolen, L_CAP); }

void* dm_char_find(const char* owner, const char* name, int32_t* len)
{
    void* obj = find_in(OBJ_CHAR, owner, name);
    if (len) *len = obj ? obj_user_length(obj) : 0;
    return obj;
}

const char* dm_char_ptr(const char* owner, const char* name)
{
    void* obj = find_in(OBJ_CHAR, owner, name);
    return obj ? contents_of(obj) : nullptr;
}

// Copies without a bound: dst must have room for the whole contents and the terminator.
// dm_char_get_n cuts to fit instead.
char* dm_char_get(const char* owner, const char* name, char* dst)
{
    const char* text = dm_char_ptr(owner, name);
    if (!text) {
        dst[0] = 0;
        return dst;
    }
    memcpy(dst, text, strlen(text) + 1);
    return dst;
}

char* dm_char_get_n(const char* owner, const char* name, char* dst, size_t n)
{
    if (n == 0) return dst;
    dst[0] = 0;
    const char* text = dm_char_ptr(owner, name);
    if (!text) return dst;
    const size_t len = std::min(strlen(text), n - 1);
    memcpy(dst, text, len);
    dst[len] = 0;
    return dst;
}

// A null or empty text deletes the characteristic. Returns 0, 1004 for a text over the limit, or
// 950 when memory runs out. The length is tested before the old object is freed, so a refused text
// leaves the old value in place.
int32_t dm_char_set(const char* owner, const char* name, const char* text)
{
    const size_t len = text ? strlen(text) : 0;
    if (len + 1 > static_cast<size_t>(dm_char_limit())) {
        too_long_message();
        return 1004;
    }
    if (void* old = find_in(OBJ_CHAR, owner, name)) obj_free(old);
    if (is_note_related(name)) ++ds_char_change_count;
    if (len == 0) return 0;
    return store(OBJ_CHAR, owner, name, text, len) ? 0 : 950;
}

// Start with a null prev and pass each result back in; prev must still exist at that point. With a
// null owner the walk covers all owners. name_out needs DM_CHAR_NAME_SIZE bytes.
void* dm_char_next(void* prev, const char* owner, char* owner_out, char* name_out, const char** contents_out)
{
    void* obj;
    if (owner) {
        obj = prev ? obj_find_next(prev, OBJ_CHAR) : obj_find_plain(owner, OBJ_CHAR);
        if (obj && owner_out) memcpy(owner_out, obj_name(obj), strlen(obj_name(obj)) + 1);
    } else {
        obj = obj_next(prev, owner_out, OBJ_CHAR, nullptr);
    }
    if (!obj) return nullptr;
    if (name_out) memcpy(name_out, obj, DM_CHAR_NAME_SIZE);
    if (contents_out) *contents_out = contents_of(obj);
    return obj;
}

const char* dm_char_next_contents(const char* prev, const char* owner, char* owner_out, char* name_out)
{
    void* obj = dm_char_next(prev ? object_of(prev) : nullptr, owner, owner_out, name_out, nullptr);
    return obj ? contents_of(obj) : nullptr;
}

void dm_char_drop_all(const char* owner)
{
    if (!owner) {
        // Tested before freeing, as afterwards nothing would show whether there had been anything
        // to drop.
        if (obj_next(nullptr, nullptr, OBJ_CHAR, nullptr)) ++ds_char_change_count;
        obj_free_type(OBJ_CHAR);
        obj_free_type(OBJ_VAR_LABEL);
        return;
    }
    bool notes = false;
    while (void* p = obj_find_plain(owner, OBJ_CHAR)) {
        notes = notes || is_note_related(static_cast<const char*>(p));
        obj_free(p);
    }
    if (notes) ++ds_char_change_count;
    if (void* label = obj_find_plain(owner, OBJ_VAR_LABEL)) obj_free(label);
}

void dm_char_clear_all() { obj_free_type(OBJ_CHAR); }

int32_t dm_char_count(const char* owner)
{
    int32_t n = 0;
    for (void* p = obj_find_plain(owner, OBJ_CHAR); p; p = obj_find_next(p, OBJ_CHAR)) ++n;
    return n;
}

void dm_char_rename_owner(const char* from, const char* to)
{
    // With equal names the loop below would keep finding the object it had just renamed and never
    // end.
    if (strcmp(from, to) == 0) return;
    // Each rename takes the object out of from's bucket.
    while (void* p = obj_find_plain(from, OBJ_CHAR)) obj_rename(p, to);
}

int32_t dm_char_stash(const char* owner, const char* name, const char* contents, int take_notes)
{
    std::string who;
    if (strcmp(owner, "_dta") == 0) {
        who = owner;
    } else {
        const int32_t v = ds_var_lookup(owner, 1, 0);
        if (v < 1 || static_cast<uint32_t>(v) > ds_K) return 0;
        // The lookup accepts abbreviations, so the stash is filed under the variable's full name
        // from ds_nam.
        who = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
    }
    int32_t kind;
    if (is_note(name)) {
        if (!take_notes) return 0;
        kind = DM_CHAR_STASH_NOTES;
    } else {
        // An existing characteristic wins over an incoming one, whereas numbered notes are stashed
        // regardless and reconciled in the merge.
        if (find_in(OBJ_CHAR, who.c_str(), name)) return 0;
        kind = DM_CHAR_STASH;
    }
    if (void* old = find_in(kind, who.c_str(), name)) obj_free(old);
    // Overlong contents are cut here rather than refused as in dm_char_set.
    const size_t len = std::min(strlen(contents), static_cast<size_t>(dm_char_limit() - 1));
    return store(kind, who.c_str(), name, contents, len) ? 0 : 950;
}

void dm_char_merge_stash(int discard, int take_notes)
{
    if (discard) {
        obj_free_type(DM_CHAR_STASH);
        obj_free_type(DM_CHAR_STASH_NOTES);
        return;
    }
    char owner[DM_CHAR_NAME_SIZE];
    // Starts from the beginning each round because p is freed, and only after its name and
    // contents have been used.
    while (void* p = obj_next(nullptr, owner, DM_CHAR_STASH, nullptr)) {
        dm_char_set(owner, static_cast<const char*>(p), contents_of(p));
        obj_free(p);
    }
    if (!take_notes) {
        obj_free_type(DM_CHAR_STASH_NOTES);
        return;
    }
    // Each owner's notes are merged as a whole; merging frees them.
    while (obj_next(nullptr, owner, DM_CHAR_STASH_NOTES, nullptr)) merge_owner_notes(owner);
}

/*
 * Keeps a table of reference-counted nodes (numbers, strings, arrays, references, objects,
 * classes) and hands out keys that go stale when a node is freed. A key resolves through cls_get,
 * or through cls_deref when references are to be followed; nodes named at nesting level 0 are also
 * found by hash bucket, the rest sit on one anonymous list. Nodes start with a count of 0, storing
 * one in an array adds a holder, and cls_release leads to cls_unlink once no holder remains.
 * Freeing an object can run a destructor program, so nodes are looked up again after such steps.
 */
#include "interp/class/class_node.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "core/errors.h"
#include "core/fmt.h"
#include "core/missing.h"
#include "core/output.h"
#include "core/temp_names.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"
#include "interp/exec/program.h"

// While this is 0, a named node goes into the hash buckets. At a deeper level it keeps its name
// but joins the anonymous list, where cls_lookup_name does not find it.
int32_t cls_nesting = 0;
// Set as a pair with cls_cur_class: making a class the context puts its prototype here.
cls_key cls_cur_object = CLS_NULL;
cls_key cls_cur_class = CLS_NULL;
cls_key cls_copy_source = CLS_NULL;
int32_t cls_log_level = 0;
bool cls_temporaries = false;
// Where the latest lookup ended: a reference's key with index -1, or an array key with a 0-based
// element index. Later lookups overwrite it, so it has to be read before the next one.
cls_slot_rec cls_last_slot;
cls_slot_rec cls_missing_slot;
bool cls_ref_flag = false;
// Shared result of failed slot lookups, so callers can read through the pointer without a null
// test. Writing through it would change what later failed lookups return.
cls_key cls_null_cell = CLS_NULL;

namespace {

// Nodes sit in chunks of 4096 that never move, so node pointers stay valid
// while other nodes are made; making a node rarely allocates. Each node
// takes two whole cache lines. A slot's generation and its live flag, which
// every key's lookup reads first, are kept apart in one dense table, so
// that checking a key touches one small entry rather than the node.
struct slot_meta {
    // Goes up each time the slot is freed; it forms the upper 32 bits of a key.
    uint32_t gen = 0;
    uint32_t live = 0;
};

struct slot_table {
    static constexpr size_t CHUNK = 4096;
    static constexpr std::align_val_t ALIGN{64};
    std::vector<cls_node*> chunks;  // raw storage; nodes are built as their slots come into use
    std::vector<slot_meta> meta;
    slot_table() { emplace_back(); }  // slot 0: the anonymous list's sentinel
    ~slot_table()
    {
        // Slots not in use hold a constructed node too, so the destructor runs for live and empty
        // ones alike.
        for (size_t i = 0; i < meta.size(); ++i) node(i).~cls_node();
        for (cls_node* c : chunks) ::operator delete(c, ALIGN);
    }
    slot_table(const slot_table&) = delete;
    slot_table& operator=(const slot_table&) = delete;
    cls_node& node(size_t i) { return chunks[i / CHUNK][i % CHUNK]; }
    size_t size() const { return meta.size(); }
    // The node of a live slot, or null.
    cls_node* get(size_t i) { return meta[i].live ? &node(i) : nullptr; }
    void emplace_back()
    {
        const size_t count = meta.size();
        // A new chunk is needed when the count reaches a multiple of 4096: slot 4096 becomes
        // chunks[1][0].
        if (count / CHUNK >= chunks.size())
            chunks.push_back(static_cast<cls_node*>(::operator new(sizeof(cls_node) * CHUNK, ALIGN)));
        new (&chunks[count / CHUNK][count % CHUNK]) cls_node();
        meta.emplace_back();
    }
    // A slot is made, and emptied, as a new node: only the flag changes when
    // it comes into use.
    void take(size_t i) { meta[i].live = 1; }
    // Leaves gen alone, so callers raise it themselves, and releases nothing that the node refers
    // to.
    void clear(size_t i)
    {
        // Field by field, as a new node has them; the texts keep their room
        // for the node made next in the slot.
        cls_node& n = node(i);
        n.prev = n.next = 0;
        n.type = 0;
        n.has_name = n.top_level = n.registered = false;
        n.length = n.refcount = 0;
        n.s.clear();
        n.name.clear();
        n.obj = cls_object_rec{};
        n.arrp.reset();
        meta[i].live = 0;
    }
};

struct store {
    slot_table slots;
    // Used as a stack: the slot freed last is taken first.
    std::vector<uint32_t> free;
    // Index of the first node in each bucket. 0 marks the end of a chain, which works because slot
    // 0 is not handed out.
    uint32_t heads[CLS_BUCKETS] = {};
    uint32_t anon_tail = 0;  // 0: the sentinel itself
    uint32_t anon_first = 0;
} st;

// A key is generation and index side by side: generation 2 in slot 5 is 0x200000005.
uint32_t index_of(cls_key key) { return static_cast<uint32_t>(key & 0xffffffffu); }
uint32_t gen_of(cls_key key) { return static_cast<uint32_t>(key >> 32); }

// Nodes join at the tail, so the list runs in order of creation.
void anon_append(uint32_t i, cls_node* n)
{
    n->prev = st.anon_tail;
    n->next = 0;
    if (st.anon_tail) st.slots.node(st.anon_tail).next = i;
    else st.anon_first = i;
    st.anon_tail = i;
}

void anon_remove(cls_node* n)
{
    if (n->prev) st.slots.node(n->prev).next = n->next;
    else st.anon_first = n->next;
    if (n->next) st.slots.node(n->next).prev = n->prev;
    else st.anon_tail = n->prev;
}

// The name must be set first, since it picks the bucket. Insertion is at the head, so of two nodes
// with one name the newer is found first.
void bucket_insert(uint32_t i, cls_node* n)
{
    uint32_t b = cls_hash(n->name.c_str()) % CLS_BUCKETS;
    n->prev = 0;
    n->next = st.heads[b];
    if (n->next) st.slots.node(n->next).prev = i;
    st.heads[b] = i;
}

// The bucket is worked out again from the name, so a name must not change while its node is
// linked.
void bucket_remove(cls_node* n)
{
    uint32_t b = cls_hash(n->name.c_str()) % CLS_BUCKETS;
    if (n->prev) st.slots.node(n->prev).next = n->next;
    else st.heads[b] = n->next;
    if (n->next) st.slots.node(n->next).prev = n->prev;
}

// An object's destruction: its destructor program, then its arrays and class.
int32_t destroy_object(cls_key key, cls_node* n)
{
    // The destructor program may free the object, hence the second lookup before its fields are
    // read.
    cls_call_member_safe("destructor", key);
    n = cls_get(key);
    if (!n) return 0;
    // The record is emptied before the releases, which can run further programs: those then meet
    // an object without members instead of keys about to die.
    cls_object_rec r = n->obj;
    n->obj = cls_object_rec{};
    int32_t rc = cls_release(r.attrib_array);
    if (rc == 0) rc = cls_release(r.dynamic_array);
    if (rc == 0) rc = cls_release(r.classtype);
    return rc;
}

int32_t unlink_msg(const char* text)
{
    return err_rc_msg(text, 4051, 0);
}

}  // namespace

// Multiplies by 31 and adds each byte, wrapping at 32 bits: "ab" gives 97 * 31 + 98 = 3105.
// Reading bytes as unsigned makes the result independent of the sign of plain char.
uint32_t cls_hash(const char* name)
{
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) h = h * 31 + *p;
    return h;
}

uint32_t cls_bucket_head(int bucket) { return st.heads[bucket]; }
uint32_t cls_anon_head() { return st.anon_first; }
cls_key cls_key_of_index(uint32_t i) { return (static_cast<cls_key>(st.slots.meta[i].gen) << 32) | i; }
// Checks the live flag but no generation, so it suits walks over indexes; the index must lie below
// the table size.
cls_node* cls_node_at(uint32_t i) { return st.slots.get(i); }

// Index 0 is refused, and both generation and live flag have to fit. When slot 5 is freed for the
// first time its generation goes from 0 to 1: the old key fails from then on, and a key with
// generation 1 resolves once the slot is in use again.
cls_node* cls_get(cls_key key)
{
    uint32_t i = index_of(key);
    if (i == 0 || i >= st.slots.size()) return nullptr;
    const slot_meta& m = st.slots.meta[i];
    if (m.gen != gen_of(key) || !m.live) return nullptr;
    return &st.slots.node(i);
}

// Checks just the index range: for a stale key this merely fetches lines that go unused.
void cls_prefetch(cls_key key)
{
    uint32_t i = index_of(key);
    if (i == 0 || i >= st.slots.size()) return;
    const char* n = reinterpret_cast<const char*>(&st.slots.node(i));
    __builtin_prefetch(n);
    __builtin_prefetch(n + 64);
}

// Nominal sizes that cls_rekey compares when it chooses between overwriting a target and turning
// it into a reference. Strings and blobs start at 0; the code that fills a string sets its length
// itself.
static int32_t payload_length(uint8_t type)
{
    switch (type) {
    case CLS_DOUBLE:
    case CLS_REF: return 8;
    case CLS_OBJECT:
    case CLS_CLASS: return 32;
    case CLS_ARRAY: return 24;
    case CLS_ARRAYNODE: return 80;
    default: return 0;
    }
}

// Takes a slot from the free list or grows the table, then links the node by name or anonymously.
// The node starts without holders, so the caller has to store it where it is counted, or free it.
// The result is 950 when indexes no longer fit in 32 bits.
int32_t cls_node_new(uint8_t type, const char* name, cls_key* out)
{
    *out = CLS_NULL;
    uint32_t i;
    if (!st.free.empty()) {
        i = st.free.back();
        st.free.pop_back();
        // The next node made reuses the slot freed before this one: a slot
        // long unused is cold, and this call's caller has work to do before
        // it asks again.
        if (!st.free.empty()) {
            cls_node* next = &st.slots.node(st.free.back());
            __builtin_prefetch(next, 1);
            __builtin_prefetch(reinterpret_cast<char*>(next) + 64, 1);
        }
    } else {
        if (st.slots.size() >= 0xffffffffu) return 950;
        i = static_cast<uint32_t>(st.slots.size());
        st.slots.emplace_back();
    }
    st.slots.take(i);
    cls_node* n = &st.slots.node(i);
    n->type = type;
    n->length = payload_length(type);
    if (name && *name) {
        n->has_name = true;
        // Names are cut at 128 bytes here and in the searches, so an overlong name still matches
        // itself.
        n->name.assign(name, strnlen(name, 128));
        n->top_level = cls_nesting == 0;
    }
    if (n->top_level) {
        bucket_insert(i, n);
        // Lets cls_drop_temporaries skip its walk when no such name was made. For a one-character
        // name the second test reads the terminator.
        if (n->name[0] == '_' && n->name[1] == '_') cls_temporaries = true;
    } else {
        anon_append(i, n);
    }
    *out = (static_cast<cls_key>(st.slots.meta[i].gen) << 32) | i;
    return 0;
}

// The position in the table is the type number, so this table and the one in cls_type_word must
// keep the same order.
int cls_type_word_code(const char* w)
{
    static const char* const words[] = {"",      "double",    "string",    "class",    "code",
                                        "key",   "array",     "classtype", "attribute", "context",
                                        "arraynode", "encoding", "tmpstring", "blob"};
    for (int i = 1; i < 14; ++i)
        if (strcmp(w, words[i]) == 0) return i;
    return -1;
}

const char* cls_type_word(int type)
{
    static const char* const words[] = {"",      "double",    "string",    "class",    "code",
                                        "key",   "array",     "classtype", "attribute", "context",
                                        "arraynode", "encoding", "tmpstring", "blob"};
    return type >= 0 && type < 14 ? words[type] : "";
}

// Follows references and moves *key along, so the caller ends up with the key of the node
// returned. A dead target gives null and leaves *key at the dead key.
cls_node* cls_deref(cls_key* key)
{
    cls_node* n = cls_get(*key);
    // Ends a ring of references; the node returned in that case is still a reference.
    int guard = 0;
    while (n && n->type == CLS_REF && ++guard < 100000) {
        cls_last_slot = {*key, -1};
        *key = n->ref;
        n = cls_get(*key);
    }
    return n;
}

// type works both ways: a null pointer accepts any type, a nonzero value filters by it, and 0
// accepts any type and is overwritten with the one found.
cls_node* cls_lookup_name(const char* name, int* type, cls_key* out)
{
    *out = CLS_NULL;
    if (!name || !*name) return nullptr;
    std::string nm(name, strnlen(name, 128));
    uint32_t b = cls_hash(nm.c_str()) % CLS_BUCKETS;
    for (uint32_t i = st.heads[b]; i; i = st.slots.node(i).next) {
        cls_node* n = &st.slots.node(i);
        if (n->name != nm) continue;
        if (type && *type && n->type != *type) continue;
        if (type && *type == 0) *type = n->type;
        *out = cls_key_of_index(i);
        if (n->type == CLS_REF) cls_last_slot = {*out, -1};
        return n;
    }
    return nullptr;
}

void cls_ref_inc(cls_key key)
{
    if (cls_node* n = cls_get(key)) ++n->refcount;
}

// Lowers the count without freeing, even at 0; cls_release is the variant that frees.
int32_t cls_ref_dec(cls_key key)
{
    cls_node* n = cls_get(key);
    return n ? --n->refcount : 0;
}

int32_t cls_ref_count(cls_key key)
{
    cls_node* n = cls_get(key);
    return n ? n->refcount : 0;
}

// A count already at 0 passes the test as well. Calling cls_ref_inc and then this therefore
// discards a node nobody holds: 0 goes to 1, back to 0, and is unlinked, while a held node goes
// from 1 to 2 and back to 1 and stays.
int32_t cls_release(cls_key key)
{
    cls_node* n = cls_get(key);
    if (!n) return 0;
    if (--n->refcount <= 0) return cls_unlink(key);
    return 0;
}

// Drops the node without releasing what it refers to; cls_unlink sees to that beforehand.
void cls_node_free(cls_key key)
{
    uint32_t i = index_of(key);
    cls_node* n = cls_get(key);
    if (!n) return;
    // Taking the node off its list needs its name and links, which clear() wipes, so this comes
    // first.
    if (n->top_level) bucket_remove(n);
    else anon_remove(n);
    st.slots.clear(i);
    ++st.slots.meta[i].gen;  // every key of the old node is stale from here on
    st.free.push_back(i);
}

// Does nothing while the node has holders. Otherwise it releases what the node owns, according to
// type, and frees the slot. Code, attribute and encoding nodes stay in place; contexts and array
// nodes are refused with an error.
int32_t cls_unlink(cls_key key)
{
    cls_node* n = cls_get(key);
    if (!n || n->refcount > 0) return 0;
    int32_t rc = 0;
    switch (n->type) {
    case CLS_OBJECT:
        rc = destroy_object(key, n);
        cls_node_free(key);
        return rc;
    case CLS_REF: {
        // The target is copied out and the field cleared first, so a chain that leads back here
        // during the release finds nothing more to follow.
        cls_key target = n->ref;
        n->ref = CLS_NULL;
        rc = cls_release(target);
        cls_node_free(key);
        return rc;
    }
    case CLS_ARRAY: return cls_array_release(key);
    case CLS_CLASS: {
        if (n->refcount < 0) return 0;
        // The prototype's release of its class takes the count below 0,
        // which ends that inner unlink at once.
        n->refcount = -1000000;
        cls_key proto = n->cls.prototype;
        // The prototype is destroyed whatever its own count is.
        if (cls_node* p = cls_get(proto); p && p->type == CLS_OBJECT) {
            rc = destroy_object(proto, p);
            cls_node_free(proto);
        }
        // Programs run while the prototype was destroyed may have freed this class, so its node is
        // looked up again.
        n = cls_get(key);
        if (!n) return rc;
        n->cls.prototype = CLS_NULL;
        if (rc == 0) rc = cls_release(n->cls.class_attrib_array);
        if (rc == 0) rc = cls_release(n->cls.inherits_array);
        n = cls_get(key);
        if (!n) return rc;
        n->cls.class_attrib_array = n->cls.inherits_array = CLS_NULL;
        // Replaces the marker count so that a later cls_unlink can run again; the prototype and
        // both arrays are already detached by then.
        if (rc) {
            n->refcount = 0;
            return rc;
        }
        std::string name = n->name;
        prog_drop_scope(name.c_str());
        cls_node_free(key);
        return 0;
    }
    case CLS_CODE:
    case CLS_ATTRIBUTE:
    case CLS_ENCODING: return 0;
    case CLS_CONTEXT: return unlink_msg("attempt to cls_unlink() a context");
    case CLS_ARRAYNODE: return unlink_msg("attempt to cls_unlink() an array node ");
    case CLS_DOUBLE:
    case CLS_STRING:
    case CLS_TMPSTRING:
    case CLS_BLOB: cls_node_free(key); return 0;
    default: return unlink_msg("attempt to cls_unlink() an object of unknown type");
    }
}

// The count is zeroed because cls_unlink leaves held nodes alone. Holders that remain are left
// with a stale key if the node is freed.
int32_t cls_force_free(cls_key key)
{
    cls_node* n = cls_get(key);
    if (!n) return 0;
    n->refcount = 0;
    return cls_unlink(key);
}

// Gives target the value of source while target's key stays valid for its holders. A source that
// is longer, or that is compound and held, is linked through a reference; otherwise its content is
// taken over, and a source without holders is then freed.
int32_t cls_rekey(cls_key source, cls_key target)
{
    if (!source || !target || source == target) return 0;
    cls_node* t = cls_deref(&target);
    cls_node* s = cls_get(source);
    if (!t || !s || source == target) return 0;
    // A number (length 8) that is to receive an array (24) becomes a reference to it, while an
    // array target (24) takes in a number (8) directly.
    if (t->length < s->length) {
        if (t->length <= 7) {
            out_level_scope lv(OUT_ERROR);
            char buf[128];
            snprintf(buf, sizeof buf, "cls_rekey, target (%" PRIx64 ") too small for source (%" PRIx64 ")\n", target,
                     source);
            out_text(buf);
            if (s->refcount <= 0) cls_unlink(source);
            return 4050;
        }
        // The target turns into a reference to the source.
        if (t->type == CLS_ARRAY) {
            // The elements leave the node before they are released, so a program run by a release
            // does not meet half-released contents.
            std::vector<cls_key> old = std::move(t->arr().el);
            t->arrp.reset();
            for (cls_key k : old) cls_release(k);
        }
        t->type = CLS_REF;
        t->ref = source;
        ++s->refcount;
        return 0;
    }
    if (t->type == CLS_ARRAY) {
        std::vector<cls_key> old = std::move(t->arr().el);
        t->arrp.reset();
        for (cls_key k : old) cls_release(k);
    } else if (t->type == CLS_OBJECT) {
        if (int32_t rc = destroy_object(target, t)) return rc;
    } else if (t->type == CLS_REF) {
        cls_key k = t->ref;
        t->ref = CLS_NULL;
        cls_release(k);
    }
    // The releases above may have freed either node.
    t = cls_get(target);
    s = cls_get(source);
    if (!t || !s) return 4050;
    bool scalar = s->type == CLS_DOUBLE || s->type == CLS_STRING || s->type == CLS_BLOB || s->type == CLS_TMPSTRING;
    if (s->refcount > 0 && !scalar) {
        // A held compound source stays where it is: the target refers to it.
        t->type = CLS_REF;
        t->ref = source;
        ++s->refcount;
        return 0;
    }
    // The target takes over what the source held; its length field stays.
    t->type = s->type;
    // References held by an unheld source pass to the target with no change in counts, which is
    // why the source's fields are blanked below and not released.
    t->d = s->d;
    t->s = s->s;
    t->ref = s->ref;
    t->obj = s->obj;
    t->cls = s->cls;
    t->arrp = std::move(s->arrp);
    if (s->refcount <= 0) {
        s->ref = CLS_NULL;
        s->obj = cls_object_rec{};
        s->cls = cls_class_rec{};
        s->arrp.reset();
        cls_node_free(source);
    }
    return 0;
}

// ---- Arrays --------------------------------------------------------------------------------

int32_t cls_new_array(cls_key* out, const char* name)
{
    return cls_node_new(CLS_ARRAY, name, out);
}

// The name index of a member array follows its changes instead of being
// made again after each one: building an object adds its members one at a
// time and looks each next name up, which a dropped index turns quadratic.
// A name stands for its lowest index, as a search from the start finds it.
static void cls_names_forget(cls_array_rec& r, cls_key old, int32_t n)
{
    // With one name at indexes 2 and 7, the index says 2. Removing 7 leaves it alone; removing 2
    // discards it, and the next long search builds it anew.
    if (!r.names || !old) return;
    cls_node* e = cls_get(old);
    if (!e || !e->has_name) return;
    auto it = r.names->find(e->name);
    if (it != r.names->end() && it->second == n) r.names.reset();  // a later twin may stand for it now
}

static void cls_names_note(cls_array_rec& r, cls_key key, int32_t n)
{
    if (!r.names || !key) return;
    cls_node* e = cls_get(key);
    if (!e || !e->has_name) return;
    auto [it, added] = r.names->try_emplace(e->name, n);
    // The lowest index wins: noting 4 while 9 is on record changes it to 4, noting 12 does not.
    if (!added && n < it->second) it->second = n;
}

// Stores key at a 0-based index, takes a hold on it and releases the one replaced. When the array
// cannot grow, a key without holders is discarded by an increment and a release, so the caller
// need not free it.
int32_t cls_array_set(cls_node* a, int32_t n, cls_key key)
{
    if (n < 0) {
        cls_release(key);
        return 4029;
    }
    cls_array_rec& r = a->arr();
    if (static_cast<size_t>(n) >= r.el.size()) {
        // The elements are stored densely: an index far beyond what memory
        // can hold is refused as exhausted memory rather than attempted.
        if (n >= CLS_MAX_ELEMENTS) {
            cls_ref_inc(key);
            cls_release(key);
            return 950;
        }
        try {
            // Doubling keeps repeated pushes cheap: from a capacity of 16, index 40 leads to 32
            // and then 64.
            size_t want = r.el.capacity() ? r.el.capacity() : 16;
            while (want <= static_cast<size_t>(n)) want *= 2;
            r.el.reserve(want);
            r.el.resize(static_cast<size_t>(n) + 1, CLS_NULL);
        } catch (const std::bad_alloc&) {
            cls_ref_inc(key);
            cls_release(key);
            return 950;
        }
    }
    // Counted before the old element is released, so storing the key that is already in the slot
    // does not free it.
    cls_ref_inc(key);
    while (n >= r.size) r.size = r.size ? r.size * 10 : 10;
    cls_key old = r.el[static_cast<size_t>(n)];
    r.el[static_cast<size_t>(n)] = key;
    // Forgetting comes before noting: if it discards the index, there is nothing left to add to.
    cls_names_forget(r, old, n);
    cls_names_note(r, key, n);
    // nels is the highest index in use, not a count, and -1 means empty. Storing null beyond it
    // lengthens the storage but leaves nels as it is.
    if (n > r.nels && key) r.nels = n;
    // Comes last because it can run a destructor program, which then sees the finished array.
    cls_release(old);
    return 0;
}

int32_t cls_array_store(cls_key array, int32_t index, cls_key key)
{
    cls_node* a = cls_deref(&array);
    if (!a) {
        cls_release(key);
        return 4010;
    }
    if (a->type != CLS_ARRAY) {
        cls_ref_inc(key);
        cls_release(key);
        return 4020;
    }
    return cls_array_set(a, index, key);
}

// The pointer leads into the element vector, so it holds until the array next grows or is
// released. An index past nels gives the null cell even where storage exists.
cls_key* cls_array_slot(cls_node* a, int32_t n)
{
    if (!a || a->type != CLS_ARRAY || n < 0 || n > a->arr().nels || static_cast<size_t>(n) >= a->arr().el.size())
        return &cls_null_cell;
    return &a->arr().el[static_cast<size_t>(n)];
}

cls_key cls_array_get(cls_key array, int32_t index)
{
    return *cls_array_slot(cls_deref(&array), index);
}

int32_t cls_array_push(cls_key array, cls_key key)
{
    cls_node* a = cls_deref(&array);
    if (!a || a->type != CLS_ARRAY) {
        cls_ref_inc(key);
        cls_release(key);
        return a ? 4020 : 4010;
    }
    return cls_array_set(a, a->arr().nels + 1, key);
}

// Steps back one index whether or not the slot below is filled; cls_array_drop skips empty ones
// instead.
void cls_array_pop(cls_key array)
{
    cls_node* a = cls_deref(&array);
    if (!a || a->type != CLS_ARRAY || a->arr().nels < 0) return;
    int32_t n = a->arr().nels;
    cls_key old = a->arr().el[static_cast<size_t>(n)];
    a->arr().el[static_cast<size_t>(n)] = CLS_NULL;
    cls_names_forget(a->arr(), old, n);
    a->arr().nels = n - 1;
    cls_release(old);
}

int32_t cls_array_drop(cls_key array, int32_t n)
{
    cls_node* a = cls_deref(&array);
    if (!a || a->type != CLS_ARRAY) return 4020;
    if (n < 0 || n > a->arr().nels) return 0;
    if (!a->arr().el[static_cast<size_t>(n)]) {
        out_text("HI -- nothing to do\n");
        return 0;
    }
    cls_key old = a->arr().el[static_cast<size_t>(n)];
    a->arr().el[static_cast<size_t>(n)] = CLS_NULL;
    cls_names_forget(a->arr(), old, n);
    if (n == a->arr().nels) {
        // Walks down to the next filled slot: with 0 and 4 filled, dropping 4 sets nels to 0, and
        // dropping 0 after that gives -1.
        int32_t k = n;
        while (k >= 0 && !a->arr().el[static_cast<size_t>(k)]) --k;
        a->arr().nels = k;
    }
    return cls_release(old);
}

int32_t cls_array_last(cls_key array)
{
    cls_node* a = cls_deref(&array);
    return a && a->type == CLS_ARRAY ? a->arr().nels : -1;
}

// Finds the lowest element with this name among the first count elements; a negative or too large
// count means the whole array. A miss yields the null cell and index -1.
cls_key* cls_array_find_name(const char* name, cls_key array, int32_t count, int32_t* out_index)
{
    *out_index = -1;
    cls_node* a = cls_deref(&array);
    if (!a || a->type != CLS_ARRAY) return &cls_null_cell;
    cls_array_rec& r = a->arr();
    if (count < 0 || count > r.nels + 1) count = r.nels + 1;
    const std::string_view nm(name, strnlen(name, 128));
    int32_t found = -1;
    // An object's own few members are compared in turn; an index pays
    // only for a long list (a tab's controls, a big array).
    if (count > 32) {
        if (!r.names) {
            r.names = std::make_unique<std::unordered_map<std::string, int32_t>>();
            // Filled from the top down, so the lowest index of a repeated name is written last and
            // stands.
            for (int32_t i = r.nels; i >= 0; --i)
                if (cls_node* e = cls_get(r.el[static_cast<size_t>(i)]); e && e->has_name) (*r.names)[e->name] = i;
        }
        auto it = r.names->find(std::string(nm));
        // The index covers the whole array and holds the lowest match, so one at or beyond count
        // means there is none before it.
        if (it != r.names->end() && it->second < count) found = it->second;
    } else {
        for (int32_t i = 0; i < count; ++i) {
            cls_node* e = cls_get(r.el[static_cast<size_t>(i)]);
            if (e && e->has_name && e->name == nm) {
                found = i;
                break;
            }
        }
    }
    if (found < 0) return &cls_null_cell;
    cls_last_slot = {array, found};
    *out_index = found;
    return &r.el[static_cast<size_t>(found)];
}

// Follows references. Numbers are formatted to a fixed width and then stripped of blanks on both
// sides.
std::string cls_array_text(cls_key array, int32_t index)
{
    cls_key k = cls_array_get(array, index);
    cls_node* e = cls_deref(&k);
    if (!e) return "";
    if (e->type == CLS_STRING) return e->s;
    if (e->type == CLS_DOUBLE) {
        char buf[40];
        fmt_to_str(buf, "%18.0g", e->d);
        char* p = buf;
        while (*p == ' ') ++p;
        std::string t = p;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    return "";
}

// Compares texts as cls_array_text makes them, so a number element can match by its formatted
// value.
int32_t cls_array_index_of(cls_key array, const char* text)
{
    int32_t last = cls_array_last(array);
    for (int32_t i = 0; i <= last; ++i)
        if (cls_array_text(array, i) == text) return i;
    return -1;
}

// Does not look at the array's count; cls_unlink has checked it before calling here. A failing
// element does not stop the others, and the first error is returned.
int32_t cls_array_release(cls_key array)
{
    cls_node* a = cls_get(array);
    if (!a) return 0;
    if (a->type != CLS_ARRAY) return 4303;
    std::vector<cls_key> el = std::move(a->arr().el);
    a->arrp.reset();
    int32_t first = 0;
    for (size_t i = 0; i < el.size(); ++i) {
        // An element's release walks a tree of cold nodes; the next one's
        // lines arrive meanwhile.
        if (i + 1 < el.size()) cls_prefetch(el[i + 1]);
        if (int32_t rc = cls_release(el[i]); rc && !first) first = rc;
    }
    cls_node_free(array);
    return first;
}

// A shallow copy: the new array holds the same element keys, each counted once more, and storage
// past nels is left out. With follow, an element that is a reference is replaced by its direct
// target, one step only.
int32_t cls_array_copy(cls_key* out, cls_key array, bool follow)
{
    *out = CLS_NULL;
    cls_node* a = cls_deref(&array);
    if (!a || a->type != CLS_ARRAY) return 4307;
    std::vector<cls_key> el(a->arr().el.begin(), a->arr().el.begin() + (a->arr().nels + 1));
    int32_t size = a->arr().size;
    if (int32_t rc = cls_new_array(out, nullptr)) return rc;
    cls_node* n = cls_get(*out);
    n->arr().size = size;
    n->arr().el = el;
    n->arr().nels = static_cast<int32_t>(el.size()) - 1;
    for (cls_key& k : n->arr().el) {
        if (follow) {
            cls_node* e = cls_get(k);
            if (e && e->type == CLS_REF) k = e->ref;
        }
        cls_ref_inc(k);
    }
    return 0;
}

// Overwrites an existing string element through its key, so other holders of that key see the new
// text. An element of another type, a reference included, is replaced by a new node.
int32_t cls_array_set_string(cls_key array, int32_t index, const char* text)
{
    cls_key k = cls_array_get(array, index);
    cls_node* e = cls_get(k);
    if (e && e->type == CLS_STRING) return cls_set_string(k, text);
    cls_key s;
    if (int32_t rc = cls_node_new(CLS_STRING, nullptr, &s)) return rc;
    cls_node* n = cls_get(s);
    n->s = text;
    // At least 8, because cls_rekey refuses to turn a target of length 7 or less into a reference
    // when a longer text arrives later.
    n->length = std::max<int32_t>(8, static_cast<int32_t>(n->s.size()) + 1);
    return cls_array_store(array, index, s);
}

int32_t cls_array_push_string(cls_key array, const char* text)
{
    int32_t last = cls_array_last(array);
    return cls_array_set_string(array, last + 1, text);
}

// ---- Objects ---------------------------------------------------------------------------------

cls_key* cls_class_member(const char* name, cls_key key)
{
    cls_node* c = cls_get(key);
    if (!c || c->type != CLS_CLASS) return &cls_null_cell;
    // The fixed names are tested first, so a class attribute called classmv or superclass cannot
    // be reached by name. Class attributes come next, and the prototype's instance attributes
    // last.
    if (strcmp(name, "classmv") == 0) return &c->cls.class_attrib_array;
    if (strcmp(name, "superclass") == 0) return &c->cls.inherits_array;
    int32_t idx;
    cls_key* s = cls_array_find_name(name, c->cls.class_attrib_array, c->cls.num_class_attribs, &idx);
    if (idx >= 0) return s;
    cls_node* p = cls_get(c->cls.prototype);
    if (!p || p->type != CLS_OBJECT) return &cls_null_cell;
    if (strcmp(name, "instancemv") == 0) return &p->obj.attrib_array;
    if (strcmp(name, "_prototype") == 0) return &c->cls.prototype;
    return cls_array_find_name(name, p->obj.attrib_array, p->obj.num_attribs, &idx);
}

// Searches the object's own dynamics, then the attributes known from the prototype, then the
// class-wide ones; the first hit wins.
cls_key* cls_instance_member(const char* name, cls_key key)
{
    cls_node* o = cls_get(key);
    if (!o || o->type != CLS_OBJECT) return &cls_null_cell;
    if (strcmp(name, "dynamicmv") == 0) return &o->obj.dynamic_array;
    if (strcmp(name, "instancemv") == 0) return &o->obj.attrib_array;
    int32_t idx;
    if (o->obj.num_dynamics) {
        cls_key* s = cls_array_find_name(name, o->obj.dynamic_array, o->obj.num_dynamics, &idx);
        if (idx >= 0) return s;
    }
    cls_node* c = cls_get(o->obj.classtype);
    if (!c || c->type != CLS_CLASS) return &cls_null_cell;
    if (strcmp(name, "classmv") == 0) return &c->cls.class_attrib_array;
    if (strcmp(name, "superclass") == 0) return &c->cls.inherits_array;
    cls_node* p = cls_get(c->cls.prototype);
    if (!p || p->type != CLS_OBJECT) return &cls_null_cell;
    // Names come from the prototype, values from the object: a name at index 3 in the prototype
    // selects the object's own element 3. Both arrays must therefore keep the same order.
    cls_array_find_name(name, p->obj.attrib_array, p->obj.num_attribs, &idx);
    if (idx >= 0) {
        cls_node* a = cls_get(o->obj.attrib_array);
        if (!a || a->type != CLS_ARRAY) return &cls_null_cell;
        // Replaces the slot that the prototype search noted with the object's own.
        cls_last_slot = {o->obj.attrib_array, idx};
        if (static_cast<size_t>(idx) >= a->arr().el.size()) return &cls_null_cell;
        return &a->arr().el[static_cast<size_t>(idx)];
    }
    return cls_array_find_name(name, c->cls.class_attrib_array, c->cls.num_class_attribs, &idx);
}

// found_type receives the type of the owner once references are followed, not the type of the
// member.
cls_key cls_member(cls_key key, const char* name, int* found_type)
{
    cls_node* n = cls_deref(&key);
    if (found_type) *found_type = n ? n->type : 0;
    if (!n) return CLS_NULL;
    if (n->type == CLS_CLASS) return *cls_class_member(name, key);
    if (n->type == CLS_OBJECT) return *cls_instance_member(name, key);
    return CLS_NULL;
}

// Goes depth-first through the inherited classes. Equal keys match before any type is checked.
bool cls_class_isa(cls_key a, cls_key b)
{
    if (!a) return false;
    if (a == b) return true;
    cls_node* c = cls_get(a);
    if (!c || c->type != CLS_CLASS) return false;
    cls_node* inh = cls_get(c->cls.inherits_array);
    if (!inh || inh->type != CLS_ARRAY) return false;
    for (int32_t i = 0; i < c->cls.num_inherits; ++i)
        if (cls_class_isa(cls_array_get(c->cls.inherits_array, i), b)) return true;
    return false;
}

// class_name may name a class, an object, which stands for its class, or a reference to either.
// Type 0 lets the lookup accept all of these.
bool cls_isa(cls_key key, const char* class_name)
{
    cls_node* n = cls_deref(&key);
    if (!n) return false;
    cls_key cls = n->type == CLS_OBJECT ? n->obj.classtype : n->type == CLS_CLASS ? key : CLS_NULL;
    int type = 0;
    cls_key named;
    cls_node* t = cls_lookup_name(class_name, &type, &named);
    if (!t) return false;
    if (t->type == CLS_REF) t = cls_deref(&named);
    if (!t) return false;
    if (t->type == CLS_OBJECT) named = t->obj.classtype;
    else if (t->type != CLS_CLASS) return false;
    return cls_class_isa(cls, named);
}

cls_key* cls_class_of(cls_key obj)
{
    cls_node* n = cls_get(obj);
    if (!n || n->type != CLS_OBJECT) return &cls_null_cell;
    return &n->obj.classtype;
}

// A class makes its prototype the current object. A failure leaves the current pair as it was, and
// a null key clears it.
int32_t cls_context_set(cls_key key)
{
    if (!key) {
        cls_context_clear();
        return 0;
    }
    if (key == cls_cur_object) return 0;
    cls_node* n = cls_get(key);
    if (!n) return err_rc(4010);
    if (n->type == CLS_CLASS) {
        cls_cur_object = n->cls.prototype;
        cls_cur_class = key;
    } else if (n->type == CLS_OBJECT) {
        cls_cur_object = key;
        cls_cur_class = n->obj.classtype;
    } else {
        return err_rc(4013);
    }
    return 0;
}

void cls_context_clear() { cls_cur_object = cls_cur_class = CLS_NULL; }

int cls_type_of(cls_key key)
{
    cls_node* n = cls_deref(&key);
    return n ? n->type : 0;
}

// The pointer leads into the node, so later writes show through it and it must not outlive the
// node. For anything but a number it leads to a shared missing value.
const double* cls_get_double(cls_key key)
{
    static const double missing = MV_SYS;
    cls_node* n = cls_deref(&key);
    return n && n->type == CLS_DOUBLE ? &n->d : &missing;
}

const char* cls_get_string(cls_key key)
{
    cls_node* n = cls_deref(&key);
    return n && (n->type == CLS_STRING || n->type == CLS_TMPSTRING) ? n->s.c_str() : nullptr;
}

// An absent member and one that is not a string give different results: the latter is null, which
// callers have to test for.
const char* cls_member_string(cls_key key, const char* name)
{
    int t;
    cls_key m = cls_member(key, name, &t);
    if (!m) return "";
    return cls_get_string(m);
}

int32_t cls_set_double(cls_key key, double value)
{
    cls_node* n = cls_deref(&key);
    if (!n || n->type != CLS_DOUBLE) return 4005;
    n->d = value;
    return 0;
}

// Text that fits the node's length is written in place. Longer text goes into a new node that the
// old one then refers to: 20 characters need 21, so a node of length 8 becomes a reference and its
// key goes on working.
int32_t cls_set_string(cls_key key, const char* text)
{
    cls_node* n = cls_deref(&key);
    if (!n || n->type != CLS_STRING) return 4005;
    int32_t need = static_cast<int32_t>(strlen(text)) + 1;
    if (need <= n->length) {
        n->s = text;
        return 0;
    }
    cls_key s;
    if (int32_t rc = cls_node_new(CLS_STRING, nullptr, &s)) return rc;
    cls_node* sn = cls_get(s);
    sn->s = text;
    sn->length = std::max<int32_t>(8, need);
    return cls_rekey(s, key);
}

std::string cls_class_name(cls_key key)
{
    cls_node* n = cls_deref(&key);
    if (!n) return "";
    if (n->type == CLS_CLASS) return n->name;
    if (n->type == CLS_OBJECT) {
        cls_node* c = cls_get(n->obj.classtype);
        return c && c->type == CLS_CLASS ? c->name : "";
    }
    return "";
}

// What comes back depends on the node: the class-wide attributes for a class, the dynamic members
// for an object.
cls_key cls_dynamics_of(cls_key key)
{
    cls_node* n = cls_deref(&key);
    if (!n) return CLS_NULL;
    if (n->type == CLS_CLASS) return n->cls.class_attrib_array;
    if (n->type == CLS_OBJECT) return n->obj.dynamic_array;
    return CLS_NULL;
}

// For a class this is the array of inherited classes, not its attributes; for an object it is the
// instance attributes.
cls_key cls_attribs_of(cls_key key)
{
    cls_node* n = cls_deref(&key);
    if (!n) return CLS_NULL;
    if (n->type == CLS_CLASS) return n->cls.inherits_array;
    if (n->type == CLS_OBJECT) return n->obj.attrib_array;
    return CLS_NULL;
}

const char* cls_member_name_at(cls_key array, int32_t index)
{
    cls_node* e = cls_get(cls_array_get(array, index));
    return e && e->has_name ? e->name.c_str() : "";
}

// ---- Keys as text ------------------------------------------------------------------------------

std::string cls_key_text(cls_key key)
{
    char buf[48];
    snprintf(buf, sizeof buf, "__key(%" PRIx64 ")", key);
    return buf;
}

// Index -1 stands for the node itself. Element indexes are written from 1, so index 0 of key
// 0x200000005 becomes __key(200000005)[1].
std::string cls_slot_text(cls_key owner, int32_t index)
{
    char buf[64];
    if (index == -1) snprintf(buf, sizeof buf, "__key(%" PRIx64 ")", owner);
    else snprintf(buf, sizeof buf, "__key(%" PRIx64 ")[%d]", owner, index + 1);
    return buf;
}

// Marks the node as one whose key may be read back from text; a dead key is ignored and still
// gives 0.
int32_t cls_key_register(cls_key key)
{
    cls_node* n = cls_get(key);
    if (n) n->registered = true;
    return 0;
}

// Being live is not enough: the node must also have been registered, a mark that clearing the slot
// removes.
bool cls_key_alive(cls_key key)
{
    cls_node* n = cls_get(key);
    return n && n->registered;
}

// Reads hexadecimal digits in either case, at most 16 since a key has 64 bits. On success *end
// points past the closing bracket, so a following [1] is left to the caller; on failure *out is
// null and *end is untouched.
int32_t cls_key_parse(cls_key* out, const char* text, const char** end)
{
    *out = CLS_NULL;
    const char* p = text;
    while (*p == ' ') ++p;
    if (strncmp(p, "__key(", 6) != 0) return 4009;
    p += 6;
    while (*p == ' ') ++p;
    cls_key k = 0;
    int digits = 0;
    for (;; ++p) {
        int v;
        if (*p >= '0' && *p <= '9') v = *p - '0';
        else if (*p >= 'a' && *p <= 'f') v = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
        else break;
        if (++digits > 16) return 4009;
        k = k * 16 + static_cast<cls_key>(v);
    }
    if (!digits || *p != ')') return 4009;
    if (!cls_key_alive(k)) return 4009;
    *out = k;
    if (end) *end = p + 1;
    return 0;
}

// ---- Whole system -------------------------------------------------------------------------------

int32_t cls_init()
{
    // Variables are reset here, while the nodes are left alone.
    cls_nesting = 0;
    cls_copy_source = CLS_NULL;
    cls_log_level = 0;
    cls_context_clear();
    return 0;
}

void cls_reset()
{
    // t is the highest count still accepted, and a pass looks at the first node of each bucket. A
    // pass that unlinks something starts again at 0, as other counts may have dropped. When
    // nothing turns up at 10 either, t becomes 11 and the count no longer matters.
    for (int t = 0;;) {
        bool any = false;
        for (int b = 0; b < CLS_BUCKETS; ++b) {
            uint32_t i = st.heads[b];
            if (!i) continue;
            cls_node* n = &st.slots.node(i);
            if (n->type == CLS_CLASS) continue;
            if (t <= 10 && n->refcount > t) continue;
            // Needed because cls_unlink leaves a node with holders alone.
            n->refcount = 0;
            cls_unlink(cls_key_of_index(i));
            any = true;
        }
        if (any) t = 0;
        else if (t > 10) break;
        else ++t;
    }
    // Everything left goes without further unlinking.
    for (size_t i = 1; i < st.slots.size(); ++i)
        if (st.slots.meta[i].live) {
            // No releases or destructors run in this sweep, but the generation still goes up so
            // that old keys fail.
            st.slots.clear(i);
            ++st.slots.meta[i].gen;
            st.free.push_back(static_cast<uint32_t>(i));
        }
    // The sweep cleared nodes without taking them off their lists, so the heads would still lead
    // to freed slots.
    memset(st.heads, 0, sizeof st.heads);
    st.anon_first = st.anon_tail = 0;
    cls_init();
    cls_temporaries = false;
}

// Goes further than cls_reset: the store is destroyed and built again in place, which gives back
// the chunks. Generations restart at 0, so no key may be kept across this call.
void cls_session_reset()
{
    cls_reset();
    st.~store();
    new (&st) store();
}

void cls_drop_temporaries(int64_t counter)
{
    if (!cls_temporaries) return;
    // The names issued since the level began are dropped silently.
    std::vector<std::string> names;
    // Names are collected first, because dropping a node during the walk would change the lists
    // being walked.
    cls_each_node(true, [&](cls_key, cls_node* n, int) {
        if (util_is_tempname_since(n->name.c_str(), counter)) names.push_back(n->name);
        return true;
    });
    for (const std::string& name : names) cls_drop(name.c_str(), false);
}

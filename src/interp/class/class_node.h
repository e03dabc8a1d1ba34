// The class system's storage: nodes, keys, the name table and the
// anonymous list, reference counts, arrays and member lookup.
//
// Every value of the object system (a double, a text, an object, a class, a
// reference, an array) is a node. A key is a handle on a node: a slot index
// in the low 32 bits and the slot's generation in the high 32 bits, so that a
// key kept after its node died never reaches the node that later reuses the
// slot. The null key (0) means no node. Keys travel through macros as
// "__key(HEX)" texts; only keys handed out as text and still alive parse
// back.
//
// A node is on exactly one chain: the name table (7919 buckets; classes and
// the top-level names made while the nesting counter is 0) or the anonymous
// list (everything else). Holders count themselves in the node's refcount;
// releasing the last holder destroys the node by its type.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using cls_key = uint64_t;
constexpr cls_key CLS_NULL = 0;

enum : uint8_t {
    CLS_EMPTY = 0,
    CLS_DOUBLE = 1,
    CLS_STRING = 2,
    CLS_OBJECT = 3,
    CLS_CODE = 4,
    CLS_REF = 5,
    CLS_ARRAY = 6,
    CLS_CLASS = 7,
    CLS_ATTRIBUTE = 8,
    CLS_CONTEXT = 9,
    CLS_ARRAYNODE = 10,
    CLS_ENCODING = 11,
    CLS_TMPSTRING = 12,
    CLS_BLOB = 13,
};
constexpr int32_t CLS_MAX_PAYLOAD = 33554431;
constexpr int CLS_BUCKETS = 7919;
constexpr int32_t CLS_MAX_ELEMENTS = 1 << 27;  // the highest array index stored, plus 1

struct cls_object_rec {
    int32_t num_attribs = 0;
    int32_t num_dynamics = 0;
    cls_key attrib_array = CLS_NULL;
    cls_key dynamic_array = CLS_NULL;
    cls_key classtype = CLS_NULL;
};

struct cls_class_rec {
    int32_t num_inherits = 0;
    int32_t num_class_attribs = 0;
    cls_key inherits_array = CLS_NULL;
    cls_key class_attrib_array = CLS_NULL;
    cls_key prototype = CLS_NULL;
};

// The elements live in one vector that grows geometrically; size is the
// addressable capacity as the language reports it (0, 10, 100, ...).
struct cls_array_rec {
    int32_t keys_per_node = 10;
    int32_t size = 0;
    int32_t nels = -1;
    std::vector<cls_key> el;
    // Member arrays are searched by name; a long one keeps a name index,
    // dropped whenever an element changes.
    std::unique_ptr<std::unordered_map<std::string, int32_t>> names;
};

struct cls_node {
    uint32_t prev = 0, next = 0;  // chain links (slot indices; 0 = the anonymous sentinel / none)
    uint8_t type = 0;
    bool has_name = false;
    bool top_level = false;
    bool registered = false;
    int32_t length = 0;  // payload bytes as the records count them
    int32_t refcount = 0;
    // The text before the name: a string's slot, its links and its text
    // then share the first cache line.
    std::string s;  // string, tmpstring and blob bytes
    std::string name;
    // A node holds one kind of payload at a time: a double, a reference's
    // target, or an object's or a class's record (which share their layout:
    // two counts and three keys). One union keeps a node at two cache
    // lines.
    union {
        double d;
        cls_key ref;
        cls_object_rec obj;
        cls_class_rec cls;
    };
    std::unique_ptr<cls_array_rec> arrp;  // made on first use
    cls_array_rec& arr()
    {
        if (!arrp) arrp = std::make_unique<cls_array_rec>();
        return *arrp;
    }
    cls_node() : obj() {}
};

// ---- State -------------------------------------------------------------------

extern int32_t cls_nesting;
extern cls_key cls_cur_object;
extern cls_key cls_cur_class;
extern cls_key cls_copy_source;
extern int32_t cls_log_level;  // 0 off, 1 on, 2 allon
extern bool cls_temporaries;
// The slot through which the latest lookup reached its value: an array and
// an element index, or a reference node and -1.
struct cls_slot_rec {
    cls_key owner = CLS_NULL;
    int32_t index = -1;
};
extern cls_slot_rec cls_last_slot;
extern cls_slot_rec cls_missing_slot;  // an empty array element ending a path
extern bool cls_ref_flag;              // cleared by results that are references

// RAII for the nesting counter.
struct cls_nest_scope {
    cls_nest_scope() { ++cls_nesting; }
    ~cls_nest_scope() { --cls_nesting; }
};

// ---- Node layer --------------------------------------------------------------------

cls_node* cls_get(cls_key key);  // null for the null key and dead keys
// Asks the memory system for a node's lines ahead of use; no effect on
// anything else, whatever the key.
void cls_prefetch(cls_key key);
int32_t cls_node_new(uint8_t type, const char* name, cls_key* out);
int cls_type_word_code(const char* word);
const char* cls_type_word(int type);
cls_node* cls_deref(cls_key* key);  // follows references, recording the last slot
cls_node* cls_lookup_name(const char* name, int* type, cls_key* out);
void cls_ref_inc(cls_key key);
int32_t cls_ref_dec(cls_key key);
int32_t cls_ref_count(cls_key key);
int32_t cls_release(cls_key key);
int32_t cls_unlink(cls_key key);
void cls_node_free(cls_key key);
int32_t cls_force_free(cls_key key);
int32_t cls_rekey(cls_key source, cls_key target);
uint32_t cls_hash(const char* name);

// ---- Arrays -------------------------------------------------------------------------

int32_t cls_new_array(cls_key* out, const char* name);
int32_t cls_array_set(cls_node* array, int32_t index, cls_key key);
int32_t cls_array_store(cls_key array, int32_t index, cls_key key);
cls_key* cls_array_slot(cls_node* array, int32_t index);
cls_key cls_array_get(cls_key array, int32_t index);
int32_t cls_array_push(cls_key array, cls_key key);
void cls_array_pop(cls_key array);
int32_t cls_array_drop(cls_key array, int32_t index);
int32_t cls_array_last(cls_key array);
cls_key* cls_array_find_name(const char* name, cls_key array, int32_t count, int32_t* out_index);
int32_t cls_array_index_of(cls_key array, const char* text);
std::string cls_array_text(cls_key array, int32_t index);
int32_t cls_array_release(cls_key array);
int32_t cls_array_copy(cls_key* out, cls_key array, bool follow);
int32_t cls_array_set_string(cls_key array, int32_t index, const char* text);
int32_t cls_array_push_string(cls_key array, const char* text);

// ---- Objects ------------------------------------------------------------------------

extern cls_key cls_null_cell;  // read-only: the slot every failed lookup returns
cls_key* cls_class_member(const char* name, cls_key cls);
cls_key* cls_instance_member(const char* name, cls_key obj);
cls_key cls_member(cls_key key, const char* name, int* found_type);
bool cls_class_isa(cls_key a, cls_key b);
bool cls_isa(cls_key key, const char* class_name);
cls_key* cls_class_of(cls_key obj);
int32_t cls_context_set(cls_key key);
void cls_context_clear();
int cls_type_of(cls_key key);
const double* cls_get_double(cls_key key);
const char* cls_get_string(cls_key key);
const char* cls_member_string(cls_key key, const char* name);
int32_t cls_set_double(cls_key key, double value);
int32_t cls_set_string(cls_key key, const char* text);
std::string cls_class_name(cls_key key);
cls_key cls_dynamics_of(cls_key key);
cls_key cls_attribs_of(cls_key key);
// The name of member i of an object's or a class's instance-specific list.
const char* cls_member_name_at(cls_key array, int32_t index);

// ---- Keys as text ---------------------------------------------------------------------

std::string cls_key_text(cls_key key);
std::string cls_slot_text(cls_key owner, int32_t index);
int32_t cls_key_register(cls_key key);
bool cls_key_alive(cls_key key);
// 0 and the key, or 4009 and the null key. end (optional) receives the
// position after ")".
int32_t cls_key_parse(cls_key* out, const char* text, const char** end = nullptr);

// ---- Whole system ------------------------------------------------------------------------

int32_t cls_init();
void cls_reset();
// cls_reset, and the store starts over so that keys number as in a new
// session: only for a session's end, when no key of it survives.
void cls_session_reset();
void cls_drop_temporaries(int64_t counter);
// Visits every node of the name table (bucket order) and then, unless
// top_only, of the anonymous list; the visitor returns false to stop.
template <class F>
void cls_each_node(bool top_only, F&& visit);
uint32_t cls_bucket_head(int bucket);
uint32_t cls_anon_head();
cls_key cls_key_of_index(uint32_t index);
cls_node* cls_node_at(uint32_t index);

template <class F>
void cls_each_node(bool top_only, F&& visit)
{
    for (int b = 0; b < CLS_BUCKETS; ++b)
        for (uint32_t i = cls_bucket_head(b); i;) {
            cls_node* n = cls_node_at(i);
            uint32_t next = n->next;
            if (!visit(cls_key_of_index(i), n, b)) break;
            i = next;
        }
    if (top_only) return;
    for (uint32_t i = cls_anon_head(); i;) {
        cls_node* n = cls_node_at(i);
        uint32_t next = n->next;
        if (!visit(cls_key_of_index(i), n, -1)) break;
        i = next;
    }
}

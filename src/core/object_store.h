// The named-object store: every named thing of the engine that is not a
// variable (macros, scalars, programs, value labels, saved results ...).
// Each object is one block, a header followed by the caller's payload; all
// operations take and return the payload pointer. Freeing an object calls
// obj_free_notify (hooks.h), so that the interpreter's line reader drops a
// program it was reading.
#pragma once
#include <cstdint>

constexpr int OBJ_BUCKETS = 1009;
constexpr int OBJ_KINDS = 6361;
constexpr int OBJ_NAME_MAX = 128;

// Kind numbers with a fixed meaning (the blocks above 61 are computed by their owners).
enum obj_kind : int32_t {
    OBJ_VALUE_LABEL = 1,
    OBJ_GLOBAL_MACRO = 2,
    OBJ_VARLIST = 3,
    OBJ_LAST_COMMAND = 4,
    OBJ_EST_RESULT = 5,
    OBJ_VAR_LABEL = 6,
    OBJ_PROGRAM = 7,
    OBJ_MATRIX = 9,
    OBJ_COMMAND_BUFFER = 12,
    OBJ_CONSTRAINT = 13,
    OBJ_SCALAR = 15,
    OBJ_CHAR = 17,
    OBJ_POSTFILE = 18,
    OBJ_SCRATCH_MATRIX = 19,
    OBJ_PLUGIN = 31,
    OBJ_PENDING_LINE = 32,
    OBJ_FILE_HANDLE = 36,
    OBJ_CLASS_RET = 39,
    OBJ_BCAL = 61,  // business calendars (data/bcal.h)
    OBJ_LOCAL_MACRO_BASE = 5179,  // + nesting level 0..63
};

void obj_store_init();
void* obj_new(const char* name, int32_t kind, int32_t user_length, int64_t n);
void* obj_new_attr(const char* name, int32_t kind, int32_t user_length, int16_t attr1, int16_t attr2, int64_t n);
void* obj_new_copy(const char* name, int32_t kind, int32_t user_length, const void* src, int64_t n);
void* obj_new_copy_attr(const char* name, int32_t kind, int32_t user_length, int16_t attr1, int16_t attr2,
                        const void* src, int64_t n);
void* obj_replace(const char* name, int32_t kind, int32_t user_length, int16_t attr1, int16_t attr2, int64_t n);
void* obj_find(const char* name, int32_t kind, int32_t* user_length);
// A remembered look-up: the object a name and kind found, which holds
// while no object has been made, freed, resized, renamed or retyped since.
struct obj_find_memo {
    uint64_t epoch = 0;
    int32_t kind = 0;
    void* payload = nullptr;
    char name[33] = {};
};
// As obj_find, through the memo, which it fills: a caller that looks the
// same name up again and again does not hash it each time.
void* obj_find_memo_get(obj_find_memo* m, const char* name, int32_t kind, int32_t* user_length);
// As obj_replace, its look-up through the memo (null: none).
void* obj_replace_memo(obj_find_memo* m, const char* name, int32_t kind, int32_t user_length, int16_t attr1,
                       int16_t attr2, int64_t n);
// The in-place step of obj_replace on the object it would find (a caller
// that kept it while the store's epoch stayed): when n bytes fit its room
// as obj_replace keeps it, its size n and the lengths and attributes given,
// and the payload; else null, the object as it was.
void* obj_replace_in_place(void* payload, int32_t user_length, int16_t attr1, int16_t attr2, int64_t n);
void* obj_find_plain(const char* name, int32_t kind);
void* obj_find_any(const char* name);
void* obj_find_next(void* payload, int32_t kind);
void* obj_fetch(const char* name, int32_t kind, int32_t* user_length, void* dst, int64_t len);
void obj_free(void* payload);
// Whether the object is the newest of its kind (the first its kind's walk
// visits): replacing its payload in place then leaves the store as freeing
// it and creating it again would.
bool obj_is_newest(const void* payload);
// Gives the object room for capacity bytes of payload (never less than its
// size) and sets its size to size (at most the new capacity). The block may
// move: the new payload pointer, the object keeping its name, kind and
// place in the store's lists; null when there is no memory, the object then
// left as it was.
void* obj_resize(void* payload, int64_t size, int64_t capacity);
// Puts the object where a new object of its name and kind would go (first
// in its hash bucket and in its kind's walk), its look-up count reset: with
// its payload, attributes and lengths set anew, the store is as freeing it
// and making it again would leave it, without the system allocator.
void obj_renew(void* payload);
// When the object of the kind is the only one, is named name and holds n
// bytes (its size and its capacity): obj_refill with them. The object, or
// null with the store unchanged.
void* obj_refill_only(int32_t kind, const char* name, const void* src, int64_t n, int32_t user_length,
                      int16_t attr1, int16_t attr2);
// When the object's capacity is n bytes: the n bytes of src become its
// payload (and its size), with the user length and attributes given, the
// object renewed, and true. Otherwise false, the object as it was.
bool obj_refill(void* payload, const void* src, int64_t n, int32_t user_length, int16_t attr1, int16_t attr2);
// Whether obj_refill(payload, text, n, user_length, attr1, attr2) would
// leave the object as it is: it holds the n bytes of text in n bytes of
// room, with those lengths and attributes, first in its hash bucket and its
// kind's walk.
bool obj_holds_text(const void* payload, const char* text, int64_t n, int32_t user_length, int16_t attr1,
                    int16_t attr2);
// Counts the changes of the store after which a remembered object may be
// gone or another: an object made, freed, resized, renamed or retyped.
extern uint64_t obj_store_epoch_now;  // obj_store_epoch's count, changed by the store alone
inline uint64_t obj_store_epoch() { return obj_store_epoch_now; }
// Whether the store holds no object of any of the n kinds.
bool obj_kinds_empty(const int32_t* kinds, int n);
void obj_free_type(int32_t kind);
void obj_rename(void* payload, const char* new_name);
void obj_retype(void* payload, int32_t new_kind);
void obj_retype_all(int32_t from_kind, int32_t to_kind);
void* obj_copy(const char* dst_name, int32_t dst_kind, const char* src_name, int32_t src_kind, int drop_if_missing);
void* obj_next(void* previous, char* dst_name, int32_t kind, int32_t* out);
void* obj_first_from_kind(int32_t k, char* dst_name, int32_t* kind);
void obj_totals(int64_t* capacity_total, int64_t* size_total);
void obj_store_check();

// Header fields of an object, read through its payload pointer.
const char* obj_name(const void* payload);
int32_t obj_kind_of(const void* payload);
int64_t obj_size(const void* payload);
int64_t obj_capacity(const void* payload);
int32_t obj_user_length(const void* payload);
void obj_set_user_length(void* payload, int32_t n);
int16_t obj_attr1(const void* payload);
int16_t obj_attr2(const void* payload);
void obj_set_attrs(void* payload, int16_t attr1, int16_t attr2);

// The out-of-memory message of obj_new for a name and kind (at the error
// level, which it leaves set).
void obj_nomem_msg(const char* name, int32_t kind);

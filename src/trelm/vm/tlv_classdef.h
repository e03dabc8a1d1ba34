// Class definition blocks: the layout of the block a "class" statement
// compiles into, read in place by the compiler's look-ups, the instance
// builder and the member-call opcodes.
//
// A block is a function object whose result type is -2 and whose code
// words are the block. Header words 0..22 (run-time words 7, 20 and 21-22
// are zero in a stored block), then from word 23 tagged records in this
// order: variable slots (tag 0, 5 words), statics (tag 1, 7), own functions
// (tag 2, 9), virtual functions (tag 3, 9), types (tag 4, 6), texts (tag 5,
// 2 + n) and the end record (tag 30). A name field holds the word index of
// its text's first word; a type field the word index of a type record.
#pragma once
#include <cstdint>
#include <cstring>

#include "trelm/vm/tlv_funcstore.h"

constexpr int32_t TL_CLASSDEF_MARK = 155;
constexpr int32_t TL_MAX_CLASS_FUNCS = 500;
constexpr int32_t TL_CLASS_NAME_MAX = 135;

enum tl_cd_word : int32_t {
    TL_CD_RELEASE = 0,
    TL_CD_VERSION = 1,
    TL_CD_KIND = 2,
    TL_CD_NAME = 3,
    TL_CD_HASH = 4,
    TL_CD_PARENT = 5,
    TL_CD_PARENT_HASH = 6,
    TL_CD_STMT_LEVEL = 7,
    TL_CD_INHERITED = 8,
    TL_CD_SLOTS = 9,
    TL_CD_NSTATIC = 10,
    TL_CD_NOWN = 11,
    TL_CD_NVIRTUAL = 12,
    TL_CD_NEW = 13,
    TL_CD_DESTROY = 14,
    TL_CD_FIRST_SLOT = 15,
    TL_CD_FIRST_STATIC = 16,
    TL_CD_FIRST_OWN = 17,
    TL_CD_FIRST_VIRTUAL = 18,
    TL_CD_FIRST_TYPE = 19,
    TL_CD_GENERATION = 20,
    TL_CD_PARENT_REF = 21,  // two words
    TL_CD_HEADER = 23,
};

enum tl_cd_tag : int32_t {
    TL_CD_TAG_SLOT = 0,
    TL_CD_TAG_STATIC = 1,
    TL_CD_TAG_OWN = 2,
    TL_CD_TAG_VIRTUAL = 3,
    TL_CD_TAG_TYPE = 4,
    TL_CD_TAG_TEXT = 5,
    TL_CD_TAG_END = 30,
};

// Record sizes and field offsets from the tag word.
constexpr int32_t TL_CD_SLOT_WORDS = 5, TL_CD_STATIC_WORDS = 7, TL_CD_FUNC_WORDS = 9, TL_CD_TYPE_WORDS = 6;
enum : int32_t {
    TL_CD_ACCESS = 1, TL_CD_FINAL = 2, TL_CD_TYPE = 3, TL_CD_VNAME = 4, TL_CD_STATIC_REF = 5,  // slots, statics
    TL_CD_F_FINAL = 1, TL_CD_F_STATIC = 2, TL_CD_F_ACCESS = 3,                               // own functions
    TL_CD_V_LEVEL = 1, TL_CD_V_FINAL = 2, TL_CD_V_ACCESS = 3,                                // virtual functions
    TL_CD_F_TYPE = 4, TL_CD_F_NAME = 5, TL_CD_F_RESOLVED = 6, TL_CD_F_REF = 7,               // both kinds
    TL_CD_T_ELTYPE = 1, TL_CD_T_ORG = 2, TL_CD_T_FUNCTION = 3, TL_CD_T_TARGET = 4, TL_CD_T_NAME = 5,
};
enum tl_access : int32_t { TL_ACCESS_PUBLIC = 1, TL_ACCESS_PROTECTED = 2, TL_ACCESS_PRIVATE = 3 };

// A 64-bit run-time reference kept in two words.
inline void* tl_cd_ref(const int32_t* w)
{
    void* p;
    std::memcpy(&p, w, sizeof p);
    return p;
}
inline void tl_cd_set_ref(int32_t* w, const void* p) { std::memcpy(w, &p, sizeof p); }

// Whether the object is a function object holding a class definition.
bool tl_is_classdef(const void* object);

// The text whose first word is at p, or null when p is no text record of
// the block.
const char* tl_cd_text(const tl_function* def, int32_t p);
inline const char* tl_cd_name(const tl_function* def) { return tl_cd_text(def, def->code[TL_CD_NAME]); }
inline const char* tl_cd_parent_name(const tl_function* def) { return tl_cd_text(def, def->code[TL_CD_PARENT]); }
inline tl_function* tl_cd_parent(const tl_function* def)
{
    return static_cast<tl_function*>(tl_cd_ref(def->code + TL_CD_PARENT_REF));
}

// Word index of variable slot i, static j, own function k, virtual k.
inline int32_t tl_cd_slot_at(const tl_function* d, int32_t i) { return d->code[TL_CD_FIRST_SLOT] + TL_CD_SLOT_WORDS * i; }
inline int32_t tl_cd_static_at(const tl_function* d, int32_t j)
{
    return d->code[TL_CD_FIRST_STATIC] + TL_CD_STATIC_WORDS * j;
}
inline int32_t tl_cd_own_at(const tl_function* d, int32_t k) { return d->code[TL_CD_FIRST_OWN] + TL_CD_FUNC_WORDS * k; }
inline int32_t tl_cd_virtual_at(const tl_function* d, int32_t k)
{
    return d->code[TL_CD_FIRST_VIRTUAL] + TL_CD_FUNC_WORDS * k;
}

// The one-at-a-time hash over the block's bytes from word 7 to the end.
uint32_t tl_class_hash(const int32_t* words, int32_t nwords);

// Reverses the byte order of a block in place (run-time words zero);
// 0 on success, 1 on failure.
int classdefrevbytes(int32_t* words, int32_t nwords);

// Element k's class definition (the last slot of its instance), or null.
tl_function* tl_class_of_element(const tl_matrix* v, int64_t k);
const char* tl_classname_of_element(const tl_matrix* v, int64_t k);

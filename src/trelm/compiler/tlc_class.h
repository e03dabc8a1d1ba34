// The "class" statement and the compile-time look-ups of classes: the
// statement compiles into a class definition block (tlv_classdef.h); code
// using a class finds member variables and functions through the block.
// Every failure prints its message at the error level and aborts the
// compile.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_classdef.h"

// Member-variable look-up result.
struct tl_class_var_ref {
    uint8_t found = 0;
    int32_t type = -1;  // entry of the compiler's type table
    uint8_t is_static = 0;
    int32_t level = 0;       // of the class defining a static
    int32_t static_pos = 0;  // word index of the static record there
    int32_t own_slot = 0;    // the searched class's word 9 less 1
    int32_t slot = -1;       // instance slot, -1 for a static
    int32_t hash = 0;
};

// Member-function look-up result.
struct tl_class_func_ref {
    uint8_t found = 0;
    uint8_t is_virtual = 0;
    uint8_t is_static = 0;
    int32_t type = -1;
    int32_t own_slot = 0;
    int32_t virtual_pos = 0;
    int32_t level = 0;
    int32_t own_pos = 0;
    char defining[TL_CLASS_NAME_MAX + 1] = {};
    int32_t hash = 0;
};

// The class statement, the current token being "class".
void tlc_class_compile();

tl_function* tl_class_find(const char* name);
int tl_class_exists(const char* name);
int tl_class_parent(const char* name, char* buffer);
int tl_class_isa(const char* a, const char* b);

int classvarlookup(tl_class_var_ref* r, int allow_nonpublic, int quiet, const char* cls, const char* member);
int tl_class_var_find(tl_class_var_ref* r, const char* cls, const char* member);
int tl_class_func_lookup(tl_class_func_ref* r, int allow_nonpublic, int quiet, const char* cls, const char* fn);
int tl_class_var_is_final(const tl_function* def, const char* name);

// The type record at word p of def as an entry of the compiler's table.
int32_t tl_class_type_import(const tl_function* def, int32_t p);
int32_t tl_class_type_record_import(const tl_function* def, int32_t p);

// Member functions Class::f of every own, then virtual, record.
int tl_class_members_collect(const tl_function* def, tl_function** out, int32_t* count);
int tl_class_members_list(const tl_function* def, tl_function** out, int32_t* count);
int tl_class_members_complete(const tl_function* def);
void tl_class_report_undefined(const tl_function* def);

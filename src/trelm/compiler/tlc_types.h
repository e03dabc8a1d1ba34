// The compiler's type table.
//
// A declared type is an element type, an organisation and a function flag;
// pointer entries link to the entry they point to, struct and class entries
// carry a name kept once in the table's name pool. Each compile has one
// table, and each class compile one more private table. The codes are the
// ones written to object, library and value files.
#pragma once
#include <cstdint>
#include <memory>

enum tl_eltype : int8_t {
    TL_T_CLASSDEF = -2,
    TL_T_STRUCTDEF = -1,
    TL_T_TRANSMORPHIC = 0,
    TL_T_REAL = 1,
    TL_T_STRING = 2,
    TL_T_COMPLEX = 3,
    TL_T_NUMERIC = 4,
    TL_T_POINTER = 5,
    TL_T_STRUCT = 6,
    TL_T_CLASS = 7,
};

enum tl_orgtype : uint8_t {
    TL_O_MATRIX = 0,
    TL_O_SCALAR = 1,
    TL_O_VECTOR = 2,
    TL_O_ROWVECTOR = 3,
    TL_O_COLVECTOR = 4,
    TL_O_VOID = 5,
};

constexpr int TL_MAX_TYPES = 500;
constexpr int TL_TYPE_NAME_POOL = 4000;

struct tl_type_entry {
    int8_t eltype;
    uint8_t orgtype;
    uint8_t function;  // 1: a function returning this type
    int32_t link;      // pointers: the entry pointed to; -1 none
    int32_t name;      // structs and classes: offset in the name pool; -1 none
};

struct tl_type_table {
    int32_t count = 0;
    int32_t pool_used = 0;
    tl_type_entry entries[TL_MAX_TYPES] = {};
    char pool[TL_TYPE_NAME_POOL] = {};
};

// The table of the unit being compiled (type comparisons use it).
extern tl_type_table* tlc_types;

// Full failures print their message and abort the compile.
std::unique_ptr<tl_type_table> tl_types_new();
void tl_types_free(std::unique_ptr<tl_type_table> table);
int32_t tl_type_add_simple(tl_type_table* t, int eltype, int orgtype, int function);
int32_t tl_type_add_struct(tl_type_table* t, const char* name, int orgtype, int function);
int32_t tl_type_add_class(tl_type_table* t, const char* name, int orgtype, int function);
int32_t tl_type_add(tl_type_table* t, int eltype, const char* name, int orgtype, int function);
int32_t tl_types_add_name(tl_type_table* t, const char* name);
void tl_type_set_link(tl_type_table* t, int32_t index, int32_t target);
int32_t tl_type_pointer_default(tl_type_table* t, int orgtype, int function);
int32_t tl_type_pointer_to(tl_type_table* t, int orgtype, int function, int32_t target);
int32_t tl_type_dup(tl_type_table* t, int32_t index);
int32_t tl_type_as_function(tl_type_table* t, int32_t index);
int tl_type_equal(const tl_type_table* t, int32_t i, int32_t j, int strict);
// The struct or class name of an entry, or null.
const char* tl_type_name(const tl_type_table* t, int32_t index);

const char* tl_eltype_label(int code);
const char* tl_orgtype_label(int code);
int tl_eltype_to_name(int code, char* buffer);
int tl_orgtype_to_name(int code, char* buffer);

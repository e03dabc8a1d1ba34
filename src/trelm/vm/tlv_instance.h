// Instances of structures and classes: finding definitions at run time,
// the initial values of declared members, struct and class instances and
// class arrays, and the preparation of a class definition for one
// statement (parent linked, statics made) with its undoing.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_funcstore.h"

// A declared type: element-type code (0..7, -2), organisation code and the
// struct or class name (null for others).
struct tl_decl_type {
    int32_t eltype;
    int32_t orgtype;
    const char* name;
};

tl_function* tl_find_classdef(const char* name);
tl_function* tl_find_structdef(const char* name);

tl_matrix* tl_new_declared(const tl_decl_type& type, int32_t* counter);
tl_matrix* tl_new_struct_instance(const char* name, int32_t* counter);
tl_matrix* tl_struct_instance(const tl_function* def, int32_t* counter);
tl_matrix* tl_struct_instance_fresh(const tl_function* def);
tl_matrix* tl_new_class_array(const char* name, int32_t rows, int32_t cols, int32_t* counter);
tl_matrix* tl_class_array(tl_function* def, int32_t rows, int32_t cols, int32_t* counter);
tl_matrix* tl_class_instance(tl_function* def, int32_t* counter);

int tl_class_prepare(tl_function* def);
int tl_class_unprepare(tl_function* def);
void tl_classes_unprepare_all();
void tl_class_release_links(tl_function* def);
void tl_class_reset_runtime(int32_t* words, int32_t nwords);

// Instances rebuilt from members saved in a value file: saved is a pointer
// matrix of the values, names/eltypes/orgs hold count fixed-width text
// records of width bytes. With exact set the saved list must match the
// definition member for member; otherwise members are taken by name and
// misfits get their initial values. NULL on failure.
tl_matrix* tl_class_from_saved(const char* name, int32_t* counter, const tl_matrix* saved, const char* names,
                               const char* eltypes, const char* orgs, int32_t count, int32_t width, int exact);
tl_matrix* tl_struct_from_saved(const char* name, int32_t* counter, const tl_matrix* saved, const char* names,
                                const char* eltypes, const char* orgs, int32_t count, int32_t width, int exact);

bool tl_org_matches(int32_t org, const tl_matrix* v);
bool tl_eltype_matches(int32_t eltype, const tl_matrix* v);

// The declared type of class variable slot i and of struct member i.
tl_decl_type tl_class_slot_type(const tl_function* def, int32_t i);
tl_decl_type tl_struct_member_type(const tl_function* def, int32_t i);
int tl_class_slot_eltype_name(const tl_function* def, int32_t i, char* buffer);
int tl_class_slot_org_name(const tl_function* def, int32_t i, char* buffer);
int tl_struct_member_eltype_name(const tl_function* def, int32_t i, char* buffer);
int tl_struct_member_org_name(const tl_function* def, int32_t i, char* buffer);
// The name of struct member i, or null.
const char* tl_struct_member_name(const tl_function* def, int32_t i);

// The r x c array of new instances that a call of a struct or class
// definition makes (a class is prepared and its constructors run); null
// on error.
tl_matrix* tl_definition_array(tl_function* def, int32_t rows, int32_t cols);

// Fills the compiler's hook that types external struct and class values.
void tl_instance_install();

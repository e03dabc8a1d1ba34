// Making, copying and inheriting the class system's values: scalar and text
// nodes, references, classes and their members, objects made from classes
// (running their new and oncopy programs), dynamic members, and the named
// top-level objects.
#pragma once
#include <cstdint>

#include "interp/class/class_node.h"

// Declares the calls that build class-system values, duplicate them, link a child class to its
// parent, and create, rename or drop named top-level objects. The calls return an int32_t status,
// and those that make a value hand its key back through an out parameter, which the path code in
// class_path.cpp then holds, stores or unlinks by reference count.
int32_t cls_new_double(cls_key* out, const char* name, double value);
int32_t cls_new_string(cls_key* out, const char* name, const char* text);
int32_t cls_new_blob(cls_key* out, const char* name, const void* bytes, int32_t length);
int32_t cls_new_tmpstring(const char* text, cls_key* out);
int32_t cls_new_ref(cls_key* out, cls_key target, const char* name);
int32_t cls_new_class(cls_key* out, const char* name);
int32_t cls_add_member(cls_key* out, cls_key cls, cls_key value, const char* name, bool classwide);
int32_t cls_add_dynamic(cls_key obj, cls_key value, const char* name, bool post);

// The path code makes a new object by copying a class with this call, or an existing object's
// class, and then runs the "new" program on the copy itself.
int32_t cls_copy(cls_key* out, cls_key source, bool keep_names);
int32_t cls_clone(cls_key* out, cls_key source, bool keep_names);
int32_t cls_copy_object(cls_key* out, const cls_object_rec& rec, bool clone);
int32_t cls_copy_elements(cls_key* out, cls_key array, bool clone, bool keep_names);
int32_t cls_inherit(cls_key child, cls_key parent);

int32_t cls_new_instance(cls_key* out, const char* name, const char* class_name, bool replace);
int32_t cls_instantiate(const char* class_name, cls_key* out);
int32_t cls_find_or_new(cls_key* out, const char* name, const char* class_name, bool replace);
int32_t cls_rename(const char* new_name, const char* old_name);
int32_t cls_drop(const char* name, bool report);
int32_t cls_add_string(cls_key obj, const char* name, const char* text);
int32_t cls_add_double(cls_key obj, const char* name, double value);
int32_t cls_add_blob(cls_key obj, const char* name, const void* bytes, int32_t length);
int32_t cls_add_array(cls_key obj, const char* name);
int32_t cls_add_instance(cls_key obj, const char* name, const char* class_name, cls_key* out);

// The project store's bridge: one function per static method of the Java
// class com/orvel/projmanager/Projects, which holds every open project's
// tree (nodes addressed by list index, the tree's pre-order with the
// project node 0) and reads and writes the .ovpr files. Each function
// finds the class and the method again, makes and deletes its own local
// references and reports and clears a pending exception, so that nothing
// JNI outlives a call. Results:
//   -c      java_env_get failed with code c (its message printed)
//   -5101   the class or the method is not there, or a text argument
//           could not be made into a Java string
//   -5100   the method threw (its trace printed)
//   -909    an integer array could not be made
//   -1      (texts and arrays) no string or array came back, or an array
//           longer than the caller's room
//   else    the store's own answer (0 is a valid one: the project node,
//           a removal that succeeded)
// Texts go in as NUL-terminated engine texts of at most 5,286 bytes; texts
// come back in a buffer of PROJ_TEXT_BUF bytes, converted from the Java
// string's UTF-16 and cut at 5,286 bytes on a character boundary.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr char PROJ_CLASS[] = "com/orvel/projmanager/Projects";
constexpr int32_t PROJ_TEXT_MAX = 5286;
constexpr int32_t PROJ_TEXT_BUF = PROJ_TEXT_MAX + 1;
// The room the callers give an index path.
constexpr int32_t PROJ_PATH_CAP = 32;

int32_t proj_new_project(const char* name, const char* path, int32_t flag);
// -1 for a name that is there but not a regular file (a FIFO, a device, a
// folder), without asking the store.
int32_t proj_open_project(const char* path, int32_t flag);
int32_t proj_save_project(int32_t id, const char* path);
int32_t proj_close_project(int32_t id);
int32_t proj_get_tree_depth_list(int32_t id);
int32_t proj_get_tree_size(int32_t id);
int32_t proj_is_dirty(int32_t id);
int32_t proj_get_node_type(int32_t id, int32_t index);
int32_t proj_get_node_is_collapsed(int32_t id, int32_t index);
int32_t proj_get_node_no_of_child(int32_t id, int32_t index);
int32_t proj_get_node_level(int32_t id, int32_t index);
int32_t proj_get_node_path_is_rel(int32_t id, int32_t index);
int32_t proj_remove_node(int32_t id, int32_t index);
int32_t proj_chg_node_collapsed(int32_t id, int32_t index);
int32_t proj_set_node_path_to_full(int32_t id, int32_t index);
int32_t proj_set_node_path_to_rel(int32_t id, int32_t index);
int32_t proj_chg_node_name(int32_t id, int32_t index, const char* name);
int32_t proj_chg_node_path(int32_t id, int32_t index, const char* path);
// 0 with the text in buf (PROJ_TEXT_BUF bytes); buf untouched otherwise.
int32_t proj_get_node_name(int32_t id, int32_t index, char* buf);
int32_t proj_get_node_path(int32_t id, int32_t index, int32_t form, char* buf);
int32_t proj_add_dir(int32_t id, int32_t index, const char* dir, int32_t skip_hidden, int32_t last);
int32_t proj_add_node_at(int32_t id, int32_t parent, const char* name, int32_t type, const char* path, int32_t rel,
                         int32_t last);
int32_t proj_get_list_index(int32_t id, const int32_t* path, int32_t n);
int32_t proj_can_add_new_group_with_selection(int32_t id, const int32_t* indexes, int32_t n);
// The number of components copied into buf (room for cap); -1, buf
// untouched, when there is no path or it is longer than cap.
int32_t proj_get_index_path(int32_t id, int32_t index, int32_t* buf, int32_t cap);
// The moved nodes' new list indexes copied over indexes: their number; -1,
// indexes untouched, when none came back or more than were sent.
int32_t proj_move_nodes(int32_t id, int32_t* indexes, int32_t n, int32_t target);
int32_t proj_add_new_group_with_selection(int32_t id, const int32_t* indexes, int32_t n, const char* name);
int32_t proj_is_file_exist_in_group(int32_t id, int32_t group, const char* path, const char* second);

// Copies the UTF-16 text s (n units) into buf as UTF-8: at most
// PROJ_TEXT_MAX bytes, never part of a character, then a NUL. An unpaired
// surrogate becomes U+FFFD; a U+0000 ends the text. The bytes written.
size_t proj_utf16_to_buf(const char16_t* s, size_t n, char* buf);

// The 28 functions as a table, so that the project model can run on a
// stand-in of the store.
struct proj_store_ops {
    int32_t (*new_project)(const char*, const char*, int32_t);
    int32_t (*open_project)(const char*, int32_t);
    int32_t (*save_project)(int32_t, const char*);
    int32_t (*close_project)(int32_t);
    int32_t (*get_tree_depth_list)(int32_t);
    int32_t (*get_tree_size)(int32_t);
    int32_t (*is_dirty)(int32_t);
    int32_t (*get_node_type)(int32_t, int32_t);
    int32_t (*get_node_is_collapsed)(int32_t, int32_t);
    int32_t (*get_node_no_of_child)(int32_t, int32_t);
    int32_t (*get_node_level)(int32_t, int32_t);
    int32_t (*get_node_path_is_rel)(int32_t, int32_t);
    int32_t (*remove_node)(int32_t, int32_t);
    int32_t (*chg_node_collapsed)(int32_t, int32_t);
    int32_t (*set_node_path_to_full)(int32_t, int32_t);
    int32_t (*set_node_path_to_rel)(int32_t, int32_t);
    int32_t (*chg_node_name)(int32_t, int32_t, const char*);
    int32_t (*chg_node_path)(int32_t, int32_t, const char*);
    int32_t (*get_node_name)(int32_t, int32_t, char*);
    int32_t (*get_node_path)(int32_t, int32_t, int32_t, char*);
    int32_t (*add_dir)(int32_t, int32_t, const char*, int32_t, int32_t);
    int32_t (*add_node_at)(int32_t, int32_t, const char*, int32_t, const char*, int32_t, int32_t);
    int32_t (*get_list_index)(int32_t, const int32_t*, int32_t);
    int32_t (*can_add_new_group_with_selection)(int32_t, const int32_t*, int32_t);
    int32_t (*get_index_path)(int32_t, int32_t, int32_t*, int32_t);
    int32_t (*move_nodes)(int32_t, int32_t*, int32_t, int32_t);
    int32_t (*add_new_group_with_selection)(int32_t, const int32_t*, int32_t, const char*);
    int32_t (*is_file_exist_in_group)(int32_t, int32_t, const char*, const char*);
};

// The table of the Java store's functions above.
const proj_store_ops& proj_store_java();

// The housekeeping of the Trelm workspace: name lists of global variables
// and functions, the in-use tests, dropping and clearing, and the listings
// of describe and memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct tl_function;
struct tl_matrix;
struct tok_cursor;

struct tl_namelist {
    int64_t capacity = 0;
    std::vector<void*> items;  // selected values and function objects
    uint8_t names_required = 0;
    uint8_t no_functions = 0;
    uint8_t no_matrices = 0;
    uint8_t given = 0;
    const char* opts = nullptr;  // the text after a comma, or null
};

int32_t tl_namelist_init(tl_namelist* l);
void tl_namelist_free(tl_namelist* l);
// Reads elements from cur up to a comma or the end of the line.
int32_t tl_namelist_parse(tl_namelist* l, tok_cursor* cur);
int32_t tl_namelist_add(tl_namelist* l, void* object);
int32_t tl_namelist_match(tl_namelist* l, const char* prefix, int functions);

int tl_can_drop(void* object);
int tl_classdef_unused(tl_function* def);
int tl_drop_named(void* object);
void tl_drop_classdef(tl_function* def);
void tl_unname(void* object);
int tl_is_named_global(const tl_matrix* v);

void tl_clear_all();
void tl_unload_autoloaded();
// Drops the functions, structures and classes stored under the ado-file
// namespace ns (those its trelm blocks compiled), but any still in use: a
// function referenced besides the store, a class with such a member or
// with instances.
void tl_drop_namespace(const char* ns);
int tl_try_empty();
int32_t tl_mlib_official(int on, const char* rest);

// Whether a SEM builder window is open (none exists on this platform).
bool gw_sem_builder_open();
// Closes the PDF documents of the current statement level (through the
// builder's slot of trelm_hooks, nothing while it is empty).
void pdf_close_level();
// Kept for callers of the older clean-up; does nothing.
void pdf_table_clear();

// Lines of the listings.
void tl_describe_header(int linkcount);
std::string tl_decl_text(const tl_function* f);
std::string tl_value_decl_text(const void* object);

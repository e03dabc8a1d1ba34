// Trelm values: the value header, its element types, and the operations
// that create, re-size, assign, swap and destroy values, manage string and
// pointer elements and find global variables by name. Headers live in the
// object store under kind TL_KIND_VALUE and are recycled through a header
// cache; 8-byte data blocks through a block cache (tlv_heap.cpp).
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_eltype.h"  // TL_REAL, TL_STRING

constexpr int32_t TL_KIND_VALUE = 43;
constexpr int32_t TL_KIND_FUNCTION = 44;

constexpr int16_t TL_COMPLEX = -1;
constexpr int16_t TL_TMP = -2;
constexpr int16_t TL_POINTER = -4;
constexpr int16_t TL_STRUCT = -5;
constexpr int16_t TL_CLASS = -6;

constexpr int32_t TL_HDR_CACHE = 500;
constexpr int32_t TL_BLOCK_CACHE = 250;
constexpr int32_t TL_PINNED = 2147483647;  // count while elements are released

struct tl_name_rec {
    int32_t stamp;
    char name[129];
    char name2[129];  // member name, or a struct instance's struct name
    uint8_t ctx;      // stored under a look-up context name
};

struct tl_matrix {
    void* data;
    tl_name_rec* name;
    uint64_t len;  // bytes of data
    int32_t lc;    // reference count
    int32_t u1;    // rows
    int32_t u2;    // cols
    int32_t lvl;   // -1 external, else call depth at creation
    int16_t cu2;   // element type
    int8_t cu3;    // organisation: 0 array, 1-4 views
    uint8_t al;    // 0 free (cached), 1 live, 2 live extracted class array
};

// A string element: n + 1 in an int32, the n bytes, a NUL. NULL is "", and
// so is a count of 0, which a view cell read into a block gives for "".
inline int32_t tl_str_len(const void* block)
{
    const int32_t count = block ? *static_cast<const int32_t*>(block) : 0;
    return count > 0 ? count - 1 : 0;
}
inline const char* tl_str_bytes(const void* block)
{
    return block ? static_cast<const char*>(block) + 4 : "";
}

// Heap set-up and the caches.
void tl_heap_init();
void tl_heap_release_caches();
int32_t tl_hdr_cache_count();
int32_t tl_block_cache_count();
tl_matrix* tl_hdr_alloc(int32_t level, int64_t bytes);
tl_matrix* tl_hdr_alloc_named(const char* name, int32_t level, int64_t bytes);

// Creation: the new value, or NULL after error 3900 was reported.
tl_matrix* tl_new_matrix(int16_t type, int32_t rows, int32_t cols);
tl_matrix* tl_new_named(const char* name, int16_t type, int32_t rows, int32_t cols);
tl_matrix* tl_new_external(const char* name, int16_t type, int32_t rows, int32_t cols);
tl_matrix* tl_new_scalar();
tl_matrix* tl_new_real(double x);
tl_matrix* tl_new_tmp(int64_t n);
void* tl_alloc_work(int64_t n);
tl_matrix* tl_dup(const tl_matrix* v);

// Changing values.
int tl_resize(tl_matrix* v, int16_t type, int8_t org, int32_t rows, int32_t cols);
int tl_copy_into(tl_matrix* lhs, tl_matrix* rhs, int steal);
void tl_swap_contents(tl_matrix* a, tl_matrix* b);
void tl_set_name(tl_matrix* v, const char* name);

// Destruction.
void tl_release(void* v);  // one reference fewer; destroys at 0 or below
void tl_free_value(void* v);
void tl_free_matrix(tl_matrix* v);
void tl_free_nodestruct(tl_matrix* v);
void tl_destroy_any(void* v);

// Elements.
int tl_str_alloc(void** slots, int64_t k, int64_t n);
int tl_str_set(void** slots, int64_t k, const char* bytes, int64_t n);
int tl_str_compare(const void* a, const void* b);
void tl_ptr_slot_set(void** slots, int64_t k, void* target);
void* tl_ptr_slot_take(void** slots, int64_t k);
void tl_free_strings(tl_matrix* v);
void tl_release_elements(tl_matrix* v);

// Externals and names.
tl_matrix* tl_find_external(const char* name);
tl_matrix* tl_find_named_value(const char* name);
double tl_external_real(const char* name, double x);
void tl_drop_external(const char* name);

// Sizes and names.
int tl_int_add_checked(int32_t* out, int32_t a, int32_t b);
int tl_int_mul_checked(int32_t* out, int32_t a, int32_t b);
int tl_check_mul(int32_t a, int32_t b);
const char* tl_eltype_name(int32_t type);
void* tl_data_copy(const tl_matrix* v);
void tl_data_free(void* block);

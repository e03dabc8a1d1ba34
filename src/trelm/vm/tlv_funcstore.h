// The function store: compiled functions, struct and class definitions kept
// in the object store under kind TL_KIND_FUNCTION, and the inventory of the
// whole Trelm heap (walks, statistics, the sweep after an error, the
// debugging dump).
#pragma once
#include <cstddef>
#include <cstdint>

#include "trelm/vm/tlv_value.h"

// Shares the value header's layout, so that references and releases treat
// both alike.
struct tl_function {
    int32_t* code;
    tl_name_rec* name;
    uint64_t len;    // code bytes
    int32_t lc;      // the store's reference plus pointers to it
    int32_t nwords;  // code words
    int32_t rtype;   // result element type; -1 struct, -2 class definition
    int32_t lvl;     // always -1
    int16_t rorg;    // result organisation
    uint8_t loaded;  // read from an object file or library
    uint8_t al;      // 1
};
static_assert(sizeof(tl_function) == sizeof(tl_matrix));
static_assert(offsetof(tl_function, lc) == offsetof(tl_matrix, lc));
static_assert(offsetof(tl_function, al) == offsetof(tl_matrix, al));

struct tl_heap_stats_rec {
    int64_t n_auto, bytes_auto;    // loaded from files
    int64_t n_ado, bytes_ado;      // stored under a look-up context
    int64_t n_def, bytes_def;      // defined since start
    int64_t n_mat, bytes_mat;      // matrices & scalars
    int32_t n_total;
    int64_t overhead;
    int64_t total;
};

extern int64_t t_albytes;  // code bytes of the functions loaded from files

tl_function* tl_fn_new(const char* ns, const char* name, const char* member, int64_t n);
tl_function* tl_fn_find(const char* ns, const char* name, const char* member);
int tl_fn_qualname(const char* ns, const char* name, const char* member, char* buf);
void tl_fn_rename(tl_function* f, const char* name);
void tl_fn_destroy(tl_function* f);
void tl_fn_destroy_plain(tl_function* f);
tl_function* tl_fn_next(tl_function* prev);
tl_matrix* tl_value_next(tl_matrix* prev);
int64_t tl_heap_count();
int64_t tl_value_bytes(const void* v);
void tl_heap_stats(tl_heap_stats_rec* s);
int64_t tl_heap_total_bytes();
void tl_heap_stats_init(int64_t out[4]);
void tl_sweep_unreferenced();
int tl_heap_is_clear();
void tl_heap_dump();

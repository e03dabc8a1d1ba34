// The segment memory manager: records kept in large blocks of memory,
// their number and width, the observation map and the memory ceiling.
#pragma once
#include <cstdint>

#include "data/dataset.h"

int32_t ds_reserve(dsadf* ds, uint32_t add_vars, uint64_t add_width, uint64_t add_obs);
int32_t ds_downsize(dsadf* ds);
int32_t ds_downsize_now(dsadf* ds);
int32_t ds_adj_S(dsadf* ds, int64_t n);
int32_t ds_add_S(dsadf* ds, int64_t n);
int64_t ds_add_S_upto(dsadf* ds, int64_t n);
void ds_truncate_S(dsadf* ds, int64_t n);
int64_t ds_probe_S(dsadf* ds);
int32_t ds_repart(dsadf* ds, uint64_t new_width);
char* ds_seg_alloc(dsadf* ds, uint64_t bytes, int check);
// Brings the observation map up to the dataset's records; 0, or 9666
// (nothing committed) when a chunk cannot be had.
int32_t ds_fsa_update(dsadf* ds);
// Memory in use by the store, and the long-string part of it.
uint64_t dsa_mem_used();
uint64_t dsa_strl_mem();

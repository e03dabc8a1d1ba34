// Memory settings of the dataset store and their checks: maxvar,
// segmentsize, min_memory, max_memory and niceness.
#pragma once
#include <cstdint>

#include "data/dataset.h"

// The bounds the settings keep to: the most segments min_memory and
// max_memory may span, the largest _N_max and the range of K_max.
constexpr int64_t DS_MAX_SEGMENTS = 51200;
constexpr uint32_t DS_NMAX_HIGH = 2147483621;
constexpr uint32_t DS_KMAX_LOW = 120;
constexpr uint32_t DS_KMAX_HIGH = 32767;

int32_t ds_check_tune(dsadf* ds);
int32_t ds_check_tab(dsadf* ds, const dsatabtunedf* table, const char* name);
int32_t ds_check_memory(dsadf* ds, int32_t* min_S, int32_t* max_S, uint64_t min_memory, uint64_t max_memory,
                        uint64_t segsize);
int32_t ds_set_maxvar(dsadf* ds, int64_t n);
int32_t ds_set_niceness(dsadf* ds, int64_t n);
int32_t ds_set_min_memory(dsadf* ds, uint64_t bytes);
int32_t ds_set_max_memory(dsadf* ds, uint64_t bytes);
int32_t ds_set_segmentsize(dsadf* ds, uint64_t bytes);
uint64_t ds_get_max_memory(const dsadf* ds);
uint64_t ds_get_min_memory(const dsadf* ds);
// The settings as query and c() show them.
int64_t ds_get_niceness(const dsadf* ds);
uint64_t ds_get_segmentsize(const dsadf* ds);
// Bytes of the segments in use.
uint64_t ds_get_memory_in_use(const dsadf* ds);

// Index sorts: an index variable holds observation numbers at a range of
// positions, and these put those numbers in the order of other variables'
// values at the observations they name. The data themselves do not move,
// and the sort-order list is not touched. They share the kernel and its
// order of values with the sort command (sort.h): a pre-scan that leaves
// ordered input alone and reverses reversed input, else random
// transpositions from the sort seed and the quicksort, so ties come out in
// an order fixed by the seed. Add the observation number as last key where
// ties must keep their order.
//
// Every index sort returns 0; 1 on Break and 909 without memory (after its
// message; the index then holds its old order); 198 for a variable number,
// a position range or an index value (not an observation number 1..N) that
// is not valid.
#pragma once
#include <cstdint>

struct syn_block;

// Positions first to last of idxvar, by the values of keyvar (numeric, str#
// or strL). ctx is not used. first >= last: nothing to do.
int32_t dm_sort_idx_var(const syn_block* ctx, int32_t keyvar, int32_t idxvar, int32_t first, int32_t last);

// The same by several keys, varlist ended by 0. An empty list sorts
// nothing. With check_sort_order, keys that begin the sort-order list and
// an index already in ascending observation order are left as they are
// without a look at the keys.
int32_t dm_sort_idx_vars(const int32_t* varlist, int32_t idxvar, int32_t first, int32_t last, bool check_sort_order);

// Writes the observation numbers first..last into positions first..last of
// idxvar, those in the sample first (in observation order, from position
// first up) and the others after them (from position last down, so in
// reverse observation order), then sorts the in-sample positions by var.
// In the sample: in_sample (when given) holds for the observation and, when
// touse2 is not 0, variable touse2 is below the system missing value.
// *n_in (when given) receives the count in the sample.
using dm_obs_test = int (*)(void* arg, int64_t obs);
int32_t dm_sort_idx_touse(int32_t var, int32_t idxvar, int32_t first, int32_t last, dm_obs_test in_sample, void* arg,
                          int32_t touse2, int32_t* n_in);

// Adds a variable under a new temporary name holding 1..N: long, or double
// when N exceeds 2147483620 or test flag 0 is on. The name goes to
// name_buffer (at least 16 bytes). 0 or the store's code.
int32_t dm_new_obsno_var(char* name_buffer);

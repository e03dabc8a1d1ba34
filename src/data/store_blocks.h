// Blocks of observations: the store's cells read and written a run of
// observations at a time, for the loops that must not pay a look-up per
// observation (generate, replace, the block evaluator, drop and keep).
//
// Each function gives exactly what the per-observation accessors give
// (ds_get_num, ds_set_num, a record copy); it only walks the records
// itself. Where the block's observations lie in one segment their records
// are ds_record_stride bytes apart and the loop steps by that; a block that
// crosses a segment boundary is addressed observation by observation. The
// storage type is looked at once per block, so the loop over the cells of
// one type has no branch to take per cell and the compiler can vectorize it
// (this module is compiled without floating-point traps for that; the
// values are the same either way).
#pragma once
#include <cstdint>

#include "data/dataset.h"

// The values of numeric variable v at observations first .. first + n - 1
// into out[0 .. n-1], each what ds_get_num gives. n >= 1.
void ds_get_num_block(const dsadf* ds, uint32_t v, uint32_t first, int32_t n, double* out);

// Stores x[i] at observation first + i of numeric variable v as ds_set_num
// stores it, for every i where mask is null or mask[i] is not 0; the other
// cells are left as they are. n >= 1.
void ds_set_num_block(dsadf* ds, uint32_t v, uint32_t first, int32_t n, const double* x, const uint8_t* mask);

// Removes every observation o of the dataset whose gone[o - 1] is not 0
// (gone holds ds->obs N entries): the long strings of the removed cells are
// released, the kept records close up in their order, the dataset is cut
// to the kept observations and gives back the memory it no longer needs.
// A block of records at a time; nothing is allocated.
void ds_drop_obs_flagged(dsadf* ds, const uint8_t* gone);

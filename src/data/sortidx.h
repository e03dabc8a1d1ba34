// Sorting an index variable: the observation numbers that a variable holds
// over a range of positions, put in the order of another variable's values
// at those observations. The data themselves do not move.
#pragma once
#include <cstdint>

struct syn_block;

// Sorts the observation numbers held by variable idxvar at positions first
// to last of the current dataset by the values of variable keyvar at those
// observations (numeric, str# or strL; missing values last, strings by
// their bytes). The sort is stable: observations with equal keys keep their
// order. ctx is not used. Polls for Break: 0, 1 on Break (the index then
// holds its old order), 909 without memory, 198 for variable numbers or
// positions outside the dataset. Observation numbers outside 1 to N sort
// after all others.
int32_t dm_sort_idx_var(const syn_block* ctx, int32_t keyvar, int32_t idxvar, int32_t first, int32_t last);

// Cell access and structure changes of the current dataset.
#pragma once
#include <cstdint>

// Drops the variables above the first k (temporary variables a command
// left behind); with clear_labels their labels and characteristics go too.
void ds_trunc_vars(uint32_t k, int clear_labels);

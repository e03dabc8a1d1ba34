// The move of the estimation-sample variable that the dataset built-ins
// make before they count or copy variables.
#pragma once
#include <cstdint>

// Moves the hidden estimation-sample variable "(e)" to the end of the
// dataset (views follow it) and returns the number of the other variables;
// without it, the number of variables.
int32_t ds_esample_last();

// The hidden estimation-sample variable "(e)" as the dataset built-ins see
// it: moved last before they count or copy variables, and never reached by
// number or name.
#pragma once
#include <cstdint>

// Moves the hidden estimation-sample variable "(e)" to the end of the
// dataset (views follow it) and returns the number of the other variables;
// without it, the number of variables.
int32_t ds_esample_last();

// Whether variable v (1 .. K) is the estimation-sample marker.
bool tl_ds_is_marker(int32_t v);
// x as the number of a variable a built-in may take: from 1 to K truncated
// toward zero, never the marker's (which a loop one past the user's
// variables would otherwise rewrite); 0 for any other x.
int32_t tl_ds_var_number(double x);

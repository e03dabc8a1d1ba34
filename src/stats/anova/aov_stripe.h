// What the analysis of variance reads of a coefficient stripe's elements
// beyond their texts: which name record a column shares with its
// neighbours (one term) and whether the term is followed by "/".
#pragma once
#include <cstdint>

struct ms_stripe;

// The element's name record, -1 out of range.
int32_t aov_elem_namerec(const ms_stripe* s, int32_t i);
// The element closes a group: a "/" followed its term in the varlist.
bool aov_elem_slash(const ms_stripe* s, int32_t i);

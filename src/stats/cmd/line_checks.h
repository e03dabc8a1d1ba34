// Checks of a parsed line that several statistical commands share: the
// number of variables and one observation's weight.
#pragma once
#include <cstdint>

struct syn_block;

// Evaluates the weight expression of b at observation obs into *w. -1 when
// the weight is missing or 0 (the observation is skipped); 402 for a
// negative weight unless importance weights; 401 for a non-integer
// frequency weight (both after their messages); else 0.
int stat_obs_weight(const syn_block* b, double* w, int64_t obs);

// Exactly n variables in the parse: 102 (too few) or 103 (too many) after
// their messages, else 0.
int32_t stat_varlist_count(const syn_block* b, int32_t n);

// Facts about the factor variables of the current estimates that later
// commands need beyond the coefficient names: how each factor variable is
// to be balanced (e(asbalanced), e(asobserved)) and the value labels of
// its levels, kept with the results.
#pragma once
#include <cstdint>

struct ms_stripe;

// e(asbalanced) and e(asobserved): the factor variables of the stripe whose
// characteristic _fv_design says so. 0 or the posting's code.
int32_t fv_post_design(const ms_stripe* s);
// The value-label sets of the stripe's factor variables (those of
// interactions included) kept as results; null: the current estimates'
// stripe. 0 or 950.
int32_t ms_keep_vlabels(const ms_stripe* s);
// The value-label set of the variable of that name kept as a result.
int32_t ms_keep_vlabel(const char* name);

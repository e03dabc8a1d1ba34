// Factor-variable columns read a block of observations at a time: the
// values fv_varlist_value_ts gives one observation at a time, from block
// reads of the underlying variables, for the columns without time-series
// operators (the estimators' data passes read every column this way).
#pragma once
#include <cstdint>

struct syn_block;

namespace fvl {

// Column i of the parse result's varlist over observations o0 .. o0+len-1
// (inside the dataset) into out; false, with out untouched, when the list
// is not in factor-variable mode or the column needs the one-observation
// reader (time-series operators, latent members).
bool fv_varlist_values_block(const syn_block* b, int32_t i, int64_t o0, int32_t len, double* out);

}  // namespace fvl

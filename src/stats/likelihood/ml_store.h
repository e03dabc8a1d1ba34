// The results that likelihood evaluators hand back to command files as
// ordinary matrices: a gradient row or a symmetric Hessian.
#pragma once
#include <cstdint>

// rows x k from m (row stride ld), symmetric from its lower triangle when
// sym; any ordinary matrix of the name is dropped first, the new one gets
// default row and column names. 0 or the store's code.
int32_t stat_store_ordinary(const char* name, const double* m, int32_t rows, int32_t k, int32_t ld, bool sym);

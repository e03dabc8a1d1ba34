// User-defined contrast vectors of factor-variable terms: the vectors
// written in braces ({a 1 -1 0}) kept with the factor variable, or with the
// first factor member of an interaction for the group of its members.
//
// A list is one object holding the vectors one after another, each as a
// double n (its element count) followed by the n values.
#pragma once
#include <cstdint>

#include "matrix/fv/fv_toc.h"

namespace fvl {

// A new list object (named owner, of the given kind) with the old list's
// count vectors followed by the vector of n values; the old list is freed.
// Null when the object cannot be made (the old list then stays).
double* fv_vec_list_append(const char* owner, int32_t kind, double* old, int32_t count, const double* vec,
                           int32_t n);
// Attaches one vector to a term: a factor term's coding must be 0 or the
// user-defined code (else "<name>:  factor variable coding operator
// conflict", 198) and becomes the user-defined code; an interaction's
// vectors belong to its first factor member and span all its factor
// members ("invalid interaction specification;" and "conflicting user
// defined contrasts", 198, when another span is set); a variable term gives
// 198; a latent term is ignored. 950 when the list cannot be made.
int32_t fv_attach_user_contrast(fv_toc* t, int32_t term, const double* vec, int32_t n);
// The same for a record of the given term kind.
int32_t fv_attach_user_contrast_rec(uint32_t kind, void* rec, const double* vec, int32_t n);

constexpr uint32_t FV_CODING_USER = 14;

}  // namespace fvl

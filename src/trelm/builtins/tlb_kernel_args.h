// Argument checks shared by the in-place numerical kernels (the matrix
// calculus operators, the diagonal-vech kernels and likelihoods, the panel
// kernels): each stores its code in tl_errcode and gives false, in the order
// matrix (3102), array (3103), real (3253), then the shape.
#pragma once
#include <cmath>
#include <cstdint>

#include "trelm/builtins/tlb_frame.h"

// A real array.
inline bool tlk_real_array(void* p)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    return tl_test_array(v) && tl_test_real(v);
}

// A real 1 x 1 array; its value, truncated toward zero, in *out (a missing
// value stays as it is: it is not 0 and lies above every count).
inline bool tlk_real_scalar(void* p, double* out)
{
    if (!tlk_real_array(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(v)) return false;
    *out = static_cast<const double*>(v->data)[0];
    return true;
}

// A real 1 x 1 array holding a 1-based index or a corner, truncated toward
// zero into an int64 (values beyond the int32 range stay beyond it, so a
// bounds test refuses them).
inline bool tlk_index(void* p, int64_t* out)
{
    double d;
    if (!tlk_real_scalar(p, &d)) return false;
    if (std::isnan(d) || d >= 4e18) *out = INT64_MAX / 4;
    else if (d <= -4e18) *out = INT64_MIN / 4;
    else *out = static_cast<int64_t>(std::trunc(d));
    return true;
}

inline double* tlk_d(tl_matrix* v) { return static_cast<double*>(v->data); }
inline int64_t tlk_count(const tl_matrix* v) { return int64_t(v->u1) * v->u2; }

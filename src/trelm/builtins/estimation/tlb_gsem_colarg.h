// The arguments the column-at-a-time generalized SEM kernels (adaptive
// quadrature, block sums) share: an index scalar of a column, an argument
// or a block of rows, and the matrix a kernel writes.
#pragma once
#include <cstdint>

#include "trelm/builtins/estimation/tlb_gsem_args.h"

// A real 1 x 1 array (3102, 3103, 3204, 3253) whose value, truncated, lies
// in 1 to hi (3300 otherwise, a missing value included); 0-based in *out.
inline bool gsem_index_arg(void* p, int64_t hi, int64_t* out)
{
    double v;
    if (!gsa_scalar(p, &v)) return false;
    if (!(v >= 1 && v < double(hi) + 1)) return tl_bi_fail(3300);
    *out = static_cast<int64_t>(v) - 1;
    return true;
}

// A block of rows a..z given as two reals: their integer parts, 0-based,
// when 1 <= a <= z <= T; false otherwise (nothing stored).
inline bool gsem_block(double a, double z, int64_t T, int64_t* first, int64_t* last)
{
    if (!(a >= 1 && a < double(T) + 1 && z >= 1 && z < double(T) + 1)) return false;
    *first = static_cast<int64_t>(a) - 1;
    *last = static_cast<int64_t>(z) - 1;
    return *first <= *last;
}

// The real array an argument names, with its shape (gsa_real_array).
struct gsem_mat {
    double* d = nullptr;
    int64_t rows = 0, cols = 0;
    bool take(void* p)
    {
        tl_matrix* v;
        if (!gsa_real_array(p, &v)) return false;
        d = static_cast<double*>(v->data);
        rows = v->u1;
        cols = v->u2;
        return true;
    }
    double& at(int64_t r, int64_t c) const { return d[r * cols + c]; }
};

/*
 * Gives the variance kernels a column maximum as a bounded integer and a whole-matrix fill,
 * reading arrays directly and views through the accessor.
 */
#include "trelm/builtins/estimation/tlb_svyvec.h"

#include <cmath>

#include "trelm/vm/tlv_view.h"

int32_t svy_col_max(const tl_matrix* v, int32_t j)
{
    const int32_t rows = v->u1;
    const int32_t cols = v->u2;
    double best;
    if (v->cu3 == 0) {
        const auto* d = static_cast<const double*>(v->data) + j;
        best = d[0];
        for (int32_t i = 1; i < rows; ++i)
            if (d[int64_t(i) * cols] > best || std::isnan(d[int64_t(i) * cols])) best = d[int64_t(i) * cols];
    } else {
        best = tl_view_get_real(v, 0, j);
        for (int32_t i = 1; i < rows; ++i) {
            const double x = tl_view_get_real(v, i, j);
            if (x > best || std::isnan(x)) best = x;
        }
    }
    // NaN sticks once it becomes best, because no later comparison with it succeeds. The limits
    // are tested before the cast, which is undefined outside the int32 range.
    if (std::isnan(best) || best >= 2147483647.0) return INT32_MAX;
    if (best <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::trunc(best));
}

void svy_fill_matrix(tl_matrix* v, double x)
{
    svy_fill(static_cast<double*>(v->data), int64_t(v->u1) * v->u2, x);
}

/*
 * Copies a caller's row-major array into a named matrix, replacing an ordinary one of that name.
 */
#include "stats/likelihood/ml_store.h"

#include <cstddef>

#include "core/object_store.h"
#include "matrix/matrix.h"

int32_t stat_store_ordinary(const char* name, const double* m, int32_t rows, int32_t k, int32_t ld, bool sym)
{
    mat_cur_kind = OBJ_MATRIX;
    mat_drop_kind(name, OBJ_MATRIX);
    mat_handle h;
    if (int32_t rc = mat_define(&h, name, sym ? MAT_SYMMETRIC : MAT_DENSE, rows, k)) return rc;
    // A symmetric source is read only up to the diagonal.
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < (sym ? i + 1 : k); ++j) mat_put(&h, i, j, m[static_cast<size_t>(i) * ld + j]);
    return 0;
}

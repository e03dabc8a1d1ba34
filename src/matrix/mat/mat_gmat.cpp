/*
 * Does matrix arithmetic directly on handles, reading with mat_get() and writing with mat_put().
 * The caller supplies output and work matrices that already have the right size; nothing is
 * allocated here. Functions that can fail check all shapes before the first element is written,
 * and a mismatch prints a message and returns 503. The products and quadratic forms write while
 * they still read, so a result must not share storage with a matrix being read.
 */
#include "matrix/mat/mat_gmat.h"

#include <cstdio>

#include "core/errors.h"
#include "core/output.h"

namespace {

// Only the dimensions count, so a symmetric and a dense matrix of equal size match.
bool gmat_same_shape(const mat_handle* a, const mat_handle* b) { return a->rows == b->rows && a->cols == b->cols; }

// Lines at error level followed by err_rc(503).
int32_t gmat_conform_fail(const char* text)
{
    {
        // The inner block ends the scope of the error level before err_rc() is called.
        out_level_scope level(OUT_ERROR);
        out_text(text);
    }
    return err_rc(503);
}

}  // namespace

int32_t gmat_dims_error(const char* what)
{
    {
        out_level_scope level(OUT_ERROR);
        // The pieces form one paragraph that ends at {p_end}. The caller's phrase is the subject
        // of the sentence, as in "weight matrix in quadratic form", so it should bring neither a
        // verb nor a newline.
        out_ovtx("{p 0 4 2}");
        out_ovtx(what);
        out_ovtx("\n");
        out_ovtx("does not have the correct dimensions");
        out_ovtx("{p_end}\n");
    }
    return err_rc(503);
}

// name is a phrase that opens the sentence, such as "space for kroneker product". The expected
// size comes before the received one in the arguments.
int32_t gmat_alloc_error(const char* name, int32_t exp_rows, int32_t exp_cols, int32_t rows, int32_t cols)
{
    {
        out_level_scope level(OUT_ERROR);
        out_ovtx("{p 0 4 2}");
        out_ovtx(name);
        out_ovtx(" improperly allocated");
        if (exp_rows != rows && exp_cols != cols) {
            char line[160];
            std::snprintf(line, sizeof line, ":  expected\n%d by %d; received %d by %d", exp_rows, exp_cols, rows,
                          cols);
            out_ovtx(line);
        }
        out_ovtx("{p_end}\n");
    }
    return err_rc(503);
}

int32_t gmat_product(const mat_handle* A, const mat_handle* B, mat_handle* R)
{
    // Operands that cannot be multiplied and an R of the wrong size get different messages, though
    // both return 503.
    if (A->cols != B->rows) return gmat_conform_fail("matrices not conformable, matrix product cannot be computed\n");
    if (R->rows != A->rows || R->cols != B->cols) return gmat_dims_error("output of matrix product");
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < B->cols; ++j) {
            // The sum is gathered in s and written once. When A has no columns it stays 0.
            double s = 0;
            for (int32_t k = 0; k < A->cols; ++k) s += mat_get(B, k, j) * mat_get(A, i, k);
            mat_put(R, i, j, s);
        }
    return 0;
}

int32_t gmat_kronecker(const mat_handle* A, const mat_handle* B, mat_handle* R)
{
    const int32_t er = A->rows * B->rows, ec = A->cols * B->cols;
    if (R->rows != er || R->cols != ec)
        return gmat_alloc_error("space for kroneker product", er, ec, R->rows, R->cols);
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < A->cols; ++j) {
            const double a = mat_get(A, i, j);
            // Each element of A spreads over a block the size of B. With B 3 x 2, A(1, 0) times
            // B(2, 1) lands in row 3 * 1 + 2 = 5 and column 2 * 0 + 1 = 1.
            for (int32_t k = 0; k < B->rows; ++k)
                for (int32_t l = 0; l < B->cols; ++l) mat_put(R, B->rows * i + k, B->cols * j + l, mat_get(B, k, l) * a);
        }
    return 0;
}

int32_t gmat_add_into(mat_handle* A, const mat_handle* B)
{
    if (!gmat_same_shape(A, B)) return gmat_dims_error("second matrix");
    // A symmetric target has one cell for (i, j) and (j, i): it is added to
    // once, as the lower triangle of a dense target would be.
    const bool sym = A->type == MAT_SYMMETRIC;
    // For a symmetric A only the lower triangle of B is read, so whatever a dense B holds above
    // its diagonal has no effect.
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < (sym ? i + 1 : A->cols); ++j) mat_put(A, i, j, mat_get(A, i, j) + mat_get(B, i, j));
    return 0;
}

int32_t gmat_subtract(const mat_handle* A, const mat_handle* B, mat_handle* R)
{
    if (!gmat_same_shape(A, B)) return gmat_dims_error("subtraction matrix");
    // R is checked as well before anything is written, so a mismatch leaves it as it was.
    if (!gmat_same_shape(A, R)) return gmat_dims_error("output matrix for subtraction");
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < A->cols; ++j) mat_put(R, i, j, mat_get(A, i, j) - mat_get(B, i, j));
    return 0;
}

int32_t gmat_scalar_times(const mat_handle* A, mat_handle* R, double x)
{
    if (!gmat_same_shape(A, R))
        return gmat_conform_fail("output matrix not conformable\n    scalar times matrix cannot be computed\n");
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < A->cols; ++j) mat_put(R, i, j, x * mat_get(A, i, j));
    return 0;
}

void gmat_scale(mat_handle* A, double x)
{
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < A->cols; ++j) mat_put(A, i, j, x * mat_get(A, i, j));
}

// Shared cells of a symmetric matrix are written twice, which does no harm because the value is
// the same.
void gmat_fill(mat_handle* A, double x)
{
    for (int32_t i = 0; i < A->rows; ++i)
        for (int32_t j = 0; j < A->cols; ++j) mat_put(A, i, j, x);
}

// Computes a W b' for row vectors a and b of length n, keeping W b' in the n x 1 work matrix. With
// a = (1, 2), b = (1, 1) and W diagonal with 2 and 3, work becomes (2, 3) and the result 1 * 2 + 2
// * 3 = 8. A shape error leaves *result alone.
int32_t gmat_qform_scalar(const mat_handle* a, const mat_handle* W, const mat_handle* b, double* result,
                          mat_handle* work)
{
    if (a->rows != 1) {
        out_level_scope level(OUT_ERROR);
        out_text("first matrix in quadratic form is not a vector\n");
        return 503;
    }
    const int32_t n = a->cols;
    if (W->rows != n || W->cols != n) return gmat_dims_error("weight matrix in scalar quadratic form");
    if (b->rows != 1 || b->cols != n) return gmat_dims_error("third matrix in scalar quadratic form");
    if (work->rows != n || work->cols != 1) return gmat_dims_error("work matrix for scalar quadratic form");
    *result = 0;
    // Empty vectors are no error: the result is the 0 just set.
    if (n <= 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        double s = 0;
        for (int32_t j = 0; j < n; ++j) s += mat_get(b, 0, j) * mat_get(W, i, j);
        mat_put(work, i, 0, s);
    }
    double r = 0;
    for (int32_t i = 0; i < n; ++i) r += mat_get(a, 0, i) * mat_get(work, i, 0);
    *result = r;
    return 0;
}

// Computes the r x r matrix X W Y', where X and Y are both r x n. Going through Work takes two
// triple loops instead of summing over both inner indices for each output element.
int32_t gmat_qform(const mat_handle* X, const mat_handle* W, const mat_handle* Y, mat_handle* Out,
                   mat_handle* Work)
{
    const int32_t r = X->rows, n = X->cols;
    if (W->rows != n || W->cols != n) return gmat_dims_error("weight matrix in quadratic form");
    if (Y->rows != r || Y->cols != n) return gmat_dims_error("third matrix in quadratic form");
    if (Work->rows != n || Work->cols != r) return gmat_dims_error("work matrix for quadratic form");
    if (Out->rows != r || Out->cols != r) return gmat_dims_error("output matrix for quadratic form");
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < r; ++j) {
            double s = 0;
            for (int32_t k = 0; k < n; ++k) s += mat_get(Y, j, k) * mat_get(W, i, k);
            mat_put(Work, i, j, s);
        }
    // Work now holds W Y', so element (i, j) is row i of X times column j of Work. The whole
    // square is computed, because X and Y may differ and the result need not be symmetric.
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < r; ++j) {
            double s = 0;
            for (int32_t k = 0; k < n; ++k) s += mat_get(Work, k, j) * mat_get(X, i, k);
            mat_put(Out, i, j, s);
        }
    return 0;
}

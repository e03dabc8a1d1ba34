/*
 * Reads the lines of the matrix decompositions, checks the source matrix and leaves the arithmetic
 * to the mat_ routines. symeigen and svd work on a copy of the source, attach row and column names
 * to the results, and then move these to the requested names. On failure they return with their
 * temporaries still in place, relying on the caller to drop them. eigenvalues is passed on whole.
 */
#include "matrix/cmd/matrix_decomp_cmd.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/tokenizer.h"
#include "interp/syntax/names.h"
#include "matrix/mat/mat_eigenvalues.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/mat/mat_svd.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"

namespace {

constexpr const char* k_mat1 = "<mat1>";
constexpr const char* k_mat2 = "<mat2>";
constexpr const char* k_mat3 = "<mat3>";

// A result name: valid and not a reserved word.
int32_t result_name(tok_cursor* cur, char* dst)
{
    if (int32_t rc = mat_parse_name(cur, dst, nullptr)) return rc;
    return syn_check_reserved(dst);
}

// "= A" and the end of the line; A must exist.
int32_t source_name(tok_cursor* cur, char* dst, mat_handle* h)
{
    if (tok_expect(cur, '=')) return err_rc(198);
    mat_cur_kind = 9;
    if (int32_t rc = mat_parse_name(cur, dst, h)) return rc;
    // An empty matrix is treated as one that does not exist.
    if (h->rows < 1 || h->cols < 1) return err_matrix_not_found(dst);
    if (tok_expect(cur, '\0')) return err_rc(198);
    return 0;
}

}  // namespace

int32_t matrix_symeigen(tok_cursor* cur)
{
    char x[130], v[130], a[130];
    if (int32_t rc = result_name(cur, x)) return rc;
    if (int32_t rc = result_name(cur, v)) return rc;
    mat_handle h;
    if (int32_t rc = source_name(cur, a, &h)) return rc;
    if (!mat_is_symmetric(a, 9)) return err_rc(505);
    mat_cur_kind = 9;
    // Looked up again after the symmetry test, so the check for missing values works on a current
    // handle.
    mat_lookup(a, &h);
    if (int32_t rc = mat_check_missing(&h, 1, "matrix symeigen")) return rc;

    // The routine overwrites its input with the eigenvectors, so it gets a copy. Since A is read
    // no more once the names are copied, X or v may be A itself.
    if (int32_t rc = mat_copy_kind(k_mat1, 9, a, 9, 0)) return rc;
    if (int32_t rc = mat_symeigen(k_mat1, k_mat2)) return rc;
    if (int32_t rc = ms_copy_stripe(k_mat1, 0, a, 0)) return rc;
    if (int32_t rc = ms_default_stripe(k_mat1, 9, 1, "e")) return rc;
    if (int32_t rc = ms_default_stripe(k_mat2, 9, 1, "e")) return rc;
    if (int32_t rc = ms_default_stripe(k_mat2, 9, 0, "r")) return rc;
    mat_replace_by(x, k_mat1);
    mat_replace_by(v, k_mat2);
    return break_flag;
}

int32_t matrix_svd(tok_cursor* cur)
{
    struct free_deleter {
        void operator()(double* p) const { std::free(p); }
    };
    // Work space for mat_svd, released on every return path by the deleter.
    std::unique_ptr<double, free_deleter> rv1(
        static_cast<double*>(mem_alloc(static_cast<int64_t>(matsize) * static_cast<int64_t>(sizeof(double)))));
    if (!rv1) return err_rc(909);
    char u[130], w[130], v[130], a[130];
    if (int32_t rc = result_name(cur, u)) return rc;
    if (int32_t rc = result_name(cur, w)) return rc;
    if (int32_t rc = result_name(cur, v)) return rc;
    mat_handle h;
    if (int32_t rc = source_name(cur, a, &h)) return rc;
    const int32_t m = h.rows, n = h.cols;
    // A 2 by 3 matrix is refused with 503; 3 by 2 is accepted.
    if (m < n || m == 0) return err_rc(503);
    if (n >= matsize) return err_rc(908);
    if (int32_t rc = mat_check_missing(&h, 0, "matrix svd")) return rc;

    // A result name equal to A is skipped here because A has still to be copied; it is replaced at
    // the end instead.
    for (const char* t : {u, w, v})
        if (std::strcmp(t, a) != 0) mat_drop(t);

    mat_handle h1, h2, h3;
    if (int32_t rc = mat_copy_kind(k_mat1, 9, a, 9, 0)) return rc;
    if (ms_copy_stripe(k_mat1, 0, a, 0) || ms_copy_stripe(k_mat1, 1, a, 1)) return 950;
    // For a 5 by 3 matrix U is 5 by 3, w is 1 by 3 and V is 3 by 3. Only U has A's row names; the
    // other labels all come from A's columns.
    if (mat_define(&h2, k_mat2, MAT_DENSE, 1, n) || ms_copy_stripe(k_mat2, 1, a, 1)) return 950;
    if (mat_define(&h3, k_mat3, MAT_DENSE, n, n) || ms_copy_stripe(k_mat3, 0, a, 1) ||
        ms_copy_stripe(k_mat3, 1, a, 1))
        return 950;
    // The handles are taken once all three matrices exist and have their names.
    mat_cur_kind = 9;
    mat_lookup(k_mat1, &h1);
    mat_lookup(k_mat2, &h2);
    mat_lookup(k_mat3, &h3);
    if (int32_t rc = mat_svd(&h1, &h2, &h3, rv1.get())) return rc == 430 ? err_rc(430) : rc;
    mat_replace_by(u, k_mat1);
    mat_replace_by(w, k_mat2);
    mat_replace_by(v, k_mat3);
    return 0;
}

int32_t matrix_eigenvalues(tok_cursor* cur) { return mat_eigenvalues_cmd(cur); }

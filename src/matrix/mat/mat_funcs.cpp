/*
 * Builds new matrices from numbers or from existing matrices: constants, random draws, inverses,
 * factors, diagonals, stacked columns and cut-out blocks. Most functions look up and check the
 * operand, compute in the work array ws, hand it to store() and then name the destination's rows
 * and columns. Names that must be cut or mixed are first made as scratch stripes by build_stripe()
 * and moved in by mat_stripe_from_scratch(), so a destination that is also the operand can still
 * be read. The global mat_cur_kind and the fixed scratch names are shared, so what one call leaves
 * there the next may overwrite.
 */
#include "matrix/mat/mat_funcs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/output.h"
#include "core/settings.h"
#include "matrix/mat/mat_expr.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/mat/mat_ref.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "numeric/convert.h"
#include "numeric/rng.h"

namespace {



// Takes the top-left part of ws. A symmetric result is passed as the index range 0 to rows - 1 and
// cols is not used, so the caller must have a square. mat_identity() and mat_diag() fill only the
// lower triangle and depend on that being enough for this type.
int32_t store(const char* dst, int32_t type, const double* ws, int32_t rows, int32_t cols)
{
    const int32_t kind = mat_slot_kind(dst);
    // The store routines are given a name but no kind, so the family is set through this global,
    // which keeps the value after the return.
    mat_cur_kind = kind;
    void* p = type == MAT_SYMMETRIC ? mat_store_sym(mat_slot_name(dst), ws, 0, rows - 1)
                                    : mat_store_full(mat_slot_name(dst), ws, rows, cols);
    if (!p) {
        mat_drop_kind(mat_slot_name(dst), kind);
        return 950;
    }
    return 0;
}

// Stored, then named r1 ... and c1 ....
int32_t store_default_names(const char* dst, int32_t type, const double* ws, int32_t rows, int32_t cols)
{
    if (int32_t rc = store(dst, type, ws, rows, cols)) return rc;
    if (int32_t rc = ms_set_default_names(mat_slot_name(dst), mat_slot_kind(dst))) {
        mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
        return rc;
    }
    return 0;
}

// The dimensions of J() and matuniform(): 198 for a missing or a rounded
// count below 1, 908 above matsize.
int32_t dims_of(double r, double c, int32_t* rows, int32_t* cols)
{
    // Missing is tested on the doubles, because once rounded to int32_t it could no longer be told
    // from a count.
    if (mv_is_missing(r) || mv_is_missing(c)) return err_rc(198);
    *rows = num_round_int(r);
    *cols = num_round_int(c);
    if (*rows < 1 || *cols < 1) return err_rc(198);
    return mat_check_matsize(*rows, *cols);
}

// A square symmetric operand, looked up and checked: 111, 503, 505, 908.
int32_t symmetric_operand(const char* a, mat_handle* h)
{
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), h)) return rc;
    if (h->rows != h->cols) return err_rc(503);
    // A matrix stored as symmetric skips the element test; a dense one is accepted when its
    // elements turn out symmetric.
    if (h->type != MAT_SYMMETRIC && !mat_is_symmetric(mat_slot_name(a), mat_slot_kind(a))) return err_rc(505);
    return mat_check_matsize(h->rows, h->cols);
}

// Writes the start of an error line without a newline, so that the message of the err_rc() that
// follows continues it. out_level stays at OUT_ERROR.
int32_t print_label(const char* label)
{
    out_level = OUT_ERROR;
    out_write(label, 0);
    return 0;
}

// Makes the destination's stripe (which) in the scratch "1<>2" from the
// returned function's appends, then puts it in place.
template <class Fill>
int32_t build_stripe(const char* dst, int which, int32_t n, Fill fill)
{
    const int32_t kind = which == 1 ? mat_slot_rowstripe_kind(dst) : mat_slot_colstripe_kind(dst);
    // Row and column stripes have different kinds, so both can wait in the scratch under the one
    // name. A leftover of the same kind is dropped before the new stripe is made.
    ms_drop(MAT_SCRATCH, kind);
    ms_stripe* s = ms_new(MAT_SCRATCH, kind, n);
    int32_t rc = s ? fill(s) : 950;
    // A failed fill drops the destination too, so callers only have to pass the code on. A 1000
    // from the fill is returned as 950.
    if (rc) {
        ms_drop(MAT_SCRATCH, kind);
        mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
        return rc == 1000 ? 950 : rc;
    }
    // The stripe is still in the scratch at this point. The caller moves it with
    // mat_stripe_from_scratch() once the destination's old names are no longer needed.
    return 0;
}

}  // namespace

int32_t mat_identity(const char* dst, double* ws, double x)
{
    if (mv_is_missing(x)) return err_rc(198);
    const int32_t n = num_round_int(x);
    if (n < 1) return err_rc(198);
    if (int32_t rc = mat_check_matsize(n, n)) return rc;
    // Cells above the diagonal keep whatever ws held before, which the symmetric store allows.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j) ws[i * mat_ws_stride() + j] = i == j ? 1.0 : 0.0;
    return store_default_names(dst, MAT_SYMMETRIC, ws, n, n);
}

int32_t mat_constant(const char* dst, double* ws, double r, double c, double v)
{
    int32_t rows = 0, cols = 0;
    if (int32_t rc = dims_of(r, c, &rows, &cols)) return rc;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) ws[i * mat_ws_stride() + j] = v;
    // A square matrix of one value is symmetric, so J(3, 3, v) is stored symmetric and J(2, 3, v)
    // dense.
    return store_default_names(dst, rows == cols ? MAT_SYMMETRIC : MAT_DENSE, ws, rows, cols);
}

int32_t mat_uniform(const char* dst, double* ws, double r, double c)
{
    int32_t rows = 0, cols = 0;
    if (int32_t rc = dims_of(r, c, &rows, &cols)) return rc;
    // Generator 3 draws from mt64 and every other setting from kiss32. Each row needs its own
    // call, since rows lie matsize apart in ws and only the first cols cells belong to the result.
    const bool mt64 = set_rng_current() == 3;
    for (int32_t i = 0; i < rows; ++i) {
        double* row = ws + static_cast<int64_t>(i) * mat_ws_stride();
        if (mt64) rng_mt64_uniform_fill(row, cols);
        else rng_kiss32_uniform_fill(row, cols);
    }
    // Dense even when square, because the draws on the two sides of the diagonal are separate.
    return store_default_names(dst, MAT_DENSE, ws, rows, cols);
}

int32_t mat_invsym(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = symmetric_operand(a, &h)) return rc;
    mat_load_ws(mat_slot_name(a), ws);
    if (int32_t rc = mat_check_missing(&h, 1, "invsym()")) return rc;
    const int32_t n = h.rows;
    // Works in place on ws. The destination has not been touched yet, so a failure here leaves it
    // as it was.
    if (int32_t rc = mat_sweep_inv(ws, 0, n - 1, -1)) return rc;
    if (int32_t rc = store(dst, MAT_SYMMETRIC, ws, n, n)) return rc;
    // An inverse maps the other way, so its rows carry the operand's column names and its columns
    // the row names.
    return mat_transpose_stripes(dst, a);
}

int32_t mat_corr(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = symmetric_operand(a, &h)) return rc;
    mat_load_ws(mat_slot_name(a), ws);
    if (int32_t rc = mat_check_missing(&h, 1, "corr()")) return rc;
    const int32_t n = h.rows;
    // Turns covariances into correlations in one pass. When row i is reached, the diagonal cells
    // before it already hold square roots, while the covariance is read from above the diagonal at
    // (j, i), which the loop never writes. With variances 4 and 9 and covariance 2 the roots are 2
    // and 3, and the result is 2 / (2 * 3) = 0.333.
    for (int32_t i = 0; i < n; ++i) {
        double* row = ws + i * mat_ws_stride();
        const double d = row[i];
        // Checked before the root and the divisions that use it; only ws has changed when 504 goes
        // back.
        if (d <= 0) {
            out_level = OUT_ERROR;
            out_text("corr(): matrix has zero or negative values on diagonal\n");
            return 504;
        }
        row[i] = std::sqrt(d);
        for (int32_t j = 0; j < i; ++j) row[j] = ws[j * mat_ws_stride() + i] / (ws[j * mat_ws_stride() + j] * row[i]);
    }
    // The ones are set last, because the loop above divides by the roots kept on the diagonal.
    for (int32_t i = 0; i < n; ++i) ws[i * mat_ws_stride() + i] = 1.0;
    if (int32_t rc = store(dst, MAT_SYMMETRIC, ws, n, n)) return rc;
    return mat_copy_stripes(dst, a, 1);
}

int32_t mat_diag(const char* dst, const char* v, double* ws)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(v), mat_slot_kind(v), &h)) return rc;
    int long_side;  // the stripe that names the elements: 2 columns of a row vector, 1 rows
    int32_t n;
    // A 1 x 1 matrix takes this branch, so its column name is the one used.
    if (h.rows == 1) {
        long_side = 2;
        n = h.cols;
    } else if (h.cols == 1) {
        long_side = 1;
        n = h.rows;
    } else {
        return err_rc(503);
    }
    if (int32_t rc = mat_check_matsize(n, n)) return rc;
    for (int32_t i = 0; i < n; ++i) {
        double* row = ws + i * mat_ws_stride();
        for (int32_t j = 0; j < i; ++j) row[j] = 0.0;
        row[i] = long_side == 2 ? mat_get(&h, 0, i) : mat_get(&h, i, 0);
    }
    if (int32_t rc = store(dst, MAT_SYMMETRIC, ws, n, n)) return rc;
    // The other stripe first: when dst is v its long stripe is read once more.
    const int other = 3 - long_side;
    if (int32_t rc = mat_copy_stripe(dst, other, v, long_side, 1)) return rc;
    return mat_copy_stripe(dst, long_side, v, long_side, 1);
}

int32_t mat_vecdiag(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    if (h.rows != h.cols) return err_rc(503);
    const int32_t n = h.rows;
    // Only the 1 x n result has to fit, and the diagonal is collected in the first row of ws.
    if (int32_t rc = mat_check_matsize(1, n)) return rc;
    for (int32_t i = 0; i < n; ++i) ws[i] = mat_get(&h, i, i);
    if (int32_t rc = store(dst, MAT_DENSE, ws, 1, n)) return rc;
    if (int32_t rc = mat_copy_stripe(dst, 2, a, 2, 1)) return rc;
    // When dst is a, the old row stripe still has the names of all n rows, so it is started afresh
    // with the single name r1.
    ms_stripe* s = ms_reset(mat_slot_name(dst), mat_slot_kind(dst), 0, 1);
    if (!s || ms_append(s, nullptr, 0, nullptr, "r1")) {
        mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
        return 950;
    }
    return 0;
}

int32_t mat_cholesky(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    if (h.rows != h.cols) return err_rc(503);
    if (h.type != MAT_SYMMETRIC && !mat_is_symmetric(mat_slot_name(a), mat_slot_kind(a))) return err_rc(505);
    if (int32_t rc = mat_check_missing(&h, 1, "cholesky()")) return rc;
    const int32_t n = h.rows;
    if (int32_t rc = mat_check_matsize(n, n)) return rc;
    // The factor is stored dense, so the cells above the diagonal must be zero; the loops below
    // write only on and under it.
    for (int32_t i = 0; i < n; ++i) std::memset(ws + i * mat_ws_stride(), 0, sizeof(double) * static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) {
        const double* lj = ws + j * mat_ws_stride();
        // Finishes column j before the next one starts. k begins at j, so the diagonal element
        // exists before the rows under it divide by it, and s is the product of rows j and k over
        // the finished columns. For the matrix 4 2 / 2 5: L(0,0) = 2, L(1,0) = 2 / 2 = 1 and
        // L(1,1) = sqrt(5 - 1) = 2.
        for (int32_t k = j; k < n; ++k) {
            double* lk = ws + k * mat_ws_stride();
            double s = 0.0;
            for (int32_t m = 0; m < j; ++m) s += lj[m] * lk[m];
            const double o = mat_get(&h, k, j) - s;
            if (k == j) {
                // What is left of the diagonal must exceed a tolerance that grows with the
                // original element and with the column number, so a matrix that is singular up to
                // rounding gives 506. Because the comparison is negated, a NaN is refused as well.
                if (!(o > mat_get(&h, j, j) * 1.176836407e-16 * (j + 1))) return err_rc(506);
                lk[j] = std::sqrt(o);
            } else {
                lk[j] = o / lj[j];
            }
        }
    }
    if (int32_t rc = store(dst, MAT_DENSE, ws, n, n)) return rc;
    return mat_copy_stripes(dst, a, 1);
}

int32_t mat_inv(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    if (h.rows != h.cols) return err_rc(503);
    if (int32_t rc = mat_check_missing(&h, 0, "inv()")) return rc;
    const int32_t n = h.rows;
    if (int32_t rc = mat_check_matsize(n, n)) return rc;
    const int32_t kd = mat_slot_kind(dst), ka = mat_slot_kind(a);
    // Removes every object of the name and kind but leaves the stripes, which
    // mat_transpose_stripes() still reads at the end when dst is a.
    auto free_matrix = [](const char* name, int32_t kind) {
        while (void* p = obj_find_plain(name, kind)) obj_free(p);
    };
    free_matrix(MAT_SCRATCH, kd);
    // Neither the load nor mat_create() takes a kind, so the global names the operand's family for
    // the first and the destination's for the second.
    mat_cur_kind = ka;
    mat_load_ws(mat_slot_name(a), ws);
    mat_cur_kind = kd;
    mat_handle s;
    if (!mat_create(&s, MAT_SCRATCH, MAT_DENSE, n, n)) return 950;
    // The LU kernel factors the work array in place and writes the inverse
    // straight into the scratch matrix's elements.
    if (int32_t rc = mat_lu_inverse_kernel(n, ws, mat_ws_stride(), s.data, n)) {
        // The old destination has not been freed yet, so after a failed inversion only the scratch
        // has to go.
        free_matrix(MAT_SCRATCH, kd);
        return err_rc(rc);
    }
    // The old matrix goes only now that the inverse exists, and renaming the scratch spares a copy
    // of n x n elements.
    free_matrix(mat_slot_name(dst), kd);
    if (void* p = obj_find_plain(MAT_SCRATCH, kd)) obj_rename(p, mat_slot_name(dst));
    return mat_transpose_stripes(dst, a);
}

int32_t mat_sweep(const char* dst, const char* a, double* ws, double k)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    const int32_t n = h.rows;
    if (h.rows != h.cols || mv_is_missing(k)) return err_rc(503);
    const int32_t kk = num_round_int(k);
    if (kk < 1 || kk > n) return err_rc(503);
    if (int32_t rc = mat_check_matsize(n, n)) return rc;
    mat_load_ws(mat_slot_name(a), ws);
    if (int32_t rc = mat_check_missing(&h, 0, "sweep()")) return rc;
    const int32_t p = kk - 1;
    const double pivot = ws[p * mat_ws_stride() + p];
    // Only an exact zero is refused.
    if (pivot == 0.0) {
        print_label("sweep(): ");
        return err_rc(508);
    }
    // Row and column p as they were before the sweep.
    std::vector<double> row_p(ws + p * mat_ws_stride(), ws + p * mat_ws_stride() + n), col_p(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) col_p[i] = ws[i * mat_ws_stride() + p];
    // The copies are needed because the loop overwrites row and column p while later cells still
    // use the old values. Sweeping 2 1 / 1 3 at k = 1 has pivot 2 and gives 0.5 0.5 / -0.5 2.5,
    // the last from 3 - 1 * 1 / 2.
    for (int32_t i = 0; i < n; ++i) {
        double* row = ws + i * mat_ws_stride();
        for (int32_t j = 0; j < n; ++j) {
            if (i == p && j == p) row[j] = 1.0 / pivot;
            else if (i == p) row[j] = row_p[j] / pivot;
            else if (j == p) row[j] = -col_p[i] / pivot;
            else row[j] = row[j] - row_p[j] * col_p[i] / pivot;
        }
    }
    if (int32_t rc = store(dst, MAT_DENSE, ws, n, n)) return rc;
    // The names at position p change places between the stripes.
    const ms_stripe* rows = ms_find(mat_slot_name(a), mat_slot_rowstripe_kind(a));
    const ms_stripe* cols = ms_find(mat_slot_name(a), mat_slot_colstripe_kind(a));
    if (!rows || !cols) return 0;
    // Takes every name from mine except the one at position p, which comes from other; the ranges
    // exclude their end. The inner function captures by value, since it runs after the parameters
    // mine and other are gone.
    auto fill = [&](const ms_stripe* mine, const ms_stripe* other) {
        return [=](ms_stripe* s) {
            if (int32_t rc = ms_copy_elems(s, mine, 0, p, 0)) return rc;
            if (int32_t rc = ms_copy_elems(s, other, p, p + 1, 0)) return rc;
            return ms_copy_elems(s, mine, p + 1, ms_count(mine), 0);
        };
    };
    // Both stripes are built before either is moved in: when dst is a, rows and cols point to the
    // very stripes that will be replaced.
    if (int32_t rc = build_stripe(dst, 1, n, fill(rows, cols))) return rc;
    if (int32_t rc = build_stripe(dst, 2, n, fill(cols, rows))) return rc;
    for (int which = 1; which <= 2; ++which)
        if (int32_t rc = mat_stripe_from_scratch(dst, which)) return rc;
    return 0;
}

int32_t mat_vec(const char* dst, const char* a, double* ws)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    // Multiplied in 64 bits so that the matsize check sees the true count; only then is it cut to
    // int32_t.
    const int64_t n = static_cast<int64_t>(h.rows) * h.cols;
    if (int32_t rc = mat_check_matsize(n, 1)) return rc;
    // Stacks the columns in the first column of ws. With 2 rows, element (1, 2) goes to row 2 * 2
    // + 1 = 5.
    for (int32_t j = 0; j < h.cols; ++j)
        for (int32_t i = 0; i < h.rows; ++i) ws[(j * h.rows + i) * mat_ws_stride()] = mat_get(&h, i, j);
    // The names first: the destination may be a itself.
    if (int32_t rc = build_stripe(dst, 1, static_cast<int32_t>(n),
                                  [&](ms_stripe* s) { return mat_nest_stripe(s, a, 1, a, 0); }))
        return rc;
    if (int32_t rc = build_stripe(dst, 2, 1, [](ms_stripe* s) { return ms_append(s, nullptr, 0, nullptr, "c1"); }))
        return rc;
    if (int32_t rc = store(dst, MAT_DENSE, ws, static_cast<int32_t>(n), 1)) return rc;
    for (int which = 1; which <= 2; ++which)
        if (int32_t rc = mat_stripe_from_scratch(dst, which)) return rc;
    return 0;
}

int32_t mat_get_system(const char* dst, const char* slot, double* ws)
{
    mat_operand_slot scratch;
    mat_slot_make(&scratch, 'm', MAT_SCRATCH1);
    if (int32_t rc = mat_est_materialize_ws(mat_slot_name(slot), ws)) {
        mat_drop_kind(MAT_SCRATCH1, OBJ_MATRIX);
        return rc;
    }
    // A success code is not enough, since the move needs the matrix and both stripes. The error
    // shows the name that was asked for, not the scratch name.
    if (!obj_find_plain(MAT_SCRATCH1, OBJ_MATRIX) || !ms_find(MAT_SCRATCH1, mat_rowstripe_kind(OBJ_MATRIX)) ||
        !ms_find(MAT_SCRATCH1, mat_colstripe_kind(OBJ_MATRIX))) {
        mat_drop_kind(MAT_SCRATCH1, OBJ_MATRIX);
        return err_matrix_not_found(mat_slot_name(slot));
    }
    return mat_move(dst, scratch.text, 1);
}

int32_t mat_subrange(double* r1, double* r2, double* c1, double* c2)
{
    // b runs over the two first bounds and last is its partner. When both are open, the first
    // becomes 1 and the last stays open for mat_copy_block() to fill in. Halves round up, so 2.5
    // becomes 3 and -0.5 becomes 0; whether the bounds fit the matrix is not checked until the
    // block is cut.
    for (double* b : {r1, c1}) {
        double* last = b == r1 ? r2 : c2;
        if (mv_is_missing(*b)) {
            if (!mv_is_missing(*last)) return err_rc(503);
            *b = 1;
        } else {
            *b = std::floor(*b + 0.5);
        }
        if (!mv_is_missing(*last)) *last = std::floor(*last + 0.5);
    }
    return 0;
}

int32_t mat_copy_block(const char* dst, const char* a, double* ws, double r1, double r2, double c1, double c2)
{
    mat_handle h;
    if (int32_t rc = mat_find_operand(mat_slot_name(a), mat_slot_kind(a), &h)) return rc;
    if (mv_is_missing(r1)) r1 = 1;
    if (mv_is_missing(c1)) c1 = 1;
    if (mv_is_missing(r2)) r2 = h.rows;
    if (mv_is_missing(c2)) c2 = h.cols;
    // Compared as doubles before the casts, so a huge bound cannot overflow int32_t. The negated
    // form also refuses a NaN, and an empty range such as 3 to 2 is 503.
    if (!(1 <= r1 && r1 <= r2 && r2 <= h.rows && 1 <= c1 && c1 <= c2 && c2 <= h.cols)) return err_rc(503);
    // Bounds change from counting at 1 to counting at 0 and stay inclusive: rows 2 to 4 give i0 =
    // 1, i1 = 3 and three rows.
    const int32_t i0 = static_cast<int32_t>(r1) - 1, i1 = static_cast<int32_t>(r2) - 1;
    const int32_t j0 = static_cast<int32_t>(c1) - 1, j1 = static_cast<int32_t>(c2) - 1;
    const int32_t rows = i1 - i0 + 1, cols = j1 - j0 + 1;
    if (int32_t rc = mat_check_matsize(rows, cols)) return rc;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) ws[i * mat_ws_stride() + j] = mat_get(&h, i0 + i, j0 + j);
    const ms_stripe* rs = ms_find(mat_slot_name(a), mat_slot_rowstripe_kind(a));
    const ms_stripe* cs = ms_find(mat_slot_name(a), mat_slot_colstripe_kind(a));
    // last is inclusive while ms_copy_elems() stops before its end, hence the + 1.
    auto part = [](const ms_stripe* from, int32_t first, int32_t last) {
        return [=](ms_stripe* s) { return from ? ms_copy_elems(s, from, first, last + 1, 0) : 0; };
    };
    // The block is already in ws and the names are read from a, so a different destination can be
    // dropped now. When dst is a it has to stay until its names are cut.
    if (!mat_slot_same(dst, a)) mat_drop_kind(mat_slot_name(dst), mat_slot_kind(dst));
    // The stripes are cut first: a destination that is a itself still has them.
    if (int32_t rc = build_stripe(dst, 1, rows, part(rs, i0, i1))) return rc;
    if (int32_t rc = build_stripe(dst, 2, cols, part(cs, j0, j1))) return rc;
    if (int32_t rc = store(dst, MAT_DENSE, ws, rows, cols)) return rc;
    for (int which = 1; which <= 2; ++which)
        if (int32_t rc = mat_stripe_from_scratch(dst, which)) return rc;
    return 0;
}

int32_t mat_subscript_names(const char* slot, int which, const char* text, double* first, double* last)
{
    const int32_t kind = which == 1 ? mat_slot_rowstripe_kind(slot) : mat_slot_colstripe_kind(slot);
    const ms_stripe* s = ms_find(mat_slot_name(slot), kind);
    if (!s) return err_rc(503);
    int32_t at = 0, end = -1;
    if (int32_t rc = ms_find_range(s, text, 0, &at, &end)) return rc;
    // at counts from 0 and end is one past the last element, so an equation over elements 2, 3 and
    // 4 has at = 2 and end = 5 and gives positions 3 to 5. A negative end means a single element.
    const double f = at + 1, l = end >= 0 ? end : f;
    if (!last) {
        // An equation with just one element passes, since both ends agree.
        if (f != l) return err_rc(198);
        *first = f;
        return 0;
    }
    *first = f;
    *last = l;
    return 0;
}

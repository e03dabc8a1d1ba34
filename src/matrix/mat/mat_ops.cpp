/*
 * Matrix arithmetic in two layers: kernels that work on plain row-major arrays with a stride, and
 * operations that look matrices up by name, copy them into scratch, run a kernel or a loop and
 * store the result. Apart from the in-place path of mat_map1, operands are read in full before the
 * destination is created or written, so a destination may carry an operand's name. Lookups depend
 * on mat_cur_kind; the operations that take explicit kinds switch it themselves and leave it
 * switched. The solves depend on order: mat_lu_decompose must have returned 0 before its factors
 * and its indx go to mat_lu_solve.
 */
#include "matrix/mat/mat_ops.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/events.h"
#include "core/mem_alloc.h"
#include "core/missing.h"
#include "matrix/mat/mat_sweep.h"
#include "matrix/matrix.h"
#include "numeric/tridiag.h"

// The product and the solves must give the same bits whatever the compiler
// may fuse: every cell is a plain multiply-then-add sum in k order.
#if defined(__clang__)
#pragma clang fp contract(off)
#else
#pragma GCC optimize("fp-contract=off", "vect-cost-model=dynamic")
#endif

namespace {

// Scratch comes from mem_alloc and is released with std::free, so unique_ptr's default delete[]
// would be the wrong counterpart.
struct ops_free_deleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using ops_scratch_ptr = std::unique_ptr<T[], ops_free_deleter>;

// A count of zero or less still asks for one element, so a null result means that the allocation
// failed and not that the request was empty.
template <class T>
ops_scratch_ptr<T> ops_scratch(int64_t n)
{
    return ops_scratch_ptr<T>(static_cast<T*>(mem_alloc((n > 0 ? n : 1) * static_cast<int64_t>(sizeof(T)))));
}

}  // namespace

// ---- Array kernels ---------------------------------------------------------------

// Aligned to a cache line: the speed of its inner loop then does not move
// with the size of the code linked before it.
__attribute__((aligned(64)))
void mat_product_kernel(double* C, int64_t ldc, const double* A, int64_t lda, const double* B, int64_t ldb,
                        int32_t m, int32_t p, int32_t n)
{
    // p is not tested here: with p = 0 the sums are empty and every cell of C becomes 0.
    if (m <= 0 || n <= 0) return;
    // Which rows of A and columns of B hold a missing value: their cells are
    // missing, and the rest can then be summed without a test per term.
    auto row_miss = ops_scratch<uint8_t>(m);
    auto col_miss = ops_scratch<uint8_t>(n);
    if (!row_miss || !col_miss) {
        // Without the flags, sum cell by cell with the test per term.
        for (int32_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < n; ++j) {
                double s = 0.0;
                // Terms are added in the same k order as in the tiled path below, so a cell gets
                // the same bits whichever path runs.
                for (int32_t k = 0; k < p; ++k) {
                    const double a = A[i * lda + k], b = B[k * ldb + j];
                    if (mv_is_missing(a) || mv_is_missing(b)) {
                        s = MV_SYS;
                        break;
                    }
                    s += a * b;
                }
                C[i * ldc + j] = s;
            }
        return;
    }
    std::memset(col_miss.get(), 0, static_cast<size_t>(n));
    for (int32_t i = 0; i < m; ++i) {
        uint8_t miss = 0;
        for (int32_t k = 0; k < p; ++k) miss |= mv_is_missing(A[i * lda + k]);
        row_miss[i] = miss;
    }
    // B is walked along its rows, as it lies in memory, and the column flags build up over all p
    // rows.
    for (int32_t k = 0; k < p; ++k) {
        const double* b = B + k * ldb;
        for (int32_t j = 0; j < n; ++j) col_miss[j] |= mv_is_missing(b[j]);
    }
    // The tiles below add into C, so it has to start from 0 whatever it held before.
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j) C[i * ldc + j] = 0.0;
    // Tiles of B stay in cache while every row of A passes over them; the
    // k tiles run in order, so each cell still adds its terms k = 0, 1, ...
    constexpr int32_t JT = 256, KT = 128;
    // With n = 600 the column strips are 0-255, 256-511 and 512-599; the last one is cut at n.
    for (int32_t j0 = 0; j0 < n; j0 += JT) {
        const int32_t j1 = j0 + JT < n ? j0 + JT : n;
        for (int32_t k0 = 0; k0 < p; k0 += KT) {
            const int32_t k1 = k0 + KT < p ? k0 + KT : p;
            for (int32_t i = 0; i < m; ++i) {
                // Only rows are skipped. A column with a missing value is still summed, and its
                // cells are overwritten after the tiles.
                if (row_miss[i]) continue;
                double* __restrict c = C + i * ldc;
                const double* __restrict a = A + i * lda;
                for (int32_t k = k0; k < k1; ++k) {
                    const double aik = a[k];
                    const double* __restrict b = B + k * ldb;
                    for (int32_t j = j0; j < j1; ++j) c[j] += aik * b[j];
                }
            }
        }
    }
    // This has to follow the summing, since it replaces both the zeros of the skipped rows and the
    // meaningless sums of the flagged columns.
    for (int32_t i = 0; i < m; ++i)
        for (int32_t j = 0; j < n; ++j)
            if (row_miss[i] || col_miss[j]) C[i * ldc + j] = MV_SYS;
}

// Works through the columns from left to right, choosing each pivot by its size relative to the
// largest element of its row. Both factors share a: the upper one with its diagonal, and below it
// the multipliers of the lower one, whose unit diagonal is not stored. For the rows (1,2) and
// (3,4) the scales are 1/2 and 1/4; column 0 compares 0.5 with 0.75 and takes row 1, leaving (3,4)
// and (1/3,2/3) with indx = {1,1}. After a nonzero return a may be partly factored.
int32_t mat_lu_decompose(int32_t n, double* a, int64_t lda, int32_t* indx, double* vv)
{
    for (int32_t i = 0; i < n; ++i) {
        double big = 0.0;
        for (int32_t j = 0; j < n; ++j) big = std::fmax(big, std::fabs(a[i * lda + j]));
        if (big == 0.0) return 504;
        vv[i] = 1.0 / big;
    }
    // Column j is worked in a contiguous copy: the same sums in the same
    // order as on the column itself, without a cache miss per term.
    auto col = ops_scratch<double>(n);
    if (!col) return 909;
    double* t = col.get();
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) t[i] = a[i * lda + j];
        // Rows above the diagonal give the upper factor. Each sum uses t[k] for k < i in its
        // finished form, so the rows must go from the top down.
        for (int32_t i = 0; i < j; ++i) {
            const double* ai = a + i * lda;
            double sum = t[i];
            for (int32_t k = 0; k < i; ++k) sum -= ai[k] * t[k];
            t[i] = sum;
        }
        double big = 0.0;
        int32_t imax = j;
        // Rows from the diagonal down are the pivot candidates; their sums stop at k < j and are
        // divided by the pivot only once it is known.
        for (int32_t i = j; i < n; ++i) {
            const double* ai = a + i * lda;
            double sum = t[i];
            for (int32_t k = 0; k < j; ++k) sum -= ai[k] * t[k];
            t[i] = sum;
            const double dum = vv[i] * std::fabs(sum);
            if (dum >= big) {  // the later row wins a tie
                big = dum;
                imax = i;
            }
        }
        // The column goes back before the exchange, because the swap moves whole rows of a, column
        // j included.
        for (int32_t i = 0; i < n; ++i) a[i * lda + j] = t[i];
        if (imax != j) {
            double* r1 = a + imax * lda;
            double* r2 = a + j * lda;
            for (int32_t k = 0; k < n; ++k) std::swap(r1[k], r2[k]);
            // Only the scale of the displaced row is kept: row j is finished and is no longer a
            // candidate in later columns.
            vv[imax] = vv[j];
        }
        // indx is a list of exchanges, one a step, and not a permutation; a solve has to replay
        // them in the order j = 0, 1, ...
        indx[j] = imax;
        const double pivot = a[j * lda + j];
        if (pivot == 0.0) return 504;
        if (j != n - 1)
            for (int32_t i = j + 1; i < n; ++i) a[i * lda + j] /= pivot;
        util_poll_tick();
    }
    return 0;
}

// Forward substitution through the lower factor, undoing the row exchanges on the way, then back
// substitution through the upper one. With the factors (3,4), (1/3,2/3), indx = {1,1} and b =
// (5,11), the forward pass gives (11, 4/3) and the backward pass gives 2, then (11 - 8)/3 = 1, so
// x = (1,2).
void mat_lu_solve(int32_t n, const double* a, int64_t lda, const int32_t* indx, double* b)
{
    int32_t first = -1;  // the first nonzero of b: the terms before it are 0
    for (int32_t i = 0; i < n; ++i) {
        const int32_t ip = indx[i];
        double sum = b[ip];
        // The value displaced by the exchange moves to row ip, where a later step picks it up;
        // b[i] itself is written after its sum is done.
        b[ip] = b[i];
        if (first >= 0) {
            const double* ai = a + i * lda;
            for (int32_t k = first; k < i; ++k) sum -= ai[k] * b[k];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int32_t i = n - 1; i >= 0; --i) {
        const double* ai = a + i * lda;
        double sum = b[i];
        for (int32_t k = i + 1; k < n; ++k) sum -= ai[k] * b[k];
        // The diagonal holds the pivots, which are nonzero whenever mat_lu_decompose returned 0.
        b[i] = sum / ai[i];
    }
}

// Factors a once and then solves for the identity in strips of up to 256 columns. When the scratch
// or the factoring fails, inv has not been touched.
int32_t mat_lu_inverse_kernel(int32_t n, double* a, int64_t lda, double* inv, int64_t ldi)
{
    auto indx = ops_scratch<int32_t>(n);
    auto vv = ops_scratch<double>(n);
    if (!indx || !vv) return 909;
    if (int32_t rc = mat_lu_decompose(n, a, lda, indx.get(), vv.get())) return rc;
    // The columns of the identity solved side by side, a strip of columns at
    // a time: every element takes the same terms in the same order as
    // mat_lu_solve gives it (a term with a zero factor changing at most the
    // sign of a zero), but the rows of the strip are worked as vectors.
    constexpr int32_t JT = 256;
    for (int32_t j0 = 0; j0 < n; j0 += JT) {
        const int32_t j1 = j0 + JT < n ? j0 + JT : n;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = j0; j < j1; ++j) inv[i * ldi + j] = i == j ? 1.0 : 0.0;
        for (int32_t i = 0; i < n; ++i) {
            double* __restrict xi = inv + i * ldi;
            const int32_t ip = indx[i];
            // Each strip replays all the exchanges on its own columns only; the other strips are
            // either finished or not yet set up.
            if (ip != i) {
                double* xp = inv + ip * ldi;
                for (int32_t j = j0; j < j1; ++j) std::swap(xi[j], xp[j]);
            }
            const double* ai = a + i * lda;
            for (int32_t k = 0; k < i; ++k) {
                const double f = ai[k];
                const double* __restrict xk = inv + k * ldi;
                for (int32_t j = j0; j < j1; ++j) xi[j] -= f * xk[j];
            }
        }
        // From the last row up: the rows below i already hold final values of the inverse when
        // they are subtracted here.
        for (int32_t i = n - 1; i >= 0; --i) {
            double* __restrict xi = inv + i * ldi;
            const double* ai = a + i * lda;
            for (int32_t k = i + 1; k < n; ++k) {
                const double f = ai[k];
                const double* __restrict xk = inv + k * ldi;
                for (int32_t j = j0; j < j1; ++j) xi[j] -= f * xk[j];
            }
            const double d = ai[i];
            for (int32_t j = j0; j < j1; ++j) xi[j] /= d;
        }
        util_poll_tick();
    }
    return 0;
}

int32_t mat_symeigen_kernel(int32_t n, double* a, int64_t lda, double* lambda)
{
    if (n <= 0) return 0;
    if (lda != matsize) return 198;  // the reduction works at the work area's stride
    // Householder reduction in place, then the QL iteration, which also
    // orders the values descending and signs each vector.
    auto e = ops_scratch<double>(n);
    if (!e) return 909;
    // The array is input and output at once: the reduction leaves its transformation in a, and the
    // QL step turns that into the eigenvectors. Lambda and e carry the tridiagonal form between
    // the two calls.
    if (int32_t rc = num_tridiag_reduce(n, a, lambda, e.get(), a)) return rc;
    if (stat_tql_eigen(n, lambda, e.get(), a, static_cast<int32_t>(lda))) return 9802;
    return 0;
}

// ---- Named operations -----------------------------------------------------------

namespace {

// A matsize x matsize work array of the operation's own.
ops_scratch_ptr<double> ops_work_array()
{
    return ops_scratch<double>(static_cast<int64_t>(matsize) * matsize);
}

// Every element of the matrix by row (empty for an absent one); null after
// the report of 909.
ops_scratch_ptr<double> ops_copy_of(const mat_handle& h)
{
    auto v = ops_scratch<double>(static_cast<int64_t>(h.rows) * h.cols);
    if (v) mat_copy_out(&h, v.get());
    return v;
}

}  // namespace

// Mode and transposes are packed in one number: flags = 2 is A'B, flags = 5 is mode 1 with B
// transposed, and flags = 12 is mode 3 with neither. The result is built in ws and stored at the
// end, so dst may be A or B.
int32_t mat_multiply(const char* dst, const char* A, const char* B, int32_t flags, double* ws)
{
    mat_handle ha, hb;
    mat_lookup(A, &ha);
    mat_lookup(B, &hb);
    const bool ta = (flags & 2) != 0, tb = (flags & 1) != 0;
    const int32_t ar = ta ? ha.cols : ha.rows, ac = ta ? ha.rows : ha.cols;
    const int32_t br = tb ? hb.cols : hb.rows, bc = tb ? hb.rows : hb.cols;
    const int32_t mode = flags / 4;
    // The shape starts as that of A*; a full product and mode 3 take the columns of B*, and mode 2
    // takes the whole shape of B*.
    int32_t rows = ar, cols = ac;
    if (mode == 0 || mode == 3) cols = bc;
    if (mode == 2) rows = br, cols = bc;
    // Tested before anything is written, since ws has matsize rows of matsize cells.
    if (rows > matsize || cols > matsize) return err_rc(908);

    // A* and B* as plain arrays, so that the product runs on its kernel.
    auto a = ops_scratch<double>(static_cast<int64_t>(ar) * ac);
    auto b = ops_scratch<double>(static_cast<int64_t>(br) * bc);
    if (!a || !b) return err_rc(909);
    // The copies are packed with their own column count as stride, and transposing happens here,
    // so the code below needs no case for it.
    for (int32_t i = 0; i < ar; ++i)
        for (int32_t j = 0; j < ac; ++j) a[i * ac + j] = ta ? mat_get(&ha, j, i) : mat_get(&ha, i, j);
    for (int32_t i = 0; i < br; ++i)
        for (int32_t j = 0; j < bc; ++j) b[i * bc + j] = tb ? mat_get(&hb, j, i) : mat_get(&hb, i, j);
    const int64_t ld = matsize;
    switch (mode) {
    case 0:
        // The shorter inner length is used, so neither copy is read past its end when the two
        // lengths differ.
        mat_product_kernel(ws, ld, a.get(), ac, b.get(), bc, rows, ac < br ? ac : br, cols);
        break;
    case 1:
        // The diagonal is taken from the first row of the stored matrix, not from the possibly
        // transposed copy; the same holds in modes 2 and 3.
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j) ws[i * ld + j] = a[i * ac + j] * mat_get(&hb, 0, j);
        break;
    case 2:
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j) ws[i * ld + j] = mat_get(&ha, 0, i) * b[i * bc + j];
        break;
    default:
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < cols; ++j)
                ws[i * ld + j] = mat_get(&hb, 0, i) * a[i * ac + j] * mat_get(&hb, 0, j);
        break;
    }
    return mat_store_full(dst, ws, rows, cols) ? 0 : 950;
}

int32_t mat_make_diag(const char* dst, int32_t n, double value)
{
    mat_handle h;
    if (!mat_create(&h, dst, MAT_DENSE, n, n)) return 950;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) mat_put(&h, i, j, i == j ? value : 0.0);
    return 0;
}

// Takes a row or a column; a 1 x 1 matrix counts as a row. The values are copied out before dst is
// created, so dst may be v.
int32_t mat_diag_from_vec(const char* dst, const char* v)
{
    mat_handle h;
    mat_lookup(v, &h);
    if (h.rows != 1 && h.cols != 1) return err_rc(503);
    const int32_t n = h.rows == 1 ? h.cols : h.rows;
    auto x = ops_scratch<double>(matsize);
    if (!x) return err_rc(909);
    // x has room for matsize values, so this test has to come before the copying loop.
    if (n > matsize) return err_rc(908);
    for (int32_t i = 0; i < n; ++i) x[i] = h.rows == 1 ? mat_get(&h, 0, i) : mat_get(&h, i, 0);
    mat_handle d;
    if (!mat_create(&d, dst, MAT_SYMMETRIC, n, n)) return 950;
    // Only the lower triangle is written, because the result is of the symmetric type.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j <= i; ++j) mat_put(&d, i, j, i == j ? x[i] : 0.0);
    return 0;
}

int32_t mat_syminv(const char* dst, const char* A)
{
    auto ws = ops_work_array();
    if (!ws) return err_rc(909);
    mat_handle h;
    mat_lookup(A, &h);
    const int32_t n = h.rows;
    if (mat_load_ws(A, ws.get())) return err_rc(908);
    // A return code other than 909 does not stop the store: dst is still written and the code goes
    // back to the caller with it.
    const int32_t rc = mat_sweep_inv(ws.get(), 0, n - 1, -1);
    if (rc == 909) return rc;  // reported by the sweep
    if (!mat_store_full(dst, ws.get(), n, n)) return 950;
    return rc;
}

// The work is done on a copy, so M is unchanged when the decomposition fails. M is stored before
// v; if storing v fails, M already holds the eigenvectors.
int32_t mat_symeigen(const char* M, const char* v)
{
    auto ws = ops_work_array();
    auto lambda = ops_scratch<double>(matsize);
    if (!ws || !lambda) return err_rc(909);
    mat_handle h;
    mat_lookup(M, &h);
    const int32_t n = h.rows;
    if (mat_load_ws(M, ws.get())) return err_rc(908);
    // Only 909 is reported at this level; the other codes of the kernel are passed on without a
    // message from here.
    if (int32_t rc = mat_symeigen_kernel(n, ws.get(), matsize, lambda.get())) return rc == 909 ? err_rc(909) : rc;
    if (!mat_store_full(M, ws.get(), n, n)) return 950;
    if (!mat_store_rowvec(v, lambda.get(), 0, n - 1)) return 950;
    return 0;
}

int32_t mat_map1(const char* dst, const char* A, double (*f)(double))
{
    mat_handle h;
    mat_lookup(A, &h);
    // In place, a symmetric matrix is visited on its lower triangle only, 6 cells for 3 x 3, since
    // (i,j) and (j,i) are one value and f would otherwise be applied to it twice. A sparse matrix
    // takes the copying path and comes out dense.
    if (std::strcmp(dst, A) == 0 && h.type != MAT_SPARSE) {
        for (int32_t i = 0; i < h.rows; ++i)
            for (int32_t j = 0; j < (h.type == MAT_SYMMETRIC ? i + 1 : h.cols); ++j)
                mat_put(&h, i, j, f(mat_get(&h, i, j)));
        return 0;
    }
    auto a = ops_copy_of(h);
    if (!a) return err_rc(909);
    const int32_t rows = h.rows, cols = h.cols;
    mat_handle d;
    if (!mat_create(&d, dst, MAT_DENSE, rows, cols)) return 950;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) mat_put(&d, i, j, f(a[i * cols + j]));
    return 0;
}

int32_t mat_map2(const char* dst, const char* A, const char* B, double (*f)(double, double))
{
    mat_handle ha, hb;
    mat_lookup(A, &ha);
    mat_lookup(B, &hb);
    auto a = ops_copy_of(ha);
    auto b = ops_copy_of(hb);
    if (!a || !b) return err_rc(909);
    const int32_t rows = ha.rows, cols = ha.cols;
    mat_handle d;
    if (!mat_create(&d, dst, MAT_DENSE, rows, cols)) return 950;
    if (hb.rows != rows || hb.cols != cols) return err_rc(503);
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) mat_put(&d, i, j, f(a[i * cols + j], b[i * cols + j]));
    return 0;
}

// The source has to be copied out while mat_cur_kind is src_kind, before the switch to dst_kind
// for creating the result. On success mat_cur_kind stays at dst_kind.
int32_t mat_copy_kind(const char* dst, int32_t dst_kind, const char* src, int32_t src_kind, int diag_only)
{
    mat_cur_kind = src_kind;
    mat_handle h;
    mat_lookup(src, &h);
    auto a = ops_copy_of(h);
    if (!a) return err_rc(909);
    const int32_t rows = h.rows, cols = h.cols;
    mat_cur_kind = dst_kind;
    mat_handle d;
    if (!mat_create(&d, dst, MAT_DENSE, rows, cols)) return 950;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t j = 0; j < cols; ++j) mat_put(&d, i, j, diag_only && i != j ? 0.0 : a[i * cols + j]);
    return 0;
}

int32_t mat_submatrix(const char* dst, int32_t rows, int32_t cols, const char* src, int32_t r0, int32_t c0,
                      double* ws)
{
    if (mat_load_ws(src, ws)) return err_rc(908);
    // If either extent is zero or negative the result is 0 x 0, so the other extent is not kept.
    if (rows <= 0 || cols <= 0) {
        mat_handle h;
        return mat_create(&h, dst, MAT_DENSE, 0, 0) ? 0 : 950;
    }
    // The store takes inclusive bounds: 2 rows from r0 = 3 are rows 3 to 4.
    return mat_store_ws(dst, MAT_DENSE, ws, r0, r0 + rows - 1, c0, c0 + cols - 1) ? 0 : 950;
}

int32_t mat_submatrix_alloc(const char* dst, int32_t rows, int32_t cols, const char* src, int32_t r0, int32_t c0)
{
    auto ws = ops_work_array();
    if (!ws) return err_rc(909);
    return mat_submatrix(dst, rows, cols, src, r0, c0, ws.get());
}

// Unlike the other operations this one writes into a matrix that must already be there, dense and
// n x n, or 503 results. Its cells are first written after the factoring has succeeded. On success
// mat_cur_kind stays at dst_kind.
int32_t mat_lu_inverse(const char* dst, int32_t dst_kind, const char* src, int32_t src_kind, double* ws)
{
    mat_cur_kind = src_kind;
    mat_handle hs;
    mat_lookup(src, &hs);
    const int32_t n = hs.rows;
    auto indx = ops_scratch<int32_t>(n);
    auto vv = ops_scratch<double>(n);
    auto b = ops_scratch<double>(n);
    if (!indx || !vv || !b) return err_rc(909);
    if (mat_load_ws(src, ws)) return err_rc(908);
    const int64_t ld = matsize;
    if (int32_t rc = mat_lu_decompose(n, ws, ld, indx.get(), vv.get())) return err_rc(rc);
    mat_cur_kind = dst_kind;
    mat_handle hd;
    mat_lookup(dst, &hd);
    if (hd.type != MAT_DENSE || hd.rows != n || hd.cols != n) return err_rc(503);
    for (int32_t j = 0; j < n; ++j) {
        // b is overwritten by each solve, so the unit vector is set up anew for every column.
        for (int32_t i = 0; i < n; ++i) b[i] = i == j ? 1.0 : 0.0;
        mat_lu_solve(n, ws, ld, indx.get(), b.get());
        for (int32_t i = 0; i < n; ++i) mat_put(&hd, i, j, b[i]);
    }
    return 0;
}

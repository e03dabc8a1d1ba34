// Row and column accumulation of the generalized SEM estimator: row-wise
// sums, products and quotients of a whole matrix, and the column kernels
// that fill or add to one column k of a target A, over blocks of rows of
// the data for the ps_ forms. All work in place and allocate nothing but
// the index list of a three-argument __gsem_sum_arg1.
#include "trelm/builtins/estimation/tlb_gsem_accum.h"

#include <cmath>

#include "trelm/builtins/estimation/tlb_gsem_colarg.h"

namespace {

// a + b and a b as values the machine holds: a missing operand, or a
// result beyond the missing codes, gives missing (never an infinity or a
// number between the missing codes).
inline double gc_sum(double a, double b)
{
    const double r = a + b;
    return gsa_miss(a) || gsa_miss(b) || !(std::fabs(r) < MV_SYS) ? MV_SYS : r;
}
inline double gc_prod(double a, double b)
{
    const double r = a * b;
    return gsa_miss(a) || gsa_miss(b) || !(std::fabs(r) < MV_SYS) ? MV_SYS : r;
}

// A data matrix of a column kernel: a real array with at least one column
// (3300) and, when rows >= 0, that many rows (3200).
bool gc_data(void* p, int64_t rows, gsem_mat& X)
{
    if (!X.take(p)) return false;
    if (X.cols == 0) return tl_bi_fail(3300);
    if (rows >= 0 && X.rows != rows) return tl_bi_fail(3200);
    return true;
}

// The optional column start e and end g of B (positions at and after
// first), for c columns of X against d of B: 0-based e in *e. With g,
// e + c - 1 must equal it; without, the columns must still lie within B.
bool gc_columns(int32_t nargs, int32_t first, int64_t c, int64_t d, int64_t* e)
{
    *e = 0;
    if (tl_arg_given(nargs, first) && !gsem_index_arg(tl_arg_any(nargs, first), d, e)) return false;
    int64_t g = 0;
    if (tl_arg_given(nargs, first + 1)) {
        if (!gsem_index_arg(tl_arg_any(nargs, first + 1), d, &g)) return false;
        if (*e + c - 1 != g) return tl_bi_fail(3300);
    }
    if (*e + c > d) return tl_bi_fail(3300);
    return true;
}

// __gsem_sum_arg1(A, B): A += B; (A, B, ix): column l of B is added into
// column ix[l] of A.
void tlb_gsem_sum_arg1(int32_t nargs)
{
    tl_bi_begin("__gsem_sum_arg1()");
    gsem_mat A, B;
    if (!A.take(tl_arg_any(nargs, 1)) || !B.take(tl_arg_any(nargs, 2))) return;
    if (B.rows != A.rows || (!tl_arg_given(nargs, 3) && B.cols != A.cols)) return (void)tl_bi_fail(3200);
    if (!tl_arg_given(nargs, 3)) {
        const int64_t n = A.rows * A.cols;
        for (int64_t k = 0; k < n; ++k) {
            if (gsa_poll(GSA_POLL)) return;
            A.d[k] = gc_sum(A.d[k], B.d[k]);
        }
        return (void)tl_result_empty(nargs);
    }
    double* ix;
    if (!gsa_row(tl_arg_any(nargs, 3), int32_t(B.cols), &ix)) return;
    gsa_work<int64_t> col(B.cols);
    if (!col.ok()) return;
    for (int64_t l = 0; l < B.cols; ++l) {
        if (!(ix[l] >= 1 && ix[l] < double(A.cols) + 1)) return (void)tl_bi_fail(3300);
        col[l] = static_cast<int64_t>(ix[l]) - 1;
    }
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        double* a = A.d + i * A.cols;
        const double* b = B.d + i * B.cols;
        for (int64_t l = 0; l < B.cols; ++l) a[col[l]] = gc_sum(a[col[l]], b[l]);
    }
    tl_result_empty(nargs);
}

// __gsem_prod_arg1(A, v): row i of A times v[i]; v may be a view. Missing
// factors are not looked for, but a product with one is missing.
void tlb_gsem_prod_arg1(int32_t nargs)
{
    tl_bi_begin("__gsem_prod_arg1()");
    gsem_mat A;
    tl_matrix* vv;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsa_real_matrix(tl_arg_any(nargs, 2), &vv)) return;
    if (vv->u1 != A.rows || vv->u2 != 1) return (void)tl_bi_fail(3200);
    gsa_reader v;
    v.set(vv);
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        const double f = v.at(i, 0);
        double* a = A.d + i * A.cols;
        for (int64_t j = 0; j < A.cols; ++j) a[j] = gc_prod(a[j], f);
    }
    tl_result_empty(nargs);
}

// __gsem_div_arg1(A, v): row i of A over v[i], missing where v[i] is
// missing or 0.
void tlb_gsem_div_arg1(int32_t nargs)
{
    tl_bi_begin("__gsem_div_arg1()");
    gsem_mat A;
    double* v;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsa_mat(tl_arg_any(nargs, 2), int32_t(A.rows), 1, &v)) return;
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        const double f = v[i];
        double* a = A.d + i * A.cols;
        const bool none = gsa_miss(f) || f == 0;
        for (int64_t j = 0; j < A.cols; ++j) a[j] = none ? MV_SYS : a[j] / f;
    }
    tl_result_empty(nargs);
}

// __gsem_colfill(A, k, value): every row of column k takes the value.
void tlb_gsem_colfill(int32_t nargs)
{
    tl_bi_begin("__gsem_colfill()");
    gsem_mat A;
    int64_t k;
    double value;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k) ||
        !gsa_scalar(tl_arg_any(nargs, 3), &value))
        return;
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        A.at(i, k) = value;
    }
    tl_result_empty(nargs);
}

// A[i, k] plus the inner product of the c values at x with those at b, or
// missing when any factor is; a missing A[i, k] stays as it is.
inline double gc_add_inner(double s, const double* x, const double* b, int64_t c)
{
    if (gsa_miss(s)) return s;
    for (int64_t l = 0; l < c; ++l) {
        if (gsa_miss(x[l]) || gsa_miss(b[l])) return MV_SYS;
        s += x[l] * b[l];
    }
    return s;
}

// __gsem_colprod(A, k, X, B [, e [, g]]): A[i, k] += X[i, .] B[i, e..e+c-1]'.
void tlb_gsem_colprod(int32_t nargs)
{
    tl_bi_begin("__gsem_colprod()");
    gsem_mat A, X, B;
    int64_t k, e;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k)) return;
    if (!gc_data(tl_arg_any(nargs, 3), A.rows, X) || !gc_data(tl_arg_any(nargs, 4), A.rows, B)) return;
    if (!gc_columns(nargs, 5, X.cols, B.cols, &e)) return;
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        A.at(i, k) = gc_add_inner(A.at(i, k), X.d + i * X.cols, B.d + i * B.cols + e, X.cols);
    }
    tl_result_empty(nargs);
}

// __gsem_colprod2(A, k, X, Y): as colprod with Y's row i, or its one row.
void tlb_gsem_colprod2(int32_t nargs)
{
    tl_bi_begin("__gsem_colprod2()");
    gsem_mat A, X, Y;
    int64_t k;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k)) return;
    if (!gc_data(tl_arg_any(nargs, 3), A.rows, X) || !Y.take(tl_arg_any(nargs, 4))) return;
    if ((Y.rows != A.rows && Y.rows != 1) || Y.cols != X.cols) return (void)tl_bi_fail(3200);
    const int64_t ystep = Y.rows == A.rows ? Y.cols : 0;
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        A.at(i, k) = gc_add_inner(A.at(i, k), X.d + i * X.cols, Y.d + i * ystep, X.cols);
    }
    tl_result_empty(nargs);
}

// The block matrix R of a ps_ kernel: N rows and 2 columns.
bool gc_blocks(void* p, int64_t N, gsem_mat& R)
{
    if (!R.take(p)) return false;
    return (R.rows == N && R.cols == 2) || tl_bi_fail(3200);
}

// __gsem_ps_colprod(A, k, R, X, w, B [, e [, g]]): A[i, k] += the sum over
// the rows r of block i of w[r] X[r, .] B[r, e..e+c-1]'. Once the sum is
// missing it stays missing.
void tlb_gsem_ps_colprod(int32_t nargs)
{
    tl_bi_begin("__gsem_ps_colprod()");
    gsem_mat A, R, X, B;
    int64_t k, e;
    double* w;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k)) return;
    if (!gc_blocks(tl_arg_any(nargs, 3), A.rows, R) || !gc_data(tl_arg_any(nargs, 4), -1, X)) return;
    const int64_t T = X.rows, c = X.cols;
    if (!gsa_col(tl_arg_any(nargs, 5), int32_t(T), &w) || !gc_data(tl_arg_any(nargs, 6), T, B)) return;
    if (!gc_columns(nargs, 7, c, B.cols, &e)) return;
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        int64_t a, z;
        if (!gsem_block(R.at(i, 0), R.at(i, 1), T, &a, &z)) return (void)tl_bi_fail(3300);
        double s = A.at(i, k);
        for (int64_t r = a; r <= z; ++r) {
            const double wr = w[r];
            if (gsa_miss(wr)) {
                s = MV_SYS;
                break;
            }
            const double* x = X.d + r * c;
            const double* b = B.d + r * B.cols + e;
            double t = 0;
            for (int64_t l = 0; l < c; ++l) {
                if (gsa_miss(x[l]) || gsa_miss(b[l])) {
                    t = MV_SYS;
                    break;
                }
                t += x[l] * b[l];
            }
            s = gsa_miss(t) || gsa_miss(s) ? MV_SYS : s + wr * t;
        }
        A.at(i, k) = s;
    }
    tl_result_empty(nargs);
}

// __gsem_ps_colprod2(A, k, R, X, m [, Y, u [, Z, q]]): A[i, k] += the sum
// over block i of X[r, m] (times Y[r, u], times Z[r, q]); a missing factor
// makes A[i, k] missing and ends the block.
void tlb_gsem_ps_colprod2(int32_t nargs)
{
    tl_bi_begin("__gsem_ps_colprod2()");
    if (nargs == 6 || nargs == 8) return (void)tl_bi_fail(3001);
    gsem_mat A, R, F[3];
    int64_t k, col[3] = {0, 0, 0};
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k)) return;
    if (!gc_blocks(tl_arg_any(nargs, 3), A.rows, R)) return;
    const int32_t nf = (nargs - 3) / 2;
    for (int32_t f = 0; f < nf; ++f) {
        if (!gc_data(tl_arg_any(nargs, 4 + 2 * f), f == 0 ? -1 : F[0].rows, F[f])) return;
        if (!gsem_index_arg(tl_arg_any(nargs, 5 + 2 * f), F[f].cols, &col[f])) return;
    }
    const int64_t T = F[0].rows;
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        int64_t a, z;
        if (!gsem_block(R.at(i, 0), R.at(i, 1), T, &a, &z)) return (void)tl_bi_fail(3300);
        double s = A.at(i, k);
        for (int64_t r = a; r <= z; ++r) {
            double p = 1;
            for (int32_t f = 0; f < nf && !gsa_miss(p); ++f) {
                const double x = F[f].at(r, col[f]);
                p = gsa_miss(x) ? MV_SYS : p * x;
            }
            if (gsa_miss(p)) {
                s = MV_SYS;
                break;
            }
            s += p;
        }
        A.at(i, k) = s;
    }
    tl_result_empty(nargs);
}

// __gsem_ps_colprod1(A, k, R, X, m, f): A[i, k] += the sum over block i of
// X[r, m] f. A missing f marks only A[1, k] missing.
void tlb_gsem_ps_colprod1(int32_t nargs)
{
    tl_bi_begin("__gsem_ps_colprod1()");
    gsem_mat A, R, X;
    int64_t k, m;
    double f;
    if (!A.take(tl_arg_any(nargs, 1)) || !gsem_index_arg(tl_arg_any(nargs, 2), A.cols, &k)) return;
    if (!gc_blocks(tl_arg_any(nargs, 3), A.rows, R) || !gc_data(tl_arg_any(nargs, 4), -1, X)) return;
    if (!gsem_index_arg(tl_arg_any(nargs, 5), X.cols, &m) || !gsa_scalar(tl_arg_any(nargs, 6), &f)) return;
    if (gsa_miss(f)) {
        if (A.rows > 0) A.at(0, k) = MV_SYS;
        return (void)tl_result_empty(nargs);
    }
    for (int64_t i = 0; i < A.rows; ++i) {
        if (gsa_poll(GSA_POLL)) return;
        int64_t a, z;
        if (!gsem_block(R.at(i, 0), R.at(i, 1), X.rows, &a, &z)) return (void)tl_bi_fail(3300);
        double s = A.at(i, k);
        for (int64_t r = a; r <= z; ++r) {
            const double x = X.at(r, m);
            if (gsa_miss(x)) {
                s = MV_SYS;
                break;
            }
            s += x * f;
        }
        A.at(i, k) = s;
    }
    tl_result_empty(nargs);
}

}  // namespace

std::span<const tlb_row> tlb_gsem_accum_rows()
{
    static constexpr tlb_row rows[] = {
        {"__gsem_sum_arg1", 2530, tlb_gsem_sum_arg1, 1, 0, 2, 3},
        {"__gsem_prod_arg1", 2531, tlb_gsem_prod_arg1, 1, 0, 2, 2, TLB_VIEWS_AS_ARRAYS},
        {"__gsem_div_arg1", 2532, tlb_gsem_div_arg1, 1, 0, 2, 2},
        {"__gsem_colfill", 2533, tlb_gsem_colfill, 1, 0, 3, 3},
        {"__gsem_colprod", 2534, tlb_gsem_colprod, 1, 0, 4, 6},
        {"__gsem_colprod2", 2535, tlb_gsem_colprod2, 1, 0, 4, 4},
        {"__gsem_ps_colprod", 2536, tlb_gsem_ps_colprod, 1, 0, 6, 8},
        {"__gsem_ps_colprod2", 2537, tlb_gsem_ps_colprod2, 1, 0, 5, 9},
        {"__gsem_ps_colprod1", 2538, tlb_gsem_ps_colprod1, 1, 0, 6, 6},
    };
    return rows;
}

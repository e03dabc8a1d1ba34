/*
 * Wraps the matrix primitives for callers that hold only matrix names, adding work storage, break
 * handling and return codes. Operands are looked up under whatever mat_cur_kind is current, so the
 * caller sets it first; the trace is the one routine here that sets it itself. The eigen
 * decomposition overwrites its input, and the Gram-Schmidt routine works on private copies that it
 * stores at the end.
 */
#include "matrix/mat/mat_estops.h"

#include <vector>

#include "core/errors.h"
#include "core/events.h"
#include "core/missing.h"
#include "matrix/mat/mat_ops.h"
#include "matrix/matrix.h"
#include "matrix/mat/mat_work_array.h"
#include "numeric/eigen.h"
#include "numeric/elementary.h"

int32_t mat_multiply_ws(const char* dst, const char* A, const char* B, int32_t mode)
{
    mat_work_array ws = mat_new_work_array();
    if (!ws) return err_rc(909);
    return mat_multiply(dst, A, B, mode, ws.get());
}

int32_t mat_invsym_named(const char* dst, const char* A) { return mat_syminv(dst, A); }

int32_t mat_symeigen_ws(const char* M, const char* v, double* ws, double* vws)
{
    mat_handle h;
    mat_lookup(M, &h);
    const int32_t n = h.rows;
    if (mat_load_ws(M, ws)) return err_rc(908);
    // On success ws holds the eigenvectors and vws the eigenvalues, which is what the two stores
    // below write out. A pending break takes precedence over the numerical code.
    if (int32_t rc = num_symeigen(n, ws, vws)) {
        if (break_flag) return break_flag;
        return rc == 909 ? rc : 9802;
    }
    if (!mat_store_full(M, ws, n, n)) return 950;
    if (n > 0 && !mat_store_rowvec(v, vws, 0, n - 1)) return 950;
    return break_flag;
}

int32_t mat_apply1(const char* dst, const char* src, double (*f)(double))
{
    if (int32_t rc = mat_map1(dst, src, f)) return rc;
    // A nonzero return here can still mean that dst was built: the break flag is read only after
    // the map has finished.
    return break_flag;
}

int32_t mat_apply2(const char* dst, const char* A, const char* B, double (*f)(double, double))
{
    if (int32_t rc = mat_map2(dst, A, B, f)) return rc;
    return break_flag;
}

int32_t mat_submatrix_ws(const char* dst, int32_t rows, int32_t cols, const char* src, int32_t r0, int32_t c0)
{
    return mat_submatrix_alloc(dst, rows, cols, src, r0, c0);
}

double mat_trace_kind(const char* name, int32_t kind)
{
    mat_cur_kind = kind;
    mat_handle h;
    mat_lookup(name, &h);
    double sum = 0;
    // Stops at the shorter side, so a 2 x 3 matrix sums two elements.
    for (int32_t i = 0; i < h.rows && i < h.cols; ++i) {
        const double x = mat_get(&h, i, i);
        // Missing values sort above every number, so one comparison catches them all.
        if (x >= MV_SYS) return MV_SYS;
        sum += x;
    }
    return sum;
}

double mat_elem(const char* name, int32_t i, int32_t j)
{
    mat_handle h;
    mat_lookup(name, &h);
    return mat_get(&h, i, j);
}

int32_t mat_gram_schmidt(const char* A, const char* B)
{
    mat_handle ha, hb;
    mat_lookup(A, &ha);
    mat_lookup(B, &hb);
    if (ha.rows != hb.rows) return 9999;
    const int32_t rows = ha.rows, ca = ha.cols, cb = hb.cols;
    if (rows == 0) return break_flag;
    // Both are worked on as dense copies and stored back only when every
    // row was independent.
    std::vector<double> a(static_cast<size_t>(rows) * ca), b(static_cast<size_t>(rows) * cb);
    mat_copy_out(&ha, a.data());
    mat_copy_out(&hb, b.data());
    auto ra = [&](int32_t i) { return a.data() + static_cast<size_t>(i) * ca; };
    auto rb = [&](int32_t i) { return b.data() + static_cast<size_t>(i) * cb; };
    for (int32_t k = 0; k < rows; ++k) {
        // Row k has already lost its components along the earlier rows, so s is the squared length
        // of what remains. With rows (3,4) and (5,0), the first has s = 25 and becomes (0.6,0.8).
        double s = 0;
        for (int32_t j = 0; j < ca; ++j) s += ra(k)[j] * ra(k)[j];
        if (s == 0) return k + 2;
        const double d = num_sqrt(s);
        for (int32_t j = 0; j < ca; ++j) ra(k)[j] /= d;
        for (int32_t j = 0; j < cb; ++j) rb(k)[j] /= d;
        // Removes row k from the later rows at once. Continuing the example, t = 3 turns (5,0)
        // into (3.2,-2.4), which the next pass scales by 1/4 to (0.8,-0.6).
        for (int32_t i = k + 1; i < rows; ++i) {
            double t = 0;
            for (int32_t j = 0; j < ca; ++j) t += ra(k)[j] * ra(i)[j];
            for (int32_t j = 0; j < ca; ++j) ra(i)[j] -= ra(k)[j] * t;
            for (int32_t j = 0; j < cb; ++j) rb(i)[j] -= rb(k)[j] * t;
        }
    }
    if (ca > 0 && !mat_store_block(A, MAT_DENSE, a.data(), ca, 0, rows - 1, 0, ca - 1)) return 950;
    if (cb > 0 && !mat_store_block(B, MAT_DENSE, b.data(), cb, 0, rows - 1, 0, cb - 1)) return 950;
    return break_flag;
}

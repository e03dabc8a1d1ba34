// The argument roles of the optimiser's kernels and their small services.
#include <cstdlib>
#include <cstring>

#include "numeric/lapack_bridge.h"
#include "trelm/builtins/estimation/tlb_mopt.h"

// The matrix test runs before the cast because p may be some other kind of object. No array test
// is made, so a view passes here, while mo_real_array turns one away.
bool mo_real(void* p)
{
    if (!tl_test_matrix(p)) return false;
    return tl_test_real(static_cast<tl_matrix*>(p));
}

bool mo_real_array(void* p)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    return tl_test_array(v) && tl_test_real(v);
}

// The address handed back points into the matrix's own data, so a write through it changes the
// caller's argument; the evaluators store the log likelihood this way.
bool mo_scalar(void* p, double** out)
{
    if (!mo_real_array(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(v)) return false;
    *out = static_cast<double*>(v->data);
    return true;
}

bool mo_flag(void* p, bool* on)
{
    double* x;
    if (!mo_scalar(p, &x)) return false;
    *on = *x != 0;
    return true;
}

// A missing value is nonzero, so mo_flag reads it as on; here it counts as off.
bool mo_skip(void* p, bool* on)
{
    double* x;
    if (!mo_scalar(p, &x)) return false;
    *on = *x != 0 && !mo_miss(*x);
    return true;
}

bool mo_index(void* p, int64_t* out)
{
    double* x;
    if (!mo_scalar(p, &x)) return false;
    const double d = *x;
    // Casting a double outside the int64_t range is undefined, so NaN and huge values are replaced
    // first. Other values are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(d) || d >= 4e18) *out = INT64_MAX / 4;
    else if (d <= -4e18) *out = INT64_MIN / 4;
    else *out = static_cast<int64_t>(std::trunc(d));
    return true;
}

// Success says only that p is a pointer scalar: the target may still be null, and its type is left
// for the caller to test.
bool mo_pointer(void* p, tl_matrix** target)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_scalar(v) || !tl_test_pointer(v)) return false;
    *target = mo_ptr_at(v, 0);
    return true;
}

bool mo_ptrvec(void* p)
{
    if (!tl_test_matrix(p)) return false;
    auto* v = static_cast<tl_matrix*>(p);
    return tl_test_array(v) && tl_test_pointer(v) && tl_test_vector(v);
}

bool mo_target(const tl_matrix* t) { return tl_test_matrix(t) && tl_test_real(t); }

bool mo_weight_target(const tl_matrix* t, int64_t N, bool one_row_ok)
{
    if (!tl_test_matrix(t) || !tl_test_array(t) || !tl_test_real(t) || !tl_test_colvector(t)) return false;
    // A caller that indexes the weights by observation must pass one_row_ok as false, or it would
    // read past a single row.
    if (t->u1 == N || (one_row_ok && t->u1 == 1)) return true;
    return mo_fail(3200);
}

mo_work::~mo_work() { free(p); }

bool mo_work::make(int64_t n)
{
    // The destructor frees a single block, so make is called once per object. A count of zero or
    // less asks for zero bytes, and even then a null result is an error.
    p = static_cast<double*>(tl_alloc_work(n > 0 ? n * int64_t(sizeof(double)) : 0));
    if (!p) return mo_fail(3900);
    if (n > 0) memset(p, 0, size_t(n) * sizeof(double));
    return true;
}

void mo_mirror_upper(double* a, int64_t k)
{
    for (int64_t i = 1; i < k; ++i)
        for (int64_t j = 0; j < i; ++j) a[i * k + j] = a[j * k + i];
}

bool mo_remake(tl_matrix* v, int32_t rows, int32_t cols)
{
    // A nonzero return means failure. An error code that is already set is kept; 3900 only fills
    // the gap.
    if (tl_resize(v, TL_REAL, 0, rows, cols)) {
        if (!tl_errcode) tl_errcode = 3900;
        return false;
    }
    return true;
}

void mo_zero(tl_matrix* v)
{
    const int64_t n = int64_t(v->u1) * v->u2;
    if (n > 0) memset(v->data, 0, size_t(n) * sizeof(double));
}

tl_matrix* mo_new_zero(int32_t rows, int32_t cols)
{
    tl_matrix* r = tl_new_matrix(TL_REAL, rows, cols);
    if (!r) {
        tl_errcode = 3996;
        return nullptr;
    }
    mo_zero(r);
    return r;
}

// The comparison is by address. Call it before resizing an output, because resizing one that is
// also an input would destroy data the pass has yet to read.
bool mo_outputs_apart(int32_t m, std::span<const int32_t> outs, std::span<const tl_matrix* const> targets)
{
    for (int32_t o : outs) {
        const void* a = tl_arg_any(m, o);
        for (int32_t j = 1; j <= m; ++j)
            if (j != o && tl_arg_any(m, j) == a) return mo_fail(3300);
        for (const tl_matrix* t : targets)
            if (t == a) return mo_fail(3300);
    }
    return true;
}

// Narrow rows gain nothing from the blocked update; few observations do
// not fill a block.
bool mo_symacc::init(int32_t k, double* h, int64_t nobs, int32_t stride)
{
    K = k;
    // A stride above k makes H the leading k x k block of a wider matrix, as the ordered models
    // need.
    ld = stride > 0 ? stride : k;
    H = h;
    blas = k >= 8 && nobs >= 4 * int64_t(MO_BLOCK);
    // The first MO_BLOCK rows hold the terms that flush adds, the second MO_BLOCK rows those it
    // subtracts.
    if (blas && !buf.make(2 * int64_t(MO_BLOCK) * k)) return false;
    return true;
}

// Must run after the last add, or rows still in the buffer never reach H.
void mo_symacc::flush()
{
    if (!blas) return;
    // The rows of a block are the columns of a column-major K x n matrix;
    // the lower triangle of a column-major result is the upper one of the
    // row-major H.
    const la_int n = K, ldc = ld;
    const double one = 1.0, minus = -1.0;
    if (npos > 0) {
        const la_int k = npos;
        dsyrk_("L", "N", &n, &k, &one, buf.p, &n, &one, H, &ldc, 1, 1);
    }
    if (nneg > 0) {
        const la_int k = nneg;
        dsyrk_("L", "N", &n, &k, &minus, buf.p + int64_t(MO_BLOCK) * K, &n, &one, H, &ldc, 1, 1);
    }
    npos = nneg = 0;
}

// The optimiser's kernels: the loops over observations that the optimiser's
// library code hands to compiled code. Linear predictors and their held
// columns (tlb_mopt_xb), score and cross-product sums, plain and by group
// (tlb_mopt_sum), the binary, ordered and multinomial model evaluators
// (tlb_mopt_eval; the binary models' term per observation is
// the estimation engine's) and the two derivative loops of the
// instrumental-variables probit (tlb_mopt_ivp).
//
// What they share is here: the argument roles and their checks (each stores
// its code and gives false), the reader of regressors that takes array rows
// in place and view rows through the accessor, and the Break poll counted
// by blocks of rows.
//
// A failed evaluation is not an error: the value argument becomes missing
// and the call succeeds. Misuse of the interface is a run-time error.
#pragma once
#include <cmath>
#include <cstdint>
#include <span>

#include "core/events.h"
#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_view.h"

std::span<const tlb_row> tlb_mopt_rows();

void tlb__mopt_xb(int32_t m);
void tlb__mopt_xbmat(int32_t m);
void tlb__mopt_holdxbi(int32_t m);
void tlb__mopt_unholdxbi(int32_t m);
void tlb__mopt_xbdelta(int32_t m);
void tlb__mopt_vecsum(int32_t m);
void tlb__mopt_oldvecsum(int32_t m);
void tlb__mopt_matsum_xx(int32_t m);
void tlb__mopt_oldmatsum_xx(int32_t m);
void tlb__mopt_matsum_xy(int32_t m);
void tlb__mopt_oldmatsum_xy(int32_t m);
void tlb__mopt_matbysum_xx(int32_t m);
void tlb__mopt_matbysum_xy(int32_t m);
void tlb__mopt_logit_d2(int32_t m);
void tlb__mopt_logit_e2(int32_t m);
void tlb__mopt_probit_d2(int32_t m);
void tlb__mopt_probit_e2(int32_t m);
void tlb__mopt_ologit_d2(int32_t m);
void tlb__mopt_ologit_e2(int32_t m);
void tlb__mopt_oprobit_d2(int32_t m);
void tlb__mopt_oprobit_e2(int32_t m);
void tlb__mopt_mlogit_d2(int32_t m);
void tlb__mopt_mlogit_e2(int32_t m);
void tlb___ivfprobit_DlnrDV_loop(int32_t m);
void tlb___ivfprobit_DxbDV_loop(int32_t m);

// --- argument roles -------------------------------------------------------------

// A real matrix or view (3102, 3253).
bool mo_real(void* p);
// A real array (3102, 3103, 3253).
bool mo_real_array(void* p);
// A real 1 x 1 array (3102, 3103, 3253, 3204); *out points at its element.
bool mo_scalar(void* p, double** out);
// A flag: set when nonzero, missing included.
bool mo_flag(void* p, bool* on);
// The optional skip flag: set when nonzero and below missing.
bool mo_skip(void* p, bool* on);
// An index, truncated toward zero (missing lies beyond every count).
bool mo_index(void* p, int64_t* out);
// A 1 x 1 pointer (3102, 3204, 3257); *target is its element, maybe null.
bool mo_pointer(void* p, tl_matrix** target);
// A pointer vector (3102, 3103, 3257, 3201).
bool mo_ptrvec(void* p);
// Element k of a pointer vector.
inline tl_matrix* mo_ptr_at(const tl_matrix* v, int64_t k) { return static_cast<tl_matrix**>(v->data)[k]; }
// The target of a data pointer: a real matrix or view (3102, 3253).
bool mo_target(const tl_matrix* t);
// The target of a weight pointer: a real column array (3102, 3103, 3253,
// 3203) of N rows, or of one row when one_row_ok (3200).
bool mo_weight_target(const tl_matrix* t, int64_t N, bool one_row_ok);

// Stores code and gives false.
inline bool mo_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

constexpr double MO_MISS = MV_SYS;
inline bool mo_miss(double x) { return x >= MV_SYS; }

// --- reading the data -------------------------------------------------------------

// A real value read by (row, column) or by linear index: arrays in place,
// views through their accessor. Absent (null) reads as 0 columns.
struct mo_data {
    const tl_matrix* m = nullptr;
    const double* d = nullptr;
    int32_t rows = 0;
    int32_t cols = 0;
    void set(const tl_matrix* v)
    {
        m = v;
        rows = v ? v->u1 : 0;
        cols = v ? v->u2 : 0;
        d = v && v->cu3 == 0 ? static_cast<const double*>(v->data) : nullptr;
    }
    bool given() const { return m != nullptr; }
    double at(int64_t r, int32_t j) const
    {
        return d ? d[r * cols + j] : tl_view_get_real(m, static_cast<int32_t>(r), j);
    }
    double lin(int64_t k) const { return d ? d[k] : tl_view_get_lin(m, k); }
    // Row r: in place for an array, else copied into buf (cols doubles).
    const double* row(int64_t r, double* buf) const
    {
        if (d) return d + r * cols;
        for (int32_t j = 0; j < cols; ++j) buf[j] = tl_view_get_real(m, static_cast<int32_t>(r), j);
        return buf;
    }
};

// A real value written by (row, column) or linear index.
inline void mo_put(tl_matrix* v, int64_t r, int32_t j, double x)
{
    if (v->cu3 == 0) static_cast<double*>(v->data)[r * v->u2 + j] = x;
    else tl_view_put_real(v, static_cast<int32_t>(r), j, x);
}

// --- Break ------------------------------------------------------------------------

// Counts n observations of work at once and polls at the limit; true (code
// 1 stored) when Break was pressed. Loops that poll per observation call it
// with 1; the blocked paths call it once per block, which keeps the poll
// rate while leaving the inner loops free of calls.
inline bool mo_break(int64_t n)
{
    poll_counter += static_cast<int32_t>(n > INT32_MAX / 2 ? INT32_MAX / 2 : n);
    if (poll_counter >= poll_every_fast) util_poll_events();
    if (!break_flag) return false;
    tl_errcode = 1;
    return true;
}

// Zero-filled work space of n doubles (3900 reported by the allocator).
struct mo_work {
    double* p = nullptr;
    mo_work() = default;
    mo_work(const mo_work&) = delete;
    mo_work& operator=(const mo_work&) = delete;
    ~mo_work();
    bool make(int64_t n);
};

// The lower triangle of a row-major k x k matrix from its upper one.
void mo_mirror_upper(double* a, int64_t k);

// Resizes v to a real rows x cols array (its code on failure).
bool mo_remake(tl_matrix* v, int32_t rows, int32_t cols);
// Sets every element of a real array to 0.
void mo_zero(tl_matrix* v);
// A new zero-filled rows x cols real array (3996 when it cannot be made).
tl_matrix* mo_new_zero(int32_t rows, int32_t cols);

// An output the call re-makes must not also be an argument the call reads:
// re-making it would move that argument's data under the kernel (3300).
// targets lists further matrices read through pointers.
bool mo_outputs_apart(int32_t m, std::span<const int32_t> outs, std::span<const tl_matrix* const> targets);

// H += d x x' over the upper triangle of a row-major K x K matrix, one
// observation at a time. With blas set (wide rows, many observations) rows
// are gathered as sqrt(|d|) x into blocks, positive and negative d apart,
// and each block is added by the BLAS's symmetric rank-k update; the sums
// agree with the row loop to rounding. flush() adds what is gathered.
struct mo_symacc {
    int32_t K = 0;
    int32_t ld = 0;  // the row stride of H (H may be a block of a larger matrix)
    double* H = nullptr;
    bool blas = false;
    int32_t npos = 0, nneg = 0;
    mo_work buf;  // two blocks of MO_BLOCK rows of K
    bool init(int32_t k, double* h, int64_t nobs, int32_t stride = 0);
    void add(const double* x, double d)
    {
        if (!blas) {
            for (int32_t i = 0; i < K; ++i) {
                const double t = d * x[i];
                double* hi = H + int64_t(i) * ld;
                hi[i] += x[i] * t;
                for (int32_t j = i + 1; j < K; ++j) hi[j] += x[j] * t;
            }
            return;
        }
        const bool pos = d > 0;
        const double s = std::sqrt(pos ? d : -d);
        double* a = buf.p + (pos ? int64_t(npos) : int64_t(MO_BLOCK) + nneg) * K;
        for (int32_t i = 0; i < K; ++i) a[i] = s * x[i];
        if ((pos ? ++npos : ++nneg) == MO_BLOCK) flush();
    }
    void flush();
    static constexpr int32_t MO_BLOCK = 1024;
};

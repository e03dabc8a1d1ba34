// The argument roles every generalized SEM kernel shares, checked one way.
//
// Contract: each check takes the argument as it lies on the stack
// (tl_arg_any), tests it in the order written beside it, stores the code
// of the first failure in tl_errcode and gives false; on success it gives
// true and hands back what the kernel needs (a value, the data pointer, N).
// Nothing here writes into an argument, so a handler that runs every check
// before its loop leaves all outputs unchanged when one fails.
//
// Codes: 3102 not a Trelm value (a function), 3103 a view where an array is
// needed, 3204 not 1 x 1, 3203 not one column, 3202 not one row, 3253 not
// real, 3200 rows or columns that disagree.
//
// Outputs and per-observation inputs are real arrays (views refused); only
// gsa_real_matrix and gsa_reader accept a view, for the few arguments that
// may be one (covariates, a response read from the dataset).
#pragma once
#include <cstdint>

#include "core/events.h"
#include "core/missing.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/vm/tlv_view.h"

// --- values --------------------------------------------------------------------

// The family-link id of a real value: missing, not above 0, or not below 28
// gives 28 (no family); any other value is truncated toward zero.
int gsem_id_of(double v);
// The derivative order of a real value: truncated to an integer and only
// its low 8 bits kept (so -1 gives 255). A value outside the int range,
// missing included, has no low bits and gives 0.
int gsem_order_of(double v);
// Columns of the response y for an id: 3 for the survival ids 8, 9, 10, 15,
// 16, 17, 18; 4 for id 11; 1 for every other id (28 included).
int gsem_y_cols(int id);
inline bool gsem_survival_id(int id) { return gsem_y_cols(id) == 3; }
inline bool gsem_binomial_id(int id) { return id >= 4 && id <= 6; }

inline bool gsa_miss(double x) { return x >= MV_SYS; }
// Neither missing nor an infinity, a NaN or a number as large as missing.
inline bool gsa_finite(double x) { return x < MV_SYS && x > -MV_SYS; }

// --- checks ----------------------------------------------------------------------

// A Trelm value that is an array (3102, 3103).
bool gsa_array(void* p, tl_matrix** out);
// A real array (3102, 3103, 3253).
bool gsa_real_array(void* p, tl_matrix** out);
// A real matrix, a view allowed (3102, 3253).
bool gsa_real_matrix(void* p, tl_matrix** out);
// A real 1 x 1 array (3102, 3103, 3204, 3253); its value in *v.
bool gsa_scalar(void* p, double* v);
// The family-link id: gsa_scalar, then gsem_id_of.
bool gsa_id(void* p, int* id);
// The derivative order: gsa_scalar, then gsem_order_of.
bool gsa_order(void* p, int* order);

// A real column array of N rows (3102, 3103, 3203, 3253, 3200); N < 0 takes
// any number of rows.
bool gsa_col(void* p, int32_t N, double** out);
// A real array of N rows and c columns (3102, 3103, 3253, 3200); N < 0 or
// c < 0 leaves that count free.
bool gsa_mat(void* p, int32_t N, int32_t c, double** out);
// A real row array of c columns (3102, 3103, 3202, 3253, 3200); c < 0
// leaves the count free.
bool gsa_row(void* p, int32_t c, double** out);

// The response y for an id, whose rows set *N. One column: a real column
// array (3102, 3103, 3203, 3253). Several (gsem_y_cols): an array
// (3102, 3103) of that many columns (3200), real (3253).
bool gsa_y(void* p, int id, int32_t* N, const double** out);
// The same for a layout of cols columns that the kernel names itself.
bool gsa_y_cols(void* p, int cols, int32_t* N, const double** out);

// Ids 4 to 6 without their denominators: 3300 with the message shown at
// once. True when the call may go on.
bool gsa_denom_given(int id, bool given);

// Shows text at once with code (tl_fail_msg) and gives false.
bool gsa_fail_msg(int32_t code, const char* text);

// --- reading a real matrix or view -------------------------------------------------

// Element (r, j) of a real matrix that may be a view: arrays read in place,
// views through their accessor.
struct gsa_reader {
    const tl_matrix* m = nullptr;
    const double* d = nullptr;
    int32_t cols = 0;
    void set(const tl_matrix* v)
    {
        m = v;
        cols = v->u2;
        d = v->cu3 == 0 ? static_cast<const double*>(v->data) : nullptr;
    }
    double at(int64_t r, int32_t j) const
    {
        return d ? d[r * cols + j] : tl_view_get_real(m, static_cast<int32_t>(r), j);
    }
};

// --- the poll ---------------------------------------------------------------------

// Steps between event polls: the kernels' rate, and the Laplace kernel's.
constexpr int32_t GSA_POLL = 1000;
constexpr int32_t GSA_POLL_LAP = 100;

// One observation's step: counts it on the engine's poll counter, runs the
// event poll at limit, then tests Break; true (code 1 stored) when the
// kernel must stop.
inline bool gsa_poll(int32_t limit)
{
    if (++poll_counter >= limit) util_poll_events();
    if (!break_flag) return false;
    tl_errcode = 1;
    return true;
}

// --- work space, whole numbers and vech positions (index, ordinal, Gaussian,
// structural and residual kernels) ---------------------------------------------
#include <cmath>
#include <cstdlib>

#include "core/mem_alloc.h"

// A work block of n elements from mem_alloc, freed on every path. ok() is
// false (3900 stored) when it could not be had.
template <class T>
class gsa_work {
public:
    explicit gsa_work(int64_t n)
        : p_(static_cast<T*>(n >= 0 && n <= MEM_ALLOC_MAX / int64_t(sizeof(T)) ? mem_alloc(n * int64_t(sizeof(T))) : nullptr))
    {
        if (!p_) tl_errcode = 3900;
    }
    ~gsa_work() { std::free(p_); }
    gsa_work(const gsa_work&) = delete;
    gsa_work& operator=(const gsa_work&) = delete;
    bool ok() const { return p_ != nullptr; }
    T* get() const { return p_; }
    T& operator[](int64_t k) const { return p_[k]; }

private:
    T* p_;
};

// A whole number: not missing and equal to its truncation.
inline bool gsa_whole(double x) { return !gsa_miss(x) && x == std::trunc(x); }

// The 0-based place of element (r, c), 0-based, in the vech row of an
// n x n symmetric matrix (its lower triangle column by column).
inline int64_t gsem_vech_pos(int64_t n, int64_t r, int64_t c)
{
    const int64_t lo = r < c ? r : c, hi = r < c ? c : r;
    return hi + n * lo - lo * (lo + 1) / 2;
}

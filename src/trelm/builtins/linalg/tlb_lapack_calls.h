// The LA_ built-ins: one built-in per LAPACK routine (and DGBMV of the
// BLAS), taking the routine's own argument list. Trelm code puts its arrays
// into LAPACK order with _flopin() first; each argument is handed over in
// place, the outputs are written into the caller's arguments, and INFO is
// left to the caller. A refused argument is reported as
// "parameter K is invalid." with 3930.
//
// tlb_lapi_frame is what every member shares: the argument classes (option
// letters, integers, dimensions with their defaults, flags, reals, arrays,
// outputs, workspace pairs, integer arrays copied through buffers), the
// guarded call in quiet mode and the delivery of INFO and scalar outputs.
// Each member reads its arguments in the order its routine lists them and
// stops at the first refusal.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/events.h"
#include "numeric/lapack_routines.h"
#include "trelm/builtins/tlb_row.h"
#include "trelm/vm/tlv_value.h"

std::span<const tlb_row> tlb_lapi_rows();

namespace tlb_lapi {

// The element type of a member's arrays: complex for the Z twins.
constexpr int16_t la_eltype(bool cx) { return cx ? TL_COMPLEX : TL_REAL; }

// A missing Integer: the most negative integer, which the routines refuse.
constexpr la_int LA_MISSING = -2147483647 - 1;

class frame {
public:
    frame(int32_t argc, const char* name);
    frame(const frame&) = delete;
    frame& operator=(const frame&) = delete;

    tl_matrix* at(int k) const;
    int32_t rows(int k) const { return at(k)->u1; }
    int32_t cols(int k) const { return at(k)->u2; }
    double* ptr(int k) const { return static_cast<double*>(at(k)->data); }

    // The parameter line for position k (3930); gives false.
    bool bad(int k);
    // bad(k) unless ok.
    bool need(bool ok, int k) { return ok || bad(k); }

    // Option: a one-character string from letters (either case when
    // anycase); *out is the upper-case letter.
    bool option(int k, const char* letters, bool anycase, char* out);
    // A real 1 x 1 array argument (Integer, Dimension, Flag, Real).
    bool scalar(int k, double* out);
    // Integer: truncated toward zero; missing is LA_MISSING; beyond the
    // 32-bit range refused.
    bool integer(int k, la_int* out);
    bool real(int k, double* out) { return scalar(k, out); }
    // Flag: missing is false, nonzero true.
    bool flag(int k, la_int* out);
    // Dimension read before its array: a missing or negative value takes
    // actual, and it must then equal actual (else refused at k).
    bool dim_is(int k, la_int* v, int32_t actual)
    {
        if (*v < 0) *v = actual;
        return need(*v == actual, k);
    }
    // Dimension read after its array: integer(), then dim_is().
    bool dim(int k, la_int* v, int32_t actual) { return integer(k, v) && dim_is(k, v, actual); }

    // Array of the element type (complex when cx): its codes alone
    // (3102, 3103, 3001, 3253 or 3252), no parameter line.
    bool array(int k, bool cx);
    // A row vector Array of exactly n elements (checked as array first).
    bool row_array(int k, bool cx, int64_t n) { return array(k, cx) && row_shape(k, n); }
    bool row_shape(int k, int64_t n) { return need(rows(k) == 1 && cols(k) == n, k); }
    // rows(k) == r and cols(k) == c, else refused at pos.
    bool shape(int k, int64_t r, int64_t c, int pos) { return need(rows(k) == r && cols(k) == c, pos); }

    // Output: any array, made r x c of the type (reused when it already is
    // exactly that); a function, a view, a size out of range or a matrix
    // given at another place too (which re-making it would pull from under
    // the routine) is refused at k before anything is changed. Before the
    // first output is made, a view at any place but an Option's is refused
    // at its place, so that no output is changed by a call that a view
    // further on ends.
    bool output(int k, int16_t type, int64_t r, int64_t c);
    // An output that must exist as a matrix: a function or a view refused.
    bool output_ok(int k);
    // Scalar output (1 x 1 real) whose value the routine writes into a
    // local that starts at init; stored after the call.
    la_int* scalar_out(int k, la_int init = 0);
    // INFO: a scalar output stored after every call (0 after a Break).
    la_int* info(int k);

    // Workspace pair WORK (kw), LWORK (kl): LWORK below 1 or missing asks
    // for a query (-1, WORK 1 x 1), else WORK is 1 x LWORK.
    bool workspace(int kw, int kl, bool cx);
    la_int lwork = 0;
    double* work = nullptr;

    // Integer arrays passed through buffers of la_int, written back after
    // the call. Each gives null after failing (3010).
    enum class back { logical, integer, first };
    la_int* buffer(int k, int64_t n, back how);
    // SELECT: the buffer holds 1 where the Trelm element is nonzero
    // (missing included), else 0.
    la_int* select(int k, int64_t n);
    // A buffer nobody sees (IWORK of the drivers).
    la_int* scratch(int64_t n);

    // The guarded call in quiet mode; afterwards the buffers go back, the
    // scalar outputs and INFO are stored, a Break fails with 1 and a
    // negative INFO with the parameter line. On success the arguments are
    // released and the empty result pushed.
    // A routine without INFO (DGBMV) that refuses an argument is reported
    // at the position its parameter-error hook was given.
    template <class F>
    void call(F&& routine)
    {
        bool early;
        {
            lapack_guard guard(true);
            lapack_param_position = 0;
            routine();
            early = guard.status() != 0 || break_flag != 0;
        }
        end_call(early);
    }

private:
    void end_call(bool early);

    struct buf_rec {
        int k = 0;
        back how = back::logical;
        std::vector<la_int> data;
    };
    // The views among the arguments, each refused at its place, unless an
    // Option (read through the view) stands there; false after a refusal.
    bool no_views_beyond_options();

    int32_t argc_;
    uint64_t options_ = 0;     // the places read as Options
    bool views_checked_ = false;
    std::array<buf_rec, 4> bufs_;
    int nbufs_ = 0;
    std::vector<la_int> scratch_;
    std::array<int, 4> scal_k_{};
    std::array<la_int, 4> scal_v_{};
    int nscal_ = 0;
    int info_k_ = 0;
    la_int info_v_ = 0;
};

// The members, one per routine.
void tlb_LA_DGEHRD(int32_t);
void tlb_LA_ZGEHRD(int32_t);
void tlb_LA_DORGHR(int32_t);
void tlb_LA_ZUNGHR(int32_t);
void tlb_LA_DGEBAL(int32_t);
void tlb_LA_ZGEBAL(int32_t);
void tlb_LA_DGEBAK(int32_t);
void tlb_LA_ZGEBAK(int32_t);
void tlb_LA_DHSEQR(int32_t);
void tlb_LA_ZHSEQR(int32_t);
void tlb_LA_DGEEV(int32_t);
void tlb_LA_ZGEEV(int32_t);
void tlb_LA_DGEES(int32_t);
void tlb_LA_ZGEES(int32_t);
void tlb_LA_DGGBAL(int32_t);
void tlb_LA_ZGGBAL(int32_t);
void tlb_LA_DGGBAK(int32_t);
void tlb_LA_ZGGBAK(int32_t);
void tlb_LA_DGGHRD(int32_t);
void tlb_LA_ZGGHRD(int32_t);
void tlb_LA_DHGEQZ(int32_t);
void tlb_LA_ZHGEQZ(int32_t);
void tlb_LA_DSYEVX(int32_t);
void tlb_LA_ZHEEVX(int32_t);
void tlb_LA_DLAMCH(int32_t);
void tlb_LA_DGBMV(int32_t);
void tlb_LA_DHSEIN(int32_t);
void tlb_LA_ZHSEIN(int32_t);
void tlb_LA_DTREVC(int32_t);
void tlb_LA_ZTREVC(int32_t);
void tlb_LA_DTRSEN(int32_t);
void tlb_LA_ZTRSEN(int32_t);
void tlb_LA_DTGEVC(int32_t);
void tlb_LA_ZTGEVC(int32_t);
void tlb_LA_DTGSEN(int32_t);
void tlb_LA_ZTGSEN(int32_t);

}  // namespace tlb_lapi

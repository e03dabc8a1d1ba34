// The frame every built-in handler follows: its arguments on the operand
// stack, the name that a traceback prints for it, the element-type and
// shape tests with their codes, the dimension rule for counts, the release
// of the arguments, the four ways of delivering one result, and the Break
// poll.
//
// A handler with m arguments finds argument 1 deepest (m - 1 entries below
// the top) and argument m on top. It sets its name first (tl_bi_begin),
// checks in the order its built-in states, and either delivers exactly one
// result and clears the name (tl_bi_end, done by the delivery helpers) or
// stores an error code and returns with every argument left on the stack
// and the name still set: the machine then prints the traceback line under
// that name and releases the arguments itself.
//
// The tests below store their code in tl_errcode and give false when they
// fail, so that a check reads `if (!tl_test_real(x)) return;`.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vm.h"
#include "trelm/vm/tlv_vmstate.h"

// --- arguments and the name ------------------------------------------------

// Argument k (1-based) of a handler called with m arguments.
inline void* tl_arg_any(int32_t m, int32_t k) { return tl_stk.top[k - m]; }
inline tl_matrix* tl_arg(int32_t m, int32_t k) { return static_cast<tl_matrix*>(tl_stk.top[k - m]); }

// An argument reader that stands in a default for an argument not given
// never touches the stack for it, so a handler that asks for more
// arguments than its row lets a caller pass would go unseen. While
// tl_arg_reach points somewhere (an arity probe sets it; a session never
// does), such readers note there the highest argument asked for, 1-based,
// whether or not it was given. tl_arg_given is the plain test of that kind.
extern int32_t* tl_arg_reach;
inline void tl_note_reach(int32_t k)
{
    if (tl_arg_reach && k > *tl_arg_reach) *tl_arg_reach = k;
}
// Whether argument k (1-based) was passed to a handler of m arguments.
inline bool tl_arg_given(int32_t m, int32_t k)
{
    tl_note_reach(k);
    return k <= m;
}

// The name printed for errors of the running built-in ("rows()").
inline void tl_bi_begin(const char* name) { tl_regs.bi_name = name; }
inline void tl_bi_end() { tl_regs.bi_name = nullptr; }

// Stores code and gives false.
inline bool tl_bi_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

// --- tests -------------------------------------------------------------------

// Matrix test: a function object fails with 3102.
inline bool tl_test_matrix(const void* v) { return !tl_is_function(v) || tl_bi_fail(3102); }
// Array test: a view fails with 3103.
inline bool tl_test_array(const tl_matrix* v) { return v->cu3 == 0 || tl_bi_fail(3103); }

// Element-type tests.
inline bool tl_test_real(const tl_matrix* v) { return v->cu2 == TL_REAL || tl_bi_fail(3253); }
inline bool tl_test_numeric(const tl_matrix* v)
{
    return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX || tl_bi_fail(3251);
}
inline bool tl_test_complex(const tl_matrix* v) { return v->cu2 == TL_COMPLEX || tl_bi_fail(3252); }
inline bool tl_test_string(const tl_matrix* v) { return v->cu2 == TL_STRING || tl_bi_fail(3254); }
inline bool tl_test_real_or_string(const tl_matrix* v)
{
    return v->cu2 == TL_REAL || v->cu2 == TL_STRING || tl_bi_fail(3255);
}
inline bool tl_test_numeric_or_string(const tl_matrix* v)
{
    return v->cu2 == TL_REAL || v->cu2 == TL_COMPLEX || v->cu2 == TL_STRING || tl_bi_fail(3256);
}
inline bool tl_test_pointer(const tl_matrix* v) { return v->cu2 == TL_POINTER || tl_bi_fail(3257); }

// Shape tests.
inline bool tl_test_scalar(const tl_matrix* v) { return (v->u1 == 1 && v->u2 == 1) || tl_bi_fail(3204); }
inline bool tl_test_vector(const tl_matrix* v) { return v->u1 == 1 || v->u2 == 1 || tl_bi_fail(3201); }
inline bool tl_test_rowvector(const tl_matrix* v) { return v->u1 == 1 || tl_bi_fail(3202); }
inline bool tl_test_colvector(const tl_matrix* v) { return v->u2 == 1 || tl_bi_fail(3203); }
inline bool tl_test_square(const tl_matrix* v) { return v->u1 == v->u2 || tl_bi_fail(3205); }
inline bool tl_test_same_shape(const tl_matrix* a, const tl_matrix* b)
{
    return (a->u1 == b->u1 && a->u2 == b->u2) || tl_bi_fail(3200);
}

// --- counts and scalars --------------------------------------------------------

constexpr int32_t TL_MAX_DIM = 2147483620;  // the largest row or column count

// Dimension rule: a count given as a real is accepted when it is not
// missing and lies from 0 to 2147483620; the count is d truncated toward
// zero. tl_dim_ok gives false (nothing stored); tl_dim_arg stores 3300 and
// gives 0 on failure, so its callers test tl_errcode.
bool tl_dim_ok(double d, int32_t* out);
int32_t tl_dim_arg(double d);

// Element k (row-major) of a real value as a double: an array read
// directly, a view through its accessor.
double tl_real_at(const tl_matrix* v, int64_t k);

// A real 1 x 1 argument: matrix, real and 1 x 1 tests in that order, then
// its value in *out (a view read through its accessor after the op.var
// test). With array set the array test comes after the matrix test.
bool tl_arg_real_scalar(void* v, bool array, double* out);

// Rounds to the nearest integer, halves up; a missing value gives
// 2147483647 and values are clamped to the int32 range.
int32_t tl_round_int(double d);

// --- release and result delivery ---------------------------------------------

// Releases the m arguments, top first.
void tl_release_args(int32_t m);

// (a) Scalar push: release the arguments, push a new 1 x 1 and clear the
// name. Each gives false when the push failed (3998, or 3900 from the
// allocator).
bool tl_result_real(int32_t m, double x);
bool tl_result_str(int32_t m, const char* bytes, int64_t n);
// (b) Empty result: release the arguments, push a 0 x 0 real.
bool tl_result_empty(int32_t m);
// (c) Replacement: release the arguments and put r, a new value with count
// 0, in the slot of the first one (with one reference).
void tl_result_replace(int32_t m, tl_matrix* r);  // 3998 on a full stack
// (d) Reuse: the argument is the result; the stack stays as it is.
inline void tl_result_reuse() { tl_bi_end(); }

// Whether a handler may change its argument in place: the stack holds its
// only reference and it is an array.
inline bool tl_is_sole_array(const tl_matrix* v) { return v->lc == 1 && v->cu3 == 0; }

// --- Break -----------------------------------------------------------------------

// Break poll: counts one unit, runs the event pass at the poll limit and,
// when Break was pressed, stores 1 and gives true.
bool tl_break_poll();

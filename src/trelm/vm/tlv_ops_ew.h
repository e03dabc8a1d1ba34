// The elementwise (colon) operators of the virtual machine: :+ :- :* :/ :^
// compute, :== :!= :> :>= :< :<= compare and :& :| combine truth values,
// element by element. A scalar, a row or a column stretches across the other
// operand (x :* w with a column w scales each row of x). Each handler takes
// its operands from the top of the stack (left below, right on top) and
// leaves the result in their place; on failure it sets the error code and
// leaves both operands where they were. The built-in name register is left
// alone, so errors are reported under the running function's name.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

// The broadcast cases, in the order they are tested.
enum tl_ew_case : int32_t {
    TL_EW_SAME = 1,        // same shape
    TL_EW_RIGHT_ROW = 2,   // right is a row of the left's width
    TL_EW_RIGHT_COL = 3,   // right is a column of the left's height
    TL_EW_LEFT_ROW = 4,    // left is a row of the right's width
    TL_EW_LEFT_COL = 5,    // left is a column of the right's height
    TL_EW_RIGHT_ONE = 6,   // right is 1 x 1
    TL_EW_LEFT_ONE = 7,    // left is 1 x 1
};

// The broadcast case of two shapes with the result's shape; -1 after
// setting 3200 when no case applies.
int32_t tl_ew_conform(const tl_matrix* a, const tl_matrix* b, int32_t* rows, int32_t* cols);

using tl_ew_real_kernel = double (*)(double, double);
// (left re, left im, right re, right im) -> (re, im).
using tl_ew_cx_kernel = void (*)(double*, double*, double, double, double, double);
using tl_ew_str_kernel = bool (*)(const void*, const void*);

// The drivers, on the two operands on top of the stack.
void tl_ew_real(tl_ew_real_kernel k);
void tl_ew_numeric(tl_ew_real_kernel k, tl_ew_cx_kernel kc);
void tl_ew_compare(tl_ew_real_kernel k, tl_ew_str_kernel ks);
// String repetition: s is the string operand, n the count operand.
void tl_ew_str_repeat(tl_matrix* n, tl_matrix* s);
// The element equalities of :== (negate 0) and :!= (negate 1).
void tl_ew_eq_complex(tl_matrix* a, tl_matrix* b, int negate);
void tl_ew_eq_complex_view(tl_matrix* view, tl_matrix* cx, int negate);
void tl_ew_eq_struct(tl_matrix* a, tl_matrix* b, int negate);
void tl_ew_eq_class(tl_matrix* a, tl_matrix* b, int negate);

void tl_op_ew_add();  // 70
void tl_op_ew_sub();  // 61
void tl_op_ew_mul();  // 62
void tl_op_ew_div();  // 63
void tl_op_ew_pow();  // 77
void tl_op_ew_eq();   // 64
void tl_op_ew_ne();   // 69
void tl_op_ew_gt();   // 68
void tl_op_ew_ge();   // 65
void tl_op_ew_lt();   // 67
void tl_op_ew_le();   // 66
void tl_op_ew_and();  // 60
void tl_op_ew_or();   // 59

// Puts this module's handlers into the table.
void tl_ops_ew_fill(tl_op_handler* table);

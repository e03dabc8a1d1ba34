// Products and reshaping operators of the virtual machine: * (matrix
// product, scaling by a scalar, string repetition), the Kronecker product
// #, the postfix transpose ' (conjugating complex values), the range
// vectors .. and :: and the pointer cast. Each handler takes its operands
// from the top of the operand stack and leaves its result in their place;
// on failure it sets the error code (the range operators have already
// removed their operands by then).
#pragma once
#include "trelm/vm/tlv_vm.h"

void tl_op_mul();        // 21  "*"
void tl_op_kron();       // 86  "#"
void tl_op_transpose();  // 72  postfix "'"
void tl_op_range_row();  // 87  ".."
void tl_op_range_col();  // 88  "::"
void tl_op_to_ptr();     // 154 (pointer) cast

// The real matrix product y = a b of two real arrays, a n x m and b m x p,
// into the real n x p array y that the caller made. Y[i,j] is "." when row
// i of a or column j of b holds a missing value, else the sum over k
// ascending of the nonzero-factor terms a[i,k] b[k,j], "." when it is not
// finite. A Break sets error 1 and leaves y partly filled.
void tl_matmul_real(tl_matrix* y, const tl_matrix* a, const tl_matrix* b);

// The steps of *: each takes its two operands (the order given, whichever
// stack entry each is) and places the result on the stack itself.
void tl_str_repeat(tl_matrix* count, tl_matrix* text);
void tl_mul_scalar_real(tl_matrix* scalar, tl_matrix* m);
void tl_mul_scalar_cx(tl_matrix* scalar, tl_matrix* m);

// The worker of .. (row) and :: (column).
void tl_range_vector(bool column);

// Puts this module's handlers into the table.
void tl_ops_mul_fill(tl_op_handler* table);

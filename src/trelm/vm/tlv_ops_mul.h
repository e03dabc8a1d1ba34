// Products and reshaping operators of the virtual machine: * (matrix
// product, scaling by a scalar, string repetition), the Kronecker product
// #, the postfix transpose ' (conjugating complex values), the range
// vectors .. and :: and the pointer cast. Each handler takes its operands
// from the top of the operand stack and leaves its result in their place;
// on failure it sets the error code (the range operators have already
// removed their operands by then).
#pragma once
#include "trelm/vm/tlv_matmul.h"
#include "trelm/vm/tlv_vm.h"

void tl_op_mul();        // 21  "*"
void tl_op_kron();       // 86  "#"
void tl_op_transpose();  // 72  postfix "'"
void tl_op_range_row();  // 87  ".."
void tl_op_range_col();  // 88  "::"
void tl_op_to_ptr();     // 154 (pointer) cast

// The steps of *: each takes its two operands (the order given, whichever
// stack entry each is) and places the result on the stack itself.
void tl_str_repeat(tl_matrix* count, tl_matrix* text);
void tl_mul_scalar_real(tl_matrix* scalar, tl_matrix* m);
void tl_mul_scalar_cx(tl_matrix* scalar, tl_matrix* m);

// * of the two operands on top where ta (tb) says that the left (right)
// operand stands for its transpose: the value and the errors of
// transposing them first and then multiplying, the transposes left to
// the BLAS call where the product allows (x'x of the same real value by
// the symmetric update of cross()). The machine runs a transpose that
// feeds a product at once through it.
void tl_mul_transposed(bool ta, bool tb);

// The worker of .. (row) and :: (column).
void tl_range_vector(bool column);

// Puts this module's handlers into the table.
void tl_ops_mul_fill(tl_op_handler* table);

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

// The worker of .. (row) and :: (column).
void tl_range_vector(bool column);

// Puts this module's handlers into the table.
void tl_ops_mul_fill(tl_op_handler* table);

// The arithmetic operators of the virtual machine: + and - (with string
// concatenation), division by a scalar, scalar powers and unary minus, on
// real, complex and string operands. Each handler takes its operands from
// the top of the operand stack and leaves its result in their place; on
// failure it sets the error code and leaves the operands where they were.
#pragma once
#include "trelm/tl_vm.h"

void tl_op_add();  // 32
void tl_op_sub();  // 36
void tl_op_div();  // 73
void tl_op_pow();  // 23
void tl_op_neg();  // 71

// The general path of + and - (shapes, element types, holder reuse).
void tl_addsub(bool subtract);

// Puts this module's handlers into the table.
void tl_ops_arith_fill(tl_op_handler* table);

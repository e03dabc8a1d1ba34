// Whole-value comparisons and the logical operators of the virtual
// machine. == and != never fail on a difference of type or shape (such
// values are simply unequal); the ordering operators hold only when every
// pair of elements satisfies the relation. The equality and ordering
// handlers also leave their truth value in the condition flag.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

void tl_op_eq();   // 14
void tl_op_ne();   // 19
void tl_op_ge();   // 15
void tl_op_le();   // 16
void tl_op_gt();   // 17
void tl_op_lt();   // 18
void tl_op_and();  // 13
void tl_op_or();   // 43
void tl_op_not();  // 20

// Whether two values are equal in shape, type (real and complex mix) and
// every element; never fails, never touches the stack.
bool tl_values_equal(const void* a, const void* b);
// Two struct (or class) instances, either may be absent: equal when they are
// the same instance or their members are equal value by value.
bool tl_struct_equal(const void* x, const void* y);
bool tl_class_equal(const void* x, const void* y);
// Two string values of one shape under the relation of opcode 14 to 19.
bool tl_str_relop(const tl_matrix* a, const tl_matrix* b, int32_t opcode);
// The magnitude of element k of a numeric value; "." when missing.
double tl_elem_abs(const tl_matrix* v, int64_t k);

// Puts this module's handlers into the table.
void tl_ops_rel_fill(tl_op_handler* table);

// The small opcodes around every expression and statement: checks of kind,
// shape and element type, assignments, conditional jumps, member access,
// joins, increments, pointers, local declarations and defaults of omitted
// optional arguments. Each handler starts with the instruction pointer
// register on its opcode and leaves it on its last operand word (a jump on
// the word before its target).
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

// Run by the dispatch loop itself.
void tl_op_store();        // 5
void tl_op_store_pop();    // 6
void tl_op_inc_slot();     // 8
void tl_op_dec_slot();     // 9
void tl_op_need_matrix();  // 11
void tl_op_need_scalar();  // 12
void tl_op_jf();           // 28

// Puts the other handlers of this module into the table.
void tl_ops_core_fill(tl_op_handler* table);

// Prints "name[r,c] found where <required> required" with the code.
void tl_shape_msg(const void* v, const char* required, int32_t code);

// A struct (is_class false) or class definition called with m arguments:
// the count checks and the argument conversions, then the array of new
// instances; errors are reported at once and leave code 2.
void tl_ops_call_definition(tl_function* def, int32_t m, bool is_class);

// Finding what compiled code names: global variables and functions by
// name, member functions of classes, and the opcodes that push them
// (find, external, push_func, push_func_scoped) with the lookup cache that
// push_func keeps inside the code.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_vm.h"

struct tl_function;

// The ado-file namespace new functions are stored under and looked up in
// first, or "" at the top level (the interpreter's prog_namespace).
const char* tl_namespace();

// A global variable (kind TL_KIND_VALUE) or a function (TL_KIND_FUNCTION)
// by name, or null; with rc, why a function was not had (tl_autoload).
void* tl_find_object(const char* name, int32_t kind, int32_t* rc = nullptr);
// The member function f of class A, or null.
tl_function* tl_find_function(const char* class_name, const char* member);

// Called when the generation counter is about to wrap: sets it back to 2
// and clears the lookup caches in every function in memory.
void tl_generation_wrap();
// Advances the generation counter before a statement is compiled.
void tl_generation_next();

// The opcode handlers of this module into the table.
void tl_calls_fill(tl_op_handler* table);

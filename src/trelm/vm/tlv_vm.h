// The virtual machine: the operand stack with its push and pop services,
// the handler table of the opcodes, the dispatch loop with calls and
// returns, and the built-in calling convention.
//
// Trelm-to-Trelm calls (opcodes 25 and 119) never recurse on the C stack:
// the dispatch loop keeps the callers' saved registers on a frame stack of
// its own, so 14,000 nested calls cost no C stack at all. Only a built-in
// that runs Trelm code again enters tl_run_function anew.
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_funcstore.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/vm/tlv_value.h"

struct strl_gso;

constexpr int32_t TL_STACK_SLOTS = 65536;
constexpr int32_t TL_MAX_DEPTH = 14000;

// The operand stack: slot 0 never holds a value; top points at the topmost
// occupied slot, limit one past the last.
struct tl_stack {
    void** base;
    void** top;
    void** limit;
};
extern tl_stack tl_stk;

// Allocates (on) or frees (off) the stack block; 1 when it cannot be had.
int tl_stack_init(int on);

// Pushes and pops. A push that would pass the limit sets 3998 and leaves the
// stack as it was (a value made for it is destroyed); each returns 0 when
// the value is on the stack.
int tl_push(void* v);
void tl_pop();  // releases the top
tl_matrix* tl_push_empty();
int tl_push_real(const double* x);
int tl_push_int(int32_t i);
int tl_push_int2(int32_t i);
int tl_push_str(const char* bytes, int64_t n);
int tl_push_strl(const strl_gso* s);
int tl_push_strl_text(const strl_gso* s);
int tl_push_strl_n(const strl_gso* s, int64_t n);
void tl_pop2_push(void* result);
void tl_pop2_replace(void* result);

// Operand fetch of the operators whose kernels read a value's data block:
// each view among the top n entries becomes a new array of its current
// cells (an op.var view refreshed first), which takes the view's stack
// place with the stack's reference; arrays and function objects stay as
// they are. A view's data block is its descriptor, so no kernel may see
// one. False with the code set (the refresh's, or 3900) when a copy fails.
bool tl_operands_as_arrays(int32_t n);

// Whether a heap object is a function object (else a value).
bool tl_is_function(const void* p);

// Runs the body of f, whose m arguments are on top of the stack; the
// result replaces them (nothing is left after an error). The caller saves
// and restores the registers around it.
void tl_run_function(tl_function* f, int32_t m);

// Struct and class definitions called as functions with m arguments.
void tl_call_structdef(tl_function* def, int32_t m);
void tl_call_classdef(tl_function* def, int32_t m);

// One counted step: polls the interface every poll_every_fast steps, and a
// set Break flag turns into error 1.
void tl_count_step();

// The handler table: entry c runs opcode c with the instruction pointer on
// the opcode word and leaves it on its last operand word. Entries without
// a handler set 3997.
using tl_op_handler = void (*)();
extern tl_op_handler tl_op_table[TL_OP_COUNT + 1];
void tl_op_unimplemented();

// Built-in functions: handler h of this table runs with the argument count
// (the convention in tlv_vm.cpp). The table of built-ins fills it.
using tl_builtin_fn = void (*)(int32_t m);
extern const tl_builtin_fn* tl_builtin_table;
extern int32_t tl_builtin_count;
// Per handler, the arguments whose views the machine hands it as arrays: a
// bit for each, the last for it and every later one (those whose elements
// the handler reads from their data blocks). Null: none. The table of
// built-ins fills it from its rows.
extern const uint32_t* tl_builtin_views_as_arrays;
// Per handler, the name of its built-in (the first row's), for the errors
// the machine reports for it. Null: none.
extern const char* const* tl_builtin_names;
constexpr int32_t TL_BUILTIN_NAME_ROOM = 136;
// Calls handler h (1 .. tl_builtin_count - 1, with a handler) with its m
// arguments on the stack. A built-in whose handler takes views as arrays
// gets, for each view among its arguments, an array of the view's cells in
// the view's stack place; what the handler leaves in that array goes back
// to the view as it would to a copy: changed elements to the view's cells,
// a new value (another shape, type or kind) to the view itself. So every
// built-in gives for a view what it gives for the view's copy, but that
// elements changed for an op.var view fail with 3206.
void tl_call_builtin(int32_t h, int32_t m);

// The opcount() built-in: pushes an empty value.
void tlb_opcount(int32_t m);

// An inline name operand at word p (its word count, then the text): the
// text, at most 133 bytes read, and the words the operand takes.
const char* tl_code_name(const int32_t* p, char* buf, int32_t* words);

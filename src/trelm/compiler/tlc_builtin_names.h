// What the compiler needs to know of a built-in function: the compile-time
// look-up of a name in the table of built-ins and the row it finds. Both
// functions are defined with the table itself; the compiler only reads it.
#pragma once
#include <cstdint>

struct tlc_builtin_info {
    int32_t handler;  // the operand of opcode 55
    int eltype;       // the result type the compiler assumes
    int orgtype;
    int32_t min_args;
    int32_t max_args;
};

// The row of the built-in of that name under the current version setting,
// or -1 when the name is no built-in.
int32_t tlc_builtin_index(const char* name);
// Whether the name finds a row (the question the symbol table asks of an
// external function declaration).
bool tlc_is_builtin_name(const char* name);
tlc_builtin_info tlc_builtin_at(int32_t row);

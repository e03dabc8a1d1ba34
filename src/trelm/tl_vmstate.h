// The machine registers that values and the function store read: the call
// depth, the error-code registers, the statement nesting number and the
// generation counter, with the at-once error report of built-ins. The
// virtual machine drives them; until it runs they hold their idle values.
#pragma once
#include <cstdint>

extern int32_t tl_call_depth;     // -1 while no statement runs
extern int32_t tl_errcode;        // the error-code register
extern int32_t tl_first_errcode;  // first nonzero code of the statement
extern int32_t tl_stmt_level;     // nesting number of trelm statements
extern int32_t tl_generation;     // validates lookups cached in code

constexpr int32_t TL_ERR_SHOWN = 10001;  // message already printed

// Prints one traceback line: the function part right-aligned in 24
// columns, then the code in 5 (or "-" when with_code is 0) and the text.
void tl_error_line(const char* text, int with_code);
// Reports an error at once with the caller's text; leaves the register at
// TL_ERR_SHOWN so that unwinding prints nothing more for it.
void tl_fail_msg(int32_t code, const char* text);

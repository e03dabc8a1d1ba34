// Tests of a command's if-condition at one observation, and the life cycle
// of compiled expressions.
#pragma once
#include <cstdint>

#include "interp/expr/expr.h"

struct syn_block;
struct tok_cursor;

// 1 when the parse result b has no if-condition or its condition is true
// (not 0; a missing value counts as true) at observation obs.
int util_if_true_in(const syn_block* b, int64_t obs);
// 1 for a null or empty program, else whether it is true at obs (in the
// range of b).
int util_if_true_pgm(const syn_block* b, const expr_prog* prog, int64_t obs);

// Releases what the program owns; its code stays.
void expr_prog_release(expr_prog* prog);
// Empties the program and releases what it owns.
void expr_prog_free(expr_prog* prog);
// Zeroes the program's scratch registers.
void expr_prog_zero_regs(expr_prog* prog);

// Compiles the expression that follows on the cursor into prog, which is
// emptied first and again on failure; with scan_only the expression is only
// passed over. *start and *end (when given) receive where its text begins
// and ends in the line. 0 or the compiler's return code.
int32_t expr_prog_compile_rest(expr_prog* prog, tok_cursor* cur, int scan_only, const char** start,
                               const char** end);

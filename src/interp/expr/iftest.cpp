/*
 * Tests a command's if-condition or a single program at one observation by evaluating it and
 * comparing with 0, and clears and compiles such programs.
 */
#include "interp/expr/iftest.h"

#include <string>

#include "core/tokenizer.h"
#include "interp/syntax/syntax.h"

int util_if_true_in(const syn_block* b, int64_t obs)
{
    if (!b->has_if || !b->ifpgm) return 1;
    return expr_eval_num(b, b->ifpgm, obs) != 0;
}


int util_if_true_pgm(const syn_block* b, const expr_prog* prog, int64_t obs)
{
    if (!prog || prog->code_last < 0) return 1;
    return expr_eval_num(b, const_cast<expr_prog*>(prog), obs) != 0;
}

void expr_prog_release(expr_prog* prog)
{
    // The pools hold what a program owns.
    expr_prog_clear(prog);
}

void expr_prog_free(expr_prog* prog)
{
    // A code_last of -1 marks the program empty, which util_if_true_pgm then reads as true.
    prog->code_last = -1;
    expr_prog_release(prog);
}

void expr_prog_zero_regs(expr_prog* prog)
{
    expr_sums_clear(prog);
}

int32_t expr_prog_compile_rest(expr_prog* prog, tok_cursor* cur, int scan_only, const char** start,
                               const char** end)
{
    expr_prog_free(prog);
    // Taken first, since compiling moves the cursor past the expression.
    if (start) *start = tok_skip_blanks(cur);
    int32_t rc = expr_compile(cur, prog, 3, 0, scan_only, nullptr, 0);
    if (end) *end = tok_rest(cur);
    if (rc) expr_prog_free(prog);
    return rc;
}

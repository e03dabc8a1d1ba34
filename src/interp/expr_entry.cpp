// The ways commands compile expressions, the compiler's recovery point that
// turns any failure inside a compilation into a return code, and the
// expr_query command.
#include <cstring>
#include <memory>
#include <string>

#include "core/errors.h"
#include "core/memory.h"
#include "core/results.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "interp/cmd_ctx.h"
#include "interp/dispatch.h"
#include "interp/expr_compiler.h"
#include "interp/syntax.h"

namespace {
// Set while expr_compile_cur runs.
bool constraint_compile = false;

// Puts the state of an enclosing compilation back when a nested one ends.
struct state_guard {
    // A whole copy taken on construction and written back by the destructor, so the outer state
    // returns even when a parse leaves by an exception.
    expr_state saved = expr_cs;
    ~state_guard() { expr_cs = saved; }
    state_guard() = default;
    state_guard(const state_guard&) = delete;
    state_guard& operator=(const state_guard&) = delete;
};

void clear_failed(expr_prog* prog)
{
    expr_prog_clear(prog);
    // A code_last of -1 marks the program as empty, so a failed compile leaves no code to
    // evaluate.
    prog->code_last = -1;
}
}  // namespace

int32_t expr_compile_core(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count, int matrix_literal)
{
    std::string text;
    text.reserve(static_cast<size_t>(conslen > 0 ? conslen : 256));
    expr_prog_clear(prog);
    prog->text_begin = tok_skip_blanks(cur);
    if (int32_t rc = expr_lex(cur, text, stop_at_bracket, matrix_literal)) {
        clear_failed(prog);
        return rc;
    }
    // Both ends of the source text are set before scan_only returns, so a caller that only passes
    // over an expression still gets its extent.
    prog->text_end = cur->pos;
    if (scan_only) return 0;

    if (!names) {
        names = ds_nam;
        // Without a list of its own a compile sees the dataset's first cmd_var_mark names, at most
        // ds_K: a mark of 5 with 8 variables gives 5, a mark of 12 gives 8, a negative mark 0.
        name_count = cmd_var_mark < static_cast<int32_t>(ds_K) ? cmd_var_mark : static_cast<int32_t>(ds_K);
        if (name_count < 0) name_count = 0;
    }
    prog->names = names;
    prog->name_count = name_count;
    int32_t rc = 0;
    {
        state_guard guard;
        // Starts from a blank state so that no mode of an enclosing compilation leaks in; the
        // guard above must be built first, as it saves the state this overwrites.
        expr_cs = expr_state{};
        expr_cs.prog = prog;
        expr_cs.matrix_literal = matrix_literal != 0;
        expr_cs.constraint = constraint_compile;
        try {
            expr_parse_top(text.c_str(), type);
        } catch (const expr_compile_error& e) {
            rc = e.rc;
        }
    }
    // The name list is borrowed for the parse alone, so the program drops it on success and
    // failure alike.
    prog->names = nullptr;
    prog->name_count = 0;
    if (rc) clear_failed(prog);
    return rc;
}

int32_t expr_compile(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                     const char* names, int32_t name_count)
{
    prog->var_refs = nullptr;
    return expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, names, name_count, 0);
}

int32_t expr_compile_cur(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only)
{
    prog->var_refs = nullptr;
    const bool saved = constraint_compile;
    // Passed through a file-level flag that expr_compile_core copies into the fresh state; the
    // earlier value is put back for nested calls.
    constraint_compile = true;
    const int32_t rc = expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, nullptr, 0, 0);
    constraint_compile = saved;
    return rc;
}

int32_t expr_compile_refs(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count)
{
    prog->var_refs = expr_refs_new();
    if (!prog->var_refs) return err_rc(909);
    const int32_t rc = expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, names, name_count, 0);
    if (rc) {
        // On failure the list is released here, so the caller owns it only after a return of 0.
        expr_refs_free(prog->var_refs);
        prog->var_refs = nullptr;
    }
    return rc;
}

int32_t expr_compile_matrix(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                            int matrix_literal)
{
    prog->var_refs = nullptr;
    return expr_compile_core(cur, prog, type, stop_at_bracket, scan_only, nullptr, 0, matrix_literal);
}

int32_t cmd_expr_query(cmd_ctx& ctx)
{
    // expr_query [=]exp, and nothing after the expression.
    syn_implicit_eq(&ctx.cur);
    if (strcmp(tok_next(&ctx.cur, tok_delims_std), "=") != 0) return err_rc(198);
    auto prog = expr_prog_make();
    int32_t rc = expr_compile_refs(&ctx.cur, prog.get(), 3, 0, 0, nullptr, 0);
    if (rc) return rc;
    // Trailing text sets rc instead of returning, so that the list is still released below.
    if (*tok_next(&ctx.cur, tok_delims_std)) rc = err_rc(198);
    if (!rc) {
        res_r_clear();
        rc = expr_refs_post(prog->var_refs);
        const char* kind = prog->result_kind == EXPR_NUMERIC  ? "numeric"
                           : prog->result_kind == EXPR_MATRIX ? "matrix"
                           : prog->result_kind == EXPR_STRING ? "string"
                                                              : "unknown";
        if (!rc) rc = res_r_post_macro("type", kind, RES_ORDINARY);
    }
    expr_refs_free(prog->var_refs);
    prog->var_refs = nullptr;
    return rc;
}

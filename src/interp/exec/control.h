// Control-flow commands: if, else, while, forvalues, foreach, continue.
//
// A loop or a condition is a command like any other; its body is the block
// of following lines up to the matching "}". Inside a stored program a loop
// repeats its body by setting the program's next-line index back. Typed at
// the console or read from a do-file, a loop line and its body are first
// copied into a temporary program, and the loop then runs inside it; the
// dispatcher leaves such a loop line unexpanded, so that the header is
// expanded afresh each time it is evaluated.
//
// The state the blocks save and restore is cmd_executing (skip mode),
// cmd_if_state (what else reads) and cmd_loop_exit (blocks.h), and
// cmd_in_loop here. The handlers read skip mode from their context and
// change it only through the block runners of control.cpp (a condition's
// scope, a loop's passes, continue's stop request).
#pragma once
#include <cstdint>
#include <string>

struct cmd_ctx;
struct syn_block;
struct tok_cursor;

// A loop body is running: continue is refused without it.
extern uint8_t cmd_in_loop;
// Loops now running as temporary programs; a new one starts only below 1,000.
extern int32_t cmd_while_depth;
// Foreach loops now running (at most 9,998); names their list macros.
extern int32_t cmd_foreach_depth;

// What cmd_loop_exit holds.
enum : uint8_t { LOOP_EXIT_NONE = 0, LOOP_EXIT_CONTINUE = 1, LOOP_EXIT_BREAK = 2 };

// if (while_flag 0) and while (while_flag 1).
int32_t cmd_if(cmd_ctx& ctx, int while_flag);
int32_t cmd_else(cmd_ctx& ctx);
// while exp { on a line of a running program whose condition, macros
// expanded, is cond..end (a buffer that outlives the command), parsed as
// cmd_if parses a kept condition (found as syn_parse_kept takes it): true
// when so parsed into ctx.syn, and then exec_while_kept_run runs the loop's
// pass as cmd_if would, line the while line as expansion would give it
// (*scalar_kept: whether the line was kept as a loop line on scalars,
// scalar_kept.h, which then runs it from its next pass on); false, the
// line for cmd_if.
struct expr_kept_find;
bool exec_while_kept_cond(cmd_ctx& ctx, const char* cond, const char* end, expr_kept_find* found);
int32_t exec_while_kept_run(cmd_ctx& ctx, const char* line, bool* scalar_kept);
// The condition of a kept while line for the template found was noted
// for, its literals of the values given, in the line's own program
// (expr_reuse_kept_owned), evaluated through the line's memo: true with
// the condition's value in *cond, false (nothing run) when the line is for
// cmd_if.
struct expr_prog;
struct expr_value_memo;
// The context's block as a kept while line's command takes it, and whether
// the line may take its kept condition.
bool exec_while_kept_allowed(cmd_ctx& ctx);
bool exec_while_kept_test(cmd_ctx& ctx, const expr_kept_find& found, const double* values, expr_prog* prog,
                          uint64_t* filled, expr_value_memo* memo, int* cond);
// exec_while_kept_test and then the line's pass under the condition found,
// as cmd_if runs it (its code in *rc): the command of a kept while line
// whose loop does not run its passes in one piece.
bool exec_while_kept_owned(cmd_ctx& ctx, const expr_kept_find& found, const double* values, expr_prog* prog,
                           uint64_t* filled, expr_value_memo* memo, int32_t* rc);
// The pass of a kept while line (at line_index) under its condition cond,
// as cmd_if runs it, from the body's line at prog_cur_line (a pass begun
// elsewhere goes on there); failed_rc non-zero: the line before that one
// failed so, and the rest of the block is read through. The pass's code.
int32_t exec_while_kept_pass(cmd_ctx& ctx, int cond, int32_t line_index, int32_t failed_rc = 0);
int32_t cmd_forvalues(cmd_ctx& ctx);
int32_t cmd_foreach(cmd_ctx& ctx);
int32_t cmd_continue(cmd_ctx& ctx);

// Runs the loop whose word the context's command is, typed at the console
// or read from a do-file, as a temporary program made of the loop's line
// and body. Return code.
int32_t cmd_loop_program(cmd_ctx& ctx);

// The range of forvalues: lname = #1/#2, #1(#d)#2, #1 #t to #2 or
// #1 #t : #2, followed by "{". The cursor stands after the command word.
struct exec_fv_range {
    char name[129] = {};  // the loop macro's stored name ("_" + lname)
    double start = 0;
    double end = 0;
    double step = 0;
};
// 0, or 198 (a step of 0 after its message) or the name check's code.
int32_t exec_forvalues_range(tok_cursor* cur, exec_fv_range* range);

// Parses "lname in list" or "lname of listtype list" from the cursor and
// stores the list in the macro list_name unless the form names an existing
// macro (of local, of global): then list_name receives that macro's stored
// name and *created is 0. loop_name receives the loop macro's stored name
// (129 bytes each). The varlist forms are parsed into b. 0 or a return
// code after its message.
int32_t exec_foreach_list(tok_cursor* cur, syn_block* b, std::string* list_name, char* loop_name, int* created);
// The next element of a foreach list from text + *pos: a simple string
// without its quotes, a compound string without its outer quotes, or a word
// up to the next blank. *pos moves past it. False at the end of the list.
bool exec_foreach_next(const char* text, size_t* pos, std::string* element);
// The names of the block's parsed varlist, each after its time-series
// operator text, joined by blanks, into the macro. 0, or 103 when the text
// would reach the macro length.
int32_t exec_foreach_store_vars(const char* macro, const syn_block* b);
// The unread rest of the innermost running foreach list (macrolen bytes),
// for ferest().
void exec_foreach_rest(char* dst);

// The first "{" outside quotes, parentheses and square brackets, or null;
// with report, "{ required" is printed when there is none.
const char* exec_find_open_brace(const char* line, int report);
// Whether the last non-blank character is "{".
bool exec_ends_with_brace(const char* text);
// For a line that lacks its final "{": 198 with the open-brace message
// when the text holds a "{" (code follows it), else 100 with "{ required".
int32_t exec_brace_error(const char* text);

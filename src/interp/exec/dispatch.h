// Command execution and the built-in command dispatcher.
//
// exec_command runs the line in cmd_line: it expands macros, takes the
// command word, dispatches it, drops the temporary variables the command
// left behind and reports the outcome (the Break line, r(#);). exec_dispatch
// maps the word to a built-in command by the abbreviation rule, or runs the
// program, plug-in or ado-file of that name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/tokenizer.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/cmd_table.h"

extern char* cmd_line;           // the current command line (cmd_line_max bytes)
extern int32_t cmd_line_max;
extern char cmd_word[129];
extern tok_cursor cmd_cursor;
extern int32_t cmd_rc;
extern int32_t cmd_capture_rc;   // the last captured return code, _rc in expressions (0 at start)
extern uint8_t cmd_executing;    // 0 while a block is skipped
extern uint8_t cmd_in_program;
// 1 while the body of a loop typed at the console or read from a do-file
// runs as the loop's temporary program: its lines run as at the loop's
// level, not as a program's body (0 again inside what they call).
extern uint8_t cmd_in_loop_program;
extern uint8_t cmd_in_execute;
extern uint8_t cmd_exit_pending;
extern uint8_t cmd_line_expanded;
extern int32_t cmd_var_mark;
extern int32_t cmd_counter;
extern uint8_t cmd_last_pass;
extern double cmd_last_seconds;
extern char prog_scope_name[129];

int exec_command();
int32_t exec_dispatch();
// A command a loop runs again and again with the same words: a line of a
// running program whose first word is exactly word (a built-in name, then
// a blank), while word still selects handler, is offered to again with the
// text after the word, the command's first steps done and cmd_word set.
// again runs it and returns true, its code in *rc and line->end set to
// where its words ended (the interpreter's cursor goes on from there); or
// returns false having changed nothing, and the line takes the full path.
// One command is kept so.
struct exec_again_line {
    const char* rest;          // the text after the word, NUL-terminated
    size_t room;               // bytes that may be read from rest (at least its length + 1)
    const char* end = nullptr;  // set by again: where the command's words ended
};
using exec_again_fn = bool (*)(exec_again_line* line, int32_t* rc);
void exec_again_register(const char* word, cmd_handler handler, exec_again_fn again);
// A line of a running program read again (at prog_cur_line) that ran last
// time as a kept assignment or while line, with the program unchanged: run
// so without its text read into cmd_line. -1: it is not (read and run the
// line); 0 or 1: it ran, exec_command's value; 2 (block true only): it is
// the closing brace of the block being run, passed over.
int exec_kept_line(bool block);
// After a line read from the program prog at line from (the store's epoch
// then) up to after has run, or when it is a block's closing brace (close):
// notes it for exec_kept_line when it ran as a kept line or is the brace.
void exec_kept_note(const void* prog, int32_t from, int32_t after, uint64_t epoch, bool close);
// A kept command that a loop runs without its frames (the passes of
// scalar_kept.h): what exec_command and the dispatcher do before the
// handler of word would run (the flags every command starts with, its
// first steps, its count and event poll, after the poll ticks of the
// expansion of its line, which are known to reach no poll), true when the
// events were polled; and what they leave once it ended with rc.
bool exec_kept_command_start(const char* word, int32_t ticks = 0);
void exec_kept_command_end(int32_t rc);
// The passes of loops run in one piece (without the frames of their
// blocks and commands) since the session began: _spctest kept posts it, so
// that a test sees which loops take those passes.
extern uint64_t exec_whole_passes;
// A forvalues loop between its passes: the value of pass k stored in its
// local, the pass not begun.
struct exec_fv_turns {
    const char* name;  // the loop's local as stored ("_" + lname)
    double start, step, last_k;
    double k;       // the pass about to run; moved on past the passes run
    int32_t first;  // the body's first line (the program's line after the loop's)
};
// What exec_forvalues_turns leaves to the loop: the body of pass k to run
// (its value stored), pass k run (with its code in *rc), the loop's end at
// k (the event pump of k done), or the store of k's value failed with *rc.
enum : int { EXEC_FV_BODY, EXEC_FV_PASSED, EXEC_FV_ENDED, EXEC_FV_STOPPED };
// Runs passes of a running program's forvalues loop in one piece while its
// body's lines are kept lines they can run (nothing, EXEC_FV_BODY with k
// unchanged, when the body is of no such shape): each exactly as the
// loop's frames would run it, the loop's steps between passes included.
int exec_forvalues_turns(exec_fv_turns* f, int32_t* rc);
void exec_reset_state();
// What a command run again for the next group of a by run starts with,
// when the command runs that group itself (by_groups): its variable mark,
// its output level and its count (the block keeps its parse).
void exec_group_prologue();
// exec_group_prologue for n groups in a row (n >= 1), their events polled
// once where any of them would poll.
void exec_group_prologue_many(int64_t n);
uint32_t exec_line_hash(const char* text);
// Whether a program's lines are running, for code that runs outside any
// command's context (a handler reads ctx.in_program).
bool interp_in_program();
// Whether the lines running are a program's body, where version leaves the
// user version alone: a program's, not those of a loop typed at the console
// or read from a do-file.
bool exec_in_program_body();

// The command line being run, as the reader left it (macros expanded), for
// code outside the interpreter that shows or reads it; never null.
const char* exec_line_text();
// Copies text into cmd_line (cut to its size) and starts cmd_cursor on it.
void exec_line_set(const char* text);
// Makes the text from at (a position in cmd_line) the whole command line,
// as if typed alone there, and restarts cur (the main cursor) at it.
void exec_line_from(tok_cursor* cur, const char* at);
// Allocates the command line buffer (conslen bytes); 0 ok, 1 failure.
int exec_line_alloc();

// Built-in commands: the dispatcher's table is cmd_builtins (cmd_table.h),
// built at start-up from each layer's rows.
// The full name of the built-in command the word abbreviates, or null
// (same minimum abbreviations and version guards as the dispatcher).
const char* exec_builtin_name(const char* word);
// Whether the word selects a built-in command that has its handler (one
// without is not built yet and the word takes the program path).
bool exec_builtin_built(const char* word);

// Fills the interpreter's hooks in the core.
void interp_install();
// The language statements this layer runs (program, macros, loops, ...).
std::span<const cmd_row> interp_rows();

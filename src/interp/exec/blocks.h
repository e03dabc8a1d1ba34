// Brace blocks and the trace echo.
//
// A brace block is the body of if, else, while, forvalues and foreach, or a
// group of lines after a line that holds only "{". The block reads and runs
// the following lines up to the matching "}"; after a failing line it reads
// the rest of the block in skip mode (lines read, not run) and returns the
// failing line's code.
//
// The trace echo shows program lines while they run when trace is on: each
// line as read, again after macro expansion when that changed it, and
// separator (and timing) lines at the beginning and end of each run.
#pragma once
#include <cstdint>

// Control-flow state that a block saves and restores. The condition and
// loop commands own their meaning: the pairing state of if and else, and
// the request of continue that the enclosing loop stop or go on (raised
// inside a block, it keeps the rest of the block in skip mode).
extern uint8_t cmd_if_state;
extern uint8_t cmd_loop_exit;

struct tok_cursor;

// Blocks nested deeper than this are not run: the block that would open
// past it fails with 1000 and is read through without running its lines.
constexpr int BLOCK_MAX_NEST = 1000;

// Runs the block whose "{" is the last token read from cmd_cursor: the
// current form, or under version 7 and before the old form. Return code.
int32_t exec_brace_block();
// The current form: the rest of cur after the "{" must be blank.
int32_t exec_block_run(const tok_cursor* cur);
// Whether a block opened now would be nested too deep to run.
bool exec_block_too_deep();
// The rest of a current-form block whose first lines ran already without
// its frame (a loop's passes run in one piece hand it back so), from
// prog_cur_line: rc is its code so far (that of a line that failed), and
// executing, if_state and loop_exit the state its start saved, which it
// puts back as it ends. The block's code.
int32_t exec_block_resume(int32_t rc, uint8_t executing, uint8_t if_state, uint8_t loop_exit);
// The old form: the first "{" of cmd_line becomes a blank and the line runs
// as far as a "}" outside double quotes; without one, the following lines
// run up to the line holding it. A "{" on a line stops the search on that
// line (its own command runs that nested block).
int32_t exec_block_run_old();

// The number of "{" minus the number of "}" in a line, outside double quotes
// and compound quotes.
int prog_brace_balance(const char* text);

// Echoes cmd_line as a traced line: "-" in front of a line being run, " " of
// a line read in skip mode, "=" (reecho 1) of the line again after macro
// expansion.
void exec_trace_line(int reecho);
// The separator line at the beginning (end 0) or end (end 1) of a run of a
// do-file or program named prefix.name (prefix may be null or empty), and
// with tracetime its timing line at the end. Call it outside the run's
// level: before the run's context is entered and after it is left.
void exec_trace_sep(int end, const char* prefix, const char* name);

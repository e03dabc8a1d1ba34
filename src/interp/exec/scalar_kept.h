// Loop lines on numeric scalars and functions, kept compiled from one pass
// to the next.
//
// A line of a running program "scalar name = exp" or "while exp {" whose
// expression's program was kept (expr_held: numbers, operators, functions,
// variables, numeric scalars, scalar(), saved results and coefficients;
// neither strings nor matrices) is, once it ran in full, kept with a copy
// of that program, which loads each scalar it reads from a pool slot of its
// own. The line may refer to local macros (`name'): it is kept for the
// values they held, which it is found with again. Read again, it runs
// without its words being expanded, parsed or compiled: the program is
// checked (expr_held_ready: its scalars' objects, found once, are looked up
// afresh only when the object store has changed since, the dataset's
// variables are searched for the names as the compiler searched them) and
// its scalars' values go into the slots. Whatever the compiler would find
// otherwise (a scalar gone, a string, a matrix or a variable of that name,
// another coefficient, another version) sends the line to its command's
// full path, as if it had never been kept.
#pragma once
#include <cstdint>

#include "interp/exec/cmd_table.h"

struct cmd_ctx;
struct exec_scalar_line;

struct expr_prog;

// Called by the handlers of scalar and while when they ran the program
// line in cmd_line in full (the scalar set to a number, the while
// condition parsed), with the program they compiled the expression into:
// keeps the line when it is of the kind above (true when it did). line,
// when not null, is the line as expanded, for a while line whose
// condition was put together apart from cmd_line (which holds it as read).
bool exec_scalar_kept_learn(const expr_prog* compiled, const char* line = nullptr);
// The kept line that the program line just read is (cmd_line as read, the
// line before prog_cur_line; w its first non-blank byte), or null.
exec_scalar_line* exec_scalar_kept_find(const char* w);
// Whether the kept line is a while line (else a scalar line).
bool exec_scalar_kept_is_while(const exec_scalar_line* line);
// Runs the kept line as the handler full of its word would run it, the
// command's first steps done and the context made for it: its code, or
// EXEC_SCALAR_NOT_KEPT, nothing run, when the line may not run kept now
// (the dispatcher's full path then takes it).
constexpr int32_t EXEC_SCALAR_NOT_KEPT = -1;
int32_t exec_scalar_kept_run(cmd_ctx& ctx, exec_scalar_line* line, cmd_handler full);

// ---- For the passes of loops run in one piece (loop_turns) -------------------------
// A kept scalar line (no while line) of the running program read at line
// index, that a loop's passes may run without its frames: its references
// (each a local, one literal of its program, a poll tick), or -1 when it is
// not such a line now.
int32_t exec_scalar_kept_turn_refs(exec_scalar_line* line, const void* prog, int32_t index);
// Its reference r's local, as stored ("_name").
const char* exec_scalar_kept_ref_name(const exec_scalar_line* line, int32_t r);
// Whether its program calls functions (a long one polls events as it runs).
bool exec_scalar_kept_calls(const exec_scalar_line* line);
// Its value with its references giving the numbers (integers of 1 to 15
// digits, in the order of its references), its program made ready as the
// line's command makes it (again: only the loop's kept lines ran since it
// was last made so): false when the line must run in its frames (a number
// equals another of the program's, a scalar it reads is gone ...).
bool exec_scalar_kept_turn_value(exec_scalar_line* line, const double* numbers, bool again, double* x);
// Stores its value x as its command does: 0, or the code after the message
// of a failed evaluation.
int32_t exec_scalar_kept_turn_store(exec_scalar_line* line, double x);
// Counts the learnings of kept scalar lines, by which a loop is found to
// fit those passes.
uint64_t exec_scalar_kept_changes();

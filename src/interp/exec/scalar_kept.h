// Loop lines on numeric scalars, kept compiled from one pass to the next.
//
// A line of a running program "scalar name = exp" or "while exp {" whose
// expression holds numbers, operators, parentheses and names of numeric
// scalars alone is, once it ran in full, kept with its compiled program,
// each scalar it reads loaded from a pool slot of its own
// (expr_compile_scalar_slots). Read again, it runs without its words
// parsed or its expression compiled: the scalars' objects, found once, are
// looked up afresh only when the object store has changed since, the
// dataset's variables are searched for the names as the compiler searches
// them, and their values go into the slots. Whatever the compiler would
// find otherwise (a scalar gone, a string, a matrix or a variable of that
// name, another version) sends the line to its command's handler, as if
// it had never been kept.
#pragma once
#include <cstdint>

#include "interp/exec/cmd_table.h"

struct cmd_ctx;
struct exec_scalar_line;

// Called by the handlers of scalar and while when they ran the program
// line in cmd_line in full (the scalar set to a number, the while
// condition parsed): keeps the line when it is of the kind above.
void exec_scalar_kept_learn();
// The kept line that the program line just read is (cmd_line as read, the
// line before prog_cur_line; w its first non-blank byte), or null.
exec_scalar_line* exec_scalar_kept_find(const char* w);
// Whether the kept line is a while line (else a scalar line).
bool exec_scalar_kept_is_while(const exec_scalar_line* line);
// Runs the kept line as the handler full of its word would run it, the
// command's first steps done and the context made for it: through full
// itself, its words read, when the line may not run kept now. Its code.
int32_t exec_scalar_kept_run(cmd_ctx& ctx, exec_scalar_line* line, cmd_handler full);

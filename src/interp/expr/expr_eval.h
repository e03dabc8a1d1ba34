// The expression evaluator: a stack machine that runs a compiled expression
// (expr_prog) for one observation, and the matrix entry points with their
// recovery point.
//
// The numeric and string entry points (expr_eval_num, expr_eval_num_rc,
// expr_eval_strobj, expr_eval_str, expr_eval_cstr) are declared with the
// program record in interp/expr/expr.h. A failed numeric or string run records
// its code in the program's sticky rc and yields . (0 with zero_on_error)
// or an empty string; only classic-matrix evaluation leaves a run early,
// through expr_fail, to the recovery point of expr_eval_guarded.
//
// Function opcodes are not built into the machine: the function table's
// rows (expr_funcrows.h) and the layers above register a handler per opcode
// (expr_set_handler) that works on the machine's stacks. An opcode without a
// handler does nothing.
#pragma once
#include <cstdint>

#include "interp/expr/expr.h"

struct strl_gso;
struct syn_block;

// ---- Engine-wide state the machine reads -------------------------------------------

// Bounds of the by-group being processed, kept by the by prefix.
// by_group_last 0 means no by prefix runs: the entry points then use 1 and N.
extern int64_t by_group_first, by_group_last;
// Sets the observations _n and _N count within (1 and N outside a by
// group), for a command that evaluates over a dataset other than the one
// its line was parsed against (use reading a file); 0 and 0 end it.
inline void expr_group_set(int64_t first, int64_t last)
{
    by_group_first = first;
    by_group_last = last;
}
// Besides these the machine reads the current dataset (ds_current, ds_N),
// the version's missing-value rule (ver_modern_missing), the legacy result
// slots of _result() and, for _rc, the last captured return code
// (cmd_capture_rc, dispatch.h). Everything about the command running comes
// through the entry points' parameters.

// Sets the program's observation range from b's in range (1 and N when b
// is null or has none) and its group from the by-group being processed.
void expr_set_bounds(expr_prog* prog, const syn_block* b);
// The same from a range given as values (each 0 or less for 1 and N).
void expr_set_bounds_in(expr_prog* prog, int64_t first, int64_t last);

// ---- The machine ----------------------------------------------------------------------

// A matrix operand: byte 0 the kind letter (m an ordinary classic matrix,
// e, r and R the matrices of e(), r() and return()), the NUL-terminated name
// from byte 1. A name beginning with the digit 1 is a temporary made by the
// current evaluation.
constexpr int EXPR_MATSLOT_BYTES = 130;
struct expr_matslot {
    char text[EXPR_MATSLOT_BYTES];
};

// One run as a function handler sees it. Each stack pointer points one past
// its top entry (the top number is num[-1], the one below it num[-2]).
// Arguments lie with the first argument on top. A handler pops what it
// consumes and pushes its result; string values it consumes and does not
// return it releases (strl_gso_release).
struct expr_machine {
    expr_prog* prog;
    int64_t obs;
    int32_t pc;          // index of the word being run; see expr_operand
    double* num;         // numeric stack
    strl_gso** str;      // string stack (values owned by the stack)
    expr_matslot* mat;   // matrix-name stack
};

// The next operand word of the instruction being run; the counter is left on
// the last word read, and the machine moves past it.
inline int16_t expr_operand(expr_machine* m) { return m->prog->code[++m->pc]; }

// A handler returns 0, or a return code that ends the run as a failure
// (1 for exhausted memory): the code is recorded in the program, the
// strings on the stack are released and the error result delivered.
using expr_handler = int32_t (*)(expr_machine* m);

// Registers (or, with null, removes) the handler of an opcode. 0, or 1 when
// the opcode is outside 1..EXPR_MAX_OPCODE or is one the machine runs itself
// (operators, loads, subscripts, sum, group, missing, the one-argument
// elementary functions). The matrix operations and factor-variable terms
// take handlers; without one a matrix operation fails with 501 and a term
// gives . .
int expr_set_handler(int opcode, expr_handler fn);

// The kernel of a one-argument function with the shared missing test
// (OP_UNARY_FIRST to OP_UNARY_LAST: a missing argument gives ., else the
// kernel's value). The machine starts with the elementary kernels; the
// others (normal, invnormal, lngamma, normalden, digamma, trigamma) give .
// until the function table registers them. 0, or 1 for an opcode outside the
// range.
int expr_set_unary_kernel(int opcode, double (*fn)(double));
// Pure one-argument functions that the block runner (expr_block.h) may
// apply element by element: a handler opcode whose handler only applies fn
// to its argument registers it here (0, or 1 outside 1..EXPR_MAX_OPCODE).
// expr_block_kernel gives the function the runner applies for an opcode,
// or null: for the one-argument kernels of the machine's own range with
// *missing_test set (a missing argument gives .), for the registered
// functions without it (the function sees the argument as it is).
int expr_set_block_kernel(int opcode, double (*fn)(double));
double (*expr_block_kernel(int opcode, bool* missing_test))(double);
// Whether the machine can run the opcode: built in, or with a kernel or a
// handler registered.
bool expr_opcode_runs(int opcode);

// Runs prog for observation obs: a numeric result goes to *num_out, a
// string (owned by the caller) or the text of a matrix result to *str_out.
// Callers use the entry points, which set the range and by-group first.
void expr_run(expr_prog* prog, int64_t obs, double* num_out, strl_gso** str_out);

// ---- Classic-matrix evaluation --------------------------------------------------------

// Evaluates a classic matrix expression once (observation 1, in the range
// of b as the numeric entry points take it): a matrix result is stored
// under the destination (dest and name_flag give its full name), a numeric
// one goes to *out. 0 or a return code; on failure the temporaries of the
// evaluation are dropped.
int32_t expr_eval_guarded(const syn_block* b, expr_prog* prog, const char* dest, int name_flag, double* out);
// expr_eval_guarded, and a numeric result stored as a 1 x 1 matrix.
int32_t expr_eval_matrix(const syn_block* b, expr_prog* prog, const char* dest, int name_flag);
// Leaves the current matrix evaluation with code: expr_eval_guarded returns
// it. Outside a matrix evaluation the numeric and string entry points take
// the code as the run's failure.
[[noreturn]] void expr_fail(int32_t code);
// Drops the temporaries of the current evaluation.
void expr_drop_temps();
// Names the next temporary into slot ("m1" and the counter).
void expr_temp_new(expr_matslot* slot);

extern int32_t expr_temp_count;    // temporaries made by the current evaluation
extern double* expr_workspace;     // matsize x matsize doubles during a matrix evaluation
extern uint8_t expr_post_process;  // asks for the finishing step of the destination

// What the matrix entry points need of the classic-matrix layer:
// expr_mat_svc (interp/hooks.h).

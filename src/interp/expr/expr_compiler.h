// The expression compiler's inside: the state of the compilation in
// progress, shared by the lexer and parser (expr_compile.cpp), the function
// table (expr_functab.cpp) and the handlers of its rows (expr_fn_*.cpp),
// the code and pool builders (expr.cpp) and the entry points
// (expr_entry.cpp). Nothing outside the compiler includes this.
//
// The compiler works on text ranges [b, e) of a blank-free copy of the
// expression. Any failure throws expr_compile_error, which only the entry
// points catch: the whole compilation is abandoned and the program cleared.
#pragma once
#include <cstdint>
#include <string>

#include "interp/expr/expr.h"

struct tok_cursor;
struct expr_trace;

struct expr_compile_error {
    int32_t rc;
};

// Abandons the compilation with rc; its message, if any, is already printed.
[[noreturn]] void expr_abort(int32_t rc);
// Prints the standard message of rc first.
[[noreturn]] void expr_abort_std(int32_t rc);

// The one compilation in progress.
struct expr_state {
    expr_prog* prog = nullptr;
    uint8_t types[EXPR_MAX_DEPTH] = {};
    int depth = 0, nstr = 0, nmat = 0;
    int nest = 0;                    // levels of expr_parse and enclosing pairs now open
    bool data_mode = false;          // names may be dataset variables
    bool matrix_mode = false;        // matrix operators and functions allowed
    bool names_as_matrices = false;  // names are scalars or classic matrices
    bool matrix_literal = false;     // "," and "\" are operators
    bool in_missing = false;         // inside missing()
    bool ts_loaded = false;          // time-series settings loaded
    bool constraint = false;         // compiling for a constraint builder
    int unrunnable = 0;              // emitted opcodes the evaluator cannot run yet
    // What a compilation that may be kept for reuse read besides its text
    // (expr_entry.cpp); null when nothing is noted.
    expr_trace* trace = nullptr;
};
extern expr_state expr_cs;

// Saves the mode flags that nested compilations switch (names as matrices,
// data mode, matrix literals, inside missing()) and puts them back when the
// scope ends.
struct expr_modes_guard {
    bool data = expr_cs.data_mode;
    bool names = expr_cs.names_as_matrices;
    bool literal = expr_cs.matrix_literal;
    bool missing = expr_cs.in_missing;
    expr_modes_guard() = default;
    ~expr_modes_guard()
    {
        expr_cs.data_mode = data;
        expr_cs.names_as_matrices = names;
        expr_cs.matrix_literal = literal;
        expr_cs.in_missing = missing;
    }
    expr_modes_guard(const expr_modes_guard&) = delete;
    expr_modes_guard& operator=(const expr_modes_guard&) = delete;
};

// Type stack.
void expr_push(int type);
// Pops one entry, which must be of type want (else 109); returns it.
int expr_pop(int want);
// The type on top, or -1 when the stack is empty.
int expr_top();

// Compiles the range as one operand or expression.
void expr_parse(const char* b, const char* e);
// Compiles the whole text (the top-level parse; sets result_kind).
void expr_parse_top(const char* text, int type);

// The closing bracket or parenthesis that matches the opener at p (quotes
// skipped), or null when it is not closed before e.
const char* expr_match(const char* p, const char* e);
// Splits "(a,b,...)" at its top-level commas: the pieces in source order.
// Returns the count (0 for "()"); at most max pieces are stored.
int expr_split_args(const char* b, const char* e, const char** piece_b, const char** piece_e, int max);
// The argument list of a call: counted, and with compile set compiled last
// to first so that the first argument is on top at run time.
int expr_args(const char* b, const char* e, bool compile);

// Compiles a call name(...); call_b is at "(" and call_e ends the range.
void expr_function(const char* name, const char* call_b, const char* call_e);

// Variable-name resolution against the compilation's name table: the
// variable number, 0 when none, -1 when the name abbreviates several.
int32_t expr_lookup_var(const char* name);
// Emits the load of variable v (numeric or string) and records it.
void expr_emit_var(int32_t v, int subscripted);

// Writes one raw word (the data words of terms); no type effect.
void expr_emit_word(int word);
// Emits the load of a numeric literal (a value folded at compile time).
void expr_emit_number(double value);

// ---- Reuse of compiled programs (expr_entry.cpp) ------------------------------------
// A compilation that is noted may be reused for the same text, and for a
// text that differs from it only in plain numeric literals, while what it
// read is unchanged. The compiler notes what it reads: a step that reads
// anything but the text, the variable names and their types marks the
// compilation as one not to keep.
void expr_trace_impure();
// Forgets every kept program: the next compilation of any text starts
// afresh (tests that look at how a text compiles start here).
void expr_forget_kept();
// A variable look-up and its result.
void expr_trace_lookup(const char* name, int32_t result);
// A variable load (numeric or string).
void expr_trace_var(int32_t v, bool str);
// A numeric literal read from the text range [b, e) into pool slot.
void expr_trace_number(const char* b, const char* e, int32_t slot);
// A use of pool slot (every addition of a number to the pool).
void expr_trace_slot(int32_t slot);
// A saved result folded into the program: its class (EXPR_RES_*), name,
// the kind found (EXPR_FOUND_*) and, for a scalar, its value.
void expr_trace_result(int cls, const char* name, int32_t found, double value);
// A coefficient reference [b, e) folded into the program, with the value
// and column it gave.
void expr_trace_coef(const char* b, const char* e, double value, int32_t column);

// A numeric scalar's load from a pool slot of its own, in a compilation
// that is noted for reuse, so that its reuse puts the scalar's value of
// then into the slot (the value of now goes in when the compilation ends):
// true when emitted; false, nothing emitted, when the compilation is not
// noted or the name is no numeric scalar.
bool expr_scalar_slot(const char* name);

// The value of the coefficient reference [b, e) (_b[x], _se[x], [eq]_b[x],
// [eq][x] ...) in the last estimation results, its flat column, and
// whether it is a coefficient (else a standard error): 0, or a return code
// after its message.
int32_t expr_coef_reference(const char* b, const char* e, double* value, int32_t* column, bool* is_value);

// Copies the expression at the cursor into out (blanks outside strings
// dropped) and leaves the cursor on the character that ends it. 0, or a
// return code after its message.
int32_t expr_lex(tok_cursor* cur, std::string& out, int stop_at_bracket, int matrix_literal);

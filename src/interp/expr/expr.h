// Compiled expressions of the command language.
//
// An expression (an if-condition, the =exp of a command, the argument of
// display) is compiled once into an expr_prog, a postfix program of signed
// 16-bit code words with no jumps, and then run once per observation by the
// evaluator. The word layout is an interface: the linear-constraint builder
// walks the same words symbolically.
#pragma once
#include <cstdint>
#include <memory>

#include "interp/expr/expr_opcodes.h"
#include "interp/hooks.h"

struct cmd_ctx;
struct tok_cursor;
struct syn_block;
struct strl_gso;

constexpr int EXPR_MAX_CODE = 200;     // code words
constexpr int EXPR_MAX_NUMS = 300;     // distinct numeric literals
constexpr int EXPR_MAX_STRS = 256;     // distinct string literals
constexpr int EXPR_MAX_SUMS = 5;       // sum() registers
constexpr int EXPR_MAX_DEPTH = 250;    // values on the stacks at once
constexpr int EXPR_MAX_STRDEPTH = 10;  // strings on the stacks at once
constexpr int EXPR_MAX_MATDEPTH = 20;  // matrices on the stacks at once
// Operators, calls and parentheses nested in one another. The compiler
// recurses once per level, so this bounds its stack and its rescanning of
// the text. Every level but a pair of parentheses emits a code word, so an
// expression nested deeper would not fit in EXPR_MAX_CODE words anyway.
constexpr int EXPR_MAX_NEST = 250;
constexpr int EXPR_MAX_OPCODE = 576;

// Result kinds.
enum : uint8_t { EXPR_NUMERIC = 0, EXPR_STRING = 1, EXPR_MATRIX = 4 };

// The variables an expression reads, when the caller collects them.
struct expr_refs {
    int32_t capacity;
    int32_t count;
    int32_t* vars;
};

struct expr_prog {
    double sum_regs[EXPR_MAX_SUMS];
    int16_t code[EXPR_MAX_CODE];
    int32_t code_last = -1;  // index of the last word; -1 when empty
    int32_t sum_top = -1;    // highest sum() register in use
    int32_t range_first = 0, range_last = 0;
    int32_t group_first = 0, group_last = 0;
    const char* text_begin = nullptr;
    const char* text_end = nullptr;
    uint8_t result_kind = EXPR_NUMERIC;
    uint8_t uses_matrices = 0;
    const char* names = nullptr;  // variable-name table while compiling
    int32_t name_count = 0;
    expr_refs* var_refs = nullptr;
    uint32_t rc = 0;  // sticky return code of a failed run
    uint8_t zero_on_error = 0;
    int32_t num_count = 0;
    double num_pool[EXPR_MAX_NUMS];
    int32_t str_count = 0;
    strl_gso* str_pool[EXPR_MAX_STRS];
    uint8_t str_marked[EXPR_MAX_STRS];
};

// Sets the sum() registers to 0, one store each: a loop over them becomes a
// string store, whose start costs more than the five numbers (a kept
// program starts afresh this way at every run).
inline void expr_sums_clear(expr_prog* prog)
{
    static_assert(EXPR_MAX_SUMS == 5, "one store per register");
    double* r = prog->sum_regs;
    r[0] = 0.0;
    r[1] = 0.0;
    r[2] = 0.0;
    r[3] = 0.0;
    r[4] = 0.0;
}


// The opcodes, each numbered once with its operand words: interp/expr/expr_opcodes.h.

// Type-stack entries while compiling (EXPR_T_NONE: the word pushes nothing).
enum : uint8_t { EXPR_T_NUM = 0, EXPR_T_STR = 1, EXPR_T_MAT = 2, EXPR_T_NONE = 128 };

// ---- Building code ------------------------------------------------------------
//
// These run inside a compilation: a failure abandons the whole compilation
// (the compile entry points turn it into their return code).

// Writes the opcode, then the operand unless it is -1, and pushes type on
// the type stack (nothing for EXPR_T_NONE).
void expr_emit(int opcode, int operand, int type);
// Index of the value in the numeric pool (equal values share a slot).
int32_t expr_add_number(expr_prog* prog, double value);
// Index of the text in the string pool (equal texts share a slot).
int32_t expr_add_string(expr_prog* prog, const char* text);
int32_t expr_add_string_n(expr_prog* prog, const char* text, int64_t n);
// Takes ownership of a string value and pools it.
int32_t expr_add_string_value(expr_prog* prog, strl_gso* value);

// ---- Variable references --------------------------------------------------------

// An empty list, or null without memory.
expr_refs* expr_refs_new();
// 0, or 1 when the list is null or cannot grow.
int expr_refs_add(expr_refs* list, int32_t var);
void expr_refs_free(expr_refs* list);
// Sorts the list and drops repeats.
void expr_refs_compact(expr_refs* list);
// Posts the names of the listed variables, in variable order, as r(varnames).
int32_t expr_refs_post(expr_refs* list);

// ---- Services of the layers above the interpreter ---------------------------------
//
// Classic matrices, factor-variable terms and estimation results live in a
// higher layer, which fills these at start-up; an empty slot answers "none".

// A parsed term of factor-variable or time-series notation.
struct expr_term_rec {
    char op[20];   // operator text, empty when none
    int16_t var;   // variable number (from 1)
    int32_t level;
    uint8_t a, b;  // code bytes
};
struct expr_term {
    int32_t kind;  // 0 one variable with operators, 1 a level term, 3 an interaction
    uint8_t flag;  // the term flag byte
    int32_t nlevels;
    int32_t nfurther;
    expr_term_rec rec[16];  // 0-7 level terms, 8-15 further terms
};

// Classes of saved results (r(), return(), e(), s()).
enum : int { EXPR_RES_R = 3, EXPR_RES_RETURN = 4, EXPR_RES_E = 5, EXPR_RES_S = 6 };
// What a look-up of a saved result found.
enum : int { EXPR_FOUND_NONE = 0, EXPR_FOUND_SCALAR = 15, EXPR_FOUND_MACRO = 5179, EXPR_FOUND_MATRIX = 9 };

// ---- Compiling ------------------------------------------------------------------
// type: 0 numeric, 1 string, 3 numeric or string, 4 matrix, 5 numeric or matrix.
// names/name_count null/0: the dataset's variables visible to the command
// (those up to the command's variable mark, cmd_var_mark).
int32_t expr_compile(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                     const char* names, int32_t name_count);
// For the builders of constraints: coefficients compile to OP_COEF and a
// literal 0, and time-series settings are not loaded.
int32_t expr_compile_cur(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only);
// As expr_compile, collecting the variables read into a new prog->var_refs,
// which the caller frees on success (on failure none is left attached).
int32_t expr_compile_refs(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count);
// The shared core: lex, parse under the recovery point, clean up.
int32_t expr_compile_core(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count, int matrix_literal);
// When the text from p to end is a plain numeric expression (digits,
// periods, operators, parentheses and blanks, all of which the lexer would
// read) whose compiled form an earlier compilation of the same form kept,
// or the very text (from its first non-blank byte to a "{" or the end of
// the line) of an earlier compilation that was kept: that program put into
// prog, as expr_compile of the text against the dataset's own names would
// give it, and true. Otherwise false, and the caller compiles in full. prog
// comes emptied (expr_prog_free) and may be left partly filled.
bool expr_compile_kept(const char* p, const char* end, expr_prog* prog, int type);
// Where expr_compile_kept found a text's program by its template, so that a
// caller that knows the numbers of a text of the same template (a loop's
// line, whose locals gave the numbers) finds it again without the text:
// the program, and the literals of the text in order, each an integer of
// up to 15 digits (from at[l][0] to at[l][1] in the text from base).
constexpr int EXPR_KEPT_LITERALS = 8;
struct expr_kept_find {
    const void* k = nullptr;  // null: not found by its template, or other literals
    bool exact = false;       // found by the very text: its literals have no places (at)
    uint64_t generation = 0;
    int type = 0;
    int16_t version = 0;
    const char* base = nullptr;
    int32_t lit_count = 0;
    int32_t at[EXPR_KEPT_LITERALS][2] = {};
    double values[EXPR_KEPT_LITERALS] = {};
};
// expr_compile_kept, noting into found where it found the program.
bool expr_compile_kept_find(const char* p, const char* end, expr_prog* prog, int type, expr_kept_find* found);
// The program that found names, for a text of its template whose literals
// have the values given (found.lit_count of them), into prog, as
// expr_compile_kept would put it for that text; false (prog emptied or
// partly filled) when it is no longer kept or does not serve these values.
bool expr_reuse_kept(const expr_kept_find& found, const double* values, expr_prog* prog);
// The same into a program that the caller keeps for the line alone: when
// *filled says it holds that kept program already, only its literals take
// the values; else it is emptied and filled, and *filled notes it (0 when
// the program holds nothing it knows). False as expr_reuse_kept.
bool expr_reuse_kept_owned(const expr_kept_find& found, const double* values, expr_prog* prog, uint64_t* filled);
// Changes whenever the kept programs are forgotten (found ones stop holding).
uint64_t expr_kept_generation();
// For a program that expr_reuse_kept_owned fills (it holds the kept
// program already) and that read nothing but its numbers and one scalar of
// r(): that result's name (valid while the kept programs stay) and the
// value it was kept with, which the program gives its value again for; false
// for any other.
bool expr_kept_reads_one_r(const expr_kept_find& found, uint64_t filled, const char** name, double* value);
// Whether the program found reads nothing but its numbers (no variable,
// scalar, saved result or coefficient); false when it is no longer kept.
bool expr_kept_numbers_only(const expr_kept_find& found);
// For a program that expr_reuse_kept_owned would only fill in place (it
// holds the kept program already, one that reads nothing but its numbers):
// its literals' count, with the pool slot each literal goes to and the
// fixed numbers no literal may equal (valid while the kept programs stay);
// -1 for any other.
int32_t expr_kept_in_place_slots(const expr_kept_find& found, uint64_t filled, const int32_t** slots,
                                 const double** fixed, int32_t* fixed_count);
// A program of two of its numbers and one operator on them (a loop's `i' + 1
// or `i' < 10): its operator, with the pool slots of the two numbers; 0 for
// any other program.
int16_t expr_number_pair(const expr_prog* prog, int32_t slot[2]);
// The value such a program gives for the two numbers, as expr_eval_num gives it.
double expr_number_pair_value(int16_t op, double a, double b);
// The classic matrix command's entry: commas and backslashes optionally
// operators from the start.
int32_t expr_compile_matrix(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                            int matrix_literal);
// Empties the pools (releasing string literals) and the registers; the
// code is not touched.
void expr_prog_clear(expr_prog* prog);

// A program on the heap that releases its pools with itself, on every path
// out of the code that compiled it.
struct expr_prog_clearer {
    void operator()(expr_prog* prog) const
    {
        expr_prog_clear(prog);
        delete prog;
    }
};
using expr_prog_owner = std::unique_ptr<expr_prog, expr_prog_clearer>;
inline expr_prog_owner expr_prog_make() { return expr_prog_owner(new expr_prog()); }

// ---- Programs held for a loop's line -----------------------------------------------
//
// A compiled expression is kept, under its text, with what compiling it
// read besides the text (the variables its names found, the saved results,
// scalars and coefficients it read): each numeric scalar it names is
// loaded from a pool slot of its own, so that one program serves whatever
// value the scalar holds, and the rest must read as it read. A loop's line
// that compiles the same text pass after pass holds a copy of that program
// and checks it before each run, without the text being lexed or looked up.
constexpr int EXPR_HELD_SCALARS = 16;  // a program that names more is held with its scalars found by name
struct expr_held {
    const void* k = nullptr;  // the kept program, null when none is held
    uint64_t serial = 0;      // which keeping of it
    uint64_t generation = 0;  // the kept programs' generation then
    int16_t version = 0;      // the version it was compiled under
    expr_prog_owner prog;     // the copy that runs
    // What the kept program read, in short: its scalars' slots (when
    // it names at most EXPR_HELD_SCALARS), whether its names found no
    // variable, and whether it read saved results or coefficients.
    int32_t scalars = 0;
    int32_t slot[EXPR_HELD_SCALARS] = {};
    bool no_variables = false;
    bool reads_results = false;
    // Where the program's scalars were found, which holds while the
    // store's epoch stays.
    uint64_t epoch = 0;
    void* scalar_at[EXPR_HELD_SCALARS] = {};
};
// Takes a copy of the program just compiled (the last compilation not
// nested in another compiled into compiled) when it was kept, into
// held->prog, noting where: false (held->k null) when it was not.
bool expr_held_take(const expr_prog* compiled, expr_held* held);
// Whether the held program gives what compiling its text now would: what
// it read reads the same, and its scalars' values of now are put into
// their slots (its registers and return code cleared, as a run starts).
// names_known: the caller knows that the dataset's variables are as when
// the program was last found ready (nothing but kept lines ran since),
// and the names it looked up are not looked up again.
bool expr_held_ready(expr_held* held, bool names_known = false);
// The held program for another text of the same template (a loop's line
// whose macros now give other numbers): the text compiled through the kept
// programs, as expr_compile_kept compiles it, into held->prog; true when
// that finds the very program held, whose literals then hold the text's
// numbers (held->prog is then to be made ready, expr_held_ready). False
// when it finds another or none: held->prog is then emptied and nothing
// is held. found notes where its literals stand in the text (as
// expr_compile_kept_find notes them); placed: by the template even where
// the very text was compiled before, so that it notes them.
bool expr_held_refill(expr_held* held, const char* p, const char* end, int type, expr_kept_find* found,
                      bool placed = false);
// The pool slots of the held program's literals, in the order of its text,
// and the fixed numbers no literal may equal (valid while the program is
// held): their count, or -1 when nothing is held. A text of the template
// with other integers as literals, each apart from the others and from the
// fixed numbers, gives the program with those numbers in these slots.
int32_t expr_held_literals(const expr_held* held, const int32_t** slots, const double** fixed, int32_t* fixed_count);
// expr_held_ready for the passes of a loop after the one that found the
// program ready: the caller knows that only kept lines ran since and that
// the store has made, freed or resized no object, so the scalars are where
// they were found and only their values are put in. Programs that read
// results or find their scalars by name take expr_held_ready's path.
bool expr_held_again(expr_held* held);

// How often a compiled expression was asked for: found kept (a program
// reused, a held one ready, a kept line's program filled again) or
// compiled afresh. Counts from the session's start; the benchmarks read
// them (_spctest kept).
struct expr_tally_counts {
    uint64_t found = 0;
    uint64_t compiled = 0;
};
extern expr_tally_counts expr_tally;

// expr_query [=]exp: r(type) and r(varnames) of an expression.
int32_t cmd_expr_query(cmd_ctx& ctx);

// ---- Evaluating -----------------------------------------------------------------
// Each entry point runs prog at observation obs of the in range of b (the
// command's parse; null: the whole dataset), which starts running sums and
// bounds group(); the by-group being processed bounds _n, _N and subscripts.
double expr_eval_num(const syn_block* b, expr_prog* prog, int64_t obs);
// expr_eval_num with the observation range as values (first and last
// 1-based, inclusive; 0 or less for 1 and N): for callers that hold no parse.
double expr_eval_num_in(int64_t first, int64_t last, expr_prog* prog, int64_t obs);
int32_t expr_eval_num_rc(const syn_block* b, expr_prog* prog, int64_t obs, double* out);
// The last value a program gave through expr_eval_num_memo, with what it
// depended on; empty (default) for a program not run through it yet.
struct expr_value_memo {
    const expr_prog* prog = nullptr;
    uint64_t serial = 0;        // the code's mark (the caller's; 0 none)
    bool numbers_only = false;  // every word loads a number or is an operator on numbers
    bool known = false;
    uint8_t modern = 0;  // the missing-value rule of that run
    int32_t misses = 0;  // runs in a row that found other numbers
    int32_t count = 0;
    double nums[EXPR_KEPT_LITERALS] = {};
    double value = 0;
};
// Whether every word of the numeric program loads one of its numbers or
// is an operator on numbers (power among them when with_power): its value
// is a function of its numbers and the missing-value rule alone.
bool expr_numbers_only(const expr_prog* prog, bool with_power);
// expr_eval_num(nullptr, prog, 1) of a program whose code serial marks (a
// kept program's, filled again with other numbers only): a program whose
// every word loads one of its numbers or is an operator on numbers gives
// the value of its last run again, unrun, while its numbers and the
// missing-value rule are those of that run. A program whose numbers change
// run after run (a counter's condition) is soon run plainly.
double expr_eval_num_memo(expr_prog* prog, uint64_t serial, expr_value_memo* memo);
int32_t expr_eval_strobj(const syn_block* b, expr_prog* prog, int64_t obs, strl_gso** out);
strl_gso* expr_eval_str(const syn_block* b, expr_prog* prog, int64_t obs);
char* expr_eval_cstr(const syn_block* b, expr_prog* prog, int64_t obs, char* buffer);

// The rows of the expression language's function table. A function is
// named in exactly one row, and that row also says how the machine runs its
// opcode: each family of functions (expr_ops_numeric.cpp, expr_ops_dates.cpp
// ...) lists its rows next to its handlers, and expr_functab.cpp joins the
// families into the table the compiler looks names up in and registers the
// handlers with the machine at start-up.
//
// An opcode is run as exactly one row says (its owner); a row that only adds
// another name for an opcode (int for trunc, a name kept for old versions)
// leaves its run empty.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_opcodes.h"

// ---- How an opcode is run -------------------------------------------------------------

enum expr_how_kind : uint8_t {
    EXPR_RUN_ALIAS,    // another row of the same opcode says (the empty run)
    EXPR_RUN_HANDLER,  // fn, registered with the machine
    EXPR_RUN_KERNEL,   // kernel, a one-argument kernel under the machine's missing test
    EXPR_RUN_MACHINE,  // the machine runs the opcode itself
    EXPR_RUN_OUTSIDE,  // a higher layer registers the handler (matrix, by, the other language)
    EXPR_RUN_ABSENT,   // this build has no kernel: a call is refused as an unknown function
};

struct expr_how {
    expr_how_kind kind = EXPR_RUN_ALIAS;
    expr_handler fn = nullptr;
    double (*kernel)(double) = nullptr;
};

constexpr expr_how expr_by(expr_handler fn) { return {EXPR_RUN_HANDLER, fn, nullptr}; }
// A handler that only applies the pure one-argument function f to its
// argument (k1<f>): the block runner may apply f itself.
constexpr expr_how expr_by_pure(expr_handler fn, double (*f)(double)) { return {EXPR_RUN_HANDLER, fn, f}; }
constexpr expr_how expr_by_kernel(double (*kernel)(double)) { return {EXPR_RUN_KERNEL, nullptr, kernel}; }
inline constexpr expr_how EXPR_BY_MACHINE{EXPR_RUN_MACHINE, nullptr, nullptr};
inline constexpr expr_how EXPR_BY_OUTSIDE{EXPR_RUN_OUTSIDE, nullptr, nullptr};
inline constexpr expr_how EXPR_NOT_BUILT{EXPR_RUN_ABSENT, nullptr, nullptr};

constexpr bool operator==(const expr_how& a, const expr_how& b)
{
    return a.kind == b.kind && a.fn == b.fn && a.kernel == b.kernel;
}

// ---- Rows of the plain tables ----------------------------------------------------------

// One row of the main, old-name, variadic, matrix-argument and matrix
// function tables. In the variadic table nargs is the least and argtype the
// most arguments. maxversion (x 100) bounds the old-name rows; 0 is no bound.
struct expr_func_rec {
    const char* name;
    uint16_t opcode;
    uint8_t nargs;
    uint8_t argtype;  // 0 numeric, 1 string, 2 matrix; 0x80 on functions of no argument
    uint8_t restype;  // 0 numeric, 1 string, 2 matrix
    uint16_t maxversion;
    expr_how run{};
};

// ---- Rows of the special forms --------------------------------------------------------

// The kind of handler a special form's row names.
enum sf_kind : uint8_t {
    SF_TYPED,     // arguments typed by position, opcode by count
    SF_COND,
    SF_SUM,
    SF_SCALAR,    // scalar(), matrix()
    SF_VARIABLE,
    SF_RESULT,    // r(), return(), e(), s()
    SF_CALLER,
    SF_HASEPROP,
    SF_MISSING,
    SF_LITERAL,   // date and time literals
    SF_TIN,
    SF_INRANGE,
    SF_INLIST,
    SF_CONST,
    SF_C,
};

enum : uint8_t {
    SFF_COUNT = 1,     // the argument count follows the opcode
    SFF_LT1000 = 2,    // only under version 10 and below
    SFF_LE1000 = 4,    // only up to version 10
    SFF_DATE_OLD = 8,  // below version 10: OP_OLDDATE and OP_OLDDATE_TOPYEAR for 2 and 3 arguments
};

constexpr int EXPR_MAX_TYPED = 10;

// The types of a form whose arguments are all numbers.
inline constexpr const char* EXPR_NUMERIC_ARGS = "nnnnnnnnnn";

// An opcode a form emits by its own choice rather than by argument count
// (the numeric and string variants of cond(), the old date parsers).
struct expr_op_how {
    int16_t opcode = 0;
    expr_how run{};
};

// A special form: a row whose arguments are typed one by one, whose opcode
// depends on the argument count or the version, or whose value is folded
// when the expression is compiled.
struct expr_special_form {
    const char* name;
    sf_kind kind;
    const char* types;                // n s m by position (SF_LITERAL: the kind letter)
    int16_t op[EXPR_MAX_TYPED + 1];   // opcode by argument count; 0 not allowed
    uint8_t result;                   // 0 numeric, 1 string (SF_RESULT: the class; SF_TIN: 1 within)
    uint8_t flags;
    expr_how run[EXPR_MAX_TYPED + 1]{};  // how op[k] is run
    expr_op_how other[2]{};              // further opcodes the form emits
};

// ---- Families -------------------------------------------------------------------------

// The rows one family contributes to each lookup class.
struct expr_family {
    const char* name;
    std::span<const expr_func_rec> main;
    std::span<const expr_func_rec> oldnames;
    std::span<const expr_func_rec> variadic;
    std::span<const expr_func_rec> matarg;
    std::span<const expr_func_rec> matfunc;
    std::span<const expr_special_form> special;
};

extern const expr_family expr_numeric_functions;
extern const expr_family expr_select_functions;
extern const expr_family expr_dates_functions;
extern const expr_family expr_random_functions;
extern const expr_family expr_strings_functions;
extern const expr_family expr_regex_functions;
extern const expr_family expr_files_functions;
extern const expr_family expr_unicode_functions;

// The families that make up the function table, the compiler's own rows
// (forms folded when compiled, opcodes of the machine or of higher layers)
// first.
std::span<const expr_family* const> expr_function_families();

// Checks families as one function table: empty when sound, else the first
// fault found: a name given twice within one lookup class, an opcode run in
// two different ways, or an opcode no row says how to run.
std::string expr_functab_check(std::span<const expr_family* const> families);

// Builds the function table and registers every handler and kernel its
// rows hold with the machine. A fault in the rows (expr_functab_check) is an
// internal error that stops the program at start-up.
void expr_functions_install();

// The function table of the expression language and the handlers its rows
// name, inside the compiler (see expr_compiler.h).
//
// expr_functab.cpp holds the table and the lookup order; a row names the
// kind of handler that compiles a call. The handlers are grouped by concern:
//   expr_fn_args.cpp     calls whose arguments are compiled and type-checked
//                        (plain rows, typed forms, cond, sum, missing, the
//                        matrix functions)
//   expr_fn_results.cpp  calls folded from saved results, settings and the
//                        run-time constants when the expression is compiled
//   expr_fn_dates.cpp    date and time literals, tin() and twithin()
// Every handler is given the call's text: call_b at its "(" and call_e one
// past its ")".
#pragma once
#include <cstdint>
#include <string>

#include "interp/expr_compiler.h"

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
};

// The text between the parentheses of a call.
inline std::string expr_call_text(const char* call_b, const char* call_e) { return std::string(call_b + 1, call_e - 1); }

// ---- expr_fn_args.cpp -------------------------------------------------------------------

// A row of the main table (or of the old names).
void expr_fn_main_row(const expr_func_rec& r, const char* call_b, const char* call_e);
// A row of the variadic table: the argument count follows the opcode.
void expr_fn_variadic(const expr_func_rec& r, const char* call_b, const char* call_e);
// A function of one matrix, named or given by a string.
void expr_fn_matarg(const expr_func_rec& r, const char* call_b, const char* call_e);
// A function whose result is a matrix.
void expr_fn_matfunc(const expr_func_rec& r, const char* call_b, const char* call_e);
// sweep(matrix, column).
void expr_fn_sweep(const char* call_b, const char* call_e);
// nullmat(name) and, with get, get(name): the text is the name of a matrix.
void expr_fn_matrix_by_name(const char* call_b, const char* call_e, bool get);
// A special form typed by position, its opcode by argument count.
void expr_fn_typed(const expr_special_form& f, const char* call_b, const char* call_e);
void expr_fn_cond(const char* call_b, const char* call_e);
void expr_fn_sum(const char* call_b, const char* call_e);
void expr_fn_missing(const char* call_b, const char* call_e);
void expr_fn_inrange(const char* call_b, const char* call_e);
void expr_fn_inlist(const char* call_b, const char* call_e);
// scalar() and matrix() (names are scalars and matrices), variable() (names
// may also be variables): the whole text as one expression.
void expr_fn_names_as(bool variables, const char* call_b, const char* call_e);

// ---- expr_fn_results.cpp ----------------------------------------------------------------

// r(), return(), e() and s() of class cls (EXPR_RES_*).
void expr_fn_result(int cls, const char* call_b, const char* call_e);
void expr_fn_has_eprop(const char* call_b, const char* call_e);
// c(name).
void expr_fn_c(const char* call_b, const char* call_e);
// _caller(): the version in force.
void expr_fn_caller(const char* call_b, const char* call_e);
// The constant functions (maxdouble() and the like).
void expr_fn_constant(const char* name, const char* call_b, const char* call_e);

// ---- expr_fn_dates.cpp ------------------------------------------------------------------

// d(), tc() and the other literals; kind is the letter of the unit.
void expr_fn_date_literal(const char* name, char kind, const char* call_b, const char* call_e);
// tin() and, with within, twithin().
void expr_fn_tin(bool within, const char* call_b, const char* call_e);

// The function table of the expression language and the handlers its rows
// name, inside the compiler (see expr_compiler.h).
//
// expr_functab.cpp joins the families' rows (expr_funcrows.h) into the table
// and keeps the lookup order; a row names the kind of handler that compiles
// a call. The handlers are grouped by concern:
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

#include "interp/expr/expr_compiler.h"
#include "interp/expr/expr_funcrows.h"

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
// _caller(): the version under which the running do-file or program was
// entered (the version in force at top level).
void expr_fn_caller(const char* call_b, const char* call_e);
// The constant functions (maxdouble() and the like).
void expr_fn_constant(const char* name, const char* call_b, const char* call_e);

// ---- expr_fn_dates.cpp ------------------------------------------------------------------

// d(), tc() and the other literals; kind is the letter of the unit.
void expr_fn_date_literal(const char* name, char kind, const char* call_b, const char* call_e);
// tin() and, with within, twithin().
void expr_fn_tin(bool within, const char* call_b, const char* call_e);

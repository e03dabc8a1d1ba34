// The handlers of the function calls whose arguments are compiled and
// type-checked: the rows of the plain tables, the typed special forms, and
// cond(), sum(), missing(), inrange(), inlist(), the matrix functions and
// the name-mode switches scalar(), matrix() and variable().
#include <cstring>
#include <string>

#include "core/output.h"
#include "core/settings.h"
#include "interp/expr/expr_functab.h"

namespace {

// Compiles one function call at a time into the program held by expr_cs. Each handler receives the
// call's text from the opening parenthesis up to just past the closing one, compiles the
// arguments, checks their types and emits the opcode. The type stack in expr_cs mirrors the
// machine's stacks: the first argument ends on top, its types are popped in that order, and
// emitting pushes the result type. An error leaves through expr_abort or expr_abort_std, and the
// code after such a call relies on not being reached.
expr_prog* prog() { return expr_cs.prog; }

// Every letter other than s and m, n included, counts as numeric.
int type_of(char c) { return c == 's' ? EXPR_T_STR : c == 'm' ? EXPR_T_MAT : EXPR_T_NUM; }

// An argument that names a matrix: names are scalars and matrices, and a
// string value names the matrix.
void parse_matrix_arg(const char* b, const char* e)
{
    {
        // The guard lives only for this inner block, so the modes set here do not reach the
        // arguments compiled afterwards.
        expr_modes_guard guard;
        expr_cs.names_as_matrices = true;
        expr_cs.data_mode = false;
        expr_parse(b, e);
    }
    // A string expression yields its name only at run time, so a conversion is emitted and the
    // type entry changes from string to matrix. A numeric result is left as it is; the caller's
    // pop checks for a matrix.
    if (expr_top() == EXPR_T_STR) {
        expr_pop(EXPR_T_STR);
        expr_emit(OP_TEXT2MAT, -1, EXPR_T_MAT);
    }
}

// The whole parenthesised text as one expression.
void parse_inner(const char* call_b, const char* call_e) { expr_parse(call_b + 1, call_e - 1); }

constexpr int MAX_ARGS = 256;

// Argument i is the text from b[i] up to e[i], for i below n. The pointers refer to the call's own
// text, which must outlive the list.
struct arg_list {
    const char* b[MAX_ARGS];
    const char* e[MAX_ARGS];
    int n = 0;
};

void split(const char* call_b, const char* call_e, arg_list* a)
{
    a->n = expr_split_args(call_b, call_e, a->b, a->e, MAX_ARGS);
    // The count can exceed the capacity passed in, so it is tested before any entry is read.
    if (a->n > MAX_ARGS) expr_abort_std(198);
}

// Compiles the arguments last to first, those typed 'm' as matrix names.
void compile_typed(const arg_list& a, const char* types)
{
    const size_t nt = strlen(types);
    for (int i = a.n - 1; i >= 0; --i) {
        // An empty argument, as in f(a,,b), is refused here and not taken as a default.
        if (a.b[i] == a.e[i]) expr_abort_std(198);
        // The last letter repeats for further arguments: with "mn", three arguments are typed m,
        // n, n. An empty type string makes them all numeric.
        const char t = nt ? types[static_cast<size_t>(i) < nt ? i : nt - 1] : 'n';
        if (t == 'm') parse_matrix_arg(a.b[i], a.e[i]);
        else expr_parse(a.b[i], a.e[i]);
    }
}

// Pops n arguments, the first on top, checking each against its type.
void pop_typed(int n, const char* types)
{
    const size_t nt = strlen(types);
    // The letter is chosen exactly as in compile_typed; the two must stay in step, or arguments
    // would be checked against another type than they were compiled for.
    for (int i = 0; i < n; ++i) expr_pop(type_of(nt ? types[static_cast<size_t>(i) < nt ? i : nt - 1] : 'n'));
}

void pop_all(int n, int type)
{
    for (int i = 0; i < n; ++i) expr_pop(type);
}

// The type of the second argument (the first is on top).
int second_type()
{
    // The depth also counts entries of the enclosing expression, so callers check their own
    // argument count first.
    if (expr_cs.depth < 2) expr_abort_std(198);
    const int t = expr_cs.types[expr_cs.depth - 2];
    if (t == EXPR_T_MAT) expr_abort_std(109);
    return t;
}

}  // namespace

// ---- Table rows -------------------------------------------------------------------

void expr_fn_main_row(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    // This argtype marks a row without arguments. Passing false makes expr_args count without
    // compiling, so there is nothing to pop.
    if (r.argtype == 0x80) {
        if (expr_args(call_b, call_e, false) != 0) expr_abort_std(198);
        expr_emit(r.opcode, -1, r.restype);
        return;
    }
    if (r.nargs == 1) {
        parse_inner(call_b, call_e);
    } else if (expr_args(call_b, call_e, true) != r.nargs) {
        expr_abort_std(198);
    }
    pop_all(r.nargs, r.argtype);
    expr_emit(r.opcode, -1, r.restype);
}

void expr_fn_variadic(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    const int n = expr_args(call_b, call_e, true);
    // In these rows argtype is not a type: it holds the largest argument count, and nargs the
    // smallest.
    if (n < r.nargs || n > r.argtype) expr_abort_std(198);
    pop_all(n, EXPR_T_NUM);
    expr_emit(r.opcode, n, EXPR_T_NUM);
}

void expr_fn_matarg(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    // The arguments are only counted here, because the single one must be compiled by
    // parse_matrix_arg, where names mean matrices.
    if (expr_args(call_b, call_e, false) != 1) expr_abort_std(198);
    parse_matrix_arg(call_b + 1, call_e - 1);
    expr_pop(EXPR_T_MAT);
    expr_emit(r.opcode, -1, EXPR_T_NUM);
}

void expr_fn_matfunc(const expr_func_rec& r, const char* call_b, const char* call_e)
{
    if (expr_args(call_b, call_e, true) != r.nargs) expr_abort_std(198);
    pop_all(r.nargs, r.argtype);
    expr_emit(r.opcode, -1, EXPR_T_MAT);
    prog()->uses_matrices = 1;
}

// nullmat(name) and get(name): the text is the name of a matrix.
void expr_fn_matrix_by_name(const char* call_b, const char* call_e, bool get)
{
    const std::string name = expr_call_text(call_b, call_e);
    // A machine slot has 130 bytes: the kind letter, up to 128 characters of name and the
    // terminating NUL.
    if (name.size() > 128) expr_abort_std(198);
    expr_emit(OP_TEXT, expr_add_string(prog(), name.c_str()), EXPR_T_STR);
    expr_pop(EXPR_T_STR);
    expr_emit(OP_TEXT2MAT, -1, EXPR_T_MAT);
    if (get) {
        expr_pop(EXPR_T_MAT);
        expr_emit(OP_MATGET, -1, EXPR_T_MAT);
        prog()->uses_matrices = 1;
    }
}

void expr_fn_sweep(const char* call_b, const char* call_e)
{
    arg_list a;
    split(call_b, call_e, &a);
    if (a.n != 2) expr_abort_std(198);
    // The number is compiled first and the matrix last, which leaves the matrix on top for
    // pop_typed.
    compile_typed(a, "mn");
    pop_typed(2, "mn");
    expr_emit(OP_MAT_SWEEP, -1, EXPR_T_MAT);
    prog()->uses_matrices = 1;
}

// ---- Special forms ------------------------------------------------------------------

void expr_fn_typed(const expr_special_form& f, const char* call_b, const char* call_e)
{
    arg_list a;
    split(call_b, call_e, &a);
    // The bound is tested first because the count indexes f.op; a zero entry means the function
    // has no form with that many arguments.
    if (a.n > EXPR_MAX_TYPED || f.op[a.n] == 0) expr_abort_std(198);
    int opcode = f.op[a.n];
    // Versions are held times 100, so this applies below version 10. Two arguments select the
    // plain form, otherwise the one with a top year.
    if ((f.flags & SFF_DATE_OLD) && set_version < 1000) opcode = a.n == 2 ? OP_OLDDATE : OP_OLDDATE_TOPYEAR;
    compile_typed(a, f.types);
    pop_typed(a.n, f.types);
    expr_emit(opcode, (f.flags & SFF_COUNT) ? a.n : -1, f.result);
}

void expr_fn_cond(const char* call_b, const char* call_e)
{
    const int n = expr_args(call_b, call_e, true);
    if (n != 3 && n != 4) expr_abort_std(198);
    const int t = second_type();
    // The condition is on top and must be numeric; the remaining values must share the second
    // argument's type. For cond(x, "a", "b") one number and two strings are popped, and the result
    // is a string.
    expr_pop(EXPR_T_NUM);
    pop_all(n - 1, t);
    expr_emit(t == EXPR_T_STR ? OP_COND_STR : OP_COND_NUM, n, t);
}

void expr_fn_sum(const char* call_b, const char* call_e)
{
    expr_prog* p = prog();
    if (p->sum_top >= EXPR_MAX_SUMS - 1) {
        out_error("too many sum() functions\n");
        expr_abort(130);
    }
    if (expr_args(call_b, call_e, true) != 1) expr_abort_std(198);
    expr_pop(EXPR_T_NUM);
    ++p->sum_top;
    expr_emit(OP_SUM, p->sum_top + 1, EXPR_T_NUM);
}

void expr_fn_missing(const char* call_b, const char* call_e)
{
    if (expr_cs.in_missing) {
        out_error("missing() may not be nested within missing()\n");
        expr_abort(198);
    }
    int n;
    {
        expr_modes_guard guard;
        expr_cs.in_missing = true;
        n = expr_args(call_b, call_e, true);
    }
    // The arguments are already on the stacks when the test begins. One opcode per argument
    // follows, first argument first: missing(x, "a") gives OP_MISSBEGIN, OP_MISSNUM, OP_MISSSTR,
    // OP_MISSEND.
    expr_emit(OP_MISSBEGIN, -1, EXPR_T_NONE);
    for (int i = 0; i < n; ++i) {
        // With -1 the pop accepts whatever type is on top and returns it, which is how numbers and
        // strings can be mixed.
        const int t = expr_pop(-1);
        if (t == EXPR_T_MAT) expr_abort_std(109);
        expr_emit(t == EXPR_T_STR ? OP_MISSSTR : OP_MISSNUM, -1, EXPR_T_NONE);
    }
    expr_emit(OP_MISSEND, -1, EXPR_T_NUM);
}

void expr_fn_inrange(const char* call_b, const char* call_e)
{
    if (expr_args(call_b, call_e, true) != 3) expr_abort_std(198);
    const int t = second_type();
    pop_all(3, t);
    expr_emit(t == EXPR_T_STR ? OP_INRANGE_STR : OP_INRANGE_NUM, -1, EXPR_T_NUM);
}

void expr_fn_inlist(const char* call_b, const char* call_e)
{
    const int n = expr_args(call_b, call_e, true);
    if (n < 2 || n > 255) expr_abort_std(198);
    const int t = second_type();
    pop_all(n, t);
    expr_emit(t == EXPR_T_STR ? OP_INLIST_STR : OP_INLIST_NUM, n, EXPR_T_NUM);
}

void expr_fn_names_as(bool variables, const char* call_b, const char* call_e)
{
    // No opcode is emitted for the switch itself: only the lookup of names inside changes, and the
    // inner expression's type remains as the result.
    expr_modes_guard guard;
    expr_cs.data_mode = variables;
    expr_cs.names_as_matrices = true;
    parse_inner(call_b, call_e);
}

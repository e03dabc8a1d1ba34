// The function table of the expression language: the families' rows
// (expr_funcrows.h) joined into one lookup per class, the order in which a
// name is looked up, and the registration of the handlers the rows hold.
// This file keeps the rows no family owns: the forms folded when an
// expression is compiled and the opcodes the machine runs itself or a
// higher layer binds. The compile handlers are in the expr_fn_*.cpp modules.
#include "interp/expr/expr_functab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/output.h"
#include "core/settings.h"
#include "interp/expr/expr_ops_kernels.h"
#include "numeric/rng_kiss64.h"

namespace {

// ---- The compiler's own rows ------------------------------------------------------------

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"abs", OP_ABS, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"log", OP_LOG, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"exp", OP_EXP, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"sqrt", OP_SQRT, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"group", OP_GROUP, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"atan", OP_ATAN, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"sin", OP_SIN, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"cos", OP_COS, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"sign", OP_SIGN, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"_result", OP_RESULT, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"ln", OP_LOG, 1, 0, 0, 0},
    {"log10", OP_LOG10, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"tan", OP_TAN, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"asin", OP_ASIN, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"acos", OP_ACOS, 1, 0, 0, 0, EXPR_BY_MACHINE},
    {"serset", OP_SERSET, 2, 0, 0, 0, EXPR_BY_OUTSIDE},
    {"invokememoryerror", OP_INVOKEMEMERR, 0, 0, 0, 0, EXPR_BY_MACHINE},
    {"__sys_kiss64", OP_SYS_KISS64, 2, 0, 0, 0, expr_by(expr_kernels::k2<rng_sys_kiss64>)},
    {"_by", OP_BY, 0, 0x80, 0, 0, EXPR_BY_OUTSIDE},
    {"_bylastcall", OP_BYLASTCALL, 0, 0x80, 0, 0, EXPR_BY_OUTSIDE},
    {"_byindex", OP_BYINDEX, 0, 0x80, 0, 0, EXPR_BY_OUTSIDE},
    {"_byn1", OP_BYN1, 0, 0x80, 0, 0, EXPR_BY_OUTSIDE},
    {"_byn2", OP_BYN2, 0, 0x80, 0, 0, EXPR_BY_OUTSIDE},
    {"strserset", OP_STRSERSET, 2, 0, 1, 0, EXPR_BY_OUTSIDE},
};

// Functions of one matrix, given by name or by a string.
constexpr expr_func_rec MATARG_ROWS[] = {
    {"trace", OP_MAT_TRACE, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"det", OP_MAT_DET, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"rowsof", OP_MAT_ROWSOF, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"colsof", OP_MAT_COLSOF, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"diag0cnt", OP_MAT_DIAG0CNT, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"matmissing", OP_MAT_MATMISSING, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"issym", OP_MAT_ISSYM, 1, 2, 0, 0, EXPR_BY_OUTSIDE},
    {"issymmetric", OP_MAT_ISSYM, 1, 2, 0, 0},
};

// Functions whose result is a matrix (in matrix expressions only).
constexpr expr_func_rec MATFUNC_ROWS[] = {
    {"I", OP_MAT_IDENTITY, 1, 0, 2, 0, EXPR_BY_OUTSIDE},
    {"J", OP_MAT_CONSTANT, 3, 0, 2, 0, EXPR_BY_OUTSIDE},
    {"matuniform", OP_MAT_UNIFORM, 2, 0, 2, 0, EXPR_BY_OUTSIDE},
    {"syminv", OP_MAT_INVSYM, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"invsym", OP_MAT_INVSYM, 1, 2, 2, 0},
    {"corr", OP_MAT_CORR, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"diag", OP_MAT_DIAG, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"vecdiag", OP_MAT_VECDIAG, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"cholesky", OP_MAT_CHOLESKY, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"inv", OP_MAT_INV, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"vec", OP_MAT_VEC, 1, 2, 2, 0, EXPR_BY_OUTSIDE},
    {"hadamard", OP_MAT_HADAMARD, 2, 2, 2, 0, EXPR_BY_OUTSIDE},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"rownumb", SF_TYPED, "ms", {0, 0, OP_MAT_ROWNUMB}, 0, 0, {{}, {}, EXPR_BY_OUTSIDE}},
    {"colnumb", SF_TYPED, "ms", {0, 0, OP_MAT_COLNUMB}, 0, 0, {{}, {}, EXPR_BY_OUTSIDE}},
    {"el", SF_TYPED, "mnn", {0, 0, 0, OP_MAT_EL}, 0, 0, {{}, {}, {}, EXPR_BY_OUTSIDE}},
    {"sum", SF_SUM, "", {}, 0, 0},
    {"scalar", SF_SCALAR, "", {}, 0, 0},
    {"matrix", SF_SCALAR, "", {}, 0, 0},
    {"variable", SF_VARIABLE, "", {}, 0, 0},
    {"r", SF_RESULT, "", {}, EXPR_RES_R, 0},
    {"return", SF_RESULT, "", {}, EXPR_RES_RETURN, 0},
    {"e", SF_RESULT, "", {}, EXPR_RES_E, 0},
    {"s", SF_RESULT, "", {}, EXPR_RES_S, 0},
    {"_caller", SF_CALLER, "", {}, 0, 0},
    {"has_eprop", SF_HASEPROP, "", {}, 0, 0},
    {"missing", SF_MISSING, "", {}, 0, 0},
    {"mi", SF_MISSING, "", {}, 0, 0},
    {"d", SF_LITERAL, "d", {}, 0, 0},
    {"h", SF_LITERAL, "h", {}, 0, 0},
    {"m", SF_LITERAL, "m", {}, 0, 0},
    {"q", SF_LITERAL, "q", {}, 0, 0},
    {"w", SF_LITERAL, "w", {}, 0, 0},
    {"y", SF_LITERAL, "y", {}, 0, 0},
    {"td", SF_LITERAL, "d", {}, 0, 0},
    {"th", SF_LITERAL, "h", {}, 0, 0},
    {"tm", SF_LITERAL, "m", {}, 0, 0},
    {"tq", SF_LITERAL, "q", {}, 0, 0},
    {"tw", SF_LITERAL, "w", {}, 0, 0},
    {"tc", SF_LITERAL, "c", {}, 0, 0},
    {"tC", SF_LITERAL, "C", {}, 0, 0},
    {"tin", SF_TIN, "", {}, 0, 0},
    {"twithin", SF_TIN, "", {}, 1, 0},
    {"byteorder", SF_CONST, "", {}, 0, 0},
    {"maxdouble", SF_CONST, "", {}, 0, 0},
    {"mindouble", SF_CONST, "", {}, 0, 0},
    {"epsdouble", SF_CONST, "", {}, 0, 0},
    {"smallestdouble", SF_CONST, "", {}, 0, 0},
    {"maxfloat", SF_CONST, "", {}, 0, 0},
    {"minfloat", SF_CONST, "", {}, 0, 0},
    {"epsfloat", SF_CONST, "", {}, 0, 0},
    {"maxlong", SF_CONST, "", {}, 0, 0},
    {"minlong", SF_CONST, "", {}, 0, 0},
    {"maxint", SF_CONST, "", {}, 0, 0},
    {"minint", SF_CONST, "", {}, 0, 0},
    {"maxbyte", SF_CONST, "", {}, 0, 0},
    {"minbyte", SF_CONST, "", {}, 0, 0},
    {"c", SF_C, "", {}, 0, 0},
    {"mreldif", SF_TYPED, "mm", {0, 0, OP_MAT_MRELDIF}, 0, 0, {{}, {}, EXPR_BY_OUTSIDE}},
    {"lnwishartden", SF_TYPED, "nmm", {0, 0, 0, OP_LNWISHARTDEN}, 0, 0, {{}, {}, {}, EXPR_BY_OUTSIDE}},
    {"lniwishartden", SF_TYPED, "nmm", {0, 0, 0, OP_LNIWISHARTDEN}, 0, 0, {{}, {}, {}, EXPR_BY_OUTSIDE}},
    {"lnmvnormalden", SF_TYPED, "mmm", {0, 0, 0, OP_MAT_LNMVNORMALDEN}, 0, 0, {{}, {}, {}, EXPR_BY_OUTSIDE}},
};

// Fields are filled by position: main, old names, variadic, matrix-argument, matrix, special. The
// empty braces hold the old-name and variadic places. The five plain classes share one type, so
// swapping two of them would still compile and put names into the wrong lookup.
const expr_family CORE_FUNCTIONS = {"compiler", MAIN_ROWS, {}, {}, MATARG_ROWS, MATFUNC_ROWS, SPECIAL_ROWS};

// A new family has to be added here, or its functions are neither found nor registered. The order
// does not settle which meaning of a name wins: a repeat within a class is refused, and
// function_call ranks the classes. It does decide which row a fault message names first.
constexpr const expr_family* FAMILIES[] = {
    &CORE_FUNCTIONS,        &expr_numeric_functions, &expr_select_functions, &expr_dates_functions,
    &expr_random_functions, &expr_strings_functions, &expr_regex_functions,  &expr_files_functions,
    &expr_unicode_functions,
};

// ---- Checking the rows ----------------------------------------------------------------

// Calls visit(opcode, run, name) for every opcode a family's rows name.
template <class Visit>
void each_run(const expr_family& fam, Visit&& visit)
{
    // Old-name rows are visited whatever their version bound, because the bound is tested call by
    // call in function_call while the handlers are registered once.
    for (auto rows : {fam.main, fam.oldnames, fam.variadic, fam.matarg, fam.matfunc})
        for (const expr_func_rec& r : rows) visit(r.opcode, r.run, r.name);
    for (const expr_special_form& f : fam.special) {
        // The index is the argument count, 0 to 10, and run[k] belongs to op[k]. For rownumb only
        // op[2] is set, so it gives one visit, with run[2]. Forms with an empty op list, such as
        // sum, give none. An opcode entered without its run arrives as an alias, and the check
        // then wants another row to own it.
        for (int k = 0; k <= EXPR_MAX_TYPED; ++k)
            if (f.op[k]) visit(f.op[k], f.run[k], f.name);
        for (const expr_op_how& o : f.other)
            if (o.opcode) visit(o.opcode, o.run, f.name);
    }
}

std::string opcode_text(int opcode)
{
    // The name is null for a number outside the opcode list, and a std::string cannot be built
    // from null, so such an opcode is shown as its number.
    const char* name = expr_opcode_name(opcode);
    return name ? std::string(name) : std::to_string(opcode);
}

[[noreturn]] void internal_error(const std::string& what)
{
    // Both a fault in the rows and a registration the machine refuses end here. abort() leaves
    // without running destructors or atexit handlers.
    std::fprintf(stderr, "internal error in the function table: %s\n", what.c_str());
    std::abort();
}

// ---- The table ------------------------------------------------------------------------

template <class Row>
using by_name = std::unordered_map<std::string_view, const Row*>;

// One map per lookup class. The keys are views of the rows' own name strings and the values point
// at the rows, so nothing is copied and the families' arrays must outlive the table.
struct table {
    by_name<expr_func_rec> main, oldnames, variadic, matarg, matfunc;
    by_name<expr_special_form> special;
};

table build()
{
    // The check has to come first: emplace keeps the earlier entry and drops a later one with the
    // same key without a word, so a duplicate name would otherwise just vanish from the lookup.
    if (std::string fault = expr_functab_check(FAMILIES); !fault.empty()) internal_error(fault);
    table t;
    for (const expr_family* fam : FAMILIES) {
        for (const expr_func_rec& r : fam->main) t.main.emplace(r.name, &r);
        for (const expr_func_rec& r : fam->oldnames) t.oldnames.emplace(r.name, &r);
        for (const expr_func_rec& r : fam->variadic) t.variadic.emplace(r.name, &r);
        for (const expr_func_rec& r : fam->matarg) t.matarg.emplace(r.name, &r);
        for (const expr_func_rec& r : fam->matfunc) t.matfunc.emplace(r.name, &r);
        for (const expr_special_form& f : fam->special) t.special.emplace(f.name, &f);
    }
    return t;
}

const table& function_table()
{
    // Built on the first call and shared from then on; the language runs the initialiser once even
    // if threads race to it. Nothing that build() calls may come back here, as the initialisation
    // would then re-enter itself.
    static const table t = build();
    return t;
}

template <class Row>
const Row* find(const by_name<Row>& rows, const char* name)
{
    // The name must be a non-null, NUL-terminated string. The match is exact and minds case, which
    // the rows rely on: "tc" and "tC" are two different literals.
    auto it = rows.find(name);
    return it == rows.end() ? nullptr : it->second;
}

// ---- Special forms --------------------------------------------------------------------

bool row_applies(const expr_special_form& f)
{
    // The two flags differ only at the boundary. With set_version 1000 an SFF_LT1000 row is
    // refused and an SFF_LE1000 row still applies; at 1001 both are refused.
    if ((f.flags & SFF_LT1000) && set_version >= 1000) return false;
    if ((f.flags & SFF_LE1000) && set_version > 1000) return false;
    return true;
}

bool compile_special(const char* name, const char* call_b, const char* call_e)
{
    if (const expr_special_form* row = find(function_table().special, name)) {
        const expr_special_form& f = *row;
        // A row outside its version counts as not found, so the caller reports an unknown function
        // just as for a name without a row.
        if (!row_applies(f)) return false;
        // The forms that only compile their arguments read nothing else;
        // a saved result and the names scalar() reads note what they read
        // themselves.
        if (f.kind != SF_COND && f.kind != SF_SUM && f.kind != SF_MISSING && f.kind != SF_INRANGE &&
            f.kind != SF_INLIST && f.kind != SF_RESULT && f.kind != SF_SCALAR)
            expr_trace_impure();
        // Several names share a handler and the row tells them apart: td and d both pass the
        // letter 'd' with their own name, tin and twithin differ by result 0 or 1, and r, return,
        // e and s by their result class. Only SF_TYPED needs the whole row, for its types and
        // opcodes.
        switch (f.kind) {
        case SF_TYPED: expr_fn_typed(f, call_b, call_e); break;
        case SF_COND: expr_fn_cond(call_b, call_e); break;
        case SF_SUM: expr_fn_sum(call_b, call_e); break;
        case SF_SCALAR: expr_fn_names_as(false, call_b, call_e); break;
        case SF_VARIABLE: expr_fn_names_as(true, call_b, call_e); break;
        case SF_RESULT: expr_fn_result(f.result, call_b, call_e); break;
        case SF_CALLER: expr_fn_caller(call_b, call_e); break;
        case SF_HASEPROP: expr_fn_has_eprop(call_b, call_e); break;
        case SF_MISSING: expr_fn_missing(call_b, call_e); break;
        case SF_LITERAL: expr_fn_date_literal(name, f.types[0], call_b, call_e); break;
        case SF_TIN: expr_fn_tin(f.result != 0, call_b, call_e); break;
        case SF_INRANGE: expr_fn_inrange(call_b, call_e); break;
        case SF_INLIST: expr_fn_inlist(call_b, call_e); break;
        case SF_CONST: expr_fn_constant(name, call_b, call_e); break;
        case SF_C: expr_fn_c(call_b, call_e); break;
        }
        return true;
    }
    return false;
}

// ---- Lookup order -------------------------------------------------------------------

// The main table, the old names of the versions that had them, the
// variadic and matrix-argument tables, the matrix functions (in matrix
// expressions only), and last the special forms.
void function_call(const char* name, const char* call_b, const char* call_e)
{
    // The bracket opened at call_b must be matched by the call's last character, call_e - 1. The
    // handlers count on this, since they take everything between the two as the arguments. c() has
    // its own message, which quotes the text.
    if (expr_match(call_b, call_e) != call_e - 1) {
        if (strcmp(name, "c") == 0) {
            out_error(("c(" + expr_call_text(call_b, call_e) + ") undefined\n").c_str());
            expr_abort(133);
        }
        expr_abort_std(198);
    }
    // A name may stand in several classes, as the check refuses repeats only within one. The first
    // table that has it decides, so a main row hides a variadic or special row of the same name.
    if (const expr_func_rec* r = find(function_table().main, name)) return expr_fn_main_row(*r, call_b, call_e);
    // An old name met under too new a version is no error: the search goes on, and a later table
    // may give the name another meaning. With a bound of 600, version 600 takes this row and 601
    // falls through.
    if (const expr_func_rec* r = find(function_table().oldnames, name)) {
        if (set_version < 700 && set_version <= r->maxversion) return expr_fn_main_row(*r, call_b, call_e);
    }
    if (const expr_func_rec* r = find(function_table().variadic, name)) return expr_fn_variadic(*r, call_b, call_e);
    if (const expr_func_rec* r = find(function_table().matarg, name)) {
        expr_trace_impure();
        return expr_fn_matarg(*r, call_b, call_e);
    }
    // Outside matrix mode these names fall through to the special forms and then to the
    // unknown-function error. In matrix mode the impure note is made before the lookup, so it also
    // covers a special form reached further down, even one such as sum() that compile_special
    // would not note.
    if (expr_cs.matrix_mode) {
        expr_trace_impure();
        if (const expr_func_rec* r = find(function_table().matfunc, name)) return expr_fn_matfunc(*r, call_b, call_e);
        // These three are matched by name and have no row among the compiler's own, so a row
        // called the same in a table searched earlier would take the call from them.
        if (strcmp(name, "sweep") == 0) return expr_fn_sweep(call_b, call_e);
        if (strcmp(name, "nullmat") == 0) return expr_fn_matrix_by_name(call_b, call_e, false);
        if (strcmp(name, "get") == 0) return expr_fn_matrix_by_name(call_b, call_e, true);
    }
    if (compile_special(name, call_b, call_e)) return;
    out_error((std::string("unknown function ") + name + "()\n").c_str());
    expr_abort(133);
}

}  // namespace

// A function whose kernel this build does not have yet is refused as
// unknown rather than compiled into a program that would give a wrong value.
void expr_function(const char* name, const char* call_b, const char* call_e)
{
    // The counter is compared with its value on entry, not with zero, so only a change made while
    // this call is compiled counts against this name.
    const int before = expr_cs.unrunnable;
    function_call(name, call_b, call_e);
    if (expr_cs.unrunnable != before) {
        out_error(("unknown function " + std::string(name) + "()\n").c_str());
        expr_abort(133);
    }
}

// The span views a static array, so callers may keep it for the life of the program.
std::span<const expr_family* const> expr_function_families() { return FAMILIES; }

// Works only on the families passed in and must not use function_table(), which runs this check
// while it is being built. Names are checked across all families before any opcode is looked at,
// so a name fault is reported ahead of an opcode fault.
std::string expr_functab_check(std::span<const expr_family* const> families)
{
    // Names, class by class.
    const char* const class_names[] = {"main", "old-name", "variadic", "matrix-argument", "matrix", "special-form"};
    // Sets 0 to 4 follow the order of the plain classes and set 5 holds the special forms. They
    // live across the family loop, so a name given by two different families is caught too.
    std::unordered_set<std::string_view> seen[6];
    for (const expr_family* fam : families) {
        const std::span<const expr_func_rec> plain[] = {fam->main, fam->oldnames, fam->variadic, fam->matarg,
                                                         fam->matfunc};
        for (int c = 0; c < 5; ++c)
            for (const expr_func_rec& r : plain[c])
                if (!seen[c].insert(r.name).second)
                    return std::string(r.name) + "() is named twice among the " + class_names[c] + " rows";
        for (const expr_special_form& f : fam->special)
            if (!seen[5].insert(f.name).second)
                return std::string(f.name) + "() is named twice among the " + class_names[5] + " rows";
    }
    // One way to run each opcode.
    std::map<int, std::pair<expr_how, const char*>> owner;
    // Holds the first name seen for every opcode, aliases included, while owner leaves aliases
    // out. For OP_LOG, log enters both maps and ln adds nothing; were log's run empty, OP_LOG
    // would be in this map alone and be reported below.
    std::map<int, const char*> named;
    std::string fault;
    for (const expr_family* fam : families) {
        each_run(*fam, [&](int opcode, const expr_how& run, const char* name) {
            // each_run cannot be stopped midway, so the remaining visits do nothing and the first
            // fault is kept.
            if (!fault.empty()) return;
            named.emplace(opcode, name);
            if (run.kind == EXPR_RUN_ALIAS) return;
            if ((run.kind == EXPR_RUN_HANDLER && !run.fn) || (run.kind == EXPR_RUN_KERNEL && !run.kernel)) {
                fault = std::string(name) + "() names an empty handler for " + opcode_text(opcode);
                return;
            }
            // emplace leaves the first owner in place. A second row may repeat the very same run,
            // but a different kind, handler or kernel is a fault. EXPR_NOT_BUILT counts as an
            // owner as well.
            auto [it, fresh] = owner.emplace(opcode, std::pair{run, name});
            if (!fresh && !(it->second.first == run))
                fault = opcode_text(opcode) + " is run one way by " + it->second.second + "() and another by " + name +
                        "()";
        });
        if (!fault.empty()) return fault;
    }
    // This waits until every family has been read, because an alias may come before the row that
    // owns its opcode. The map is ordered, so the lowest unowned opcode is reported.
    for (const auto& [opcode, name] : named)
        if (!owner.count(opcode)) return std::string(name) + "(): no row says how " + opcode_text(opcode) + " is run";
    return {};
}

void expr_functions_install()
{
    // Called for its effect: the rows are built and checked before the first handler is
    // registered.
    function_table();
    for (const expr_family* fam : FAMILIES) {
        each_run(*fam, [](int opcode, const expr_how& run, const char*) {
            int rc = 0;
            if (run.kind == EXPR_RUN_HANDLER) rc = expr_set_handler(opcode, run.fn);
            // The block kernel is an extra on top of the handler and is set only once the handler
            // was accepted. The other kinds leave rc at 0 and register nothing here.
            if (run.kind == EXPR_RUN_HANDLER && run.kernel && !rc) rc = expr_set_block_kernel(opcode, run.kernel);
            else if (run.kind == EXPR_RUN_KERNEL) rc = expr_set_unary_kernel(opcode, run.kernel);
            if (rc) internal_error("the machine takes no handler for " + opcode_text(opcode));
        });
    }
}

/*
 * Compiles one statement or definition into 32-bit code words and stores the result as a function
 * object. tlc_compile_unit clears the shared code, symbol and literal buffers, chooses the struct,
 * class, function or plain statement path from the first tokens, and ends in tlc_object_create.
 * For functions and plain statements the body is compiled first and the prologue after it, because
 * only then are the symbols to declare known; jumps make the prologue run first. tlc_unit_info
 * carries names, argument counts and flags from step to step. A tlc_compile_failure thrown on the
 * way is caught there and becomes return value 1, while compile_scope resets shared state on every
 * exit.
 */
#include "trelm/compiler/tlc_driver.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/events.h"
#include "core/output.h"
#include "core/settings.h"
#include "trelm/compiler/tlc_emit.h"
#include "trelm/vm/tlv_errors.h"
#include "trelm/compiler/tlc_lexer.h"
#include "trelm/vm/tlv_opcodes.h"
#include "trelm/compiler/tlc_optimize.h"
#include "trelm/compiler/tlc_symtab.h"
#include "trelm/compiler/tlc_types.h"
#include "trelm/vm/tlv_vmstate.h"
#include "trelm/compiler/tlc_builtin_names.h"
#include "trelm/compiler/tlc_stmt.h"
#include "trelm/compiler/tlc_class.h"
#include "trelm/compiler/tlc_struct.h"

// Reset at the start of each compile, then filled in by the header code and read by the prologue
// and the object creation. A flag set for one unit therefore does not reach the next.
tlc_unit_rec tlc_unit_info;
// May stay null; driver_scope() then yields a null scope, which is passed on to the name look-ups
// and to tlc_object_create.
const char* (*tlc_current_scope)() = nullptr;

namespace {

// Token codes compared with tlc_lex.code and tlc_peek(), so they must agree with the numbers the
// lexer delivers.
enum : int32_t {
    DKW_VECTOR = 201,
    DKW_TRANSMORPHIC = 202,
    DKW_FUNCTION = 205,
    DKW_STRING = 212,
    DKW_VOID = 213,
    DKW_MATRIX = 218,
    DKW_SCALAR = 219,
    DKW_ROWVECTOR = 221,
    DKW_COLVECTOR = 222,
    DKW_REAL = 223,
    DKW_COMPLEX = 228,
    DKW_NUMERIC = 229,
    DKW_STRUCT = 234,
    DKW_CLASS = 238,
    DKW_POINTER = 239,
    DKW_DOUBLE_COLON = 157,
    DKW_NEW = 261,
};

const char* driver_scope() { return tlc_current_scope ? tlc_current_scope() : nullptr; }

// The message is built in a fixed buffer, so text beyond 599 bytes is cut, not overrun. Control
// does not come back to the caller.
[[noreturn]] void driver_failf(const char* format, const char* a, const char* b = "")
{
    char text[600];
    std::snprintf(text, sizeof text, format, a, b);
    tlc_fail(text);
}

// The index must be one handed out by the current type table, and the table exists only while a
// compile_scope is alive.
const tl_type_entry& driver_type_of(int32_t index) { return tlc_types->entries[index]; }

// Column of the declaration tables: transmorphic, real and numeric share one.
int element_column(int eltype, const char* sysfail)
{
    switch (eltype) {
    case TL_T_TRANSMORPHIC:
    case TL_T_REAL:
    case TL_T_NUMERIC: return 0;
    case TL_T_STRING: return 1;
    case TL_T_COMPLEX: return 2;
    case TL_T_POINTER: return 3;
    case TL_T_STRUCT: return 4;
    case TL_T_CLASS: return 5;
    default: tlc_fail(sysfail);
    }
}

// Rows: matrix, scalar, vector and rowvector, colvector. Void takes 37
// (locals) or 122 (optional arguments) whatever the element type.
constexpr int32_t local_decl[4][6] = {
    {37, 98, 97, 108, 143, 156},
    {105, 107, 106, 111, 146, 159},
    {99, 101, 100, 109, 144, 157},
    {102, 104, 103, 110, 145, 158},
};
// -1 marks the struct and class scalars, which cannot be optional; optional_decl_opcode must test
// for it before the value can be emitted as an opcode.
constexpr int32_t optional_decl[4][6] = {
    {122, 124, 123, 134, 147, 160},
    {131, 133, 132, 137, -1, -1},
    {125, 127, 126, 135, 148, 161},
    {128, 130, 129, 136, 149, 162},
};

// Vector and rowvector share row 2. Void has no row and would end in the sysfail, so callers deal
// with it before they come here.
int org_row(int orgtype, const char* sysfail)
{
    switch (orgtype) {
    case TL_O_MATRIX: return 0;
    case TL_O_SCALAR: return 1;
    case TL_O_VECTOR:
    case TL_O_ROWVECTOR: return 2;
    case TL_O_COLVECTOR: return 3;
    default: tlc_fail(sysfail);
    }
}

// A string colvector, for example, takes column 1 and row 3, which gives opcode 104; a real scalar
// takes column 0 and row 1, which gives 105.
int32_t local_decl_opcode(int32_t type)
{
    const tl_type_entry& e = driver_type_of(type);
    if (e.orgtype == TL_O_VOID) return TL_OP_DECL;
    const int col = element_column(e.eltype, "sysfail 41\n");
    return local_decl[org_row(e.orgtype, "sysfail 42\n")][col];
}

// The paragraph that refuses an optional struct or class scalar argument.
[[noreturn]] void optional_scalar_fail(const char* what)
{
    {
        out_level_scope level(OUT_ERROR);
        out_text("{p 0 4 2}\n");
        out_textf("%s scalars may not be received as optional arguments.{break}\n", what);
        out_text("Remove the qualifier -scalar- from the argument's declaration.\n");
        out_text("Now, if the argument is not passed, you will receive a 0 x 0\n");
        out_textf("%s and, if necessary, you can allocate it yourself.\n", what);
        out_text("{p_end}\n");
    }
    throw tlc_compile_failure{};
}

// Serves two callers: function_checks wants only the failure and drops the opcode, while
// emit_prologue emits it. An optional string scalar gives row 1, column 1, hence 133.
int32_t optional_decl_opcode(const tlc_symbol& s)
{
    if (s.kind == TLC_K_FUNCTION) tlc_fail("function arguments cannot be optional\n");
    const tl_type_entry& e = driver_type_of(s.type);
    if (e.orgtype == TL_O_VOID) return TL_OP_OPTARG;
    const int col = element_column(e.eltype, "sysfail o42\n");
    const int32_t op = optional_decl[org_row(e.orgtype, "sysfail o43\n")][col];
    if (op < 0) optional_scalar_fail(e.eltype == TL_T_STRUCT ? "struct" : "class");
    return op;
}

// The type word of opcode 120: organisation code | element code << 8.
int32_t external_type_word(int32_t type)
{
    // A string rowvector gives 3 | 3 << 8, which is 771. The shift binds tighter than the or, so
    // void gives 1 | 256 = 257, the same word as a real matrix. Pointer, struct and class share
    // element code 4.
    const tl_type_entry& e = driver_type_of(type);
    int32_t org, el;
    switch (e.orgtype) {
    case TL_O_MATRIX: org = 1; break;
    case TL_O_SCALAR: org = 5; break;
    case TL_O_VECTOR: org = 2; break;
    case TL_O_ROWVECTOR: org = 3; break;
    case TL_O_COLVECTOR: org = 4; break;
    case TL_O_VOID: return 1 | 1 << 8;
    default: tlc_fail("sysfail 52\n");
    }
    switch (e.eltype) {
    case TL_T_TRANSMORPHIC:
    case TL_T_REAL:
    case TL_T_NUMERIC: el = 1; break;
    case TL_T_STRING: el = 3; break;
    case TL_T_COMPLEX: el = 2; break;
    case TL_T_POINTER:
    case TL_T_STRUCT:
    case TL_T_CLASS: el = 4; break;
    default: tlc_fail("sysfail 53\n");
    }
    return org | el << 8;
}

// Picks the variables that the prologue builds with a constructor call. The storage test leaves
// out arguments and externals. The same test decides which constructors are entered in the symbol
// table and which notes are dropped, so the three uses have to stay in step.
bool is_scalar_of(const tlc_symbol& s, int eltype)
{
    const tl_type_entry& e = driver_type_of(s.type);
    return s.storage == TLC_S_LOCAL && s.kind != TLC_K_FUNCTION && e.eltype == eltype && e.orgtype == TL_O_SCALAR;
}

// Checks and notes of a function definition. Undeclared variables become
// locals (or errors under trelmstrict).
void function_checks()
{
    // Arguments hold symbols 0 to nargs - 1 and everything else follows, which is why the loops
    // below split the table at this count.
    const size_t nargs = static_cast<size_t>(tlc_unit_info.nargs);
    if (tlc_unit_info.first_optional >= 0)
        for (size_t i = static_cast<size_t>(tlc_unit_info.first_optional); i < nargs; ++i)
            optional_decl_opcode(tlc_symbols[i]);  // fails before any note is printed
    int undeclared = 0;
    for (size_t i = nargs; i < tlc_symbols.size(); ++i) {
        tlc_symbol& s = tlc_symbols[i];
        // With trelmstrict on, each undeclared variable is reported before the compile stops, so
        // the user sees them together. Without it, an external one turns into a local, and
        // emit_prologue, which runs later, then creates it instead of searching for it.
        if (s.kind == TLC_K_FUNCTION || s.declared) continue;
        if (set_trelmstrict) {
            out_level_scope level(OUT_ERROR);
            out_textf("variable %s undeclared\n", s.name);
            ++undeclared;
        } else if (s.storage == TLC_S_EXTERNAL) {
            s.storage = TLC_S_LOCAL;
        }
    }
    if (undeclared) throw tlc_compile_failure{};

    out_level_scope level(OUT_TEXT);
    for (size_t i = nargs; i < tlc_symbols.size(); ++i) {
        const tlc_symbol& s = tlc_symbols[i];
        if (s.kind == TLC_K_FUNCTION || s.storage == TLC_S_EXTERNAL || !s.used_before_set) continue;
        // These start with a constructed instance from the prologue, so reading one before the
        // first assignment is no cause for a note.
        if (is_scalar_of(s, TL_T_STRUCT) || is_scalar_of(s, TL_T_CLASS)) continue;
        out_textf("note: variable %s may be used before set\n", s.name);
    }
    // An argument counts as unused only when it is neither read nor assigned. The implicit first
    // argument of a non-static member is exempt, since the user did not write it.
    for (size_t i = 0; i < nargs; ++i) {
        const tlc_symbol& s = tlc_symbols[i];
        if (s.used || s.set) continue;
        if (s.kind == TLC_K_FUNCTION)
            out_textf("note: function %s() unused\n", s.name);
        else if (!(i == 0 && tlc_unit_info.nonstatic && std::strcmp(s.name, "this") == 0))
            out_textf("note: argument %s unused\n", s.name);
    }
    for (size_t i = nargs; i < tlc_symbols.size(); ++i) {
        const tlc_symbol& s = tlc_symbols[i];
        const bool external = s.storage == TLC_S_EXTERNAL;
        // Assigning to an external counts as a use, but assigning to a local does not. An external
        // that gets past this line was therefore neither read nor set, and the message below can
        // keep "set but not used" for locals.
        if (external ? (s.used || s.set) : s.used) continue;
        out_text("note: ");
        if (s.kind == TLC_K_FUNCTION)
            out_textf("function %s()", s.name);
        else
            out_textf("variable %s", s.name);
        out_text(!external && s.set ? " set but not used\n" : " unused\n");
    }
}

// Needs the final symbol table, so it runs after the body has been compiled and function_checks
// has settled the storage classes. The order is argument count, defaults for optional arguments,
// argument type checks, declarations, then constructor calls.
void emit_prologue(bool is_function)
{
    const tlc_unit_rec& u = tlc_unit_info;
    if (u.first_optional < 0) {
        tlc_emit(TL_OP_NARGS);
        tlc_emit(u.nargs);
    } else {
        tlc_emit(TL_OP_NARGS_RANGE);
        tlc_emit(u.first_optional);
        tlc_emit(u.nargs);
        // The operand here is the argument's position counted from 1, while LOAD below counts from
        // 0. For (a, | b, c) the range is 1 to 3, and b is emitted with operand 2.
        for (int32_t k = u.first_optional; k < u.nargs; ++k) {
            const tlc_symbol& s = tlc_symbols[static_cast<size_t>(k)];
            tlc_emit(optional_decl_opcode(s));
            tlc_emit(k + 1);
            tlc_emit_string(s.name);
        }
    }
    // Optional arguments have had their declaration opcodes by now, so they pass through the same
    // checks as required ones. The POP removes what LOAD pushed once the checks have run.
    for (int32_t k = 0; k < u.nargs; ++k) {
        const tlc_symbol& s = tlc_symbols[static_cast<size_t>(k)];
        tlc_emit(TL_OP_LOAD);
        tlc_emit(k);
        tlc_emit(s.kind == TLC_K_FUNCTION ? TL_OP_NEED_FUNCTION : TL_OP_NEED_MATRIX);
        tlc_type_checks(s.type);
        tlc_emit(TL_OP_POP);
    }
    // Goes through the table in symbol order. The constructor calls further down name both the
    // function and the target variable by symbol index, so the order of this table must not change
    // after the body is compiled.
    for (size_t i = static_cast<size_t>(u.nargs); i < tlc_symbols.size(); ++i) {
        const tlc_symbol& s = tlc_symbols[i];
        if (s.storage == TLC_S_EXTERNAL) {
            if (s.kind == TLC_K_FUNCTION) {
                tlc_emit_fnref(s.name);
            } else if (is_function) {
                tlc_emit(TL_OP_EXTERNAL);
                tlc_emit(external_type_word(s.type));
                tlc_emit_string(s.name);
            } else {
                tlc_emit(TL_OP_FIND);
                tlc_emit(s.kind == TLC_K_VARIABLE ? 1 : 3);
                tlc_emit_string(s.name);
            }
            tlc_type_checks(s.type);
        } else if (s.storage == TLC_S_LOCAL) {
            tlc_emit(local_decl_opcode(s.type));
            tlc_emit_string(s.name);
        } else {
            tlc_fail("system failure:  illegal storage class\n");
        }
    }
    // Struct and class scalars start as one instance made by their
    // constructor, the function named like the struct or class.
    for (int eltype : {TL_T_STRUCT, TL_T_CLASS}) {
        // A separate pass after the declarations, so that a constructor call comes only once every
        // symbol has been declared. The constructor's own symbol was entered by tlc_compile_unit;
        // without that step the look-up here would have nothing to find.
        for (size_t i = static_cast<size_t>(u.nargs); i < tlc_symbols.size(); ++i) {
            const tlc_symbol& s = tlc_symbols[i];
            if (!is_scalar_of(s, eltype)) continue;
            tlc_emit(TL_OP_CALL);
            tlc_emit(tlc_sym_find(tl_type_name(tlc_types, s.type), TLC_K_FUNCTION));
            tlc_emit(0);
            tlc_emit(TL_OP_STORE);
            tlc_emit(static_cast<int32_t>(i));
            tlc_emit(TL_OP_POP);
        }
    }
}

void emit_literal_pools()
{
    // Fillers bring the length to an even word, so that after the opcode and the count the 8-byte
    // doubles again begin on an even word. From length 13, one filler makes 14, the opcode and
    // count take words 14 and 15, and the first double starts at 16. An empty pool emits nothing.
    if (const int32_t n = tlc_real_count(); n > 0) {
        while (tlc_code_length() % 2 != 0) tlc_emit(TL_OP_POOL_FILLER);
        tlc_emit(TL_OP_REAL_POOL);
        tlc_emit(n);
        for (int32_t i = 0; i < n; ++i) {
            tlc_resolve_literal(i, TLC_MARK_REAL);
            const double x = tlc_real_at(i);
            tlc_emit_bytes(&x, sizeof x);
        }
    }
    if (const int32_t n = tlc_string_count(); n > 0) {
        tlc_emit(TL_OP_STRING_POOL);
        tlc_emit(n);
        for (int32_t i = 0; i < n; ++i) {
            tlc_resolve_literal(i, TLC_MARK_STRING);
            // A string literal may hold NULs: its operand carries the bytes
            // as the lexer kept them.
            const char* text = tlc_string_at(i);
            tlc_emit_string(text);
        }
    }
}

void driver_poll_break()
{
    // Events are polled first, so that a break still waiting to be handled can show up in
    // break_flag before the test.
    util_poll_events();
    if (break_flag) tlc_compile_abort();
}

// Decides on one token alone, and struct and class count as type keywords here. The definition
// tests must therefore run first, or "struct s {" would be taken for a function header.
bool begins_function_definition()
{
    switch (tlc_lex.code) {
    case DKW_VECTOR:
    case DKW_TRANSMORPHIC:
    case DKW_FUNCTION:
    case DKW_STRING:
    case DKW_VOID:
    case DKW_MATRIX:
    case DKW_SCALAR:
    case DKW_ROWVECTOR:
    case DKW_COLVECTOR:
    case DKW_REAL:
    case DKW_COMPLEX:
    case DKW_NUMERIC:
    case DKW_STRUCT:
    case DKW_CLASS:
    case DKW_POINTER: return true;
    default: return false;
    }
}

// "class" name [extends name], then the end of the line or "{".
bool begins_class_definition()
{
    // Telling "class A extends B {" from "class A scalar f()" takes more tokens than the peeks
    // offer, so the lexer is run ahead and then put back. "extends" with no name before the end of
    // the line still answers yes, which leaves that input to the class statement.
    if (tlc_lex.code != DKW_CLASS || tlc_peek() != TLC_NAME) return false;
    auto saved = tlc_save_state();
    tlc_next_token();
    tlc_next_token();
    if (tlc_lex.code == TLC_NAME && std::strcmp(tlc_lex.text, "extends") == 0) {
        tlc_next_token();
        if (tlc_lex.code == TLC_NAME) tlc_next_token();
    }
    const bool yes = tlc_lex.code == TLC_EOL || tlc_lex.code == '{';
    tlc_restore_state(std::move(saved));
    return yes;
}

// A struct has no "extends" part, so two tokens of look-ahead are enough and the lexer state stays
// untouched.
bool begins_struct_definition()
{
    if (tlc_lex.code != DKW_STRUCT || tlc_peek() != TLC_NAME) return false;
    const int32_t after = tlc_peek2();
    return after == TLC_EOL || after == '{';
}

// Whatever the compile leaves behind goes when it ends, however it ends.
struct compile_scope {
    // Owns the table that tlc_types points to. The pointer is cleared before the table is freed,
    // and since the guard lives until tlc_compile_unit returns, the return type can still be read
    // after the try block.
    std::unique_ptr<tl_type_table> types = tl_types_new();
    compile_scope()
    {
        tlc_types = types.get();
        tlc_this_is_name = false;
    }
    ~compile_scope()
    {
        tlc_this_is_name = false;
        tlc_compile_state = TLC_STATE_IDLE;
        tlc_unit_info.in_body = 0;
        tlc_types = nullptr;
        tl_types_free(std::move(types));
    }
};

}  // namespace

// Emits the organisation check first, then the element check. A real scalar gives NEED_SCALAR and
// NEED_REAL; a transmorphic matrix accepts anything and gives no check. Pointer, struct and class
// get no element check here.
void tlc_type_checks(int32_t type)
{
    const tl_type_entry& e = driver_type_of(type);
    switch (e.orgtype) {
    case TL_O_SCALAR: tlc_emit(TL_OP_NEED_SCALAR); break;
    case TL_O_VECTOR: tlc_emit(TL_OP_NEED_VECTOR); break;
    case TL_O_ROWVECTOR: tlc_emit(TL_OP_NEED_ROWVECTOR); break;
    case TL_O_COLVECTOR: tlc_emit(TL_OP_NEED_COLVECTOR); break;
    case TL_O_VOID: tlc_emit(TL_OP_NEED_VOID); break;
    default: break;
    }
    switch (e.eltype) {
    case TL_T_REAL: tlc_emit(TL_OP_NEED_REAL); break;
    case TL_T_STRING: tlc_emit(TL_OP_NEED_STRING); break;
    case TL_T_COMPLEX: tlc_emit(TL_OP_NEED_COMPLEX); break;
    case TL_T_NUMERIC: tlc_emit(TL_OP_NEED_NUMERIC); break;
    default: break;
    }
}

void tlc_abort_nomem() { tlc_fail("insufficient memory\n"); }

// tl_fn_qualname returns 0 when the name is already taken and fills in the qualified name for the
// message. Built-in names are refused as well; the doppelganger form in tlc_function_header is the
// way to take one.
void tlc_check_new_name(const char* name)
{
    char qualified[400];
    if (tl_fn_qualname(driver_scope(), name, nullptr, qualified) == 0) driver_failf("%s() already exists\n", qualified);
    if (tlc_builtin_index(name) >= 0) driver_failf("%s() is built-in\n", name);
}

tl_function* tlc_object_create(const char* scope_name, const char* name, const char* member, int32_t nwords,
                               int eltype, int orgtype, const int32_t* code)
{
    // The size is widened to 64 bits before the multiplication. The words are copied into the
    // object, so the shared code buffer is free for the next compile. Null is returned when no
    // object could be made, and the caller reports it.
    tl_function* f = tl_fn_new(scope_name, name, member, static_cast<int64_t>(nwords) * 4);
    if (!f) return nullptr;
    std::memcpy(f->code, code, static_cast<size_t>(nwords) * 4);
    f->rtype = eltype;
    f->rorg = static_cast<int16_t>(orgtype);
    return f;
}

void tlc_params()
{
    tlc_unit_rec& u = tlc_unit_info;
    tlc_refill();
    if (tlc_lex.code == ')') {
        tlc_next_token();
        return;
    }
    for (;;) {
        // Only the first bar is accepted, and it must open the list or follow a comma. In (a, | b,
        // c) it is met with nargs at 1, so first_optional becomes 1 and nargs ends at 3.
        if (tlc_lex.code == '|' && u.first_optional < 0) {
            u.first_optional = u.nargs;
            tlc_next_token();
            tlc_refill();
        }
        ++u.nargs;
        const int32_t type = tlc_type_decl();
        tlc_expect(TLC_NAME);
        // The name is copied because reading the next token, needed to see whether "()" follows,
        // replaces the lexer's text.
        char name[TLC_TOKEN_MAX + 1];
        std::memcpy(name, tlc_lex.text, sizeof name);
        tlc_next_token();
        int kind = TLC_K_VARIABLE;
        if (tlc_lex.code == '(') {
            tlc_next_token();
            tlc_match(')');
            kind = TLC_K_FUNCTION;
        }
        const int32_t i = tlc_sym_add(name, kind, TLC_S_ARGUMENT);
        tlc_symbols[static_cast<size_t>(i)].type = type;
        tlc_symbols[static_cast<size_t>(i)].declared = 1;
        if (tlc_lex.code == ',') {
            tlc_next_token();
            tlc_refill();
            // Refuses a trailing comma: after a comma there has to be a type keyword, a bar or a
            // name.
            if (!tlc_is_type_keyword() && tlc_lex.code != '|') tlc_expect(TLC_NAME);
            continue;
        }
        tlc_refill();
        tlc_match(')');
        return;
    }
}

namespace {

// K::f, the current token being K: f must be declared in class K, with the
// type the class declares.
void member_header(int32_t type)
{
    tlc_unit_rec& u = tlc_unit_info;
    std::snprintf(u.class_name, sizeof u.class_name, "%.128s", tlc_lex.text);
    tl_class_find(u.class_name);
    tlc_next_token();
    tlc_next_token();
    // "new" arrives as a keyword, not as a name, so it is let through by its own code.
    const std::string fn = tlc_lex.code == DKW_NEW ? "new" : tlc_lex.text;
    if (tlc_lex.code != DKW_NEW) tlc_expect(TLC_NAME);
    tl_class_func_ref r;
    // Non-public members are allowed because this is the member's own definition. The quiet flag
    // leaves the wording of the error to this function.
    if (!tl_class_func_lookup(&r, 1, 1, u.class_name, fn.c_str()))
        driver_failf("function %s not found in class %s\n", fn.c_str(), u.class_name);
    const tl_type_entry& want = driver_type_of(r.type);
    const tl_type_entry& have = driver_type_of(type);
    if (want.eltype != have.eltype || want.orgtype != have.orgtype) {
        char text[600];
        if (want.orgtype == TL_O_VOID)
            std::snprintf(text, sizeof text, "%s::%s() previously declared as void\n", u.class_name, fn.c_str());
        else
            std::snprintf(text, sizeof text, "%s::%s() previously declared as %s %s\n", u.class_name, fn.c_str(),
                          tl_eltype_label(want.eltype), tl_orgtype_label(want.orgtype));
        tlc_fail(text);
    }
    std::snprintf(u.fn_name, sizeof u.fn_name, "%.128s", fn.c_str());
    u.member = 1;
    u.virtual_member = r.is_virtual;
    // Virtual wins over static, so a virtual member always counts as non-static and receives
    // "this".
    u.static_member = r.is_virtual ? 0 : r.is_static;
    u.nonstatic = u.static_member ? 0 : 1;
    tlc_this_is_name = u.nonstatic != 0;
}

}  // namespace

void tlc_function_header()
{
    tlc_unit_rec& u = tlc_unit_info;
    int32_t type = tlc_type_decl();
    // The return type has to be a function entry of the type table; a plain type is converted
    // before it is recorded.
    if (!driver_type_of(type).function) type = tl_type_as_function(tlc_types, type);
    u.return_type = type;
    if (tlc_lex.code == DKW_FUNCTION) tlc_next_token();

    if (tlc_lex.code == '(') {
        // (doppelganger) name: a function of the user's that takes a
        // built-in's name.
        tlc_next_token();
        if (tlc_lex.code != TLC_NAME || std::strcmp(tlc_lex.text, "doppelganger") != 0)
            driver_failf("'%s' found where 'doppelganger' expected\n", tlc_lex.text);
        tlc_next_token();
        tlc_match(')');
        tlc_expect(TLC_NAME);
        char qualified[400];
        if (tl_fn_qualname(driver_scope(), tlc_lex.text, nullptr, qualified) == 0)
            driver_failf("%s() already exists\n", qualified);
        if (tlc_builtin_index(tlc_lex.text) < 0) driver_failf("%s() is not built-in\n", tlc_lex.text);
        std::snprintf(u.fn_name, sizeof u.fn_name, "%.128s", tlc_lex.text);
    } else if (tlc_lex.code == TLC_NAME && tlc_peek() == DKW_DOUBLE_COLON) {
        member_header(type);
    } else {
        tlc_expect(TLC_NAME);
        tlc_check_new_name(tlc_lex.text);
        std::snprintf(u.fn_name, sizeof u.fn_name, "%.128s", tlc_lex.text);
    }
    // All three branches above leave the function's name as the current token, and this steps past
    // it to the parenthesis.
    tlc_next_token();
    tlc_match('(');
    // Done before tlc_params so that "this" becomes symbol 0 and is already counted. For K::f(| x)
    // the bar is then met with nargs at 1, which keeps "this" out of the optional range.
    if (u.nonstatic) {
        // The object a member function runs on is its first argument.
        ++u.nargs;
        const int32_t k = tlc_sym_add("this", TLC_K_VARIABLE, TLC_S_ARGUMENT);
        tlc_symbols[static_cast<size_t>(k)].type = tl_type_add_class(tlc_types, u.class_name, TL_O_SCALAR, 0);
        tlc_symbols[static_cast<size_t>(k)].declared = 1;
    }
    tlc_params();

    u.in_body = 1;
    // With the code at word n, the first jump fills n and n + 1 and leads over the second to the
    // body at n + 4. The second, at n + 2, is the return target, and its operand at n + 3 is
    // patched once the end of the body is known.
    const int32_t p1 = tlc_code_length() + 1;
    tlc_emit(TL_OP_JMP);
    tlc_mark(TLC_MARK_JUMP);
    tlc_emit(0);
    u.return_target = tlc_code_length();
    tlc_emit(TL_OP_JMP);
    tlc_mark(TLC_MARK_JUMP);
    const int32_t p2 = tlc_code_length();
    tlc_emit(0);
    tlc_patch(p1, tlc_code_length());
    tlc_refill();
    tlc_statement();
    u.in_body = 0;
    tlc_expect(TLC_EOL);
    // Reached only when the body runs off its end, where an empty value stands in for the result.
    // The return target is patched to just behind this word, so a return skips it, yet both paths
    // go through the type checks.
    tlc_emit(TL_OP_PUSH_EMPTY);
    tlc_patch(p2, tlc_code_length());
    tlc_type_checks(u.return_type);
    tlc_emit(TL_OP_RET);
}

int tlc_compile_unit()
{
    tlc_code_clear();
    tlc_line_count = 1;
    tlc_sym_clear();
    tlc_literals_clear();
    compile_scope scope_guard;
    tlc_unit_info = tlc_unit_rec{};
    tlc_unit_info.return_type = tl_type_add_simple(tlc_types, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0);

    // Runs before the first token is read, so even an empty line removes the previous interactive
    // statement.
    if (tl_function* previous = tl_find_istmt()) tl_fn_destroy(previous);

    tlc_unit_rec& u = tlc_unit_info;
    bool is_function = false;
    try {
        tlc_next_token();
        tlc_clear_break();
        tlc_compile_state = TLC_STATE_COMPILING;
        if (tlc_lex.code == TLC_EOL) return 1;

        // Struct and class definitions skip the prologue, optimiser and pools, but they meet the
        // other paths again at tlc_object_create, which takes the code and names these calls leave
        // behind.
        if (begins_struct_definition()) {
            tlc_struct_compile();
        } else if (begins_class_definition()) {
            tlc_class_compile();
        } else {
            tlc_inherit_external_types = true;
            tlc_emit(TLC_RELEASE);
            // Versions below 900 are raised to it: 800 is stored as 900, while 1100 stays 1100.
            tlc_emit(set_version < 900 ? 900 : set_version);
            tlc_emit(TL_OP_JMP);
            tlc_mark(TLC_MARK_JUMP);
            tlc_emit(0);
            const int32_t body_start = tlc_code_length();

            if (begins_function_definition()) {
                is_function = true;
                tlc_line_number();
                tlc_function_header();
            } else {
                tlc_statement();
            }

            tlc_emit(TL_OP_RET_VOID);
            // Word 3 is the operand of the opening jump: release and version fill words 0 and 1,
            // the jump opcode word 2. Execution thus starts in the prologue and comes back through
            // the jump to body_start. Another word emitted ahead of that jump would need a new
            // index here.
            tlc_patch(3, tlc_code_length());
            for (int eltype : {TL_T_STRUCT, TL_T_CLASS}) {
                // The size is fixed before the loop because tlc_sym_use may append constructor
                // symbols, which need no visit of their own. Entering them now lets emit_prologue
                // find them.
                const size_t n = tlc_symbols.size();
                for (size_t i = static_cast<size_t>(u.nargs); i < n; ++i)
                    if (is_scalar_of(tlc_symbols[i], eltype))
                        tlc_sym_use(tl_type_name(tlc_types, tlc_symbols[i].type), TLC_K_FUNCTION, 2);
            }
            if (is_function) function_checks();
            emit_prologue(is_function);
            tlc_emit(TL_OP_JMP);
            tlc_mark(TLC_MARK_JUMP);
            tlc_emit(body_start);
            tlc_tags_resolve();
            // The optimiser runs before the pools are written, so it sees no literal data as code,
            // and the padding for the doubles is worked out on the final length.
            if (set_trelmoptimize && !set_trelmlnum) tlc_optimise();
            emit_literal_pools();
            if (!is_function) tl_istmt_name(tl_stmt_level, u.fn_name);
            driver_poll_break();
        }

        out_set_level(0);
        driver_poll_break();
    } catch (const tlc_compile_failure&) {
        return 1;
    }
    tlc_compile_state = TLC_STATE_IDLE;

    const tl_type_entry& rt = driver_type_of(u.return_type);
    const bool member = u.member != 0;
    // A name that begins with '<' is stored with no scope. Others go under the current scope, the
    // same one that the check for existing names searched.
    const char* object_scope = u.fn_name[0] == '<' ? nullptr : driver_scope();
    const char* name = member ? u.class_name : u.fn_name;
    const char* member_name = member ? u.fn_name : nullptr;
    if (!tlc_object_create(object_scope, name, member_name, tlc_code_length(), rt.eltype, rt.orgtype,
                           tlc_unit.code.data())) {
        out_level_scope level(OUT_ERROR);
        out_text("cannot create ");
        if (object_scope && *object_scope) out_textf("%s.", object_scope);
        out_text(name);
        if (member_name) out_textf("::%s", member_name);
        out_text("():  insufficient memory\n");
        return 1;
    }
    return 0;
}

int tlc_compile() { return tlc_compile_unit(); }

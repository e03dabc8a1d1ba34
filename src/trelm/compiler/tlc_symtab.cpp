/*
 * Keeps the unit's symbols and parses type declarations. Symbols sit in one vector, are found by a
 * linear search on kind and name, and are referred to by index, as the vector may move when it
 * grows. tlc_sym_add creates a symbol and fails on a repeat, while tlc_sym_use creates an external
 * when none is found and records how it is used. tlc_declaration joins the two halves: it reads
 * one type with tlc_type_decl and gives it to each name in the list. The types live in tlc_types,
 * and a symbol holds just an index into it.
 */
#include "trelm/compiler/tlc_symtab.h"

#include <cstdio>
#include <cstring>

#include "trelm/compiler/tlc_lexer.h"
#include "trelm/compiler/tlc_types.h"

std::vector<tlc_symbol> tlc_symbols;
// When false, externals created on first use stay transmorphic matrices and tlc_external_type is
// not asked.
bool tlc_inherit_external_types = true;
// May be null, in which case no type is inherited. A negative result means that no type is known
// for the name.
int32_t (*tlc_external_type)(tl_type_table* types, const char* name) = nullptr;
bool (*tlc_is_builtin)(const char* name) = nullptr;

namespace {

// These values are compared with tlc_lex.code, so they must agree with the lexer's keyword codes.
enum : int32_t {
    SYM_KW_VECTOR = 201,
    SYM_KW_TRANSMORPHIC = 202,
    SYM_KW_FUNCTION = 205,
    SYM_KW_EXTERNAL = 220,
    SYM_KW_STRING = 212,
    SYM_KW_VOID = 213,
    SYM_KW_MATRIX = 218,
    SYM_KW_SCALAR = 219,
    SYM_KW_ROWVECTOR = 221,
    SYM_KW_COLVECTOR = 222,
    SYM_KW_REAL = 223,
    SYM_KW_COMPLEX = 228,
    SYM_KW_NUMERIC = 229,
    SYM_KW_STRUCT = 234,
    SYM_KW_CLASS = 238,
    SYM_KW_POINTER = 239,
};

int32_t transmorphic_matrix() { return tl_type_add_simple(tlc_types, TL_T_TRANSMORPHIC, TL_O_MATRIX, 0); }

// Does not look for an existing symbol; both callers have done so. The flags start at zero and the
// type as a transmorphic matrix until a declaration or tlc_external_type gives another.
int32_t create(const char* name, int kind, int storage)
{
    if (tlc_symbols.size() >= TLC_MAX_SYMBOLS) tlc_fail("no room to add more symbols\n");
    tlc_symbol s{};
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.kind = static_cast<uint8_t>(kind);
    s.storage = static_cast<uint8_t>(storage);
    s.type = transmorphic_matrix();
    tlc_symbols.push_back(s);
    return static_cast<int32_t>(tlc_symbols.size() - 1);
}

// The kind is compared too, so a function and a variable may share a name.
int32_t find_exact(const char* name, int kind)
{
    for (size_t i = 0; i < tlc_symbols.size(); ++i)
        if (tlc_symbols[i].kind == kind && std::strcmp(tlc_symbols[i].name, name) == 0) return static_cast<int32_t>(i);
    return -1;
}

// A function type: the declared type with its function flag.
int32_t as_function(int32_t type)
{
    const tl_type_entry& e = tlc_types->entries[type];
    // A pointer's target is not among the arguments of tl_type_add, so pointers take their own
    // route.
    if (e.eltype == TL_T_POINTER) return tl_type_as_function(tlc_types, type);
    return tl_type_add(tlc_types, e.eltype, tl_type_name(tlc_types, type), e.orgtype, 1);
}

}  // namespace

void tlc_sym_clear() { tlc_symbols.clear(); }

// Variables and read-first symbols share one set of names, while functions are apart. The search
// can change a symbol: asking for TLC_K_READ_FIRST turns a variable not yet assigned into that
// kind. Asking for TLC_K_VARIABLE changes nothing.
int32_t tlc_sym_find(const char* name, int kind)
{
    int32_t i = find_exact(name, kind);
    if (i >= 0 || kind == TLC_K_FUNCTION) return i;
    if (kind == TLC_K_VARIABLE) return find_exact(name, TLC_K_READ_FIRST);
    if (kind == TLC_K_READ_FIRST) {
        i = find_exact(name, TLC_K_VARIABLE);
        if (i >= 0 && !tlc_symbols[i].assigned) tlc_symbols[i].kind = TLC_K_READ_FIRST;
    }
    return i;
}

int32_t tlc_sym_add(const char* name, int kind, int storage)
{
    if (tlc_sym_find(name, kind) >= 0) {
        char msg[TLC_SYMBOL_NAME + 32];
        std::snprintf(msg, sizeof msg, "symbol %s multiply defined\n", name);
        tlc_fail(msg);
    }
    return create(name, kind, storage);
}

// Once this is set, a later read-first look-up leaves the variable's kind alone.
void tlc_sym_mark_assigned(int32_t index) { tlc_symbols[static_cast<size_t>(index)].assigned = 1; }

// A mark of 1 records that the symbol is set and 2 that it is used; 0, as passed by
// tlc_declaration, leaves these flags alone.
int32_t tlc_sym_use(const char* name, int kind, int mark)
{
    int32_t i = tlc_sym_find(name, kind);
    if (i < 0) {
        i = create(name, kind, TLC_S_EXTERNAL);
        // A symbol whose first use sets it does not inherit a type, and neither does a function.
        if (tlc_inherit_external_types && mark != 1 && kind != TLC_K_FUNCTION && tlc_external_type) {
            int32_t t = tlc_external_type(tlc_types, name);
            if (t >= 0) tlc_symbols[static_cast<size_t>(i)].type = t;
        }
    }
    // Taken after create, which may move the vector and would leave an earlier reference dangling.
    tlc_symbol& s = tlc_symbols[static_cast<size_t>(i)];
    if (mark == 1) {
        s.set = 1;
    } else if (mark == 2) {
        s.used = 1;
        // Depends on the order of calls: a use seen before the first set leaves this flag on, even
        // if the symbol is set later.
        if (!s.set) s.used_before_set = 1;
    }
    return i;
}

// Tells whether a token can begin a type. The external and function keywords are left out: callers
// test for the first themselves, and the second is read only inside a pointer's parentheses.
bool tlc_is_type_keyword()
{
    switch (tlc_lex.code) {
    case SYM_KW_VECTOR:
    case SYM_KW_TRANSMORPHIC:
    case SYM_KW_STRING:
    case SYM_KW_VOID:
    case SYM_KW_MATRIX:
    case SYM_KW_SCALAR:
    case SYM_KW_ROWVECTOR:
    case SYM_KW_COLVECTOR:
    case SYM_KW_REAL:
    case SYM_KW_COMPLEX:
    case SYM_KW_NUMERIC:
    case SYM_KW_STRUCT:
    case SYM_KW_CLASS:
    case SYM_KW_POINTER: return true;
    default: return false;
    }
}

// Reads an element type and then an organisation, either of which may be left out: "string" alone
// gives a string matrix, "scalar" alone a transmorphic scalar. The token after the type is left
// current.
int32_t tlc_type_decl()
{
    int eltype = TL_T_TRANSMORPHIC;  // when no element type is given
    bool has_eltype = true;
    char name[TLC_TOKEN_MAX + 1] = {};
    int32_t target = -1;  // pointers: the type pointed to; -1 transmorphic matrix
    switch (tlc_lex.code) {
    case SYM_KW_TRANSMORPHIC: eltype = TL_T_TRANSMORPHIC; break;
    case SYM_KW_REAL: eltype = TL_T_REAL; break;
    case SYM_KW_STRING: eltype = TL_T_STRING; break;
    case SYM_KW_COMPLEX: eltype = TL_T_COMPLEX; break;
    case SYM_KW_NUMERIC: eltype = TL_T_NUMERIC; break;
    case SYM_KW_STRUCT:
    case SYM_KW_CLASS:
        eltype = tlc_lex.code == SYM_KW_STRUCT ? TL_T_STRUCT : TL_T_CLASS;
        tlc_next_token();
        tlc_expect(TLC_NAME);
        // Copied because the next token replaces tlc_lex.text, while the name is needed at the
        // end.
        std::memcpy(name, tlc_lex.text, sizeof name);
        break;
    case SYM_KW_POINTER:
        eltype = TL_T_POINTER;
        // Only peeked at, so that without parentheses the pointer keyword stays current and is
        // consumed below like other element types.
        if (tlc_peek() == '(') {
            tlc_next_token();
            tlc_next_token();
            tlc_refill();
            if (tlc_lex.code == SYM_KW_FUNCTION) {
                target = as_function(transmorphic_matrix());
                tlc_next_token();
            } else if (tlc_lex.code != ')') {
                // Recursion handles pointers to pointers. In "pointer(real scalar function)" the
                // inner call reads "real scalar", and the function keyword then turns that into a
                // function type.
                target = tlc_type_decl();
                tlc_refill();
                if (tlc_lex.code == SYM_KW_FUNCTION) {
                    target = as_function(target);
                    tlc_next_token();
                }
            }
            tlc_refill();
            // The ')' is left current on purpose, as the common tlc_next_token below consumes it.
            // Empty parentheses leave target at -1, the same as none.
            tlc_expect(')');
        }
        break;
    // Nothing is consumed, so the organisation switch looks at this same token.
    default: has_eltype = false; break;
    }
    if (has_eltype) tlc_next_token();

    int orgtype = TL_O_MATRIX;  // when no organisation is given
    bool has_orgtype = true;
    switch (tlc_lex.code) {
    case SYM_KW_MATRIX: orgtype = TL_O_MATRIX; break;
    case SYM_KW_SCALAR: orgtype = TL_O_SCALAR; break;
    case SYM_KW_VECTOR: orgtype = TL_O_VECTOR; break;
    case SYM_KW_ROWVECTOR: orgtype = TL_O_ROWVECTOR; break;
    case SYM_KW_COLVECTOR: orgtype = TL_O_COLVECTOR; break;
    case SYM_KW_VOID: orgtype = TL_O_VOID; break;
    default: has_orgtype = false; break;
    }
    if (has_orgtype) tlc_next_token();

    if (eltype == TL_T_POINTER)
        return target < 0 ? tl_type_pointer_default(tlc_types, orgtype, 0)
                          : tl_type_pointer_to(tlc_types, orgtype, 0, target);
    return tl_type_add(tlc_types, eltype, name, orgtype, 0);
}

void tlc_declaration()
{
    bool external = tlc_lex.code == SYM_KW_EXTERNAL;
    if (external) tlc_next_token();
    int32_t type = tlc_type_decl();
    for (;;) {
        tlc_expect(TLC_NAME);
        char name[TLC_TOKEN_MAX + 1];
        // The name must outlive the token, because the one after it decides between a function and
        // a variable.
        std::memcpy(name, tlc_lex.text, sizeof name);
        tlc_next_token();
        int32_t index;
        if (!external) {
            // A local must be new and fails on a repeat, whereas an external may already be known
            // from an earlier use.
            index = tlc_sym_add(name, TLC_K_VARIABLE, TLC_S_LOCAL);
        } else if (tlc_lex.code == '(') {
            tlc_next_token();
            tlc_expect(')');
            tlc_next_token();
            if (tlc_is_builtin && tlc_is_builtin(name)) {
                char msg[TLC_TOKEN_MAX + 32];
                std::snprintf(msg, sizeof msg, "%s() is built-in\n", name);
                tlc_fail(msg);
            }
            index = tlc_sym_use(name, TLC_K_FUNCTION, 0);
        } else {
            index = tlc_sym_use(name, TLC_K_READ_FIRST, 0);
        }
        // Overrides whatever type the symbol was created with or inherited.
        tlc_symbols[static_cast<size_t>(index)].type = type;
        tlc_symbols[static_cast<size_t>(index)].declared = 1;
        if (tlc_lex.code != ',') break;
        tlc_next_token();
        tlc_refill();
    }
    // The line end is checked but left current for the caller to consume.
    tlc_expect(TLC_EOL);
}

// The symbol table of the unit being compiled, and the parser of type
// declarations.
//
// Every name a unit uses has a record: how it is stored (declared local,
// external or implicit, argument), what it is (variable, function, variable
// read before it was assigned), its declared type in the unit's type table,
// and whether it was declared, set and used. Arguments come first, so their
// indexes are the argument numbers; the indexes are the operands of the
// local-variable opcodes.
#pragma once
#include <cstdint>
#include <vector>

struct tl_type_table;

constexpr int TLC_MAX_SYMBOLS = 400;
constexpr int TLC_SYMBOL_NAME = 260;

enum tlc_storage : uint8_t { TLC_S_LOCAL = 0, TLC_S_EXTERNAL = 1, TLC_S_ARGUMENT = 2 };
enum tlc_kind : uint8_t { TLC_K_VARIABLE = 1, TLC_K_FUNCTION = 2, TLC_K_READ_FIRST = 3 };

struct tlc_symbol {
    char name[TLC_SYMBOL_NAME];
    uint8_t storage;
    uint8_t kind;
    int32_t type;
    uint8_t assigned;
    uint8_t declared;
    uint8_t set;
    uint8_t used;
    uint8_t used_before_set;
};

extern std::vector<tlc_symbol> tlc_symbols;
// New variables that are not only assigned take the type of an external of
// the same name (statements and function definitions keep it on).
extern bool tlc_inherit_external_types;
// The compile-time type of the external variable of that name (class,
// struct, or pointer to either), or -1 to keep transmorphic matrix. Filled
// by the value heap, which knows the externals.
extern int32_t (*tlc_external_type)(tl_type_table* types, const char* name);

// Empties the table for a new unit.
void tlc_sym_clear();
int32_t tlc_sym_add(const char* name, int kind, int storage);
int32_t tlc_sym_find(const char* name, int kind);
void tlc_sym_mark_assigned(int32_t index);
// mark 0 nothing, 1 set, 2 used.
int32_t tlc_sym_use(const char* name, int kind, int mark);

// Whether a function name is a built-in (filled while the table of
// built-ins is installed; null: none is).
extern bool (*tlc_is_builtin)(const char* name);

// A declaration statement in a function body, from its first token to the
// end of the line or ";": [external] type name {, name}.
void tlc_declaration();

// Reads the type declaration that begins at the current token and returns
// its index in the unit's type table; the current token is then the one
// after it.
int32_t tlc_type_decl();
bool tlc_is_type_keyword();

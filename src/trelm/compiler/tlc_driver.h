// The compiler driver of the matrix language: compiles one unit of source
// (an interactive statement, a function definition or a struct definition)
// into a function object of the function store.
//
// The front end points the lexer at the first line (tlc_reset) and calls
// tlc_compile; the driver reads the lines the unit needs, emits its code
// words (header, body, prologue, literal pools), and creates the function:
// "<istmt%d>" for a statement, the defined function or struct otherwise.
// Every error prints its message at the error level and throws
// tlc_compile_failure, which tlc_compile catches: nothing of the unit
// remains and the result is 1.
//
// Compiled unit layout: 1420; the version compiled under (x100, at least
// 900); 1 (jump) to the prologue; the body ending with 30; the prologue
// ending with 1 back to the body (word 4); then the real-literal pool (82
// fillers to an even word, 38, count, doubles) and the string pool (39,
// count, string operands).
#pragma once
#include <cstdint>

#include "trelm/vm/tlv_funcstore.h"

constexpr int32_t TLC_RELEASE = 1420;
constexpr int TLC_UNIT_NAME = 129;

// What the rest of the compiler reads about the unit being compiled.
struct tlc_unit_rec {
    int32_t nargs = 0;
    int32_t first_optional = -1;        // index of the first optional argument, -1 none
    int32_t return_target = 0;          // the position a return jumps to
    char class_name[TLC_UNIT_NAME] = {};  // empty outside a class
    char fn_name[TLC_UNIT_NAME] = {};     // empty for an interactive statement
    uint8_t in_body = 0;                // compiling a function body
    uint8_t member = 0;                 // a member function of class_name
    uint8_t nonstatic = 0;              // has the implicit argument "this"
    uint8_t static_member = 0;
    uint8_t virtual_member = 0;
    int32_t return_type = 0;            // index in tlc_types
};
extern tlc_unit_rec tlc_unit_info;

// The scope new functions are stored under (an ado-file's program
// namespace while one runs), or null. Filled by the front end.
extern const char* (*tlc_current_scope)();

// Compiles the unit at the lexer's position: 0 success, 1 failure (the
// messages already printed; an empty line fails silently). Throws only
// tlc_statement_failure, when the input ended inside the unit.
int tlc_compile();
int tlc_compile_unit();

// A function definition, the current token being its first.
void tlc_function_header();
// A parameter list, after "(" up to and including ")".
void tlc_params();
// Creates the function object under scope, name (and member) with the code;
// null when it cannot be had.
tl_function* tlc_object_create(const char* scope, const char* name, const char* member, int32_t nwords,
                               int eltype, int orgtype, const int32_t* code);
// "insufficient memory" and abort.
[[noreturn]] void tlc_abort_nomem();

// The type-check opcodes of a declared type (organisation, then element).
void tlc_type_checks(int32_t type);

// Fails with "%s() already exists" when a function of that name exists in
// the current scope, with "%s() is built-in" when it names a built-in.
void tlc_check_new_name(const char* name);

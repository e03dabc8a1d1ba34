// The expression compiler of the matrix language.
//
// An expression is first collected from the lexer into a token array, its
// brackets checked, and then compiled by splitting the array at its
// lowest-precedence operator, recursively; operands are pushed, operators
// pop them and push their result, so the code is the expression's postfix
// form. Alongside the code the compiler keeps a stack of compile-time types
// (indexes into the unit's type table, tlc_types) and checks each operator's
// operand types. Names, calls, subscripts, members and assignment targets
// are compiled by tlc_names on the same array and type stack.
//
// Every failure prints its message at the error level and throws
// tlc_compile_failure (tlc_lexer.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int TLC_MAX_TOKENS = 499;
constexpr int TLC_MAX_TYPE_STACK = 999;
constexpr int TLC_MAX_POSTPONED = 8;

struct tlc_token {
    int32_t code;
    double value;      // numbers (130) and imaginary numbers (155)
    std::string text;  // names and other tokens: their text; strings (132): the body
};

struct tlc_token_array {
    std::vector<tlc_token> tokens;
    bool silent = false;    // the value is not to be displayed
    bool comma_op = false;  // "," is the join operator (not an argument separator)
    int32_t postponed = 0;  // postfix ++ and -- emitted after the expression
    int32_t post_local[TLC_MAX_POSTPONED] = {};
    uint8_t post_is_inc[TLC_MAX_POSTPONED] = {};
    int32_t count() const { return static_cast<int32_t>(tokens.size()); }
    int32_t code(int32_t i) const { return tokens[static_cast<std::size_t>(i)].code; }
    const tlc_token& at(int32_t i) const { return tokens[static_cast<std::size_t>(i)]; }
};

// Compiles the expression that runs up to the terminator at bracket depth 0
// (10 also ends at ";"), consumes the terminator, and returns 1 when the
// value is not to be displayed (an assignment, a (void) expression, x++).
// The code leaves exactly one value on the operand stack.
int tlc_expression(int32_t terminator);

// Collects the expression's tokens (what tlc_expression does before it
// compiles), consuming the terminator, and checks its brackets.
void tlc_collect(tlc_token_array& a, int32_t terminator);
// Compiles a collected array as a whole expression and emits the postponed
// increments; returns the silent flag.
int tlc_compile_array(tlc_token_array& a);

// Compiles tokens from..to-1 and leaves their type on the type stack.
void tlc_compile_range(tlc_token_array& a, int32_t from, int32_t to);
// The rightmost occurrence of code at bracket depth 0 strictly inside
// from..to-1, or -1.
int32_t tlc_find_operator(const tlc_token_array& a, int32_t from, int32_t to, int32_t code);

// The compile-time type stack.
void tlc_type_push(int32_t type);
int32_t tlc_type_pop();
int32_t tlc_type_top();
int32_t tlc_type_depth();
void tlc_type_stack_clear();

// Common type indexes of the unit's table.
int32_t tlc_simple_type(int eltype, int orgtype);
int tlc_eltype_of(int32_t type);

// Type messages; both abort the compile.
[[noreturn]] void tlc_type_expected_error(const char* what, int32_t found, int expected_eltype);
[[noreturn]] void tlc_type_pair_error(const char* op, int32_t left, int32_t right);
// "real scalar", "struct S matrix", "? matrix" for a broken element type.
std::string tlc_type_name(int32_t type);
// The element type's name, "unknown" for any other value.
const char* tlc_eltype_name(int eltype);

// Token codes of the lexer's multi-character operators and of the keywords
// that may stand in an expression.
enum tlc_token_code : int32_t {
    TLC_T_EQEQ = 133, TLC_T_NE = 134, TLC_T_LE = 135, TLC_T_GE = 136, TLC_T_INC = 137, TLC_T_DEC = 138,
    TLC_T_CEQ = 141, TLC_T_CGT = 142, TLC_T_CGE = 143, TLC_T_CLT = 144, TLC_T_CLE = 145, TLC_T_CNE = 147,
    TLC_T_CDIV = 148, TLC_T_CMUL = 149, TLC_T_CADD = 150, TLC_T_CSUB = 151, TLC_T_COR = 152, TLC_T_CAND = 153,
    TLC_T_CPOW = 154, TLC_T_DOTDOT = 156, TLC_T_COLCOL = 157, TLC_T_LBAR = 158, TLC_T_RBAR = 159,
    TLC_T_ARROW = 161, TLC_KW_VOID = 213, TLC_KW_VOIDNAME = 207, TLC_KW_CLASS = 238, TLC_KW_POINTER = 239,
    TLC_KW_NULL = 240, TLC_KW_VOIDVAL = 242,
};

// Short names of the element types for the type rules.
namespace tlc_el {
constexpr int T = 0, RL = 1, S = 2, C = 3, N = 4, P = 5, ST = 6, CL = 7;
}

// The blocks ({ ... }) whose statements are being compiled.
extern int32_t tlc_open_blocks;

inline bool tlc_is_opener(int32_t c) { return c == '(' || c == '[' || c == TLC_T_LBAR; }
inline bool tlc_is_closer(int32_t c) { return c == ')' || c == ']' || c == TLC_T_RBAR; }
// The closer that matches the opener at open (searching up to to-1), or -1.
int32_t tlc_matching_closer(const tlc_token_array& a, int32_t open, int32_t to);

// Prints text at the error level and aborts the compile, with one %s.
[[noreturn]] void tlc_failf(const char* format, const char* arg);

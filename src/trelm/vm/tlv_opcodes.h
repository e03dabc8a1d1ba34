// The instruction set of the Trelm stack machine.
//
// Compiled code is an array of int32 words: word 0 the compiler release,
// word 1 the version the code was compiled under, instructions from word 2.
// An instruction is an opcode word followed by its operands. Stack effects
// below have the top on the right; k is a frame slot, m an argument count,
// w a code-word index, n the word count of an inline name.
//
// An inline name (a "string operand") is a word count n followed by n words
// holding the NUL-terminated text padded with zero bytes: "abc" takes 1+1
// words, "abcd" 1+2.
#pragma once
#include <cstdint>

enum tl_opcode : int32_t {
    TL_OP_BAD = 0,                    // error 3997
    TL_OP_JMP = 1,                    // target: counted step, continue at target
    TL_OP_POP = 2,                    // x ->
    TL_OP_RET = 3,                    // r -> : return r
    TL_OP_NARGS = 4,                  // n: argument count must be n (3001)
    TL_OP_STORE = 5,                  // k: v -> s, assign v to slot k
    TL_OP_STORE_POP = 6,              // k: v -> , assign v to slot k
    TL_OP_LOAD = 7,                   // k: -> s, push slot k
    TL_OP_INC_SLOT = 8,               // k: slot k += 1
    TL_OP_DEC_SLOT = 9,               // k: slot k -= 1
    TL_OP_POP_JF = 10,                // target: x -> , jump if condition flag 0
    TL_OP_NEED_MATRIX = 11,           // top must be a value
    TL_OP_NEED_SCALAR = 12,           // top must be 1 x 1
    TL_OP_AND = 13,                   // a b -> r  "&"
    TL_OP_EQ = 14,                    // a b -> r  "=="
    TL_OP_GE = 15,                    // a b -> r  ">="
    TL_OP_LE = 16,                    // a b -> r  "<="
    TL_OP_GT = 17,                    // a b -> r  ">"
    TL_OP_LT = 18,                    // a b -> r  "<"
    TL_OP_NE = 19,                    // a b -> r  "!="
    TL_OP_NOT = 20,                   // a -> r    "!"
    TL_OP_MUL = 21,                   // a b -> r  "*"
    TL_OP_RANGE_GET = 22,             // x s -> r  x[|s|]
    TL_OP_POW = 23,                   // a b -> r  "^"
    TL_OP_RANGE_STORE_SLOT = 24,      // k: v s -> v, slot k [|s|] = v
    TL_OP_CALL = 25,                  // k, m: a1..am -> r, call slot k
    TL_OP_NEED_ROWVECTOR = 26,        // type check
    TL_OP_NEED_COLVECTOR = 27,        // type check
    TL_OP_JF = 28,                    // target: c -> , jump if the scalar is false
    TL_OP_NEED_VECTOR = 29,           // type check
    TL_OP_RET_VOID = 30,              // -> : return an empty 0 x 0 real
    TL_OP_PUSH_REAL = 31,             // w: -> x, the double at code word w
    TL_OP_ADD = 32,                   // a b -> r  "+"
    TL_OP_NOP1 = 33,                  // (one ignored operand)
    TL_OP_FIND = 34,                  // mode, name: -> x, variable or function by name
    TL_OP_NARGS_RANGE = 35,           // lo, hi: lo <= argument count <= hi (3001)
    TL_OP_SUB = 36,                   // a b -> r  "-"
    TL_OP_DECL = 37,                  // name: -> x, real matrix local
    TL_OP_REAL_POOL = 38,             // marks the real-literal pool; never executed
    TL_OP_STRING_POOL = 39,           // marks the string-literal pool; never executed
    TL_OP_PUSH_STR = 40,              // w: -> s, the string literal from word w + 1
    TL_OP_DISPLAY = 41,               // x -> x, show the value
    TL_OP_PUSH_EMPTY = 42,            // -> e, 0 x 0 real
    TL_OP_OR = 43,                    // a b -> r  "|"
    TL_OP_RANGE_STORE_SLOT_POP = 44,  // k: v s -> , as 24 then pop
    // 45 to 54 unassigned (error 3997)
    TL_OP_BUILTIN = 55,         // h, m: a1..am -> r, built-in handler h
    TL_OP_NEED_FUNCTION = 56,   // top must be a function object
    TL_OP_LOAD_ARG = 57,        // k: -> s, push slot k
    TL_OP_HJOIN = 58,           // a b -> r  ","
    TL_OP_EW_OR = 59,           // a b -> r  ":|"
    TL_OP_EW_AND = 60,          // a b -> r  ":&"
    TL_OP_EW_SUB = 61,          // a b -> r  ":-"
    TL_OP_EW_MUL = 62,          // a b -> r  ":*"
    TL_OP_EW_DIV = 63,          // a b -> r  ":/"
    TL_OP_EW_EQ = 64,           // a b -> r  ":=="
    TL_OP_EW_GE = 65,           // a b -> r  ":>="
    TL_OP_EW_LE = 66,           // a b -> r  ":<="
    TL_OP_EW_LT = 67,           // a b -> r  ":<"
    TL_OP_EW_GT = 68,           // a b -> r  ":>"
    TL_OP_EW_NE = 69,           // a b -> r  ":!="
    TL_OP_EW_ADD = 70,          // a b -> r  ":+"
    TL_OP_NEG = 71,             // a -> r    unary "-"
    TL_OP_TRANSPOSE = 72,       // a -> r    postfix "'"
    TL_OP_DIV = 73,             // a b -> r  "/"
    TL_OP_VJOIN = 74,           // a b -> r  "\"
    TL_OP_NEED_REAL = 75,       // type check
    TL_OP_NEED_STRING = 76,     // type check
    TL_OP_EW_POW = 77,          // a b -> r  ":^"
    TL_OP_DUP = 78,             // x -> x x
    TL_OP_PUSH_ZERO = 79,       // -> 0
    TL_OP_PUSH_ONE = 80,        // -> 1
    TL_OP_PUSH_MISSING = 81,    // -> .
    TL_OP_POOL_FILLER = 82,     // filler before the real-literal pool; never executed
    TL_OP_NEED_COMPLEX = 83,    // type check
    TL_OP_PUSH_IMAG = 84,       // w: -> z, 0 + xi with x the double at word w
    TL_OP_NEED_NUMERIC = 85,    // type check
    TL_OP_KRON = 86,            // a b -> r  "#"
    TL_OP_RANGE_ROW = 87,       // a b -> r  ".."
    TL_OP_RANGE_COL = 88,       // a b -> r  "::"
    TL_OP_LINE = 89,            // n: counted step, line = n
    TL_OP_NEED_VOID = 90,       // type check
    TL_OP_SUB2_GET = 91,        // x i j -> r, x[i,j]
    TL_OP_SUB2_STORE_SLOT = 92, // k: v i j -> v, slot k [i,j] = v
    TL_OP_SUB1_GET = 93,        // x i -> r, x[i]
    TL_OP_SUB1_STORE_SLOT = 94, // k: v i -> v, slot k [i] = v
    TL_OP_SUB2_STORE_SLOT_POP = 95,  // k: v i j -> , as 92 then pop
    TL_OP_SUB1_STORE_SLOT_POP = 96,  // k: v i -> , as 94 then pop
    // Local declarations, name: -> x (37 is the real matrix).
    TL_OP_DECL_COMPLEX = 97,
    TL_OP_DECL_STRING = 98,
    TL_OP_DECL_REAL_ROWVECTOR = 99,
    TL_OP_DECL_COMPLEX_ROWVECTOR = 100,
    TL_OP_DECL_STRING_ROWVECTOR = 101,
    TL_OP_DECL_REAL_COLVECTOR = 102,
    TL_OP_DECL_COMPLEX_COLVECTOR = 103,
    TL_OP_DECL_STRING_COLVECTOR = 104,
    TL_OP_DECL_REAL_SCALAR = 105,
    TL_OP_DECL_COMPLEX_SCALAR = 106,
    TL_OP_DECL_STRING_SCALAR = 107,
    TL_OP_DECL_POINTER = 108,
    TL_OP_DECL_POINTER_ROWVECTOR = 109,
    TL_OP_DECL_POINTER_COLVECTOR = 110,
    TL_OP_DECL_POINTER_SCALAR = 111,
    TL_OP_DEREF = 112,         // p -> x, "*p"
    TL_OP_ADDR = 113,          // x -> p, "&x"
    TL_OP_PUSH_NULL = 114,     // -> p, 1 x 1 NULL pointer
    TL_OP_SUB1_STORE = 115,    // v t i -> v, t[i] = v
    TL_OP_SUB2_STORE = 116,    // v t i j -> v, t[i,j] = v
    TL_OP_RANGE_STORE = 117,   // v t s -> v, t[|s|] = v
    TL_OP_ASSIGN = 118,        // v t -> t
    TL_OP_CALL_TOP = 119,      // m: a1..am f -> r, call f
    TL_OP_EXTERNAL = 120,      // type, name: -> x, global variable
    TL_OP_VERSION = 121,       // v: version = v
    // Defaults of missing optional arguments, a, name: -> x or nothing.
    TL_OP_OPTARG = 122,
    TL_OP_OPTARG_COMPLEX = 123,
    TL_OP_OPTARG_STRING = 124,
    TL_OP_OPTARG_REAL_ROWVECTOR = 125,
    TL_OP_OPTARG_COMPLEX_ROWVECTOR = 126,
    TL_OP_OPTARG_STRING_ROWVECTOR = 127,
    TL_OP_OPTARG_REAL_COLVECTOR = 128,
    TL_OP_OPTARG_COMPLEX_COLVECTOR = 129,
    TL_OP_OPTARG_STRING_COLVECTOR = 130,
    TL_OP_OPTARG_REAL_SCALAR = 131,
    TL_OP_OPTARG_COMPLEX_SCALAR = 132,
    TL_OP_OPTARG_STRING_SCALAR = 133,
    TL_OP_OPTARG_POINTER = 134,
    TL_OP_OPTARG_POINTER_ROWVECTOR = 135,
    TL_OP_OPTARG_POINTER_COLVECTOR = 136,
    TL_OP_OPTARG_POINTER_SCALAR = 137,
    TL_OP_PUSH_FUNC = 138,  // 3 cache words, name: -> f
    // 139 unassigned (error 3997)
    TL_OP_MEMBER = 140,        // i: s -> m
    TL_OP_MEMBER_SLOT = 141,   // k, i: -> m
    TL_OP_MEMBER2_SLOT = 142,  // k, i, j: -> m
    TL_OP_DECL_STRUCT = 143,   // name: -> x, struct locals
    TL_OP_DECL_STRUCT_ROWVECTOR = 144,
    TL_OP_DECL_STRUCT_COLVECTOR = 145,
    TL_OP_DECL_STRUCT_SCALAR = 146,
    TL_OP_OPTARG_STRUCT = 147,  // a, name: -> x or nothing
    TL_OP_OPTARG_STRUCT_ROWVECTOR = 148,
    TL_OP_OPTARG_STRUCT_COLVECTOR = 149,
    TL_OP_INC = 150,      // x -> x, += 1 in place
    TL_OP_DEC = 151,      // x -> x, -= 1 in place
    TL_OP_POSTINC = 152,  // x -> old
    TL_OP_POSTDEC = 153,  // x -> old
    TL_OP_TO_PTR = 154,   // s -> p
    // 155 unassigned (error 3997)
    TL_OP_DECL_CLASS = 156,  // name: -> x, class locals
    TL_OP_DECL_CLASS_ROWVECTOR = 157,
    TL_OP_DECL_CLASS_COLVECTOR = 158,
    TL_OP_DECL_CLASS_SCALAR = 159,
    TL_OP_OPTARG_CLASS = 160,  // a, name: -> x or nothing
    TL_OP_OPTARG_CLASS_ROWVECTOR = 161,
    TL_OP_OPTARG_CLASS_COLVECTOR = 162,
    TL_OP_CLASS_MEMBER = 163,      // 7 operands: c -> m, static member (cached)
    TL_OP_MCALL = 164,             // 8 operands: member function call
    TL_OP_VCALL = 165,             // 4 operands: virtual call without dispatch
    TL_OP_PUSH_FUNC_SCOPED = 166,  // 3 cache words, name, class hash: -> f
    TL_OP_CLASS_CAST = 167,        // 2 operands: c -> c'
    TL_OP_VCALL_NAME = 168,        // name, 1 word: virtual call by name
};

// Opcodes run from 0 to TL_OP_LAST; nothing above is ever emitted.
constexpr int32_t TL_OP_LAST = 168;
constexpr int32_t TL_OP_COUNT = 169;

// Words of the string operand that holds text of that many bytes: the text
// and its NUL rounded up to whole words (the count word not included).
constexpr int32_t tl_string_words(int32_t length) { return (length + 1 + 3) / 4; }

// The number of words (opcode included) of the instruction starting at
// code[position]. Instructions with an inline name read its word count.
int32_t tl_op_length(const int32_t* code, int32_t position);
// The same for code of count words that may be damaged (read from a file):
// 0 when the instruction does not fit inside the code.
int32_t tl_op_length(const int32_t* code, int32_t position, int32_t count);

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
#include <string>

// Every opcode once: X(NAME, number). The enum below names it TL_OP_NAME
// and the disassembler shows it as the lowercase name.
#define TL_OPCODE_LIST(X) \
    X(BAD, 0)                         /* error 3997 */ \
    X(JMP, 1)                         /* target: counted step, continue at target */ \
    X(POP, 2)                         /* x -> */ \
    X(RET, 3)                         /* r -> : return r */ \
    X(NARGS, 4)                       /* n: argument count must be n (3001) */ \
    X(STORE, 5)                       /* k: v -> s, assign v to slot k */ \
    X(STORE_POP, 6)                   /* k: v -> , assign v to slot k */ \
    X(LOAD, 7)                        /* k: -> s, push slot k */ \
    X(INC_SLOT, 8)                    /* k: slot k += 1 */ \
    X(DEC_SLOT, 9)                    /* k: slot k -= 1 */ \
    X(POP_JF, 10)                     /* target: x -> , jump if condition flag 0 */ \
    X(NEED_MATRIX, 11)                /* top must be a value */ \
    X(NEED_SCALAR, 12)                /* top must be 1 x 1 */ \
    X(AND, 13)                        /* a b -> r  "&" */ \
    X(EQ, 14)                         /* a b -> r  "==" */ \
    X(GE, 15)                         /* a b -> r  ">=" */ \
    X(LE, 16)                         /* a b -> r  "<=" */ \
    X(GT, 17)                         /* a b -> r  ">" */ \
    X(LT, 18)                         /* a b -> r  "<" */ \
    X(NE, 19)                         /* a b -> r  "!=" */ \
    X(NOT, 20)                        /* a -> r    "!" */ \
    X(MUL, 21)                        /* a b -> r  "*" */ \
    X(RANGE_GET, 22)                  /* x s -> r  x[|s|] */ \
    X(POW, 23)                        /* a b -> r  "^" */ \
    X(RANGE_STORE_SLOT, 24)           /* k: v s -> v, slot k [|s|] = v */ \
    X(CALL, 25)                       /* k, m: a1..am -> r, call slot k */ \
    X(NEED_ROWVECTOR, 26)             /* type check */ \
    X(NEED_COLVECTOR, 27)             /* type check */ \
    X(JF, 28)                         /* target: c -> , jump if the scalar is false */ \
    X(NEED_VECTOR, 29)                /* type check */ \
    X(RET_VOID, 30)                   /* -> : return an empty 0 x 0 real */ \
    X(PUSH_REAL, 31)                  /* w: -> x, the double at code word w */ \
    X(ADD, 32)                        /* a b -> r  "+" */ \
    X(NOP1, 33)                       /* (one ignored operand) */ \
    X(FIND, 34)                       /* mode, name: -> x, variable or function by name */ \
    X(NARGS_RANGE, 35)                /* lo, hi: lo <= argument count <= hi (3001) */ \
    X(SUB, 36)                        /* a b -> r  "-" */ \
    X(DECL, 37)                       /* name: -> x, real matrix local */ \
    X(REAL_POOL, 38)                  /* marks the real-literal pool; never executed */ \
    X(STRING_POOL, 39)                /* marks the string-literal pool; never executed */ \
    X(PUSH_STR, 40)                   /* w: -> s, the string literal from word w + 1 */ \
    X(DISPLAY, 41)                    /* x -> x, show the value */ \
    X(PUSH_EMPTY, 42)                 /* -> e, 0 x 0 real */ \
    X(OR, 43)                         /* a b -> r  "|" */ \
    X(RANGE_STORE_SLOT_POP, 44)       /* k: v s -> , as 24 then pop */ \
    /* 45 to 54 unassigned (error 3997) */ \
    X(BUILTIN, 55)                    /* h, m: a1..am -> r, built-in handler h */ \
    X(NEED_FUNCTION, 56)              /* top must be a function object */ \
    X(LOAD_ARG, 57)                   /* k: -> s, push slot k */ \
    X(HJOIN, 58)                      /* a b -> r  "," */ \
    X(EW_OR, 59)                      /* a b -> r  ":|" */ \
    X(EW_AND, 60)                     /* a b -> r  ":&" */ \
    X(EW_SUB, 61)                     /* a b -> r  ":-" */ \
    X(EW_MUL, 62)                     /* a b -> r  ":*" */ \
    X(EW_DIV, 63)                     /* a b -> r  ":/" */ \
    X(EW_EQ, 64)                      /* a b -> r  ":==" */ \
    X(EW_GE, 65)                      /* a b -> r  ":>=" */ \
    X(EW_LE, 66)                      /* a b -> r  ":<=" */ \
    X(EW_LT, 67)                      /* a b -> r  ":<" */ \
    X(EW_GT, 68)                      /* a b -> r  ":>" */ \
    X(EW_NE, 69)                      /* a b -> r  ":!=" */ \
    X(EW_ADD, 70)                     /* a b -> r  ":+" */ \
    X(NEG, 71)                        /* a -> r    unary "-" */ \
    X(TRANSPOSE, 72)                  /* a -> r    postfix "'" */ \
    X(DIV, 73)                        /* a b -> r  "/" */ \
    X(VJOIN, 74)                      /* a b -> r  "\" */ \
    X(NEED_REAL, 75)                  /* type check */ \
    X(NEED_STRING, 76)                /* type check */ \
    X(EW_POW, 77)                     /* a b -> r  ":^" */ \
    X(DUP, 78)                        /* x -> x x */ \
    X(PUSH_ZERO, 79)                  /* -> 0 */ \
    X(PUSH_ONE, 80)                   /* -> 1 */ \
    X(PUSH_MISSING, 81)               /* -> . */ \
    X(POOL_FILLER, 82)                /* filler before the real-literal pool; never executed */ \
    X(NEED_COMPLEX, 83)               /* type check */ \
    X(PUSH_IMAG, 84)                  /* w: -> z, 0 + xi with x the double at word w */ \
    X(NEED_NUMERIC, 85)               /* type check */ \
    X(KRON, 86)                       /* a b -> r  "#" */ \
    X(RANGE_ROW, 87)                  /* a b -> r  ".." */ \
    X(RANGE_COL, 88)                  /* a b -> r  "::" */ \
    X(LINE, 89)                       /* n: counted step, line = n */ \
    X(NEED_VOID, 90)                  /* type check */ \
    X(SUB2_GET, 91)                   /* x i j -> r, x[i,j] */ \
    X(SUB2_STORE_SLOT, 92)            /* k: v i j -> v, slot k [i,j] = v */ \
    X(SUB1_GET, 93)                   /* x i -> r, x[i] */ \
    X(SUB1_STORE_SLOT, 94)            /* k: v i -> v, slot k [i] = v */ \
    X(SUB2_STORE_SLOT_POP, 95)        /* k: v i j -> , as 92 then pop */ \
    X(SUB1_STORE_SLOT_POP, 96)        /* k: v i -> , as 94 then pop */ \
    /* Local declarations, name: -> x (37 is the real matrix). */ \
    X(DECL_COMPLEX, 97) \
    X(DECL_STRING, 98) \
    X(DECL_REAL_ROWVECTOR, 99) \
    X(DECL_COMPLEX_ROWVECTOR, 100) \
    X(DECL_STRING_ROWVECTOR, 101) \
    X(DECL_REAL_COLVECTOR, 102) \
    X(DECL_COMPLEX_COLVECTOR, 103) \
    X(DECL_STRING_COLVECTOR, 104) \
    X(DECL_REAL_SCALAR, 105) \
    X(DECL_COMPLEX_SCALAR, 106) \
    X(DECL_STRING_SCALAR, 107) \
    X(DECL_POINTER, 108) \
    X(DECL_POINTER_ROWVECTOR, 109) \
    X(DECL_POINTER_COLVECTOR, 110) \
    X(DECL_POINTER_SCALAR, 111) \
    X(DEREF, 112)                     /* p -> x, "*p" */ \
    X(ADDR, 113)                      /* x -> p, "&x" */ \
    X(PUSH_NULL, 114)                 /* -> p, 1 x 1 NULL pointer */ \
    X(SUB1_STORE, 115)                /* v t i -> v, t[i] = v */ \
    X(SUB2_STORE, 116)                /* v t i j -> v, t[i,j] = v */ \
    X(RANGE_STORE, 117)               /* v t s -> v, t[|s|] = v */ \
    X(ASSIGN, 118)                    /* v t -> t */ \
    X(CALL_TOP, 119)                  /* m: a1..am f -> r, call f */ \
    X(EXTERNAL, 120)                  /* type, name: -> x, global variable */ \
    X(VERSION, 121)                   /* v: version = v */ \
    /* Defaults of missing optional arguments, a, name: -> x or nothing. */ \
    X(OPTARG, 122) \
    X(OPTARG_COMPLEX, 123) \
    X(OPTARG_STRING, 124) \
    X(OPTARG_REAL_ROWVECTOR, 125) \
    X(OPTARG_COMPLEX_ROWVECTOR, 126) \
    X(OPTARG_STRING_ROWVECTOR, 127) \
    X(OPTARG_REAL_COLVECTOR, 128) \
    X(OPTARG_COMPLEX_COLVECTOR, 129) \
    X(OPTARG_STRING_COLVECTOR, 130) \
    X(OPTARG_REAL_SCALAR, 131) \
    X(OPTARG_COMPLEX_SCALAR, 132) \
    X(OPTARG_STRING_SCALAR, 133) \
    X(OPTARG_POINTER, 134) \
    X(OPTARG_POINTER_ROWVECTOR, 135) \
    X(OPTARG_POINTER_COLVECTOR, 136) \
    X(OPTARG_POINTER_SCALAR, 137) \
    X(PUSH_FUNC, 138)                 /* 3 cache words, name: -> f */ \
    /* 139 unassigned (error 3997) */ \
    X(MEMBER, 140)                    /* i: s -> m */ \
    X(MEMBER_SLOT, 141)               /* k, i: -> m */ \
    X(MEMBER2_SLOT, 142)              /* k, i, j: -> m */ \
    X(DECL_STRUCT, 143)               /* name: -> x, struct locals */ \
    X(DECL_STRUCT_ROWVECTOR, 144) \
    X(DECL_STRUCT_COLVECTOR, 145) \
    X(DECL_STRUCT_SCALAR, 146) \
    X(OPTARG_STRUCT, 147)             /* a, name: -> x or nothing */ \
    X(OPTARG_STRUCT_ROWVECTOR, 148) \
    X(OPTARG_STRUCT_COLVECTOR, 149) \
    X(INC, 150)                       /* x -> x, += 1 in place */ \
    X(DEC, 151)                       /* x -> x, -= 1 in place */ \
    X(POSTINC, 152)                   /* x -> old */ \
    X(POSTDEC, 153)                   /* x -> old */ \
    X(TO_PTR, 154)                    /* s -> p */ \
    /* 155 unassigned (error 3997) */ \
    X(DECL_CLASS, 156)                /* name: -> x, class locals */ \
    X(DECL_CLASS_ROWVECTOR, 157) \
    X(DECL_CLASS_COLVECTOR, 158) \
    X(DECL_CLASS_SCALAR, 159) \
    X(OPTARG_CLASS, 160)              /* a, name: -> x or nothing */ \
    X(OPTARG_CLASS_ROWVECTOR, 161) \
    X(OPTARG_CLASS_COLVECTOR, 162) \
    X(CLASS_MEMBER, 163)              /* 7 operands: c -> m, static member (cached) */ \
    X(MCALL, 164)                     /* 8 operands: member function call */ \
    X(VCALL, 165)                     /* 4 operands: virtual call without dispatch */ \
    X(PUSH_FUNC_SCOPED, 166)          /* 3 cache words, name, class hash: -> f */ \
    X(CLASS_CAST, 167)                /* 2 operands: c -> c' */ \
    X(VCALL_NAME, 168)                /* name, 1 word: virtual call by name */ \

#define TL_OPCODE_ENUMERATOR(name, number) TL_OP_##name = number,
enum tl_opcode : int32_t { TL_OPCODE_LIST(TL_OPCODE_ENUMERATOR) };
#undef TL_OPCODE_ENUMERATOR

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

// The instructions of count words as text for reading and for tests: each
// opcode by its lowercase name followed by its operand words in decimal, an
// inline name as its quoted text, separated by spaces ("push_one load 0
// add ret"). A word that is no opcode shows as "?" and the word, and so does
// each word of an instruction cut short by the end of the code.
std::string tl_disasm(const int32_t* code, int32_t count);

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

// Every opcode once: X(NAME, number, in, out). The enum below names it
// TL_OP_NAME and the disassembler shows it as the lowercase name. in and
// out are its stack effect: it works on the top in entries and leaves out
// in their place (a type check 1 and 1, a push 0 and 1, a binary operator
// 2 and 1); -1 and -1 where the effect depends on the operands or is a
// call's or a return's.
#define TL_OPCODE_LIST(X) \
    X(BAD, 0, -1, -1)                       /* error 3997 */ \
    X(JMP, 1, 0, 0)                         /* target: counted step, continue at target */ \
    X(POP, 2, 1, 0)                         /* x -> */ \
    X(RET, 3, -1, -1)                       /* r -> : return r */ \
    X(NARGS, 4, 0, 0)                       /* n: argument count must be n (3001) */ \
    X(STORE, 5, 1, 1)                       /* k: v -> s, assign v to slot k */ \
    X(STORE_POP, 6, 1, 0)                   /* k: v -> , assign v to slot k */ \
    X(LOAD, 7, 0, 1)                        /* k: -> s, push slot k */ \
    X(INC_SLOT, 8, 0, 0)                    /* k: slot k += 1 */ \
    X(DEC_SLOT, 9, 0, 0)                    /* k: slot k -= 1 */ \
    X(POP_JF, 10, 1, 0)                     /* target: x -> , jump if condition flag 0 */ \
    X(NEED_MATRIX, 11, 1, 1)                /* top must be a value */ \
    X(NEED_SCALAR, 12, 1, 1)                /* top must be 1 x 1 */ \
    X(AND, 13, 2, 1)                        /* a b -> r  "&" */ \
    X(EQ, 14, 2, 1)                         /* a b -> r  "==" */ \
    X(GE, 15, 2, 1)                         /* a b -> r  ">=" */ \
    X(LE, 16, 2, 1)                         /* a b -> r  "<=" */ \
    X(GT, 17, 2, 1)                         /* a b -> r  ">" */ \
    X(LT, 18, 2, 1)                         /* a b -> r  "<" */ \
    X(NE, 19, 2, 1)                         /* a b -> r  "!=" */ \
    X(NOT, 20, 1, 1)                        /* a -> r    "!" */ \
    X(MUL, 21, 2, 1)                        /* a b -> r  "*" */ \
    X(RANGE_GET, 22, 2, 1)                  /* x s -> r  x[|s|] */ \
    X(POW, 23, 2, 1)                        /* a b -> r  "^" */ \
    X(RANGE_STORE_SLOT, 24, 2, 1)           /* k: v s -> v, slot k [|s|] = v */ \
    X(CALL, 25, -1, -1)                     /* k, m: a1..am -> r, call slot k */ \
    X(NEED_ROWVECTOR, 26, 1, 1)             /* type check */ \
    X(NEED_COLVECTOR, 27, 1, 1)             /* type check */ \
    X(JF, 28, 1, 0)                         /* target: c -> , jump if the scalar is false */ \
    X(NEED_VECTOR, 29, 1, 1)                /* type check */ \
    X(RET_VOID, 30, -1, -1)                 /* -> : return an empty 0 x 0 real */ \
    X(PUSH_REAL, 31, 0, 1)                  /* w: -> x, the double at code word w */ \
    X(ADD, 32, 2, 1)                        /* a b -> r  "+" */ \
    X(NOP1, 33, 0, 0)                       /* (one ignored operand) */ \
    X(FIND, 34, 0, 1)                       /* mode, name: -> x, variable or function by name */ \
    X(NARGS_RANGE, 35, 0, 0)                /* lo, hi: lo <= argument count <= hi (3001) */ \
    X(SUB, 36, 2, 1)                        /* a b -> r  "-" */ \
    X(DECL, 37, 0, 1)                       /* name: -> x, real matrix local */ \
    X(REAL_POOL, 38, -1, -1)                /* marks the real-literal pool; never executed */ \
    X(STRING_POOL, 39, -1, -1)              /* marks the string-literal pool; never executed */ \
    X(PUSH_STR, 40, 0, 1)                   /* w: -> s, the string literal from word w + 1 */ \
    X(DISPLAY, 41, 1, 1)                    /* x -> x, show the value */ \
    X(PUSH_EMPTY, 42, 0, 1)                 /* -> e, 0 x 0 real */ \
    X(OR, 43, 2, 1)                         /* a b -> r  "|" */ \
    X(RANGE_STORE_SLOT_POP, 44, 2, 0)       /* k: v s -> , as 24 then pop */ \
    /* 45 to 54 unassigned (error 3997) */ \
    X(BUILTIN, 55, -1, -1)                  /* h, m: a1..am -> r, built-in handler h */ \
    X(NEED_FUNCTION, 56, 1, 1)              /* top must be a function object */ \
    X(LOAD_ARG, 57, 0, 1)                   /* k: -> s, push slot k */ \
    X(HJOIN, 58, 2, 1)                      /* a b -> r  "," */ \
    X(EW_OR, 59, 2, 1)                      /* a b -> r  ":|" */ \
    X(EW_AND, 60, 2, 1)                     /* a b -> r  ":&" */ \
    X(EW_SUB, 61, 2, 1)                     /* a b -> r  ":-" */ \
    X(EW_MUL, 62, 2, 1)                     /* a b -> r  ":*" */ \
    X(EW_DIV, 63, 2, 1)                     /* a b -> r  ":/" */ \
    X(EW_EQ, 64, 2, 1)                      /* a b -> r  ":==" */ \
    X(EW_GE, 65, 2, 1)                      /* a b -> r  ":>=" */ \
    X(EW_LE, 66, 2, 1)                      /* a b -> r  ":<=" */ \
    X(EW_LT, 67, 2, 1)                      /* a b -> r  ":<" */ \
    X(EW_GT, 68, 2, 1)                      /* a b -> r  ":>" */ \
    X(EW_NE, 69, 2, 1)                      /* a b -> r  ":!=" */ \
    X(EW_ADD, 70, 2, 1)                     /* a b -> r  ":+" */ \
    X(NEG, 71, 1, 1)                        /* a -> r    unary "-" */ \
    X(TRANSPOSE, 72, 1, 1)                  /* a -> r    postfix "'" */ \
    X(DIV, 73, 2, 1)                        /* a b -> r  "/" */ \
    X(VJOIN, 74, 2, 1)                      /* a b -> r  "\" */ \
    X(NEED_REAL, 75, 1, 1)                  /* type check */ \
    X(NEED_STRING, 76, 1, 1)                /* type check */ \
    X(EW_POW, 77, 2, 1)                     /* a b -> r  ":^" */ \
    X(DUP, 78, 1, 2)                        /* x -> x x */ \
    X(PUSH_ZERO, 79, 0, 1)                  /* -> 0 */ \
    X(PUSH_ONE, 80, 0, 1)                   /* -> 1 */ \
    X(PUSH_MISSING, 81, 0, 1)               /* -> . */ \
    X(POOL_FILLER, 82, -1, -1)              /* filler before the real-literal pool; never executed */ \
    X(NEED_COMPLEX, 83, 1, 1)               /* type check */ \
    X(PUSH_IMAG, 84, 0, 1)                  /* w: -> z, 0 + xi with x the double at word w */ \
    X(NEED_NUMERIC, 85, 1, 1)               /* type check */ \
    X(KRON, 86, 2, 1)                       /* a b -> r  "#" */ \
    X(RANGE_ROW, 87, 2, 1)                  /* a b -> r  ".." */ \
    X(RANGE_COL, 88, 2, 1)                  /* a b -> r  "::" */ \
    X(LINE, 89, 0, 0)                       /* n: counted step, line = n */ \
    X(NEED_VOID, 90, 1, 1)                  /* type check */ \
    X(SUB2_GET, 91, 3, 1)                   /* x i j -> r, x[i,j] */ \
    X(SUB2_STORE_SLOT, 92, 3, 1)            /* k: v i j -> v, slot k [i,j] = v */ \
    X(SUB1_GET, 93, 2, 1)                   /* x i -> r, x[i] */ \
    X(SUB1_STORE_SLOT, 94, 2, 1)            /* k: v i -> v, slot k [i] = v */ \
    X(SUB2_STORE_SLOT_POP, 95, 3, 0)        /* k: v i j -> , as 92 then pop */ \
    X(SUB1_STORE_SLOT_POP, 96, 2, 0)        /* k: v i -> , as 94 then pop */ \
    /* Local declarations, name: -> x (37 is the real matrix). */ \
    X(DECL_COMPLEX, 97, 0, 1) \
    X(DECL_STRING, 98, 0, 1) \
    X(DECL_REAL_ROWVECTOR, 99, 0, 1) \
    X(DECL_COMPLEX_ROWVECTOR, 100, 0, 1) \
    X(DECL_STRING_ROWVECTOR, 101, 0, 1) \
    X(DECL_REAL_COLVECTOR, 102, 0, 1) \
    X(DECL_COMPLEX_COLVECTOR, 103, 0, 1) \
    X(DECL_STRING_COLVECTOR, 104, 0, 1) \
    X(DECL_REAL_SCALAR, 105, 0, 1) \
    X(DECL_COMPLEX_SCALAR, 106, 0, 1) \
    X(DECL_STRING_SCALAR, 107, 0, 1) \
    X(DECL_POINTER, 108, 0, 1) \
    X(DECL_POINTER_ROWVECTOR, 109, 0, 1) \
    X(DECL_POINTER_COLVECTOR, 110, 0, 1) \
    X(DECL_POINTER_SCALAR, 111, 0, 1) \
    X(DEREF, 112, 1, 1)                     /* p -> x, "*p" */ \
    X(ADDR, 113, 1, 1)                      /* x -> p, "&x" */ \
    X(PUSH_NULL, 114, 0, 1)                 /* -> p, 1 x 1 NULL pointer */ \
    X(SUB1_STORE, 115, 3, 1)                /* v t i -> v, t[i] = v */ \
    X(SUB2_STORE, 116, 4, 1)                /* v t i j -> v, t[i,j] = v */ \
    X(RANGE_STORE, 117, 3, 1)               /* v t s -> v, t[|s|] = v */ \
    X(ASSIGN, 118, 2, 1)                    /* v t -> t */ \
    X(CALL_TOP, 119, -1, -1)                /* m: a1..am f -> r, call f */ \
    X(EXTERNAL, 120, 0, 1)                  /* type, name: -> x, global variable */ \
    X(VERSION, 121, 0, 0)                   /* v: version = v */ \
    /* Defaults of missing optional arguments, a, name: -> x or nothing. */ \
    X(OPTARG, 122, -1, -1) \
    X(OPTARG_COMPLEX, 123, -1, -1) \
    X(OPTARG_STRING, 124, -1, -1) \
    X(OPTARG_REAL_ROWVECTOR, 125, -1, -1) \
    X(OPTARG_COMPLEX_ROWVECTOR, 126, -1, -1) \
    X(OPTARG_STRING_ROWVECTOR, 127, -1, -1) \
    X(OPTARG_REAL_COLVECTOR, 128, -1, -1) \
    X(OPTARG_COMPLEX_COLVECTOR, 129, -1, -1) \
    X(OPTARG_STRING_COLVECTOR, 130, -1, -1) \
    X(OPTARG_REAL_SCALAR, 131, -1, -1) \
    X(OPTARG_COMPLEX_SCALAR, 132, -1, -1) \
    X(OPTARG_STRING_SCALAR, 133, -1, -1) \
    X(OPTARG_POINTER, 134, -1, -1) \
    X(OPTARG_POINTER_ROWVECTOR, 135, -1, -1) \
    X(OPTARG_POINTER_COLVECTOR, 136, -1, -1) \
    X(OPTARG_POINTER_SCALAR, 137, -1, -1) \
    X(PUSH_FUNC, 138, 0, 1)                 /* 3 cache words, name: -> f */ \
    /* 139 unassigned (error 3997) */ \
    X(MEMBER, 140, 1, 1)                    /* i: s -> m */ \
    X(MEMBER_SLOT, 141, 0, 1)               /* k, i: -> m */ \
    X(MEMBER2_SLOT, 142, 0, 1)              /* k, i, j: -> m */ \
    X(DECL_STRUCT, 143, 0, 1)               /* name: -> x, struct locals */ \
    X(DECL_STRUCT_ROWVECTOR, 144, 0, 1) \
    X(DECL_STRUCT_COLVECTOR, 145, 0, 1) \
    X(DECL_STRUCT_SCALAR, 146, 0, 1) \
    X(OPTARG_STRUCT, 147, -1, -1)           /* a, name: -> x or nothing */ \
    X(OPTARG_STRUCT_ROWVECTOR, 148, -1, -1) \
    X(OPTARG_STRUCT_COLVECTOR, 149, -1, -1) \
    X(INC, 150, 1, 1)                       /* x -> x, += 1 in place */ \
    X(DEC, 151, 1, 1)                       /* x -> x, -= 1 in place */ \
    X(POSTINC, 152, 1, 1)                   /* x -> old */ \
    X(POSTDEC, 153, 1, 1)                   /* x -> old */ \
    X(TO_PTR, 154, 1, 1)                    /* s -> p */ \
    /* 155 unassigned (error 3997) */ \
    X(DECL_CLASS, 156, 0, 1)                /* name: -> x, class locals */ \
    X(DECL_CLASS_ROWVECTOR, 157, 0, 1) \
    X(DECL_CLASS_COLVECTOR, 158, 0, 1) \
    X(DECL_CLASS_SCALAR, 159, 0, 1) \
    X(OPTARG_CLASS, 160, -1, -1)            /* a, name: -> x or nothing */ \
    X(OPTARG_CLASS_ROWVECTOR, 161, -1, -1) \
    X(OPTARG_CLASS_COLVECTOR, 162, -1, -1) \
    X(CLASS_MEMBER, 163, 1, 1)              /* 7 operands: c -> m, static member (cached) */ \
    X(MCALL, 164, -1, -1)                   /* 8 operands: member function call */ \
    X(VCALL, 165, -1, -1)                   /* 4 operands: virtual call without dispatch */ \
    X(PUSH_FUNC_SCOPED, 166, 0, 1)          /* 3 cache words, name, class hash: -> f */ \
    X(CLASS_CAST, 167, 1, 1)                /* 2 operands: c -> c' */ \
    X(VCALL_NAME, 168, -1, -1)              /* name, 1 word: virtual call by name */ \

#define TL_OPCODE_ENUMERATOR(name, number, in, out) TL_OP_##name = number,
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

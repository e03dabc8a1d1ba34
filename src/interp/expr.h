// Compiled expressions of the command language.
//
// An expression (an if-condition, the =exp of a command, the argument of
// display) is compiled once into an expr_prog, a postfix program of signed
// 16-bit code words with no jumps, and then run once per observation by the
// evaluator. The word layout is an interface: the linear-constraint builder
// walks the same words symbolically.
#pragma once
#include <cstdint>

struct tok_cursor;
struct syn_block;
struct strl_gso;

constexpr int EXPR_MAX_CODE = 200;     // code words
constexpr int EXPR_MAX_NUMS = 300;     // distinct numeric literals
constexpr int EXPR_MAX_STRS = 256;     // distinct string literals
constexpr int EXPR_MAX_SUMS = 5;       // sum() registers
constexpr int EXPR_MAX_DEPTH = 250;    // values on the stacks at once
constexpr int EXPR_MAX_STRDEPTH = 10;  // strings on the stacks at once
constexpr int EXPR_MAX_MATDEPTH = 20;  // matrices on the stacks at once
constexpr int EXPR_MAX_OPCODE = 576;

// Result kinds.
enum : uint8_t { EXPR_NUMERIC = 0, EXPR_STRING = 1, EXPR_MATRIX = 4 };

// The variables an expression reads, when the caller collects them.
struct expr_refs {
    int32_t capacity;
    int32_t count;
    int32_t* vars;
};

struct expr_prog {
    double sum_regs[EXPR_MAX_SUMS];
    int16_t code[EXPR_MAX_CODE];
    int32_t code_last = -1;  // index of the last word; -1 when empty
    int32_t sum_top = -1;    // highest sum() register in use
    int32_t range_first = 0, range_last = 0;
    int32_t group_first = 0, group_last = 0;
    const char* text_begin = nullptr;
    const char* text_end = nullptr;
    uint8_t result_kind = EXPR_NUMERIC;
    uint8_t uses_matrices = 0;
    const char* names = nullptr;  // variable-name table while compiling
    int32_t name_count = 0;
    expr_refs* var_refs = nullptr;
    uint32_t rc = 0;  // sticky return code of a failed run
    uint8_t zero_on_error = 0;
    int32_t num_count = 0;
    double num_pool[EXPR_MAX_NUMS];
    int32_t str_count = 0;
    strl_gso* str_pool[EXPR_MAX_STRS];
    uint8_t str_marked[EXPR_MAX_STRS];
};

// Structural opcodes (function opcodes come with the function tables).
enum expr_opcode : int16_t {
    OP_OR = 1,
    OP_AND = 2,
    OP_EQ = 3,
    OP_NE = 4,
    OP_GE = 5,
    OP_LE = 6,
    OP_LT = 7,
    OP_GT = 8,
    OP_ADD = 9,
    OP_SUB = 10,
    OP_MUL = 11,
    OP_POW = 12,
    OP_DIV = 13,
    OP_NOT = 18,
    OP_NUM = 21,
    OP_SUM = 22,
    OP_SCAT = 23,
    OP_TEXT = 35,
    OP_SVARSUB = 36,
    OP_SVAR = 37,
    OP_SEQ = 38,
    OP_SGE = 39,
    OP_SLE = 40,
    OP_SLT = 41,
    OP_SGT = 42,
    OP_SNE = 43,
    OP_MATEL = 51,
    OP_NEG = 54,
    OP_VAR = 74,
    OP_VARSUB = 75,
    OP_OBSNO = 76,
    OP_NOBS = 77,
    OP_CONS = 84,
    OP_RC = 85,
    OP_COEF = 91,
    OP_FVTSTERM = 109,
    OP_TEXT2MAT = 111,
    OP_MATNAME = 112,
    OP_MNEG = 116,
    OP_MADDSM = 117,
    OP_MADD = 118,
    OP_TOMAT = 119,
    OP_MMUL = 120,
    OP_MDIVS = 121,
    OP_MSCALE = 122,
    OP_MTRANS = 123,
    OP_MCOLJOIN = 124,
    OP_MROWJOIN = 125,
    OP_MKRON = 126,
    OP_MATGET = 134,
    OP_DUPIDX = 135,
    OP_NAMERANGE = 136,
    OP_NAMEIDX = 137,
    OP_SUBMAT = 138,
    OP_EMAT = 143,
    OP_RMAT = 144,
    OP_RETMAT = 145,
    OP_MISSBEGIN = 209,
    OP_MISSNUM = 210,
    OP_MISSSTR = 211,
    OP_MISSEND = 212,
    OP_FVTERM = 357,
    OP_FVLEVEL = 358,
    OP_FVINTER = 359,
    OP_SREP = 386,
};

// ---- Compiling ------------------------------------------------------------------
// type: 0 numeric, 1 string, 3 numeric or string, 4 matrix, 5 numeric or matrix.
// names/name_count null/0: the dataset's variables visible to the command.
int32_t expr_compile(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                     const char* names, int32_t name_count);
int32_t expr_compile_cur(expr_prog* prog, int type, int stop_at_bracket, int scan_only);
int32_t expr_compile_refs(tok_cursor* cur, expr_prog* prog, int type, int stop_at_bracket, int scan_only,
                          const char* names, int32_t name_count);
// Empties the pools (releasing string literals) and the registers; the
// code is not touched.
void expr_prog_clear(expr_prog* prog);

// ---- Evaluating -----------------------------------------------------------------
double expr_eval_num(const syn_block* b, expr_prog* prog, int64_t obs);
int32_t expr_eval_num_rc(const syn_block* b, expr_prog* prog, int64_t obs, double* out);
int32_t expr_eval_strobj(expr_prog* prog, int64_t obs, strl_gso** out);
strl_gso* expr_eval_str(expr_prog* prog, int64_t obs);
char* expr_eval_cstr(expr_prog* prog, int64_t obs, char* buffer);

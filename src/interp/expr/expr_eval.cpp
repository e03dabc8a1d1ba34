#include "interp/expr/expr_eval.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/errors.h"
#include "core/events.h"
#include "core/memory.h"
#include "core/missing.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_strings.h"
#include "interp/syntax/syntax.h"
#include "numeric/elementary.h"

int64_t by_group_first = 0, by_group_last = 0;
int32_t expr_temp_count = 0;
double* expr_workspace = nullptr;
uint8_t expr_post_process = 0;

// Labels as values (GCC, Clang) give the machine threaded dispatch. GCC
// must then be kept from merging the dispatch tails of the instructions
// back into one jump, which would undo it.
#ifndef EXPR_THREADED
#if defined(__GNUC__)
#define EXPR_THREADED 1
#else
#define EXPR_THREADED 0
#endif
#endif
#if defined(__GNUC__) && !defined(__clang__)
#define EXPR_KEEP_DISPATCH gnu::optimize("no-crossjumping", "no-tree-tail-merge", "no-gcse")
#else
#define EXPR_KEEP_DISPATCH
#endif

namespace {

// Function opcodes without a builtin meaning, by opcode.
expr_handler handlers[EXPR_MAX_OPCODE + 1];

// Opcodes the machine runs itself; a handler cannot replace them.
constexpr bool is_builtin(int op)
{
    switch (op) {
    case OP_OR: case OP_AND: case OP_EQ: case OP_NE: case OP_GE: case OP_LE: case OP_LT: case OP_GT:
    case OP_ADD: case OP_SUB: case OP_MUL: case OP_POW: case OP_DIV: case OP_NOT: case OP_ABS:
    case OP_NUM: case OP_SUM: case OP_SCAT: case OP_TEXT: case OP_SVARSUB: case OP_SVAR:
    case OP_SEQ: case OP_SGE: case OP_SLE: case OP_SLT: case OP_SGT: case OP_SNE: case OP_NEG:
    case OP_GROUP: case OP_VAR: case OP_VARSUB: case OP_OBSNO: case OP_NOBS: case OP_CONS: case OP_RC:
    case OP_COEF: case OP_RESULT: case OP_TEXT2MAT: case OP_MATNAME: case OP_DUPIDX: case OP_EMAT: case OP_RMAT:
    case OP_RETMAT: case OP_MISSBEGIN: case OP_MISSNUM: case OP_MISSSTR: case OP_MISSEND: case OP_SREP:
    case OP_INVOKEMEMERR:
        return true;
    default:
        return op >= OP_UNARY_FIRST && op <= OP_UNARY_LAST;
    }
}

// ---- One-argument kernels --------------------------------------------------------------

double no_kernel(double) { return MV_SYS; }
double sign_kernel(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
double log10_kernel(double x)
{
    const double l = num_log(x);
    return l >= MV_SYS ? MV_SYS : l / num_log(10.0);
}

using unary_fn = double (*)(double);
// Indexed by the opcode itself, so that the machine's call needs no offset.
struct unary_table {
    unary_fn fn[OP_UNARY_LAST + 1];
};
constexpr unary_table initial_kernels()
{
    unary_table t{};
    t.fn[OP_LOG] = num_log;
    t.fn[OP_EXP] = num_exp;
    t.fn[OP_SQRT] = num_sqrt;
    t.fn[OP_NORMAL] = no_kernel;
    t.fn[OP_INVNORMAL] = no_kernel;
    t.fn[OP_ATAN] = num_atan;
    t.fn[OP_SIN] = num_sin;
    t.fn[OP_COS] = num_cos;
    t.fn[OP_SIGN] = sign_kernel;
    t.fn[OP_LNGAMMA] = no_kernel;
    t.fn[OP_LOG10] = log10_kernel;
    t.fn[OP_TAN] = num_tan;
    t.fn[OP_ASIN] = num_asin;
    t.fn[OP_ACOS] = num_acos;
    t.fn[OP_NORMALDEN] = no_kernel;
    t.fn[OP_DIGAMMA] = no_kernel;
    t.fn[OP_TRIGAMMA] = no_kernel;
    return t;
}
constinit unary_table unary_kernels = initial_kernels();
inline unary_fn& unary_kernel(int op) { return unary_kernels.fn[op]; }

// ---- Numbers ----------------------------------------------------------------------------

inline bool missing(double x) { return x >= MV_SYS; }

// A comparison operand: infinities and NaN count as ., and without modern
// missing every missing value is . .
inline double cmp_key(double x, bool modern)
{
    if (!std::isfinite(x)) return MV_SYS;
    if (!modern && x > MV_SYS) return MV_SYS;
    return x;
}

// x^2 as the exact-integer branch of num_pow computes it (x not missing).
inline double square(double x)
{
    if (x == 0.0) return 0.0;
    if (num_error_flag) return MV_SYS;
    const double r = x * x;
    return r < MV_SYS ? r : MV_SYS;
}

double power(double a, double b)
{
    if (missing(a) || missing(b)) return MV_SYS;
    if (b == 2.0) return square(a);
    return num_pow(a, b);
}

// The observation a subscript k names in the current by-group, or 0 when
// it lies outside it.
inline int64_t subscript_target(const expr_prog* prog, double k)
{
    if (!(k >= -2147483647.0 && k <= 2147483620.0)) return 0;
    const int64_t t = prog->group_first + static_cast<int64_t>(k) - 1;
    if (t < prog->group_first || t > prog->group_last) return 0;
    return t;
}

[[gnu::noinline]] double group_value(const expr_prog* prog, int64_t obs, double n)
{
    const int64_t first = prog->range_first, last = prog->range_last;
    if (!(n < MV_SYS)) return MV_SYS;
    if (n > 0 && last > first)
        return std::floor(static_cast<double>(obs - first) * ((n - 1e-6) / static_cast<double>(last - first)) + 1);
    if (last == first) return 1.0;
    return MV_SYS;
}

[[gnu::noinline]] double legacy_result(double n)
{
    if (missing(n)) return n;
    const double t = std::trunc(n);
    if (t >= 0 && t < RES_LEGACY_SLOTS) return res_legacy_slots[static_cast<int>(t)];
    return MV_SYS;
}

// ---- Strings ----------------------------------------------------------------------------

inline bool is_value(const strl_gso* v) { return v && !strl_is_status(v); }

// A fresh short-string block holding text (at most 2046 bytes), or null.
[[gnu::noinline]] strl_gso* block_with(const char* text)
{
    char* block = strl_pool_get();
    if (!block) return nullptr;
    size_t n = std::strlen(text);
    if (n > 2046) n = 2046;
    std::memcpy(block + 1, text, n);
    block[1 + n] = 0;
    return reinterpret_cast<strl_gso*>(block);
}

// A string literal for the stack: a short literal is copied into a fresh
// block (null when none can be had); a long one is the pool's own value,
// marked so that releasing it leaves it in place.
[[gnu::noinline]] strl_gso* literal(const expr_prog* prog, int idx)
{
    strl_gso* lit = prog->str_pool[idx];
    if (!is_value(lit) || lit->type != STRL_POOLED) return lit;
    return block_with(reinterpret_cast<const char*>(lit) + 1);
}

[[gnu::noinline]] void mat_slot_set(expr_matslot* slot, char letter, const char* name)
{
    const size_t n = strnlen(name, EXPR_MATSLOT_BYTES - 2);  // a longer name is cut
    slot->text[0] = letter;
    std::memcpy(slot->text + 1, name, n);
    slot->text[1 + n] = 0;
}

[[gnu::noinline]] const char* literal_text(const expr_prog* prog, int idx)
{
    return expr_str_view(prog->str_pool[idx]).p;
}

// The string stack of a run: whatever is left on it when the run is left
// (by a failure or by expr_fail) is released, top first.
struct string_stack_guard {
    expr_machine& m;
    strl_gso** base;
    ~string_stack_guard()
    {
        while (m.str > base) strl_gso_release(*--m.str);
    }
};

// A matrix operation whose routine is not there fails as an unknown one.
[[noreturn, gnu::noinline]] void matrix_seam() { expr_fail(err_rc(501)); }

// Skips the operand words of a factor-variable or time-series term.
// (ip is passed and returned by value: the machine keeps its own in a register.)
[[gnu::noinline]] const int16_t* skip_term_words(int op, const int16_t* ip, const int16_t* stop)
{
    auto skip = [&](int64_t n) { ip = n < stop - ip ? ip + n : stop; };
    switch (op) {
    case OP_FVTSTERM:
    case OP_FVTERM:
        skip(2);
        break;
    case OP_FVLEVEL:
        skip(5);
        break;
    default: {  // OP_FVINTER: flag, n, five words per level term, m, three per further term
        skip(1);
        const int n = ip < stop ? *ip++ : 0;
        if (n > 0) skip(5 * n);
        const int m = ip < stop ? *ip++ : 0;
        if (m > 0) skip(3 * m);
        break;
    }
    }
    return ip;
}

int32_t invoke_count = 0;  // calls of invokememoryerror()

// ---- Entry-point helpers ---------------------------------------------------------------

// The recovery point's exception: the code a failed matrix operation gives.
struct expr_failure {
    int32_t code;
};


// A run from a numeric or string entry point: expr_fail outside a matrix
// evaluation fails the run like any other failure.
void run_caught(expr_prog* prog, int64_t obs, double* num, strl_gso** str)
{
    try {
        expr_run(prog, obs, num, str);
    } catch (const expr_failure& f) {
        if (!prog->rc) prog->rc = static_cast<uint32_t>(f.code);
        if (prog->result_kind == EXPR_NUMERIC) {
            if (num) *num = prog->zero_on_error ? 0.0 : MV_SYS;
        } else if (str) {
            *str = reinterpret_cast<strl_gso*>(strl_pool_get());
        }
    }
}

inline double finish_number(double x)
{
    if (num_error_flag) return MV_SYS;
    if (!std::isfinite(x)) return MV_SYS;
    return x;
}

}  // namespace

// ---- Registration ------------------------------------------------------------------------

int expr_set_handler(int opcode, expr_handler fn)
{
    if (opcode < 1 || opcode > EXPR_MAX_OPCODE || is_builtin(opcode)) return 1;
    handlers[opcode] = fn;
    return 0;
}

bool expr_opcode_runs(int opcode)
{
    if (opcode < 1 || opcode > EXPR_MAX_OPCODE) return false;
    if (opcode >= OP_UNARY_FIRST && opcode <= OP_UNARY_LAST) return unary_kernel(opcode) != no_kernel;
    return is_builtin(opcode) || handlers[opcode] != nullptr;
}

int expr_set_unary_kernel(int opcode, double (*fn)(double))
{
    if (opcode < OP_UNARY_FIRST || opcode > OP_UNARY_LAST) return 1;
    unary_kernel(opcode) = fn ? fn : no_kernel;
    return 0;
}

namespace {
unary_fn block_kernels[EXPR_MAX_OPCODE + 1] = {};
}  // namespace

int expr_set_block_kernel(int opcode, double (*fn)(double))
{
    if (opcode < 1 || opcode > EXPR_MAX_OPCODE) return 1;
    block_kernels[opcode] = fn;
    return 0;
}

double (*expr_block_kernel(int opcode, bool* missing_test))(double)
{
    if (opcode >= OP_UNARY_FIRST && opcode <= OP_UNARY_LAST) {
        *missing_test = true;
        return unary_kernel(opcode) != no_kernel ? unary_kernel(opcode) : nullptr;
    }
    *missing_test = false;
    return opcode >= 1 && opcode <= EXPR_MAX_OPCODE ? block_kernels[opcode] : nullptr;
}

// ---- The machine ------------------------------------------------------------------------

namespace {

// Flattened so that the cell reads are inlined into the loop (a call would
// cost as much as the read); the cold helpers are kept out of line. Made
// twice: Outside for an observation the data do not hold, where a plain
// variable reads as missing (as a subscript outside the data does), so that
// the common machine pays no test per read.
template <bool Outside>
[[gnu::flatten, EXPR_KEEP_DISPATCH]] void run_machine(expr_prog* prog, int64_t obs, double* num_out,
                                                    strl_gso** str_out)
{
    if (obs == prog->range_first) {
        for (int32_t k = 0; k <= prog->sum_top && k < EXPR_MAX_SUMS; ++k) prog->sum_regs[k] = 0.0;
    }

    // The compiler bounds the depths (250 values, 10 strings, 20 matrices),
    // so the stacks are fixed frames and the machine never checks them.
    double nums[EXPR_MAX_DEPTH + 1];
    strl_gso* strs[EXPR_MAX_STRDEPTH + 1];
    expr_matslot mats[EXPR_MAX_MATDEPTH + 1];

    expr_machine m{prog, obs, 0, nums, strs, mats};
    string_stack_guard guard{m, strs};

    const int16_t* const code = prog->code;
    const int16_t* const stop = code + (prog->code_last + 1);  // one past the last word
    const int16_t* ip = code;                                 // the next word to read
    const dsadf* const ds = ds_current;
    const uint32_t o = static_cast<uint32_t>(obs);
    // The cells past _N hold what a dropped variable left there.
    constexpr bool outside = Outside;
    const bool modern = ver_modern_missing != 0;
    double* sp = nums;
    int32_t rc = 0;
    uint8_t none_missing = 1;
    uint16_t op = 0;

#if EXPR_THREADED
    // Threaded dispatch: every instruction ends with its own jump through
    // the table, so the branch predictor learns each instruction's
    // successor. The common operations have labels of their own; the others
    // go through the switch.
    static const void* table[EXPR_MAX_OPCODE + 1];
    if (!table[OP_NUM]) {
        for (auto& t : table) t = &&op_switch;
        const struct {
            int op;
            const void* label;
        } hot[] = {{OP_OR, &&op_or_},   {OP_AND, &&op_and_}, {OP_EQ, &&op_eq},     {OP_NE, &&op_ne},
                   {OP_GE, &&op_ge},    {OP_LE, &&op_le},    {OP_LT, &&op_lt},     {OP_GT, &&op_gt},
                   {OP_ADD, &&op_add},  {OP_SUB, &&op_sub},  {OP_MUL, &&op_mul},   {OP_POW, &&op_pow},
                   {OP_DIV, &&op_div},  {OP_NOT, &&op_not_}, {OP_NEG, &&op_neg},   {OP_NUM, &&op_num},
                   {OP_VAR, &&op_var},  {OP_OBSNO, &&op_obsno}, {OP_NOBS, &&op_nobs}, {OP_VARSUB, &&op_varsub},
                   {OP_SUM, &&op_sum}};
        for (const auto& h : hot) table[h.op] = h.label;
        for (int k = OP_UNARY_FIRST; k <= OP_UNARY_LAST; ++k) table[k] = &&op_unary;
    }
#define HOT_CASE(opcode, name) \
    case opcode:               \
    op_##name
#define NEXT()                                                                 \
    do {                                                                       \
        if (ip >= stop) goto done;                                             \
        op = static_cast<uint16_t>(*ip++);                                     \
        goto* table[op <= EXPR_MAX_OPCODE ? op : 0];                           \
    } while (0)
    NEXT();
    {
    op_switch:
#else
#define HOT_CASE(opcode, name) case opcode
#define NEXT() continue
    while (ip < stop) {
        op = static_cast<uint16_t>(*ip++);
#endif
        switch (op) {
        // ---- Operators on numbers
        HOT_CASE(OP_OR, or_):
            --sp;
            sp[-1] = (sp[0] != 0 || sp[-1] != 0) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_AND, and_):
            --sp;
            sp[-1] = (sp[0] == 0 || sp[-1] == 0) ? 0.0 : 1.0;
            NEXT();
        HOT_CASE(OP_EQ, eq):
            --sp;
            sp[-1] = cmp_key(sp[-1], modern) == cmp_key(sp[0], modern) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_NE, ne):
            --sp;
            sp[-1] = cmp_key(sp[-1], modern) != cmp_key(sp[0], modern) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_GE, ge):
            --sp;
            sp[-1] = cmp_key(sp[-1], modern) >= cmp_key(sp[0], modern) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_LE, le):
            --sp;
            sp[-1] = cmp_key(sp[-1], modern) <= cmp_key(sp[0], modern) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_LT, lt):
            --sp;
            sp[-1] = cmp_key(sp[-1], modern) < cmp_key(sp[0], modern) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_GT, gt):
            --sp;
            sp[-1] = cmp_key(sp[-1], modern) > cmp_key(sp[0], modern) ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_ADD, add):
            --sp;
            sp[-1] = (missing(sp[-1]) || missing(sp[0])) ? MV_SYS : mv_of_result(sp[-1] + sp[0]);
            NEXT();
        HOT_CASE(OP_SUB, sub):
            --sp;
            sp[-1] = (missing(sp[-1]) || missing(sp[0])) ? MV_SYS : mv_of_result(sp[-1] - sp[0]);
            NEXT();
        HOT_CASE(OP_MUL, mul):
            --sp;
            sp[-1] = (missing(sp[-1]) || missing(sp[0])) ? MV_SYS : mv_of_result(sp[-1] * sp[0]);
            NEXT();
        HOT_CASE(OP_POW, pow):
            --sp;
            sp[-1] = power(sp[-1], sp[0]);
            NEXT();
        HOT_CASE(OP_DIV, div):
            --sp;
            sp[-1] = (missing(sp[-1]) || missing(sp[0]) || sp[0] == 0) ? MV_SYS : mv_of_result(sp[-1] / sp[0]);
            NEXT();
        HOT_CASE(OP_NOT, not_):
            sp[-1] = sp[-1] == 0 ? 1.0 : 0.0;
            NEXT();
        HOT_CASE(OP_NEG, neg):
            sp[-1] = missing(sp[-1]) ? MV_SYS : -sp[-1];
            NEXT();
        case OP_ABS:
            sp[-1] = missing(sp[-1]) ? MV_SYS : (sp[-1] < 0 ? -sp[-1] : sp[-1]);
            NEXT();
        case OP_LOG: case OP_EXP: case OP_SQRT: case OP_NORMAL: case OP_INVNORMAL: case OP_ATAN: case OP_SIN:
        case OP_COS: case OP_SIGN: case OP_LNGAMMA: case OP_LOG10: case OP_TAN: case OP_ASIN: case OP_ACOS:
        case OP_NORMALDEN: case OP_DIGAMMA:
        HOT_CASE(OP_TRIGAMMA, unary):
            sp[-1] = missing(sp[-1]) ? MV_SYS : unary_kernel(op)(sp[-1]);
            NEXT();

        // ---- Loads
        HOT_CASE(OP_NUM, num):
            *sp++ = prog->num_pool[*ip++];
            NEXT();
        HOT_CASE(OP_VAR, var): {
            const uint16_t v = static_cast<uint16_t>(*ip++);
            *sp++ = outside ? MV_SYS : ds_get_num(ds, v, o);
            NEXT();
        }
        HOT_CASE(OP_OBSNO, obsno):
            *sp++ = static_cast<double>(obs - prog->group_first + 1);
            NEXT();
        HOT_CASE(OP_NOBS, nobs):
            *sp++ = static_cast<double>(static_cast<int64_t>(prog->group_last) - prog->group_first + 1);
            NEXT();
        case OP_CONS:
            *sp++ = 1.0;
            NEXT();
        case OP_RC:
            *sp++ = static_cast<double>(cmd_capture_rc);
            NEXT();
        case OP_DUPIDX:
            sp[0] = sp[-1];
            ++sp;
            NEXT();
        case OP_COEF:
            ++ip;  // the position is for the constraint builder
            NEXT();
        HOT_CASE(OP_VARSUB, varsub): {
            const uint16_t v = static_cast<uint16_t>(*ip++);
            const int64_t t = subscript_target(prog, sp[-1]);
            sp[-1] = t ? ds_get_num(ds, v, static_cast<uint32_t>(t)) : MV_SYS;
            NEXT();
        }

        // ---- Running sums and range functions
        HOT_CASE(OP_SUM, sum): {
            const int k = *ip++ - 1;
            double x = sp[-1];
            if (missing(x)) x = 0.0;
            if (k >= 0 && k < EXPR_MAX_SUMS) x = prog->sum_regs[k] += x;
            sp[-1] = x;
            NEXT();
        }
        case OP_GROUP:
            sp[-1] = group_value(prog, obs, sp[-1]);
            NEXT();
        case OP_RESULT:
            sp[-1] = legacy_result(sp[-1]);
            NEXT();
        case OP_INVOKEMEMERR:  // every fifth call fails as exhausted memory
            *sp++ = static_cast<double>(++invoke_count);
            if (invoke_count >= 5) {
                invoke_count = 0;
                rc = 1;
                goto fail;
            }
            NEXT();

        // ---- Strings
        case OP_TEXT: {
            strl_gso* s = literal(prog, *ip++);
            if (!s) {
                rc = 1;
                goto fail;
            }
            *m.str++ = s;
            NEXT();
        }
        case OP_SVAR: {
            int err = 0;
            const uint16_t v = static_cast<uint16_t>(*ip++);
            strl_gso* s;
            if constexpr (outside) {
                s = reinterpret_cast<strl_gso*>(strl_pool_get());
                if (!s) err = 1;
            } else {
                s = ds_get_str_gso(ds, v, o, &err);
            }
            if (err) {
                strl_gso_release(s);
                rc = err;
                goto fail;
            }
            *m.str++ = s;
            NEXT();
        }
        case OP_SVARSUB: {
            const uint16_t v = static_cast<uint16_t>(*ip++);
            const int64_t t = subscript_target(prog, *--sp);
            strl_gso* s;
            int err = 0;
            if (t) {
                s = ds_get_str_gso(ds, v, static_cast<uint32_t>(t), &err);
            } else {
                s = reinterpret_cast<strl_gso*>(strl_pool_get());
                if (!s) err = 1;
            }
            if (err) {
                strl_gso_release(s);
                rc = err;
                goto fail;
            }
            *m.str++ = s;
            NEXT();
        }
        case OP_SEQ: case OP_SGE: case OP_SLE: case OP_SLT: case OP_SGT: case OP_SNE: {
            strl_gso* b = *--m.str;
            strl_gso* a = *--m.str;
            const int c = expr_str_compare(a, b);
            strl_gso_release(a);
            strl_gso_release(b);
            bool r;
            switch (op) {
            case OP_SEQ: r = c == 0; break;
            case OP_SGE: r = c >= 0; break;
            case OP_SLE: r = c <= 0; break;
            case OP_SLT: r = c < 0; break;
            case OP_SGT: r = c > 0; break;
            default: r = c != 0; break;
            }
            *sp++ = r ? 1.0 : 0.0;
            NEXT();
        }
        case OP_SCAT: {
            strl_gso* a = m.str[-2];
            strl_gso* b = m.str[-1];
            strl_gso* r = expr_str_concat(a, b);
            if (!r) {
                rc = 1;
                goto fail;
            }
            if (r != a) strl_gso_release(a);
            if (r != b) strl_gso_release(b);
            --m.str;
            m.str[-1] = r;
            NEXT();
        }
        case OP_SREP: {
            strl_gso* s = m.str[-1];
            const double n = *--sp;
            strl_gso* r = expr_str_repeat(s, n);
            if (!r) {
                // A result past the longest string is its own error (920),
                // not the Break or the lack of memory code 1 stands for.
                rc = !break_flag && expr_str_repeat_too_long(s, n) ? 920 : 1;
                goto fail;
            }
            if (r != s) strl_gso_release(s);
            m.str[-1] = r;
            NEXT();
        }

        // ---- missing(): the flag is set, each argument tested, the answer pushed
        case OP_MISSBEGIN:
            none_missing = 1;
            NEXT();
        case OP_MISSNUM:
            if (missing(*--sp)) none_missing = 0;
            NEXT();
        case OP_MISSSTR: {
            strl_gso* s = *--m.str;
            if (expr_str_view(s).n == 0) none_missing = 0;
            strl_gso_release(s);
            NEXT();
        }
        case OP_MISSEND:
            *sp++ = none_missing ? 0.0 : 1.0;
            NEXT();

        // ---- Matrix names
        case OP_MATNAME:
            mat_slot_set(m.mat++, 'm', literal_text(prog, *ip++));
            NEXT();
        case OP_EMAT:
            mat_slot_set(m.mat++, 'e', literal_text(prog, *ip++));
            NEXT();
        case OP_RMAT:
            mat_slot_set(m.mat++, 'r', literal_text(prog, *ip++));
            NEXT();
        case OP_RETMAT:
            mat_slot_set(m.mat++, 'R', literal_text(prog, *ip++));
            NEXT();
        case OP_TEXT2MAT: {
            strl_gso* s = *--m.str;
            char name[EXPR_MATSLOT_BYTES];
            const expr_bytes x = expr_str_view(s);
            const size_t n = static_cast<size_t>(x.n < EXPR_MATSLOT_BYTES - 2 ? x.n : EXPR_MATSLOT_BYTES - 2);
            std::memcpy(name, x.p, n);
            name[n] = 0;
            strl_gso_release(s);
            mat_slot_set(m.mat++, 'm', name);
            NEXT();
        }

        // ---- Seams: the matrix layer and the factor-variable layer plug in here
        case OP_MATEL:
            if (handlers[op]) goto call_handler;
            // Without classic matrices an element reads as . .
            sp -= 3;
            sp[-1] = MV_SYS;
            --m.mat;
            NEXT();
        case OP_MNEG: case OP_MADDSM: case OP_MADD: case OP_TOMAT: case OP_MMUL: case OP_MDIVS:
        case OP_MSCALE: case OP_MTRANS: case OP_MCOLJOIN: case OP_MROWJOIN: case OP_MKRON:
        case OP_MATGET: case OP_NAMERANGE: case OP_NAMEIDX: case OP_SUBMAT:
            if (handlers[op]) goto call_handler;
            matrix_seam();
        case OP_FVTSTERM: case OP_FVTERM: case OP_FVLEVEL: case OP_FVINTER:
            if (handlers[op]) goto call_handler;
            ip = skip_term_words(op, ip, stop);
            *sp++ = MV_SYS;
            NEXT();

        // ---- Function opcodes: a registered handler, or nothing
        default:
            if (op <= EXPR_MAX_OPCODE && handlers[op]) goto call_handler;
            NEXT();
        }

    call_handler:
        m.num = sp;
        m.pc = static_cast<int32_t>(ip - 1 - code);
        rc = handlers[op](&m);
        sp = m.num;
        ip = code + m.pc + 1;
        if (rc) goto fail;
        NEXT();
    }
#undef NEXT
#undef HOT_CASE
#if EXPR_THREADED
done:
#endif

    // End of the run: deliver the bottom entry of the result's stack.
    if (prog->result_kind == EXPR_NUMERIC) {
        if (num_out) *num_out = sp > nums ? nums[0] : MV_SYS;
    } else if (prog->result_kind == EXPR_STRING) {
        strl_gso* r;
        if (m.str > strs) {
            r = strs[0];
            // The result leaves the stack; the guard releases anything above it.
            std::memmove(strs, strs + 1, static_cast<size_t>(m.str - strs - 1) * sizeof *strs);
            --m.str;
        } else {
            r = reinterpret_cast<strl_gso*>(strl_pool_get());
            if (!r) {
                rc = 1;
                goto fail;
            }
        }
        if (str_out) *str_out = r;
        else strl_gso_release(r);
    } else {
        strl_gso* r = block_with(m.mat > mats ? mats[0].text : "");
        if (!r) {
            rc = 1;
            goto fail;
        }
        if (str_out) *str_out = r;
        else strl_gso_release(r);
    }
    return;

fail:
    if (!prog->rc) prog->rc = static_cast<uint32_t>(rc);
    while (m.str > strs) strl_gso_release(*--m.str);
    if (prog->result_kind == EXPR_NUMERIC) {
        if (num_out) *num_out = prog->zero_on_error ? 0.0 : MV_SYS;
    } else if (str_out) {
        *str_out = reinterpret_cast<strl_gso*>(strl_pool_get());
    }
}

}  // namespace

// Out of line, so that its callers stay as small as with one machine.
[[gnu::noinline]] void expr_run(expr_prog* prog, int64_t obs, double* num_out, strl_gso** str_out)
{
    if (obs >= 1 && obs <= static_cast<int64_t>(ds_N)) run_machine<false>(prog, obs, num_out, str_out);
    else run_machine<true>(prog, obs, num_out, str_out);
}

// ---- Numeric and string entry points ---------------------------------------------------

int32_t expr_eval_num_rc(const syn_block* b, expr_prog* prog, int64_t obs, double* out)
{
    if (prog->rc) {
        *out = prog->zero_on_error ? 0.0 : MV_SYS;
        return static_cast<int32_t>(prog->rc);
    }
    expr_set_bounds(prog, b);
    num_error_flag = 0;
    double x = MV_SYS;
    run_caught(prog, obs, &x, nullptr);
    *out = finish_number(x);
    return static_cast<int32_t>(prog->rc);
}

double expr_eval_num(const syn_block* b, expr_prog* prog, int64_t obs)
{
    return expr_eval_num_in(b ? b->in_first : 0, b ? b->in_last : 0, prog, obs);
}

namespace {
// The machine's result of one of the operators a number pair may hold on
// its two numbers: false for any other operator.
[[gnu::always_inline]] inline bool pair_result(int16_t op, double a, double b, double* x)
{
    const bool modern = ver_modern_missing != 0;
    switch (op) {
    case OP_ADD: *x = (missing(a) || missing(b)) ? MV_SYS : mv_of_result(a + b); return true;
    case OP_SUB: *x = (missing(a) || missing(b)) ? MV_SYS : mv_of_result(a - b); return true;
    case OP_MUL: *x = (missing(a) || missing(b)) ? MV_SYS : mv_of_result(a * b); return true;
    case OP_DIV: *x = (missing(a) || missing(b) || b == 0) ? MV_SYS : mv_of_result(a / b); return true;
    case OP_LT: *x = cmp_key(a, modern) < cmp_key(b, modern) ? 1.0 : 0.0; return true;
    case OP_LE: *x = cmp_key(a, modern) <= cmp_key(b, modern) ? 1.0 : 0.0; return true;
    case OP_GT: *x = cmp_key(a, modern) > cmp_key(b, modern) ? 1.0 : 0.0; return true;
    case OP_GE: *x = cmp_key(a, modern) >= cmp_key(b, modern) ? 1.0 : 0.0; return true;
    case OP_EQ: *x = cmp_key(a, modern) == cmp_key(b, modern) ? 1.0 : 0.0; return true;
    case OP_NE: *x = cmp_key(a, modern) != cmp_key(b, modern) ? 1.0 : 0.0; return true;
    default: return false;
    }
}

// A program of two of its numbers and one operator on them (a loop's
// `i' + 1 or `i' < 100 as kept), run as the machine runs it but without its
// frames and dispatch: true with the machine's result in *x, false for any
// other program.
inline bool run_number_pair(expr_prog* prog, int64_t obs, double* x)
{
    if (prog->code_last != 4 || prog->result_kind != EXPR_NUMERIC) return false;
    const int16_t* c = prog->code;
    if (c[0] != OP_NUM || c[2] != OP_NUM || c[1] < 0 || c[1] >= prog->num_count || c[3] < 0 ||
        c[3] >= prog->num_count)
        return false;
    double r;
    if (!pair_result(c[4], prog->num_pool[c[1]], prog->num_pool[c[3]], &r)) return false;
    // What the machine does on entry: its running sums start afresh.
    if (obs == prog->range_first) {
        for (int32_t k = 0; k <= prog->sum_top && k < EXPR_MAX_SUMS; ++k) prog->sum_regs[k] = 0.0;
    }
    *x = r;
    return true;
}
}  // namespace

int16_t expr_number_pair(const expr_prog* prog, int32_t slot[2])
{
    if (prog->code_last != 4 || prog->result_kind != EXPR_NUMERIC) return 0;
    const int16_t* c = prog->code;
    if (c[0] != OP_NUM || c[2] != OP_NUM || c[1] < 0 || c[1] >= prog->num_count || c[3] < 0 ||
        c[3] >= prog->num_count)
        return 0;
    double r;
    if (!pair_result(c[4], 0, 0, &r)) return 0;
    slot[0] = c[1];
    slot[1] = c[3];
    return c[4];
}

double expr_number_pair_value(int16_t op, double a, double b)
{
    double x = MV_SYS;
    pair_result(op, a, b, &x);
    return std::isfinite(x) ? x : MV_SYS;
}

double expr_eval_num_in(int64_t first, int64_t last, expr_prog* prog, int64_t obs)
{
    expr_set_bounds_in(prog, first, last);
    num_error_flag = 0;
    double x = MV_SYS;
    if (run_number_pair(prog, obs, &x)) return finish_number(x);
    run_caught(prog, obs, &x, nullptr);
    return finish_number(x);
}

// Whether every word of the numeric program loads one of its numbers or is
// an operator on numbers (of no operand; power among them only when asked):
// its value is then a function of its numbers and the missing-value rule,
// and a run changes nothing else.
bool expr_numbers_only(const expr_prog* prog, bool with_power)
{
    if (prog->result_kind != EXPR_NUMERIC || prog->code_last < 0) return false;
    for (int32_t i = 0; i <= prog->code_last; ++i) {
        switch (prog->code[i]) {
        case OP_NUM:
            if (i == prog->code_last || prog->code[i + 1] < 0 || prog->code[i + 1] >= prog->num_count) return false;
            ++i;
            break;
        case OP_POW:
            if (!with_power) return false;
            break;
        case OP_OR: case OP_AND: case OP_EQ: case OP_NE: case OP_GE: case OP_LE: case OP_LT: case OP_GT:
        case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV: case OP_NOT: case OP_NEG:
            break;
        default:
            return false;
        }
    }
    return true;
}

double expr_eval_num_memo(expr_prog* prog, uint64_t serial, expr_value_memo* memo)
{
    expr_value_memo& m = *memo;
    if (m.prog != prog || m.serial != serial) {
        m = {};
        m.prog = prog;
        m.serial = serial;
        m.numbers_only = serial != 0 && prog->num_count <= EXPR_KEPT_LITERALS && expr_numbers_only(prog, false);
    }
    if (!m.numbers_only) return expr_eval_num_in(0, 0, prog, 1);
    const uint8_t modern = ver_modern_missing != 0 ? 1 : 0;
    const auto bytes = static_cast<size_t>(m.count) * sizeof(double);
    if (m.known && prog->rc == 0 && m.modern == modern && m.count == prog->num_count &&
        memcmp(m.nums, prog->num_pool, bytes) == 0) {
        m.misses = 0;
        num_error_flag = 0;
        return m.value;
    }
    const double x = expr_eval_num_in(0, 0, prog, 1);
    if (m.known && ++m.misses >= 16) {
        m.numbers_only = false;
        return x;
    }
    m.known = prog->rc == 0 && num_error_flag == 0;
    if (m.known) {
        m.modern = modern;
        m.count = prog->num_count;
        memcpy(m.nums, prog->num_pool, static_cast<size_t>(m.count) * sizeof(double));
        m.value = x;
    }
    return x;
}

int32_t expr_eval_strobj(const syn_block* b, expr_prog* prog, int64_t obs, strl_gso** out)
{
    if (prog->rc) {
        *out = reinterpret_cast<strl_gso*>(strl_pool_get());
        return static_cast<int32_t>(prog->rc);
    }
    expr_set_bounds(prog, b);
    *out = nullptr;
    double x;
    run_caught(prog, obs, &x, out);
    return static_cast<int32_t>(prog->rc);
}

strl_gso* expr_eval_str(const syn_block* b, expr_prog* prog, int64_t obs)
{
    strl_gso* value = nullptr;
    expr_eval_strobj(b, prog, obs, &value);
    return value;
}

char* expr_eval_cstr(const syn_block* b, expr_prog* prog, int64_t obs, char* buffer)
{
    constexpr int64_t max_text = 2045;
    expr_set_bounds(prog, b);
    strl_gso* value = nullptr;
    double x;
    run_caught(prog, obs, &x, &value);
    int64_t n = 0;
    if (is_value(value)) {
        const expr_bytes v = expr_str_view(value);
        n = v.n < max_text ? v.n : max_text;
        if (n > 0) std::memcpy(buffer, v.p, static_cast<size_t>(n));
    }
    buffer[n] = 0;
    strl_gso_release(value);
    return buffer;
}

// ---- Classic-matrix evaluation -----------------------------------------------------------

[[noreturn]] void expr_fail(int32_t code) { throw expr_failure{code}; }

void expr_temp_new(expr_matslot* slot)
{
    ++expr_temp_count;
    std::snprintf(slot->text, EXPR_MATSLOT_BYTES, "m1%d", expr_temp_count);
}

void expr_drop_temps()
{
    const int32_t n = expr_temp_count;
    expr_temp_count = 0;
    if (expr_mat_svc.drop_kind) {
        char name[16];
        for (int32_t i = 1; i <= n; ++i) {
            std::snprintf(name, sizeof name, "1%d", i);
            expr_mat_svc.drop_kind(name, 9);
        }
    }
    expr_temp_count = 0;
}

namespace {

struct free_deleter {
    void operator()(double* p) const { std::free(p); }
};

void dest_name(char* out, const char* dest, int name_flag)
{
    if (!expr_mat_svc.dest_name || expr_mat_svc.dest_name(out, dest, name_flag))
        std::snprintf(out, EXPR_MATSLOT_BYTES, "%s", dest ? dest : "");
}

// Clears the workspace pointer when the evaluation ends, however it ends.
struct workspace_scope {
    std::unique_ptr<double, free_deleter> block;
    ~workspace_scope() { expr_workspace = nullptr; }
};

}  // namespace

int32_t expr_eval_guarded(const syn_block* b, expr_prog* prog, const char* dest, int name_flag, double* out)
{
    expr_temp_count = 0;
    workspace_scope ws;
    if (prog->uses_matrices) {
        const int64_t n = static_cast<int64_t>(matsize) * matsize;
        ws.block.reset(static_cast<double*>(mem_alloc(n * static_cast<int64_t>(sizeof(double)))));
        if (!ws.block) return err_rc(909);
    }
    expr_workspace = ws.block.get();

    const uint32_t rc_before = prog->rc;
    strl_gso* result = nullptr;
    double x = MV_SYS;
    try {
        expr_post_process = 0;
        num_error_flag = 0;
        expr_set_bounds(prog, b);
        expr_run(prog, 1, &x, &result);
    } catch (const expr_failure& f) {
        expr_drop_temps();
        return f.code;
    }
    ws.block.reset();
    expr_workspace = nullptr;

    if (num_error_flag) {
        expr_drop_temps();
        strl_gso_release(result);
        return err_rc(504);
    }
    if (prog->rc && !rc_before) {
        expr_drop_temps();
        strl_gso_release(result);
        return static_cast<int32_t>(prog->rc);
    }
    if (prog->result_kind == EXPR_MATRIX) {
        const char* slot = expr_str_view(result).p;  // kind letter, then the name
        char full[EXPR_MATSLOT_BYTES];
        dest_name(full, dest, name_flag);
        int32_t rc;
        if (slot[0] && slot[1] == '1')
            rc = expr_mat_svc.rename_temp ? expr_mat_svc.rename_temp(full, slot, 1) : err_rc(501);
        else
            rc = expr_mat_svc.copy ? expr_mat_svc.copy(full, slot, 1) : err_rc(501);
        if (rc) {
            expr_drop_temps();
            strl_gso_release(result);
            return rc;
        }
        if (expr_post_process && expr_mat_svc.finish) expr_mat_svc.finish(full);
        strl_gso_release(result);
        return 0;
    }
    strl_gso_release(result);
    if (out) *out = x;
    return 0;
}

int32_t expr_eval_matrix(const syn_block* b, expr_prog* prog, const char* dest, int name_flag)
{
    double x = MV_SYS;
    if (const int32_t rc = expr_eval_guarded(b, prog, dest, name_flag, &x)) return rc;
    if (prog->result_kind != EXPR_NUMERIC) return 0;
    if (set_version <= 799 && missing(x)) return err_rc(504);
    char full[EXPR_MATSLOT_BYTES];
    dest_name(full, dest, name_flag);
    if (!expr_mat_svc.scalar) return err_rc(501);
    return expr_mat_svc.scalar(full, 0, 1, x);
}

void expr_set_bounds(expr_prog* prog, const syn_block* b)
{
    expr_set_bounds_in(prog, b ? b->in_first : 0, b ? b->in_last : 0);
}

void expr_set_bounds_in(expr_prog* prog, int64_t first, int64_t last)
{
    const int64_t n = ds_N;
    prog->range_first = first > 0 ? first : 1;
    prog->range_last = static_cast<int32_t>(last > 0 ? last : n);
    if (by_group_last > 0) {
        prog->group_first = static_cast<int32_t>(by_group_first);
        prog->group_last = static_cast<int32_t>(by_group_last);
    } else {
        prog->group_first = 1;
        prog->group_last = static_cast<int32_t>(n);
    }
}

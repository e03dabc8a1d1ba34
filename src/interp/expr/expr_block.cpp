#include "interp/expr/expr_block.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/missing.h"
#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/store_blocks.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/syntax.h"
#include "numeric/elementary.h"
#include "numeric/rng.h"

namespace {

constexpr int32_t BLOCK = EXPR_BLOCK_OBS;

// The element loops run over the block rounded up to whole lanes, and the
// rules below are written as selects without branches (| rather than ||),
// so that the compiler turns the loops into vector code (this file is
// compiled without floating-point traps for that). The slack at the end of
// a buffer holds numbers left there by earlier blocks (the buffers start
// zeroed); it is computed on like the rest and never delivered.
constexpr int32_t LANES = 8;
inline int32_t padded(int32_t n) { return (n + LANES - 1) & ~(LANES - 1); }

// Draws per observation a program may take on the block path.
constexpr int32_t MAX_DRAWS = 8;

// The main thread's scratch: one buffer of BLOCK values per stack position
// (for programs too deep for a runner's own scratch, and for runs with
// draws), and the draws of a block.
struct block_state {
    std::unique_ptr<double[]> values;
    int32_t positions = 0;  // buffers in values
    double draws[MAX_DRAWS * BLOCK];
} st;

// ---- Eligibility -----------------------------------------------------------------------

// The bounds of runiform(a,b) that draw: finite, not missing, in order
// and not too close (otherwise the result is . and nothing is drawn).
bool draw_bounds(double a, double b)
{
    constexpr double most = 0x1.fffffffffffffp+1022;
    if (!std::isfinite(a) || !std::isfinite(b) || a >= MV_SYS || b >= MV_SYS) return false;
    if (a < -most || a > most || b < -most || b > most || a > b) return false;
    return !(b - a < 0x1p-51);
}

// The generator a drawing word takes its draws from under the settings in
// force: runiform() the one the rng setting and the versions choose, the
// named forms their own whatever the version.
int32_t word_source(int16_t op)
{
    switch (op) {
    case OP_RUNIFORM_KISS32_0: case OP_RUNIFORM_KISS32_2: return RNG_SRC_KISS32;
    case OP_RUNIFORM_MT64_0: case OP_RUNIFORM_MT64_2: return RNG_SRC_MT64;
    case OP_RUNIFORM_2: return rng_kind_is_mt64(0) ? RNG_SRC_MT64 : RNG_SRC_KISS32;
    default: return rng_uniform_source(0);
    }
}

// A block's draws are taken from one generator in the order the machine
// takes them; a program drawing from two is left to the machine.
bool draws_from(int32_t source, expr_block_plan* p)
{
    if (p->draws > 0 && p->source != source) return false;
    p->source = source;
    return true;
}

// n draws of the plan's generator, as n calls of its uniform function.
void fill_draws(const expr_block_plan& plan, double* out, int64_t n)
{
    if (n <= 0) return;
    switch (plan.source) {
    case RNG_SRC_OLD: rng_old_uniform_fill(out, n); break;
    case RNG_SRC_KISS32: rng_kiss32_uniform_fill(out, n); break;
    default: rng_mt64_uniform_fill(out, n); break;
    }
}

// Whether every word of the program is one the block runner reproduces,
// with its stack effect checked; the plan of the run when it is. Draws are
// admitted only when with_draws: runiform() and the named forms always (a
// block's draws are taken as the machine takes them one by one), their
// two-argument forms only with literal bounds (whether they draw is then
// fixed), and every draw of the program from one generator.
bool make_plan(const expr_prog* prog, bool with_draws, expr_block_plan* out)
{
    if (!prog || prog->result_kind != EXPR_NUMERIC) return false;
    if (prog->code_last >= EXPR_MAX_CODE) return false;
    const int16_t* ip = prog->code;
    const int16_t* const stop = prog->code + (prog->code_last + 1);
    const dsadf* const ds = ds_current;
    // Each stack position: whether it holds a literal, and its value.
    struct slot {
        bool literal;
        double value;
    };
    slot stack[EXPR_MAX_DEPTH + 2];
    int32_t depth = 0;
    expr_block_plan p;
    while (ip < stop) {
        switch (*ip++) {
        case OP_NUM: {
            if (ip >= stop) return false;
            const int16_t k = *ip++;
            if (k < 0 || k >= EXPR_MAX_NUMS) return false;
            stack[depth++] = {true, prog->num_pool[k]};
            break;
        }
        case OP_VAR: {
            if (ip >= stop || !ds) return false;
            const uint16_t v = static_cast<uint16_t>(*ip++);
            if (v < 1 || v > ds_K) return false;
            stack[depth++] = {false, 0};
            break;
        }
        case OP_OBSNO:
        case OP_NOBS:
        case OP_CONS:
        case OP_RC:
            stack[depth++] = {false, 0};
            break;
        case OP_OR: case OP_AND: case OP_EQ: case OP_NE: case OP_GE: case OP_LE: case OP_LT: case OP_GT:
        case OP_ADD: case OP_SUB: case OP_MUL: case OP_POW: case OP_DIV:
            if (depth < 2) return false;
            --depth;
            stack[depth - 1] = {false, 0};
            break;
        case OP_NEG:
            if (depth < 1) return false;
            if (stack[depth - 1].literal) {
                const double x = stack[depth - 1].value;
                stack[depth - 1].value = x >= MV_SYS ? MV_SYS : -x;
            }
            break;
        case OP_NOT:
        case OP_ABS:
            if (depth < 1) return false;
            stack[depth - 1] = {false, 0};
            break;
        case OP_RUNIFORM_0:
        case OP_RUNIFORM_KISS32_0:
        case OP_RUNIFORM_MT64_0:
            if (!with_draws || !draws_from(word_source(ip[-1]), &p)) return false;
            ++p.draws;
            stack[depth++] = {false, 0};
            break;
        case OP_RUNIFORM_2:
        case OP_RUNIFORM_KISS32_2:
        case OP_RUNIFORM_MT64_2: {
            // The first bound lies on top. Below release 3.20 runiform()
            // draws from the oldest generator and runiform(a,b) does not.
            if (!with_draws || depth < 2) return false;
            if (ip[-1] == OP_RUNIFORM_2 && (set_version < 320 || set_userversion < 320)) return false;
            const slot a = stack[depth - 1], b = stack[depth - 2];
            if (!a.literal || !b.literal) return false;
            if (draw_bounds(a.value, b.value)) {
                if (!draws_from(word_source(ip[-1]), &p)) return false;
                ++p.draws;
            }
            --depth;
            stack[depth - 1] = {false, 0};
            break;
        }
        default: {
            // A one-argument function the runner applies element by element.
            bool test;
            if (!expr_block_kernel(ip[-1], &test) || depth < 1) return false;
            stack[depth - 1] = {false, 0};
            break;
        }
        }
        if (depth > EXPR_MAX_DEPTH) return false;
        if (depth > p.depth) p.depth = depth;
        if (p.draws > MAX_DRAWS) return false;
    }
    p.local = p.draws == 0 && p.depth <= EXPR_BLOCK_LOCAL_DEPTH;
    const int16_t* c = prog->code;
    if (prog->code_last == 4 && c[0] == OP_VAR && c[2] == OP_VAR &&
        (c[4] == OP_ADD || c[4] == OP_SUB || c[4] == OP_MUL || c[4] == OP_DIV)) {
        const auto a = static_cast<uint16_t>(c[1]), b = static_cast<uint16_t>(c[3]);
        if (ds_var_type(ds, a) == ST_DOUBLE && ds_var_type(ds, b) == ST_DOUBLE) {
            p.pair_op = c[4];
            p.pair_a = a;
            p.pair_b = b;
        }
    }
    *out = p;
    return true;
}

// ---- Element rules (the machine's, value for value) ---------------------------------------

inline bool missing(double x) { return x >= MV_SYS; }

// Either operand missing (or, for a quotient, a zero divisor). Every test is
// made, without a short circuit, so the element loops stay free of branches.
inline bool either_missing(double x, double y) { return (x >= MV_SYS) | (y >= MV_SYS); }
inline bool no_quotient(double x, double y) { return (x >= MV_SYS) | (y >= MV_SYS) | (y == 0); }

inline double cmp_key(double x, bool modern)
{
    const bool not_finite = !std::isfinite(x);
    const bool folded = !modern & (x > MV_SYS);  // every missing value is . then
    return (not_finite | folded) ? MV_SYS : x;
}

// x^2 by the exact-integer branch of num_pow; error_flag is num_error_flag,
// which nothing an eligible program runs can set.
inline double square(double x, int32_t error_flag)
{
    if (x == 0.0) return 0.0;
    if (error_flag) return MV_SYS;
    const double r = x * x;
    return r < MV_SYS ? r : MV_SYS;
}

inline double power(double a, double b)
{
    if (missing(a) || missing(b)) return MV_SYS;
    if (b == 2.0) return square(a, num_error_flag);
    return num_pow(a, b);
}

// ---- Stack of arrays ---------------------------------------------------------------------

// A stack entry: the values of the block in the buffer of its position, or
// (p null) one value for every observation.
struct entry {
    double* p;
    double c;
};

// The element loops: m is a whole number of lanes, and the inner loop of
// constant length over restrict-qualified parameters is what the compiler
// vectorizes.
template <class F>
inline void loop_aa(double* __restrict d, const double* __restrict y, int32_t m, F f)
{
    for (int32_t j = 0; j < m; j += LANES)
        for (int32_t k = 0; k < LANES; ++k) d[j + k] = f(d[j + k], y[j + k]);
}
template <class F>
inline void loop_ca(double* __restrict d, double x, const double* __restrict y, int32_t m, F f)
{
    for (int32_t j = 0; j < m; j += LANES)
        for (int32_t k = 0; k < LANES; ++k) d[j + k] = f(x, y[j + k]);
}
template <class F>
inline void loop_ac(double* __restrict d, double y, int32_t m, F f)
{
    for (int32_t j = 0; j < m; j += LANES)
        for (int32_t k = 0; k < LANES; ++k) d[j + k] = f(d[j + k], y);
}
template <class F>
inline void loop_a(double* __restrict d, int32_t m, F f)
{
    for (int32_t j = 0; j < m; j += LANES)
        for (int32_t k = 0; k < LANES; ++k) d[j + k] = f(d[j + k]);
}

// a = f(a, b) element by element over m values; d is the buffer of a's
// position, where a's values already are when a is not a constant.
template <class F>
inline void map2(entry& a, const entry& b, double* d, int32_t m, F f)
{
    if (!a.p && !b.p) {
        a.c = f(a.c, b.c);
        return;
    }
    if (!a.p)
        loop_ca(d, a.c, b.p, m, f);
    else if (!b.p)
        loop_ac(d, b.c, m, f);
    else
        loop_aa(d, b.p, m, f);
    a.p = d;
}

template <class F>
inline void map1(entry& a, int32_t m, F f)
{
    if (!a.p)
        a.c = f(a.c);
    else
        loop_a(a.p, m, f);
}

// The comparisons, with the machine's operand keys.
template <class C>
inline void compare(entry& a, const entry& b, double* d, int32_t m, bool modern, C c)
{
    if (modern)
        map2(a, b, d, m, [c](double x, double y) { return c(cmp_key(x, true), cmp_key(y, true)) ? 1.0 : 0.0; });
    else
        map2(a, b, d, m, [c](double x, double y) { return c(cmp_key(x, false), cmp_key(y, false)) ? 1.0 : 0.0; });
}

// The draws of a block for a program taking r per observation: for each
// observation evaluated (mask not 0, or all), its r draws in the order of
// the program's words, in observation order.
void take_draws(const expr_block_plan& plan, int32_t r, int32_t n, const uint8_t* mask)
{
    int32_t k = n;
    if (mask) {
        k = 0;
        for (int32_t i = 0; i < n; ++i) k += mask[i] != 0;
    }
    if (k > 0) fill_draws(plan, st.draws, static_cast<int64_t>(k) * r);
}

// The draws of the program's word j (from 0) at the block's observations:
// those of an observation not evaluated are 0.
void place_draws(double* __restrict d, int32_t j, int32_t r, int32_t n, const uint8_t* mask)
{
    const double* __restrict from = st.draws + j;
    if (!mask) {
        for (int32_t i = 0; i < n; ++i) d[i] = from[static_cast<int64_t>(i) * r];
        return;
    }
    int32_t t = 0;
    for (int32_t i = 0; i < n; ++i) {
        const bool on = mask[i] != 0;
        d[i] = on ? from[static_cast<int64_t>(t) * r] : 0.0;
        t += on;
    }
}

// Variable v over n observations from first, some outside 1.._N: missing
// there, as a subscript outside the data reads.
[[gnu::noinline]] void read_outside(const dsadf* ds, uint16_t v, int64_t first, int32_t n, double* d)
{
    for (int32_t i = 0; i < n; ++i) {
        const int64_t o = first + i;
        d[i] = o >= 1 && o <= static_cast<int64_t>(ds_N) ? ds_get_num(ds, v, static_cast<uint32_t>(o)) : MV_SYS;
    }
}

// Runs a planned program over n (at most BLOCK) observations from first,
// in the buffers from `buffers` (BLOCK values per stack position), and puts
// the bottom entry of the stack, not yet finished, in *result; false when
// the stack ends empty. A program with draws takes the block's draws first
// (only at the observations mask lets through).
bool run_block(const expr_block_plan& plan, double* buffers, int64_t first, int32_t n, const uint8_t* mask,
               entry* result)
{
    const expr_prog* const prog = plan.prog;
    const dsadf* const ds = ds_current;
    const int32_t m = padded(n);
    const bool modern = ver_modern_missing != 0;
    entry stack[EXPR_MAX_DEPTH + 1];
    int32_t top = 0;  // entries in use
    auto buffer = [buffers](int32_t position) { return buffers + static_cast<int64_t>(position) * BLOCK; };
    const int32_t r = plan.draws;
    // One draw per observation over the whole block: taken where the word
    // is, straight into its buffer.
    const bool direct = r == 1 && !mask;
    if (r > 0 && !direct) take_draws(plan, r, n, mask);
    int32_t word = 0;  // drawing words met so far

    const int16_t* ip = prog->code;
    const int16_t* const stop = prog->code + (prog->code_last + 1);
    const bool inside = first >= 1 && first + n - 1 <= static_cast<int64_t>(ds_N);
    while (ip < stop) {
        const int16_t op = *ip++;
        switch (op) {
        // ---- Loads
        case OP_NUM:
            stack[top++] = {nullptr, prog->num_pool[*ip++]};
            break;
        case OP_CONS:
            stack[top++] = {nullptr, 1.0};
            break;
        case OP_RC:
            stack[top++] = {nullptr, static_cast<double>(cmd_capture_rc)};
            break;
        case OP_NOBS:
            stack[top++] = {nullptr, static_cast<double>(static_cast<int64_t>(prog->group_last) - prog->group_first + 1)};
            break;
        case OP_OBSNO: {
            double* d = buffer(top);
            // Sums of whole numbers below 2^53: exact, as the machine's one
            // conversion is.
            const double n0 = static_cast<double>(first - prog->group_first + 1);
            for (int32_t i = 0; i < m; ++i) d[i] = n0 + static_cast<double>(i);
            stack[top++] = {d, 0.0};
            break;
        }
        case OP_VAR: {
            double* d = buffer(top);
            // The cells as ds_get_num decodes them, a block at a time; a
            // read outside the data is missing, as in the machine.
            const uint16_t v = static_cast<uint16_t>(*ip++);
            if (inside) [[likely]]
                ds_get_num_block(ds, v, static_cast<uint32_t>(first), n, d);
            else
                read_outside(ds, v, first, n, d);
            stack[top++] = {d, 0.0};
            break;
        }

        // ---- Operators on numbers
        case OP_OR:
            --top;
            map2(stack[top - 1], stack[top], buffer(top - 1), m,
                 [](double x, double y) { return ((y != 0) | (x != 0)) ? 1.0 : 0.0; });
            break;
        case OP_AND:
            --top;
            map2(stack[top - 1], stack[top], buffer(top - 1), m,
                 [](double x, double y) { return ((y == 0) | (x == 0)) ? 0.0 : 1.0; });
            break;
        case OP_EQ:
            --top;
            compare(stack[top - 1], stack[top], buffer(top - 1), m, modern, [](double x, double y) { return x == y; });
            break;
        case OP_NE:
            --top;
            compare(stack[top - 1], stack[top], buffer(top - 1), m, modern, [](double x, double y) { return x != y; });
            break;
        case OP_GE:
            --top;
            compare(stack[top - 1], stack[top], buffer(top - 1), m, modern, [](double x, double y) { return x >= y; });
            break;
        case OP_LE:
            --top;
            compare(stack[top - 1], stack[top], buffer(top - 1), m, modern, [](double x, double y) { return x <= y; });
            break;
        case OP_LT:
            --top;
            compare(stack[top - 1], stack[top], buffer(top - 1), m, modern, [](double x, double y) { return x < y; });
            break;
        case OP_GT:
            --top;
            compare(stack[top - 1], stack[top], buffer(top - 1), m, modern, [](double x, double y) { return x > y; });
            break;
        case OP_ADD:
            --top;
            map2(stack[top - 1], stack[top], buffer(top - 1), m,
                 [](double x, double y) { return either_missing(x, y) ? MV_SYS : mv_of_result(x + y); });
            break;
        case OP_SUB:
            --top;
            map2(stack[top - 1], stack[top], buffer(top - 1), m,
                 [](double x, double y) { return either_missing(x, y) ? MV_SYS : mv_of_result(x - y); });
            break;
        case OP_MUL:
            --top;
            map2(stack[top - 1], stack[top], buffer(top - 1), m,
                 [](double x, double y) { return either_missing(x, y) ? MV_SYS : mv_of_result(x * y); });
            break;
        case OP_DIV:
            --top;
            map2(stack[top - 1], stack[top], buffer(top - 1), m,
                 [](double x, double y) { return no_quotient(x, y) ? MV_SYS : mv_of_result(x / y); });
            break;
        case OP_POW: {
            --top;
            const entry& b = stack[top];
            if (!b.p && b.c == 2.0 && stack[top - 1].p) {
                // The common square, in vector code: num_error_flag is read once.
                const int32_t flag = num_error_flag;
                map1(stack[top - 1], m, [flag](double x) { return missing(x) ? MV_SYS : square(x, flag); });
            } else {
                map2(stack[top - 1], b, buffer(top - 1), m, power);
            }
            break;
        }
        // ---- Draws
        case OP_RUNIFORM_0:
        case OP_RUNIFORM_KISS32_0:
        case OP_RUNIFORM_MT64_0: {
            double* d = buffer(top);
            if (direct)
                fill_draws(plan, d, n);
            else
                place_draws(d, word, r, n, mask);
            ++word;
            stack[top++] = {d, 0.0};
            break;
        }
        case OP_RUNIFORM_2:
        case OP_RUNIFORM_KISS32_2:
        case OP_RUNIFORM_MT64_2: {
            // Literal bounds: the first on top.
            --top;
            const double a = stack[top].c, b = stack[top - 1].c;
            if (!draw_bounds(a, b)) {
                stack[top - 1] = {nullptr, MV_SYS};
                break;
            }
            double* d = buffer(top - 1);
            if (direct)
                fill_draws(plan, d, n);
            else
                place_draws(d, word, r, n, mask);
            ++word;
            // The machine's rule, term for term.
            for (int32_t i = 0; i < n; ++i) d[i] = b * d[i] + a - d[i] * a;
            stack[top - 1] = {d, 0.0};
            break;
        }

        case OP_NOT:
            map1(stack[top - 1], m, [](double x) { return x == 0 ? 1.0 : 0.0; });
            break;
        case OP_NEG:
            map1(stack[top - 1], m, [](double x) { return missing(x) ? MV_SYS : -x; });
            break;
        case OP_ABS:
            map1(stack[top - 1], m, [](double x) { return missing(x) ? MV_SYS : (x < 0 ? -x : x); });
            break;
        default: {
            bool test;
            double (*f)(double) = expr_block_kernel(op, &test);
            if (!f) break;  // the plan admits no other word
            if (test)
                map1(stack[top - 1], m, [f](double x) { return missing(x) ? MV_SYS : f(x); });
            else
                map1(stack[top - 1], m, [f](double x) { return f(x); });
            break;
        }
        }
    }
    if (top == 0) return false;
    *result = stack[0];
    return true;
}

// The value the entry points deliver for x: an infinity or a NaN gives . .
inline double finished(double x) { return std::isfinite(x) ? x : MV_SYS; }

// The block's result as the entry points finish theirs: a run that raised
// the numeric error flag, or an empty stack, gives . .
void deliver(bool have, const entry& r, int32_t n, double* __restrict out)
{
    if (!have || num_error_flag) {
        for (int32_t i = 0; i < n; ++i) out[i] = MV_SYS;
    } else if (!r.p) {
        const double x = finished(r.c);
        for (int32_t i = 0; i < n; ++i) out[i] = x;
    } else {
        const double* __restrict y = r.p;
        const int32_t whole = n & ~(LANES - 1);
        for (int32_t j = 0; j < whole; j += LANES)
            for (int32_t k = 0; k < LANES; ++k) out[j + k] = finished(y[j + k]);
        for (int32_t i = whole; i < n; ++i) out[i] = finished(y[i]);
    }
}

// The same, as truth values: finishing never makes a number 0 or not 0
// (. and NaN are both true), so only the error flag is looked at.
void truth_of(uint8_t* __restrict out, const double* __restrict y, int32_t n)
{
    const int32_t whole = n & ~(LANES - 1);
    for (int32_t j = 0; j < whole; j += LANES)
        for (int32_t k = 0; k < LANES; ++k) out[j + k] = y[j + k] != 0;
    for (int32_t i = whole; i < n; ++i) out[i] = y[i] != 0;
}

void deliver_truth(bool have, const entry& r, int32_t n, uint8_t* out)
{
    if (!have || num_error_flag)
        std::memset(out, 1, static_cast<size_t>(n));
    else if (!r.p)
        std::memset(out, r.c != 0 ? 1 : 0, static_cast<size_t>(n));
    else
        truth_of(out, r.p, n);
}

bool reserve(int32_t positions)
{
    if (positions <= st.positions) return true;
    // Zeroed: the slack of a short block then only ever holds numbers.
    std::unique_ptr<double[]> grown(new (std::nothrow) double[static_cast<size_t>(positions) * BLOCK]());
    if (!grown) return false;
    st.values = std::move(grown);
    st.positions = positions;
    return true;
}

// Plans prog and readies the shared scratch and the machine's bounds; false
// when the program is not eligible.
bool start_blocks(int64_t first, int64_t last, expr_prog* prog, bool with_draws, expr_block_plan* p)
{
    if (!make_plan(prog, with_draws, p)) return false;
    if (!reserve(p->depth > 0 ? p->depth : 1)) return false;
    p->prog = prog;
    expr_set_bounds_in(prog, first, last);
    // The machine clears the flag before every observation; no word of an
    // eligible program sets it, so clearing it once stands for all.
    num_error_flag = 0;
    return true;
}

// The buffers of a run: the runner's own scratch for a local plan, else
// the main thread's.
double* buffers_of(const expr_block_plan& plan, expr_block_scratch* scratch)
{
    return scratch && plan.local ? scratch->values : st.values.get();
}

// Runs a started program over count observations from first_obs, a block
// at a time, each block's result finished into out by put.
template <class T, class Put>
void run_blocks(const expr_block_plan& plan, double* buffers, int64_t first_obs, int32_t count, const uint8_t* mask,
                T* out, Put put)
{
    for (int32_t done = 0; done < count;) {
        const int32_t n = count - done < BLOCK ? count - done : BLOCK;
        entry r{nullptr, MV_SYS};
        const bool have = run_block(plan, buffers, first_obs + done, n, mask ? mask + done : nullptr, &r);
        put(have, r, n, out + done);
        done += n;
    }
}

// The pass of expr_block_pair_into for one operator: the element rule of
// run_block, finished as deliver finishes it, counted as a missing value
// where it is one.
template <class F>
int32_t pair_pass(char* records, uint64_t stride, int32_t n, int32_t a, int32_t b, int32_t out, F f)
{
    int32_t miss = 0;
    for (int32_t i = 0; i < n; ++i) {
        char* const r = records + static_cast<uint64_t>(i) * stride;
        const double z = finished(f(ds_detail::load<double>(r + a), ds_detail::load<double>(r + b)));
        miss += z >= MV_SYS;
        ds_detail::store_double(r + out, z);
    }
    return miss;
}

}  // namespace

int32_t expr_block_pair_into(const expr_block_plan& plan, char* records, int32_t count, int32_t out_off)
{
    const dsadf* const ds = ds_current;
    if (!plan.pair_op || num_error_flag || !ds) return -1;
    const uint64_t stride = ds_record_stride(ds);
    const int32_t a = ds_var_offset(ds, plan.pair_a), b = ds_var_offset(ds, plan.pair_b);
    switch (plan.pair_op) {
    case OP_ADD:
        return pair_pass(records, stride, count, a, b, out_off,
                         [](double x, double y) { return either_missing(x, y) ? MV_SYS : mv_of_result(x + y); });
    case OP_SUB:
        return pair_pass(records, stride, count, a, b, out_off,
                         [](double x, double y) { return either_missing(x, y) ? MV_SYS : mv_of_result(x - y); });
    case OP_MUL:
        return pair_pass(records, stride, count, a, b, out_off,
                         [](double x, double y) { return either_missing(x, y) ? MV_SYS : mv_of_result(x * y); });
    case OP_DIV:
        return pair_pass(records, stride, count, a, b, out_off,
                         [](double x, double y) { return no_quotient(x, y) ? MV_SYS : mv_of_result(x / y); });
    default:
        return -1;
    }
}

int expr_block_eligible(const expr_prog* prog)
{
    expr_block_plan p;
    return make_plan(prog, false, &p) ? 1 : 0;
}

int32_t expr_eval_block(const syn_block* b, expr_prog* prog, int64_t first_obs, int32_t count, double* out)
{
    return expr_eval_block_in(b ? b->in_first : 0, b ? b->in_last : 0, prog, first_obs, count, out);
}

int32_t expr_eval_block_in(int64_t first, int64_t last, expr_prog* prog, int64_t first_obs, int32_t count,
                           double* out)
{
    expr_block_plan p;
    if (!start_blocks(first, last, prog, false, &p)) return -1;
    run_blocks(p, st.values.get(), first_obs, count, nullptr, out, deliver);
    return 0;
}

void util_if_true_block(const syn_block* b, int64_t first_obs, int32_t count, uint8_t* out)
{
    expr_truth_block_in(b->in_first, b->in_last, b->has_if ? b->ifpgm : nullptr, first_obs, count, out);
}

void expr_truth_block_in(int64_t first, int64_t last, expr_prog* cond, int64_t first_obs, int32_t count,
                         uint8_t* out)
{
    if (!cond) {
        std::memset(out, 1, static_cast<size_t>(count));
        return;
    }
    expr_block_plan p;
    if (!start_blocks(first, last, cond, false, &p)) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(expr_eval_num_in(first, last, cond, first_obs + i) != 0);
        return;
    }
    run_blocks(p, st.values.get(), first_obs, count, nullptr, out, deliver_truth);
}

int expr_block_start(const syn_block* b, expr_prog* prog, int with_draws, expr_block_plan* plan)
{
    return expr_block_start_in(b ? b->in_first : 0, b ? b->in_last : 0, prog, with_draws, plan);
}

int expr_block_start_in(int64_t first, int64_t last, expr_prog* prog, int with_draws, expr_block_plan* plan)
{
    return start_blocks(first, last, prog, with_draws != 0, plan) ? 1 : 0;
}

void expr_block_values(const expr_block_plan& plan, expr_block_scratch* scratch, int64_t first_obs, int32_t count,
                       const uint8_t* mask, double* out)
{
    run_blocks(plan, buffers_of(plan, scratch), first_obs, count, plan.draws ? mask : nullptr, out, deliver);
}

void expr_block_truths(const expr_block_plan& plan, expr_block_scratch* scratch, int64_t first_obs, int32_t count,
                       uint8_t* out)
{
    run_blocks(plan, buffers_of(plan, scratch), first_obs, count, nullptr, out, deliver_truth);
}

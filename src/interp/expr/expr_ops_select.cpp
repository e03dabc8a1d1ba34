// The functions that choose, recode or compare values: cond(), inrange(),
// inlist(), recode(), irecode(), clip(), chop(), reldif() and replay().
// What each does with a missing operand is the point of it: a missing value
// propagates, comes back unchanged, or means that a bound is absent.
#include <cmath>
#include <cstring>

#include "core/missing.h"
#include "core/settings.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_funcrows.h"
#include "interp/macro/macro.h"
#include "numeric/convert.h"

namespace select_impl {

// ---- Kernels ----------------------------------------------------------------------
// The list kernels take the operands in source order: a[0] is the first.

// Bytewise order of two string operands (a proper prefix sorts first); null
// and tagged values read as empty.
int str_order(const strl_gso* a, const strl_gso* b)
{
    int64_t na, nb;
    const char* pa = strl_gso_text(a, &na);
    const char* pb = strl_gso_text(b, &nb);
    const int64_t n = na < nb ? na : nb;
    if (n > 0) {
        if (const int c = std::memcmp(pa, pb, static_cast<size_t>(n))) return c;
    }
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

inline bool str_empty(const strl_gso* s)
{
    int64_t n;
    strl_gso_text(s, &n);
    return n == 0;
}

double cond_num(const double* a, int count)
{
    if (count == 4 && mv_is_missing(a[0])) return a[3];
    return a[0] != 0 ? a[1] : a[2];
}

double inrange_num(double z, double lo, double hi)
{
    if (mv_is_missing(z)) return 0;
    const bool no_lo = mv_is_missing(lo), no_hi = mv_is_missing(hi);
    if (no_lo && no_hi) return 1;
    if (no_lo) return z <= hi;
    if (no_hi) return z >= lo;
    return lo <= z && z <= hi;
}

double inrange_str(const strl_gso* s, const strl_gso* lo, const strl_gso* hi)
{
    if (str_empty(s)) return 0;
    const bool no_lo = str_empty(lo), no_hi = str_empty(hi);
    if (no_lo && no_hi) return 1;
    if (no_lo) return str_order(s, hi) <= 0;
    if (no_hi) return str_order(lo, s) <= 0;
    return str_order(lo, s) <= 0 && str_order(s, hi) <= 0;
}

// Exact equality: a missing code equals only itself.
double inlist_num(const double* a, int count)
{
    for (int i = 1; i < count; ++i)
        if (a[i] == a[0]) return 1;
    return 0;
}

// Whether the cut points a[1..count-1] ascend (missing values sort last,
// as their doubles already do).
bool ascending(const double* a, int count)
{
    for (int i = 2; i < count; ++i)
        if (!(a[i - 1] <= a[i])) return false;
    return true;
}

double recode(const double* a, int count)
{
    const double x = a[0];
    if (mv_is_missing(x)) return x;
    if (count == 2) return a[1];
    if (!ascending(a, count)) return MV_SYS;
    for (int i = 1; i < count; ++i)
        if (x <= a[i]) return a[i];
    return a[count - 1];
}

double irecode(const double* a, int count)
{
    const double x = a[0];
    if (mv_is_missing(x)) return MV_SYS;
    if (count > 2 && !ascending(a, count)) return MV_SYS;
    for (int i = 1; i < count; ++i)
        if (x <= a[i]) return i - 1;
    return count - 1;
}

double clip(double x, double lo, double hi)
{
    if (mv_is_missing(x)) return x;
    const bool no_lo = mv_is_missing(lo), no_hi = mv_is_missing(hi);
    if (no_lo && no_hi) return x;
    if (!no_lo && !no_hi && lo > hi) return MV_SYS;
    if (no_hi) return x > lo ? x : lo;
    if (no_lo || x >= lo) return x < hi ? x : hi;
    return lo;
}

double chop(double x, double tol)
{
    if (mv_is_missing(x)) return x;
    if (mv_is_missing(tol) || tol < 0) return MV_SYS;
    const double r = num_round(x, 1);
    const double d = r - x;
    if ((d > 0 && d < tol) || (d < 0 && -tol < d)) return r;
    return x;
}

double reldif(bool same_is_zero, double x, double y)
{
    if (same_is_zero && x == y) return 0;
    if (mv_is_missing(x) || mv_is_missing(y)) return MV_SYS;
    return std::fabs(x - y) / (std::fabs(y) + 1);
}

// Whether the running program was called to show its last results: its
// command line is absent, blank, or starts with a comma.
double replay()
{
    const char* line = mac_find("_0");
    if (!line) return 1;
    while (*line == ' ' || *line == '\t') ++line;
    return *line == 0 || *line == ',';
}

// ---- Handlers: the first argument on top of its stack ------------------------------

constexpr int MAX_LIST = 256;

// Copies count numeric arguments into source order and pops all but the
// deepest, whose slot takes the result.
struct num_args {
    double a[MAX_LIST];
    num_args(expr_machine* m, int count)
    {
        for (int i = 0; i < count; ++i) a[i] = m->num[-1 - i];
        m->num -= count - 1;
    }
};

inline int count_operand(expr_machine* m)
{
    const int n = expr_operand(m);
    return n < 1 ? 1 : (n > MAX_LIST ? MAX_LIST : n);
}

// The numeric list functions (cond, inlist, recode, irecode): F over the
// counted arguments in source order, its result in the deepest slot.
template <double (*F)(const double*, int)>
int32_t op_list(expr_machine* m)
{
    const int n = count_operand(m);
    const num_args args(m, n);
    m->num[-1] = F(args.a, n);
    return 0;
}

// cond(c, s, t[, u]) with strings: the chosen string stays, the others go.
int32_t op_cond_str(expr_machine* m)
{
    const int n = count_operand(m);
    const double c = *--m->num;
    int keep;  // index among the strings, 0 the first
    if (n == 4) keep = c == 0 ? 1 : (mv_is_missing(c) ? 2 : 0);
    else keep = c != 0 ? 0 : 1;
    const int ns = n - 1;
    strl_gso* chosen = m->str[-1 - keep];
    for (int i = 0; i < ns; ++i)
        if (i != keep) strl_gso_release(m->str[-1 - i]);
    m->str -= ns;
    *m->str++ = chosen;
    return 0;
}

// A numeric function of three arguments: the result takes the deepest slot.
template <double (*F)(double, double, double)>
int32_t op_three(expr_machine* m)
{
    double* a = m->num;
    a[-3] = F(a[-1], a[-2], a[-3]);
    m->num -= 2;
    return 0;
}

// Releases the count strings on top and pushes the number.
void strings_to_number(expr_machine* m, int count, double r)
{
    for (int i = 0; i < count; ++i) strl_gso_release(*--m->str);
    *m->num++ = r;
}

int32_t op_inrange_str(expr_machine* m)
{
    strl_gso** s = m->str;
    strings_to_number(m, 3, inrange_str(s[-1], s[-2], s[-3]));
    return 0;
}

int32_t op_inlist_str(expr_machine* m)
{
    const int n = count_operand(m);
    strl_gso** s = m->str;
    double r = 0;
    for (int i = 1; i < n && r == 0; ++i)
        if (str_order(s[-1], s[-1 - i]) == 0) r = 1;
    strings_to_number(m, n, r);
    return 0;
}

int32_t op_chop(expr_machine* m)
{
    double* a = m->num;
    a[-2] = chop(a[-1], a[-2]);
    --m->num;
    return 0;
}

int32_t op_reldif(expr_machine* m)
{
    double* a = m->num;
    a[-2] = reldif(set_version > 799, a[-1], a[-2]);
    --m->num;
    return 0;
}

int32_t op_replay(expr_machine* m)
{
    *m->num++ = replay();
    return 0;
}

// The main table: name, opcode, argument count, argument type, result
// type, version bound, and how the opcode is run (expr_func_rec).
constexpr expr_func_rec MAIN_ROWS[] = {
    {"reldif", OP_RELDIF, 2, 0, 0, 0, expr_by(op_reldif)},
    {"replay", OP_REPLAY, 0, 0, 0, 0, expr_by(op_replay)},
    {"clip", OP_CLIP, 3, 0, 0, 0, expr_by(op_three<clip>)},
    {"chop", OP_CHOP, 2, 0, 0, 0, expr_by(op_chop)},
};

// {name, opcode, least count, most count, ...}: the count follows the opcode.
constexpr expr_func_rec VARIADIC_ROWS[] = {
    {"recode", OP_RECODE, 3, 255, 0, 0, expr_by(op_list<recode>)},
    {"irecode", OP_IRECODE, 2, 255, 0, 0, expr_by(op_list<irecode>)},
};

// Special forms: opcode and how it is run by argument count (expr_special_form).
constexpr expr_special_form SPECIAL_ROWS[] = {
    {"cond", SF_COND, "", {}, 0, 0,
     {},
     {{OP_COND_NUM, expr_by(op_list<cond_num>)}, {OP_COND_STR, expr_by(op_cond_str)}}},
    {"inrange", SF_INRANGE, "", {}, 0, 0,
     {},
     {{OP_INRANGE_NUM, expr_by(op_three<inrange_num>)}, {OP_INRANGE_STR, expr_by(op_inrange_str)}}},
    {"inlist", SF_INLIST, "", {}, 0, 0,
     {},
     {{OP_INLIST_NUM, expr_by(op_list<inlist_num>)}, {OP_INLIST_STR, expr_by(op_inlist_str)}}},
};

}  // namespace select_impl

const expr_family expr_select_functions = {
    "select", select_impl::MAIN_ROWS, {}, select_impl::VARIADIC_ROWS, {}, {}, select_impl::SPECIAL_ROWS};

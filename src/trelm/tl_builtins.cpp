// The table of built-ins and the handlers of its first few built-ins.
#include "trelm/tl_builtins.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/events.h"
#include "core/missing.h"
#include "core/settings.h"
#include "numeric/elementary.h"
#include "trelm/tl_lnmvn.h"
#include "trelm/tl_vm.h"
#include "trelm/tl_vmstate.h"

namespace {

constexpr tl_builtin_rec bi_row(const char* name, int32_t h, uint8_t e, uint8_t o, int32_t lo, int32_t hi)
{
    tl_builtin_rec r{};
    for (int i = 0; name[i] && i < 131; ++i) r.name[i] = name[i];
    r.handler = h;
    r.eltype = e;
    r.orgtype = o;
    r.min_args = lo;
    r.max_args = hi;
    return r;
}

// Handler indexes of this table's rows.
constexpr int32_t bi_H_ROWS = 1, bi_H_COLS = 2, bi_H_J = 3, bi_H_EXIT = 5, bi_H_ABS = 12, bi_H_CALLERSVERSION = 29,
                  bi_H_OPCOUNT = 30;
constexpr int32_t bi_H_DATE_NEW = 368, bi_H_DATE_OLD = 324;
constexpr int32_t bi_H_LNMVNORMALDEN = 847;

// In table order; the first matching row wins, and the row with the empty
// name ends the table.
constexpr tl_builtin_rec bi_builtin_rows[] = {
    bi_row("abs", bi_H_ABS, 1, 0, 1, 1),
    bi_row("rows", bi_H_ROWS, 1, 1, 1, 1),
    bi_row("cols", bi_H_COLS, 1, 1, 1, 1),
    bi_row("J", bi_H_J, 0, 0, 3, 3),
    bi_row("exit", bi_H_EXIT, 0, 0, 0, 1),
    bi_row("callersversion", bi_H_CALLERSVERSION, 1, 1, 0, 0),
    bi_row("opcount", bi_H_OPCOUNT, 0, 0, 0, 0),
    bi_row("lnmvnormalden", bi_H_LNMVNORMALDEN, 1, 1, 3, 3),
    bi_row("", 0, 0, 0, 0, 0),
};

// Entry 0 is the "unimplemented" handler; the others are filled as the
// built-ins land.
struct bi_handler_table {
    tl_builtin_fn fn[TL_BUILTIN_HANDLERS + 1];
    bi_handler_table()
    {
        for (auto& f : fn) f = nullptr;
        for (int32_t i = 0; i < TL_BUILTIN_HANDLERS; ++i) fn[i] = unimplemented;
        fn[bi_H_ROWS] = tlb_rows;
        fn[bi_H_COLS] = tlb_cols;
        fn[bi_H_J] = tlb_J;
        fn[bi_H_EXIT] = tlb_exit;
        fn[bi_H_ABS] = tlb_abs;
        fn[bi_H_CALLERSVERSION] = tlb_callersversion;
        fn[bi_H_OPCOUNT] = tlb_opcount;
        fn[bi_H_LNMVNORMALDEN] = tlb_lnmvnormalden;
    }
    static void unimplemented(int32_t) { tl_errcode = 3997; }
};
const bi_handler_table bi_handlers;

tl_builtin_rec* bi_table_copy = nullptr;

tl_matrix* bi_arg(int32_t m, int32_t k)  // argument k (1-based) of m
{
    return static_cast<tl_matrix*>(tl_stk.top[k - m]);
}

bool bi_fail(int32_t code)
{
    tl_errcode = code;
    return false;
}

bool bi_is_matrix(const void* v) { return !tl_is_function(v) || bi_fail(3102); }

// Releases the m arguments and puts r (count 0) where the first one was.
void bi_replace_args(int32_t m, tl_matrix* r)
{
    for (int32_t i = 0; i < m; ++i) tl_pop();
    tl_push(r);
}

void bi_push_scalar_result(int32_t m, double x)
{
    for (int32_t i = 0; i < m; ++i) tl_pop();
    tl_push_real(&x);
}

// Accepts a count when it is a number from 0 to 2147483620.
bool bi_dim_ok(double d, int32_t* out)
{
    if (mv_is_missing(d) || !(d >= 0) || d > 2147483620.0) return false;
    *out = static_cast<int32_t>(d);
    return true;
}

}  // namespace

int tlc_builtins_init()
{
    if (!bi_table_copy) {
        auto* copy = static_cast<tl_builtin_rec*>(mem_alloc(static_cast<int64_t>(sizeof bi_builtin_rows)));
        if (!copy) return 1;
        memcpy(copy, bi_builtin_rows, sizeof bi_builtin_rows);
        bi_table_copy = copy;
    }
    tl_builtin_table = bi_handlers.fn;
    tl_builtin_count = TL_BUILTIN_HANDLERS;
    return 0;
}

void tlc_builtins_free()
{
    free(bi_table_copy);
    bi_table_copy = nullptr;
    tl_builtin_table = nullptr;
    tl_builtin_count = 0;
}

const tl_builtin_rec* tlc_builtin_rows() { return bi_table_copy; }

int32_t tlc_builtin_index(const char* name)
{
    if (!bi_table_copy || !name || !*name) return -1;
    for (int32_t i = 0; bi_table_copy[i].name[0]; ++i) {
        const tl_builtin_rec& r = bi_table_copy[i];
        if (strcmp(r.name, name) != 0) continue;
        if (set_version > 1000 && strcmp(name, "Binomial") == 0) continue;
        if (r.handler == bi_H_DATE_NEW && set_version < 1000) return i + 1;
        return i;
    }
    return -1;
}

tlc_builtin_info tlc_builtin_at(int32_t row)
{
    const tl_builtin_rec& r = bi_table_copy[row];
    return {r.handler, r.eltype, r.orgtype, r.min_args, r.max_args};
}

void tlb_rows(int32_t m)
{
    tl_regs.bi_name = "rows()";
    tl_matrix* x = bi_arg(m, 1);
    if (!bi_is_matrix(x)) return;
    bi_push_scalar_result(m, x->u1);
    tl_regs.bi_name = nullptr;
}

void tlb_cols(int32_t m)
{
    tl_regs.bi_name = "cols()";
    tl_matrix* x = bi_arg(m, 1);
    if (!bi_is_matrix(x)) return;
    bi_push_scalar_result(m, x->u2);
    tl_regs.bi_name = nullptr;
}

void tlb_abs(int32_t m)
{
    tl_regs.bi_name = "abs()";
    tl_matrix* x = bi_arg(m, 1);
    if (!bi_is_matrix(x)) return;
    if (x->cu2 != TL_REAL && x->cu2 != TL_COMPLEX) {
        bi_fail(3251);
        return;
    }
    const int64_t n = int64_t(x->u1) * x->u2;
    const auto* src = static_cast<const double*>(x->data);
    tl_matrix* r;
    if (x->cu2 == TL_REAL && x->lc == 1 && x->cu3 == 0) {
        r = x;  // the stack holds the only reference: in place
    } else {
        r = tl_new_matrix(TL_REAL, x->u1, x->u2);
        if (!r) return;
    }
    auto* dst = static_cast<double*>(r->data);
    if (x->cu2 == TL_COMPLEX) {
        for (int64_t k = 0; k < n; ++k) {
            const double a = src[k], b = src[n + k];
            dst[k] = mv_is_missing(a) || mv_is_missing(b) ? MV_SYS : num_hypot(a, b);
        }
    } else {
        for (int64_t k = 0; k < n; ++k) {
            const double v = src[k];
            dst[k] = mv_is_missing(v) ? MV_SYS : (v < 0 ? -v : v);
        }
    }
    if (r != x) bi_replace_args(m, r);
    tl_regs.bi_name = nullptr;
}

void tlb_J(int32_t m)
{
    tl_regs.bi_name = "J()";
    util_poll_tick();
    if (break_flag) {
        tl_errcode = TL_ERR_BREAK;
        return;
    }
    tl_matrix* r = bi_arg(m, 1);
    tl_matrix* c = bi_arg(m, 2);
    tl_matrix* val = bi_arg(m, 3);
    if (!bi_is_matrix(val) || !bi_is_matrix(r) || !bi_is_matrix(c)) return;
    if (r->cu3 != 0 || c->cu3 != 0) {
        bi_fail(3103);
        return;
    }
    if (r->u1 != 1 || r->u2 != 1 || c->u1 != 1 || c->u2 != 1) {
        bi_fail(3204);
        return;
    }
    if (r->cu2 != TL_REAL || c->cu2 != TL_REAL) {
        bi_fail(3253);
        return;
    }
    int32_t nr = 0, nc = 0;
    const bool r_ok = bi_dim_ok(*static_cast<const double*>(r->data), &nr);
    const bool c_ok = bi_dim_ok(*static_cast<const double*>(c->data), &nc);
    if (!r_ok || !c_ok) {
        bi_fail(3300);
        return;
    }
    if (val->u1 != 1 || val->u2 != 1 || val->cu3 != 0) {
        // Blocks of a matrix val come with the core library.
        bi_fail(3997);
        return;
    }
    const int64_t n = int64_t(nr) * nc;
    tl_matrix* out = nullptr;
    switch (val->cu2) {
    case TL_REAL:
    case TL_COMPLEX:
    {
        out = tl_new_matrix(val->cu2, nr, nc);
        if (!out) return;
        auto* d = static_cast<double*>(out->data);
        const auto* s = static_cast<const double*>(val->data);
        std::fill(d, d + n, s[0]);
        if (val->cu2 == TL_COMPLEX) std::fill(d + n, d + 2 * n, s[1]);
        break;
    }
    case TL_STRING:
    {
        out = tl_new_matrix(TL_STRING, nr, nc);
        if (!out) return;
        void* block = static_cast<void**>(val->data)[0];
        auto** slots = static_cast<void**>(out->data);
        for (int64_t k = 0; k < n; ++k) {
            if (tl_str_set(slots, k, tl_str_bytes(block), tl_str_len(block))) {
                tl_free_matrix(out);
                return;
            }
        }
        break;
    }
    default:
        // Pointer and instance fills come with the core library.
        bi_fail(3999);
        return;
    }
    bi_replace_args(m, out);
    tl_regs.bi_name = nullptr;
}

void tlb_exit(int32_t m)
{
    if (m == 0) {
        tl_errcode = TL_ERR_EXIT0;
        return;
    }
    tl_regs.bi_name = "exit()";
    tl_matrix* x = bi_arg(m, 1);
    if (!bi_is_matrix(x)) return;
    if (x->cu2 != TL_REAL) {
        bi_fail(3253);
        return;
    }
    if (x->u1 != 1 || x->u2 != 1) {
        bi_fail(3204);
        return;
    }
    const double rc = *static_cast<const double*>(x->data);
    if (!(rc >= 0 && rc <= 2147483647.0)) {
        bi_fail(3300);
        return;
    }
    tl_regs.bi_name = nullptr;
    const auto r = static_cast<int32_t>(rc);
    tl_errcode = r != 0 ? -r : TL_ERR_EXIT0;
}

void tlb_callersversion(int32_t m)
{
    tl_regs.bi_name = "callersversion()";
    bi_push_scalar_result(m, tl_regs.caller_version / 100.0);
    tl_regs.bi_name = nullptr;
}

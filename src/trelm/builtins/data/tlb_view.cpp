// Views onto the dataset from Trelm: ov_view() and ov_sview() turn a
// variable into a view, ov_subview() views part of a view (or copies part
// of an array), ov_viewvars() and ov_viewobs() tell what a view covers,
// isview() and trelm_representation() tell a view from an array.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/missing.h"
#include "core/output.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "trelm/builtins/tlb_frame.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_views.h"
#include "trelm/vm/tlv_ops_sub.h"
#include "trelm/vm/tlv_view.h"
#include "trelm/builtins/data/tlb_data.h"
#include "trelm/builtins/data/tlb_dsargs.h"

namespace {

bool is_view(const tl_matrix* v) { return v->cu3 >= TL_VIEW_RANGE && v->cu3 <= TL_VIEW_OPVAR_LIST; }
// An argument that must be a view: a matrix (3102), then a view (3104).
bool view_arg(const tl_matrix* v) { return tl_test_matrix(v) && (is_view(v) || tl_bi_fail(3104)); }
bool is_run(int8_t kind) { return kind == TL_VIEW_RANGE || kind == TL_VIEW_OPVAR_RANGE; }

bool any_strl(const std::vector<int32_t>& vars)
{
    for (int32_t v : vars)
        if (ds_is_strl(ds_var_type(ds_current, static_cast<uint32_t>(v)))) return true;
    return false;
}

void strl_refusal()
{
    out_level_scope level(OUT_ERROR);
    out_ovtx("{bf:ov_sview()}: {bf:strL} variables not allowed\n");
    out_ovtx("{p 4 4 2}\n");
    out_ovtx("You may form views onto {bf:str}{it:#} variables, but\n");
    out_ovtx("you may not form views onto {bf:strL} variables.\n");
    out_ovtx("Use {bf:ov_sdata()} for processing {bf:strL} variables.\n");
    out_ovtx("{p_end}\n");
}

void make_view(int32_t m, bool str, const char* name)
{
    tl_bi_begin(name);
    tl_matrix* V = tl_arg(m, 1);
    tl_matrix* i = tl_arg(m, 2);
    tl_matrix* j = tl_arg(m, 3);
    tl_matrix* selarg = tl_arg_given(m, 4) ? tl_arg(m, 4) : nullptr;
    if (!tl_test_matrix(V)) return;
    if (!tl_ds_check_args(j, i, selarg)) return;

    std::vector<int32_t> vars;
    tl_ds_varlist parsed;
    tl_ds_selection sel;
    sel.i = i;
    sel.str = str;
    // The selection is resolved first: a selection variable is also the
    // sample over which a factor-variable list finds its levels.
    if (selarg) {
        sel.sel = tl_ds_var_ref(selarg, 0, 3);
        if (sel.sel == -2) return;
    }
    if (j->cu2 == TL_STRING) {
        if (str ? parsed.parse(j, false) : parsed.parse_fv(j, sel.sel > 0 ? sel.sel : 0)) return;
        if (!parsed.has_ops())
            for (int32_t k = 0; k < parsed.count(); ++k) vars.push_back(parsed.var(k));
    } else {
        const int32_t n = tl_ds_varsel_count(j);
        vars.assign(static_cast<size_t>(n > 0 ? n : 1), 0);
        int32_t got = 0;
        if (tl_ds_varsel_fill(&got, vars.data(), j, n)) return;
        vars.resize(static_cast<size_t>(got));
    }
    if (str && any_strl(vars)) {
        strl_refusal();
        tl_errcode = 3300;
        return;
    }
    const bool ops = parsed.has_ops();
    if (ops) {
        sel.parsed = &parsed;
        sel.nvars = parsed.count();
    } else {
        sel.vars = vars.data();
        sel.nvars = static_cast<int32_t>(vars.size());
    }
    const int64_t rows = sel.count();
    if (rows < 0) return;
    const bool run = sel.sel == 0 && i->u1 <= 1;
    const int8_t kind = ops ? (run ? TL_VIEW_OPVAR_RANGE : TL_VIEW_OPVAR_LIST) : (run ? TL_VIEW_RANGE : TL_VIEW_LIST);
    const int32_t ncols = sel.nvars;
    if (tl_resize(V, str ? TL_STRING : TL_REAL, kind, static_cast<int32_t>(rows), ncols)) return;
    if (ops)
        for (int32_t k = 0; k < ncols; ++k) tl_view_cols(V)[k] = k;
    else
        memcpy(tl_view_cols(V), vars.data(), sizeof(int32_t) * vars.size());
    if (run) {
        int64_t first = 1, last = 0;
        if (i->u1 == 1) tl_ds_obs_range(i, 0, &first, &last);
        *tl_view_first(V) = static_cast<int32_t>(first);
    } else {
        int32_t* obs = tl_view_obs(V);
        sel.each([&](int64_t o) {
            *obs++ = static_cast<int32_t>(o);
            return true;
        });
    }
    // The view holds the table's reference (the walk above still read the
    // columns through it); its columns are the table's in order.
    if (ops) tl_view_set_context(V, parsed.take_table());
    tl_result_empty(m);
}

// Selectors of ov_subview() against an extent n, as 0-based positions
// appended to out. A single index rounds to the nearest integer (halves
// up); a missing one selects 1..n.
bool sub_index(double x, int32_t n, std::vector<int32_t>* out)
{
    if (x >= MV_SYS) {
        for (int32_t k = 0; k < n; ++k) out->push_back(k);
        return true;
    }
    const double r = std::floor(x + 0.5);
    if (!(r >= 1 && r <= n)) return tl_bi_fail(3300);
    out->push_back(static_cast<int32_t>(r) - 1);
    return true;
}

// A (first, last) pair: missing ends stand for n; last = first - 1 selects
// nothing and is accepted for first from 1 to n + 2.
bool sub_range(double a, double b, int32_t n, std::vector<int32_t>* out)
{
    const double f = a >= MV_SYS ? n : std::floor(a + 0.5);
    const double l = b >= MV_SYS ? n : std::floor(b + 0.5);
    if (l == f - 1 && f >= 1 && f <= double(n) + 2) return true;
    if (!(f >= 1 && l >= 1 && l <= n && l >= f)) return tl_bi_fail(3300);
    for (auto k = static_cast<int32_t>(f); k <= static_cast<int32_t>(l); ++k) out->push_back(k - 1);
    return true;
}

bool selector_arg(tl_matrix* s, bool rows)
{
    if (!tl_test_matrix(s) || !tl_test_real(s)) return false;
    if ((rows ? s->u2 : s->u1) != 1 && (rows ? s->u2 : s->u1) != 2) return tl_bi_fail(3200);
    if (is_view(s) && s->cu3 >= TL_VIEW_OPVAR_RANGE) return tl_bi_fail(3206);
    return true;
}

// Row selectors: each row of i. Column selectors: each column of j (one
// row: indexes; two rows: pairs). false with 3300.
bool resolve_selectors(const tl_matrix* s, bool rows, int32_t n, std::vector<int32_t>* out)
{
    const bool pairs = (rows ? s->u2 : s->u1) == 2;
    const int32_t count = rows ? s->u1 : s->u2;
    for (int32_t k = 0; k < count; ++k) {
        bool ok;
        if (!pairs) {
            ok = sub_index(tl_real_at(s, k), n, out);
        } else if (rows) {
            ok = sub_range(tl_real_at(s, 2 * int64_t(k)), tl_real_at(s, 2 * int64_t(k) + 1), n, out);
        } else {
            ok = sub_range(tl_real_at(s, k), tl_real_at(s, int64_t(s->u2) + k), n, out);
        }
        if (!ok) return false;
    }
    return true;
}

int8_t subview_kind(int8_t parent, int32_t selector_rows)
{
    switch (parent) {
    case TL_VIEW_RANGE: return selector_rows == 1 ? TL_VIEW_RANGE : TL_VIEW_LIST;
    case TL_VIEW_OPVAR_RANGE: return selector_rows == 1 ? TL_VIEW_OPVAR_RANGE : TL_VIEW_OPVAR_LIST;
    default: return parent;
    }
}

// X's new record from V's: no cells are copied.
tl_matrix* subview_compose(const tl_matrix* V, int8_t kind, const std::vector<int32_t>& r, const std::vector<int32_t>& c)
{
    tl_matrix* X = tl_new_view(V->cu2, kind, static_cast<int32_t>(r.size()), static_cast<int32_t>(c.size()));
    if (!X) return nullptr;
    const int32_t* pc = tl_view_cols(V);
    int32_t* xc = tl_view_cols(X);
    for (size_t k = 0; k < c.size(); ++k) xc[k] = pc[c[k]];
    if (is_run(kind)) {
        *tl_view_first(X) = *tl_view_first(V) + (r.empty() ? 0 : r[0]);
    } else {
        int32_t* xo = tl_view_obs(X);
        for (size_t k = 0; k < r.size(); ++k) xo[k] = tl_view_row_obs(V, r[k]);
    }
    if (tl_fv_table* ctx = tl_view_context(V)) {
        fvl::fv_toc_retain(ctx);
        tl_view_set_context(X, ctx);
    }
    return X;
}

}  // namespace

void tlb_ov_view(int32_t m) { make_view(m, false, "ov_view()"); }
void tlb_ov_sview(int32_t m) { make_view(m, true, "ov_sview()"); }

void tlb_ov_subview(int32_t m)
{
    tl_bi_begin("ov_subview()");
    tl_matrix* X = tl_arg(m, 1);
    tl_matrix* V = tl_arg(m, 2);
    tl_matrix* i = tl_arg(m, 3);
    tl_matrix* j = tl_arg(m, 4);
    if (!tl_test_matrix(X) || !tl_test_matrix(V) || !tl_test_real_or_string(V)) return;
    if (!selector_arg(i, true) || !selector_arg(j, false)) return;
    std::vector<int32_t> r, c;
    if (!resolve_selectors(i, true, V->u1, &r) || !resolve_selectors(j, false, V->u2, &c)) return;
    if (r.size() > size_t(TL_MAX_DIM) || c.size() > size_t(TL_MAX_DIM)) {
        tl_errcode = 3300;
        return;
    }
    tl_matrix* made;
    if (is_view(V)) {
        made = subview_compose(V, subview_kind(V->cu3, i->u1), r, c);
    } else {
        made = tl_sub_extract(V, static_cast<int32_t>(r.size()), r.data(), static_cast<int32_t>(c.size()), 0,
                              c.data());
    }
    if (!made) return;
    // Built apart and exchanged, so that X may be V itself.
    tl_swap_contents(X, made);
    tl_free_matrix(made);
    tl_result_empty(m);
}

void tlb_ov_viewvars(int32_t m)
{
    tl_bi_begin("ov_viewvars()");
    tl_matrix* V = tl_arg(m, 1);
    if (!view_arg(V)) return;
    tl_matrix* r = tl_new_matrix(TL_REAL, 1, V->u2);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    const int32_t* cols = tl_view_cols(V);
    const tl_fv_table* ctx = tl_view_context(V);
    for (int32_t k = 0; k < V->u2; ++k) {
        if (V->cu3 <= TL_VIEW_LIST) {
            // A column whose variable is gone names none.
            out[k] = cols[k] > 0 ? cols[k] : 0;
            continue;
        }
        // An op.var column names a variable only when it is one plain
        // variable, without operators and not omitted.
        const int32_t var = ctx && !fvl::fv_col_is_special(ctx, cols[k]) ? fvl::fv_col_plain_var(ctx, cols[k]) : 0;
        out[k] = var > 0 ? var : MV_SYS;
    }
    tl_result_replace(m, r);
}

void tlb_ov_viewobs(int32_t m)
{
    tl_bi_begin("ov_viewobs()");
    tl_matrix* V = tl_arg(m, 1);
    if (!view_arg(V)) return;
    tl_matrix* r;
    if (is_run(V->cu3) && V->u1 > 0) {
        r = tl_new_matrix(TL_REAL, 1, 2);
        if (!r) return;
        auto* out = static_cast<double*>(r->data);
        out[0] = *tl_view_first(V);
        out[1] = double(*tl_view_first(V)) + V->u1 - 1;
    } else {
        r = tl_new_matrix(TL_REAL, V->u1, 1);
        if (!r) return;
        auto* out = static_cast<double*>(r->data);
        for (int32_t k = 0; k < V->u1; ++k) out[k] = tl_view_row_obs(V, k);
    }
    tl_result_replace(m, r);
}

void tlb_isview(int32_t m)
{
    tl_bi_begin("isview()");
    void* x = tl_arg_any(m, 1);
    if (!tl_test_matrix(x)) return;
    tl_result_real(m, is_view(static_cast<tl_matrix*>(x)) ? 1 : 0);
}

void tlb_trelm_representation(int32_t m)
{
    tl_bi_begin("trelm_representation()");
    void* x = tl_arg_any(m, 1);
    if (!tl_test_matrix(x)) return;
    static const char* const names[] = {"Array", "View1", "View2", "View3", "View4"};
    const int8_t k = static_cast<tl_matrix*>(x)->cu3;
    const char* s = k >= 0 && k <= 4 ? names[k] : "unknown";
    tl_result_str(m, s, static_cast<int64_t>(strlen(s)));
}

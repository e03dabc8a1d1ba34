#include "dataeditor/de_select.h"

#include <algorithm>
#include <cstring>

#include "core/errors.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr.h"
#include "interp/expr/iftest.h"
#include "interp/syntax/options.h"
#include "interp/syntax/syntax.h"

namespace {

const char* des_name(int32_t v) { return ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE; }

std::string des_trimmed(const char* from, const char* to)
{
    while (from < to && *from == ' ') ++from;
    while (to > from && to[-1] == ' ') --to;
    return std::string(from, static_cast<size_t>(to - from));
}

// The condition and the range as typed on a line that parsed: the words
// "if" and "in" at the top of the line begin them; the condition ends where
// the expression compiler stops, the range at the next part or the options.
void des_qualifier_texts(const char* line, std::string* if_text, std::string* in_text)
{
    tok_cursor cur;
    tok_init(&cur, line);
    const char* range = nullptr;
    auto close_range = [&](const char* at) {
        if (range) *in_text = "in " + des_trimmed(range, at);
        range = nullptr;
    };
    for (;;) {
        const char* t = tok_next(&cur, tok_delims_std);
        if (!*t || strcmp(t, ",") == 0) {
            close_range(*t ? cur.start : cur.pos);
            return;
        }
        if (strcmp(t, "if") == 0) {
            close_range(cur.start);
            expr_prog scan;
            const char *start = nullptr, *end = nullptr;
            expr_prog_compile_rest(&scan, &cur, 1, &start, &end);
            expr_prog_free(&scan);
            if (start && end) *if_text = "if " + des_trimmed(start, end);
        } else if (strcmp(t, "in") == 0) {
            range = cur.pos;
        }
    }
}

bool des_whole_cols(const deGrid* g, bool block) { return g->sel.kind == DE_SEL_COLS || (block && g->sel.kind == DE_SEL_BLOCK); }
bool des_whole_rows(const deGrid* g, bool block) { return g->sel.kind == DE_SEL_ROWS || (block && g->sel.kind == DE_SEL_BLOCK); }

void des_after_tracking(deGrid* g)
{
    const int32_t n = deg_ncols(g);
    g->vars_hidden = deg_dataset_var_count() != n;
    if (g->cur.col > n) g->cur.col = std::max(1, n - g->vis_cols);
    g->left_col = std::clamp(deg_fit_left(g, g->cur.col), 1, std::max(1, n));
    g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
    deg_data_changed(g, DE_REFRESH_VARS | 1);
}

void des_keep_selected(deGrid* g, bool keep_selected)
{
    if (g->sel.kind != DE_SEL_COLS || g->sel.c2 > deg_ncols(g)) return;
    std::vector<std::string> names;
    for (int32_t c = 1; c <= deg_ncols(g); ++c) {
        const std::string& name = g->tracked.names[static_cast<size_t>(c - 1)];
        if (g->vars_hidden && !detv_is_tracked(g->tracked, name.c_str())) continue;
        const bool selected = c >= g->sel.c1 && c <= g->sel.c2;
        if (selected == keep_selected) names.push_back(name);
    }
    deg_set_tracked_vars(g, names);
}

}  // namespace

int32_t deg_parse_edit_command(deGrid* g, const char* line)
{
    syn_local_block b;
    if (const int32_t rc = b.init_rc()) return rc;
    b->sp_vl = SYN_OPTIONAL;
    b->sp_if = SYN_OPTIONAL;
    b->sp_in = SYN_OPTIONAL;
    b->sp_opts = SYN_OPTIONAL;
    b->sp_wt = SYN_REFUSED;
    b->sp_using = SYN_REFUSED;
    b->sp_exp = SYN_REFUSED;
    b->vl_exist = 1;
    tok_cursor cur;
    tok_init(&cur, line);
    if (const int32_t rc = syn_parse(&cur, b.get())) return rc;
    const int labels = syn_opt_onoff(b.get(), "label", 1, 1);
    if (const int32_t rc = syn_opts_leftover(b.get())) return rc;
    std::string if_text, in_text;
    des_qualifier_texts(line, &if_text, &in_text);
    if (if_text.size() > DE_IF_MAX || in_text.size() > DE_IN_MAX) return err_rc(130);

    if (b->has_vl && b->vl_n > 0) detv_track_varlist(g->tracked, b->vl_vr, b->vl_n);
    else detv_track_all(g->tracked);
    g->show_vlabels = labels ? 1 : 0;
    g->vars_hidden = deg_dataset_var_count() != deg_ncols(g);
    g->if_text.clear();
    g->in_text.clear();
    g->filter_title.clear();
    if (g->cur.col > deg_ncols(g)) g->cur.col = std::max(1, deg_ncols(g));
    deg_compute_col_widths(g);
    if (!if_text.empty() || !in_text.empty()) return deg_set_qualifiers(g, if_text, in_text);
    if (deg_apply_filter(g)) deg_refresh(g, 15, nullptr, true);
    return 0;
}

std::string deg_sel_varlist(const deGrid* g, int32_t max, bool block, int32_t* count)
{
    std::string out;
    int32_t n = 0;
    if (des_whole_cols(g, block) && g->sel.c2 <= deg_ncols(g)) {
        for (int64_t c = g->sel.c1; c <= g->sel.c2 && n < max; ++c) {
            if (const int32_t v = deg_col_to_var(g, c)) {
                if (n++) out += ' ';
                out += des_name(v);
            }
        }
    }
    if (count) *count = n;
    return out;
}

std::vector<int32_t> deg_sel_varnums(const deGrid* g)
{
    std::vector<int32_t> out;
    const int64_t last = std::min<int64_t>(std::max(g->sel.c1, g->sel.c2), deg_ncols(g));
    for (int64_t c = std::max<int64_t>(std::min(g->sel.c1, g->sel.c2), 1); c <= last; ++c)
        if (const int32_t v = deg_col_to_var(g, c)) out.push_back(v);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int32_t deg_sel_var_kinds(const deGrid* g)
{
    if (g->sel.kind != DE_SEL_COLS || g->sel.c2 > deg_ncols(g)) return 3;
    int32_t strings = 0, numbers = 0;
    for (int64_t c = g->sel.c1; c <= g->sel.c2; ++c)
        if (const int32_t v = deg_col_to_var(g, c)) ++(ds_is_string(ds_typ[v - 1]) ? strings : numbers);
    if (!numbers) return 0;
    return strings ? 2 : 1;
}

std::string deg_sel_obs_range(const deGrid* g, bool block, int32_t* count)
{
    if (count) *count = 0;
    if (!des_whole_rows(g, block) || g->sel.r2 > g->nrows) return {};
    if (count) *count = static_cast<int32_t>(g->sel.r2 - g->sel.r1 + 1);
    std::string out = std::to_string(deg_row_to_obs(g, g->sel.r1));
    if (g->sel.r2 != g->sel.r1) out += "/" + std::to_string(deg_row_to_obs(g, g->sel.r2));
    return out;
}

bool deg_sel_obs_bounds(const deGrid* g, int64_t* first, int64_t* last, int32_t* count)
{
    if (g->sel.kind != DE_SEL_CELL && g->sel.kind != DE_SEL_BLOCK) return false;
    if (g->sel.r2 > g->nrows) return false;
    *first = deg_row_to_obs(g, g->sel.r1);
    *last = deg_row_to_obs(g, g->sel.r2);
    *count = static_cast<int32_t>(g->sel.r2 - g->sel.r1 + 1);
    return true;
}

int32_t deg_sel_ncols(const deGrid* g, bool block)
{
    if (!des_whole_cols(g, block)) return 0;
    const int64_t last = std::min<int64_t>(g->sel.c2, deg_ncols(g));
    return static_cast<int32_t>(std::max<int64_t>(0, last - g->sel.c1 + 1));
}

int32_t deg_sel_nrows(const deGrid* g, bool block)
{
    return des_whole_rows(g, block) ? static_cast<int32_t>(g->sel.r2 - g->sel.r1 + 1) : 0;
}

bool deg_var_before_sel(const deGrid* g, std::string* name)
{
    const int32_t v = g->sel.c1 > 1 ? deg_col_to_var(g, g->sel.c1 - 1) : 0;
    if (v) *name = des_name(v);
    return v != 0;
}

bool deg_var_after_sel(const deGrid* g, std::string* name)
{
    const int32_t v = g->sel.c2 < deg_ncols(g) ? deg_col_to_var(g, g->sel.c2 + 1) : 0;
    if (v) *name = des_name(v);
    return v != 0;
}

void deg_set_tracked_vars(deGrid* g, const std::vector<std::string>& names)
{
    detv_set_names(g->tracked, names);
    des_after_tracking(g);
}

void deg_set_tracked_varnums(deGrid* g, const std::vector<std::string>& names, const std::vector<int32_t>& varnums)
{
    detv_set_vars(g->tracked, names, varnums);
    des_after_tracking(g);
}

void deg_hide_selected_vars(deGrid* g) { des_keep_selected(g, false); }
void deg_show_only_selected_vars(deGrid* g) { des_keep_selected(g, true); }

bool deg_is_var_tracked(const deGrid* g, const char* name) { return !g->vars_hidden || detv_is_tracked(g->tracked, name); }

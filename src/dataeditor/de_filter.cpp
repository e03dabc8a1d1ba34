#include "dataeditor/de_filter.h"

#include <algorithm>
#include <new>

#include "core/output.h"
#include "core/tokenizer.h"
#include "data/dataset.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr uint8_t DEF_QUIET = 5;  // an output threshold that hides everything

// The filter runs between commands: every variable of the dataset is one it
// may name.
struct def_var_mark_scope {
    int32_t saved = cmd_var_mark;
    def_var_mark_scope() { cmd_var_mark = static_cast<int32_t>(ds_K); }
    ~def_var_mark_scope() { cmd_var_mark = saved; }
};

struct def_threshold_scope {
    uint8_t saved = out_threshold;
    def_threshold_scope() { out_threshold = DEF_QUIET; }
    ~def_threshold_scope() { out_threshold = saved; }
};

// The map of the observations of [first, last] that satisfy the parsed
// condition, evaluated a block at a time. False when memory runs out.
bool def_fill_map(deGrid* g, const syn_block* b, int64_t first, int64_t last)
{
    const size_t need = static_cast<size_t>(last - first + 1);
    // The old map is kept unless it is too small or more than 5% too large.
    if (g->obs_map.capacity() < need || need < 0.95 * static_cast<double>(g->obs_map.capacity())) {
        std::vector<int32_t> fresh;
        fresh.reserve(need);
        g->obs_map.swap(fresh);
    }
    g->obs_map.resize(need);
    int32_t* map = g->obs_map.data();
    size_t kept = 0;
    uint8_t cond[EXPR_BLOCK_OBS];
    for (int64_t o = first; o <= last;) {
        const int32_t k = expr_block_length(o, last);
        util_if_true_block(b, o, k, cond);
        // Every observation is written; only those that pass advance.
        for (int32_t i = 0; i < k; ++i) {
            map[kept] = static_cast<int32_t>(o + i);
            kept += cond[i] != 0;
        }
        o += k;
    }
    g->obs_map.resize(kept);
    return true;
}

void def_collapse_selection(deGrid* g) { g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row}; }

// Parses and evaluates a non-empty filter_title. False when nothing is to
// be mapped (the grid then shows every observation).
bool def_evaluate(deGrid* g, syn_block* b)
{
    tok_cursor cur;
    tok_init(&cur, g->filter_title.c_str());
    if (syn_parse(&cur, b) != 0) return false;
    const int64_t first = b->in_first, last = std::min<int64_t>(b->in_last, ds_N);
    if ((!b->has_if && !b->has_in) || first > last || last < 1) return false;
    try {
        // Events the window handles now may ask for a second evaluation or
        // for the record to go: filter_busy holds both off until we return.
        if (g->ui.pump) g->ui.pump(g->ui.ctx);
        def_fill_map(g, b, first, last);
    } catch (const std::bad_alloc&) {
        g->obs_map = std::vector<int32_t>();
        if (g->ui.alert) g->ui.alert(g->ui.ctx, 3, "Unable to obtain memory for filter.", "The filter will be ignored.", nullptr);
        g->filter_title.clear();
        g->if_text.clear();
        g->in_text.clear();
        return false;
    }
    g->nrows = g->vscroll_range = static_cast<int32_t>(g->obs_map.size());
    g->obs_filtered = 1;
    const auto at = std::lower_bound(g->obs_map.begin(), g->obs_map.end(), g->filter_keep_obs);
    g->cur.row = at != g->obs_map.end() && *at == g->filter_keep_obs ? static_cast<int32_t>(at - g->obs_map.begin()) + 1 : 1;
    return true;
}

}  // namespace

bool deg_apply_filter(deGrid* g)
{
    if (g->filter_busy) {
        g->filter_pending = 0;
        return true;
    }
    g->filter_busy = 1;
    {
        syn_local_block b;
        if (b.init_rc()) {
            g->filter_busy = 0;
            g->filter_pending = 0;
            return true;
        }
        def_threshold_scope quiet;
        def_var_mark_scope all_vars;
        g->filter_keep_obs = static_cast<int32_t>(std::max<int64_t>(1, deg_row_to_obs(g, g->cur.row)));
        g->obs_filtered = 0;
        g->nrows = g->vscroll_range = static_cast<int32_t>(ds_N);
        if (g->filter_title.empty() || !def_evaluate(g, b.get())) {
            if (g->filter_title.empty()) g->cur.row = g->filter_keep_obs;
            g->obs_map = std::vector<int32_t>();
        }
    }
    g->filter_busy = 0;
    if (g->release_pending) {
        // The window let go of the record during the evaluation.
        g->ui.release(g->ui.ctx, g);
        return false;
    }
    if (!g->creating) {
        if (g->cur.row > g->nrows + g->vis_rows) g->cur.row = std::max(1, g->nrows);
        deg_show_current_cell(g);
    }
    def_collapse_selection(g);
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    g->filter_pending = 0;
    return true;
}

void deg_request_release(deGrid* g)
{
    // A running evaluation or search pumps the window's events and still
    // holds the record: it frees it once it has returned.
    if ((g->filter_busy || g->find_busy) && g->ui.release) {
        g->release_pending = 1;
        g->find_cancel = 1;
        return;
    }
    if (g->ui.release) g->ui.release(g->ui.ctx, g);
}

void deg_refresh(deGrid* g, int32_t flags, const de_cell* topleft, bool focus_grid)
{
    (void)focus_grid;
    if (g->creating) return;
    if (flags == 0) return;
    if (topleft) {
        g->left_col = topleft->col;
        g->top_row = topleft->row;
    }
    bool acted = false;
    if (flags & DE_REFRESH_OBS) {
        if (g->ui.scrollbars) g->ui.scrollbars(g->ui.ctx);
        acted = true;
    }
    if (flags & (DE_REFRESH_VARS | DE_REFRESH_VARS_KEEP_COL)) {
        const int32_t n = deg_ncols(g);
        if (!(flags & DE_REFRESH_VARS_KEEP_COL) && g->cur.col > n) {
            g->cur.col = std::max(1, n);
            g->left_col = std::clamp(deg_fit_left(g, g->cur.col), 1, std::max(1, n));
        }
        deg_compute_col_widths(g);
        if (g->ui.scrollbars) g->ui.scrollbars(g->ui.ctx);
        acted = true;
    }
    while (g->move_queue_last >= 0) {
        const int32_t direction = g->move_queue[g->move_queue_last--];
        deg_move(g, direction);
        acted = true;
    }
    if (acted) {
        if (g->sel.c2 > deg_ncols(g) || g->sel.r2 > g->nrows) def_collapse_selection(g);
        g->left_col = std::clamp(g->left_col, 1, std::max(1, deg_ncols(g)));
        g->top_row = std::clamp(g->top_row, 1, std::max(1, g->nrows));
        deg_layout(g);
        if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    }
    if (!g->editing) g->edit_text = deg_cell_edit_text(g, g->cur.col, g->cur.row);
}

bool deg_data_changed(deGrid* g, int32_t flags)
{
    if (g->filter_allowed) {
        if (!deg_apply_filter(g)) return false;
    } else {
        g->filter_pending = 1;
    }
    deg_refresh(g, flags, nullptr, false);
    return true;
}

void deg_queue_move(deGrid* g, int32_t direction, bool deferred)
{
    if (!deferred) {
        deg_move(g, direction);
        return;
    }
    if (g->move_queue_last + 1 < DE_MOVE_QUEUE) g->move_queue[++g->move_queue_last] = direction;
}

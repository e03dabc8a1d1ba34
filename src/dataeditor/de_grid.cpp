/*
 * Sets up the grid record from the dataset in memory and resolves what stands behind a column or
 * row. Columns go through the tracked-variable list; rows go through obs_map while obs_filtered is
 * set and map to themselves otherwise. New qualifiers and the full reset both store their state
 * first, then call deg_apply_filter, and refresh the view only when it returns true. deg_init has
 * to run before the lookups, as it fills tracked, nrows and the current cell they read.
 */
#include "dataeditor/de_grid.h"

#include <cstring>
#include <new>

#include "core/errors.h"
#include "core/key_ring.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/vlabels.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"

int32_t deg_dataset_var_count()
{
    int32_t k = static_cast<int32_t>(ds_K);
    // Names lie in fixed slots of DS_NAME_SIZE bytes, variable v at slot v - 1. With ds_K = 5 and
    // one slot holding the marker the result is 4.
    for (uint32_t v = 1; v <= ds_K; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, DE_ESAMPLE_NAME) == 0) --k;
    return k;
}

int32_t deg_init(deGrid* g, bool editable)
{
    try {
        // While creating is set, deg_cell_changed builds no edit text, so nothing reads a cell
        // before the layout exists. Both ways out clear it again.
        g->creating = 1;
        g->if_text.clear();
        g->in_text.clear();
        g->filter_title.clear();
        g->edit_text.clear();
        g->obs_map.clear();
        g->filter_busy = 0;
        g->filter_allowed = 1;
        g->filter_pending = 0;
        g->nrows = static_cast<int32_t>(ds_N);
        g->vars_hidden = 0;
        g->obs_filtered = 0;
        g->move_queue_last = -1;
        g->needs_reload = 0;
        g->show_vlabels = 1;
        g->edit_keeps_text = 0;
        g->editable = editable ? 1 : 0;
        detv_track_all(g->tracked);
        g->all_vars_tracked = detv_count(g->tracked) == deg_dataset_var_count();
        g->top_row = g->left_col = 1;
        g->vis_cols = 1;
        g->vscroll_pos = 1;
        g->filter_keep_obs = 1;
        g->sel = de_sel{};
        g->cur = de_cell{};
        g->prev_cur = g->cur;
        // The widths' cap needs the stub's width, which the layout gives.
        deg_layout(g);
        deg_compute_col_widths(g);
        deg_layout(g);
        g->creating = 0;
        // Built directly because creating held deg_cell_changed back until now. It stays inside
        // the try, so running out of memory here also gives 909.
        g->edit_text = deg_cell_edit_text(g, 1, 1);
    } catch (const std::bad_alloc&) {
        g->creating = 0;
        return 909;
    }
    return 0;
}

int64_t deg_row_to_obs(const deGrid* g, int64_t row)
{
    if (row < 1) return 0;
    if (g->obs_filtered) {
        if (row <= g->nrows) return g->obs_map[static_cast<size_t>(row - 1)];
        // With N = 100 and 30 kept rows, row 30 reads obs_map[29], while row 31 gives 101, the
        // first observation past the data.
        return row - g->nrows + static_cast<int64_t>(ds_N);
    }
    return row;
}

int32_t deg_ncols(const deGrid* g) { return detv_count(g->tracked); }

int32_t deg_col_to_var(const deGrid* g, int64_t col)
{
    if (col < 1 || col > deg_ncols(g)) return 0;
    const int32_t v = detv_varnum(g->tracked, static_cast<int32_t>(col - 1));
    // A tracked number outside 1..ds_K also gives 0, so a caller that tests for 0 can index the
    // ds_ arrays with v - 1.
    return v >= 1 && v <= static_cast<int32_t>(ds_K) ? v : 0;
}

int32_t deg_set_qualifiers(deGrid* g, const std::string& if_text, const std::string& in_text)
{
    if (if_text.size() > DE_IF_MAX || in_text.size() > DE_IN_MAX) return err_rc(130);
    // A change asked for while the filter is being evaluated is dropped.
    if (g->filter_busy) return 0;
    g->if_text = if_text;
    g->in_text = in_text;
    g->filter_title = if_text;
    // The space goes in only between two texts: "if x>1" and "in 1/5" become "if x>1 in 1/5", and
    // either one alone stands without padding.
    if (!if_text.empty() && !in_text.empty()) g->filter_title += ' ';
    g->filter_title += in_text;
    if (deg_apply_filter(g)) deg_refresh(g, 7, nullptr, true);
    return 0;
}

int deg_run_command(deGrid* g, const char* line)
{
    // Set before the command is handed over, so it already holds if the command runs inside
    // submit; it stays set even when queuing fails.
    g->needs_reload = 1;
    if (g->ui.submit) return g->ui.submit(g->ui.ctx, line);
    return key_push_command(line, 0);
}

void deg_reset_to_all_vars(deGrid* g)
{
    g->obs_filtered = 0;
    g->vars_hidden = 0;
    g->filter_title.clear();
    g->if_text.clear();
    g->in_text.clear();
    detv_track_all(g->tracked);
    if (deg_apply_filter(g)) deg_refresh(g, 15, nullptr, true);
}

deg_var_facts deg_cur_var(const deGrid* g)
{
    deg_var_facts f;
    const int32_t v = deg_col_to_var(g, g->cur.col);
    if (!v) return f;
    const size_t i = static_cast<size_t>(v - 1);
    f.name = ds_nam + i * DS_NAME_SIZE;
    char label[321];
    // The label may lie in the local buffer; assigning it to the string copies it before the
    // buffer goes away.
    f.label = ds_get_varlabel(static_cast<uint32_t>(v), label);
    f.format = ds_fmt + i * DS_FMT_SIZE;
    f.type = dm_stype_name(ds_typ[i]);
    f.vlname = ds_lbl + i * DS_NAME_SIZE;
    return f;
}

void deg_cell_changed(deGrid* g)
{
    if (!g->editing && !g->creating) g->edit_text = deg_cell_edit_text(g, g->cur.col, g->cur.row);
}

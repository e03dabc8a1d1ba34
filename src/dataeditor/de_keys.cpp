/*
 * Turns keys, clicks and drag steps into changes of the current cell, the selection and the scroll
 * origin. Tab, Return and the unshifted navigation keys commit through dkc_commit before they
 * move, and a refused commit stops the move. With Shift, the navigation keys commit nothing and
 * stretch the selection from the current cell, which stays its fixed corner. Clicks and drags
 * record the cell last reached in anchor, by which the next drag step tells whether anything
 * changed.
 */
#include "dataeditor/de_keys.h"

#include <algorithm>

#include "dataeditor/de_cells.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"

namespace {

// At least 1 even with no variables, so the empty first column can still be current and clamps to
// K never fall below column 1.
int32_t dkc_kgrid(const deGrid* g) { return std::max(1, detv_count(g->tracked)); }

void dkc_beep(deGrid* g)
{
    if (g->ui.beep) g->ui.beep(g->ui.ctx);
}

// The selection as an ordered rectangle.
void dkc_norm(de_sel* s)
{
    if (s->c1 > s->c2) std::swap(s->c1, s->c2);
    if (s->r1 > s->r2) std::swap(s->r1, s->r2);
}

bool dkc_has_selection(const deGrid* g)
{
    const de_sel& s = g->sel;
    return !(s.kind == DE_SEL_CELL || (s.kind == DE_SEL_BLOCK && s.c1 == s.c2 && s.r1 == s.r2));
}

// The commit of a pending edit, then a move (or none with -1), held back
// while the edit's commands run; a refused edit moves nowhere.
de_commit dkc_commit(deGrid* g, int32_t direction)
{
    // Without an open edit the text is built afresh from the current cell, so the commit depends
    // on g->cur: callers must commit before they change it.
    const std::string text = g->editing ? g->edit_text : deg_cell_edit_text(g, g->cur.col, g->cur.row);
    return deg_commit_and_move(g, text, direction);
}

void dkc_cell_sel(deGrid* g) { g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row}; }

// The current cell's row and column stay put and the key moves the opposite edge. With the current
// row 5 and rows 5..8 selected, Up shrinks the selection to 5..7; from 5..5 it grows to 4..5.
void dkc_extend(deGrid* g, int32_t key, bool ctrl)
{
    de_sel s = g->sel;
    dkc_norm(&s);
    const int64_t cc = g->cur.col, cr = g->cur.row;
    const int64_t nrows = std::max(1, g->nrows), K = dkc_kgrid(g);
    const bool vertical = key == DE_KEY_UP || key == DE_KEY_DOWN;
    const bool horizontal = key == DE_KEY_LEFT || key == DE_KEY_RIGHT;
    // Whole columns have no upper or lower edge to move, so the key just scrolls and the selection
    // stays as it was. Whole rows do the same sideways.
    if (s.kind == DE_SEL_COLS && vertical) {
        if (key == DE_KEY_UP) deg_scroll_up(g);
        else deg_scroll_down(g);
        return;
    }
    if (s.kind == DE_SEL_ROWS && horizontal) {
        if (key == DE_KEY_LEFT) deg_scroll_left(g);
        else deg_scroll_right(g);
        return;
    }
    // A single cell becomes a one-cell block, which gives the code below edges to move.
    if (s.kind == DE_SEL_CELL) s = de_sel{DE_SEL_BLOCK, cc, cr, cc, cr};
    switch (key) {
    case DE_KEY_UP:
        // Ctrl takes everything from the first row to the current one and lets go of the part
        // below it: rows 5..8 around current row 5 become 1..5.
        if (ctrl) {
            s.r1 = 1, s.r2 = cr, g->top_row = 1;
        } else if (s.r2 == cr) {
            s.r1 = std::max<int64_t>(1, s.r1 - 1);
            g->anchor.row = static_cast<int32_t>(s.r1);
            if (s.r1 < g->top_row) deg_scroll_up(g);
        } else {
            --s.r2;
            g->anchor.row = static_cast<int32_t>(s.r2);
        }
        break;
    case DE_KEY_DOWN:
        if (ctrl) {
            s.r1 = cr, s.r2 = nrows, g->top_row = deg_top_for_last_row(g);
        } else if (s.r1 == cr) {
            s.r2 = std::min(nrows, s.r2 + 1);
            g->anchor.row = static_cast<int32_t>(s.r2);
            // The last laid-out row counts as not fully in view. With top_row 1 and 20 visible
            // rows, an edge at row 19 stays put and one at row 20 scrolls.
            if (s.r2 > g->top_row + g->vis_rows - 2) deg_scroll_down(g);
        } else {
            ++s.r1;
            g->anchor.row = static_cast<int32_t>(s.r1);
        }
        break;
    case DE_KEY_LEFT:
        if (ctrl) {
            s.c1 = 1, s.c2 = cc, g->left_col = 1;
        } else if (s.c2 == cc) {
            s.c1 = std::max<int64_t>(1, s.c1 - 1);
            g->anchor.col = static_cast<int32_t>(s.c1);
            if (s.c1 < g->left_col) deg_scroll_left(g);
        } else {
            --s.c2;
            g->anchor.col = static_cast<int32_t>(s.c2);
        }
        break;
    case DE_KEY_RIGHT:
        if (ctrl) {
            // Columns differ in width, so the left column that brings K into view has to be
            // fitted, not counted back as with rows.
            s.c1 = cc, s.c2 = K, g->left_col = deg_left_for_last_col(g);
        } else if (s.c1 == cc) {
            s.c2 = std::min(K, s.c2 + 1);
            g->anchor.col = static_cast<int32_t>(s.c2);
            if (s.c2 > g->left_col + g->vis_cols - 2) deg_scroll_right(g);
        } else {
            ++s.c1;
            g->anchor.col = static_cast<int32_t>(s.c1);
        }
        break;
    case DE_KEY_HOME:
        // Home always reaches for the first column; Ctrl adds the first row, except for whole
        // columns, which already cover every row.
        if (ctrl && (s.kind == DE_SEL_BLOCK || s.kind == DE_SEL_ROWS)) s.r1 = 1, s.r2 = cr, g->top_row = 1;
        s.c1 = 1, s.c2 = cc, g->left_col = 1;
        break;
    case DE_KEY_END:
        if (ctrl && (s.kind == DE_SEL_BLOCK || s.kind == DE_SEL_ROWS))
            s.r1 = cr, s.r2 = nrows, g->top_row = deg_top_for_last_row(g);
        s.c1 = cc, s.c2 = K, g->left_col = deg_left_for_last_col(g);
        break;
    case DE_KEY_PAGE_UP:
    case DE_KEY_PAGE_DOWN: {
        if (s.kind != DE_SEL_COLS) {
            // A page is one row less than what is visible. With 20 visible rows and only row 50
            // selected, Page Up selects 31..50. Unlike the arrows, a page key pins the far edge to
            // the current row first, so it can flip the selection to the other side.
            const int64_t step = std::max(1, g->vis_rows - 1);
            if (key == DE_KEY_PAGE_UP) {
                s.r2 = cr;
                s.r1 = std::max<int64_t>(1, s.r1 - step);
            } else {
                s.r1 = cr;
                s.r2 = std::min(nrows, s.r2 + step);
            }
        }
        // Stored before paging, and the return skips the common store below, which would overwrite
        // the selection after the page call.
        g->sel = s;
        if (key == DE_KEY_PAGE_UP) deg_page_up(g, false);
        else deg_page_down(g, false);
        return;
    }
    default: return;
    }
    g->sel = s;
}

}  // namespace

int32_t deg_top_for_last_row(const deGrid* g)
{
    // With 100 rows and 20 visible the top is 82, and 82 + 20 - 2 is row 100, the same bound the
    // downward extension scrolls by. Few rows, or none, give 1.
    return std::max(1, std::min(g->nrows, g->nrows - g->vis_rows + 2));
}

int32_t deg_left_for_last_col(const deGrid* g)
{
    const int32_t K = dkc_kgrid(g);
    return std::max(1, std::min(K, deg_fit_left(g, K)));
}

bool deg_drop_allowed(const deGrid* g)
{
    if (!g->editable || deg_dataset_var_count() < 1) return false;
    de_sel s = g->sel;
    // Works on an ordered copy, so a block passes whichever corner it was started from, and the
    // grid's own selection is untouched.
    dkc_norm(&s);
    if (s.kind == DE_SEL_COLS || s.kind == DE_SEL_ROWS) return true;
    return s.kind == DE_SEL_BLOCK && s.c1 == 1 && s.r1 == 1 && s.r2 == g->nrows && s.c2 == detv_count(g->tracked);
}

bool deg_key_command(deGrid* g, int32_t key, uint32_t flags, const de_key_ui* ui)
{
    // Backtab is folded into Tab with Shift, so one case serves both.
    if (key == DE_KEY_BACKTAB) key = DE_KEY_TAB, flags |= DE_MOD_SHIFT;
    const bool shift = flags & DE_MOD_SHIFT, ctrl = flags & DE_MOD_CONTROL;
    const int32_t K = dkc_kgrid(g);
    const bool had_sel = dkc_has_selection(g);
    if (!g->editable && (key == DE_KEY_DELETE || key == DE_KEY_FORWARD_DELETE)) {
        dkc_beep(g);
        return true;
    }
    bool ends_edit = true;
    // A commit that was refused ends the key: the cell and its edit stay.
    bool refused = false;
    // Returns true only when commands were submitted, which callers pass on as pending. A refusal
    // also returns false, so it is kept apart in refused.
    const auto commit = [g, &refused](int32_t direction) {
        const de_commit c = dkc_commit(g, direction);
        refused = c == DE_COMMIT_REFUSED;
        return c == DE_COMMIT_SUBMITTED;
    };
    switch (key) {
    case DE_KEY_TAB:
        if (!shift) {
            // Wraps from the last variable column or any empty column right of it. With 3
            // variables, Tab at column 3, row 4 goes to column 1 and queues a step down to row 5.
            // With a single row it moves right instead, into the empty columns.
            const bool wrap = g->nrows > 1 && g->cur.col >= detv_count(g->tracked) && detv_count(g->tracked) > 0;
            if (wrap) {
                // Committed without a move while g->cur still names the edited cell; after the
                // column change the text would go to the wrong cell.
                const bool pending = commit(-1);
                if (refused) break;
                g->cur.col = 1, g->left_col = 1;
                dkc_cell_sel(g);
                deg_queue_move(g, DE_DOWN, pending);
            } else commit(DE_RIGHT);
        } else if (g->cur.col == 1) {
            const bool pending = commit(-1);
            // In the first cell the edit is committed and the cell stays. Elsewhere in column 1
            // the move goes to the last column of the row above.
            if (!refused && g->cur.row > 1) {
                g->cur.col = K;
                g->left_col = std::max(1, std::min(K, deg_fit_left(g, K)));
                dkc_cell_sel(g);
                deg_queue_move(g, DE_UP, pending);
            }
        } else commit(DE_LEFT);
        break;
    case DE_KEY_RETURN: commit(shift ? DE_UP : DE_DOWN); break;
    case DE_KEY_ESCAPE:
        ends_edit = false;
        // Cleared first because deg_cell_changed leaves edit_text alone during an edit. The call
        // then replaces the typed text with the cell's own.
        g->editing = 0;
        g->edit_keeps_text = 0;
        deg_cell_changed(g);
        break;
    case DE_KEY_UP:
    case DE_KEY_DOWN:
    case DE_KEY_LEFT:
    case DE_KEY_RIGHT:
    case DE_KEY_HOME:
    case DE_KEY_END:
    case DE_KEY_PAGE_UP:
    case DE_KEY_PAGE_DOWN:
        if (shift) {
            // Extending keeps the selection: no commit, which would drop it.
            dkc_extend(g, key, ctrl);
            break;
        }
        if (key == DE_KEY_PAGE_UP || key == DE_KEY_PAGE_DOWN) {
            commit(-1);
            if (refused) break;
            dkc_cell_sel(g);
            if (key == DE_KEY_PAGE_UP) deg_page_up(g, true);
            else deg_page_down(g, true);
            // Repeated because paging may have moved the current cell, and the selection has to
            // follow it.
            dkc_cell_sel(g);
            break;
        }
        if (!ctrl && key != DE_KEY_HOME && key != DE_KEY_END) {
            commit(key == DE_KEY_UP ? DE_UP : key == DE_KEY_DOWN ? DE_DOWN : key == DE_KEY_LEFT ? DE_LEFT : DE_RIGHT);
            break;
        }
        commit(-1);
        if (refused) break;
        // Ctrl with an arrow jumps along one axis, Home and End alone change only the column, and
        // with Ctrl they change both: Ctrl+End with 8 variables and 100 rows lands on column 8,
        // row 100.
        if (key == DE_KEY_UP || (key == DE_KEY_HOME && ctrl)) g->cur.row = 1, g->top_row = 1;
        if (key == DE_KEY_DOWN || (key == DE_KEY_END && ctrl))
            g->cur.row = std::max(1, g->nrows), g->top_row = deg_top_for_last_row(g);
        if (key == DE_KEY_LEFT || key == DE_KEY_HOME) g->cur.col = 1, g->left_col = 1;
        if (key == DE_KEY_RIGHT || key == DE_KEY_END) g->cur.col = K, g->left_col = deg_left_for_last_col(g);
        dkc_cell_sel(g);
        deg_cell_changed(g);
        break;
    case DE_KEY_FORWARD_DELETE:
        // With more than one cell selected the key means dropping the selection, left to the
        // window's slot; a selection that fails the drop test, or an empty slot, beeps. Without a
        // selection it acts like Delete.
        if (had_sel) {
            if (deg_drop_allowed(g) && ui && ui->drop_selection) ui->drop_selection(ui->ctx);
            else dkc_beep(g);
            return true;
        }
        [[fallthrough]];
    case DE_KEY_DELETE:
        ends_edit = false;
        // Opens an edit with empty text, which a later commit takes as the cell's new content. In
        // an edit already open the text is left alone.
        if (!g->editing) g->edit_text.clear();
        g->editing = 1;
        break;
    default: return false;
    }
    // After a refusal editing stays set and edit_text keeps what was typed, so the user can
    // correct it in place.
    if (ends_edit && !refused) {
        g->editing = 0;
        g->edit_keeps_text = 0;
        deg_cell_changed(g);
    }
    deg_layout(g);
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    return true;
}

bool deg_click_cell(deGrid* g, double x, double y, bool extend, bool toggle)
{
    int32_t col = 0, row = 0;
    if (!deg_hit_test_abs(g, x, y, &col, &row)) return false;
    // The header's height follows from the text and its padding: margin 0, padding 3 and text
    // height 14 put its bottom at 21.
    const double header_bottom = g->top_margin + 2 * g->cell_pad + 1 + g->text_height;
    const double stub_edge = g->col_edges[0] + 1;
    const int64_t nrows = std::max(1, g->nrows), K = dkc_kgrid(g);
    // Only a plain click moves the current cell at once; with Shift or Ctrl it stays as the corner
    // the new selection is measured from.
    if (!extend && !toggle) g->cur = de_cell{col, row};
    // Must be cleared before deg_cell_changed below, or edit_text would keep the text of the cell
    // being left.
    g->editing = 0;
    g->edit_keeps_text = 0;
    const de_cell clicked{col, row};
    de_sel s = g->sel;
    dkc_norm(&s);
    if (y < header_bottom) {
        if (x < stub_edge) {
            g->cur = de_cell{1, 1};
            // The corner above the row stub selects the whole grid. It uses the same unclamped
            // counts that deg_drop_allowed compares with, so the test accepts it in edit mode when
            // there are variables.
            g->sel = de_sel{DE_SEL_BLOCK, 1, 1, detv_count(g->tracked), g->nrows};
            g->anchor = g->cur;
        } else if (extend) {
            g->sel = de_sel{DE_SEL_COLS, std::min<int64_t>(g->cur.col, col), 1, std::max<int64_t>(g->cur.col, col), nrows};
            g->anchor = clicked;
        } else if (toggle) {
            // The column range grows to take in the clicked column.
            if (s.kind != DE_SEL_BLOCK && s.kind != DE_SEL_COLS) s = de_sel{DE_SEL_COLS, g->cur.col, 1, g->cur.col, nrows};
            // The range has no gaps: with columns 2..4 selected, Ctrl-clicking 7 gives 2..7, and
            // clicking 3 changes nothing. A block keeps its rows.
            s.c1 = std::min<int64_t>(s.c1, col), s.c2 = std::max<int64_t>(s.c2, col);
            g->sel = s;
            g->anchor = clicked;
        } else {
            g->cur.col = col;
            g->sel = de_sel{DE_SEL_COLS, col, 1, col, nrows};
            g->anchor = clicked;
        }
    } else if (x < stub_edge) {
        // Ctrl has no meaning of its own in the stub: without Shift the clicked row becomes the
        // current one and the whole selection.
        if (extend)
            g->sel = de_sel{DE_SEL_ROWS, 1, std::min<int64_t>(g->cur.row, row), K, std::max<int64_t>(g->cur.row, row)};
        else {
            g->cur.row = row;
            g->sel = de_sel{DE_SEL_ROWS, 1, row, K, row};
        }
        g->anchor = clicked;
    } else {
        if (extend)
            g->sel = de_sel{DE_SEL_BLOCK, std::min<int64_t>(g->cur.col, col), std::min<int64_t>(g->cur.row, row),
                            std::max<int64_t>(g->cur.col, col), std::max<int64_t>(g->cur.row, row)};
        else if (toggle) {
            if (s.kind != DE_SEL_BLOCK && s.kind != DE_SEL_COLS) s = de_sel{DE_SEL_BLOCK, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
            s.c1 = std::min<int64_t>(s.c1, col), s.c2 = std::max<int64_t>(s.c2, col);
            // A block grows in both directions, while a column selection only widens, since its
            // rows already run the full height.
            if (s.kind == DE_SEL_BLOCK) s.r1 = std::min<int64_t>(s.r1, row), s.r2 = std::max<int64_t>(s.r2, row);
            g->sel = s;
        } else dkc_cell_sel(g);
        g->anchor = clicked;
    }
    deg_cell_changed(g);
    deg_layout(g);
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    return true;
}

bool deg_drag_select(deGrid* g, de_cell m)
{
    const int64_t nrows = std::max(1, g->nrows), K = dkc_kgrid(g);
    const int64_t cc = g->cur.col, cr = g->cur.row;
    // The kind set by the mouse-down decides what a drag extends. Row drags ignore sideways
    // movement and column drags ignore vertical movement, so such steps return false without a
    // redraw.
    switch (g->sel.kind) {
    case DE_SEL_ROWS:
        if (m.row == g->anchor.row) return false;
        g->sel = de_sel{DE_SEL_ROWS, 1, std::min<int64_t>(cr, m.row), K, std::max<int64_t>(cr, m.row)};
        break;
    case DE_SEL_COLS:
        if (m.col == g->anchor.col) return false;
        g->sel = de_sel{DE_SEL_COLS, std::min<int64_t>(cc, m.col), 1, std::max<int64_t>(cc, m.col), nrows};
        break;
    default:
        if (m.col == g->anchor.col && m.row == g->anchor.row) return false;
        // The current cell is the fixed corner: from column 3, row 5, dragging to column 1, row 8
        // selects columns 1..3 and rows 5..8.
        g->sel = de_sel{DE_SEL_BLOCK, std::min<int64_t>(cc, m.col), std::min<int64_t>(cr, m.row),
                        std::max<int64_t>(cc, m.col), std::max<int64_t>(cr, m.row)};
        // Dragging back to the starting cell gives a plain cell selection again instead of a
        // one-cell block.
        if (g->sel.c1 == g->sel.c2 && g->sel.r1 == g->sel.r2) dkc_cell_sel(g);
        break;
    }
    // Updated only after the comparison above, which needs the cell of the previous step.
    g->anchor = m;
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    return true;
}

/*
 * Turns the font metrics and the view's size into column edges and visible counts, and moves the
 * origin (left_col, top_row) and the current cell by them. deg_compute_col_widths fills the width
 * table, deg_layout adds it up into edges, and hit tests, paging and scrolling into view read the
 * result. A change of widths or origin therefore needs a new layout before those are used. The
 * scrolling steps set a clamped origin first and then go through deg_scrolled, which lays out
 * again and tells the window. All state lives in the deGrid record.
 */
#include "dataeditor/de_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/fmt.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "dataeditor/de_cells.h"
#include "dataeditor/de_grid.h"

namespace {

constexpr int DEG_NAME_COLS = 12;  // name columns a column's width makes room for

// Takes 64-bit values so that a sum can be clamped before it is narrowed. When hi is below lo, lo
// wins.
int32_t deg_clamp(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::max(lo, std::min(v, hi))); }

// An empty grid still has origin 1, so rows and columns stay 1-based.
int32_t deg_max_top(const deGrid* g) { return std::max(1, g->nrows); }
int32_t deg_max_left(const deGrid* g) { return std::max(1, deg_ncols(g)); }

// Kept as a double: vis_rows and the hit test use the fraction that row_pitch drops. A pad of 3
// and a text height of 14 give 21.
double deg_pitch(const deGrid* g) { return 2.0 * g->cell_pad + 1 + g->text_height; }

// After a step that moved the origin: geometry, the scroller's mirror and
// a redraw.
void deg_scrolled(deGrid* g)
{
    // Must come first, as it sets vscroll_range, which the position below is scaled by.
    deg_layout(g);
    if (g->nrows == 1) {
        g->vscroll_pos = 1;
    } else if (g->nrows > 1) {
        // Spreads top rows 1 to nrows over the scroller's range: row 51 of 101 gives 50 * 1.01 =
        // 50.5, cut to 50.
        const double pos = (g->top_row - 1) * (static_cast<double>(g->vscroll_range) / (g->nrows - 1));
        g->vscroll_pos = std::min(g->vscroll_range, static_cast<int32_t>(std::max(0.0, pos)));
    }
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
    if (g->ui.scrollbars) g->ui.scrollbars(g->ui.ctx);
}

}  // namespace

int32_t deg_col_width(const deGrid* g, int64_t col)
{
    if (col >= 1 && col <= static_cast<int64_t>(g->col_widths.size())) return g->col_widths[static_cast<size_t>(col - 1)];
    return DE_EMPTY_COL_WIDTH;
}

void deg_compute_col_widths(deGrid* g)
{
    const int32_t n = deg_ncols(g);
    g->col_widths.assign(static_cast<size_t>(n) + DE_EMPTY_COLS, DE_EMPTY_COL_WIDTH);
    const double cw = g->char_width;
    // Without a view there is nothing to fit into: no cap.
    int32_t limit = INT32_MAX;
    if (cw != 0 && g->view_width > 0) {
        // col_edges[0] is the stub width left by the last layout. With a view of 800, characters
        // of 8 and a stub of 56, the room is 720 - 57 - 16 = 647, so the cap is 80 characters.
        const double room = std::trunc(std::trunc(g->view_width - 10 * cw) - (g->col_edges[0] + 1)) - 2 * cw;
        limit = static_cast<int32_t>(room / cw);
        if (limit < 8) limit = 8;
    }
    for (int32_t c = 1; c <= n; ++c) {
        const int32_t v = deg_col_to_var(g, c);
        int32_t w = 0;
        if (v) {
            w = std::max(0, syn_fmt_width(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE));
            const char* name = ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE;
            const long len = static_cast<long>(strlen(name));
            const long named = u8_display_width(name, len) <= DEG_NAME_COLS ? len : u8_cols_to_bytes(name, len, DEG_NAME_COLS, 0);
            w = std::max<int32_t>(w, static_cast<int32_t>(named));
        }
        // A column without a variable arrives here with 0 and ends at 8 + 2 = 10, like the empty
        // ones.
        w = std::max(std::min(w, limit), 8);
        g->col_widths[static_cast<size_t>(c - 1)] = w + 2;
    }
}

void deg_layout(deGrid* g)
{
    const double wb = std::trunc(g->view_width), hb = std::trunc(g->view_height);
    g->cell_pad = std::max(3, static_cast<int32_t>(0.25 * g->text_height));
    g->top_margin = 0;
    g->header_height = static_cast<int32_t>(2 * g->cell_pad + g->text_height);
    // The header takes up one pitch of this count, so only vis_rows - 1 data rows show whole. A
    // height of 210 at pitch 21 gives 10: the header and 9 rows.
    g->vis_rows = static_cast<int32_t>(hb / deg_pitch(g));
    g->row_pitch = static_cast<int32_t>(deg_pitch(g));
    g->text_pad = g->cell_pad;
    // The last row has the highest observation number, since the filter's map is ascending, so its
    // width serves every row.
    g->stub_chars = g->nrows == 0 ? 4 : deg_obs_number_width(deg_row_to_obs(g, g->nrows)) + 3;
    g->col_edges[0] = g->stub_chars * g->char_width;
    g->vis_cols = 0;
    for (int i = 0; i < DE_VIS_COLS_MAX; ++i) {
        // Visible column i + 1 lies between col_edges[i] and col_edges[i + 1]. Every edge is
        // filled, also those beyond the view, because the hit test walks them.
        g->col_edges[i + 1] = deg_col_width(g, g->left_col + i) * g->char_width + g->col_edges[i] + 1;
        // A column cut off by the view's right side counts too, so the last visible one may be
        // partial.
        if (wb > g->col_edges[i] + 1) g->vis_cols = i + 1;
    }
    g->vscroll_range = g->nrows;
    deg_cell_changed(g);
}

bool deg_hit_test(const deGrid* g, double x, double y, int32_t* col, int32_t* row)
{
    if (x < 0 || y < g->top_margin) return false;
    int32_t i = 1;
    while (i <= DE_VIS_COLS_MAX && x > g->col_edges[i] - 1) ++i;
    // Rejects a column that would begin right of the view. The outputs are written only on
    // success.
    if (i > DE_VIS_COLS_MAX || g->view_width < g->col_edges[i - 1]) return false;
    const double p = deg_pitch(g);
    int32_t m = 1;
    while (m <= g->vis_rows && y > p * (m + 1) + g->top_margin - 1) ++m;
    if (m > g->vis_rows) return false;
    *col = i;
    *row = m;
    return true;
}

// The result is not limited to the data: it may name an empty cell past the last row or column.
bool deg_hit_test_abs(const deGrid* g, double x, double y, int32_t* col, int32_t* row)
{
    if (!deg_hit_test(g, x, y, col, row)) return false;
    *col += g->left_col - 1;
    *row += g->top_row - 1;
    return true;
}

void deg_scroll_left(deGrid* g)
{
    g->left_col = deg_clamp(g->left_col - 1, 1, deg_max_left(g));
    deg_scrolled(g);
}

void deg_scroll_right(deGrid* g)
{
    g->left_col = deg_clamp(g->left_col + 1, 1, deg_max_left(g));
    deg_scrolled(g);
}

void deg_scroll_up(deGrid* g)
{
    g->top_row = deg_clamp(g->top_row - 1, 1, deg_max_top(g));
    deg_scrolled(g);
}

void deg_scroll_down(deGrid* g)
{
    g->top_row = deg_clamp(g->top_row + 1, 1, deg_max_top(g));
    deg_scrolled(g);
}

void deg_page_up(deGrid* g, bool move)
{
    // A page is the number of whole rows, so paging down makes the partly shown row the first:
    // with vis_rows 10, top row 1 becomes 10.
    const int32_t step = std::max(1, g->vis_rows - 1);
    // A current cell out of view is first brought to the top row, so that it lands in the new
    // page.
    if (move && (g->cur.row < g->top_row || g->cur.row > g->top_row + g->vis_rows - 2)) g->cur.row = g->top_row;
    g->top_row = deg_clamp(g->top_row - step, 1, deg_max_top(g));
    if (move) g->cur.row = std::max(1, g->cur.row - step);
    deg_scrolled(g);
}

void deg_page_down(deGrid* g, bool move)
{
    const int32_t step = std::max(1, g->vis_rows - 1);
    if (move && (g->cur.row < g->top_row || g->cur.row > g->top_row + g->vis_rows - 2)) g->cur.row = g->top_row;
    // Widened before adding, so the sum cannot overflow ahead of the clamp.
    g->top_row = deg_clamp(static_cast<int64_t>(g->top_row) + step, 1, deg_max_top(g));
    if (move) g->cur.row = deg_clamp(static_cast<int64_t>(g->cur.row) + step, 1, deg_max_top(g));
    deg_scrolled(g);
}

void deg_page_left(deGrid* g, bool move)
{
    const int32_t step = std::max(1, g->vis_cols - 1);
    if (move && (g->cur.col < g->left_col || g->cur.col > g->left_col + g->vis_cols - 2)) g->cur.col = g->left_col;
    g->left_col = deg_clamp(g->left_col - step, 1, deg_max_left(g));
    if (move) g->cur.col = std::max(1, g->cur.col - step);
    deg_scrolled(g);
}

void deg_page_right(deGrid* g, bool move)
{
    const int32_t step = std::max(1, g->vis_cols - 1);
    if (move && (g->cur.col < g->left_col || g->cur.col > g->left_col + g->vis_cols - 2)) g->cur.col = g->left_col;
    g->left_col = deg_clamp(static_cast<int64_t>(g->left_col) + step, 1, deg_max_left(g));
    if (move) g->cur.col = deg_clamp(static_cast<int64_t>(g->cur.col) + step, 1, deg_max_left(g));
    deg_scrolled(g);
}

bool deg_wheel(deGrid* g, double dx, double dy)
{
    const int32_t top = g->top_row, left = g->left_col;
    if (dy != 0 && g->vscroll_range > 0) {
        // Rounding away from zero makes the smallest delta move one row; a positive one moves
        // towards row 1.
        const double d = dy > 0 ? std::ceil(dy) : std::floor(dy);
        const double t = deg_clamp(static_cast<int64_t>(g->top_row - d), 1, std::max(1, g->nrows));
        // While vscroll_range equals nrows this gives t back: 49 of 100 rows is 99 * 0.49 = 48.51,
        // cut to 48, plus 1.
        const double at = std::trunc((g->nrows - 1) * (t / g->vscroll_range)) + 1;
        g->top_row = deg_clamp(static_cast<int64_t>(at), 1, deg_max_top(g));
    }
    if (dx != 0) {
        const double d = dx > 0 ? std::ceil(dx) : std::floor(dx);
        g->left_col = deg_clamp(static_cast<int64_t>(g->left_col - d), 1, deg_max_left(g));
    }
    if (top == g->top_row && left == g->left_col) return false;
    deg_scrolled(g);
    return true;
}

void deg_vknob(deGrid* g, double value)
{
    if (g->vscroll_range < 1) return;
    const int32_t c = static_cast<int32_t>((g->vscroll_range - 1) * value + 1);
    if (c == g->vscroll_pos) return;
    g->vscroll_pos = c;
    const double at = std::trunc((g->nrows - 1) * (static_cast<double>(c) / g->vscroll_range)) + 1;
    g->top_row = deg_clamp(static_cast<int64_t>(at), 1, deg_max_top(g));
    // Not deg_scrolled, which would derive vscroll_pos from top_row again: position 50 of 100
    // would become 49, and a repeat of the same knob value would no longer be dropped above.
    deg_layout(g);
    if (g->ui.redraw) g->ui.redraw(g->ui.ctx);
}

void deg_hknob(deGrid* g, double value)
{
    const int32_t n = deg_ncols(g);
    const double e = (n - 1) * value + 1;
    if (e == g->left_col) return;
    g->left_col = deg_clamp(static_cast<int64_t>(e), 1, std::max(1, n));
    deg_scrolled(g);
}

deg_scroller deg_vscroller(const deGrid* g)
{
    deg_scroller s;
    if (g->vscroll_range < 2) return s;
    s.value = (g->top_row - 1) / static_cast<double>(g->vscroll_range - 1);
    // The page is added to the range because the last row can be scrolled to the top. 10 visible
    // rows over 90 give a knob of 0.1.
    s.knob = g->vis_rows / static_cast<double>(g->vscroll_range + g->vis_rows);
    s.enabled = s.knob < 1;
    return s;
}

deg_scroller deg_hscroller(const deGrid* g)
{
    deg_scroller s;
    const int32_t n = deg_ncols(g);
    if (n < 2) return s;
    s.value = (g->left_col - 1) / static_cast<double>(n - 1);
    s.knob = (g->vis_cols - 1) / static_cast<double>(n + g->vis_cols - 1);
    s.enabled = s.knob < 1;
    return s;
}

int32_t deg_fit_left(const deGrid* g, int32_t c)
{
    // Starts at the present origin, which stays if c already fits. With a stub of 56, columns of
    // 81 points and a view of 400, column 6 from origin 1 gives 3 (56 + 4 * 81 = 380). A column
    // left of the origin, or too wide for the view, becomes the origin itself.
    for (int32_t i = std::max(1, std::min(c, g->left_col)); i < c; ++i) {
        double w = g->col_edges[0];
        for (int32_t j = i; j <= c; ++j) w += deg_col_width(g, j) * g->char_width + 1;
        if (w <= g->view_width) return i;
    }
    return std::max(1, c);
}

void deg_show_current_cell(deGrid* g)
{
    // The last visible column may be partial, hence the 2; for rows it allows for the header.
    const bool col_in = g->cur.col >= g->left_col && g->cur.col <= g->left_col + g->vis_cols - 2;
    const bool row_in = g->cur.row >= g->top_row && g->cur.row <= g->top_row + g->vis_rows - 2;
    if (col_in && row_in) return;
    if (!col_in) {
        // Empty columns right of the data may be current too.
        g->left_col = deg_clamp(deg_fit_left(g, g->cur.col), 1, std::max(g->cur.col, 1));
    }
    if (!row_in) {
        g->cur.row = deg_clamp(g->cur.row, 1, std::max(1, g->nrows + std::max(1, g->vis_rows)));
        const int32_t last = g->top_row + g->vis_rows - 2;
        // Scrolls only as far as needed: with top row 1 and vis_rows 10, row 12 gives top row 4,
        // which shows 4 to 12 whole.
        if (g->cur.row < g->top_row) g->top_row = g->cur.row;
        else if (g->cur.row > last) g->top_row = std::max(1, g->cur.row - std::max(0, g->vis_rows - 2));
        g->top_row = deg_clamp(g->top_row, 1, deg_max_top(g));
        if (g->sel.kind == DE_SEL_ROWS || g->sel.kind == DE_SEL_BLOCK) g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
    }
    deg_scrolled(g);
}

void deg_move(deGrid* g, int32_t direction)
{
    switch (direction) {
    case DE_LEFT: g->cur.col = std::max(1, g->cur.col - 1); break;
    // No upper limit here, as empty cells past the data can be current. deg_show_current_cell
    // bounds the row once it leaves the view.
    case DE_RIGHT: ++g->cur.col; break;
    case DE_UP: g->cur.row = std::max(1, g->cur.row - 1); break;
    case DE_DOWN: ++g->cur.row; break;
    default: return;
    }
    g->sel = de_sel{DE_SEL_CELL, g->cur.col, g->cur.row, g->cur.col, g->cur.row};
    deg_show_current_cell(g);
    // Needed when the cell stayed in view, since deg_show_current_cell then returns without a
    // layout.
    deg_cell_changed(g);
}

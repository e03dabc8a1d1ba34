/*
 * Works out how the grid divides into printed pages, and makes and reads the short texts that name
 * a cell or a selection. One packing walk serves both the column page count and the list of
 * columns on a page, so the two cannot disagree. The total is row pages times column pages. Page
 * widths are measured in characters, heights in row pitches. For a grid that is null or still
 * being created, the print functions give 0, false or no change.
 */
#include "dataeditor/de_print.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/fmt.h"
#include "core/strutil.h"
#include "core/utf8.h"
#include "data/dataset.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_grid.h"
#include "interp/syntax/names.h"
#include "unicode/utf8text.h"

namespace {

bool dep_usable(const deGrid* g) { return g && !g->creating; }
int64_t dep_kgrid(const deGrid* g) { return detv_count(g->tracked); }

int32_t dep_width(const deGrid* g, int64_t col)
{
    // Columns count from 1, and one without a stored width takes the empty column's.
    return col >= 1 && col <= static_cast<int64_t>(g->col_widths.size()) ? g->col_widths[static_cast<size_t>(col - 1)]
                                                                           : DE_EMPTY_COL_WIDTH;
}

// The columns that print: the selected ones up to K_grid, or all.
void dep_print_columns(const deGrid* g, bool selection_only, int64_t* first, int64_t* last)
{
    const int64_t k = dep_kgrid(g);
    *first = 1;
    *last = k;
    if (!selection_only) return;
    // A selection may run either way, so its ends are ordered and then clipped to the last column:
    // 7 to 3 with 5 columns prints 3 to 5. Selected rows print with all columns. A single cell, or
    // a selection outside the data, gives the empty range 1 to 0.
    const de_sel& s = g->sel;
    if (s.kind == DE_SEL_ROWS) return;
    if (s.kind == DE_SEL_CELL || deg_print_sel_cols(g) == 0) {
        *first = 1;
        *last = 0;
        return;
    }
    *first = std::min(s.c1, s.c2);
    *last = std::min(std::max(s.c1, s.c2), k);
}

// Walks the column packing; calls page_done(page, first, last) for each
// page and stops when it returns true.
template <class F>
bool dep_pack(const deGrid* g, double page_w, bool selection_only, F page_done)
{
    const int32_t d = deg_print_data_width(g, page_w);
    int64_t first = 0, last = 0;
    dep_print_columns(g, selection_only, &first, &last);
    int32_t page = 0;
    // A start of 0 means no page is open. With d = 40 and widths 10, 15, 20, 50 and 8, the third
    // column would make 45, so page 1 is columns 1 and 2. The fourth would make 70, so page 2 is
    // column 3. It is itself too wide to share, so it becomes page 3, and column 5 is page 4.
    int64_t start = 0;
    int64_t sum = 0;
    for (int64_t c = first; c <= last; ++c) {
        const int32_t w = dep_width(g, c);
        if (start == 0 && w >= d) {
            if (page_done(++page, c, c)) return true;
            continue;
        }
        if (start != 0 && sum + w > d) {
            if (page_done(++page, start, c - 1)) return true;
            start = 0;
            sum = 0;
            // The column that closed the page must be tested again, since it may itself need a
            // page of its own.
            if (w >= d) {
                if (page_done(++page, c, c)) return true;
                continue;
            }
        }
        if (start == 0) start = c;
        sum += w;
    }
    // The last open page has no following column to close it.
    if (start != 0) return page_done(++page, start, last);
    return false;
}

std::string dep_count_text(int64_t n)
{
    char buf[64];
    fmt_to_str_n(buf, sizeof buf, "%20.0gc", static_cast<double>(n));
    // The format pads to 20 characters, which would otherwise show inside the selection text.
    str_trim(buf);
    return buf;
}

void dep_send(deGrid* g, const std::string& text)
{
    // An unchanged text is not sent again, so moves that end on the same text do not call the
    // window.
    if (g->creating || text == g->location_text) return;
    g->location_text = text;
    if (g->ui.location) g->ui.location(g->ui.ctx, text.c_str());
}

}  // namespace

bool deg_print_ready(const deGrid* g)
{
    return dep_usable(g) && dep_kgrid(g) > 0 && deg_print_sel_rows(g) > 0 && deg_print_sel_cols(g) > 0;
}

int64_t deg_print_sel_rows(const deGrid* g)
{
    if (!dep_usable(g)) return 0;
    const de_sel& s = g->sel;
    const int64_t r1 = std::min(s.r1, s.r2), r2 = std::max(s.r1, s.r2), c1 = std::min(s.c1, s.c2);
    switch (s.kind) {
    case DE_SEL_BLOCK:
    case DE_SEL_ROWS:
        // A selection wholly outside the data has no rows to print. One that runs past the end is
        // clipped: rows 8 to 15 of 10 give 10 - 8 + 1 = 3.
        if (r1 > g->nrows || (s.kind == DE_SEL_BLOCK && c1 > dep_kgrid(g))) return 0;
        if (r1 == g->nrows) return 1;
        return std::min<int64_t>(r2, g->nrows) - r1 + 1;
    case DE_SEL_COLS: return c1 > dep_kgrid(g) ? 0 : g->nrows;
    default: return 0;
    }
}

int32_t deg_print_sel_cols(const deGrid* g)
{
    if (!dep_usable(g)) return 0;
    const de_sel& s = g->sel;
    const int64_t k = dep_kgrid(g);
    const int64_t c1 = std::min(s.c1, s.c2), c2 = std::max(s.c1, s.c2), r1 = std::min(s.r1, s.r2);
    switch (s.kind) {
    case DE_SEL_BLOCK:
    case DE_SEL_COLS:
        // The same clipping for columns. A block below the last row counts as having none, so both
        // counts agree that it is empty.
        if (c1 > k || (s.kind == DE_SEL_BLOCK && r1 > g->nrows)) return 0;
        if (c1 == k) return 1;
        return static_cast<int32_t>(std::min(c2, k) - c1 + 1);
    case DE_SEL_ROWS: return static_cast<int32_t>(k);
    default: return 0;
    }
}

int64_t deg_print_last_row(const deGrid* g)
{
    if (!dep_usable(g)) return 0;
    const de_sel& s = g->sel;
    switch (s.kind) {
    case DE_SEL_BLOCK:
    case DE_SEL_ROWS:
        // An empty selection must give 0 here, or the clipping below would name the grid's last
        // row.
        if (deg_print_sel_rows(g) == 0) return 0;
        return std::min<int64_t>(std::max(s.r1, s.r2), g->nrows);
    case DE_SEL_COLS: return g->nrows;
    default: return 0;
    }
}

int32_t deg_print_rows_per_page(const deGrid* g, double page_h)
{
    if (!dep_usable(g)) return 0;
    const int32_t pitch = std::max(1, g->row_pitch);
    // One row's height is held back on each page: a height of 700 at a pitch of 20 gives 35 - 1 =
    // 34 rows. The result is at least 1, so the page count can divide by it.
    return std::max(1, static_cast<int32_t>(page_h / pitch) - 1);
}

int64_t deg_print_row_pages(const deGrid* g, double page_h, bool selection_only)
{
    if (!dep_usable(g)) return 0;
    const int64_t rows = selection_only ? deg_print_sel_rows(g) : g->nrows;
    const int64_t per = deg_print_rows_per_page(g, page_h);
    // Rounds up: 69 rows at 34 a page give (69 + 33) / 34 = 3. No rows still give one page.
    return std::max<int64_t>(1, (rows + per - 1) / per);
}

int32_t deg_print_data_width(const deGrid* g, double page_w)
{
    if (!dep_usable(g) || g->char_width <= 0) return 0;
    // The space left of the first column is taken off, each part cut to whole characters first. A
    // width of 800 with 8 per character and a first edge at 48 leaves 100 - 6 = 94.
    return static_cast<int32_t>(page_w / g->char_width) - static_cast<int32_t>(g->col_edges[0] / g->char_width);
}

int32_t deg_print_col_pages(const deGrid* g, double page_w, bool selection_only)
{
    if (!dep_usable(g)) return 0;
    int32_t pages = 0;
    // Returning false keeps the walk going to its end, so the last page number seen is the count.
    dep_pack(g, page_w, selection_only, [&](int32_t page, int64_t, int64_t) {
        pages = page;
        return false;
    });
    return std::max(1, pages);
}

int64_t deg_print_pages(const deGrid* g, double page_h, double page_w, bool selection_only)
{
    if (!dep_usable(g)) return 0;
    return deg_print_row_pages(g, page_h, selection_only) * deg_print_col_pages(g, page_w, selection_only);
}

bool deg_print_page_cols(const deGrid* g, double page_w, int32_t page, std::string* out, bool selection_only)
{
    out->clear();
    if (!dep_usable(g)) return false;
    // Pages count from 1. Columns 3 to 5 give "_3_4_5", and a page past the last leaves the text
    // empty and returns false.
    return dep_pack(g, page_w, selection_only, [&](int32_t p, int64_t first, int64_t last) {
        if (p != page) return false;
        for (int64_t c = first; c <= last; ++c) *out += "_" + std::to_string(c);
        return true;
    });
}

void deg_print_fit_title(const deGrid* g, double page_w, std::string* text)
{
    if (!dep_usable(g)) return;
    const int32_t d = deg_print_data_width(g, page_w);
    // With d = 20 a title may take 18 columns. A wider one keeps 15 and gets three dots, 18 again.
    // Width is measured in display columns while the cut is made in bytes, since a character may
    // take several bytes.
    const int32_t room = d >= 5 ? d - 2 : 3;
    const long n = static_cast<long>(text->size());
    if (u8_display_width(text->c_str(), n) <= room) return;
    if (d < 6) {
        *text = "...";
        return;
    }
    const long keep = std::max(0L, u8_prefix_for_cols(text->c_str(), n, d - 5));
    text->resize(static_cast<size_t>(keep));
    *text += "...";
}

std::string deg_location_text(const deGrid* g)
{
    // The number is the observation, not the grid row, and the two can differ under a filter.
    return deg_column_name(g, g->cur.col) + "[" + std::to_string(deg_row_to_obs(g, g->cur.row)) + "]";
}

std::string deg_selection_text(const deGrid* g)
{
    const de_sel& s = g->sel;
    // Both ends count, so rows 3 to 7 are 5, whichever way they were selected.
    const int64_t rows = std::abs(s.r2 - s.r1) + 1, cols = std::abs(s.c2 - s.c1) + 1;
    switch (s.kind) {
    case DE_SEL_BLOCK: return dep_count_text(rows) + "R x " + dep_count_text(cols) + "C";
    case DE_SEL_ROWS: return dep_count_text(rows) + "R";
    case DE_SEL_COLS: return dep_count_text(cols) + "C";
    default: return deg_location_text(g);
    }
}

void deg_update_location(deGrid* g)
{
    if (dep_usable(g)) dep_send(g, deg_location_text(g));
}

void deg_update_selection_text(deGrid* g)
{
    if (dep_usable(g)) dep_send(g, deg_selection_text(g));
}

double deg_stub_text_x(const deGrid* g, int32_t length, int32_t stub_chars)
{
    // Aligns the text right with one character free after it: 3 characters in a stub of 8 start at
    // (8 - 3 - 1) = 4 widths.
    return (stub_chars - length - 1) * g->char_width;
}

int32_t deg_cur_format_kind(const deGrid* g)
{
    const int32_t v = deg_col_to_var(g, g->cur.col);
    // A column without a variable has no format to read.
    if (v < 1) return 0;
    return syn_fmt_kind(ds_fmt + static_cast<size_t>(v - 1) * DS_FMT_SIZE);
}

deg_location deg_parse_location(const std::string& text)
{
    deg_location out;
    std::string name;
    std::string number;
    // "price[12]" and "price 12" both give a name and a number. A single word serves as both, and
    // the tests below drop the part that does not fit. "[12]" has an empty name and sets only the
    // observation.
    const size_t open = text.find('[');
    if (open != std::string::npos) {
        name = text.substr(0, open);
        const size_t close = text.find(']', open + 1);
        if (close != std::string::npos) number = text.substr(open + 1, close - open - 1);
    } else if (const size_t blank = text.find(' '); blank != std::string::npos) {
        name = text.substr(0, blank);
        number = text.substr(blank);
    } else {
        name = number = text;
    }
    // The number is the leading digits (after blanks and a sign).
    const char* p = str_skip_blanks(number.c_str());
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int64_t obs = 0;
    // The bound stops before another digit could overflow 64 bits, and the digits after it are
    // ignored.
    for (; *p >= '0' && *p <= '9' && obs < INT64_MAX / 10; ++p) obs = obs * 10 + (*p - '0');
    if (!negative && obs > 0) out.obs = obs;

    if (name.size() > 128) name.resize(128);
    // An unusable name still returns the observation found above.
    if (name.empty() || syn_check_name(name.c_str(), 0) != 0) return out;
    const int32_t k = deg_dataset_var_count();
    // Full names are tried before prefixes, so a variable named inc is found even when income
    // comes first. Among prefix matches the first variable wins.
    for (int32_t v = 1; v <= k && !out.var; ++v)
        if (strcmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, name.c_str()) == 0) out.var = v;
    for (int32_t v = 1; v <= k && !out.var; ++v)
        if (strncmp(ds_nam + static_cast<size_t>(v - 1) * DS_NAME_SIZE, name.c_str(), name.size()) == 0) out.var = v;
    return out;
}

/*
 * Keeps tables in a map by handle, each a row-major grid of cells with their content, style,
 * borders and spans, beside values that a layout writes back. Content, style and span setters name
 * a cell from 1, while the layout's setters and the readers count from 0; both end in the same
 * bounds check. A span is an anchor cell with its counts plus covered cells whose counts are 0.
 * Cells refer to paragraphs and nested tables by handle only, so a release must also clear those
 * references through pdf_store_cells_forget.
 */
#include "bridges/pdf/pdf_store_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "bridges/pdf/pdf_store_handles.h"

namespace {

// A text that owns its bytes behind one pointer (null when empty): a table
// of 65,535 x 50 cells holds four per cell.
class pdft_text {
public:
    pdft_text() = default;
    pdft_text(const pdft_text& o) { assign(o.c_str()); }
    // The moves are noexcept and only hand over the pointer, so moving a cell into a larger grid
    // copies no text and allocates nothing.
    pdft_text(pdft_text&&) noexcept = default;
    pdft_text& operator=(const pdft_text& o)
    {
        if (this != &o) assign(o.c_str());
        return *this;
    }
    pdft_text& operator=(pdft_text&&) noexcept = default;
    void assign(const char* s)
    {
        // Null and "" are both kept as a null pointer, so a cell without texts costs no
        // allocation; c_str turns it back into "".
        if (!s || !*s) {
            p_.reset();
            return;
        }
        const size_t n = strlen(s) + 1;
        // The new bytes are complete before the old ones go: s may point into this very text, and
        // a failed allocation leaves the old text in place.
        std::unique_ptr<char[]> q(new char[n]);
        memcpy(q.get(), s, n);
        p_ = std::move(q);
    }
    const char* c_str() const { return p_ ? p_.get() : ""; }

private:
    std::unique_ptr<char[]> p_;
};

// Index into border and border_color. Margins are kept in another order and the edge flags have
// their own PDF_EDGE_ indexes, so the three must not be mixed.
enum : int { PDFT_LEFT = 0, PDFT_TOP = 1, PDFT_RIGHT = 2, PDFT_BOTTOM = 3 };

// One cell. Small integer types keep it compact, as a big table holds millions of them.
// content_type decides which of text, image and content counts; the others keep what they were
// last given.
struct m_rtpdf_store_cellinfo_df {
    int32_t layout_flag = 1;
    int32_t layout_count = 0;
    int32_t layout_pair[2] = {1, 0};
    double layout_length = 0;
    double layout_point[2] = {0, 0};
    // A 0 marks a side that a span has put inside its block; pdft_block_reset brings all five
    // flags back to 1.
    int8_t edge[5] = {1, 1, 1, 1, 1};
    int8_t content_type = PDF_CELL_TEXT;
    int8_t halign = 0;
    // 5 is PDF_ALIGN_TOP.
    int8_t valign = 5;
    int32_t rowspan = 1, colspan = 1;
    // Handle of a paragraph or nested table, to be read only together with content_type: setting a
    // string or an image leaves an old handle here.
    int32_t content = -1;
    double margin[4] = {2, 2, 2, 2};  // top, left, bottom, right
    double border[4] = {1, 1, 1, 1};  // by PDFT_LEFT .. PDFT_BOTTOM
    // Colours in 16 bits: components are 0..255 (the writer refuses
    // others, which stay out of range when saturated).
    int16_t bgcolor[3] = {255, 255, 255};
    int16_t border_color[4][3] = {};  // by PDFT_LEFT .. PDFT_BOTTOM
    int32_t font_kind = 0, font_index = -1;
    double font_size = 0;
    int32_t style = 1;
    int16_t color[3] = {0, 0, 0};
    pdft_text font_path, font_name, text, image;

    // An anchor or plain cell has both counts at 1 or more; the span code sets both to 0 in the
    // cells it covers.
    bool covered() const { return rowspan == 0 || colspan == 0; }
};

struct m_rtpdf_table_rowinfo_df {
    double v[3] = {0, 0, 0};
};

// A table with its grid. rows_info has one entry per row, colwidths one per column and cells rows
// * columns; pdf_store_table_new and pdf_store_table_grow keep these sizes in step.
struct m_pdfstore_table_df {
    double x = 0, y = 0, height = 0;
    std::vector<m_rtpdf_table_rowinfo_df> rows_info;
    int32_t parent = -1;
    int32_t mark = 0;
    int32_t rows = 0, columns = 0;
    double width = 0, total_width = 0;
    std::vector<double> colwidths;
    std::vector<m_rtpdf_store_cellinfo_df> cells;
    // Also carries the alignment as a code, -1 or -2, when pdf_store_table_set_halignment wrote it
    // last.
    double indentation = 0;
    double width_fraction = 1;
    int32_t halign = 0;
    double space_above = 0, space_below = 0;

    m_rtpdf_store_cellinfo_df& at(int32_t r, int32_t c)
    {
        // No bounds check, so callers test inside() first. With 4 columns, row 2 and column 1 give
        // 1 + 2 * 4 = 9. The product is taken in size_t because it can pass the int32_t range.
        return cells[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(columns)];
    }
    bool inside(int32_t r, int32_t c) const { return r >= 0 && r < rows && c >= 0 && c < columns; }
};

// Ordered because pdf_store_next_handle reads the largest key from the end. A pointer from
// pdft_find stays valid while other tables come and go, but not past the release of its own table.
std::map<int32_t, m_pdfstore_table_df> pdft_tables;

m_pdfstore_table_df* pdft_find(int32_t t)
{
    auto it = pdft_tables.find(t);
    return it == pdft_tables.end() ? nullptr : &it->second;
}

template <class F>
int pdft_set(int32_t t, F set)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb) return 1;
    set(*tb);
    return 0;
}

// The cell at (r, c) counted from 0, or null.
m_rtpdf_store_cellinfo_df* pdft_cell0(int32_t t, int32_t r, int32_t c)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    return tb && tb->inside(r, c) ? &tb->at(r, c) : nullptr;
}

// The callback sees one cell only, so settings that also touch neighbours (border widths, spans)
// work on the table instead.
template <class F>
int pdft_cell_set0(int32_t t, int32_t r, int32_t c, F set)
{
    m_rtpdf_store_cellinfo_df* cell = pdft_cell0(t, r, c);
    if (!cell) return 1;
    set(*cell);
    return 0;
}

// The same for a cell named from 1.
template <class F>
int pdft_cell_set1(int32_t t, int32_t row, int32_t col, F set)
{
    return pdft_cell_set0(t, row - 1, col - 1, set);
}

int16_t pdft_component(int32_t v)
{
    // Clamped rather than cast, since a cast would wrap: 65536 would become 0, a valid component,
    // while here it becomes 32767 and stays out of range.
    return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

void pdft_rgb(int16_t* to, int32_t r, int32_t g, int32_t b)
{
    to[0] = pdft_component(r);
    to[1] = pdft_component(g);
    to[2] = pdft_component(b);
}

void pdft_rgb_out(const int16_t* from, double* to)
{
    for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// The side named by word: "all" gives -1; "top", "left", "bottom" theirs;
// any other word the right side.
int pdft_side(const char* word)
{
    // Tested first because strcmp cannot take null.
    if (!word) return PDFT_RIGHT;
    if (strcmp(word, "all") == 0) return -1;
    if (strcmp(word, "top") == 0) return PDFT_TOP;
    if (strcmp(word, "left") == 0) return PDFT_LEFT;
    if (strcmp(word, "bottom") == 0) return PDFT_BOTTOM;
    return PDFT_RIGHT;
}

// Two neighbours share a border, so the width is written to both: the right side of (0, 0) is also
// the left side of (0, 1). Whichever cell is set last decides the width for both. At the rim of
// the table there is no neighbour and only the cell's own side changes. r and c must be inside.
void pdft_border_one(m_pdfstore_table_df& tb, int32_t r, int32_t c, int side, double w)
{
    tb.at(r, c).border[side] = w;
    switch (side) {
    case PDFT_TOP:
        if (r > 0) tb.at(r - 1, c).border[PDFT_BOTTOM] = w;
        break;
    case PDFT_LEFT:
        if (c > 0) tb.at(r, c - 1).border[PDFT_RIGHT] = w;
        break;
    case PDFT_BOTTOM:
        if (r + 1 < tb.rows) tb.at(r + 1, c).border[PDFT_TOP] = w;
        break;
    default:
        if (c + 1 < tb.columns) tb.at(r, c + 1).border[PDFT_LEFT] = w;
        break;
    }
}

// 1 when every cell of the block rows x cols from (r, c) is uncovered.
bool pdft_block_free(m_pdfstore_table_df& tb, int32_t r, int32_t c, int32_t rows, int32_t cols)
{
    // Reads cells without a bounds check, so the block has to fit the table; pdft_span_check tests
    // that beforehand.
    for (int32_t i = r; i < r + rows; ++i)
        for (int32_t j = c; j < c + cols; ++j)
            if (tb.at(i, j).covered()) return false;
    return true;
}

// Undoes the block that the anchor at (r, c) spans now.
void pdft_block_reset(m_pdfstore_table_df& tb, int32_t r, int32_t c)
{
    const m_rtpdf_store_cellinfo_df& a = tb.at(r, c);
    // Copied before the loops because a refers to the first cell they reset; read through a, the
    // counts would drop to 1 at once and the rest of the block would stay covered.
    const int32_t rows = a.rowspan, cols = a.colspan;
    for (int32_t i = r; i < r + rows && i < tb.rows; ++i)
        for (int32_t j = c; j < c + cols && j < tb.columns; ++j) {
            m_rtpdf_store_cellinfo_df& cell = tb.at(i, j);
            cell.rowspan = 1;
            cell.colspan = 1;
            // Filling with the byte 1 sets each flag to 1 only because the flags are one byte
            // wide.
            memset(cell.edge, 1, sizeof cell.edge);
        }
}

// The checks every span shares: the table, the anchor, the counts and the
// extent. 0 to go on, else the result to give (-1 for "refused, 0").
int pdft_span_check(m_pdfstore_table_df* tb, int32_t r, int32_t c, int32_t rows, int32_t cols)
{
    if (!tb || !tb->inside(r, c) || rows < 1 || cols < 1) return 1;
    // Written as a subtraction so that a huge count cannot overflow r + rows. With 5 rows and r =
    // 3, up to 2 rows pass.
    if (rows > tb->rows - r || cols > tb->columns - c) return 1;
    // Cells the anchor covers already count too: a cell spanning 2 rows cannot go straight to 3,
    // but a count of 1 looks at the anchor alone and passes.
    return pdft_block_free(*tb, r, c, rows, cols) ? 0 : -1;
}

// Makes (r, c) span n rows of one column, after pdft_span_check has passed. The anchor's old block
// is undone first, which also drops a column span it had. With n = 3 from row 0, row 1 loses its
// top and bottom flags and row 2 only its top, as its bottom closes the block. With n = 1 the cell
// simply becomes a plain one again.
int pdft_rowspan(m_pdfstore_table_df& tb, int32_t r, int32_t c, int32_t n)
{
    pdft_block_reset(tb, r, c);
    tb.at(r, c).rowspan = n;
    tb.at(r, c).colspan = 1;
    for (int32_t i = r + 1; i < r + n; ++i) {
        m_rtpdf_store_cellinfo_df& cell = tb.at(i, c);
        cell.rowspan = 0;
        cell.colspan = 0;
        cell.edge[PDF_EDGE_TOP] = 0;
        if (i < r + n - 1) cell.edge[PDF_EDGE_BOTTOM] = 0;
    }
    return 0;
}

// The same across columns, with the left and right flags. PDF_EDGE_HSTART is cleared as well in
// every covered cell, which a row span leaves alone.
int pdft_colspan(m_pdfstore_table_df& tb, int32_t r, int32_t c, int32_t n)
{
    pdft_block_reset(tb, r, c);
    tb.at(r, c).rowspan = 1;
    tb.at(r, c).colspan = n;
    for (int32_t j = c + 1; j < c + n; ++j) {
        m_rtpdf_store_cellinfo_df& cell = tb.at(r, j);
        cell.rowspan = 0;
        cell.colspan = 0;
        cell.edge[PDF_EDGE_HSTART] = 0;
        cell.edge[PDF_EDGE_LEFT] = 0;
        if (j < c + n - 1) cell.edge[PDF_EDGE_RIGHT] = 0;
    }
    return 0;
}

int32_t pdft_int(double v)
{
    // Converting a double outside the int32_t range is undefined, so such values give 0, and so
    // does NaN, which fails both comparisons. The bounds lie one beyond the range because the cast
    // drops the fraction: 2147483647.5 still gives 2147483647, and -7.9 gives -7.
    if (!(v > std::numeric_limits<int32_t>::min() - 1.0 && v < std::numeric_limits<int32_t>::max() + 1.0)) return 0;
    return static_cast<int32_t>(v);
}

}  // namespace

// Gives the new handle, or -4 when a count is below 1 or memory runs out. The table is built as a
// local and moved into the map last, so a failure while building leaves no half-made table behind.
int32_t pdf_store_table_new(int32_t rows, int32_t columns)
{
    if (rows < 1 || columns < 1) return -4;
    const int32_t h = pdf_store_next_handle(pdft_tables, PDF_STORE_TABLE_LIMIT);
    try {
        m_pdfstore_table_df tb;
        tb.rows = rows;
        tb.columns = columns;
        tb.rows_info.resize(static_cast<size_t>(rows));
        // Equal shares of the width: 4 columns get 0.25 each.
        tb.colwidths.assign(static_cast<size_t>(columns), 1.0 / columns);
        tb.cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
        pdft_tables.emplace(h, std::move(tb));
    } catch (const std::bad_alloc&) {
        return -4;
    } catch (const std::length_error&) {
        return -4;
    }
    return h;
}

// Adds rows at the bottom and columns at the right, keeping existing cells at their row and
// column. Gives t, -1 for bad arguments or -4 when memory runs out. The caller also states how
// many cells this adds, as a cross-check: a 3 x 2 table grown by one row and one column becomes 4
// x 3, so cells must be 12 - 6 = 6.
int32_t pdf_store_table_grow(int32_t t, int32_t cells, int32_t rows, int32_t columns)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb || rows < 0 || columns < 0) return -1;
    // Tested before the sums below, which would otherwise overflow.
    if (rows > std::numeric_limits<int32_t>::max() - tb->rows ||
        columns > std::numeric_limits<int32_t>::max() - tb->columns)
        return -1;
    const int32_t nr = tb->rows + rows, nc = tb->columns + columns;
    // Worked out in 64 bits, where the product of two int32_t values fits.
    const int64_t added = int64_t{nr} * nc - int64_t{tb->rows} * tb->columns;
    if (added != cells) return -1;
    try {
        // A new grid is needed because a cell's position depends on the column count; resizing the
        // old vector would shift cells into other rows.
        std::vector<m_rtpdf_store_cellinfo_df> grid(static_cast<size_t>(nr) * static_cast<size_t>(nc));
        for (int32_t r = 0; r < tb->rows; ++r)
            for (int32_t c = 0; c < tb->columns; ++c)
                grid[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(nc)] = std::move(tb->at(r, c));
        std::vector<double> widths = tb->colwidths;
        // New columns throw away the widths set before and share the width equally again, so
        // column widths are set after the last growth. Adding only rows keeps them.
        if (columns > 0) widths.assign(static_cast<size_t>(nc), 1.0 / nc);
        // Reserved ahead so that the resize after the swap needs no memory.
        tb->rows_info.reserve(static_cast<size_t>(nr));
        tb->cells = std::move(grid);
        tb->colwidths = std::move(widths);
        tb->rows_info.resize(static_cast<size_t>(nr));
    } catch (const std::bad_alloc&) {
        return -4;
    } catch (const std::length_error&) {
        return -4;
    }
    // Changed last, because at() works with the old column count while the cells are being moved.
    tb->rows = nr;
    tb->columns = nc;
    return t;
}

bool pdf_store_table_exists(int32_t t)
{
    return pdft_find(t) != nullptr;
}

int pdf_store_table_set_widthpercent(int32_t t, double fraction)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.width_fraction = fraction; });
}

int pdf_store_table_set_totalwidth(int32_t t, double points)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.total_width = points; });
}

int pdf_store_table_set_width(int32_t t, double points)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.width = points; });
}

int pdf_store_table_set_columnwidths(int32_t t, int32_t count, const double* fractions)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    // The count must match the columns exactly, which keeps colwidths at one entry per column.
    if (!tb || count != tb->columns || !fractions) return 1;
    tb->colwidths.assign(fractions, fractions + count);
    return 0;
}

int pdf_store_table_set_halignment(int32_t t, int32_t code)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) {
        tb.halign = code;
        // Replaces any indentation set before: 0 for left, -1 for centre, -2 for every other code.
        // A distance of the caller's own has to be set after the alignment.
        tb.indentation = code == PDF_ALIGN_LEFT ? 0 : code == PDF_ALIGN_CENTER ? -1 : -2;
    });
}

int pdf_store_table_set_indentation(int32_t t, double points)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.indentation = points; });
}

int pdf_store_table_set_borderwidth(int32_t t, double width)
{
    // Overwrites all four sides of every cell, so widths for single cells go after it. Cells added
    // by a later growth start at the default 1 again.
    return pdft_set(t, [&](m_pdfstore_table_df& tb) {
        for (m_rtpdf_store_cellinfo_df& cell : tb.cells)
            for (double& b : cell.border) b = width;
    });
}

int pdf_store_table_set_bordercolor(int32_t t, int32_t r, int32_t g, int32_t b)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) {
        for (m_rtpdf_store_cellinfo_df& cell : tb.cells)
            for (int16_t* side : cell.border_color) pdft_rgb(side, r, g, b);
    });
}

int pdf_store_table_set_topspacing(int32_t t, double points)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.space_above = points; });
}

int pdf_store_table_set_bottomspacing(int32_t t, double points)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.space_below = points; });
}

int pdf_store_table_set_position(int32_t t, double x, double y)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) {
        // Each coordinate is taken only when above 0, so x = 0 and y = 50 moves the table down and
        // leaves x as it was.
        if (x > 0) tb.x = x;
        if (y > 0) tb.y = y;
    });
}

int pdf_store_table_set_parent(int32_t t, int32_t parent)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.parent = parent; });
}

int pdf_store_table_set_height(int32_t t, double points)
{
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.height = points; });
}

int pdf_store_table_set_mark(int32_t t, double value)
{
    // Fractions are dropped, and a value that fits no int32_t is stored as 0.
    return pdft_set(t, [&](m_pdfstore_table_df& tb) { tb.mark = pdft_int(value); });
}

int pdf_store_table_set_row(int32_t t, int32_t r, double a, double b, double c)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb || r < 0 || r >= tb->rows) return 1;
    double* v = tb->rows_info[static_cast<size_t>(r)].v;
    // A negative argument leaves its value alone, so (-1, 12, -1) changes the second one only.
    if (a >= 0) v[0] = a;
    if (b >= 0) v[1] = b;
    if (c >= 0) v[2] = c;
    return 0;
}

void pdf_store_table_release(int32_t t)
{
    if (t < 0) {
        // No references need clearing here, as the cells that could hold a table went with the
        // map.
        pdft_tables.clear();
        return;
    }
    if (pdft_tables.erase(t) == 0) return;
    // Tables nested in the released one stay in the store; only their parent link is cleared,
    // along with the cells elsewhere that held it.
    pdf_store_cells_forget(PDF_CELL_TABLE, t);
}

// Turns cells that held the given paragraph or table back into text cells; a negative handle
// matches every cell of that kind. The cell's stored text is not touched. It walks every cell of
// every table, so its cost grows with the whole store.
void pdf_store_cells_forget(int32_t what, int32_t handle)
{
    for (auto& kv : pdft_tables) {
        m_pdfstore_table_df& tb = kv.second;
        if (what == PDF_CELL_TABLE && tb.parent == handle) tb.parent = -1;
        for (m_rtpdf_store_cellinfo_df& cell : tb.cells)
            if (cell.content_type == what && (handle < 0 || cell.content == handle)) {
                cell.content_type = PDF_CELL_TEXT;
                cell.content = -1;
            }
    }
}

void pdf_store_table_dims(int32_t t, int32_t* rows, int32_t* columns)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    // The outputs stay untouched for an unknown table, so the caller gives them a value
    // beforehand.
    if (!tb) return;
    if (rows) *rows = tb->rows;
    if (columns) *columns = tb->columns;
}

int pdf_store_table_position(int32_t t, double* x, double* y)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb) return 1;
    if (x) *x = tb->x;
    if (y) *y = tb->y;
    return 0;
}

int32_t pdf_store_table_parent(int32_t t)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    return tb ? tb->parent : -1;
}

double pdf_store_table_height(int32_t t)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    return tb ? tb->height : 0;
}

int32_t pdf_store_table_mark(int32_t t)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    return tb ? tb->mark : 0;
}

int pdf_store_table_row(int32_t t, int32_t r, double* a, double* b, double* c)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb || r < 0 || r >= tb->rows) return 1;
    const double* v = tb->rows_info[static_cast<size_t>(r)].v;
    if (a) *a = v[0];
    if (b) *b = v[1];
    if (c) *c = v[2];
    return 0;
}

double pdf_store_table_colwidth(int32_t t, int32_t c)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb || c < 0 || c >= tb->columns) return 0;
    return tb->colwidths[static_cast<size_t>(c)];
}

int pdf_store_table_get(int32_t t, pdf_store_table_info* out)
{
    const m_pdfstore_table_df* tb = pdft_find(t);
    if (!tb) return 1;
    out->rows = tb->rows;
    out->columns = tb->columns;
    out->total_width = tb->total_width;
    out->width = tb->width;
    out->height = tb->height;
    out->indentation = tb->indentation;
    out->width_fraction = tb->width_fraction;
    out->halign = tb->halign;
    out->space_above = tb->space_above;
    out->space_below = tb->space_below;
    out->x = tb->x;
    out->y = tb->y;
    out->parent = tb->parent;
    out->mark = tb->mark;
    return 0;
}

int pdf_store_cell_set_string(int32_t t, int32_t row, int32_t col, const char* text)
{
    // A null text empties the cell. An image path or handle given earlier stays stored but no
    // longer counts, since content_type now says text.
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) {
        cell.text.assign(text);
        cell.content_type = PDF_CELL_TEXT;
    });
}

int pdf_store_cell_set_image(int32_t t, int32_t row, int32_t col, const char* path)
{
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) {
        cell.image.assign(path);
        cell.content_type = PDF_CELL_IMAGE;
    });
}

// Nests one table in a cell of another. All checks come before the first write, so a refusal
// changes neither table.
int pdf_store_cell_set_table(int32_t t, int32_t row, int32_t col, int32_t nested)
{
    m_rtpdf_store_cellinfo_df* cell = pdft_cell0(t, row - 1, col - 1);
    m_pdfstore_table_df* inner = pdft_find(nested);
    if (!cell || !inner) return 1;
    // A table may not sit inside itself, however deep: nested must not be
    // t or any table t sits in. The walk is bounded in case parents that
    // the layout wrote form a loop.
    size_t steps = pdft_tables.size() + 1;
    // With table 1 inside table 0, putting 0 into a cell of 1 goes from 1 up to 0, meets nested
    // and is refused. Starting at t itself also catches a table put into its own cell.
    for (int32_t up = t; up >= 0 && steps > 0; up = pdf_store_table_parent(up), --steps)
        if (up == nested) return 1;
    cell->content = nested;
    cell->content_type = PDF_CELL_TABLE;
    // The walk above follows this link, so without it a deeper loop would not be noticed.
    inner->parent = t;
    return 0;
}

int pdf_store_cell_set_paragraph(int32_t t, int32_t row, int32_t col, int32_t paragraph)
{
    // The handle is stored without looking the paragraph up; it lives in a separate map.
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) {
        cell.content = paragraph;
        cell.content_type = PDF_CELL_PARAGRAPH;
    });
}

int pdf_store_cell_set_rowspan(int32_t t, int32_t row, int32_t col, int32_t n)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    const int rc = pdft_span_check(tb, row - 1, col - 1, n, 1);
    // A block that meets a covered cell gives 0 like a success, with nothing changed, so the
    // result alone does not tell whether the span was made.
    if (rc) return rc < 0 ? 0 : rc;
    return pdft_rowspan(*tb, row - 1, col - 1, n);
}

int pdf_store_cell_set_colspan(int32_t t, int32_t row, int32_t col, int32_t n)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    const int rc = pdft_span_check(tb, row - 1, col - 1, 1, n);
    if (rc) return rc < 0 ? 0 : rc;
    return pdft_colspan(*tb, row - 1, col - 1, n);
}

int pdf_store_cell_set_span(int32_t t, int32_t row, int32_t col, int32_t rows, int32_t cols)
{
    m_pdfstore_table_df* tb = pdft_find(t);
    const int32_t r = row - 1, c = col - 1;
    const int rc = pdft_span_check(tb, r, c, rows, cols);
    if (rc) return rc < 0 ? 0 : rc;
    // Leaves a span the anchor already has as it is. To undo one, set a row or column span of 1
    // instead.
    if (rows == 1 && cols == 1) return 0;
    if (cols == 1) return pdft_rowspan(*tb, r, c, rows);
    if (rows == 1) return pdft_colspan(*tb, r, c, cols);
    pdft_block_reset(*tb, r, c);
    tb->at(r, c).rowspan = rows;
    tb->at(r, c).colspan = cols;
    // Only the block's first row is concerned, and the anchor keeps its flag.
    for (int32_t j = c + 1; j < c + cols; ++j) tb->at(r, j).edge[PDF_EDGE_HSTART] = 0;
    for (int32_t i = r; i < r + rows; ++i)
        for (int32_t j = c; j < c + cols; ++j) {
            // The anchor keeps the counts just set and all its flags. For 2 rows by 3 columns at
            // (0, 0), cell (0, 1) keeps only its top flag, (1, 0) its left and bottom and (1, 2)
            // its right and bottom, so among the covered cells only flags on the outline remain,
            // apart from PDF_EDGE_HSTART.
            if (i == r && j == c) continue;
            m_rtpdf_store_cellinfo_df& cell = tb->at(i, j);
            cell.rowspan = 0;
            cell.colspan = 0;
            if (i < r + rows - 1) cell.edge[PDF_EDGE_BOTTOM] = 0;
            if (i > r) cell.edge[PDF_EDGE_TOP] = 0;
            if (j < c + cols - 1) cell.edge[PDF_EDGE_RIGHT] = 0;
            if (j > c) cell.edge[PDF_EDGE_LEFT] = 0;
        }
    return 0;
}

int pdf_store_cell_set_halignment(int32_t t, int32_t row, int32_t col, int32_t code)
{
    return pdft_cell_set1(t, row, col,
                          [&](m_rtpdf_store_cellinfo_df& cell) { cell.halign = static_cast<int8_t>(code); });
}

int pdf_store_cell_set_valignment(int32_t t, int32_t row, int32_t col, int32_t code)
{
    return pdft_cell_set1(t, row, col,
                          [&](m_rtpdf_store_cellinfo_df& cell) { cell.valign = static_cast<int8_t>(code); });
}

int pdf_store_cell_set_bgcolor(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b)
{
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) { pdft_rgb(cell.bgcolor, r, g, b); });
}

int pdf_store_cell_set_borderwidth(int32_t t, int32_t row, int32_t col, const char* side, double width)
{
    // Works on the table rather than through pdft_cell_set1 because the cells next to this one
    // change too.
    m_pdfstore_table_df* tb = pdft_find(t);
    const int32_t r = row - 1, c = col - 1;
    if (!tb || !tb->inside(r, c)) return 1;
    const int s = pdft_side(side);
    if (s >= 0) {
        pdft_border_one(*tb, r, c, s, width);
    } else {
        for (int k : {PDFT_LEFT, PDFT_TOP, PDFT_RIGHT, PDFT_BOTTOM}) pdft_border_one(*tb, r, c, k, width);
    }
    return 0;
}

int pdf_store_cell_set_margin(int32_t t, int32_t row, int32_t col, const char* side, double width)
{
    // Margins belong to one cell, so unlike border widths no neighbour follows.
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) {
        // The margins are kept top, left, bottom, right.
        switch (pdft_side(side)) {
        case -1:
            for (double& m : cell.margin) m = width;
            break;
        case PDFT_TOP:
            cell.margin[0] = width;
            break;
        case PDFT_LEFT:
            cell.margin[1] = width;
            break;
        case PDFT_BOTTOM:
            cell.margin[2] = width;
            break;
        // The right side, and with it a null or unknown word.
        default:
            cell.margin[3] = width;
            break;
        }
    });
}

int pdf_store_cell_set_font(int32_t t, int32_t row, int32_t col, const char* path, const char* name, int32_t kind,
                            int32_t index, int32_t style)
{
    // Null paths and names end up empty. The whole style word is replaced, while size and colour
    // are left alone.
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) {
        cell.font_path.assign(path);
        cell.font_name.assign(name);
        cell.font_kind = kind;
        cell.font_index = index;
        cell.style = style;
    });
}

int pdf_store_cell_set_fontsize(int32_t t, int32_t row, int32_t col, double size)
{
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) { cell.font_size = size; });
}

int pdf_store_cell_set_color(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b)
{
    return pdft_cell_set1(t, row, col, [&](m_rtpdf_store_cellinfo_df& cell) { pdft_rgb(cell.color, r, g, b); });
}

// From here on the setters take r and c from 0: (0, 0) is the cell that pdf_store_cell_set_string
// calls (1, 1).
int pdf_store_cell_set_flag(int32_t t, int32_t r, int32_t c, int32_t v)
{
    return pdft_cell_set0(t, r, c, [&](m_rtpdf_store_cellinfo_df& cell) { cell.layout_flag = v; });
}

int pdf_store_cell_set_count(int32_t t, int32_t r, int32_t c, int32_t v)
{
    return pdft_cell_set0(t, r, c, [&](m_rtpdf_store_cellinfo_df& cell) { cell.layout_count = v; });
}

int pdf_store_cell_set_length(int32_t t, int32_t r, int32_t c, double v)
{
    return pdft_cell_set0(t, r, c, [&](m_rtpdf_store_cellinfo_df& cell) { cell.layout_length = v; });
}

int pdf_store_cell_set_pair(int32_t t, int32_t r, int32_t c, int32_t a, int32_t b)
{
    return pdft_cell_set0(t, r, c, [&](m_rtpdf_store_cellinfo_df& cell) {
        cell.layout_pair[0] = a;
        cell.layout_pair[1] = b;
    });
}

int pdf_store_cell_set_point(int32_t t, int32_t r, int32_t c, double a, double b)
{
    return pdft_cell_set0(t, r, c, [&](m_rtpdf_store_cellinfo_df& cell) {
        cell.layout_point[0] = a;
        cell.layout_point[1] = b;
    });
}

int pdf_store_cell_set_content(int32_t t, int32_t r, int32_t c, int32_t handle)
{
    // Changes the handle alone; content_type and a nested table's parent link stay as they were.
    return pdft_cell_set0(t, r, c, [&](m_rtpdf_store_cellinfo_df& cell) { cell.content = handle; });
}

const char* pdf_store_cell_text(int32_t t, int32_t r, int32_t c)
{
    const m_rtpdf_store_cellinfo_df* cell = pdft_cell0(t, r, c);
    // Null means there is no such cell, while a cell without text gives "". The bytes belong to
    // the cell and last until its text is set again or the table is released.
    return cell ? cell->text.c_str() : nullptr;
}

int pdf_store_cell_font(int32_t t, int32_t r, int32_t c, pdf_store_cell_font_info* out)
{
    const m_rtpdf_store_cellinfo_df* cell = pdft_cell0(t, r, c);
    if (!cell) return 1;
    out->font_path = cell->font_path.c_str();
    out->font_name = cell->font_name.c_str();
    out->font_kind = cell->font_kind;
    out->font_index = cell->font_index;
    out->font_size = cell->font_size;
    out->style = cell->style;
    pdft_rgb_out(cell->color, out->color);
    return 0;
}

// Reads a covered cell like any other; its rowspan and colspan of 0 tell the caller that an anchor
// elsewhere owns the space.
int pdf_store_cell_get(int32_t t, int32_t r, int32_t c, pdf_store_cell_info* out)
{
    const m_rtpdf_store_cellinfo_df* cell = pdft_cell0(t, r, c);
    if (!cell) return 1;
    out->content_type = cell->content_type;
    out->halign = cell->halign;
    out->valign = cell->valign;
    out->rowspan = cell->rowspan;
    out->colspan = cell->colspan;
    // Margins go by their own order (top, left, bottom, right), not by the PDFT_ side numbers used
    // for the borders below.
    out->margin_top = cell->margin[0];
    out->margin_left = cell->margin[1];
    out->margin_bottom = cell->margin[2];
    out->margin_right = cell->margin[3];
    out->border_left = cell->border[PDFT_LEFT];
    out->border_right = cell->border[PDFT_RIGHT];
    out->border_top = cell->border[PDFT_TOP];
    out->border_bottom = cell->border[PDFT_BOTTOM];
    pdft_rgb_out(cell->bgcolor, out->bgcolor);
    pdft_rgb_out(cell->border_color[PDFT_LEFT], out->border_color_left);
    pdft_rgb_out(cell->border_color[PDFT_RIGHT], out->border_color_right);
    pdft_rgb_out(cell->border_color[PDFT_TOP], out->border_color_top);
    pdft_rgb_out(cell->border_color[PDFT_BOTTOM], out->border_color_bottom);
    out->content = cell->content;
    out->layout_count = cell->layout_count;
    out->layout_pair[0] = cell->layout_pair[0];
    out->layout_pair[1] = cell->layout_pair[1];
    out->layout_length = cell->layout_length;
    out->image_path = cell->image.c_str();
    out->layout_point[0] = cell->layout_point[0];
    out->layout_point[1] = cell->layout_point[1];
    out->layout_flag = cell->layout_flag;
    out->edge_hstart = cell->edge[PDF_EDGE_HSTART];
    out->edge_top = cell->edge[PDF_EDGE_TOP];
    out->edge_left = cell->edge[PDF_EDGE_LEFT];
    out->edge_bottom = cell->edge[PDF_EDGE_BOTTOM];
    out->edge_right = cell->edge[PDF_EDGE_RIGHT];
    return 0;
}

size_t pdf_store_cell_bytes()
{
    // Counts the cell record only; the bytes of its four texts are allocated apart.
    return sizeof(m_rtpdf_store_cellinfo_df);
}

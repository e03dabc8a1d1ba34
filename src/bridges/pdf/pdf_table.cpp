/*
 * Checks and normalises arguments for table operations, then hands them to the table store, which
 * holds all the state. A setter first tests that the handle lies in the store's range, then
 * refuses or clamps its values, turns words into codes, and passes on the store's own result. Row
 * and column numbers count from 1 and are mostly left for the store to check; the span setters
 * also read the grid's size to bound their counts. Creating and growing return a handle or a
 * negative code, while setters return 0 or 1.
 */
#include "bridges/pdf/pdf_table.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "bridges/pdf/pdf_image.h"
#include "bridges/pdf/pdf_store_table.h"
#include "bridges/pdf/pdf_text.h"
#include "interp/expr/expr_strings.h"
#include "interp/sys/searchpath.h"

namespace {

// Tests the range only. A handle that passes may still name no table, which the store then reports
// as 1.
bool pdftb_ok(int32_t t)
{
    return t >= 0 && t < PDF_STORE_TABLE_LIMIT;
}

// A store result for a new or grown table as the creating operations give
// it.
int32_t pdftb_created(int32_t rc)
{
    // Running out of memory keeps its own code; every other result outside the handle range
    // becomes -1.
    if (rc == -4) return -4;
    return rc >= 0 && rc < PDF_STORE_TABLE_LIMIT ? rc : -1;
}

// 0 means the size is allowed. Rows are tested first, so a size wrong both ways gives -2.
int32_t pdftb_size_check(int32_t rows, int32_t cols)
{
    if (rows < 1 || rows > PDF_TABLE_MAX_ROWS) return -2;
    if (cols < 1 || cols > PDF_TABLE_MAX_COLS) return -3;
    return 0;
}

// Both counts are zeroed before the store is asked, so callers may pass uninitialised variables.
// The result is always 0 and carries no information.
int32_t pdftb_dims(int32_t t, int32_t* rows, int32_t* cols)
{
    *rows = 0;
    *cols = 0;
    pdf_store_table_dims(t, rows, cols);
    return 0;
}

struct pdftb_word {
    const char* word;
    int32_t code;
};

// The code of an alignment word, in any case, or -1 (also for no word).
template <size_t N>
int32_t pdftb_word_code(const char* name, const pdftb_word (&words)[N])
{
    // strcasecmp needs a real string, so a null name is answered here.
    if (!name) return -1;
    for (const pdftb_word& w : words)
        if (strcasecmp(name, w.word) == 0) return w.code;
    return -1;
}

}  // namespace

int32_t pdf_table_new(int32_t rows, int32_t cols)
{
    if (const int32_t rc = pdftb_size_check(rows, cols)) return rc;
    return pdftb_created(pdf_store_table_new(rows, cols));
}

// Makes table t at least rows x cols and never shrinks it; a negative t asks for a new table
// instead. The out sizes are written only for an existing handle, and before the enlarged grid is
// checked, so they can be set even when -2 or -3 comes back.
int32_t pdf_table_fit(int32_t t, int32_t rows, int32_t cols, int32_t* out_rows, int32_t* out_cols)
{
    if (const int32_t rc = pdftb_size_check(rows, cols)) return rc;
    if (t < 0) return pdftb_created(pdf_store_table_new(rows, cols));
    int32_t r0 = 0, c0 = 0;
    pdftb_dims(t, &r0, &c0);
    // Each direction grows separately. A 2 x 3 table asked to fit 4 x 2 gives dr = 2 and dc = 0,
    // so the grid becomes 4 x 3.
    const int32_t dr = std::max(0, rows - r0), dc = std::max(0, cols - c0);
    const int32_t nr = r0 + dr, nc = c0 + dc;
    if (out_rows) *out_rows = nr;
    if (out_cols) *out_cols = nc;
    if (const int32_t rc = pdftb_size_check(nr, nc)) return rc;
    if (dr == 0 && dc == 0) return t;
    // The store wants the exact number of added cells: from 2 x 3 to 4 x 3 that is 12 - 6 = 6. The
    // size check above has already bounded nr and nc.
    const int64_t cells = int64_t{nr} * nc - int64_t{r0} * c0;
    return pdftb_created(pdf_store_table_grow(t, static_cast<int32_t>(cells), dr, dc));
}

int pdf_table_release(int32_t t)
{
    // Only the upper bound is tested, because a negative handle is the store's request to release
    // every table.
    if (t >= PDF_STORE_TABLE_LIMIT) return 1;
    pdf_store_table_release(t);
    return 0;
}

int pdf_table_set_totalwidth(int32_t t, double width)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative widths.
    if (!pdftb_ok(t) || !(width > 0)) return 1;
    return pdf_store_table_set_totalwidth(t, width);
}

int pdf_table_set_widthpercent(int32_t t, double fraction)
{
    if (!pdftb_ok(t) || !(fraction > 0)) return 1;
    // Fractions above 1 are cut to the full width, so 1.5 is stored as 1.
    return pdf_store_table_set_widthpercent(t, std::min(fraction, 1.0));
}

int pdf_table_set_columnwidths(int32_t t, int32_t count, const double* fractions)
{
    if (!pdftb_ok(t) || !fractions) return 1;
    int32_t rows = 0, cols = 0;
    pdftb_dims(t, &rows, &cols);
    // The count must match before the loop below reads that many fractions.
    if (count != cols || count < 1) return 1;
    double sum = 0;
    // Halving the difference lets sums from about 0.998 to 1.002 pass. Three columns of 0.333 sum
    // to 0.999 and are accepted; three of 0.33 sum to 0.99 and are refused. A NaN fraction makes
    // the sum NaN, which is refused too.
    for (int32_t i = 0; i < count; ++i) sum += fractions[i];
    // The relative difference of the sum from 1.
    if (!(std::fabs(sum - 1) / 2 <= 0.001)) return 1;
    return pdf_store_table_set_columnwidths(t, count, fractions);
}

int pdf_table_set_halignment(int32_t t, const char* name)
{
    static const pdftb_word words[] = {
        {"left", PDF_ALIGN_LEFT}, {"center", PDF_ALIGN_CENTER}, {"right", PDF_ALIGN_RIGHT}};
    const int32_t code = pdftb_word_code(name, words);
    if (!pdftb_ok(t) || code < 0) return 1;
    return pdf_store_table_set_halignment(t, code);
}

int pdf_table_set_indentation(int32_t t, double value)
{
    // With 0.0 as the first argument, std::max yields 0 for NaN as well as for negative values;
    // the order of the arguments matters.
    return pdftb_ok(t) ? pdf_store_table_set_indentation(t, std::max(0.0, value)) : 1;
}

int pdf_table_set_borderwidth(int32_t t, double width)
{
    return pdftb_ok(t) ? pdf_store_table_set_borderwidth(t, std::max(0.0, width)) : 1;
}

int pdf_table_set_bordercolor(int32_t t, int32_t r, int32_t g, int32_t b)
{
    return pdftb_ok(t) ? pdf_store_table_set_bordercolor(t, r, g, b) : 1;
}

int pdf_table_set_topspacing(int32_t t, double value)
{
    return pdftb_ok(t) ? pdf_store_table_set_topspacing(t, value > 0 ? value : 0) : 1;
}

int pdf_table_set_bottomspacing(int32_t t, double value)
{
    return pdftb_ok(t) ? pdf_store_table_set_bottomspacing(t, value > 0 ? value : 0) : 1;
}

int pdf_table_set_cell_string(int32_t t, int32_t row, int32_t col, const char* text)
{
    return pdftb_ok(t) && text ? pdf_store_cell_set_string(t, row, col, text) : 1;
}

int pdf_table_set_cell_image(int32_t t, int32_t row, int32_t col, const char* path)
{
    if (!pdftb_ok(t) || !path || !*path) return 1;
    const size_t n = strlen(path) + 1;
    // An extension cannot be longer than its path, so a buffer of the path's length plus the
    // terminator is enough.
    std::string ext(n, '\0');
    prog_path_ext(ext.data(), path, static_cast<int>(n));
    expr_strlower_ascii(ext.data());
    // Drops the unused zero bytes, which would otherwise count in the std::string comparisons
    // below.
    ext.resize(strlen(ext.c_str()));
    if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") return 1;
    if (access(path, R_OK) != 0) return 1;
    // The extension picks the decoder, and the path reaches the cell only once the file has
    // decoded.
    if (ext == ".png" ? !pdf_png_decodes(path) : !pdf_jpeg_decodes(path)) return 1;
    return pdf_store_cell_set_image(t, row, col, path);
}

int pdf_table_set_cell_table(int32_t t, int32_t row, int32_t col, int32_t inner)
{
    if (!pdftb_ok(t) || !pdftb_ok(inner) || inner == t) return 1;
    // The store refuses an inner table that holds t, however deep.
    return pdf_store_cell_set_table(t, row, col, inner);
}

int pdf_table_set_cell_paragraph(int32_t t, int32_t row, int32_t col, int32_t paragraph)
{
    return pdftb_ok(t) ? pdf_store_cell_set_paragraph(t, row, col, paragraph) : 1;
}

int pdf_table_set_cell_rowspan(int32_t t, int32_t row, int32_t col, int32_t n)
{
    if (!pdftb_ok(t)) return 1;
    int32_t rows, cols;
    pdftb_dims(t, &rows, &cols);
    // Rows count from 1, so the cell's own row is included: in a 5-row table a cell in row 4 can
    // span at most 5 - 4 + 1 = 2 rows.
    if (n < 0 || n > rows - row + 1) return 1;
    // A count of 1 succeeds without reaching the store, so a span already set stays as it is.
    if (n == 1) return 0;
    return pdf_store_cell_set_rowspan(t, row, col, n);
}

int pdf_table_set_cell_colspan(int32_t t, int32_t row, int32_t col, int32_t n)
{
    if (!pdftb_ok(t)) return 1;
    int32_t rows, cols;
    pdftb_dims(t, &rows, &cols);
    if (n < 0 || n > cols - col + 1) return 1;
    if (n != 1) pdf_store_cell_set_colspan(t, row, col, n);
    return 0;
}

int pdf_table_set_cell_span(int32_t t, int32_t row, int32_t col, int32_t nr, int32_t nc)
{
    if (!pdftb_ok(t)) return 1;
    int32_t rows, cols;
    pdftb_dims(t, &rows, &cols);
    if (nr < 0 || nr > rows - row + 1 || nc < 0 || nc > cols - col + 1) return 1;
    return pdf_store_cell_set_span(t, row, col, nr, nc);
}

int pdf_table_set_cell_halignment(int32_t t, int32_t row, int32_t col, const char* name)
{
    // Cells take their words from the shared alignment lookup, not from the three-word list used
    // for whole tables.
    const int32_t code = pdf_alignment_code(name);
    if (!pdftb_ok(t) || code < 0) return 1;
    return pdf_store_cell_set_halignment(t, row, col, code);
}

int pdf_table_set_cell_valignment(int32_t t, int32_t row, int32_t col, const char* name)
{
    static const pdftb_word words[] = {
        {"top", PDF_ALIGN_TOP}, {"middle", PDF_ALIGN_MIDDLE}, {"bottom", PDF_ALIGN_BOTTOM}};
    const int32_t code = pdftb_word_code(name, words);
    if (!pdftb_ok(t) || code < 0) return 1;
    return pdf_store_cell_set_valignment(t, row, col, code);
}

int pdf_table_set_cell_bgcolor(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b)
{
    return pdftb_ok(t) ? pdf_store_cell_set_bgcolor(t, row, col, r, g, b) : 1;
}

int pdf_table_set_cell_borderwidth(int32_t t, int32_t row, int32_t col, const char* side, double width)
{
    return pdftb_ok(t) ? pdf_store_cell_set_borderwidth(t, row, col, side, std::max(0.0, width)) : 1;
}

int pdf_table_set_cell_margin(int32_t t, int32_t row, int32_t col, const char* side, double value)
{
    return pdftb_ok(t) ? pdf_store_cell_set_margin(t, row, col, side, std::max(0.0, value)) : 1;
}

int pdf_table_set_cell_font(int32_t t, int32_t row, int32_t col, const char* family, const char* style)
{
    if (!pdftb_ok(t)) return 1;
    // The style is checked before the font lookup, so an unknown one leaves the cell untouched.
    const int32_t flags = pdf_style_flags(style);
    if (flags < 0) return 1;
    pdf_font_ref ref;
    // For flags of 7 the lookup gets one fixed spelling, whatever the caller wrote; the store
    // still receives the flags themselves.
    if (pdf_font_resolve(family, flags == 7 ? "Bold Italic" : style, &ref)) return 1;
    return pdf_store_cell_set_font(t, row, col, ref.file.c_str(), ref.name.c_str(), ref.kind, ref.index, flags);
}

int pdf_table_set_cell_fontsize(int32_t t, int32_t row, int32_t col, double size)
{
    // NaN needs its own test because it compares false with everything. Sizes from 0 up are
    // clamped to 1 to 600, so 0 becomes 1 and 900 becomes 600.
    if (!pdftb_ok(t) || size < 0 || std::isnan(size)) return 1;
    return pdf_store_cell_set_fontsize(t, row, col, std::min(600.0, std::max(1.0, size)));
}

int pdf_table_set_cell_color(int32_t t, int32_t row, int32_t col, int32_t r, int32_t g, int32_t b)
{
    return pdftb_ok(t) ? pdf_store_cell_set_color(t, row, col, r, g, b) : 1;
}

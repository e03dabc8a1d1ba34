// The PDF document store, paragraphs: paragraphs of styled text runs kept
// in memory by handle until the PDF builder lays them out into a document
// or a table cell. The store only records; it measures and draws nothing.
//
// Handles are the largest one in use plus 1 (0 for the first), so that a
// program's handles grow; when that would reach PDF_STORE_PARAGRAPH_LIMIT,
// the lowest free handle is given instead, so handles stay in the range the
// builder accepts while any is free. Releasing a paragraph also empties
// every table cell that held it, so a later paragraph given the same handle
// is never drawn in a cell that meant the old one.
//
// Engine thread only; no function prints anything.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Paragraph handles the builder accepts: 0 to PDF_STORE_PARAGRAPH_LIMIT - 1.
constexpr int32_t PDF_STORE_PARAGRAPH_LIMIT = 5000;

// Horizontal alignment codes (-1 unset) and the vertical ones of cells.
enum : int32_t {
    PDF_ALIGN_LEFT = 0,
    PDF_ALIGN_RIGHT = 1,
    PDF_ALIGN_CENTER = 2,
    PDF_ALIGN_JUSTIFIED = 3,
    PDF_ALIGN_STRETCH = 4,
    PDF_ALIGN_TOP = 5,
    PDF_ALIGN_MIDDLE = 6,
    PDF_ALIGN_BOTTOM = 7,
};

// Style flags: 1 is set by every font setting; the others add.
enum : int32_t {
    PDF_STYLE_REGULAR = 1,
    PDF_STYLE_BOLD = 2,
    PDF_STYLE_ITALIC = 4,
    PDF_STYLE_UNDERLINE = 8,
    PDF_STYLE_STRIKE = 16,
    PDF_STYLE_SMALL = 32,
    PDF_STYLE_SMALL_RAISED = 64,
};

// Font kinds: 0 a standard font, 1 a TrueType file, 2 a face of a
// collection (index its number), 3 a Type 1 font. Runs also take -1 (the
// paragraph's font) and -2 (the continuation of the run before).
enum : int32_t {
    PDF_FONT_PARAGRAPH = -1,
    PDF_FONT_CONTINUE = -2,
    PDF_FONT_STANDARD = 0,
    PDF_FONT_TRUETYPE = 1,
    PDF_FONT_COLLECTION = 2,
    PDF_FONT_TYPE1 = 3,
};

// A text run: its font, size, style, colours (0..255, -1 unset) and text.
struct m_pdfstore_text_df {
    std::string font_path, font_name;
    int32_t font_kind = PDF_FONT_PARAGRAPH;
    int32_t font_index = -1;
    double font_size = 0;
    int32_t style = 0;
    int32_t color[3] = {-1, -1, -1};
    int32_t bgcolor[3] = {-1, -1, -1};
    std::string text;
};

// A paragraph's or run's font and colours as read back (colours as
// doubles, 0..255 or -1).
struct pdf_store_font_style {
    std::string font_path, font_name;
    int32_t font_kind = -1;
    int32_t font_index = -1;
    double font_size = 0;
    int32_t style = 1;
    double color[3] = {-1, -1, -1};
    double bgcolor[3] = {-1, -1, -1};
};

// A paragraph's attributes as read back. 0 sizes and indents, and -1
// elsewhere, mean the document's current setting.
struct pdf_store_paragraph_attrs : pdf_store_font_style {
    double first_indent = 0, left_indent = 0, right_indent = 0;
    int32_t halign = -1;
    double space_above = 0, space_below = 0;
    double line_spacing = -1;
};

// A new empty paragraph; its handle.
int32_t pdf_store_paragraph_new();
// 0, or 1 for an unknown handle.
int pdf_store_paragraph_get(int32_t h, pdf_store_paragraph_attrs* out);
// Appends run: 1 appended; 0 when run and the paragraph's last run are both
// continuations (kind -2), its text then joined to the last run's and its
// other attributes dropped; -1 for an unknown handle (nothing kept).
int pdf_store_paragraph_add_run(int32_t h, const m_pdfstore_text_df& run);
// Run i (from 0) without its text: 0, or 1 for an unknown handle or a run
// index outside the paragraph.
int pdf_store_run_get(int32_t h, int32_t i, pdf_store_font_style* out);
// Run i's text, valid until the paragraph changes; null for an unknown
// handle or index.
const char* pdf_store_run_text(int32_t h, int32_t i);
// The number of runs; 0 for an unknown handle.
int32_t pdf_store_paragraph_run_count(int32_t h);
// Removes every run, keeping the attributes. 0, or 1 for an unknown handle.
int pdf_store_paragraph_clear(int32_t h);

// The setters: 0, or 1 for an unknown handle. Setting the font replaces the
// whole style word, underline and strikethrough included; those two only
// add their bit.
int pdf_store_paragraph_set_font(int32_t h, const char* path, const char* name, int32_t kind, int32_t index,
                                 int32_t style);
int pdf_store_paragraph_set_fontsize(int32_t h, double size);
int pdf_store_paragraph_set_color(int32_t h, int32_t r, int32_t g, int32_t b);
int pdf_store_paragraph_set_bgcolor(int32_t h, int32_t r, int32_t g, int32_t b);
int pdf_store_paragraph_set_underline(int32_t h);
int pdf_store_paragraph_set_strikethru(int32_t h);
int pdf_store_paragraph_set_firstindent(int32_t h, double v);
int pdf_store_paragraph_set_leftindent(int32_t h, double v);
int pdf_store_paragraph_set_rightindent(int32_t h, double v);
int pdf_store_paragraph_set_linespace(int32_t h, double v);
int pdf_store_paragraph_set_halignment(int32_t h, int32_t code);
int pdf_store_paragraph_set_topspacing(int32_t h, double v);
int pdf_store_paragraph_set_bottomspacing(int32_t h, double v);

// Removes paragraph h (an unknown one: nothing), or every paragraph for a
// negative h; the table cells that held what went are emptied.
void pdf_store_paragraph_release(int32_t h);
// 1 when paragraph h exists.
bool pdf_store_paragraph_exists(int32_t h);

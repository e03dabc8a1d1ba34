/*
 * Keeps every paragraph in one map from handle to record and reads or changes it by that handle.
 * Setters go through pdfs_set and run readers through pdfs_run, which settle what an unknown
 * handle gives. A paragraph is made first and then styled and given runs in any order, except that
 * a font setting overwrites the style word to which underline and strikethrough add. Releasing
 * also reaches into the table store, whose cells name paragraphs by handle. The map has no lock.
 */
#include "bridges/pdf/pdf_store.h"

#include <map>

#include "bridges/pdf/pdf_store_handles.h"
#include "bridges/pdf/pdf_store_table.h"

namespace {

// Colours start at -1 because 0 is a real component (black); style starts at 1, the regular flag.
struct m_pdfstore_paragraph_df {
    std::string font_path, font_name;
    int32_t font_kind = -1;
    int32_t font_index = -1;
    double font_size = 0;
    int32_t style = 1;
    int32_t color[3] = {-1, -1, -1};
    int32_t bgcolor[3] = {-1, -1, -1};
    double first_indent = 0, left_indent = 0, right_indent = 0;
    int32_t halign = -1;
    double space_above = 0, space_below = 0;
    double line_spacing = -1;
    std::vector<m_pdfstore_text_df> runs;
};

// Ordered by handle, since pdf_store_next_handle takes the largest from the end and walks upwards
// for the lowest gap. Adding or erasing one paragraph leaves pointers to the others valid.
std::map<int32_t, m_pdfstore_paragraph_df> pdfs_paragraphs;

m_pdfstore_paragraph_df* pdfs_find(int32_t h)
{
    auto it = pdfs_paragraphs.find(h);
    return it == pdfs_paragraphs.end() ? nullptr : &it->second;
}

const m_pdfstore_text_df* pdfs_run(int32_t h, int32_t i)
{
    const m_pdfstore_paragraph_df* p = pdfs_find(h);
    if (!p || i < 0 || static_cast<size_t>(i) >= p->runs.size()) return nullptr;
    return &p->runs[static_cast<size_t>(i)];
}

void pdfs_copy_colors(const int32_t* from, double* to)
{
    // Widening to double is exact, so a caller can still compare with the unset mark -1.
    for (int k = 0; k < 3; ++k) to[k] = from[k];
}

// Sets one field of paragraph h: 0, or 1 for an unknown handle.
template <class F>
int pdfs_set(int32_t h, F set)
{
    m_pdfstore_paragraph_df* p = pdfs_find(h);
    if (!p) return 1;
    set(*p);
    return 0;
}

}  // namespace

int32_t pdf_store_paragraph_new()
{
    // When every handle below the limit is taken this is 5000 or more, and the paragraph is still
    // stored under it.
    const int32_t h = pdf_store_next_handle(pdfs_paragraphs, PDF_STORE_PARAGRAPH_LIMIT);
    pdfs_paragraphs.emplace(h, m_pdfstore_paragraph_df{});
    return h;
}

bool pdf_store_paragraph_exists(int32_t h)
{
    return pdfs_find(h) != nullptr;
}

int pdf_store_paragraph_get(int32_t h, pdf_store_paragraph_attrs* out)
{
    const m_pdfstore_paragraph_df* p = pdfs_find(h);
    if (!p) return 1;
    out->font_path = p->font_path;
    out->font_name = p->font_name;
    out->font_kind = p->font_kind;
    out->font_index = p->font_index;
    out->font_size = p->font_size;
    out->style = p->style;
    pdfs_copy_colors(p->color, out->color);
    pdfs_copy_colors(p->bgcolor, out->bgcolor);
    out->first_indent = p->first_indent;
    out->left_indent = p->left_indent;
    out->right_indent = p->right_indent;
    out->halign = p->halign;
    out->space_above = p->space_above;
    out->space_below = p->space_below;
    out->line_spacing = p->line_spacing;
    return 0;
}

int pdf_store_paragraph_add_run(int32_t h, const m_pdfstore_text_df& run)
{
    m_pdfstore_paragraph_df* p = pdfs_find(h);
    if (!p) return -1;
    // Two continuations in a row become one run: "ab" then "cd" leaves a single run "abcd" and the
    // run count as it was. As the first run, or after a run of another kind, a continuation is
    // appended as a run of its own.
    if (run.font_kind == PDF_FONT_CONTINUE && !p->runs.empty() && p->runs.back().font_kind == PDF_FONT_CONTINUE) {
        p->runs.back().text += run.text;
        return 0;
    }
    p->runs.push_back(run);
    return 1;
}

int pdf_store_run_get(int32_t h, int32_t i, pdf_store_font_style* out)
{
    const m_pdfstore_text_df* r = pdfs_run(h, i);
    if (!r) return 1;
    out->font_path = r->font_path;
    out->font_name = r->font_name;
    out->font_kind = r->font_kind;
    out->font_index = r->font_index;
    out->font_size = r->font_size;
    out->style = r->style;
    pdfs_copy_colors(r->color, out->color);
    pdfs_copy_colors(r->bgcolor, out->bgcolor);
    return 0;
}

const char* pdf_store_run_text(int32_t h, int32_t i)
{
    const m_pdfstore_text_df* r = pdfs_run(h, i);
    return r ? r->text.c_str() : nullptr;
}

int32_t pdf_store_paragraph_run_count(int32_t h)
{
    const m_pdfstore_paragraph_df* p = pdfs_find(h);
    return p ? static_cast<int32_t>(p->runs.size()) : 0;
}

int pdf_store_paragraph_clear(int32_t h)
{
    return pdfs_set(h, [](m_pdfstore_paragraph_df& p) { p.runs.clear(); });
}

int pdf_store_paragraph_set_font(int32_t h, const char* path, const char* name, int32_t kind, int32_t index,
                                 int32_t style)
{
    // A null path or name is kept as empty, since a std::string cannot be assigned from null.
    // Style 9 (regular and underline) followed by a font setting with style 1 ends as 1, so
    // underline has to be set after the font.
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) {
        p.font_path = path ? path : "";
        p.font_name = name ? name : "";
        p.font_kind = kind;
        p.font_index = index;
        p.style = style;
    });
}

int pdf_store_paragraph_set_fontsize(int32_t h, double size)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.font_size = size; });
}

int pdf_store_paragraph_set_color(int32_t h, int32_t r, int32_t g, int32_t b)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) {
        p.color[0] = r;
        p.color[1] = g;
        p.color[2] = b;
    });
}

int pdf_store_paragraph_set_bgcolor(int32_t h, int32_t r, int32_t g, int32_t b)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) {
        p.bgcolor[0] = r;
        p.bgcolor[1] = g;
        p.bgcolor[2] = b;
    });
}

int pdf_store_paragraph_set_underline(int32_t h)
{
    // Adding the bit twice changes nothing: 1 becomes 9 and stays 9. Only a font setting takes it
    // away again.
    return pdfs_set(h, [](m_pdfstore_paragraph_df& p) { p.style |= PDF_STYLE_UNDERLINE; });
}

int pdf_store_paragraph_set_strikethru(int32_t h)
{
    return pdfs_set(h, [](m_pdfstore_paragraph_df& p) { p.style |= PDF_STYLE_STRIKE; });
}

int pdf_store_paragraph_set_firstindent(int32_t h, double v)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.first_indent = v; });
}

int pdf_store_paragraph_set_leftindent(int32_t h, double v)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.left_indent = v; });
}

int pdf_store_paragraph_set_rightindent(int32_t h, double v)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.right_indent = v; });
}

int pdf_store_paragraph_set_linespace(int32_t h, double v)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.line_spacing = v; });
}

int pdf_store_paragraph_set_halignment(int32_t h, int32_t code)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.halign = code; });
}

int pdf_store_paragraph_set_topspacing(int32_t h, double v)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.space_above = v; });
}

int pdf_store_paragraph_set_bottomspacing(int32_t h, double v)
{
    return pdfs_set(h, [&](m_pdfstore_paragraph_df& p) { p.space_below = v; });
}

void pdf_store_paragraph_release(int32_t h)
{
    if (h < 0) {
        pdfs_paragraphs.clear();
    } else if (pdfs_paragraphs.erase(h) == 0) {
        return;
    }
    // A negative h is passed on unchanged and matches every paragraph cell there. The early return
    // above spares an unknown handle the walk over all tables.
    pdf_store_cells_forget(PDF_CELL_PARAGRAPH, h);
}

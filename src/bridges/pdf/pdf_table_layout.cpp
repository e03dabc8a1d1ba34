// Laying a table out into a document: widths, measuring, drawing rows and
// cutting them across pages. The layout state lives in the store's table
// and cell records: the table's width, position, height and first row to
// draw (its mark); per row its full height, height left and least cut
// height; per cell drawn (its flag), the text position (count), the
// paragraph position (pair), the content height (length) and the image's
// height and width (point).
#include <algorithm>
#include <cstring>
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "bridges/pdf/pdf_paragraph.h"
#include "bridges/pdf/pdf_store_table.h"
#include "bridges/pdf/pdf_table.h"
#include "bridges/pdf/pdf_text.h"

namespace {

struct pdfl_pos {
    double x = 0, y = 0;
};

// Cell borders waiting to be stroked, all of one width and colour: per
// line (horizontal or vertical, at its coordinate) the union of the
// segments drawn on it. A border shared by two cells is then stroked once,
// and the borders of a row or a column run as one line: one path of a
// few lines per page instead of four strokes per cell. Borders are opaque
// and butt-capped, so the union shows exactly what the segments one by
// one would; the strokes are made before anything that could lie over or
// under them is drawn (a background, an image, a nested table, a
// paragraph, a page), so that nothing is stacked differently.
struct pdfl_borders {
    double width = 0;
    double color[3] = {0, 0, 0};
    // Per line, keyed by 0 horizontal or 1 vertical and its coordinate in
    // 1/1000 pt: the coordinate of its first segment and the segments'
    // union as spans in order.
    struct line {
        double at = 0;
        std::vector<std::pair<double, double>> spans;
    };
    std::map<std::pair<int, int64_t>, line> lines;
    std::vector<double> path;
    bool pending = false;
};

// One pdf_add_table: the document and where each table stands.
struct pdfl_ctx {
    int32_t h = -1;
    pdf_doc* d = nullptr;
    std::map<int32_t, pdfl_pos> pos;
    pdfl_borders borders;

    double bottom_limit() const { return d->page_height - d->margin_bottom; }
    double printable_height() const { return d->page_height - d->margin_top - d->margin_bottom; }
    void place(int32_t t, double x, double y)
    {
        pos[t] = {x, y};
        pdf_store_table_set_position(t, x, y);
    }
};

struct pdfl_row {
    double full = 0, left = 0, cut = 0;
};

// Strokes the borders waiting, in the document's state as it was.
int pdfl_flush_borders(pdfl_ctx& x)
{
    pdfl_borders& b = x.borders;
    if (!b.pending) return 0;
    b.pending = false;
    b.path.clear();
    for (const auto& [key, l] : b.lines) {
        for (const auto& [from, to] : l.spans) {
            if (key.first == 0) b.path.insert(b.path.end(), {from, l.at, to, l.at});
            else b.path.insert(b.path.end(), {l.at, from, l.at, to});
        }
    }
    b.lines.clear();
    pdf_doc* d = x.d;
    double stroke[3];
    std::copy(d->stroke_color, d->stroke_color + 3, stroke);
    const double lw = d->line_width;
    std::copy(b.color, b.color + 3, d->stroke_color);
    d->line_width = b.width;
    const int rc = pdf_draw_lines(x.h, b.path.data(), b.path.size() / 4);
    std::copy(stroke, stroke + 3, d->stroke_color);
    d->line_width = lw;
    return rc;
}

// Adds a border from (x1, y1) to (x2, y2), horizontal or vertical, of width
// and colour (0..255) to those waiting; a border of another width or
// colour strokes those first.
int pdfl_add_border(pdfl_ctx& x, double width, const double* color255, double x1, double y1, double x2, double y2)
{
    pdfl_borders& b = x.borders;
    double color[3];
    for (int k = 0; k < 3; ++k) color[k] = color255[k] / 255;
    if (b.pending && (b.width != width || !std::equal(color, color + 3, b.color)))
        if (pdfl_flush_borders(x)) return 1;
    b.width = width;
    std::copy(color, color + 3, b.color);
    b.pending = true;
    const bool horizontal = y1 == y2;
    const double at = horizontal ? y1 : x1;
    double from = horizontal ? x1 : y1, to = horizontal ? x2 : y2;
    if (from > to) std::swap(from, to);
    constexpr double eps = 1e-6;
    auto [entry, made] = b.lines.try_emplace({horizontal ? 0 : 1, std::llround(at * 1000)});
    if (made) entry->second.at = at;
    auto& spans = entry->second.spans;
    // Cells come left to right and top to bottom: a segment almost always
    // meets the last one of its line, or lies within it.
    if (spans.empty() || from > spans.back().second + eps) {
        if (spans.empty() || from >= spans.back().first) {
            spans.emplace_back(from, to);
            return 0;
        }
    } else if (from >= spans.back().first - eps) {
        spans.back().second = std::max(spans.back().second, to);
        return 0;
    }
    // Anywhere else: insert in order and merge what it meets.
    auto it = std::lower_bound(spans.begin(), spans.end(), std::make_pair(from, to));
    it = spans.insert(it, {from, to});
    if (it != spans.begin() && std::prev(it)->second + eps >= it->first) it = std::prev(it);
    while (std::next(it) != spans.end() && std::next(it)->first <= it->second + eps) {
        it->second = std::max(it->second, std::next(it)->second);
        spans.erase(std::next(it));
    }
    return 0;
}

pdfl_row pdfl_row_get(int32_t t, int32_t r)
{
    pdfl_row row;
    pdf_store_table_row(t, r, &row.full, &row.left, &row.cut);
    return row;
}

int32_t pdfl_rows(int32_t t)
{
    int32_t rows = 0, cols = 0;
    pdf_store_table_dims(t, &rows, &cols);
    return rows;
}

int32_t pdfl_cols(int32_t t)
{
    int32_t rows = 0, cols = 0;
    pdf_store_table_dims(t, &rows, &cols);
    return cols;
}

double pdfl_width(int32_t t)
{
    pdf_store_table_info info;
    return pdf_store_table_get(t, &info) ? 0 : info.width;
}

// The left offset and the width of columns c .. c + span - 1 of table t.
void pdfl_columns(int32_t t, int32_t c, int32_t span, double* offset, double* width)
{
    const double tw = pdfl_width(t);
    double before = 0, in = 0;
    for (int32_t j = 0; j < c; ++j) before += pdf_store_table_colwidth(t, j);
    for (int32_t j = c; j < c + std::max(1, span); ++j) in += pdf_store_table_colwidth(t, j);
    *offset = tw * before;
    *width = tw * in;
}

double pdfl_inner(double width, const pdf_store_cell_info& c)
{
    const double g = width - c.margin_left - c.margin_right;
    return g > 0 ? g : width;
}

// The text style of a cell: its font or the document's, its size or the
// document's, its flags added to the document's, its colour or the
// document's.
int pdf_cell_style(pdfl_ctx& x, int32_t t, int32_t r, int32_t c, pdf_text_style* s)
{
    pdf_store_cell_font_info f;
    if (pdf_store_cell_font(t, r, c, &f)) return 1;
    if (!f.font_name.empty()) {
        s->font = pdf_font_load_ref(x.h, f.font_kind, f.font_kind == 0 ? f.font_name.c_str() : f.font_path.c_str(),
                                    f.font_name.c_str(), f.font_index);
        if (!s->font) return 1;
    } else {
        s->font = x.d->font;
    }
    s->size = f.font_size != 0 ? f.font_size : x.d->font_size;
    s->flags = (f.style == 1 ? 0 : f.style) | x.d->style;
    if (f.color[0] >= 0 && f.color[1] >= 0 && f.color[2] >= 0) {
        for (int k = 0; k < 3; ++k) s->color[k] = f.color[k] / 255;
    } else {
        std::copy(x.d->color, x.d->color + 3, s->color);
    }
    return pdf_font_metrics(s->font, &s->line_height, &s->ascent, &s->descent, &s->gap, s->size);
}

int pdf_table_apply_widths(int32_t t, double width)
{
    pdf_store_table_info info;
    if (pdf_store_table_get(t, &info)) return 1;
    const double w = width * info.width_fraction;
    pdf_store_table_set_width(t, w);
    for (int32_t r = 0; r < info.rows; ++r)
        for (int32_t c = 0; c < info.columns; ++c) {
            pdf_store_cell_info ci;
            pdf_store_cell_get(t, r, c, &ci);
            if (ci.content_type != PDF_CELL_TABLE || ci.content == t || !pdf_store_table_exists(ci.content)) continue;
            const double fw = w * pdf_store_table_colwidth(t, c);
            const double inner = fw - (ci.margin_left + ci.margin_right);
            if (pdf_table_apply_widths(ci.content, inner > 0 ? inner : fw)) return 1;
        }
    return 0;
}

int pdf_table_init_rows(pdfl_ctx& x, int32_t t, int depth)
{
    pdf_store_table_info info;
    if (depth > PDF_STORE_TABLE_LIMIT || pdf_store_table_get(t, &info) || info.rows < 1 || info.columns < 1) return 1;
    const double h = x.d->line_advance + 4;
    for (int32_t r = 0; r < info.rows; ++r) pdf_store_table_set_row(t, r, h, h, -1);
    pdf_store_table_set_height(t, h * info.rows);
    for (int32_t r = 0; r < info.rows; ++r)
        for (int32_t c = 0; c < info.columns; ++c) {
            pdf_store_cell_info ci;
            pdf_store_cell_get(t, r, c, &ci);
            if (ci.content_type == PDF_CELL_TABLE && pdf_store_table_exists(ci.content) &&
                pdf_table_init_rows(x, ci.content, depth + 1))
                return 1;
        }
    return 0;
}

int pdf_table_measure(pdfl_ctx& x, int32_t t, int depth);

double pdf_row_min_cut(pdfl_ctx& x, int32_t t, int32_t r)
{
    const pdfl_row row = pdfl_row_get(t, r);
    double m = row.left;
    for (int32_t c = 0; c < pdfl_cols(t); ++c) {
        pdf_store_cell_info ci;
        pdf_store_cell_get(t, r, c, &ci);
        const double margins = ci.margin_top + ci.margin_bottom;
        double v = m;
        if (ci.content_type == PDF_CELL_TEXT) {
            pdf_text_style s;
            if (pdf_cell_style(x, t, r, c, &s)) continue;
            v = s.line_height + x.d->line_spacing + margins;
        } else if (ci.content_type == PDF_CELL_PARAGRAPH) {
            double off, w, first = 0;
            pdfl_columns(t, c, 1, &off, &w);
            pdf_paragraph_line_height(x.h, ci.content, ci.halign, 1, &first, w - ci.margin_left - ci.margin_right);
            v = first + margins;
        } else if (ci.content_type == PDF_CELL_TABLE && pdf_store_table_exists(ci.content)) {
            v = pdfl_row_get(ci.content, 0).cut;
        }
        m = std::min(m, v);
    }
    return m;
}

int pdf_table_measure(pdfl_ctx& x, int32_t t, int depth)
{
    pdf_store_table_info info;
    if (depth > PDF_STORE_TABLE_LIMIT || pdf_store_table_get(t, &info)) return 1;
    pdf_store_table_set_mark(t, 0);
    HPDF_Page page = x.d->page();
    const double ph = x.printable_height();
    double table_height = info.height;
    for (int32_t r = 0; r < info.rows; ++r) {
        // A row drawn before starts whole again.
        pdf_store_table_set_row(t, r, -1, pdfl_row_get(t, r).full, -1);
        for (int32_t c = 0; c < info.columns; ++c) {
            pdf_store_cell_info ci;
            pdf_store_cell_get(t, r, c, &ci);
            double off, w;
            pdfl_columns(t, c, ci.colspan, &off, &w);
            const double g = pdfl_inner(w, ci);
            double content = 0;
            switch (ci.content_type) {
            case PDF_CELL_IMAGE: {
                double iw = 0, ih = 0, dw, dh;
                if (!pdf_image_load(x.h, ci.image_path.c_str(), &iw, &ih) || iw <= 0 || ih <= 0) return 1;
                if (iw > g) {
                    dw = g;
                    dh = std::min(ph, g * ih / iw);
                } else if (ih > ph) {
                    dh = ph;
                    dw = ph * iw / ih;
                } else {
                    dw = iw;
                    dh = ih;
                }
                pdf_store_cell_set_point(t, r, c, dh, dw);
                content = dh;
                pdf_store_cell_set_content(t, r, c, 0);
                break;
            }
            case PDF_CELL_TABLE: {
                const int32_t u = ci.content;
                if (u == t || !pdf_store_table_exists(u)) return 1;
                pdf_store_table_info ui;
                pdf_store_table_get(u, &ui);
                const double uw = (w - ci.margin_left - ci.margin_right) * ui.width_fraction;
                if (uw > 0) pdf_store_table_set_width(u, uw);
                if (pdf_table_measure(x, u, depth + 1)) return 1;
                content = pdf_store_table_height(u);
                pdf_store_table_set_parent(u, t);
                break;
            }
            case PDF_CELL_PARAGRAPH:
                if (pdf_paragraph_height(x.h, ci.content, ci.halign, &content, g)) return 1;
                pdf_store_cell_set_pair(t, r, c, 1, 0);
                break;
            default: {
                pdf_text_style s;
                if (pdf_cell_style(x, t, r, c, &s)) return 1;
                if (pdf_page_use_font(page, s.font, s.size) != HPDF_OK) return 1;
                const char* text = pdf_store_cell_text(t, r, c);
                int64_t lines = 0;
                for (const char* p = text ? text : ""; *p; ++lines) {
                    const int32_t v = std::max(1, pdf_text_fit(x.h, p, g));
                    p += std::min<size_t>(static_cast<size_t>(v), strlen(p));
                }
                content = static_cast<double>(lines) * (s.line_height + x.d->line_spacing);
                pdf_store_cell_set_count(t, r, c, 0);
                pdf_store_cell_set_content(t, r, c, -1);
                break;
            }
            }
            pdf_store_cell_set_length(t, r, c, content);
            pdf_store_cell_set_flag(t, r, c, 0);
            if (ci.rowspan != 0) {
                const double need = content + ci.margin_top + ci.margin_bottom;
                const pdfl_row row = pdfl_row_get(t, r);
                if (row.full < need) {
                    table_height += need - row.full;
                    pdf_store_table_set_row(t, r, need, need, -1);
                }
            }
        }
        pdf_store_table_set_row(t, r, -1, -1, pdf_row_min_cut(x, t, r));
    }
    pdf_store_table_set_height(t, table_height);
    return 0;
}

// Fills the cell's inner box with its background and adds its four
// borders to those waiting to be stroked; the document's colours and line
// width are kept. skip_bottom leaves the bottom border out. A white
// background of a cell that lies on a white page (on_page: not in another
// table's cell) is not drawn: it would show nothing.
int pdf_cell_frame(pdfl_ctx& x, const pdf_store_cell_info& ci, double top, double left, double bottom, double right,
                   bool skip_bottom, bool on_page)
{
    pdf_doc* d = x.d;
    double fill[3], stroke[3];
    std::copy(d->fill_color, d->fill_color + 3, fill);
    std::copy(d->stroke_color, d->stroke_color + 3, stroke);
    const double lw = d->line_width;
    int rc = 0;
    const double iw = right - left - ci.margin_left - ci.margin_right;
    const double ih = bottom - top - ci.margin_top - ci.margin_bottom;
    const auto white = [](const double* c, double one) { return c[0] == one && c[1] == one && c[2] == one; };
    const bool unseen = on_page && white(ci.bgcolor, 255) && white(d->bgcolor, 1);
    if (iw > 0 && ih > 0 && !unseen) {
        rc = pdfl_flush_borders(x);
        d->line_width = 0;
        for (int k = 0; k < 3; ++k) d->fill_color[k] = ci.bgcolor[k] / 255;
        if (!rc) rc = pdf_draw_rect(x.h, left + ci.margin_left, top + ci.margin_top, iw, ih);
    }
    struct side {
        double width;
        const double* color;
        double x1, y1, x2, y2;
    } sides[] = {
        {ci.border_left, ci.border_color_left, left, top, left, bottom},
        {ci.border_top, ci.border_color_top, left, top, right, top},
        {ci.border_right, ci.border_color_right, right, top, right, bottom},
        {skip_bottom ? 0 : ci.border_bottom, ci.border_color_bottom, left, bottom, right, bottom},
    };
    for (const side& s : sides) {
        if (rc || s.width == 0) continue;
        rc = pdfl_add_border(x, s.width, s.color, s.x1, s.y1, s.x2, s.y2);
    }
    std::copy(fill, fill + 3, d->fill_color);
    std::copy(stroke, stroke + 3, d->stroke_color);
    d->line_width = lw;
    return rc;
}

// Strokes the borders waiting before a cell's content is drawn, unless the
// content is text that keeps clear of every border: its margins at least
// half the widest border of the cell.
int pdfl_before_content(pdfl_ctx& x, const pdf_store_cell_info& ci)
{
    if (ci.content_type == PDF_CELL_TEXT) {
        const double m = std::min({ci.margin_left, ci.margin_right, ci.margin_top, ci.margin_bottom});
        const double w = std::max({ci.border_left, ci.border_right, ci.border_top, ci.border_bottom});
        if (2 * m >= w) return 0;
    }
    return pdfl_flush_borders(x);
}

double pdfl_voff(int32_t valign, double space)
{
    if (valign == PDF_ALIGN_BOTTOM) return std::max(0.0, space);
    if (valign == PDF_ALIGN_MIDDLE) return std::max(0.0, space / 2);
    return 0;
}

double pdfl_hoff(int32_t halign, double space)
{
    if (halign == PDF_ALIGN_CENTER) return space / 2;
    if (halign == PDF_ALIGN_LEFT) return 0;
    return space;
}

int pdfl_draw_image(pdfl_ctx& x, int32_t t, int32_t r, int32_t c, const pdf_store_cell_info& ci, double left,
                    double w, double y, double height)
{
    HPDF_Image img = pdf_image_load(x.h, ci.image_path.c_str(), nullptr, nullptr);
    if (!img) return 1;
    const double ih = ci.layout_point[0], iw = ci.layout_point[1];
    const double ix = left + ci.margin_left + pdfl_hoff(ci.halign, w - ci.margin_left - ci.margin_right - iw);
    const double iy = y + ci.margin_top + pdfl_voff(ci.valign, height - ci.margin_top - ci.margin_bottom - ih);
    if (HPDF_Page_DrawImage(x.d->page(), img, static_cast<HPDF_REAL>(ix),
                            static_cast<HPDF_REAL>(x.d->page_height - iy - ih), static_cast<HPDF_REAL>(iw),
                            static_cast<HPDF_REAL>(ih)) != HPDF_OK)
        return 1;
    pdf_store_cell_set_flag(t, r, c, 1);
    return 0;
}

int pdf_table_draw_row(pdfl_ctx& x, int32_t t, int32_t i, int depth);

int pdf_table_draw_nested(pdfl_ctx& x, int32_t u, int32_t parent, int32_t i, int32_t j, int depth)
{
    pdf_store_cell_info ci;
    pdf_store_cell_get(parent, i, j, &ci);
    const int32_t cols = std::max(1, pdfl_cols(parent));
    double space = pdfl_width(parent) / cols;
    if (space - ci.margin_left - ci.margin_right > 0) space -= ci.margin_left + ci.margin_right;
    space -= pdfl_width(u);
    x.pos[u].x += pdfl_hoff(ci.halign, space);
    for (int32_t r = 0; r < pdfl_rows(u); ++r)
        if (pdf_table_draw_row(x, u, r, depth + 1)) return 1;
    return pdf_table_measure(x, u, depth + 1);
}

// Draws cell (i, j) of a row drawn whole.
int pdf_cell_draw(pdfl_ctx& x, int32_t t, int32_t i, int32_t j, int depth)
{
    pdf_store_cell_info ci;
    if (pdf_store_cell_get(t, i, j, &ci)) return 1;
    if (ci.colspan == 0) return 0;
    const pdfl_pos at = x.pos[t];
    double off, w;
    pdfl_columns(t, j, ci.colspan, &off, &w);
    const double left = at.x + off, right = left + w;
    double height = pdfl_row_get(t, i).left;
    for (int32_t k = 1; k < ci.rowspan && i + k < pdfl_rows(t); ++k) height += pdfl_row_get(t, i + k).full;
    height = std::min(height, x.bottom_limit() - at.y);
    const double bottom = at.y + height;
    if (pdf_cell_frame(x, ci, at.y, left, bottom, right, false, depth == 0)) return 1;
    if (ci.layout_flag) return 0;
    if (pdfl_before_content(x, ci)) return 1;
    const double inner_right = w - ci.margin_left - ci.margin_right > 0 ? right - ci.margin_right : right + ci.margin_left;
    const double room = height - ci.margin_top - ci.margin_bottom;
    switch (ci.content_type) {
    case PDF_CELL_IMAGE:
        return pdfl_draw_image(x, t, i, j, ci, left, w, at.y, height);
    case PDF_CELL_TABLE: {
        const int32_t u = ci.content;
        if (!pdf_store_table_exists(u)) return 0;
        x.place(u, left + ci.margin_left, at.y + ci.margin_top + pdfl_voff(ci.valign, room - pdf_store_table_height(u)));
        return pdf_table_draw_nested(x, u, t, i, j, depth);
    }
    case PDF_CELL_PARAGRAPH: {
        const double top = at.y + ci.margin_top + pdfl_voff(ci.valign, room - ci.layout_length);
        pdf_par_pos end;
        double used = 0;
        if (pdf_paragraph_draw_lines(x.h, ci.content, ci.halign, {ci.layout_pair[0], ci.layout_pair[1]}, &end,
                                     left + ci.margin_left, top, inner_right, bottom - ci.margin_top, &used))
            return 1;
        pdf_store_cell_set_pair(t, i, j, end.run, end.byte);
        return pdf_store_cell_set_flag(t, i, j, 1);
    }
    default: {
        pdf_text_style s;
        if (pdf_cell_style(x, t, i, j, &s)) return 1;
        const char* text = pdf_store_cell_text(t, i, j);
        const std::string rest = text ? text + std::min<size_t>(static_cast<size_t>(std::max(0, ci.layout_count)), strlen(text)) : "";
        const double top = at.y + ci.margin_top + pdfl_voff(ci.valign, room - ci.layout_length);
        int32_t drawn = 0;
        if (!rest.empty() && pdf_text_block(x.h, rest.c_str(), ci.halign, &drawn, nullptr, left + ci.margin_left, top,
                                            inner_right, bottom - ci.margin_bottom, s))
            return 1;
        pdf_store_cell_set_count(t, i, j, static_cast<int32_t>(text ? strlen(text) : 0));
        return pdf_store_cell_set_flag(t, i, j, 1);
    }
    }
}

// Draws the next piece, p high, of row i, which is taller than the space
// left on the page.
int pdf_row_draw_part(pdfl_ctx& x, int32_t t, int32_t i, double p, int depth)
{
    pdfl_row row = pdfl_row_get(t, i);
    if (p < row.cut) return 0;
    const double was = row.left;
    row.left = std::max(0.0, row.left - p);
    pdf_store_table_set_row(t, i, -1, row.left, -1);
    if (was <= 0) return 0;
    const pdfl_pos at = x.pos[t];
    for (int32_t j = 0; j < pdfl_cols(t); ++j) {
        pdf_store_cell_info ci;
        pdf_store_cell_get(t, i, j, &ci);
        if (ci.colspan == 0) continue;
        double off, w;
        pdfl_columns(t, j, ci.colspan, &off, &w);
        const double left = at.x + off, right = left + w;
        // A piece that stops short of the cell's end has no bottom border.
        const bool more = row.left > 0;
        if (pdf_cell_frame(x, ci, at.y, left, at.y + p, right, more, depth == 0)) return 1;
        if (ci.layout_flag) continue;
        if (pdfl_before_content(x, ci)) return 1;
        const double inner_right = w - ci.margin_left - ci.margin_right > 0 ? right - ci.margin_right : right + ci.margin_left;
        const double bottom = at.y + p - ci.margin_top;
        // What the cell still needs after this piece: what was left of the
        // row less what the piece drew, under a new top margin.
        double need = 0;
        switch (ci.content_type) {
        case PDF_CELL_IMAGE:
            if (pdfl_draw_image(x, t, i, j, ci, left, w, at.y, p)) return 1;
            break;
        case PDF_CELL_TABLE: {
            const int32_t u = ci.content;
            if (!pdf_store_table_exists(u)) break;
            x.place(u, left + ci.margin_left, at.y + ci.margin_top);
            double room = p - ci.margin_top - ci.margin_bottom;
            int32_t r = pdf_store_table_mark(u);
            const int32_t rows = pdfl_rows(u);
            bool any = false;
            while (r < rows) {
                const double lh = pdfl_row_get(u, r).left;
                if (lh > room && (any || lh == 0 || !(lh < p))) break;
                if (pdf_table_draw_row(x, u, r, depth + 1)) return 1;
                room -= lh;
                any = true;
                ++r;
            }
            pdf_store_table_set_mark(u, r);
            for (int32_t k = r; k < rows; ++k) need += pdfl_row_get(u, k).left;
            need += ci.margin_top + ci.margin_bottom;
            if (r >= rows || need <= row.left) {
                pdf_store_cell_set_flag(t, i, j, 1);
                if (pdf_table_measure(x, u, depth + 1)) return 1;
                need = 0;
            }
            break;
        }
        case PDF_CELL_PARAGRAPH: {
            pdf_par_pos end;
            double used = 0;
            if (pdf_paragraph_draw_lines(x.h, ci.content, ci.halign, {ci.layout_pair[0], ci.layout_pair[1]}, &end,
                                         left + ci.margin_left, at.y + ci.margin_top, inner_right, bottom, &used))
                return 1;
            pdf_store_cell_set_pair(t, i, j, end.run, end.byte);
            const int32_t runs = pdf_store_paragraph_run_count(ci.content);
            const char* last = pdf_store_run_text(ci.content, runs - 1);
            const bool done = runs == 0 || end.run > runs ||
                              (end.run == runs && last && static_cast<size_t>(end.byte) >= strlen(last));
            if (done) {
                pdf_store_cell_set_flag(t, i, j, 1);
            } else {
                need = was - used + ci.margin_top;
            }
            break;
        }
        default: {
            pdf_text_style s;
            if (pdf_cell_style(x, t, i, j, &s)) return 1;
            const char* text = pdf_store_cell_text(t, i, j);
            const size_t len = text ? strlen(text) : 0;
            const size_t from = std::min<size_t>(static_cast<size_t>(std::max(0, ci.layout_count)), len);
            int32_t drawn = 0;
            double used = 0;
            if (from < len && bottom > at.y + ci.margin_top &&
                pdf_text_block(x.h, text + from, ci.halign, &drawn, &used, left + ci.margin_left, at.y + ci.margin_top,
                               inner_right, bottom, s))
                return 1;
            const size_t now = from + static_cast<size_t>(std::max(0, drawn));
            pdf_store_cell_set_count(t, i, j, static_cast<int32_t>(now));
            if (now >= len) {
                pdf_store_cell_set_flag(t, i, j, 1);
            } else {
                need = was - used + ci.margin_top;
            }
            break;
        }
        }
        if (need > row.left) {
            row.left = need;
            pdf_store_table_set_row(t, i, -1, row.left, -1);
        }
    }
    return 0;
}

// 1 when an image of row i (or of the first row of a table in it) is taller
// than what is left of the page below y.
bool pdf_row_needs_break(pdfl_ctx& x, int32_t t, int32_t i, double y, int depth)
{
    const double space = x.d->page_height - y - x.d->margin_bottom;
    for (int32_t j = 0; j < pdfl_cols(t); ++j) {
        pdf_store_cell_info ci;
        pdf_store_cell_get(t, i, j, &ci);
        if (ci.content_type == PDF_CELL_IMAGE && ci.layout_point[0] > space) return true;
        if (ci.content_type == PDF_CELL_TABLE && depth < 8 && pdf_store_table_exists(ci.content) &&
            pdf_row_needs_break(x, ci.content, 0, y, depth + 1))
            return true;
    }
    return false;
}

int pdf_row_draw(pdfl_ctx& x, int32_t t, int32_t i, int depth)
{
    for (int32_t j = 0; j < pdfl_cols(t); ++j)
        if (pdf_cell_draw(x, t, i, j, depth)) return 1;
    return 0;
}

int pdfl_new_page(pdfl_ctx& x, int32_t t)
{
    if (pdfl_flush_borders(x) || pdf_add_newpage(x.h)) return 1;
    x.place(t, x.pos[t].x, x.d->margin_top);
    return 0;
}

int pdf_table_draw_row(pdfl_ctx& x, int32_t t, int32_t i, int depth)
{
    if (depth > PDF_STORE_TABLE_LIMIT) return 1;
    const double B = x.bottom_limit(), top = x.d->margin_top, ph = x.printable_height();
    const pdfl_row row = pdfl_row_get(t, i);
    if (x.pos[t].y > B - row.cut && pdfl_new_page(x, t)) return 1;
    if (pdf_row_needs_break(x, t, i, x.pos[t].y, 0) && x.pos[t].y > top && pdfl_new_page(x, t)) return 1;
    const double h = pdfl_row_get(t, i).left;
    if (h <= B - x.pos[t].y) {
        if (pdf_row_draw(x, t, i, depth)) return 1;
        x.place(t, x.pos[t].x, x.pos[t].y + h);
        return 0;
    }
    if (pdf_row_draw_part(x, t, i, B - x.pos[t].y, depth)) return 1;
    // Whole pages while the rest fills one, then what is left, until the
    // cells have drawn everything; a piece that leaves as much to draw as
    // before ends the row.
    double left = pdfl_row_get(t, i).left;
    while (left > 0) {
        const double piece = std::min(left, ph);
        if (pdfl_new_page(x, t) || pdf_row_draw_part(x, t, i, piece, depth)) return 1;
        x.place(t, x.pos[t].x, top + piece);
        const double now = pdfl_row_get(t, i).left;
        if (!(now < left)) break;
        left = now;
    }
    return 0;
}

}  // namespace

int pdf_add_table(int32_t h, int32_t t)
{
    pdfl_ctx x;
    x.h = h;
    x.d = pdf_doc_page(h);
    if (!x.d || t < 0 || t >= PDF_STORE_TABLE_LIMIT) return 1;
    pdf_store_table_info info;
    if (pdf_store_table_get(t, &info) || info.rows < 1 || info.columns < 1) return 1;
    pdf_doc* d = x.d;
    const double W = d->page_width, H = d->page_height;
    const double l = d->margin_left, tm = d->margin_top, r = d->margin_right, b = d->margin_bottom;
    const double pw = W - l - r, ph = H - tm - b;
    pdf_store_table_set_parent(t, -1);
    const double width = info.total_width > 0 && info.total_width < pw ? info.total_width : pw;
    if (pdf_table_apply_widths(t, width) || pdf_table_init_rows(x, t, 0) || pdf_table_measure(x, t, 0)) return 1;
    pdf_store_table_get(t, &info);
    const double free = pw - info.width;
    const double ind = std::min(pw, info.indentation);
    double offset;
    if (ind > 0) {
        offset = std::min(ind, free);
    } else if (info.halign == PDF_ALIGN_CENTER) {
        offset = free / 2;
    } else if (info.halign == PDF_ALIGN_RIGHT) {
        offset = free;
    } else {
        offset = 0;
    }
    double y = d->cursor_y + std::min(info.space_above, ph);
    if (y > H - b) {
        if (pdf_add_newpage(h)) return 1;
        y = y - H + b + tm;
    }
    x.place(t, l + offset, y);
    pdf_store_table_set_indentation(t, offset);
    for (int32_t row = pdf_store_table_mark(t); row < info.rows; ++row)
        if (pdf_table_draw_row(x, t, row, 0)) {
            pdfl_flush_borders(x);  // what was drawn stays drawn
            return 1;
        }
    if (pdfl_flush_borders(x)) return 1;
    d->cursor_x = x.pos[t].x;
    double s = std::min(info.space_below, ph);
    if (s == 0) s = d->line_advance;
    double yy = x.pos[t].y + s;
    if (yy > H - b) {
        if (pdf_add_newpage(h)) return 1;
        yy = yy - H + b + tm;
    }
    d->cursor_y = yy;
    return 0;
}

/*
 * Draws the pager's events as a monospaced PDF text document with cairo. pdf_page_event is the
 * writer's callback: the document begin event creates the surface and context, each line event
 * draws one record and moves the baseline down by a font size, and the document end event finishes
 * the surface, whose bytes reach the file through pdf_sink. The callback refuses nothing; the
 * first failure stays in the output's rc, which also stops further writes. pdf_text_close comes
 * last, freeing the state and dropping a document that was never ended.
 */
#include "graph/translate/tr_pdf_text.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cerrno>
#include <cstring>

#include "core/binfile.h"
#include "core/output_stream.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/translate/tr_pager.h"
#include "graph/translate/tr_settings.h"

struct pdf_text_state {
    cairo_surface_t* surf = nullptr;
    cairo_t* cr = nullptr;
    double y = 0;           // baseline of the next body line
    bool page_open = false;
    // The two faces, looked up once: a lookup per run costs more than the
    // drawing.
    cairo_font_face_t* faces[2] = {nullptr, nullptr};
    // The index in faces of the face now set on cr, -1 before the first.
    int cur_face = -1;
};

namespace {

constexpr const char* PDF_FACE = "DejaVu Sans Mono";

cairo_status_t pdf_sink(void* closure, const unsigned char* data, unsigned int length)
{
    pdf_text_out* o = static_cast<pdf_text_out*>(closure);
    // Once rc is set nothing more is written; pdf_text_close relies on this to drop a document. A
    // result of -5 from the write becomes rc 5, a short write 693.
    if (o->rc) return CAIRO_STATUS_WRITE_ERROR;
    const int64_t w = io_bf_write(o->f, data, length);
    if (w != static_cast<int64_t>(length)) {
        o->err = errno;
        o->rc = w < 0 ? static_cast<int32_t>(-w) : 693;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void pdf_font(pdf_text_state* st, bool bold)
{
    const int k = bold ? 1 : 0;
    if (st->cur_face == k) return;
    if (!st->faces[k])
        st->faces[k] = cairo_toy_font_face_create(PDF_FACE, CAIRO_FONT_SLANT_NORMAL,
                                                  bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_face(st->cr, st->faces[k]);
    st->cur_face = k;
}

void pdf_free_faces(pdf_text_state* st)
{
    for (cairo_font_face_t*& f : st->faces) {
        if (f) cairo_font_face_destroy(f);
        // Nulled because pdf_text_close calls this again after a normal document end.
        f = nullptr;
    }
}

void pdf_colour(cairo_t* cr, const tr_pen& p)
{
    cairo_set_source_rgb(cr, p.r / 255.0, p.g / 255.0, p.b / 255.0);
}

// Characters of UTF-8 text (one cell each).
int pdf_cells(const char* s, int n)
{
    int k = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): C3 A9 is one cell.
    for (int i = 0; i < n; ++i) k += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return k;
}

// The arms of a box character from the cell's centre: left, right, up, down.
int pdf_box_arms(unsigned char c)
{
    // The callers test these bits as plain numbers: 4 and 8 in pdf_box_vertical, 1, 2 and 3 in
    // pdf_body_line. An unknown character has no arms but still takes up its cell.
    enum { L = 1, R = 2, U = 4, D = 8 };
    switch (c) {
    case '-': return L | R;
    case '|': return U | D;
    case '+': return L | R | U | D;
    case 1: return L | R | D;
    case 2: return L | R | U;
    case 3: return U | D | R;
    case 4: return U | D | L;
    case 5: return U | L;
    case 6: return U | R;
    case 7: return D | L;
    case 8: return D | R;
    default: return 0;
    }
}

// A box character's vertical arms; its horizontal ones are joined with its
// neighbours' into one segment by the caller.
void pdf_box_vertical(cairo_t* cr, double x, double y, double cell, double fs, int arms)
{
    // The cell spans the line's height: from a descent below the baseline
    // to the line above.
    const double cx = x + cell / 2, cy = y - fs * 0.3, top = y - fs * 0.8, bottom = y + fs * 0.2;
    // At font size 10 and baseline 100 the arms run from 92 through 97 to 102, and the next line's
    // cell starts at 102, so vertical rules join from line to line.
    if (arms & 4) cairo_move_to(cr, cx, top), cairo_line_to(cr, cx, cy);
    if (arms & 8) cairo_move_to(cr, cx, cy), cairo_line_to(cr, cx, bottom);
}

void pdf_text_at(cairo_t* cr, double x, double y, const char* s, int n)
{
    // A run inside a record has no NUL after it, which cairo_show_text needs.
    char buf[OUT_LINE_MAX + 1];
    if (n > OUT_LINE_MAX) n = OUT_LINE_MAX;
    memcpy(buf, s, static_cast<size_t>(n));
    buf[n] = 0;
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, buf);
}

void pdf_body_line(pdf_text_out* o, const uint8_t* line)
{
    trpsdf* s = o->set;
    pdf_text_state* st = o->st;
    cairo_t* cr = st->cr;
    const double fs = s->fontsize, cell = 0.6 * fs, y = st->y;
    const out_line_view v = out_record_view(line);
    static const int pen_of[8] = {3, 1, 2, 3, 4, 5, 6, 7};
    int col = 0;
    tr_for_runs(line, v.len, [&](int pos, int end, uint16_t style) {
        const tr_pen& pen = s->pens[pen_of[style & 7]];
        pdf_colour(cr, pen);
        // Each run starts from the column grid, so differences between glyph advances and the 0.6
        // cell cannot add up across runs. col counts characters while pos and end count bytes.
        const double x = s->lmargin + col * cell;
        if (style & OUT_STYLE_LINEDRAW) {
            cairo_set_line_width(cr, fs * 0.06);
            const double cy = y - fs * 0.3;
            // A rule of many cells is one segment.
            double h0 = 0, h1 = -1;
            const auto flush = [&] {
                if (h1 > h0) cairo_move_to(cr, h0, cy), cairo_line_to(cr, h1, cy);
                h1 = -1;
            };
            for (int i = pos; i < end; ++i, ++col) {
                const double cx0 = s->lmargin + col * cell;
                const int arms = pdf_box_arms(static_cast<unsigned char>(v.text[i]));
                pdf_box_vertical(cr, cx0, y, cell, fs, arms);
                if (!(arms & 3)) {
                    flush();
                    continue;
                }
                const double a = arms & 1 ? cx0 : cx0 + cell / 2, b = arms & 2 ? cx0 + cell : cx0 + cell / 2;
                // A segment that starts where the open one ends extends it: three '-' cells of
                // width 6 from x 72 become one line from 72 to 90. The tolerance absorbs rounding
                // in col * cell, and h1 at -1 means no segment is open.
                if (h1 >= 0 && a - h1 < 1e-6 && h1 - a < 1e-6) {
                    h1 = b;
                } else {
                    flush();
                    h0 = a;
                    h1 = b;
                }
                if (!(arms & 2)) flush();
            }
            flush();
            // Strokes all the arms of the run at once; it must happen before the next run changes
            // the colour.
            cairo_stroke(cr);
        } else {
            const int cells = pdf_cells(v.text + pos, end - pos);
            pdf_font(st, (style & 0x18) == 0x10 || pen.bold);
            pdf_text_at(cr, x, y, v.text + pos, end - pos);
            if ((style & OUT_STYLE_UNDERLINE) || pen.underline) {
                cairo_set_line_width(cr, fs * 0.05);
                cairo_move_to(cr, x, y + fs * 0.1);
                cairo_line_to(cr, x + cells * cell, y + fs * 0.1);
                cairo_stroke(cr);
            }
            col += cells;
        }
    });
    st->y += fs;
}

void pdf_check(pdf_text_out* o)
{
    // An rc already set by pdf_sink is more precise and is kept.
    if (!o->rc && o->st->surf && cairo_surface_status(o->st->surf) != CAIRO_STATUS_SUCCESS) o->rc = 693;
}

}  // namespace

int32_t pdf_page_event(void* user, const uint8_t* line, int event)
{
    pdf_text_out* o = static_cast<pdf_text_out*>(user);
    trpsdf* s = o->set;
    const double fs = s->fontsize;
    switch (event) {
    case TR_EV_DOC_BEGIN: {
        if (!o->st) o->st = new pdf_text_state;
        pdf_text_state* st = o->st;
        // Cairo measures PDF pages in points, 72 to the inch: 8.5 by 11 inches become 612 by 792.
        st->surf = cairo_pdf_surface_create_for_stream(pdf_sink, o, s->pagewidth * 72, s->pageheight * 72);
        st->cr = cairo_create(st->surf);
        cairo_set_font_size(st->cr, fs);
        pdf_check(o);
        break;
    }
    case TR_EV_PAGE_BEGIN: {
        pdf_text_state* st = o->st;
        if (!st || !st->cr) break;
        st->page_open = true;
        // The logo an inch wide in the page's bottom left corner.
        if (s->logo) gw_draw_logo(st->cr, 18, s->pageheight * 72 - 18, 72);
        // The header sits in the top margin, a line above the body.
        if (s->header && line) {
            const out_line_view v = out_record_view(line);
            pdf_colour(st->cr, s->pens[2]);
            pdf_font(st, false);
            pdf_text_at(st->cr, s->lmargin, s->tmargin - fs, v.text, v.len);
        }
        st->y = s->tmargin + fs;
        break;
    }
    case TR_EV_CMDNUM:
        if (o->st && o->st->cr && s->cmdnumber && line) {
            const out_line_view v = out_record_view(line);
            int a = 0, b = v.len;
            while (a < b && v.text[a] == ' ') ++a;
            while (b > a && v.text[b - 1] == ' ') --b;
            // Right-aligned a cell before the command's text.
            const double x = s->lmargin - (b - a + 1) * 0.6 * fs;
            pdf_colour(o->st->cr, s->pens[2]);
            pdf_font(o->st, false);
            pdf_text_at(o->st->cr, x, o->st->y, v.text + a, b - a);
        }
        break;
    case TR_EV_LINE: {
        pdf_text_state* st = o->st;
        if (!st || !st->cr || !line) break;
        // Without paging the writer starts a page when the body is full.
        if (s->lines == 0 && st->y > s->pageheight * 72 - s->bmargin) {
            cairo_show_page(st->cr);
            st->y = s->tmargin + fs;
        }
        // Without paging no page begin event sets the first baseline, so the first line does it
        // here.
        if (!st->page_open && st->y == 0) st->y = s->tmargin + fs;
        pdf_body_line(o, line);
        break;
    }
    case TR_EV_PAGE_END:
        if (o->st && o->st->cr) {
            cairo_show_page(o->st->cr);
            o->st->page_open = false;
            pdf_check(o);
        }
        break;
    case TR_EV_DOC_END:
        if (o->st && o->st->cr) {
            pdf_check(o);
            cairo_destroy(o->st->cr);
            o->st->cr = nullptr;
            pdf_free_faces(o->st);
            // Finishing writes the rest of the PDF through pdf_sink, so the status is checked once
            // more afterwards, while the surface still exists.
            cairo_surface_finish(o->st->surf);
            pdf_check(o);
            cairo_surface_destroy(o->st->surf);
            o->st->surf = nullptr;
        }
        break;
    // The pager's questions end here too and get 0: it may start, and if it asks, it falls back to
    // 79 columns and no paging.
    default: break;
    }
    return 0;
}

// After a normal document end only the state itself is left to free. Otherwise finishing the
// surface would still write, so rc is set to -1 for that time and put back to 0, which keeps a
// stop from being reported as an error; a real error code stays.
void pdf_text_close(pdf_text_out* o)
{
    if (!o->st) return;
    // A stopped document is dropped unwritten: its sink no longer writes.
    if (!o->rc) o->rc = -1;
    if (o->st->cr) cairo_destroy(o->st->cr);
    pdf_free_faces(o->st);
    if (o->st->surf) {
        cairo_surface_finish(o->st->surf);
        cairo_surface_destroy(o->st->surf);
    }
    delete o->st;
    o->st = nullptr;
    if (o->rc == -1) o->rc = 0;
}

/*
 * Draws paged output lines as a PDF of text on a fixed grid of character cells, using cairo. The
 * pager's events arrive at pdf_page_event: the document event creates the surface and drawing
 * context, page and line events draw on them, and the end event finishes the file. Cairo hands the
 * finished bytes to pdf_sink, which writes them and keeps the first failure in the rc of
 * pdf_text_out. That rc is how errors are reported, since the event function returns 0 throughout.
 * pdf_text_close must follow the last event, because the drawing state outlives the end of the
 * document.
 */
#include "graph/pdf_text.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstring>

#include "core/binfile.h"
#include "core/output_stream.h"
#include "graph/tr_pager.h"
#include "graph/tr_settings.h"

struct pdf_text_state {
    cairo_surface_t* surf = nullptr;
    cairo_t* cr = nullptr;
    double y = 0;           // baseline of the next body line
    double cmd_x = -1;      // where a command line's number ends, or -1
    // Set between the page begin and page end events, so a line arriving outside a page can be
    // told apart.
    bool page_open = false;
};

namespace {

// Column positions are computed as 0.6 of the font size per character, so a replacement face must
// be monospaced with about that advance.
constexpr const char* PDF_FACE = "DejaVu Sans Mono";

cairo_status_t pdf_sink(void* closure, const unsigned char* data, unsigned int length)
{
    // Once rc is set, further data is refused, so the first error is kept. A negative result from
    // io_bf_write is stored with its sign turned; a short write, which carries no code of its own,
    // becomes 693.
    pdf_text_out* o = static_cast<pdf_text_out*>(closure);
    if (o->rc) return CAIRO_STATUS_WRITE_ERROR;
    const int64_t w = io_bf_write(o->f, data, length);
    if (w != static_cast<int64_t>(length)) {
        o->rc = w < 0 ? static_cast<int32_t>(-w) : 693;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void pdf_font(cairo_t* cr, double size, bool bold)
{
    cairo_select_font_face(cr, PDF_FACE, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void pdf_colour(cairo_t* cr, const tr_pen& p)
{
    cairo_set_source_rgb(cr, p.r / 255.0, p.g / 255.0, p.b / 255.0);
}

// Characters of UTF-8 text (one cell each).
int pdf_cells(const char* s, int n)
{
    int k = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are skipped, so an accented letter of
    // two bytes counts as one cell.
    for (int i = 0; i < n; ++i) k += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return k;
}

// The arms of a box character from the cell's centre: left, right, up, down.
int pdf_box_arms(unsigned char c)
{
    // pdf_box tests these same bits as plain numbers, so the two must change together.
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

// Adds the arms to the current path without stroking, so the caller can draw a whole run in one
// stroke. The cell runs from 0.8 of the font size above the baseline to 0.2 below, exactly one
// line advance, which makes vertical arms of neighbouring lines meet.
void pdf_box(cairo_t* cr, double x, double y, double cell, double fs, int arms)
{
    // The cell spans the line's height: from a descent below the baseline
    // to the line above.
    const double cx = x + cell / 2, cy = y - fs * 0.3, top = y - fs * 0.8, bottom = y + fs * 0.2;
    if (arms & 1) cairo_move_to(cr, x, cy), cairo_line_to(cr, cx, cy);
    if (arms & 2) cairo_move_to(cr, cx, cy), cairo_line_to(cr, x + cell, cy);
    if (arms & 4) cairo_move_to(cr, cx, top), cairo_line_to(cr, cx, cy);
    if (arms & 8) cairo_move_to(cr, cx, cy), cairo_line_to(cr, cx, bottom);
}

void pdf_text_at(cairo_t* cr, double x, double y, const char* s, int n)
{
    // cairo_show_text needs a terminated string, while the callers pass pieces of a longer line,
    // so the bytes are copied and ended here. Longer text is cut at OUT_LINE_MAX bytes.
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
    const uint8_t* runs = line + out_get16(line + OUT_REC_RUNS);
    static const int pen_of[8] = {3, 1, 2, 3, 4, 5, 6, 7};
    // Columns count characters while pos counts bytes, and the two drift apart after multibyte
    // text. At font size 10 a cell is 6 points, so column 4 starts 24 points right of the margin.
    int col = 0;
    for (int pos = 0; pos < v.len;) {
        uint16_t style;
        int end = out_run_at(runs, pos, &style);
        // A run that does not advance, or that passes the end of the text, is taken to reach the
        // end, so the loop must finish.
        if (end <= pos || end > v.len) end = v.len;
        const tr_pen& pen = s->pens[pen_of[style & 7]];
        pdf_colour(cr, pen);
        const double x = s->lmargin + col * cell;
        if (style & OUT_STYLE_LINEDRAW) {
            cairo_set_line_width(cr, fs * 0.06);
            // Line-drawing runs use one byte per cell, so bytes and columns advance together here.
            for (int i = pos; i < end; ++i, ++col)
                pdf_box(cr, s->lmargin + col * cell, y, cell, fs, pdf_box_arms(static_cast<unsigned char>(v.text[i])));
            cairo_stroke(cr);
        } else {
            const int cells = pdf_cells(v.text + pos, end - pos);
            // Bold needs bit 0x10 set with bit 0x08 clear, or a pen that is itself bold.
            pdf_font(cr, fs, (style & 0x18) == 0x10 || pen.bold);
            pdf_text_at(cr, x, y, v.text + pos, end - pos);
            if ((style & OUT_STYLE_UNDERLINE) || pen.underline) {
                cairo_set_line_width(cr, fs * 0.05);
                cairo_move_to(cr, x, y + fs * 0.1);
                cairo_line_to(cr, x + cells * cell, y + fs * 0.1);
                cairo_stroke(cr);
            }
            col += cells;
        }
        pos = end;
    }
    st->y += fs;
}

void pdf_check(pdf_text_out* o)
{
    // Cairo records errors in the surface instead of returning them from drawing calls, so the
    // status is polled. An rc already set by pdf_sink is kept.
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
        // Cairo measures PDF pages in points, 72 to the inch, so a width of 8.5 becomes 612.
        st->surf = cairo_pdf_surface_create_for_stream(pdf_sink, o, s->pagewidth * 72, s->pageheight * 72);
        st->cr = cairo_create(st->surf);
        pdf_check(o);
        break;
    }
    case TR_EV_PAGE_BEGIN: {
        pdf_text_state* st = o->st;
        if (!st || !st->cr) break;
        st->page_open = true;
        // The header sits in the top margin, a line above the body.
        if (s->header && line) {
            const out_line_view v = out_record_view(line);
            pdf_colour(st->cr, s->pens[2]);
            pdf_font(st->cr, fs, false);
            pdf_text_at(st->cr, s->lmargin, s->tmargin - fs, v.text, v.len);
        }
        st->y = s->tmargin + fs;
        break;
    }
    case TR_EV_CMDNUM:
        if (o->st && o->st->cr && s->cmdnumber && line) {
            const out_line_view v = out_record_view(line);
            // With font size 10, a two-digit number starts 3 cells, or 18 points, left of the
            // margin: 12 for the digits and 6 for the gap. st->y is not advanced, so this event
            // has to come before the line it numbers.
            int a = 0, b = v.len;
            while (a < b && v.text[a] == ' ') ++a;
            while (b > a && v.text[b - 1] == ' ') --b;
            // Right-aligned a cell before the command's text.
            const double x = s->lmargin - (b - a + 1) * 0.6 * fs;
            pdf_colour(o->st->cr, s->pens[2]);
            pdf_font(o->st->cr, fs, false);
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
        // A zero y means no page has set the baseline yet, so the first line gets the usual top
        // position.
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
            // Finishing makes cairo write what is left through pdf_sink, so the status is checked
            // again afterwards, and before the surface is destroyed.
            cairo_surface_finish(o->st->surf);
            pdf_check(o);
            cairo_surface_destroy(o->st->surf);
            o->st->surf = nullptr;
        }
        break;
    default: break;
    }
    return 0;
}

void pdf_text_close(pdf_text_out* o)
{
    if (!o->st) return;
    // A stopped document is dropped unwritten: its sink no longer writes.
    if (!o->rc) o->rc = -1;
    if (o->st->cr) cairo_destroy(o->st->cr);
    if (o->st->surf) {
        cairo_surface_finish(o->st->surf);
        cairo_surface_destroy(o->st->surf);
    }
    delete o->st;
    o->st = nullptr;
    // The -1 served to make pdf_sink refuse the bytes that finishing produces. It is turned back
    // to 0 so that dropping a document does not read as a failure, while a real earlier error
    // stays.
    if (o->rc == -1) o->rc = 0;
}

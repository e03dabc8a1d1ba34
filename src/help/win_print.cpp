/*
 * Hands a print job to the window's port and draws its pages step by step as prn_render_cb is
 * called with a code. A page must be begun before its lines: print_begin_page flips the axes and
 * sets page_line to 0, and each PRN_LINE then draws at that index and raises it by one. The
 * printer record carries the pens, options, page number and error; while error is set, no line is
 * drawn and no page is begun or ended. The print context keeps page_open and page_line between the
 * calls.
 */
#include "help/win_print.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/out_record.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "unicode/loc_tables.h"

namespace {

prn_context* print_ctx(const wiprinterdf* p) { return static_cast<prn_context*>(p->print_info); }

// The byte after the character at i of text, and its display width.
long print_char_end(const char* text, long n, long i, int* width)
{
    int32_t cp;
    long next = u8_next_general(reinterpret_cast<const unsigned char*>(text), n, i, &cp);
    // The caller loops until it reaches the end of the run, so each step must move at least one
    // byte forward.
    if (next <= i) next = i + 1;
    *width = u8_display_width(text + i, next - i);
    if (*width < 1) *width = 1;
    return next;
}

// The strokes of a line-drawing byte in a cell of the printed line; false
// for a byte that is drawn as text.
bool print_strokes(prn_context* c, unsigned char b, double xl, double cw, double yt, double lh)
{
    // xc and ym are the middle of the cell, and y grows downwards. Bytes 1 to 4 are tees whose
    // stem points down, up, right and left; 5 to 8 are corners joining left-up, up-right,
    // left-down and right-down. For byte 7 in a cell at 100, 200 that is 6 wide and 12 high, the
    // strokes run from 100, 206 to 103, 206 and on down to 103, 212.
    const double xr = xl + cw, xc = xl + cw / 2, yb = yt + lh, ym = yt + lh / 2;
    switch (b) {
    case 1: c->stroke(xl, ym, xr, ym); c->stroke(xc, ym, xc, yb); break;
    case 2: c->stroke(xl, ym, xr, ym); c->stroke(xc, ym, xc, yt - 1); break;
    case 3: c->stroke(xc, yt, xc, yb); c->stroke(xc, ym, xr, ym); break;
    case 4: c->stroke(xc, yt, xc, yb); c->stroke(xc, ym, xl - 1, ym); break;
    case 5: c->stroke(xl, ym, xc, ym); c->stroke(xc, ym, xc, yt - 1); break;
    case 6: c->stroke(xc, yt, xc, ym); c->stroke(xc, ym, xr, ym); break;
    case 7: c->stroke(xl, ym, xc, ym); c->stroke(xc, ym, xc, yb); break;
    case 8: c->stroke(xr - 1, ym, xc, ym); c->stroke(xc, ym, xc, yb); break;
    case '+': c->stroke(xl, ym, xr, ym); c->stroke(xc, yt, xc, yb); break;
    case '-': c->stroke(xl, ym, xr, ym); break;
    case '|': c->stroke(xc, yt, xc, yb); break;
    default: return false;
    }
    return true;
}

// The page footer: date and time, then the page number.
std::string print_footer_text(const wiprinterdf* p, prn_context* c)
{
    static const char key[] = "PRN_LBL_PAGE_NUM_FMT.MAC";
    const char* page = loc_ui_ex_fmt(0, key, "%i", p->page);
    std::string number;
    // Until the interface's texts are installed the key reads as itself and
    // would drop the number.
    if (!page || strcmp(page, key) == 0) number = "Page " + std::to_string(p->page);
    else number = page;
    return c->date_time_text() + "   " + number;
}

void print_begin_page(wiprinterdf* p, prn_context* c)
{
    if (!c->page_open && p->error == 0) {
        // The page number rises only after begin_page succeeds. A page still open is not begun or
        // counted again, but it does get its graphics, flip and header below.
        if (const int32_t e = c->begin_page()) {
            p->error = e;
            return;
        }
        c->page_open = 1;
        ++p->page;
    }
    if (p->error) return;
    if (const int32_t e = c->page_graphics()) {
        p->error = e;
        return;
    }
    // Together the two calls turn y into paper_height - y: on paper 792 high, y = 0 lands on the
    // top edge. Everything drawn on the page relies on this, so it comes before the header.
    c->scale(1, -1);
    c->translate(0, -p->paper_height);
    if (p->header_footer) {
        const prn_rect area = c->printable();
        c->draw_label(prn_header_text(p), {area.x, area.y, area.w, PRN_BAND_HEIGHT}, PRN_LABEL_SIZE, false);
    }
    c->page_line = 0;
}

void print_end_page(wiprinterdf* p, prn_context* c)
{
    if (p->error) return;
    const prn_rect area = c->printable();
    const double bottom = area.y + area.h;
    if (p->header_footer)
        c->draw_label(print_footer_text(p, c), {area.x, bottom - PRN_BAND_HEIGHT, area.w, PRN_BAND_HEIGHT},
                      PRN_LABEL_SIZE, true);
    double w, h;
    if (p->logo && c->logo_size(&w, &h) && w > 0) {
        // The logo keeps its proportions at a fixed width: one of 144 by 48 becomes 72 by 24. The
        // w > 0 test above guards this division.
        const double lh = h * PRN_LOGO_WIDTH / w;
        c->draw_logo({area.x, bottom - lh, PRN_LOGO_WIDTH, lh});
    }
    // A page that fails to end stays open, so that no second one begins.
    if (c->end_page() == 0) c->page_open = 0;
}

}  // namespace

std::string prn_header_text(const wiprinterdf* p)
{
    std::string s;
    if (p->title[0]) s += std::string(p->title) + "   ";
    if (p->user[0]) s += std::string(loc_ui_core(0, "WININFO_PROJECT_LBL_USER")) + " " + p->user + "   ";
    if (p->project[0]) s += std::string(loc_ui_core(0, "WININFO_PROJECT_LBL_PROJECT")) + " " + p->project;
    return s;
}

void prn_draw_line(wiprinterdf* p, int32_t col_offset, int32_t index, const uint8_t* record, int right_align)
{
    prn_context* c = print_ctx(p);
    if (!c || !record) return;
    const out_line_view v = out_record_view(record);
    const char* text = v.text;
    const long n = v.len > 0 ? v.len : 0;
    const uint8_t* runs = record + out_get16(record + OUT_REC_RUNS);
    double col0 = col_offset;
    // With an offset of 8 and the text "42", drawing starts at column 8 - 3 = 5 and column 7 stays
    // blank.
    if (right_align) col0 -= u8_display_width(text, n) + 1;
    const double y = p->lineheight * (index + p->line_offset);
    const double cw = p->charwidth;
    const unsigned nruns = out_get16(runs);
    for (unsigned r = 0; r <= nruns; ++r) {
        // An entry is four bytes, a start and a style, and a run ends where the next entry starts:
        // starts 0, 5 and 12 give the runs 0 to 5 and 5 to 12. Ends are cut to the text's length,
        // and runs left empty are skipped.
        const uint8_t* e = runs + 2 + 4 * r;
        long start = out_get16(e);
        long end = out_get16(e + 4);
        const unsigned style = out_get16(e + 2);
        if (end > n) end = n;
        if (start >= end) continue;
        int pen = static_cast<int>(style & OUT_STYLE_CLASS);
        if (pen == 0) pen = WIN_PEN_PLAIN;
        const winpendf& pp = p->pens[pen];
        c->set_color(pp.pred, pp.pgreen, pp.pblue);
        const int bold = (style & OUT_STYLE_BOLD) || pp.bold ? 1 : 0;
        const int italic = (style & OUT_STYLE_ITALIC) ? 1 : 0;
        const int underline = (style & OUT_STYLE_UNDERLINE) || pp.ul ? 1 : 0;
        const int face = bold + 2 * italic + 4 * underline;
        // A plain run leaves the face alone; any other puts the previous one back after drawing,
        // so a style does not leak into the next run.
        const int previous = face ? c->set_face(face) : 0;
        const double run_col = col0 + u8_display_width(text, start);
        const long bytes = end - start;
        const bool linedraw = (style & OUT_STYLE_LINEDRAW) != 0;
        // Fewer columns than bytes means the run holds multi-byte characters. Plain ASCII has as
        // many of each and is drawn in one call.
        if (set_usecharalignment && (linedraw || u8_display_width(text + start, bytes) < bytes)) {
            // Cell by cell, so that rules join and wide characters keep the
            // columns of what follows them.
            int col = 0;
            for (long i = start; i < end;) {
                int w;
                const long next = print_char_end(text, end, i, &w);
                const double x = cw * (run_col + col);
                const unsigned char b = static_cast<unsigned char>(text[i]);
                // Only single-byte characters of a line-drawing run become strokes; a '-' in an
                // ordinary run stays text.
                if (!(linedraw && next == i + 1 && print_strokes(c, b, x, cw, y, p->lineheight)))
                    c->draw_text(x, y, text + i, static_cast<int32_t>(next - i));
                col += w;
                i = next;
            }
        } else {
            c->draw_text(cw * run_col, y, text + start, static_cast<int32_t>(bytes));
        }
        if (face) c->set_face(previous);
    }
}

int32_t prn_render_cb(wiprinterdf* p, const uint8_t* data, int32_t code)
{
    prn_context* c = print_ctx(p);
    if (!c) {
        if (p->view) static_cast<prn_view*>(p->view)->render(data, code);
        return 0;
    }
    if (!p->view) return 1;
    switch (code) {
    case PRN_LINE:
        if (p->error) return 1;
        prn_draw_line(p, p->col_offset, c->page_line, data, 0);
        ++c->page_line;
        return 0;
    case PRN_BEGIN_DOCUMENT:
        if (const int32_t e = c->begin_document()) {
            p->error = e;
            return 1;
        }
        return 0;
    case PRN_BEGIN_PAGE:
        print_begin_page(p, c);
        return p->error ? 1 : 0;
    case PRN_LINE_NUMBER:
        // page_line is not raised here, so the number shares its row with the next PRN_LINE and
        // has to be sent before it.
        if (p->line_numbers && !p->error) prn_draw_line(p, p->col_offset, c->page_line, data, 1);
        return 0;
    case PRN_END_PAGE:
        print_end_page(p, c);
        return 0;
    case PRN_END_DOCUMENT:
        c->end_document();
        return 0;
    default:
        return 0;
    }
}

void win_print(wininfodf* w)
{
    if (!w || !w->view) return;
    std::unique_ptr<wiprinterdf> p(new (std::nothrow) wiprinterdf);
    if (!p) return;
    prn_scheme_init(p.get());
    p->schemetype = 0;
    prn_scheme_apply(p.get());
    // Loading lays the saved values over the defaults set above, so it must come after
    // prn_scheme_init. The record is owned here and freed on return, once the port's print call
    // has come back.
    prn_load_scheme(p.get());
    for (double& s : p->page_settings) s = 1.0;
    p->selection = w->selecting;
    win_print_dialog(p.get(), w, 0);
}

void win_print_dialog(wiprinterdf* p, wininfodf* w, int bypass)
{
    if (!w || !w->view) return;
    prn_save_scheme(p);
    if (textwin_port* port = textwin_port_get()) port->print(w, p, bypass);
}

void win_print_fd(int fd, wiprinterdf* p, wininfodf* w, int raw)
{
    prn_save_scheme(p);
    // A page that failed to end in an earlier job leaves page_open set, and print_begin_page would
    // then not begin this job's first page.
    if (prn_context* c = print_ctx(p)) c->page_open = 0;
    if (textwin_port* port = textwin_port_get()) port->print_fd(w, p, fd, raw);
}

// Drawing one stored line of a text window through the port.
#include "help/win_draw.h"

#include <algorithm>
#include <cstring>

#include "core/out_record.h"
#include "core/settings.h"
#include "core/utf8.h"
#include "help/text_port.h"
#include "unicode/loc_tables.h"
#include "unicode/ustr_search.h"

namespace {

// Display columns of the character starting at byte i, and its length.
int char_at(const char* text, int n, int i, int* cols)
{
    int32_t cp;
    // A code point above 0x2E7F counts as two columns and anything else as one. U+FFFD, the
    // replacement character, is exempt and stays one column wide.
    const long next = u8_next_general(reinterpret_cast<const unsigned char*>(text), n, i, &cp);
    *cols = cp > 0x2E7F && cp != 0xFFFD ? 2 : 1;
    // At least one byte is reported, so the drawing loops that step by this length always move on.
    return std::max(1, static_cast<int>(next - i));
}

// A half-open byte range of the line's text, start included and end not, with the attribute bits
// shared by its characters.
struct run {
    int start, end;
    uint16_t attr;
};

// The runs of a line record, clipped to its text.
int line_runs(const uint8_t* record, int text_len, run* out, int cap)
{
    // The run block is a 16-bit count n, then four-byte entries of start and attribute. A run ends
    // where the next entry starts, so the loop reads n + 1 runs and one further start that closes
    // the last.
    const uint8_t* runs = record + out_get16(record + OUT_REC_RUNS);
    const int n = static_cast<int>(out_get16(runs));
    int k = 0;
    for (int i = 0; i <= n && k < cap; ++i) {
        const uint8_t* r = runs + 2 + 4 * i;
        // With a text of 10 bytes and starts 0, 4 and 12, the runs become 0-4 and 4-10. A run that
        // clipping leaves empty is dropped.
        const int start = std::min(static_cast<int>(out_get16(r)), text_len);
        const int end = std::min(static_cast<int>(out_get16(r + 4)), text_len);
        if (end > start) out[k++] = {start, end, static_cast<uint16_t>(out_get16(r + 2))};
    }
    return k;
}

int pen_of(uint16_t attr)
{
    // The low three bits select the pen; 0 means no explicit choice and falls back to the plain
    // pen.
    const int code = attr & 7;
    return code == 0 ? WIN_PEN_PLAIN : code;
}

int face_of(const wininfodf* w, uint16_t attr)
{
    const winpendf& p = w->pens[pen_of(attr)];
    // Bold and underline can come from the attribute or from the pen's own setting, italic only
    // from the attribute. The pen can therefore add bold to an italic run.
    const int bold = (attr & OUT_STYLE_FONT) == OUT_STYLE_BOLD || p.bold ? 1 : 0;
    const int italic = (attr & OUT_STYLE_FONT) == OUT_STYLE_ITALIC ? 1 : 0;
    const int ul = (attr & OUT_STYLE_UNDERLINE) || p.ul ? 1 : 0;
    // The face is a bit set: 1 bold, 2 italic, 4 underline, so bold underlined text gives 5.
    // Callers leave the port's style alone when it is 0.
    return bold + 2 * italic + 4 * ul;
}

win_rgb pen_rgb(const wininfodf* w, uint16_t attr)
{
    const winpendf& p = w->pens[pen_of(attr)];
    return {static_cast<uint8_t>(p.pred), static_cast<uint8_t>(p.pgreen), static_cast<uint8_t>(p.pblue)};
}

bool highlighting(wininfodf* w, textwin_port* port, bool* match_case)
{
    const bool results = w->kind == WIN_KIND_RESULTS;
    *match_case = port->user_default_bool(results ? "resultsMatchCase" : "viewerMatchCase", false);
    // The case setting above is stored even when this returns false.
    return w->findtext[0] && port->find_panel_shown(w) &&
           port->user_default_bool(results ? "resultsHighlight" : "viewerHighlight", false);
}

// Marks the bytes of text that lie inside an occurrence of the find text
// (a byte search, ASCII letters folded unless case matters).
void mark_matches(const char* text, int n, const char* find, bool match_case, bool* inside)
{
    std::fill(inside, inside + n, false);
    const int m = static_cast<int>(std::strlen(find));
    if (m == 0) return;
    auto fold = [&](char c) {
        return !match_case && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    };
    // The search advances one byte after a hit too, so overlapping occurrences are all marked:
    // "aa" in "aaa" marks all three bytes.
    for (int i = 0; i + m <= n; ++i) {
        int j = 0;
        while (j < m && fold(text[i + j]) == fold(find[j])) ++j;
        if (j == m) std::fill(inside + i, inside + i + m, true);
    }
}

bool valid_utf8(const char* s)
{
    const long n = static_cast<long>(std::strlen(s));
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next_general(reinterpret_cast<const unsigned char*>(s), n, i, &cp);
        // The decoder reports a malformed sequence as a negative code point.
        if (cp < 0) return false;
    }
    return true;
}

}  // namespace

// Rows are numbered from the first line ever stored, so the dropped ones are subtracted: with 100
// dropped and a line height of 16, row 103 is drawn at y 48.
int win_row_y(const wininfodf* w, int32_t row) { return (row - win_dropped(w)) * w->lineheight; }

int win_col_x(const wininfodf* w, int32_t column) { return w->leftmargin + column * w->charwidth; }

win_rgb win_find_highlight(const wininfodf* w)
{
    const winpendf& bg = w->pens[WIN_PEN_BACKGROUND];
    // Any non-zero component makes the background count as light and gives bright yellow; only
    // pure black gets the darker shade.
    if (bg.pred || bg.pgreen || bg.pblue) return {255, 255, 0};
    return {128, 128, 0};
}

bool win_sel_contains(const wininfodf* w, int32_t column, int32_t row)
{
    if (!w->selecting) return false;
    const int32_t lo = std::min(w->selline0, w->selline1), hi = std::max(w->selline0, w->selline1);
    int32_t start, end;
    if (lo == hi) {
        // Within one row the drag direction doesn't matter, so the columns are simply sorted. Both
        // end columns belong to the selection.
        start = std::min(w->selcol0, w->selcol1);
        end = std::max(w->selcol0, w->selcol1);
    } else {
        // Each end column belongs to its own line.
        start = w->selline0 < w->selline1 ? w->selcol0 : w->selcol1;
        end = w->selline0 < w->selline1 ? w->selcol1 : w->selcol0;
    }
    if (lo < row && row < hi) return true;
    if (row == lo && row == hi) return start <= column && column <= end;
    if (row == lo) return column >= start;
    if (row == hi) return column <= end;
    return false;
}

void win_draw_text(wininfodf* w, int x0, int y, const char* text, int len, bool linedraw)
{
    textwin_port* port = textwin_port_get();
    if (!port) return;
    port->save_gstate(w);
    const int cw = w->charwidth;
    int col = 0;
    for (int h = 0; h < len;) {
        int cols;
        const int clen = char_at(text, len, h, &cols);
        // Each character is placed from its column rather than from the width the font gave the
        // previous one, which keeps table columns aligned.
        const int x = x0 + col * cw;
        const auto b = static_cast<unsigned char>(text[h]);
        const bool rule = linedraw && clen == 1 && ((b >= 1 && b <= 8) || b == '+' || b == '-' || b == '|');
        // A cell of a table run is cleared first, whatever it holds.
        if (linedraw) port->draw_text(w, x, y, " ", 1, false);
        if (!rule) {
            port->draw_text(w, x, y, text + h, clen, true);
        } else {
            const int xl = x, xr = x + cw, xc = x + cw / 2;
            // Vertical strokes span the whole line height, not just the font height, so that rules
            // in neighbouring rows meet.
            const int yt = y, yb = y + w->lineheight, ym = y + w->fontheight / 2 + w->yadjust;
            auto across = [&](int a, int c) { port->stroke(w, a, ym, c, ym); };
            auto down = [&](int a, int c) { port->stroke(w, xc, a, xc, c); };
            switch (b) {
            case 1: across(xl, xr); down(ym, yb); break;      // top tee
            case 2: across(xl, xr); down(ym, yt - 1); break;  // bottom tee
            case 3: down(yt, yb); across(xc, xr); break;      // left tee
            case 4: down(yt, yb); across(xc, xl - 1); break;  // right tee
            case 5: across(xl, xc); down(ym, yt - 1); break;  // lower-right corner
            case 6: down(yt, ym); across(xc, xr); break;      // lower-left corner
            case 7: across(xl, xc); down(ym, yb); break;      // upper-right corner
            case 8: across(xr - 1, xc); down(ym, yb); break;  // upper-left corner
            case '+': across(xl, xr); down(yt, yb); break;
            case '-': across(xl, xr); break;
            default: down(yt, yb); break;  // '|'
            }
        }
        col += cols;
        h += clen;
    }
    port->restore_gstate(w);
}

void win_draw_line(wininfodf* w, const uint8_t* record, int32_t row)
{
    textwin_port* port = textwin_port_get();
    if (!record || !port) return;
    const out_line_view v = out_record_view(record);
    const char* text = v.text;
    // The clamp keeps the text within the fixed arrays below, including the terminating zero
    // written at line[n].
    const int n = std::clamp(v.len, 0, OUT_LINE_MAX);
    run runs[OUT_RUNS_MAX + 1];
    const int nruns = line_runs(record, n, runs, OUT_RUNS_MAX + 1);
    const int y = win_row_y(w, row);
    bool match_case = false;
    const bool hilite = highlighting(w, port, &match_case);
    const int lh = w->lineheight, cw = w->charwidth;
    port->save_gstate(w);

    const int32_t lo = std::min(w->selline0, w->selline1), hi = std::max(w->selline0, w->selline1);
    // A row touched by the selection is drawn cell by cell, since colours can change at any
    // column. Other rows take the faster path by runs further down.
    if (w->selecting && lo <= row && row <= hi) {
        bool inside[OUT_LINE_MAX + 1];
        // The array is filled only when highlighting is on, and it is read only under the same
        // condition.
        if (hilite) mark_matches(text, n, w->findtext, match_case, inside);
        // The run index only moves forward along with the byte position, which relies on the runs
        // being in ascending order.
        int col = 0, r = 0;
        for (int h = 0; h < n;) {
            int cols;
            const int clen = char_at(text, n, h, &cols);
            while (r + 1 < nruns && h >= runs[r].end) ++r;
            const uint16_t attr = nruns ? runs[r].attr : 0;
            const int x = win_col_x(w, col);
            if (win_sel_contains(w, col, row)) {
                // Selection colours take precedence: a selected cell shows neither its pen colour
                // nor a find highlight.
                port->set_fg_color(w, port->selected_text_fg());
                port->fill_rect(w, x, y, cols * cw, lh, port->selected_text_bg());
            } else {
                port->set_fg_color(w, pen_rgb(w, attr));
                if (hilite && inside[h]) port->fill_rect(w, x, y, cols * cw, lh, win_find_highlight(w));
            }
            const int face = face_of(w, attr);
            const int was = face ? port->set_style(w, face) : 0;
            win_draw_text(w, x, y, text + h, clen, (attr & OUT_STYLE_LINEDRAW) && set_usecharalignment);
            if (face) port->set_style(w, was);
            col += cols;
            h += clen;
        }
        // The early return needs its own restore to balance the save made before the branch.
        port->restore_gstate(w);
        return;
    }

    // The highlights are filled before the runs are drawn; filling afterwards would paint over the
    // text.
    if (hilite && valid_utf8(w->findtext)) {
        // Every occurrence, found as the find command finds them.
        char line[OUT_LINE_MAX + 1];
        // The search setup takes no length, so it works on a zero-terminated copy of the text.
        std::memcpy(line, text, static_cast<size_t>(n));
        line[n] = 0;
        if (ustr_search_setup(line, w->findtext, loc_ui_locale(), match_case) == 0) {
            long at = 0;
            long pos, len;
            // Positions are relative to line + at. A match at 4 of length 3 moves at to 7, and a
            // next position of 2 then means byte 9. An empty match ends the loop, which would
            // otherwise never advance.
            while (at < n && ustr_search_first(line + at, &pos, &len) == 0 && len > 0) {
                const long from = at + pos;
                const int c0 = u8_display_width(line, from);
                const int cols = u8_display_width(line + from, len);
                port->fill_rect(w, win_col_x(w, c0), y, cols * cw, lh, win_find_highlight(w));
                at = from + len;
            }
        }
    }
    for (int r = 0; r < nruns; ++r) {
        const run& u = runs[r];
        port->set_fg_color(w, pen_rgb(w, u.attr));
        const int face = face_of(w, u.attr);
        const int was = face ? port->set_style(w, face) : 0;
        // The bytes before the run are measured in columns, so multi-byte and wide characters
        // ahead of it don't shift it.
        const int x = win_col_x(w, u8_display_width(text, u.start));
        const int len = u.end - u.start;
        const bool linedraw = (u.attr & OUT_STYLE_LINEDRAW) != 0;
        // Fewer columns than bytes means the run has multi-byte characters, which are then placed
        // one by one. A plain ASCII run has as many columns as bytes and goes out in a single
        // call.
        if (set_usecharalignment && (linedraw || u8_display_width(text + u.start, len) < len))
            win_draw_text(w, x, y, text + u.start, len, linedraw);
        else
            port->draw_text(w, x, y, text + u.start, len, true);
        if (face) port->set_style(w, was);
    }
    port->restore_gstate(w);
}

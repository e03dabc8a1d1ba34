// Find in a text window.
#include "help/win_find.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/out_record.h"
#include "core/utf8.h"
#include "help/line_ring.h"
#include "help/text_port.h"
#include "help/viewer_file.h"
#include "unicode/loc_tables.h"
#include "unicode/ustr_search.h"

namespace {

// One search's pattern and result. pattern borrows win_find's text argument, so the struct must
// not outlive that call. pos and len count bytes in line, not display columns; win_find converts
// them.
struct wfind_state {
    const char* pattern;
    int plen;
    bool ascii_pattern;
    bool match_case;
    // The hit.
    int32_t row = -1;
    long pos = 0, len = 0;
    // Scratch text that is overwritten for each line that gets past the in-place test; it belongs
    // to the hit only while wfind_search_line has just returned true, so a scan has to stop at its
    // first hit.
    char line[OUT_LINE_MAX + 1];
    int line_len = 0;
};

unsigned char wfind_fold[256];
bool wfind_fold_ready = false;

void wfind_make_fold()
{
    for (int c = 0; c < 256; ++c) wfind_fold[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    wfind_fold_ready = true;
}

// Whether every byte is printable ASCII (32 to 126), eight at a time.
bool wfind_all_printable(const unsigned char* t, int n)
{
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, t + i, 8);
        // Per byte, the subtraction sets the high bit for a value under 0x20, and ~w drops bytes
        // that had it set already: a tab gives 0x09 - 0x20 = 0xE9 and is caught, 'A' gives 0x21
        // and is not. A borrow can mark a byte wrongly, but only above one that really failed, so
        // the yes-or-no answer holds.
        const uint64_t below_space = (w - 0x20 * ones) & ~w & highs;
        const uint64_t x = w ^ (0x7F * ones);
        const uint64_t is_del = (x - ones) & ~x & highs;
        if ((w & highs) | below_space | is_del) return false;
    }
    for (; i < n; ++i)
        if (t[i] < 32 || t[i] > 126) return false;
    return true;
}

// Whether the pattern can occur in a text of printable ASCII at all: in
// such a text every collation match is also a match with ASCII letters
// folded, so a miss here is a miss and only a possible hit asks the
// collator. 1 possible, 0 a miss, -1 when the text is not printable ASCII
// (the collator must decide).
int wfind_may_occur(const char* text, int n, const char* p, int m)
{
    const auto* t = reinterpret_cast<const unsigned char*>(text);
    if (!wfind_all_printable(t, n)) return -1;
    if (m > n) return 0;
    const auto c0 = static_cast<unsigned char>(p[0]);
    // Case is ignored here even in a case-sensitive search; that only lets extra lines through to
    // the collator, which decides.
    const unsigned char lower = wfind_fold[c0];
    const unsigned char upper = lower >= 'a' && lower <= 'z' ? static_cast<unsigned char>(lower - 32) : lower;
    // Candidates for the first character, each case found by memchr.
    for (const unsigned char first : {lower, upper}) {
        const unsigned char* at = t;
        // The last place where m bytes still fit, which keeps the comparison below inside the
        // text: with n = 10 and m = 4 it is offset 6.
        const unsigned char* last = t + (n - m);
        while (at <= last) {
            at = static_cast<const unsigned char*>(std::memchr(at, first, static_cast<size_t>(last - at + 1)));
            if (!at) break;
            int j = 1;
            while (j < m && wfind_fold[at[j]] == wfind_fold[static_cast<unsigned char>(p[j])]) ++j;
            if (j == m) return 1;
            ++at;
        }
        if (upper == lower) break;
    }
    return 0;
}

// The line's text with table rules as plain characters, NUL-terminated.
int wfind_line_text(const uint8_t* record, char* dst)
{
    return out_record_plain_text(record, dst, OUT_LINE_MAX + 1);
}

// The byte offset where a search from display column col begins: past a
// two-column character the column falls into.
long wfind_col_to_byte(const char* text, long n, int col)
{
    // A wide character that straddles col is stepped over whole. After two ASCII letters, a
    // three-byte wide character covers columns 2 and 3; for col 3, w goes 1, 2, 4 and the result
    // is byte 5.
    int w = 0;
    long i = 0;
    while (i < n && w < col) {
        int32_t cp;
        const long next = u8_next_general(reinterpret_cast<const unsigned char*>(text), n, i, &cp);
        w += cp > 0x2E7F && cp != 0xFFFD ? 2 : 1;
        i = next;
    }
    return i;
}

// Searches one line forward from byte from, or backward before byte
// before (-1: the whole line); true with the hit in s.
bool wfind_search_line(wfind_state& s, const uint8_t* record, int32_t row, long from, long before)
{
    // Only a 0 ends the search here. An answer of -1, as for a record with rule bytes, goes on to
    // the plain-text copy, which is tested again below.
    if (s.ascii_pattern && before < 0) {
        // Most lines are plain ASCII and miss: decide those in place.
        const out_line_view v = out_record_view(record);
        const int n = std::clamp(v.len, 0, OUT_LINE_MAX);
        const int start = static_cast<int>(std::min<long>(from, n));
        if (wfind_may_occur(v.text + start, n - start, s.pattern, s.plen) == 0) return false;
    }
    char* line = s.line;
    const int n = wfind_line_text(record, line);
    if (s.ascii_pattern) {
        const int lim = before >= 0 ? static_cast<int>(std::min<long>(before, n)) : n;
        const int start = static_cast<int>(std::min<long>(from, lim));
        if (wfind_may_occur(line + start, lim - start, s.pattern, s.plen) == 0) return false;
    }
    long pos, len;
    if (before >= 0) {
        // ustr_search_last takes no length, so a NUL at the limit hides what follows. The byte is
        // put back at once because line is kept as the hit's text. The min keeps the index on the
        // terminator when before lies beyond the line.
        char saved = line[std::min<long>(before, n)];
        line[std::min<long>(before, n)] = 0;
        const int rc = ustr_search_last(line, &pos, &len);
        line[std::min<long>(before, n)] = saved;
        // An empty match counts as a miss; as a hit it would give a selection that ends before it
        // starts.
        if (rc != 0 || len <= 0) return false;
    } else {
        if (from > n) return false;
        if (ustr_search_first(line + from, &pos, &len) != 0 || len <= 0) return false;
        pos += from;
    }
    s.row = row;
    s.pos = pos;
    s.len = len;
    s.line_len = n;
    return true;
}

struct wfind_scan {
    wfind_state* s;
    int32_t first_row_start;  // row searched from start_byte; others whole
    long start_byte;
};

int32_t wfind_visit_forward(void* user, int32_t n, const uint8_t* record, int32_t)
{
    auto* c = static_cast<wfind_scan*>(user);
    const int32_t row = n - 1;
    const long from = row == c->first_row_start ? c->start_byte : 0;
    return wfind_search_line(*c->s, record, row, from, -1) ? 1 : 0;
}

// Rows a to b forward; the row start_row begins at start_byte.
bool wfind_scan_forward(wininfodf* w, wfind_state& s, int32_t a, int32_t b, int32_t start_row, long start_byte)
{
    if (a > b) return false;
    wfind_scan c{&s, start_row, start_byte};
    if (w->filebuf) return view_lf_each(static_cast<infbufdf*>(w->buf), a + 1, b + 1, wfind_visit_forward, &c) == 1;
    for (int32_t row = a; row <= b; ++row) {
        const uint8_t* rec = win_line(w, row + 1, nullptr);
        if (rec && wfind_visit_forward(&c, row + 1, rec, 0)) return true;
    }
    return false;
}

bool wfind_backward_row(wininfodf* w, wfind_state& s, int32_t row, int start_col)
{
    const uint8_t* rec = win_line(w, row + 1, nullptr);
    if (!rec) return false;
    long before = -1;
    if (start_col > 0) {
        char text[OUT_LINE_MAX + 1];
        const int n = wfind_line_text(rec, text);
        before = wfind_col_to_byte(text, n, start_col);
    }
    // A negative before would make wfind_search_line search forward. One past the longest line
    // cuts nothing off, as the limit is clipped to the text's length.
    if (before < 0) before = OUT_LINE_MAX + 1;
    return wfind_search_line(s, rec, row, 0, before);
}

bool wfind_valid_text(const char* t)
{
    const long n = static_cast<long>(std::strlen(t));
    for (long i = 0; i < n;) {
        int32_t cp;
        i = u8_next_general(reinterpret_cast<const unsigned char*>(t), n, i, &cp);
        if (cp < 0) return false;
    }
    return true;
}

}  // namespace

void win_show_selection(wininfodf* w)
{
    if (w->selline0 < 0) return;
    const int32_t dropped = win_dropped(w);
    const int32_t row = w->selline0;
    if (row < w->topline || row >= w->topline + std::max(1, w->rows)) {
        // Centre the row, then keep the view inside the text: with 20 rows and 1000 lines, row 500
        // gives top 490, and row 995 gives 985, cut to 980. Raising to dropped comes last because
        // a text shorter than the window makes nlines - rows negative.
        int32_t top = row - std::max(1, w->rows) / 2;
        top = std::min(top, w->nlines - w->rows);
        w->topline = std::max(top, dropped);
    }
    win_setup_scroll(w);
    if (textwin_port* port = textwin_port_get(); port && w->view) port->redraw(w);
}

int32_t win_find(const char* text, int direction, int match_case, wininfodf* w)
{
    textwin_port* port = textwin_port_get();
    auto status = [&](const char* key) {
        if (port) port->find_status(w, key ? loc_ui_core(0, key) : "");
    };
    status(nullptr);
    if (!text || !*text || !wfind_valid_text(text)) return 0;
    // The search calls in wfind_search_line pass no pattern, so this setup has to succeed before
    // any line is searched.
    if (ustr_search_setup("", text, loc_ui_locale(), match_case) != 0) return 0;
    if (!wfind_fold_ready) wfind_make_fold();

    wfind_state s;
    s.pattern = text;
    s.plen = static_cast<int>(std::strlen(text));
    s.ascii_pattern = wfind_all_printable(reinterpret_cast<const unsigned char*>(text), s.plen);
    s.match_case = match_case != 0;

    const int32_t first = win_dropped(w);  // row of the first kept line
    const int32_t last = w->nlines - 1;    // row of the last line
    // The backward case compares selcol0 with 0 to step to the row above; left at -1, it would
    // search the selection's own row again, whole.
    if (w->selcol0 == -1) w->selcol0 = 0;
    const bool backward = direction == WIN_FIND_PREVIOUS;

    int32_t start_row;
    int start_col;
    if (w->selecting && direction != WIN_FIND_AGAIN) {
        if (backward) {
            start_row = w->selcol0 == 0 ? w->selline0 - 1 : w->selline0;
            start_col = w->selcol0 == 0 ? 0 : w->selcol0;
        } else {
            start_row = w->selline0;
            // One column past the old hit's start skips that hit but still finds one overlapping
            // it: after "aa" at column 0 of "aaa", the next is at column 1.
            start_col = w->selcol0 + 1;
        }
    } else if (direction == WIN_FIND_AGAIN && w->selline0 >= first) {
        start_row = w->selline0;
        // Starting on the selection's own column lets the same hit be found again.
        start_col = w->selcol0;
    } else {
        start_row = backward ? last : first;
        start_col = 0;
    }
    if (port) port->find_field_color(w, 0);

    bool hit = false;
    bool wrapped = false;
    if (last >= first) {
        // One row beyond either end stays possible: searching backward from column 0 of the first
        // kept row gives first - 1, so the first loop does nothing and the wrapped pass begins at
        // last.
        start_row = std::clamp(start_row, first - 1, last + 1);
        if (!backward) {
            long start_byte = 0;
            if (start_row <= last && start_col > 0) {
                const uint8_t* rec = win_line(w, start_row + 1, nullptr);
                char t[OUT_LINE_MAX + 1];
                const int n = rec ? wfind_line_text(rec, t) : 0;
                start_byte = wfind_col_to_byte(t, n, start_col);
            }
            hit = wfind_scan_forward(w, s, std::max(start_row, first), last, start_row, start_byte);
            if (!hit) {
                wrapped = true;
                // The wrapped pass takes in the start row again, now from its first byte since -1
                // matches no row; a hit before start_byte would otherwise be missed.
                hit = wfind_scan_forward(w, s, first, std::min(start_row, last), -1, 0);
            }
        } else {
            for (int32_t row = std::min(start_row, last); row >= first && !hit; --row)
                hit = wfind_backward_row(w, s, row, row == start_row ? start_col : 0);
            if (!hit) {
                wrapped = true;
                for (int32_t row = last; row >= std::max(start_row, first) && !hit; --row)
                    hit = wfind_backward_row(w, s, row, 0);
            }
        }
    }
    if (wrapped && w->kind == WIN_KIND_VIEWER)
        status(backward ? "FIND_LBL_SEARCH_WRAPPED_BACKWARDS" : "FIND_LBL_SEARCH_WRAPPED");
    if (hit) {
        w->selcol0 = u8_display_width(s.line, s.pos);
        w->selecting = 1;
        w->selline0 = w->selline1 = s.row;
        // The end column is inclusive: a three-column hit that starts at column 4 ends at 6.
        w->selcol1 = w->selcol0 + u8_display_width(s.line + s.pos, s.len) - 1;
        win_show_selection(w);
        return 0;
    }
    // Only the flag is cleared. selline0 and selcol0 keep their values, so a later WIN_FIND_AGAIN
    // can still start from them.
    w->selecting = 0;
    status("FIND_LBL_NOT_FOUND");
    if (port) {
        port->find_field_color(w, 1);
        port->redraw(w);
    }
    return 0;
}

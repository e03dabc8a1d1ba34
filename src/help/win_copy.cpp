#include "help/win_copy.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/out_record.h"
#include "core/prefs.h"
#include "core/utf8.h"
#include "help/text_window.h"

namespace {

// The byte after the character at i, and its display width.
long copy_char_end(const char* text, long n, long i, int* width)
{
    int32_t cp;
    long next = u8_next_general(reinterpret_cast<const unsigned char*>(text), n, i, &cp);
    if (next <= i) next = i + 1;
    *width = u8_display_width(text + i, next - i);
    if (*width < 1) *width = 1;
    return next;
}

// Under setting 3 a bar between blanks (a line end counting as one) is a
// rule; anything else touching it makes it text.
bool copy_bar_kept(const std::string& s, long i, int32_t setting)
{
    if (setting == TABCOPY_KEEP) return true;
    if (setting != TABCOPY_BLANKS) return false;
    const bool blank_before = i == 0 || s[static_cast<size_t>(i - 1)] == ' ';
    const bool blank_after = i + 1 >= static_cast<long>(s.size()) || s[static_cast<size_t>(i + 1)] == ' ';
    return !(blank_before && blank_after);
}

// A hyphen or plus that belongs to a rule: followed by a blank, another rule
// character or the line end (a sign in front of a number is not).
bool copy_rule_char(const std::string& s, long i)
{
    const char c = s[static_cast<size_t>(i)];
    if (c != '-' && c != '+') return false;
    if (i + 1 >= static_cast<long>(s.size())) return true;
    const char d = s[static_cast<size_t>(i + 1)];
    return d == ' ' || d == '-' || d == '+';
}

}  // namespace

int32_t win_tabcopy()
{
    const int32_t v = set_pref_get_int("general", "tabcopy", TABCOPY_DROP);
    return v >= TABCOPY_DROP && v <= TABCOPY_BLANKS ? v : TABCOPY_DROP;
}

void win_table_columns(uint8_t* mask, const char* text, int32_t len, int32_t setting)
{
    if (len <= 0) return;
    const bool rules = text[0] == ' ' || text[0] == '-';
    int col = 0;
    for (long i = 0; i < len && col < WIN_TABLE_COLS;) {
        int w;
        const long next = copy_char_end(text, len, i, &w);
        const char c = text[i];
        bool content;
        if (c == ' ') content = false;
        else if (rules && (c == '-' || c == '+')) content = false;
        else if (c == '|') content = setting == TABCOPY_KEEP;
        else content = true;
        if (content)
            for (int k = 0; k < w && col + k < WIN_TABLE_COLS; ++k) mask[col + k] = 1;
        col += w;
        i = next;
    }
}

void win_table_gaps(const uint8_t* mask, uint8_t* gaps)
{
    bool after_content = true;  // column 0 may start a gap
    for (int c = 0; c < WIN_TABLE_COLS; ++c) {
        if (mask[c]) {
            gaps[c] = 0;
            after_content = true;
        } else {
            gaps[c] = after_content ? 1 : 2;
            after_content = false;
        }
    }
}

int32_t win_table_cells(const uint8_t* gaps, std::string& line, int32_t setting)
{
    const std::string in = line;
    const long n = static_cast<long>(in.size());
    std::string out;
    out.reserve(in.size() + 16);
    // Leading blanks and rules of an indented or ruled line are layout, not
    // cell text; a tab still marks each gap they cover.
    bool leading = n > 0 && (in[0] == ' ' || (n >= 2 && in[0] == '-' && in[1] == '-'));
    bool cell_start = false;  // nothing written since the last tab
    int col = 0;
    for (long i = 0; i < n;) {
        int w;
        const long next = copy_char_end(in.data(), n, i, &w);
        const char c = in[static_cast<size_t>(i)];
        if (leading && c != ' ' && !copy_rule_char(in, i)) leading = false;
        const bool gap_start = col < WIN_TABLE_COLS && gaps[col] == 1 && next < n;
        bool keep;
        if (gap_start) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\t';
            cell_start = true;
            // The tab stands in for the blank, bar or rule there; a bar kept
            // as text or a sign that starts a number is not lost for it.
            keep = !leading && ((c == '|' && copy_bar_kept(in, i, setting)) ||
                                ((c == '-' || c == '+') && !copy_rule_char(in, i)));
        } else if (leading) {
            keep = false;
        } else if (c == ' ') {
            keep = !cell_start;
        } else if (c == '|') {
            keep = copy_bar_kept(in, i, setting);
        } else {
            keep = true;
        }
        if (keep) {
            out.append(in, static_cast<size_t>(i), static_cast<size_t>(next - i));
            cell_start = false;
        }
        col += w;
        i = next;
    }
    line = std::move(out);
    return static_cast<int32_t>(line.size());
}

int clip_put_offset(const char* placeholder, std::string& text, int64_t number)
{
    const size_t at = text.find(placeholder);
    if (at == std::string::npos) return 1;
    char digits[32];
    const int k = snprintf(digits, sizeof digits, "%.10lld", static_cast<long long>(number));
    text.replace(at, strlen(placeholder), digits, static_cast<size_t>(k));
    return 0;
}

std::string clip_html(const std::string& text)
{
    static const char header[] =
        "Version:0.9\r\nStartHTML:aaaaaaaaaa\r\nEndHTML:xxxxxxxxxx\r\n"
        "StartFragment:zzzzzzzzzz\r\nEndFragment:cccccccccc\r\n";
    static const char end_marker[] = "<!--EndFragment-->";
    std::string h;
    h.reserve(sizeof header + 128 + text.size() * 2);
    h += header;
    h += "<HTML><BODY><!--StartFragment--><TABLE BORDER><tr><td>";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            h += "</td><td>";
            if (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        } else if (c == '\n') {
            if (i + 1 < text.size()) h += "</td></tr><tr><td>";
        } else if (c == '<') {
            h += "&lt;";
        } else if (c == '>') {
            h += "&gt;";
        } else if (c == '&') {
            h += "&amp;";
        } else {
            h += c;
        }
    }
    h += "</td></tr></TABLE>";
    h += end_marker;
    h += "</BODY></HTML>";
    const int64_t start_fragment = static_cast<int64_t>(h.find("<TABLE"));
    const int64_t end_fragment = static_cast<int64_t>(h.rfind(end_marker));
    clip_put_offset("aaaaaaaaaa", h, static_cast<int64_t>(sizeof header - 1));
    clip_put_offset("xxxxxxxxxx", h, static_cast<int64_t>(h.size()));
    clip_put_offset("zzzzzzzzzz", h, start_fragment);
    clip_put_offset("cccccccccc", h, end_fragment);
    return h;
}

namespace {

bool copy_running = false;

// The selection's earlier and later point, with the columns clamped.
struct copy_span {
    int32_t line0, col0, line1, col1;
};

copy_span copy_order(const wininfodf* w)
{
    copy_span s{w->selline0, w->selcol0, w->selline1, w->selcol1};
    if (w->selline0 > w->selline1 || (w->selline0 == w->selline1 && w->selcol0 >= w->selcol1))
        s = {w->selline1, w->selcol1, w->selline0, w->selcol0};
    if (s.col1 < 0 || s.col1 > 255) s.col1 = 255;
    if (s.col0 < 0) s.col0 = 0;
    if (s.col0 > 255) s.col0 = 255;
    return s;
}

// The plain text of the stored line of a row, cut to the selection on the
// first and last row; false when the line is not held.
bool copy_row_text(wininfodf* w, int32_t row, const copy_span& s, std::string* out)
{
    int32_t len = 0;
    const uint8_t* rec = win_line(w, row + 1, &len);
    if (!rec) return false;
    char text[OUT_LINE_MAX + 1];
    long n = out_record_plain_text(rec, text, sizeof text);
    if (row == s.line1) n = u8_cols_to_bytes(text, n, s.col1 + 1, 0);
    long from = 0;
    if (row == s.line0) from = u8_cols_to_bytes(text, n, s.col0, 0);
    out->assign(text + (from < n ? from : n), static_cast<size_t>(from < n ? n - from : 0));
    return true;
}

}  // namespace

std::string win_copy_text(wininfodf* w, int32_t mode)
{
    if (!w || !w->selecting || w->selline0 < 0 || w->selline1 < 0) return {};
    const copy_span s = copy_order(w);
    // Rows the buffer no longer holds (dropped from the ring) or never held
    // (dragged past the end) add no lines.
    const int32_t lo = s.line0 > win_dropped(w) ? s.line0 : win_dropped(w);
    const int32_t hi = s.line1 < w->nlines - 1 ? s.line1 : w->nlines - 1;
    std::vector<std::string> lines;
    std::string line;
    for (int32_t row = lo; row <= hi; ++row)
        if (copy_row_text(w, row, s, &line)) lines.push_back(line);
    if (mode == WIN_COPY_TABLE || mode == WIN_COPY_TABLE_HTML) {
        const int32_t setting = win_tabcopy();
        uint8_t mask[WIN_TABLE_COLS] = {};
        uint8_t gaps[WIN_TABLE_COLS];
        for (size_t i = lines.size(); i-- > 0;)
            win_table_columns(mask, lines[i].data(), static_cast<int32_t>(lines[i].size()), setting);
        win_table_gaps(mask, gaps);
        for (std::string& l : lines) win_table_cells(gaps, l, setting);
    }
    size_t total = 0;
    for (const std::string& l : lines) total += l.size() + 1;
    std::string text;
    text.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

void win_copy(wininfodf* w, int32_t mode)
{
    if (!w || !w->selecting || w->selline0 < 0 || w->selline1 < 0 || copy_running) return;
    textwin_port* port = textwin_port_get();
    if (!port) return;
    if (mode < WIN_COPY_TEXT || mode > WIN_COPY_HTML) return;
    copy_running = true;
    try {
        std::string text = win_copy_text(w, mode);
        if (mode == WIN_COPY_HTML || mode == WIN_COPY_TABLE_HTML) text = clip_html(text);
        port->copy_bytes(w, text.data(), static_cast<int>(text.size()), mode);
    } catch (const std::bad_alloc&) {
        // Without memory for the text nothing is copied.
    }
    copy_running = false;
}

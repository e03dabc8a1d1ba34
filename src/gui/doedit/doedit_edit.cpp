/*
 * Implements the script editor's line and brace commands on top of Scintilla messages: commenting,
 * indenting, selecting and deleting lines, and finding brace pairs. Positions are byte offsets and
 * lines count from 0. Line commands first turn the selections into line numbers and then change
 * the text, with the commands that edit several places grouping their changes into one undo step.
 * Brace commands build on one scanner that counts nesting depth. doedit_install_edit_actions binds
 * the commands to a window's shortcuts and asks for the current view anew at each use.
 */
#include "gui/doedit/doedit_edit.h"

#include <QAction>
#include <QKeySequence>
#include <algorithm>
#include <cstring>
#include <set>

#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"

namespace {

using EDSB = QsciScintillaBase;

long edit_send(const OVDoEditView& v, unsigned msg, unsigned long w = 0, long l = 0) { return v.SendScintilla(msg, w, l); }
long edit_line_start(const OVDoEditView& v, long line) { return edit_send(v, EDSB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)); }
long edit_line_of(const OVDoEditView& v, long pos) { return edit_send(v, EDSB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)); }
// The mask turns a byte that arrives as a negative char into 0 to 255, for example -61 into 195,
// so that it can be compared with unsigned char values.
int edit_char_at(const OVDoEditView& v, long pos) { return static_cast<int>(edit_send(v, EDSB::SCI_GETCHARAT, static_cast<unsigned long>(pos)) & 0xff); }

// The lines a range acts on: from its start's line to its end's, without
// the last when the range spans lines and ends at that line's start.
void edit_lines_of(const OVDoEditView& v, long start, long end, long* first, long* last)
{
    *first = edit_line_of(v, start);
    *last = edit_line_of(v, end);
    if (*last > *first && end == edit_line_start(v, *last)) --*last;
}

// How a line's text after its indentation is marked: the bytes of the
// marker to remove (with its blank), or 0 for a line that is not commented.
int edit_comment_marker_length(const OVDoEditView& v, long line)
{
    const long p = edit_send(v, EDSB::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line));
    const long end = edit_send(v, EDSB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // Characters past the line's end read as 0, which matches no marker, so short lines need no
    // special case and the next line is never looked at.
    const int c0 = p < end ? edit_char_at(v, p) : 0;
    const int c1 = p + 1 < end ? edit_char_at(v, p + 1) : 0;
    const int c2 = p + 2 < end ? edit_char_at(v, p + 2) : 0;
    // "* note" gives 2 and "*note" gives 1; likewise "// x" gives 3 and "//x" gives 2.
    if (c0 == '*') return c1 == ' ' ? 2 : 1;
    // "///" joins lines: it is no comment.
    if (c0 == '/' && c1 == '/' && c2 != '/') return c2 == ' ' ? 3 : 2;
    return 0;
}

// Opens an undo group for its own lifetime; the destructor closes it on every way out of the
// scope, so begin and end stay paired.
struct edit_undo_step {
    OVDoEditView& v;
    explicit edit_undo_step(OVDoEditView& view) : v(view) { v.SendScintilla(EDSB::SCI_BEGINUNDOACTION); }
    ~edit_undo_step() { v.SendScintilla(EDSB::SCI_ENDUNDOACTION); }
};

bool edit_is_close_brace(int c) { return c == ')' || c == ']' || c == '}'; }

}  // namespace

// With check_only, returns 1 when the lines are all commented or all plain and 0 when they are
// mixed, changing nothing. Otherwise mode 0 flips each line, and any other mode puts a marker
// before every line, commented or not; the result is then 1.
int doed_comment_lines(OVDoEditView& v, int mode, bool check_only)
{
    const QList<OVByteRange> sels = v.selectedRanges();
    const OVByteRange main = v.selectedRange();
    long start = main.location;
    for (const OVByteRange& r : sels) start = std::min(start, r.location);
    const long end = main.location + main.length;
    long first = 0, last = 0;
    edit_lines_of(v, start, end, &first, &last);

    if (check_only) {
        bool seen_commented = false, seen_plain = false;
        for (long line = first; line <= last; ++line) {
            (edit_comment_marker_length(v, line) ? seen_commented : seen_plain) = true;
            if (seen_commented && seen_plain) return 0;
        }
        return 1;
    }

    const bool had_selection = main.length != 0;
    const long caret = v.currentPos();
    const long b = edit_line_start(v, first);
    const long e = edit_send(v, EDSB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
    // The lines are rewritten in one buffer and put back in one replacement:
    // a change per line would cost the component a notification each.
    const char* in = reinterpret_cast<const char*>(
        edit_send(v, EDSB::SCI_GETRANGEPOINTER, static_cast<unsigned long>(b), e - b));
    QByteArray out;
    // A line grows by at most the three bytes of "// ", so the buffer need not be enlarged on the
    // way.
    out.reserve((e - b) + (last - first + 1) * 3);
    long caret_shift = 0;
    const long n = e - b;
    long i = 0;
    // The bound includes n so that an empty last line gets its turn too: for a single empty line n
    // is 0 and one pass writes "//".
    while (i <= n) {
        long le = i;
        while (le < n && in[le] != '\r' && in[le] != '\n') ++le;
        long p = i;
        while (p < le && (in[p] == ' ' || in[p] == '\t')) ++p;
        int marker = 0;
        // The same marker rules as in edit_comment_marker_length, applied to the buffer. The two
        // must be changed together, or the check would judge lines differently from the rewriting.
        if (mode == 0 && p < le) {
            const char c0 = in[p], c1 = p + 1 < le ? in[p + 1] : 0, c2 = p + 2 < le ? in[p + 2] : 0;
            if (c0 == '*') marker = c1 == ' ' ? 2 : 1;
            else if (c0 == '/' && c1 == '/' && c2 != '/') marker = c2 == ' ' ? 3 : 2;
        }
        const long at = b + i, marker_at = b + p;
        if (marker) {
            out.append(in + i, p - i);
            out.append(in + p + marker, le - p - marker);
            // A caret inside the marker moves back only to where the marker began: with a
            // three-byte marker at 10 and the caret at 12, the shift is -2.
            if (marker_at < caret) caret_shift -= std::min<long>(marker, caret - marker_at);
        } else {
            // The marker goes before the indentation, so "  x" becomes "//   x", and removing
            // three bytes later gives "  x" back. A blank line gets no extra blank behind the
            // slashes.
            const char* text = p == le ? "//" : "// ";
            out.append(text);
            out.append(in + i, le - i);
            if (at <= caret) caret_shift += static_cast<long>(strlen(text));
        }
        // The line break as it is.
        long next = le;
        // CR, LF and CR LF each count as one break and are copied unchanged, so the number of
        // lines stays the same.
        if (next < n && in[next] == '\r') ++next;
        if (next < n && in[next] == '\n') ++next;
        out.append(in + le, next - le);
        if (le >= n) break;
        i = next;
    }
    {
        edit_undo_step step(v);
        v.SendScintilla(EDSB::SCI_SETTARGETRANGE, static_cast<unsigned long>(b), e);
        v.SendScintilla(EDSB::SCI_REPLACETARGET, static_cast<unsigned long>(out.size()), out.constData());
    }
    // The first and last line numbers still hold, but their positions do not and are asked for
    // again. A former selection grows to whole lines; a bare caret follows its text by the
    // collected shift.
    if (had_selection) {
        const long b = edit_line_start(v, first);
        const long e = edit_send(v, EDSB::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last));
        v.SendScintilla(EDSB::SCI_SETSEL, static_cast<unsigned long>(b), e);
    } else {
        const long pos = std::max({0L, edit_line_start(v, first), caret + caret_shift});
        v.SendScintilla(EDSB::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    }
    return 1;
}

void doedit_toggle_comment(OVDoEditView& v)
{
    // Mixed lines are all given a marker, even those that have one: "// a" and "b" become "// //
    // a" and "// b". The next toggle finds them all commented and takes one layer off, which
    // restores the mixture.
    doed_comment_lines(v, doed_comment_lines(v, 0, true) == 1 ? 0 : 2, false);
}

// Expects the caret to be on the new line already, and copies the indentation of the nearest line
// above whose length is not 0.
void doedit_did_insert_newline(OVDoEditView& v)
{
    if (!kit_pref_bool("autoIndent")) return;
    const long line = v.currentLine();
    if (line <= 0) return;
    long above = line - 1;
    while (above >= 0 && v.lengthFromLine(above) == 0) --above;
    if (above < 0) return;
    const long indent = edit_send(v, EDSB::SCI_GETLINEINDENTATION, static_cast<unsigned long>(above));
    if (indent <= 0) return;
    v.SendScintilla(EDSB::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line), indent);
    // The caret is set behind the new indentation explicitly, so typing goes on there and not in
    // front of it.
    v.SendScintilla(EDSB::SCI_GOTOPOS, static_cast<unsigned long>(edit_send(v, EDSB::SCI_GETLINEINDENTPOSITION, static_cast<unsigned long>(line))));
}

void doedit_select_line(OVDoEditView& v)
{
    QList<OVByteRange> lines;
    for (const OVByteRange& r : v.selectedRanges()) lines.push_back(v.lineRangeForRange(r, false));
    v.setSelectedRanges(lines);
}

void doedit_delete_line(OVDoEditView& v)
{
    // The ranges from the last one back, so that earlier ones keep their place.
    QList<OVByteRange> sels = v.selectedRanges();
    std::sort(sels.begin(), sels.end(), [](const OVByteRange& a, const OVByteRange& b) { return a.location > b.location; });
    // Counted before anything is deleted and still good for later rounds: those end above the
    // deleted lines, and the line number where a deletion began continues to exist, if only as an
    // empty last line.
    const long lines = v.lineCount();
    edit_undo_step step(v);
    long done_from = -1;  // the first line already deleted
    for (const OVByteRange& r : sels) {
        OVByteRange span = v.rangeOfLinesForRange(r, true);
        long last = span.location + span.length;
        if (done_from >= 0) last = std::min(last, done_from - 1);
        if (last < span.location) continue;
        const long b = edit_line_start(v, span.location);
        // Through the start of the next line: the whole line break, whatever
        // its length.
        const long e = last + 1 < lines ? edit_line_start(v, last + 1) : v.length();
        v.SendScintilla(EDSB::SCI_DELETERANGE, static_cast<unsigned long>(b), e - b);
        done_from = span.location;
    }
}

void doedit_shift_lines(OVDoEditView& v, bool left)
{
    // A set, so that a line touched by several selections is shifted once. Shifting adds and
    // removes no lines, so the numbers stay valid throughout.
    std::set<long> lines;
    for (const OVByteRange& r : v.selectedRanges()) {
        long first = 0, last = 0;
        edit_lines_of(v, r.location, r.location + r.length, &first, &last);
        for (long line = first; line <= last; ++line) lines.insert(line);
    }
    const long width = std::max(1L, edit_send(v, EDSB::SCI_GETTABWIDTH));
    edit_undo_step step(v);
    for (long line : lines) {
        const long indent = edit_send(v, EDSB::SCI_GETLINEINDENTATION, static_cast<unsigned long>(line));
        // Indentation is measured in columns, not bytes. With a width of 4, an indentation of 6
        // goes left to 2 and then to 0, or right to 10.
        const long now = left ? std::max(0L, indent - width) : indent + width;
        if (now != indent) v.SendScintilla(EDSB::SCI_SETLINEINDENTATION, static_cast<unsigned long>(line), now);
    }
}

char doedit_matching_brace_character(char c)
{
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return ' ';
    }
}

// Looks for the partner d of the brace c at position; the range, if wanted, covers both braces and
// is left alone on failure. The direction follows from the byte values, as each opening brace has
// a lower one than its closing brace. Only c and d are counted, so other kinds of braces in
// between have no effect.
bool doedit_match_brace(const OVDoEditView& v, char c, char d, long position, OVByteRange* range)
{
    const bool forward = static_cast<unsigned char>(c) < static_cast<unsigned char>(d);
    const long n = v.length();
    int depth = 0;
    // Braces are single bytes that no byte of a longer UTF-8 character
    // equals, so stepping by bytes meets the same braces as by characters.
    for (long p = forward ? position + 1 : position - 1; p >= 0 && p < n; p += forward ? 1 : -1) {
        const int ch = edit_char_at(v, p);
        // In "(a(b))" from position 0, the inner brace raises the depth to 1, the first ")" brings
        // it back to 0, and the second meets depth 0 and is the partner, giving the range {0, 6}.
        if (ch == static_cast<unsigned char>(c)) ++depth;
        else if (ch == static_cast<unsigned char>(d) && depth-- == 0) {
            const long open = forward ? position : p, close = forward ? p : position;
            if (range) *range = {open, close - open + 1};
            return true;
        }
    }
    return false;
}

// Finds the closest brace pair that begins before the range and closes after it, or {-1, 0}. In
// "(a (b) c)" with the caret at 1, the pair at 3 begins too late and is stepped over, and the next
// closing brace gives {0, 9}. As a returned pair begins before the old range, repeated use widens
// the selection outwards.
OVByteRange doedit_balance(const OVDoEditView& v, OVByteRange range)
{
    const OVByteRange none{-1, 0};
    const long n = v.length();
    long from = range.location + range.length;
    for (;;) {
        long close = from;
        while (close < n && !edit_is_close_brace(edit_char_at(v, close))) ++close;
        if (close >= n) return none;
        const char c = static_cast<char>(edit_char_at(v, close));
        OVByteRange pair;
        if (!doedit_match_brace(v, c, doedit_matching_brace_character(c), close, &pair)) {
            // A closing brace without partner encloses nothing: look further.
            from = close + 1;
            continue;
        }
        if (pair.location < range.location) return pair;
        if (pair.location == range.location) return none;
        from = pair.location + pair.length;
    }
}

void doedit_balance_action(OVDoEditView& v)
{
    const OVByteRange r = doedit_balance(v, v.selectedRange());
    if (r.location >= 0) v.setSelectedRange(r);
}

bool doedit_match_brace_action(OVDoEditView& v)
{
    long opposite = -1;
    if (v.findMatchingBraceAtCaret(&opposite) < 0 || opposite < 0) return false;
    v.setSelectedRange({opposite, 1});
    return true;
}

// Applies the same test as doedit_match_brace_action, so the action is enabled exactly where it
// would find a brace to select.
bool doedit_can_match_brace(const OVDoEditView& v)
{
    long opposite = -1;
    return v.findMatchingBraceAtCaret(&opposite) >= 0 && opposite >= 0;
}

void doedit_install_edit_actions(QWidget* window, std::function<OVDoEditView*()> view)
{
    struct row {
        const char* name;
        void (*run)(OVDoEditView&);
        int enable;  // 0 with text, 1 with text and a selection, 2 beside a brace
        const char* key;
    };
    // Static because the callbacks below keep pointers to its rows long after this function has
    // returned.
    static const row rows[] = {
        {"selectLineAction", doedit_select_line, 0, "Ctrl+L"},
        {"deleteLineAction", doedit_delete_line, 0, "Ctrl+Y"},
        {"shiftLeftAction", [](OVDoEditView& v) { doedit_shift_lines(v, true); }, 0, "Ctrl+["},
        {"shiftRightAction", [](OVDoEditView& v) { doedit_shift_lines(v, false); }, 0, "Ctrl+]"},
        {"toggleCommentAction", doedit_toggle_comment, 0, "Ctrl+/"},
        {"makeUppercaseAction", [](OVDoEditView& v) { v.SendScintilla(EDSB::SCI_UPPERCASE); }, 1, nullptr},
        {"makeLowercaseAction", [](OVDoEditView& v) { v.SendScintilla(EDSB::SCI_LOWERCASE); }, 1, nullptr},
        {"balanceAction", doedit_balance_action, 0, nullptr},
        {"matchBraceAction", [](OVDoEditView& v) { doedit_match_brace_action(v); }, 2, nullptr},
    };
    for (const row& r : rows) {
        auto* a = new QAction(window);
        a->setObjectName(r.name);
        a->setShortcutContext(Qt::WindowShortcut);
        if (r.key) a->setShortcut(QKeySequence(QString::fromLatin1(r.key)));
        const row* rp = &r;
        // The view is fetched at each check and may be null. An empty text disables every action,
        // whatever its enable value.
        kit_action_set_validator(a, [view, rp](QAction*) {
            OVDoEditView* v = view();
            if (!v || v->length() == 0) return false;
            if (rp->enable == 1) return v->hasSelection();
            if (rp->enable == 2) return doedit_can_match_brace(*v);
            return true;
        });
        // The window is the connection's context and the action's parent, so both end with it.
        QObject::connect(a, &QAction::triggered, window, [view, rp] {
            if (OVDoEditView* v = view()) rp->run(*v);
        });
        window->addAction(a);
    }
}

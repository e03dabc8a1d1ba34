/*
 * Searches, marks and replaces text in the script view by sending messages to its component. Each
 * search runs through search_span, which uses the component's search target and so leaves the
 * selection alone until a result is applied. Finding clears the old marks, marks anew if asked,
 * and then looks for one match from the caret or the selection's start, wrapping if allowed.
 * Replacing all gathers the matches first and makes one edit of them. The name of the last wrap
 * image is the only state kept here between calls.
 */
#include "gui/doedit/doedit_find.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <vector>

#include "core/startup.h"
#include "gui/doedit/doedit_view.h"
#include "gui/shell/widgets/status_window.h"

namespace {

using Base = QsciScintillaBase;

// Overwritten by each wrap and emptied by doedit_find_wrap_shown_take.
QByteArray g_wrap_shown;

// The first match of text in [from, to) (backwards when from > to): its
// start, or -1; *end is its end.
long search_span(OVDoEditView* v, const QByteArray& text, int flags, long from, long to, long* end)
{
    v->SendScintilla(Base::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    v->SendScintilla(Base::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    v->SendScintilla(Base::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    // On a hit the component makes the match its new target; the single replacement in
    // doedit_replace relies on that.
    const long at = v->SendScintilla(Base::SCI_SEARCHINTARGET, static_cast<unsigned long>(text.size()), text.constData());
    // Covers an expression the component rejects as well as no match; *end is left as it was.
    if (at < 0) return -1;
    *end = v->SendScintilla(Base::SCI_GETTARGETEND);
    return at;
}

void clear_marks(OVDoEditView* v, long from, long length)
{
    // Clearing and filling both work on the current indicator, so it has to be chosen first.
    v->SendScintilla(Base::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(OVDoEditView::kFoundIndicator));
    v->SendScintilla(Base::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(from), length);
}

void show_wrap(OVDoEditView* v, bool backwards)
{
    const char* name = backwards ? "wrapBackwards" : "wrapForwards";
    g_wrap_shown = name;
    const QImage image(QString::fromLocal8Bit(install_dir) + QStringLiteral("gui/images/") + QLatin1String(name) +
                       QStringLiteral(".png"));
    OVStatusWindow::setWindowViewImage(v->window(), v, image);
}

}  // namespace

int doedit_search_flags(bool regular_expression, bool match_case, int match_type)
{
    // Word start and whole word exclude each other; any other match type adds no flag.
    int flags = match_type == DOEDIT_MATCH_WORD_START ? Base::SCFIND_WORDSTART
                : match_type == DOEDIT_MATCH_WHOLE_WORD ? Base::SCFIND_WHOLEWORD
                                                         : 0;
    if (match_case) flags |= Base::SCFIND_MATCHCASE;
    if (regular_expression) flags |= Base::SCFIND_REGEXP | Base::SCFIND_POSIX;
    return flags;
}

long doedit_find_highlight_all(OVDoEditView* v, const QByteArray& text, const doedit_search_options& o)
{
    if (text.isEmpty()) return 0;
    const int flags = doedit_search_flags(o.regular_expression, o.match_case, o.match_type);
    const long length = v->length();
    v->SendScintilla(Base::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(OVDoEditView::kFoundIndicator));
    long count = 0, from = 0, end = 0;
    while (from <= length) {
        const long at = search_span(v, text, flags, from, length, &end);
        // An empty match would leave from where it is and repeat for ever, so it ends the marking.
        if (at < 0 || end <= at) break;
        v->SendScintilla(Base::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(at), end - at);
        ++count;
        // Matches do not overlap: "ab" in "abab" is marked at 0-2, the search goes on at 2, and
        // 2-4 ends it with a count of 2.
        from = std::min(end, length);
        if (end >= length) break;
    }
    return count;
}

long doedit_find(OVDoEditView* v, const doedit_find_request& r)
{
    const long length = v->length();
    // Done before the test for an empty text, so that emptying the search field also removes the
    // marks.
    clear_marks(v, 0, length);
    if (r.text.isEmpty()) return 0;
    v->setHighlightedAllFound(false);
    long marked = 0;
    if (r.highlight_all) {
        marked = doedit_find_highlight_all(v, r.text, r.options);
        v->setHighlightedAllFound(marked > 0);
    }
    const int flags = doedit_search_flags(r.options.regular_expression, r.options.match_case, r.options.match_type);
    // With a match selected at 10-14 a live search starts at 10 and can find it again, now perhaps
    // longer; an ordinary one starts at the caret, 14, and goes on to the next.
    const long start = r.live ? v->selectedRange().location : v->currentPos();
    long end = 0;
    // Starting one byte before the caret keeps out the match that ends there: from 13 down to 0
    // there is no room for 10-14. At the start of the text the value stays 0.
    long at = r.backwards ? search_span(v, r.text, flags, std::max(0L, start - 1), 0, &end)
                          : search_span(v, r.text, flags, start, length, &end);
    if (at < 0 && r.wrap) {
        // The second search covers the side of the start that the first left out.
        at = r.backwards ? search_span(v, r.text, flags, length, start, &end) : search_span(v, r.text, flags, 0, start, &end);
        if (at >= 0 && r.show_status) show_wrap(v, r.backwards);
    }
    // Without wrapping there may be marked matches on the other side only: the answer is then
    // their count, and selection and scroll stay put.
    if (at < 0) return marked;
    if (r.select) {
        // The selected match shows as the selection, not as a mark.
        clear_marks(v, at, end - at);
        v->SendScintilla(Base::SCI_SETSELECTIONSTART, static_cast<unsigned long>(at));
        v->SendScintilla(Base::SCI_SETSELECTIONEND, static_cast<unsigned long>(end));
    }
    if (r.scroll) v->SendScintilla(Base::SCI_SCROLLCARET);
    return marked > 0 ? marked : 1;
}

namespace {

// The replacement of a regular-expression match: \0 to \9 are its groups,
// \\ a backslash, \n \r \t those characters; another escape stays as typed.
void expand_replacement(OVDoEditView* v, const QByteArray& with, QByteArray* out)
{
    for (qsizetype i = 0; i < with.size(); ++i) {
        const char c = with[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != '\\' || i + 1 == with.size()) {
            *out += c;
            continue;
        }
        const char n = with[++i];
        if (n >= '0' && n <= '9') {
            // Asked without a buffer, the component answers the group's length; an unused or empty
            // group adds nothing.
            const long len = v->SendScintilla(Base::SCI_GETTAG, static_cast<unsigned long>(n - '0'), static_cast<const char*>(nullptr));
            if (len > 0) {
                const qsizetype at = out->size();
                // One byte more than the group, for the closing zero the component writes; the
                // next resize takes it off again.
                out->resize(at + len + 1);
                v->SendScintilla(Base::SCI_GETTAG, static_cast<unsigned long>(n - '0'), out->data() + at);
                out->resize(at + len);
            }
        } else if (n == '\\') {
            *out += '\\';
        } else if (n == 'n') {
            *out += '\n';
        } else if (n == 'r') {
            *out += '\r';
        } else if (n == 't') {
            *out += '\t';
        } else {
            *out += c;
            *out += n;
        }
    }
}

}  // namespace

long doedit_replace(OVDoEditView* v, const QByteArray& text, const QByteArray& with, bool all, bool in_selection,
                    const doedit_search_options& o)
{
    const OVByteRange sel = v->selectedRange();
    // in_selection counts only when replacing all and something is selected; otherwise the whole
    // text is worked on.
    const bool inside = in_selection && all && sel.length > 0;
    // A single replacement searches to the end of the text, so its match may lie behind the
    // selection.
    const long end = inside ? sel.location + sel.length : v->length();
    if (!inside) clear_marks(v, 0, v->length());
    if (text.isEmpty()) return 0;
    if (!all && sel.length == 0) return 0;
    long from = all && !inside ? 0 : sel.location;
    const int flags = doedit_search_flags(o.regular_expression, o.match_case, o.match_type);

    // From here to the end there is no early return: the undo step, the hidden selection and the
    // highlight flag must all be put back.
    v->SendScintilla(Base::SCI_BEGINUNDOACTION);
    v->SendScintilla(Base::SCI_HIDESELECTION, 1UL);
    const bool was_highlighted = v->highlightedAllFound();
    if (!inside) v->setHighlightedAllFound(false);
    long count = 0;
    if (!all) {
        long match_end = 0;
        if (search_span(v, text, flags, from, end, &match_end) >= 0) {
            // The component expands the groups itself here, since the match is still its target.
            v->SendScintilla(o.regular_expression ? Base::SCI_REPLACETARGETRE : Base::SCI_REPLACETARGET,
                             static_cast<unsigned long>(with.size()), with.constData());
            const long inserted_end = v->SendScintilla(Base::SCI_GETTARGETEND);
            // Leaves an empty selection behind the new text, so that a following search does not
            // start inside it.
            v->SendScintilla(Base::SCI_SETSEL, static_cast<unsigned long>(inserted_end), inserted_end);
            count = 1;
        }
    } else {
        // Every match is found first and the stretch from the first to the
        // last is replaced by one edit: the component's cost per edit (its
        // notices) would otherwise grow with the text for each match.
        long span_start = -1, copied_to = -1, last_end = -1;
        QByteArray out;
        std::vector<long> cuts;  // start and end of each match, in turn
        while (from <= end) {
            long match_end = 0;
            const long at = search_span(v, text, flags, from, end, &match_end);
            if (at < 0) break;
            // An empty match right where the last match ended belongs to
            // that match: step a character on instead.
            if (match_end == at && at == last_end) {
                if (at >= end) break;
                // Steps by a whole character, so the next search does not begin in the middle of a
                // UTF-8 sequence.
                from = v->SendScintilla(Base::SCI_POSITIONAFTER, static_cast<unsigned long>(at));
                // Forgotten, so that an empty match at the new position is counted as its own.
                last_end = -1;
                continue;
            }
            if (span_start < 0) span_start = copied_to = at;
            // Each match adds four numbers: its start and end in the text, then the start and end
            // of its replacement in out.
            cuts.push_back(at);
            cuts.push_back(match_end);
            // Each match's text in its place: the groups exist only until the next search.
            cuts.push_back(out.size());
            if (o.regular_expression) expand_replacement(v, with, &out);
            else out += with;
            cuts.push_back(out.size());
            ++count;
            from = last_end = match_end;
        }
        if (count > 0) {
            // Third from the back is the end of the last match.
            const long span_end = cuts[cuts.size() - 3];
            // The pointer holds only until the text changes, so joined is finished before the
            // target is replaced.
            const char* bytes = reinterpret_cast<const char*>(v->SendScintilla(
                Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(span_start), span_end - span_start));
            QByteArray joined;
            joined.reserve(span_end - span_start + out.size());
            // For "-" to "+" in "a-b-c" the span is 1 to 4: nothing and "+", then "b" and "+",
            // give "+b+". The text outside the span is not rewritten.
            for (size_t i = 0; i < cuts.size(); i += 4) {
                joined.append(bytes + (copied_to - span_start), cuts[i] - copied_to);
                joined.append(out.constData() + cuts[i + 2], cuts[i + 3] - cuts[i + 2]);
                copied_to = cuts[i + 1];
            }
            // When the selection is kept, its end moves by the difference in length: with 10-30
            // selected and a span of 16 bytes that becomes 20, the new end is 34.
            v->SendScintilla(Base::SCI_SETTARGETSTART, static_cast<unsigned long>(span_start));
            v->SendScintilla(Base::SCI_SETTARGETEND, static_cast<unsigned long>(span_end));
            v->SendScintilla(Base::SCI_REPLACETARGET, static_cast<unsigned long>(joined.size()), joined.constData());
            // The selection holds what its matches became.
            if (inside)
                v->SendScintilla(Base::SCI_SETSEL, static_cast<unsigned long>(sel.location),
                                 end + static_cast<long>(joined.size()) - (span_end - span_start));
        }
    }
    v->setHighlightedAllFound(was_highlighted);
    v->SendScintilla(Base::SCI_HIDESELECTION, 0UL);
    v->SendScintilla(Base::SCI_ENDUNDOACTION);
    return count;
}

void doedit_clear_find_indicators(OVDoEditView* v)
{
    v->setHighlightedAllFound(false);
    clear_marks(v, 0, v->length());
}

QByteArray doedit_find_wrap_shown_take()
{
    // The swap hands the name over and leaves the variable empty in one go.
    QByteArray out;
    out.swap(g_wrap_shown);
    return out;
}

#include "gui/doedit/doedit_find.h"

#include <QImage>
#include <QString>
#include <algorithm>

#include "core/startup.h"
#include "gui/doedit/doedit_view.h"
#include "gui/shell/widgets/status_window.h"

namespace {

using Base = QsciScintillaBase;

QByteArray g_wrap_shown;

// The first match of text in [from, to) (backwards when from > to): its
// start, or -1; *end is its end.
long search_span(OVDoEditView* v, const QByteArray& text, int flags, long from, long to, long* end)
{
    v->SendScintilla(Base::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    v->SendScintilla(Base::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    v->SendScintilla(Base::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    const long at = v->SendScintilla(Base::SCI_SEARCHINTARGET, static_cast<unsigned long>(text.size()), text.constData());
    if (at < 0) return -1;
    *end = v->SendScintilla(Base::SCI_GETTARGETEND);
    return at;
}

void clear_marks(OVDoEditView* v, long from, long length)
{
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
        if (at < 0 || end <= at) break;
        v->SendScintilla(Base::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(at), end - at);
        ++count;
        from = std::min(end, length);
        if (end >= length) break;
    }
    return count;
}

long doedit_find(OVDoEditView* v, const doedit_find_request& r)
{
    const long length = v->length();
    clear_marks(v, 0, length);
    if (r.text.isEmpty()) return 0;
    v->setHighlightedAllFound(false);
    long marked = 0;
    if (r.highlight_all) {
        marked = doedit_find_highlight_all(v, r.text, r.options);
        v->setHighlightedAllFound(marked > 0);
    }
    const int flags = doedit_search_flags(r.options.regular_expression, r.options.match_case, r.options.match_type);
    const long start = r.live ? v->selectedRange().location : v->currentPos();
    long end = 0;
    long at = r.backwards ? search_span(v, r.text, flags, std::max(0L, start - 1), 0, &end)
                          : search_span(v, r.text, flags, start, length, &end);
    if (at < 0 && r.wrap) {
        at = r.backwards ? search_span(v, r.text, flags, length, start, &end) : search_span(v, r.text, flags, 0, start, &end);
        if (at >= 0 && r.show_status) show_wrap(v, r.backwards);
    }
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

long doedit_replace(OVDoEditView* v, const QByteArray& text, const QByteArray& with, bool all, bool in_selection,
                    const doedit_search_options& o)
{
    const OVByteRange sel = v->selectedRange();
    const bool inside = in_selection && all && sel.length > 0;
    long end = inside ? sel.location + sel.length : v->length();
    if (!inside) clear_marks(v, 0, v->length());
    if (text.isEmpty()) return 0;
    if (!all && sel.length == 0) return 0;
    long from = all && !inside ? 0 : sel.location;
    const int flags = doedit_search_flags(o.regular_expression, o.match_case, o.match_type);
    const unsigned replace_msg = o.regular_expression ? Base::SCI_REPLACETARGETRE : Base::SCI_REPLACETARGET;

    v->SendScintilla(Base::SCI_BEGINUNDOACTION);
    v->SendScintilla(Base::SCI_HIDESELECTION, 1UL);
    const bool was_highlighted = v->highlightedAllFound();
    if (!inside) v->setHighlightedAllFound(false);
    long count = 0, last_end = -1;
    while (from <= end) {
        long match_end = 0;
        const long at = search_span(v, text, flags, from, end, &match_end);
        if (at < 0) break;
        // An empty match right where the last replacement ended belongs to
        // that match: step a character on instead.
        if (match_end == at && at == last_end) {
            if (at >= end) break;
            from = v->SendScintilla(Base::SCI_POSITIONAFTER, static_cast<unsigned long>(at));
            last_end = -1;
            continue;
        }
        const long before = v->length();
        // The target is the match the search left behind.
        v->SendScintilla(replace_msg, static_cast<unsigned long>(with.size()), with.constData());
        const long inserted_end = v->SendScintilla(Base::SCI_GETTARGETEND);
        ++count;
        end = inside ? end + (v->length() - before) : v->length();
        if (!all) {
            v->SendScintilla(Base::SCI_SETSEL, static_cast<unsigned long>(inserted_end), inserted_end);
            break;
        }
        from = last_end = std::min(inserted_end, end);
    }
    // The selection holds what its matches became.
    if (inside) v->SendScintilla(Base::SCI_SETSEL, static_cast<unsigned long>(sel.location), end);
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
    QByteArray out;
    out.swap(g_wrap_shown);
    return out;
}

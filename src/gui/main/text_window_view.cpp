/*
 * Joins the text records of the help code to Qt widgets, in both directions. The record code
 * draws, scrolls and asks for panels through one port object, which finds the view from the
 * record's view pointer and passes the call on; the view turns paint, mouse, key and wheel events
 * into calls on the record. Painting makes a round trip: drawRows sets the current painter, has
 * each row drawn, and the drawing calls that come back use that painter. The scroll bar holds a
 * pixel offset into the document and the record holds the top line, so whichever of them moves has
 * to update the other. Lines dropped from the front of a record still count in its line numbers
 * and are subtracted wherever a row is placed.
 */
#include "gui/main/text_window_view.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/out_record.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/lookup_panels.h"
#include "gui/main/print_text.h"
#include "gui/main/text_context_menu.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_types.h"
#include "gui/main/viewer_registry.h"
#include "gui/main/viewer_window.h"
#include "help/viewer/view_mouse.h"
#include "help/win_copy.h"
#include "help/win_draw.h"
#include "help/win_sink.h"

namespace {

// The Viewer names the texts of its alerts by key: lines apart by newlines,
// each a key and then its arguments apart by tabs, an argument itself a key
// (a button's name) or a value. The arguments fill the text's {0}, {1} ...
// or its %s in turn; a line that is no key stands as it is.
std::string viewer_alert_text(const char* coded)
{
    if (!coded) return {};
    auto text_of = [](const std::string& word) { return localizedUIEXStringForCKey(word.c_str()).toStdString(); };
    std::string out;
    const std::string all = coded;
    // Both loops test with <=, so an empty text or line still gives one empty word and words[0]
    // exists.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::vector<std::string> words;
        for (size_t a = start; a <= end;) {
            size_t b = all.find('\t', a);
            if (b == std::string::npos || b > end) b = end;
            words.push_back(all.substr(a, b - a));
            a = b + 1;
        }
        std::string line = text_of(words[0]);
        size_t pos = 0;
        for (size_t i = 1; i < words.size(); ++i) {
            const std::string value = text_of(words[i]);
            const std::string mark = "{" + std::to_string(i - 1) + "}";
            // Arguments count from 0 in the marks: in "KEY, tab, a, tab, b" the word a fills {0}
            // and b fills {1}. A numbered mark is tried before %s, and an argument that finds
            // neither is added at the end after a space.
            if (const size_t at = line.find(mark); at != std::string::npos) {
                line.replace(at, mark.size(), value);
            } else if (const size_t s = line.find("%s", pos); s != std::string::npos) {
                line.replace(s, 2, value);
                // The search for the next %s starts behind the value just put in, so a %s inside a
                // value is not taken for a place to fill.
                pos = s + value.size();
            } else {
                line += " " + value;
            }
        }
        if (!out.empty()) out += "\n";
        out += line;
        start = end + 1;
    }
    return out;
}

// The record keeps its view as an opaque pointer, cast in setWinInfo from this very type; the cast
// back must name the same type. The result is null for a null record and for one with no view, so
// callers test it.
OVTextWindowView* view_of(wininfodf* w) { return w ? reinterpret_cast<OVTextWindowView*>(w->view) : nullptr; }

QColor qcolor(win_rgb c) { return QColor(c.r, c.g, c.b); }

// Half the width of "Wg" is one character.
double half_wg(const QFont& f) { return QFontMetricsF(f).horizontalAdvance(QStringLiteral("Wg")) / 2.0; }

// A font stored as "family,size"; none when the text is not one.
bool font_from_text(const std::string& text, QFont* out)
{
    // The last comma parts family from size, so a family name may itself hold commas. "Courier,12"
    // gives Courier at 12 points; ",12" and a size below 1 are refused. On failure *out is left
    // alone, which reset_font relies on.
    const size_t comma = text.rfind(',');
    if (comma == std::string::npos || comma == 0) return false;
    bool ok = false;
    const double size = QString::fromStdString(text.substr(comma + 1)).toDouble(&ok);
    if (!ok || size < 1) return false;
    QFont f(QString::fromStdString(text.substr(0, comma)));
    f.setPointSizeF(size);
    f.setStyleHint(QFont::TypeWriter);
    *out = f;
    return true;
}

// The record code's way to the screen. Apart from the cursor kind it keeps no state of its own:
// what belongs to one window is looked up from the record at each call, and a record without a
// view makes the drawing calls do nothing.
class port_impl final : public textwin_port {
public:
    void save_gstate(wininfodf* w) override
    {
        if (auto* v = view_of(w)) v->saveState();
    }
    void restore_gstate(wininfodf* w) override
    {
        if (auto* v = view_of(w)) v->restoreState();
    }
    void set_fg_color(wininfodf* w, win_rgb c) override
    {
        if (auto* v = view_of(w)) v->setFgColor(c);
    }
    int set_style(wininfodf* w, int face) override
    {
        auto* v = view_of(w);
        // The style before the change is returned, so that the caller can put it back; without a
        // view the face asked for is simply handed back.
        return v ? v->setStyle(face) : face;
    }
    void fill_rect(wininfodf* w, int x, int y, int wd, int h, win_rgb c) override
    {
        if (auto* v = view_of(w)) v->fillRect(x, y, wd, h, c);
    }
    void draw_text(wininfodf* w, int x, int y, const char* bytes, int len, bool) override
    {
        if (auto* v = view_of(w)) v->drawText(x, y, bytes, len);
    }
    void stroke(wininfodf* w, int x0, int y0, int x1, int y1) override
    {
        if (auto* v = view_of(w)) v->stroke(x0, y0, x1, y1);
    }
    win_rgb selected_text_fg() override
    {
        const QColor c = QApplication::palette().color(QPalette::HighlightedText);
        return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
    }
    win_rgb selected_text_bg() override
    {
        const QColor c = QApplication::palette().color(QPalette::Highlight);
        return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue())};
    }
    void setup_scroll(wininfodf* w) override
    {
        if (auto* v = view_of(w)) v->setupScroll();
    }
    void reset_font(wininfodf* w, const char* font) override
    {
        auto* v = view_of(w);
        if (!v) return;
        // The default font is set first, so a missing or malformed text leaves it in force.
        QFont f = OVViewController::defaultFixedFont();
        font_from_text(font ? font : "", &f);
        v->setTextFont(f);
    }
    win_rect view_bounds(wininfodf* w) override
    {
        auto* v = view_of(w);
        if (!v) return {};
        win_rect r;
        const OVTextScrollView* s = v->scrollView();
        // The bounds cover the whole document, not just the part in sight. The fields of the
        // rectangle are 16 bits wide, hence the cap: a document 40000 pixels high reports a bottom
        // of 32767.
        const int h = s ? std::max(s->documentHeight(), v->height()) : v->height();
        r.right = static_cast<int16_t>(std::min(v->width(), 32767));
        r.bottom = static_cast<int16_t>(std::min(h, 32767));
        return r;
    }
    void redraw_rect(wininfodf* w, win_rect r) override
    {
        auto* v = view_of(w);
        if (!v) return;
        // Rows deep in a long page come in 16-bit coordinates, wrapped:
        // the band is the one nearest to what is in sight.
        const int near = v->scrollOffset() + v->height() / 2;
        // A band at 70000 arrives as 4464. With the middle of the view at 70100, (70100 - 4464) /
        // 65536 rounds to 1, and one turn of 65536 added gives 70000 again.
        const int top = r.top + 65536 * static_cast<int>(std::lround((near - r.top) / 65536.0));
        // Taking the difference as unsigned 16 bits keeps the height right when only the bottom
        // has wrapped: from 32760 to -32760 is 16 rows of pixels, not -65520.
        const int h = static_cast<uint16_t>(r.bottom - r.top);
        v->redrawBand(top, top + h);
    }
    void redraw(wininfodf* w) override
    {
        if (auto* v = view_of(w)) {
            v->setupDocumentBounds();
            v->update();
        }
    }
    bool mouse_position(wininfodf* w, int* x, int* y) override
    {
        auto* v = view_of(w);
        // Without the pointer over the view nothing is written to x and y, so they may be read
        // only after a true result.
        if (!v || !v->underMouse()) return false;
        const QPoint p = v->mapFromGlobal(QCursor::pos());
        *x = p.x();
        *y = p.y() + v->scrollOffset();
        return true;
    }
    void* schedule_scroll_check(wininfodf* w, double seconds) override
    {
        auto* v = view_of(w);
        if (!v) return nullptr;
        v->scheduleScrollCheck(seconds);
        // The view itself serves as the timer's handle. There is one timer to a view, which is why
        // cancel_timer can ignore the handle it is given.
        return v;
    }
    void cancel_timer(wininfodf* w, void*) override
    {
        if (auto* v = view_of(w)) v->cancelScrollCheck();
    }
    void set_status_text(wininfodf* w, const char* text, int pos) override
    {
        if (auto* v = view_of(w); v && v->owner()) v->owner()->setStatusText(pos, stringWithOrvelString(text, false));
    }
    void find_status(wininfodf* w, const char* text) override
    {
        if (auto* v = view_of(w); v && v->owner()) v->owner()->setFindStatus(QString::fromUtf8(text));
    }
    void find_field_color(wininfodf* w, int red) override
    {
        if (auto* v = view_of(w); v && v->owner()) v->owner()->setFindFieldRed(red != 0);
    }
    bool find_panel_shown(wininfodf* w) override
    {
        auto* v = view_of(w);
        return v && v->owner() && v->owner()->findPanelShown();
    }
    void copy_bytes(wininfodf*, const char* bytes, int len, int mode) override
    {
        const QByteArray b(bytes, len);
        auto* data = new QMimeData;
        if (mode == WIN_COPY_TABLE_HTML || mode == WIN_COPY_HTML) {
            // The same HTML under the HTML and the plain-text types.
            const QString html = QString::fromUtf8(b);
            data->setHtml(html);
            data->setText(html);
        } else {
            data->setText(stringWithOrvelString(b.constData(), false));
        }
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
    }
    int print(wininfodf* w, wiprinterdf* p, int bypass) override
    {
        auto* v = view_of(w);
        return OVWinInfoPrintView::printWork(w, bypass != 0, p, v ? v->window() : nullptr);
    }
    int print_fd(wininfodf* w, wiprinterdf* p, int fd, int raw) override
    {
        return OVWinInfoPrintView::printWork2(w, p, fd, raw != 0);
    }
    int current_cursor(wininfodf*) override { return cursor_; }
    void set_cursor(wininfodf* w, int c) override
    {
        // Mouse moves can ask for the same cursor over and over; the widget is touched only when
        // the kind changes.
        if (c == cursor_) return;
        cursor_ = c;
        if (auto* v = view_of(w))
            v->setCursor(c == WIN_CURSOR_HAND    ? Qt::PointingHandCursor
                         : c == WIN_CURSOR_IBEAM ? Qt::IBeamCursor
                         : c == WIN_CURSOR_WAIT  ? Qt::WaitCursor
                                                 : Qt::ArrowCursor);
    }
    bool command_pane_has_text() override
    {
        QWidget* c = shell_command_view();
        if (!c) return false;
        // The pane is an editor whose text is no property; the start-up
        // window's line field has one.
        if (auto* editor = qobject_cast<QsciScintilla*>(c)) return !editor->text().isEmpty();
        const QVariant t = c->property("text");
        return t.isValid() && !t.toString().isEmpty();
    }
    int msgbox(int type, wininfodf*, const char* message, const char* informative,
               std::span<const char* const> buttons) override
    {
        const std::string m = viewer_alert_text(message), i = viewer_alert_text(informative);
        // The strings are held here because the alert is given bare pointers into them; they must
        // outlive the call. At most three buttons are taken.
        std::string t[3];
        for (size_t k = 0; k < buttons.size() && k < 3; ++k) t[k] = viewer_alert_text(buttons[k]);
        // A null message stays null rather than turning into an empty text, which is what
        // viewer_alert_text makes of it.
        const char* mi = message ? m.c_str() : nullptr;
        const char* ii = informative ? i.c_str() : nullptr;
        if (buttons.empty()) return gui_msgbox(type, nullptr, mi, ii);
        // Absent buttons end the list (an empty title is refused).
        auto b = [&](size_t k) { return k < buttons.size() ? t[k].c_str() : nullptr; };
        return gui_msgbox(type, nullptr, mi, ii, {b(0), b(1), b(2)});
    }
    // The Viewer's windows and tabs (viewer_registry.h).
    textwin_view* viewer_open(wininfodf* w, int new_window) override { return ov_viewer_open(w, new_window); }
    void viewer_destroy(wininfodf* w) override { ov_viewer_destroy(w); }
    void set_toolbar_item(wininfodf* w, int tag, int enabled) override { ov_viewer_toolbar(w, tag, enabled); }
    void set_label(wininfodf* w, const char* label) override { ov_viewer_label(w, label); }
    void set_command_field(wininfodf* w, const char* text) override { ov_viewer_command_field(w, text); }
    void show_window(wininfodf* w, bool only_if_hidden) override { ov_viewer_show(w, only_if_hidden); }
    bool attach_measuring_view(wininfodf* w) override { return ov_viewer_measuring_view(w); }
    void set_needs_refresh(wininfodf* w, int on) override { ov_viewer_needs_refresh(w, on); }
    void set_processing(wininfodf* w, int busy) override { mw_wininfo_set_processing(w, busy); }
    bool lookup_panel(const char* title, const char* label, bool path_control, char* buf, int cap) override
    {
        return ov_lookup_panel(title, label, path_control, buf, cap);
    }
    bool search_panel(const char* title, const char* label, int* scope, char* buf, int cap) override
    {
        return ov_search_panel(title, label, scope, buf, cap);
    }
    bool user_default_bool(const char* key, bool dflt) override
    {
        const std::string v = kit_pref_value(key);
        // An unset key gives the default; of the values that are set, "1" alone counts as true.
        return v.empty() ? dflt : v == "1";
    }
    void user_default_put_bool(const char* key, bool value) override { kit_pref_set_bool(key, value); }
    bool user_default_text(const char* key, char* dst, int size) override
    {
        const std::string v = kit_pref_text(key);
        if (v.empty() || size <= 0) return false;
        // One byte is kept for the closing zero: ten bytes into a buffer of 8 leave 7 and the
        // zero. When the result is false dst has not been written.
        const size_t n = std::min(v.size(), static_cast<size_t>(size - 1));
        std::copy_n(v.data(), n, dst);
        dst[n] = 0;
        return true;
    }

private:
    int cursor_ = WIN_CURSOR_ARROW;
};

port_impl the_port;

}  // namespace

textwin_port* ov_textwin_port() { return &the_port; }

void ov_text_view_script_install()
{
    // Lets a script name a place to click as "row:column", the row from 1 and the column from 0.
    // The extra %c catches anything after the column: sscanf then returns 3 and the word is
    // refused, as are places in a record that has no line height or character width yet.
    kit_script_click_add([](QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers*) {
        auto* v = qobject_cast<OVTextWindowView*>(w);
        const wininfodf* r = v ? v->winInfo() : nullptr;
        int row = 0, col = 0;
        char tail = 0;
        if (!r || words.size() != 1 || sscanf(words[0].c_str(), "%d:%d%c", &row, &col, &tail) != 2 || row < 1 ||
            col < 0 || r->lineheight <= 0 || r->charwidth <= 0)
            return false;
        *at = QPoint(r->leftmargin + col * r->charwidth + r->charwidth / 2,
                     r->topmargin + (row - 1) * r->lineheight + r->lineheight / 2);
        return true;
    });
}

// ---- the scroll view -------------------------------------------------------------------

OVTextScrollView::OVTextScrollView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the viewport's width, and so the number of columns, from
    // changing as the text grows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void OVTextScrollView::setWidget(QWidget* w)
{
    view_ = w;
    if (!w) return;
    // The view becomes a child of the viewport and fills it. OVTextWindowView::scrollView walks
    // back up through these two parents, so a different nesting would leave the view without its
    // scroll bar.
    w->setParent(viewport());
    w->setGeometry(viewport()->rect());
    w->show();
}

OVTextWindowView* OVTextScrollView::textView() const { return qobject_cast<OVTextWindowView*>(view_); }

void OVTextScrollView::setDocumentHeight(int h)
{
    doc_h_ = h;
    QScrollBar* sb = verticalScrollBar();
    const int page = viewport()->height();
    sb->setPageStep(std::max(1, page));
    // The largest value puts the document's end at the viewport's bottom: 1000 pixels in a page of
    // 300 give 0 to 700. A document shorter than the page gets an empty range instead of a
    // negative one.
    sb->setRange(0, std::max(0, h - page));
}

void OVTextScrollView::resizeEvent(QResizeEvent* e)
{
    // Read before anything below changes the bar's range or value, since afterwards it could no
    // longer be told where the user was. An empty range counts as being at the end.
    const bool at_end = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    QAbstractScrollArea::resizeEvent(e);
    if (view_) view_->setGeometry(viewport()->rect());
    OVTextWindowView* v = textView();
    if (!v || !v->winInfo()) return;
    wininfodf* w = v->winInfo();
    win_set_size(w, viewport()->height(), viewport()->width());
    v->setupDocumentBounds();
    // The Results stay at their end across resizes.
    if (w->kind == WIN_KIND_RESULTS && at_end) v->scrollEnd();
}

void OVTextScrollView::scrollContentsBy(int, int)
{
    // The view stays where it is and draws the rows now under it.
    OVTextWindowView* v = textView();
    if (!v) return;
    v->update();
    // While setupScroll moves the bar to suit topline, topline must not be worked out again from
    // the bar.
    if (!v->winInfo() || v->dontRecalcTopline()) return;
    wininfodf* w = v->winInfo();
    if (w->lineheight <= 0) return;
    // The line whose band holds most of the top row.
    w->topline = static_cast<int32_t>((0.5 * w->lineheight + verticalScrollBar()->value()) / w->lineheight) +
                 win_dropped(w);
}

// ---- the view --------------------------------------------------------------------------

OVTextWindowView::OVTextWindowView(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background under such a widget, so drawRows has to fill the whole area
    // it is given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button held arrive too; mouseMoveEvent needs them for hovering over links.
    setMouseTracking(true);
    // There is no record yet, so this measures the faces and stops short of the record's fields;
    // setWinInfo calls it again for those.
    setTextFont(OVViewController::defaultFixedFont());
    // The context menu finds the copy actions by these names. They test the record when they run,
    // as the view may have none.
    addAction_("copy", QKeySequence::Copy, [this] { if (wi_) win_copy(wi_, WIN_COPY_TEXT); });
    addAction_("copyTable", QKeySequence(), [this] { if (wi_) win_copy(wi_, WIN_COPY_TABLE); });
    addAction_("copyAsHTML", QKeySequence(), [this] { if (wi_) win_copy(wi_, WIN_COPY_HTML); });
    addAction_("copyAsPicture", QKeySequence(), [this] { copyAsPicture(); });
    addAction_("selectAll", QKeySequence::SelectAll, [this] { selectAll(); });
    addAction_("makeTextBiggerAction", QKeySequence::ZoomIn, [this] { makeTextBigger(); });
    addAction_("makeTextSmallerAction", QKeySequence::ZoomOut, [this] { makeTextSmaller(); });
    setAcceptDrops(true);
}

OVTextWindowView::~OVTextWindowView()
{
    kit_pref_unobserve(this);
    // The record is let go only if it still points here; it may have been given to another view in
    // the meantime.
    if (wi_ && wi_->view == reinterpret_cast<textwin_view*>(this)) wi_->view = nullptr;
}

void OVTextWindowView::addAction_(const char* name, const QKeySequence& keys, std::function<void()> fn)
{
    auto* a = new QAction(QString::fromLatin1(name), this);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) a->setShortcut(keys);
    // The shortcut works only while this very widget has the focus, so the same keys keep their
    // meaning in other panes.
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, [fn] { fn(); });
    // Besides turning the shortcut on, this puts the action in actions(), where the context menu
    // looks.
    addAction(a);
}

void OVTextWindowView::setWinInfo(wininfodf* w)
{
    // The former record forgets this view, unless another view has taken it over already.
    if (wi_ && wi_->view == reinterpret_cast<textwin_view*>(this)) wi_->view = nullptr;
    wi_ = w;
    if (!w) return;
    w->view = reinterpret_cast<textwin_view*>(this);
    w->viewon = 1;
    w->inited = 1;
    w->pressed = 0;
    // Same font as before, but now that there is a record its line height, character width and
    // size are filled in as well.
    setTextFont(faces_[0]);
    // A new font under the key is drawn at once.
    kit_pref_unobserve(this);
    kit_pref_observe(fontKey(), this, [this] {
        if (wi_) win_reset_font(wi_);
    });
}

const char* OVTextWindowView::fontKey() const
{
    return wi_ && wi_->kind == WIN_KIND_RESULTS ? "resultsFont" : "viewerFont";
}

void OVTextWindowView::setFontPointSize(double size)
{
    if (size == faces_[0].pointSizeF()) return;
    const std::string text = faces_[0].family().toStdString() + "," + QString::number(size).toStdString();
    // Only the preference is written here. The observer set up in setWinInfo reacts to the change,
    // so the new size takes effect by the same path as one chosen elsewhere.
    kit_pref_set_text(fontKey(), text.c_str());
}

void OVTextWindowView::makeTextBigger()
{
    // The size stays as it is while the record is being refreshed.
    if (wi_ && wi_->refreshing) return;
    setFontPointSize(faces_[0].pointSizeF() + 1);
}

void OVTextWindowView::makeTextSmaller()
{
    if (wi_ && wi_->refreshing) return;
    const double size = faces_[0].pointSizeF() - 1;
    // Five points is the smallest size, here as in magnify.
    if (size >= 5) setFontPointSize(size);
}

void OVTextWindowView::setTextFont(const QFont& font)
{
    // The index of a face is its style bits: 1 for bold, 2 for italic, 3 for both. drawText picks
    // the face by the low two bits of the style, so the order matters.
    faces_[0] = font;
    faces_[1] = font;
    faces_[1].setBold(true);
    faces_[2] = font;
    faces_[2].setItalic(true);
    faces_[3] = faces_[1];
    faces_[3].setItalic(true);
    const QFont::StyleStrategy smooth = kit_pref_bool("antialias") ? QFont::PreferAntialias : QFont::NoAntialias;
    for (QFont& f : faces_) f.setStyleStrategy(smooth);
    // A styled face the family lacks is synthesised, and measured as the
    // regular face (a stroke adds no advance worth a column).
    synthetic_[0] = false;
    synthetic_[1] = !QFontInfo(faces_[1]).bold();
    synthetic_[2] = !QFontInfo(faces_[2]).italic();
    // The bold italic face counts as missing when either half is. It is then drawn from the
    // regular face, with both effects imitated.
    synthetic_[3] = synthetic_[1] || synthetic_[2];
    double widest = 0;
    for (int i = 0; i < 4; ++i) widest = std::max(widest, half_wg(synthetic_[i] ? faces_[0] : faces_[i]));
    // All four faces share one whole-pixel column, wide enough for the widest, so that styled text
    // stays in line with plain text. Widths of 7.2 and 7.8 give 8.
    advance_ = std::max(1, static_cast<int>(std::ceil(widest)));
    for (int i = 0; i < 4; ++i) {
        const QFontMetricsF m(synthetic_[i] ? faces_[0] : faces_[i]);
        // Tells whether a run can be drawn in one go. A wide and a narrow letter must both advance
        // by exactly one column; a fixed-pitch face of 7.2 pixels fails in columns of 8 and is
        // placed character by character.
        monospace_[i] = std::fabs(m.horizontalAdvance(QLatin1Char('W')) - advance_) < 0.01 &&
                        std::fabs(m.horizontalAdvance(QLatin1Char('i')) - advance_) < 0.01;
    }
    const QFontMetricsF m(faces_[0]);
    ascent_ = static_cast<int>(m.ascent());
    if (!wi_) return;
    const int fh = static_cast<int>(m.boundingRect(QStringLiteral("Wg")).height() > m.height()
                                        ? m.boundingRect(QStringLiteral("Wg")).height()
                                        : m.height());
    wininfodf* tmpl = win_global(wi_->kind == WIN_KIND_VIEWER ? WIN_GLOBAL_VIEWER : WIN_GLOBAL_RESULTS);
    // The shared record for this kind of window gets the same measures as the view's own.
    for (wininfodf* r : {wi_, tmpl}) {
        r->fontheight = fh;
        // Half of what the line height exceeds the point size by: a height of 17 at 12 points
        // gives 2. drawText adds it above the baseline.
        r->yadjust = static_cast<int>(std::fabs(fh - font.pointSizeF()) * 0.5);
        r->lineheight = r->linegap + fh;
        r->charwidth = advance_;
        r->spare1 = 0;
    }
    if (auto* s = scrollView()) {
        s->verticalScrollBar()->setSingleStep(wi_->lineheight);
        // Comes after the measures are stored, so that the record is told its size with the new
        // line height and character width already in place.
        win_set_size(wi_, s->viewport()->height(), s->viewport()->width());
    }
    update();
}

OVTextScrollView* OVTextWindowView::scrollView() const
{
    // The scroll area puts its widget in its viewport.
    QWidget* vp = parentWidget();
    // Null when the view stands outside a scroll area; callers then treat the offset as 0 or do
    // nothing.
    return vp ? qobject_cast<OVTextScrollView*>(vp->parentWidget()) : nullptr;
}

int OVTextWindowView::setStyle(int style)
{
    // Bits 1 and 2 choose the face and bit 4 underlines; drawText reads them at its next call.
    const int old = style_;
    style_ = style;
    return old;
}

void OVTextWindowView::saveState()
{
    // The painter is set only while drawRows runs, so a drawing call at any other time has no
    // effect.
    if (painter_) painter_->save();
}

void OVTextWindowView::restoreState()
{
    if (painter_) painter_->restore();
}

void OVTextWindowView::fillRect(int x, int y, int w, int h, win_rgb c)
{
    if (painter_) painter_->fillRect(x, y, w, h, qcolor(c));
}

void OVTextWindowView::stroke(int x0, int y0, int x1, int y1)
{
    if (!painter_) return;
    painter_->setPen(QPen(qcolor(fg_), 1, Qt::SolidLine, Qt::SquareCap));
    // Pixel-thin lines on pixel centres.
    painter_->drawLine(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5));
}

void OVTextWindowView::drawText(int x, int y, const char* bytes, int len)
{
    if (!painter_ || len <= 0) return;
    const int face = style_ & 3;
    // The bytes come with a length and need not end in a zero, so they are copied into a string
    // first.
    const QString text = stringWithOrvelString(std::string(bytes, static_cast<size_t>(len)).c_str(), false);
    // y is the top of the row, while Qt places text by its baseline.
    const int base = y + (wi_ ? wi_->yadjust : 0) + ascent_;
    painter_->setPen(qcolor(fg_));
    const QFont& f = synthetic_[face] ? faces_[0] : faces_[face];
    painter_->setFont(f);
    const bool bold = (style_ & 1) && synthetic_[face];
    const bool oblique = (style_ & 2) && synthetic_[face];
    auto draw_at = [&](double px, const QString& s) {
        if (!bold && !oblique) {
            painter_->drawText(QPointF(px, base), s);
            return;
        }
        QPainterPath path;
        path.addText(0, 0, f, s);
        painter_->save();
        // The origin moves to the baseline before the shear, so letters lean about their feet. y
        // grows downwards, so a shear of -0.2 pushes a point 10 pixels above the baseline 2 to the
        // right.
        painter_->translate(px, base);
        if (oblique) painter_->shear(-0.2, 0);
        painter_->fillPath(path, qcolor(fg_));
        // Bold is imitated by a thin outline round the filled letters, in proportion to the size:
        // 0.3 wide at 12 points.
        if (bold) painter_->strokePath(path, QPen(qcolor(fg_), f.pointSizeF() * 0.025));
        painter_->restore();
    };
    if (monospace_[face]) {
        draw_at(x, text);
    } else {
        // Each character in its own column, whatever the face's widths.
        int col = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is one character in one column; taken apart, its halves would draw
            // as two broken ones.
            qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            draw_at(x + col * advance_, text.mid(i, n));
            i += n - 1;
            ++col;
        }
    }
    if (style_ & 4) stroke(x, base + 1, x + static_cast<int>(text.size()) * advance_ - 1, base + 1);
}

void OVTextWindowView::drawRows(QPainter& p, const QRect& dirty, bool selection)
{
    wininfodf* w = wi_;
    const winpendf& bg = w->pens[WIN_PEN_BACKGROUND];
    // Paints the background of the whole dirty area, also where there are no lines. Both the
    // rectangle and the painter work in document coordinates; the caller has moved the painter to
    // suit.
    p.fillRect(dirty, QColor(static_cast<int>(bg.pred & 255), static_cast<int>(bg.pgreen & 255),
                             static_cast<int>(bg.pblue & 255)));
    if (w->lineheight <= 0) return;
    const int32_t base = win_dropped(w);
    // The row that holds the bottom edge is included: with lines of 16, a top of 32 and a height
    // of 32 give rows 2 to 4. A caller that wants exactly two rows passes a height of 31, as
    // copyAsPicture does.
    const int32_t first = dirty.top() / w->lineheight, last = (dirty.top() + dirty.height()) / w->lineheight;
    const uint8_t saved = w->selecting;
    // Turned off for the length of the drawing so that rows come out without selection colours,
    // and put back below; leaving early in between would lose the user's selection.
    if (!selection) w->selecting = 0;
    painter_ = &p;
    for (int32_t i = base + last; i >= std::max<int32_t>(base + first, 0); --i) {
        int32_t len = 0;
        // win_line counts lines from 1 and win_draw_line from 0, hence the i + 1 beside the plain
        // i. Numbers without a line are skipped.
        const uint8_t* rec = win_line(w, i + 1, &len);
        if (!rec) continue;
        win_draw_line(w, rec, i);
        ++painted_rows_;
    }
    painter_ = nullptr;
    w->selecting = saved;
}

void OVTextWindowView::followAntialiasing()
{
    // Smoothing changes no advance: the faces keep their metrics.
    const QFont::StyleStrategy smooth = kit_pref_bool("antialias") ? QFont::PreferAntialias : QFont::NoAntialias;
    for (QFont& f : faces_) f.setStyleStrategy(smooth);
    update();
}

void OVTextWindowView::paintEvent(QPaintEvent* e)
{
    if (!wi_) return;
    QPainter p(this);
    const int off = scrollOffset();
    // Shifts the painter so that document coordinates land in sight: scrolled by 160, row position
    // 160 is drawn at the widget's top. The dirty rectangle is moved the opposite way to match.
    p.translate(0, -off);
    drawRows(p, e->rect().translated(0, off), true);
}

int OVTextWindowView::takePaintedRows()
{
    // Reading the count also resets it, so each call gives the rows drawn since the last one.
    const int n = painted_rows_;
    painted_rows_ = 0;
    return n;
}

int OVTextWindowView::scrollOffset() const
{
    const OVTextScrollView* s = scrollView();
    return s ? s->verticalScrollBar()->value() : 0;
}

void OVTextWindowView::redrawBand(int top, int bottom)
{
    if (bottom <= top) return;
    // Comes before the offset is read, because a shorter document can pull the scroll bar back.
    setupDocumentBounds();
    update(QRect(0, top - scrollOffset(), width(), bottom - top));
}

void OVTextWindowView::setupDocumentBounds()
{
    OVTextScrollView* s = scrollView();
    if (!wi_ || !s) return;
    const int32_t base = win_dropped(wi_);
    // The lines still kept, times their height, with one spare line in a Viewer. With 100 lines,
    // 20 dropped and 16 pixels each, the Results need 1280 and a Viewer 1296. The sum is done in
    // 64 bits and capped, since a long log could overflow an int.
    const int64_t need =
        static_cast<int64_t>(wi_->nlines - base + (wi_->kind == WIN_KIND_VIEWER ? 1 : 0)) * std::max(wi_->lineheight, 1);
    const int h = static_cast<int>(std::min<int64_t>(std::max<int64_t>(need, s->viewport()->height()), INT32_MAX / 2));
    if (h != s->documentHeight()) s->setDocumentHeight(h);
}

void OVTextWindowView::setupScroll()
{
    OVTextScrollView* s = scrollView();
    if (!wi_ || !s) return;
    // Moving the bar runs scrollContentsBy at once. If the bar stops short of y because the
    // document ends there, topline would be overwritten with the shorter position; the flag keeps
    // the record's value.
    dont_recalc_ = true;
    // The range has to be up to date before the value is set, or the bar would clamp to the old
    // one.
    setupDocumentBounds();
    const int y = (wi_->topline - win_dropped(wi_)) * wi_->lineheight;
    if (s->verticalScrollBar()->value() != y) s->verticalScrollBar()->setValue(y);
    dont_recalc_ = false;
}

void OVTextWindowView::scheduleScrollCheck(double seconds)
{
    if (!scroll_timer_) {
        scroll_timer_ = new QTimer(this);
        scroll_timer_->setSingleShot(true);
        connect(scroll_timer_, &QTimer::timeout, this, [this] { scrollCheck(); });
    }
    // Starting a timer that is already running begins its wait afresh, so several requests close
    // together lead to one check. The time goes from seconds to milliseconds: 0.25 becomes 250.
    scroll_timer_->start(static_cast<int>(seconds * 1000));
}

void OVTextWindowView::cancelScrollCheck()
{
    if (scroll_timer_) scroll_timer_->stop();
}

void OVTextWindowView::flushScrollCheck()
{
    // Only a check that is waiting is brought forward; with none due nothing scrolls.
    if (!scroll_timer_ || !scroll_timer_->isActive()) return;
    scroll_timer_->stop();
    scrollCheck();
}

void OVTextWindowView::scrollCheck()
{
    if (!wi_) return;
    setupDocumentBounds();
    if (OVTextScrollView* s = scrollView()) {
        QScrollBar* sb = s->verticalScrollBar();
        // A changed value repaints through scrollContentsBy. At the end already, the value does
        // not change, so the repaint must be asked for.
        if (sb->value() != sb->maximum()) sb->setValue(sb->maximum());
        else update();
    }
    int x, y;
    // The text may have moved under a pointer that has not, so the hover is worked out again. x
    // and y are set only if the position call succeeds, which the && sees to.
    if (win_hover_hook && textwin_port_get()->mouse_position(wi_, &x, &y)) win_hover_hook(wi_, x, y);
    win_scroll_check(wi_);
}

void OVTextWindowView::scrollToLine(int32_t line)
{
    OVTextScrollView* s = scrollView();
    if (!wi_ || !s) return;
    // line is numbered as in the record, dropped lines included; the bar clamps a line out of
    // range.
    s->verticalScrollBar()->setValue((line - win_dropped(wi_)) * wi_->lineheight);
}

void OVTextWindowView::scrollEnd()
{
    // Lines that do not fill the window leave nothing to scroll.
    if (!wi_ || wi_->nlines - win_dropped(wi_) < wi_->rows) return;
    setupDocumentBounds();
    if (OVTextScrollView* s = scrollView()) s->verticalScrollBar()->setValue(s->verticalScrollBar()->maximum());
}

int OVTextWindowView::numRows() const
{
    OVTextScrollView* s = scrollView();
    return wi_ && s && wi_->lineheight > 0 ? s->viewport()->height() / wi_->lineheight : 0;
}

int OVTextWindowView::numCols() const
{
    OVTextScrollView* s = scrollView();
    // Whole columns only, with the left margin taken off first: a width of 804, a margin of 4 and
    // characters of 8 give 100.
    return wi_ && s && wi_->charwidth > 0 ? (s->viewport()->width() - wi_->leftmargin) / wi_->charwidth : 0;
}

QStringList OVTextWindowView::scriptLines() const
{
    QStringList out;
    if (!wi_ || wi_->lineheight <= 0) return out;
    // A session reads the view as it stands once a scroll already due has
    // run: how long the verbs before took must not decide what is in sight.
    const_cast<OVTextWindowView*>(this)->flushScrollCheck();
    OVTextScrollView* s = scrollView();
    const int top = s ? s->verticalScrollBar()->value() : 0;
    const int h = s ? s->viewport()->height() : height();
    const int32_t base = win_dropped(wi_);
    // Rows cut off at the top or bottom count as in sight: with lines of 16, a top of 40 and a
    // height of 100 give rows 2 to 8.
    for (int32_t row = top / wi_->lineheight; row * wi_->lineheight < top + h; ++row) {
        int32_t len = 0;
        const uint8_t* rec = const_cast<OVTextWindowView*>(this)->wi_ ? win_line(wi_, base + row + 1, &len) : nullptr;
        if (!rec) break;
        char text[1100];
        const int n = out_record_plain_text(rec, text, sizeof text);
        QString line = QString::fromUtf8(text, n);
        while (!line.isEmpty() && line.back() == QLatin1Char(' ')) line.chop(1);
        out << line;
    }
    while (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
    return out;
}

void OVTextWindowView::selectAll()
{
    if (!wi_) return;
    const int32_t base = win_dropped(wi_);
    if (wi_->nlines <= base) return;
    // Lines count from 0 and the dropped ones cannot be selected: of 100 lines with 20 dropped, 20
    // to 99 are taken.
    wi_->selline0 = base;
    wi_->selcol0 = 0;
    wi_->selline1 = wi_->nlines - 1;
    wi_->selcol1 = -1;
    wi_->selecting = 1;
    update();
}

void OVTextWindowView::copyAsPicture()
{
    if (!wi_ || !wi_->selecting || wi_->lineheight <= 0) return;
    const int32_t base = win_dropped(wi_);
    // The selection may have been dragged upwards, so its ends come in either order, and its start
    // may have been dropped since. With ends 30 and 25, 20 lines dropped and lines of 16 pixels,
    // top is 80 and the height 96.
    const int32_t lo = std::max(std::min(wi_->selline0, wi_->selline1), base);
    const int32_t hi = std::max(wi_->selline0, wi_->selline1);
    if (hi < lo) return;
    // The selected rows as they are drawn, without the selection's colours.
    const int top = (lo - base) * wi_->lineheight, h = (hi - lo + 1) * wi_->lineheight;
    QImage img(width(), h, QImage::Format_RGB32);
    {
        QPainter p(&img);
        p.translate(0, -top);
        drawRows(p, QRect(0, top, width(), h - 1), false);
    }
    // A PDF of the rows, and a bitmap beside it when the user asks for one.
    QByteArray pdf;
    {
        // The braces matter: the painter ends first, then the writer and the buffer go, and only
        // after that is the PDF complete for the clipboard.
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buf);
        // At 72 dots to the inch a pixel is a point, so the page size and the row positions fit
        // without scaling.
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(img.width(), img.height()), QPageSize::Point));
        QPainter p(&writer);
        p.translate(0, -top);
        drawRows(p, QRect(0, top, width(), h - 1), false);
    }
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/pdf"), pdf);
    if (kit_pref_bool("includeBitmapInClipboard")) data->setImageData(img);
    QApplication::clipboard()->setMimeData(data);
}

void OVTextWindowView::mousePressEvent(QMouseEvent* e)
{
    if (!wi_ || e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    setFocus();
    win_mouse_down(wi_, e->position().toPoint().x(), e->position().toPoint().y() + scrollOffset());
}

void OVTextWindowView::mouseMoveEvent(QMouseEvent* e)
{
    if (!wi_) return;
    const QPoint p = e->position().toPoint();
    const int off = scrollOffset();
    // A drag above the view counts as one at its top edge. Both calls get document coordinates,
    // like the press before them.
    if (e->buttons() & Qt::LeftButton) win_mouse_drag(wi_, p.x(), std::max(p.y(), 0) + off);
    else win_mouse_hover(wi_, p.x(), p.y() + off);
}

void OVTextWindowView::mouseReleaseEvent(QMouseEvent* e)
{
    if (!wi_ || e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    win_mouse_up(wi_, (e->modifiers() & Qt::ControlModifier) ? 1 : 0, 0, p.x(), p.y() + scrollOffset());
}

void OVTextWindowView::contextMenuEvent(QContextMenuEvent* e)
{
    if (!ov_text_context_menu(this, e->pos(), e->globalPos())) QWidget::contextMenuEvent(e);
}

bool OVTextWindowView::handleNavigationKey(QKeyEvent* e)
{
    OVTextScrollView* s = scrollView();
    QScrollBar* sb = s ? s->verticalScrollBar() : nullptr;
    if (!sb) return false;
    // Without a record a line is taken as 16 pixels.
    const int line = wi_ ? wi_->lineheight : 16;
    const bool cmd = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Up: sb->setValue(cmd ? 0 : sb->value() - line); return true;
    case Qt::Key_Down: sb->setValue(cmd ? sb->maximum() : sb->value() + line); return true;
    // A page is one line less than the window, so that one line stays in sight for reference: 464
    // pixels for a window of 480 with lines of 16. The bar itself stops at either end.
    case Qt::Key_PageUp: sb->setValue(sb->value() - (s->viewport()->height() - line)); return true;
    case Qt::Key_PageDown: sb->setValue(sb->value() + (s->viewport()->height() - line)); return true;
    case Qt::Key_Home: sb->setValue(0); return true;
    case Qt::Key_End: scrollEnd(); return true;
    default: return false;
    }
}

void OVTextWindowView::keyPressEvent(QKeyEvent* e)
{
    // Scrolling keys are tried first, so they never reach the command line.
    if (handleNavigationKey(e)) return;
    // A printable key typed over the Results goes to the command line.
    if (wi_ && wi_->kind == WIN_KIND_RESULTS && !e->text().isEmpty() && e->text()[0].isPrint()) {
        if (QWidget* c = shell_command_view()) {
            c->setFocus();
            // Moving the focus does not redirect a key already being delivered, so a copy is sent
            // to the pane; otherwise the first letter typed would be lost.
            QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
            QApplication::sendEvent(c, &copy);
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

void OVTextWindowView::wheelEvent(QWheelEvent* e)
{
    OVTextScrollView* s = scrollView();
    QScrollBar* sb = s ? s->verticalScrollBar() : nullptr;
    if (!sb) return QWidget::wheelEvent(e);
    // A trackpad gives its distance in pixels, which is used as it is.
    if (!e->pixelDelta().isNull()) {
        sb->setValue(sb->value() - e->pixelDelta().y());
    } else {
        // A fine wheel's short turns add up to whole lines.
        wheel_rest_ += e->angleDelta().y() * QApplication::wheelScrollLines();
        // One notch of a wheel is 120. At 3 lines a notch, a turn of 30 adds 90 and moves nothing;
        // the next makes 180, which moves one line and leaves 60.
        const int lines = wheel_rest_ / 120;
        wheel_rest_ -= lines * 120;
        sb->setValue(sb->value() - lines * (wi_ ? wi_->lineheight : 16));
    }
    e->accept();
}

void OVTextWindowView::beginGesture()
{
    gesturing_ = true;
    magnifying_ = false;
}

void OVTextWindowView::magnify(double m)
{
    if (!gesturing_ || m == 0) return;
    magnifying_ = true;
    // Each event carries a change relative to the present size, so they build on one another: 0.1
    // at 12 points gives 13.2. The font is set directly and no preference is written until the
    // gesture ends.
    const double size = (1 + m) * faces_[0].pointSizeF();
    if (size < 5) return;
    QFont f = faces_[0];
    f.setPointSizeF(size);
    setTextFont(f);
}

void OVTextWindowView::endGesture()
{
    if (!gesturing_) return;
    gesturing_ = false;
    // A gesture without any zoom leaves the preference alone.
    if (!magnifying_) return;
    magnifying_ = false;
    // The size in between was only shown; the rounded one is kept.
    const std::string text = faces_[0].family().toStdString() + "," + std::to_string(std::lround(faces_[0].pointSizeF()));
    kit_pref_set_text(fontKey(), text.c_str());
}

bool OVTextWindowView::event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        switch (g->gestureType()) {
        case Qt::BeginNativeGesture: beginGesture(); return true;
        case Qt::ZoomNativeGesture: magnify(g->value()); return true;
        case Qt::EndNativeGesture: endGesture(); return true;
        default: break;
        }
    }
    return QWidget::event(e);
}

bool OVTextWindowView::isDroppableType(const QString& path)
{
    // Only the part after the last dot counts, in lower case, so the capitals of a file name make
    // no difference.
    return ov_known_orvel_types().contains(QFileInfo(path).suffix().toLower());
}

namespace {

QStringList droppable_files(const QMimeData* m)
{
    QStringList out;
    if (!m || !m->hasUrls()) return out;
    for (const QUrl& u : m->urls()) {
        if (!u.isLocalFile()) continue;
        // The type is judged by the file a link leads to, not by the link's own name. A path that
        // does not exist comes back empty and is left out.
        const QString p = QFileInfo(u.toLocalFile()).canonicalFilePath();  // links resolved
        if (!p.isEmpty() && OVTextWindowView::isDroppableType(p)) out << p;
    }
    return out;
}

}  // namespace

void OVTextWindowView::dragEnterEvent(QDragEnterEvent* e)
{
    // One usable file among those dragged is enough; dropEvent leaves out the others.
    if (wi_ && wi_->kind == WIN_KIND_RESULTS && !droppable_files(e->mimeData()).isEmpty()) e->acceptProposedAction();
    else e->ignore();
}

void OVTextWindowView::dropEvent(QDropEvent* e)
{
    const QStringList files = wi_ && wi_->kind == WIN_KIND_RESULTS ? droppable_files(e->mimeData()) : QStringList();
    if (files.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // Each goes the way a file handed to the program goes.
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance())
        for (const QString& f : files) d->applicationOpenFile(f);
}

#include "gui/kit/kit_script.h"
#include "gui/kit/kit_scintilla.h"
#include "gui/kit/kit_script_bars.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractNativeEventFilter>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QDropEvent>
#include <QMimeData>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWidgetAction>
#include <QWindow>
#include <QThread>
#include <QPointer>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/key_ring.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_census.h"
#include "gui/kit/kit_keyed.h"
#include "gui/kit/kit_menus.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_pump.h"
#include "gui/kit/kit_question_keys.h"
#include "gui/kit/kit_urls.h"
#include "gui/kit/kit_xscreen.h"

namespace {

constexpr qint64 SCRIPT_WAIT_LIMIT_MS = 60000;
constexpr qint64 SCRIPT_SERVE_LIMIT_MS = 120000;
// Passes a wait runs in one pump to settle what the verbs before it
// queued; work that queues more than this goes on in the next pump.
constexpr int SCRIPT_SETTLE_PASSES = 200;

enum class run_state { unloaded, before_first_prompt, running, waiting_prompt, waiting_busy, waiting_state, sleeping, serving, done };

struct script_line {
    int number;
    std::string verb;
    std::string rest;
};

struct script_runner {
    std::vector<script_line> lines;
    size_t next = 0;
    int current_line = 0;
    run_state state = run_state::unloaded;
    bool engine_idle = false;
    bool line_pending = false;  // a line ended at the prompt, not yet taken up
    QElapsedTimer clock;
    qint64 until = 0;
    std::string* capture = nullptr;  // set: what verbs print goes here
    std::string serve_until_file;    // serving: the verbs go on once it exists
    std::string until_path, until_state;  // waiting_state: the object and the state it must reach
    // Steps of the runner in progress: the engine's pump runs one outside
    // every event loop (level 0); a modal window's loop runs one inside.
    int steps = 0;
    int step_level = 0;  // the event loop level of the innermost step
} sr;

struct script_extensions {
    std::vector<std::pair<std::string, kit_script_verb_fn>> verbs;
    std::vector<kit_script_state_fn> states;
} g_ext;

void say(const std::string& text)
{
    if (sr.capture) return (void)sr.capture->append(text);
    fwrite(text.data(), 1, text.size(), stdout);
    fflush(stdout);
}

std::string rtrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

std::vector<std::string> words_of(const std::string& s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        if (i >= s.size()) break;
        // A word in double quotes holds blanks ("Don't Save", a row's text):
        // it runs to the next quote that ends a word.
        if (s[i] == '"') {
            size_t q = s.find('"', i + 1);
            while (q != std::string::npos && q + 1 < s.size() && s[q + 1] != ' ') q = s.find('"', q + 1);
            if (q != std::string::npos) {
                out.push_back(s.substr(i + 1, q - i - 1));
                i = q + 1;
                continue;
            }
        }
        size_t j = s.find(' ', i);
        if (j == std::string::npos) j = s.size();
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// A menu or action title as shown: "&&" is one ampersand, a lone one a mnemonic mark.
std::string shown_title(const QString& t)
{
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == '&') {
            if (i + 1 < t.size() && t[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += t[i];
    }
    return out.toStdString();
}

QObject* need_object(const std::string& path)
{
    std::string why;
    QObject* o = kit_object_find(path, &why);
    if (!o) kit_script_fail(why);
    return o;
}

QWidget* need_widget(const std::string& path)
{
    QObject* o = need_object(path);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) kit_script_fail(path + " is not a widget");
    return w;
}

// ---- keys -------------------------------------------------------------------------

struct key_press {
    int key = 0;
    Qt::KeyboardModifiers mods;
    QString text;
};

key_press key_named(const std::string& spec)
{
    key_press k;
    std::string name = spec;
    for (;;) {
        if (name.rfind("Ctrl+", 0) == 0) k.mods |= Qt::ControlModifier, name.erase(0, 5);
        else if (name.rfind("Shift+", 0) == 0) k.mods |= Qt::ShiftModifier, name.erase(0, 6);
        else if (name.rfind("Alt+", 0) == 0) k.mods |= Qt::AltModifier, name.erase(0, 4);
        else break;
    }
    bool ok = false;
    const int code = QMetaEnum::fromType<Qt::Key>().keyToValue(("Key_" + name).c_str(), &ok);
    if (!ok) kit_script_fail("no key " + spec);
    k.key = code;
    switch (code) {
    case Qt::Key_Return:
    case Qt::Key_Enter: k.text = "\r"; break;
    case Qt::Key_Tab: k.text = "\t"; break;
    case Qt::Key_Backspace: k.text = "\b"; break;
    case Qt::Key_Escape: k.text = "\x1b"; break;
    case Qt::Key_Space: k.text = " "; break;
    default:
        if (code >= Qt::Key_A && code <= Qt::Key_Z) {
            const char c = static_cast<char>('a' + (code - Qt::Key_A));
            if (k.mods & Qt::ControlModifier) k.text = QString(QChar(c - 'a' + 1));
            else k.text = QString(QChar((k.mods & Qt::ShiftModifier) ? c - 32 : c));
        } else if (code >= 0x20 && code <= 0x7e) {
            k.text = QString(QChar(code));
        }
    }
    return k;
}

key_press key_of_char(QChar c)
{
    key_press k;
    k.text = QString(c);
    const char16_t u = c.unicode();
    if (u >= 'a' && u <= 'z') k.key = Qt::Key_A + (u - 'a');
    else if (u >= 'A' && u <= 'Z') k.key = u, k.mods = Qt::ShiftModifier;
    else if (u >= 0x20 && u < 0x7f) k.key = u;
    else k.key = Qt::Key_unknown;
    return k;
}

// A pop-up's window takes the keys once the window system has handled its
// showing, which a user waits for before choosing from it or typing to it.
// A verb that follows the one that opened it lets that happen first: the
// focus change still queued would land on a pop-up already closed, and
// leave the window behind it inactive, its keys going nowhere.
void popup_settle()
{
    for (int i = 0; i < SCRIPT_SETTLE_PASSES; ++i) {
        QWidget* p = QApplication::activePopupWidget();
        if (!p || !p->windowHandle() || QGuiApplication::focusWindow() == p->windowHandle()) return;
        if (!kit_pass(false, false)) return;
    }
}

// A key as the window system delivers it (Qt Test's delivery): through
// Qt's shortcut map first, where the enabled state of an item decides (as
// validated when the keys are pressed), and then to the focus widget (of
// the open pop-up, where one is).
void key_send(const key_press& k)
{
    popup_settle();
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* target = popup ? nullptr : QApplication::focusWidget();
    // A window gone from the screen (a panel that just closed) has no keys.
    if (target && !target->window()->isVisible()) target = nullptr;
    // A window modal to the whole program takes the keys while it shows,
    // as the active window.
    if (QWidget* modal = popup ? nullptr : QApplication::activeModalWidget();
        modal && modal->windowModality() == Qt::ApplicationModal && (!target || target->window() != modal))
        target = modal->focusWidget() ? modal->focusWidget() : modal;
    // No window active: the window manager gives the keys back to the key
    // window once the window over it (a panel) has gone, else to the main
    // window.
    QWidget* key_window = target || popup ? nullptr : kit_key_window();
    if (key_window && !key_window->isVisible()) key_window = nullptr;
    for (QWidget* top : target || popup || key_window ? QWidgetList() : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == QLatin1String("main")) key_window = top;
    if (key_window) {
        if (QApplication::activeWindow() != key_window) {
            key_window->activateWindow();
            QApplication::setActiveWindow(key_window);
        }
        QWidget* f = QApplication::focusWidget();
        target = f && f->window() == key_window ? f : key_window;
    }
    if (!target && !popup) kit_script_fail("no window takes keys");
    const auto key = static_cast<Qt::Key>(k.key);
    QTest::sendKeyEvent(QTest::Press, target, key, k.text, k.mods);
    QWidget* now = QApplication::activePopupWidget() ? nullptr : QApplication::focusWidget();
    if (now || QApplication::activePopupWidget()) QTest::sendKeyEvent(QTest::Release, now, key, k.text, k.mods);
}

// An item chosen from an open pop-up menu closes it (and the menus it
// opened from) before the item runs, as a click on it does.
void close_popups_of(QAction* a)
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    bool in_popup = false;
    for (QObject* owner : a->associatedObjects())
        for (auto* m = qobject_cast<QMenu*>(owner); m && !in_popup; m = qobject_cast<QMenu*>(m->parentWidget()))
            in_popup = m->isVisible();
    if (!in_popup) return;
    popup_settle();
    for (int i = 0; i < 16; ++i)
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

// ---- clicks -----------------------------------------------------------------------

void mouse_at(QWidget* w, QPoint p, int kind, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (kind == 2) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &e);
        return;
    }
    const QPointF local(p), global(w->mapToGlobal(p));
    // A click takes the focus as the window system's would (a field then
    // takes what is typed).
    if ((w->focusPolicy() & Qt::ClickFocus) && w->isEnabled()) w->setFocus(Qt::MouseFocusReason);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w, &release);
    if (kind == 1) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(w, &dbl);
        QApplication::sendEvent(w, &release);
    }
}

int column_named(QAbstractItemModel* m, const std::string& id)
{
    for (int c = 0; c < m->columnCount(); ++c) {
        const QVariant user = m->headerData(c, Qt::Horizontal, Qt::UserRole);
        if (user.isValid() && user.toString().toStdString() == id) return c;
        if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString() == id) return c;
    }
    char* end = nullptr;
    const long n = strtol(id.c_str(), &end, 10);
    if (!id.empty() && *end == 0 && n >= 0 && n < m->columnCount()) return static_cast<int>(n);
    kit_script_fail("no column " + id);
}

// "L:C" with digits on both sides of one colon.
bool is_text_position(const std::string& a)
{
    const size_t colon = a.find(':');
    return colon != std::string::npos && colon > 0 && colon + 1 < a.size() &&
           a.find_first_not_of("0123456789:") == std::string::npos && a.find(':', colon + 1) == std::string::npos;
}

// drop OBJECT L:C FILE...: files dropped at a text position (line from 1,
// byte column from 0) of a text view; the view must take them.
void drop_at_text_verb(const std::vector<std::string>& w)
{
    if (w.size() < 2) kit_script_fail("drop needs an object, [L:C] and files");
    auto* widget = qobject_cast<QWidget*>(need_object(w[0]));
    if (!widget) kit_script_fail(w[0] + " takes no drop");
    size_t first_file = 1;
    QWidget* target = widget;
    QPoint at(widget->width() / 2, widget->height() / 2);
    const size_t colon = w[1].find(':');
    if (is_text_position(w[1])) {
        auto* sci = qobject_cast<QsciScintillaBase*>(widget);
        if (!sci) kit_script_fail(w[0] + " has no text positions");
        const long line = atol(w[1].c_str()) - 1, col = atol(w[1].c_str() + colon + 1);
        if (line < 0 || line >= sci->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)) kit_script_fail("drop: no line " + w[1]);
        const long pos = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + col;
        if (pos > sci->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)))
            kit_script_fail("drop: no column " + w[1]);
        target = sci->viewport();
        // Just inside the character's cell, so that the view finds the position again.
        at = QPoint(static_cast<int>(sci->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                    static_cast<int>(sci->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 1);
        first_file = 2;
    }
    if (first_file >= w.size()) kit_script_fail("drop needs files");
    QMimeData mime;
    QList<QUrl> urls;
    for (size_t i = first_file; i < w.size(); ++i) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(w[i])));
    mime.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (!drop.isAccepted()) kit_script_fail(w[0] + " refused the drop");
}

bool is_whole_number(const std::string& a)
{
    char* end = nullptr;
    (void)strtol(a.c_str(), &end, 10);
    return !a.empty() && *end == 0;
}

// The index of a shown row of an item view (rows of the expanded tree
// counted from 0 at the top); -1 stands for the top level itself.
QModelIndex view_row(QAbstractItemView* v, const std::string& row_text, const std::string& verb)
{
    const long row = atol(row_text.c_str());
    if (row == -1) return {};
    QModelIndex i;
    if (auto* tree = qobject_cast<QTreeView*>(v)) {
        i = v->model()->index(0, 0);
        for (long r = 0; r < row && i.isValid(); ++r) i = tree->indexBelow(i);
    } else if (row >= 0) {
        i = v->model()->index(static_cast<int>(row), 0);
    }
    if (row < 0 || !i.isValid()) kit_script_fail(verb + ": no row " + row_text);
    return i;
}

void click_verb(const std::vector<std::string>& w, int kind)
{
    if (w.empty()) kit_script_fail("click needs an object");
    QObject* o = need_object(w[0]);
    if (auto* a = qobject_cast<QAction*>(o)) {
        if (!kit_action_validate(a)) kit_script_fail("action " + w[0] + " is disabled");
        close_popups_of(a);
        a->trigger();
        return;
    }
    auto* widget = qobject_cast<QWidget*>(o);
    if (!widget) kit_script_fail(w[0] + " cannot be clicked");
    if (!widget->isEnabled()) kit_script_fail(w[0] + " is disabled");
    // A click activates its window (a focus widget takes the focus below),
    // as the window system does before the widget sees the press.
    const QWidget* modal = QApplication::activeModalWidget();
    const bool blocked = modal && modal->windowModality() == Qt::ApplicationModal && widget->window() != modal;
    if (QWidget* win = widget->window(); win && win != QApplication::activeWindow() && !blocked) {
        win->activateWindow();
        QApplication::setActiveWindow(win);
    }
    if (QPoint at; w.size() > 1) {
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        if (kit_script_click_place(widget, std::vector<std::string>(w.begin() + 1, w.end()), &at, &mods)) {
            if (widget->focusPolicy() & Qt::ClickFocus) widget->setFocus(Qt::MouseFocusReason);
            mouse_at(widget, at, kind, mods);
            return;
        }
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && w.size() > 1) {
        QAbstractItemModel* m = view->model();
        if (!m) kit_script_fail(w[0] + " has no rows");
        // "#N" is the N-th row shown (a tree's open branches counted in).
        if (auto* tree = qobject_cast<QTreeView*>(view); tree && w[1].size() > 1 && w[1][0] == '#') {
            const QModelIndex idx = view_row(tree, w[1].substr(1), "click");
            tree->scrollTo(idx);
            mouse_at(tree->viewport(), tree->visualRect(idx).center(), kind);
            return;
        }
        const int col = w.size() > 2 ? column_named(m, w[2]) : 0;
        int row = -1;
        char* end = nullptr;
        const long n = strtol(w[1].c_str(), &end, 10);
        if (*end == 0) row = static_cast<int>(n);
        else
            for (int r = 0; r < m->rowCount() && row < 0; ++r)
                if (m->index(r, col).data().toString().toStdString() == w[1]) row = r;
        if (row < 0 || row >= m->rowCount()) kit_script_fail(w[0] + " has no row " + w[1]);
        const QModelIndex idx = m->index(row, col);
        view->scrollTo(idx);
        mouse_at(view->viewport(), view->visualRect(idx).center(), kind);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(widget); b && kind == 0) {
        b->click();
        return;
    }
    if (widget->focusPolicy() & Qt::ClickFocus) widget->setFocus(Qt::MouseFocusReason);
    mouse_at(widget, widget->rect().center(), kind);
}

// drop OBJECT ROW INDEX FILE...: files from outside dropped into an item
// view as children of row ROW (-1: the top) before its child INDEX (-1:
// on the row itself). Prints "refused" when the view does not take them.
void drop_on_row_verb(QAbstractItemView* v, const std::vector<std::string>& w)
{
    if (!v->model()) kit_script_fail(w[0] + " has no rows");
    const QModelIndex parent = view_row(v, w[1], "drop");
    QMimeData mime;
    QList<QUrl> urls;
    for (size_t i = 3; i < w.size(); ++i) urls << QUrl::fromLocalFile(QFileInfo(QString::fromStdString(w[i])).absoluteFilePath());
    mime.setUrls(urls);
    if (!v->model()->dropMimeData(&mime, Qt::CopyAction, atoi(w[2].c_str()), 0, parent)) say("refused\n");
}

// A drag of rows: four words naming an item view, or five with a second
// item view the rows drop into (other windows' drags take other words).
bool is_rows_drag(const std::vector<std::string>& w)
{
    std::string why;
    if (w.size() == 5 && !qobject_cast<QAbstractItemView*>(kit_object_find(w[2], &why))) return false;
    if (w.size() != 4 && w.size() != 5) return false;
    return qobject_cast<QAbstractItemView*>(kit_object_find(w[0], &why)) != nullptr;
}

// drag OBJECT ROWS [TARGET] ROW INDEX: the shown rows ROWS (numbers joined
// by commas) dragged inside an item view (or into the item view TARGET)
// and dropped as children of row ROW before its child INDEX, as
// drop_on_row_verb places them.
void drag_verb(const std::vector<std::string>& words)
{
    std::vector<std::string> w = words;
    QAbstractItemView* target = nullptr;
    if (w.size() == 5) {
        target = qobject_cast<QAbstractItemView*>(need_object(w[2]));
        w.erase(w.begin() + 2);
        if (!target || !target->model()) kit_script_fail(words[2] + " has no rows to drop on");
    }
    if (w.size() != 4 || !is_whole_number(w[2]) || !is_whole_number(w[3])) kit_script_fail("drag needs an object, rows, a row and an index");
    auto* v = qobject_cast<QAbstractItemView*>(need_object(w[0]));
    if (!v || !v->model()) kit_script_fail(w[0] + " has no rows to drag");
    QModelIndexList dragged;
    size_t from = 0;
    while (from <= w[1].size()) {
        const size_t comma = std::min(w[1].find(',', from), w[1].size());
        const std::string one = w[1].substr(from, comma - from);
        if (!is_whole_number(one)) kit_script_fail("drag: rows are numbers, not " + w[1]);
        dragged << view_row(v, one, "drag");
        from = comma + 1;
    }
    v->selectionModel()->clearSelection();
    for (const QModelIndex& i : dragged) v->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!target) target = v;
    const QModelIndex parent = view_row(target, w[2], "drag");
    std::unique_ptr<QMimeData> mime(v->model()->mimeData(dragged));
    if (!mime || !target->model()->dropMimeData(mime.get(), Qt::MoveAction, atoi(w[3].c_str()), 0, parent)) say("refused\n");
}

// drop OBJECT [L:C] FILE...: files dragged from outside and dropped on the
// widget (at its centre; L:C places the drop in a text view's line and
// column). Prints "refused" when the widget does not take them.
void drop_verb(const std::vector<std::string>& w)
{
    if (w.size() < 2) kit_script_fail("drop needs an object and a file");
    auto* widget = qobject_cast<QWidget*>(need_object(w[0]));
    if (!widget) kit_script_fail(w[0] + " takes no drop");
    if (w.size() > 2 && is_text_position(w[1])) return drop_at_text_verb(w);
    if (auto* v = qobject_cast<QAbstractItemView*>(widget); v && w.size() > 3 && is_whole_number(w[1]) && is_whole_number(w[2]))
        return drop_on_row_verb(v, w);
    const size_t first = 1;
    QList<QUrl> urls;
    for (size_t i = first; i < w.size(); ++i) urls << QUrl::fromLocalFile(QFileInfo(QString::fromStdString(w[i])).absoluteFilePath());
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    const QPointF at = QRectF(widget->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    bool taken = false;
    if (enter.isAccepted()) {
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        taken = drop.isAccepted();
    }
    delete mime;
    if (!taken) say("refused\n");
}

// ---- show and state ----------------------------------------------------------------

std::vector<std::string> text_lines_in_view(QPlainTextEdit* e)
{
    std::vector<std::string> out;
    const int bottom = e->viewport()->height();
    for (QTextBlock b = e->cursorForPosition(QPoint(0, 0)).block(); b.isValid(); b = b.next()) {
        if (e->cursorRect(QTextCursor(b)).top() >= bottom) break;
        out.push_back(rtrim(b.text().toStdString()));
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

void show_menu(QMenu* m)
{
    emit m->aboutToShow();
    kit_menu_validate(m);
    for (QAction* a : m->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) say("--\n");
        else say(rtrim((a->isChecked() ? "[x] " : "") + shown_title(a->text())) + "\n");
    }
}

void show_verb(const std::string& path)
{
    // "alert/text": the texts the alert shown (or, answered, the last one
    // shown) gives the user to read.
    if (path == "alert/text") {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) box = kit_alert_last();
        if (!box) kit_script_fail("no alert was shown");
        say(rtrim(box->text().toStdString()) + "\n");
        if (!box->informativeText().isEmpty()) say(rtrim(box->informativeText().toStdString()) + "\n");
        return;
    }
    QObject* o = need_object(path);
    if (auto* m = qobject_cast<QMenu*>(o)) return show_menu(m);
    if (auto* a = qobject_cast<QAction*>(o)) return say(rtrim(shown_title(a->text())) + "\n");
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) {
        for (const std::string& l : text_lines_in_view(e)) say(l + "\n");
        return;
    }
    // A text view that says what it shows (its bold runs, say) speaks for itself.
    if (auto* e = qobject_cast<QTextEdit*>(o); e && o->metaObject()->indexOfMethod("scriptLines()") >= 0) {
        QStringList lines;
        QMetaObject::invokeMethod(o, "scriptLines", Qt::DirectConnection, Q_RETURN_ARG(QStringList, lines));
        for (const QString& l : lines) say(rtrim(l.toStdString()) + "\n");
        return;
    }
    if (auto* e = qobject_cast<QTextEdit*>(o)) {
        for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) say(rtrim(b.text().toStdString()) + "\n");
        return;
    }
    // A view that says what it shows speaks for itself (a tree's rows in
    // sight, children included).
    if (qobject_cast<QAbstractItemView*>(o) && o->metaObject()->indexOfMethod("scriptLines()") >= 0) {
        QStringList lines;
        QMetaObject::invokeMethod(o, "scriptLines", Qt::DirectConnection, Q_RETURN_ARG(QStringList, lines));
        for (const QString& l : lines) say(rtrim(l.toStdString()) + "\n");
        return;
    }
    if (auto* v = qobject_cast<QAbstractItemView*>(o)) {
        QAbstractItemModel* m = v->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < m->columnCount(); ++c) {
                row += (c ? " | " : "") + m->index(r, c).data().toString().toStdString();
            }
            say(rtrim(row) + "\n");
        }
        return;
    }
    if (auto* f = qobject_cast<QLineEdit*>(o)) return say(rtrim(f->text().toStdString()) + "\n");
    if (auto* f = dynamic_cast<OVScintillaView*>(o)) return say(rtrim(f->text().toStdString()) + "\n");
    if (auto* l = qobject_cast<QLabel*>(o)) {
        // A label with markup shows its text, not the markup.
        const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        const QString t = rich ? QTextDocumentFragment::fromHtml(l->text()).toPlainText() : l->text();
        return say(rtrim(t.toStdString()) + "\n");
    }
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return say(rtrim(shown_title(b->text())) + "\n");
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // An editable box shows what it holds, then the list it offers.
        if (!c->isEditable()) return say(rtrim(c->currentText().toStdString()) + "\n");
        say("text: " + rtrim(c->currentText().toStdString()) + "\n");
        for (int i = 0; i < c->count(); ++i) say(rtrim(c->itemText(i).toStdString()) + "\n");
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
        // The title as the window shows it: its edited mark "*" or nothing.
        QString t = w->windowTitle();
        t.replace(QStringLiteral("[*]"), w->isWindowModified() ? QStringLiteral("*") : QString());
        return say(rtrim(t.toStdString()) + "\n");
    }
    // A view that draws its own text says which lines are in sight.
    if (o->metaObject()->indexOfMethod("scriptLines()") >= 0) {
        QStringList lines;
        QMetaObject::invokeMethod(o, "scriptLines", Qt::DirectConnection, Q_RETURN_ARG(QStringList, lines));
        for (const QString& l : lines) say(rtrim(l.toStdString()) + "\n");
        return;
    }
    kit_script_fail(path + " shows nothing");
}

void state_verb(const std::string& path)
{
    // A window that is deleted once closed has no state left to show: a
    // kind with no window open is "closed" once one was opened, "none"
    // while none ever was (a window that never came is no closed one).
    if (path.find('/') == std::string::npos && path.find(':') == std::string::npos &&
        !kit_object_find(path, nullptr))
        return say(kit_window_kind_opened(path.c_str()) ? "closed\n" : "none\n");
    QObject* o = need_object(path);
    std::string s;
    for (kit_script_state_fn fn : g_ext.states)
        if (fn(o, &s)) return say(s + "\n");
    if (kit_script_kind_state(o, &s)) {
    } else if (auto* a = qobject_cast<QAction*>(o)) {
        s = kit_action_validate(a) ? "enabled" : "disabled";
        if (a->isChecked()) s += " checked";
        if (!a->isVisible()) s += " hidden";
        // An item that is not offered for a reason it can name says it.
        if (const QString why = a->property("unavailable").toString(); !why.isEmpty())
            s += " (" + why.toStdString() + ")";
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        s = w->isEnabled() ? "enabled" : "disabled";
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable() && b->isChecked()) s += " checked";
        if (!w->isVisible()) s += " hidden";
        if (QApplication::focusWidget() == w) s += " focus";
        if (const QString why = w->property("unavailable").toString(); !why.isEmpty())
            s += " (" + why.toStdString() + ")";
    } else {
        kit_script_fail(path + " has no state");
    }
    say(s + "\n");
}

// walk KIND [NAME...]: with the front window of KIND as the key window,
// every item of the menu bar's menus and of the window's toolbars is
// looked at as a user would find it (each menu validated as when it
// opens, its aboutToShow run so that what fills it late is there). A
// fault is an enabled item that nothing answers (no handler on its
// triggered or toggled signal, its group's or its menu's), a menu or
// pop-up with no items, and an item whose title is a text key; each NAME
// is an item the window enables, a fault when it is disabled or missing
// (!NAME one it disables, a fault when enabled). Every control off by a
// rule (kit_dialog_files: a dialog file, a model or a kind of graph it
// needs is missing), the window's panes and strips included, is listed
// with its reason, a fault when its tip does not give that reason.
// Nothing is triggered. Prints each fault on a line of its own, the
// controls off by a rule, then how many faults.
struct walk_state {
    std::vector<std::string> faults;
    std::vector<QAction*> seen;
    std::vector<std::string> off;
};

// An item off by a rule says why, in its list line and in its tip.
void walk_off_rule(walk_state& st, QAction* a, const std::string& here)
{
    const QString why = a->property("unavailable").toString();
    if (a->isEnabled() || why.isEmpty()) return;
    st.off.push_back("off: " + here + " (" + why.toStdString() + ")");
    if (a->toolTip() != why) st.faults.push_back("off without its reason as tip: " + here);
}

std::string walk_title(const QAction* a)
{
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    return t.toStdString();
}

bool walk_is_key(const std::string& t)
{
    static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+(\\.[A-Z]+)?$"));
    return key.match(QString::fromStdString(t)).hasMatch();
}

// Whether a signal of o has a receiver: QObject answers it only to its own
// kind, so the question goes through a pointer to that member.
struct walk_peek : QObject {
    static bool connected(const QObject* o, const QMetaMethod& m)
    {
        bool (QObject::*ask)(const QMetaMethod&) const = &walk_peek::isSignalConnected;
        return (o->*ask)(m);
    }
};

bool walk_answered(QAction* a, const QMenu* in)
{
    static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    static const QMetaMethod toggled = QMetaMethod::fromSignal(&QAction::toggled);
    static const QMetaMethod group = QMetaMethod::fromSignal(&QActionGroup::triggered);
    static const QMetaMethod menu = QMetaMethod::fromSignal(&QMenu::triggered);
    if (walk_peek::connected(a, triggered) || walk_peek::connected(a, toggled)) return true;
    if (a->actionGroup() && walk_peek::connected(a->actionGroup(), group)) return true;
    if (in && walk_peek::connected(in, menu)) return true;
    // A program item taken over by the window in front runs its action.
    if (QAction* t = kit_action_taken(a); t && t != a) return walk_answered(t, nullptr);
    return false;
}

void walk_menu(walk_state& st, QMenu* m, const std::string& where);

void walk_action(walk_state& st, QAction* a, QMenu* in, const std::string& where)
{
    if (a->isSeparator() || !a->isVisible()) return;
    const std::string title = walk_title(a);
    const std::string here = where + " > " + (title.empty() ? "(" + a->objectName().toStdString() + ")" : title);
    if (std::find(st.seen.begin(), st.seen.end(), a) != st.seen.end()) return;
    st.seen.push_back(a);
    if (walk_is_key(title)) st.faults.push_back("title is a key: " + here);
    if (QMenu* sub = a->menu()) return walk_menu(st, sub, here);
    if (kit_action_validate(a) && !walk_answered(a, in)) st.faults.push_back("no handler: " + here);
    walk_off_rule(st, a, here);
}

void walk_menu(walk_state& st, QMenu* m, const std::string& where)
{
    // As when it opens: filled late, then validated.
    emit m->aboutToShow();
    kit_menu_validate(m);
    long shown = 0;
    for (QAction* a : m->actions()) shown += !a->isSeparator() && a->isVisible();
    if (shown == 0) st.faults.push_back("empty menu: " + where);
    for (QAction* a : m->actions()) walk_action(st, a, m, where);
    emit m->aboutToHide();
}

std::string walk_verb(const std::vector<std::string>& w)
{
    if (w.empty()) kit_script_fail("walk needs a window kind");
    QWidget* win = kit_window_front(w[0].c_str());
    if (!win) kit_script_fail("no window of kind " + w[0]);
    win->raise();
    win->activateWindow();
    QApplication::setActiveWindow(win);
    walk_state st;
    if (QMenuBar* bar = kit_menu_bar())
        for (QAction* a : bar->actions()) {
            if (!a->isVisible() || !a->menu()) continue;
            walk_menu(st, a->menu(), walk_title(a));
        }
    for (QToolBar* tb : win->findChildren<QToolBar*>()) {
        if (!tb->isVisible()) continue;
        const std::string where = "toolbar " + (tb->objectName().isEmpty() ? std::string("(unnamed)") : tb->objectName().toStdString());
        for (QAction* item : tb->actions()) {
            if (item->isSeparator() || !item->isVisible()) continue;
            // A widget placed on the bar: a button stands for its action;
            // any other widget (a field, a gap) answers for itself.
            QWidget* placed = tb->widgetForAction(item);
            auto* button = qobject_cast<QToolButton*>(placed);
            QAction* a = item;
            if (qobject_cast<QWidgetAction*>(item)) {
                // A button of its own with a menu (no action behind it)
                // answers by its menu's items.
                if (button && !button->defaultAction() && button->menu()) {
                    QString t = button->text();
                    walk_menu(st, button->menu(), where + " > " + t.remove(QLatin1Char('&')).toStdString());
                    continue;
                }
                if (!button || !button->defaultAction()) continue;
                a = button->defaultAction();
            }
            // Validated first, as the bar is before the user sees it: a
            // button may take its pop-up away while it has nothing to list.
            kit_action_validate(a);
            QMenu* pop = a->menu() ? a->menu() : button ? button->menu() : nullptr;
            const std::string title = walk_title(a);
            const std::string here = where + " > " + (title.empty() ? "(" + a->objectName().toStdString() + ")" : title);
            if (pop && std::find(st.seen.begin(), st.seen.end(), a) == st.seen.end()) {
                walk_menu(st, pop, here);
                // The button's own click still needs an answer when it is
                // no pure pop-up.
                if (button && button->popupMode() != QToolButton::InstantPopup && kit_action_validate(a) &&
                    !walk_answered(a, nullptr))
                    st.faults.push_back("no handler: " + here);
                st.seen.push_back(a);
                continue;
            }
            walk_action(st, a, nullptr, where);
        }
    }
    for (size_t i = 1; i < w.size(); ++i) {
        // NAME must be enabled there, !NAME disabled.
        const bool off = w[i][0] == '!';
        std::string name = off ? w[i].substr(1) : w[i];
        int tag = 0;
        const int* tagp = kit_split_tag(&name, &tag);
        // The menu bar's item of that name first (the window's own action
        // of the name, its shortcut, is not what the menu offers), then
        // the window's toolbar item or action.
        QAction* a = nullptr;
        for (QAction* seen : st.seen)
            if (!a && seen->objectName() == QString::fromStdString(name) && (!tagp || seen->data().toInt() == tag)) a = seen;
        if (!a) a = kit_action_find(name, tagp);
        if (!a) st.faults.push_back("missing: " + name);
        else if (kit_action_validate(a) == off) st.faults.push_back((off ? "enabled: " : "disabled: ") + name);
    }
    for (const kit_off_control& c : kit_widgets_off(win)) {
        st.off.push_back("off: " + c.place + " (" + c.why.toStdString() + ")");
        if (!c.tip_says_why) st.faults.push_back("off without its reason as tip: " + c.place);
    }
    std::string out;
    for (const std::string& f : st.faults) out += f + "\n";
    for (const std::string& o : st.off) out += o + "\n";
    out += "walked " + w[0] + ": " + std::to_string(st.faults.size()) + " faults\n";
    return out;
}

void grab_verb(const std::vector<std::string>& w)
{
    if (w.size() != 2) kit_script_fail("grab needs an object and a name");
    QWidget* target = nullptr;
    if (w[0] == "alert") {
        target = kit_alert_last();
        if (!target) kit_script_fail("no alert was shown");
        target->adjustSize();
    } else {
        target = need_widget(w[0]);
    }
    // As the screen would show it: layouts that a change asked for are
    // done before the picture is taken.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QPixmap shot = target->grab();
    // Pop-ups of the window (a completion list) are windows of their own;
    // they are painted where they show.
    QPainter painter(&shot);
    for (QWidget* w : target->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && w != target)
            painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - target->mapToGlobal(QPoint(0, 0)), w->grab());
    painter.end();
    const char* dir = getenv("ORVEL_SHOTS");
    if (!dir || !*dir) return;  // taken, but kept only where asked
    const QString file = QString::fromUtf8(dir) + "/" + QString::fromStdString(w[1]) + ".png";
    if (!shot.save(file, "PNG")) kit_script_fail("cannot write " + file.toStdString());
}

// select VIEW L:C L:C: the text view's selection from the first to the
// second place, lines from 1 and byte columns from 0 (a column past the
// line's end stops at it).
void select_verb(const std::vector<std::string>& w)
{
    if (w.size() != 3) kit_script_fail("select needs a view and two places L:C");
    auto* v = dynamic_cast<OVScintillaView*>(need_object(w[0]));
    if (!v) kit_script_fail(w[0] + " is no text view");
    auto place = [v](const std::string& t) {
        long line = 0, column = 0;
        char tail = 0;
        if (sscanf(t.c_str(), "%ld:%ld%c", &line, &column, &tail) != 2 || line < 1 || column < 0)
            kit_script_fail("select needs places L:C, not " + t);
        if (line > v->lineCount()) kit_script_fail("no line " + std::to_string(line));
        const long start = v->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line - 1));
        const long end = v->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line - 1));
        return std::min(start + column, end);
    };
    const long from = place(w[1]), to = place(w[2]);
    v->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from), to);
}

// ---- the pointer and keys through the X server -------------------------------------
// xclick and xkey give the X server real input (xdotool, through the server's
// test extension), which reaches the program as a user's does: the window
// manager, the focus the server keeps, Qt's own delivery and shortcut map
// decide what it does. The verb returns once the program has taken all of
// it: after the input xdotool changes a property of the main window, and
// the server reports that change after every event the input made.

constexpr unsigned X_PROPERTY_NOTIFY = 28;
constexpr uint32_t X_ATOM_WM_CLASS = 67;

// Counts the markers the server reports: an input given inside a modal
// panel's loop, which the input before it opened, waits for its own marker,
// not for the one the input before it is still waiting for.
struct x_marker_filter : QAbstractNativeEventFilter {
    uint32_t window = 0;
    unsigned long seen = 0;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        // The X protocol's PropertyNotify: code, pad, sequence, window, atom.
        const auto* b = static_cast<const unsigned char*>(message);
        uint32_t win = 0, atom = 0;
        memcpy(&win, b + 4, 4);
        memcpy(&atom, b + 8, 4);
        if ((b[0] & 0x7f) == X_PROPERTY_NOTIFY && win == window && atom == X_ATOM_WM_CLASS) ++seen;
        return false;
    }
};

// The main window, which carries the marker, on the X platform (else null).
QWidget* x_main_window()
{
    QWidget* marker = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("main")) marker = top;
    return QGuiApplication::platformName() == QLatin1String("xcb") ? marker : nullptr;
}

QWidget* x_marker_window()
{
    QWidget* marker = x_main_window();
    if (!marker) kit_script_fail("real input needs the X platform and the main window");
    return marker;
}

void xdotool_run(const QStringList& args)
{
    QProcess x;
    x.start(QStringLiteral("xdotool"), args);
    if (!x.waitForFinished(KIT_SCRIPT_ANSWER_MS))
        kit_script_fail("xdotool " + args.join(' ').toStdString() + " did not end within a minute");
    if (x.exitStatus() != QProcess::NormalExit || x.exitCode() != 0)
        kit_script_fail("xdotool " + args.join(' ').toStdString() + " failed (" + std::to_string(x.exitCode()) +
                        "): " + x.readAllStandardError().trimmed().toStdString());
}

// A round trip to the X server: returns once the program has taken every
// event the server sent before it (the marker's change comes after them).
void x_sync()
{
    static x_marker_filter filter;
    static bool installed = false;
    if (!installed) qApp->installNativeEventFilter(&filter), installed = true;
    filter.window = static_cast<uint32_t>(x_marker_window()->winId());
    static unsigned long sent = 0;
    const unsigned long mine = ++sent;
    xdotool_run({QStringLiteral("set_window"), QStringLiteral("--classname"), QStringLiteral("orvel-gui"),
                 QString::number(filter.window)});
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    while (filter.seen < mine) {
        if (clock.elapsed() > KIT_SCRIPT_ANSWER_MS) kit_script_fail("the X server did not hand the input over within a minute");
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void x_input(const QStringList& input)
{
    x_marker_window();
    // xdotool has made the server take the input when it ends.
    xdotool_run(input);
    x_sync();
    // What the input set going (a menu that opens, a window that shows)
    // runs before the next verb.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Events run, the program's and the X server's, until the condition holds
// or the time is up.
void x_wait_for(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Where a path's object is clicked: a widget's middle, a menu of the bar
// its title, an item of a shown menu its row, a toolbar's action its
// button; as a widget and a place in it.
std::pair<QWidget*, QPoint> x_place(const std::string& path)
{
    // An alert the last input raises comes in the program's time (a window
    // activated by the click checks its file first): it is waited for.
    if (path.rfind("alert/", 0) == 0) {
        x_wait_for([&path] { return kit_object_find(path, nullptr) != nullptr; }, KIT_SCRIPT_ANSWER_MS);
    }
    QObject* o = need_object(path);
    if (auto* m = qobject_cast<QMenu*>(o)) {
        QMenuBar* bar = kit_menu_bar();
        if (bar && bar->actions().contains(m->menuAction())) return {bar, bar->actionGeometry(m->menuAction()).center()};
        // A submenu: its row in the shown menu that holds it (once that
        // menu shows).
        x_wait_for(
            [m] {
                for (QObject* owner : m->menuAction()->associatedObjects())
                    if (auto* up = qobject_cast<QMenu*>(owner); up && up->isVisible()) return true;
                return false;
            },
            KIT_SCRIPT_ANSWER_MS);
        for (QObject* owner : m->menuAction()->associatedObjects())
            if (auto* up = qobject_cast<QMenu*>(owner); up && up->isVisible())
                return {up, up->actionGeometry(m->menuAction()).center()};
        kit_script_fail(path + " is neither a menu of the bar nor a submenu of a shown menu");
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
        // A menu the last input opens (a submenu its row's click opens)
        // shows in the program's time, later on a loaded machine: it is
        // waited for.
        x_wait_for(
            [a] {
                for (QObject* owner : a->associatedObjects())
                    if (auto* w = qobject_cast<QWidget*>(owner); w && w->isVisible()) return true;
                return false;
            },
            KIT_SCRIPT_ANSWER_MS);
        for (QObject* owner : a->associatedObjects()) {
            if (auto* m = qobject_cast<QMenu*>(owner); m && m->isVisible() && a->isVisible()) return {m, m->actionGeometry(a).center()};
            if (auto* tb = qobject_cast<QToolBar*>(owner); tb && tb->isVisible())
                if (QWidget* b = tb->widgetForAction(a)) return {b, b->rect().center()};
            // A toolbar item with a pop-up: the button it is the default of.
            if (auto* b = qobject_cast<QToolButton*>(owner); b && b->isVisible() && b->defaultAction() == a)
                return {b, b->rect().center()};
        }
        kit_script_fail(path + " is in no shown menu or toolbar");
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->isVisible()) kit_script_fail(path + " is not shown");
    return {w, w->rect().center()};
}

// The pointer moved to a place in a widget (and clicked there). The place is
// given in its window's terms, which the X server turns into the screen's
// (a window manager may have moved the window since the program last
// heard), once the window is on the screen.
void x_pointer(QWidget* w, QPoint at, bool click, int clicks = 1, Qt::KeyboardModifiers mods = Qt::NoModifier,
               int button = 1)
{
    QWidget* top = w->window();
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(50);
    while (!top->windowHandle() || !top->windowHandle()->isExposed()) {
        if (clock.elapsed() > KIT_SCRIPT_ANSWER_MS) kit_script_fail("the window did not come on the screen within a minute");
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const QPoint in_top = w->mapTo(top, at);
    // The keys held with the click (Shift, Alt, Ctrl) go down before it and
    // up after it.
    QStringList held;
    if (mods & Qt::ShiftModifier) held << QStringLiteral("shift");
    if (mods & Qt::AltModifier) held << QStringLiteral("alt");
    if (mods & Qt::ControlModifier) held << QStringLiteral("ctrl");
    QStringList input;
    if (!held.isEmpty()) input << QStringLiteral("keydown") << held.join('+');
    input << QStringLiteral("mousemove") << QStringLiteral("--window") << QString::number(top->winId())
          << QString::number(in_top.x()) << QString::number(in_top.y());
    // xdotool waits 100 ms after a click unless told otherwise, for
    // repeats nothing needs between them.
    if (click) input << QStringLiteral("click") << QStringLiteral("--delay") << QStringLiteral("0");
    if (click && clicks > 1) input << QStringLiteral("--repeat") << QString::number(clicks);
    if (click) input << QString::number(button);
    if (!held.isEmpty()) input << QStringLiteral("keyup") << held.join('+');
    x_input(input);
}

void x_click(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) { x_pointer(w, at, true, 1, mods); }

// The point of w nearest at, along its row, that neither a text field nor
// a disabled part of w covers (at itself where none does).
QPoint x_beside_parts(QWidget* w, QPoint at)
{
    const auto covered = [w](QPoint p) {
        for (QWidget* c = w->childAt(p); c && c != w; c = c->parentWidget())
            if (!c->isEnabled() || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c))
                return true;
        return false;
    };
    for (int d = 0; d < w->width(); d += 4)
        for (const int x : {at.x() + d, at.x() - d})
            if (x >= 0 && x < w->width() && !covered({x, at.y()})) return {x, at.y()};
    return at;
}
void x_move(QWidget* w, QPoint at) { x_pointer(w, at, false); }

// Waits until the windows shown are on the screen where and as large as
// the program asked.
void x_wait_settled_windows()
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(20);
    while (!kit_x_windows_settled()) {
        if (clock.elapsed() > KIT_SCRIPT_ANSWER_MS)
            kit_script_fail("the windows shown did not settle on the screen within a minute");
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The same, and the focus where the program asked: where another window
// shows is known only then, and a click is not undone after.
void x_wait_settled()
{
    x_wait_settled_windows();
    // A window made active before it was mapped takes the focus once it is:
    // a little while for that, and on regardless (a window manager may keep
    // the focus where the pointer is).
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(20);
    while (!kit_x_focus_agrees() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Waits until the windows are as the window manager and the program leave
// them after the last input: every window shown on the screen, and a round
// trip to the X server that changes neither the window the program holds
// active nor the server's focus, which agree (a window shown a moment ago
// takes the focus once it is mapped, after the window manager may have
// given it to the window under the pointer; after 5 s of a focus that
// stays elsewhere, on regardless).
void x_settle()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        x_wait_settled_windows();
        const QWidget* active = QApplication::activeWindow();
        const unsigned focus = kit_x_focus_window();
        x_sync();
        if (QApplication::activeWindow() == active && kit_x_focus_window() == focus &&
            (kit_x_focus_agrees() || clock.elapsed() > 5000))
            return;
        if (clock.elapsed() > KIT_SCRIPT_ANSWER_MS) kit_script_fail("the window in front did not settle within a minute");
    }
}

// xclick OBJECT shown: a widget clicked where it shows nearest its middle,
// as a user clicks a pane another window covers in part.
void x_click_shown(const std::string& path)
{
    auto* w = qobject_cast<QWidget*>(need_object(path));
    if (!w || !w->isVisible()) kit_script_fail(path + " is not shown");
    x_wait_settled();
    QPoint at;
    if (!kit_x_shown_point(w, &at)) kit_script_fail(path + " is covered by other windows");
    x_click(w, at);
}

// xtitle WINDOW: a click on the window's title bar, which the window
// manager drew on its frame; returns once the window is the active one,
// as the window manager hands it the focus in its own time.
void x_title_click(QWidget* top, const std::string& name)
{
    x_wait_settled();
    if (!kit_x_frame_settled(top)) kit_script_fail(name + " has no frame");
    QPoint at;
    std::string why;
    if (!kit_x_title_point(top, &at, &why)) kit_script_fail("no title bar of " + name + " to click: " + why);
    x_input({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("1")});
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (QApplication::activeWindow() != top) {
        if (clock.elapsed() > KIT_SCRIPT_ANSWER_MS)
            kit_script_fail(name + " did not become active within a minute of a click on its title bar");
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void x_title_verb(const std::vector<std::string>& words)
{
    if (words.size() != 1) kit_script_fail("xtitle needs one window");
    QWidget* top = kit_window_front(words[0].c_str());
    if (!top) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->objectName().toStdString() == words[0]) top = t;
    }
    if (!top || !top->isVisible()) kit_script_fail(words[0] + " is not shown");
    x_title_click(top->window(), words[0]);
}

// The kit's key names (Ctrl+Shift+S, F10, Escape) as xdotool's.
QString x_key_name(const std::string& spec)
{
    QStringList parts = QString::fromStdString(spec).split('+');
    QString key = parts.takeLast();
    QStringList out;
    for (const QString& m : parts) {
        if (m == QLatin1String("Ctrl")) out << QStringLiteral("ctrl");
        else if (m == QLatin1String("Shift")) out << QStringLiteral("shift");
        else if (m == QLatin1String("Alt")) out << QStringLiteral("alt");
        else kit_script_fail("no key " + spec);
    }
    if (key.size() == 1) key = key.toLower();
    out << key;
    return out.join('+');
}

// An alert answered as a user does: a click on the button titled WHAT, or
// the key WHAT pressed once the alert is the active window (after 5 s,
// wherever the keys go); `title`: its title bar clicked first (a question
// framed without one can neither be moved nor told from its window).
void x_answer(QWidget* box, const std::string& how, const std::string& what)
{
    if (how == "title") x_title_click(box, "the alert");
    if (how == "click") {
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')).toStdString() == what)
                return x_click(b, b->rect().center());
        kit_script_fail("no button " + what + " in the alert shown");
    }
    x_wait_for([box] { return QApplication::activeWindow() == box; }, 5000);
    x_input({QStringLiteral("key"), x_key_name(what)});
}

// A panel filled as a user does, once it is the active window (after 5 s,
// wherever the keys go): the text typed into the field that has the focus,
// then the key pressed.
void x_fill_panel(QWidget* panel, const std::string& text, const std::string& key)
{
    x_wait_for([panel] { return QApplication::activeWindow() == panel; }, 5000);
    // The server queues the keys in their order: no pause between them.
    x_input({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("--"),
             QString::fromStdString(text)});
    x_input({QStringLiteral("key"), x_key_name(key)});
}

// The key window, the one the shared menu items act on (its kind, or its
// object name), and the menu open, where one is. Which window is active
// besides is the window manager's choice (one that gives the focus under
// the pointer activates the window a menu closed over).
std::string front_line()
{
    QWidget* w = kit_key_window();
    std::string kind = w ? kit_window_kind(w) : std::string("none");
    if (kind.empty()) kind = w->objectName().toStdString();
    std::string line = "key " + kind;
    if (QWidget* popup = QApplication::activePopupWidget()) line += ", menu " + popup->objectName().toStdString() + " open";
    return line + "\n";
}

// The first bytes of a file, those outside printable ASCII as <hh>.
std::string file_head(const std::string& path, long n)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return "no file " + path + "\n";
    std::string out;
    for (long i = 0; i < n; ++i) {
        const int c = in.get();
        if (c == EOF) break;
        if (c >= 0x20 && c < 0x7f) out += static_cast<char>(c);
        else {
            char hex[8];
            snprintf(hex, sizeof hex, "<%02x>", c);
            out += hex;
        }
    }
    return out + "\n";
}

// ---- the verbs ---------------------------------------------------------------------
//
// What a session file says, one verb a line (a word in double quotes holds
// blanks, as in `answer "Don't Save"` or a row's text):
//   type TEXT, key KEY      keys delivered as the window system delivers
//                           them: through Qt's shortcut map, and to an open
//                           pop-up first; a verb after the one that opened a
//                           pop-up finds it shown, and an item chosen from
//                           an open pop-up closes it first
//   wheel OBJECT DY [DX]    a wheel turn in steps over a widget
//   drop OBJECT L:C FILE…   files dropped at a text position of a text view;
//                           `drop OBJECT FILE…` at a widget's middle, `drop
//                           OBJECT ROW INDEX FILE…` into an item view as
//                           children of shown row ROW before its child INDEX
//                           (-1: the top, or on the row)
//   drag OBJECT ROWS [TARGET] ROW INDEX
//                           shown rows (joined by commas) moved there, into
//                           the item view TARGET when named
//   click, dclick, rclick OBJECT [#N]
//                           a click, double click or right click on a
//                           widget (#N: a tree's N-th shown row)
//   pick OBJECT N           an entry of a list or tree by its window's number
//   panel PATH [FILTER] | panel cancel
//                           the answer of the next file panel
//   panel user TEXT KEY     the next small panel of a window (a field to
//                           fill) shown, TEXT typed into it and KEY pressed
//                           by real keys on a real X server
//   typed, alerts, posted, beeps
//                           what was typed into the engine, the alerts shown,
//                           the notices posted, the beeps counted since last
//   grab OBJECT|alert NAME  a widget's (or the last alert's) picture as PNG
//   hide OBJECT             a pane put out of sight, as the user closes it
//   sleep MS                control handed back to the engine for MS ms
//   answer N [check] [item K], answer "TITLE", answer user
//                           the next alert's answer (K picks an item of its
//                           accessory pop-up or radio buttons); `user`: the
//                           next sheet waits for the user's own keys or
//                           clicks on a real X server, where `alert/TITLE`
//                           names its button for `xclick`; `user key KEY`,
//                           `user click TITLE`: the next alert, modal or a
//                           sheet, answered by that real key or click;
//                           `user title KEY`: its title bar clicked first
//   front [WINDOW]          the key window and the menu open; with WINDOW,
//                           once that window is active (after a minute, which
//                           window is active instead); without, on a real
//                           X server, once the windows have settled
//   owner WINDOW            the window a window (a file panel) belongs to
//   wait                    goes on once the engine waits for the user (at
//                           its prompt, or for a key at a -more- pause) and
//                           a pass over Qt's queue finds nothing left that
//                           the verbs before queued; the first verb runs
//                           only once start-up's queue is as settled
//   busy                    goes on once the engine has taken the lines
//                           queued and runs a command (the verbs after it
//                           act while the command runs)
//   until PATH STATE        goes on once the first word of `state PATH` is
//                           STATE (a control that the busy state enables
//                           only after a while)
//   state KIND|PATH         a window's state lines; `closed` for a kind with
//                           none open, `none` when none was ever opened;
//                           `state menu/NAME/ITEM` an item as the bar shows it
//   serve [FILE]            another program drives the session over the bus
//                           until it hands it back
//   resize WINDOW W H       a window sized as its corner would size it
//   frame WINDOW            its frame and the room its screen leaves
//   frame WINDOW fits       whether the window and its frame lie in that
//                           room, or how far they run past it
//   xbars                   the shown windows from the back to the front as
//                           the X server stacks them, and each bar (menu
//                           bar, toolbar) the frame in front covers
//   barmenus [keys]         the titles of the menus the bar shows; keys:
//                           each menu's name and the keys that open it
//   menu [open] menu/NAME/ITEM[:TAG]
//                           runs that item whichever window is in front
//                           (TAG picks among items of one name); `open`
//                           opens the menu and its submenus and chooses the
//                           item as a click does (a disabled one says
//                           `disabled`)
//   xclick OBJECT, xmove OBJECT, xkey KEY…, xtype TEXT
//                           on a real X server, through xdotool: the pointer
//                           moved to a bar menu's title, a shown item or
//                           submenu, a toolbar button or a widget's middle
//                           and clicked (xmove: not clicked);
//                           keys pressed; each returns once the program has
//                           taken the input
//   xmove menu/NAME below   the pointer where the bar's menu shows its first
//                           row once it opens
//   xclick OBJECT shown     a widget clicked where it shows nearest its
//                           middle (other windows cover the rest)
//   xclick OBJECT PLACE…    a widget clicked at a place its window folder
//                           names, as `click OBJECT PLACE…` does offscreen
//                           (the Data Editor's grid: ROW COLUMN; a script
//                           view's bookmark margin: margin LINE), with the
//                           keys it names held (shift, alt, ctrl)
//   xtitle WINDOW           a click on the title bar of the window's frame
//                           (under a window manager); returns once the
//                           window is active
//   head FILE N             a file's first bytes
//   walk KIND [NAME…]       every item of the bar and toolbars with the front
//                           window of KIND as the key window, none
//                           triggered: names each enabled item nothing
//                           answers, each menu or pop-up with no items, each
//                           item titled by a text key, and each NAME not
//                           enabled there (`!NAME`: not disabled)
//   onscreen OBJECT         what the screen shows where the widget is
//                           ("black" when nothing was painted, on a real X
//                           server; "no screen" offscreen)
//   select VIEW L:C L:C     a selection in a text view
//   prefs KEY VALUE         sets a preference
//   show OBJECT             what a widget shows (an editable combo box:
//                           `text: T` and then its items; a view with a
//                           `scriptLines()` method: those lines)
// A path head `kind:ARG` names the window of a kind that the kind's finder
// picks (kit_script_window_add); window folders add verbs of their own
// (kit_script_add_verb), the kit's census among them.

bool settled();

void run_verb(const script_line& l)
{
    const std::vector<std::string> w = words_of(l.rest);
    const std::string& v = l.verb;
    if (v == "type") {
        for (QChar c : QString::fromStdString(l.rest)) key_send(key_of_char(c));
    } else if (v == "key") {
        if (w.size() != 1) kit_script_fail("key needs one key");
        key_send(key_named(w[0]));
    } else if (v == "xclick" && w.size() == 2 && w[1] == "shown") {
        kit_fronts_click(w[0]);
        x_click_shown(w[0]);
    } else if (v == "xtitle") {
        x_title_verb(w);
    } else if (v == "xclick") {
        // xclick OBJECT [PLACE]: the pointer moved there (to a place the
        // widget names in words of its own, as for click: a text view's
        // ROW:COLUMN, a grid's cell by its column and row) and the left
        // button clicked, with the keys the place holds down.
        if (w.empty()) kit_script_fail("xclick needs an object");
        auto [widget, at] = x_place(w[0]);
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        if (w.size() > 1 && !kit_script_click_place(widget, std::vector<std::string>(w.begin() + 1, w.end()), &at, &mods))
            kit_script_fail("xclick cannot place " + w[1] + " in " + w[0]);
        kit_fronts_click(w[0]);
        x_click(widget, at, mods);
    } else if (v == "xrclick") {
        // xrclick OBJECT [PLACE]: as xclick, with the right button (a
        // context menu comes up where the widget pops one up).
        if (w.empty()) kit_script_fail("xrclick needs an object");
        auto [widget, at] = x_place(w[0]);
        // Where a user asks for the widget's menu (kit_context_point); a
        // scroll area's is its viewport's (its headers have menus of their
        // own).
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && w.size() == 1) widget = area->viewport();
        if (w.size() == 1) at = kit_context_point(widget);
        Qt::KeyboardModifiers mods = Qt::NoModifier;
        if (w.size() > 1 && !kit_script_click_place(widget, std::vector<std::string>(w.begin() + 1, w.end()), &at, &mods))
            kit_script_fail("xrclick cannot place " + w[1] + " in " + w[0]);
        // A text field on the widget (a toolbar's search field) pops up a
        // menu of its own, and a disabled part (a toolbar's button that is
        // off) none: the click goes beside them.
        if (w.size() == 1) at = x_beside_parts(widget, at);
        x_pointer(widget, at, true, 1, mods, 3);
    } else if (v == "xmove") {
        // xmove OBJECT: the pointer moved there, nothing clicked (a window
        // manager that gives the focus to the window under the pointer
        // gives it that window's). `xmove menu/NAME below`: a menu of the
        // bar, closed, where its first row shows once it opens.
        const bool below = w.size() == 2 && w[1] == "below";
        if (w.size() != 1 && !below) kit_script_fail("xmove needs one object");
        auto [widget, at] = x_place(w[0]);
        if (below) {
            auto* bar = qobject_cast<QMenuBar*>(widget);
            auto* m = qobject_cast<QMenu*>(need_object(w[0]));
            if (!bar || !m) kit_script_fail(w[0] + " is no menu of the bar");
            at = bar->actionGeometry(m->menuAction()).bottomLeft() + QPoint(12, 12);
        }
        x_move(widget, at);
    } else if (v == "xkey") {
        // xkey KEY...: keys pressed and let go, one after the other.
        if (w.empty()) kit_script_fail("xkey needs keys");
        QStringList keys{QStringLiteral("key")};
        for (const std::string& k : w) keys << x_key_name(k);
        kit_fronts_keys(w);
        x_input(keys);
    } else if (v == "xtype") {
        // The server queues the keys in their order; xdotool's own pause
        // between them (12 ms) only made a session wait.
        kit_fronts_typed(l.rest);
        x_input({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"), QStringLiteral("--"),
                 QString::fromStdString(l.rest)});
    } else if (v == "front") {
        // front [WINDOW]: with a window kind (or object name), once that
        // window is the active one: the window manager and the X server hand
        // the focus over after the input that asked for it, in their time.
        // After a minute a line first says which window is active instead.
        if (w.size() > 1) kit_script_fail("front takes at most a window");
        if (w.size() == 1) {
            auto is_front = [&] {
                QWidget* a = QApplication::activeWindow();
                return a && (kit_window_kind(a) == w[0] || a->objectName().toStdString() == w[0]);
            };
            QElapsedTimer clock;
            clock.start();
            QTimer wake;
            wake.start(20);
            while (!is_front() && clock.elapsed() < KIT_SCRIPT_ANSWER_MS)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // The keys typed ahead of a question reach the window it served
            // once it is in front again: the verbs after go on then.
            while (is_front() && !kit_question_keys_settled() && clock.elapsed() < KIT_SCRIPT_ANSWER_MS)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            if (!is_front()) {
                QWidget* a = QApplication::activeWindow();
                const std::string kind = a ? kit_window_kind(a) : std::string();
                say(w[0] + " is not in front: active " +
                    (a ? (kind.empty() ? a->objectName().toStdString() : kind) : std::string("none")) + "\n");
            }
        } else if (x_main_window()) {
            // Without one, on a real X server, as the window manager and
            // the program leave the windows after the last input (a window
            // it opened comes on the screen and takes the keys in their
            // time).
            x_settle();
        }
        say(front_line());
    } else if (v == "head") {
        char* end = nullptr;
        const long n = w.size() == 2 ? strtol(w[1].c_str(), &end, 10) : 0;
        if (w.size() != 2 || *end || n < 1) kit_script_fail("head needs a file and a count of bytes");
        say(file_head(w[0], n));
    } else if (v == "click" || v == "dclick" || v == "rclick") {
        click_verb(w, v == "click" ? 0 : v == "dclick" ? 1 : 2);
    } else if (v == "drop") {
        drop_verb(w);
    } else if (v == "drag" && is_rows_drag(w)) {
        drag_verb(w);
    } else if (v == "menu" && w.size() == 2 && w[0] == "open") {
        // menu open menu/NAME/ITEM: the menu opened (and the submenus on the
        // way) and the item chosen as a click chooses it, enabled as opening
        // the menu left it; a disabled item does nothing.
        auto* a = qobject_cast<QAction*>(need_object(w[1]));
        if (!a || w[1].rfind("menu/", 0) != 0) kit_script_fail("menu open needs menu/NAME/ITEM");
        std::vector<QMenu*> chain;
        for (QObject* owner : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(owner)) {
                for (QMenu* up = m; up; up = qobject_cast<QMenu*>(up->parentWidget())) chain.insert(chain.begin(), up);
                break;
            }
        if (chain.empty()) kit_script_fail(w[1] + " is in no menu");
        for (QMenu* m : chain) emit m->aboutToShow();
        if (a->isEnabled()) a->trigger();
        else say("disabled\n");
        for (auto m = chain.rbegin(); m != chain.rend(); ++m) emit (*m)->aboutToHide();
    } else if (v == "owner") {
        // The window a window belongs to (a panel the one it serves).
        if (w.size() != 1) kit_script_fail("owner needs one window");
        QWidget* target = need_widget(w[0]);
        QWidget* parent = target->window()->parentWidget();
        std::string kind = parent ? kit_window_kind(parent->window()) : std::string("none");
        if (parent && kind.empty()) kind = parent->window()->objectName().toStdString();
        say(kind + "\n");
    } else if (v == "menu") {
        if (w.size() != 1) kit_script_fail("menu needs one action");
        std::string name = w[0];
        int tag = 0;
        const int* tagp = kit_split_tag(&name, &tag);
        // menu/NAME/ITEM[:TAG] picks that menu's item, whichever window is in front.
        QAction* a = name.rfind("menu/", 0) == 0 ? qobject_cast<QAction*>(kit_object_find(w[0], nullptr))
                                                 : kit_action_find(name, tagp);
        if (!a) kit_script_fail("no action " + w[0]);
        if (!kit_action_validate(a)) kit_script_fail("action " + w[0] + " is disabled");
        close_popups_of(a);
        a->trigger();
    } else if (v == "answer") {
        // answer N|KEY [check] [item K]: K picks an item of the alert's pop-up;
        // answer user: the next sheet is shown for real keys to answer;
        // answer user key KEY|click TITLE: the next alert, modal or a sheet,
        // is shown and answered by that key or a click on that button;
        // answer user title KEY: its title bar clicked first, then KEY.
        if (w.size() == 1 && w[0] == "user") return kit_answer_queue_user();
        if (!w.empty() && w[0] == "user") {
            if (w.size() != 3 || (w[1] != "key" && w[1] != "click" && w[1] != "title"))
                kit_script_fail("answer user needs key KEY, click TITLE or title KEY");
            return kit_answer_queue_user_input([how = w[1], what = w[2]](QWidget* box) { x_answer(box, how, what); });
        }
        bool tick = false;
        int item = -1;
        for (size_t i = 1; i < w.size(); ++i) {
            if (w[i] == "check" && !tick) tick = true;
            else if (w[i] == "item" && item < 0 && i + 1 < w.size() && !w[i + 1].empty() &&
                     w[i + 1].find_first_not_of("0123456789") == std::string::npos)
                item = atoi(w[++i].c_str());
            else kit_script_fail("answer needs N or KEY [check] [item K]");
        }
        if (w.empty()) kit_script_fail("answer needs N or KEY [check] [item K]");
        if (item >= 0) kit_answer_queue_item(w[0], tick, item);
        else kit_answer_queue(w[0], tick);
    } else if (v == "panel") {
        // panel PATH [TYPE] | cancel: the answer of the panel in front that
        // waits for one, or else of the next panel that shows (TYPE: the
        // item of its file type pop-up, from 0; without it the panel keeps
        // the type it opens with). panel user TEXT KEY: the next of a
        // window's small panels is shown, and TEXT typed into it and KEY
        // pressed by real keys.
        if (!w.empty() && w[0] == "user") {
            if (w.size() != 3) kit_script_fail("panel user needs TEXT KEY");
            kit_panel_queue_user_input([text = w[1], key = w[2]](QWidget* p) { x_fill_panel(p, text, key); });
        } else {
            if (w.empty() || w.size() > 2) kit_script_fail("panel needs PATH [FILTER] or cancel");
            if (w[0] == "cancel") kit_panel_queue("", 0, true);
            else kit_panel_queue(w[0], w.size() == 2 ? atoi(w[1].c_str()) : -1, false);
        }
        // A panel that shows first and is answered after is answered in
        // its run, where the verb stands.
        if (QWidget* shown = kit_panel_shown()) {
            kit_panel_respond(shown);
            settled();
        }
    } else if (v == "show") {
        if (w.size() != 1) kit_script_fail("show needs one object");
        show_verb(w[0]);
    } else if (v == "state") {
        if (w.size() != 1) kit_script_fail("state needs one object");
        state_verb(w[0]);
    } else if (v == "typed") {
        std::string t = kit_typed_take();
        if (!t.empty() && t.back() != '\n') t += '\n';
        say(t);
    } else if (v == "alerts") {
        for (const std::string& a : kit_alerts_take()) say(a + "\n");
    } else if (v == "posted") {
        for (const std::string& p : kit_posted_take()) say(p + "\n");
    } else if (v == "beeps") {
        say(std::to_string(kit_beeps_take()) + "\n");
    } else if (v == "prefs" && w.size() == 2) {
        // A value set as the preferences window would set it.
        if (kit_pref_set_text(w[0].c_str(), w[1].c_str())) kit_script_fail("prefs refuses " + w[0]);
    } else if (v == "prefs") {
        if (w.size() != 1) kit_script_fail("prefs needs a key and at most a value");
        // group.name for a value outside the interface's group
        const size_t dot = w[0].find('.');
        say((dot == std::string::npos ? kit_pref_value(w[0].c_str())
                                      : kit_pref_group_value(w[0].substr(0, dot).c_str(), w[0].substr(dot + 1).c_str())) +
            "\n");
    } else if (v == "select") {
        select_verb(w);
    } else if (v == "grab") {
        grab_verb(w);
    } else if (v == "wheel") {
        // A wheel turn over a widget in steps (120 eighths of a degree
        // each; a positive DY turns away from the user, scrolling up).
        if (w.size() < 2 || w.size() > 3) kit_script_fail("wheel needs an object, DY and [DX]");
        QWidget* target = need_widget(w[0]);
        const double dy = atof(w[1].c_str()), dx = w.size() == 3 ? atof(w[2].c_str()) : 0;
        const QPoint angle(static_cast<int>(std::lround(dx * 120)), static_cast<int>(std::lround(dy * 120)));
        const QPointF at = QRectF(target->rect()).center();
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    } else if (v == "resize") {
        // A window to a size in pixels, as the user drags its corner.
        char* e1 = nullptr;
        char* e2 = nullptr;
        const long width = w.size() == 3 ? strtol(w[1].c_str(), &e1, 10) : 0;
        const long height = w.size() == 3 ? strtol(w[2].c_str(), &e2, 10) : 0;
        if (w.size() != 3 || *e1 || *e2 || width < 1 || height < 1) kit_script_fail("resize needs a window, a width and a height");
        QWidget* target = need_widget(w[0]);
        if (!target->isWindow()) kit_script_fail(w[0] + " is not a window");
        target->resize(static_cast<int>(width), static_cast<int>(height));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::Resize);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    } else if (v == "frame") {
        // A window's frame and the room its screen leaves for windows, as
        // "x y width height in x y width height".
        // frame WINDOW fits: whether the window, its frame included, lies
        // in that room, or how far it runs past it.
        if (w.size() != 1 && (w.size() != 2 || w[1] != "fits")) kit_script_fail("frame needs one window [fits]");
        // "alert": the one shown, else the last one shown (answered by a
        // user's key, it is gone before the next verb).
        QWidget* target = w[0] == "alert" && !QApplication::activeModalWidget() ? kit_alert_last() : need_widget(w[0]);
        if (!target) kit_script_fail("no alert was shown");
        if (!target->isWindow()) kit_script_fail(w[0] + " is not a window");
        const QRect g = target->geometry();
        const QScreen* screen = target->screen();
        const QRect room = screen ? screen->availableGeometry() : QRect();
        if (w.size() == 2) {
            // The frame as the server has it: what the program heard of it
            // lags on a busy machine.
            const QRect f = g.marginsAdded(kit_window_border(target));
            std::string past;
            const auto by = [&past](const char* side, int n) {
                if (n > 0) past += (past.empty() ? "" : ", ") + std::string(side) + " by " + std::to_string(n);
            };
            by("bottom", f.bottom() - room.bottom());
            by("right", f.right() - room.right());
            by("top", room.top() - f.top());
            by("left", room.left() - f.left());
            return say(w[0] + (past.empty() ? " fits the screen\n" : " runs past the screen's " + past + "\n"));
        }
        say(QStringLiteral("%1 %2 %3 %4 in %5 %6 %7 %8\n")
                .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height())
                .toStdString());
    } else if (v == "xbars") {
        if (!w.empty()) kit_script_fail("xbars takes nothing");
        say(kit_script_xbars());
    } else if (v == "barmenus") {
        if (!w.empty() && !(w.size() == 1 && w[0] == "keys")) kit_script_fail("barmenus takes nothing or keys");
        say(kit_script_bar_menus(!w.empty()));
    } else if (v == "walk") {
        say(walk_verb(w));
    } else if (v == "onscreen") {
        // What the display shows where the widget is, read back from the
        // screen rather than painted afresh: "black" when every pixel is
        // pure black (a view that painted nothing on a real X server), else
        // "painted" and the colour that covers the most of it; "no screen"
        // where the platform keeps no pixels.
        if (w.size() != 1) kit_script_fail("onscreen needs one object");
        QWidget* target = need_widget(w[0]);
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        QScreen* screen = target->screen();
        const QPoint at = target->mapToGlobal(QPoint(0, 0)) - (screen ? screen->geometry().topLeft() : QPoint());
        const QImage img = screen ? screen->grabWindow(0, at.x(), at.y(), target->width(), target->height()).toImage()
                                  : QImage();
        if (img.isNull() || img.width() < 1 || img.height() < 1) return say("no screen\n");
        long black = 0;
        std::map<QRgb, long> counts;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                black += qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8;
                ++counts[p & 0xffffff];
            }
        if (black == static_cast<long>(img.width()) * img.height()) return say("black\n");
        // The colour that covers the most of it: the page, or the ground.
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        say(QStringLiteral("painted, mostly #%1\n").arg(most->first, 6, 16, QLatin1Char('0')).toStdString());
    } else if (v == "hide") {
        // A pane out of sight, as when the user closes it (what it costs
        // to draw is measured against this).
        if (w.size() != 1) kit_script_fail("hide needs one object");
        need_widget(w[0])->hide();
    } else if (v == "pick") {
        // An entry of a list or tree by the number its window gives it.
        char* end = nullptr;
        const long n = w.size() == 2 ? strtol(w[1].c_str(), &end, 10) : 0;
        if (w.size() != 2 || *end) kit_script_fail("pick needs an object and a number");
        // A window folder that picks in its own objects (the dialogs) takes
        // those the kinds' table does not know.
        std::string why;
        QObject* o = kit_object_find(w[0], &why);
        const bool known = o && kit_script_kind_pick(o, static_cast<int>(n), &why);
        if (!why.empty() && o) kit_script_fail(why);
        if (!known) {
            for (const auto& [name, fn] : g_ext.verbs)
                if (name == v) return fn(w);
            if (!o) kit_script_fail(why);
            kit_script_fail(w[0] + " cannot be picked");
        }
    } else if (v == "wait") {
        sr.state = run_state::waiting_prompt;
        sr.until = sr.clock.elapsed() + SCRIPT_WAIT_LIMIT_MS;
    } else if (v == "busy") {
        // Until the engine has taken what was queued and runs a command:
        // the verbs after it act while that command runs.
        sr.state = run_state::waiting_busy;
        sr.until = sr.clock.elapsed() + SCRIPT_WAIT_LIMIT_MS;
    } else if (v == "until") {
        if (w.size() != 2) kit_script_fail("until needs an object and a state");
        sr.until_path = w[0];
        sr.until_state = w[1];
        sr.state = run_state::waiting_state;
        sr.until = sr.clock.elapsed() + SCRIPT_WAIT_LIMIT_MS;
    } else if (v == "serve") {
        // Another program drives the session, starting once it reads this
        // line, and ends it or makes the file after which the verbs go on.
        if (w.size() > 1) kit_script_fail("serve needs at most a file");
        // The other program starts at the first; it hands the session back
        // and takes it again as often as the verbs serve.
        static bool said = false;
        if (!said) say("serving\n");
        said = true;
        sr.serve_until_file = w.empty() ? std::string() : w[0];
        sr.state = run_state::serving;
        sr.until = sr.clock.elapsed() + SCRIPT_SERVE_LIMIT_MS;
    } else if (v == "sleep") {
        if (w.size() != 1) kit_script_fail("sleep needs milliseconds");
        sr.state = run_state::sleeping;
        sr.until = sr.clock.elapsed() + atol(w[0].c_str());
    } else if (const auto* run = kit_script_verb(v)) {
        say((*run)(w));
    } else {
        for (const auto& [name, fn] : g_ext.verbs)
            if (name == v) return fn(w);
        kit_script_fail("unknown verb " + v);
    }
}

void script_fail_hook(const std::string& why) { kit_script_fail(why); }

// Runs what is queued (posted events, calls queued for later, timers due)
// until a pass finds nothing: true once it did. A pump may end its passes
// on its own wake-up with work still queued, the more so on a loaded
// machine, and a wait must not go on before that work has run (an
// in-place edit's commit on Return, and the reload that the commit
// queues in turn).
bool settled()
{
    for (int i = 0; i < SCRIPT_SETTLE_PASSES; ++i)
        if (!kit_pass(false, false)) return true;
    return false;
}

// The engine waits for the user: at its prompt with no line ended there
// still to take up, or at a -more- pause; either way with nothing queued.
bool engine_waits()
{
    return ((sr.engine_idle && !sr.line_pending) || key_more_waiting) && !key_ring_nonempty();
}

// What the settling ran may have typed a line for the engine.
bool wait_over() { return engine_waits() && settled() && engine_waits(); }

}  // namespace

int kit_script_load(const char* path, std::string* why)
{
    std::ifstream in(path);
    if (!in) {
        if (why) *why = std::string("cannot read ") + path;
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = rtrim(line);
        size_t i = line.find_first_not_of(' ');
        if (i == std::string::npos || line[i] == '#') continue;
        const size_t end = line.find(' ', i);
        script_line l{number, line.substr(i, end == std::string::npos ? std::string::npos : end - i), ""};
        if (end != std::string::npos) l.rest = line.substr(end + 1);
        sr.lines.push_back(std::move(l));
    }
    sr.state = run_state::before_first_prompt;
    sr.clock.start();
    kit_census_start();
    kit_modal_census_start();
    kit_keyed_start();
    kit_menus_start();
    kit_fronts_start();
    kit_script_answers_on(script_fail_hook);
    kit_urls_catch();
    return 0;
}

bool kit_script_loaded() { return sr.state != run_state::unloaded; }

void kit_script_engine_idle(bool idle)
{
    sr.engine_idle = idle;
    if (!idle) sr.line_pending = false;
}

void kit_script_enter_queued()
{
    if (sr.engine_idle) sr.line_pending = true;
}

bool kit_script_stepping() { return sr.state != run_state::unloaded && sr.state != run_state::done; }

namespace {

int loop_level() { return QThread::currentThread()->loopLevel(); }

// Whether what the last verb waits for has come (the verbs go on then).
// Inside a modal window's loop the engine, beneath it, waits for the window
// as the user does: a wait there ends once what the verbs queued has run.
bool runner_ready(bool in_modal)
{
    switch (sr.state) {
    case run_state::unloaded:
    case run_state::done: return false;
    case run_state::before_first_prompt:
        // A start-up question that leaves the keys to the Command pane lets
        // the session type before the first prompt, as a user may.
        if (in_modal ? !settled() : !(kit_alert_beside_waiting() && settled()) && !wait_over()) return false;
        // What start-up did is not the script's.
        kit_posted_take();
        kit_typed_take();
        kit_alerts_take();
        kit_beeps_take();
        return true;
    case run_state::waiting_prompt:
        if (in_modal ? !settled() : !wait_over()) {
            if (sr.clock.elapsed() > sr.until) kit_script_fail("wait: the engine did not come back to its prompt within 60 s");
            return false;
        }
        return true;
    case run_state::waiting_busy:
        if (sr.engine_idle || sr.line_pending || key_ring_nonempty()) {
            if (sr.clock.elapsed() > sr.until) kit_script_fail("busy: the engine ran no command within 60 s");
            return false;
        }
        return true;
    case run_state::waiting_state: {
        std::string line;
        std::string* shown = sr.capture;
        sr.capture = &line;
        state_verb(sr.until_path);
        sr.capture = shown;
        if (line.substr(0, line.find_first_of(" \n")) != sr.until_state) {
            if (sr.clock.elapsed() > sr.until)
                kit_script_fail("until: " + sr.until_path + " was not " + sr.until_state + " within 60 s");
            return false;
        }
        return true;
    }
    case run_state::sleeping: return sr.clock.elapsed() >= sr.until;
    case run_state::serving:
        if (!sr.serve_until_file.empty() && access(sr.serve_until_file.c_str(), F_OK) == 0) return true;
        if (sr.clock.elapsed() > sr.until) kit_script_fail("serve: the session was not handed back within 120 s");
        return false;
    case run_state::running: return true;
    }
    return false;
}

// The name a window goes by in a script.
std::string window_name(const QWidget* w)
{
    const std::string kind = kit_window_kind(const_cast<QWidget*>(w));
    return kind.empty() ? w->objectName().toStdString() : kind;
}

// Passes the events until still() is false, failing the script with
// `late` after limit_ms: what a verb waits for before it runs.
void pass_while(const std::function<bool()>& still, qint64 limit_ms, const char* late)
{
    QElapsedTimer clock;
    clock.start();
    while (still()) {
        if (clock.elapsed() > limit_ms) kit_script_fail(late);
        kit_pass(true, false);
    }
}

// The animations started and not known to have ended.
std::vector<QPointer<QAbstractAnimation>> animations_running;

// The longest a verb waits for the animations before it.
constexpr qint64 SCRIPT_ANIMATION_WAIT_MS = KIT_SCRIPT_ANSWER_MS;

void animations_end()
{
    pass_while(
        [] {
            std::erase_if(animations_running, [](const QPointer<QAbstractAnimation>& a) {
                return !a || a->state() == QAbstractAnimation::Stopped;
            });
            return !animations_running.empty();
        },
        SCRIPT_ANIMATION_WAIT_MS, "an animation of a window did not end within a minute");
}

// Set on a modal window while an answer posted on its loop runs.
constexpr char KIT_ANSWERING[] = "kitAnswering";

// The questions shown whose answer is posted and not yet given. A sheet
// runs no loop of its own that could hold the verbs: the verbs after it
// wait for its answer here, as a user answers it before going on in the
// window it covers.
std::vector<QPointer<QWidget>> answers_pending;

// The longest a verb waits for the answers posted before it.
constexpr qint64 SCRIPT_ANSWER_WAIT_MS = KIT_SCRIPT_ANSWER_MS;

void answers_end()
{
    const auto pending = [] {
        std::erase_if(answers_pending, [](const QPointer<QWidget>& w) {
            return !w || !w->isVisible() || !w->property(KIT_ANSWERING).toBool();
        });
        return !answers_pending.empty();
    };
    if (!pending()) return;
    pass_while(pending, SCRIPT_ANSWER_WAIT_MS, "a question was not answered within a minute");
    // What the answer started (the keys given back to a window) is over
    // before the next verb, as after a question's own loop.
    settled();
}

// Runs verbs until one waits or the script ends; a step inside a modal
// window's loop (modal set) also ends with the verb that closed the window,
// and the verbs after it go on where the window's run returns.
void runner_step(QWidget* modal)
{
    const QPointer<QWidget> inside(modal);
    const int saved_level = sr.step_level;
    sr.step_level = loop_level();
    ++sr.steps;
    sr.state = run_state::running;
    while (sr.state == run_state::running && sr.next < sr.lines.size() && (!modal || (inside && inside->isVisible()))) {
        const script_line& l = sr.lines[sr.next++];
        sr.current_line = l.number;
        animations_end();
        answers_end();
        run_verb(l);
    }
    --sr.steps;
    sr.step_level = saved_level;
    if (sr.state != run_state::running || sr.next < sr.lines.size()) return;
    // The engine can end the session only once no modal window's loop
    // holds it.
    if (modal && inside && inside->isVisible())
        kit_script_fail("the script ends while " + window_name(inside) + " waits for an answer");
    if (sr.steps) return;
    sr.state = run_state::done;
    kit_push_command("exit, clear", true);
}

// Runs in the loop of a modal window once the window shows: the verbs
// after the one that opened it run there, while it is shown.
void modal_tick(const QPointer<QWidget>& modal)
{
    if (!modal || !modal->isVisible() || sr.state == run_state::unloaded || sr.state == run_state::done) return;
    if (modal->property(KIT_ANSWERING).toBool()) return;
    // Only in a loop deeper than the step that is running: its own waits
    // (an input the X server hands over) run the same loop.
    const int level = loop_level();
    if (level <= (sr.steps ? sr.step_level : 0)) return;
    // A modal window over this one (a question its button asked) holds the
    // verbs until it is answered, as it holds a user's input: the verbs go
    // on in the loop of the window on top.
    QWidget* top = QApplication::activeModalWidget();
    if (!top || top == modal) {
        if (runner_ready(true)) runner_step(modal);
    }
    // A verb that waits (sleep, wait) inside the loop is looked at again.
    if (modal && modal->isVisible() && sr.state != run_state::done && sr.next <= sr.lines.size())
        QTimer::singleShot(KIT_PUMP_WAIT_MS, modal, [modal] { modal_tick(modal); });
}

// The offscreen platform has no window manager, which gives the keys back
// once a modal window goes: the window that was active when it showed,
// else the one it belongs to, is made active as it hides.
std::map<const QWidget*, QPointer<QWidget>> came_over;

void give_keys_back(QWidget* w)
{
    if (!w->isWindow() || QGuiApplication::platformName() != QLatin1String("offscreen")) return;
    if (QApplication::activeWindow() && QApplication::activeWindow() != w) return;
    QWidget* back = came_over[w];
    came_over.erase(w);
    if ((!back || !back->isVisible()) && w->parentWidget()) back = w->parentWidget()->window();
    if (!back || !back->isVisible() || back == w) return;
    back->activateWindow();
    QApplication::setActiveWindow(back);
}

// A modal window that shows runs its own loop (exec), for a script as for
// a user: a step of the runner is posted on that loop.
struct modal_show_watch : QObject {
    explicit modal_show_watch(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && o->isWidgetType()) give_keys_back(static_cast<QWidget*>(o));
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        // A menu run in a loop of its own (a toolbar button's pop-up) holds
        // the verbs as a modal window does: they go on in its loop.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            QPointer<QWidget> shown(menu);
            QMetaObject::invokeMethod(menu, [shown] { modal_tick(shown); }, Qt::QueuedConnection);
            return false;
        }
        if (!w->isWindow() || w->windowModality() == Qt::NonModal) return false;
        came_over[w] = QApplication::activeWindow();
        if (auto* box = qobject_cast<QMessageBox*>(w)) kit_answer_qt_question(box);
        else kit_panel_respond(w);
        QPointer<QWidget> modal(w);
        QMetaObject::invokeMethod(w, [modal] { modal_tick(modal); }, Qt::QueuedConnection);
        return false;
    }
};

void modal_watch_start()
{
    static bool watching = false;
    if (watching || !qApp) return;
    qApp->installEventFilter(new modal_show_watch(qApp));
    watching = true;
}

}  // namespace

void kit_script_pump()
{
    // A step runs (a modal window's loop may call the pump again): its
    // verbs go on there.
    if (sr.steps) return;
    if (sr.state == run_state::unloaded || sr.state == run_state::done) return;
    modal_watch_start();
    if (runner_ready(false)) runner_step(nullptr);
}

std::string kit_script_run_now(const std::string& lines)
{
    std::string out;
    sr.capture = &out;
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find('\n', at);
        if (end == std::string::npos) end = lines.size();
        const std::string line = rtrim(lines.substr(at, end - at));
        at = end + 1;
        const size_t i = line.find_first_not_of(' ');
        if (i == std::string::npos) continue;
        const size_t gap = line.find(' ', i);
        run_verb({0, line.substr(i, gap == std::string::npos ? std::string::npos : gap - i),
                  gap == std::string::npos ? std::string() : line.substr(gap + 1)});
    }
    sr.capture = nullptr;
    return out;
}

void kit_script_fail(const std::string& why)
{
    say("script: line " + std::to_string(sr.current_line) + ": " + why + "\n");
    fflush(stderr);
    _exit(3);
}

int kit_modal_run(QDialog* d)
{
    modal_watch_start();
    // A window already shown does not show again as its run starts: the
    // step is posted on its loop here.
    if (sr.state != run_state::unloaded && d->isVisible()) {
        QPointer<QWidget> modal(d);
        QMetaObject::invokeMethod(d, [modal] { modal_tick(modal); }, Qt::QueuedConnection);
    }
    return d->exec();
}

namespace {

// The longest a button stays down between a key's press and its click.
constexpr qint64 SCRIPT_CLICK_HOLD_MS = 2000;

bool button_held(const QWidget* window)
{
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isDown()) return true;
    return false;
}

}  // namespace

void kit_script_answer_in_run(QWidget* window, std::function<void()> answer)
{
    QPointer<QWidget> modal(window);
    window->setProperty(KIT_ANSWERING, true);
    answers_pending.push_back(modal);
    QMetaObject::invokeMethod(window, [modal, answer] {
        // As a user answers a window once it is the active one: the window
        // system's activation, still queued, would otherwise land on the
        // window after it has gone.
        for (int i = 0; i < SCRIPT_SETTLE_PASSES && modal && QApplication::activeWindow() != modal; ++i)
            if (!kit_pass(false, false)) break;
        if (!modal) return;
        answer();
        // A key that presses a button holds it down a moment before the
        // click (Qt's animated click): the answer is that click, which the
        // verbs after it wait for.
        QElapsedTimer clock;
        clock.start();
        while (modal && modal->isVisible() && button_held(modal) && clock.elapsed() < SCRIPT_CLICK_HOLD_MS)
            kit_pass(true, false);
        if (!modal) return;
        modal->setProperty(KIT_ANSWERING, false);
        modal_tick(modal);
    }, Qt::QueuedConnection);
}

void kit_script_animation_started(QAbstractAnimation* a)
{
    if (sr.state != run_state::unloaded && a) animations_running.emplace_back(a);
}

void kit_script_add_verb(const char* verb, kit_script_verb_fn fn) { g_ext.verbs.emplace_back(verb, fn); }
void kit_script_x_click(QWidget* w, QPoint at, int clicks) { x_pointer(w, at, true, clicks); }
void kit_script_x_move(QWidget* w, QPoint at) { x_move(w, at); }
void kit_script_animations_end() { animations_end(); }
void kit_script_x_key(const std::string& key) { x_input({QStringLiteral("key"), x_key_name(key)}); }
void kit_script_x_answer(QWidget* box, const std::string& how, const std::string& what) { x_answer(box, how, what); }
void kit_script_add_state(kit_script_state_fn fn) { g_ext.states.push_back(fn); }
void kit_script_say(const std::string& text) { say(text); }

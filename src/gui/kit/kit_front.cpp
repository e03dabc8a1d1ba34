// Which window the shared menu items act on, and the menu bar's keys in
// every window.
//
// The menu bar lives in the main window, so opening one of its menus
// activates the main window (a click there does, and a window manager that
// gives the focus under the pointer does before the click): the window the
// user worked in is the one in front before that. The main window counts
// as the key window once input reaches its own panes (a press in any of
// them, read-only ones too, as a key) or it was activated otherwise than
// through its bar; reached through its bar or the bar's pop-ups alone, the
// last document window stays the key window. An alert, a panel or a sheet
// leaves the window it served as it was.
//
// The bar's items take their keys in the main window through Qt's shortcut
// map; in another document window a key that nothing there takes runs the
// bar's item of those keys. Either way every item of the keys pressed is
// validated first (at the ShortcutOverride that comes before the map is
// tried), so the keys do what the item would do from its menu at that
// moment, not what a validation of some time ago left.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QShortcutEvent>
#include <QWindow>

#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_objects.h"

namespace {

struct front_state {
    QPointer<QMenuBar> bar;
    QPointer<QWidget> doc;           // the last document window other than the main window that was active
    QPointer<QWidget> pressed;       // the window of the last press outside the bar and its pop-ups
    QPointer<QWidget> last;          // the last window worked in that was active (the main one or a document's)
    bool main_by_bar = false;        // the main window was reached through its bar or pop-ups alone
    bool main_worked = false;        // input reached the main window's panes since it became active
    bool bar_press_pending = false;  // a press on the bar, its window not active yet
    bool naming = false;             // the titles' mnemonics are being set
    bool in_popup = false;           // the focus went to a pop-up menu
    bool aside = false;              // the focus went to an alert, a panel or a sheet
    bool eat_press = false;          // the key press that follows was the menus'
} fs;

QWidget* main_window() { return fs.bar ? fs.bar->window() : nullptr; }

bool in_bar_or_popup(const QObject* o)
{
    for (const QObject* p = o; p; p = p->parent())
        if (p == fs.bar || qobject_cast<const QMenu*>(p)) return true;
    return false;
}

// A window the user works in: registered by its kind, and neither a file
// panel nor an alert (those serve a window and are not one of their own).
bool document_window(const QWidget* w)
{
    return w && !kit_window_kind(w).empty() && !qobject_cast<const QFileDialog*>(w) && !qobject_cast<const QMessageBox*>(w);
}

void collect_leaves(const QList<QAction*>& list, std::vector<QAction*>* out)
{
    for (QAction* a : list) {
        if (a->isSeparator()) continue;
        if (a->menu()) collect_leaves(a->menu()->actions(), out);
        else out->push_back(a);
    }
}

std::vector<QAction*> bar_items_of(const QKeySequence& seq)
{
    std::vector<QAction*> all, out;
    if (fs.bar) collect_leaves(fs.bar->actions(), &all);
    for (QAction* a : all)
        if (a->shortcuts().contains(seq)) out.push_back(a);
    return out;
}

std::vector<QAction*> own_items_of(QWidget* win, const QKeySequence& seq)
{
    std::vector<QAction*> out;
    for (QAction* a : win->findChildren<QAction*>())
        if (!a->menu() && !in_bar_or_popup(a) && a->shortcuts().contains(seq)) out.push_back(a);
    return out;
}

bool takes_menu_keys(const QKeyEvent* k)
{
    const int key = k->key();
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta) return false;
    return (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || (key >= Qt::Key_F1 && key <= Qt::Key_F35);
}

QKeySequence sequence_of(const QKeyEvent* k)
{
    return QKeySequence(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(k->key())));
}

// The keys as an item may show them: a sign typed with Shift (the plus of
// Ctrl++ on most keyboards) also stands for itself without the Shift, as
// Qt's shortcut map takes it in the main window.
std::vector<QKeySequence> sequences_of(const QKeyEvent* k)
{
    std::vector<QKeySequence> out{sequence_of(k)};
    const int key = k->key();
    const bool sign = key < Qt::Key_Escape && !(key >= Qt::Key_A && key <= Qt::Key_Z) && !(key >= Qt::Key_0 && key <= Qt::Key_9);
    if (sign && (k->modifiers() & Qt::ShiftModifier))
        out.push_back(QKeySequence(QKeyCombination(k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier), static_cast<Qt::Key>(key))));
    return out;
}

void open_title(QAction* title)
{
    if (!fs.bar || !title) return;
    fs.bar->setActiveAction(title);
}

// A title's mnemonic letter (lower case), or 0.
QChar mnemonic_of(const QString& t)
{
    for (qsizetype i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '&') continue;
        if (t[i + 1] == '&') {
            ++i;
            continue;
        }
        return t[i + 1].toLower();
    }
    return QChar();
}

QAction* title_of_mnemonic(QChar c)
{
    if (!fs.bar) return nullptr;
    for (QAction* a : fs.bar->actions())
        if (a->menu() && a->isVisible() && a->isEnabled() && mnemonic_of(a->text()) == c) return a;
    return nullptr;
}

QAction* first_title()
{
    if (!fs.bar) return nullptr;
    for (QAction* a : fs.bar->actions())
        if (a->menu() && a->isVisible() && a->isEnabled()) return a;
    return nullptr;
}

// Every shown title of the bar gets a mnemonic of its own: its first
// letter not taken by a title before it.
void name_titles()
{
    if (fs.naming || !fs.bar) return;
    fs.naming = true;
    QSet<QChar> used;
    for (QAction* a : fs.bar->actions()) {
        if (!a->menu() || !a->isVisible()) continue;
        QString plain;
        const QString t = a->text();
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] == '&') {
                if (i + 1 < t.size() && t[i + 1] == '&') plain += '&', ++i;
                continue;
            }
            plain += t[i];
        }
        qsizetype at = -1;
        for (qsizetype i = 0; i < plain.size() && at < 0; ++i)
            if (plain[i].isLetterOrNumber() && !used.contains(plain[i].toLower())) at = i;
        QString named;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (i == at) named += '&';
            named += plain[i] == '&' ? QStringLiteral("&&") : QString(plain[i]);
        }
        if (at >= 0) used.insert(plain[at].toLower());
        if (named != t) a->setText(named);
    }
    fs.naming = false;
}

bool pointer_over_bar()
{
    return fs.bar && fs.bar->isVisible() && fs.bar->rect().contains(fs.bar->mapFromGlobal(QCursor::pos()));
}

void focus_changed(QWindow* fw)
{
    QWidget* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() && top->windowHandle() == fw) w = top;
    // A pop-up menu takes the keys for a while; the window behind it is
    // still the one in front.
    if (w && (qobject_cast<QMenu*>(w) || w->windowType() == Qt::Popup)) {
        fs.in_popup = true;
        return;
    }
    const bool back_from_popup = fs.in_popup;
    fs.in_popup = false;
    if (!w) return;
    // An alert, a panel or a sheet serves the window it came over: once it
    // is answered, that window is worked in as it was before.
    const bool back_from_aside = fs.aside;
    fs.aside = w != main_window() && !document_window(w);
    if (fs.aside) return;
    // The same window again, with no other in between (the focus left the
    // program for a moment, or a window manager's grab ended): as it was.
    const bool again = fs.last == w;
    fs.last = w;
    if (w == main_window()) {
        if (back_from_popup) return;
        if (back_from_aside || again) {
            fs.bar_press_pending = false;
            return;
        }
        // Without a window manager the press that activates a window is
        // delivered before the window becomes active (a press on the bar
        // may follow before it does). A window manager activates a window
        // as the pointer comes over it, or clicked on its frame with no
        // press reaching it at all: the user chose the main window itself
        // unless the pointer came straight to its bar.
        fs.main_worked = fs.pressed == w || (!fs.bar_press_pending && !pointer_over_bar());
        fs.main_by_bar = !fs.main_worked && (fs.bar_press_pending || (fs.bar && fs.bar->activeAction()));
        fs.bar_press_pending = false;
        return;
    }
    if (fs.pressed != w) fs.pressed = nullptr;
    fs.bar_press_pending = false;
    fs.doc = w;
    fs.main_by_bar = false;
}

void validate_keys(QWidget* win, const QKeySequence& seq)
{
    for (QAction* a : own_items_of(win, seq)) kit_action_validate(a);
    for (QAction* a : bar_items_of(seq)) kit_action_validate(a);
}

// The menus' own keys, when they are pressed: F10 opens the bar and
// Alt+letter the menu of that mnemonic, and in a document window other
// than the main window the bar's item of the keys runs where the window
// has no item of its own for them (Qt's shortcut map cannot reach the
// bar's items there). The editing keys a text field takes itself (Copy,
// Select All, ...) are left to it. True when the key was used here.
bool menu_key(QKeyEvent* k, QWidget* target)
{
    QWidget* win = target->window();
    if (!fs.bar || !takes_menu_keys(k)) return false;
    const bool main = win == main_window();
    // F10 also where the bar itself has the keys (after Escape left a menu).
    if (k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier && (target == fs.bar || main || document_window(win))) {
        open_title(first_title());
        return true;
    }
    if (in_bar_or_popup(target) || (!main && !document_window(win))) return false;
    if (main) return false;  // the bar's own keys and mnemonics take them there
    if (k->modifiers() == Qt::AltModifier && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
        if (QAction* t = title_of_mnemonic(QChar('a' + (k->key() - Qt::Key_A)))) {
            open_title(t);
            return true;
        }
        return false;
    }
    for (auto std_key : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::SelectAll,
                         QKeySequence::Undo, QKeySequence::Redo})
        if (k->matches(std_key)) return false;
    // The window's own item of the keys runs through the shortcut map; one
    // that is off there leaves them to the bar's item (a script window
    // with nothing to print prints the Results, as its menu then shows).
    for (const QKeySequence& seq : sequences_of(k))
        for (QAction* a : own_items_of(win, seq))
            if (a->isEnabled()) return false;
    for (const QKeySequence& seq : sequences_of(k))
        for (QAction* a : bar_items_of(seq)) {
            if (!a->isVisible()) continue;
            if (a->isEnabled()) a->trigger();
            else gui_kit_beep();
            return true;
        }
    return false;
}

// Two items of a window may hold the same keys, the window's own and one of
// the pane that has the focus (a Viewer's Make Text Bigger and its text
// view's): Qt's shortcut map then runs neither and tells one of them the
// keys are ambiguous. The item nearest the focus runs: the focused
// widget's, else one of a widget that holds it, else the window's.
bool focused_of_two(QObject* o, QShortcutEvent* e)
{
    if (!qobject_cast<QAction*>(o) || !e->isAmbiguous()) return false;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (QAction* a : w->actions())
            if (a->shortcuts().contains(e->key()) && kit_action_validate(a)) {
                a->trigger();
                return true;
            }
    return false;
}

class front_filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::ActionAdded || t == QEvent::ActionChanged || t == QEvent::ActionRemoved) {
            if (o == fs.bar) name_titles();
            return false;
        }
        if (t == QEvent::Shortcut) return focused_of_two(o, static_cast<QShortcutEvent*>(e));
        if (t != QEvent::MouseButtonPress && t != QEvent::KeyPress && t != QEvent::ShortcutOverride) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        QWidget* main = main_window();
        if (t != QEvent::ShortcutOverride) {
            if (in_bar_or_popup(w)) {
                if (QApplication::activeWindow() == main) {
                    if (!fs.main_worked) fs.main_by_bar = true;
                } else if (w == fs.bar && t == QEvent::MouseButtonPress) {
                    fs.bar_press_pending = true;
                }
            } else {
                if (t == QEvent::MouseButtonPress) fs.pressed = w->window();
                if (w->window() == main) {
                    fs.main_worked = true;
                    fs.main_by_bar = false;
                }
            }
        }
        if (t == QEvent::MouseButtonPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!takes_menu_keys(k)) return false;
        // Once per key, where it is delivered first: the items of the keys
        // are validated, and a key the menus take here is not delivered
        // as a key press after.
        if (t == QEvent::KeyPress) {
            if (!fs.eat_press) return false;
            fs.eat_press = false;
            return true;
        }
        QWidget* focus = QApplication::focusWidget();
        if (focus ? w != focus : !w->isWindow()) return false;
        fs.eat_press = false;
        for (const QKeySequence& seq : sequences_of(k)) validate_keys(w->window(), seq);
        if (!menu_key(k, w)) return false;
        k->accept();
        fs.eat_press = true;
        return true;
    }
};

}  // namespace

QWidget* kit_key_window()
{
    QWidget* a = QApplication::activeWindow();
    if (a && a == main_window() && fs.main_by_bar && fs.doc && fs.doc->isVisible()) return fs.doc;
    if (a) return a;
    // None active (a pop-up has the focus, or another program): the window
    // last worked in, while it shows; a panel or an alert registered since
    // serves it and is none.
    if (fs.last && fs.last->isVisible()) {
        if (fs.last == main_window() && fs.main_by_bar && fs.doc && fs.doc->isVisible()) return fs.doc;
        return fs.last;
    }
    return kit_window_registered_front();
}

void kit_front_watch(QMenuBar* bar)
{
    const bool first = !fs.bar;
    fs.bar = bar;
    if (first) {
        qApp->installEventFilter(new front_filter(qApp));
        kit_keywin_start();
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, focus_changed);
    }
    name_titles();
}

// The verb `keyed`: which items show a key, and whether that key, pressed
// in that window, runs the item.
//
//   keyed KIND         with the front window of KIND as the key window,
//                      lists every item that shows a key: the bar's menus
//                      (each validated as when it opens), the pop-ups of
//                      the window's toolbars, and each context menu its
//                      widgets pop up (as kit_window_menus finds them). A line
//                      each: KIND, the item's id, its keys, where it shows
//                      ("off" when disabled there).
//   keyed arm          counts from now what every action of the program
//                      runs, and notes what the focused text view holds
//   keyed ran KIND ID  what ran since arm ("shows no key there" for an item
//                      not listed): "ran" when the item (the window
//                      action that takes it over, or that a copy in a
//                      context menu stands for) ran and nothing else did;
//                      else what ran instead, or what the focused text
//                      view did with the keys itself
//   keyed left         each enabled item listed that no `keyed ran` asked
//                      about, so that an item given a key later shows up
//
// Ids: menu/MENU/ITEM for the bar (MENU the bar menu's object name),
// toolbar/BAR/ITEM and context/WIDGET/ITEM, with :TAG where the item
// carries a number.
#include "gui/kit/kit_keyed.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <set>

#include "gui/kit/kit_menus.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

struct keyed_row {
    std::string kind, id, keys, where;
    bool on = false;
    QPointer<QAction> item;
    QString name;  // the item's object name, and its number (or -1)
    int tag = -1;
};

struct text_note {
    QPointer<QsciScintilla> view;
    QString text, clip;
    int from_line = -1, from_col = -1, to_line = -1, to_col = -1;
};

struct keyed_state {
    bool on = false;
    std::vector<keyed_row> rows;
    std::set<std::string> asked;
    // Items of a window listed before another of its kind took its place,
    // never asked about.
    std::vector<std::string> missed;
    std::vector<QMetaObject::Connection> counting;
    // What ran, as it was when it ran (a window's Close is gone with it).
    struct fired_action {
        const QAction* at;
        QString name;
        int tag;
        std::string id;
    };
    std::vector<fired_action> fired;
    text_note before;
} ks;

std::string row_key(const std::string& kind, const std::string& id) { return kind + " " + id; }

std::string keys_of(const QAction* a) { return a->shortcut().toString(QKeySequence::PortableText).toStdString(); }

void add_row(const std::string& kind, const std::string& id, const std::string& where, QAction* a)
{
    keyed_row r{kind, id, keys_of(a), where + " > " + kit_item_title(a), kit_action_validate(a), a, a->objectName(), -1};
    bool number = false;
    const int tag = a->data().toInt(&number);
    if (number && a->data().isValid()) r.tag = tag;
    for (const keyed_row& old : ks.rows)
        if (old.kind == r.kind && old.id == r.id) return;
    ks.rows.push_back(std::move(r));
}

// Every item of a menu and its submenus that shows a key, as when it opens.
void menu_rows(QMenu* m, const std::string& kind, const std::string& head, const std::string& where,
               std::vector<QAction*>* seen)
{
    emit m->aboutToShow();
    kit_menu_validate(m);
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (std::find(seen->begin(), seen->end(), a) != seen->end()) continue;
        seen->push_back(a);
        if (QMenu* sub = a->menu()) {
            menu_rows(sub, kind, head, where + " > " + kit_item_title(a), seen);
            continue;
        }
        if (!a->shortcut().isEmpty()) add_row(kind, head + kit_item_id(a), where, a);
    }
    emit m->aboutToHide();
}

std::string list_verb(const std::string& kind)
{
    QWidget* win = kit_window_front(kind.c_str());
    if (!win) kit_script_fail("no window of kind " + kind);
    // Listed again (another window of the kind): its items are pressed
    // afresh; those of the one before that no row asked about are kept
    // for `keyed left`.
    std::erase_if(ks.rows, [&](const keyed_row& r) {
        if (r.kind != kind) return false;
        const std::string key = row_key(r.kind, r.id);
        if (r.on && !ks.asked.count(key)) ks.missed.push_back(key);
        ks.asked.erase(key);
        return true;
    });
    win->raise();
    win->activateWindow();
    QApplication::setActiveWindow(win);
    std::vector<QAction*> seen;
    kit_window_menus(win, [&](QMenu* m, const std::string& head, const std::string& where, QAction*) {
        menu_rows(m, kind, head, where, &seen);
    });
    std::string out;
    for (const keyed_row& r : ks.rows)
        if (r.kind == kind) out += r.kind + " " + r.id + " " + r.keys + " (" + r.where + (r.on ? "" : ", off") + ")\n";
    return out;
}

text_note note_text()
{
    text_note n;
    n.view = qobject_cast<QsciScintilla*>(QApplication::focusWidget());
    if (!n.view) {
        // The focus may sit in the component's viewport.
        QWidget* f = QApplication::focusWidget();
        if (f) n.view = qobject_cast<QsciScintilla*>(f->parentWidget());
    }
    if (n.view) {
        n.text = n.view->text();
        n.view->getSelection(&n.from_line, &n.from_col, &n.to_line, &n.to_col);
    }
    n.clip = QApplication::clipboard()->text();
    return n;
}

void stop_counting()
{
    for (const QMetaObject::Connection& c : ks.counting) QObject::disconnect(c);
    ks.counting.clear();
}

void arm_verb()
{
    stop_counting();
    ks.fired.clear();
    std::set<QAction*> all;
    for (QWidget* w : QApplication::allWidgets()) {
        for (QAction* a : w->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) all.insert(a);
        for (QAction* a : w->actions()) all.insert(a);
    }
    for (QAction* a : qApp->findChildren<QAction*>()) all.insert(a);
    for (QAction* a : all) {
        if (a->isSeparator() || a->menu()) continue;
        ks.counting.push_back(QObject::connect(a, &QAction::triggered, qApp, [a] {
            for (const auto& f : ks.fired)
                if (f.at == a) return;
            bool number = false;
            const int tag = a->data().toInt(&number);
            ks.fired.push_back({a, a->objectName(), number && a->data().isValid() ? tag : -1, kit_item_id(a)});
        }));
    }
    // A copy must change the clipboard to show that it ran.
    ks.before = note_text();
    if (ks.before.view && ks.before.view->hasSelectedText()) {
        QApplication::clipboard()->setText(QStringLiteral("(before the key)"));
        ks.before.clip = QApplication::clipboard()->text();
    }
}

bool runs_row(const keyed_row& r, const keyed_state::fired_action& a)
{
    if (r.item && a.at == r.item) return true;
    if (r.item && kit_action_taken(r.item) == a.at) return true;
    // A copy of the item (a context menu's, gone with it) stands for the
    // action of its name and number.
    if (r.name.isEmpty() || a.name != r.name) return false;
    return r.tag < 0 || a.tag == r.tag;
}

std::string ran_verb(const std::string& kind, const std::string& id)
{
    const keyed_row* row = nullptr;
    for (const keyed_row& r : ks.rows)
        if (r.kind == kind && r.id == id) row = &r;
    // An item that shows no key there (or another one) is a row's fault,
    // said and passed over.
    if (!row) return kind + " " + id + ": shows no key there\n";
    ks.asked.insert(row_key(kind, id));
    stop_counting();
    bool ran = false;
    std::vector<std::string> others;
    for (const auto& a : ks.fired) {
        if (runs_row(*row, a)) ran = true;
        else others.push_back(a.id);
    }
    std::string out = kind + " " + id + " " + row->keys + ": ";
    std::string list;
    for (const std::string& o : others) list += (list.empty() ? "" : ", ") + o;
    if (ran) return out + (others.empty() ? "ran\n" : "ran, and also " + list + "\n");
    if (!others.empty()) return out + "not run; ran instead " + list + "\n";
    // No action ran: the focused text view may have taken the keys itself.
    const text_note after = note_text();
    std::string did;
    if (ks.before.view && ks.before.view == after.view) {
        // A change of the text moves the cursor with it, in the view's own
        // time: only a selection without one is told.
        if (after.text != ks.before.text) did += " text";
        else if (after.from_line != ks.before.from_line || after.from_col != ks.before.from_col ||
            after.to_line != ks.before.to_line || after.to_col != ks.before.to_col)
            did += " selection";
    }
    if (after.clip != ks.before.clip) did += " clipboard";
    return out + (did.empty() ? "nothing ran\n" : "no item ran; the text view changed its" + did + "\n");
}

void keyed_verb(const std::vector<std::string>& w)
{
    if (w.size() == 1 && w[0] == "arm") return arm_verb();
    if (w.size() == 3 && w[0] == "ran") return kit_script_say(ran_verb(w[1], w[2]));
    if (w.size() == 1 && w[0] == "left") {
        std::string out;
        for (const std::string& m : ks.missed) out += "keyed left: " + m + "\n";
        for (const keyed_row& r : ks.rows)
            if (r.on && !ks.asked.count(row_key(r.kind, r.id))) out += "keyed left: " + r.kind + " " + r.id + "\n";
        return kit_script_say(out.empty() ? "keyed left: none\n" : out);
    }
    if (w.size() == 1) return kit_script_say(list_verb(w[0]));
    kit_script_fail("keyed needs KIND, arm, ran KIND ID or left");
}

}  // namespace

void kit_keyed_start()
{
    if (ks.on) return;
    ks.on = true;
    kit_script_add_verb("keyed", keyed_verb);
}

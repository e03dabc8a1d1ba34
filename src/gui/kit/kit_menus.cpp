// A window's menus, found as a user finds them, and the verb `menus` that
// walks them (kit_menus.h).
#include "gui/kit/kit_menus.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <set>
#include <vector>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"

namespace {

constexpr char KIT_FORWARDS[] = "kitForwards";

// The widget a user clicks to work where a context menu came from: the
// nearest one with a name of the program's (not a part Qt names), the
// window short of it.
QWidget* mn_named_place(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_"))) return p;
    return nullptr;
}

// The context menu a press of the right button in the middle of w pops up,
// handed to fn and closed: a menu shown at once (popup) is there when the
// event has been sent; one run in a loop of its own (exec) is taken from
// inside that loop.
void mn_context_menu_of(QWidget* win, QWidget* w, const kit_menu_visit& fn, std::set<std::string>* menus)
{
    QWidget* place = mn_named_place(w);
    // Qt's own text fields (a combo box's, a search field's) pop up Qt's
    // own editing menu, from the field or from a part of it.
    if (!place || qobject_cast<QLineEdit*>(place) || qobject_cast<QAbstractSpinBox*>(place) || qobject_cast<QComboBox*>(place))
        return;
    const std::string head = "context/" + place->objectName().toStdString() + "/";
    auto take = [&](QMenu* m) {
        // A menu that two widgets pop up alike is handed over once.
        std::string sig = m->objectName().toStdString();
        for (QAction* a : m->actions())
            sig += "|" + a->objectName().toStdString() + "=" + a->shortcut().toString(QKeySequence::PortableText).toStdString();
        if (menus->insert(sig).second) fn(m, head, "context menu of " + place->objectName().toStdString(), nullptr);
        m->close();
    };
    bool taken = false;
    QTimer::singleShot(0, win, [&taken, take] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()); m && !taken) {
            taken = true;
            take(m);
        }
    });
    const QPoint at = kit_context_point(w);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()); m && !taken) {
        taken = true;
        take(m);
    }
    QApplication::processEvents();
}

// ---- the verb -------------------------------------------------------------------------------

struct mn_menu_row {
    std::string kind, id;
    bool on = false;
    QPointer<QAction> item;
    QString name;  // the item's object name, and its number (or -1)
    int tag = -1;
};

struct mn_fired_action {
    const QAction* at;
    QString name;
    int tag;
    std::string id;
};

struct mn_state {
    bool started = false;
    std::vector<mn_menu_row> rows;
    std::set<std::string> asked;
    // Armed: what ran, and the windows shown at the moment.
    bool armed = false;
    std::vector<QMetaObject::Connection> counting;
    std::set<const QAction*> counted;
    std::vector<mn_fired_action> fired;
    std::vector<QPointer<QWidget>> mn_shown_before;
    // Windows Escape was pressed in since arm, which the window manager's
    // close is for next.
    std::vector<QPointer<QWidget>> escaped;
    bool closing = false;  // the walk's own input to close a window goes on
    std::string picked;    // why the item last picked was not chosen, or ""
} mns;

std::string mn_row_key(const std::string& kind, const std::string& id) { return kind + " " + id; }

// Whether a is the action of m or of one of its submenus.
bool mn_in_menu(const QAction* a, const QMenu* m)
{
    for (QAction* x : m->actions()) {
        if (x == a) return true;
        if (x->menu() && x->menu() != m && mn_in_menu(a, x->menu())) return true;
    }
    return false;
}

bool mn_is_key(const std::string& t)
{
    static const QRegularExpression key(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+(\\.[A-Z]+)?$"));
    return key.match(QString::fromStdString(t)).hasMatch();
}

// What is wrong with a forwarded item as its menu shows it, or "".
std::string mn_forward_fault(QAction* item, const QMenu* top)
{
    QAction* t = kit_action_taken(item);
    if (!t) return "stands for no action";
    if (t == item) return "stands for itself";
    if (mn_in_menu(t, top)) return "stands for an item of its own menu";
    const bool shown_on = item->isEnabled();
    const bool target_on = kit_action_validate(t);
    if (shown_on != target_on) return shown_on ? "on while its target is off" : "off while its target is on";
    return {};
}

struct mn_listing {
    QWidget* win = nullptr;
    bool faults_only = false;  // the items' lines left out
    std::string kind, out;
    int items = 0, forwarded = 0, faults = 0;
    std::vector<QAction*> seen;
};

// Whether a lives in a menu (an item, not a window's own command).
bool mn_in_some_menu(const QAction* a)
{
    for (QObject* p = a->parent(); p; p = p->parent())
        if (qobject_cast<QMenu*>(p) || qobject_cast<QMenuBar*>(p)) return true;
    return false;
}

// The window's own action (not an item of a menu) of the item's name and
// number, or null.
QAction* mn_same_named(QWidget* win, const QAction* item)
{
    if (item->objectName().isEmpty()) return nullptr;
    for (QAction* a : win->findChildren<QAction*>(item->objectName()))
        if (a != item && !mn_in_some_menu(a) && a->data() == item->data()) return a;
    return nullptr;
}

void mn_list_menu(mn_listing& l, QMenu* m, QMenu* top, const std::string& head, const std::string& via, const std::string& where,
               bool context, const QAction* opener)
{
    // A context menu is read as it shows, before anything validates it
    // again: an item shown on must be on. One standing for another action
    // is checked against it; any other that shares its name and number
    // with an action of the window copies it, and must be on as it is.
    if (context)
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible() || a->menu()) continue;
            std::string f;
            if (a->property(KIT_FORWARDS).toBool()) {
                ++l.forwarded;
                f = mn_forward_fault(a, top);
            } else if (QAction* same = mn_same_named(l.win, a)) {
                if (a->isEnabled() != kit_action_validate(same))
                    f = a->isEnabled() ? "on while the window's own action is off" : "off while the window's own action is on";
            }
            if (!f.empty()) {
                ++l.faults;
                l.out += "fault: " + l.kind + " " + head + kit_item_id(a) + " (" + where + " > " + kit_item_title(a) + ") " + f + "\n";
            }
        }
    emit m->aboutToShow();
    kit_menu_validate(m);
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        if (std::find(l.seen.begin(), l.seen.end(), a) != l.seen.end()) continue;
        l.seen.push_back(a);
        if (QMenu* sub = a->menu()) {
            std::string name = sub->objectName().isEmpty() ? "(" + kit_item_title(a) + ")" : sub->objectName().toStdString();
            if (name.find(' ') != std::string::npos) name = "\"" + name + "\"";
            mn_list_menu(l, sub, top, head, via + " " + name, where + " > " + kit_item_title(a), context, opener);
            continue;
        }
        ++l.items;
        const std::string id = head + kit_item_id(a);
        const std::string title = kit_item_title(a);
        // An id that holds a blank is quoted, as a session names it.
        const std::string shown_id = id.find(' ') == std::string::npos ? id : "\"" + id + "\"";
        std::string line = l.kind + " " + shown_id + (via.empty() ? "" : " via" + via);
        // A toolbar's pop-up drops down from the button of its action.
        if (opener) line += " from " + (opener->objectName().isEmpty() ? "(" + kit_item_title(opener) + ")" : opener->objectName().toStdString());
        line += " (" + where + " > " + title + ")";
        if (mn_is_key(title)) {
            ++l.faults;
            l.out += "fault: " + l.kind + " " + shown_id + " is titled by a text key\n";
        }
        const bool on = a->isEnabled();
        if (!on) line += " off";
        // Another window's action runs it while this one is in front.
        if (kit_action_taken(a)) line += " taken";
        if (a->isCheckable()) line += a->isChecked() ? " checked" : " unchecked";
        if (a->actionGroup() && a->actionGroup()->isExclusive()) line += " radio";
        if (!l.faults_only) l.out += line + "\n";
        bool number = false;
        const int tag = a->data().toInt(&number);
        mn_menu_row r{l.kind, id, on, a, a->objectName(), number && a->data().isValid() ? tag : -1};
        std::erase_if(mns.rows, [&](const mn_menu_row& old) { return old.kind == r.kind && old.id == r.id; });
        mns.rows.push_back(std::move(r));
    }
    emit m->aboutToHide();
}

std::string mn_list_verb(const std::string& kind, bool faults_only)
{
    QWidget* win = kit_window_front(kind.c_str());
    if (!win) kit_script_fail("no window of kind " + kind);
    // The window is made the key window: what its items act on.
    kit_bring_front(win);
    mn_listing l;
    l.kind = kind;
    l.win = win;
    l.faults_only = faults_only;
    kit_window_menus(win, [&l](QMenu* m, const std::string& head, const std::string& where, QAction* opener) {
        // An item two menus share (the bar's and a toolbar's pop-up) is
        // listed in each, as a user finds it in each.
        l.seen.clear();
        mn_list_menu(l, m, m, head, "", where, head.rfind("context/", 0) == 0, opener);
    });
    l.out += "menus " + kind + ": " + std::to_string(l.items) + " items, " + std::to_string(l.forwarded) +
             " standing for others, " + std::to_string(l.faults) + " faults\n";
    return l.out;
}

void mn_note_fired(QAction* a)
{
    // What the walk's own closing input runs (a window's Escape) is not
    // the item's doing.
    if (mns.closing) return;
    for (const auto& f : mns.fired)
        if (f.at == a) return;
    bool number = false;
    const int tag = a->data().toInt(&number);
    mns.fired.push_back({a, a->objectName(), number && a->data().isValid() ? tag : -1, kit_item_id(a)});
}

void mn_count_action(QAction* a)
{
    if (!a || a->isSeparator() || a->menu() || mns.counted.count(a)) return;
    mns.counted.insert(a);
    mns.counting.push_back(QObject::connect(a, &QAction::triggered, qApp, [a] { mn_note_fired(a); }));
    QObject::connect(a, &QObject::destroyed, qApp, [a] { mns.counted.erase(a); });
}

// A menu shown after arm (a context menu is made as it opens): its items
// are counted too.
struct mn_menu_show_watch : QObject {
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* m = mns.armed ? qobject_cast<QMenu*>(o) : nullptr;
        if (!m) return false;
        if (e->type() == QEvent::Show)
            for (QAction* a : m->actions()) mn_count_action(a);
        // An item chosen, noted as it is chosen: what it runs may take its
        // menu away with it before its other receivers hear it.
        const bool chosen =
            (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) ||
            (e->type() == QEvent::KeyPress &&
             (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter));
        if (QAction* a = chosen ? m->activeAction() : nullptr; a && a->isEnabled() && !a->menu() && !a->isSeparator())
            mn_note_fired(a);
        return false;
    }
};

void mn_stop_counting()
{
    for (const QMetaObject::Connection& c : mns.counting) QObject::disconnect(c);
    mns.counting.clear();
    mns.counted.clear();
}

bool mn_is_window_of_note(const QWidget* w)
{
    return w->isWindow() && w->isVisible() && !qobject_cast<const QMenu*>(w) && w->windowType() != Qt::ToolTip &&
           w->windowType() != Qt::Popup && w->windowType() != Qt::SplashScreen;
}

void mn_arm_verb()
{
    mn_stop_counting();
    mns.fired.clear();
    mns.escaped.clear();
    mns.picked.clear();
    mns.armed = true;
    static bool watching = false;
    if (!watching) {
        qApp->installEventFilter(new mn_menu_show_watch);
        watching = true;
    }
    for (QWidget* w : QApplication::allWidgets()) {
        for (QAction* a : w->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) mn_count_action(a);
        for (QAction* a : w->actions()) mn_count_action(a);
    }
    for (QAction* a : qApp->findChildren<QAction*>()) mn_count_action(a);
    mns.mn_shown_before.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (mn_is_window_of_note(w)) mns.mn_shown_before.emplace_back(w);
    // A question with no answer queued is dismissed as a user dismisses it.
    kit_answer_fallback_user_input([](QWidget* box) { kit_script_x_answer(box, "key", "Escape"); });
}

bool mn_runs_row(const mn_menu_row& r, const mn_fired_action& a)
{
    if (r.item && a.at == r.item) return true;
    if (r.item && kit_action_taken(r.item) == a.at) return true;
    // A copy of the item (a context menu's, made anew each time it opens)
    // stands for the action of its name and number.
    if (r.name.isEmpty() || a.name != r.name) return false;
    return r.tag < 0 || a.tag == r.tag;
}

const mn_menu_row* mn_row(const std::string& kind, const std::string& id)
{
    for (const mn_menu_row& r : mns.rows)
        if (r.kind == kind && r.id == id) return &r;
    return nullptr;
}

// pick KIND ID: the item clicked in the menus that show, where it shows
// and is on; else the menus closed by Escape, one press a menu, and the
// row's `ran` says why nothing ran.
void mn_pick_verb(const std::string& kind, const std::string& id)
{
    const mn_menu_row* row = mn_row(kind, id);
    if (!row) kit_script_fail("menus pick: " + kind + " " + id + " is not listed");
    std::string path = "popup/" + row->name.toStdString();
    if (row->tag >= 0) path += ":" + std::to_string(row->tag);
    auto* a = qobject_cast<QAction*>(kit_object_find(path, nullptr));
    QMenu* in = nullptr;
    if (a)
        for (QObject* owner : a->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(owner); m && m->isVisible()) in = m;
    mns.picked = !a || !in ? "not in the menu when chosen" : !a->isVisible() ? "hidden when chosen"
                             : !a->isEnabled()               ? "off when chosen"
                                                             : std::string();
    if (mns.picked.empty()) return kit_script_x_click(in, in->actionGeometry(a).center(), 1);
    for (int n = 0; n < 8 && QApplication::activePopupWidget(); ++n) {
        QWidget* pop = QApplication::activePopupWidget();
        kit_script_x_move(pop, pop->rect().center());
        kit_script_x_key("Escape");
    }
}

std::string mn_ran_verb(const std::string& kind, const std::string& id)
{
    const mn_menu_row* row = mn_row(kind, id);
    if (!row) return kind + " " + id + ": not listed\n";
    mns.asked.insert(mn_row_key(kind, id));
    const std::string picked = mns.picked;
    mns.picked.clear();
    if (!picked.empty()) {
        mns.fired.clear();
        return kind + " " + id + ": " + picked + "\n";
    }
    bool ran = false;
    std::string others;
    for (const mn_fired_action& a : mns.fired) {
        if (mn_runs_row(*row, a)) ran = true;
        else others += (others.empty() ? "" : ", ") + a.id;
    }
    mns.fired.clear();
    const std::string head = kind + " " + id + ": ";
    if (ran) return head + (others.empty() ? "ran\n" : "ran, and also " + others + "\n");
    return head + (others.empty() ? "nothing ran\n" : "not run; ran instead " + others + "\n");
}

std::string mn_window_name(const QWidget* w)
{
    const std::string kind = kit_window_kind(w);
    if (!kind.empty()) return kind;
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className()) : w->objectName().toStdString();
}

bool mn_shown_before(const QWidget* w)
{
    return std::any_of(mns.mn_shown_before.begin(), mns.mn_shown_before.end(), [w](const QPointer<QWidget>& p) { return p == w; });
}

// The innermost window shown since arm: an open menu, the modal window on
// top, else the newest other one.
QWidget* mn_innermost_new()
{
    if (QWidget* pop = QApplication::activePopupWidget()) return pop;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (mn_is_window_of_note(w) && !mn_shown_before(w)) found = w;
    return found;
}

std::string mn_close_verb()
{
    QWidget* w = mn_innermost_new();
    if (!w) return {};
    const std::string name = mn_window_name(w);
    const bool again = std::any_of(mns.escaped.begin(), mns.escaped.end(), [w](const QPointer<QWidget>& p) { return p == w; });
    // A menu, and every window the first time, by Escape pressed with the
    // pointer over it (a window manager may give the keys to the window
    // under the pointer); a window Escape left, by the window manager's
    // close.
    const QPointer<QWidget> guard(w);
    mns.closing = true;
    const bool by_escape = qobject_cast<QMenu*>(w) || !again;
    if (by_escape) {
        mns.escaped.emplace_back(w);
        kit_script_x_move(w, w->rect().center());
        kit_script_x_key("Escape");
    } else {
        kit_script_x_close(w);
    }
    // A window that fades out is gone once its fade has ended.
    kit_script_animations_end();
    mns.closing = false;
    return "closed " + name + (by_escape ? " by Escape" : " by the window manager") +
           (guard && guard->isVisible() ? ": it stays\n" : "\n");
}

std::string mn_open_verb()
{
    std::string out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (mn_is_window_of_note(w) && !mn_shown_before(w)) out += "still open: " + mn_window_name(w) + "\n";
    return out;
}

void mn_menus_verb(const std::vector<std::string>& w)
{
    if (w.size() == 1 && w[0] == "arm") return mn_arm_verb();
    if (w.size() == 3 && w[0] == "ran") return kit_script_say(mn_ran_verb(w[1], w[2]));
    if (w.size() == 3 && w[0] == "pick") return mn_pick_verb(w[1], w[2]);
    if (w.size() == 1 && w[0] == "close") return kit_script_say(mn_close_verb());
    if (w.size() == 1 && w[0] == "open") return kit_script_say(mn_open_verb());
    if (!w.empty() && w[0] == "left" && (w.size() == 1 || w[1] == "except")) {
        // left except ID...: but for the items whose ids begin so (menus
        // a session walks with one window only).
        const auto excepted = [&w](const std::string& id) {
            for (size_t i = 2; i < w.size(); ++i)
                if (id.rfind(w[i], 0) == 0) return true;
            return false;
        };
        std::string out;
        for (const mn_menu_row& r : mns.rows)
            if (r.on && !mns.asked.count(mn_row_key(r.kind, r.id)) && !excepted(r.id))
                out += "menus left: " + r.kind + " " + r.id + "\n";
        return kit_script_say(out.empty() ? "menus left: none\n" : out);
    }
    if (w.size() == 1) return kit_script_say(mn_list_verb(w[0], false));
    if (w.size() == 2 && w[1] == "faults") return kit_script_say(mn_list_verb(w[0], true));
    kit_script_fail("menus needs KIND [faults], arm, pick KIND ID, ran KIND ID, close, open or left [except ID...]");
}

}  // namespace

std::string kit_item_title(const QAction* a)
{
    QString t = a->text();
    t = t.left(t.indexOf(QLatin1Char('\t')));
    t.remove(QLatin1Char('&'));
    return t.toStdString();
}

std::string kit_item_id(const QAction* a)
{
    std::string s = a->objectName().isEmpty() ? "(" + kit_item_title(a) + ")" : a->objectName().toStdString();
    bool number = false;
    const int tag = a->data().toInt(&number);
    if (number && a->data().isValid()) s += ":" + std::to_string(tag);
    return s;
}

void kit_window_menus(QWidget* win, const kit_menu_visit& fn)
{
    if (QMenuBar* bar = kit_menu_bar())
        for (QAction* t : bar->actions())
            if (t->isVisible() && t->menu())
                fn(t->menu(), "menu/" + t->menu()->objectName().toStdString() + "/", kit_item_title(t), nullptr);
    for (QToolBar* tb : win->findChildren<QToolBar*>()) {
        if (!tb->isVisible()) continue;
        const std::string head = "toolbar/" + tb->objectName().toStdString() + "/";
        for (QAction* item : tb->actions()) {
            auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(item));
            QAction* a = qobject_cast<QWidgetAction*>(item) && button ? button->defaultAction() : item;
            if (!a) continue;
            kit_action_validate(a);
            if (QMenu* pop = a->menu() ? a->menu() : button ? button->menu() : nullptr)
                fn(pop, head, "toolbar " + tb->objectName().toStdString() + " > " + kit_item_title(a), a);
        }
    }
    // Qt's own text fields and scroll bars pop up Qt's own menus. (A menu
    // asked for may take widgets away as it goes, a menu before it among
    // them: each is looked at only while it lives.)
    std::set<std::string> menus;
    std::vector<QPointer<QWidget>> widgets;
    for (QWidget* w : win->findChildren<QWidget*>()) widgets.emplace_back(w);
    for (const QPointer<QWidget>& guard : widgets) {
        QWidget* w = guard.data();
        if (!w || !w->isVisible() || w->window() != win || qobject_cast<QMenu*>(w) || qobject_cast<QLineEdit*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QScrollBar*>(w))
            continue;
        if (w->contextMenuPolicy() == Qt::NoContextMenu || w->contextMenuPolicy() == Qt::PreventContextMenu) continue;
        // A scroll area answers the press in its viewport.
        if (qobject_cast<QAbstractScrollArea*>(w)) continue;
        mn_context_menu_of(win, w, fn, &menus);
    }
}

QPoint kit_context_point(QWidget* w)
{
    // An item view's menu is the one of its first row, where it has rows
    // in sight (its middle may lie below the last).
    if (auto* view = w->parentWidget() ? qobject_cast<QAbstractItemView*>(w->parentWidget()) : nullptr;
        view && view->viewport() == w && view->model() && view->model()->rowCount() > 0) {
        const QRect r = view->visualRect(view->model()->index(0, 0));
        if (r.isValid() && w->rect().contains(r.center())) return {w->width() / 2, r.center().y()};
    }
    return w->rect().center();
}

QAction* kit_menu_forward(QMenu* menu, QAction* target, const QString& title)
{
    if (!menu || !target || mn_in_menu(target, menu)) return nullptr;
    QAction* a = menu->addAction(title);
    a->setObjectName(target->objectName());
    if (target->data().isValid()) a->setData(target->data());
    a->setProperty(KIT_FORWARDS, true);
    // Off once the target is gone.
    kit_action_set_validator(a, [](QAction*) { return false; });
    kit_action_takeover(a, [t = QPointer<QAction>(target)] { return t.data(); });
    kit_action_validate(a);
    return a;
}

void kit_menus_start()
{
    if (mns.started) return;
    mns.started = true;
    kit_script_add_verb("menus", mn_menus_verb);
}

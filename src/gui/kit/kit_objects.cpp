/*
 * Keeps one registry of the program's windows, its menu bar, the rules that enable its actions and
 * the hooks a scripted session uses. Windows are entered by kind and found again by kind or
 * through a finder; a script's path is resolved against these tables and the live Qt objects. An
 * action is validated through the action that takes it over when one answers, and otherwise by its
 * own validator and the needs rule, so menus, toolbars and takeovers decide alike. Widgets are
 * held by guarded pointers, actions by raw ones whose entries are erased when the action is
 * destroyed.
 */
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_titles.h"

#include <unordered_map>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "gui/kit/kit_dialog_files.h"

namespace {
// The guarded pointer turns null when the widget is destroyed, so nobody has to unregister a
// window; registry_prune drops the entry later.
struct registered_window {
    std::string kind;
    QPointer<QWidget> w;
};
struct object_registry {
    std::vector<registered_window> windows;  // front first
    std::set<std::string> kinds_opened;      // every kind a window was registered under
    QPointer<QMenuBar> bar;
    std::vector<std::function<void(QMenuBar*)>> bar_observers;
    // Keyed by the item's address, with its takers in the order they were added. The entry has to
    // go with the item, or a new action at the same address would inherit its takers.
    std::unordered_map<QAction*, std::vector<std::function<QAction*()>>> takers;
    std::map<QAction*, std::function<bool(QAction*)>> validators;
    std::map<std::string, kit_script_kind> kinds;
    std::map<std::string, std::function<QWidget*(const std::string&)>> window_finders;
    std::map<std::string, std::function<std::string(const std::vector<std::string>&)>> verbs;
} objects;

// Runs before each use of the window list, so the searches and front() meet live widgets only.
void registry_prune()
{
    std::erase_if(objects.windows, [](const registered_window& r) { return r.w.isNull(); });
}

QAction* action_in(const QList<QAction*>& list, const std::string& name, const int* tag)
{
    for (QAction* a : list) {
        // An item without data would read as 0 through toInt, so isValid keeps tag 0 from matching
        // an item that carries no tag.
        if (a->objectName().toStdString() == name && (!tag || (a->data().isValid() && a->data().toInt() == *tag)))
            return a;
        // Depth first: a submenu is searched before the items that follow it, so of two equal
        // names the earlier in menu order wins.
        if (a->menu())
            if (QAction* found = action_in(a->menu()->actions(), name, tag)) return found;
    }
    return nullptr;
}

QMenu* menu_named(const std::string& name)
{
    // A menu can be a top-level widget itself or a child of one, so both are tried; the first of
    // that name wins.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(top); m && m->objectName().toStdString() == name) return m;
        for (QMenu* m : top->findChildren<QMenu*>())
            if (m->objectName().toStdString() == name) return m;
    }
    return nullptr;
}
}  // namespace

void kit_window_register(const char* kind, QWidget* w)
{
    registry_prune();
    // A window registered again moves to the front instead of standing twice. Under another kind
    // it loses the old one here, while kinds_opened keeps both.
    std::erase_if(objects.windows, [w](const registered_window& r) { return r.w == w; });
    objects.windows.insert(objects.windows.begin(), {kind, w});
    objects.kinds_opened.insert(kind);
}

bool kit_window_kind_opened(const char* kind) { return objects.kinds_opened.contains(kind); }

QWidget* kit_window_front(const char* kind)
{
    registry_prune();
    // The active window wins over a later registered one. With A registered before B, both of the
    // kind, the answer is A while A is active, and B while a window of another kind is.
    QWidget* active = QApplication::activeWindow();
    for (const registered_window& r : objects.windows)
        if (r.kind == kind && r.w == active) return r.w;
    for (const registered_window& r : objects.windows)
        if (r.kind == kind) return r.w;
    return nullptr;
}

std::string kit_window_kind(const QWidget* w)
{
    registry_prune();
    for (const registered_window& r : objects.windows)
        if (r.w == w) return r.kind;
    return {};
}

QWidget* kit_window_registered_front()
{
    registry_prune();
    return objects.windows.empty() ? nullptr : objects.windows.front().w.data();
}

void kit_set_menu_bar(QMenuBar* bar)
{
    // Stored before the observers run, so one that calls kit_menu_bar gets the new bar. A null bar
    // is stored and nothing more happens.
    objects.bar = bar;
    if (bar) kit_front_watch(bar);
    if (bar) kit_titles_watch();
    if (bar)
        for (const auto& fn : objects.bar_observers) fn(bar);
}

void kit_menu_bar_observe(std::function<void(QMenuBar*)> fn)
{
    if (objects.bar) fn(objects.bar);
    // Kept even when fn has just run: a bar set later is handed to it as well.
    objects.bar_observers.push_back(std::move(fn));
}
QMenuBar* kit_menu_bar() { return objects.bar; }

QObject* kit_object_find(const std::string& path, std::string* why)
{
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    if (head == "menu") {
        // menu/NAME/ITEM: the item of that object name in the menu or its
        // submenus; ITEM:TAG the one of them that carries the tag.
        const size_t item = rest.find('/');
        if (QMenu* m = menu_named(rest.substr(0, item))) {
            if (item == std::string::npos) return m;
            std::string name = rest.substr(item + 1);
            int tag = 0;
            // For "menu/edit/cut:3" the name becomes "cut" and tagp points at 3; for
            // "menu/edit/cut" tagp is null and any item named "cut" matches.
            const int* tagp = kit_split_tag(&name, &tag);
            if (QAction* a = action_in(m->actions(), name, tagp)) return a;
            if (why) *why = "no item " + rest.substr(item + 1) + " in menu " + rest.substr(0, item);
            return nullptr;
        }
        if (why) *why = "no menu " + rest.substr(0, item);
        return nullptr;
    }
    if (head == "popup") {
        // popup/NAME[:TAG]: the item, or the submenu, of that object name in
        // the menus that show (a context menu and the submenus open in it),
        // the one opened last first.
        std::string name = rest;
        int tag = 0;
        const int* tagp = kit_split_tag(&name, &tag);
        std::vector<QMenu*> shown;
        // The active popup goes in first, so its items win over equal names in the other visible
        // menus; the find below keeps it from being listed twice.
        if (auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget())) shown.push_back(top);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible() && std::find(shown.begin(), shown.end(), m) == shown.end())
                shown.push_back(m);
        // (In a shown menu or in the submenus it holds.)
        std::function<QObject*(QMenu*)> in = [&](QMenu* m) -> QObject* {
            for (QAction* a : m->actions()) {
                // An entry that opens a submenu is matched by the submenu's own object name, and
                // only without a tag; the answer is the menu, not the action that opens it.
                if (a->menu() && !tagp && a->menu()->objectName().toStdString() == name) return a->menu();
                if (!a->menu() && a->objectName().toStdString() == name &&
                    (!tagp || (a->data().isValid() && a->data().toInt() == *tagp)))
                    return a;
            }
            // Submenus are entered only once this level has no match, so an item directly in the
            // menu wins over one nested deeper.
            for (QAction* a : m->actions())
                if (a->menu() && a->menu() != m)
                    if (QObject* o = in(a->menu())) return o;
            return nullptr;
        };
        for (QMenu* m : shown)
            if (QObject* o = in(m)) return o;
        if (why) *why = "no item " + rest + " in a menu shown";
        return nullptr;
    }
    if (head == "alert" && rest.empty()) {
        if (QObject* last = QApplication::activeModalWidget()) return last;
    }
    if (head == "alert") {
        // alert/TITLE: the button of that title of the alert shown.
        if (QWidget* shown = QApplication::activeModalWidget())
            for (QAbstractButton* b : shown->findChildren<QAbstractButton*>())
                if (b->text().remove(QLatin1Char('&')).toStdString() == rest) return b;
        if (why) *why = "no button " + rest + " in an alert shown";
        return nullptr;
    }
    QWidget* w = nullptr;
    std::string kind = head;
    if (const size_t colon = head.find(':'); colon != std::string::npos) {
        kind = head.substr(0, colon);
        // "graph:Data1" asks the finder of kind "graph" for "Data1". With no such finder w stays
        // null, and the path fails as an unknown window.
        if (auto f = objects.window_finders.find(kind); f != objects.window_finders.end()) w = f->second(head.substr(colon + 1));
    } else {
        w = kit_window_front(head.c_str());
    }
    if (!w) {
        if (why) *why = "no window " + head;
        return nullptr;
    }
    if (rest.empty()) return w;
    // The kind's own finder goes first; when it answers null the search falls through to the
    // children by object name.
    if (auto k = objects.kinds.find(kind); k != objects.kinds.end() && k->second.find)
        if (QObject* o = k->second.find(w, rest)) return o;
    for (QObject* o : w->findChildren<QObject*>())
        if (o->objectName().toStdString() == rest) return o;
    if (why) *why = "no object " + rest + " in window " + head;
    return nullptr;
}

QAction* kit_action_find(const std::string& name, const int* tag)
{
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        if (QAction* a = action_in(popup->actions(), name, tag)) return a;
    if (QWidget* key = kit_key_window()) {
        for (QAction* a : key->findChildren<QAction*>())
            if (a->objectName().toStdString() == name && (!tag || (a->data().isValid() && a->data().toInt() == *tag)))
                return a;
    }
    if (objects.bar)
        if (QAction* a = action_in(objects.bar->actions(), name, tag)) return a;
    return nullptr;
}

QAction* kit_bar_action(const char* name) { return objects.bar ? action_in(objects.bar->actions(), name, nullptr) : nullptr; }

void kit_action_set_validator(QAction* a, std::function<bool(QAction*)> fn)
{
    objects.validators[a] = std::move(fn);
    // The map holds a raw address, so the entry is erased with the action; a later action at that
    // address would otherwise be enabled by a stale rule.
    QObject::connect(a, &QObject::destroyed, [a] { objects.validators.erase(a); });
}

QAction* kit_window_action(QWidget* window, QObject* owner, const char* name, const QKeySequence& keys,
                           std::function<bool(QAction*)> validate, std::function<void()> fn)
{
    auto* a = new QAction(QString::fromLatin1(name), window);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    kit_action_set_validator(a, std::move(validate));
    // With owner as context, Qt drops the connection when owner is destroyed, so fn may use
    // owner's data although the action belongs to the window.
    QObject::connect(a, &QAction::triggered, owner, [fn = std::move(fn)] { fn(); });
    // The shortcut works only once the action is added to a widget; being its child is not enough.
    window->addAction(a);
    return a;
}

void kit_close_shortcuts(QAction* close, QAction* close_tab, bool several_tabs)
{
    close->setShortcut(QKeySequence(several_tabs ? QStringLiteral("Ctrl+Shift+W") : QStringLiteral("Ctrl+W")));
    // With one tab the tab action loses its keys, because two enabled actions sharing Ctrl+W in
    // one window would be ambiguous to Qt and neither would run.
    close_tab->setShortcut(several_tabs ? QKeySequence(QStringLiteral("Ctrl+W")) : QKeySequence());
}

void kit_action_takeover(QAction* item, std::function<QAction*()> target)
{
    auto& list = objects.takers[item];
    // Read before the push: only the first taker connects the signals. A connection for each taker
    // would trigger the target several times on one click.
    const bool first = list.empty();
    list.push_back(std::move(target));
    if (!first) return;
    QObject::connect(item, &QObject::destroyed, [item] { objects.takers.erase(item); });
    QObject::connect(item, &QAction::triggered, item, [item] {
        // Validated again: what the target works on may have changed since the menu opened.
        if (QAction* t = kit_action_taken(item); t && kit_action_validate(t)) t->trigger();
    });
}

QAction* kit_action_taken(QAction* item)
{
    const auto it = objects.takers.find(item);
    if (it == objects.takers.end()) return nullptr;
    // The first taker that answers an action wins. An answer of the item itself is passed over, as
    // validating or triggering it would recurse without end.
    for (const auto& fn : it->second)
        if (QAction* t = fn(); t && t != item) return t;
    return nullptr;
}

bool kit_action_validate(QAction* a)
{
    if (QAction* t = kit_action_taken(a)) {
        // Recursive, so a target that is itself taken over follows its own taker. The item's own
        // validator is not asked while it is taken.
        a->setEnabled(kit_action_validate(t));
        // An item off by a rule of the action that takes it over says why.
        const QString why = t->property("unavailable").toString();
        // Written only on a change, since validation runs often. An empty reason clears the
        // property and both tips, so an old explanation does not stay on the item.
        if (why != a->property("unavailable").toString()) {
            a->setProperty("unavailable", why.isEmpty() ? QVariant() : QVariant(why));
            a->setToolTip(why);
            a->setStatusTip(why);
            for (QObject* owner : a->associatedObjects())
                if (auto* m = qobject_cast<QMenu*>(owner)) m->setToolTipsVisible(true);
        }
        return a->isEnabled();
    }
    auto it = objects.validators.find(a);
    if (it != objects.validators.end()) a->setEnabled(it->second(a));
    // An item whose need is not met (a dialog file, a model) is off whatever else holds.
    if (!kit_needs_rule(a)) a->setEnabled(false);
    return a->isEnabled();
}

void kit_menu_validate(QMenu* m)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) kit_menu_validate(a->menu());
        else kit_action_validate(a);
    }
}

void kit_toolbar_keep_validated(QToolBar* tb)
{
    // A child of the toolbar, so the timer ends with it. Every 250 ms makes four validations a
    // second, skipped while the toolbar is hidden.
    auto* t = new QTimer(tb);
    t->setObjectName("toolbarValidation");
    t->setInterval(250);
    QObject::connect(t, &QTimer::timeout, tb, [tb] {
        if (!tb->isVisible()) return;
        for (QAction* a : tb->actions()) {
            if (a->isSeparator()) continue;
            // A widget action only wraps the button; what the user runs is the button's default
            // action, so that one is validated.
            if (qobject_cast<QWidgetAction*>(a)) {
                if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(a)); b && b->defaultAction())
                    kit_action_validate(b->defaultAction());
                continue;
            }
            kit_action_validate(a);
        }
    });
    t->start();
}

void kit_script_kind_add(const char* head, kit_script_kind kind) { objects.kinds[head] = std::move(kind); }

void kit_script_window_add(const char* kind, std::function<QWidget*(const std::string& arg)> find)
{
    objects.window_finders[kind] = std::move(find);
}

bool kit_script_kind_state(QObject* o, std::string* out)
{
    // Rows are asked in the alphabetical order of their heads, and the first that answers true
    // ends the search; a row without a state function is passed over.
    for (const auto& [head, k] : objects.kinds)
        if (k.state && k.state(o, out)) return true;
    return false;
}

bool kit_script_kind_pick(QObject* o, int n, std::string* why)
{
    for (const auto& [head, k] : objects.kinds)
        if (k.pick && k.pick(o, n, why)) return true;
    return false;
}

namespace {
std::vector<kit_script_click_fn>& kit_click_placers()
{
    // Built on first use, so kit_script_click_add also works while other files' static objects are
    // still being constructed.
    static std::vector<kit_script_click_fn> placers;
    return placers;
}
}  // namespace

void kit_script_click_add(kit_script_click_fn fn) { kit_click_placers().push_back(std::move(fn)); }

bool kit_script_click_place(QWidget* w, const std::vector<std::string>& words, QPoint* at, Qt::KeyboardModifiers* mods)
{
    // Placers are asked in the order they were added, and the first to answer true decides the
    // click.
    for (const auto& fn : kit_click_placers())
        if (fn(w, words, at, mods)) return true;
    return false;
}

void kit_script_verb_add(const char* verb, std::function<std::string(const std::vector<std::string>&)> run)
{
    objects.verbs[verb] = std::move(run);
}

const std::function<std::string(const std::vector<std::string>&)>* kit_script_verb(const std::string& verb)
{
    auto it = objects.verbs.find(verb);
    // Points into the map, whose nodes stay put when other verbs are added; adding the same verb
    // again replaces the function behind the pointer.
    return it == objects.verbs.end() ? nullptr : &it->second;
}

const int* kit_split_tag(std::string* name, int* tag)
{
    // Only a number is a tag: a name may hold a colon of its own ("cut:").
    const size_t colon = name->rfind(':');
    if (colon == std::string::npos) return nullptr;
    // Skips one minus sign so that negative tags pass: "item:-2" leaves "2" to check and gives the
    // tag -2. "cut:" leaves nothing and is no tag.
    const std::string digits = name->substr(colon + 1 + (name->compare(colon + 1, 1, "-") == 0));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    *tag = atoi(name->c_str() + colon + 1);
    // Only the last colon splits, so "a:b:2" becomes "a:b" with tag 2. On the null returns above,
    // name and tag are untouched.
    name->erase(colon);
    return tag;
}

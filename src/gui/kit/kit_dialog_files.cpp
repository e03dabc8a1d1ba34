#include "gui/kit/kit_dialog_files.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <algorithm>
#include <map>

#include "core/strutil.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"

namespace {

struct marked_item {
    kit_need_fn need;
    // The tips the item shows while its need is met.
    QString tool_tip, status_tip;
    bool has_tool_tip = false;
};

struct marked_widget {
    std::string place;
    kit_need_fn need;
    // The tip it shows while its need is met, and whether the rule has
    // turned it off.
    QString tool_tip;
    bool off = false;
};

struct dialog_files_state {
    std::map<QAction*, marked_item> items;
    std::map<QWidget*, marked_widget> widgets;
    std::vector<std::function<std::vector<kit_dialog_entry>()>> sources;
} files;

kit_need dialog_need(const std::string& file)
{
    if (file.empty()) return {};
    return {file + ".dlg", kit_dialog_file_missing(file)};
}

// The chain from a menu of the bar down to m (empty when m is not shown
// from the bar).
std::vector<QMenu*> bar_chain(QMenu* m)
{
    std::vector<QMenu*> chain;
    for (QMenu* up = m; up; up = qobject_cast<QMenu*>(up->parentWidget())) chain.insert(chain.begin(), up);
    QMenuBar* bar = kit_menu_bar();
    if (!bar || !bar->actions().contains(chain.front()->menuAction())) return {};
    return chain;
}

std::string window_name(QWidget* w)
{
    const std::string kind = kit_window_kind(w->window());
    return kind.empty() ? w->window()->objectName().toStdString() : kind;
}

// The items of the bar's menus of that object name: a window's action that
// the bar offers through an item of its own.
void bar_items_named(const QString& name, std::vector<std::string>* out)
{
    QMenuBar* bar = kit_menu_bar();
    if (!bar || name.isEmpty()) return;
    for (QAction* top : bar->actions())
        if (QMenu* m = top->menu())
            for (QAction* a : m->actions())
                if (a->objectName() == name) out->push_back("menu/" + m->objectName().toStdString() + "/" + name.toStdString());
}

// Where a user finds the action, as a session names it for a click: each
// bar menu and toolbar that shows it, or else the bar's items that offer
// it on its window's behalf.
std::vector<std::string> action_places(QAction* a)
{
    std::string tag;
    if (a->data().isValid() && a->data().typeId() == QMetaType::Int) tag = ":" + std::to_string(a->data().toInt());
    std::vector<std::string> out;
    for (QObject* owner : a->associatedObjects()) {
        if (auto* m = qobject_cast<QMenu*>(owner)) {
            if (!bar_chain(m).empty()) out.push_back("menu/" + m->objectName().toStdString() + "/" + a->objectName().toStdString() + tag);
        } else if (auto* tb = qobject_cast<QToolBar*>(owner)) {
            out.push_back(window_name(tb) + "/" + a->objectName().toStdString());
        }
    }
    // A window's action shown in no menu or toolbar of its own is offered
    // through the bar's items of its name.
    const QList<QObject*> owners = a->associatedObjects();
    const bool shown = std::any_of(owners.begin(), owners.end(), [](QObject* o) {
        return qobject_cast<QMenu*>(o) || qobject_cast<QToolBar*>(o);
    });
    if (!shown) bar_items_named(a->objectName(), &out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void needs_verb(const std::vector<std::string>& w)
{
    if (!w.empty()) kit_script_fail("needs takes nothing");
    std::vector<std::string> rows;
    const auto row_end = [](const kit_need& need, bool on, const QString& why) {
        std::string what = " " + need.what + " " + (on ? "on" : "off");
        if (!on && !why.isEmpty()) what += " (" + why.toStdString() + ")";
        return what;
    };
    for (const auto& [a, item] : files.items) {
        const kit_need need = item.need();
        if (need.what.empty()) continue;
        const bool on = kit_action_validate(a);
        const std::string what = row_end(need, on, a->property("unavailable").toString());
        for (const std::string& place : action_places(a)) rows.push_back(place + what);
    }
    for (const auto& [widget, item] : files.widgets) {
        const kit_need need = item.need();
        if (need.what.empty() || !widget->window()->isVisible()) continue;
        const bool on = kit_widget_rule(widget);
        rows.push_back(window_name(widget) + "/" + item.place + row_end(need, on, widget->property("unavailable").toString()));
    }
    for (const auto& source : files.sources)
        for (const kit_dialog_entry& e : source()) {
            std::string row = e.where + " \"" + e.text + "\" " + e.file + ".dlg " + (e.enabled ? "on" : "off");
            if (!e.enabled && !e.reason.isEmpty()) row += " (" + e.reason.toStdString() + ")";
            rows.push_back(row);
        }
    // The map's order is the actions' addresses: rows are sorted to read
    // the same from run to run.
    std::sort(rows.begin(), rows.end());
    // A window's several canvases are one control to the user.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const std::string& r : rows) kit_script_say(r + "\n");
    // How each menu named above is opened: its bar menu by its keys (a
    // window may cover the bar where no window manager raises the one
    // clicked), then each submenu on the way by its row.
    std::vector<std::string> menus;
    for (const std::string& r : rows)
        if (r.rfind("menu/", 0) == 0) menus.push_back(r.substr(5, r.find('/', 5) - 5));
    std::sort(menus.begin(), menus.end());
    menus.erase(std::unique(menus.begin(), menus.end()), menus.end());
    for (const std::string& name : menus) {
        std::vector<QMenu*> chain;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<QMenu*> all = top->findChildren<QMenu*>();
            if (auto* m = qobject_cast<QMenu*>(top)) all.push_front(m);
            for (QMenu* m : all)
                if (chain.empty() && m->objectName().toStdString() == name) chain = bar_chain(m);
        }
        if (chain.empty()) continue;
        const QKeySequence keys = QKeySequence::mnemonic(chain.front()->menuAction()->text());
        std::string line = "opens " + name + " " + (keys.isEmpty() ? std::string("?") : keys.toString().toStdString());
        for (size_t i = 1; i < chain.size(); ++i) line += " menu/" + chain[i]->objectName().toStdString();
        kit_script_say(line + "\n");
    }
}

}  // namespace

QString kit_dialog_file_missing(const std::string& file)
{
    char path[PATH_MAX_ORVEL];
    if (file.empty() || path_find_ado(file.c_str(), "dlg", 1, path)) return QString();
    char buf[512];
    const char* t = loc_format(buf, sizeof buf, "ui_ex", "DATA_EDITOR_DIALOG_NOT_INSTALLED_FMT", "%s",
                               (file + ".dlg").c_str());
    return QString::fromUtf8(t ? t : file.c_str());
}

void kit_action_needs(QAction* a, kit_need_fn need)
{
    const bool first = !files.items.count(a);
    marked_item& item = files.items[a];
    item.need = std::move(need);
    if (!first) return;
    // QAction's tool tip falls back on its text: only a tip of its own is
    // given back once the need is met.
    item.has_tool_tip = a->toolTip() != QAction(a->text()).toolTip();
    item.tool_tip = a->toolTip();
    item.status_tip = a->statusTip();
    QObject::connect(a, &QObject::destroyed, [a] { files.items.erase(a); });
}

void kit_action_opens_dialog(QAction* a, std::function<std::string()> file)
{
    kit_action_needs(a, [file = std::move(file)] { return dialog_need(file()); });
}

void kit_action_opens_dialog(QAction* a, const std::string& file)
{
    kit_action_needs(a, [file] { return dialog_need(file); });
}

bool kit_needs_rule(QAction* a)
{
    const auto it = files.items.find(a);
    if (it == files.items.end()) return true;
    const marked_item& item = it->second;
    const QString why = item.need().missing;
    if (why.isEmpty()) {
        if (a->property("unavailable").toString().isEmpty()) return true;
        a->setProperty("unavailable", QVariant());
        a->setToolTip(item.has_tool_tip ? item.tool_tip : QString());
        a->setStatusTip(item.status_tip);
        return true;
    }
    a->setProperty("unavailable", why);
    a->setToolTip(why);
    a->setStatusTip(why);
    // A menu shows its items' tips only when asked to.
    for (QObject* owner : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(owner)) m->setToolTipsVisible(true);
    return false;
}

void kit_widget_needs(QWidget* w, const std::string& place, kit_need_fn need)
{
    const bool first = !files.widgets.count(w);
    marked_widget& item = files.widgets[w];
    item.place = place;
    item.need = std::move(need);
    if (first) QObject::connect(w, &QObject::destroyed, [w] { files.widgets.erase(w); });
    kit_widget_rule(w);
}

bool kit_widget_rule(QWidget* w)
{
    const auto it = files.widgets.find(w);
    if (it == files.widgets.end()) return w->isEnabled();
    marked_widget& item = it->second;
    const QString why = item.need().missing;
    if (why.isEmpty()) {
        if (!item.off) return w->isEnabled();
        item.off = false;
        w->setProperty("unavailable", QVariant());
        w->setToolTip(item.tool_tip);
        w->setEnabled(true);
        return w->isEnabled();
    }
    if (!item.off) {
        item.tool_tip = w->toolTip();
        item.off = true;
    }
    w->setProperty("unavailable", why);
    w->setToolTip(why);
    w->setEnabled(false);
    return false;
}

void kit_widgets_rule(const QWidget* window)
{
    // The rule may take a control away (its owner's notice): a copy is walked.
    std::vector<QWidget*> all;
    for (const auto& [w, item] : files.widgets)
        if (!window || w->window() == window) all.push_back(w);
    for (QWidget* w : all) kit_widget_rule(w);
}

std::vector<kit_off_control> kit_widgets_off(const QWidget* window)
{
    std::vector<kit_off_control> out;
    kit_widgets_rule(window);
    for (const auto& [w, item] : files.widgets) {
        if (w->window() != window || !item.off) continue;
        const QString why = w->property("unavailable").toString();
        out.push_back({window_name(w) + "/" + item.place, why, w->toolTip() == why});
    }
    std::sort(out.begin(), out.end(), [](const kit_off_control& a, const kit_off_control& b) { return a.place < b.place; });
    out.erase(std::unique(out.begin(), out.end(), [](const kit_off_control& a, const kit_off_control& b) { return a.place == b.place; }),
              out.end());
    return out;
}

void kit_dialog_entries_add(std::function<std::vector<kit_dialog_entry>()> source)
{
    files.sources.push_back(std::move(source));
}

void kit_dialog_files_install()
{
    kit_script_add_verb("needs", needs_verb);
    // What a control needs may come with a command (a model loaded, a file
    // copied onto the ado-path): the controls that show without a menu
    // opening are looked at again after every command.
    kit_observe("OVOrvelNotBusyNotification", &files, [] {
        kit_widgets_rule(nullptr);
        std::vector<QAction*> shown;
        for (const auto& [a, item] : files.items)
            for (QObject* owner : a->associatedObjects())
                if (auto* tb = qobject_cast<QToolBar*>(owner); tb && tb->isVisible()) shown.push_back(a);
        for (QAction* a : shown) kit_action_validate(a);
    });
}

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
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"

namespace {

struct marked_item {
    std::function<std::string()> file;
    // The tips the item shows while its file is there.
    QString tool_tip, status_tip;
    bool has_tool_tip = false;
};

struct dialog_files_state {
    std::map<QAction*, marked_item> items;
    std::vector<std::function<std::vector<kit_dialog_entry>()>> sources;
} files;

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

void dialog_files_verb(const std::vector<std::string>& w)
{
    if (!w.empty()) kit_script_fail("dialogfiles takes nothing");
    std::vector<std::string> rows;
    for (const auto& [a, item] : files.items) {
        const std::string file = item.file();
        if (file.empty()) continue;
        const bool on = kit_action_validate(a);
        std::string what = " " + file + ".dlg " + (on ? "on" : "off");
        if (const QString why = a->property("unavailable").toString(); !on && !why.isEmpty())
            what += " (" + why.toStdString() + ")";
        for (const std::string& place : action_places(a)) rows.push_back(place + what);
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

void kit_action_opens_dialog(QAction* a, std::function<std::string()> file)
{
    const bool first = !files.items.count(a);
    marked_item& item = files.items[a];
    item.file = std::move(file);
    if (!first) return;
    // QAction's tool tip falls back on its text: only a tip of its own is
    // given back once the file is there.
    item.has_tool_tip = a->toolTip() != QAction(a->text()).toolTip();
    item.tool_tip = a->toolTip();
    item.status_tip = a->statusTip();
    QObject::connect(a, &QObject::destroyed, [a] { files.items.erase(a); });
}

void kit_action_opens_dialog(QAction* a, const std::string& file)
{
    kit_action_opens_dialog(a, [file] { return file; });
}

bool kit_dialog_rule(QAction* a)
{
    const auto it = files.items.find(a);
    if (it == files.items.end()) return true;
    const marked_item& item = it->second;
    const QString why = kit_dialog_file_missing(item.file());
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

void kit_dialog_entries_add(std::function<std::vector<kit_dialog_entry>()> source)
{
    files.sources.push_back(std::move(source));
}

void kit_dialog_files_install() { kit_script_add_verb("dialogfiles", dialog_files_verb); }

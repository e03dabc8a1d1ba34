#include "gui/main/front_items.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/main_window.h"
#include "gui/main/results_pane.h"
#include "gui/main/text_window_view.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/edit_text_items.h"
#include "gui/shell/shell_log_menu.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_bootstrap.h"
#include "help/text_window.h"

namespace {

// A shared item and the actions of the window in front that answer it, in
// the order they are looked for (a tag of -1 matches any action of the name).
struct fi_route {
    const char* item;
    const char* menu;
    std::vector<std::pair<const char*, int>> targets;
};

const std::vector<fi_route>& fi_routes()
{
    static const std::vector<fi_route> r = {
        {"saveDocument", "fileMenu", {{"saveDocument", -1}}},
        {"saveDocumentAs", "fileMenu", {{"saveDocumentAs", -1}}},
        {"performClose", "fileMenu", {{"performClose", -1}}},
        {"cut", "editMenu", {{"cut", -1}, {"reviewCut", -1}}},
        {"copy", "editMenu", {{"copy", -1}, {"reviewCopy", -1}, {"variablesCopy", -1}, {"managerCopy", -1}}},
        {"selectAll", "editMenu", {{"selectAll", -1}, {"reviewSelectAll", -1}, {"variablesSelectAll", -1}, {"managerSelectAll", -1}}},
        {"find", "editMenu", {{"findAction", 1}, {"showFindPanelAction", -1}}},
        {"findNext", "editMenu", {{"findAction", 2}, {"findNextAction", -1}}},
        {"findPrevious", "editMenu", {{"findAction", 3}, {"findPreviousAction", -1}}},
        {"zoomIn", "viewMenu", {{"makeTextBiggerAction", -1}}},
        {"zoomOut", "viewMenu", {{"makeTextSmallerAction", -1}}},
        {"goBack", "viewMenu", {{"wh_onwm_command", 1000}}},
        {"goForward", "viewMenu", {{"wh_onwm_command", 1001}}},
    };
    return r;
}

bool fi_matches(QAction* a, const char* name, int tag)
{
    return a->objectName() == QLatin1String(name) && (tag < 0 || (a->data().isValid() && a->data().toInt() == tag));
}

// An action that lives in a menu is an item, never a window's own command.
bool fi_in_menu(QAction* a)
{
    for (QObject* p = a->parent(); p; p = p->parent())
        if (qobject_cast<QMenu*>(p) || qobject_cast<QMenuBar*>(p)) return true;
    return false;
}

// A text view's copy needs a selection, as its context menu offers it.
bool fi_text_view_ready(QAction* a)
{
    auto* v = qobject_cast<OVTextWindowView*>(a->parent());
    if (!v) return true;
    const QString n = a->objectName();
    if (n != QLatin1String("copy")) return true;
    const wininfodf* w = v->winInfo();
    return w && w->selecting && w->selline0 >= 0 && w->selline1 >= 0;
}

// The window's action for the route: from the focused widget out to the
// window, then (in any window but the main one, whose panes answer only
// while they have the focus) anywhere in the window.
QAction* fi_target(const fi_route& r)
{
    QWidget* key = kit_key_window();
    if (!key) return nullptr;
    QWidget* main = shell_main_window();
    // The Data Editor routes its own find items; the main window's Results
    // answer below.
    const QString item = QString::fromLatin1(r.item);
    const bool find_item = item.startsWith(QLatin1String("find"));
    if (find_item && key == kit_window_front("DataEditor")) return nullptr;
    // A text field or script view with the focus keeps the text items.
    const bool text_item = item == QLatin1String("cut") || item == QLatin1String("copy") || item == QLatin1String("selectAll");
    if (text_item && shell_edit_text_focus()) return nullptr;
    if (key == main && find_item) {
        // The Results' find bar answers the find items wherever the focus
        // is; Next and Previous while the find panel shows.
        OVResultsPane* results = OVResultsPane::sharedInstance();
        if (!results || (item != QLatin1String("find") && !results->findPanelShown())) return nullptr;
        const char* name = item == QLatin1String("find") ? "showFindPanelAction"
                           : item == QLatin1String("findNext") ? "findNextAction" : "findPreviousAction";
        for (QAction* a : results->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != key) focus = key->focusWidget();
    for (const auto& [name, tag] : r.targets) {
        for (QWidget* w = focus; w; w = w == key ? nullptr : w->parentWidget())
            for (QAction* a : w->actions())
                if (fi_matches(a, name, tag) && !fi_in_menu(a)) return fi_text_view_ready(a) ? a : nullptr;
    }
    if (key == main) return nullptr;
    for (const auto& [name, tag] : r.targets)
        for (QAction* a : key->findChildren<QAction*>())
            if (fi_matches(a, name, tag) && !fi_in_menu(a)) return fi_text_view_ready(a) ? a : nullptr;
    return nullptr;
}

QAction* fi_bar_item(QMenuBar* bar, const char* menu, const char* name)
{
    for (QAction* m : bar->actions())
        if (m->menu() && m->menu()->objectName() == QLatin1String(menu))
            for (QAction* a : m->menu()->findChildren<QAction*>())
                if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

}  // namespace

void mw_front_items_install(QMenuBar* bar)
{
    // File > Print lists the script editor's documents: each comes to the
    // front and prints as its window's Print does.
    shell_print_menu_set_group(SHELL_PRINT_DOCUMENTS, [] {
        std::vector<shell_print_entry> out;
        OVDocumentController* dc = OVDocumentController::sharedDocumentController();
        if (!dc) return out;
        for (OVEditorDocument* d : dc->documents()) {
            shell_print_entry e;
            e.title = QStringLiteral("Do-file Editor \u2014 %1").arg(d->displayName());
            e.key_window = dc->currentDocument && dc->currentDocument() == d;
            e.run = [d] {
                OVDocumentController* now = OVDocumentController::sharedDocumentController();
                if (!now) return;
                // The document may have closed since the menu opened.
                const auto& docs = now->documents();
                if (std::find(docs.begin(), docs.end(), d) == docs.end()) return;
                d->showFront();
                if (QWidget* w = kit_window_front("DoEdit"))
                    for (QAction* a : w->findChildren<QAction*>(QStringLiteral("printDocument")))
                        if (!fi_in_menu(a)) return a->trigger();
            };
            out.push_back(std::move(e));
        }
        return out;
    });

    for (const fi_route& r : fi_routes()) {
        QAction* item = fi_bar_item(bar, r.menu, r.item);
        if (!item) continue;
        const fi_route* route = &r;
        kit_action_takeover(item, [route] { return fi_target(*route); });
    }
    // Clear: the Results' own with the main window in front, as its
    // context menu's Clear Results.
    if (QAction* clear = fi_bar_item(bar, "editMenu", "clearMenuItem")) {
        auto* results_clear = new QAction(clear);
        results_clear->setObjectName("clearResults");
        kit_action_set_validator(results_clear, [](QAction*) { return !gui_interface_locked(); });
        QObject::connect(results_clear, &QAction::triggered, results_clear, [] { kit_push_command("cls", false); });
        QPointer<QAction> item(clear);
        kit_action_takeover(clear, [item, results_clear]() -> QAction* {
            const bool main = kit_key_window() && kit_key_window() == shell_main_window();
            if (item)
                item->setText(actionTitle(localizedMacMenuStringForCKey(main ? "EDIT_CLEAR_RESULTS" : "EDIT_CLEAR")));
            return main ? results_clear : nullptr;
        });
    }
}

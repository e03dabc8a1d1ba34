#include "gui/shell/window_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"

namespace {

OVWindowMenuDelegate* wm_shared = nullptr;
shell_data_editor wm_editor;
std::function<std::vector<shell_window_entry>()> wm_viewers;
std::vector<shell_window_entry> wm_listed;  // what the menu's Viewer items stand for
shell_graph_windows wm_graphs;
std::vector<shell_window_entry> wm_graphs_listed;  // what the menu's graph items stand for

int wm_editor_mode() { return wm_editor.mode ? wm_editor.mode() : -1; }

QWidget* wm_results_view() { return qobject_cast<QWidget*>(kit_object_find("main/winInfoView", nullptr)); }

// The window in front is the main window.
bool wm_main_in_front()
{
    QWidget* main = shell_main_window();
    return main && (QApplication::activeWindow() == main || kit_key_window() == main);
}

// The Window menu's items that bring a window in front (the documents,
// Viewers and graphs by their place in the list).
const kit_front_route wm_fronts[] = {
    {"DataEditor", {"menu/windowMenu/dataEditorWindowAction", "menu/windowMenu/showDataEditor", "menu/windowMenu/showDataBrowser"}},
    {"DoEdit", {"menu/windowMenu/SelectTopDofile", "menu/windowMenu/doEditWindowAction"}},
    {"Viewer", {"menu/windowMenu/tabbedWindowAction"}},
    {"Graph", {"menu/windowMenu/tabbedWindowAction"}},
    {"SEM", {"menu/windowMenu/tabbedWindowAction"}},
};

}  // namespace

void shell_set_data_editor(shell_data_editor de) { wm_editor = std::move(de); }
void shell_set_viewer_lister(std::function<std::vector<shell_window_entry>()> list) { wm_viewers = std::move(list); }
std::vector<shell_window_entry> shell_viewer_entries() { return wm_viewers ? wm_viewers() : std::vector<shell_window_entry>{}; }
void shell_set_graph_windows(shell_graph_windows g) { wm_graphs = std::move(g); }
const shell_graph_windows& shell_graph_windows_of() { return wm_graphs; }

OVWindowMenuDelegate* OVWindowMenuDelegate::sharedInstance() { return wm_shared; }
OVWindowMenuDelegate::OVWindowMenuDelegate() { wm_shared = this; }
OVWindowMenuDelegate::~OVWindowMenuDelegate()
{
    if (wm_shared == this) wm_shared = nullptr;
}

void OVWindowMenuDelegate::awakeFromNib(QMenu* m)
{
    QAction* first = m->actions().value(0);
    const struct {
        const char* name;
        const char* key;
        void (*run)();
    } items[] = {
        {"showCommand", "WINDOW_COMMAND", showCommand},
        {"showResults", "WINDOW_RESULTS", showResults},
        {nullptr, nullptr, nullptr},
        {"dataEditorWindowAction", "WINDOW_DATA_EDITOR", dataEditorWindowAction},
        {"showDataEditor", "WINDOW_DATA_EDITOR_EDIT", showDataEditor},
        {"showDataBrowser", "WINDOW_DATA_EDITOR_BROWSE", showDataBrowser},
        {"SelectTopDofile", "WINDOW_DOFILE_EDITOR", SelectTopDofile},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& it : items) {
        if (!it.name) {
            m->insertSeparator(first);
            continue;
        }
        auto* a = new QAction(actionTitle(localizedMacMenuStringForCKey(it.key)), m);
        a->setObjectName(it.name);
        a->setCheckable(true);
        m->insertAction(first, a);
        kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
        QObject::connect(a, &QAction::triggered, a, it.run);
    }
    QObject::connect(m, &QMenu::aboutToShow, m, [this, m] { menuNeedsUpdate(m); });
    // The layout items live on the main window (so that they work from the
    // keyboard wherever the menu is); the menu lists them as well.
    if (QWidget* main = shell_main_window()) {
        const auto main_action = [main](const char* name) {
            for (QAction* a : main->actions())
                if (a->objectName() == QLatin1String(name)) return a;
            return static_cast<QAction*>(nullptr);
        };
        // The panes follow the Command and the Results.
        QAction* after_results = nullptr;
        const QList<QAction*> all = m->actions();
        for (qsizetype i = 0; i + 1 < all.size(); ++i)
            if (all[i]->objectName() == QLatin1String("showResults")) after_results = all[i + 1];
        for (const char* name : {"showReview", "showVariables", "showVariablesProperties"})
            if (QAction* a = main_action(name)) m->insertAction(after_results, a);
        for (QAction* a : main->actions()) {
            if (a->objectName() != QLatin1String("setInterfaceLayoutAction")) continue;
            (a->data().toInt() == 0 ? widescreen_ : combined_) = a;
        }
        if (widescreen_ && combined_) {
            m->insertAction(first, widescreen_);
            m->insertAction(first, combined_);
            for (const char* name : {"swapResultsAndCommandAction", "swapReviewAndVariablesAction"})
                if (QAction* a = main_action(name)) m->insertAction(first, a);
            m->insertSeparator(first);
        }
    }
}

void OVWindowMenuDelegate::showResults()
{
    QWidget* main = shell_main_window();
    if (!main) return;
    kit_bring_front(main);
    if (QWidget* r = wm_results_view()) r->setFocus();
}

void OVWindowMenuDelegate::showCommand() { shell_show_command_pane(); }

void OVWindowMenuDelegate::dataEditorWindowAction()
{
    // Typed as commands, so that the Results show how the editor opened.
    if (wm_editor_mode() >= 0 && wm_editor.front) wm_editor.front();
    else kit_push_command("edit", true);
}

void OVWindowMenuDelegate::showDataEditor()
{
    if (wm_editor_mode() == 1 && wm_editor.front) wm_editor.front();
    else kit_push_command("edit", true);
}

void OVWindowMenuDelegate::showDataBrowser()
{
    if (wm_editor_mode() == 0 && wm_editor.front) wm_editor.front();
    else kit_push_command("browse", true);
}

void OVWindowMenuDelegate::SelectTopDofile()
{
    OVDocumentController* dc = OVDocumentController::sharedDocumentController();
    if (dc && dc->findFirstDocument()) return;
    // A new untitled document: the command the script editor opens with.
    kit_push_command("doedit", false);
}

namespace {

// The graphs after "Close All Graphs", tagged from 1000 on so that they
// stay apart from the Viewers' items.
void wm_list_graphs(QMenu* m)
{
    wm_graphs_listed = wm_graphs.list ? wm_graphs.list() : std::vector<shell_window_entry>{};
    const QList<QAction*> all = m->actions();
    QAction* before = nullptr;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i]->objectName() == QLatin1String("closeAllGraphsAction")) before = all.value(i + 1);
    for (size_t i = 0; i < wm_graphs_listed.size(); ++i) {
        auto* a = new QAction(wm_graphs_listed[i].title, m);
        a->setObjectName("tabbedWindowAction");
        a->setData(1000 + static_cast<int>(i));
        a->setCheckable(true);
        a->setChecked(wm_graphs_listed[i].front);
        const int at = static_cast<int>(i);
        QObject::connect(a, &QAction::triggered, a, [at] {
            const std::vector<shell_window_entry> now = wm_graphs.list ? wm_graphs.list() : std::vector<shell_window_entry>{};
            if (at < static_cast<int>(now.size()) && at < static_cast<int>(wm_graphs_listed.size()) &&
                now[at].title == wm_graphs_listed[at].title && now[at].bring)
                now[at].bring();
        });
        kit_action_set_validator(a, [](QAction*) { return true; });
        m->insertAction(before, a);
    }
}

// The open script-editor documents after the editor's item (tagged by
// their place), each bringing its window and tab forward; the one of the
// key window is checked.
void wm_list_documents(QMenu* m)
{
    OVDocumentController* dc = OVDocumentController::sharedDocumentController();
    if (!dc) return;
    const QList<QAction*> all = m->actions();
    QAction* before = nullptr;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i]->objectName() == QLatin1String("SelectTopDofile")) before = all.value(i + 1);
    OVEditorDocument* current = dc->currentDocument ? dc->currentDocument() : nullptr;
    int place = 0;
    // A project shown alone in its window stands for that window.
    for (OVEditorWindowController* c : dc->windowControllers()) {
        const QString title = c->emptyWindowTitle();
        if (title.isEmpty()) continue;
        auto* a = new QAction(title, m);
        a->setObjectName("doEditWindowAction");
        a->setData(place++);
        a->setCheckable(true);
        a->setChecked(c->isKeyWindow());
        QObject::connect(a, &QAction::triggered, a, [c] {
            OVDocumentController* now = OVDocumentController::sharedDocumentController();
            if (now && std::find(now->windowControllers().begin(), now->windowControllers().end(), c) != now->windowControllers().end())
                c->bringForward();
        });
        kit_action_set_validator(a, [](QAction*) { return true; });
        m->insertAction(before, a);
    }
    for (OVEditorDocument* d : dc->documents()) {
        auto* a = new QAction(d->displayName(), m);
        a->setObjectName("doEditWindowAction");
        a->setData(place++);
        a->setCheckable(true);
        a->setChecked(d == current);
        // The document is looked up again when chosen: it may be gone by then.
        QObject::connect(a, &QAction::triggered, a, [d] {
            OVDocumentController* now = OVDocumentController::sharedDocumentController();
            if (now && std::find(now->documents().begin(), now->documents().end(), d) != now->documents().end()) d->showFront();
        });
        kit_action_set_validator(a, [](QAction*) { return true; });
        m->insertAction(before, a);
    }
}

}  // namespace

void OVWindowMenuDelegate::menuNeedsUpdate(QMenu* m)
{
    // An open Data Editor is listed once, under its window's title: the
    // item of the mode it is in would only bring it forward as well.
    const int mode = wm_editor_mode();
    for (QAction* a : m->actions()) {
        const QString n = a->objectName();
        if (n == QLatin1String("dataEditorWindowAction"))
            a->setText(mode >= 0 && wm_editor.title ? wm_editor.title().replace(QLatin1Char('&'), QStringLiteral("&&"))
                                                    : actionTitle(localizedMacMenuStringForCKey("WINDOW_DATA_EDITOR")));
        if (n == QLatin1String("showDataEditor")) a->setVisible(mode != 1);
        if (n == QLatin1String("showDataBrowser")) a->setVisible(mode != 0);
    }
    for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String("tabbedWindowAction") || a->objectName() == QLatin1String("doEditWindowAction")) delete a;
    wm_list_documents(m);
    wm_list_graphs(m);
    wm_listed = wm_viewers ? wm_viewers() : std::vector<shell_window_entry>{};
    const QList<QAction*> all = m->actions();
    QAction* before = nullptr;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i]->objectName() == QLatin1String("closeAllViewersAction")) before = all.value(i + 1);
    for (size_t i = 0; i < wm_listed.size(); ++i) {
        auto* a = new QAction(wm_listed[i].title, m);
        a->setObjectName("tabbedWindowAction");
        a->setData(static_cast<int>(i));
        a->setCheckable(true);
        a->setChecked(wm_listed[i].front);
        // The page is looked up again when chosen: it may be gone by then.
        const int at = static_cast<int>(i);
        QObject::connect(a, &QAction::triggered, a, [at] {
            const std::vector<shell_window_entry> now = wm_viewers ? wm_viewers() : std::vector<shell_window_entry>{};
            if (at < static_cast<int>(now.size()) && at < static_cast<int>(wm_listed.size()) &&
                now[at].title == wm_listed[at].title && now[at].bring)
                now[at].bring();
        });
        // Checked state is the menu's own, not the validation's.
        kit_action_set_validator(a, [](QAction*) { return true; });
        m->insertAction(before, a);
    }
}

bool OVWindowMenuDelegate::validateMenuItem(QAction* a) const
{
    a->setChecked(false);
    const QString n = a->objectName();
    QWidget* focus = QApplication::focusWidget();
    // The panes' items are checked while the pane shows, as the Review and
    // the Variables are.
    const auto shows = [](const QWidget* w) { return w && w->isVisible() && !w->visibleRegion().isEmpty(); };
    if (n == QLatin1String("showResults")) {
        a->setChecked(shows(wm_results_view()));
        return true;
    }
    if (n == QLatin1String("showCommand")) a->setChecked(shows(shell_command_view()));
    if (n == QLatin1String("dataEditorWindowAction")) a->setChecked(wm_editor.is_front && wm_editor.is_front());
    return !gui_interface_locked();
}

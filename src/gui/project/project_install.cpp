/*
 * Connects the project pane to the editor windows, the command layer, quitting and scripted
 * sessions. project_install fills the hook tables; the hooks that act on one pane cast the widget
 * back to it, so a null or foreign widget is passed over. The closing and quitting hooks share one
 * contract: true means go on now and reply is not called, false means a question is up and reply
 * brings the answer later. The tree's text is built from the rows the view shows.
 */
#include "gui/project/project_install.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include "gui/cmd/hooks.h"
#include "gui/doedit/doedit_project_hook.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_script.h"
#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"
#include "gui/shell/shell_delegate.h"

namespace {

QWidget* make_pane(OVDoEditWindowController* wc) { return new OVProjectManagerViewController(wc); }

bool close_for_exiting(QWidget* pane, std::function<void(bool)> reply)
{
    (void)pane;
    // Exiting concerns the projects of all windows, so it does not matter which pane was asked.
    return OVProjectManagerViewController::projectManagersShouldTerminate(false, std::move(reply));
}

bool close_for_window(QWidget* pane, std::function<void(bool)> reply)
{
    auto* p = qobject_cast<OVProjectManagerViewController*>(pane);
    if (!p) return true;
    QPointer<OVProjectManagerViewController> guard(p);
    return p->askToCloseProject([guard, reply](bool go) {
        // Dropped changes leave the store now, so nothing asks about them again.
        if (go && guard && guard->isDocumentEdited()) guard->closeProjectNow();
        if (reply) reply(go);
    });
}

int project_open(const char* path, int create)
{
    const QString p = QString::fromUtf8(path);
    const bool ok = create ? OVProjectManagerViewController::newProjectWithFileName(p)
                           : OVProjectManagerViewController::openProjectWithFileName(p);
    // A project already open in a window counts as success too, so 1 comes back without a second
    // window.
    return ok ? 1 : 0;
}

bool outline_state(QObject* o, std::string* out)
{
    auto* view = qobject_cast<OVProjectManagerOutlineView*>(o);
    if (!view) return false;
    // The pane has to be the view's direct parent; with another widget between them the cast gives
    // null and no state is reported.
    auto* pane = qobject_cast<OVProjectManagerViewController*>(view->parentWidget());
    if (!pane) return false;
    *out = project_outline_state(pane);
    while (!out->empty() && out->back() == '\n') out->pop_back();
    return true;
}

// The project comes in front in its script editor window.
const kit_front_route proj_fronts[] = {{"DoEdit", {"command projmanager"}}};

}  // namespace

std::string project_outline_state(const OVProjectManagerViewController* pane)
{
    std::string s;
    OVProjectTreeModel* m = pane->treeModel();
    auto* view = pane->outlineView();
    // indexBelow steps over the children of closed containers. A missing file a.do two levels down
    // gives four blanks and then "! a.do"; an empty tree gives no row lines.
    for (QModelIndex i = m->index(0, 0); i.isValid(); i = view->indexBelow(i)) {
        int depth = 0;
        for (QModelIndex p = i.parent(); p.isValid(); p = p.parent()) ++depth;
        s += std::string(static_cast<size_t>(depth) * 2, ' ');
        if (m->data(i, PROJ_ROLE_TYPE).toInt() != 0) s += view->isExpanded(i) ? "- " : "+ ";
        else if (m->data(i, PROJ_ROLE_MISSING).toBool()) s += "! ";
        s += m->data(i, Qt::DisplayRole).toString().toStdString() + "\n";
    }
    s += "selected:";
    for (int r : pane->selectedRows()) s += " " + std::to_string(r);
    s += "\n";
    // isHidden tells of the view's own hiding, so the line does not depend on whether the window
    // is on screen.
    if (!pane->noFilterResultsView()->isHidden()) s += "no results\n";
    if (pane->isDocumentEdited()) s += "edited\n";
    return s;
}

void project_install()
{
    doedit_project_hooks.make_pane = make_pane;
    doedit_project_hooks.close_for_exiting = close_for_exiting;
    doedit_project_hooks.close_for_window = close_for_window;
    doedit_project_hooks.window_activated = [](QWidget* pane) {
        if (auto* p = qobject_cast<OVProjectManagerViewController*>(pane)) p->checkDiskOnActivation();
    };
    doedit_project_hooks.titles_window = [](QWidget* pane) {
        if (auto* p = qobject_cast<OVProjectManagerViewController*>(pane)) p->syncProjectState();
    };
    doedit_project_hooks.save_project = [](QWidget* pane) {
        if (auto* p = qobject_cast<OVProjectManagerViewController*>(pane)) p->saveProjectChecked();
    };
    gui_cmd_hooks.project_open = project_open;
    shell_quit_hooks.projects_should_terminate = [](std::function<void(bool)> reply) {
        return OVProjectManagerViewController::projectManagersShouldTerminate(false, std::move(reply));
    };
    kit_script_add_state(outline_state);
}

// The SEM canvas's commands: selection, zoom and view commands of its own,
// the model commands it forwards to the action commands, and the
// validation of the menu and toolbar items that run them.
#include <QAction>
#include <cmath>

#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_commands.h"
#include "gui/cmd/sem/sem_pointer.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/cmd/sem/sem_zoom.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/sem/sem_view.h"
#include "gui/shell/shell_loc.h"
#include "graph/devices/gdev_screen.h"

void OVSEMView::selectAll()
{
    if (ginfo()) sem_select_all(this);
}

void OVSEMView::clearSelection(bool notify)
{
    if (ginfo()) sem_clear_selection(this, notify);
}

void OVSEMView::deleteAction()
{
    if (ginfo()) sem_delete_selection(this);
}

int32_t OVSEMView::numberOfSelectedLines() const { return sem_selected_lines(*this); }

void OVSEMView::zoomBy(int32_t request)
{
    if (!ginfo()) return;
    if (sem_set_zoom(this, request) == 0) {
        // The screen device draws the diagram at the zoom shown.
        gr_screen_state().sem_zoom = gr_screen_state().mag = zoom();
        refreshImage();
    }
    setFocus(Qt::OtherFocusReason);
}

void OVSEMView::makeTextBiggerAction() { zoomBy(SEM_ZOOM_IN); }
void OVSEMView::makeTextSmallerAction() { zoomBy(SEM_ZOOM_OUT); }
void OVSEMView::fitInWindow() { zoomBy(SEM_ZOOM_FIT); }

void OVSEMView::magnifyBy(double m)
{
    ginfodf* c = ginfo();
    if (!c || !c->complete || m == 0) return;
    // The pinch's share of the zoom is added, in whole percent; no step
    // of the zoom's list is kept to.
    const int32_t z = static_cast<int32_t>(std::trunc((m + 1) * zoom()));
    if (z < 1) return;
    if (sem_set_zoom(this, z) == 0) {
        gr_screen_state().sem_zoom = gr_screen_state().mag = zoom();
        refreshImage();
    }
}

void OVSEMView::showGrid()
{
    if (!ginfo()) return;
    state_.show_grid = !state_.show_grid;
    refreshImage();
    setFocus(Qt::OtherFocusReason);
}

void OVSEMView::adjustWorkspaceAction()
{
    if (ginfodf* c = ginfo()) sem_open_dialog(c, "sg__workspace");
}

void OVSEMView::renameGraphAction()
{
    if (ginfodf* c = ginfo()) sem_open_dialog(c, "sg__rename");
}

bool OVSEMView::performAction(const QString& method, int32_t tag)
{
    ginfodf* c = ginfo();
    if (!c) return false;
    const std::string m = method.toStdString();
    if (const char* tagged = sem_tagged_action(m, tag)) return sem_act_by_name(c, tagged, 0);
    struct own {
        const char* method;
        void (OVSEMView::*run)();
    };
    static const own owns[] = {
        {"selectAll", &OVSEMView::selectAll},
        {"deleteAction", &OVSEMView::deleteAction},
        {"deselectObjectAction", &OVSEMView::deselectObjectAction},
        {"makeTextBiggerAction", &OVSEMView::makeTextBiggerAction},
        {"makeTextSmallerAction", &OVSEMView::makeTextSmallerAction},
        {"fitInWindow", &OVSEMView::fitInWindow},
        {"showGrid", &OVSEMView::showGrid},
        {"adjustWorkspaceAction", &OVSEMView::adjustWorkspaceAction},
        {"renameGraphAction", &OVSEMView::renameGraphAction},
    };
    for (const own& o : owns)
        if (m == o.method) {
            (this->*o.run)();
            return true;
        }
    // The model's commands by the action command's name.
    static const struct {
        const char* method;
        const char* action;
    } model[] = {
        {"undo", "undo"},
        {"redo", "redo"},
        {"cloneAction", "clone"},
        {"estimateAction", "estimate"},
        {"clearEstimatesAction", "clear_est"},
        {"showEstimatesAction", "toggle_est"},
        {"standardizedAction", "toggle_stdized"},
        {"confidenceLevelAction", "dlg_level"},
        {"groupPopupButtonAction", "group"},
    };
    for (const auto& r : model)
        if (m == r.method) return sem_act_by_name(c, r.action, tag);
    return false;
}

namespace {

// The key's menu text, with the model's step after " - " when it has one.
QString scc_title(const sem_item_state& s)
{
    QString t = localizedMacMenuStringForCKey(s.title_key);
    if (!s.title_tail.empty()) t += QStringLiteral(" - ") + QString::fromStdString(s.title_tail);
    return t;
}

}  // namespace

std::string sem_canvas_dialog(const QString& method)
{
    if (method == QLatin1String("renameGraphAction")) return "sg__rename";
    if (method == QLatin1String("adjustWorkspaceAction") || method == QLatin1String("Adjust Canvas Size"))
        return "sg__workspace";
    return {};
}

kit_need sem_model_need()
{
    // Where nobody would tell the user (no teller: a unit of the window)
    // the model reports its own errors, as the signals go regardless.
    if (sem_model_ready_quietly()) return {"sg__global", QString()};
    return {"sg__global", localizedUIEXStringForCKey("SEM_MODEL_NOT_INSTALLED_TIP")};
}

void sem_mark_item(QAction* a, const QString& method)
{
    // An item whose dialog is not installed, or which only signals a model
    // that is not loaded, says so and stays off (kit_action_validate).
    if (const std::string file = sem_canvas_dialog(method); !file.empty()) kit_action_opens_dialog(a, file);
    else if (sem_method_needs_model(method.toStdString())) kit_action_needs(a, sem_model_need);
}

bool OVSEMView::validateMenuItem(QAction* item, const QString& method) const
{
    const sem_item_state s = sem_menu_item_state(ginfo() ? this : nullptr, method.toStdString(), state_.show_grid);
    if (item) {
        if (s.title_key) item->setText(scc_title(s));
        if (s.checkable) {
            item->setCheckable(true);
            item->setChecked(s.checked);
        }
    }
    return s.enabled;
}

bool OVSEMView::validateToolbarItem(QAction* item, const QString& method) const
{
    const sem_item_state s = sem_toolbar_item_state(ginfo() ? this : nullptr, method.toStdString());
    if (item && s.title_key) item->setToolTip(scc_title(s));
    return s.enabled;
}

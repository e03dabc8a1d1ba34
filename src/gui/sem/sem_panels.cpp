/*
 * Joins the SEM window's panels to the engine and to scripted sessions. The engine reaches them
 * through function pointers that sem_panels_install stores in the shared gw_window, while
 * sem_panels_attach connects the controls of one window at a time. Calls from the engine name a
 * diagram, and sem_window_showing turns that into the window to refresh.
 */
#include "gui/sem/sem_panels.h"

#include <QLabel>
#include <QToolButton>
#include <cstdlib>

#include "graph/devices/gdev_window.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_estimation.h"
#include "gui/sem/sem_propsheet.h"
#include "gui/sem/sem_text_dialog.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/widgets/title_bar.h"

namespace {

// What a session's `state` says of the panels' own controls: the title
// bar lit or not; the mode button's state and tip; the status's text, or
// hidden, and whether the sign shows.
bool panel_state(QObject* o, std::string* out)
{
    // A control is recognised by both its type and its object name, so renaming one where it is
    // built removes it from the session's states. False means the object is not one of these.
    const QString name = o->objectName();
    if (auto* t = qobject_cast<OVTitleBarView*>(o); t && name == QLatin1String("propertiesTitleBar")) {
        *out = t->highlighted() ? "highlighted" : "plain";
        return true;
    }
    if (auto* b = qobject_cast<QToolButton*>(o); b && name == QLatin1String("estmodeButton")) {
        *out = std::string(b->isChecked() ? "on" : "off") + " tip " + b->toolTip().toStdString();
        return true;
    }
    // Visibility is asked relative to the window, so a shown status still reads as shown while the
    // window itself is hidden.
    if (auto* l = qobject_cast<QLabel*>(o); l && name == QLatin1String("estimatesStatus")) {
        *out = l->isVisibleTo(l->window()) ? "shown " + l->text().toStdString() : std::string("hidden");
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(o); l && name == QLatin1String("estimatesWarningView")) {
        *out = l->isVisibleTo(l->window()) ? "shown" : "hidden";
        return true;
    }
    return false;
}

std::string semtext_verb(const std::vector<std::string>& w)
{
    // The words exclude the verb itself: "semtext add 10 20" arrives as three. The code after each
    // check relies on kit_script_fail not returning.
    if (w.size() != 3 || w[0] != "add") kit_script_fail("semtext needs add X Y");
    const QList<OVSEMWindowController*>& all = OVSEMArrayController::windowControllers();
    ginfodf* c = all.isEmpty() ? nullptr : all.front()->selectedGInfo();
    if (!c) kit_script_fail("semtext: no SEM diagram");
    gw_sem_run_text_dialog(c, 0, atoi(w[1].c_str()), atoi(w[2].c_str()));
    return "";
}

}  // namespace

// Goes from diagram to tab item to window; a null diagram or one without a tab gives null.
OVSEMWindowController* sem_window_showing(const ginfodf* c)
{
    OVGraphTabItem* it = c ? OVGraphArrayController::itemOf(c) : nullptr;
    return it ? OVSEMArrayController::controllerOf(it) : nullptr;
}

void sem_panels_attach(OVSEMWindowController* w)
{
    sem_propsheet_attach(w);
    sem_estimation_attach(w);
}

void sem_panels_install()
{
    gw_window.sem_set_properties = sem_propsheet_set_properties;
    gw_window.sem_clear_properties = sem_propsheet_clear;
    gw_window.sem_reset_properties = sem_propsheet_reset;
    gw_window.sem_reload_properties = sem_propsheet_reload;
    gw_window.sem_update_status_estimates = sem_update_status_estimates;
    gw_window.sem_update_estmode = sem_update_estmode;
    gw_window.sem_run_text_dialog = sem_run_text_dialog;
    kit_script_add_state(panel_state);
    kit_script_verb_add("semtext", semtext_verb);
}

/*
 * Keeps the estimation mode button and the estimates status in a SEM window's toolbar in step with
 * the selected diagram. sem_estimation_attach builds the controls once, and the other functions
 * find them again by object name, so no pointers are stored. Changes in a diagram arrive through
 * the two update functions, a change of tab through sem_estimation_show. A click goes the other
 * way, to the model.
 */
#include "gui/sem/sem_estimation.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_panels.h"
#include "gui/kit/kit_icons.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/shell_loc.h"

namespace {

struct est_controls {
    QToolButton* mode = nullptr;
    QLabel* status = nullptr;
    QLabel* warning = nullptr;
};

// The class and object name given here have to match those set in sem_estimation_attach; otherwise
// the pointer stays null and the show functions do nothing.
est_controls controls_of(const OVSEMWindowController* w)
{
    est_controls k;
    if (!w) return k;
    k.mode = w->window()->findChild<QToolButton*>(QStringLiteral("estmodeButton"));
    k.status = w->window()->findChild<QLabel*>(QStringLiteral("estimatesStatus"));
    k.warning = w->window()->findChild<QLabel*>(QStringLiteral("estimatesWarningView"));
    return k;
}

// The tip names the mode a click switches to.
void show_mode(const est_controls& k, int32_t estmode)
{
    if (!k.mode) return;
    // A refresh is no click: the button's signals are held back until the function returns.
    const QSignalBlocker quiet(k.mode);
    k.mode->setChecked(estmode != 0);
    k.mode->setToolTip(
        localizedUIStringForCKey(estmode != 0 ? "SEM_CHANGE_STANDARD_LINEAR_SEM" : "SEM_CHANGE_GENERALIZED_SEM"));
}

// Estimates shown (2): stale ones with the warning sign; hidden (1); any
// other state shows neither.
void show_status(const est_controls& k, int32_t state, bool stale)
{
    if (!k.status || !k.warning) return;
    // State 2 with stale set gives the stale text and the sign; state 1 gives the hidden text
    // without the sign, whatever stale says; state 0 gives no key, so both labels are hidden.
    const char* key = state == 2 ? (stale ? "SEM_STATUS_ESTIMATES_STALE" : "SEM_STATUS_ESTIMATES_SHOWING")
                      : state == 1 ? "SEM_STATUS_ESTIMATES_HIDDEN"
                                   : nullptr;
    k.status->setText(key ? localizedUIStringForCKey(key) : QString());
    k.status->setVisible(key != nullptr);
    k.warning->setVisible(state == 2 && stale);
}

}  // namespace

void sem_estimation_attach(OVSEMWindowController* w)
{
    QToolBar* bar = w->toolbar();
    // After the group pop-up, before the space that pushes Tools right.
    QAction* before = nullptr;
    const QList<QAction*> items = bar->actions();
    // With the actions group, space, Tools, Tools is found at 2 and before becomes the space at 1.
    // Without a Tools action before stays null, and the controls are added at the end.
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->data().toString() == QLatin1String("Tools") && i > 0) before = items[i - 1];
    auto* mode = new QToolButton(bar);
    mode->setObjectName(QStringLiteral("estmodeButton"));
    // A checkable button changes its state before clicked is emitted, and sem_estmode_action
    // relies on that.
    mode->setCheckable(true);
    mode->setAutoRaise(true);
    mode->setIcon(kit_standard_icon(QStyle::SP_FileDialogDetailedView));
    QObject::connect(mode, &QToolButton::clicked, w, [w] { sem_estmode_action(w); });
    // The labels sit in a container so that they can be hidden directly; a widget placed straight
    // in a toolbar is shown and hidden through its action.
    auto* place = new QWidget(bar);
    auto* row = new QHBoxLayout(place);
    row->setContentsMargins(6, 0, 0, 0);
    row->setSpacing(3);
    auto* warning = new QLabel(place);
    warning->setObjectName(QStringLiteral("estimatesWarningView"));
    warning->setPixmap(kit_standard_icon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    auto* status = new QLabel(place);
    status->setObjectName(QStringLiteral("estimatesStatus"));
    row->addWidget(warning);
    row->addWidget(status);
    // Both go in before the same action, so the button ends up left of the status.
    for (QWidget* x : {static_cast<QWidget*>(mode), place}) {
        QAction* a = before ? bar->insertWidget(before, x) : bar->addWidget(x);
        a->setObjectName(x == mode ? QStringLiteral("Estimation Mode") : QStringLiteral("Estimates Status"));
    }
    QObject::connect(w->tabView(), &QStackedWidget::currentChanged, w, [w] { sem_estimation_show(w); });
    // The tab already selected sends no change signal, so the controls are filled once here.
    sem_estimation_show(w);
}

// Standard mode is 0: a click checks the button, 1 differs from 0, and the request is sent.
// estmode itself is not written here.
void sem_estmode_action(OVSEMWindowController* w)
{
    const est_controls k = controls_of(w);
    ginfodf* c = w ? w->selectedGInfo() : nullptr;
    if (!c || !k.mode) return;
    // The button has taken its new state; the model is asked only when it
    // differs from the diagram's mode.
    if ((k.mode->isChecked() ? 1 : 0) != c->sem.estmode) gr_sem_send_estmode(c);
}

void sem_update_estmode(ginfodf* c)
{
    // A diagram in a background tab leaves the controls alone; sem_estimation_show reads its state
    // when its tab is selected.
    if (OVSEMWindowController* w = sem_window_showing(c); w && w->selectedGInfo() == c)
        show_mode(controls_of(w), c->sem.estmode);
}

void sem_update_status_estimates(ginfodf* c)
{
    if (OVSEMWindowController* w = sem_window_showing(c); w && w->selectedGInfo() == c)
        show_status(controls_of(w), c->sem.estimates, c->sem.est_stale != 0);
}

void sem_estimation_show(OVSEMWindowController* w)
{
    // Without a diagram, mode and state count as 0: the button is unchecked and disabled, and the
    // labels are hidden.
    const ginfodf* c = w ? w->selectedGInfo() : nullptr;
    const est_controls k = controls_of(w);
    // Without a diagram there is no mode to change.
    if (k.mode) k.mode->setEnabled(c != nullptr);
    show_mode(k, c ? c->sem.estmode : 0);
    show_status(k, c ? c->sem.estimates : 0, c && c->sem.est_stale);
}

bool sem_estimation_item_enabled(int tag)
{
    // The first window in the list decides, by its selected diagram. With no window, null is
    // handed on and sem_estimation_menu_enabled settles the answer.
    const QList<OVSEMWindowController*>& all = OVSEMArrayController::windowControllers();
    return sem_estimation_menu_enabled(all.isEmpty() ? nullptr : all.front()->selectedGInfo(), tag);
}

#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_cts_view.h"
#include "gui/sem/sem_menubar.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <algorithm>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/startup.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/sem/sem_document.h"
#include "gui/sem/sem_estimation.h"
#include "gui/sem/sem_panels.h"
#include "gui/sem/sem_tab_item.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_user_menu.h"
#include "gui/shell/shell_string.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_bridge.h"
#include "gui/cmd/sem/sem_install.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/sem/sem_view.h"
#include "unicode/loc_tables.h"

namespace {

constexpr const char* kSemTabMime = "application/x-orvel-sem-tab";

OVSEMArrayController* g_sem = nullptr;

OVGraphTabItem* sem_item_of_token(const QByteArray& token)
{
    auto* it = qobject_cast<OVGraphTabItem*>(OVGraphView::tabItemOfToken(token));
    return it && it->collection() == g_sem && OVBaseGraphArrayController::graphs().contains(it) ? it : nullptr;
}

OVSEMWindowController* sem_controller_of_window(const QWidget* w)
{
    if (!g_sem) return nullptr;
    for (OVSEMWindowController* c : OVSEMArrayController::windowControllers())
        if (c->window() == w) return c;
    return nullptr;
}

OVSEMWindowController* sem_window_of(const ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    return it && it->collection() == g_sem ? OVSEMArrayController::controllerOf(it) : nullptr;
}

// ---- the engine's SEM window slots ------------------------------------------------------

void semw_update_toolbar_mode(ginfodf* c)
{
    if (OVSEMWindowController* w = sem_window_of(c))
        if (w->selectedGInfo() == c) w->updateToolbarMode(c->sem.tool);
}

void semw_set_doc_edited(ginfodf* c)
{
    if (OVSEMWindowController* w = sem_window_of(c))
        if (w->selectedGInfo() == c) w->updateEdited();
}

// Undo and Redo are offered while the model has a step to take back or
// again, titled by it.
void semw_validate_toolbar(ginfodf* c)
{
    OVSEMWindowController* w = sem_window_of(c);
    if (!w || w->selectedGInfo() != c) return;
    w->validateToolbar();
}

// The program's SEM estimation menu works on the selected diagram of the
// most recent SEM window: Estimate and Clear Estimates are the model's
// signals, the rest open the post-estimation dialogs.
void semw_wire_estimation_menu()
{
    OVUserMenuController* m = OVUserMenuController::sharedInstance();
    QMenu* menu = m ? m->popSEMEstimationMenu() : nullptr;
    if (!menu || menu->property("semWired").toBool()) return;
    menu->setProperty("semWired", true);
    auto selected = [] {
        const QList<OVSEMWindowController*>& all = OVSEMArrayController::windowControllers();
        return all.isEmpty() ? nullptr : all.front()->selectedGInfo();
    };
    for (QAction* a : menu->findChildren<QAction*>()) {
        const QString name = a->objectName();
        if (name != QLatin1String("estimateAction") && name != QLatin1String("clearEstimatesAction") &&
            name != QLatin1String("estimationMenuAction"))
            continue;
        // The estimation items by their tags; Estimate and Clear with any diagram.
        if (name == QLatin1String("estimationMenuAction")) {
            kit_action_set_validator(a, [](QAction* x) { return sem_estimation_item_enabled(x->data().toInt()); });
        } else {
            kit_action_set_validator(a, [selected](QAction*) { return selected() != nullptr; });
            sem_mark_item(a, name);
        }
        QObject::connect(a, &QAction::triggered, a, [a, name, selected] {
            ginfodf* c = selected();
            if (!c) return;
            if (name == QLatin1String("estimateAction")) sem_act_estimate(c);
            else if (name == QLatin1String("clearEstimatesAction")) sem_act_clear_est(c);
            else sem_estimation_menu_action(c, a->data().toInt());
        });
    }
}

// ---- the session's objects ----------------------------------------------------------------

QObject* semw_script_find(QWidget* window, const std::string& rest)
{
    OVSEMWindowController* c = sem_controller_of_window(window);
    if (!c) return nullptr;
    // A script's words hold no blank: "Deselect_Object" names "Deselect Object".
    if (rest.rfind("toolbar/", 0) == 0)
        return c->toolbarItem(QString::fromStdString(rest.substr(8)).replace(QLatin1Char('_'), QLatin1Char(' ')));
    if (rest.rfind("modeToolbar/", 0) == 0) return c->modeButton(atoi(rest.c_str() + 12));
    if (rest == "view") {
        OVGraphTabItem* it = c->selectedItem();
        return it ? it->view() : nullptr;
    }
    // The selected tab's close button.
    if (rest == "tabBar/close") {
        QTabBar* bar = c->tabBar();
        for (QTabBar::ButtonPosition side : {QTabBar::RightSide, QTabBar::LeftSide})
            if (QWidget* b = bar->tabButton(bar->currentIndex(), side)) return b;
    }
    return nullptr;
}

bool semw_script_state(QObject* o, std::string* out)
{
    OVSEMWindowController* w = sem_controller_of_window(qobject_cast<QWidget*>(o));
    if (!w) return false;
    const QRect g = w->window()->geometry();
    const ginfodf* c = w->selectedGInfo();
    const QList<int> v = w->verticalSplitView()->sizes(), h = w->horizontalSplitView()->sizes();
    char text[320];
    snprintf(text, sizeof text,
             "frame %d,%d,%d,%d\ntabs %d\nselected %s\ntool %d\nzoom %d\nedited %d\nsplit %d %d\nsheet %d %d", g.x(),
             g.y(), g.width(), g.height(), w->tabCount(), c && c->name[0] ? c->name : "-", c ? c->sem.tool : 0, w->zoom(),
             w->window()->isWindowModified() ? 1 : 0, v.value(0), v.value(1), h.value(0), h.value(1));
    *out = text;
    return true;
}

// semtab drop NAME PATH | semtab tearoff NAME X Y: the tab of the diagram
// NAME dragged onto the window of PATH and dropped, or released over no
// window at the screen point; says "moved" or "refused".
std::string semw_tab_verb(const std::vector<std::string>& w)
{
    const bool drop = w.size() == 3 && w[0] == "drop", tear = w.size() == 4 && w[0] == "tearoff";
    if (!drop && !tear) kit_script_fail("semtab needs drop NAME PATH or tearoff NAME X Y");
    OVGraphTabItem* item = nullptr;
    for (OVGraphTabItem* g : OVBaseGraphArrayController::graphs())
        if (g->collection() == g_sem && g->ginfo() && w[1] == g->ginfo()->name) item = g;
    if (!item) kit_script_fail("semtab: no diagram " + w[1]);
    if (tear)
        return OVSEMArrayController::tearOff(item, QPoint(atoi(w[2].c_str()), atoi(w[3].c_str()))) ? "moved\n"
                                                                                                  : "refused\n";
    std::string why;
    auto* target = qobject_cast<QWidget*>(kit_object_find(w[2], &why));
    if (!target) kit_script_fail(why.empty() ? w[2] + " is no window" : why);
    target = target->window();
    QMimeData mime;
    mime.setData(QString::fromLatin1(kSemTabMime), item->token());
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return "refused\n";
    QDropEvent dropped(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted() ? "moved\n" : "refused\n";
}

// A diagram drawn by its command shows its builder (the keys stay where
// the command was typed).
const kit_front_route sem_fronts[] = {{"SEM", {"command gdi"}}};

}  // namespace

// ---- the tab strip ----------------------------------------------------------------------

OVSEMTabBar::OVSEMTabBar(OVSEMWindowController* owner, QWidget* parent) : QTabBar(parent), owner_(owner)
{
    setObjectName(QStringLiteral("tabBar"));
    setMovable(true);
    setTabsClosable(true);
    setExpanding(true);
    setDocumentMode(true);
    setElideMode(Qt::ElideMiddle);
    setUsesScrollButtons(false);
}

QStringList OVSEMTabBar::scriptLines() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out << (i == currentIndex() ? QStringLiteral("[x] ") : QString()) + tabText(i);
    return out;
}

void OVSEMTabBar::mousePressEvent(QMouseEvent* e)
{
    // No tab changes while the graph editor is on.
    if (gui_state == 3) return;
    pressed_ = tabAt(e->position().toPoint());
    QTabBar::mousePressEvent(e);
}

void OVSEMTabBar::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const bool outside = p.y() < -height() || p.y() > 2 * height();
    if (!(e->buttons() & Qt::LeftButton) || !outside || pressed_ < 0) return QTabBar::mouseMoveEvent(e);
    QList<OVGraphTabItem*> items = owner_->items();
    if (pressed_ >= items.size() || !OVBaseGraphArrayController::isTabViewItemReady(items[pressed_]))
        return QTabBar::mouseMoveEvent(e);
    QPointer<OVGraphTabItem> item = items[pressed_];
    pressed_ = -1;
    QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::LeftButton, Qt::NoButton,
                        e->modifiers());
    QTabBar::mouseReleaseEvent(&release);
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kSemTabMime), item->token());
    drag->setMimeData(data);
    drag->setPixmap(window()->grab().scaled(window()->size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Dropped outside every SEM window, the tab opens a window of its own.
    if (drag->exec(Qt::MoveAction) == Qt::IgnoreAction && item) OVSEMArrayController::tearOff(item, QCursor::pos());
}

void OVSEMTabBar::mouseReleaseEvent(QMouseEvent* e)
{
    pressed_ = -1;
    QTabBar::mouseReleaseEvent(e);
}

// ---- the collection ---------------------------------------------------------------------

OVSEMArrayController* OVSEMArrayController::sharedInstance()
{
    if (!g_sem) g_sem = new OVSEMArrayController;
    return g_sem;
}

bool OVSEMArrayController::exists() { return g_sem != nullptr; }
QList<OVSEMWindowController*>& OVSEMArrayController::windowControllers() { return sharedInstance()->controllers_; }

OVSEMWindowController* OVSEMArrayController::getWindowController()
{
    // The new window cascades from those already open, so it reads the
    // list before it joins it.
    auto* w = new OVSEMWindowController;
    controllers_.prepend(w);
    return w;
}

OVGraphTabItem* OVSEMArrayController::graphWithGInfo(ginfodf* c, const QString& title, bool newWindow)
{
    (void)title;  // the engine labels the tab and the window afterwards
    if (!c) return nullptr;
    const bool first = newWindow || controllers_.isEmpty();
    OVSEMWindowController* w = first ? getWindowController() : controllers_.front();
    auto* item = new OVSEMTabItem(c);
    item->setCollection(this);
    graphs().prepend(item);
    w->addTab(item);
    w->selectTab(item);
    // The diagram comes in front, but the keys stay where the command was
    // typed (the window is not activated): the user goes on typing at the
    // Command pane.
    QWidget* typing = QApplication::focusWidget();
    item->view()->setFocus(Qt::OtherFocusReason);
    QWidget* win = item->view()->window();
    if (batch_mode) {
    } else if (typing && typing->window() != win) {
        kit_bring_front_keys_stay(win);
    } else {
        w->showFront();
    }
    return item;
}

OVSEMWindowController* OVSEMArrayController::controllerOf(const OVGraphTabItem* item)
{
    if (!g_sem || !item) return nullptr;
    for (OVSEMWindowController* w : g_sem->controllers_)
        if (w->indexOfTab(item) >= 0) return w;
    return nullptr;
}

void OVSEMArrayController::destroyGraph(OVGraphTabItem* item)
{
    if (!item) return;
    OVSEMWindowController* w = controllerOf(item);
    if (w) w->removeTab(item);
    item->setGInfo(nullptr);
    if (w) {
        if (w->tabCount() == 0) {
            controllers_.removeAll(w);
            w->closeEmptyWindow();
            // The window before it is the most recent SEM window again.
            if (!controllers_.isEmpty()) kit_window_register("SEM", controllers_.front()->window());
        } else {
            if (w->tabCount() == 1)
                if (OVGraphTabItem* rest = w->selectedItem()) rest->view()->setFocus(Qt::OtherFocusReason);
            w->validateCloseItems();
        }
    }
    graphs().removeAll(item);
    item->deleteLater();
}

void OVSEMArrayController::titleChanged(OVGraphTabItem* item)
{
    if (OVSEMWindowController* w = controllerOf(item)) w->tabTitleChanged(item);
}

void OVSEMArrayController::focusGraph(OVGraphTabItem* item)
{
    if (OVSEMWindowController* w = controllerOf(item)) {
        w->selectTab(item);
        if (gui_state == 0) w->showFront();
    }
}

bool OVSEMArrayController::shouldCloseTab(OVGraphTabItem* item)
{
    ginfodf* c = item ? item->ginfo() : nullptr;
    if (!c) return true;
    if (gr_ctx_being_drawn(c) || c->ed.busy || c->sem.busy || gui_state == 3) return false;
    // The question waits as a sheet; its answer closes the tab again.
    if (sem_need_to_save_changes(qobject_cast<OVSEMTabItem*>(item), false)) return false;
    destroyItem(item);
    return true;
}

void OVSEMArrayController::destroyItem(OVGraphTabItem* item)
{
    if (item && item->ginfo()) item->destroyGraph();
}

bool OVSEMArrayController::saveItem(OVGraphTabItem* item)
{
    // To the path it is known by; one never saved asks where first.
    auto* it = qobject_cast<OVSEMTabItem*>(item);
    return it && sem_save_graph_as(it, false, false, true);
}

bool OVSEMArrayController::canSemClose()
{
    if (!g_sem) return true;
    QList<ginfodf*> dirty;
    for (OVGraphTabItem* it : QList<OVGraphTabItem*>(graphs()))
        if (it->collection() == g_sem && it->ginfo() && it->ginfo()->sem.dirty) dirty.append(it->ginfo());
    if (!dirty.isEmpty()) {
        kit_alert a;
        a.style = KIT_ALERT_CRITICAL;
        if (dirty.size() == 1) {
            a.message = localizedUIEXStringForCKey("SEM_MSGBOX_DIAGRAM_WITH_UNSAVED_CHANGES_CONFIRM_QUIT");
        } else {
            char text[1024];
            a.message = stringWithOrvelString(loc_format(text, sizeof text, "ui_ex",
                                                         "SEM_MSGBOX_DIAGRAMS_WITH_UNSAVED_CHANGES_CONFIRM_QUIT_FMT",
                                                         "%ld", static_cast<long>(dirty.size())));
        }
        a.informative = localizedUIEXStringForCKey("MSGBOX_LOSE_UNSAVED_CHANGES");
        a.buttons = {{localizedUIEXStringForCKey("BTN_CANCEL"), 1000, QStringLiteral("Escape")},
                     {localizedUIEXStringForCKey("BTN_DISCARD_CHANGES"), 1001, QString()}};
        if (kit_alert_run(a) == 1000) return false;
    }
    for (OVGraphTabItem* it : QList<OVGraphTabItem*>(graphs()))
        if (it->collection() == g_sem && it->ginfo()) it->ginfo()->sem.dirty = 0;
    return true;
}

// ---- moving tabs ---------------------------------------------------------------------------

void OVSEMArrayController::dragEnter(QWidget* window, QDragEnterEvent* e)
{
    OVGraphTabItem* it = sem_item_of_token(e->mimeData()->data(QString::fromLatin1(kSemTabMime)));
    if (it && sem_controller_of_window(window) && isTabViewItemReady(it)) e->acceptProposedAction();
    else e->ignore();
}

void OVSEMArrayController::drop(QWidget* window, QDropEvent* e)
{
    OVGraphTabItem* it = sem_item_of_token(e->mimeData()->data(QString::fromLatin1(kSemTabMime)));
    OVSEMWindowController* to = sem_controller_of_window(window);
    if (it && to && moveTab(it, to)) e->acceptProposedAction();
    else e->ignore();
}

bool OVSEMArrayController::moveTab(OVGraphTabItem* item, OVSEMWindowController* to)
{
    if (!item || !to || !isTabViewItemReady(item)) return false;
    OVSEMWindowController* from = controllerOf(item);
    if (from == to) return true;
    if (from) from->removeTab(item);
    to->addTab(item);
    to->selectTab(item);
    to->showFront();
    if (from && from->tabCount() == 0) {
        g_sem->controllers_.removeAll(from);
        from->closeEmptyWindow();
        kit_window_register("SEM", to->window());
    }
    return true;
}

OVSEMWindowController* OVSEMArrayController::tearOff(OVGraphTabItem* item, QPoint at)
{
    OVSEMWindowController* from = controllerOf(item);
    // The only tab of a window stays where it is.
    if (!from || from->tabCount() < 2 || !isTabViewItemReady(item)) return nullptr;
    OVSEMWindowController* w = sharedInstance()->getWindowController();
    // The new tab strip starts under the pointer: the window is laid out
    // first, so that the strip stands where it will show.
    if (QLayout* l = w->window()->layout()) l->activate();
    if (QWidget* central = w->window()->centralWidget())
        if (QLayout* l = central->layout()) l->activate();
    if (QLayout* l = w->tabBar()->parentWidget()->layout()) l->activate();
    const QPoint strip = w->tabBar()->mapTo(w->window(), QPoint(0, 0));
    w->window()->move(at - strip - QPoint(0, w->window()->geometry().y() - w->window()->frameGeometry().y()));
    moveTab(item, w);
    return w;
}

// ---- installation ---------------------------------------------------------------------------

namespace {

// Each button or key pressed anywhere but in an alert starts a new user
// action, whose first refused signal is told again: a press in the alert
// that tells it belongs to the action it answers.
class semw_action_watch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress ||
            t == QEvent::ShortcutOverride) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !qobject_cast<QMessageBox*>(w->window())) sem_model_missing_rearm();
        }
        return false;
    }
};

// The model that draws and changes diagrams is loaded at run time; without
// it each thing the user tries says so once, instead of a Trelm error for
// each signal or, worse, nothing.
void semw_model_missing()
{
    // Until the first alert every refused action is told anyway.
    static bool watching = false;
    if (!watching && qApp) {
        qApp->installEventFilter(new semw_action_watch(qApp));
        watching = true;
    }
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = localizedUIEXStringForCKey("SEM_MSGBOX_MODEL_NOT_LOADED");
    a.informative = localizedUIEXStringForCKey("SEM_MSGBOX_MODEL_NOT_LOADED_INFO");
    a.buttons = {{localizedUIEXStringForCKey("BTN_OK"), 1000, QStringLiteral("Return")}};
    kit_alert_run(a);
}

}  // namespace

void sem_window_install()
{
    sem_view_busy_install();
    sem_set_model_missing_teller(semw_model_missing);
    gw_set_sem_collection(OVSEMArrayController::sharedInstance());
    sem_set_close_asker([] { return OVSEMArrayController::canSemClose() ? 1 : 0; });
    shell_quit_hooks.sem_destroy_all_graphs = sem_destroy_all_graphs;
    sem_document_install();
    gw_window.sem_update_toolbar_mode = semw_update_toolbar_mode;
    gw_window.sem_set_doc_edited = semw_set_doc_edited;
    gw_window.sem_select_objects = sem_select_objects;
    gw_window.sem_validate_toolbar = semw_validate_toolbar;
    sem_panels_install();
    sem_cts_install();
    kit_menu_bar_observe([](QMenuBar*) { semw_wire_estimation_menu(); });
    kit_menu_bar_observe(sem_menubar_fill);
    kit_script_kind k;
    k.find = semw_script_find;
    k.state = semw_script_state;
    kit_script_kind_add("SEM", std::move(k));
    kit_script_verb_add("semtab", semw_tab_verb);
    // "SEM:NAME" is the SEM window showing the diagram NAME.
    kit_script_window_add("SEM", [](const std::string& name) -> QWidget* {
        OVGraphTabItem* it = nullptr;
        for (OVGraphTabItem* g : OVBaseGraphArrayController::graphs())
            if (g->collection() == g_sem && g->ginfo() && name == g->ginfo()->name) it = g;
        OVSEMWindowController* w = OVSEMArrayController::controllerOf(it);
        return w ? w->window() : nullptr;
    });
}

/*
 * Holds the lists of open graphs and their windows and connects the graph engine, the Window and
 * Print menus and the window command to them. The engine calls the hooks with a context, itemOf
 * finds its tab, and the tab's collection or window controller does the rest. Closing goes round
 * through the engine: a tab's destroyGraph asks its view, the engine frees the context, and
 * hook_graph_destroy then takes the tab away. New and selected graphs move to the front of the
 * graph list, which the Window menu's front request relies on. The two install functions at the
 * end must run before any of these requests arrive here.
 */
#include "gui/graphwindow/graph_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/startup.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/hooks.h"
#include "gui/graphwindow/graph_list.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_objects.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/main/print_graph.h"
#include "gui/shell/shell_log_menu.h"
#include "gui/shell/window_menu.h"
#include "gui/main/print_entry.h"

namespace {

// Stays null until sharedInstance is first called. The hooks that only look things up test it, so
// a question about graphs does not create the registry.
OVGraphArrayController* g_registry = nullptr;
OVBaseGraphArrayController* g_sem_collection = nullptr;

// The graph view of a graph window's tab; none for a diagram's canvas.
OVGraphView* view_of_item(const OVGraphTabItem* it) { return it ? dynamic_cast<OVGraphView*>(it->view()) : nullptr; }

// ---- the engine's window hooks ----------------------------------------------------------

int hook_graph_list(ginfodf** out, int cap)
{
    if (!g_registry) return 0;
    int n = 0;
    for (OVGraphTabItem* it : g_registry->graphs())
        if (it->ginfo()) {
            // Counting goes on past cap, so the caller learns how much room it needs: with five
            // graphs and a cap of 3, three are written and 5 is returned.
            if (n < cap) out[n] = it->ginfo();
            ++n;
        }
    return n;
}

bool hook_graph_show(ginfodf* c, const char* title)
{
    // A context of kind 3 goes to the SEM collection once one is set; without one it opens as an
    // ordinary graph. Both preferences say "tabbed" while the calls take "new window", hence the
    // negations.
    if (c->gkind == 3 && g_sem_collection)
        return g_sem_collection->graphWithGInfo(c, QString::fromUtf8(title), !kit_pref_bool("semOpenTabbed")) != nullptr;
    const bool tabbed = kit_pref_bool("gphOpenTabbed");
    return OVGraphArrayController::graphWithGInfo(c, QString::fromUtf8(title), !tabbed) != nullptr;
}

void hook_graph_destroy(ginfodf* c)
{
    // A context without a tab is passed over. A tab that belongs to a collection is taken down by
    // that collection, because the registry's own path works on graph windows.
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it) return;
    if (it->collection()) it->collection()->destroyGraph(it);
    else OVGraphArrayController::destroyGraph(it);
}

// The view's own destroy: the engine frees the context, which comes back
// through hook_graph_destroy.
void hook_graph_close(ginfodf* c)
{
    if (OVGraphTabItem* it = OVGraphArrayController::itemOf(c)) it->destroyGraph();
}

void hook_graph_title(ginfodf* c, const char* title, const char* label)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it) return;
    // A null label becomes an empty one, for which tabLabel gives "Graph". The label is set before
    // the collection or window is told, so that they find the new text on the tab.
    it->setLabel(label ? QString::fromUtf8(label) : QString());
    (void)title;  // the window side builds it in its own language
    if (it->collection()) it->collection()->titleChanged(it);
    else if (OVGraphWindowController* w = it->controller()) w->tabTitleChanged(it);
}

void hook_graph_focus(ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it) return;
    if (it->collection()) return it->collection()->focusGraph(it);
    if (OVGraphWindowController* w = it->controller()) {
        w->selectTab(it);
        w->focusWindow();
    }
}

void hook_graph_redrawn(ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    QWidget* win = it && it->view() ? it->view()->window() : nullptr;
    // Only a minimized window is brought back; redrawing a graph in an open window leaves the
    // window order alone.
    if (win && win->isMinimized()) kit_bring_front_keys_stay(win);
}

void hook_graph_fit(ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    // A diagram's canvas scrolls over its workspace instead.
    if (!it || !view_of_item(it) || c->cache.width <= 0 || c->cache.height <= 0) return;
    QWidget* v = it->view();
    // Compares height over width. A graph 5 wide and 4 high wants 0.8, so a view of 600 by 400, at
    // 0.667, is fitted again, while one of 500 by 400 is left alone. A view at most one pixel wide
    // is fitted whatever its ratio.
    const double want = c->cache.height / c->cache.width;
    const double have = v->width() > 0 ? double(v->height()) / v->width() : 0;
    if (std::abs(want - have) < 1e-9 && v->width() > 1) return;
    // The old image was made for the old shape, so it is dropped before the view is resized.
    view_of_item(it)->setImage(QImage());
    view_of_item(it)->resizeWithOldSuperviewSize();
    it->update();
}

void hook_graph_copy(ginfodf* c)
{
    // A graph still being drawn is not copied, nor is a diagram's canvas, which is not an
    // OVGraphView.
    if (OVGraphTabItem* it = OVGraphArrayController::itemOf(c))
        if (c->complete && view_of_item(it)) view_of_item(it)->copy();
}

int32_t hook_graph_print(ginfodf* c, int no_dialog)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it || !view_of_item(it)) return 0;
    const int rc = no_dialog ? view_of_item(it)->printWithNoDialog() : view_of_item(it)->printDocument();
    // A result of 1 is reported to the engine as 0; other codes pass unchanged.
    return rc == 1 ? 0 : rc;
}

// The window command's graph requests; the rest go on to the answers
// installed before.
int (*g_manage_next)(int op, const char* arg) = nullptr;
int manage_graphs(int op, const char* arg)
{
    if (op == GUI_MANAGE_FORWARD_GRAPH) {
        // A name no graph has, or no graph at all, is not an error.
        if (ginfodf* c = arg && arg[0] ? gr_find_graph(arg, 1) : gr_cur_graph(1)) hook_graph_focus(c);
        return 0;
    }
    if (op == GUI_MANAGE_PRINT_GRAPH) {
        if (ginfodf* c = gr_cur_graph(1)) return gr_ctx_print(c, 0);
        return 0;
    }
    // A request for something other than graphs goes to the handler that gw_graph_manage_install
    // saved, or gives 0 if there was none.
    return g_manage_next ? g_manage_next(op, arg) : 0;
}

// A graph drawn brings its window in front.
const kit_front_route gr_fronts[] = {{"Graph", {"command gr7"}}};

}  // namespace

// ---- tab items ---------------------------------------------------------------------------

OVGraphTabItem::OVGraphTabItem(ginfodf* c) : c_(c)
{
    setObjectName(QStringLiteral("tabViewItem"));
    auto* v = new OVGraphView(this);
    v->setObjectName(QStringLiteral("view"));
    v->setRepresentedObject(this);
    v->setGInfo(c);
    // The view's own close has the engine free the graph, which takes the
    // tab away through the registry (hook_graph_destroy).
    v->onSaveAs = [](OVGraphView* view) { graph_save_view(view, true); };
    ge_view_made(v);
    v->onThumbnail = [this](OVGraphView*) {
        // The controller is looked up when the thumbnail changes, not when the tab is made,
        // because a tab can move to another window in between.
        if (OVGraphWindowController* w = controller()) w->tableView()->reloadData();
    };
    // Keys typed over the graph go to the Command pane, whose window comes
    // forward.
    v->installEventFilter(this);
    // Set last; until then view_of_item finds no view for this tab.
    view_ = v;
}

// Takes a view made elsewhere, such as a diagram's canvas, and makes it a child of the tab. No
// callbacks or key filter are set on it here.
OVGraphTabItem::OVGraphTabItem(ginfodf* c, QWidget* view) : c_(c), view_(view)
{
    setObjectName(QStringLiteral("tabViewItem"));
    view_->setParent(this);
}

OVGraphTabItem::~OVGraphTabItem() = default;

// False means the graph stays open. A tab whose view is not an OVGraphView answers true without
// doing anything.
bool OVGraphTabItem::destroyGraph() { return view_of_item(this) ? view_of_item(this)->destroyGraph() : true; }

bool OVGraphTabItem::eventFilter(QObject* o, QEvent* e)
{
    // While the editor is on, keys stay with the view. Otherwise a key that the window forwards is
    // swallowed here, and one it does not forward reaches the view as usual.
    if (o == view_ && e->type() == QEvent::KeyPress && c_ && !c_->editor_on)
        if (OVGraphWindowController* w = controller())
            if (w->forwardKey(static_cast<QKeyEvent*>(e))) return true;
    return QWidget::eventFilter(o, e);
}

void OVGraphTabItem::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (OVGraphView* v = view_of_item(this)) v->resizeWithOldSuperviewSize();
}

void OVGraphTabItem::setGInfo(ginfodf* c)
{
    c_ = c;
    if (OVGraphView* v = view_of_item(this)) v->setGInfo(c);
}

void OVGraphTabItem::setLabel(const QString& l)
{
    label_ = l;
    // Passes tabLabel, not the raw text, so the view also gets "Graph" when the label is empty.
    if (OVGraphView* v = view_of_item(this)) v->setItemLabel(tabLabel());
}
QString OVGraphTabItem::tabLabel() const { return label_.isEmpty() ? QStringLiteral("Graph") : label_; }

// Casts const away only because tabItemToken takes a non-const pointer.
QByteArray OVGraphTabItem::token() const { return OVGraphView::tabItemToken(const_cast<OVGraphTabItem*>(this)); }

QImage OVGraphTabItem::thumbnail() const { return view_of_item(this) ? view_of_item(this)->thumbnail() : QImage(); }

// Found by searching the windows rather than stored, so it stays right when a tab moves. It is
// null for a tab in no graph window, including one just removed, so callers that need the old
// window ask before they remove the tab.
OVGraphWindowController* OVGraphTabItem::controller() const
{
    for (OVGraphWindowController* w : OVGraphArrayController::windowControllers())
        if (w->indexOfTab(this) >= 0) return w;
    return nullptr;
}

void OVGraphTabItem::refreshImage()
{
    if (OVGraphView* v = view_of_item(this)) v->refreshImage();
}

// ---- the registry -------------------------------------------------------------------------

OVGraphArrayController* OVGraphArrayController::sharedInstance()
{
    if (!g_registry) g_registry = new OVGraphArrayController;
    return g_registry;
}

bool OVGraphArrayController::exists() { return g_registry != nullptr; }
QList<OVGraphTabItem*>& OVGraphArrayController::graphs() { return sharedInstance()->graphs_; }
QList<OVGraphWindowController*>& OVGraphArrayController::windowControllers() { return sharedInstance()->controllers_; }
QList<OVGraphWindowController*>& OVGraphArrayController::hiddenWindowControllers() { return sharedInstance()->hidden_; }

OVGraphWindowController* OVGraphArrayController::graphWindowController()
{
    // The new window cascades from the ones already open, so it reads
    // the list before it joins it.
    auto* w = new OVGraphWindowController;
    windowControllers().prepend(w);
    return w;
}

OVGraphTabItem* OVGraphArrayController::graphWithGInfo(ginfodf* c, const QString& title, bool newWindow)
{
    if (!c) return nullptr;
    OVGraphWindowController* w = nullptr;
    // The window at the front of the list takes the new tab. With no window open, one is made even
    // if the caller asked for a tab.
    if (!newWindow && !windowControllers().isEmpty()) {
        w = windowControllers().front();
    } else {
        w = graphWindowController();
    }
    auto* item = new OVGraphTabItem(c);
    graphs().prepend(item);
    w->addTab(item);
    w->selectTab(item);
    (void)title;
    w->window()->setWindowTitle(gw_window_title(c));
    // In batch mode the window and tab are made as usual, but the window is not brought up.
    if (!batch_mode) w->showFront();
    return item;
}

OVGraphTabItem* OVGraphArrayController::itemOf(const ginfodf* c)
{
    // Tests g_registry itself, since going through graphs() would create the registry.
    if (!g_registry || !c) return nullptr;
    for (OVGraphTabItem* it : g_registry->graphs_)
        if (it->ginfo() == c) return it;
    return nullptr;
}

void OVGraphArrayController::destroyGraph(OVGraphTabItem* item)
{
    if (!item) return;
    // Has to come before removeTab: the controller is found by the tab it holds.
    OVGraphWindowController* w = item->controller();
    if (w) w->removeTab(item);
    // The engine is giving up the context, so the tab and its view forget it now; the tab itself
    // lives a little longer.
    item->setGInfo(nullptr);
    if (w) {
        const int left = w->tabCount();
        // An empty window leaves both lists and then closes. With one graph left the list is
        // hidden, unless the preference keeps it, and that graph gets the focus.
        if (left == 0) {
            windowControllers().removeAll(w);
            hiddenWindowControllers().removeAll(w);
            w->closeEmptyWindow();
        } else if (left == 1) {
            if (!kit_pref_bool("gphListAlwaysVisible")) w->showGraphList(false);
            if (OVGraphTabItem* rest = w->selectedItem()) rest->view()->setFocus();
        }
        if (left > 0) w->validateCloseItems();
    }
    graphs().removeAll(item);
    // Deletion waits for the event loop, because this call can come from the tab's own view, whose
    // destroyGraph is then still running.
    item->deleteLater();
}

void OVGraphArrayController::destroyGraphsInWindow(QWidget* window)
{
    // Runs over a copy, because closing the last graph takes the controller out of the real list.
    // The return after the matching window ends the loop before that controller is used again.
    for (OVGraphWindowController* w : QList<OVGraphWindowController*>(windowControllers())) {
        if (w->window() != window) continue;
        for (OVGraphTabItem* it : w->items())
            if (it->ginfo()) it->destroyGraph();
        return;
    }
}

void OVGraphArrayController::prependSelectedGraphForWindow(QWidget* window)
{
    for (OVGraphWindowController* w : windowControllers())
        if (w->window() == window) {
            if (OVGraphTabItem* it = w->selectedItem()) sharedInstance()->prependSelectedView(it);
            return;
        }
}

void OVGraphArrayController::prependSelectedView(OVGraphTabItem* item)
{
    // A tab that is not in the list is not added.
    if (graphs_.removeOne(item)) graphs_.prepend(item);
}

bool OVGraphArrayController::closeAllGraphs()
{
    // The windows are all asked to end their sheets before any graph is closed. If one had a
    // sheet, the call beeps and closes nothing, so the user has to ask again.
    bool ended = false;
    for (OVGraphWindowController* w : windowControllers())
        if (w->endSheet()) ended = true;
    if (ended) {
        gui_kit_beep();
        return false;
    }
    // Runs over a copy, since each graph that closes takes itself out of graphs().
    for (QPointer<OVGraphTabItem> it : QList<OVGraphTabItem*>(graphs())) {
        // SEM diagrams are closed by their own windows.
        if (!it || !it->ginfo() || it->collection()) continue;
        // A graph whose editor does not stop stays open, and so do the rest.
        if (!it->destroyGraph()) return false;
    }
    return true;
}

bool OVGraphArrayController::isTabViewItemReady(const OVGraphTabItem* item)
{
    // While gui_state is 3 no tab is ready, so validateDrop refuses them all.
    if (gui_state == 3 || !item) return false;
    const ginfodf* c = item->ginfo();
    return c && c->complete;
}

bool OVGraphArrayController::shouldCloseTab(OVGraphTabItem* item)
{
    ginfodf* c = item ? item->ginfo() : nullptr;
    // A tab without a context has nothing left to destroy and may close at once; a graph not yet
    // complete is refused.
    if (!c) return true;
    if (!c->complete) return false;
    item->destroyGraph();
    return true;
}

OVGraphTabItem* OVGraphArrayController::validateDrop(const QByteArray& token, QWidget* target)
{
    // Four tests in turn: the target belongs to a graph window, the token names a tab, the tab is
    // a registered graph outside any collection, and its graph is ready. Failing one gives null,
    // which drag handlers take as a refusal.
    if (!g_registry) return nullptr;
    bool graph_window = false;
    for (OVGraphWindowController* w : windowControllers())
        if (w->window() == target) graph_window = true;
    if (!graph_window) return nullptr;
    // The token names a live tab item or nothing: it holds no address.
    auto* it = qobject_cast<OVGraphTabItem*>(OVGraphView::tabItemOfToken(token));
    // A SEM diagram's tab never drops on a graph window.
    if (!it || !graphs().contains(it) || it->collection()) return nullptr;
    return isTabViewItemReady(it) ? it : nullptr;
}

bool OVGraphArrayController::dropTab(const QByteArray& token, OVGraphWindowController* to)
{
    OVGraphTabItem* it = to ? validateDrop(token, to->window()) : nullptr;
    if (!it) return false;
    OVGraphWindowController* from = it->controller();
    // A drop on the tab's own window counts as done and changes nothing, not even the order.
    if (from == to) return true;
    if (from) from->removeTab(it);
    to->addTab(it);
    to->selectTab(it);
    // The old window is closed only after the tab has joined the new one, and only if this was its
    // last.
    if (from && from->tabCount() == 0) {
        windowControllers().removeAll(from);
        hiddenWindowControllers().removeAll(from);
        from->closeEmptyWindow();
    }
    return true;
}

// Shares the registry's single list, so the tabs of a collection and those of graph windows stand
// in one order of use.
QList<OVGraphTabItem*>& OVBaseGraphArrayController::graphs() { return OVGraphArrayController::graphs(); }

void OVBaseGraphArrayController::prependSelectedView(OVGraphTabItem* item)
{
    OVGraphArrayController::sharedInstance()->prependSelectedView(item);
}

bool OVBaseGraphArrayController::isTabViewItemReady(const OVGraphTabItem* item)
{
    return OVGraphArrayController::isTabViewItemReady(item);
}

void gw_set_sem_collection(OVBaseGraphArrayController* c) { g_sem_collection = c; }
OVBaseGraphArrayController* gw_sem_collection() { return g_sem_collection; }

int gw_any_editor_active()
{
    if (!g_registry) return 0;
    for (OVGraphTabItem* it : g_registry->graphs())
        if (it->ginfo() && it->ginfo()->editor_on) return 1;
    return 0;
}

void gw_graph_windows_install()
{
    gw_window.graph_list = hook_graph_list;
    gw_window.graph_show = hook_graph_show;
    gw_window.graph_destroy = hook_graph_destroy;
    gw_window.graph_close = hook_graph_close;
    gw_window.graph_title = hook_graph_title;
    gw_window.graph_focus = hook_graph_focus;
    gw_window.graph_redrawn = hook_graph_redrawn;
    gw_window.graph_fit = hook_graph_fit;
    gw_window.graph_copy = hook_graph_copy;
    gw_window.graph_print = hook_graph_print;
    shell_graph_windows menu;
    // The Window menu lists the graphs in the order they were opened.
    menu.list = [] {
        std::vector<shell_window_entry> out;
        if (!g_registry) return out;
        QList<OVGraphTabItem*> items = g_registry->graphs();
        // Sorts a copy by window number, leaving the registry's order of use as it is: numbers 3,
        // 1, 2 are listed as 1, 2, 3. A tab without a context counts as 0 and comes first.
        std::stable_sort(items.begin(), items.end(), [](OVGraphTabItem* a, OVGraphTabItem* b) {
            return (a->ginfo() ? a->ginfo()->winno : 0) < (b->ginfo() ? b->ginfo()->winno : 0);
        });
        // The key window, as the Viewers and the scripts are checked: not the
        // one a window manager activates under the pointer on the way to the bar.
        QWidget* key = kit_key_window();
        for (OVGraphTabItem* it : items) {
            OVGraphWindowController* w = it->controller();
            shell_window_entry e;
            e.title = it->tabLabel();
            // A diagram's view stands in a SEM window, shown while its tab is.
            if (w) e.front = w->window() == key && w->selectedItem() == it;
            else e.front = it->view() && it->view()->window() == key && it->view()->isVisible();
            // The entry can outlive the tab, so choosing it does nothing once the tab or its
            // context is gone.
            QPointer<OVGraphTabItem> p(it);
            e.bring = [p] {
                if (p && p->ginfo()) hook_graph_focus(p->ginfo());
            };
            out.push_back(std::move(e));
        }
        return out;
    };
    menu.front = [] {
        // The front of the list is the graph last opened or selected.
        if (g_registry && !g_registry->graphs().isEmpty())
            if (ginfodf* c = g_registry->graphs().front()->ginfo()) hook_graph_focus(c);
    };
    menu.close_all = [] { return OVGraphArrayController::closeAllGraphs(); };
    menu.editor_active = [] { return gw_any_editor_active() != 0; };
    shell_set_graph_windows(std::move(menu));
    // File > Print lists every open graph, each printing through its panel.
    shell_print_menu_set_group(SHELL_PRINT_GRAPHS, [] {
        std::vector<shell_print_entry> out;
        if (!g_registry) return out;
        for (OVGraphTabItem* it : g_registry->graphs())
            if (it->ginfo() && it->view()) out.push_back({QStringLiteral("Graph \u2014 %1").arg(it->tabLabel()), it->view(), PRINT_KIND_GRAPH});
        return out;
    });
}

void gw_graph_manage_install()
{
    // The test makes a second call harmless. Without it g_manage_next would become manage_graphs
    // itself, and a request it does not handle would call itself without end.
    if (gui_cmd_hooks.manage != manage_graphs) {
        g_manage_next = gui_cmd_hooks.manage;
        gui_cmd_hooks.manage = manage_graphs;
    }
}

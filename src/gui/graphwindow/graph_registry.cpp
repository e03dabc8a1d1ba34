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
#include "gui/graphwindow/graph_list.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/main/print_graph.h"
#include "gui/shell/window_menu.h"

namespace {

OVGraphArrayController* g_registry = nullptr;
uint64_t g_next_token = 1;

// The graph's own size in inches, for the aspect its picture keeps.
QSizeF graph_inches(const ginfodf* c)
{
    const double w = c->regs.xsize > 0 ? c->regs.xsize : 6, h = c->regs.ysize > 0 ? c->regs.ysize : 4;
    return {w, h};
}

// The picture of a finished graph, replayed from its records at the size
// asked; white while the graph is still drawing.
QImage graph_picture(ginfodf* c, QSize size)
{
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    if (!c || !c->complete || !c->stream.open) return img;
    QPainter p(&img);
    kit_graph_replay(c, &p, img.width(), img.height());
    return img;
}

// Shows the graph, kept in its aspect and centred, from a picture made
// again only when the graph or the size changed.
class OVGraphPictureView : public QWidget {
public:
    explicit OVGraphPictureView(OVGraphTabItem* item) : QWidget(item), item_(item)
    {
        setObjectName(QStringLiteral("view"));
        setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
    }
    void invalidate()
    {
        cache_ = QImage();
        update();
    }
    QRect graphFrame() const
    {
        const ginfodf* c = item_->ginfo();
        const QSizeF in = c ? graph_inches(c) : QSizeF(6, 4);
        QSizeF s = in;
        s.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
        const int w = std::max(1, static_cast<int>(std::lround(s.width())));
        const int h = std::max(1, static_cast<int>(std::lround(s.height())));
        return {(width() - w) / 2, (height() - h) / 2, w, h};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const QRect f = graphFrame();
        ginfodf* c = item_->ginfo();
        if (cache_.size() != f.size() || (c && c->complete && !cached_complete_)) {
            cache_ = graph_picture(c, f.size());
            cached_complete_ = c && c->complete;
        }
        p.drawImage(f.topLeft(), cache_);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (OVGraphWindowController* w = item_->controller()) {
            if (w->forwardKey(e)) return;
        }
        QWidget::keyPressEvent(e);
    }

private:
    OVGraphTabItem* item_;
    QImage cache_;
    bool cached_complete_ = false;
};

// ---- the engine's window hooks ----------------------------------------------------------

int hook_graph_list(ginfodf** out, int cap)
{
    if (!g_registry) return 0;
    int n = 0;
    for (OVGraphTabItem* it : g_registry->graphs())
        if (it->ginfo()) {
            if (n < cap) out[n] = it->ginfo();
            ++n;
        }
    return n;
}

bool hook_graph_show(ginfodf* c, const char* title)
{
    const bool tabbed = kit_pref_bool("gphOpenTabbed");
    return OVGraphArrayController::graphWithGInfo(c, QString::fromUtf8(title), !tabbed) != nullptr;
}

void hook_graph_destroy(ginfodf* c)
{
    if (OVGraphTabItem* it = OVGraphArrayController::itemOf(c)) OVGraphArrayController::destroyGraph(it);
}

// The view's own destroy: the engine frees the context, which comes back
// through hook_graph_destroy.
void hook_graph_close(ginfodf* c)
{
    if (OVGraphArrayController::itemOf(c)) gr_ctx_free(c);
}

void hook_graph_title(ginfodf* c, const char* title, const char* label)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it) return;
    it->setLabel(label ? QString::fromUtf8(label) : QString());
    (void)title;  // the window side builds it in its own language
    if (OVGraphWindowController* w = it->controller()) w->tabTitleChanged(it);
}

void hook_graph_focus(ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it) return;
    if (OVGraphWindowController* w = it->controller()) {
        w->selectTab(it);
        w->focusWindow();
    }
}

void hook_view_invalidate(ginfodf* c, int)
{
    if (OVGraphTabItem* it = OVGraphArrayController::itemOf(c)) {
        it->refreshImage();
        if (OVGraphWindowController* w = it->controller()) w->tableView()->reloadData();
    }
}

void hook_graph_copy(ginfodf* c)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    if (!it || !c->complete) return;
    const QSize size = it->view()->size().expandedTo(QSize(60, 40));
    auto* mime = new QMimeData;
    mime->setImageData(graph_picture(c, size));
    QApplication::clipboard()->setMimeData(mime);
}

int32_t hook_graph_print(ginfodf* c, int no_dialog)
{
    OVGraphTabItem* it = OVGraphArrayController::itemOf(c);
    const int rc = OVGraphPrintView::printWithGInfo(c, !no_dialog, it ? it->window() : nullptr);
    return rc == 1 ? 0 : rc;
}

int g_busy_cursors = 0;
void hook_busy_cursor(int on)
{
    if (on && g_busy_cursors == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        g_busy_cursors = 1;
    } else if (!on && g_busy_cursors) {
        QApplication::restoreOverrideCursor();
        g_busy_cursors = 0;
    }
}

ginfodf* print_view_ginfo(QWidget* view)
{
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* it = qobject_cast<OVGraphTabItem*>(w)) return it->ginfo();
    return nullptr;
}

}  // namespace

// ---- tab items ---------------------------------------------------------------------------

OVGraphTabItem::OVGraphTabItem(ginfodf* c) : c_(c), token_(QByteArray::number(static_cast<qulonglong>(g_next_token++)))
{
    setObjectName(QStringLiteral("tabViewItem"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    view_ = new OVGraphPictureView(this);
    lay->addWidget(view_);
}

OVGraphTabItem::~OVGraphTabItem() = default;

void OVGraphTabItem::setLabel(const QString& l) { label_ = l; }
QString OVGraphTabItem::tabLabel() const { return label_.isEmpty() ? QStringLiteral("Graph") : label_; }

QImage OVGraphTabItem::thumbnail() const
{
    if (!c_ || !c_->complete) return {};
    QSizeF s = graph_inches(c_);
    s.scale(QSizeF(96, 96), Qt::KeepAspectRatio);
    return graph_picture(c_, s.toSize());
}

OVGraphWindowController* OVGraphTabItem::controller() const
{
    for (OVGraphWindowController* w : OVGraphArrayController::windowControllers())
        if (w->indexOfTab(this) >= 0) return w;
    return nullptr;
}

void OVGraphTabItem::refreshImage()
{
    if (auto* v = static_cast<OVGraphPictureView*>(view_)) v->invalidate();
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
    if (!batch_mode) w->showFront();
    return item;
}

OVGraphTabItem* OVGraphArrayController::itemOf(const ginfodf* c)
{
    if (!g_registry || !c) return nullptr;
    for (OVGraphTabItem* it : g_registry->graphs_)
        if (it->ginfo() == c) return it;
    return nullptr;
}

void OVGraphArrayController::destroyGraph(OVGraphTabItem* item)
{
    if (!item) return;
    OVGraphWindowController* w = item->controller();
    if (w) w->removeTab(item);
    item->setGInfo(nullptr);
    if (w) {
        const int left = w->tabCount();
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
    item->deleteLater();
}

void OVGraphArrayController::destroyGraphsInWindow(QWidget* window)
{
    for (OVGraphWindowController* w : QList<OVGraphWindowController*>(windowControllers())) {
        if (w->window() != window) continue;
        for (OVGraphTabItem* it : w->items())
            if (ginfodf* c = it->ginfo()) gr_ctx_free(c);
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
    if (graphs_.removeOne(item)) graphs_.prepend(item);
}

bool OVGraphArrayController::closeAllGraphs()
{
    bool ended = false;
    for (OVGraphWindowController* w : windowControllers())
        if (w->endSheet()) ended = true;
    if (ended) {
        gui_kit_beep();
        return false;
    }
    for (OVGraphTabItem* it : QList<OVGraphTabItem*>(graphs())) {
        ginfodf* c = it->ginfo();
        if (!c) continue;
        if (c->editor_on) return false;  // an editor that does not stop keeps its graph
        gr_ctx_free(c);
    }
    return true;
}

bool OVGraphArrayController::isTabViewItemReady(const OVGraphTabItem* item)
{
    if (gui_state == 3 || !item) return false;
    const ginfodf* c = item->ginfo();
    return c && c->complete;
}

bool OVGraphArrayController::shouldCloseTab(OVGraphTabItem* item)
{
    ginfodf* c = item ? item->ginfo() : nullptr;
    if (!c) return true;
    if (!c->complete) return false;
    gr_ctx_free(c);
    return true;
}

OVGraphTabItem* OVGraphArrayController::validateDrop(const QByteArray& token, QWidget* target)
{
    if (!g_registry) return nullptr;
    bool graph_window = false;
    for (OVGraphWindowController* w : windowControllers())
        if (w->window() == target) graph_window = true;
    if (!graph_window) return nullptr;
    for (OVGraphTabItem* it : graphs())
        if (it->token() == token) return isTabViewItemReady(it) ? it : nullptr;
    return nullptr;
}

bool OVGraphArrayController::dropTab(const QByteArray& token, OVGraphWindowController* to)
{
    OVGraphTabItem* it = to ? validateDrop(token, to->window()) : nullptr;
    if (!it) return false;
    OVGraphWindowController* from = it->controller();
    if (from == to) return true;
    if (from) from->removeTab(it);
    to->addTab(it);
    to->selectTab(it);
    if (from && from->tabCount() == 0) {
        windowControllers().removeAll(from);
        hiddenWindowControllers().removeAll(from);
        from->closeEmptyWindow();
    }
    return true;
}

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
    gw_window.graph_copy = hook_graph_copy;
    gw_window.graph_print = hook_graph_print;
    gw_window.view_invalidate = hook_view_invalidate;
    gw_window.set_busy_cursor = hook_busy_cursor;
    print_graph_of = print_view_ginfo;
    shell_graph_windows menu;
    // The Window menu lists the graphs in the order they were opened.
    menu.list = [] {
        std::vector<shell_window_entry> out;
        if (!g_registry) return out;
        QList<OVGraphTabItem*> items = g_registry->graphs();
        std::stable_sort(items.begin(), items.end(), [](OVGraphTabItem* a, OVGraphTabItem* b) {
            return (a->ginfo() ? a->ginfo()->winno : 0) < (b->ginfo() ? b->ginfo()->winno : 0);
        });
        QWidget* key = QApplication::activeWindow();
        for (OVGraphTabItem* it : items) {
            OVGraphWindowController* w = it->controller();
            shell_window_entry e;
            e.title = it->tabLabel();
            e.front = w && w->window() == key && w->selectedItem() == it;
            QPointer<OVGraphTabItem> p(it);
            e.bring = [p] {
                if (p && p->ginfo()) hook_graph_focus(p->ginfo());
            };
            out.push_back(std::move(e));
        }
        return out;
    };
    menu.front = [] {
        if (g_registry && !g_registry->graphs().isEmpty())
            if (ginfodf* c = g_registry->graphs().front()->ginfo()) hook_graph_focus(c);
    };
    menu.close_all = [] { return OVGraphArrayController::closeAllGraphs(); };
    shell_set_graph_windows(std::move(menu));
}

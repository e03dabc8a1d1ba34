/*
 * Keeps a list widget in step with the tabs of one graph window and turns clicks, keys, drags and
 * menu choices on its rows into calls on that window's controller. A row's number is the index of
 * its tab, so handlers go from row to tab through owner_->items() after checking the range. A drag
 * carries a token: startDrag obtains it through mimeData, the drag and drop handlers turn it back
 * into a live tab through itemOfMime, and acceptDrop makes the move. Both ways of moving a graph
 * take it out with removeTabViewItem before the new window gets it, which can close the window it
 * leaves.
 */
#include "gui/graphwindow/graph_list.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVariantMap>

#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/graph_thumbnail_cell.h"
#include "gui/shell/shell_loc.h"

namespace {

const QString kTabItemsType = QStringLiteral("OVGraphTabViewItems");

// The answer is the same for the whole list, whatever the cell or its data. It is read from the
// list at each query, so setRowsEnabled needs only a repaint to take effect.
class graph_list_disabler final : public OVGraphCellDataDelegate {
public:
    explicit graph_list_disabler(const OVGraphTableView* v) : v_(v) {}
    bool disabledForCell(const OVGraphImageTextCell*, const QVariantMap&) const override { return !v_->rowsEnabled(); }

private:
    const OVGraphTableView* v_;
};

// The keys the list itself moves by; every other key that types goes to
// the Command pane.
bool list_moves_by(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

}  // namespace

OVGraphTableView::OVGraphTableView(OVGraphWindowController* owner, QWidget* parent) : QListWidget(parent), owner_(owner)
{
    setObjectName(QStringLiteral("tableView"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    auto* cell = new OVGraphImageTextCell(this);
    auto* disabler = new graph_list_disabler(this);
    cell->setDataDelegate(disabler);
    // The delegate is made without a parent, so the end of the list is what deletes it.
    connect(this, &QObject::destroyed, [disabler] { delete disabler; });
    cell->performCloseTabViewItem = [this](QObject* item) {
        if (auto* it = qobject_cast<OVGraphTabItem*>(item)) owner_->performCloseTabViewItem(it);
    };
    setItemDelegate(cell);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // reloadData clears and refills the list, which changes the current row; without the
        // reloading_ test a reload would select tabs and pull the focus to the window. Row -1
        // means that no row is current.
        if (reloading_ || row < 0 || !enabled_) return;
        const QList<OVGraphTabItem*> items = owner_->items();
        if (row < items.size()) {
            owner_->selectTab(items[row]);
            scrollToItem(item(row));
            owner_->focusWindow();
        }
    });
}

void OVGraphTableView::reloadData()
{
    reloading_ = true;
    clear();
    const QList<OVGraphTabItem*> items = owner_->items();
    // A hover row kept from before some tabs went may lie past the end. With three tabs left, row
    // 3 becomes -1 and no close button shows until the pointer moves again.
    if (mouse_over_row_ >= items.size()) mouse_over_row_ = -1;
    OVGraphTabItem* selected = owner_->selectedItem();
    for (int r = 0; r < items.size(); ++r) {
        OVGraphTabItem* it = items[r];
        auto* row = new QListWidgetItem(it->tabLabel(), this);
        QVariantMap data;
        data.insert(QStringLiteral("title"), it->label());
        const QImage thumb = it->thumbnail();
        if (!thumb.isNull()) data.insert(QStringLiteral("image"), thumb);
        // Stored as a plain QObject pointer; the close callback casts it back to the tab type
        // before using it.
        data.insert(QStringLiteral("tabViewItem"), QVariant::fromValue(static_cast<QObject*>(it)));
        data.insert(QStringLiteral("isCloseHidden"), r != mouse_over_row_);
        row->setData(Qt::UserRole, data);
        if (it == selected) setCurrentItem(row);
    }
    reloading_ = false;
}

void OVGraphTableView::setRowsEnabled(bool on)
{
    enabled_ = on;
    viewport()->update();
}

// Rewrites only the row the pointer left and the row it entered, so hovering needs no reload. Row
// -1 stands for no row, and a row that no longer exists has no item; both are skipped.
void OVGraphTableView::setMouseOverRow(int row)
{
    if (row == mouse_over_row_) return;
    auto set_hidden = [this](int r, bool hidden) {
        QListWidgetItem* it = r >= 0 ? item(r) : nullptr;
        if (!it) return;
        QVariantMap data = it->data(Qt::UserRole).toMap();
        data.insert(QStringLiteral("isCloseHidden"), hidden);
        it->setData(Qt::UserRole, data);
    };
    set_hidden(mouse_over_row_, true);
    mouse_over_row_ = row;
    set_hidden(mouse_over_row_, false);
}

void OVGraphTableView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Over the empty space below the rows indexAt gives row -1, which hides the last close button.
    // A position outside the viewport, possible while a button is held, leaves the hover row as it
    // was.
    if (viewport()->rect().contains(at)) setMouseOverRow(indexAt(at).row());
    QListWidget::mouseMoveEvent(e);
}

void OVGraphTableView::leaveEvent(QEvent* e)
{
    setMouseOverRow(-1);
    QListWidget::leaveEvent(e);
}

void OVGraphTableView::keyPressEvent(QKeyEvent* e)
{
    // The tests run in this order so that forwardKey sees only keys that make text and do not move
    // the list. What it does not take falls back to the list's own handling.
    if (list_moves_by(e->key()) || e->text().isEmpty() || !owner_->forwardKey(e)) QListWidget::keyPressEvent(e);
}

// ---- dragging rows ------------------------------------------------------------------------------

QStringList OVGraphTableView::mimeTypes() const { return {kTabItemsType}; }

Qt::DropActions OVGraphTableView::supportedDropActions() const { return Qt::MoveAction; }

QMimeData* OVGraphTableView::mimeData(const QList<QListWidgetItem*>& rows) const
{
    // Only the first dragged row counts; it travels as the tab's token,
    // which names no memory and is looked up among the live tabs on drop.
    if (rows.isEmpty()) return nullptr;
    const QList<OVGraphTabItem*> items = owner_->items();
    const int r = row(rows.front());
    // A row without a tab yields null, on which startDrag gives up before it makes a QDrag.
    if (r < 0 || r >= items.size()) return nullptr;
    auto* data = new QMimeData;
    data->setData(kTabItemsType, items[r]->token());
    return data;
}

// The token is resolved afresh at each enter, move and drop, so a tab that closes in mid-drag is
// refused from then on.
OVGraphTabItem* OVGraphTableView::itemOfMime(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kTabItemsType)) return nullptr;
    return OVGraphArrayController::validateDrop(data->data(kTabItemsType), owner_->window());
}

bool OVGraphTableView::dropMimeData(int index, const QMimeData* data, Qt::DropAction action)
{
    (void)action;
    OVGraphTabItem* it = itemOfMime(data);
    // A drop on a row lands after it.
    return it && acceptDrop(it, std::min(index + 1, count()));
}

void OVGraphTableView::dragEnterEvent(QDragEnterEvent* e)
{
    // Only a drag begun in this program carries a token worth looking up.
    if (e->source() && itemOfMime(e->mimeData())) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void OVGraphTableView::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->source() && itemOfMime(e->mimeData())) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void OVGraphTableView::dropEvent(QDropEvent* e)
{
    OVGraphTabItem* it = e->source() ? itemOfMime(e->mimeData()) : nullptr;
    // The base handler is not called, so Qt moves no list items of its own. With four rows, a drop
    // on row 1 asks for place 2 and a drop on empty space asks for place 4.
    const int on = indexAt(e->position().toPoint()).row();
    if (it && acceptDrop(it, on < 0 ? count() : on + 1)) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

bool OVGraphTableView::acceptDrop(OVGraphTabItem* item, int row)
{
    if (!item || row < 0) return false;
    OVGraphWindowController* from = item->controller();
    // The row is counted with the tab still in the list, so taking the tab out from above shifts
    // the place by one. Dragging A of A, B, C to row 2 gives row 1 and the order B, A, C, while
    // rows 0 and 1 both mean the place A already has and are refused. In a window with a single
    // tab rows 0 and 1 are refused too, so the removal below cannot close the window that is about
    // to receive the tab.
    if (from == owner_) {
        const int index = owner_->indexOfTab(item);
        if (index < row) --row;
        if (index == row) return false;
    }
    // The item outlives its move from one stack to the other.
    QPointer<OVGraphTabItem> keep(item);
    if (from) removeTabViewItem(item, from);
    if (!keep) return false;
    owner_->insertTab(item, row);
    // The removal may have hidden this same window's list, as when two tabs swap places, so the
    // list is shown again once the tab is back.
    if (owner_->tabCount() > 1) owner_->showGraphList(true);
    owner_->focusWindow();
    owner_->selectTab(item);
    owner_->validateCloseItems();
    return true;
}

void OVGraphTableView::removeTabViewItem(OVGraphTabItem* item, OVGraphWindowController* from)
{
    if (!from) return;
    // At most one graph stays: it needs no list.
    if (!kit_pref_bool("gphListAlwaysVisible") && from->tabCount() <= 2) from->showGraphList(false);
    // The test above still counts the tab that goes here, so a count of two there means one graph
    // stays.
    from->removeTab(item);
    if (from->tabCount() == 0) {
        // The controller leaves both registry lists before its window closes, so that no lookup
        // through them finds it afterwards.
        OVGraphArrayController::windowControllers().removeAll(from);
        OVGraphArrayController::hiddenWindowControllers().removeAll(from);
        from->closeEmptyWindow();
    }
}

OVGraphWindowController* OVGraphTableView::moveGraphTabViewItemToNewWindow(OVGraphTabItem* item, bool show)
{
    if (!item) return nullptr;
    // The new window is made before the tab leaves its old one, so a failure here changes nothing.
    OVGraphWindowController* to = OVGraphArrayController::graphWindowController();
    if (!to) return nullptr;
    QPointer<OVGraphTabItem> keep(item);
    removeTabViewItem(item, item->controller());
    if (!keep) return to;
    to->addTab(item);
    if (QWidget* v = item->view()) v->setFocus(Qt::OtherFocusReason);
    to->validateCloseItems();
    if (show) to->focusWindow();
    to->selectTab(item);
    // The view is drawn again once its new window is laid out.
    QTimer::singleShot(0, item, [keep] {
        if (keep && keep->view()) keep->view()->update();
    });
    return to;
}

// Stands in for Qt's own startDrag, which deletes the selected rows after a completed move; here
// the rows are rebuilt from the tabs instead.
void OVGraphTableView::startDrag(Qt::DropActions actions)
{
    (void)actions;
    QListWidgetItem* row = currentItem();
    QMimeData* data = row ? mimeData({row}) : nullptr;
    if (!data) return;
    // Copied out now, because the drag takes over the mime data and the token is needed again
    // after exec returns.
    const QByteArray token = data->data(kTabItemsType);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const bool in_window = window() != nullptr;
    const Qt::DropAction done = drag->exec(Qt::MoveAction);
    // Released over no list of this program: the graph gets a window of
    // its own centred where the drag ended; the only graph of a window
    // stays where it is.
    if (done != Qt::IgnoreAction || drag->target() || !in_window) return;
    // exec runs an event loop in which the tab may have closed, so the tab is looked up again by
    // its token instead of being kept as a pointer.
    auto* it = qobject_cast<OVGraphTabItem*>(OVGraphView::tabItemOfToken(token));
    OVGraphWindowController* from = it ? it->controller() : nullptr;
    if (!from || from->tabCount() < 2) return;
    OVGraphWindowController* to = moveGraphTabViewItemToNewWindow(it, false);
    if (!to) return;
    QWidget* w = to->window();
    const QPoint end = QCursor::pos();
    // For a window 600 by 400 and a release at (1000, 500), the corner goes to (700, 300).
    w->move(end.x() - w->width() / 2, end.y() - w->height() / 2);
    to->focusWindow();
}

// ---- the context menu -----------------------------------------------------------------------------

void OVGraphTableView::contextMenuEvent(QContextMenuEvent* e)
{
    const int r = indexAt(e->pos()).row();
    const QList<OVGraphTabItem*> items = owner_->items();
    if (r < 0 || r >= items.size()) return;
    // popup returns at once and the menu outlives this call, so its actions hold a guarded pointer
    // and do nothing once the tab is gone.
    QPointer<OVGraphTabItem> it(items[r]);
    // Shown without a loop of its own, so a script can choose from it; the
    // one shown before goes first, so that only one answers to the name.
    static QPointer<QMenu> shown;
    // The pointer turns null when a menu deletes itself on closing, so this acts only on a menu
    // that still exists.
    delete shown;
    auto* menu = new QMenu(this);
    shown = menu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("graphListContextMenu"));
    // With a single row there is no move entry: it would only trade one window with one graph for
    // another.
    if (count() > 1) {
        QAction* move = menu->addAction(localizedMenuStringForCKey("GRAPH_POPUP_MOVE_GRAPH_TO_NEW_WINDOW"));
        move->setObjectName(QStringLiteral("moveGraphToNewWindow"));
        connect(move, &QAction::triggered, this, [it] {
            if (it) moveGraphTabViewItemToNewWindow(it, true);
        });
    }
    QAction* close = menu->addAction(localizedMenuStringForCKey("GRAPH_POPUP_CLOSE_GRAPH"));
    close->setObjectName(QStringLiteral("performCloseTab"));
    OVGraphWindowController* owner = owner_;
    // The controller is the receiver, so the connection ends with it and the captured owner is not
    // used after that.
    connect(close, &QAction::triggered, owner, [owner, it] {
        if (it) owner->performCloseTabViewItem(it);
    });
    menu->popup(e->globalPos());
}

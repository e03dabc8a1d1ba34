// The Viewer's tab strip and the window that takes tabs dropped on it:
// drags within a strip move a tab among its neighbours, a drag that leaves
// it carries the tab to another Viewer window or, dropped outside every
// window, tears it off into a new one.
#include "gui/main/viewer_window.h"

#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>

#include "gui/main/viewer_registry.h"

namespace {

constexpr const char* kTabMime = "application/x-orvel-viewer-tab";

// The tab being dragged out of its strip.
struct tab_drag {
    QPointer<OVViewerWindowController> from;
    int index = -1;
} dragging;

}  // namespace

OVViewerWindowController* ov_viewer_controller_of(const OVTextWindowView* v)
{
    for (OVViewerWindowController* c : OVViewerArrayController::windowControllers())
        if (c->pageOf(v)) return c;
    return nullptr;
}

// ---- the tab strip ----------------------------------------------------------------------

OVViewerTabBar::OVViewerTabBar(OVViewerWindowController* owner, QWidget* parent) : OVTabStrip(parent), owner_(owner)
{
}

QStringList OVViewerTabBar::scriptLines() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out << (i == currentIndex() ? QStringLiteral("[x] ") : QString()) + tabText(i);
    return out;
}

void OVViewerTabBar::mousePressEvent(QMouseEvent* e)
{
    // No tab changes while a page loads.
    if (!OVViewerArrayController::sharedInstance()->shouldSelectTab()) return;
    press_ = e->position().toPoint();
    pressed_ = tabAt(press_);
    QTabBar::mousePressEvent(e);
}

void OVViewerTabBar::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (!(e->buttons() & Qt::LeftButton)) {
        showCloseButtonOn(tabAt(p));
        return QTabBar::mouseMoveEvent(e);
    }
    // Within the strip the tab moves among its neighbours; once the
    // pointer leaves it, the tab travels to another window or its own.
    const bool outside = p.y() < -height() || p.y() > 2 * height();
    if (!outside || pressed_ < 0 || !OVViewerArrayController::sharedInstance()->shouldDragTab())
        return QTabBar::mouseMoveEvent(e);
    const int index = pressed_;
    pressed_ = -1;
    QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::LeftButton, Qt::NoButton,
                        e->modifiers());
    QTabBar::mouseReleaseEvent(&release);
    dragging = {owner_, index};
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTabMime), QByteArray::number(index));
    drag->setMimeData(data);
    // The picture of the window's content under the pointer.
    const QPixmap shot = window()->grab().scaled(window()->size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    drag->setPixmap(shot);
    const Qt::DropAction done = drag->exec(Qt::MoveAction);
    if (done == Qt::IgnoreAction && dragging.from)
        OVViewerArrayController::sharedInstance()->tearOffTab(dragging.from, dragging.index, QCursor::pos());
    dragging = {};
}

void OVViewerTabBar::mouseReleaseEvent(QMouseEvent* e)
{
    pressed_ = -1;
    QTabBar::mouseReleaseEvent(e);
}

void OVViewerTabBar::leaveEvent(QEvent* e)
{
    showCloseButtonOn(-1);
    QTabBar::leaveEvent(e);
}

// ---- the window -------------------------------------------------------------------------

OVViewerWindow::OVViewerWindow(OVViewerWindowController* c) : OVFramedWindow("Viewer"), c_(c) {}

void OVViewerWindow::closeNow()
{
    if (closing_) return;
    closing_ = true;
    close();
}

void OVViewerWindow::closeEvent(QCloseEvent* e)
{
    if (closing_) return e->accept();
    if (!c_->windowShouldClose()) return e->ignore();
    closing_ = true;
    c_->windowWillClose();
    e->accept();
}

void OVViewerWindow::becameKey() { c_->windowDidBecomeKey(); }

void OVViewerWindow::resizeEvent(QResizeEvent* e)
{
    OVFramedWindow::resizeEvent(e);
    c_->windowDidResize();
}

void OVViewerWindow::frameChanged() { c_->saveFrame(); }

void OVViewerWindow::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(QString::fromLatin1(kTabMime)) &&
        OVViewerArrayController::sharedInstance()->validateDrop(this))
        e->acceptProposedAction();
    else e->ignore();
}

void OVViewerWindow::dropEvent(QDropEvent* e)
{
    if (!dragging.from || !OVViewerArrayController::sharedInstance()->validateDrop(this)) return e->ignore();
    OVViewerWindowController* from = dragging.from;
    const int index = dragging.index;
    dragging = {};
    e->acceptProposedAction();
    if (from != c_) OVViewerArrayController::sharedInstance()->dropTab(from, index, c_);
}

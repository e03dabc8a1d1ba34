#include "gui/shell/widgets/scroller.h"

#include <QMetaObject>
#include <QWheelEvent>

#include "gui/shell/widgets/widgets_window.h"

OVScroller::OVScroller(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {}

void OVScroller::wheelEvent(QWheelEvent* e)
{
    // The bar never scrolls by the wheel itself; while the engine is busy
    // the motion is dropped, not passed on.
    e->accept();
    if (ov_widgets_busy() || !delegate_) return;
    if (delegate_->metaObject()->indexOfMethod("scrollWheelWithDeltaX(double,double)") < 0) return;
    const double dx = e->angleDelta().x() / 120.0;
    const double dy = e->angleDelta().y() / 120.0;
    const bool horizontal = orientation() == Qt::Horizontal;
    QMetaObject::invokeMethod(delegate_, "scrollWheelWithDeltaX", Qt::DirectConnection,
                              Q_ARG(double, horizontal ? dy : dx), Q_ARG(double, horizontal ? dx : dy));
}

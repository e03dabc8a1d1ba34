#include "gui/doedit/doedit_split.h"

#include <QAbstractScrollArea>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {

// Drawn once for every divider: the edge lines, the gradient's two ends
// and the dimple (a small raised dot).
struct divider_resources {
    QColor line = QColor::fromRgbF(120 / 255.0, 120 / 255.0, 120 / 255.0);
    QColor top = QColor::fromRgbF(253 / 255.0, 253 / 255.0, 253 / 255.0);
    QColor bottom = QColor::fromRgbF(222 / 255.0, 222 / 255.0, 222 / 255.0);
    QPixmap dimple;
    divider_resources()
    {
        dimple = QPixmap(4, 4);
        dimple.fill(Qt::transparent);
        QPainter p(&dimple);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 110));
        p.drawEllipse(QRectF(0.5, 0.5, 3, 3));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(QRectF(1, 1, 1.5, 1.5));
    }
};

const divider_resources& resources()
{
    static const divider_resources r;
    return r;
}

}  // namespace

QRectF doedit_dimple_rect(const QRectF& divider, qreal ratio)
{
    if (ratio <= 0) ratio = 1;
    const qreal x = std::round(divider.width() / 2 - 2) + divider.x();
    const qreal y = std::round(divider.height() / 2 - 2) + divider.y();
    // In device pixels: x goes down to a whole pixel; y too, unless it is
    // all but at the next one.
    const qreal dx = std::floor(x * ratio);
    qreal dy = y * ratio;
    if (dy - std::floor(dy) < 0.99) dy = std::floor(dy);
    return QRectF(dx / ratio, dy / ratio, 4, 4);
}

void OVDoEditSplitHandle::paintEvent(QPaintEvent*)
{
    const divider_resources& r = resources();
    QPainter p(this);
    const QRectF all = rect();
    const bool side_by_side = orientation() == Qt::Horizontal;
    QLinearGradient g;
    QRectF fill;
    if (side_by_side) {
        fill = QRectF(all.x() + 1, all.y(), all.width() - 1, all.height());
        g = QLinearGradient(fill.topLeft(), fill.topRight());
    } else {
        fill = QRectF(all.x(), all.y() + 1, all.width(), all.height() - 1);
        g = QLinearGradient(fill.topLeft(), fill.bottomLeft());
    }
    g.setColorAt(0, r.top);
    g.setColorAt(1, r.bottom);
    p.fillRect(fill, g);
    p.setPen(r.line);
    const QRect edge = rect();
    if (side_by_side) {
        p.drawLine(edge.topLeft(), edge.bottomLeft());
        p.drawLine(edge.topRight(), edge.bottomRight());
    } else {
        p.drawLine(edge.topLeft(), edge.topRight());
        p.drawLine(edge.bottomLeft(), edge.bottomRight());
    }
    p.drawPixmap(doedit_dimple_rect(all, devicePixelRatioF()), r.dimple, QRectF(0, 0, 4, 4));
}

OVDoEditSplitView::OVDoEditSplitView(QWidget* parent) : QSplitter(Qt::Vertical, parent)
{
    setObjectName("splitView");
    setHandleWidth(kDividerThickness);
    setChildrenCollapsible(false);
}

QSplitterHandle* OVDoEditSplitView::createHandle() { return new OVDoEditSplitHandle(orientation(), this); }

void OVDoEditPlacardScrollView::setPlacard(QWidget* p)
{
    if (placard_ == p) return;
    // The scroll area keeps the widgets it was given beside its scroller;
    // the old placard leaves them for its own parent's care.
    if (placard_) {
        placard_->hide();
        placard_->setParent(nullptr);
        placard_->deleteLater();
    }
    placard_ = p;
    if (p) area_->addScrollBarWidget(p, Qt::AlignTop);
}

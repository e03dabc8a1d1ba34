/*
 * Paints a two-colour gradient whose direction follows the box's shape at each paint, with
 * optional lines along the two edges where the gradient starts and ends. The setters store a value
 * and ask for a repaint.
 */
#include "gui/shell/widgets/gradient_box.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

OVGradientBox::OVGradientBox(QWidget* parent) : QWidget(parent) {}

void OVGradientBox::setFillStartingColor(const QColor& c)
{
    // An unchanged colour costs no repaint.
    if (c == fillStartingColor_) return;
    fillStartingColor_ = c;
    update();
}

void OVGradientBox::setFillEndingColor(const QColor& c)
{
    if (c == fillEndingColor_) return;
    fillEndingColor_ = c;
    update();
}

void OVGradientBox::setBordered(bool b)
{
    bordered_ = b;
    update();
}

void OVGradientBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.setClipRegion(e->region());
    const QRect r = rect();
    // A square counts as not wide: at 40 by 40 the gradient runs left to right and the lines stand
    // at the sides.
    const bool wide = r.width() > r.height();
    QLinearGradient fill = wide ? QLinearGradient(0, 0, 0, r.height()) : QLinearGradient(0, 0, r.width(), 0);
    fill.setColorAt(0, fillStartingColor_);
    fill.setColorAt(1, fillEndingColor_);
    p.fillRect(r, fill);
    if (!bordered_) return;
    p.setPen(lineColor_);
    if (wide) {
        // right() and bottom() are the last pixels inside, so the lines are not cut off by the
        // widget's edge.
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    } else {
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
}

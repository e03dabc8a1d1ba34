#include "gui/shell/widgets/search_field.h"

#include <QPaintEvent>
#include <QPainter>

OVSearchFieldCell::OVSearchFieldCell(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setClearButtonEnabled(true);
    setTextMargins(8, 0, 4, 0);
    // The field draws its own background; the line edit's own fill stays clear.
    textBackground_ = palette().color(QPalette::Active, QPalette::Base);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

bool OVSearchFieldCell::isEditing() const { return hasFocus() && window()->isActiveWindow(); }

QPainterPath OVSearchFieldCell::backgroundShape() const
{
    const QRectF r = QRectF(rect()).adjusted(1, 0.5, -1, -0.5);
    const double radius = r.height() / 2;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void OVSearchFieldCell::drawBackgroundInRect(QPainter& p)
{
    const QPainterPath shape = backgroundShape();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (isEditing()) p.fillPath(shape, textBackground_);
    // The inner shadow (black, alpha 0.22, cast a little downwards, blur
    // 2): the shape's outline, moved by the offset, drawn in widening
    // strokes of falling opacity and clipped to the inside.
    p.setClipPath(shape);
    const QPainterPath cast = shape.translated(0.1, 1.1);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.22 / (i + 1)), 1.0 + 1.5 * i));
        p.drawPath(cast);
    }
    p.setClipping(false);
    p.setPen(QPen(QColor::fromRgbF(0.59, 0.59, 0.59, 1.0), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

void OVSearchFieldCell::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        p.setClipRegion(e->region());
        drawBackgroundInRect(p);
    }
    QLineEdit::paintEvent(e);
}

void OVSearchFieldCell::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    update();
}

void OVSearchFieldCell::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    update();
}

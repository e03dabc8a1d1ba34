/*
 * Draws a label's text twice, the highlight first so that the text proper covers it, in place of
 * QLabel's own painting.
 */
#include "gui/shell/widgets/raised_text_field.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

OVRaisedTextField::OVRaisedTextField(QWidget* parent) : QLabel(parent)
{
    QFont f = QApplication::font();
    // A font sized in pixels reports -1 points, which the floor of 7 also catches.
    f.setPointSizeF(std::max(7.0, f.pointSizeF() - 2));
    f.setBold(true);
    setFont(f);
}

QColor OVRaisedTextField::highlightColor() { return QColor(255, 255, 255, 190); }

void OVRaisedTextField::paintEvent(QPaintEvent*)
{
    const QString t = text();
    if (t.isEmpty()) return;
    QPainter p(this);
    // The extra pixel off the bottom leaves room for the lowered highlight.
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin() - 1);
    const QString shown = fontMetrics().elidedText(t, Qt::ElideRight, r.width());
    const int flags = static_cast<int>(alignment()) | Qt::TextSingleLine;
    p.setPen(highlightColor());
    p.drawText(r.translated(0, 1), flags, shown);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(r, flags, shown);
}

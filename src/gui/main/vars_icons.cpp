#include "gui/main/vars_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QApplication>

#include "gui/main/variables_pane.h"

int vars_arrow_state_for(int row, bool selected, int hover_row, int hover_col, int icon_col)
{
    if (row < 0 || row != hover_row) return VARS_ARROW_NONE;
    if (hover_col == icon_col) return VARS_ARROW_ROLLOVER;
    return selected ? VARS_ARROW_HIGHLIGHT : VARS_ARROW_PLAIN;
}

QPixmap vars_arrow_image(int state, int side, qreal dpr)
{
    if (state <= VARS_ARROW_NONE || state > VARS_ARROW_ROLLOVER || side <= 0 || dpr <= 0) return {};
    static QHash<QString, QPixmap> made;
    const QString key = QStringLiteral("%1/%2/%3").arg(state).arg(side).arg(dpr);
    if (auto it = made.constFind(key); it != made.cend()) return *it;
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, side - 2, side - 2);
    // A round button with a right-pointing arrow: grey on the hovered row,
    // white on a selected one, and a filled blue button under the mouse.
    QColor disc = Qt::transparent, arrow(110, 110, 110);
    if (state == VARS_ARROW_HIGHLIGHT) arrow = Qt::white;
    if (state == VARS_ARROW_ROLLOVER) {
        disc = QColor(40, 110, 220);
        arrow = Qt::white;
    }
    if (disc.alpha()) {
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(r);
    } else {
        p.setPen(QPen(arrow, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const qreal cx = r.center().x(), cy = r.center().y(), a = r.width() * 0.22;
    QPainterPath head;
    head.moveTo(cx + a, cy);
    head.lineTo(cx - a * 0.4, cy - a);
    head.lineTo(cx - a * 0.4, cy + a);
    head.closeSubpath();
    p.setPen(QPen(arrow, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - a * 1.2, cy), QPointF(cx, cy));
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    p.drawPath(head);
    p.end();
    made.insert(key, pm);
    return pm;
}

OVVariablesIconDelegate::OVVariablesIconDelegate(OVVariablesView* view) : QStyledItemDelegate(view), view_(view) {}

void OVVariablesIconDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(p, option, index);  // the row's background and selection
    const int state = view_->arrowStateAt(index.row());
    if (state == VARS_ARROW_NONE) return;
    const int side = std::min(option.rect.width(), option.rect.height()) - 2;
    const QPixmap pm = vars_arrow_image(state, side, p->device() ? p->device()->devicePixelRatioF() : 1.0);
    if (pm.isNull()) return;
    const QSize s = pm.deviceIndependentSize().toSize();
    p->drawPixmap(option.rect.x() + (option.rect.width() - s.width()) / 2,
                  option.rect.y() + (option.rect.height() - s.height()) / 2, pm);
}

#include "gui/shell/widgets/clip_view.h"

#include <QPaintEvent>
#include <QPainter>

OVClipView::OVClipView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

QColor OVClipView::backgroundColor()
{
    static const QColor c(185, 190, 198);
    return c;
}

void OVClipView::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.setClipRegion(e->region());
    p.fillRect(viewport()->rect(), backgroundColor());
    QWidget* doc = widget();
    if (!doc) return;
    // The document's frame stroked with a black shadow of blur 5: rings
    // of falling opacity outside its edge.
    const QRect frame = doc->geometry();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int d = 1; d <= 5; ++d) {
        QColor c(0, 0, 0, 90 * (6 - d) / 6);
        p.setPen(c);
        p.drawRect(frame.adjusted(-d, -d, d - 1, d - 1));
    }
}

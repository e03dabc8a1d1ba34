/*
 * Readies, places and sizes the button at a cell's right end; nothing is remembered here, so the
 * place must be worked out again when the cell or the button width changes.
 */
#include "gui/shell/widgets/button_cell.h"

#include <QAbstractButton>
#include <QWidget>

#include <cmath>

void ov_button_cell_setup(QAbstractButton* button)
{
    button->setObjectName("buttonCell");
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
}

QRect ov_button_cell_rect(const QRect& r, double width)
{
    const int w = static_cast<int>(std::lround(width));
    // QRect::right() is the last column inside, hence the + 1: for 100 columns from 0 and a width
    // of 32, x is 99 + 1 - 32 = 68.
    return QRect(r.right() + 1 - w, r.top(), w, r.height());
}

OVControlSize ov_button_cell_sizes(QWidget* text, QWidget* button, OVControlSize s)
{
    const OVControlSize b = s == OVControlSize::Small ? OVControlSize::Mini : s;
    QFont f = text->font();
    f.setPointSizeF(ov_control_font_size(s));
    text->setFont(f);
    QFont bf = button->font();
    bf.setPointSizeF(ov_control_font_size(b));
    button->setFont(bf);
    return b;
}

#include "gui/shell/widgets/text_field_button.h"

#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

OVTextFieldButtonCell::OVTextFieldButtonCell(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), button_(new QPushButton(this))
{
    button_->setObjectName("buttonCell");
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    connect(button_, &QPushButton::clicked, this, [this] { emit buttonClicked(this); });
    placeButton();
}

void OVTextFieldButtonCell::setButtonWidth(double w)
{
    buttonWidth_ = w;
    placeButton();
}

void OVTextFieldButtonCell::setButtonTitle(const QString& title) { button_->setText(title); }

void OVTextFieldButtonCell::setCellFont(const QFont& f)
{
    setFont(f);
    button_->setFont(f);
}

void OVTextFieldButtonCell::setControlSize(OVControlSize s)
{
    size_ = s;
    buttonSize_ = s == OVControlSize::Small ? OVControlSize::Mini : s;
    QFont text = font();
    text.setPointSizeF(ov_control_font_size(size_));
    setFont(text);
    QFont b = button_->font();
    b.setPointSizeF(ov_control_font_size(buttonSize_));
    button_->setFont(b);
}

QRect OVTextFieldButtonCell::buttonRectFromCellRect(const QRect& r) const
{
    const int w = static_cast<int>(std::lround(buttonWidth_));
    return QRect(r.right() + 1 - w, r.top(), w, r.height());
}

void OVTextFieldButtonCell::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    placeButton();
}

// Editing and selecting keep to the cell less the button and a gap of 3.
void OVTextFieldButtonCell::placeButton()
{
    button_->setGeometry(buttonRectFromCellRect(rect()));
    setTextMargins(0, 0, static_cast<int>(std::lround(buttonWidth_)) + 3, 0);
}

/*
 * Lays a push button over the right end of a line edit and keeps the typed text clear of it. The
 * button's place and the text margin both derive from buttonWidth_, so construction, a new width
 * and a resize all end in placeButton. Clicks on the button leave as the field's own signal.
 */
#include "gui/shell/widgets/text_field_button.h"

#include <QPushButton>
#include <QResizeEvent>

#include <cmath>

#include "gui/shell/widgets/button_cell.h"

OVTextFieldButtonCell::OVTextFieldButtonCell(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), button_(new QPushButton(this))
{
    ov_button_cell_setup(button_);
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
    buttonSize_ = ov_button_cell_sizes(this, button_, s);
}

QRect OVTextFieldButtonCell::buttonRectFromCellRect(const QRect& r) const
{
    return ov_button_cell_rect(r, buttonWidth_);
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
    // The margin is in whole pixels: the default width of 32 gives 35, and 40.5 rounds to 41 and
    // gives 44.
    setTextMargins(0, 0, static_cast<int>(std::lround(buttonWidth_)) + 3, 0);
}

/*
 * Joins an editable combo box and a button in one widget and keeps them side by side. placeParts
 * derives both frames from the current size and buttonWidth_, so it runs at construction, on each
 * resize and when the width changes. Clicks on the enabled button go out through buttonClicked.
 */
#include "gui/shell/widgets/combo_box_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "gui/shell/widgets/button_cell.h"

OVComboBoxButtonCell::OVComboBoxButtonCell(QWidget* parent)
    : QWidget(parent), combo_(new QComboBox(this)), button_(new QToolButton(this))
{
    combo_->setEditable(true);
    // Text typed and entered stays in the edit field and is not added to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    ov_button_cell_setup(button_);
    button_->setAutoRaise(false);
    // Focus given to the cell goes to the box, since the button takes none.
    setFocusProxy(combo_);
    connect(button_, &QToolButton::clicked, this, [this] { emit buttonClicked(this); });
    placeParts();
}

void OVComboBoxButtonCell::setButtonWidth(double w)
{
    buttonWidth_ = w;
    placeParts();
}

void OVComboBoxButtonCell::setButtonTitle(const QString& title) { button_->setText(title); }

void OVComboBoxButtonCell::setCellFont(const QFont& f)
{
    combo_->setFont(f);
    button_->setFont(f);
}

void OVComboBoxButtonCell::setControlSize(OVControlSize s)
{
    size_ = s;
    buttonSize_ = ov_button_cell_sizes(combo_, button_, s);
}

QRect OVComboBoxButtonCell::buttonRectFromCellRect(const QRect& r) const
{
    return ov_button_cell_rect(r, buttonWidth_);
}

QRect OVComboBoxButtonCell::drawingRectForBounds(const QRect& r) const
{
    QRect box = r;
    // With 200 wide and a button of 32 the box gets 200 - 32 - 3 = 165 and the button starts at
    // 168. A cell narrower than button and gap gives the box width 0, not a negative one.
    box.setWidth(std::max(0, r.width() - static_cast<int>(std::lround(buttonWidth_)) - 3));
    return box;
}

void OVComboBoxButtonCell::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeParts();
}

// A disabled button takes no mouse, so its press arrives here: it is the
// box's click then. The gap beside the button starts nothing.
void OVComboBoxButtonCell::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && buttonRectFromCellRect(rect()).contains(e->position().toPoint()) &&
        !button_->isEnabled() && combo_->isEnabled()) {
        combo_->showPopup();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void OVComboBoxButtonCell::placeParts()
{
    combo_->setGeometry(drawingRectForBounds(rect()));
    button_->setGeometry(buttonRectFromCellRect(rect()));
}

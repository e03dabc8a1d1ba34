#include "gui/shell/widgets/combo_box_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>

OVComboBoxButtonCell::OVComboBoxButtonCell(QWidget* parent)
    : QWidget(parent), combo_(new QComboBox(this)), button_(new QToolButton(this))
{
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    button_->setObjectName("buttonCell");
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAutoRaise(false);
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
    buttonSize_ = s == OVControlSize::Small ? OVControlSize::Mini : s;
    QFont text = combo_->font();
    text.setPointSizeF(ov_control_font_size(size_));
    combo_->setFont(text);
    QFont b = button_->font();
    b.setPointSizeF(ov_control_font_size(buttonSize_));
    button_->setFont(b);
}

QRect OVComboBoxButtonCell::buttonRectFromCellRect(const QRect& r) const
{
    const int w = static_cast<int>(std::lround(buttonWidth_));
    return QRect(r.right() + 1 - w, r.top(), w, r.height());
}

QRect OVComboBoxButtonCell::drawingRectForBounds(const QRect& r) const
{
    QRect box = r;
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

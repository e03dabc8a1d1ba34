// An editable combo box with a small push button at its right end, in one
// editor (a value-label box whose "…" opens the label manager): the box
// takes the frame less the button and a gap of 3, the button the rightmost
// buttonWidth at full height. A click released on the button emits
// buttonClicked(cell) and leaves the box alone; while the button is
// disabled a click on it opens the box's list instead.
#pragma once

#include <QWidget>

#include "gui/shell/widgets/control_size.h"

class QComboBox;
class QToolButton;

class OVComboBoxButtonCell : public QWidget {
    Q_OBJECT
public:
    explicit OVComboBoxButtonCell(QWidget* parent = nullptr);

    QComboBox* comboBox() const { return combo_; }
    QToolButton* buttonCell() const { return button_; }
    double buttonWidth() const { return buttonWidth_; }
    void setButtonWidth(double w);
    void setButtonTitle(const QString& title);
    // Both the box and the button take the font.
    void setCellFont(const QFont& f);
    // The button takes the box's size, but a small box gets a mini button.
    void setControlSize(OVControlSize s);
    OVControlSize controlSize() const { return size_; }
    OVControlSize buttonControlSize() const { return buttonSize_; }

    // The rightmost buttonWidth of r, full height.
    QRect buttonRectFromCellRect(const QRect& r) const;
    // Where the box goes in r: r narrowed by buttonWidth + 3.
    QRect drawingRectForBounds(const QRect& r) const;

signals:
    void buttonClicked(OVComboBoxButtonCell* cell);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void placeParts();
    QComboBox* combo_;
    QToolButton* button_;
    double buttonWidth_ = 32;
    OVControlSize size_ = OVControlSize::Regular;
    OVControlSize buttonSize_ = OVControlSize::Regular;
};

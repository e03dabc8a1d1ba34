// A one-line text field with a small push button at its right end: the
// text stops buttonWidth + 3 short of the right edge, and a click that is
// released on the button emits buttonClicked(field).
#pragma once

#include <QLineEdit>

#include "gui/shell/widgets/control_size.h"

class QPushButton;

class OVTextFieldButtonCell : public QLineEdit {
    Q_OBJECT
public:
    explicit OVTextFieldButtonCell(const QString& text = QString(), QWidget* parent = nullptr);

    QPushButton* buttonCell() const { return button_; }
    double buttonWidth() const { return buttonWidth_; }
    void setButtonWidth(double w);
    void setButtonTitle(const QString& title);
    // Both the text and the button take the font.
    void setCellFont(const QFont& f);
    // The button takes the text's size, but a small text gets a mini button.
    void setControlSize(OVControlSize s);
    OVControlSize controlSize() const { return size_; }
    OVControlSize buttonControlSize() const { return buttonSize_; }

    // The rightmost buttonWidth of r, full height.
    QRect buttonRectFromCellRect(const QRect& r) const;

signals:
    void buttonClicked(OVTextFieldButtonCell* field);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeButton();
    QPushButton* button_;
    double buttonWidth_ = 32;
    OVControlSize size_ = OVControlSize::Regular;
    OVControlSize buttonSize_ = OVControlSize::Regular;
};

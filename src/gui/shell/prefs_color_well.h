// A colour well: a button that shows its colour and, when clicked, lets
// the user pick another on the colour dialog (opacity hidden); a
// cancelled dialog keeps it.
#pragma once
#include <QColor>
#include <QToolButton>
#include <functional>

class OVColorWell : public QToolButton {
public:
    explicit OVColorWell(QWidget* parent = nullptr);
    QColor color() const { return color_; }
    // Shows the colour without telling anyone.
    void setColor(const QColor& c);

    // Runs when the user chose a colour (it may equal the one shown).
    std::function<void(const QColor&)> onChosen;

private:
    void choose();
    QColor color_{Qt::black};
};

// A box filled with a two-colour gradient between thin border lines: down
// the box when it is wider than tall (lines along the top and bottom),
// across it otherwise (lines along the sides).
#pragma once

#include <QColor>
#include <QWidget>

class OVGradientBox : public QWidget {
    Q_OBJECT
public:
    explicit OVGradientBox(QWidget* parent = nullptr);

    QColor fillStartingColor() const { return fillStartingColor_; }
    void setFillStartingColor(const QColor& c);
    QColor fillEndingColor() const { return fillEndingColor_; }
    void setFillEndingColor(const QColor& c);
    QColor lineColor() const { return lineColor_; }
    bool bordered() const { return bordered_; }
    void setBordered(bool b);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor fillStartingColor_{237, 237, 237};
    QColor fillEndingColor_{217, 216, 217};
    QColor lineColor_{160, 160, 160};
    bool bordered_ = true;
};

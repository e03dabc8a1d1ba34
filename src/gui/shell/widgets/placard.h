// Gradient placards: the strips of title bars, filter bars and window
// bottoms, a vertical gradient inside one-pixel grey bands, with one look
// while their window is the main window and another while it is not.
#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

class OVGradientPlacard : public QWidget {
    Q_OBJECT
public:
    // The edges a band is drawn along.
    enum Side : uint64_t { Left = 0, Bottom = 1, Right = 2, Top = 3 };

    explicit OVGradientPlacard(QWidget* parent = nullptr);

    QColor startingColor() const { return startingColor_; }
    void setStartingColor(const QColor& c);
    QColor endingColor() const { return endingColor_; }
    void setEndingColor(const QColor& c);
    QColor inactiveStartingColor() const { return inactiveStartingColor_; }
    void setInactiveStartingColor(const QColor& c);
    QColor inactiveEndingColor() const { return inactiveEndingColor_; }
    void setInactiveEndingColor(const QColor& c);

    // The bands, drawn in array order from the outside in: edge and grey
    // level (0 to 1) of each. The arrays are not copied and must outlive
    // the placard.
    const uint64_t* sides() const { return sides_; }
    void setSides(const uint64_t* sides);
    const double* grays() const { return grays_; }
    void setGrays(const double* grays);
    int64_t count() const { return count_; }
    void setCount(int64_t count);
    const uint64_t* inactiveSides() const { return inactiveSides_; }
    void setInactiveSides(const uint64_t* sides);
    const double* inactiveGrays() const { return inactiveGrays_; }
    void setInactiveGrays(const double* grays);
    int64_t inactiveCount() const { return inactiveCount_; }
    void setInactiveCount(int64_t count);

public slots:
    void refresh();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QColor startingColor_, endingColor_;
    QColor inactiveStartingColor_, inactiveEndingColor_;
    const uint64_t* sides_ = nullptr;
    const double* grays_ = nullptr;
    int64_t count_ = 0;
    const uint64_t* inactiveSides_ = nullptr;
    const double* inactiveGrays_ = nullptr;
    int64_t inactiveCount_ = 0;
};

// A darker grey strip framed in three grey bands.
class OVGrayPlacard : public OVGradientPlacard {
    Q_OBJECT
public:
    explicit OVGrayPlacard(QWidget* parent = nullptr);
};

// The bottom of a window: the light gradient under one grey line.
class OVWindowBottomView : public OVGradientPlacard {
    Q_OBJECT
public:
    explicit OVWindowBottomView(QWidget* parent = nullptr);
};

// A darker window bottom under a dark line and a light one.
class OVWindowBottomViewDark : public OVGradientPlacard {
    Q_OBJECT
public:
    explicit OVWindowBottomViewDark(QWidget* parent = nullptr);
};

// A grey of level n/255, opaque.
QColor ov_white(int n);

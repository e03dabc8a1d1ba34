// The small pieces the script editor's windows are built from: the split
// view that shows one script in two panes and the placard that sits above
// a text view's vertical scroller.
#pragma once
#include <QPointer>
#include <QRectF>
#include <QSplitter>
#include <QSplitterHandle>
#include <QWidget>

class QAbstractScrollArea;

// The dimple's square in the divider: 4 × 4 points at its centre, its x
// rounded down to a device pixel and its y too unless the fraction is 0.99
// or more (a centre a hair under a pixel stays where it is).
QRectF doedit_dimple_rect(const QRectF& divider, qreal device_pixel_ratio);

// A divider with a light gradient, a one-pixel line along both edges and a
// dimple at its centre.
class OVDoEditSplitHandle : public QSplitterHandle {
public:
    OVDoEditSplitHandle(Qt::Orientation o, QSplitter* parent) : QSplitterHandle(o, parent) {}

protected:
    void paintEvent(QPaintEvent* e) override;
};

// Holds one or two text views of a script one above the other.
class OVDoEditSplitView : public QSplitter {
public:
    static constexpr int kDividerThickness = 8;
    explicit OVDoEditSplitView(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

// A small view placed at the top of a scroll area's vertical scroller,
// taking that part of the scroller's column; none, or no scroller shown,
// leaves the scroller as it is.
class OVDoEditPlacardScrollView {
public:
    explicit OVDoEditPlacardScrollView(QAbstractScrollArea* area) : area_(area) {}
    QWidget* placard() const { return placard_; }
    // The previous placard leaves the scroller; null sets none.
    void setPlacard(QWidget* p);

private:
    QAbstractScrollArea* area_;
    QPointer<QWidget> placard_;
};

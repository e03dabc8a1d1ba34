// A scroll bar that hands wheel motion to a delegate instead of moving
// itself (the Data Editor's grid and the SEM builder scroll their own
// content). A horizontal bar turns vertical wheel motion into sideways
// motion.
#pragma once

#include <QPointer>
#include <QScrollBar>

class OVScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit OVScroller(Qt::Orientation o, QWidget* parent = nullptr);

    // Not owned. It answers the invokable scrollWheelWithDeltaX(double,
    // double) with the wheel's motion in lines (120 eighths of a degree).
    QObject* scrollerDelegate() const { return delegate_; }
    void setScrollerDelegate(QObject* d) { delegate_ = d; }

protected:
    void wheelEvent(QWheelEvent* e) override;

private:
    QPointer<QObject> delegate_;
};

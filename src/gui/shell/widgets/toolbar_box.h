// A horizontal strip of controls that scrolls with two arrow buttons when
// it is wider than the box: each arrow brings the next control hidden at
// its side fully into view, in a glide of about 0.3 s.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>

class QTimer;
class QToolButton;

class OVToolbarBox : public QFrame {
    Q_OBJECT
public:
    enum class Border { None, Line, Bezel, Groove };

    explicit OVToolbarBox(QWidget* parent = nullptr);

    void setBorder(Border b);
    Border border() const { return border_; }

    // The strip: a widget holding the controls as children, placed by
    // their geometry, which the box does not own until it is set.
    void setDocumentView(QWidget* view);
    QWidget* documentView() const { return document_; }
    // The strip's controls, by their left edge.
    const QList<QWidget*>& items() const { return items_; }

    void tile();
    QRect insetBounds() const;
    QRect arrowFrame(bool left) const;
    QRect clipViewFrame() const;
    void createScrollersIfNeeded();
    // The controls at the two edges of the visible part; false when the
    // strip holds a single control.
    bool findNextVisibleIndices(int& start, int& end) const;

    bool scrollersNeeded() const { return scrollersNeeded_; }
    QToolButton* leftArrowButton() const { return left_; }
    QToolButton* rightArrowButton() const { return right_; }
    QWidget* clipView() const { return clip_; }
    // The strip's offset: how far it is scrolled to the left.
    int visibleX() const { return visibleX_; }
    bool animating() const;

    // The clock of the glides, in seconds; the steady clock unless set.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

public slots:
    void arrowScroll(QObject* sender);
    void animateScrollRect();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* makeArrow(bool left);
    void scrollRectToVisible(int x);
    int documentWidth() const;

    QWidget* clip_;
    QPointer<QWidget> document_;
    QList<QWidget*> items_;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
    bool scrollersNeeded_ = false;
    Border border_ = Border::Bezel;
    int visibleX_ = 0;

    QTimer* animationTimer_ = nullptr;
    double initialXPosition_ = 0;
    double amountToScroll_ = 0;
    double speedInPixelsPerSecond_ = 0;
    double startDate_ = 0;
    std::function<double()> clock_;
};

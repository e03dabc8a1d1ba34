/*
 * Shows a strip of controls through a clipping child widget and scrolls it by moving the strip to
 * -visibleX_. The layout comes from tile, which runs after a change of border, strip or box size.
 * An arrow click goes to arrowScroll, which picks a target control and sets up a glide; the timer
 * then calls animateScrollRect, which moves the strip and refreshes the arrows until the distance
 * is covered or nothing moves.
 */
#include "gui/shell/widgets/toolbar_box.h"

#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int toolbar_arrow_width = 18;
constexpr double toolbar_glide_seconds = 0.3;

double toolbar_steady_seconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

OVToolbarBox::OVToolbarBox(QWidget* parent) : QFrame(parent), clip_(new QWidget(this)), clock_(toolbar_steady_seconds)
{
    clip_->setObjectName("clipView");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // Comes after clip_ is made, since setBorder ends in tile, which places it.
    setBorder(Border::Bezel);
}

void OVToolbarBox::setBorder(Border b)
{
    border_ = b;
    switch (b) {
    case Border::None:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Border::Line:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        break;
    case Border::Bezel:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
        break;
    case Border::Groove:
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        setLineWidth(1);
        setMidLineWidth(0);
        break;
    }
    tile();
}

void OVToolbarBox::setDocumentView(QWidget* view)
{
    if (document_ && document_ != view) document_->hide();
    document_ = view;
    items_.clear();
    visibleX_ = 0;
    if (view) {
        view->setParent(clip_);
        for (QObject* o : view->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) items_.append(w);
        // findNextVisibleIndices relies on this order. The list is a snapshot: controls added
        // later appear in it after another call with the same view.
        std::stable_sort(items_.begin(), items_.end(),
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        view->show();
    }
    tile();
}

int OVToolbarBox::documentWidth() const { return document_ ? document_->width() : 0; }

QRect OVToolbarBox::insetBounds() const
{
    switch (border_) {
    case Border::Bezel:
    case Border::Groove:
        return rect().adjusted(2, 2, -2, -2);
    case Border::Line:
        return rect().adjusted(1, 1, -1, -1);
    case Border::None:
        break;
    }
    return rect();
}

QRect OVToolbarBox::arrowFrame(bool left) const
{
    const int x = left ? -1 : width() + 1 - toolbar_arrow_width;
    return QRect(x, -1, toolbar_arrow_width, height() + 2);
}

QRect OVToolbarBox::clipViewFrame() const
{
    QRect r = insetBounds();
    if (scrollersNeeded_) {
        r.setLeft(arrowFrame(true).right() + 1);
        r.setRight(arrowFrame(false).left() - 1);
    }
    return r;
}

void OVToolbarBox::tile()
{
    // Measured without arrows: a bezelled box 300 wide offers 296, so a strip of 296 needs none,
    // while one of 297 gets them and the clip shrinks to 266.
    scrollersNeeded_ = document_ && documentWidth() > insetBounds().width();
    const QRect clip = clipViewFrame();
    clip_->setGeometry(clip);
    const int most = std::max(0, documentWidth() - clip.width());
    // A box that grows may leave the offset too large: with a strip of 400, widening the box from
    // 300 to 340 lowers the limit from 134 to 94.
    visibleX_ = std::clamp(visibleX_, 0, most);
    if (document_) document_->setGeometry(-visibleX_, 0, documentWidth(), clip.height());
    createScrollersIfNeeded();
}

void OVToolbarBox::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    tile();
}

QToolButton* OVToolbarBox::makeArrow(bool left)
{
    auto* b = new QToolButton(this);
    b->setObjectName(left ? "leftArrowButton" : "rightArrowButton");
    b->setArrowType(left ? Qt::LeftArrow : Qt::RightArrow);
    b->setFocusPolicy(Qt::NoFocus);
    // Held down, an arrow repeats: first after 0.3 s, then 30 times a second.
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(300);
    b->setAutoRepeatInterval(33);
    connect(b, &QToolButton::clicked, this, [this, b] { arrowScroll(b); });
    return b;
}

void OVToolbarBox::createScrollersIfNeeded()
{
    if (left_) left_->hide();
    if (right_) right_->hide();
    if (!scrollersNeeded_) return;
    if (!left_) left_ = makeArrow(true);
    if (!right_) right_ = makeArrow(false);
    left_->setEnabled(visibleX_ != 0);
    right_->setEnabled(documentWidth() > visibleX_ + clip_->width());
    left_->setGeometry(arrowFrame(true));
    right_->setGeometry(arrowFrame(false));
    left_->show();
    right_->show();
    left_->raise();
    right_->raise();
}

bool OVToolbarBox::findNextVisibleIndices(int& start, int& end) const
{
    start = end = 0;
    const int n = static_cast<int>(items_.size());
    if (n <= 1) return false;
    const int visLeft = visibleX_, visRight = visibleX_ + clip_->width();
    bool endFound = false;
    for (int i = 0; i < n; ++i) {
        const QRect g = items_[i]->geometry();
        const int left = g.x(), right = g.x() + g.width();
        // With the list sorted, start ends as the last control whose left edge is hidden, while
        // end counts the controls that fit before the first one cut off at the right. For controls
        // 50 wide, side by side from 0, and a visible part from 60 to 160, start is 1 and end is
        // 3.
        if (left < visLeft) start = i;
        if (!endFound) {
            if (right > visRight)
                endFound = true;
            else
                ++end;
        }
    }
    end = std::min(end, n - 1);
    return true;
}

bool OVToolbarBox::animating() const { return animationTimer_ && animationTimer_->isActive(); }

void OVToolbarBox::arrowScroll(QObject* sender)
{
    int start = 0, end = 0;
    if (!findNextVisibleIndices(start, end)) return;
    const bool leftward = sender && sender == left_;
    const int index = leftward ? start : end;
    QRect target = items_[index]->geometry();
    if (index == 0) target.setLeft(0);
    // For the last control the target is the space after it, so a glide to the right runs to the
    // strip's end: a control at 350, 40 wide, in a strip of 400 gives x 390 and width 10.
    if (index == items_.size() - 1) target = QRect(target.x() + target.width(), 0, documentWidth() - (target.x() + target.width()), 1);

    const int visLeft = visibleX_, visRight = visibleX_ + clip_->width();
    double origin = 0, destination = 0;
    // The glide follows the edge that must move: with 0 to 266 visible and a target from 250 to
    // 300, it runs from 266 to 300, 34 pixels at about 113 a second. Leftward, distance and speed
    // are negative.
    if (visLeft > target.x()) {
        origin = visLeft;
        destination = target.x();
    } else {
        origin = visRight;
        destination = target.x() + target.width();
    }
    // A click during a glide hurries it on instead of starting another.
    if (animating()) {
        animateScrollRect();
        return;
    }
    initialXPosition_ = origin;
    amountToScroll_ = destination - origin;
    speedInPixelsPerSecond_ = amountToScroll_ / toolbar_glide_seconds;
    startDate_ = clock_();
    if (!animationTimer_) {
        animationTimer_ = new QTimer(this);
        animationTimer_->setObjectName("animationTimer");
        animationTimer_->setInterval(33);
        connect(animationTimer_, &QTimer::timeout, this, &OVToolbarBox::animateScrollRect);
    }
    animationTimer_->start();
}

// Treats x as a one-pixel column and scrolls no further than needed to show it: from offset 0 with
// a clip of 266, x 299 gives 34.
void OVToolbarBox::scrollRectToVisible(int x)
{
    const int clipW = clip_->width();
    int vis = visibleX_;
    if (x < vis)
        vis = x;
    else if (x + 1 > vis + clipW)
        vis = x + 1 - clipW;
    visibleX_ = std::clamp(vis, 0, std::max(0, documentWidth() - clipW));
    if (document_) document_->move(-visibleX_, 0);
}

void OVToolbarBox::animateScrollRect()
{
    // Taken from the clock and not from a count of ticks, so late or extra ticks do not change the
    // speed.
    const double position = initialXPosition_ + (clock_() - startDate_) * speedInPixelsPerSecond_;
    const int before = visibleX_;
    scrollRectToVisible(static_cast<int>(std::floor(position)));
    createScrollersIfNeeded();
    const bool moved = visibleX_ != before;
    // At either end of the strip the clamp holds the offset still, which stops the timer even
    // before the full distance is covered.
    if (!moved || std::fabs(position - initialXPosition_) >= std::fabs(amountToScroll_)) {
        if (animationTimer_) animationTimer_->stop();
    }
}

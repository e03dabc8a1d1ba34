/*
 * Paints a widget in two steps: one-pixel bands are peeled off its edges, then a vertical gradient
 * fills what is left. Two sets of colours and bands are held, and paintEvent picks one by asking
 * at that moment whether the window is main, so a change of state needs only a repaint, which
 * focus and activation changes request. The setters store values without repainting; refresh()
 * shows a later change. The derived classes only load settings in their constructors.
 */
#include "gui/shell/widgets/placard.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "gui/shell/widgets/widgets_window.h"

QColor ov_white(int n) { return QColor::fromRgbF(n / 255.0, n / 255.0, n / 255.0, 1.0); }

OVGradientPlacard::OVGradientPlacard(QWidget* parent)
    : QWidget(parent),
      startingColor_(ov_white(242)),
      endingColor_(ov_white(217)),
      inactiveStartingColor_(ov_white(237)),
      inactiveEndingColor_(ov_white(237))
{
    // Any window becoming or ceasing to be the main one may change which
    // set this placard draws with.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &OVGradientPlacard::refresh);
}

void OVGradientPlacard::refresh() { update(); }

void OVGradientPlacard::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) refresh();
    QWidget::changeEvent(e);
}

void OVGradientPlacard::setStartingColor(const QColor& c) { startingColor_ = c; }
void OVGradientPlacard::setEndingColor(const QColor& c) { endingColor_ = c; }
void OVGradientPlacard::setInactiveStartingColor(const QColor& c) { inactiveStartingColor_ = c; }
void OVGradientPlacard::setInactiveEndingColor(const QColor& c) { inactiveEndingColor_ = c; }
void OVGradientPlacard::setSides(const uint64_t* sides) { sides_ = sides; }
void OVGradientPlacard::setGrays(const double* grays) { grays_ = grays; }
// Both arrays of the active set must hold at least this many entries, since paintEvent indexes
// them together and cannot know their lengths.
void OVGradientPlacard::setCount(int64_t count) { count_ = count; }
void OVGradientPlacard::setInactiveSides(const uint64_t* sides) { inactiveSides_ = sides; }
void OVGradientPlacard::setInactiveGrays(const double* grays) { inactiveGrays_ = grays; }
void OVGradientPlacard::setInactiveCount(int64_t count) { inactiveCount_ = count; }

void OVGradientPlacard::paintEvent(QPaintEvent* e)
{
    const bool main = ov_window_is_main(this);
    const uint64_t* sides = main ? sides_ : inactiveSides_;
    const double* grays = main ? grays_ : inactiveGrays_;
    // A set missing either array draws no bands, and the gradient then covers the whole widget.
    const int64_t count = (sides && grays) ? (main ? count_ : inactiveCount_) : 0;

    QPainter p(this);
    p.setClipRegion(e->region());
    // Each band takes one pixel row or column off the rectangle that is
    // left, so later bands sit inside earlier ones.
    QRect r = rect();
    // With the eight bands of gray_sides on a 100 by 20 widget, the first bottom band is 100 wide,
    // the right one then 19 high, and 96 by 16 pixels remain for the gradient.
    for (int64_t i = 0; i < count && !r.isEmpty(); ++i) {
        const double g = grays[i];
        const QColor c = QColor::fromRgbF(g, g, g, 1.0);
        switch (sides[i]) {
        case Left:
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
            r.setLeft(r.left() + 1);
            break;
        case Bottom:
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
            r.setBottom(r.bottom() - 1);
            break;
        case Right:
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
            r.setRight(r.right() - 1);
            break;
        case Top:
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
            r.setTop(r.top() + 1);
            break;
        // An unknown edge value draws nothing and takes nothing off the rectangle, but still uses
        // up its grey.
        default:
            break;
        }
    }
    if (r.isEmpty()) return;
    // QRect's bottom() is the last row inside, so one is added to reach the lower edge: rows 2 to
    // 19 give a span from 2 to 20.
    QLinearGradient fill(0, r.top(), 0, r.bottom() + 1);
    fill.setColorAt(0, main ? startingColor_ : inactiveStartingColor_);
    fill.setColorAt(1, main ? endingColor_ : inactiveEndingColor_);
    p.fillRect(r, fill);
}

namespace {

const double g106 = 106 / 255.0, g174 = 174 / 255.0, g198 = 198 / 255.0;
const double g167 = 167 / 255.0, g223 = 223 / 255.0, g234 = 234 / 255.0;
const double g176 = 176 / 255.0, g130 = 130 / 255.0, g226 = 226 / 255.0;
const double g178 = 178 / 255.0, g243 = 243 / 255.0;

using PSide = OVGradientPlacard;
// Two rounds of the four edges close into two nested rings. Sides and greys pair by index, so the
// order here must match that of the grey arrays below.
const uint64_t gray_sides[] = {PSide::Bottom, PSide::Right, PSide::Top, PSide::Left, PSide::Bottom, PSide::Right, PSide::Top, PSide::Left};
const double gray_active[] = {g106, g106, g106, g106, g174, g174, g198, g198};
const double gray_inactive[] = {g167, g167, g167, g167, g223, g223, g234, g234};

const uint64_t bottom_sides[] = {PSide::Top};
const double bottom_grays[] = {g176};

// Naming one edge twice stacks two lines: row 0, then row 1, with the gradient starting at row 2.
const uint64_t dark_sides[] = {PSide::Top, PSide::Top};
const double dark_active[] = {g130, g226};
const double dark_inactive[] = {g178, g243};

}  // namespace

OVGrayPlacard::OVGrayPlacard(QWidget* parent) : OVGradientPlacard(parent)
{
    // Equal start and end colours turn the gradient into a flat fill.
    setStartingColor(ov_white(179));
    setEndingColor(ov_white(179));
    setInactiveStartingColor(ov_white(223));
    setInactiveEndingColor(ov_white(223));
    setSides(gray_sides);
    setGrays(gray_active);
    setCount(8);
    setInactiveSides(gray_sides);
    setInactiveGrays(gray_inactive);
    setInactiveCount(8);
}

OVWindowBottomView::OVWindowBottomView(QWidget* parent) : OVGradientPlacard(parent)
{
    // The colours stay those of the base class: 242 down to 217 while main, a flat 237 otherwise.
    setSides(bottom_sides);
    setGrays(bottom_grays);
    setCount(1);
    setInactiveSides(bottom_sides);
    setInactiveGrays(bottom_grays);
    setInactiveCount(1);
}

OVWindowBottomViewDark::OVWindowBottomViewDark(QWidget* parent) : OVGradientPlacard(parent)
{
    setStartingColor(ov_white(212));
    setEndingColor(ov_white(176));
    setInactiveStartingColor(ov_white(237));
    setInactiveEndingColor(ov_white(224));
    setSides(dark_sides);
    setGrays(dark_active);
    setCount(2);
    setInactiveSides(dark_sides);
    setInactiveGrays(dark_inactive);
    setInactiveCount(2);
}

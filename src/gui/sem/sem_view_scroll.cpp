// The SEM canvas's scroll bars and wheel. The canvas never moves: a scroll
// moves the workspace's rectangle under it and draws the diagram again,
// and each page start sets the scroll bars from where the workspace lies.
// A QScrollBar's actions stand for the parts of a scroller (a page or a
// line either way, the knob), so that every scroll takes one path.
#include "gui/sem/sem_view_scroll.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "dialog/dlg_load.h"
#include "graph/devices/gdev_screen.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "gui/sem/sem_view.h"
#include "gui/shell/shell_app.h"

int32_t sem_scroll_line(double grid_size, int32_t divisions, double zoom)
{
    const double major = grid_size * zoom / 100;
    const double step = divisions > 0 ? major / divisions : major;
    if (!std::isfinite(step)) return 1;
    return std::max(1, static_cast<int32_t>(std::trunc(std::min(step, 32767.0))));
}

double sem_scroll_edge(int32_t part, double edge, double workspace, double view, int32_t line, double knob)
{
    if (view > workspace) return edge;
    const double hidden = workspace - view;
    switch (part) {
    case SEM_SCROLL_PAGE_BACK: return std::min(std::trunc(edge + view), 0.0);
    case SEM_SCROLL_KNOB: return std::trunc(-(std::clamp(knob, 0.0, 1.0) * hidden));
    case SEM_SCROLL_PAGE_ON: return std::trunc(std::max(-hidden, edge - view));
    case SEM_SCROLL_LINE_BACK: return std::min(edge + line, 0.0);
    case SEM_SCROLL_LINE_ON: return std::trunc(std::max(-hidden, edge - line));
    default: return edge;
    }
}

sem_scroller_setting sem_scroller_for(double edge, double workspace, double view)
{
    // A workspace no longer than the view has nothing hidden to scroll to.
    sem_scroller_setting s;
    const double hidden = workspace - view;
    s.value = hidden > 0 ? std::clamp(-edge / hidden, 0.0, 1.0) : 0;
    s.proportion = workspace > 0 ? std::min(view / workspace, 1.0) : 1;
    s.enabled = s.proportion < 1;
    return s;
}

namespace {

// The bar counts in pixels of the hidden part, its page is the view: the
// knob then stands for the view's share of the workspace.
void sv_set_scroller(QScrollBar* bar, double edge, double workspace, double view)
{
    if (!bar) return;
    const sem_scroller_setting s = sem_scroller_for(edge, workspace, view);
    const int hidden = s.enabled ? static_cast<int>(std::lround(workspace - view)) : 0;
    bar->setRange(0, std::max(0, hidden));
    bar->setPageStep(std::max(1, static_cast<int>(std::lround(view))));
    bar->setValue(static_cast<int>(std::lround(s.value * hidden)));
    bar->setEnabled(s.enabled);
}

double sv_knob(const QScrollBar* bar)
{
    if (!bar || bar->maximum() <= bar->minimum()) return 0;
    return static_cast<double>(bar->sliderPosition() - bar->minimum()) / (bar->maximum() - bar->minimum());
}

// The wheel over a scroll bar scrolls the canvas as the wheel over it does.
class sv_wheel_filter final : public QObject {
public:
    sv_wheel_filter(OVSEMView* canvas, QObject* parent) : QObject(parent), canvas_(canvas) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel) return QObject::eventFilter(o, e);
        const QPoint a = static_cast<QWheelEvent*>(e)->angleDelta();
        if (canvas_) canvas_->scrollWheelWithDelta(a.x(), a.y());
        return true;
    }

private:
    QPointer<OVSEMView> canvas_;
};

bool sv_input_blocked()
{
    const OVApplication* app = OVApplication::sharedApplication();
    return (app && app->orvelModalWindow()) || QApplication::activeModalWidget();
}

}  // namespace

void OVSEMView::connectScroller(QScrollBar* s, bool horizontal)
{
    if (!s) return;
    s->installEventFilter(new sv_wheel_filter(this, s));
    connect(s, &QAbstractSlider::actionTriggered, this, [this, s, horizontal](int action) {
        int32_t part = 0;
        switch (action) {
        case QAbstractSlider::SliderPageStepSub: part = SEM_SCROLL_PAGE_BACK; break;
        case QAbstractSlider::SliderPageStepAdd: part = SEM_SCROLL_PAGE_ON; break;
        case QAbstractSlider::SliderSingleStepSub: part = SEM_SCROLL_LINE_BACK; break;
        case QAbstractSlider::SliderSingleStepAdd: part = SEM_SCROLL_LINE_ON; break;
        // A drag of the knob, and a jump to either end, put the knob where
        // the workspace is to follow.
        default: part = SEM_SCROLL_KNOB; break;
        }
        scrollWithHitPart(horizontal, part);
        // The bar shows where the workspace went, not its own step.
        const double edge = horizontal ? workspace_.left() : workspace_.top();
        const double hidden = s->maximum() - s->minimum();
        s->setSliderPosition(hidden > 0 ? static_cast<int>(std::lround(std::clamp(-edge, 0.0, hidden))) : 0);
    });
}

void OVSEMView::setHScroll(QScrollBar* s)
{
    if (hScroll_) hScroll_->disconnect(this);
    hScroll_ = s;
    connectScroller(s, true);
}

void OVSEMView::setVScroll(QScrollBar* s)
{
    if (vScroll_) vScroll_->disconnect(this);
    vScroll_ = s;
    connectScroller(s, false);
}

void OVSEMView::hScrollWithHitPart(int32_t part) { scrollWithHitPart(true, part); }
void OVSEMView::vScrollWithHitPart(int32_t part) { scrollWithHitPart(false, part); }

void OVSEMView::scrollWithHitPart(bool horizontal, int32_t part)
{
    ginfodf* c = ginfo();
    if (!c || !hasWorkspace_) return;
    const double workspace = horizontal ? workspace_.width() : workspace_.height();
    const double view = horizontal ? width() : height();
    const double edge = horizontal ? workspace_.left() : workspace_.top();
    const int32_t line = sem_scroll_line(state_.grid_size, state_.grid_divisions, zoom_);
    const double to = sem_scroll_edge(part, edge, workspace, view, line,
                                      sv_knob(horizontal ? hScroll_.data() : vScroll_.data()));
    if (to == edge) return;
    const double by = to - edge;
    const auto moved = [by](int16_t v) { return static_cast<int16_t>(std::clamp(v + by, -32768.0, 32767.0)); };
    if (horizontal) {
        workspace_.translate(by, 0);
        c->devrect.left = moved(c->devrect.left);
        c->devrect.right = moved(c->devrect.right);
    } else {
        workspace_.translate(0, by);
        c->devrect.top = moved(c->devrect.top);
        c->devrect.bottom = moved(c->devrect.bottom);
    }
    refreshImage();
}

void OVSEMView::adjustScrollbars()
{
    ginfodf* c = ginfo();
    if (!c) return;
    // At a page start the device holds the workspace the page is about to
    // draw; the canvas learns it only as the grid goes in.
    QRectF w = workspace_;
    const gdev_screen& d = gr_screen_state();
    if (d.ctx == c) w = QRectF(d.left, d.top, d.right - d.left, d.bottom - d.top);
    else if (!hasWorkspace_) return;
    sv_set_scroller(hScroll_, w.left(), w.width(), width());
    sv_set_scroller(vScroll_, w.top(), w.height(), height());
}

void OVSEMView::scrollWheelWithDelta(double dx, double dy)
{
    if (dy != 0) vScrollWithHitPart(dy < 0 ? SEM_SCROLL_LINE_ON : SEM_SCROLL_LINE_BACK);
    if (dx != 0) hScrollWithHitPart(dx < 0 ? SEM_SCROLL_LINE_ON : SEM_SCROLL_LINE_BACK);
}

void OVSEMView::wheelEvent(QWheelEvent* e)
{
    // Nothing moves while a dialog is being built or a modal window holds
    // the input.
    if (dlg_loading() || sv_input_blocked()) return e->ignore();
    const QPoint a = e->angleDelta();
    scrollWheelWithDelta(a.x(), a.y());
    e->accept();
}

/*
 * Turns mouse events over a graph being edited into calls to the editor engine, passing the
 * position and the overlay's size, and paints the engine's feedback on top. Qt's events and
 * scripted ones meet in press, release, drag, move and rightClick, where gi_->mouse_down ties a
 * drag or release to an accepted press. Between events two timers call busyCheck and shiftCheck.
 * One table maps a context to its current overlay, another lists the overlays not yet deleted.
 * remove lets running timers finish before the overlay goes, whereas graphDestroyed stops them and
 * forgets the context at once.
 */
#include "gui/graphwindow/graph_overlay.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <unordered_map>

#include "dialog/dlg_load.h"
#include "graph/devices/gdev_view.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_events.h"
#include "graph/editor/ed_overlay.h"
#include "graph/editor/ed_pointer.h"
#include "graph/editor/ed_state.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "gui/graphwindow/graph_draw_view.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_loc.h"

namespace {

// The pixels a press must travel before it counts as a drag.
constexpr int kDragThreshold = 7;
// The watchdog's ticks in a row of a busy editor before it gives up.
constexpr int kBusyTicksAllowed = 3;

// An overlay is listed from its constructor to its destructor, so a removed one still waiting for
// a timer is found here although ov_overlays has dropped it.
QList<OVGraphOverlayView*>& ov_living()
{
    static QList<OVGraphOverlayView*> all;
    return all;
}

// Holds at most one overlay per context. Entries are made by gw_overlay_set, not by the overlay's
// constructor.
std::unordered_map<const ginfodf*, OVGraphOverlayView*>& ov_overlays()
{
    static std::unordered_map<const ginfodf*, OVGraphOverlayView*> m;
    return m;
}

}  // namespace

OVGraphOverlayView* gw_overlay_of(const ginfodf* c)
{
    auto it = ov_overlays().find(c);
    return it == ov_overlays().end() ? nullptr : it->second;
}

QList<OVGraphOverlayView*> OVGraphOverlayView::allOf(const ginfodf* c)
{
    QList<OVGraphOverlayView*> out;
    for (OVGraphOverlayView* o : ov_living())
        if (o->gi_ == c) out.push_back(o);
    return out;
}

void gw_overlay_set(const ginfodf* c, OVGraphOverlayView* o)
{
    // Null erases the entry instead of being stored, and erasing a context that has none does
    // nothing.
    if (o) ov_overlays()[c] = o;
    else ov_overlays().erase(c);
}

OVGraphOverlayView::OVGraphOverlayView(QWidget* graphView, ginfodf* c) : QWidget(graphView), gi_(c), view_(graphView)
{
    setObjectName(QStringLiteral("overlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends mouse moves only while a button is down, and move would not be
    // reached.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setGeometry(graphView->rect());
    graphView->installEventFilter(this);
    busy_.setInterval(1000);
    shift_.setInterval(100);
    connect(&busy_, &QTimer::timeout, this, &OVGraphOverlayView::busyCheck);
    connect(&shift_, &QTimer::timeout, this, &OVGraphOverlayView::shiftCheck);
    ov_living().push_back(this);
    // A child made after its parent was shown stays hidden until it is shown itself.
    show();
    raise();
}

OVGraphOverlayView::~OVGraphOverlayView()
{
    ov_living().removeAll(this);
    busy_.stop();
    shift_.stop();
    // Only an entry that still points here is erased, because a newer overlay may have taken over
    // the context while this one waited for a timer.
    if (gi_ && gw_overlay_of(gi_) == this) gw_overlay_set(gi_, nullptr);
}

void OVGraphOverlayView::remove()
{
    if (gi_ && gw_overlay_of(gi_) == this) gw_overlay_set(gi_, nullptr);
    removed_ = true;
    hide();
    maybeGo();
}

void OVGraphOverlayView::graphDestroyed()
{
    busy_.stop();
    shift_.stop();
    // The context is the key of the map, so the entry has to go before gi_ is cleared.
    if (gi_ && gw_overlay_of(gi_) == this) gw_overlay_set(gi_, nullptr);
    gi_ = nullptr;
    removed_ = true;
    hide();
    deleteLater();
}

// remove and both stop functions end here, so whichever comes last deletes the overlay. If it is
// removed while both timers run, the first stop leaves it alive and the second lets it go.
// deleteLater allows a handler still running on it to return first.
void OVGraphOverlayView::maybeGo()
{
    // A running timer keeps a removed overlay alive until it is stopped.
    if (removed_ && !busy_.isActive() && !shift_.isActive()) deleteLater();
}

void OVGraphOverlayView::createBusyTimer()
{
    if (gi_) busy_.start();
}

void OVGraphOverlayView::stopBusyTimer()
{
    busy_.stop();
    maybeGo();
}

void OVGraphOverlayView::createFTimer()
{
    if (!gi_) return;
    shift_.stop();
    shift_.start();
}

void OVGraphOverlayView::stopFTimer()
{
    shift_.stop();
    maybeGo();
}

bool OVGraphOverlayView::eventFilter(QObject* o, QEvent* e)
{
    // The overlay keeps covering the graph view as it is resized.
    if (o == view_ && e->type() == QEvent::Resize) setGeometry(view_->rect());
    return QWidget::eventFilter(o, e);
}

// x and y are written only when the result is true.
bool OVGraphOverlayView::mousePosition(int* x, int* y) const
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (!rect().contains(p)) return false;
    *x = p.x();
    *y = p.y();
    return true;
}

bool OVGraphOverlayView::modalShown()
{
    if (OVApplication* app = OVApplication::sharedApplication())
        if (app->orvelModalWindow()) return true;
    return QApplication::activeModalWidget() != nullptr;
}

void OVGraphOverlayView::paintEvent(QPaintEvent*)
{
    // Counts each call, including one that then draws nothing.
    ++paints_;
    if (!gi_ || !view_) return;
    if (auto* gv = qobject_cast<QWidget*>(view_.data()); gv && gv->property("resizePending").toBool()) return;
    QPainter p(this);
    // The view draws through p, so it is declared after p and is destroyed before it.
    std::unique_ptr<gw_view> v = kit_painter_view_new(&p, width(), height(), &gr_screen_state());
    gr_ed_paint_overlay(gi_, v.get());
}

void OVGraphOverlayView::press(int x, int y, int clicks, bool shift, bool alt)
{
    (void)shift;
    if (!gi_ || modalShown()) return;
    ge_set_context_menu_creating(gi_, false);
    gi_->mouse_down = 1;
    // Qt sends a double click as press, release, double click, release. The first press sets
    // firstClicked_ and the double click uses it up, so in mode 1 the pair becomes one
    // double-click message. Without a single press before it, or in another mode, the second click
    // goes on as an ordinary press.
    if (clicks == 2) {
        const bool was = firstClicked_;
        firstClicked_ = false;
        if (was && gi_->ed.mode == 1) {
            if (gi_->shift_timer) {
                gw_shift_timer_stop(gi_);
                gi_->shift_timer = 0;
            }
            gr_ed_send_double_click(gi_, gr_ed_echo());
            return;
        }
    } else {
        firstClicked_ = clicks == 1;
    }
    gr_ed_mouse_down(gi_, x, y, width(), height(), 1, alt ? 1 : 0);
}

void OVGraphOverlayView::release(int x, int y, bool shift, bool alt)
{
    // A release whose press was refused, for instance under a modal window, is dropped. Modal
    // windows are not tested here, so one that opens after the press cannot leave the button
    // recorded as down.
    if (!gi_ || !gi_->mouse_down) return;
    gi_->mouse_down = 0;
    gr_ed_mouse_up(gi_, x, y, width(), height(), alt ? 1 : 0, shift ? 1 : 0);
}

void OVGraphOverlayView::drag(int x, int y, bool shift, bool alt)
{
    if (!gi_ || modalShown() || !gi_->mouse_down) return;
    // The first drag of a hold starts the timer and later ones find it running; mode 2 does
    // without it.
    if (gi_->ed.mode != 2 && !shift_.isActive()) {
        createFTimer();
        gi_->shift_timer = 1;
    }
    // The 1 before the threshold says that the button is held; move passes 0 in its place.
    gr_ed_mouse_moved(gi_, x, y, width(), height(), alt ? 1 : 0, shift ? 1 : 0, 1, kDragThreshold);
}

void OVGraphOverlayView::move(int x, int y, bool shift, bool alt)
{
    if (gi_) gr_ed_mouse_moved(gi_, x, y, width(), height(), alt ? 1 : 0, shift ? 1 : 0, 0, kDragThreshold);
}

void OVGraphOverlayView::rightClick(int x, int y)
{
    // Further right clicks are dropped while the creating flag is set. An accepted press clears
    // the flag, but a right-button press does not reach press.
    if (!gi_ || ge_context_menu_creating(gi_)) return;
    ge_create_context_menu(gi_, this, mapToGlobal(QPoint(x, y)));
    gr_ed_send_right_click(gi_, x, y, width(), height(), gr_ed_echo());
}

void OVGraphOverlayView::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::RightButton) return;  // the context menu event follows
    press(p.x(), p.y(), 1, e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::AltModifier);
}

void OVGraphOverlayView::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::RightButton) return;
    press(p.x(), p.y(), 2, e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::AltModifier);
}

void OVGraphOverlayView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::RightButton) return;
    release(p.x(), p.y(), e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::AltModifier);
}

void OVGraphOverlayView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const bool shift = e->modifiers() & Qt::ShiftModifier, alt = e->modifiers() & Qt::AltModifier;
    if (e->buttons() & Qt::LeftButton) drag(p.x(), p.y(), shift, alt);
    else move(p.x(), p.y(), shift, alt);
}

// Accepting the key keeps Qt from passing it on to the parent graph view.
void OVGraphOverlayView::keyPressEvent(QKeyEvent* e) { e->accept(); }

void OVGraphOverlayView::leaveEvent(QEvent*) { setCursor(Qt::ArrowCursor); }

void OVGraphOverlayView::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
    rightClick(e->pos().x(), e->pos().y());
}

// Goes through the same handlers as real events, so the modal and mouse_down tests hold for
// scripts too. An unknown kind does nothing.
void OVGraphOverlayView::sendMouse(const QString& kind, int x, int y, bool shift, bool alt)
{
    if (kind == QLatin1String("press")) press(x, y, 1, shift, alt);
    else if (kind == QLatin1String("dclick")) press(x, y, 2, shift, alt);
    else if (kind == QLatin1String("release")) release(x, y, shift, alt);
    else if (kind == QLatin1String("drag")) drag(x, y, shift, alt);
    else if (kind == QLatin1String("move")) move(x, y, shift, alt);
    else if (kind == QLatin1String("rclick")) rightClick(x, y);
}

bool OVGraphOverlayView::contextLive() const
{
    // A view that no longer shows the context means the context is gone.
    auto* v = dynamic_cast<OVGraphDrawView*>(view_.data());
    // The context's address is only compared here, not read through, so the timer checks can ask
    // this before they touch the context.
    return gi_ && v && v->ginfo() == gi_;
}

void OVGraphOverlayView::busyCheck()
{
    if (!contextLive()) return stopBusyTimer();
    // A dialog being loaded may keep the editor busy as long as it takes.
    if (!gi_->ed.busy || dlg_loading()) {
        gi_->busy_ticks = 0;
        return;
    }
    // Three busy ticks in a row pass and the fourth ends the busy state. One idle tick, or a
    // dialog being loaded, sets the count back to zero.
    if (++gi_->busy_ticks <= kBusyTicksAllowed) return;
    ginfodf* c = gi_;
    // Ending the busy state stops this timer too.
    gr_ed_set_busy(c, 0);
    gui_msgbox(3, window(), "An internal error has occurred (error #w1210).",
               localizedUIEXStringForCKey("GRAPH_MSGBOX_INTERNAL_ERROR_REPORT").toUtf8().constData());
}

void OVGraphOverlayView::shiftCheck()
{
    if (!contextLive()) return stopFTimer();
    int x = 0, y = 0;
    // Unlike mousePosition this keeps a point outside the overlay, so a drag that has left the
    // graph is still followed.
    const QPoint p = mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
    // Asks for the keys' state at this moment; a modifier pressed while the mouse rests comes with
    // no mouse event to report it.
    const Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
    gi_->shift_tick = 1;
    gr_ed_mouse_moved(gi_, x, y, width(), height(), (m & Qt::AltModifier) ? 1 : 0, (m & Qt::ShiftModifier) ? 1 : 0, 1,
                      kDragThreshold);
}

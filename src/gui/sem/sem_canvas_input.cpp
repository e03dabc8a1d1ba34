// The SEM canvas's pointer and keys: Qt's events turned into the
// gestures' steps (src/gui/cmd/sem) and the tool keys sent to the window.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <cmath>

#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_pointer.h"
#include "gui/kit/kit_keywin.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/sem/sem_collection.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_window.h"
#include "gui/shell/shell_app.h"

namespace {

// Passed to sem_mouse_dragged on each call here, so drags, plain moves and leaving the canvas
// share one threshold.
constexpr int kSemDragThreshold = 7;

// Either kind of modal window counts: the application's own or one Qt knows of. Presses and held
// drags are dropped while one is up; a release is not tested against this, so a press begun
// earlier can still end.
bool sci_modal_shown()
{
    if (OVApplication* app = OVApplication::sharedApplication())
        if (app->orvelModalWindow()) return true;
    return QApplication::activeModalWidget() != nullptr;
}

// Positions are whole view pixels.
sem_point sci_point(QPointF p) { return {std::trunc(p.x()), std::trunc(p.y())}; }
bool sci_shift(Qt::KeyboardModifiers m) { return m & Qt::ShiftModifier; }
bool sci_option(Qt::KeyboardModifiers m) { return m & Qt::AltModifier; }

// The tool of a key; the letters are case-sensitive and no key picks the
// Area tool.
int sci_tool_of_key(QChar k)
{
    // Case picks different tools: 'o' gives SEM_TOOL_OBSERVED, 'O' gives 110.
    switch (k.unicode()) {
    case 's': return SEM_TOOL_POINTER;
    case 'o': return SEM_TOOL_OBSERVED;
    case 'g': return SEM_TOOL_GENERALIZED;
    case 'l': return SEM_TOOL_LATENT;
    case 'u': return SEM_TOOL_MULTILEVEL;
    case 'p': return SEM_TOOL_PATH;
    case 'c': return SEM_TOOL_COVARIANCE;
    case 'm': return SEM_TOOL_COMPOSITE_FIRST;
    case 'O': return 110;
    case 'L': return 111;
    case 'r': return 112;
    case 't': return SEM_TOOL_TEXT;
    // No tool has a negative number, so keyPressEvent can test for below 0.
    default: return -1;
    }
}

// Climbs from the canvas through its parents to the first graph tab item and asks for that item's
// controller. Null when the canvas sits in no such item, so callers must test the result.
OVSEMWindowController* sci_controller(const QWidget* canvas)
{
    for (const QWidget* w = canvas; w; w = w->parentWidget())
        if (auto* item = qobject_cast<const OVGraphTabItem*>(w)) return OVSEMArrayController::controllerOf(item);
    return nullptr;
}

}  // namespace

// The sem_ steps work on gesture_; this copies their outcome into state_, the context and the drag
// rectangle. It has to follow each step, or those keep the values of the step before.
void OVSEMView::syncGesture()
{
    const sem_gesture& g = gesture_;
    state_.moving = g.moving;
    state_.ctlpoint = g.ctlpoint;
    state_.press_x = g.press.x, state_.press_y = g.press.y;
    state_.cur_x = g.cur.x, state_.cur_y = g.cur.y;
    state_.conn_from = g.conn_from, state_.conn_to = g.conn_to, state_.hover = g.hover;
    state_.last_shift = g.last_shift, state_.last_option = g.last_option;
    if (ginfodf* c = ginfo()) c->sem.position = g.handle;
    const QRectF drag(g.drag.x, g.drag.y, g.drag.w, g.drag.h);
    // Set only on a change, so steps that leave the rectangle alone do not run the setter.
    if (drag != dragRect_) setDragRect(drag);
}

// Shared by single and double clicks. The guards come before setFocus, so a press that is refused
// does not take the focus either.
void OVSEMView::pointerPress(QPointF at, int clicks, Qt::KeyboardModifiers mods)
{
    ginfodf* c = ginfo();
    if (!c || sci_modal_shown() || !c->complete) return;
    setFocus(Qt::MouseFocusReason);
    // With the pointer tool a double click opens the dialog and starts no gesture: button_down
    // stays unset, so the release that follows is ignored. With another tool the second click goes
    // on as an ordinary press.
    if (clicks == 2 && c->sem.tool == SEM_TOOL_POINTER) {
        stop_timer(SEM_TIMER_PRESSED);
        sem_open_selections_dialog(this);
        return;
    }
    // Held moves, timer ticks and the release all test this flag, so they act only after a press
    // that was accepted here.
    state_.button_down = true;
    const sem_point p = sci_point(at);
    sem_mouse_down(this, &gesture_, p, sci_shift(mods), sci_option(mods), sem_press_hits_at(*this, p));
    syncGesture();
}

void OVSEMView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return OVGraphDrawView::mousePressEvent(e);
    pointerPress(e->position(), 1, e->modifiers());
}

void OVSEMView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Qt sends this event in place of the second press, so the press has to be started from here.
    if (e->button() != Qt::LeftButton) return OVGraphDrawView::mouseDoubleClickEvent(e);
    pointerPress(e->position(), 2, e->modifiers());
}

void OVSEMView::mouseMoveEvent(QMouseEvent* e)
{
    ginfodf* c = ginfo();
    if (!c) return;
    const sem_point p = sci_point(e->position());
    const Qt::KeyboardModifiers m = e->modifiers();
    if (e->buttons() & Qt::LeftButton) {
        if (sci_modal_shown() || !state_.button_down) return;
        // Every drag event starts the button's timer afresh.
        start_timer(SEM_TIMER_PRESSED);
        sem_mouse_dragged(this, &gesture_, p, sci_shift(m), sci_option(m), true, kSemDragThreshold);
    } else {
        // With the left button up the same step runs as a hover, and neither a modal window nor
        // button_down is asked about.
        sem_mouse_dragged(this, &gesture_, p, sci_shift(m), sci_option(m), false, kSemDragThreshold);
    }
    syncGesture();
}

void OVSEMView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return OVGraphDrawView::mouseReleaseEvent(e);
    // Stopped ahead of the guards, so the timer ends even when the context has gone or the press
    // was refused.
    stop_timer(SEM_TIMER_PRESSED);
    if (!ginfo() || !state_.button_down) return;
    // Cleared before the step, so a tick or held move arriving while sem_mouse_up runs is ignored.
    state_.button_down = false;
    const Qt::KeyboardModifiers m = e->modifiers();
    sem_mouse_up(this, &gesture_, sci_point(e->position()), sci_shift(m), sci_option(m));
    syncGesture();
}

void OVSEMView::leaveEvent(QEvent* e)
{
    OVGraphDrawView::leaveEvent(e);
    if (!ginfo()) return;
    const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    // A leave event carries no position that would do, so a point outside the canvas, left of and
    // above its origin, is passed with no button held.
    sem_mouse_dragged(this, &gesture_, {-1, -1}, sci_shift(m), sci_option(m), false, kSemDragThreshold);
    syncGesture();
}

void OVSEMView::pressedTick()
{
    // The pointer read outside the event stream: a drag that rests still
    // goes on (and scrolls while beyond an edge).
    if (!ginfo() || !state_.button_down) return stop_timer(SEM_TIMER_PRESSED);
    const QPoint at = mapFromGlobal(QCursor::pos());
    // queryKeyboardModifiers asks the system for the keys now down; keyboardModifiers would give
    // the state as of the last event received.
    const Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
    sem_pointer_tick(this, &gesture_, sci_point(at), rect().contains(at), sci_shift(m), sci_option(m));
    syncGesture();
}

void OVSEMView::keyPressEvent(QKeyEvent* e)
{
    ginfodf* c = ginfo();
    if (!c) return OVGraphDrawView::keyPressEvent(e);
    const Qt::KeyboardModifiers m = e->modifiers();
    // Command (Ctrl here) with a key does nothing on the canvas.
    if (m & Qt::ControlModifier) return e->accept();
    // Stays -1 unless an arrow key sets it to 0 to 3. The Ctrl test above comes first, so Ctrl
    // with an arrow or Delete neither nudges nor deletes.
    int direction = -1;
    switch (e->key()) {
    case Qt::Key_Left: direction = 0; break;
    case Qt::Key_Right: direction = 1; break;
    case Qt::Key_Up: direction = 2; break;
    case Qt::Key_Down: direction = 3; break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        e->accept();
        return deleteAction();
    default: break;
    }
    if (direction >= 0) {
        e->accept();
        sem_key_nudge(this, &gesture_, direction, sci_shift(m), sci_option(m));
        return syncGesture();
    }
    const QString text = e->text();
    // Tab keeps moving the focus between the window's controls.
    if (text.isEmpty() || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return OVGraphDrawView::keyPressEvent(e);
    // Accepted before the lookup, so a letter without a tool, such as 'x', is swallowed here and
    // does not travel on to the parent widget.
    e->accept();
    const int tool = sci_tool_of_key(text[0]);
    if (tool < 0) return;
    if (OVSEMWindowController* w = sci_controller(this)) w->setToolbarMode(tool);
}

bool OVSEMView::event(QEvent* e)
{
    // A canvas that is off (its model missing) still scrolls: the wheel is
    // the view's own, never a signal, and Qt gives an off widget none.
    if (e->type() == QEvent::Wheel && !isEnabled()) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        // The gesture's value is a change, not a factor: 0.25 at a zoom of 100 makes magnifyBy ask
        // for 125. Other native gestures go to the base class.
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            magnifyBy(g->value());
            return true;
        }
    }
    return OVGraphDrawView::event(e);
}

// Plays one pointer step as real Qt events, so the handlers above run before it returns. An empty
// string means the event was sent; otherwise the text says what was wrong with the arguments, and
// nothing has been moved or sent.
QString OVSEMView::scriptMouse(const QString& kind, const QString& xs, const QString& ys, bool shift, bool alt)
{
    static const char* const kinds[] = {"press", "drag", "move", "release", "dclick"};
    bool known = false;
    for (const char* k : kinds) known = known || kind == QLatin1String(k);
    if (!known) return QStringLiteral("mouse on the canvas takes press, drag, move, release or dclick");
    // A point is a number, "@N" or "@ws".
    QPointF at;
    const auto coordinate = [&](const QString& s, bool across, double* out) {
        if (s == QLatin1String("@ws")) {
            const QRectF w = viewBounds();
            *out = (across ? w.left() : w.top()) + 3;
            return true;
        }
        bool ok = false;
        if (s.startsWith(QLatin1Char('@'))) {
            // "@N" is the middle of object N, cut to a whole pixel: x 10 and width 25 give 22. A
            // number with no object fails.
            const int n = s.mid(1).toInt(&ok);
            const sem_object* o = ok ? object_at(n) : nullptr;
            if (!o) return false;
            *out = std::trunc(across ? o->bounds.x + o->bounds.w / 2 : o->bounds.y + o->bounds.h / 2);
            return true;
        }
        *out = s.toInt(&ok);
        // Only whole numbers pass: "12" is taken, "12.5" is refused.
        return ok;
    };
    double x = 0, y = 0;
    if (!coordinate(xs, true, &x) || !coordinate(ys, false, &y))
        return QStringLiteral("mouse on the canvas needs X and Y: numbers, @N or @ws");
    at = QPointF(x, y);
    const QPointF global = mapToGlobal(at);
    // The real cursor moves too, because pressedTick reads QCursor::pos() and would otherwise pull
    // a scripted drag elsewhere.
    QCursor::setPos(global.toPoint());
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (shift) mods |= Qt::ShiftModifier;
    if (alt) mods |= Qt::AltModifier;
    if (kind == QLatin1String("press") || kind == QLatin1String("dclick")) {
        // The press makes its window key, as the window system does.
        if (QWidget* win = window(); win != QApplication::activeWindow()) kit_give_keys(win);
    }
    const bool dbl = kind == QLatin1String("dclick");
    if (kind == QLatin1String("press") || dbl) {
        QMouseEvent ev(dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                       Qt::LeftButton, mods);
        QApplication::sendEvent(this, &ev);
    } else if (kind == QLatin1String("release")) {
        // Qt reports the buttons still down after the event, hence none for a release.
        QMouseEvent ev(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, mods);
        QApplication::sendEvent(this, &ev);
    } else {
        // mouseMoveEvent tells a drag by the held buttons, not by the event's button. A "drag"
        // without an earlier accepted "press" does nothing.
        const bool held = kind == QLatin1String("drag");
        QMouseEvent ev(QEvent::MouseMove, at, global, Qt::NoButton, held ? Qt::LeftButton : Qt::NoButton, mods);
        QApplication::sendEvent(this, &ev);
    }
    return QString();
}

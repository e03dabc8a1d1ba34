// The graph window's hook slots that one view answers for its context; the
// window-level ones (browser, toolbar, editor, titles) belong to the
// window around the view.
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <unordered_map>

#include "core/events.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_events.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/main/print_graph.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/graphwindow/graph_editor.h"

namespace {

gw_view* hv_view_of(ginfodf* c)
{
    OVGraphDrawView* v = OVGraphDrawView::viewOf(c);
    return v ? v->drawingView() : nullptr;
}

void hv_invalidate(ginfodf* c, int whole)
{
    // Only a graph view proper: a view drawing elsewhere (a subclass) has
    // nothing on screen to redraw. When the engine says the buffer does not
    // hold the whole graph (records that were played, not drawn), the next
    // paint draws the record again into a new buffer.
    OVGraphDrawView* v = OVGraphDrawView::viewOf(c);
    if (!v) return;
    // The other views (the SEM canvas) hold what the engine drew in their
    // own cache, which a paint shows once the drawing is complete: the end
    // of the drawing marks them for display, or a paint that came while it
    // was incomplete would stay the last one.
    if (typeid(*v) != typeid(OVGraphView)) return v->update();
    if (whole) static_cast<OVGraphView*>(v)->refreshImage();
    else v->update();
}

Qt::CursorShape hv_shape(int cursor)
{
    switch (cursor) {
    case GW_CURSOR_WATCH: return Qt::WaitCursor;
    case GW_CURSOR_MOVE: return Qt::SizeAllCursor;
    case GW_CURSOR_CROSSHAIR: return Qt::CrossCursor;
    case GW_CURSOR_IBEAM: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
    }
}

void hv_set_cursor(ginfodf* c, int cursor)
{
    if (OVGraphDrawView* v = OVGraphDrawView::viewOf(c)) v->setCursor(hv_shape(cursor));
}

void hv_set_busy_cursor(int flag)
{
    // One watch at a time, however often it is asked for.
    static bool on = false;
    if (flag && !on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!flag && on) QApplication::restoreOverrideCursor();
    on = flag != 0;
}

void hv_mouse_ignore(ginfodf* c, int flag)
{
    if (OVGraphDrawView* v = OVGraphDrawView::viewOf(c)) v->setAttribute(Qt::WA_TransparentForMouseEvents, flag != 0);
}

bool hv_mouse_position(ginfodf* c, int32_t* x, int32_t* y)
{
    OVGraphDrawView* v = OVGraphDrawView::viewOf(c);
    if (!v) return false;
    const QPoint p = v->mapFromGlobal(QCursor::pos());
    if (!v->rect().contains(p)) return false;
    *x = p.x();
    *y = p.y();
    return true;
}

// The timers of a context live on its view, so that they end with it.
struct hv_timers {
    QPointer<QTimer> busy, shift;
};
std::unordered_map<const ginfodf*, hv_timers>& timers()
{
    static std::unordered_map<const ginfodf*, hv_timers> m;
    return m;
}

QTimer* hv_timer(ginfodf* c, bool busy, int ms)
{
    OVGraphDrawView* v = OVGraphDrawView::viewOf(c);
    if (!v) return nullptr;
    QPointer<QTimer>& t = busy ? timers()[c].busy : timers()[c].shift;
    if (!t) {
        t = new QTimer(v);
        t->setInterval(ms);
        QObject::connect(t, &QTimer::timeout, v, [v, busy] {
            ginfodf* g = v->ginfo();
            if (!g) return;
            if (busy) {
                if (g->busy_timer) gr_ed_busy_tick(g, 0);
            } else {
                g->shift_tick = 1;
            }
        });
    }
    return t;
}

void hv_busy_start(ginfodf* c)
{
    if (QTimer* t = hv_timer(c, true, 1000)) t->start();
}

void hv_busy_stop(ginfodf* c)
{
    auto it = timers().find(c);
    if (it != timers().end() && it->second.busy) it->second.busy->stop();
}

void hv_shift_start(ginfodf* c)
{
    if (QTimer* t = hv_timer(c, false, 100)) t->start();
}

void hv_shift_stop(ginfodf* c)
{
    auto it = timers().find(c);
    if (it != timers().end() && it->second.shift) it->second.shift->stop();
}

int hv_msgbox(ginfodf* c, int type, const char* message, const char* informative, const char* const* buttons)
{
    // A sheet on the graph's window when the graph has one; the engine counts
    // buttons from 1.
    QObject* parent = OVGraphDrawView::viewOf(c);
    const char* b[3] = {nullptr, nullptr, nullptr};
    int n = 0;
    for (; buttons && buttons[n] && n < 3; ++n) b[n] = buttons[n];
    const char* msg = message ? message : "";
    int r;
    switch (n) {
    case 0: {
        const QByteArray ok = localizedUIEXStringForCKey("BTN_OK").toUtf8();
        r = gui_msgbox(type, parent, msg, informative, {ok.constData()});
        break;
    }
    case 1: r = gui_msgbox(type, parent, msg, informative, {b[0]}); break;
    case 2: r = gui_msgbox(type, parent, msg, informative, {b[0], b[1]}); break;
    default: r = gui_msgbox(type, parent, msg, informative, {b[0], b[1], b[2]}); break;
    }
    return r + 1;
}

ginfodf* hv_print_graph_of(QWidget* view)
{
    auto* v = dynamic_cast<OVGraphDrawView*>(view);
    return v ? v->ginfo() : nullptr;
}

}  // namespace

void graphwindow_install()
{
    gw_window_t& w = gw_window;
    w.view_of = hv_view_of;
    w.view_invalidate = hv_invalidate;
    w.set_cursor = hv_set_cursor;
    w.set_busy_cursor = hv_set_busy_cursor;
    w.mouse_ignore = hv_mouse_ignore;
    w.mouse_position = hv_mouse_position;
    w.busy_timer_start = hv_busy_start;
    w.busy_timer_stop = hv_busy_stop;
    w.shift_timer_start = hv_shift_start;
    w.shift_timer_stop = hv_shift_stop;
    w.msgbox = hv_msgbox;
    print_graph_of = hv_print_graph_of;
    graph_save_install();
    graph_editor_install();
}

#include "gui/kit/kit_keywin.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_objects.h"

namespace {

struct kw_state {
    bool started = false;
    std::vector<QPointer<QWidget>> order;  // the windows as they were last active, front first
    // The small windows put out of sight with the window they serve while
    // it is minimised.
    std::map<QWidget*, std::vector<QPointer<QWidget>>> folded;
    std::vector<QPointer<QWidget>> icons;  // each window's place among the icons
    // A window a route gave the keys before the window system showed it:
    // it takes them once it shows, unless the user has pressed in another
    // window meanwhile.
    QPointer<QWidget> pending;
} kw;

std::vector<const kit_front_route*>& kw_routes_listed()
{
    static std::vector<const kit_front_route*> routes;
    return routes;
}

// A window the user works in or answers: not a pop-up, a tool tip or a
// splash.
bool kw_takes_keys(const QWidget* w)
{
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    return (t == Qt::Window || t == Qt::Dialog || t == Qt::Tool || t == Qt::Sheet) && w->isEnabled();
}

void kw_note_front(QWidget* w)
{
    std::erase_if(kw.order, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
    kw.order.insert(kw.order.begin(), w);
}

// The small windows that serve the window, in one order every time.
std::vector<QWidget*> kw_small_windows_of(const QWidget* w)
{
    std::vector<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && top->isVisible() && top->property("servedWindow").value<QObject*>() == w) out.push_back(top);
    std::sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    return out;
}

void kw_raise_with_small(QWidget* w)
{
    w->raise();
    for (QWidget* s : kw_small_windows_of(w)) s->raise();
}

void kw_activate(QWidget* w)
{
    kw.pending = nullptr;
    // A window the window system does not show yet cannot take the focus:
    // asked now, Qt would hand it over whenever the window comes on the
    // screen, after clicks the user made elsewhere meanwhile.
    QWindow* h = w->windowHandle();
    if (h && !h->isExposed() && QGuiApplication::platformName() == QLatin1String("xcb")) kw.pending = w;
    else w->activateWindow();
    QApplication::setActiveWindow(w);
}

// The window a route asked for is on the screen: it takes the keys now.
void kw_exposed(QWindow* h)
{
    QWidget* w = kw.pending;
    if (!w || w->windowHandle() != h || !h->isExposed()) return;
    kw.pending = nullptr;
    if (kit_window_shown(w)) w->activateWindow();
}

void kw_unminimise(QWidget* w)
{
    // The window manager maps it again, as it was before (maximised too).
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

xcb_connection_t* kw_x_connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The program's window that holds an X window (itself, or one of its
// window manager's frame holding it), or null.
QWidget* kw_program_window_of(xcb_connection_t* c, xcb_window_t id)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::map<xcb_window_t, QWidget*> own;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->testAttribute(Qt::WA_WState_Created) && top->windowHandle())
            own[static_cast<xcb_window_t>(top->winId())] = top;
    for (xcb_window_t w = id; w && w != root;) {
        if (auto it = own.find(w); it != own.end()) return it->second;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        w = r ? r->parent : 0;
        free(r);
    }
    // A frame: the window of ours it holds.
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr);
    QWidget* found = nullptr;
    if (r) {
        const xcb_window_t* kids = xcb_query_tree_children(r);
        for (int i = 0; i < xcb_query_tree_children_length(r) && !found; ++i)
            if (auto it = own.find(kids[i]); it != own.end()) found = it->second;
    }
    free(r);
    return found;
}

// The shown window of the program the window system types into now: the
// one with the focus, or under the pointer while the focus follows it.
QWidget* kw_typed_into()
{
    xcb_connection_t* c = kw_x_connection();
    if (!c) return nullptr;
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t at = f ? f->focus : XCB_NONE;
    free(f);
    if (at == XCB_NONE || at == XCB_INPUT_FOCUS_POINTER_ROOT) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        at = p ? p->child : XCB_NONE;
        free(p);
    }
    QWidget* w = at == XCB_NONE ? nullptr : kw_program_window_of(c, at);
    return kit_window_shown(w) ? w : nullptr;
}

// ---- icons kept off the bars ----------------------------------------------------------------

constexpr int ICON_W = 160, ICON_H = 24;

// The icon's place of the window: the first free places along the foot of
// the screen's room for windows, right to left and then a row up, that
// lie on no bar of a shown window.
QPoint kw_icon_place(QWidget* w)
{
    std::erase_if(kw.icons, [](const QPointer<QWidget>& p) { return p.isNull(); });
    auto it = std::find(kw.icons.begin(), kw.icons.end(), w);
    if (it == kw.icons.end()) it = kw.icons.insert(kw.icons.end(), w);
    const int slot = static_cast<int>(it - kw.icons.begin());
    QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect room = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    QList<QRect> bars;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w && kit_window_shown(top)) bars += kit_frame_bars(top);
    std::vector<QPoint> free_places, all;
    for (int y = room.bottom() + 1 - ICON_H; y >= room.top() && static_cast<int>(free_places.size()) <= slot; y -= ICON_H)
        for (int x = room.right() + 1 - ICON_W; x >= room.left(); x -= ICON_W) {
            const QRect r(x, y, ICON_W, ICON_H);
            all.push_back(r.topLeft());
            if (std::none_of(bars.begin(), bars.end(), [&r](const QRect& b) { return b.intersects(r); }))
                free_places.push_back(r.topLeft());
        }
    if (slot < static_cast<int>(free_places.size())) return free_places[static_cast<size_t>(slot)];
    return all.empty() ? room.topLeft() : all[static_cast<size_t>(slot) % all.size()];
}

// Tells the window manager where the window's icon goes (the ICCCM's
// icon position hint in WM_HINTS, the other hints kept as they are).
void kw_place_icon(QWidget* w)
{
    xcb_connection_t* c = kw_x_connection();
    if (!c || !w->windowHandle() || w->windowType() != Qt::Window) return;
    const auto id = static_cast<xcb_window_t>(w->winId());
    uint32_t hints[9] = {};
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, false, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (r && r->format == 32) {
        const int n = std::min(9, xcb_get_property_value_length(r) / 4);
        std::copy_n(static_cast<const uint32_t*>(xcb_get_property_value(r)), n, hints);
    }
    free(r);
    constexpr uint32_t ICON_POSITION_HINT = 1u << 4;
    const QPoint at = kw_icon_place(w) * w->devicePixelRatio();
    hints[0] |= ICON_POSITION_HINT;
    hints[5] = static_cast<uint32_t>(at.x());
    hints[6] = static_cast<uint32_t>(at.y());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_flush(c);
}

// ---- the window manager's and the user's events -----------------------------------------------

void kw_minimised(QWidget* w)
{
    // Its small windows go out of sight with it.
    auto& folded = kw.folded[w];
    for (QWidget* s : kw_small_windows_of(w)) {
        folded.push_back(s);
        s->hide();
    }
    QWidget* active = QApplication::activeWindow();
    const bool was_key = active == w || (!active && !kw.order.empty() && kw.order.front() == w);
    if (!was_key) return;
    if (QWidget* next = kit_next_key_window(w)) {
        next->raise();
        kw_activate(next);
    }
}

void kw_restored(QWidget* w)
{
    const auto it = kw.folded.find(w);
    if (it == kw.folded.end()) return;
    std::vector<QPointer<QWidget>> folded = std::move(it->second);
    kw.folded.erase(it);
    for (const QPointer<QWidget>& s : folded)
        if (s && s->property("servedWindow").value<QObject*>() == w) {
            s->setAttribute(Qt::WA_ShowWithoutActivating, true);
            s->show();
            s->setAttribute(Qt::WA_ShowWithoutActivating, false);
            s->raise();
        }
}

// A key the window system still gives a window out of sight goes where it
// was typed: the window that shows and has the focus or the pointer, else
// the one in front of the rest.
bool kw_key_out_of_sight(QWidget* receiver, QEvent* e)
{
    QWidget* win = receiver->window();
    // Only what the X server sends: the program's own events (and a test's)
    // go where they are sent.
    if (!e->spontaneous() || !kw_x_connection() || kit_window_shown(win) || !kw_takes_keys(win)) return false;
    QWidget* to = kw_typed_into();
    if (!to) to = kit_next_key_window(win);
    if (!to || to == win) return true;
    if (QApplication::activeWindow() != to) kw_activate(to);
    QWidget* focus = to->focusWidget() ? to->focusWidget() : to;
    auto* k = static_cast<QKeyEvent*>(e);
    QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(), k->nativeModifiers(),
                   k->text(), k->isAutoRepeat(), static_cast<quint16>(k->count()));
    QApplication::sendEvent(focus, &copy);
    e->setAccepted(copy.isAccepted());
    return true;
}

// A press in a window that is not the active one makes it so at once,
// before the press is handled: what the press asks (a question about the
// edit it ends) serves that window.
void kw_pressed_in(QWidget* receiver, const QEvent* e)
{
    QWidget* win = receiver->window();
    if (!e->spontaneous() || !kw_x_connection()) return;
    if (!kw_takes_keys(win) || !kit_window_shown(win)) return;
    // The menu bar and its menus serve the window the user worked in before.
    for (const QObject* p = receiver; p; p = p->parent())
        if (qobject_cast<const QMenuBar*>(p) || qobject_cast<const QMenu*>(p)) return;
    // The user went to another window: one still waiting to show takes
    // nothing.
    if (kw.pending && kw.pending != win) kw.pending = nullptr;
    if (win == QApplication::activeWindow()) return;
    // A question that leaves the keys elsewhere keeps them there, and a
    // window that takes no focus takes none here either.
    if (win->testAttribute(Qt::WA_ShowWithoutActivating) || (win->windowFlags() & Qt::WindowDoesNotAcceptFocus)) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != win) return;
    kw_activate(win);
}

// While a menu of the program is open it holds the keyboard (its grab):
// every key goes to it wherever the window manager puts the focus
// meanwhile. A window manager whose focus follows the pointer moves the
// focus off the program when a menu opens under the pointer (it sees the
// pointer leave its window for one it does not manage); the X server
// reports that move with the grab's mark, and Qt, told the focus left,
// gives up being the active program a moment later and closes every menu
// open: one opened with the keys, or a submenu the user clicked, vanished.
// Such a report is let go; where the focus really is comes again when the
// menu closes and lets the keyboard go.
class kw_grabbed_focus_filter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) != XCB_FOCUS_OUT) return false;
        const auto* f = static_cast<const xcb_focus_out_event_t*>(message);
        return f->mode == XCB_NOTIFY_MODE_WHILE_GRABBED && QApplication::activePopupWidget();
    }
};

class kw_filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->isWindowType()) {
            if (e->type() == QEvent::Expose) kw_exposed(static_cast<QWindow*>(o));
            return false;
        }
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        switch (e->type()) {
        case QEvent::WindowActivate:
            if (w->isWindow() && kw_takes_keys(w)) kw_note_front(w);
            return false;
        case QEvent::WindowStateChange:
            if (!w->isWindow()) return false;
            if (w->isMinimized()) kw_minimised(w);
            else kw_restored(w);
            return false;
        case QEvent::Show:
            if (w->isWindow()) kw_place_icon(w);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: kw_pressed_in(w, e); return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return kw_key_out_of_sight(w, e);
        default: return false;
        }
    }
};

}  // namespace

kit_front_route::kit_front_route(const char* kind_, std::initializer_list<const char*> routes_) : kind(kind_)
{
    for (const char* r : routes_) routes.emplace_back(r);
    kw_routes_listed().push_back(this);
}

const std::vector<const kit_front_route*>& kit_front_routes() { return kw_routes_listed(); }

std::vector<std::string> kit_front_kinds()
{
    std::set<std::string> kinds;
    for (const kit_front_route* r : kw_routes_listed()) kinds.insert(r->kind);
    return {kinds.begin(), kinds.end()};
}

bool kit_window_shown(const QWidget* window) { return window && window->isVisible() && !window->isMinimized(); }

void kit_bring_front(QWidget* window)
{
    if (!window) return;
    QWidget* w = window->window();
    kw_unminimise(w);
    w->show();
    kw_raise_with_small(w);
    kw_activate(w);
}

void kit_bring_front_keys_stay(QWidget* window)
{
    if (!window) return;
    QWidget* w = window->window();
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    kw_unminimise(w);
    w->show();
    kw_raise_with_small(w);
    w->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void kit_raise(QWidget* window)
{
    if (window && kit_window_shown(window->window())) kw_raise_with_small(window->window());
}

void kit_give_keys(QWidget* window)
{
    if (!window) return;
    QWidget* w = window->window();
    if (kit_window_shown(w)) kw_activate(w);
}

QWidget* kit_next_key_window(const QWidget* going)
{
    const auto can = [going](QWidget* w) { return w && w != going && kit_window_shown(w) && kw_takes_keys(w); };
    // The window it serves: its parent's (an alert, a sheet, a panel), the
    // one it names ("servedWindow": the Data Editor's small windows;
    // "askedBy": a question or panel that came over no window).
    if (going) {
        if (QWidget* p = going->parentWidget(); p && can(p->window())) return p->window();
        for (const char* name : {"servedWindow", "askedBy"}) {
            const QObject* named = going->property(name).value<QObject*>();
            if (!named) continue;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (static_cast<const QObject*>(top) == named && can(top)) return top;
        }
    }
    // Else the window in front of the rest, as they were last active; then
    // any that shows.
    for (const QPointer<QWidget>& w : kw.order)
        if (can(w)) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (can(w) && (w->windowType() == Qt::Window)) return w;
    return nullptr;
}

void kit_keywin_closing(QWidget* closing)
{
    if (QApplication::activeWindow() != closing) return;
    if (QWidget* next = kit_next_key_window(closing)) {
        next->raise();
        kw_activate(next);
    }
}

void kit_keywin_start()
{
    if (kw.started) return;
    kw.started = true;
    qApp->installEventFilter(new kw_filter(qApp));
    if (kw_x_connection()) qApp->installNativeEventFilter(new kw_grabbed_focus_filter);
    if (QWidget* a = QApplication::activeWindow()) kw_note_front(a);
}

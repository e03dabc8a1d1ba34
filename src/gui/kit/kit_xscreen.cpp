#include "gui/kit/kit_xscreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

xcb_connection_t* x_connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t x_root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The window's parent, or 0.
xcb_window_t x_parent(xcb_connection_t* c, xcb_window_t w)
{
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    const xcb_window_t p = r ? r->parent : 0;
    free(r);
    return p;
}

// The window's ancestor that is a child of the root (itself when it is one).
xcb_window_t x_top_of(xcb_connection_t* c, xcb_window_t w, xcb_window_t root)
{
    for (xcb_window_t p = x_parent(c, w); p && p != root; p = x_parent(c, w)) w = p;
    return w;
}

// Where a window's point (x, y) is in another window's terms.
QPoint x_translate(xcb_connection_t* c, xcb_window_t from, xcb_window_t to, int x, int y)
{
    xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, from, to, static_cast<int16_t>(x), static_cast<int16_t>(y)), nullptr);
    const QPoint p = r ? QPoint(r->dst_x, r->dst_y) : QPoint(x, y);
    free(r);
    return p;
}

// A window's outer rectangle (its border included) in its parent's terms.
QRect x_outer(xcb_connection_t* c, xcb_window_t w)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return {};
    const QRect r(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    free(g);
    return r;
}

// The rectangles, in the root's terms, of the shown children of the root
// stacked above the given one (the server lists them bottom to top).
std::vector<QRect> x_covers_of(xcb_connection_t* c, xcb_window_t root, xcb_window_t top)
{
    std::vector<QRect> out;
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!r) return out;
    const xcb_window_t* kids = xcb_query_tree_children(r);
    const int n = xcb_query_tree_children_length(r);
    bool above = false;
    for (int i = 0; i < n; ++i) {
        if (kids[i] == top) {
            above = true;
            continue;
        }
        if (!above) continue;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(a);
        if (shown) out.push_back(x_outer(c, kids[i]));
    }
    free(r);
    return out;
}

// The point of the area (in the root's terms) nearest its middle that no
// cover holds, a few pixels inside its edges: the middle, then squares
// around it a few pixels apart, each tried first level with the middle
// and then above and below it.
bool x_free_point(const QRect& whole, const std::vector<QRect>& covers, QPoint* at)
{
    const QRect area = whole.adjusted(3, 3, -3, -3);
    auto free_at = [&](QPoint p) {
        return area.contains(p) && std::none_of(covers.begin(), covers.end(), [&](const QRect& r) { return r.contains(p); });
    };
    const QPoint mid = area.center();
    const int step = 6, reach = std::max(area.width(), area.height());
    if (free_at(mid)) return *at = mid, true;
    for (int d = step; d <= reach; d += step)
        for (int i = 0; i <= d; i += step)
            for (QPoint p : {QPoint(-d, i), QPoint(d, i), QPoint(-d, -i), QPoint(d, -i), QPoint(i, -d), QPoint(i, d),
                             QPoint(-i, -d), QPoint(-i, d)})
                if (free_at(mid + p)) return *at = mid + p, true;
    return false;
}

}  // namespace

bool kit_x_shown_point(QWidget* w, QPoint* at)
{
    xcb_connection_t* c = x_connection();
    QWidget* top = w ? w->window() : nullptr;
    if (!c || !top) return false;
    const xcb_window_t root = x_root(c), client = static_cast<xcb_window_t>(top->winId());
    const QPoint origin = x_translate(c, client, root, 0, 0) + w->mapTo(top, QPoint(0, 0));
    QPoint p;
    if (!x_free_point(QRect(origin, w->size()), x_covers_of(c, root, x_top_of(c, client, root)), &p)) return false;
    *at = p - origin;
    return true;
}

bool kit_x_title_point(QWidget* top, QPoint* at, std::string* why)
{
    xcb_connection_t* c = x_connection();
    if (!c || !top) return *why = "no X server", false;
    const xcb_window_t root = x_root(c), client = static_cast<xcb_window_t>(top->winId());
    const xcb_window_t frame = x_top_of(c, client, root);
    if (frame == client) return *why = "it has no frame", false;
    // The client's place in its frame: the title bar is the rows above it.
    const QPoint in_frame = x_translate(c, client, frame, 0, 0);
    const int title = in_frame.y();
    if (title < 4) return *why = "its frame has no title bar", false;
    // The title bar's window and the buttons in it (a click on one of those
    // iconifies or resizes the window and holds the server until the
    // next click), each a window of its own.
    std::vector<QRect> covers = x_covers_of(c, root, frame);
    QRect bar;
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
    if (r) {
        const xcb_window_t* kids = xcb_query_tree_children(r);
        for (int i = 0; i < xcb_query_tree_children_length(r); ++i) {
            if (kids[i] == client) continue;
            const QRect g = x_outer(c, kids[i]);
            if (g.y() > 0 || g.bottom() >= title || g.width() < 2 * title) continue;
            bar = QRect(x_translate(c, kids[i], root, 0, 0), g.size());
            xcb_query_tree_reply_t* b = xcb_query_tree_reply(c, xcb_query_tree(c, kids[i]), nullptr);
            if (!b) continue;
            const xcb_window_t* buttons = xcb_query_tree_children(b);
            for (int j = 0; j < xcb_query_tree_children_length(b); ++j) {
                const QRect bg = x_outer(c, buttons[j]);
                if (bg.height() < title && bg.width() <= title)
                    covers.push_back(QRect(bar.topLeft() + bg.topLeft(), bg.size()).adjusted(-4, -4, 4, 4));
            }
            free(b);
        }
        free(r);
    }
    if (bar.isEmpty()) return *why = "its frame shows no title bar window", false;
    if (!x_free_point(bar, covers, at)) return *why = "its title bar is covered", false;
    return true;
}

bool kit_x_frame_settled(QWidget* top)
{
    xcb_connection_t* c = x_connection();
    if (!c || !top) return false;
    const xcb_window_t root = x_root(c), client = static_cast<xcb_window_t>(top->winId());
    const xcb_window_t frame = x_top_of(c, client, root);
    if (frame == client) return false;
    xcb_get_geometry_reply_t* f = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
    xcb_get_geometry_reply_t* w = xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr);
    bool settled = false;
    if (f && w) {
        const QSize asked = top->size() * top->devicePixelRatio();
        const int side = w->x, below = w->y + w->height + 2 * w->border_width;
        settled = QSize(w->width, w->height) == asked && f->width == 2 * side + w->width + 2 * w->border_width &&
                  f->height >= below && f->height <= below + side;
    }
    free(f);
    free(w);
    return settled;
}

bool kit_x_windows_settled()
{
    xcb_connection_t* c = x_connection();
    if (!c) return true;
    const xcb_window_t root = x_root(c);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->isMinimized() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip ||
            !top->testAttribute(Qt::WA_WState_Created))
            continue;
        const auto client = static_cast<xcb_window_t>(top->winId());
        xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        if (!viewable) return false;
        if (x_top_of(c, client, root) != client && !kit_x_frame_settled(top)) return false;
    }
    return true;
}

bool kit_x_focus_agrees()
{
    xcb_connection_t* c = x_connection();
    QWidget* active = QApplication::activeWindow();
    if (!c || !active || !active->testAttribute(Qt::WA_WState_Created)) return true;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : XCB_NONE;
    free(r);
    // No window, or the one under the pointer: nothing to compare.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
    const xcb_window_t root = x_root(c);
    return x_top_of(c, focus, root) == x_top_of(c, static_cast<xcb_window_t>(active->winId()), root);
}

unsigned kit_x_focus_window()
{
    xcb_connection_t* c = x_connection();
    if (!c) return 0;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : XCB_NONE;
    free(r);
    return focus;
}

#include "gui/kit/kit_frame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QMenuBar>
#include <QToolBar>
#include <QVariant>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "gui/kit/kit_defaults.h"

void kit_save_frame(const QWidget* window, const char* key, QSize size)
{
    QRect g = window->geometry();
    if (size.isValid()) g.setSize(size);
    const std::string text = QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).toStdString();
    if (kit_pref_text(key) != text) kit_pref_set_text(key, text.c_str());
}

bool kit_restore_frame(QWidget* window, const char* key, QSize least, bool more)
{
    const QStringList f = QString::fromStdString(kit_pref_text(key)).split(' ', Qt::SkipEmptyParts);
    if (more ? f.size() < 4 : f.size() != 4) return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = f[i].toInt(&ok);
        if (!ok) return false;
    }
    if (v[2] < least.width() || v[3] < least.height()) return false;
    window->setGeometry(v[0], v[1], v[2], v[3]);
    return true;
}

void kit_fit_frame(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    const QRect g = window->geometry();
    // The frame with its border, as the X server has it (what the program
    // heard of it lags on a busy machine).
    const QMargins border = kit_window_border(window);
    const QRect outer = g.marginsAdded(border);
    if (room.isEmpty() || room.contains(outer)) return;
    // A frame larger than the room shrinks to it (as far as the window's
    // least size lets it), so that no edge, toolbar item or pane is out of
    // reach; what is still larger keeps its top left corner (the title, the
    // menus, the toolbar) at the room's.
    const int bw = border.left() + border.right(), bh = border.top() + border.bottom();
    const QSize fit(std::max(window->minimumWidth(), std::min(g.width(), room.width() - bw)),
                    std::max(window->minimumHeight(), std::min(g.height(), room.height() - bh)));
    if (fit != g.size()) window->resize(fit);
    const int x = std::max(room.left(), std::min(outer.x(), room.left() + room.width() - fit.width() - bw));
    const int y = std::max(room.top(), std::min(outer.y(), room.top() + room.height() - fit.height() - bh));
    window->move(window->pos() + QPoint(x - outer.x(), y - outer.y()));
}

void kit_centre_frame(QWidget* window)
{
    if (QScreen* s = window->screen()) window->move(s->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
}

void kit_default_frame(QWidget* window, QSize size)
{
    window->resize(size);
    if (QScreen* s = window->screen()) window->move(s->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
}

QPoint kit_cascade_step(QWidget* window, QPoint at)
{
    window->move(at);
    return at + QPoint(22, 22);
}

// ---- the document window ------------------------------------------------------------------

OVFramedWindow::OVFramedWindow(const char* name) : QMainWindow(nullptr)
{
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAcceptDrops(true);
}

void OVFramedWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (isActiveWindow()) becameKey();
    else resignedKey();
}

void OVFramedWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    frameChanged();
}

void OVFramedWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    frameChanged();
}

// ---- a kind of them -----------------------------------------------------------------------

void kit_frame_kind::save(const QWidget* window, QSize plain) const
{
    if (!window || !window->isVisible() || applying_ || (held_ && held_())) return;
    kit_save_frame(window, key_, plain);
}

void kit_frame_kind::place(QWidget* window, bool centre) const
{
    if (restore(window)) return;
    window->resize(size());
    if (centre) kit_centre_frame(window);
}

void kit_frame_kind::cascade(QWidget* window, bool first)
{
    if (first) cascade_ = window->pos();
    cascade_ = kit_cascade_step(window, cascade_);
}

void kit_frame_kind::apply(const QList<QWidget*>& windows, bool use_defaults, const layout& how)
{
    if (use_defaults) kit_pref_remove(key_);
    applying_ = true;
    for (int i = 0; i < windows.size(); ++i) {
        QWidget* w = windows[i];
        if (how.before) how.before(i);
        const bool saved = !use_defaults && restore(w);
        if (!saved) {
            if (how.at_origin) w->setGeometry(QRect(QPoint(0, 0), size()));
            else w->resize(size());
        }
        if (i == 0) {
            if (use_defaults) kit_centre_frame(w);
            cascade_ = w->pos();
        }
        // Each window a step down and right from the one before.
        if (i > 0) w->move(cascade_);
        cascade_ += QPoint(22, 22);
        if (how.after) how.after(i, saved);
        w->show();
        w->raise();
    }
    if (how.flush) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::Resize);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::Move);
    }
    applying_ = false;
}

// ---- clear of the bars ----------------------------------------------------------------------

namespace {

constexpr const char* bar_property = "kitFrameBar";

xcb_connection_t* x_connection(const QWidget* window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && window->windowHandle() ? x11->connection() : nullptr;
}

// Where an X window's inside (within its border) stands on the screen.
bool x_origin(xcb_connection_t* c, xcb_window_t id, QPoint* at)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (!g) return false;
    const xcb_window_t root = g->root;
    free(g);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    if (!t) return false;
    *at = QPoint(t->dst_x, t->dst_y);
    free(t);
    return true;
}

// Where the window's inside stands on the screen. On X the server is
// asked: a window manager that framed the window moves it, and the
// program hears of that later (or not at all).
QPoint client_origin(const QWidget* window)
{
    QPoint at = window->mapToGlobal(QPoint(0, 0));
    if (xcb_connection_t* c = x_connection(window)) x_origin(c, static_cast<xcb_window_t>(window->winId()), &at);
    return at;
}

QMargins frame_border(const QWidget* w)
{
    const QRect g = w->geometry(), f = w->frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The room a window takes round its inside: on X, from the server's frame
// (the root's child that holds it, its own border included), else as the
// program knows it. framed, when given, says whether a window manager's
// frame holds the window (the window is not the root's own child).
QMargins outer_border(const QWidget* window, bool* framed = nullptr)
{
    if (framed) *framed = false;
    xcb_connection_t* c = x_connection(window);
    if (!c) return frame_border(window);
    xcb_window_t at = static_cast<xcb_window_t>(window->winId());
    for (int depth = 0; depth < 16; ++depth) {
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        if (!t) return frame_border(window);
        const xcb_window_t parent = t->parent, root = t->root;
        free(t);
        if (parent == root || !parent) break;
        at = parent;
        if (framed) *framed = true;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, at), nullptr);
    QPoint corner;
    if (!g || !x_origin(c, at, &corner)) {
        free(g);
        return frame_border(window);
    }
    const int b = g->border_width;
    const QRect outer(corner - QPoint(b, b), QSize(g->width + 2 * b, g->height + 2 * b));
    free(g);
    const QRect inside(client_origin(window), window->size());
    return QMargins(inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                    outer.bottom() - inside.bottom());
}

}  // namespace

QList<QRect> kit_frame_bars(const QWidget* window)
{
    QList<QRect> out;
    const QPoint origin = client_origin(window);
    const auto add = [&](const QWidget* bar) {
        if (bar->window() != window || !bar->isVisibleTo(window) || bar->width() < 1 || bar->height() < 1) return;
        out << QRect(origin + bar->mapTo(window, QPoint(0, 0)), bar->size());
    };
    for (const QMenuBar* b : window->findChildren<QMenuBar*>()) add(b);
    for (const QToolBar* b : window->findChildren<QToolBar*>())
        if (b->orientation() == Qt::Horizontal) add(b);
    for (const QWidget* b : window->findChildren<QWidget*>())
        if (b->property(bar_property).toBool()) add(b);
    return out;
}

void kit_frame_mark_bar(QWidget* pane) { pane->setProperty(bar_property, true); }

namespace {

// The windows whose bars a new window must leave in sight, and whose
// placement this piece looks after: plain windows and dialogs, not pop-ups,
// tool palettes, tips or modal panels (which go away before anything else
// is used).
bool plain_window(const QWidget* w)
{
    const Qt::WindowType t = w->windowType();
    return (t == Qt::Window || t == Qt::Dialog) && !w->testAttribute(Qt::WA_DontShowOnScreen);
}

}  // namespace

QMargins kit_window_border(const QWidget* window)
{
    bool framed = false;
    const QMargins own = outer_border(window, &framed);
    if (framed || !window->isVisible()) return own;
    QMargins widest = own;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || w->isMinimized() || !plain_window(w)) continue;
        bool other_framed = false;
        const QMargins b = outer_border(w, &other_framed);
        if (other_framed && b.top() + b.bottom() > widest.top() + widest.bottom()) widest = b;
    }
    return widest;
}

bool kit_resize_was_placement(QWidget* window)
{
    const QVariant placed = window->property("kit_placed_size");
    if (!placed.isValid()) return false;
    window->setProperty("kit_placed_size", QVariant());
    return placed.toSize() == window->size();
}

void kit_place_clear_of_bars(QWidget* window)
{
    QList<QRect> bars;
    // The border a window manager puts round a window not yet shown is
    // unknown: the one it put round the others is the best guess.
    QMargins border = frame_border(window);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || w->isMinimized() || !plain_window(w)) continue;
        bars << kit_frame_bars(w);
        const QMargins b = outer_border(w);
        if (b.top() > border.top()) border = b;
    }
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QSize inner = window->size();
    const QRect asked(window->pos(), inner.grownBy(border));
    const auto clear = [&](const QRect& f) {
        for (const QRect& b : bars)
            if (f.intersects(b)) return false;
        return true;
    };
    // The places worth trying: where the window was put, and each edge that
    // a bar leaves free, below it or beside it.
    QList<int> xs{asked.x()}, ys{asked.y()};
    for (const QRect& b : bars) {
        ys << b.bottom() + 1;
        xs << b.right() + 1 << b.left() - asked.width();
    }
    if (!room.isEmpty()) xs << room.left() << room.right() + 1 - asked.width();
    // The nearest place that covers no bar, at the full height where one
    // is; else the tallest one, shortened to end above the bars below it,
    // that leaves the least height.
    const int least = std::max({window->minimumHeight(), window->minimumSizeHint().height(), 1});
    QRect best;
    long best_cost = LONG_MAX;
    for (int y : ys)
        for (int x : xs) {
            QRect f(QPoint(x, y), asked.size());
            if (!room.isEmpty()) {
                if (f.left() < room.left() || f.right() > room.right() || f.top() < room.top()) continue;
                if (f.bottom() > room.bottom()) f.setBottom(room.bottom());
            }
            // Shortened to end above the first bar below its top.
            for (const QRect& b : bars)
                if (b.top() > f.top() && b.top() <= f.bottom() && b.left() <= f.right() && b.right() >= f.left())
                    f.setBottom(b.top() - 1);
            if (f.height() - border.top() - border.bottom() < least || !clear(f)) continue;
            const long cost = static_cast<long>(asked.height() - f.height()) * 4096 + std::abs(x - asked.x()) + std::abs(y - asked.y());
            if (cost < best_cost) best_cost = cost, best = f;
        }
    if (best.isNull()) return;
    const QRect frame = best;
    const int height = frame.height() - border.top() - border.bottom();
    if (height != inner.height()) {
        // The size the placing gave is no user's resize (kit_resize_was_placement).
        window->setProperty("kit_placed_size", QSize(inner.width(), height));
        window->resize(inner.width(), height);
    }
    // Placed by its inside: a window the window system has not framed yet
    // moves by it, and gets the border round it.
    const QPoint inside = frame.topLeft() + QPoint(border.left(), border.top());
    window->move(inside - (window->geometry().topLeft() - window->pos()));
}

namespace {

struct place_filter : QObject {
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A show from the program, before the window system maps the window.
        if (e->type() == QEvent::Show && !e->spontaneous() && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && plain_window(w) && w->windowModality() == Qt::NonModal) kit_place_clear_of_bars(w);
        }
        return false;
    }
};

}  // namespace

void kit_place_watch()
{
    static place_filter* filter = nullptr;
    // Only where the program places its windows on a screen a user sees:
    // the X server (a Wayland compositor places them itself; the offscreen
    // platform has no screen to keep bars in sight on).
    if (filter || !qApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    filter = new place_filter;
    qApp->installEventFilter(filter);
}

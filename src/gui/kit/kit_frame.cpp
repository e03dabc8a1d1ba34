#include "gui/kit/kit_frame.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>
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
    // The frame with its border, as far as the window system tells it.
    const QRect outer = window->frameGeometry().isValid() ? window->frameGeometry() : g;
    const QMargins border(g.left() - outer.left(), g.top() - outer.top(), outer.right() - g.right(), outer.bottom() - g.bottom());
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

void kit_make_key(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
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

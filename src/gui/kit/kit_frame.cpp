#include "gui/kit/kit_frame.h"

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

bool kit_restore_frame(QWidget* window, const char* key)
{
    const QStringList f = QString::fromStdString(kit_pref_text(key)).split(' ', Qt::SkipEmptyParts);
    if (f.size() != 4) return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = f[i].toInt(&ok);
        if (!ok) return false;
    }
    if (v[2] < 100 || v[3] < 100) return false;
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

#include "gui/kit/kit_frame.h"

#include <QRect>
#include <QStringList>
#include <QWidget>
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

/*
 * Serves the application style's standard icons from a cache filled on first request.
 */
#include "gui/kit/kit_icons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

QIcon kit_standard_icon(QStyle::StandardPixmap image)
{
    // Kept per style: another style draws other images.
    static QPointer<QStyle> for_style;
    static QHash<int, QIcon> made;
    QStyle* style = QApplication::style();
    // The QPointer turns null when its style is deleted, so a new style at the same address still
    // empties the cache.
    if (for_style != style) {
        made.clear();
        for_style = style;
    }
    auto it = made.find(image);
    if (it == made.end()) it = made.insert(image, style->standardIcon(image));
    return *it;
}

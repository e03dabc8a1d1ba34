#include "gui/shell/prefs_color_well.h"

#include <QColorDialog>
#include <QPixmap>
#include <string>

#include "gui/kit/kit_alert.h"

OVColorWell::OVColorWell(QWidget* parent) : QToolButton(parent)
{
    setIconSize(QSize(28, 14));
    setColor(color_);
    connect(this, &QToolButton::clicked, this, [this] { choose(); });
}

void OVColorWell::setColor(const QColor& c)
{
    color_ = c;
    QPixmap swatch(iconSize());
    swatch.fill(c);
    setIcon(QIcon(swatch));
    setToolTip(c.name());
}

void OVColorWell::choose()
{
    QColor c;
    if (kit_scripted()) {
        std::string text;
        int filter = 0;
        if (!kit_panel_answer(&text, &filter)) return;
        c = QColor(QString::fromStdString(text));
    } else {
        c = QColorDialog::getColor(color_, window());
    }
    if (!c.isValid()) return;
    setColor(c);
    if (onChosen) onChosen(c);
}

/*
 * Shows the current colour as a swatch icon and, on a click, runs a modal panel whose accepted
 * colour replaces it and is passed to onChosen.
 */
#include "gui/shell/prefs_color_well.h"

#include <QColorDialog>
#include <QPixmap>
#include <string>

#include "gui/kit/kit_script.h"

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
    // Qt's own colour panel, where no platform's may run.
    QColorDialog panel(color_, window());
    panel.setObjectName("colorWellPanel");
    panel.setOption(QColorDialog::DontUseNativeDialog);
    if (kit_modal_run(&panel) != QDialog::Accepted) return;
    const QColor c = panel.selectedColor();
    if (!c.isValid()) return;
    // The well changes before the callback runs, so color() already gives the new value inside
    // onChosen.
    setColor(c);
    if (onChosen) onChosen(c);
}

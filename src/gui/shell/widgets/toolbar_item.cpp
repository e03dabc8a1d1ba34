/*
 * Builds toolbar actions whose object name doubles as their identifier, asks a delegate by method
 * name whether an action is enabled, and keeps a value on a menu.
 */
#include "gui/shell/widgets/toolbar_item.h"

#include <QMetaObject>

OVToolbarItem::OVToolbarItem(const QString& identifier, const QIcon& image, const QString& tooltip, QObject* parent)
    : QAction(identifier, parent)
{
    setObjectName(identifier);
    setIconText(identifier);
    if (!image.isNull()) setIcon(image);
    setToolTip(tooltip);
}

void OVToolbarItem::validate()
{
    if (!delegate_) return;
    // Looked up first because invokeMethod prints a warning for a method that does not exist.
    if (delegate_->metaObject()->indexOfMethod("validateToolbarItem(QAction*)") < 0) return;
    bool enabled = isEnabled();
    // The direct call lets the answer come back into enabled before the next line reads it.
    if (QMetaObject::invokeMethod(delegate_, "validateToolbarItem", Qt::DirectConnection, Q_RETURN_ARG(bool, enabled),
                                  Q_ARG(QAction*, this)))
        setEnabled(enabled);
}

OVTBTMenu::OVTBTMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void OVTBTMenu::setRepresentedObject(const QVariant& v)
{
    if (v == representedObject_) return;
    representedObject_ = v;
}

/*
 * Keeps each tab's object pointer in the tab's own data, so the pairing survives the user dragging
 * tabs about, and finds a tab again by comparing those pointers.
 */
#include "gui/shell/widgets/tab_strip.h"

#include <QVariant>

OVTabStrip::OVTabStrip(QWidget* parent) : QTabBar(parent)
{
    setObjectName("tabBar");
    setMovable(true);
    setTabsClosable(true);
    setExpanding(true);
    setDocumentMode(true);
    setElideMode(Qt::ElideMiddle);
    setUsesScrollButtons(false);
    setMouseTracking(true);
}

QObject* OVTabStrip::identifier(int index) const
{
    return index >= 0 && index < count() ? tabData(index).value<QObject*>() : nullptr;
}

void OVTabStrip::setIdentifier(int index, QObject* id) { setTabData(index, QVariant::fromValue(id)); }

// Compares by address, and the lowest index wins; a null id therefore finds the first tab that
// holds no identifier.
int OVTabStrip::indexOfIdentifier(const QObject* id) const
{
    for (int i = 0; i < count(); ++i)
        if (identifier(i) == id) return i;
    return -1;
}

void OVTabStrip::showCloseButtonOn(int index)
{
    for (int i = 0; i < count(); ++i)
        if (QWidget* b = tabButton(i, QTabBar::RightSide)) b->setVisible(i == index);
}

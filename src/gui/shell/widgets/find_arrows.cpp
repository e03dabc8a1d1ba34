/*
 * Lays two arrow buttons edge to edge in a container that owns them, so the pointers handed back
 * last only as long as it does. Both out-pointers are written without a test and must not be null;
 * the clicks are left for the caller to connect.
 */
#include "gui/shell/widgets/find_arrows.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

QWidget* ov_find_arrows_new(QWidget* parent, QToolButton** previous, QToolButton** next)
{
    auto* arrows = new QWidget(parent);
    arrows->setObjectName("arrowsButton");
    auto* seg = new QHBoxLayout(arrows);
    seg->setContentsMargins(0, 0, 0, 0);
    seg->setSpacing(0);
    auto* p = new QToolButton(arrows);
    p->setObjectName("segment0");
    p->setArrowType(Qt::LeftArrow);
    auto* n = new QToolButton(arrows);
    n->setObjectName("segment1");
    n->setArrowType(Qt::RightArrow);
    seg->addWidget(p);
    seg->addWidget(n);
    *previous = p;
    *next = n;
    return arrows;
}

// The tab strip the document windows share: movable, closable tabs that
// fill the strip, names elided in the middle, no scroll buttons, and each
// tab's identifier (the object its page shows) kept as its data. The close
// button shows on one tab at a time, the one under the pointer.
#pragma once
#include <QTabBar>

class OVTabStrip : public QTabBar {
public:
    explicit OVTabStrip(QWidget* parent);
    QObject* identifier(int index) const;
    void setIdentifier(int index, QObject* id);
    int indexOfIdentifier(const QObject* id) const;
    // Shows the close button of that tab only (-1: none).
    void showCloseButtonOn(int index);
};

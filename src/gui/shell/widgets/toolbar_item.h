// Toolbar items made from an identifier, an image and a tool tip, enabled
// by their toolbar's delegate; and the menu of the graph editor's
// contextual toolbar, which carries a value for its items' handler.
#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>

class OVToolbarItem : public QAction {
    Q_OBJECT
public:
    // The identifier is the item's label and its object name.
    OVToolbarItem(const QString& identifier, const QIcon& image, const QString& tooltip, QObject* parent = nullptr);

    QString itemIdentifier() const { return objectName(); }
    // Not owned. It answers the invokable bool validateToolbarItem(QAction*).
    QObject* toolbarDelegate() const { return delegate_; }
    void setToolbarDelegate(QObject* d) { delegate_ = d; }

    // Without a delegate nothing changes; else the item is enabled exactly
    // when the delegate says so (a delegate that does not answer leaves it).
    void validate();

private:
    QPointer<QObject> delegate_;
};

class OVTBTMenu : public QMenu {
    Q_OBJECT
public:
    explicit OVTBTMenu(const QString& title = QString(), QWidget* parent = nullptr);

    QVariant representedObject() const { return representedObject_; }
    // An equal value leaves the stored one in place.
    void setRepresentedObject(const QVariant& v);

private:
    QVariant representedObject_;
};

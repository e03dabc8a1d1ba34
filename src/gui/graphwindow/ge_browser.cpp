#include "gui/graphwindow/ge_browser.h"

#include <QDockWidget>

#include "gui/graphwindow/graph_window.h"

class OVGraphBrowserModel : public QAbstractItemModel {
public:
    using QAbstractItemModel::QAbstractItemModel;
    QModelIndex index(int, int, const QModelIndex&) const override { return {}; }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex&) const override { return 0; }
    int columnCount(const QModelIndex&) const override { return 2; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

OVGraphBrowserObject* OVGraphBrowserObject::make(const QString& label, const QString& objname, int hide, int lock,
                                                 OVGraphBrowserObject*)
{
    return new OVGraphBrowserObject(label, objname, hide, lock);
}
OVGraphBrowserObject::OVGraphBrowserObject(const QString& label, const QString& objname, int hide, int lock)
    : name_(label), objname_(objname), hide_(hide), lock_(lock)
{
}
void OVGraphBrowserObject::getRelativeLockState(int*, int*) const {}
OVGraphBrowserObject* OVGraphBrowserObject::rootObject() { return this; }
OVGraphBrowserObject* OVGraphBrowserObject::findName(const QString&) { return nullptr; }
OVGraphBrowserObject* OVGraphBrowserObject::findObjname(const QString&) { return nullptr; }
int OVGraphBrowserObject::indexInParent() const { return 0; }
void OVGraphBrowserObject::removeChild(OVGraphBrowserObject*) {}

OVGraphBrowser::OVGraphBrowser(OVGraphWindowController* w, QWidget* parent)
    : QTreeView(parent), window_(w), model_(new OVGraphBrowserModel(this))
{
}
OVGraphBrowser::~OVGraphBrowser() = default;
OVGraphBrowserObject* OVGraphBrowser::rootObject() const { return nullptr; }
bool OVGraphBrowser::appendName(const QByteArray&, const QByteArray&, int, int) { return false; }
bool OVGraphBrowser::modifyWithObjname(const QString&, const QString&, int) { return false; }
void OVGraphBrowser::deleteWithObjname(const QString&) {}
QString OVGraphBrowser::getFullNamePathWithObjname(const QString&) const { return {}; }
void OVGraphBrowser::selectWithObjname(const QString&) {}
void OVGraphBrowser::reinitWithValue(ginfodf*) {}
void OVGraphBrowser::refresh() {}
void OVGraphBrowser::releaseRootObject() {}
QString OVGraphBrowser::describe() const { return {}; }
int OVGraphBrowser::lockGlyph(const OVGraphBrowserObject*) { return 0; }
void OVGraphBrowser::attachToWindow(OVGraphWindowController*) {}
void OVGraphBrowser::detach() {}
OVGraphBrowser* OVGraphBrowser::of(const ginfodf*) { return nullptr; }
OVGraphBrowser* OVGraphBrowser::ofWindow(const OVGraphWindowController*) { return nullptr; }
void OVGraphBrowser::userSelect(const QModelIndex&) {}
void OVGraphBrowser::userRightClick(const QModelIndex&) {}
void OVGraphBrowser::userDoubleClick(const QModelIndex&) {}
QModelIndex OVGraphBrowser::indexOfObject(const OVGraphBrowserObject*) const { return {}; }
void OVGraphBrowser::contextMenuEvent(QContextMenuEvent*) {}
void OVGraphBrowser::mousePressEvent(QMouseEvent* e) { QTreeView::mousePressEvent(e); }
void OVGraphBrowser::keyPressEvent(QKeyEvent* e) { QTreeView::keyPressEvent(e); }
void OVGraphBrowser::selectionDidChange() {}
ginfodf* OVGraphBrowser::selectedGInfo() const { return nullptr; }

void ge_panes_install() {}
QObject* ge_panes_script_find(OVGraphWindowController*, const std::string&) { return nullptr; }

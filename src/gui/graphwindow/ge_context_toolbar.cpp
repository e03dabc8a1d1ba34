#include "gui/graphwindow/ge_context_toolbar.h"

#include <QEvent>
#include <QToolBar>

#include "gui/graphwindow/graph_window.h"

OVGraphTBTToolbar::OVGraphTBTToolbar(QWidget* parent, ginfodf* c) : OVGradientBox(parent), gi_(c) {}
OVGraphTBTToolbar::~OVGraphTBTToolbar() = default;
void OVGraphTBTToolbar::setGInfo(ginfodf* c) { gi_ = c; }
QMap<QString, QString> OVGraphTBTToolbar::properties() const { return {}; }
QString OVGraphTBTToolbar::valueForKey(const QString&) const { return {}; }
void OVGraphTBTToolbar::setValueForKey(const QString&, const QString&) {}
QWidget* OVGraphTBTToolbar::contentView() const { return nullptr; }
void OVGraphTBTToolbar::setContentView(QWidget*) {}
void OVGraphTBTToolbar::setDocumentView(QWidget*) {}
void OVGraphTBTToolbar::reload() {}
QWidget* OVGraphTBTToolbar::control(int) const { return nullptr; }
QString OVGraphTBTToolbar::describe() const { return {}; }
void OVGraphTBTToolbar::attachToWindow(OVGraphWindowController* w) { window_ = w; }
void OVGraphTBTToolbar::detach() {}
OVGraphTBTToolbar* OVGraphTBTToolbar::of(const ginfodf*) { return nullptr; }
bool OVGraphTBTToolbar::eventFilter(QObject* o, QEvent* e) { return OVGradientBox::eventFilter(o, e); }
void OVGraphTBTToolbar::comboPicked(int, int) {}
void OVGraphTBTToolbar::controlUsed(int) {}
void OVGraphTBTToolbar::cellMenuPicked(int, int) {}
void OVGraphTBTToolbar::revertField(int) {}

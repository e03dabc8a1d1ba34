/*
 * Runs a button that acts on a short click and opens a menu on a held press, and routes printing
 * to the active window. A press sets pressing_ and starts delayTimer_; a release before the
 * timeout emits clicked, while the timeout moves the state on to menuShown_ until menuClosed
 * resets it. Before either way of opening the menu, its "printDocument" items are enabled or
 * disabled. Printing and its validation look up the same chain of objects afresh each time and
 * call them by method name, so the targets need no common base class.
 */
#include "gui/shell/widgets/menu_button.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTimer>

#include <cmath>

OVMenuButton::OVMenuButton(QWidget* parent) : QAbstractButton(parent), delayTimer_(new QTimer(this))
{
    delayTimer_->setObjectName("delayTimer");
    delayTimer_->setSingleShot(true);
    connect(delayTimer_, &QTimer::timeout, this, &OVMenuButton::showMenuFromPress);
    // A press leaves the keyboard focus where it is, and the print lookup relies on that: it takes
    // the focus widget as a possible target.
    setFocusPolicy(Qt::NoFocus);
    // The menu comes from a held press, never from a context click.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setIconSize(QSize(24, 24));
}

OVMenuButton* OVMenuButton::fromDefinition(QWidget* parent)
{
    auto* b = new OVMenuButton(parent);
    b->setDelay(0.6);
    b->setBordered(true);
    return b;
}

void OVMenuButton::setControlSize(OVControlSize s)
{
    controlSize_ = s;
    update();
}

void OVMenuButton::setShowIndicator(bool on)
{
    showIndicator_ = on;
    update();
}

void OVMenuButton::setBordered(bool on)
{
    bordered_ = on;
    update();
}

QSize OVMenuButton::sizeHint() const
{
    const QSize icon = iconSize();
    return QSize(icon.width() + 8, icon.height() + 8);
}

// Something listening to clicked() is the button's action.
bool OVMenuButton::hasAction() const
{
    // The answer changes with the connections: once something connects to clicked(), a press waits
    // for the delay instead of opening the menu at once.
    return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

void OVMenuButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    opt.initFrom(this);
    opt.icon = icon();
    opt.iconSize = iconSize();
    opt.text = text();
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    opt.subControls = QStyle::SC_ToolButton;
    opt.features = QStyleOptionToolButton::None;
    if (!bordered_) opt.state |= QStyle::State_AutoRaise;
    if (isDown()) {
        opt.state |= QStyle::State_Sunken;
        opt.activeSubControls = QStyle::SC_ToolButton;
    } else {
        opt.state |= QStyle::State_Raised;
    }
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
    if (!showIndicator_) return;
    const double w = width(), h = height();
    QPainterPath tri;
    if (controlSize_ == OVControlSize::Regular) {
        // Points down in the bottom right corner: on a 32 by 32 button the corners are 26,29,
        // 32,29 and 29,32. The other sizes use a triangle 4 wide instead of 6.
        tri.moveTo(w - 6, h - 3);
        tri.lineTo(w, h - 3);
        tri.lineTo(w - 3, h);
    } else {
        tri.moveTo(w - 4, h - 3);
        tri.lineTo(w, h - 3);
        tri.lineTo(w - 2, h);
    }
    tri.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(tri, QColor::fromRgbF(0, 0, 0, 0.75));
}

QPoint OVMenuButton::menuOrigin(const QSize& menuSize) const
{
    QPoint at = mapToGlobal(QPoint(0, height())) + QPoint(-1, bordered_ ? 0 : 2);
    const QScreen* s = screen();
    // A menu that would run off the screen's right side is lined up with the button's right edge.
    // For a button 32 wide at 1880, a menu 200 wide and a screen ending at 1920, x goes from 1879
    // to 1879 - 168 = 1711.
    if (s && at.x() + menuSize.width() > s->availableGeometry().right() + 1)
        at.rx() -= menuSize.width() - width();
    return at;
}

void OVMenuButton::mousePressEvent(QMouseEvent* e)
{
    if (!menu_ || e->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(e);
        return;
    }
    e->accept();
    // The base class does not see this press, so the down state, the release and the click are all
    // handled here.
    pressing_ = true;
    menuShown_ = false;
    setDown(true);
    if (!hasAction() || delay_ <= 0) {
        showMenuFromPress();
        return;
    }
    // The delay is in seconds and the timer takes milliseconds: 0.6 becomes 600.
    delayTimer_->start(static_cast<int>(std::lround(delay_ * 1000)));
}

void OVMenuButton::showMenuFromPress()
{
    // Also reached from the timer, when the press may be over or the menu gone.
    if (!menu_ || !pressing_) return;
    pressing_ = false;
    menuShown_ = true;
    // The tooltip is kept aside so that it does not show while the menu is open; menuClosed puts
    // it back.
    tmpTooltip_ = toolTip();
    setToolTip(QString());
    // popup() returns at once, so the end of the menu is learned from this signal. It is connected
    // for each held press and dropped in menuClosed, so a menu opened by popUpMenu does not run
    // that reset.
    connect(menu_, &QMenu::aboutToHide, this, &OVMenuButton::menuClosed, Qt::UniqueConnection);
    validatePrintItem();
    menu_->popup(menuOrigin(menu_->sizeHint()));
}

void OVMenuButton::menuClosed()
{
    if (menu_) disconnect(menu_, &QMenu::aboutToHide, this, &OVMenuButton::menuClosed);
    menuShown_ = false;
    setToolTip(tmpTooltip_);
    tmpTooltip_.clear();
    setDown(false);
}

void OVMenuButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Neither flag is set when the press went to the base class, which then has to get the release
    // too.
    if (!pressing_ && !menuShown_) {
        QAbstractButton::mouseReleaseEvent(e);
        return;
    }
    e->accept();
    if (pressing_) {
        // Released within the delay: the action, never the menu.
        pressing_ = false;
        // Without this the timer would still fire after the click; clearing pressing_ makes a late
        // timeout do nothing as well.
        delayTimer_->stop();
        setDown(false);
        emit clicked(false);
    }
}

void OVMenuButton::mouseMoveEvent(QMouseEvent* e)
{
    if (pressing_ || menuShown_) {
        e->accept();
        return;
    }
    QAbstractButton::mouseMoveEvent(e);
}

void OVMenuButton::popUpMenu()
{
    if (!menu_) return;
    validatePrintItem();
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

namespace {

QObject* menu_button_object_property(const QObject* o, const char* name)
{
    return o ? o->property(name).value<QObject*>() : nullptr;
}

bool menu_button_answers(const QObject* o, const char* signature)
{
    // Only methods known to Qt's meta-object system are found (signals, slots, invokables),
    // inherited ones included, and the signature must match in normalized form.
    return o && o->metaObject()->indexOfMethod(signature) >= 0;
}

bool menu_button_prints(const QObject* o) { return menu_button_answers(o, "printDocument()"); }

bool menu_button_validates(const QObject* o) { return menu_button_answers(o, "validateMenuItem(QAction*)"); }

bool menu_button_ask(QObject* o, QAction* item)
{
    // Stays false if the call cannot be made, so the item is then disabled.
    bool ok = false;
    QMetaObject::invokeMethod(o, "validateMenuItem", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                              Q_ARG(QAction*, item));
    return ok;
}

struct menu_button_chain {
    QObject* controller = nullptr;
    QObject* document = nullptr;
    QObject* responder = nullptr;
    QObject* view = nullptr;
};

menu_button_chain menu_button_print_chain()
{
    menu_button_chain c;
    QWidget* key = QApplication::activeWindow();
    if (!key) return c;
    c.controller = menu_button_object_property(key, "windowController");
    // A window that names no controller stands in for it, so controller is null only when no
    // window is active.
    if (!c.controller) c.controller = key;
    c.document = menu_button_object_property(c.controller, "document");
    c.responder = QApplication::focusWidget();
    c.view = menu_button_object_property(c.controller, "view");
    if (!c.view)
        if (auto* main = qobject_cast<QMainWindow*>(c.controller)) c.view = main->centralWidget();
    return c;
}

}  // namespace

void OVMenuButton::printDocument()
{
    // A document decides alone: if it cannot print, nothing is printed and the focus widget and
    // view are not tried. Without a document the focus widget comes before the view.
    const menu_button_chain c = menu_button_print_chain();
    if (!c.controller) return;
    QObject* target = nullptr;
    if (c.document)
        target = menu_button_prints(c.document) ? c.document : nullptr;
    else if (menu_button_prints(c.responder))
        target = c.responder;
    else if (menu_button_prints(c.view))
        target = c.view;
    if (target) QMetaObject::invokeMethod(target, "printDocument", Qt::DirectConnection);
}

bool OVMenuButton::validateMenuItem(QAction* item) const
{
    // Items other than print are passed to the parent widget; with no parent, or one without a
    // validator, they are enabled.
    if (!item || item->objectName() != "printDocument") {
        QObject* next = parentWidget();
        return menu_button_validates(next) ? menu_button_ask(next, item) : true;
    }
    const menu_button_chain c = menu_button_print_chain();
    if (!c.controller) return false;
    if (c.document) return menu_button_validates(c.document) ? menu_button_ask(c.document, item) : true;
    if (menu_button_prints(c.responder) && menu_button_validates(c.responder)) return menu_button_ask(c.responder, item);
    if (!c.view) return false;
    // The controller may veto first; when it is itself the view it is skipped here, as the next
    // step asks it.
    if (c.controller != c.view && menu_button_validates(c.controller) && !menu_button_ask(c.controller, item))
        return false;
    return menu_button_prints(c.view) && (!menu_button_validates(c.view) || menu_button_ask(c.view, item));
}

void OVMenuButton::validatePrintItem()
{
    if (!menu_) return;
    // actions() lists the menu's own items only: a print item inside a submenu is not reached, and
    // items with other names keep their state.
    for (QAction* a : menu_->actions())
        if (a->objectName() == "printDocument") a->setEnabled(validateMenuItem(a));
}

/*
 * Shows a pane as busy or disabled by laying one overlay over it. Busy notifications and
 * setEnabled both end in setEnabledState, which adds or removes that overlay; its presence is what
 * isBusy reports.
 */
#include "gui/shell/shell_controllers.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>

#include "gui/kit/kit_notify.h"

OVBusyOverlayView::OVBusyOverlayView(QWidget* parent) : QWidget(parent)
{
    setObjectName("busyView");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void OVBusyOverlayView::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.fillRect(e->rect(), QColor(255, 255, 255, 128));
}

QFont OVViewController::defaultFixedFont()
{
    QFont f(QStringLiteral("monospace"), defaultFontSize());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

OVViewController::OVViewController(QWidget* view, bool observe_busy) : view_(view)
{
    if (!observe_busy) return;
    kit_observe("OVOrvelIsBusyNotification", this, [this] { orvelIsBusy(); });
    kit_observe("OVOrvelNotBusyNotification", this, [this] { orvelNotBusy(); });
}

OVViewController::~OVViewController()
{
    // The observers capture this, so they must go before the object does. The overlay belongs to a
    // widget, not to the controller, and needs its own deletion.
    kit_unobserve(this);
    if (busy_view_) busy_view_->deleteLater();
}

void OVViewController::setEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    setEnabledState(on);
}

void OVViewController::setEnabledState(bool on)
{
    if (on) {
        if (busy_view_) busy_view_->deleteLater();
        // Cleared at once because deleteLater acts only later; isBusy is false immediately and a
        // new overlay can be made.
        busy_view_ = nullptr;
        return;
    }
    if (busy_view_ || !view_) return;
    QWidget* over = view_->parentWidget() ? view_->parentWidget() : view_.data();
    busy_view_ = new OVBusyOverlayView(over);
    busy_view_->setGeometry(over->rect());
    busy_view_->raise();
    busy_view_->show();
}

void OVViewController::setBusy(bool busy)
{
    if (indicator_) indicator_->setVisible(busy);
    // A disabled pane keeps its overlay when the engine becomes free.
    if (enabled_) setEnabledState(!busy);
}

OVWindowController::OVWindowController(QWidget* window, QWidget* first) : window_(window), view_(first) { setupWindow(); }

void OVWindowController::setupWindow()
{
    if (view_) view_->setFocus();
}

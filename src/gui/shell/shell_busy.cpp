// The busy state of OVAppDelegate: the engine's start and end of work on a
// command become the notifications every window follows, the turning
// window icon, the Break state, the badge and the user's attention.
#include <QApplication>
#include <QConicalGradient>
#include <QLabel>
#include <QPainter>
#include <cstdlib>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_script.h"
#include "core/events.h"
#include "core/startup.h"
#include "core/system_sound.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/window_menu.h"

namespace {
constexpr int BUSY_NOTICE_MS = 300;  // a command shorter than this never shows busy
constexpr int ICON_STEP_MS = 42;     // 1/24 s: the icon turns once a second
}  // namespace

void OVAppDelegate::setBusy(bool busy)
{
    kit_delay_cancel(this, "updateAppBusyIcon");
    kit_delay_cancel(this, "fadeInAppBusyIcon");
    kit_delay_cancel(this, "startBusy");
    if (busy) {
        kit_delay(this, "startBusy", BUSY_NOTICE_MS, [this] { startBusy(); });
        // A graph editor's own commands are not broken off.
        const shell_graph_windows& g = shell_graph_windows_of();
        setBreakState(!(g.editor_active && g.editor_active()));
        return;
    }
    setBreakState(false);
    showAppBusyIcon(false);
    kit_post("OVOrvelNotBusyNotification");
}

void OVAppDelegate::startBusy()
{
    if (kit_pref_bool("showAppBusyIcon")) showAppBusyIcon(true);
    kit_post("OVOrvelIsBusyNotification");
}

void OVAppDelegate::showAppBusyIcon(bool on)
{
    if (on) {
        kit_delay(this, "fadeInAppBusyIcon", ICON_STEP_MS, [this] { fadeInAppBusyIcon(); });
    } else {
        if (animating_) kit_delay(this, "fadeOutAppBusyIcon", ICON_STEP_MS, [this] { fadeOutAppBusyIcon(); });
    }
    if (!on) animating_ = false;
}

void OVAppDelegate::fadeInAppBusyIcon()
{
    animating_ = true;
    busy_index_ = (busy_index_ + 1) % 24;
    if (++fade_index_ > 5) {
        busy_index_ = (busy_index_ + 23) % 24;
        kit_delay(this, "updateAppBusyIcon", 0, [this] { updateAppBusyIcon(); });
        return;
    }
    setAppIcon(QIcon(QPixmap::fromImage(progressImageForIndex(static_cast<int>(busy_index_), fade_index_ / 6.0))));
    kit_delay(this, "fadeInAppBusyIcon", ICON_STEP_MS, [this] { fadeInAppBusyIcon(); });
}

void OVAppDelegate::updateAppBusyIcon()
{
    animating_ = true;
    busy_index_ = (busy_index_ + 1) % 24;
    setAppIcon(frames_[static_cast<size_t>(busy_index_)]);
    kit_delay(this, "updateAppBusyIcon", ICON_STEP_MS, [this] { updateAppBusyIcon(); });
}

void OVAppDelegate::fadeOutAppBusyIcon()
{
    busy_index_ = (busy_index_ + 1) % 24;
    const int64_t f = fade_index_--;
    if (f == 1 || fade_index_ < 0) {
        fade_index_ = 0;
        setAppIcon(QIcon());
        return;
    }
    setAppIcon(QIcon(QPixmap::fromImage(progressImageForIndex(static_cast<int>(busy_index_), (f - 1) / 6.0))));
    kit_delay(this, "fadeOutAppBusyIcon", ICON_STEP_MS, [this] { fadeOutAppBusyIcon(); });
}

// The main window stands for the program: its icon turns, not every
// window's (a change of the application's icon is sent to every widget).
void OVAppDelegate::setAppIcon(const QIcon& icon)
{
    if (QWidget* w = shell_main_window()) w->setWindowIcon(icon);
}

QImage OVAppDelegate::progressImageForIndex(int index, double fraction)
{
    // The program's mark, and over it a ring whose bright side turns by
    // 15 degrees a frame.
    QImage img(128, 128, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 70, 120));
    p.drawEllipse(QRectF(8, 8, 112, 112));
    p.setOpacity(fraction);
    QConicalGradient g(64, 64, -index * 360.0 / 24);
    g.setColorAt(0, QColor(255, 255, 255, 230));
    g.setColorAt(0.5, QColor(255, 255, 255, 0));
    g.setColorAt(1, QColor(255, 255, 255, 230));
    p.setBrush(g);
    p.drawEllipse(QRectF(0, 0, 128, 128));
    p.setOpacity(1);
    p.setBrush(QColor(40, 70, 120));
    p.drawEllipse(QRectF(24, 24, 80, 80));
    return img;
}

void OVAppDelegate::setBadge(const QString& text)
{
    if (badge_) badge_->setText(text);
}

void gui_set_busy_qt(int busy)
{
    kit_script_engine_idle(busy == 0);
    kit_engine_turned();
    // A typed line's output is painted as the engine turns to the next line,
    // not when its poll next lets the pump run, up to a poll interval later.
    if (busy == 0 && kit_line_sent_take()) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->setBusy(busy != 0);
}

void gui_notify_user_qt()
{
    OVAppDelegate* d = OVAppDelegate::sharedInstance();
    if (!d || !d->applicationInactive() || gui_state == 3) return;
    if (!kit_pref_bool("notifyuser")) return;
    if (kit_pref_bool("playsnd")) sys_sound_play();
    // A critical request keeps asking until the program is active again.
    QApplication::alert(QApplication::activeWindow(), kit_pref_bool("multiBounce") ? 0 : 1000);
}

void gui_badge_percent(int percent)
{
    if (getenv("REMOTEHOST")) return;
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->setBadge(QString::asprintf("%d%%", percent));
}

void gui_badge_remote()
{
    if (getenv("REMOTEHOST")) return;
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->setBadge(QString());
}

#include "gui/shell/shell_app.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "core/events.h"
#include "core/key_ring.h"
#include "core/startup.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_pump.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/shell_dbus.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/view_menu.h"

namespace {
OVApplication* the_application = nullptr;

// Sees each window close before it happens, and each alert, question or
// panel that comes with no window of its own to serve take the key window
// of that moment for the one it serves: that is the window that asked.
class window_close_watcher : public QObject {
public:
    explicit window_close_watcher(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && w->isWindow() && !w->parentWidget() && w->windowType() == Qt::Dialog) {
                QWidget* key = kit_key_window();
                w->setProperty("askedBy", QVariant::fromValue<QObject*>(key != w ? key : nullptr));
            }
        }
        if (e->type() == QEvent::Close)
            if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && the_application)
                the_application->ov_windowWillClose(w);
        return false;
    }
};

// The clock of the engine's event poll.
int64_t coarse_clock_ms()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// SIGINT (Ctrl-C in the terminal that started the program, or kill -INT)
// is a Break, as in the console: the handler only notes it, and the next
// pass of the event loop makes it the Break the Break button makes.
volatile sig_atomic_t sigint_seen = 0;
// The handler also writes a byte here, which wakes a pump that waits for
// events (the engine idle at its prompt) to take the Break at once.
int sigint_fds[2] = {-1, -1};
void on_sigint(int)
{
    sigint_seen = 1;
    if (sigint_fds[1] < 0) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t w = write(sigint_fds[1], &byte, 1);
    errno = saved;
}

void take_sigint()
{
    if (!sigint_seen) return;
    sigint_seen = 0;
    OVViewMenuDelegate::handleBreak();
}
}  // namespace

OVApplication* OVApplication::sharedApplication() { return the_application; }

OVApplication::OVApplication(QApplication* app) : app_(app)
{
    the_application = this;
    // Closing the last window never quits: the engine's exit does.
    app_->setQuitOnLastWindowClosed(false);
    app_->installEventFilter(new window_close_watcher(app_));
    struct sigaction sa {};
    sa.sa_handler = on_sigint;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    if (sigint_fds[0] < 0 && pipe2(sigint_fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        auto* n = new QSocketNotifier(sigint_fds[0], QSocketNotifier::Read, app_);
        QObject::connect(n, &QSocketNotifier::activated, [] {
            char drain[64];
            while (read(sigint_fds[0], drain, sizeof drain) > 0) {
            }
            take_sigint();
        });
    }
    sigaction(SIGINT, &sa, nullptr);
}

OVApplication::~OVApplication()
{
    if (the_application == this) the_application = nullptr;
}

// An alert, a sheet or a panel gives the keys back to the window it served;
// another key window that goes gives them to the window in front of the
// rest (kit_keywin).
void OVApplication::ov_windowWillClose(QWidget* closing) { kit_keywin_closing(closing); }

void OVApplication::run()
{
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->applicationWillFinishLaunching();
    eventLoop();
}

bool OVApplication::pollDisabled() const { return kit_poll_disabled; }
void OVApplication::setPollDisabled(bool on) { kit_poll_disabled = on; }

bool OVApplication::singlePassEventUntilDate(bool wait, bool hold_user_input, int wait_ms)
{
    const bool handled = kit_pass(wait, hold_user_input, wait_ms);
    // The modal window's session ends when its own code closes it.
    if (handled && modal_ && !modal_->isVisible()) makeOrvelModalWindow(nullptr);
    return handled;
}

void OVApplication::drain(bool idle)
{
    take_sigint();
    if (engine_busy && !key_pumping && computing_interval_ms_ > 0) {
        computing_calls_ = 0;
        struct timespec ts;
        clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        const int64_t now_ms = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
        if (now_ms - last_drain_ms_ < computing_interval_ms_) return;
        last_drain_ms_ = now_ms;
    }
    // A bus request held behind a typed line runs first once the engine is
    // back at its prompt: before the script runner's hook, which may type
    // the next line.
    shell_dbus_run_held();
    kit_run_pump_hook();
    // Idle at the prompt, or a command waiting for a key: wait for events;
    // a command computing: take what is there and go back at once.
    int64_t start = coarse_clock_ms();
    bool waited = false;
    // A line typed goes to the engine at once: its output is then painted
    // as soon as the engine is idle again, not after the rest of a wait.
    bool line = kit_line_typed_take();  // typed by the pump's hook just now, perhaps
    // With nothing to do until an event comes, the first wait lasts until
    // one does; the events that follow it are taken as in any wait.
    const bool until_event = idle && !line && !kit_pump_hook_clocked();
    if (until_event) {
        // What was dropped goes before the wait, not after it: the probe
        // that finds the outermost loop wakes the queue, and the pass
        // without waiting takes that wake-up (and whatever else is there).
        if (!engine_busy) kit_delete_dropped();
        bool handled = singlePassEventUntilDate(false, false);
        line = kit_line_typed_take();
        // Anything that pass gave the read waiting (keys, an answer to a
        // -more- pause, a Break) ends the pump without a wait.
        const bool given = line || key_ring_nonempty() || key_space_request || break_flag;
        if (!given) {
            handled = singlePassEventUntilDate(true, false, -1);
            line = kit_line_typed_take();
        }
        waited = true;
        if (!handled || line || given) return;
        start = coarse_clock_ms();
    }
    for (;;) {
        // Waiting ends with the first wait's span: events that keep coming
        // sooner than that (a bus caller asking again and again) would keep
        // the engine in this pump for good, at its prompt's flush or in a
        // write, busy to every caller. Once it is over, what is queued is
        // taken without waiting.
        const bool wait = !line && (!engine_busy || key_pumping) && coarse_clock_ms() - start < KIT_PUMP_WAIT_MS;
        waited = waited || wait;
        const bool handled = singlePassEventUntilDate(wait, false);
        if (!handled || line) break;
        line = kit_line_typed_take();
        if (line) break;
    }
    // The engine's poll measures its 10 ms on a coarse clock, a few
    // milliseconds behind: a pump that returned before that clock shows
    // its wait would have the waiting engine spin until it does. A line
    // for it to read ends its wait, so nothing spins.
    while (waited && !line && !until_event && polltime <= 100) {
        const int64_t left = polltime - (coarse_clock_ms() - start);
        if (left <= 0 || kit_pass(true, false, static_cast<int>(left))) break;
        line = kit_line_typed_take();
    }
    // Idle, the engine's loop is the outermost: what was dropped goes (the
    // idle pump's next pass does it before it waits).
    if (!engine_busy && !until_event) kit_delete_dropped();
}

void OVApplication::javaBlockingEventLoop()
{
    if (kit_poll_disabled) return;
    kit_drain(false, true);
}

void OVApplication::makeOrvelModalWindow(QWidget* w)
{
    if (w == modal_) return;
    // A window that is still shown keeps its place on the screen, no longer
    // modal (the kit hides it for the change).
    if (modal_) kit_set_modality(modal_, Qt::NonModal);
    modal_ = w;
    if (w) {
        kit_set_modality(w, Qt::ApplicationModal);
        w->show();
    }
}

void gui_pump_events_qt()
{
    if (the_application) the_application->eventLoop();
}

void gui_pump_waiting_qt()
{
    if (the_application) the_application->waitingEventLoop();
}

void gui_pump_idle_qt()
{
    if (the_application) the_application->idleEventLoop();
}

void gui_pump_java_events_qt()
{
    if (OVApplication* a = OVApplication::sharedApplication()) a->javaBlockingEventLoop();
}

KBResponderNotifyingWindow::KBResponderNotifyingWindow(QWidget* parent) : QMainWindow(parent)
{
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == now || !now || now->window() != this) return;
        kit_post("OVWindowFirstResponderDidChangeNotification");
    });
}

void OVBox::setBoxEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) {
        held_ = true;
        disabled_.clear();
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isEnabled()) continue;
            disabled_.push_back(w);
            w->setEnabled(false);
        }
        return;
    }
    for (const QPointer<QWidget>& w : disabled_)
        if (w) w->setEnabled(true);
    disabled_.clear();
    held_ = false;
}

#include "gui/kit/kit_pump.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <vector>

bool kit_poll_disabled = false;

namespace {

struct held_input {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};

bool is_user_input(QEvent::Type t)
{
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Catches user input while a holding pass runs.
class input_holder : public QObject {
public:
    std::vector<held_input> held;
    bool holding = false;
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        if (!holding || !is_user_input(e->type())) return false;
        held.push_back({receiver, std::unique_ptr<QEvent>(e->clone())});
        return true;
    }
    void give_back()
    {
        for (held_input& h : held)
            if (h.receiver) QCoreApplication::postEvent(h.receiver, h.event.release());
        held.clear();
    }
};

// Both belong to the application and go with it.
struct pump_state {
    QPointer<input_holder> holder;
    QPointer<QTimer> wake;
    bool woke = false;
    long idle_waits = 0;
    void (*hook)() = nullptr;
    bool (*clocked)() = nullptr;
    bool in_hook = false;
} pump;

void pump_setup()
{
    if (pump.wake) return;
    pump.holder = new input_holder;
    pump.holder->setParent(qApp);
    qApp->installEventFilter(pump.holder);
    pump.wake = new QTimer(qApp);
    pump.wake->setSingleShot(true);
    pump.wake->setTimerType(Qt::PreciseTimer);
    QObject::connect(pump.wake, &QTimer::timeout, [] { pump.woke = true; });
}

// True when the pass runs outside every event loop and every event's
// delivery: the engine pumps from its own loop, not from QApplication's.
// The queue stamps a deferred delete with the level it was posted at, so a
// probe event posted and taken back tells.
bool pump_is_outermost()
{
    QObject probe;
    auto* e = new QDeferredDeleteEvent;
    QCoreApplication::postEvent(&probe, e);
    const int level = e->loopLevel();
    QCoreApplication::removePostedEvents(&probe, QEvent::DeferredDelete);
    return level == 0;
}

}  // namespace

bool kit_pass(bool wait, bool hold_user_input, int wait_ms)
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d || !qApp) return false;
    pump_setup();
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (hold_user_input) flags |= QEventLoop::ExcludeUserInputEvents;
    pump.holder->holding = hold_user_input;
    bool handled;
    if (wait) {
        pump.woke = false;
        if (wait_ms >= 0) pump.wake->start(wait_ms);
        handled = d->processEvents(flags | QEventLoop::WaitForMoreEvents);
        if (pump.woke) {
            ++pump.idle_waits;
            handled = false;
        }
        if (wait_ms >= 0) pump.wake->stop();
    } else {
        handled = d->processEvents(flags);
    }
    if (hold_user_input) pump.holder->holding = false;
    return handled;
}

void kit_drain(bool wait, bool hold_user_input)
{
    while (kit_pass(wait, hold_user_input)) {
    }
    // The held input goes back once the holding passes are over (the next
    // holding pass would catch it again), for the next ordinary pump.
    if (hold_user_input && pump.holder) pump.holder->give_back();
}

void kit_delete_dropped()
{
    // Inside an event's delivery the queue's own rules stand: the code that
    // asked may still hold the object.
    if (QAbstractEventDispatcher::instance() && qApp && pump_is_outermost())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

long kit_pump_idle_waits() { return pump.idle_waits; }

void kit_set_pump_hook(void (*hook)(), bool (*clocked)())
{
    pump.hook = hook;
    pump.clocked = clocked;
}

bool kit_pump_hook_clocked() { return pump.hook && pump.clocked && pump.clocked(); }

void kit_run_pump_hook()
{
    if (!pump.hook || pump.in_hook) return;
    pump.in_hook = true;
    pump.hook();
    pump.in_hook = false;
}

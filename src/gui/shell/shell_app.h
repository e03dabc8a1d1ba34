// The application object: Qt's application made and then pumped one pass
// at a time by the engine, which owns the main thread. A pump drains what
// is queued; while the engine waits for input it also waits up to 10 ms
// for each further event, while a command computes it never waits, and
// while the engine is idle at its prompt the first wait lasts until an
// event comes (the interrupt signal is one). The
// pump of a blocking Java call handles no user input. A window can be made
// the application's modal window without a nested event loop, so that the
// engine goes on running while it is up.
#pragma once
#include <QGroupBox>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <limits>

#include "core/key_ring.h"
#include "core/startup.h"
#include "gui/kit/kit_pump.h"

class QApplication;

class OVApplication {
public:
    static OVApplication* sharedApplication();
    explicit OVApplication(QApplication* app);
    ~OVApplication();
    OVApplication(const OVApplication&) = delete;
    OVApplication& operator=(const OVApplication&) = delete;
    void run();
    // Some loops pump at every pass (forvalues does); while a command
    // computes, the queue is drained at most once a millisecond, the clock
    // read once in 64 calls, so that such a pump costs next to nothing.
    void eventLoop()
    {
        if (kit_poll_disabled) return;
        if (engine_busy && !key_pumping && computing_interval_ms_ > 0 && ++computing_calls_ < 64) return;
        drain();
    }
    // An engine waiting for a file (a FIFO's other end) pumps about every
    // 50 ms: every such pump drains.
    void waitingEventLoop()
    {
        if (kit_poll_disabled) return;
        computing_calls_ = 0;
        drain();
    }
    // The engine idle at its prompt, or a -more- pause: nothing to do until
    // an event comes, so the pump waits for one however long it takes
    // (10 ms at most while the script runner steps on a clock).
    void idleEventLoop()
    {
        if (kit_poll_disabled) return;
        computing_calls_ = 0;
        drain(true);
    }
    void javaBlockingEventLoop();
    bool singlePassEventUntilDate(bool wait, bool hold_user_input, int wait_ms = KIT_PUMP_WAIT_MS);
    void makeOrvelModalWindow(QWidget* w);
    QWidget* orvelModalWindow() const { return modal_; }
    bool pollDisabled() const;
    void setPollDisabled(bool on);
    void disablePolling(bool on) { setPollDisabled(on); }
    // Chooses the next key window when the key window closes; closing the
    // last window never quits.
    void ov_windowWillClose(QWidget* closing);

    // The least time between two drains while a command computes (0: every
    // pump drains).
    void setComputingPumpInterval(int ms) { computing_interval_ms_ = ms; }

private:
    void drain(bool idle = false);
    QApplication* app_;
    int computing_interval_ms_ = 1;
    int computing_calls_ = 0;
    // Far in the past, so that the first pump drains whatever the coarse
    // clock reads (it counts from boot: a machine up for less than an
    // interval would otherwise hold every event until then).
    int64_t last_drain_ms_ = std::numeric_limits<int64_t>::min() / 2;
    QPointer<QWidget> modal_;
};

// The engine's entry points.
void gui_run_app_qt(int argc, char** argv);
void gui_pump_events_qt();
void gui_pump_java_events_qt();
// The pass of an engine that waits for a file: drains at once.
void gui_pump_waiting_qt();
// The pass of an engine idle at its prompt: waits for the next event.
void gui_pump_idle_qt();

// A main window that posts "OVWindowFirstResponderDidChangeNotification"
// whenever the focus moves to another widget of it.
class KBResponderNotifyingWindow : public QMainWindow {
public:
    explicit KBResponderNotifyingWindow(QWidget* parent = nullptr);
};

// A box that disables its contents as one and, enabled again, leaves the
// controls that were disabled before as they were.
class OVBox : public QGroupBox {
public:
    explicit OVBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
    bool isBoxEnabled() const { return enabled_ && !held_; }
    void setBoxEnabled(bool on);

private:
    bool enabled_ = true;
    bool held_ = false;
    QList<QPointer<QWidget>> disabled_;
};

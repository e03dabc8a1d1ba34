// One pass at a time over Qt's event queue, for an engine that owns the
// main thread and pumps the interface only when it polls or waits.
//
// A pass handles what is queued; when asked to wait it sleeps until the
// next event or until 10 ms have gone by, whichever comes first (or, for
// an engine idle at its prompt, until the next event alone). The pass
// that holds user input keeps key presses, clicks and the like aside and
// hands them back to the queue when it ends, so that the next ordinary
// pass delivers them in their order.
#pragma once

class QWidget;

constexpr int KIT_PUMP_WAIT_MS = 10;

// One pass: true when it handled an event (the wake-up of its own wait
// does not count). A wait_ms below 0 waits for the next event however long
// it takes.
bool kit_pass(bool wait, bool hold_user_input, int wait_ms = KIT_PUMP_WAIT_MS);
// Passes until one handles nothing.
void kit_drain(bool wait, bool hold_user_input);

// Deletes what deleteLater() was asked for (a pane rebuilt after a command
// drops its editors so), when called outside every event loop and event:
// no event loop of Qt's runs there, and the queue would keep those objects,
// and their widgets, for good. The probe it posts wakes the next pass once,
// so it is for the end of a pump, not for every pass.
void kit_delete_dropped();

// While set, the pumps return at once without touching the queue.
extern bool kit_poll_disabled;

// The waits that ran out without an event, since start (a pump that did
// not wait leaves it unchanged).
long kit_pump_idle_waits();

// Runs before each pump's passes (the script runner); not re-entered.
// clocked, when given, tells whether the hook waits on a clock (a timeout,
// a sleep) and must be called again soon even when no event comes: an
// idle engine's pump then waits 10 ms at most.
void kit_set_pump_hook(void (*hook)(), bool (*clocked)() = nullptr);
void kit_run_pump_hook();
bool kit_pump_hook_clocked();

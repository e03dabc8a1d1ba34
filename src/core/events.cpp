/*
 * Lets the interface run from inside the engine's work at a bounded rate, and carries Break back
 * to that work. A poll passes gui_state, the clock kept in polling and gui_pump_disabled before
 * the event loop runs. util_break_request stores the pair of values that
 * util_break_interrupt_switch selected, so a Break lands either in break_flag, which ends waits,
 * or in break_parked, which holds it until release.
 */
#include "core/events.h"

#include <sys/time.h>
#include <time.h>

#include "core/hooks.h"
#include "core/sandbox.h"

int32_t break_flag = 0;
int32_t break_parked = 0;
int32_t break_value = 1;
int32_t parking_value = 0;

int64_t polltime = 10;
int32_t poll_every_fast = 100;
int32_t poll_every_slow = 1000;
int32_t poll_counter = 0;
int32_t gui_state = 0;
uint8_t gui_pump_disabled = 0;

namespace {
struct poll_state {
    int64_t last_sec = 0;
    int64_t last_ms = 0;
    int64_t saved_rate = 0;
    int32_t saved_fast = 0;
    int32_t saved_slow = 0;
} polling;
}  // namespace

void util_poll_events()
{
    if (gui_state != 0 && gui_state != 3) return;
    poll_counter = 0;
    // The coarse clock is read without a system call; its few milliseconds
    // of resolution are below any polling interval that matters.
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    int64_t s = ts.tv_sec;
    // Milliseconds within the second, 0 to 999. The test below compares unsigned, so a clock set
    // back within the same second gives a huge difference and passes.
    int64_t m = ts.tv_nsec / 1000000;
    // Within the same second, wait for polltime ms; a new second always passes.
    if (s == polling.last_sec && static_cast<uint64_t>(m - polling.last_ms) < static_cast<uint64_t>(polltime)) return;
    polling.last_sec = s;
    polling.last_ms = m;
    if (!gui_pump_disabled) gui_pump_events();
}

void util_wait_input()
{
    if (gui_state != 0 && gui_state != 3) return;
    poll_counter = 0;
    // The pass counts as the poll's own, so a poll right after it does not
    // pump again at once.
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    polling.last_sec = ts.tv_sec;
    polling.last_ms = ts.tv_nsec / 1000000;
    if (!gui_pump_disabled) gui_pump_idle();
}

void util_pump_events()
{
    if (!gui_pump_disabled) gui_pump_events();
}

void util_pump_waiting()
{
    if (!gui_pump_disabled) gui_pump_waiting();
}

int32_t util_sleep_ms(double ms)
{
    if (sandbox_on()) return break_flag;  // a harness does not wait
    int32_t d = static_cast<int32_t>(ms * 1000.0);
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0) return break_flag;
    int64_t deadline_us = static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec + d;
    while (break_flag == 0) {
        if (gettimeofday(&now, nullptr) != 0) break;
        if (static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_usec >= deadline_us) break;
        // Slices of 1 ms, each followed by a pass, let a Break handled in that pass end the loop
        // early. For ms = 2.5 the deadline lies 2,500 microseconds ahead.
        struct timespec req = {0, 1000 * 1000};
        nanosleep(&req, nullptr);
        if (!gui_pump_disabled) gui_pump_events();
    }
    return break_flag;
}

// Calls must pair and not nest: a second on would save the 100000000 in place of the real rates.
// Rates set in between are lost at off.
void util_poll_suspend(int on)
{
    if (on) {
        polling.saved_rate = polltime;
        polling.saved_fast = poll_every_fast;
        polling.saved_slow = poll_every_slow;
        polltime = 100000000;
        poll_every_fast = 100000000;
        poll_every_slow = 100000000;
        // The large polltime would not be enough alone, since a new second passes the time test
        // whatever its value.
        gui_pump_disabled = 1;
    } else {
        polltime = polling.saved_rate;
        poll_every_fast = polling.saved_fast;
        poll_every_slow = polling.saved_slow;
        gui_pump_disabled = 0;
    }
}

void util_break_request()
{
    break_flag = break_value;
    break_parked = parking_value;
}

void util_break_interrupt_switch(int on)
{
    if (on) {
        break_value = 1;
        parking_value = 0;
        if (break_parked) {
            break_flag = 1;
            break_parked = 0;
        }
    } else {
        break_value = 0;
        parking_value = 1;
        if (break_flag) {
            break_parked = 1;
            break_flag = 0;
        }
    }
}

void util_poll_set_rate(int32_t n)
{
    poll_every_fast = n;
    // The test comes before the multiplication, which could overflow: 214748364 gives 2147483640,
    // and 214748365 gives INT32_MAX.
    poll_every_slow = n > INT32_MAX / 10 ? INT32_MAX : 10 * n;
}

void util_break_clear()
{
    break_flag = 0;
    break_parked = 0;
}

/*
 * Keeps the stopwatches as accumulated seconds plus a start count in the static slots array.
 * timer_on stamps the clock, timer_off adds the time since that stamp, and timer_value reads what
 * has been added so far.
 */
#include "interp/sys/timer.h"

#include "core/missing.h"
#include "interp/sys/clock.h"

namespace {

struct timer_slot {
    uint8_t running = 0;
    double total = 0;         // seconds
    uint32_t starts = 0;      // the count of starts, with the wraps of the
    uint32_t starts_hi = 0;   // count kept apart
    clock_reading start;          // seconds and milliseconds only
};

timer_slot slots[TIMER_COUNT + 1];  // slot 0 unused

bool in_range(int n) { return n >= 1 && n <= TIMER_COUNT; }

// 4294967296 is 2 to the 32nd, the value of one wrap: starts_hi 1 with starts 5 gives 4294967301.
double starts_of(const timer_slot& t) { return t.starts_hi * 4294967296.0 + t.starts; }

}  // namespace

void timer_on(int n)
{
    if (!in_range(n) || slots[n].running) return;
    timer_slot& t = slots[n];
    t.running = 1;
    if (++t.starts == 0) ++t.starts_hi;
    clock_read(&t.start, 0);
}

void timer_off(int n)
{
    if (!in_range(n) || !slots[n].running) return;
    timer_slot& t = slots[n];
    t.running = 0;
    clock_reading now;
    clock_read(&now, 0);
    t.total += clock_diff(&t.start, &now);
}

void timer_clear(int n)
{
    if (n == -1) {
        for (timer_slot& t : slots) t = timer_slot{};
    } else if (in_range(n)) {
        // Clearing a running timer also stops it, and the run in progress is lost.
        slots[n] = timer_slot{};
    }
}

void timer_value(int n, double* total, double* starts)
{
    if (!in_range(n)) {
        *total = *starts = MV_SYS;
        return;
    }
    *total = slots[n].total;
    *starts = starts_of(slots[n]);
}

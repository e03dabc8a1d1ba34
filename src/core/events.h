// Event polling and the break flag.
//
// The engine owns the main thread; the interface runs only when the engine
// polls or waits. Long computations add to poll_counter and call
// util_poll_events every poll_every_fast (or poll_every_slow) units (the
// pollrate setting counts these iterations); the poll runs at most one
// event-loop pass per polltime milliseconds. The
// interface's Break action sets break_flag, which every output primitive
// returns and every long loop tests; the interrupted command returns 1.
#pragma once
#include <cstdint>

extern int32_t break_flag;
extern int32_t break_parked;
extern int32_t break_value;    // what Break stores into break_flag (1 while interruption is on)
extern int32_t parking_value;  // what Break stores into break_parked (1 while interruption is off)

extern int64_t polltime;         // ms between event-loop passes within one second (setting polltime)
extern int32_t poll_every_fast;  // work units between polls in inner loops (setting pollrate)
extern int32_t poll_every_slow;  // the same for cheap loops
extern int32_t poll_counter;
extern int32_t gui_state;        // 0 normal, 3 graph editor; others: do not pump
extern uint8_t gui_pump_disabled;

void util_poll_events();
void util_pump_events();
// The pass of a read that waits for the queue: as the poll's, but it
// waits in the kernel until input, a signal or a timer of the interface
// comes (gui_pump_idle), so a session idle at its prompt takes no time.
void util_wait_input();
// The pass of an engine that waits for a file between two looks at Break
// (gui_pump_waiting).
void util_pump_waiting();
int32_t util_sleep_ms(double ms);
void util_poll_suspend(int on);

// The interface's Break action: break_flag and break_parked take the break
// and parking values (so with interruption off the Break is only parked).
void util_break_request();
// Switching Break interruption off parks a pending Break; on releases it.
void util_break_interrupt_switch(int on);

// The pollrate setting: n units between polls in inner loops and 10 n (at
// most the largest int32_t) in cheap loops.
void util_poll_set_rate(int32_t n);

// Counts one unit of work and polls when poll_every_fast units have passed.
inline void util_poll_tick()
{
    if (++poll_counter >= poll_every_fast) util_poll_events();
}

// Clears the Break flag and the interface's pending Break.
void util_break_clear();

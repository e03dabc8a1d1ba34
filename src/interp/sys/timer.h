// The stopwatches of the timer command (interp/cmd): 100 of them, numbered
// 1 to 100, that commands and programs start and stop to measure where
// time goes. Times are taken from clock_reading readings (clock.h) in whole
// milliseconds. The matrix language's timer functions use the same
// stopwatches.
#pragma once
#include <cstdint>

constexpr int TIMER_COUNT = 100;

// n outside 1..100, or a timer that already runs (on) or does not (off):
// nothing happens.
void timer_on(int n);
void timer_off(int n);
// -1 zeroes every timer; 1..100 that one; other n nothing.
void timer_clear(int n);
// The total (seconds, without a run in progress) and the number of starts
// of timer n; both missing for n outside 1..100.
void timer_value(int n, double* total, double* starts);

// Timestamps and the timer command, on a clock the test sets by hand.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "core/missing.h"
#include "core/results.h"
#include "interp/sys/clock.h"
#include "interp/hooks.h"
#include "interp/timer_fixture.h"
#include "interp/sys/timer.h"

namespace {

// Checks timestamp arithmetic and reading first, then the numbered timers built on the same clock
// hook. The Clock tests compare hand-made readings or install the fake clock themselves, while the
// Timer tests get it from the fixture. A timer test moves the time with at(), switches timers on
// and off, and reads back the total seconds and the number of starts.
clock_reading reading(int64_t s, int64_t ms)
{
    clock_reading c;
    c.seconds = s;
    c.milliseconds = ms;
    return c;
}

TEST(Clock, DifferencesInSecondsAndHundredths)
{
    struct {
        clock_reading start, end;
        double seconds;
        int whole, hundredths;
    } cases[] = {
        {reading(100, 0), reading(100, 0), 0, 0, 0},
        {reading(100, 250), reading(102, 750), 2.5, 2, 50},
        {reading(10, 990), reading(11, 5), 0.015, 0, 2},  // the milliseconds borrow, truncated toward 0
        {reading(10, 0), reading(10, 9), 0.009, 0, 0},    // below a hundredth
        {reading(0, 0), reading(3600, 999), 3600.999, 3600, 99},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(clock_diff(&c.start, &c.end), c.seconds, 1e-9);
        int s = -1, h = -1;
        // In the third case 5 - 990 is -985 ms, which truncates to -98 hundredths; the borrowed
        // second makes that 2, although 0.015 s alone would truncate to 1.
        clock_hundredths(&c.start, &c.end, &s, &h);
        EXPECT_EQ(s, c.whole) << c.seconds;
        EXPECT_EQ(h, c.hundredths) << c.seconds;
    }
}

TEST(Clock, ReadingKeepsMillisecondsAndLocalTimeWhenAsked)
{
    // No fixture restores the hook here, so the test saves it and puts it back itself.
    const auto saved = interp_hooks.clock_now;
    interp_hooks.clock_now = fake_clock;
    at(1700000000, 456789);
    clock_reading c;
    // A junk hour proves that a reading without local time sets the field to 0 instead of leaving
    // it alone.
    c.hour = 99;
    clock_read(&c, 0);
    EXPECT_EQ(c.seconds, 1700000000);
    EXPECT_EQ(c.milliseconds, 456);
    EXPECT_EQ(c.hour, 0);

    clock_read(&c, 1);
    const time_t t = 1700000000;
    struct tm lt{};
    localtime_r(&t, &lt);
    EXPECT_EQ(c.hour, lt.tm_hour);
    EXPECT_EQ(c.minute, lt.tm_min);
    EXPECT_EQ(c.second, lt.tm_sec);
    EXPECT_EQ(c.month, lt.tm_mon + 1);
    EXPECT_EQ(c.day, lt.tm_mday);
    EXPECT_EQ(c.year, lt.tm_year + 1900);
    interp_hooks.clock_now = saved;
}

TEST_F(Timer, OnAndOffAddRunsInWholeMilliseconds)
{
    at(1000, 0);
    timer_on(1);
    at(1001, 0);
    timer_on(1);  // already running: neither a start nor a new start time
    at(1002, 500999);
    timer_off(1);
    // The run lasts from 1000 s to 1002 s and 500999 us; the last 999 us are dropped, leaving
    // 2.500 s.
    EXPECT_DOUBLE_EQ(total(1), 2.5);
    EXPECT_EQ(starts(1), 1);

    timer_off(1);  // not running: nothing
    at(1010, 0);
    timer_on(1);
    at(1010, 123456);
    EXPECT_DOUBLE_EQ(total(1), 2.5);  // a run in progress is not counted
    timer_off(1);
    // The second run adds 123 ms of its 123456 us to the 2.5 s already there.
    EXPECT_DOUBLE_EQ(total(1), 2.623);
    EXPECT_EQ(starts(1), 2);
}

TEST_F(Timer, TimersRunIndependently)
{
    at(0, 0);
    timer_on(1);
    at(1, 0);
    timer_on(100);
    at(3, 0);
    timer_off(1);
    at(7, 0);
    timer_off(100);
    EXPECT_EQ(total(1), 3);
    EXPECT_EQ(total(100), 6);
    // A timer in range that was never started reads 0, not missing.
    EXPECT_EQ(total(50), 0);
    EXPECT_EQ(starts(50), 0);
}

TEST_F(Timer, ClearAndNumbersOutsideTheRange)
{
    at(0, 0);
    for (int n : {1, 2, 3}) timer_on(n);
    at(1, 0);
    for (int n : {1, 2, 3}) timer_off(n);
    timer_clear(2);
    EXPECT_EQ(starts(2), 0);
    EXPECT_EQ(starts(1), 1);
    // Neither 0 nor 101 clears a timer; only -1 stands for all of them.
    timer_clear(0);
    timer_clear(101);
    EXPECT_EQ(starts(3), 1);
    timer_clear(-1);
    EXPECT_EQ(starts(1), 0);
    EXPECT_EQ(starts(3), 0);

    for (int n : {0, 101, -1}) {
        timer_on(n);
        timer_off(n);
        double t = 0, s = 0;
        timer_value(n, &t, &s);
        EXPECT_EQ(t, MV_SYS) << n;
        EXPECT_EQ(s, MV_SYS) << n;
    }
}

}  // namespace

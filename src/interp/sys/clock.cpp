/*
 * Reads the time of day, through the hook's clock when one is set, and subtracts pairs of
 * readings. clock_read cuts microseconds to whole milliseconds, so both differences work on values
 * already truncated.
 */
#include "interp/sys/clock.h"

#include <sys/time.h>

#include <ctime>

#include "interp/hooks.h"

namespace {
void system_time(int64_t* seconds, int64_t* microseconds)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    *seconds = tv.tv_sec;
    *microseconds = tv.tv_usec;
}
}  // namespace

void clock_read(clock_reading* c, int with_local)
{
    int64_t secs = 0, micros = 0;
    (interp_hooks.clock_now ? interp_hooks.clock_now : system_time)(&secs, &micros);
    c->seconds = secs;
    c->milliseconds = micros / 1000;
    if (!with_local) {
        c->hour = 0;
        return;
    }
    const time_t t = static_cast<time_t>(secs);
    struct tm lt{};
    localtime_r(&t, &lt);
    c->hour = lt.tm_hour;
    c->minute = lt.tm_min;
    c->second = lt.tm_sec;
    c->month = lt.tm_mon + 1;
    c->day = lt.tm_mday;
    c->year = lt.tm_year + 1900;
}

double clock_diff(const clock_reading* start, const clock_reading* end)
{
    return static_cast<double>(end->seconds - start->seconds) +
           static_cast<double>(end->milliseconds - start->milliseconds) / 1000.0;
}

void clock_hundredths(const clock_reading* start, const clock_reading* end, int* seconds, int* hundredths)
{
    // Working in hundredths settles the borrow between seconds and milliseconds: from 1 s 990 ms
    // to 3 s 20 ms gives 200 + (-970) / 10 = 103, split into 1 and 3.
    const int64_t h = (end->seconds - start->seconds) * 100 + (end->milliseconds - start->milliseconds) / 10;
    *seconds = static_cast<int>(h / 100);
    *hundredths = static_cast<int>(h % 100);
}

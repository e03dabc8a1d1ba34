#include "interp/clock.h"

#include <sys/time.h>

#include <ctime>

void cmd_clock_read(cmd_clock* c, int with_local)
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    c->seconds = tv.tv_sec;
    c->millis = static_cast<int32_t>(tv.tv_usec / 1000);
    if (with_local) {
        time_t t = tv.tv_sec;
        struct tm lt;
        localtime_r(&t, &lt);
        c->hour = lt.tm_hour;
        c->minute = lt.tm_min;
        c->second = lt.tm_sec;
        c->month = lt.tm_mon + 1;
        c->day = lt.tm_mday;
        c->year = lt.tm_year + 1900;
    }
}

void cmd_clock_diff(const cmd_clock* a, const cmd_clock* b, int* seconds, int* hundredths)
{
    int64_t ms = (b->seconds - a->seconds) * 1000 + (b->millis - a->millis);
    if (ms < 0) ms = 0;
    *seconds = static_cast<int>(ms / 1000);
    *hundredths = static_cast<int>((ms % 1000) / 10);
}

// The timers on a clock the test sets by hand.
#pragma once
#include <cstdint>

#include "core/results.h"
#include "interp/hooks.h"
#include "interp/interp_fixture.h"
#include "interp/sys/timer.h"

// Puts the interpreter's clock in the test's hands: interp_hooks.clock_now is pointed at a
// function that returns two shared variables, which move only through at(). Timers and stored
// results are cleared on both sides of a test.
inline int64_t now_s = 0, now_us = 0;

inline void fake_clock(int64_t* seconds, int64_t* microseconds)
{
    *seconds = now_s;
    *microseconds = now_us;
}

// Sets the fake clock to s seconds and us microseconds.
inline void at(int64_t s, int64_t us)
{
    now_s = s;
    now_us = us;
}

class Timer : public InterpTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last.
        InterpTest::SetUp();
        interp_hooks.clock_now = fake_clock;
        timer_clear(-1);
        res_r_clear();
    }
    void TearDown() override
    {
        timer_clear(-1);
        res_r_clear();
        interp_hooks.clock_now = saved_;
        InterpTest::TearDown();
    }
    static double total(int n)
    {
        double t, s;
        timer_value(n, &t, &s);
        return t;
    }
    static double starts(int n)
    {
        double t, s;
        timer_value(n, &t, &s);
        return s;
    }
    // Initialised at construction, before SetUp replaces the hook.
    decltype(interp_hooks.clock_now) saved_ = interp_hooks.clock_now;
};

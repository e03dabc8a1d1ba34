/*
 * Counts calls of the interface's pump hook to check when polling runs it, and follows a break
 * request between break_flag and break_parked. The fixture resets these globals around each of its
 * tests, since they outlive a test.
 */
#include <gtest/gtest.h>

#include "core/events.h"
#include "core/hooks.h"

namespace {

int passes = 0;

class Events : public ::testing::Test {
protected:
    void SetUp() override
    {
        passes = 0;
        gui_hooks.pump_events = [] { ++passes; };
        gui_state = 0;
        gui_pump_disabled = 0;
        break_flag = break_parked = 0;
    }
    void TearDown() override
    {
        gui_hooks.pump_events = nullptr;
        gui_state = 0;
        polltime = 10;
        break_flag = break_parked = 0;
        // Turned on again in case a test stopped while interruption was off; later requests would
        // be parked.
        util_break_interrupt_switch(1);
    }
};

TEST_F(Events, PollRunsAtMostOnePassPerPollrate)
{
    polltime = 1000000;  // never twice within one second
    util_poll_events();
    int first = passes;
    util_poll_events();
    util_poll_events();
    EXPECT_LE(passes, first + 1);  // a change of second may allow one more
    EXPECT_GE(first, 0);
}

TEST_F(Events, NoPassWhileTheInterfaceMustNotBePumped)
{
    polltime = 0;
    gui_state = 1;
    for (int i = 0; i < 5; ++i) util_poll_events();
    EXPECT_EQ(passes, 0);
    gui_state = 3;  // the graph editor allows pumping
    util_poll_events();
    util_poll_events();
    EXPECT_GE(passes, 1);
}

TEST_F(Events, PollingByCountResetsTheCounter)
{
    polltime = 0;
    poll_counter = 0;
    // Stops one tick short of the limit, so the next tick is the one that polls and resets the
    // counter.
    for (int i = 0; i < poll_every_fast - 1; ++i) util_poll_tick();
    EXPECT_EQ(passes, 0);
    util_poll_tick();
    EXPECT_EQ(poll_counter, 0);
}

TEST_F(Events, SleepEndsAtOnceOnBreak)
{
    // Replaces the counting hook: pumping during the sleep raises the break, which ends the 5000
    // ms wait early with 1.
    gui_hooks.pump_events = [] { util_break_request(); };
    EXPECT_EQ(util_sleep_ms(5000), 1);
}

TEST_F(Events, BreakIsParkedWhileInterruptionIsOff)
{
    util_break_interrupt_switch(0);
    util_break_request();
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(break_parked, 1);
    util_break_interrupt_switch(1);
    EXPECT_EQ(break_flag, 1);
    EXPECT_EQ(break_parked, 0);
}

TEST_F(Events, PollrateSetsBothCounts)
{
    const int32_t fast = poll_every_fast, slow = poll_every_slow;
    util_poll_set_rate(50);
    EXPECT_EQ(poll_every_fast, 50);
    EXPECT_EQ(poll_every_slow, 500);
    // Gives 214748365; ten times that is 2147483650, above 2147483647, so the slow count stops at
    // the maximum.
    util_poll_set_rate(INT32_MAX / 10 + 1);  // ten times that does not fit
    EXPECT_EQ(poll_every_slow, INT32_MAX);
    // The fixture does not reset these two, and PollingByCountResetsTheCounter loops up to
    // poll_every_fast.
    poll_every_fast = fast;
    poll_every_slow = slow;
}

TEST(BreakHelpers, ClearBothFlags)
{
    break_flag = 1;
    break_parked = 1;
    util_break_clear();
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(break_parked, 0);
}

}  // namespace

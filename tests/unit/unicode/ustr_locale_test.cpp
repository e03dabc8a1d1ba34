// The regular-expression matcher of the locale operations stops at a
// Break: a pattern that backtracks exponentially returns the failure
// instead of holding the engine, and the next match runs normally.
#include "unicode/ustr_locale.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events.h"
#include "core/hooks.h"

namespace {

class RegexBreak : public ::testing::Test {
protected:
    void TearDown() override
    {
        gui_hooks.pump_events = nullptr;
        polltime = saved_polltime_;
        break_flag = break_parked = 0;
    }
    // Break is pressed at the first poll; every poll pumps.
    static void break_at_first_poll()
    {
        polltime = 0;
        gui_hooks.pump_events = [] { util_break_request(); };
    }
    int64_t saved_polltime_ = polltime;
};

TEST_F(RegexBreak, EndsABacktrackingMatch)
{
    const std::string subject(40, 'a');  // without Break this match takes 2^40 steps
    const std::string pattern = "(a+)+b";
    break_at_first_poll();
    EXPECT_EQ(ustr_regex_match(subject.data(), static_cast<long>(subject.size()), pattern.data(),
                               static_cast<long>(pattern.size()), 0),
              -1);
    EXPECT_NE(break_flag, 0);
    long n = 0;
    EXPECT_EQ(ustr_regex_group(0, &n, 100), nullptr);

    gui_hooks.pump_events = nullptr;
    break_flag = break_parked = 0;
    EXPECT_EQ(ustr_regex_match("xab", 3, "a(b)", 4, 0), 1);
    char* g = ustr_regex_group(1, &n, 100);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::string(g, static_cast<size_t>(n)), "b");
    ustr_free(g);
}

}  // namespace

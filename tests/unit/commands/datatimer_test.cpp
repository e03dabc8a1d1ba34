// datatimer's repetitions (up to 10^12 cell accesses) end when Break is
// pressed, in the reading and the storing forms alike.
#include "core/events.h"
#include "commands/session_fixture.h"

namespace {

class DatatimerTest : public SessionTest {};

TEST_F(DatatimerTest, BreakEndsTheRepetitions)
{
    ASSERT_EQ(cmd("set obs 10"), 0);
    ASSERT_EQ(cmd("generate x = _n"), 0);
    // Without Break each of these would take minutes (10^12 accesses).
    for (const char* line : {"datatimer x, rep(1000000)", "datatimer x = 5, store rep(1000000)"}) {
        break_at_pass(3);
        EXPECT_EQ(cmd(line), 1) << line;
        break_flag = break_parked = 0;
    }
}

}  // namespace

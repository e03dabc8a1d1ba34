#include "interp/cmd/console_cmd.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/commands_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/interp_fixture.h"
#include "interp/syntax/syntax.h"

namespace {

// more and beep under a by prefix, set up without the prefix; more would
// wait for a key in a session, so these stay here.
class SmallCommands : public WithCommands<InterpTest> {
protected:
    void TearDown() override
    {
        by_state.mode = 0;
        InterpTest::TearDown();
    }
};

TEST_F(SmallCommands, MoreAndBeepRefuseByAndArguments)
{
    for (const char* cmd : {"more", "beep"}) {
        run(cmd);
        EXPECT_EQ(cmd_rc, 0) << cmd;
        EXPECT_EQ(run((std::string(cmd) + " x").c_str()), "invalid syntax\nr(198);\n") << cmd;
        by_state.mode = 1;
        EXPECT_EQ(run(cmd), "request may not be combined with by\nr(190);\n") << cmd;
        by_state.mode = 0;
    }
}

}  // namespace

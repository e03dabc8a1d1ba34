// The interpreter fixture with the core's commands (set, query, creturn,
// error, ...) registered.
#pragma once
#include "core/cmd/install.h"
#include "interp/interp_fixture.h"

class CoreCmdTest : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        static bool once = false;
        if (once) return;
        once = true;
        add_commands("src/core/cmd", core_cmd_rows());
    }
};

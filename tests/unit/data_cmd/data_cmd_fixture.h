// The interpreter fixture with the data-management commands and a fresh,
// empty current dataset for each test. The value labels, characteristics and
// labels an earlier test left in the object store are cleared first, so that
// a test finds what a fresh process has whichever tests ran before it.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "data/cells.h"
#include "data/cmd/install.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "data/dmprims.h"
#include "data/install.h"
#include "interp/exec/dispatch.h"
#include "interp/interp_fixture.h"

class DataCmdTest : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        static bool once = false;
        if (once) return;
        once = true;
        data_install();
        data_cmd_install();
        add_commands("src/data/cmd", data_cmd_rows());
    }
    void SetUp() override
    {
        InterpTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_, ds_tune_defaults_startup));
        dm_clear_data(true);
    }
    void TearDown() override
    {
        polltime = saved_polltime_;
        ds_.reset();
        InterpTest::TearDown();
    }
    // Break is pressed at the nth event-loop pass from now; every poll
    // passes. The poll interval comes back when the test ends.
    void break_at_pass(int n)
    {
        polltime = 0;
        passes_left_ = n;
        gui_hooks.pump_events = [] {
            if (--passes_left_ == 0) util_break_request();
        };
    }
    // Runs one line as typed at the console; returns its return code and keeps what it printed in out_.
    int32_t cmd(const char* line)
    {
        out_ = InterpTest::run(line);
        return cmd_rc;
    }
    std::string run(const char* line)
    {
        cmd(line);
        return out_;
    }
    std::string out_;
    ds_ptr ds_;
    static inline int passes_left_ = 0;
    int64_t saved_polltime_ = polltime;
};

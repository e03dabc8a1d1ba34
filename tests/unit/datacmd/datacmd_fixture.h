// An engine with the interpreter and the data-management commands, for tests
// that run command lines against the current dataset.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "data/install.h"
#include "data/cmd/install.h"
#include "data/dataset.h"
#include "interp/dispatch.h"
#include "support/output_capture.h"

class DataCmdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool once = false;
        if (once) return;
        once = true;
        obj_store_init();
        data_install();
        interp_install();
        datacmd_install();
        ASSERT_EQ(cmd_line_alloc(), 0);
        ASSERT_EQ(key_ring_alloc(nullptr), 0);
    }
    void SetUp() override
    {
        capture_ = std::make_unique<output_capture>();
        // Each test starts from a new, empty current dataset with the limits lifted.
        ASSERT_TRUE(long_strings_ready());
        ASSERT_EQ(ds_current, nullptr);
        ds_ = new_dataset(true, false);
        ASSERT_TRUE(ds_);
        ds_tune_defaults_startup(ds_.get());
        ASSERT_EQ(ds_start(ds_.get()), 0);
    }
    void TearDown() override
    {
        capture_.reset();
        ds_.reset();
        gui_hooks.pump_events = nullptr;
        break_flag = break_parked = 0;
    }
    // Runs one line as typed at the console; returns its return code and keeps what it printed in out_.
    int32_t cmd(const char* line)
    {
        capture_->clear();
        cmd_line_set(line);
        cmd_execute();
        out_ = capture_->text();
        return cmd_rc;
    }
    std::string run(const char* line)
    {
        cmd(line);
        return out_;
    }
    std::unique_ptr<output_capture> capture_;
    std::string out_;
    ds_ptr ds_;
};

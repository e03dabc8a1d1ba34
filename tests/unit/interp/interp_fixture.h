// An engine with a command line, a keyboard queue and captured output, for
// tests that run command lines through the executor.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "interp/dispatch.h"
#include "support/output_capture.h"

class InterpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool once = false;
        if (once) return;
        once = true;
        obj_store_init();
        interp_install();
        ASSERT_EQ(cmd_line_alloc(), 0);
        ASSERT_EQ(key_ring_alloc(nullptr), 0);
    }
    void SetUp() override { capture_ = std::make_unique<output_capture>(); }
    void TearDown() override
    {
        capture_.reset();
        gui_hooks.pump_events = nullptr;
        break_flag = break_parked = 0;
    }
    // Runs one line as typed at the console and returns what it printed.
    std::string run(const char* line)
    {
        capture_->clear();
        cmd_line_set(line);
        cmd_execute();
        return capture_->text();
    }
    std::unique_ptr<output_capture> capture_;
};

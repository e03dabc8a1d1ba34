// An engine with a command line, a keyboard queue and captured output, for
// tests that run command lines through the executor.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "support/output_capture.h"

// Puts a test's handler in a command word's place in the dispatcher's table
// while it lives, with the abbreviation and flags its row would give; the
// word's entry comes back afterwards. Stand-ins nest.
class command_stand_in {
public:
    command_stand_in(const char* name, uint8_t min, cmd_handler fn, uint8_t flags = 0)
    {
        for (auto& e : cmd_builtins.entries)
            if (strcmp(e.row.name, name) == 0) slot_ = &e;
        EXPECT_NE(slot_, nullptr) << name << " is not a command word";
        if (!slot_) return;
        saved_ = *slot_;
        *slot_ = {{slot_->row.name, min, flags, fn}, "test"};
    }
    ~command_stand_in()
    {
        if (slot_) *slot_ = saved_;
    }
    command_stand_in(const command_stand_in&) = delete;
    command_stand_in& operator=(const command_stand_in&) = delete;

private:
    exec_table::entry* slot_ = nullptr;
    exec_table::entry saved_{};
};

class InterpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static bool once = false;
        if (once) return;
        once = true;
        obj_store_init();
        interp_install();
        add_commands("src/interp", interp_rows());
        ASSERT_EQ(exec_line_alloc(), 0);
        ASSERT_EQ(key_ring_alloc(nullptr), 0);
    }
    // Adds a layer's rows to the dispatcher's table (once per process).
    static void add_commands(const char* owner, std::span<const cmd_row> rows)
    {
        std::string why;
        ASSERT_EQ(exec_table_add(cmd_builtins, owner, rows, &why), 0) << why;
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
        exec_line_set(line);
        exec_command();
        return capture_->text();
    }
    std::unique_ptr<output_capture> capture_;
};

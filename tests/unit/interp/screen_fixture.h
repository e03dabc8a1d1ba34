// The interpreter fixture, seen as a screen: a partial line that a flush
// shows (the prompt) is replaced when its line is finished instead of being
// kept twice, so a prompt and the echo after it read as one line.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/key_ring.h"
#include "core/output_stream.h"
#include "interp/exec/input.h"
#include "interp_fixture.h"

class ScreenTest : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        out_stream_set_sink(capture_->stream(), &ScreenTest::sink, this);
        key_input_closed = 1;  // an empty keyboard queue is the end of the input
        drain_keys();
        cmd_silent_input = 0;
    }
    void TearDown() override
    {
        out_stream_set_sink(capture_->stream(), nullptr, nullptr);
        drain_keys();
        key_input_closed = 0;
        cmd_silent_input = 0;
        InterpTest::TearDown();
    }

    std::string screen()
    {
        out_stream_flush(capture_->stream());
        return lines_ + partial_;
    }
    void clear_screen()
    {
        lines_.clear();
        partial_.clear();
    }
    // Runs one line as the executor does and returns what it showed.
    std::string run_line(const char* line)
    {
        clear_screen();
        exec_line_set(line);
        exec_command();
        return screen();
    }
    void type(std::initializer_list<const char*> lines)
    {
        for (const char* t : lines) key_push_command(t, 0);
    }
    static void drain_keys()
    {
        while (key_ring_count() > 0) key_ring_pop();
    }

private:
    static int32_t sink(void* user, const uint8_t* data, int op)
    {
        auto* self = static_cast<ScreenTest*>(user);
        if (op != 1 && op != 2) return 0;
        char buf[1024];
        int n = out_record_plain_text(data, buf, sizeof buf);
        if (op == 1) {
            self->lines_.append(buf, static_cast<size_t>(n));
            self->lines_ += '\n';
            self->partial_.clear();
        } else {
            self->partial_.assign(buf, static_cast<size_t>(n));
        }
        return 0;
    }
    std::string lines_;
    std::string partial_;
};

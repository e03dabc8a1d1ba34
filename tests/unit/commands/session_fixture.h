// The data-command fixture with the commands of every other command layer
// registered too, as in a session: for tests that type set obs before
// generate, or a file command on data that generate made.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/events.h"
#include "core/hooks.h"
#include "commands/commands_fixture.h"
#include "data_cmd/data_cmd_fixture.h"

using SessionTest = WithCommands<DataCmdTest>;
using FileCmdTest = SessionTest;

// A file reader under Break: a scratch text file to read, and the poll rate,
// the Break flag and the event pump put back after each test.
class FileCmdBreakTest : public FileCmdTest {
protected:
    void SetUp() override
    {
        FileCmdTest::SetUp();
        saved_rate_ = poll_every_fast;
    }
    void TearDown() override
    {
        gui_hooks.pump_events = nullptr;
        break_flag = 0;
        util_poll_set_rate(saved_rate_);
        if (!path_.empty()) unlink(path_.c_str());
        FileCmdTest::TearDown();
    }
    // Writes text to a new scratch file whose name ends in suffix; its path
    // goes to path_.
    void write_file(const std::string& suffix, const std::string& text)
    {
        std::string name = ::testing::TempDir() + "orvel_break_test_XXXXXX" + suffix;
        const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
        ASSERT_GE(fd, 0);
        path_ = name;
        FILE* f = fdopen(fd, "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }
    std::string path_;
    int32_t saved_rate_ = 0;
};

#include "interp/exec/exec_ctx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "interp_fixture.h"
#include "support/temp_files.h"

namespace {

// Stand-ins for preserve (marks the running level as having preserved data)
// and for a probe that notes the marker where it runs.
constexpr int64_t sentinel = 7;
int restores = 0;
int64_t seen_marker = 99;  // anything but -1 or sentinel until a probe runs

class ExecContext : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        preserve_ = std::make_unique<command_stand_in>("preserve", 8, [](cmd_ctx&) {
            exec_preserve_marker = sentinel;
            return 0;
        });
        restore_ = std::make_unique<command_stand_in>("restore", 7, [](cmd_ctx&) {
            seen_marker = exec_preserve_marker;
            return 0;
        });
        interp_hooks.auto_restore = [](int32_t&) {
            ++restores;
            return 0;
        };
        restores = 0;
        // -1 means that nothing is preserved at the running level.
        exec_preserve_marker = -1;
    }
    void TearDown() override
    {
        preserve_.reset();
        restore_.reset();
        interp_hooks.auto_restore = nullptr;
        exec_preserve_marker = -1;
        InterpTest::TearDown();
    }
    std::string file(const char* name, const std::string& lines) { return write_temp_file(name, lines); }
    std::unique_ptr<command_stand_in> preserve_;
    std::unique_ptr<command_stand_in> restore_;
};

TEST_F(ExecContext, APreserveIsUndoneWhenItsLevelEnds)
{
    const std::string keeps = file("/keeps.do", "preserve\n");
    run(("do " + keeps).c_str());
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(exec_preserve_marker, -1);

    // An included file preserves for its includer: here the console, whose
    // level goes on.
    run(("include " + keeps).c_str());
    // Still 1 from the do above: the end of the include added no restore.
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(exec_preserve_marker, sentinel);
}

TEST_F(ExecContext, EachNewLevelStartsWithoutAMarker)
{
    exec_preserve_marker = sentinel;  // the caller preserved
    const std::string probe = file("/probe.do", "restore\n");
    run(("do " + probe).c_str());
    EXPECT_EQ(seen_marker, -1);
    // The do level ended with its own marker at -1, so the caller's preserve was not undone.
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(exec_preserve_marker, sentinel);

    run(("include " + probe).c_str());
    EXPECT_EQ(seen_marker, sentinel);
}

TEST_F(ExecContext, IncludedPreserveBelongsToTheIncludingFile)
{
    const std::string inner = file("/inner.do", "preserve\n");
    const std::string outer = file("/outer.do", "include " + inner + "\nrestore\n");
    run(("do " + outer).c_str());
    EXPECT_EQ(seen_marker, sentinel);  // still set after the include ended
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(exec_preserve_marker, -1);
}

TEST_F(ExecContext, AFailedPushChangesNothing)
{
    const int32_t level = mac_level, depth = exec_depth;
    const std::string missing = temp_path("/never_written.do");
    const char* lines[] = {"do x a, nosuchoption", "include x a", "do"};
    for (const char* line : lines) {
        run(line);
        EXPECT_NE(cmd_rc, 0) << line;
        EXPECT_EQ(mac_level, level) << line;
        EXPECT_EQ(exec_depth, depth) << line;
    }
    run(("do " + missing + " a b").c_str());
    EXPECT_EQ(cmd_rc, 601);
    EXPECT_EQ(mac_level, level);
    EXPECT_EQ(exec_depth, depth);
    // Had the failed do left its arguments behind, _1 would hold a here.
    EXPECT_EQ(mac_find("_1"), nullptr);
}

}  // namespace

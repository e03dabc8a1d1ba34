// session_reset puts back what commands changed, so that a host running
// one session after another (the fuzz targets) starts each alike.
#include "core/settings.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"
#include "interp/session.h"
#include "support/temp_files.h"

TEST_F(SessionTest, SessionResetForgetsWhatCommandsLeft)
{
    session_snapshot_take();
    const int16_t version = set_version;
    const int32_t linesize = set_linesize;
    const uint8_t trace = set_trace;
    const char* changes[] = {
        "set obs 3",
        "generate x = _n",
        "global g 5",
        "scalar sc = 2",
        "set linesize 100",
        "set varabbrev off",
        "version 7",
    };
    for (const char* line : changes) EXPECT_EQ(cmd(line), 0) << line << "\n" << out_;
    const std::string prog = write_temp_file("reset.do", "program pp\ndisplay 1\nend\n");
    EXPECT_EQ(cmd(("run \"" + prog + "\"").c_str()), 0) << out_;
    EXPECT_EQ(cmd("pp"), 0) << out_;

    session_reset();

    EXPECT_EQ(ds_K, 0u);
    EXPECT_EQ(ds_N, 0u);
    EXPECT_EQ(set_version, version);
    EXPECT_EQ(set_linesize, linesize);
    EXPECT_EQ(set_trace, trace);
    EXPECT_EQ(set_varabbrev, 1);
    EXPECT_EQ(run("display \"[$g]\""), "[]\n");
    EXPECT_EQ(cmd("display sc"), 111);
    EXPECT_EQ(cmd("pp"), 199);
    // The system globals come back.
    EXPECT_EQ(run("display \"$S_level\""), "95\n");
    remove(prog.c_str());
}

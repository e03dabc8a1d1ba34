// session_reset puts back what commands changed, so that a host running
// one session after another (the fuzz targets, the transcript runner)
// starts each alike.
#include "core/settings.h"
#include "data/dataset.h"
#include "commands/session_fixture.h"
#include "interp/exec/session.h"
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

// What a session changes outside the objects it made: the random-number
// generator, the temporary names, a setting kept outside the settings
// table, the system directories. After the reset each is as the session
// before found it.
TEST_F(SessionTest, SessionResetStartsGeneratorsCountersAndDirectoriesOver)
{
    session_snapshot_take();
    session_reset();
    const std::string draw = run("display runiform()");
    ASSERT_EQ(cmd("tempname t"), 0);
    const std::string name = run("display \"`t'\"");
    const std::string more = run("display c(more)");
    const std::string personal = run("display c(sysdir_personal)");

    const char* changes[] = {
        "set seed 12345", "display runiform()", "tempname a b c", "set more off", "sysdir set PERSONAL /nowhere/",
    };
    for (const char* line : changes) EXPECT_EQ(cmd(line), 0) << line << "\n" << out_;
    ASSERT_NE(run("display c(sysdir_personal)"), personal);

    session_reset();

    EXPECT_EQ(run("display runiform()"), draw);
    ASSERT_EQ(cmd("tempname t"), 0);
    EXPECT_EQ(run("display \"`t'\""), name);
    EXPECT_EQ(run("display c(more)"), more);
    EXPECT_EQ(run("display c(sysdir_personal)"), personal);
}

// The last regexm() holds its subject (megabytes, perhaps) and the match in
// it: the next session's regexs() finds no match, as at start-up.
TEST_F(SessionTest, SessionResetForgetsTheLastRegularExpressionMatch)
{
    session_snapshot_take();
    ASSERT_EQ(run("display regexm(\"x\" * 100000 + \"abc\", \"(b)\") \"[\" regexs(1) \"]\""), "1[b]\n");

    session_reset();

    const std::string after = run("display \"[\" regexs(1) \"]\"");
    EXPECT_EQ(after.find("[b]"), std::string::npos) << after;
    EXPECT_NE(after.find("regexm required"), std::string::npos) << after;
}

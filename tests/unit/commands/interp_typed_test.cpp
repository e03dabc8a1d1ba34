// What the interpreter does that shows only through the commands of the
// command layers: error in a do-file's echo, in a block and in an ado-file
// that fails to load; set within a do-file's level; sleep under Break; and
// the interpreter's utility commands (push, discard, sysdir, timer, which,
// type, shell) on the interpreter's state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "core/errors.h"
#include "core/events.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/cells.h"
#include "interp/exec/autoload.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/input.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "interp/exec/prefix.h"
#include "interp/program_fixture.h"
#include "interp/screen_fixture.h"
#include "interp/sys/searchpath.h"
#include "interp/timer_fixture.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// ---- error in the interpreter's input, blocks and ado-files -------------------------------

// The running do-file: its echo and its directives.
using DoFileInput = WithCommands<ScreenTest>;

TEST_F(DoFileInput, EchoShowsPhysicalLines)
{
    std::string path = write_temp_file("/echo.do",
                                  "error /* a\n"
                                  "b */ 0\n"
                                  "error\t0 ///\n"
                                  "// note\n"
                                  "#delimit ;\n"
                                  "error\n"
                                  "\n"
                                  "0; error 0;\n"
                                  "#delimit cr\n");
    std::string out = run_line(("do " + path).c_str());
    const char* expected =
        "\n. error /* a\n> b */ 0\n"
        "\n. error   0 ///\n> // note\n"
        "\n. #delimit ;\ndelimiter now ;\n"
        ". error\n> \n> 0;\n"
        "\n.  error 0;\n"
        "\n. #delimit cr\ndelimiter now cr\n"
        ". \nend of do-file\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    EXPECT_EQ(cmd_delimit_mode, 0);
}

TEST_F(DoFileInput, ALineTooLongEndsTheDoFile)
{
    std::string text = "error 0\n" + std::string(static_cast<size_t>(cmd_line_max) + 10, 'x') + "\nerror 198\n";
    std::string out = run_line(("do " + write_temp_file("/long.do", text)).c_str());
    EXPECT_NE(out.find("xxx\ninput too long\n"), std::string::npos);
    EXPECT_EQ(out.find("invalid syntax"), std::string::npos);
    EXPECT_NE(out.find("end of do-file"), std::string::npos);
}

TEST_F(DoFileInput, RunHidesTheEchoButNotTheErrors)
{
    std::string out = run_line(("run " + write_temp_file("/hush.do", "error 0\n#nonsense\nerror 0\n")).c_str());
    EXPECT_EQ(out, "Unknown #command\n");
}


class Blocks : public WithCommands<ScreenTest> {
protected:
    // exit at the top level refuses while the data an earlier test of this
    // folder changed are in memory.
    void SetUp() override
    {
        WithCommands<ScreenTest>::SetUp();
        ds_change_count = 0;
    }
    // Types the lines that follow and runs the first one.
    std::string block(const char* first, std::initializer_list<const char*> typed)
    {
        type(typed);
        return run_line(first);
    }
};

TEST_F(Blocks, BraceErrors)
{
    // The end of the typed input before the closing brace (blocks shows the
    // other brace errors).
    EXPECT_EQ(block("{", {"error 0"}),
              ". error 0\n. \nprogram error:  matching close brace not found\nr(198);\n");
    EXPECT_EQ(cmd_rc, 198);
    // Once a line has failed, the missing brace is not reported.
    EXPECT_EQ(block("{", {"exit 459"}), ". exit 459\nr(459);\n. \nr(459);\n");
}

using AdoLoads = WithCommands<AdoFiles>;

TEST_F(AdoLoads, LoadFailuresAndTheirMessages)
{
    ado("other.ado", "program define notother\nend\n");
    ado("good.ado", "program define good\nend\n");
    ado("broken.ado", "program define broken\nend\nerror 459\n");
    EXPECT_EQ(run_line("other"), "command other not defined by other.ado\nr(199);\n");
    EXPECT_NE(prog_find("notother", "other", 1), nullptr);  // what it did define stays
    run_line("good");
    EXPECT_TRUE(loaded("good"));
    EXPECT_EQ(run_line("broken"), "something that should be true of your data is not\n"
                                  "(error occurred while loading broken.ado)\nr(459);\n");
    // A failed load discards every program loaded from files.
    EXPECT_FALSE(loaded("broken"));
    EXPECT_FALSE(loaded("good"));
    EXPECT_EQ(run_line("123"), "123 is not a valid command name\nr(199);\n");
    EXPECT_EQ(autoload_depth, 0);
    EXPECT_EQ(prog_load_stamp, 0);
}

using Execute = WithCommands<InterpTest>;

TEST_F(Execute, RmsgAddsTheElapsedTimeAfterEveryCommand)
{
    set_rmsg = 1;
    std::string ok = run("error 0");
    std::string bad = run("error 198");
    set_rmsg = 0;
    // " t=S.HH H:MM:SS": elapsed seconds and hundredths, then the time of day.
    auto timed = [](const std::string& text, const char* head) {
        int s, h, hh, mm, ss;
        char end;
        std::string fmt = std::string(head) + " t=%d.%2d %d:%2d:%2d%c";
        return sscanf(text.c_str(), fmt.c_str(), &s, &h, &hh, &mm, &ss, &end) == 6 && end == '\n' && s == 0;
    };
    EXPECT_TRUE(timed(ok, "r;")) << ok;
    EXPECT_TRUE(timed(bad, "invalid syntax\nr(198);")) << bad;
}

TEST_F(Execute, BreakDuringSleepEndsTheCommandWithCodeOne)
{
    gui_hooks.pump_events = [] { util_break_request(); };
    EXPECT_EQ(run("sleep 5000"), "--Break--\nr(1);\n");
    EXPECT_EQ(cmd_rc, 1);
}

// ---- set within a do-file's level -----------------------------------------------------------

using ExecContext = WithCommands<InterpTest>;

// The margins and prefix lists are copied for a level: its changes go with
// it and the caller's text is the one it had.
TEST_F(ExecContext, ListSettingsAreTheCallersAgain)
{
    free(set_prefix_list);
    set_prefix_list = strdup("outer");
    char* const callers = set_prefix_list;
    const std::string adds = write_temp_file("/adds.do", "set prefix inner\nset marginsatvars zz\n");
    run(("do " + adds).c_str());
    EXPECT_EQ(set_prefix_list, callers);
    EXPECT_STREQ(set_prefix_list, "outer");
    EXPECT_EQ(set_margins_atvars, nullptr);

    run(("include " + adds).c_str());
    ASSERT_NE(set_prefix_list, nullptr);
    EXPECT_STREQ(set_prefix_list, "outer inner");
    ASSERT_NE(set_margins_atvars, nullptr);
    EXPECT_STREQ(set_margins_atvars, "zz");
    free(set_prefix_list);
    free(set_margins_atvars);
    set_prefix_list = set_margins_atvars = nullptr;
}

// ---- The interpreter's utility commands ------------------------------------------------------

using Prefix = WithCommands<ScreenTest>;

TEST_F(Prefix, PushAddsToTheReviewWithoutRunning)
{
    run_line("push   error 198  ");
    EXPECT_EQ(cmd_rc, 0);
    char text[64];
    ASSERT_EQ(input_review_get(0, text, sizeof text), 1);
    EXPECT_STREQ(text, "error 198  ");
    run_line("push");
    ASSERT_EQ(input_review_get(0, text, sizeof text), 1);
    EXPECT_STREQ(text, "error 198  ") << "an empty push adds nothing";
}

TEST_F(Prefix, ExecTextRunsWithoutExpansionOrReport)
{
    exec_line_set("local a 1");
    tok_next(&cmd_cursor, tok_delims_std);
    const char* pos = tok_rest(&cmd_cursor);
    clear_screen();
    EXPECT_EQ(exec_text("error 198"), 198);
    EXPECT_EQ(screen(), "invalid syntax\n");
    EXPECT_EQ(tok_rest(&cmd_cursor), pos) << "the caller's cursor is put back";

    EXPECT_EQ(exec_text("local b `a'"), 0);
    EXPECT_STREQ(mac_find("_b"), "`a'");
    mac_drop("_b");
}

TEST_F(AdoLoads, DiscardRereadsFilesAndKeepsTypedPrograms)
{
    ado("ver.ado", "program define ver\nglobal got one\nend\n");
    define("program define mine", {"end"});
    run_line("ver");
    EXPECT_STREQ(mac_find("got"), "one");
    ado("ver.ado", "program define ver\nglobal got two\nend\n");
    run_line("ver");
    EXPECT_STREQ(mac_find("got"), "one");  // the cached program runs
    run_line("discard");
    EXPECT_FALSE(loaded("ver"));
    EXPECT_TRUE(loaded("mine"));
    run_line("ver");
    EXPECT_STREQ(mac_find("got"), "two");
    // program drop _allado is the same for programs.
    run_line("program drop _allado");
    EXPECT_FALSE(loaded("ver"));
    EXPECT_TRUE(loaded("mine"));
    mac_drop("got");
}

using SysDir = WithCommands<SearchPath>;

TEST_F(SysDir, CodewordsStandForTheSystemDirectories)
{
    std::string base = mkdirs("base");
    touch(base + "b.ado");
    ASSERT_EQ(path_sysdir_set("BASE", base.substr(0, base.size() - 1).c_str()), 0);
    EXPECT_STREQ(path_sysdir("BASE"), base.c_str());  // "/" appended
    EXPECT_STREQ(path_sysdir("QRBPLUS"), path_sysdir("PLUS"));
    EXPECT_EQ(path_sysdir("base"), nullptr);
    mac_set("S_ADO", "BASE");
    EXPECT_EQ(find("b", "ado"), base + "b.ado");
    mac_set("S_ADO", "BASE ;x");  // "BASE " is no codeword
    EXPECT_EQ(find("b", "ado"), "<none>");
    EXPECT_EQ(path_sysdir_set("ORVEL", "/x"), 198);
    EXPECT_EQ(path_sysdir_set("FOO", "/x"), 111);

    EXPECT_EQ(run_line("sysdir set PLUS ~/myplus"), "");
    EXPECT_STREQ(path_sysdir("PLUS"), "~/myplus/");
    std::string listed = unbroken(run_line("sysdir"));
    EXPECT_NE(listed.find("\n    BASE:  " + base + "\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\n    PLUS:  ~/myplus/\nPERSONAL:  "), std::string::npos) << listed;
    EXPECT_NE(listed.find("\nOLDPLACE:  ~/ado/\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("UPDATES"), std::string::npos);
    EXPECT_EQ(unbroken(run_line("sysdir l")), listed);
}

using TimerList = WithCommands<Timer>;

TEST_F(TimerList, ListShowsAndPostsStartedTimers)
{
    at(0, 0);
    run("timer on 2");
    run("timer on 7");
    at(0, 750000);
    run("timer off 2");
    run("timer on 2");
    at(1, 0);
    run("timer off 2");
    run("timer off 7");

    res_r_post_scalar("t1", RES_ORDINARY, 5);  // a timer never started loses its result
    res_r_post_scalar("other", RES_ORDINARY, 9);
    EXPECT_EQ(run("timer list"),
              "   2:      1.00 /        2 =       0.5000\n"
              "   7:      1.00 /        1 =       1.0000\n");
    EXPECT_EQ(res_r_scalar("t1"), nullptr);
    ASSERT_NE(res_r_scalar("t2"), nullptr);
    EXPECT_EQ(*res_r_scalar("t2"), 1);
    EXPECT_EQ(*res_r_scalar("nt2"), 2);
    EXPECT_EQ(*res_r_scalar("nt7"), 1);
    EXPECT_EQ(*res_r_scalar("other"), 9);

    // One timer: only its results are dropped and posted again.
    run("timer clear 7");
    EXPECT_EQ(run("timer list 7"), "");
    EXPECT_EQ(res_r_scalar("t7"), nullptr);
    ASSERT_NE(res_r_scalar("t2"), nullptr);
    EXPECT_EQ(run("timer list 2"), "   2:      1.00 /        2 =       0.5000\n");

    run("timer clear");
    EXPECT_EQ(run("timer list"), "");
    EXPECT_EQ(res_r_scalar("t2"), nullptr);
}

using ShellTest = WithCommands<InterpTest>;

TEST_F(ShellTest, RefusedUnderBy)
{
    const std::string marker = temp_path("by_marker");
    unlink(marker.c_str());
    err_by_active = 1;
    for (const std::string& line : {"shell touch " + marker, "!touch " + marker, "xshell touch " + marker,
                                    "winexec touch " + marker}) {
        EXPECT_EQ(run(line.c_str()), "request may not be combined with by\nr(190);\n") << line;
    }
    err_by_active = 0;
    EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

class WhichTest : public WithCommands<InterpTest> {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        // Paths of the scratch folder are long: no line may wrap.
        capture_.reset();
        capture_ = std::make_unique<output_capture>(400);
        dir_ = temp_path("adodir");
        ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
        mac_set("S_ADO", dir_.c_str());
    }
    void TearDown() override
    {
        for (const auto& f : files_) unlink(f.c_str());
        rmdir(dir_.c_str());
        mac_set("S_ADO", "");
        InterpTest::TearDown();
    }
    void add(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir_ + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        files_.push_back(path);
    }
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(WhichTest, PluginVersionsAcrossReadBlocks)
{
    const std::string marker = "pluginversionnumber*!";
    std::string lib(4090, '\x7f');
    lib += marker + " across the block edge" + '\0';          // the marker spans offset 4096
    lib += std::string(5000, 'q') + marker + std::string(90, 'v') + "\n";  // no end within 80
    lib += marker + " last\r";
    add("lib.plugin", lib);
    EXPECT_EQ(run("which lib.plugin"),
              dir_ + "/lib.plugin\n*! across the block edge\n*! last\n");
}

TEST_F(WhichTest, TypeOfAMissingFileNamesItsFullPath)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(run("type no_such_file.txt"),
              std::string("file ") + cwd + "/no_such_file.txt not found\nr(601);\n");
}

}  // namespace

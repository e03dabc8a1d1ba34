// projmanager with a project manager pane to answer: the absolute path it
// asks the pane for, whether it asks to open or to create, and the file
// error for the path as typed when the pane fails. The terminal's answers
// are in tests/scripts/gui/projmanager.do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/tokenizer.h"
#include "gui/cmd/cmd_projmanager.h"
#include "gui/cmd/hooks.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

struct pane_call {
    std::string path;
    int create = -1;
    int answer = 1;
};
pane_call pane;

struct ProjmanagerCmd : ::testing::Test {
    std::string dir, old_cwd;
    gui_cmd_hooks_t saved = gui_cmd_hooks;
    void SetUp() override
    {
        char cwd[4096];
        old_cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        dir = temp_path("projmanager");
        mkdir(dir.c_str(), 0700);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        char real[4096];
        dir = getcwd(real, sizeof real) ? real : dir;
        gui_cmd_hooks.stopbox = [](int, const char*, const char*, const char*, const char*) { return 0; };
        gui_cmd_hooks.project_open = [](const char* path, int create) {
            pane.path = path;
            pane.create = create;
            return pane.answer;
        };
        pane = {};
    }
    void TearDown() override
    {
        gui_cmd_hooks = saved;
        if (chdir(old_cwd.c_str()) != 0) ADD_FAILURE() << "no way back";
        remove((dir + "/there.ovpr").c_str());
        remove(dir.c_str());
    }
    int32_t run(const char* line, std::string* printed = nullptr)
    {
        output_capture cap(79);
        tok_cursor cur;
        tok_init(&cur, line);
        syn_block_reset(&cmd_dispatch_block);
        cmd_ctx ctx{cur, cmd_dispatch_block, by_state, 0, 0, "projmanager", "projmanager", cmd_var_mark, true, false, 0};
        const int32_t rc = cmd_projmanager(ctx);
        if (printed) *printed = cap.text();
        return rc;
    }
};

TEST_F(ProjmanagerCmd, AsksThePaneToOpenOrCreateTheAbsolutePath)
{
    FILE* f = fopen("there.ovpr", "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    const struct {
        const char* line;
        std::string path;
        int create;
    } cases[] = {
        {"myproj", dir + "/myproj.ovpr", 1},
        {"using there", dir + "/there.ovpr", 0},
        {"\"sub dir/notes.txt\"", dir + "/sub dir/notes.txt", 1},
        {"/t/w/p", "/t/w/p.ovpr", 1},
    };
    for (const auto& c : cases) {
        pane = {};
        EXPECT_EQ(run(c.line), 0) << c.line;
        EXPECT_EQ(pane.path, c.path) << c.line;
        EXPECT_EQ(pane.create, c.create) << c.line;
    }
}

TEST_F(ProjmanagerCmd, APaneThatFailsGivesTheFileErrorOfThePathAsTyped)
{
    FILE* f = fopen("there.ovpr", "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    pane.answer = 0;
    std::string printed;
    EXPECT_EQ(run("nowhere", &printed), 693);
    // The scratch folder's long path wraps: the end of the message shows
    // the name as typed.
    EXPECT_NE(printed.find("_projmanager/nowhere I/O error on write"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("nowhere.ovpr"), std::string::npos) << printed;
    pane.answer = 0;
    EXPECT_EQ(run("there.ovpr", &printed), 601);
    EXPECT_NE(printed.find("_projmanager/there.ovpr not found"), std::string::npos) << printed;
    // A refused line never reaches the pane.
    pane = {};
    EXPECT_EQ(run("http://x/p"), 632);
    EXPECT_EQ(run("p, replace"), 101);
    EXPECT_EQ(pane.create, -1);
}

}  // namespace

#include "gui/cmd/sem/sem_signal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_actions.h"
#include "gui/cmd/sem/sem_install.h"
#include "interp/interp_fixture.h"
#include "interp/exec/prefix.h"

namespace {

// What the keyboard queue holds, the no-echo mark shown as <255> and Enter
// as <13>; the queue is left empty.
std::string sem_drain_queue()
{
    std::string s;
    while (key_ring_nonempty()) {
        const int32_t k = key_ring_pop() & 0xff;
        if (k == 255 || k == 13) s += "<" + std::to_string(k) + ">";
        else s += static_cast<char>(k);
    }
    return s;
}

// The fake model: the trelm lines that reached it, and the code it answers.
std::vector<std::string> sem_model_lines;
int32_t sem_model_rc = 0;
int32_t sem_fake_trelm(cmd_ctx& ctx)
{
    sem_model_lines.push_back(tok_rest(&ctx.cur));
    return sem_model_rc;
}

// A command that saves a diagram while it runs: what the save answered.
int32_t sem_save_inside = -1;
int32_t sem_busy_saver(cmd_ctx&)
{
    ginfodf c;
    gr_ctx_set_name(&c, "sem1");
    sem_save_inside = sem_save_diagram(&c, "/tmp/d.ovsem");
    return 0;
}

class SemSignalTest : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        sem_drain_queue();
        sem_model_lines.clear();
        sem_model_rc = 0;
        gr_sem_debug = 0;
    }
    void TearDown() override
    {
        sem_drain_queue();
        gr_sem_debug = 0;
        InterpTest::TearDown();
    }
    // The model's trelm statement, and a command (any word) that saves.
    command_stand_in model_{"trelm", 5, sem_fake_trelm};
    command_stand_in saver_{"beep", 4, sem_busy_saver};
};

TEST_F(SemSignalTest, QueuedCommandTexts)
{
    const struct {
        const char *obj, *sig, *value, *desc, *want;
    } cases[] = {
        {"sem1", "Align", "  htop  ", "align top", "trelm: sg__global.signal(\"sem1\", \"Align\", `\"htop\"', \"align top\")"},
        {"sem1", "Estimate", "   ", "", "trelm: sg__global.signal(\"sem1\", \"Estimate\", `\"\"', \"\")"},
        // Double quotes in a value pass inside the compound quotes.
        {"d", "SetLabel", "say \"hi\"", "", "trelm: sg__global.signal(\"d\", \"SetLabel\", `\"say \"hi\"\"', \"\")"},
        // Macro characters reach the model as typed.
        {"d", "SetLabel", "cost $x `y'", "", "trelm: sg__global.signal(\"d\", \"SetLabel\", `\"cost \\$x \\`y'\"', \"\")"},
        // A value's own compound quotes nest inside the signal's.
        {"d", "AddText", "1 2 `\"a \"b\"\"'", "", "trelm: sg__global.signal(\"d\", \"AddText\", `\"1 2 \\`\"a \"b\"\"'\"', \"\")"},
        // Only spaces are trimmed.
        {"d", "Name", "\tx ", "", "trelm: sg__global.signal(\"d\", \"Name\", `\"\tx\"', \"\")"},
        // Compound quotes that pair up nest inside the value's own.
        {"d", "SetSelected", "label `\"say \"hi\"\"'", "",
         "trelm: sg__global.signal(\"d\", \"SetSelected\", `\"label \\`\"say \"hi\"\"'\"', \"\")"},
    };
    for (const auto& c : cases) {
        sem_signal(c.obj, c.sig, c.value, c.desc);
        EXPECT_EQ(sem_drain_queue(), std::string("<255>") + c.want + "<13>") << c.value;
    }
}

TEST_F(SemSignalTest, RefusedSignalsQueueNothing)
{
    const struct {
        const char *obj, *sig, *value, *desc;
    } cases[] = {
        {"d", "Label", "a<multiple>b", ""},
        {"d", "Label", "<multiple>", ""},
        {"d", "Label", nullptr, ""},
        {"d", "Label", "x\"'y", ""},
        // Compound quotes of the value's own that do not pair off.
        {"d", "Label", "`\"a\"' b\"'", ""},
        {"d", "Label", "a `\"b", ""},
        {"d", "Label", "`\"x\"' y\"'", ""},
        {"d", "Label", "`\"x", ""},
        {"d", "Label", "two\nlines", ""},
        {"d", "Label", "cr\rhere", ""},
        {"d\"", "Label", "v", ""},
        {"d", "La\nbel", "v", ""},
        {"d", "Label", "v", "a \"title\""},
        {"d", "Label", "v", "line\n"},
    };
    for (const auto& c : cases) {
        sem_signal(c.obj, c.sig, c.value, c.desc);
        EXPECT_EQ(sem_drain_queue(), "") << (c.value ? c.value : "(null)") << " " << c.obj << c.sig << c.desc;
    }
}

TEST_F(SemSignalTest, CallersBufferIsNotTrimmed)
{
    char value[] = "  htop  ";
    sem_signal("sem1", "Align", value, "align top");
    EXPECT_STREQ(value, "  htop  ");
    sem_drain_queue();
}

// Object name, signal name and value together may take 51,715 bytes; the
// description is not counted. Blanks count before they are trimmed.
TEST_F(SemSignalTest, LengthBound)
{
    const std::string obj = "sem1", sig = "Label";
    for (size_t total : {size_t{51715}, size_t{51716}}) {
        const std::string value(total - obj.size() - sig.size(), 'v');
        sem_signal(obj.c_str(), sig.c_str(), value.c_str(), "some description");
        const std::string q = sem_drain_queue();
        if (total == 51715) {
            EXPECT_EQ(q, "<255>trelm: sg__global.signal(\"sem1\", \"Label\", `\"" + value + "\"', \"some description\")<13>");
        } else {
            EXPECT_EQ(q, "") << total;
        }
    }
    std::string padded(51716 - obj.size() - sig.size(), ' ');
    padded[100] = 'x';
    sem_signal(obj.c_str(), sig.c_str(), padded.c_str(), "");
    EXPECT_EQ(sem_drain_queue(), "");
}

TEST_F(SemSignalTest, EchoFromDebugLevelThree)
{
    for (int level : {2, 3, 4}) {
        gr_sem_debug = level;
        sem_signal("sem1", "Estimate", "", "");
        const std::string q = sem_drain_queue();
        EXPECT_EQ(q.rfind("<255>", 0) == 0, level < 3) << level;
    }
}

TEST_F(SemSignalTest, NewAndTheOtherActions)
{
    ginfodf c;
    gr_ctx_set_name(&c, "sem1");
    sem_act_new(&c);
    EXPECT_EQ(sem_drain_queue(), "<255>trelm: sg__global.signal(\"\", \"New\", `\"\"', \"\")<13>");
    sem_act_new(nullptr);
    sem_act_estimate(nullptr);
    EXPECT_EQ(sem_drain_queue(), "");

    const struct {
        const char* name;
        int32_t arg;
        const char* want;  // the signal's name, value and description
    } rows[] = {
        {"align_vright", 0, "\"Align\", `\"vright\"', \"align right\""},
        {"group", 2, "\"GroupID\", `\"2\"', \"group selected\""},
        {"select_errpath", 0, "\"SelectSet\", `\"errpath\"', \"\""},
        {"dlg_area", 0, "\"LaunchDlg\", `\"area_prop area\"', \"\""},
        {"dlg_level", 0, "\"LaunchDlg\", `\"level\"', \"\""},
        {"clear_est", 0, "\"ClearEst\", `\"\"', \"\""},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(sem_act_by_name(&c, r.name, r.arg)) << r.name;
        EXPECT_EQ(sem_drain_queue(), std::string("<255>trelm: sg__global.signal(\"sem1\", ") + r.want + ")<13>")
            << r.name;
    }
    EXPECT_FALSE(sem_act_by_name(&c, "frob", 0));
}

TEST_F(SemSignalTest, TogglesFollowTheEstimatesShown)
{
    ginfodf c;
    gr_ctx_set_name(&c, "d");
    const struct {
        int32_t estimates;
        uint8_t stdized;
        const char *est, *std;  // the values sent, "" for nothing
    } rows[] = {
        {0, 0, "", ""},
        {0, 1, "", ""},
        {1, 0, "0", "1"},
        {2, 1, "1", "0"},
    };
    auto sent = [](const char* sig, const char* v) {
        return *v ? std::string("<255>trelm: sg__global.signal(\"d\", \"") + sig + "\", `\"" + v + "\"', \"\")<13>"
                  : std::string();
    };
    for (const auto& r : rows) {
        c.sem.estimates = r.estimates;
        c.sem.stdized = r.stdized;
        sem_act_toggle_est(&c);
        EXPECT_EQ(sem_drain_queue(), sent("HideEst", r.est)) << r.estimates;
        sem_act_toggle_stdized(&c);
        EXPECT_EQ(sem_drain_queue(), sent("Stdized", r.std)) << r.estimates << " " << int(r.stdized);
    }
}

TEST_F(SemSignalTest, ExitIsNotSentUnderCertification)
{
    ginfodf c;
    gr_ctx_set_name(&c, "d");
    gr_sem_cert = 1;
    sem_act_exit(&c);
    EXPECT_EQ(sem_drain_queue(), "");
    gr_sem_cert = 0;
    sem_act_exit(&c);
    EXPECT_EQ(sem_drain_queue(), "<255>trelm: sg__global.signal(\"d\", \"Exit\", `\"\"', \"\")<13>");
}

TEST_F(SemSignalTest, SaveRunsAtOnceWhileIdle)
{
    ginfodf c;
    gr_ctx_set_name(&c, "sem1");
    EXPECT_EQ(sem_save_diagram(nullptr, "/tmp/x.ovsem"), 0);
    EXPECT_TRUE(sem_model_lines.empty());

    // The path goes untrimmed, "<multiple>" and all; the model's code is
    // the answer.
    sem_model_rc = 603;
    EXPECT_EQ(sem_save_diagram(&c, " /tmp/<multiple> d.ovsem"), 603);
    ASSERT_EQ(sem_model_lines.size(), 1u);
    EXPECT_EQ(sem_model_lines[0], ": sg__global.signal(\"sem1\", \"Save\", `\" /tmp/<multiple> d.ovsem\"', \"\")");
    EXPECT_EQ(sem_drain_queue(), "");
    // A line run at once is not macro-expanded: no backslashes.
    sem_model_rc = 0;
    EXPECT_EQ(sem_save_diagram(&c, "/tmp/$d`x'.ovsem"), 0);
    ASSERT_EQ(sem_model_lines.size(), 2u);
    EXPECT_EQ(sem_model_lines[1], ": sg__global.signal(\"sem1\", \"Save\", `\"/tmp/$d`x'.ovsem\"', \"\")");

    // Paths the command line cannot carry are not saved.
    sem_model_lines.clear();
    EXPECT_EQ(sem_save_diagram(&c, "/tmp/a\"'b"), 1);
    EXPECT_EQ(sem_save_diagram(&c, std::string(51716 - 4, 'p').c_str()), 1);
    EXPECT_TRUE(sem_model_lines.empty());
}

TEST_F(SemSignalTest, SaveWhileACommandRunsIsRefused)
{
    sem_save_inside = -1;
    run("beep");
    EXPECT_EQ(sem_save_inside, 1);
    EXPECT_TRUE(sem_model_lines.empty());
}

// In the desktop the graph engine's own signals (the pointer tools') take
// the same road.
TEST_F(SemSignalTest, DesktopSendsTheEnginesSignalsThroughTheQueue)
{
    const gui_hooks_t saved = gui_hooks;
    const gw_window_t saved_window = gw_window;
    sem_gui_install();
    gw_sem_signal("sem1", "Label", " $x ", "");
    EXPECT_EQ(sem_drain_queue(), "<255>trelm: sg__global.signal(\"sem1\", \"Label\", `\"\\$x\"', \"\")<13>");
    gui_hooks = saved;
    gw_window = saved_window;
}

// exit asks the SEM windows before the session ends; a refusal keeps it.
TEST_F(SemSignalTest, ExitStopsWhenTheWindowsRefuse)
{
    const gui_hooks_t saved = gui_hooks;
    const gw_window_t saved_window = gw_window;
    static int asked = 0;
    asked = 0;
    sem_gui_install();
    sem_set_close_asker([] {
        ++asked;
        return 0;
    });
    // Refused like a Break: the code is 1.
    EXPECT_EQ(run("exit"), "--Break--\nr(1);\n");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gui_sem_can_close(), 0);
    sem_set_close_asker(nullptr);
    EXPECT_EQ(gui_sem_can_close(), 1);
    gui_hooks = saved;
    gw_window = saved_window;
}

}  // namespace

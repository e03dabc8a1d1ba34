// The interface's way into dialogs by name: the generic post-estimation
// names routed by the estimation results, names from the results checked
// before they reach a file or an object, the busy refusal, and the
// dialogs the desktop opens itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/results.h"
#include "core/startup.h"
#include "dialog/dlg_bridge.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_open.h"
#include "dialog/dlg_submit.h"
#include "dialog/widget/dlg_headless.h"
#include "dialog/widget/dlg_widget.h"
#include "interp/class/class_obj.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "support/temp_files.h"

namespace {

// One entry for each box, message and informative text joined by "|". It is global because the
// hook is a plain function pointer.
std::vector<std::string> postest_boxes;

// A null text is noted as empty, so a box without informative text ends in "|".
int postest_box(int, const char* message, const char* informative)
{
    postest_boxes.push_back(std::string(message ? message : "") + "|" + (informative ? informative : ""));
    return 0;
}

// Names handed to the desktop's opener, in order. Only postest_open adds to it, and the test that
// uses it clears it first.
std::vector<std::string> postest_opened;
void postest_open(const char* name) { postest_opened.push_back(name); }

// A small complete dialog that several files share, since these tests care about which file was
// opened and not about its controls. Its first line is 13 bytes long with the newline, which SetUp
// relies on.
const char* const postest_plain =
    "VERSION 14.2\nPOSITION . . 200 100\nOK ok1\nCANCEL can1\n"
    "DIALOG main, title(\"T\")\nBEGIN\n  EDIT ed_a 10 10 100 ., default(a)\nEND\n";

// Dialog files are written to a directory that S_ADO names, and dialogs are opened by name with
// dlg_open_postest. What happened is read from the return code, from the boxes noted, and from the
// object, whose name is the dialog's or the instance's with "_dlg" added.
class OpenByName : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        dialog_install();
        dlg_table_clear();
        // Results left by an earlier test would decide where a name like "predict" leads, so e()
        // starts out empty.
        res_e_clear(0);
        dir_ = temp_path("postest");
        mkdir(dir_.c_str(), 0700);
        mac_set("S_ADO", (dir_ + "/").c_str());
        saved_box_ = gui_hooks.msgbox;
        gui_hooks.msgbox = postest_box;
        postest_boxes.clear();
        file("plain.dlg", postest_plain);
        file("cnsreg_p.dlg", postest_plain);
        file("sem_p.dlg", postest_plain);
        // Puts the extra statement on a line of its own right after "VERSION 14.2" and its
        // newline, which make 13 bytes.
        file("sync.dlg", std::string(postest_plain).insert(13, "SYNCHRONOUS_ONLY\n"));
    }
    void TearDown() override
    {
        // The windows are closed while their objects still exist, and the objects are dropped
        // afterwards. Any object a test opens has to be in the list below.
        dlg_close_all();
        for (const char* o : {"plain_dlg", "mine_dlg", "cnsreg_p_dlg", "sem_p_dlg", "sync_dlg", "vp_dlg", "vp_c1"})
            cls_drop(o, false);
        res_e_clear(0);
        gui_hooks.msgbox = saved_box_;
        dlg_set_builtin_opener(nullptr);
        mac_drop("S_ADO");
        for (const std::string& f : files_) remove(f.c_str());
        rmdir(dir_.c_str());
        InterpTest::TearDown();
    }
    void file(const std::string& name, const std::string& text)
    {
        const std::string path = dir_ + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        files_.push_back(path);
    }
    // True only if the object exists and has its window member. The object alone is not enough, as
    // it can be there without a window.
    static bool shown(const char* object)
    {
        const cls_key k = cls_find(object);
        return k && cls_member(k, "_dlg_hwnd", nullptr);
    }
    std::string dir_;
    std::vector<std::string> files_;
    int (*saved_box_)(int, const char*, const char*) = nullptr;
};

// The first three names need any results at all. The last two need results of their own kind, so
// sem_p is refused after regress and gsem_p after sem. Each refusal returns 301, shows one box and
// opens nothing.
TEST_F(OpenByName, GenericNamesNeedFittingResults)
{
    struct {
        const char* name;
        const char* cmd;  // e(cmd), or null for no results
        const char* box;
    } cases[] = {
        {"predict", nullptr, "PDIALOG_MSGBOX_REQUIRES_PERFORMED_ESTIMATION|"},
        {"estat", nullptr, "PDIALOG_MSGBOX_REQUIRES_PERFORMED_ESTIMATION|"},
        {"mfx", nullptr, "PDIALOG_MSGBOX_REQUIRES_PERFORMED_ESTIMATION|"},
        {"sem_p", "regress", "PDIALOG_MSGBOX_REQUIRES_PERFORMED_SEM_ESTIMATION|"},
        {"gsem_p", "sem", "PDIALOG_MSGBOX_REQUIRES_PERFORMED_GEN_SEM_ESTIMATION|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without results, so the command posted for one case does not carry over
        // to the next.
        res_e_clear(0);
        if (c.cmd) ASSERT_EQ(res_e_post_macro("cmd", c.cmd, RES_ORDINARY), 0);
        postest_boxes.clear();
        EXPECT_EQ(dlg_open_postest(c.name, "", false, "", nullptr, false, nullptr), 301);
        EXPECT_EQ(postest_boxes, std::vector<std::string>{c.box});
        EXPECT_EQ(dlg_count_open(), 0);
    }
}

TEST_F(OpenByName, OpensTheDialogTheResultsName)
{
    ASSERT_EQ(res_e_post_macro("cmd", "cnsreg", RES_ORDINARY), 0);
    void* window = nullptr;
    // With e(cmd) set to "cnsreg", "predict" leads to the file cnsreg_p.dlg and so to the object
    // cnsreg_p_dlg. The last argument receives the window; the other calls pass null there.
    EXPECT_EQ(dlg_open_postest("predict", "", false, "", nullptr, false, &window), 0);
    EXPECT_TRUE(shown("cnsreg_p_dlg"));
    EXPECT_NE(window, nullptr);
    res_e_clear(0);
    ASSERT_EQ(res_e_post_macro("cmd", "sem", RES_ORDINARY), 0);
    EXPECT_EQ(dlg_open_postest("sem_p", "", false, "", nullptr, false, nullptr), 0);
    EXPECT_TRUE(shown("sem_p_dlg"));
    // Any other name is its own file; an instance names the object.
    EXPECT_EQ(dlg_open_postest("plain", "mine", false, "", nullptr, true, nullptr), 0);
    EXPECT_TRUE(shown("mine_dlg"));
    // The instance name replaces the file's own name, so no second object is made under plain_dlg.
    EXPECT_EQ(cls_find("plain_dlg"), CLS_NULL);
    EXPECT_TRUE(postest_boxes.empty());
}

TEST_F(OpenByName, NamesFromResultsAreCheckedFirst)
{
    ASSERT_EQ(res_e_post_macro("cmd", "myest", RES_ORDINARY), 0);
    // e(predict) comes from the results and here holds a path and not a plain name. It is refused
    // with 198 before a file is opened, although plain.dlg exists.
    ASSERT_EQ(res_e_post_macro("predict", "../plain", RES_ORDINARY), 0);
    EXPECT_EQ(dlg_open_postest("predict", "", false, "", nullptr, false, nullptr), 198);
    EXPECT_EQ(dlg_count_open(), 0);
    // The instance name is checked as well: 125 letters and "_dlg" would make an object name of
    // 129.
    EXPECT_EQ(dlg_open_postest("plain", std::string(125, 'a').c_str(), false, "", nullptr, false, nullptr), 198);
    EXPECT_EQ(dlg_count_open(), 0);
}

// The third argument asks for the check. With it a synchronous dialog is turned down while the
// engine is busy, and the call still returns 0, so the box and the absent object are the only
// signs. Without it the same dialog opens, busy or not.
TEST_F(OpenByName, BusyRefusalOnlyWhenChecked)
{
    const uint8_t was = engine_busy;
    engine_busy = 1;
    EXPECT_EQ(dlg_open_postest("sync", "", true, "", nullptr, false, nullptr), 0);
    EXPECT_EQ(postest_boxes, std::vector<std::string>{"PDIALOG_MSGBOX_ORVEL_BUSY_1|PDIALOG_MSGBOX_ORVEL_BUSY_2"});
    EXPECT_EQ(cls_find("sync_dlg"), CLS_NULL);
    // Neither the refusal nor an opening may change the flag; it is checked again at the end with
    // the value 0.
    EXPECT_EQ(engine_busy, 1);
    EXPECT_EQ(dlg_open_postest("sync", "", false, "", nullptr, false, nullptr), 0);
    EXPECT_TRUE(shown("sync_dlg"));
    engine_busy = 0;
    // Closed and dropped, so that the last check can only be met by the third call and not by what
    // the second one left.
    dlg_close_all();
    cls_drop("sync_dlg", false);
    EXPECT_EQ(dlg_open_postest("sync", "", true, "", nullptr, false, nullptr), 0);
    EXPECT_TRUE(shown("sync_dlg"));
    EXPECT_EQ(engine_busy, 0);
    engine_busy = was;
}

// The result is 0 only if an opener is set and the name is a built-in one. "plain" gives 1 even
// with an opener, and the opener never sees it.
TEST_F(OpenByName, BuiltinDialogsGoToTheDesktop)
{
    EXPECT_EQ(dlg_builtin_dialog("about_dlg"), 1);  // no desktop
    dlg_set_builtin_opener(postest_open);
    postest_opened.clear();
    EXPECT_EQ(dlg_builtin_dialog("about_dlg"), 0);
    EXPECT_EQ(dlg_builtin_dialog("import_workbook_dlg"), 0);
    EXPECT_EQ(dlg_builtin_dialog("plain"), 1);
    EXPECT_EQ(postest_opened, (std::vector<std::string>{"about_dlg", "import_workbook_dlg"}));
}

TEST_F(OpenByName, TheTermButtonOpensItsHelperWhichResetsAsItWasOpened)
{
    file("vp.dlg",
         "VERSION 14.2\nPOSITION . . 300 100\nOK ok1\nCANCEL can1\n"
         "DIALOG main, title(\"P\")\nBEGIN\n  VARLIST vl 10 10 200 ., ts\nEND\n");
    // A helper with every button a child may keep.
    file("_vl_ts_internal.dlg",
         "VERSION 14.2\nPOSITION . . 200 100\nOK ok1\nSUBMIT sub1\nCOPY copy1\nCANCEL can1\nRESET res1\n"
         "DIALOG main, title(\"T\")\nBEGIN\n  EDIT vn_1 10 10 100 ., default(v)\nEND\n"
         "PROGRAM command\nBEGIN\n  put \"L.\" main.vn_1\nEND\n");
    ASSERT_EQ(dlg_open_postest("vp", "", false, "", nullptr, false, nullptr), 0);
    const cls_key vp = cls_find("vp_dlg");
    ASSERT_TRUE(vp);
    // A member that holds another object gives a reference, which has to be followed before its
    // own members can be looked up: first the page, then the control on it.
    cls_key page = cls_member(vp, "main", nullptr), vl = CLS_NULL;
    ASSERT_TRUE(page && cls_deref(&page));
    vl = cls_member(page, "vl", nullptr);
    ASSERT_TRUE(vl && cls_deref(&vl));
    // The control has several widgets. "cwnd" is the field with the text, "cwnd3" the button that
    // opens the helper.
    auto* field = static_cast<dlg_widget*>(dlg_member_widget(vl, "cwnd"));
    auto* dots = static_cast<dlg_widget*>(dlg_member_widget(vl, "cwnd3"));
    ASSERT_TRUE(field && dots);
    dlg_hl_click(dots);
    ASSERT_TRUE(shown("vp_c1"));
    // Looked up by name at each use, so no key is kept across the Reset below.
    auto helper = [] { return cls_find("vp_c1"); };
    // Checks what makes the helper a child of the list: the field it writes to, the child mark,
    // and Submit and Copy buttons whose names lead to real members. It runs once after opening and
    // once after Reset, which must keep all of it.
    auto carried = [&](const char* what) {
        SCOPED_TRACE(what);
        const cls_key c = helper();
        ASSERT_TRUE(c);
        EXPECT_EQ(dlg_member_widget(c, "_dlg_vl_target"), field);
        EXPECT_EQ(dlg_member_double(c, "_dlg_isVLChild"), 1);
        for (const char* b : {"_dlg_btnsubmit", "_dlg_btncopy"}) {
            const char* name = cls_member_string(c, b);
            EXPECT_TRUE(name && *name && cls_member(c, name, nullptr)) << b;
        }
    };
    carried("opened");
    // Built from the page's name, "_vc" and the control's index on the page. The parent dialog
    // must have a member of that name.
    const std::string designation = "main_vc" + std::to_string(static_cast<int>(dlg_member_double(vl, "_dlg_control_index")));
    EXPECT_TRUE(cls_member(vp, designation.c_str(), nullptr)) << "named by its page and control index";
    dlg_button_press(helper(), DLG_BTN_RESET);
    ASSERT_TRUE(shown("vp_c1"));
    carried("after Reset");
    // The helper's OK writes its term into the list, whose value follows.
    dlg_button_press(helper(), DLG_BTN_OK);
    EXPECT_FALSE(shown("vp_c1"));
    // The helper's program puts "L." and then the content of vn_1, whose default is "v". Reset has
    // restored that default, so OK writes "L.v".
    EXPECT_EQ(field->text(), "L.v");
    EXPECT_STREQ(cls_member_string(vl, "value"), "L.v");
}

}  // namespace

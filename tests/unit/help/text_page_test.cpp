// A help page in a Viewer as a user meets it across the text-window parts:
// its Jump-to, Also-see and dialog menus filled from the page's directives
// as it renders, kept with the page in the history, and text of the page
// copied from a selection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/out_record.h"
#include "help/text_port_record.h"
#include "help/viewer/view_windows.h"
#include "help/win_copy.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "support/temp_files.h"

namespace {

// The recording port that also gives a Viewer a view to measure, and keeps
// what was copied.
class page_port : public textwin_recording_port {
public:
    page_port() { measuring_views = true; }
    std::vector<std::string> clips;
    void copy_bytes(wininfodf* w, const char* bytes, int len, int mode) override
    {
        textwin_recording_port::copy_bytes(w, bytes, len, mode);
        // The string is built from pointer and length, so it outlives the caller's buffer and
        // needs no terminating NUL.
        clips.emplace_back(bytes, static_cast<size_t>(len));
    }
};

class TextWinPage : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        // The global Viewer template outlives this suite, so the buffers are created only while
        // its kind has not been set yet.
        if (win_global(WIN_GLOBAL_VIEWER)->kind != WIN_KIND_VIEWER) win_create_buffers();
    }
    void SetUp() override
    {
        InterpTest::SetUp();
        dir_ = temp_path("textwin-page");
        mkdir(dir_.c_str(), 0700);
        // The page files below are found through S_ADO: "help menus" opens menus.ovhlp from this
        // directory. TearDown drops the macro again, so later tests do not search a directory that
        // is gone.
        mac_set("S_ADO", (dir_ + "/").c_str());
        write("menus.ovhlp",
              "{ovtx}\n"
              "{viewerdialog regress \"dialog regress\"}\n"
              "{viewerjumpto \"Syntax\" \"help menus##syntax\"}\n"
              "{viewerjumpto \"Remarks\" \"help menus##remarks\"}\n"
              "{vieweralsosee \"plain page\" \"help plain\"}\n"
              "{marker syntax}Syntax\n"
              "    {cmd:menus} [{it:varlist}]\n"
              "{marker remarks}Remarks\n");
        write("plain.ovhlp", "{ovtx}\nA page without menus.\n");
    }
    void TearDown() override
    {
        view_request_active = false;
        view_close_named("_all");
        // view_free takes a record out of the set of open Viewers, so the loop walks a copy of
        // that set rather than the set itself.
        for (wininfodf* w : std::vector<wininfodf*>(win_viewers().begin(), win_viewers().end())) view_free(w);
        mac_drop("S_ADO");
        // rmdir removes only an empty directory, so the files written by the test have to go
        // first.
        for (const std::string& f : files_) remove(f.c_str());
        rmdir(dir_.c_str());
        InterpTest::TearDown();
    }
    void write(const std::string& name, const std::string& text)
    {
        const std::string path = dir_ + "/" + name;
        FILE* f = fopen(path.c_str(), "w");
        // A failed assertion here returns from this helper alone; SetUp goes on to its next
        // statement. The path is noted for removal only once the file exists.
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
        files_.push_back(path);
    }
    // A list of the page as "name=target" items.
    static std::vector<std::string> list(const wininfodf* w, int which)
    {
        std::vector<std::string> v;
        for (int i = 0; i < w->lists.count[which]; ++i)
            v.push_back(std::string(w->lists.name[which][i]) + "=" + w->lists.target[which][i]);
        return v;
    }

    page_port port_;
    // Declared after port_, so it is destroyed first and the port outlives the guard that points
    // to it. TearDown runs before both, so the views are closed while the port is still in place.
    textwin_port_guard guard_{&port_};
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(TextWinPage, MenusOfAPageComeWithItAndGoBackWithIt)
{
    wininfodf* w = view_new();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(view_open(&w, "help menus", -1), 1);
    // The page has two jump-to directives but the list has four items: "Top" with the page itself
    // as target, a separator with an empty name and target "--", then the two entries in page
    // order.
    const std::vector<std::string> jumps = {"Top=help menus", "=--", "Syntax=help menus##syntax",
                                            "Remarks=help menus##remarks"};
    EXPECT_EQ(list(w, VIEW_LIST_JUMPTO), jumps);
    EXPECT_EQ(list(w, VIEW_LIST_ALSOSEE), std::vector<std::string>{"plain page=help plain"});
    EXPECT_EQ(list(w, VIEW_LIST_DIALOG), std::vector<std::string>{"regress=dialog regress"});

    ASSERT_EQ(view_open(&w, "help plain", -1), 1);
    EXPECT_TRUE(list(w, VIEW_LIST_JUMPTO).empty()) << "a page without menus clears them";
    // The plain page has just emptied the list, so the four items can only come back with the page
    // that view_back returns to.
    view_back(w);
    EXPECT_EQ(list(w, VIEW_LIST_JUMPTO), jumps);
    view_forward(w);
    EXPECT_TRUE(list(w, VIEW_LIST_ALSOSEE).empty());
}

TEST_F(TextWinPage, TextSelectedOnAHelpPageCopiesAsItReads)
{
    wininfodf* w = view_new();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(view_open(&w, "help menus", -1), 1);
    // The row of the syntax line, whatever blank lines the page starts with.
    int32_t row = -1;
    // win_line counts lines from 1 while the selection counts rows from 0, hence n - 1 below. A
    // negative row means not found yet and also ends the loop at the first match.
    for (int32_t n = 1; n <= w->nlines && row < 0; ++n) {
        int32_t len = 0;
        const uint8_t* rec = win_line(w, n, &len);
        char text[300];
        if (rec && out_record_plain_text(rec, text, sizeof text) && std::string(text).find("[") != std::string::npos)
            row = n - 1;
    }
    ASSERT_GE(row, 0);
    w->selecting = 1;
    w->selline0 = w->selline1 = row;
    // The syntax line is indented by four blanks, so column 4 is the "m" of "menus". Column 255
    // lies past the end of the line, so the copy runs to the last character and gets neither
    // padding nor a line end.
    w->selcol0 = 4;
    w->selcol1 = 255;
    win_copy(w, WIN_COPY_TEXT);
    ASSERT_EQ(port_.clips.size(), 1u);
    EXPECT_EQ(port_.clips[0], "menus [varlist]");
}

}  // namespace

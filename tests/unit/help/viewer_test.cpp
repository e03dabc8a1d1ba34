// Viewer windows on the recording port: pages opened by requests and links
// (fragments, named and new Viewers, the 20-page history, help falling back
// to a search), back and forward, the mouse over links, manuals and
// external links, and the menu topics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/events.h"
#include "core/key_ring.h"
#include "core/out_record.h"
#include "core/output.h"
#include "core/results.h"
#include "core/startup.h"
#include "core/tokenizer.h"
#include "help/text_port_record.h"
#include "help/viewer_port.h"
#include "help/viewer/view_dispatch.h"
#include "help/viewer/view_port.h"
#include "help/viewer/view_topics.h"
#include "help/viewer/view_windows.h"
#include "help/viewer/view_mouse.h"
#include "help/win_sink.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "interp/sys/searchpath.h"
#include "support/temp_files.h"

namespace {

// The tests send link texts through view_open, with help pages written to a temporary directory,
// and read the outcome from the Viewer's lines and history, from the calls recorded by the port
// and from the globals the hooks fill. A kind of -1 leaves view_open to tell the kind from the
// text. It returns 1 when the request put a page into a Viewer and 0 when it was refused or
// handled another way. It may also change the pointer it is given, to another Viewer or to null,
// so tests that still need the old one pass a copy.
std::vector<std::pair<std::string, std::string>> opened;  // what the opener was given
// What record_opener reports back; false plays a system on which nothing could open the document.
// SetUp makes it true again for each test.
bool opener_answer = true;

bool record_opener(const char* url, const char* dest)
{
    opened.emplace_back(url, dest ? dest : "<none>");
    return opener_answer;
}

// A stand-in for the search command: "zz" finds nothing, anything else one
// entry, printed as a line of its own.
int32_t fake_lookup(cmd_ctx& ctx)
{
    const char* words = tok_skip_blanks(&ctx.cur);
    res_r_clear();
    const bool none = strncmp(words, "zz", 2) == 0;
    // The text is printed and 0 returned in both cases, so the count in matches is the one thing
    // that tells an empty search from a successful one.
    res_r_post_scalar("matches", RES_ORDINARY, none ? 0 : 1);
    out_ovtx("Search for ");
    out_text(words);
    out_ovtx("\n");
    return 0;
}

const cmd_row lookup_rows[] = {{"lookup", 2, 0, fake_lookup}};

std::vector<std::string> dialogs_opened;
int32_t record_dialog(const char* name, const char* instance, const char* message)
{
    // The parts are joined by bars, as in "regress|reg2|-r 2-", so an instance or message that was
    // not given leaves its place empty. The name "broken" alone gets a nonzero result, which
    // stands for a dialog that cannot be opened.
    dialogs_opened.push_back(std::string(name) + "|" + instance + "|" + message);
    return strcmp(name, "broken") == 0 ? 601 : 0;
}

// Every test starts with the same small set of pages, Viewers that open as windows rather than
// tabs, and recorders in place of the desktop and the opener. Tests that change other globals,
// such as gui_state or install_dir, put them back themselves.
class TextWinViewer : public InterpTest {
protected:
    static void SetUpTestSuite()
    {
        InterpTest::SetUpTestSuite();
        // Commands and window buffers outlive the suite, so a repeated run in the same process
        // must not register them again. The base class's part above still runs each time.
        static bool once = false;
        if (once) return;
        once = true;
        add_commands("test", lookup_rows);
        if (win_global(WIN_GLOBAL_VIEWER)->kind != WIN_KIND_VIEWER) win_create_buffers();
    }

    void SetUp() override
    {
        InterpTest::SetUp();
        dir_ = temp_path("viewer-ado");
        mkdir(dir_.c_str(), 0700);
        mac_set("S_ADO", (dir_ + "/").c_str());
        // regress: the line marked syntax is the sixth.
        write("regress.ovhlp",
              "{ovtx}\n{title:regress}\nOne\nTwo\nThree\n{marker syntax}Syntax of regress\nAfter\n");
        write("links.ovhlp", "{ovtx}\nSee {help regress:first} or {help other:second}.\n");
        write("other.ovhlp", "{ovtx}\nThe other page.\n");
        for (int i = 1; i <= 22; ++i) write("p" + std::to_string(i) + ".ovhlp", "{ovtx}\nPage " + std::to_string(i) + "\n");
        port_.defaults_bool["viewerOpenTabbed"] = false;
        opened.clear();
        opener_answer = true;
        view_opener_hook = record_opener;
    }
    void TearDown() override
    {
        // A flag left set by a test would make view_open refuse the requests of the next one.
        view_request_active = false;
        view_close_named("_all");
        // The loop walks a copy of the list, so that freeing a Viewer cannot upset the iteration.
        for (wininfodf* w : std::vector<wininfodf*>(win_viewers().begin(), win_viewers().end())) view_free(w);
        view_opener_hook = nullptr;
        mac_drop("S_ADO");
        for (const std::string& f : files_) remove(f.c_str());
        rmdir(dir_.c_str());
        InterpTest::TearDown();
    }

    void write(const std::string& name, const std::string& text)
    {
        // The name may hold a subdirectory, as in "home/docs/u.pdf", but that directory must
        // already exist. The path is remembered so that TearDown can remove the file.
        const std::string path = dir_ + "/" + name;
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
        files_.push_back(path);
    }

    // Opens text in a new Viewer; the Viewer it went to.
    wininfodf* open(const char* text, int kind = -1)
    {
        wininfodf* w = view_new();
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(view_open(&w, text, kind), 1) << text;
        return w;
    }

    static std::string line_text(wininfodf* w, int32_t n)
    {
        int32_t len = 0;
        const uint8_t* rec = win_line(w, n, &len);
        if (!rec) return "<none>";
        char buf[400];
        out_record_plain_text(rec, buf, sizeof buf);
        return buf;
    }
    // The first line that is not blank (help pages start with one).
    static std::string first_line(wininfodf* w)
    {
        for (int32_t n = 1; n <= w->nlines; ++n) {
            std::string t = line_text(w, n);
            if (t.find_first_not_of(' ') != std::string::npos) return t;
        }
        return "<blank>";
    }
    // The number of the first line holding text, or 0.
    static int32_t find_line(wininfodf* w, const std::string& text)
    {
        // Lines count from 1 and rows from 0, so callers subtract 1; a text that is not found then
        // gives row -1, which their ASSERT_GE catches.
        for (int32_t n = 1; n <= w->nlines; ++n)
            if (line_text(w, n).find(text) != std::string::npos) return n;
        return 0;
    }
    static std::string current_label(wininfodf* w)
    {
        char label[600];
        view_page_label(w, label, sizeof label);
        return label;
    }
    // The pixel point of a column and visual row.
    static std::pair<int, int> cell(const wininfodf* w, int col, int row)
    {
        // The extra pixel puts the point inside the cell instead of on its edge. With a margin of
        // 3 and characters 10 wide, column 2 gives x = 3 + 20 + 1 = 24.
        return {w->leftmargin + col * w->charwidth + 1, row * w->lineheight + 1};
    }

    // The port must be declared before the guard that takes its address: members are destroyed in
    // reverse order, so the guard goes while the port still exists.
    viewer_port port_;
    textwin_port_guard guard_{&port_};
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(TextWinViewer, FragmentScrollsToTheMarkedLine)
{
    wininfodf* w = open("help regress##syntax");
    // topline counts from 0 and win_line from 1, hence the added 1.
    EXPECT_EQ(line_text(w, w->topline + 1), "Syntax of regress");
    // The fragment is left out of the page's label but kept in the command field.
    EXPECT_EQ(current_label(w), "help regress");
    EXPECT_FALSE(port_.with_prefix("label help regress").empty());
    EXPECT_FALSE(port_.with_prefix("command-field help regress##syntax").empty());
    // an unknown fragment shows the top
    wininfodf* v = open("help regress##nowhere");
    EXPECT_EQ(v->topline, 0);
}

TEST_F(TextWinViewer, WindowNamesChooseTheViewer)
{
    wininfodf* first = open("help regress");
    ASSERT_NE(first->view, nullptr);

    // _new: another Viewer, unnamed
    wininfodf* w = first;
    // view_open moves w to the Viewer it chose, which is why each step below starts again from
    // first.
    ASSERT_EQ(view_open(&w, "help other##|_new", -1), 1);
    EXPECT_NE(w, first);
    EXPECT_STREQ(w->winname, "");

    // a name: made and named once, found by its name afterwards
    w = first;
    ASSERT_EQ(view_open(&w, "help other##|mine", -1), 1);
    wininfodf* mine = w;
    EXPECT_STREQ(mine->winname, "mine");
    EXPECT_EQ(current_label(mine), "(mine) help other");
    w = first;
    ASSERT_EQ(view_open(&w, "help regress##|mine", -1), 1);
    EXPECT_EQ(w, mine);
    EXPECT_EQ(view_find_named("mine"), mine);
    // a named Viewer is not found by # and its number; an unnamed one is
    char number[16];
    snprintf(number, sizeof number, "#%d", mine->number);
    EXPECT_EQ(view_find_named(number), nullptr);
    snprintf(number, sizeof number, "#%d", first->number);
    EXPECT_EQ(view_find_named(number), first);
    // The Viewer called mine shows the same page by now, but its label begins with "(mine)", so
    // the plain label finds the unnamed one.
    EXPECT_EQ(view_find_named("help regress"), first);
}

TEST_F(TextWinViewer, HistoryKeepsTwentyPagesAndDropsTheSecondOldest)
{
    wininfodf* w = open("help p1");
    for (int i = 2; i <= 20; ++i) {
        const std::string t = "help p" + std::to_string(i);
        ASSERT_EQ(view_open(&w, t.c_str(), -1), 1) << i;
    }
    lprojdf* h = w->history;
    // Positions count from 0, so twenty pages end at 19.
    EXPECT_EQ(h->current, 19);
    EXPECT_STREQ(h->page[1].target, "p2");
    // The history is full here. The first page stays, p2 is dropped and the rest move down one
    // place, so p3 lands at 1 and p21 at 19.
    ASSERT_EQ(view_open(&w, "help p21", -1), 1);
    EXPECT_EQ(h->current, 19);
    EXPECT_EQ(h->last, 19);
    EXPECT_STREQ(h->page[0].target, "p1");
    EXPECT_STREQ(h->page[1].target, "p3");
    EXPECT_STREQ(h->page[19].target, "p21");
}

TEST_F(TextWinViewer, BackAndForward)
{
    wininfodf* w = open("help p1");
    ASSERT_EQ(view_open(&w, "help p2", -1), 1);
    ASSERT_EQ(view_open(&w, "help p3", -1), 1);
    view_back(w);
    EXPECT_EQ(first_line(w), "Page 2");
    EXPECT_TRUE(w->btn.state[WIN_BTN_BACK]);
    EXPECT_TRUE(w->btn.state[WIN_BTN_FORWARD]);
    view_back(w);
    EXPECT_EQ(first_line(w), "Page 1");
    EXPECT_FALSE(w->btn.state[WIN_BTN_BACK]);
    EXPECT_TRUE(w->btn.state[WIN_BTN_FORWARD]);
    view_forward(w);
    EXPECT_EQ(first_line(w), "Page 2");
    // a page opened after going back drops the pages ahead
    ASSERT_EQ(view_open(&w, "help other", -1), 1);
    // Before this request the history was p1, p2, p3 with p2 current. The new page takes the place
    // of p3 at position 2, so the last position does not grow.
    EXPECT_EQ(w->history->last, 2);
    EXPECT_EQ(w->history->current, 2);
    EXPECT_FALSE(w->btn.state[WIN_BTN_FORWARD]);
    // With no page ahead, going forward leaves the current one in place.
    view_forward(w);
    EXPECT_EQ(first_line(w), "The other page.");
    // the back link goes back too
    wininfodf* r = w;
    // The result is 0 although the page changes, because going back opens no new page.
    EXPECT_EQ(view_open(&r, "back", -1), 0);
    EXPECT_EQ(first_line(w), "Page 2");
    // an installed-package listing is made again when shown: not while a
    // command runs
    w->history->page[0].kind = 16;
    port_.take();
    engine_busy = 1;
    view_back(w);
    engine_busy = 0;
    EXPECT_EQ(w->history->current, 1);
    ASSERT_EQ(port_.alerts().size(), 1u);
    EXPECT_NE(port_.alerts()[0].find("VIEWER_MSGBOX_ORVEL_BUSY_1"), std::string::npos);
}

TEST_F(TextWinViewer, UnknownTopicBecomesASearch)
{
    // No ols.ovhlp was written, so the request goes on to the search, which the fake command
    // answers.
    wininfodf* w = open("help ols");
    EXPECT_EQ(first_line(w), "Search for ols");
    EXPECT_EQ(w->history->page[w->history->current].kind, 14);

    port_.take();
    wininfodf* r = w;
    // The leading "zz" makes the fake search report 0 matches, and that turns the request into an
    // alert.
    EXPECT_EQ(view_open(&r, "help zzfit", -1), 0);
    const auto alerts = port_.alerts();
    ASSERT_EQ(alerts.size(), 1u);
    // The port records a tab as a backslash and a t, hence the doubled backslash here and in the
    // other alert checks.
    EXPECT_NE(alerts[0].find("VIEWER_MSGBOX_NO_ENTRIES_FOUND_FMT\\tzzfit"), std::string::npos) << alerts[0];
    // the old page stays, and its history too
    EXPECT_EQ(r, w);
    EXPECT_EQ(first_line(w), "Search for ols");
    EXPECT_EQ(w->history->current, 0);
    EXPECT_EQ(w->history->last, 0);

    // a first page that cannot be filled leaves no Viewer behind
    const size_t before = win_viewers().size();
    wininfodf* fresh = view_new();
    // Here the Viewer had no earlier page to keep, so it is removed and the caller's pointer
    // becomes null.
    EXPECT_EQ(view_open(&fresh, "help zz", -1), 0);
    EXPECT_EQ(fresh, nullptr);
    EXPECT_EQ(win_viewers().size(), before);
}

TEST_F(TextWinViewer, ManualsAndUnknownKinds)
{
    const std::string saved = install_dir;
    const std::string home = dir_ + "/home/";
    mkdir(home.c_str(), 0700);
    mkdir((home + "docs").c_str(), 0700);
    write("home/docs/u.pdf", "%PDF-1.4\n");
    // install_dir is global, so the old value is put back at the end. Each change of it is
    // followed by prog_adopath_forget(), and the two belong together.
    snprintf(install_dir, sizeof install_dir, "%s", home.c_str());
    prog_adopath_forget();

    wininfodf* w = view_new();
    EXPECT_EQ(view_open(&w, "mansection u intro", -1), 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, home + "docs/u.pdf");
    // The destination joins the manual's name and the section: u and intro give uintro.
    EXPECT_EQ(opened[0].second, "nameddest=uintro");

    // a listed manual whose file is missing, an unlisted one, no reader
    w = view_new();
    EXPECT_EQ(view_open(&w, "manpage r 12", -1), 0);
    w = view_new();
    EXPECT_EQ(view_open(&w, "mansection zz intro", -1), 0);
    opener_answer = false;
    // i.pdf does not exist yet, so this call ends in an alert before the opener is asked. Once the
    // file is written, the same topic reaches the opener, which records it and answers false,
    // giving the alert about the reader.
    view_open_topic(1010);
    write("home/docs/i.pdf", "%PDF-1.4\n");
    view_open_topic(1010);
    w = view_new();
    EXPECT_EQ(view_open(&w, "", 99), 0);
    const auto alerts = port_.alerts();
    // One alert each, in order: r.pdf missing, zz not a manual, i.pdf missing, no reader, kind 99
    // unknown. The first request of the test succeeded and raised none.
    ASSERT_EQ(alerts.size(), 5u);
    EXPECT_NE(alerts[0].find("Manual not found: " + home + "docs/r.pdf"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[1].find("\"Invalid manual name.\""), std::string::npos) << alerts[1];
    EXPECT_NE(alerts[2].find("Manual not found: " + home + "docs/i.pdf"), std::string::npos) << alerts[2];
    EXPECT_NE(alerts[3].find("VIEWER_MSGBOX_COULD_NOT_FIND_PDF_READER"), std::string::npos) << alerts[3];
    EXPECT_NE(alerts[3].find("pdf-documentation-tips/index.html"), std::string::npos) << alerts[3];
    EXPECT_NE(alerts[4].find("\"Unknown link type: 99\""), std::string::npos) << alerts[4];
    // menu 1010 asked for i.pdf at its contents, and made no Viewer
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].second, "nameddest=iCONTENTS");
    EXPECT_EQ(view_open_count(), 0);

    snprintf(install_dir, sizeof install_dir, "%s", saved.c_str());
    prog_adopath_forget();
}

TEST_F(TextWinViewer, CommandLinksAskFirstWhenTheyMust)
{
    wininfodf* w = view_new();
    // Answers are the positions of the buttons, counted from 0.
    port_.msgbox_answers = {1};  // Cancel
    EXPECT_EQ(view_open(&w, "display 1", 22), 0);
    EXPECT_TRUE(port_.with_prefix("submit").empty());
    ASSERT_EQ(port_.alerts().size(), 1u);
    EXPECT_NE(port_.alerts()[0].find("VIEWER_MSGBOX_CONFIRM_EXECUTE_COMMAND_FMT_1\\tdisplay 1"), std::string::npos);
    w = view_new();
    port_.msgbox_answers = {0};  // OK
    EXPECT_EQ(view_open(&w, "display 1", 22), 0);
    w = view_new();
    // The leading word picks the form of the command: "orvel" is removed before the rest is
    // submitted, while "trelmcmd" turns into "trelm".
    EXPECT_EQ(view_open(&w, "orvel display 2", -1), 0);
    w = view_new();
    EXPECT_EQ(view_open(&w, "trelmcmd x = 1", -1), 0);
    // "display 1" stands here once although it was requested twice, since the cancelled request
    // submitted nothing.
    const std::vector<std::string> want = {"submit display 1", "submit display 2", "submit trelm x = 1"};
    EXPECT_EQ(port_.with_prefix("submit"), want);
}

TEST_F(TextWinViewer, DialogLinksAskAndRemember)
{
    // the command lookup: OK opens the help, and the text is remembered
    port_.panel_answers = {{true, "  regress  "}, {false, ""}};
    wininfodf* w = view_new();
    EXPECT_EQ(view_open(&w, "cdialog", -1), 1);
    EXPECT_EQ(current_label(w), "help regress");
    wininfodf* r = w;
    EXPECT_EQ(view_open(&r, "help_d", -1), 0);
    const std::vector<std::string> lookups = port_.with_prefix("lookup");
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(lookups[1], "lookup LOOKUP_TITLE_ORVEL_COMMAND [regress]");
    // the keyword search: its scope chooses the option
    port_.panel_answers = {{true, "ols"}};
    r = w;
    // An empty text with kind 5 asks for the keyword in a panel and then shows the result as a
    // page, so this returns 1. Kind 26 below opens the preferences instead and returns 0.
    EXPECT_EQ(view_open(&r, "", 5), 1);
    EXPECT_EQ(first_line(r), "Search for ols");
    r = w;
    EXPECT_EQ(view_open(&r, "", 26), 0);
    EXPECT_EQ(port_.with_prefix("preferences"), std::vector<std::string>{"preferences 3"});
}

TEST_F(TextWinViewer, DialogLinksAndTheGraphEditor)
{
    dialogs_opened.clear();
    view_dialog_open_hook = record_dialog;
    // The third link lacks the parentheses of its option and the fourth never closes them. Neither
    // reaches the hook nor raises an alert, so three entries and a single alert remain.
    const char* links[] = {"dialog regress", "dialog regress, message(-r 2-) name(reg2)", "dialog regress, message x",
                           "dialog regress, name(open", "dialog broken"};
    for (const char* link : links) {
        wininfodf* w = view_new();
        EXPECT_EQ(view_open(&w, link, -1), 0) << link;
    }
    view_dialog_open_hook = nullptr;
    const std::vector<std::string> want = {"regress||", "regress|reg2|-r 2-", "broken||"};
    EXPECT_EQ(dialogs_opened, want);
    ASSERT_EQ(port_.alerts().size(), 1u);
    EXPECT_NE(port_.alerts()[0].find("VIEWER_MSGBOX_COULD_NOT_OPEN_DIALOG\\tbroken"), std::string::npos);

    // while the graph editor is active, package and command links wait;
    // help still opens
    gui_state = 3;
    // Clearing the record leaves exactly one alert for each of the two links refused below.
    port_.take();
    wininfodf* w = view_new();
    EXPECT_EQ(view_open(&w, "net from here", -1), 0);
    w = view_new();
    EXPECT_EQ(view_open(&w, "orvel display 1", -1), 0);
    ASSERT_EQ(port_.alerts().size(), 2u);
    EXPECT_NE(port_.alerts()[1].find("VIEWER_MSGBOX_ORVEL_BUSY_EDITING_GRAPH"), std::string::npos);
    EXPECT_TRUE(port_.with_prefix("submit").empty());
    EXPECT_EQ(first_line(open("help other")), "The other page.");
    gui_state = 0;
}

// ---- The mouse -----------------------------------------------------------------------

TEST_F(TextWinViewer, ReleaseOnThePressedLinkFollowsIt)
{
    wininfodf* w = open("help links");
    // The page is not scrolled, so the line's number less 1 is also its visual row.
    const int32_t row = find_line(w, "first") - 1;
    ASSERT_GE(row, 0);
    const std::string line = line_text(w, row + 1);
    const int first = static_cast<int>(line.find("first")), second = static_cast<int>(line.find("second"));
    // press on one link, release on the other: nothing
    auto [x1, y1] = cell(w, first + 1, row);
    auto [x2, y2] = cell(w, second + 1, row);
    EXPECT_EQ(win_mouse_down(w, x1, y1), 0);
    EXPECT_EQ(w->linkline, row);
    // Links on a line are counted from 0, so the first link is 0 and the second is 1.
    EXPECT_EQ(w->linkindex, 0);
    win_mouse_up(w, 0, 0, x2, y2);
    EXPECT_EQ(current_label(w), "help links");
    // press and release on the same link: the link's page replaces this one
    win_mouse_down(w, x2, y2);
    EXPECT_EQ(w->linkindex, 1);
    win_mouse_up(w, 0, 0, x2, y2);
    EXPECT_EQ(current_label(w), "help other");
    EXPECT_EQ(w->selecting, 0);
    // A plain click loads the page into the Viewer that was clicked, so no second one appears.
    EXPECT_EQ(view_open_count(), 1);
}

TEST_F(TextWinViewer, ResultsLinksAndShiftReleaseOpenNewViewers)
{
    wininfodf* res = win_results();
    // The sizes are set by hand so that cell() gives known points for this window.
    res->lineheight = 10;
    res->charwidth = 10;
    res->leftmargin = 3;
    ASSERT_EQ(out_capture_begin(win_sink, res, 79), 0);
    out_ovtx("{help regress:regress}\n");
    out_capture_end();
    // The row of the last line, counted from 0. Lines already dropped still count in nlines and
    // have to be taken off: 12 lines with 2 dropped would give row 9.
    const int32_t row = res->nlines - 1 - win_dropped(res);
    auto [x, y] = cell(res, 2, row);
    win_mouse_down(res, x, y);
    win_mouse_up(res, 0, 0, x, y);
    ASSERT_EQ(view_open_count(), 1);
    EXPECT_EQ(current_label(view_first()), "help regress");

    // Shift: a new window although Viewers open as tabs, and the default stays
    port_.defaults_bool["viewerOpenTabbed"] = true;
    port_.take();
    win_mouse_down(res, x, y);
    // The second argument is the Shift state, the only difference from the plain click above.
    win_mouse_up(res, 1, 0, x, y);
    EXPECT_EQ(view_open_count(), 2);
    const std::vector<std::string> opens = port_.with_prefix("viewer-open");
    ASSERT_EQ(opens.size(), 1u);
    // The recorded call ends in 1 for a window of its own and in 0 for a tab.
    EXPECT_EQ(opens[0].back(), '1');  // a new window
    EXPECT_TRUE(port_.defaults_bool["viewerOpenTabbed"]);
}

TEST_F(TextWinViewer, HoverShowsTheLinksCommand)
{
    wininfodf* w = open("help links");
    w->viewon = 1;
    const int32_t row = find_line(w, "first") - 1;
    ASSERT_GE(row, 0);
    const int first = static_cast<int>(line_text(w, row + 1).find("first"));
    auto [x, y] = cell(w, first, row);
    port_.take();
    EXPECT_TRUE(win_mouse_hover(w, x, y));
    EXPECT_EQ(port_.with_prefix("status"), std::vector<std::string>{"status \"help regress\" 0"});
    EXPECT_EQ(port_.cursor, WIN_CURSOR_HAND);
    EXPECT_TRUE(view_hand_state);
    // Column 0 is on the word "See", outside both links, so the hand changes back to the arrow.
    auto [bx, by] = cell(w, 0, row);
    EXPECT_FALSE(win_mouse_hover(w, bx, by));
    EXPECT_EQ(port_.cursor, WIN_CURSOR_ARROW);
    EXPECT_FALSE(view_hand_state);
    // a busy window stays passive
    port_.cursor = WIN_CURSOR_WAIT;
    // This is the point that gave the hand above; with the wait cursor up it no longer does.
    EXPECT_FALSE(win_mouse_hover(w, x, y));
}

TEST_F(TextWinViewer, DragSelectsAndAClickSelectsNothing)
{
    wininfodf* w = open("help regress");
    auto [x0, y0] = cell(w, 2, 1);
    auto [x1, y1] = cell(w, 5, 3);
    win_mouse_down(w, x0, y0);
    win_mouse_drag(w, x1, y1);
    EXPECT_EQ(w->selecting, 1);
    // Selection lines count from 0, so they equal the visual rows 1 and 3 while the page is at its
    // top.
    EXPECT_EQ(w->selline0, 1);
    EXPECT_EQ(w->selline1, 3);
    EXPECT_EQ(w->selcol1, 5);
    win_mouse_up(w, 0, 0, x1, y1);
    // Releasing the button keeps the selection; the next press is what clears it.
    EXPECT_EQ(w->selecting, 1);
    win_mouse_down(w, x0, y0);
    EXPECT_EQ(w->selecting, 0);
    win_mouse_up(w, 0, 0, x0, y0);
    EXPECT_EQ(w->selecting, 0);
}

TEST_F(TextWinViewer, ViewerMenuCommands)
{
    wininfodf* w = open("help links");
    const int32_t row = find_line(w, "second") - 1;
    ASSERT_GE(row, 0);
    // the context menu's "open in new tab" follows the link under its click
    port_.defaults_bool["viewerOpenTabbed"] = true;
    auto [x, y] = cell(w, static_cast<int>(line_text(w, row + 1).find("second")), row);
    // Command 10 has no mouse position of its own and looks for the link at this stored point.
    w->menux = x;
    w->menuy = y;
    port_.take();
    view_command(w, 10);
    const std::vector<std::string> opens = port_.with_prefix("viewer-open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].back(), '0');  // a tab
    EXPECT_EQ(view_open_count(), 2);
    EXPECT_EQ(current_label(w), "help links");
    // contents in a new Viewer, then every other Viewer closes
    view_command(w, 9);
    EXPECT_EQ(view_open_count(), 3);
    view_command(w, 11);
    EXPECT_EQ(view_open_count(), 1);
    EXPECT_EQ(view_first(), w);
    // refresh keeps the page and where it was scrolled to
    w->topline = 1;
    view_command(w, 1002);
    EXPECT_EQ(w->topline, 1);
    // A refresh fills the page again without adding an entry to the history.
    EXPECT_EQ(w->history->last, 0);
    EXPECT_EQ(current_label(w), "help links");
}

TEST_F(TextWinViewer, AFailedRefreshKeepsThePage)
{
    // The name starts with "zz" so that, once the file is gone, the search that help falls back to
    // finds nothing either and the refresh has to fail.
    write("zzpage.ovhlp", "{ovtx}\nA page that goes away.\n");
    wininfodf* w = open("help other");
    ASSERT_EQ(view_open(&w, "help zzpage", -1), 1);
    remove((dir_ + "/zzpage.ovhlp").c_str());
    port_.take();
    view_refresh(w);
    const auto alerts = port_.alerts();
    // The search reports first, then the refresh itself.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[0].find("VIEWER_MSGBOX_NO_ENTRIES_FOUND_FMT\\tzzpage"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[1].find("\"Could not refresh.\""), std::string::npos) << alerts[1];
    EXPECT_EQ(first_line(w), "A page that goes away.");
    EXPECT_EQ(w->history->current, 1);
    // The mark must be cleared on failure too, not only after a refresh that worked.
    EXPECT_EQ(w->refreshing, 0);
    EXPECT_EQ(current_label(w), "help zzpage");
}

// ---- External links and menu topics --------------------------------------------------

TEST_F(TextWinViewer, BrowseOpensWebAddressesAndAsksForTheRest)
{
    view_browse("a b");
    view_browse("example.org/docs/x.html");
    port_.msgbox_answers = {1, 0};  // Cancel, then OK
    view_browse("ftp://example.org/f");
    view_browse("mailto:someone@example.org");
    view_browse("http://");
    const std::vector<std::pair<std::string, std::string>> want = {
        {"http://a%20b/", "<none>"},
        {"http://example.org/docs/x.html", "<none>"},
        {"mailto:someone@example.org", "<none>"},
    };
    EXPECT_EQ(opened, want);
    const auto alerts = port_.alerts();
    // Two questions, for ftp and mailto, and one refusal of an address with no host; the web
    // addresses were opened without asking.
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_NE(alerts[0].find("VIEWER_MSGBOX_CONFIRM_OPEN_LINK_FMT\\tftp://example.org/f"), std::string::npos);
    EXPECT_NE(alerts[2].find("\\\"http://\\\" is not a valid URL."), std::string::npos) << alerts[2];
}

TEST_F(TextWinViewer, MenuTopics)
{
    // the fixture has no help for contents: it is looked for as a keyword
    view_open_topic(1002);
    // A topic without a help page still opens a Viewer when the search finds something, as the
    // fake one does for "contents".
    ASSERT_EQ(view_open_count(), 1);
    EXPECT_EQ(current_label(view_first()), "search contents");
    while (key_ring_count() > 0) key_ring_pop();
    view_open_topic(1008);
    std::string typed;
    while (key_ring_count() > 0) {
        const int32_t k = key_ring_pop();
        // The ring can hold keys that are not characters, so only codes from 1 to 255 are
        // collected.
        if (k > 0 && k < 256) typed += static_cast<char>(k);
    }
    // The first twelve characters are exactly "update query"; whatever follows them is not
    // checked.
    EXPECT_EQ(typed.substr(0, 12), "update query");
}

TEST_F(TextWinViewer, ThePageBringsItsWindowForwardAndRetitlesItsMenuItem)
{
    wininfodf* w = open("help regress");
    const std::string n = std::to_string(w->number);
    EXPECT_EQ(port_.with_prefix("menu-add"), std::vector<std::string>{"menu-add \"help regress\""});
    // The 0 after the number is the plain way forward; the modal case below expects 1 in its
    // place.
    EXPECT_EQ(port_.with_prefix("show"), std::vector<std::string>{"show " + n + " 0"});
    // While a modal window is up the Viewer is ordered forward only when
    // hidden; the next page retitles the same item.
    port_.take();
    port_.modal_up = true;
    wininfodf* r = w;
    ASSERT_EQ(view_open(&r, "help other", -1), 1);
    EXPECT_EQ(r, w);
    EXPECT_EQ(port_.with_prefix("menu-"), std::vector<std::string>{"menu-title \"help other\""});
    const std::vector<std::string> shows = port_.with_prefix("show");
    ASSERT_FALSE(shows.empty());
    for (const std::string& c : shows) EXPECT_EQ(c, "show " + n + " 1");
}

TEST_F(TextWinViewer, RequestsWaitForTheOneRunning)
{
    wininfodf* w = open("help regress");
    // Setting the flag by hand plays a request still under way, so both calls must turn back
    // without touching the page.
    view_request_active = true;
    wininfodf* r = w;
    EXPECT_EQ(view_open(&r, "help other", -1), 0);
    // Mind the opposite results: for view_open a refusal is 0, for view_open_text it is 1.
    EXPECT_EQ(view_open_text("help other"), 1);
    EXPECT_NE(port_.alerts().back().find("VIEWER_MSGBOX_HELP_SYSTEM_BUSY_1"), std::string::npos);
    view_request_active = false;
    EXPECT_EQ(current_label(w), "help regress");
    // closing by name: the Window-menu item goes with the window
    port_.take();
    view_close_named("_all");
    EXPECT_EQ(view_open_count(), 0);
    // One Viewer was open, so exactly one menu item has to go.
    EXPECT_EQ(port_.with_prefix("menu-remove").size(), 1u);
}

}  // namespace

// The Viewer's pages of the package and update commands on the recording
// port, over a package site in a scratch folder: net pages (links instead
// of typed instructions, installs only from a link of a net page, the
// site of each page, a move between sites kept as a "from"), ado pages
// (uninstall only from an ado page, the listing made again when shown),
// the help file of a package on its site, files shown as pages, news,
// search and update pages, the code and the way back after a failure, and
// downloaded command links (from a site, a package, a search engine or a
// file from the web) that ask before they run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "core/out_record.h"
#include "core/output.h"
#include "core/startup.h"
#include "fileio/cmd/net_state.h"
#include "fileio/pkg/net_site.h"
#include "help/text_port_record.h"
#include "help/viewer/view_mouse.h"
#include "help/viewer/view_windows.h"
#include "help/viewer_port.h"
#include "help/win_sink.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "interp/sys/searchpath.h"
#include "support/loopback_server.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

struct page_link {
    std::string text;    // what the link shows
    std::string target;  // what it asks for
    int kind = 0;
    int32_t line = 0;    // 1-based
    int column = 0;
};

class ViewerPages : public WithCommands<InterpTest> {
protected:
    static void SetUpTestSuite()
    {
        WithCommands<InterpTest>::SetUpTestSuite();
        if (win_global(WIN_GLOBAL_VIEWER)->kind != WIN_KIND_VIEWER) win_create_buffers();
    }

    void SetUp() override
    {
        WithCommands<InterpTest>::SetUp();
        root_ = temp_path("viewer-pages");
        mkdir(root_.c_str(), 0700);
        site_ = root_ + "/site";
        plus_ = root_ + "/plus";
        mkdir(plus_.c_str(), 0700);
        write("site/orvel.toc", "v 3\nd The scratch site\nd Try {orvel display 1:this command}\n"
                                "t sub The sub folder\np xyz The xyz package\n");
        write("site/sub/orvel.toc", "d The sub folder\n");
        write("site/xyz.pkg", "v 3\nd xyz: a package\nd {orvel erase x:erase it}\nf xyz.ado\nf xyz.ovhlp\n");
        write("site/xyz.ado", "program xyz\nend\n");
        write("site/xyz.ovhlp", "{ovtx}\nHelp of {bf:xyz}, {orvel display 2:an example}\n{trelmcmd x = 2:in Trelm}\n");
        write("site/old.ovhlp", ".h xyz\n");
        net_st() = net_state{};
        prog_adopath_init();
        ASSERT_EQ(path_sysdir_set("PLUS", plus_.c_str()), 0);
        port_.defaults_bool["viewerOpenTabbed"] = false;
        // Pages are asked for while the engine waits at its prompt; a line
        // an earlier test typed leaves it marked busy.
        engine_busy = 0;
    }

    void TearDown() override
    {
        view_request_active = false;
        view_close_named("_all");
        for (wininfodf* w : std::vector<wininfodf*>(win_viewers().begin(), win_viewers().end())) view_free(w);
        net_st() = net_state{};
        prog_adopath_forget();
        std::string rm = "rm -rf '" + root_ + "'";
        ASSERT_EQ(system(rm.c_str()), 0);
        WithCommands<InterpTest>::TearDown();
    }

    void write(const std::string& name, const std::string& text)
    {
        const std::string path = root_ + "/" + name;
        const size_t slash = path.find_last_of('/');
        std::string dir = path.substr(0, slash);
        mkdir(dir.c_str(), 0700);
        std::ofstream(path) << text;
    }

    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

    // Opens text in the Viewer w (a new one when null); the Viewer it went to.
    wininfodf* open(const std::string& text, wininfodf* w = nullptr, int kind = -1)
    {
        if (!w) w = view_new();
        EXPECT_EQ(view_open(&w, text.c_str(), kind), 1) << text << "\n" << testing::PrintToString(port_.alerts());
        return w;
    }

    static std::string line_text(wininfodf* w, int32_t n)
    {
        int32_t len = 0;
        const uint8_t* rec = win_line(w, n, &len);
        if (!rec) return "<none>";
        char buf[600];
        out_record_plain_text(rec, buf, sizeof buf);
        return buf;
    }
    // The page's text, lines joined by newlines, trailing blanks dropped
    // and the cuts of long paths undone.
    static std::string page(wininfodf* w)
    {
        std::string all;
        for (int32_t n = 1; n <= w->nlines; ++n) {
            std::string t = line_text(w, n);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            all += t + "\n";
        }
        return unbroken(all);
    }
    static std::vector<page_link> links(wininfodf* w)
    {
        std::vector<page_link> out;
        for (int32_t n = 1; n <= w->nlines; ++n) {
            int32_t len = 0;
            const uint8_t* rec = win_line(w, n, &len);
            if (!rec) continue;
            const std::string text = line_text(w, n);
            int last = -1;
            for (int pos = 0; pos < static_cast<int>(text.size()); ++pos) {
                int index = 0, type = 0;
                const uint8_t* link = out_line_link_at(rec + 12, pos, &index);
                if (!link) continue;
                if (index == last) {
                    out.back().text += text[static_cast<size_t>(pos)];
                    continue;
                }
                last = index;
                const char* target = out_link_fields(link, &type);
                out.push_back({std::string(1, text[static_cast<size_t>(pos)]), target, type, n, pos});
            }
        }
        return out;
    }
    static const page_link* find_link(const std::vector<page_link>& all, const std::string& text)
    {
        for (const page_link& l : all)
            if (l.text == text) return &l;
        return nullptr;
    }
    static std::string current_label(wininfodf* w)
    {
        char label[600];
        view_page_label(w, label, sizeof label);
        return label;
    }
    static const lprojpage& shown(wininfodf* w) { return w->history->page[w->history->current]; }

    viewer_port port_;
    textwin_port_guard guard_{&port_};
    std::string root_, site_, plus_;
};

TEST_F(ViewerPages, NetPagesLinkAndInstallOnlyFromANetPage)
{
    wininfodf* w = open("net from \"" + site_ + "\"");
    std::string text = page(w);
    EXPECT_NE(text.find("The scratch site"), std::string::npos) << text;
    EXPECT_NE(text.find("click here to return to the previous screen"), std::string::npos) << text;
    auto all = links(w);
    const page_link* xyz = find_link(all, "xyz");
    ASSERT_NE(xyz, nullptr) << text;
    EXPECT_EQ(xyz->target, "describe xyz");
    EXPECT_EQ(xyz->kind, 15);
    const page_link* back = find_link(all, "click here to return to the previous screen");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->kind, 11);

    // a move to a subfolder is kept as the "from" of the folder reached
    open("net cd sub", w);
    EXPECT_EQ(std::string(shown(w).target), "from \"" + site_ + "/sub\"");
    EXPECT_NE(page(w).find("The sub folder"), std::string::npos);
    EXPECT_EQ(net_st().site, site_ + "/sub");
    // going back to a page goes back to its site, read again at next use
    view_back(w);
    EXPECT_EQ(net_st().site, site_);
    EXPECT_FALSE(net_st().loaded);

    // a description offers links, not instructions to type
    open("net describe xyz", w);
    text = page(w);
    EXPECT_EQ(text.find("(type net install"), std::string::npos) << text;
    all = links(w);
    const page_link* install = find_link(all, "click here to install");
    ASSERT_NE(install, nullptr) << text;
    EXPECT_EQ(install->target, "install xyz.pkg");
    EXPECT_EQ(install->kind, 15);
    const page_link* help = find_link(all, "xyz.ovhlp");
    ASSERT_NE(help, nullptr) << text;
    EXPECT_EQ(help->target, "\"" + site_ + "/xyz.ovhlp\"");
    EXPECT_EQ(help->kind, 18);

    // the install link of a page that is not a net page only describes
    wininfodf* elsewhere = open("net install xyz.pkg");
    EXPECT_NE(page(elsewhere).find("click here to install"), std::string::npos);
    EXPECT_FALSE(exists(plus_ + "/x/xyz.ado"));
    // followed on the description, it installs
    win_mouse_down(w, w->leftmargin + install->column * w->charwidth + 1,
                   (install->line - 1 - w->topline) * w->lineheight + 1);
    win_mouse_up(w, 0, 0, w->leftmargin + install->column * w->charwidth + 1,
                 (install->line - 1 - w->topline) * w->lineheight + 1);
    text = page(w);
    EXPECT_NE(text.find("installation complete."), std::string::npos) << text;
    EXPECT_TRUE(exists(plus_ + "/x/xyz.ado"));
    EXPECT_TRUE(exists(plus_ + "/orvel.trk"));
}

TEST_F(ViewerPages, AChangedFileOffersTheWaysOut)
{
    run(("net install xyz, from(\"" + site_ + "\")").c_str());
    write("plus/x/xyz.ado", "* mine\n");
    wininfodf* w = open("net from \"" + site_ + "\"");
    open("net describe xyz", w);
    open("net install xyz.pkg", w);
    const std::string text = page(w);
    const std::string dest = plus_ + "/x/xyz.ado";
    for (const std::string& line : {"the following files already exist and are different:\n    " + dest + "\n",
                                    std::string("no files installed or copied\n"), std::string("r(602);")})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    const auto all = links(w);
    struct {
        std::string text, target;
        int kind;
    } want[] = {
        {dest, "dir, find(\"xyz.ado\")", 16},
        {"Forget it", "", 11},
        {"Look for an already-installed package of the same name", "dir, find(\"xyz\")", 16},
        {"Force installation replacing already-installed files", "install xyz, replace", 15},
    };
    for (const auto& l : want) {
        const page_link* got = find_link(all, l.text);
        if (!got && l.text == dest) {
            // a long path goes on on the next line: its first piece
            for (const page_link& p : all)
                if (p.target == l.target && dest.compare(0, p.text.size(), p.text) == 0) got = &p;
        }
        ASSERT_NE(got, nullptr) << l.text << "\n" << text;
        EXPECT_EQ(got->kind, l.kind) << l.text;
        if (l.kind != 11) EXPECT_EQ(got->target, l.target);
    }
    std::ifstream mine(dest);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "* mine\n");
    // the last way out, followed from this page, replaces the file
    open("net install xyz, replace", w);
    EXPECT_NE(page(w).find("the following files will be replaced:"), std::string::npos) << page(w);
    std::ifstream now(dest);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(now), {}), "program xyz\nend\n");
}

TEST_F(ViewerPages, SearchPagesShowTheEnginesAnswer)
{
    const auto http = [](const std::string& body) {
        return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    one_shot_server engine(std::vector<std::string>{http("found {orvel display 4:a command} here\n"),
                                                    http("++ 459 passed over\r\nthe engine says {bf:no}\n")});
    const std::string at = ", engine(" + engine.url("") + ")";
    wininfodf* w = open("net search kw" + at);
    std::string text = page(w);
    EXPECT_NE(text.find("found a command here"), std::string::npos) << text;
    const auto all = links(w);
    const page_link* cmd = find_link(all, "a command");
    ASSERT_NE(cmd, nullptr) << text;
    EXPECT_EQ(cmd->kind, 22);
    // an engine's refusal is its code
    open("net search other" + at, w);
    text = page(w);
    EXPECT_NE(text.find("the engine says no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("r(459);"), std::string::npos) << text;
    EXPECT_EQ(text.find("passed over"), std::string::npos) << text;
}

TEST_F(ViewerPages, DownloadedCommandLinksAskBeforeTheyRun)
{
    // on the site's page, the package's page and its help file, a command
    // link of the downloaded text asks first; the pages' own links do not
    struct {
        std::string request, link, command;
    } cases[] = {
        {"net from \"" + site_ + "\"", "this command", "display 1"},
        {"net describe xyz", "erase it", "erase x"},
        {"rnethelp \"" + site_ + "/xyz.ovhlp\"", "an example", "display 2"},
        {"rnethelp \"" + site_ + "/xyz.ovhlp\"", "in Trelm", "x = 2"},
    };
    wininfodf* w = nullptr;
    for (const auto& c : cases) {
        w = open(c.request, w);
        const auto all = links(w);
        const page_link* l = find_link(all, c.link);
        ASSERT_NE(l, nullptr) << c.request << "\n" << page(w);
        EXPECT_EQ(l->kind, c.link == "in Trelm" ? 24 : 22) << c.request;
        port_.take();
        port_.msgbox_answers = {1};  // Cancel
        const int x = w->leftmargin + l->column * w->charwidth + 1;
        const int y = (l->line - 1 - w->topline) * w->lineheight + 1;
        win_mouse_down(w, x, y);
        win_mouse_up(w, 0, 0, x, y);
        const auto alerts = port_.alerts();
        ASSERT_EQ(alerts.size(), 1u) << c.request;
        EXPECT_NE(alerts[0].find("VIEWER_MSGBOX_CONFIRM_EXECUTE_COMMAND_FMT_1\\t" + c.command), std::string::npos)
            << alerts[0];
        EXPECT_TRUE(port_.with_prefix("submit").empty()) << c.request;
    }
    // OK runs it
    const auto all = links(w);
    const page_link* l = find_link(all, "an example");
    ASSERT_NE(l, nullptr);
    port_.msgbox_answers = {0};
    const int x = w->leftmargin + l->column * w->charwidth + 1;
    const int y = (l->line - 1 - w->topline) * w->lineheight + 1;
    win_mouse_down(w, x, y);
    win_mouse_up(w, 0, 0, x, y);
    EXPECT_EQ(port_.with_prefix("submit"), std::vector<std::string>{"submit display 2"});
}

TEST_F(ViewerPages, FilesFromTheWebAskBeforeTheirCommandsRun)
{
    const std::string body = "{orvel display 3:go}\n";
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    one_shot_server web(reply);
    write("mine.ovtx", body);
    // the same text: a file of the user's runs its command at once, one
    // from the web only once confirmed
    struct {
        std::string file;
        int kind;
    } cases[] = {{root_ + "/mine.ovtx", 21}, {web.url("/page.ovtx"), 22}};
    for (const auto& c : cases) {
        wininfodf* w = open("view \"" + c.file + "\"");
        const auto all = links(w);
        const page_link* go = find_link(all, "go");
        ASSERT_NE(go, nullptr) << c.file << "\n" << page(w);
        EXPECT_EQ(go->kind, c.kind) << c.file;
        EXPECT_EQ(go->target, "display 3");
    }
    EXPECT_EQ(web.request().rfind("GET /page.ovtx HTTP/1.0\r\n", 0), 0u) << web.request();
}

TEST_F(ViewerPages, AdoPagesUninstallOnlyFromAnAdoPage)
{
    run(("net install xyz, from(\"" + site_ + "\")").c_str());
    ASSERT_TRUE(exists(plus_ + "/x/xyz.ado"));
    wininfodf* w = open("ado dir");
    std::string text = page(w);
    EXPECT_NE(text.find("[1] package xyz from " + site_), std::string::npos) << text;
    auto all = links(w);
    const page_link* describe = find_link(all, "xyz: a package");
    ASSERT_NE(describe, nullptr) << text;
    EXPECT_EQ(describe->target, "describe [*1]");
    EXPECT_EQ(describe->kind, 16);

    open("ado " + describe->target, w);
    all = links(w);
    const page_link* rm = find_link(all, "(click here to uninstall)");
    ASSERT_NE(rm, nullptr) << page(w);
    EXPECT_EQ(rm->target, "uninstall [*1]");
    EXPECT_EQ(rm->kind, 10);
    const std::string adorm = "adorm " + rm->target;

    // asked first; from a page that is not an ado page it only lists
    port_.take();
    wininfodf* elsewhere = open(adorm);
    EXPECT_EQ(port_.alerts().size(), 1u);
    EXPECT_NE(port_.alerts()[0].find("VIEWER_MSGBOX_CONFIRM_UNINSTALL_PACKAGE"), std::string::npos);
    EXPECT_TRUE(exists(plus_ + "/x/xyz.ado"));
    EXPECT_NE(page(elsewhere).find("[1] package xyz"), std::string::npos) << page(elsewhere);
    // Cancel leaves the page as it was
    port_.msgbox_answers = {1};
    wininfodf* r = w;
    EXPECT_EQ(view_open(&r, adorm.c_str(), -1), 0);
    EXPECT_TRUE(exists(plus_ + "/x/xyz.ado"));
    // OK on the ado page uninstalls
    open(adorm, w);
    EXPECT_NE(page(w).find("(package uninstalled)"), std::string::npos) << page(w);
    EXPECT_FALSE(exists(plus_ + "/x/xyz.ado"));
    // the listing is made again when it is shown again
    view_back(w);
    view_back(w);
    EXPECT_EQ(shown(w).kind, 16);
    EXPECT_EQ(page(w).find("[1] package xyz"), std::string::npos) << page(w);
}

TEST_F(ViewerPages, FailuresEndWithTheirCodeAndTheWayBack)
{
    struct {
        std::string request, says;
        int rc;
        bool silent;  // a word the command does not know says nothing more
    } cases[] = {
        // the scratch folder's path is as long as the checkout's, so the
        // message is matched on the words after it, wherever the line breaks
        {"net from \"" + root_ + "/none\"", "either\n  1)  does not exist or", 601, false},
        {"net from relative", "relative is not an absolute path or a URL", 198, false},
        {"net cd", "The file or URL specified, <nothing>, is invalid", 198, false},
        {"net nonsense", "", 198, true},
        {"ado uninstall xyz", "", 198, true},
        {"rnethelp \"" + site_ + "/none.ovhlp\"", "display remote help file", 601, false},
        {"update doc", "invalid syntax", 198, false},
    };
    for (const auto& c : cases) {
        wininfodf* w = open(c.request);
        const std::string text = page(w);
        EXPECT_NE(text.find(c.says), std::string::npos) << c.request << "\n" << text;
        const std::string code = "r(" + std::to_string(c.rc) + ");";
        EXPECT_NE(text.find(code), std::string::npos) << c.request << "\n" << text;
        if (c.silent) EXPECT_EQ(text.find("invalid syntax"), std::string::npos) << c.request << "\n" << text;
        const auto all = links(w);
        const page_link* back = find_link(all, "click here to return to the previous screen");
        ASSERT_NE(back, nullptr) << c.request;
        EXPECT_EQ(back->kind, 11);
        if (c.request.compare(0, 6, "update") != 0) {
            // a link to the code's explanation
            const page_link* why = find_link(all, code);
            ASSERT_NE(why, nullptr) << c.request << "\n" << text;
            EXPECT_EQ(why->target, "r(" + std::to_string(c.rc) + ")");
            EXPECT_EQ(why->kind, 14);
        }
    }
}

TEST_F(ViewerPages, SitesOfPagesWrapAfterTwenty)
{
    wininfodf* w = nullptr;
    for (int i = 1; i <= 21; ++i) {
        const std::string name = "s" + std::to_string(i);
        write(name + "/orvel.toc", "d Site " + std::to_string(i) + "\n");
        w = open("net from \"" + root_ + "/" + name + "\"", w);
        EXPECT_EQ(shown(w).pkgstate, static_cast<uint32_t>((i - 1) % 20 + 2)) << i;
    }
    // the same site again takes no new slot
    open("net", w);
    EXPECT_EQ(shown(w).pkgstate, 2u);
    EXPECT_EQ(net_st().site_history[0], root_ + "/s21");
    // an earlier page's site becomes current, to be read again
    view_back(w);
    view_back(w);
    EXPECT_EQ(net_st().site, root_ + "/s20");
    EXPECT_EQ(net_st().site_newest, 19);
    EXPECT_FALSE(net_st().loaded);
}

TEST_F(ViewerPages, RemoteHelpFollowsARedirect)
{
    wininfodf* w = open("rnethelp \"" + site_ + "/old.ovhlp\"");
    const std::string text = page(w);
    const std::vector<std::string> lines = {
        "display remote help file",
        site_ + "/old.ovhlp redirects to " + site_ + "/xyz.ovhlp",
        // the note is a paragraph of its own
        "Note:  Some links below may not work because you have not yet chosen to install this package.\n\n\n" +
            site_ + "/xyz.ovhlp:\n",
        "Help of xyz, an example",
        "(remote file ends)",
        "(click here to return to the previous screen)",
    };
    size_t at = 0;
    for (const std::string& l : lines) {
        const size_t found = text.find(l, at);
        ASSERT_NE(found, std::string::npos) << l << "\n" << text;
        at = found + l.size();
    }
    EXPECT_EQ(text.find(".h xyz"), std::string::npos);
    EXPECT_EQ(current_label(w), "rnethelp \"" + site_ + "/old.ovhlp\"");
}

TEST_F(ViewerPages, FilesShownAsPages)
{
    write("t.hlp", "{ovtx}\n{bf:bold} text\n");
    write("t.txt", "{bf:bold} text\n");
    write("ado/tt.ovhlp", "{ovtx}\nfound {bf:along} the path\n");
    mac_set("S_ADO", (root_ + "/ado/").c_str());
    const std::string hlp = root_ + "/t.hlp", txt = root_ + "/t.txt";
    struct {
        std::string request, shows;
    } cases[] = {
        {"\"" + hlp + "\"", "bold text"},
        {"\"" + txt + "\"", "{bf:bold} text"},
        {"\"" + txt + "\", ovtx", "bold text"},
        {"\"" + hlp + "\", help asis", "{ovtx}\n{bf:bold} text"},
        {"tt.ovhlp, adopath", "found along the path"},
    };
    for (const auto& c : cases) {
        wininfodf* w = open("view " + c.request);
        EXPECT_NE(page(w).find(c.shows), std::string::npos) << c.request << "\n" << page(w);
        EXPECT_EQ(page(w).find("request was:"), std::string::npos) << c.request;
    }
    // a request that cannot be shown is echoed before its message
    struct {
        std::string request, message;
        int rc;
    } bad[] = {
        {"\"" + txt + "\", nonsense", "invalid syntax", 198},
        {"\"" + root_ + "/none.txt\"", "not found", 601},
        {"none.ovhlp, adopath", "not found", 601},
    };
    for (const auto& c : bad) {
        wininfodf* w = open("view " + c.request);
        const std::string text = page(w);
        const size_t echo = text.find("request was:\n\nview " + c.request);
        ASSERT_NE(echo, std::string::npos) << text;
        EXPECT_NE(text.find(c.message, echo), std::string::npos) << text;
        EXPECT_NE(text.find("r(" + std::to_string(c.rc) + ");"), std::string::npos) << text;
    }
    mac_drop("S_ADO");
}

TEST_F(ViewerPages, NewsPageHasNoWayBack)
{
    const char* old = std::getenv("ORVEL_SITE");
    const std::string keep = old ? old : "";
    setenv("ORVEL_SITE", site_.c_str(), 1);
    net_site_reset();
    wininfodf* w = open("news");
    EXPECT_NE(page(w).find("(no news)"), std::string::npos) << page(w);
    write("site/orvelnews.ovtx", "{bf:Fresh} from the site\n");
    open("news", w);
    const std::string text = page(w);
    EXPECT_NE(text.find("Fresh from the site"), std::string::npos) << text;
    EXPECT_EQ(text.find("click here to return"), std::string::npos) << text;
    EXPECT_EQ(shown(w).kind, 20);
    if (old) setenv("ORVEL_SITE", keep.c_str(), 1);
    else unsetenv("ORVEL_SITE");
    net_site_reset();
}

TEST_F(ViewerPages, UpdatePagesOfferLinks)
{
    wininfodf* w = open("update");
    std::string text = page(w);
    EXPECT_NE(text.find("Update status"), std::string::npos) << text;
    EXPECT_EQ(text.find("(or type -update"), std::string::npos) << text;
    const auto all = links(w);
    bool update_link = false;
    for (const page_link& l : all) update_link |= l.kind == 17;
    EXPECT_TRUE(update_link) << text;
    EXPECT_NE(find_link(all, "click here to return to the previous screen"), nullptr) << text;

    open("update swap", w);
    text = page(w);
    EXPECT_NE(text.find("update swap has been deprecated because the operation is no longer necessary."),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("r("), std::string::npos) << text;
}

}  // namespace

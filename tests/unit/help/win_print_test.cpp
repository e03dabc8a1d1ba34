// Printing a text window: the renderer's steps on a recording print
// context (header, lines, footer, logo, session failures), one printed line
// in its pens and faces, and the entry points that hand a job to the port.
#include "help/win_print.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/settings.h"
#include "rendered_lines.h"
#include "help/text_port_record.h"
#include "support/scratch_prefs.h"
#include "support/setting_guard.h"

namespace {

// %g drops trailing zeros, so 24.0 is written as "24" and the expected traces can hold short whole
// numbers.
std::string pt_num(double v)
{
    char b[32];
    snprintf(b, sizeof b, "%g", v);
    return b;
}

std::string pt_quoted(const char* p, int32_t n)
{
    std::string s = "\"";
    for (int32_t i = 0; i < n; ++i) {
        // Without the cast a plain char may be negative: the byte E6 would be -26, count as below
        // 32 and be written as an escape. As unsigned it is 230 and passes through, which keeps
        // UTF-8 text readable in the traces.
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c < 32) {
            char b[8];
            snprintf(b, sizeof b, "\\x%02x", c);
            s += b;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + "\"";
}

// Writes down every request; the session's calls answer from a script.
class recording_print_context : public prn_context {
public:
    std::vector<std::string> calls;
    // Return codes for the coming calls, one queue per request. Each call takes the front one and
    // an empty queue answers 0, so a test lists just the calls up to the one that should fail.
    std::deque<int32_t> begin_document_rc, begin_page_rc, graphics_rc, end_page_rc;
    prn_rect area{36, 36, 540, 720};
    double logo_w = 144, logo_h = 48;

    int32_t begin_document() override { return answer("begin-document", begin_document_rc); }
    int32_t begin_page() override { return answer("begin-page", begin_page_rc); }
    int32_t page_graphics() override { return answer("graphics", graphics_rc); }
    int32_t end_page() override { return answer("end-page", end_page_rc); }
    int32_t end_document() override
    {
        calls.push_back("end-document");
        return 0;
    }
    prn_rect printable() override { return area; }
    void scale(double sx, double sy) override { calls.push_back("scale " + pt_num(sx) + "," + pt_num(sy)); }
    void translate(double dx, double dy) override { calls.push_back("translate " + pt_num(dx) + "," + pt_num(dy)); }
    void set_color(uint32_t r, uint32_t g, uint32_t b) override
    {
        calls.push_back("color " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
    }
    // Hands back the face that was set before, starting from 0. The expected traces show the
    // renderer returning to face 0 after a run in another face, so a wrong answer here would
    // change them.
    int set_face(int f) override
    {
        calls.push_back("face " + std::to_string(f));
        const int previous = face;
        face = f;
        return previous;
    }
    void draw_text(double x, double y, const char* bytes, int32_t len) override
    {
        calls.push_back("text " + pt_num(x) + "," + pt_num(y) + " " + pt_quoted(bytes, len));
    }
    void stroke(double x0, double y0, double x1, double y1) override
    {
        calls.push_back("stroke " + pt_num(x0) + "," + pt_num(y0) + "-" + pt_num(x1) + "," + pt_num(y1));
    }
    void draw_label(const std::string& text, prn_rect r, double size, bool centred) override
    {
        calls.push_back("label " + pt_num(size) + (centred ? " centred " : " left ") + rect(r) + " \"" + text + "\"");
    }
    // A fixed text, so that the footer can be compared word for word.
    std::string date_time_text() override { return "Friday, 1 May 2026 at 09:30"; }
    bool logo_size(double* w, double* h) override
    {
        *w = logo_w;
        *h = logo_h;
        // A width of zero or less reports that there is no logo.
        return logo_w > 0;
    }
    void draw_logo(prn_rect r) override { calls.push_back("logo " + rect(r)); }

    // Returns the requests so far and leaves the list empty, so a later comparison sees just what
    // was added since.
    std::vector<std::string> take()
    {
        std::vector<std::string> v;
        v.swap(calls);
        return v;
    }

private:
    int face = 0;
    int32_t answer(const char* what, std::deque<int32_t>& script)
    {
        // The request is written down before its code is looked up, so a call that fails is part
        // of the trace too.
        calls.push_back(what);
        if (script.empty()) return 0;
        const int32_t rc = script.front();
        script.pop_front();
        return rc;
    }
    static std::string rect(prn_rect r) { return pt_num(r.x) + "," + pt_num(r.y) + " " + pt_num(r.w) + "x" + pt_num(r.h); }
};

// Stands for the view that renders when a job has no print context; it notes the code it is given
// and draws nothing.
class recording_print_view : public prn_view {
public:
    std::vector<std::string> calls;
    void render(const uint8_t*, int32_t code) override { calls.push_back("render " + std::to_string(code)); }
};

class TextWinPrint : public ::testing::Test {
protected:
    recording_print_context ctx;
    recording_print_view view;
    wiprinterdf p;

    void SetUp() override
    {
        p.view = &view;
        p.print_info = &ctx;
        p.paper_height = 792;
        p.lineheight = 12;
        p.charwidth = 7;
        p.line_offset = 2;
        // Beginning a page counts this up, so the first footer says "Page 1".
        p.page = 0;
        snprintf(p.title, sizeof p.title, "Results");
        snprintf(p.user, sizeof p.user, "ann");
        // Pens as the colour print scheme has them.
        p.pens[1] = {0, 0, 0, 0, {}, 1, 0};
        p.pens[2] = {0, 0, 0, 0, {}, 0, 0};
        p.pens[3] = {0, 255, 255, 0, {}, 0, 0};  // red 0, blue 255, green 255
        p.pens[4] = {255, 0, 0, 0, {}, 1, 0};
        // In the member order spelled out for pen 3, the second value is blue, not green.
        p.pens[6] = {0, 255, 0, 0, {}, 0, 1};
    }
};

TEST_F(TextWinPrint, APageHasItsHeaderLinesFooterAndLogo)
{
    p.header_footer = 1;
    p.logo = 1;
    rendered_lines l("{res}abc\n{txt}de\n");
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_DOCUMENT), 0);
    // Scaling by 1,-1 and then moving by -792 maps y to 792 - y. From there on y grows downwards
    // from the top of the paper, which the line positions rely on.
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE), 0);
    EXPECT_EQ(prn_render_cb(&p, l[0], PRN_LINE), 0);
    EXPECT_EQ(prn_render_cb(&p, l[1], PRN_LINE), 0);
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_END_PAGE), 0);
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_END_DOCUMENT), 0);
    // The printable area runs from y 36 to 36 + 720 = 756. The header takes its top 18 units, the
    // footer starts at 756 - 18 = 738, and the logo of 144x48 is drawn at half size, so it starts
    // at 756 - 24 = 732.
    const std::vector<std::string> expected = {
        "begin-document",
        "begin-page",
        "graphics",
        "scale 1,-1",
        "translate 0,-792",
        "label 9 left 36,36 540x18 \"Results   WININFO_PROJECT_LBL_USER ann   \"",
        // Line 0 of the page, two lines below the top: pen 1 is bold.
        "color 0,0,0",
        "face 1",
        "text 0,24 \"abc\"",
        "face 0",
        "color 0,0,0",
        "text 0,36 \"de\"",
        "label 9 centred 36,738 540x18 \"Friday, 1 May 2026 at 09:30   Page 1\"",
        "logo 36,732 72x24",
        "end-page",
        "end-document",
    };
    EXPECT_EQ(ctx.calls, expected);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(TextWinPrint, TheHeaderShowsOnlyTheTextsThatAreSet)
{
    // The title and the user each bring three blanks after them and the project does not, so a
    // title on its own ends in blanks. A text that is empty leaves out its label as well.
    struct {
        const char *title, *user, *project, *expected;
    } cases[] = {
        {"", "", "", ""},
        {"T", "", "", "T   "},
        {"", "", "P", "WININFO_PROJECT_LBL_PROJECT P"},
        {"T", "U", "P", "T   WININFO_PROJECT_LBL_USER U   WININFO_PROJECT_LBL_PROJECT P"},
    };
    for (const auto& c : cases) {
        snprintf(p.title, sizeof p.title, "%s", c.title);
        snprintf(p.user, sizeof p.user, "%s", c.user);
        snprintf(p.project, sizeof p.project, "%s", c.project);
        EXPECT_EQ(prn_header_text(&p), c.expected);
    }
}

TEST_F(TextWinPrint, WithoutTheHeaderFlagNeitherHeaderNorFooterButLinesAndLogo)
{
    p.header_footer = 0;
    p.logo = 1;
    rendered_lines l("{txt}de\n");
    prn_render_cb(&p, nullptr, PRN_BEGIN_DOCUMENT);
    prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE);
    prn_render_cb(&p, l[0], PRN_LINE);
    prn_render_cb(&p, nullptr, PRN_END_PAGE);
    // The line is still drawn at y 24 and the logo at y 732: leaving out the header and footer
    // frees no room for either.
    const std::vector<std::string> expected = {
        "begin-document", "begin-page", "graphics",          "scale 1,-1", "translate 0,-792",
        "color 0,0,0",    "text 0,24 \"de\"", "logo 36,732 72x24", "end-page",
    };
    EXPECT_EQ(ctx.calls, expected);
}

TEST_F(TextWinPrint, LineNumbersEndAColumnBeforeTheTextAndOnlyWithTheirFlag)
{
    rendered_lines l("{txt}12\n{txt}text\n");
    // The text starts at 5 * 7 = 35. The two digits of "12" end one blank column before it and so
    // start at column 2, or x 14.
    p.col_offset = 5;
    prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE);
    // Drops the requests made by beginning the page, which are not compared here.
    ctx.take();
    // With the flag at 0 the number request draws nothing and the text lands on y 24. With 1,
    // number and text share y 36, the next line down.
    for (uint8_t flag : {0, 1}) {
        p.line_numbers = flag;
        prn_render_cb(&p, l[0], PRN_LINE_NUMBER);
        prn_render_cb(&p, l[1], PRN_LINE);
    }
    // Columns 2-3 hold the number, column 4 stays blank, the text starts at 5;
    // the number does not count as a line.
    const std::vector<std::string> expected = {
        "color 0,0,0", "text 35,24 \"text\"", "color 0,0,0", "text 14,36 \"12\"", "color 0,0,0", "text 35,36 \"text\"",
    };
    EXPECT_EQ(ctx.calls, expected);
}

TEST_F(TextWinPrint, SessionFailuresSkipTheRestButTheDocumentStillEnds)
{
    rendered_lines l("{txt}de\n");
    struct {
        const char* what;
        int32_t doc_rc, page_rc, graphics_rc;
        std::vector<std::string> expected;
    } cases[] = {
        {"beginning the document", 5, 0, 0, {"begin-document", "end-document"}},
        {"beginning a page", 0, 6, 0, {"begin-document", "begin-page", "end-document"}},
        {"getting the page's context", 0, 0, 7, {"begin-document", "begin-page", "graphics", "end-document"}},
    };
    // A new context per case, because the open page and the scripted codes belong to it. The
    // printer record is shared, so its error has to be cleared by hand or the first failure would
    // carry over into the next case.
    for (auto& c : cases) {
        recording_print_context fresh;
        fresh.begin_document_rc = {c.doc_rc};
        fresh.begin_page_rc = {c.page_rc};
        fresh.graphics_rc = {c.graphics_rc};
        p.print_info = &fresh;
        p.error = 0;
        p.header_footer = 1;
        p.logo = 1;
        p.line_numbers = 1;
        EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_DOCUMENT), c.doc_rc ? 1 : 0) << c.what;
        // Fails in all three cases: either the document had already failed, or this is the step
        // that does.
        EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE), 1) << c.what;
        // A line number and the end of a page answer 0 even after a failure, while a line and
        // another page answer 1. None of them reaches the context any more, as the expected calls
        // show.
        EXPECT_EQ(prn_render_cb(&p, l[0], PRN_LINE_NUMBER), 0) << c.what;
        EXPECT_EQ(prn_render_cb(&p, l[0], PRN_LINE), 1) << c.what;
        EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE), 1) << c.what;
        EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_END_PAGE), 0) << c.what;
        EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_END_DOCUMENT), 0) << c.what;
        // Just one of the three codes is nonzero in each case, so the sum is that code, for
        // example 0 + 6 + 0 = 6.
        EXPECT_EQ(p.error, c.doc_rc + c.page_rc + c.graphics_rc) << c.what;
        EXPECT_EQ(fresh.calls, c.expected) << c.what;
    }
}

TEST_F(TextWinPrint, APageThatFailsToEndStaysOpenSoNoSecondOneBegins)
{
    // One scripted failure: the first end of a page gets 9 and the second, with the queue empty,
    // gets 0.
    ctx.end_page_rc = {9};
    prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE);
    prn_render_cb(&p, nullptr, PRN_END_PAGE);
    EXPECT_EQ(ctx.page_open, 1);
    EXPECT_EQ(p.error, 0) << "a failed end of a page does not stop the job";
    ctx.take();
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE), 0);
    prn_render_cb(&p, nullptr, PRN_END_PAGE);
    // No "begin-page" here: the page still open is used again, but its graphics are fetched and
    // its axes turned once more.
    const std::vector<std::string> expected = {"graphics", "scale 1,-1", "translate 0,-792", "end-page"};
    EXPECT_EQ(ctx.take(), expected);
    EXPECT_EQ(ctx.page_open, 0);
    EXPECT_EQ(p.page, 1) << "the page left open was not counted again";
    // With the page closed properly, beginning one reaches the context again and the count goes on
    // to 2.
    prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE);
    EXPECT_EQ(ctx.take().at(0), "begin-page");
    EXPECT_EQ(p.page, 2);
}

TEST_F(TextWinPrint, WithoutAContextThePrintViewRendersAndWithoutAViewNothing)
{
    p.print_info = nullptr;
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE), 0);
    EXPECT_EQ(view.calls, std::vector<std::string>{"render 1005"});
    // The context is back, yet without a view the call answers 1 and leaves the context alone.
    p.print_info = &ctx;
    p.view = nullptr;
    EXPECT_EQ(prn_render_cb(&p, nullptr, PRN_BEGIN_PAGE), 1);
    EXPECT_TRUE(ctx.calls.empty());
}

TEST_F(TextWinPrint, RunsTakeTheirPensFacesAndCells)
{
    setting_guard<uint8_t> align(set_usecharalignment);
    // A run whose pen code is 0 draws in pen 3.
    rendered_lines plain("{txt}abc\n");
    // Works on a copy of the record, so the rendered line itself is not altered.
    std::vector<uint8_t> pen0 = plain.records.at(0);
    // The record holds a 16-bit offset to its runs. At that place stands a 16-bit count, followed
    // by entries of four bytes.
    uint8_t* runs = pen0.data() + out_get16(pen0.data() + OUT_REC_RUNS);
    // The third byte of an entry holds the style, at index 4 for entry 0 and 8 for entry 1.
    // Clearing its class bits leaves pen code 0. The loop includes r equal to the count, so it
    // changes one entry more than the count says.
    for (unsigned r = 0; r <= out_get16(runs); ++r) runs[2 + 4 * r + 2] &= static_cast<uint8_t>(~OUT_STYLE_CLASS);
    // The string is split before "ab" because a hex escape takes in all the hex digits that follow
    // it, and a and b are such digits.
    rendered_lines l("{it}x{sf}{err}y\n"
                     "{txt}\xE6\x97\xA5" "ab\n"
                     "{hline 2}\n");
    // With cells 7 wide, the character of two columns moves the next one to x 14 and the b to 21.
    // A rule is one stroke per cell at half the line height, 12 / 2 = 6. An empty list marks the
    // case that is checked more loosely below.
    struct {
        const char* what;
        const uint8_t* line;
        uint8_t align;
        std::vector<std::string> expected;
    } cases[] = {
        {"pen code 0", pen0.data(), 1, {"color 0,255,255", "text 0,0 \"abc\""}},
        {"italic, then a pen that is bold", l[0], 1,
         {"color 0,0,0", "face 2", "text 0,0 \"x\"", "face 0", "color 255,0,0", "face 1", "text 7,0 \"y\"", "face 0"}},
        {"a two-column character goes cell by cell", l[1], 1,
         {"color 0,0,0", "text 0,0 \"\xE6\x97\xA5\"", "text 14,0 \"a\"", "text 21,0 \"b\""}},
        {"without alignment in one call", l[1], 0, {"color 0,0,0", "text 0,0 \"\xE6\x97\xA5" "ab\""}},
        {"rules as strokes", l[2], 1, {"color 0,0,0", "stroke 0,6-7,6", "stroke 7,6-14,6"}},
        {"rules without alignment as their bytes", l[2], 0, {}},
    };
    p.line_offset = 0;
    for (auto& c : cases) {
        set_usecharalignment = c.align;
        ctx.take();
        prn_draw_line(&p, 0, 0, c.line, 0);
        std::vector<std::string> got = ctx.take();
        // Here the trace is one colour request and one text starting at 0,0; the bytes of the text
        // are left open.
        if (c.expected.empty()) {
            ASSERT_EQ(got.size(), 2u) << c.what;
            EXPECT_EQ(got[1].rfind("text 0,0 \"", 0), 0u) << c.what << ": " << got[1];
        } else {
            EXPECT_EQ(got, c.expected) << c.what;
        }
    }
}

TEST(TextWinPrintJob, PrintSchemesGiveTheRunsTheirColoursAndFaces)
{
    rendered_lines l("{res}r{err}e{txt}t{help regress}\n");
    // Scheme 0 draws everything in black and tells the runs apart by face alone. Scheme 1 keeps
    // the same faces and adds red for the error text and blue for the link.
    struct {
        int32_t scheme;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"color 0,0,0", "face 1", "color 0,0,0", "face 1", "color 0,0,0", "color 0,0,0", "face 4"}},
        {1, {"color 0,0,0", "face 1", "color 255,0,0", "face 1", "color 0,0,0", "color 0,0,255", "face 4"}},
    };
    for (const auto& c : cases) {
        wiprinterdf p;
        prn_scheme_init(&p);
        p.schemetype = c.scheme;
        // Has to come after the choice of schemetype, since this step turns the chosen scheme into
        // the pens that prn_draw_line reads.
        prn_scheme_apply(&p);
        recording_print_context ctx;
        p.print_info = &ctx;
        prn_draw_line(&p, 0, 0, l[0], 0);
        std::vector<std::string> pens;
        // Keeps the colours and the faces other than 0; the texts and the returns to face 0 would
        // only blur the comparison.
        for (const std::string& call : ctx.calls)
            if (call.rfind("color", 0) == 0 || (call.rfind("face", 0) == 0 && call != "face 0")) pens.push_back(call);
        EXPECT_EQ(pens, c.expected) << "scheme " << c.scheme;
    }
}

// A port that prints and says with what.
class printing_port : public textwin_recording_port {
public:
    int printed = 0;
    // These start at -1, a value the test does not expect of any of them, so a field that was not
    // filled in shows.
    int32_t selection = -1, scheme = -1, bypass = -1;
    double settings = 0;
    int print(wininfodf*, wiprinterdf* p, int b) override
    {
        ++printed;
        // The values are read out during the call instead of keeping p, which belongs to the
        // caller.
        selection = p->selection;
        scheme = p->schemetype;
        settings = p->page_settings[0] + p->page_settings[1] + p->page_settings[2] + p->page_settings[3];
        bypass = b;
        return 0;
    }
};

TEST(TextWinPrintJob, AWindowWithASelectionPrintsWithTheSelectionFlag)
{
    scratch_prefs prefs("textwin-print");
    ASSERT_EQ(set_pref_put_int("ovtxprn", "schemetype", 1), 0);
    printing_port port;
    textwin_port_guard guard(&port);
    wininfodf w;
    win_print(&w);
    EXPECT_EQ(port.printed, 0) << "no view, no job";
    // The view only has to be non-null here. The pointer leads to an int, so nothing on this path
    // may look inside the view; a change to win_print that did would need a real one in this test.
    int dummy_view = 0;
    w.view = reinterpret_cast<textwin_view*>(&dummy_view);
    w.selecting = 1;
    win_print(&w);
    EXPECT_EQ(port.printed, 1);
    EXPECT_EQ(port.selection, 1);
    EXPECT_EQ(port.scheme, 1) << "the saved print scheme";
    // The four page settings were added into one number by the port.
    EXPECT_EQ(port.settings, 4.0);
    EXPECT_EQ(port.bypass, 0);

    wiprinterdf p;
    recording_print_context ctx;
    // Set by hand as if an earlier page had been left open, to show that win_print_fd starts with
    // it cleared.
    ctx.page_open = 1;
    p.print_info = &ctx;
    snprintf(p.prefgroup, sizeof p.prefgroup, "ovtxprn");
    // Differs from the 1 stored at the top, so reading back 3 proves that the scheme was written
    // to the record's own preference group.
    p.schemetype = 3;
    win_print_fd(7, &p, &w, 1);
    EXPECT_EQ(ctx.page_open, 0);
    EXPECT_EQ(port.with_prefix("print-fd"), std::vector<std::string>{"print-fd 7 1"}) << "descriptor 7, raw";
    EXPECT_EQ(set_pref_get_int("ovtxprn", "schemetype", -1), 3) << "the print schemes are saved first";
}

}  // namespace

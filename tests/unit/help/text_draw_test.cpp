// Drawing a stored line on the recording port: pens and faces of runs,
// table rules as strokes, two-column characters, the selection and find
// highlights.
#include "help/win_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/out_record.h"
#include "core/settings.h"
#include "help/text_port_record.h"
#include "help/win_scheme.h"
#include "support/setting_guard.h"

namespace {

// A rendered-line record of text with runs {start byte, attribute}.
std::vector<uint8_t> line_record(const std::string& text, const std::vector<std::pair<int, int>>& runs)
{
    // The 12-byte header stays zero until the end, because its offsets are known only once the
    // parts are laid out. For "abc" with one run: links at 12, markers at 13, faces at 14, text at
    // 15, runs at 24, total 32.
    std::vector<uint8_t> r(12, 0);
    r.push_back(0);  // no links
    const size_t markers = r.size();
    r.push_back(0);  // no markers
    const size_t faces = r.size();
    r.push_back(0);
    const size_t text_at = r.size();
    r.insert(r.end(), text.begin(), text.end());
    // The loop body runs before the test, so the text gets at least one null even if it already
    // ends on a multiple of 8: 9 bytes of text end at 24 and are padded to 32.
    do r.push_back(0);
    while (r.size() % 8);
    const size_t runs_at = r.size();
    auto put16 = [&](unsigned v) {
        r.push_back(static_cast<uint8_t>(v & 0xff));
        r.push_back(static_cast<uint8_t>(v >> 8));
    };
    // The stored number is the run count less one, so runs must not be empty; zero runs would be
    // stored as 0xffff.
    put16(static_cast<unsigned>(runs.size() - 1));
    for (const auto& [start, attr] : runs) {
        put16(static_cast<unsigned>(start));
        put16(static_cast<unsigned>(attr));
    }
    // The text size closes the list as one more start, which gives the last run its end.
    put16(static_cast<unsigned>(text.size()));
    auto set16 = [&](size_t at, size_t v) {
        r[at] = static_cast<uint8_t>(v & 0xff);
        r[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    set16(OUT_REC_TOTAL, r.size());
    set16(OUT_REC_MARKERS, markers);
    set16(OUT_REC_FACES, faces);
    set16(OUT_REC_TEXT, text_at);
    set16(OUT_REC_RUNS, runs_at);
    // This length counts the terminating null and has one byte, so a text may have at most 254
    // bytes.
    r[OUT_REC_TEXTLEN] = static_cast<uint8_t>(text.size() + 1);
    return r;
}

// Gives each test a fresh window, a recording port and character alignment switched on. The port
// is declared before its guard, so it exists when the guard takes its address and is destroyed
// after it.
struct draw_fixture : ::testing::Test {
    textwin_recording_port port;
    textwin_port_guard guard{&port};
    wininfodf w;
    setting_guard<uint8_t> align{set_usecharalignment, 1};

    draw_fixture()
    {
        win_init(&w);
        w.kind = WIN_KIND_VIEWER;
        view_scheme_builtin(&w);
        view_scheme_reset(&w);
        // These sizes explain the coordinates in the tests: column c starts at x = 3 + 7c and row
        // r at y = 13r, so column 3 of row 2 is at 24,26.
        w.lineheight = 13;
        w.fontheight = 12;
        w.charwidth = 7;
        w.leftmargin = 3;
    }
    std::vector<std::string> draw(const std::vector<uint8_t>& rec, int row = 0)
    {
        // Discards calls recorded earlier, so that the result holds this one line's drawing only.
        port.take();
        win_draw_line(&w, rec.data(), row);
        return port.take();
    }
};

std::vector<std::string> only(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

using TextWinDraw = draw_fixture;

TEST_F(TextWinDraw, RunsInTheirPensAndFaces)
{
    // pen code 0, results bold (pen 1 is bold in Standard), an italic link
    const auto rec = line_record("ab cd ef", {{0, 0}, {3, 1}, {6, 6 | OUT_STYLE_ITALIC | OUT_STYLE_UNDERLINE}});
    // A style is set just before its run and returned to 0 just after it, so it cannot leak into
    // the next run; the plain first run sets none. The byte starts 0, 3 and 6 become x = 3, 24 and
    // 45.
    EXPECT_EQ(draw(rec, 2), (std::vector<std::string>{
                                "save",
                                "fg 0,255,255",  // pen 3
                                "text 3,26 aa \"ab \"",
                                "fg 0,0,0",
                                "style 1",
                                "text 24,26 aa \"cd \"",
                                "style 0",
                                "fg 0,0,255",
                                "style 6",
                                "text 45,26 aa \"ef\"",
                                "style 0",
                                "restore",
                            }));
    port.take();
    // A null record draws nothing at all, not even the save and restore pair.
    win_draw_line(&w, nullptr, 0);
    EXPECT_TRUE(port.take().empty());
}

TEST_F(TextWinDraw, TableRulesBecomeStrokesOnlyWithCharacterAlignment)
{
    const std::string rule = std::string("\x01-", 2) + "|";
    const auto rec = line_record(rule, {{0, 2 | OUT_STYLE_LINEDRAW}});
    const auto calls = draw(rec);
    // Each rule cell still draws one blank, and the line itself follows as strokes. The middle of
    // a 7x13 cell is 3 across and 6 down, so the three cells have their middles at x = 6, 13 and
    // 20.
    EXPECT_EQ(only(calls, "text"), (std::vector<std::string>{"text 3,0 \" \"", "text 10,0 \" \"", "text 17,0 \" \""}));
    // top tee: across at the middle, down from the middle; then a
    // horizontal line and a vertical one
    EXPECT_EQ(only(calls, "stroke"), (std::vector<std::string>{"stroke 3,6-10,6", "stroke 6,6-6,13", "stroke 10,6-17,6",
                                                               "stroke 20,0-20,13"}));
    set_usecharalignment = 0;
    const auto plain = draw(rec);
    // The same record now goes out as a single text call with its bytes unchanged.
    EXPECT_EQ(only(plain, "text"), (std::vector<std::string>{"text 3,0 aa \"\\x01-|\""}));
    EXPECT_TRUE(only(plain, "stroke").empty());
}

TEST_F(TextWinDraw, CornersAndTeesMeetTheCellEdges)
{
    // The cell covers x 3 to 9 and y 0 to 12. A stroke running out from the middle ends one pixel
    // beyond it, at 10 or 2 across and at 13 or -1 down, so that it meets the neighbouring cell.
    const struct {
        char byte;
        std::vector<std::string> strokes;
    } cases[] = {
        {'\x02', {"stroke 3,6-10,6", "stroke 6,6-6,-1"}},
        {'\x03', {"stroke 6,0-6,13", "stroke 6,6-10,6"}},
        {'\x04', {"stroke 6,0-6,13", "stroke 6,6-2,6"}},
        {'\x05', {"stroke 3,6-6,6", "stroke 6,6-6,-1"}},
        {'\x06', {"stroke 6,0-6,6", "stroke 6,6-10,6"}},
        {'\x07', {"stroke 3,6-6,6", "stroke 6,6-6,13"}},
        {'\x08', {"stroke 9,6-6,6", "stroke 6,6-6,13"}},
        {'+', {"stroke 3,6-10,6", "stroke 6,0-6,13"}},
    };
    for (const auto& c : cases) {
        const auto rec = line_record(std::string(1, c.byte), {{0, 2 | OUT_STYLE_LINEDRAW}});
        EXPECT_EQ(only(draw(rec), "stroke"), c.strokes) << int(c.byte);
    }
    // Other bytes of such a run are text.
    const auto rec = line_record("x", {{0, 2 | OUT_STYLE_LINEDRAW}});
    EXPECT_EQ(only(draw(rec), "text"), (std::vector<std::string>{"text 3,0 \" \"", "text 3,0 aa \"x\""}));
}

TEST_F(TextWinDraw, TwoColumnCharactersKeepLaterCharactersOnTheirColumns)
{
    const std::string wide = "\xe4\xb8\xad";  // one character, two columns
    const auto rec = line_record("a" + wide + "b", {{0, 2}});
    // The character takes 3 bytes but 2 columns, so "b" is at column 3, x = 3 + 21 = 24. It is
    // drawn by a call of its own, so the drawn width of the wide character cannot shift it.
    EXPECT_EQ(only(draw(rec), "text"),
              (std::vector<std::string>{"text 3,0 aa \"a\"", "text 10,0 aa \"" + wide + "\"", "text 24,0 aa \"b\""}));
    // A later run starts at its display column, not its byte offset.
    const auto two = line_record(wide + "xy", {{0, 2}, {3, 1}});
    // Byte 3 is display column 2, x = 17; taking the byte offset as a column would give 24.
    EXPECT_EQ(only(draw(two), "text").back(), "text 17,0 aa \"xy\"");
}

TEST_F(TextWinDraw, SelectionSpansFromTheEarlierPointToTheLater)
{
    w.selecting = 1;
    // The start point is below the end point, as after an upward drag. The selection still runs
    // from row 1, column 4 to row 3, column 10, both included, and covers row 2 whole.
    w.selline0 = 3;
    w.selcol0 = 10;
    w.selline1 = 1;
    w.selcol1 = 4;
    const struct {
        int col, row;
        bool in;
    } cases[] = {{3, 1, false}, {4, 1, true}, {200, 1, true}, {0, 2, true}, {10, 3, true},
                 {11, 3, false}, {5, 0, false}, {5, 4, false}};
    for (const auto& c : cases) EXPECT_EQ(win_sel_contains(&w, c.col, c.row), c.in) << c.col << "," << c.row;
    // One line: the columns in either order.
    w.selline0 = w.selline1 = 2;
    w.selcol0 = 8;
    w.selcol1 = 5;
    EXPECT_TRUE(win_sel_contains(&w, 5, 2));
    EXPECT_TRUE(win_sel_contains(&w, 8, 2));
    EXPECT_FALSE(win_sel_contains(&w, 9, 2));
    // The points stay set, but without the flag they select nothing.
    w.selecting = 0;
    EXPECT_FALSE(win_sel_contains(&w, 6, 2));
}

TEST_F(TextWinDraw, SelectedCharactersTakeTheSystemColours)
{
    w.selecting = 1;
    w.selline0 = w.selline1 = 0;
    w.selcol0 = 1;
    w.selcol1 = 1;
    const auto calls = draw(line_record("abc", {{0, 2}}));
    // Column 1 starts at x = 10 and the fill covers exactly one cell.
    EXPECT_EQ(only(calls, "fill"), (std::vector<std::string>{"fill 10,0 7x13 0,0,128"}));
    // The text colour goes to white for "b" and back to black for "c", which is why the three
    // letters need three text calls.
    EXPECT_EQ(only(calls, "fg"), (std::vector<std::string>{"fg 0,0,0", "fg 255,255,255", "fg 0,0,0"}));
    EXPECT_EQ(only(calls, "text").size(), 3u);
}

TEST_F(TextWinDraw, FindMatchesAreHighlightedWhileThePanelShows)
{
    const auto rec = line_record("Total total", {{0, 2}});
    std::snprintf(w.findtext, sizeof w.findtext, "%s", "total");
    // Highlighting needs both the find panel and the viewerHighlight default, and the steps below
    // switch them on one at a time.
    EXPECT_TRUE(only(draw(rec), "fill").empty());  // no panel
    port.find_panel = true;
    EXPECT_TRUE(only(draw(rec), "fill").empty());  // highlighting is off by default
    port.defaults_bool["viewerHighlight"] = true;
    // Case is ignored at first, so both words match: columns 0 and 6, x = 3 and 45, each 5 * 7 =
    // 35 wide.
    EXPECT_EQ(only(draw(rec), "fill"),
              (std::vector<std::string>{"fill 3,0 35x13 255,255,0", "fill 45,0 35x13 255,255,0"}));
    port.defaults_bool["viewerMatchCase"] = true;
    EXPECT_EQ(only(draw(rec), "fill"), (std::vector<std::string>{"fill 45,0 35x13 255,255,0"}));
    // On a black background the highlight is dark yellow.
    w.schemetype = 2;
    // Setting schemetype is followed by an apply, so that the window's colours come from the new
    // scheme before the next draw.
    view_scheme_apply(&w);
    EXPECT_EQ(only(draw(rec), "fill"), (std::vector<std::string>{"fill 45,0 35x13 128,128,0"}));
    // In a selected line the matches are marked character by character.
    w.selecting = 1;
    w.selline0 = w.selline1 = 0;
    w.selcol0 = w.selcol1 = 0;
    const auto sel = only(draw(rec), "fill");
    // One fill for the selected column 0 and five single cells for "total". Case still matters
    // here, so "Total" adds none.
    ASSERT_EQ(sel.size(), 6u);
    EXPECT_EQ(sel[0], "fill 3,0 7x13 0,0,128");  // the selection
    EXPECT_EQ(sel[1], "fill 45,0 7x13 128,128,0");
}

}  // namespace

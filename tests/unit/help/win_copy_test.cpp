// Copying from a text window: tables turned into tab-separated cells under
// each table-copy setting, the clipboard's HTML form and its offsets.
#include "help/win_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/line_ring.h"
#include "help/text_port_record.h"
#include "rendered_lines.h"
#include "support/scratch_prefs.h"

namespace {

// The selected lines as a table copy turns them into cells.
std::string copy_cells_of(const std::vector<std::string>& lines, int32_t setting)
{
    // Every line adds to the same mask, so it starts at zero, and no line is cut before all of
    // them have been seen: whether a column separates cells depends on the whole selection. In "a
    // b" over "cc d", column 1 is blank above but holds a c below, so column 2 alone becomes the
    // tab.
    uint8_t mask[WIN_TABLE_COLS] = {};
    uint8_t gaps[WIN_TABLE_COLS];
    for (const std::string& l : lines) win_table_columns(mask, l.data(), static_cast<int32_t>(l.size()), setting);
    win_table_gaps(mask, gaps);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        // The line is rewritten in place, so a copy is handed over and the input stays as it was.
        // The returned length has to agree with the string's new size.
        const int32_t n = win_table_cells(gaps, l, setting);
        EXPECT_EQ(n, static_cast<int32_t>(l.size()));
        // Rows are joined by line ends, and the last row gets none.
        if (i) out += '\n';
        out += l;
    }
    return out;
}

struct copy_cells_case {
    const char* what;
    std::vector<std::string> lines;
    int32_t setting;
    const char* expected;
};

TEST(TextWinCopyTable, LinesBecomeTabSeparatedCells)
{
    // Some columns worked out: in "P>|t| z" the first bar stands at column 2, right after text,
    // which setting 3 keeps and setting 1 removes, giving "P>t". In " a -1" over " b-2", column 2
    // is blank above and holds a minus below; it still counts as a gap, and the minus goes behind
    // the tab. The rule under the table heading meets three gaps and so becomes three tabs, that
    // is four empty cells.
    const copy_cells_case cases[] = {
        {"padding inside and around cells", {"a  b", "cc d"}, TABCOPY_DROP, "a\tb\ncc\td"},
        {"a bar between blanks is a rule", {"x | y"}, TABCOPY_DROP, "x\ty"},
        {"setting 2 keeps the bar as a cell", {"x | y"}, TABCOPY_KEEP, "x\t|\ty"},
        {"setting 3 drops a bar between blanks", {"x | y"}, TABCOPY_BLANKS, "x\ty"},
        {"setting 3 keeps a bar after text", {"P>|t| z", "0.001 w"}, TABCOPY_BLANKS, "P>|t|\tz\n0.001\tw"},
        {"setting 1 drops it there too", {"P>|t| z", "0.001 w"}, TABCOPY_DROP, "P>t\tz\n0.001\tw"},
        {"two-column characters count two columns", {"\xE6\x97\xA5\xE6\x9C\xAC  x", "abcd  y"}, TABCOPY_DROP,
         "\xE6\x97\xA5\xE6\x9C\xAC\tx\nabcd\ty"},
        {"no tab for a gap at the last character", {"ab c", "xy "}, TABCOPY_DROP, "ab\tc\nxy "},
        {"a blank column 0 starts every row with a tab, rules leave empty cells",
         {"    Variable |   Obs     Mean",
          "-------------+---------------",
          "         mpg |    74    21.29",
          "      weight |    74  -3019.4"},
         TABCOPY_DROP,
         "\tVariable\tObs\tMean\n"
         "\t\t\t\n"
         "\tmpg\t74\t21.29\n"
         "\tweight\t74\t-3019.4"},
        {"a sign at a gap start stays with its number",
         {" a -1", " b-2"}, TABCOPY_DROP, "\ta\t-1\n\tb\t-2"},
    };
    for (const copy_cells_case& c : cases) EXPECT_EQ(copy_cells_of(c.lines, c.setting), c.expected) << c.what;
}

TEST(TextWinCopyTable, SettingComesFromThePreferenceAndFallsBackTo1)
{
    scratch_prefs prefs("textwin-copy");
    EXPECT_EQ(win_tabcopy(), TABCOPY_DROP);
    for (int32_t v : {1, 2, 3}) {
        ASSERT_EQ(set_pref_put_int("general", "tabcopy", v), 0);
        EXPECT_EQ(win_tabcopy(), v);
    }
    // These lie just outside 1 to 3 on both sides, plus a negative. The last valid value stored
    // was 3, so getting TABCOPY_DROP shows a real fallback and not the earlier value being kept.
    for (int32_t v : {0, 4, -1}) {
        ASSERT_EQ(set_pref_put_int("general", "tabcopy", v), 0);
        EXPECT_EQ(win_tabcopy(), TABCOPY_DROP) << v;
    }
}

// The value of a header field of the clipboard text ("StartHTML" ...).
long long copy_header_field(const std::string& h, const std::string& name)
{
    // The colon is part of the search, so the name has to end where the field's value begins. A
    // missing field gives -1, which no offset can equal.
    const size_t at = h.find(name + ":");
    if (at == std::string::npos) return -1;
    const std::string digits = h.substr(at + name.size() + 1, 10);
    // stoll stops at the first character that is not a digit and would read "105\r\nEndHT" as 105.
    // Checking all ten characters first makes a field without its zero padding fail.
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    return std::stoll(digits);
}

TEST(TextWinCopyHtml, OffsetsOfTheHeaderPointIntoTheText)
{
    // The header takes 13 + 22 + 20 + 26 + 24 = 105 bytes. The 32 bytes up to the fragment bring
    // its start to 137, the table is 81 bytes long and ends at 218, and the 32 bytes of closing
    // markup end the text at 250. The blank before the d is not part of its cell.
    const std::string h = clip_html("a\tb\ncc\t d");
    EXPECT_EQ(h,
              "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000250\r\n"
              "StartFragment:0000000137\r\nEndFragment:0000000218\r\n"
              "<HTML><BODY><!--StartFragment--><TABLE BORDER><tr><td>a</td><td>b</td></tr>"
              "<tr><td>cc</td><td>d</td></tr></TABLE><!--EndFragment--></BODY></HTML>");
    // Markup characters of the text become entities, and the offsets count
    // the longer fragment.
    const std::string m = clip_html("x < 5 & y > 2\n<!--EndFragment-->\t&amp;");
    // The copied text spells the end marker itself. With its angle brackets escaped, the one
    // literal marker left is the one that closes the fragment. An entity already in the text has
    // its ampersand escaped again, so it pastes as it was typed.
    EXPECT_NE(m.find("<TABLE BORDER><tr><td>x &lt; 5 &amp; y &gt; 2</td></tr>"
                     "<tr><td>&lt;!--EndFragment--&gt;</td><td>&amp;amp;</td></tr></TABLE><!--EndFragment-->"),
              std::string::npos)
        << m;
    // Since each offset takes ten digits whatever its value, the header is equally long for both
    // texts and the document starts at 105 in each.
    for (const std::string& t : {h, m}) {
        EXPECT_EQ(t.substr(105, 6), "<HTML>");
        EXPECT_EQ(copy_header_field(t, "EndHTML"), static_cast<long long>(t.size()));
        EXPECT_EQ(t.substr(static_cast<size_t>(copy_header_field(t, "StartFragment")), 6), "<TABLE");
        EXPECT_EQ(t.substr(static_cast<size_t>(copy_header_field(t, "EndFragment"))), "<!--EndFragment--></BODY></HTML>");
    }
}

TEST(TextWinCopyHtml, EachLineIsARowAndAFinalLineEndAddsNothing)
{
    // The closing table tag follows "two" directly in this pattern, so an extra empty row from the
    // final line end would make the search fail.
    const std::string body = "<TABLE BORDER><tr><td>one</td></tr><tr><td>two</td></tr></TABLE>";
    for (const char* text : {"one\ntwo", "one\ntwo\n"}) {
        const std::string h = clip_html(text);
        EXPECT_NE(h.find(body), std::string::npos) << text << "\n" << h;
        EXPECT_EQ(copy_header_field(h, "EndHTML"), static_cast<long long>(h.size()));
    }
    // Text that looks like a placeholder leaves the header's own alone.
    const std::string h = clip_html("aaaaaaaaaa zzzzzzzzzz");
    EXPECT_EQ(copy_header_field(h, "StartHTML"), 105);
    // The text has to survive too: an offset written over one of these ten-letter runs would show
    // up here.
    EXPECT_NE(h.find("<td>aaaaaaaaaa zzzzzzzzzz</td>"), std::string::npos);
}

TEST(TextWinCopyHtml, PutOffsetWritesTenDigitsOverTheFirstPlaceholder)
{
    // Two equal placeholders show that one call fills one of them. The ten digits replace ten
    // characters, so the length stays at 24 and offsets measured earlier remain right.
    std::string t = "[xxxxxxxxxx][xxxxxxxxxx]";
    EXPECT_EQ(clip_put_offset("xxxxxxxxxx", t, 42), 0);
    EXPECT_EQ(t, "[0000000042][xxxxxxxxxx]");
    // A placeholder that does not occur gives 1 and leaves the text untouched.
    EXPECT_EQ(clip_put_offset("cccccccccc", t, 1), 1);
    EXPECT_EQ(t, "[0000000042][xxxxxxxxxx]");
}

// A recording port that also keeps the bytes of each copy.
class copy_port : public textwin_recording_port {
public:
    std::vector<std::pair<int, std::string>> copies;
    wininfodf* again = nullptr;  // copies from here once more while copying
    void copy_bytes(wininfodf* w, const char* bytes, int len, int mode) override
    {
        // The base class still records the request, so its own log stays usable in these tests.
        textwin_recording_port::copy_bytes(w, bytes, len, mode);
        copies.emplace_back(mode, std::string(bytes, static_cast<size_t>(len)));
        // Since again stays set during the nested call, a win_copy that did not refuse to run
        // inside itself would come back here without end.
        if (again) win_copy(again, mode);
    }
};

// A Results-like window holding rendered lines in a ring of its own.
class TextWinCopy : public ::testing::Test {
protected:
    // The order of these members matters: guard takes the address of port, so port is built before
    // it and destroyed after it.
    scratch_prefs prefs{"textwin-copy"};
    copy_port port;
    textwin_port_guard guard{&port};
    wininfodf w;
    circbufdf* ring = nullptr;

    void SetUp() override
    {
        ring = view_ring_new(20000, nullptr);
        ASSERT_TRUE(ring);
        w.kind = WIN_KIND_RESULTS;
        w.filebuf = 0;
        w.buf = ring;
    }
    void TearDown() override
    {
        // The window is a member and outlives this call, so its pointer is cleared before the ring
        // behind it is freed.
        w.buf = nullptr;
        view_ring_free(ring);
    }
    // Renders the markup and appends its records one by one; each append returns the new line
    // count, and zero or less counts as a failure. The ASSERT leaves this helper alone, not the
    // test that called it.
    void show(const std::string& ovtx)
    {
        rendered_lines l(ovtx);
        for (const auto& r : l.records) {
            w.nlines = view_ring_append(ring, r.data(), static_cast<int32_t>(r.size()));
            ASSERT_GT(w.nlines, 0);
        }
    }
    // Both ends are inclusive: columns 6 to 10 of "gamma delta" are the five letters of "delta".
    // The ends may be given in either order.
    void select(int32_t line0, int32_t col0, int32_t line1, int32_t col1)
    {
        w.selecting = 1;
        w.selline0 = line0;
        w.selcol0 = col0;
        w.selline1 = line1;
        w.selcol1 = col1;
    }
    std::string copied(int32_t mode)
    {
        // Earlier copies are dropped, so the count below belongs to this call. Any count but one
        // comes back as text such as "<0 copies>", which lets a test expect that nothing was
        // copied.
        port.copies.clear();
        win_copy(&w, mode);
        if (port.copies.size() != 1) return "<" + std::to_string(port.copies.size()) + " copies>";
        EXPECT_EQ(port.copies[0].first, mode);
        return port.copies[0].second;
    }
};

TEST_F(TextWinCopy, TheSelectionIsCutAtItsColumnsWhicheverWayItWasMade)
{
    show("{txt}alpha beta\n{res}gamma delta\n{err}epsilon\n{txt}\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E x\n");
    struct {
        const char* what;
        int32_t line0, col0, line1, col1;
        const char* expected;
    } cases[] = {
        {"down over three lines", 0, 6, 2, 2, "beta\ngamma delta\neps"},
        {"the same made upwards", 2, 2, 0, 6, "beta\ngamma delta\neps"},
        {"left to right on one line", 1, 6, 1, 10, "delta"},
        {"right to left on one line", 1, 10, 1, 6, "delta"},
        {"a negative end column takes the rest of the last line", 0, 6, 1, -1, "beta\ngamma delta"},
        {"a negative start column starts the line", 0, -1, 0, 4, "alpha"},
        {"columns of two-column characters", 3, 2, 3, 5, "\xE6\x9C\xAC\xE8\xAA\x9E"},
    };
    for (const auto& c : cases) {
        select(c.line0, c.col0, c.line1, c.col1);
        EXPECT_EQ(copied(WIN_COPY_TEXT), c.expected) << c.what;
    }
}

TEST_F(TextWinCopy, RowsPastTheStoredLinesAddNothing)
{
    show("{txt}abc\n{txt}\n{txt}de\n");
    select(0, 1, 9, 255);
    EXPECT_EQ(copied(WIN_COPY_TEXT), "bc\n\nde") << "a blank line is kept, rows past the end are not";
}

TEST_F(TextWinCopy, RulesOfATableCopyAsPrintableCharacters)
{
    show("{txt}{hline 3}{c +}{hline 2}\n{txt}  x {c |} y\n");
    select(0, 0, 1, 255);
    EXPECT_EQ(copied(WIN_COPY_TEXT), "---+--\n  x | y");
}

TEST_F(TextWinCopy, ModesAndTheTableSetting)
{
    show("{txt}a  b\n{txt}cc d\n{txt}x | y\n");
    // The line with the bar stays outside this selection, so it has no say in where the columns
    // are cut.
    select(0, 0, 1, 3);
    EXPECT_EQ(copied(WIN_COPY_TABLE), "a\tb\ncc\td");
    EXPECT_EQ(copied(WIN_COPY_TEXT), "a  b\ncc d");
    EXPECT_EQ(copied(WIN_COPY_TABLE_HTML).substr(105),
              "<HTML><BODY><!--StartFragment--><TABLE BORDER><tr><td>a</td><td>b</td></tr>"
              "<tr><td>cc</td><td>d</td></tr></TABLE><!--EndFragment--></BODY></HTML>");
    const std::string html = copied(WIN_COPY_HTML);
    EXPECT_EQ(html.rfind("Version:0.9\r\nStartHTML:0000000105\r\n", 0), 0u) << html;
    EXPECT_EQ(copy_header_field(html, "EndHTML"), static_cast<long long>(html.size()));
    // Plain HTML mode makes one cell of a whole line and keeps the two blanks of "a  b", where the
    // table mode above splits it in two.
    EXPECT_NE(html.find("<tr><td>a  b</td></tr><tr><td>cc d</td></tr></TABLE>"), std::string::npos) << html;

    select(2, 0, 2, 4);
    EXPECT_EQ(copied(WIN_COPY_TABLE), "x\ty");
    // The window and the selection are unchanged, so the different result shows that the setting
    // is looked up again for each copy.
    ASSERT_EQ(set_pref_put_int("general", "tabcopy", TABCOPY_KEEP), 0);
    EXPECT_EQ(copied(WIN_COPY_TABLE), "x\t|\ty");
}

TEST_F(TextWinCopy, NothingWithoutASelectionAPortOrWhileACopyRuns)
{
    show("{txt}abc\n");
    select(0, 0, 0, 2);
    w.selecting = 0;
    EXPECT_EQ(copied(WIN_COPY_TEXT), "<0 copies>");
    w.selecting = 1;
    w.selline1 = -1;
    EXPECT_EQ(copied(WIN_COPY_TEXT), "<0 copies>") << "a selection without its moving line leaves the clipboard alone";
    w.selline1 = 0;
    {
        // This guard takes the port away for the inner block; the copies further down reach the
        // recording port again once it is gone.
        textwin_port_guard console(nullptr);
        win_copy(&w, WIN_COPY_TEXT);
    }
    EXPECT_TRUE(port.copies.empty());
    port.again = &w;
    // One recorded copy means the nested call was turned away before it reached the port, while
    // the outer one went through.
    EXPECT_EQ(copied(WIN_COPY_TEXT), "abc") << "the copy made while copying is refused";
    port.again = nullptr;
    // The mark of a running copy has to be cleared when the copy ends, or this call would be
    // refused as well.
    EXPECT_EQ(copied(WIN_COPY_TEXT), "abc") << "and the next copy works again";
}

}  // namespace

// ovtx directives: two-column layouts, dialog tabs, titles, syntax displays,
// c() values, viewer operations, graph text and the old help format,
// observed through the rendered-line records a stream hands to its sink.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/output_stream.h"
#include "core/ovtx_directives.h"
#include "core/settings.h"

namespace {

using lines = std::vector<std::string>;

// A link over bytes start up to, but not including, end. Comparison is by all four members, so a
// test can compare whole vectors of links.
struct link_rec {
    int start, end, type;
    std::string target;
    bool operator==(const link_rec&) const = default;
};

// Lets a failed comparison print the links in the same form the tables use, instead of as raw
// bytes.
std::ostream& operator<<(std::ostream& o, const link_rec& l)
{
    return o << "{" << l.start << "," << l.end << "," << l.type << ",\"" << l.target << "\"}";
}

// Reads a 16-bit number, low byte first: 0x2C 0x01 gives 300.
unsigned g16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Reads zero-terminated strings that lie one after another and end with an empty one. The bytes
// "a", 0, "b", 0, 0 give two entries; a single zero byte is an empty list.
std::vector<std::string> packed_list(const uint8_t* p)
{
    std::vector<std::string> v;
    const char* c = reinterpret_cast<const char*>(p);
    while (*c) {
        v.emplace_back(c);
        c += strlen(c) + 1;
    }
    return v;
}

// A rendered-line record unpacked into ordinary containers. It holds copies throughout, so it
// stays valid after the sink call that produced it has returned.
struct line_rec {
    std::string text;   // raw bytes (line-drawing codes as they are)
    std::string plain;  // line drawing made ASCII
    // Pairs of first byte and style word, in ascending order of position, which style_at relies
    // on.
    std::vector<std::pair<int, uint16_t>> runs;
    std::vector<link_rec> links;
    std::vector<std::string> markers, faces;

    // The last run starting at or before pos wins. With runs at 0 and 3, byte 2 takes the first
    // style and byte 3 the second. A position past the text gets the last run's style, and with no
    // runs the result is 0.
    uint16_t style_at(int pos) const
    {
        uint16_t st = 0;
        for (auto& r : runs)
            if (r.first <= pos) st = r.second;
        return st;
    }
};

line_rec decode(const uint8_t* r)
{
    line_rec l;
    out_line_view v = out_record_view(r);
    l.text.assign(v.text, static_cast<size_t>(v.len));
    char buf[300];
    // Both arguments are evaluated before assign reads buf, so the text is already in place when
    // it is copied.
    l.plain.assign(buf, static_cast<size_t>(out_record_plain_text(r, buf, sizeof buf)));
    const uint8_t* p = r + OUT_REC_LINKS;
    int count = *p++;
    for (int i = 0; i < count; ++i) {
        // An entry is four single bytes, start, end, type and the size of what follows, and then
        // the target. The string stops at its first zero byte, while the step to the next entry
        // uses the stored size.
        l.links.push_back({p[0], p[1], p[2], std::string(reinterpret_cast<const char*>(p + 4))});
        p += 4 + p[3];
    }
    // The markers, faces and runs are found through 16-bit offsets that count from the start of
    // the record.
    l.markers = packed_list(r + g16(r + OUT_REC_MARKERS));
    l.faces = packed_list(r + g16(r + OUT_REC_FACES));
    const uint8_t* rn = r + g16(r + OUT_REC_RUNS);
    // After the two-byte count come four-byte entries of position and style: entry 0 at rn + 2,
    // entry 1 at rn + 6. The loop takes one entry more than the count says.
    for (unsigned i = 0; i <= g16(rn); ++i) l.runs.emplace_back(g16(rn + 2 + 4 * i), g16(rn + 4 + 4 * i));
    return l;
}

// A stream of either kind whose sink keeps every finished line and every
// viewer operation.
struct recorder {
    out_stream* s;
    // Inside the struct this name hides the alias of the same name, so plains has to write ::lines
    // for its result type.
    std::vector<line_rec> lines;
    std::vector<std::pair<int, std::string>> viewer_ops;

    // Kind 0 is an ordinary stream; the graph text tests pass 1.
    explicit recorder(int width = 79, int kind = 0)
    {
        s = out_stream_new(kind);
        out_stream_set_width(s, width);
        // The stream keeps this address for its callbacks, so a recorder must stay where it was
        // built.
        out_stream_set_sink(s, sink, this);
    }
    ~recorder()
    {
        // Detached before the free, so the operations a stream reports while it is being freed do
        // not come back into an object under destruction.
        out_stream_set_sink(s, nullptr, nullptr);
        out_stream_free(s);
    }
    // A copy would free the same stream twice, and the sink would still point at the first object.
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;

    // Each input line is one write, as writers send them.
    recorder& write(const std::vector<std::string>& in)
    {
        // One call per element, because some directives and headers depend on where a write ends.
        for (auto& w : in) out_stream_ovtx(s, w.data(), static_cast<long>(w.size()));
        return *this;
    }
    ::lines plains() const
    {
        ::lines v;
        for (auto& l : lines) v.push_back(l.plain);
        return v;
    }
    static int32_t sink(void* u, const uint8_t* d, int op)
    {
        auto* self = static_cast<recorder*>(u);
        if (op == 1) self->lines.push_back(decode(d));
        // Viewer operations pass two zero-terminated strings in a row instead of a line record, so
        // they must not go through decode. The pair "d" and "a b" is stored as "d|a b".
        if (op >= 13 && op <= 15) {
            const char* a = reinterpret_cast<const char*>(d);
            std::string both = a;
            both += '|';
            both += a + strlen(a) + 1;
            self->viewer_ops.emplace_back(op, both);
        }
        return 0;
    }
};

// Shorthand for tests that need nothing but the plain lines. The stream is new on each call, so no
// settings or modes carry over.
lines rendered(const std::vector<std::string>& in, int width = 79)
{
    recorder r(width);
    r.write(in);
    return r.plains();
}

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string dash(int n) { return std::string(static_cast<size_t>(n), '-'); }

// A style word combines one class with style bits; TXT | BF is bold ordinary text.
constexpr uint16_t HI = OUT_CLASS_HILITE, LINK = OUT_CLASS_LINK, TXT = OUT_CLASS_TEXT;
constexpr uint16_t IT = OUT_STYLE_ITALIC, BF = OUT_STYLE_BOLD, UL = OUT_STYLE_UNDERLINE;

// ---------------------------------------------------------------------------
// Two-column layouts

const std::string k_long_desc = "overwrite the existing file even when it holds data that has not been saved yet";

// One layout case: the line width, the writes and the plain lines expected. An empty string in
// shown is an empty line, not a missing one.
struct table_case {
    const char* name;
    int width;
    std::vector<std::string> in;
    lines shown;
};

// A new stream has its first column at 1, its second at 31 and its continuation at 35. "replace"
// is 7 characters, so 23 blanks bring the description to column 31. A first column of 29
// characters still leaves one blank before it; at 30 there is none left, and the description moves
// down to column 35, after 34 blanks.
TEST(OvtxTwoColumn, EntriesPlaceTheSecondColumn)
{
    // In the explicit case "3 20 22 10" at width 60, text must end by column 50: the first line
    // ends at 46, and adding "even" would make it 51. Asking for a margin of 30 would leave almost
    // nothing, so it is cut back, and the first line still reaches column 41.
    const table_case cases[] = {
        {"description at the second column", 79,
         {"{p2col:{opt replace}}overwrite existing file{p_end}\n"},
         {"replace" + sp(23) + "overwrite existing file"}},
        {"wide first column pushes the description down", 79,
         {"{p2col:" + std::string(35, 'w') + "}desc{p_end}\n"},
         {std::string(35, 'w'), sp(34) + "desc"}},
        {"first column one short of the second", 79,
         {"{p2col:" + std::string(29, 'w') + "}desc{p_end}\n"},
         {std::string(29, 'w') + " desc"}},
        {"first column reaching the second", 79,
         {"{p2col:" + std::string(30, 'w') + "}desc{p_end}\n"},
         {std::string(30, 'w'), sp(34) + "desc"}},
        {"long description wraps at the continuation indent", 79,
         {"{p2col:{opt replace}}" + k_long_desc + "{p_end}\n"},
         {"replace" + sp(23) + "overwrite the existing file even when it holds",
          sp(34) + "data that has not been saved yet"}},
        {"long description at width 60", 60,
         {"{p2col:{opt replace}}" + k_long_desc + "{p_end}\n"},
         {"replace" + sp(23) + "overwrite the existing file",
          sp(34) + "even when it holds data",
          sp(34) + "that has not been saved",
          sp(34) + "yet"}},
        {"explicit columns and margin", 60,
         {"{p2col 3 20 22 10:abc}" + k_long_desc + "{p_end}\n"},
         {"  abc" + sp(14) + "overwrite the existing file",
          sp(21) + "even when it holds data that",
          sp(21) + "has not been saved yet"}},
        {"margin limited to leave room for the text", 60,
         {"{p2col 3 20 22 30:abc}" + k_long_desc + "{p_end}\n"},
         {"  abc" + sp(14) + "overwrite the existing",
          sp(21) + "file even when it",
          sp(21) + "holds data that has",
          sp(21) + "not been saved yet"}},
        {"zero columns count as one", 79,
         {"{p2col 0 10 0 0:ab}cd{p_end}\n"}, {"ab" + sp(7) + "cd"}},
        {"p2coldent adds the offset", 79,
         {"{p2coldent:* abc}def{p_end}\n"}, {"  * abc" + sp(23) + "def"}},
        {"entries without p_end are paragraphs of their own", 79,
         {"{p2col:a}b\n", "{p2col:c}d\n", "\n"}, {"a" + sp(29) + "b", "", "c" + sp(29) + "d", ""}},
        {"description on the next input line", 79,
         {"{p2col:ab}\n", "cd{p_end}\n"}, {"ab" + sp(29) + "cd"}},
    };
    for (const table_case& c : cases) EXPECT_EQ(rendered(c.in, c.width), c.shown) << c.name;
}

// An options table as help files write it, at two widths.
TEST(OvtxTwoColumn, SynoptTableAtTwoWidths)
{
    // "{synoptset 20 tabbed}" sets the columns to 7, 27 and 29 with a right margin of 2 and an
    // offset of -2. So entries start after 6 blanks, headings and rules after 4, and continuation
    // lines after 28.
    const std::vector<std::string> in = {
        "{synoptset 20 tabbed}{...}\n",
        "{synopthdr}\n",
        "{synoptline}\n",
        "{syntab:Main}\n",
        "{synopt:{opt replace}}" + k_long_desc + "{p_end}\n",
        "{synopt:{opth by(varlist)}}repeat for groups{p_end}\n",
        "{synoptline}\n",
        "{p2colreset}{...}\n",
    };
    // The rule runs from column 5 to the width less the margin: 79 - 2 - 4 gives 73 dashes here,
    // and 60 - 2 - 4 gives 54 in the narrow list.
    const lines at79 = {
        sp(4) + "options" + sp(15) + "Description",
        sp(4) + dash(73),
        sp(4) + "Main",
        sp(6) + "replace" + sp(13) + "overwrite the existing file even when it holds data",
        sp(28) + "that has not been saved yet",
        sp(6) + "by(varlist)" + sp(9) + "repeat for groups",
        sp(4) + dash(73),
    };
    const lines at60 = {
        sp(4) + "options" + sp(15) + "Description",
        sp(4) + dash(54),
        sp(4) + "Main",
        sp(6) + "replace" + sp(13) + "overwrite the existing file even",
        sp(28) + "when it holds data that has",
        sp(28) + "not been saved yet",
        sp(6) + "by(varlist)" + sp(9) + "repeat for groups",
        sp(4) + dash(54),
    };
    for (int width : {79, 60}) {
        recorder r(width);
        r.write(in);
        EXPECT_EQ(r.plains(), width == 79 ? at79 : at60) << width;
        // Fatal on purpose: the checks below index into r.lines and would read past its end if
        // lines were missing.
        ASSERT_EQ(r.lines.size(), (width == 79 ? at79 : at60).size());
        // The header's word is italic; rules are line drawing; the option is
        // highlighted; the help link covers the argument only.
        EXPECT_EQ(r.lines[0].style_at(4), TXT | IT);
        EXPECT_EQ(r.lines[0].style_at(30), TXT);
        EXPECT_EQ(r.lines[1].style_at(4), TXT | OUT_STYLE_LINEDRAW);
        EXPECT_EQ(r.lines[3].style_at(6), HI);
        // At width 60 the long description takes three lines instead of two, which moves this
        // entry down by one.
        const line_rec& by = r.lines[width == 79 ? 5 : 6];
        // Six blanks and "by(" put the argument at byte 9. "varlist" is 7 bytes, so the link ends
        // at 16, where the closing parenthesis is highlighted but not linked.
        EXPECT_EQ(by.links, (std::vector<link_rec>{{9, 16, 12, "varlist"}}));
        EXPECT_EQ(by.style_at(9), LINK | IT);
        EXPECT_EQ(by.style_at(16), HI);
        // The right margin of 2 holds for text and rules alike: nothing goes beyond column 77 or
        // 58.
        for (auto& l : r.lines) EXPECT_LE(l.plain.size(), static_cast<size_t>(width - 2)) << l.plain;
    }
}

struct settings_case {
    // Written without its newline, so the same string serves as the text expected when the
    // directive is refused.
    const char* directive;
    std::vector<int32_t> after;  // F S C R D; empty: invalid, shown as text
};

// With "tabbed" the first column is 7, with "notes" 9, otherwise 5. The second is the number plus
// 7, or plus 9 for "notes", and the continuation is two further on. So 246 gives 253 and 255 and
// is accepted, while 247 would need 254 and 256 and is refused.
TEST(OvtxTwoColumn, SettingsDirectivesValidateBeforeChanging)
{
    const settings_case cases[] = {
        {"{synoptset}", {5, 27, 29, 2, 0}},
        {"{synoptset 20 tabbed}", {7, 27, 29, 2, -2}},
        {"{synoptset 16 notes}", {9, 25, 27, 2, -4}},
        {"{synoptset notes tabbed}", {7, 27, 29, 2, -2}},  // tabbed wins
        {"{synoptset 246}", {5, 253, 255, 2, 0}},
        {"{synoptset 247}", {}},
        {"{synoptset 300}", {}},
        {"{synoptset 20 wide}", {}},
        {"{p2colset 3 22 24 1}", {3, 22, 24, 1, 1}},  // the offset stays
        {"{p2colset 0 22 0 1 -0}", {1, 22, 1, 1, 0}},
        {"{p2colset 5 20 22 0 -4}", {5, 20, 22, 0, -4}},
        {"{p2colset 4 20 22 0 -4}", {}},  // the offset would reach before column 1
        {"{p2colset 5 5 10 0}", {}},      // first column not below the second
        {"{p2colset 1 256 35 0}", {}},
        {"{p2colset 1 31 35 -1}", {}},
        {"{p2colset 1 31 35}", {}},
        {"{p2colset 1 31 35 0 2 9}", {}},
        {"{p2colreset x}", {}},
    };
    for (const settings_case& c : cases) {
        recorder r;
        // These starting values match neither the initial settings nor any accepted result, so a
        // refused directive that changed or reset something would show. The first write has no
        // newline, which puts both directives on one line.
        r.write({"{p2colset 2 40 44 3 1}", std::string(c.directive) + "\n"});
        // Reads the five settings straight from the stream, as their effect on a layout would not
        // tell them all apart.
        std::vector<int32_t> got(r.s->p2col, r.s->p2col + 5);
        if (c.after.empty()) {
            EXPECT_EQ(got, (std::vector<int32_t>{2, 40, 44, 3, 1})) << c.directive;
            EXPECT_EQ(r.plains(), lines{c.directive}) << c.directive;
        } else {
            EXPECT_EQ(got, c.after) << c.directive;
            // An accepted directive prints nothing, so the newline alone ends an empty line.
            EXPECT_EQ(r.plains(), lines{""}) << c.directive;
        }
    }
    recorder r;
    // The reset goes back to the initial settings, not to those in force before {synoptset}.
    r.write({"{synoptset 20 tabbed}{p2colreset}\n"});
    EXPECT_EQ(std::vector<int32_t>(r.s->p2col, r.s->p2col + 5), (std::vector<int32_t>{1, 31, 35, 0, 2}));
}

// A wrong count of numbers, a first column not below the second, a value over 255 or an unexpected
// word makes the whole directive show as it was typed, so no part of it takes effect.
TEST(OvtxTwoColumn, InvalidEntriesAndRulesShowAsText)
{
    const char* cases[] = {
        "{p2col 1 2 3:x}",    "{p2col 5 5 10 0:x}", "{p2col 1 256 3 0:x}", "{p2col x}",
        "{synopt 1 2 3 4:x}", "{syntab}",           "{p2line 1}",          "{p2line 300 0}",
        "{p2line 0 256}",     "{synoptline x}",     "{synopthdr x}",
    };
    for (const char* c : cases) EXPECT_EQ(rendered({std::string(c) + "\n"}), lines{c}) << c;
    // Entries are top-level directives only.
    EXPECT_EQ(rendered({"{bf:{p2col:x}}\n"}), lines{"{p2col:x}"});
}

// Given numbers count from the edges: "2 3" at width 60 leaves 2 blanks and stops at column 57,
// which is 55 dashes. Negative ones adjust the settings instead. With columns from 5, offset 1 and
// margin 4, "-2 -1" gives 5 - 1 - 2 = 2 blanks and a margin of 3, hence the same line.
TEST(OvtxTwoColumn, RulesStopShortOfTheMarginAndOffset)
{
    // A header pads its first word to the second column: 2 blanks, "suboptions" and 18 more make
    // 30. When the word is already wider than that, one blank separates it from "Description", and
    // the line is not broken.
    const table_case cases[] = {
        {"initial settings: column 1 to the width", 79, {"{p2line}\n"}, {dash(79)}},
        {"offsets", 60, {"{p2line 2 3}\n"}, {sp(2) + dash(55)}},
        {"negative offsets", 60, {"{p2colset 5 20 22 4}{p2line -2 -1}\n"}, {sp(2) + dash(55)}},
        {"offset of the settings", 60, {"{p2linedent}\n"}, {sp(2) + dash(58)}},
        {"after text", 40, {"abc{p2line}\n"}, {"abc" + dash(37)}},
        {"nothing in paragraph mode", 40, {"{pstd}\n", "a {p2line} b{p_end}\n"}, {"    a b"}},
        {"header with its own text", 79, {"{synopthdr:suboptions}\n"}, {sp(2) + "suboptions" + sp(18) + "Description"}},
        {"header text wider than the column", 79,
         {"{synopthdr:" + std::string(40, 'o') + "}\n"}, {sp(2) + std::string(40, 'o') + " Description"}},
    };
    for (const table_case& c : cases) EXPECT_EQ(rendered(c.in, c.width), c.shown) << c.name;
}

// ---------------------------------------------------------------------------
// Dialog tabs and titles

TEST(OvtxDlgtab, TabCornersStandAboveEachOther)
{
    // The defaults are an indent of 4 and a gap of 2 at the right: 4 + 12 + 61 ends at column 77.
    // The 30-character title needs 38 columns of 40, so the gap is given up first and the indent
    // shrinks to 2. Text already on the line shifts both lines by its length.
    const table_case cases[] = {
        {"defaults", 79, {"{dlgtab:Main}\n"},
         {sp(8) + "+------+", sp(4) + "----+ Main +" + dash(61)}},
        {"indent and gap", 79, {"{dlgtab 8 0:Model}\n"},
         {sp(12) + "+-------+", sp(8) + "----+ Model +" + dash(58)}},
        {"after text on the line", 79, {"ab{dlgtab:Main}\n"},
         {"ab" + sp(8) + "+------+", sp(6) + "----+ Main +" + dash(59)}},
        {"narrow line drops the gap and indent", 40, {"{dlgtab:" + std::string(30, 't') + "}\n"},
         {sp(6) + "+" + dash(32) + "+", sp(2) + "----+ " + std::string(30, 't') + " +"}},
        {"the line stays open", 79, {"{dlgtab:A}x\n"}, {sp(8) + "+---+", sp(4) + "----+ A +" + dash(64) + "x"}},
        {"paragraph mode shows the arguments and text", 79, {"{pstd}\n", "{dlgtab 2:Main} text{p_end}\n"},
         {"    2:Main text"}},
        {"no title", 79, {"{dlgtab}\n"}, {"{dlgtab}"}},
        {"three numbers", 79, {"{dlgtab 1 2 3:x}\n"}, {"{dlgtab 1 2 3:x}"}},
    };
    for (const table_case& c : cases) EXPECT_EQ(rendered(c.in, c.width), c.shown) << c.name;
    // Corners are line-drawing codes; the title keeps the text style.
    recorder r;
    r.write({"{dlgtab:{bf:Main}}\n"});
    ASSERT_EQ(r.lines.size(), 2u);
    // The raw text is compared here, since the plain form would turn different corner codes into
    // the same "+".
    EXPECT_EQ(r.lines[0].text, sp(8) + "\x08------\x07");
    EXPECT_EQ(r.lines[1].text.substr(0, 8), sp(4) + "----");
    // The joint is byte 8 and the title starts at byte 10, after a blank. Byte 14 is the blank
    // behind it, where the bold of the title must have ended.
    EXPECT_EQ(r.lines[1].text.substr(8, 7), "\x05 Main ");
    EXPECT_EQ(r.lines[1].style_at(8), TXT | OUT_STYLE_LINEDRAW);
    EXPECT_EQ(r.lines[1].style_at(10), TXT | BF);
    EXPECT_EQ(r.lines[1].style_at(14), TXT);
}

// Without underlining, a title gets a second line of dashes below it. That line starts under the
// title and not under earlier text, so "ab" is followed by a rule with two leading blanks.
TEST(OvtxTitle, RuledUnlessTheStreamCanUnderline)
{
    EXPECT_EQ(rendered({"{title:Syntax}\n", "x\n"}), (lines{"Syntax", "------", "x"}));
    EXPECT_EQ(rendered({"ab{title:{it:Syntax}}\n"}), (lines{"abSyntax", "  ------"}));
    // The rule is cut at the line width.
    EXPECT_EQ(rendered({std::string(36, 'x') + "{title:abcdef}\n"}, 40), (lines{std::string(36, 'x') + "abcd", "> ef", sp(36) + "----"}));
    // In paragraph mode the title runs on as ordinary text of the paragraph, with no rule.
    EXPECT_EQ(rendered({"{pstd}\n", "{title:Syntax} x{p_end}\n"}), (lines{"    Syntax x"}));
    EXPECT_EQ(rendered({"{title}\n"}), (lines{"{title}"}));

    recorder r;
    r.write({"{title:Syntax}\n"});
    EXPECT_EQ(r.lines[0].style_at(0), TXT | BF);
    EXPECT_EQ(r.lines[1].style_at(0), TXT | OUT_STYLE_LINEDRAW);
    recorder u;
    // With underlining there is no second line, so the "x" written behind the title lands on the
    // same line. It is byte 6, where bold and underline must both have stopped.
    out_stream_set_underline(u.s, 1);
    u.write({"{title:Syntax}x\n"});
    ASSERT_EQ(u.lines.size(), 1u);
    EXPECT_EQ(u.lines[0].plain, "Syntaxx");
    EXPECT_EQ(u.lines[0].style_at(0), TXT | BF | UL);
    EXPECT_EQ(u.lines[0].style_at(6), TXT);
}

// ---------------------------------------------------------------------------
// Syntax displays

struct expand_case {
    const char* input;
    const char* shown;
    // Compared as a whole: an empty list states that the display makes no links.
    std::vector<link_rec> links;
    // Spot checks, not a full list of runs; an empty list checks no styles for that case.
    std::vector<std::pair<int, uint16_t>> styles;  // byte, style word
};

// These directives are shorthands that turn into text, links and highlighting. A link can cover
// more than its target: "{newvar 1}" shows "newvar1" and links all of it to "newvar". For
// "{manlink}" the target drops blanks, quotes and brackets from the title, so "by's [x]" becomes
// "bysx".
TEST(OvtxSyntax, DisplaysExpandIntoMarkup)
{
    // In an option, the name and parentheses are highlighted and the argument is italic. Inside
    // "by(a, b = c.d)" the comma and the equals sign are highlighted as well, and the dot is plain
    // text. Markup inside an argument is not expanded: "f({it:x})" keeps its braces.
    const expand_case cases[] = {
        {"{varlist}", "varlist", {{0, 7, 12, "varlist"}}, {{0, LINK | IT}}},
        {"{var}", "varname", {{0, 7, 12, "varname"}}, {}},
        {"{depvars}", "depvarlist", {{0, 10, 12, "depvarlist"}}, {}},
        {"{indepvars}", "indepvars", {{0, 9, 12, "indepvars"}}, {}},
        {"{newvar 1}", "newvar1", {{0, 7, 12, "newvar"}}, {}},
        {"{varname:_a}", "varname_a", {{0, 9, 12, "varname"}}, {}},
        {"{ifin}", "[if] [in]", {{1, 3, 12, "if"}, {6, 8, 12, "in"}}, {{0, TXT}, {1, LINK | IT}}},
        {"{weight}", "[weight]", {{1, 7, 12, "weight"}}, {}},
        {"{dtype}", "[type]", {{1, 5, 12, "datatypes"}}, {}},
        {"{manhelp regress R}", "[R] regress", {{0, 11, 12, "regress"}}, {{0, LINK | BF}}},
        {"{manhelp regress R:linear fits}", "[R] linear fits", {{0, 15, 12, "regress"}}, {}},
        {"{manhelpi vce_option R:vce}", "[R] vce", {{0, 7, 12, "vce_option"}}, {{0, LINK | BF}, {4, LINK | IT}}},
        {"{manlink R regress postestimation}", "[R] regress postestimation",
         {{0, 26, 29, "R regresspostestimation"}}, {{0, LINK | BF}}},
        {"{manlinki D by's [x]}", "[D] by's [x]", {{0, 12, 29, "D bysx"}}, {{0, LINK | BF}, {4, LINK | IT}}},
        {"{cmdab:reg:ress}", "regress", {}, {{0, HI}, {3, TXT}}},
        {"{cmdab:reg:ress:(}", "regress(", {}, {{0, HI}, {3, TXT}, {7, HI}}},
        {"{cmdab:regress}", "regress", {}, {{0, HI}}},
        {"{opt replace}", "replace", {}, {{0, HI}}},
        {"{opt x()}", "x()", {}, {{0, HI}}},
        {"{opt level(#)}", "level(#)", {}, {{0, HI}, {6, TXT | IT}, {7, HI}}},
        {"{opt by(a, b = c.d)}", "by(a, b = c.d)", {},
         {{3, TXT | IT}, {4, HI}, {5, TXT | IT}, {8, HI}, {9, TXT | IT}, {11, TXT}, {12, TXT | IT}, {13, HI}}},
        {"{opt f({it:x})}", "f({it:x})", {}, {{2, TXT}, {3, TXT | IT}, {5, HI}, {6, TXT | IT}, {7, TXT}}},
        {"{opt rep:lace}", "replace", {}, {{0, HI}, {3, TXT}}},
        {"{opt vce:type(t)}", "vcetype(t)", {}, {{0, HI}, {3, TXT}, {7, HI}, {8, TXT | IT}, {9, HI}}},
        {"{opth by(varlist)}", "by(varlist)", {{3, 10, 12, "varlist"}}, {{0, HI}, {3, LINK | IT}, {10, HI}}},
    };
    for (const expand_case& c : cases) {
        recorder r;
        r.write({std::string(c.input) + "\n"});
        ASSERT_EQ(r.lines.size(), 1u) << c.input;
        EXPECT_EQ(r.lines[0].plain, c.shown) << c.input;
        EXPECT_EQ(r.lines[0].links, c.links) << c.input;
        for (auto& [pos, st] : c.styles) EXPECT_EQ(r.lines[0].style_at(pos), st) << c.input << " byte " << pos;
    }
}

// The part that may not be left out is underlined and the rest stays highlighted. Without
// underlining the rest falls back to plain text instead, as the cases above show, so the
// abbreviation can be told apart either way.
TEST(OvtxSyntax, AbbreviationsAreUnderlinedWhereTheStreamCan)
{
    recorder r;
    out_stream_set_underline(r.s, 1);
    r.write({"{cmdab:reg:ress:()}{opt nocons:tant}\n"});
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].plain, "regress()noconstant");
    // "regress" takes bytes 0 to 6, "()" 7 and 8, "nocons" 9 to 14, and "tant" starts at 15.
    const std::pair<int, uint16_t> want[] = {{0, HI | UL}, {3, HI}, {7, HI}, {9, HI | UL}, {15, HI}};
    for (auto& [pos, st] : want) EXPECT_EQ(r.lines[0].style_at(pos), st) << pos;
}

// Unbalanced parentheses, an empty name, a missing argument or a word too many leaves the
// directive as typed, braces included.
TEST(OvtxSyntax, MalformedDisplaysShowAsText)
{
    const char* cases[] = {
        "{opt}",         "{opt x(a}",       "{opt :x}",         "{opth x}",      "{opth x()}",
        "{opt (a)}",     "{varlist a b}",   "{ifin x}",         "{manhelp x}",   "{manhelp x R y}",
        "{manlink R}",   "{cmdab}",         "{cmdab x}",
    };
    for (const char* c : cases) EXPECT_EQ(rendered({std::string(c) + "\n"}), lines{c}) << c;
}

// ---------------------------------------------------------------------------
// Information and viewer operations

// A stand-in for the interpreter's c() table: two values, cut as it cuts.
char* test_cval(const char* name, char* dst, int32_t)
{
    // Unknown names get an empty string, which is why "[{ccl nosuchvalue}]" shows as "[]" and not
    // as an error.
    strcpy(dst, strcmp(name, "dirsep") == 0 ? "/" : strcmp(name, "maxbyte") == 0 ? "100" : "");
    return dst;
}

TEST(OvtxInfo, CValuesAliasesAndViewerOperations)
{
    // The hook is a global and is put back to null below, both for the later tests and for the
    // check without an interpreter.
    out_cval_hook = test_cval;
    // The case with a 129-character name uses width 200 because the refused directive is shown in
    // full, 135 characters, and would wrap at 79.
    const table_case cases[] = {
        {"c() text", 79, {"[{ccl dirsep}]\n"}, {"[/]"}},
        {"c() number", 79, {"{ccl maxbyte}\n"}, {"100"}},
        {"unknown c() value is nothing", 79, {"[{ccl nosuchvalue}]\n"}, {"[]"}},
        {"c() name too long", 200, {"{ccl " + std::string(129, 'n') + "}\n"}, {"{ccl " + std::string(129, 'n') + "}"}},
        {"c() with more", 79, {"{ccl pi x}\n"}, {"{ccl pi x}"}},
        {"alias without tables", 79, {"{findalias reg}\n"}, {"{findalias reg}"}},
    };
    for (const table_case& c : cases) EXPECT_EQ(rendered(c.in, c.width), c.shown) << c.name;
    out_cval_hook = nullptr;
    EXPECT_EQ(rendered({"[{ccl dirsep}]\n"}), lines{"[]"}) << "no interpreter: every value is empty";

    recorder v;
    // Quotes keep "a b" together as one argument. The three complete directives go to the sink as
    // viewer operations and leave no text, while the last, with one argument, is shown on the
    // line.
    v.write({"{viewerdialog d \"a b\"}{viewerjumpto j k}{vieweralsosee x y}{viewerjumpto j}\n"});
    EXPECT_EQ(v.viewer_ops, (std::vector<std::pair<int, std::string>>{{13, "d|a b"}, {14, "j|k"}, {15, "x|y"}}));
    EXPECT_EQ(v.plains(), lines{"{viewerjumpto j}"});
}

// ---------------------------------------------------------------------------
// Graph text

struct graph_case {
    const char* input;
    std::string text;  // raw bytes
    std::vector<std::pair<int, uint16_t>> styles;
    std::vector<std::string> faces;
};

// Script and face directives take text after a colon, or act as switches that last until changed.
// After "{subscript:b}" inside a superscript stretch, the superscript comes back for "c".
TEST(OvtxGraphText, ScriptsFacesAndEntities)
{
    constexpr uint16_t SUP = OUT_STYLE_SUPER, SUB = OUT_STYLE_SUB, FACE = OUT_STYLE_FACE_TOGGLE;
    // The face list records each change along the line, so returning to normal text adds "default"
    // to it. A face directive nested in another is not expanded. Entities become UTF-8: alpha is
    // the bytes CE B1, and an unknown name stays as typed.
    const graph_case cases[] = {
        {"x{sup:2}y", "x2y", {{0, TXT}, {1, TXT | SUP}, {2, TXT}}, {}},
        {"{sub}a{super}b{sup off}c", "abc", {{0, TXT | SUB}, {1, TXT | SUP}, {2, TXT}}, {}},
        {"{superscript on}a{subscript:b}c", "abc", {{0, TXT | SUP}, {1, TXT | SUB}, {2, TXT | SUP}}, {}},
        {"{sup maybe}", "{sup maybe}", {}, {}},
        {"{ovSerif:x}y", "xy", {{0, TXT | FACE}, {1, TXT}}, {"ovSerif", "default"}},
        {"{fontface \"Big Font\"}x{ovMono}y", "xy", {{0, TXT | FACE}, {1, TXT}}, {"Big Font", "ovMono"}},
        {"{ovSans:{ovMono:x}}", "{ovMono:x}", {{0, TXT | FACE}}, {"ovSans"}},
        {"{fontface}", "{fontface}", {}, {}},
        {"{&alpha}{&Omega}", "\xCE\xB1\xCE\xA9", {}, {}},
        {"{&le}{&euro}{&amp}{&infinity}", "\xE2\x89\xA4\xE2\x82\xAC&\xE2\x88\x9E", {}, {}},
        {"{&nosuch}", "{&nosuch}", {}, {}},
        {"{&alpha x}", "{&alpha x}", {}, {}},
    };
    for (const graph_case& c : cases) {
        // Kind 1 makes a graph stream; the loop at the end of this test shows that kind 0 leaves
        // the same input as text.
        recorder r(79, 1);
        r.write({std::string(c.input) + "\n"});
        ASSERT_EQ(r.lines.size(), 1u) << c.input;
        EXPECT_EQ(r.lines[0].text, c.text) << c.input;
        EXPECT_EQ(r.lines[0].faces, c.faces) << c.input;
        for (auto& [pos, st] : c.styles) EXPECT_EQ(r.lines[0].style_at(pos), st) << c.input << " byte " << pos;
    }
    // Ordinary streams show all of these as text.
    for (const char* in : {"{sup:2}", "{ovSans:x}", "{&alpha}", "{fontface \"x\"}"})
        EXPECT_EQ(rendered({std::string(in) + "\n"}), lines{in}) << in;
}

TEST(OvtxGraphText, EntitiesMapToTheSymbolFont)
{
    // By the setting, for every graph stream.
    set_mapsymbols = 1;
    recorder r(79, 1);
    r.write({"{&alpha}x{&forall}\n"});
    // Reset before the first assertion: a fatal failure leaves the function, and the global would
    // stay set for later tests.
    set_mapsymbols = 0;
    ASSERT_EQ(r.lines.size(), 1u);
    // Each symbol becomes one byte in the symbol font, "a" for alpha and a double quote for
    // forall. The "x" between them needs the normal face, so the list names three changes.
    EXPECT_EQ(r.lines[0].text, "ax\"");
    EXPECT_EQ(r.lines[0].faces, (std::vector<std::string>{"ovSymbol", "default", "ovSymbol"}));
    // Neighbouring runs in different faces differ in this bit.
    EXPECT_NE(r.lines[0].style_at(0) & OUT_STYLE_FACE_TOGGLE, r.lines[0].style_at(1) & OUT_STYLE_FACE_TOGGLE);

    // By the stream's own switch, which lasts until the line ends.
    recorder m(79, 1);
    // The same directive is written twice to show the switch running out: the first line holds one
    // symbol-font byte, the second the three UTF-8 bytes and no face change.
    out_stream_set_symbolmap(m.s, 1);
    m.write({"{&infin}\n", "{&infin}\n"});
    ASSERT_EQ(m.lines.size(), 2u);
    EXPECT_EQ(m.lines[0].text, "\xA5");
    EXPECT_EQ(m.lines[0].faces, (std::vector<std::string>{"ovSymbol"}));
    EXPECT_EQ(m.lines[1].text, "\xE2\x88\x9E");
    EXPECT_TRUE(m.lines[1].faces.empty());
}

// ---------------------------------------------------------------------------
// Old help format

struct oldhelp_case {
    const char* input;  // one line, without its newline
    const char* shown;
    std::vector<link_rec> links;
    std::vector<std::pair<int, uint16_t>> styles;
};

// "@target!text@" makes a link and "^text^" a highlight, while a doubled mark stands for the mark
// itself. In "see @regress!regression@." the shown word covers bytes 4 to 13, so the link ends at
// 14 and its target is "regress".
TEST(OvtxOldHelp, MarksBecomeLinksAndHighlights)
{
    // A word before a colon picks the link type, such as 14 for "search" and 15 for "net".
    // "search:" needs something after the colon and "back:" must have nothing. An unknown word,
    // blank text or an unclosed mark leaves everything as typed. Braces mean nothing here, and a
    // tab fills up to the next multiple of eight.
    const oldhelp_case cases[] = {
        {"see @regress!regression@.", "see regression.", {{4, 14, 12, "regress"}}, {{4, LINK}, {14, TXT}}},
        {"@regress@", "regress", {{0, 7, 12, "regress"}}, {}},
        {"@http://x.org/a@", "http://x.org/a", {{0, 14, 9, "http://x.org/a"}}, {}},
        {"@http://x.org!site@", "site", {{0, 4, 9, "http://x.org"}}, {}},
        {"@browser:x.org!site@", "site", {{0, 4, 9, "x.org"}}, {}},
        {"@search:ols!Find@", "Find", {{0, 4, 14, "ols"}}, {}},
        {"@net:from x!Get@", "Get", {{0, 3, 15, "from x"}}, {}},
        {"@adorm:pkg!rm@", "rm", {{0, 2, 10, "pkg"}}, {}},
        {"@back:!Back@", "Back", {{0, 4, 11, ""}}, {}},
        {"@updatebox:!Update@", "Update", {{0, 6, 6, ""}}, {}},
        {"@  regress!  see@", "see", {{0, 3, 12, "regress"}}, {}},
        {"a@@b", "a@b", {}, {}},
        {"a^^b", "a^b", {}, {}},
        {"^hi^ there", "hi there", {}, {{0, HI}, {2, TXT}}},
        {"^a^^b^", "a^b", {}, {{0, HI}, {2, HI}}},
        {"^see @ols!x@ now^", "see x now", {{4, 5, 12, "ols"}}, {{0, HI}, {4, LINK}, {5, HI}}},
        {"@back:x!Back@", "@back:x!Back@", {}, {}},
        {"@search:!Find@", "@search:!Find@", {}, {}},
        {"@nosuch:x!y@", "@nosuch:x!y@", {}, {}},
        {"@abcdefghijklmno:x!y@", "@abcdefghijklmno:x!y@", {}, {}},
        {"@x!  @", "@x!  @", {}, {}},
        {"a@b", "a@b", {}, {}},
        {"ab^", "ab^", {}, {}},
        {"^a", "^a", {}, {}},
        {"a\tb", "a       b", {}, {}},
        {"{bf:x}", "{bf:x}", {}, {}},
    };
    for (const oldhelp_case& c : cases) {
        recorder r;
        // The switch goes in as a write of its own, and its newline is swallowed, so the input
        // makes exactly one line.
        r.write({"{s6hlp}\n", std::string(c.input) + "\n"});
        ASSERT_EQ(r.lines.size(), 1u) << c.input;
        EXPECT_EQ(r.lines[0].plain, c.shown) << c.input;
        EXPECT_EQ(r.lines[0].links, c.links) << c.input;
        for (auto& [pos, st] : c.styles) EXPECT_EQ(r.lines[0].style_at(pos), st) << c.input << " byte " << pos;
    }
}

TEST(OvtxOldHelp, RulesLongLinesAndTheWayBack)
{
    // A rule is a line holding ".-" with nothing but blanks or tabs around the two marks, so ".-x"
    // is text. Long lines break at the width: the first eight words with their blanks fill 40
    // columns, and the rest follows behind "> ". A mark split between two writes still works.
    const table_case cases[] = {
        {"rule", 40, {"{s6hlp}\n", ".-\n", ". \t- \n", ".-x\n"}, {dash(40), dash(40), ".-x"}},
        {"long lines break without regard to words", 40,
         {"{s6hlp}\n", "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii\n"},
         {"aaaa bbbb cccc dddd eeee ffff gggg hhhh ", "> iiii"}},
        {"empty lines are kept", 79, {"{s6hlp}\n", "a\n", "\n", "b\n"}, {"a", "", "b"}},
        {"a line in pieces", 79, {"{s6hlp}\n", "see @x!", "y@ z\n"}, {"see y z"}},
        {"header returns to markup", 79, {"{s6hlp}\n", "^a^", "{ovtx}\n", "{bf:b}\n"}, {"a", "b"}},
        {"newline after the directive is dropped", 79, {"{s6hlp}\nx\n"}, {"x"}},
    };
    for (const table_case& c : cases) EXPECT_EQ(rendered(c.in, c.width), c.shown) << c.name;

    // The rule is line drawing.
    recorder r(40);
    r.write({"{s6hlp}\n", ".-\n"});
    EXPECT_EQ(r.lines[0].style_at(0), TXT | OUT_STYLE_LINEDRAW);
}

// A line that has not seen its newline is held back up to a limit. Of 1500 bytes in one write, the
// first 1023 come out as a line of their own, and the other 477 wait for the "\n" in the last
// write.
TEST(OvtxOldHelp, UnfinishedLinesAreCutAt1023Bytes)
{
    recorder r(255);
    r.write({"{s6hlp}\n", std::string(1500, 'x'), "\n"});
    // Two source lines: 1023 bytes, then the other 477; each shown with
    // continuation lines at the width.
    std::string all;
    int starts = 0;
    std::vector<size_t> source_lengths;
    for (auto& l : r.lines) {
        // Lines starting with "> " continue the source line before them. The test is reliable
        // because the input is nothing but "x". The two marker bytes are left out, so the lengths
        // count source bytes alone.
        if (l.plain.rfind("> ", 0) == 0) {
            all += l.plain.substr(2);
            source_lengths.back() += l.plain.size() - 2;
        } else {
            all += l.plain;
            source_lengths.push_back(l.plain.size());
            ++starts;
        }
    }
    EXPECT_EQ(all, std::string(1500, 'x'));
    EXPECT_EQ(source_lengths, (std::vector<size_t>{1023, 477}));
}

}  // namespace

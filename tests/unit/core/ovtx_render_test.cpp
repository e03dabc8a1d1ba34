// The ovtx renderer and its directives, observed through the rendered-line
// records a stream hands to its sink.
#include <gtest/gtest.h>

#include "support/sink_stream.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/output_stream.h"
#include "core/ovtx_render.h"

namespace {

// A link covers the bytes from start up to but not including end: over the second word of "see
// regress" these are 4 and 11. type is the number stored in the record, and target is the string
// that follows it, without its closing zero.
struct link_record {
    int start, end, type;
    std::string target;
};

// One rendered-line record, decoded by hand from its binary layout (so that
// the layout itself is checked on every line the tests see).
struct line_record {
    int op = 0;
    std::string text;   // raw bytes
    std::string plain;  // line drawing made ASCII
    int continues = 0;
    // Pairs of first byte and style. A run lasts until the next one starts, and the last run lasts
    // to the end of the text. The record's end offset is checked while decoding but not kept here.
    std::vector<std::pair<int, uint16_t>> runs;
    std::vector<link_record> links;
    // Names in the order they stand in the marker block. A page break is held here as well, as the
    // one-character name "\f".
    std::vector<std::string> markers;

    // The last run that starts at or before pos wins, which relies on runs being in ascending
    // order. With runs at 0 and 4, byte 5 gets the style of the run at 4. The result is 0 if no
    // run starts that early, and a pos past the text still gets the last run's style.
    uint16_t style_at(int pos) const
    {
        uint16_t st = 0;
        for (auto& r : runs)
            if (r.first <= pos) st = r.second;
        return st;
    }
};

// The low byte comes first whatever the machine's own byte order, and p need not be aligned: bytes
// 0x34 0x12 give 0x1234.
unsigned get16(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Walks the record from front to back and compares each stored offset with the place where the
// block before it really ended. The checks are EXPECT because ASSERT can't be used in a function
// that returns a value, so decoding goes on after a mismatch. Everything is copied into the
// result, which therefore doesn't depend on r afterwards.
line_record decode_record(const uint8_t* r, int op)
{
    line_record l;
    l.op = op;
    // Five 16-bit numbers open the record: its total size, then the offsets from r of the marker
    // block, the face block, the text and the run table.
    unsigned total = get16(r), mk = get16(r + 2), fc = get16(r + 4), tx = get16(r + 6), rn = get16(r + 8);
    l.continues = r[10];
    // The stored byte is the text length plus one, so an empty line has 1 here.
    int tl = r[11] - 1;
    const uint8_t* p = r + 12;
    // The link count is byte 12, directly after the fixed header, and the first link starts at
    // byte 13.
    int count = *p++;
    for (int i = 0; i < count; ++i) {
        // A link is start, end, type and target size, one byte each, followed by the target. The
        // size includes the closing zero: "regress" is stored with size 8.
        link_record k{p[0], p[1], p[2], std::string(reinterpret_cast<const char*>(p + 4))};
        EXPECT_EQ(p[3], k.target.size() + 1) << "link target size";
        l.links.push_back(k);
        // Four bytes of fixed fields plus the target with its zero. A wrong size would put all
        // later links and the marker block check out of step.
        p += 4 + p[3];
    }
    // Two zero bytes close the link block, so with no links at all the marker block starts at
    // offset 15.
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(static_cast<unsigned>(p + 2 - r), mk) << "marker block follows the link block";
    const char* m = reinterpret_cast<const char*>(r + mk);
    // Markers are zero-terminated strings packed one after the other, and an empty string ends the
    // block. An empty marker block is thus a single zero byte.
    while (*m) {
        l.markers.emplace_back(m);
        m += strlen(m) + 1;
    }
    EXPECT_EQ(static_cast<unsigned>(m + 1 - reinterpret_cast<const char*>(r)), fc) << "face block follows";
    // The face block is packed like the markers. Its strings are stepped over without being kept,
    // just to find where the text has to begin.
    const char* f = reinterpret_cast<const char*>(r + fc);
    while (*f) f += strlen(f) + 1;
    EXPECT_EQ(static_cast<unsigned>(f + 1 - reinterpret_cast<const char*>(r)), tx) << "text follows";
    EXPECT_LE(tl, 255);
    l.text.assign(reinterpret_cast<const char*>(r + tx), static_cast<size_t>(tl));
    EXPECT_EQ(r[tx + tl], 0) << "padding starts with 0";
    // The run table starts at the next multiple of 8 that leaves at least one zero after the text.
    // If the text ends at offset 20, the table is at 24; if it ends at 24, the table is at 32, not
    // 24.
    EXPECT_EQ(rn % 8, 0u);
    EXPECT_GE(rn, tx + tl + 1);
    EXPECT_LE(rn, tx + tl + 8);
    // n is the index of the last run, not the number of runs, hence the <= in the loop: a line in
    // a single style stores 0. The runs are four bytes each, offset then style, and start right
    // after this number.
    unsigned n = get16(r + rn);
    for (unsigned i = 0; i <= n; ++i) l.runs.emplace_back(get16(r + rn + 2 + 4 * i), get16(r + rn + 4 + 4 * i));
    EXPECT_EQ(get16(r + rn + 2 + 4 * (n + 1)), static_cast<unsigned>(tl)) << "run table ends at the text length";
    // The count takes 2 bytes, the n + 1 runs 4 each and the end offset 2, which makes 4n + 8; the
    // total is one more than that.
    EXPECT_EQ(total, rn + 4 * n + 9);
    char buf[300];
    // Going through the library's own conversion checks it on each decoded line too. pn gives the
    // length, so the result doesn't rest on a closing zero in buf.
    int pn = out_record_plain_text(r, buf, sizeof buf);
    l.plain.assign(buf, static_cast<size_t>(pn));
    return l;
}

// Collects the records of one stream, finished lines apart from partial ones, so that a flush in
// the middle of a line doesn't disturb the list of lines a test compares.
struct render_recorder : sink_stream<render_recorder> {
    std::vector<line_record> lines;
    std::vector<line_record> partial;

    using sink_stream::sink_stream;
    std::vector<std::string> plains() const
    {
        std::vector<std::string> v;
        for (auto& l : lines) v.push_back(l.plain);
        return v;
    }
    // The stream calls this with op 1 for a finished line and op 2 for a line flushed before its
    // end; other ops are ignored. u has to be the address of the render_recorder itself, since a
    // cast from void* adjusts nothing.
    static int32_t sink(void* u, const uint8_t* d, int op)
    {
        auto* self = static_cast<render_recorder*>(u);
        if (op == 1) self->lines.push_back(decode_record(d, op));
        if (op == 2) self->partial.push_back(decode_record(d, op));
        return 0;
    }
};

// Makes one ovtx call per string, because where the input is cut matters: a directive may be
// completed by a later write. Only finished lines are returned, so input that doesn't end in a
// newline loses its tail here.
std::vector<std::string> render(const std::vector<std::string>& writes, int width = 79)
{
    render_recorder r(width);
    for (auto& w : writes) r.ovtx(w);
    return r.plains();
}

using lines = std::vector<std::string>;

// ---------------------------------------------------------------------------

struct text_case {
    const char* input;
    const char* shown;
};

// Each case is one write ending in a newline; the line it shows.
TEST(OvtxDirectives, RenderTextOrTheirEffect)
{
    // Columns count from 1: {col 10} after "abc" adds six blanks, and a column already passed adds
    // none. Tabs stop every 8 columns. For an odd rest of 7 blanks, center puts 3 on the left and
    // rcenter 4. {hline -70} at width 79 draws up to column 9, so 7 dashes follow "ab". Numbers
    // out of range leave the directive as text. The literal before "A" is split because a hex
    // escape would otherwise take in the A as another digit.
    const text_case cases[] = {
        {"{nosuch}\n", "{nosuch}"},
        {"{?nosuch:shown}\n", "shown"},
        {"{?nosuch}\n", ""},
        {"{? x}\n", "{? x}"},
        {"{abcdefghijklmno}\n", "{abcdefghijklmno}"},  // a 15-byte name is text
        {"{bf x}\n", "{bf x}"},
        {"{bf:{it:x}}y\n", "xy"},
        {"{* a comment}x\n", "x"},
        {"{bf x\n", "{bf x"},  // unclosed at a line end
        {"{c -(}x{c )-}{c S|}{c 'g}\n", "{x}$`"},
        {"{c TLC}{c -}{c TT}{c TRC}{c |}{c BLC}{c +}{c BRC}\n", "+--+|+++"},
        {"{c 0x80}{c e'}{c 0x41}\n", "\xE2\x82\xAC\xC3\xA9" "A"},
        {"{c 0x8}\n", "{c 0x8}"},
        {"{c nosuch}\n", "{c nosuch}"},
        {"{c - x}\n", "{c - x}"},
        {"{hline 5}\n", "-----"},
        {"ab{hline -70}\n", "ab-------"},
        {"{hline 300}\n", "{hline 300}"},
        {"{hline 2x}\n", "{hline 2x}"},
        {"{space 3}x\n", "   x"},
        {"{space 0}x\n", "x"},
        {"{space 256}\n", "{space 256}"},
        {"{dup 3:ab}\n", "ababab"},
        {"{dup 0:ab}x\n", "x"},
        {"{dup 1000:x}\n", "{dup 1000:x}"},
        {"{dup 3}\n", "{dup 3}"},
        {"abc{col 10}x\n", "abc      x"},
        {"abcdefghijkl{col 10}x\n", "abcdefghijklx"},
        {"ab{col -4}x\n", "abx"},
        {"{col 6:.}x\n", ".....x"},
        {"a{tab}b\n", "a       b"},
        {"a\tb\n", "a       b"},
        {"abcdefgh{tab}b\n", "abcdefgh        b"},
        {"{center 10:abc}|\n", "   abc    |"},
        {"{rcenter 10:abc}|\n", "    abc   |"},
        {"{center 2:abc}|\n", "abc|"},
        {"{lalign 5:ab}|\n", "ab   |"},
        {"{ralign 5:{bf:ab}}|\n", "   ab|"},
        {"{p_end}\n", "{p_end}"},
        {"{help}\n", "{help}"},
        {"{help_d}\n", "{help_d}"},
        {"{help regress}\n", "regress"},
        {"{help regress:the {bf:regress} command}\n", "the regress command"},
        {"{ul on}x{ul off}{ul maybe}\n", "x{ul maybe}"},
        {"{res}{txt}{err}{com}{cmd}{hi}{reset}x\n", "x"},
        {"{res:a}{bf:b}{it:c}{sf:d}\n", "abcd"},
        {"{marker here}x\n", "x"},
        {"{marker a b}x\n", "{marker a b}x"},
        {"{&alpha}\n", "{&alpha}"},
    };
    for (const text_case& c : cases) {
        lines got = render({c.input});
        // This has to stop the test, as got[0] on an empty vector would be undefined. The cases
        // after the failing one are then not run.
        ASSERT_EQ(got.size(), 1u) << c.input;
        EXPECT_EQ(got[0], c.shown) << c.input;
    }
}

// The expected blanks follow from the width of 40: 38 are left beside "ab", 19 on either side,
// while "abc" leaves 37, of which rcenter puts the larger part, 19, on the left.
TEST(OvtxDirectives, FullWidthPiecesFillToTheWidth)
{
    struct width_case {
        const char* input;
        int width;
        std::string shown;
    } cases[] = {
        {"ab{hline}\n", 40, "ab" + std::string(38, '-')},
        {"{right:abc}\n", 40, std::string(37, ' ') + "abc"},
        {"{center:ab}\n", 40, std::string(19, ' ') + "ab"},
        {"{rcenter:abc}\n", 40, std::string(19, ' ') + "abc"},
    };
    for (auto& c : cases) {
        lines got = render({c.input}, c.width);
        ASSERT_EQ(got.size(), 1u) << c.input;
        EXPECT_EQ(got[0], c.shown) << c.input;
    }
    // {.-} ends the line, draws a rule and swallows the next newline.
    EXPECT_EQ(render({"ab{.-}\n", "c\n"}, 40), (lines{"ab", std::string(40, '-'), "c"}));
    // A right-aligned text that cannot fit starts a new line.
    EXPECT_EQ(render({std::string(39, 'x') + "{right:abc}\n"}, 40),
              (lines{std::string(39, 'x'), std::string(37, ' ') + "abc"}));
}

TEST(OvtxDirectives, StylesApplyToTextAndRestore)
{
    render_recorder r;
    // {bf:x} returns to the earlier style at its closing brace, while {bf}, {err}, {res} and {cmd}
    // without text stay in force until something changes them. That is why the rule and the
    // underlined u at the end still carry the 7 set by {cmd}.
    r.ovtx("{bf:x}y{bf}b{sf}s{err}e{txt:t}{res}r{cmd}h{hline 1}{ul:u}\n");
    ASSERT_EQ(r.lines.size(), 1u);
    const line_record& l = r.lines[0];
    // The positions checked below are offsets into exactly this string, so a different text must
    // stop the test first. The rule is stored as a plain '-' and told apart by its line-drawing
    // style bit.
    ASSERT_EQ(l.text, "xybsetrh-u");
    // The low bits hold the text class and the OUT_STYLE flags are added on top: 2 is the class a
    // line starts with, 4 comes from {err}, 1 from {res} and 7 from {cmd}.
    const uint16_t want[] = {
        2 | OUT_STYLE_BOLD, 2, 2 | OUT_STYLE_BOLD, 2, 4, 2, 1, 7, 7 | OUT_STYLE_LINEDRAW, 7 | OUT_STYLE_UNDERLINE,
    };
    const int pos[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(l.style_at(pos[i]), want[i]) << "byte " << pos[i];
    // Runs are merged where the style does not change.
    render_recorder r2;
    r2.ovtx("{bf:bold}\n");
    ASSERT_EQ(r2.lines[0].runs.size(), 1u);
    EXPECT_EQ(r2.lines[0].runs[0].second, 2 | OUT_STYLE_BOLD);
}

TEST(OvtxDirectives, DirectiveSplitOverWritesIsCompletedByTheNext)
{
    render_recorder r;
    // The directive has no closing brace yet and no newline has come, so the renderer must hold it
    // back instead of showing it as text. Once the brace arrives, the bold style has to cover just
    // the four bytes of "bold".
    r.ovtx("{bf:bold");
    EXPECT_TRUE(r.lines.empty());
    r.ovtx("} rest\n");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].text, "bold rest");
    EXPECT_EQ(r.lines[0].style_at(0), 2 | OUT_STYLE_BOLD);
    EXPECT_EQ(r.lines[0].style_at(5), 2);
    // A pending "{" that turns out not to start a directive is a character,
    // and what follows it is still markup.
    EXPECT_EQ(render({"a{x {bf:", "y} z\n"}), (lines{"a{x y z"}));
    // Here the second write settles that the held brace is text, and it must come out before the
    // b, not be dropped or moved behind it.
    EXPECT_EQ(render({"a{", "b\n"}), (lines{"a{b"}));
}

TEST(OvtxRenderer, NewlinesEndLinesUnlessJoined)
{
    // {...} swallows the newline after it, even across two writes. Otherwise the number of lines
    // equals the number of newlines, however the writes are cut.
    struct nl_case {
        std::vector<std::string> writes;
        lines shown;
    } cases[] = {
        {{"a{...}\n", "b\n"}, {"ab"}},
        {{"\n", "\n"}, {"", ""}},
        {{"\n\n"}, {"", ""}},
        {{"a", "b", "\n"}, {"ab"}},
        {{"{bf:a}\n{bf:b}\n"}, {"a", "b"}},
    };
    for (auto& c : cases) EXPECT_EQ(render(c.writes), c.shown) << c.writes[0];
}

// Every newline inside a write ends a line: the text after it is a line of
// its own, which has the whole width.
TEST(OvtxRenderer, TextAfterANewlineInsideAWriteIsALineOfItsOwn)
{
    const std::string x40(40, 'x');
    // plain selects which call feeds the stream, since text without markup goes in through another
    // function. The long case is 3 + 7 * 41 = 290 bytes in one write, more than a line's 255. In
    // the column case {col 5} adds two blanks after "ab"; counted from the start of the write,
    // column 5 would have been passed and none added.
    struct {
        const char* what;
        bool plain;
        std::vector<std::string> writes;
        lines shown;
    } cases[] = {
        {"plain text fills the width after the newline", true, {"ab\n" + x40 + "\n"}, {"ab", x40}},
        {"and breaks where it passes it", true, {"ab\n" + x40 + "yz\n"}, {"ab", x40, "> yz"}},
        {"plain braces before the newline", true, {"{a}\n" + x40 + "\n"}, {"{a}", x40}},
        {"many lines, longer together than a record", true,
         {"ab\n" + x40 + "\n" + x40 + "\n" + x40 + "\n" + x40 + "\n" + x40 + "\n" + x40 + "\n" + x40 + "\n"},
         {"ab", x40, x40, x40, x40, x40, x40, x40}},
        {"markup", false, {"{bf:ab}\n" + x40 + "\n"}, {"ab", x40}},
        {"a column is counted from the line's start", false, {"abcdefgh\nab{col 5}x\n"}, {"abcdefgh", "ab  x"}},
        {"a joined newline inside a write still joins", false, {"a{...}\nb\nc\n"}, {"ab", "c"}},
        {"as-is text", false, {"{asis}\n", "ab\n" + x40 + "\n"}, {"ab", x40}},
    };
    for (const auto& c : cases) {
        render_recorder r(40);
        for (const std::string& w : c.writes) c.plain ? r.plain(w) : r.ovtx(w);
        EXPECT_EQ(r.plains(), c.shown) << c.what;
    }
}

TEST(OvtxRenderer, LongLinesBreakWithContinuationMarker)
{
    // The break comes only when a character passes the width: 79 fit and the other 21 follow
    // behind "> ". The parentheses around lines{...} are needed because the preprocessor would
    // split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(render({std::string(100, 'a') + "\n"}), (lines{std::string(79, 'a'), "> " + std::string(21, 'a')}));
    EXPECT_EQ(render({std::string(79, 'a') + "\n"}), (lines{std::string(79, 'a')}));
    // Two-column characters count two columns.
    std::string wide;
    // 45 characters of two columns need 90, so at width 80 the first line takes 40 of them, which
    // is 120 bytes, and the other 5 go to the next.
    for (int i = 0; i < 45; ++i) wide += "\xE4\xB8\xAD";
    lines got = render({wide + "\n"}, 80);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], wide.substr(0, 40 * 3));
    EXPECT_EQ(got[1], "> " + wide.substr(40 * 3));
}

// Multi-byte text whose bytes run out before its columns do is broken at a
// character boundary before the 255-byte line text would overflow.
TEST(OvtxRenderer, MultiByteTextNeverOverrunsTheLineText)
{
    // In each case the columns fit the width while the bytes do not fit 255: 150 two-byte
    // characters take 150 of 200 columns but 300 bytes. A break can therefore only come from the
    // byte limit.
    struct mb_case {
        const char* ch;
        int count;
        int width;
    } cases[] = {
        {"\xC3\xA9", 150, 200},          // 2 bytes, 1 column
        {"\xE2\x82\xAC", 120, 200},      // 3 bytes, 1 column
        {"\xE4\xB8\xAD", 100, 255},      // 3 bytes, 2 columns
        {"\xF0\x9F\x98\x80", 90, 255},   // 4 bytes, 2 columns
    };
    for (auto& c : cases) {
        std::string in;
        for (int i = 0; i < c.count; ++i) in += c.ch;
        render_recorder r(c.width);
        r.ovtx(in + "\n");
        ASSERT_GE(r.lines.size(), 2u) << c.ch;
        std::string joined;
        size_t clen = strlen(c.ch);
        for (size_t i = 0; i < r.lines.size(); ++i) {
            const std::string& t = r.lines[i].text;
            EXPECT_LE(t.size(), 255u);
            // Later lines start with the two bytes "> ", which aren't part of the input. They have
            // to go before the length is tested against the character size and before the pieces
            // are joined for comparison.
            std::string body = i == 0 ? t : t.substr(2);
            if (i > 0) {
                EXPECT_EQ(t.substr(0, 2), "> ");
            }
            EXPECT_EQ(body.size() % clen, 0u) << "a character was split";
            joined += body;
        }
        EXPECT_EQ(joined, in);
    }
}

TEST(OvtxRenderer, AsisBlockShowsMarkupLiterally)
{
    // {asis} and {ovtx} alone on a line show nothing, not even an empty line. {ovtx} is the one
    // directive still obeyed inside the block, as it is the way back to markup.
    EXPECT_EQ(render({"{asis}\n", "{bf:x}\n", "{ovtx}\n", "{bf:y}\n"}), (lines{"{bf:x}", "y"}));
    // Text after {asis} in the same write is already literal.
    EXPECT_EQ(render({"{asis}\n{it:a}\n", "{ovtx}\n"}), (lines{"{it:a}"}));
    // {asis} inside another directive's text is not allowed.
    EXPECT_EQ(render({"{bf:{asis}}x\n"}), (lines{"{asis}x"}));
}

// The text of all lines joined, continuation markers removed.
std::string joined(const lines& got)
{
    std::string all;
    // A line whose own text begins with "> " would lose those two characters too, so inputs
    // checked through this function must not produce one.
    for (const std::string& l : got) all += l.compare(0, 2, "> ") == 0 ? l.substr(2) : l;
    return all;
}

// Braces that start no directive are text however many there are, nested
// or not; a render of hundreds of thousands of them must finish (each "{"
// once looked for its "}" through the rest of the text).
TEST(OvtxRenderer, UnmatchedAndNestedBracesAreText)
{
    const std::string many(300000, '{');
    const std::string nested = std::string(20000, '{') + "x" + std::string(20000, '}');
    // Real directives placed after thousands of unmatched braces must still act: the 5001 braces
    // stay, {bf:a} becomes a, and the spaced pair of braces stays around the rendered b.
    const std::string mixed = "{" + std::string(5000, '{') + "{bf:a}" + "{ {it:b} }";
    const struct {
        std::string input, shown;
    } cases[] = {
        {many, many},
        {nested, nested},
        {mixed, std::string(5001, '{') + "a{ b }"},
    };
    // Inputs run to 300000 characters, so a failure message gets just the first 20.
    for (const auto& c : cases) EXPECT_EQ(joined(render({c.input + "\n"})), c.shown) << c.input.substr(0, 20);
}

// Directives nested beyond the renderer's depth become text, so that the
// nesting of calls stays within the stack; those nearer the top still act.
TEST(OvtxRenderer, DeepNestingTurnsToText)
{
    std::string deep, close;
    // The comma makes both appends part of the loop body, so there are 5000 openers and 5000
    // closers.
    for (int i = 0; i < 5000; ++i) deep += "{bf:", close += "}";
    render_recorder r;
    r.ovtx(deep + "x" + close + "\n");
    const std::string all = joined(r.plains());
    EXPECT_EQ(all.back(), '}');
    // The innermost directive lies beyond the depth limit and must show complete with its braces,
    // which also leaves its closing brace to be shown as text.
    EXPECT_NE(all.find("{bf:x}"), std::string::npos);
    // The text shown is bold: the outer directives acted.
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines[0].style_at(0) & OUT_STYLE_BOLD, 0);
    EXPECT_EQ(render({"{bf:{it:{ul:y}}}\n"}), (lines{"y"}));
}

// Break pressed during a long render ends it, whether the text is many
// directives or one plain run of many lines; a Break already pending when
// it begins (as for the Break message itself) does not.
TEST(OvtxRenderer, BreakEndsALongRender)
{
    // Static so that the hook can use it without a capture. The hook counts down before it
    // compares, so a start value of 3 requests the Break on the third poll.
    static int polls_left;
    const int64_t saved_polltime = polltime;
    // polltime and gui_hooks are shared by the whole program, so both are put back at the end. The
    // checks in between are EXPECT, as an ASSERT that failed would return before that and leave
    // them changed for later tests.
    polltime = 0;
    gui_hooks.pump_events = [] {
        if (--polls_left == 0) util_break_request();
    };
    for (const char fill : {'{', 'a'}) {
        SCOPED_TRACE(std::string(1, fill));
        const std::string many = std::string(400000, fill) + "\n";
        {
            polls_left = 3;
            render_recorder r;
            r.ovtx(many);
            EXPECT_NE(break_flag, 0);
            // The input has 400000 characters, so fewer than a tenth may have come out after three
            // polls.
            EXPECT_LT(joined(r.plains()).size(), 40000u);
        }
        // Without this the Break from the first block would still be pending in whatever runs
        // next, and the second block could not set its own starting state.
        break_flag = break_parked = 0;
        {
            // Counting down from -1 doesn't reach 0, so the hook requests nothing here. The one
            // Break is the flag set before the render starts, and the whole text must still come
            // out.
            polls_left = -1;
            break_flag = 1;
            render_recorder r;
            r.ovtx(many);
            EXPECT_EQ(joined(r.plains()).size(), 400000u);
        }
        break_flag = break_parked = 0;
    }
    gui_hooks.pump_events = nullptr;
    polltime = saved_polltime;
}

TEST(OvtxRenderer, OldHelpLinesKeepTabsAndRules)
{
    // In this mode a line ".-" becomes a rule over the full width and braces are shown as they
    // are, until {ovtx} brings markup back.
    EXPECT_EQ(render({"{s6hlp}\n", "a\tb\n", ".-\n", "{bf:x}\n", "{ovtx}\n", "{bf:y}\n"}, 40),
              (lines{"a       b", std::string(40, '-'), "{bf:x}", "y"}));
    // A line may arrive in pieces.
    EXPECT_EQ(render({"{s6hlp}\n", "ab", "cd\n"}), (lines{"abcd"}));
}

// ---------------------------------------------------------------------------
// Paragraphs

struct para_case {
    const char* name;
    std::vector<std::string> writes;
    lines shown;
};

// Every case closes its paragraph, with a blank line, {p_end} or {ovtx}. A closing blank line
// shows up as an empty line in the result, while {p_end} adds none and takes its newline with it.
// A line end counts as one blank between words but as two after a period, whereas blanks typed
// after a period stay one or two as written.
TEST(OvtxParagraphs, WordsFlowWithSentenceSpacing)
{
    const para_case cases[] = {
        {"line end after sentence", {"{p}\n", "One two.\n", "Three\n", "\n"}, {"One two.  Three", ""}},
        {"line end joins words", {"{p}\n", "One two\n", "three\n", "\n"}, {"One two three", ""}},
        {"one blank after period kept", {"{p}\n", "one. Two\n", "{p_end}\n"}, {"one. Two"}},
        {"two blanks after period kept", {"{p}\n", "one.  Two\n", "{p_end}\n"}, {"one.  Two"}},
        {"extra blanks collapse", {"{p}\n", "a    b\n", "{p_end}\n"}, {"a b"}},
        {"style change inside a word", {"{p}\n", "see {bf:re}gress now\n", "{p_end}\n"}, {"see regress now"}},
        {"word split over writes", {"{p}\n", "ab", "cd ef\n", "{p_end}\n"}, {"abcd ef"}},
        {"p_end swallows its newline", {"{p}\n", "x\n", "{p_end}\n", "y\n"}, {"x", "y"}},
        {"blank line ends with a blank line", {"{p}\n", "x\n", "\n", "y\n"}, {"x", "", "y"}},
        {"hline is text in paragraphs", {"{p}\n", "a {hline} b\n", "{p_end}\n"}, {"a {hline} b"}},
        {"fixed blanks do not break", {"{p}\n", "a{space 3}b\n", "{p_end}\n"}, {"a   b"}},
        {"nested p is text", {"{p}\n", "{bf:{p 4 4 2}}\n", "{p_end}\n"}, {"{p 4 4 2}"}},
        {"header ends the paragraph", {"{pstd}\n", "text\n", "{ovtx}\n", "{bf:x}\n"}, {"    text", "", "x"}},
    };
    for (const para_case& c : cases) EXPECT_EQ(render(c.writes), c.shown) << c.name;
}

TEST(OvtxParagraphs, IndentsAndRightMarginBoundEveryLine)
{
    std::string words;
    for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
    render_recorder r;
    // The numbers are the first line's indent, the indent of the other lines and the right margin.
    // At the default width of 79 the last column is therefore 79 - 2 = 77.
    r.ovtx("{p 4 8 2}\n");
    r.ovtx(words + "\n");
    r.ovtx("{p_end}\n");
    ASSERT_GE(r.lines.size(), 3u);
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const std::string& t = r.lines[i].text;
        EXPECT_LE(t.size(), 77u) << i;
        size_t indent = t.find_first_not_of(' ');
        EXPECT_EQ(indent, i == 0 ? 4u : 8u) << i;
        EXPECT_EQ(r.lines[i].continues, i == 0 ? 0 : 1) << i;
        // A line is full: the next word would not have fitted.
        if (i + 1 < r.lines.size()) {
            // Cuts off the indent of 8 to get the next line's first word. That word plus one blank
            // must overrun column 77, or the line before was broken too early.
            std::string next = r.lines[i + 1].text.substr(8);
            next = next.substr(0, next.find(' '));
            EXPECT_GT(t.size() + 1 + next.size(), 77u) << i;
        }
    }
    // The words come out in order, each once.
    std::string joined;
    // words has a blank after each word, the last included, so adding one per line makes up for
    // the blank dropped at each break and lets the two strings be compared as they are.
    for (auto& l : r.lines) joined += l.text.substr(l.text.find_first_not_of(' ')) + " ";
    EXPECT_EQ(joined, words);
}

TEST(OvtxParagraphs, ShortcutsAndWidthRestore)
{
    render_recorder r(60);
    // Acts like {p 4 8 2}: at width 60 the text ends by column 58. Nine words of "abcde" fill the
    // first line to 4 + 53 = 57.
    r.ovtx("{phang}\n");
    std::string words;
    for (int i = 0; i < 30; ++i) words += "abcde ";
    r.ovtx(words + "\n");
    r.ovtx("\n");
    r.ovtx(std::string(60, 'x') + "\n");  // the width is 60 again after the paragraph
    ASSERT_GE(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0].text.find_first_not_of(' '), 4u);
    EXPECT_EQ(r.lines[1].text.find_first_not_of(' '), 8u);
    // Leaves out the last two lines, the empty one and the row of 60 x, which lie outside the
    // paragraph and may use the full width.
    for (size_t i = 0; i + 2 < r.lines.size(); ++i) EXPECT_LE(r.lines[i].text.size(), 58u);
    EXPECT_EQ(r.lines[r.lines.size() - 2].text, "");
    EXPECT_EQ(r.lines.back().text, std::string(60, 'x'));
}

// ---------------------------------------------------------------------------
// Links

TEST(OvtxLinks, RecordsTypeTargetAndSpan)
{
    // With no text after a colon the target itself is shown, as for {help regress}. Targets are
    // kept as typed, quotes included, and may be empty. A rule drawn inside a link counts towards
    // its span: two dashes and "more" end at 6.
    struct link_case {
        const char* input;
        const char* text;
        int start, end, type;
        const char* target;
    } cases[] = {
        {"see {help regress}\n", "see regress", 4, 11, 12, "regress"},
        {"{search r(198), local:r(198);}\n", "r(198);", 0, 7, 14, "r(198), local"},
        {"{browse \"http://x.org\":site}\n", "site", 0, 4, 9, "\"http://x.org\""},
        {"{orvel describe:run it}\n", "run it", 0, 6, 21, "describe"},
        {"{clearmore:{hline 2}more}\n", "--more", 0, 6, 8, ""},
        {"{helpb x}\n", "x", 0, 1, 12, "x"},
    };
    for (auto& c : cases) {
        render_recorder r;
        r.ovtx(c.input);
        ASSERT_EQ(r.lines.size(), 1u) << c.input;
        const line_record& l = r.lines[0];
        EXPECT_EQ(l.plain, c.text) << c.input;
        ASSERT_EQ(l.links.size(), 1u) << c.input;
        EXPECT_EQ(l.links[0].start, c.start) << c.input;
        EXPECT_EQ(l.links[0].end, c.end) << c.input;
        EXPECT_EQ(l.links[0].type, c.type) << c.input;
        EXPECT_EQ(l.links[0].target, c.target) << c.input;
        EXPECT_EQ(l.style_at(c.start) & OUT_STYLE_CLASS, OUT_CLASS_LINK) << c.input;
    }
    render_recorder b;
    b.ovtx("{helpb x}y\n");
    EXPECT_EQ(b.lines[0].style_at(0), OUT_CLASS_LINK | OUT_STYLE_BOLD);
    EXPECT_EQ(b.lines[0].style_at(1), 2);
}

TEST(OvtxLinks, NestedLinkIsText)
{
    render_recorder r;
    // The outer link goes on across the inner one, which is shown with its braces, so the single
    // span covers all 12 bytes of "x {help b} y".
    r.ovtx("{help a:x {help b} y}\n");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].plain, "x {help b} y");
    ASSERT_EQ(r.lines[0].links.size(), 1u);
    EXPECT_EQ(r.lines[0].links[0].target, "a");
    EXPECT_EQ(r.lines[0].links[0].end, 12);
}

TEST(OvtxLinks, LinkWrappingOverLinesHasOneRecordPerLine)
{
    render_recorder r(40);
    // After "ab " there is room for 37 of the 60 x on the first line, which leaves 23 for the
    // second. The " z" after the link must not be part of it.
    r.ovtx("ab {help t:" + std::string(60, 'x') + "} z\n");
    ASSERT_EQ(r.lines.size(), 2u);
    ASSERT_EQ(r.lines[0].links.size(), 1u);
    ASSERT_EQ(r.lines[1].links.size(), 1u);
    EXPECT_EQ(r.lines[0].links[0].start, 3);
    EXPECT_EQ(r.lines[0].links[0].end, 40);
    EXPECT_EQ(r.lines[1].links[0].start, 2);  // after "> "
    EXPECT_EQ(r.lines[1].links[0].end, 2 + 23);
    for (auto& l : r.lines) {
        EXPECT_EQ(l.links[0].type, 12);
        EXPECT_EQ(l.links[0].target, "t");
    }
    // In a paragraph the link reopens after the indent and ends before the
    // punctuation that follows it.
    render_recorder p(40);
    p.ovtx("{p 2 2 0}\n");
    // The second line reads "enough to wrap. Done" behind its indent of 2, so the link there runs
    // from 2 to 16 and the period is outside it.
    p.ovtx("Read {help t:the words of a link that is long enough to wrap}. Done\n");
    p.ovtx("{p_end}\n");
    ASSERT_EQ(p.lines.size(), 2u);
    ASSERT_EQ(p.lines[0].links.size(), 1u);
    ASSERT_EQ(p.lines[1].links.size(), 1u);
    EXPECT_EQ(p.lines[0].links[0].start, 7);
    EXPECT_EQ(p.lines[0].links[0].end, static_cast<int>(p.lines[0].text.size()));
    EXPECT_EQ(p.lines[1].links[0].start, 2);
    const std::string& second = p.lines[1].text;
    EXPECT_EQ(second.substr(p.lines[1].links[0].end, 1), ".");
    EXPECT_EQ(second.substr(p.lines[1].links[0].end - 4, 4), "wrap");
}

TEST(OvtxLinks, FlushDeliversPartialLineWithClosedLink)
{
    render_recorder r;
    r.ovtx("{help a:abc");  // pending: nothing rendered yet
    r.ovtx("}def");
    // A flush delivers the line so far without ending it, with the link closed at its real end, 3.
    // Text written later goes on in the same line, and the finished record holds the whole line
    // again rather than just the new "g".
    out_stream_flush(r.s);
    ASSERT_EQ(r.partial.size(), 1u);
    EXPECT_EQ(r.partial[0].text, "abcdef");
    ASSERT_EQ(r.partial[0].links.size(), 1u);
    EXPECT_EQ(r.partial[0].links[0].end, 3);
    r.ovtx("g\n");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].text, "abcdefg");
}

TEST(OvtxMarkers, MarkersAreRecordedInTheLine)
{
    render_recorder r;
    r.ovtx("{marker one}{marker two}x{newpage}\n");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0].markers, (std::vector<std::string>{"one", "two", "\f"}));
    // A full block refuses more markers; the directive then shows as text.
    render_recorder f;
    std::string many;
    // Adding 100000 makes every name 7 characters, 8 bytes with its zero. After 48 names the block
    // holds 384 bytes and its end mark; a 49th would need 393, more than the 387 there are.
    for (int i = 0; i < 49; ++i) many += "{marker m" + std::to_string(100000 + i) + "}";
    f.ovtx(many + "\n");
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].markers.size(), 48u);  // 48 names of 8 bytes and the end fit 387 bytes
    EXPECT_EQ(f.lines[0].text, "{marker m100048}");
}

TEST(OvtxMeasure, WidthOfRenderedMarkup)
{
    // Columns are counted as shown, not bytes of input: a link counts its text but not its target,
    // a three-byte character can count 2, and an unknown directive counts all its 8 characters
    // because it is shown as text.
    EXPECT_EQ(out_ovtx_width("plain"), 5);
    EXPECT_EQ(out_ovtx_width("{bf:ab}{hline 3}"), 5);
    EXPECT_EQ(out_ovtx_width("{help x:\xE4\xB8\xAD}"), 2);
    EXPECT_EQ(out_ovtx_width("{nosuch}"), 8);
}

}  // namespace

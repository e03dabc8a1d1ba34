// The output primitives: levels and the visibility threshold, class
// synchronisation, pacing of event polls, and the small printers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/output.h"
#include "core/output_stream.h"
#include "core/settings.h"
#include "support/output_capture.h"

namespace {

// A finished line as the sink received it; styles[i] belongs to the byte text[i].
struct shown_line {
    std::string text;
    std::vector<uint16_t> styles;  // one per byte
};

// A current stream whose finished and partial lines are kept with the
// style of every byte.
class primitives : public ::testing::Test {
protected:
    // The stream, level and threshold are globals of the output code, so the fixture keeps the old
    // values here and works on a stream of its own.
    out_stream* s = nullptr;
    out_stream* saved = nullptr;
    uint8_t level = 0, threshold = 0;
    std::vector<shown_line> shown;

    void SetUp() override
    {
        saved = out_current;
        level = out_level;
        threshold = out_threshold;
        s = out_stream_new(0);
        // The sink gets the fixture as its user pointer, which is how the static callback finds
        // its way back to shown.
        out_stream_set_sink(s, sink, this);
        out_current = s;
        out_level = OUT_TEXT;
        out_threshold = 0;
        break_flag = 0;
        out_write_counter = 0;
    }
    void TearDown() override
    {
        // The old stream becomes current again before the test's own is freed, so out_current
        // never points to a freed stream.
        out_current = saved;
        out_level = level;
        out_threshold = threshold;
        break_flag = 0;
        // Detached first, so that freeing the stream cannot deliver anything more to the fixture.
        out_stream_set_sink(s, nullptr, nullptr);
        out_stream_free(s);
    }
    static int32_t sink(void* u, const uint8_t* d, int op)
    {
        // Only operation 1 carries a line to keep; the others are acknowledged with 0 and ignored.
        if (op != 1) return 0;
        auto* self = static_cast<primitives*>(u);
        shown_line l;
        char b[300];
        int n = out_record_plain_text(d, b, sizeof b);
        l.text.assign(b, static_cast<size_t>(n));
        // Bytes 8 and 9 of the record hold the offset of the style runs, low byte first. With 20
        // and 1 the runs would start at 20 + 256 = 276.
        const uint8_t* runs = d + (d[8] | (d[9] << 8));
        for (int i = 0; i < n; ++i) {
            uint16_t st;
            out_run_at(runs, i, &st);
            l.styles.push_back(st);
        }
        self->shown.push_back(l);
        return 0;
    }
    // Ends an unfinished line.
    void finish(out_stream* t)
    {
        // A stream at the start of a line is left alone, since a newline there would add an empty
        // line to what the tests compare.
        if (!t->fresh) out_stream_ovtx(t, "\n", 1);
    }
    // Everything shown so far, lines joined with "\n" (an unfinished line
    // is ended first).
    std::string all()
    {
        finish(s);
        std::string t;
        for (size_t i = 0; i < shown.size(); ++i) t += (i ? "\n" : "") + shown[i].text;
        // Emptied on reading, so the next call returns only what was shown since.
        shown.clear();
        return t;
    }
    shown_line last()
    {
        finish(s);
        // Ending the line comes first, as an unfinished one has not reached the sink yet. Earlier
        // lines are dropped along with the one returned.
        shown_line l = shown.empty() ? shown_line{} : shown.back();
        shown.clear();
        return l;
    }
};

TEST_F(primitives, SuppressedWritesCountAndReturnTheBreak)
{
    out_threshold = 3;
    break_flag = 1;
    // A hidden write still reports the pending break, so a long command running quietly can be
    // stopped.
    EXPECT_EQ(out_text("hidden\n"), 1);
    break_flag = 0;
    // Starts at 1 because the call above was the first write: 1 + 98 makes 99. The next write is
    // the hundredth, and it goes through out_ovtx to show that both printers share the counter.
    for (int i = 1; i < 99; ++i) out_text("hidden\n");
    EXPECT_EQ(out_write_counter, 99);
    out_ovtx("hidden\n");
    EXPECT_EQ(out_write_counter, 0) << "the 100th suppressed write polls";
    EXPECT_EQ(all(), "");
    // Shown writes poll every 500.
    out_threshold = 0;
    // Empty texts count as writes too, so 499 of them bring the counter just below the shown limit
    // of 500.
    for (int i = 0; i < 499; ++i) out_text("");
    EXPECT_EQ(out_write_counter, 499);
    out_text("");
    EXPECT_EQ(out_write_counter, 0);
}

TEST_F(primitives, LevelSelectsTheTextClass)
{
    // Indexed by level. Levels 1 and 2 share class 2, so the class cannot be worked out from the
    // level by adding one.
    const uint16_t class_of[] = {1, 2, 2, 4, 5};
    for (uint8_t lv = 0; lv <= 4; ++lv) {
        out_level = lv;
        out_text("x\n");
        shown_line l = last();
        ASSERT_EQ(l.text, "x");
        // The style also has room for other bits, hence the mask before comparing.
        EXPECT_EQ(l.styles[0] & OUT_STYLE_CLASS, class_of[lv]) << "level " << int(lv);
    }
    // The threshold decides what is shown.
    out_threshold = 2;
    out_level = OUT_TEXT;
    out_text("no\n");
    out_level = OUT_INFORM;
    out_text("yes\n");
    EXPECT_EQ(all(), "yes");
}

TEST_F(primitives, ErrorClassSticksUntilTheLevelChanges)
{
    out_error("bad thing");
    // The call raises the level and leaves it raised, which is why the plain out_text that follows
    // is still in the error class.
    EXPECT_EQ(out_level, OUT_ERROR);
    out_text(" and more\n");
    shown_line l = last();
    ASSERT_EQ(l.text, "bad thing and more");
    for (uint16_t st : l.styles) EXPECT_EQ(st & OUT_STYLE_CLASS, OUT_CLASS_ERROR);

    // A blank through out_char keeps the error class; other characters take
    // the class of the level.
    out_level = OUT_ERROR;
    out_text("e");
    out_level = OUT_TEXT;
    // The level is already back at text here, but the blank at index 1 belongs to the error before
    // it. The x at index 2 is the first byte in the text class.
    out_char(' ');
    out_char('x');
    out_char('\n');
    l = last();
    ASSERT_EQ(l.text, "e x");
    EXPECT_EQ(l.styles[1] & OUT_STYLE_CLASS, OUT_CLASS_ERROR);
    EXPECT_EQ(l.styles[2] & OUT_STYLE_CLASS, OUT_CLASS_TEXT);

    // out_error ends a paragraph so that the message starts cleanly.
    out_level = OUT_TEXT;
    out_ovtx("{pstd}\n");
    // The newline does not close the paragraph, so out_error finds it still open. Closing it gives
    // the blank line expected before the message.
    out_ovtx("words in a paragraph\n");
    out_error("error\n");
    EXPECT_EQ(all(), "    words in a paragraph\n\nerror");
}

TEST_F(primitives, SmallPrinters)
{
    // The printers differ in how they treat braces: out_text prints "{bf:x}" as it stands, while
    // out_ovtx reads it as markup and shows x. A null in shown means that the case is run but its
    // text is not compared.
    struct printer_case {
        const char* name;
        void (*print)();
        const char* shown;
    } cases[] = {
        {"plural 1", [] { out_plural_s(1); }, " "},
        {"plural 0", [] { out_plural_s(0); }, "s "},
        {"plural 2", [] { out_plural_s(2); }, "s "},
        {"repeat 0", [] { out_repeat('-', 0); }, ""},
        {"repeat -1", [] { out_repeat('-', -1); }, ""},
        {"spaces -3", [] { out_spaces(-3); }, ""},
        {"spaces 3", [] { out_text("a"), out_spaces(3), out_text("b"); }, "a   b"},
        {"repeat braces", [] { out_repeat('{', 3); }, "{{{"},
        {"repeat 509", [] { out_repeat('x', 509); }, nullptr},
        {"text pad", [] { out_text_pad("ab", 2), out_text("|"); }, "ab  |"},
        {"plain braces", [] { out_text("{bf:x}"); }, "{bf:x}"},
        {"keepclass braces", [] { out_text_keepclass("{x}"); }, "{x}"},
        {"markup", [] { out_ovtx("{bf:x}y"); }, "xy"},
        {"newline", [] { out_text("a"), out_newline(), out_text("b"); }, "a\nb"},
        {"vbar", [] { out_text("a"), out_vbar(), out_text("b"); }, "a|b"},
        {"textf", [] { out_textf("%d-%s", 3, "{a}"); }, "3-{a}"},
        {"ovtxf", [] { out_ovtxf("{bf:%s}%d", "b", 7); }, "b7"},
        {"hilite markup", [] { out_hilite(2, "{bf:x}"); }, "x"},
        {"hilite old form", [] { out_hilite(1, "x"); }, "^x^"},
        {"fmtbuf", [] { strcpy(out_fmtbuf_text, "{fmt}"), out_fmtbuf(); }, "{fmt}"},
    };
    for (auto& c : cases) {
        c.print();
        // Read even when nothing is compared, because it also clears the kept lines for the next
        // case.
        std::string got = all();
        if (c.shown) {
            EXPECT_EQ(got, c.shown) << c.name;
        }
    }
}

// Up to 509 characters go out as one write, and from 510 on every character is a write of its own.
// The counter makes the difference visible, as the text would look the same.
TEST_F(primitives, RepeatWritesOnceUpTo509AndSinglyAbove)
{
    struct repeat_case {
        int n;
        int writes;
    } cases[] = {{1, 1}, {509, 1}, {510, 510}, {600, 600}};
    // While the interface may not be pumped the poll does not restart the
    // count, so the counter counts every write.
    int32_t keep_state = gui_state;
    // Without this the poll would restart the counter at 500, and 510 writes would read as 10.
    // TearDown does not restore gui_state, so the test does it at the end.
    gui_state = 1;
    for (auto& c : cases) {
        out_write_counter = 0;
        out_repeat('x', c.n);
        EXPECT_EQ(out_write_counter, c.writes) << c.n;
        std::string got = all();
        // Counts the characters instead of comparing the text, so line breaks in the long output
        // do not matter.
        size_t xs = 0;
        for (char ch : got) xs += ch == 'x';
        EXPECT_EQ(xs, static_cast<size_t>(c.n));
    }
    gui_state = keep_state;
}

TEST_F(primitives, DashesLineIsARuleAcrossTheWidth)
{
    out_text("a");
    out_dashes_line(2);
    out_text("b\n");
    // The rule starts on a line of its own although "a" was left unfinished, and it ends its line,
    // so "b" begins a new one.
    EXPECT_EQ(all(), "a\n" + std::string(79, '-') + "\nb");
}

TEST_F(primitives, NomoreAndCommandTextOnlyWhenVisible)
{
    out_threshold = 3;  // as under quietly
    break_flag = 1;
    // Unlike out_text, these two return 0 when hidden, even with a break pending.
    EXPECT_EQ(out_text_nomore("x\n"), 0);
    EXPECT_EQ(out_command_text("x\n"), 0);
    break_flag = 0;
    EXPECT_EQ(all(), "");
    out_threshold = 0;
    out_level = OUT_RESULT;
    out_command_text(". list\n");
    // The command class applies to this text alone, and the caller's level is the same afterwards.
    EXPECT_EQ(out_level, OUT_RESULT);
    shown_line l = last();
    ASSERT_EQ(l.text, ". list");
    EXPECT_EQ(l.styles[0] & OUT_STYLE_CLASS, OUT_CLASS_COMMAND);
}

TEST_F(primitives, StringValuesPrintLineByLine)
{
    struct str_case {
        // Built with explicit lengths, because a constructor from a plain literal would stop at
        // the leading zero byte. The rows show that "\r\n", "\n\r" and a lone "\r" each end one
        // line, not two.
        std::string value;  // with the leading zero byte of an ordinary string
        int markup;
        const char* shown;
    } cases[] = {
        {std::string("\0a\r\nb\n", 6), 0, "a\nb\n"},
        {std::string("\0a\n\rb", 5), 0, "a\nb"},
        {std::string("\0a\rb\nc", 6), 0, "a\nb\nc"},
        {std::string("\0{bf:x}\n", 8), 1, "x\n"},
        {std::string("\0{bf:x}\n", 8), 0, "{bf:x}\n"},
        {std::string("\0", 1), 0, ""},
    };
    for (auto& c : cases) {
        // A stream of its own per case, so that a partial line does not
        // run into the next case.
        out_stream* t = out_stream_new(0);
        out_stream_set_sink(t, sink, this);
        out_current = t;
        out_str_value(c.value.c_str(), c.markup);
        // Has to be read before finish, which ends the line and would hide that the value stopped
        // without a newline.
        bool partial = !t->fresh;
        finish(t);
        out_current = s;
        out_stream_set_sink(t, nullptr, nullptr);
        out_stream_free(t);
        std::string got;
        for (auto& l : shown) got += l.text + "\n";
        // A line ended only by finish loses its newline again, so "a\nb" and "a\nb\n" stay
        // distinguishable.
        if (partial) got.pop_back();
        shown.clear();
        EXPECT_EQ(got, c.shown) << c.shown;
    }
    EXPECT_EQ(out_str_value(nullptr, 0), 0);
}

TEST_F(primitives, LongStringLinesGoInPiecesThatKeepDirectives)
{
    struct piece_case {
        const char* name;
        std::string line;
        int markup;
        int writes;
    } cases[] = {
        {"plain 2500", std::string(2500, 'w'), 0, 3},
        {"markup 2000-byte directive then words",
         "{bf:" + std::string(1995, 'd') + "}" + std::string(500, 'w'), 1, 3},
        {"markup short directives", "{bf:x}" + std::string(1030, 'w') + "{it:y}", 1, 3},
        {"short", "abc", 1, 1},
    };
    for (auto& c : cases) {
        out_threshold = 5;  // count the writes only
        out_write_counter = 0;
        out_str_bytes(c.line.data(), static_cast<long>(c.line.size()), c.markup);
        EXPECT_EQ(out_write_counter, c.writes) << c.name;
    }
    out_threshold = 0;
    // The pieces of a line with directives render as if written whole.
    std::string line = std::string(1020, 'a') + "{bf:bcd}e";
    out_str_bytes(line.data(), static_cast<long>(line.size()), 1);
    std::string got = all();
    EXPECT_EQ(std::count(got.begin(), got.end(), 'a'), 1020);
    EXPECT_EQ(got.substr(got.size() - 4), "bcde");
    EXPECT_EQ(got.find('{'), std::string::npos);
}

TEST_F(primitives, BreakStopsStringPrinting)
{
    break_flag = 1;
    std::string v("\0one\ntwo\n", 9);
    EXPECT_EQ(out_str_value(v.c_str(), 0), 1);
    break_flag = 0;
    EXPECT_EQ(all(), "one") << "the line that saw the break is ended, the rest not printed";
    EXPECT_TRUE(shown.empty());
}

TEST_F(primitives, CatalogueMessagesAndStatusBar)
{
    EXPECT_EQ(out_catalog_msg(93), 0) << "no table: nothing printed";
    out_msg_text_hook = [](char* dst, int n) -> char* {
        strcpy(dst, n == 93 ? "insufficient observations\n" : "?\n");
        return dst;
    };
    out_catalog_msg(93);
    out_msg_text_hook = nullptr;
    EXPECT_EQ(all(), "insufficient observations");

    out_status_msg("working");
    EXPECT_STREQ(out_status_text(), "working");
    out_status_append(" hard");
    EXPECT_STREQ(out_status_text(), "working hard");
    EXPECT_EQ(all(), "") << "status text is not printed without debug";
    set_debug = 1;
    out_status_msg("echoed");
    set_debug = 0;
    EXPECT_EQ(all(), "echoed");
    out_status_clear();
    EXPECT_STREQ(out_status_text(), "");
}

TEST(OutputFormatting, PadSigned)
{
    struct pad_case {
        const char* digits;
        int negative;
        int width;
        const char* want;
    } cases[] = {
        {"12", 0, 5, "   12"}, {"12", 1, 5, "  -12"}, {"12345", 1, 3, "-12345"}, {"1", 1, 2, "-1"}, {"", 0, 2, "  "},
    };
    for (auto& c : cases) {
        char b[32];
        EXPECT_STREQ(fmt_pad_signed(b, c.digits, c.negative, c.width), c.want) << c.digits;
    }
}

TEST(OutputLevel, SetLevelReturnsThePrevious)
{
    uint8_t keep = out_level;
    out_level = OUT_RESULT;
    EXPECT_EQ(out_set_level(OUT_ERROR), OUT_RESULT);
    EXPECT_EQ(out_level, OUT_ERROR);
    out_level = keep;
}

TEST(OutputNotes, MissingValuesNote)
{
    output_capture cap;
    out_missing_note(0, true);
    out_missing_note(1, true);
    out_missing_note(1234, true);
    out_missing_note(2, false);
    EXPECT_EQ(cap.text(), "(1 missing value generated)\n(1,234 missing values generated)\n(2 missing values generated)");
}

}  // namespace

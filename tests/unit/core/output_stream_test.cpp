// Output streams: header recognition, logs, "--more--" paging, flushing,
// capture and the readers of rendered-line records.
#include <gtest/gtest.h>

#include "support/sink_stream.h"
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/output.h"
#include "core/output_stream.h"

namespace {

using lines = std::vector<std::string>;

// The static sink receives each operation the stream reports and sorts it by code: 1 is a finished
// line, 2 a partial line at a flush, 5 a "--more--" prompt. Other codes leave their mark in ops
// alone, so a test can check their order without decoding them.
struct stream_recorder : sink_stream<stream_recorder> {
    lines shown;              // finished lines (plain text)
    lines partial;            // partial lines at flushes
    std::vector<int> ops;
    // Taken from the front, one per prompt. When the queue is empty the sink answers with a space.
    std::deque<int> keys;     // answers to "--more--"
    std::vector<size_t> prompts;  // lines shown when each prompt came
    // Copy of the latest prompt's record; a later prompt replaces it.
    std::vector<uint8_t> prompt_record;

    using sink_stream::sink_stream;
    // The u pointer is the recorder itself. The return value carries meaning for the prompt, where
    // it is the key pressed; the other operations return 0.
    static int32_t sink(void* u, const uint8_t* d, int op)
    {
        auto* self = static_cast<stream_recorder*>(u);
        self->ops.push_back(op);
        char buf[300];
        if (op == 1 || op == 2) {
            // The string is built from the returned length, not from a terminator in buf.
            int n = out_record_plain_text(d, buf, sizeof buf);
            (op == 1 ? self->shown : self->partial).emplace_back(buf, static_cast<size_t>(n));
        }
        if (op == 5) {
            self->prompts.push_back(self->shown.size());
            // A record starts with its own total size as two bytes, low byte first: 0x34 0x01
            // means 308 bytes. That is enough to copy it whole without knowing its layout.
            self->prompt_record.assign(d, d + (d[0] | (d[1] << 8)));
            // Falling back to a space lets output page on when a test queues too few keys, and
            // keeps front() from being called on an empty deque.
            if (self->keys.empty()) return ' ';
            int k = self->keys.front();
            self->keys.pop_front();
            return k;
        }
        return 0;
    }
};

// Makes a stream current for the primitives and restores the globals.
struct current_stream {
    stream_recorder r;
    // These initialisers run before the constructor body, so they capture the globals as they were
    // before the body overwrites them.
    out_stream* saved = out_current;
    uint8_t level = out_level, threshold = out_threshold;
    explicit current_stream(int width = 79) : r(width)
    {
        out_current = r.s;
        out_level = OUT_TEXT;
        out_threshold = 0;
        // A break left pending would make the next primitive return non-zero, so both the flag and
        // its parked copy start at zero.
        break_flag = 0;
        break_parked = 0;
    }
    // The body runs before member r is destroyed, so out_current has stopped pointing at the
    // recorder's stream by the time that stream goes away.
    ~current_stream()
    {
        out_current = saved;
        out_level = level;
        out_threshold = threshold;
        // Cleared rather than restored: a "q" answered during the test raises a break that must
        // not reach the next one.
        break_flag = 0;
        break_parked = 0;
    }
};

// Rewinds and reads to the end through the same descriptor the log writes to. Reading leaves the
// offset at the end of the file, so a log can go on writing after it and a second call sees the
// whole content again.
std::string read_file(int fd)
{
    std::string all;
    char b[4096];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, b, sizeof b)) > 0) all.append(b, static_cast<size_t>(n));
    return all;
}

struct temp_file {
    int fd;
    std::string path = ::testing::TempDir() + "orvel_out_testXXXXXX";
    // mkstemp replaces the six X characters in place, so path must be writable and already built;
    // it is, because members are initialised before the constructor body runs.
    temp_file() { fd = mkstemp(path.data()); }
    ~temp_file()
    {
        close(fd);
        unlink(path.c_str());
    }
};

// ---------------------------------------------------------------------------

struct header_case {
    const char* name;
    // One element is one call to the stream. Where the text is cut between elements is the point
    // of most cases.
    std::vector<std::string> writes;
    lines shown;
};

// In {asis} mode braces are shown as they stand, and a header at the end of a write switches back
// to markup. "{ov" followed by "tx}\n" completes a header, so the next "{bf:x}" shows as "x". In
// "x{ovtx}\ny\n" the header sits mid-write, stays text, and "{bf:z}" is still shown with its
// braces.
TEST(OutputStreamHeader, RecognisedOnlyWhereAWriteEnds)
{
    const header_case cases[] = {
        {"split 3+4 returns to markup", {"{asis}\n", "{ov", "tx}\n", "{bf:x}\n"}, {"x"}},
        {"split then other text", {"{asis}\n", "{ov", "abc\n"}, {"{ovabc"}},
        {"byte by byte", {"{asis}\n", "{", "o", "v", "t", "x", "}", "\n", "{bf:z}\n"}, {"z"}},
        {"middle of a write is markup", {"{asis}\n", "x{ovtx}\ny\n", "{bf:z}\n"}, {"x{ovtx}", "y", "{bf:z}"}},
        {"end of a longer write", {"{asis}\n", "a\n{ovtx}\n", "{bf:z}\n"}, {"a", "z"}},
        {"mismatch, then a whole header", {"{asis}\n", "{ov", "{ovtx}\n", "{bf:z}\n"}, {"{ov", "z"}},
        {"ends an unfinished line", {"a{ov", "tx}\n", "b\n"}, {"a", "b"}},
        {"in ovtx mode, mid-write", {"p{ovtx}\nq\n"}, {"p{ovtx}", "q"}},
    };
    for (const header_case& c : cases) {
        // A new stream for each case, since the mode a case ends in would otherwise carry over
        // into the next.
        stream_recorder r;
        for (auto& w : c.writes) r.ovtx(w);
        EXPECT_EQ(r.shown, c.shown) << c.name;
    }
}

TEST(OutputStreamInput, PlainTextShowsBracesAndCrLfEndsLines)
{
    stream_recorder r;
    std::string t = "a{bf:b}c}\n";
    out_stream_plain(r.s, t.data(), static_cast<long>(t.size()));
    EXPECT_EQ(r.shown, (lines{"a{bf:b}c}"}));

    stream_recorder f;
    // Carries the state of a line end across calls. "two\r" followed by "\nthree" must end one
    // line, not two, while the lone "\r" after "three" ends a line by itself.
    uint8_t cr = 0;
    const char* parts[] = {"one\r\ntwo\r", "\nthree\rfour\n", "{bf:five}\n"};
    for (const char* p : parts) out_stream_text(&cr, f.s, p, static_cast<long>(strlen(p)));
    EXPECT_EQ(f.shown, (lines{"one", "two", "three", "four", "five"}));
    stream_recorder g;
    cr = 0;
    out_stream_plain_text(&cr, g.s, "{x}\r{y}", 7);
    // "{y}" has no line end after it, so it reaches the sink as a partial line, and only because
    // of this flush.
    out_stream_flush(g.s);
    EXPECT_EQ(g.shown, (lines{"{x}"}));
    EXPECT_EQ(g.partial, (lines{"{y}"}));
}

TEST(OutputStreamLife, FlushAndFreeNotifyTheSink)
{
    std::vector<int> ops;
    lines got;
    struct ctx {
        std::vector<int>* ops;
        lines* got;
    } c{&ops, &got};
    // The lambda captures nothing; its state comes in through u. The two vectors are declared
    // before the stream and outlive it, as out_stream_free still reports to the sink.
    auto sink = [](void* u, const uint8_t* d, int op) -> int32_t {
        auto* k = static_cast<ctx*>(u);
        k->ops->push_back(op);
        if (op == 1 || op == 2) {
            out_line_view v = out_record_view(d);
            k->got->emplace_back(v.text, static_cast<size_t>(v.len));
        }
        return 0;
    };
    out_stream* s = out_stream_new(0);
    out_stream_set_sink(s, sink, &c);
    out_stream_ovtx(s, "done\n", 5);
    out_stream_ovtx(s, "partial", 7);
    out_stream_flush(s);
    out_stream_ovtx(s, " more", 5);
    out_stream_free(s);  // the unfinished line is not delivered
    // "done" gives 1 and the flushed "partial" gives 2. " more" is written after that and produces
    // no text operation at all.
    EXPECT_EQ(ops, (std::vector<int>{1, 2, 3, 3, 4}));
    EXPECT_EQ(got, (lines{"done", "partial"}));
}

// ---------------------------------------------------------------------------
// Logs

TEST(OutputStreamLogs, SetHoldsFiveDistinctDescriptors)
{
    stream_recorder r;
    int fds[6];
    // All six stay open together so that their numbers differ.
    for (int& fd : fds) fd = open("/dev/null", O_WRONLY);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out_stream_textlog(r.s, fds[i], 1), 0);
    EXPECT_EQ(out_stream_textlog(r.s, fds[5], 1), 1) << "a sixth log is refused";
    // The set is full at this point, so a descriptor already in it has to be recognised before
    // room is checked, or this would be refused like the sixth.
    EXPECT_EQ(out_stream_textlog(r.s, fds[0], 1), 0) << "a duplicate succeeds";
    EXPECT_EQ(out_stream_textlog(r.s, fds[0], 2), 0);
    EXPECT_EQ(out_stream_textlog(r.s, fds[0], 2), 1) << "the duplicate left one entry";
    EXPECT_EQ(out_stream_textlog(r.s, fds[5], 1), 0) << "room again";
    EXPECT_EQ(out_stream_textlog(r.s, fds[5], 3), 0);
    EXPECT_EQ(out_stream_textlog(r.s, 999, 3), 1) << "unknown descriptor";
    // fds[1] is still in the text set here, so success would mean the markup set had been mixed up
    // with it.
    EXPECT_EQ(out_stream_ovtxlog(r.s, fds[1], 2), 1) << "the sets are separate";
    for (int i = 1; i < 5; ++i) EXPECT_EQ(out_stream_textlog(r.s, fds[i], 3), 0);
    for (int fd : fds) close(fd);
}

TEST(OutputStreamLogs, TextLogGetsPlainLinesAndMarkupLogGetsMarkup)
{
    stream_recorder r;
    temp_file text, markup;
    ASSERT_EQ(out_stream_textlog(r.s, text.fd, 1), 0);
    ASSERT_EQ(out_stream_ovtxlog(r.s, markup.fd, 1), 0);
    r.ovtx("{c TLC}{hline 3}{c TRC} {bf:x}\n");
    r.ovtx("{help a:b} {c |}{c +}{c BRC}\n");
    r.ovtx("tail");
    EXPECT_EQ(read_file(text.fd), "") << "buffered until flushed";
    out_stream_flush(r.s);
    // Corners, tees and rules become "+", "|" and "-", and a link leaves its text. "tail" is
    // absent even after the flush, because the text log takes finished lines, while the markup log
    // below already holds it.
    EXPECT_EQ(read_file(text.fd), "+---+ x\nb |++\n");
    EXPECT_EQ(read_file(markup.fd),
              "{ovtx}\n{txt}{sf}{ul off}"
              "{c TLC}{hline 3}{c TRC} {bf:x}\n{help a:b} {c |}{c +}{c BRC}\ntail");
    // The sink still saw the line-drawing codes.
    EXPECT_EQ(r.shown.size(), 2u);
}

// A markup log opened in the middle of a paragraph must begin with enough directives to render
// what follows in the same way. There is no flush before the read, so the header has to reach the
// descriptor at once.
TEST(OutputStreamLogs, MarkupLogHeaderRecreatesTheState)
{
    stream_recorder r;
    r.ovtx("{p 4 8 2}\n{err}{bf}{ul on}");
    temp_file f;
    ASSERT_EQ(out_stream_ovtxlog(r.s, f.fd, 1), 0);
    // The paragraph's first line has started, so both indents are now 8.
    EXPECT_EQ(read_file(f.fd), "{ovtx}\n{err}{bf}{ul on}{p 8 8 2}\n");
}

TEST(OutputStreamLogs, LongDataAndBufferOverflowKeepOrder)
{
    stream_recorder r;
    temp_file f;
    ASSERT_EQ(out_stream_textlog(r.s, f.fd, 1), 0);
    std::string expect;
    for (int i = 0; i < 40; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i), '.');
        r.ovtx(line + "\n");
        expect += line + "\n";
    }
    out_stream_flush(r.s);
    EXPECT_EQ(read_file(f.fd), expect);
}

TEST(OutputStreamLogs, UnwritableLogIsSkippedAndOthersGoOn)
{
    stream_recorder r;
    temp_file good;
    int bad = open("/dev/null", O_RDONLY);  // every write fails
    // The failing log is added first, so the good one is served after a failure. Two rounds of
    // write and flush show that the failure does not build up either.
    ASSERT_EQ(out_stream_textlog(r.s, bad, 1), 0);
    ASSERT_EQ(out_stream_textlog(r.s, good.fd, 1), 0);
    r.ovtx("one\n");
    out_stream_flush(r.s);
    r.ovtx("two\n");
    out_stream_flush(r.s);
    EXPECT_EQ(read_file(good.fd), "one\ntwo\n");
    EXPECT_EQ(r.shown, (lines{"one", "two"}));
    // Removal succeeds, which shows that failed writes did not drop the descriptor from the set.
    EXPECT_EQ(out_stream_textlog(r.s, bad, 3), 0);
    close(bad);
}

// ---------------------------------------------------------------------------
// Paging

TEST(OutputStreamMore, PausesByPageAndAnswersKeys)
{
    current_stream c;
    out_stream_set_pagelen(c.r.s, 3);
    c.r.keys = {13, ' ', 'q'};
    int32_t rc = 0;
    // Seven lines are just enough for all three prompts. The loop also stops on a non-zero rc, so
    // a break that came too early would show up as missing prompts.
    for (int i = 1; i <= 7 && rc == 0; ++i) rc = out_text(("line " + std::to_string(i) + "\n").c_str());
    // Prompt after the 3rd line; Return gives one more line; space one
    // more page; "q" raises the break.
    EXPECT_EQ(c.r.prompts, (std::vector<size_t>{3, 4, 7}));
    EXPECT_NE(rc, 0);
    EXPECT_NE(out_text("x"), 0) << "the next primitive returns the break";
    // The prompt is a clear-more link over two rule dashes, more, two dashes.
    ASSERT_FALSE(c.r.prompt_record.empty());
    EXPECT_LT(c.r.prompt_record.size(), 80u);
    char buf[80];
    int n = out_record_plain_text(c.r.prompt_record.data(), buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "--more--");
    int index;
    // The link table starts at byte 12 of the record, and position 0 is the first character of the
    // prompt. The fields are empty because this link carries no target.
    const uint8_t* link = out_line_link_at(c.r.prompt_record.data() + 12, 0, &index);
    int type;
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(out_link_fields(link, &type), "");
    EXPECT_EQ(type, 8);
}

TEST(OutputStreamMore, QuitWithInterruptionOffParksTheBreak)
{
    current_stream c;
    out_stream_set_pagelen(c.r.s, 2);
    c.r.keys = {3};
    // With interruption off, the quit is kept in break_parked and out_text still returns 0.
    // current_stream does not restore this switch, so the test has to turn it on again itself.
    util_break_interrupt_switch(0);
    out_text("a\n");
    int32_t rc = out_text("b\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(break_parked, 1);
    util_break_interrupt_switch(1);
    EXPECT_EQ(break_flag, 1) << "the parked break comes back";
}

TEST(OutputStreamMore, NoPausesWithoutPageLengthOrWithMoreOff)
{
    {
        current_stream c;
        for (int i = 0; i < 50; ++i) out_text("x\n");
        EXPECT_TRUE(c.r.prompts.empty());
    }
    {
        current_stream c;
        out_stream_set_pagelen(c.r.s, 2);
        out_set_more_mode(1);
        for (int i = 0; i < 10; ++i) out_text("x\n");
        EXPECT_TRUE(c.r.prompts.empty());
        out_set_more_mode(0);
        // Two lines fill one page of two, so one prompt comes, and none arrives late for the ten
        // lines printed while pausing was off.
        for (int i = 0; i < 2; ++i) out_text("x\n");
        EXPECT_EQ(c.r.prompts.size(), 1u);
    }
    {
        // Text printed with out_text_nomore never causes a pause.
        current_stream c;
        out_stream_set_pagelen(c.r.s, 2);
        out_text("a\n");
        out_text_nomore("b\n");
        out_text_nomore("c\n");
        EXPECT_TRUE(c.r.prompts.empty());
    }
}

TEST(OutputStreamMore, StoredLinesReplayWithLogsAndPaging)
{
    // A record rendered by one stream, replayed into another.
    std::vector<uint8_t> rec;
    auto keep = [](void* u, const uint8_t* d, int op) -> int32_t {
        // The bytes are copied because the record is replayed after its stream has been freed.
        if (op == 1) static_cast<std::vector<uint8_t>*>(u)->assign(d, d + (d[0] | (d[1] << 8)));
        return 0;
    };
    out_stream* src = out_stream_new(0);
    out_stream_set_sink(src, keep, &rec);
    const char* text = "{c TLC}{hline 2} stored\n";
    out_stream_ovtx(src, text, static_cast<long>(strlen(text)));
    out_stream_set_sink(src, nullptr, nullptr);
    out_stream_free(src);
    ASSERT_FALSE(rec.empty());

    stream_recorder r;
    temp_file log;
    out_stream_textlog(r.s, log.fd, 1);
    out_stream_set_pagelen(r.s, 2);
    r.keys = {'q'};
    EXPECT_EQ(out_stream_put_line(r.s, rec.data(), 1), 0);
    // The last argument decides whether the line goes to the logs: 1 above, 0 here, which is why
    // the log ends up with one copy while the sink sees two. This second line fills the page, and
    // 113 is the ASCII code of the queued "q".
    EXPECT_EQ(out_stream_put_line(r.s, rec.data(), 0), 113);
    // No current_stream guards this test, so the break raised by "q" is cleared by hand.
    break_flag = 0;
    out_stream_flush(r.s);
    EXPECT_EQ(r.shown, (lines{"+-- stored", "+-- stored"}));
    EXPECT_EQ(read_file(log.fd), "+-- stored\n");
}

// ---------------------------------------------------------------------------

TEST(OutputStreamCapture, RedirectsAndRestores)
{
    current_stream c;
    // These values differ from what a capture sets, so both the change at the beginning and the
    // restoring at the end can be seen.
    out_level = OUT_RESULT;
    out_threshold = 3;
    break_flag = 1;
    lines captured;
    auto sink = [](void* u, const uint8_t* d, int op) -> int32_t {
        if (op == 1) {
            char b[300];
            int n = out_record_plain_text(d, b, sizeof b);
            static_cast<lines*>(u)->emplace_back(b, static_cast<size_t>(n));
        }
        return 0;
    };
    ASSERT_EQ(out_capture_begin(sink, &captured, 60), 0);
    EXPECT_EQ(out_capture_begin(sink, &captured, 60), 1) << "one capture at a time";
    EXPECT_EQ(out_threshold, 0);
    EXPECT_EQ(out_level, OUT_TEXT);
    EXPECT_EQ(break_flag, 0);
    EXPECT_EQ(out_stream_width(out_current), 60);
    out_text("captured\n");
    out_capture_end();
    EXPECT_EQ(captured, (lines{"captured"}));
    EXPECT_EQ(out_current, c.r.s);
    EXPECT_EQ(out_threshold, 3);
    EXPECT_EQ(out_level, OUT_RESULT);
    EXPECT_EQ(break_flag, 1);
    EXPECT_TRUE(c.r.shown.empty());
    EXPECT_EQ(out_capture_active(), 0);
}

TEST(OutputStreamRecords, ReadersFindRunsAndLinks)
{
    std::vector<uint8_t> rec;
    auto sink = [](void* u, const uint8_t* d, int op) -> int32_t {
        if (op == 1) static_cast<std::vector<uint8_t>*>(u)->assign(d, d + (d[0] | (d[1] << 8)));
        return 0;
    };
    out_stream* s = out_stream_new(0);
    out_stream_set_sink(s, sink, &rec);
    const char* text = "ab{bf:cd}{help t:ef}{hline 2}\n";
    out_stream_ovtx(s, text, static_cast<long>(strlen(text)));
    out_stream_set_sink(s, nullptr, nullptr);
    out_stream_free(s);
    ASSERT_FALSE(rec.empty());
    // Bytes 8 and 9 hold the offset of the run table from the start of the record, low byte first.
    const uint8_t* runs = rec.data() + (rec[8] | (rec[9] << 8));
    uint16_t style;
    // The result is the end of the run that covers the position, and the style comes back through
    // the pointer. The text "abcdef--" has runs ending at 2, 4, 6 and 8, so position 3 gives 4,
    // and position 9, past the end, gives 0.
    EXPECT_EQ(out_run_at(runs, 0, &style), 2);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(out_run_at(runs, 3, &style), 4);
    EXPECT_EQ(style, 2 | OUT_STYLE_BOLD);
    EXPECT_EQ(out_run_at(runs, 6, &style), 8);
    EXPECT_EQ(style, 2 | OUT_STYLE_LINEDRAW);
    EXPECT_EQ(out_run_at(runs, 9, &style), 0);
    EXPECT_EQ(out_line_has_linedraw(runs), 1);
    int index;
    // "ef" covers positions 4 and 5. The end is exclusive, so position 6 below finds no link and
    // sets the index to -1.
    const uint8_t* link = out_line_link_at(rec.data() + 12, 5, &index);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(index, 0);
    int type;
    EXPECT_STREQ(out_link_fields(link, &type), "t");
    EXPECT_EQ(type, 12);
    EXPECT_EQ(out_line_link_at(rec.data() + 12, 6, &index), nullptr);
    EXPECT_EQ(index, -1);
    out_line_view v = out_record_view(rec.data());
    EXPECT_EQ(std::string(v.text, static_cast<size_t>(v.len)), "abcdef--");
}

}  // namespace

// Text-window records and the output sink, on the recording port: geometry,
// the scroll-buffer size, Viewer numbers, storing and following lines, the
// link lists of a page, the --more-- pause and clearing the Results window.
#include "help/text_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "help/line_ring.h"
#include "help/text_port_record.h"
#include "help/viewer_file.h"
#include "help/win_find.h"
#include "help/win_sink.h"
#include "support/scratch_prefs.h"
#include "support/setting_guard.h"

namespace {

// An address with nothing behind it. It serves to make w.view non-null, so it must not reach code
// that reads through the pointer.
textwin_view* const some_view = reinterpret_cast<textwin_view*>(0x10);

// A Results-like record with a ring of its own, or a Viewer page.
struct test_window {
    wininfodf w;
    explicit test_window(int kind, int rows = 25)
    {
        win_init(&w);
        w.kind = kind;
        w.rows = rows;
        w.lineheight = 13;
        if (kind == WIN_KIND_RESULTS) {
            // The destructor picks the function that frees buf by filebuf, so the two must agree.
            // The Viewer branch keeps the value from win_init, which has to be non-zero for its
            // line file to be freed correctly.
            w.filebuf = 0;
            w.follow = 1;
            // The ring is small on purpose: a few thousand short lines overflow it, which the
            // tests about dropped lines depend on.
            w.buf = view_ring_new(20000, nullptr);
        } else {
            w.buf = view_lf_new(WIN_PAGE_LINE_MAX);
        }
    }
    ~test_window()
    {
        if (w.filebuf) view_lf_free(static_cast<infbufdf*>(w.buf));
        else view_ring_free(static_cast<circbufdf*>(w.buf));
    }
    std::string text(int32_t n)
    {
        int32_t len = 0;
        const uint8_t* rec = win_line(&w, n, &len);
        if (!rec) return "<none>";
        char buf[300];
        const int k = out_record_plain_text(rec, buf, sizeof buf);
        return std::string(buf, static_cast<size_t>(k));
    }
};

// Output rendered by a real stream into a record.
struct window_stream {
    out_stream* s;
    // The stream keeps a plain pointer to the record, so declare the stream after the record; it
    // is then destroyed first.
    explicit window_stream(wininfodf* w)
    {
        s = out_stream_new(0);
        out_stream_set_sink(s, win_sink, w);
    }
    ~window_stream()
    {
        // The sink is detached before the stream is freed, so freeing cannot deliver anything more
        // to the record.
        out_stream_set_sink(s, nullptr, nullptr);
        out_stream_free(s);
    }
    // The stream takes one line per write, as the output primitives hand
    // it over.
    void ovtx(const std::string& t)
    {
        size_t at = 0;
        while (at < t.size()) {
            // The newline stays with its line, so "a\nb\n" is passed on as "a\n" and "b\n". A tail
            // without a newline goes through as it is and leaves a partial line in the stream.
            size_t nl = t.find('\n', at);
            const size_t end = nl == std::string::npos ? t.size() : nl + 1;
            out_stream_ovtx(s, t.data() + at, static_cast<long>(end - at));
            at = end;
        }
    }
    // Text and its lines delivered now (the stream holds a finished line
    // back until more comes).
    void say(const std::string& t)
    {
        ovtx(t);
        out_stream_flush(s);
    }
};

// Packs the two strings as the sink reads them, one after the other, both ended by a NUL: "x" and
// "a#b" make the six bytes x, NUL, a, #, b, NUL. The NULs are added as characters because
// appending a C string stops before its own.
std::string entry(const char* name, const char* target)
{
    std::string d = name;
    d += '\0';
    d += target;
    d += '\0';
    return d;
}

// In the tests below op 13 adds to the dialog list, 14 to the jump-to list and 15 to the also-see
// list. The packed string lives until win_sink returns.
int32_t send_entry(wininfodf* w, int op, const char* name, const char* target)
{
    const std::string d = entry(name, target);
    return win_sink(w, reinterpret_cast<const uint8_t*>(d.data()), op);
}

TEST(TextWinRecord, SizeFollowsTheViewAndAShortOneIsIgnored)
{
    setting_guard<int32_t> ls(set_linesize), ps(set_pagesize);
    wininfodf* r = win_results();
    // The Results record and the two settings are global, so guards hold everything win_set_size
    // or this test changes and put it back afterwards.
    setting_guard<int32_t> rows(r->rows), cols(r->cols), lh(r->lineheight), cw(r->charwidth), lm(r->leftmargin);
    r->lineheight = 10;
    r->charwidth = 2;
    r->leftmargin = 3;
    // A height of 19 has room for one whole line of 10. The size is then ignored altogether, the
    // usable width of 900 included, and the record stays at 25 by 80.
    win_set_size(r, 19, 900);
    EXPECT_EQ(r->rows, 25);
    EXPECT_EQ(r->cols, 80);
    // Rows are 300 / 10 = 30 and columns (1203 - 3) / 2 = 600. The engine's page is two lines
    // shorter than the window, 28, and its line size stops at 252 however wide the window is.
    win_set_size(r, 300, 1203);  // 600 columns
    EXPECT_EQ(r->rows, 30);
    EXPECT_EQ(r->cols, 600);
    EXPECT_EQ(set_pagesize, 28);
    EXPECT_EQ(set_linesize, 252);
    // A Viewer's size leaves the engine's page alone.
    test_window v(WIN_KIND_VIEWER);
    v.w.charwidth = 7;
    // 131 / 13 gives 10 whole rows, and the pixel left over is dropped. The line size checked
    // below is still the one set from the Results window.
    win_set_size(&v.w, 131, 703);
    EXPECT_EQ(v.w.rows, 10);
    EXPECT_EQ(v.w.cols, 100);
    EXPECT_EQ(set_linesize, 252);
}

TEST(TextWinRecord, ScrollBufferSizeFromThePreference)
{
    scratch_prefs prefs("TextWinRecord");
    setting_guard<int32_t> size(set_scrollbufsize, 200000);
    win_load_scrollbufsize("global");
    EXPECT_EQ(set_scrollbufsize, 200000);  // no preference
    // The limits 10240 and 2048000 are themselves accepted. One step outside either gives the
    // default of 204800, not the nearer limit and not the size in force before the load.
    const struct {
        int32_t stored, taken;
    } cases[] = {{10239, 204800}, {10240, 10240}, {2048000, 2048000}, {2048001, 204800}, {-5, 204800}};
    for (const auto& c : cases) {
        set_pref_put_int("global", "scrollbufsize", c.stored);
        win_load_scrollbufsize("global");
        EXPECT_EQ(set_scrollbufsize, c.taken) << c.stored;
    }
    set_scrollbufsize = 300000;
    win_save_scrollbufsize("global");
    EXPECT_EQ(set_pref_get_int("global", "scrollbufsize", 0), 300000);
}

TEST(TextWinRecord, NewViewersAreNumberedAboveTheHighestOpenOne)
{
    std::vector<wininfodf*> made;
    for (int i = 0; i < 5; ++i) made.push_back(view_new());
    // Viewers left open elsewhere shift the numbers, so the test counts from the one just below
    // its first Viewer.
    const int32_t base = made[0]->number - 1;
    EXPECT_EQ(made[4]->number, base + 5);
    EXPECT_EQ(made[2]->kind, WIN_KIND_VIEWER);
    EXPECT_EQ(made[2]->fresh, 1);
    EXPECT_STREQ(made[2]->prefgroup, "Viewer");
    EXPECT_EQ(win_viewer_by_number(base + 3), made[2]);
    for (int i = 1; i <= 3; ++i) view_free(made[i]);
    wininfodf* next = view_new();
    // Numbers 2 to 4 are free again at this point, but the fifth Viewer is still open, so the new
    // one gets 6 and no gap is filled.
    EXPECT_EQ(next->number, base + 6);
    // Freeing the fifth changes nothing for the next number: the sixth is now the highest open
    // one, so 7 follows.
    view_free(made[4]);
    wininfodf* after = view_new();  // only the first and the sixth are open
    EXPECT_EQ(after->number, base + 7);
    view_free(after);
    view_free(next);
    view_free(made[0]);
    EXPECT_EQ(win_viewer_by_number(base + 1), nullptr);
    view_free(win_results());  // the global records are not freed
    EXPECT_EQ(win_results()->kind, WIN_KIND_RESULTS);
}

TEST(TextWinRecord, GlobalRecordsStartAsResultsAndViewerTemplate)
{
    const wininfodf* r = win_global(WIN_GLOBAL_RESULTS);
    const wininfodf* v = win_global(WIN_GLOBAL_VIEWER);
    EXPECT_STREQ(r->winname, "Results");
    EXPECT_EQ(r->filebuf, 0);
    EXPECT_EQ(r->follow, 1);
    EXPECT_STREQ(v->winname, "Viewer");
    EXPECT_STREQ(v->prefgroup, "Viewer");
    EXPECT_EQ(v->filebuf, 1);
    EXPECT_EQ(v->follow, 0);
}

// ---- The sink ----

TEST(TextWinSink, APartialLineIsReplacedByTheCompleteOne)
{
    for (int kind : {WIN_KIND_RESULTS, WIN_KIND_VIEWER}) {
        test_window t(kind);
        window_stream out(&t.w);
        out.ovtx("first\n");
        out.ovtx(". disp");
        out_stream_flush_shown(out.s);  // the partial line, op 2
        // A partial line already counts in nlines; linedone 0 is what marks it as still to be
        // replaced. The completed line then takes its place, so the count stays at 2 where
        // appending would make it 3.
        EXPECT_EQ(t.w.nlines, 2) << kind;
        EXPECT_EQ(t.w.linedone, 0);
        out.ovtx("lay 1\n");
        EXPECT_EQ(t.w.nlines, 2) << kind;
        EXPECT_EQ(t.w.linedone, 1);
        EXPECT_EQ(t.text(2), ". display 1");
        out.ovtx("third\n");
        EXPECT_EQ(t.w.nlines, 3);
        EXPECT_EQ(t.text(1), "first");
    }
}

TEST(TextWinSink, FollowingRedrawsTheLastLineThenSchedulesScrollChecks)
{
    // take() hands over the calls recorded so far and forgets them, so each expectation below
    // covers just the output since the one before.
    textwin_recording_port port;
    textwin_port_guard guard(&port);
    test_window t(WIN_KIND_RESULTS, 2);
    t.w.view = some_view;
    window_stream out(&t.w);
    out.say("a\nb\n");
    // Row n covers the pixels from 13n to 13(n + 1), so the two lines fill the two visible rows
    // exactly and no scrolling is needed yet.
    EXPECT_EQ(port.take(), (std::vector<std::string>{"redraw 0,0-800,13", "redraw 0,13-800,26"}));
    out.say("c\nd\n");
    // Below the visible rows: one check is scheduled, the next line counts.
    EXPECT_EQ(port.take(), (std::vector<std::string>{"timer 0.05"}));
    EXPECT_EQ(t.w.pendscroll, 1);
    // Four lines in a window of two rows put the third line, row 2, at the top.
    EXPECT_EQ(t.w.topline, 2);
    // Called directly in place of waiting for the timer. It has to clear both the flag and the
    // timer, or the next line below the window would find a check still pending.
    win_scroll_check(&t.w);
    EXPECT_EQ(t.w.pendscroll, 0);
    EXPECT_EQ(t.w.scrolltimer, nullptr);
    // A record that does not follow stays where it is.
    t.w.follow = 0;
    // The line is stored and counted, yet nothing is redrawn and no check is scheduled, because
    // the visible rows have not changed.
    out.say("e\n");
    EXPECT_TRUE(port.take().empty());
    EXPECT_EQ(t.w.topline, 2);
    EXPECT_EQ(t.w.nlines, 5);
    // op 11 starts following again.
    win_sink(&t.w, nullptr, 11);
    EXPECT_EQ(t.w.follow, 1);
}

TEST(TextWinSink, TopLineNeverPointsAtDroppedLines)
{
    test_window t(WIN_KIND_RESULTS, 5);
    // Without following, topline moves only when the lines it points at are dropped, which is the
    // case under test.
    t.w.follow = 0;
    window_stream out(&t.w);
    for (int i = 0; i < 3000; ++i) out.ovtx("line " + std::to_string(i) + "\n");
    const int32_t dropped = win_dropped(&t.w);
    ASSERT_GT(dropped, 0);
    // The top line started at row 0, which is long gone, so it is pushed forward to the first row
    // still held.
    EXPECT_EQ(t.w.topline, dropped);
    EXPECT_EQ(t.w.nlines, 3000);
    EXPECT_EQ(t.text(3000), "line 2999");
}

TEST(TextWinSink, LinkListsOfAViewerPage)
{
    test_window v(WIN_KIND_VIEWER);
    send_entry(&v.w, 14, "Syntax", "doc##intro");
    send_entry(&v.w, 14, "Remarks", "doc##remarks");
    // A reference, so the checks further down see the entries sent later.
    const viewtbdf& l = v.w.lists;
    // The first jump-to entry also puts "Top" and a separator in front of itself, and later ones
    // are simply appended: 2 + 2 = 4. The target of "Top" is the first entry's target cut at "##",
    // so "doc##intro" gives "doc".
    ASSERT_EQ(l.count[VIEW_LIST_JUMPTO], 4);
    EXPECT_STREQ(l.name[VIEW_LIST_JUMPTO][0], "Top");
    EXPECT_STREQ(l.target[VIEW_LIST_JUMPTO][0], "doc");
    EXPECT_STREQ(l.name[VIEW_LIST_JUMPTO][1], "");
    EXPECT_STREQ(l.target[VIEW_LIST_JUMPTO][1], "--");
    EXPECT_STREQ(l.name[VIEW_LIST_JUMPTO][2], "Syntax");
    EXPECT_STREQ(l.target[VIEW_LIST_JUMPTO][2], "doc##intro");
    EXPECT_STREQ(l.target[VIEW_LIST_JUMPTO][3], "doc##remarks");

    // A target without a fragment is the page's own; one "#" is no fragment.
    test_window w2(WIN_KIND_VIEWER);
    send_entry(&w2.w, 14, "x", "a#b");
    EXPECT_STREQ(w2.w.lists.target[VIEW_LIST_JUMPTO][0], "a#b");

    // One entry more than the list can hold: d0 to d29 are kept and d30 is dropped without
    // disturbing them.
    for (int i = 0; i < 31; ++i) send_entry(&v.w, 13, ("d" + std::to_string(i)).c_str(), "db");
    EXPECT_EQ(l.count[VIEW_LIST_DIALOG], 30);
    EXPECT_STREQ(l.name[VIEW_LIST_DIALOG][29], "d29");
    // Both strings are longer than their fields and are cut, to 84 and 254 characters, with the
    // terminating NUL in place.
    const std::string long_name(100, 'n'), long_target(300, 't');
    send_entry(&v.w, 15, long_name.c_str(), long_target.c_str());
    EXPECT_EQ(std::strlen(l.name[VIEW_LIST_ALSOSEE][0]), 84u);
    EXPECT_EQ(std::strlen(l.target[VIEW_LIST_ALSOSEE][0]), 254u);

    // The Results window keeps no lists.
    test_window r(WIN_KIND_RESULTS);
    send_entry(&r.w, 15, "also", "see");
    EXPECT_EQ(r.w.lists.count[VIEW_LIST_ALSOSEE], 0);
}

// Makes sure there is a key ring and empties it on both sides of a test, so a key left by one test
// cannot answer or suppress a pause in another. The ring itself stays allocated.
struct key_ring_ready {
    key_ring_ready()
    {
        int32_t cap;
        if (key_ring_capacity() == 0) key_ring_alloc(&cap);
        while (key_ring_nonempty()) key_ring_pop();
    }
    ~key_ring_ready()
    {
        while (key_ring_nonempty()) key_ring_pop();
    }
};

// Gets a genuine output record by rendering the prompt into a scratch page. The bytes are copied
// out because the page and its buffer are gone once the function returns.
std::vector<uint8_t> prompt_record()
{
    std::vector<uint8_t> rec;
    test_window scratch(WIN_KIND_VIEWER);
    window_stream out(&scratch.w);
    out.ovtx("--more--\n");
    int32_t len = 0;
    const uint8_t* p = win_line(&scratch.w, 1, &len);
    rec.assign(p, p + len);
    return rec;
}

// The engine pumps events while it waits: each pass of this pump types the
// next scripted key.
std::vector<int> pump_keys;
// An empty script types nothing, so a test that enters the pause has to put a key in pump_keys
// first.
void pump_one_key()
{
    if (pump_keys.empty()) return;
    key_push(static_cast<uint32_t>(pump_keys.front()));
    pump_keys.erase(pump_keys.begin());
}

TEST(TextWinSink, MorePauseWaitsOnlyWhenSomeoneCanAnswer)
{
    key_ring_ready keys;
    const std::vector<uint8_t> prompt = prompt_record();
    setting_guard<void (*)()> pump(gui_hooks.pump_events, pump_one_key);

    test_window r(WIN_KIND_RESULTS);
    // Console mode: a blank at once, the prompt still stored.
    EXPECT_EQ(win_sink(&r.w, prompt.data(), 5), 32);
    // Although no one is asked, the prompt is kept as a line of the Results window.
    EXPECT_EQ(r.text(1), "--more--");

    // The port is installed only here because the check above needs the state without one, which
    // counts as console mode.
    textwin_recording_port port;
    textwin_port_guard guard(&port);
    pump_keys = {'q'};
    EXPECT_EQ(win_sink(&r.w, prompt.data(), 5), 'q');
    // The port is told when the pause begins and when it ends, once each, so the window does not
    // stay in its waiting state after the key.
    EXPECT_EQ(port.with_prefix("more"), (std::vector<std::string>{"more 1", "more 0"}));
    EXPECT_EQ(r.w.nlines, 1);  // the prompt replaced the prompt

    // Each row sets one condition under which the pause must be skipped. The result is then a
    // blank, 32, and the port hears nothing of a pause.
    const struct {
        const char* what;
        bool typed_ahead, pane_text;
        int state;
    } cases[] = {{"keys typed ahead", true, false, 0},
                 {"text in the command pane", false, true, 0},
                 {"graph editor", false, false, 3}};
    for (const auto& c : cases) {
        port.take();
        // A key is scripted although none should be read: a pause entered by mistake then returns
        // 'q' and fails the check, where it would otherwise have no key to end it.
        pump_keys = {'q'};
        if (c.typed_ahead) key_push('x');
        port.pane_has_text = c.pane_text;
        port.state = c.state;
        EXPECT_EQ(win_sink(&r.w, prompt.data(), 5), 32) << c.what;
        EXPECT_TRUE(port.with_prefix("more").empty()) << c.what;
        while (key_ring_nonempty()) key_ring_pop();
    }
    port.pane_has_text = false;
    port.state = 0;

    // A Viewer page never waits and stores nothing.
    test_window v(WIN_KIND_VIEWER);
    pump_keys = {'q'};
    // The scripted 'q' is still unread, so the 32 comes from not waiting at all.
    EXPECT_EQ(win_sink(&v.w, prompt.data(), 5), 32);
    EXPECT_EQ(v.w.nlines, 0);
    // The script is a global, so the unread key must not remain for a later test.
    pump_keys.clear();
}

TEST(TextWinSink, ClsFallsBackToASmallRingWhenTheSizeCannotBeHad)
{
    wininfodf* r = win_results();
    window_stream out(r);
    out.ovtx("before\n");
    ASSERT_GT(r->nlines, 0);
    // This maker refuses every size except 10240, so clearing the window has to fall back to that
    // size. The lambda captures nothing, which is what lets it convert to the plain function
    // pointer the guard stores.
    setting_guard<circbufdf* (*)(int32_t)> maker(win_ring_maker, [](int32_t size) {
        return size == 10240 ? view_ring_new(size, nullptr) : nullptr;
    });
    r->selecting = 1;
    win_clear_results();
    auto* ring = static_cast<circbufdf*>(r->buf);
    ASSERT_TRUE(ring);
    // The distance from begin to end is the ring's capacity, and shows that the small ring was
    // taken.
    EXPECT_EQ(ring->end - ring->begin, 10240);
    EXPECT_EQ(r->nlines, 0);
    EXPECT_EQ(r->selecting, 0);
    out.ovtx("after\n");
    EXPECT_EQ(r->nlines, 1);
    int32_t len = 0;
    ASSERT_TRUE(win_line(r, 1, &len));
    char buf[64];
    const int k = out_record_plain_text(win_line(r, 1, &len), buf, sizeof buf);
    EXPECT_EQ(std::string(buf, static_cast<size_t>(k)), "after");
}

// ---- Find ----

struct find_window {
    textwin_recording_port port;
    textwin_port_guard guard{&port};
    test_window t;
    // Member order matters: the guard comes after the port and the record after both, so the
    // record is built and destroyed while the port is installed. Calls recorded during the filling
    // are thrown away, leaving those of the searches.
    explicit find_window(int kind, const std::vector<std::string>& lines) : t(kind, 10)
    {
        t.w.view = some_view;
        // Following would move the top line as the text is filled in; without it the searches
        // start with the window at the top.
        t.w.follow = 0;
        window_stream out(&t.w);
        for (const auto& l : lines) out.say(l + "\n");
        port.take();
    }
    // Row, first and last column of the selection, or "none".
    std::string find(const char* text, int direction, int match_case = 0)
    {
        // Rows count from 0 and the last column is included: "Total" in "total and Total" is
        // reported as 1:10-14, five columns. Each search goes on from the selection the previous
        // one left.
        win_find(text, direction, match_case, &t.w);
        if (!t.w.selecting) return "none";
        return std::to_string(t.w.selline0) + ":" + std::to_string(t.w.selcol0) + "-" + std::to_string(t.w.selcol1);
    }
    std::vector<std::string> statuses() { return port.with_prefix("find-"); }
};

TEST(TextWinFind, ForwardAndBackwardThroughTheOccurrences)
{
    for (int kind : {WIN_KIND_VIEWER, WIN_KIND_RESULTS}) {
        find_window f(kind, {"no match", "total and Total", "sub", "the total"});
        EXPECT_EQ(f.find("total", WIN_FIND_NEXT), "1:0-4") << kind;
        EXPECT_EQ(f.statuses(), (std::vector<std::string>{"find-status \"\"", "find-field normal"}));
        // Case is ignored unless match_case is set, so the capitalised word counts as an
        // occurrence here.
        EXPECT_EQ(f.find("total", WIN_FIND_NEXT), "1:10-14");
        EXPECT_EQ(f.find("total", WIN_FIND_NEXT), "3:4-8");
        EXPECT_EQ(f.find("total", WIN_FIND_PREVIOUS), "1:10-14");
        EXPECT_EQ(f.find("total", WIN_FIND_PREVIOUS), "1:0-4");
        // At column 0 a backward search goes on with the line above, and
        // from the top it wraps to the bottom.
        f.port.take();
        EXPECT_EQ(f.find("total", WIN_FIND_PREVIOUS), "3:4-8");
        const auto wrapped = f.statuses();
        if (kind == WIN_KIND_VIEWER)
            EXPECT_EQ(wrapped.back(), "find-status \"FIND_LBL_SEARCH_WRAPPED_BACKWARDS\"");
        else
            EXPECT_EQ(wrapped.back(), "find-field normal");
        // Forward from the last one wraps to the top: a Viewer says so, the
        // Results window does not.
        f.port.take();
        EXPECT_EQ(f.find("total", WIN_FIND_NEXT), "1:0-4");
        // The Viewer's third call is the message about wrapping; the Results window wraps to the
        // same match with just the two ordinary calls.
        EXPECT_EQ(f.statuses().size(), kind == WIN_KIND_VIEWER ? 3u : 2u);
        // Matching case skips the capitalised one.
        EXPECT_EQ(f.find("Total", WIN_FIND_NEXT, 1), "1:10-14");
        EXPECT_EQ(f.find("Total", WIN_FIND_NEXT, 1), "1:10-14");  // the only one: found again after wrapping
    }
}

TEST(TextWinFind, AMissLeavesNoSelectionAndTurnsTheFieldRed)
{
    find_window f(WIN_KIND_VIEWER, {"alpha", "beta"});
    EXPECT_EQ(f.find("beta", WIN_FIND_NEXT), "1:0-3");
    f.port.take();
    // The earlier match on "beta" must be deselected too, otherwise the window would go on showing
    // it as the result of this search.
    EXPECT_EQ(f.find("gamma", WIN_FIND_NEXT), "none");
    const auto calls = f.port.take();
    EXPECT_EQ(calls.back(), "redraw-all");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "find-status \"FIND_LBL_NOT_FOUND\""), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "find-field red"), calls.end());
    // An empty or malformed text only clears the status.
    EXPECT_EQ(f.find("", WIN_FIND_NEXT), "none");
    EXPECT_EQ(f.port.take(), (std::vector<std::string>{"find-status \"\""}));
    // The byte 0xff cannot occur in UTF-8, so this text is treated like the empty one: it is not
    // searched for and not reported as missing.
    EXPECT_EQ(f.find("\xff", WIN_FIND_NEXT), "none");
    EXPECT_EQ(f.port.take(), (std::vector<std::string>{"find-status \"\""}));
}

TEST(TextWinFind, ColumnsAreDisplayColumns)
{
    // A two-column character before the match, accents kept and case
    // ignored by the collator, table rules found as plain characters.
    find_window f(WIN_KIND_VIEWER, {"\xe4\xb8\xad" "ab ab", "Et\xc3\xa9 ete", "{hline 3}+"});
    // The first character takes three bytes but two columns, so the match starts at column 2, not
    // 3 or 1.
    EXPECT_EQ(f.find("ab", WIN_FIND_NEXT), "0:2-3");
    EXPECT_EQ(f.find("ab", WIN_FIND_NEXT), "0:5-6");
    // Accents must agree even though case need not: with an accent on its first letter the text
    // matches neither word, while the next search, without that accent, finds the first word.
    EXPECT_EQ(f.find("\xc3\x89T\xc3\x89", WIN_FIND_NEXT), "none");
    EXPECT_EQ(f.find("ET\xc3\x89", WIN_FIND_NEXT), "1:0-2");
    // The unaccented text passes over the accented word in columns 0 to 2 and stops at the second
    // one.
    EXPECT_EQ(f.find("ete", WIN_FIND_NEXT), "1:4-6");
    // The rule directive renders as three dashes, so the line reads "---+" to the search.
    EXPECT_EQ(f.find("--", WIN_FIND_NEXT), "2:0-1");
    // The text edited: searching again from the current match.
    EXPECT_EQ(f.find("--+", WIN_FIND_AGAIN), "2:1-3");
}

TEST(TextWinFind, ResultsRowsCountFromTheFirstKeptLine)
{
    textwin_recording_port port;
    textwin_port_guard guard(&port);
    test_window t(WIN_KIND_RESULTS, 10);
    t.w.follow = 0;
    window_stream out(&t.w);
    for (int i = 0; i < 2000; ++i) out.say("line " + std::to_string(i) + (i % 100 == 7 ? " needle" : "") + "\n");
    const int32_t dropped = win_dropped(&t.w);
    // More than seven dropped lines means that the first needle is gone, so the search has to find
    // a later one instead of a row no longer held.
    ASSERT_GT(dropped, 7);
    win_find("needle", WIN_FIND_NEXT, 0, &t.w);
    ASSERT_EQ(t.w.selecting, 1);
    const int32_t row = t.w.selline0;
    EXPECT_GE(row, dropped);
    EXPECT_EQ(t.text(row + 1).substr(t.text(row + 1).size() - 6), "needle");
    EXPECT_GE(t.w.topline, dropped);
    win_find("needle", WIN_FIND_PREVIOUS, 0, &t.w);  // wraps to the last
    // The previous search had stopped at the first needle still held, so going back finds nothing
    // above it and continues from the bottom: 1907 is the last number below 2000 that leaves 7
    // when divided by 100.
    EXPECT_EQ(t.w.selline0, 1907);
}

}  // namespace

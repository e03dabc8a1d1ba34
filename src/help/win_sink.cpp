// Rendered output into a text window, the --more-- pause and clearing the
// Results window.
#include "help/win_sink.h"

#include <algorithm>
#include <cstring>

#include "core/events.h"
#include "core/key_ring.h"
#include "core/output_stream.h"
#include "help/line_ring.h"
#include "help/text_port.h"
#include "interp/exec/exec_ctx.h"

// Stores rendered output in a text window's line buffer, keeps the view at the newest lines, fills
// a Viewer page's link lists and makes the Results window wait at a page end. Output enters
// through win_sink, which picks the work by op code; records with ops 1, 2 and 5 pass through
// sink_store. That step and the scroll functions share pendscroll and scrolltimer, so a burst of
// lines costs one pending scroll check until win_scroll_check resets both.
void (*win_hover_hook)(wininfodf* w, int x, int y) = nullptr;

namespace {

int32_t lines_since_poll = 0;
bool more_waiting = false;

// The copy ignores terminators, so n must not exceed the readable bytes of src, and size must be
// at least 1. With size 4 and n 5, three bytes and the closing zero are written.
void sink_copy_cut(char* dst, const char* src, size_t size, size_t n)
{
    n = std::min(n, size - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// One entry of a page's link list; a full list drops it.
void sink_list_add(viewtbdf& l, int which, const char* name, const char* target, size_t target_len)
{
    if (l.count[which] >= VIEW_LIST_MAX) return;
    const int k = l.count[which]++;
    sink_copy_cut(l.name[which][k], name, VIEW_LIST_NAME, std::strlen(name));
    sink_copy_cut(l.target[which][k], target, VIEW_LIST_TARGET, target_len);
}

void sink_list_entry(wininfodf* w, int op, const uint8_t* data)
{
    if (w->kind != WIN_KIND_VIEWER || !data) return;
    const char* name = reinterpret_cast<const char*>(data);
    // The data holds two zero-terminated texts back to back, the name first and its target
    // directly behind it.
    const char* target = name + std::strlen(name) + 1;
    // Ops 13, 14 and 15 become list indexes 0, 1 and 2.
    const int which = op - 13;
    viewtbdf& l = w->lists;
    if (which == VIEW_LIST_JUMPTO && l.count[which] == 0) {
        // A jump-to list begins with the top of the page itself and a
        // separator: the target up to its fragment ("doc" of "doc##intro").
        size_t page_len = std::strlen(target);
        if (const char* h = std::strchr(target, '#'); h && h[1] == '#') page_len = static_cast<size_t>(h - target);
        sink_list_add(l, which, "Top", target, page_len);
        sink_list_add(l, which, "", "--", 2);
    }
    sink_list_add(l, which, name, target, std::strlen(target));
}

// The pause of the Results window at a page's end: the key that decides how
// output goes on.
int32_t sink_more_pause(wininfodf*)
{
    textwin_port* port = textwin_port_get();
    // Without a port, with keys typed ahead or with a wait already running, the answer is 32 at
    // once, the same a Viewer gets.
    if (more_waiting || key_more_waiting || out_more_mode() == 1 || !port || key_ring_nonempty() ||
        port->command_pane_has_text() || gui_state == 3)
        return 32;
    // Stays set while the key is awaited, so a page end reached in the meantime cannot start a
    // second wait.
    more_waiting = true;
    port->refresh_title(0);
    port->set_more_state(1);
    int32_t key = key_ring_pop_more();
    port->set_more_state(0);
    more_waiting = false;
    if (key == KEY_BREAK) return 3;
    if (key == KEY_EOF) return 32;
    return key;
}

void sink_redraw_last_line(wininfodf* w, textwin_port* port, int32_t dropped)
{
    const win_rect b = port->view_bounds(w);
    win_rect r;
    r.left = 0;
    r.right = static_cast<int16_t>(b.right - b.left);
    // Rows count from the oldest line still held: with 120 lines, 100 dropped and a line height of
    // 15, the top is (120 - 100 - 1) * 15 = 285.
    r.top = static_cast<int16_t>((w->nlines - dropped - 1) * w->lineheight);
    r.bottom = static_cast<int16_t>(r.top + w->lineheight);
    port->redraw_rect(w, r);
    int x, y;
    if (win_hover_hook && port->mouse_position(w, &x, &y)) win_hover_hook(w, x, y);
}

int32_t sink_store(wininfodf* w, const uint8_t* data, int op)
{
    if (!data) return 0;
    textwin_port* port = textwin_port_get();
    const int32_t len = static_cast<int32_t>(out_get16(data + OUT_REC_TOTAL));
    int32_t n;
    // linedone was left by the previous record: after op 1 a new line starts, after op 2 or 5 the
    // line is still open and the last argument is true.
    if (w->linedone) {
        // With 25 rows and 25 lines held, the next line makes 26 and needs a scroll; if a check is
        // pending, it is only counted.
        if (w->follow && port && w->view && w->nlines + 1 - win_dropped(w) > w->rows) {
            if (w->scrolltimer) ++w->pendscroll;
            else win_schedule_scroll(w, win_scroll_interval());
        }
        n = win_store_line(w, data, len, false);
    } else {
        n = win_store_line(w, data, len, true);
    }
    if (n > 0) {
        w->nlines = n;
        w->linedone = op == 1;
    }
    const int32_t dropped = win_dropped(w);
    if (w->follow) w->topline = w->nlines - w->rows;
    // A short buffer gives a negative topline, such as 10 - 25 = -15, which is raised here to the
    // oldest line held.
    if (w->topline < dropped) w->topline = dropped;
    if (w->follow && port && w->view) {
        if (w->pendscroll == 0 && w->nlines <= w->rows) sink_redraw_last_line(w, port, dropped);
        else if (!w->scrolltimer && (op == 2 || op == 5)) win_schedule_scroll(w, win_scroll_interval());
    }
    // The counter is shared by all windows, so events are polled once per 100 stored records
    // however they are spread.
    if (++lines_since_poll >= 100) {
        lines_since_poll = 0;
        util_poll_events();
    }
    return 0;
}

}  // namespace

int32_t win_sink(void* user, const uint8_t* data, int op)
{
    wininfodf* w = user ? static_cast<wininfodf*>(user) : win_results();
    switch (op) {
    case 1:
    case 2: return sink_store(w, data, op);
    // Other windows store the record before the pause, so it is in the buffer while the key is
    // awaited.
    case 5:
        // A page being filled never waits.
        if (w->kind == WIN_KIND_VIEWER) return 32;
        sink_store(w, data, op);
        return sink_more_pause(w);
    case 11: w->follow = 1; return 0;
    case 13:
    case 14:
    case 15: sink_list_entry(w, op, data); return 0;
    default: return 0;
    }
}

double win_scroll_interval() { return exec_depth > 0 ? 1.0 / 3.0 : 0.05; }

void win_schedule_scroll(wininfodf* w, double seconds)
{
    textwin_port* port = textwin_port_get();
    if (!port) return;
    // The returned handle marks a check as pending until win_scroll_check clears it.
    w->scrolltimer = port->schedule_scroll_check(w, seconds);
}

void win_scroll_check(wininfodf* w)
{
    w->pendscroll = 0;
    w->scrolltimer = nullptr;
}

void win_clear_results()
{
    wininfodf* r = win_results();
    r->selecting = 0;
    view_ring_free(static_cast<circbufdf*>(r->buf));
    // Cleared before win_results_ring runs, so that call cannot meet the freed ring.
    r->buf = nullptr;
    win_results_ring();
    r->nlines = 0;
    r->topline = 0;
    // The next record must open a new line, since the line it might have continued is gone.
    r->linedone = 1;
    if (out_current) out_stream_flush(out_current);
    if (textwin_port* port = textwin_port_get(); port && r->view) port->redraw(r);
}

void win_clear_more() { key_space_request = 1; }

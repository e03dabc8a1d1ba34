// The text-window records: the two global ones, Viewer records, geometry
// and the buffers' lines.
#include "help/text_window.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/output_stream.h"
#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "help/line_ring.h"
#include "help/text_port.h"
#include "help/viewer_file.h"
#include "help/win_scheme.h"

namespace {

// A record stays in viewers from the success of view_new until view_free, which uses the list to
// tell these records from the two global ones.
struct win_records_state {
    wininfodf global[2];
    bool created = false;
    std::vector<wininfodf*> viewers;  // made by view_new, oldest first
};

// The state is never deleted, so the records can still be reached while static objects are
// destroyed at exit.
win_records_state& win_records()
{
    // Made on first use so that no start-up order decides whether the
    // records exist when the first output arrives.
    static win_records_state* s = new win_records_state;
    return *s;
}

void win_ensure_created()
{
    if (!win_records().created) win_create_buffers();
}

}  // namespace

wininfodf* win_global(int index)
{
    win_ensure_created();
    return &win_records().global[index == WIN_GLOBAL_VIEWER ? 1 : 0];
}

// Overwrites buf, history and scrolltimer without freeing what they point to, so an owner must
// release them first. Pen colours, schemes, prefgroup and findtext are left alone, which lets
// view_new keep the template's.
void win_init(wininfodf* w)
{
    w->view = nullptr;
    w->viewon = 0;
    w->pendscroll = 0;
    w->menuitem = nullptr;
    w->scrolltimer = nullptr;
    w->kind = WIN_KIND_UNSET;
    w->rows = 25;
    w->cols = 80;
    w->topline = 0;
    w->nlines = 0;
    w->linegap = 0;
    w->lineheight = 0;
    w->charwidth = 0;
    w->fontheight = 0;
    w->leftmargin = 0;
    w->topmargin = 0;
    w->buf = nullptr;
    w->selecting = 0;
    w->selline0 = w->selline1 = -1;
    w->dragline = -1;
    w->selcol0 = w->selcol1 = -1;
    w->dragcol = -1;
    w->linkline = w->linkindex = -1;
    w->filebuf = 1;
    w->follow = 0;
    w->linedone = 1;
    w->refreshing = 0;
    w->savedtop = 0;
    w->findrc = 0;
    w->btn = btndf{};
    w->history = nullptr;
    // Zero counts are enough to empty the lists; old names and targets stay in the arrays behind
    // them.
    w->lists.count[0] = w->lists.count[1] = w->lists.count[2] = 0;
    w->winname[0] = 0;
    w->number = -1;
    w->keep = 0;
    for (winpendf& p : w->pens) p.bold = p.ul = 0;
}

void win_create_buffers()
{
    win_records_state& s = win_records();
    // Set before the records are filled, so that a call reaching win_global during the setup gets
    // the record instead of starting the setup again.
    s.created = true;
    wininfodf* res = &s.global[0];
    wininfodf* vt = &s.global[1];
    // Set up again, the Results window starts a new ring.
    if (res->buf && !res->filebuf) view_ring_free(static_cast<circbufdf*>(res->buf));
    // This clears buf, so the old ring has to be freed before it.
    win_init(res);
    win_init(vt);
    res->kind = WIN_KIND_RESULTS;
    res->filebuf = 0;
    res->follow = 1;
    vt->kind = WIN_KIND_VIEWER;
    vt->filebuf = 1;
    vt->follow = 0;
    str_lcopy(res->winname, "Results", sizeof res->winname);
    str_lcopy(vt->winname, "Viewer", sizeof vt->winname);
    view_scheme_builtin(res);
    view_scheme_builtin(vt);
    str_lcopy(res->prefgroup, "Results", sizeof res->prefgroup);
    str_lcopy(vt->prefgroup, "Viewer", sizeof vt->prefgroup);
    view_scheme_reset(vt);
    view_load_scheme(vt);
    // The Results window's saved scheme is loaded when its view sets
    // itself up.
    view_scheme_reset(res);
    win_load_scrollbufsize("global");
}

wininfodf* view_new()
{
    win_ensure_created();
    win_records_state& s = win_records();
    wininfodf* w = new (std::nothrow) wininfodf;
    if (!w) return nullptr;
    *w = s.global[1];
    // The copy also took the template's pointers; resetting them keeps two records from owning one
    // buffer or history.
    win_init(w);
    w->winname[0] = 0;
    w->kind = WIN_KIND_VIEWER;
    view_scheme_apply(w);
    // With Viewers 1, 2 and 4 live the new one is 5; with none it is 1. Closing the highest makes
    // its number available again.
    int32_t top = 0;
    for (const wininfodf* v : s.viewers) top = std::max(top, v->number);
    w->number = top + 1;
    str_lcopy(w->prefgroup, "Viewer", sizeof w->prefgroup);
    w->fresh = 1;
    try {
        s.viewers.push_back(w);
    } catch (const std::bad_alloc&) {
        delete w;
        return nullptr;
    }
    return w;
}

void view_free(wininfodf* w)
{
    if (!w) return;
    win_records_state& s = win_records();
    // The search compares addresses without reading the record, so a pointer that is not in the
    // list is never dereferenced.
    auto it = std::find(s.viewers.begin(), s.viewers.end(), w);
    if (it == s.viewers.end()) return;
    s.viewers.erase(it);
    // The timer was set for this record, so it is cancelled before the record is deleted.
    if (textwin_port* port = textwin_port_get(); port && w->scrolltimer) port->cancel_timer(w, w->scrolltimer);
    if (w->history) {
        // History pages own their page files; the current page may be one.
        for (lprojpage& p : w->history->page) {
            // Clearing buf here leaves the page to the history alone; otherwise the filebuf branch
            // below would free it a second time.
            if (p.buf == w->buf) w->buf = nullptr;
            view_lf_free(p.buf);
        }
        delete w->history;
    }
    if (w->filebuf) view_lf_free(static_cast<infbufdf*>(w->buf));
    delete w;
}

// The span points into the vector, so it holds only until the next view_new or view_free; do not
// free Viewers while walking it.
std::span<wininfodf* const> win_viewers()
{
    const std::vector<wininfodf*>& v = win_records().viewers;
    return {v.data(), v.size()};
}

wininfodf* win_viewer_by_number(int32_t number)
{
    for (wininfodf* v : win_records().viewers)
        if (v->number == number) return v;
    return nullptr;
}

void win_clear_marks(wininfodf* w)
{
    w->linkline = w->linkindex = -1;
    w->selline0 = w->selline1 = -1;
    w->dragline = -1;
    w->selecting = 0;
}

void win_set_size(wininfodf* w, int height, int width)
{
    if (!w || height < 20) return;
    // Division drops a partial row: height 490, top margin 0 and line height 16 give 30 rows, and
    // so a page size of 28 for Results. A zero line height or character width keeps the old count.
    if (w->lineheight > 0) w->rows = (height - w->topmargin) / w->lineheight;
    win_setup_scroll(w);
    if (w->charwidth > 0) w->cols = (width - w->leftmargin) / w->charwidth;
    if (w->kind == WIN_KIND_RESULTS) {
        set_pagesize = w->rows - 2;
        // The engine's lines stop short of the renderer's widest, 255.
        set_linesize = std::min(w->cols, 252);
        if (out_results) {
            out_stream_set_pagelen(out_results, set_pagesize);
            out_stream_set_width(out_results, set_linesize);
        }
    }
}

void win_setup_scroll(wininfodf* w)
{
    if (textwin_port* port = textwin_port_get(); port && w->view) port->setup_scroll(w);
}

void win_reset_font(wininfodf* w)
{
    // Placeholder metrics, which stand when there is no port or view to measure a font.
    w->fontheight = 10;
    w->charwidth = 10;
    w->lineheight = w->linegap + 10;
    textwin_port* port = textwin_port_get();
    if (!port || !w->view) return;
    char font[PREF_TEXT_MAX + 1] = {};
    if (!port->user_default_text(w->kind == WIN_KIND_RESULTS ? "resultsFont" : "viewerFont", font, sizeof font))
        font[0] = 0;
    port->reset_font(w, font);
    const win_rect r = port->view_bounds(w);
    // Rows and columns depend on the font's metrics, so they are worked out again after the port
    // has set the font.
    win_set_size(w, r.bottom - r.top, r.right - r.left);
}

win_rect win_view_rect(wininfodf* w)
{
    textwin_port* port = textwin_port_get();
    if (!port || !w->view) return {};
    return port->view_bounds(w);
}

void win_load_scrollbufsize(const char* group)
{
    if (!pref_has(group, "scrollbufsize")) return;
    // A ring that already exists keeps its size, since win_results_ring reads the setting only
    // when it makes one.
    const int32_t v = set_pref_get_int(group, "scrollbufsize", set_scrollbufsize);
    set_scrollbufsize = v >= 10240 && v <= 2048000 ? v : 204800;
}

void win_save_scrollbufsize(const char* group) { set_pref_put_int(group, "scrollbufsize", set_scrollbufsize); }

int32_t win_scrollbufsize() { return set_scrollbufsize; }

void win_startup_hook() {}

circbufdf* (*win_ring_maker)(int32_t size) = [](int32_t size) { return view_ring_new(size, nullptr); };

circbufdf* win_results_ring()
{
    wininfodf* r = win_results();
    if (!r->buf) {
        r->buf = win_ring_maker(set_scrollbufsize);
        // If this smaller request fails too, buf stays null and the next call tries both sizes
        // again.
        if (!r->buf) r->buf = win_ring_maker(10240);
    }
    return static_cast<circbufdf*>(r->buf);
}

void win_results_attach(textwin_view* view)
{
    wininfodf* r = win_results();
    r->view = view;
    view_load_scheme(r);
    view_scheme_apply(r);
    win_results_ring();
    r->leftmargin = 3;
    r->topmargin = 0;
}

int32_t win_dropped(const wininfodf* w)
{
    if (w->filebuf || !w->buf) return 0;
    return static_cast<const circbufdf*>(w->buf)->first - 1;
}

const uint8_t* win_line(wininfodf* w, int32_t n, int32_t* len)
{
    if (len) *len = 0;
    if (!w->buf) return nullptr;
    if (w->filebuf) return view_lf_get(static_cast<infbufdf*>(w->buf), n, len);
    return view_ring_line(static_cast<circbufdf*>(w->buf), n, len);
}

int32_t win_store_line(wininfodf* w, const uint8_t* record, int32_t len, bool replace)
{
    if (w->filebuf) {
        auto* b = static_cast<infbufdf*>(w->buf);
        if (!b) return 0;
        return replace ? view_lf_replace_last(b, record, len) : view_lf_append(b, record, len);
    }
    // Only the Results ring is made on demand; another record without a buffer stores nothing and
    // returns 0.
    circbufdf* r = w == win_results() ? win_results_ring() : static_cast<circbufdf*>(w->buf);
    if (!r) return 0;
    return replace ? view_ring_replace_last(r, record, len) : view_ring_append(r, record, len);
}

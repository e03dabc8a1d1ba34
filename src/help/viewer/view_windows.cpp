/*
 * Keeps a Viewer's record, its window and its page history in step. A page request enters through
 * view_open, which lets view_dispatch show the page and then either drops the history ahead of it
 * or frees a record that ended up without a view. Back and forward copy the scroll state between
 * the record and its history entries, and the title, command field and buttons are then derived
 * from the current entry. The history entries own the page buffers while the record's buf only
 * points at one of them, so the two must be released together. view_request_active turns away most
 * of the calls that would change a Viewer during a request.
 */
#include "help/viewer/view_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/startup.h"
#include "core/strutil.h"
#include "help/log.h"
#include "help/viewer/view_dispatch.h"
#include "help/viewer/view_fill.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_port.h"
#include "help/viewer_file.h"
#include "help/viewer/view_mouse.h"
#include "help/text_window.h"
#include "help/win_sink.h"

bool view_request_active = false;
bool view_hand_state = false;
bool view_own_request = false;

bool view_engine_busy() { return engine_busy && !view_own_request; }

namespace {

// The word a page kind's command and label start with, or null for a kind
// whose target stands alone.
const char* kind_word(int kind)
{
    switch (kind) {
    case VK_ADORM: return "adorm";
    case VK_HELP: return "help";
    case VK_SEARCH: return "search";
    case VK_NET: return "net";
    case VK_ADO: return "ado";
    case VK_UPDATE: return "update";
    case VK_RNETHELP: return "rnethelp";
    case VK_VIEW: return "view";
    default: return nullptr;
    }
}

// Null covers a missing history as well as a fresh one, whose current is still -1.
lprojpage* current_entry(wininfodf* w)
{
    lprojdf* h = w->history;
    if (!h || h->current < 0 || h->current >= VIEW_HISTORY_MAX) return nullptr;
    return &h->page[h->current];
}

void save_page_state(wininfodf* w, lprojpage& e)
{
    e.topline = w->topline;
    e.nlines = w->nlines;
    e.lists = w->lists;
}

void restore_page_state(wininfodf* w, const lprojpage& e)
{
    w->lists = e.lists;
    w->topline = e.topline;
    w->nlines = e.nlines;
}

// Back (step -1) and forward (+1) share every step but their limits.
void view_step(wininfodf* w, int step)
{
    lprojdf* h = w->history;
    if (!h || view_request_active) return;
    // Back needs current to be at least 1, forward needs it below last: with three pages (last 2)
    // and current 2, only back goes on.
    if (step < 0 ? h->current < 1 : h->current >= h->last) return;
    const int to = h->current + step;
    // An ado page is filled again when it is shown, so it is refused while the engine is busy,
    // before any state has changed.
    if (view_engine_busy() && h->page[to].kind == VK_ADO) {
        view_busy_msg(w);
        return;
    }
    // Must come before current moves: the record still describes the page being left, and its
    // scroll position belongs in that page's entry.
    save_page_state(w, h->page[h->current]);
    win_clear_marks(w);
    h->current = to;
    // Going back to the first page leaves nothing behind it; anything but
    // the last page has something ahead.
    view_set_button(w, 0, h->current > 0);
    view_set_button(w, 1, h->current < h->last);
    vp_busy(w, true);
    view_hand_state = false;
    view_history_show(w, h->current);
    lprojpage& e = h->page[h->current];
    if (e.kind == VK_ADO && e.buf) {
        // The installed packages may have changed since the page was made.
        view_lf_reset(e.buf);
        w->buf = e.buf;
        view_fill(w, VK_ADO, e.target, 0);
    }
    // Put back a second time, because the refill above works on the same record and may have
    // changed what view_history_show restored.
    restore_page_state(w, e);
    vp_setup_scroll(w);
    vp_busy(w, false);
    view_hand_state = false;
    view_update_chrome(w);
}

}  // namespace

// ---- The list of open Viewers -------------------------------------------------------

namespace {

// The open Viewers: the live records that have a view, oldest first.
std::vector<wininfodf*> open_viewers()
{
    std::vector<wininfodf*> out;
    for (wininfodf* w : win_viewers())
        if (w->view) out.push_back(w);
    return out;
}

}  // namespace

int view_open_count()
{
    const std::span<wininfodf* const> all = win_viewers();
    const auto has_view = [](const wininfodf* w) { return w->view != nullptr; };
    return static_cast<int>(std::count_if(all.begin(), all.end(), has_view));
}

wininfodf* view_each(wininfodf* (*fn)(wininfodf* w, void* data), void* data)
{
    // A callback may close Viewers: walk a copy.
    const std::vector<wininfodf*> copy = open_viewers();
    for (wininfodf* w : copy)
        if (wininfodf* r = fn(w, data)) return r;
    return nullptr;
}

wininfodf* view_each_first_cb(wininfodf* w, void*) { return w; }

// Returns null each time so that view_each visits every open Viewer; the highest number gathers in
// *data, which the caller must set to a starting value.
wininfodf* view_each_maxnum_cb(wininfodf* w, void* data)
{
    int32_t* max = static_cast<int32_t*>(data);
    if (w->number > *max) *max = w->number;
    return nullptr;
}

wininfodf* view_match_name_cb(wininfodf* w, void* data)
{
    const char* name = static_cast<const char*>(data);
    // A named Viewer is decided here and never reaches the tests on number and label. An unnamed
    // one with number 3 answers to "#3" or to its label, such as "help regress"; an empty label
    // matches nothing.
    if (w->winname[0]) return strcmp(w->winname, name) == 0 ? w : nullptr;
    char own[32];
    snprintf(own, sizeof own, "#%d", w->number);
    if (strcmp(own, name) == 0) return w;
    char label[600];
    view_page_label(w, label, sizeof label);
    return label[0] && strcmp(label, name) == 0 ? w : nullptr;
}

wininfodf* view_first() { return view_each(view_each_first_cb, nullptr); }

wininfodf* view_target_window()
{
    if (wininfodf* w = view_first()) return w;
    return view_new();
}

wininfodf* view_find_named(const char* name) { return view_each(view_match_name_cb, const_cast<char*>(name)); }

void view_close_named(const char* name)
{
    if (strcmp(name, "_all") == 0) {
        // The loop runs over a vector of its own, so records that go away do not disturb it.
        for (wininfodf* w : open_viewers()) view_destroy(w);
        return;
    }
    wininfodf* w = view_find_named(name);
    if (w && w->view) view_destroy(w);
}

// ---- Records ---------------------------------------------------------------------------

void view_history_free(wininfodf* w)
{
    lprojdf* h = w->history;
    if (!h) return;
    for (int i = 0; i <= h->last && i < VIEW_HISTORY_MAX; ++i) {
        // The record's buf may point at this very buffer. Clearing it first keeps view_destroy
        // from freeing the same buffer a second time.
        if (h->page[i].buf == w->buf) w->buf = nullptr;
        view_lf_free(h->page[i].buf);
        h->page[i].buf = nullptr;
    }
    delete h;
    w->history = nullptr;
}

bool view_history_make(wininfodf* w)
{
    if (w->history) return true;
    w->history = new (std::nothrow) lprojdf();
    if (!w->history) {
        vp_alert(WIN_MSG_CRITICAL, w, "Unable to allocate memory necessary for Viewer.", nullptr, nullptr, nullptr);
        return false;
    }
    // -1 means no page yet; the code that reads the current entry tests for it, and the loop in
    // view_history_free then runs zero times.
    w->history->current = w->history->last = -1;
    return true;
}

// The history goes first because it clears buf when an entry owns that buffer; whatever is left in
// buf belongs to no entry and is freed here. The window comes last, since view_close_window may
// free the record itself.
void view_destroy(wininfodf* w)
{
    if (view_request_active || !w) return;
    view_history_free(w);
    // A page buffer that no history entry holds goes now.
    if (w->buf) view_lf_free(static_cast<infbufdf*>(w->buf));
    w->buf = nullptr;
    view_close_window(w);
}

void view_close_window(wininfodf* w)
{
    // A kept record may be closed even during a request; view_measure relies on this to drop its
    // temporary view.
    if (!w || (view_request_active && !w->keep)) return;
    if (w->menuitem) vp_menu_item(w, nullptr);
    if (w->view) vp_view_destroy(w);
    w->view = nullptr;
    w->inited = 0;
    view_history_free(w);
    // The template and kept records survive with no view and inited 0, so view_show_window sets
    // them up afresh when they are next shown.
    if (w != win_global(WIN_GLOBAL_VIEWER) && !w->keep) view_free(w);
}

// ---- Windows and chrome --------------------------------------------------------------

void view_show_window(int flag, wininfodf* w)
{
    if (!flag) return;
    if (!w->view) {
        // The preference for tabs is the opposite of the new_window argument, hence the negation.
        if (!vp_view_make(w, !vp_default_bool("viewerOpenTabbed"))) return;
        if (!w->inited) view_setup(w);
    }
    win_show(w);
}

void view_measure(wininfodf* w)
{
    // keep does two jobs until it is cleared below: it lets view_close_window run during a
    // request, and it stops that call from freeing w, which is still needed here.
    w->keep = 1;
    if (vp_measuring_view(w)) {
        view_setup(w);
        // The rectangle is read while the view exists; the close below takes the view and the
        // history away, and only the frame numbers remain.
        const win_rect r = win_view_rect(w);
        w->framex = r.left;
        w->framey = r.top;
        w->framew = static_cast<int16_t>(r.right - r.left);
        w->frameh = static_cast<int16_t>(r.bottom - r.top);
        view_close_window(w);
    }
    w->keep = 0;
}

void view_setup(wininfodf* w)
{
    // Without a history nothing else is set and inited stays 0, so a later showing can try again.
    if (!w->history && !view_history_make(w)) return;
    win_reset_font(w);
    w->leftmargin = 10;
    const win_rect r = win_view_rect(w);
    win_set_size(w, r.bottom - r.top, r.right - r.left);
    w->inited = 1;
    view_set_button(w, 0, 0);
    view_set_button(w, 1, 0);
    view_show_target(w);
    view_set_title(w);
}

void view_set_button(wininfodf* w, int n, int state)
{
    // An unchanged state ends here, so the toolbar hears only of real changes. States 0 to 8 are
    // stored, but only 0 to 2 have a toolbar item, with tags 1000 to 1002, the codes view_command
    // takes for back, forward and refresh.
    if (n < 0 || n > 8 || w->btn.state[n] == state) return;
    w->btn.state[n] = static_cast<uint8_t>(state);
    if (n <= 2 && w->view) vp_toolbar(w, 1000 + n, state != 0);
}

void view_page_command(int kind, const char* target, const char* fragment, char* dst, int cap)
{
    const size_t n = static_cast<size_t>(cap);
    if (const char* word = kind_word(kind); word && kind != VK_ADORM && kind != VK_RNETHELP)
        snprintf(dst, n, "%s %s", word, target);
    else if (kind == VK_ADORM) snprintf(dst, n, "adorm %s", target);
    else if (kind == VK_RNETHELP) snprintf(dst, n, "rnethelp %s", target);
    else if (kind == VK_NEWS) snprintf(dst, n, "news");
    else snprintf(dst, n, "%s", target);
    if (fragment && fragment[0]) {
        // The text above may have been cut to fit, so the fragment is added after the bytes really
        // in dst and only into the room left.
        const size_t used = strlen(dst);
        if (used < n) snprintf(dst + used, n - used, "##%s", fragment);
    }
}

void view_page_label(const wininfodf* w, char* dst, int cap)
{
    // Set first, so a Viewer without a page yields an empty label. The fragment is left out of a
    // label, unlike in view_page_command.
    dst[0] = '\0';
    const lprojdf* h = w->history;
    if (!h || h->current < 0) return;
    const lprojpage& e = h->page[h->current];
    char page[600];
    if (const char* word = kind_word(e.kind)) snprintf(page, sizeof page, "%s %s", word, e.target);
    else str_lcopy(page, e.target, sizeof page);
    if (w->winname[0]) snprintf(dst, static_cast<size_t>(cap), "(%s) %s", w->winname, page);
    else str_lcopy(dst, page, static_cast<size_t>(cap));
}

void view_show_target(wininfodf* w)
{
    const lprojdf* h = w->history;
    if (!h || h->current < 0) return;
    const lprojpage& e = h->page[h->current];
    char cmd[700];
    view_page_command(e.kind, e.target, e.fragment, cmd, sizeof cmd);
    vp_command_field(w, cmd);
}

void view_set_title(wininfodf* w)
{
    if (!w->view || !w->history || w->history->current < 0) return;
    // A net page shown again takes the package browser back to its site.
    const lprojpage& e = w->history->page[w->history->current];
    if (e.kind == VK_NET && view_pkg_pages.net_site) view_pkg_pages.net_site(e.pkgstate);
    char label[600];
    view_page_label(w, label, sizeof label);
    vp_label(w, label);
    vp_menu_item(w, label);
}

void view_update_chrome(wininfodf* w)
{
    view_set_title(w);
    view_show_target(w);
    win_show(w);
}

void view_history_show(wininfodf* w, int n)
{
    // Does not move current: the title and command field come from the current entry, so the
    // caller sets current to n beforehand, as view_step does.
    lprojdf* h = w->history;
    if (!h || n < 0 || n > h->last) return;
    lprojpage& e = h->page[n];
    w->buf = e.buf;
    restore_page_state(w, e);
    // The buffer's file may have been closed in the meantime; when it is still open this does
    // nothing.
    if (e.buf) view_lf_reopen(e.buf);
    view_update_chrome(w);
    if (w->view) {
        vp_setup_scroll(w);
        vp_redraw(w);
    }
}

void view_back(wininfodf* w) { view_step(w, -1); }
void view_forward(wininfodf* w) { view_step(w, +1); }

void view_refresh(wininfodf* w)
{
    lprojpage* e = current_entry(w);
    if (!e) return;
    // The 3 extra bytes hold "##" and the terminator.
    char text[VIEW_TARGET_MAX + VIEW_FRAGMENT_MAX + 3];
    if (e->fragment[0]) snprintf(text, sizeof text, "%s##%s", e->target, e->fragment);
    else str_lcopy(text, e->target, sizeof text);
    // Must be set before view_open, which reads it to tell a refresh from a new page and then
    // keeps the pages ahead.
    w->refreshing = 1;
    w->savedtop = w->topline;
    // view_open may change the pointer it is given, so it gets a copy and w still names the record
    // refreshed.
    wininfodf* r = w;
    if (!view_open(&r, text, e->kind)) {
        w->refreshing = 0;
        vp_alert(WIN_MSG_CRITICAL, w, "Could not refresh.", nullptr, nullptr, nullptr);
    }
    if (w->history && w->history->current == 0) view_set_button(w, 0, 0);
    vp_needs_refresh(w, false);
}

int view_refresh_if_help(wininfodf* w)
{
    // 1 means that no refresh was tried; 0 means that view_refresh ran, whether or not the page
    // could be shown.
    lprojpage* e = current_entry(w);
    if (!e || view_request_active || w->refreshing || view_engine_busy() || e->kind != VK_HELP) return 1;
    view_refresh(w);
    return 0;
}

void view_busy_msg(wininfodf* w)
{
    vp_alert(WIN_MSG_CRITICAL, w, "VIEWER_MSGBOX_ORVEL_BUSY_1", "VIEWER_MSGBOX_ORVEL_BUSY_2", nullptr, nullptr);
}

void view_command(wininfodf* w, int code)
{
    if (view_request_active) return;
    switch (code) {
    case 9: view_open_new("contents", VK_HELP); break;
    case 10: {
        // Replays a click at the stored menu position; exactly one of the two flags is true,
        // chosen by the tab preference.
        const bool tabbed = vp_default_bool("viewerOpenTabbed");
        win_mouse_down(w, w->menux, w->menuy);
        win_mouse_up(w, !tabbed, tabbed, w->menux, w->menuy);
        break;
    }
    case 11:
        if (view_open_count() > 1) {
            for (wininfodf* other : open_viewers())
                if (other != w) view_destroy(other);
        }
        break;
    case 1000: view_back(w); break;
    case 1001: view_forward(w); break;
    case 1002: view_refresh(w); break;
    case 1003: {
        wininfodf* r = w;
        view_open(&r, "", VK_SEARCH_DIALOG);
        break;
    }
    case 1004:
    case 1005:
    case 1006: {
        wininfodf* r = w;
        view_open(&r, code == 1004 ? "advice" : code == 1005 ? "contents" : "whatsnew", VK_HELP);
        break;
    }
    case 1007: {
        wininfodf* r = w;
        view_open(&r, "news", VK_NEWS);
        break;
    }
    default: break;
    }
}

// ---- Opening pages --------------------------------------------------------------------

int view_open(wininfodf** pw, const char* text, int kind)
{
    // Read before the dispatch, which may change *pw to another Viewer.
    const bool was_refreshing = (*pw)->refreshing != 0;
    const int shown = view_dispatch(pw, text, kind);
    wininfodf* w = *pw;
    if (shown) {
        if (was_refreshing) {
            if (w->view) vp_redraw(w);
        } else if (lprojdf* h = w->history) {
            // A new page ends what lay ahead of the old one.
            for (int i = h->current + 1; i <= h->last && i < VIEW_HISTORY_MAX; ++i) {
                // With current 2 and last 5, the buffers of entries 3 to 5 are freed and last
                // becomes 2. Resetting each entry also clears its buffer pointer, so nothing
                // refers to freed memory.
                view_lf_free(h->page[i].buf);
                h->page[i] = lprojpage{};
            }
            h->last = h->current;
            view_set_button(w, 1, 0);
        }
        return 1;
    }
    // Only a record that never got a view is dropped, and never the template. *pw is then null, so
    // a caller must not use its old pointer after a 0.
    if (w && w != win_global(WIN_GLOBAL_VIEWER) && !w->view) {
        view_history_free(w);
        view_free(w);
        *pw = nullptr;
    }
    return 0;
}

int view_open_new(const char* text, int kind)
{
    wininfodf* w = view_new();
    if (!w) return 0;
    return view_open(&w, text, kind);
}

int view_open_text(const char* line)
{
    if (view_request_active) {
        vp_alert(WIN_MSG_CRITICAL, nullptr, "VIEWER_MSGBOX_HELP_SYSTEM_BUSY_1", "VIEWER_MSGBOX_HELP_SYSTEM_BUSY_2",
                 nullptr, nullptr);
        return 1;
    }
    // A command that runs now is not a busy engine for its own request.
    const bool own = view_own_request;
    // The earlier value is put back at the end instead of false, so a nested call does not end the
    // outer one's claim.
    view_own_request = true;
    char text[VIEW_TARGET_MAX + 1];
    str_lcopy(text, line ? line : "", sizeof text);
    str_trim(text);
    wininfodf* w = view_target_window();
    if (w) {
        if (text[0]) view_open(&w, text, -2);
        else view_open(&w, "contents", VK_HELP);
    }
    view_own_request = own;
    return 0;
}

void view_open_view_dialog()
{
    if (view_request_active) return;
    wininfodf* w = view_new();
    if (!w) return;
    const log_rec* lr = log_unnamed();
    if (lr && lr->fd) {
        char saved[VIEW_TARGET_MAX + 1];
        // The stored file text is saved, replaced by the log's path for the dialog to start with,
        // and put back afterwards, so the log's name is not what later dialogs find.
        view_file_text(saved, sizeof saved, nullptr);
        view_file_text(nullptr, 0, lr->path);
        view_open(&w, "", VK_VIEW_DIALOG);
        view_file_text(nullptr, 0, saved);
    } else {
        view_open(&w, "", VK_VIEW_DIALOG);
    }
}

/*
 * Turns a link or request text into a page shown in a Viewer or into an action such as a command,
 * a dialog or a manual. view_dispatch splits the text, picks the Viewer, turns dialog kinds into
 * the page kinds they lead to, and hands pages to show_page. One request runs at a time, guarded
 * by view_request_active: begin_request raises it and release lowers it, so a path that leaves
 * after the start must go through release. Each Viewer's history owns the buffers of its recorded
 * pages, and show_page and page_failed keep its current index in step with the page on view.
 */
#include "help/viewer/view_dispatch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/events.h"
#include "core/out_record.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "help/viewer/view_fill.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_port.h"
#include "help/viewer/view_topics.h"
#include "help/viewer/view_windows.h"
#include "help/viewer_file.h"
#include "help/viewer/view_mouse.h"
#include "help/text_window.h"
#include "help/win_sink.h"

// A nonzero result means that the dialog could not be opened and raises an alert; while the hook
// is null, dialog requests do nothing.
int32_t (*view_dialog_open_hook)(const char* name, const char* instance, const char* message) = nullptr;

namespace {

// Where the package and update dialogs start before the user gives one.
constexpr char MAKER_PACKAGE_SITE[] = "https://www.orvel.org/packages/";
constexpr char MAKER_UPDATE_SITE[] = "https://www.orvel.org/update/";

// What the lookup dialogs remember for the whole run.
struct remembered_texts {
    char installed[256] = "";
    char command[256] = "";
    char site[256] = "";
    char update_site[256] = "";
    char file[256] = "";
    bool sites_set = false;
} remembered;

void start_sites()
{
    // The defaults are copied once, so whatever the user last entered, even an empty text, is
    // there when the dialog opens again.
    if (remembered.sites_set) return;
    str_lcopy(remembered.site, MAKER_PACKAGE_SITE, sizeof remembered.site);
    str_lcopy(remembered.update_site, MAKER_UPDATE_SITE, sizeof remembered.update_site);
    remembered.sites_set = true;
}

void begin_request(wininfodf* w)
{
    w->linedone = 1;
    view_request_active = true;
    view_hand_state = false;
    // Refresh stays off while the request runs; release turns it on again.
    view_set_button(w, 2, 0);
    win_clear_marks(w);
}

// Every end of a request comes through here.
int release(wininfodf* w, int result)
{
    view_request_active = false;
    view_set_button(w, 2, 1);
    vp_setup_scroll(w);
    return result;
}

// Whether a line's marker list holds the name.
bool line_has_marker(const uint8_t* rec, int32_t len, const char* name)
{
    // An offset of 0 means no markers, and one outside the record is rejected before it is
    // followed.
    const int32_t off = static_cast<int32_t>(out_get16(rec + OUT_REC_MARKERS));
    if (off <= 0 || off >= len) return false;
    const char* p = reinterpret_cast<const char*>(rec + off);
    const char* end = reinterpret_cast<const char*>(rec + len);
    while (p < end && *p) {
        // The length is bounded by the record's end, so a last name without its null byte does not
        // run past it.
        const size_t n = strnlen(p, static_cast<size_t>(end - p));
        // The whole name must match: a marker "opt" agrees with the first three characters of
        // "options", but name[3] is not the null byte, so it is refused.
        if (strncmp(p, name, n) == 0 && name[n] == '\0') return true;
        p += n + 1;
    }
    return false;
}

// The first line (from the top) marked with the fragment, or 0.
int32_t find_marked_line(wininfodf* w, const char* fragment)
{
    infbufdf* b = static_cast<infbufdf*>(w->buf);
    if (!b) return 0;
    for (int32_t n = 1; n <= w->nlines; ++n) {
        int32_t len = 0;
        const uint8_t* rec = view_lf_get(b, n, &len);
        // Lines that are not held or are too short are passed over before their marker offset is
        // read.
        if (rec && len > OUT_REC_LINKS && line_has_marker(rec, len, fragment)) return n;
    }
    return 0;
}

// A window name sends the request to another Viewer.
wininfodf* choose_window(wininfodf* r, const char* name)
{
    if (!name[0] || strcmp(name, r->winname) == 0) return r;
    const bool special = strcmp(name, "_new") == 0 || strcmp(name, "_nonew") == 0;
    wininfodf* chosen = nullptr;
    if (strcmp(name, "_nonew") == 0) {
        // Takes whatever Viewer view_target_window gives; if that is null, the request stays with
        // r.
        chosen = view_target_window();
    } else if (!r->fresh) {
        // The request is leaving r, so r is released here and begin_request starts it again on the
        // chosen Viewer.
        release(r, 0);
        if (strcmp(name, "_new") != 0) chosen = view_find_named(name);
        if (!chosen) {
            chosen = view_new();
            if (chosen && !special) str_lcopy(chosen->winname, name, sizeof chosen->winname);
        }
    } else {
        // A fresh record has shown nothing yet, so it serves as the new window itself and takes
        // the name, unless that is one of the special words.
        if (!special) str_lcopy(r->winname, name, sizeof r->winname);
        chosen = r;
    }
    if (!chosen) return r;
    // The template is excluded here because view_history_free runs before view_free can make its
    // own check. After this r is gone, so the caller must go on with the returned record.
    if (chosen != r && r->fresh && !r->view && r != win_global(WIN_GLOBAL_VIEWER)) {
        // The fresh record the caller made shows nothing now.
        view_history_free(r);
        view_free(r);
    }
    begin_request(chosen);
    return chosen;
}

// Kinds 28 and 29.
void open_manual(wininfodf* w, int kind, const char* arg)
{
    char file[300], dest[600];
    if (!view_manual_target(kind, arg, file, sizeof file, dest, sizeof dest)) {
        vp_alert(WIN_MSG_CRITICAL, w, "Invalid manual name.", nullptr, nullptr, nullptr);
        return;
    }
    view_open_pdf(file, dest);
}

// Kind 25: "name[, message(text) name(instance)]".
void open_dialog(wininfodf* w, const char* arg)
{
    char name[VIEW_TARGET_MAX + 1];
    str_lcopy(name, arg, sizeof name);
    const char* opts = "";
    if (char* comma = strchr(name, ',')) {
        *comma = '\0';
        // The offset is taken from the copy but applied to arg, which is still uncut: for "abc,
        // message(Hi)" the comma is at 3, so opts starts at arg + 4.
        opts = arg + (comma - name) + 1;
    }
    str_trim(name);
    char message[255] = "", instance[129] = "";
    if (const char* m = strstr(opts, "message")) {
        m += 7;
        if (*m != '(') return;
        // The text ends at the first closing parenthesis, so it cannot contain one. A missing
        // parenthesis ends the request with no dialog and no alert.
        const char* close = strchr(m + 1, ')');
        if (!close) return;
        snprintf(message, sizeof message, "%.*s", static_cast<int>(close - m - 1), m + 1);
    }
    if (const char* n = strstr(opts, "name(")) {
        n += 5;
        const char* close = strchr(n, ')');
        if (!close) return;
        snprintf(instance, sizeof instance, "%.*s", static_cast<int>(close - n), n);
    }
    if (!view_dialog_open_hook) return;
    if (view_dialog_open_hook(name, instance, message))
        vp_alert(WIN_MSG_CRITICAL, w, (std::string("VIEWER_MSGBOX_COULD_NOT_OPEN_DIALOG\t") + name).c_str(), nullptr,
                 nullptr, nullptr);
}

// Kinds 21 to 24: the command goes to the command pane and is submitted.
void run_command(wininfodf* w, int kind, const char* arg)
{
    if (kind == VK_COMMAND_ASK || kind == VK_TRELM_ASK) {
        const std::string msg = std::string("VIEWER_MSGBOX_CONFIRM_EXECUTE_COMMAND_FMT_1\t") + arg;
        // 0 is the first button, BTN_OK; another answer drops the command.
        if (vp_alert(WIN_MSG_INFO, w, msg.c_str(), "VIEWER_MSGBOX_CONFIRM_EXECUTE_COMMAND_FMT_2\tBTN_OK\tBTN_CANCEL",
                     "BTN_OK", "BTN_CANCEL") != 0)
            return;
    }
    char text[VIEW_TARGET_MAX + 16];
    // The prefix takes six characters, which the 16 spare bytes of text leave room for. If the
    // engine is busy, the argument is sent without it.
    if ((kind == VK_TRELM || kind == VK_TRELM_ASK) && !view_engine_busy()) snprintf(text, sizeof text, "trelm %s", arg);
    else str_lcopy(text, arg, sizeof text);
    vp_submit_command(text);
}

// The previous page comes back after a page that could not be filled.
int page_failed(wininfodf* r, infbufdf* fresh, const char* arg)
{
    const std::string msg = std::string("VIEWER_MSGBOX_NO_ENTRIES_FOUND_FMT\t") + arg;
    vp_alert(WIN_MSG_CRITICAL, r, msg.c_str(), nullptr, nullptr, nullptr);
    // The record must let go of the failed page before it is freed.
    if (r->buf == fresh) r->buf = nullptr;
    view_lf_free(fresh);
    lprojdf* h = r->history;
    // Undoes the step show_page made; a refresh made none, as it reuses its slot. When the very
    // first page fails, current drops to -1 and there is no page to bring back.
    if (h && !r->refreshing) --h->current;
    if (h && h->current >= 0) {
        view_history_show(r, h->current);
        if (r->view) win_show(r);
    }
    // Cleared only now because the step back above depends on it.
    r->refreshing = 0;
    return release(r, 0);
}

// A page is filled, recorded and shown.
// A package page may rewrite arg (VIEW_TARGET_MAX + 1 bytes) into the
// request that makes it again.
int show_page(wininfodf* r, int kind, char* arg, const char* fragment)
{
    vp_busy(r, true);
    view_hand_state = false;
    lprojdf* h = r->history;
    if (r->view && h && !r->refreshing && h->current == VIEW_HISTORY_MAX - 1) {
        // Full: the second-oldest page goes; the first page stays.
        view_lf_free(h->page[1].buf);
        // With 20 slots, pages 2 to 19 move down to 1 to 18. The bytes are moved raw, so lprojpage
        // must not gain members that need real copying.
        memmove(&h->page[1], &h->page[2], sizeof(lprojpage) * (VIEW_HISTORY_MAX - 2));
        // Slot 19 still holds the pointers now in slot 18; clearing it keeps one owner for each
        // buffer. current falls to 18 and the new page brings it back to 19.
        h->page[VIEW_HISTORY_MAX - 1] = lprojpage{};
        --h->current;
        --h->last;
    }
    // Read before current moves, because the flag for view_fill depends on the kind of page being
    // left.
    const int prev_kind = h && h->current >= 0 ? h->page[h->current].kind : 0;
    if (r->buf) view_lf_close(static_cast<infbufdf*>(r->buf));
    if (!r->view) {
        view_measure(r);
    } else if (h && !r->refreshing && h->current >= 0) {
        // The page being left keeps its scroll position and link lists for a later return. A
        // refresh skips this, since its entry is about to be replaced.
        lprojpage& e = h->page[h->current];
        e.topline = r->topline;
        e.nlines = r->nlines;
        e.lists = r->lists;
    }
    if (!view_history_make(r)) {
        vp_busy(r, false);
        return release(r, 0);
    }
    // Read again because view_history_make may have just created the history.
    h = r->history;
    if (!r->refreshing) ++h->current;
    r->topline = 0;
    r->lists = viewtbdf{};
    r->selline0 = 0;
    r->selcol0 = 0;
    if (r->view) {
        win_show(r);
        vp_redraw(r);
    }
    infbufdf* page = view_lf_new(WIN_PAGE_LINE_MAX);
    r->buf = page;
    r->nlines = 0;
    int flag = 0;
    if (kind == VK_ADORM) flag = prev_kind == VK_ADO;
    if (kind == VK_NET) flag = prev_kind == VK_NET;
    // Zero stands for failure, including the case where no page buffer could be made.
    uint32_t state = page ? view_fill(r, kind, arg, flag) : 0;
    if (!state && kind == VK_HELP && page) {
        // An unknown topic is looked for among the keywords.
        view_lf_reset(page);
        // The failed attempt may have left lines and links behind, so all are cleared before the
        // second fill. The changed kind is also what the history records.
        r->nlines = 0;
        r->lists = viewtbdf{};
        kind = VK_SEARCH;
        state = view_fill(r, kind, arg, 0);
    }
    vp_busy(r, false);
    if (!state) return page_failed(r, page, arg);

    lprojpage& e = h->page[h->current];
    // A slot that already held a page gives up its buffer. For example, after going back from 4 to
    // 2, a new page lands in slot 3; last is 4, so the old page 3 is freed here.
    if ((r->refreshing || (h->current > 0 && h->last >= h->current)) && e.buf != page) view_lf_free(e.buf);
    e = lprojpage{};
    e.topline = r->topline;
    e.nlines = r->nlines;
    e.pkgstate = kind == VK_NET ? state : 0;
    e.buf = page;
    e.kind = static_cast<uint8_t>(kind);
    // Copied after the fill, so a request rewritten by a package page is the one kept.
    str_lcopy(e.target, arg, VIEW_TARGET_MAX + 1);
    str_lcopy(e.fragment, fragment, sizeof e.fragment);
    e.lists = r->lists;
    // last only rises here: pages beyond current keep their buffers until their slots are used
    // again, though Forward is switched off below.
    if (h->last < h->current) h->last = h->current;
    if (!r->refreshing) {
        view_set_button(r, 0, 1);
        view_set_button(r, 1, 0);
    }

    int32_t top = 0;
    if (r->refreshing) {
        // A refresh returns to the saved position and ignores the fragment.
        top = r->savedtop;
        r->refreshing = 0;
    } else if (fragment[0]) {
        const int32_t n = find_marked_line(r, fragment);
        top = n > 0 ? n - 1 : 0;
    }
    r->topline = top > 0 ? top : 0;
    if (r->view) {
        view_update_chrome(r);
        vp_redraw(r);
    } else {
        // The window is opened only after the fill has succeeded; a failed page returns earlier.
        view_show_window(1, r);
    }
    return release(r, 1);
}

}  // namespace

void view_file_text(char* dst, int cap, const char* text)
{
    // The old text is copied out before the new one replaces it, so one call can do both; either
    // pointer may be null.
    if (dst) str_lcopy(dst, remembered.file, static_cast<size_t>(cap));
    if (text) str_lcopy(remembered.file, text, sizeof remembered.file);
}

// Returns 1 when a page was shown and 0 otherwise, also for actions that were carried out. *pw may
// be changed to another Viewer, and a fresh record passed in may have been freed.
int view_dispatch(wininfodf** pw, const char* text, int kind)
{
    wininfodf* r = *pw;
    r->linedone = 1;
    // A request that arrives during another is dropped before begin_request, so it cannot disturb
    // the running one's flag or buttons.
    if (view_request_active) return 0;
    begin_request(r);

    view_target t;
    view_split_target(text ? text : "", t);
    r = choose_window(r, t.winname);
    *pw = r;
    // Cleared only after choose_window, which decides by it whether to reuse or free the record.
    r->fresh = 0;

    char arg[VIEW_TARGET_MAX + 1];
    str_lcopy(arg, t.target, sizeof arg);
    // A negative kind means that the text itself names it: view_link_word finds the kind and
    // leaves the rest in arg. Blank text ends the request quietly.
    if (kind < 0) {
        char trimmed[VIEW_TARGET_MAX + 1];
        str_lcopy(trimmed, t.target, sizeof trimmed);
        str_trim(trimmed);
        if (!trimmed[0]) return release(r, 0);
        kind = view_link_word(trimmed, kind, arg);
    }
    if (vp_gui_state() == 3 && (kind == VK_ADORM || (kind >= VK_NET && kind <= VK_DIALOG))) {
        vp_alert(WIN_MSG_CRITICAL, r, "VIEWER_MSGBOX_ORVEL_BUSY_EDITING_GRAPH", nullptr, nullptr, nullptr);
        return release(r, 0);
    }

    char buf[VIEW_TARGET_MAX + 32];
    switch (kind) {
    case VK_ADO_DIALOG:
        // This dialog returns nonzero when there is nothing to go on with, whereas
        // view_keyword_dialog below returns zero for that.
        if (view_lookup_dialog(remembered.installed, sizeof remembered.installed,
                               "LOOKUP_TITLE_SEARCH_INSTALLED_PROGRAMS", "LOOKUP_LBL_SEARCH_FOR", false))
            return release(r, 0);
        snprintf(buf, sizeof buf, ", find(\"%s\")", remembered.installed);
        str_lcopy(arg, buf, sizeof arg);
        kind = VK_ADO;
        break;
    case VK_HELP_DIALOG:
        if (view_lookup_dialog(remembered.command, sizeof remembered.command, "LOOKUP_TITLE_ORVEL_COMMAND",
                               "LOOKUP_LBL_COMMAND", false))
            return release(r, 0);
        str_lcopy(arg, remembered.command, sizeof arg);
        kind = VK_HELP;
        break;
    case VK_NETSEARCH_DIALOG:
    case VK_SEARCH_DIALOG:
        if (!view_keyword_dialog(arg, sizeof arg, 0)) return release(r, 0);
        kind = VK_SEARCH;
        break;
    case VK_NETFROM_DIALOG:
    case VK_UPDATE_DIALOG: {
        start_sites();
        char* site = kind == VK_NETFROM_DIALOG ? remembered.site : remembered.update_site;
        const char* title = kind == VK_NETFROM_DIALOG ? "LOOKUP_TITLE_CHOOSE_DOWNLOAD_SITE"
                                                      : "LOOKUP_TITLE_CHOOSE_OFFICIAL_UPDATE_SITE";
        // The size is written out because site is a pointer, so sizeof would not give the 256
        // bytes of the array.
        if (view_lookup_dialog(site, 256, title, "LOOKUP_LBL_SITE_URL_OR_FOLDER", true)) return release(r, 0);
        snprintf(buf, sizeof buf, "from \"%s\"", site);
        str_lcopy(arg, buf, sizeof arg);
        kind = kind == VK_NETFROM_DIALOG ? VK_NET : VK_UPDATE;
        break;
    }
    case VK_VIEW_DIALOG:
        if (view_lookup_dialog(remembered.file, sizeof remembered.file, "LOOKUP_TITLE_CHOOSE_FILE_TO_VIEW",
                               "LOOKUP_LBL_FILE_OR_URL", true))
            return release(r, 0);
        snprintf(buf, sizeof buf, "\"%s\"", remembered.file);
        str_lcopy(arg, buf, sizeof arg);
        kind = VK_VIEW;
        break;
    case VK_CLEARMORE: win_clear_more(); return release(r, 0);
    case VK_BROWSE: view_browse(arg); return release(r, 0);
    case VK_ADORM:
        if (vp_alert(WIN_MSG_INFO, r, "VIEWER_MSGBOX_CONFIRM_UNINSTALL_PACKAGE", nullptr, "BTN_OK", "BTN_CANCEL") != 0)
            return release(r, 0);
        break;
    case VK_BACK:
        // Released before view_back, so that a request started from there is not refused as
        // nested; the plain return avoids a second release.
        release(r, 0);
        if (r->view && r->btn.state[0]) view_back(r);
        return 0;
    case VK_DIALOG: open_dialog(r, arg); return release(r, 0);
    case VK_NETPREF: vp_preferences(3); return release(r, 0);
    case VK_SEARCH_AGAIN:
        if (!view_keyword_again(arg, sizeof arg)) {
            snprintf(buf, sizeof buf, "Unknown link type: %d", kind);
            vp_alert(WIN_MSG_CRITICAL, r, buf, nullptr, nullptr, nullptr);
            return release(r, 0);
        }
        kind = VK_SEARCH;
        break;
    case VK_MANPAGE:
    case VK_MANSECTION: open_manual(r, kind, arg); return release(r, 0);
    default:
        // Page and command kinds pass through by range, so the order of the VK_ values matters
        // here and in the checks below.
        if (kind == VK_HELP || (kind >= VK_SEARCH && kind <= VK_TRELM_ASK)) break;
        snprintf(buf, sizeof buf, "Unknown link type: %d", kind);
        vp_alert(WIN_MSG_CRITICAL, r, buf, nullptr, nullptr, nullptr);
        return release(r, 0);
    }

    // Tested after the switch, so a dialog kind is judged by what it became, such as
    // VK_NETFROM_DIALOG as VK_NET.
    if (view_engine_busy() && (kind == VK_ADORM || (kind >= VK_NET && kind <= VK_TRELM_ASK))) {
        view_busy_msg(r);
        return release(r, 0);
    }
    if (kind >= VK_COMMAND && kind <= VK_TRELM_ASK) {
        run_command(r, kind, arg);
        return release(r, 0);
    }
    return show_page(r, kind, arg, t.fragment);
}

/*
 * Turns pointer events into a selection, a followed link, or feedback in the status area and
 * cursor. The press stores its row, column and link in the window record, the drag moves the
 * selection's end, and the release compares itself with what the press stored, so a press has to
 * come first. Stored rows include win_dropped, while drawing uses rows without it.
 */
#include "help/viewer/view_mouse.h"

#include <algorithm>
#include <cstring>

#include "core/out_record.h"
#include "core/strutil.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_port.h"
#include "help/viewer/view_windows.h"

namespace {

// The floor of 1 avoids a division by zero when no line height is set. With a height of 16, y = 35
// is row 2.
int visual_row(const wininfodf* w, int y) { return y / std::max(w->lineheight, 1); }
int column_at(const wininfodf* w, int x) { return (x - w->leftmargin) / std::max(w->charwidth, 1); }

// A band of rows [row0, row1) and columns [col0, col1) in pixels; a
// negative col1 stands for the full visible width.
void redraw_cells(wininfodf* w, int row0, int row1, int col0, int col1)
{
    const win_rect view = win_view_rect(w);
    win_rect r;
    r.top = static_cast<int16_t>(row0 * w->lineheight + w->topmargin);
    r.bottom = static_cast<int16_t>(row1 * w->lineheight + w->topmargin);
    if (col1 < 0) {
        r.left = view.left;
        r.right = view.right;
    } else {
        r.left = static_cast<int16_t>(w->leftmargin + col0 * w->charwidth);
        r.right = static_cast<int16_t>(w->leftmargin + col1 * w->charwidth);
    }
    vp_redraw_rect(w, r);
}

// The text of a link record (its size byte counts the bytes after it).
void link_text(const uint8_t* link, char* dst, size_t cap)
{
    // Stops at a NUL or at the size byte's count, whichever comes first, so a record without a
    // terminator is not overrun. cap must be at least 1.
    const size_t n = strnlen(reinterpret_cast<const char*>(link + 4), link[3]);
    const size_t k = std::min(n, cap - 1);
    memcpy(dst, link + 4, k);
    dst[k] = '\0';
}

}  // namespace

const uint8_t* win_link_at(wininfodf* w, int32_t row, int32_t column, int* index)
{
    *index = -1;
    if (row < 0 || column < 0) return nullptr;
    int32_t len = 0;
    // win_line counts from 1, row from 0. A record no longer than OUT_REC_LINKS has no link table
    // to search.
    const uint8_t* rec = win_line(w, row + 1, &len);
    if (!rec || len <= OUT_REC_LINKS) return nullptr;
    return out_line_link_at(rec + OUT_REC_LINKS, column, index);
}

int win_mouse_down(wininfodf* w, int x, int y)
{
    // Read before the reset, because an old selection still on screen has to be redrawn away.
    const bool shown = w->selecting != 0;
    w->linkline = w->linkindex = -1;
    w->selline0 = w->selline1 = w->dragline = -1;
    w->selcol0 = w->selcol1 = -1;
    if (shown) {
        w->selecting = 0;
        vp_redraw(w);
    }
    const int vrow = visual_row(w, y);
    w->dragline = vrow;
    w->selline0 = w->selline1 = vrow + win_dropped(w);
    // Above the text only the row is kept; the columns and the pressed link stay at -1.
    if (vrow < 0) return 1;
    const int col = column_at(w, x);
    int index = -1;
    if (win_link_at(w, w->selline0, col, &index)) {
        w->linkline = w->selline0;
        w->linkindex = index;
    }
    w->selcol0 = w->selcol1 = w->dragcol = col;
    return 0;
}

void win_mouse_drag(wininfodf* w, int x, int y)
{
    if (win_is_busy_cursor(w)) return;
    w->selecting = 1;
    const int a = visual_row(w, y);
    const int b = std::max(column_at(w, x), 0);
    w->selline1 = a + win_dropped(w);
    w->selcol1 = b;
    // bottom is exclusive and takes in one spare row: moving from row 5 to row 3 redraws rows 3 to
    // 6.
    const int top = std::min(a, w->dragline), bottom = std::max(a, w->dragline) + 2;
    // Within one row only the changed columns are redrawn, with a margin. Since b is at least 0,
    // the last argument cannot become negative and mean full width.
    if (a == w->dragline) redraw_cells(w, top, bottom, std::min(b, w->dragcol) - 1, std::max(b, w->dragcol) + 2);
    else redraw_cells(w, top, bottom, 0, -1);
    w->dragline = a;
    w->dragcol = b;
}

void win_mouse_up(wininfodf* w, int new_window, int new_tab, int x, int y)
{
    // A press and release on the same cell is a click, so the selection is dropped and its cell
    // repainted.
    if (w->selline1 < 0 || (w->selline0 == w->selline1 && w->selcol0 == w->selcol1)) {
        w->selecting = 0;
        const int row = w->selline0 - win_dropped(w);
        if (w->selline0 >= 0) redraw_cells(w, row, row + 1, w->selcol0, w->selcol0 + 1);
    }
    w->pressed = 0;
    w->released = 0;
    // The selection is settled by now; only following a link is held back while a request runs.
    if (view_request_active || win_is_busy_cursor(w)) return;
    const int32_t row = visual_row(w, y) + win_dropped(w);
    if (row != w->linkline) return;
    int index = -1;
    const uint8_t* link = win_link_at(w, row, column_at(w, x), &index);
    if (!link || index != w->linkindex) return;

    // Copied before anything opens, as the link lies in the line's record and a new page may
    // replace that line.
    char text[VIEW_TARGET_MAX + 1];
    link_text(link, text, sizeof text);
    const int kind = link[2];
    if (w->viewon) win_link_status(w, "", -1, 0);
    if (new_window || new_tab) {
        // view_open_new takes no tab argument, so the preference is changed for this one call and
        // then put back. When both flags are set, new_tab decides.
        const bool tabbed = vp_default_bool("viewerOpenTabbed");
        vp_set_default_bool("viewerOpenTabbed", new_tab != 0);
        view_open_new(text, kind);
        vp_set_default_bool("viewerOpenTabbed", tabbed);
    } else if (w->kind == WIN_KIND_VIEWER) {
        // view_open may redirect the pointer it is given, so it gets a copy and w still names the
        // clicked window.
        wininfodf* r = w;
        view_open(&r, text, kind);
    } else {
        view_open_new(text, kind);
    }
    vp_pump();
    // The page under a resting pointer may have changed, so status and cursor are worked out
    // again.
    win_mouse_hover(w, x, y);
}

bool win_mouse_hover(wininfodf* w, int x, int y)
{
    if (win_is_busy_cursor(w)) return false;
    int index = -1;
    const uint8_t* link = win_link_at(w, visual_row(w, y) + win_dropped(w), column_at(w, x), &index);
    if (w->viewon) {
        if (link) {
            char text[VIEW_TARGET_MAX + 1];
            link_text(link, text, sizeof text);
            win_link_status(w, text, link[2], 0);
        } else {
            win_link_status(w, "", -1, 0);
        }
    }
    const int cursor = vp_cursor(w);
    view_hand_state = cursor == WIN_CURSOR_HAND;
    if (link && cursor != WIN_CURSOR_HAND) {
        vp_set_cursor(w, WIN_CURSOR_HAND);
        view_hand_state = true;
    } else if (!link && !view_request_active) {
        // While a request is active the cursor is left alone, even with no link below it.
        if (cursor != WIN_CURSOR_ARROW) vp_set_cursor(w, WIN_CURSOR_ARROW);
        view_hand_state = false;
    }
    return link != nullptr;
}

void win_link_status(wininfodf* w, const char* text, int kind, int position)
{
    char status[600];
    if (position == 0) view_link_status_text(kind, text, status, sizeof status);
    else str_lcopy(status, text, 510);  // the status shows at most 509 bytes
    if (w->view) vp_status(w, status, position);
}

bool win_is_busy_cursor(wininfodf* w) { return vp_cursor(w) == WIN_CURSOR_WAIT; }

void win_show(wininfodf* w)
{
    if (w->kind != WIN_KIND_VIEWER) {
        vp_show(w, false);
        return;
    }
    // Under a modal window a Viewer is shown only if it was hidden; otherwise a refresh keeps it
    // from being brought forward.
    if (vp_modal_up()) vp_show(w, true);
    else if (!w->refreshing) vp_show(w, false);
}

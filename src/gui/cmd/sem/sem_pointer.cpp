/*
 * Works out what lies under the pointer on the SEM canvas, picks the cursor from it, and carries
 * out the selection commands. The hit tests share one half-open square test and only read the
 * canvas. The cursor choice asks them in a fixed order, handle, then connection point, then
 * object, and the first hit decides. The selection commands change the canvas's selection
 * themselves and tell the model by signal, so the two stay in step only when both halves of a
 * command are kept together.
 */
#include "gui/cmd/sem/sem_pointer.h"

#include <cstdio>
#include <vector>

#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"

namespace {

// The longest command line the list of "Selected" may fill.
constexpr size_t SP_LIST_BYTES = 51816;

// Left and top edges belong to a square, right and bottom ones do not.
bool sp_in_square(sem_point p, double x, double y, double side)
{
    // For x = 98 and side = 4 the hits run from 98 to just below 102, so two squares that share an
    // edge never both claim a point.
    return p.x >= x && p.x < x + side && p.y >= y && p.y < y + side;
}

// Tools that can hit handles and whose cursor depends on the object beneath. The range tests rely
// on the order of the SEM_TOOL_ constants: a constant placed between two ends of a range joins it.
bool sp_selecting_tool(int32_t t)
{
    return t == SEM_TOOL_POINTER || (t >= SEM_TOOL_OBSERVED && t <= SEM_TOOL_MULTILEVEL) ||
           (t >= SEM_TOOL_COMPOSITE_FIRST && t <= SEM_TOOL_COMPOSITE_LAST) || t == SEM_TOOL_AREA;
}

// Whether a drag on the selection moves it: it holds something that is
// not a connection.
bool sp_selection_moves(const sem_canvas& canvas)
{
    for (int32_t i = 0; i < canvas.selection_count(); ++i) {
        const sem_object* o = canvas.object_at(canvas.selection_at(i));
        // A number without an object also counts as movable, because only a connection that was
        // found is passed over. An empty selection gives false.
        if (!o || !sem_is_connection(*o)) return true;
    }
    return false;
}

// Handles that face each other across the box add up to 9 (1 and 8, 2 and 7, 3 and 6, 4 and 5) and
// so share a cursor.
int32_t sp_handle_cursor(int32_t handle)
{
    switch (handle) {
    case 1:
    case 8: return SEM_CURSOR_RESIZE_FDIAG;
    case 2:
    case 7: return SEM_CURSOR_RESIZE_V;
    case 3:
    case 6: return SEM_CURSOR_RESIZE_BDIAG;
    case 4:
    case 5: return SEM_CURSOR_RESIZE_H;
    default: return SEM_CURSOR_MOVE;
    }
}

}  // namespace

int32_t sem_handle_at(const sem_canvas& canvas, sem_point p)
{
    const sem_rect r = canvas.selected_rect();
    // Only a box with neither width nor height is refused. With height 0 the three rows coincide,
    // and since lower numbers are tested first, handles 1, 2 and 3 win over the rest.
    if (r.w == 0 && r.h == 0) return -1;
    const double xs[3] = {r.x, r.x + r.w / 2, r.x + r.w};
    const double ys[3] = {r.y, r.y + r.h / 2, r.y + r.h};
    // Handles by rows, the middle of the box left out.
    static const int cells[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    // For a box at 100, 50 of size 40 x 20, handle 5 has the cell {2, 1}, the point 140, 60, so
    // its square covers 138 to below 142 across and 58 to below 62 down.
    for (int32_t h = 0; h < 8; ++h)
        if (sp_in_square(p, xs[cells[h][0]] - 2, ys[cells[h][1]] - 2, 4)) return h + 1;
    return -1;
}

int32_t sem_ctlpoint_at(const sem_canvas& canvas, sem_point p)
{
    if (canvas.selection_count() != 1) return -1;
    const sem_object* o = canvas.object_at(canvas.selection_at(0));
    if (!o || !sem_is_connection(*o) || !o->points_set) return -1;
    // A line is tested at its points 0 and 1, another connection at 0 to 3. A hit on a curve's
    // point 2 ends the search with -1, so point 3 is not tried where the two squares overlap.
    const int32_t n = o->kind == SEM_KIND_LINE ? 2 : 4;
    for (int32_t i = 0; i < n; ++i)
        if (sp_in_square(p, o->points[i].x - 3, o->points[i].y - 3, 6)) return o->kind == SEM_KIND_CURVE && i == 2 ? -1 : i;
    return -1;
}

sem_press_hits sem_press_hits_at(const sem_canvas& canvas, sem_point p)
{
    const int32_t tool = canvas.ginfo()->sem.tool;
    const sem_point at = tool == SEM_TOOL_POINTER ? p : sem_clamp_point(canvas, p);
    sem_press_hits hits;
    if (sp_selecting_tool(tool)) hits.handle = sem_handle_at(canvas, at);
    if (tool == SEM_TOOL_POINTER || tool == SEM_TOOL_PATH || tool == SEM_TOOL_COVARIANCE)
        hits.ctlpoint = sem_ctlpoint_at(canvas, at);
    return hits;
}

void sem_set_cursor(sem_canvas* canvas, sem_point p, bool button)
{
    if (button) return;
    const ginfodf* c = canvas->ginfo();
    const int32_t tool = c->sem.tool;
    // Positions left of or above the view and tool numbers outside the known range get the plain
    // arrow before the tool is looked at any further.
    if (p.x < 0 || p.y < 0 || tool < SEM_TOOL_POINTER || tool > SEM_TOOL_AREA) return canvas->set_cursor(SEM_CURSOR_ARROW);
    if (tool == SEM_TOOL_PATH || tool == SEM_TOOL_COVARIANCE) return;  // the motion picks these
    if (tool == SEM_TOOL_TEXT) return canvas->set_cursor(SEM_CURSOR_IBEAM);
    if (!sp_selecting_tool(tool)) return canvas->set_cursor(SEM_CURSOR_ARROW);
    // Handles count only while resizing is switched on; otherwise the same spot falls through to
    // the connection point and the object.
    if (c->sem.resize) {
        const int32_t h = sem_handle_at(*canvas, p);
        if (h != -1) return canvas->set_cursor(sp_handle_cursor(h));
    }
    if (sem_ctlpoint_at(*canvas, p) != -1) return canvas->set_cursor(SEM_CURSOR_MOVE_POINT);
    const bool pointer = tool == SEM_TOOL_POINTER;
    const int32_t hit = sem_object_at(*canvas, p);
    int32_t cursor;
    // Over empty space a drawing tool shows the crosshair. Over an unselected object it shows the
    // crosshair only while nothing is selected, and the arrow after that.
    if (hit < 0) cursor = pointer ? SEM_CURSOR_ARROW : SEM_CURSOR_CROSSHAIR;
    else if (canvas->selection_count() == 0) cursor = pointer ? SEM_CURSOR_ARROW_OBJECT : SEM_CURSOR_CROSSHAIR;
    else if (canvas->is_selected(hit)) cursor = sp_selection_moves(*canvas) ? SEM_CURSOR_MOVE : SEM_CURSOR_ARROW;
    else cursor = pointer ? SEM_CURSOR_ARROW_OBJECT : SEM_CURSOR_ARROW;
    canvas->set_cursor(cursor);
}

void sem_pointer_tick(sem_canvas* canvas, sem_gesture* g, sem_point p, bool inside, bool shift, bool option)
{
    // Set before the call, because sem_mouse_dragged is handed the same gesture.
    g->pointer_outside = !inside;
    sem_mouse_dragged(canvas, g, p, shift, option, true, SEM_DRAG_THRESHOLD);
}

void sem_send_selected(sem_canvas* canvas, const std::string& list)
{
    gw_sem_signal(canvas->ginfo()->name, "Selected", list.c_str(), "select objects");
}

void sem_clear_selection(sem_canvas* canvas, bool notify)
{
    if (canvas->selection_count() == 0) return;
    if (notify) sem_send_selected(canvas, "");
    canvas->set_selection(nullptr, 0);
}

bool sem_select_all(sem_canvas* canvas)
{
    if (canvas->ginfo()->sem.tool != SEM_TOOL_POINTER) return false;
    std::string list;
    std::vector<int32_t> numbers;
    char buf[16];
    for (int32_t i = 0; i < canvas->object_count(); ++i) {
        // Each number carries a blank in front, so three objects give " 0 1 2". The longest
        // int32_t needs 13 bytes here with its blank, sign and terminator, so buf cannot overflow.
        const int n = std::snprintf(buf, sizeof buf, " %d", i);
        // The test comes before both appends, so list and numbers end at the same object. The
        // numbers 0 to 10486 take 51812 bytes; 10487 would make it 51818, so the loop stops there.
        if (list.size() + static_cast<size_t>(n) >= SP_LIST_BYTES) break;
        list += buf;
        numbers.push_back(i);
    }
    sem_send_selected(canvas, list);
    canvas->set_selection(numbers.data(), static_cast<int32_t>(numbers.size()));
    return true;
}

int32_t sem_selected_lines(const sem_canvas& canvas)
{
    int32_t n = 0;
    for (int32_t i = 0; i < canvas.selection_count(); ++i) {
        const sem_object* o = canvas.object_at(canvas.selection_at(i));
        if (o && sem_is_connection(*o)) ++n;
    }
    return n;
}

bool sem_delete_selection(sem_canvas* canvas)
{
    if (canvas->selection_count() == 0) return false;
    // gr_sem_send_delete below gets the context alone; the numbers dropped here are not passed to
    // it.
    canvas->set_selection(nullptr, 0);
    gr_sem_send_delete(canvas->ginfo());
    return true;
}

void sem_open_selections_dialog(sem_canvas* canvas) { gw_sem_signal(canvas->ginfo()->name, "SelectionsDlg", "", ""); }

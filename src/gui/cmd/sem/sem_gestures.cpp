/*
 * Turns presses, motions, releases and arrow keys on the diagram into feedback held in sem_gesture
 * and, at the end, into signals for the model. A press resets the gesture and decides what was
 * grabbed: a handle, a control point, an object or empty space. Motions then refresh the drag
 * rectangle, the moving selection or the connection's target, and the release picks a signal from
 * the tool and that stored state. The steps therefore have to run in the order press, motion,
 * release on the same gesture. An arrow key skips the first two by filling in the gesture itself
 * and calling the release.
 */
#include "gui/cmd/sem/sem_gestures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_pointer.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "gui/cmd/sem/sem_ends.h"
#include "gui/cmd/sem/sem_pointer.h"
#include "gui/cmd/sem/sem_zoom.h"

namespace {

// The longest command line a selection list may fill.
constexpr size_t SEM_LIST_BYTES = 51816;

// The tool tests are ranges over the tool codes: 103 to 106 are variables and 109 to 114
// composites. A new tool code placed inside a range joins that group everywhere below.
bool sem_is_variable_tool(int32_t t) { return t >= SEM_TOOL_OBSERVED && t <= SEM_TOOL_MULTILEVEL; }
bool sem_is_composite_tool(int32_t t) { return t >= SEM_TOOL_COMPOSITE_FIRST && t <= SEM_TOOL_COMPOSITE_LAST; }
bool sem_is_connection_tool(int32_t t) { return t == SEM_TOOL_PATH || t == SEM_TOOL_COVARIANCE; }

// The two tests differ in kind 1 alone, which a connection may end on but not start from. A null
// object fails both, so callers pass the result of object_at straight in.
bool sem_can_start(const sem_object* o) { return o && o->kind != 1 && o->kind != 2 && o->kind != 5 && o->kind != 6; }
bool sem_can_end(const sem_object* o) { return o && o->kind != 2 && o->kind != 5 && o->kind != 6; }

void sem_send(sem_canvas* canvas, const char* signal, const std::string& value, const char* description)
{
    gw_sem_signal(canvas->ginfo()->name, signal, value.c_str(), description);
}

void sem_redraw(sem_canvas* canvas) { canvas->redraw_rect(canvas->visible_rect()); }

// True as soon as one selected number has no object or names something other than a connection. An
// empty selection, or one made of connections alone, gives false, and a drag then leaves it in
// place.
bool sem_selection_moves(const sem_canvas& canvas)
{
    for (int32_t i = 0; i < canvas.selection_count(); ++i) {
        const sem_object* o = canvas.object_at(canvas.selection_at(i));
        if (!o || !sem_is_connection(*o)) return true;
    }
    return false;
}

// Turns a rectangle dragged leftwards or upwards into one with positive sizes: {10, 10, -4, 6}
// becomes {6, 10, 4, 6}. The corner has to shift before the size changes sign.
sem_rect sem_positive(sem_rect r)
{
    if (r.w < 0) r.x += r.w, r.w = -r.w;
    if (r.h < 0) r.y += r.h, r.h = -r.h;
    return r;
}

// Shift: the larger of the two movements wins, the other is dropped
// (equal movements go across).
sem_point sem_constrain(const sem_gesture& g, sem_point p)
{
    if (std::fabs(g.press.x - p.x) < std::fabs(g.press.y - p.y)) p.x = g.press.x;
    else p.y = g.press.y;
    return p;
}

// The point at which the moved selection lies just inside the device
// rectangle.
sem_point sem_drag_offset(const sem_canvas& canvas, const sem_gesture& g, sem_point p)
{
    p = sem_clamp_point(canvas, p);
    const sem_rect sel = sem_positive(canvas.selected_rect());
    // With no extent to keep inside, clamping the pointer is enough.
    if (sel.w == 0 && sel.h == 0) return p;
    const gr_rect& d = canvas.ginfo()->devrect;
    // This is where the selection's corner would land if it followed the pointer. The overhang is
    // then taken back from the pointer: with the device's left at 0, the selection at 20, the
    // press at 50 and the pointer at 10, left is -20 and p.x becomes 30, which puts the selection
    // exactly at 0.
    const double left = sel.x + p.x - g.press.x, top = sel.y + p.y - g.press.y;
    // One edge per axis is corrected, left and top first, so a selection wider than the device
    // that hangs out on both sides is aligned at its left edge.
    if (left < d.left) p.x += d.left - left;
    else if (left + sel.w > d.right) p.x -= left + sel.w - d.right;
    if (top < d.top) p.y += d.top - top;
    else if (top + sel.h > d.bottom) p.y -= top + sel.h - d.bottom;
    return p;
}

sem_point sem_move_point(const sem_canvas& canvas, const sem_gesture& g, sem_point p, bool shift)
{
    // The device limit comes before the Shift constraint. The other way round, the correction
    // could bring back movement on the axis that Shift had dropped.
    p = sem_drag_offset(canvas, g, p);
    return shift ? sem_constrain(g, p) : p;
}

void sem_send_move(sem_canvas* canvas, const sem_gesture& g, sem_point p, bool shift)
{
    p = sem_move_point(*canvas, g, p, shift);
    const ginfodf* c = canvas->ginfo();
    // Both positions are converted and then subtracted, so a constant offset between pixels and
    // graph units cancels out and a pure distance is sent.
    gr_sem_send_moved_by(const_cast<ginfodf*>(c), gr_sem_px_to_x(c, p.x) - gr_sem_px_to_x(c, g.press.x),
                         gr_sem_px_to_y(c, p.y) - gr_sem_px_to_y(c, g.press.y));
}

// The resize's text for the model (anchor name, anchor in graph units,
// the two scale factors); the model has no signal for it yet, so it is
// kept in the gesture and sent nowhere.
void sem_finish_resize(sem_canvas* canvas, sem_gesture* g, int32_t dx, int32_t dy, bool shift)
{
    // Indexed by the handle, naming the anchor, the point that stays put. Handle 0, which the
    // release sets for Option, and values outside 1 to 8 give "center".
    static const char* const names[] = {"center", "se", "s", "sw", "e", "w", "ne", "n", "nw"};
    g->drag = {};
    const sem_rect old = canvas->selected_rect();
    int32_t ax = 0, ay = 0;
    const sem_rect n = sem_resize_rect(g->handle, shift, dx, dy, old, &ax, &ay);
    // A selection without width or height keeps the scale 1 on that axis, which avoids dividing by
    // zero.
    const double sx = old.w != 0 ? n.w / old.w : 1, sy = old.h != 0 ? n.h / old.h : 1;
    const ginfodf* c = canvas->ginfo();
    const char* name = g->handle >= 1 && g->handle <= 8 ? names[g->handle] : names[0];
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %lf %lf %lf %lf", name, gr_sem_px_to_x(c, ax), gr_sem_px_to_y(c, ay), sx, sy);
    g->resize_text = buf;
}

// A rubber band's selection: 0 when nothing was sent.
int32_t sem_rubber_band(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift)
{
    g->drag = {};
    const sem_rect band = sem_positive({g->press.x, g->press.y, p.x - g->press.x, p.y - g->press.y});
    // One slot for each object, and at least one so that the buffer is never empty; it is then cut
    // to the number of hits reported.
    std::vector<int32_t> hits(static_cast<size_t>(std::max(canvas->object_count(), 1)));
    hits.resize(static_cast<size_t>(canvas->hit_rect(band, hits.data(), static_cast<int32_t>(hits.size()))));
    if (hits.empty()) return 0;
    std::vector<int32_t> sel;
    for (int32_t i = 0; i < canvas->selection_count(); ++i) sel.push_back(canvas->selection_at(i));
    bool removed = false;
    // With Shift, a single hit that is already selected is taken out, and otherwise the unselected
    // hits are added. From the selection 2 5, a band over 5 leaves 2, while a band over 3 and 5
    // gives 2 3 5, sorted again because new numbers go in at the end.
    if (shift) {
        if (hits.size() == 1 && canvas->is_selected(hits[0])) {
            sel.erase(std::find(sel.begin(), sel.end(), hits[0]));
            removed = true;
        } else {
            for (int32_t h : hits)
                if (!canvas->is_selected(h)) sel.push_back(h);
            std::sort(sel.begin(), sel.end());
        }
    } else {
        // The press already selected what the click is on.
        if (!sel.empty() && hits.size() == 1 && canvas->is_selected(hits[0])) return 0;
        sel = hits;
    }
    if (sel.empty()) {
        if (!removed) return 0;
        sem_clear_selection(canvas, true);
        return 1;
    }
    // The canvas has to hold the new selection first, because sem_send_selection reads the list
    // back from it.
    canvas->set_selection(sel.data(), static_cast<int32_t>(sel.size()));
    sem_send_selection(canvas);
    return 1;
}

// A new variable at the press point keeps its default size inside the
// device rectangle.
void sem_add_variable(sem_canvas* canvas, const sem_gesture& g, sem_point p, int32_t dx, int32_t dy)
{
    ginfodf* c = canvas->ginfo();
    const int32_t tool = c->sem.tool;
    // Both sides must reach 7 pixels for the drag to give the size. A drag of 40 by 3 counts as a
    // click and falls through to the default size.
    if (std::abs(dx) >= SEM_DRAG_THRESHOLD && std::abs(dy) >= SEM_DRAG_THRESHOLD) {
        gr_sem_send_add_object(c, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), static_cast<int32_t>(g.press.x),
                               static_cast<int32_t>(g.press.y), 0, 0);
        return;
    }
    const bool observed = tool <= SEM_TOOL_GENERALIZED;
    const double w = gr_ed_dx_to_px(c, observed ? c->sem.observed_w : c->sem.latent_w);
    const double h = gr_ed_dy_to_px(c, observed ? c->sem.observed_h : c->sem.latent_h);
    const gr_rect& d = c->devrect;
    // The new object spreads right and up from this point, so x stays a width short of the right
    // edge and y a height below the top. With the right edge at 400 and a width of 60, a press at
    // 380 moves to 340. If the object is larger than the device, the left and bottom limits differ
    // in rank: x keeps to the left edge, y to a full height below the top. Passing the same point
    // twice marks a click.
    const double x = std::max<double>(d.left, std::min(g.press.x, d.right - w));
    const double y = std::max(d.top + h, std::min<double>(g.press.y, d.bottom));
    gr_sem_send_add_object(c, static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x),
                           static_cast<int32_t>(y), 0, 0);
}

void sem_add_connection(sem_canvas* canvas, const sem_gesture& g, sem_point p, bool shift)
{
    const sem_object* from = canvas->object_at(g.conn_from);
    const sem_object* to = canvas->object_at(g.conn_to);
    // A connection needs two different objects; otherwise nothing is sent and the canvas is just
    // redrawn.
    if (!from || !to || g.conn_from == g.conn_to) {
        sem_redraw(canvas);
        return;
    }
    sem_point start = g.press, end = p;
    if (shift) {
        end = sem_constrain(g, p);
        sem_point at;
        // The start moves to the source's outline first, and the second clip runs from there to
        // the target. Where a clip finds no crossing, that end keeps its place.
        if (sem_clip_segment(*from, g.press, end, &at)) start = at;
        if (sem_clip_segment(*to, start, end, &at)) end = at;
    }
    gr_sem_send_add_object(canvas->ginfo(), static_cast<int32_t>(end.x), static_cast<int32_t>(end.y),
                           static_cast<int32_t>(start.x), static_cast<int32_t>(start.y), g.conn_from, g.conn_to);
}

void sem_add_area(sem_canvas* canvas, const sem_gesture& g, sem_point p, int32_t dx, int32_t dy)
{
    // Movement along exactly one axis adds nothing. No movement at all is a click and gets the
    // default area, as does a small drag such as 3 by 12.
    if ((dx == 0) != (dy == 0)) return;
    ginfodf* c = canvas->ginfo();
    if (std::abs(dx) >= SEM_DRAG_THRESHOLD && std::abs(dy) >= SEM_DRAG_THRESHOLD) {
        gr_sem_send_add_area(c, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), static_cast<int32_t>(g.press.x),
                             static_cast<int32_t>(g.press.y));
        return;
    }
    const gr_rect& d = c->devrect;
    // A clicked area starts at least the threshold away from the right and top edges, so it has
    // some room there.
    const int32_t x = static_cast<int32_t>(std::min<double>(g.press.x, d.right - SEM_DRAG_THRESHOLD));
    const int32_t y = static_cast<int32_t>(std::max<double>(g.press.y, d.top + SEM_DRAG_THRESHOLD));
    gr_sem_send_add_area(c, x, y, x, y);
}

// A drag held beyond the canvas's shown part scrolls the workspace a line
// towards the pointer; the press point moves with the workspace, so that
// the gesture stays anchored to the diagram.
void sem_auto_scroll(sem_canvas* canvas, sem_gesture* g, sem_point p)
{
    const sem_rect v = canvas->visible_rect();
    // This must stay a reference: scroll_line shifts the device rectangle, and step compares its
    // edge before and after. If left goes from 0 to -15, a press at x 40 becomes 25 and still
    // marks the same spot of the diagram.
    const gr_rect& d = canvas->ginfo()->devrect;
    const auto step = [&](int32_t axis, int32_t part) {
        const int16_t before = axis == 0 ? d.left : d.top;
        canvas->scroll_line(axis, part);
        const int16_t after = axis == 0 ? d.left : d.top;
        (axis == 0 ? g->press.x : g->press.y) += after - before;
    };
    if (p.x >= v.x + v.w) step(0, 5);
    else if (p.x < v.x) step(0, 4);
    if (p.y >= v.y + v.h) step(1, 5);
    else if (p.y < v.y) step(1, 4);
}

// The resize text is left alone here, and the next press carries it over too, so it stays readable
// between gestures.
void sem_end_gesture(sem_gesture* g)
{
    g->moving = false;
    g->ctlpoint = g->hover = g->conn_to = g->conn_from = -1;
    g->last_shift = g->last_option = false;
}

}  // namespace

sem_point sem_clamp_point(const sem_canvas& canvas, sem_point p)
{
    const gr_rect& d = canvas.ginfo()->devrect;
    // std::clamp needs an upper bound that is not below the lower one, so a rectangle with right
    // less than left collapses to its left edge.
    p.x = std::clamp<double>(p.x, d.left, std::max(d.left, d.right));
    p.y = std::clamp<double>(p.y, d.top, std::max(d.top, d.bottom));
    return p;
}

int32_t sem_object_at(const sem_canvas& canvas, sem_point p)
{
    return canvas.object_count() > 0 ? canvas.hit_test(p.x, p.y) : -1;
}

void sem_send_selection(sem_canvas* canvas)
{
    std::string list;
    char buf[16];
    for (int32_t i = 0; i < canvas->selection_count(); ++i) {
        const int n = std::snprintf(buf, sizeof buf, " %d", canvas->selection_at(i));
        // The list stops before a number that would reach the limit, so a very long selection is
        // sent shortened but never with a number cut in half.
        if (list.size() + static_cast<size_t>(n) >= SEM_LIST_BYTES) break;
        list += buf;
    }
    sem_send(canvas, "Selected", list, "select objects");
}

void sem_mouse_down(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift, bool, const sem_press_hits& hits)
{
    ginfodf* c = canvas->ginfo();
    const std::string kept = g->resize_text;
    *g = sem_gesture{};
    g->resize_text = kept;
    canvas->start_timer(SEM_TIMER_PRESSED);
    const sem_point at = sem_clamp_point(*canvas, p);
    const int32_t tool = c->sem.tool;
    if (tool == SEM_TOOL_POINTER || sem_is_variable_tool(tool) || sem_is_composite_tool(tool) ||
        tool == SEM_TOOL_AREA) {
        const bool pointer = tool == SEM_TOOL_POINTER;
        // Handles come before control points and objects, since they lie over the selection. They
        // work with all the tools of this branch, control points with the pointer alone.
        if (c->sem.resize && hits.handle != -1) {
            g->handle = hits.handle;
        } else if (pointer && hits.ctlpoint != -1) {
            g->ctlpoint = hits.ctlpoint;
        } else {
            const int32_t hit = sem_object_at(*canvas, pointer ? p : at);
            // A Shift press on a selected object starts the move at once, without waiting for the
            // threshold. Elsewhere the selection stays as it is, so that the rubber band can
            // extend it on release.
            if (pointer && shift) {
                if (hit >= 0 && canvas->is_selected(hit)) g->moving = true;
            } else if (hit < 0) {
                // For the drawing tools, a press on a selected object keeps the selection so that
                // it can be dragged, while a press on anything else clears it and a new object can
                // be drawn there.
                sem_clear_selection(canvas, true);
            } else if (!canvas->is_selected(hit)) {
                if (pointer) {
                    canvas->set_selection(&hit, 1);
                    sem_send(canvas, "Selected", std::to_string(hit), "select objects");
                } else {
                    sem_clear_selection(canvas, true);
                }
            }
        }
    } else if (sem_is_connection_tool(tool)) {
        g->ctlpoint = hits.ctlpoint;
        if (g->ctlpoint == -1) {
            const int32_t hit = sem_object_at(*canvas, at);
            if (sem_can_start(canvas->object_at(hit))) {
                g->conn_from = hit;
                sem_redraw(canvas);
            }
        }
    } else if (tool != SEM_TOOL_ZOOM && tool != SEM_TOOL_MOVE) {
        sem_clear_selection(canvas, true);
    }
    g->press = g->cur = at;
}

void sem_mouse_dragged(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift, bool option, bool button,
                       int32_t threshold)
{
    const ginfodf* c = canvas->ginfo();
    sem_set_cursor(canvas, p, button);
    const sem_point at = sem_clamp_point(*canvas, p);
    // Repeated motions are dropped to save redraws. The press already stored its own position in
    // cur, so seen is needed to let the first motion through even where the pointer has not moved.
    if (!g->pointer_outside && g->seen && shift == g->last_shift && option == g->last_option && at.x == g->cur.x &&
        at.y == g->cur.y)
        return;
    g->pointer_outside = false;
    g->seen = true;
    g->last_shift = shift, g->last_option = option;
    g->cur = at;
    const double dx = at.x - g->press.x, dy = at.y - g->press.y;
    const int32_t tool = c->sem.tool;
    const sem_object* sel = canvas->selection_count() > 0 ? canvas->object_at(canvas->selection_at(0)) : nullptr;
    // With Shift the straightened place is tried first, then the plain point on the target's
    // outline. If neither exists, cur stays at the pointer.
    auto place_end = [&] {
        sem_point end;
        if (sel && sem_is_connection(*sel) && sel->from >= 0 && sel->to >= 0 &&
            ((shift && sem_snap_endpoint(*canvas, *sel, g->ctlpoint, g->press, at, &end)) ||
             sem_endpoint_on_target(*canvas, *sel, g->ctlpoint, at, nullptr, &end, nullptr)))
            g->cur = end;
        sem_redraw(canvas);
    };
    auto move = [&] {
        if (!sem_selection_moves(*canvas)) return;
        g->moving = true;
        g->cur = sem_move_point(*canvas, *g, at, shift);
        sem_redraw(canvas);
    };
    // The distance must exceed the threshold: 7 pixels do not start a move, 8 do. Once moving, the
    // selection keeps following even when the pointer comes back close to the press point.
    const bool past = g->moving || std::fabs(dx) > threshold || std::fabs(dy) > threshold;
    if (tool == SEM_TOOL_POINTER) {
        if (!button) return;
        g->drag = {g->press.x, g->press.y, 0, 0};
        if (g->handle != -1) {
            g->moving = true;
            sem_redraw(canvas);
        } else if (g->ctlpoint != -1) {
            place_end();
        } else if (canvas->selection_count() == 0 || (shift && !g->moving)) {
            g->drag = {g->press.x, g->press.y, dx, dy};
            sem_redraw(canvas);
        } else if (past) {
            move();
        }
    } else if (sem_is_variable_tool(tool) || tool == SEM_TOOL_AREA || sem_is_composite_tool(tool)) {
        if (!button) {
            if (!sem_is_composite_tool(tool)) sem_redraw(canvas);
            return;
        }
        g->drag = {g->press.x, g->press.y, 0, 0};
        if (g->handle != -1) {
            g->moving = true;
            sem_redraw(canvas);
        } else if (canvas->selection_count() > 0 && past) {
            move();
        } else {
            g->drag = {g->press.x, g->press.y, dx, dy};
            sem_redraw(canvas);
        }
    } else if (sem_is_connection_tool(tool)) {
        if (!button) {
            const int32_t hit = sem_object_at(*canvas, at);
            const int32_t hover = sem_can_start(canvas->object_at(hit)) ? hit : -1;
            canvas->set_cursor(hover >= 0 ? SEM_CURSOR_CROSSHAIR : SEM_CURSOR_ARROW);
            if (hover != g->hover) {
                g->hover = hover;
                sem_redraw(canvas);
            }
        } else if (g->ctlpoint != -1) {
            if (sel && sel->from >= 0 && sel->to >= 0) place_end();
        } else {
            // The object is looked up at the straightened end, not under the pointer, so the
            // highlighted target is the one the drawn line reaches. The release uses this conn_to
            // without looking again.
            const sem_point end = shift ? sem_constrain(*g, at) : at;
            const int32_t hit = sem_object_at(*canvas, end);
            g->conn_to = sem_can_end(canvas->object_at(hit)) ? hit : -1;
            canvas->set_cursor(g->conn_to >= 0 ? SEM_CURSOR_CROSSHAIR : SEM_CURSOR_ARROW);
            g->drag = {g->press.x, g->press.y, end.x - g->press.x, end.y - g->press.y};
            sem_redraw(canvas);
        }
    }
    // Takes the raw pointer position, because the clamped one could not show how far the pointer
    // has left the visible part. It runs last, as it changes the press point that the steps above
    // measure from.
    if (button) sem_auto_scroll(canvas, g, p);
}

int32_t sem_mouse_up(sem_canvas* canvas, sem_gesture* g, sem_point p, bool shift, bool option)
{
    ginfodf* c = canvas->ginfo();
    canvas->stop_timer(SEM_TIMER_PRESSED);
    const sem_point at = sem_clamp_point(*canvas, p);
    const int32_t dx = static_cast<int32_t>(at.x - g->press.x), dy = static_cast<int32_t>(at.y - g->press.y);
    const int32_t tool = c->sem.tool;
    int32_t result = 1;
    auto finish_end = [&] {
        sem_point end = at;
        const sem_object* sel =
            canvas->selection_count() > 0 ? canvas->object_at(canvas->selection_at(0)) : nullptr;
        if (shift && sel) sem_snap_endpoint(*canvas, *sel, g->ctlpoint, g->press, at, &end);
        sem_finish_endpoint(canvas, g->ctlpoint, end);
    };
    const bool selecting = tool == SEM_TOOL_POINTER || sem_is_variable_tool(tool) || sem_is_composite_tool(tool) ||
                           tool == SEM_TOOL_AREA;
    // The order of these tests matters: a grabbed handle or control point wins over a move, and a
    // move over drawing, so dragging a selection with a variable tool moves it instead of adding a
    // variable.
    if (selecting && g->handle != -1) {
        if (option) g->handle = 0;
        sem_finish_resize(canvas, g, dx, dy, shift);
    } else if (tool == SEM_TOOL_POINTER && g->ctlpoint != -1) {
        finish_end();
    } else if (selecting && g->moving) {
        sem_send_move(canvas, *g, at, shift);
    } else if (tool == SEM_TOOL_POINTER) {
        // The one branch that can change the result to 0.
        result = sem_rubber_band(canvas, g, at, shift);
    } else if (sem_is_variable_tool(tool)) {
        sem_add_variable(canvas, *g, at, dx, dy);
    } else if (sem_is_connection_tool(tool)) {
        if (g->ctlpoint != -1) finish_end();
        else sem_add_connection(canvas, *g, at, shift);
    } else if (sem_is_composite_tool(tool)) {
        gr_sem_send_add_composite(c, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y));
    } else if (tool == SEM_TOOL_AREA) {
        sem_add_area(canvas, *g, at, dx, dy);
    } else if (tool == SEM_TOOL_TEXT) {
        // A new text (not an edit) at the release point in graph units.
        gw_sem_run_text_dialog(c, 0, static_cast<int32_t>(gr_sem_px_to_x(c, at.x)),
                               static_cast<int32_t>(gr_sem_px_to_y(c, at.y)));
    }
    // Cleared after the branches above, which still read the press point and the connection's
    // ends.
    g->drag = {};
    sem_end_gesture(g);
    sem_set_cursor(canvas, p, false);
    return result;
}

int32_t sem_key_nudge(sem_canvas* canvas, sem_gesture* g, int32_t direction, bool shift, bool option)
{
    const sem_rect r = canvas->selected_rect();
    // A selection with no width or no height, such as one exactly horizontal line, cannot be
    // nudged.
    if (canvas->selection_count() == 0 || r.w == 0 || r.h == 0) return 0;
    const sem_rect n = sem_positive(r);
    g->moving = true;
    // The step is played as a drag from the selection's centre. Whole pixels keep the distance
    // exact: for x 10 and width 25 the press is at 22, and left with Shift releases at 12. Having
    // moving set makes the release send a move where the pointer tool would otherwise select with
    // a rubber band.
    g->press = {std::trunc(n.x + n.w / 2), std::trunc(n.y + n.h / 2)};
    const double step = shift ? 10 : 1;
    sem_point to = g->press;
    if (direction == 0) to.x -= step;
    else if (direction == 1) to.x += step;
    else if (direction == 2) to.y -= step;
    else to.y += step;
    sem_mouse_up(canvas, g, to, shift, option);
    return 1;
}

/*
 * Works out where a connection's dragged end or control point belongs and tells the model on
 * release. sem_endpoint_on_target puts an end on its target's outline and gives its place there as
 * a number, which sem_finish_endpoint sends as a signal. sem_snap_endpoint instead straightens the
 * connection, using sem_clip_segment to find where the straight line meets the target. The
 * functions return false when there is no such point.
 */
#include "gui/cmd/sem/sem_ends.h"

#include <cmath>

#include "core/missing.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "numeric/geo_plane.h"

namespace {

// Callers preset results to MV_SYS before a geometry call, so a result left unset fails this test,
// as do missing values and NaN.
bool sem_given(double v) { return v < MV_SYS && !std::isnan(v); }

// A box's or ellipse's corners, from what it drew.
void sem_corners(const sem_object& o, sem_point* p1, sem_point* p2)
{
    *p1 = {o.bounds.x, o.bounds.y};
    *p2 = {o.bounds.x + o.bounds.w, o.bounds.y + o.bounds.h};
}

// The last control point: the end attached to `to`.
int32_t sem_last_point(const sem_object& conn) { return conn.kind == SEM_KIND_CURVE ? 3 : 1; }

// The end that stays put while the other one is dragged.
sem_point sem_fixed_end(const sem_object& conn, int32_t ctlpoint)
{
    // Dragging point 0 of a curve keeps point 3 in place; for a line it keeps point 1.
    return ctlpoint == 0 ? conn.points[sem_last_point(conn)] : conn.points[0];
}

void sem_put(sem_point* at, sem_point v)
{
    if (at) *at = v;
}

}  // namespace

bool sem_segment_intersect(sem_point a0, sem_point a1, sem_point b0, sem_point b1, sem_point* at)
{
    // Solves a0 + t * u = b0 + s * v by cross products. For (0, 0)-(10, 0) and (4, -5)-(4, 5), den
    // is 100, t is 0.4 and s is 0.5, which gives (4, 0).
    const double ux = a1.x - a0.x, uy = a1.y - a0.y, vx = b1.x - b0.x, vy = b1.y - b0.y;
    const double den = ux * vy - uy * vx;
    // Parallel segments and those of zero length have no single crossing; overlapping ones on the
    // same line also end here.
    if (den == 0) return false;
    const double bx = b0.x - a0.x, by = b0.y - a0.y;
    const double t = (vy * bx - vx * by) / den;
    // Both ends are included, so segments that only touch do cross.
    if (t < 0 || t > 1) return false;
    const double s = (bx * uy - by * ux) / den;
    if (s < 0 || s > 1) return false;
    sem_put(at, {a0.x + t * ux, a0.y + t * uy});
    return true;
}

bool sem_clip_segment(const sem_object& o, sem_point p0, sem_point p1, sem_point* at)
{
    if (o.kind == SEM_KIND_LINE) return sem_segment_intersect(p0, p1, o.points[0], o.points[1], at);
    sem_point c1, c2;
    sem_corners(o, &c1, &c2);
    if (o.kind == SEM_KIND_BOX) {
        const sem_point edges[4][2] = {
            {{c1.x, c1.y}, {c2.x, c1.y}},
            {{c2.x, c1.y}, {c2.x, c2.y}},
            {{c2.x, c2.y}, {c1.x, c2.y}},
            {{c1.x, c2.y}, {c1.x, c1.y}},
        };
        // Edges are tried top, right, bottom, left and the first hit is taken, not the one nearest
        // p0. A segment passing right through the box therefore gets a point that depends on this
        // order.
        for (const auto& e : edges)
            if (sem_segment_intersect(p0, p1, e[0], e[1], at)) return true;
        return false;
    }
    if (o.kind == SEM_KIND_ELLIPSE) {
        double x1 = MV_SYS, y1 = MV_SYS;
        geo_ellipse_seg_intersect(c1.x, c1.y, c2.x, c2.y, p0.x, p0.y, p1.x, p1.y, &x1, &y1, nullptr, nullptr);
        if (!sem_given(x1) || !sem_given(y1)) return false;
        sem_put(at, {x1, y1});
        return true;
    }
    return false;
}

bool sem_endpoint_on_target(const sem_canvas& canvas, const sem_object& conn, int32_t ctlpoint, sem_point p,
                            int32_t* target, sem_point* at, double* value)
{
    if (!sem_is_connection(conn)) return false;
    const int32_t last = sem_last_point(conn);
    // Only the two ends attach to objects; a curve's points 1 and 2 are turned away.
    if (ctlpoint != 0 && ctlpoint != last) return false;
    const int32_t number = ctlpoint == 0 ? conn.from : conn.to;
    // A free end has a negative number, for which object_at gives null.
    const sem_object* t = canvas.object_at(number);
    if (!t) return false;
    double x = MV_SYS, y = MV_SYS, v = MV_SYS;
    if (t->kind == SEM_KIND_LINE) {
        // Aim from the end that stays, so the dragged end slides along the
        // target line as the pointer moves.
        const sem_point f = sem_fixed_end(conn, ctlpoint);
        geo_lines_cross_param(t->points[0].x, t->points[0].y, t->points[1].x, t->points[1].y, f.x, f.y, p.x, p.y,
                              &x, &y, &v);
        // Tested before the clamp, which would turn a missing value above 1 into 1 and make it
        // look like the target's end.
        if (!sem_given(v)) return false;
        v = v < 0 ? 0 : v > 1 ? 1 : v;
        // The crossing lies off the segment when v was clamped, so the point moves to the matching
        // end: v 1.3 becomes 1 and the point becomes points[1].
        if (v == 0) x = t->points[0].x, y = t->points[0].y;
        else if (v == 1) x = t->points[1].x, y = t->points[1].y;
    } else if (t->kind == SEM_KIND_BOX || t->kind == SEM_KIND_FRAME || t->kind == SEM_KIND_ELLIPSE) {
        sem_point c1, c2;
        sem_corners(*t, &c1, &c2);
        if (t->kind == SEM_KIND_ELLIPSE) geo_ellipse_edge_point(c1.x, c1.y, c2.x, c2.y, p.x, p.y, &x, &y, &v);
        else geo_box_edge_point(c1.x, c1.y, c2.x, c2.y, p.x, p.y, &x, &y, &v);
    } else {
        return false;
    }
    // Outputs are written only after all three values are known, so a false return leaves the
    // caller's variables alone.
    if (!sem_given(x) || !sem_given(y) || !sem_given(v)) return false;
    if (target) *target = number;
    sem_put(at, {x, y});
    if (value) *value = v;
    return true;
}

bool sem_snap_endpoint(const sem_canvas& canvas, const sem_object& conn, int32_t ctlpoint, sem_point press,
                       sem_point p, sem_point* at)
{
    if (!sem_is_connection(conn)) return false;
    if (conn.kind == SEM_KIND_CURVE && (ctlpoint == 1 || ctlpoint == 2)) {
        // Keeps the axis with the larger movement: a press at (100, 100) dragged to (103, 120)
        // gives (100, 120). Equal movement counts as horizontal.
        if (std::fabs(press.x - p.x) < std::fabs(press.y - p.y)) sem_put(at, {press.x, p.y});
        else sem_put(at, {p.x, press.y});
        return true;
    }
    const int32_t last = sem_last_point(conn);
    if (ctlpoint != 0 && ctlpoint != last) return false;
    const sem_object* t = canvas.object_at(ctlpoint == 0 ? conn.from : conn.to);
    if (!t) return false;
    const sem_point f = sem_fixed_end(conn, ctlpoint);
    const double fx = std::trunc(f.x), fy = std::trunc(f.y);
    const double mx = std::trunc(t->bounds.x + t->bounds.w / 2), my = std::trunc(t->bounds.y + t->bounds.h / 2);
    // Goes straight up or down, or straight across, from the fixed end to the target's middle,
    // whichever needs the smaller shift; p plays no part. From (50, 200) to a box at (0, 20), 120
    // wide and 40 high, the middle is (60, 40), the line ends at (50, 40) and the clip gives (50,
    // 60).
    const sem_point to = std::fabs(fx - mx) < std::fabs(fy - my) ? sem_point{fx, my} : sem_point{mx, fy};
    return sem_clip_segment(*t, {fx, fy}, to, at);
}

void sem_finish_endpoint(sem_canvas* canvas, int32_t ctlpoint, sem_point p)
{
    if (!canvas || canvas->selection_count() < 1) return;
    // The connection is taken to be the lowest-numbered selected object; nothing is sent when that
    // is another kind of object.
    const sem_object* conn = canvas->object_at(canvas->selection_at(0));
    if (!conn || !sem_is_connection(*conn)) return;
    ginfodf* c = canvas->ginfo();
    if (conn->kind == SEM_KIND_CURVE && (ctlpoint == 1 || ctlpoint == 2)) {
        // The four points are packed as x, y pairs, still in their places before the drag; the new
        // place goes separately, cut to whole pixels.
        double curve[8];
        for (int i = 0; i < 4; ++i) curve[2 * i] = conn->points[i].x, curve[2 * i + 1] = conn->points[i].y;
        gr_sem_send_edit_bezier(c, ctlpoint, curve, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
        return;
    }
    int32_t target = -1;
    double value = 0;
    if (!sem_endpoint_on_target(*canvas, *conn, ctlpoint, p, &target, nullptr, &value)) return;
    const sem_object* t = canvas->object_at(target);
    // An end on another line is sent by its place along that line alone, without saying which end
    // moved.
    if (conn->kind == SEM_KIND_LINE && t && t->kind == SEM_KIND_LINE) {
        gr_sem_send_move_line_endpoint(c, value);
        return;
    }
    // The model is told 0 or 1 for the end, so a curve's last point, 3, is sent as 1.
    gr_sem_send_move_endpoint(c, ctlpoint == 0 ? 0 : 1, value);
}

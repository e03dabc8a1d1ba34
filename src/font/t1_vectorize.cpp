// The vectoriser of traced bitmaps: a staircase outline (integer grid
// points, one corner at each change of axis) becomes lines and curves that
// keep within about a pixel of it.
//
// Each contour is cut at its extreme edges: an edge whose two neighbours
// (both on the other axis) travel in opposite directions, like the top
// edge of an "O". Between two extreme edges the staircase climbs one way
// only (a run); consecutive runs share their extreme edge and meet at its
// middle. A run becomes a straight line through the middles of its inner
// steps when their lengths stay within one of each other; else a curve
// from the middle of its first edge to the middle of its last, leaving and
// arriving along those edges, its control points 0.55 of the way toward
// the corner of the two tangents, refitted when it strays more than a pixel
// on average; a run that fits neither is cut at its longest inner edge and
// each part tried again, and what still fits nothing keeps its steps.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "font/t1_smooth.h"
#include "font/t1_trace.h"

namespace {

using vz_pt = t1_trace_point;

// One contour as its corners; edge i runs from corner i to corner i + 1
// (cyclic).
struct vz_contour {
    const std::vector<vz_pt>& v;
    size_t n() const { return v.size(); }
    const vz_pt& at(size_t i) const { return v[i % v.size()]; }
    vz_pt mid(size_t i) const { return {(at(i).x + at(i + 1).x) / 2, (at(i).y + at(i + 1).y) / 2}; }
    double dx(size_t i) const { return at(i + 1).x - at(i).x; }
    double dy(size_t i) const { return at(i + 1).y - at(i).y; }
    double len(size_t i) const { return std::fabs(dx(i)) + std::fabs(dy(i)); }
    bool horizontal(size_t i) const { return dy(i) == 0; }
};

// Corners of the contour that starts at first (a moveto): collinear
// neighbours merged, so consecutive edges alternate between the axes.
bool vz_corners(const t1_pathel* first, std::vector<vz_pt>& v)
{
    for (const t1_pathel* e = first; e && e->type != 'P'; e = e->next) v.push_back({(double)e->ix[2], (double)e->iy[2]});
    if (v.size() > 1 && v.back().x == v.front().x && v.back().y == v.front().y) v.pop_back();
    for (bool again = true; again && v.size() >= 3;) {
        again = false;
        for (size_t i = 0; i < v.size() && v.size() >= 3; ++i) {
            const vz_pt& p = v[(i + v.size() - 1) % v.size()];
            const vz_pt& q = v[i];
            const vz_pt& r = v[(i + 1) % v.size()];
            if ((p.x == q.x && q.x == r.x) || (p.y == q.y && q.y == r.y)) {
                v.erase(v.begin() + (long)i);
                again = true;
                break;
            }
        }
    }
    return v.size() >= 4 && v.size() % 2 == 0;
}

int sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Lengths of the inner edges of run (a, b) stay within one of each other on
// each axis (the first and last inner edge may be shorter: they can be cut
// by the run's ends).
bool vz_is_straight(const vz_contour& c, size_t a, size_t b)
{
    if (b - a < 4) return false;
    for (int axis = 0; axis < 2; ++axis) {
        double lo = 1e300, hi = -1e300;
        for (size_t i = a + 2; i + 1 < b; ++i) {
            if (c.horizontal(i) != (axis == 0)) continue;
            lo = std::fmin(lo, c.len(i));
            hi = std::fmax(hi, c.len(i));
        }
        if (hi > lo + 1) return false;
        for (size_t i : {a + 1, b - 1})
            if (c.horizontal(i) == (axis == 0) && hi >= lo && c.len(i) > hi + 1) return false;
    }
    return true;
}

// The squared distance of the inner corners of run (a, b) to the line from
// p to q, largest.
double vz_line_err(const vz_contour& c, size_t a, size_t b, vz_pt p, vz_pt q)
{
    double worst = 0;
    for (size_t i = a + 1; i <= b; ++i) {
        double d = t1_dist_to_segment(p.x, p.y, q.x, q.y, c.at(i).x, c.at(i).y);
        worst = std::fmax(worst, d);
    }
    return worst;
}

// A curve for run (a, b) in grid units, or false.
bool vz_fit_curve(const vz_contour& c, size_t a, size_t b, t1_trace_run& out)
{
    if (c.horizontal(a) == c.horizontal(b) || b - a < 2) return false;
    vz_pt s = c.mid(a), e = c.mid(b);
    double p1[2] = {s.x, s.y}, p2[2] = {s.x + c.dx(a), s.y + c.dy(a)};
    double p3[2] = {e.x, e.y}, p4[2] = {e.x - c.dx(b), e.y - c.dy(b)};
    double t, u;
    if (!t1_isect_rays(p1, p2, p3, p4, &t, &u)) return false;
    double corner[2] = {p1[0] + t * (p2[0] - p1[0]), p1[1] + t * (p2[1] - p1[1])};
    std::vector<t1_fit_sample> samples;
    for (size_t i = a + 1; i < b; ++i) {
        t1_fit_sample q;
        vz_pt m = c.mid(i);
        q.x = m.x, q.y = m.y;
        samples.push_back(q);
    }
    double p[4][2] = {{s.x, s.y}, {}, {}, {e.x, e.y}};
    for (int k = 0; k < 2; ++k) {
        p[1][k] = p[0][k] + 0.55 * (corner[k] - p[0][k]);
        p[2][k] = p[3][k] + 0.55 * (corner[k] - p[3][k]);
    }
    double maxd = 0;
    // Grid units: one pixel squared is 1.
    double score = t1_curve_score(p, samples.data(), (int)samples.size(), &maxd);
    if (score > 1) {
        for (int k = 0; k < 2; ++k) p[1][k] = p[2][k] = corner[k];
        t1_fit_curve(p, samples.data(), (int)samples.size());
        score = t1_curve_score(p, samples.data(), (int)samples.size(), &maxd);
    }
    if (score > 1 || maxd > 2) return false;
    // The staircase's corners too stay within a pixel and a half.
    std::vector<t1_fit_sample> corners;
    for (size_t i = a + 1; i <= b; ++i) {
        t1_fit_sample q;
        q.x = c.at(i).x, q.y = c.at(i).y;
        corners.push_back(q);
    }
    t1_curve_score(p, corners.data(), (int)corners.size(), &maxd);
    if (maxd > 2.25) return false;
    for (int k = 0; k < 2; ++k) out.c[0][k] = p[1][k], out.c[1][k] = p[2][k];
    return true;
}

// The contour's runs between consecutive extreme edges, in order from the
// first extreme edge.
std::vector<t1_trace_run> vz_runs(const vz_contour& c)
{
    std::vector<size_t> ext;
    size_t n = c.n();
    for (size_t i = 0; i < n; ++i) {
        size_t before = (i + n - 1) % n, after = (i + 1) % n;
        int s0 = c.horizontal(before) ? sgn(c.dx(before)) : sgn(c.dy(before));
        int s1 = c.horizontal(after) ? sgn(c.dx(after)) : sgn(c.dy(after));
        if (s0 != s1) ext.push_back(i);
    }
    std::vector<t1_trace_run> runs;
    for (size_t k = 0; k < ext.size(); ++k) {
        size_t a = ext[k], b = k + 1 < ext.size() ? ext[k + 1] : ext[0] + n;
        runs.push_back({a, b, T1_RUN_STEPS, {}});
    }
    return runs;
}

}  // namespace

int t1_trace_runs_fix(const std::vector<t1_trace_point>& corners, std::vector<t1_trace_run>& runs, int depth)
{
    if (corners.size() < 4) return -1;
    const vz_contour c{corners};
    std::vector<t1_trace_run> out;
    for (const t1_trace_run& r : runs) {
        if (r.b <= r.a || r.b - r.a > c.n()) return -1;  // runs lie inside one turn of the contour
        t1_trace_run p{r.a, r.b, T1_RUN_STEPS, {}};
        if (vz_is_straight(c, r.a, r.b)) {
            vz_pt s = c.mid(r.a + 1), e = c.mid(r.b - 1);
            if (vz_line_err(c, r.a + 1, r.b - 1, s, e) <= 1) p.kind = T1_RUN_LINE;
        }
        if (p.kind == T1_RUN_STEPS && vz_fit_curve(c, r.a, r.b, p)) p.kind = T1_RUN_CURVE;
        if (p.kind == T1_RUN_STEPS && depth > 0 && r.b - r.a >= 6) {
            // Cut at the longest inner edge (the middle one of equals) and try
            // both parts; they share that edge.
            size_t best = r.a + 1;
            double mid = (r.a + r.b) / 2.0;
            for (size_t i = r.a + 2; i < r.b - 1; ++i)
                if (c.len(i) > c.len(best) ||
                    (c.len(i) == c.len(best) && std::fabs((double)i - mid) < std::fabs((double)best - mid)))
                    best = i;
            std::vector<t1_trace_run> parts = {{r.a, best, T1_RUN_STEPS, {}}, {best, r.b, T1_RUN_STEPS, {}}};
            if (t1_trace_runs_fix(corners, parts, depth - 1) < 0) return -1;
            out.insert(out.end(), parts.begin(), parts.end());
            continue;
        }
        out.push_back(p);
    }
    for (size_t k = 1; k < out.size(); ++k)
        if (out[k].a != out[k - 1].b) return -1;  // neighbours share their end edge
    runs.swap(out);
    return 0;
}

int t1_vectorize_glyph(t1_glyph& g, int32_t s)
{
    try {
        std::vector<std::vector<vz_pt>> contours;
        for (const t1_pathel* e = g.first; e; e = e->next) {
            if (e->type != 'M') continue;
            contours.emplace_back();
            if (!vz_corners(e, contours.back())) return -1;
        }
        t1_free_glyph_path(g);
        g.flags |= T1_GF_FLOAT;
        for (const std::vector<vz_pt>& corners : contours) {
            const vz_contour c{corners};
            std::vector<t1_trace_run> runs = vz_runs(c);
            if (runs.empty()) return -1;
            if (t1_trace_runs_fix(corners, runs, 4) < 0) return -1;
            auto sc = [s](vz_pt p) { return vz_pt{p.x * s, p.y * s}; };
            vz_pt start = sc(c.mid(runs[0].a));
            if (t1_fg_moveto(g, start.x, start.y)) return -1;
            vz_pt cur = start;
            std::vector<vz_pt> pending;  // line ends not yet drawn, collinear ones dropped
            auto line = [&](vz_pt p) {
                p = sc(p);
                if (p.x == cur.x && p.y == cur.y) return;
                if (!pending.empty()) {
                    vz_pt o = pending.size() > 1 ? pending[pending.size() - 2] : cur;
                    vz_pt m = pending.back();
                    if ((m.x - o.x) * (p.y - m.y) - (m.y - o.y) * (p.x - m.x) == 0 &&
                        (m.x - o.x) * (p.x - m.x) + (m.y - o.y) * (p.y - m.y) > 0)
                        pending.pop_back();
                }
                pending.push_back(p);
            };
            auto flush = [&]() {
                for (const vz_pt& p : pending)
                    if (t1_fg_lineto(g, p.x, p.y)) return -1;
                if (!pending.empty()) cur = pending.back();
                pending.clear();
                return 0;
            };
            for (const t1_trace_run& r : runs) {
                if (r.kind == T1_RUN_CURVE) {
                    if (flush()) return -1;
                    vz_pt e = sc(c.mid(r.b));
                    if (t1_fg_curveto(g, r.c[0][0] * s, r.c[0][1] * s, r.c[1][0] * s, r.c[1][1] * s, e.x, e.y))
                        return -1;
                    cur = e;
                    continue;
                }
                if (r.kind == T1_RUN_LINE) {
                    line(c.at(r.a + 1));
                    line(c.mid(r.a + 1));
                    line(c.mid(r.b - 1));
                    line(c.at(r.b));
                } else {
                    for (size_t i = r.a + 1; i <= r.b; ++i) line(c.at(i));
                }
                line(c.mid(r.b));
            }
            if (flush() || t1_g_closepath(g)) return -1;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int t1_cut_curve(double p[4][2], const double target[2], int end)
{
    if (end != 0 && end != 3) return -1;
    int i = 3 - end;
    bool between = false;
    for (int k = 0; k < 2; ++k) {
        int sg = t1_fsign(p[i][k] - p[end][k]);
        if (sg != 0 && t1_fsign(target[k] - p[end][k]) == sg && t1_fsign(p[i][k] - target[k]) != -sg) between = true;
    }
    if (!between) return 0;
    auto point = [&](double t, double out[2]) {
        double u = 1 - t;
        for (int k = 0; k < 2; ++k)
            out[k] = u * u * u * p[0][k] + 3 * u * u * t * p[1][k] + 3 * u * t * t * p[2][k] + t * t * t * p[3][k];
    };
    // The bound on the end's side moves while the point is still on that
    // side of the target.
    double te = end == 3 ? 1 : 0, to = end == 3 ? 0 : 1, t = (te + to) / 2;
    double q[2];
    while (std::fabs(te - to) >= 1e-5) {
        t = (te + to) / 2;
        point(t, q);
        if (std::fabs(q[0] - target[0]) < 0.1 || std::fabs(q[1] - target[1]) < 0.1) break;
        bool end_side = false;
        for (int k = 0; k < 2; ++k) {
            int sg = t1_fsign(p[i][k] - p[end][k]);
            if (sg != 0 && t1_fsign(target[k] - q[k]) == sg) end_side = true;
        }
        if (end_side) te = t;
        else to = t;
    }
    // de Casteljau at t; the part away from the end is kept.
    double a[2], b[2], c[2], d[2], e[2], f[2];
    for (int k = 0; k < 2; ++k) {
        a[k] = p[0][k] + t * (p[1][k] - p[0][k]);
        b[k] = p[1][k] + t * (p[2][k] - p[1][k]);
        c[k] = p[2][k] + t * (p[3][k] - p[2][k]);
        d[k] = a[k] + t * (b[k] - a[k]);
        e[k] = b[k] + t * (c[k] - b[k]);
        f[k] = d[k] + t * (e[k] - d[k]);
    }
    for (int k = 0; k < 2; ++k) {
        if (end == 3) {
            p[1][k] = a[k], p[2][k] = d[k], p[3][k] = f[k];
        } else {
            p[0][k] = f[k], p[1][k] = e[k], p[2][k] = c[k];
        }
        double& np = p[end][k];
        if (std::fabs(np - target[k]) < 0.1) np = target[k];
    }
    return 1;
}

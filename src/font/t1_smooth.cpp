/*
 * Reshapes the floating-point curves of a glyph in place: it splits them at axis extrema and where
 * their slope does not change steadily, and turns nearly axis-parallel ones into lines. An element
 * takes its start from the element before it, so moving an end or freeing an element also moves a
 * neighbour's start. Both splitting passes go through t1_split_curve and then step past the pieces
 * it made. Straightening can free elements of the list being walked, even the current one, so its
 * walk resumes from what straighten_on leaves in its reference argument.
 */
#include "font/t1_smooth.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

bool sm_same(double a, double b) { return std::fabs(a - b) < 1e-15; }

void start_of(const t1_pathel* e, double& x, double& y)
{
    x = t1_start_fx(e);
    y = t1_start_fy(e);
}

// Roots in [0, 1] of the derivative of one axis of a cubic.
int deriv_roots(double a, double b, double c, double d, double r[2])
{
    // The derivative is e t^2 + f t + g. For 0, 100, 100, 0 this gives e = 0, f = -600 and g =
    // 300, so the linear case yields t = 0.5.
    double e = 3 * (-a + 3 * b - 3 * c + d), f = 6 * (a - 2 * b + c), g = 3 * (b - a);
    double t[2];
    int n = 0;
    if (std::fabs(e) < 1e-6) {
        if (std::fabs(f) >= 1e-6) t[n++] = -g / f;
    } else {
        double disc = f * f - 4 * e * g;
        if (disc >= 0) {
            double s = std::sqrt(disc);
            t[n++] = (-f - s) / (2 * e);
            double t2 = (-f + s) / (2 * e);
            if (std::fabs(t2 - t[0]) >= 1e-6) t[n++] = t2;
        }
    }
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (t[i] >= 0 && t[i] <= 1) r[k++] = t[i];
    if (k == 2 && r[1] < r[0]) std::swap(r[0], r[1]);  // the root near the start first
    return k;
}

}  // namespace

void t1_point_at(const t1_pathel* e, double t, double* x, double* y)
{
    double x0, y0;
    start_of(e, x0, y0);
    if (e->type != 'C') {
        *x = x0 + (e->fx[2] - x0) * t;
        *y = y0 + (e->fy[2] - y0) * t;
        return;
    }
    double s = 1 - t;
    double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    *x = w0 * x0 + w1 * e->fx[0] + w2 * e->fx[1] + w3 * e->fx[2];
    *y = w0 * y0 + w1 * e->fy[0] + w2 * e->fy[1] + w3 * e->fy[2];
}

t1_pathel* t1_split_curve(t1_pathel* e, double t)
{
    // Allocated before anything is changed, so that e stays whole when memory runs out.
    t1_pathel* n = t1_new_element(*e->glyph, 'C', true);
    if (!n) return nullptr;
    double x0, y0;
    start_of(e, x0, y0);
    // The points are copied first because e is overwritten below. q, r and m are the levels of
    // repeated interpolation, and m becomes the joint of the two pieces.
    double p[4][2] = {{x0, y0}, {e->fx[0], e->fy[0]}, {e->fx[1], e->fy[1]}, {e->fx[2], e->fy[2]}};
    double q[3][2], r[2][2], m[2];
    for (int k = 0; k < 2; ++k) {
        for (int i = 0; i < 3; ++i) q[i][k] = p[i][k] + (p[i + 1][k] - p[i][k]) * t;
        for (int i = 0; i < 2; ++i) r[i][k] = q[i][k] + (q[i + 1][k] - q[i][k]) * t;
        m[k] = r[0][k] + (r[1][k] - r[0][k]) * t;
    }
    n->fx[0] = r[1][0], n->fy[0] = r[1][1];
    n->fx[1] = q[2][0], n->fy[1] = q[2][1];
    n->fx[2] = p[3][0], n->fy[2] = p[3][1];
    n->group = e->group;
    e->fx[0] = q[0][0], e->fy[0] = q[0][1];
    e->fx[1] = r[0][0], e->fy[1] = r[0][1];
    e->fx[2] = m[0], e->fy[2] = m[1];
    t1_insert_after(e, n);
    return n;
}

void t1_set_tangents(t1_pathel* e)
{
    if (e->type == 'C') {
        double x0, y0;
        start_of(e, x0, y0);
        bool c12 = sm_same(e->fx[0], e->fx[1]) && sm_same(e->fy[0], e->fy[1]);
        bool c1s = sm_same(e->fx[0], x0) && sm_same(e->fy[0], y0);
        bool c2e = sm_same(e->fx[1], e->fx[2]) && sm_same(e->fy[1], e->fy[2]);
        bool c1e = sm_same(e->fx[0], e->fx[2]) && sm_same(e->fy[0], e->fy[2]);
        bool c2s = sm_same(e->fx[1], x0) && sm_same(e->fy[1], y0);
        // Control points that coincide on one end give no direction of their own, so such a curve
        // falls through to the values of a line. Otherwise a control point lying on its own end is
        // passed over for the other one.
        if (!(c12 && (c1s || c1e || c2s || c2e))) {
            e->ftg = c1s ? 1 : 0;
            e->rtg = c2e ? 0 : 1;
            return;
        }
    }
    e->ftg = 2;   // toward the end point
    e->rtg = -1;  // from the start point
}

void t1_split_extrema(t1_glyph& g)
{
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (e->type != 'C' || !(e->flags & T1_EF_FLOAT)) continue;
        std::vector<double> roots;
        // Moving a control point changes the roots, so they are collected anew until nothing
        // moves; the bound ends the loop in any case.
        for (int guard = 0; guard < 16; ++guard) {
            roots.clear();
            bool again = false;
            double x0, y0;
            start_of(e, x0, y0);
            for (int axis = 0; axis < 2 && !again; ++axis) {
                double* c = axis ? e->fy : e->fx;
                double a = axis ? y0 : x0;
                double r[2];
                int n = deriv_roots(a, c[0], c[1], c[2], r);
                for (int i = 0; i < n && !again; ++i) {
                    // A split this near the start would cut off a sliver. The control point is
                    // pulled onto the start on this axis instead, which puts the root at t = 0;
                    // the far end is treated as a mirror image.
                    if (r[i] < 0.03) {
                        if (c[0] != a) c[0] = a, again = true;
                        else if (c[1] != c[0] && t1_fsign(c[2] - c[1]) * t1_fsign(c[1] - c[0]) < 0)
                            c[1] = c[0], again = true;
                    } else if (r[i] > 0.97) {
                        if (c[1] != c[2]) c[1] = c[2], again = true;
                        else if (c[0] != c[1] && t1_fsign(a - c[0]) * t1_fsign(c[0] - c[1]) < 0)
                            c[0] = c[1], again = true;
                    } else {
                        roots.push_back(r[i]);
                    }
                }
            }
            if (!again) break;
        }
        std::sort(roots.begin(), roots.end());
        double done = 0;
        t1_pathel* piece = e;
        for (double t : roots) {
            // Roots of x and y can coincide, and a second split there would give an empty piece.
            if (t - done < 1e-6) continue;
            // t refers to the whole curve but piece covers only done to 1: with roots 0.25 and 0.5
            // the second split is at 0.25 / 0.75 = 1/3.
            t1_pathel* n = t1_split_curve(piece, (t - done) / (1 - done));
            if (!n) break;
            done = t;
            piece = n;
        }
        e = piece;
    }
}

void t1_split_zigzags(t1_glyph& g)
{
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (e->type != 'C' || !(e->flags & T1_EF_FLOAT)) continue;
        double x0, y0;
        start_of(e, x0, y0);
        double px[4] = {x0, e->fx[0], e->fx[1], e->fx[2]};
        double py[4] = {y0, e->fy[0], e->fy[1], e->fy[2]};
        double s[3];
        bool skip = false;
        for (int i = 0; i < 3; ++i) {
            double dx = std::fabs(px[i + 1] - px[i]), dy = std::fabs(py[i + 1] - py[i]);
            if (dx < 1e-15 && dy < 1e-15) skip = true;
            // Steepness of each leg of the control polygon, 1e20 for a level one. Legs (10,0),
            // (0,10), (10,0) give 1e20, 0, 1e20, which neither falls nor rises throughout, so the
            // curve is halved.
            s[i] = dy < 1e-15 ? 1e20 : dx / dy;
        }
        if (skip) continue;
        const double tol = 1e-4;
        bool down = s[0] >= s[1] - tol && s[1] >= s[2] - tol;
        bool up = s[0] <= s[1] + tol && s[1] <= s[2] + tol;
        if (down || up) continue;
        t1_pathel* n = t1_split_curve(e, 0.5);
        if (n) e = n;
    }
}

namespace {

double* axis_of(t1_pathel* e, int axis) { return axis ? e->fy : e->fx; }
double start_on(const t1_pathel* e, int axis) { return axis ? t1_start_fy(e) : t1_start_fx(e); }

void make_line(t1_pathel* e)
{
    e->type = 'L';
    for (int i = 0; i < 2; ++i) e->fx[i] = e->fx[2], e->fy[i] = e->fy[2];
}

// Turns curve e into a line exactly parallel to axis a when it deviates
// little on the other axis i; true when it did.
bool straighten_on(t1_pathel*& e, int i)
{
    int a = 1 - i;
    double* ca = axis_of(e, a);
    double* ci = axis_of(e, i);
    double sa = start_on(e, a), si = start_on(e, i);
    double ext_a = ca[2] - sa;
    if (std::fabs(ext_a) < 1 || ca[1] == ca[2] || ca[0] == sa) return false;
    double h = std::fabs(ci[2] - si);
    // Up to 1 unit of deviation passes, up to 2 only within a tenth of the length: 1.5 needs an
    // extent of at least 15.
    if (h > 2 || (h > 1 && h / std::fabs(ext_a) > 0.1)) return false;
    make_line(e);
    int sense = t1_fsign(ext_a);
    for (;;) {
        t1_pathel* n = e->frwd;
        if (n == e || n->type != 'C') break;
        double n_ext_a = axis_of(n, a)[2] - start_on(n, a);
        if (t1_fsign(n_ext_a) != sense) break;
        // ci points into e, so ci[2] is the end as extended so far. This bounds the step n adds,
        // and the test after it bounds the total drift from e's start at 5.
        double dev = std::fabs(axis_of(n, i)[2] - ci[2]);
        if (dev > 2 || (dev > 1 && dev > 0.1 * std::fabs(n_ext_a))) break;
        if (std::fabs(axis_of(n, i)[2] - start_on(e, i)) > 5) break;
        e->fx[2] = n->fx[2], e->fy[2] = n->fy[2];
        make_line(e);
        t1_free_element(n);
        t1_sync_moveto(e);
    }
    auto parallel = [&](t1_pathel* p) {
        return p != e && p->type == 'L' && axis_of(p, i)[2] == start_on(p, i) &&
               axis_of(p, a)[2] != start_on(p, a);
    };
    // Freeing the line before e moves e's start back to that line's start; the line after e is
    // absorbed by taking over its end first.
    if (parallel(e->bkwd)) t1_free_element(e->bkwd);
    if (parallel(e->frwd)) {
        t1_pathel* n = e->frwd;
        e->fx[2] = n->fx[2], e->fy[2] = n->fy[2];
        make_line(e);
        t1_free_element(n);
        t1_sync_moveto(e);
    }
    if (e->frwd == e) {
        t1_pathel* after = t1_free_element(e);
        e = after ? after->prev : nullptr;
        return true;
    }
    t1_shift_joint(e, e, i, axis_of(e, i)[2] - start_on(e, i));
    return true;
}

}  // namespace

void t1_straighten(t1_glyph& g)
{
    for (t1_pathel* e = g.first; e;) {
        if (e->type == 'C' && (e->flags & T1_EF_FLOAT)) {
            t1_pathel* cur = e;
            if (!straighten_on(cur, 0)) straighten_on(cur, 1);
            // cur differs from e only when e was freed, so e must not be read again.
            if (cur != e) {
                e = cur ? cur->next : g.first;
                continue;
            }
        }
        e = e->next;
    }
}

void t1_smooth_int(t1_glyph&) {}

/*
 * Plane geometry on doubles: control points of curves, line crossings, and the points where lines
 * meet boxes and ellipses. Control handles are turned into angles and projections along the chord
 * between the end points, and rebuilt in a frame laid along that chord, which geo_ctrl_transform
 * then carries onto the real end points. Lines are reduced by geo_line to a slope and intercept
 * plus a vertical flag, and the crossing, box and ellipse functions build on that form. No state
 * is kept between calls. Where a point or angle does not exist the outputs generally hold MV_SYS,
 * and outputs written through geo_put may be null.
 */
#include "numeric/geo_plane.h"

#include <cmath>

#include "core/missing.h"

namespace {

constexpr double GEO_PI = 3.14159265358979323846;

// Positive infinity is at or above MV_SYS and so counts as missing. Negative infinity does not,
// which is why slopes are also tested with isinf.
bool geo_miss(double v) { return v >= MV_SYS || std::isnan(v); }

// atan2 and sqrt with the system's missing value in place of a NaN.
double geo_atan2(double y, double x) { return geo_miss(y) || geo_miss(x) ? MV_SYS : std::atan2(y, x); }
double geo_sqrt(double v) { return v < 0 || geo_miss(v) ? MV_SYS : std::sqrt(v); }
double geo_tan(double v)
{
    if (std::fabs(v) > 1e18) return MV_SYS;
    const double c = std::cos(v);
    return c == 0 ? MV_SYS : std::sin(v) / c;
}

void geo_put(double* p, double v)
{
    if (p) *p = v;
}

// Slope and intercept of the line through two points; vertical lines keep
// their x in the intercept.
bool geo_line(double x1, double y1, double x2, double y2, double* m, double* b)
{
    // Two identical points also count as vertical. The slope stays unset on this path, so callers
    // initialise it.
    if (x1 == x2) {
        *b = x1;
        return true;
    }
    *m = (y2 - y1) / (x2 - x1);
    // A slope that overflows because the x values nearly coincide is handled as a vertical line at
    // x1.
    if (geo_miss(*m) || std::isinf(*m)) {
        *b = x1;
        return true;
    }
    *b = y1 - *m * x1;
    return false;
}

// Tells whether r lies between s and t, ends included. It compares x alone unless the segment is
// vertical, and does not check that r is on the line: for (0,0)-(4,4) the point (2,9) passes.
bool geo_on_seg(double sx, double sy, double tx, double ty, double rx, double ry)
{
    return (rx == sx && ry == sy) || (rx == tx && ry == ty) || (rx - sx) * (rx - tx) < 0 ||
           (sx == tx && (ry - sy) * (ry - ty) < 0);
}

}  // namespace

// Angle from direction u to direction v in radians, positive counterclockwise with y pointing up.
// A zero v gives an angle of 0 when u has a valid direction.
double geo_rel_angle(double ux, double uy, double vx, double vy)
{
    const double e = geo_atan2(uy, ux);
    if (e == 0) return geo_atan2(vy, vx);
    const double r = geo_sqrt(vx * vx + vy * vy);
    if (r == 0) return geo_atan2(vy, vx);
    const double l = geo_atan2(vy, vx);
    if (geo_miss(l) || geo_miss(e)) return MV_SYS;
    const double d = l - e;
    // Going back through atan2 folds the difference into -pi to pi: from 170 to -170 degrees the
    // raw difference is -340, and the result is 20.
    return geo_atan2(r * std::sin(d), r * std::cos(d));
}

// Applies to both control points the scaling, rotation and shift that take chord p0-p3 to chord
// q0-q3. A source chord of zero length defines no such mapping, so the points are copied
// unchanged. The four outputs are written directly and must not be null.
void geo_ctrl_transform(double p0x, double p0y, double c1x, double c1y, double c2x, double c2y, double p3x,
                        double p3y, double q0x, double q0y, double q3x, double q3y, double* n1x, double* n1y,
                        double* n2x, double* n2y)
{
    const double L = std::hypot(p3x - p0x, p3y - p0y);
    if (L == 0) {
        *n1x = c1x;
        *n1y = c1y;
        *n2x = c2x;
        *n2y = c2y;
        return;
    }
    const double s = std::hypot(q3x - q0x, q3y - q0y) / L;
    // th runs from the target chord to the source chord, so carry turns by -th. From chord (1,0)
    // to (0,2), both starting at the origin, s is 2 and th is -90 degrees, and (1,0) lands on
    // (0,2).
    const double th = geo_rel_angle(q3x - q0x, q3y - q0y, s * (p3x - p0x), s * (p3y - p0y));
    const double ct = std::cos(th), st = std::sin(th);
    auto carry = [&](double cx, double cy, double* ox, double* oy) {
        const double fx = s * (cx - p0x), fy = s * (cy - p0y);
        *ox = q0x + (fx * ct + fy * st);
        *oy = q0y + (fy * ct - fx * st);
    };
    carry(c1x, c1y, n1x, n1y);
    carry(c2x, c2y, n2x, n2y);
}

// Describes each handle by its angle to the chord, in radians, and the length of its projection on
// the chord as a fraction of the chord. With p0 = (0,0), p3 = (4,0) and c1 = (1,1) the angle is 45
// degrees and the ratio 0.25. The ratio drops its sign; the cosine of the angle still tells which
// way the handle points.
void geo_ctrl_angles(double p0x, double p0y, double c1x, double c1y, double c2x, double c2y, double p3x,
                         double p3y, double* a1, double* r1, double* a2, double* r2)
{
    geo_put(a1, 0);
    geo_put(r1, 0);
    geo_put(a2, 0);
    geo_put(r2, 0);
    const double L = std::hypot(p0x - p3x, p0y - p3y);
    if (L == 0) return;
    const double d1 = std::hypot(p0x - c1x, p0y - c1y), d2 = std::hypot(c2x - p3x, c2y - p3y);
    const double A1 = geo_rel_angle(p3x - p0x, p3y - p0y, c1x - p0x, c1y - p0y);
    // The order is reversed here, from the handle to the chord running back to p0, so that
    // mirrored handles get equal angles: c2 = (3,1) in the example above also gives 45 degrees and
    // 0.25.
    const double A2 = geo_rel_angle(c2x - p3x, c2y - p3y, p0x - p3x, p0y - p3y);
    geo_put(a1, A1);
    geo_put(r1, std::fabs(std::cos(A1) * d1) / L);
    geo_put(a2, A2);
    geo_put(r2, std::fabs(d2 * std::cos(A2)) / L);
}

// Inverse of geo_ctrl_angles. The end points are stored first, so they remain as the control
// points when the chord has zero length.
void geo_ctrl_from_angles(double p0x, double p0y, double p3x, double p3y, double a1, double r1, double a2, double r2,
                          double* c1x, double* c1y, double* c2x, double* c2y)
{
    geo_put(c1x, p0x);
    geo_put(c1y, p0y);
    geo_put(c2x, p3x);
    geo_put(c2y, p3y);
    const double L = std::hypot(p0x - p3x, p0y - p3y);
    if (L == 0) return;
    // Ratios become lengths and radians become degrees, the units geo_ctrl_from_proj takes.
    geo_ctrl_from_proj(p0x, p0y, p3x, p3y, r1 * L, a1 * 180 / GEO_PI, r2 * L, a2 * 180 / GEO_PI, c1x, c1y, c2x, c2y);
}

void geo_ctrl_from_proj(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2,
                        double* c1x, double* c1y, double* c2x, double* c2y)
{
    const double L = std::hypot(p3x - p0x, p3y - p0y);
    // a2 is measured against the backward chord, so 180 - a2 gives the handle's direction in a
    // frame with p0 at the origin and p3 at (L, 0). With L = 4, p2 = 1 and a2 = 45, t2 is 135
    // degrees and the second control point is (3,1).
    const double t1 = a1 * GEO_PI / 180, t2 = (180 - a2) * GEO_PI / 180;
    double ax, ay, bx, by;
    const double k1 = std::cos(t1), k2 = std::cos(t2);
    // The projections carry no sign, so the cosine decides on which side of the end point the
    // handle falls.
    if (k1 < 0) {
        ax = -p1;
        ay = -p1 * geo_tan(t1);
    } else if (k1 > 0) {
        ax = p1;
        ay = p1 * geo_tan(t1);
    } else {
        ax = 0;
        ay = p1 * std::sin(t1);
    }
    if (k2 < 0) {
        bx = L - p2;
        by = -p2 * geo_tan(t2);
    } else if (k2 > 0) {
        bx = L + p2;
        by = p2 * geo_tan(t2);
    } else {
        bx = L;
        by = p2 * std::sin(t2);
    }
    double n1x, n1y, n2x, n2y;
    geo_ctrl_transform(0, 0, ax, ay, bx, by, L, 0, p0x, p0y, p3x, p3y, &n1x, &n1y, &n2x, &n2y);
    geo_put(c1x, n1x);
    geo_put(c1y, n1y);
    geo_put(c2x, n2x);
    geo_put(c2y, n2y);
}

// Crossing of two infinite lines, not segments. Distinct parallel lines give missing values.
// Coincident lines have no single crossing and yield a fixed point on them: the one at x = 0, or
// at y = 0 when vertical. The angle is taken at the crossing, from the first line's first point to
// the second line's first point.
void geo_line_intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double* x, double* y, double* angle)
{
    double mA = 0, bA = 0, mB = 0, bB = 0, X, Y;
    const bool va = geo_line(x1, y1, x2, y2, &mA, &bA), vb = geo_line(x3, y3, x4, y4, &mB, &bB);
    if (!va && !vb) {
        if (mA != mB) {
            X = (bA - bB) / (mB - mA);
            Y = mA * X + bA;
        } else if (bA == bB) {
            X = 0;
            Y = bA;
        } else {
            X = Y = MV_SYS;
        }
    } else if (va && !vb) {
        X = x1;
        Y = mB * x1 + bB;
    } else if (!va && vb) {
        X = x3;
        Y = mA * x3 + bA;
    } else if (bA == bB) {
        X = x1;
        Y = 0;
    } else {
        X = Y = MV_SYS;
    }
    geo_put(x, X);
    geo_put(y, Y);
    geo_put(angle, !geo_miss(X) && !geo_miss(Y) ? geo_rel_angle(x1 - X, y1 - Y, x3 - X, y3 - Y) : MV_SYS);
}

void geo_box_edge_point(double b1x, double b1y, double b2x, double b2y, double px, double py, double* x, double* y,
                        double* phi)
{
    const double xmin = std::fmin(b1x, b2x), xmax = std::fmax(b1x, b2x);
    const double ymin = std::fmin(b1y, b2y), ymax = std::fmax(b1y, b2y);
    const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
    // The angle of the corner with the largest x and y splits the circle around the centre into
    // four sectors, one per edge. In a box 4 wide and 2 high it is about 26.6 degrees, so a point
    // at 45 degrees selects the ymax edge.
    const double tc = geo_atan2(ymax - cy, xmax - cx);
    auto none = [&] {
        geo_put(x, MV_SYS);
        geo_put(y, MV_SYS);
        geo_put(phi, MV_SYS);
    };
    if (geo_miss(tc) || tc < 0 || tc > GEO_PI / 2) return none();
    double f = geo_atan2(py - cy, px - cx);
    if (geo_miss(f)) return none();
    if (f < 0) f += 2 * GEO_PI;
    double e[4];
    if (tc + GEO_PI <= f && f < 2 * GEO_PI - tc) e[0] = xmin, e[1] = ymin, e[2] = xmax, e[3] = ymin;
    else if (f < tc || f >= 2 * GEO_PI - tc) e[0] = xmax, e[1] = ymin, e[2] = xmax, e[3] = ymax;
    else if (tc <= f && f < GEO_PI - tc) e[0] = xmin, e[1] = ymax, e[2] = xmax, e[3] = ymax;
    else if (GEO_PI - tc <= f && f < GEO_PI + tc) e[0] = xmin, e[1] = ymin, e[2] = xmin, e[3] = ymax;
    else return none();
    // The edge is intersected as an infinite line; choosing it by sector is what keeps the result
    // within the box.
    geo_line_intersect(e[0], e[1], e[2], e[3], px, py, cx, cy, x, y, nullptr);
    geo_put(phi, f);
}

void geo_ellipse_edge_point(double b1x, double b1y, double b2x, double b2y, double px, double py, double* x,
                            double* y, double* phi)
{
    const double rx = std::fabs(b2x - b1x) / 2, ry = std::fabs(b2y - b1y) / 2;
    const double cx = (b1x + b2x) / 2, cy = (b1y + b2y) / 2;
    if (rx == 0 || ry == 0) {
        geo_put(x, MV_SYS);
        geo_put(y, MV_SYS);
        geo_put(phi, MV_SYS);
        return;
    }
    const double dx = px - cx, dy = py - cy;
    double f = geo_atan2(dy, dx);
    const double m = dx != 0 ? dy / dx : MV_SYS;
    // Straight above or below the centre there is no usable slope. A point at the centre itself
    // also comes here and gets the cy - ry end.
    if (px == cx || geo_miss(m) || std::isinf(m)) {
        geo_put(x, cx);
        geo_put(y, py > cy ? cy + ry : cy - ry);
    } else {
        double X = geo_sqrt(1 / (1 / (rx * rx) + m * m / (ry * ry))), Y = m * X;
        // The root gives the crossing with positive X. When p lies on the other side of the centre
        // the two angles differ by pi, and the opposite crossing is taken.
        if (std::fabs(geo_atan2(Y, X) - f) > GEO_PI / 2) {
            X = -X;
            Y = -Y;
        }
        geo_put(x, cx + X);
        geo_put(y, cy + Y);
    }
    // Folding into 0 to 2 pi has to wait until after the side test, which compares f with another
    // angle in atan2's own range.
    if (!geo_miss(f) && f < 0) f += 2 * GEO_PI;
    geo_put(phi, f);
}

// Counts how many of p and q lie on the segment and sets which to the one met first from s: 1 for
// p, 2 for q, 0 for neither. From s = (0,0) to t = (10,0), p = (7,0) and q = (3,0) give 2 and
// which = 2.
int geo_seg_pick(double sx, double sy, double tx, double ty, double px, double py, double qx, double qy, int* which)
{
    const bool p = geo_on_seg(sx, sy, tx, ty, px, py), q = geo_on_seg(sx, sy, tx, ty, qx, qy);
    if (!p && !q) {
        *which = 0;
        return 0;
    }
    if (p != q) {
        *which = p ? 1 : 2;
        return 1;
    }
    const bool pfirst = (px == sx && py == sy) || (px == qx && py == qy) || (px - sx) * (px - qx) < 0 ||
                        (qx == sx && (py - sy) * (py - qy) < 0);
    *which = pfirst ? 1 : 2;
    return 2;
}

int geo_ellipse_seg_intersect(double b1x, double b1y, double b2x, double b2y, double sx, double sy, double tx,
                              double ty, double* x1, double* y1, double* x2, double* y2)
{
    double m = 0, b = 0;
    const bool vertical = geo_line(sx, sy, tx, ty, &m, &b);
    const double cx = (b1x + b2x) / 2, cy = (b1y + b2y) / 2;
    const double rx = std::fabs(b2x - b1x) / 2, ry = std::fabs(b2y - b1y) / 2;
    double P[2], Q[2];
    auto all_missing = [&] {
        geo_put(x1, MV_SYS);
        geo_put(y1, MV_SYS);
        geo_put(x2, MV_SYS);
        geo_put(y2, MV_SYS);
    };
    // A tangent point counts once, and only when it lies on the segment.
    auto tangent = [&](double X, double Y) {
        all_missing();
        if (geo_on_seg(sx, sy, tx, ty, X, Y)) {
            geo_put(x1, X);
            geo_put(y1, Y);
        }
        return 1;
    };
    // Testing the squares also catches radii so small that their square underflows to zero, which
    // would otherwise be divided by below.
    if (rx * rx == 0 || ry * ry == 0) {
        P[0] = Q[0] = cx;
        P[1] = Q[1] = cy;
    } else if (!vertical) {
        // With the centre as origin the line is Y = m X + k, and putting it into the ellipse
        // equation gives a quadratic in X.
        const double k = m * cx + b - cy;
        const double a = 1 / (rx * rx) + m * m / (ry * ry), b2 = 2 * m * k / (ry * ry), c = k * k / (ry * ry) - 1;
        const double disc = b2 * b2 - 4 * a * c;
        if (disc < 0) {
            all_missing();
            return 0;
        }
        if (disc == 0) {
            const double X = -b2 / (2 * a);
            return tangent(cx + X, cy + m * X + k);
        }
        const double s = std::sqrt(disc);
        const double X1 = (s - b2) / (2 * a), X2 = -(b2 + s) / (2 * a);
        P[0] = cx + X1;
        P[1] = cy + m * X1 + k;
        Q[0] = cx + X2;
        Q[1] = cy + m * X2 + k;
    } else {
        const double u = sx - cx, w = 1 - u * u / (rx * rx);
        if (w < 0) {
            all_missing();
            return 0;
        }
        if (w == 0) return tangent(sx, cy);
        const double h = ry * std::sqrt(w);
        P[0] = sx;
        P[1] = cy + h;
        Q[0] = sx;
        Q[1] = cy - h;
    }
    int which = 0;
    const int n = geo_seg_pick(sx, sy, tx, ty, P[0], P[1], Q[0], Q[1], &which);
    // The crossing met first from s goes first, but both are stored even when one or both lie off
    // the segment, so the returned count must be consulted. For half-axes 2 and 1 around the
    // origin and a segment from (-5,0) to (0,0), the count is 1, the first point is (-2,0) and the
    // second, (2,0), is off the segment.
    const double* f = which == 2 ? Q : P;
    const double* s2 = which == 2 ? P : Q;
    geo_put(x1, f[0]);
    geo_put(y1, f[1]);
    geo_put(x2, s2[0]);
    geo_put(y2, s2[1]);
    return n;
}

// Position along a-b of the point nearest to p, from 0 at a to 1 at b. For a = (0,0), b = (4,0)
// and p = (1,5) it is 4 / 16 = 0.25. A segment of zero length gives 1.
double geo_seg_param(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay, d2 = dx * dx + dy * dy;
    if (d2 == 0) return 1;
    double t = ((px - ax) * dx + (py - ay) * dy) / d2;
    if (geo_miss(t)) return 1;
    return t < 0 ? 0 : t > 1 ? 1 : t;
}

void geo_lines_cross_param(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                           double* x, double* y, double* t)
{
    double X, Y;
    geo_line_intersect(ax, ay, bx, by, cx, cy, dx, dy, &X, &Y, nullptr);
    if (!geo_miss(X) && !geo_miss(Y)) {
        geo_put(x, X);
        geo_put(y, Y);
        // The crossing may lie beyond the segment: t is then clamped to 0 or 1 while x and y keep
        // the true crossing.
        geo_put(t, geo_seg_param(X, Y, ax, ay, bx, by));
        return;
    }
    // Without a crossing, as for distinct parallel lines, an end of a-b stands in: b if the second
    // line runs in the same direction, otherwise a.
    const bool ahead = (bx - ax) * (dx - cx) + (by - ay) * (dy - cy) > 0;
    geo_put(x, ahead ? bx : ax);
    geo_put(y, ahead ? by : ay);
    geo_put(t, ahead ? 1 : 0);
}

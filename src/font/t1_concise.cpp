// The concise pass: runs of short or nearly collinear elements become one
// fitted curve, runs of nearly collinear straight pieces one line; with the
// geometry it shares with the bitmap tracer.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "font/t1_smooth.h"

namespace {

constexpr uint32_t CN_CLASSES = 0x1e00;
constexpr uint32_t CN_LEVEL_ANY = 0x1a00;  // 0x1000, 0x800 and 0x200

void cn_start(const t1_pathel* e, double p[2])
{
    p[0] = t1_start_fx(e);
    p[1] = t1_start_fy(e);
}

void cn_tangent_point(const t1_pathel* e, int idx, double p[2])
{
    if (idx < 0) cn_start(e, p);
    else p[0] = e->fx[idx], p[1] = e->fy[idx];
}

// Squared, as are the fit and line limits below: 2.25 means 1.5 units.
double cn_d2(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

uint32_t cn_top_class(uint32_t f)
{
    for (uint32_t c : {0x1000u, 0x800u, 0x400u, 0x200u})
        if (f & c) return c;
    return 0;
}

}  // namespace

// Solves p1 + t(p2 - p1) = p3 + u(p4 - p3) by cross products and answers 0, with t and u
// untouched, when the rays are parallel, have no length or meet only behind a start. From (0,0)
// towards (1,0) and from (4,2) towards (4,1) they meet at (4,0) with t = 4 and u = 2.
int t1_isect_rays(const double p1[2], const double p2[2], const double p3[2], const double p4[2],
                  double* t, double* u)
{
    double ax = p2[0] - p1[0], ay = p2[1] - p1[1];
    double bx = p4[0] - p3[0], by = p4[1] - p3[1];
    double det = ax * by - ay * bx;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la < 1e-15 || lb < 1e-15 || std::fabs(det) < 1e-15 * la * lb) return 0;
    double cx = p3[0] - p1[0], cy = p3[1] - p1[1];
    double tt = (cx * by - cy * bx) / det;
    double uu = (cx * ay - cy * ax) / det;
    if (tt < 0 || uu < 0) return 0;
    *t = tt;
    *u = uu;
    return 1;
}

// Makes a first candidate curve for a run: its ends are the start of first and the end of last,
// and both inner control points lie where the end tangents meet. t1_fit_curve then draws these
// back towards the ends.
int t1_isect_tangents(const t1_pathel* first, const t1_pathel* last, double* t, double* u,
                      double res[4][2])
{
    double s[2], fp[2], e[2] = {last->fx[2], last->fy[2]}, rp[2];
    cn_start(first, s);
    cn_tangent_point(first, first->ftg, fp);
    cn_tangent_point(last, last->rtg, rp);
    if (!t1_isect_rays(s, fp, e, rp, t, u)) return 0;
    if (*t <= 0 || *u <= 0) return 0;
    double ix = s[0] + (fp[0] - s[0]) * *t, iy = s[1] + (fp[1] - s[1]) * *t;
    res[0][0] = s[0], res[0][1] = s[1];
    res[1][0] = res[2][0] = ix;
    res[1][1] = res[2][1] = iy;
    res[3][0] = e[0], res[3][1] = e[1];
    return 1;
}

// The result is the squared distance. Beyond either end the nearer end counts, and a segment of no
// length is taken as a point.
double t1_dist_to_segment(double x1, double y1, double x2, double y2, double px, double py)
{
    double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) < 1e-15 && std::fabs(dy) < 1e-15) return cn_d2(px, py, x1, y1);
    if (std::fabs(dy) < 1e-15) {
        double lo = std::min(x1, x2), hi = std::max(x1, x2);
        double cx = std::clamp(px, lo, hi);
        return cn_d2(px, py, cx, y1);
    }
    if (std::fabs(dx) < 1e-15) {
        double lo = std::min(y1, y2), hi = std::max(y1, y2);
        double cy = std::clamp(py, lo, hi);
        return cn_d2(px, py, x1, cy);
    }
    double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return cn_d2(px, py, x1 + t * dx, y1 + t * dy);
}

// Cuts the curve into 16 chords, gives each sample to a near chord and stores chord and squared
// distance in the sample. The score is a mean of up to four group means, chords being grouped by
// number modulo 4, so a crowd of samples in one group does not outweigh the others. No samples
// score 0.
double t1_curve_score(const double p[4][2], t1_fit_sample* s, int n, double* maxd)
{
    static double w[16][4];
    static bool made = false;
    if (!made) {
        for (int k = 1; k < 16; ++k) {
            double t = k / 16.0, r = 1 - t;
            w[k][0] = r * r * r, w[k][1] = 3 * r * r * t, w[k][2] = 3 * r * t * t, w[k][3] = t * t * t;
        }
        made = true;
    }
    double pl[17][2];
    pl[0][0] = p[0][0], pl[0][1] = p[0][1];
    pl[16][0] = p[3][0], pl[16][1] = p[3][1];
    for (int k = 1; k < 16; ++k)
        for (int a = 0; a < 2; ++a)
            pl[k][a] = w[k][0] * p[0][a] + w[k][1] * p[1][a] + w[k][2] * p[2][a] + w[k][3] * p[3][a];
    double gsum[4] = {0, 0, 0, 0};
    int gcnt[4] = {0, 0, 0, 0};
    double mx = 0;
    auto seg = [&](int i, const t1_fit_sample& q) {
        return t1_dist_to_segment(pl[i][0], pl[i][1], pl[i + 1][0], pl[i + 1][1], q.x, q.y);
    };
    for (int k = 0; k < n; ++k) {
        t1_fit_sample& q = s[k];
        auto d = [&](int i) { return cn_d2(pl[i][0], pl[i][1], q.x, q.y); };
        // Walking from the start stops at the first local minimum, so a second walk comes from the
        // other end and the nearer point wins. This matters on a curve that bends back towards the
        // sample.
        int j = 0;
        while (j < 16 && d(j + 1) < d(j)) ++j;
        if (j < 15) {
            int b = 16;
            while (b > 0 && d(b - 1) < d(b)) --b;
            if (d(b) < d(j)) j = b;
        }
        if (j == 16) q.seg = 15, q.dist2 = seg(15, q);
        else if (j == 0) q.seg = 0, q.dist2 = seg(0, q);
        else {
            double da = seg(j - 1, q), db = seg(j, q);
            if (da < db) q.seg = (int16_t)(j - 1), q.dist2 = da;
            else q.seg = (int16_t)j, q.dist2 = db;
        }
        gsum[q.seg % 4] += q.dist2;
        gcnt[q.seg % 4]++;
        mx = std::max(mx, q.dist2);
    }
    double total = 0;
    int groups = 0;
    for (int g = 0; g < 4; ++g)
        if (gcnt[g]) total += gsum[g] / gcnt[g], ++groups;
    if (maxd) *maxd = mx;
    return groups ? total / groups : 0;
}

// Looks for the factors a and b in 0 to 1 that place the inner control points between their curve
// end (0) and where they were on entry (1). Each round tries up to 2 by 2 pairs, scores them over
// all samples and halves the open ranges around the best. On return p holds the result; the ends
// never move.
void t1_fit_curve(double p[4][2], t1_fit_sample* s, int n)
{
    // Copies, because set_from overwrites p[1] and p[2] on each trial.
    const double c1[2] = {p[1][0], p[1][1]}, c2[2] = {p[2][0], p[2][1]};
    double lo[2] = {0, 0}, hi[2] = {1, 1};
    bool fixed[2] = {false, false};
    auto set_from = [&](double a, double b) {
        for (int k = 0; k < 2; ++k) {
            p[1][k] = p[0][k] + a * (c1[k] - p[0][k]);
            p[2][k] = p[3][k] + b * (c2[k] - p[3][k]);
        }
    };
    // The trial values are the middles of the two halves: 0 to 1 gives 0.25 and 0.75. A fixed axis
    // has just its middle.
    auto vals = [&](int axis, double v[2]) {
        double st = (hi[axis] - lo[axis]) / 2;
        if (fixed[axis]) {
            v[0] = v[1] = lo[axis] + st;
            return 1;
        }
        v[0] = lo[axis] + st / 2;
        v[1] = lo[axis] + st * 1.5;
        return 2;
    };
    for (int guard = 0; guard < 64; ++guard) {
        double va[2], vb[2];
        int na = vals(0, va), nb = vals(1, vb);
        if (fixed[0] && fixed[1]) {
            set_from(va[0], vb[0]);
            return;
        }
        double best = 1e300, second = 1e300;
        int bi = 0, bj = 0, si = -1, sj = -1;
        for (int i = 0; i < na; ++i)
            for (int j = 0; j < nb; ++j) {
                set_from(va[i], vb[j]);
                double sc = t1_curve_score(p, s, n, nullptr);
                if (sc < best) {
                    second = best, si = bi, sj = bj;
                    best = sc, bi = i, bj = j;
                } else if (sc < second) {
                    second = sc, si = i, sj = j;
                }
            }
        // A mean squared distance under 0.01, about 0.1 unit, is good enough to stop.
        if (best < 0.01) {
            set_from(va[bi], vb[bj]);
            return;
        }
        // When the two best pairs lie on opposite corners, such as (0.25, 0.75) and (0.75, 0.25),
        // neither half is clearly right, so both axes keep the stretch between their trial values,
        // 0.25 to 0.75.
        bool cross = na == 2 && nb == 2 && bi != bj && si == bj && sj == bi;
        double nl[2], nh[2];
        for (int axis = 0; axis < 2; ++axis) {
            const double* v = axis ? vb : va;
            int b = axis ? bj : bi;
            int sidx = axis ? sj : si;
            if (fixed[axis]) {
                nl[axis] = lo[axis], nh[axis] = hi[axis];
            } else if (cross) {
                nl[axis] = std::min(v[b], v[sidx]), nh[axis] = std::max(v[b], v[sidx]);
            } else {
                double st = (hi[axis] - lo[axis]) / 2;
                nl[axis] = lo[axis] + b * st, nh[axis] = nl[axis] + st;
            }
        }
        for (int axis = 0; axis < 2; ++axis) {
            lo[axis] = nl[axis], hi[axis] = nh[axis];
            const double* c = axis ? c2 : c1;
            const double* e = axis ? p[3] : p[0];
            double st = (hi[axis] - lo[axis]) / 2;
            // An axis is fixed once half its range shifts the control point by less than a unit in
            // x and y.
            if (std::fabs(st * (c[0] - e[0])) < 1 && std::fabs(st * (c[1] - e[1])) < 1) fixed[axis] = true;
        }
    }
    double va[2], vb[2];
    vals(0, va), vals(1, vb);
    set_from(va[0], vb[0]);
}

namespace {

// Quadrants of a direction as bits: 1 left and up, 2 right and up, 4 right and down, 8 left and
// down, up meaning positive y. A direction along an axis belongs to both neighbours, so (3, 0)
// gives 6; a zero vector gets all four.
uint32_t cn_dirset(double dx, double dy)
{
    const double z = 1e-15;
    bool x0 = std::fabs(dx) < z, y0 = std::fabs(dy) < z;
    uint32_t s = 0;
    if (y0) {
        if (dx <= z) s |= 0x1 | 0x8;
        if (dx >= -z) s |= 0x2 | 0x4;
        return s;
    }
    if (x0) return dy > 0 ? (0x1 | 0x2) : (0x4 | 0x8);
    if (dy > 0) s |= dx < 0 ? 0x1 : 0x2;
    else s |= dx > 0 ? 0x4 : 0x8;
    return s;
}

bool cn_straight(const t1_pathel* e) { return e->join && (e->join->flags & T1_J_ISSTRAIGHT); }

}  // namespace

// Rebuilds the join record of e from its chord and the joint to the next element. All flags are
// overwritten, also the joint classes, so t1_classify_joint has to run again afterwards for e.
// Needs tangents already set and a closed ring.
void t1_classify_element(t1_pathel* e)
{
    t1_join_rec* j = e->join;
    double s[2];
    cn_start(e, s);
    j->dx = e->fx[2] - s[0];
    j->dy = e->fy[2] - s[1];
    j->len2 = j->dx * j->dx + j->dy * j->dy;
    j->sx = (int8_t)t1_fsign(std::fabs(j->dx) < 1e-15 ? 0 : j->dx);
    j->sy = (int8_t)t1_fsign(std::fabs(j->dy) < 1e-15 ? 0 : j->dy);
    j->flags = 0;
    // The joint with the next element of the ring.
    double rp[2];
    cn_tangent_point(e, e->rtg, rp);
    double rx = e->fx[2] - rp[0], ry = e->fy[2] - rp[1];
    double rl = std::hypot(rx, ry);
    t1_pathel* n = e->frwd;
    double ns[2], fp[2];
    cn_start(n, ns);
    cn_tangent_point(n, n->ftg, fp);
    double fx = fp[0] - ns[0], fy = fp[1] - ns[1];
    double fl = std::hypot(fx, fy);
    if (rl > 1e-15 && fl > 1e-15) {
        rx = rx / rl * 2, ry = ry / rl * 2;
        // The leaving direction is a segment of length 2 each way and the entering one a unit
        // vector, so the squared distance is the squared sine of the angle: 0 for going straight
        // on and also for turning right back, 1 for a right angle.
        j->sin2 = t1_dist_to_segment(-rx, -ry, rx, ry, fx / fl, fy / fl);
    } else {
        j->sin2 = 1;
    }
    bool straight = true;
    if (e->type == 'C') {
        e->dir = t1_curve_dir(e);
        double mx, my;
        t1_point_at(e, 0.5, &mx, &my);
        // A curve counts as straight when its middle lies within 1.5 units of its chord.
        straight = t1_dist_to_segment(s[0], s[1], e->fx[2], e->fy[2], mx, my) <= 2.25;
    } else {
        // For a line both halves of dir are 1, which makes the product tested in t1_classify_joint
        // come out 0 and pass.
        e->dir = 0x11;
    }
    uint32_t f = cn_dirset(j->dx, j->dy);
    uint32_t wide = f << 4;
    if (straight) {
        f |= T1_J_ISSTRAIGHT;
        double ax = std::fabs(j->dx), ay = std::fabs(j->dy);
        // Nearly horizontal means a rise under 5 units and under a fifth of the run: (40, 4)
        // qualifies, (10, 4) does not.
        if (ax > 1e-15 && ay < 5 && ay / ax < 0.2) {
            f |= T1_J_NEARH;
            wide |= j->dx <= 0 ? 0x90 : 0x60;
        } else if (ay > 1e-15 && ax < 5 && ax / ay < 0.2) {
            f |= T1_J_NEARV;
            wide |= j->dy > 0 ? 0xc0 : 0x30;
        }
    }
    j->flags = f | wide;
    // The shape may have changed, so the cached sample points must be taken anew.
    j->sampled = false;
}

namespace {

// The tangent test on copies of e and n, with e's control point 1 and n's
// control point 2 optionally replaced.
bool cn_try(const t1_pathel* e, const t1_pathel* n, const double* c1, const double* c2)
{
    t1_pathel a = *e, b = *n;
    a.join = b.join = nullptr;
    if (c1) a.type = 'C', a.fx[0] = c1[0], a.fy[0] = c1[1], a.fx[1] = a.fx[2], a.fy[1] = a.fy[2];
    if (c2) {
        if (b.type != 'C') {
            double s[2];
            cn_start(n, s);
            b.fx[0] = s[0], b.fy[0] = s[1];
        }
        b.type = 'C', b.fx[1] = c2[0], b.fy[1] = c2[1];
    }
    if (c1) t1_set_tangents(&a);
    if (c2) t1_set_tangents(&b);
    double t, u, r[4][2];
    return t1_isect_tangents(&a, &b, &t, &u, r) != 0;
}

}  // namespace

// Decides in which ways e and the next element may merge and stores that in e's flags. Both must
// have been through t1_classify_element. An element that is its own neighbour has no joint.
void t1_classify_joint(t1_pathel* e)
{
    t1_join_rec* j = e->join;
    t1_pathel* n = e->frwd;
    t1_join_rec* k = n->join;
    if (!j || !k || n == e) return;
    j->flags &= ~(uint32_t)(CN_CLASSES | T1_J_LINE3 | T1_J_AXIS_THIS | T1_J_AXIS_NEXT | T1_J_STR_THIS |
                            T1_J_STR_NEXT);
    bool es = cn_straight(e), ns = cn_straight(n);
    // Two real curves are always examined. With a straight element the angle may be 30 degrees at
    // most (squared sine 0.25); two lines must also be no longer than 15 units each, and a line
    // next to a curve at most a third as long as the curve's chord.
    bool examine = (!es && !ns) || j->sin2 <= 0.25;
    if (examine) {
        if (e->type == 'L' && n->type == 'L') examine = j->len2 <= 225 && k->len2 <= 225;
        else if (e->type == 'L') examine = j->len2 * 9 <= k->len2;
        else if (n->type == 'L') examine = k->len2 * 9 <= j->len2;
    }
    double es_[2], ee[2] = {e->fx[2], e->fy[2]}, ne[2] = {n->fx[2], n->fy[2]};
    cn_start(e, es_);
    if (examine) {
        if (j->sx * k->sx >= 0 && j->sy * k->sy >= 0) {
            int fc = e->dir & 0x0F, rc = n->dir & 0xF0;
            if ((fc - 1) * (rc - 0x10) >= 0 && cn_try(e, n, nullptr, nullptr)) j->flags |= T1_J_TANG;
            if (es && cn_try(e, n, ee, nullptr)) j->flags |= T1_J_STRAIGHT | T1_J_STR_THIS;
            if (ns && cn_try(e, n, nullptr, ee)) j->flags |= T1_J_STRAIGHT | T1_J_STR_NEXT;
        }
        double c[2];
        bool tried = false;
        // Moves the control point so that the end tangent becomes exactly horizontal or vertical.
        if ((j->flags & T1_J_NEARH) && j->sx == k->sx) c[0] = ee[0], c[1] = es_[1], tried = true;
        else if ((j->flags & T1_J_NEARV) && j->sy == k->sy) c[0] = es_[0], c[1] = ee[1], tried = true;
        if (tried && cn_try(e, n, c, nullptr)) j->flags |= T1_J_AXIS | T1_J_AXIS_THIS;
        tried = false;
        if ((k->flags & T1_J_NEARH) && j->sx == k->sx) c[0] = ee[0], c[1] = ne[1], tried = true;
        else if ((k->flags & T1_J_NEARV) && j->sy == k->sy) c[0] = ne[0], c[1] = ee[1], tried = true;
        if (tried && cn_try(e, n, nullptr, c)) j->flags |= T1_J_AXIS | T1_J_AXIS_NEXT;
    }
    // Tested whatever examine says, since long lines may still join into one line.
    if (es && ns && t1_dist_to_segment(es_[0], es_[1], ne[0], ne[1], ee[0], ee[1]) <= 2.25)
        j->flags |= T1_J_LINE3;
}

namespace {

struct cn_state {
    std::vector<t1_fit_sample> samples;
};

uint32_t cn_joint(const t1_pathel* e) { return e->join ? e->join->flags : 0; }

// Direction set of e as the run sees it (the widened set where the joint is
// only of the axis-parallel class).
uint32_t cn_run_set(const t1_pathel* e)
{
    uint32_t set = cn_joint(e) & 0xF;
    const t1_pathel* p = e->bkwd;
    uint32_t jp = cn_joint(p), je = cn_joint(e);
    if ((je & CN_CLASSES) == T1_J_AXIS && (je & T1_J_AXIS_THIS)) set = (je >> 4) & 0xF;
    if ((jp & CN_CLASSES) == T1_J_AXIS && (jp & T1_J_AXIS_NEXT)) set = (je >> 4) & 0xF;
    return set;
}

// Samples e at a quarter, half and three quarters, kept in the join record for later runs. The end
// point is left out for the last element of a run, as the new curve ends there anyway.
void cn_sample_points(t1_pathel* e, std::vector<t1_fit_sample>& out, bool with_end)
{
    t1_join_rec* j = e->join;
    if (!j->sampled) {
        for (int k = 0; k < 3; ++k) t1_point_at(e, (k + 1) / 4.0, &j->sample[k][0], &j->sample[k][1]);
        j->sampled = true;
        j->flags |= T1_J_SAMPLED;
    }
    for (int k = 0; k < 3; ++k) {
        t1_fit_sample s;
        s.x = j->sample[k][0], s.y = j->sample[k][1];
        out.push_back(s);
    }
    if (with_end) {
        t1_fit_sample s;
        s.x = e->fx[2], s.y = e->fy[2];
        out.push_back(s);
    }
}

// The copy of a run end with its tangent made as its class allows.
void cn_end_copy(const t1_pathel* e, bool first, t1_pathel& c)
{
    c = *e;
    c.join = nullptr;
    double s[2];
    cn_start(e, s);
    if (c.type != 'C') {
        c.type = 'C';
        c.fx[0] = s[0], c.fy[0] = s[1];
        c.fx[1] = e->fx[2], c.fy[1] = e->fy[2];
    }
    // The joint that matters is the one inside the run: after the first element, before the last.
    uint32_t jf = first ? cn_joint(e) : cn_joint(e->bkwd);
    uint32_t str = first ? T1_J_STR_THIS : T1_J_STR_NEXT;
    uint32_t ax = first ? T1_J_AXIS_THIS : T1_J_AXIS_NEXT;
    uint32_t ef = cn_joint(e);
    if (first) {
        if (jf & str) c.fx[0] = e->fx[2], c.fy[0] = e->fy[2];
        else if (jf & ax) {
            if (ef & T1_J_NEARH) c.fx[0] = e->fx[2], c.fy[0] = s[1];
            else c.fx[0] = s[0], c.fy[0] = e->fy[2];
        }
    } else {
        if (jf & str) c.fx[1] = s[0], c.fy[1] = s[1];
        else if (jf & ax) {
            if (ef & T1_J_NEARH) c.fx[1] = s[0], c.fy[1] = e->fy[2];
            else c.fx[1] = e->fx[2], c.fy[1] = s[1];
        }
    }
    t1_set_tangents(&c);
}

void cn_redo(t1_pathel* e)
{
    t1_set_tangents(e);
    t1_classify_element(e);
}

// Tries to replace the run grown from e by one curve; the new curve, or
// nullptr when nothing changed.
t1_pathel* cn_try_run(t1_pathel* e, uint32_t level, cn_state& st)
{
    // The run grows from e both ways across joints of any class, as long as all its elements share
    // a quadrant: sets 6 and 2 leave 2, and a following 4 leaves nothing and ends the run. It also
    // ends before it would close the ring.
    std::vector<t1_pathel*> run{e};
    uint32_t common = cn_run_set(e);
    for (;;) {  // backward
        t1_pathel* p = run.front()->bkwd;
        if (p == run.back() || !(cn_joint(p) & CN_CLASSES)) break;
        uint32_t c = common & cn_run_set(p);
        if (!c) break;
        common = c;
        run.insert(run.begin(), p);
    }
    for (;;) {  // forward
        t1_pathel* n = run.back()->frwd;
        if (n == run.front() || !(cn_joint(run.back()) & CN_CLASSES)) break;
        uint32_t c = common & cn_run_set(n);
        if (!c) break;
        common = c;
        run.push_back(n);
    }
    // A run end whose outer joint is stronger than its inner one is pulled in.
    if (run.size() >= 2 && (cn_joint(run.front()->bkwd) & CN_LEVEL_ANY) && !(cn_joint(run.front()) & CN_LEVEL_ANY)) {
        if (run.front() == e) return nullptr;
        run.erase(run.begin());
    }
    if (run.size() >= 2 && (cn_joint(run.back()) & CN_LEVEL_ANY) &&
        !(cn_joint(run[run.size() - 2]) & CN_LEVEL_ANY)) {
        if (run.back() == e) return nullptr;
        run.pop_back();
    }
    while (run.size() >= 2) {
        t1_pathel* f = run.front();
        t1_pathel* l = run.back();
        st.samples.clear();
        for (size_t i = 0; i < run.size(); ++i) cn_sample_points(run[i], st.samples, i + 1 < run.size());
        t1_pathel cf, cl;
        cn_end_copy(f, true, cf);
        cn_end_copy(l, false, cl);
        double t, u, cand[4][2];
        if (t1_isect_tangents(&cf, &cl, &t, &u, cand)) {
            double ex = cand[3][0] - cand[0][0], ey = cand[3][1] - cand[0][1];
            // The tolerance is squared too and grows with the smaller extent between 1.5 and 3
            // units: 300 by 400 gives 5.625e-5 * 90000 = 5.06, or 2.25 units. The worst sample may
            // have twice the squared tolerance.
            double tol = std::clamp(5.625e-5 * std::min(ex * ex, ey * ey), 2.25, 9.0);
            t1_fit_curve(cand, st.samples.data(), (int)st.samples.size());
            double maxd = 0;
            double sc = t1_curve_score(cand, st.samples.data(), (int)st.samples.size(), &maxd);
            if (sc <= tol && maxd <= 2 * tol) {
                // The first element becomes the curve and the others are freed, e possibly among
                // them, so the caller must go on from the returned pointer.
                f->type = 'C';
                f->fx[0] = cand[1][0], f->fy[0] = cand[1][1];
                f->fx[1] = cand[2][0], f->fy[1] = cand[2][1];
                f->fx[2] = cand[3][0], f->fy[2] = cand[3][1];
                for (size_t i = 1; i < run.size(); ++i) t1_free_element(run[i]);
                t1_sync_moveto(f);
                cn_redo(f);
                t1_pathel* b = f->bkwd;
                // The element before has a new neighbour too. Both elements are classified before
                // either joint, since classifying an element wipes its joint flags.
                if (b != f) cn_redo(b);
                t1_classify_joint(f);
                if (b != f) t1_classify_joint(b);
                return f;
            }
        }
        // No fit: the run is tried again one element shorter. e and the element after it are kept
        // when they form an end; otherwise the end with the weaker joint goes, the first one on a
        // tie.
        if (run.size() == 2) break;
        if (f == e) run.pop_back();
        else if (run[run.size() - 2] == e) run.erase(run.begin());
        else {
            uint32_t cf_ = cn_top_class(cn_joint(f)), cl_ = cn_top_class(cn_joint(run[run.size() - 2]));
            if (cl_ < cf_) run.pop_back();
            else run.erase(run.begin());
        }
    }
    // The joint has failed on this level; without the bit no run crosses it on that class until it
    // is classified anew.
    if (run.front()->join) run.front()->join->flags &= ~level;
    return nullptr;
}

int cn_ring_size(const t1_pathel* f)
{
    int n = 1;
    for (const t1_pathel* e = f->frwd; e != f; e = e->frwd) ++n;
    return n;
}

// Straight runs whose joint points all lie near one line become that line.
void cn_lines(t1_pathel* m)
{
    t1_pathel* f = m->next;
    int n = cn_ring_size(f);
    t1_pathel* e = f;
    for (int step = 0; step < n && e->frwd != e; ++step) {
        if (!(cn_joint(e) & T1_J_LINE3)) {
            e = e->frwd;
            continue;
        }
        std::vector<t1_pathel*> run{e, e->frwd};
        // T1_J_LINE3 vouches only for two neighbours; over a longer run small bends add up, so
        // every joint point is measured against the whole chord.
        auto fits = [&](const std::vector<t1_pathel*>& r) {
            double s[2];
            cn_start(r.front(), s);
            const t1_pathel* l = r.back();
            for (size_t i = 0; i + 1 < r.size(); ++i)
                if (t1_dist_to_segment(s[0], s[1], l->fx[2], l->fy[2], r[i]->fx[2], r[i]->fy[2]) > 2.25)
                    return false;
            return true;
        };
        for (;;) {
            t1_pathel* nx = run.back();
            if (!(cn_joint(nx) & T1_J_LINE3) || nx->frwd == run.front()) break;
            run.push_back(nx->frwd);
            if (!fits(run)) {
                run.pop_back();
                nx->join->flags &= ~T1_J_LINE3;
                break;
            }
        }
        for (;;) {
            t1_pathel* pv = run.front()->bkwd;
            if (!(cn_joint(pv) & T1_J_LINE3) || pv == run.back()) break;
            run.insert(run.begin(), pv);
            if (!fits(run)) {
                run.erase(run.begin());
                pv->join->flags &= ~T1_J_LINE3;
                break;
            }
        }
        t1_pathel* h = run.front();
        h->type = 'L';
        h->fx[2] = run.back()->fx[2], h->fy[2] = run.back()->fy[2];
        for (int i = 0; i < 2; ++i) h->fx[i] = h->fx[2], h->fy[i] = h->fy[2];
        for (size_t i = 1; i < run.size(); ++i) t1_free_element(run[i]);
        t1_sync_moveto(h);
        cn_redo(h);
        t1_classify_joint(h);
        if (h->bkwd != h) t1_classify_joint(h->bkwd);
        // The classification above may have set the flag again; it is cleared so that the finished
        // line is not grown once more from here.
        h->join->flags &= ~T1_J_LINE3;
        e = h->frwd;
        n = cn_ring_size(e);
    }
}

}  // namespace

// Works on outlines in floating point only. Each line and curve gets a join record for the length
// of this call; every element is classified before the first joint, because a joint reads the
// records of both sides.
static int cn_force_concise(t1_glyph& g)
{
    if (!(g.flags & T1_GF_FLOAT)) return 0;
    t1_del_small(g, 0.05);
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (e->type != 'L' && e->type != 'C') continue;
        t1_set_tangents(e);
        if (!e->join) {
            e->join = new (std::nothrow) t1_join_rec;
            if (!e->join) return -1;
        }
    }
    for (t1_pathel* e = g.first; e; e = e->next)
        if (e->join) t1_classify_element(e);
    for (t1_pathel* e = g.first; e; e = e->next)
        if (e->join) t1_classify_joint(e);
    cn_state st;
    for (t1_pathel* m = g.first; m; m = m->next) {
        if (m->type != 'M' || !m->next || !m->next->join) continue;
        // The highest class goes first, and the weaker ones are tried on what it leaves.
        for (uint32_t level : {0x1000u, 0x800u, 0x400u, 0x200u}) {
            t1_pathel* e = m->next;
            int n = cn_ring_size(e);
            for (int step = 0; step < n && e->frwd != e; ++step) {
                if (cn_joint(e) & level) {
                    t1_pathel* c = cn_try_run(e, level, st);
                    if (c) {
                        e = c->frwd;
                        // The ring is shorter now and the merge has changed joints, so the walk
                        // round it starts over. It ends because each merge removes at least one
                        // element.
                        n = cn_ring_size(e);
                        step = 0;
                        continue;
                    }
                }
                e = e->frwd;
            }
        }
        cn_lines(m);
    }
    for (t1_pathel* e = g.first; e; e = e->next) {
        delete e->join;
        e->join = nullptr;
    }
    return 0;
}

int t1_force_concise(t1_glyph& g)
{
    try {
        return cn_force_concise(g);
    } catch (const std::bad_alloc&) {
        // Running out of memory can leave join records on the glyph; they are freed here. Merges
        // already made stay in the outline.
        for (t1_pathel* e = g.first; e; e = e->next) {
            delete e->join;
            e->join = nullptr;
        }
        return -1;
    }
}

/*
 * Keeps glyph outlines as a linked list in drawing order, plus a cyclic ring through the L and C
 * elements of each contour, and edits both together. An element stores its end point but not its
 * start, which is read from the element before it, so moving one end also moves the start of the
 * next element. The builders append floating-point or integer elements, t1_g_closepath ends a
 * contour, and t1_close_paths adds a closing line where the ends differ. t1_path_to_int then
 * removes tiny elements, rounds and repairs the curves. t1_close_paths belongs before it, because
 * edits to the last element copy its end onto the moveto.
 */
#include "font/t1_outline.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace {

bool el_float(const t1_pathel* e) { return (e->flags & T1_EF_FLOAT) != 0; }

void set_end_f(t1_pathel* e, double x, double y)
{
    e->fx[2] = x;
    e->fy[2] = y;
}

// Links n into the list but not into a ring, which suits M and P; L and C go through
// append_drawing.
void append_el(t1_glyph& g, t1_pathel* n)
{
    n->prev = g.last;
    n->next = nullptr;
    if (g.last) g.last->next = n;
    else g.first = n;
    g.last = n;
}

// Unlinks e from the glyph's list only.
void unlink_list(t1_pathel* e)
{
    t1_glyph& g = *e->glyph;
    if (e->prev) e->prev->next = e->next;
    else g.first = e->next;
    if (e->next) e->next->prev = e->prev;
    else g.last = e->prev;
    // For an element of a longer ring, unlink_ring has already moved open_contour on, so it must
    // run before this; otherwise the glyph would forget that a contour is still open.
    if (g.open_contour == e) g.open_contour = nullptr;
    e->next = e->prev = nullptr;
}

// M and P have no ring links and return at once. The ring neighbours are joined to each other,
// while the list is left for unlink_list.
void unlink_ring(t1_pathel* e)
{
    if (!e->frwd) return;
    t1_glyph& g = *e->glyph;
    // The open contour is known by its first drawing element, so removing that one passes the role
    // to its successor, or to nothing when the ring held one element.
    if (g.open_contour == e) g.open_contour = e->frwd == e ? nullptr : e->frwd;
    if (e->frwd != e) {
        e->frwd->bkwd = e->bkwd;
        e->bkwd->frwd = e->frwd;
    }
    e->frwd = e->bkwd = nullptr;
}

void destroy(t1_pathel* e);

// Appends a drawing element and links it into the open contour's ring (or
// opens a contour as a ring of one).
void append_drawing(t1_glyph& g, t1_pathel* n)
{
    // Read before append_el makes n the last element; it becomes n's predecessor in the ring.
    t1_pathel* last = g.last;
    append_el(g, n);
    if (g.open_contour) {
        t1_pathel* f = g.open_contour;
        n->bkwd = last;
        n->frwd = f;
        last->frwd = n;
        f->bkwd = n;
    } else {
        n->frwd = n->bkwd = n;
        g.open_contour = n;
    }
}

}  // namespace

namespace {
// Frees e and its join record without touching any links, so e has to be unlinked first unless the
// whole list is going away.
void destroy(t1_pathel* e)
{
    delete e->join;
    delete e;
}
}  // namespace

int32_t t1_round(double v)
{
    // Negative values are mirrored so that halves go away from zero: -2.5 gives -floor(3.0) = -3,
    // where floor(v + 0.5) would give -2.
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    // The range is clamped before the cast, since converting an out-of-range double to int32_t is
    // undefined.
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return INT32_MIN;
    return (int32_t)r;
}

// The default member values are in place before the assignment runs, so it finds an empty path to
// free.
t1_glyph::t1_glyph(t1_glyph&& o) noexcept { *this = std::move(o); }

t1_glyph& t1_glyph::operator=(t1_glyph&& o) noexcept
{
    if (this == &o) return *this;
    t1_free_glyph_path(*this);
    code = o.code;
    orig_code = o.orig_code;
    name = std::move(o.name);
    for (int i = 0; i < 4; ++i) box[i] = o.box[i];
    outline_size = o.outline_size;
    width = o.width;
    flags = o.flags;
    first = o.first;
    last = o.last;
    open_contour = o.open_contour;
    // The source gives up its elements here; otherwise both destructors would free the same list.
    o.first = o.last = o.open_contour = nullptr;
    // The unlinking code reaches the list head through e->glyph, so every element has to name its
    // new owner.
    for (t1_pathel* e = first; e; e = e->next) e->glyph = this;
    old_width = o.old_width;
    scaled_width = o.scaled_width;
    kern = std::move(o.kern);
    hstems = std::move(o.hstems);
    vstems = std::move(o.vstems);
    sbstems = std::move(o.sbstems);
    group_ends = std::move(o.group_ends);
    ngroups = o.ngroups;
    first_subr = o.first_subr;
    lowest_y = o.lowest_y;
    highest_y = o.highest_y;
    flat_bottom = o.flat_bottom;
    flat_top = o.flat_top;
    return *this;
}

t1_glyph::~t1_glyph() { t1_free_glyph_path(*this); }

void t1_free_glyph_path(t1_glyph& g)
{
    t1_pathel* e = g.first;
    while (e) {
        t1_pathel* n = e->next;
        destroy(e);
        e = n;
    }
    g.first = g.last = g.open_contour = nullptr;
}

// The element comes back unlinked, with zero coordinates, and belongs to the caller until it is
// appended or inserted. A failed allocation gives nullptr, not an exception.
t1_pathel* t1_new_element(t1_glyph& g, char type, bool is_float)
{
    t1_pathel* e = new (std::nothrow) t1_pathel;
    if (!e) return nullptr;
    e->glyph = &g;
    e->type = type;
    e->flags = is_float ? T1_EF_FLOAT : 0;
    return e;
}

// Looks at the glyph flag and the last element only, so it costs the same for any length; an empty
// glyph passes on its flag alone.
int t1_check_float(const t1_glyph& g)
{
    if (!(g.flags & T1_GF_FLOAT)) return -1;
    if (g.last && !el_float(g.last)) return -1;
    return 0;
}

int t1_check_int(const t1_glyph& g)
{
    if (g.flags & T1_GF_FLOAT) return -1;
    if (g.last && el_float(g.last)) return -1;
    return 0;
}

int t1_fg_moveto(t1_glyph& g, double x, double y)
{
    if (t1_check_float(g) < 0) return -1;
    // Movetos in a row collapse into one at the latest point, so no empty contour is left between
    // them.
    if (g.last && g.last->type == 'M') {
        set_end_f(g.last, x, y);
        return 0;
    }
    if (g.last && g.last->type != 'P') return 0;  // a contour never closed: continue it
    t1_pathel* n = t1_new_element(g, 'M', true);
    if (!n) return -1;
    set_end_f(n, x, y);
    append_el(g, n);
    return 0;
}

int t1_fg_lineto(t1_glyph& g, double x, double y)
{
    if (t1_check_float(g) < 0) return -1;
    // Without a current point there is nothing to draw from; the call is ignored and still counts
    // as success.
    if (!g.last) return 0;
    // The comparison is exact, so only a line of zero length is dropped here; very short ones stay
    // until t1_del_small.
    if (g.last->fx[2] == x && g.last->fy[2] == y) return 0;
    t1_pathel* n = t1_new_element(g, 'L', true);
    if (!n) return -1;
    for (int i = 0; i < 3; ++i) n->fx[i] = x, n->fy[i] = y;
    append_drawing(g, n);
    return 0;
}

int t1_fg_curveto(t1_glyph& g, double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (t1_check_float(g) < 0) return -1;
    if (!g.last) return 0;
    double x0 = g.last->fx[2], y0 = g.last->fy[2];
    // A curve whose points all share the start's x is a vertical line: from (5,0) with controls
    // (5,3) and (5,7) to (5,10) it becomes a line to (5,10). The next test does the same for
    // horizontal ones.
    if (x1 == x0 && x2 == x0 && x3 == x0) return t1_fg_lineto(g, x1, y3);
    if (y1 == y0 && y2 == y0 && y3 == y0) return t1_fg_lineto(g, x3, y1);
    if (x3 == x0 && y3 == y0) return 0;
    t1_pathel* n = t1_new_element(g, 'C', true);
    if (!n) return -1;
    n->fx[0] = x1, n->fy[0] = y1;
    n->fx[1] = x2, n->fy[1] = y2;
    n->fx[2] = x3, n->fy[2] = y3;
    append_drawing(g, n);
    return 0;
}

// Appends a P that repeats the moveto's point and marks the contour as no longer open. It draws no
// closing line; that is left to t1_close_paths. With no open contour, a second closepath in a row
// changes nothing.
int t1_g_closepath(t1_glyph& g)
{
    if (!g.last) return 0;
    if (g.open_contour) {
        t1_pathel* n = t1_new_element(g, 'P', el_float(g.last));
        if (!n) return -1;
        t1_pathel* m = t1_contour_moveto(g.open_contour);
        if (m) {
            for (int i = 0; i < 3; ++i) {
                n->fx[i] = m->fx[2], n->fy[i] = m->fy[2];
                n->ix[i] = m->ix[2], n->iy[i] = m->iy[2];
            }
        }
        append_el(g, n);
        g.open_contour = nullptr;
        return 0;
    }
    // A moveto followed directly by a closepath encloses nothing, and t1_path_check rejects a P
    // without a drawing element before it, so the moveto is removed instead.
    if (g.last->type == 'M') {
        t1_pathel* m = g.last;
        unlink_list(m);
        destroy(m);
    }
    return 0;
}

int t1_ig_moveto(t1_glyph& g, int32_t x, int32_t y)
{
    if (t1_check_int(g) < 0) return -1;
    if (g.last && g.last->type == 'M') {
        for (int i = 0; i < 3; ++i) g.last->ix[i] = x, g.last->iy[i] = y;
        return 0;
    }
    t1_pathel* n = t1_new_element(g, 'M', false);
    if (!n) return -1;
    for (int i = 0; i < 3; ++i) n->ix[i] = x, n->iy[i] = y;
    append_el(g, n);
    return 0;
}

int t1_ig_lineto(t1_glyph& g, int32_t x, int32_t y)
{
    if (t1_check_int(g) < 0) return -1;
    if (!g.last) return 0;
    if (g.last->ix[2] == x && g.last->iy[2] == y) return 0;
    t1_pathel* n = t1_new_element(g, 'L', false);
    if (!n) return -1;
    for (int i = 0; i < 3; ++i) n->ix[i] = x, n->iy[i] = y;
    append_drawing(g, n);
    return 0;
}

t1_pathel* t1_walk_last(t1_glyph& g)
{
    t1_pathel* e = g.first;
    while (e && e->next) e = e->next;
    return e;
}

// Walks back along the list, so the cost grows with the contour. Starting on a P is allowed and
// finds the contour it closes; meeting another P on the way means that e has no moveto.
t1_pathel* t1_contour_moveto(t1_pathel* e)
{
    for (t1_pathel* p = e; p; p = p->prev)
        if (p->type == 'M') return p;
        else if (p->type == 'P' && p != e) return nullptr;
    return nullptr;
}


namespace {

// Accepts null, so callers can pass next or prev at the ends of the list.
bool is_draw(const t1_pathel* e) { return e && (e->type == 'L' || e->type == 'C'); }

// Writes the end of from into all three points, in both coordinate kinds, so it works before and
// after rounding.
void copy_end(t1_pathel* to, const t1_pathel* from)
{
    for (int i = 0; i < 3; ++i) {
        to->fx[i] = from->fx[2], to->fy[i] = from->fy[2];
        to->ix[i] = from->ix[2], to->iy[i] = from->iy[2];
    }
}

// The kind of a decides which coordinates are compared, so both elements must be of the same kind.
bool same_end(const t1_pathel* a, const t1_pathel* b)
{
    if (el_float(a)) return a->fx[2] == b->fx[2] && a->fy[2] == b->fy[2];
    return a->ix[2] == b->ix[2] && a->iy[2] == b->iy[2];
}

double* coord(t1_pathel* e, int axis) { return axis ? e->fy : e->fx; }

// Extent of a floating-point element on one axis: end minus start.
double extent(const t1_pathel* e, int axis)
{
    return axis ? e->fy[2] - t1_start_fy(e) : e->fx[2] - t1_start_fx(e);
}

// Shifts the stored points but not e's own start, which is the end of the element before it. If e
// closes its contour, the moveto follows.
void translate(t1_pathel* e, int axis, double d)
{
    double* c = coord(e, axis);
    for (int i = 0; i < 3; ++i) c[i] += d;
    t1_sync_moveto(e);
}

// Lets e start at new_start on one axis, its controls scaled about its end.
void restart_at(t1_pathel* e, int axis, double new_start)
{
    double* c = coord(e, axis);
    double start = axis ? t1_start_fy(e) : t1_start_fx(e);
    double ext = c[2] - start;
    // Only curve controls change; the new start itself is stored by moving the element before,
    // which the caller does. With start 0, end 10, a control at 4 and new start 5, f is 0.5 and
    // the control goes to 7. An extent of 0 would divide by zero and is skipped.
    if (e->type == 'C' && ext != 0) {
        double f = (c[2] - new_start) / ext;
        c[0] = c[2] + (c[0] - c[2]) * f;
        c[1] = c[2] + (c[1] - c[2]) * f;
    }
}

}  // namespace

// The head of the list has no predecessor and reports its own end, which gives it an extent of
// zero.
double t1_start_fx(const t1_pathel* e) { return e->prev ? e->prev->fx[2] : e->fx[2]; }
double t1_start_fy(const t1_pathel* e) { return e->prev ? e->prev->fy[2] : e->fy[2]; }
int32_t t1_start_ix(const t1_pathel* e) { return e->prev ? e->prev->ix[2] : e->ix[2]; }
int32_t t1_start_iy(const t1_pathel* e) { return e->prev ? e->prev->iy[2] : e->iy[2]; }

// Accepts an empty list and contours of the form M, one or more L or C, then P, all of one
// coordinate kind. cfirst is set while inside a contour; a contour still open at the end of the
// list gives -1.
int t1_path_check(const t1_pathel* first)
{
    if (!first) return 0;
    uint8_t kind = first->flags & T1_EF_FLOAT;
    const t1_pathel* cfirst = nullptr;  // first drawing element of the contour
    for (const t1_pathel* e = first, *before = nullptr; e; before = e, e = e->next) {
        if ((e->flags & T1_EF_FLOAT) != kind || e->prev != before) return -1;
        if (e->type == 'P') {
            if (!is_draw(e->prev) || cfirst) return -1;
            continue;
        }
        if (e->type == 'M') {
            if (cfirst) return -1;
            continue;
        }
        if (!is_draw(e) || !e->frwd || !e->bkwd) return -1;
        if (e->frwd->bkwd != e || e->bkwd->frwd != e) return -1;
        if (!cfirst) {
            if (!e->prev || e->prev->type != 'M') return -1;
            cfirst = e;
        }
        if (is_draw(e->next)) {
            // Inside a contour, ring order must equal list order; the last drawing element must
            // lead back to the first.
            if (e->frwd != e->next) return -1;
        } else {
            if (!e->next || e->next->type != 'P' || e->frwd != cfirst) return -1;
            cfirst = nullptr;
        }
    }
    return 0;
}

// The first element reads its start from the moveto, so the moveto has to hold the end of the last
// element or the contour would come apart at the seam. Acts only when e stands directly before the
// P.
void t1_sync_moveto(t1_pathel* e)
{
    if (!is_draw(e) || !e->next || e->next->type != 'P') return;
    t1_pathel* m = t1_contour_moveto(e);
    if (m) copy_end(m, e);
}

// Here a must be a moveto or a drawing element, because a closepath has no ring links to build on.
// After a moveto, n becomes the first element, placed in the ring between the last one and the old
// first.
void t1_insert_after(t1_pathel* a, t1_pathel* n)
{
    t1_glyph& g = *a->glyph;
    n->glyph = &g;
    if (a->type == 'M') {
        t1_pathel* f = a->next;
        if (!is_draw(f)) {
            n->frwd = n->bkwd = n;
        } else {
            t1_pathel* l = f->bkwd;
            n->frwd = f;
            n->bkwd = l;
            l->frwd = n;
            f->bkwd = n;
        }
        if (g.open_contour == f && f) g.open_contour = n;
    } else {
        n->frwd = a->frwd;
        n->bkwd = a;
        a->frwd->bkwd = n;
        a->frwd = n;
    }
    n->prev = a;
    n->next = a->next;
    if (a->next) a->next->prev = n;
    else g.last = n;
    a->next = n;
    // This has to follow the list links, because it checks whether n now stands before the P.
    t1_sync_moveto(n);
}

t1_pathel* t1_free_element(t1_pathel* e)
{
    if (!is_draw(e)) {
        t1_pathel* n = e->next;
        unlink_list(e);
        destroy(e);
        return n;
    }
    // Looked up while e is still in the list, since the search follows prev.
    t1_pathel* m = t1_contour_moveto(e);
    // The only drawing element takes its M and P with it, as a contour without one would fail
    // t1_path_check.
    if (e->frwd == e) {
        t1_pathel* p = e->next;
        t1_pathel* after = (p && p->type == 'P') ? p->next : p;
        unlink_ring(e);
        unlink_list(e);
        destroy(e);
        if (p && p->type == 'P') unlink_list(p), destroy(p);
        if (m) unlink_list(m), destroy(m);
        return after;
    }
    bool last = e->next && e->next->type == 'P';
    // With the last element gone, the one before it ends the contour, and the moveto must match
    // its end. When e is the first, bkwd is the last element, whose end a closed contour's moveto
    // already holds.
    if (m && (last || e->prev == m)) copy_end(m, e->bkwd);
    t1_pathel* n = e->next;
    unlink_ring(e);
    unlink_list(e);
    destroy(e);
    return n;
}

// Adds a line from the last end back to the moveto wherever the two differ. A gap of at most 2 on
// both axes is then spread over the neighbouring elements if possible, which makes the line
// needless. Returns -1 at a P without a proper contour before it.
int t1_close_paths(t1_glyph& g)
{
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (e->type != 'P') continue;
        t1_pathel* last = e->prev;
        if (!is_draw(last)) return -1;
        t1_pathel* f = last;
        while (is_draw(f->prev)) f = f->prev;
        t1_pathel* m = f->prev;
        if (!m || m->type != 'M') return -1;
        if (same_end(last, m)) continue;
        t1_pathel* n = t1_new_element(g, 'L', el_float(last));
        if (!n) return -1;
        copy_end(n, m);
        t1_insert_after(last, n);
        if (!el_float(n)) continue;
        double gx = m->fx[2] - last->fx[2], gy = m->fy[2] - last->fy[2];
        if (std::fabs(gx) <= 2 && std::fabs(gy) <= 2) {
            // The line's start moves by half the gap and its end by minus half, so a gap of 2
            // closes as +1 and -1. The line is removed only if both axes close completely; any
            // rest keeps it in place.
            double rx = t1_shift_joint(n, n, 0, gx);
            double ry = t1_shift_joint(n, n, 1, gy);
            if (rx == 0 && ry == 0) t1_free_element(n);
        }
    }
    return 0;
}

// Moves the start of a by half of amount and the end of b by minus half, which removes amount from
// the stretch between them. Each half is absorbed by lengthening elements that already run in the
// shift's direction. Returns the part that found no place, 0 if none.
double t1_shift_joint(t1_pathel* a, t1_pathel* b, int axis, double amount)
{
    double rb = amount / 2, rf = amount / 2;
    // An element qualifies if its extent exceeds k + 1 times the shift, so the search begins with
    // elements ten times as long and relaxes to about 1.14 times. That keeps the distortion on
    // long elements where possible.
    for (double k = 9; k > 0.1 && (rb != 0 || rf != 0); k /= 2) {
        // Backward: lengthen an element before a in the direction of the
        // shift, carrying the ends after it up to a's start along.
        while (rb != 0) {
            t1_pathel* s = nullptr;
            double excess = 0, sg = rb > 0 ? 1 : -1;
            for (t1_pathel* e = a->bkwd; e && e != b; e = e->bkwd) {
                double x = extent(e, axis) * sg - std::fabs(rb) * (k + 1);
                if (x > 1e-15) {
                    s = e, excess = x;
                    break;
                }
                if (e->bkwd == a) break;
            }
            if (!s) break;
            // An element takes only what exceeds the limit. For a shift of 1 at k = 9 and an
            // extent of 10.5, the excess is 0.5, so 0.5 is placed and the search repeats for the
            // rest.
            double d = excess >= std::fabs(rb) ? rb : excess * sg;
            rb -= d;
            double* c = coord(s, axis);
            double start = axis ? t1_start_fy(s) : t1_start_fx(s);
            double ext = c[2] - start;
            if (s->type == 'C') {
                // Controls scale about the fixed start. ext cannot be 0 here, because the element
                // was chosen for its positive extent along the shift.
                double f = (ext + d) / ext;
                c[0] = start + (c[0] - start) * f;
                c[1] = start + (c[1] - start) * f;
            } else {
                c[0] += d, c[1] += d;
            }
            c[2] += d;
            t1_sync_moveto(s);
            // The ends between s and a move along unchanged in shape, which brings the shift to
            // a's start.
            for (t1_pathel* e = s->frwd; e != a; e = e->frwd) translate(e, axis, d);
        }
        // Forward: the same after b, moving the start of the element found
        // and the ends from b on.
        while (rf != 0) {
            t1_pathel* s = nullptr;
            double excess = 0, sg = rf > 0 ? 1 : -1;
            for (t1_pathel* e = b->frwd; e && e != a; e = e->frwd) {
                double x = extent(e, axis) * sg - std::fabs(rf) * (k + 1);
                if (x > 1e-15) {
                    s = e, excess = x;
                    break;
                }
                if (e->frwd == b) break;
            }
            if (!s) break;
            double d = excess >= std::fabs(rf) ? rf : excess * sg;
            rf -= d;
            double start = axis ? t1_start_fy(s) : t1_start_fx(s);
            // Must run before the loop below, since restart_at still needs the old start, and that
            // loop moves it.
            restart_at(s, axis, start - d);
            for (t1_pathel* e = b; e != s; e = e->frwd) translate(e, axis, -d);
        }
    }
    return rb + rf;
}

namespace {

// A curve counts as short only if both controls are near its start too, so a small loop with
// distant controls is kept.
bool is_short(const t1_pathel* e, double min2)
{
    double x0 = t1_start_fx(e), y0 = t1_start_fy(e);
    auto near = [&](int i) {
        double dx = e->fx[i] - x0, dy = e->fy[i] - y0;
        return dx * dx + dy * dy <= min2;
    };
    if (e->type == 'C') return near(0) && near(1) && near(2);
    return near(2);
}

// Turns e into a straight curve with controls at 0.1 and 0.9 of its chord. The end point and the
// element before e must be final.
void chord_controls(t1_pathel* e)
{
    double x0 = t1_start_fx(e), y0 = t1_start_fy(e);
    e->type = 'C';
    e->fx[0] = x0 + (e->fx[2] - x0) * 0.1, e->fy[0] = y0 + (e->fy[2] - y0) * 0.1;
    e->fx[1] = x0 + (e->fx[2] - x0) * 0.9, e->fy[1] = y0 + (e->fy[2] - y0) * 0.9;
}

// Settles one short element (with the short ones beside it on its ring);
// returns the element to go on from in list order.
t1_pathel* settle_short(t1_glyph& g, t1_pathel* e, double minlen)
{
    double min2 = minlen * minlen;
    t1_pathel* first = e;
    t1_pathel* last = e;
    // The run grows both ways round the ring and may cross the moveto; the tests against first and
    // last stop it when the whole contour is short.
    int n = 1;
    while (last->frwd != first && is_short(last->frwd, min2)) last = last->frwd, ++n;
    while (first->bkwd != last && is_short(first->bkwd, min2)) first = first->bkwd, ++n;
    // Elements go in pairs from both ends until two or three remain: 7, 5, 3 or 6, 4, 2.
    while (n > 3) {
        t1_pathel* f2 = first->frwd;
        t1_pathel* l2 = last->bkwd;
        t1_free_element(first);
        t1_free_element(last);
        first = f2, last = l2, n -= 2;
    }
    if (n == 2) {
        t1_pathel* second = first->frwd;
        first->type = 'C';
        // Two elements become one curve with both controls on their joint: (0,0) to (0.5,0) to
        // (0.5,0.5) becomes a curve to (0.5,0.5) with its controls at (0.5,0).
        first->fx[0] = first->fx[1] = first->fx[2];
        first->fy[0] = first->fy[1] = first->fy[2];
        first->fx[2] = second->fx[2], first->fy[2] = second->fy[2];
        t1_free_element(second);
        t1_sync_moveto(first);
    } else if (n == 3) {
        t1_pathel* second = first->frwd;
        t1_pathel* third = second->frwd;
        first->type = 'C';
        // Of three elements, the middle one's midpoint stands for both controls, and the third
        // gives the end.
        first->fx[0] = first->fx[1] = (first->fx[2] + second->fx[2]) / 2;
        first->fy[0] = first->fy[1] = (first->fy[2] + second->fy[2]) / 2;
        first->fx[2] = third->fx[2], first->fy[2] = third->fy[2];
        t1_free_element(second);
        t1_free_element(third);
        t1_sync_moveto(first);
    }
    e = first;
    if (!is_short(e, min2)) {
        if (e->type == 'C') {
            double x0 = t1_start_fx(e), y0 = t1_start_fy(e);
            // True when the first control does not overshoot start or end on either axis.
            // Otherwise the curve doubles back and is replaced by straight curves: two that meet
            // at the control if both arms are long enough, else one.
            bool keeps = t1_fsign(e->fx[2] - e->fx[0]) * t1_fsign(e->fx[0] - x0) >= 0 &&
                         t1_fsign(e->fy[2] - e->fy[0]) * t1_fsign(e->fy[0] - y0) >= 0;
            if (!keeps) {
                double ax = e->fx[0] - x0, ay = e->fy[0] - y0;
                double bx = e->fx[0] - e->fx[2], by = e->fy[0] - e->fy[2];
                if (ax * ax + ay * ay > min2 && bx * bx + by * by > min2) {
                    t1_pathel* n2 = t1_new_element(g, 'C', true);
                    if (n2) {
                        n2->fx[2] = e->fx[2], n2->fy[2] = e->fy[2];
                        e->fx[2] = e->fx[0], e->fy[2] = e->fy[0];
                        // Linked before chord_controls, which reads n2's start from the element
                        // before it.
                        t1_insert_after(e, n2);
                        chord_controls(n2);
                    }
                }
                chord_controls(e);
            }
        }
        return e->next;
    }
    if (e->frwd == e) return t1_free_element(e);
    for (int axis = 0; axis < 2; ++axis) {
        // Tries to pull e's two ends together so that removing it leaves no jump. What remains on
        // an axis is taken up by the next element, whose controls are rescaled for starting where
        // e starts.
        double left = t1_shift_joint(e, e, axis, extent(e, axis));
        t1_pathel* nx = e->frwd;
        if (left != 0 && coord(nx, axis)[2] != coord(e, axis)[2]) {
            double start = axis ? t1_start_fy(e) : t1_start_fx(e);
            restart_at(nx, axis, start);
        }
    }
    return t1_free_element(e);
}

}  // namespace

void t1_del_small(t1_glyph& g, double minlen)
{
    double min2 = minlen * minlen;
    for (t1_pathel* e = g.first; e;) {
        // settle_short may free e and its neighbours, so the walk goes on from the element it
        // returns. Integer elements are passed over.
        if (is_draw(e) && el_float(e) && is_short(e, min2)) e = settle_short(g, e, minlen);
        else e = e->next;
    }
}

namespace {
double fslope(double dx, double dy, double zero_dy)
{
    // Slopes here are |dx| / |dy|: small means steep, large means flat. The caller chooses the
    // value for a horizontal direction.
    return dy == 0 ? zero_dy : std::fabs(dx) / std::fabs(dy);
}
double tiny0(double v) { return std::fabs(v) < 1e-15 ? 0 : v; }
}  // namespace

// The low digit classes the start tangent against the chord: 1 equal, 2 steeper, 0 flatter. The
// high digit classes the end: 0x10 equal, 0x20 flatter, 0 steeper. From (0,0) with controls (0,5)
// and (5,10) to (10,10), the chord slope is 1, the start 0 and the end 1e20, which gives 0x22.
uint8_t t1_curve_dir(const t1_pathel* c)
{
    double x0 = t1_start_fx(c), y0 = t1_start_fy(c);
    const double* x = c->fx;
    const double* y = c->fy;
    double mdx = tiny0(x[2] - x0), mdy = tiny0(y[2] - y0);
    double m = fslope(mdx, mdy, mdx != 0 ? 100000 : 1);
    auto side = [&](double ax, double ay, double bx, double by, double px, double py) {
        // ax, ay: the near control; bx, by: the far one; px, py: the end point.
        double dx = tiny0(ax - px), dy = tiny0(ay - py);
        // If the near control lies on the end point it gives no direction, so the far control is
        // used, and failing that the chord.
        if (dy != 0) return std::fabs(dx) / std::fabs(dy);
        if (dx != 0) return 1e20;
        dx = tiny0(bx - px), dy = tiny0(by - py);
        if (dy != 0) return std::fabs(dx) / std::fabs(dy);
        return dx == 0 ? m : 100000.0;
    };
    double f = side(x[0], y[0], x[1], y[1], x0, y0);
    double r = side(x[1], y[1], x[0], y[0], x[2], y[2]);
    uint8_t d = std::fabs(f - m) < 1e-4 ? 1 : (m > f ? 2 : 0);
    d |= std::fabs(r - m) < 1e-4 ? 0x10 : (r > m ? 0x20 : 0);
    return d;
}

// Gives a rounded curve a usable tangent where one control fell on its own end point. That control
// moves towards the other one, which itself gives way by an eighth. Slopes are compared by
// cross-multiplication in 64 bits, so no division is needed.
void t1_fix_curve_ends(t1_pathel* c)
{
    int32_t* x = c->ix;
    int32_t* y = c->iy;
    int64_t x0 = t1_start_ix(c), y0 = t1_start_iy(c);
    int64_t X = std::llabs(x[2] - x0), Y = std::llabs(y[2] - y0);
    auto A = [](int64_t v) { return v < 0 ? -v : v; };
    auto eq = [&](int i, int64_t px, int64_t py) { return x[i] == px && y[i] == py; };
    auto eq12 = [&](int i, int j) { return x[i] == x[j] && y[i] == y[j]; };
    if (eq(0, x0, y0) && !eq(1, x0, y0) && !eq12(1, 2)) {
        int64_t ax = A(x[1] - x0), ay = A(y[1] - y0);
        // Up to 3 units away the other control is copied, up to 7 the halfway point is used,
        // beyond that a quarter: with the start at (0,0) and the other control at (20,8), this one
        // goes to (5,2).
        if (ax <= 3 && ay <= 3) x[0] = x[1], y[0] = y[1];
        else if (ax <= 7 && ay <= 7) x[0] = (int32_t)(x0 + (x[1] - x0) / 2), y[0] = (int32_t)(y0 + (y[1] - y0) / 2);
        else x[0] = (int32_t)(x0 + (x[1] - x0) / 4), y[0] = (int32_t)(y0 + (y[1] - y0) / 4);
        // Integer division can push the new control across the chord direction; a step of one unit
        // brings it back towards the side of the other control.
        if (X * A(y[1] - y0) < Y * A(x[1] - x0)) {
            if (Y * A(x[0] - x0) < X * A(y[0] - y0)) x[0] += t1_isign(x[1] - x0);
        } else if (X * A(y[0] - y0) < Y * A(x[0] - x0)) {
            y[0] += t1_isign(y[1] - y0);
        }
        int64_t ox = A(x[2] - x[1]), oy = A(y[2] - y[1]);
        x[1] += (x[2] - x[1]) / 8;
        y[1] += (y[2] - y[1]) / 8;
        int64_t u = Y * A(x[2] - x[1]), v = X * A(y[2] - y[1]);
        if (X * oy < Y * ox) {
            if (u < v) y[1] -= t1_isign(y[2] - y[1]);
        } else if (v < u) {
            x[1] -= t1_isign(x[2] - x[1]);
        }
    } else if (eq12(1, 2) && !eq(0, x0, y0) && !eq12(0, 2)) {
        // The mirror case: the second control lies on the end point and is moved towards the
        // first.
        int64_t ax = A(x[0] - x[2]), ay = A(y[0] - y[2]);
        if (ax <= 3 && ay <= 3) x[1] = x[0], y[1] = y[0];
        else if (ax <= 7 && ay <= 7) x[1] = x[2] + (x[0] - x[2]) / 2, y[1] = y[2] + (y[0] - y[2]) / 2;
        else x[1] = x[2] + (x[0] - x[2]) / 4, y[1] = y[2] + (y[0] - y[2]) / 4;
        if (X * A(y[0] - y[2]) < Y * A(x[0] - x[2])) {
            if (Y * A(x[1] - x[2]) < X * A(y[1] - y[2])) x[1] += t1_isign(x[0] - x[2]);
        } else if (X * A(y[1] - y[2]) < Y * A(x[1] - x[2])) {
            y[1] += t1_isign(y[0] - y[2]);
        }
        int64_t ox = A(x0 - x[0]), oy = A(y0 - y[0]);
        x[0] = (int32_t)(x[0] + (x0 - x[0]) / 8);
        y[0] = (int32_t)(y[0] + (y0 - y[0]) / 8);
        int64_t u = Y * A(x0 - x[0]), v = X * A(y0 - y[0]);
        if (X * oy < Y * ox) {
            if (u < v) y[0] -= t1_isign(y0 - y[0]);
        } else if (v < u) {
            x[0] -= t1_isign(x0 - x[0]);
        }
    }
    bool on_ends = (eq(0, x0, y0) && (eq(1, x0, y0) || eq12(1, 2))) || (eq12(0, 2) && eq12(1, 2));
    if (on_ends) {
        // With both controls on end points the curve is straight. It becomes a line if it spans
        // more than 2 units on both axes; otherwise it stays a curve with its controls swapped to
        // the opposite ends, a form that a second call leaves alone when the ends differ.
        if (X > 2 && Y > 2) {
            c->type = 'L';
            x[0] = x[1] = x[2];
            y[0] = y[1] = y[2];
        } else {
            x[0] = x[2], y[0] = y[2];
            x[1] = (int32_t)x0, y[1] = (int32_t)y0;
        }
    }
}

namespace {
double islope(int64_t dx, int64_t dy)
{
    if (dy == 0) return dx != 0 ? 100000.0 : 1.0;
    return (double)std::llabs(dx) / (double)std::llabs(dy);
}

// Keeps the rounded tangents on the side of the chord where they were.
void tangent_sides(t1_pathel* c)
{
    int32_t* x = c->ix;
    int32_t* y = c->iy;
    int64_t x0 = t1_start_ix(c), y0 = t1_start_iy(c);
    int sx = t1_isign(x[2] - x0), sy = t1_isign(y[2] - y0);
    double ms = islope(x[2] - x0, y[2] - y0);
    // Classes 1 and 0x10, a tangent along the chord, match none of the tests below and are left as
    // rounded.
    int fc = c->dir & 0x0F, rc = c->dir & 0xF0;
    // Each move brings a control point nearer an end or the other control
    // point, so the loop ends; the bound is a guard only.
    for (int guard = 0; guard < 100000; ++guard) {
        bool changed = false;
        double fs = islope(x[0] - x0, y[0] - y0);
        if (fc == 2 && fs > ms) {
            // With chord slope 1, start (0,0), a steep class and controls at (2,1) and (8,10), the
            // slope 2 is too flat; the first control goes to (1,2), slope 0.5, and the loop ends.
            // The sign tests keep it from passing the start or the other control.
            if (sx * (x[0] - x0) >= 1) x[0] -= sx, changed = true;
            if (sy * (y[1] - y[0]) > 0) y[0] += sy, changed = true;
        }
        fs = islope(x[0] - x0, y[0] - y0);
        if (fc == 0 && fs < ms) {
            if (sx * (x[1] - x[0]) > 0) x[0] += sx, changed = true;
            if (sy * (y[0] - y0) > 0) y[0] -= sy, changed = true;
        }
        double rs = islope(x[2] - x[1], y[2] - y[1]);
        if (rc == 0x20 && rs < ms) {
            if (sx * (x[1] - x[0]) > 0) x[1] -= sx, changed = true;
            if (sy * (y[2] - y[1]) > 0) y[1] += sy, changed = true;
        }
        rs = islope(x[2] - x[1], y[2] - y[1]);
        if (rc == 0 && rs > ms) {
            if (sx * (x[2] - x[1]) > 0) x[1] += sx, changed = true;
            if (sy * (y[1] - y[0]) > 0) y[1] -= sy, changed = true;
        }
        if (!changed) break;
    }
}
}  // namespace

// Turns a floating-point glyph into an integer one. Failures are found before any point is
// rounded, so on -1 the glyph is still marked as floating-point, though short elements may already
// be gone.
int t1_path_to_int(t1_glyph& g)
{
    t1_del_small(g, 1.0);
    if (t1_path_check(g.first) < 0) return -1;
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (!el_float(e)) return -1;
        // The tangent side is recorded at full precision, for tangent_sides to compare with the
        // rounded points.
        if (e->type == 'C') e->dir = t1_curve_dir(e);
    }
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (e->type == 'C') {
            for (int i = 0; i < 3; ++i) e->ix[i] = t1_round(e->fx[i]), e->iy[i] = t1_round(e->fy[i]);
        } else {
            int32_t x = t1_round(e->fx[2]), y = t1_round(e->fy[2]);
            for (int i = 0; i < 3; ++i) e->ix[i] = x, e->iy[i] = y;
        }
    }
    // The curves are fixed once every start point is an integer.
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (e->type != 'C') continue;
        t1_fix_curve_ends(e);
        // Checked again because t1_fix_curve_ends can turn a curve into a line.
        if (e->type != 'C') continue;
        tangent_sides(e);
        // tangent_sides can move a control onto an end point, so the ends are repaired once more.
        t1_fix_curve_ends(e);
    }
    for (t1_pathel* e = g.first; e; e = e->next) e->flags &= (uint8_t)~T1_EF_FLOAT;
    g.flags &= (int16_t)~T1_GF_FLOAT;
    return 0;
}

// Reverses contours in place, reusing their elements: each takes its old start as its new end,
// then list and ring are linked backwards. M(0,0) L(4,0) L(4,3) L(0,0) becomes M(0,0) L(4,3)
// L(4,0) L(0,0). A moveto with nothing drawn after it is skipped.
static int ol_reverse_paths(t1_pathel* first, t1_pathel* stop)
{
    std::vector<t1_pathel*> d;
    for (t1_pathel* e = first; e && e != stop; e = e->next) {
        if (is_draw(e) && !e->prev) return -1;
        if (e->type != 'M' || !is_draw(e->next)) continue;
        t1_pathel* m = e;
        t1_glyph& g = *m->glyph;
        d.clear();
        // Memory is needed only here, before the contour is changed, so a failed allocation never
        // leaves one half reversed.
        for (t1_pathel* p = m->next; is_draw(p); p = p->next) d.push_back(p);
        t1_pathel* after = d.back()->next;
        bool was_open = g.open_contour == d.front();
        double pfx = m->fx[2], pfy = m->fy[2];
        int32_t pix = m->ix[2], piy = m->iy[2];
        for (t1_pathel* p : d) {
            double sfx = p->fx[2], sfy = p->fy[2];
            int32_t six = p->ix[2], siy = p->iy[2];
            std::swap(p->fx[0], p->fx[1]), std::swap(p->fy[0], p->fy[1]);
            std::swap(p->ix[0], p->ix[1]), std::swap(p->iy[0], p->iy[1]);
            p->fx[2] = pfx, p->fy[2] = pfy, p->ix[2] = pix, p->iy[2] = piy;
            if (p->type == 'L') {
                for (int i = 0; i < 2; ++i) p->fx[i] = pfx, p->fy[i] = pfy, p->ix[i] = pix, p->iy[i] = piy;
            }
            pfx = sfx, pfy = sfy, pix = six, piy = siy;
        }
        // The new path starts where the old one ended.
        for (int i = 0; i < 3; ++i) m->fx[i] = pfx, m->fy[i] = pfy, m->ix[i] = pix, m->iy[i] = piy;
        size_t n = d.size();
        t1_pathel* prev = m;
        for (size_t i = n; i-- > 0;) {
            t1_pathel* p = d[i];
            prev->next = p;
            p->prev = prev;
            // d is in the old order, so the ring successor of d[i] is d[i - 1], wrapping at 0.
            p->frwd = d[i == 0 ? n - 1 : i - 1];
            p->bkwd = d[i + 1 == n ? 0 : i + 1];
            prev = p;
        }
        prev->next = after;
        if (after) after->prev = prev;
        else g.last = prev;
        if (was_open) g.open_contour = d.back();
        // Continues after the contour just reversed, so stop is noticed only if it does not lie
        // inside one.
        e = prev;
    }
    return 0;
}

int t1_reverse_glyph(t1_glyph& g) { return t1_reverse_paths(g.first, nullptr); }

// Turns an allocation failure into -1; contours reversed before it stay reversed.
int t1_reverse_paths(t1_pathel* first, t1_pathel* stop)
{
    try {
        return ol_reverse_paths(first, stop);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

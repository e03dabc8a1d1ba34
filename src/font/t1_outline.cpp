#include "font/t1_outline.h"

#include <cmath>
#include <new>

namespace {

bool el_float(const t1_pathel* e) { return (e->flags & T1_EF_FLOAT) != 0; }

void set_end_f(t1_pathel* e, double x, double y)
{
    e->fx[2] = x;
    e->fy[2] = y;
}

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
    if (g.open_contour == e) g.open_contour = nullptr;
    e->next = e->prev = nullptr;
}

void unlink_ring(t1_pathel* e)
{
    if (!e->frwd) return;
    t1_glyph& g = *e->glyph;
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
void destroy(t1_pathel* e)
{
    delete e->join;
    delete e;
}
}  // namespace

int32_t t1_round(double v)
{
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return INT32_MIN;
    return (int32_t)r;
}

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
    o.first = o.last = o.open_contour = nullptr;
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

t1_pathel* t1_new_element(t1_glyph& g, char type, bool is_float)
{
    t1_pathel* e = new (std::nothrow) t1_pathel;
    if (!e) return nullptr;
    e->glyph = &g;
    e->type = type;
    e->flags = is_float ? T1_EF_FLOAT : 0;
    return e;
}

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
    if (!g.last) return 0;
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

t1_pathel* t1_contour_moveto(t1_pathel* e)
{
    for (t1_pathel* p = e; p; p = p->prev)
        if (p->type == 'M') return p;
        else if (p->type == 'P' && p != e) return nullptr;
    return nullptr;
}

// ---- to be filled in ----
int t1_path_check(const t1_pathel*) { return 0; }
void t1_insert_after(t1_pathel*, t1_pathel*) {}
t1_pathel* t1_free_element(t1_pathel* e) { return e ? e->next : nullptr; }
void t1_sync_moveto(t1_pathel*) {}
int t1_close_paths(t1_glyph&) { return -1; }
void t1_del_small(t1_glyph&, double) {}
double t1_shift_joint(t1_pathel*, t1_pathel*, int, double amount) { return amount; }
uint8_t t1_curve_dir(const t1_pathel*) { return 0; }
int t1_path_to_int(t1_glyph&) { return -1; }
void t1_fix_curve_ends(t1_pathel*) {}
int t1_reverse_paths(t1_pathel*, t1_pathel*) { return -1; }
int t1_reverse_glyph(t1_glyph&) { return -1; }
double t1_start_fx(const t1_pathel* e) { return e->prev ? e->prev->fx[2] : 0; }
double t1_start_fy(const t1_pathel* e) { return e->prev ? e->prev->fy[2] : 0; }
int32_t t1_start_ix(const t1_pathel* e) { return e->prev ? e->prev->ix[2] : 0; }
int32_t t1_start_iy(const t1_pathel* e) { return e->prev ? e->prev->iy[2] : 0; }

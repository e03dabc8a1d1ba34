/*
 * Formats charstring operators as text lines and feeds each at once to t1_asm_line, which encodes
 * them. After the first refusal o.rc is -1 and later lines are not sent. The path functions take
 * deltas and keep the current point in t1_cs_out, from which t1_print_glyph works out the next
 * delta. t1_print_subrs has to run before t1_print_glyph for the same glyph, because it stores the
 * first_subr that the hint calls use.
 */
#include "font/t1_charstring.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

void cs_line(t1_cs_out& o, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void cs_line(t1_cs_out& o, const char* fmt, ...)
{
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (o.rc == 0 && t1_asm_line(o.w, buf) < 0) o.rc = -1;
}

// Stems are pairs of low and high edge, written as edge and width: 100 and 120 give 100 20 hstem.
// Three flagged pairs become one stem3; with fewer than six values left, single stems are written.
void cs_stems(t1_cs_out& o, const std::vector<t1_stem>& s, char dir)
{
    for (size_t i = 0; i + 1 < s.size();) {
        if ((s[i].flags & T1_ST_3) && i + 5 < s.size()) {
            cs_line(o, "%d %d %d %d %d %d %cstem3\n", s[i].value, s[i + 1].value - s[i].value, s[i + 2].value,
                    s[i + 3].value - s[i + 2].value, s[i + 4].value, s[i + 5].value - s[i + 4].value, dir);
            i += 6;
        } else {
            cs_line(o, "%d %d %cstem\n", s[i].value, s[i + 1].value - s[i].value, dir);
            i += 2;
        }
    }
}

}  // namespace

void t1_cs_moveto(t1_cs_out& o, int32_t dx, int32_t dy)
{
    o.x += dx, o.y += dy;
    if (o.opt.absolute) return cs_line(o, "%d %d amoveto\n", o.x, o.y);
    if (!o.opt.optimize) return cs_line(o, "%d %d rmoveto\n", dx, dy);
    if (dx == 0) cs_line(o, "%d vmoveto\n", dy);
    else if (dy == 0) cs_line(o, "%d hmoveto\n", dx);
    else cs_line(o, "%d %d rmoveto\n", dx, dy);
}

void t1_cs_lineto(t1_cs_out& o, int32_t dx, int32_t dy)
{
    o.x += dx, o.y += dy;
    if (o.opt.absolute) return cs_line(o, "%d %d alineto\n", o.x, o.y);
    if (!o.opt.optimize) return cs_line(o, "%d %d rlineto\n", dx, dy);
    // A line of no length is dropped, while a move is written even as 0 vmoveto.
    if (dx == 0 && dy == 0) return;
    if (dx == 0) cs_line(o, "%d vlineto\n", dy);
    else if (dy == 0) cs_line(o, "%d hlineto\n", dx);
    else cs_line(o, "%d %d rlineto\n", dx, dy);
}

void t1_cs_curveto(t1_cs_out& o, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t dx3, int32_t dy3)
{
    if (o.opt.absolute) {
        int32_t x1 = o.x + dx1, y1 = o.y + dy1, x2 = x1 + dx2, y2 = y1 + dy2;
        o.x = x2 + dx3, o.y = y2 + dy3;
        return cs_line(o, "%d %d %d %d %d %d arcurveto\n", x1, y1, x2, y2, o.x, o.y);
    }
    if (o.opt.optimize) {
        // A curve that keeps to one axis is a straight line. t1_cs_lineto moves the current point
        // itself, so these returns come before it is moved below.
        if (dx1 == 0 && dx2 == 0 && dx3 == 0) return t1_cs_lineto(o, 0, dy1 + dy2 + dy3);
        if (dy1 == 0 && dy2 == 0 && dy3 == 0) return t1_cs_lineto(o, dx1 + dx2 + dx3, 0);
    }
    o.x += dx1 + dx2 + dx3, o.y += dy1 + dy2 + dy3;
    if (o.opt.optimize && dy1 == 0 && dx3 == 0) cs_line(o, "%d %d %d %d hvcurveto\n", dx1, dx2, dy2, dy3);
    else if (o.opt.optimize && dx1 == 0 && dy3 == 0) cs_line(o, "%d %d %d %d vhcurveto\n", dy1, dx2, dy2, dx3);
    else cs_line(o, "%d %d %d %d %d %d rrcurveto\n", dx1, dy1, dx2, dy2, dx3, dy3);
}

int t1_print_subrs(t1_conv& cv, t1_writer& w, int idx, int first)
{
    t1_glyph& g = cv.glyphs[(size_t)idx];
    g.first_subr = first;
    if (!cv.opt.hints || !cv.opt.subst || g.ngroups == 0) return 0;
    t1_cs_out o{cv.opt, w};
    int from = 0;
    for (int i = 0; i < g.ngroups; ++i) {
        cs_line(o, "dup %d {\n", first + i);
        // group_ends holds running ends: with 2 and 5, group 0 takes stems 0 and 1, group 1 stems
        // 2 to 4.
        for (int k = from; k < g.group_ends[(size_t)i]; ++k) {
            const t1_subst_stem& s = g.sbstems[(size_t)k];
            cs_line(o, "\t%d %d %cstem\n", s.low, s.high - s.low, s.vertical ? 'v' : 'h');
        }
        from = g.group_ends[(size_t)i];
        cs_line(o, "\treturn\n");
        cs_line(o, "\t} NP\n");
    }
    return o.rc < 0 ? -1 : g.ngroups;
}

int t1_print_glyph(t1_conv& cv, t1_writer& w, int idx)
{
    t1_glyph& g = cv.glyphs[(size_t)idx];
    t1_cs_out o{cv.opt, w};
    cs_line(o, "/%s { \n", g.name.c_str());
    cs_line(o, "0 %d hsbw\n", g.scaled_width >= 10001 ? 1000 : g.scaled_width);
    cs_stems(o, g.hstems, 'h');
    cs_stems(o, g.vstems, 'v');
    bool subst = cv.opt.hints && cv.opt.subst && g.ngroups > 0;
    int last_group = -1;
    for (const t1_pathel* e = g.first; e && o.rc == 0; e = e->next) {
        // Hints are replaced before the element that needs them, and only when the group changes;
        // a negative group keeps those in force.
        if (subst && e->group >= 0 && e->group != last_group) {
            cs_line(o, "%d 4 callsubr\n", g.first_subr + e->group);
            last_group = e->group;
        }
        switch (e->type) {
        // Taking each delta from the rounded point already reached keeps rounding errors from
        // adding up along the contour.
        case 'M': t1_cs_moveto(o, e->ix[2] - o.x, e->iy[2] - o.y); break;
        case 'L': t1_cs_lineto(o, e->ix[2] - o.x, e->iy[2] - o.y); break;
        case 'C':
            t1_cs_curveto(o, e->ix[0] - o.x, e->iy[0] - o.y, e->ix[1] - e->ix[0], e->iy[1] - e->iy[0],
                          e->ix[2] - e->ix[1], e->iy[2] - e->iy[1]);
            break;
        case 'P': cs_line(o, "closepath\n"); break;
        default: break;
        }
    }
    cs_line(o, "endchar } ND\n");
    return o.rc;
}

/*
 * Produces the metrics text and the two adjustments behind it, advance widths and kerning pairs.
 * Width correction must follow the stem statistics, whose StdHW it uses as margin, and precede
 * kerning, which compensates for the widened glyphs. Pairs are stored with their left glyph, and
 * the writer prints them from there, with kern_total as the announced count.
 */
#include "font/t1_metrics.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace {

// Font units to output units, rounded half away from zero.
int32_t mt_round(const t1_conv& cv, double v)
{
    double s = cv.opt.transform ? cv.scale : 1.0;
    // The cast truncates towards zero, so half is added away from zero first: -25 at scale 0.5
    // becomes -13.
    double r = v <= 0 ? v * s - 0.5 : v * s + 0.5;
    return (int32_t)r;
}

void mt_append(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void mt_append(std::string& out, const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    out += buf;
}

}  // namespace

void t1_afm_char(const t1_conv& cv, std::string& out, int code, int idx)
{
    const t1_glyph& g = cv.glyphs[(size_t)idx];
    int32_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = cv.opt.transform ? mt_round(cv, g.box[i]) : g.box[i];
    mt_append(out, "C %d ; WX %d ; N %s ; B %d %d %d %d ;\n", code, g.scaled_width, g.name.c_str(), b[0], b[1],
              b[2], b[3]);
}

void t1_correct_width(t1_conv& cv)
{
    int32_t margin = cv.fh.std_hw >= 10 && cv.fh.std_hw <= 60 ? cv.fh.std_hw : 60;
    for (t1_glyph& g : cv.glyphs) {
        // Saved even for glyphs that are not corrected, so that the kerning adjustment comes out
        // as zero for them.
        g.old_width = g.scaled_width;
        if (!cv.opt.correct_width || !(g.flags & T1_GF_USED)) continue;
        int32_t maxx = -5000;
        for (const t1_pathel* e = g.first; e; e = e->next)
            if ((e->type == 'L' || e->type == 'C') && e->ix[2] > maxx) maxx = e->ix[2];
        if (g.scaled_width < maxx + margin) g.scaled_width = maxx + margin;
    }
}

// Pairs with a zero value, an index out of range or an unused glyph are ignored with 0; -1 means
// that memory ran out. For a repeated pair the first value stays.
int t1_add_kern(t1_conv& cv, int a, int b, int v)
{
    int n = (int)cv.glyphs.size();
    if (v == 0 || a < 0 || b < 0 || a >= n || b >= n) return 0;
    t1_glyph& ga = cv.glyphs[(size_t)a];
    if (!(ga.flags & T1_GF_USED) || !(cv.glyphs[(size_t)b].flags & T1_GF_USED)) return 0;
    size_t bytes = ((size_t)n + 7) / 8;
    if (cv.kern_marks.size() != bytes) {
        try {
            cv.kern_marks.assign(bytes, 0);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        cv.kern_owner = -1;
    }
    // The marks describe the partners of one left glyph at a time and are rebuilt from its list on
    // a change, so input grouped by left glyph is cheapest.
    if (cv.kern_owner != a) {
        std::fill(cv.kern_marks.begin(), cv.kern_marks.end(), 0);
        for (const t1_kern_pair& p : ga.kern) cv.kern_marks[(size_t)p.other / 8] |= (uint8_t)(1u << (p.other % 8));
        cv.kern_owner = a;
    }
    uint8_t bit = (uint8_t)(1u << (b % 8));
    if (cv.kern_marks[(size_t)b / 8] & bit) return 0;
    cv.kern_marks[(size_t)b / 8] |= bit;
    t1_kern_pair p;
    p.other = b;
    // Takes back what the correction added: a width raised from 520 to 540 turns a kern of -30
    // into -50 at scale 1.
    p.value = mt_round(cv, v) + ga.old_width - ga.scaled_width;
    try {
        if (ga.kern.size() == ga.kern.capacity()) ga.kern.reserve(ga.kern.size() + 8);
        ga.kern.push_back(p);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    ++cv.kern_total;
    return 0;
}

void t1_afm_kern(const t1_conv& cv, std::string& out)
{
    if (cv.kern_total == 0) return;
    out += "StartKernData\n";
    mt_append(out, "StartKernPairs %d\n", cv.kern_total);
    for (const t1_glyph& g : cv.glyphs) {
        if (!(g.flags & T1_GF_USED)) continue;
        for (const t1_kern_pair& p : g.kern)
            mt_append(out, "KPX %s %s %d\n", g.name.c_str(), cv.glyphs[(size_t)p.other].name.c_str(), p.value);
    }
    out += "EndKernPairs\n";
    out += "EndKernData\n";
}

void t1_reset_state(t1_conv& cv)
{
    cv.kern_total = 0;
    t1_free_kern_marks(cv);
}

void t1_free_kern_marks(t1_conv& cv)
{
    // Swapping with an empty vector releases the storage, which clear() need not do. A later
    // t1_add_kern rebuilds the marks.
    std::vector<uint8_t>().swap(cv.kern_marks);
    cv.kern_owner = -1;
}

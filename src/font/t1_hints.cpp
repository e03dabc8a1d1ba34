/*
 * Collects votes from the used glyphs into histograms and reads the font-wide hint values off
 * their peaks. The zone pass walks the integer outlines, counts each glyph's lowest and highest
 * point, smooths both counts and takes zones from them strongest first, clearing each one so that
 * the next search finds another. The stem pass needs the glyphs' stem lists filled beforehand and
 * counts widths the same way, once per direction. Results go to cv.fh, and the glyphs keep their
 * extremes.
 */
#include "font/t1_hints.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int HN_SMOOTH_LAST = 1976;  // last entry of a smoothed height histogram
constexpr int HN_WINDOW = 23;

void hn_add(uint16_t& c, int v)
{
    // Saturates instead of wrapping, since a wrapped counter would turn the most frequent value
    // into a rare one.
    c = (uint16_t)std::min(65535, (int)c + v);
}

void hn_smooth(const uint16_t* r, uint16_t* s)
{
    for (int i = 0; i < T1_HIST; ++i) s[i] = 0;
    for (int i = 0; i <= HN_SMOOTH_LAST; ++i) {
        int sum = 0;
        // Entry i sums the 24 raw counters from i upwards, so it weighs a zone whose bottom is i.
        // The last start, 1976, reaches exactly the last counter, 1999.
        for (int k = 0; k <= HN_WINDOW; ++k) sum += r[i + k];
        s[i] = (uint16_t)std::min(sum, 65535);
    }
}

}  // namespace

int t1_best_zone(uint16_t* s, const uint16_t* r, uint16_t* s2, int32_t pair[2])
{
    int m = 0, j0 = 0;
    for (int i = 0; i <= HN_SMOOTH_LAST; ++i)
        if (s[i] > m) m = s[i], j0 = i;
    if (m == 0) return 0;
    int j1 = j0;
    while (j1 + 1 <= HN_SMOOTH_LAST && s[j1 + 1] == m) ++j1;
    // Starts from the middle of the plateau of equal maxima, then trims empty ends. If all glyphs
    // end at height 700 (counter 1200), the plateau is 1177 to 1200, the window 1188 to 1211, and
    // the trimmed zone 700 to 700.
    int j = (j0 + j1) / 2, k = j + HN_WINDOW;
    int w = m;
    bool tie = (m & 1) != 0;
    for (;;) {
        while (j < k && r[j] == 0) ++j;
        while (k > j && r[k] == 0) --k;
        // Shrinking stops once the ends are less than 16 apart or more than a tenth of the
        // starting weight is gone. It also stops when the lighter end holds over a twentieth of
        // what remains.
        if (k - j < 16 || m < 10 * (m - w)) break;
        int left = r[j], right = r[k];
        // Equal ends are dropped alternately, so a symmetric zone shrinks evenly; the parity of m
        // picks the first side.
        if (left < right || (left == right && tie)) {
            if (w < 20 * left) break;
            w -= left, ++j, tie = false;
        } else {
            tie = true;
            if (w < 20 * right) break;
            w -= right, --k;
        }
    }
    pair[0] = j - 500;
    pair[1] = k - 500;
    // Smoothed entries up to 23 below the zone still include its counts, hence the wide margin
    // downwards. Clearing s2 as well keeps the same heights from being picked again out of the
    // other histogram.
    for (int i = std::max(0, j - 25); i <= std::min(T1_HIST - 1, k + 2); ++i) s[i] = s2[i] = 0;
    return w;
}

void t1_find_blues(t1_conv& cv)
{
    std::vector<uint16_t> angle(T1_HIST, 0), low(T1_HIST, 0), high(T1_HIST, 0);
    t1_font_hints& fh = cv.fh;
    int used = 0;
    for (t1_glyph& g : cv.glyphs) {
        if (!(g.flags & T1_GF_USED)) continue;
        ++used;
        // Out-of-range start values: a glyph without lines or curves keeps them and fails the
        // range checks below, so it votes for no height.
        g.lowest_y = 5000, g.highest_y = -5000;
        g.flat_bottom = g.flat_top = 0;
        for (t1_pathel* e = g.first; e; e = e->next) {
            if (e->type != 'L' && e->type != 'C') continue;
            int32_t x = e->ix[2], y = e->iy[2];
            int32_t x0 = t1_start_ix(e), y0 = t1_start_iy(e);
            if (e->type == 'L' && y == y0) {
                // At equal height a horizontal line wins over a curve or slanted line whichever
                // comes first, because only this branch accepts equality.
                if (y <= g.lowest_y) g.lowest_y = y, g.flat_bottom = 1;
                if (y >= g.highest_y) g.highest_y = y, g.flat_top = 1;
            } else {
                if (y < g.lowest_y) g.lowest_y = y, g.flat_bottom = 0;
                if (y > g.highest_y) g.highest_y = y, g.flat_top = 0;
            }
            fh.bbox[0] = std::min(fh.bbox[0], x);
            fh.bbox[1] = std::min(fh.bbox[1], y);
            fh.bbox[2] = std::max(fh.bbox[2], x);
            fh.bbox[3] = std::max(fh.bbox[3], y);
            if (e->type == 'L') {
                int64_t dx = x - x0, dy = y - y0;
                const double deg = 180 / std::acos(-1.0);
                // Both drawing directions of a stem give the same angle, negative when it leans
                // right. A line going 100 right and 500 up gives about -11.3 degrees, counter 386,
                // read back as -11.4. Its weight is (1 + 25) / 4 = 6, so long lines dominate.
                double a = dy >= 1 ? std::atan2((double)-dx, (double)dy) * deg
                                   : std::atan2((double)dx, (double)-dy) * deg;
                if (a > -45 && a < 45) {
                    int bin = (int)(10 * a + 500);
                    int64_t gain = ((dx / 100) * (dx / 100) + (dy / 100) * (dy / 100)) / 4;
                    if (bin >= 0 && bin < T1_HIST) hn_add(angle[bin], (int)std::min<int64_t>(gain, 65535));
                }
            }
        }
        if (g.lowest_y >= -500 && g.lowest_y <= 1499) hn_add(low[g.lowest_y + 500], 1);
        if (g.highest_y >= -500 && g.highest_y <= 1499) hn_add(high[g.highest_y + 500], 1);
    }
    if (fh.italic_angle == 0) {
        int best = 0, b = -1;
        for (int i = 0; i < T1_HIST; ++i)
            if (angle[i] > best) best = angle[i], b = i;
        if (b >= 0) fh.italic_angle = (b - 500) / 10.0;
    }
    std::vector<uint16_t> low_s(T1_HIST), high_s(T1_HIST);
    hn_smooth(low.data(), low_s.data());
    hn_smooth(high.data(), high_s.data());
    fh.nblues = fh.notherb = 0;
    int32_t pair[2];
    // The first BlueValues pair is a bottom zone and the later ones are top zones; remaining
    // bottom zones go to OtherBlues. Without a bottom zone both lists stay empty.
    if (t1_best_zone(low_s.data(), low.data(), high_s.data(), pair) == 0) return;
    fh.blue_values[0] = pair[0], fh.blue_values[1] = pair[1];
    fh.nblues = 2;
    while (fh.nblues < 14) {
        int w = t1_best_zone(high_s.data(), high.data(), low_s.data(), pair);
        // A zone must hold at least a twentieth of the used glyphs: with 200 of them, a weight of
        // 10.
        if (w == 0 || w * 20 < used) break;
        fh.blue_values[fh.nblues++] = pair[0];
        fh.blue_values[fh.nblues++] = pair[1];
    }
    while (fh.notherb < 10) {
        int w = t1_best_zone(low_s.data(), low.data(), high_s.data(), pair);
        if (w == 0 || w * 20 < used) break;
        fh.other_blues[fh.notherb++] = pair[0];
        fh.other_blues[fh.notherb++] = pair[1];
    }
}

int t1_stem_peaks(const uint16_t* hist, int32_t out[12], int32_t* first)
{
    std::vector<bool> masked(T1_HIST, false);
    int n = 0, prev = 0;
    int32_t found[12];
    while (n < 12) {
        int best = 0, at = -1;
        for (int i = 1; i <= 1998; ++i)
            if (!masked[i] && hist[i] > best) best = hist[i], at = i;
        // Each peak must reach half of the one before: 90, 50, 20 yields two peaks. Masking nine
        // counters either side keeps the spread of one width from counting as another.
        if (at < 0 || best == 0 || (n > 0 && best * 2 < prev)) break;
        found[n++] = at;
        prev = best;
        for (int i = std::max(0, at - 9); i <= std::min(T1_HIST - 1, at + 9); ++i) masked[i] = true;
    }
    *first = n ? found[0] : 0;
    // The strongest width is saved before this sort, which would lose its place.
    std::sort(found, found + n);
    for (int i = 0; i < 12; ++i) out[i] = i < n ? found[i] : 0;
    return n;
}

void t1_stem_stats(t1_conv& cv)
{
    for (int vertical = 0; vertical < 2; ++vertical) {
        std::vector<uint16_t> hist(T1_HIST, 0);
        for (const t1_glyph& g : cv.glyphs) {
            if (!(g.flags & T1_GF_USED)) continue;
            const std::vector<t1_stem>& st = vertical ? g.vstems : g.hstems;
            for (size_t i = 0; i + 1 < st.size(); i += 2) {
                if ((st[i].flags & T1_ST_END) || (st[i + 1].flags & T1_ST_END)) continue;
                int w = st[i + 1].value - st[i].value + 1;
                if (w < 1 || w > 1998 || (!vertical && w == 20)) continue;
                // Each stem votes 9 for its own width, falling to 1 at a distance of 8, so nearly
                // equal widths reinforce each other.
                hn_add(hist[w], 9);
                for (int d = 1; d <= 8; ++d) {
                    if (w - d >= 0) hn_add(hist[w - d], 9 - d);
                    if (w + d < T1_HIST) hn_add(hist[w + d], 9 - d);
                }
            }
        }
        if (vertical) t1_stem_peaks(hist.data(), cv.fh.stem_snap_v, &cv.fh.std_vw);
        else t1_stem_peaks(hist.data(), cv.fh.stem_snap_h, &cv.fh.std_hw);
    }
}

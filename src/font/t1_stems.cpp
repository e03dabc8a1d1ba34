/*
 * Finds the horizontal and vertical stem hints of an integer outline, and the groups of stems to
 * switch between along it when they do not all fit together. Lines, tangents and extrema become
 * edges, the font's alignment zones join the horizontal list as further edges, and both lists are
 * sorted by value, an order that marking, pairing and lookup rely on. An edge with T1_ST_UP is the
 * lower or left side of a stem and seeks its partner at a higher value. Pairing and substitution
 * work on indexes into the lists, so they run before t1_join_main_stems, which overwrites the
 * lists with the final pairs.
 */
#include "font/t1_stems.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

struct st_list {
    std::vector<t1_stem> v;
    // Stays set once an edge was refused; st_find_stems then leaves out substitution.
    bool overflow = false;
    void add(int value, int origin, t1_pathel* ge, int from, int to, int flags)
    {
        if ((int)v.size() >= T1_MAX_CANDIDATES) {
            overflow = true;
            return;
        }
        t1_stem s;
        s.value = (int16_t)value;
        s.origin = (int16_t)origin;
        s.ge = ge;
        // Ordered whatever the direction of the outline, because the overlap test and the
        // visibility sweep need from <= to.
        s.from = (int16_t)std::min(from, to);
        s.to = (int16_t)std::max(from, to);
        s.flags = (int16_t)flags;
        v.push_back(s);
    }
};

bool st_draw(const t1_pathel* e) { return e && (e->type == 'L' || e->type == 'C'); }

// The first direction point of e (its control point 1 when a curve, else
// its end) and the arrival point at its start (the element before: its
// control point 2 when a curve, else its start).
void st_first_dir(const t1_pathel* e, int32_t& x, int32_t& y)
{
    if (e->type == 'C') x = e->ix[0], y = e->iy[0];
    else x = e->ix[2], y = e->iy[2];
}

void st_arrival(const t1_pathel* e, int32_t& x, int32_t& y)
{
    const t1_pathel* p = e->bkwd;
    if (p->type == 'C') x = p->ix[1], y = p->iy[1];
    else x = t1_start_ix(p), y = t1_start_iy(p);
}

// Extremum edges at the end of e with (px, py) the point before the end.
void st_extrema(st_list& h, st_list& vv, t1_pathel* e, t1_pathel* nx, int32_t px, int32_t py, bool keep_h)
{
    int32_t x3 = e->ix[2], y3 = e->iy[2], nxp, nyp;
    st_first_dir(nx, nxp, nyp);
    // The end must lie strictly beyond both neighbouring points, so a level run on either side
    // does not count here. Leftward travel makes an up edge, as it does for horizontal lines; in
    // the other axis it is upward travel.
    if ((y3 > py && y3 > nyp) || (y3 < py && y3 < nyp)) {
        bool up = nxp < x3 || x3 < px;
        // An outline that runs out and back on one x has no width at its tip; keep_h lets curves
        // file that edge all the same.
        if (keep_h || !(x3 == px && nxp == x3)) h.add(y3, x3, nx, x3, x3, up ? 9 : 1);
    }
    if ((x3 > px && x3 > nxp) || (x3 < px && x3 < nxp)) {
        bool up = y3 < nyp || py < y3;
        if (!(y3 == py && nyp == y3)) vv.add(x3, y3, nx, y3, y3, up ? 9 : 1);
    }
}

// Each edge is filed under the joint it touches: value and origin are the coordinates of that
// point, and ge is the element starting there, which is e for its start and its successor for its
// end. t1_find_stem_at looks edges up by the same three, so they must be kept in step.
void st_candidates(t1_glyph& g, st_list& h, st_list& vv)
{
    for (t1_pathel* e = g.first; e; e = e->next) {
        if (!st_draw(e)) continue;
        t1_pathel* nx = e->frwd;
        int32_t x0 = t1_start_ix(e), y0 = t1_start_iy(e), x3 = e->ix[2], y3 = e->iy[2];
        int32_t nxp, nyp, ax, ay;
        st_first_dir(nx, nxp, nyp);
        st_arrival(e, ax, ay);
        if (e->type == 'L') {
            if (y3 == y0 && x3 != x0) {
                // A line from (100, 0) to (0, 0) gives value 0, span 0 to 100 and flags 10; drawn
                // the other way it gets flags 2.
                h.add(y0, x3, nx, x0, x3, x3 < x0 ? 10 : 2);
                // Where the outline turns off the line's level at either end, that end point is
                // also an edge for a vertical stem, with a span of a single point.
                if (ay != y0) vv.add(x0, y0, e, y0, y0, ay < y0 ? 9 : 1);
                if (nyp != y3) vv.add(x3, y3, nx, y3, y3, nyp > y3 ? 9 : 1);
            } else if (x3 == x0 && y3 != y0) {
                vv.add(x0, y3, nx, y0, y3, y0 < y3 ? 10 : 2);
                if (ax != x0) h.add(y0, x0, e, x0, x0, ax > x0 ? 9 : 1);
                if (nxp != x3) h.add(y3, x3, nx, x3, x3, nxp < x3 ? 9 : 1);
            }
            st_extrema(h, vv, e, nx, x0, y0, false);
            continue;
        }
        int32_t x1 = e->ix[0], y1 = e->iy[0], x2 = e->ix[1], y2 = e->iy[1];
        if (y1 == y0) {
            // The level part reaches toward the control point but leaves out its coordinate: x0 =
            // 0 and x1 = 30 span 0 to 29. A control point lying on the start gives no edge.
            if (x1 != x0) h.add(y0, x0, e, x1 < x0 ? x1 + 1 : x0, x1 < x0 ? x0 : x1 - 1, x1 < x0 ? 10 : 2);
        } else if (x1 == x0) {
            vv.add(x0, y0, e, y0 < y1 ? y0 : y1 + 1, y0 < y1 ? y1 - 1 : y0, y0 < y1 ? 10 : 2);
        }
        if (y2 == y3) {
            if (x2 != x3) h.add(y3, x3, nx, x3 < x2 ? x3 : x2 + 1, x3 < x2 ? x2 - 1 : x3, x3 < x2 ? 10 : 2);
        } else if (x2 == x3) {
            vv.add(x3, y3, nx, y2 < y3 ? y2 + 1 : y3, y2 < y3 ? y3 : y2 - 1, y2 < y3 ? 10 : 2);
        } else {
            // The end tangent is slanted, so only an extremum at the joint can give an edge,
            // judged from control point 2.
            st_extrema(h, vv, e, nx, x2, y2, true);
        }
    }
}

// Rank among edges of one value: low flag bits 2, 1 and 4 map to 0, 3 and 6.
int st_key(const t1_stem& s) { return (s.flags & 7) ^ 2; }

bool st_in(int v, int lo, int hi) { return v >= lo && v <= hi; }

void st_blue_marks(std::vector<t1_stem>& s, const t1_font_hints& fh)
{
    int n = (int)s.size();
    // Spreads the mark from one edge to others of its value, so that t1_join_main_stems can pass
    // over neighbours of the same direction as one run. Zone edges themselves are left unmarked.
    auto mark_value = [&](int idx, bool top) {
        int v = s[idx].value;
        if (top) {
            int hi = -1;
            for (int i = 0; i < n; ++i)
                if (s[i].value == v && !(s[i].flags & T1_ST_ZONE)) hi = i;
            for (int i = 0; i <= hi; ++i)
                if (s[i].value == v && !(s[i].flags & (T1_ST_ZONE | T1_ST_UP))) s[i].flags |= T1_ST_BLUE;
            if (hi >= 0) s[hi].flags |= T1_ST_BLUE;
        } else {
            int lo = -1;
            for (int i = 0; i < n; ++i)
                if (s[i].value == v && !(s[i].flags & T1_ST_ZONE)) {
                    lo = i;
                    break;
                }
            if (lo < 0) return;
            s[lo].flags |= T1_ST_BLUE;
            for (int i = lo + 1; i < n; ++i)
                if (s[i].value == v && (s[i].flags & T1_ST_UP) && !(s[i].flags & T1_ST_ZONE))
                    s[i].flags |= T1_ST_BLUE;
        }
    };
    // The first pair of blue_values is a bottom zone and is handled further down, so top zones
    // start at index 2. The search descends from the highest value, and the first down edge that
    // is neither an end nor a zone decides, hit or miss.
    for (int z = 2; z + 1 < fh.nblues; z += 2) {
        for (int i = n - 1; i >= 0; --i) {
            if (s[i].flags & (T1_ST_END | T1_ST_ZONE | T1_ST_UP)) continue;
            if (st_in(s[i].value, fh.blue_values[z], fh.blue_values[z + 1])) mark_value(i, true);
            break;
        }
    }
    // The mirror image for bottom zones: the lowest up edge that is neither an end nor a zone
    // decides.
    auto bottom = [&](int lo, int hi) {
        for (int i = 0; i < n; ++i) {
            if (!(s[i].flags & T1_ST_UP) || (s[i].flags & (T1_ST_END | T1_ST_ZONE))) continue;
            if (st_in(s[i].value, lo, hi)) mark_value(i, false);
            break;
        }
    };
    if (fh.nblues >= 2) bottom(fh.blue_values[0], fh.blue_values[1]);
    for (int z = 0; z + 1 < fh.notherb; z += 2) bottom(fh.other_blues[z], fh.other_blues[z + 1]);
}

// Strength of a pair: 1 when either edge is an end, 3 when at least one is flat, else 2. The end
// test comes first, so a flat edge facing an end still gives 1.
int st_class(const t1_stem& a, const t1_stem& b)
{
    if ((a.flags | b.flags) & T1_ST_END) return 1;
    if ((a.flags | b.flags) & T1_ST_FLAT) return 3;
    return 2;
}

}  // namespace

// At equal values down edges precede up edges, and their ranks are mirrored: down edges run 2, 1,
// 4 in their low bits and up edges 4, 1, 2. Edges that tie keep the order in which the outline
// gave them.
void t1_sort_stems(t1_stem* s, int n)
{
    std::stable_sort(s, s + n, [](const t1_stem& a, const t1_stem& b) {
        if (a.value != b.value) return a.value < b.value;
        bool ua = (a.flags & T1_ST_UP) != 0, ub = (b.flags & T1_ST_UP) != 0;
        if (ua != ub) return !ua;
        return ua ? st_key(a) > st_key(b) : st_key(a) < st_key(b);
    });
}

// Sweeps upward from each up edge and records the down edges it can see. vis holds the parts of
// its span not yet hidden by edges in between, and the sweep ends when none are left. s must be
// sorted.
void t1_pair_stems(const t1_stem* s, int16_t* partner, int n)
{
    std::vector<std::vector<int16_t>> above(n), below(n);
    for (int i = 0; i < n; ++i) {
        partner[i] = -1;
        if ((s[i].flags & T1_ST_ZONE) || !(s[i].flags & T1_ST_UP)) continue;
        std::vector<std::pair<int, int>> vis{{s[i].from, s[i].to}};
        for (int j = i + 1; j < n && !vis.empty(); ++j) {
            // Zones and edges of the same value neither hide anything nor serve as partners.
            if (s[j].value == s[i].value || (s[j].flags & T1_ST_ZONE)) continue;
            int a = s[j].from, b = s[j].to;
            bool hid = false;
            std::vector<std::pair<int, int>> next;
            for (auto& iv : vis) {
                if (b < iv.first || a > iv.second) {
                    next.push_back(iv);
                    continue;
                }
                hid = true;
                // An edge spanning 30 to 50 cuts a visible 0 to 100 into 0 to 29 and 51 to 100.
                if (a > iv.first) next.push_back({iv.first, a - 1});
                if (b < iv.second) next.push_back({b + 1, iv.second});
            }
            vis.swap(next);
            // An up edge hides what lies above it but is no partner. A down edge is noted on both
            // sides because it makes its own choice later, and the two choices need not agree.
            if (hid && !(s[j].flags & T1_ST_UP)) {
                above[i].push_back((int16_t)j);
                below[j].push_back((int16_t)i);
            }
        }
    }
    // Candidates must come nearest first. A farther one wins only with a higher class, and only if
    // the current class is 1, its distance is under 20 or it is at most twice as far: from class 2
    // at 30, class 3 takes over at 60 but not at 61.
    auto choose = [&](int i, std::vector<int16_t>& cands) {
        int cur = -1, cc = 0;
        for (int16_t j : cands) {
            int c = st_class(s[i], s[j]);
            if (cur < 0) {
                cur = j, cc = c;
                continue;
            }
            if (c <= cc) continue;
            int dn = std::abs(s[j].value - s[i].value), dc = std::abs(s[cur].value - s[i].value);
            if (cc == 1 || dn < 20 || 2 * dc >= dn) cur = j, cc = c;
        }
        return cur;
    };
    for (int i = 0; i < n; ++i) {
        if (s[i].flags & T1_ST_ZONE) continue;
        std::vector<int16_t>& c = (s[i].flags & T1_ST_UP) ? above[i] : below[i];
        // The list was filled with rising indexes; reversing it puts the nearest edge first, as
        // choose expects.
        if (!(s[i].flags & T1_ST_UP)) std::sort(c.begin(), c.end(), std::greater<int16_t>());
        int p = choose(i, c);
        // A blue edge left alone becomes its own partner, which st_make reads as a ghost; -1 means
        // no stem at all.
        if (p < 0 && (s[i].flags & T1_ST_BLUE)) p = i;
        partner[i] = (int16_t)p;
    }
}

// Returns the best edge filed under this joint, or the best passed in when nothing beats it. A
// best of 0 or more must have a partner, since the comparisons index through it.
int t1_find_stem_at(int value, int origin, const t1_pathel* ge, const t1_stem* s, const int16_t* partner,
                    int n, int best)
{
    // Binary search for the first edge of this value, so s must be sorted by value.
    int lo = 0, hi = n;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (s[mid].value < value) lo = mid + 1;
        else hi = mid;
    }
    auto noend = [&](int i) { return !((s[i].flags | s[partner[i]].flags) & T1_ST_END); };
    auto width = [&](int i) { return std::abs(s[partner[i]].value - s[i].value); };
    for (int i = lo; i < n && s[i].value == value; ++i) {
        if (s[i].origin != origin || s[i].ge != ge || partner[i] < 0) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        bool nb = noend(i), cb = noend(best);
        if (nb != cb) {
            if (nb) best = i;
            continue;
        }
        // Width 0 means a ghost, which yields to a real stem; between real stems the narrower
        // wins.
        if (width(best) == 0 || (width(i) != 0 && width(i) < width(best))) best = i;
    }
    return best;
}

namespace {

struct st_pair {
    t1_stem lo, hi;
    int cls = 0;
};

// Both ends are inclusive, so spans that share a single point overlap.
bool st_overlap(const t1_stem& a, const t1_stem& b) { return a.from <= b.to && b.from <= a.to; }

bool st_is_bottom_zone(const t1_stem& s) { return (s.flags & T1_ST_ZONE) && !(s.flags & T1_ST_TOPZONE); }
bool st_is_top_zone(const t1_stem& s) { return (s.flags & T1_ST_ZONE) && (s.flags & T1_ST_TOPZONE); }

// Preference among partners of a blue edge: two flat non-end edges at
// once, else the first without an end edge, else the first.
int st_pick(const std::vector<int>& order, const t1_stem& edge, const std::vector<t1_stem>& s)
{
    int noend = -1, any = -1;
    for (int k : order) {
        const t1_stem& u = s[k];
        bool fl = (u.flags & T1_ST_FLAT) && (edge.flags & T1_ST_FLAT) && !((u.flags | edge.flags) & T1_ST_END);
        if (fl) return k;
        if (noend < 0 && !((u.flags | edge.flags) & T1_ST_END)) noend = k;
        if (any < 0) any = k;
    }
    return noend >= 0 ? noend : any;
}

void st_write(std::vector<st_pair>& out, const t1_stem& lo, const t1_stem& hi, int cls)
{
    st_pair p;
    p.lo = lo, p.hi = hi, p.cls = cls;
    out.push_back(p);
}

// Horizontal ghosts and pairs across both kinds of zone boundary.
void st_zone_fix(std::vector<st_pair>& out, const t1_font_hints& fh)
{
    for (size_t i = 0; i < out.size(); ++i) {
        st_pair& p = out[i];
        bool lb = (p.lo.flags & T1_ST_BLUE) != 0, hb = (p.hi.flags & T1_ST_BLUE) != 0;
        // A pair of zero width grows to 20 on the side away from its blue edge, or stops 2 short
        // of a neighbouring pair closer than 22. A blue lower edge at 700 with the next pair
        // starting at 710 becomes 700 to 708.
        if (p.lo.value == p.hi.value && lb != hb) {
            if (lb) {  // the upper edge moves up
                int lim = p.hi.value + 20;
                if (i + 1 < out.size() && out[i + 1].lo.value - p.hi.value < 22) lim = out[i + 1].lo.value - 2;
                p.hi.value = (int16_t)std::max<int>(p.hi.value, lim);
            } else {
                int lim = p.lo.value - 20;
                if (i > 0 && p.lo.value - out[i - 1].hi.value < 22) lim = out[i - 1].hi.value + 2;
                p.lo.value = (int16_t)std::min<int>(p.lo.value, lim);
            }
            continue;
        }
        int bz = 0x7fff, tz = -0x8000;
        auto inside = [&](int v) { return v > p.lo.value && v < p.hi.value; };
        if (fh.nblues >= 2 && inside(fh.blue_values[1])) bz = fh.blue_values[1];
        for (int k = 0; k < fh.notherb; ++k)
            if (inside(fh.other_blues[k])) bz = std::min(bz, fh.other_blues[k]);
        for (int k = 2; k < fh.nblues; ++k)
            if (inside(fh.blue_values[k])) tz = std::max(tz, fh.blue_values[k]);
        if (bz == 0x7fff || tz == -0x8000) continue;
        // Boundaries of both kinds lie strictly inside, so the pair is cut into a short stem at
        // each end. For -10 to 710 with boundaries at 0 and 700 the results are -10 to -2 and 702
        // to 710. The copy is taken before p is cut.
        st_pair top = p;
        int lo_hi = p.lo.value + 20;
        if (bz - p.lo.value < 22) lo_hi = bz - 2;
        int hi_lo = p.hi.value - 20;
        if (p.hi.value - tz < 22) hi_lo = tz + 2;
        p.hi = p.lo;
        p.hi.value = (int16_t)std::max<int>(p.lo.value, lo_hi);
        p.hi.flags &= (int16_t)~T1_ST_BLUE;
        top.lo = top.hi;
        top.lo.value = (int16_t)std::min<int>(top.hi.value, hi_lo);
        top.lo.flags &= (int16_t)~T1_ST_BLUE;
        // Inserting can move the elements, so the reference p must not be used after this; the
        // extra step passes over the new pair.
        out.insert(out.begin() + (long)i + 1, top);
        ++i;
    }
}

void st_stem3(std::vector<st_pair>& out, bool horizontal)
{
    for (size_t i = 0; i + 2 < out.size();) {
        st_pair& a = out[i];
        st_pair& b = out[i + 1];
        st_pair& c = out[i + 2];
        int w1 = a.hi.value - a.lo.value, w2 = b.hi.value - b.lo.value, w3 = c.hi.value - c.lo.value;
        int c1 = a.hi.value + a.lo.value, c2 = b.hi.value + b.lo.value, c3 = c.hi.value + c.lo.value;
        // L is 0 when the three centres are evenly spaced, and d is 0 when the outer widths agree.
        // Stems 0 to 20, 50 to 70 and 100 to 121 give L = 1 and d = 1; the top edge then drops to
        // 120 and both become 0.
        int L = c1 + c3 - 2 * c2, d = w3 - w1;
        if (!(5 * std::abs(std::abs(L) - std::abs(d)) < w2 && 20 * std::abs(d) < w1 + w3)) {
            ++i;
            continue;
        }
        st_pair* wide = d > 0 ? &c : &a;
        t1_stem* mv = L < 1 ? &wide->lo : &wide->hi;
        t1_stem* mid = nullptr;
        int Lp = 0;
        if (horizontal && d != 0 && (mv->flags & T1_ST_BLUE)) {
            ++i;
            continue;
        }
        if (d != 0) {
            if (mv == &wide->lo) mv->value = (int16_t)(mv->value + std::abs(d));
            else mv->value = (int16_t)(mv->value - std::abs(d));
        }
        c1 = a.hi.value + a.lo.value, c2 = b.hi.value + b.lo.value, c3 = c.hi.value + c.lo.value;
        Lp = c1 + c3 - 2 * c2;
        mid = Lp < 1 ? &b.hi : &b.lo;
        if (horizontal && Lp != 0 && (mid->flags & T1_ST_BLUE)) {
            ++i;
            continue;
        }
        // One edge of the middle stem takes up what remains. Its centre sum counts twice in Lp, so
        // half is enough; an odd Lp leaves 1 over.
        if (Lp < 1) b.hi.value = (int16_t)(b.hi.value - std::abs(Lp) / 2);
        else b.lo.value = (int16_t)(b.lo.value + std::abs(Lp) / 2);
        a.lo.flags |= T1_ST_3;
        // All three pairs are used up, so that no stem belongs to two triples.
        i += 3;
    }
}

}  // namespace

// Sweeps the sorted edges upward, holding one pending pair that a better overlapping one may still
// replace. The result lies at the front of s as lower and upper edge in turn, and the return value
// counts edges, not pairs.
int t1_join_main_stems(std::vector<t1_stem>& s, int n, bool horizontal, const t1_font_hints& fh)
{
    std::vector<st_pair> out;
    std::vector<int> buf;  // indexes of waiting up candidates
    // First position in buf still open to later down edges.
    size_t limit = 0;
    bool pending = false;
    st_pair pend;
    int class1_pairs = 0;
    auto below_u = [](const st_pair& p, const t1_stem& u) { return p.hi.value < u.value; };
    auto flush = [&]() {
        if (pending) out.push_back(pend);
        pending = false;
    };
    for (int i = 0; i < n; ++i) {
        t1_stem& c = s[i];
        bool up = (c.flags & T1_ST_UP) != 0, blue = (c.flags & T1_ST_BLUE) != 0;
        if ((up || (c.flags & T1_ST_ZONE)) && !blue) {
            // A full buffer is emptied as a whole, so the edges waiting in it no longer take part.
            if ((int)buf.size() >= T1_UP_BUFFER) buf.clear(), limit = 0;
            buf.push_back(i);
            continue;
        }
        if (!up && !blue) {
            // Runs from the newest waiting edge, which is the nearest, back to limit.
            for (size_t k = buf.size(); k-- > limit;) {
                const t1_stem& u = s[buf[k]];
                if (u.value >= c.value || (u.flags & T1_ST_ZONE) || !(u.flags & T1_ST_UP)) continue;
                if (!st_overlap(u, c)) continue;
                int cls = st_class(u, c);
                // A weaker pair is passed over unless the pending one ends strictly below it, in
                // which case both can stand.
                if (pending && pend.cls > cls && !below_u(pend, u)) continue;
                st_pair np;
                np.lo = u, np.hi = c, np.cls = cls;
                if (!pending) {
                    pend = np, pending = true;
                    if (cls == 1) ++class1_pairs;
                    // Class 2 leaves u open for a further down edge, while class 3 closes it too:
                    // with k = 4 the next search reaches back to 4 or to 5. Either way the current
                    // search ends here.
                    if (cls == 2) limit = k;
                    if (cls == 3) limit = k + 1;
                    continue;
                }
                // The pending pair is strong and lies wholly below u, so it is final and is
                // written out.
                if ((pend.cls == 2 || pend.cls == 3) && below_u(pend, u)) {
                    flush();
                    pend = np, pending = true;
                    if (cls == 1) ++class1_pairs;
                    continue;
                }
                int pw = pend.hi.value - pend.lo.value, nw = c.value - u.value;
                if (cls == 2) {
                    // The pending class cannot be 3 here: such a pair was either kept, skipping
                    // this one, or flushed above. Between two of class 2 the narrower wins.
                    if (pend.cls == 2) {
                        if (nw < pw) pend = np;
                    } else if (below_u(pend, u)) {
                        flush();
                        pend = np, pending = true;
                    } else if (class1_pairs <= 1 || out.empty() || below_u(out.back(), u)) {
                        pend = np;
                    }
                } else if (cls == 1) {
                    if (below_u(pend, u)) {
                        flush();
                        pend = np, pending = true;
                        ++class1_pairs;
                    } else if (nw < pw) {
                        pend = np;
                    }
                } else {  // class 3
                    // Against an equal the narrower wins. A weaker pending pair is displaced at
                    // once, along with written pairs that reach u's value or higher, which would
                    // otherwise overlap the new one.
                    if (pend.cls == 3) {
                        if (nw < pw) pend = np, limit = k + 1;
                    } else {
                        while (!out.empty() && out.back().hi.value >= u.value) out.pop_back();
                        pend = np;
                    }
                }
            }
            continue;
        }
        // A blue edge and the run of blue edges of its value.
        int run_end = i;
        while (run_end + 1 < n && s[run_end + 1].value == c.value && (s[run_end + 1].flags & T1_ST_BLUE) &&
               ((s[run_end + 1].flags & T1_ST_UP) != 0) == up)
            ++run_end;
        if (!up) {
            std::vector<int> order;
            for (size_t k = buf.size(); k-- > 0;) {
                const t1_stem& u = s[buf[k]];
                // A bottom zone boundary ends the search, so a top edge is not joined to an up
                // edge waiting beneath that boundary.
                if (st_is_bottom_zone(u)) break;
                if ((u.flags & T1_ST_ZONE) || u.value > c.value) continue;
                order.push_back(buf[k]);
            }
            int p = st_pick(order, c, s);
            t1_stem lo;
            if (p >= 0) lo = s[p];
            else {
                // Without a partner the blue edge is doubled at its own value, the copy unmarked;
                // st_zone_fix tells the two apart by the mark and widens the pair.
                lo = c;
                lo.flags = (int16_t)((lo.flags | T1_ST_UP) & ~T1_ST_BLUE);
            }
            // The pending pair is written first so that the loop after it can also remove it when
            // it reaches the new lower edge.
            flush();
            while (!out.empty() && out.back().hi.value >= lo.value) out.pop_back();
            st_write(out, lo, c, p >= 0 ? st_class(lo, c) : 1);
            // Edges waiting below a blue edge must not pair with anything above it.
            buf.clear(), limit = 0;
        } else {
            std::vector<int> order;
            for (int k = run_end + 1; k < n; ++k) {
                // A bottom edge looks ahead instead, as far as the next blue edge or top zone
                // boundary.
                if ((s[k].flags & T1_ST_BLUE) || st_is_top_zone(s[k])) break;
                if (!(s[k].flags & (T1_ST_UP | T1_ST_ZONE))) order.push_back(k);
            }
            int p = st_pick(order, c, s);
            flush();
            if (p >= 0) {
                st_write(out, c, s[p], st_class(c, s[p]));
                // The sweep resumes after the partner, so edges between the two form no main stems
                // of their own.
                run_end = p;
            } else {
                t1_stem hi = c;
                hi.flags = (int16_t)(hi.flags & ~(T1_ST_UP | T1_ST_BLUE));
                st_write(out, c, hi, 1);
            }
            buf.clear(), limit = 0;
        }
        i = run_end;
    }
    flush();
    if (horizontal) st_zone_fix(out, fh);
    st_stem3(out, horizontal);
    // out holds copies, so the candidates can be overwritten now. s is never shrunk, and entries
    // past the returned count are leftovers.
    s.resize(std::max<size_t>(s.size(), out.size() * 2));
    for (size_t k = 0; k < out.size(); ++k) s[2 * k] = out[k].lo, s[2 * k + 1] = out[k].hi;
    return (int)out.size() * 2;
}

namespace {

struct st_groups {
    std::vector<std::vector<t1_subst_stem>> g;
};

// Equal stems can share a group, but stems that merely touch cannot: 0 to 20 conflicts with 20 to
// 40. Stems of different orientation never conflict.
bool st_conflict(const t1_subst_stem& a, const t1_subst_stem& b)
{
    if (a.vertical != b.vertical) return false;
    if (a.low == b.low && a.high == b.high) return false;
    return a.low <= b.high && b.low <= a.high;
}

bool st_same(const t1_subst_stem& a, const t1_subst_stem& b)
{
    return a.vertical == b.vertical && a.low == b.low && a.high == b.high;
}

// The stem a candidate and its partner give along the outline.
t1_subst_stem st_make(const std::vector<t1_stem>& s, int i, int p, bool vertical)
{
    t1_subst_stem r;
    r.vertical = vertical ? 1 : 0;
    int a = s[i].value, b = s[p].value;
    r.low = (int16_t)std::min(a, b);
    r.high = (int16_t)std::max(a, b);
    if (vertical) return r;
    int n = (int)s.size();
    if (i == p) {  // a ghost beside a blue edge, kept clear of the zone edges
        if (s[i].flags & T1_ST_UP) {
            // An up edge at 680 with a top zone edge at 690 gives 680 to 688 instead of 680 to
            // 700.
            int hi = a + 20;
            for (int k = i + 1; k < n; ++k)
                if (st_is_top_zone(s[k]) && s[k].value > a) {
                    hi = std::min(hi, s[k].value - 2);
                    break;
                }
            r.low = (int16_t)a, r.high = (int16_t)std::max(a, hi);
        } else {
            int lo = a - 20;
            for (int k = i - 1; k >= 0; --k)
                if (st_is_bottom_zone(s[k]) && s[k].value < a) {
                    lo = std::max(lo, s[k].value + 2);
                    break;
                }
            r.low = (int16_t)std::min(a, lo), r.high = (int16_t)a;
        }
        return r;
    }
    // Both edges in zones with a zone boundary between them: cut short.
    if ((s[i].flags & T1_ST_BLUE) && (s[p].flags & T1_ST_BLUE)) {
        int step = p > i ? 1 : -1;
        for (int k = i + step; k != p; k += step) {
            if (!(s[k].flags & T1_ST_ZONE)) continue;
            int lim = std::abs(s[k].value - a) - 2;
            // With a = -10 and a boundary at 0, lim is 8 and the stem is -10 to -2, the same cut
            // that st_zone_fix makes in the main stems. A boundary closer than 2 gives length 0,
            // not a negative one.
            int len = std::max(0, std::min(20, lim));
            if (step > 0) r.low = (int16_t)a, r.high = (int16_t)(a + len);
            else r.low = (int16_t)(a - len), r.high = (int16_t)a;
            break;
        }
    }
    return r;
}

// Puts the stems of one point into a group; the group number, or -1 when a
// 51st group would be needed.
int st_place(st_groups& gs, const std::vector<t1_subst_stem>& stems, int current)
{
    auto fits = [&](int gi) {
        for (const t1_subst_stem& a : stems)
            for (const t1_subst_stem& b : gs.g[gi])
                if (st_conflict(a, b)) return false;
        return true;
    };
    int chosen = -1;
    // Staying in the current group saves a change of hints along the outline, so it is tried
    // before the others.
    if (current >= 0 && fits(current)) chosen = current;
    for (int gi = 0; chosen < 0 && gi < (int)gs.g.size(); ++gi)
        if (fits(gi)) chosen = gi;
    if (chosen < 0) {
        if ((int)gs.g.size() >= T1_MAX_GROUPS) return -1;
        gs.g.emplace_back();
        chosen = (int)gs.g.size() - 1;
    }
    for (const t1_subst_stem& a : stems) {
        bool have = false;
        // A stem already in the group is not stored twice.
        for (const t1_subst_stem& b : gs.g[chosen]) have = have || st_same(a, b);
        if (!have) gs.g[chosen].push_back(a);
    }
    return chosen;
}

void st_drop_groups(t1_glyph& g)
{
    for (t1_pathel* e = g.first; e; e = e->next) e->group = -1;
    g.sbstems.clear();
    g.group_ends.clear();
    g.ngroups = 0;
}

// Substitution groups along the outline.
void st_subst(t1_glyph& g, const std::vector<t1_stem>& hs, const std::vector<int16_t>& hp,
              const std::vector<t1_stem>& vs, const std::vector<int16_t>& vp)
{
    st_groups gs;
    int current = -1;
    int nh = (int)hs.size(), nv = (int)vs.size();
    int pend_h = -1, pend_v = -1;  // edges a line left at its end
    bool failed = false;
    // Stems at the start of e (with the edges a line left pending there);
    // the edges e leaves pending at its end.
    auto treat = [&](t1_pathel* e, int& ph, int& pv) {
        int32_t x0 = t1_start_ix(e), y0 = t1_start_iy(e);
        // Edges left pending by the line before serve as the starting best, so its stem carries
        // over to this joint unless a better one is filed here. They are then cleared, so that
        // they serve one joint only.
        int bv = t1_find_stem_at(x0, y0, e, vs.data(), vp.data(), nv, pv);
        int bh = t1_find_stem_at(y0, x0, e, hs.data(), hp.data(), nh, ph);
        ph = pv = -1;
        if (e->type == 'L' && e->ix[2] == x0 && e->iy[2] != y0) {
            // Both ends of a vertical line share its x, so edges filed under its end count for its
            // start as well, and the winner stays pending for the next element.
            bv = t1_find_stem_at(x0, e->iy[2], e->frwd, vs.data(), vp.data(), nv, bv);
            pv = bv;
        } else if (e->type == 'L' && e->iy[2] == y0 && e->ix[2] != x0) {
            bh = t1_find_stem_at(y0, e->ix[2], e->frwd, hs.data(), hp.data(), nh, bh);
            ph = bh;
        }
        std::vector<t1_subst_stem> stems;
        if (bv >= 0) stems.push_back(st_make(vs, bv, vp[bv], true));
        if (bh >= 0) stems.push_back(st_make(hs, bh, hp[bh], false));
        if (stems.empty()) {
            e->group = -1;
            return true;
        }
        int gi = st_place(gs, stems, current);
        if (gi < 0) return false;
        e->group = (int8_t)gi;
        current = gi;
        return true;
    };
    t1_pathel* cfirst = nullptr;
    for (t1_pathel* e = g.first; e && !failed; e = e->next) {
        if (e->type != 'L' && e->type != 'C') {
            pend_h = pend_v = -1;
            cfirst = nullptr;
            continue;
        }
        if (!cfirst) cfirst = e;
        if (!treat(e, pend_h, pend_v)) {
            failed = true;
            break;
        }
        // A line ending on the contour's start leaves edges for its first
        // element: that one is treated again.
        if (e->next && e->next->type == 'P' && (pend_h >= 0 || pend_v >= 0) && cfirst != e &&
            !treat(cfirst, pend_h, pend_v))
            failed = true;
    }
    // With a single group all stems fit together and nothing needs switching, so the groups are
    // dropped just as after a failure.
    if (failed || gs.g.size() <= 1) {
        st_drop_groups(g);
        return;
    }
    g.sbstems.clear();
    g.group_ends.clear();
    for (auto& grp : gs.g) {
        g.sbstems.insert(g.sbstems.end(), grp.begin(), grp.end());
        // Running totals: groups of 2 and 3 stems give 2 and 5, and each group begins where the
        // one before it ends.
        g.group_ends.push_back((int16_t)g.sbstems.size());
    }
    g.ngroups = (int)gs.g.size();
}

// One orientation's candidates of equal value share the best partner.
void st_unify_partners(const std::vector<t1_stem>& s, std::vector<int16_t>& p)
{
    int n = (int)s.size();
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && s[j].value == s[i].value) ++j;
        for (int up = 0; up < 2; ++up) {
            int best = -1;
            bool best_end = true;
            int best_d = 0;
            for (int k = i; k < j; ++k) {
                if (((s[k].flags & T1_ST_UP) != 0) != (up != 0)) continue;
                int q = p[k];
                // Ghosts and partners of equal value cannot be the shared choice, though they are
                // replaced when a real partner is found.
                if (q < 0 || q == k || s[q].value == s[k].value) continue;
                bool end = ((s[k].flags | s[q].flags) & T1_ST_END) != 0;
                int d = std::abs(s[q].value - s[k].value);
                // A pair without an end edge beats one with it; between equals the nearer partner
                // wins.
                if (best < 0 || (best_end && !end) || (best_end == end && d < best_d))
                    best = q, best_end = end, best_d = d;
            }
            if (best < 0) continue;
            // Edges of this value and direction that had no partner receive one too.
            for (int k = i; k < j; ++k)
                if (((s[k].flags & T1_ST_UP) != 0) == (up != 0)) p[k] = (int16_t)best;
        }
        i = j;
    }
}

}  // namespace

static int st_find_stems(t1_conv& cv, t1_glyph& g)
{
    const t1_font_hints& fh = cv.fh;
    st_list h, v;
    st_candidates(g, h, v);
    for (int k = 0; k < fh.nblues; ++k) {
        int zone = k / 2, bottom = (k % 2) == 0;
        int fl = bottom ? 0x0c : 0x04;
        if (zone > 0) fl |= T1_ST_TOPZONE;
        // The null ge keeps zone edges from matching a joint in t1_find_stem_at, whose callers
        // pass an element of the outline.
        h.add(fh.blue_values[k], -10000 + k, nullptr, -10000 + k, -10000 + k, fl);
    }
    for (int k = 0; k < fh.notherb; ++k) {
        int pos = fh.nblues + k;
        h.add(fh.other_blues[k], -10000 + pos, nullptr, -10000 + pos, -10000 + pos, (k % 2) == 0 ? 0x0c : 0x04);
    }
    t1_sort_stems(h.v.data(), (int)h.v.size());
    t1_sort_stems(v.v.data(), (int)v.v.size());
    // Needs the sorted order, and must come before pairing and joining, which both read the marks.
    st_blue_marks(h.v, fh);
    st_drop_groups(g);
    // Too many candidates: the main stems come from those kept, but the
    // substitution, which needs them all, is left out.
    if (cv.opt.subst && !h.overflow && !v.overflow) {
        std::vector<int16_t> hp(h.v.size()), vp(v.v.size());
        t1_pair_stems(h.v.data(), hp.data(), (int)h.v.size());
        st_unify_partners(h.v, hp);
        t1_pair_stems(v.v.data(), vp.data(), (int)v.v.size());
        st_subst(g, h.v, hp, v.v, vp);
    }
    int nh = t1_join_main_stems(h.v, (int)h.v.size(), true, fh);
    int nv = t1_join_main_stems(v.v, (int)v.v.size(), false, fh);
    g.hstems.assign(h.v.begin(), h.v.begin() + nh);
    g.vstems.assign(v.v.begin(), v.v.begin() + nv);
    // The hint stack of the rasteriser: the main stems and each group
    // entered along the outline.
    int main = (nh + nv) / 2;
    // A group counts again each time it is entered: 4 main stems and groups 0, 0, 1, 0 of 2 and 3
    // stems give 4 + 2 + 3 + 2 = 11.
    int depth = main, last = -1;
    for (const t1_pathel* e = g.first; e; e = e->next) {
        if (e->group < 0 || e->group == last) continue;
        last = e->group;
        int b = last == 0 ? 0 : g.group_ends[last - 1];
        depth += g.group_ends[last] - b;
    }
    // Substitution is given up first; the main stems go only when they reach the limit by
    // themselves.
    if (depth >= cv.opt.max_hint_depth) st_drop_groups(g);
    if (main >= cv.opt.max_hint_depth) g.hstems.clear(), g.vstems.clear();
    return 0;
}

int t1_find_stems(t1_conv& cv, t1_glyph& g)
{
    try {
        return st_find_stems(cv, g);
    } catch (const std::bad_alloc&) {
        // Memory can run out between two steps, so groups and stems are cleared together and the
        // glyph is left unhinted, not half hinted.
        st_drop_groups(g);
        g.hstems.clear(), g.vstems.clear();
        return -1;
    }
}

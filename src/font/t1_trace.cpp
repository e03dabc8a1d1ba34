#include "font/t1_trace.h"

#include <vector>

namespace {

bool trace_once = false;  // set by the first tracing of a conversion
bool vectorize = false;   // -O v

// The edge maps: H[r][c] the edge below pixel row r in column c (1 a
// bottom edge of ink, 2 a top edge), V[r][c] the edge left of column c in
// row r (1 a left edge of ink, 2 a right edge); visited edges negated.
struct edge_maps {
    int32_t w, h;
    std::vector<int8_t> H, V;
    int8_t& hat(int32_t r, int32_t c) { return H[(size_t)r * (size_t)w + (size_t)c]; }
    int8_t& vat(int32_t r, int32_t c) { return V[(size_t)r * (size_t)(w + 1) + (size_t)c]; }
};

// The unvisited edge leaving grid point (x, y) in direction (dx, dy), or
// nullptr.
int8_t* leaving(edge_maps& m, int32_t x, int32_t y, int dx, int dy)
{
    if (dx == 1 && x < m.w && y <= m.h) {
        int8_t& e = m.hat(y, x);
        return e == 2 ? &e : nullptr;
    }
    if (dx == -1 && x >= 1 && y <= m.h) {
        int8_t& e = m.hat(y, x - 1);
        return e == 1 ? &e : nullptr;
    }
    if (dy == 1 && y < m.h && x <= m.w) {
        int8_t& e = m.vat(y, x);
        return e == 1 ? &e : nullptr;
    }
    if (dy == -1 && y >= 1 && x <= m.w) {
        int8_t& e = m.vat(y - 1, x);
        return e == 2 ? &e : nullptr;
    }
    return nullptr;
}

}  // namespace

void t1_trace_reset() { trace_once = false; }

void t1_trace_vectorize(bool on) { vectorize = on; }

int t1_trace_bitmap(t1_glyph& g, int32_t s, const uint8_t* bitmap, int32_t w, int32_t h, int32_t xoff,
                    int32_t yoff)
{
    if (w <= 0 || h <= 0) return 0;
    trace_once = true;
    g.flags = (int16_t)(g.flags & ~T1_GF_FLOAT);
    edge_maps m{w, h, {}, {}};
    m.H.assign((size_t)(h + 1) * (size_t)w, 0);
    m.V.assign((size_t)h * (size_t)(w + 1), 0);
    auto ink = [&](int32_t r, int32_t c) {
        return r >= 0 && r < h && c >= 0 && c < w && bitmap[(size_t)r * (size_t)w + (size_t)c] != 0;
    };
    for (int32_t r = 0; r <= h; ++r)
        for (int32_t c = 0; c < w; ++c) {
            bool up = ink(r, c), down = ink(r - 1, c);
            m.hat(r, c) = up && !down ? 1 : (down && !up ? 2 : 0);
        }
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c <= w; ++c) {
            bool right = ink(r, c), left = ink(r, c - 1);
            m.vat(r, c) = right && !left ? 1 : (left && !right ? 2 : 0);
        }
    // Each edge is travelled once, so a contour ends within that many steps.
    const int64_t max_steps = (int64_t)m.H.size() + (int64_t)m.V.size() + 1;
    for (;;) {
        int32_t sr = -1, sc = -1;
        for (int32_t r = h; r >= 1 && sr < 0; --r)
            for (int32_t c = 0; c < w; ++c)
                if (m.hat(r, c) > 0) { sr = r, sc = c; break; }
        if (sr < 0) break;
        if (t1_ig_moveto(g, sc + xoff, sr + yoff)) return -1;
        bool from_top = m.hat(sr, sc) == 2;
        int32_t x = sc, y = sr;
        int dx, dy;
        if (from_top) {
            m.hat(sr, sc) = -2;
            dx = 1, dy = 0;
            x = sc + 1;
        } else {
            int8_t& v = m.vat(sr - 1, sc);
            if (v != 2) return -1;
            v = -2;
            dx = 0, dy = -1;
            y = sr - 1;
        }
        for (int64_t steps = 0; x != sc || y != sr; ++steps) {
            if (steps > max_steps) return -1;
            int ldx = -dy, ldy = dx;  // left turn
            int rdx = dy, rdy = -dx;  // right turn
            int cand[3][2] = {{ldx, ldy}, {rdx, rdy}, {dx, dy}};
            if (!from_top) cand[0][0] = rdx, cand[0][1] = rdy, cand[1][0] = ldx, cand[1][1] = ldy;
            int8_t* e = nullptr;
            int k = 0;
            for (; k < 3 && !e; ++k) e = leaving(m, x, y, cand[k][0], cand[k][1]);
            if (!e) return -1;
            --k;
            *e = (int8_t)-*e;
            if ((cand[k][0] != 0) != (dx != 0))
                if (t1_ig_lineto(g, x + xoff, y + yoff)) return -1;
            dx = cand[k][0], dy = cand[k][1];
            x += dx, y += dy;
        }
        if (t1_ig_lineto(g, sc + xoff, sr + yoff) || t1_g_closepath(g)) return -1;
    }
    if (vectorize) return t1_vectorize_glyph(g, s);
    for (t1_pathel* e = g.first; e; e = e->next) {
        for (int k = 0; k < 3; ++k) {
            e->fx[k] = (double)e->ix[k] * s;
            e->fy[k] = (double)e->iy[k] * s;
        }
        e->flags |= T1_EF_FLOAT;
    }
    g.flags |= T1_GF_FLOAT;
    return 0;
}

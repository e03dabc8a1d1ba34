// Markers copied into a Cairo image from one drawn copy.
#include "graph/devices/gdev_stamp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// kind and flags, the layers' pixels, the stroke width, eight coordinates
constexpr int GWS_KEY_WORDS = 11;
constexpr uint8_t GWS_SEEN = 1, GWS_MADE = 2, GWS_REFUSED = 3;
// Uncovered pixels within a run rather than a new run.
constexpr int GWS_GAP = 8;
// Shapes of a kind that seldom recur (dots at ever new subpixel positions)
// are not looked up for a while: when the cache is half full and fewer
// than one in GWS_HIT_SHARE of the last GWS_TRIES lookups of a kind found
// their shape, the next GWS_REST markers of the kind are drawn in full
// straight away.
constexpr int32_t GWS_TRIES = 4096, GWS_HIT_SHARE = 8, GWS_REST = 65536;
// Cairo divides a product x of two channels by 255 as (x + 127 + (x + 127) / 256) / 256,
// which rounds x / 255 to the nearest but lets x + 0.502 round down.
constexpr uint32_t GWS_HALF = 0x7f;

struct gws_run {
    int16_t dy, dx;
    uint16_t len;
    uint32_t at;  // first coverage byte in the pool
};

struct gws_layer {
    uint32_t pixel = 0;
    bool stable = false;  // the pixel blends over itself to itself
    uint32_t first = 0, end = 0;  // its runs
};

struct gws_entry {
    uint64_t key[GWS_KEY_WORDS];
    uint64_t hash;  // 0: an empty slot
    uint8_t state;
    uint8_t layers;  // bit 0 the first layer, bit 1 the second
    gws_layer layer[2];
};

uint64_t gws_bits(double v)
{
    uint64_t u;
    memcpy(&u, &v, sizeof u);
    return u;
}

uint64_t gws_hash(const uint64_t* k)
{
    uint64_t h = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < GWS_KEY_WORDS; ++i) {
        h ^= k[i];
        h *= 0xff51afd7ed558ccdu;
        h ^= h >> 32;
    }
    return h | 1;
}

// Cairo's blend of an opaque pixel over another at coverage a: each
// channel s·a/255 + d·(255 − a)/255, two channels at a time.
inline uint32_t gws_mul2(uint32_t x, uint32_t a)
{
    const uint32_t t = (x & 0xff00ffu) * a + (GWS_HALF << 16 | GWS_HALF);
    return ((t + ((t >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
}
inline uint32_t gws_add2(uint32_t x, uint32_t y)
{
    uint32_t t = x + y;
    t |= 0x1000100u - ((t >> 8) & 0xff00ffu);
    return t & 0xff00ffu;
}
inline uint32_t gws_lerp(uint32_t s, uint32_t a, uint32_t d)
{
    const uint32_t na = 255 - a;
    return gws_add2(gws_mul2(s, a), gws_mul2(d, na)) | (gws_add2(gws_mul2(s >> 8, a), gws_mul2(d >> 8, na)) << 8);
}

// Whether s blended over itself stays s at every coverage (not so for
// every colour: both terms of a channel may round down).
bool gws_stable(uint32_t s)
{
    for (uint32_t a = 0; a < 256; ++a)
        if (gws_lerp(s, a, s) != s) return false;
    return true;
}

// n pixels of d blended with the opaque pixel s at the coverages a (at 255
// the blend gives s itself); stable: s blends over itself to s.
void gws_blend(uint32_t* d, const uint8_t* a, int n, uint32_t s, bool stable)
{
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in a 16-bit lane: the products
    // and their rounding stay below 2^16.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(static_cast<int16_t>(GWS_HALF)), full = _mm_set1_epi16(0xff);
    const __m128i sv = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);
    auto mul = [&](__m128i x, __m128i y) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    const __m128i sp = _mm_set1_epi32(static_cast<int>(s));
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Where the pixels already hold s the blend keeps them.
        if (stable && _mm_movemask_epi8(_mm_cmpeq_epi32(dv, sp)) == 0xffff) continue;
        int32_t a4;
        memcpy(&a4, a + i, sizeof a4);
        __m128i av = _mm_cvtsi32_si128(a4);
        av = _mm_unpacklo_epi8(av, av);
        av = _mm_unpacklo_epi16(av, av);  // each coverage byte in its pixel's four channels
        const __m128i alo = _mm_unpacklo_epi8(av, zero), ahi = _mm_unpackhi_epi8(av, zero);
        const __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
        const __m128i rlo = _mm_add_epi16(mul(sv, alo), mul(dlo, _mm_sub_epi16(full, alo)));
        const __m128i rhi = _mm_add_epi16(mul(sv, ahi), mul(dhi, _mm_sub_epi16(full, ahi)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(rlo, rhi));
    }
#endif
    for (; i < n; ++i) d[i] = gws_lerp(s, a[i], d[i]);
}

}  // namespace

struct gw_stamper::impl {
    cairo_surface_t* image = nullptr;
    gw_stamp_painter* painter = nullptr;
    uint8_t* data = nullptr;
    int stride = 0, width = 0, height = 0;
    std::vector<gws_entry> table;  // open addressing, a power of two
    int32_t shapes = 0;
    std::vector<gws_run> runs;
    std::vector<uint8_t> cover;
    struct kind_stats {
        int32_t tries = 0, hits = 0, rest = 0;
    } kinds[5];
    // The surface a stamp's layers are drawn on, and the pixel of the last
    // colours asked for.
    cairo_surface_t* scratch = nullptr;
    cairo_surface_t* one = nullptr;
    gw_rgba last_colour[2];
    uint32_t last_pixel[2] = {0, 0};
    int last_next = 0;
    bool last_valid[2] = {false, false};

    ~impl()
    {
        if (scratch) cairo_surface_destroy(scratch);
        if (one) cairo_surface_destroy(one);
    }

    void reset()
    {
        table.assign(256, gws_entry{});
        shapes = 0;
        runs.clear();
        cover.clear();
    }

    // The image pixel Cairo fills an opaque colour with.
    uint32_t pixel_of(const gw_rgba& c)
    {
        for (int i = 0; i < 2; ++i)
            if (last_valid[i] && last_colour[i].r == c.r && last_colour[i].g == c.g && last_colour[i].b == c.b)
                return last_pixel[i];
        if (!one) one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(one);
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, 1);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(one);
        uint32_t px;
        memcpy(&px, cairo_image_surface_get_data(one), sizeof px);
        const int i = last_next;
        last_next ^= 1;
        last_colour[i] = c;
        last_pixel[i] = px;
        last_valid[i] = true;
        return px;
    }

    gws_entry* find(const uint64_t* key, uint64_t h, bool* fresh)
    {
        size_t mask = table.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            gws_entry& e = table[i];
            if (e.hash == 0) {
                if (shapes >= GW_STAMP_MAX_SHAPES) {
                    reset();
                    return find(key, h, fresh);
                }
                if (static_cast<size_t>(shapes + 1) * 2 > table.size()) {
                    grow();
                    return find(key, h, fresh);
                }
                memcpy(e.key, key, sizeof e.key);
                e.hash = h;
                e.state = GWS_SEEN;
                ++shapes;
                *fresh = true;
                return &e;
            }
            if (e.hash == h && memcmp(e.key, key, sizeof e.key) == 0) {
                *fresh = false;
                return &e;
            }
        }
    }

    void grow()
    {
        std::vector<gws_entry> old(table.size() * 2, gws_entry{});
        old.swap(table);
        const size_t mask = table.size() - 1;
        for (const gws_entry& e : old) {
            if (e.hash == 0) continue;
            size_t i = e.hash & mask;
            while (table[i].hash != 0) i = (i + 1) & mask;
            table[i] = e;
        }
    }

    // Draws the layers of m into the scratch surface placed at (x0, y0) and
    // keeps their coverage: false when a layer reaches the surface's border
    // (its margin was too small) or the coverage outgrows its budget.
    bool make(gws_entry* e, const gw_marker& m, const gw_stamp_look& look, int x0, int y0, int sw, int sh)
    {
        if (!scratch) {
            scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, GW_STAMP_MAX_SIDE, GW_STAMP_MAX_SIDE);
            if (cairo_surface_status(scratch) != CAIRO_STATUS_SUCCESS) return false;
        }
        cairo_surface_set_device_offset(scratch, -x0, -y0);
        uint8_t* sd = cairo_image_surface_get_data(scratch);
        const int ss = cairo_image_surface_get_stride(scratch);
        for (int l = 0; l < 2; ++l) {
            if (!(e->layers & (1 << l))) continue;
            cairo_surface_flush(scratch);
            memset(sd, 0, static_cast<size_t>(ss) * GW_STAMP_MAX_SIDE);
            cairo_surface_mark_dirty(scratch);
            cairo_t* cr = cairo_create(scratch);
            cairo_set_antialias(cr, look.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
            painter->paint_layer(cr, m, l);
            cairo_destroy(cr);
            cairo_surface_flush(scratch);
            // Cairo's ARGB32 pixels are native 32-bit words, alpha the high
            // byte: for opaque white it is the coverage.
            auto cov = [&](int x, int y) {
                uint32_t p;
                memcpy(&p, sd + static_cast<size_t>(y) * ss + 4 * static_cast<size_t>(x), sizeof p);
                return static_cast<uint8_t>(p >> 24);
            };
            for (int y = 0; y < GW_STAMP_MAX_SIDE; ++y)
                for (int x = 0; x < GW_STAMP_MAX_SIDE; ++x)
                    if (cov(x, y) && (x < 1 || y < 1 || x >= sw - 1 || y >= sh - 1)) return false;
            // Runs of each row: the covered pixels, with gaps of fewer than
            // GWS_GAP uncovered ones taken in, padded with uncovered pixels
            // to whole groups of four within the stamp (an uncovered pixel
            // blends to itself).
            gws_layer& L = e->layer[l];
            L.first = static_cast<uint32_t>(runs.size());
            for (int y = 1; y < sh - 1; ++y)
                for (int x = 1; x < sw - 1;) {
                    if (!cov(x, y)) {
                        ++x;
                        continue;
                    }
                    int end = x + 1, gap = 0;
                    for (int k = x + 1; k < sw - 1 && gap < GWS_GAP; ++k) {
                        if (cov(k, y)) {
                            end = k + 1;
                            gap = 0;
                        } else {
                            ++gap;
                        }
                    }
                    const int len = std::min((end - x + 3) / 4 * 4, sw - x);
                    runs.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<uint16_t>(len),
                                    static_cast<uint32_t>(cover.size())});
                    for (int k = x; k < x + len; ++k) cover.push_back(k < end ? cov(k, y) : 0);
                    x = end;
                }
            L.end = static_cast<uint32_t>(runs.size());
        }
        return true;
    }

    void blit(const gws_entry& e, int x0, int y0)
    {
        for (int l = 0; l < 2; ++l) {
            if (!(e.layers & (1 << l))) continue;
            const gws_layer& L = e.layer[l];
            const uint32_t px = L.pixel;
            for (uint32_t k = L.first; k < L.end; ++k) {
                const gws_run& r = runs[k];
                uint32_t* d = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y0 + r.dy) * stride) + x0 + r.dx;
                gws_blend(d, cover.data() + r.at, r.len, px, L.stable);
            }
        }
    }
};

gw_stamper::gw_stamper(cairo_surface_t* image, gw_stamp_painter* painter) : p_(std::make_unique<impl>())
{
    p_->image = image;
    p_->painter = painter;
    // Only the image format the blend is written for.
    if (cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32) p_->data = cairo_image_surface_get_data(image);
    p_->stride = cairo_image_surface_get_stride(image);
    p_->width = cairo_image_surface_get_width(image);
    p_->height = cairo_image_surface_get_height(image);
    p_->reset();
}

gw_stamper::~gw_stamper() = default;

void gw_stamper::mark_dirty()
{
    cairo_surface_mark_dirty(p_->image);
    stamped_since_cairo_ = false;
}

bool gw_stamper::stamp(const gw_marker& m, const gw_stamp_look& look)
{
    impl& P = *p_;
    if (!P.data || m.kind > gw_marker::LINES) return false;
    impl::kind_stats& K = P.kinds[m.kind];
    if (K.rest > 0) {
        --K.rest;
        ++counts_.drawn;
        return false;
    }
    // The layers and their colours: the fill (the disc of a dot, the first
    // line of a plus or cross), then the outline (the second line).
    const bool lines = m.kind == gw_marker::LINES, dot = m.kind == gw_marker::DOT;
    const gw_rgba* colour[2] = {lines || dot ? &look.stroke : &look.fill, &look.stroke};
    const bool has[2] = {true, lines || (!dot && m.stroke)};
    uint8_t layers = 0;
    bool stroked = false;
    for (int l = 0; l < 2; ++l) {
        if (!has[l]) continue;
        const double a = colour[l]->a;
        if (a == 0) continue;  // Cairo draws nothing in a clear colour
        if (a != 1) {
            ++counts_.drawn;
            return false;
        }
        layers = static_cast<uint8_t>(layers | (1 << l));
        if (l == 1 || lines) stroked = true;
    }
    if (!layers) return true;
    // The marker's box and the stamp's margin: outlines reach out by half
    // their width, their mitred corners up to five widths.
    const int nv = dot ? 3 : m.kind == gw_marker::OVAL ? 4 : m.kind == gw_marker::POLYGON ? 2 * std::clamp(m.n, 0, 4) : 8;
    // What each coordinate is: 0 an x, 1 a y, 2 a size (of the box that
    // the x and y before it begin).
    static const uint8_t role_box[8] = {0, 1, 2, 2, 0, 1, 2, 2};
    static const uint8_t role_pts[8] = {0, 1, 0, 1, 0, 1, 0, 1};
    const uint8_t* role = (dot || m.kind == gw_marker::OVAL || m.kind == gw_marker::RECT) ? role_box : role_pts;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (int i = 0; i < nv; ++i) {
        const double v = m.v[i];
        if (!std::isfinite(v) || std::fabs(v) > 1e6) {
            ++counts_.drawn;
            return false;
        }
        if (role[i] < 2) {
            lo[role[i]] = std::min(lo[role[i]], v);
            hi[role[i]] = std::max(hi[role[i]], v);
        } else if (dot) {
            lo[0] = std::min(lo[0], m.v[0] - v);
            hi[0] = std::max(hi[0], m.v[0] + v);
            lo[1] = std::min(lo[1], m.v[1] - v);
            hi[1] = std::max(hi[1], m.v[1] + v);
        } else {
            const int a = i - 2;  // the x or y this size runs from
            const double e = m.v[a] + v;
            lo[a & 1] = std::min(lo[a & 1], e);
            hi[a & 1] = std::max(hi[a & 1], e);
        }
    }
    const double sw_px = look.stroke_w;
    if (stroked && (!std::isfinite(sw_px) || sw_px > GW_STAMP_MAX_SIDE)) {
        ++counts_.drawn;
        return false;
    }
    const int margin = 2 + (stroked ? static_cast<int>(std::ceil(5 * sw_px)) : 0);
    const double fx0 = std::floor(lo[0]) - margin, fy0 = std::floor(lo[1]) - margin;
    // The stamp's width is a whole number of four-pixel groups, so that its
    // padded runs stay within it.
    const double fw = std::ceil((std::ceil(hi[0]) - fx0 + margin + 1) / 4) * 4;
    const double fh = std::ceil(hi[1]) - fy0 + margin + 1;
    // Cairo cuts a marker that crosses the image's edge at the edge, which
    // changes the pixels beside it: such markers are drawn in full.
    if (fx0 < 0 || fy0 < 0 || fw > GW_STAMP_MAX_SIDE || fh > GW_STAMP_MAX_SIDE || fx0 + fw > P.width ||
        fy0 + fh > P.height) {
        ++counts_.drawn;
        return false;
    }
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    // The key: the shape and its looks, the coordinates relative to the
    // stamp's corner (exact: the corner is a whole number between 0 and
    // each coordinate).
    uint64_t key[GWS_KEY_WORDS] = {};
    key[0] = static_cast<uint64_t>(m.kind) | static_cast<uint64_t>(m.stroke) << 8 |
             static_cast<uint64_t>(static_cast<uint8_t>(m.n)) << 16 | static_cast<uint64_t>(look.antialias) << 24 |
             static_cast<uint64_t>(layers) << 32;
    uint32_t px[2] = {0, 0};
    for (int l = 0; l < 2; ++l)
        if (layers & (1 << l)) px[l] = P.pixel_of(*colour[l]);
    key[1] = px[0] | static_cast<uint64_t>(px[1]) << 32;
    key[2] = stroked ? gws_bits(sw_px) : 0;
    for (int i = 0; i < nv; ++i) {
        const double v = m.v[i];
        key[3 + i] = gws_bits(role[i] == 0 ? v - fx0 : role[i] == 1 ? v - fy0 : v);
    }
    if (P.cover.size() > GW_STAMP_MAX_BYTES) P.reset();
    bool fresh = false;
    gws_entry* e = P.find(key, gws_hash(key), &fresh);
    if (!fresh && e->state != GWS_REFUSED) ++K.hits;
    if (++K.tries == GWS_TRIES) {
        if (K.hits * GWS_HIT_SHARE < K.tries && P.shapes >= GW_STAMP_MAX_SHAPES / 2) K.rest = GWS_REST;
        K.tries = K.hits = 0;
    }
    if (fresh || e->state == GWS_REFUSED) {
        ++counts_.drawn;
        return false;
    }
    if (e->state == GWS_SEEN) {
        e->layers = layers;
        for (int l = 0; l < 2; ++l) {
            e->layer[l].pixel = px[l];
            e->layer[l].stable = gws_stable(px[l]);
        }
        const size_t runs0 = P.runs.size(), cover0 = P.cover.size();
        if (!P.make(e, m, look, x0, y0, static_cast<int>(fw), static_cast<int>(fh))) {
            P.runs.resize(runs0);
            P.cover.resize(cover0);
            e->state = GWS_REFUSED;
            ++counts_.drawn;
            return false;
        }
        e->state = GWS_MADE;
        ++counts_.made;
    }
    if (cairo_since_stamp_) {
        cairo_surface_flush(P.image);
        cairo_since_stamp_ = false;
    }
    P.blit(*e, x0, y0);
    stamped_since_cairo_ = true;
    ++counts_.stamped;
    return true;
}

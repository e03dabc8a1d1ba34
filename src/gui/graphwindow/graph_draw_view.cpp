#include "gui/graphwindow/graph_draw_view.h"

#include <QDir>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/strutil.h"
#include "graph/devices/gdev_view.h"
#include "graph/editor/ed_events.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_graph_painter.h"

namespace {

// One view per context: the engine's view_of answers from here.
std::unordered_map<const ginfodf*, OVGraphDrawView*>& views()
{
    static std::unordered_map<const ginfodf*, OVGraphDrawView*> m;
    return m;
}
// The last context asked for and its view, forgotten whenever the map
// changes.
struct {
    const ginfodf* c = nullptr;
    OVGraphDrawView* view = nullptr;
} last_asked;

// A marker drawn once into a small image and copied wherever the same
// marker falls again on the same pixel phase: a scatter of many points
// costs a copy each instead of an antialiased fill and frame. The key is the
// marker relative to the whole pixel its stamp starts at, with the colours,
// width and antialiasing it was drawn with, so that a copy gives the pixels
// of the marker drawn in full.
struct gv_stamp_key {
    gw_marker rel;
    gw_rgba stroke, fill;
    double width = 0;
    bool aa = true;
    bool operator==(const gv_stamp_key& o) const
    {
        const auto same = [](const gw_rgba& a, const gw_rgba& b) {
            return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        };
        return rel.kind == o.rel.kind && rel.stroke == o.rel.stroke && rel.n == o.rel.n &&
               std::equal(rel.v, rel.v + 8, o.rel.v) && same(stroke, o.stroke) && same(fill, o.fill) &&
               width == o.width && aa == o.aa;
    }
};

struct gv_stamp {
    gv_stamp_key key;
    QImage image;
    int w = 0, h = 0;  // the image's size, asked for at every point
    QPoint trim;  // where the image starts in the marker's stamp
    // Each row's inked pixels as runs of columns [from, to): opaque runs
    // are copied, the others blended; the clear ones between are skipped.
    // Row y's runs are runs[first[y]] up to runs[first[y + 1]].
    struct run {
        int16_t from = 0, to = 0;
        bool opaque = false;
    };
    std::vector<run> runs;
    std::vector<uint32_t> first;
    // The opaque colour that every pixel of the stamp leaves as it is when
    // blended over it, 0 when there is none: a marker over a patch already
    // all of that colour changes nothing and need not be blended (a dense
    // scatter soon covers its area in the markers' colour).
    uint32_t fixed = 0;
};

// A stamp waiting to be blended at a place of the back buffer (the top left
// of its image).
struct gv_put {
    int32_t x = 0, y = 0;
    uint32_t stamp = 0;
};

// Each byte of x times a / 255, two bytes at a time, rounded as the
// raster painter's source-over rounds, so that a stamp blended by hand gives
// the pixels the painter would.
inline uint32_t gv_byte_mul(uint32_t x, uint32_t a)
{
    uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The colour a stamp's pixels keep when blended over it (see gv_stamp).
uint32_t gv_fixed_colour(const gv_stamp& st)
{
    const QImage& img = st.image;
    QRgb most = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) > qAlpha(most)) most = row[x];
    }
    const int a = qAlpha(most);
    if (a == 0) return 0;
    const auto un = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
    const uint32_t f = qRgba(un(qRed(most)), un(qGreen(most)), un(qBlue(most)), 255);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (row[x] + gv_byte_mul(f, 255 - qAlpha(row[x])) != f) return 0;
    }
    return f;
}

// The box a marker covers.
void gv_marker_box(const gw_marker& m, double* x0, double* y0, double* x1, double* y1)
{
    const double* v = m.v;
    double lo_x = 1e300, lo_y = 1e300, hi_x = -1e300, hi_y = -1e300;
    const auto add = [&](double x, double y) {
        lo_x = std::min(lo_x, x);
        lo_y = std::min(lo_y, y);
        hi_x = std::max(hi_x, x);
        hi_y = std::max(hi_y, y);
    };
    switch (m.kind) {
    case gw_marker::OVAL:
        add(v[0], v[1]);
        add(v[0] + v[2], v[1] + v[3]);
        break;
    case gw_marker::RECT:
        add(v[0], v[1]);
        add(v[0] + v[2], v[1] + v[3]);
        if (m.stroke) {
            add(v[4], v[5]);
            add(v[4] + v[6], v[5] + v[7]);
        }
        break;
    case gw_marker::POLYGON:
        for (int i = 0; i < std::min(m.n, 4); ++i) add(v[2 * i], v[2 * i + 1]);
        break;
    default:
        for (int i = 0; i < 4; ++i) add(v[2 * i], v[2 * i + 1]);
        break;
    }
    *x0 = lo_x;
    *y0 = lo_y;
    *x1 = hi_x;
    *y1 = hi_y;
}

}  // namespace

// The screen device's drawing interface for this view: every primitive goes
// to the painter of the pass under way, and without one does nothing.
struct OVGraphDrawView::port final : gw_view {
    OVGraphDrawView* owner = nullptr;
    QPainter* p = nullptr;
    double w = 0, h = 0;
    std::unique_ptr<gw_view> ink = kit_painter_view_new(nullptr, 0, 0, nullptr);

    bool on() const { return p != nullptr; }
    void bounds(double* l, double* t, double* r, double* b) const override
    {
        const QRectF v = owner->viewBounds();
        *l = v.x();
        *t = v.y();
        *r = v.x() + v.width();
        *b = v.y() + v.height();
    }
    // A hidden or closed window's view is drawn on an area of its own.
    bool in_window() const override { return owner->isVisible(); }
    void create_context() override { owner->createContext(); }
    void destroy_context() override { owner->destroyContext(); }
    gw_rgba stroke{}, fill{};
    double stroke_w = 1;
    bool aa = true;
    // The stamps of the pass, the last one used first.
    std::vector<gv_stamp> stamps;
    size_t last_stamp = 0;
    static constexpr size_t kStamps = 32;

    void set_stroke(const gw_rgba& c, double width) override
    {
        stroke = c;
        stroke_w = width;
        moved.valid = false;
        ink->set_stroke(c, width);
    }
    void set_fill(const gw_rgba& c) override
    {
        fill = c;
        moved.valid = false;
        ink->set_fill(c);
    }
    void set_antialias(bool a) override
    {
        aa = a;
        moved.valid = false;
        if (on()) ink->set_antialias(a);
    }
    // The last marker stamped, when all its values are whole numbers: a
    // marker of the same shape moved by whole pixels, in the same style,
    // has the same key and is put at the same distance, without the key
    // being worked out again (the sums of whole numbers being exact).
    struct {
        gw_marker m;
        int x = 0, y = 0;
        size_t stamp = 0;
        bool valid = false;
    } moved;
    static bool whole(double v) { return v > -1e9 && v < 1e9 && v == static_cast<double>(static_cast<int32_t>(v)); }
    bool put_moved(const gw_marker& m)
    {
        if (!moved.valid || m.kind != moved.m.kind || m.stroke != moved.m.stroke || m.n != moved.m.n) return false;
        if (!whole(m.v[0]) || !whole(m.v[1])) return false;
        const double dx = m.v[0] - moved.m.v[0], dy = m.v[1] - moved.m.v[1];
        const bool boxes = m.kind == gw_marker::OVAL || m.kind == gw_marker::RECT;
        const int used = m.kind == gw_marker::OVAL ? 4 : 8;
        for (int i = 2; i < 8; ++i) {
            const bool fixed = i >= used || (boxes && (i % 4) >= 2);
            if (fixed ? m.v[i] != moved.m.v[i] : (!whole(m.v[i]) || m.v[i] - moved.m.v[i] != (i % 2 ? dy : dx)))
                return false;
        }
        moved.m = m;
        moved.x += static_cast<int>(dx);
        moved.y += static_cast<int>(dy);
        put(moved.stamp, QPoint(moved.x, moved.y));
        return true;
    }
    void stamp_marker(const gw_marker& m)
    {
        if (put_moved(m)) return;
        moved.valid = false;
        double x0, y0, x1, y1;
        gv_marker_box(m, &x0, &y0, &x1, &y1);
        const int pad = static_cast<int>(std::ceil(stroke_w)) + 2;
        const double ox = std::floor(x0) - pad, oy = std::floor(y0) - pad;
        const double sw = std::ceil(x1 - ox) + pad, sh = std::ceil(y1 - oy) + pad;
        // A marker larger than a stamp pays for is drawn in full.
        if (!(sw > 0 && sh > 0 && sw <= 64 && sh <= 64)) {
            drawn();
            return ink->marker(m);
        }
        gv_stamp_key k;
        k.rel = m;
        // Boxes (an oval's one, a rectangle's two) are origins and sizes, of
        // which only the origins move; polygons and lines are points. An
        // oval's unused values stay as they are.
        const bool boxes = m.kind == gw_marker::OVAL || m.kind == gw_marker::RECT;
        const int used = m.kind == gw_marker::OVAL ? 4 : 8;
        for (int i = 0; i < used; ++i)
            if (!boxes || (i % 4) < 2) k.rel.v[i] = m.v[i] - (i % 2 ? oy : ox);
        k.stroke = stroke;
        k.fill = fill;
        k.width = stroke_w;
        k.aa = aa;
        const QPoint at(static_cast<int>(ox), static_cast<int>(oy));
        const auto remember = [&] {
            moved.valid = std::all_of(m.v, m.v + 8, whole);
            moved.m = m;
            moved.x = at.x();
            moved.y = at.y();
            moved.stamp = last_stamp;
        };
        if (last_stamp < stamps.size() && stamps[last_stamp].key == k) {
            remember();
            return put(last_stamp, at);
        }
        for (size_t i = 0; i < stamps.size(); ++i)
            if (stamps[i].key == k) {
                last_stamp = i;
                remember();
                return put(i, at);
            }
        QImage img(static_cast<int>(sw), static_cast<int>(sh), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter sp(&img);
            sp.setRenderHint(QPainter::Antialiasing, aa);
            kit_painter_view_target(ink.get(), &sp, sw, sh, &gr_screen_state());
            gw_marker local = k.rel;
            ink->marker(local);
            kit_painter_view_target(ink.get(), p, w, h, &gr_screen_state());
        }
        // Only the rows and columns the marker inks are kept.
        int l = img.width(), t = img.height(), r = -1, b = -1;
        for (int y = 0; y < img.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(row[x])) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
        }
        const QPoint trim = r < 0 ? QPoint(0, 0) : QPoint(l, t);
        const QImage kept = r < 0 ? QImage() : img.copy(l, t, r - l + 1, b - t + 1);
        gv_stamp st{k, kept, kept.width(), kept.height(), trim, {}, {}};
        st.first.reserve(static_cast<size_t>(kept.height()) + 1);
        for (int y = 0; y < kept.height(); ++y) {
            st.first.push_back(static_cast<uint32_t>(st.runs.size()));
            const auto* row = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
            for (int x = 0; x < kept.width();) {
                const uint32_t a = qAlpha(row[x]);
                int end = x + 1;
                if (a == 0) {
                    while (end < kept.width() && qAlpha(row[end]) == 0) ++end;
                } else {
                    const bool opaque = a == 255;
                    while (end < kept.width() && qAlpha(row[end]) != 0 && (qAlpha(row[end]) == 255) == opaque) ++end;
                    st.runs.push_back({static_cast<int16_t>(x), static_cast<int16_t>(end), opaque});
                }
                x = end;
            }
        }
        st.first.push_back(static_cast<uint32_t>(st.runs.size()));
        // The waiting copies name stamps by place: they go in before one
        // is dropped.
        if (stamps.size() >= kStamps) {
            settle();
            stamps.erase(stamps.begin());
        }
        st.fixed = gv_fixed_colour(st);
        stamps.push_back(std::move(st));
        last_stamp = stamps.size() - 1;
        remember();
        put(last_stamp, at);
    }
    // Whether the painter draws straight into an image that stamps may be
    // blended into by hand: no transform, clip, opacity or other mode.
    // Known from the first marker after anything else was drawn, so that a
    // run of markers asks the painter once.
    QImage* direct = nullptr;
    bool direct_known = false;
    QImage* direct_image()
    {
        if (direct_known) return direct;
        direct_known = true;
        direct = p && p->device() && p->device()->devType() == QInternal::Image ? static_cast<QImage*>(p->device())
                                                                                : nullptr;
        if (direct && ((direct->format() != QImage::Format_RGB32 &&
                        direct->format() != QImage::Format_ARGB32_Premultiplied) ||
                       !p->transform().isIdentity() || p->hasClipping() || p->opacity() != 1.0 ||
                       p->compositionMode() != QPainter::CompositionMode_SourceOver))
            direct = nullptr;
        // Its size, asked for at every point.
        direct_w = direct ? direct->width() : 0;
        direct_h = direct ? direct->height() : 0;
        return direct;
    }
    int direct_w = 0, direct_h = 0;
    // Stamps blended by hand wait here and go in together, a band of the
    // buffer's rows at a time, so that the buffer is walked in order rather
    // than at each point's random place; each pixel still takes its stamps
    // in the order they were put. Anything else drawn, a flush and the end
    // of the pass put them in first.
    std::vector<gv_put> waiting, banded;
    std::vector<uint32_t> band_start;
    static constexpr size_t kWaiting = 1 << 12;
    static constexpr int kBandRows = 32;
    static constexpr size_t kFew = 64;

    // A stamp over what is drawn: into the back buffer itself by hand (a
    // painter's call per point being the dearer part of a large scatter),
    // elsewhere by the painter.
    void put(size_t index, QPoint at)
    {
        const gv_stamp& st = stamps[index];
        if (st.image.isNull()) return;
        at += st.trim;
        QImage* dst = direct_image();
        if (!dst) return p->drawImage(at, st.image);
        const int W = direct_w, H = direct_h;
        if (at.x() >= W || at.y() >= H || at.x() + st.w <= 0 || at.y() + st.h <= 0) return;
        // Over blocks all of its fixed colour the marker changes nothing,
        // when every marker waiting before it leaves such blocks as they
        // are too (they share that colour): it need not wait at all.
        if (st.fixed && solid_known && (waiting.empty() || st.fixed == waiting_fixed)) {
            const int bx0 = std::max(0, at.x()) / kBlock, bx1 = (std::min(W, at.x() + st.w) - 1) / kBlock;
            const int by0 = std::max(0, at.y()) / kBlock, by1 = (std::min(H, at.y() + st.h) - 1) / kBlock;
            if (all_solid(bx0, bx1, by0, by1, st.fixed)) return;
        }
        if (waiting.size() >= kWaiting) settle();
        if (waiting.capacity() < kWaiting) waiting.reserve(kWaiting);
        waiting_fixed = waiting.empty() || waiting_fixed == st.fixed ? st.fixed : 0;
        waiting.push_back({at.x(), at.y(), static_cast<uint32_t>(index)});
    }
    // The fixed colour every waiting stamp shares (0: none shared), and
    // with none waiting the colour the next one makes shared.
    uint32_t waiting_fixed = 0;
    // The buffer in blocks of kBlock by kBlock pixels, each the one colour
    // all its pixels are known to have (0: not known to be one colour), as
    // found after stamps were blended in; what else is drawn forgets them.
    static constexpr int kBlock = 8;
    std::vector<uint32_t> solid;
    std::vector<uint8_t> touched;
    int blocks_across = 0;
    bool solid_known = false;

    // Blends the waiting stamps into the buffer.
    void settle()
    {
        if (waiting.empty()) return;
        QImage* dst = direct;
        const int W = direct_w, H = direct_h;
        // A few markers between other drawing (markers joined by lines)
        // go straight in: the bands and blocks would cost more than they
        // save.
        if (!solid_known && waiting.size() < kFew) {
            uchar* bits = dst->bits();
            const qsizetype bpl = dst->bytesPerLine();
            for (const gv_put& w : waiting)
                blend(stamps[w.stamp], w, std::max(0, w.y), std::min(H, w.y + stamps[w.stamp].h), W, bits, bpl);
            waiting.clear();
            waiting_fixed = 0;
            return;
        }
        const int bands = (H + kBandRows - 1) / kBandRows;
        if (!solid_known) {
            blocks_across = (W + kBlock - 1) / kBlock;
            const size_t n = static_cast<size_t>(blocks_across) * static_cast<size_t>((H + kBlock - 1) / kBlock);
            solid.assign(n, 0);
            touched.assign(n, 0);
            solid_known = true;
        }
        band_start.assign(static_cast<size_t>(bands) + 1, 0);
        const auto span = [&](const gv_put& w, int* b0, int* b1) {
            const int h = stamps[w.stamp].h;
            *b0 = std::max(0, w.y) / kBandRows;
            *b1 = (std::min(H, w.y + h) - 1) / kBandRows;
        };
        size_t total = 0;
        for (const gv_put& w : waiting) {
            int b0, b1;
            span(w, &b0, &b1);
            for (int b = b0; b <= b1; ++b) ++band_start[static_cast<size_t>(b) + 1];
            total += static_cast<size_t>(b1 - b0 + 1);
        }
        for (int b = 0; b < bands; ++b) band_start[static_cast<size_t>(b) + 1] += band_start[static_cast<size_t>(b)];
        banded.resize(total);
        {
            std::vector<uint32_t>& at = band_start;
            // Filled band by band in the order put, each band's next free
            // place kept in its own start (restored below).
            for (const gv_put& w : waiting) {
                int b0, b1;
                span(w, &b0, &b1);
                for (int b = b0; b <= b1; ++b) banded[at[static_cast<size_t>(b)]++] = w;
            }
            for (int b = bands; b > 0; --b) at[static_cast<size_t>(b)] = at[static_cast<size_t>(b) - 1];
            at[0] = 0;
        }
        // One look at the buffer's bits: each scanLine() would check for a
        // detach.
        uchar* bits = dst->bits();
        const qsizetype bpl = dst->bytesPerLine();
        for (int b = 0; b < bands; ++b) {
            const int top = b * kBandRows, bottom = std::min(H, top + kBandRows);
            for (uint32_t i = band_start[static_cast<size_t>(b)]; i < band_start[static_cast<size_t>(b) + 1]; ++i) {
                const gv_put& w = banded[i];
                const gv_stamp& st = stamps[w.stamp];
                const int y0 = std::max(top, w.y), y1 = std::min(bottom, w.y + st.h);
                const int bx0 = std::max(0, w.x) / kBlock, bx1 = (std::min(W, w.x + st.w) - 1) / kBlock;
                const int by0 = y0 / kBlock, by1 = (y1 - 1) / kBlock;
                if (st.fixed && all_solid(bx0, bx1, by0, by1, st.fixed)) continue;
                blend(st, w, y0, y1, W, bits, bpl);
                for (int by = by0; by <= by1; ++by)
                    for (int bx = bx0; bx <= bx1; ++bx) {
                        const size_t k = static_cast<size_t>(by) * static_cast<size_t>(blocks_across) + static_cast<size_t>(bx);
                        // A block of the stamp's own fixed colour stays so.
                        if (solid[k] && solid[k] == st.fixed) continue;
                        solid[k] = 0;
                        touched[k] = 1;
                    }
            }
            // The band's rows are done for this settle: its blocks blended
            // into are looked at again while they are still near.
            for (int by = top / kBlock; by * kBlock < bottom; ++by)
                for (int bx = 0; bx < blocks_across; ++bx) {
                    const size_t k = static_cast<size_t>(by) * static_cast<size_t>(blocks_across) + static_cast<size_t>(bx);
                    if (!touched[k]) continue;
                    touched[k] = 0;
                    solid[k] = block_colour(bits, bpl, bx, by, W, H);
                }
        }
        waiting.clear();
        waiting_fixed = 0;
    }
    bool all_solid(int bx0, int bx1, int by0, int by1, uint32_t colour) const
    {
        for (int by = by0; by <= by1; ++by)
            for (int bx = bx0; bx <= bx1; ++bx)
                if (solid[static_cast<size_t>(by) * static_cast<size_t>(blocks_across) + static_cast<size_t>(bx)] !=
                    colour)
                    return false;
        return true;
    }
    // The one colour of a block's pixels, 0 when they differ.
    static uint32_t block_colour(const uchar* bits, qsizetype bpl, int bx, int by, int W, int H)
    {
        const int x0 = bx * kBlock, x1 = std::min(W, x0 + kBlock), y0 = by * kBlock, y1 = std::min(H, y0 + kBlock);
        const uint32_t c = reinterpret_cast<const QRgb*>(bits + y0 * bpl)[x0];
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(bits + y * bpl);
            for (int x = x0; x < x1; ++x)
                if (row[x] != c) return 0;
        }
        return c;
    }
    // A stamp's rows y0 to y1 of the buffer blended in, within its W
    // columns.
    static void blend(const gv_stamp& st, const gv_put& w, int y0, int y1, int W, uchar* bits, qsizetype bpl)
    {
        const uchar* sbits = st.image.constBits();
        const qsizetype sbpl = st.image.bytesPerLine();
        const int lo = -w.x, hi = W - w.x;  // the stamp's columns on the page
        for (int y = y0; y < y1; ++y) {
            const int sy = y - w.y;
            const auto* src = reinterpret_cast<const QRgb*>(sbits + sy * sbpl);
            auto* row = reinterpret_cast<QRgb*>(bits + y * bpl) + w.x;
            const gv_stamp::run* r = st.runs.data() + st.first[static_cast<size_t>(sy)];
            const gv_stamp::run* end = st.runs.data() + st.first[static_cast<size_t>(sy) + 1];
            for (; r != end; ++r) {
                const int from = std::max<int>(lo, r->from), to = std::min<int>(hi, r->to);
                if (from >= to) continue;
                if (r->opaque) {
                    std::memcpy(row + from, src + from, sizeof(QRgb) * static_cast<size_t>(to - from));
                    continue;
                }
                // A pixel already of the stamp's fixed colour keeps it.
                const QRgb fixed = st.fixed;
                for (int x = from; x < to; ++x) {
                    const QRgb s = src[x], d = row[x];
                    if (!fixed || d != fixed) row[x] = s + gv_byte_mul(d, 255 - qAlpha(s));
                }
            }
        }
    }
    // Before anything else is drawn: the waiting stamps go in, and the
    // painter may be left in another state.
    void drawn()
    {
        settle();
        direct_known = false;
        solid_known = false;
    }
    void line(double x1, double y1, double x2, double y2, int caps) override
    {
        if (!on()) return;
        drawn();
        ink->line(x1, y1, x2, y2, caps);
    }
    void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        if (!on()) return;
        drawn();
        ink->curve(x0, y0, x1, y1, x2, y2, x3, y3);
    }
    void fill_rect(double x, double y, double rw, double rh) override
    {
        if (!on()) return;
        drawn();
        ink->fill_rect(x, y, rw, rh);
    }
    void frame_rect(double x, double y, double rw, double rh) override
    {
        if (!on()) return;
        drawn();
        ink->frame_rect(x, y, rw, rh);
    }
    void fill_oval(double x, double y, double ow, double oh) override
    {
        if (!on()) return;
        drawn();
        ink->fill_oval(x, y, ow, oh);
    }
    void frame_oval(double x, double y, double ow, double oh) override
    {
        if (!on()) return;
        drawn();
        ink->frame_oval(x, y, ow, oh);
    }
    void polygon(const double* xy, int n, bool stroke) override
    {
        if (!on()) return;
        drawn();
        ink->polygon(xy, n, stroke);
    }
    void dot(double cx, double cy, double r) override
    {
        if (!on()) return;
        drawn();
        ink->dot(cx, cy, r);
    }
    void marker(const gw_marker& m) override
    {
        if (!on()) return;
        if (m.kind == gw_marker::DOT) {
            drawn();
            return ink->marker(m);
        }
        stamp_marker(m);
    }
    void path_begin(double x, double y) override { ink->path_begin(x, y); }
    void path_line_to(double x, double y) override { ink->path_line_to(x, y); }
    void path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        ink->path_curve_to(x1, y1, x2, y2, x3, y3);
    }
    void path_close_paint(double sw) override
    {
        if (!on()) return;
        drawn();
        ink->path_close_paint(sw);
    }
    void path_stroke(double sw) override
    {
        if (!on()) return;
        drawn();
        ink->path_stroke(sw);
    }
    void path_end() override { ink->path_end(); }
    void pie(double cx, double cy, double r, double a1, double a2, double sw) override
    {
        if (!on()) return;
        drawn();
        ink->pie(cx, cy, r, a1, a2, sw);
    }
    void set_font(const char* face, double px) override
    {
        if (on()) ink->set_font(face, px);
    }
    double font_metrics() const override { return on() ? ink->font_metrics() : 0; }
    void text(const char* t, double x, double y, int angle, int flags, double box[4]) override
    {
        if (on()) {
            drawn();
            ink->text(t, x, y, angle, flags, box);
        } else {
            box[0] = box[2] = x;
            box[1] = box[3] = y;
        }
    }
    double text_advance(const gw_text_run& run) override { return on() ? ink->text_advance(run) : 0; }
    void text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags) override
    {
        if (!on()) return;
        drawn();
        ink->text_runs(runs, x, y, angle, flags);
    }
    void flush() override { owner->dispGraphNow(false); }
    void redraw_now() override { owner->dispGraphNow(true); }
    void visible_size(double* vw, double* vh) const override { owner->visibleSize(vw, vh); }
    bool keeps_objects() const override { return owner->keepsObjects(); }
    void clear_objects() override { owner->clearObjects(); }
    void add_object(std::unique_ptr<gr_object_rec> obj) override { owner->addObject(std::move(obj)); }
    void draw_grid(double l, double t, double r, double b) override
    {
        // The grid goes under what the page draws next.
        if (!on()) return;
        drawn();
        owner->drawGrid(QRectF(l, t, r - l, b - t));
    }
    void adjust_scrollbars() override { owner->adjustScrollbars(); }
    void show_zoom(int32_t zoom) override { owner->showZoom(zoom); }
};

OVGraphDrawView::OVGraphDrawView(QWidget* parent) : QWidget(parent), port_(std::make_unique<port>())
{
    port_->owner = this;
}

OVGraphDrawView::~OVGraphDrawView() { setGInfo(nullptr); }

void OVGraphDrawView::setGInfo(ginfodf* c)
{
    if (gi_) {
        auto it = views().find(gi_);
        if (it != views().end() && it->second == this) views().erase(it);
    }
    gi_ = c;
    if (c) views()[c] = this;
    last_asked = {};
}

OVGraphDrawView* OVGraphDrawView::viewOf(const ginfodf* c)
{
    if (!c) return nullptr;
    // The engine asks for every primitive, nearly always of one context.
    if (c == last_asked.c) return last_asked.view;
    auto it = views().find(c);
    OVGraphDrawView* v = it == views().end() ? nullptr : it->second;
    last_asked = {c, v};
    return v;
}

void OVGraphDrawView::dispGraphNow(bool) {}
void OVGraphDrawView::createContext() {}
void OVGraphDrawView::destroyContext() {}

QRectF OVGraphDrawView::viewBounds() const { return QRectF(0, 0, width(), height()); }

void OVGraphDrawView::addObject(std::unique_ptr<gr_object_rec> obj) { (void)obj; }

void OVGraphDrawView::visibleSize(double* w, double* h) const
{
    const QRectF b = viewBounds();
    *w = b.width();
    *h = b.height();
}

gw_view* OVGraphDrawView::drawingView() { return port_.get(); }

void OVGraphDrawView::settleMarkers() { port_->settle(); }

void OVGraphDrawView::setTarget(QPainter* p, double w, double h)
{
    port_->drawn();
    port_->p = p;
    port_->w = w;
    port_->h = h;
    // Stamps belong to one painter's pass.
    port_->stamps.clear();
    port_->last_stamp = 0;
    port_->moved.valid = false;
    kit_painter_view_target(port_->ink.get(), p, w, h, &gr_screen_state());
}

QPainter* OVGraphDrawView::target() const { return port_->p; }

void OVGraphDrawView::setTextBackground(const QColor& c) { kit_painter_view_text_background(port_->ink.get(), c); }

void OVGraphDrawView::readGDL()
{
    // The complete flag is down while the engine draws, and the replay keeps
    // it down until its end, so that nothing re-enters the record stream.
    if (!gi_ || !gi_->complete || viewOf(gi_) != this) return;
    // The context's own screen device draws the records again, on this
    // view's drawing interface as a live graph does.
    gr_dev_setup(gi_, GR_TARGET_SCREEN);
    gr_ctx_set_colors(gi_);
    const int32_t rc = gr_rec_replay(gi_, &gi_->stream, {gi_->screendev, gi_->screendata});
    gi_->complete = 1;
    gr_ctx_reset_pen(gi_);
    if (rc != 1) gui_kit_beep();
}

void OVGraphDrawView::paintEvent(QPaintEvent*)
{
    if (!gi_ || !gi_->complete) return;
    QPainter p(this);
    QPainter* was = target();
    const double ow = port_->w, oh = port_->h;
    setTarget(&p, width(), height());
    inDrawRect_ = true;
    readGDL();
    inDrawRect_ = false;
    setTarget(was, ow, oh);
}

void OVGraphDrawView::textOffset(int flags, double w, double ascender, double descender, bool ignoreHAlign,
                                 double* dx, double* dy)
{
    kit_text_offset(flags, w, ascender, descender, ignoreHAlign, dx, dy);
}

QString OVGraphDrawView::getSavedFilename(bool* untitled) const
{
    if (untitled) *untitled = false;
    if (!gi_) return QString();
    const std::string member = gr_ed_saved_filename(gi_);
    const std::string chosen = !savedPath_.empty() ? savedPath_ : member;
    const bool diagram = gi_->gkind == 3;
    if (chosen.empty()) {
        if (untitled) *untitled = true;
        const QString name = QString::fromUtf8(gi_->name);
        if (diagram) return (name.isEmpty() ? QStringLiteral("Diagram") : name) + QStringLiteral(".ovsem");
        return (name.isEmpty() ? QStringLiteral("Graph") : name) + QStringLiteral(".gph");
    }
    char buf[PATH_MAX_ORVEL];
    std::snprintf(buf, sizeof buf, "%s", chosen.c_str());
    if (util_expand_tilde_n(buf, sizeof buf, 0) != 0) {
        // Too long to expand: only the file's own name, and a save asks
        // for a place.
        const std::string& from = savedPath_.find('/') != std::string::npos ? savedPath_ : member;
        const size_t slash = from.rfind('/');
        if (untitled) *untitled = true;
        return QString::fromUtf8(slash == std::string::npos ? from.c_str() : from.c_str() + slash + 1);
    }
    return QString::fromUtf8(buf);
}

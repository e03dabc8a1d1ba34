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
    QPoint trim;  // where the image starts in the marker's stamp
    // Each row's inked columns [from, to) and whether all of them are
    // opaque (copied, not blended).
    struct row_span {
        int from = 0, to = 0;
        bool opaque = false;
    };
    std::vector<row_span> rows;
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
        ink->set_stroke(c, width);
    }
    void set_fill(const gw_rgba& c) override
    {
        fill = c;
        ink->set_fill(c);
    }
    void set_antialias(bool a) override
    {
        aa = a;
        if (on()) ink->set_antialias(a);
    }
    void stamp_marker(const gw_marker& m)
    {
        double x0, y0, x1, y1;
        gv_marker_box(m, &x0, &y0, &x1, &y1);
        const int pad = static_cast<int>(std::ceil(stroke_w)) + 2;
        const double ox = std::floor(x0) - pad, oy = std::floor(y0) - pad;
        const double sw = std::ceil(x1 - ox) + pad, sh = std::ceil(y1 - oy) + pad;
        // A marker larger than a stamp pays for is drawn in full.
        if (!(sw > 0 && sh > 0 && sw <= 64 && sh <= 64)) return ink->marker(m);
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
        if (last_stamp < stamps.size() && stamps[last_stamp].key == k) return put(stamps[last_stamp], at);
        for (size_t i = 0; i < stamps.size(); ++i)
            if (stamps[i].key == k) {
                last_stamp = i;
                return put(stamps[i], at);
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
        std::vector<gv_stamp::row_span> spans(static_cast<size_t>(std::max(0, kept.height())));
        for (int y = 0; y < kept.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(kept.constScanLine(y));
            gv_stamp::row_span& sp = spans[static_cast<size_t>(y)];
            sp.from = kept.width();
            for (int x = 0; x < kept.width(); ++x)
                if (qAlpha(row[x])) {
                    sp.from = std::min(sp.from, x);
                    sp.to = x + 1;
                }
            sp.opaque = sp.to > sp.from;
            for (int x = sp.from; x < sp.to; ++x) sp.opaque = sp.opaque && qAlpha(row[x]) == 255;
        }
        if (stamps.size() >= kStamps) stamps.erase(stamps.begin());
        stamps.push_back({k, kept, trim, std::move(spans)});
        last_stamp = stamps.size() - 1;
        put(stamps.back(), at);
    }
    // A stamp over what is drawn. Into the back buffer itself (no transform,
    // no clip) it is blended by hand, a painter's call per point being the
    // dearer part of a large scatter; elsewhere the painter draws it.
    void put(const gv_stamp& st, QPoint at)
    {
        const QImage& stamp = st.image;
        if (stamp.isNull()) return;
        at += st.trim;
        auto* dst = p->device() && p->device()->devType() == QInternal::Image ? static_cast<QImage*>(p->device()) : nullptr;
        if (!dst || (dst->format() != QImage::Format_RGB32 && dst->format() != QImage::Format_ARGB32_Premultiplied) ||
            !p->transform().isIdentity() || p->hasClipping() || p->opacity() != 1.0 ||
            p->compositionMode() != QPainter::CompositionMode_SourceOver)
            return p->drawImage(at, stamp);
        const int x0 = std::max(0, at.x()), y0 = std::max(0, at.y());
        const int x1 = std::min(dst->width(), at.x() + stamp.width()), y1 = std::min(dst->height(), at.y() + stamp.height());
        if (x0 >= x1 || y0 >= y1) return;
        // One look at the buffer's bits: each scanLine() would check for a
        // detach.
        uchar* bits = dst->bits();
        const qsizetype bpl = dst->bytesPerLine();
        const uchar* sbits = stamp.constBits();
        const qsizetype sbpl = stamp.bytesPerLine();
        for (int y = y0; y < y1; ++y) {
            const gv_stamp::row_span& sp = st.rows[static_cast<size_t>(y - at.y())];
            const int from = std::max(x0, at.x() + sp.from), to = std::min(x1, at.x() + sp.to);
            if (from >= to) continue;
            const auto* src = reinterpret_cast<const QRgb*>(sbits + (y - at.y()) * sbpl) - at.x();
            auto* row = reinterpret_cast<QRgb*>(bits + y * bpl);
            if (sp.opaque) {
                std::memcpy(row + from, src + from, sizeof(QRgb) * static_cast<size_t>(to - from));
                continue;
            }
            for (int x = from; x < to; ++x) {
                const QRgb sp = src[x];
                const uint32_t a = qAlpha(sp);
                if (a == 0) continue;
                if (a == 255) {
                    row[x] = sp;
                    continue;
                }
                row[x] = sp + gv_byte_mul(row[x], 255 - a);
            }
        }
    }
    void line(double x1, double y1, double x2, double y2, int caps) override
    {
        if (on()) ink->line(x1, y1, x2, y2, caps);
    }
    void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        if (on()) ink->curve(x0, y0, x1, y1, x2, y2, x3, y3);
    }
    void fill_rect(double x, double y, double rw, double rh) override
    {
        if (on()) ink->fill_rect(x, y, rw, rh);
    }
    void frame_rect(double x, double y, double rw, double rh) override
    {
        if (on()) ink->frame_rect(x, y, rw, rh);
    }
    void fill_oval(double x, double y, double ow, double oh) override
    {
        if (on()) ink->fill_oval(x, y, ow, oh);
    }
    void frame_oval(double x, double y, double ow, double oh) override
    {
        if (on()) ink->frame_oval(x, y, ow, oh);
    }
    void polygon(const double* xy, int n, bool stroke) override
    {
        if (on()) ink->polygon(xy, n, stroke);
    }
    void dot(double cx, double cy, double r) override
    {
        if (on()) ink->dot(cx, cy, r);
    }
    void marker(const gw_marker& m) override
    {
        if (!on()) return;
        if (m.kind == gw_marker::DOT) return ink->marker(m);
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
        if (on()) ink->path_close_paint(sw);
    }
    void path_stroke(double sw) override
    {
        if (on()) ink->path_stroke(sw);
    }
    void path_end() override { ink->path_end(); }
    void pie(double cx, double cy, double r, double a1, double a2, double sw) override
    {
        if (on()) ink->pie(cx, cy, r, a1, a2, sw);
    }
    void set_font(const char* face, double px) override
    {
        if (on()) ink->set_font(face, px);
    }
    double font_metrics() const override { return on() ? ink->font_metrics() : 0; }
    void text(const char* t, double x, double y, int angle, int flags, double box[4]) override
    {
        if (on()) {
            ink->text(t, x, y, angle, flags, box);
        } else {
            box[0] = box[2] = x;
            box[1] = box[3] = y;
        }
    }
    double text_advance(const gw_text_run& run) override { return on() ? ink->text_advance(run) : 0; }
    void text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags) override
    {
        if (on()) ink->text_runs(runs, x, y, angle, flags);
    }
    void flush() override { owner->dispGraphNow(false); }
    void redraw_now() override { owner->dispGraphNow(true); }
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
}

OVGraphDrawView* OVGraphDrawView::viewOf(const ginfodf* c)
{
    if (!c) return nullptr;
    auto it = views().find(c);
    return it == views().end() ? nullptr : it->second;
}

void OVGraphDrawView::dispGraphNow(bool) {}
void OVGraphDrawView::createContext() {}
void OVGraphDrawView::destroyContext() {}

QRectF OVGraphDrawView::viewBounds() const { return QRectF(0, 0, width(), height()); }

gw_view* OVGraphDrawView::drawingView() { return port_.get(); }

void OVGraphDrawView::setTarget(QPainter* p, double w, double h)
{
    port_->p = p;
    port_->w = w;
    port_->h = h;
    // Stamps belong to one painter's pass.
    port_->stamps.clear();
    port_->last_stamp = 0;
    kit_painter_view_target(port_->ink.get(), p, w, h, &gr_screen_state());
}

QPainter* OVGraphDrawView::target() const { return port_->p; }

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
    char buf[5287];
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

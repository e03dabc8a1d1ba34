/*
 * Turns the screen device's drawing calls into QPainter calls. For a replay, a view and a
 * gdev_screen are pointed at each other and the graph's record stream is played, with
 * painter_screen_op handing each operation to the device. Colours, stroke width, font and path set
 * by one call stay in the view for later ones, so the order of calls decides what is drawn. The
 * painter and the device are borrowed and must outlive their use by the view.
 */
#include "gui/kit/kit_graph_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_view.h"
#include "graph/record/rec_record.h"

namespace {

// Colour channels outside 0 to 255 would make the QColor invalid, so they are clamped. Alpha comes
// as a fraction: 0.5 becomes lround(127.5), which is 128.
QColor qcolor(const gw_rgba& c)
{
    return QColor(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255),
                  static_cast<int>(std::lround(std::clamp(c.a, 0.0, 1.0) * 255)));
}

struct painter_view final : gw_view {
    QPainter* p = nullptr;
    double w = 600, h = 400;
    gw_rgba stroke{}, fill{};
    double stroke_w = 1;
    // Thinner strokes vanish on paper: a quarter point at least.
    double min_w = 0.25;
    QFont font{QStringLiteral("DejaVu Sans")};
    double font_px = 12;
    const gdev_screen* dev = nullptr;
    QPainterPath path;
    QColor text_bg;

    void bounds(double* l, double* t, double* r, double* b) const override
    {
        *l = 0;
        *t = 0;
        *r = w;
        *b = h;
    }
    QPen pen(double width, Qt::PenCapStyle cap = Qt::FlatCap) const
    {
        // Qt draws a pen of width 0 one device pixel wide whatever the scale; the floor of min_w
        // keeps that from happening.
        QPen q(qcolor(stroke));
        q.setWidthF(std::max(width, min_w));
        q.setCapStyle(cap);
        q.setJoinStyle(Qt::MiterJoin);
        return q;
    }
    void set_stroke(const gw_rgba& c, double width) override
    {
        stroke = c;
        stroke_w = width;
    }
    void set_fill(const gw_rgba& c) override { fill = c; }
    void set_antialias(bool on) override { p->setRenderHint(QPainter::Antialiasing, on); }
    void line(double x1, double y1, double x2, double y2, int round_caps) override
    {
        p->setPen(pen(stroke_w, round_caps ? Qt::RoundCap : Qt::FlatCap));
        p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        QPainterPath c(QPointF(x0, y0));
        c.cubicTo(x1, y1, x2, y2, x3, y3);
        // strokePath ignores the painter's brush, so one left by an earlier call cannot fill the
        // open curve.
        p->strokePath(c, pen(stroke_w));
    }
    void fill_rect(double x, double y, double rw, double rh) override { p->fillRect(QRectF(x, y, rw, rh), qcolor(fill)); }
    void frame_rect(double x, double y, double rw, double rh) override
    {
        p->setPen(pen(stroke_w));
        // drawRect also fills with the current brush, so the one a dot or a filled oval left
        // behind has to be cleared.
        p->setBrush(Qt::NoBrush);
        p->drawRect(QRectF(x, y, rw, rh));
    }
    void fill_oval(double x, double y, double ow, double oh) override
    {
        if (ow <= 0 || oh <= 0) return;
        p->setPen(Qt::NoPen);
        p->setBrush(qcolor(fill));
        p->drawEllipse(QRectF(x, y, ow, oh));
    }
    void frame_oval(double x, double y, double ow, double oh) override
    {
        if (ow <= 0 || oh <= 0) return;
        p->setPen(pen(stroke_w));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QRectF(x, y, ow, oh));
    }
    void polygon(const double* xy, int n, bool outline) override
    {
        // xy holds n pairs, x before y. The inside is filled in either case; outline only decides
        // whether the edge is drawn.
        if (n < 1) return;
        QPolygonF poly;
        for (int i = 0; i < n; ++i) poly << QPointF(xy[2 * i], xy[2 * i + 1]);
        p->setPen(outline ? pen(stroke_w) : QPen(Qt::NoPen));
        p->setBrush(qcolor(fill));
        p->drawPolygon(poly);
    }
    void dot(double cx, double cy, double r) override
    {
        p->setPen(Qt::NoPen);
        // A dot takes the stroke colour, not the fill colour.
        p->setBrush(qcolor(stroke));
        p->drawEllipse(QPointF(cx, cy), r, r);
    }
    void path_begin(double x, double y) override
    {
        path = QPainterPath(QPointF(x, y));
    }
    void path_line_to(double x, double y) override { path.lineTo(x, y); }
    void path_curve_to(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        path.cubicTo(x1, y1, x2, y2, x3, y3);
    }
    void path_close_paint(double width) override
    {
        // The fill goes first, so that it does not cover the inner half of the stroke. The path
        // stays, now closed, until path_begin or path_end replaces it.
        path.closeSubpath();
        p->fillPath(path, qcolor(fill));
        p->strokePath(path, pen(width));
    }
    void path_stroke(double width) override { p->strokePath(path, pen(width)); }
    void path_end() override { path = QPainterPath(); }
    void pie(double cx, double cy, double r, double a1, double a2, double width) override
    {
        // The angles grow clockwise on the page, as Qt's negative ones do.
        QPainterPath slice(QPointF(cx, cy));
        // arcTo joins the centre to the start of the arc, and closing the path adds the other
        // radius. With a1 = 0 and a2 = 90 the sweep is -90, from three o'clock down to six.
        slice.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), -a1, -(a2 - a1));
        slice.closeSubpath();
        p->fillPath(slice, qcolor(fill));
        p->strokePath(slice, pen(width));
    }
    QFont face_of(const std::string& f, double px, bool bold, bool italic) const
    {
        // An empty face name means the view's current font, taken as a copy so that the size and
        // style set here do not change it. Qt wants a whole pixel size above 0.
        QFont q = f.empty() ? font : QFont(QString::fromStdString(f));
        q.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
        q.setBold(bold);
        q.setItalic(italic);
        return q;
    }
    void set_font(const char* f, double size_px) override
    {
        font = QFont(QString::fromUtf8(f && *f ? f : "DejaVu Sans"));
        font_px = size_px;
        // The empty name makes face_of start from the font assigned above. font_px keeps the size
        // unrounded.
        font = face_of(std::string(), size_px, false, false);
    }
    double font_metrics() const override
    {
        const QFontMetricsF fm(font, p->device());
        return fm.ascent() + fm.leading();
    }
    double v_offset(const QFontMetricsF& fm, int flags) const
    {
        double dx, dy;
        // Only the vertical offset is wanted, so the width is passed as 0 and dx is dropped.
        kit_text_offset(flags, 0, fm.ascent(), fm.descent(), true, &dx, &dy);
        return dy;
    }
    void text(const char* t, double x, double y, int angle, int flags, double box[4]) override
    {
        const QString s = QString::fromUtf8(t);
        const QFontMetricsF fm(font, p->device());
        const double adv = fm.horizontalAdvance(s);
        double dx, dy;
        kit_text_offset(flags, adv, fm.ascent(), fm.descent(), false, &dx, &dy);
        p->save();
        // The origin moves to the anchor before turning, so dx and dy run along the turned text.
        // Angles are tenths of a degree, anticlockwise: 900 makes the text read upwards.
        p->translate(x, y);
        p->rotate(-angle / 10.0);
        p->setFont(font);
        if (text_bg.isValid()) {
            const double up = std::max(font_px, fm.ascent());
            p->fillRect(QRectF(dx, dy - up, adv, up + fm.descent()), text_bg);
        }
        p->setPen(qcolor(dev ? dev->pc.textc : stroke));
        p->drawText(QPointF(dx, dy), s);
        p->restore();
        // The box ignores the angle: left, baseline, right, then font_px above the baseline. A
        // centred text 40 wide at x = 100 gives 80 and 120.
        box[0] = x + dx;
        box[1] = y + dy;
        box[2] = x + dx + adv;
        box[3] = y + dy - font_px;
    }
    double text_advance(const gw_text_run& run) override
    {
        // The font is built as text_runs builds it, so the measured width matches what is drawn.
        const QFontMetricsF fm(face_of(run.face, run.size_px, run.bold, run.italic), p->device());
        return fm.horizontalAdvance(QString::fromStdString(run.text));
    }
    void text_runs(const std::vector<gw_text_run>& runs, double x, double y, int angle, int flags) override
    {
        p->save();
        p->translate(x, y);
        p->rotate(-angle / 10.0);
        const QFontMetricsF fm(font, p->device());
        // All runs share one baseline, worked out from the view's font rather than their own.
        // Horizontal flags have no effect: the first run starts at the anchor.
        const double dy = v_offset(fm, flags);
        if (text_bg.isValid()) {
            double wide = 0;
            for (const gw_text_run& r : runs) wide += text_advance(r);
            const double up = std::max(font_px, fm.ascent());
            p->fillRect(QRectF(0, dy - up, wide, up + fm.descent()), text_bg);
        }
        double at = 0;
        for (const gw_text_run& r : runs) {
            const QFont f = face_of(r.face, r.size_px, r.bold, r.italic);
            // y grows downwards, so with font_px 20 a superscript moves by -8 and a subscript by
            // 4.
            const double shift = r.script > 0 ? -font_px * 0.4 : r.script < 0 ? font_px * 0.2 : 0;
            const QString s = QString::fromStdString(r.text);
            p->setFont(f);
            p->setPen(qcolor(r.color));
            p->drawText(QPointF(at, dy + shift), s);
            at += QFontMetricsF(f, p->device()).horizontalAdvance(s);
        }
        p->restore();
    }
};

int painter_screen_op(void* d, int op) { return gdev_screen_op(static_cast<gdev_screen*>(d), op); }

}  // namespace

void kit_text_offset(int flags, double w, double ascender, double descender, bool ignore_halign, double* dx,
                     double* dy)
{
    *dx = ignore_halign ? 0 : (flags & 2) ? -w / 2 : (flags & 4) ? -w : 0;
    // With ascender 9 and descender 3, flag 8 gives 9, 32 gives -3, 16 gives 0 and none gives 3,
    // which puts the glyph box from -6 to 6 around the anchor.
    if (flags & 8) *dy = ascender;
    else if (flags & 32) *dy = -descender;
    else if (flags & 16) *dy = 0;
    else *dy = (ascender - descender) / 2;
}

std::unique_ptr<gw_view> kit_painter_view_new(QPainter* p, double w, double h, const gdev_screen* dev)
{
    auto v = std::make_unique<painter_view>();
    kit_painter_view_target(v.get(), p, w, h, dev);
    return v;
}

void kit_painter_view_target(gw_view* v, QPainter* p, double w, double h, const gdev_screen* dev)
{
    // The cast is unchecked, so v must come from kit_painter_view_new. Stroke, fill, font, path
    // and text ground carry over to the new target.
    auto* pv = static_cast<painter_view*>(v);
    pv->p = p;
    pv->w = w;
    pv->h = h;
    pv->dev = dev;
}

void kit_painter_view_text_background(gw_view* v, const QColor& c) { static_cast<painter_view*>(v)->text_bg = c; }

int32_t kit_graph_replay(ginfodf* c, QPainter* p, double w, double h)
{
    painter_view view;
    view.p = p;
    view.w = w;
    view.h = h;
    auto dev = std::make_unique<gdev_screen>();
    dev->ctx = c;
    dev->view = &view;
    view.dev = dev.get();
    dev->left = 0;
    dev->top = 0;
    // The device's edges are 16-bit, so a page 40000 wide is cut to 32767 there, while the view
    // and the clip keep the full size.
    dev->right = static_cast<int16_t>(std::min(w, 32767.0));
    dev->bottom = static_cast<int16_t>(std::min(h, 32767.0));
    dev->xsize = c->regs.xsize;
    dev->ysize = c->regs.ysize;
    // Saved so that the clip, pens and hints set during the replay do not reach the caller. The
    // clip is intersected with the caller's own, never widening it.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    const int32_t code = gr_rec_replay(c, &c->stream, {painter_screen_op, dev.get()});
    p->restore();
    return code == 1 ? 0 : 691;
}

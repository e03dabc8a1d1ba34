// The SEM canvas's hit tests: which objects a point or a rubber band hits
// by what they draw, not by their boxes alone, and which handle of the
// selection or control point of the selected connection lies under a
// point. An object that only partly meets the rectangle is drawn alone,
// all in white with solid fills and its texts on white, into an image of
// the rectangle's size, and hit when a drawn pixel falls inside; one wholly
// inside is hit without drawing and one outside skipped, so a test costs a
// few small drawings at most.
#include <QPainter>
#include <algorithm>

#include "graph/devices/gdev_screen.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_opcodes.h"
#include "graph/record/rec_record.h"
#include "graph/record/rec_stream.h"
#include "gui/kit/kit_beep.h"
#include "gui/sem/sem_view.h"

namespace {

QRectF sh_rect(const gdev_rect& r) { return QRectF(r.x, r.y, r.w, r.h); }

// Qt's own tests take a rectangle without width or height as empty; an
// object's hit box never is, but the rule must hold for thin ones too.
bool sh_contains(const QRectF& outer, const QRectF& inner)
{
    return outer.left() <= inner.left() && inner.right() <= outer.right() && outer.top() <= inner.top() &&
           inner.bottom() <= outer.bottom();
}

bool sh_meets(const QRectF& a, const QRectF& b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// A square of side 2 * half about (cx, cy): its left and top edges belong
// to it, its right and bottom edges do not.
bool sh_in_square(double x, double y, double cx, double cy, double half)
{
    return x >= cx - half && x < cx + half && y >= cy - half && y < cy + half;
}

}  // namespace

bool OVSEMView::replayObject(const gr_object_rec* o)
{
    // The object's own attributes as it began, then its records from its
    // object-begin to its object-end.
    ginfodf* c = ginfo();
    gdev_screen& d = gr_screen_state();
    d.pc = o->pens;
    c->regs = o->registers;
    gdev_select_pen(&d);
    gdev_select_shade(&d);
    gdev_select_text(&d);
    const gr_device dev{c->screendev, c->screendata};
    bool played = false;
    if (gr_rec_seek(&c->stream, o->position, 0) == 0) {
        int32_t op = gr_rec_get_byte(&c->stream);
        if (op == GR_OP_OBJECTBGN) {
            played = true;
            while (gr_rec_play_op(c, &c->stream, op, dev) == 0) {
                op = gr_rec_get_byte(&c->stream);
                if (op < 0 || op == GR_OP_OBJECTEND) break;
            }
        }
    }
    settleMarkers();
    gr_ctx_reset_pen(c);
    return played;
}

bool OVSEMView::hitTestImage(const QImage& image, const QRect& r)
{
    const QRect in = r & image.rect();
    if (in.isEmpty()) return false;
    if (image.hasAlphaChannel() && (image.format() == QImage::Format_ARGB32_Premultiplied ||
                                    image.format() == QImage::Format_ARGB32)) {
        for (int y = in.top(); y <= in.bottom(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = in.left(); x <= in.right(); ++x)
                if (qAlpha(row[x]) != 0) return true;
        }
        return false;
    }
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (image.pixelColor(x, y).alpha() > 0) return true;
    return false;
}

bool OVSEMView::hitObject(const gr_object_rec* o, QImage& image, const QRectF& r)
{
    // Only the part of the image under the object's hit box is read: that
    // part alone is cleared, and drawing is clipped to it.
    const QRect d = (r & sh_rect(o->paint)).translated(-r.x(), -r.y()).toAlignedRect() & image.rect();
    if (d.isEmpty()) return false;
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(d, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setClipRect(d);
    p.translate(-r.x(), -r.y());
    setTarget(&p, width(), height());
    const bool played = replayObject(o);
    setTarget(nullptr, 0, 0);
    p.end();
    ++counts_.objects_hit_drawn;
    return played && hitTestImage(image, d);
}

std::vector<int32_t> OVSEMView::indexesFromRect(const QRectF& rect) const
{
    std::vector<int32_t> hits;
    ginfodf* c = ginfo();
    if (!c || !c->complete) return hits;
    if (gr_rec_rewind(&c->stream)) {
        gui_kit_beep();
        return hits;
    }
    auto* self = const_cast<OVSEMView*>(this);
    QRectF r = rect;
    if (r.width() < 0) r = QRectF(r.x() + r.width(), r.y(), -r.width(), r.height());
    if (r.height() < 0) r = QRectF(r.x(), r.y() + r.height(), r.width(), -r.height());
    const bool point = r.width() == 0 && r.height() == 0;
    r.setWidth(std::max(1.0, r.width()));
    r.setHeight(std::max(1.0, r.height()));
    if (point) r.adjust(-1, -1, 1, 1);
    // The image's pixels are the view's.
    r = QRectF(r.toAlignedRect());

    // The objects are drawn white, solid and with their texts on white, so
    // that every pixel an object covers shows, and nothing of it may stay
    // behind: the pens, registers and complete flag go back as they were,
    // and no repaint is asked for.
    gdev_screen& d = gr_screen_state();
    const int32_t mode = d.highlight;
    gr_dev_setup(c, GR_TARGET_SCREEN);
    gr_ctx_set_colors(c);
    const uint8_t complete = c->complete, noinval = c->noinval;
    c->complete = 0;
    c->noinval = 1;
    d.ctx = c;
    d.view = self->drawingView();
    const gdev_pencache pens = d.pc;
    const regdf regs = c->regs;
    d.highlight = 1;
    self->setTextBackground(Qt::white);
    QImage image;
    for (int32_t i = static_cast<int32_t>(objects_.size()) - 1; i >= 0; --i) {
        const gr_object_rec* o = objects_[static_cast<size_t>(i)].get();
        const QRectF b = sh_rect(o->paint);
        bool hit = sh_contains(r, b);
        if (!hit && sh_meets(r, b)) {
            if (image.isNull()) {
                image = QImage(r.size().toSize(), QImage::Format_ARGB32_Premultiplied);
                if (image.isNull()) break;
            }
            hit = self->hitObject(o, image, r);
        }
        if (!hit) continue;
        hits.push_back(i);
        if (point) break;
    }
    self->setTextBackground(QColor());
    d.pc = pens;
    c->regs = regs;
    d.highlight = mode;
    c->complete = complete;
    c->noinval = noinval;
    std::reverse(hits.begin(), hits.end());
    return hits;
}

int32_t OVSEMView::hit_test(double x, double y) const
{
    const std::vector<int32_t> hits = indexesFromRect(QRectF(x, y, 0, 0));
    return hits.empty() ? -1 : hits.front();
}

int32_t OVSEMView::hit_rect(const sem_rect& r, int32_t* out, int32_t cap) const
{
    const std::vector<int32_t> hits = indexesFromRect(QRectF(r.x, r.y, r.w, r.h));
    const int32_t n = std::min(static_cast<int32_t>(hits.size()), std::max(cap, 0));
    std::copy(hits.begin(), hits.begin() + n, out);
    return n;
}

int32_t OVSEMView::resizeboxFromX(double x, double y) const
{
    const QRectF b = selectedRect_;
    if (b.width() == 0 && b.height() == 0) return -1;
    // Handles 1 to 8: the top row left to right, the middle row's two
    // ends, the bottom row, as the box draws them.
    const double xs[3] = {b.left(), b.center().x(), b.right()};
    const double ys[3] = {b.top(), b.center().y(), b.bottom()};
    int32_t handle = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1) continue;
            ++handle;
            if (sh_in_square(x, y, xs[i], ys[j], 2)) return handle;
        }
    return -1;
}

int32_t OVSEMView::controlPointHitFromX(double x, double y) const
{
    const gr_object_rec* o = selectedObject();
    if (!o || !o->has_first) return -1;
    const int32_t kind = o->ids[0];
    if (kind != SEM_KIND_LINE && kind != SEM_KIND_CURVE) return -1;
    // A handle is drawn 4 pixels wide; the pointer gets a pixel more on
    // every side of it.
    const int points = kind == SEM_KIND_LINE ? 2 : 4;
    for (int i = 0; i < points; ++i)
        if (sh_in_square(x, y, o->first[2 * i], o->first[2 * i + 1], 3)) return i == 2 ? -1 : i;
    return -1;
}

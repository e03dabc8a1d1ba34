#include "gui/graphwindow/graph_draw_view.h"

#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>
#include <unordered_map>

#include "core/strutil.h"
#include "graph/devices/gdev_view.h"
#include "graph/editor/ed_events.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_graph_painter.h"

namespace {

// One view per context: the engine's view_of answers from here.
std::unordered_map<const ginfodf*, OVGraphDrawView*>& views()
{
    static std::unordered_map<const ginfodf*, OVGraphDrawView*> m;
    return m;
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
    void set_stroke(const gw_rgba& c, double width) override { ink->set_stroke(c, width); }
    void set_fill(const gw_rgba& c) override { ink->set_fill(c); }
    void set_antialias(bool a) override
    {
        if (on()) ink->set_antialias(a);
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
        if (on()) ink->marker(m);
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
    kit_painter_view_target(port_->ink.get(), p, w, h, &gr_screen_state());
}

QPainter* OVGraphDrawView::target() const { return port_->p; }

void OVGraphDrawView::readGDL()
{
    if (!gi_ || !gi_->complete) return;
    QPainter* p = target();
    if (!p) return;
    const QRectF b = viewBounds();
    // The replay draws through a device of its own; the complete flag is
    // down meanwhile so that nothing re-enters the record stream.
    gi_->complete = 0;
    const int32_t rc = kit_graph_replay(gi_, p, b.width(), b.height());
    gi_->complete = 1;
    if (rc != 0) gui_kit_beep();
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

/*
 * Replays a diagram's recording into an image cache, copies the cache to the widget on each paint,
 * and draws selection, drag outlines and tool previews over it. A null image_ marks the cache
 * stale: the next paint calls readGDL, which rebuilds the image and the object list together.
 * createContext opens a painter on the image for the engine, and destroyContext closes it. An
 * object's number is its index in both objects_ and list_, and the selection holds such numbers.
 * drawSelection has to run before the other overlays, since it works out the box they build on.
 */
#include "gui/sem/sem_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "graph/devices/gdev_screen.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_opcodes.h"
#include "graph/record/rec_record.h"
#include "graph/record/rec_stream.h"
#include "gui/cmd/sem/sem_zoom.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/shell/shell_util.h"

namespace {

// The builder's highlight blue and the connection target's green.
const QColor kBlue(79, 128, 255);
const QColor kGreen(0, 255, 0);

// A drag up or to the left gives negative sizes; this turns them round, so x 10 with width -4
// becomes x 6 with width 4.
QRectF sv_norm(QRectF r)
{
    if (r.width() < 0) r = QRectF(r.x() + r.width(), r.y(), -r.width(), r.height());
    if (r.height() < 0) r = QRectF(r.x(), r.y() + r.height(), r.width(), -r.height());
    return r;
}

// One extent is enough: a flat drag, 30 wide and 0 high, still counts.
bool sv_nonzero(const QRectF& r) { return r.width() != 0 || r.height() != 0; }

QRectF sv_rect(const gdev_rect& r) { return QRectF(r.x, r.y, r.w, r.h); }

// The pixel grid's rectangle inset by half a pixel: a one-pixel line drawn
// on it covers whole pixels.
QRectF sv_integral_inset(const QRectF& r)
{
    // The aligned rectangle is the smallest whole-pixel one around r. From x 1.2 and width 3 it
    // takes pixels 1 to 5, so the result starts at 1.5 and is 3 wide.
    const QRect i = r.toAlignedRect();
    return QRectF(i.x() + 0.5, i.y() + 0.5, i.width() - 1.0, i.height() - 1.0);
}

QPen sv_pen(const QColor& c, double alpha = 1)
{
    QColor k = c;
    k.setAlphaF(static_cast<float>(alpha));
    QPen pen(k);
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any transform.
    pen.setWidthF(0);
    return pen;
}

// One family of grid lines of step s over the clip, from the workspace's
// origin; nothing for a step below 4 pixels.
void sv_grid_lines(QPainterPath& path, double s, const QRectF& w, const QRectF& c)
{
    // Written as a negation so that NaN fails too. It must come before the modulo below, because a
    // step under 1 would truncate to a zero divisor.
    if (!(s >= 4) || !std::isfinite(s)) return;
    const int ts = static_cast<int>(std::trunc(s));
    const int ox = static_cast<int>(w.left()) % ts, oy = static_cast<int>(w.top()) % ts;
    // The offset shifts the multiples of s onto the workspace's origin. With step 10 and a clip
    // from 25 to 125 in a workspace starting at 25, ox is 5 and i runs from 3 to 12, giving lines
    // at 35 up to 125.
    for (double i = std::ceil(c.x() / s); i <= std::floor((c.x() + c.width() - ox) / s); ++i) {
        const double x = i * s + ox;
        path.moveTo(x, c.y());
        path.lineTo(x, c.y() + c.height());
    }
    for (double j = std::ceil(c.y() / s); j <= std::floor((c.y() + c.height() - oy) / s); ++j) {
        const double y = j * s + oy;
        path.moveTo(c.x(), y);
        path.lineTo(c.x() + c.width(), y);
    }
}

// A control point's angle to the chord and its arm as a share of the
// chord's length, and the point they give on another chord.
struct sv_arm {
    double angle = 0, share = 0;
};
// Measures the arm relative to the chord, so that sv_arm_point can put it on a chord of another
// length or direction. From (0,0) to (10,0) with the control at (0,5), the angle is a quarter turn
// and the share 0.5; on a chord to (20,0) that gives (0,10). A chord of no length has no direction
// and yields a zero arm.
sv_arm sv_arm_of(QPointF from, QPointF to, QPointF ctl)
{
    const QPointF chord = to - from, arm = ctl - from;
    const double len = std::hypot(chord.x(), chord.y());
    if (len == 0) return {};
    return {std::atan2(arm.y(), arm.x()) - std::atan2(chord.y(), chord.x()), std::hypot(arm.x(), arm.y()) / len};
}
QPointF sv_arm_point(QPointF from, QPointF to, sv_arm a)
{
    const QPointF chord = to - from;
    const double len = std::hypot(chord.x(), chord.y()), ang = std::atan2(chord.y(), chord.x()) + a.angle;
    return from + QPointF(std::cos(ang), std::sin(ang)) * (len * a.share);
}

}  // namespace

// The set has gaps: 101, 102, 107, 108 and 115 are not in it. drawSelection stores a new
// selectedRect_ just for these tools.
bool sem_is_box_tool(int32_t t) { return t == 100 || (t >= 103 && t <= 106) || (t >= 109 && t <= 114) || t == 116; }
bool sem_is_connection_tool(int32_t t) { return t == SEM_TOOL_PATH || t == SEM_TOOL_COVARIANCE; }

sem_grid_steps sem_grid_steps_at(double grid_size, int32_t divisions, double zoom)
{
    // No minor steps leaves the major lines where the grid size puts them.
    sem_grid_steps s;
    // A grid size of 20 at zoom 100 with 4 divisions gives steps of 20 and 5 pixels; at zoom 50
    // the major step is 10 and the minor one, 2.5, is dropped as too dense.
    const double major = grid_size * zoom / 100;
    if (std::isfinite(major) && major >= 4) s.major = major;
    if (divisions > 0 && s.major > 0) {
        const double minor = major / divisions;
        if (minor >= 4) s.minor = minor;
    }
    return s;
}

OVSEMView::OVSEMView(QWidget* parent) : OVGraphDrawView(parent)
{
    setObjectName("canvas");
    // Every press and key on the canvas is a signal to the model: without
    // it the canvas is off and says why.
    kit_widget_needs(this, "canvas", sem_model_need);
    // Qt does not clear the background for an opaque widget, so paintEvent has to cover the whole
    // area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button down as well, for the previews that follow the pointer.
    setMouseTracking(true);
    timers_[SEM_TIMER_PRESSED].setInterval(100);
    timers_[SEM_TIMER_BUSY].setInterval(1000);
    // The pressed button's ticks carry the pointer on (the canvas reads
    // it); the busy watchdog's are the builder's.
    connect(&timers_[SEM_TIMER_PRESSED], &QTimer::timeout, this, [this] { pressedTick(); });
    connect(&timers_[SEM_TIMER_BUSY], &QTimer::timeout, this, [this] { sem_canvas_tick(this, SEM_TIMER_BUSY); });
}

OVSEMView::~OVSEMView()
{
    // The canvas leaves the register before its parts go, and destroyContext ends the painter
    // while image_, which it draws on, still exists.
    sem_canvas_unregister(this);
    destroyContext();
    OVGraphDrawView::setGInfo(nullptr);
}

void OVSEMView::setGInfo(ginfodf* c)
{
    // Unregistered under the old diagram and registered again under the new one. The objects and
    // the image belong to the old diagram, so both are dropped; the null image makes the next
    // paint replay the new one.
    sem_canvas_unregister(this);
    OVGraphDrawView::setGInfo(c);
    clearObjects();
    image_ = QImage();
    if (c) sem_canvas_register(this);
}

// While this holds, createContext makes no cache and drawWorkspace draws no overlays, so the marks
// of editing stay out of prints and exports.
bool OVSEMView::offscreen() const
{
    const ginfodf* c = ginfo();
    return (c && (c->fixed_size || c->sem.printing || c->sem.exporting_bitmap)) ||
           gr_screen_state().target != GR_TARGET_SCREEN;
}

// ---- The image cache ------------------------------------------------------------------

void OVSEMView::createContext()
{
    // The old painter has to end before image_ is replaced under it. This also happens when the
    // offscreen test then returns without a new one.
    destroyContext();
    if (offscreen()) return;
    // At least one pixel each way: an image of size zero would be null, which no painter can open
    // and which paintEvent takes for a stale cache.
    image_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    image_.fill(Qt::white);
    focus_ = new QPainter(&image_);
    setTarget(focus_, image_.width(), image_.height());
}

void OVSEMView::destroyContext()
{
    if (!focus_) return;
    // The device lets go of the painter before it is ended and deleted, so that the target does
    // not point at a dead object.
    setTarget(nullptr, 0, 0);
    focus_->end();
    delete focus_;
    focus_ = nullptr;
    // The engine drew the diagram straight into the cache: the next paint
    // shows it (a paint that replayed it shows it already).
    if (!inDrawRect()) update();
}

void OVSEMView::dispGraphNow(bool force)
{
    // While focus_ is set the engine is still drawing into the cache, and repaint() would run
    // paintEvent at once in the middle of it.
    if (!force || !ginfo() || focus_) return;
    repaint();
}

void OVSEMView::refreshImage()
{
    // The null image is the stale mark that paintEvent tests; update() merely schedules that
    // paint.
    image_ = QImage();
    update();
}

void OVSEMView::resizeEvent(QResizeEvent* e)
{
    OVGraphDrawView::resizeEvent(e);
    refreshImage();
}

QRectF OVSEMView::viewBounds() const
{
    // Until drawGrid has stored a workspace, the whole view stands for it.
    return hasWorkspace_ ? workspace_ : QRectF(0, 0, width(), height());
}

void OVSEMView::visibleSize(double* w, double* h) const
{
    *w = width();
    *h = height();
}

void OVSEMView::showZoom(int32_t zoom)
{
    // Stored before the callback, so that a listener calling zoom() reads the new value.
    zoom_ = zoom;
    if (onZoom) onZoom(zoom);
}

int32_t OVSEMView::zoom() const { return zoom_; }

// ---- Objects --------------------------------------------------------------------------

void OVSEMView::clearObjects()
{
    // The two lists run in parallel by number and must be emptied together. The selection keeps
    // its numbers here; drawSelection clears it if it finds no objects.
    objects_.clear();
    list_.clear();
}

void OVSEMView::addObject(std::unique_ptr<gr_object_rec> obj)
{
    if (!obj) return;
    sem_object s;
    // The number is the index the object is about to get, so it has to be taken before either list
    // grows. The record keeps the same number as its serial.
    s.number = static_cast<int32_t>(objects_.size());
    obj->serial = s.number;
    s.kind = obj->ids[0];
    s.from = obj->ids[1];
    s.to = obj->ids[2];
    s.bounds = {obj->geometry.x, obj->geometry.y, obj->geometry.w, obj->geometry.h};
    s.hit_bounds = {obj->paint.x, obj->paint.y, obj->paint.w, obj->paint.h};
    // first holds four points as x, y pairs: point 2 is read from entries 4 and 5.
    for (int i = 0; i < 4; ++i) s.points[i] = {obj->first[2 * i], obj->first[2 * i + 1]};
    s.points_set = obj->has_first != 0;
    s.position = obj->position;
    list_.push_back(s);
    // The move leaves obj empty, so it comes after the last read from it; from here objects_ owns
    // the record, and list_ holds the plain copy.
    objects_.push_back(std::move(obj));
}

const gr_object_rec* OVSEMView::grobjectAtIndex(int32_t i) const
{
    return i < 0 || i >= static_cast<int32_t>(objects_.size()) ? nullptr : objects_[static_cast<size_t>(i)].get();
}

const gr_object_rec* OVSEMView::selectedObject() const
{
    // Answers for a selection of exactly one object; none or several give null.
    return selected_.size() == 1 ? grobjectAtIndex(selected_[0]) : nullptr;
}

const sem_object* OVSEMView::object_at(int32_t n) const
{
    return n < 0 || n >= object_count() ? nullptr : &list_[static_cast<size_t>(n)];
}

int32_t OVSEMView::selection_at(int32_t i) const
{
    return i < 0 || i >= selection_count() ? -1 : selected_[static_cast<size_t>(i)];
}

// The binary search depends on the ascending order that set_selection establishes.
bool OVSEMView::is_selected(int32_t n) const { return std::binary_search(selected_.begin(), selected_.end(), n); }

void OVSEMView::set_selection(const int32_t* numbers, int32_t n)
{
    std::vector<int32_t> next;
    for (int32_t i = 0; i < n; ++i)
        if (numbers[i] >= 0 && numbers[i] < object_count()) next.push_back(numbers[i]);
    // Sorted and without duplicates, so that is_selected can search it and the comparison below
    // ignores the order given. With six objects, 5, 2, 5, -1 becomes 2, 5, and passing 2, 5 again
    // repaints nothing.
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    if (next == selected_) return;
    // What changes is the old box and the new objects' area.
    QRectF area = dirtyRect_;
    // Both the objects losing the selection and those gaining it are covered, with 3 pixels to
    // spare for highlights. This must be done before selected_ is overwritten.
    for (int32_t k : selected_) area |= sv_rect(objects_[static_cast<size_t>(k)]->paint).adjusted(-3, -3, 3, 3);
    for (int32_t k : next) area |= sv_rect(objects_[static_cast<size_t>(k)]->paint).adjusted(-3, -3, 3, 3);
    selected_ = std::move(next);
    update(area.toAlignedRect());
}

sem_rect OVSEMView::selected_rect() const
{
    return {selectedRect_.x(), selectedRect_.y(), selectedRect_.width(), selectedRect_.height()};
}

void OVSEMView::set_cursor(int32_t cursor)
{
    // The system's own shapes where it has them, the program's for the
    // rest.
    static const char* const named[] = {nullptr,           "watchCursor",     nullptr,          nullptr,
                                        nullptr,           "zoomInCursor",    "zoomOutCursor",  "leftRightCursor",
                                        "upDownCursor",    "leftCornerCursor", "rightCornerCursor", nullptr,
                                        "arrowObjectCursor", "moveCursor2",   "movePointCursor"};
    // Both tables share one index, and a name wins over the shape beside it: 7 gives the program's
    // leftRightCursor, while 11, which has no name, gives the I-beam. A new cursor needs an entry
    // in both, since the count is taken from this table alone.
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor,      Qt::WaitCursor,  Qt::CrossCursor,
                                             Qt::OpenHandCursor,   Qt::ClosedHandCursor, Qt::ArrowCursor,
                                             Qt::ArrowCursor,      Qt::SizeHorCursor,   Qt::SizeVerCursor,
                                             Qt::SizeFDiagCursor,  Qt::SizeBDiagCursor, Qt::IBeamCursor,
                                             Qt::ArrowCursor,      Qt::SizeAllCursor,   Qt::PointingHandCursor};
    constexpr int count = static_cast<int>(std::size(shapes));
    if (cursor < 0 || cursor >= count) return setCursor(Qt::ArrowCursor);
    if (named[cursor]) return setCursor(ovCursor(named[cursor]));
    setCursor(shapes[cursor]);
}

void OVSEMView::start_timer(int32_t t)
{
    // The number indexes timers_ directly, so anything but 0 and 1 is ignored.
    if (t == 0 || t == 1) timers_[t].start();
}
void OVSEMView::stop_timer(int32_t t)
{
    if (t == 0 || t == 1) timers_[t].stop();
}
bool OVSEMView::timer_running(int32_t t) const { return (t == 0 || t == 1) && timers_[t].isActive(); }

// The caller's rectangle may have negative sizes, which update() would treat as empty.
void OVSEMView::redraw_rect(const sem_rect& r) { update(sv_norm(QRectF(r.x, r.y, r.w, r.h)).toAlignedRect()); }

sem_rect OVSEMView::visible_rect() const
{
    // A canvas that is hidden or fully covered has an empty visible region; the whole widget is
    // reported then.
    const QRect v = visibleRegion().boundingRect();
    const QRect r = v.isEmpty() ? rect() : v;
    return {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
}

void OVSEMView::setDragRect(const QRectF& r)
{
    const QRectF old = sv_norm(dragRect_);
    // Kept with its signs, because drawArrow's caller reads the width and height as the way from
    // the press to the pointer. Just the repaint area is normalised, and it covers the old outline
    // and the new one.
    dragRect_ = r;
    update((old | sv_norm(r)).adjusted(-2, -2, 2, 2).toAlignedRect());
}

// ---- Drawing --------------------------------------------------------------------------

void OVSEMView::paintEvent(QPaintEvent* e)
{
    ginfodf* c = ginfo();
    if (!c || !c->complete) {
        // No diagram yet, so none is drawn; but the canvas paints opaquely,
        // and what it leaves unpainted shows black on a real display: its
        // background stands in until the drawing is complete.
        QPainter(this).fillRect(e->rect(), palette().color(QPalette::Window));
        return;
    }
    if (image_.isNull()) {
        // A stale cache: the diagram is replayed into a fresh one (the page
        // start makes it) and the object list is built again.
        setInDrawRect(true);
        // The drawing flag around the replay keeps destroyContext from calling update(), which
        // would ask for another paint after each replay.
        readGDL();
        setInDrawRect(false);
        ++counts_.renders;
    }
    QPainter p(this);
    const QRect r = redrawAll_ ? rect() : e->rect();
    // The image can still be null after the replay, as createContext makes none while offscreen;
    // white then fills the area.
    if (!image_.isNull()) p.drawImage(r, image_, r);
    else p.fillRect(r, Qt::white);
    // The overlays go onto the widget and not into the cache, so a changed selection or drag needs
    // no full replay.
    drawWorkspace(p);
}

void OVSEMView::drawGrid(const QRectF&)
{
    // The device hands over the page's bounds; the grid covers the view.
    const QRectF r(0, 0, width(), height());
    QPainter* p = target();
    ginfodf* c = ginfo();
    if (!p || !c) return;
    const gdev_screen& d = gr_screen_state();
    // The device's edges are the page as laid out for this drawing; they are stored for
    // viewBounds, which the tool previews are held within.
    const QRectF w(d.left, d.top, d.right - d.left, d.bottom - d.top);
    workspace_ = w;
    hasWorkspace_ = true;
    const bool off = offscreen();
    // The gestures hold points and moves inside the page as it is laid out
    // now (the view's size and zoom may have changed since the engine drew).
    if (!off) c->devrect = {d.top, d.left, d.bottom, d.right};
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    // Half a pixel puts one-pixel grid lines on pixel centres. It is undone before the page's
    // frame is drawn.
    p->translate(0.5, 0.5);
    // The grey surround is needed just where the page leaves part of the view uncovered.
    if (!off && (r & w) != r) p->fillRect(r, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    p->fillRect(w, Qt::white);
    if (!off && state_.show_grid) {
        const QRectF clip = r & w;
        const sem_grid_steps s = sem_grid_steps_at(state_.grid_size, state_.grid_divisions, zoom_);
        const QColor grid = QColor::fromRgbF(0.75f, 0.75f, 1.0f);
        QPainterPath minor, major;
        sv_grid_lines(minor, s.minor, w, clip);
        // The major lines are stroked after the fainter minor ones, so they stay on top where the
        // two coincide.
        sv_grid_lines(major, s.major, w, clip);
        p->strokePath(minor, sv_pen(grid, 0.4));
        p->strokePath(major, sv_pen(grid, 1.0));
    }
    p->translate(-0.5, -0.5);
    if (!off) {
        p->setPen(sv_pen(Qt::black));
        p->setBrush(Qt::NoBrush);
        // The frame lies just outside the page at the left and top: for a page from 10 to 110 it
        // runs from 9 to 110.
        p->drawRect(QRectF(w.x() - 1, w.y() - 1, w.width() + 1, w.height() + 1));
    }
    p->restore();
}

void OVSEMView::drawWorkspace(QPainter& p)
{
    ginfodf* c = ginfo();
    if (!c || offscreen()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    // First, because it refreshes selectedRect_, which the branches below read.
    drawSelection(p);
    const int32_t tool = c->sem.tool;
    const sem_view_state& s = state_;
    const double dx = s.cur_x - s.press_x, dy = s.cur_y - s.press_y;
    // Draws the selection's box and reports whether there was one. The copy b comes back widened
    // by the handles, and dirtyRect_ keeps that size so that set_selection can later erase the
    // box; selectedRect_ itself stays as it was.
    const auto box_of_selection = [&] {
        if (!sv_nonzero(selectedRect_)) return false;
        QRectF b = selectedRect_;
        drawBoundingBox(p, &b);
        dirtyRect_ = sv_norm(b);
        return true;
    };
    if (sem_is_box_tool(tool) && s.moving) {
        QRectF b;
        const int32_t h = c->sem.position;
        // With no handle grabbed (-1) the outline is the drag rectangle itself.
        if (h == -1) {
            b = dragRect_;
        } else {
            // The outline the release will ask for: the grabbed handle's
            // edges follow the pointer, Shift keeps the shape, Option
            // resizes about the centre.
            const QRectF from = selectedRect_;
            // The movement is cut to whole pixels: 7.9 counts as 7. Handle 0 is passed for a
            // resize about the centre.
            const sem_rect r = sem_resize_rect(s.last_option ? 0 : h, s.last_shift, static_cast<int32_t>(dx),
                                               static_cast<int32_t>(dy),
                                               {from.x(), from.y(), from.width(), from.height()});
            b = QRectF(r.x, r.y, r.w, r.h);
        }
        b = sv_norm(b);
        if (sv_nonzero(b)) {
            drawBoundingBox(p, &b);
            dirtyRect_ = sv_norm(b);
        }
        return;
    }
    if (tool == SEM_TOOL_POINTER) {
        box_of_selection();
        if (!s.button_down) return;
        // No control point is held, so the drag is a selection frame. One without width or height
        // is not drawn, unlike the box outlines, which need just one extent.
        if (s.ctlpoint == -1) {
            const QRectF m = sv_norm(dragRect_);
            if (m.isEmpty()) return;
            QPen pen(Qt::black);
            pen.setWidthF(0);
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern({2, 1});
            pen.setDashOffset(0.5);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(sv_integral_inset(m));
        } else {
            drawMovingPath(p);
        }
        return;
    }
    if (tool >= SEM_TOOL_OBSERVED && tool <= SEM_TOOL_MULTILEVEL) {
        // A press with a box present belongs to that box, so no new shape is previewed. With
        // nothing selected, the drag outlines the new shape at full strength.
        if (box_of_selection() && s.button_down) return;
        if (selected_.empty() && s.button_down) return drawPreview(p, tool, sv_norm(dragRect_), 1.0);
        if (s.button_down) return;
        const QPointF at(s.cur_x, s.cur_y);
        // The hovering preview is left out when the pointer is off the canvas, over the selected
        // box, or within the first pixel of the top left corner.
        if (!rect().contains(at.toPoint()) || selectedRect_.contains(at) || (at.x() < 1 && at.y() < 1)) return;
        const gdev_screen& d = gr_screen_state();
        const bool latent = tool >= SEM_TOOL_LATENT;
        const double gw = latent ? c->sem.latent_w : c->sem.observed_w;
        const double gh = latent ? c->sem.latent_h : c->sem.observed_h;
        // The sizes are converted to pixels through the device, which needs a context for that;
        // without one they are used as they are.
        const double pw = d.ctx ? gdev_dx_to_px(&d, gw) : gw, ph = d.ctx ? gdev_dy_to_px(&d, gh) : gh;
        const QRectF w = viewBounds();
        // The pointer marks the preview's lower left corner, held so that the shape stays on the
        // page. On a page from 0 to 400 a shape 60 wide with the pointer at 380 starts at 340. The
        // inner max and min keep the limits in order when the shape is larger than the page, as
        // std::clamp requires.
        const double x = std::clamp(at.x(), w.left(), std::max(w.left(), w.right() - pw));
        const double bottom = std::clamp(at.y(), std::min(w.bottom(), w.top() + ph), w.bottom());
        return drawPreview(p, tool, QRectF(x, bottom - ph, pw, ph), 0.5);
    }
    if (tool == SEM_TOOL_AREA) {
        QRectF b = selectedRect_;
        const bool boxed = sv_nonzero(b);
        if (boxed) {
            drawBoundingBox(p, &b);
            dirtyRect_ = sv_norm(b);
        }
        if (s.button_down) {
            if (selected_.empty()) drawPreview(p, SEM_TOOL_OBSERVED, sv_norm(dragRect_), 1.0);
            return;
        }
        const QPointF at(s.cur_x, s.cur_y);
        if (boxed && rect().contains(at.toPoint()) && !selectedRect_.contains(at) && !(at.x() < 1 && at.y() < 1)) {
            p.setPen(sv_pen(kBlue, 0.5));
            p.setBrush(Qt::NoBrush);
            // By now b has been widened by drawBoundingBox, so this fainter frame sits 2 pixels
            // outside the box.
            p.drawRect(b);
        }
        return;
    }
    if (tool >= 109 && tool <= 114) {
        box_of_selection();
        return;
    }
    if (sem_is_connection_tool(tool) && s.button_down) {
        // A new connection is drawn as an arrow once it has a starting object; a grabbed control
        // point means an existing path is being reshaped.
        if (s.ctlpoint == -1 && s.conn_from != -1)
            drawArrow(p, dragRect_.topLeft(), dragRect_.topLeft() + QPointF(dragRect_.width(), dragRect_.height()));
        else if (s.ctlpoint != -1)
            drawMovingPath(p);
    }
}

void OVSEMView::drawPreview(QPainter& p, int32_t tool, QRectF r, double alpha)
{
    if (!sv_nonzero(r)) return;
    const QRectF b = sv_integral_inset(r);
    p.save();
    p.setPen(sv_pen(kBlue, alpha));
    p.setBrush(Qt::NoBrush);
    switch (tool) {
    case SEM_TOOL_GENERALIZED: {
        p.drawRect(b);
        // The two bars sit a fifth of the height from the top and bottom, cut to whole pixels: 9
        // for a height of 48.
        const double in = std::trunc(0.2 * b.height());
        p.drawLine(QPointF(b.left(), b.top() + in), QPointF(b.right(), b.top() + in));
        p.drawLine(QPointF(b.left(), b.bottom() - in), QPointF(b.right(), b.bottom() - in));
        break;
    }
    case SEM_TOOL_LATENT: p.drawEllipse(b); break;
    case SEM_TOOL_MULTILEVEL:
        p.drawEllipse(b);
        // A tenth is taken off each side, which leaves an inner ellipse of 80 percent.
        p.drawEllipse(b.adjusted(0.1 * b.width(), 0.1 * b.height(), -0.1 * b.width(), -0.1 * b.height()));
        break;
    default: p.drawRect(b); break;
    }
    p.restore();
}

void OVSEMView::drawSelection(QPainter& p)
{
    ginfodf* c = ginfo();
    const int32_t n = static_cast<int32_t>(selected_.size());
    // The selection's numbers index the object list, so with no objects they mean nothing and go,
    // along with the box.
    if (objects_.empty()) {
        if (n > 0) selected_.clear();
        selectedRect_ = QRectF();
        return;
    }
    const int32_t tool = c->sem.tool;
    // The ends of a connection being drawn, and the object under the pointer, are highlighted even
    // when nothing is selected.
    const bool connecting = sem_is_connection_tool(tool) && (state_.conn_to >= 0 || state_.conn_from >= 0 || state_.hover >= 0);
    if (n == 0 && !connecting) {
        if (sem_is_box_tool(tool)) selectedRect_ = QRectF();
        return;
    }
    // A nonzero result means the recording could not be rewound. The return comes before any
    // device state is changed, so there is nothing to restore.
    if (gr_rec_rewind(&c->stream)) {
        gui_kit_beep();
        return;
    }
    p.save();
    gdev_screen& d = gr_screen_state();
    const int32_t mode = d.highlight;
    const bool moving_box = state_.button_down && sem_is_box_tool(tool) && state_.moving;
    d.highlight = moving_box ? 4 : 2;
    // When the whole selection is dragged, the replay is shifted by the pointer's movement; the
    // recorded geometry stays unchanged.
    if (moving_box && c->sem.position == -1) p.translate(state_.cur_x - state_.press_x, state_.cur_y - state_.press_y);
    setTarget(&p, width(), height());
    gr_dev_setup(c, GR_TARGET_SCREEN);
    gr_ctx_set_colors(c);
    // The complete mark is taken down for the replay and put back below. Left at 0 it would make
    // paintEvent treat the diagram as not yet drawn.
    const uint8_t complete = c->complete;
    c->complete = 0;
    d.ctx = c;
    d.view = drawingView();
    // Pens and registers are saved because replayed drawing can change them, and both are put back
    // after the last object.
    const gdev_pencache pens = d.pc;
    const regdf regs = c->regs;
    QRectF acc;
    for (int32_t k : selected_) drawObject(p, grobjectAtIndex(k), n, &acc);
    if (sem_is_box_tool(tool)) selectedRect_ = acc;
    if (sem_is_connection_tool(tool)) {
        d.highlight = 3;
        // An index of -1 gives a null object, which drawObject skips. No rectangle is passed, so
        // these highlights do not enlarge the selection's box.
        for (int32_t k : {state_.conn_to, state_.conn_from, state_.hover}) drawObject(p, grobjectAtIndex(k), n, nullptr);
    }
    d.pc = pens;
    c->regs = regs;
    c->complete = complete;
    d.highlight = mode;
    setTarget(nullptr, 0, 0);
    p.restore();
}

bool OVSEMView::drawObject(QPainter& p, const gr_object_rec* o, int32_t count, QRectF* selection)
{
    if (!o) return false;
    ginfodf* c = ginfo();
    const bool conn = o->ids[0] == SEM_KIND_LINE || o->ids[0] == SEM_KIND_CURVE;
    // Gathers the union of the objects' geometry; lines and curves do not count towards it. It
    // comes before the early returns, so the box is still measured when an object is not redrawn.
    if (selection && !conn) *selection = selection->isNull() ? sv_rect(o->geometry) : (*selection | sv_rect(o->geometry));
    // During a move the connections are left out, and during a resize by a handle the other
    // objects are too, leaving the outline to show the change.
    if (state_.moving && (conn || c->sem.position != -1)) return false;
    const int32_t tool = c->sem.tool;
    if (count == 1 && conn && (tool == SEM_TOOL_POINTER || sem_is_connection_tool(tool))) {
        // With no control point held, a single selected connection shows its path and handles from
        // the recorded points.
        if (state_.ctlpoint == -1) {
            const double* f = o->first;
            if (o->ids[0] == SEM_KIND_LINE) drawSelectedLine(p, {f[0], f[1]}, {f[2], f[3]});
            else drawSelectedCurve(p, {f[0], f[1]}, {f[2], f[3]}, {f[4], f[5]}, {f[6], f[7]});
        } else if (state_.button_down) {
            // The path is being reshaped: drawMovingPath draws it at the pointer, and a replay
            // would show the old one beside it.
            return false;
        }
    }
    replayObject(o);
    ++counts_.objects_replayed;
    return true;
}

// Draws the box as given, then hands it back through the pointer 2 pixels larger on each side,
// which is how far the 4-pixel handles reach beyond it. Callers that still need the original must
// pass a copy.
void OVSEMView::drawBoundingBox(QPainter& p, QRectF* box)
{
    const QRectF b = *box;
    p.save();
    p.setPen(sv_pen(kBlue));
    p.setBrush(Qt::NoBrush);
    p.drawRect(b);
    *box = b.adjusted(-2, -2, 2, 2);
    // Eight handles, at the corners and the middles of the sides; the centre of the 3 by 3 grid is
    // skipped.
    if (ginfo() && ginfo()->sem.resize) {
        const double xs[3] = {b.left(), b.center().x(), b.right()};
        const double ys[3] = {b.top(), b.center().y(), b.bottom()};
        p.setBrush(Qt::white);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (i != 1 || j != 1) p.drawRect(QRectF(xs[i] - 2, ys[j] - 2, 4, 4));
    }
    p.restore();
}

void OVSEMView::drawControlPoint(QPainter& p, QPointF at, bool highlight)
{
    // A small square centred on the point: white with a blue frame, blue
    // when it is the grabbed one.
    const QRectF r(std::trunc(at.x() - 3.5) - 0.5, std::trunc(at.y() - 3.5) - 0.5, 7, 7);
    p.save();
    // The transform is dropped so that the half pixel the callers have set is not added to the
    // rounding done above. A point at x 100 gives a square from 95.5 to 102.5.
    p.resetTransform();
    p.setPen(sv_pen(kBlue));
    p.setBrush(highlight ? QBrush(kBlue) : QBrush(Qt::white));
    p.drawRect(r);
    p.restore();
}

void OVSEMView::drawSelectedLine(QPainter& p, QPointF p0, QPointF p1)
{
    p.save();
    QPen pen = sv_pen(kBlue);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.translate(0.5, 0.5);
    p.drawLine(p0, p1);
    // On a line, control points 0 and 1 are its two ends; on a curve, 1 is the first control point
    // and 3 the far end.
    drawControlPoint(p, p0, state_.ctlpoint == 0);
    drawControlPoint(p, p1, state_.ctlpoint == 1);
    p.restore();
}

void OVSEMView::drawSelectedCurve(QPainter& p, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    p.save();
    QPen pen = sv_pen(kBlue);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.translate(0.5, 0.5);
    QPainterPath path(p0);
    path.cubicTo(p1, p2, p3);
    p.drawPath(path);
    // The first control point's arm shows; the second gets no handle.
    p.drawLine(p0, p1);
    drawControlPoint(p, p0, state_.ctlpoint == 0);
    drawControlPoint(p, p1, state_.ctlpoint == 1);
    drawControlPoint(p, p3, state_.ctlpoint == 3);
    p.restore();
}

void OVSEMView::drawArrow(QPainter& p, QPointF from, QPointF to)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(kGreen);
    pen.setWidthF(2);
    p.setPen(pen);
    p.setBrush(kGreen);
    p.drawLine(from, to);
    // The head grows with the zoom: 5 by 3 at 100, 10 by 6 at 200.
    const double len = zoom_ * 5 / 100.0, wide = zoom_ * 3 / 100.0;
    const auto head = [&](QPointF tip, QPointF back) {
        const QPointF v = tip - back;
        const double d = std::hypot(v.x(), v.y());
        // An arrow of no length has no direction, and dividing by d would fail; it gets no head.
        if (d == 0) return;
        const QPointF u = v / d, nrm(-u.y(), u.x());
        const QPointF base = tip - u * len;
        QPainterPath h(tip);
        h.lineTo(base + nrm * (wide / 2));
        h.lineTo(base);
        h.lineTo(base - nrm * (wide / 2));
        h.closeSubpath();
        p.drawPath(h);
    };
    head(to, from);
    // A covariance is drawn with a head at both ends.
    if (ginfo() && ginfo()->sem.tool == SEM_TOOL_COVARIANCE) head(from, to);
    p.restore();
}

// Draws the selected connection as it would be with the held control point at the pointer. The
// record is read but not changed, and the result is false when there is no single object or the
// point cannot be moved.
bool OVSEMView::drawMovingPath(QPainter& p)
{
    const gr_object_rec* o = selectedObject();
    if (!o) return false;
    const QPointF q(state_.cur_x, state_.cur_y);
    const double* f = o->first;
    const QPointF p0(f[0], f[1]), p1(f[2], f[3]), p2(f[4], f[5]), p3(f[6], f[7]);
    if (o->ids[0] == SEM_KIND_LINE) {
        if (state_.ctlpoint == 1) drawSelectedLine(p, p0, q);
        else if (state_.ctlpoint == 0) drawSelectedLine(p, q, p1);
        else return false;
        return true;
    }
    if (o->ids[0] != SEM_KIND_CURVE) return false;
    switch (state_.ctlpoint) {
    case 3: {
        // Each arm is measured from its own end, p1 from p0 and p2 from p3, so moving one end
        // turns and scales both with the chord and the curve keeps its shape.
        const sv_arm a1 = sv_arm_of(p0, p3, p1), a2 = sv_arm_of(p3, p0, p2);
        drawSelectedCurve(p, p0, sv_arm_point(p0, q, a1), sv_arm_point(q, p0, a2), q);
        return true;
    }
    case 0: {
        const sv_arm a1 = sv_arm_of(p0, p3, p1), a2 = sv_arm_of(p3, p0, p2);
        drawSelectedCurve(p, q, sv_arm_point(q, p3, a1), sv_arm_point(p3, q, a2), p3);
        return true;
    }
    case 1: {
        // The second control point mirrors the first from the other end.
        sv_arm a = sv_arm_of(p0, p3, q);
        // Seen from the other end the chord points the opposite way, so the angle changes sign to
        // stay on the same side. With ends at (0,0) and (10,0) and the pointer at (2,3), the
        // second point lands at (8,3).
        a.angle = -a.angle;
        drawSelectedCurve(p, p0, q, sv_arm_point(p3, p0, a), p3);
        return true;
    }
    default: return false;
    }
}

// ---- The script listing ---------------------------------------------------------------

QStringList OVSEMView::scriptLines() const
{
    // Six significant digits, so that long fractions do not clutter the listing.
    const auto num = [](double v) { return QString::number(v, 'g', 6); };
    const auto rect_text = [&](const QRectF& r) {
        return num(r.x()) + " " + num(r.y()) + " " + num(r.width()) + " " + num(r.height());
    };
    QStringList out;
    const ginfodf* c = ginfo();
    out << "workspace: " + rect_text(viewBounds());
    out << "objects: " + QString::number(objects_.size());
    for (const sem_object& o : list_)
        out << QString("  %1 kind %2 from %3 to %4 bounds %5")
                   .arg(o.number)
                   .arg(o.kind)
                   .arg(o.from)
                   .arg(o.to)
                   .arg(rect_text(QRectF(o.bounds.x, o.bounds.y, o.bounds.w, o.bounds.h)));
    QString sel = "selection:";
    for (int32_t k : selected_) sel += " " + QString::number(k);
    out << sel;
    // These rectangles are the values left by the last painting or drag; the listing computes
    // nothing afresh.
    out << "selectedRect: " + rect_text(selectedRect_);
    out << "dirtyRect: " + rect_text(dirtyRect_);
    out << "dragRect: " + rect_text(dragRect_);
    // Without a diagram the tool is listed as 0, and a tool without a name as "-".
    const int32_t tool = c ? c->sem.tool : 0;
    const char* name = gr_sem_tool_name(tool);
    out << QString("tool: %1 %2").arg(tool).arg(name && *name ? name : "-");
    out << "zoom: " + QString::number(zoom_);
    // This is the pointer's position, not the cursor shape that set_cursor chooses.
    out << "cursor: " + num(state_.cur_x) + " " + num(state_.cur_y);
    return out;
}

// The SEM canvas's hit tests by drawn pixels (the topmost of overlapping
// objects, marquees that contain or only graze an object, a text's whole
// box, a stream that cannot be read back), the resize handles' and control
// points' squares, the scroll bars and wheel moving the workspace, and the
// busy watchdog.
#include <QDialog>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/prefs.h"
#include "core/startup.h"
#include "dialog/dlg_load.h"
#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_window.h"
#include "graph/editor/ed_sem.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_stream.h"
#include "gui/cmd/sem/sem_busy.h"
#include "gui/cmd/sem/sem_signal.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_beep.h"
#include "gui/sem/sem_view.h"
#include "gui/sem/sem_view_scroll.h"
#include "gui/shell/shell_alerts.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "gui_units.h"

namespace {

// A diagram drawn by gdi on the built-in context while a canvas of the
// size given shows it at 100 % (a 6 by 4 inch page: 432 by 288 pixels).
struct sh_diagram {
    std::unique_ptr<OVSEMView> view = std::make_unique<OVSEMView>();
    bool ok = false;

    sh_diagram(int w, int h, const std::vector<std::string>& body)
    {
        if (!gui_units_sem_setup()) return;
        view->resize(w, h);
        view->setGInfo(&gr_builtin_ctx);
        std::vector<std::string> lines = {"gdi init 6 4 255 255 255, sem name(sem1)", "gdi linergb = 0 0 0",
                                          "gdi shadergb = 255 250 220", "gdi penchange", "gdi shadechange"};
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back("gdi end");
        ok = gui_units_draw(lines);
        paint();
    }
    ~sh_diagram()
    {
        view.reset();
        gw_window = gw_window_t{};
        gr_screen_state().sem_zoom = 0;
    }
    QImage paint() const { return gui_units_render(view.get()); }
};

// The same with the scroll bars beside it, set from the first full paint.
struct sh_scrolled : sh_diagram {
    QScrollBar h{Qt::Horizontal}, vbar{Qt::Vertical};

    sh_scrolled(int w, int hgt, const std::vector<std::string>& body) : sh_diagram(w, hgt, body)
    {
        view->setHScroll(&h);
        view->setVScroll(&vbar);
        view->refreshImage();
        paint();
    }
};

// Two overlapping boxes and, over both, a long diagonal path whose box
// covers most of the page while its pixels are few.
const std::vector<std::string> kOverlap = {
    "gdi objectbgn rectangle", "gdi rectangle 4000 4000 10000 10000", "gdi objectend",
    "gdi objectbgn rectangle", "gdi rectangle 8000 6000 14000 12000", "gdi objectend",
    "gdi objectbgn line 0 1",  "gdi line 2000 2000 28000 18000",      "gdi objectend",
};

QRectF sh_box(const sem_rect& r) { return QRectF(r.x, r.y, r.w, r.h); }

std::vector<int32_t> sh_band(const OVSEMView& v, QRectF r)
{
    int32_t out[16];
    const int32_t n = v.hit_rect({r.x(), r.y(), r.width(), r.height()}, out, 16);
    return std::vector<int32_t>(out, out + n);
}

// The engine's message boxes reach the kit's alerts as the program's do.
struct sh_alerts {
    int (*was)(int, const char*, const char*) = gui_hooks.msgbox;
    sh_alerts()
    {
        gui_hooks.msgbox = gui_msgbox_engine;
        kit_alerts_take();
    }
    ~sh_alerts() { gui_hooks.msgbox = was; }
};

}  // namespace

class SEMHitTest : public QObject {
    Q_OBJECT
private slots:
    void pointTestHitsTheTopmostDrawnObject()
    {
        sh_diagram d(400, 300, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QCOMPARE(v.object_count(), 3);
        const QRectF a = sh_box(v.object_at(0)->bounds), b = sh_box(v.object_at(1)->bounds);
        const QRectF line = sh_box(v.object_at(2)->hit_bounds);
        const QPointF both = (a & b).center();
        QVERIFY(line.contains(both));
        // The path lies on top and its box holds the point, but it draws
        // nothing there: the upper box is hit, and the lower one is never
        // drawn.
        const int64_t drawn = v.counts().objects_hit_drawn;
        QCOMPARE(v.hit_test(both.x(), both.y()), 1);
        QCOMPARE(v.counts().objects_hit_drawn, drawn + 2);
        QCOMPARE(v.hit_test(a.left() + 3, a.top() + 3), 0);
        const sem_point* p = v.object_at(2)->points;
        QCOMPARE(v.hit_test((p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2), 2);
        QCOMPARE(v.hit_test(line.left() + 2, line.top() + 2), -1);
        QCOMPARE(v.hit_test(5, 5), -1);
    }

    void marqueesContainOrTouchWhatIsDrawn()
    {
        sh_diagram d(400, 300, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        const QRectF line = sh_box(v.object_at(2)->hit_bounds);
        const sem_point* p = v.object_at(2)->points;
        const QPointF mid((p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2);
        // Whole objects are taken without drawing them, however little of
        // their box they cover; a band dragged up and left is the same band.
        int64_t drawn = v.counts().objects_hit_drawn;
        QCOMPARE(sh_band(v, line.adjusted(-2, -2, 2, 2)), (std::vector<int32_t>{0, 1, 2}));
        QCOMPARE(sh_band(v, QRectF(line.bottomRight() + QPointF(2, 2), line.topLeft() - QPointF(2, 2))),
                 (std::vector<int32_t>{0, 1, 2}));
        QCOMPARE(v.counts().objects_hit_drawn, drawn);
        // A corner of the path's box far from its pixels is not the path.
        drawn = v.counts().objects_hit_drawn;
        QCOMPARE(sh_band(v, QRectF(line.left() + 2, line.top() + 2, 30, 30)), std::vector<int32_t>{});
        QCOMPARE(v.counts().objects_hit_drawn, drawn + 1);
        // Across its middle it is; the cap cuts what is handed out.
        QCOMPARE(sh_band(v, QRectF(mid - QPointF(5, 5), QSizeF(10, 10))), std::vector<int32_t>{2});
        const QRectF a = sh_box(v.object_at(0)->bounds);
        int32_t one[1] = {-1};
        QCOMPARE(v.hit_rect({a.x() - 3, a.y() - 3, 400, 300}, one, 1), 1);
        QCOMPARE(one[0], 0);
    }

    void aTextIsHitOverItsWholeBox()
    {
        sh_diagram d(400, 300, {"gdi objectbgn text", "gdi text 3000 16000 I                    I", "gdi objectend"});
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QCOMPARE(v.object_count(), 1);
        const QRectF t = sh_box(v.object_at(0)->hit_bounds);
        QVERIFY(t.width() > 40 && t.height() > 4);
        const QPoint gap = t.center().toPoint();
        // Nothing is drawn between the two letters...
        QVERIFY(v.image());
        for (int y = gap.y() - 1; y <= gap.y() + 1; ++y)
            for (int x = gap.x() - 1; x <= gap.x() + 1; ++x)
                QCOMPARE(v.image()->pixel(x, y) & 0xffffff, 0xffffffu);
        // ...yet the text's box is hit there.
        QCOMPARE(v.hit_test(gap.x(), gap.y()), 0);
    }

    void hitTestsLeaveTheCanvasAsTheyFoundIt()
    {
        sh_diagram d(400, 300, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        gr_builtin_ctx.sem.tool = 100;
        const int32_t sel[] = {0};
        v.set_selection(sel, 1);
        const QImage before = d.paint();
        const int64_t renders = v.counts().renders;
        const QRectF line = sh_box(v.object_at(2)->hit_bounds);
        v.hit_test(line.center().x(), line.center().y());
        sh_band(v, QRectF(line.left() + 2, line.top() + 2, 30, 30));
        QCOMPARE(int(gr_builtin_ctx.complete), 1);
        QCOMPARE(gr_screen_state().highlight, 0);
        // Nothing asks for the diagram again, and the feedback is drawn
        // with the pens it had.
        QVERIFY(v.image());
        QCOMPARE(d.paint(), before);
        QCOMPARE(v.counts().renders, renders);
        // A stream that cannot be read back beeps and hits nothing.
        kit_beeps_take();
        const int32_t state = gr_builtin_ctx.stream.state;
        gr_builtin_ctx.stream.state = GR_RS_IDLE;
        const QRectF a = sh_box(v.object_at(0)->bounds);
        QCOMPARE(v.hit_test(a.center().x(), a.center().y()), -1);
        QCOMPARE(sh_band(v, QRectF(0, 0, 400, 300)), std::vector<int32_t>{});
        gr_builtin_ctx.stream.state = state;
        QCOMPARE(kit_beeps_take(), 2);
        // Nor is anything hit while the diagram is being drawn.
        gr_builtin_ctx.complete = 0;
        QCOMPARE(v.hit_test(a.center().x(), a.center().y()), -1);
        gr_builtin_ctx.complete = 1;
        QCOMPARE(kit_beeps_take(), 0);
    }

    void imageTestLooksForAnyInk()
    {
        QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QVERIFY(!OVSEMView::hitTestImage(img, img.rect()));
        img.setPixel(6, 1, qRgba(0, 0, 0, 1));
        QVERIFY(OVSEMView::hitTestImage(img, img.rect()));
        QVERIFY(OVSEMView::hitTestImage(img, QRect(6, 1, 1, 1)));
        QVERIFY(!OVSEMView::hitTestImage(img, QRect(0, 0, 6, 8)));
        QVERIFY(!OVSEMView::hitTestImage(img, QRect(20, 20, 4, 4)));
        // An image of another format is read pixel by pixel.
        QImage rgba = img.convertToFormat(QImage::Format_RGBA8888);
        QVERIFY(OVSEMView::hitTestImage(rgba, rgba.rect()));
        rgba.fill(Qt::transparent);
        QVERIFY(!OVSEMView::hitTestImage(rgba, rgba.rect()));
    }

    void resizeHandlesTakeTheirTopAndLeftEdges()
    {
        sh_diagram d(400, 300, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        gr_builtin_ctx.sem.tool = 100;
        gr_builtin_ctx.sem.resize = 0;  // hidden handles are hit all the same
        // The path alone has no box: no handle anywhere.
        const int32_t path[] = {2};
        v.set_selection(path, 1);
        d.paint();
        QCOMPARE(v.resizeboxFromX(0, 0), -1);
        const QRectF a = sh_box(v.object_at(0)->bounds);
        QCOMPARE(v.resizeboxFromX(a.left(), a.top()), -1);
        const int32_t box[] = {0};
        v.set_selection(box, 1);
        d.paint();
        QCOMPARE(sh_box(v.selected_rect()), a);
        const double l = a.left(), r = a.right(), t = a.top(), b = a.bottom();
        const double cx = a.center().x(), cy = a.center().y();
        const struct {
            double x, y;
            int32_t handle;
        } cases[] = {
            {l - 2, t - 2, 1},    {l + 1.9, t + 1.9, 1}, {l + 2, t, -1},   {l, t + 2, -1}, {l - 2.1, t, -1},
            {cx, t - 2, 2},       {r + 1, t + 1, 3},     {l, cy, 4},       {r - 2, cy + 1.5, 5},
            {l, b - 2, 6},        {cx - 2, b, 7},        {r + 1.9, b + 1.9, 8}, {r + 2, b, -1}, {r, b + 2, -1},
            {cx, cy, -1},
        };
        for (const auto& c : cases) QCOMPARE(v.resizeboxFromX(c.x, c.y), c.handle);
        gr_builtin_ctx.sem.resize = 1;
    }

    void controlPointsOfTheSelectedConnection()
    {
        sh_diagram d(400, 300,
                     {"gdi objectbgn rectangle", "gdi rectangle 4000 4000 10000 10000", "gdi objectend",
                      "gdi objectbgn line 0 0", "gdi line 12000 3000 20000 3000", "gdi objectend",
                      "gdi objectbgn curve 0 0", "gdi curve 2000 14000 9000 19000 18000 19000 26000 14000",
                      "gdi objectend"});
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QCOMPARE(v.object_count(), 3);
        QCOMPARE(v.object_at(2)->kind, int32_t(SEM_KIND_CURVE));
        const sem_point* q = v.object_at(2)->points;
        const sem_point* p = v.object_at(1)->points;
        // Nothing selected, or a box: no control point.
        QCOMPARE(v.controlPointHitFromX(q[0].x, q[0].y), -1);
        const int32_t box[] = {0};
        v.set_selection(box, 1);
        const QRectF a = sh_box(v.object_at(0)->bounds);
        QCOMPARE(v.controlPointHitFromX(a.left(), a.top()), -1);
        // A curve: its start, first control point and end; the second
        // control point has no handle.
        const int32_t curve[] = {2};
        v.set_selection(curve, 1);
        const struct {
            int point;
            double dx, dy;
            int32_t hit;
        } cases[] = {
            {0, 0, 0, 0},   {0, -3, -3, 0}, {0, 2.9, 2.9, 0}, {0, 3, 0, -1}, {0, 0, 3, -1},
            {1, 0, 0, 1},   {2, 0, 0, -1},  {2, -3, 2, -1},   {3, 0, 0, 3},  {3, 2, -2, 3},
        };
        for (const auto& c : cases)
            QCOMPARE(v.controlPointHitFromX(q[c.point].x + c.dx, q[c.point].y + c.dy), c.hit);
        // A straight path: its two ends alone; two connections at once: none.
        const int32_t line[] = {1};
        v.set_selection(line, 1);
        QCOMPARE(v.controlPointHitFromX(p[0].x, p[0].y), 0);
        QCOMPARE(v.controlPointHitFromX(p[1].x + 2, p[1].y - 3), 1);
        QCOMPARE(v.controlPointHitFromX(q[3].x, q[3].y), -1);
        const int32_t both[] = {1, 2};
        v.set_selection(both, 2);
        QCOMPARE(v.controlPointHitFromX(p[0].x, p[0].y), -1);
    }

    void scrollArithmetic()
    {
        // A 432-pixel workspace under a 300-pixel view, lines of 9.
        const struct {
            int32_t part;
            double edge, workspace, view;
            int32_t line;
            double knob, want;
        } cases[] = {
            {SEM_SCROLL_LINE_ON, 0, 432, 300, 9, 0, -9},
            {SEM_SCROLL_LINE_ON, -130, 432, 300, 9, 0, -132},
            {SEM_SCROLL_LINE_BACK, -5, 432, 300, 9, 0, 0},
            {SEM_SCROLL_LINE_BACK, -50, 432, 300, 9, 0, -41},
            {SEM_SCROLL_PAGE_ON, -10, 432, 300, 9, 0, -132},
            {SEM_SCROLL_PAGE_BACK, -132, 432, 300, 9, 0, 0},
            {SEM_SCROLL_PAGE_BACK, -400, 700, 300, 9, 0, -100},
            {SEM_SCROLL_KNOB, 0, 432, 300, 9, 0.5, -66},
            {SEM_SCROLL_KNOB, 0, 432, 300, 9, 0.999, -131},
            {SEM_SCROLL_KNOB, 0, 432, 300, 9, 7, -132},
            {0, -20, 432, 300, 9, 0, -20},
            {6, -20, 432, 300, 9, 0, -20},
            // A view wider than the workspace moves nothing; one exactly as
            // wide has nothing hidden.
            {SEM_SCROLL_LINE_ON, 0, 432, 500, 9, 0, 0},
            {SEM_SCROLL_KNOB, 0, 432, 432, 9, 1, 0},
            {SEM_SCROLL_PAGE_ON, 0, 432, 432, 9, 0, 0},
        };
        for (const auto& c : cases)
            QCOMPARE(sem_scroll_edge(c.part, c.edge, c.workspace, c.view, c.line, c.knob), c.want);

        const struct {
            double size;
            int32_t divisions;
            double zoom;
            int32_t want;
        } lines[] = {{36, 4, 100, 9}, {36, 4, 150, 13}, {36, 0, 100, 36}, {36, -1, 50, 18}, {1, 4, 50, 1}, {36, 4, 0, 1}};
        for (const auto& c : lines) QCOMPARE(sem_scroll_line(c.size, c.divisions, c.zoom), c.want);

        sem_scroller_setting s = sem_scroller_for(-66, 432, 300);
        QCOMPARE(s.value, 0.5);
        QCOMPARE(s.proportion, 300.0 / 432);
        QVERIFY(s.enabled);
        s = sem_scroller_for(0, 432, 432);
        QCOMPARE(s.value, 0.0);
        QCOMPARE(s.proportion, 1.0);
        QVERIFY(!s.enabled);
        s = sem_scroller_for(0, 200, 432);
        QCOMPARE(s.value, 0.0);
        QVERIFY(!s.enabled);
    }

    void scrollBarsMoveTheWorkspace()
    {
        sh_scrolled d(300, 200, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QScrollBar &h = d.h, &vbar = d.vbar;
        QCOMPARE(v.viewBounds(), QRectF(0, 0, 432, 288));
        QVERIFY(h.isEnabled() && vbar.isEnabled());
        QCOMPARE(h.maximum(), 132);
        QCOMPARE(h.pageStep(), 300);
        QCOMPARE(vbar.maximum(), 88);
        const double x0 = v.object_at(0)->bounds.x;
        // Each step draws the page again where the workspace went; the bar
        // follows.
        const struct {
            bool horizontal;
            int32_t part;
            double left, top;
        } steps[] = {
            {true, SEM_SCROLL_LINE_ON, -9, 0},     {true, SEM_SCROLL_LINE_ON, -18, 0},
            {true, SEM_SCROLL_PAGE_ON, -132, 0},   {true, SEM_SCROLL_LINE_ON, -132, 0},
            {true, SEM_SCROLL_LINE_BACK, -123, 0}, {true, SEM_SCROLL_PAGE_BACK, 0, 0},
            {false, SEM_SCROLL_PAGE_ON, 0, -88},   {false, SEM_SCROLL_LINE_BACK, 0, -79},
            {true, 9, 0, -79},
        };
        for (const auto& s : steps) {
            if (s.horizontal) v.hScrollWithHitPart(s.part);
            else v.vScrollWithHitPart(s.part);
            d.paint();
            QCOMPARE(v.viewBounds(), QRectF(s.left, s.top, 432, 288));
            QCOMPARE(h.value(), int(-s.left));
            QCOMPARE(vbar.value(), int(-s.top));
        }
        QCOMPARE(v.object_at(0)->bounds.x, x0);
        // The bar's own actions are the scroller's parts; its knob puts the
        // workspace at its share.
        h.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(v.viewBounds().left(), -9.0);
        QCOMPARE(h.value(), 9);
        h.triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(v.viewBounds().left(), -132.0);
        h.setSliderPosition(66);
        QCOMPARE(v.viewBounds().left(), -66.0);
        d.paint();
        // (the device places whole pixels from the workspace's edge)
        QVERIFY(std::fabs(v.object_at(0)->bounds.x - (x0 - 66)) <= 1);
        // Without minor grid steps a line is a major step (72 points).
        h.setSliderPosition(100);
        v.state().grid_divisions = 0;
        v.hScrollWithHitPart(SEM_SCROLL_LINE_BACK);
        QCOMPARE(v.viewBounds().left(), -28.0);
        v.state().grid_divisions = 4;
    }

    void theWheelScrollsALineAnEvent()
    {
        sh_scrolled d(300, 200, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QScrollBar& h = d.h;
        const auto wheel = [&](QObject* to, QPoint delta) {
            QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(to, &e);
        };
        wheel(&v, QPoint(0, -120));
        QCOMPARE(v.viewBounds(), QRectF(0, -9, 432, 288));
        wheel(&v, QPoint(-120, 120));
        QCOMPARE(v.viewBounds(), QRectF(-9, 0, 432, 288));
        // The bars hand their wheel to the canvas.
        wheel(&h, QPoint(0, -120));
        QCOMPARE(v.viewBounds(), QRectF(-9, -9, 432, 288));
        // Nothing moves while a dialog is being loaded or a modal window
        // holds the input.
        {
            const dlg_load_mark loading;
            wheel(&v, QPoint(0, -120));
        }
        {
            QDialog modal;
            modal.setModal(true);
            modal.show();
            QVERIFY(QApplication::activeModalWidget());
            wheel(&v, QPoint(-120, 0));
        }
        QCOMPARE(v.viewBounds(), QRectF(-9, -9, 432, 288));
    }

    // Without its model the canvas is off, saying why, and the wheel
    // still scrolls it; the model's coming turns it on again.
    void anOffCanvasStillScrolls()
    {
        sh_scrolled d(300, 200, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        sem_set_model_missing_teller([] {});
        kit_widgets_rule(nullptr);
        QVERIFY(!v.isEnabled());
        QCOMPARE(v.toolTip(), QStringLiteral("SEM_MODEL_NOT_INSTALLED_TIP"));
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&v, &e);
        QCOMPARE(v.viewBounds(), QRectF(0, -9, 432, 288));
        sem_set_model_missing_teller(nullptr);
        kit_widgets_rule(nullptr);
        QVERIFY(v.isEnabled());
        QCOMPARE(v.toolTip(), QString());
    }

    // A rubber band dragged beyond the canvas's right edge scrolls the
    // workspace a line a motion (and a tick), the band's start staying on
    // the same spot of the diagram.
    void aHeldDragBeyondTheEdgeScrolls()
    {
        sh_scrolled d(300, 200, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QScrollBar& h = d.h;
        gr_builtin_ctx.sem.tool = 100;
        const auto send = [&v](QEvent::Type type, QPointF p, Qt::MouseButtons held) {
            QMouseEvent e(type, p, v.mapToGlobal(p), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&v, &e);
        };
        send(QEvent::MouseButtonPress, QPointF(290, 190), Qt::LeftButton);
        send(QEvent::MouseMove, QPointF(320, 190), Qt::LeftButton);
        QCOMPARE(v.viewBounds().left(), -9.0);
        d.paint();
        QCOMPARE(h.value(), 9);
        send(QEvent::MouseMove, QPointF(321, 190), Qt::LeftButton);
        QCOMPARE(v.viewBounds().left(), -18.0);
        QCOMPARE(v.gesture().press.x, 290.0 - 18);
        send(QEvent::MouseButtonRelease, QPointF(321, 190), Qt::NoButton);
        QVERIFY(!v.state().button_down);
    }

    void aWorkspaceThatFitsDoesNotScroll()
    {
        sh_scrolled d(432, 288, kOverlap);
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        QScrollBar &h = d.h, &vbar = d.vbar;
        QCOMPARE(v.viewBounds(), QRectF(0, 0, 432, 288));
        QVERIFY(!h.isEnabled() && !vbar.isEnabled());
        QCOMPARE(h.value(), 0);
        QCOMPARE(vbar.value(), 0);
        const int64_t renders = v.counts().renders;
        for (int32_t part = 1; part <= 5; ++part) {
            v.hScrollWithHitPart(part);
            v.vScrollWithHitPart(part);
        }
        d.paint();
        QCOMPARE(v.viewBounds(), QRectF(0, 0, 432, 288));
        QCOMPARE(v.counts().renders, renders);
    }

    void busyWatchdogEndsAStuckBusyState()
    {
        QVERIFY(gui_units_engine());
        graphwindow_install();
        sem_view_busy_install();
        sh_alerts alerts;
        ginfodf c;
        gr_ctx_init(&c);
        OVSEMView v;
        v.setGInfo(&c);
        const uint8_t engine = engine_busy;
        engine_busy = 0;
        // The builder's busy state runs the canvas's timer.
        gr_sem_set_busy(&c, 1);
        QVERIFY(v.timer_running(SEM_TIMER_BUSY));
        QVERIFY(v.testAttribute(Qt::WA_TransparentForMouseEvents));
        for (int i = 0; i < 3; ++i) sem_canvas_tick(&v, SEM_TIMER_BUSY);
        QCOMPARE(c.sem.busy_ticks, 3);
        QCOMPARE(kit_alerts_take(), std::vector<std::string>{});
        // A dialog being loaded starts the count over.
        {
            const dlg_load_mark loading;
            sem_canvas_tick(&v, SEM_TIMER_BUSY);
        }
        QCOMPARE(c.sem.busy_ticks, 0);
        // So does a command at work, however long it pumps events.
        for (int i = 0; i < 3; ++i) sem_canvas_tick(&v, SEM_TIMER_BUSY);
        engine_busy = 1;
        for (int i = 0; i < 10; ++i) sem_canvas_tick(&v, SEM_TIMER_BUSY);
        QCOMPARE(c.sem.busy_ticks, 0);
        QCOMPARE(int(c.sem.busy), 1);
        QCOMPARE(kit_alerts_take(), std::vector<std::string>{});
        // Four ticks at the prompt end the busy state with the message.
        engine_busy = 0;
        set_pref_put_str("ui", SEM_SUPPORT_ADDRESS_KEY, "help@lab.example");
        kit_answer_queue("Return", false);
        for (int i = 0; i < 4; ++i) sem_canvas_tick(&v, SEM_TIMER_BUSY);
        set_pref_remove("ui", SEM_SUPPORT_ADDRESS_KEY);
        QCOMPARE(int(c.sem.busy), 0);
        QCOMPARE(c.sem.busy_ticks, 0);
        QVERIFY(!v.timer_running(SEM_TIMER_BUSY));
        QVERIFY(!v.testAttribute(Qt::WA_TransparentForMouseEvents));
        const std::vector<std::string> want = {
            "critical|An internal error has occurred (error #w1211).|Please write to Orvel technical support at "
            "help@lab.example and quote error #w1211.|BTN_OK -> 0"};
        QCOMPARE(kit_alerts_take(), want);
        // A tick with the state off only keeps the count at nothing.
        sem_canvas_tick(&v, SEM_TIMER_BUSY);
        QCOMPARE(c.sem.busy_ticks, 0);
        engine_busy = engine;
        v.setGInfo(nullptr);
        gw_window = gw_window_t{};
    }
};

int run_semhit_units(int argc, char** argv)
{
    SEMHitTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "semhit_qtest.moc"

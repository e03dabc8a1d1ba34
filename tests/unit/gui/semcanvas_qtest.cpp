// The SEM canvas: the grid's steps, the objects the screen device records
// for a diagram drawn by gdi, what a repaint paints (nothing while the
// drawing is incomplete, no surround, grid or feedback while exporting),
// the selection's box and what a selection change replays, and the
// canvas's script listing.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QNativeGestureEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_stream.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/sem/sem_view.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "ui/layers.h"
#include "gui_units.h"

bool gui_units_engine()
{
    static int state = 0;
    if (state) return state > 0;
    state = -1;
    // Another unit may have connected the engine already: its command
    // table takes each layer's rows once.
    const bool installed = std::any_of(cmd_builtins.entries.begin(), cmd_builtins.entries.end(),
                                       [](const exec_table::entry& e) { return e.owner != nullptr; });
    if (!installed) {
        layers_install();
        if (exec_line_alloc()) return false;
    }
    state = 1;
    return true;
}

bool gui_units_sem_setup()
{
    if (!gui_units_engine()) return false;
    graphwindow_install();
    gr_settings_defaults();
    gr_init();
    gr_screen_state().sem_zoom = 100;
    gr_screen_state().mag = 100;
    return true;
}

bool gui_units_draw(const std::vector<std::string>& lines)
{
    for (const std::string& l : lines) {
        exec_line_set(l.c_str());
        exec_command();
        if (cmd_rc != 0) return false;
    }
    return gr_builtin_ctx.complete != 0;
}

QImage gui_units_render(QWidget* w)
{
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

namespace {

// Two boxes side by side joined by a path, drawn by gdi on the built-in context while a
// 400 by 300 canvas shows it.
struct sc_diagram {
    std::unique_ptr<OVSEMView> view = std::make_unique<OVSEMView>();
    bool ok = false;

    sc_diagram()
    {
        if (!gui_units_sem_setup()) return;
        view->resize(400, 300);
        view->setGInfo(&gr_builtin_ctx);
        ok = gui_units_draw({"gdi init 6 4 255 255 255, sem name(sem1)", "gdi linergb = 0 0 0",
                             "gdi shadergb = 255 250 220", "gdi gm_linewidth = 150", "gdi penchange",
                             "gdi shadechange", "gdi objectbgn rectangle", "gdi rectangle 4000 4000 10000 10000",
                             "gdi objectend", "gdi objectbgn rectangle", "gdi rectangle 22000 4000 28000 10000",
                             "gdi objectend", "gdi objectbgn line 0 1", "gdi line 10000 7000 22000 7000",
                             "gdi objectend", "gdi end"});
    }
    ~sc_diagram()
    {
        view.reset();
        gw_window = gw_window_t{};
        gr_screen_state().sem_zoom = 0;
    }
    // What a paint of the whole canvas puts over a magenta ground.
    QImage paint() const { return gui_units_render(view.get()); }
};

int sc_count(const QImage& img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) == (c & 0xffffff);
    return n;
}

const QRgb kBlue = qRgb(79, 128, 255), kSurround = qRgb(230, 230, 230);

void sc_shot(const sc_diagram& d, const char* name)
{
    const char* dir = std::getenv("ORVEL_SHOTS");
    if (!dir || !*dir) return;
    QDir().mkpath(dir);
    d.paint().save(QString(dir) + "/" + name);
}

}  // namespace

class SEMCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void gridStepsFollowTheZoom()
    {
        const struct {
            double size;
            int32_t divisions;
            double zoom, minor, major;
        } cases[] = {
            {36, 4, 100, 9, 36},   // both families
            {36, 4, 40, 0, 14.4},  // minor 3.6 px: the major lines alone
            {36, 4, 10, 0, 0},     // major 3.6 px: no grid
            {36, 0, 100, 0, 36},   // no minor steps: the major ones where the size puts them
            {36, -2, 200, 0, 72},
            {16, 4, 100, 4, 16},   // exactly 4 px still draws
        };
        for (const auto& c : cases) {
            const sem_grid_steps s = sem_grid_steps_at(c.size, c.divisions, c.zoom);
            QCOMPARE(s.minor, c.minor);
            QCOMPARE(s.major, c.major);
        }
    }

    void diagramDrawnByGdiGivesItsObjects()
    {
        sc_diagram d;
        QVERIFY(d.ok);
        d.paint();
        OVSEMView& v = *d.view;
        QCOMPARE(v.object_count(), 3);
        // The diagram went into the cache as the engine drew it.
        QVERIFY(v.image());
        QVERIFY(sc_count(*v.image(), qRgb(0, 0, 0)) > 1000);
        const int kinds[] = {3, 3, 1};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(v.object_at(i)->number, i);
            QCOMPARE(v.object_at(i)->kind, kinds[i]);
        }
        QCOMPARE(v.object_at(2)->from, 0);
        QCOMPARE(v.object_at(2)->to, 1);
        QVERIFY(v.object_at(2)->points_set);
        QVERIFY(!v.object_at(3));
        QVERIFY(!v.object_at(-1));
        // The boxes lie apart, the path between them.
        const sem_rect a = v.object_at(0)->bounds, b = v.object_at(1)->bounds, p = v.object_at(2)->bounds;
        QVERIFY(a.w > 0 && a.h > 0 && b.x > a.x + a.w);
        QVERIFY(p.x >= a.x + a.w - 1 && p.x + p.w <= b.x + 1);
        QCOMPARE(v.hit_test(a.x + a.w / 2, a.y + a.h / 2), 0);
        QCOMPARE(v.hit_test(b.x + b.w / 2, b.y + b.h / 2), 1);
        // A replay of the stream builds the same list again.
        v.refreshImage();
        d.paint();
        QCOMPARE(v.object_count(), 3);
        QCOMPARE(v.object_at(2)->kind, 1);
        QCOMPARE(v.counts().renders, 2);
    }

    void aPinchZoomsByItsMagnification()
    {
        // A session has no pinch to send: the event comes as the system's.
        sc_diagram d;
        QVERIFY(d.ok);
        d.paint();
        OVSEMView& v = *d.view;
        const auto pinch = [&](double m) {
            QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(50, 50),
                                  QPointF(50, 50), QPointF(50, 50), m, QPointF());
            QCoreApplication::sendEvent(&v, &e);
        };
        const int renders = static_cast<int>(v.counts().renders);
        pinch(0.5);
        QCOMPARE(v.zoom(), 150);
        QCOMPARE(gr_screen_state().sem_zoom, 150);
        d.paint();
        QCOMPARE(v.counts().renders, renders + 1);
        // A pinch's share is added whole, off the zoom box's steps; none
        // changes nothing, and the range holds.
        pinch(-0.1);
        QCOMPARE(v.zoom(), 135);
        pinch(0);
        QCOMPARE(v.zoom(), 135);
        pinch(-0.9);
        QCOMPARE(v.zoom(), 50);
        // Nothing while the diagram is being drawn.
        gr_builtin_ctx.complete = 0;
        pinch(1);
        QCOMPARE(v.zoom(), 50);
        gr_builtin_ctx.complete = 1;
    }

    // No diagram while it is incomplete, but the canvas paints opaquely:
    // its background covers it all (on a real display what it left would
    // show black).
    void incompleteDrawingPaintsOnlyTheBackground()
    {
        sc_diagram d;
        QVERIFY(d.ok);
        gr_builtin_ctx.complete = 0;
        const QImage img = d.paint();
        const QRgb ground = QWidget().palette().color(QPalette::Window).rgb();
        QCOMPARE(sc_count(img, ground), img.width() * img.height());
        gr_builtin_ctx.complete = 1;
        QVERIFY(sc_count(d.paint(), qRgb(255, 0, 255)) == 0);
    }

    void selectionBoxAndWhatAChangeReplays()
    {
        sc_diagram d;
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        gr_builtin_ctx.sem.tool = 100;
        gr_builtin_ctx.sem.resize = 1;
        d.paint();
        const int64_t renders = v.counts().renders, replayed = v.counts().objects_replayed;
        QCOMPARE(replayed, 0);
        // The path alone: it is replayed in blue with its handles, but no
        // box is drawn and the selection box stays empty.
        const int32_t path[] = {2};
        v.set_selection(path, 1);
        d.paint();
        QCOMPARE(v.counts().objects_replayed, replayed + 1);
        QCOMPARE(v.selected_rect().w, 0.0);
        QCOMPARE(v.selected_rect().h, 0.0);
        QCOMPARE(v.dirtyRect(), QRectF());
        // Both boxes: their union, boxed and grown by 2 as the dirty area.
        const int32_t boxes[] = {1, 0, 1};
        v.set_selection(boxes, 3);
        QCOMPARE(v.selection_count(), 2);
        const QImage img = d.paint();
        QCOMPARE(v.counts().objects_replayed, replayed + 3);
        QCOMPARE(v.counts().renders, renders);
        const sem_rect a = v.object_at(0)->bounds, b = v.object_at(1)->bounds, s = v.selected_rect();
        QCOMPARE(s.x, a.x);
        QCOMPARE(s.x + s.w, b.x + b.w);
        QCOMPARE(v.dirtyRect(), QRectF(s.x - 2, s.y - 2, s.w + 4, s.h + 4));
        // The box's corner handle is white inside a blue frame.
        QCOMPARE(img.pixel(static_cast<int>(s.x - 2), static_cast<int>(s.y)) & 0xffffff, kBlue & 0xffffff);
        sc_shot(d, "sem-selection-handles.png");
        // A stream that cannot be read back: the cached diagram still
        // shows, the selection does not, and the beep sounds once.
        kit_beeps_take();
        const int32_t state = gr_builtin_ctx.stream.state;
        gr_builtin_ctx.stream.state = GR_RS_IDLE;
        const QImage unread = d.paint();
        gr_builtin_ctx.stream.state = state;
        QCOMPARE(kit_beeps_take(), 1);
        QCOMPARE(v.counts().objects_replayed, replayed + 3);
        QVERIFY(sc_count(unread, qRgb(0, 0, 0)) > 1000);
        // An empty object list drops the selection at the next paint.
        v.clearObjects();
        d.paint();
        QCOMPARE(v.selection_count(), 0);
    }

    void gridAndExporting()
    {
        sc_diagram d;
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        v.state().show_grid = true;
        v.state().grid_divisions = 0;
        gr_builtin_ctx.sem.tool = 100;
        const int32_t one[] = {0};
        v.set_selection(one, 1);
        v.refreshImage();
        QImage img = d.paint();
        const QRectF w = v.viewBounds();
        // No minor steps: the lines lie the grid size apart, none between.
        const QRgb grid = qRgb(191, 191, 255);
        const int y = static_cast<int>(w.bottom()) - 3;
        const int x0 = static_cast<int>(w.left());
        int lines = 0;
        const int step = static_cast<int>(v.state().grid_size);
        for (int x = x0; x < x0 + 2 * step; ++x) lines += (img.pixel(x, y) & 0xffffff) == (grid & 0xffffff);
        QCOMPARE(lines, 2);
        QVERIFY(sc_count(img, kBlue) > 0);
        QVERIFY(sc_count(img, kSurround) > 0);
        v.state().grid_divisions = 4;
        v.refreshImage();
        sc_shot(d, "sem-grid.png");
        // An export, a print or a bitmap export draws the diagram alone. An
        // export draws on its own page through its own state, the window
        // staying as it is.
        const QString png = QDir::temp().filePath(QStringLiteral("sem-export-%1.png").arg(getpid()));
        QCOMPARE(gw_write_image_path(&gr_builtin_ctx, png.toLocal8Bit().constData(), img.width(), img.height(),
                                     GW_IMAGE_PNG),
                 0);
        const QImage exported(png);
        QFile::remove(png);
        QVERIFY(!exported.isNull());
        QCOMPARE(sc_count(exported, kSurround), 0);
        QCOMPARE(sc_count(exported, grid), 0);
        QCOMPARE(sc_count(exported, kBlue), 0);
        for (uint8_t* flag : {&gr_builtin_ctx.sem.printing, &gr_builtin_ctx.sem.exporting_bitmap}) {
            *flag = 1;
            v.refreshImage();
            img = d.paint();
            *flag = 0;
            QCOMPARE(sc_count(img, kSurround), 0);
            QCOMPARE(sc_count(img, grid), 0);
            QCOMPARE(sc_count(img, kBlue), 0);
        }
    }

    void scriptListing()
    {
        sc_diagram d;
        QVERIFY(d.ok);
        OVSEMView& v = *d.view;
        gr_builtin_ctx.sem.tool = 107;
        d.paint();
        const int32_t one[] = {1};
        v.set_selection(one, 1);
        v.state().cur_x = 12;
        v.state().cur_y = 34;
        d.paint();
        const QStringList expected = {
            "workspace: 0 0 432 288",
            "objects: 3",
            "  0 kind 3 from -1 to -1 bounds 54 152 81 81",
            "  1 kind 3 from -1 to -1 bounds 296 152 81 81",
            "  2 kind 1 from 0 to 1 bounds 135.188 193.327 161.625 0",
            "selection: 1",
            // A connection tool keeps no selection box.
            "selectedRect: 0 0 0 0",
            "dirtyRect: 0 0 0 0",
            "dragRect: 0 0 0 0",
            "tool: 107 Path",
            "zoom: 100",
            "cursor: 12 34",
        };
        QCOMPARE(v.scriptLines(), expected);
        // A session reads the same through the window's canvas.
        QWidget window;
        v.setParent(&window);
        kit_window_register("SEM", &window);
        QCOMPARE(QString::fromStdString(kit_script_run_now("show SEM/canvas")), expected.join("\n") + "\n");
        v.setParent(nullptr);
    }
};

int run_semcanvas_units(int argc, char** argv)
{
    SEMCanvasTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "semcanvas_qtest.moc"

// The graph window's views: text anchors and save names of the drawing
// view; the graph view's aspect, back buffer and its throttled flushes,
// picture export, the copy's types, the drag's tab token, the context menu
// and closing, on views outside any window.
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "core/temp_names.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr7/gr7_layout.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/devices/gdev_view.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/main/command_view.h"
#include "gui/main/print_graph.h"
#include "gui_units.h"

namespace {

// A live graph on its view: a six by four inch plot whose bottom title
// reads "gjpqy", drawn by the engine while the view is attached, so that
// every primitive goes through the view's drawing interface.
struct gv_live_graph {
    std::unique_ptr<OVGraphView> view = std::make_unique<OVGraphView>();
    ginfodf* c = nullptr;

    explicit gv_live_graph(int w = 600, int h = 400)
    {
        graphwindow_install();
        gr_settings_defaults();
        gr_init();
        view->resize(w, h);
        view->setGInfo(&gr_builtin_ctx);
        if (gr7_begin_plot(nullptr, 6, 4) != 0) return;
        ginfodf* drawn = gr_cur_ctx;
        gr7_box plot;
        gr7_box_init(&plot, nullptr, 23063, 32000);
        gr7_frame f;
        gr7_frame_clear(&f, plot);
        f.used[2][0] = 1;
        gr7_frame_layout(&f);
        gr7_box_put_text(f.slot[2][0], "gjpqy", 0);
        gr7_end_plot(0, 0);
        c = drawn;
    }
    ~gv_live_graph()
    {
        view.reset();
        gw_window = gw_window_t{};
    }
};

// A drawing view whose pass draws through a painter the test gives.
struct gv_target_view : OVGraphDrawView {
    using OVGraphDrawView::setTarget;
    using OVGraphDrawView::settleMarkers;
};

// Markers of each stamped kind, with a stroke, at several whole-pixel
// places, partly off the page at the last ones; then runs of one kind.
void gv_draw_markers(gw_view* v, double fill_alpha)
{
    v->set_antialias(true);
    v->set_stroke({200, 30, 40, 1}, 1.5);
    v->set_fill({20, 90, 220, fill_alpha});
    for (const int at : {10, 37, 64, 91, 118, -3, 196}) {
        const double x = at, y = at / 2;
        gw_marker oval;
        oval.kind = gw_marker::OVAL;
        oval.stroke = true;
        oval.v[0] = x, oval.v[1] = y, oval.v[2] = 9, oval.v[3] = 9;
        v->marker(oval);
        gw_marker rect;
        rect.kind = gw_marker::RECT;
        rect.stroke = true;
        rect.v[0] = x + 12, rect.v[1] = y, rect.v[2] = 8, rect.v[3] = 8;
        rect.v[4] = x + 12, rect.v[5] = y, rect.v[6] = 8, rect.v[7] = 8;
        v->marker(rect);
        gw_marker tri;
        tri.kind = gw_marker::POLYGON;
        tri.stroke = true;
        tri.n = 3;
        const double xy[6] = {x + 24, y + 9, x + 29, y, x + 34, y + 9};
        std::copy(xy, xy + 6, tri.v);
        v->marker(tri);
        gw_marker cross;
        cross.kind = gw_marker::LINES;
        const double l[8] = {x, y + 14, x + 8, y + 22, x, y + 22, x + 8, y + 14};
        std::copy(l, l + 8, cross.v);
        v->marker(cross);
    }
    // Runs of one marker moved by whole pixels, then by a half.
    for (const double half : {0.0, 0.5}) {
        const double y = 64 + 24 * half;
        for (int j = 0; j < 6; ++j) {
            gw_marker oval;
            oval.kind = gw_marker::OVAL;
            oval.stroke = true;
            oval.v[0] = 40 + 9 * j + half, oval.v[1] = y + 2 * j, oval.v[2] = 7, oval.v[3] = 7;
            v->marker(oval);
        }
        for (int j = 0; j < 6; ++j) {
            gw_marker tri;
            tri.kind = gw_marker::POLYGON;
            tri.stroke = true;
            tri.n = 3;
            const double x = 110 + 11 * j + half, ty = y + 3 - j;
            const double xy[6] = {x, ty + 9, x + 5, ty, x + 10, ty + 9};
            std::copy(xy, xy + 6, tri.v);
            v->marker(tri);
        }
    }
}

int ink_of(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xffffff) != 0xffffff;
    return n;
}

QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class GraphViewTest : public QObject {
    Q_OBJECT
private slots:
    void textAnchorsPlaceTheBaseline()
    {
        // A text 40 wide in a font of ascender 10 and descender 3.
        const struct {
            int flags;
            bool ignore_h;
            double dx, dy;
        } cases[] = {
            {0x20 | 0x10 | 8, false, 0, 10},  // the ascender wins
            {0x20 | 0x10, false, 0, -3},      // then the descender
            {0x10, false, 0, 0},              // the baseline
            {0, false, 0, 3.5},               // centred glyph box
            {2 | 4 | 0x10, false, -20, 0},    // centring wins over right
            {4 | 0x10, false, -40, 0},
            {1 | 0x10, false, 0, 0},
            {4 | 0x10, true, 0, 0},           // styled runs align themselves
        };
        for (const auto& k : cases) {
            double dx = 99, dy = 99;
            OVGraphDrawView::textOffset(k.flags, 40, 10, 3, k.ignore_h, &dx, &dy);
            QCOMPARE(dx, k.dx);
            QCOMPARE(dy, k.dy);
        }
    }

    void savedFilenameNamesUntitledGraphsAndExpandsHome()
    {
        ginfodf c;
        gr_ctx_init(&c);
        OVGraphDrawView v;
        bool untitled = false;
        QVERIFY(v.getSavedFilename(&untitled).isEmpty());  // no context
        v.setGInfo(&c);
        const struct {
            const char* name;
            int kind;
            const char* saved;
            QString want;
            bool untitled;
        } cases[] = {
            {"mygraph", 2, "", "mygraph.gph", true},
            {"", 2, "", "Graph.gph", true},
            {"", 3, "", "Diagram.ovsem", true},
            {"sem1", 3, "", "sem1.ovsem", true},
            {"mygraph", 2, "/t/a.gph", "/t/a.gph", false},
            {"", 2, "~/x.gph", QString::fromUtf8(getenv("HOME")) + "/x.gph", false},
        };
        for (const auto& k : cases) {
            gr_ctx_set_name(&c, k.name);
            c.gkind = static_cast<uint8_t>(k.kind);
            v.setSavedPath(k.saved);
            untitled = !k.untitled;
            QCOMPARE(v.getSavedFilename(&untitled), k.want);
            QCOMPARE(untitled, k.untitled);
        }
        QCOMPARE(v.getSavedFilename(nullptr), QString::fromUtf8(getenv("HOME")) + "/x.gph");
        v.setGInfo(nullptr);
    }

    void aspectIsKeptInsideTheSuperview()
    {
        QCOMPARE(OVGraphView::aspectFrame(6, 4, QSize(620, 420)), QRect(10, 10, 600, 400));
        // A wide superview: the height fills, the width centres.
        QCOMPARE(OVGraphView::aspectFrame(6, 4, QSize(1000, 420)), QRect(200, 10, 600, 400));
        // A tall one: the width fills.
        QCOMPARE(OVGraphView::aspectFrame(6, 4, QSize(620, 1000)), QRect(10, 300, 600, 400));
        QVERIFY(OVGraphView::aspectFrame(0, 4, QSize(620, 420)).isNull());

        // The superview outlives the view it holds.
        QWidget super;
        super.resize(620, 420);
        gv_live_graph g;
        QVERIFY(g.c);
        g.view->setParent(&super);
        g.view->setGeometry(0, 0, 50, 50);
        g.view->resizeWithOldSuperviewSize();
        QCOMPARE(g.view->geometry(), QRect(10, 10, 600, 400));
    }

    void liveDrawingFillsTheBackBufferAndThumbnail()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        QCOMPARE(gw_view_of(g.c), g.view->drawingView());
        QCOMPARE(g.view->image().size(), QSize(600, 400));
        QVERIFY(ink_of(g.view->image().copy(0, 300, 600, 100)) > 0);  // the title
        QCOMPARE(g.view->thumbnail().size(), QSize(128, 128));
        // A 3:2 graph fills the thumbnail's width and is centred: its top
        // and bottom rows are left clear.
        QCOMPARE(qAlpha(g.view->thumbnail().pixel(64, 5)), 0);
        QVERIFY(qAlpha(g.view->thumbnail().pixel(64, 64)) > 0);
        QCOMPARE(g.view->viewBounds(), QRectF(0, 0, 600, 400));

        // A finished graph paints from its buffer, not by replaying: a
        // buffer painted over shows as it is.
        QImage red(600, 400, QImage::Format_RGB32);
        red.fill(Qt::red);
        g.view->setImage(red);
        const QImage shown = g.view->grab().toImage();
        QCOMPARE(shown.pixel(300, 350), qRgb(255, 0, 0));
        // Without a buffer the paint replays the graph into a new one.
        g.view->refreshImage();
        QVERIFY(g.view->image().isNull());
        const QImage again = g.view->grab().toImage();
        QCOMPARE(g.view->image().size(), QSize(600, 400));
        QVERIFY(ink_of(again.copy(0, 300, 600, 100)) > 0);

        // A new size stretches the buffer until the deferred redraw, which
        // drops it; the next paint draws at the new size.
        g.view->show();
        g.view->resize(300, 200);
        g.view->resize(330, 220);
        QVERIFY(g.view->resizePending());
        QVERIFY(!g.view->image().isNull());
        QCoreApplication::processEvents();
        QVERIFY(!g.view->resizePending());
        g.view->grab();
        QCOMPARE(g.view->image().size(), QSize(330, 220));
        g.view->hide();

        // Detached, the engine finds no view.
        g.view->setGInfo(nullptr);
        QVERIFY(!gw_view_of(g.c));
    }

    void stampedMarkersMatchMarkersDrawnInFull()
    {
        // Translucent fills blend every pixel; opaque ones copy whole rows.
        for (const double alpha : {0.6, 1.0}) {
            QImage full(200, 120, QImage::Format_RGB32), stamped(200, 120, QImage::Format_RGB32);
            full.fill(qRgb(250, 250, 240));
            stamped.fill(qRgb(250, 250, 240));
            {
                QPainter p(&full);
                std::unique_ptr<gw_view> ink = kit_painter_view_new(&p, 200, 120, nullptr);
                gv_draw_markers(ink.get(), alpha);
            }
            {
                QPainter p(&stamped);
                gv_target_view v;
                v.setTarget(&p, 200, 120);
                gv_draw_markers(v.drawingView(), alpha);
                v.setTarget(nullptr, 0, 0);
            }
            // Blended in another order (the frame over the fill first, then
            // both over the page), a channel may round a few units apart
            // where the fill meets its frame; a misplaced stamp is far more.
            int worst = 0, inked = 0;
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 200; ++x) {
                    const QRgb a = full.pixel(x, y), b = stamped.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                    inked += a != qRgb(250, 250, 240);
                }
            QVERIFY(inked > 1000);
            QVERIFY2(worst <= 3, qPrintable(QString("alpha %1: %2").arg(alpha).arg(worst)));
        }
    }

    void stampsPutInLaterKeepTheOrderTheyWereDrawnIn()
    {
        // Translucent markers of two colours overlapping each other across
        // the buffer's bands of rows and its edges, a line over some of them
        // and more markers over the line: blended by hand into the buffer
        // they must give the very pixels the painter gives when a clip makes
        // it copy each stamp at once.
        const auto draw = [](gw_view* v) {
            v->set_antialias(true);
            for (int i = 0; i < 240; ++i) {
                v->set_stroke({200, 30, 40, 1}, 1.5);
                v->set_fill(i % 2 ? gw_rgba{20, 90, 220, 0.5} : gw_rgba{240, 200, 10, 0.7});
                gw_marker oval;
                oval.kind = gw_marker::OVAL;
                oval.stroke = true;
                oval.v[0] = -6 + (3 * i) % 180, oval.v[1] = -5 + (i * 7) % 58, oval.v[2] = 11, oval.v[3] = 11;
                v->marker(oval);
                if (i == 120 || i == 220) {
                    v->set_stroke({0, 160, 0, 1}, 3);
                    v->line(0, 10, 170, 50, 0);
                }
            }
        };
        QImage direct(170, 50, QImage::Format_RGB32), painted(170, 50, QImage::Format_RGB32);
        direct.fill(qRgb(250, 250, 240));
        painted.fill(qRgb(250, 250, 240));
        for (QImage* img : {&direct, &painted}) {
            QPainter p(img);
            if (img == &painted) p.setClipRect(0, 0, 170, 50);
            gv_target_view v;
            v.setTarget(&p, 170, 50);
            draw(v.drawingView());
            v.setTarget(nullptr, 0, 0);
        }
        QVERIFY(ink_of(direct) > 3000);
        int differ = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 170; ++x) differ += direct.pixel(x, y) != painted.pixel(x, y);
        QCOMPARE(differ, 0);
    }

    void markersOverTheirOwnColourMayBeLeftOutOnlyThere()
    {
        // Hollow yellow rings packed until their area is solid yellow, where
        // more of them change nothing; then translucent red rings in the
        // middle and yellow ones again over and around them, with the
        // waiting markers put in between passes as a flush would. The
        // buffer blended by hand must hold the painter's very pixels.
        const auto ring = [](gw_view* v, double x, double y) {
            gw_marker m;
            m.kind = gw_marker::OVAL;
            m.stroke = true;
            m.v[0] = x, m.v[1] = y, m.v[2] = 7, m.v[3] = 7;
            v->marker(m);
        };
        const auto draw = [&](gw_view* v, gv_target_view& view) {
            v->set_antialias(true);
            v->set_fill({0, 0, 0, 0});
            const auto yellow = [&] {
                v->set_stroke({255, 255, 0, 1}, 1);
                for (int y = -4; y < 44; ++y)
                    for (int x = -4; x < 84; ++x) ring(v, x, y);
                view.settleMarkers();
            };
            yellow();
            yellow();
            v->set_stroke({200, 0, 0, 0.5}, 1);
            for (const int x : {30, 33, 41}) ring(v, x, 17);
            yellow();
            v->set_stroke({200, 0, 0, 0.5}, 1);
            ring(v, 50, 20);
            v->set_stroke({255, 255, 0, 1}, 1);
            for (int x = 40; x < 46; ++x) ring(v, x, 20);
        };
        QImage direct(80, 40, QImage::Format_RGB32), painted(80, 40, QImage::Format_RGB32);
        for (QImage* img : {&direct, &painted}) {
            img->fill(qRgb(0, 0, 0));
            QPainter p(img);
            if (img == &painted) p.setClipRect(0, 0, 80, 40);
            gv_target_view v;
            v.setTarget(&p, 80, 40);
            draw(v.drawingView(), v);
            if (img == &direct) QCOMPARE(direct.pixel(10, 10), qRgb(255, 255, 0));
            v.setTarget(nullptr, 0, 0);
        }
        int differ = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) differ += direct.pixel(x, y) != painted.pixel(x, y);
        QCOMPARE(differ, 0);
        // The last red ring shows where no yellow one came after it.
        QVERIFY(qGreen(direct.pixel(57, 23)) < 200);
    }

    void flushesAreThrottled()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        OVGraphView::resetThrottle();
        const int before = g.view->flushCount(), throttled = g.view->throttledFlushCount();
        for (int i = 0; i < 99; ++i) g.view->dispGraphNow(false);
        QCOMPARE(g.view->flushCount(), before);
        g.view->dispGraphNow(false);
        QCOMPARE(g.view->flushCount(), before + 1);
        QCOMPARE(g.view->throttledFlushCount(), throttled + 1);
        // A forced one always shows.
        g.view->dispGraphNow(true);
        QCOMPARE(g.view->flushCount(), before + 2);
        QCOMPARE(g.view->throttledFlushCount(), throttled + 1);
        // A view that is not its context's view shows nothing.
        OVGraphView other;
        other.setImage(g.view->image());
        other.dispGraphNow(true);
        QCOMPARE(other.flushCount(), 0);
    }

    void picturesTakeTheViewsSizeAndTheCodesFormat()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        const QString dir = QString::fromUtf8(tmpdir_path);
        const struct {
            int code;
            const char* file;
            QByteArray magic;
        } cases[] = {
            {0, "a.png", QByteArray("\x89PNG", 4)},
            {37, "a.jpg", QByteArray("\xff\xd8\xff", 3)},
            {36, "a.tif", QByteArray("II*\0", 4)},
            {22, "a.gif", QByteArray("GIF8", 4)},
        };
        for (const auto& k : cases) {
            const QString path = dir + "/" + k.file;
            QCOMPARE(g.view->exportImage(path.toUtf8().constData(), -1, 300, k.code), 0);
            const QByteArray bytes = file_bytes(path);
            QVERIFY2(bytes.startsWith(k.magic), k.file);
            QImage img;
            if (k.code == 0 || k.code == 37) {
                QVERIFY(img.loadFromData(bytes));
                QCOMPARE(img.size(), QSize(600, 300));
            }
        }
        // The maximum quality: every step of the first quantisation table
        // is 1.
        const QByteArray jpg = file_bytes(dir + "/a.jpg");
        const int dqt = jpg.indexOf(QByteArray("\xff\xdb", 2));
        QVERIFY(dqt > 0);
        for (int i = 0; i < 64; ++i) QCOMPARE(static_cast<uint8_t>(jpg[dqt + 5 + i]), uint8_t{1});
        QCOMPARE(g.view->exportImage((dir + "/b.png").toUtf8().constData(), 200, 100, 0), 0);
        QImage small;
        QVERIFY(small.load(dir + "/b.png"));
        QCOMPARE(small.size(), QSize(200, 100));
        // A folder that is not there: refused, nothing left behind.
        QCOMPARE(g.view->exportImage((dir + "/no/c.png").toUtf8().constData(), -1, -1, 0), 1);
        OVGraphView none;
        QCOMPARE(none.exportImage((dir + "/d.png").toUtf8().constData(), -1, -1, 0), 1);
        QCOMPARE(gv_export_image(nullptr, (dir + "/d.png").toUtf8().constData(), -1, -1, 0), 1);
        // Through the context, as the engine asks.
        QCOMPARE(gv_export_image(g.c, (dir + "/e.gif").toUtf8().constData(), 60, 40, 22), 0);
        QCOMPARE(QImageReader(dir + "/e.gif").size(), QSize(60, 40));
        QVERIFY(!QFile::exists(dir + "/d.png"));
    }

    void copiesCarryPdfAndAPngWhenAsked()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        kit_pref_set_bool("includeBitmapInClipboard", false);
        std::unique_ptr<QMimeData> d(g.view->graphMimeData());
        QVERIFY(d->hasFormat("application/pdf"));
        QVERIFY(!d->hasFormat("image/png"));
        kit_pref_set_bool("includeBitmapInClipboard", true);
        d.reset(g.view->graphMimeData());
        QImage png;
        QVERIFY(png.loadFromData(d->data("image/png"), "PNG"));
        QCOMPARE(png.size(), QSize(600, 400));
        // The PDF bytes come from the renderer once one is installed.
        OVGraphView::pdfRenderer = [](ginfodf*) { return QByteArray("%PDF-1.4 stand-in"); };
        d.reset(g.view->graphMimeData());
        QCOMPARE(d->data("application/pdf"), QByteArray("%PDF-1.4 stand-in"));
        OVGraphView::pdfRenderer = nullptr;
        g.view->copy();
        QVERIFY(QApplication::clipboard()->mimeData()->hasFormat("application/pdf"));
        // The graph print finds the view's graph.
        QCOMPARE(print_graph_of(g.view.get()), g.c);
        QWidget other;
        QVERIFY(!print_graph_of(&other));
    }

    void theHookTableAnswersForTheView()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        gw_set_cursor(g.c, GW_CURSOR_CROSSHAIR);
        QCOMPARE(g.view->cursor().shape(), Qt::CrossCursor);
        gw_mouse_ignore(g.c, 1);
        QVERIFY(g.view->testAttribute(Qt::WA_TransparentForMouseEvents));
        gw_mouse_ignore(g.c, 0);
        QVERIFY(!g.view->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The busy watchdog ticks each second and the shift timer each
        // tenth, on the view; stopped, neither runs.
        gw_busy_timer_start(g.c);
        gw_shift_timer_start(g.c);
        QList<int> running;
        for (QTimer* t : g.view->findChildren<QTimer*>())
            if (t->isActive()) running << t->interval();
        std::sort(running.begin(), running.end());
        QCOMPARE(running, (QList<int>{100, 1000}));
        gw_busy_timer_stop(g.c);
        gw_shift_timer_stop(g.c);
        for (QTimer* t : g.view->findChildren<QTimer*>()) QVERIFY(!t->isActive());
        // A finished graph's invalidation repaints what the buffer holds; one
        // that says the buffer misses records (a played graph file) drops
        // it, and the next paint draws the whole record anew.
        QImage red(600, 400, QImage::Format_RGB32);
        red.fill(Qt::red);
        g.view->setImage(red);
        gw_view_invalidate(g.c, 0);
        QCOMPARE(g.view->image().pixel(300, 350), qRgb(255, 0, 0));
        gw_view_invalidate(g.c, 1);
        QVERIFY(g.view->image().isNull());
        const QImage redrawn = g.view->grab().toImage();
        QVERIFY(redrawn.pixel(300, 350) != qRgb(255, 0, 0));
        QVERIFY(ink_of(redrawn.copy(0, 300, 600, 100)) > 0);
        // Message boxes count their buttons from 1.
        kit_alerts_take();
        const char* const two[] = {"BTN_SAVE", "BTN_CANCEL", nullptr};
        kit_answer_queue("1", false);
        QCOMPARE(gw_msgbox(g.c, 2, "GRAPH_MSG", "INFO", two), 2);
        QCOMPARE(kit_alerts_take(), (std::vector<std::string>{"warning|GRAPH_MSG|INFO|BTN_SAVE BTN_CANCEL -> 1"}));
        // Without a view nothing answers.
        g.view->setGInfo(nullptr);
        gw_set_cursor(g.c, GW_CURSOR_ARROW);
        QCOMPARE(g.view->cursor().shape(), Qt::CrossCursor);
        int32_t x = -1, y = -1;
        QVERIFY(!gw_mouse_position(g.c, &x, &y));
    }

    void typingReachesTheCommandPaneUnlessTheEditorIsOn()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        OVCommandView command(nullptr);
        QTest::keyClicks(g.view.get(), "su");
        QCOMPARE(command.string(), QStringLiteral("su"));
        g.c->editor_on = 1;
        QTest::keyClicks(g.view.get(), "m");
        QCOMPARE(command.string(), QStringLiteral("su"));
        g.c->editor_on = 0;
    }

    void dragTokensNameOnlyLiveTabItems()
    {
        auto item = std::make_unique<QObject>();
        const QByteArray t = OVGraphView::tabItemToken(item.get());
        QCOMPARE(OVGraphView::tabItemOfToken(t), item.get());
        QCOMPARE(OVGraphView::tabItemToken(item.get()), t);  // one token per item
        // The item's address is no token, nor are bytes made up.
        const quintptr addr = reinterpret_cast<quintptr>(item.get());
        QVERIFY(!OVGraphView::tabItemOfToken(QByteArray(reinterpret_cast<const char*>(&addr), sizeof addr)));
        QVERIFY(!OVGraphView::tabItemOfToken(QByteArray::number(static_cast<qulonglong>(addr), 16)));
        QVERIFY(!t.contains(QByteArray::number(static_cast<qulonglong>(addr), 16)));
        QVERIFY(!OVGraphView::tabItemOfToken(QByteArray()));
        // A closed tab's token names nothing.
        item.reset();
        QVERIFY(!OVGraphView::tabItemOfToken(t));

        const struct {
            QPoint to;
            bool starts;
        } moves[] = {{{15, 15}, false}, {{16, 0}, true}, {{0, -16}, true}, {{-15, 0}, false}};
        for (const auto& m : moves) QCOMPARE(OVGraphView::dragStarts(QPoint(0, 0), m.to), m.starts);
    }

    void titleMenuAndClosing()
    {
        gv_live_graph g;
        QVERIFY(g.c);
        QCOMPARE(g.view->title(), QStringLiteral("Graph"));
        gr_ctx_set_name(g.c, "g1");
        QCOMPARE(g.view->title(), QStringLiteral("g1"));
        QObject item;
        g.view->setRepresentedObject(&item);
        g.view->setItemLabel("tab one");
        QCOMPARE(g.view->title(), QStringLiteral("tab one"));
        g.view->setRepresentedObject(nullptr);

        std::unique_ptr<QMenu> m(g.view->menuForEvent());
        QVERIFY(m);
        QStringList names;
        for (QAction* a : m->actions()) names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(names, (QStringList{"saveDocumentAs", "copy", "-", "toggleGraphEditor", "-",
                                     "windowPreferencesAction", "-", "printDocument"}));
        g.c->editor_on = 1;
        QVERIFY(!g.view->menuForEvent());

        // The editor that asks to save first keeps the graph open.
        g.view->stopEditor = [](OVGraphView*) { return false; };
        QVERIFY(!g.view->destroyGraph());
        QCOMPARE(OVGraphDrawView::viewOf(g.c), g.view.get());
        g.view->stopEditor = [](OVGraphView*) { return true; };
        ginfodf* closed = nullptr;
        g.view->onDestroyed = [&closed](OVGraphView*, ginfodf* c) { closed = c; };
        QVERIFY(g.view->destroyGraph());
        QCOMPARE(closed, g.c);
        QCOMPARE(g.view->closeState(), 2);
        QVERIFY(!g.view->ginfo());
        QVERIFY(!gw_view_of(g.c));
        g.c->editor_on = 0;
    }
};

int run_graphview_units(int argc, char** argv)
{
    GraphViewTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "graphview_qtest.moc"

// The graph editor overlay's timers and the path names of recordings,
// below what a session reaches: a removed overlay outlives its running
// timers, the graph's destruction stops them, a tick on a view that no
// longer shows its context touches nothing and a tick while a dialog is
// being loaded counts no busy second; a press under a modal dialog is no
// press.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include "dialog/dlg_load.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_draw_view.h"
#include "gui/graphwindow/graph_editor.h"
#include "gui/graphwindow/graph_overlay.h"
#include "gui_units.h"

class GraphOverlayTest : public QObject {
    Q_OBJECT
private slots:
    void removedOverlayLivesWhileItsTimersRun()
    {
        ginfodf c;
        gr_ctx_init(&c);
        OVGraphDrawView v;
        v.resize(200, 100);
        v.setGInfo(&c);
        QPointer<OVGraphOverlayView> o = new OVGraphOverlayView(&v, &c);
        gw_overlay_set(&c, o);
        QCOMPARE(o->size(), QSize(200, 100));
        o->createBusyTimer();
        o->createFTimer();
        o->remove();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(o);  // both timers still run
        QVERIFY(!gw_overlay_of(&c));
        QCOMPARE(OVGraphOverlayView::allOf(&c).size(), 1);
        o->stopBusyTimer();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(o);  // the modifier timer still runs
        o->stopFTimer();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!o);
        v.setGInfo(nullptr);
    }

    void graphDestructionStopsBothTimers()
    {
        ginfodf c;
        gr_ctx_init(&c);
        OVGraphDrawView v;
        v.setGInfo(&c);
        QPointer<OVGraphOverlayView> o = new OVGraphOverlayView(&v, &c);
        o->createBusyTimer();
        o->createFTimer();
        o->graphDestroyed();
        QVERIFY(!o->busyTimer()->isActive() && !o->shiftTimer()->isActive());
        QVERIFY(!o->ginfo());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!o);
        QVERIFY(OVGraphOverlayView::allOf(&c).isEmpty());
        v.setGInfo(nullptr);
    }

    void tickAfterTheContextLeftTheViewStopsTheTimer()
    {
        ginfodf c;
        gr_ctx_init(&c);
        OVGraphDrawView v;
        v.setGInfo(&c);
        auto* o = new OVGraphOverlayView(&v, &c);
        c.ed.busy = 1;
        o->createBusyTimer();
        v.setGInfo(nullptr);
        // Nothing of the context is read: the count stays as it was.
        c.busy_ticks = 7;
        o->busyCheck();
        QCOMPARE(c.busy_ticks, 7);
        QVERIFY(!o->busyTimer()->isActive());
        delete o;
    }

    void watchdogWaitsWhileADialogIsBeingLoaded()
    {
        ginfodf c;
        gr_ctx_init(&c);
        OVGraphDrawView v;
        v.setGInfo(&c);
        auto* o = new OVGraphOverlayView(&v, &c);
        c.ed.busy = 1;
        o->createBusyTimer();
        c.busy_ticks = 3;
        {
            // The fourth busy tick would give up; during a load it starts over.
            const dlg_load_mark loading;
            o->busyCheck();
            QCOMPARE(c.busy_ticks, 0);
            QCOMPARE(int(c.ed.busy), 1);
            QVERIFY(o->busyTimer()->isActive());
        }
        o->busyCheck();
        QCOMPARE(c.busy_ticks, 1);
        o->stopBusyTimer();
        delete o;
        v.setGInfo(nullptr);
    }

    void pressUnderAModalDialogAndItsReleaseAreIgnored()
    {
        ginfodf c;
        gr_ctx_init(&c);
        c.editor_on = 1;
        OVGraphDrawView v;
        v.resize(200, 100);
        v.setGInfo(&c);
        auto* o = new OVGraphOverlayView(&v, &c);
        {
            QDialog modal;
            modal.setModal(true);
            modal.show();
            QVERIFY(QApplication::activeModalWidget());
            o->sendMouse(QStringLiteral("press"), 10, 10, false, false);
            QCOMPARE(int(c.mouse_down), 0);
        }
        // The release after it finds no press; a press without a dialog counts.
        o->sendMouse(QStringLiteral("release"), 10, 10, false, false);
        QCOMPARE(int(c.mouse_down), 0);
        o->sendMouse(QStringLiteral("press"), 10, 10, false, false);
        QCOMPARE(int(c.mouse_down), 1);
        o->sendMouse(QStringLiteral("release"), 10, 10, false, false);
        QCOMPARE(int(c.mouse_down), 0);
        delete o;
        v.setGInfo(nullptr);
    }

    void recordingPathsGetTheirExtension()
    {
        const QString dir = QString::fromStdString(gw_recordings_dir(false));
        QVERIFY(dir.endsWith(QLatin1String("grec/")));
        const struct {
            const char* typed;
            QString want;
        } cases[] = {
            {"myrec", dir + "myrec.grec"},
            {"myrec.grec", dir + "myrec.grec"},
            {"/t/r.txt", "/t/r.txt.grec"},
            {"/t/r", "/t/r.grec"},
            {"/t/r.grec", "/t/r.grec"},
        };
        for (const auto& k : cases) QCOMPARE(ge_recording_path(QString::fromUtf8(k.typed)), k.want);
    }
};

int run_graphoverlay_units(int argc, char** argv)
{
    GraphOverlayTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "graphoverlay_qtest.moc"

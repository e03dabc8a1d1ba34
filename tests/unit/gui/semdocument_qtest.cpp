// A SEM diagram as a document, where a session cannot look: what Copy puts
// on the clipboard (the PDF always, a PNG of the workspace's size only with
// "includeBitmapInClipboard"), exports leaving the canvas's workspace as it
// was, the question answering Don't Save for an unchanged diagram without
// asking and never shown twice at once, and no save while the graph editor
// is busy.
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/temp_names.h"
#include "graph/devices/gdev_cairo.h"
#include "graph/devices/gdev_screen.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/sem/sem_document.h"
#include "gui/sem/sem_tab_item.h"
#include "gui/sem/sem_view.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"
#include "interp/exec/exec_ctx.h"
#include "ui/layers.h"
#include "gui_units.h"

namespace {

// One box drawn by gdi on the built-in context while a 500 by 300 tab
// shows it.
struct sd_diagram {
    std::unique_ptr<OVSEMTabItem> item;
    bool ok = false;

    sd_diagram()
    {
        if (!gui_units_sem_setup()) return;
        item = std::make_unique<OVSEMTabItem>(&gr_builtin_ctx);
        item->resize(500, 300);
        ok = gui_units_draw({"gdi init 6 4 255 255 255, sem name(sem1)", "gdi linergb = 0 0 0", "gdi penchange",
                             "gdi objectbgn rectangle", "gdi rectangle 4000 4000 10000 10000", "gdi objectend",
                             "gdi end"});
    }
    ~sd_diagram()
    {
        item->canvas()->setGInfo(nullptr);
        item.reset();
        gw_window = gw_window_t{};
        gr_screen_state().sem_zoom = 0;
        gr_builtin_ctx.sem.dirty = 0;
        gr_builtin_ctx.ed.busy = 0;
    }
};

bool sd_same(const gr_rect& a, const gr_rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

class SEMDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void copyHoldsThePdfAndABitmapOfTheWorkspace()
    {
        sd_diagram d;
        QVERIFY(d.ok);
        int w = 0, h = 0;
        sem_workspace_size(d.item.get(), &w, &h);
        // The workspace is not the view: 6 by 4 inches at 100 %.
        QCOMPARE(w, 432);
        QCOMPARE(h, 288);
        const gr_rect before = gr_builtin_ctx.devrect;
        const bool was = kit_pref_bool("includeBitmapInClipboard");
        kit_pref_set_bool("includeBitmapInClipboard", true);
        std::unique_ptr<QMimeData> with(sem_copy_data(d.item.get()));
        QVERIFY(with->data(QStringLiteral("application/pdf")).startsWith("%PDF"));
        QImage png;
        QVERIFY(png.loadFromData(with->data(QStringLiteral("image/png")), "PNG"));
        QCOMPARE(png.size(), QSize(w, h));
        // The box's outline is in the picture.
        int dark = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) dark += qGray(png.pixel(x, y)) < 240;
        if (const char* dir = std::getenv("ORVEL_SHOTS")) png.save(QString::fromUtf8(dir) + QStringLiteral("/sem-copy.png"));
        QVERIFY(dark > 100);
        QVERIFY(sd_same(gr_builtin_ctx.devrect, before));
        QVERIFY(gr_builtin_ctx.complete);
        QCOMPARE(gr_builtin_ctx.sem.exporting_bitmap, uint8_t(0));
        kit_pref_set_bool("includeBitmapInClipboard", false);
        std::unique_ptr<QMimeData> without(sem_copy_data(d.item.get()));
        QVERIFY(without->hasFormat(QStringLiteral("application/pdf")));
        QVERIFY(!without->hasFormat(QStringLiteral("image/png")));
        kit_pref_set_bool("includeBitmapInClipboard", was);
    }

    void bitmapExportKeepsTheWorkspace()
    {
        sd_diagram d;
        QVERIFY(d.ok);
        const gr_rect before = gr_builtin_ctx.devrect;
        const QString path = QString::fromUtf8(tmpdir_path) + QStringLiteral("/sem-d.png");
        QCOMPARE(sem_save_bitmap(d.item.get(), path.toUtf8().constData(), GW_IMAGE_PNG, 90), 0);
        QImage png(path);
        QCOMPARE(png.size(), QSize(432, 288));
        QVERIFY(sd_same(gr_builtin_ctx.devrect, before));
        QCOMPARE(gr_builtin_ctx.sem.exporting_bitmap, uint8_t(0));
    }

    void theQuestionOnlyForChangedDiagrams()
    {
        sd_diagram d;
        QVERIFY(d.ok);
        kit_alerts_take();
        gr_builtin_ctx.sem.dirty = 0;
        QCOMPARE(sem_need_to_save_changes_modal(d.item.get()), 1002);
        QVERIFY(!sem_need_to_save_changes(d.item.get(), false));
        QVERIFY(kit_alerts_take().empty());
        gr_builtin_ctx.sem.dirty = 1;
        kit_answer_queue("Escape", false);
        QCOMPARE(sem_need_to_save_changes_modal(d.item.get()), 1001);
        const std::vector<std::string> asked = kit_alerts_take();
        QCOMPARE(asked.size(), size_t(1));
        QCOMPARE(asked[0], std::string("warning|SEM_MSGBOX_CHANGED_BUT_NOT_SAVED_FMT sem1|MSGBOX_CONFIRM_SAVE_CHANGES|"
                                       "BTN_SAVE BTN_CANCEL BTN_DONT_SAVE -> 1001"));
        // The sheet: a close asked again while it is up shows no second
        // one; once answered (Cancel) the next close asks again.
        kit_answer_queue("Escape", false);
        QVERIFY(sem_need_to_save_changes(d.item.get(), false));
        QVERIFY(sem_need_to_save_changes(d.item.get(), false));
        QCOMPARE(kit_alerts_take().size(), size_t(1));
        QCoreApplication::processEvents();
        QCOMPARE(gr_builtin_ctx.sem.dirty, uint8_t(1));
        kit_answer_queue("Escape", false);
        QVERIFY(sem_need_to_save_changes(d.item.get(), false));
        QCoreApplication::processEvents();
        QCOMPARE(kit_alerts_take().size(), size_t(1));
        // Cancel keeps the diagram and its changes.
        kit_answer_queue("Escape", false);
        QVERIFY(!sem_destroy_graph_modal(d.item.get()));
        QCOMPARE(gr_builtin_ctx.sem.dirty, uint8_t(1));
        QCOMPARE(d.item->ginfo(), &gr_builtin_ctx);
        kit_alerts_take();
    }

    void noSaveWhileTheEditorIsBusy()
    {
        sd_diagram d;
        QVERIFY(d.ok);
        gr_builtin_ctx.ed.busy = 1;
        // Refused before any panel: none is queued, so one asked for fails.
        QVERIFY(!sem_save_graph_as(d.item.get(), true, true, false));
        QVERIFY(!sem_save_graph_as(d.item.get(), false, false, true));
        QVERIFY(d.item->canvas()->savedPath().empty());
    }
};

int run_semdocument_units(int argc, char** argv)
{
    SEMDocumentTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "semdocument_qtest.moc"

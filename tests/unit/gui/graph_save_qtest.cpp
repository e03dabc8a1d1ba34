// Saving a graph from its view: the panel's choice and the name's
// extension pick the writer; the engine's formats are typed as commands
// with the path quoted (a path the command line cannot hold is refused);
// a failed as-is save shows its alert and keeps the old file; a close that
// waits for the save goes on only after a save that succeeded; the copy's
// PDF is one page.
#include <QFile>
#include <QTest>
#include <string>
#include <vector>

#include "core/key_ring.h"
#include "core/temp_names.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"
#include "gui/graphwindow/graph_save.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_pump.h"
#include "gui_units.h"

namespace {

ginfodf* gsv_bar_graph(const char* name)
{
    gr_settings_defaults();
    gr_init();
    if (gr_open_graph(255, 255, 255, 0, 1, 6, 4, "") != 0) return nullptr;
    ginfodf* c = gr_cur_ctx;
    gr_set_linergb(c, 0, 0, 0);
    gr_penchange(c);
    gr_set_shadergb(c, 0, 0, 200);
    gr_set_shadepattern(c, 9);
    gr_shadechange(c);
    gc_area(4000, 1000, 12000, 15000);
    gc_area(16000, 1000, 24000, 9000);
    gr_close_current();
    gr_ctx_set_name(c, name);
    return c;
}

std::string gsv_stream_of(ginfodf* c)
{
    std::string s;
    gr_rec_rewind(&c->stream);
    for (int32_t b; (b = gr_rec_get_byte(&c->stream)) >= 0;) s += static_cast<char>(b);
    return s;
}

std::string gsv_read_file(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return f.readAll().toStdString();
}

void gsv_write_file(const QString& path, const char* text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
}

// What the view typed into the keyboard queue, Enter as "\n".
std::string gsv_typed()
{
    std::string s;
    while (key_ring_nonempty()) {
        const int32_t k = key_ring_pop();
        s += k == 13 ? '\n' : static_cast<char>(k & 255);
    }
    return s;
}

std::vector<std::string> gsv_alerts_now()
{
    kit_drain(false, false);
    return kit_alerts_take();
}

}  // namespace

class GraphSaveTest : public QObject {
    Q_OBJECT
    QString dir;
    OVGraphView* view = nullptr;

    ginfodf* show(const char* name)
    {
        ginfodf* c = gsv_bar_graph(name);
        view = new OVGraphView;
        view->resize(600, 400);
        view->setGInfo(c);
        return c;
    }

private slots:
    void init()
    {
        dir = QString::fromUtf8(tmpdir_path);
        if (key_ring_capacity() == 0) key_ring_alloc(nullptr);
        gsv_typed();
        kit_alerts_take();
    }
    void cleanup()
    {
        if (view) view->setGInfo(nullptr);
        delete view;
        view = nullptr;
        graph_save_window_hooks = graph_save_window{};
    }

    // A graph without a name: the as-is file whatever bitmap was chosen for
    // a .gph name; the extension picks PNG and PDF.
    void anUnnamedGraphSavesItsFormatsByTheirNames()
    {
        ginfodf* c = show("");
        const std::string bytes = gsv_stream_of(c) + '\x0f';
        kit_panel_queue((dir + "/u.gph").toStdString(), 0, false);
        QVERIFY(graph_save_as(view, true, true));
        QCOMPARE(gsv_read_file(dir + "/u.gph"), bytes);
        QVERIFY(graph_save_with_filename(view, dir + "/x.gph", 2));  // PNG chosen
        QCOMPARE(gsv_read_file(dir + "/x.gph"), bytes);
        QVERIFY(graph_save_with_filename(view, dir + "/x.png", 1));
        QCOMPARE(gsv_read_file(dir + "/x.png").substr(1, 3), std::string("PNG"));
        QVERIFY(graph_save_with_filename(view, dir + "/x.pdf", 0));
        const std::string pdf = gsv_read_file(dir + "/x.pdf");
        QCOMPARE(pdf.substr(0, 5), std::string("%PDF-"));
        QVERIFY(pdf.find("/MediaBox [ 0 0 432 288 ]") != std::string::npos);
        QCOMPARE(gsv_typed(), std::string());
    }

    // A live graph's engine formats are typed, "replace" when the file is there.
    void aLiveGraphTypesTheEnginesCommands()
    {
        show("g1");
        for (const char* f : {"/a.gph", "/a.ps", "/a.eps"}) gsv_write_file(dir + f, "x");
        const std::string d = dir.toStdString();
        const struct {
            const char* name;
            int choice;
            std::string command;
        } rows[] = {
            {"/a.gph", 0, "graph save g1 \"" + d + "/a.gph\", replace\n"},
            {"/b.gph", 0, "graph save g1 \"" + d + "/b.gph\"\n"},
            {"/a.ps", 0, "graph export \"" + d + "/a.ps\", as(ps) replace\n"},
            {"/a.eps", 10, "graph export \"" + d + "/a.eps\", as(eps) preview(off) replace\n"},
            {"/a.eps", 3, "graph export \"" + d + "/a.eps\", as(eps) preview(on) replace\n"},
        };
        for (const auto& r : rows) {
            QVERIFY(graph_save_with_filename(view, dir + r.name, r.choice));
            QCOMPARE(gsv_typed(), r.command);
        }
        QCOMPARE(view->savedPath(), d + "/b.gph");
        // The command line cannot hold these: refused, nothing typed.
        QVERIFY(!graph_save_with_filename(view, dir + "/q\"'.gph", 0));
        QVERIFY(!graph_save_with_filename(view, dir + "/l\nx.ps", 0));
        QCOMPARE(gsv_typed(), std::string());
        // A name with a double quote alone goes in compound quotes.
        QVERIFY(graph_save_with_filename(view, dir + "/q\".ps", 0));
        QCOMPARE(gsv_typed(), "graph export `\"" + d + "/q\".ps\"', as(ps)\n");
    }

    // A failed as-is save: its alert, the old file kept, no pending close.
    void aFailedSaveAlertsAndDropsThePendingClose()
    {
        show("");
        int tabs_closed = 0;
        graph_save_window_hooks.performCloseTab = [&](OVGraphView*) { ++tabs_closed; };
        const QString nowhere = dir + "/no/u.gph";
        kit_answer_queue("Return", false);
        view->setCloseState(2);
        kit_panel_queue(nowhere.toStdString(), 0, false);
        QVERIFY(!graph_save_as(view, true, true));
        const std::vector<std::string> want = {"critical|GRAPH_MSGBOX_COULD_NOT_SAVE_GRAPH_MSGFMT " +
                                               nowhere.toStdString() +
                                               "|MSGBOX_UNABLE_TO_OPEN_FILE_FOR_WRITING|BTN_OK -> 1"};
        QCOMPARE(gsv_alerts_now(), want);
        QCOMPARE(tabs_closed, 0);
        QCOMPARE(view->closeState(), 0);
        // Cancelled: the same.
        view->setCloseState(2);
        kit_panel_queue("", 0, true);
        QVERIFY(!graph_save_as(view, true, true));
        QCOMPARE(view->closeState(), 0);
        QCOMPARE(tabs_closed, 0);
        // Saved: the tab's close goes on.
        view->setCloseState(2);
        kit_panel_queue((dir + "/c.gph").toStdString(), 0, false);
        QVERIFY(graph_save_as(view, true, true));
        QCOMPARE(tabs_closed, 1);
    }

    void theCopyIsOnePdfPage()
    {
        ginfodf* c = show("");
        const gipendf before = c->out;
        const QByteArray pdf = graph_pdf_for_copy(c);
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 1);
        // The copy drew with its own settings: the window's are as they were.
        QCOMPARE(c->out.mag, before.mag);
        QCOMPARE(c->out.resx, before.resx);
        for (int i = 0; i < 10; ++i) QCOMPARE(c->out.pens[i].r, before.pens[i].r);
    }
};

int run_graph_save_units(int argc, char** argv)
{
    GraphSaveTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "graph_save_qtest.moc"

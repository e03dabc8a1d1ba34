// A graph printed through the QPainter graph device: the record's text
// reaches the page, placed at the graph's margins or fitted to the page.
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <memory>

#include "core/temp_names.h"
#include "graph/gr7/gr7_layer.h"
#include "graph/gr7/gr7_layout.h"
#include "graph/gr_ctx.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_record.h"
#include "gui/kit/kit_graph_painter.h"
#include "gui/main/print_graph.h"
#include "gui_units.h"

namespace {

// A six by four inch graph whose bottom title reads "gjpqy".
ginfodf* titled_graph()
{
    gr_settings_defaults();
    gr_init();
    if (gr7_begin_plot(nullptr, 6, 4) != 0) return nullptr;
    ginfodf* c = gr_cur_ctx;
    gr7_box plot;
    gr7_box_init(&plot, nullptr, 23063, 32000);
    gr7_frame f;
    gr7_frame_clear(&f, plot);
    f.used[2][0] = 1;
    gr7_frame_layout(&f);
    gr7_box_put_text(f.slot[2][0], "gjpqy", 0);
    gr7_end_plot(0, 0);
    return c;
}

}  // namespace

class PrintGraphTest : public QObject {
    Q_OBJECT
private slots:
    // Replayed onto an image, the graph inks it; printed, its text is on
    // the page, fitted into the page's inch margins when asked.
    void graphReachesThePage()
    {
        ginfodf* c = titled_graph();
        QVERIFY(c);
        QImage img(600, 400, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            QCOMPARE(kit_graph_replay(c, &p, 600, 400), 0);
        }
        int ink = 0;
        for (int y = 300; y < 400; ++y)
            for (int x = 0; x < 600; ++x) ink += img.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(ink > 0);

        OVGraphPrintView v(c);
        c->out.fittopage = 0;
        c->out.lmargin = 0.5;
        c->out.tmargin = 1;
        v.refresh(612, 792);
        QCOMPARE(v.scale(), 1.0);
        QCOMPARE(v.originX(), 36.0);
        QCOMPARE(v.originY(), 72.0);
        c->out.fittopage = 1;
        v.refresh(612, 792);
        QCOMPARE(v.scale(), 468.0 / 432);
        QCOMPARE(v.originX(), 72.0);

        const QString pdf = QString::fromUtf8(tmpdir_path) + "/graph.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(72);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        {
            QPainter p(&printer);
            QCOMPARE(v.drawPage(p), 0);
        }
        QProcess t;
        t.start("pdftotext", {pdf, "-"});
        QVERIFY(t.waitForFinished(30000));
        const QString text = QString::fromUtf8(t.readAllStandardOutput());
        QVERIFY2(text.contains("gjpqy"), qPrintable(text));
    }
};

int run_print_graph_units(int argc, char** argv)
{
    PrintGraphTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "print_graph_qtest.moc"

// Printing a text window to PDF below what a script reaches: the print
// preferences read back, a selection, pages printed again, stream printing
// and its failures. Every PDF is read back with pdftotext.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/prefs.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "gui/main/print_text.h"
#include "gui_units.h"
#include "help/rendered_lines.h"
#include "help/text_window.h"
#include "help/win_sink.h"
#include "support/output_capture.h"

namespace {

QString print_scratch(const char* name) { return QDir(QString::fromUtf8(tmpdir_path)).filePath(name); }

void str_copy_pdf(wiprinterdf* p, const QString& path) { str_lcopy(p->pdfpath, path.toUtf8().constData(), sizeof p->pdfpath); }

QString pdf_text(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000)) return "(pdftotext did not finish)";
    return QString::fromUtf8(p.readAllStandardOutput());
}

void print_feed_results(const std::string& ovtx)
{
    rendered_lines lines(ovtx);
    for (const auto& r : lines.records) win_sink(win_results(), r.data(), 1);
}

// A text file to print as a stream.
int print_stream_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    f.write(bytes);
    f.close();
    return open(path.toLocal8Bit().constData(), O_RDONLY);
}

// The print preferences a test sets are gone when it ends.
struct print_prefs_guard {
    ~print_prefs_guard()
    {
        for (const char* k : {"doheader", "fontsize", "dtop", "dolines", "name", "header"}) set_pref_remove("ovtxprn", k);
    }
};

}  // namespace

class PrintTextTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        win_clear_results();
        set_pref_put_str("ovtxprn", "name", "Ada");
    }
    void cleanup() { print_prefs_guard g; }

    // The preferences of a print the view makes itself, as stored values
    // read back: sizes outside the range and margins that are not numbers
    // fall back; an empty switch is on and a number is on when positive.
    void settingsReadBack()
    {
        print_prefs_guard g;
        struct {
            const char* fontsize;
            const char* dtop;
            const char* doheader;
            int size;
            double top;
            int header;
        } cases[] = {
            {"12", "0.5", "0", 12, 0.5, 0}, {"500", "inch", "", 10, 1.0, 1},
            {"-3", "2", "7", 10, 2.0, 1},   {"0", "", "-1", 10, 1.0, 0},
        };
        for (const auto& c : cases) {
            set_pref_put_str("ovtxprn", "fontsize", c.fontsize);
            set_pref_put_str("ovtxprn", "dtop", c.dtop);
            set_pref_put_str("ovtxprn", "doheader", c.doheader);
            OVWinInfoPrintView v(win_results(), nullptr);
            QCOMPARE(v.wip()->fontsize, c.size);
            QCOMPARE(v.wip()->page_settings[1], c.top);
            QCOMPARE(int(v.wip()->header_footer), c.header);
            QCOMPARE(QString(v.wip()->user), QString("Ada"));
        }
    }

    // The whole Results to a PDF: every line kept, the header with the user
    // and "Page N of M" on each page; a stored size of 500 lays out as 10
    // points; with header and footer off neither appears.
    void resultsToPdf()
    {
        print_prefs_guard g;
        std::string text;
        for (int i = 1; i <= 120; ++i) text += ". display " + std::to_string(i) + "\nline " + std::to_string(i) + "\n";
        print_feed_results(text);
        const QString pdf = print_scratch("results.pdf");
        wiprinterdf p;
        print_settings_defaults(&p);
        print_settings_read(&p);
        str_copy_pdf(&p, pdf);
        QCOMPARE(OVWinInfoPrintView::printWork(win_results(), true, &p, nullptr), 0);
        const QString all = pdf_text(pdf);
        QVERIFY2(all.contains("User: Ada"), qPrintable(all));
        QVERIFY(all.contains("line 1\n"));
        QVERIFY(all.contains("line 120\n"));
        OVWinInfoPrintView ten(win_results(), nullptr);
        ten.calculateSize(nullptr);
        const int pages = ten.pageCount();
        QVERIFY(pages > 1);
        QVERIFY(all.contains(QString("Page 1 of %1").arg(pages)));
        QVERIFY(all.contains(QString("Page %1 of %1").arg(pages)));
        // Commands are numbered in the margin, the last one as 120.
        QVERIFY(all.contains(QRegularExpression("\\b120 +\\. display 120")));

        set_pref_put_str("ovtxprn", "fontsize", "500");
        OVWinInfoPrintView big(win_results(), nullptr);
        big.calculateSize(nullptr);
        QCOMPARE(big.linesPerPage(), ten.linesPerPage());
        set_pref_put_str("ovtxprn", "fontsize", "20");
        OVWinInfoPrintView twenty(win_results(), nullptr);
        twenty.calculateSize(nullptr);
        QVERIFY(twenty.linesPerPage() < ten.linesPerPage());

        set_pref_put_str("ovtxprn", "doheader", "0");
        set_pref_remove("ovtxprn", "fontsize");
        wiprinterdf q;
        print_settings_defaults(&q);
        print_settings_read(&q);
        str_copy_pdf(&q, pdf);
        QCOMPARE(OVWinInfoPrintView::printWork(win_results(), true, &q, nullptr), 0);
        const QString bare = pdf_text(pdf);
        QVERIFY(bare.contains("line 120"));
        QVERIFY(!bare.contains("Page 1 of"));
        QVERIFY(!bare.contains("User:"));
    }

    // With a selection only its lines print; a later print without one
    // prints everything again.
    void selectionOnly()
    {
        print_feed_results("alpha\nbeta\ngamma\ndelta\n");
        wininfodf* r = win_results();
        const int32_t first = win_dropped(r);
        r->selecting = 1;
        r->selline0 = first + 2;  // gamma
        r->selline1 = first + 1;  // beta
        const QString pdf = print_scratch("selection.pdf");
        wiprinterdf p;
        print_settings_defaults(&p);
        print_settings_read(&p);
        str_copy_pdf(&p, pdf);
        QCOMPARE(OVWinInfoPrintView::printWork(r, true, &p, nullptr), 0);
        QString t = pdf_text(pdf);
        QVERIFY2(t.contains("beta") && t.contains("gamma"), qPrintable(t));
        QVERIFY(!t.contains("alpha") && !t.contains("delta"));
        r->selecting = 0;
        r->selline0 = r->selline1 = -1;
        QCOMPARE(OVWinInfoPrintView::printWork(r, true, &p, nullptr), 0);
        t = pdf_text(pdf);
        QVERIFY(t.contains("alpha") && t.contains("delta"));
    }

    // A page printed on its own numbers its command lines as it does in
    // the whole document.
    void pageAgainKeepsNumbers()
    {
        std::string text;
        for (int i = 1; i <= 200; ++i) text += ". display " + std::to_string(i) + "\n";
        print_feed_results(text);
        OVWinInfoPrintView v(win_results(), nullptr);
        v.calculateSize(nullptr);
        QVERIFY(v.pageCount() >= 3);
        const QString pdf = print_scratch("page2.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(72);
        printer.setFullPage(true);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        QVERIFY(v.printTo(&printer));
        const QString t = pdf_text(pdf);
        const int first = v.linesPerPage() + 1;
        QVERIFY2(t.contains(QRegularExpression(QString("\\b%1 +\\. display %1\\b").arg(first))), qPrintable(t));
        QVERIFY(!t.contains(QRegularExpression("\\b1 +\\. display 1\\b")));
    }

    // Stream printing: markup is rendered, raw text prints literally, and
    // bytes that are not UTF-8 print as U+FFFD.
    void streamPrints()
    {
        const QString pdf = print_scratch("stream.pdf");
        struct {
            QByteArray in;
            bool raw;
            QString shown;
        } cases[] = {
            {"{txt}marked {bf}up{sf}\n", false, "marked up"},
            {"{txt}kept {bf}as typed\n", true, "{txt}kept {bf}as typed"},
            {"bad \xff\xfe byte\n", true, QString::fromUtf8("bad \xEF\xBF\xBD")},
        };
        for (const auto& c : cases) {
            const int fd = print_stream_file(print_scratch("stream.txt"), c.in);
            QVERIFY(fd >= 0);
            wiprinterdf p;
            print_settings_defaults(&p);
            str_copy_pdf(&p, pdf);
            const int rc = OVWinInfoPrintView::printWork2(nullptr, &p, fd, c.raw);
            close(fd);
            QCOMPARE(rc, 0);
            const QString t = pdf_text(pdf);
            QVERIFY2(t.contains(c.shown), qPrintable(t));
        }
    }

    // A destination whose folder is missing is -37; no output stream is
    // -43; either way the error is reported and a file the user already
    // had at the destination is left as it was.
    void streamFailuresKeepUsersFile()
    {
        const QString mine = print_scratch("mine.pdf");
        {
            QFile f(mine);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("the user's own file");
        }
        struct {
            QString dest;
            bool no_stream;
            int rc;
        } cases[] = {
            {print_scratch("no-such-folder/x.pdf"), false, -37},
            {print_scratch(""), false, -37},
            {mine, true, -43},
        };
        auto* const maker = print_stream_maker;
        for (const auto& c : cases) {
            const int fd = print_stream_file(print_scratch("stream.txt"), "some text\n");
            wiprinterdf p;
            print_settings_defaults(&p);
            str_copy_pdf(&p, c.dest);
            if (c.no_stream) print_stream_maker = [] { return static_cast<out_stream*>(nullptr); };
            output_capture out;
            const int rc = OVWinInfoPrintView::printWork2(nullptr, &p, fd, true);
            print_stream_maker = maker;
            close(fd);
            QCOMPARE(rc, c.rc);
            QCOMPARE(QString::fromStdString(out.text()), QString("Unable to print; system error=%1\n").arg(c.rc));
            QFile f(mine);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("the user's own file"));
        }
        // Nothing of the failed prints is left beside the destination.
        const QStringList left = QDir(print_scratch("")).entryList({".orvel-print-*"}, QDir::Hidden | QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
};

int run_print_units(int argc, char** argv)
{
    PrintTextTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "print_qtest.moc"

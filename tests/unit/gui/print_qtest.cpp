// Printing a text window to PDF below what a script reaches: the print
// preferences read back, a selection, pages printed again, stream printing
// and its failures. Every PDF is read back with pdftotext.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "core/prefs.h"
#include "core/strutil.h"
#include "core/temp_names.h"
#include "gui/kit/kit_alert.h"
#include "gui/main/print_graph.h"
#include "gui/main/print_panes.h"
#include "gui/main/print_grid.h"
#include "gui/main/print_text.h"
#include "gui_units.h"
#include "help/rendered_lines.h"
#include "help/text_window.h"
#include "help/win_sink.h"
#include "support/output_capture.h"

namespace {

// An empty name gives the scratch directory itself; streamFailuresKeepUsersFile uses that as a
// destination which cannot be written as a file.
QString print_scratch(const char* name) { return QDir(QString::fromUtf8(tmpdir_path)).filePath(name); }

// The path is stored as UTF-8 bytes, and the copy is bounded by the size of the pdfpath field
// itself.
void str_copy_pdf(wiprinterdf* p, const QString& path) { str_lcopy(p->pdfpath, path.toUtf8().constData(), sizeof p->pdfpath); }

// Runs pdftotext with "-" as output, so the text comes back on stdout; -layout keeps what stood
// side by side on the page on one line, which patterns such as "120 +\. display 120" depend on. If
// the tool does not start or finish in 30 seconds, the message returned makes a check for expected
// text fail and show the cause. A check that text is absent would pass on that message, so pair it
// with one that text is present.
QString pdf_text(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000)) return "(pdftotext did not finish)";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Renders the marked-up text into records and hands them one by one to the sink of the Results
// window. Records are added to what the window already holds, so a test counts on init having
// emptied it.
void print_feed_results(const std::string& ovtx)
{
    rendered_lines lines(ovtx);
    for (const auto& r : lines.records) win_sink(win_results(), r.data(), 1);
}

// A text file to print as a stream.
int print_stream_file(const QString& path, const QByteArray& bytes)
{
    // The same path is reused from case to case; Truncate keeps the bytes of a longer earlier case
    // out of a shorter later one.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    f.write(bytes);
    // Closing flushes QFile's buffer, so the descriptor opened next reads the complete bytes from
    // the start. The caller owns that descriptor and closes it; a failure of either open gives -1.
    f.close();
    return open(path.toLocal8Bit().constData(), O_RDONLY);
}

// The print preferences a test sets are gone when it ends.
struct print_prefs_guard {
    // Removal sits in the destructor because a failing QVERIFY or QCOMPARE returns from the test
    // at once, and statements at the end of the test would be skipped.
    ~print_prefs_guard()
    {
        // A test that stores a further key under "ovtxprn" needs that key added here, or its value
        // carries over into the tests that follow.
        for (const char* k : {"doheader", "fontsize", "dtop", "dolines", "name", "header", "schemetype"})
            set_pref_remove("ovtxprn", k);
    }
};

// First and last page are the same 1-based number, so the text is that of a single page. This lets
// a test check that a row or column of a neighbouring page is absent.
QString pdf_page_text(const QString& path, int page)
{
    QProcess p;
    p.start("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page), path, "-"});
    if (!p.waitForFinished(30000)) return "(pdftotext did not finish)";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A small Data Editor grid: 50 observations of eight variables v1..v8, each
// 30 characters wide, so that two fit a letter page across; cell (row, c)
// reads "r<row>c<c>".
struct small_grid {
    int64_t n = 50;
    int cols = 8;
    // Widths are in points at the 72 dpi of pdf_printer. The observation column takes 35 / 7 = 5
    // characters; even the full 612 points of a Letter page leave int(612 / 7) - 5 = 82
    // characters, enough for two columns of 30 but not for three.
    double cw = 7, obsw = 35;
    int rh = 18;
    int64_t sel_first = 0, sel_count = 0;  // rows of the selection
};

// The hooks receive the grid as an untyped pointer, so a test must set owner.grid to a small_grid
// before a view calls them.
small_grid* grid_of(void* g) { return static_cast<small_grid*>(g); }

// Splits the columns into pages greedily from the left; each inner list holds the 1-based columns
// of one page. The column_pages and page_columns hooks both use it, so the page count and the page
// contents cannot disagree.
std::vector<std::vector<int>> grid_column_blocks(void* g, double page_w)
{
    small_grid* s = grid_of(g);
    const int chars = static_cast<int>(page_w / s->cw) - static_cast<int>(s->obsw / s->cw);
    std::vector<std::vector<int>> blocks;
    // Starting as if a page were already full makes column 1 open the first block, so
    // blocks.back() below has an element to refer to.
    int used = chars;
    for (int c = 1; c <= s->cols; ++c) {
        // With 82 characters, columns 1 and 2 bring used to 60; column 3 would need 90, so it
        // opens a new block and the count restarts at 0. Eight columns give four blocks. A column
        // wider than the page still gets a block of its own.
        if (used + 30 > chars) blocks.emplace_back(), used = 0;
        blocks.back().push_back(c);
        used += 30;
    }
    return blocks;
}

// Points the global de_grid_hooks at a small_grid. The lambdas capture nothing and take their
// state from the g argument, so one set serves any number of grids. The hooks stay in place after
// a test, and a test may replace one of them, so each grid test calls this first.
void fill_small_grid_hooks()
{
    de_grid_hooks_t& h = de_grid_hooks;
    h.busy = [](void*) { return false; };
    h.has_selection = [](void* g) { return grid_of(g)->sel_count > 0; };
    h.sel_rows = [](void* g) { return grid_of(g)->sel_count; };
    // The last row is inclusive: a selection from row 10 with 45 rows ends at 10 + 45 - 1 = 54.
    h.sel_last_row = [](void* g) { return grid_of(g)->sel_first + grid_of(g)->sel_count - 1; };
    // One row height is given up to the header row. The minimum of 1 also keeps the division in
    // row_pages from dividing by zero on a very low page.
    h.rows_per_page = [](void* g, double ph) { return std::max(1, static_cast<int>(ph / grid_of(g)->rh) - 1); };
    // Rounds up, so a partly filled last page counts: 50 rows at 39 a page give (50 + 38) / 39 =
    // 2. No rows at all still count as one page.
    h.row_pages = [](void* g, double ph, bool sel) {
        const int64_t rows = sel ? grid_of(g)->sel_count : grid_of(g)->n;
        const int per = de_grid_hooks.rows_per_page(g, ph);
        return std::max(1, static_cast<int>((rows + per - 1) / per));
    };
    // Repeats the arithmetic at the top of grid_column_blocks; change the two together.
    h.page_chars = [](void* g, double pw) {
        return static_cast<int>(pw / grid_of(g)->cw) - static_cast<int>(grid_of(g)->obsw / grid_of(g)->cw);
    };
    h.column_pages = [](void* g, double pw, bool, bool) { return static_cast<int>(grid_column_blocks(g, pw).size()); };
    // Every column block is printed over all row pages, so the total is a product: 4 blocks by 2
    // row pages make 8.
    h.total_pages = [](void* g, double ph, double pw, bool sel, bool obs) {
        return de_grid_hooks.column_pages(g, pw, sel, obs) * de_grid_hooks.row_pages(g, ph, sel);
    };
    // Pages count from 1 here. The columns are written as numbers each led by an underscore, so
    // page 2 of the small grid gives "_3_4". A page outside the range returns false and leaves buf
    // as it was.
    h.page_columns = [](void* g, double pw, int page, char* buf, int size, bool, bool) {
        const auto blocks = grid_column_blocks(g, pw);
        if (page < 1 || page > static_cast<int>(blocks.size())) return false;
        std::string s;
        for (int c : blocks[static_cast<size_t>(page - 1)]) s += "_" + std::to_string(c);
        str_lcopy(buf, s.c_str(), static_cast<size_t>(size));
        return true;
    };
    // The text names its own position, so a cell found in the PDF tells which row and column were
    // drawn there. Observation and variable are simply the row and column, as this grid neither
    // sorts nor hides anything.
    h.cell_text = [](void*, int64_t row, int col, char* buf, int size, int64_t* obs, int* var) {
        snprintf(buf, static_cast<size_t>(size), "r%lldc%d", static_cast<long long>(row), col);
        *obs = row;
        *var = col;
        return true;
    };
    // Leaves the text uncut, so the cell texts can be searched for whole in the PDF.
    h.fit_text = [](void*, double, char*) {};
    h.column_color = [](void*, int) { return qRgb(0, 0, 0); };
    h.line_color = [](void*) { return qRgb(128, 128, 128); };
    h.char_width = [](void* g) { return grid_of(g)->cw; };
    h.obs_column_width = [](void* g) { return grid_of(g)->obsw; };
    h.row_height = [](void* g) { return grid_of(g)->rh; };
    h.text_offset = [](void*) { return 3; };
    h.observations = [](void* g) { return grid_of(g)->n; };
    // Must equal the 30 that grid_column_blocks adds per column, or the drawn widths no longer
    // match the paging.
    h.display_width = [](void*, int) { return 30; };
    h.column_name = [](void*, int c) { return QString("v%1").arg(c); };
}

// The caller owns the printer. At 72 dpi one device unit is one point, so a Letter page measures
// 612 by 792, and full page mode puts the origin at the corner of the paper instead of inside the
// printer's margins.
QPrinter* pdf_printer(const QString& path)
{
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setResolution(72);
    printer->setFullPage(true);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

}  // namespace

// Covers the text print view, mostly on the one shared Results window. Qt Test calls init before
// and cleanup after each test slot, so every test starts with an empty window and the same user
// name whatever ran before it.
class PrintTextTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        win_clear_results();
        set_pref_put_str("ovtxprn", "name", "Ada");
    }
    // The guard is created just to be destroyed, which also removes the "name" that init stored.
    // Tests without a guard of their own rely on this.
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
            // The constructor reads the preferences, so they have to be stored before the view is
            // made; each case therefore builds a new view.
            OVWinInfoPrintView v(win_results(), nullptr);
            QCOMPARE(v.wip()->fontsize, c.size);
            // Index 1 is the top margin, the one stored as "dtop".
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
        // Defaults come first and the stored preferences go over them; the other way round the
        // defaults would replace what was stored. The path is set last so that neither call can
        // overwrite it.
        print_settings_defaults(&p);
        print_settings_read(&p);
        str_copy_pdf(&p, pdf);
        QCOMPARE(OVWinInfoPrintView::printWork(win_results(), true, &p, nullptr), 0);
        const QString all = pdf_text(pdf);
        QVERIFY2(all.contains("User: Ada"), qPrintable(all));
        QVERIFY(all.contains("line 1\n"));
        QVERIFY(all.contains("line 120\n"));
        // The expected page count comes from a second view laid out without a printer, not from a
        // fixed number, so the test does not depend on how many lines a page holds.
        OVWinInfoPrintView ten(win_results(), nullptr);
        ten.calculateSize(nullptr);
        const int pages = ten.pageCount();
        // With a single page the two "Page N of M" checks below would look for the same text.
        QVERIFY(pages > 1);
        QVERIFY(all.contains(QString("Page 1 of %1").arg(pages)));
        QVERIFY(all.contains(QString("Page %1 of %1").arg(pages)));
        // Commands are numbered in the margin, the last one as 120.
        QVERIFY(all.contains(QRegularExpression("\\b120 +\\. display 120")));

        // Size 500 is out of range and must lay out like the unset size of the first view. Size 20
        // then has to give fewer lines, which shows that the stored size does reach the layout and
        // the equality is not just a size being ignored.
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

    // The preview draws the pages of the Results print (a picture of it
    // goes where ORVEL_SHOTS names).
    void previewShowsPages()
    {
        std::string text;
        for (int i = 1; i <= 60; ++i) text += ". display " + std::to_string(i) + "\n" + std::to_string(i) + "\n";
        print_feed_results(text);
        // The caller owns the dialog that previewWork returns.
        std::unique_ptr<QDialog> d(OVWinInfoPrintView::previewWork(win_results(), nullptr));
        d->resize(700, 800);
        d->show();
        auto* preview = d->findChild<QPrintPreviewWidget*>();
        QVERIFY(preview);
        // Makes the preview generate its pages now, so that its page count can be compared below.
        preview->updatePreview();
        auto* pd = qobject_cast<QPrintPreviewDialog*>(d.get());
        QVERIFY(pd);
        OVWinInfoPrintView v(win_results(), nullptr);
        // The view is laid out for the dialog's own printer; the page size and margins of another
        // printer could give a different count.
        v.calculateSize(pd->printer());
        QVERIFY(v.pageCount() >= 2);
        QCOMPARE(preview->pageCount(), v.pageCount());
        preview->fitInView();
        const QPixmap shot = d->grab();
        if (const char* dir = getenv("ORVEL_SHOTS"); dir && *dir)
            QVERIFY(shot.save(QString::fromUtf8(dir) + "/print-preview-results.png", "PNG"));
    }

    // The option tabs: a built-in scheme disables the colour box; a colour
    // edited in a custom scheme reaches the active pens at once; what the
    // tabs hold is stored on commit and read back by the next print.
    void optionTabsEditAndCommit()
    {
        print_prefs_guard g;
        wiprinterdf p;
        print_settings_defaults(&p);
        print_settings_read(&p);
        // The tabs keep working on p: the checks below read edits straight from p before anything
        // is committed.
        OVPrintTextOptionTabs tabs(&p);
        auto* box = tabs.fontsTab()->findChild<QWidget*>("colorBox");
        QVERIFY(box && !box->isEnabled());
        tabs.setSchemetype(2);
        QVERIFY(box->isEnabled());
        // The panel's answer has to be queued before the click that opens it. "#102030" is red
        // 0x10, green 0x20 and blue 0x30, the values checked next in the custom scheme and in the
        // active pens.
        kit_panel_queue("#102030", 0, false);
        tabs.fontsTab()->findChild<QAbstractButton*>("resultsColor")->click();
        QCOMPARE(p.schemes[2][WIN_PEN_RESULTS].pgreen, 0x20u);
        QCOMPARE(p.pens[WIN_PEN_RESULTS].pblue, 0x30u);
        tabs.setSchemetype(1);
        QVERIFY(!box->isEnabled());
        // Back in the built-in scheme the active pens no longer carry the edited blue, while
        // scheme 2 keeps its colour, as the last check of this test shows.
        QCOMPARE(p.pens[WIN_PEN_RESULTS].pblue == 0x30u, false);
        tabs.fontsTab()->findChild<QComboBox*>("fontsizeButton")->setCurrentText("14");
        tabs.headersTab()->findChild<QLineEdit*>("headerField")->setText("Quarterly run");
        tabs.headersTab()->findChild<QAbstractButton*>("dolinesButton")->click();
        tabs.commitEditing();
        // A fresh struct filled from the preferences shows what commitEditing stored, apart from
        // what p holds in memory.
        wiprinterdf q;
        print_settings_defaults(&q);
        print_settings_read(&q);
        QCOMPARE(q.fontsize, 14);
        QCOMPARE(QString(q.title), QString("Quarterly run"));
        QCOMPARE(int(q.line_numbers), 0);
        QCOMPARE(int(q.header_footer), 1);
        QCOMPARE(q.schemetype, 1);
        // The custom colour is stored even though scheme 1 was the active one at commit.
        QCOMPARE(q.schemes[2][WIN_PEN_RESULTS].pgreen, 0x20u);
    }

    // With a selection only its lines print; a later print without one
    // prints everything again.
    void selectionOnly()
    {
        print_feed_results("alpha\nbeta\ngamma\ndelta\n");
        wininfodf* r = win_results();
        // Selection lines are counted from the first line ever written, so the first one still
        // held has the number win_dropped gives, not 0.
        const int32_t first = win_dropped(r);
        r->selecting = 1;
        // The ends are set in reverse, as when selecting upwards; the print has to sort them, and
        // both end lines belong to the selection.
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
        // Clears the selection and prints again with the same p, which shows that the earlier
        // selection print left no restriction behind in it.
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
        // Each command takes one line and has no output, so the first command on page 2 is one
        // past a full page: with 60 lines a page it would be number 61.
        const int first = v.linesPerPage() + 1;
        QVERIFY2(t.contains(QRegularExpression(QString("\\b%1 +\\. display %1\\b").arg(first))), qPrintable(t));
        // The word boundaries keep "display 1" from matching inside "display 10" or "101", so this
        // fails just when the first command itself was printed.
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
            // Stored preferences are not read here; the stream prints with the defaults.
            wiprinterdf p;
            print_settings_defaults(&p);
            str_copy_pdf(&p, pdf);
            const int rc = OVWinInfoPrintView::printWork2(nullptr, &p, fd, c.raw);
            // The descriptor still belongs to the test after the print. It is closed before the
            // checks because a failing one returns at once and would leave it open.
            close(fd);
            QCOMPARE(rc, 0);
            const QString t = pdf_text(pdf);
            // For the invalid bytes this asks for one U+FFFD after "bad "; it does not fix how
            // many stand for the two bytes.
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
        // The maker is a global, so it is saved here and put back after each case.
        auto* const maker = print_stream_maker;
        for (const auto& c : cases) {
            const int fd = print_stream_file(print_scratch("stream.txt"), "some text\n");
            wiprinterdf p;
            print_settings_defaults(&p);
            str_copy_pdf(&p, c.dest);
            if (c.no_stream) print_stream_maker = [] { return static_cast<out_stream*>(nullptr); };
            // Capture starts right before the print, so the text compared below is the error
            // message and nothing else.
            output_capture out;
            const int rc = OVWinInfoPrintView::printWork2(nullptr, &p, fd, true);
            // Restored before the first check: a failing check returns from the test and would
            // leave later prints without a stream.
            print_stream_maker = maker;
            close(fd);
            QCOMPARE(rc, c.rc);
            QCOMPARE(QString::fromStdString(out.text()), QString("Unable to print; system error=%1\n").arg(c.rc));
            // The user's file is read again after every case, also those that aimed elsewhere.
            QFile f(mine);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("the user's own file"));
        }
        // Nothing of the failed prints is left beside the destination.
        const QStringList left = QDir(print_scratch("")).entryList({".orvel-print-*"}, QDir::Hidden | QDir::Files);
        // Names that begin with a dot are hidden, so the listing asks for QDir::Hidden; otherwise
        // it would be empty even with leftovers present.
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }
};

// Covers how grids, tables and graphs are divided or scaled to pages. There is no init here, so
// each test sets up the hooks, model or printer it needs.
class PrintLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // The Data Editor's pages run column block by column block, each page
    // whole rows under the header row of its block.
    void gridPagesRunColumnsFirst()
    {
        fill_small_grid_hooks();
        small_grid g;
        de_print_owner owner;
        owner.grid = &g;
        OVDataEditorPrintGridView v(owner);
        std::unique_ptr<QPrinter> printer(pdf_printer(print_scratch("grid.pdf")));
        v.calculateSize(printer.get());
        const int per = de_grid_hooks.rows_per_page(&g, v.pageHeight());
        // 39 rows plus the header row mean that 40 row heights of 18 fit, so the usable page
        // height is at least 720 and below 738 points.
        QCOMPARE(per, 39);
        QCOMPARE(v.pageCount(), 4 * 2);
        struct {
            int page, column_page, row_page;
            int64_t first, count;
            std::vector<int> columns;
        } cases[] = {
            {1, 0, 0, 1, 39, {1, 2}}, {2, 0, 1, 40, 11, {1, 2}}, {3, 1, 0, 1, 39, {3, 4}}, {8, 3, 1, 40, 11, {7, 8}},
        };
        // pageOrder takes a 1-based page and gives 0-based parts. With two row pages per block,
        // page 3 is block 1, row page 0, and page 8 is block 3, row page 1. Row page 1 starts at
        // row 39 + 1 = 40 and holds the remaining 50 - 39 = 11 rows.
        for (const auto& c : cases) {
            int cp = -1, rp = -1;
            QVERIFY(v.pageOrder(c.page, &cp, &rp));
            QCOMPARE(cp, c.column_page);
            QCOMPARE(rp, c.row_page);
            int64_t first = 0, count = 0;
            v.pageRows(rp, &first, &count);
            QCOMPARE(first, c.first);
            QCOMPARE(count, c.count);
            QCOMPARE(v.pageColumns(cp), c.columns);
        }
        QPainter p(printer.get());
        for (int n = 1; n <= v.pageCount(); ++n) {
            // The printer already starts on its first page; calling newPage before it would leave
            // a blank page in front and shift every page number checked below.
            if (n > 1) printer->newPage();
            v.drawPage(p, n);
        }
        // Ending the painter finishes the PDF, which must happen before pdftotext reads it.
        p.end();
        const QString page2 = pdf_page_text(print_scratch("grid.pdf"), 2);
        QVERIFY2(page2.contains(QRegularExpression("v1 +v2")), qPrintable(page2));
        QVERIFY(page2.contains("r40c1") && page2.contains("r50c2"));
        QVERIFY(!page2.contains("r39c1") && !page2.contains("c3"));
        const QString page3 = pdf_page_text(print_scratch("grid.pdf"), 3);
        QVERIFY2(page3.contains(QRegularExpression("v3 +v4")), qPrintable(page3));
        QVERIFY(page3.contains("r1c3") && page3.contains("r39c4") && !page3.contains("r40c3"));
    }

    // Through the panel: every page to the PDF answered; a busy grid
    // prints nothing.
    void gridPrintThroughPanel()
    {
        fill_small_grid_hooks();
        small_grid g;
        de_print_owner owner;
        owner.grid = &g;
        const QString pdf = print_scratch("panel-grid.pdf");
        // Removes a file of an earlier run, so that the existence check below tells what the busy
        // print did.
        QFile::remove(pdf);
        de_grid_hooks.busy = [](void*) { return true; };
        QCOMPARE(OVDataEditorPrintGridView::printWithGridView(owner), 1);
        QVERIFY(!QFile::exists(pdf));
        de_grid_hooks.busy = [](void*) { return false; };
        kit_panel_queue(pdf.toStdString(), 0, false);
        QCOMPARE(OVDataEditorPrintGridView::printWithGridView(owner), 0);
        // r50c8 is the last cell of the last block, so finding it shows that printing went through
        // to the final page.
        QVERIFY2(pdf_text(pdf).contains("r50c8"), qPrintable(pdf_text(pdf)));
    }

    // With the selection only, its rows are paged from its first one.
    void gridSelectionRows()
    {
        fill_small_grid_hooks();
        small_grid g;
        g.sel_first = 10;
        g.sel_count = 45;
        de_print_owner owner;
        owner.grid = &g;
        OVDataEditorPrintGridView v(owner);
        // Set before calculateSize, because the selection changes the number of rows to be paged.
        v.setSelectionOnly(true);
        v.calculateSize(nullptr);
        int64_t first = 0, count = 0;
        v.pageRows(0, &first, &count);
        QCOMPARE(first, int64_t(10));
        QCOMPARE(count, int64_t(39));
        // The first page took rows 10 to 48, so the second starts at 10 + 39 = 49 and holds the
        // other 45 - 39 = 6.
        v.pageRows(1, &first, &count);
        QCOMPARE(first, int64_t(49));
        QCOMPARE(count, int64_t(6));
    }

    // The Variables Manager's pages break between rows and every page
    // shows the column titles; the first column is not printed.
    void tablePagesRepeatTitles()
    {
        QStandardItemModel m(100, 3);
        m.setHorizontalHeaderLabels({"#", "Name", "Label"});
        for (int r = 0; r < 100; ++r) {
            // The model takes ownership of the items. Column 0 gets a text of its own so that the
            // PDF can show it was left out.
            m.setItem(r, 0, new QStandardItem(QString("hidden%1").arg(r)));
            m.setItem(r, 1, new QStandardItem(QString("var%1").arg(r + 1)));
            m.setItem(r, 2, new QStandardItem(QString("label of %1").arg(r + 1)));
        }
        QTableView table;
        table.setModel(&m);
        table.resize(600, 300);
        table.horizontalHeader()->resizeSection(1, 150);
        table.horizontalHeader()->resizeSection(2, 300);
        OVVariablesEditorPrintView v(&table);
        const QString pdf = print_scratch("table.pdf");
        std::unique_ptr<QPrinter> printer(pdf_printer(pdf));
        v.calculateSize(printer.get());
        // Row height depends on the font and style in use, so the expected pages are worked out
        // from the view's own rows per page.
        const int per = v.rowsPerPage();
        QCOMPARE(v.printedRows().size(), 100);
        QCOMPARE(v.pageCount(), (100 + per - 1) / per);
        QVERIFY(v.pageCount() >= 2);
        QPainter p(printer.get());
        for (int n = 1; n <= v.pageCount(); ++n) {
            if (n > 1) printer->newPage();
            v.drawPage(p, n);
        }
        p.end();
        for (int n = 1; n <= 2; ++n) {
            const QString t = pdf_page_text(pdf, n);
            QVERIFY2(t.contains(QRegularExpression("Name +Label")), qPrintable(t));
            // Page n runs from var((n-1) * per + 1) to var(n * per); with 40 rows a page, page 2
            // would show var41 to var80 and not var81. The space after the number keeps "var4 "
            // from matching "var40".
            QVERIFY(t.contains(QString("var%1 ").arg((n - 1) * per + 1)));
            QVERIFY(t.contains(QString("var%1 ").arg(n * per)));
            QVERIFY(!t.contains(QString("var%1 ").arg(n * per + 1)));
            QVERIFY(!t.contains("hidden"));
        }
        // Select adds to the existing selection, so both rows stay selected. The row between them
        // is left out, which shows that printed rows need not be adjacent.
        table.selectionModel()->select(m.index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table.selectionModel()->select(m.index(6, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v.setSelectionOnly(true);
        v.calculateSize(printer.get());
        // Printed rows are 0-based model rows, so 4 and 6 stand for var5 and var7.
        QCOMPARE(v.printedRows(), QList<int>({4, 6}));
        QCOMPARE(v.pageCount(), 1);
    }

    // Fit to page scales a landscape area by height alone and a portrait
    // one by width when the graph is at least as wide as high.
    void graphFitScale()
    {
        // A 720 by 468 area scales a graph 288 high by 468 / 288 = 1.625, whatever its width. The
        // square 500 by 500 area counts as landscape, giving 500 / 100 = 5. In the 468 by 648
        // portrait area a square graph goes by width, 468 / 288, and one of 288 by 432 by height,
        // 648 / 432 = 1.5.
        struct {
            double W, H, gw, gh, scale;
        } cases[] = {
            {720, 468, 432, 288, 468.0 / 288}, {720, 468, 288, 432, 468.0 / 432}, {500, 500, 600, 100, 5},
            {468, 648, 432, 288, 468.0 / 432}, {468, 648, 288, 288, 468.0 / 288}, {468, 648, 288, 432, 648.0 / 432},
        };
        for (const auto& c : cases) QCOMPARE(print_graph_fit_scale(c.W, c.H, c.gw, c.gh), c.scale);
    }
};

// Runs both test classes with the same arguments and returns the sum of their failures, so 0 means
// that everything passed. A failure in the first class does not keep the second from running.
int run_print_units(int argc, char** argv)
{
    int failed = 0;
    {
        PrintTextTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        PrintLayoutTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}

#include "print_qtest.moc"

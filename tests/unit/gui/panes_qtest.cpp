// The main window's Results and Review panes below what a script reaches:
// the Review list's trimming and codes, the Results view's drawing, find
// and copies, and the window title.
#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QColor>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QMenu>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/settings.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/widgets/title_bar.h"
#include "gui/main/results_pane.h"
#include "gui/main/review_pane.h"
#include "gui/main/text_window_view.h"
#include "gui_units.h"
#include "help/rendered_lines.h"
#include "help/win_find.h"
#include "help/win_sink.h"
#include "help/text_window.h"

namespace {

// Restores reventries however a test ends.
struct reventries_guard {
    int32_t saved = set_reventries;
    ~reventries_guard() { set_reventries = saved; }
};

void fill(OVReviewModel& m, int n)
{
    for (int i = 1; i <= n; ++i) m.appendRow(QByteArray("display ") + QByteArray::number(i), true, 0);
}

QString shown_command(const OVReviewModel& m, int row) { return m.index(row, OVReviewModel::COL_COMMAND).data().toString(); }

// Lines into the Results record as the Results stream hands them on.
void feed_results(const std::string& ovtx)
{
    rendered_lines lines(ovtx);
    for (const auto& r : lines.records) win_sink(win_results(), r.data(), 1);
}

}  // namespace

class ReviewListTest : public QObject {
    Q_OBJECT
private slots:
    // A full list gives up its oldest rows before the next is added; a new
    // maximum leaves one row less, so the next command makes it full.
    void trimming_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("setMax");  // 0: no new maximum, one more command
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("oldest");
        QTest::newRow("short list full") << 5 << 5 << 0 << 4 << 3;
        QTest::newRow("long list full") << 5000 << 5000 << 0 << 4501 << 501;
        QTest::newRow("not yet full") << 10 << 9 << 0 << 10 << 1;
        QTest::newRow("new maximum below") << 5000 << 50 << 10 << 9 << 42;
        QTest::newRow("new maximum above") << 5000 << 8 << 10 << 8 << 1;
    }
    void trimming()
    {
        QFETCH(int, max);
        QFETCH(int, rows);
        QFETCH(int, setMax);
        QFETCH(int, left);
        QFETCH(int, oldest);
        reventries_guard g;
        set_reventries = max;
        OVReviewModel m;
        fill(m, rows);
        if (setMax) {
            set_reventries = setMax;
            m.setMaxEntries(setMax);
        } else {
            m.appendRow("display last", true, 0);
        }
        QCOMPARE(m.rowCount(), left);
        QCOMPARE(m.index(0, OVReviewModel::COL_INDEX).data().toLongLong(), static_cast<qlonglong>(oldest));
    }

    // The code lands on the row that waits for it; a comment, a success or
    // a second code leaves the rows as they are.
    void returnCodes()
    {
        OVReviewModel m;
        m.appendRow("error 459", true, 0);
        m.recordRC(0);  // the command still runs: the row keeps waiting
        QVERIFY(m.expectRC());
        m.recordRC(459);
        m.recordRC(198);
        m.appendRow("  * note", true, 0);
        m.recordRC(459);
        m.appendRow("# hash", true, 0);
        m.recordRC(7);
        QCOMPARE(m.index(0, OVReviewModel::COL_RC).data().toInt(), 459);
        QCOMPARE(m.index(0, OVReviewModel::COL_COMMAND).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(m.index(1, OVReviewModel::COL_RC).data().toString(), QString());
        QCOMPARE(m.index(2, OVReviewModel::COL_RC).data().toString(), QString());
        QVERIFY(!m.index(1, OVReviewModel::COL_COMMAND).data(Qt::ForegroundRole).isValid());
    }

    // Hidden errors and words together; an added row is judged alone.
    void filterAndAdd()
    {
        OVReviewModel m;
        m.appendRow("summarize price", true, 0);
        m.appendRow("tabulate Prïce", true, 0);
        m.appendRow("regress price", true, 0);
        m.recordRC(199);
        OVReviewModel::filter f;
        f.hide_errors = true;
        f.words = {"PRICE"};
        m.setFilter(f);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(shown_command(m, 1), QString("tabulate Prïce"));
        m.appendRow("list price", true, 0);
        m.appendRow("describe", true, 0);
        QCOMPARE(m.rowCount(), 3);
        m.recordRC(111);  // describe was hidden by the words already
        m.appendRow("generate price2 = price", true, 0);
        m.recordRC(110);  // the row shown goes once it has failed
        QCOMPARE(m.rowCount(), 3);
        f.match_case = true;
        f.words = {"Price", "list"};
        f.match_any = true;
        m.setFilter(f);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(shown_command(m, 0), QString("list price"));
    }

    // Sorting by a column and back; a row added while the commands sort
    // the list puts it back in the order of the numbers.
    void sorting()
    {
        reventries_guard g;
        set_reventries = 5;
        OVReviewModel m;
        m.appendRow("tabulate", true, 0);
        m.appendRow("describe", true, 0);
        m.recordRC(111);
        m.appendRow("summarize", true, 0);
        auto order = [&] {
            QString s;
            for (int r = 0; r < m.rowCount(); ++r) s += m.index(r, 0).data().toString();
            return s;
        };
        m.sortBy(OVReviewModel::COL_COMMAND, false);
        QCOMPARE(order(), QString("231"));
        m.sortBy(OVReviewModel::COL_RC, true);
        QCOMPARE(order(), QString("213"));
        m.sortBy(OVReviewModel::COL_INDEX, true);
        QCOMPARE(order(), QString("321"));
        m.appendRow("list", true, 0);
        m.appendRow("count", true, 0);
        QCOMPARE(order(), QString("54321"));
        m.appendRow("browse", true, 0);  // full: the two oldest go first
        QCOMPARE(order(), QString("6543"));
        m.sortBy(OVReviewModel::COL_COMMAND, false);
        QCOMPARE(order(), QString("6543"));
        m.appendRow("generate", true, 0);
        QCOMPARE(m.sortColumn(), int(OVReviewModel::COL_INDEX));
        QCOMPARE(order(), QString("34567"));
        m.sortBy(OVReviewModel::COL_COMMAND, false);
        m.appendRow("append", true, 0);  // full while sorted by command
        QCOMPARE(order(), QString("5678"));
        m.sortBy(-1, false);
        QCOMPARE(order(), QString("5678"));
    }

    void rollout()
    {
        OVReviewModel m;
        fill(m, 3);
        QCOMPARE(m.rollout(1)->command, QByteArray("display 3"));
        QCOMPARE(m.rollout(3)->command, QByteArray("display 1"));
        QVERIFY(!m.rollout(0));
        QVERIFY(!m.rollout(4));
        m.clearAll();
        m.appendRow("display", true, 0);
        QCOMPARE(m.index(0, 0).data().toLongLong(), 1LL);
    }

    // The pane over the engine's entry points: rows with their codes, the
    // number column widening past 999, and recall from the newest.
    void paneFromEntryPoints()
    {
        reventries_guard g;
        set_reventries = 32000;
        OVReviewPane pane(nullptr);
        mw_review_append("error 198", 1);
        mw_review_record_rc(198);
        for (int i = 0; i < 999; ++i) mw_review_append("display 1", 1);
        QApplication::processEvents();
        QCOMPARE(pane.reviewView()->columnWidth(OVReviewModel::COL_INDEX), 40);
        QCOMPARE(pane.model()->index(0, OVReviewModel::COL_RC).data().toInt(), 198);
        QByteArray cmd;
        QVERIFY(mw_review_rollout(1000, &cmd));
        QCOMPARE(cmd, QByteArray("error 198"));
        QVERIFY(!mw_review_rollout(1001, &cmd));
        mw_review_set_max(10);
        QCOMPARE(pane.model()->rowCount(), 9);
    }

    // The header's menu hides and shows every column but the command; the
    // layout left is the next pane's, until the defaults come back.
    void headerMenuAndColumnDefaults()
    {
        kit_pref_remove("OVReviewView Columns");
        {
            OVReviewPane pane(nullptr);
            OVReviewView* v = pane.reviewView();
            QMenu* menu = v->headerMenu();
            QVERIFY(!menu->findChild<QAction*>("reviewView/column/command"));
            QAction* index = menu->findChild<QAction*>("reviewView/column/index");
            QAction* rc = menu->findChild<QAction*>("reviewView/column/_rc");
            QVERIFY(index && rc);
            QCOMPARE(index->text(), QString("index"));  // the header has no text of its own
            rc->trigger();
            QVERIFY(v->isColumnHidden(OVReviewModel::COL_RC));
            emit menu->aboutToShow();
            QVERIFY(!rc->isChecked());
            QVERIFY(index->isChecked());
            v->toggleColumn(OVReviewModel::COL_COMMAND);
            QVERIFY(!v->isColumnHidden(OVReviewModel::COL_COMMAND));
            v->horizontalHeader()->moveSection(0, 2);
        }
        OVReviewPane pane(nullptr);
        OVReviewView* v = pane.reviewView();
        QVERIFY(v->isColumnHidden(OVReviewModel::COL_RC));
        QCOMPARE(v->horizontalHeader()->visualIndex(OVReviewModel::COL_INDEX), 2);
        mw_review_append("display 1", 1);
        mw_review_append("display 2", 1);
        pane.model()->sortBy(OVReviewModel::COL_COMMAND, true);
        v->restoreColumnDefaults();
        QCOMPARE(pane.model()->sortColumn(), -1);
        for (int col = 0; col < 3; ++col) {
            QCOMPARE(v->horizontalHeader()->visualIndex(col), col);
            QVERIFY(!v->isColumnHidden(col));
        }
        // A stored layout that hides the command is not taken.
        v->setColumnHidden(OVReviewModel::COL_COMMAND, true);
        v->saveColumnLayout();
        v->setColumnHidden(OVReviewModel::COL_COMMAND, false);
        QVERIFY(!v->restoreColumnLayout());
        QVERIFY(!v->isColumnHidden(OVReviewModel::COL_COMMAND));
        kit_pref_remove("OVReviewView Columns");
    }

    // An add to a list of 5,000 rows does not go over the list again.
    void addAtFiveThousandIsOneRow()
    {
        reventries_guard g;
        set_reventries = 32000;
        OVReviewModel m;
        fill(m, 5000);
        OVReviewModel::filter f;
        f.words = {"display"};
        m.setFilter(f);
        int inserted = 0, reset = 0;
        connect(&m, &QAbstractItemModel::rowsInserted, this, [&] { ++inserted; });
        connect(&m, &QAbstractItemModel::modelReset, this, [&] { ++reset; });
        m.appendRow("display 5001", true, 0);
        QCOMPARE(inserted, 1);
        QCOMPARE(reset, 0);
        QCOMPARE(m.rowCount(), 5001);
    }
};

class ResultsViewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window_;
    OVResultsPane* pane_ = nullptr;

private slots:
    void initTestCase()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(640, 400);
        pane_ = new OVResultsPane(window_.get());
        pane_->resize(640, 400);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        win_clear_results();
        win_results()->follow = 1;
        feed_results("first apple\nsecond line\n{txt}third apple pie{sf}\n");
    }
    void cleanupTestCase()
    {
        window_.reset();
        win_clear_results();
    }

    void showsTheLinesOfTheRecord()
    {
        QCOMPARE(pane_->winInfoView()->scriptLines(),
                 QStringList({"first apple", "second line", "third apple pie"}));
    }

    // The four faces share one advance, and a column is that advance wide.
    void facesShareOneAdvance()
    {
        OVTextWindowView* v = pane_->winInfoView();
        QVERIFY(v->advance() > 0);
        QCOMPARE(win_results()->charwidth, v->advance());
        QCOMPARE(win_results()->lineheight, win_results()->linegap + win_results()->fontheight);
    }

    // A new line repaints its own band, not the whole view.
    void newLinePaintsItsRowOnly()
    {
        OVTextWindowView* v = pane_->winInfoView();
        v->repaint();
        v->takePaintedRows();
        feed_results("fourth\n");
        QApplication::processEvents();
        QCOMPARE(v->takePaintedRows(), 1);
        v->repaint();
        QCOMPARE(v->takePaintedRows(), 4);
    }

    void findAndCopy()
    {
        wininfodf* w = win_results();
        pane_->showFindPanel(true);
        pane_->findField()->setText("apple");
        QCOMPARE(w->selline0, 0);
        pane_->findNext();
        QCOMPARE(w->selline0, 2);
        QCOMPARE(w->selcol0, 6);
        pane_->findPrevious();
        QCOMPARE(w->selline0, 0);
        pane_->winInfoView()->findChild<QAction*>("copy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QString("apple"));
        // The same HTML under both types.
        pane_->winInfoView()->findChild<QAction*>("copyAsHTML")->trigger();
        const QMimeData* d = QApplication::clipboard()->mimeData();
        QVERIFY(d->html().contains("apple"));
        QCOMPARE(d->text(), d->html());
        pane_->findField()->setText("");
        QVERIFY(!w->selecting);
        QCOMPARE(pane_->findStatus()->text(), QString());
        pane_->showFindPanel(false);
    }

    // A picture of the selection is drawn without the selection's colours.
    void pictureHasNoSelectionColours()
    {
        OVTextWindowView* v = pane_->winInfoView();
        v->selectAll();
        kit_pref_set_bool("includeBitmapInClipboard", false);
        v->copyAsPicture();
        QVERIFY(QApplication::clipboard()->mimeData()->data("application/pdf").startsWith("%PDF"));
        QVERIFY(!QApplication::clipboard()->mimeData()->hasImage());
        kit_pref_set_bool("includeBitmapInClipboard", true);
        v->copyAsPicture();
        kit_pref_remove("includeBitmapInClipboard");
        const QImage img = QApplication::clipboard()->image();
        QVERIFY(!img.isNull());
        QCOMPARE(img.height(), 4 * win_results()->lineheight);
        const QRgb hl = QApplication::palette().color(QPalette::Highlight).rgb();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) QVERIFY(img.pixel(x, y) != hl);
        win_results()->selecting = 0;
    }

    // The text-size actions store the size under the font key and the view
    // follows it; nothing goes below 5 points.
    void textSizeStopsAtFive()
    {
        OVTextWindowView* v = pane_->winInfoView();
        const std::string family = v->textFont().family().toStdString();
        kit_pref_set_text("resultsFont", (family + ",6").c_str());
        QCOMPARE(v->textFont().pointSizeF(), 6.0);
        v->makeTextSmaller();
        v->makeTextSmaller();
        QCOMPARE(kit_pref_text("resultsFont"), family + ",5");
        QCOMPARE(v->textFont().pointSizeF(), 5.0);
        v->makeTextBigger();
        QCOMPARE(v->textFont().pointSizeF(), 6.0);
        QCOMPARE(win_results()->charwidth, v->advance());
        kit_pref_remove("resultsFont");
        win_reset_font(win_results());
    }

    // A pinch shows the sizes it passes through and keeps the rounded one at
    // its end; it never goes below 5 points, and a pinch outside a gesture
    // does nothing.
    void pinchKeepsTheRoundedSize()
    {
        OVTextWindowView* v = pane_->winInfoView();
        const std::string family = v->textFont().family().toStdString();
        kit_pref_set_text("resultsFont", (family + ",10").c_str());
        v->magnify(0.5);
        QCOMPARE(v->textFont().pointSizeF(), 10.0);
        const auto gesture = [&](Qt::NativeGestureType t, double value) {
            QNativeGestureEvent e(t, QPointingDevice::primaryPointingDevice(), 1, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5),
                                  value, QPointF());
            QApplication::sendEvent(v, &e);
        };
        gesture(Qt::BeginNativeGesture, 0);
        gesture(Qt::ZoomNativeGesture, 0.26);
        QCOMPARE(v->textFont().pointSizeF(), 12.6);
        QCOMPARE(kit_pref_text("resultsFont"), family + ",10");  // only shown so far
        gesture(Qt::ZoomNativeGesture, -0.9);                    // 1.26 points: ignored
        QCOMPARE(v->textFont().pointSizeF(), 12.6);
        gesture(Qt::EndNativeGesture, 0);
        QCOMPARE(kit_pref_text("resultsFont"), family + ",13");
        QCOMPARE(v->textFont().pointSizeF(), 13.0);
        QCOMPARE(win_results()->charwidth, v->advance());
        kit_pref_remove("resultsFont");
        win_reset_font(win_results());
    }

    // The Results take the program's own kinds of file and nothing else;
    // links are followed to what they point at.
    void dropsTakeTheProgramsFiles()
    {
        const struct {
            const char* name;
            bool takes;
        } cases[] = {{"a.dta", true}, {"b.DO", true}, {"c.gph", true}, {"d.ovtx", true},
                     {"e.txt", false}, {"f.csv", false}, {"noext", false}};
        for (const auto& c : cases) QCOMPARE(OVTextWindowView::isDroppableType(c.name), c.takes);

        QTemporaryDir dir;
        QFile(dir.filePath("data.dta")).open(QIODevice::WriteOnly);
        QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
        QFile::link(dir.filePath("data.dta"), dir.filePath("link.bin"));
        OVTextWindowView* v = pane_->winInfoView();
        const auto enter = [&](const QStringList& names) {
            QMimeData m;
            QList<QUrl> urls;
            for (const QString& n : names) urls << QUrl::fromLocalFile(dir.filePath(n));
            m.setUrls(urls);
            QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
            return e.isAccepted();
        };
        QVERIFY(enter({"notes.txt", "data.dta"}));
        QVERIFY(!enter({"notes.txt"}));
        QVERIFY(enter({"link.bin"}));
    }

    // The title bar is lit while the focus is inside the pane.
    void titleBarFollowsFocus()
    {
        auto* outside = new QLineEdit(window_.get());
        outside->show();
        pane_->showFindPanel(true);
        pane_->findField()->setFocus();
        QApplication::processEvents();
        kit_post("OVWindowFirstResponderDidChangeNotification");
        QVERIFY(pane_->titleBar()->highlighted());
        outside->setFocus();
        QApplication::processEvents();
        kit_post("OVWindowFirstResponderDidChangeNotification");
        QVERIFY(!pane_->titleBar()->highlighted());
        pane_->showFindPanel(false);
        delete outside;
    }

    // Page Down moves by the visible height less one line; Ctrl+Up and
    // Ctrl+Down jump to the top and the end.
    void scrollKeys()
    {
        std::string many;
        for (int i = 0; i < 80; ++i) many += "row " + std::to_string(i) + "\n";
        feed_results(many);
        OVTextWindowView* v = pane_->winInfoView();
        v->flushScrollCheck();
        QScrollBar* sb = pane_->scrollView()->verticalScrollBar();
        const int lh = win_results()->lineheight, page = pane_->scrollView()->viewport()->height() - lh;
        QTest::keyClick(v, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(sb->value(), 0);
        QTest::keyClick(v, Qt::Key_PageDown);
        QCOMPARE(sb->value(), page);
        QTest::keyClick(v, Qt::Key_Down);
        QCOMPARE(sb->value(), page + lh);
        // The top line follows the scrolling.
        QCOMPARE(win_results()->topline, (page + lh + lh / 2) / lh + win_dropped(win_results()));
        QTest::keyClick(v, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(sb->value(), sb->maximum());
        QCOMPARE(sb->maximum() + pane_->scrollView()->viewport()->height(), (win_results()->nlines - win_dropped(win_results())) * lh);
    }

    void windowTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("dataset") << "/data/survey.dta" << QString::fromUtf8("Orvel \u2014 survey.dta");
        QTest::newRow("none") << "" << "Orvel";
    }
    void windowTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        const QByteArray p = path.toUtf8();
        mw_set_window_title(p.isEmpty() ? nullptr : p.constData());
        QCOMPARE(window_->windowTitle(), title);
    }
};

int run_pane_units(int argc, char** argv)
{
    int failed = 0;
    {
        ReviewListTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        ResultsViewTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}

#include "panes_qtest.moc"

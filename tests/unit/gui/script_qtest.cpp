// The session verbs on a table: rows by index or by text, columns by
// identifier, and the rows shown with their cells joined.
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <string>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui_units.h"

class ScriptTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        window_ = new QWidget;
        auto* layout = new QVBoxLayout(window_);
        view_ = new QTableView(window_);
        view_->setObjectName("rows");
        view_->setSelectionBehavior(QAbstractItemView::SelectItems);
        view_->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(view_);
        model_ = new QStandardItemModel(0, 3, view_);
        // The identifier is not the heading: "size" is headed "Bytes".
        const char* ids[3] = {"name", "size", "note"};
        const char* heads[3] = {"Name", "Bytes", "Note"};
        for (int c = 0; c < 3; ++c) {
            model_->setHorizontalHeaderItem(c, new QStandardItem(heads[c]));
            model_->setHeaderData(c, Qt::Horizontal, ids[c], Qt::UserRole);
        }
        const char* rows[4][3] = {{"alpha", "10", "first"}, {"beta", "20", ""}, {"gamma", "10", "last"}, {"alpha", "30", "again"}};
        for (const auto& r : rows)
            model_->appendRow({new QStandardItem(r[0]), new QStandardItem(r[1]), new QStandardItem(r[2])});
        view_->setModel(model_);
        window_->resize(400, 300);
        kit_window_register("testTable", window_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    void cleanup() { delete window_; }

    // Cells joined by " | ", trailing blanks cut (beta's empty note).
    void showListsTheRows()
    {
        QCOMPARE(kit_script_run_now("show testTable/rows"), std::string("alpha | 10 | first\nbeta | 20 |\ngamma | 10 | last\nalpha | 30 | again\n"));
    }

    void clicksFindTheirCell()
    {
        const struct {
            const char* line;
            int row, column;
        } cases[] = {
            {"click testTable/rows 2", 2, 0},           // a row by index, the first column
            {"click testTable/rows beta", 1, 0},        // by the text of the first column
            {"click testTable/rows alpha", 0, 0},       // the first row of that text
            {"click testTable/rows 1 size", 1, 1},      // a column by its identifier
            {"click testTable/rows last note", 2, 2},   // text looked for in that column
            {"click testTable/rows 0 Note", 0, 2},      // or by its heading
        };
        for (const auto& c : cases) {
            view_->clearSelection();
            QCOMPARE(kit_script_run_now(c.line), std::string());
            QCOMPARE(view_->currentIndex(), model_->index(c.row, c.column));
            QVERIFY2(view_->selectionModel()->isSelected(model_->index(c.row, c.column)), c.line);
        }
    }

    void doubleAndRightClicksReachTheView()
    {
        QModelIndex opened, context;
        connect(view_, &QAbstractItemView::doubleClicked, this, [&](const QModelIndex& i) { opened = i; });
        connect(view_, &QWidget::customContextMenuRequested, this,
                [&](const QPoint& p) { context = view_->indexAt(p); });
        kit_script_run_now("dclick testTable/rows gamma\nrclick testTable/rows 1 size");
        QCOMPARE(opened, model_->index(2, 0));
        QCOMPARE(context, model_->index(1, 1));
    }

private:
    QWidget* window_ = nullptr;
    QTableView* view_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

int run_script_units(int argc, char** argv)
{
    ScriptTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "script_qtest.moc"

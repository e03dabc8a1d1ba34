// The session verbs on a table: rows by index or by text, columns by
// identifier, and the rows shown with their cells joined.
#include <QMimeData>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <string>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui_units.h"

// Each test sends command lines through kit_script_run_now to a live table and checks the text
// that comes back or the state the view is left in. Qt Test calls init and cleanup around every
// test function, so each one gets a fresh window and carries over no selection or current cell.
class ScriptTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        window_ = new QWidget;
        auto* layout = new QVBoxLayout(window_);
        view_ = new QTableView(window_);
        // The scripts reach the view as "testTable/rows": the name the window is registered under,
        // then this object name.
        view_->setObjectName("rows");
        view_->setSelectionBehavior(QAbstractItemView::SelectItems);
        // Under this policy a context menu request is emitted as customContextMenuRequested, the
        // signal the right-click test listens for.
        view_->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(view_);
        model_ = new QStandardItemModel(0, 3, view_);
        // The identifier is not the heading: "size" is headed "Bytes".
        const char* ids[3] = {"name", "size", "note"};
        const char* heads[3] = {"Name", "Bytes", "Note"};
        for (int c = 0; c < 3; ++c) {
            model_->setHorizontalHeaderItem(c, new QStandardItem(heads[c]));
            // The identifier sits in the header under Qt::UserRole, apart from the displayed
            // heading, so "size" and "Bytes" can both name column 1.
            model_->setHeaderData(c, Qt::Horizontal, ids[c], Qt::UserRole);
        }
        // "alpha" stands in rows 0 and 3 so that a lookup by text has two candidates, and the
        // click test expects the first.
        const char* rows[4][3] = {{"alpha", "10", "first"}, {"beta", "20", ""}, {"gamma", "10", "last"}, {"alpha", "30", "again"}};
        for (const auto& r : rows)
            model_->appendRow({new QStandardItem(r[0]), new QStandardItem(r[1]), new QStandardItem(r[2])});
        view_->setModel(model_);
        window_->resize(400, 300);
        kit_window_register("testTable", window_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }
    // The layout, view and model all hang below the window by parentage, so this one delete frees
    // them.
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
            // clearSelection leaves the current index alone, but neighbouring cases aim at
            // different cells, so a click that did nothing would still fail the comparison below.
            view_->clearSelection();
            QCOMPARE(kit_script_run_now(c.line), std::string());
            QCOMPARE(view_->currentIndex(), model_->index(c.row, c.column));
            QVERIFY2(view_->selectionModel()->isSelected(model_->index(c.row, c.column)), c.line);
        }
    }

    void doubleAndRightClicksReachTheView()
    {
        // Both start invalid, so a signal that never arrives fails the comparison with a real
        // cell.
        QModelIndex opened, context;
        connect(view_, &QAbstractItemView::doubleClicked, this, [&](const QModelIndex& i) { opened = i; });
        // For a scroll area the signal's point is in viewport coordinates, which is what indexAt
        // takes.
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

// A tree's model that keeps what was dropped on it, and where.
class DropRecorder : public QStandardItemModel {
public:
    QString parent;
    // Qt passes -1 for a drop on an item itself, so -2 can only mean that no drop has come yet.
    int row = -2;
    Qt::DropAction action = Qt::IgnoreAction;
    QList<QUrl> urls;
    QStringList dragged;
    // Handed back by dropMimeData; false makes the model turn the drop down after recording it.
    bool take = true;
    // Packs the dragged items' texts as one comma-joined string that dropMimeData splits again, so
    // an item text must not contain a comma. The caller owns the returned object.
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        auto* m = new QMimeData;
        QStringList names;
        for (const QModelIndex& i : indexes) names << i.data().toString();
        m->setData("application/x-test-rows", names.join(',').toUtf8());
        return m;
    }
    // Records the drop without calling the base class, so it inserts no items and the shown rows
    // keep their numbers from case to case. The column is ignored.
    bool dropMimeData(const QMimeData* data, Qt::DropAction a, int r, int, const QModelIndex& p) override
    {
        parent = p.isValid() ? p.data().toString() : QStringLiteral("(top)");
        row = r;
        action = a;
        urls = data->urls();
        const QString rows = QString::fromUtf8(data->data("application/x-test-rows"));
        // Splitting an empty string would give a list of one empty name, not an empty list.
        dragged = rows.isEmpty() ? QStringList() : rows.split(',');
        return take;
    }
};

// drop and drag into a tree, by the rows it shows (open branches counted).
class TreeVerbTest : public QObject {
    Q_OBJECT
    QWidget* window_ = nullptr;
    QTreeView* view_ = nullptr;
    DropRecorder* model_ = nullptr;
private slots:
    void init()
    {
        window_ = new QWidget;
        auto* layout = new QVBoxLayout(window_);
        view_ = new QTreeView(window_);
        view_->setObjectName("tree");
        layout->addWidget(view_);
        model_ = new DropRecorder;
        model_->setParent(view_);
        // p { g { a, b }, c }
        auto* p = new QStandardItem("p");
        auto* g = new QStandardItem("g");
        g->appendRow(new QStandardItem("a"));
        g->appendRow(new QStandardItem("b"));
        p->appendRow(g);
        p->appendRow(new QStandardItem("c"));
        model_->appendRow(p);
        view_->setModel(model_);
        // With everything open the shown rows are 0 p, 1 g, 2 a, 3 b, 4 c, the numbers the scripts
        // use.
        view_->expandAll();
        kit_window_register("testTree", window_);
        window_->show();
    }
    void cleanup() { delete window_; }

    void dropsAndDragsLandWhereTheRowsSay()
    {
        // The last two numbers are the target's shown row and the position among its children.
        // "2,3 4 -1" drags a and b onto c itself, while "4 0 1" drags c to position 1 under p.
        const struct {
            const char* line;
            const char* parent;
            int row;
            Qt::DropAction action;
            const char* dragged;
        } cases[] = {
            {"drop testTree/tree 1 0 /w/x.do /w/y.do", "g", 0, Qt::CopyAction, ""},
            {"drop testTree/tree -1 -1 /w/x.do", "(top)", -1, Qt::CopyAction, ""},
            {"drag testTree/tree 2,3 4 -1", "c", -1, Qt::MoveAction, "a,b"},
            {"drag testTree/tree 4 0 1", "p", 1, Qt::MoveAction, "c"},
        };
        for (const auto& c : cases) {
            QCOMPARE(kit_script_run_now(c.line), std::string());
            QCOMPARE(model_->parent, QString::fromLatin1(c.parent));
            QCOMPARE(model_->row, c.row);
            QCOMPARE(model_->action, c.action);
            QCOMPARE(model_->dragged.join(','), QString::fromLatin1(c.dragged));
        }
        // The last case was a drag, whose data holds only the row names, so the URLs of the
        // earlier file drops have been overwritten.
        QCOMPARE(model_->urls.size(), 0);
        kit_script_run_now("drop testTree/tree 1 0 /w/x.do /w/y.do");
        QCOMPARE(model_->urls, (QList<QUrl>{QUrl::fromLocalFile("/w/x.do"), QUrl::fromLocalFile("/w/y.do")}));
        model_->take = false;
        QCOMPARE(kit_script_run_now("drop testTree/tree 0 0 /w/x.do"), std::string("refused\n"));
    }

    void clicksReachAShownRow()
    {
        kit_script_run_now("click testTree/tree #3");
        QCOMPARE(view_->currentIndex().data().toString(), QStringLiteral("b"));
        // The index is g, the first child of p. Closing it hides a and b, so c moves up from shown
        // row 4 to 2.
        view_->collapse(model_->index(0, 0, model_->index(0, 0)));
        kit_script_run_now("click testTree/tree #2");
        QCOMPARE(view_->currentIndex().data().toString(), QStringLiteral("c"));
    }
};

// Adds the two results, so zero means both classes passed. C++ does not fix which operand of the
// sum runs first, so neither class may rely on the other having run.
int run_script_units(int argc, char** argv)
{
    ScriptTest t;
    TreeVerbTest tree;
    return QTest::qExec(&t, argc, argv) + QTest::qExec(&tree, argc, argv);
}

#include "script_qtest.moc"

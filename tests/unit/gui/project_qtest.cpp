// The project pane on the stand-in store: the filter waits for the last
// key, the item model's drags and missing files, the rename selection and
// the actions' enabling by selection and filter.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "bridges/proj_fake_store.h"
#include "gui/kit/kit_defaults.h"
#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"
#include "gui_units.h"

// Runs the project pane over a small project in the fake store and checks its rows, drag data,
// missing-file marks and enabled actions. The tests that need a pane each build one from
// project(), whose fixed tree gives the row numbers they use: 0 p, 1 code, 2 a.do, 3 b.log, 4
// t.trelm, 5 n.txt. init() runs before every test, because the store and the preferences outlive a
// single pane. The files written to disk share one temporary directory that goes away with the
// test object.
class ProjectPaneTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_{QDir::tempPath() + "/projpane-XXXXXX"};

    QString existing(const char* name) const
    {
        const QString p = dir_.path() + "/" + name;
        QFile f(p);
        if (f.open(QIODevice::WriteOnly)) f.write("x\n");
        return p;
    }

    // p: code { a.do (there), b.log (gone) }, t.trelm, n.txt
    std::shared_ptr<proj_manager> project()
    {
        const proj_store_ops& ops = proj_fake_store();
        auto m = std::make_shared<proj_manager>(ops);
        m->init_new_project_with_path("/nowhere/p.ovpr");
        const int32_t id = m->project_id();
        // The returned id is the parent of the next two nodes; parent 0 hangs a node directly
        // under the project.
        const int32_t g = ops.add_node_at(id, 0, "code", 1, "", 0, 0);
        ops.add_node_at(id, g, "a.do", 0, existing("a.do").toUtf8().constData(), 0, 0);
        // The path is given but no file is written there, which makes row 3 the missing one.
        ops.add_node_at(id, g, "b.log", 0, (dir_.path() + "/b.log").toUtf8().constData(), 0, 0);
        ops.add_node_at(id, 0, "t.trelm", 0, existing("t.trelm").toUtf8().constData(), 0, 0);
        ops.add_node_at(id, 0, "n.txt", 0, existing("n.txt").toUtf8().constData(), 0, 0);
        return m;
    }

    // A failed QVERIFY returns from this helper only: the calling test is marked failed but runs
    // on.
    static void selectRow(OVProjectManagerViewController& pane, int row)
    {
        QVERIFY(pane.selectTreeNode(pane.nodeAtRow(row)) == row);
    }

private slots:
    void init()
    {
        proj_fake_reset();
        kit_pref_remove("projectManagerFilterOrSearch");
        kit_pref_remove("projmanMatchAny");
        kit_pref_remove("projmanSearchType");
    }

    void typingQuicklyFiltersOnceAfterTheLastKey()
    {
        OVProjectManagerViewController pane(nullptr);
        pane.setProjectManager(project());
        // Six rows means the group starts out expanded.
        QCOMPARE(pane.rowCount(), 6);
        QTest::keyClicks(pane.searchField(), "a.d");
        QCOMPARE(pane.filterRebuilds(), 0);
        QTRY_COMPARE(pane.filterRebuilds(), 1);
        // A second rebuild still queued would run here and raise the count; one rebuild for each
        // key would make it 3.
        QCoreApplication::processEvents();
        QCOMPARE(pane.filterRebuilds(), 1);
        // p, code, a.do
        QCOMPARE(pane.rowCount(), 3);
        // isHidden() reads the widget's own flag. isVisible() would be false in any case, as the
        // pane is never shown.
        QVERIFY(pane.noFilterResultsView()->isHidden());
    }

    void dragsCarryTheMarkAndTheFilesURLs()
    {
        OVProjectManagerViewController pane(nullptr);
        pane.setProjectManager(project());
        OVProjectTreeModel* m = pane.treeModel();
        QVERIFY(m->mimeTypes().contains(QString::fromLatin1(PROJ_ITEMS_MIME)));
        const QModelIndex code = m->indexOf(pane.nodeAtRow(1)), a = m->indexOf(pane.nodeAtRow(2));
        // The caller owns what mimeData() returns, hence the unique_ptr.
        std::unique_ptr<QMimeData> mime(m->mimeData({code, a}));
        QVERIFY(mime->hasFormat(QString::fromLatin1(PROJ_ITEMS_MIME)));
        // The mark has no bytes: the dragged nodes themselves are read from draggedItems().
        QVERIFY(mime->data(QString::fromLatin1(PROJ_ITEMS_MIME)).isEmpty());
        // The group has no file: one URL, the script's.
        QCOMPARE(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(dir_.path() + "/a.do")});
        QCOMPARE(pane.draggedItems().size(), size_t(2));
    }

    void aFileThatIsGoneIsMarked()
    {
        OVProjectManagerViewController pane(nullptr);
        pane.setProjectManager(project());
        OVProjectTreeModel* m = pane.treeModel();
        // Row 0 stays unmarked although the test creates no /nowhere/p.ovpr, and row 1 although a
        // group has no path.
        const struct {
            int row;
            bool missing;
        } rows[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}};
        for (const auto& r : rows)
            QCOMPARE(m->data(m->indexOf(pane.nodeAtRow(r.row)), PROJ_ROLE_MISSING).toBool(), r.missing);
    }

    void renamingSelectsTheNameBeforeItsExtension()
    {
        // The selection ends at the last dot of the name: "a.b.do" gives 3 for "a.b". A leading
        // dot counts too, so ".do" selects nothing, while the dot in "dir.d/file" lies before the
        // slash and all 10 characters are selected.
        const struct {
            const char* name;
            int length;
        } cases[] = {{"analysis.do", 8}, {"a.b.do", 3}, {"readme", 6}, {".do", 0}, {"dir.d/file", 10}};
        for (const auto& c : cases) {
            const auto [start, length] = proj_rename_selection(QString::fromLatin1(c.name));
            QCOMPARE(start, 0);
            QCOMPARE(length, c.length);
        }
    }

    void actionsFollowTheSelectionAndTheFilter()
    {
        OVProjectManagerViewController pane(nullptr);
        pane.setProjectManager(project());
        // Enabling does not look at the disk: b.log is missing, yet it can be opened and removed.
        const struct {
            int row;
            bool execute, open, remove;
        } cases[] = {
            {0, false, false, false},  // the project node
            {1, false, false, true},   // a group
            {2, true, true, true},     // a.do
            {3, false, true, true},    // b.log
            {4, true, true, true},     // t.trelm
            {5, false, true, true},    // n.txt
        };
        for (const auto& c : cases) {
            selectRow(pane, c.row);
            QCOMPARE(pane.validateAction("executeDofileAction", -1, nullptr), c.execute);
            QCOMPARE(pane.validateAction("doubleClickAction", -1, nullptr), c.open);
            QCOMPARE(pane.validateAction("removeFilesAction", -1, nullptr), c.remove);
        }
        QString title;
        selectRow(pane, 2);
        QVERIFY(pane.validateAction("addFilesAction", -1, &title));
        // With a file selected the title names the group that holds it, here the parent of a.do.
        QCOMPARE(title, QStringLiteral("PROJECT_ADD_EXISTING_FILES_TO_FMT code"));
        QVERIFY(pane.validateAction("newGroupAction", -1, nullptr));
        pane.searchField()->setText("a");
        // Called directly, so the test need not wait out the typing delay.
        pane.populateFilteredNode();
        QVERIFY(!pane.validateAction("newGroupAction", -1, nullptr));
        QVERIFY(!pane.validateAction("newGroupFromSelectionAction", -1, nullptr));
        pane.searchField()->setText("zzz");
        pane.populateFilteredNode();
        // With no match even the project row goes, while "a.d" above kept the parents of its
        // match.
        QCOMPARE(pane.rowCount(), 0);
        QVERIFY(!pane.noFilterResultsView()->isHidden());
        pane.setProjectManager(nullptr);
        QVERIFY(!pane.validateAction("doubleClickAction", -1, nullptr));
    }
};

// Returns 0 when every test passed; argc and argv can pick single tests.
int run_project_units(int argc, char** argv)
{
    ProjectPaneTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "project_qtest.moc"

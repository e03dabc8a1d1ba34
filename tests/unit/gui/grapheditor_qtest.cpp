// The graph editor's panes below what a script reaches: the palette's tool
// choice and who is told of it, its browser tooltip, the browser's tree
// records, the contextual toolbar's properties across rows.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/ge_browser.h"
#include "gui/graphwindow/ge_context_toolbar.h"
#include "gui/graphwindow/ge_palette.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui_units.h"

class GraphEditorPanesTest : public QObject {
    Q_OBJECT
private slots:
    void paletteChoosesOneToolAndTellsOnlyWhenAsked()
    {
        OVGEToolbar* p = OVGEToolbar::sharedInstance();
        QList<int> told, checked;
        p->toolChosen = [&](OVGraphWindowController*, int tag) { told << tag; };
        p->checkViewMenuItem = [&](int tag) { checked << tag; };

        // A tag no tool carries chooses the select tool; setting a tool
        // changes the buttons and the menu's check, not the editor.
        p->setSelectedButtonWithTag(6);
        QCOMPARE(p->selectedTag(), 1);
        p->setSelectedButtonWithTag(3);
        QCOMPARE(p->selectedTag(), 3);
        QVERIFY(p->line()->isChecked() && !p->select()->isChecked());
        QCOMPARE(checked, (QList<int>{1, 3}));
        QVERIFY(told.isEmpty());

        // Choosing as a click does tell; the tool already chosen, whether
        // clicked with the mouse or in code, tells nothing again.
        p->selectButtonWithTag(4);
        p->selectButtonWithTag(4);
        QTest::mouseClick(p->text(), Qt::LeftButton);
        p->text()->click();
        QCOMPARE(told, (QList<int>{4}));
        QVERIFY(p->text()->isChecked());
        QTest::mouseClick(p->marker(), Qt::LeftButton);
        QCOMPARE(told, (QList<int>{4, 5}));
        QCOMPARE(p->selectedTag(), 5);
        p->toolChosen = nullptr;
        p->checkViewMenuItem = nullptr;
    }

    void browserTooltipFollowsThePreference()
    {
        OVGEToolbar* p = OVGEToolbar::sharedInstance();
        kit_pref_set_bool("gphShowBrowser", false);
        QCOMPARE(p->browser()->toolTip(), QStringLiteral("GRAPHEDITOR_GRAPH_SHOWOBJECTBROWSER"));
        kit_pref_set_bool("gphShowBrowser", true);
        QCOMPARE(p->browser()->toolTip(), QStringLiteral("GRAPHEDITOR_GRAPH_HIDEOBJECTBROWSER"));
    }

    void deselectValidationIgnoresGraphsWithoutThePalette()
    {
        OVGEToolbar* p = OVGEToolbar::sharedInstance();
        ge_panes_install();
        p->deselect()->setEnabled(true);
        gw_toolbar_validate(nullptr);
        ginfodf* c = gr_ctx_new(2);
        gw_toolbar_validate(c);
        QVERIFY(p->deselect()->isEnabled());
        gr_ctx_free(c);
        gw_window = gw_window_t{};
    }

    void effectiveLockAndHideComeFromAnyAncestor_data()
    {
        QTest::addColumn<int>("rootLock");
        QTest::addColumn<int>("rootHide");
        QTest::addColumn<int>("midLock");
        QTest::addColumn<int>("leafHide");
        QTest::addColumn<int>("lock");
        QTest::addColumn<int>("hide");
        QTest::addColumn<int>("glyph");
        QTest::newRow("none") << 0 << 0 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("locked parent") << 0 << 0 << 1 << 0 << 1 << 0 << 1;
        QTest::newRow("locked root, hidden root") << 1 << 1 << 0 << 0 << 1 << 1 << 1;
        QTest::newRow("own hide") << 0 << 0 << 0 << 1 << 0 << 1 << 0;
        // Only 1 counts: another value is replaced by the parent's.
        QTest::newRow("value 2 is not locked") << 0 << 0 << 2 << 0 << 0 << 0 << 0;
    }
    void effectiveLockAndHideComeFromAnyAncestor()
    {
        QFETCH(int, rootLock);
        QFETCH(int, rootHide);
        QFETCH(int, midLock);
        QFETCH(int, leafHide);
        std::unique_ptr<OVGraphBrowserObject> root(OVGraphBrowserObject::make("g", ".", rootHide, rootLock, nullptr));
        OVGraphBrowserObject* mid = OVGraphBrowserObject::make("a", "g.a", 0, midLock, root.get());
        OVGraphBrowserObject* leaf = OVGraphBrowserObject::make("b", "g.b", leafHide, 0, mid);
        int lock = -1, hide = -1;
        leaf->getRelativeLockState(&lock, &hide);
        QTEST(lock, "lock");
        QTEST(hide, "hide");
        QTEST(OVGraphBrowser::lockGlyph(leaf), "glyph");
    }

    void treeRecordsKeepSiblingsAndBecomeLeaves()
    {
        std::unique_ptr<OVGraphBrowserObject> root(OVGraphBrowserObject::make("g", ".", 0, 0, nullptr));
        OVGraphBrowserObject* a = OVGraphBrowserObject::make("a", "g.a", 0, 0, root.get());
        // A label a sibling has: that sibling, unchanged.
        QCOMPARE(OVGraphBrowserObject::make("a", "g.other", 1, 1, root.get()), a);
        QCOMPARE(a->objname(), QStringLiteral("g.a"));
        QCOMPARE(a->lock(), 0);
        OVGraphBrowserObject* b = OVGraphBrowserObject::make("b", "g.b", 0, 0, a);
        // One level only by label; depth first by object name.
        QCOMPARE(root->findName("b"), nullptr);
        QCOMPARE(root->findName("g"), root.get());
        QCOMPARE(root->findObjname("g.b"), b);
        QCOMPARE(b->rootObject(), a);
        QCOMPARE(a->rootObject(), a);
        a->removeChild(b);
        QVERIFY(!a->hasChildren());
        QCOMPARE(a->rootObject(), root.get());
    }

    void aNewRowTakesNoPropertyOfTheOld()
    {
        ginfodf* c = gr_ctx_new(2);
        {
            OVGraphTBTToolbar t(nullptr, c);
            t.setValueForKey("1001.objname", "g1.title");
            QCOMPARE(t.valueForKey("1001.objname"), QStringLiteral("g1.title"));
            t.setDocumentView(new QLabel("row"));
            QCOMPARE(t.valueForKey("1001.objname"), QString());
            QVERIFY(t.properties().isEmpty());
            QCOMPARE(qobject_cast<QLabel*>(t.contentView())->text(), QStringLiteral("row"));
            // The engine's row of no selection.
            t.reload();
            QCOMPARE(t.describe(), QStringLiteral("0 label 0 GRAPH_CST_LBL_NOTHING_SELECTED"));
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gr_ctx_free(c);
    }

    void aFreedGraphLeavesItsToolbar()
    {
        // As in the desktop program: graphs have windows, and the windows'
        // own handling of a freed graph still runs.
        static int destroyed = 0;
        gw_window.graph_list = [](ginfodf**, int) { return 0; };
        gw_window.graph_destroy = [](ginfodf*) { ++destroyed; };
        ge_panes_install();
        ginfodf* c = gr_ctx_new(2);
        OVGraphTBTToolbar t(nullptr, c);
        t.reload();
        QVERIFY(t.contentView());
        gr_ctx_free(c);
        QCOMPARE(destroyed, 1);
        QCOMPARE(t.ginfo(), nullptr);
        QVERIFY(!t.contentView());
        t.reload();
        QCOMPARE(t.describe(), QString());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gw_window = gw_window_t{};
    }
};

int run_grapheditor_units(int argc, char** argv)
{
    GraphEditorPanesTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "grapheditor_qtest.moc"

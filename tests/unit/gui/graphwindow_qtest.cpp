// The graph registry and windows below what a script reaches: the order of
// graphs and windows, removing tabs and windows, tab drops by token, the
// windows that wait while the program is hidden, closing every graph.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

#include "core/events.h"
#include "graph/devices/gdev_window.h"
#include "graph/gr_ctx.h"
#include "gui/graphwindow/graph_list.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_pump.h"
#include "gui/shell/shell_delegate.h"
#include "gui_units.h"

namespace {

// A finished graph of the windows, shown as the engine shows one.
ginfodf* shown_graph(const char* name, bool new_window)
{
    // Frees of this context also drop its tab, so the tests own the graph through this pointer and
    // end its life with gr_ctx_free or closeAllGraphs.
    ginfodf* c = gr_ctx_new(2);
    gr_ctx_set_name(c, name);
    // Set before the graph is handed over, because a tab whose graph has complete at 0 is refused
    // as a drop.
    c->complete = 1;
    // With new_window false the graph joins the window already there, or gets a first one if there
    // is none; with true it gets a window to itself.
    OVGraphArrayController::graphWithGInfo(c, QString(), new_window);
    return c;
}

// The registry is static and outlives a test, while the tests count its windows and graphs, so
// each test that shows graphs must leave it empty for the next.
void close_everything()
{
    // Freeing a context takes its item out of the registry, so the loop walks its own copy of the
    // list instead of the one that shrinks.
    for (OVGraphTabItem* it : QList<OVGraphTabItem*>(OVGraphArrayController::graphs()))
        if (ginfodf* c = it->ginfo()) {
            // A test may leave its graph marked as drawing or with an editor on, so both fields
            // are put back before the context goes.
            c->complete = 1;
            c->editor_on = 0;
            gr_ctx_free(c);
        }
    // Objects given to deleteLater wait for an event loop, and none runs inside a test; sending
    // the events here finishes them off before the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// QtTest runs the private slots in the order they are declared, and beforeAnyGraph relies on that:
// it must stay first, since any shown graph would make the registry exist. A failed QCOMPARE or
// QVERIFY returns from its slot at once, skipping the cleanup at its end.
class GraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    void beforeAnyGraph()
    {
        // Nothing made the registry yet: no editor, and nothing to close.
        QVERIFY(!OVGraphArrayController::exists());
        QCOMPARE(gw_any_editor_active(), 0);
        gw_graph_windows_install();
        // With no graph open there is none to refuse, so closing all counts as a success.
        QVERIFY(OVGraphArrayController::closeAllGraphs());
    }

    void currentGraphIsTheOneSelectedLast()
    {
        ginfodf* a = shown_graph("a", false);
        ginfodf* b = shown_graph("b", false);
        ginfodf* c = shown_graph("c", false);
        QCOMPARE(OVGraphArrayController::windowControllers().size(), 1);
        // Showing a graph selects it too: c is current though selectTab was not called.
        QCOMPARE(gr_cur_graph(1), c);
        QCOMPARE(gr_find_graph("b", 2), b);
        OVGraphWindowController* w = OVGraphArrayController::windowControllers().front();
        w->selectTab(OVGraphArrayController::itemOf(a));
        QCOMPARE(gr_cur_graph(1), a);
        // The argument matters: three contexts are alive, yet 3 finds none where 1 finds a.
        QCOMPARE(gr_cur_graph(3), static_cast<ginfodf*>(nullptr));
        // Each context gets a window number one above those alive.
        QCOMPARE(b->winno, a->winno + 1);
        QCOMPARE(c->winno, a->winno + 2);
        close_everything();
    }

    void removingTabsSelectsBeforeAndHidesTheList()
    {
        // With this preference off, the list's visibility follows the number of tabs, which the
        // first half checks down to one.
        kit_pref_set_bool("gphListAlwaysVisible", false);
        ginfodf* a = shown_graph("a", false);
        ginfodf* b = shown_graph("b", false);
        ginfodf* c = shown_graph("c", false);
        OVGraphWindowController* w = OVGraphArrayController::windowControllers().front();
        QVERIFY(w->graphListShown());
        // Any tab but the first hands the selection to the one before it.
        w->selectTab(OVGraphArrayController::itemOf(b));
        // The context is freed directly and the tab follows. From a, b, c with b selected, the
        // selection falls back to a.
        gr_ctx_free(b);
        QCOMPARE(w->selectedGInfo(), a);
        // The first hands it on to the one after it.
        gr_ctx_free(a);
        QCOMPARE(w->selectedGInfo(), c);
        // One tab left: the list goes away.
        QVERIFY(!w->graphListShown());
        QCOMPARE(w->tabCount(), 1);
        close_everything();

        // Same removal with the preference on: two tabs become one and the list stays.
        kit_pref_set_bool("gphListAlwaysVisible", true);
        a = shown_graph("a", false);
        b = shown_graph("b", false);
        w = OVGraphArrayController::windowControllers().front();
        gr_ctx_free(b);
        QVERIFY(w->graphListShown());
        // The preference outlasts this test, so it is switched off again for those that follow.
        kit_pref_set_bool("gphListAlwaysVisible", false);
        close_everything();
    }

    void lastTabTakesItsWindowFromBothLists()
    {
        shown_graph("a", true);
        ginfodf* b = shown_graph("b", true);
        QCOMPARE(OVGraphArrayController::windowControllers().size(), 2);
        OVGraphWindowController* w = OVGraphArrayController::itemOf(b)->controller();
        // Added by hand, without hiding the program, so that the window stands in both lists when
        // its only tab goes.
        OVGraphArrayController::hiddenWindowControllers().append(w);
        gr_ctx_free(b);
        QCOMPARE(OVGraphArrayController::windowControllers().size(), 1);
        QVERIFY(OVGraphArrayController::hiddenWindowControllers().isEmpty());
        QCOMPARE(OVGraphArrayController::graphs().size(), 1);
        close_everything();
        QVERIFY(OVGraphArrayController::windowControllers().isEmpty());
    }

    void firstWindowIsCentredAndTheNextCascades()
    {
        // A saved frame would decide the first window's place, so it is removed to get the centred
        // default.
        kit_pref_remove("NSWindow Frame Graph");
        ginfodf* a = shown_graph("a", true);
        OVGraphWindow* first = OVGraphArrayController::itemOf(a)->controller()->window();
        QCOMPARE(first->size(), QSize(680, 500));
        const QRect screen = first->screen()->availableGeometry();
        // Half of 680 by 500 is 340 by 250. On an available area of 1920 by 1080 at the origin,
        // QRect::center() is (959, 539), which puts the window at (619, 289).
        QCOMPARE(first->pos(), screen.center() - QPoint(340, 250));
        ginfodf* b = shown_graph("b", true);
        OVGraphWindow* second = OVGraphArrayController::itemOf(b)->controller()->window();
        // Only the direction of the step is checked here, right and down, not its size.
        QVERIFY(second->pos().x() > first->pos().x());
        QVERIFY(second->pos().y() > first->pos().y());
        close_everything();
    }

    void dropsGoByTokenToReadyGraphsInGraphWindows()
    {
        ginfodf* a = shown_graph("a", true);
        ginfodf* b = shown_graph("b", true);
        OVGraphTabItem* ia = OVGraphArrayController::itemOf(a);
        OVGraphWindowController* wb = OVGraphArrayController::itemOf(b)->controller();
        QWidget other;
        // One drop to try: complete goes into the dragged graph, state into the global gui_state,
        // and taken says whether validateDrop should return the dragged item.
        struct drop_case {
            const char* what;
            QByteArray token;
            QWidget* target;
            uint8_t complete;
            int32_t state;
            bool taken;
        };
        // Each refused row differs from the last, accepted one in a single value, so a failure
        // points at one condition.
        const drop_case cases[] = {
            {"a token no item has", QByteArray("999999"), wb->window(), 1, 0, false},
            {"a window of another kind", ia->token(), &other, 1, 0, false},
            {"a graph still drawing", ia->token(), wb->window(), 0, 0, false},
            {"an editor open", ia->token(), wb->window(), 1, 3, false},
            {"a ready graph", ia->token(), wb->window(), 1, 0, true},
        };
        for (const drop_case& k : cases) {
            a->complete = k.complete;
            gui_state = k.state;
            // A refusal counts as any result other than ia; the row's text names the case that
            // failed.
            QVERIFY2((OVGraphArrayController::validateDrop(k.token, k.target) == ia) == k.taken, k.what);
        }
        // Both values are set again so that the real drop doesn't depend on which row came last.
        gui_state = 0;
        a->complete = 1;
        // The move empties a's window, which goes.
        QVERIFY(OVGraphArrayController::dropTab(ia->token(), wb));
        // The item itself survives the move: ia is the same pointer and just answers with another
        // controller.
        QCOMPARE(ia->controller(), wb);
        QCOMPARE(wb->tabCount(), 2);
        QCOMPARE(OVGraphArrayController::windowControllers().size(), 1);
        close_everything();
    }

    void listMovesGraphsOutAndEmptiedWindowsGo()
    {
        // The whole round trip runs under both settings, since the preference changes what happens
        // to a list left with one graph.
        for (const bool always : {false, true}) {
            kit_pref_set_bool("gphListAlwaysVisible", always);
            shown_graph("a", true);
            ginfodf* b = shown_graph("b", false);
            OVGraphTabItem* ib = OVGraphArrayController::itemOf(b);
            OVGraphWindowController* from = ib->controller();
            QCOMPARE(from->tabCount(), 2);
            OVGraphWindowController* to = OVGraphTableView::moveGraphTabViewItemToNewWindow(ib, false);
            QVERIFY(to && to != from);
            QCOMPARE(ib->controller(), to);
            QCOMPARE(from->tabCount(), 1);
            // One graph left: its list goes unless it is to stay.
            QCOMPARE(from->graphListShown(), always);
            QCOMPARE(OVGraphArrayController::windowControllers().size(), 2);
            // The moved graph's window, hidden meanwhile, dragged empty into
            // the other's list: it leaves both lists of windows.
            OVGraphArrayController::hiddenWindowControllers().append(to);
            // Row 0 puts b ahead of a, so its index becomes 0 although it was shown second.
            QVERIFY(from->tableView()->acceptDrop(ib, 0));
            QCOMPARE(from->indexOfTab(ib), 0);
            QCOMPARE(OVGraphArrayController::windowControllers(), QList<OVGraphWindowController*>{from});
            QVERIFY(OVGraphArrayController::hiddenWindowControllers().isEmpty());
            // Two graphs are back in the window, so the list shows under either setting.
            QVERIFY(from->graphListShown());
            close_everything();
        }
        kit_pref_set_bool("gphListAlwaysVisible", false);
    }

    void listShowsCloseOnlyUnderThePointer()
    {
        shown_graph("a", true);
        ginfodf* b = shown_graph("b", false);
        OVGraphWindowController* w = OVGraphArrayController::itemOf(b)->controller();
        OVGraphTableView* list = w->tableView();
        w->window()->show();
        // The pointer position below comes from a row's rectangle, so the list needs a real size
        // first.
        list->resize(140, 400);
        // Reads the flag from the row's data, so nothing has to be painted. A missing key would
        // read as false, and the first check would catch it.
        auto close_hidden = [list](int r) {
            return list->item(r)->data(Qt::UserRole).toMap().value(QStringLiteral("isCloseHidden")).toBool();
        };
        QVERIFY(close_hidden(0) && close_hidden(1));
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Item views receive mouse moves through their viewport, and visualItemRect is in viewport
        // coordinates; the leave event further down goes to the list itself.
        QApplication::sendEvent(list->viewport(), &move);
        QCOMPARE(list->mouseOverRow(), 1);
        QVERIFY(close_hidden(0) && !close_hidden(1));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list, &leave);
        QCOMPARE(list->mouseOverRow(), -1);
        QVERIFY(close_hidden(0) && close_hidden(1));
        close_everything();
    }

    void hiddenWindowsWaitAndComeInOrder()
    {
        ginfodf* a = shown_graph("a", true);
        ginfodf* b = shown_graph("b", true);
        OVGraphWindowController* wa = OVGraphArrayController::itemOf(a)->controller();
        OVGraphWindowController* wb = OVGraphArrayController::itemOf(b)->controller();
        wa->window()->hide();
        wb->window()->hide();
        // Sets the state that makes focusWindow queue a window instead of showing it; both windows
        // were hidden by hand beforehand.
        OVGraphWindowController::setApplicationHidden(true);
        wb->focusWindow();
        wa->focusWindow();
        // Asking again moves a window to the end and adds no second entry: b, then b a, then a b.
        wb->focusWindow();
        QVERIFY(!wa->window()->isVisible());
        QVERIFY(!wb->window()->isVisible());
        QCOMPARE(OVGraphArrayController::hiddenWindowControllers(), (QList<OVGraphWindowController*>{wa, wb}));
        OVGraphWindowController::setApplicationHidden(false);
        // Taken before the windows are shown, as the cascade is measured from the first waiting
        // window. With a at (100, 100), b lands at (122, 122).
        const QPoint start = wa->window()->pos();
        OVGraphWindowController::showHiddenGraphs();
        QVERIFY(wa->window()->isVisible() && wb->window()->isVisible());
        QCOMPARE(wa->window()->pos(), start);
        QCOMPARE(wb->window()->pos(), start + QPoint(22, 22));
        QVERIFY(OVGraphArrayController::hiddenWindowControllers().isEmpty());
        close_everything();
    }

    void closeAllStopsAtAGraphWhoseEditorStaysOn()
    {
        shown_graph("a", false);
        ginfodf* b = shown_graph("b", false);
        ginfodf* c = shown_graph("c", false);
        b->editor_on = 1;
        // Its editor asks to save first, and the graph stays.
        auto* bv = static_cast<OVGraphView*>(OVGraphArrayController::itemOf(b)->view());
        // Returning false means the editor won't stop, which makes closeAllGraphs give up at b and
        // return false.
        bv->stopEditor = [](OVGraphView*) { return false; };
        QCOMPARE(gw_any_editor_active(), 1);
        // While an editor is on, a busy engine offers no Break.
        OVAppDelegate* d = OVAppDelegate::sharedInstance();
        d->setBusy(true);
        QVERIFY(!d->breakState());
        d->setBusy(false);
        // c was selected last, so it goes first; b stops the walk.
        QVERIFY(!OVGraphArrayController::closeAllGraphs());
        QCOMPARE(OVGraphArrayController::itemOf(c), static_cast<OVGraphTabItem*>(nullptr));
        // a and b are left: b refused, and the walk never got as far as a.
        QCOMPARE(OVGraphArrayController::graphs().size(), 2);
        // Both the refusal and the editor flag are cleared, so Break is offered again and the
        // second closing can run to its end.
        bv->stopEditor = nullptr;
        b->editor_on = 0;
        d->setBusy(true);
        QVERIFY(d->breakState());
        d->setBusy(false);
        QVERIFY(OVGraphArrayController::closeAllGraphs());
        QVERIFY(OVGraphArrayController::graphs().isEmpty());
        // The graphs leave the registry at once, but the windows are checked only after the
        // pending deletions have been carried out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(OVGraphArrayController::windowControllers().isEmpty());
    }

    // QtTest calls this after the last test, so it also picks up graphs left by a test that
    // returned early.
    void cleanupTestCase()
    {
        close_everything();
        // The later units draw on the one built-in graph again.
        gw_window = gw_window_t{};
    }
};

// Needs a QApplication that the caller has already made, since the tests create widgets. The
// result is 0 when all tests pass and nonzero otherwise.
int run_graphwindow_units(int argc, char** argv)
{
    GraphWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "graphwindow_qtest.moc"

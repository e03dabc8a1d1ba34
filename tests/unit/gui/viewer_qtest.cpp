// The Viewer windows below what a script reaches: the registry's order,
// drops and tear-offs, a tab that is no view, closing while a page loads,
// the link menus and what outlives a closed tab; the Log submenu's
// messages; and the graph list's thumbnail cell.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cstring>
#include <memory>

#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_pump.h"
#include "gui/main/text_window_view.h"
#include "gui/main/viewer_registry.h"
#include "gui/main/viewer_window.h"
#include "gui/shell/graph_thumbnail_cell.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_log_menu.h"
#include "gui_units.h"
#include "help/log.h"
#include "help/rendered_lines.h"
#include "help/viewer_file.h"
#include "help/text_port.h"
#include "help/text_window.h"
#include "help/viewer/view_windows.h"

namespace {

void set_entry(viewtbdf& t, int list, int i, const char* name, const char* target)
{
    strncpy(t.name[list][i], name, VIEW_LIST_NAME - 1);
    strncpy(t.target[list][i], target, VIEW_LIST_TARGET - 1);
}

// A Viewer record with a view in a tab (a new window when asked).
wininfodf* open_viewer(bool new_window)
{
    wininfodf* w = view_new();
    if (!w) return nullptr;
    ov_viewer_open(w, new_window ? 1 : 0);
    return w;
}

OVTextWindowView* view_of(wininfodf* w) { return reinterpret_cast<OVTextWindowView*>(w->view); }

// Every Viewer closed, and their windows gone.
void close_all_viewers()
{
    view_close_named("_all");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The widgets that were painted while it watched.
class PaintCounter : public QObject {
public:
    QSet<QObject*> painted;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) painted.insert(o);
        return false;
    }
};

}  // namespace

class ViewerTest : public QObject {
    Q_OBJECT
    textwin_port* saved_ = nullptr;

private slots:
    void initTestCase() { saved_ = textwin_port_set(ov_textwin_port()); }
    void cleanupTestCase() { textwin_port_set(saved_); }
    void init() { kit_alerts_take(); }
    void cleanup() { close_all_viewers(); }

    // A new view goes second in the list while another exists, and to the
    // front when its tab is selected; tabs open in the front window.
    void newViewsGoSecondUntilSelected()
    {
        wininfodf* a = open_viewer(false);
        wininfodf* b = open_viewer(false);
        QVERIFY(a && b);
        QCOMPARE(OVViewerArrayController::windowControllers().size(), 1);
        QCOMPARE(OVViewerArrayController::viewers(), QList<OVTextWindowView*>({view_of(a), view_of(b)}));
        OVViewerWindowController* c = OVViewerArrayController::windowControllers().front();
        c->selectTabOf(view_of(b));
        QCOMPARE(OVViewerArrayController::viewers().front(), view_of(b));
        QCOMPARE(c->selectedWinInfo(), b);
    }

    // A drop is taken only by a Viewer window; dragging the last tab out of
    // a window closes it; a tab dropped outside every window opens one
    // under the drop point; a window's only tab cannot be torn off.
    void dropsAndTearOffs()
    {
        wininfodf* a = open_viewer(false);
        wininfodf* b = open_viewer(true);
        QList<OVViewerWindowController*>& all = OVViewerArrayController::windowControllers();
        QCOMPARE(all.size(), 2);
        OVViewerWindowController* second = all.front();
        OVViewerWindowController* first = all.back();
        OVViewerArrayController* reg = OVViewerArrayController::sharedInstance();
        QWidget other;
        QVERIFY(!reg->validateDrop(&other));
        QVERIFY(reg->validateDrop(first->window()));

        reg->dropTab(second, 0, first);
        QCOMPARE(all.size(), 1);
        QCOMPARE(first->tabCount(), 2);
        QCOMPARE(first->selectedWinInfo(), b);
        QVERIFY(!second->window()->isVisible());

        const QPoint drop(300, 240);
        OVViewerWindowController* torn = reg->tearOffTab(first, first->tabBar()->indexOfIdentifier(view_of(a)), drop);
        QVERIFY(torn);
        QCOMPARE(all.size(), 2);
        QCOMPARE(torn->selectedWinInfo(), a);
        QCOMPARE(first->tabCount(), 1);
        QCOMPARE(torn->window()->pos() + torn->tabBar()->mapTo(torn->window(), QPoint(0, 0)), drop);
        QVERIFY(!reg->tearOffTab(torn, 0, drop));
        QCOMPARE(torn->tabCount(), 1);
    }

    // A tab whose identifier is no text view says so, and nothing changes.
    void aTabThatIsNoViewIsAnError()
    {
        wininfodf* a = open_viewer(false);
        OVViewerWindowController* c = OVViewerArrayController::windowControllers().front();
        QObject stranger;
        const int i = c->tabBar()->addTab(QStringLiteral("stranger"));
        c->tabBar()->setIdentifier(i, &stranger);
        kit_answer_queue("0", false);
        OVViewerArrayController::sharedInstance()->didSelectTab(c->tabBar(), i);
        c->tabBar()->removeTab(i);
        QCOMPARE(kit_alerts_take(),
                 std::vector<std::string>({"critical|Unexpected Error!|Please contact Technical Support.|BTN_OK -> 0"}));
        QCOMPARE(OVViewerArrayController::viewers().front(), view_of(a));
    }

    // While a page loads a tab refuses to close; afterwards closing it
    // destroys its record, which takes the tab away.
    void closingATabWaitsForTheLoad()
    {
        open_viewer(false);
        wininfodf* b = open_viewer(false);
        OVViewerWindowController* c = OVViewerArrayController::windowControllers().front();
        const int i = c->tabBar()->indexOfIdentifier(view_of(b));
        OVViewerArrayController* reg = OVViewerArrayController::sharedInstance();
        view_request_active = true;
        QVERIFY(!reg->shouldCloseTab(c->tabBar(), i));
        view_request_active = false;
        QCOMPARE(c->tabCount(), 2);
        QVERIFY(!reg->shouldCloseTab(c->tabBar(), i));
        QCOMPARE(c->tabCount(), 1);
        QCOMPARE(OVViewerArrayController::viewers().size(), 1);
    }

    // "--" is a separator; an empty list leaves its button disabled; an
    // item keeps its own copy of the command, so that choosing it after the
    // page changed runs what it showed.
    void linkMenus()
    {
        viewtbdf t;
        t.count[VIEW_LIST_ALSOSEE] = 3;
        set_entry(t, VIEW_LIST_ALSOSEE, 0, "[R] regress", "help regress");
        set_entry(t, VIEW_LIST_ALSOSEE, 1, "", "--");
        set_entry(t, VIEW_LIST_ALSOSEE, 2, "Manual", "mansection R regress");
        QMenu menu;
        QToolButton button;
        QByteArray chosen;
        const auto take = [&chosen](const QByteArray& c) { chosen = c; };
        viewer_fill_link_menu(&menu, &button, t, VIEW_LIST_ALSOSEE, take);
        const QList<QAction*> items = menu.actions();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), QStringLiteral("[R] regress"));
        QVERIFY(items[1]->isSeparator());
        QCOMPARE(items[2]->text(), QStringLiteral("Manual"));
        QVERIFY(button.isEnabled());

        memset(&t, 0, sizeof t);
        items[2]->trigger();
        QCOMPARE(chosen, QByteArray("mansection R regress"));

        viewer_fill_link_menu(&menu, &button, t, VIEW_LIST_DIALOG, take);
        QVERIFY(menu.actions().isEmpty());
        QVERIFY(!button.isEnabled());
    }

    // A re-layout queued by a resize is keyed by its record and goes with
    // it: a tab closed before the queue runs leaves nothing to run.
    void aClosedTabTakesItsPendingRefresh()
    {
        wininfodf* a = open_viewer(false);
        OVViewerWindowController* c = OVViewerArrayController::windowControllers().front();
        c->window()->resize(c->window()->size() + QSize(30, 30));
        c->windowDidResize();
        QVERIFY(kit_delay_pending(a, "wh_safe_refresh"));
        view_destroy(a);
        QVERIFY(!kit_delay_pending(a, "wh_safe_refresh"));
        QCOMPARE(OVViewerArrayController::windowControllers().size(), 0);
    }

    // A page taller than any widget may be still scrolls to its last line:
    // the view covers what is in sight and draws the rows under it.
    void aVeryLongPageScrollsToItsEnd()
    {
        wininfodf* w = open_viewer(false);
        OVTextWindowView* v = view_of(w);
        // 100,000 rows of more than 200 pixels: over 20 million pixels.
        w->linegap = 200;
        win_reset_font(w);
        w->buf = view_lf_new(WIN_PAGE_LINE_MAX);
        w->filebuf = 1;
        const rendered_lines row("a row\n"), last("the last row\n");
        for (int i = 0; i < 100000; ++i) win_store_line(w, row[0], out_get16(row[0] + OUT_REC_TOTAL), false);
        w->nlines = win_store_line(w, last[0], out_get16(last[0] + OUT_REC_TOTAL), false);
        QCOMPARE(w->nlines, 100001);
        v->setupDocumentBounds();
        v->scrollEnd();
        QCOMPARE(v->scriptLines().back(), QStringLiteral("the last row"));
        QVERIFY(v->height() <= v->scrollView()->viewport()->height());
    }

    // A window's frame is kept for the next one, which opens a step down
    // and right; the factory settings forget it and give the default size.
    void framesAreKeptAndReset()
    {
        open_viewer(false);
        OVViewerWindowController* first = OVViewerArrayController::windowControllers().front();
        first->window()->setGeometry(40, 50, 700, 500);
        first->saveFrame();
        QCOMPARE(kit_pref_text("NSWindow Frame Viewer"), std::string("40 50 700 500"));
        open_viewer(true);
        OVViewerWindowController* second = OVViewerArrayController::windowControllers().front();
        QVERIFY(second != first);
        QCOMPARE(second->window()->size(), QSize(700, 500));
        QCOMPARE(second->window()->pos(), first->window()->pos() + QPoint(22, 22));
        OVViewerWindowController::applyWindowSettings(true);
        QCOMPARE(kit_pref_text("NSWindow Frame Viewer"), std::string());
        QCOMPARE(first->window()->size(), OVViewerArrayController::pageSize() + QSize(16, 120));
        QCOMPARE(first->window()->pos(), second->window()->pos() + QPoint(22, 22));
    }

    // The toolbar keeps its arrangement under its own key: unknown and
    // repeated items are left out, the customisation menu offers all but the
    // command field, a new window takes the stored list, and the factory
    // settings give the default items back.
    void toolbarItemsAreKeptAndCustomised()
    {
        kit_pref_remove("Viewer TB Item Identifiers");
        open_viewer(false);
        OVViewerWindowController* c = OVViewerArrayController::windowControllers().front();
        QCOMPARE(c->toolbarItemIdentifiers(), OVViewerWindowController::toolbarDefaultItemIdentifiers());
        c->setToolbarItemIdentifiers({"Back", "Separator", "Nonsense", "Back", "Separator", "Entry"});
        QCOMPARE(c->toolbarItemIdentifiers(), (QStringList{"Back", "Separator", "Separator", "Entry"}));
        QCOMPARE(kit_pref_text("Viewer TB Item Identifiers"), std::string("Back,Separator,Separator,Entry"));
        QCOMPARE(kit_pref_text("TB Item Identifiers"), std::string());  // the main window's stays apart
        // An item off the toolbar keeps its field and its keys.
        auto* bar = c->window()->findChild<QToolBar*>("Viewer Toolbar");
        const auto on_bar = [bar](QWidget* field) {
            for (QAction* a : bar->actions())
                if (auto* wa = qobject_cast<QWidgetAction*>(a); wa && wa->defaultWidget() == field) return true;
            return false;
        };
        QVERIFY(on_bar(c->keyedithwnd()));
        QVERIFY(!on_bar(c->searchField()));
        QVERIFY(c->searchField());
        QVERIFY(c->action("showFindPanelAction"));

        QMenu menu;
        c->customizeMenu(&menu);
        QVERIFY(!menu.findChild<QAction*>("customize/Entry"));
        QVERIFY(menu.findChild<QAction*>("customize/Back")->isChecked());
        QAction* search = menu.findChild<QAction*>("customize/Search");
        QVERIFY(search && !search->isChecked());
        search->trigger();
        QCOMPARE(c->toolbarItemIdentifiers().last(), QString("Search"));
        QVERIFY(on_bar(c->searchField()));
        menu.findChild<QAction*>("customize/Back")->trigger();
        QVERIFY(!c->toolbarItemIdentifiers().contains("Back"));

        open_viewer(true);
        OVViewerWindowController* second = OVViewerArrayController::windowControllers().front();
        QVERIFY(second != c);
        QCOMPARE(second->toolbarItemIdentifiers(), c->toolbarItemIdentifiers());
        // A stored list of nothing known is no list.
        kit_pref_set_text("Viewer TB Item Identifiers", "x,y");
        open_viewer(true);
        QCOMPARE(OVViewerArrayController::windowControllers().front()->toolbarItemIdentifiers(),
                 OVViewerWindowController::toolbarDefaultItemIdentifiers());
        kit_pref_set_text("Viewer TB Item Identifiers", "Back");
        OVViewerWindowController::applyWindowSettings(true);
        QCOMPARE(kit_pref_text("Viewer TB Item Identifiers"), std::string());
        QCOMPARE(c->toolbarItemIdentifiers(), OVViewerWindowController::toolbarDefaultItemIdentifiers());
        QCOMPARE(second->toolbarItemIdentifiers(), OVViewerWindowController::toolbarDefaultItemIdentifiers());
    }

    // Close All Viewers is offered only while a Viewer is open, and closes
    // every one of them, in every window.
    void closeAllViewersFollowsTheViewers()
    {
        OVAppDelegate* d = OVAppDelegate::sharedInstance();
        QVERIFY(d);
        QAction item;
        item.setObjectName("closeAllViewersAction");
        QVERIFY(!d->validateMenuItem(&item));
        open_viewer(false);
        open_viewer(true);
        QVERIFY(d->validateMenuItem(&item));
        view_close_named("_all");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(OVViewerArrayController::windowControllers().isEmpty());
        QVERIFY(!d->validateMenuItem(&item));
    }

    // Turning smoothing off draws every page anew in unsmoothed faces,
    // whose advance stays what it was.
    void antialiasingRedrawsEveryPage()
    {
        kit_pref_set_bool("antialias", true);
        wininfodf* a = open_viewer(false);
        wininfodf* b = open_viewer(true);
        QVERIFY(a && b);
        for (OVViewerWindowController* c : OVViewerArrayController::windowControllers()) c->window()->show();
        QCoreApplication::processEvents();
        const int advance = view_of(a)->advance();
        QCOMPARE(view_of(a)->textFont().styleStrategy(), QFont::PreferAntialias);
        PaintCounter paints;
        view_of(a)->installEventFilter(&paints);
        view_of(b)->installEventFilter(&paints);
        kit_pref_set_bool("antialias", false);
        QCoreApplication::processEvents();
        for (wininfodf* w : {a, b}) {
            QCOMPARE(view_of(w)->textFont().styleStrategy(), QFont::NoAntialias);
            QVERIFY(paints.painted.contains(view_of(w)));
        }
        QCOMPARE(view_of(a)->advance(), advance);
        kit_pref_set_bool("antialias", true);
    }

    // The Log items that do not fit the log's state each give their own
    // message and submit nothing.
    void logMessagesFollowTheState()
    {
        log_rec* r = log_unnamed();
        const log_rec saved = *r;
        r->fd = 99;
        struct {
            bool on;
            void (*action)();
            const char* message;
        } const cases[] = {
            {false, OVLogMenuDelegate::logSuspend, "LOG_MSGBOX_ALREADY_SUSPENDED"},
            {true, OVLogMenuDelegate::logResume, "LOG_MSGBOX_LOGGING_NOT_SUSPENDED"},
            {true, OVLogMenuDelegate::logBegin, "LOG_MSGBOX_LOGGING_ALREADY_ON"},
        };
        for (const auto& c : cases) {
            r->on = c.on ? 1 : 0;
            kit_answer_queue("0", false);
            c.action();
            QCOMPARE(kit_alerts_take(), std::vector<std::string>({std::string("critical|") + c.message + "||BTN_OK -> 0"}));
        }
        *r = saved;
        kit_answer_queue("0", false);
        OVLogMenuDelegate::logClose();
        QCOMPARE(kit_alerts_take(), std::vector<std::string>({"critical|LOG_MSGBOX_NO_LOG_TO_CLOSE||BTN_OK -> 0"}));
    }
};

namespace {

struct fading : OVGraphCellDataDelegate {
    bool disabledForCell(const OVGraphImageTextCell*, const QVariantMap& d) const override
    {
        return d.value("title").toString() == "faded";
    }
};

QImage thumbnail()
{
    QImage img(90, 60, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 245));
    QPainter p(&img);
    p.setPen(QPen(QColor(30, 90, 160), 3));
    p.drawLine(8, 50, 30, 28);
    p.drawLine(30, 28, 52, 36);
    p.drawLine(52, 36, 82, 10);
    return img;
}

QVariantMap entry(const QString& title, bool image, bool close_hidden, QObject* tab = nullptr)
{
    QVariantMap d{{"title", title}, {"isCloseHidden", close_hidden}, {"tabViewItem", QVariant::fromValue(tab)}};
    if (image) d.insert("image", thumbnail());
    return d;
}

}  // namespace

class GraphCellTest : public QObject {
    Q_OBJECT
private slots:
    // What a row is drawn with, by its data.
    void plans()
    {
        fading f;
        OVGraphImageTextCell cell;
        cell.setDataDelegate(&f);
        struct {
            QVariantMap data;
            QString text;
            bool oblique, placeholder, close;
            double opacity, shadow;
        } const cases[] = {
            {entry("", false, false), "Unnamed", true, true, false, 1, 0.25},
            {entry("Graph", true, false), "Graph", false, false, true, 1, 0.25},
            {entry("Graph", true, true), "Graph", false, false, false, 1, 0.25},
            {entry("faded", true, false), "faded", false, false, true, 0.75, 0.15},
        };
        for (const auto& c : cases) {
            const OVGraphImageTextCell::plan p = cell.paintPlan(c.data, false);
            QCOMPARE(p.text, c.text);
            QCOMPARE(p.oblique, c.oblique);
            QCOMPARE(p.placeholder, c.placeholder);
            QCOMPARE(p.shade, !c.placeholder);
            QCOMPARE(p.shadow, !c.placeholder);
            QCOMPARE(p.close_button, c.close);
            QCOMPARE(p.opacity, c.opacity);
            QCOMPARE(p.shadow_alpha, c.shadow);
        }
        QCOMPARE(cell.paintPlan(entry("Graph", true, false), true).frame_alpha, 0.2);
    }

    // The thumbnail is the largest square over the label; the button sits
    // on its top-left corner.
    void geometry()
    {
        OVGraphImageTextCell cell;
        const QRect frame(0, 0, 140, 150);
        QRectF text, img;
        double radius = 0;
        cell.getRects(frame, &text, &radius, &img, "Graph");
        QCOMPARE(img.width(), img.height());
        QVERIFY(img.bottom() <= text.top() + 1);
        QVERIFY(img.left() >= 6 && img.right() <= 134);
        QCOMPARE(radius, text.height() / 2);
        QCOMPARE(cell.buttonRectFromCellRect(frame, "Graph"), QRectF(img.topLeft() - QPointF(8, 8), QSizeF(20, 20)));
        QVERIFY(cell.expansionFrame(frame, "Graph").isNull());
        QVERIFY(!cell.expansionFrame(frame, QString(40, 'W')).isNull());
    }

    // A click on the close button closes its tab; pressing it and letting
    // go elsewhere closes nothing.
    void closeButton()
    {
        QListWidget list;
        list.resize(160, 340);
        auto* cell = new OVGraphImageTextCell(&list);
        list.setItemDelegate(cell);
        QObject tab;
        auto* item = new QListWidgetItem(&list);
        item->setData(Qt::UserRole, entry("Graph", true, false, &tab));
        item->setSizeHint(QSize(140, 150));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QObject* closed = nullptr;
        cell->performCloseTabViewItem = [&closed](QObject* t) { closed = t; };
        const QRect frame = list.visualItemRect(item);
        const QPoint on = cell->buttonRectFromCellRect(frame, "Graph").center().toPoint();
        const QPoint off = frame.center() + QPoint(0, 40);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, on);
        QTest::mouseMove(list.viewport(), off);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, off);
        QCOMPARE(closed, nullptr);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, on);
        QCOMPARE(closed, &tab);
    }

    // The picture a reviewer looks at: a hovered entry with its button, a
    // selected one, a disabled one and one without a thumbnail or a name.
    void shot()
    {
        QListWidget list;
        list.setObjectName("graphList");
        list.resize(150, 640);
        fading f;
        auto* cell = new OVGraphImageTextCell(&list);
        cell->setDataDelegate(&f);
        list.setItemDelegate(cell);
        for (const QVariantMap& d : {entry("Graph", true, false), entry("scatter", true, true), entry("faded", true, true),
                                     entry("", false, true)}) {
            auto* item = new QListWidgetItem(&list);
            item->setData(Qt::UserRole, d);
            item->setSizeHint(QSize(140, 150));
        }
        list.item(1)->setSelected(true);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QPixmap shot = list.grab();
        QVERIFY(!shot.isNull());
        if (const char* dir = getenv("ORVEL_SHOTS"); dir && *dir)
            QVERIFY(shot.save(QDir(QString::fromUtf8(dir)).filePath("graph-thumbnail-cells.png"), "PNG"));
    }
};

int run_viewer_units(int argc, char** argv)
{
    int failed = 0;
    {
        ViewerTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    {
        GraphCellTest t;
        failed += QTest::qExec(&t, argc, argv);
    }
    return failed;
}

#include "viewer_qtest.moc"

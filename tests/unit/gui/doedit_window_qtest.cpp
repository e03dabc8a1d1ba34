// The script editor's windows: where a new document goes (a tab of the
// first window, its own window, or the fresh untitled tab it takes over),
// tabs carried to another window or torn off into a new one, the split
// divider's dimple and the placard over a view's scroller.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_project_hook.h"
#include "gui/doedit/doedit_split.h"
#include "gui/doedit/doedit_tabs.h"
#include "gui/doedit/doedit_view.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_pump.h"
#include "gui_units.h"

class DoEditWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_{QDir::tempPath() + "/docwin-XXXXXX"};
    OVDocumentController controller_;

    QString file(const char* name, const QByteArray& bytes) const
    {
        const QString p = dir_.path() + "/" + name;
        QFile f(p);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return p;
    }
    static QStringList tabs(OVDoEditWindowController* c) { return c->tabBar()->scriptLines(); }
    static void closeAll()
    {
        for (OVDoEditWindowController* c : OVDoEditWindowController::all()) c->destroyAllDocuments();
        kit_drain(false, false);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        OVDoEditDocument::displayDocument = OVDoEditWindowController::displayDocument;
        kit_pref_remove("doeditOpenTabbed");
        kit_pref_remove("doeditMultipleTabsWarning");
    }
    void cleanup()
    {
        closeAll();
        OVDoEditDocument::displayDocument = nullptr;
    }

    void documentsOpenAsTabsOrWindows()
    {
        const QString a = file("a.do", "display 1\n"), b = file("b.do", "display 2\n");
        // A file takes over the fresh untitled tab instead of adding one.
        doed_open_path(nullptr);
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{1});
        doed_open_path(a.toUtf8().constData());
        OVDoEditWindowController* w = OVDoEditWindowController::all().front();
        QCOMPARE(tabs(w), QStringList{"[x] a.do"});
        QCOMPARE(w->textView()->text(), QStringLiteral("display 1\n"));
        // An edited untitled tab stays; the file comes beside it.
        doed_open_path(nullptr);
        w->textView()->insertText("x");
        doed_open_path(b.toUtf8().constData());
        QCOMPARE(tabs(w), (QStringList{"a.do", "FN_UNTITLED_NUMBERED_FMT 1*", "[x] b.do"}));
        // The open file comes forward instead of opening twice.
        doed_open_path(a.toUtf8().constData());
        QCOMPARE(tabs(w), (QStringList{"[x] a.do", "FN_UNTITLED_NUMBERED_FMT 1*", "b.do"}));
        // Not tabbed: a window each, the newest first in the list.
        kit_pref_set_bool("doeditOpenTabbed", false);
        doed_open_path(nullptr);
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{2});
        QCOMPARE(tabs(OVDoEditWindowController::all().front()), QStringList{"[x] FN_UNTITLED_NUMBERED_FMT 2"});
        QCOMPARE(tabs(w).size(), 3);
    }

    void tabsTravelAndTearOff()
    {
        kit_pref_set_bool("doeditOpenTabbed", false);
        doed_open_path(file("a.do", "a\n").toUtf8().constData());
        OVDoEditWindowController* from = OVDoEditWindowController::all().front();
        kit_pref_set_bool("doeditOpenTabbed", true);
        doed_open_path(file("b.do", "b\n").toUtf8().constData());
        kit_pref_set_bool("doeditOpenTabbed", false);
        doed_open_path(file("c.do", "c\n").toUtf8().constData());
        OVDoEditWindowController* to = OVDoEditWindowController::all().front();
        QVERIFY(to != from);
        QCOMPARE(tabs(from), (QStringList{"a.do", "[x] b.do"}));
        // A dropped tab joins the other window with its text and views.
        to->acceptDrop(from, 1);
        QCOMPARE(tabs(from), QStringList{"[x] a.do"});
        QCOMPARE(tabs(to), (QStringList{"c.do", "[x] b.do"}));
        QCOMPARE(to->textView()->text(), QStringLiteral("b\n"));
        // Torn off, a tab gets a window of its own; a window's only tab stays.
        OVDoEditWindowController::tearOffTab(to, 0, QPoint(50, 50));
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{3});
        QCOMPARE(tabs(OVDoEditWindowController::all().front()), QStringList{"[x] c.do"});
        OVDoEditWindowController::tearOffTab(from, 0, QPoint(50, 50));
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{3});
        // A window whose last tab was carried away leaves the list.
        OVDoEditWindowController* solo = OVDoEditWindowController::all().front();
        from->acceptDrop(solo, 0);
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{2});
        QCOMPARE(tabs(from), (QStringList{"a.do", "[x] c.do"}));
    }

    void carryingAwayTheLastTabAsksTheWindowsProjectFirst()
    {
        // A stand-in pane whose project always has something to ask about;
        // its answer is given by the test.
        static std::function<void(bool)> pending;
        static int asked = 0;
        asked = 0;
        const doedit_project_hooks_t saved = doedit_project_hooks;
        doedit_project_hooks.make_pane = [](OVDoEditWindowController*) { return new QWidget; };
        doedit_project_hooks.close_for_window = [](QWidget*, std::function<void(bool)> reply) {
            ++asked;
            pending = std::move(reply);
            return false;
        };
        kit_pref_set_bool("doeditOpenTabbed", false);
        doed_open_path(file("a.do", "a\n").toUtf8().constData());
        OVDoEditWindowController* from = OVDoEditWindowController::all().front();
        doed_open_path(file("b.do", "b\n").toUtf8().constData());
        OVDoEditWindowController* to = OVDoEditWindowController::all().front();
        QVERIFY(to != from);
        // Cancel: the tab, its window and the project stay.
        to->acceptDrop(from, 0);
        QCOMPARE(asked, 1);
        QCOMPARE(tabs(from), QStringList{"[x] a.do"});
        pending(false);
        QCOMPARE(tabs(from), QStringList{"[x] a.do"});
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{2});
        // Allowed: the tab moves and its old window goes.
        to->acceptDrop(from, 0);
        QCOMPARE(asked, 2);
        pending(true);
        QCOMPARE(OVDoEditWindowController::all().size(), size_t{1});
        QCOMPARE(tabs(to), (QStringList{"b.do", "[x] a.do"}));
        // With a tab left behind nothing needs asking.
        to->acceptDrop(OVDoEditWindowController::all().front(), 0);
        QCOMPARE(asked, 2);
        pending = nullptr;
        doedit_project_hooks = saved;
    }

    void splitSharesTheTextAndTheSecondViewGoes()
    {
        doed_open_path(nullptr);
        OVDoEditWindowController* w = OVDoEditWindowController::all().front();
        OVDoEditPage* p = w->page();
        p->textView()->insertText("abc");
        w->toggleSplitView();
        QCOMPARE(p->textViews().size(), 2);
        OVDoEditView* second = p->textViews()[1];
        second->insertText("Z");
        QCOMPARE(p->textViews()[0]->text(), second->text());
        // A third split does not happen: the primary view's button closes it.
        p->toggleSplitView(qobject_cast<QToolButton*>(second->splitButton()));
        QCOMPARE(p->textViews().size(), 1);
        QVERIFY(p->textView() != second);
        QCOMPARE(p->textView()->text(), QStringLiteral("abcZ"));
    }

    void theToolbarAndMenusRunTheSelectedScript()
    {
        std::vector<std::pair<std::string, QByteArray>> sent;
        const auto pane = OVDoEditDocument::submitCommand;
        OVDoEditDocument::submitCommand = [&sent](const QString& path, const char* word) {
            QFile f(path);
            sent.emplace_back(word, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
            return 1;
        };
        doed_open_path(nullptr);
        OVDoEditWindowController* w = OVDoEditWindowController::all().front();
        QVERIFY(!w->validateAction(w->toolbarItem("Do")));  // nothing to run yet
        w->textView()->insertText("display 1\ndisplay 2");
        QVERIFY(w->validateAction(w->toolbarItem("Do")));
        w->toolbarItem("Do")->trigger();
        QCOMPARE(tabs(w), QStringList{"[x] FN_UNTITLED_NUMBERED_FMT 1* (processing)"});
        kit_post("OVOrvelNotBusyNotification");
        QCOMPARE(tabs(w), QStringList{"[x] FN_UNTITLED_NUMBERED_FMT 1*"});
        w->toolbarItem("Run")->trigger();
        // The window's Do-to-end from the caret's line.
        w->textView()->setSelectedRange({10, 0});
        for (QAction* a : w->window()->actions())
            if (a->objectName() == "doOrRun" && a->data().toInt() == 2) a->trigger();
        QCOMPARE(sent.size(), size_t{3});
        QCOMPARE(sent[0], (std::pair<std::string, QByteArray>{"do", "display 1\ndisplay 2\n"}));
        QCOMPARE(sent[1].first, std::string("run"));
        QCOMPARE(sent[2], (std::pair<std::string, QByteArray>{"do", "display 2\n"}));
        OVDoEditDocument::submitCommand = pane;
    }

    void theFrameIsKeptAndTheSettingsPlaceTheWindows()
    {
        kit_pref_set_text("NSWindow Frame Do-file Editor", "40 50 500 400");
        kit_pref_set_text("Do-file Editor Toolbar", "Run,Do");
        kit_pref_set_bool("doeditOpenTabbed", false);
        doed_open_path(nullptr);
        doed_open_path(nullptr);
        OVDoEditWindowController* second = OVDoEditWindowController::all().front();
        QCOMPARE(second->window()->geometry(), QRect(40, 50, 500, 400));
        QCOMPARE(second->toolbarItemIdentifiers(), (QStringList{"Run", "Do"}));
        // Kept frames: each window a step from the one before.
        OVDoEditWindowController::applyWindowSettings(false);
        OVDoEditWindowController* first = OVDoEditWindowController::all().back();
        QCOMPARE(second->window()->pos() + QPoint(22, 22), first->window()->pos());
        QCOMPARE(first->window()->size(), QSize(500, 400));
        // The factory settings: the default size and toolbar, nothing kept.
        OVDoEditWindowController::applyWindowSettings(true);
        QCOMPARE(first->window()->size(), QSize(889, 600));
        QCOMPARE(first->toolbarItemIdentifiers(), OVDoEditWindowController::toolbarDefaultItemIdentifiers());
        QCOMPARE(kit_pref_text("NSWindow Frame Do-file Editor"), std::string());
        // A window moved by the user keeps its frame for the next one.
        first->window()->setGeometry(60, 70, 600, 300);
        QCOMPARE(kit_pref_text("NSWindow Frame Do-file Editor"), std::string("60 70 600 300"));
        kit_pref_remove("NSWindow Frame Do-file Editor");
        kit_pref_remove("Do-file Editor Toolbar");
    }

    void dimpleSitsOnWholePixelsButNearlyWholeOnes_data()
    {
        QTest::addColumn<QRectF>("divider");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QPointF>("at");
        // y = round(8 / 2 - 2) + 8.995 = 10.995: 0.995 is kept.
        QTest::newRow("fraction kept") << QRectF(0, 8.995, 100, 8) << qreal(1) << QPointF(48, 10.995);
        QTest::newRow("fraction dropped") << QRectF(0, 8.5, 100, 8) << qreal(1) << QPointF(48, 10);
        QTest::newRow("x rounded down") << QRectF(0.7, 0, 101, 8) << qreal(1) << QPointF(49, 2);
        QTest::newRow("device pixels") << QRectF(0, 8.25, 100, 8) << qreal(2) << QPointF(48, 10);
    }
    void dimpleSitsOnWholePixelsButNearlyWholeOnes()
    {
        QFETCH(QRectF, divider);
        QFETCH(qreal, ratio);
        QFETCH(QPointF, at);
        const QRectF r = doedit_dimple_rect(divider, ratio);
        QCOMPARE(r.topLeft(), at);
        QCOMPARE(r.size(), QSizeF(4, 4));
    }

    void placardTakesTheTopOfTheScroller()
    {
        QPlainTextEdit area;
        area.resize(200, 200);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.show();
        OVDoEditPlacardScrollView scroll(&area);
        auto* first = new QWidget;
        first->setFixedHeight(12);
        scroll.setPlacard(first);
        area.resize(201, 200);
        QApplication::processEvents();
        QCOMPARE(area.scrollBarWidgets(Qt::AlignTop), QWidgetList{first});
        QVERIFY(first->geometry().bottom() < area.verticalScrollBar()->geometry().top() + 1);
        // A new placard replaces the old one; none leaves the scroller alone.
        auto* second = new QWidget;
        scroll.setPlacard(second);
        QCOMPARE(area.scrollBarWidgets(Qt::AlignTop), QWidgetList{second});
        scroll.setPlacard(nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(area.scrollBarWidgets(Qt::AlignTop).isEmpty());
    }
};

int run_doedit_window_units(int argc, char** argv)
{
    DoEditWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "doedit_window_qtest.moc"

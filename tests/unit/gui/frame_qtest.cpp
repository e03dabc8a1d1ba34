#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>
#include <QScreen>
#include <QTest>
#include <vector>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keywin.h"
#include "gui_units.h"

namespace {

constexpr const char* kKey = "NSWindow Frame Frame Probe";
bool held = false;

kit_frame_kind& probes()
{
    static kit_frame_kind kind(kKey, [] { return QSize(300, 200); }, [] { return held; });
    return kind;
}

// A document window of the probe kind: it keeps its frame as it moves and
// counts how often it became and stopped being the key window.
class probe_window : public OVFramedWindow {
public:
    probe_window() : OVFramedWindow("FrameProbe") {}
    int became = 0, resigned = 0;

protected:
    void frameChanged() override { probes().save(this); }
    void becameKey() override { ++became; }
    void resignedKey() override { ++resigned; }
};

QPoint centred(const QWidget* w, QSize size)
{
    return w->screen()->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        held = false;
        kit_pref_remove(kKey);
    }

    void aWindowKeepsItsFrameUnlessHiddenOrHeld()
    {
        probe_window w;
        QCOMPARE(w.objectName(), QStringLiteral("FrameProbe"));
        QVERIFY(w.acceptDrops());
        QVERIFY(!w.testAttribute(Qt::WA_DeleteOnClose));
        w.setGeometry(10, 20, 300, 200);
        QCOMPARE(kit_pref_text(kKey), std::string());  // hidden: nothing kept
        w.show();
        w.setGeometry(40, 50, 320, 240);
        QCOMPARE(kit_pref_text(kKey), std::string("40 50 320 240"));
        held = true;
        w.move(60, 70);
        QCOMPARE(kit_pref_text(kKey), std::string("40 50 320 240"));
        held = false;
        // A mode that resized the window keeps the size it goes back to.
        probes().save(&w, QSize(500, 400));
        const QPoint at = w.geometry().topLeft();  // the frame's border aside
        QCOMPARE(kit_pref_text(kKey), QStringLiteral("%1 %2 500 400").arg(at.x()).arg(at.y()).toStdString());
    }

    void theKeyWindowIsTold()
    {
        probe_window a, b;
        kit_bring_front(&a);
        QCOMPARE(QApplication::activeWindow(), &a);
        QVERIFY(a.became > 0);
        QCOMPARE(a.resigned, 0);
        kit_bring_front(&b);
        QVERIFY(a.resigned > 0);
        QVERIFY(b.became > 0);
    }

    // The key window that goes out of sight hands the keys to the one in
    // front of the rest, its small windows go with it and come back with
    // it, and only a route shows it again.
    void aWindowOutOfSightHoldsNoKeys()
    {
        kit_keywin_start();
        probe_window a, b, c;
        QWidget small;
        small.setWindowFlag(Qt::Tool);
        small.setProperty("servedWindow", QVariant::fromValue<QObject*>(&c));
        kit_bring_front(&a);
        kit_bring_front(&b);
        kit_bring_front(&c);
        small.show();
        kit_give_keys(&c);
        c.showMinimized();  // as the window manager's button does
        QCOMPARE(QApplication::activeWindow(), &b);
        QVERIFY(!small.isVisible());
        // Neither a raise nor the keys given maps it: a refresh leaves it.
        kit_raise(&c);
        kit_give_keys(&c);
        QVERIFY(c.isMinimized());
        QCOMPARE(QApplication::activeWindow(), &b);
        // Minimised under another: the keys go on down the order.
        b.showMinimized();
        QCOMPARE(QApplication::activeWindow(), &a);
        kit_bring_front(&c);
        QVERIFY(!c.isMinimized());
        QVERIFY(small.isVisible());
        QCOMPARE(QApplication::activeWindow(), &c);
        // A key window that closes: the one in front of the rest that shows
        // (b is still minimised), not the first Qt happens to list.
        kit_keywin_closing(&c);
        QCOMPARE(QApplication::activeWindow(), &a);
        // A window minimised while another holds the keys takes nothing.
        kit_bring_front(&b);
        a.showMinimized();
        QCOMPARE(QApplication::activeWindow(), &b);
    }

    void newWindowsTakeTheKeptFrameOrTheMiddleAndCascade()
    {
        probe_window a, b;
        probes().place(&a, true);
        QCOMPARE(a.size(), QSize(300, 200));
        QCOMPARE(a.pos(), centred(&a, a.size()));
        kit_pref_set_text(kKey, "40 50 320 240");
        probes().place(&b, true);
        QCOMPARE(b.geometry(), QRect(40, 50, 320, 240));
        // The first of the kind starts the cascade where it stands.
        probes().cascade(&a, true);
        probes().cascade(&b, false);
        QCOMPARE(b.pos(), a.pos() + QPoint(22, 22));
        // A frame that is not four numbers of at least 100 is no frame.
        for (const char* bad : {"40 50 x 240", "40 50 99 240", "40 50 320", "40 50 320 240 0"}) {
            kit_pref_set_text(kKey, bad);
            QVERIFY2(!probes().restore(&b), bad);
        }
    }

    void applyingSettingsLaysTheWindowsOutAgainWithoutKeepingTheirMoves()
    {
        probe_window a, b;
        a.show();
        b.show();
        const QList<QWidget*> windows{&a, &b};
        std::vector<int> before;
        std::vector<std::pair<int, bool>> after;
        kit_frame_kind::layout how;
        how.before = [&before](int i) { before.push_back(i); };
        how.after = [&after](int i, bool saved) { after.emplace_back(i, saved); };
        how.flush = true;
        kit_pref_set_text(kKey, "40 50 320 240");
        probes().apply(windows, false, how);
        QCOMPARE(a.geometry(), QRect(40, 50, 320, 240));
        QCOMPARE(b.pos(), a.pos() + QPoint(22, 22));
        QCOMPARE(b.size(), QSize(320, 240));
        QCOMPARE(before, (std::vector<int>{0, 1}));
        QCOMPARE(after, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
        QCOMPARE(kit_pref_text(kKey), std::string("40 50 320 240"));  // b's move was not the user's
        // The factory settings: the default size, the first in the middle,
        // nothing kept.
        after.clear();
        probes().apply(windows, true, how);
        QCOMPARE(a.size(), QSize(300, 200));
        QCOMPARE(a.pos(), centred(&a, a.size()));
        QCOMPARE(b.pos(), a.pos() + QPoint(22, 22));
        QCOMPARE(after, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}}));
        QCOMPARE(kit_pref_text(kKey), std::string());
        // With no frame kept, a kind that starts at the corner puts its
        // first window there; the next window of the kind steps on.
        how.at_origin = true;
        probes().apply(windows, false, how);
        QCOMPARE(a.geometry(), QRect(0, 0, 300, 200));
        QCOMPARE(b.pos(), a.pos() + QPoint(22, 22));
        probe_window c;
        probes().cascade(&c, false);
        QCOMPARE(c.pos(), a.pos() + QPoint(44, 44));
    }

    void theMainWindowsFormCarriesItsScreenAfterTheFrame()
    {
        QWidget w;
        kit_pref_set_text(kKey, "40 50 700 520 0 0 1920 1080 ");
        QVERIFY(!kit_restore_frame(&w, kKey));
        QVERIFY(kit_restore_frame(&w, kKey, QSize(200, 150), true));
        QCOMPARE(w.geometry(), QRect(40, 50, 700, 520));
        kit_pref_set_text(kKey, "1 2 199 400 ");
        QVERIFY(!kit_restore_frame(&w, kKey, QSize(200, 150), true));
        kit_pref_set_text(kKey, "1 2 300");
        QVERIFY(!kit_restore_frame(&w, kKey, QSize(200, 150), true));
    }

    void aNewWindowLeavesTheOtherWindowsBarsInSight()
    {
        // A window behind with a toolbar at its top and a line marked as a
        // bar at its bottom, 40 high, as the Command line is.
        QMainWindow behind;
        auto* tools = new QToolBar(&behind);
        tools->addAction(QStringLiteral("Go"));
        behind.addToolBar(tools);
        auto* middle = new QWidget(&behind);
        auto* layout = new QVBoxLayout(middle);
        layout->addStretch(1);
        auto* line = new QWidget(middle);
        line->setFixedHeight(40);
        layout->addWidget(line);
        behind.setCentralWidget(middle);
        kit_frame_mark_bar(line);
        behind.setGeometry(0, 0, 800, 600);
        behind.show();
        QVERIFY(QTest::qWaitForWindowExposed(&behind));
        const QList<QRect> bars = kit_frame_bars(&behind);
        QCOMPARE(bars.size(), 2);
        const QRect top = bars[0], bottom = bars[1];
        // The border the platform puts round the window behind: a new
        // window's frame takes the same, and its inside goes within it.
        const QRect g = behind.geometry(), f = behind.frameGeometry();
        const QMargins border(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
        const QPoint in(border.left(), border.top());
        const int below = top.bottom() + 1, between = bottom.top() - below - border.top() - border.bottom();
        const struct {
            const char* name;
            QRect asked;
            int least;
            QRect placed;  // the inside
        } cases[] = {
            // Over the toolbar: down the cascade to just below it.
            {"over the toolbar", QRect(20, 0, 400, 200), 0, QRect(QPoint(20, below) + in, QSize(400, 200))},
            // Clear of both: where it was put.
            {"clear", QRect(30, below + 50, 300, 100), 0, QRect(QPoint(30, below + 50) + in, QSize(300, 100))},
            // Too tall for the room between, and too wide to stand beside:
            // shortened to end above the line.
            {"too tall", QRect(0, 0, 400, 580), 100, QRect(QPoint(0, below) + in, QSize(400, between))},
            // Too tall to be shortened: beside the window behind, where the
            // screen has room.
            {"beside", QRect(700, 0, 300, 590), 590, QRect(QPoint(top.right() + 1, 0) + in, QSize(300, 590))},
        };
        for (const auto& c : cases) {
            QWidget w;
            w.setMinimumHeight(c.least);
            w.setGeometry(c.asked);
            kit_place_clear_of_bars(&w);
            const QRect frame = w.geometry().marginsAdded(border);
            QVERIFY2(!frame.intersects(top) && !frame.intersects(bottom), c.name);
            QVERIFY2(w.geometry() == c.placed, c.name);
        }
        // With no place that leaves its least height, the window stays where
        // it was put.
        QWidget tall;
        const QRect screen = behind.screen()->availableGeometry();
        tall.setMinimumHeight(bottom.top() - below);
        tall.setGeometry(0, 0, screen.width(), bottom.top() - below);
        const QRect asked = tall.geometry();
        kit_place_clear_of_bars(&tall);
        QCOMPARE(tall.geometry(), asked);
    }

    void aFirstFrameIsCentredAsTheSizeItWasGiven()
    {
        QWidget w;
        kit_default_frame(&w, QSize(400, 300));
        QCOMPARE(w.geometry(), QRect(centred(&w, QSize(400, 300)), QSize(400, 300)));
    }
};

int run_frame_units(int argc, char** argv)
{
    FrameTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "frame_qtest.moc"

// The window chrome: placards by their window's main state, the main
// window seen through tool windows, the clip view's surround, and the
// scroller's wheel hand-off.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

#include "gui/shell/widgets/clip_view.h"
#include "gui/shell/widgets/placard.h"
#include "gui/shell/widgets/scroller.h"
#include "gui/shell/widgets/widgets_window.h"
#include "widget_tests.h"

namespace {

struct placard_probe {
    int x, y, gray;
};

struct placard_case {
    const char* name;
    std::function<OVGradientPlacard*(QWidget*)> make;
    bool main;
    std::vector<placard_probe> probes;
};

// A 40 x 20 placard: rows 0 and 19 are the top and bottom edges.
std::vector<placard_case> placard_cases()
{
    auto plain = [](QWidget* p) -> OVGradientPlacard* { return new OVGradientPlacard(p); };
    auto gray = [](QWidget* p) -> OVGradientPlacard* { return new OVGrayPlacard(p); };
    auto bottom = [](QWidget* p) -> OVGradientPlacard* { return new OVWindowBottomView(p); };
    auto dark = [](QWidget* p) -> OVGradientPlacard* { return new OVWindowBottomViewDark(p); };
    return {
        // No bands: the gradient fills the whole placard, 242 at the top to
        // 217 at the bottom; flat 237 in a background window.
        {"plain main", plain, true, {{20, 0, 242}, {20, 19, 218}, {0, 10, 230}}},
        {"plain background", plain, false, {{20, 0, 237}, {20, 19, 237}}},
        // Outer band 106 all round, then 174 at the bottom and right, 198
        // at the top and left; 179 inside.
        {"gray main", gray, true,
         {{20, 19, 106}, {20, 18, 174}, {39, 10, 106}, {38, 10, 174}, {20, 0, 106}, {20, 1, 198}, {0, 10, 106},
          {1, 10, 198}, {20, 10, 179}, {39, 19, 106}}},
        {"gray background", gray, false,
         {{20, 19, 167}, {20, 18, 223}, {38, 10, 223}, {20, 1, 234}, {1, 10, 234}, {20, 10, 223}}},
        {"bottom main", bottom, true, {{20, 0, 176}, {20, 1, 242}, {20, 19, 218}, {0, 10, 230}}},
        {"bottom background", bottom, false, {{20, 0, 176}, {20, 1, 237}}},
        {"dark main", dark, true, {{20, 0, 130}, {20, 1, 226}, {20, 2, 211}, {20, 19, 177}}},
        {"dark background", dark, false, {{20, 0, 178}, {20, 1, 243}, {20, 2, 237}, {20, 19, 224}}},
    };
}

}  // namespace

class ChromeTest : public QObject {
    Q_OBJECT
private slots:
    void placardsDrawByTheirWindowsMainState()
    {
        for (const placard_case& c : placard_cases()) {
            QWidget home, other;
            home.setGeometry(10, 10, 100, 60);
            other.setGeometry(200, 10, 100, 60);
            OVGradientPlacard* placard = c.make(&home);
            placard->setGeometry(0, 0, 40, 20);
            home.show();
            other.show();
            QVERIFY2(widget_test_activate(c.main ? &home : &other), c.name);
            QCOMPARE(ov_window_is_main(placard), c.main);
            const QImage img = placard->grab().toImage();
            for (const placard_probe& p : c.probes) {
                const int g = widget_test_gray(img, p.x, p.y);
                const QByteArray what = QByteArray(c.name) + " at " + QByteArray::number(p.x) + "," +
                                        QByteArray::number(p.y) + ": " + QByteArray::number(g);
                QVERIFY2(std::abs(g - p.gray) <= 2, what.constData());
            }
        }
    }

    // A tool window in front leaves its owner the main window (it is not
    // main itself); a second plain window takes the main state away.
    void mainWindowLooksPastToolWindows()
    {
        QWidget owner;
        owner.setGeometry(10, 10, 100, 60);
        auto* tool = new QWidget(&owner, Qt::Tool);
        tool->setGeometry(20, 20, 40, 40);
        QWidget other;
        other.setGeometry(200, 10, 100, 60);
        owner.show();
        other.show();
        tool->show();
        QVERIFY(widget_test_activate(tool));
        QCOMPARE(ov_main_window(), &owner);
        QVERIFY(ov_window_is_main(&owner));
        QVERIFY(!ov_window_is_main(tool));
        QVERIFY(widget_test_activate(&other));
        QVERIFY(!ov_window_is_main(&owner));
        QVERIFY(ov_window_is_main(&other));
    }

    // Round a document smaller than the view: the blue-grey surround,
    // darker next to the document's edge, the document itself untouched.
    void clipViewPaintsRoundTheDocument()
    {
        OVClipView view;
        view.resize(200, 200);
        auto* doc = new QLabel;
        doc->setAutoFillBackground(true);
        QPalette pal = doc->palette();
        pal.setColor(QPalette::Window, Qt::white);
        doc->setPalette(pal);
        doc->setFixedSize(100, 100);
        view.setWidget(doc);
        view.show();
        QCoreApplication::processEvents();
        const QImage img = view.grab().toImage();
        QCOMPARE(img.pixelColor(5, 150), QColor(185, 190, 198));
        const QRect frame = doc->geometry();
        const QColor near = img.pixelColor(frame.left() - 1, frame.center().y());
        QVERIFY(near.red() < 185 - 30);
        QCOMPARE(img.pixelColor(frame.center()), QColor(Qt::white));
    }
};
OV_WIDGET_TEST(ChromeTest);

// A delegate that records the motion it is handed.
class WheelDelegate : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    double dx = 0, dy = 0;
    Q_INVOKABLE void scrollWheelWithDeltaX(double x, double y)
    {
        ++calls;
        dx = x;
        dy = y;
    }
};

namespace {
bool scroller_busy_now = false;
bool scroller_busy() { return scroller_busy_now; }

void scroller_wheel(OVScroller& s, QPoint angle)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(&s, &e);
}
}  // namespace

class ScrollerTest : public QObject {
    Q_OBJECT
private slots:
    // One wheel notch down and a quarter notch to the right: a vertical
    // bar passes it as it comes, a horizontal one swaps the axes, so that
    // the wheel scrolls sideways; the bar itself never moves.
    void wheelReachesTheDelegate()
    {
        struct {
            Qt::Orientation o;
            double dx, dy;
        } cases[] = {{Qt::Vertical, 0.25, -1.0}, {Qt::Horizontal, -1.0, 0.25}};
        for (const auto& c : cases) {
            OVScroller s(c.o);
            s.setRange(0, 100);
            WheelDelegate d;
            s.setScrollerDelegate(&d);
            scroller_wheel(s, QPoint(30, -120));
            QCOMPARE(d.calls, 1);
            QCOMPARE(d.dx, c.dx);
            QCOMPARE(d.dy, c.dy);
            QCOMPARE(s.value(), 0);
        }
    }

    void wheelIsDroppedWhileBusyOrWithoutDelegate()
    {
        OVScroller s(Qt::Vertical);
        s.setRange(0, 100);
        WheelDelegate d;
        s.setScrollerDelegate(&d);
        ov_widgets_set_busy_gate(scroller_busy);
        scroller_busy_now = true;
        scroller_wheel(s, QPoint(0, -120));
        scroller_busy_now = false;
        scroller_wheel(s, QPoint(0, -120));
        ov_widgets_set_busy_gate(nullptr);
        QCOMPARE(d.calls, 1);

        // A delegate that does not answer, and one that has gone.
        QObject mute;
        s.setScrollerDelegate(&mute);
        scroller_wheel(s, QPoint(0, -120));
        {
            auto gone = std::make_unique<WheelDelegate>();
            s.setScrollerDelegate(gone.get());
        }
        QVERIFY(!s.scrollerDelegate());
        scroller_wheel(s, QPoint(0, -120));
        QCOMPARE(s.value(), 0);
    }
};
OV_WIDGET_TEST(ScrollerTest);

#include "chrome_test.moc"

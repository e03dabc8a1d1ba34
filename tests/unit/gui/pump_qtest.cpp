#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "core/events.h"
#include "core/key_ring.h"
#include "core/startup.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_pump.h"
#include "gui/shell/shell_app.h"
#include "gui_units.h"

namespace {

const kit_modal_window pump_modal_a{"pumpModalA", {}};
const kit_modal_window pump_modal_b{"pumpModalB", {}};

// Counts the events of one type that reach it.
class event_counter : public QWidget {
public:
    QEvent::Type type;
    int seen = 0;
    explicit event_counter(QEvent::Type t) : type(t) {}
    bool event(QEvent* e) override
    {
        if (e->type() == type) ++seen;
        return QWidget::event(e);
    }
};

}  // namespace

class PumpTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        OVApplication::sharedApplication()->setComputingPumpInterval(0);
        kit_drain(false, false);
        engine_busy = 0;
        key_pumping = 0;
    }

    // A command computing never waits; the idle engine waits once, until
    // the pass's own wake-up, and then stops.
    void emptyPumpWaitsOnlyWhenIdle()
    {
        engine_busy = 1;
        const long before = kit_pump_idle_waits();
        OVApplication::sharedApplication()->eventLoop();
        QCOMPARE(kit_pump_idle_waits(), before);
        engine_busy = 0;
        OVApplication::sharedApplication()->eventLoop();
        const long idle = kit_pump_idle_waits();
        QVERIFY(idle > before);
        // A command waiting for a key waits as the idle engine does.
        engine_busy = 1;
        key_pumping = 1;
        OVApplication::sharedApplication()->eventLoop();
        QVERIFY(kit_pump_idle_waits() > idle);
    }

    // The engine idle at its prompt has nothing to do until an event comes:
    // its pump waits for the next one however long it takes, not for the
    // 10 ms of a wait that wakes by itself, and a timer the interface set
    // (here 60 ms away) is such an event. With a key for the prompt
    // already queued it does not wait at all.
    void idlePumpWaitsForTheNextEvent()
    {
        int fired = 0;
        QTimer::singleShot(60, qApp, [&] { ++fired; });
        OVApplication::sharedApplication()->idleEventLoop();
        QCOMPARE(fired, 1);

        QTimer later;
        later.setSingleShot(true);
        later.start(5000);
        int32_t capacity = key_ring_capacity();
        if (capacity == 0) QCOMPARE(key_ring_alloc(&capacity), 0);
        QCOMPARE(key_push_command("display 1", 0), 0);
        OVApplication::sharedApplication()->idleEventLoop();
        QVERIFY(later.isActive());
        while (key_ring_nonempty()) key_ring_pop();
    }

    // Ctrl-C at the terminal the program was started from (the interrupt
    // signal) ends the idle pump's wait at once as a Break, whichever
    // thread takes the signal and even when it comes before the wait.
    void interruptSignalEndsTheIdleWait()
    {
        for (const int delay_ms : {0, 40}) {
            util_break_clear();
            std::thread sender([delay_ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
                kill(getpid(), SIGINT);
            });
            if (delay_ms == 0) sender.join();
            OVApplication::sharedApplication()->idleEventLoop();
            if (sender.joinable()) sender.join();
            QVERIFY2(break_flag != 0, delay_ms == 0 ? "signal before the wait" : "signal during the wait");
            util_break_clear();
        }
    }

    void pollDisabledTouchesNoEvent()
    {
        event_counter w(QEvent::User);
        OVApplication* app = OVApplication::sharedApplication();
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        app->setPollDisabled(true);
        engine_busy = 1;
        app->eventLoop();
        app->javaBlockingEventLoop();
        QCOMPARE(w.seen, 0);
        app->setPollDisabled(false);
        app->eventLoop();
        QCOMPARE(w.seen, 1);
    }

    // A key pressed during a Java call waits for the next ordinary pump;
    // other events are handled at once.
    void javaPumpHoldsUserInput()
    {
        event_counter keys(QEvent::KeyPress);
        event_counter other(QEvent::User);
        engine_busy = 1;
        QCoreApplication::postEvent(&keys, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QCoreApplication::postEvent(&other, new QEvent(QEvent::User));
        OVApplication::sharedApplication()->javaBlockingEventLoop();
        QCOMPARE(keys.seen, 0);
        QCOMPARE(other.seen, 1);
        OVApplication::sharedApplication()->eventLoop();
        QCOMPARE(keys.seen, 1);
    }

    // A loop that pumps at every pass drains the queue only now and then.
    void computingPumpsAreThinnedOut()
    {
        OVApplication* app = OVApplication::sharedApplication();
        app->setComputingPumpInterval(1000000);
        event_counter w(QEvent::User);
        engine_busy = 1;
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        for (int i = 0; i < 200; ++i) app->eventLoop();
        QCOMPARE(w.seen, 1);  // once at the 64th call
        QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
        for (int i = 0; i < 200; ++i) app->eventLoop();
        QCOMPARE(w.seen, 1);
        engine_busy = 0;  // an idle pump always drains
        app->eventLoop();
        QCOMPARE(w.seen, 2);
        app->setComputingPumpInterval(0);
    }

    void modalWindowSessionEndsWithItsWindow()
    {
        OVApplication* app = OVApplication::sharedApplication();
        QWidget a, b;
        a.setObjectName("pumpModalA");
        b.setObjectName("pumpModalB");
        app->makeOrvelModalWindow(&a);
        QCOMPARE(app->orvelModalWindow(), &a);
        QCOMPARE(a.windowModality(), Qt::ApplicationModal);
        app->makeOrvelModalWindow(&b);
        QCOMPARE(a.windowModality(), Qt::NonModal);
        b.hide();
        engine_busy = 1;
        QCoreApplication::postEvent(&b, new QEvent(QEvent::User));
        app->eventLoop();
        QCOMPARE(app->orvelModalWindow(), nullptr);
    }

    // The modal window let go while still shown, and closed after: Qt
    // blocks the other windows for it no longer (a window whose modality
    // was dropped while shown stayed Qt's modal window after it hid).
    void modalWindowLetGoWhileShownBlocksNothingOnceHidden()
    {
        OVApplication* app = OVApplication::sharedApplication();
        QWidget a;
        a.setObjectName("pumpModalA");
        app->makeOrvelModalWindow(&a);
        QVERIFY(a.isVisible());
        QCOMPARE(QApplication::activeModalWidget(), &a);
        app->makeOrvelModalWindow(nullptr);
        QVERIFY(a.isVisible());
        QCOMPARE(a.windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        a.hide();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A focus change inside the window is announced; one to the same
    // widget is not.
    void focusChangesAreNotified()
    {
        KBResponderNotifyingWindow w;
        auto* centre = new QWidget(&w);
        auto* layout = new QVBoxLayout(centre);
        auto* a = new QLineEdit(centre);
        auto* b = new QLineEdit(centre);
        layout->addWidget(a);
        layout->addWidget(b);
        w.setCentralWidget(centre);
        w.show();
        QApplication::setActiveWindow(&w);
        a->setFocus();
        kit_posted_take();
        b->setFocus();
        QCOMPARE(kit_posted_take(), std::vector<std::string>{"OVWindowFirstResponderDidChangeNotification"});
        b->setFocus();
        QVERIFY(kit_posted_take().empty());
    }

    // The key window closing gives the keys to the next window; the last
    // one closing does not quit.
    void closingTheKeyWindowMakesAnotherKey()
    {
        QWidget first, second;
        first.show();
        second.show();
        QApplication::setActiveWindow(&second);
        QCOMPARE(QApplication::activeWindow(), &second);
        second.close();
        QCOMPARE(QApplication::activeWindow(), &first);
        QVERIFY(!qApp->quitOnLastWindowClosed());
    }

    void boxKeepsDisabledControlsDisabled()
    {
        OVBox box;
        auto* on = new QWidget(&box);
        auto* off = new QWidget(&box);
        off->setEnabled(false);
        box.setBoxEnabled(false);
        QVERIFY(!on->isEnabled());
        QVERIFY(!box.isBoxEnabled());
        box.setBoxEnabled(true);
        QVERIFY(on->isEnabled());
        QVERIFY(!off->isEnabled());
        QVERIFY(box.isBoxEnabled());
    }

    // The engine's loop is the outermost one: an editor a view drops
    // between two pumps (as a pane rebuilt after a command does) is
    // deleted by the next idle pump, not kept until the program ends.
    void droppedEditorsGoAtTheNextIdlePump()
    {
        QTreeWidget view;
        view.setColumnCount(2);
        auto* row = new QTreeWidgetItem(&view);
        QPointer<QLineEdit> editor = new QLineEdit;
        view.setItemWidget(row, 1, editor);
        view.clear();
        QVERIFY(editor);
        OVApplication::sharedApplication()->eventLoop();
        QVERIFY(editor.isNull());
        // The engine computing leaves it to the next idle pump.
        QPointer<QObject> dropped = new QObject;
        dropped->deleteLater();
        engine_busy = 1;
        OVApplication::sharedApplication()->eventLoop();
        QVERIFY(dropped);
        engine_busy = 0;
        OVApplication::sharedApplication()->eventLoop();
        QVERIFY(dropped.isNull());
    }

    // Within an event's delivery the code that asked for the delete may
    // still use the object: a pump it runs leaves it alone.
    void deleteAskedInAnEventWaitsForItsReturn()
    {
        QPointer<QObject> held;
        bool alive_after_pump = false;
        QTimer::singleShot(0, qApp, [&] {
            held = new QObject;
            held->deleteLater();
            OVApplication::sharedApplication()->eventLoop();
            alive_after_pump = !held.isNull();
        });
        OVApplication::sharedApplication()->eventLoop();
        QVERIFY(alive_after_pump);
        OVApplication::sharedApplication()->eventLoop();
        QVERIFY(held.isNull());
    }
};

int run_pump_units(int argc, char** argv)
{
    PumpTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "pump_qtest.moc"

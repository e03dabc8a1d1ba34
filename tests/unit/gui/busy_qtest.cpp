/*
 * Checks the delegate's busy cycle, then proxy lookup, window language, badge, the empty-filter
 * image, the modal lock and the pane overlay. setBusy(true) schedules startBusy, which posts the
 * busy notification; setBusy(false) cancels it if still waiting, or starts the fade-out if the
 * icon is already animating. The tests call the delayed steps themselves instead of waiting, and
 * ask kit_delay_pending what is scheduled. The delegate, the preferences and the environment are
 * shared by the whole process, so tests that change them have to put them back.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_pump.h"
#include "gui/kit/kit_scintilla.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_delegate.h"
#include "gui_units.h"

class BusyTest : public QObject {
    Q_OBJECT
private slots:
    // Notifications left from an earlier test would break the comparisons of the whole posted
    // list, so they are discarded before each test.
    void init() { kit_posted_take(); }

    // A command that ends within the notice's delay never looks busy.
    void shortCommandPostsOnlyNotBusy()
    {
        OVAppDelegate* d = OVAppDelegate::sharedInstance();
        d->setBusy(true);
        QVERIFY(d->breakState());
        // The break state is set at once, but the visible part is only scheduled. No events run
        // before setBusy(false), so startBusy is cancelled unrun and the list below holds the
        // not-busy notice alone.
        QVERIFY(kit_delay_pending(d, "startBusy"));
        d->setBusy(false);
        QVERIFY(!kit_delay_pending(d, "startBusy"));
        QVERIFY(!d->breakState());
        QCOMPARE(kit_posted_take(), std::vector<std::string>{"OVOrvelNotBusyNotification"});
    }

    void longCommandAnimatesAndFadesOut()
    {
        OVAppDelegate* d = OVAppDelegate::sharedInstance();
        d->setBusy(true);
        // Called directly in place of waiting for the delay; this is the step that posts the busy
        // notification.
        d->startBusy();
        QCOMPARE(kit_posted_take(), std::vector<std::string>{"OVOrvelIsBusyNotification"});
        for (int i = 0; i < 6; ++i) d->fadeInAppBusyIcon();
        QVERIFY(d->isAnimating());
        QVERIFY(kit_delay_pending(d, "updateAppBusyIcon"));
        d->setBusy(false);
        QVERIFY(!kit_delay_pending(d, "updateAppBusyIcon"));
        QVERIFY(kit_delay_pending(d, "fadeOutAppBusyIcon"));
        // The bound of six steps makes a fade that never reaches 0 fail the next comparison
        // instead of looping forever.
        for (int i = 0; i < 6 && d->fadeIconIndex() > 0; ++i) d->fadeOutAppBusyIcon();
        QCOMPARE(d->fadeIconIndex(), 0);
        // The delegate outlives this test, so any call still scheduled on it is dropped before it
        // can fire during a later one.
        kit_delay_cancel(d);
    }

    void proxyFromTheEnvironment()
    {
        const struct {
            const char* value;  // none: unset
            int answer;
            const char* host;
            int port;
        } cases[] = {
            {"http://proxy.example:3128/", 1, "proxy.example", 3128},
            {"proxy.example:8080", 1, "proxy.example", 8080},
            {"http://proxy.example/", 0, "", 0},  // no port: not a usable proxy
            {"", 0, "", 0},
            {nullptr, 0, "", 0},
        };
        for (const auto& c : cases) {
            if (c.value) setenv("http_proxy", c.value, 1);
            else unsetenv("http_proxy");
            char host[64] = "stale";
            int port = -1;
            QCOMPARE(gui_http_proxy(host, sizeof host, &port), c.answer);
            QCOMPARE(std::string(host), std::string(c.host));
            QCOMPARE(port, c.port);
        }
        // The environment belongs to the process, so the last value must not reach later tests.
        unsetenv("http_proxy");
    }

    void windowLanguageIsKeptAndRemoved()
    {
        QCOMPARE(gui_set_window_lang("de"), 0);
        QCOMPARE(std::string(gui_get_window_lang()), std::string("de"));
        // An empty language removes the setting, and the getter must then give an empty string,
        // not null, since std::string cannot be built from a null pointer.
        QCOMPARE(gui_set_window_lang(""), 0);
        QCOMPARE(std::string(gui_get_window_lang()), std::string(""));
    }

    void badgeStaysAloneInARemoteSession()
    {
        QWidget* app = nullptr;
        // The badge sits in a top-level widget named "app" that must exist before this test runs;
        // the QVERIFY below leaves the test before a null pointer is used.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "app") app = w;
        QVERIFY(app);
        auto* badge = app->findChild<QLabel*>("badge");
        gui_badge_percent(42);
        QCOMPARE(badge->text(), QString("42%"));
        // While REMOTEHOST is set, neither a new percentage nor gui_badge_remote() changes the
        // badge, so it stays at 42%. Once the variable is gone, gui_badge_remote() clears it.
        setenv("REMOTEHOST", "far.example", 1);
        gui_badge_percent(43);
        gui_badge_remote();
        QCOMPARE(badge->text(), QString("42%"));
        unsetenv("REMOTEHOST");
        gui_badge_remote();
        QCOMPARE(badge->text(), QString());
    }

    // The empty-filter text is made once, in bold 15 point, greyer at the foot.
    void noFilterResultsImage()
    {
        const QImage& img = OVAppDelegate::noFilterResultsImage();
        QVERIFY(!img.isNull());
        // Comparing addresses, not contents, proves that the second call returns the same image
        // and does not draw it again.
        QCOMPARE(&img, &OVAppDelegate::noFilterResultsImage());
        QFont bold = QApplication::font();
        bold.setBold(true);
        bold.setPointSize(15);
        QCOMPARE(img.size(), QFontMetrics(bold).size(Qt::TextSingleLine, "LBL_NO_FILTER_RESULTS"));
        // The extremes start reversed, so an image without a fully opaque pixel leaves 255 and 0
        // and fails darkest < lightest. Partly transparent pixels at the letters' edges are
        // skipped, as their grey is not the pure text colour.
        int darkest = 255, lightest = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255) {
                    darkest = qMin(darkest, qGray(img.pixel(x, y)));
                    lightest = qMax(lightest, qGray(img.pixel(x, y)));
                }
        // (Its words show in the project pane's screenshot, project-no-results.png:
        // the units run with the texts as their keys.)
        QVERIFY(darkest >= 96 && lightest <= 192 && darkest < lightest);
    }

    // A stand-in main window with the Results and the command field.
    // The lock reaches the command line whether it is the bootstrap
    // window's line edit or the main window's editor view.
    void lockAndAntialiasReachTheMainWindow()
    {
        // Round 0 uses the line edit, round 1 the editor view. Each round builds its own window
        // and registers it as "main", because the previous one is destroyed at the end of its
        // round.
        for (int kind = 0; kind < 2; ++kind) {
            QWidget main;
            auto* layout = new QVBoxLayout(&main);
            auto* results = new QPlainTextEdit(&main);
            results->setObjectName("winInfoView");
            QWidget* command = kind == 0 ? static_cast<QWidget*>(new QLineEdit(&main)) : new OVScintillaView(&main);
            command->setObjectName("commandView");
            // The two widgets report the lock differently: the editor is asked through
            // isReadOnly(), the line edit through its readOnly property.
            const auto read_only = [command] {
                if (auto* editor = qobject_cast<QsciScintilla*>(command)) return editor->isReadOnly();
                return command->property("readOnly").toBool();
            };
            layout->addWidget(results);
            layout->addWidget(command);
            kit_window_register("main", &main);
            main.show();
            // QApplication::focusWidget() reports a widget only in the active window, so the focus
            // checks below need this.
            QApplication::setActiveWindow(&main);
            OVAppDelegate* d = OVAppDelegate::sharedInstance();
            // Locking also moves the focus to the results, and unlocking gives it back to the
            // command field.
            d->makeModal(true);
            QVERIFY(read_only());
            QCOMPARE(QApplication::focusWidget(), results);
            d->makeModal(false);
            QVERIFY(!read_only());
            QCOMPARE(QApplication::focusWidget(), command);
            // The font checks concern only the results view, which is the same in both rounds, so
            // once is enough.
            if (kind == 1) break;
            // Setting the preference alone must update the font. The style strategy is a set of
            // flags, hence the masks in the comparisons.
            kit_pref_set_bool("antialias", false);
            QCOMPARE(results->font().styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
            kit_pref_set_bool("antialias", true);
            QCOMPARE(results->font().styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
        }
    }

    void overlayFollowsBusyAndEnabled()
    {
        QWidget pane;
        auto* view = new QLabel(&pane);
        // Declared after pane, the controller is destroyed before the widgets it works on.
        OVViewController c(view, true);
        kit_post("OVOrvelIsBusyNotification");
        // A repeated busy notice must not stack a second overlay, nor be counted: a single
        // not-busy notice ends the state.
        kit_post("OVOrvelIsBusyNotification");
        QVERIFY(c.isBusy());
        QCOMPARE(pane.findChildren<QWidget*>("busyView").size(), 1);
        kit_post("OVOrvelNotBusyNotification");
        QVERIFY(!c.isBusy());
        // Disabling raises the same overlay without any command running, so isBusy() is true for
        // either cause. Only enabling the pane again removes it here.
        c.setEnabled(false);
        QVERIFY(c.isBusy());
        kit_post("OVOrvelNotBusyNotification");
        QVERIFY(c.isBusy());  // a disabled pane keeps its overlay
        c.setEnabled(true);
        QVERIFY(!c.isBusy());
    }
};

// The tests create widgets and read QApplication's state, so the application object must exist
// before this is called.
int run_busy_units(int argc, char** argv)
{
    BusyTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "busy_qtest.moc"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_pump.h"
#include "gui/shell/shell_controllers.h"
#include "gui/shell/shell_delegate.h"
#include "gui_units.h"

class BusyTest : public QObject {
    Q_OBJECT
private slots:
    void init() { kit_posted_take(); }

    // A command that ends within the notice's delay never looks busy.
    void shortCommandPostsOnlyNotBusy()
    {
        OVAppDelegate* d = OVAppDelegate::sharedInstance();
        d->setBusy(true);
        QVERIFY(d->breakState());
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
        d->startBusy();
        QCOMPARE(kit_posted_take(), std::vector<std::string>{"OVOrvelIsBusyNotification"});
        for (int i = 0; i < 6; ++i) d->fadeInAppBusyIcon();
        QVERIFY(d->isAnimating());
        QVERIFY(kit_delay_pending(d, "updateAppBusyIcon"));
        d->setBusy(false);
        QVERIFY(!kit_delay_pending(d, "updateAppBusyIcon"));
        QVERIFY(kit_delay_pending(d, "fadeOutAppBusyIcon"));
        for (int i = 0; i < 6 && d->fadeIconIndex() > 0; ++i) d->fadeOutAppBusyIcon();
        QCOMPARE(d->fadeIconIndex(), 0);
        kit_delay_cancel(d);
    }

    void overlayFollowsBusyAndEnabled()
    {
        QWidget pane;
        auto* view = new QLabel(&pane);
        OVViewController c(view, true);
        kit_post("OVOrvelIsBusyNotification");
        kit_post("OVOrvelIsBusyNotification");
        QVERIFY(c.isBusy());
        QCOMPARE(pane.findChildren<QWidget*>("busyView").size(), 1);
        kit_post("OVOrvelNotBusyNotification");
        QVERIFY(!c.isBusy());
        c.setEnabled(false);
        QVERIFY(c.isBusy());
        kit_post("OVOrvelNotBusyNotification");
        QVERIFY(c.isBusy());  // a disabled pane keeps its overlay
        c.setEnabled(true);
        QVERIFY(!c.isBusy());
    }
};

int run_busy_units(int argc, char** argv)
{
    BusyTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "busy_qtest.moc"

// The combo box with a button: where its two parts go, and which of them a
// click reaches.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "gui/shell/widgets/combo_box_button.h"
#include "widget_tests.h"

class ComboBoxButtonTest : public QObject {
    Q_OBJECT
private slots:
    // The button takes the rightmost buttonWidth at full height, the box
    // the rest less 3, however the width and the frame change.
    void partsShareTheFrame()
    {
        OVComboBoxButtonCell cell;
        const struct {
            double button;
            QRect frame, buttonRect, boxRect;
        } cases[] = {
            {24, QRect(0, 0, 200, 20), QRect(176, 0, 24, 20), QRect(0, 0, 173, 20)},
            {32, QRect(0, 0, 200, 20), QRect(168, 0, 32, 20), QRect(0, 0, 165, 20)},
            {24, QRect(10, 5, 100, 18), QRect(86, 5, 24, 18), QRect(10, 5, 73, 18)},
            // Narrower than the button and its gap: the box has no width.
            {24, QRect(0, 0, 20, 18), QRect(-4, 0, 24, 18), QRect(0, 0, 0, 18)},
        };
        for (const auto& c : cases) {
            cell.setButtonWidth(c.button);
            QCOMPARE(cell.buttonRectFromCellRect(c.frame), c.buttonRect);
            QCOMPARE(cell.drawingRectForBounds(c.frame), c.boxRect);
        }
        cell.setButtonWidth(24);
        cell.resize(200, 20);
        cell.show();
        QCOMPARE(cell.buttonCell()->geometry(), QRect(176, 0, 24, 20));
        QCOMPARE(cell.buttonCell()->geometry().right() + 1, 200);
        QCOMPARE(cell.comboBox()->geometry(), QRect(0, 0, 173, 20));
        cell.setControlSize(OVControlSize::Small);
        QCOMPARE(cell.buttonControlSize(), OVControlSize::Mini);
        cell.setControlSize(OVControlSize::Mini);
        QCOMPARE(cell.buttonControlSize(), OVControlSize::Mini);
        cell.setControlSize(OVControlSize::Regular);
        QCOMPARE(cell.buttonControlSize(), OVControlSize::Regular);
    }

    // Pressed and released on the button: one report, the box's text
    // untouched; released outside: none. A disabled button's click opens
    // the box's list; a disabled cell disables both parts.
    void clicksReachTheirPart()
    {
        OVComboBoxButtonCell cell;
        cell.setButtonWidth(24);
        cell.setButtonTitle(QStringLiteral("\u2026"));
        cell.resize(200, 20);
        cell.comboBox()->addItems({"none", "money", "yesno"});
        cell.comboBox()->setCurrentIndex(1);
        cell.show();
        QSignalSpy spy(&cell, &OVComboBoxButtonCell::buttonClicked);
        QTest::mouseClick(cell.buttonCell(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<OVComboBoxButtonCell*>(), &cell);
        QCOMPARE(cell.comboBox()->currentText(), QString("money"));
        QVERIFY(!cell.comboBox()->view()->isVisible());

        QTest::mousePress(cell.buttonCell(), Qt::LeftButton);
        QMouseEvent away(QEvent::MouseMove, QPointF(-50, 5), cell.buttonCell()->mapToGlobal(QPointF(-50, 5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cell.buttonCell(), &away);
        QTest::mouseRelease(cell.buttonCell(), Qt::LeftButton, Qt::NoModifier, QPoint(-50, 5));
        QCOMPARE(spy.count(), 1);

        // The gap between the box and the button starts nothing.
        QTest::mouseClick(&cell, Qt::LeftButton, Qt::NoModifier, QPoint(174, 10));
        QVERIFY(!cell.comboBox()->view()->isVisible());
        QCOMPARE(spy.count(), 1);

        cell.buttonCell()->setEnabled(false);
        QTest::mouseClick(&cell, Qt::LeftButton, Qt::NoModifier, QPoint(188, 10));
        QCOMPARE(spy.count(), 1);
        QVERIFY(cell.comboBox()->view()->isVisible());
        cell.comboBox()->hidePopup();

        cell.buttonCell()->setEnabled(true);
        cell.setEnabled(false);
        QVERIFY(!cell.comboBox()->isEnabled());
        QVERIFY(!cell.buttonCell()->isEnabled());
    }
};
OV_WIDGET_TEST(ComboBoxButtonTest);

#include "combo_button_test.moc"

// Title bars, dialog text views, fields with a button, toolbar strips and
// toolbar items.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "gui/shell/widgets/text_field_button.h"
#include "gui/shell/widgets/text_view_field.h"
#include "gui/shell/widgets/title_bar.h"
#include "gui/shell/widgets/toolbar_box.h"
#include "gui/shell/widgets/toolbar_item.h"
#include "widget_tests.h"

class TitleBarTest : public QObject {
    Q_OBJECT
private slots:
    // The bar's gradient by focus and by its window's main state, read off
    // its top and bottom rows; the main state is followed as it changes,
    // the bar staying highlighted.
    void gradientFollowsFocusAndMainWindow()
    {
        QWidget home, other;
        home.setGeometry(10, 10, 200, 60);
        other.setGeometry(300, 10, 100, 60);
        auto* bar = new OVTitleBarView(&home);
        bar->setGeometry(0, 0, 200, 20);
        home.show();
        other.show();
        QVERIFY(widget_test_activate(&home));

        struct {
            const char* name;
            bool highlighted;
            QWidget* active;
            QColor top, bottom;
        } cases[] = {
            {"focused, main", true, &home, QColor(188, 198, 208), QColor(138, 152, 169)},
            {"focused, background", true, &other, QColor(216, 216, 216), QColor(196, 196, 196)},
            {"focused, main again", true, &home, QColor(188, 198, 208), QColor(138, 152, 169)},
            {"unfocused, main", false, &home, QColor(237, 237, 237), QColor(217, 217, 217)},
            {"unfocused, background", false, &other, QColor(237, 237, 237), QColor(217, 217, 217)},
        };
        for (const auto& c : cases) {
            bar->setHighlighted(c.highlighted);
            QVERIFY2(widget_test_activate(c.active), c.name);
            QCOMPARE(bar->highlighted(), c.highlighted);
            QVERIFY2(bar->fillStartingColor() == c.top, c.name);
            QVERIFY2(bar->fillEndingColor() == c.bottom, c.name);
            // Row 0 and the last are the border; the fill shows inside them.
            const QImage img = bar->grab().toImage();
            const QColor top = img.pixelColor(100, 1), bottom = img.pixelColor(100, 18);
            QVERIFY2(std::abs(top.blue() - c.top.blue()) <= 6, c.name);
            QVERIFY2(std::abs(bottom.blue() - c.bottom.blue()) <= 6, c.name);
        }
    }

    void clickEmitsClicked()
    {
        OVTitleBarView bar;
        bar.resize(100, 20);
        QSignalSpy spy(&bar, &OVTitleBarView::clicked);
        QTest::mouseClick(&bar, Qt::LeftButton);
        QTest::mouseClick(&bar, Qt::RightButton);
        QCOMPARE(spy.count(), 1);
    }

    // The border runs along the long sides.
    void gradientBoxBordersItsLongSides()
    {
        struct {
            QSize size;
            QPoint line, inside;
        } cases[] = {{QSize(60, 20), QPoint(30, 0), QPoint(0, 10)}, {QSize(20, 60), QPoint(0, 30), QPoint(10, 0)}};
        for (const auto& c : cases) {
            OVGradientBox box;
            box.resize(c.size);
            const QImage img = box.grab().toImage();
            QCOMPARE(widget_test_gray(img, c.line.x(), c.line.y()), 160);
            QVERIFY(widget_test_gray(img, c.inside.x(), c.inside.y()) > 200);
        }
    }
};
OV_WIDGET_TEST(TitleBarTest);

class TextViewFieldTest : public QObject {
    Q_OBJECT
private slots:
    // Return with passthru goes to the dialog's default button, or to a
    // listener when there is one, and inserts no line; without passthru it
    // is a new line.
    void returnByPassthru()
    {
        struct {
            const char* name;
            bool passthru, listener;
            int lines, defaults, emitted;
        } cases[] = {
            {"passthru", true, false, 1, 1, 0},
            {"passthru with a listener", true, true, 1, 0, 1},
            {"plain", false, false, 2, 0, 0},
            {"plain with a listener", false, true, 2, 0, 0},
        };
        for (const auto& c : cases) {
            QDialog dialog;
            auto* field = new OVTextViewField(&dialog);
            field->setGeometry(10, 10, 200, 60);
            auto* ok = new QPushButton("OK", &dialog);
            ok->setGeometry(10, 80, 60, 24);
            ok->setDefault(true);
            field->setPassthru(c.passthru);
            QSignalSpy pressed(ok, &QPushButton::clicked);
            // A spy would listen too: the listener counts for itself.
            int emitted = 0;
            OVTextViewField* heard = nullptr;
            if (c.listener)
                connect(field, &OVTextViewField::returnPressed, field, [&](OVTextViewField* f) {
                    ++emitted;
                    heard = f;
                });
            dialog.show();
            QVERIFY(widget_test_activate(&dialog));
            field->setFocus();
            QTest::keyClicks(field, "ab");
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY2(field->blockCount() == c.lines, c.name);
            QVERIFY2(pressed.count() == c.defaults, c.name);
            QVERIFY2(emitted == c.emitted, c.name);
            if (c.emitted) QCOMPARE(heard, field);
        }
    }

    // The ring shows with the focus in the key window, and goes with
    // either; a read-only field takes no focus.
    void focusRingFollowsFocusAndKeyWindow()
    {
        QWidget home, other;
        home.setGeometry(10, 10, 300, 100);
        other.setGeometry(400, 10, 100, 100);
        auto* field = new OVTextViewField(&home);
        field->setGeometry(10, 10, 200, 60);
        auto* second = new OVTextViewField(&home);
        second->setGeometry(10, 75, 200, 20);
        home.show();
        other.show();
        QVERIFY(widget_test_activate(&home));
        field->setFocus();
        QVERIFY(field->drawFocus());
        const QImage ringed = field->grab().toImage();
        QVERIFY(widget_test_activate(&other));
        QVERIFY(!field->drawFocus());
        QVERIFY(widget_test_activate(&home));
        QVERIFY(field->drawFocus());
        second->setFocus();
        QVERIFY(!field->drawFocus());
        const QImage plain = field->grab().toImage();
        // The ring lies just inside the frame.
        const QPoint edge(field->viewport()->x() + 1, field->height() / 2);
        QVERIFY(ringed.pixelColor(edge) != plain.pixelColor(edge));

        field->setEditable(false);
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        QVERIFY(second->hasFocus());
        field->setEditable(true);
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        QVERIFY(field->hasFocus());
    }
};
OV_WIDGET_TEST(TextViewFieldTest);

class TextFieldButtonTest : public QObject {
    Q_OBJECT
private slots:
    // A click on the button reports once, on release inside; a press that
    // is released outside reports nothing.
    void buttonReportsReleaseInside()
    {
        OVTextFieldButtonCell field("text");
        field.resize(200, 24);
        field.show();
        QPushButton* button = field.buttonCell();
        QCOMPARE(button->objectName(), QString("buttonCell"));
        QCOMPARE(button->geometry(), QRect(168, 0, 32, 24));
        QCOMPARE(field.buttonRectFromCellRect(field.rect()), button->geometry());
        QSignalSpy spy(&field, &OVTextFieldButtonCell::buttonClicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<OVTextFieldButtonCell*>(), &field);

        QTest::mousePress(button, Qt::LeftButton);
        QMouseEvent away(QEvent::MouseMove, QPointF(-50, 5), button->mapToGlobal(QPointF(-50, 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &away);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-50, 5));
        QCOMPARE(spy.count(), 1);
    }

    // The text stops short of the button (its width and 3), however wide
    // the button is made; a small field gets a mini button.
    void textKeepsClearOfTheButton()
    {
        OVTextFieldButtonCell field;
        field.resize(200, 24);
        QCOMPARE(field.textMargins().right(), 35);
        field.setButtonWidth(50);
        QCOMPARE(field.textMargins().right(), 53);
        QCOMPARE(field.buttonCell()->geometry(), QRect(150, 0, 50, 24));
        field.setControlSize(OVControlSize::Small);
        QCOMPARE(field.buttonControlSize(), OVControlSize::Mini);
        field.setControlSize(OVControlSize::Regular);
        QCOMPARE(field.buttonControlSize(), OVControlSize::Regular);
        field.setEnabled(false);
        QVERIFY(!field.buttonCell()->isEnabled());
    }
};
OV_WIDGET_TEST(TextFieldButtonTest);

namespace {

// A strip of five 50-wide controls, 250 in all.
QWidget* toolbar_strip()
{
    auto* strip = new QWidget;
    strip->resize(250, 20);
    // Made out of order: the box sorts them by their left edge.
    for (int x : {200, 0, 100, 50, 150}) {
        auto* b = new QPushButton(QString::number(x), strip);
        b->setGeometry(x, 0, 50, 20);
    }
    return strip;
}

}  // namespace

class ToolbarBoxTest : public QObject {
    Q_OBJECT
private slots:
    void arrowsOnlyWhenTheStripIsWider()
    {
        OVToolbarBox box;
        box.resize(300, 24);
        box.setDocumentView(toolbar_strip());
        box.show();
        QCOMPARE(box.items().size(), 5);
        for (int i = 0; i < 5; ++i) QCOMPARE(box.items()[i]->x(), 50 * i);
        QVERIFY(!box.scrollersNeeded());
        QVERIFY(!box.leftArrowButton() || !box.leftArrowButton()->isVisible());
        QCOMPARE(box.clipView()->geometry(), QRect(2, 2, 296, 20));

        box.resize(150, 24);
        QVERIFY(box.scrollersNeeded());
        QToolButton* left = box.leftArrowButton();
        QToolButton* right = box.rightArrowButton();
        QVERIFY(left->isVisible() && right->isVisible());
        QVERIFY(!left->isEnabled());
        QVERIFY(right->isEnabled());
        QCOMPARE(left->objectName(), QString("leftArrowButton"));
        QCOMPARE(left->geometry(), QRect(-1, -1, 18, 26));
        QCOMPARE(right->geometry(), QRect(133, -1, 18, 26));
        QCOMPARE(box.clipView()->geometry(), QRect(17, 2, 116, 20));

        box.resize(300, 24);
        QVERIFY(!left->isVisible() && !right->isVisible());
    }

    // The right arrow glides until the third control shows whole; a
    // second click during the glide hurries it on rather than starting
    // another; at the end the left arrow is on.
    void rightArrowGlidesToTheNextControl()
    {
        OVToolbarBox box;
        double now = 10;
        box.setClock([&] { return now; });
        box.resize(150, 24);
        box.setDocumentView(toolbar_strip());
        box.show();
        int start = -1, end = -1;
        QVERIFY(box.findNextVisibleIndices(start, end));
        QCOMPARE(start, 0);
        QCOMPARE(end, 2);

        box.rightArrowButton()->click();
        QVERIFY(box.animating());
        QCOMPARE(box.visibleX(), 0);
        // 34 to go (116 to 150) in 0.3 s: 0.1 s in, a third of the way.
        now = 10.1;
        box.rightArrowButton()->click();
        QVERIFY(box.animating());
        QCOMPARE(box.visibleX(), 12);
        now = 10.31;
        box.animateScrollRect();
        QVERIFY(!box.animating());
        QCOMPARE(box.visibleX(), 36);
        QVERIFY(box.leftArrowButton()->isEnabled());
        QVERIFY(box.findNextVisibleIndices(start, end));
        QCOMPARE(start, 0);
        QCOMPARE(end, 3);

        // Back left: the first control's edge is taken as 0.
        box.leftArrowButton()->click();
        now = 10.7;
        box.animateScrollRect();
        QCOMPARE(box.visibleX(), 0);
        QVERIFY(!box.leftArrowButton()->isEnabled());
    }

    void singleControlHasNoEdges()
    {
        OVToolbarBox box;
        box.resize(50, 24);
        auto* strip = new QWidget;
        strip->resize(200, 20);
        (new QPushButton("one", strip))->setGeometry(0, 0, 200, 20);
        box.setDocumentView(strip);
        int start = 7, end = 7;
        QVERIFY(!box.findNextVisibleIndices(start, end));
        QCOMPARE(start, 0);
        QCOMPARE(end, 0);
        box.rightArrowButton()->click();
        QVERIFY(!box.animating());
    }
};
OV_WIDGET_TEST(ToolbarBoxTest);

// A toolbar delegate that enables what it is told to.
class ItemDelegate : public QObject {
    Q_OBJECT
public:
    bool answer = true;
    Q_INVOKABLE bool validateToolbarItem(QAction*) { return answer; }
};

class ToolbarItemTest : public QObject {
    Q_OBJECT
private slots:
    void madeFromIdentifierImageAndTip()
    {
        OVToolbarItem item("openDocument", QIcon(), "Open a dataset");
        QCOMPARE(item.objectName(), QString("openDocument"));
        QCOMPARE(item.text(), QString("openDocument"));
        QCOMPARE(item.toolTip(), QString("Open a dataset"));
        QVERIFY(item.icon().isNull());
    }

    void validateAsksTheDelegate()
    {
        ItemDelegate yes, no;
        no.answer = false;
        QObject mute;
        struct {
            const char* name;
            QObject* delegate;
            bool before, after;
        } cases[] = {
            {"no delegate", nullptr, false, false},
            {"delegate says no", &no, true, false},
            {"delegate says yes", &yes, false, true},
            {"delegate that does not answer", &mute, false, false},
        };
        for (const auto& c : cases) {
            OVToolbarItem item("print", QIcon(), "");
            item.setEnabled(c.before);
            item.setToolbarDelegate(c.delegate);
            item.validate();
            QVERIFY2(item.isEnabled() == c.after, c.name);
        }
    }

    // An equal value leaves the stored one (its very data) in place.
    void representedObjectKeepsAnEqualOne()
    {
        OVTBTMenu menu("Colour");
        QVERIFY(!menu.representedObject().isValid());
        const QString first = QString("cell") + "s";
        const QString same = QString("ce") + "lls";
        menu.setRepresentedObject(first);
        menu.setRepresentedObject(same);
        QCOMPARE(menu.representedObject().toString().constData(), first.constData());
        menu.setRepresentedObject(QString("rows"));
        QCOMPARE(menu.representedObject().toString(), QString("rows"));
    }
};
OV_WIDGET_TEST(ToolbarItemTest);

#include "bars_test.moc"

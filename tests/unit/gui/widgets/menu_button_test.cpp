// Menu buttons, the length limit of fields and the search field's look.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gui/shell/widgets/max_length.h"
#include "gui/shell/widgets/menu_button.h"
#include "gui/shell/widgets/search_field.h"
#include "widget_tests.h"

namespace {

// Drives real widgets with synthetic mouse, key and clipboard input, then judges them by visible
// state, call counters and grabbed pixels. The button tests hold a window, menu and button
// together and compare clicks with menu popups, while the print tests wire a window through
// dynamic properties and see which object printed. The length tests share one beep counter that is
// reset whenever it is read, so they empty it before the input they measure. Tests that depend on
// focus activate their window first, because the focus widget is tied to the active window.
struct menu_button_rig {
    QWidget window;
    QMenu menu;
    OVMenuButton* button;
    int actions = 0;

    explicit menu_button_rig(bool withAction, QPoint at = QPoint(100, 100))
    {
        window.setGeometry(at.x(), at.y(), 120, 60);
        menu.addAction("Open recent");
        menu.addAction("Open example dataset");
        button = OVMenuButton::fromDefinition(&window);
        // Flush with the window's right edge: 120 - 32 = 88, so the button covers x 88 to 119. The
        // edge case in menuOpensUnderTheButtonOrLeftward relies on this.
        button->setGeometry(window.width() - 32, 10, 32, 32);
        button->setMenu(&menu);
        button->setToolTip("Open");
        // The lambda keeps the rig's address. The QWidget member makes the rig uncopyable, so that
        // address holds for as long as the rig lives.
        if (withAction) QObject::connect(button, &QAbstractButton::clicked, [this] { ++actions; });
        window.show();
    }
    // Finds the timer by object name. If the name changes this returns null, and the callers
    // dereference the result unchecked.
    QTimer* delay() const { return button->findChild<QTimer*>("delayTimer"); }
};

}  // namespace

class MenuButtonTest : public QObject {
    Q_OBJECT
private slots:
    void releasedWithinTheDelayRunsTheAction()
    {
        menu_button_rig rig(true);
        QTest::mousePress(rig.button, Qt::LeftButton);
        QVERIFY(rig.button->isDown());
        QVERIFY(rig.delay()->isActive());
        QCOMPARE(rig.delay()->interval(), 600);
        QTest::mouseRelease(rig.button, Qt::LeftButton);
        QCOMPARE(rig.actions, 1);
        QVERIFY(!rig.button->isDown());
        QVERIFY(!rig.delay()->isActive());
        // Gives a popup that was merely queued the chance to appear before the menu is checked.
        QCoreApplication::processEvents();
        QVERIFY(!rig.menu.isVisible());
    }

    // Held past the delay: the menu, without its tool tip over it; the
    // release that follows runs nothing; closing the menu gives the tip
    // back and lets the button up.
    void heldShowsTheMenu()
    {
        menu_button_rig rig(true);
        QTest::mousePress(rig.button, Qt::LeftButton);
        // Restarting the running timer with interval 0 makes it fire on the next pass of the event
        // loop, so the test takes the real timeout path without waiting. QTRY_VERIFY then runs
        // that loop.
        rig.delay()->start(0);  // the 0.6 s have passed
        QTRY_VERIFY(rig.menu.isVisible());
        QCOMPARE(rig.button->toolTip(), QString());
        QTest::mouseRelease(rig.button, Qt::LeftButton);
        QCOMPARE(rig.actions, 0);
        QVERIFY(rig.button->isDown());
        rig.menu.hide();
        QCOMPARE(rig.button->toolTip(), QString("Open"));
        QVERIFY(!rig.button->isDown());
        QCOMPARE(rig.actions, 0);
    }

    // With no receiver connected to clicked there is nothing to tell apart from a hold. The press
    // itself has to open the menu, hence the check without any event processing in between.
    void withoutActionTheMenuShowsAtOnce()
    {
        menu_button_rig rig(false);
        QTest::mousePress(rig.button, Qt::LeftButton);
        QVERIFY(rig.menu.isVisible());
        QVERIFY(!rig.delay()->isActive());
        rig.menu.hide();
    }

    // Under the button, 1 to the left (a borderless button 2 lower too);
    // at the screen's right edge it opens leftward, right edges lined up.
    void menuOpensUnderTheButtonOrLeftward()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QSize menuSize(200, 80);
        menu_button_rig middle(true, QPoint(100, 100));
        const QPoint corner = middle.button->mapToGlobal(QPoint(0, middle.button->height()));
        // With the window's contents at (100, 100), the button's lower left corner is (100 + 88,
        // 100 + 10 + 32) = (188, 142), so the menu goes to (187, 142), and to (187, 144) once
        // borderless.
        QCOMPARE(middle.button->menuOrigin(menuSize), corner + QPoint(-1, 0));
        middle.button->setBordered(false);
        QCOMPARE(middle.button->menuOrigin(menuSize), corner + QPoint(-1, 2));

        // The button's right edge lands at screen.right() - 10. Opened the normal way, the menu
        // would start at screen.right() - 43 and, being 200 wide, run off the screen, which forces
        // the leftward placement.
        menu_button_rig edge(true, QPoint(screen.right() - 130, 100));
        const QPoint at = edge.button->menuOrigin(menuSize);
        const int buttonRight = edge.button->mapToGlobal(QPoint(edge.button->width(), 0)).x();
        // The shift of 1 to the left applies here too, so the menu ends one pixel short of the
        // button's right edge.
        QCOMPARE(at.x() + menuSize.width(), buttonRight - 1);
    }

    // The triangle sits in the bottom-right corner, black at 75 %, and
    // goes with showIndicator off.
    void indicatorMarksTheMenu()
    {
        OVMenuButton button;
        button.resize(32, 32);
        const QImage on = button.grab().toImage();
        button.setShowIndicator(false);
        const QImage off = button.grab().toImage();
        const QColor mark = on.pixelColor(29, 29);
        // Black at 75 % leaves a quarter of the background: a light 240 becomes about 60. The bare
        // background has to stay above 150, so the two limits cannot both be met by the same
        // pixel.
        QVERIFY(mark.lightness() < 90);
        QVERIFY(off.pixelColor(29, 29).lightness() > 150);
        // A pixel away from the corner must not change, which shows that the switch affects the
        // mark and not the whole face.
        QCOMPARE(on.pixelColor(10, 10), off.pixelColor(10, 10));
    }
};
OV_WIDGET_TEST(MenuButtonTest);

// What the print chain reaches: something that prints and validates, one
// that only prints, and a controller that only validates.
class PrintsAndValidates : public QLineEdit {
    Q_OBJECT
public:
    int printed = 0;
    bool answer = true;
    Q_INVOKABLE void printDocument() { ++printed; }
    // Q_INVOKABLE puts the method in the meta-object, the way a button that knows nothing of this
    // test class can reach it by name. The answer ignores which action is asked about.
    Q_INVOKABLE bool validateMenuItem(QAction*) { return answer; }
};

// Has no validateMenuItem on purpose: the table expects a target that prints but cannot be asked
// to count as enabled.
class OnlyPrints : public QLineEdit {
    Q_OBJECT
public:
    int printed = 0;
    Q_INVOKABLE void printDocument() { ++printed; }
};

class OnlyValidates : public QObject {
    Q_OBJECT
public:
    bool answer = false;
    Q_INVOKABLE bool validateMenuItem(QAction*) { return answer; }
};

class MenuButtonPrintTest : public QObject {
    Q_OBJECT
private slots:
    // The print item prints and is enabled by the key window's chain:
    // document, then a focus widget that prints, then the view.
    void printFollowsTheKeyWindowsChain()
    {
        // Names the one object expected to print in a row; nobody means that all three counters
        // stay at 0.
        enum Who { nobody, document, focus, view };
        struct {
            const char* name;
            bool withDocument, documentSays, focusPrints, focusSays;
            int viewKind;  // 0 none, 1 prints only, 2 prints and validates
            bool viewSays, controllerRefuses;
            Who prints;
            bool enabled;
        } cases[] = {
            {"document decides", true, false, true, true, 1, true, false, document, false},
            {"document accepts", true, true, false, false, 0, true, false, document, true},
            {"focus widget prints", false, false, true, true, 1, true, false, focus, true},
            {"focus widget refuses", false, false, true, false, 1, true, false, focus, false},
            {"view that only prints", false, false, false, false, 1, true, false, view, true},
            {"view refuses", false, false, false, false, 2, false, false, view, false},
            {"view accepts", false, false, false, false, 2, true, false, view, true},
            {"no view", false, false, false, false, 0, true, false, nobody, false},
            {"controller refuses", false, false, false, false, 1, true, true, view, false},
        };
        for (const auto& c : cases) {
            QWidget window;
            window.setGeometry(10, 10, 300, 100);
            OnlyValidates controller;
            // With a controller, the window only points to it, and the document and view
            // properties go on the controller instead. The row that uses it has a view that only
            // prints, enough to enable the item by itself, so the controller's refusal is what
            // disables it.
            if (c.controllerRefuses) {
                window.setProperty("windowController", QVariant::fromValue<QObject*>(&controller));
            }
            QObject* owner = c.controllerRefuses ? static_cast<QObject*>(&controller) : &window;
            PrintsAndValidates doc;
            doc.answer = c.documentSays;
            if (c.withDocument) owner->setProperty("document", QVariant::fromValue<QObject*>(&doc));
            QLineEdit* focusWidget = nullptr;
            PrintsAndValidates* printingFocus = nullptr;
            if (c.focusPrints) {
                printingFocus = new PrintsAndValidates;
                printingFocus->answer = c.focusSays;
                focusWidget = printingFocus;
            } else {
                // A plain line edit has no printDocument, so it holds the focus while the chain
                // has to pass over it to the view.
                focusWidget = new QLineEdit;
            }
            // The window now owns the widget and deletes it at the end of the row; the same goes
            // for the view below.
            focusWidget->setParent(&window);
            OnlyPrints* plainView = nullptr;
            PrintsAndValidates* checkingView = nullptr;
            if (c.viewKind == 1) plainView = new OnlyPrints;
            if (c.viewKind == 2) {
                checkingView = new PrintsAndValidates;
                checkingView->answer = c.viewSays;
            }
            // The two pointer types have no common type in a conditional expression, so one is
            // cast to QWidget. The result is null for viewKind 0, and the view property is then
            // left unset.
            QWidget* v = plainView ? static_cast<QWidget*>(plainView) : checkingView;
            if (v) {
                v->setParent(&window);
                v->move(0, 40);
                owner->setProperty("view", QVariant::fromValue<QObject*>(v));
            }
            auto* button = new OVMenuButton(&window);
            button->move(200, 0);
            QMenu menu;
            QAction* print = menu.addAction("Print");
            // The object name, not the text, marks the print item: in the next test the item
            // without this name is not answered by the print chain.
            print->setObjectName("printDocument");
            button->setMenu(&menu);
            window.show();
            QVERIFY2(widget_test_activate(&window), c.name);
            focusWidget->setFocus();

            QVERIFY2(button->validateMenuItem(print) == c.enabled, c.name);
            // Called even where the item is disabled, because printing does not consult the
            // validator: in "focus widget refuses" the item is off, yet the focus widget still
            // counts one print.
            button->printDocument();
            const int printedDoc = doc.printed;
            const int printedFocus = printingFocus ? printingFocus->printed : 0;
            const int printedView = plainView ? plainView->printed : checkingView ? checkingView->printed : 0;
            QVERIFY2(printedDoc == (c.prints == document ? 1 : 0), c.name);
            QVERIFY2(printedFocus == (c.prints == focus ? 1 : 0), c.name);
            QVERIFY2(printedView == (c.prints == view ? 1 : 0), c.name);
        }
    }

    // As the menu opens, the print item takes the chain's answer; another
    // item is left to the button's parent.
    void menuOpensWithThePrintItemValidated()
    {
        QWidget window;
        window.setGeometry(10, 10, 300, 100);
        auto* button = new OVMenuButton(&window);
        QMenu menu;
        QAction* print = menu.addAction("Print");
        print->setObjectName("printDocument");
        QAction* other = menu.addAction("Other");
        button->setMenu(&menu);
        window.show();
        QVERIFY(widget_test_activate(&window));
        // Enabled beforehand, so the disabled state seen after popUpMenu can only come from
        // opening the menu.
        QVERIFY(print->isEnabled());
        button->popUpMenu();
        QVERIFY(menu.isVisible());
        QVERIFY(!print->isEnabled());  // no view, nothing prints
        QVERIFY(other->isEnabled());
        // The parent is a plain QWidget without validateMenuItem, so nobody objects and the item
        // stays enabled.
        QVERIFY(button->validateMenuItem(other));
        menu.hide();
    }
};
OV_WIDGET_TEST(MenuButtonPrintTest);

class MaxLengthTest : public QObject {
    Q_OBJECT
private slots:
    void ninthCharacterIsRefusedWithABeep()
    {
        QLineEdit field;
        OVMaxLengthFormatter limit;
        // The default is the largest 32-bit int, in effect no limit.
        QCOMPARE(limit.maximumLength(), 2147483647);
        limit.setMaximumLength(8);
        field.setValidator(&limit);
        // Reading resets the counter, which discards beeps left over from earlier tests.
        widget_test_beeps();
        QTest::keyClicks(&field, "abcdefgh");
        QCOMPARE(widget_test_beeps(), 0);
        QTest::keyClicks(&field, "i");
        QCOMPARE(field.text(), QString("abcdefgh"));
        QCOMPARE(widget_test_beeps(), 1);
    }

    // A paste that would pass the limit is refused whole.
    void longerPasteIsRefusedWhole()
    {
        QLineEdit field;
        OVMaxLengthFormatter limit;
        limit.setMaximumLength(8);
        field.setValidator(&limit);
        QTest::keyClicks(&field, "ab");
        widget_test_beeps();
        // 2 + 7 = 9 passes the limit of 8, so nothing is inserted, not even the part that would
        // fit. The later paste of six makes exactly 8 and is accepted.
        QApplication::clipboard()->setText("1234567");
        field.paste();
        QCOMPARE(field.text(), QString("ab"));
        QCOMPARE(widget_test_beeps(), 1);
        QApplication::clipboard()->setText("123456");
        field.paste();
        QCOMPARE(field.text(), QString("ab123456"));
        QCOMPARE(widget_test_beeps(), 0);
    }

    // Characters are counted, not UTF-16 units.
    void countsCharacters()
    {
        OVMaxLengthFormatter limit;
        limit.setMaximumLength(3);
        // The clef takes two UTF-16 units, so the string has size 4 but three characters; a limit
        // based on size() would refuse it. The literal is split because b is a hex digit and would
        // otherwise be read as part of the \x9E escape.
        QString three = QString::fromUtf8("a\xF0\x9D\x84\x9E" "b");  // a, a clef, b
        int pos = 0;
        QCOMPARE(limit.validate(three, pos), QValidator::Acceptable);
        QString four = three + "c";
        QCOMPARE(limit.validate(four, pos), QValidator::Invalid);
        // Empties the shared counter so that a beep from the refusal cannot reach a later test.
        widget_test_beeps();
    }
};
OV_WIDGET_TEST(MaxLengthTest);

class SearchFieldTest : public QObject {
    Q_OBJECT
private slots:
    // The well is clear until the user types in it, then takes the text
    // background; its outline is grey 0.59 at the side.
    void filledOnlyWhileEditing()
    {
        QWidget window;
        window.setGeometry(10, 10, 220, 60);
        QPalette pal = window.palette();
        // Pure red behind the field makes a clear well measurable: red 255 with almost no green,
        // unlike a filled one.
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        auto* field = new OVSearchFieldCell(&window);
        field->setGeometry(10, 10, 200, 22);
        auto* other = new QLineEdit(&window);
        other->setGeometry(10, 35, 50, 20);
        window.show();
        QVERIFY(widget_test_activate(&window));
        // Moves the focus off the search field, which could otherwise have received it when the
        // window was activated.
        other->setFocus();
        QVERIFY(!field->isEditing());
        // Grabs the window rather than the field, so that the red background shows through
        // wherever the field paints nothing.
        const QImage idle = window.grab(field->geometry()).toImage();
        field->setFocus();
        QVERIFY(field->isEditing());
        const QImage editing = window.grab(field->geometry()).toImage();
        const QPoint inside(150, 11);
        QCOMPARE(idle.pixelColor(inside).red(), 255);
        QVERIFY(idle.pixelColor(inside).green() < 30);
        QCOMPARE(editing.pixelColor(inside), QApplication::palette().color(QPalette::Active, QPalette::Base));
        // Half a pixel inside the left edge of the shape, midway down.
        const QColor edge = idle.pixelColor(1, 11);
        // The red background has no green, so green here comes from the outline: 0.59 of 255 is
        // about 150 at full cover, and less where the edge is antialiased.
        QVERIFY(edge.green() > 60 && edge.green() < 200);
    }
};
OV_WIDGET_TEST(SearchFieldTest);

#include "menu_button_test.moc"

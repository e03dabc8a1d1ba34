/*
 * Checks the shell's string, menu, label, colour, drawing and view helpers against fixed inputs
 * with exact expected results. run_string_units hands one StringTest to QTest::qExec, which runs
 * the private slots one after another in the order they are declared. Slots build their own
 * widgets, images and menus, so a QApplication has to exist before the run starts. A failed
 * QCOMPARE or QVERIFY leaves its slot at once, and the next slot then begins. engine_busy is a
 * global set by name here, and the slot that sets it also puts it back.
 */
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPainterPath>
#include <QToolBar>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QPainter>
#include <QTest>
#include <QTextEdit>
#include <cstring>
#include <string>

#include "core/startup.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_util.h"
#include "gui_units.h"

// The receiver for boolCallsComeLater. Q_OBJECT and Q_INVOKABLE together make take reachable
// through the meta-object by its name as a string, and the counter tells a call that is still
// pending from one that was made.
class BoolTarget : public QObject {
    Q_OBJECT
public:
    int calls = 0;
    bool last = false;
    Q_INVOKABLE void take(bool on)
    {
        ++calls;
        last = on;
    }
};

class StringTest : public QObject {
    Q_OBJECT
private slots:
    // With one argument, bytes that are not UTF-8 are repaired; with false as the second, one bad
    // byte makes the whole result empty. Valid text passes unchanged in that strict form too.
    void engineStringsAreRepaired()
    {
        QCOMPARE(stringWithOrvelString(nullptr), QString());
        // 0xff occurs nowhere in UTF-8 and becomes U+FFFD, the bytes ef bf bd. The literal is
        // split before the b because a hex escape swallows every hex digit after it, and b is one.
        QCOMPARE(stringWithOrvelString("a\xff" "b"), QString::fromUtf8("a\xef\xbf\xbd" "b"));
        QCOMPARE(stringWithOrvelString("a\xff" "b", false), QString());
        QCOMPARE(stringWithOrvelString("\xc3\xa9t\xc3\xa9", false), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    }

    void copiesAreCutAtCharacterStarts()
    {
        // size counts the terminating zero. Four bytes hold "abc" and the zero; five bytes hold
        // one three-byte euro sign and the zero, as a second sign would need seven. whole says
        // whether the text went in uncut.
        const struct {
            const char* text;
            size_t size;
            const char* written;
            bool whole;
        } cases[] = {
            {"abcdef", 4, "abc", false},
            {"abc", 4, "abc", true},
            {"a\xc3\xa9", 3, "a", false},  // é does not fit whole in the last two bytes
            {"a\xc3\xa9", 4, "a\xc3\xa9", true},
            {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac", false},
        };
        for (const auto& c : cases) {
            char buf[16];
            // The fill leaves no zero in buf beforehand, so the string read back matches only if
            // the call wrote its own terminator right after the text.
            memset(buf, 'x', sizeof buf);
            QCOMPARE(getOrvelString(QString::fromUtf8(c.text), buf, c.size), c.whole);
            QCOMPARE(std::string(buf), std::string(c.written));
        }
    }

    void aPathTooLongLeavesNothing()
    {
        char buf[ORVEL_PATH_BUFFER];
        QVERIFY(getOrvelFileSystemRepresentation("/a/b", buf));
        QCOMPARE(std::string(buf), std::string("/a/b"));
        // ORVEL_PATH_BUFFER letters and a zero are one byte more than buf holds. buf still has
        // "/a/b" from the call before, so the empty string below shows that a failure clears the
        // buffer and does not leave a stale or cut path.
        QVERIFY(!getOrvelFileSystemRepresentation(QString(ORVEL_PATH_BUFFER, 'a'), buf));
        QCOMPARE(buf[0], '\0');
    }

    // Plain text gets double quotes. Text with a double quote inside gets the compound pair, which
    // opens with a backquote and closes with an apostrophe, so that the inner quote does not end
    // the string.
    void quoting()
    {
        QCOMPARE(orvelQuotedString("a b"), QString("\"a b\""));
        QCOMPARE(orvelQuotedString("a\"b"), QString("`\"a\"b\"'"));
    }

    void relativePaths()
    {
        // The base is a directory: from /a/d one step up reaches /a, and b/c.do leads down from
        // there.
        QCOMPARE(relativePathFromBaseDirPath("/a/b/c.do", "/a/d"), QString("../b/c.do"));
        QCOMPARE(relativePathFromBaseDirPath("/a/b", "/a/b"), QString("."));
        QCOMPARE(relativePathFromBaseDirPath("/a/b", "/a/b/c"), QString(".."));
    }

    void typesAndLines()
    {
        QVERIFY(!isStrVarType("str"));
        QVERIFY(isStrVarType("strL"));
        // The widths compare as numbers. As plain text "str10" would come before "str9", because
        // '1' sorts before '9'.
        QVERIFY(compareVarType("str9", "str10") < 0);
        // strL sorts ahead of the numbered types, although 'L' comes after '1' in ASCII.
        QVERIFY(compareVarType("strL", "str1") < 0);
        QCOMPARE(totalLines(""), 1L);
        QCOMPARE(totalLines("a\nb"), 2L);
        // The count is the newlines plus one, so a newline at the end opens a second line.
        QCOMPARE(totalLines("a\n"), 2L);
        QVERIFY(lastCharIsNewline("a\n") && lastCharIsNewline("") && !lastCharIsNewline("a"));
        // The bytes cc 81 are a combining accent. It joins the e before it, so three code points
        // count as two characters.
        QCOMPARE(ovNumberOfCharacters(QString::fromUtf8("e\xcc\x81t")), 2L);
        QVERIFY(searchString("est", "reg est", Qt::CaseSensitive, false, true));
        QVERIFY(!searchString("estimates", "est", Qt::CaseSensitive, true, false));
    }

    // A blocking run is refused while the engine is inside a command,
    // and the caller's code is left alone.
    void blockingSubmitWhileBusy()
    {
        engine_busy = 1;
        // An arbitrary value, there so that a write to rc by the refused call would show.
        int32_t rc = 12345;
        QVERIFY(!execStringBlockingAndEcho("display 1", false, &rc));
        QCOMPARE(rc, 12345);
        // engine_busy outlives this slot; left at 1 it would make the engine look busy to the
        // slots that run later.
        engine_busy = 0;
    }

    void symlinks()
    {
        QVERIFY(stringByResolvingSymlinksAndAliases("relative/path").isEmpty());
        const QString dir = QDir::tempPath() + "/gui-links";
        QDir().mkpath(dir);
        // QFile::link does not overwrite an existing name, so a link left over from an earlier run
        // would make the next step fail.
        QFile::remove(dir + "/dangling");
        // The target comes first and the link's name second. Nothing creates "missing", so the
        // link points nowhere and resolves to an empty path.
        QVERIFY(QFile::link(dir + "/missing", dir + "/dangling"));
        QVERIFY(stringByResolvingSymlinksAndAliases(dir + "/dangling").isEmpty());
        QFile::remove(dir + "/dangling");
    }

    void menuMarks()
    {
        // A doubled ampersand becomes one and a single one is dropped. The blanks on both sides of
        // the dropped mark stay, hence the two blanks before C.
        QCOMPARE(menuTextWithoutMarks("A && B & &C"), QString("A & B  C"));
        QCOMPARE(menuTextWithoutMarks("Save &&"), QString("Save &"));
        QCOMPARE(menuTextWithoutMarks("Quit&"), QString("Quit"));
        // Read from the left: the first two make one literal ampersand, and the third is the mark
        // of x.
        QCOMPARE(menuTextWithoutMarks("&&&x"), QString("&x"));
    }

    // A key no table holds reads as itself, cut to the table's length.
    void textLengthsByTable()
    {
        // 300 characters are more than the 255 the first two lookups return, and the third gives
        // them back uncut.
        const std::string key(300, 'K');
        QCOMPARE(localizedUIStringForCKey(key.c_str()).size(), 255);
        QCOMPARE(localizedMenuStringForCKey(key.c_str()).size(), 255);
        QCOMPARE(localizedUIEXStringForCKey(key.c_str()).size(), 300);
        // isNull asks for more than isEmpty: a string that is empty but not null would fail here.
        QVERIFY(localizedUIStringForCKey(nullptr).isNull());
    }

    // A label never becomes narrower: a longer text grows it away from its
    // alignment's edge; a button keeps its left edge and its height.
    void localisedWidgetsGrowOnly()
    {
        const struct {
            Qt::Alignment align;
            const char* key;
            bool grows;
            int right_edge_moves;  // -1 left edge fixed, 0 right edge fixed, 1 centre fixed
        } cases[] = {
            {Qt::AlignLeft, "S", false, -1},
            {Qt::AlignLeft, "A_MUCH_LONGER_KEY_THAN_THE_LABEL_HOLDS", true, -1},
            {Qt::AlignRight, "A_MUCH_LONGER_KEY_THAN_THE_LABEL_HOLDS", true, 0},
            {Qt::AlignHCenter, "A_MUCH_LONGER_KEY_THAN_THE_LABEL_HOLDS", true, 1},
        };
        for (const auto& c : cases) {
            QWidget parent;
            auto* l = new QLabel("medium", &parent);
            l->setAlignment(c.align);
            // The left edge is at 100, the right edge at 160 and the centre at 130; the checks
            // below hold one of the three fixed, by alignment.
            const QRect old(100, 10, 60, 20);
            l->setGeometry(old);
            setLocalizedUIKey(l, c.key);
            // The key is in no table and so shows as itself, which makes the length of the key
            // decide whether the label has to grow.
            QCOMPARE(l->text(), QString(c.key));
            const QRect now = l->geometry();
            if (!c.grows) {
                QCOMPARE(now, old);
                continue;
            }
            QVERIFY(now.width() > old.width());
            QCOMPARE(now.y(), old.y());
            if (c.right_edge_moves == -1) QCOMPARE(now.x(), old.x());
            if (c.right_edge_moves == 0) QCOMPARE(now.x() + now.width(), old.x() + old.width());
            // Halving an odd width loses half a pixel, so the two centres may differ by one.
            if (c.right_edge_moves == 1) QVERIFY(qAbs((now.x() + now.width() / 2) - (old.x() + old.width() / 2)) <= 1);
        }
        QWidget parent;
        auto* b = new QPushButton("OK", &parent);
        b->setGeometry(20, 30, 200, 17);
        setSizeToFitLocalizedUIKey(b, "K");
        // "K" needs far less than 200 pixels, yet the button keeps its size: fitting widens and
        // does not shrink.
        QCOMPARE(b->geometry(), QRect(20, 30, 200, 17));
        setSizeToFitLocalizedUIKey(b, "A_BUTTON_TITLE_FAR_WIDER_THAN_TWO_HUNDRED_PIXELS_OF_BUTTON");
        QCOMPARE(b->x(), 20);
        QCOMPARE(b->height(), 17);
        QVERIFY(b->width() > 200);
        setLocalizedUIKey(b, "");
        QCOMPARE(b->text(), QString("A_BUTTON_TITLE_FAR_WIDER_THAN_TWO_HUNDRED_PIXELS_OF_BUTTON"));
    }

    // In Qt a menu's title is the text of its menuAction, so setting the key on the action has to
    // show in both. The doubled ampersand stays, since it is still needed to draw a literal one.
    void menuItemAndItsSubmenuShareTheTitle()
    {
        QMenu top;
        QMenu* sub = top.addMenu("old");
        setLocalizedMenuKey(sub->menuAction(), "MENU_A && B");
        QCOMPARE(sub->menuAction()->text(), QString("MENU_A && B"));
        QCOMPARE(sub->title(), QString("MENU_A && B"));
    }

    void hexColours()
    {
        const auto orange = colorWithHexString("ff8000");
        QVERIFY(orange.has_value());
        QCOMPARE(orange->redF(), 1.0f);
        // Hex 80 is 128, so the channel is 128/255. The tolerance absorbs the rounding between
        // QColor's stored integers and a float.
        QVERIFY(qAbs(orange->greenF() - 128 / 255.0f) < 1e-6f);
        QCOMPARE(orange->blueF(), 0.0f);
        const auto short_form = colorWithHexString("f80");
        QVERIFY(short_form.has_value());
        // In the short form a digit is a whole channel out of 15: 8/15 is the same share as
        // 136/255, hex 88.
        QVERIFY(qAbs(short_form->greenF() - 8 / 15.0f) < 1e-6f);
        // Three or six digits are taken; a leading hash sign or four digits are refused.
        // htmlHexString leaves the hash sign out as well, so its result can be read back by
        // colorWithHexString.
        QVERIFY(!colorWithHexString("#ff8000").has_value());
        QVERIFY(!colorWithHexString("ff80").has_value());
        QCOMPARE(htmlHexString(QColor(255, 0, 0)), QString("ff0000"));
    }

    void cursorsHaveTheirHotSpots()
    {
        QCOMPARE(ovCursor("watchCursor").hotSpot(), QPoint(7, 7));
        QCOMPARE(ovCursor("upDownCursor").hotSpot(), QPoint(4, 8));
        QCOMPARE(ovCursor("leftRightCursor").hotSpot(), QPoint(8, 4));
        // An unknown name falls back to the arrow.
        QCOMPARE(ovCursor("noSuchCursor").shape(), Qt::ArrowCursor);
    }

    void menusAndTables()
    {
        QMenu m;
        QAction* plain = m.addAction("plain");
        QMenu* sub = m.addMenu("sub");
        // The tag of a submenu sits in the data of its menuAction, the tag of an item in its own.
        sub->menuAction()->setData(7);
        QAction* inner = sub->addAction("inner");
        inner->setData(9);
        // The call goes down into submenus: inner is disabled through sub.
        menuSetEnabled(&m, false);
        QVERIFY(!plain->isEnabled() && !inner->isEnabled());
        QVERIFY(sub->menuAction()->isEnabled());  // items holding submenus keep their state
        QCOMPARE(itemWithTagRecurse(&m, 9), inner);
        QCOMPARE(submenuWithTag(&m, 7, false), sub);
        // Tag 9 exists, but on an item that opens no submenu, so the search gives null.
        QCOMPARE(submenuWithTag(&m, 9, true), nullptr);
        char buf[16];
        QVERIFY(getMenuItemAsOrvelString(&m, buf, 0, sizeof buf));
        QCOMPARE(std::string(buf), std::string("plain"));
        // The menu has two entries, at 0 and 1; index 2 is past the end and gives false.
        QVERIFY(!getMenuItemAsOrvelString(&m, buf, 2, sizeof buf));
        QStandardItemModel model(3, 2);
        QTableView t;
        t.setModel(&model);
        QCOMPARE(columnAtIndex(&t, 1), 1);
        QCOMPARE(columnAtIndex(&t, 2), -1);
        selectRow(&t, 1);
        // A negative row changes nothing: the selection made just before is still there, on row 1.
        selectRow(&t, -1);
        QCOMPARE(t.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(t.selectionModel()->selectedRows().front().row(), 1);
    }

    void smartInsertAddsTheBlanksNeeded()
    {
        // at is the cursor position. Position 9 in "regress y" is the end, so one blank goes
        // before the word; position 8 in "regress  y" lies between two blanks, so none is added;
        // inside "ab" both sides need one.
        const struct {
            const char* before;
            int at;
            const char* word;
            const char* after;
        } cases[] = {
            {"regress y", 9, "x", "regress y x"},
            {"regress  y", 8, "x", "regress x y"},
            {"", 0, "x", "x"},
            {"ab", 1, "x", "a x b"},
        };
        for (const auto& c : cases) {
            QTextEdit e;
            e.setPlainText(c.before);
            // textCursor returns a copy, so the moved cursor has to be handed back with
            // setTextCursor before the insertion.
            QTextCursor cur = e.textCursor();
            cur.setPosition(c.at);
            e.setTextCursor(cur);
            smartInsertText(&e, c.word);
            QCOMPARE(e.toPlainText(), QString(c.after));
        }
    }

    void pixelLinesLieOnPixelCentres()
    {
        QImage img(10, 10, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // This gives a horizontal line in row 2, and the next call a vertical one in column 9. A
        // line half a pixel off would spread grey over two rows or columns and fail the pure black
        // and white checks.
        drawPixelThickLine(p, Qt::black, 2, 1, img.rect(), true, false);
        drawPixelThickLine(p, Qt::black, 0, 0, img.rect(), false, true);
        p.end();
        QCOMPARE(img.pixelColor(5, 2), QColor(Qt::black));
        QCOMPARE(img.pixelColor(5, 3), QColor(Qt::white));
        QCOMPARE(img.pixelColor(0, 2), QColor(Qt::white));  // inset at the ends
        QCOMPARE(img.pixelColor(9, 5), QColor(Qt::black));  // flipped: from the right
        QCOMPARE(img.pixelColor(8, 5), QColor(Qt::white));
    }

    // Glyphs take the gradient, top to bottom; what lies between them stays clear.
    void gradientTextImage()
    {
        QFont font = QApplication::font();
        // Small antialiased glyphs may have no fully opaque pixel, and the search below depends on
        // finding one.
        font.setPointSize(30);
        const QString text = "HH";
        const QImage img = gradientImageWithStartingColor(text, QColor(0, 0, 255), QColor(255, 0, 0), font);
        QCOMPARE(img.size(), QFontMetrics(font).size(Qt::TextSingleLine, text));
        int top = -1, bottom = -1, clear = 0, x_in = -1;
        // The outer loop stops after the first column with an opaque pixel, so x_in is the
        // leftmost such column.
        for (int x = 0; x < img.width() && x_in < 0; ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qAlpha(img.pixel(x, y)) == 255) x_in = x;  // a stem of the first H
        QVERIFY(x_in >= 0);
        // Finds the first and last opaque rows of that column, the two ends of the stem.
        for (int y = 0; y < img.height(); ++y)
            if (qAlpha(img.pixel(x_in, y)) == 255) {
                if (top < 0) top = y;
                bottom = y;
            }
        for (int y = 0; y < img.height(); ++y) clear += qAlpha(img.pixel(0, y)) == 0;
        QVERIFY(bottom > top);
        const QColor high = img.pixelColor(x_in, top), low = img.pixelColor(x_in, bottom);
        // One end is compared with the other and not with pure blue or red, so the check does not
        // depend on where the glyph lies within the gradient.
        QVERIFY(high.blue() > low.blue());
        QVERIFY(high.red() < low.red());
        QVERIFY(clear > 0);
        QVERIFY(gradientImageWithStartingColor("", Qt::black, Qt::white, font).isNull());
    }

    void pathsAndLines()
    {
        // The point is the centre of the rectangle: 10 - 4/2 = 8 and 10 - 2/2 = 9.
        const QRectF r = bezierPathWithRectOfSize(QSizeF(4, 2), QPointF(10, 10)).boundingRect();
        QCOMPARE(r, QRectF(8, 9, 4, 2));
        QImage img(10, 10, QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        // The second point is an offset from the first, and the end point comes back: 1.5 + 6 =
        // 7.5, so the next segment can start there. strokeLine below takes two absolute points
        // instead.
        QCOMPARE(strokeLineFromPoint(p, QPointF(1.5, 1.5), QPointF(6, 0)), QPointF(7.5, 1.5));
        strokeLine(p, 2.5f, 4.5f, 2.5f, 8.5f);
        p.end();
        QCOMPARE(img.pixelColor(4, 1), QColor(Qt::black));
        QCOMPARE(img.pixelColor(2, 6), QColor(Qt::black));
        QCOMPARE(img.pixelColor(9, 1), QColor(Qt::white));
    }

    // A pull-down hangs under the view, a pop-up covers it; neither
    // preselects an item nor leaves one behind.
    void menusPopUpAtTheView()
    {
        QWidget w;
        w.setGeometry(100, 100, 200, 100);
        auto* button = new QPushButton("b", &w);
        button->setGeometry(10, 20, 60, 30);
        w.show();
        // Global positions mean something only once the window is on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu m;
        m.addAction("one");
        m.addAction("two");
        popUpMenu(&m, button, true);
        QVERIFY(m.isVisible());
        QCOMPARE(m.pos(), button->mapToGlobal(QPoint(0, button->height())));
        // The count shows that no title or placeholder entry was added to the menu for the pop-up.
        QCOMPARE(m.actions().size(), 2);
        QCOMPARE(m.activeAction(), nullptr);
        m.hide();
        popUpMenu(&m, button, false);
        QCOMPARE(m.pos(), button->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(m.activeAction(), nullptr);
        m.hide();
    }

    void boolCallsComeLater()
    {
        BoolTarget t;
        // The method name is looked up at once, so an unknown one is reported by the return value
        // and not later.
        QVERIFY(!performWithBool(&t, "noSuchMethod", true, 0));
        QVERIFY(performWithBool(&t, "take", true, 0));
        QCOMPARE(t.calls, 0);  // not from inside the call
        // Runs the event loop until the count is 1 or the wait times out. Even a delay of 0 needs
        // the loop to turn before the call is made.
        QTRY_COMPARE(t.calls, 1);
        QVERIFY(t.last);
        auto* gone = new BoolTarget;
        QVERIFY(performWithBool(gone, "take", false, 0));
        delete gone;  // a target that went takes no call
        // Keeps the event loop running for 10 ms, so that a call still pending for the deleted
        // object would come due here.
        QTest::qWait(10);
    }

    // Offscreen windows have no decoration: only the bars above the
    // content count.
    void barHeights()
    {
        QMainWindow w;
        auto* tools = w.addToolBar("tools");
        tools->addAction("x");
        w.setCentralWidget(new QWidget);
        w.resize(300, 200);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The top of the central widget is exactly the height that the bars above it take.
        QCOMPARE(toolbarHeight(&w), w.centralWidget()->y());
        QVERIFY(toolbarHeight(&w) >= tools->height());
        QCOMPARE(titlebarHeight(&w), w.geometry().top() - w.frameGeometry().top());
        // A widget that is no main window has no toolbar area, and the height is 0.
        QWidget plain;
        QCOMPARE(toolbarHeight(&plain), 0);
    }

    void messageAndInformative()
    {
        QString m, i;
        // The text is split after the first full stop followed by a blank. The stop stays with the
        // message, and the blank belongs to neither part.
        getMessageText("File not found. Check the name.", &m, &i);
        QCOMPARE(m, QString("File not found."));
        QCOMPARE(i, QString("Check the name."));
        // m and i still hold the parts of the first text, so the check on i also shows that a text
        // with one sentence clears it.
        getMessageText("One sentence only", &m, &i);
        QCOMPARE(m, QString("One sentence only"));
        QCOMPARE(i, QString());
    }
};

// Returns qExec's result, the number of failed tests, so 0 means that all passed.
int run_string_units(int argc, char** argv)
{
    StringTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "string_qtest.moc"

// The script view's editing commands (comments, shifts, line selection and
// deletion, indentation after a line break, braces), its line endings
// before a save, files dropped on it and a script's pages for printing.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/temp_names.h"
#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_drop.h"
#include "gui/doedit/doedit_edit.h"
#include "gui/doedit/doedit_eol.h"
#include "gui/doedit/doedit_print.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/shell/document_controller.h"
#include "gui_units.h"

namespace {

using DESB = QsciScintillaBase;

// The text goes in as a NUL-terminated string, so bytes after a NUL would be dropped. Setting it
// is itself an undoable edit, which is why tests that check undo empty the undo buffer afterwards.
void de_set_text(OVDoEditView& v, const QByteArray& bytes) { v.SendScintilla(DESB::SCI_SETTEXT, bytes.constData()); }
// Columns are bytes from the line's start, not characters, and nothing checks that the column lies
// within the line.
long de_pos(OVDoEditView& v, long line, long col)
{
    return v.SendScintilla(DESB::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + col;
}
// The text and the selection as "LINE:COL-LINE:COL" (lines from 0).
QString de_where(OVDoEditView& v, long pos)
{
    const long line = v.SendScintilla(DESB::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    // The inverse of de_pos: the column is the distance in bytes from the start of the line found
    // above.
    return QStringLiteral("%1:%2").arg(line).arg(pos - de_pos(v, line, 0));
}
// Built from location and length, so the result does not tell which end holds the caret. A caret
// alone gives the same place twice, as in "0:2-0:2".
QString de_selection(OVDoEditView& v)
{
    const OVByteRange r = v.selectedRange();
    return de_where(v, r.location) + "-" + de_where(v, r.location + r.length);
}

// A file that cannot be opened gives "<missing>", so it never compares equal to an empty one.
QByteArray de_file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failing QVERIFY leaves this helper only: the test is marked failed, but its function goes on
// with the next statement. The bytes are flushed when the QFile is destroyed on return.
void de_put_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Each private slot but init is a test, run by QTest on one object. The temporary folder is
// therefore shared by all of them, and a file one test writes is still there for the next.
class DoEditEditTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_{QString::fromLocal8Bit(tmpdir_path) + "/doedit-edit-XXXXXX"};

private slots:
    // Runs before every test. Preferences and recorded alerts outlive a test, so what an earlier
    // one left must go before the next relies on the defaults.
    void init()
    {
        kit_alerts_take();
        kit_pref_remove("autoIndent");
        kit_pref_remove("doeditNormalizeEOLWarning");
        kit_pref_remove("doeditDropType");
    }

    void toggleCommentTable()
    {
        struct row {
            const char* text;
            int l0, c0, l1, c1;  // the selection
            const char* after;
            const char* selection;  // afterwards
        };
        // One line without a marker is enough to comment the whole selection. In "* a\nx" the
        // first line already counts as commented, but "x" does not, so both get "// ". Markers are
        // removed only when every line has one.
        const row rows[] = {
            // Both markers count as commented: both go with their blanks.
            {"* a\n// b", 0, 0, 1, 4, "a\nb", "0:0-1:1"},
            // Mixed lines: "// " in front of each, the asterisk kept.
            {"* a\nx", 0, 0, 1, 1, "// * a\n// x", "0:0-1:4"},
            // The continuation mark is no comment.
            {"/// c", 0, 0, 0, 5, "// /// c", "0:0-0:8"},
            // In front of the indentation, and back again.
            {"  x", 0, 0, 0, 3, "//   x", "0:0-0:6"},
            {"//   x", 0, 0, 0, 6, "  x", "0:0-0:3"},
            {"*x\n//y", 0, 0, 1, 3, "x\ny", "0:0-1:1"},
            // An empty line gets the marker without its blank.
            {"", 0, 0, 0, 0, "//", "0:2-0:2"},
            {"a\n\nb", 0, 0, 2, 1, "// a\n//\n// b", "0:0-2:4"},
            // Ending at column 0 of line 4: lines 2 and 3 only.
            {"a\nb\nc\nd\ne", 1, 1, 3, 0, "a\n// b\n// c\nd\ne", "1:0-2:4"},
            // A caret moves with the marker in front of it.
            {"x", 0, 1, 0, 1, "// x", "0:4-0:4"},
            {"  // x", 0, 6, 0, 6, "  x", "0:3-0:3"},
            {"\tx\r\n\ty", 0, 0, 1, 2, "// \tx\r\n// \ty", "0:0-1:5"},
        };
        for (const row& r : rows) {
            // A new view for each row, so no selection or undo history passes from one row to the
            // next.
            OVDoEditView v;
            de_set_text(v, r.text);
            // Without this the text set above would still be in the undo history, and the
            // SCI_CANUNDO check at the end of the row would fail.
            v.SendScintilla(DESB::SCI_EMPTYUNDOBUFFER);
            v.SendScintilla(DESB::SCI_SETSEL, static_cast<unsigned long>(de_pos(v, r.l0, r.c0)), de_pos(v, r.l1, r.c1));
            doedit_toggle_comment(v);
            QCOMPARE(v.textData(), QByteArray(r.after));
            // A range comes back covering the changed lines whole, in the columns of the new text.
            // A caret stays a caret and shifts by the marker's length: in "  // x" it goes from 6
            // to 3 as the three bytes "// " leave.
            QCOMPARE(de_selection(v), QString::fromLatin1(r.selection));
            // One undo step takes it all back.
            v.SendScintilla(DESB::SCI_UNDO);
            QCOMPARE(v.textData(), QByteArray(r.text));
            // With the text restored and nothing left to undo, the toggle must have been a single
            // undo action, however many lines it changed.
            QCOMPARE(v.SendScintilla(DESB::SCI_CANUNDO), 0L);
        }
    }

    void commentCheckPassChangesNothing()
    {
        OVDoEditView v;
        de_set_text(v, "* a\nx");
        // Bytes 0 to 5 cover both lines, and "x" has no marker, so the check pass answers 0. The
        // range 0 to 2 below stays inside "* a" and answers 1.
        v.SendScintilla(DESB::SCI_SETSEL, 0UL, 5L);
        QCOMPARE(doed_comment_lines(v, 0, true), 0);
        v.SendScintilla(DESB::SCI_SETSEL, 0UL, 2L);
        QCOMPARE(doed_comment_lines(v, 0, true), 1);
        // Compared after both check passes, so neither answer may have edited the text.
        QCOMPARE(v.textData(), QByteArray("* a\nx"));
    }

    void shiftLinesByTheTabWidth()
    {
        struct row {
            const char* text;
            int l0, c0, l1, c1;
            bool left;
            const char* after;
        };
        // A left shift removes at most one tab width and stops at the text. Six blanks lose four
        // and keep two, while a line with two loses just those, even beside a line that loses
        // four.
        const row rows[] = {
            {"  x", 0, 0, 0, 0, true, "x"},
            {"      x", 0, 3, 0, 3, true, "  x"},
            {"x", 0, 0, 0, 0, false, "    x"},
            // Empty lines too; the line the selection ends at the start of is left out.
            {"a\n\nb\nc", 0, 0, 3, 0, false, "    a\n    \n    b\nc"},
            {"    a\n  b", 0, 1, 1, 1, true, "a\nb"},
        };
        for (const row& r : rows) {
            OVDoEditView v;
            // The expected texts depend on both settings: a width of 4, and blanks instead of tab
            // characters.
            v.SendScintilla(DESB::SCI_SETTABWIDTH, 4UL);
            v.SendScintilla(DESB::SCI_SETUSETABS, 0UL);
            de_set_text(v, r.text);
            v.SendScintilla(DESB::SCI_EMPTYUNDOBUFFER);
            v.SendScintilla(DESB::SCI_SETSEL, static_cast<unsigned long>(de_pos(v, r.l0, r.c0)), de_pos(v, r.l1, r.c1));
            doedit_shift_lines(v, r.left);
            QCOMPARE(v.textData(), QByteArray(r.after));
            v.SendScintilla(DESB::SCI_UNDO);
            QCOMPARE(v.textData(), QByteArray(r.text));
        }
    }

    void selectAndDeleteWholeLines()
    {
        OVDoEditView v;
        de_set_text(v, "ab\ncd\nef");
        // Byte 1 is in "ab" and byte 4 in "cd". The selection grows to both lines but stops at
        // 1:2, in front of the second line's end.
        v.SendScintilla(DESB::SCI_SETSEL, 1UL, 4L);
        doedit_select_line(v);
        QCOMPARE(de_selection(v), QStringLiteral("0:0-1:2"));
        // Ending at a line's start does not take that line in.
        v.SendScintilla(DESB::SCI_SETSEL, 1UL, 6L);
        doedit_select_line(v);
        QCOMPARE(de_selection(v), QStringLiteral("0:0-1:2"));

        struct row {
            const char* text;
            int l0, c0, l1, c1;
            const char* after;
        };
        // Deleting the last line leaves the line end before it, so "a\nb\nc" becomes "a\nb\n" and
        // the caret's line is then empty.
        const row rows[] = {
            // The whole CR LF goes, not its CR alone.
            {"a\r\nb\r\nc\r\n", 1, 0, 1, 0, "a\r\nc\r\n"},
            {"a\r\nb\r\nc\r\n", 0, 1, 1, 1, "c\r\n"},
            {"a\rb\rc", 1, 0, 1, 0, "a\rc"},
            {"a\nb\nc", 2, 1, 2, 1, "a\nb\n"},
            {"a\nb", 0, 0, 0, 0, "b"},
        };
        for (const row& r : rows) {
            de_set_text(v, r.text);
            // The view is shared by the rows here, so this also drops the edits and the undo of
            // the row before.
            v.SendScintilla(DESB::SCI_EMPTYUNDOBUFFER);
            v.SendScintilla(DESB::SCI_SETSEL, static_cast<unsigned long>(de_pos(v, r.l0, r.c0)), de_pos(v, r.l1, r.c1));
            doedit_delete_line(v);
            QCOMPARE(v.textData(), QByteArray(r.after));
            // A deletion that took only half of a CR LF would leave two kinds of line end in the
            // text, which this check catches apart from the exact comparison.
            QCOMPARE(doedit_eol_mode(v.textData().constData(), static_cast<size_t>(v.textData().size())) != DOEDIT_EOL_MIXED, true);
            v.SendScintilla(DESB::SCI_UNDO);
            QCOMPARE(v.textData(), QByteArray(r.text));
        }
    }

    void newLineTakesTheIndentationOfTheLastLineWithText()
    {
        OVDoEditView v;
        v.SendScintilla(DESB::SCI_SETUSETABS, 0UL);
        de_set_text(v, "    a\n");
        v.SendScintilla(DESB::SCI_DOCUMENTEND);
        v.SendScintilla(DESB::SCI_NEWLINE);
        QCOMPARE(v.textData(), QByteArray("    a\n\n    "));
        QCOMPARE(de_where(v, v.currentPos()), QStringLiteral("2:4"));
        // CR LF is told as two bytes: the line is indented once.
        de_set_text(v, "  a\r\n");
        // The mode decides what SCI_NEWLINE inserts and does not convert text already there. It
        // stays set for the last case below, which is why that one also ends in CR LF.
        v.SendScintilla(DESB::SCI_SETEOLMODE, static_cast<unsigned long>(DOEDIT_EOL_CRLF));
        v.SendScintilla(DESB::SCI_DOCUMENTEND);
        v.SendScintilla(DESB::SCI_NEWLINE);
        QCOMPARE(v.textData(), QByteArray("  a\r\n\r\n  "));
        // Set while the view already exists: the next line break has to follow the preference as
        // it is then.
        kit_pref_set_bool("autoIndent", false);
        de_set_text(v, "  a");
        v.SendScintilla(DESB::SCI_DOCUMENTEND);
        v.SendScintilla(DESB::SCI_NEWLINE);
        QCOMPARE(v.textData(), QByteArray("  a\r\n"));
    }

    void balanceAndMatchBrace()
    {
        OVDoEditView v;
        // Byte offsets for the cases below: "(" is 1, "a" 2, "[" 5, "b" 6, "]" 10, ")" 11, and the
        // end is 12. The list with its parentheses is {1, 11}, the bracketed part {5, 6}.
        de_set_text(v, "f(a, [b, c])");
        struct row {
            long start, length;
            long found, found_length;  // -1: none
        };
        // A range that already is a bracketed part must yield the next pair outwards, not itself.
        // That is how repeated presses widen the selection: {6, 0}, then {5, 6}, then {1, 11}.
        const row rows[] = {
            {2, 0, 1, 11},   // at "a": the list
            {6, 0, 5, 6},    // inside the brackets: the bracketed part
            {5, 6, 1, 11},   // that part: the list again
            {1, 11, -1, 0},  // the list: nothing encloses it
            {0, 0, -1, 0},   // before the list
            {12, 0, -1, 0},  // at the end
        };
        for (const row& r : rows) {
            const OVByteRange got = doedit_balance(v, {r.start, r.length});
            QCOMPARE(got.location, r.found);
            if (r.found >= 0) QCOMPARE(got.length, r.found_length);
        }
        v.SendScintilla(DESB::SCI_GOTOPOS, 2UL);
        doedit_balance_action(v);
        QCOMPARE(v.selectedRange(), (OVByteRange{1, 11}));
        // Byte 7 is the comma inside the brackets, so the first press selects {5, 6} and the
        // second {1, 11}.
        v.SendScintilla(DESB::SCI_GOTOPOS, 7UL);
        doedit_balance_action(v);
        doedit_balance_action(v);
        QCOMPARE(v.selectedRange(), (OVByteRange{1, 11}));
        // Pressed at the outermost pair, the selection stays.
        doedit_balance_action(v);
        QCOMPARE(v.selectedRange(), (OVByteRange{1, 11}));

        QCOMPARE(doedit_matching_brace_character('['), ']');
        QCOMPARE(doedit_matching_brace_character('}'), '{');
        QCOMPARE(doedit_matching_brace_character('x'), ' ');
        OVByteRange pair;
        // The search runs backwards from the ")" at 11, yet the pair is reported from its lower
        // end and includes both braces.
        QVERIFY(doedit_match_brace(v, ')', '(', 11, &pair));
        QCOMPARE(pair, (OVByteRange{1, 11}));
        de_set_text(v, "((a)");
        // The "(" at 0 has no partner: the one ")" closes the "(" at 1, so nesting never returns
        // to zero before the text ends.
        QVERIFY(!doedit_match_brace(v, '(', ')', 0, &pair));
        de_set_text(v, "f(a, [b, c])");
        // Between "a" and the comma there is no brace on either side of the caret, so the command
        // is off and the action reports failure.
        v.SendScintilla(DESB::SCI_GOTOPOS, 3UL);
        QVERIFY(!doedit_can_match_brace(v));
        QVERIFY(!doedit_match_brace_action(v));
        // At the end of the text the brace in front of the caret counts. The action selects only
        // its partner, the "(" at 1, not the span between them.
        v.SendScintilla(DESB::SCI_GOTOPOS, 12UL);
        QVERIFY(doedit_can_match_brace(v));
        QVERIFY(doedit_match_brace_action(v));
        QCOMPARE(v.selectedRange(), (OVByteRange{1, 1}));
    }

    void droppedFilesByAction()
    {
        const QString a = dir_.path() + "/a.do", b = dir_.path() + "/sub/b.txt", missing = dir_.path() + "/gone.do";
        // The folder has to exist before b.txt is written, since opening a QFile does not create
        // folders.
        QDir().mkpath(dir_.path() + "/sub");
        de_put_file(a, "di 1\n");
        de_put_file(b, "di 2\n");
        struct row {
            int action;
            QStringList names;
            long position;
            QString after;
        };
        const QString text = "alpha beta";
        // Blanks are added only where the drop would touch a word. At 6 the blank before exists
        // and one is added after; at 5 it is the other way round; at 10, the end, only one in
        // front is needed. File contents go in as they are, without added blanks.
        const row rows[] = {
            // Between two words: both paths in their order, one blank apart.
            {DOEDIT_DROP_INSERT_PATH, {a, b}, 6, "alpha " + a + " " + b + " beta"},
            {DOEDIT_DROP_INSERT_NAME, {a, b}, 5, "alpha a.do b.txt beta"},
            // No document file: the full path.
            {DOEDIT_DROP_INSERT_RELATIVE_PATH, {b}, 10, "alpha beta " + b},
            {DOEDIT_DROP_INSERT_CONTENTS, {a, b}, 0, "di 1\ndi 2\nalpha beta"},
            // A file that cannot be read adds nothing; the others still go in.
            {DOEDIT_DROP_INSERT_CONTENTS, {missing}, 0, text},
            {DOEDIT_DROP_INSERT_CONTENTS, {missing, b, dir_.path()}, 6, "alpha di 2\nbeta"},
            {DOEDIT_DROP_INSERT_PATH, {QString(), a}, 0, a + " alpha beta"},
        };
        for (const row& r : rows) {
            OVDoEditView v;
            de_set_text(v, text.toUtf8());
            v.SendScintilla(DESB::SCI_EMPTYUNDOBUFFER);
            doedit_handle_filenames_dropped(v, nullptr, r.position, r.names, r.action);
            QCOMPARE(v.string(), r.after);
            // One undo takes back all files of a drop. Where nothing was inserted, the emptied
            // history leaves it nothing to undo, so the text stays as well.
            v.SendScintilla(DESB::SCI_UNDO);
            QCOMPARE(v.string(), text);
        }
        // A document's file: paths from its folder.
        OVDocumentController controller;
        OVDoEditDocument* doc = new OVDoEditDocument;
        OVDoEditView v;
        doc->addTextView(&v);
        // Only the path matters here: main.do is never written, and its folder is the base for
        // "sub/b.txt".
        doc->setFilePath(dir_.path() + "/main.do");
        de_set_text(v, "");
        doedit_handle_filenames_dropped(v, doc, 0, {b}, DOEDIT_DROP_INSERT_RELATIVE_PATH);
        QCOMPARE(v.string(), QStringLiteral("sub/b.txt"));
        // Outside an editor window the preference picks the action.
        de_set_text(v, "x");
        kit_pref_set_int("doeditDropType", DOEDIT_DROP_INSERT_NAME);
        doedit_did_drop_filenames(v, 0, {a});
        QCOMPARE(v.string(), QStringLiteral("a.do x"));
        // An empty name inserts neither text nor a blank.
        doedit_did_drop_filenames(v, 0, {QString()});
        QCOMPARE(v.string(), QStringLiteral("a.do x"));
        // The view lives until the end of the function, longer than the document, so it is
        // detached before the document is deleted.
        doc->removeTextView(&v);
        delete doc;
    }

    void dropPopoverOffersWhatTheFilesAllow()
    {
        const QString a = dir_.path() + "/p.do", data = dir_.path() + "/p.dta";
        de_put_file(a, "di 1\n");
        de_put_file(data, "\x01\x02");
        QWidget window;
        // In a window of this name a drop opens the popover, while the view without a window in
        // droppedFilesByAction acts at once.
        window.setObjectName("DoEdit");
        auto* v = new OVDoEditView(&window);
        // The view needs a size and a shown window, because the popover's place is compared with a
        // text position mapped to the screen.
        window.resize(400, 300);
        v->resize(400, 300);
        window.show();
        de_set_text(*v, "one two");
        struct row {
            QStringList names;
            bool contents, editor, orvel;
        };
        // notes.bin is never written: for a file that is not there, neither its contents nor the
        // two open buttons are offered, while inserting its path still is.
        const row rows[] = {
            {{a}, true, true, true},
            {{data}, false, false, true},
            {{dir_.path() + "/notes.bin"}, false, false, false},
        };
        for (const row& r : rows) {
            doedit_did_drop_filenames(*v, 4, r.names);
            QWidget* pop = doedit_drop_popover();
            QVERIFY(pop && pop->isVisible());
            QVERIFY(pop->windowFlags().testFlag(Qt::Popup));
            // The buttons are looked up by object name, so a name changed in the popover has to
            // change here too.
            auto button = [pop](const char* name) { return pop->findChild<QAbstractButton*>(name); };
            QCOMPARE(button("insertContentsButton")->isEnabled(), r.contents);
            QCOMPARE(button("openInDofileEditorButton")->isEnabled(), r.editor);
            QCOMPARE(button("openInOrvelButton")->isEnabled(), r.orvel);
            // No document file: no relative path.
            QVERIFY(!button("insertRelativePathButton")->isEnabled());
            QVERIFY(button("insertPathButton")->isEnabled());
            // Under the drop point.
            const QPoint at = v->viewport()->mapToGlobal(
                QPoint(0, static_cast<int>(v->SendScintilla(DESB::SCI_POINTYFROMPOSITION, 0UL, 4L))));
            QVERIFY(pop->y() > at.y());
            pop->close();
            QCoreApplication::processEvents();
        }
        doedit_did_drop_filenames(*v, 4, {a});
        // The drop was at byte 4, in front of "two". The blank before is already there, so only
        // one after the name is added.
        doedit_drop_popover()->findChild<QAbstractButton*>("insertFileNameButton")->click();
        QCOMPARE(v->string(), QStringLiteral("one p.do two"));
        // Deferred deletions are not carried out by themselves while no event loop runs, so they
        // are sent here. Only then can the popover be gone and its accessor return null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!doedit_drop_popover());
    }

    void printMarginsHoldWholeLines()
    {
        // Margins of 54 above and below leave 684 of 792 points. That holds 48 lines of 14, or
        // 672, and the 12 left over go to the bottom margin, making it 66. The width is 612 less
        // 72.
        const doedit_print_geometry g = doedit_print_geometry_for(QSizeF(612, 792), 14, 1);
        QCOMPARE(g.bottom, 66.0);
        QCOMPARE(g.top, 54.0);
        QCOMPARE(g.height, 672.0);
        QCOMPARE(g.width, 540.0);
        QCOMPARE(static_cast<int>(g.height) / 14, 48);
        // A scaling of 2 halves the page measured in the text's points.
        const doedit_print_geometry h = doedit_print_geometry_for(QSizeF(612, 792), 14, 2);
        // 336 is 24 whole lines of 14, so no line is cut at the scaled size either.
        QCOMPARE(h.height, 336.0);
        QCOMPARE(h.width, 270.0);
    }

    void printPagesAndSelection()
    {
        // With wrapping off each line of the text takes one printed line, which the page starts
        // below count on.
        kit_pref_set_bool("printLineWrapped", false);
        OVDoEditView editor;
        QByteArray text;
        for (int i = 1; i <= 100; ++i) text += "di " + QByteArray::number(i) + "\n";
        de_set_text(editor, text);
        OVDoEditPrintView view(&editor, "t.do");
        QCOMPARE(view.printJobTitle(), QStringLiteral("t"));
        QVERIFY(view.pageHeader().startsWith("t.do\t\t"));
        QCOMPARE(view.textView()->textData(), text);
        // Without print information only the colour mode is set.
        view.calculateSize();
        QCOMPARE(view.pageCount(), 0);
        QCOMPARE(view.textView()->SendScintilla(DESB::SCI_GETPRINTCOLOURMODE), 2L);
        // A paper that holds 48 of the view's lines.
        const double l = std::floor(view.textView()->lineHeight());
        // 108 is the two margins of 54, and the 5 extra points are too few for another line, so
        // they end up in the bottom margin: 54 + 5 = 59.
        view.setPrintInfo(QSizeF(612, 108 + 48 * l + 5), 1, false);
        view.calculateSize();
        QCOMPARE(view.geometry().bottom, 59.0);
        // The 100 lines and the empty one after the last line end fill pages of 48, 48 and 5.
        QCOMPARE(view.pageCount(), 3);
        // The height counts full pages, although the last one holds only a few lines.
        QCOMPARE(view.size(), QSizeF(540, 3 * 48 * l));
        QCOMPARE(view.pageStart(1), de_pos(editor, 48, 0));
        QCOMPARE(view.pageStart(2), de_pos(editor, 96, 0));
        // A page drawn shows its lines.
        QImage page(540, static_cast<int>(48 * l), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            view.drawPage(&p, 2);
        }
        // The image was filled with white, so a single pixel of another colour proves that
        // something was drawn.
        bool inked = false;
        for (int y = 0; y < page.height() && !inked; ++y)
            for (int x = 0; x < page.width() && !inked; ++x) inked = page.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inked);
        // A selection prints from its first line to its end.
        editor.SendScintilla(DESB::SCI_SETSEL, static_cast<unsigned long>(de_pos(editor, 59, 2)), de_pos(editor, 70, 1));
        OVDoEditPrintView sel(&editor, "t.do");
        sel.setPrintInfo(QSizeF(612, 108 + 48 * l + 5), 1, true);
        sel.calculateSize();
        QCOMPARE(sel.pageCount(), 1);
        QCOMPARE(sel.pageStart(0), de_pos(editor, 59, 2));
        // An empty text still has a page.
        OVDoEditView empty;
        OVDoEditPrintView none(&empty, "e.do");
        none.setPrintInfo(QSizeF(612, 792), 1, false);
        none.calculateSize();
        QCOMPARE(none.pageCount(), 1);
        kit_pref_remove("printLineWrapped");
    }

    void mixedLineEndingsBeforeASave()
    {
        struct row {
            const char* text;
            const char* answer;  // "" when nothing is asked
            // The choice in the alert's list: 0 gives LF, 1 CR LF and 2 CR; -1 is used where the
            // choice plays no part.
            int item;
            bool check;
            const char* saved;
            int mode;  // the component's afterwards
        };
        const char* asked = "warning|DOEDIT_MSGBOX_LINE_ENDINGS_ARE_INCONSISTENT_1|DOEDIT_MSGBOX_LINE_ENDINGS_ARE_INCONSISTENT_2|"
                            "BTN_NORMALIZE BTN_CANCEL -> ";
        // The order matters. The row that ticks the box turns the question off, and the last row
        // relies on that: its mixed text becomes LF with no alert. Cancel (1001) refuses only the
        // conversion; the save still goes through with the mixed line ends.
        const row rows[] = {
            {"a\r\nb\r\n", "", -1, false, "a\r\nb\r\n", DOEDIT_EOL_CRLF},
            {"a\r\nb\nc\r\n", "1000", 0, false, "a\nb\nc\n", DOEDIT_EOL_LF},
            {"a\r\nb\nc\r\n", "1000", 1, false, "a\r\nb\r\nc\r\n", DOEDIT_EOL_CRLF},
            {"a\r\nb\nc\r\n", "1000", 2, false, "a\rb\rc\r", DOEDIT_EOL_CR},
            {"a\r\nb\nc\r\n", "1001", 1, false, "a\r\nb\nc\r\n", DOEDIT_EOL_LF},
            // The box, even with Cancel: from then on LF without asking.
            {"a\r\nb\nc\r\n", "1001", -1, true, "a\r\nb\nc\r\n", DOEDIT_EOL_LF},
            {"a\rb\r\n", "", -1, false, "a\nb\n", DOEDIT_EOL_LF},
        };
        const QString path = dir_.path() + "/eol.do";
        for (const row& r : rows) {
            OVDoEditDocument doc;
            OVDoEditView view;
            doc.addTextView(&view);
            de_set_text(view, r.text);
            // Every row starts from LF, so the mode checked at the end shows what the save set:
            // the first row, all CR LF, must switch it without asking.
            view.SendScintilla(DESB::SCI_SETEOLMODE, static_cast<unsigned long>(DOEDIT_EOL_LF));
            // Queued before the save, because the alert is answered while saveToPath runs, and
            // only for rows that expect one.
            if (*r.answer) kit_answer_queue_item(r.answer, r.check, r.item);
            QVERIFY(doc.saveToPath(path, OVDoEditDocument::SaveAsOperation));
            std::vector<std::string> want;
            if (*r.answer) want.push_back(asked + std::string(r.answer));
            QCOMPARE(kit_alerts_take(), want);
            QCOMPARE(de_file_bytes(path), QByteArray(r.saved));
            QCOMPARE(view.SendScintilla(DESB::SCI_GETEOLMODE), long{r.mode});
            // The view is declared after the document and so destroyed first; it is detached here
            // so that the document does not keep a pointer to it.
            doc.removeTextView(&view);
        }
        // The ticked box is stored as false, and init removes the key again before another test.
        QVERIFY(!kit_pref_bool("doeditNormalizeEOLWarning"));
    }
};

// Returns QTest's result, which is 0 when every test passed.
int run_doedit_edit_units(int argc, char** argv)
{
    DoEditEditTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "doedit_edit_qtest.moc"

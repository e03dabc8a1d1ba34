// The main window's internals: Tab completion, quoting of paths put into
// commands, smart insertion, the path bar's opener, the window title, the
// status text and the pane layout.
#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <QWindowStateChangeEvent>
#include <QSplitterHandle>
#include <QScrollBar>
#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/kit/kit_objects.h"
#include "data/dataset.h"
#include "gui/cmd/vars_cmd_hooks.h"
#include "core/key_ring.h"
#include "core/prefs.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_scintilla.h"
#include "gui/main/command_view.h"
#include "gui/main/completion.h"
#include "gui/main/main_window.h"
#include "gui/main/pane_layout.h"
#include "gui/main/text_window_view.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/prefs_sets.h"
#include "gui/shell/shell_app.h"
#include "gui_units.h"

namespace {

// Stands in for the dataset's variables. It is shared by the whole file because the two callbacks
// below take no argument through which a list could be passed.
std::vector<std::string> unit_vars;

// Numbers run from 1, and any other number gives null. The pointer is into unit_vars and lasts
// only until that vector is changed.
const char* unit_var_name(int32_t i)
{
    return i >= 1 && i <= static_cast<int32_t>(unit_vars.size()) ? unit_vars[static_cast<size_t>(i - 1)].c_str() : nullptr;
}
int32_t unit_var_count() { return static_cast<int32_t>(unit_vars.size()); }

// Holds copies of what a completion gave, so the buffers behind it can be freed before the test
// looks at it.
struct completion {
    std::string insert, word, list, suffix;
};

// Runs one Tab completion with the names in unit_vars and the given folder. A negative pos puts
// the cursor at the end of the text.
completion complete(const std::string& text, const char* cwd = nullptr, long pos = -1)
{
    // The source is a local that the completion code is pointed at. It must be unset again before
    // this function returns, or the next completion would read a dead object.
    mw_complete_source src{unit_var_name, unit_var_count, cwd};
    mw_complete_set_source(&src);
    // The text is passed as a writable buffer with a zero at its end, which the string's own
    // characters would not offer through a const reference.
    std::vector<char> t(text.begin(), text.end());
    t.push_back(0);
    // The vectors start filled with zeros, so both read as empty strings when nothing is written
    // to them.
    std::vector<char> insert(MW_COMPLETE_BUF), word(MW_COMPLETE_BUF);
    char* list = nullptr;
    char suffix[4] = "";
    mw_tab_complete(t.data(), insert.data(), pos < 0 ? text.size() : static_cast<size_t>(pos), word.data(), &list, suffix);
    // The copies are made before the list is freed. A null list, for no choices, becomes an empty
    // string.
    completion c{insert.data(), word.data(), list ? list : "", suffix};
    free(list);
    mw_complete_set_source(nullptr);
    return c;
}

// Creates an empty file. The unnamed QFile is destroyed at the end of the statement, which closes
// it.
void touch(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

}  // namespace

// Most tests build a window and its controller on the stack, the window first so that it outlives
// the controller. Settings are shared by the whole process, so tests that set a key generally
// remove it at their end, and the order within a test matters where it reads back what was stored.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test. The key ring may already have been set up by
    // another class in the same process, and it is allocated only when it has no room at all.
    void initTestCase()
    {
        if (key_ring_capacity() == 0) {
            int32_t cap = 0;
            QCOMPARE(key_ring_alloc(&cap), 0);
        }
    }

    // The text to insert is what the matching names have in common beyond the typed part. For pr,
    // both price and prize go on with i. A single match also gets a blank after it, and a full
    // name gets only the blank.
    void namesComplete()
    {
        unit_vars = {"price", "(e)", "prize", "rpm", "mpg"};
        const struct {
            const char* text;
            const char* insert;
            const char* word;
            // Filled only when there is a choice. Names are parted by a backslash and each keeps a
            // trailing blank.
            const char* list;
        } cases[] = {
            {"list pr", "i", "pr", "price \\prize "},
            {"list rp", "m ", "rp", ""},
            {"list i.pr", "i", "pr", "price \\prize "},
            {"list L2D.mp", "g ", "mp", ""},
            {"list ", "", "", "price \\prize \\rpm \\mpg "},  // (e) is never offered
            {"list (e", "", "e", ""},
            {"list zz", "", "zz", ""},
            {"list price", " ", "price", ""},
        };
        for (const auto& c : cases) {
            // In "list i.pr" and "list L2D.mp" only the part after the dot is completed, as the
            // expected words pr and mp show.
            const completion r = complete(c.text);
            QCOMPARE(r.insert, std::string(c.insert));
            QCOMPARE(r.word, std::string(c.word));
            QCOMPARE(r.list, std::string(c.list));
        }
        // A word of 128 bytes is refused with a beep.
        kit_beeps_take();
        // The limit lies between the two lengths tried: 128 bytes beep, while 127 are accepted and
        // simply match no variable, without a beep.
        const completion r = complete("list " + std::string(128, 'p'));
        QCOMPARE(r.insert, std::string());
        QCOMPARE(kit_beeps_take(), 1);
        QCOMPARE(complete("list " + std::string(127, 'p')).insert, std::string());
        QCOMPARE(kit_beeps_take(), 0);
        // With the cursor between two quotes that enclose a path, names are completed.
        QCOMPARE(complete("use \"pr\"", nullptr, 7).insert, std::string("i"));
    }

    // The calls build on each other: common holds what the names so far share, and each match
    // shortens it. The first match fills it and sets unique; a second, different one clears
    // unique.
    void commonBeginningKeepsWholeCharacters()
    {
        char common[MW_COMPLETE_BUF] = "";
        int unique = 0;
        // The a stands in a literal of its own because it is a hex digit and would otherwise be
        // taken into the escape before it.
        QCOMPARE(mw_complete_match("p", "p\xc3\xa9" "a", common, 1, &unique, 1), 1);
        QCOMPARE(unique, 1);
        // é (c3 a9) and è (c3 a8) share their first byte but not the character.
        QCOMPARE(mw_complete_match("p", "p\xc3\xa8" "a", common, 1, &unique, 1), 1);
        // A comparison by bytes would keep p and c3, half a character. The common part has to go
        // back to the last whole one.
        QCOMPARE(std::string(common), std::string("p"));
        QCOMPARE(unique, 0);
        // The last argument decides about case: with 1 a capital P does not match price, with 0 it
        // does. The pointer for unique may be null.
        QCOMPARE(mw_complete_match("P", "price", common, 1, nullptr, 1), 0);
        QCOMPARE(mw_complete_match("P", "price", common, 1, nullptr, 0), 1);
    }

    // For a path, completion inserts the rest of the name and then the closing quote, in the form
    // the opening one had. A folder gets a slash and no quote, so that typing can go on inside it.
    void pathsComplete()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        touch(dir.filePath("data.dta"));
        touch(dir.filePath("auto.dta"));
        touch(dir.filePath("autumn.do"));
        touch(dir.filePath(".hidden"));
        QVERIFY(QDir(dir.path()).mkdir("dir1"));
        // Relative paths are looked up from this folder, which is handed to the completion and is
        // not the process's own working folder.
        const std::string cwd = dir.path().toStdString();
        const struct {
            const char* text;
            const char* insert;
            const char* word;
            const char* list;
            // The closing text that fits the opening quote. It is given even when nothing matches
            // or the completion is not final.
            const char* suffix;
        } cases[] = {
            {"use \"da", "ta.dta\"", "da", "", "\""},
            {"use `\"da", "ta.dta\"'", "da", "", "\"'"},
            {"cd \"di", "r1/", "di", "", "\""},
            {"use \"au", "t", "au", "auto.dta\\autumn.do", "\""},
            {"use \"./da", "ta.dta\"", "da", "", "\""},
            {"use \".h", "idden\"", ".h", "", "\""},
            {"use \"zz", "", "zz", "", "\""},
            {"use \"nofolder/x", "", "x", "", "\""},
        };
        for (const auto& c : cases) {
            // For au the files auto.dta and autumn.do share aut, so only t is inserted and both
            // are listed, here without trailing blanks.
            const completion r = complete(c.text, cwd.c_str());
            QCOMPARE(r.insert, std::string(c.insert));
            QCOMPARE(r.word, std::string(c.word));
            QCOMPARE(r.list, std::string(c.list));
            QCOMPARE(r.suffix, std::string(c.suffix));
        }
        // An absolute path lists its folder; an empty prefix with several entries inserts nothing.
        const completion all = complete("use \"" + cwd + "/");
        QCOMPARE(all.insert, std::string());
        // Four separators mean five entries: three plain files, the hidden one and the folder. The
        // count is compared with a long because QCOMPARE wants equal types.
        QCOMPARE(std::count(all.list.begin(), all.list.end(), '\\'), 4L);
        QVERIFY(all.list.find("dir1/") != std::string::npos);
    }

    // A dollar sign and a left quote are escaped with a backslash, and a double quote switches to
    // compound quotes. A text that even these cannot hold is refused: one with a line break, or
    // with a double quote followed by an apostrophe.
    void pathsAndTextsAreQuotedForCommands()
    {
        const struct {
            const char* text;
            bool ok;
            const char* quoted;
        } cases[] = {
            {"/d/a.dta", true, "\"/d/a.dta\""},
            {"/d/a$X.dta", true, "\"/d/a\\$X.dta\""},
            {"/d/a`b.dta", true, "\"/d/a\\`b.dta\""},
            {"/d/say \"hi\".dta", true, "`\"/d/say \"hi\".dta\"'"},
            {"/d/a\nb.dta", false, ""},
            {"/d/a\rb.dta", false, ""},
            {"/d/a\"'b.dta", false, ""},
        };
        for (const auto& c : cases) {
            QString out;
            QCOMPARE(mw_quoted_command_text(QString::fromUtf8(c.text), &out), c.ok);
            // The output is compared only on success. After a refusal no rule is tested for what
            // it holds.
            if (c.ok) QCOMPARE(out, QString::fromUtf8(c.quoted));
        }
    }

    // The name's extension picks the command. The result is 1 when the file was dealt with, 0 when
    // its name was refused and -1 when a do-file is not run because the editor is set to open it.
    void filesOpenByCommand()
    {
        OVCommandView view(nullptr);
        // Taking the typed text or the beeps also empties the record, so these two calls drop what
        // earlier tests left.
        kit_typed_take();
        kit_beeps_take();
        kit_pref_set_bool("openInsteadOfDo", false);
        QCOMPARE(view.outputFilename("/d/a$X.dta", nullptr, nullptr), 1);
        // The typed record ends in <13>, the Return key, and a line end. The comparison so proves
        // that the command was submitted and not just placed in the pane.
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("use \"/d/a\\$X.dta\"<13>\n"));
        QCOMPARE(view.outputFilename("/d/run.do", nullptr, nullptr), 1);
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("do \"/d/run.do\"<13>\n"));
        QCOMPARE(view.outputFilename("/d/g.gph", nullptr, nullptr), 1);
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("graph use \"/d/g.gph\"<13>\n"));
        QCOMPARE(view.outputFilename("/d", "cd", nullptr), 1);
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("cd \"/d\"<13>\n"));
        // A line break would end the command early: beep, nothing submitted.
        QCOMPARE(view.outputFilename("/d/a\nclear.dta", nullptr, nullptr), 0);
        QCOMPARE(kit_typed_take(), std::string());
        QCOMPARE(kit_beeps_take(), 1);
        // "orvel.do" still runs when do-files open in the editor.
        kit_pref_set_bool("openInsteadOfDo", true);
        // The name is matched without regard to case, and the command keeps it as it was written.
        QCOMPARE(view.outputFilename("/d/ORVEL.DO", nullptr, nullptr), 1);
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("do \"/d/ORVEL.DO\"<13>\n"));
        QCOMPARE(view.outputFilename("/d/other.do", nullptr, nullptr), -1);
        QCOMPARE(kit_typed_take(), std::string());
        // Logs and help files go to a new Viewer, typing nothing.
        QStringList viewed;
        // Stands in for opening a Viewer: it notes the path and answers 1, which outputFilename
        // passes on as its own result.
        view.viewFile = [&viewed](const QString& p) {
            viewed << p;
            return 1;
        };
        for (const char* f : {"/d/a.LOG", "/d/a.ovtx", "/d/a.ovhlp", "/d/a.hlp", "/d/a.ihlp"})
            QCOMPARE(view.outputFilename(QString::fromUtf8(f), nullptr, nullptr), 1);
        QCOMPARE(viewed, QStringList({"/d/a.LOG", "/d/a.ovtx", "/d/a.ovhlp", "/d/a.hlp", "/d/a.ihlp"}));
        QCOMPARE(kit_typed_take(), std::string());
        // A command word given runs the file with it.
        QCOMPARE(view.outputFilename("/d/a.log", "type", nullptr), 1);
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("type \"/d/a.log\"<13>\n"));
        // Still the five files from the loop: with a command word given, the log was typed as a
        // command and not sent to the Viewer.
        QCOMPARE(viewed.size(), 5);
        kit_pref_remove("openInsteadOfDo");
    }

    // A blank is added only where one is missing. In "list  mpg" the cursor is between two blanks
    // and none is added; in "list mpg" it is just before the m, so one goes after the word. None
    // goes after a dot or into an empty pane.
    void wordsAreInsertedWithTheBlanksTheyNeed()
    {
        OVCommandView view(nullptr);
        const struct {
            const char* text;
            long cursor;
            const char* shown;
        } cases[] = {
            {"list", 4, "list price"},
            {"list i.", 7, "list i.price"},
            {"list  mpg", 5, "list price mpg"},
            {"list mpg", 5, "list price mpg"},
            {"", 0, "price"},
        };
        for (const auto& c : cases) {
            view.setText(QString::fromUtf8(c.text));
            // A range of length 0 is a bare cursor, so the insertion replaces nothing.
            view.setSelectedRange({c.cursor, 0});
            view.smartInsertString("price");
            QCOMPARE(view.text(), QString::fromUtf8(c.shown));
        }
        // A line end at the end submits.
        kit_typed_take();
        view.setText("list");
        view.setSelectedRange({4, 0});
        // The line end is not inserted: the line is submitted with the word in it, and the pane is
        // left empty.
        view.smartInsertString("mpg\n");
        QCOMPARE(QString::fromStdString(kit_typed_take()), QStringLiteral("list mpg<13>\n"));
        QCOMPARE(view.text(), QString());
    }

    void contextMenuClearsAndSizesStayReadable()
    {
        OVCommandView view(nullptr);
        view.show();
        view.setText("list price");
        // The menu stays open after the event; read it, choose, and close it.
        auto openMenu = [&view] {
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), view.mapToGlobal(QPoint(2, 2)));
            // The event is delivered before sendEvent returns, so the menu is already up when the
            // next line asks for the open pop-up.
            QApplication::sendEvent(view.viewport(), &e);
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        };
        QMenu* m = openMenu();
        QVERIFY(m);
        QStringList shown;
        // Items are compared by object name, with " off" added to a disabled one, so one list
        // checks the order and the state together.
        for (QAction* a : m->actions())
            if (!a->isSeparator()) shown << a->objectName() + (a->isEnabled() ? "" : " off");
        QCOMPARE(shown, (QStringList{"cut:", "copy:", "paste:", "clear:", "selectAll:", "windowPreferencesAction"}));
        for (QAction* a : m->actions())
            if (a->objectName() == "clear:") a->trigger();
        m->close();
        QCOMPARE(view.text(), QString());
        // Clear and Select All are off while the pane is empty.
        m = openMenu();
        QVERIFY(m);
        shown.clear();
        for (QAction* a : m->actions())
            if (!a->isEnabled()) shown << a->objectName();
        m->close();
        // Cut, Copy and Paste stay on even with no text in the pane, so only these two names are
        // expected.
        QCOMPARE(shown, (QStringList{"clear:", "selectAll:"}));

        // The size goes by points into "commandFont", never below 5.
        kit_pref_set_text("commandFont", "Monospace,6");
        QCOMPARE(view.font().pointSizeF(), 6.0);
        view.makeTextSmaller();
        QCOMPARE(view.font().pointSizeF(), 5.0);
        // At 5 points already, a further step down changes nothing, so the next step up gives 6
        // again and not a larger size.
        view.makeTextSmaller();
        QCOMPARE(view.font().pointSizeF(), 5.0);
        view.makeTextBigger();
        QCOMPARE(QString::fromStdString(kit_pref_text("commandFont")), QStringLiteral("Monospace,6"));
        kit_pref_remove("commandFont");
    }

    void completionListIsSortedAndBounded()
    {
        OVScintillaView view(nullptr);
        view.setObjectName("v");
        view.show();
        // The backslash parts the entries, and a blank before it belongs to the entry. The order
        // ignores case: by bytes the capital P would come before b.
        view.showAutocomplete(0, "prize \\Price \\b/\\price ");
        QListWidget* l = view.completionList();
        QVERIFY(l);
        QCOMPARE(l->objectName(), QStringLiteral("v/completion"));
        QStringList rows;
        for (int i = 0; i < l->count(); ++i) rows << l->item(i)->text();
        QCOMPARE(rows, (QStringList{"b/", "Price ", "price ", "prize "}));
        view.SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        QVERIFY(!view.autoCompleteVisible());
        // A folder of many files shows the first entries of the list only.
        QByteArray many;
        // The names are made from the highest number down, so the one that must come first,
        // f100001, is last in the text. Cutting the list before sorting it would lose that entry.
        for (int i = OVScintillaView::kCompletionMaxEntries + 500; i > 0; --i) many += "f" + QByteArray::number(100000 + i) + "\\";
        // Removes the backslash after the last name, which would otherwise stand before an empty
        // entry.
        many.chop(1);
        view.showAutocomplete(1, many.constData());
        QCOMPARE(view.completionList()->count(), OVScintillaView::kCompletionMaxEntries);
        QCOMPARE(view.completionList()->item(0)->text(), QStringLiteral("f100001"));
    }

    // A closing brace alone on its line, with only blanks around it, may end a block and stays
    // silent. With other text on the line it beeps, and so does a closing parenthesis.
    void bracesBeepExceptAClosingBlock()
    {
        OVCommandView view(nullptr);
        view.setText("  }  ");
        QVERIFY(!view.shouldBeepForBadBrace('}'));
        view.setText("x }");
        QVERIFY(view.shouldBeepForBadBrace('}'));
        QVERIFY(view.shouldBeepForBadBrace(')'));
    }

    void windowTitleAndStatus()
    {
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        mw_set_window_title("/data/survey.dta");
        // Only the file name of the path is shown, after a dash written as its three UTF-8 bytes.
        // Without a file the title is the program's name alone.
        QCOMPARE(window.windowTitle(), QString::fromUtf8("Orvel \xe2\x80\x94 survey.dta"));
        mw_set_window_title(nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("Orvel"));
        // With the folder shown as a path, a status text is kept but not shown.
        kit_pref_set_bool("showCWDAsText", false);
        window.show();
        // The text goes through a function that names no window, and is read back from the same
        // place even though the field that would show it is hidden.
        mw_set_status_text("Percent complete: 40");
        char buf[MW_STATUS_MAX];
        mw_get_status_text(buf);
        QCOMPARE(std::string(buf), std::string("Percent complete: 40"));
        QVERIFY(window.findChild<QWidget*>("pathJumpBar")->isVisible());
        QVERIFY(!window.findChild<QWidget*>("pathTextField")->isVisible());
        kit_pref_set_bool("showCWDAsText", true);
        // The window follows the change of the setting while it is open, so no new window is
        // needed to see the field.
        QVERIFY(window.findChild<QWidget*>("pathTextField")->isVisible());
        kit_pref_remove("showCWDAsText");
        // Busy: the spinner turns, the path bar and the folder cannot be
        // changed, Break and More can be used; idle again, the reverse.
        QVERIFY(!c.breakToolbarItem()->isEnabled());
        c.setBusy(true);
        QVERIFY(window.findChild<QWidget*>("busyIndicator")->isVisible());
        QVERIFY(!window.findChild<QWidget*>("pathJumpBar")->isEnabled());
        QVERIFY(c.breakToolbarItem()->isEnabled());
        QVERIFY(c.moreToolbarItem()->isEnabled());
        c.setBusy(false);
        QVERIFY(!window.findChild<QWidget*>("busyIndicator")->isVisible());
        QVERIFY(window.findChild<QWidget*>("pathJumpBar")->isEnabled());
        QVERIFY(!c.breakToolbarItem()->isEnabled());
        // A help search longer than the Viewer takes is cut between
        // characters, and searched for as cut.
        QByteArray searched;
        c.showHelpSearch = [&searched](const char* t) { searched = t; };
        // The text is 255 bytes long, 253 letters and a character of two bytes. Dropping only the
        // last byte would leave half of that character, so the cut goes back to 253.
        c.helpSearch(QString(253, 'a') + QString::fromUtf8("\xc3\xa9"));
        QCOMPARE(strlen(c.helpSearchText()), size_t(253));
        QCOMPARE(searched, QByteArray(253, 'a'));
    }

    void pathBarOpensOnlyWhatCannotRun()
    {
        QTemporaryDir dir;
        touch(dir.filePath("notes.txt"));
        touch(dir.filePath("run.sh"));
        // Makes the script executable, which is what gets it refused. The .desktop file is refused
        // without that permission, by what it is.
        chmod(dir.filePath("run.sh").toLocal8Bit().constData(), 0755);
        touch(dir.filePath("app.desktop"));
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        QStringList opened;
        c.openFile = [&opened](const QString& p) { opened << QFileInfo(p).fileName(); };
        kit_typed_take();
        // The result is false for every file, including the one that is opened. Only a folder
        // gives true, after a cd command for it has been typed.
        QVERIFY(!c.pathMenuAction(dir.filePath("notes.txt")));
        QVERIFY(!c.pathMenuAction(dir.filePath("run.sh")));
        QVERIFY(!c.pathMenuAction(dir.filePath("app.desktop")));
        // The list shows that only the text file reached the opener, since the three results above
        // are alike.
        QCOMPARE(opened, QStringList{"notes.txt"});
        QCOMPARE(kit_typed_take(), std::string());
        QVERIFY(c.pathMenuAction(dir.path()));
        QCOMPARE(QString::fromStdString(kit_typed_take()), "cd \"" + dir.path() + "\"<13>\n");
    }

    void layoutDefaultsAndSwaps()
    {
        // The change comes at a width of 1280: up to 1279 the combined layout 1 is chosen, from
        // 1280 on layout 0. An unknown width, given as -1, counts as narrow.
        QCOMPARE(OVInterfaceLayoutController::layoutDefaultForWidth(1152), 1);
        QCOMPARE(OVInterfaceLayoutController::layoutDefaultForWidth(1279), 1);
        QCOMPARE(OVInterfaceLayoutController::layoutDefaultForWidth(1280), 0);
        QCOMPARE(OVInterfaceLayoutController::layoutDefaultForWidth(1440), 0);
        QCOMPARE(OVInterfaceLayoutController::layoutDefaultForWidth(-1), 1);

        // An unknown layout lays the panes out side by side.
        kit_pref_set_text("interfaceLayout", "7");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            window.resize(1200, 800);
            window.show();
            // Fetched again in each block, because the controller belongs to the window that
            // exists at the time.
            auto* m = OVMainInterfaceSplitViewController::sharedInstance();
            QCOMPARE(m->columnOf(window.findChild<QWidget*>("reviewView")), 0);
            // Column 2 for the variables, with the Review in column 0, leaves the middle one for
            // the centre, and the combined left column is not shown.
            QCOMPARE(m->columnOf(window.findChild<QWidget*>("variablesContainer")), 2);
            QVERIFY(!m->leftSplitView()->isVisible());
            QCOMPARE(OVMainWindowController::defaultSize().width(), mw_results_default_size().width());
        }
        kit_pref_set_text("interfaceLayout", "1");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            window.resize(1200, 800);
            window.show();
            auto* m = OVMainInterfaceSplitViewController::sharedInstance();
            QCOMPARE(m->columnOf(window.findChild<QWidget*>("reviewView")), 0);
            // In layout 1 both panes share column 0, one above the other in the left split view,
            // which is therefore visible.
            QCOMPARE(m->columnOf(window.findChild<QWidget*>("variablesContainer")), 0);
            QVERIFY(m->leftSplitView()->isVisible());
            // Swapping Results and Command twice gives both their heights back.
            auto* centre = OVCenterSplitViewController::sharedInstance();
            centre->view()->setSizes({500, 120});
            // The heights are read back because a splitter fits the sizes it is given to the room
            // it has, so they need not be exactly 500 and 120.
            const int rh = centre->resultsHeight(), ch = centre->commandHeight();
            OVInterfaceLayoutController::swapResultsAndCommand();
            QCOMPARE(centre->view()->indexOf(window.findChild<QWidget*>("commandView")), 0);
            // After one swap the panes have changed places but the Results keep their height: the
            // sizes move with the panes and do not stay with the positions.
            QCOMPARE(centre->resultsHeight(), rh);
            OVInterfaceLayoutController::swapResultsAndCommand();
            QCOMPARE(centre->view()->indexOf(window.findChild<QWidget*>("commandView")), 1);
            QCOMPARE(centre->resultsHeight(), rh);
            QCOMPARE(centre->commandHeight(), ch);
        }
        kit_pref_remove("interfaceLayout");
        kit_pref_remove("resultsViewFirst");
    }

    // Showing a collapsed pane gives it room from the centre, leaving the
    // neighbour as it was; the show items are checked while the pane's
    // table has the focus.
    void showingAPaneExpandsIt()
    {
        kit_pref_set_text("interfaceLayout", "0");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            window.resize(1300, 800);
            window.show();
            // The focus checks below need an active window, as QApplication::focusWidget reports
            // the focus of that one.
            QApplication::setActiveWindow(&window);
            auto* m = OVMainInterfaceSplitViewController::sharedInstance();
            m->view()->setSizes({0, 1049, 250});
            // The width the right column really got, which is what must be unchanged once the
            // Review has taken its room from the centre.
            const int right = m->view()->sizes()[2];
            QVERIFY(m->view()->isCollapsed(0));
            // The Results pane is not collapsed, so the call reports that it did nothing, and the
            // Review stays shut for the test that follows.
            QVERIFY(!OVInterfaceLayoutController::expandIfNecessary(window.findChild<QWidget*>("winInfoView")));
            auto* show = window.findChild<QAction*>("showReview");
            QVERIFY(show && show->isCheckable());
            QVERIFY(!OVInterfaceLayoutController::paneShows("reviewView"));
            // Goes through the menu action rather than a direct call, so the action's connection
            // is tested too. It opens the pane at its default width and gives it the focus.
            show->trigger();
            QList<int> sz = m->view()->sizes();
            QCOMPARE(sz[0], MW_PANE_DEFAULT_WIDTH);
            QCOMPARE(sz[2], right);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString("reviewView"));
            QVERIFY(OVInterfaceLayoutController::paneShows("reviewView"));
            QVERIFY(OVInterfaceLayoutController::paneShows("variablesView"));
            // Nothing to do for a pane that shows.
            QVERIFY(!OVInterfaceLayoutController::expandIfNecessary(window.findChild<QWidget*>("reviewView")));
        }
        // Combined, with the left column and the Review's own subview both
        // collapsed: both open and the centre gives up the room.
        kit_pref_set_text("interfaceLayout", "1");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            window.resize(1100, 800);
            window.show();
            auto* m = OVMainInterfaceSplitViewController::sharedInstance();
            m->view()->setSizes({0, 1099, 0});
            // The Review is now hidden twice, by the outer column and by its own part of it.
            // Opening just one of the two would still leave it out of sight.
            m->leftSplitView()->setSizes({0, 700});
            const int window_width = window.width();
            OVInterfaceLayoutController::showReview();
            QVERIFY(m->view()->sizes()[0] > 0);
            QVERIFY(m->leftSplitView()->sizes()[0] > 0);
            // The room has to come from inside the window. Widening the window instead would also
            // make the pane visible, and only this line would notice.
            QCOMPARE(window.width(), window_width);
        }
        kit_pref_remove("interfaceLayout");
    }

    // In full screen the dividers' moves are not stored; leaving it stores
    // again, and the sizes from before are the ones kept.
    void fullScreenStoresNothing()
    {
        kit_pref_set_text("interfaceLayout", "0");
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        window.resize(1300, 800);
        window.show();
        auto* m = OVMainInterfaceSplitViewController::sharedInstance();
        // Stores the sizes once so that there is a text to compare with. Without it, an unchanged
        // empty value would prove nothing.
        m->view()->saveState_();
        const std::string key = m->view()->defaultsKey().toStdString();
        const std::string before = kit_pref_text(key.c_str());
        QVERIFY(!before.empty());
        // The event carries the state before the change, so the one for entering holds no state
        // and the one for leaving holds full screen.
        QWindowStateChangeEvent enter(Qt::WindowNoState);
        window.setWindowState(Qt::WindowFullScreen);
        // A platform may decline full screen, and the test is then skipped, as the window's
        // handler would have no such state to react to.
        if (!(window.windowState() & Qt::WindowFullScreen)) QSKIP("no full screen here");
        QApplication::sendEvent(&window, &enter);
        m->view()->setSizes({300, 700, 300});
        // An explicit save while in full screen must leave the stored text as it was, although the
        // columns now have other sizes.
        m->view()->saveState_();
        QCOMPARE(kit_pref_text(key.c_str()), before);
        window.setWindowState(Qt::WindowNoState);
        QWindowStateChangeEvent leave(Qt::WindowFullScreen);
        QApplication::sendEvent(&window, &leave);
        // Leaving full screen must not store the sizes by itself. Only a save made after it may do
        // so.
        QCOMPARE(kit_pref_text(key.c_str()), before);
        m->view()->saveState_();
        // The text now changes, which shows that storing is on again and that the equal texts
        // above were not due to a save that never writes.
        QVERIFY(kit_pref_text(key.c_str()) != before);
        kit_pref_remove("interfaceLayout");
    }

    // The columns' hairline dividers grab two pixels either side of the
    // line; the stacked ones are drawn as a gradient between hairlines.
    void dividersAreDrawnAndGrabbed()
    {
        kit_pref_set_text("interfaceLayout", "0");
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        window.resize(1300, 800);
        window.show();
        // Waits until the window is really up, so that the dividers have their final places and
        // the handle can be drawn into an image.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* m = OVMainInterfaceSplitViewController::sharedInstance();
        const QList<QRect> d = m->view()->dividers();
        QCOMPARE(d.size(), 2);
        QCOMPARE(d[0].width(), 1);
        // The handle is wider than its line: one pixel drawn and two on either side that only take
        // the mouse make 5.
        QCOMPARE(m->view()->handle(1)->width(), 5);
        auto* centre = OVCenterSplitViewController::sharedInstance()->view();
        QSplitterHandle* h = centre->handle(1);
        QCOMPARE(h->height(), 8);
        const QImage img = h->grab().toImage();
        // The fraction 0.4706 of 255 is 120, so the expected line is the grey 120, 120, 120.
        const QRgb line = QColor::fromRgbF(0.4706f, 0.4706f, 0.4706f).rgb();
        QCOMPARE(QColor(img.pixel(2, 0)).rgb(), line);
        QCOMPARE(QColor(img.pixel(2, img.height() - 1)).rgb(), line);
        // Compares the first and last rows inside the two hairlines, so the test asks only for a
        // gradient that darkens downwards and not for exact shades.
        QVERIFY(qGray(img.pixel(2, 1)) > qGray(img.pixel(2, img.height() - 2)));  // light to dark
        kit_pref_remove("interfaceLayout");
    }

    // Shift with a navigation key typed in the Command pane scrolls the
    // Results; without Shift Page Up still recalls.
    void shiftNavigationScrollsTheResults()
    {
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        window.resize(1000, 700);
        window.show();
        auto* results = window.findChild<OVTextWindowView*>("winInfoView");
        QVERIFY(results);
        QScrollBar* sb = results->scrollView()->verticalScrollBar();
        // The range is set by hand so that there is room to scroll in both directions, whatever
        // the Results pane holds.
        sb->setRange(0, 5000);
        sb->setValue(2000);
        c.commandView()->setFocus();
        QTest::keyClick(c.commandView(), Qt::Key_Home, Qt::ShiftModifier);
        // The keys went to the Command pane, yet the Results moved. Home goes to the very top,
        // from where the next two keys can only lead down.
        QCOMPARE(sb->value(), 0);
        QTest::keyClick(c.commandView(), Qt::Key_PageDown, Qt::ShiftModifier);
        QTest::keyClick(c.commandView(), Qt::Key_Down, Qt::ShiftModifier);
        const int down = sb->value();
        QVERIFY(down > 0);
        QTest::keyClick(c.commandView(), Qt::Key_PageUp, Qt::ShiftModifier);
        QVERIFY(sb->value() < down);
        const int at = sb->value();
        kit_beeps_take();
        // Without Shift the key belongs to the Command pane again, so the scroll position taken
        // just before must not change.
        QTest::keyClick(c.commandView(), Qt::Key_PageUp);  // the empty Review: a beep
        QCOMPARE(sb->value(), at);
        QCOMPARE(kit_beeps_take(), 1);
    }

    // A pinch over the Command pane scales its font, never below 5 points.
    void pinchScalesTheCommandFont()
    {
        OVCommandView v(nullptr);
        const QString family = v.font().family();
        // Uses the family the pane already has, so that the text read back differs only in the
        // size.
        kit_pref_set_text("commandFont", (family + ",10").toUtf8().constData());
        // The size is multiplied by 1 plus the amount: 10 * 1.2 is 12.
        v.magnifyWithEvent(0.2);
        QCOMPARE(QString::fromStdString(kit_pref_text("commandFont")), family + ",12");
        v.magnifyWithEvent(0);
        // This would give 12 * 0.3, or 3.6 points. A step below 5 is dropped altogether, so the
        // size stays at 12 and is not set to 5.
        v.magnifyWithEvent(-0.7);
        QCOMPARE(QString::fromStdString(kit_pref_text("commandFont")), family + ",12");
        kit_pref_remove("commandFont");
    }

    void frameIsKeptAndRestored()
    {
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            window.show();
            window.setGeometry(40, 50, 700, 520);
            // Closing the window is part of the test: the stored frame is read only after the
            // window and its controller are gone.
            window.close();
        }
        const QStringList f = QString::fromStdString(kit_pref_text("NSWindow Frame Main Window")).split(' ');
        QCOMPARE(f.mid(0, 4), (QStringList{"40", "50", "700", "520"}));
        // Four numbers for the window and four for the screen make eight parts, and the blank at
        // the end adds an empty ninth.
        QCOMPARE(f.size(), 9);  // the screen's four numbers and a final blank
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            QCOMPARE(window.geometry().size(), QSize(700, 520));
        }
        // A frame that cannot be read, or too small, gives the default size.
        for (const char* bad : {"40 50 x 520 ", "1 2 30 40 ", ""}) {
            // In turn a part that is no number, a window of 30 by 40, and no text at all. The
            // setting has to be in place before the controller is built, because the frame is read
            // then.
            kit_pref_set_text("NSWindow Frame Main Window", bad);
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            QCOMPARE(window.size(), OVMainWindowController::defaultSize());
        }
        kit_pref_remove("NSWindow Frame Main Window");
    }

    void focusCyclesOverPanesThatShow()
    {
        kit_pref_set_text("interfaceLayout", "0");
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        window.resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        // From the Command pane the focus visits the Review and the Results
        // view, each once, and comes back.
        c.commandView()->setFocus();
        QStringList visited;
        // Two steps have to reach two different panes. The names are sorted before the comparison,
        // so the test does not fix which one comes first.
        for (int i = 0; i < 2; ++i) {
            c.selectKeyView(true);
            visited << QApplication::focusWidget()->objectName();
        }
        visited.sort();
        QCOMPARE(visited, QStringList({"reviewView", "winInfoView"}));
        c.selectKeyView(true);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.commandView()));
        // A collapsed pane is skipped: with the Review collapsed only the
        // Results view is visited on the way back to the Command pane.
        auto* m = OVMainInterfaceSplitViewController::sharedInstance();
        QList<int> sz = m->view()->sizes();
        // The Review's width is given to the centre, so the total stays the same and the splitter
        // has no reason to hand any of it back.
        sz[1] += sz[0];
        sz[0] = 0;
        m->view()->setSizes(sz);
        // One step to the Results and one back, against two and one before: the collapsed Review
        // takes no turn.
        c.selectKeyView(true);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("winInfoView"));
        c.selectKeyView(true);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(c.commandView()));
        kit_pref_remove("interfaceLayout");
    }

    // The toolbar shows what the user put in it, once each, and keeps it
    // for the next window.
    // The Variables Manager item that Customize offers opens the Manager,
    // with variables to manage; no pop-up item shows an empty menu.
    void variablesManagerItemOpensTheManager()
    {
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        // Puts the item on the toolbar for this test. Toolbar actions are then found by the name
        // toolbar/ followed by the identifier.
        c.setToolbarItemIdentifiers({"Variables Manager", "Viewer"});
        QAction* a = window.findChild<QAction*>("toolbar/Variables Manager");
        QVERIFY(a);
        QVERIFY(!kit_action_validate(a));  // no variables
        // Static so that the lambda can count without capturing anything, which lets it be stored
        // as a plain function. It is set to 0 again in case the slot is run twice.
        static int opened = 0;
        opened = 0;
        const auto keep = gui_vars_hooks.open_manager;
        gui_vars_hooks.open_manager = [] { ++opened; };
        const uint32_t k = ds_K;
        ds_K = 1;  // what the validator reads; nothing else runs meanwhile
        QVERIFY(kit_action_validate(a));
        a->trigger();
        // The count and the hook are put back before the comparison, which would leave the slot at
        // once if it failed.
        ds_K = k;
        gui_vars_hooks.open_manager = keep;
        QCOMPARE(opened, 1);
        auto* viewers = window.findChild<QMenu*>("toolbar/Viewer/menu");
        QVERIFY(viewers);
        // Emits the signal Qt sends before a menu opens, so its handler runs without the menu
        // being shown. There is no Viewer to list, so the menu stays empty.
        emit viewers->aboutToShow();
        QVERIFY(viewers->actions().isEmpty());  // closed again before it shows
    }

    // The blocks build on each other through the stored settings: what the first window leaves is
    // what the second one must show, so their order matters.
    void toolbarIsCustomisedAndKept()
    {
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            QCOMPARE(c.toolbarItemIdentifiers(), OVMainWindowController::toolbarDefaultItemIdentifiers());
            QVERIFY(c.moreToolbarItem() && c.breakToolbarItem());
            // An unknown identifier is dropped and so is the second Open, but Separator may be
            // repeated. Six entries therefore leave four.
            c.setToolbarItemIdentifiers({"Open", "Separator", "Nonsense", "Open", "Separator", "Break"});
            QCOMPARE(c.toolbarItemIdentifiers(), (QStringList{"Open", "Separator", "Separator", "Break"}));
            // The More item is gone, and so is its field; Break stays.
            QVERIFY(!c.moreToolbarItem());
            QVERIFY(c.breakToolbarItem());
            QVERIFY(!window.findChild<QAction*>("toolbar/Save"));
            QCOMPARE(kit_pref_text("TB Item Identifiers"), std::string("Open,Separator,Separator,Break"));
            // The context menu adds an item at the end and takes it out again.
            QMenu menu;
            // Fills the menu with one checkable action for each item on offer, checked when the
            // toolbar has it. Triggering an unchecked one adds the item at the end.
            c.customizeMenu(&menu);
            QAction* more = menu.findChild<QAction*>("toolbar/customize/More");
            QVERIFY(more && !more->isChecked());
            QVERIFY(menu.findChild<QAction*>("toolbar/customize/Open")->isChecked());
            more->trigger();
            QCOMPARE(c.toolbarItemIdentifiers().last(), QString("More"));
            QVERIFY(c.moreToolbarItem());
        }
        // A window with a frame of its own keeps the toolbar; one without
        // starts from the factory toolbar.
        kit_pref_set_text("NSWindow Frame Main Window", "40 50 700 520 0 0 1920 1080 ");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            // More is here because the menu action in the first block stored the list again after
            // adding it.
            QCOMPARE(c.toolbarItemIdentifiers(), (QStringList{"Open", "Separator", "Separator", "Break", "More"}));
        }
        // A stored list of nothing known gives the default toolbar.
        kit_pref_set_text("TB Item Identifiers", "x,y");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            QCOMPARE(c.toolbarItemIdentifiers(), OVMainWindowController::toolbarDefaultItemIdentifiers());
        }
        kit_pref_remove("TB Item Identifiers");
        kit_pref_remove("NSWindow Frame Main Window");
        {
            KBResponderNotifyingWindow window;
            OVMainWindowController c(&window);
            QCOMPARE(c.toolbarItemIdentifiers(), OVMainWindowController::toolbarDefaultItemIdentifiers());
        }
    }

    // A saved set carries the split sizes and the toolbar under the keys the
    // window reads them from, and applying it lays the window out again; the
    // factory settings give the default toolbar and size.
    void aSetCarriesTheLayout()
    {
        const QString file = QDir::tempPath() + QStringLiteral("/mainwin-set-unit");
        QFile::remove(file);
        // Gives the test a settings file of its own, and the defaults are registered on it before
        // the window is built and reads them.
        pref_set_file(file.toUtf8().constData());
        prefs_register_defaults();
        // Removes sets from an earlier run, so that the file read below must come from this test's
        // own save.
        QDir(OVPreferences::preferencesPath()).removeRecursively();
        kit_pref_set_text("interfaceLayout", "0");
        OVPreferences prefs;
        KBResponderNotifyingWindow window;
        OVMainWindowController c(&window);
        window.resize(1200, 800);
        window.show();
        auto* centre = OVCenterSplitViewController::sharedInstance();
        // Set and window have to use the same key. If they differed, a set would save sizes that
        // no window reads, and no error would show it.
        QCOMPARE(centre->view()->defaultsKey().toStdString(), prefs_split_view_key("Center Split View", false));
        QCOMPARE(OVMainInterfaceSplitViewController::sharedInstance()->view()->defaultsKey().toStdString(),
                 prefs_split_view_key("Main Interface Main Split View", true));
        const QStringList tools{"Open", "Break"};
        c.setToolbarItemIdentifiers(tools);
        // The new toolbar may change the room for the panes. Settling the layout first keeps that
        // from altering the sizes set on the next line.
        window.layout()->activate();
        centre->view()->setSizes({500, 120});
        const QList<int> kept = centre->view()->sizes();
        QVERIFY(prefs.savePreferenceFile("Layout"));
        std::vector<prefs_entry> set;
        QCOMPARE(prefs_set_read(OVPrefsSetDelegate::pathForSetName("Layout").toStdString(), &set), 0);
        // Looks an entry up by its exact key. A missing key gives an empty text, which then fails
        // the comparison below.
        const auto in_set = [&set](const std::string& key) {
            for (const prefs_entry& e : set)
                if (e.key == key) return e.text;
            return std::string();
        };
        // The stored form is the number of subviews followed by their sizes, so sizes of 500 and
        // 120 would read "2 500 120".
        QCOMPARE(in_set(prefs_split_view_key("Center Split View", false)),
                 QStringLiteral("2 %1 %2").arg(kept[0]).arg(kept[1]).toStdString());
        QCOMPARE(in_set("TB Item Identifiers"), std::string("Open,Break"));

        // Both the sizes and the toolbar are moved away from what was saved, so reading the set
        // has something to put back.
        centre->view()->setSizes({300, 320});
        c.setToolbarItemIdentifiers(OVMainWindowController::toolbarDefaultItemIdentifiers());
        QVERIFY(prefs.readPreferenceFile("Layout"));
        QCOMPARE(centre->view()->sizes(), kept);
        QCOMPARE(c.toolbarItemIdentifiers(), tools);
        QVERIFY(window.isVisible());
        // A state of another number of subviews is refused and changes nothing.
        QVERIFY(!centre->view()->applyStateText("3 100 100 100"));
        QVERIFY(!centre->view()->applyStateText("2 100 x"));
        QCOMPARE(centre->view()->sizes(), kept);

        // Unlike reading a set, this also resets the window's own size, which the line after the
        // toolbar check compares with the default.
        prefs.resetWindowsUsingDefaults(true);
        QCOMPARE(c.toolbarItemIdentifiers(), OVMainWindowController::toolbarDefaultItemIdentifiers());
        QCOMPARE(window.size(), OVMainWindowController::defaultSize());
        QVERIFY(window.isVisible());
        kit_pref_remove("interfaceLayout");
        kit_pref_remove("TB Item Identifiers");
    }
};

// The test object lives only for this run, and the result of qExec goes back to the main function,
// which adds it to those of the other classes.
int run_mainwin_units(int argc, char** argv)
{
    MainWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "mainwin_qtest.moc"

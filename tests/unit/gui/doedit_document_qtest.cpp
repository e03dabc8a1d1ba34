// The script editor's documents: file types, decoding a file's bytes (and
// asking for an encoding), the converted mark, saving beside the file, the
// open of a path, and running the script or its selected lines through the
// Command pane with the editor's temporary file.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/temp_names.h"
#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_encoding.h"
#include "gui/doedit/doedit_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_pump.h"
#include "gui/main/command_view.h"
#include "gui/shell/file_menu.h"
#include "gui_units.h"

namespace {

QByteArray dd_file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void dd_put_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<std::string> dd_alerts_now()
{
    kit_drain(false, false);  // sheet completions run from the queue
    return kit_alerts_take();
}

// A document shown in one view, without a window.
struct dd_fixture {
    std::unique_ptr<OVDoEditDocument> doc;
    OVDoEditView view;
    explicit dd_fixture(OVDoEditDocument* d = new OVDoEditDocument) : doc(d) { doc->addTextView(&view); }
    ~dd_fixture() { doc->removeTextView(&view); }
    void type(const char* text) { view.insertText(QString::fromUtf8(text)); }
};

QString dd_exec_name(int64_t counter)
{
    char name[4300];
    util_tmpfile_name(name, 'D', counter);
    return QString::fromLocal8Bit(name);
}

// What the Command pane was handed.
struct dd_submitted {
    QString path;
    std::string word;
    int count = 0;
};

}  // namespace

class DoEditDocumentTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_{QString::fromLocal8Bit(tmpdir_path) + "/docdoc-XXXXXX"};
    dd_submitted sent_;
    // The program's one controller, which lists the open documents.
    OVDocumentController controller_;
    QString path(const char* name) const { return dir_.path() + "/" + name; }

private slots:
    void init()
    {
        kit_alerts_take();
        kit_pref_remove("doeditPromptNotUTF8");
        kit_pref_remove("saveBeforeDoRun");
        set_charset = 0;
        sent_ = {};
        OVDoEditDocument::submitCommand = [this](const QString& p, const char* w) {
            sent_.path = p;
            sent_.word = w;
            ++sent_.count;
            return 1;
        };
        OVDoEditDocument::onEncodingAlert = nullptr;
        OVDoEditDocument::displayDocument = nullptr;
    }

    void fileTypes()
    {
        QStringList known = OVDoEditDocument::knownOrvelTypes();
        QVERIFY(known.contains("dta") && known.contains("do") && !known.contains("txt"));
        known.clear();  // a copy: the next caller gets the whole list
        QCOMPARE(OVDoEditDocument::knownOrvelTypes().size(), 18);
        QVERIFY(OVDoEditDocument::isNativeType("txt"));
        QVERIFY(!OVDoEditDocument::isNativeType("DO"));
        // Datasets and graphs are not the editor's, whatever the case of
        // their extension; a text file is.
        std::vector<OVDoEditDocument*> shown;
        OVDoEditDocument::displayDocument = [&shown](OVDoEditDocument* d) { shown.push_back(d); };
        QVERIFY(!OVDoEditDocument::openAndShowDocumentWithFilename(path("auto.DTA"), 0));
        QVERIFY(shown.empty());
        dd_put_file(path("notes.txt"), "hello\n");
        QVERIFY(OVDoEditDocument::openAndShowDocumentWithFilename(path("notes.txt"), 0));
        QCOMPARE(shown.size(), size_t{1});
        QCOMPARE(shown[0]->sourceCode(), QByteArray("hello\n"));
        delete shown[0];
    }

    void encodingsOfThePopUpConvert()
    {
        // Every offered encoding has a converter that ICU opens.
        for (int i = 0; i < DOEDIT_ENCODING_POSITIONS; ++i) {
            const doedit_encoding_item& e = doedit_encoding_at_position(i);
            QCOMPARE(e.number == 0, i == 2);
            if (i == 2) continue;
            QByteArray out;
            QVERIFY2(doedit_decode_to_utf8("abc", e.number, &out) && out == "abc", e.name);
        }
        const struct {
            const char* bytes;
            uint64_t encoding;
            const char* utf8;  // null: refused
        } decodes[] = {
            {"a\xE9" "b", DOEDIT_ENC_MAC_ROMAN, "a\xC3\x88" "b"},
            {"a\xE9" "b", DOEDIT_ENC_LATIN1, "a\xC3\xA9" "b"},
            {"\x80", DOEDIT_ENC_WINDOWS_LATIN1, "\xE2\x82\xAC"},
            {"a\xE9" "b", DOEDIT_ENC_UTF8, nullptr},
            {"\xC0\x80", DOEDIT_ENC_UTF8, nullptr},        // overlong
            {"\xED\xA0\x80", DOEDIT_ENC_UTF8, nullptr},    // a surrogate
            {"\xF4\x90\x80\x80", DOEDIT_ENC_UTF8, nullptr},  // past U+10FFFF
            {"\xE2\x82", DOEDIT_ENC_UTF8, nullptr},        // cut short
            {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", DOEDIT_ENC_UTF8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
            {"\x81\x20", 0x80000A01, nullptr},              // Shift_JIS lead byte without its trail
        };
        for (const auto& c : decodes) {
            QByteArray out = "junk";
            QCOMPARE(doedit_decode_to_utf8(c.bytes, c.encoding, &out), c.utf8 != nullptr);
            QCOMPARE(out, QByteArray(c.utf8 ? c.utf8 : ""));
        }
        QByteArray out;
        QVERIFY(doedit_encode_from_utf8(QByteArray("a\xC3\xA9"), DOEDIT_ENC_LATIN1, &out));
        QCOMPARE(out, QByteArray("a\xE9"));
        // An encoding only the Open panel offers (ISO Latin 2) is known too.
        QVERIFY(doedit_encode_from_utf8(QByteArray("a\xC3\xA9"), 9, &out));
        QCOMPARE(out, QByteArray("a\xE9"));
        // Nothing is replaced: a character the encoding lacks refuses the whole text.
        QVERIFY(!doedit_encode_from_utf8(QByteArray("a\xC3\xA9"), DOEDIT_ENC_WINDOWS_CYRILLIC, &out));
        QVERIFY(out.isEmpty());
    }

    void aFileNotInUtf8OpensConvertedAndSavesAsUtf8()
    {
        dd_put_file(path("analysis.do"), "a\xE9" "b\n");
        kit_answer_queue("Return", false);
        int error = -1;
        dd_fixture f(OVDoEditDocument::documentWithContentsOfFile(path("analysis.do"), 0, &error));
        QCOMPARE(error, 0);
        const std::vector<std::string> asked = {
            "warning|DOEDIT_MSGBOX_NOT_UTF8_ENCODING_1|DOEDIT_MSGBOX_NOT_UTF8_ENCODING_2.MAC|BTN_OK -> 1000"};
        QCOMPARE(dd_alerts_now(), asked);
        // Nothing picked in the pop-up: Mac OS Roman.
        QCOMPARE(f.view.textData(), QByteArray("a\xC3\x88" "b\n"));
        QCOMPARE(f.doc->displayName(), QStringLiteral("analysis_[DOEDIT_LBL_CONVERTED]"));
        QVERIFY(f.doc->filePath().isEmpty());
        QVERIFY(f.doc->isDocumentEdited());
        QCOMPARE(f.doc->encoding(), uint64_t{DOEDIT_ENC_UTF8});
        QVERIFY(kit_pref_bool("doeditPromptNotUTF8"));
        // Save asks a name, so that the file read is not overwritten by
        // accident, and writes UTF-8.
        kit_panel_queue(path("analysis2.do").toStdString(), -1, false);
        QVERIFY(f.doc->saveDocument());
        QCOMPARE(dd_file_bytes(path("analysis2.do")), QByteArray("a\xC3\x88" "b\n"));
        QCOMPARE(dd_file_bytes(path("analysis.do")), QByteArray("a\xE9" "b\n"));
        QVERIFY(!f.doc->isDocumentEdited());
        QVERIFY(!f.doc->wasConverted());
        QCOMPARE(f.doc->displayName(), QStringLiteral("analysis2.do"));
    }

    void thePickedEncodingDecodesAndTheBoxStopsTheQuestion()
    {
        const QByteArray bytes("a\xE9" "b\n");
        // Windows Latin 1 picked and "do not ask again" ticked.
        OVDoEditDocument::onEncodingAlert = [](QWidget* acc) {
            acc->findChild<QComboBox*>("doeditEncodingPopUp")->setCurrentIndex(1);
        };
        kit_answer_queue("Return", true);
        {
            dd_fixture f;
            f.doc->setDisplayName("my analysis.do");
            f.doc->readFromData(bytes);
            QCOMPARE(f.view.textData(), QByteArray("a\xC3\xA9" "b\n"));
            QCOMPARE(f.doc->displayName(), QStringLiteral("my analysis [DOEDIT_LBL_CONVERTED]"));
            QCOMPARE(dd_alerts_now().size(), size_t{1});
        }
        QVERIFY(!kit_pref_bool("doeditPromptNotUTF8"));
        // Without the question the fallback follows the engine's charset,
        // and the text is still marked converted.
        const struct {
            int charset;
            const char* utf8;
        } silent[] = {{1, "a\xC3\xA9" "b\n"}, {0, "a\xC3\x88" "b\n"}};
        for (const auto& c : silent) {
            set_charset = c.charset;
            dd_fixture f;
            f.doc->readFromData(bytes);
            QCOMPARE(f.view.textData(), QByteArray(c.utf8));
            QVERIFY(f.doc->wasConverted() && f.doc->isDocumentEdited());
        }
        QVERIFY(dd_alerts_now().empty());
    }

    void aFileIsReadWholeByTheViewThatShowsIt()
    {
        // A UTF-8 file is read by its view in pieces of 4 MiB: a character
        // across a piece's end comes whole, a byte that is not UTF-8 past the
        // first piece still brings the encoding question, and a file that
        // changed or went between the open and the view is read as it is then.
        constexpr qsizetype piece = qsizetype{4} << 20;
        QByteArray across(piece - 1, 'a');
        across += "\xE2\x82\xAC\n";  // a three-byte character over the piece's end
        across += QByteArray(100, 'b');
        QByteArray latin(piece + 10, 'a');
        latin[piece + 5] = '\xE9';
        const struct {
            const char* name;
            QByteArray bytes;
            int change;  // 0 none, 1 rewritten, 2 removed before the view reads it
            bool asked;
            QByteArray shown;
        } cases[] = {
            {"across.do", across, 0, false, across},
            {"latin.do", latin, 0, true, QByteArray(piece + 5, 'a') + "\xC3\x88" + QByteArray(4, 'a')},
            {"changed.do", "old\n", 1, false, "new text\n"},
            {"gone.do", "old\n", 2, false, ""},
        };
        for (const auto& c : cases) {
            dd_put_file(path(c.name), c.bytes);
            if (c.asked) kit_answer_queue("Return", false);
            int error = -1;
            OVDoEditDocument* d = OVDoEditDocument::documentWithContentsOfFile(path(c.name), 0, &error);
            QVERIFY(d);
            QCOMPARE(error, 0);
            if (c.change == 1) dd_put_file(path(c.name), "new text\n");
            if (c.change == 2) QVERIFY(QFile::remove(path(c.name)));
            dd_fixture f(d);
            QCOMPARE(f.view.textData(), c.shown);
            QCOMPARE(f.doc->wasConverted(), c.asked);
            QCOMPARE(dd_alerts_now().size(), size_t{c.asked ? 1u : 0u});
            QVERIFY(!f.view.isTextModified());
            // What could not be read keeps no path that a Save would write
            // over; a converted text has none either.
            QCOMPARE(f.doc->filePath().isEmpty(), c.change == 2 || c.asked);
        }
    }

    void openingAPath()
    {
        std::vector<OVDoEditDocument*> shown;
        OVDoEditDocument::displayDocument = [&shown](OVDoEditDocument* d) { shown.push_back(d); };
        // A file not there yet: an empty document bound to its path.
        OVDoEditDocument* d = OVDoEditDocument::createNewDocumentWithPath(path("myfile.do"), 0);
        QVERIFY(d);
        QCOMPARE(d->filePath(), path("myfile.do"));
        QCOMPARE(d->displayName(), QStringLiteral("myfile.do"));
        // Asked again, the open document comes forward.
        int fronts = 0;
        d->onShowFront = [&fronts] { ++fronts; };
        QCOMPARE(OVDoEditDocument::createNewDocumentWithPath(path("myfile.do"), 0), d);
        QCOMPARE(fronts, 1);
        {
            dd_fixture f(d);
            f.type("display 1");
            QVERIFY(f.doc->saveDocument());
            QCOMPARE(dd_file_bytes(path("myfile.do")), QByteArray("display 1\n"));
        }
        // A file that is there but cannot be read is an error, never a new
        // document whose Save would write over it; a folder is no regular
        // file, and the alert says so.
        QVERIFY(QDir(dir_.path()).mkdir("folder.do"));
        kit_answer_queue("Return", false);
        QVERIFY(!OVDoEditDocument::createNewDocumentWithPath(path("folder.do"), 0));
        const std::vector<std::string> refused = {
            "critical|MSGBOX_DOCUMENT_COULD_NOT_BE_OPENED_FMT folder.do|DOEDIT_MSGBOX_NOT_A_REGULAR_FILE|BTN_OK -> "
            "1000"};
        QCOMPARE(dd_alerts_now(), refused);
        QCOMPARE(shown.size(), size_t{1});
    }

    void writingEndsWithTheLineEndAndKeepsTheEncoding()
    {
        const struct {
            const char* text;
            const char* written;
        } cases[] = {{"a\r\nb", "a\r\nb\r\n"}, {"a\rb", "a\rb\r"}, {"a\nb\n", "a\nb\n"}, {"", ""}};
        for (const auto& c : cases) {
            dd_fixture f;
            f.doc->readFromData(c.text);
            QByteArray out = "junk";
            QVERIFY(f.doc->dataRepresentation(&out));
            QCOMPARE(out, QByteArray(c.written));
        }
        // Save in the encoding asked for; a text it cannot hold is refused
        // with an alert, and the file, the mark and the encoding stay.
        dd_fixture f;
        f.doc->readFromData("caf\xC3\xA9\n");
        dd_put_file(path("cafe.do"), "old\n");
        f.doc->setSaveEncoding(DOEDIT_ENC_WINDOWS_CYRILLIC);
        f.type("x");
        kit_answer_queue("Return", false);
        QVERIFY(!f.doc->saveToPath(path("cafe.do"), OVDoEditDocument::SaveAsOperation));
        QCOMPARE(dd_alerts_now().size(), size_t{1});
        QCOMPARE(dd_file_bytes(path("cafe.do")), QByteArray("old\n"));
        QVERIFY(f.doc->isDocumentEdited());
        QCOMPARE(f.doc->encoding(), uint64_t{DOEDIT_ENC_UTF8});
        f.doc->setSaveEncoding(DOEDIT_ENC_LATIN1);
        QVERIFY(f.doc->saveToPath(path("cafe.do"), OVDoEditDocument::SaveAsOperation));
        QCOMPARE(dd_file_bytes(path("cafe.do")), QByteArray("xcaf\xE9\n"));
        QVERIFY(!f.doc->isDocumentEdited());
        // Written beside and renamed over: no temporary is left in the folder.
        QCOMPARE(QDir(dir_.path()).entryList({".cafe*"}, QDir::Hidden | QDir::Files), QStringList());
    }

    void doOfAnEditedScriptWritesTheTemporaryFile()
    {
        QFile::remove(dd_exec_name(0));
        dd_fixture f;
        std::vector<bool> marks;
        f.doc->onProcessingChanged = [&marks](bool on) { marks.push_back(on); };
        f.type("display 1\ndisplay 2");
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        QCOMPARE(sent_.count, 1);
        QCOMPARE(sent_.word, std::string("do"));
        QCOMPARE(sent_.path, dd_exec_name(0));
        QVERIFY(sent_.path.endsWith(".000000"));
        QCOMPARE(dd_file_bytes(sent_.path), QByteArray("display 1\ndisplay 2\n"));
        QCOMPARE(QFileInfo(sent_.path).permissions() & 0x0077, QFileDevice::Permissions());  // 0600
        // Processing until the engine is idle again.
        QVERIFY(f.doc->isProcessing());
        kit_post("OVOrvelNotBusyNotification");
        QVERIFY(!f.doc->isProcessing());
        QCOMPARE(marks, (std::vector<bool>{true, false}));
        f.doc->doOrRun(OVDoEditDocument::DoOrRunRun);
        QCOMPARE(sent_.word, std::string("run"));
        QCOMPARE(sent_.path, dd_exec_name(0));
    }

    void theSelectionRunsWholeLines()
    {
        // Lines from 1, columns from 0.
        const struct {
            int tag;
            int l1, c1, l2, c2;
            const char* lines;
        } cases[] = {
            {0, 3, 4, 5, 2, "line 3\nline 4\nline 5\n"},
            {0, 3, 0, 6, 0, "line 3\nline 4\nline 5\n"},
            {0, 5, 0, 5, 0, "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\nline 11\n"},
            {1, 11, 1, 11, 3, "line 11\n"},
            {2, 10, 3, 10, 3, "line 10\nline 11\n"},
            {2, 9, 2, 10, 1, "line 9\nline 10\nline 11\n"},
        };
        for (const auto& c : cases) {
            dd_fixture f;
            f.type("line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\nline 11");
            f.view.setSelection(c.l1 - 1, c.c1, c.l2 - 1, c.c2);
            f.doc->doOrRun(c.tag);
            QCOMPARE(sent_.word, std::string(c.tag == 1 ? "run" : "do"));
            QCOMPARE(dd_file_bytes(sent_.path), QByteArray(c.lines));
        }
        // The line end appended is the script's own.
        {
            dd_fixture f;
            f.doc->readFromData("a\r\nb\r\nc\r\n");
            f.view.setSelection(1, 0, 1, 1);
            f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
            QCOMPARE(dd_file_bytes(sent_.path), QByteArray("b\r\n"));
        }
        // Do-to-end with the caret on an empty last line: the whole script.
        dd_fixture f;
        f.type("sysuse auto\nsummarize\n");
        f.doc->doOrRun(OVDoEditDocument::DoOrRunToEnd);
        QCOMPARE(dd_file_bytes(sent_.path), QByteArray("sysuse auto\nsummarize\n"));
    }

    void aSavedScriptRunsItsOwnFile()
    {
        dd_put_file(path("saved.do"), "display 1\n");
        int error = 0;
        dd_fixture f(OVDoEditDocument::documentWithContentsOfFile(path("saved.do"), 0, &error));
        QFile::remove(dd_exec_name(0));
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        QCOMPARE(sent_.path, path("saved.do"));
        QVERIFY(!QFileInfo::exists(dd_exec_name(0)));
        // Edited with saveBeforeDoRun: saved first, then the file itself runs.
        kit_pref_set_bool("saveBeforeDoRun", true);
        f.type("* x\n");
        f.doc->doOrRun(OVDoEditDocument::DoOrRunRun);
        QCOMPARE(sent_.word, std::string("run"));
        QCOMPARE(sent_.path, path("saved.do"));
        QCOMPARE(dd_file_bytes(path("saved.do")), QByteArray("* x\ndisplay 1\n"));
        QVERIFY(!f.doc->isDocumentEdited());
        // A save that is cancelled runs nothing.
        dd_fixture untitled;
        untitled.type("display 2");
        kit_panel_queue("", 0, true);
        const int before = sent_.count;
        untitled.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        QCOMPARE(sent_.count, before);
        QVERIFY(!untitled.doc->isProcessing());
    }

    void theTemporaryFileIsNeverAnotherFile()
    {
        dd_fixture f;
        f.type("display 1\n");
        // A name someone else took moves to the next counter, and what is
        // there stays as it was.
        QFile::remove(dd_exec_name(0));
        QFile::remove(dd_exec_name(1));
        QFile::remove(dd_exec_name(2));
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);  // the editor's file, 0
        QCOMPARE(sent_.path, dd_exec_name(0));
        QFile::remove(dd_exec_name(0));
        dd_put_file(dd_exec_name(0), "planted\n");
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        QCOMPARE(sent_.path, dd_exec_name(1));
        QCOMPARE(dd_file_bytes(dd_exec_name(0)), QByteArray("planted\n"));
        QCOMPARE(dd_file_bytes(dd_exec_name(1)), QByteArray("display 1\n"));
        // Its own file replaced by a link: the link's target is not written.
        dd_put_file(path("victim"), "keep\n");
        QFile::remove(dd_exec_name(1));
        QVERIFY(QFile::link(path("victim"), dd_exec_name(1)));
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        QCOMPARE(sent_.path, dd_exec_name(2));
        QCOMPARE(dd_file_bytes(path("victim")), QByteArray("keep\n"));
        QFile::remove(dd_exec_name(0));
        QFile::remove(dd_exec_name(1));
        // No file can be made: an alert, and nothing is submitted.
        kit_post("OVOrvelNotBusyNotification");
        QFile::remove(dd_exec_name(2));
        char saved[sizeof tmpdir_path];
        memcpy(saved, tmpdir_path, sizeof saved);
        snprintf(tmpdir_path, sizeof tmpdir_path, "%s", path("missing").toLocal8Bit().constData());
        const int before = sent_.count;
        kit_answer_queue("Return", false);
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        memcpy(tmpdir_path, saved, sizeof saved);
        QCOMPARE(sent_.count, before);
        QVERIFY(!f.doc->isProcessing());
        const std::vector<std::string> problem = {"critical|MSGBOX_PROBLEM_SAVING_TO_DISK||BTN_OK -> 1000"};
        QCOMPARE(dd_alerts_now(), problem);
    }

    void thePathReachesTheCommandPaneQuoted()
    {
        OVCommandView pane(nullptr);
        shell_command_pane p;
        p.output_filename = [&pane](const QString& file, const char* prefix, const char* suffix) {
            return pane.outputFilename(file, prefix, suffix);
        };
        shell_set_command_pane(std::move(p));
        OVDoEditDocument::submitCommand = [](const QString& file, const char* word) {
            return shell_output_filename(file, word, nullptr);
        };
        dd_put_file(path("a$b.do"), "display 1\n");
        int error = 0;
        dd_fixture f(OVDoEditDocument::documentWithContentsOfFile(path("a$b.do"), 0, &error));
        kit_typed_take();
        f.doc->doOrRun(OVDoEditDocument::DoOrRunDo);
        const std::string dir = dir_.path().toStdString();
        QCOMPARE(kit_typed_take(), "do \"" + dir + "/a\\$b.do\"<13>\n");
        shell_set_command_pane({});
    }

    void previewShowsOnlyTheSavedFile()
    {
        std::vector<QByteArray> shown;
        auto saved_viewer = OVDoEditDocument::showInViewer;
        OVDoEditDocument::showInViewer = [&shown](const QByteArray& link) { shown.push_back(link); };
        dd_put_file(path("shown.do"), "display 1\n");
        int error = 0;
        dd_fixture f(OVDoEditDocument::documentWithContentsOfFile(path("shown.do"), 0, &error));
        f.doc->preview();
        QCOMPARE(shown, (std::vector<QByteArray>{"\"" + path("shown.do").toLocal8Bit() + "\""}));
        f.type("x");
        kit_answer_queue("Return", false);
        f.doc->preview();
        const std::vector<std::string> refused = {
            "warning|DOEDIT_MSGBOX_UNABLE_TO_PREVIEW_DOCUMENT_1|DOEDIT_MSGBOX_UNABLE_TO_PREVIEW_DOCUMENT_2|BTN_OK -> 1000"};
        QCOMPARE(dd_alerts_now(), refused);
        QCOMPARE(shown.size(), size_t{1});
        OVDoEditDocument::showInViewer = saved_viewer;
    }

    void executionTitlesFollowTheSelection()
    {
        dd_fixture f;
        QString key;
        QVERIFY(!f.doc->validateDoOrRun(0, &key));  // nothing to run
        QVERIFY(!f.doc->validatePreview());
        f.type("display 1\ndisplay 2\n");
        QVERIFY(f.doc->validateDoOrRun(0, &key));
        QCOMPARE(key, QStringLiteral("TOOLS_EXECUTE_DO"));
        f.doc->validateDoOrRun(1, &key);
        QCOMPARE(key, QStringLiteral("TOOLS_EXECUTE_QUIETLY_RUN"));
        f.view.setSelection(0, 0, 0, 3);
        f.doc->validateDoOrRun(0, &key);
        QCOMPARE(key, QStringLiteral("TOOLS_EXECUTE_SEL_DO"));
        f.doc->validateDoOrRun(1, &key);
        QCOMPARE(key, QStringLiteral("TOOLS_EXECUTE_SEL_QUIETLY_RUN"));
        OVDoEditDocument::inputBlocked = [] { return true; };
        QVERIFY(!f.doc->validateDoOrRun(0, &key));
        OVDoEditDocument::inputBlocked = nullptr;
    }
};

int run_doedit_document_units(int argc, char** argv)
{
    DoEditDocumentTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "doedit_document_qtest.moc"

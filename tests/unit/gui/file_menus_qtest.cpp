// The menus' and panels' internals below what a script reaches: the rules
// of the recent-files list, the panels' accessory, Break, the path bar,
// the document controller and the title's quiet time.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "core/prefs.h"
#include "core/startup.h"
#include "core/window_title.h"
#include "graph/devices/gdev_saveas.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/main_window.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/path_bar.h"
#include "gui/shell/recent_files.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/view_menu.h"
#include "gui/shell/window_menu.h"
#include "gui_units.h"

namespace {

void touch_file(const QString& path) { QFile(path).open(QIODevice::WriteOnly); }

// The file entries of a recent-files menu, newest first.
QStringList entries(QMenu* m)
{
    QStringList out;
    for (QAction* a : m->actions())
        if (a->objectName() == QLatin1String("openRecentFilesAction")) out << a->text();
    return out;
}

std::string add(QMenu* m, const std::string& path, int level = 0)
{
    gui_recent_files_add(m, path.c_str(), level);
    return path;
}

double fake_now = 0;
double fake_clock() { return fake_now; }

// A script-editor document and its window, recording what happens to them.
struct fake_doc : OVEditorDocument {
    QString path, name;
    std::vector<std::string>* log;
    bool agree = true;
    QString filePath() const override { return path; }
    QString displayName() const override { return name; }
    void showFront() override { log->push_back("front " + name.toStdString()); }
    void canCloseDocument(std::function<void(bool)> answer) override
    {
        log->push_back("ask " + name.toStdString());
        answer(agree);
    }
};

struct fake_window : OVEditorWindowController {
    OVDocumentController* dc;
    std::vector<fake_doc*> docs;
    std::vector<std::string>* log;
    bool project_closes = true;
    OVEditorDocument* currentDocument() const override { return docs.empty() ? nullptr : docs.front(); }
    void destroyDocument(OVEditorDocument* d) override
    {
        log->push_back("close " + d->displayName().toStdString());
        std::erase(docs, static_cast<fake_doc*>(d));
        dc->removeDocument(d);
    }
    bool closeProjectForExiting(std::function<void(bool)>) override
    {
        log->push_back("project");
        return project_closes;
    }
};

}  // namespace

class FileMenusTest : public QObject {
    Q_OBJECT
private slots:
    void recentFilesMoveUpAndKeepTwenty()
    {
        QWidget parent;
        QMenu* m = gui_recent_files_make_menu(&parent);
        for (int i = 1; i <= 5; ++i) add(m, "/d/f" + std::to_string(i) + ".dta");
        // The fifth from the top moves to the top; the list does not grow.
        add(m, "/d/f1.dta");
        QCOMPARE(entries(m), (QStringList{"/d/f1.dta", "/d/f5.dta", "/d/f4.dta", "/d/f3.dta", "/d/f2.dta"}));
        // The newest again changes nothing; quotes round a path come off.
        add(m, "\"/d/f1.dta\"");
        QCOMPARE(entries(m).size(), 5);
        // The internal moves of preserve and restore are never listed.
        add(m, "/d/hidden.dta", -2);
        QVERIFY(!entries(m).contains("/d/hidden.dta"));
        for (int i = 6; i <= 21; ++i) add(m, "/d/f" + std::to_string(i) + ".dta");
        QCOMPARE(entries(m).size(), 20);
        QCOMPARE(entries(m).first(), QStringLiteral("/d/f21.dta"));
        QVERIFY(!entries(m).contains("/d/f2.dta"));  // the oldest went
        // Entry, separator, Clear: the list's last two items stay.
        QCOMPARE(m->actions().size(), 22);
        QVERIFY(m->actions()[20]->isSeparator());

        // Kept in double quotes under "0" (the newest) to "19", and read back.
        gui_recent_files_save(m, "Recent_Files_unit");
        char v[5290];
        set_pref_get_str("Recent_Files_unit", "0", "", v, sizeof v - 1);
        QCOMPARE(std::string(v), std::string("\"/d/f21.dta\""));
        QMenu* back = gui_recent_files_make_menu(&parent);
        gui_recent_files_load(back, "Recent_Files_unit");
        QCOMPARE(entries(back), entries(m));
        // Clear keeps only itself; saving then removes every key.
        clearRecentFilesMenuAction(back);
        QCOMPARE(back->actions().size(), 1);
        gui_recent_files_save(back, "Recent_Files_unit");
        set_pref_get_str("Recent_Files_unit", "0", "", v, sizeof v - 1);
        QCOMPARE(std::string(v), std::string());

        // A relative path is made absolute; a web address is left alone.
        char norm[ORVEL_PATH_BUFFER];
        gui_recent_path_normalize(norm, "\"a.dta\"");
        QCOMPARE(QString::fromUtf8(norm), QDir::current().filePath("a.dta"));
        gui_recent_path_normalize(norm, "https://example.org/a.dta");
        QCOMPARE(std::string(norm), std::string("https://example.org/a.dta"));
    }

    void accessoryFiltersAndEncodings()
    {
        QCOMPARE(ov_pattern_extension("*.dta"), QStringLiteral("dta"));
        QCOMPARE(ov_pattern_extension("*.*"), QStringLiteral("*"));
        QCOMPARE(ov_pattern_extension("*.**"), QStringLiteral("**"));
        QCOMPARE(ov_pattern_extension("*"), QString());
        const ov_filter_list bars = ov_filters_from_bars("Data|*.dta|Any|*.*");
        QCOMPARE(bars.size(), size_t(2));
        QCOMPARE(bars[1].patterns, QStringLiteral("*.*"));

        QTemporaryDir dir;
        for (const char* f : {"a.txt", "b.log", "c.dta", "d.do"}) touch_file(dir.filePath(f));
        QDir(dir.path()).mkdir("sub");
        QFileDialog* panel = ov_file_panel(false, "t");
        std::unique_ptr<QFileDialog> owner(panel);
        auto* acc = new OVAccessoryViewController(panel, true);
        ov_panel_set_accessory(panel, acc);
        acc->addFilters({{"ALL", "*.**"}, {"DTA", "*.dta"}, {"ANY", "*.*"}});
        QCOMPARE(acc->extensions(), (QStringList{"**", "dta", "*"}));
        QCOMPARE(acc->button()->itemText(1), QStringLiteral("DTA (*.dta)"));
        QCOMPARE(acc->button()->itemText(0), QStringLiteral("ALL"));
        // The known types: a .log is, a .txt is not; folders always open.
        QVERIFY(acc->shouldShowFilename(dir.filePath("b.log")));
        QVERIFY(!acc->shouldShowFilename(dir.filePath("a.txt")));
        QVERIFY(acc->shouldShowFilename(dir.filePath("sub")));
        QVERIFY(!acc->shouldShowFilename(dir.filePath("gone.dta")));
        acc->setSelectedItem(1);
        QVERIFY(acc->shouldShowFilename(dir.filePath("c.dta")));
        QVERIFY(!acc->shouldShowFilename(dir.filePath("b.log")));
        QCOMPARE(acc->allowedFileTypes(), QStringList{"dta"});
        // An index past the items changes nothing.
        acc->setSelectedItem(7);
        QCOMPARE(acc->selectedItem(), 1);
        acc->setSelectedItem(2);
        QVERIFY(acc->shouldShowFilename(dir.filePath("a.txt")));
        QVERIFY(acc->allowedFileTypes().isEmpty());
        // A symbolic link answers for what it points at.
        QVERIFY(QFile::link(dir.filePath("c.dta"), dir.filePath("link.dta")));
        acc->setSelectedItem(1);
        QVERIFY(acc->shouldShowFilename(dir.filePath("link.dta")));

        // The encodings box: shown for a text file, hidden for a dataset.
        acc->panelSelectionDidChange(dir.filePath("d.do"));
        QVERIFY(acc->encodingsBoxShown());
        acc->panelSelectionDidChange(dir.filePath("a.txt"));
        QVERIFY(acc->encodingsBoxShown());
        acc->panelSelectionDidChange(dir.filePath("c.dta"));
        QVERIFY(!acc->encodingsBoxShown());

        // The encodings: UTF-8 first, groups apart, only what ICU converts.
        const auto& enc = OVAccessoryViewController::encodings();
        QCOMPARE(enc.front().number, OV_ENCODING_UTF8);
        QVERIFY(enc.back().number != 0);
        int separators = 0;
        for (size_t i = 0; i < enc.size(); ++i) {
            if (enc[i].number == 0) {
                ++separators;
                QVERIFY(enc[i - 1].number != 0);
            } else {
                QVERIFY(enc[i].converter);
            }
        }
        QCOMPARE(separators, 6);
        acc->setSelectedEncoding(12);  // Windows-1252
        QCOMPARE(acc->selectedEncoding(), 12u);
        for (const auto& e : enc) QVERIFY(e.number != 7);  // ICU has no non-lossy ASCII
    }

    // A save panel's name and its format agree, by keys a user presses:
    // a name typed with another format's extension chooses that format
    // (the graph's x.png, PNG), and a format chosen from the list renames
    // the file's extension; of two formats with one extension the chosen
    // stays, and a name of another extension keeps it.
    void aSaveNameAndItsFormatAgree()
    {
        QFileDialog* panel = ov_file_panel(true, "t");
        std::unique_ptr<QFileDialog> owner(panel);
        auto* acc = new OVAccessoryViewController(panel);
        ov_panel_set_accessory(panel, acc);
        ov_filter_list filters;
        const char* const* l = gw_save_filters(false, true);
        for (int i = 0; l[i]; i += 2) filters.push_back({QString::fromLatin1(l[i]), QString::fromLatin1(l[i + 1])});
        acc->addFilters(filters);
        QCOMPARE(acc->activeExtension(), QStringLiteral("gph"));
        auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        QComboBox* list = acc->button();
        const auto type = [field](const char* text) {
            field->selectAll();
            QTest::keyClicks(field, QString::fromLatin1(text));
        };
        type("x.png");
        QCOMPARE(acc->activeExtension(), QStringLiteral("png"));
        QCOMPARE(list->currentText(), QStringLiteral("FILE_TYPE_PNG (*.png)"));
        // Down the list: GIF, and the name follows.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(acc->activeExtension(), QStringLiteral("gif"));
        QCOMPARE(field->text(), QStringLiteral("x.gif"));
        // The maximum JPEG quality chosen stays for a typed x.jpeg.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("FILE_TYPE_JPEG_MAX_QUALITY (*.jpg)"));
        QCOMPARE(field->text(), QStringLiteral("x.jpg"));
        type("y.jpeg");
        QCOMPARE(list->currentText(), QStringLiteral("FILE_TYPE_JPEG_MAX_QUALITY (*.jpg)"));
        type("y.tiff");
        QCOMPARE(acc->activeExtension(), QStringLiteral("tif"));
        // Another extension, or none, leaves the format as chosen.
        type("notes.v2");
        QCOMPARE(acc->activeExtension(), QStringLiteral("tif"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(field->text(), QStringLiteral("notes.v2"));
        type("Graph");
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(acc->activeExtension(), QStringLiteral("gph"));
        QCOMPARE(field->text(), QStringLiteral("Graph"));
    }

    void windowCommandPanels()
    {
        // fopen: the program's labels are shown as written; the path of a
        // file that is there comes back.
        QTemporaryDir dir;
        const std::string pick = dir.filePath("pick.dta").toStdString();
        QFile(QString::fromStdString(pick)).open(QIODevice::WriteOnly);
        char out[ORVEL_PATH_BUFFER] = "x";
        kit_panel_queue(pick, -1, false);
        QCOMPARE(gui_window_file_panel(0, "Pick", "Data|*.dta|All|*.*", nullptr, out), 1);
        QCOMPARE(std::string(out), pick);
        auto* types = kit_window_front("filePanel")->findChild<QComboBox*>("fileTypeButton");
        QCOMPARE(types->count(), 2);
        QCOMPARE(types->itemText(0), QStringLiteral("Data"));
        // Cancelled: nothing, and the buffer empty.
        kit_panel_queue("", 0, true);
        QCOMPARE(gui_window_file_panel(0, "Pick", "Data|*.dta", nullptr, out), 0);
        QCOMPARE(std::string(out), std::string());
        // fsave, with the type chosen in the panel.
        kit_panel_queue("/d/new.dta", 0, false);
        QCOMPARE(gui_window_file_panel(1, "Keep", "Data|*.dta", "/d/old.dta", out), 1);
        QCOMPARE(std::string(out), std::string("/d/new.dta"));
    }

    void breakFollowsTheInterruptSetting()
    {
        const int32_t saved_batch = batch_mode;
        util_break_clear();
        // Interruption off: the command runs on and breakkey() sees the key.
        util_break_interrupt_switch(0);
        OVViewMenuDelegate::handleBreak();
        QCOMPARE(break_flag, 0);
        QCOMPARE(break_parked, 1);
        QVERIFY(break_value == 0 && break_parked);  // what breakkey() reports
        util_break_clear();
        util_break_interrupt_switch(1);
        OVViewMenuDelegate::handleBreak();
        QCOMPARE(break_flag, 1);
        util_break_clear();
        // A batch run's Break marks the job cancelled.
        batch_mode = 1;
        batch_canceled = 0;
        OVViewMenuDelegate::handleBreak();
        QCOMPARE(int(batch_canceled), 1);
        batch_mode = saved_batch;
        batch_canceled = 0;
        util_break_clear();

        // A bulleted button's text starts 24 points in, is 36 narrower than
        // the button and is centred vertically.
        OVButtonMultiLineCell button(QStringLiteral("one line"));
        button.resize(200, 60);
        const QRect text = button.titleRect(button.rect());
        QCOMPARE(text.left(), 24);
        QVERIFY(text.width() > 0 && text.right() <= 200 - 12);
        QVERIFY(qAbs((text.top() - 6) - (60 - 6 - text.bottom() - 1)) <= 1);

        // A bound item and its copy follow the preference, and either sets it.
        {
            kit_pref_remove("autoOverwrite");
            OVBindingMenuItem item(QStringLiteral("Overwrite"), nullptr);
            item.bindValue("autoOverwrite");
            std::unique_ptr<OVBindingMenuItem> copy(item.copy(nullptr));
            QVERIFY(!copy->isChecked());
            kit_pref_set_bool("autoOverwrite", true);
            QVERIFY(item.isChecked() && copy->isChecked());
            copy->trigger();
            QVERIFY(!kit_pref_bool("autoOverwrite"));
            QVERIFY(!item.isChecked());
            kit_pref_remove("autoOverwrite");
        }

        OVViewMenuDelegate view;
        QMenuBar bar;
        view.awakeFromNib(&bar);
        // More waits for a -more- pause.
        QAction* more = bar.findChild<QAction*>("handleMore");
        QVERIFY(!view.validateMenuItem(more));
        key_more_waiting = 1;
        QVERIFY(view.validateMenuItem(more));
        key_more_waiting = 0;
        // In a batch run Break follows whether a command runs, not the toolbar.
        QAction* brk = bar.findChild<QAction*>("handleBreak");
        OVAppDelegate::sharedInstance()->setBreakState(true);
        QVERIFY(view.validateMenuItem(brk));
        batch_mode = 1;
        engine_busy = 0;
        QVERIFY(!view.validateMenuItem(brk));
        engine_busy = 1;
        QVERIFY(view.validateMenuItem(brk));
        engine_busy = 0;
        batch_mode = saved_batch;
        OVAppDelegate::sharedInstance()->setBreakState(false);
        view.setSelectedGEMenuItemWithTag(3);
        QVERIFY(view.addLineTool()->isChecked());
        view.setSelectedGEMenuItemWithTag(6);
        for (QAction* t : {view.selectTool(), view.gridEditTool(), view.addLineTool(), view.addTextTool(), view.addMarkerTool()})
            QVERIFY(!t->isChecked());
    }

    void windowMenuBringsTheEditorForwardOnlyInItsMode()
    {
        int fronts = 0;
        shell_data_editor de;
        de.mode = [] { return 0; };  // open, browsing
        de.front = [&fronts] { ++fronts; };
        shell_set_data_editor(de);
        kit_typed_take();
        OVWindowMenuDelegate::showDataEditor();
        QCOMPARE(kit_typed_take(), std::string("edit<13>\n"));
        QCOMPARE(fronts, 0);
        OVWindowMenuDelegate::showDataBrowser();
        QCOMPARE(kit_typed_take(), std::string());
        QCOMPARE(fronts, 1);
        shell_set_data_editor({});
        while (key_ring_nonempty()) key_ring_pop();

        // The graph editor's lock leaves only Results enabled.
        OVWindowMenuDelegate wm;
        QMenu menu;
        wm.awakeFromNib(&menu);
        const int32_t saved = gui_state;
        gui_state = 3;
        for (QAction* a : menu.actions()) {
            if (a->isSeparator()) continue;
            QCOMPARE(wm.validateMenuItem(a), a->objectName() == QLatin1String("showResults"));
        }
        gui_state = saved;
    }

    void pathBarFollowsTheFolder()
    {
        const QString start = QDir::currentPath();
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("a/b");
        QDir(dir.path()).mkpath("a/.hid");
        touch_file(dir.filePath("a/b/run.do"));
        touch_file(dir.filePath("a/b/notes.txt"));
        touch_file(dir.filePath("a/b/NOTES"));
        QDir(dir.path()).mkpath("a/only_hidden");
        touch_file(dir.filePath("a/only_hidden/.x"));
        const QString b = QFileInfo(dir.filePath("a/b")).canonicalFilePath();
        OVJumpBar bar;
        bar.setAllowedFileTypes({"do"});
        // A file in an existing folder: the folder is shown and becomes the
        // working folder.
        bar.setURL(b + "/run.do");
        QCOMPARE(bar.url(), b);
        QCOMPARE(QDir::currentPath(), b);
        QCOMPARE(bar.componentPaths().last(), b);
        QCOMPARE(bar.componentPaths().first(), QStringLiteral("/"));
        // Neither the file nor its folder exists: the path stays as given.
        bar.setURL(b + "/gone/x.do");
        QCOMPARE(bar.url(), b + "/gone/x.do");
        QCOMPARE(QDir::currentPath(), b);
        bar.setURL(b);

        const auto titles = [](QMenu* m) {
            QStringList t;
            for (QAction* a : m->actions())
                if (!a->isSeparator()) t << (a->isChecked() ? "[x] " : "") + a->text();
            return t;
        };
        const int last = static_cast<int>(bar.componentPaths().size()) - 1;
        // The contents button: the folder's own entries, nothing checked,
        // files only of the allowed types, hidden items never.
        QCOMPARE(titles(bar.didClickPathComponentCell(last + 1)), QStringList{"run.do"});
        bar.setShowAll(true);
        QCOMPARE(titles(bar.didClickPathComponentCell(last + 1)), (QStringList{"NOTES", "notes.txt", "run.do"}));
        bar.setShowAll(false);
        // The last folder's button: its neighbours, itself checked.
        QCOMPARE(titles(bar.didClickPathComponentCell(last)), (QStringList{"[x] b", "only_hidden"}));
        QMenu* only = nullptr;
        for (QAction* a : bar.lastMenu()->actions())
            if (a->text() == QLatin1String("only_hidden")) only = a->menu();
        QVERIFY(only);
        bar.menuNeedsUpdate(only);
        QCOMPARE(titles(only), QStringList{"CWD_NO_DIRECTORIES_FOUND"});
        QVERIFY(!only->actions().first()->isEnabled());
        // The root: favourite places and devices, not the root's own entries.
        const QStringList root = titles(bar.didClickPathComponentCell(0));
        QVERIFY(root.contains("FAVORITES") && root.contains("DEVICES"));
        QVERIFY(!root.contains("etc"));
        // Choosing an entry hands its path on.
        QString chosen;
        bar.menuAction = [&chosen](const QString& p) { chosen = p; };
        bar.didClickPathComponentCell(last + 1)->actions().first()->trigger();
        QCOMPARE(chosen, b + "/run.do");
        bar.copy();
        QCOMPARE(QApplication::clipboard()->text(), b);
        // Buttons made while the bar shows are shown with it.
        bar.show();
        bar.setURL(QFileInfo(b).absolutePath());
        QVERIFY(bar.findChild<QToolButton*>("pathContents")->isVisible());
        QVERIFY(bar.findChild<QToolButton*>("pathComponent:a")->isVisible());

        // Volumes: no pseudo file systems (a /proc is never offered).
        QVERIFY(!OVJumpBar::mountedVolumes().contains("/proc"));
        for (const QString& f : OVJumpBar::favoritePlaces()) QVERIFY(QFileInfo(f).isDir());
        QVERIFY(QDir::setCurrent(start));
    }

    void documentControllerKeepsRecentAndQuitsInOrder()
    {
        kit_pref_remove("NSRecentDocumentPaths");
        kit_pref_remove("NSRecentDocumentMaximum");
        kit_pref_set_int("autosaveInterval", 5000);
        OVDocumentController dc;
        QCOMPARE(OVDocumentController::getAutosaveInterval(), 30);
        QCOMPARE(kit_pref_value("autosaveInterval"), std::string("30"));
        QCOMPARE(OVDocumentController::documentClassForType("Orvel Do-file"), QStringLiteral("OVDoEditDocument"));
        QVERIFY(OVDocumentController::documentClassForType("Orvel Dataset").isEmpty());

        QTemporaryDir dir;
        QMenu recent;
        recent.addAction("Clear")->setObjectName("clearRecentDocuments");
        dc.setDoOpenRecentMenu(&recent);
        for (int i = 0; i < 11; ++i) {
            touch_file(dir.filePath(QStringLiteral("f%1.do").arg(i)));
            dc.ov_noteNewRecentDocumentURL(dir.filePath(QStringLiteral("f%1.do").arg(i)));
        }
        QStringList paths = dc.ov_recentDocumentPaths();
        QCOMPARE(paths.size(), 10);
        QCOMPARE(paths.first(), dir.filePath("f10.do"));
        QVERIFY(!paths.contains(dir.filePath("f0.do")));
        // Newest on top, then a separator above the fixed item.
        QCOMPARE(recent.actions().size(), 12);
        QCOMPARE(recent.actions().first()->text(), dir.filePath("f10.do"));
        QVERIFY(recent.actions()[10]->isSeparator());
        // A file gone from the disk leaves the list at the next reading.
        QFile::remove(dir.filePath("f10.do"));
        dc.ov_updateRecentDocumentsMenu();
        QCOMPARE(recent.actions().size(), 11);
        QCOMPARE(dc.ov_recentDocumentPaths().size(), 9);
        dc.clearRecentDocuments();
        QCOMPARE(recent.actions().size(), 1);

        // The editor-window menu: a separator and an item per document.
        std::vector<std::string> log;
        QMenu windows;
        windows.addAction("fixed");
        dc.setDoeditWindowMenu(&windows);
        fake_window w;
        w.dc = &dc;
        w.log = &log;
        fake_doc d1, d2;
        d1.path = dir.filePath("f1.do"), d1.name = "f1.do", d1.log = &log;
        d2.name = "Untitled", d2.log = &log;
        for (fake_doc* d : {&d1, &d2}) {
            w.docs.push_back(d);
            dc.addDocument(d);
        }
        dc.windowControllers().push_back(&w);
        QCOMPARE(windows.actions().size(), 4);
        // Opening a file already open brings it forward.
        int opened = 0;
        dc.openFile = [&opened](const QString&) {
            ++opened;
            return static_cast<OVEditorDocument*>(nullptr);
        };
        QCOMPARE(dc.openDocumentWithContentsOfURL(dir.filePath("f1.do")), static_cast<OVEditorDocument*>(&d1));
        QCOMPARE(opened, 0);
        log.clear();
        // Quit: one question per document in turn; a cancel stops it.
        d2.agree = false;
        int replies = 0;
        bool may = true;
        dc.closeAllDocuments([&](bool ok) { ++replies, may = ok; });
        QCOMPARE(replies, 1);
        QVERIFY(!may);
        QCOMPARE(log, (std::vector<std::string>{"front f1.do", "ask f1.do", "close f1.do", "front Untitled",
                                                "ask Untitled"}));
        QCOMPARE(windows.actions().size(), 3);
        // Agreed: the last document goes, the menu keeps its fixed item
        // alone, and the project's question comes last.
        log.clear();
        d2.agree = true;
        dc.closeAllDocuments([&](bool ok) { ++replies, may = ok; });
        QCOMPARE(log, (std::vector<std::string>{"front Untitled", "ask Untitled", "close Untitled", "project"}));
        QVERIFY(may);
        QCOMPARE(windows.actions().size(), 1);
        kit_pref_remove("NSRecentDocumentPaths");
    }

    // The title follows the recorded name through the desktop's slot: the
    // name's normalised path, or none for the program alone.
    void titleReachesTheWindow()
    {
        static std::vector<std::string> shown;
        shown.clear();
        gui_hooks.set_title_path = [](const char* p) { shown.push_back(p ? p : "(none)"); };
        gui_title_reset(fake_clock);
        fake_now = 100;
        gui_set_dataset_name("/d/first.dta");
        gui_refresh_title(1);
        gui_refresh_title(1);  // nothing new: not shown again
        gui_set_dataset_name("");
        gui_refresh_title(1);
        QCOMPARE(shown, (std::vector<std::string>{"/d/first.dta", "(none)"}));
        QCOMPARE(std::string(gui_title_path()), std::string());
        gui_title_reset(nullptr);
        gui_hooks.set_title_path = nullptr;
    }
};

int run_file_menus_units(int argc, char** argv)
{
    FileMenusTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "file_menus_qtest.moc"

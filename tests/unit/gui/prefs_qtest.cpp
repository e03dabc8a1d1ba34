/*
 * Runs the preferences code against throwaway stores and set files and checks what ends up in the
 * store, the engine's settings and the files. A test typically plants values through the store or
 * the set_ globals, saves, reads or restores through OVPreferences, then reads the result back by
 * another route. The store, the preferences folder, the engine's settings and the working
 * directory belong to the whole process, so init() rebuilds the first three before a test and
 * cleanup() drops the OVPreferences object after it. Observers and the working directory are put
 * back by the tests that change them.
 */
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "core/prefs.h"
#include "core/settings.h"
#include "core/strutil.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_notify.h"
#include "gui/shell/prefs_panes.h"
#include "graph/gr_settings.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/prefs_sets.h"
#include "gui_units.h"

namespace {

// Reads a saved set back from its file, not from the store, so a test sees what was really
// written. A set that cannot be read gives an empty map; callers check for that before using at(),
// which throws on a missing key. If a key occurred twice, the later entry would win.
std::map<std::string, prefs_entry> read_set(const QString& name)
{
    std::vector<prefs_entry> entries;
    std::map<std::string, prefs_entry> by_key;
    if (prefs_set_read(OVPrefsSetDelegate::pathForSetName(name).toStdString(), &entries) != 0) return by_key;
    for (const prefs_entry& e : entries) by_key[e.key] = e;
    return by_key;
}

// Writes the bytes unchanged, so a test can plant malformed sets as well as good ones. The folder
// has to be made first because init() removes it. The QFile closes when the helper returns, so the
// content is on disk before the caller reads it.
void write_file(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Wraps key and value elements in the property list frame. The body goes in unescaped, so it must
// already be valid XML if the set is meant to be readable.
QByteArray plist_of(const char* body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n") + body +
           "</dict>\n</plist>\n";
}

// Reads a text straight from the store by group and name, passing by the engine's settings. A
// missing entry and an empty one both come back as "", so a test for presence needs a value that
// is not empty.
std::string text_of(const char* group, const char* name)
{
    char buf[PREF_TEXT_MAX + 1] = "";
    pref_get_str(group, name, "", buf, sizeof buf, 0);
    return buf;
}

}  // namespace

// Looks for the name in what kit_posted_take hands over. A test calls kit_posted_take itself just
// before the action it watches, so that earlier posts do not count.
bool has_posted(const char* name)
{
    for (const std::string& n : kit_posted_take())
        if (n == name) return true;
    return false;
}

class PrefsTest : public QObject {
    Q_OBJECT
    int run_ = 0;
    // Owned by the test object: made in init() and deleted in cleanup(), which QTest also runs
    // after a test that failed.
    OVPreferences* prefs_ = nullptr;

private slots:
    // Each test: a store of its own, no sets, the engine's settings as a
    // fresh start leaves them.
    void init()
    {
        // The counter gives each test its own file name, prefs-unit-1 for the first. Names repeat
        // from one run of the program to the next, so a leftover file is removed before the store
        // is pointed at it. The defaults are set up only after that, so they apply to the new
        // store.
        const QString file = QDir::tempPath() + QStringLiteral("/prefs-unit-%1").arg(++run_);
        QFile::remove(file);
        pref_set_file(file.toUtf8().constData());
        prefs_register_defaults();
        QDir(OVPreferences::preferencesPath()).removeRecursively();
        OVPreferences::setupDefaults();
        prefs_ = new OVPreferences;
    }
    void cleanup()
    {
        delete prefs_;
        prefs_ = nullptr;
    }

    void factoryDefaultsOfAFreshStore()
    {
        const struct {
            const char* key;
            const char* value;
        } cases[] = {
            {"showPageGuide", "1"},          {"pageGuideColumn", "80"},  {"projmanOpenTextInDefaultApplication", "0"},
            {"reviewSearchHideErrors", "0"}, {"resultsViewFirst", "1"},  {"autosaveInterval", "30"},
            {"dataEditorStringColor", "#ff0000"}, {"dataEditorLabelColor", "#0000ff"},
        };
        for (const auto& c : cases) QCOMPARE(kit_pref_value(c.key), std::string(c.value));
        QCOMPARE(prefs_colour("dataEditorLabelColor"), QColor(Qt::blue));
        // Fonts are "family,size" of the fixed-pitch face.
        const QString font = QString::fromStdString(kit_pref_value("resultsFont"));
        // Only the size is fixed here; the family depends on which fixed-pitch font the machine
        // has.
        QVERIFY2(font.endsWith(",12"), qPrintable(font));
        QCOMPARE(prefs_font("resultsFont").pointSize(), 12);
        // What the user stored wins, and goes again with the factory settings.
        prefs_set_int("pageGuideColumn", 100);
        prefs_set_font("resultsFont", QFont("Serif", 9));
        QCOMPARE(prefs_int("pageGuideColumn"), 100);
        QCOMPARE(kit_pref_value("resultsFont"), std::string("Serif,9"));
        // A pane that follows a key hears of the reset.
        int heard = 0;
        // Registered after the change to 100, so the count covers the reset alone: 100 back to 80
        // is one notification. The callback holds a reference to a local variable, so it must be
        // unobserved before the test returns.
        OVPreferences::observe("pageGuideColumn", this, [&heard] { ++heard; });
        prefs_->restoreDefaults();
        OVPreferences::unobserve(this);
        QCOMPARE(heard, 1);
        QCOMPARE(OVPreferences::intForKey("pageGuideColumn"), 80);
        QCOMPARE(QString::fromStdString(kit_pref_value("resultsFont")), font);
    }

    void fontAndColourTexts()
    {
        const QFont fallback("monospace", 12);
        // The size is what follows the last comma, so a family name may hold commas itself: "Noto
        // Sans, Bold,10.5" is the family "Noto Sans, Bold" at 10.5 points. A missing family, or a
        // size that is missing, negative or not a number, gives the fallback font whole.
        QCOMPARE(prefs_font_from_text("Noto Sans, Bold,10.5", fallback).family(), QString("Noto Sans, Bold"));
        QCOMPARE(prefs_font_from_text("Noto Sans, Bold,10.5", fallback).pointSizeF(), 10.5);
        for (const char* bad : {"", "Serif", "Serif,", ",12", "Serif,-3", "Serif,big"})
            QCOMPARE(prefs_font_from_text(bad, fallback), fallback);
        // Exactly six hex digits after the #, in either case. Colour names that QColor itself
        // would accept, such as "red", give the fallback too.
        QCOMPARE(prefs_colour_from_text("#12abEF", Qt::black), QColor(0x12, 0xab, 0xef));
        for (const char* bad : {"", "red", "#12345", "#1234567", "#12345g"})
            QCOMPARE(prefs_colour_from_text(bad, Qt::black), QColor(Qt::black));
    }

    // A set carries every key of the store but those that stay on the
    // machine, and the frames and split views every set has.
    void savedSetHoldsTheStore()
    {
        // Entries of the "ui" group go into a set under their bare name, those of other groups as
        // group.name: "adosize" in "set_w" becomes "set_w.adosize", while "odd<&>" stays as it is.
        set_pref_put_str("Recent_Files", "0", "\"/data/a.dta\"");
        set_pref_put_str("Recent_Files", "19", "\"/data/b.dta\"");
        set_pref_put_str("ui", "NSWindow Frame Graph", "1 2 3 4 0 0 1920 1178 ");
        set_pref_put_int("set_w", "adosize", 500);
        set_pref_put_int("set_w", "neg", -4);
        set_pref_put_str("ui", "odd<&>", "a<b&c>");
        // The literal is split because a hex escape takes every hex digit after it: written in one
        // piece, the b would become part of the escape. This control character, and the lone 0xE9
        // byte below, which is not valid UTF-8, are the reason both entries are expected to be
        // absent from the set.
        set_pref_put_str("ui", "bell", "a\x07" "b");
        set_pref_put_str("ui", "latin", "caf\xe9");
        prefs_set_bool("editModeWarning", false);
        // The password is put into the engine's setting alone. Finding it in the store afterwards
        // shows that saving a set also writes the engine's settings to the store.
        str_lcopy(set_httpproxypw, "secret", sizeof set_httpproxypw);
        QVERIFY(prefs_->savePreferenceFile("Work"));
        // The password is in the store, but not in the set.
        QVERIFY(!text_of("internet", "httpproxy_pw").empty());
        const auto set = read_set("Work");
        QVERIFY(!set.empty());
        // No viewer frame was stored, so the set gets the built-in one, whereas the graph's stored
        // frame is taken over as it stands.
        QCOMPARE(set.at("NSWindow Frame Viewer").text, std::string("667 483 585 535 0 0 1920 1178 "));
        QCOMPARE(set.at("NSWindow Frame Graph").text, std::string("1 2 3 4 0 0 1920 1178 "));  // the stored one
        QCOMPARE(set.at(prefs_split_view_key("Data Editor Split View", true)).text, std::string("2 549 250"));
        QCOMPARE(set.at("set_w.adosize").text, std::string("500"));
        QCOMPARE(set.at("set_w.neg").text, std::string("-4"));
        QCOMPARE(set.at("odd<&>").text, std::string("a<b&c>"));
        // The file is a property list as any reader of them takes it.
        QFile f(OVPrefsSetDelegate::pathForSetName("Work"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        QVERIFY(xml.startsWith("<?xml"));
        // The raw text is checked besides the parsed entries, because the program's own reader
        // could accept a mistake that its own writer makes. Booleans must be true or false
        // elements, numbers integers with their sign, and markup characters escaped.
        QVERIFY(xml.contains("<key>showPageGuide</key>\n\t<true/>"));
        QVERIFY(xml.contains("<key>set_w.neg</key>\n\t<integer>-4</integer>"));
        QVERIFY(xml.contains("<string>a&lt;b&amp;c&gt;</string>"));
        QCOMPARE(set.at("showPageGuide").type, 'b');
        QCOMPARE(set.at("pageGuideColumn").text, std::string("80"));
        QCOMPARE(set.at("internet.httpproxyport").text, std::string("80"));
        // editModeWarning was stored above, so its absence shows that it is held back on purpose
        // and not merely unset.
        for (const char* absent : {"bell", "latin", "Recent_Files.0", "Recent_Files.19", "internet.httpproxy_pw",
                                   "editModeWarning", "lastSessionsCurrentWorkingDirectory",
                                   "viewerMultipleTabsWarning", "set_w.update_interval", "set_w.update_query",
                                   "set_w.update_prompt"})
            QVERIFY2(!set.count(absent), absent);
        QCOMPARE(OVPreferences::preferencesSets(false), QStringList{"Work"});
    }

    void applyingASetKeepsTheUpdateSettingsAndThePassword()
    {
        // Each of these values differs from what the set below brings, or is one it must leave
        // alone, so a value that slipped through would show: the interval would turn from 30 to 90
        // and the query from 0 to 1.
        set_update_query = 0;
        set_update_prompt = 0;
        set_update_interval = 30;
        set_pref_put_str("internet", "httpproxyuser", "me");
        char scrambled[PREF_SCRAMBLED_SIZE];
        QCOMPARE(pref_scramble(scrambled, "mine"), 0);
        set_pref_put_str("internet", "httpproxy_pw", scrambled);
        write_file(OVPrefsSetDelegate::pathForSetName("Hand"),
                   plist_of("<key>pageGuideColumn</key><integer>120</integer>\n"
                            "<key>showPageGuide</key><false/>\n"
                            "<key>set_w.adosize</key><integer>-4</integer>\n"
                            "<key>internet.usehttpproxyauth</key><true/>\n"
                            "<key>internet.httpproxy_pw</key><string>00</string>\n"
                            "<key>set_w.update_interval</key><integer>90</integer>\n"
                            "<key>set_w.update_query</key><true/>\n"
                            "<key>NSWindow Frame Viewer</key><string>1 1 1 1 0 0 10 10 </string>\n"
                            "<key>odd</key><data>AAEC</data>\n"));
        QVERIFY(prefs_->readPreferenceFile("Hand"));
        QCOMPARE(prefs_int("pageGuideColumn"), 120);
        QVERIFY(!prefs_bool("showPageGuide"));
        // The dotted key is taken apart again on reading: set_w.adosize arrives in the group set_w
        // under the name adosize, with its sign.
        QCOMPARE(set_pref_get_int("set_w", "adosize", 0), -4);
        QCOMPARE(kit_pref_text("NSWindow Frame Viewer"), std::string("1 1 1 1 0 0 10 10 "));
        QCOMPARE(int(set_update_query), 0);
        QCOMPARE(int(set_update_prompt), 0);
        QCOMPARE(set_update_interval, 30);
        QCOMPARE(text_of("internet", "httpproxy_pw"), std::string(scrambled));
        // The engine has decoded the machine's own stored password, not the "00" of the set.
        // Authorisation comes on because the set asks for it and a user and a usable password are
        // there.
        QCOMPARE(std::string(set_httpproxypw), std::string("mine"));
        QVERIFY(set_httpproxyauth);
        QVERIFY(!OVPreferences::resetting());
    }

    void updateIntervalOutsideItsRangeIsSavedAsSeven()
    {
        // The range includes both ends: 0 and 180 are saved as they are, while -1 and 181 already
        // become 7. The default of -99 in the lookup keeps a missing entry from passing for a
        // saved one.
        const struct {
            int32_t interval, saved;
        } cases[] = {{200, 7}, {-1, 7}, {181, 7}, {180, 180}, {0, 0}};
        for (const auto& c : cases) {
            set_update_interval = c.interval;
            OVPreferences::savePreferences();
            QCOMPARE(set_pref_get_int("set_w", "update_interval", -99), c.saved);
        }
    }

    // A set that cannot be applied changes nothing.
    void unreadableSetsAreRefused()
    {
        // A folder that bears a set's file name: the path exists but cannot be read as a file.
        QVERIFY(QDir().mkpath(OVPreferences::preferencesPath() + "/Folder.plist"));
        write_file(OVPrefsSetDelegate::pathForSetName("Garbage"), "not a property list <<<");
        write_file(OVPrefsSetDelegate::pathForSetName("List"),
                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>a</string></array></plist>");
        write_file(OVPrefsSetDelegate::pathForSetName("Empty"), "");
        // Nested deep enough to exhaust the reader's stack.
        write_file(OVPrefsSetDelegate::pathForSetName("Deep"),
                   "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(1000000) +
                       QByteArray("</array>").repeated(1000000) + "</plist>");
        // Nested a little, within a flat dictionary: read, the nested value skipped.
        write_file(OVPrefsSetDelegate::pathForSetName("Nested"),
                   plist_of("<key>tabsize</key><integer>6</integer>\n"
                            "<key>list</key><array><dict><key>a</key><array/></dict></array>\n"));
        prefs_set_int("pageGuideColumn", 99);
        // gui_prefs_load_set returns 1 for a refusal and 0 for success. The empty name is refused
        // as well, since it has no path.
        for (const char* name : {"Missing", "Garbage", "List", "Empty", "Folder", "Deep", ""})
            QVERIFY2(gui_prefs_load_set(name) == 1, name);
        QCOMPARE(prefs_int("pageGuideColumn"), 99);
        QCOMPARE(gui_prefs_load_set("Nested"), 0);
        QCOMPARE(prefs_int("tabsize"), 6);
        QCOMPARE(kit_pref_value("list"), std::string());
        QVERIFY(!OVPreferences::resetting());
    }

    void undecodablePasswordIsEmptyAndSwitchesAuthorisationOff()
    {
        char good[PREF_SCRAMBLED_SIZE];
        QCOMPARE(pref_scramble(good, "pw"), 0);
        // One character too many spoils a good text just as "zz" does. In each case but the first
        // the password ends up empty and authorisation goes off, although the store asks for it.
        const struct {
            std::string stored;
            const char* password;
            bool auth;
        } cases[] = {{good, "pw", true}, {"zz", "", false}, {std::string(good) + "0", "", false}, {"", "", false}};
        for (const auto& c : cases) {
            set_pref_put_str("internet", "httpproxyuser", "user");
            // Stored anew for every case, so that an "off" comes from the password of that case
            // and not from an earlier round.
            set_pref_put_int("internet", "usehttpproxyauth", 1);
            set_pref_put_str("internet", "httpproxy_pw", c.stored.c_str());
            OVPreferences::readPreferences();
            QCOMPARE(std::string(set_httpproxypw), std::string(c.password));
            QCOMPARE(bool(set_httpproxyauth), c.auth);
        }
    }

    // A set's name never leads out of the preferences folder.
    void setNamesThatWouldBePathsAreRefused()
    {
        const QString folder = OVPreferences::preferencesPath();
        QCOMPARE(OVPrefsSetDelegate::pathForSetName("My set"), folder + "/My set.plist");
        // Refused are empty names, separators, a leading dot and control characters, among them
        // tab, line feed and delete. pathForSetName answers with an empty path, and saving under
        // such a name returns 1.
        for (const char* bad : {"", "/", "a/b", "../up", "..", ".hidden", "tab\there", "line\nend", "bell\x07",
                                "del\x7f"}) {
            QVERIFY2(OVPrefsSetDelegate::pathForSetName(bad).isEmpty(), bad);
            QCOMPARE(gui_prefs_save_set(bad), 1);
        }
        QVERIFY2(OVPrefsSetDelegate::pathForSetName(QString(201, 'x')).isEmpty(), "too long");
        // A link in the folder is not followed.
        const QString outside = QDir::tempPath() + "/outside.plist";
        write_file(outside, "kept");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(outside, folder + "/Link.plist"));
        QVERIFY(OVPrefsSetDelegate::pathForSetName("Link").isEmpty());
        QCOMPARE(gui_prefs_save_set("Link"), 1);
        // The target still holds its first content, so the refused save did not write through the
        // link.
        QFile f(outside);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("kept"));
        QFile::remove(folder + "/Link.plist");
        // Where "../up" and "a/b" would have landed had the names been joined to the folder
        // unchecked. With the link removed, the list of sets must be empty again.
        QVERIFY(!QFile::exists(folder + "/../up.plist"));
        QVERIFY(!QFile::exists(QDir(folder).filePath("a")));
        QCOMPARE(OVPreferences::preferencesSets(true), QStringList{});
    }

    void menuListsTheSetsAfterItsFixedItems()
    {
        QMenu edit;
        prefs_->awakeFromNib(&edit);
        QMenu* m = prefs_->preferencesMenu();
        // Counted before any set exists, so every action from this index on stands for a set. The
        // titles are sorted before the comparison, so the test does not depend on the order in the
        // menu.
        const qsizetype fixed = m->actions().size();
        QVERIFY(prefs_->savePreferenceFile("One"));
        QVERIFY(prefs_->savePreferenceFile("Two"));
        QVERIFY(prefs_->savePreferenceFile("One"));  // replaced, not listed twice
        QStringList titles;
        for (qsizetype i = fixed; i < m->actions().size(); ++i) titles << m->actions()[i]->text();
        titles.sort();
        QCOMPARE(titles, (QStringList{"One", "Two"}));
    }

    // Restoring needs OK: any other answer keeps the preferences.
    void restoringAsksFirst()
    {
        prefs_set_int("tabsize", 8);
        // The queued answer stands in for the user's click: "1" leaves the tab size at 8, "0" is
        // OK and brings back the default of 4.
        kit_answer_queue("1", false);
        prefs_->restoreDefaultsAction();
        QCOMPARE(prefs_int("tabsize"), 8);
        kit_answer_queue("0", false);
        prefs_->restoreDefaultsAction();
        QCOMPARE(prefs_int("tabsize"), 4);
        kit_alerts_take();
    }

    void windowFrames()
    {
        QRect frame, screen;
        // Eight whole numbers: x, y, width and height of the window, then the same of its screen.
        // The space at the end belongs to the text, and writing the parsed frame gives the same
        // text again.
        QVERIFY(prefs_frame_from_text("667 483 585 535 0 0 1920 1178 ", &frame, &screen));
        QCOMPARE(frame, QRect(667, 483, 585, 535));
        QCOMPARE(screen, QRect(0, 0, 1920, 1178));
        QCOMPARE(prefs_frame_text(frame, screen), std::string("667 483 585 535 0 0 1920 1178 "));
        // Seven numbers, nine numbers, a width of zero, a negative height, a letter and a number
        // too large for an int. The frame is set to a known value before each one, to show that a
        // refusal leaves the caller's rectangle untouched.
        for (const char* bad : {"", "1 2 3 4 5 6 7", "1 2 3 4 5 6 7 8 9", "1 2 0 4 0 0 10 10", "1 2 3 -4 0 0 10 10",
                                "1 2 3 4 0 0 10 x", "1 2 3 4 0 0 10 99999999999"}) {
            frame = QRect(1, 1, 1, 1);
            QVERIFY2(!prefs_frame_from_text(bad, &frame, &screen), bad);
            QCOMPARE(frame, QRect(1, 1, 1, 1));
        }
        QWidget w;
        w.setGeometry(40, 50, 300, 200);
        prefs_save_window_frame("Probe", &w);
        // Only the window's own four numbers are compared; the rest describes the screen the test
        // happens to run on.
        QVERIFY(QString::fromStdString(kit_pref_text("NSWindow Frame Probe")).startsWith("40 50 300 200 "));
        QWidget other;
        QVERIFY(prefs_restore_window_frame("Probe", &other));
        QCOMPARE(other.geometry(), QRect(40, 50, 300, 200));
        QVERIFY(!prefs_restore_window_frame("Never saved", &other));
        // While a set is applied the windows leave their frames alone.
        write_file(OVPrefsSetDelegate::pathForSetName("Frames"), plist_of("<key>tabsize</key><integer>5</integer>\n"));
        int heard = 0;
        // Observers are called while the set is being applied, which is the moment needed here.
        // The count checked below proves that the save was really attempted; without it, the empty
        // entry would prove nothing.
        OVPreferences::observe("tabsize", this, [&] {
            ++heard;
            prefs_save_window_frame("During", &w);
        });
        QVERIFY(prefs_->readPreferenceFile("Frames"));
        OVPreferences::unobserve(this);
        QCOMPARE(heard, 1);
        QCOMPARE(kit_pref_text("NSWindow Frame During"), std::string());
    }

    // OK in the graph pane tells the graph windows when, and only when, the
    // font face changed.
    void aNewGraphFontIsPostedToTheGraphWindows()
    {
        // gr_screen is global and accepting the pane changes it, so the face is kept here and
        // copied back at the end.
        const std::string before = gr_screen.f.face;
        OVPrefsGraphView pane;
        pane.paneWillShow();
        QComboBox* font = pane.windowFont();
        QVERIFY(font->count() > 1);
        kit_posted_take();
        pane.acceptPrefs();
        QVERIFY(!has_posted(kGraphFontChangedNotification));
        // Any entry other than the current one will do, which is why the list must offer at least
        // two fonts.
        font->setCurrentIndex(font->currentIndex() == 0 ? 1 : 0);
        pane.acceptPrefs();
        QVERIFY(has_posted(kGraphFontChangedNotification));
        QCOMPARE(QString::fromUtf8(gr_screen.f.face), font->currentText());
        str_lcopy(gr_screen.f.face, before.c_str(), sizeof gr_screen.f.face);
    }

    void lastDirectoryOnlyWhenAsked()
    {
        // The working directory belongs to the process, so it is noted here and restored at the
        // end for the tests that follow. The function returns 1 when it has changed the directory
        // and 0 when the preference is off, even with a directory stored.
        char before[4096];
        QVERIFY(getcwd(before, sizeof before));
        kit_pref_set_text("lastSessionsCurrentWorkingDirectory", "/");
        prefs_set_bool("startWithLastSessionsCurrentWorkingDirectory", false);
        QCOMPARE(gui_restore_last_cwd_qt(), 0);
        char now[4096];
        QVERIFY(getcwd(now, sizeof now));
        QCOMPARE(std::string(now), std::string(before));
        prefs_set_bool("startWithLastSessionsCurrentWorkingDirectory", true);
        QCOMPARE(gui_restore_last_cwd_qt(), 1);
        QVERIFY(getcwd(now, sizeof now));
        QCOMPARE(std::string(now), std::string("/"));
        QCOMPARE(chdir(before), 0);
    }
};

// Returns the number of failed tests, so 0 means that all passed.
int run_prefs_units(int argc, char** argv)
{
    PrefsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "prefs_qtest.moc"

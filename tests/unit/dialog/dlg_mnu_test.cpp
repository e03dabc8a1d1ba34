// Menu definition files read into a sink that records every call, with the
// message boxes the load shows: what reaches which menu, the guards, the
// includes and their depth, and the faults (only the first of a load shown,
// the missing-file reports always).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "dialog/dlg_mnu.h"
#include "interp/interp_fixture.h"
#include "interp/macro/macro.h"
#include "support/temp_files.h"
#include "unicode/loc_tables.h"

namespace {

// Kept outside the fixture because the message box hook is a plain function pointer and carries no
// state. load() empties it before each run.
std::vector<std::string> mnu_boxes;

// Notes the box type and the message as one text, for example "3 file orvel.mnu not found". The
// third argument is not recorded.
int record_box(int type, const char* message, const char*)
{
    mnu_boxes.push_back(std::to_string(type) + " " + message);
    return 0;
}

// Menus are names: a program menu is its tag, a submenu its parent's name,
// "/" and its title. A title "refuse" is refused.
class recording_sink : public gui_menu_sink {
public:
    // What was added, in the order of the calls. A submenu is noted as "submenu ovData/Sort tag
    // sorttag", an item as "menu: title = action" and a separator as "menu: --".
    std::vector<std::string> log;
    // Without a parent the tag alone picks one of the fixed menus, the title is ignored and
    // nothing is logged; an unknown tag gives null, which the load reports as "addmenu failed".
    // With a parent a submenu is made and logged. The pointer returned is the handle that later
    // calls pass back as parent or menu.
    void* gui_menu_add_submenu(const char* title, const char* tag, void* parent) override
    {
        const std::string t = tag ? tag : "";
        if (!parent) {
            static const char* const menus[] = {"ovData",   "ovGraphics", "ovStatistics", "ovUser",
                                                "ovImport", "ovExport",   "ovDataEditor"};
            for (const char* m : menus)
                if (t == m) return name(m);
            return nullptr;
        }
        // The handle is one of the strings given out by name(), so the full path grows by one
        // title per level, as in "ovData/Sort".
        const std::string full = *static_cast<std::string*>(parent) + "/" + title;
        log.push_back("submenu " + full + (tag ? " tag " + t : ""));
        return name(full);
    }
    int gui_menu_add_item(const char* title, const char* action, void* menu) override
    {
        const std::string& m = *static_cast<std::string*>(menu);
        // Title and action both null mean a separator. This has to be tested before the next
        // check, which refuses an item without a title.
        if (!title && !action) {
            log.push_back(m + ": --");
            return 0;
        }
        // A result other than 0 means that the item was not added. Nothing is logged, so a refused
        // item is missing from the expected log.
        if (!title || std::string(title) == "refuse") return 1;
        log.push_back(m + ": " + title + " = " + action);
        return 0;
    }

private:
    // Owns the strings the handles point to. A std::map does not move its entries when others are
    // added, so a handle stays valid for the life of the sink.
    std::map<std::string, std::string> names_;
    // A name already known gives back its old entry, so two blocks for the same menu get the same
    // handle.
    void* name(const std::string& n) { return &names_.try_emplace(n, n).first->second; }
};

// Copies of what one load returned, added and showed, since the sink is gone when load() returns.
struct mnu_run {
    int rc;
    std::vector<std::string> log;
    std::vector<std::string> boxes;
};

// Each test writes its menu files to a directory of its own, runs load() and compares the three
// parts of the mnu_run. S_ADO points to that directory, so orvel.mnu and the files it includes are
// found there by name.
class MenuFiles : public InterpTest {
protected:
    void SetUp() override
    {
        InterpTest::SetUp();
        dir_ = temp_path("mnu");
        mkdir(dir_.c_str(), 0700);
        mac_set("S_ADO", (dir_ + "/").c_str());
        // The old hook is kept so that TearDown can put it back; the tests must not leave
        // record_box installed for others.
        saved_box_ = gui_hooks.msgbox;
        gui_hooks.msgbox = record_box;
    }
    void TearDown() override
    {
        gui_hooks.msgbox = saved_box_;
        mac_drop("S_ADO");
        // A file written several times is listed several times. The later removals find nothing
        // and their result is ignored.
        for (const std::string& f : files_) remove(f.c_str());
        rmdir(dir_.c_str());
        InterpTest::TearDown();
    }
    // Writes dir/name; its path.
    std::string file(const std::string& name, const std::string& text)
    {
        // Opening for writing empties an existing file, so a test can write orvel.mnu again and
        // load the new text.
        const std::string path = dir_ + "/" + name;
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        files_.push_back(path);
        return path;
    }
    // Starts with no boxes and a new sink each time, so several loads in one test do not see each
    // other's results.
    mnu_run load()
    {
        mnu_boxes.clear();
        recording_sink sink;
        const int rc = dlg_mnu_load(sink);
        return {rc, sink.log, mnu_boxes};
    }
    // Only builds the path. A folder or FIFO made under it is not known to TearDown unless the
    // test adds it to files_ or removes it itself.
    std::string path(const std::string& name) { return dir_ + "/" + name; }
    std::string dir_;
    std::vector<std::string> files_;
    int (*saved_box_)(int, const char*, const char*) = nullptr;
};

using lines = std::vector<std::string>;

// "&Item A" loses its marker and "&&" becomes one "&". Compound quotes let a description hold
// plain quotes, and two or more dashes make a separator. The item "Loose" is outside every block,
// so it has no menu and is read but not added. The last block is left open at the end of the file,
// which is accepted.
TEST_F(MenuFiles, EntriesReachTheMenusTheirBlocksName)
{
    file("orvel.mnu",
         "* the program's menus\n"
         "\n"
         "\"Data\" ovData {\n"
         "\t\"&Item A\" \"display 1\"\n"
         "\t\"Fish && chips\" fish\n"
         "  --\n"
         "  \"Sort\" sorttag {\n"
         "    `\"Sort \"up\"\"' sort\n"
         "    ----\n"
         "  }\n"
         "  Plain {\n"
         "    Word \"list in 1/5\"\n"
         "  }\n"
         "}\n"
         "\"Loose\" \"display 0\"\n"
         "\"Tools\" ovUser {\n"
         "  \"Open\" \"use auto\"\n");
    const mnu_run r = load();
    EXPECT_EQ(r.rc, 0);
    // Without a string table the descriptions show as written, less
    // their mnemonic markers.
    EXPECT_EQ(r.log, (lines{"ovData: Item A = display 1", "ovData: Fish & chips = fish", "ovData: --", "submenu ovData/Sort tag sorttag",
                            "ovData/Sort: Sort \"up\" = sort", "ovData/Sort: --", "submenu ovData/Plain",
                            "ovData/Plain: Word = list in 1/5", "ovUser: Open = use auto"}));
    EXPECT_TRUE(r.boxes.empty());
}

// A guard inside a block that is skipped cannot switch entries back on, so "Nested" is not added
// although its own guard holds. The braces of a skipped block are still counted, submenus
// included; otherwise "After" would end up in the wrong place or be lost.
TEST_F(MenuFiles, OnlyTheUnixGuardAddsItsEntries)
{
    file("orvel.mnu",
         "\"Data\" ovData {\n"
         "  #if UNIX {\n"
         "    \"Here\" here\n"
         "  }\n"
         "  #if MACINTOSH {\n"
         "    \"Mac\" mac\n"
         "    #if UNIX {\n"
         "      \"Nested\" nested\n"
         "    }\n"
         "  }\n"
         "  #if WINDOWS {\n"
         "    \"Win\" win\n"
         "    \"Sub\" tag {\n"
         "      \"Deep\" deep\n"
         "    }\n"
         "  }\n"
         "  \"After\" after\n"
         "}\n");
    const mnu_run r = load();
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.log, (lines{"ovData: Here = here", "ovData: After = after"}));
    EXPECT_TRUE(r.boxes.empty());

    // Entries read and added nowhere still have their faults reported.
    file("orvel.mnu", "#if WINDOWS {\n\"only\"\n}\n");
    EXPECT_EQ(load().boxes, lines{"3 " + path("orvel.mnu") + " line 2 syntax error"});
}

// A description that is a key in the menu table shows the table's text, less its marker:
// "Donn&ées" becomes "Données". A key without an entry, like MENU_NONE, shows as written.
TEST_F(MenuFiles, DescriptionsShowTheirTranslation)
{
    file("menu.resource", "MENU_DATA = Donn&ées\nMENU_SORT = Trier\n");
    file("orvel.mnu", "MENU_TOP ovData {\n  MENU_DATA tag {\n    MENU_SORT sort\n    MENU_NONE none\n  }\n}\n");
    // Dropped before the load so that the file just written is read, and again after it so that
    // the translations do not reach other tests.
    loc_drop_tables("menu");
    const mnu_run r = load();
    loc_drop_tables("menu");
    EXPECT_EQ(r.rc, 0);
    // The literals are split after the accented letter because a hex escape takes every hex digit
    // that follows, and the "e" of "es" is one.
    EXPECT_EQ(r.log, (lines{"submenu ovData/Donn\xC3\xA9" "es tag tag", "ovData/Donn\xC3\xA9" "es: Trier = sort",
                            "ovData/Donn\xC3\xA9" "es: MENU_NONE = none"}));
}

// Each file as orvel.mnu: the return code, what was added and the boxes
// shown ("@" in a box stands for the file's path).
struct fault_case {
    const char* name;
    std::string text;
    int rc;
    lines log;
    lines boxes;
};

// Syntax faults, unmatched braces and a line that is too long return 1 and stop the reading. A
// refused menu or item and a text that was cut return 0, and the load goes on. The unknown tag
// case has a second fault further down: its description is cut all the same, but only the first
// fault gets a box.
TEST_F(MenuFiles, FaultsAreReportedOnceAndEndTheLoadOrNot)
{
    // A description keeps 255 bytes at most. Here byte 255 is the first half of the last
    // character, so 254 letters are left.
    const std::string long_desc = std::string(254, 'd') + "\xC3\xA9";  // 256 bytes, the last character 2
    const std::string long_action = std::string(DLG_MNU_ACTION_MAX + 1, 'a');
    // The two line cases sit on either side of the limit: DLG_MNU_LINE_MAX - 1 bytes before the
    // newline still load, one byte more does not. The box for the long line gives the path but no
    // line number.
    const fault_case cases[] = {
        {"dashes with more on the line", "\"Data\" ovData {\n-- x\n\"Never\" never\n}\n", 1, {},
         {"@ line 2 syntax error"}},
        {"dashes joined to a letter", "\"Data\" ovData {\n--x\n}\n", 1, {}, {"@ line 2 syntax error"}},
        {"a lone dash is a description", "\"Data\" ovData {\n- minus\n}\n", 0, {"ovData: - = minus"}, {}},
        {"closing brace at the top level", "\"A\" \"b\"\n}\n\"C\" c\n", 1, {}, {"@ line 2 unmatched braces"}},
        {"closing brace with more", "\"Data\" ovData {\n} x\n", 1, {}, {"@ line 2 syntax error"}},
        {"item without an action", "\"Data\" ovData {\n\"Only\"\n}\n", 1, {}, {"@ line 2 syntax error"}},
        {"item with a third token", "\"Data\" ovData {\nA b c\n}\n", 1, {}, {"@ line 2 syntax error"}},
        {"brace not last on a submenu line", "\"Data\" ovData { x\n\"In\" in\n}\n\"Data\" ovData {\n\"B\" b\n}\n", 1,
         {}, {"@ line 1 syntax error"}},
        {"unknown guard word", "#if LINUX {\n}\n", 1, {}, {"@ line 1 syntax error"}},
        {"guard without its brace", "#if UNIX\n", 1, {}, {"@ line 1 syntax error"}},
        {"unknown tag: block skipped, the rest read",
         "\"X\" ovNope {\n\"a\" \"b\"\n}\n\"Data\" ovData {\n\"c\" \"d\"\n" + long_desc + " e\n}\n", 0,
         {"ovData: c = d", "ovData: " + std::string(254, 'd') + " = e"}, {"@ line 1 addmenu failed"}},
        {"description cut on a character boundary", "\"Data\" ovData {\n" + long_desc + " e\n}\n", 0,
         {"ovData: " + std::string(254, 'd') + " = e"}, {"@ line 2 description too long"}},
        {"action cut", "\"Data\" ovData {\nA " + long_action + "\n}\n", 0,
         {"ovData: A = " + long_action.substr(0, DLG_MNU_ACTION_MAX)}, {"@ line 2 action too long"}},
        {"tag cut", "\"Data\" ovData {\n\"S\" " + std::string(300, 't') + " {\n}\n}\n", 0,
         {"submenu ovData/S tag " + std::string(255, 't')}, {"@ line 2 tag too long"}},
        {"item refused, the load goes on", "\"Data\" ovData {\nrefuse r\nB b\n}\n", 0, {"ovData: B = b"},
         {"@ line 2 additem failed"}},
        {"block left open at the end", "\"Data\" ovData {\n\"Sub\" {\nA a\n", 0, {"submenu ovData/Sub", "ovData/Sub: A = a"},
         {}},
        {"line that fills the buffer", "*" + std::string(DLG_MNU_LINE_MAX - 2, 'x') + "\n\"Data\" ovData {\nA a\n", 0,
         {"ovData: A = a"}, {}},
        {"line longer than the buffer", "*" + std::string(DLG_MNU_LINE_MAX - 1, 'x'), 1, {},
         {"@ line too long"}},
        {"only comments and empty lines", "* one\n\n   \n*two\n\t\n", 0, {}, {}},
    };
    for (const fault_case& c : cases) {
        SCOPED_TRACE(c.name);
        file("orvel.mnu", c.text);
        const mnu_run r = load();
        EXPECT_EQ(r.rc, c.rc);
        EXPECT_EQ(r.log, c.log);
        lines boxes;
        // The "3 " in front is the box type as record_box notes it, and the "@" is replaced by the
        // path, which differs from run to run.
        for (std::string b : c.boxes) boxes.push_back("3 " + (b[0] == '@' ? path("orvel.mnu") + b.substr(1) : b));
        EXPECT_EQ(r.boxes, boxes);
    }
}

// The name is given without its suffix, so "inc" finds inc.mnu. In brackets the include is
// optional and a missing file is passed over without a word. The surplus brace in inc.mnu ends
// only that file and is no fault there, while in orvel.mnu it would be "unmatched braces".
TEST_F(MenuFiles, IncludesReadInTheCurrentMenu)
{
    file("orvel.mnu",
         "\"Data\" ovData {\n"
         "  #include inc\n"
         "  #include [nosuch]\n"
         "  \"Back\" back\n"
         "}\n");
    // A brace at an included file's top level ends that file.
    file("inc.mnu", "\"In\" in\n}\n\"Never\" never\n");
    mnu_run r = load();
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.log, (lines{"ovData: In = in", "ovData: Back = back"}));
    EXPECT_TRUE(r.boxes.empty());

    // The plain form reports a missing file and goes on; that report is
    // not the load's first fault, which still shows, with the path and
    // line of the file it is in.
    file("orvel.mnu", "\"Data\" ovData {\n#include nosuch\n#include inc\n}\n");
    file("inc.mnu", "\"In\" in\n\"bad\"\n");
    r = load();
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.log, lines{"ovData: In = in"});
    EXPECT_EQ(r.boxes, (lines{"3 file nosuch.mnu not found", "3 " + path("inc.mnu") + " line 2 syntax error"}));

    // Back in the including file, its own path and line numbers.
    file("orvel.mnu", "\"Data\" ovData {\n#include inc\n\"bad\"\n}\n");
    file("inc.mnu", "\"In\" in\n");
    EXPECT_EQ(load().boxes, lines{"3 " + path("orvel.mnu") + " line 3 syntax error"});

    // No name, a bracket left open, and something more after either form of the name. Each is a
    // syntax error that ends the load.
    for (const char* bad : {"#include\n", "#include [inc\n", "#include [inc] x\n", "#include inc x\n"}) {
        SCOPED_TRACE(bad);
        file("orvel.mnu", bad);
        r = load();
        EXPECT_EQ(r.rc, 1);
        EXPECT_EQ(r.boxes, lines{"3 " + path("orvel.mnu") + " line 1 syntax error"});
    }
}

TEST_F(MenuFiles, TenFilesNestLoadAndAnEleventhIsRefused)
{
    // orvel.mnu and m1 to m9: ten files open at once.
    file("orvel.mnu", "\"Data\" ovData {\n#include m1\n}\n");
    lines expected;
    for (int i = 1; i <= 9; ++i) {
        // Each file includes the next one, and m9 includes none, which keeps the chain at ten.
        const std::string next = i < 9 ? "#include m" + std::to_string(i + 1) + "\n" : "";
        file("m" + std::to_string(i) + ".mnu", "I" + std::to_string(i) + " a\n" + next);
        expected.push_back("ovData: I" + std::to_string(i) + " = a");
    }
    mnu_run r = load();
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.log, expected);
    EXPECT_TRUE(r.boxes.empty());

    file("m9.mnu", "I9 a\n#include m10\n");
    file("m10.mnu", "I10 a\n");
    r = load();
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.log, expected);
    EXPECT_EQ(r.boxes, lines{"3 " + path("m9.mnu") + " line 2 too may #includes"});
}

// Unlike a missing include, a missing orvel.mnu makes the load return 1. The box gives the bare
// name, as no path was found for it.
TEST_F(MenuFiles, AMissingMainFileIsReported)
{
    const mnu_run r = load();
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.boxes, lines{"3 file orvel.mnu not found"});
}

// A folder where a menu file is looked for is said to be one, as the file
// commands say it; a FIFO's wait for its writer ends at a Break (raised
// here by the interface's pump), which ends the load with no message.
TEST_F(MenuFiles, AFolderIsSaidToBeOneAndABreakEndsTheWaitForAFifo)
{
    ASSERT_EQ(mkdir(path("sub.mnu").c_str(), 0700), 0);
    file("orvel.mnu", "\"Data\" ovData {\n#include sub\n\"Back\" back\n}\n");
    mnu_run r = load();
    // The folder is reported and the load goes on with the next line, as it does for an include
    // that is missing.
    EXPECT_EQ(r.log, lines{"ovData: Back = back"});
    EXPECT_EQ(r.boxes, lines{"3 file " + path("sub.mnu") + " is a directory"});
    // Removed at once because the same name is needed for the FIFO below.
    rmdir(path("sub.mnu").c_str());

    // Nothing ever opens this FIFO for writing, so only the Break can end the wait for it.
    ASSERT_EQ(mkfifo(path("sub.mnu").c_str(), 0600), 0);
    files_.push_back(path("sub.mnu"));
    // Saved and put back right after the load, before any check, so that no later load raises a
    // Break.
    auto* saved_pump = gui_hooks.pump_events;
    gui_hooks.pump_events = [] { break_flag = 1; };
    r = load();
    gui_hooks.pump_events = saved_pump;
    // Both flags are cleared, or the Break would still be pending for the load that follows.
    break_flag = break_parked = 0;
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(r.boxes.empty());

    // The regular file has to go first, as mkdir fails on a name that exists. For the main file a
    // folder ends the load with 1, where for an include it did not.
    remove(path("orvel.mnu").c_str());
    ASSERT_EQ(mkdir(path("orvel.mnu").c_str(), 0700), 0);
    r = load();
    rmdir(path("orvel.mnu").c_str());
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.boxes, lines{"3 file " + path("orvel.mnu") + " is a directory"});
}

}  // namespace

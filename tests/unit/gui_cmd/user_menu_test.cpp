/*
 * Feeds literal menu texts to the wmenu functions and compares the strings and kinds that come
 * back, without opening a window. An item's text yields a key and a title; its action is sorted by
 * its leading word, and then the interface word or the dialog target is read out of it. The last
 * two tests cover the window command's preference set names and translate line. The tests share no
 * state.
 */
#include "gui/cmd/user_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/cmd/window_cmd.h"

namespace {

TEST(UserMenuText, KeysAndTitles)
{
    // All rows fit one rule: the first & goes and the rest stays, so && leaves one and &&& leaves
    // two. The key also loses its double quotes, which the title keeps.
    const struct {
        const char* text;
        const char* key;
        const char* title;
    } cases[] = {
        {"Summ&ary", "Summary", "Summary"},
        {"Tom && Jerry", "Tom & Jerry", "Tom & Jerry"},
        {"\"quoted\" &x", "quoted x", "\"quoted\" x"},
        {"end&", "end", "end"},
        {"&&&a", "&&a", "&&a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wmenu_key(c.text), c.key) << c.text;
        EXPECT_EQ(wmenu_title(c.text), c.title) << c.text;
    }
}

// Texts past the fields are cut between characters: a two-byte character
// that would straddle the limit goes whole.
TEST(UserMenuText, OverlongTextsCutBetweenCharacters)
{
    // One byte is left below the limit and the next character needs two, so it is dropped whole.
    // The z after it goes too, although it would fit.
    std::string title(WMENU_NAME_MAX - 1, 'a');
    title += "\xc3\xa9z";
    EXPECT_EQ(wmenu_title(title), std::string(WMENU_NAME_MAX - 1, 'a'));
    EXPECT_EQ(wmenu_key(title).size(), WMENU_NAME_MAX - 1);
    std::string action(WMENU_ACTION_MAX - 1, 'b');
    action += "\xc3\xa9";
    EXPECT_EQ(wmenu_action(action), std::string(WMENU_ACTION_MAX - 1, 'b'));
    EXPECT_EQ(wmenu_action("summarize"), "summarize");
}

TEST(UserMenuText, ActionKindsAndInterfaceWords)
{
    // The leading word counts only in capitals and with a blank after it; anything else is an
    // ordinary command.
    EXPECT_EQ(wmenu_action_kind("XEQ about"), WMENU_XEQ);
    EXPECT_EQ(wmenu_action_kind("DB regress"), WMENU_DB);
    EXPECT_EQ(wmenu_action_kind("DBregress"), WMENU_COMMAND);
    EXPECT_EQ(wmenu_action_kind("CHECK on"), WMENU_CHECK);
    EXPECT_EQ(wmenu_action_kind("check on"), WMENU_COMMAND);
    // Words match by their beginning, as saved giving SAVE shows, so saveas and savegr must be
    // recognised ahead of save.
    const struct {
        const char* action;
        wmenu_xeq want;
    } words[] = {
        {"XEQ saveas", WMENU_XEQ_SAVEAS}, {"XEQ savegr", WMENU_XEQ_SAVEGR}, {"XEQ save", WMENU_XEQ_SAVE},
        {"XEQ saved", WMENU_XEQ_SAVE},    {"XEQ use", WMENU_XEQ_USE},       {"XEQ exit", WMENU_XEQ_EXIT},
        {"XEQ conhelp", WMENU_XEQ_CONHELP}, {"XEQ frob", WMENU_XEQ_NONE},   {"XEQ", WMENU_XEQ_NONE},
    };
    for (const auto& w : words) EXPECT_EQ(wmenu_xeq_action(w.action), w.want) << w.action;
}

TEST(UserMenuText, DialogActions)
{
    wmenu_db_target t;
    ASSERT_TRUE(wmenu_db_parse("DB regress", &t));
    EXPECT_EQ(t.dialog, "regress");
    EXPECT_EQ(t.instance, "");
    ASSERT_TRUE(wmenu_db_parse("DB regress, __NAME(r2) __MESSAGE(-fit-)", &t));
    EXPECT_EQ(t.dialog, "regress");
    EXPECT_EQ(t.instance, "r2");
    EXPECT_EQ(t.message, "-fit-");
    // Without its brackets the choice does nothing.
    EXPECT_FALSE(wmenu_db_parse("DB regress, __NAME r2", &t));
    // An opening bracket alone is not enough either.
    EXPECT_FALSE(wmenu_db_parse("DB regress, __MESSAGE(open", &t));
    // The instance name has a field of its own.
    ASSERT_TRUE(wmenu_db_parse("DB d, __NAME(" + std::string(200, 'n') + ")", &t));
    // An overlong name is cut to the limit, and the parse still succeeds.
    EXPECT_EQ(t.instance.size(), WMENU_DB_INSTANCE_MAX);
}

TEST(WindowCommand, PreferenceSetNamesStayInTheirFolder)
{
    // Leading dots are fine; only the exact names . and .. are refused, along with the empty name
    // and anything containing a slash.
    for (const char* ok : {"mine", "my set", "a.b", "...x"}) EXPECT_TRUE(gui_prefs_set_name_ok(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) EXPECT_FALSE(gui_prefs_set_name_ok(bad)) << bad;
}

TEST(WindowCommand, TranslateCommand)
{
    // The file names keep their quotes and the 100 becomes linesize(). The translator is not
    // passed in; the two halves of its name match the extensions ovtx and log.
    EXPECT_EQ(gui_translate_command("\"in.ovtx\"", "\"out.log\"", 100),
              "translate \"in.ovtx\" \"out.log\", linesize(100) translator(ovtx2log)");
}

}  // namespace

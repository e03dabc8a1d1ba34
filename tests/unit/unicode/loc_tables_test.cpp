/*
 * Looks up keys in resource files written to a scratch folder, then checks how the language behind
 * such lookups is chosen. The fixture points the find hook at that folder and sets de_CH; a test
 * writes its files and reads them back through plain lookups, formatted messages or numbered
 * slots. Hook, locale, loaded tables and the keys-only switch are process-wide. TearDown clears
 * the hook and the tables, while the keys-only test resets its switch itself. The tests without
 * the fixture cover file names, preferences and the interface's locale.
 */
#include "unicode/loc_tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "core/hooks.h"
#include "core/prefs.h"
#include "support/scratch_prefs.h"
#include "support/temp_files.h"

namespace {

// The find callback has no argument for a folder, so the folder reaches it through this global.
// SetUp must fill it before the first lookup.
std::string resource_dir;

// Finds a file in the test's folder only.
int in_test_dir(const char* name, char* out)
{
    const std::string path = resource_dir + "/" + name;
    struct stat sb;
    if (stat(path.c_str(), &sb) != 0) return 0;
    // The caller's buffer must hold 4096 bytes; the callback gets no size to check against.
    std::snprintf(out, 4096, "%s", path.c_str());
    return 1;
}

class StringTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        resource_dir = dir_.path();
        resource_hooks.find = in_test_dir;
        loc_set_ui_locale("de_CH");
    }
    void TearDown() override
    {
        // The hook would otherwise keep answering for a folder that belongs to a finished test,
        // and loaded tables would carry its texts into the next one.
        resource_hooks.find = nullptr;
        loc_drop_tables(nullptr);
    }
    void write(const char* name, const std::string& text)
    {
        std::ofstream(resource_dir + "/" + name, std::ios::binary) << text;
        // Tables stay loaded between lookups, so they are dropped here to make the next lookup
        // read the new file.
        loc_drop_tables(nullptr);
    }
    // The size is passed apart from the buffer so that a test can claim a shorter one; it must not
    // exceed 256. The result is copied into a string because buf ends with the call.
    std::string lookup(const char* table, const char* key, long size = 256)
    {
        char buf[256];
        const char* r = loc_lookup(table, key, buf, size, in_test_dir);
        return r ? r : "<null>";
    }
    scratch_dir dir_{"loctables"};
};

TEST_F(StringTables, MostSpecificFileFirstTheOthersFillIn)
{
    // The search runs per key, not per file: K1 is met in de_CH, K4 stops at de before the base
    // file, K3 falls through to the base, and K9, found nowhere, comes back as itself.
    write("ui_ex_de_CH.resource", "K1 = Gruezi\n");
    write("ui_ex_de.resource", "K1 = Hallo\nK2=Zwei {0}\nK4 = nur de\n");
    write("ui_ex.resource", "K3 = base\nK4 = base too\n");
    EXPECT_EQ(loc_ui_language(), std::string("de"));
    EXPECT_EQ(loc_ui_country(), std::string("CH"));
    EXPECT_EQ(lookup("ui_ex", "K1"), "Gruezi");
    EXPECT_EQ(lookup("ui_ex", "K3"), "base");
    EXPECT_EQ(lookup("ui_ex", "K4"), "nur de");
    EXPECT_EQ(lookup("ui_ex", "K9"), "K9");
    EXPECT_EQ(lookup("ui_ex", nullptr), "<null>");
    EXPECT_EQ(lookup("ui_ex", "K1", 4), "Gru");  // cut to the buffer
    EXPECT_EQ(lookup("no_table", "K1"), "K1");
    // Another language reads other files.
    loc_set_ui_locale("fr");
    // K1 stands just in the German files, so under fr the key itself returns, while the base file
    // still serves K3.
    EXPECT_EQ(lookup("ui_ex", "K1"), "K1");
    EXPECT_EQ(lookup("ui_ex", "K3"), "base");
}

TEST_F(StringTables, LineFormat)
{
    // With the C++ escaping removed, the escapes line ends in a lone backslash, which is dropped;
    // an unknown escape such as \q loses its backslash and keeps its letter.
    write("t.resource",
          "  # a comment after blanks\n"
          "\t#another\n"
          "spaced   =   a text = with = signs\n"
          "tight=text\n"
          "escapes = a\\\\b\\nc\\td\\qe\\\n"
          "dup = first\n"
          "dup = second\n"
          "cr = text\r\n"
          "last = no newline");
    EXPECT_EQ(lookup("t", "spaced"), "a text = with = signs");
    EXPECT_EQ(lookup("t", "tight"), "text");
    EXPECT_EQ(lookup("t", "escapes"), "a\\b\nc\tdqe");
    EXPECT_EQ(lookup("t", "dup"), "first");
    // A line ends at the newline alone, so the carriage return stays part of the value. The file
    // is written in binary mode to keep that byte as it is.
    EXPECT_EQ(lookup("t", "cr"), "text\r");
    EXPECT_EQ(lookup("t", "last"), "no newline");
    EXPECT_EQ(lookup("t", "#"), "#");
}

TEST_F(StringTables, MessagesFilledWithArguments)
{
    // The format string gives the types of the arguments in call order, and the number in braces
    // picks one of them: in K5, {1} is 7 and {0} is apples. With a buffer of 6 bytes the K5
    // pattern is first cut to its five characters "{1} o" and then filled to "7 o".
    write("ui_ex_de.resource", "K2=Zwei {0}\nK5 = {1} of {0}\nK6 = no places\nK7 = {0}\nK8 = 50% of {0}\n");
    char buf[64];
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K2", "%d", 3), "Zwei 3");
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K5", "%s %d", "apples", 7), "7 of apples");
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K6", "%d", 3), "no places");
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K7", "%s", "-12"), "-12");
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K8", "%s", "x"), "50% of x");
    // The pattern is read into the same buffer, so a short one cuts it too.
    EXPECT_STREQ(loc_format(buf, 6, "ui_ex", "K5", "%s %d", "apples", 7), "7 o");
    // Numbers take the locale's form: a Swiss German thousands mark.
    EXPECT_STREQ(loc_format(nullptr, 0, "ui_ex", "K7", "%d", 1234567), "1\xE2\x80\x99" "234\xE2\x80\x99" "567");
    // A missing key serves as its own pattern, so its places are filled too.
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "missing {0}", "%s", "key"), "missing key");
}

// A scripted session reads keys even for tables already loaded, and a
// message as its key with its arguments.
TEST_F(StringTables, KeysOnlyAnswersKeysAndArguments)
{
    write("ui_ex_de.resource", "K1 = Hallo\nK5 = {1} of {0}\n");
    EXPECT_EQ(lookup("ui_ex", "K1"), "Hallo");
    // The switch outlives this test and must go back to 0, or later lookups would answer with
    // keys.
    loc_keys_only(1);
    EXPECT_EQ(lookup("ui_ex", "K1"), "K1");
    char buf[64];
    // The arguments follow the key in call order, apples before 7, although the pattern would show
    // them the other way round.
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K5", "%s %d", "apples", 7), "K5 apples 7");
    EXPECT_STREQ(loc_format(buf, sizeof buf, "ui_ex", "K5", ""), "K5");
    loc_keys_only(0);
    EXPECT_EQ(lookup("ui_ex", "K1"), "Hallo");
}

TEST_F(StringTables, MenuTextsLoseTheirMarkers)
{
    write("menu.resource", "open = &Open\nboth = Save && Exit\nend = Close&\n");
    write("ui_core.resource", "K1 = one\nK2 = two\n");
    // A single marker disappears, even at the end of the text, and a doubled one leaves one
    // ampersand.
    EXPECT_STREQ(loc_menu_text(0, "open"), "Open");
    EXPECT_STREQ(loc_menu_text(0, "both"), "Save & Exit");
    EXPECT_STREQ(loc_menu_text(0, "end"), "Close");
    // Each slot keeps its text until the slot is used again.
    const char* a = loc_ui_core(0, "K1");
    const char* b = loc_ui_core(7, "K2");
    EXPECT_STREQ(a, "one");
    EXPECT_STREQ(b, "two");
    // Using slot 0 again rewrites the storage that a points to, which is why a reads two
    // afterwards. A caller that needs a text for longer must copy it.
    EXPECT_STREQ(loc_ui_core(0, "K2"), "two");
    EXPECT_STREQ(a, "two");
    // No ui_ex file was written in this test, so the key comes back, and in the next call the text
    // given as key becomes the pattern.
    EXPECT_STREQ(loc_ui_ex(3, "K1"), "K1");
    EXPECT_STREQ(loc_ui_ex_fmt(1, "{0} and {1}", "%d %s", 2, "x"), "2 and x");
}

TEST(StringTableLanguages, FromTheNamesOfTheFiles)
{
    // The language is the part of the name after the table's own name, country included. Four
    // files lead to five entries: de, fr_CH and ja, plus default and en. They come back sorted,
    // not in the order of registration.
    loc_register_file("/a/b/ui_ex_de.resource");
    loc_register_file("C:\\x\\dlg_fr_CH.resource");
    loc_register_file("/a/ui_core.resource");
    loc_register_file("/a/ui_core_ja.resource");
    EXPECT_EQ(loc_lang_count(), 5);
    // loc_lang_next keeps its place between calls, so a walk starts with a rewind. Past the last
    // name it goes on returning null and does not start over.
    loc_lang_rewind();
    std::string all;
    char buf[8];
    while (loc_lang_next(buf, sizeof buf)) all += std::string(buf) + " ";
    EXPECT_EQ(all, "de default en fr_CH ja ");
    EXPECT_EQ(loc_lang_next(buf, sizeof buf), nullptr);
}

TEST(StringTableLocale, EmptyMeansThePreference)
{
    scratch_prefs prefs("loctables");
    set_pref_put_str("localization", "locale_ui", "fr_BE");
    loc_set_ui_locale(nullptr);
    EXPECT_EQ(loc_ui_locale(), std::string("fr_BE"));
    EXPECT_EQ(loc_ui_language(), std::string("fr"));
    EXPECT_EQ(loc_ui_country(), std::string("BE"));
    // An explicit name wins over the stored preference. It names no country, so the country
    // becomes US and not the BE of the preference.
    loc_set_ui_locale("xx");
    EXPECT_EQ(loc_ui_country(), std::string("US"));
}

// Without a setting or a preference the interface's locale decides; an
// interface that names none leaves it to the system.
TEST(StringTableLocale, ThenTheInterfaceLocale)
{
    scratch_prefs prefs("loctables");
    gui_hooks.locale_id = [] { return "pt_BR"; };
    loc_set_ui_locale(nullptr);
    EXPECT_EQ(loc_ui_language(), std::string("pt"));
    EXPECT_EQ(loc_ui_country(), std::string("BR"));
    gui_hooks.locale_id = [] { return ""; };
    loc_set_ui_locale(nullptr);
    loc_ui_language();
    // The system's name differs between machines, so the test asks that the earlier answer of the
    // hook is gone and that some name was found.
    EXPECT_NE(loc_ui_locale(), std::string("pt_BR"));
    EXPECT_FALSE(std::string(loc_ui_locale()).empty());
    gui_hooks.locale_id = nullptr;
}

}  // namespace

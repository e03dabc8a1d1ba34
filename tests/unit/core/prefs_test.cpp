#include "core/prefs.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "support/output_capture.h"
#include "support/scratch_prefs.h"

namespace {

class Prefs : public ::testing::Test {
protected:
    // A new session: the same file, nothing remembered.
    void restart() { pref_set_file(file_.c_str()); }
    std::string file_text(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write_file(const std::string& text)
    {
        mkdir((dir_ + "/orvel").c_str(), 0700);
        std::ofstream(file_) << text;
    }
    std::string get_str(const char* group, const char* name, const char* dflt = "dflt")
    {
        char buf[PREF_TEXT_MAX + 1] = "untouched";
        return set_pref_get_str(group, name, dflt, buf, sizeof buf);
    }
    scratch_prefs prefs_{"prefs", "orvel/preferences"};  // the folder is made on the first write
    const std::string& dir_ = prefs_.dir();
    const std::string& file_ = prefs_.file();
};

// Values of every kind survive a restart, texts with tabs and backslashes
// included.
TEST_F(Prefs, RoundTripAcrossSessions)
{
    EXPECT_EQ(set_pref_put_int("set_w", "adosize", 500), 0);
    EXPECT_EQ(set_pref_put_int("set_w", "neg", -7), 0);
    EXPECT_EQ(set_pref_put_ulong("set_w", "segmentsize", 3ULL << 40), 0);
    EXPECT_EQ(set_pref_put_str("set_w", "cformat", "%9.3f"), 0);
    EXPECT_EQ(set_pref_put_str("odd", "text", "a\tb\\c d"), 0);
    EXPECT_EQ(set_pref_put_str("odd", "empty", ""), 0);
    EXPECT_EQ(set_pref_put_str("we\\ird\tgroup", "name", "x"), 0);
    restart();
    EXPECT_EQ(set_pref_get_int("set_w", "adosize", 1000), 500);
    EXPECT_EQ(set_pref_get_int("set_w", "neg", 0), -7);
    EXPECT_EQ(set_pref_get_ulong("set_w", "segmentsize", 0), 3ULL << 40);
    EXPECT_EQ(get_str("set_w", "cformat"), "%9.3f");
    EXPECT_EQ(get_str("odd", "text"), "a\tb\\c d");
    EXPECT_EQ(get_str("odd", "empty"), "");
    EXPECT_EQ(get_str("we\\ird\tgroup", "name"), "x");
    // A later value replaces the earlier one.
    EXPECT_EQ(set_pref_put_int("set_w", "adosize", 600), 0);
    restart();
    EXPECT_EQ(set_pref_get_int("set_w", "adosize", 1000), 600);
}

TEST_F(Prefs, TextsAreCutToTheCallersBuffer)
{
    set_pref_put_str("g", "long", "abcdefgh");
    char buf[4];
    EXPECT_STREQ(set_pref_get_str("g", "long", "", buf, sizeof buf), "abc");
    EXPECT_STREQ(set_pref_get_str("g", "absent", "xyzzy", buf, sizeof buf), "xyz");
    // A null default leaves the buffer alone.
    strcpy(buf, "ab");
    EXPECT_STREQ(pref_get_str("g", "absent2", nullptr, buf, sizeof buf, 1), "ab");
}

// An absent key yields the default, which is registered for the session:
// a second getter with another default sees the first one.
TEST_F(Prefs, AbsentKeysRegisterTheirDefault)
{
    EXPECT_EQ(set_pref_get_int("g", "n", 5), 5);
    EXPECT_EQ(set_pref_get_int("g", "n", 9), 5);
    EXPECT_FALSE(pref_has("g", "n"));
    EXPECT_EQ(get_str("g", "s", "first"), "first");
    EXPECT_EQ(get_str("g", "s", "second"), "first");
    char buf[16];
    EXPECT_STREQ(pref_get_str("g", "t", "one", buf, sizeof buf, 0), "one");
    EXPECT_STREQ(pref_get_str("g", "t", "two", buf, sizeof buf, 0), "two");  // not registered
    // Registered values are not written.
    restart();
    EXPECT_EQ(set_pref_get_int("g", "n", 9), 9);
}

// Every stored key in key order, then the registered ones that nothing
// stored overrides.
TEST_F(Prefs, EachKeyWithItsTypeAndText)
{
    set_pref_put_str("ui", "b", "x y");
    set_pref_put_int("set_w", "n", -3);
    set_pref_put_ulong("set_w", "u", 9);
    set_pref_get_int("ui", "b", 1);  // stored: not registered
    set_pref_get_int("ui", "r", 4);
    std::string seen;
    auto note = [](void* user, const char* key, char type, const char* text) {
        *static_cast<std::string*>(user) += std::string(key) + " " + type + " " + text + ";";
    };
    pref_each(0, note, &seen);
    EXPECT_EQ(seen, "set_w.n i -3;set_w.u u 9;ui.b s x y;");
    seen.clear();
    pref_each(1, note, &seen);
    EXPECT_EQ(seen, "set_w.n i -3;set_w.u u 9;ui.b s x y;ui.r i 4;");
}

// Held changes are seen at once and reach the file together at the end,
// merged over what another session wrote meanwhile.
TEST_F(Prefs, HeldChangesAreWrittenOnceAtTheEnd)
{
    set_pref_put_int("g", "gone", 1);
    set_pref_put_int("g", "kept", 1);
    const std::string before = file_text(file_);
    pref_hold(1);
    pref_hold(1);
    set_pref_put_int("g", "new", 2);
    set_pref_put_str("g", "kept", "changed");
    set_pref_remove("g", "gone");
    EXPECT_EQ(set_pref_get_int("g", "new", 0), 2);
    pref_hold(0);
    EXPECT_EQ(file_text(file_), before);  // still held once
    // Another session writes meanwhile.
    {
        std::ofstream(file_, std::ios::app) << "i\tother.key\t5\n";
    }
    pref_hold(0);
    pref_hold(0);  // an unmatched release does nothing
    restart();
    EXPECT_EQ(set_pref_get_int("g", "new", 0), 2);
    EXPECT_EQ(get_str("g", "kept"), "changed");
    EXPECT_FALSE(pref_has("g", "gone"));
    EXPECT_EQ(set_pref_get_int("other", "key", 0), 5);
}

TEST_F(Prefs, InvalidKeysAndTextsAreRefused)
{
    const std::string long_group(200, 'g'), long_name(185, 'n');
    const struct {
        std::string group, name;
    } bad[] = {{"", "name"}, {"group", ""}, {"gr\noup", "name"}, {"group", "na\rme"}, {long_group, long_name}};
    for (const auto& k : bad) {
        SCOPED_TRACE(k.group + "." + k.name);
        EXPECT_EQ(set_pref_put_int(k.group.c_str(), k.name.c_str(), 1), 1);
        EXPECT_EQ(set_pref_put_str(k.group.c_str(), k.name.c_str(), "x"), 1);
        EXPECT_EQ(set_pref_get_int(k.group.c_str(), k.name.c_str(), 42), 42);
        EXPECT_EQ(get_str(k.group.c_str(), k.name.c_str(), "d"), "d");
    }
    // 384 bytes of group and name together is the most a key may have.
    EXPECT_EQ(set_pref_put_int(long_group.c_str(), std::string(184, 'n').c_str(), 1), 0);
    EXPECT_EQ(set_pref_put_str("g", "t", std::string(PREF_TEXT_MAX, 'x').c_str()), 0);
    EXPECT_EQ(set_pref_put_str("g", "t", std::string(PREF_TEXT_MAX + 1, 'x').c_str()), 1);
    EXPECT_EQ(set_pref_put_str("g", "t", "two\nlines"), 1);
    EXPECT_EQ(get_str("g", "t").size(), static_cast<size_t>(PREF_TEXT_MAX));
    EXPECT_EQ(access(file_.c_str(), F_OK), 0);
}

TEST_F(Prefs, RemoveOneKeyOrAGroup)
{
    set_pref_put_int("gprinter", "a", 1);
    set_pref_put_int("gprinter", "b", 2);
    set_pref_put_int("gprinterx", "c", 3);  // another group that shares the letters
    set_pref_put_int("other", "a", 4);
    EXPECT_EQ(set_pref_remove("other", "a"), 0);
    EXPECT_EQ(set_pref_remove("other", "a"), 1);
    EXPECT_EQ(set_pref_remove("gprinter", ""), 0);
    EXPECT_EQ(set_pref_remove("gprinter", nullptr), 1);
    restart();
    EXPECT_FALSE(pref_has("gprinter", "a"));
    EXPECT_FALSE(pref_has("gprinter", "b"));
    EXPECT_TRUE(pref_has("gprinterx", "c"));
    EXPECT_FALSE(pref_has("other", "a"));
}

// The file is replaced whole: mode 0600, no temporary file left, and a
// change made by another session meanwhile is kept.
TEST_F(Prefs, WritesReplaceTheFileAtomically)
{
    set_pref_put_int("set_w", "adosize", 500);
    struct stat st {};
    ASSERT_EQ(stat(file_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Another session adds a key behind this one's back.
    const std::string theirs = file_text(file_) + "i\tset_w.maxiter\t99\n";
    {
        std::ofstream(file_ + ".new") << theirs;
        ASSERT_EQ(rename((file_ + ".new").c_str(), file_.c_str()), 0);
    }
    // A reader that has the file open keeps seeing it whole as it was.
    std::ifstream reader(file_);
    set_pref_put_int("set_w", "timeout1", 40);
    std::stringstream seen;
    seen << reader.rdbuf();
    EXPECT_EQ(seen.str(), theirs);
    restart();
    EXPECT_EQ(set_pref_get_int("set_w", "maxiter", 0), 99);
    EXPECT_EQ(set_pref_get_int("set_w", "timeout1", 0), 40);
    EXPECT_EQ(set_pref_get_int("set_w", "adosize", 0), 500);

    DIR* d = opendir((dir_ + "/orvel").c_str());
    ASSERT_NE(d, nullptr);
    int entries = 0;
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.' || strncmp(e->d_name, ".preferences", 12) == 0) ++entries;
    closedir(d);
    EXPECT_EQ(entries, 1);
}

TEST_F(Prefs, AWriteThatCannotHappenChangesNothing)
{
    pref_set_file("/proc/orvel-cannot-write-here/preferences");
    EXPECT_EQ(set_pref_put_int("set_w", "adosize", 500), 0);  // failures are not reported
    EXPECT_EQ(set_pref_get_int("set_w", "adosize", 1000), 500);  // the session still sees it
}

// A file that cannot be read back is ignored with one note, and moved aside
// by the next change rather than silently overwritten.
TEST_F(Prefs, DamagedFilesAreIgnored)
{
    const char* damaged[] = {
        "not a preferences file\n",
        "orvel preferences 1\ni\tset_w.adosize\tfive hundred\n",
        "orvel preferences 1\nx\tset_w.adosize\t500\n",
        "orvel preferences 1\ni\tset_w.adosize\t500",  // no final line end
        "orvel preferences 1\ni\tnodot\t500\n",
        "orvel preferences 1\ni\tset_w.adosize\t99999999999\n",
        "orvel preferences 1\ns\tset_w.x\tbad\\escape\n",
        "orvel preferences 1\nu\tset_w.segmentsize\t-1\n",
        "",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        write_file(text);
        restart();
        output_capture cap;
        EXPECT_EQ(set_pref_get_int("set_w", "adosize", 1000), 1000);
        EXPECT_EQ(pref_damage_note(), 1);
        const std::string note = unbroken(cap.text());
        EXPECT_EQ(note, "(note: the preferences could not be read and were ignored:\n    " + file_ + ")\n");
        EXPECT_EQ(pref_damage_note(), 0);
        unlink((file_ + ".damaged").c_str());
    }
    write_file("garbage\n");
    restart();
    EXPECT_EQ(set_pref_put_int("set_w", "adosize", 500), 0);
    EXPECT_EQ(file_text(file_ + ".damaged"), "garbage\n");
    restart();
    EXPECT_EQ(set_pref_get_int("set_w", "adosize", 1000), 500);
    EXPECT_EQ(pref_damage_note(), 0);
}

TEST_F(Prefs, StoredTextsAreReadAsNumbersAndBack)
{
    write_file("orvel preferences 1\ns\tset_w.adosize\t500\ni\tset_w.more\t1\n");
    restart();
    EXPECT_EQ(set_pref_get_int("set_w", "adosize", 0), 500);
    EXPECT_EQ(get_str("set_w", "more"), "1");
}

TEST_F(Prefs, ScrambledTextsReadBack)
{
    const std::string texts[] = {"", "p", "pass word", std::string(PREF_SCRAMBLE_MAX, 'z')};
    for (const std::string& t : texts) {
        char scrambled[PREF_SCRAMBLED_SIZE], plain[81];
        ASSERT_EQ(pref_scramble(scrambled, t.c_str()), 0);
        EXPECT_EQ(strlen(scrambled), 2 * (t.size() + 6));
        EXPECT_EQ(strspn(scrambled, "0123456789abcdef"), strlen(scrambled));
        if (t.size() > 3) {
            EXPECT_EQ(std::string(scrambled).find(t), std::string::npos);
        }
        EXPECT_EQ(pref_unscramble(plain, scrambled), 0);
        EXPECT_EQ(plain, t);
    }
    char scrambled[PREF_SCRAMBLED_SIZE] = "x";
    EXPECT_EQ(pref_scramble(scrambled, std::string(PREF_SCRAMBLE_MAX + 1, 'z').c_str()), 1);
    EXPECT_STREQ(scrambled, "");
}

TEST_F(Prefs, MalformedScrambledTextsAreRefused)
{
    char good[PREF_SCRAMBLED_SIZE], plain[81];
    ASSERT_EQ(pref_scramble(good, "abc"), 0);
    std::string upper = good;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    std::string digit_changed = good;
    digit_changed[9] = digit_changed[9] == '0' ? '1' : '0';  // the length byte no longer meets its NUL
    const std::string bad[] = {
        upper == good ? "ABCDEF0123456789ab" : upper,
        std::string(good).substr(0, strlen(good) - 1),  // odd number of digits
        std::string(good).substr(0, 8),                 // too short
        std::string(good).substr(0, strlen(good) - 2),  // the NUL cut off
        digit_changed,
        std::string(174, '0'),  // longer than any scrambled text
        "zz00000000",
    };
    for (const std::string& b : bad) {
        SCOPED_TRACE(b);
        strcpy(plain, "x");
        EXPECT_EQ(pref_unscramble(plain, b.c_str()), 1);
        EXPECT_STREQ(plain, "");
    }
}

// Groups are loaded and saved in the order they were registered, after the
// store's own group.
TEST_F(Prefs, GroupsLoadAndSaveInOrder)
{
    static std::string trail;
    trail.clear();
    static const pref_group_ops first = {"first", [] { trail += "c1 "; }, [] { trail += "l1 "; },
                                         [] { trail += "s1 "; }, 0};
    static const pref_group_ops kept = {"kept", [] { trail += "c2 "; }, [] { trail += "l2 "; },
                                        [] { trail += "s2 "; }, 1};
    ASSERT_EQ(pref_group_register(&first), 0);
    ASSERT_EQ(pref_group_register(&kept), 0);
    pref_scrollbufsize = 1;
    prefs_create_defaults();
    EXPECT_EQ(pref_scrollbufsize, 204800);
    pref_scrollbufsize = 300000;
    prefs_save();
    pref_scrollbufsize = 1;
    prefs_load();
    EXPECT_EQ(pref_scrollbufsize, 300000);
    prefs_restore_defaults();
    EXPECT_EQ(trail, "c1 c2 s1 s2 l1 l2 c1 ");
}

}  // namespace

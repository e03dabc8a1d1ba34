/*
 * Checks the store of characteristics, texts kept under an owner and a name, where the owner is a
 * variable or "_dta" for the dataset. Tests set, read, walk and delete them, then see them follow
 * variables that are moved, dropped or renamed. The later tests fill a separate stash and merge
 * it, where what is in memory wins and notes are renumbered behind the owner's own. The store and
 * the stashes outlive a dataset, so the fixture empties them before each test.
 */
#include "data/chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/object_store.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data_fixture.h"
#include "support/output_capture.h"

namespace {

// Every characteristic of one owner (or of all, owner null) as
// "owner[name]=contents", sorted.
std::vector<std::string> all_chars(const char* owner = nullptr)
{
    // The walk starts from null and goes on from the pointer it returned last, filling in owner,
    // name and contents at each step. Its order is not relied on, so the result is sorted before
    // it is compared.
    std::vector<std::string> out;
    char who[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    const char* contents = nullptr;
    for (void* p = dm_char_next(nullptr, owner, who, name, &contents); p;
         p = dm_char_next(p, owner, who, name, &contents))
        out.push_back(std::string(who) + "[" + name + "]=" + contents);
    std::sort(out.begin(), out.end());
    return out;
}

// Contents must be shorter than the limit, so a buffer of that size has room for the NUL too. An
// absent characteristic reads as "".
std::string get(const char* owner, const char* name)
{
    std::vector<char> buf(static_cast<size_t>(dm_char_limit()));
    return dm_char_get(owner, name, buf.data());
}

class CharStore : public DataTest {
protected:
    // The stashes are object types of their own and are freed separately from the store. Something
    // left in them would turn up in the next merge.
    void SetUp() override
    {
        DataTest::SetUp();
        dm_char_drop_all(nullptr);
        obj_free_type(DM_CHAR_STASH);
        obj_free_type(DM_CHAR_STASH_NOTES);
    }
    void TearDown() override
    {
        dm_char_drop_all(nullptr);
        DataTest::TearDown();
    }
    // A current dataset with byte variables of these names.
    void with_vars(std::initializer_list<const char*> names)
    {
        // Setting a characteristic works for an owner that is no variable, but stashing one does
        // not, so the stash tests need real variables.
        ASSERT_TRUE(start_current(false));
        for (const char* n : names) ASSERT_EQ(ds_add_var(ds.get(), ST_BYTE, n, "%8.0g"), 0) << n;
    }
};

TEST_F(CharStore, SetGetReplaceAndDelete)
{
    EXPECT_EQ(dm_char_set("_dta", "a", "one"), 0);
    // The same name under another owner is a separate characteristic, and replacing one below
    // leaves the other alone.
    EXPECT_EQ(dm_char_set("x", "a", "x's"), 0);
    EXPECT_EQ(get("_dta", "a"), "one");
    // Starts at a value the call would not give, so both the 4 here and the 0 for an absent one
    // further down must have been written by it.
    int32_t len = -1;
    ASSERT_NE(dm_char_find("_dta", "a", &len), nullptr);
    EXPECT_EQ(len, 4);  // contents and NUL

    EXPECT_EQ(dm_char_set("_dta", "a", "two"), 0);
    EXPECT_EQ(all_chars(), (std::vector<std::string>{"_dta[a]=two", "x[a]=x's"}));

    // An empty text or none deletes; so does setting an absent one harmlessly.
    EXPECT_EQ(dm_char_set("_dta", "a", ""), 0);
    EXPECT_EQ(dm_char_set("x", "a", nullptr), 0);
    EXPECT_EQ(dm_char_set("x", "never", nullptr), 0);
    EXPECT_TRUE(all_chars().empty());
    EXPECT_EQ(dm_char_find("_dta", "a", &len), nullptr);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(get("_dta", "a"), "");
    EXPECT_EQ(dm_char_ptr("_dta", "a"), nullptr);
}

TEST_F(CharStore, NamesAreExactAndCutTo128Bytes)
{
    ASSERT_EQ(dm_char_set("_dta", "note1", "n1"), 0);
    // A shorter name that merely begins the stored one does not match, and neither does one in
    // another case.
    EXPECT_EQ(dm_char_ptr("_dta", "note"), nullptr);
    EXPECT_EQ(dm_char_ptr("_dta", "Note1"), nullptr);
    // The name is cut to 128 bytes when it is stored and again when it is looked up, so both the
    // cut and the full name find it.
    const std::string long_name(200, 'n');
    ASSERT_EQ(dm_char_set("_dta", long_name.c_str(), "long"), 0);
    EXPECT_STREQ(dm_char_ptr("_dta", std::string(128, 'n').c_str()), "long");
    EXPECT_STREQ(dm_char_ptr("_dta", long_name.c_str()), "long");
}

TEST_F(CharStore, GetNCutsAndTerminates)
{
    ASSERT_EQ(dm_char_set("_dta", "a", "abcdef"), 0);
    char buf[8];
    // With the buffer full of 'z', the NUL has to come from the call. The size of 4 counts it,
    // which leaves three bytes of text.
    memset(buf, 'z', sizeof buf);
    EXPECT_STREQ(dm_char_get_n("_dta", "a", buf, 4), "abc");
    EXPECT_STREQ(dm_char_get_n("_dta", "absent", buf, 4), "");
}

TEST_F(CharStore, ContentsMustBeShorterThanTheLimit)
{
    const int32_t L = dm_char_limit();
    EXPECT_EQ(L, std::min(macrolen, 67784));
    ASSERT_EQ(dm_char_set("_dta", "big", "kept"), 0);
    // Must exist before the refused call, so that the message is caught.
    output_capture capture;
    // A text of exactly L bytes is refused with 1004, and one of L - 1 is the longest that fits,
    // because the NUL takes the last byte. The refusal leaves the old contents in place.
    const std::string too_long(static_cast<size_t>(L), 'x');
    EXPECT_EQ(dm_char_set("_dta", "big", too_long.c_str()), 1004);
    EXPECT_TRUE(says(capture.text(), "characteristic contents too long The maximum value of the contents is " +
                                         std::to_string(L) + "."));
    // Nothing changed.
    EXPECT_EQ(get("_dta", "big"), "kept");
    const std::string longest(static_cast<size_t>(L - 1), 'y');
    EXPECT_EQ(dm_char_set("_dta", "big", longest.c_str()), 0);
    EXPECT_EQ(get("_dta", "big"), longest);
}

TEST_F(CharStore, OnlyNoteNamesMoveTheCounter)
{
    // What matters is that the name begins with "note" in lower case: "notes" counts although it
    // has no number, and "xnote" does not.
    const struct {
        const char* name;
        bool counts;
    } cases[] = {{"note1", true}, {"notes", true}, {"note12", true}, {"Note1", false}, {"xnote", false}};
    for (const auto& c : cases) {
        const int32_t before = ds_char_change_count;
        ASSERT_EQ(dm_char_set("_dta", c.name, "t"), 0);
        EXPECT_EQ(ds_char_change_count != before, c.counts) << c.name << " set";
        // Read again so that the deletion is judged apart from the set before it.
        const int32_t mid = ds_char_change_count;
        ASSERT_EQ(dm_char_set("_dta", c.name, ""), 0);
        EXPECT_EQ(ds_char_change_count != mid, c.counts) << c.name << " deleted";
    }
}

TEST_F(CharStore, IterationByOwnerAndOverAll)
{
    ASSERT_EQ(dm_char_set("_dta", "a", "1"), 0);
    ASSERT_EQ(dm_char_set("_dta", "b", "2"), 0);
    ASSERT_EQ(dm_char_set("x", "a", "3"), 0);
    EXPECT_EQ(all_chars("_dta"), (std::vector<std::string>{"_dta[a]=1", "_dta[b]=2"}));
    EXPECT_EQ(all_chars("x"), (std::vector<std::string>{"x[a]=3"}));
    EXPECT_TRUE(all_chars("y").empty());
    EXPECT_EQ(all_chars().size(), 3u);
    EXPECT_EQ(dm_char_count("_dta"), 2);

    // The contents-pointer form visits the same.
    int n = 0;
    // Here the pointer to the contents is itself the position in the walk, so the one returned
    // last is passed back in. Contents are checked by name because either may come first.
    char who[DM_CHAR_NAME_SIZE], name[DM_CHAR_NAME_SIZE];
    for (const char* c = dm_char_next_contents(nullptr, "_dta", who, name); c;
         c = dm_char_next_contents(c, "_dta", who, name)) {
        EXPECT_STREQ(who, "_dta");
        EXPECT_STREQ(c, strcmp(name, "a") == 0 ? "1" : "2");
        ++n;
    }
    EXPECT_EQ(n, 2);
}

TEST_F(CharStore, DropAllTakesTheLabelToo)
{
    ASSERT_EQ(dm_char_set("x", "a", "1"), 0);
    ASSERT_EQ(dm_char_set("y", "a", "2"), 0);
    // The label is an object of another type under the same owner; 4 is the size of "lab" with its
    // NUL. Dropping the characteristics of x must take it too, while y keeps its own.
    ASSERT_NE(obj_new_copy("x", OBJ_VAR_LABEL, 3, "lab", 4), nullptr);
    dm_char_drop_all("x");
    EXPECT_EQ(all_chars(), (std::vector<std::string>{"y[a]=2"}));
    EXPECT_EQ(obj_find_plain("x", OBJ_VAR_LABEL), nullptr);
    dm_char_drop_all(nullptr);
    EXPECT_TRUE(all_chars().empty());
}

TEST_F(CharStore, RenamingAnOwnerMovesEveryCharacteristic)
{
    ASSERT_EQ(dm_char_set("old", "a", "1"), 0);
    ASSERT_EQ(dm_char_set("old", "b", "2"), 0);
    // Has the same name "a" under another owner, to show that the rename goes by owner.
    ASSERT_EQ(dm_char_set("other", "a", "3"), 0);
    dm_char_rename_owner("old", "new");
    EXPECT_EQ(all_chars(), (std::vector<std::string>{"new[a]=1", "new[b]=2", "other[a]=3"}));
}

// The store drops a variable's characteristics with the variable, and all
// of them when every variable goes; moving a variable leaves them with it.
TEST_F(CharStore, CharacteristicsFollowTheirVariables)
{
    with_vars({"a", "b", "c"});
    ASSERT_EQ(dm_char_set("a", "k", "ka"), 0);
    ASSERT_EQ(dm_char_set("b", "k", "kb"), 0);
    ASSERT_EQ(dm_char_set("c", "k", "kc"), 0);
    ASSERT_EQ(dm_char_set("_dta", "k", "kd"), 0);

    ds_move_var(ds.get(), 1, 3, nullptr, 0);  // b c a
    EXPECT_EQ(get("a", "k"), "ka");

    // After the move the order is b, c, a, so position 2 is c. The dataset's own characteristic
    // stays, because variables are left.
    ASSERT_EQ(ds_drop_var(ds.get(), 2, 1), 0);  // c goes
    EXPECT_EQ(all_chars(), (std::vector<std::string>{"_dta[k]=kd", "a[k]=ka", "b[k]=kb"}));

    // With no variable left, even the characteristics of "_dta" go.
    ds_trunc_vars(ds.get(), 0, 1);
    EXPECT_TRUE(all_chars().empty());
}

TEST_F(CharStore, StashKeepsTheDatasetInMemoryFirst)
{
    with_vars({"x"});
    ASSERT_EQ(dm_char_set("x", "mine", "memory"), 0);
    EXPECT_EQ(dm_char_stash("x", "mine", "using", 1), 0);     // ignored: x has one
    EXPECT_EQ(dm_char_stash("x", "theirs", "first", 1), 0);
    EXPECT_EQ(dm_char_stash("x", "theirs", "second", 1), 0);  // replaces the first
    EXPECT_EQ(dm_char_stash("nosuch", "a", "b", 1), 0);       // no such owner
    EXPECT_EQ(dm_char_stash("_dta", "note1", "n", 0), 0);     // notes not taken
    // The merge adds what was stashed and leaves both stashes empty, as the two lookups at the end
    // show.
    dm_char_merge_stash(0, 0);
    EXPECT_EQ(all_chars(), (std::vector<std::string>{"x[mine]=memory", "x[theirs]=second"}));
    EXPECT_EQ(obj_next(nullptr, nullptr, DM_CHAR_STASH, nullptr), nullptr);
    EXPECT_EQ(obj_next(nullptr, nullptr, DM_CHAR_STASH_NOTES, nullptr), nullptr);
}

TEST_F(CharStore, DiscardFreesBothStashes)
{
    with_vars({"x"});
    ASSERT_EQ(dm_char_stash("x", "a", "1", 1), 0);
    // Note names go to a stash of their own when the last argument is 1, so there is something in
    // each to free.
    ASSERT_EQ(dm_char_stash("x", "note0", "1", 1), 0);
    // A first argument of 1 throws the stashes away instead of adding them, so the owner gets
    // nothing.
    dm_char_merge_stash(1, 1);
    EXPECT_TRUE(all_chars().empty());
    EXPECT_EQ(obj_next(nullptr, nullptr, DM_CHAR_STASH, nullptr), nullptr);
    EXPECT_EQ(obj_next(nullptr, nullptr, DM_CHAR_STASH_NOTES, nullptr), nullptr);
}

TEST_F(CharStore, MergedNotesFollowTheOwnersOwnWithoutRepeats)
{
    with_vars({"x"});
    // note0 holds the number of notes and the texts start at note1.
    ASSERT_EQ(dm_char_set("_dta", "note0", "2"), 0);
    ASSERT_EQ(dm_char_set("_dta", "note1", "old one"), 0);
    ASSERT_EQ(dm_char_set("_dta", "note2", "old two"), 0);
    // The owner has two notes, so "new one" becomes note3. "old two" is already there and is
    // skipped without using up a number, so "new two" becomes note4 and the count ends at 4, not
    // 5.
    const char* stash[][2] = {{"note0", "3"}, {"note1", "new one"}, {"note2", "old two"}, {"note3", "new two"}};
    for (auto& s : stash) ASSERT_EQ(dm_char_stash("_dta", s[0], s[1], 1), 0);
    // An owner with no notes of its own takes them from note1.
    ASSERT_EQ(dm_char_stash("x", "note0", "1", 1), 0);
    ASSERT_EQ(dm_char_stash("x", "note1", "x note", 1), 0);
    dm_char_merge_stash(0, 1);
    EXPECT_EQ(all_chars("_dta"),
              (std::vector<std::string>{"_dta[note0]=4", "_dta[note1]=old one", "_dta[note2]=old two",
                                        "_dta[note3]=new one", "_dta[note4]=new two"}));
    EXPECT_EQ(all_chars("x"), (std::vector<std::string>{"x[note0]=1", "x[note1]=x note"}));
    EXPECT_EQ(obj_next(nullptr, nullptr, DM_CHAR_STASH_NOTES, nullptr), nullptr);
}

TEST_F(CharStore, NotesWithABadCountAreDropped)
{
    // The count on either side can stop the merge: the owner's must be a number below 10000, the
    // stashed one must be positive. In each case the stashed note1 must not reach the owner, and
    // the stash must still be emptied.
    const struct {
        const char* own0;     // the owner's note0, null for none
        const char* stash0;   // the stashed note0, null for none
        const char* result;   // the owner's note0 after the merge ("" none)
    } cases[] = {
        {"abc", "1", "abc"},  // the owner's count is no number: nothing added
        {"10000", "1", "10000"},
        {nullptr, "0", ""},   // no positive count stashed
        {nullptr, nullptr, ""},
        {nullptr, "x", ""},
    };
    for (const auto& c : cases) {
        // Only the store needs clearing between cases, since the merge empties the stash itself.
        dm_char_drop_all(nullptr);
        if (c.own0) {
            ASSERT_EQ(dm_char_set("_dta", "note0", c.own0), 0);
        }
        if (c.stash0) {
            ASSERT_EQ(dm_char_stash("_dta", "note0", c.stash0, 1), 0);
        }
        ASSERT_EQ(dm_char_stash("_dta", "note1", "text", 1), 0);
        dm_char_merge_stash(0, 1);
        // The dashes stand in for null pointers, which must not be sent to a stream as text.
        EXPECT_EQ(get("_dta", "note0"), c.result) << (c.own0 ? c.own0 : "-") << " " << (c.stash0 ? c.stash0 : "-");
        EXPECT_EQ(dm_char_ptr("_dta", "note1"), nullptr);
        EXPECT_EQ(obj_next(nullptr, nullptr, DM_CHAR_STASH_NOTES, nullptr), nullptr);
    }
}

TEST_F(CharStore, StashedContentsAreCutBelowTheLimit)
{
    // Setting a text this long directly is refused, but a stashed one is taken and cut to the
    // longest that fits, one byte below the limit.
    const std::string big(static_cast<size_t>(dm_char_limit()) + 10, 'q');
    ASSERT_EQ(dm_char_stash("_dta", "big", big.c_str(), 0), 0);
    dm_char_merge_stash(0, 0);
    EXPECT_EQ(get("_dta", "big").size(), static_cast<size_t>(dm_char_limit() - 1));
}

}  // namespace

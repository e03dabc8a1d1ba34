/*
 * Checks how named results are posted, found, listed and cleared in the r(), e(), s() and pending
 * classes. Scalars of r() go into a fast table first and, once it is full, into the object store,
 * so several tests compare both places after one call. Others make an allocation fail through
 * mem_fail_countdown, or watch which files and objects a clear of e() takes with it. The tables,
 * the store and the temporary file path are global, so the fixture empties them before and after
 * each test.
 */
#include "core/results.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "core/object_store.h"
#include "core/temp_names.h"
#include "support/output_capture.h"
#include "support/temp_files.h"

namespace {

// Looks up the first object from kind 0 upwards and frees its whole kind, then starts again, until
// no object is left.
void empty_results_store()
{
    char name[OBJ_NAME_MAX + 1];
    int32_t kind = 0;
    while (obj_first_from_kind(0, name, &kind)) obj_free_type(kind);
}

// Follows links, and answers false for any failure of stat, not just for a missing file.
bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

class Results : public ::testing::Test {
protected:
    void SetUp() override
    {
        empty_results_store();
        res_r_clear_all();
        res_e_fast.count = 0;
        res_est_tmpfile[0] = 0;
    }
    void TearDown() override
    {
        // Reset first, so that a test that stopped early does not leave a pending allocation
        // failure to the cleanup.
        mem_fail_countdown = 0;
        res_r_clear_all();
        res_e_fast.count = 0;
        // A path left here could make a later clear of e() act on a file of another test.
        res_est_tmpfile[0] = 0;
        empty_results_store();
    }
    // Collects what the engine prints; the out-of-memory test reads its message from here.
    output_capture out;
};

// Names of the r() scalars in lookup order, as the name list gives them.
std::string r_scalar_names()
{
    char buf[4096];
    // An EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(res_names_list(RES_CLASS_R, 1, buf, sizeof buf), 0);
    return buf;
}

TEST_F(Results, FastTableKeepsTwentyInOrderThenObjectsNewestFirst)
{
    // The table takes s1 to s20. The remaining five become objects, which are listed after the
    // table and newest first: s25 down to s21.
    for (int i = 1; i <= 25; ++i) {
        const std::string name = "s" + std::to_string(i);
        ASSERT_EQ(res_r_post_scalar(name.c_str(), RES_ORDINARY, i), 0);
    }
    EXPECT_EQ(res_r_fast.count, 20);
    EXPECT_TRUE(res_r_flags & RES_R_OBJECTS);
    EXPECT_EQ(r_scalar_names(),
              "s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11 s12 s13 s14 s15 s16 s17 s18 s19 s20 s25 s24 s23 s22 s21");
    EXPECT_EQ(*res_r_scalar("s25"), 25);

    // A clear empties both; a later post starts the table afresh.
    res_r_clear();
    // One name from the store and one from the table, to see both places emptied.
    EXPECT_EQ(res_r_find("s25"), RES_FOUND_NONE);
    EXPECT_EQ(res_r_find("s1"), RES_FOUND_NONE);
    EXPECT_EQ(r_scalar_names(), "");
}

TEST_F(Results, PostingNeverReplacesAndTheFirstWins)
{
    res_r_post_scalar("N", RES_ORDINARY, 1);
    res_r_post_scalar("N", RES_ORDINARY, 2);
    // The second post takes an entry of its own, yet a lookup stops at the first, whose value is
    // 1. Dropping N uncovers 2, and dropping it again uncovers the macro.
    EXPECT_EQ(res_r_fast.count, 2);
    EXPECT_EQ(*res_r_scalar("N"), 1);
    // A scalar hides a macro of the same name; dropping removes one entry.
    res_r_post_macro("N", "text", RES_ORDINARY);
    EXPECT_EQ(res_r_find("N"), RES_FOUND_SCALAR);
    res_r_drop("N");
    EXPECT_EQ(*res_r_scalar("N"), 2);
    res_r_drop("N");
    EXPECT_STREQ(res_r_macro("N"), "text");
    // reset changes a fast entry only.
    res_r_reset_scalar("N", RES_HIDDEN, 5);
    // Both scalars are gone by now, so the reset finds no entry to change; it neither adds one nor
    // touches the macro.
    EXPECT_EQ(res_r_find("N"), RES_FOUND_MACRO);
}

// res_find remembers its hit and the res_found calls read from it, so they describe the latest
// search.
TEST_F(Results, FoundCursorAccessors)
{
    res_e_post_macro("cmd", "regress", RES_ORDINARY);
    res_e_post_scalar("N", RES_HIDDEN, 74);
    char text[32];
    ASSERT_EQ(res_find(RES_CLASS_E, "cmd"), RES_FOUND_MACRO);
    // A size of 5 leaves room for four characters and the terminator, so "regress" is cut to
    // "regr".
    EXPECT_STREQ(res_found_text(text, 5), "regr");
    double x = 0;
    EXPECT_EQ(res_found_number(&x), 1);
    EXPECT_EQ(res_found_category(), RES_ORDINARY);
    ASSERT_EQ(res_find(RES_CLASS_E, "N"), RES_FOUND_SCALAR);
    EXPECT_STREQ(res_found_text(text, sizeof text), "74");
    EXPECT_EQ(res_found_category(), RES_HIDDEN);
    EXPECT_EQ(res_find(RES_CLASS_E, "none"), RES_FOUND_NONE);
    // After a miss the accessors give empty text, no category and a missing value, not what is
    // left of the earlier hit on N.
    EXPECT_STREQ(res_found_text(text, sizeof text), "");
    EXPECT_EQ(res_found_category(), RES_NO_CATEGORY);
    EXPECT_TRUE(mv_is_missing(res_found_value()));
    EXPECT_EQ(res_find(99, "N"), 0);
}

// A result that cannot be stored is a failure the caller sees: 950 and
// nothing posted, for every class.
TEST_F(Results, OutOfMemoryPostsNothingAndSays950)
{
    // Fills the table, so that the next r() scalar needs an object; with a free entry it would not
    // have to allocate.
    for (int i = 0; i < RES_FAST_MAX; ++i) res_r_post_scalar(("f" + std::to_string(i)).c_str(), RES_ORDINARY, i);
    struct post {
        const char* what;
        int32_t (*fn)();
    };
    const post posts[] = {
        {"r scalar beyond the table", [] { return res_r_post_scalar("x", RES_ORDINARY, 1); }},
        {"r macro", [] { return res_r_post_macro("m", "text", RES_ORDINARY); }},
        {"s macro", [] { return res_s_post_macro("m", "text"); }},
        {"pending scalar", [] { return res_ret_post_scalar("p", RES_ORDINARY, 1); }},
        {"pending macro", [] { return res_ret_post_macro("p", "text", RES_ORDINARY); }},
    };
    for (const post& p : posts) {
        // A count of 1 makes the very next allocation fail. It is set again for each post and
        // cleared after it.
        mem_fail_countdown = 1;
        EXPECT_EQ(p.fn(), 950) << p.what;
        mem_fail_countdown = 0;
    }
    EXPECT_EQ(res_r_find("x"), RES_FOUND_NONE);
    EXPECT_EQ(res_r_find("m"), RES_FOUND_NONE);
    EXPECT_EQ(res_s_find("m"), RES_FOUND_NONE);
    EXPECT_EQ(res_ret_find("p"), RES_FOUND_NONE);
    EXPECT_NE(out.text().find("insufficient memory"), std::string::npos);
}

// The spill moves table entries into objects. Two of the three objects exist when the failure
// comes, so they have to be taken back: the table still counts 3 and the store holds no r()
// scalar. The retry succeeds, and the order turns round because objects are listed newest first.
TEST_F(Results, FailedSpillLeavesTheTableAsItWas)
{
    for (int i = 0; i < 3; ++i) res_r_post_scalar(("f" + std::to_string(i)).c_str(), RES_ORDINARY, i);
    mem_fail_countdown = 3;  // the third object fails
    EXPECT_EQ(res_r_spill(), 950);
    mem_fail_countdown = 0;
    EXPECT_EQ(res_r_fast.count, 3);
    EXPECT_EQ(obj_next(nullptr, nullptr, RES_K_R_SCALAR, nullptr), nullptr);
    EXPECT_EQ(res_r_spill(), 0);
    EXPECT_EQ(res_r_fast.count, 0);
    EXPECT_EQ(r_scalar_names(), "f2 f1 f0");
}

// Clearing e() removes the estimates' temporary file only when this engine
// made it; a path naming any other file leaves that file alone, also when a
// dropped result's name equals it.
TEST_F(Results, ClearingRemovesOnlyTheEnginesTemporaryFiles)
{
    scratch_dir dir("results");
    char saved_tmpdir[sizeof tmpdir_path];
    memcpy(saved_tmpdir, tmpdir_path, sizeof saved_tmpdir);
    // Makes the scratch folder the engine's temporary folder for this test; the old path is copied
    // back at the end.
    snprintf(tmpdir_path, sizeof tmpdir_path, "%s", dir.path().c_str());

    char ours[4300];
    util_tmpfile_new(ours);
    const std::string user = dir.path() + "/data.dta";
    // One character longer than the engine's own name, so a comparison of the beginning alone
    // would wrongly accept it.
    const std::string lookalike = std::string(ours) + "x";
    for (const std::string& f : {std::string(ours), user, lookalike}) fclose(fopen(f.c_str(), "w"));

    struct drop_case {
        const char* how;
        std::string path;
        bool removed;
        void (*act)(const char* path);
    };
    // The order matters for the two cases that use the engine's file: it has to survive being kept
    // before the last case removes it.
    const drop_case cases[] = {
        {"a user's file, by clearing", user, false, [](const char*) { res_e_clear(0); }},
        {"a user's file, by a dropped name", user, false, [](const char* p) { res_e_drop(p); }},
        {"a longer name in the pattern", lookalike, false, [](const char*) { res_e_clear_values(); }},
        {"kept on request", ours, false, [](const char*) { res_e_clear(1); }},
        {"the engine's own file", ours, true, [](const char* p) { res_e_drop(p); }},
    };
    for (const drop_case& c : cases) {
        // Every case sets the path anew, so it does not depend on what the previous one left
        // there.
        snprintf(res_est_tmpfile, sizeof res_est_tmpfile, "%s", c.path.c_str());
        c.act(c.path.c_str());
        EXPECT_EQ(exists(c.path), !c.removed) << c.how;
    }
    EXPECT_TRUE(exists(user));
    unlink(user.c_str());
    unlink(lookalike.c_str());
    memcpy(tmpdir_path, saved_tmpdir, sizeof saved_tmpdir);
}

TEST_F(Results, ClearingEDropsTheEstimationObjects)
{
    res_e_post_scalar("N", RES_ORDINARY, 1);
    res_e_post_macro("cmd", "x", RES_ORDINARY);
    obj_new("_b", RES_K_EST, 1, 16);
    // The size of 2 counts the letter and its terminator. This macro goes with e(), while S_keep,
    // of the same kind, stays.
    obj_new_copy("S_E_cmd", OBJ_GLOBAL_MACRO, 1, "x", 2);
    obj_new_copy("S_keep", OBJ_GLOBAL_MACRO, 1, "x", 2);
    res_e_clear(0);
    EXPECT_EQ(res_e_find("N"), RES_FOUND_NONE);
    EXPECT_EQ(res_e_find("cmd"), RES_FOUND_NONE);
    EXPECT_EQ(obj_find_plain("_b", RES_K_EST), nullptr);
    EXPECT_EQ(obj_find_plain("S_E_cmd", OBJ_GLOBAL_MACRO), nullptr);
    EXPECT_NE(obj_find_plain("S_keep", OBJ_GLOBAL_MACRO), nullptr);
}

TEST_F(Results, SettingAnEResultDropsTheStoredEstimatesName)
{
    res_e_post_macro("_estimates_name", "m1", RES_ORDINARY);
    res_e_post_scalar("N", RES_ORDINARY, 1);
    res_e_set_scalar("N", RES_ORDINARY, 2);
    EXPECT_EQ(res_e_get_scalar("N"), 2);
    // Setting N replaced its value in place; a second post would have made the count 2.
    EXPECT_EQ(res_e_fast.count, 1);
    char buf[8];
    EXPECT_STREQ(res_e_get_macro("_estimates_name", buf, sizeof buf), "");
}

TEST_F(Results, NameListsAreBounded)
{
    for (int i = 0; i < 5; ++i) res_r_post_scalar(("name" + std::to_string(i)).c_str(), RES_ORDINARY, i);
    char small[12];
    // Five names of five letters, four blanks and the terminator need 30 bytes. Twelve hold just
    // "name0 name1", and the call answers 1000.
    EXPECT_EQ(res_names_list(RES_CLASS_R, 1, small, sizeof small), 1000);
    char buf[64];
    res_s_post_macro("a", "1");
    EXPECT_EQ(res_names_list(RES_CLASS_S, 2, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "a");
    // Selector 1 asks for scalars and 2 for macros. With no s() scalars the list is empty, which
    // is not an error.
    EXPECT_EQ(res_names_list(RES_CLASS_S, 1, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
}

}  // namespace

// The Viewer's file of lines: records by number from either end and the
// cache, replacing the last, the capacity, closing and reopening, and the
// temporary file's safety (a new name, never an existing file).
#include "help/viewer_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/temp_names.h"
#include "support/temp_files.h"

namespace {

// The ViewerFile tests put records into a store with append and read them back with get, so a
// wrong record shows up as a plain string mismatch. Lines are numbered from 1, and an append
// returns the number it gave out, or 0 when the record was refused. The fixture points the global
// tmpdir_path at a scratch directory and puts the old value back afterwards. Each store belongs to
// an lf_ptr local to the test body, so it is freed before TearDown restores the path. StrIndexAny
// stands apart and needs no store.
struct lf_deleter {
    void operator()(infbufdf* b) const { view_lf_free(b); }
};
using lf_ptr = std::unique_ptr<infbufdf, lf_deleter>;

class ViewerFile : public ::testing::Test {
protected:
    scratch_dir dir{"viewer"};
    char saved[4096];
    void SetUp() override
    {
        // The copy goes by size, not string length, so tmpdir_path must be at least as large as
        // saved.
        memcpy(saved, tmpdir_path, sizeof saved);
        strcpy(tmpdir_path, dir.path().c_str());
    }
    void TearDown() override { memcpy(tmpdir_path, saved, sizeof saved); }

    // A line that does not exist becomes "<null>", which keeps it apart from a stored empty line,
    // which gives "".
    static std::string get(infbufdf* b, int32_t n)
    {
        int32_t len = -1;
        const uint8_t* p = view_lf_get(b, n, &len);
        if (!p) return "<null>";
        return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(len));
    }
    static int32_t append(infbufdf* b, const std::string& s)
    {
        return view_lf_append(b, s.data(), static_cast<int32_t>(s.size()));
    }
};

TEST_F(ViewerFile, LinesComeBackByNumberInAnyOrder)
{
    lf_ptr b(view_lf_new(64));
    ASSERT_TRUE(b);
    const char* lines[] = {"one", "", "three", "four four", "five"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(append(b.get(), lines[i]), i + 1);
    // The order runs forwards, jumps back to the start and then goes down, so a read is tried both
    // beside the previous one and away from it.
    for (int n : {3, 4, 5, 1, 2, 5, 4, 3, 2, 1}) EXPECT_EQ(get(b.get(), n), lines[n - 1]) << n;
    EXPECT_EQ(get(b.get(), 0), "<null>");
    EXPECT_EQ(get(b.get(), 6), "<null>");
}

// Lines deep in a long store come back right from the marks, also when the
// last line (a marked one) is replaced and after the store is emptied.
TEST_F(ViewerFile, LinesFarFromBothEndsComeBackFromTheMarks)
{
    lf_ptr b(view_lf_new(64));
    ASSERT_TRUE(b);
    const int32_t n = 5 * VIEW_LF_MARK;
    for (int32_t i = 1; i <= n; ++i) ASSERT_EQ(append(b.get(), "line " + std::to_string(i)), i);
    // The fixed 2500 is a stored line only while VIEW_LF_MARK is at least 500, since n is five
    // times that.
    for (int32_t k : {2 * VIEW_LF_MARK, 2 * VIEW_LF_MARK + 7, VIEW_LF_MARK - 1, 3 * VIEW_LF_MARK - 1, 1, n, 2500})
        EXPECT_EQ(get(b.get(), k), "line " + std::to_string(k)) << k;
    EXPECT_EQ(view_lf_replace_last(b.get(), "last", 4), n);
    EXPECT_EQ(append(b.get(), "after"), n + 1);
    EXPECT_EQ(get(b.get(), 2 * VIEW_LF_MARK + 1), "line " + std::to_string(2 * VIEW_LF_MARK + 1));
    EXPECT_EQ(get(b.get(), n), "last");
    EXPECT_EQ(get(b.get(), n + 1), "after");
    ASSERT_EQ(view_lf_reset(b.get()), 0);
    // Going three lines past the first mark makes the read below depend on positions recorded
    // after the reset, not on those of the old lines.
    for (int32_t i = 1; i <= VIEW_LF_MARK + 3; ++i) ASSERT_EQ(append(b.get(), "again " + std::to_string(i)), i);
    EXPECT_EQ(get(b.get(), VIEW_LF_MARK + 1), "again " + std::to_string(VIEW_LF_MARK + 1));
}

TEST_F(ViewerFile, ReplacingTheLastLineKeepsItsNumber)
{
    lf_ptr b(view_lf_new(64));
    EXPECT_EQ(view_lf_replace_last(b.get(), "x", 1), 1) << "an empty store appends";
    append(b.get(), "a");
    append(b.get(), "b");
    EXPECT_EQ(get(b.get(), 3), "b");
    // The replacement is first longer than the old record (17 bytes over 1) and then shorter (2
    // over 17), so leftovers of either length would show in the next read.
    EXPECT_EQ(view_lf_replace_last(b.get(), "b, rendered again", 17), 3);
    EXPECT_EQ(view_lf_replace_last(b.get(), "b!", 2), 3);
    EXPECT_EQ(get(b.get(), 3), "b!");
    EXPECT_EQ(append(b.get(), "c"), 4);
    for (int n : {4, 3, 2, 1}) EXPECT_EQ(get(b.get(), n), std::string(n == 1 ? "x" : n == 2 ? "a" : n == 3 ? "b!" : "c"));
}

TEST_F(ViewerFile, ARecordAsLongAsTheCapacityIsStoredAndOneMoreIsNot)
{
    lf_ptr b(view_lf_new(1));
    EXPECT_EQ(b->capacity, 2);
    EXPECT_EQ(append(b.get(), "ab"), 1);
    EXPECT_EQ(append(b.get(), "abc"), 0);
    EXPECT_EQ(append(b.get(), "c"), 2);
    EXPECT_EQ(get(b.get(), 1), "ab");
    EXPECT_EQ(get(b.get(), 2), "c");
}

TEST_F(ViewerFile, AClosedStoreReopensItsFileAndResetEmptiesIt)
{
    lf_ptr b(view_lf_new(64));
    for (int i = 1; i <= 20; ++i) append(b.get(), "line " + std::to_string(i));
    view_lf_close(b.get());
    EXPECT_EQ(b->fd, -1);
    // Nobody reopens the store here: the read does it by itself, and after the second close the
    // append does, carrying on at 21.
    EXPECT_EQ(get(b.get(), 7), "line 7");
    view_lf_close(b.get());
    EXPECT_EQ(append(b.get(), "line 21"), 21);
    EXPECT_EQ(get(b.get(), 21), "line 21");
    ASSERT_EQ(view_lf_reset(b.get()), 0);
    EXPECT_EQ(get(b.get(), 1), "<null>");
    EXPECT_EQ(append(b.get(), "again"), 1);
    EXPECT_EQ(get(b.get(), 1), "again");
}

TEST_F(ViewerFile, TheFileIsNewPrivateAndNeverAnExistingOne)
{
    lf_ptr a(view_lf_new(16));
    ASSERT_TRUE(a);
    struct stat st;
    ASSERT_EQ(stat(a->path, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Files already standing under the next names are passed over, not
    // opened or emptied.
    char next1[4300], next2[4300];
    // Numbering on from the first store's file_id gives the names that come next, so the planted
    // files stand in the second store's way.
    util_tmpfile_name(next1, 'i', a->file_id + 1);
    util_tmpfile_name(next2, 'i', a->file_id + 2);
    const std::string planted = "someone else's";
    for (const char* p : {next1, next2}) {
        FILE* f = fopen(p, "wb");
        ASSERT_TRUE(f);
        fputs(planted.c_str(), f);
        fclose(f);
    }
    lf_ptr b(view_lf_new(16));
    ASSERT_TRUE(b);
    EXPECT_STRNE(b->path, next1);
    EXPECT_STRNE(b->path, next2);
    for (const char* p : {next1, next2}) {
        ASSERT_EQ(stat(p, &st), 0);
        // An unchanged size shows that the planted file was not truncated along the way.
        EXPECT_EQ(st.st_size, static_cast<off_t>(planted.size())) << p;
    }
    // A file put in the store's place while it was closed is not taken for it.
    append(b.get(), "mine");
    view_lf_close(b.get());
    const std::string path = b->path;
    unlink(path.c_str());
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fclose(f);
    // Here 1 reports failure, and the line stored before the close can no longer be read.
    EXPECT_EQ(view_lf_reopen(b.get()), 1);
    EXPECT_EQ(get(b.get(), 1), "<null>");
    unlink(next1);
    unlink(next2);
}

TEST_F(ViewerFile, AForwardPassReadsEveryLineAcrossBlockEnds)
{
    // Records of varying length, long enough together to need several
    // blocks, some as long as the capacity, so that records straddle the
    // end of a block.
    lf_ptr b(view_lf_new(3216));
    ASSERT_TRUE(b);
    std::vector<std::string> lines;
    for (int i = 1; i <= 3000; ++i) {
        std::string t = "line " + std::to_string(i) + " " + std::string(static_cast<size_t>(i * 7 % 90), 'x');
        if (i % 997 == 0) t = std::string(3216, 'L');
        lines.push_back(t);
        ASSERT_EQ(view_lf_append(b.get(), t.data(), static_cast<int32_t>(t.size())), i);
    }
    // next is the number expected in the coming call, and ok stays false after a first mismatch. A
    // stop_at of -1 matches no line, so such a pass runs to its end.
    struct seen_t {
        const std::vector<std::string>* lines;
        int32_t next;
        int32_t stop_at;
        bool ok = true;
    };
    auto visit = [](void* user, int32_t n, const uint8_t* rec, int32_t len) -> int32_t {
        auto* s = static_cast<seen_t*>(user);
        if (n != s->next++ || std::string(reinterpret_cast<const char*>(rec), static_cast<size_t>(len)) !=
                                  (*s->lines)[static_cast<size_t>(n - 1)])
            s->ok = false;
        return n == s->stop_at ? 7 : 0;
    };
    seen_t all{&lines, 2, -1};
    EXPECT_EQ(view_lf_each(b.get(), 2, 5000, visit, &all), 0);  // clipped to the stored lines
    EXPECT_TRUE(all.ok);
    EXPECT_EQ(all.next, 3001);
    seen_t part{&lines, 1990, 2500};
    EXPECT_EQ(view_lf_each(b.get(), 1990, 3000, visit, &part), 7);  // the visitor's value ends the pass
    EXPECT_TRUE(part.ok);
    EXPECT_EQ(part.next, 2501);
    seen_t none{&lines, 0, -1};
    EXPECT_EQ(view_lf_each(b.get(), 3001, 4000, visit, &none), 0);
    // next would have moved off 0 had the visitor been called even once.
    EXPECT_EQ(none.next, 0);
    // Random reads still work after a pass.
    EXPECT_EQ(get(b.get(), 12), lines[11]);
}

// The first character of the set that occurs in the subject wins, not the leftmost match: "./"
// finds the dot of "a/b.c" at 3 although the slash stands at 1. In "zc" the z is absent, so c
// decides.
TEST(StrIndexAny, TheSetsOrderDecides)
{
    struct {
        const char *subject, *set;
        int32_t at;
    } cases[] = {{"a/b.c", "./", 3}, {"a/b.c", "/.", 1}, {"abc", "", -1}, {"abc", "xyz", -1}, {"abc", "zc", 2},
                 {"", "a", -1}};
    for (auto c : cases) EXPECT_EQ(str_index_any(c.subject, c.set), c.at) << c.subject << " " << c.set;
}

}  // namespace

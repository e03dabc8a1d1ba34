// The compensated sum, the bounded copy, word wrapping, name completion and
// percentiles of sorted samples.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/missing.h"
#include "stats/tables/tab_percentiles.h"
#include "stats/stats_common.h"
#include "stats/textwrap.h"

namespace {

TEST(StatNeumaier, RecoversWhatPlainSummingLoses)
{
    // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16 and the plain sum ends at 0;
    // the compensated sum keeps the lost 1 aside.
    const double xs[] = {1e16, 1, -1e16};
    stat_ksum k;
    double plain = 0;
    for (double x : xs) {
        k.add(x);
        plain += x;
    }
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(k.total(), 1);

    // A small running sum meeting a large addend takes the other branch.
    stat_ksum k2;
    // Kahan's simpler scheme gives 0 for this sequence, because it assumes the running sum is the
    // larger operand; Neumaier's compares the two first and gets 2.
    for (double x : {1.0, 1e100, 1.0, -1e100}) k2.add(x);
    EXPECT_EQ(k2.total(), 2);
}

TEST(StrCopyLeft, LeavesTheSourceAndStaysInBounds)
{
    const char src[] = "abcdef";
    char dst[4];
    struct Case {
        // One past the last character wanted, counted from 1: 3 copies two characters, while 0 and
        // 1 both copy none. The four-byte buffer caps the result at three characters and the
        // terminator.
        size_t pos;
        const char* want;
    } cases[] = {{1, ""}, {0, ""}, {3, "ab"}, {4, "abc"}, {7, "abc"}, {100, "abc"}};
    for (const Case& c : cases) {
        // Filled with a character the source lacks, so a result without its own terminator cannot
        // pass on bytes left by the case before.
        memset(dst, 'x', sizeof dst);
        EXPECT_STREQ(str_copy_left(dst, sizeof dst, src, c.pos), c.want) << c.pos;
        EXPECT_STREQ(src, "abcdef");
    }
    char big[16];
    EXPECT_STREQ(str_copy_left(big, sizeof big, "ab", 10), "ab");  // past the source's end
}

// Returns a std::string so that the text is copied out before buf goes out of scope. Lines are
// counted from 1, and cut says whether a word longer than the width is split.
std::string line(const char* text, int n, int width, bool cut)
{
    char buf[64];
    return str_wrap_line(buf, sizeof buf, n, width, text, cut);
}

TEST(StrWrap, LinesAtBlanksAndLongWords)
{
    const char* t = "the quick brown fox";
    // "the quick" fills the nine columns exactly, and the blank at the break belongs to neither
    // line.
    EXPECT_EQ(line(t, 1, 9, true), "the quick");
    EXPECT_EQ(line(t, 2, 9, true), "brown fox");
    EXPECT_EQ(line(t, 3, 9, true), "");
    EXPECT_EQ(str_wrap_count(t, 9), 2);
    EXPECT_EQ(line(t, 2, 3, true), "qui");
    EXPECT_EQ(line(t, 3, 3, true), "ck");
    EXPECT_EQ(line(t, 2, 3, false), "quick");
    EXPECT_EQ(line(t, 3, 3, false), "brown");
    EXPECT_EQ(line("  lead   and  trail  ", 1, 8, true), "lead");
    EXPECT_EQ(line("  lead   and  trail  ", 2, 8, true), "and");
    // Empty text still counts as one line.
    EXPECT_EQ(str_wrap_count("", 5), 1);
    // "aé" is 3 bytes: a cut at byte 2 falls inside é, which moves whole.
    EXPECT_EQ(line("a\xC3\xA9xyz", 1, 2, true), "a");
    EXPECT_EQ(line("a\xC3\xA9xyz", 2, 2, true), "\xC3\xA9");
    // A character wider than the width still makes progress.
    EXPECT_EQ(str_wrap_count("\xC3\xA9\xC3\xA9", 1), 2);
}

TEST(StrPieceCols, CountsDisplayColumns)
{
    char buf[64];
    // Two wide characters take four columns.
    const char* wide = "\xE4\xB8\xAD\xE6\x96\x87 ab";
    EXPECT_STREQ(str_piece_cols(buf, sizeof buf, 1, 4, wide, true), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_STREQ(str_piece_cols(buf, sizeof buf, 2, 4, wide, true), "ab");
    // Three columns hold one wide character; the second would need a fourth column, so it is left
    // for the next piece.
    EXPECT_STREQ(str_piece_cols(buf, sizeof buf, 1, 3, wide, true), "\xE4\xB8\xAD");
    // Pieces are counted from 1, so piece 0, a width of 0 and a piece past the end each give an
    // empty string.
    EXPECT_STREQ(str_piece_cols(buf, sizeof buf, 0, 4, wide, true), "");
    EXPECT_STREQ(str_piece_cols(buf, sizeof buf, 1, 0, wide, true), "");
    EXPECT_STREQ(str_piece_cols(buf, sizeof buf, 3, 4, wide, true), "");
}

TEST(MwCompletePrefix, NarrowsToTheCommonPart)
{
    // The last case differs only in the second byte of its final character, so a bytewise common
    // part would end in half a character; it must fall back to "pr".
    struct Case {
        const char* a;
        const char* b;
        const char* want;
    } cases[] = {{"price", "prices", "price"}, {"price", "prize", "pri"}, {"pr\xC3\xA9", "pr\xC3\xA8", "pr"}};
    for (const Case& c : cases) {
        char common[32] = "";
        // An empty common makes the first match be taken whole and sets first; the second match
        // only shortens common and clears it.
        bool first = false;
        EXPECT_TRUE(mw_complete_prefix("pr", c.a, common, sizeof common, 2, &first, true));
        EXPECT_TRUE(first);
        EXPECT_TRUE(mw_complete_prefix("pr", c.b, common, sizeof common, 2, &first, true));
        EXPECT_FALSE(first);
        EXPECT_STREQ(common, c.want);
    }
    char common[32] = "";
    bool first = false;
    // The last argument true makes case matter. Ignoring case, "Price" matches, but "p" is still
    // refused as shorter than the prefix.
    EXPECT_FALSE(mw_complete_prefix("pr", "Price", common, sizeof common, 2, &first, true));
    EXPECT_TRUE(mw_complete_prefix("pr", "Price", common, sizeof common, 2, &first, false));
    EXPECT_FALSE(mw_complete_prefix("pr", "p", common, sizeof common, 2, &first, false));
}

TEST(StatPercentiles, UnweightedWeightedAndAltdef)
{
    const double v[] = {1, 2, 3, 4};
    double p[] = {1, 10, 25, 50, 75, 99};
    // The percentiles asked for are overwritten by the answers. For 25 the target is 4 * 25 / 100
    // = 1, met exactly, so values 1 and 2 are averaged to 1.5; for 10 it is 0.4, so the first
    // value is taken.
    stat_percentiles_sorted(v, nullptr, 4, false, 6, 100, 4, p);
    const double want[] = {1, 1, 1.5, 2.5, 3.5, 4};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(p[i], want[i]) << i;

    // 10 twice and 20 three times.
    const double vw[] = {10, 20};
    const double w[] = {2, 3};
    double q[] = {25, 40, 50, 90};
    // The total weight is 5, so 40 aims at 2, which the first value's weight reaches exactly,
    // giving (10 + 20) / 2; 50 aims at 2.5 and passes on to 20.
    stat_percentiles_sorted(vw, w, 2, false, 4, 100, 5, q);
    EXPECT_EQ(q[0], 10);
    EXPECT_EQ(q[1], 15);  // the cumulative weight meets the target exactly
    EXPECT_EQ(q[2], 20);
    EXPECT_EQ(q[3], 20);

    double a[] = {50, 20};
    // The alternative definition places a percentile at (n + 1) * p / 100: 50 gives position 2.5,
    // halfway between 2 and 3, and 20 gives position 1.
    stat_percentiles_sorted(v, nullptr, 4, true, 2, 100, 4, a);
    EXPECT_DOUBLE_EQ(a[0], 2.5);
    EXPECT_DOUBLE_EQ(a[1], 1);

    double e[] = {50};
    // With no observations there is nothing to select, and the slot becomes system missing.
    stat_percentiles_sorted(v, nullptr, 0, false, 1, 100, 0, e);
    EXPECT_EQ(e[0], MV_SYS);
}

}  // namespace

// The locale operations that no expression function reaches as such:
// reversal and overwrite by UTF-16 units, the cached matcher's compile and
// subject steps, the collator-based find of the windows, the Data Editor's
// UTF-16 wrappers and the locale information.
#include <gtest/gtest.h>

#include <string>

#include "unicode/locale_info.h"
#include "unicode/ustr_locale.h"
#include "unicode/ustr_search.h"
#include "unicode/utf8edit.h"

namespace {

// Takes ownership of p: the bytes are copied, then p is released with ustr_free. Null becomes a
// visible marker, so a failed call can stand in a table of expected texts. n counts bytes, so the
// copy would not stop at a NUL.
std::string take(char* p, long n)
{
    if (!p) return "<null>";
    std::string s(p, static_cast<size_t>(n));
    ustr_free(p);
    return s;
}

TEST(LocaleOps, ReverseAndOverwriteByUnits)
{
    long n = 0;
    // The emoji is two UTF-16 units, yet the pair keeps its inner order; swapping the units would
    // leave two broken halves.
    EXPECT_EQ(take(ustr_reverse("a\xF0\x9F\x98\x80", -1, &n, 100), n), "\xF0\x9F\x98\x80" "a");
    // q is the number of units kept before the overwrite begins. With 1, XY replaces b and c; with
    // 3 it replaces d and runs past the old end. A q beyond the end appends without filling the
    // gap, and a negative one counts as 0.
    struct {
        const char* s;
        long q;
        const char* r;
        const char* want;
    } const cases[] = {
        {"abcd", 1, "XY", "aXYd"},
        {"abcd", 3, "XY", "abcXY"},
        {"abcd", 9, "XY", "abcdXY"},
        {"abcd", -2, "XY", "XYcd"},
    };
    for (const auto& c : cases) EXPECT_EQ(take(ustr_overwrite(c.s, -1, c.q, c.r, -1, &n, 100), n), c.want) << c.q;
    // Results that would not fit the maximum give nothing.
    EXPECT_EQ(take(ustr_reverse("abc", -1, &n, 3), n), "<null>");
    // Three bytes do not fit a maximum of 3, and a refusal also sets the length to -1.
    EXPECT_EQ(n, -1);
}

TEST(LocaleOps, CaseMappingByLocale)
{
    // Turkish pairs i with the dotted capital U+0130 in both directions, so the same letter gives
    // different results under tr and en.
    struct {
        const char* s;
        const char* loc;
        int upper;
        const char* want;
    } const cases[] = {
        {"i", "tr", 1, "\xC4\xB0"},
        {"i", "en", 1, "I"},
        {"\xC4\xB0", "tr", 0, "i"},
        {"stra\xC3\x9F" "e", "de", 1, "STRASSE"},  // one letter becomes two
        {"a\xFF" "b", "en", 1, "A\xEF\xBF\xBD" "B"},  // a bad byte reads as U+FFFD
    };
    long n = 0;
    for (const auto& c : cases)
        EXPECT_EQ(take(ustr_case_map(c.s, -1, c.loc, &n, 100, c.upper), n), c.want) << c.s << " " << c.loc;
    EXPECT_EQ(take(ustr_case_map("abc", -1, "en", &n, 3, 1), n), "<null>");
    // A locale name of 157 bytes fails the call whatever the text is.
    EXPECT_EQ(take(ustr_case_map("i", -1, std::string(157, 'x').c_str(), &n, 100, 1), n), "<null>");
}

TEST(LocaleOps, FindCountsUtf16Units)
{
    // Positions start at 1. Direction 1 searches forward from p and 2 backward: in xabab, 5 finds
    // nothing ahead but finds the match at 4 behind it. The emoji takes units 1 and 2, so the a
    // after it is unit 3. An empty search text is never a match here.
    struct {
        const char* s;
        long p;
        const char* t;
        int dir;
        long want;
    } const cases[] = {
        {"xabab", 1, "ab", 1, 2},  {"xabab", 3, "ab", 1, 4},  {"xabab", 5, "ab", 1, -1}, {"xabab", 5, "ab", 2, 4},
        {"xabab", 3, "ab", 2, 2},  {"xabab", 1, "", 1, -1},   {"\xF0\x9F\x98\x80" "ab", 1, "ab", 1, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(ustr_find(c.s, -1, c.p, c.t, -1, c.dir), c.want) << c.s << " " << c.p;
}

TEST(LocaleOps, MatcherIsCompiledOnceAndKeepsItsSubject)
{
    ASSERT_EQ(ustr_regex_compile("([a-z]+)([0-9]+)", -1, 0), 0);
    // The subject is set on the compiled matcher, so the compile step has to come first. The match
    // that follows passes the same pattern and subject again.
    ASSERT_EQ(ustr_regex_set_text("abc123", -1), 0);
    EXPECT_EQ(ustr_regex_match("abc123", -1, "([a-z]+)([0-9]+)", -1, 0), 1);
    // Group 0 is the whole match, and 1 and 2 are the parenthesised parts. The pattern has no
    // group 3, which gives null and not an empty text.
    const char* want[] = {"abc123", "abc", "123", "<null>"};
    long n = 0;
    for (int g = 0; g < 4; ++g) EXPECT_EQ(take(ustr_regex_group(g, &n, 100), n), want[g]) << g;
    // A pattern that does not compile also discards the matcher that was there before.
    EXPECT_EQ(ustr_regex_compile("(", -1, 0), -1);
    EXPECT_EQ(ustr_regex_set_text("abc", -1), -1);  // no matcher is left
    // A match needs no compile call before it: it recovers from the failed state by itself. The
    // last argument of 1 ignores case.
    EXPECT_EQ(ustr_regex_match("a", -1, "A", -1, 1), 1);
}

TEST(LocaleOps, IteratorsAndCollatorQueries)
{
    EXPECT_EQ(ustr_break_iter("en_US", 2), 0);
    EXPECT_EQ(ustr_break_iter("fr", 1), 0);
    EXPECT_EQ(ustr_break_iter(std::string(157, 'x').c_str(), 2), -1);
    EXPECT_EQ(ustr_collator("de"), 0);
    const int attrs[7] = {1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(ustr_collator_attrs("de", attrs), 0);
    char buf[200];
    EXPECT_EQ(ustr_collator_locale("en_US", 1, buf, 157), -1);
    EXPECT_EQ(ustr_collator_locale("en_US", 0, buf, 158), 0);
    EXPECT_STREQ(buf, "en_US");
    icu::Locale loc;
    EXPECT_EQ(ustr_locale(loc, "de_CH"), 0);
    EXPECT_STREQ(loc.getCountry(), "CH");
    EXPECT_EQ(ustr_locale(loc, std::string(157, 'x').c_str()), -1);
    icu::UnicodeString u;
    // The accented letter becomes one unit and the bad byte another, U+FFFD. Going back to UTF-8,
    // that unit takes three bytes, so three bytes in become five out.
    EXPECT_EQ(ustr_from_utf8(u, "\xC3\xA9\xFF", -1).length(), 2);
    EXPECT_EQ(u.charAt(1), 0xFFFD);
    long n = 0;
    EXPECT_EQ(take(ustr_to_utf8(u, &n, 10), n), "\xC3\xA9\xEF\xBF\xBD");
    EXPECT_EQ(take(ustr_to_utf8(u, &n, 5), n), "<null>");  // five bytes and the NUL
}

TEST(WindowFind, MatchesByTheCollatorInBytes)
{
    long pos = -1, len = -1;
    // The setup fixes the pattern, the locale and whether case counts; the first and last calls
    // then take the text to search. Offsets start at 0, so Apple after "An " is at 3.
    ASSERT_EQ(ustr_search_setup("An Apple", "apple", "en", 0), 0);
    EXPECT_EQ(ustr_search_first("An Apple a day, an apple", &pos, &len), 0);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(len, 5);
    EXPECT_EQ(ustr_search_last("An Apple a day, an apple", &pos, &len), 0);
    EXPECT_EQ(pos, 19);
    // The last argument of 1 makes case count, so Apple no longer matches apple.
    ASSERT_EQ(ustr_search_setup("An Apple", "apple", "en", 1), 0);
    EXPECT_EQ(ustr_search_first("An Apple", &pos, &len), -1);
    // Accents still count without case.
    ASSERT_EQ(ustr_search_setup("caf\xC3\xA9", "e", "en", 0), 0);
    EXPECT_EQ(ustr_search_first("caf\xC3\xA9", &pos, &len), -1);
    // Byte positions after a character of four bytes.
    ASSERT_EQ(ustr_search_setup("x", "ab", "en", 1), 0);
    EXPECT_EQ(ustr_search_first("\xF0\x9F\x98\x80" "ab", &pos, &len), 0);
    // The emoji is two UTF-16 units but four bytes, and the offset is in bytes.
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(len, 2);
}

TEST(WindowFind, DataEditorWrappers)
{
    UChar* pat = u16_from_default("b");
    UChar* text = u16_from_default("aBc");
    ASSERT_NE(pat, nullptr);
    UStringSearch* s = u16_search_open(pat, 1, text, 3, "en", nullptr);
    ASSERT_NE(s, nullptr);
    UCollator* c = u16_search_collator(s);
    u16_coll_set_strength(c, 0);
    // The search must be reset after its collator changes, or it may go on matching by the old
    // strength. At strength 0 the pattern b matches B at offset 1; at 5 it does not.
    u16_search_reset(s);
    EXPECT_EQ(u16_coll_strength(c), 0);
    EXPECT_EQ(u16_search_first(s), 1);
    u16_coll_set_strength(c, 5);
    EXPECT_EQ(u16_coll_strength(c), 5);
    u16_search_reset(s);
    EXPECT_EQ(u16_search_first(s), -1);
    EXPECT_EQ(u16_coll_equal(c, pat, 1, pat, 1), 1);
    int32_t n = 0;
    // The search hands back the caller's own pointer, not a copy, so the text has to stay alive
    // until the search is closed. That is why the close comes before the two frees.
    EXPECT_EQ(u16_search_text(s, &n), text);
    EXPECT_EQ(n, 3);
    u16_search_close(s);
    u16_free(pat);
    u16_free(text);
}

TEST(LocaleInformation, CodesNamesAndLists)
{
    EXPECT_STREQ(loc_iso3_country("en_US"), "USA");
    EXPECT_STREQ(loc_iso3_language("de_CH"), "deu");
    char buf[64];
    // The length returned leaves out the NUL, but the buffer must have room for it: CH needs three
    // bytes, so a size of 2 is refused.
    EXPECT_EQ(loc_language("de_CH", buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "de");
    EXPECT_EQ(loc_country("de_CH", buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "CH");
    EXPECT_EQ(loc_country("de_CH", buf, 2), -1);
    // The second argument is the language of the answer: German is called allemand in French.
    EXPECT_GT(loc_display_language("de", "fr", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "allemand");
    EXPECT_GT(loc_display_country("de_CH", "de", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "Schweiz");
    EXPECT_GT(loc_count_available(), 100);
    EXPECT_NE(loc_available(0), nullptr);
    // Valid indexes run from 0 to the count less one; the count itself gives null, so a loop may
    // also stop there.
    EXPECT_EQ(loc_available(loc_count_available()), nullptr);
    EXPECT_GT(loc_coll_count(), 10);
    EXPECT_NE(loc_coll_available(0), nullptr);
    EXPECT_EQ(loc_coll_available(loc_coll_count()), nullptr);
}

}  // namespace

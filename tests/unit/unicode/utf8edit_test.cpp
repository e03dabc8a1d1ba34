/*
 * Runs the UTF-8 editing calls over tables of texts, limits and expected results. Three measures
 * must be kept apart: copying counts characters, padding and cutting count screen columns, and
 * buffer sizes count bytes, mostly with the NUL. Texts are passed with a byte length or with -1 to
 * read up to the NUL. Buffers are often filled with # beforehand, so a missing terminator shows up
 * in the comparison. Most calls write into the caller's buffer, but u8_fix_invalid may return
 * memory that the caller has to free.
 */
#include "unicode/utf8edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "unicode/utf8text.h"

namespace {

// Three bytes long, so replacing a single bad byte makes a text grow by two.
const std::string kFFFD = "\xEF\xBF\xBD";
const std::string kZhong = "\xE4\xB8\xAD";  // U+4E2D, two columns
const std::string kWen = "\xE6\x96\x87";    // U+6587, two columns

TEST(Utf8Copy, CopiesWholeCharactersByLeadBytes)
{
    // n counts characters, and the lead byte alone decides how many bytes to take. The bytes after
    // it are not checked, but a NUL among them ends the copy.
    struct {
        std::string src;
        long n;
        std::string want;
    } const cases[] = {
        {"a\xC3\xA9" + kZhong + "\xF0\x9F\x98\x80", 2, "a\xC3\xA9"},
        {"a\xC3\xA9" + kZhong + "\xF0\x9F\x98\x80", 3, "a\xC3\xA9" + kZhong},
        {"a\xC3\xA9" + kZhong + "\xF0\x9F\x98\x80", 4, "a\xC3\xA9" + kZhong + "\xF0\x9F\x98\x80"},
        {"\x80" "ab", 1, "\x80" "a"},  // a stray continuation byte counts as a two-byte lead
        {"a\xE4", 2, "a\xE4"},         // never past the NUL
        {"abc", 9, "abc"},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        char dst[32];
        memset(dst, 0, sizeof dst);
        // The zero fill provides the NUL that a partial copy leaves out. The x shows that a count
        // of 0 still stores an empty string, since it would otherwise remain.
        dst[0] = 'x';
        EXPECT_EQ(u8_copy_chars(dst, c.src.c_str(), c.n), static_cast<long>(c.want.size())) << c.n;
        EXPECT_EQ(std::string(dst), c.want) << c.n;
    }
    // A partial copy writes no NUL; a whole copy writes it.
    char dst[8];
    memset(dst, '#', sizeof dst);
    u8_copy_chars(dst, "abc", 2);
    EXPECT_EQ(std::string(dst, 3), "ab#");
    memset(dst, '#', sizeof dst);
    // A count of -1 copies the whole text; the result of 3 does not include the NUL that was
    // written.
    EXPECT_EQ(u8_copy_chars(dst, "abc", -1), 3);
    EXPECT_EQ(std::string(dst, 4), std::string("abc\0", 4));
    EXPECT_EQ(u8_copy_chars(nullptr, "abc", 1), -1);
    EXPECT_EQ(u8_copy_chars(dst, nullptr, 1), -1);
}

TEST(Utf8Pad, PadsToColumnsNotBytes)
{
    // One wide character fills two of four columns, so two blanks are added: 3 + 2 bytes and the
    // NUL need a size of 6. With right set, the blanks go in front. The size is checked even when
    // nothing is padded: the two wide characters need 7.
    struct {
        std::string text;
        int cols;
        long size;
        int right;
        int rc;
        std::string want;
    } const cases[] = {
        {kZhong, 4, 16, 0, 0, kZhong + "  "},
        {kZhong, 4, 16, 1, 0, "  " + kZhong},
        {"ab", 2, 16, 1, 0, "ab"},
        {kZhong + kWen, 3, 16, 0, 0, kZhong + kWen},  // already wider: unchanged
        {kZhong, 4, 6, 0, 0, kZhong + "  "},          // 5 bytes and the NUL
        {kZhong, 4, 5, 0, -1, ""},
        {kZhong + kWen, 3, 6, 0, -1, ""},
        {kZhong + kWen, 3, 7, 0, 0, kZhong + kWen},
    };
    for (const auto& c : cases) {
        char dst[16] = "";
        EXPECT_EQ(u8_pad_cols(c.text.data(), static_cast<long>(c.text.size()), c.cols, dst, c.size, c.right), c.rc)
            << c.text << " " << c.cols;
        // After a refusal the content of the buffer is left unchecked, so callers should not rely
        // on it.
        if (c.rc == 0) {
            EXPECT_EQ(std::string(dst), c.want) << c.text << " " << c.cols;
        }
    }
    char dst[8];
    EXPECT_EQ(u8_pad_cols("ab", -1, 4, dst, sizeof dst, 0), 0);
    EXPECT_EQ(std::string(dst), "ab  ");
    EXPECT_EQ(u8_pad_cols(nullptr, 2, 4, dst, sizeof dst, 0), -1);
}

TEST(Utf8Abbrev, CutsTheMiddleToTheColumns)
{
    const std::string wide = kZhong + kWen + kZhong + kWen + kZhong + kWen;  // 12 columns
    // The left part gets up to half the columns, rounded down, and the right part what is left
    // after the mark. For 7 columns that is 3 + 1 + 3. Among wide characters the left 3 columns
    // hold one character of 2, so the right part gets 4 and holds two.
    struct {
        std::string text;
        int cols;
        long size;
        std::string want;
    } const cases[] = {
        {"abcdefghijkl", 7, 32, "abc~jkl"},
        {"abcdefghijkl", 12, 32, "abcdefghijkl"},  // fits: copied whole
        {"abcdefghijkl", 8, 32, "abcd~jkl"},
        {wide, 7, 32, kZhong + "~" + kZhong + kWen},  // a wide character never crosses the cut
        {wide, 8, 32, kZhong + kWen + "~" + kWen},  // the straddling character stays left
        {"abcdefghijkl", 7, 6, "abc~j"},  // the right part is cut to the room left
        {"abc" + kZhong + kWen + "defgh" + kZhong + kWen, 9, 10, "abc~h" + kZhong},
        {"abcdefghijkl", 7, 3, "a~"},       // not even the left part fits
        {kZhong + kWen + "abcdefgh", 8, 5, kZhong + "~"},
        {"abcdefghijkl", 12, 6, "abcd~"},
    };
    // A short buffer cuts further. In the case of 9 columns and size 10, "abc~" and h take 5 of
    // the 9 usable bytes, the first wide character 3 more, and the last no longer fits. A text
    // that fits its columns but not its buffer still gets the mark: size 6 gives "abcd~".
    for (const auto& c : cases) {
        char dst[32];
        memset(dst, '#', sizeof dst);
        EXPECT_EQ(u8_abbrev_cols(c.text.data(), static_cast<long>(c.text.size()), dst, c.size, c.cols, '~'), 0)
            << c.text << " " << c.cols << " " << c.size;
        EXPECT_EQ(std::string(dst), c.want) << c.text << " " << c.cols << " " << c.size;
        EXPECT_LE(static_cast<long>(strlen(dst)), c.size - 1);
        if (c.size == 32) {
            EXPECT_LE(u8_display_width(dst, -1), c.cols);
        }
    }
    char dst[32];
    // Too few columns or a buffer with room for just the NUL is an error, not an empty result.
    EXPECT_EQ(u8_abbrev_cols("abcdefghijkl", -1, dst, sizeof dst, 4, '~'), -1);
    EXPECT_EQ(u8_abbrev_cols("abcdefghijkl", -1, dst, 1, 7, '~'), -1);
    EXPECT_EQ(u8_abbrev_cols(nullptr, 3, dst, sizeof dst, 7, '~'), -1);
}

TEST(Utf8Trim, UnicodeBlanksAtBothEnds)
{
    // blank, tab, ideographic space U+3000, no-break space U+00A0
    const std::string s = " \t\xE3\x80\x80" "ab c\xC2\xA0 \t";
    // The offset counts bytes: blank, tab and the three bytes of U+3000 make 5. The trimmed length
    // is measured from the start of the text, leading blanks included, so it is 5 + 4 = 9, and the
    // text between the two is 9 - 5 bytes.
    EXPECT_EQ(u8_ltrim_offset(s.data(), static_cast<long>(s.size())), 5);
    EXPECT_EQ(u8_rtrim_length(s.data(), static_cast<long>(s.size())), 9);
    EXPECT_EQ(u8_ltrim_offset(s.c_str(), -1), 5);
    EXPECT_EQ(u8_rtrim_length(s.c_str(), -1), 9);

    // For an all-blank text the offset is the full length, 6, and the length is 0. A caller that
    // trims both ends must test for this, because the difference would be negative.
    struct {
        std::string text;
        long ltrim, rtrim;
    } const cases[] = {
        {"  \xFF  ", 2, 3},  // invalid bytes stop both walks
        {"a\xE4\xB8  ", 0, 3},
        {" \t \xE3\x80\x80", 6, 0},  // all blank
        {"", 0, 0},
        {"x", 0, 1},
        {"\xC2\x85" "x\xE2\x80\xA8", 2, 3},  // next line and line separator are white space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8_ltrim_offset(c.text.data(), static_cast<long>(c.text.size())), c.ltrim) << c.text;
        EXPECT_EQ(u8_rtrim_length(c.text.data(), static_cast<long>(c.text.size())), c.rtrim) << c.text;
    }
    EXPECT_EQ(u8_ltrim_offset(nullptr, 3), -1);
    EXPECT_EQ(u8_rtrim_length(nullptr, 3), -1);
}

TEST(Utf8FirstChar, WellFormedUpToThreeBytesElseReplacement)
{
    // An empty text gives an empty result if that is allowed and U+FFFD otherwise. Null gives
    // U+FFFD even when empty is allowed.
    struct {
        const char* text;
        int empty_allowed;
        std::string want;
    } const cases[] = {
        {"abc", 0, "a"},
        {"\xC3\xA9x", 0, "\xC3\xA9"},
        {"\xE4\xB8\xAD", 0, kZhong},
        {"\xF0\x9F\x98\x80", 1, kFFFD},  // four bytes do not fit the form
        {"\xFF" "a", 1, kFFFD},
        {"\xE4\xB8", 1, kFFFD},
        {"", 1, ""},
        {"", 0, kFFFD},
        {nullptr, 1, kFFFD},
    };
    for (const auto& c : cases) {
        // Four bytes hold the longest result, three bytes and the NUL. This form is why a
        // character of four bytes is replaced.
        char dst[4];
        memset(dst, '#', sizeof dst);
        EXPECT_EQ(u8_first_char(c.text, dst, c.empty_allowed), static_cast<int>(c.want.size()));
        EXPECT_EQ(std::string(dst), c.want);
    }
}

TEST(Utf8Encode, CodePointsToBytes)
{
    // The room covers the character's bytes alone, without a NUL: 0x41 fits in 1. The surrogates
    // D800 to DFFF, values above 10FFFF and negative ones are refused whatever the room.
    struct {
        int32_t cp;
        long room;
        int rc;
        std::string want;
    } const cases[] = {
        {0x41, 1, 0, "A"},
        {0xE9, 2, 0, "\xC3\xA9"},
        {0x7FF, 2, 0, "\xDF\xBF"},
        {0x4E2D, 3, 0, kZhong},
        {0xFFFD, 3, 0, kFFFD},
        {0x10000, 4, 0, "\xF0\x90\x80\x80"},
        {0x10FFFF, 4, 0, "\xF4\x8F\xBF\xBF"},
        {0xD800, 4, -1, ""},
        {0xDFFF, 4, -1, ""},
        {0x110000, 4, -1, ""},
        {-1, 4, -1, ""},
        {0x4E2D, 2, -1, ""},
        {0x1F600, 3, -1, ""},
        {0xE9, 1, -1, ""},
    };
    for (const auto& c : cases) {
        // The zero fill ends the string, since the call has no room to do so, and the empty text
        // expected after a refusal shows that no bytes were left behind.
        char dst[8] = {};
        EXPECT_EQ(u8_encode_char(c.cp, dst, c.room), c.rc) << std::hex << c.cp;
        EXPECT_EQ(std::string(dst), c.want) << std::hex << c.cp;
    }
}

TEST(Utf8Repair, ReplaceInvalid)
{
    const std::string s = "a\xFF" "b\xC0\x80";  // two invalid sequences
    const long n = static_cast<long>(s.size());
    // Without a buffer the call returns a size that is sure to suffice, not the exact one. It
    // counts an invalid sequence as one byte, though the second here has two: 5 + 4 + 1 = 10,
    // while the repaired text takes 8 bytes and the NUL.
    EXPECT_EQ(u8_replace_invalid(s.data(), n, nullptr, 0, nullptr), 5 + 2 * 2 + 1);
    EXPECT_EQ(u8_replace_invalid(s.data(), n, nullptr, 0, "?"), 5 + 1);
    EXPECT_EQ(u8_replace_invalid(s.data(), n, nullptr, 0, ""), 5 - 2 + 1);

    struct {
        const char* replacement;
        long size;
        std::string want;
    } const cases[] = {
        {nullptr, 16, "a" + kFFFD + "b" + kFFFD},
        {"?", 16, "a?b?"},
        {"\xC3\xA9zzz", 16, "a\xC3\xA9" "b\xC3\xA9"},  // only its first character
        {"", 16, "ab"},
        {nullptr, 5, "a" + kFFFD},     // 4 bytes and the NUL
        {nullptr, 4, "a"},             // stops before the piece that does not fit
        {"?", 3, "a?"},
    };
    for (const auto& c : cases) {
        char dst[16];
        memset(dst, '#', sizeof dst);
        // With a buffer the result is the number of bytes written without the NUL, unlike the size
        // returned for a null buffer.
        EXPECT_EQ(u8_replace_invalid(s.data(), n, dst, c.size, c.replacement), static_cast<long>(c.want.size()));
        EXPECT_EQ(std::string(dst), c.want);
    }
    EXPECT_EQ(u8_replace_invalid(nullptr, 3, nullptr, 0, nullptr), -1);
}

TEST(Utf8Repair, FixInvalid)
{
    const char* valid = "caf\xC3\xA9";
    long out = 0;
    // Valid text comes back as the same pointer, with nothing allocated. A caller must compare the
    // pointers before freeing, or it would free its own input.
    EXPECT_EQ(u8_fix_invalid(valid, -1, nullptr, &out, -1), valid);
    EXPECT_EQ(out, 5);

    struct {
        const char* replacement;
        long max_len;
        std::string want;
    } const cases[] = {
        {nullptr, -1, "a" + kFFFD + "b" + kFFFD + "c"},
        {"?", -1, "a?b?c"},
        {"?", 4, "a?b"},        // at most max - 1 bytes
        {nullptr, 4, "a"},
        {nullptr, 0, ""},
    };
    // The three bytes after b encode a surrogate, which UTF-8 forbids; together they get one
    // replacement, not three.
    const std::string s = "a\xFF" "b\xED\xA0\x80" "c";
    for (const auto& c : cases) {
        const char* fixed = u8_fix_invalid(s.data(), static_cast<long>(s.size()), c.replacement, &out, c.max_len);
        ASSERT_NE(fixed, nullptr);
        EXPECT_NE(fixed, s.data());
        EXPECT_EQ(std::string(fixed), c.want);
        EXPECT_EQ(out, static_cast<long>(c.want.size()));
        // A repaired text is a new allocation, even when it is empty, and goes back through
        // u8_free.
        u8_free(fixed);
    }
    EXPECT_EQ(u8_fix_invalid(nullptr, 3, nullptr, &out, -1), nullptr);
    EXPECT_EQ(out, -1);
    u8_free(nullptr);
    u16_free(nullptr);
}

TEST(Utf8Unescape, ResolvesEscapesAndKeepsUtf8)
{
    // The backslashes are doubled for C++, so the call sees a backslash and a letter. Hexadecimal
    // 41 and octal 101 are both 65, the letter A.
    struct {
        const char* text;
        std::string want;
    } const cases[] = {
        {"a\\tb\\n", "a\tb\n"},
        {"\\u00e9t\\u00E9", "\xC3\xA9t\xC3\xA9"},
        {"\\U0001F600", "\xF0\x9F\x98\x80"},
        {"\\x41\\101", "AA"},
        {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"},  // a surrogate pair joins
        {"\xE4\xB8\xAD\\\\", kZhong + "\\"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) {
        char dst[32];
        EXPECT_EQ(u8_unescape(c.text, -1, dst, sizeof dst), 0) << c.text;
        EXPECT_EQ(std::string(dst), c.want) << c.text;
    }
    char dst[8];
    EXPECT_EQ(u8_unescape("\\u12", -1, dst, sizeof dst), -1);  // ill-formed: nothing results
    EXPECT_EQ(u8_unescape("", -1, dst, sizeof dst), -1);
    // A length of 0 fails just as an empty text does, so -1 does not always mean a bad escape.
    EXPECT_EQ(u8_unescape("abc", 0, dst, sizeof dst), -1);
    EXPECT_EQ(u8_unescape("abcdefgh", -1, dst, 8), -1);  // does not fit
    EXPECT_EQ(u8_unescape("abcdefg", -1, dst, 8), 0);
    EXPECT_EQ(u8_unescape("abc", -1, dst, 0), -1);
    // A size of 1 is a special case: it stores an empty string and succeeds, although a text too
    // long for a larger buffer is refused.
    dst[0] = 'x';
    EXPECT_EQ(u8_unescape("abc", -1, dst, 1), 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(u8_unescape(nullptr, 3, dst, sizeof dst), -1);
}

}  // namespace

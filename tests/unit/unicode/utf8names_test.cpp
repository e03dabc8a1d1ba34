/*
 * Checks the functions that build names from UTF-8 text and the ones that classify its characters.
 * The first two tests run tables of inputs through a builder that writes into a caller's buffer,
 * then assert the null, empty and zero-size cases singly. The buffer size counts the terminating
 * NUL, so a size of 4 leaves three bytes for the name. The last test asks for character classes
 * both from text, where -1 reports undecodable input, and from bare code points.
 */
#include "unicode/utf8names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Utf8NameChars, KeepsLettersDigitsAndUnderscores)
{
    struct {
        std::string text;
        long size;
        int rc;
        std::string want;
    } const cases[] = {
        {"  12ab c_d", 32, 0, "abc_d"},
        {"_1a", 32, 0, "_1a"},  // an underscore ends the skipping of leading digits
        {"a1 2", 32, 0, "a12"},
        {"\xC3\xA9t\xC3\xA9-\xE4\xB8\xAD", 32, 0, "\xC3\xA9t\xC3\xA9\xE4\xB8\xAD"},
        {"\xD9\xA3" "x", 32, 0, "x"},  // a leading Arabic-Indic digit is skipped too
        {"a\xFF" "b\xC0\x80" "c", 32, 0, "abc"},
        {"abcdef", 4, 0, "abc"},
        {"ab\xE4\xB8\xAD" "c", 5, 0, "ab"},  // a letter that does not fit ends the walk
        {"12 34", 32, -1, ""},
        {"-+!", 32, -1, ""},
        {"", 32, -1, ""},
    };
    for (const auto& c : cases) {
        char dst[32];
        // The fill leaves no NUL in the buffer, so the comparison below holds only if the call
        // wrote the terminator itself. Rows expecting -1 need this too: a failed call must still
        // leave an empty string.
        memset(dst, '#', sizeof dst);
        EXPECT_EQ(u8_name_chars(c.text.data(), static_cast<long>(c.text.size()), dst, c.size), c.rc) << c.text;
        EXPECT_EQ(std::string(dst), c.want) << c.text;
    }
    char dst[8];
    EXPECT_EQ(u8_name_chars("  12ab", -1, dst, sizeof dst), 0);
    EXPECT_EQ(std::string(dst), "ab");
    EXPECT_EQ(u8_name_chars(nullptr, 3, dst, sizeof dst), -1);
    EXPECT_EQ(u8_name_chars("ab", 2, dst, 0), -1);
}

TEST(Utf8ToName, EverythingElseBecomesAnUnderscore)
{
    struct {
        const char* text;
        const char* extra;
        long size;
        // With 1, a text that starts with a digit gets an underscore put before it.
        int digit_prefix;
        long max_chars;
        std::string want;
    } const cases[] = {
        {"1 a-b", "-", 32, 1, 32, "_1_a_b"},
        {"1 a-b", "", 32, 0, 32, "1_a_b"},
        {"a b\tc", "", 32, 0, 32, "a_b_c"},
        {"x.y", "x", 32, 0, 32, "__y"},  // a character in the extra set is replaced
        {"\xC3\xA9t\xC3\xA9!", "", 32, 0, 32, "\xC3\xA9t\xC3\xA9_"},
        {"a\xFF" "b\xC0\x80", "", 32, 0, 32, "a_b_"},
        {"abcdef", "", 32, 0, 3, "abc"},
        {"123", "", 32, 1, 2, "_1"},  // the prefix counts as a character
        {"abcdef", "", 4, 0, 32, "abc"},
        {"a\xE4\xB8\xAD", "", 3, 0, 32, "a"},  // a character that does not fit ends the walk
    };
    for (const auto& c : cases) {
        char dst[32];
        memset(dst, '#', sizeof dst);
        // No text length is passed, so each input ends at its first NUL.
        EXPECT_EQ(u8_to_name(c.text, c.extra, dst, c.size, c.digit_prefix, c.max_chars), 0) << c.text;
        EXPECT_EQ(std::string(dst), c.want) << c.text;
    }
    char dst[8];
    // Empty text is a failure here, not an empty name, even though the buffer is usable.
    EXPECT_EQ(u8_to_name("", "", dst, sizeof dst, 0, 5), -1);
    EXPECT_EQ(u8_to_name("a", "", dst, 0, 0, 5), -1);
    EXPECT_EQ(u8_to_name(nullptr, "", dst, sizeof dst, 0, 5), -1);
    EXPECT_EQ(u8_to_name("a", "", nullptr, sizeof dst, 0, 5), -1);
}

TEST(Utf8Classes, FirstCharacterAndCodePoints)
{
    // A 0 means the text is empty or its first character decodes but lies outside the class; -1
    // means that character is malformed.
    struct {
        const char* text;
        int alpha, digit;
    } const cases[] = {
        {"a1", 1, 0},
        {"1a", 0, 1},
        {"\xC3\xA9", 1, 0},
        {"\xE4\xB8\xAD", 1, 0},
        {"\xD9\xA3", 0, 1},  // U+0663 ARABIC-INDIC DIGIT THREE
        {"\xE2\x85\xA0", 0, 0},  // U+2160 ROMAN NUMERAL ONE: a letter number, neither
        {"_", 0, 0},
        {"", 0, 0},
        {"\xFF" "a", -1, -1},
        {"\xE4\xB8", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8_first_is_alpha(c.text, -1), c.alpha) << c.text;
        EXPECT_EQ(u8_first_is_digit(c.text, -1), c.digit) << c.text;
    }
    EXPECT_EQ(u8_first_is_alpha(nullptr, 1), -1);
    EXPECT_EQ(u8_first_is_digit(nullptr, 1), -1);
    EXPECT_EQ(u8_first_is_alpha("\xC3\xA9", 1), -1);  // cut by the length

    EXPECT_EQ(u8_cp_is_alnum(0x4E2D), 1);
    EXPECT_EQ(u8_cp_is_alnum(0x0663), 1);
    // u8_name_chars keeps an underscore although this class excludes it, so the two rules are not
    // interchangeable.
    EXPECT_EQ(u8_cp_is_alnum('_'), 0);
    EXPECT_EQ(u8_cp_is_alpha(0xE9), 1);
    EXPECT_EQ(u8_cp_is_alpha('7'), 0);
    EXPECT_EQ(u8_cp_is_digit('7'), 1);
    EXPECT_EQ(u8_cp_is_digit(0x2160), 0);
    EXPECT_EQ(u8_cp_is_print(' '), 1);
    EXPECT_EQ(u8_cp_is_print('\t'), 0);
    EXPECT_EQ(u8_cp_is_print(0x4E2D), 1);
}

}  // namespace

/*
 * Turns characters into visible escapes, once for a chosen range and once for display within a
 * column limit. The display calls build on one notion of a form: a graphic character stands for
 * itself, others become their code point, and invalid bytes are shown one by one. Stepping through
 * a text, measuring its width and cutting it are checked against the same forms, so their numbers
 * have to agree.
 */
#include "unicode/utf8escape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Utf8HexEscapes, EachCharacterAsItsCodePoint)
{
    struct {
        std::string text;
        long first, count;
        std::string want;
    } const cases[] = {
        {"\xC3\xA9", 1, 1, "\\u00e9"},
        {"\xF0\x9F\x98\x80", 1, 1, "\\U0001f600"},
        {"a\xFF\xC0\x80", 1, 3, "\\u0061\\ufffd\\ufffd"},
        {"abc", 2, 1, "\\u0062"},
        {"abc", 2, 9, "\\u0062\\u0063"},  // up to the last character
        {"abc", 1, 0, ""},
    };
    for (const auto& c : cases) {
        char dst[64];
        memset(dst, '#', sizeof dst);
        EXPECT_EQ(u8_to_hex_escapes(c.text.data(), static_cast<long>(c.text.size()), c.first, dst, sizeof dst, c.count), 0)
            << c.text;
        EXPECT_EQ(std::string(dst), c.want) << c.text;
    }
    char dst[16];
    EXPECT_EQ(u8_to_hex_escapes("abc", -1, 0, dst, sizeof dst, 1), -1);
    EXPECT_EQ(u8_to_hex_escapes("abc", -1, 4, dst, sizeof dst, 1), -1);
    EXPECT_EQ(u8_to_hex_escapes("", -1, 1, dst, sizeof dst, 1), -1);
    EXPECT_EQ(u8_to_hex_escapes(nullptr, 3, 1, dst, sizeof dst, 1), -1);
    EXPECT_EQ(u8_to_hex_escapes("abc", -1, 1, dst, 10, 1), -1);  // 10 bytes per character are reserved
    EXPECT_EQ(u8_to_hex_escapes("abc", -1, 1, dst, 11, 1), 0);
    // The count is first reduced to the characters left, one here, so the reserve is for one and
    // not for five.
    EXPECT_EQ(u8_to_hex_escapes("abc", -1, 3, dst, 11, 5), 0);   // only one character is left
    EXPECT_EQ(std::string(dst), "\\u0063");
}

TEST(Utf8CharDisplay, FormsKindsAndColumns)
{
    struct {
        std::string text;
        std::string form;
        int kind, cols;
        long bytes;
    } const cases[] = {
        {"a", "a", 0, 1, 1},
        {" ", " ", 0, 1, 1},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD", 0, 2, 3},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD", 0, 1, 3},  // U+FFFD is graphic and narrow
        {"\t", "\\u9", 1, 3, 1},
        {"\xC2\xA0", "\\ua0", 1, 4, 2},             // no-break space is not the blank
        {"\xE2\x80\x8B", "\\u200b", 1, 6, 3},       // a format character
        {"\xFF", "\\xff", 2, 4, 1},
        {"\xC0\x80", "\\xc0\\x80", 2, 8, 2},
        {std::string(1, '\0'), "\\u0", 1, 3, 1},
    };
    for (const auto& c : cases) {
        // The neighbours x and y make the start differ from 0 and prove that the step ends right
        // after the character.
        const std::string text = "x" + c.text + "y";
        char dst[32];
        long next = -1;
        int cols = -1, kind = -1;
        EXPECT_EQ(u8_char_display(text.data(), 1, static_cast<long>(text.size()), dst, sizeof dst, &next, &cols, &kind), 0)
            << c.form;
        EXPECT_EQ(std::string(dst), c.form);
        EXPECT_EQ(kind, c.kind) << c.form;
        EXPECT_EQ(cols, c.cols) << c.form;
        EXPECT_EQ(next, 1 + c.bytes) << c.form;

        // Too small: the size needed comes back, and the step is still told.
        const long needed = static_cast<long>(c.form.size()) + 1;
        // Reset, so the check below cannot pass on the value from the call before. The needed size
        // includes the NUL, and one byte less triggers it.
        next = -1;
        EXPECT_EQ(u8_char_display(text.data(), 1, static_cast<long>(text.size()), dst, needed - 1, &next, &cols, &kind),
                  needed)
            << c.form;
        EXPECT_EQ(next, 1 + c.bytes) << c.form;
        EXPECT_EQ(cols, c.cols) << c.form;
    }
    char dst[8];
    long next;
    int cols, kind;
    // A start equal to the length is refused, so a loop over a text must stop before it.
    EXPECT_EQ(u8_char_display("ab", 2, 2, dst, sizeof dst, &next, &cols, &kind), -1);
    EXPECT_EQ(u8_char_display("ab", -1, 2, dst, sizeof dst, &next, &cols, &kind), -1);
    EXPECT_EQ(u8_char_display(nullptr, 0, 2, dst, sizeof dst, &next, &cols, &kind), -1);
}

TEST(Utf8EscapedText, WidthAndTruncation)
{
    EXPECT_EQ(u8_escaped_width("a\tb", -1), 5);
    EXPECT_EQ(u8_escaped_width("\xE4\xB8\xAD\xFF", -1), 6);
    EXPECT_EQ(u8_escaped_width("", -1), 0);
    EXPECT_EQ(u8_escaped_width(nullptr, 2), -1);

    struct {
        std::string text;
        long size;
        int cols;
        std::string want;
    } const cases[] = {
        {"a\tb", 32, 10, "a\\u9b"},
        {"a\tb", 32, 4, "a\\u9"},     // b has no column left
        {"a\tb", 32, 3, "a"},         // the form of the tab needs three
        {"a\tb", 4, 10, "a"},         // three bytes left, the form needs three more
        {"a\tb", 5, 10, "a\\u9"},
        {"\xE4\xB8\xAD" "a", 32, 1, ""},
        {"\xE4\xB8\xAD" "a", 32, 3, "\xE4\xB8\xAD" "a"},
        {"\xFF" "a", 32, 0, ""},
    };
    for (const auto& c : cases) {
        char dst[32];
        memset(dst, '#', sizeof dst);
        EXPECT_EQ(u8_display_escaped(c.text.data(), static_cast<long>(c.text.size()), dst, c.size, c.cols), 0)
            << c.want;
        EXPECT_EQ(std::string(dst), c.want);
    }
    char dst[4];
    // A buffer with room for just the NUL is an error, whereas 0 columns gives an empty text and
    // succeeds.
    EXPECT_EQ(u8_display_escaped("a", -1, dst, 1, 5), -1);
    EXPECT_EQ(u8_display_escaped(nullptr, 1, dst, sizeof dst, 5), -1);
}

}  // namespace

/*
 * Checks the decoding, width, byte-position and column functions for UTF-8 text against one shared
 * rule for splitting bytes into characters. That rule turns a malformed sequence into a single
 * invalid character, and the decoding table states it as expected lengths and code points that
 * both walking directions and the counting functions must reproduce. The later tables apply it to
 * columns, where a character takes one or two. The last test compares the measuring functions with
 * an independent reference decoder over exhaustive short sequences and seeded random longer ones.
 */
#include "unicode/utf8text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pointer borrows the string's storage, so the string has to outlive the call it is passed to.
const unsigned char* ub(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// The functions under test take signed lengths, in which a negative value means NUL-terminated, so
// the size is converted once here.
long len(const std::string& s) { return static_cast<long>(s.size()); }

// (bytes, code point or -1) of each character, walking forward.
std::vector<std::pair<long, int32_t>> walk(const std::string& s)
{
    std::vector<std::pair<long, int32_t>> out;
    for (long i = 0; i < len(s);) {
        int32_t cp;
        // The loop ends only because u8_next returns an offset beyond i even for malformed bytes;
        // the difference is the length of the character.
        const long next = u8_next(ub(s), len(s), i, &cp);
        out.push_back({next - i, cp});
        i = next;
    }
    return out;
}

// The same walking backward from the end, put back into text order.
std::vector<std::pair<long, int32_t>> walk_back(const std::string& s)
{
    std::vector<std::pair<long, int32_t>> out;
    for (long i = len(s); i > 0;) {
        int32_t cp;
        // Here i is the exclusive end of the character being sought, and the returned start
        // becomes the end for the next step. Inserting at the front restores text order, so the
        // result can be compared directly with that of walk.
        const long start = u8_prev(ub(s), i, &cp);
        out.insert(out.begin(), {i - start, cp});
        i = start;
    }
    return out;
}

// One input and its expected split. The lengths in chars add up to the size of bytes, since
// malformed bytes are reported and not skipped.
struct decode_case {
    const char* what;
    std::string bytes;
    std::vector<std::pair<long, int32_t>> chars;
};

// A lead byte that starts no valid character still claims the continuation bytes after it, up to
// the number its form announces, and together they make one invalid character. C0 80 80 therefore
// splits into two bytes and one: C0 announces a single continuation, which leaves the last 80 as a
// stray. A byte that is not a continuation ends the claim early and is decoded afresh.
const decode_case decode_cases[] = {
    {"ascii", "ab", {{1, 'a'}, {1, 'b'}}},
    {"two bytes", "\xC3\xA9", {{2, 0xE9}}},
    {"two bytes, highest", "\xDF\xBF", {{2, 0x7FF}}},
    {"three bytes, lowest", "\xE0\xA0\x80", {{3, 0x800}}},
    {"three bytes E1-EC", "\xE4\xB8\xAD", {{3, 0x4E2D}}},
    {"three bytes EE", "\xEE\x80\x80", {{3, 0xE000}}},
    {"non-character is well-formed", "\xEF\xBF\xBE", {{3, 0xFFFE}}},
    {"four bytes", "\xF0\x9F\x98\x80", {{4, 0x1F600}}},
    {"highest code point", "\xF4\x8F\xBF\xBF", {{4, 0x10FFFF}}},
    {"lone FF between letters", "ab\xFF" "c", {{1, 'a'}, {1, 'b'}, {1, -1}, {1, 'c'}}},
    {"overlong NUL", "\xC0\x80", {{2, -1}}},
    {"overlong two bytes C1", "\xC1\xBF", {{2, -1}}},
    {"overlong three bytes", "\xE0\x80\x80", {{3, -1}}},
    {"overlong four bytes", "\xF0\x80\x80\x80", {{4, -1}}},
    {"surrogate", "\xED\xA0\x80", {{3, -1}}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {{4, -1}}},
    {"lead F5", "\xF5\x80\x80\x80", {{4, -1}}},
    {"five-byte form", "\xF8\x80\x80\x80\x80", {{5, -1}}},
    {"six-byte form", "\xFC\x80\x80\x80\x80\x80", {{6, -1}}},
    {"lead then a letter", "\xE4\x41", {{1, -1}, {1, 'A'}}},
    {"cut by a non-continuation", "\xE0\x80\x41", {{2, -1}, {1, 'A'}}},
    {"takes only the announced continuations", "\xC0\x80\x80", {{2, -1}, {1, -1}}},
    {"stray continuations", "\x80\xBF", {{1, -1}, {1, -1}}},
    {"FE and FF stand alone", "\xFE\x80\xFF", {{1, -1}, {1, -1}, {1, -1}}},
    {"valid then stray continuation", "\xC3\xA9\xA9", {{2, 0xE9}, {1, -1}}},
    {"truncated two bytes at end", "a\xC3", {{1, 'a'}, {1, -1}}},
    {"truncated three bytes at end", "a\xE4\xB8", {{1, 'a'}, {2, -1}}},
    {"truncated E1 at end", "\xE1\x80", {{2, -1}}},
    {"truncated four bytes at end", "\xF0\x9F\x98", {{3, -1}}},
    {"NUL inside", std::string("a\0b", 3), {{1, 'a'}, {1, 0}, {1, 'b'}}},
};

TEST(Utf8Decode, ForwardAndBackwardFollowTheRule)
{
    for (const decode_case& c : decode_cases) {
        EXPECT_EQ(walk(c.bytes), c.chars) << c.what;
        EXPECT_EQ(walk_back(c.bytes), c.chars) << c.what;
    }
}

TEST(Utf8Decode, CountsAndFirstCharacter)
{
    for (const decode_case& c : decode_cases) {
        // The starting value is one that no count can produce, so a call that leaves the output
        // unwritten is noticed.
        long invalid = -5;
        long valid = u8_count_valid(c.bytes.data(), len(c.bytes), &invalid);
        long expect_invalid = 0;
        for (const auto& ch : c.chars) expect_invalid += ch.second < 0;
        EXPECT_EQ(valid, static_cast<long>(c.chars.size()) - expect_invalid) << c.what;
        EXPECT_EQ(invalid, expect_invalid) << c.what;
        EXPECT_EQ(u8_strlen(c.bytes.data(), len(c.bytes)), static_cast<long>(c.chars.size())) << c.what;

        int bad = -5;
        // For a malformed start this returns the length of the whole invalid sequence and sets the
        // flag, so C0 80 gives 2 with bad at 1.
        EXPECT_EQ(u8_char_len(c.bytes.data(), len(c.bytes), &bad), c.chars[0].first) << c.what;
        EXPECT_EQ(bad, c.chars[0].second < 0 ? 1 : 0) << c.what;

        int32_t cp;
        int bytes;
        const bool first_ok = c.chars[0].second >= 0;
        EXPECT_EQ(u8_decode_char(c.bytes.data(), len(c.bytes), &cp, &bytes), first_ok ? 0 : -1) << c.what;
        EXPECT_EQ(cp, c.chars[0].second) << c.what;
        // On failure u8_decode_char reports one byte, not the sequence length: C0 80 gives 1 here
        // but 2 from u8_char_len. A caller stepping by this value would meet the 80 again as a
        // stray.
        EXPECT_EQ(bytes, first_ok ? c.chars[0].first : 1) << c.what;

        // Unlike u8_decode_char, this succeeds on a malformed character, and only the -1 in cp
        // tells it apart from a valid one.
        EXPECT_EQ(u8_last_char(c.bytes.data(), len(c.bytes), &cp, &bytes), 0) << c.what;
        EXPECT_EQ(cp, c.chars.back().second) << c.what;
        EXPECT_EQ(bytes, c.chars.back().first) << c.what;

        for (size_t k = 0; k < c.chars.size(); ++k) {
            // Invalid characters come back as U+FFFD, which keeps -1 free to mean that the index
            // is out of range.
            const int32_t want = c.chars[k].second < 0 ? 0xFFFD : c.chars[k].second;
            EXPECT_EQ(u8_char_at(c.bytes.data(), len(c.bytes), static_cast<long>(k)), want) << c.what << " #" << k;
        }
        EXPECT_EQ(u8_char_at(c.bytes.data(), len(c.bytes), static_cast<long>(c.chars.size())), -1) << c.what;
    }
}

TEST(Utf8Decode, EmptyNullAndNulTerminated)
{
    int32_t cp;
    int bytes, flag;
    long invalid;
    EXPECT_EQ(u8_decode_char("", 0, &cp, &bytes), 0);  // the terminating NUL
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(bytes, 1);
    EXPECT_EQ(u8_decode_char(nullptr, 3, &cp, &bytes), -1);
    // The byte count separates the two failures: 0 for a null pointer, 1 for malformed text.
    EXPECT_EQ(bytes, 0);
    // The same empty input that u8_decode_char accepts as a one-byte NUL has length 0 here and
    // raises the flag.
    EXPECT_EQ(u8_char_len("", 0, &flag), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(u8_char_len(nullptr, 1, &flag), -1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(u8_last_char("", 0, &cp, &bytes), -1);
    EXPECT_EQ(u8_last_char(nullptr, 1, &cp, &bytes), -1);
    EXPECT_EQ(u8_first_char_info("", 0, &bytes, &flag), -1);
    EXPECT_EQ(u8_first_char_info(nullptr, 1, &bytes, &flag), -1);
    EXPECT_EQ(u8_strlen(nullptr, 4), -1);
    EXPECT_EQ(u8_count_valid(nullptr, 4, &invalid), -1);
    EXPECT_EQ(u8_char_at(nullptr, 4, 0), -1);
    EXPECT_EQ(u8_char_at("abc", 3, -1), -1);

    // A negative length runs to the first NUL.
    EXPECT_EQ(u8_strlen("a\xE4\xB8\xAD" "b\xFF", -1), 4);
    EXPECT_EQ(u8_count_valid("a\xE4\xB8\xAD" "b\xFF", -1, &invalid), 3);
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(u8_char_at("a\xE4\xB8\xAD", -1, 1), 0x4E2D);
    EXPECT_EQ(u8_last_char("a\xE4\xB8\xAD", -1, &cp, &bytes), 0);
    EXPECT_EQ(cp, 0x4E2D);
    // A length shorter than the text stops the walk there.
    EXPECT_EQ(u8_strlen("a\xE4\xB8\xAD", 3), 2);
    // The cut leaves E4 B8, which is one invalid character, hence two characters above and U+FFFD
    // at index 1.
    EXPECT_EQ(u8_char_at("a\xE4\xB8\xAD", 3, 1), 0xFFFD);
}

TEST(Utf8Decode, IsAscii)
{
    EXPECT_EQ(u8_is_ascii("plain text\x7F", -1), 1);
    EXPECT_EQ(u8_is_ascii("", 0), 1);
    EXPECT_EQ(u8_is_ascii("caf\xC3\xA9", -1), 0);
    // The length stops before the accented letter, so only the three ASCII bytes are examined.
    EXPECT_EQ(u8_is_ascii("caf\xC3\xA9", 3), 1);
    EXPECT_EQ(u8_is_ascii(nullptr, 0), -1);
}

// ---- Widths ------------------------------------------------------------------

struct width_case {
    std::string bytes;
    int cols;
};

// A code point from U+2E80 upward takes two columns, except U+FFFD, which takes one. Everything
// else takes one, including control characters, combining marks and an invalid sequence of
// whatever length.
TEST(Utf8Width, OneWidthRule)
{
    const width_case cases[] = {
        {"abc", 3},
        {"ab\xFF" "c", 4},                // an invalid byte takes one column
        {"\xC0\x80", 1},                  // one invalid sequence of two bytes
        {"\xED\xA0\x80", 1},              // a surrogate: one invalid sequence
        {"\xE2\xB9\xBF", 1},              // U+2E7F
        {"\xE2\xBA\x80", 2},              // U+2E80
        {"\xE4\xB8\xAD\xE6\x96\x87", 4},  // two CJK ideographs
        {"\xEF\xBF\xBD", 1},              // U+FFFD
        {"\xEF\xBF\xBE", 2},              // U+FFFE
        {"\xF0\x9F\x98\x80", 2},          // U+1F600
        {"e\xCC\x81", 2},                 // a combining mark takes a column
        {"\t", 1},
        {"\xE4\xB8", 1},                  // a cut-off wide character
        {std::string("a\0b", 3), 3},
    };
    for (const width_case& c : cases) {
        // The inputs hold NULs and malformed bytes, so they are printed in escaped form to keep a
        // failure message readable.
        EXPECT_EQ(u8_display_width(c.bytes.data(), len(c.bytes)), c.cols) << testing::PrintToString(c.bytes);
        EXPECT_EQ(u8_display_width_ex(c.bytes.data(), len(c.bytes), 0), c.cols) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(u8_display_width_ex(std::string("a\0b", 3).data(), 3, 1), 4);  // NUL counts 2
    EXPECT_EQ(u8_display_width("a\xE4\xB8\xAD" "b", -1), 4);
    // Null measures as 0, the same as empty text, so a width cannot be used to detect a null
    // pointer.
    EXPECT_EQ(u8_display_width(nullptr, 5), 0);
    EXPECT_EQ(u8_display_width_ex(nullptr, 5, 1), 0);
    EXPECT_EQ(u8_display_width("", 0), 0);

    int bytes, cols;
    EXPECT_EQ(u8_first_char_info("\xE4\xB8\xAD" "b", -1, &bytes, &cols), 0);
    EXPECT_EQ(bytes, 3);
    EXPECT_EQ(cols, 2);
    // A malformed first character is still a success here, described as two bytes and one column.
    EXPECT_EQ(u8_first_char_info("\xC0\x80" "b", -1, &bytes, &cols), 0);
    EXPECT_EQ(bytes, 2);
    EXPECT_EQ(cols, 1);
}

// ---- Byte positions ---------------------------------------------------------

TEST(Utf8Positions, CharOffset)
{
    const std::string s = "a\xE4\xB8\xAD\xFF" "b";  // a, U+4E2D, invalid, b
    // The text has four characters, so index 4 gives its end, byte 6, and index 5 is held at that
    // same offset.
    const long want[] = {0, 1, 4, 5, 6, 6};
    for (long k = 0; k < 6; ++k) EXPECT_EQ(u8_char_offset(s.data(), len(s), k), want[k]) << k;
    EXPECT_EQ(u8_char_offset(s.data(), -1, 3), 5);
    EXPECT_EQ(u8_char_offset(s.data(), len(s), -1), -1);
    EXPECT_EQ(u8_char_offset(nullptr, 3, 0), -1);
}

TEST(Utf8Positions, StartEndAndPreviousEnd)
{
    // a, U+4E2D (bytes 1-3), U+1F600 (4-7), C0 80 (8-9, invalid), stray 80 (10), b (11)
    const std::string s = "a\xE4\xB8\xAD\xF0\x9F\x98\x80\xC0\x80\x80" "b";
    struct {
        // Both start and end are byte offsets, with end naming the last byte of the character.
        // prev_end is pos itself when pos is that last byte, and otherwise the byte before start:
        // 3 stays 3, while 2 goes back to 0. For an invalid sequence the end is its first byte, so
        // position 9 has start and end 8 and prev_end 7.
        long pos, start, end, prev_end;
    } const cases[] = {
        {0, 0, 0, 0},  {1, 1, 3, 0},  {2, 1, 3, 0},   {3, 1, 3, 3},     {4, 4, 7, 3},    {6, 4, 7, 3},
        {7, 4, 7, 7},  {8, 8, 8, 8},  {9, 8, 8, 7},   {10, 10, 10, 10}, {11, 11, 11, 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8_char_start(s.data(), c.pos, len(s)), c.start) << c.pos;
        EXPECT_EQ(u8_char_end(s.data(), c.pos, len(s)), c.end) << c.pos;
        EXPECT_EQ(u8_prev_char_end(s.data(), c.pos, len(s)), c.prev_end) << c.pos;
    }
    // The length itself is already out of range, because a position must name an existing byte.
    for (long pos : {-1L, 12L, 20L}) {
        EXPECT_EQ(u8_char_start(s.data(), pos, len(s)), -1) << pos;
        EXPECT_EQ(u8_char_end(s.data(), pos, len(s)), -1) << pos;
    }
    EXPECT_EQ(u8_prev_char_end(s.data(), -1, len(s)), -1);
    // Past the end, u8_prev_char_end does not fail but answers with the end of the last character.
    EXPECT_EQ(u8_prev_char_end(s.data(), 12, len(s)), 11);
    EXPECT_EQ(u8_prev_char_end(s.data(), 50, len(s)), 11);
    EXPECT_EQ(u8_prev_char_end("\xE4\xB8\xAD", 1, 3), -1);  // nothing ends before it

    // A lead byte more than five bytes back is not searched for.
    const std::string long_run = "\xFC\x80\x80\x80\x80\x80\x80";
    EXPECT_EQ(u8_char_start(long_run.data(), 5, len(long_run)), 0);
    EXPECT_EQ(u8_char_start(long_run.data(), 6, len(long_run)), 6);
    // A lead byte that does not announce enough bytes to reach the position.
    EXPECT_EQ(u8_char_start("\xC3\x80\x80", 2, 3), 2);
}

// ---- Columns ----------------------------------------------------------------

TEST(Utf8Columns, NarrowWideNarrow)
{
    const char* s = "a\xE4\xB8\xAD" "b";  // 5 bytes, 4 columns
    struct {
        int cols;
        // to_bytes is the longest prefix that fits in cols columns, and rcol is where the longest
        // fitting suffix begins. start and end bound the character covering column cols, counted
        // from 1, and become the text length once the column lies past the text. chars is how many
        // characters it takes to reach that column, or -1 if the text is too narrow. Columns 2 and
        // 3 share the wide character, so both give start 1, end 3 and chars 2.
        long to_bytes, rcol, start, end, chars;
    } const cases[] = {
        {1, 1, 4, 0, 0, 1},
        {2, 1, 4, 1, 3, 2},  // the wide character would cross the limit
        {3, 4, 1, 1, 3, 2},
        {4, 5, 0, 4, 4, 3},
        {5, 5, 0, 5, 5, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8_cols_to_bytes(s, 5, c.cols, 0), c.to_bytes) << c.cols;
        EXPECT_EQ(u8_prefix_for_cols(s, 5, c.cols), c.to_bytes) << c.cols;
        EXPECT_EQ(u8_prefix_for_cols_ex(s, -1, c.cols, 0), c.to_bytes) << c.cols;
        EXPECT_EQ(u8_rcol_offset(s, 5, c.cols, 0), c.rcol) << c.cols;
        EXPECT_EQ(u8_col_start_offset(s, 5, c.cols, 0), c.start) << c.cols;
        EXPECT_EQ(u8_col_end_offset(s, 5, c.cols, 0), c.end) << c.cols;
        EXPECT_EQ(u8_chars_for_cols(s, c.cols), c.chars) << c.cols;
    }
    // Zero or negative columns are an empty prefix for this function, while the ones in the loop
    // below report them as an error.
    EXPECT_EQ(u8_cols_to_bytes(s, 5, 0, 0), 0);
    EXPECT_EQ(u8_cols_to_bytes(s, 5, -3, 0), 0);
    for (int cols : {0, -1}) {
        EXPECT_EQ(u8_prefix_for_cols(s, 5, cols), -1);
        EXPECT_EQ(u8_prefix_for_cols_ex(s, 5, cols, 1), -1);
        EXPECT_EQ(u8_rcol_offset(s, 5, cols, 0), -1);
        EXPECT_EQ(u8_col_start_offset(s, 5, cols, 0), -1);
        EXPECT_EQ(u8_col_end_offset(s, 5, cols, 0), -1);
        EXPECT_EQ(u8_chars_for_cols(s, cols), -1);
    }
    EXPECT_EQ(u8_cols_to_bytes(nullptr, 5, 3, 0), -1);
    EXPECT_EQ(u8_rcol_offset(nullptr, 5, 3, 0), -1);
}

TEST(Utf8Columns, NulCountsTwo)
{
    const std::string s("a\0b", 3);
    EXPECT_EQ(u8_cols_to_bytes(s.data(), 3, 2, 0), 2);
    // With the flag set, the letter and the NUL need 1 + 2 = 3 columns, so a limit of 2 leaves
    // only the letter.
    EXPECT_EQ(u8_cols_to_bytes(s.data(), 3, 2, 1), 1);
    EXPECT_EQ(u8_prefix_for_cols_ex(s.data(), 3, 2, 1), 1);
    EXPECT_EQ(u8_col_start_offset(s.data(), 3, 2, 1), 1);
    EXPECT_EQ(u8_col_end_offset(s.data(), 3, 3, 0), 2);
    // The flag stretches the NUL over columns 2 and 3, so column 3 ends at byte 1 instead of at
    // the b in byte 2.
    EXPECT_EQ(u8_col_end_offset(s.data(), 3, 3, 1), 1);
    // The whole width is measured with the flag off, the walk with it as given.
    const std::string t("\0ab", 3);
    EXPECT_EQ(u8_rcol_offset(t.data(), 3, 1, 0), 2);
    // The measured width is 3, so 3 - 1 = 2 columns are skipped from the left. The NUL alone
    // covers them when it counts 2, giving offset 1; with the flag off the a is needed as well,
    // giving offset 2.
    EXPECT_EQ(u8_rcol_offset(t.data(), 3, 1, 1), 1);
    EXPECT_EQ(u8_rcol_offset(t.data(), 3, 3, 1), 0);
}

TEST(Utf8Columns, InvalidBytesTakeOneColumnEach)
{
    const char* s = "\xC0\x80\xFF\xE4\xB8\xAD";  // invalid (2 bytes), invalid, U+4E2D
    EXPECT_EQ(u8_cols_to_bytes(s, 6, 1, 0), 2);
    EXPECT_EQ(u8_cols_to_bytes(s, 6, 2, 0), 3);
    // The ideograph would bring the width to 1 + 1 + 2 = 4, so a third column adds no bytes.
    EXPECT_EQ(u8_cols_to_bytes(s, 6, 3, 0), 3);
    // Here the end is the last byte of the whole invalid sequence, whereas u8_char_end stops at
    // its first byte.
    EXPECT_EQ(u8_col_end_offset(s, 6, 1, 0), 1);
    EXPECT_EQ(u8_chars_for_cols(s, 3), 3);
    EXPECT_EQ(u8_rcol_offset(s, 6, 2, 0), 3);
}

// ---- The engine core's measures follow the same rules ------------------------

// Well-formedness from the table of well-formed byte sequences (a different
// formulation from the decoder's), and the invalid-sequence rule.
long reference_step(const unsigned char* p, long n, long i, int32_t* cp)
{
    const unsigned char b = p[i];
    if (b < 0x80) return *cp = b, i + 1;
    int need = 0;
    // These limits apply to the first continuation byte only. Narrowing them rejects overlong
    // forms after E0 and F0, surrogates after ED, and values above U+10FFFF after F4.
    unsigned char lo = 0x80, hi = 0xBF;
    // ED has to be tested before the range E1 to EF, which contains it. Leads such as C0, C1 and
    // F5 match no branch and keep need at 0, which makes them invalid.
    if (b >= 0xC2 && b <= 0xDF) need = 1;
    else if (b == 0xE0) need = 2, lo = 0xA0;
    else if (b == 0xED) need = 2, hi = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF) need = 2;
    else if (b == 0xF0) need = 3, lo = 0x90;
    else if (b == 0xF4) need = 3, hi = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3) need = 3;
    // The length check comes before the reads of p[i + 1], so a truncated sequence fails without
    // touching bytes past the end.
    bool ok = need > 0 && i + need < n && p[i + 1] >= lo && p[i + 1] <= hi;
    for (int k = 2; ok && k <= need; ++k) ok = p[i + k] >= 0x80 && p[i + k] <= 0xBF;
    if (ok) {
        // The mask keeps the payload bits of the lead, and each continuation adds six more. For E4
        // B8 AD the value goes from 0x4 to 0x138 to 0x4E2D.
        int32_t v = b & (need == 1 ? 0x1F : need == 2 ? 0x0F : 0x07);
        for (int k = 1; k <= need; ++k) v = (v << 6) | (p[i + k] & 0x3F);
        return *cp = v, i + need + 1;
    }
    // The announced count follows the form of the lead, even for leads that can never be valid.
    // Thresholds are tested from the highest down, so the first match is the right one; stray
    // continuations, FE and FF get 0.
    const int announced = b >= 0xFC && b <= 0xFD ? 5 : b >= 0xF8 && b <= 0xFD ? 4 : b >= 0xF0 && b <= 0xFD ? 3
                        : b >= 0xE0 && b <= 0xFD ? 2 : b >= 0xC0 && b <= 0xFD ? 1 : 0;
    long j = i + 1;
    // Stops at the announced count, the end of the text or the first byte that is no continuation.
    // E0 80 41 announces two but takes only the 80, giving a two-byte sequence.
    for (int k = 0; k < announced && j < n && p[j] >= 0x80 && p[j] <= 0xBF; ++k) ++j;
    return *cp = -1, j;
}

void expect_agreement(const std::string& s)
{
    const long n = len(s);
    int ref_width = 0;
    // bounds[k] is the byte offset after k characters and widths[k] the columns they take. Both
    // begin with 0, so index 0 stands for the empty prefix.
    std::vector<long> bounds{0};
    std::vector<int> widths{0};
    for (long i = 0; i < n;) {
        int32_t cp;
        i = reference_step(ub(s), n, i, &cp);
        ref_width += cp < 0 ? 1 : cp >= 0x2E80 && cp != 0xFFFD ? 2 : 1;
        bounds.push_back(i);
        widths.push_back(ref_width);
    }
    ASSERT_EQ(walk(s).size(), bounds.size() - 1) << testing::PrintToString(s);
    ASSERT_EQ(u8_display_width(s.data(), n), ref_width) << testing::PrintToString(s);
    ASSERT_EQ(u8_display_width_ex(s.data(), n, 0), ref_width) << testing::PrintToString(s);
    // Limits start at 1 because u8_prefix_for_cols rejects 0, and run one past the full width to
    // cover a limit that the text does not fill.
    for (int t = 1; t <= ref_width + 1; ++t) {
        // The longest prefix at most t columns wide, ending on a character boundary.
        size_t k = 0;
        while (k + 1 < widths.size() && widths[k + 1] <= t) ++k;
        ASSERT_EQ(u8_cols_to_bytes(s.data(), n, t, 0), bounds[k]) << testing::PrintToString(s) << " t=" << t;
        ASSERT_EQ(u8_prefix_for_cols(s.data(), n, t), bounds[k]) << testing::PrintToString(s) << " t=" << t;
    }
}

TEST(Utf8Agreement, CoreMeasuresAgreeWithTheLayerOnEveryShortSequence)
{
    // Bytes at every boundary of the decoding rule.
    const unsigned char alphabet[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                      0xC2, 0xDF, 0xE0, 0xE1, 0xE2, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1,
                                      0xF4, 0xF5, 0xF7, 0xF8, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
    const size_t a = sizeof alphabet;
    // Fewer bytes for the four-byte forms: each class of lead and continuation once.
    const unsigned char four[] = {0x41, 0x80, 0x8F, 0x90, 0xBF, 0xC2, 0xE0, 0xED,
                                  0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFC, 0xFF};
    const size_t f = sizeof four;
    std::string s;
    // Covers all two-byte strings. Building them from a list of characters keeps zero bytes, which
    // a C string would cut off.
    for (unsigned v = 0; v < 65536; ++v) {
        s.assign({static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)});
        expect_agreement(s);
        // A failed ASSERT returns only from expect_agreement, so the test has to check for it here
        // or it would go on through the remaining inputs.
        if (HasFatalFailure()) return;
    }
    for (size_t v = 0; v < a * a * a; ++v) {
        // The counter is read as a three-digit number in base a, which yields each combination of
        // the alphabet once.
        s.assign({static_cast<char>(alphabet[v % a]), static_cast<char>(alphabet[v / a % a]),
                  static_cast<char>(alphabet[v / a / a])});
        expect_agreement(s);
        if (HasFatalFailure()) return;
    }
    for (size_t v = 0; v < f * f * f * f; ++v) {
        s.clear();
        for (size_t k = 0, r = v; k < 4; ++k, r /= f) s.push_back(static_cast<char>(four[r % f]));
        expect_agreement(s);
        if (HasFatalFailure()) return;
    }
    // The fixed seed makes the inputs repeat from run to run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 5000; ++round) {
        s.clear();
        // Lengths run from 5 to 16, beyond the exhaustive loops, so that several sequences meet
        // within one string.
        const int length = static_cast<int>(rng() % 12) + 5;
        for (int k = 0; k < length; ++k) s.push_back(static_cast<char>(alphabet[rng() % a]));
        expect_agreement(s);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

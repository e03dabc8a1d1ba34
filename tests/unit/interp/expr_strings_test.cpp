// The string kernels on what no command line shows: which object a result
// is (an operand itself or a new value), binary and text kinds, null and
// tagged operands, copies into character buffers and the display copy.
#include "interp/expr/expr_strings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data_fixture.h"
#include "data/strl.h"

namespace {

// A value released when the test leaves its scope.
struct value {
    strl_gso* p;
    // Takes over the one release owed on v, so a kernel result that is merely one of its operands
    // must not be wrapped a second time.
    explicit value(strl_gso* v) : p(v) {}
    // A copy would hold the same pointer and release it twice.
    value(const value&) = delete;
    ~value()
    {
        // strl_empty is one shared object that the tests do not own, so it is left out of the
        // release.
        if (p != strl_empty) strl_gso_release(p);
    }
};

// The stored length of a text counts its closing NUL: "abc" goes in as 4 bytes, while binary()
// below passes exactly the bytes given.
strl_gso* text(const std::string& s) { return strl_gso_new(STRL_TEXT, static_cast<int64_t>(s.size()) + 1, s.data()); }
strl_gso* binary(const std::string& s) { return strl_gso_new(STRL_BINARY, static_cast<int64_t>(s.size()), s.data()); }
std::string bytes_of(const strl_gso* v)
{
    // The string is built from pointer and length, so NUL bytes inside a binary value take part in
    // the comparisons.
    const expr_bytes b = expr_str_view(v);
    return std::string(b.p, static_cast<size_t>(b.n));
}

class ExprStrings : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(long_strings_ready()); }
};

TEST_F(ExprStrings, ConcatenationReturnsAnEmptyOperandsPartner)
{
    value empty(text("")), abc(text("abc"));
    // The expected pointer already belongs to abc, so the result is compared and left unwrapped.
    EXPECT_EQ(expr_str_concat(empty.p, abc.p), abc.p);
    EXPECT_EQ(expr_str_concat(abc.p, empty.p), abc.p);
    EXPECT_EQ(expr_str_concat(abc.p, nullptr), abc.p);
    EXPECT_EQ(expr_str_concat(strl_status(1), abc.p), abc.p);
}

TEST_F(ExprStrings, ABinaryOperandMakesABinaryResultWithoutANul)
{
    // The explicit length 3 is needed: built from the literal alone, the string would end at the
    // first NUL.
    value bin(binary(std::string("a\0b", 3))), t(text("cd"));
    value joined(expr_str_concat(bin.p, t.p));
    ASSERT_TRUE(joined.p);
    EXPECT_EQ(joined.p->type, STRL_BINARY);
    // 3 bytes and 2 bytes with no terminator counted.
    EXPECT_EQ(joined.p->storlen, 5);
    EXPECT_EQ(bytes_of(joined.p), std::string("a\0bcd", 5));

    // Single-source kernels keep the kind of their operand.
    value up(expr_strupper(bin.p)), part(expr_substr(bin.p, 2, 2)), none(expr_substr(bin.p, 9, 1));
    EXPECT_EQ(up.p->type, STRL_BINARY);
    EXPECT_EQ(bytes_of(up.p), std::string("A\0B", 3));
    EXPECT_EQ(part.p->type, STRL_BINARY);
    // Positions start at 1, so two bytes from position 2 are the NUL and b; position 9 lies past
    // the end and gives an empty value.
    EXPECT_EQ(bytes_of(part.p), std::string("\0b", 2));
    EXPECT_EQ(none.p->type, STRL_BINARY);
    EXPECT_EQ(none.p->storlen, 0);
    value text_none(expr_substr(t.p, 9, 1));
    // An empty result from a text comes back as pooled text, where the binary operand above gave a
    // binary of length 0.
    EXPECT_EQ(text_none.p->type, STRL_POOLED);

    // Two sources: the replacement's kind counts too.
    value plain(text("xax")), from(text("a")), to(binary(std::string("\0", 1)));
    value sub(expr_subinstr(plain.p, from.p, to.p, 0, 1));
    EXPECT_EQ(sub.p->type, STRL_BINARY);
    EXPECT_EQ(bytes_of(sub.p), std::string("x\0x", 3));
}

TEST_F(ExprStrings, UnchangedResultsAreTheOperandItself)
{
    value s(text("aaa")), aa(text("aa")), b(text("b")), none(text("zz")), empty(text(""));
    // The last argument limits the replacements. A limit of 1 would turn aaa into ba; with -1, as
    // with 0 below, nothing is replaced.
    EXPECT_EQ(expr_subinstr(s.p, aa.p, b.p, 0, -1), s.p);
    EXPECT_EQ(expr_subinstr(s.p, empty.p, b.p, 0, 5), s.p);
    EXPECT_EQ(expr_subinstr(s.p, none.p, b.p, 0, 5), s.p);
    EXPECT_EQ(expr_subinstr(s.p, aa.p, b.p, 0, 0), s.p);
    value box(text("box")), form(text("children")), minus(text("-es"));
    EXPECT_EQ(expr_plural(box.p, form.p, 1), box.p);
    EXPECT_EQ(expr_plural(box.p, form.p, 2), form.p);
    // The leading minus asks for an ending to be taken off; box does not end in es, so it comes
    // back itself.
    EXPECT_EQ(expr_plural(box.p, minus.p, 2), box.p);
}

TEST_F(ExprStrings, NullAndTaggedOperandsReadAsEmpty)
{
    value abc(text("abc")), empty(text(""));
    strl_gso* const tagged = strl_status(3);
    // The cast gives both list elements one type, without which the loop's list could not be
    // deduced.
    for (strl_gso* v : {static_cast<strl_gso*>(nullptr), tagged}) {
        EXPECT_EQ(expr_str_compare(v, empty.p), 0);
        EXPECT_LT(expr_str_compare(v, abc.p), 0);
        EXPECT_EQ(expr_strpos(v, abc.p), 0);
        // An empty needle is found at position 1 from the front and, searched from the back, at 3,
        // the length of abc.
        EXPECT_EQ(expr_strpos(abc.p, v), 1);
        EXPECT_EQ(expr_strrpos(abc.p, v), 3);
        EXPECT_EQ(expr_indexnot(abc.p, v), 1);
        EXPECT_EQ(expr_wordcount(v), 0);
        value up(expr_strupper(v));
        EXPECT_EQ(bytes_of(up.p), "");
    }
    value ab(text("ab"));
    EXPECT_LT(expr_str_compare(ab.p, abc.p), 0);
    value high(text("\xC3\xA9")), low(text("z"));
    // The first bytes are 0xC3 (195) and z (122); as signed chars 0xC3 would be -61 and sort
    // first.
    EXPECT_GT(expr_str_compare(high.p, low.p), 0);  // bytes compare unsigned
}

TEST_F(ExprStrings, CopiesIntoCharacterBuffers)
{
    value long_text(text(std::string(3000, 'x')));
    char buf[2046 + 8];
    std::memset(buf, '#', sizeof buf);
    expr_str_to_cbuf(buf, long_text.p);
    // 2045 characters and the NUL fill indexes 0 to 2045, so the mark at 2046 must survive.
    EXPECT_EQ(std::strlen(buf), 2045u);
    EXPECT_EQ(buf[2046], '#');

    struct Case {
        strl_gso* v;
        int size;
        int rc;
        std::string want;
    };
    value t(text("abcdef")), with_nul(binary(std::string("ab\0cd", 5))), raw(binary("wxyz"));
    const Case cases[] = {
        {t.p, 4, 0, "abc"},        {t.p, 1, 0, ""},          {t.p, 0, 1, "?"},   {with_nul.p, 10, 0, "ab"},
        {raw.p, 10, 0, "wxyz"},    {raw.p, 3, 0, "wx"},      {nullptr, 5, 0, ""},
    };
    for (const Case& c : cases) {
        // The question mark tells a buffer left alone (size 0, result 1) from one set to the empty
        // string (size 1). The size includes the NUL: 4 leaves room for abc.
        char out[16] = "?";
        EXPECT_EQ(expr_str_to_cbuf_n(c.v, out, c.size), c.rc) << c.want;
        EXPECT_EQ(std::string(out), c.want);
    }
    EXPECT_EQ(expr_str_to_cbuf_n(t.p, nullptr, 5), 1);
}

TEST_F(ExprStrings, NulTerminatedViewsCopyOnlyABinaryWithoutNul)
{
    value t(text("abc")), with_nul(binary(std::string("ab\0cd", 5))), raw(binary("wxyz"));
    // Starts as true so that the first check proves the call cleared it.
    bool must_free = true;
    EXPECT_EQ(expr_str_cview(t.p, &must_free), strl_gso_bytes(t.p));
    EXPECT_FALSE(must_free);
    EXPECT_STREQ(expr_str_cview(with_nul.p, &must_free), "ab");
    EXPECT_FALSE(must_free);
    const char* copy = expr_str_cview(raw.p, &must_free);
    // Stops the test before free() could be handed a pointer into the value itself.
    ASSERT_TRUE(must_free);
    EXPECT_STREQ(copy, "wxyz");
    std::free(const_cast<char*>(copy));
}

TEST_F(ExprStrings, DisplayCopies)
{
    struct Case {
        std::string in;
        // Bytes when byte_mode is 1, display columns when it is 0. The two dots count: 12 letters
        // in 10 keep 8. Width 1 still keeps one character and so overruns.
        int width;
        int byte_mode;
        std::string want;
    } cases[] = {
        {"abcdefghijkl", 10, 1, "abcdefgh.."},
        {"abcdefghij", 10, 1, "abcdefghij"},
        {"abcdefghijk", 10, 1, "abcdefgh.."},
        {"abcdef", 1, 1, "a.."},
        {"abcdef", 1, 0, "a.."},
        {std::string("a\0b", 3), 10, 1, "a\\0b"},
        {std::string("a\0bcdefghij", 11), 6, 1, "a\\0b.."},
        // A cut inside a multi-byte character moves back to its start.
        {"ab\xC3\xA9xyz", 5, 1, "ab.."},
        // Columns: each CJK character takes two.
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6, 0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 5, 0, "\xE6\x97\xA5.."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, 0, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    for (const Case& c : cases) {
        // The kind of the value follows the mode, so the rows with a NUL inside are binary; the
        // NUL is shown as a backslash and a zero, two places wide.
        value in(c.byte_mode ? binary(c.in) : text(c.in));
        strl_gso* out = nullptr;
        EXPECT_EQ(expr_str_display_trunc(&out, in.p, c.width, 0, c.byte_mode), 0);
        value owned(out);
        EXPECT_EQ(bytes_of(out), c.want) << c.in << " in " << c.width;
        int size = -1;
        EXPECT_EQ(expr_str_display_trunc_size(in.p, c.width, 0, &size, c.byte_mode), 0);
        // The size is in bytes even when the width is in columns: three CJK characters fill 6
        // columns but need 9 bytes. No terminator is counted.
        EXPECT_EQ(size, static_cast<int>(c.want.size())) << c.in;
    }
}

TEST_F(ExprStrings, InPlaceFunctions)
{
    char proper[] = "o'NEIL 3rd";
    expr_strproper_ascii(proper, 64);
    // A letter after any non-letter is raised, hence N after the apostrophe and R after the 3.
    EXPECT_STREQ(proper, "O'Neil 3Rd");
    char partial[] = "ABC DEF";
    expr_strproper_ascii(partial, 3);
    // The limit of 3 bytes ends the work before DEF.
    EXPECT_STREQ(partial, "Abc DEF");
    char spaced[] = "  a   b  ";
    expr_stritrim_cstr(spaced);
    // Only the inner run of blanks shrinks to one; those at both ends stay.
    EXPECT_STREQ(spaced, "  a b  ");
    char blanks[] = "   ";
    expr_stritrim_cstr(blanks);
    EXPECT_STREQ(blanks, "   ");
    char mixed[] = "aB\xC3\x89z";
    expr_strupper_ascii(mixed);
    // The two bytes of the accented letter are outside ASCII and pass through both functions
    // unchanged.
    EXPECT_STREQ(mixed, "AB\xC3\x89Z");
    expr_strlower_ascii(mixed);
    EXPECT_STREQ(mixed, "ab\xC3\x89z");
}

// Short results come from the block pool and go back to it: a warm pool
// serves a long run of kernels without a new block.
TEST_F(ExprStrings, ShortResultsReuseThePool)
{
    value s(text("  Hello world  "));
    // Three are held at once because each turn of the loop below keeps a, b and c alive together.
    strl_gso* warm[3] = {expr_strtrim(s.p), expr_strtrim(s.p), expr_strtrim(s.p)};
    for (strl_gso* w : warm) strl_gso_release(w);
    const int before = strl_pool_count();
    for (int i = 0; i < 1000; ++i) {
        strl_gso* a = expr_substr(s.p, 3, 5);
        strl_gso* b = expr_strupper(a);
        strl_gso* c = expr_str_concat(a, b);
        ASSERT_EQ(bytes_of(c), "HelloHELLO");
        // Each turn must give back its three results, or the pool would have to grow and the final
        // count would differ.
        strl_gso_release(a);
        strl_gso_release(b);
        strl_gso_release(c);
    }
    EXPECT_EQ(strl_pool_count(), before);
}

}  // namespace

/*
 * The lexer tests load text with tlc_reset and step through it with tlc_next_token, checking the
 * current token that tlc_lex holds after each call. Further input lines come from the global
 * tlc_lines, which tests replace with a list of strings and restore through a guard object. Other
 * tests check the printed errors and the two literal pools, where equal values share one index.
 */
#include "trelm/compiler/tlc_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/missing.h"
#include "support/output_capture.h"

namespace {

// The closing TLC_EOL is not put in the list, so empty text gives an empty one.
std::vector<int32_t> codes_of(const char* text)
{
    tlc_reset(text);
    std::vector<int32_t> codes;
    while (tlc_next_token() != TLC_EOL) codes.push_back(tlc_lex.code);
    return codes;
}

// Feeds a fixed list of continuation lines to the lexer.
struct line_feed {
    std::vector<std::string> lines;
    size_t next = 0;
    // Returns 0 and a pointer into lines, or 1 when no line is left. The strings must stay
    // unchanged while the lexer is still reading them.
    static int read(void* user, const char** line)
    {
        auto* f = static_cast<line_feed*>(user);
        if (f->next >= f->lines.size()) return 1;
        *line = f->lines[f->next++].c_str();
        return 0;
    }
};

// Restoring in the destructor puts the global line source back even when a test is left early by
// an exception or a fatal assertion.
struct lines_guard {
    tlc_line_source saved = tlc_lines;
    ~lines_guard() { tlc_lines = saved; }
};

TEST(TlLexer, TokenCodes)
{
    // A word of 31 letters is still a name, while one of 33 gives TLC_OTHER.
    const std::string word33(33, 'a');
    const std::string word31(31, 'a');
    // Characters join only where they form a known operator: <= is one token, <- and <> are two
    // each. A doubled && or || gives the code of the single character. A point depends on its
    // surroundings: it is part of the number in 1.5, a member access in x.y, a missing value
    // alone, and 1..3 keeps its range operator instead of reading "1." first.
    const struct {
        std::string text;
        std::vector<int32_t> codes;
    } cases[] = {
        {"a<=b", {131, 135, 131}},
        {"a<-b", {131, '<', '-', 131}},
        {"a<>b", {131, '<', '>', 131}},
        {"a :== b", {131, 141, 131}},
        {"x~=y", {131, 134, 131}},
        {"x!=y", {131, 134, 131}},
        {"x:~=y :! z", {131, 147, 131, 146, 131}},
        {"x.y", {131, 160, 131}},
        {"s.a.b", {131, 160, 131, 160, 131}},
        {"f(x).y", {131, '(', 131, ')', 160, 131}},
        {"1.5", {130}},
        {".5", {130}},
        {".", {130}},
        {"1..3", {130, 156, 130}},
        {"x..y", {131, 156, 131}},
        {"1e-5", {130}},
        {"1e-5i", {155}},
        {"2i", {155}},
        {".i", {130}},
        {"a && b || c", {131, 38, 131, 124, 131}},
        {"p->x", {131, 161, 131}},
        {"[|1|]", {158, 130, 159}},
        {"x++ ; --y", {131, 137, ';', 138, 131}},
        {"real scalar function f()", {223, 219, 205, 131, '(', ')'}},
        {"eltypedef byte", {232, 232}},
        {word31, {131}},
        {word33, {129}},
        {"1abc", {129}},
        {"\"hi\" `\"a\"b\"'", {132, 132}},
        {"a /* skip /* nested */ still */ b", {131, 131}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(codes_of(c.text.c_str()), c.codes) << c.text;
}

TEST(TlLexer, ValuesTextsAndBodies)
{
    tlc_reset("2i 1e-5 .i `\"say \"hi\"\"' 0x");
    EXPECT_EQ(tlc_next_token(), TLC_IMAGINARY);
    EXPECT_EQ(tlc_lex.value, 2);
    EXPECT_EQ(tlc_next_token(), TLC_NUMBER);
    EXPECT_DOUBLE_EQ(tlc_lex.value, 1e-5);
    EXPECT_STREQ(tlc_lex.text, "1e-5");
    EXPECT_EQ(tlc_next_token(), TLC_NUMBER);
    // .i is the extended missing value of the ninth letter and not an imaginary number, hence
    // mv_ext(9) and the number code.
    EXPECT_EQ(tlc_lex.value, mv_ext(9));
    EXPECT_EQ(tlc_next_token(), TLC_STRING);
    // For a string, text holds just a quote mark; the contents go to body without the outer
    // quotes, the inner ones included.
    EXPECT_STREQ(tlc_lex.text, "\"");
    EXPECT_EQ(tlc_lex.body, "say \"hi\"");
    // A failed exponent join puts everything back.
    EXPECT_EQ(tlc_next_token(), TLC_OTHER);
    EXPECT_STREQ(tlc_lex.text, "0x");
    EXPECT_EQ(tlc_next_token(), TLC_EOL);
}

TEST(TlLexer, LongWordIsSplitAt130)
{
    const std::string word(140, 'z');
    tlc_reset(word.c_str());
    // The first 130 characters come out as one token that is too long for a name; the remaining 10
    // are read as a fresh word and make a valid one.
    EXPECT_EQ(tlc_next_token(), TLC_OTHER);
    EXPECT_EQ(std::string(tlc_lex.text).size(), 130u);
    EXPECT_EQ(tlc_next_token(), TLC_NAME);
    EXPECT_EQ(std::string(tlc_lex.text), std::string(10, 'z'));
}

TEST(TlLexer, ThisIsANameInMemberFunctions)
{
    EXPECT_EQ(codes_of("this"), std::vector<int32_t>{263});
    // The flag turns the keyword into an ordinary name, so a member access can follow it. It is
    // global, so it is reset after use.
    tlc_this_is_name = true;
    EXPECT_EQ(codes_of("this.x"), (std::vector<int32_t>{131, 160, 131}));
    tlc_this_is_name = false;
}

TEST(TlLexer, PeekUngetAndSavedState)
{
    tlc_reset("a + b");
    EXPECT_EQ(tlc_next_token(), TLC_NAME);
    // Peeking one or two tokens ahead leaves the current token and its text untouched.
    EXPECT_EQ(tlc_peek(), '+');
    EXPECT_EQ(tlc_peek2(), TLC_NAME);
    EXPECT_EQ(tlc_lex.code, TLC_NAME);
    EXPECT_STREQ(tlc_lex.text, "a");
    EXPECT_EQ(tlc_next_token(), '+');
    EXPECT_EQ(tlc_next_token(), TLC_NAME);
    // Ungetting returns the position of the token put back and makes the one before it current, so
    // the next call reads b a second time.
    const char* at = tlc_unget();
    EXPECT_STREQ(at, "b");
    EXPECT_EQ(tlc_lex.code, '+');
    EXPECT_EQ(tlc_next_token(), TLC_NAME);
    EXPECT_STREQ(tlc_lex.text, "b");
}

TEST(TlLexer, ExpectMessages)
{
    // The message quotes the token found and describes the expected one by its class or, for an
    // operator code such as 134, by its spelling.
    const struct {
        const char* text;
        int32_t expected;
        const char* message;
    } cases[] = {
        {"", TLC_NAME, "nothing found where name expected\n"},
        {"x", TLC_EOL, "'x' found where nothing expected\n"},
        {"x", TLC_ANYTHING, "'x' found where almost anything else expected\n"},
        {"1", TLC_STRING, "'1' found where quoted string expected\n"},
        {"+", TLC_NUMBER, "'+' found where number expected\n"},
        {"x", 134, "'x' found where '!=' expected\n"},
        {"x", ')', "'x' found where ')' expected\n"},
    };
    for (const auto& c : cases) {
        output_capture cap;
        tlc_reset(c.text);
        tlc_next_token();
        EXPECT_THROW(tlc_expect(c.expected), tlc_compile_failure) << c.text;
        EXPECT_EQ(cap.text(), c.message) << c.text;
    }
    // A semicolon is accepted where the end of the line is expected.
    tlc_reset(";");
    tlc_next_token();
    EXPECT_NO_THROW(tlc_expect(TLC_EOL));
}

TEST(TlLexer, MismatchedQuotesAbort)
{
    output_capture cap;
    tlc_reset("x = \"abc");
    // The text is read token by token, so x and = still succeed and the open quote fails when its
    // turn comes.
    tlc_next_token();
    tlc_next_token();
    EXPECT_THROW(tlc_next_token(), tlc_compile_failure);
    EXPECT_EQ(cap.text(), "mismatched quotes\n");
}

TEST(TlLexer, ContinuationLines)
{
    lines_guard guard;
    line_feed feed{{"", "  b", "/* one", "/* two */ still", "*/ c"}};
    tlc_lines = {true, false, line_feed::read, &feed};
    // Counting starts at 1 and the five fed lines bring it to 6, the blank line and the comment
    // lines included.
    tlc_line_count = 1;
    tlc_reset("a +");
    // Three calls reach the end of the line: a, + and TLC_EOL. The refill then skips the blank
    // line and returns the first token of the next.
    tlc_next_token();
    tlc_next_token();
    tlc_next_token();
    EXPECT_EQ(tlc_refill(), TLC_NAME);
    EXPECT_STREQ(tlc_lex.text, "b");
    EXPECT_EQ(tlc_next_token(), TLC_EOL);
    EXPECT_EQ(tlc_refill(), TLC_NAME);  // the nested comment spans three lines
    EXPECT_STREQ(tlc_lex.text, "c");
    EXPECT_EQ(tlc_line_count, 6);
    // A long run of comment lines is skipped without nesting calls.
    line_feed many;
    // The comments nest, so 30000 openings need as many closings before d is seen.
    many.lines.assign(30000, "/*");
    many.lines.insert(many.lines.end(), 30000, "*/");
    many.lines.push_back("d");
    tlc_lines.user = &many;
    tlc_reset("");
    tlc_next_token();
    EXPECT_EQ(tlc_refill(), TLC_NAME);
    EXPECT_STREQ(tlc_lex.text, "d");
    // The input ends inside a comment.
    tlc_reset("/* open");
    try {
        tlc_next_token();
        FAIL();
    } catch (const tlc_statement_failure& e) {
        // The feed was used up by d, so the reader returns 1 while the comment is still open, and
        // the statement is abandoned with this code.
        EXPECT_EQ(e.rc, 612);
    }
}

TEST(TlLexer, EndOfLineWithoutContinuation)
{
    lines_guard guard;
    line_feed feed{{"end"}};
    // The first source offers no lines at all. The second has a working reader with a line ready,
    // but its second flag is set, and the refill must fail all the same.
    const struct {
        tlc_line_source src;
    } cases[] = {{{false, false, nullptr, nullptr}}, {{true, true, line_feed::read, &feed}}};
    for (const auto& c : cases) {
        output_capture cap;
        tlc_lines = c.src;
        tlc_reset("");
        tlc_next_token();
        EXPECT_THROW(tlc_refill(), tlc_statement_failure);
        EXPECT_EQ(cap.text(), "unexpected end of line\n");
    }
}

TEST(TlLexer, LiteralPools)
{
    tlc_literals_clear();
    EXPECT_EQ(tlc_add_real_literal(1.5), 0);
    // A missing value is matched like an ordinary number, so adding it again gives index 1 and no
    // new entry.
    EXPECT_EQ(tlc_add_real_literal(MV_SYS), 1);
    EXPECT_EQ(tlc_add_real_literal(1.5), 0);
    EXPECT_EQ(tlc_add_real_literal(MV_SYS), 1);
    for (int i = 2; i < TLC_MAX_REALS; ++i) tlc_add_real_literal(1000.0 + i);
    // The pool is full now, but a value already in it is still found; just a new value, such as
    // -1, fails.
    EXPECT_EQ(tlc_add_real_literal(1.5), 0);
    {
        output_capture cap;
        EXPECT_THROW(tlc_add_real_literal(-1), tlc_compile_failure);
        EXPECT_EQ(cap.text(), "no room to add more double literals\n");
    }

    std::string a = "abc";
    EXPECT_EQ(tlc_add_string_literal(a), 0);
    // Storing a new text takes it out of the caller's string, which is left empty.
    EXPECT_TRUE(a.empty());
    std::string again = "abc";
    EXPECT_EQ(tlc_add_string_literal(again), 0);
    EXPECT_EQ(again, "abc");  // an equal text stays with its token
    // Index 0 is taken by "abc", so these distinct texts fill the pool exactly and the next new
    // one has no place.
    for (int i = 1; i < TLC_MAX_STRINGS; ++i) {
        std::string s = "s" + std::to_string(i);
        EXPECT_EQ(tlc_add_string_literal(s), i);
    }
    EXPECT_STREQ(tlc_string_at(0), "abc");
    std::string last = "one too many";
    output_capture cap;
    EXPECT_THROW(tlc_add_string_literal(last), tlc_compile_failure);
    EXPECT_EQ(cap.text(), "too many string literals\n");
    // The pools are global; clearing them keeps the full tables from reaching later tests.
    tlc_literals_clear();
}

}  // namespace

/*
 * Checks the tokenizer that walks a cursor over a text it does not copy. tok_next puts each token
 * in the cursor's own buffer, tok_next_into in one supplied by the caller, and an empty token
 * means the end. Pushed-back text is delivered before the cursor moves on, and tok_unget undoes
 * the last read, whether it came from the text or from a push-back. Tables of cases run through
 * tokens and tokens_into, which gather all tokens for one comparison; the other tests look at
 * positions, limits and the scanners for brackets and quotes.
 */
#include "core/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/memory.h"
#include "support/output_capture.h"

namespace {

// Every token of text read with set, up to the empty token.
std::vector<std::string> tokens(const char* text, const char* set)
{
    tok_cursor c;
    tok_init(&c, text);
    std::vector<std::string> out;
    // The bound ends the loop even if the cursor stops advancing.
    for (int guard = 0; guard < 100; ++guard) {
        const char* t = tok_next(&c, set);
        // An empty string in the text does not stop the loop, because it arrives as a lone opening
        // quote.
        if (!*t) break;
        // Copied, since the next read reuses the token buffer.
        out.emplace_back(t);
    }
    return out;
}

std::vector<std::string> tokens_into(const char* text, const char* set, int bind, int bind_all)
{
    tok_cursor c;
    tok_init(&c, text);
    // tok_next_into is given no size and takes macrolen as the limit, so the destination must have
    // that many bytes.
    std::vector<char> buf(static_cast<size_t>(macrolen));
    std::vector<std::string> out;
    for (int guard = 0; guard < 100; ++guard) {
        const char* t = tok_next_into(&c, buf.data(), set, bind, bind_all);
        if (!*t) break;
        out.emplace_back(t);
    }
    return out;
}

using V = std::vector<std::string>;

// One row: what is the label shown on failure, set the delimiters, and expected the tokens before
// the final empty one.
struct token_case {
    const char* what;
    const char* set;
    const char* text;
    V expected;
};

// A string token keeps its opening quote and loses the closing one, which lets a caller tell it
// from a word. A compound string likewise loses the back-quote in front and the closing pair,
// while nested pairs stay in the token. An operator and a directly following = form one token, as
// in "a<=b", but "<>" stays two. With the standard set, "-1.5e+3" gives four tokens, because both
// signs are delimiters; the value set leaves it whole.
const token_case token_cases[] = {
    {"two-char operators", tok_delims_std, "a==b", {"a", "==", "b"}},
    {"not-equal", tok_delims_std, "x!=1", {"x", "!=", "1"}},
    {"only = joins", tok_delims_std, "a<>b", {"a", "<", ">", "b"}},
    {"all joiners", tok_delims_std, "a<=b>=c~=d", {"a", "<=", "b", ">=", "c", "~=", "d"}},
    {"blank breaks an operator", tok_delims_std, "a ! = b", {"a", "!", "=", "b"}},
    {"= joins even when not in set", " !", "a!=b", {"a", "!=", "b"}},
    {"value set keeps a signed number", tok_delims_value, "-1.5e+3 x", {"-1.5e+3", "x"}},
    {"standard set splits it", tok_delims_std, "-1.5e+3", {"-", "1.5e", "+", "3"}},
    {"string keeps blanks", tok_delims_std, "say \"hello  world\" now", {"say", "\"hello  world", "now"}},
    {"unterminated string", tok_delims_std, "a \"open string", {"a", "\"open string"}},
    {"empty string", tok_delims_std, "\"\"x", {"\"", "x"}},
    {"compound string", tok_delims_std, "`\"it's \"fine\"\"' z", {"\"it's \"fine\"", "z"}},
    {"nested compound", tok_delims_std, "`\"a `\"b\"' c\"' d", {"\"a `\"b\"' c", "d"}},
    {"unterminated compound", tok_delims_std, "`\"a `\"b\"' c", {"\"a `\"b\"' c"}},
    {"tab is not a blank", tok_delims_std, "a\tb c", {"a\tb", "c"}},
    {"leading tab starts a word", tok_delims_std, "\ta \tb", {"\ta", "\tb"}},
    {"blanks only", tok_delims_std, "   ", {}},
    {"empty set runs to the end", "", "  abc def, ghi", {"abc def, ghi"}},
    {"strings whatever the set", "", "\"a b\" c d", {"\"a b", "c d"}},
    {"blank set", " ", "a,b  c", {"a,b", "c"}},
    {"quote ends a word in std", tok_delims_std, "a\"b c\"", {"a", "\"b c"}},
    {"word set keeps paths", tok_delims_word, "C:\\dir/my.file~1:x, replace",
     {"C:\\dir/my.file~1:x", ",", "replace"}},
    {"back-quote alone is a delimiter", tok_delims_std, "a`b", {"a", "`", "b"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// token_case.
void PrintTo(const token_case& k, std::ostream* os) { *os << k.what; }

class TokNext : public ::testing::TestWithParam<token_case> {};

TEST_P(TokNext, ReadsTokens)
{
    const token_case& tc = GetParam();
    EXPECT_EQ(tokens(tc.text, tc.set), tc.expected) << tc.what;
}

// The prefix registers these cases as Table/TokNext, apart from the plain TEST(TokNext, ...) cases
// below. In one suite the two would clash, since their fixture classes differ.
INSTANTIATE_TEST_SUITE_P(Table, TokNext, ::testing::ValuesIn(token_cases));

TEST(TokSets, ValueSetIsStandardWithoutSigns)
{
    // Built in the order of the standard set, so the value set must match in order as well as in
    // content.
    std::string expected;
    for (const char* p = tok_delims_std; *p; ++p)
        if (*p != '-' && *p != '+') expected += *p;
    EXPECT_EQ(std::string(tok_delims_value), expected);
    // The fixed lengths make any delimiter added or dropped show up here.
    EXPECT_EQ(strlen(tok_delims_std), 31u);
    EXPECT_EQ(strlen(tok_delims_word), 16u);
}

TEST(TokNext, EveryStandardDelimiterIsOneToken)
{
    // Each member of the set comes back alone between two words (quotes
    // excluded: they start strings).
    for (const char* p = tok_delims_std; *p; ++p) {
        // A blank separates tokens without being one.
        if (*p == ' ' || *p == '"') continue;
        std::string text = std::string("a") + *p + "b";
        V got = tokens(text.c_str(), tok_delims_std);
        // Must stop on a wrong count, because the next line indexes the result.
        ASSERT_EQ(got.size(), 3u) << "delimiter " << *p;
        EXPECT_EQ(got[1], std::string(1, *p));
    }
}

TEST(TokNext, LongWordIsSplitAtTheLimit)
{
    std::string text(6000, 'w');
    tok_cursor c;
    tok_init(&c, text.c_str());
    EXPECT_EQ(strlen(tok_next(&c, tok_delims_std)), static_cast<size_t>(TOK_MAX));
    // The cut loses nothing: the rest starts right after the last byte delivered, and its 709
    // characters form the next token.
    EXPECT_EQ(tok_rest(&c), text.c_str() + TOK_MAX);
    EXPECT_EQ(strlen(tok_next(&c, tok_delims_std)), 709u);
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "");
}

TEST(TokNext, LongStringContinuesAsText)
{
    // The quote counts toward the limit; the rest of the string is then read
    // as an ordinary word, up to the closing quote (a delimiter).
    std::string text = "\"" + std::string(6000, 's') + "\" x";
    tok_cursor c;
    tok_init(&c, text.c_str());
    const char* t = tok_next(&c, tok_delims_std);
    EXPECT_EQ(t[0], '"');
    EXPECT_EQ(strlen(t), static_cast<size_t>(TOK_MAX));
    // The first token held the quote and TOK_MAX - 1 of the letters, so the others are still to
    // come.
    EXPECT_EQ(strlen(tok_next(&c, tok_delims_std)), 6000u - (TOK_MAX - 1));
}

// Here the quote and the letters make exactly TOK_MAX characters. The closing quote must still be
// consumed; otherwise the next token would be a new string starting at it, not x.
TEST(TokNext, StringFillingTheBufferExactlyIsClosed)
{
    std::string text = "\"" + std::string(TOK_MAX - 1, 's') + "\" x";
    tok_cursor c;
    tok_init(&c, text.c_str());
    EXPECT_EQ(strlen(tok_next(&c, tok_delims_std)), static_cast<size_t>(TOK_MAX));
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "x");
}

TEST(TokNext, EndOfTextLeavesStartOnTheEnd)
{
    tok_cursor c;
    const char* text = "a   ";
    tok_init(&c, text);
    // Null until something has been read.
    EXPECT_EQ(tok_last_start(&c), nullptr);
    tok_next(&c, tok_delims_std);
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "");
    // The trailing blanks are skipped even though no token follows, so start and position both
    // land on the terminator at offset 4.
    EXPECT_EQ(tok_last_start(&c), text + 4);
    EXPECT_EQ(tok_rest(&c), text + 4);
}

TEST(TokUnget, RewindsToTheTokenOnce)
{
    const char* text = "  foo  bar";
    tok_cursor c;
    tok_init(&c, text);
    tok_next(&c, tok_delims_std);
    tok_next(&c, tok_delims_std);  // bar
    tok_unget(&c);
    // Goes back to the b at offset 7, not to the blanks before it. The start is cleared as well,
    // which makes a second unget do nothing.
    EXPECT_EQ(tok_rest(&c), text + 7);
    EXPECT_EQ(tok_last_start(&c), nullptr);
    tok_unget(&c);  // second unget without a read: nothing
    EXPECT_EQ(tok_rest(&c), text + 7);
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "bar");
}

// A pushed-back token does not come from the text, so ungetting it must not move the position.
// Rewinding to the start still recorded for x would deliver x a second time.
TEST(TokUnget, AfterRedeliveryRearmsThePushBack)
{
    const char* text = "x y";
    tok_cursor c;
    tok_init(&c, text);
    tok_next(&c, tok_delims_std);  // x: start is set
    tok_push_text(&c, "if");
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "if");
    EXPECT_EQ(c.redelivered, 1);
    EXPECT_EQ(tok_rest(&c), text + 1);
    tok_unget(&c);  // re-arms the push-back; pos stays after x
    EXPECT_EQ(tok_rest(&c), text + 1);
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "if");
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "y");
    // Reading y from the text ends the redelivery, so an unget from here would rewind again.
    EXPECT_EQ(c.redelivered, 0);
}

TEST(TokPushText, OwnBufferAndOverlongText)
{
    tok_cursor c;
    tok_init(&c, "rest");
    tok_next(&c, tok_delims_std);
    // Source and destination are the same memory here, and the text must survive that.
    tok_push_text(&c, c.token);  // the buffer itself: delivered again as is
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "rest");

    // Pushed text is held to the same limit as a token that is read, so the 50 extra characters
    // are dropped.
    std::string big(TOK_MAX + 50, 'q');
    tok_push_text(&c, big.c_str());
    EXPECT_EQ(strlen(tok_next(&c, tok_delims_std)), static_cast<size_t>(TOK_MAX));
}

TEST(TokState, SaveAndRestore)
{
    const char* text = "a b c";
    tok_cursor c;
    tok_init(&c, text);
    tok_next(&c, tok_delims_std);
    tok_state saved;
    tok_state_save(&c, &saved);
    tok_next(&c, tok_delims_std);
    // Pushed after the save, so the restore has to discard it along with the later read.
    tok_push_text(&c, "zz");
    // The cursor comes first here, while tok_restore_full takes the saved copy first.
    tok_state_restore(&c, &saved);
    EXPECT_EQ(c.pushed_back, 0);
    EXPECT_EQ(c.redelivered, 0);
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "b");

    tok_cursor copy;
    tok_save_full(&c, &copy);
    tok_next(&c, tok_delims_std);
    tok_restore_full(&copy, &c);
    // The full copy brings back the token text too, not just the position.
    EXPECT_STREQ(c.token, "b");
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "c");
}

// tok_skip_blanks only returns the address of the first nonblank, which is why pos is then set by
// hand. tok_skip_char and tok_skip_white move the cursor, as the peeks after them show.
// tok_skip_white passes tabs as well as blanks: from offset 6 it reaches the z at 10.
TEST(TokSkip, Helpers)
{
    tok_cursor c;
    const char* text = "  xxxy \t \tz";
    tok_init(&c, text);
    EXPECT_EQ(tok_peek(&c), ' ');
    EXPECT_EQ(tok_skip_blanks(&c), text + 2);
    EXPECT_EQ(tok_rest(&c), text);  // not moved
    c.pos = text + 2;
    EXPECT_EQ(tok_skip_char(&c, 'x'), text + 5);
    EXPECT_EQ(tok_peek(&c), 'y');
    c.pos = text + 6;
    EXPECT_EQ(tok_skip_white(&c), text + 10);
    EXPECT_EQ(tok_peek(&c), 'z');
}

struct word_case {
    const char* text;
    int32_t rc;
    const char* word;
};

// A word may be a path or a quoted name, and quotes are stripped: "my file.dta" arrives without
// them. A delimiter or an empty word gives 7197, and dest still receives what was read, so "," can
// be reported.
const word_case word_cases[] = {
    {"c:/data/auto.dta, replace", 0, "c:/data/auto.dta"},
    {"  \"my file.dta\" rest", 0, "my file.dta"},
    {"`\"odd\"name\"' x", 0, "odd\"name"},
    {", replace", 7197, ","},
    {") x", 7197, ")"},
    {"", 7197, ""},
    {"\"\" x", 7197, ""},
};

TEST(TokGetWord, Table)
{
    for (const word_case& wc : word_cases) {
        tok_cursor c;
        tok_init(&c, wc.text);
        char dest[5300];
        EXPECT_EQ(tok_get_word(&c, dest), wc.rc) << wc.text;
        EXPECT_STREQ(dest, wc.word) << wc.text;
    }
}

// The cut depends on the destination. A separate buffer gets at most 5286 characters of a plain
// word, while the cursor's own token buffer keeps 5287. A quoted name in that buffer is shifted
// down over its opening quote, so it begins with 'g' and has 5286.
TEST(TokGetWord, CutsLongWords)
{
    std::string text(6000, 'f');
    tok_cursor c;
    tok_init(&c, text.c_str());
    char dest[5300];
    EXPECT_EQ(tok_get_word(&c, dest), 0);
    EXPECT_EQ(strlen(dest), 5286u);

    tok_init(&c, text.c_str());
    EXPECT_EQ(tok_get_word(&c, c.token), 0);
    EXPECT_EQ(strlen(c.token), 5287u);

    std::string quoted = "\"" + std::string(6000, 'g') + "\"";
    tok_init(&c, quoted.c_str());
    EXPECT_EQ(tok_get_word(&c, c.token), 0);
    EXPECT_EQ(strlen(c.token), 5286u);
    EXPECT_EQ(c.token[0], 'g');
}

// Reads one token and compares all of it, so "==" does not match '='. The character '\0' stands
// for the end of the text, which trailing blanks do not hide.
TEST(TokExpect, MatchesOneCharacterOrTheEnd)
{
    output_capture cap;
    struct {
        const char* text;
        char ch;
        int32_t rc;
    } cases[] = {
        {" ( x", '(', 0},   {"x", '(', 198}, {"==", '=', 198}, {"", '(', 198},
        {"   ", '\0', 0},    {"abc", '\0', 198},
    };
    for (auto& k : cases) {
        tok_cursor c;
        tok_init(&c, k.text);
        EXPECT_EQ(tok_expect(&c, k.ch), k.rc) << k.text;
    }
}

// The caller prints the message and polls for Break; the tokenizer does
// neither.
TEST(TokExpect, PrintsNothingAndLeavesBreakToTheCaller)
{
    output_capture cap;
    const int32_t saved_break = break_flag;
    poll_counter = 0;
    // Raises the flag as if Break were pending; an attempt to poll would then show in
    // poll_counter.
    break_flag = 1;
    tok_cursor c;
    tok_init(&c, ",");
    EXPECT_EQ(tok_expect(&c, ','), 0);
    tok_init(&c, "x");
    EXPECT_EQ(tok_expect(&c, ','), 198);
    EXPECT_EQ(poll_counter, 0);
    EXPECT_EQ(cap.text(), "");
    // The flag is global, so it is put back for the tests that follow.
    break_flag = saved_break;
}

// As token_case, with the two switches: bind keeps bracketed groups together, and bind_all extends
// that to braces.
struct into_case {
    const char* what;
    const char* set;
    int bind, bind_all;
    const char* text;
    V expected;
};

// With bind on, blanks inside ( ) or [ ] do not end a word until the depth is back at 0. In "x[1
// (2] y) z" the depth goes 1, 2, 1, 0, so the word ends after the ")" whatever the kinds. A
// bracket that is in the set stays a delimiter and binds nothing. A quote inside a word protects
// its blanks and is kept on both sides, unless the quote is in the set; a string at the start
// takes the same form as from tok_next.
const into_case into_cases[] = {
    {"no binding", " ", 0, 0, "f(a, b) c", {"f(a,", "b)", "c"}},
    {"bound call", " ", 1, 0, "f(a, b) c", {"f(a, b)", "c"}},
    {"group starts the word", " ", 1, 0, "(a b)c d", {"(a b)c", "d"}},
    {"kinds are not matched", " ", 1, 0, "x[1 (2] y) z", {"x[1 (2] y)", "z"}},
    {"braces only with all", " ", 1, 0, "{a b} c", {"{a", "b}", "c"}},
    {"braces bound with all", " ", 1, 1, "g{a (b} c) d", {"g{a (b} c)", "d"}},
    {"bracket in set is a delimiter", " (", 1, 0, "f(a b)", {"f", "(", "a", "b)"}},
    {"string inside a bound group", " ", 1, 0, "f(\")\" x) y", {"f(\")\" x)", "y"}},
    {"unbalanced runs to the end", " ", 1, 0, "f(a b", {"f(a b"}},
    {"string inside a word", " ", 0, 0, "a\"b c\"d e", {"a\"b c\"d", "e"}},
    {"compound inside a word", " ", 0, 0, "a`\"x \"y\"'z w", {"a`\"x \"y\"'z", "w"}},
    {"quote in set ends the word", " \"", 0, 0, "a\"b c\"", {"a", "\"b c"}},
    {"leading string in token form", " ", 0, 0, "\"a b\" c", {"\"a b", "c"}},
    {"operators as in tok_next", tok_delims_std, 0, 0, "a<=b", {"a", "<=", "b"}},
};

void PrintTo(const into_case& k, std::ostream* os) { *os << k.what; }

class TokNextInto : public ::testing::TestWithParam<into_case> {};

TEST_P(TokNextInto, ReadsIntoTheDestination)
{
    const into_case& tc = GetParam();
    EXPECT_EQ(tokens_into(tc.text, tc.set, tc.bind, tc.bind_all), tc.expected) << tc.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TokNextInto, ::testing::ValuesIn(into_cases));

TEST(TokNextInto, PushBackAndUnget)
{
    const char* text = "f(a b) c";
    tok_cursor c;
    tok_init(&c, text);
    std::vector<char> buf(static_cast<size_t>(macrolen));
    tok_push_text(&c, "if");
    // Pushed text is delivered into the caller's buffer, ahead of the cursor's text.
    EXPECT_STREQ(tok_next_into(&c, buf.data(), " ", 1, 0), "if");
    EXPECT_EQ(c.pushed_back, 0);
    EXPECT_EQ(c.redelivered, 1);
    EXPECT_STREQ(tok_next_into(&c, buf.data(), " ", 1, 0), "f(a b)");
    tok_unget(&c);
    // The last read came from the text, so unget rewinds to its start and does not re-arm "if".
    EXPECT_EQ(tok_rest(&c), text);
    EXPECT_STREQ(c.token, "if");  // the cursor's own buffer is not used
}

TEST(TokNextInto, CutsOneByteShortOfMacrolen)
{
    int32_t saved = macrolen;
    // A global limit, lowered so that short texts reach it; the other tests size their buffers by
    // it, hence the restore at the end.
    macrolen = 10;
    std::vector<char> buf(10);
    tok_cursor c;
    tok_init(&c, "abcdefghijklmnopqrst f(1 2 3 4 5 6 7 8)");
    // Nine characters and the terminator fill the ten bytes. The 20 letters therefore come as 9, 9
    // and 2, each read continuing where the last was cut.
    EXPECT_STREQ(tok_next_into(&c, buf.data(), " ", 1, 0), "abcdefghi");
    EXPECT_STREQ(tok_next_into(&c, buf.data(), " ", 1, 0), "jklmnopqr");
    EXPECT_STREQ(tok_next_into(&c, buf.data(), " ", 1, 0), "st");
    EXPECT_STREQ(tok_next_into(&c, buf.data(), " ", 1, 0), "f(1 2 3 4");  // a group is cut too
    macrolen = saved;
}

struct scan_case {
    const char* text;
    long end;  // offset of the result; -1: end of text
    int open;
};

TEST(TokScanners, BracketEnd)
{
    const scan_case cases[] = {
        {"(a[1)] x", 6, 0},        // kinds are not matched: only the depth counts
        {"(a \")\" b) c", 9, 0},   // a string hides its bracket
        {"(a `\")\"' b) c", 11, 0},
        {"(a (b) c", -1, 1},
        {"(a \") b", -1, 1},       // string left open
    };
    for (const scan_case& k : cases) {
        // Set to -1 so that a scanner that leaves it untouched fails.
        int open = -1;
        // The result points just past the closing bracket: in "(a[1)] x" depth 0 comes at offset
        // 5, giving 6. If the bracket or a string stays open, it is the end of the text and open
        // is 1.
        const char* r = tok_bracket_end(k.text, &open, 0);
        long expected = k.end < 0 ? static_cast<long>(strlen(k.text)) : k.end;
        EXPECT_EQ(r - k.text, expected) << k.text;
        EXPECT_EQ(open, k.open) << k.text;
    }
    int open = -1;
    const char* t = "{a(b}c)} x";
    EXPECT_EQ(tok_bracket_end(t, &open, 1) - t, 7);  // { ( } ) : depth 0 at the )
    EXPECT_EQ(open, 0);
    // Without braces the inner ( ) pair does not end the scan.
    EXPECT_EQ(tok_bracket_end(t, &open, 0) - t, static_cast<long>(strlen(t)));  // braces ignored
    EXPECT_EQ(open, 1);
}

// Both scanners start on the opening mark and return the place after the closing one, or the end
// of the text with the flag at 1. Compound quotes nest: in c the first closing pair belongs to the
// inner string, and the outer one ends at offset 11. In c2 that single pair closes only the inner
// string.
TEST(TokScanners, QuoteAndCompoundEnd)
{
    int flag = -1;
    const char* q = "\"abc\"d";
    EXPECT_EQ(tok_quote_end(q, &flag), q + 5);
    EXPECT_EQ(flag, 0);
    const char* q2 = "\"abc";
    EXPECT_EQ(tok_quote_end(q2, &flag), q2 + 4);
    EXPECT_EQ(flag, 1);

    const char* c = "`\"a`\"b\"'c\"'d";
    EXPECT_EQ(tok_compound_end(c, &flag), c + 11);
    EXPECT_EQ(flag, 0);
    const char* c2 = "`\"a`\"b\"'";
    EXPECT_EQ(tok_compound_end(c2, &flag), c2 + strlen(c2));
    EXPECT_EQ(flag, 1);
}

// On success cs and ce bound the contents without the outer quotes, and af points after the
// closing mark. Nothing is copied; the pointers lead into the text itself.
TEST(TokQuotedSpan, Text)
{
    const char *cs, *ce, *af;
    tok_cursor c;
    tok_init(&c, "");

    const char* t = "  `\"a \"b\" `\"c\"' d\"' rest";
    ASSERT_EQ(tok_quoted_span(&c, t, &cs, &ce, &af), 0);
    EXPECT_EQ(std::string(cs, ce), "a \"b\" `\"c\"' d");
    EXPECT_STREQ(af, " rest");

    const char* s = "\"ab\"x";
    ASSERT_EQ(tok_quoted_span(&c, s, &cs, &ce, &af), 0);
    EXPECT_EQ(cs, s + 1);
    EXPECT_EQ(ce, s + 3);
    EXPECT_EQ(af, s + 4);

    // A bare word, an unclosed string and an empty text all give 1, with the three pointers set to
    // null.
    for (const char* bad : {"abc", "\"open", "`\"open", ""}) {
        EXPECT_EQ(tok_quoted_span(&c, bad, &cs, &ce, &af), 1) << bad;
        EXPECT_EQ(cs, nullptr);
        EXPECT_EQ(ce, nullptr);
        EXPECT_EQ(af, nullptr);
    }
}

// A null text means the string at the start of the last token. The span is found in the source
// text, so all 8000 characters are there although the token buffer holds only TOK_MAX. The cursor
// moves past the string and its start is cleared, so the second part of the split string is never
// read as a word.
TEST(TokQuotedSpan, CursorTakesAStringBeyondTheBuffer)
{
    std::string text = "x \"" + std::string(8000, 'L') + "\" tail";
    tok_cursor c;
    tok_init(&c, text.c_str());
    const char *cs, *ce, *af;
    EXPECT_EQ(tok_quoted_span(&c, nullptr, &cs, &ce, &af), 1);  // nothing read yet

    tok_next(&c, tok_delims_std);
    tok_next(&c, tok_delims_std);  // the string, split at the buffer
    ASSERT_EQ(tok_quoted_span(&c, nullptr, &cs, &ce, &af), 0);
    EXPECT_EQ(ce - cs, 8000);
    EXPECT_EQ(tok_rest(&c), af);
    EXPECT_EQ(tok_last_start(&c), nullptr);
    EXPECT_STREQ(tok_next(&c, tok_delims_std), "tail");
}

struct abbrev_case {
    const char* word;
    const char* name;
    int min;
    bool exact, nocase;
};

// A word matches when it is a prefix of the name and has at least min characters: "reg" fits
// "regress" with 3, "re" does not. An empty word matches only an empty name, even with a minimum
// of 0. The last two columns differ just where letter case does.
TEST(TokAbbrev, Table)
{
    const abbrev_case cases[] = {
        {"reg", "regress", 3, true, true},
        {"re", "regress", 3, false, false},       // shorter than the minimum
        {"regress", "regress", 7, true, true},
        {"regressx", "regress", 3, false, false},  // longer than the name
        {"rgs", "regress", 1, false, false},       // not a prefix
        {"Reg", "regress", 3, false, true},
        {"REG", "reGRESS", 3, false, true},
        {"q", "quietly", 1, true, true},
        {"", "", 0, true, true},
        {"", "a", 0, false, false},
        {"a", "", 0, false, false},
    };
    for (const abbrev_case& k : cases) {
        EXPECT_EQ(tok_abbrev_match(k.word, k.name, k.min), k.exact) << k.word << " / " << k.name;
        EXPECT_EQ(tok_abbrev_match_nocase(k.word, k.name, k.min), k.nocase) << k.word << " / " << k.name;
    }
}

}  // namespace

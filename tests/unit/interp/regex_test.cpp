#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/events.h"
#include "data/strl.h"
#include "interp/expr/expr_ops_regex.h"
#include "interp/text/regex.h"

namespace {

// The slots a match recorded, "-" for an unset one, "|" between them.
std::string slots(const regex_prog* p)
{
    std::string r;
    for (int k = 0; k < REGEX_NSUB; ++k) {
        if (k) r += '|';
        r += p->startp[k] ? std::string(p->startp[k], static_cast<size_t>(p->endp[k] - p->startp[k])) : "-";
    }
    return r;
}

// Both matchers must give the same answer and slots, whichever the size of
// the work would choose.
TEST(Regex, BothMatchersAgree)
{
    const struct {
        const char* pattern;
        const char* subject;
        int match;
        const char* slots;  // the first three slots
    } cases[] = {
        {"(a|ab)(c|bcd)", "abc", 1, "abc|ab|c"},
        {"(a*)(a)", "aaa", 1, "aaa|aa|a"},
        {"(.)*", "abc", 1, "abc|c|-"},
        {"(a|(b))*", "ba", 1, "ba|a|b"},
        {"a(b)?c", "ac", 1, "ac|-|-"},
        {"x(a|b)+y", "zxababy", 1, "xababy|b|-"},
        {"^ab", "xab", 0, "-|-|-"},
        {"b$", "abc", 0, "-|-|-"},
        {"", "abc", 1, "|-|-"},
        {"[^a-c]+", "abcxyzab", 1, "xyz|-|-"},
        {"(ab|a)(bc|c)?", "abc", 1, "abc|ab|c"},
        {"(a+|b)*c", "aabac", 1, "aabac|a|-"},
    };
    for (const auto& c : cases) {
        regex_prog* p = ovregcomp(c.pattern);
        ASSERT_NE(p, nullptr) << c.pattern;
        const auto len = static_cast<int64_t>(strlen(c.subject));
        for (int matcher = 1; matcher <= 2; ++matcher) {
            EXPECT_EQ(ovregexec_with(p, c.subject, len, matcher), c.match) << c.pattern << " matcher " << matcher;
            EXPECT_EQ(slots(p).substr(0, strlen(c.slots)), c.slots) << c.pattern << " matcher " << matcher;
        }
        ovregfree(p);
    }
}

TEST(Regex, StartInformation)
{
    regex_prog* p = ovregcomp("abc*d");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->regstart, 'a');
    EXPECT_EQ(p->reganch, 0);
    ovregfree(p);
    p = ovregcomp("^x");
    EXPECT_EQ(p->reganch, 1);
    ovregfree(p);
    // A pattern that may start anywhere keeps its longest literal.
    p = ovregcomp(".*ab.cdef");
    ASSERT_NE(p->regmust, nullptr);
    EXPECT_EQ(std::string(p->regmust, static_cast<size_t>(p->regmlen)), "cdef");
    ovregfree(p);
    p = ovregcomp("ab|cd");
    EXPECT_EQ(p->regstart, 0);
    EXPECT_EQ(p->regmust, nullptr);
    ovregfree(p);
}

// Break stops a long match: no match is reported and nothing crashes.
TEST(Regex, BreakStopsLongMatches)
{
    const std::string subject = std::string(1 << 20, 'a');
    regex_prog* p = ovregcomp("(a|aa)*b");
    ASSERT_NE(p, nullptr);
    const int32_t saved = break_flag;
    for (int matcher = 1; matcher <= 2; ++matcher) {
        break_flag = 1;
        EXPECT_EQ(ovregexec_with(p, subject.data(), static_cast<int64_t>(subject.size()), matcher), 0);
        EXPECT_EQ(p->startp[0], nullptr);
    }
    break_flag = 1;
    const std::string pattern = "*a*a*a*a*a*a*a*a*?b";
    EXPECT_EQ(expr_wildcard_match(subject.data(), static_cast<int>(subject.size()), pattern.data(),
                                  static_cast<int>(pattern.size())),
              0);
    break_flag = saved;
    ovregfree(p);
}

// ? takes a whole character from where it stands, but a * may stop inside
// one, and the pieces after it are single bytes: the search must try those
// positions too.
TEST(Wildcard, StarsStopInsideCharacters)
{
    const struct {
        std::string s, p;
        int match;
    } cases[] = {
        {"\xE2\x82\xAC", "*?*\xAC", 1},
        {"\xE2\x82\xAC", "*??", 1},
        {"\xE2\x82\xAC", "???", 0},
        {"\xE2\x82\xAC", "?", 1},
        {"x\xC3\xA9y", "x?y", 1},
        {"x\xC3y", "x?y", 1},
        {std::string("a\0b", 3), "a?b", 1},
        {std::string("a\0b", 3), std::string("a\0b", 3), 1},
        {std::string("a\0c", 3), "a*", 1},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.s.size()), m = static_cast<int>(c.p.size());
        EXPECT_EQ(expr_wildcard_match(c.s.data(), n, c.p.data(), m), c.match) << c.p;
    }
}

class RegexState : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!strl_igso_empty) ASSERT_EQ(strl_store_init() || strl_pool_init(1) || strl_empty_init(), 0);
    }
    static strl_gso* text(const char* t) { return strl_gso_new(STRL_TEXT, static_cast<int64_t>(strlen(t)) + 1, t); }
    static double regexm(const char* s, const char* re)
    {
        strl_gso* a = text(s);
        strl_gso* b = text(re);
        const double r = expr_regexm(a, b);
        strl_gso_release(a);
        strl_gso_release(b);
        return r;
    }
};

// The queries without strings count the recorded slots and measure the
// longest; a match recorded by regexr is not theirs to read.
TEST_F(RegexState, SlotQueries)
{
    ASSERT_EQ(regexm("abcdefghij", "(a)(b)(c)(d)(e)(f)(g)(h)(i)"), 1.0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -101), 10.0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -110), 9.0);
    ASSERT_EQ(regexm("xac", "a(b)?(c)"), 1.0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -101), 1.0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -110), 2.0);
    ASSERT_EQ(regexm("xyz", "a"), 0.0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -101), 0.0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -110), 0.0);
    ASSERT_EQ(regexm("abc", "b"), 1.0);
    strl_gso* s = text("abc");
    strl_gso* re = text("c");
    strl_gso* repl = text("");
    int32_t rc = -1;
    strl_gso* r = expr_regexr(s, re, repl, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(expr_regex_core(nullptr, nullptr, nullptr, -101), 0.0);
    for (strl_gso* v : {s, re, repl, r}) strl_gso_release(v);
}

}  // namespace

/*
 * Runs str_contains over a table of texts and patterns: it returns 1 for a case-sensitive
 * substring and 0 otherwise, and an empty pattern is found in "abc".
 */
#include "core/str_search.h"

#include <gtest/gtest.h>

namespace {

TEST(StrContains, FindsWholePatternsOnly)
{
    struct Case {
        const char* text;
        const char* pattern;
        int want;
    } cases[] = {
        {"regress", "gre", 1}, {"regress", "ress", 1}, {"regress", "regress", 1}, {"regress", "regressx", 0},
        {"aab", "ab", 1},      {"abab", "abb", 0},     {"", "a", 0},              {"abc", "", 1},
        {"abc", "C", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(str_contains(c.text, c.pattern), c.want) << c.text << " / " << c.pattern;
}

}  // namespace

/*
 * Checks how text becomes a list of integers, on two routes. Text with ranges is compared with the
 * expected values or return code, while text without a minus sign is followed into the number-list
 * hook, where fake_reader records its arguments and returns a chosen answer. That test replaces an
 * entry of the global num_hooks and has to put it back for the tests after it.
 */
#include "numeric/intlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numeric/hooks.h"
#include "support/output_capture.h"

namespace {

struct Case {
    const char* text;
    int32_t rc;
    std::vector<int32_t> want;
};

std::vector<int32_t> ints(int32_t from, int32_t to)
{
    std::vector<int32_t> v;
    for (int32_t i = from; i <= to; ++i) v.push_back(i);
    return v;
}

TEST(NumParseIntlist, RangesCommasAndBounds)
{
    // The limit of 2000 holds for the values and for their count, and repeats count too: "1-1999
    // 7" yields exactly 2000 values with 7 twice, and one more number makes it fail.
    const Case cases[] = {
        {"3-5, 7", 0, {3, 4, 5, 7}},
        {"3 -5", 198, {}},
        {"3 - 5", 198, {}},
        {"3- 5", 198, {}},
        {"5-5", 0, {5}},
        {"5-3", 198, {}},
        {"1 2,, 3-4", 198, {}},
        {"1,2-3", 0, {1, 2, 3}},
        {"  2-3 ,  9  ", 0, {2, 3, 9}},
        {"0-3", 198, {}},
        {"2001-2002", 198, {}},
        {"1999-2001", 198, {}},
        {"1-", 198, {}},
        {"x-3", 198, {}},
        {"1-2000", 0, ints(1, 2000)},
        {"7 1-2000", 198, {}},
        {"1-1999 7", 0, [] { auto v = ints(1, 1999); v.push_back(7); return v; }()},
        {"1-1999 7 8", 198, {}},
    };
    output_capture cap;
    for (const Case& c : cases) {
        // The buffer has room for the longest list, and the -1 filling exposes a count larger than
        // the number of values really written, since no valid value is negative.
        std::vector<int32_t> values(NUM_INTLIST_MAX, -1);
        int32_t n = -1;
        int32_t rc = num_parse_intlist(nullptr, c.text, &n, values.data());
        EXPECT_EQ(rc, c.rc) << c.text;
        if (rc != 0) continue;
        values.resize(static_cast<size_t>(n));
        EXPECT_EQ(values, c.want) << c.text;
    }
    EXPECT_NE(cap.text().find("invalid syntax"), std::string::npos);
}

// A list without a minus sign goes whole to the number-list reader, with
// the same bounds; its count or its code comes back.
struct fake_reader {
    static inline std::string text;
    static inline int max_count, flags;
    static inline int32_t lo, hi, answer;
    static int32_t read(tok_cursor*, const char* t, int32_t* out, int, int maxc, int fl, int32_t l, int32_t h)
    {
        text = t;
        max_count = maxc;
        flags = fl;
        lo = l;
        hi = h;
        if (answer > 0)
            for (int32_t i = 0; i < answer; ++i) out[i] = 2 * i + 1;
        return answer;
    }
};

TEST(NumParseIntlist, ListsWithoutRangesGoToTheNumberListReader)
{
    // The checks below are EXPECT, which carry on after a failure, so the restore at the end is
    // still reached.
    auto saved = num_hooks;
    num_hooks.numlist_ints = fake_reader::read;
    std::vector<int32_t> values(NUM_INTLIST_MAX);
    int32_t n = -1;

    fake_reader::answer = 3;
    EXPECT_EQ(num_parse_intlist(nullptr, "1(2)5", &n, values.data()), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(values[2], 5);
    EXPECT_EQ(fake_reader::text, "1(2)5");
    EXPECT_EQ(fake_reader::max_count, NUM_INTLIST_MAX);
    EXPECT_EQ(fake_reader::flags, 24);
    EXPECT_EQ(fake_reader::lo, 1);
    EXPECT_EQ(fake_reader::hi, NUM_INTLIST_MAX);

    fake_reader::answer = 0;  // the empty list
    EXPECT_EQ(num_parse_intlist(nullptr, "   ", &n, values.data()), 0);
    EXPECT_EQ(n, 0);

    output_capture cap;
    fake_reader::answer = -125;
    EXPECT_EQ(num_parse_intlist(nullptr, "1 2 9999", &n, values.data()), 125);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(cap.text().empty());
    num_hooks = saved;
}

}  // namespace

// The r() results of the parts of a stripe element: numbered across all
// parts (factors, then continuous, then latent members), or plain.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/results.h"
#include "matrix/stripes/stripes.h"
#include "matrix/stripes/stripes_parts.h"
#include "matrix_fixture.h"

namespace {

// Each test parses an element text into a spec, posts one or more of its parts and reads the r()
// results back through macro() and scalar(), which turn a missing result into a marker value that
// can be compared.
class StripeParts : public Matrix {
protected:
    std::unique_ptr<ms_spec> spec(const char* text)
    {
        auto s = std::make_unique<ms_spec>();
        EXPECT_EQ(ms_parse_spec(nullptr, s.get(), text, MS_SYNTAX_LEVEL, 0, 0, 1), 0) << text;
        return s;
    }
    static std::string macro(const char* name)
    {
        const char* m = res_r_macro(name);
        return m ? m : "<none>";
    }
    // -99 marks a missing scalar, so it can't serve as an expected value.
    static double scalar(const char* name)
    {
        const double* v = res_r_scalar(name);
        return v ? *v : -99;
    }
};

TEST_F(StripeParts, InteractionPartsAreNumbered)
{
    auto s = spec("2b.a#c.x");
    res_r_clear();
    ASSERT_EQ(ms_post_part_factor(s.get(), 0, 0, 1), 0);
    // Index 0 counts among the continuous members alone; the one factor before it makes this part
    // number 2.
    ASSERT_EQ(ms_post_part_var(s.get(), 0, 0, 0, 1), 0);
    // base1 is a flag, not a level: 2b makes level 2 the base, giving base1 = 1 and level1 = 2.
    EXPECT_EQ(scalar("base1"), 1);
    EXPECT_EQ(scalar("level1"), 2);
    EXPECT_EQ(macro("op1"), "2b");
    EXPECT_EQ(macro("name1"), "a");
    EXPECT_EQ(macro("op2"), "c");
    EXPECT_EQ(macro("name2"), "x");
    EXPECT_EQ(macro("ts_op2"), "<none>");
}

// Plain keys; omitted marks, time-series operators and error terms.
TEST_F(StripeParts, SinglePartsUsePlainKeys)
{
    struct row {
        const char* text;
        int kind;  // 0 variable, 1 factor
        // Passed to the posting call rather than read from the text: plain "x" with omitted 1
        // yields op "o".
        int omitted, eflag;
        const char* op;
        const char* ts_op;
        const char* name;
    };
    const row rows[] = {
        {"L2.x", 0, 0, 0, "L2", "L2", "x"},
        {"x", 0, 1, 0, "o", "<none>", "x"},
        {"x", 0, 0, 1, "e", "<none>", "x"},
        {"x", 0, 0, 0, "<none>", "<none>", "x"},
        {"3.b", 1, 1, 0, "3o", "<none>", "b"},
        {"1bn.b", 1, 0, 0, "1bn", "<none>", "b"},
        {"4L.b", 1, 0, 0, "4L", "L", "b"},
    };
    for (const row& r : rows) {
        auto s = spec(r.text);
        // Without clearing, the ts_op "L2" of the first row would still be there when the second
        // expects none.
        res_r_clear();
        if (r.kind == 0) ASSERT_EQ(ms_post_part_var(s.get(), 0, r.omitted, r.eflag, 0), 0);
        else ASSERT_EQ(ms_post_part_factor(s.get(), 0, r.omitted, 0), 0);
        EXPECT_EQ(macro("op"), r.op) << r.text;
        EXPECT_EQ(macro("ts_op"), r.ts_op) << r.text;
        EXPECT_EQ(macro("name"), r.name) << r.text;
    }
}

// A latent member: its level variables in brackets, o and e in its op.
TEST_F(StripeParts, LatentPartsCarryTheirLevels)
{
    auto s = spec("1.a#c.x#M[id>school]");
    ASSERT_EQ(s->n_latent, 1);
    res_r_clear();
    // Only this part is posted, yet its keys end in 3: the number comes from the spec's one factor
    // and one continuous member, not from earlier calls.
    ASSERT_EQ(ms_post_part_latent(s.get(), 0, 1, 1), 0);
    EXPECT_EQ(macro("op3"), "o");
    EXPECT_EQ(macro("name3"), "M[id>school]");
}

}  // namespace

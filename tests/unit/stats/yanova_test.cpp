// The model record of the analysis of variance of a regression: terms and
// levels appended, error links, the classification of containing terms and
// the hypothesis of a term whose columns are all aliased.
#include "stats/anova/yanova.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/missing.h"
#include "stats/anova/aov_plist.h"

namespace {

struct rec_ptr {
    anova_yanova* m = anova_yanova_new(nullptr);
    rec_ptr() { anova_terms_reset(m); }
    ~rec_ptr() { anova_yanova_free(m); }
};

// Appends a term (dataset variables, joiners, continuous flags) and its
// levels; the term's offset.
int32_t add(anova_yanova* m, std::vector<int32_t> vars, std::vector<uint8_t> joins, std::vector<uint8_t> cont, bool err,
            const std::vector<std::vector<float>>& levels)
{
    EXPECT_EQ(anova_term_append(m, static_cast<int32_t>(vars.size()), vars.data(), joins.data(), cont.data(), err), 0);
    int32_t t = -1;
    for (int32_t u = yv_term_next(m, -1); u >= 0; u = yv_term_next(m, u)) t = u;
    for (const auto& l : levels) EXPECT_GT(anova_level_append(m, t, l.data()), 0);
    return t;
}

const float MISS = YANOVA_MISS_F;

TEST(Yanova, TermOfTwoMembersAndThreeLevelsPacksInto64Bytes)
{
    rec_ptr r;
    const int32_t t = add(r.m, {3, 5}, {1, 0}, {0, 0}, false, {{1, 1}, {1, 2}, {2, 1}});
    EXPECT_EQ(util_read_i32(r.m->terms + t), 64);
    EXPECT_EQ(util_plist_size(r.m->terms), 68);
    EXPECT_EQ(r.m->ncols, 3);
    EXPECT_EQ(yv_level_col(r.m, t, 2), 3);
    EXPECT_EQ(yv_level_int(r.m, t, 2, 0), 2);
    // A second term's levels take the next columns; the first term stays put.
    const int32_t u = add(r.m, {7}, {0}, {1}, false, {{MISS}});
    EXPECT_EQ(yv_level_col(r.m, u, 0), 4);
    EXPECT_EQ(yv_level_int(r.m, u, 0, 0), 0);
    EXPECT_EQ(r.m->varkind[2], 1);
    EXPECT_EQ(util_plist_size(r.m->terms), 68 + 14 + 4 + 8);
    uint8_t b[2];
    util_write_i16(b, 70000);
    EXPECT_EQ(util_read_i16(b), 4464);
}

TEST(Yanova, ErrorLinksPointAtTheNextErrorTerm)
{
    // a / b|a / c|b|a / : the final slash is undone by the builder.
    rec_ptr r;
    const int32_t a = add(r.m, {1}, {0}, {0}, false, {{1}});
    const int32_t ba = add(r.m, {2, 1}, {2, 0}, {0, 0}, true, {{1, 1}});
    const int32_t cba = add(r.m, {3, 2, 1}, {2, 2, 0}, {0, 0, 0}, true, {{1, 1, 1}});
    EXPECT_EQ(yv_term_link(r.m, a), 1);
    EXPECT_EQ(yv_term_link(r.m, ba), 2);
    EXPECT_EQ(yv_term_link(r.m, cba), -2);
    // a b / c / : both a and b are tested against c.
    rec_ptr s;
    const int32_t sa = add(s.m, {1}, {0}, {0}, false, {{1}});
    const int32_t sb = add(s.m, {2}, {0}, {0}, false, {{1}});
    add(s.m, {3}, {0}, {0}, true, {{1}});
    EXPECT_EQ(yv_term_link(s.m, sa), 2);
    EXPECT_EQ(yv_term_link(s.m, sb), 2);
}

TEST(Yanova, ContainingTermsAndAliasedHypothesis)
{
    // a (2 levels), x continuous, a#x, b|a: a#x does not contain a, b|a does.
    rec_ptr r;
    add(r.m, {1}, {0}, {0}, false, {{1}, {2}});
    add(r.m, {1, 2}, {1, 0}, {0, 1}, false, {{1, MISS}, {2, MISS}});
    add(r.m, {3, 1}, {2, 0}, {0, 0}, false, {{1, 1}, {2, 1}});
    std::unique_ptr<yanova_termspec, void (*)(yanova_termspec*)> s(anova_termspec_new(r.m), anova_termspec_free);
    ASSERT_NE(s, nullptr);
    anova_termspec_from_term(r.m, yv_term_at(r.m, 0), s.get());
    std::vector<int32_t> tested, containing;
    ASSERT_EQ(anova_term_classify(r.m, *s, &tested, &containing), 0);
    EXPECT_EQ(tested, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(containing, (std::vector<int32_t>{4, 5}));

    // Every row of a's columns is zero in the basis and no term contains
    // b|a: no hypothesis, and no error.
    anova_mats x;
    x.k = 6;
    x.L.assign(36, 0.0);
    x.V.assign(36, 0.0);
    x.b.assign(6, 0.0);
    for (int32_t i = 2; i < 4; ++i) x.L[static_cast<size_t>(i) * 7] = 1;
    anova_termspec_from_term(r.m, yv_term_at(r.m, 0), s.get());
    std::vector<std::vector<double>> L;
    EXPECT_EQ(anova_term_hypothesis(r.m, *s, x, &L, nullptr), 0);
    EXPECT_TRUE(L.empty());
    double ss, F;
    int32_t df;
    EXPECT_EQ(anova_hypothesis_ss(L, x, 1.0, &ss, &F, &df), 0);
    EXPECT_EQ(ss, MV_SYS);
    EXPECT_EQ(df, 0);
}

}  // namespace

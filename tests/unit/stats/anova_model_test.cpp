// The anova model record's term walks, coefficient names and labels, the
// near-integer snap of design matrices, and the cells pass run on
// observations given as values.
#include "stats/anova/anova_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/missing.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/syntax/obs_values.h"
#include "interp/screen_fixture.h"
#include "stats/anova/anova10.h"

namespace {

// Appends a term of the variables vars (operators ops) with cells given as
// (design column, levels...).
void add_term(anova_model* m, int32_t* at, int16_t number, const std::vector<int16_t>& vars,
              const std::vector<uint8_t>& ops, const std::vector<std::vector<int16_t>>& cells)
{
    // A term is one packed byte record: length at 0, link at 4, number at 8, variable count at 10,
    // cell count at 11, then from 14 two bytes for each variable and one for each operator. Each
    // cell adds its two-byte design column and, for each variable, a two-byte level and a
    // four-byte float. With two variables and two cells that is 14 + 6 + 2 * 14 = 48 bytes.
    const auto k = static_cast<int32_t>(vars.size());
    const auto mc = static_cast<int16_t>(cells.size());
    const int32_t len = 14 + 3 * k + mc * (2 + 6 * k);
    uint8_t* t = m->terms + *at;
    // The four bytes past the record are zeroed too: they are the zero length that ends the list,
    // and the next term added overwrites them with its own length.
    std::memset(t, 0, static_cast<size_t>(len) + 4);
    std::memcpy(t, &len, 4);
    const int32_t link = -1;
    std::memcpy(t + 4, &link, 4);
    std::memcpy(t + 8, &number, 2);
    t[10] = static_cast<uint8_t>(k);
    std::memcpy(t + 11, &mc, 2);
    // The variable entries are indexes into the model's variable list and so into the names a test
    // passes. The operator byte says what joins variable j to the next: 1 prints as *, 2 as |, and
    // the last variable has 0.
    for (int32_t j = 0; j < k; ++j) {
        std::memcpy(t + 14 + 2 * j, &vars[static_cast<size_t>(j)], 2);
        t[14 + 2 * k + j] = ops[static_cast<size_t>(j)];
    }
    for (int16_t c = 0; c < mc; ++c) {
        uint8_t* cell = t + 14 + 3 * k + c * (2 + 6 * k);
        // Fields are copied bytewise because the packing leaves many of them at unaligned
        // addresses.
        std::memcpy(cell, &cells[static_cast<size_t>(c)][0], 2);
        for (int32_t j = 0; j < k; ++j) {
            std::memcpy(cell + 2 + 6 * j, &cells[static_cast<size_t>(c)][static_cast<size_t>(j) + 1], 2);
            // The level is stored twice, as the integer above and again as a float.
            const float v = cells[static_cast<size_t>(c)][static_cast<size_t>(j) + 1];
            std::memcpy(cell + 4 + 6 * j, &v, 4);
        }
    }
    *at += len;
    ++m->nterms;
}

// Owns the model, so it is freed even when a failed ASSERT returns early from a test.
struct model_ptr {
    anova_model* m = anova_model_new(nullptr);
    ~model_ptr() { anova_free(m); }
};

TEST(AnovaModel, EmptyListAndTermsFoundByNumber)
{
    model_ptr p;
    ASSERT_NE(p.m, nullptr);
    // An empty list still takes the four bytes of its closing zero length.
    EXPECT_EQ(anova_terms_size(p.m), 4);
    EXPECT_EQ(anova_term_next(p.m, -1), -1);
    // a*b typed before a: the main effect carries term number 0.
    int32_t at = 0;
    // The walks give byte offsets, not positions or term numbers: a*b takes 48 bytes from 0, so a
    // starts at 48, takes 33, and leaves at at 81.
    add_term(p.m, &at, 1, {0, 1}, {1, 0}, {{4, 1, 1}, {5, 2, 1}});
    add_term(p.m, &at, 0, {0}, {0}, {{2, 1}, {3, 2}});
    const int32_t second = anova_term_next(p.m, anova_term_next(p.m, -1));
    EXPECT_EQ(anova_term_by_number(p.m, 0), second);
    EXPECT_EQ(anova_term_by_number(p.m, 1), 0);
    EXPECT_EQ(anova_term_by_number(p.m, 2), -1);
    EXPECT_EQ(anova_terms_size(p.m), at + 4);
}

TEST(AnovaModel, CoefficientNamesAndLabels)
{
    model_ptr p;
    p.m->constant = 1;
    int32_t at = 0;
    add_term(p.m, &at, 0, {0}, {0}, {{2, 1}, {3, 2}, {4, 3}});
    add_term(p.m, &at, 1, {0, 1}, {1, 0}, {{5, 1, 1}, {6, 2, 1}});
    const std::vector<std::string> names = {"a", "b"};
    EXPECT_EQ(anova_coef_name(p.m, 0, names), "_cons");
    // With the constant on, coefficient i is the cell in design column i + 1: 2 is column 3, level
    // 2 of a, and 5 is column 6.
    EXPECT_EQ(anova_coef_name(p.m, 2, names), "a[2]");
    EXPECT_EQ(anova_coef_name(p.m, 5, names), "a[2]*b[1]");
    std::string l[3];
    anova_coef_label(p.m, 4, names, l);
    // The first coefficient of a term is headed by the term's name, with its levels on the second
    // line.
    EXPECT_EQ(l[0], "a*b");
    EXPECT_EQ(l[1], "        1  1");
    anova_coef_label(p.m, 5, names, l);
    // A later coefficient has only its levels. The array is reused, so the second line must be
    // cleared of what the call before left there.
    EXPECT_EQ(l[0], "        2  1");
    EXPECT_EQ(l[1], "");
    anova_coef_label(p.m, 1, names, l);
    EXPECT_EQ(l[0], "a");
    EXPECT_EQ(l[1], "           1");
    // Without the constant coefficient 0 is the first cell.
    p.m->constant = 0;
    EXPECT_EQ(anova_coef_name(p.m, 0, names), "a[1]");
}

TEST(AnovaModel, TermLabelsWrapAtTheWidth)
{
    model_ptr p;
    int32_t at = 0;
    add_term(p.m, &at, 0, {0, 1, 2}, {1, 2, 0}, {{2, 1, 1, 1}});
    const std::vector<std::string> names = {"alphabetical", "bravo_bravo", "c"};
    std::string l[4];
    anova_term_label(p.m, 0, names, 24, l);
    // A name of 12 characters is cut to 11 with a ~, while one of 11 stays whole. The first line
    // and bravo_bravo| would together take exactly 24 characters, and the label still breaks
    // between them.
    EXPECT_EQ(l[0], "alphabeti~l*");
    EXPECT_EQ(l[1], "bravo_bravo|c");
    EXPECT_EQ(l[2], "");
}

TEST(AnovaModel, SnapToNearIntegers)
{
    // The pairs bracket the tolerance and the range: 1e-7 away from 32000 snaps but 2e-7 away from
    // 1 or 0 does not, and 40000.00000001 is left alone however close it is.
    const struct {
        double in, out;
    } cases[] = {{0.5, 0.5},          {1.0000002, 1.0000002}, {31999.99, 31999.99}, {31999.9999999, 32000},
                 {-2.00000000004, -2}, {4e-8, 0},             {2e-7, 2e-7},         {40000.00000001, 40000.00000001}};
    const int32_t n = static_cast<int32_t>(std::size(cases));
    std::vector<double> ws(static_cast<size_t>(matsize) * static_cast<size_t>(n), 0);
    // Rows lie matsize apart, so each case sits in the first column of its own row.
    for (int32_t i = 0; i < n; ++i) ws[static_cast<size_t>(i) * matsize] = cases[i].in;
    EXPECT_EQ(anova_snap_near_int(ws.data(), n - 1), 0);
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(ws[static_cast<size_t>(i) * matsize], cases[i].out) << i;
}

// The pass over a range given as values, without a parse: y with a missing
// value, one factor a, a marker and a list variable seeded with 9.
class AnovaCells : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        const double y[] = {1, 2, 3, MV_SYS, 5, 6, 7, 8};
        const double a[] = {1, 2, 1, 2, 3, 1, 2, 3};
        for (const char* name : {"y", "a", "mark", "list"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 8, 1), 0);
        for (uint32_t o = 1; o <= 8; ++o) {
            ds_set_num(ds_current, 1, o, y[o - 1]);
            ds_set_num(ds_current, 2, o, a[o - 1]);
            ds_set_num(ds_current, 3, o, 9);
            ds_set_num(ds_current, 4, o, 9);
        }
        ASSERT_NE(m_.m, nullptr);
        // These are dataset variable numbers counted from 1, whereas the term below refers to a by
        // its index 0 in vars.
        m_.m->depvar = 1;
        m_.m->nvars = 1;
        m_.m->vars[0] = 2;
        m_.m->varclass[0] = 0;
        m_.m->dev = 0;
        int32_t at = 0;
        // The term starts without cells; the pass has to make them from the levels it meets.
        add_term(m_.m, &at, 0, {0}, {0}, {});
        ws_.assign(static_cast<size_t>(matsize) * matsize, 0);
    }
    void TearDown() override
    {
        ds_.reset();
        ScreenTest::TearDown();
    }
    // Runs the pass over observations 2 to 7, both ends included. A marker or list of 0 asks for
    // none.
    int32_t pass(int32_t marker, int32_t list, int64_t* used)
    {
        anova_cells_req r;
        r.deps = &m_.m->depvar;
        r.means = &m_.m->mean;
        r.obs_var = list;
        obs_select sel;
        sel.first = 2;
        sel.last = 7;
        return anova_cells_pass(m_.m, r, sel, marker, ws_.data(), used);
    }
    double cell(uint32_t v, uint32_t o) const { return ds_get_num(ds_current, v, o); }

    ds_ptr ds_;
    model_ptr m_;
    std::vector<double> ws_;
};

TEST_F(AnovaCells, RangeGivenAsValuesMarksAndListsTheUsedObservations)
{
    int64_t used = 0;
    ASSERT_EQ(pass(3, 4, &used), 0) << screen();
    // Observations 2 to 7 but the missing 4: a's levels 2, 1, 3 make the cells.
    EXPECT_EQ(used, 5);
    EXPECT_EQ(m_.m->ncols, 3);
    const size_t ms = static_cast<size_t>(matsize);
    EXPECT_EQ(ws_[1 * ms + 1], 5);                 // the constant's count
    EXPECT_EQ(ws_[1 * ms + 0], 2 + 3 + 5 + 6 + 7);  // the sum of y
    // The sums are raw, not taken about the mean: the squares give 123, where deviations from 4.6
    // would give 17.2.
    EXPECT_EQ(ws_[0], 4 + 9 + 25 + 36 + 49);
    // Observations 1 and 8 lie outside the range, yet their seeded 9 becomes 0 like that of the
    // missing 4.
    const double mark[] = {0, 1, 1, 0, 1, 1, 1, 0};
    for (uint32_t o = 1; o <= 8; ++o) EXPECT_EQ(cell(3, o), mark[o - 1]) << o;
    // The list is packed from observation 1 whatever the range, and the cells after the fifth
    // entry keep their 9.
    const double list[] = {2, 3, 5, 6, 7, 9, 9, 9};
    for (uint32_t o = 1; o <= 8; ++o) EXPECT_EQ(cell(4, o), list[o - 1]) << o;
}

TEST_F(AnovaCells, NoMarkerAskedLeavesTheDataAlone)
{
    int64_t used = 0;
    ASSERT_EQ(pass(0, 0, &used), 0) << screen();
    EXPECT_EQ(used, 5);
    // The seeded 9 would show up any write to the two variables.
    for (uint32_t o = 1; o <= 8; ++o) {
        EXPECT_EQ(cell(3, o), 9) << o;
        EXPECT_EQ(cell(4, o), 9) << o;
    }
}

}  // namespace

// Parsed-varlist accessors: the same questions answered from a plain list
// or from a factor-variable table. a = 1 2 3 1, x = 10 20 30 40.
#include <gtest/gtest.h>

#include <string>

#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "data/sort.h"
#include "interp/dispatch.h"
#include "interp/syntax.h"
#include "matrix/fv_varlist.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

class FvVarlist : public Matrix {
protected:
    void SetUp() override
    {
        Matrix::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* n : {"a", "b", "x", "t"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, n, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 4, 1), 0);
        const double a[] = {1, 2, 3, 1};
        for (uint32_t o = 1; o <= 4; ++o) {
            ds_set_num(ds_.get(), 1, o, a[o - 1]);
            ds_set_num(ds_.get(), 2, o, o % 2 + 1);
            ds_set_num(ds_.get(), 3, o, 10.0 * o);
            ds_set_num(ds_.get(), 4, o, o);
        }
        ASSERT_EQ(dm_char_set("_dta", "_TStvar", "t"), 0);
        int32_t t = 4;
        dm_sort_list_set(&t, 1);
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        fv_free_all_levels();
        dm_char_set("_dta", "_TStvar", "");
        Matrix::TearDown();
        ds_.reset();
    }
    int32_t parse(syn_block* b, const char* line, uint8_t anova = 0)
    {
        b->sp_fv = 1;
        b->sp_ts = 0;
        b->fvopt[0] = anova;
        b->sp_opts = SYN_REFUSED;
        tok_cursor cur;
        tok_init(&cur, line);
        return syn_parse(&cur, b);
    }
    ds_ptr ds_;
};

TEST_F(FvVarlist, PlainListsLeaveTheTable)
{
    struct {
        const char* line;
        int special0;
    } cases[] = {{"x b", 0}, {"L.x b", 1}};
    for (const auto& c : cases) {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), c.line), 0) << capture_->text();
        ASSERT_NE(b->fvtab, nullptr);
        EXPECT_EQ(b->fv_mark, 0);
        ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
        EXPECT_EQ(b->fvtab, nullptr) << c.line;
        EXPECT_EQ(fv_varlist_count(b.get()), 2);
        EXPECT_EQ(fv_varlist_is_special(b.get(), 0), c.special0) << c.line;
        EXPECT_EQ(fv_varlist_value(b.get(), 1, 3), 2);  // b at obs 3, read directly
        EXPECT_EQ(fv_varlist_value_ts(b.get(), 0, 2), c.special0 ? 10 : 20) << c.line;
        char name[64];
        ASSERT_EQ(fv_varlist_name(b.get(), 0, name, sizeof name), 0);
        EXPECT_STREQ(name, "x");
        ASSERT_EQ(fv_varlist_text(b.get(), name, sizeof name, 0), 0);
        EXPECT_STREQ(name, c.line);
        EXPECT_TRUE(mv_is_missing(fv_varlist_mean(b.get(), 0)));
    }
}

TEST_F(FvVarlist, FactorModeColumns)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "i.a x"), 0) << capture_->text();
    EXPECT_EQ(b->fv_mark, 1);
    EXPECT_EQ(fv_varlist_nterms(b.get()), 2);
    ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
    EXPECT_EQ(fv_varlist_count(b.get()), 4);  // three levels and x
    EXPECT_EQ(fv_varlist_nfactor(b.get()), 1);
    EXPECT_EQ(fv_varlist_nomitted(b.get()), 1);
    EXPECT_EQ(fv_varlist_n(b.get()), 4);
    EXPECT_EQ(fv_varlist_is_omitted(b.get(), 0), 1);
    EXPECT_EQ(fv_varlist_mean(b.get(), 0), 0);  // the base column
    EXPECT_DOUBLE_EQ(fv_varlist_mean(b.get(), 1), 0.25);
    EXPECT_DOUBLE_EQ(fv_varlist_total(b.get(), 3), 100);
    EXPECT_EQ(fv_varlist_value(b.get(), 1, 2), 1);
    EXPECT_EQ(fv_varlist_value(b.get(), 1, 3), 0);
    EXPECT_EQ(fv_varlist_varindex(b.get(), 1), 1);
    EXPECT_EQ(fv_varlist_plain_var(b.get(), 3), 3);
    EXPECT_STREQ(fv_varlist_format(b.get(), 0), "%9.0g");
    char name[64];
    ASSERT_EQ(fv_varlist_name(b.get(), 2, name, sizeof name), 0);
    EXPECT_STREQ(name, "3.a");
    fv_varlist_remove(b.get(), 0);
    EXPECT_EQ(fv_varlist_count(b.get()), 3);
    EXPECT_EQ(fv_varlist_nomitted(b.get()), 0);

    // Under the anova syntax the base column keeps its mean.
    syn_local_block c;
    ASSERT_EQ(parse(c.get(), "i.a x", 1), 0) << capture_->text();
    ASSERT_EQ(fv_varlist_expand(c.get(), 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(fv_varlist_mean(c.get(), 0), 0.5);
    EXPECT_EQ(fv_varlist_value(c.get(), 0, 1), 1);  // omitted values kept
}

TEST_F(FvVarlist, PlainCopyRefusesAndInsertFirst)
{
    struct {
        const char* line;
        const char* message;
    } cases[] = {{"i.a x", "factor variables not allowed"}, {"i.a a#b", "interaction operators not allowed"}};
    for (const auto& c : cases) {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), c.line), 0) << capture_->text();
        capture_->clear();
        EXPECT_EQ(fv_varlist_plain(b.get(), 0, 0), 101);
        EXPECT_EQ(capture_->text(), std::string(c.message) + "\n");
        EXPECT_NE(b->fvtab, nullptr);  // nothing changed
    }

    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "i.a x"), 0);
    ASSERT_EQ(fv_varlist_insert_first(b.get(), 2), 0);
    char text[64];
    b->fv_mark = 1;
    ASSERT_EQ(fv_varlist_text(b.get(), text, sizeof text, 0), 0);
    EXPECT_STREQ(text, "b i.a x");
    EXPECT_EQ(b->vl_vr[0], 2);  // variables first, then factor variables
    EXPECT_EQ(b->vl_vr[1], 3);
    EXPECT_EQ(b->vl_vr[2], 1);

    syn_local_block p;
    ASSERT_EQ(parse(p.get(), "x"), 0);
    ASSERT_EQ(fv_varlist_expand(p.get(), 0, 0, 0), 0);
    ASSERT_EQ(fv_varlist_insert_first(p.get(), 1), 0);
    EXPECT_EQ(p->vl_n, 2);
    EXPECT_EQ(p->vl_vr[0], 1);
    EXPECT_EQ(p->vl_vr[1], 3);
}

}  // namespace

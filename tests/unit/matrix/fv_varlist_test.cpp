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
#include "matrix/fv_query.h"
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

// Queries of a table: the order columns are checked for collinearity,
// the dependent-variable check, flags, column checks.
TEST_F(FvVarlist, TableQueries)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "x i.a i.a#c.x i.a#i.b"), 0) << capture_->text();
    fv_toc* t = fv_varlist_table(b.get());
    std::vector<int32_t> order;
    EXPECT_EQ(fv_col_order(t, 1, 0, 0, &order), 171);
    ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
    // Columns: 1 x; 2-4 a (2 the base); 5-7 a#x (5 omitted); 8-13 a#b.
    std::vector<int32_t> omitted, want_first, want_last;
    for (int32_t i = 0; i < t->ncols; ++i)
        if (t->cols[i]->omitted) omitted.push_back(i + 1);
    ASSERT_EQ(fv_col_order(t, 1, 0, 0, &order), 0);
    std::vector<int32_t> expect = {t->ncols + 1};
    for (int32_t i = 0; i < t->ncols; ++i)
        if (!t->cols[i]->omitted && t->cols[i]->term->kind != FVT_INTER) expect.push_back(i + 1);
    for (int32_t i = 0; i < t->ncols; ++i)
        if (!t->cols[i]->omitted && t->cols[i]->term->kind == FVT_INTER) expect.push_back(i + 1);
    std::vector<int32_t> with_last = expect;
    with_last.erase(with_last.begin());
    expect.insert(expect.end(), omitted.begin(), omitted.end());
    expect.push_back(-1);
    EXPECT_EQ(order, expect);
    ASSERT_EQ(fv_col_order(t, 1, 1, 0, &order), 0);
    with_last.insert(with_last.end(), omitted.begin(), omitted.end());
    with_last.push_back(t->ncols + 1);
    with_last.push_back(-1);
    EXPECT_EQ(order, with_last);
    EXPECT_FALSE(omitted.empty());

    double m[4 * 4] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    fv_zero_omitted_diag(t, 0, m, 4);
    EXPECT_EQ(m[0], 1);   // x
    EXPECT_EQ(m[5], 0);   // 1b.a
    EXPECT_EQ(m[10], 1);  // 2.a
    EXPECT_EQ(m[1], 1);

    EXPECT_EQ(fv_col_check_vars(t, 2), 0);
    capture_->clear();
    EXPECT_EQ(fv_col_check_vars(t, t->ncols), 174);
    EXPECT_NE(capture_->text().find("out of range for FV ivars"), std::string::npos);

    struct {
        const char* line;
        int dependent;
        const char* subject;
        int32_t n;
        int32_t rc;
        const char* message;
    } deps[] = {
        {"i.b x", 1, nullptr, 1, 198, "depvar may not be a factor variable\n"},
        {"i.b x", 0, nullptr, 1, 198, "the first variable in varlist may not be a factor variable\n"},
        {"x a#b", 1, "y", 0, 198, "depvars may not be interactions\n"},
        {"a#b x", 1, "response", 1, 198, "response may not be an interaction\n"},
        {"x i.b", 1, nullptr, 1, 0, ""},
    };
    for (const auto& d : deps) {
        syn_local_block c;
        ASSERT_EQ(parse(c.get(), d.line), 0);
        capture_->clear();
        EXPECT_EQ(fv_check_depvar(fv_varlist_table(c.get()), d.dependent, d.subject, d.n), d.rc) << d.line;
        EXPECT_EQ(capture_->text(), d.message) << d.line;
    }

    struct {
        const char* line;
        uint8_t anova;
        int nesting, interactions;
    } flags[] = {
        {"c.x#c.t", 0, 0, 0}, {"x i.a", 0, 0, 1}, {"a#c.x", 0, 0, 1}, {"x / a", 1, 1, 0}, {"a|b", 1, 1, 1},
    };
    for (const auto& f : flags) {
        syn_local_block c;
        ASSERT_EQ(parse(c.get(), f.line, f.anova), 0) << f.line << capture_->text();
        EXPECT_EQ(fv_toc_has_nesting(fv_varlist_table(c.get())), f.nesting) << f.line;
        EXPECT_EQ(fv_toc_has_interactions(fv_varlist_table(c.get())), f.interactions) << f.line;
    }
}

// The plain variables under a varlist: variables, then factor variables.
TEST_F(FvVarlist, VariablesUnderAVarlist)
{
    syn_local_block b;
    b->sp_fv = 1;
    b->sp_ts = 0;
    tok_cursor cur;
    tok_init(&cur, "i.a#c.x L.b t");
    ASSERT_EQ(fv_varlist_to_vars(&cur, b.get()), 0) << capture_->text();
    ASSERT_EQ(b->vl_n, 4);
    EXPECT_EQ(b->vl_vr[0], 3);
    EXPECT_EQ(b->vl_vr[1], 2);
    EXPECT_NE(b->vl_rcp[1].op, nullptr);
    EXPECT_EQ(b->vl_vr[2], 4);
    EXPECT_EQ(b->vl_vr[3], 1);
    EXPECT_EQ(b->has_vl, 1);

    syn_local_block e;
    e->sp_fv = 1;
    tok_init(&cur, "");
    ASSERT_EQ(fv_varlist_to_vars(&cur, e.get()), 0);
    EXPECT_EQ(e->vl_n, 4);  // every variable
    e->sp_vl = SYN_REQUIRED;
    tok_init(&cur, "");
    capture_->clear();
    EXPECT_EQ(fv_varlist_to_vars(&cur, e.get()), 100);
    EXPECT_EQ(capture_->text(), "varlist required\n");
}

}  // namespace

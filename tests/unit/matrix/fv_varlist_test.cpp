// Parsed-varlist accessors: the same questions answered from a plain list
// or from a factor-variable table. a = 1 2 3 1, x = 10 20 30 40.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/data_fixture.h"
#include "data/dataset.h"
#include "data/sort.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "matrix/fv/fv_colblock.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_query.h"
#include "matrix/fv/fv_revar.h"
#include "matrix/fv/fv_stripe.h"
#include "matrix/stripes/stripes.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

// Runs against a current dataset of four variables, numbered 1 to 4 as a, b, x, t, and four
// observations. Those numbers are what the tests expect from the varlist accessors, so the order
// in which the variables are added matters.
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
            // b alternates 2 1 2 1, so with a = 1 2 3 1 the observed pairs are (1,2), (2,1), (3,2)
            // and (1,1). Not all combinations of a and b occur in the data.
            ds_set_num(ds_.get(), 2, o, o % 2 + 1);
            ds_set_num(ds_.get(), 3, o, 10.0 * o);
            ds_set_num(ds_.get(), 4, o, o);
        }
        // Lags need a time variable and data sorted by it. t runs 1 to 4 in storage order, so L.x
        // at observation o is x at o - 1, and it is missing at observation 1.
        ASSERT_EQ(dm_char_set("_dta", "_TStvar", "t"), 0);
        int32_t t = 4;
        dm_sort_list_set(&t, 1);
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        // Tables and the time setting go first, while the dataset they refer to still exists; the
        // dataset is released last.
        fv_free_all_levels();
        dm_char_set("_dta", "_TStvar", "");
        Matrix::TearDown();
        ds_.reset();
    }
    // Parses one line into the block with factor variables allowed and options refused. sp_ts at 0
    // does not forbid time-series operators: several tests pass L.x through here. anova selects
    // the syntax that also takes "/" and "|".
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
        // The parser builds a table even for a list without factor variables; fv_mark at 0 tells
        // expand to drop it. From then on the accessors answer from the plain list in the block.
        ASSERT_NE(b->fvtab, nullptr);
        EXPECT_EQ(b->fv_mark, 0);
        ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
        EXPECT_EQ(b->fvtab, nullptr) << c.line;
        EXPECT_EQ(fv_varlist_count(b.get()), 2);
        EXPECT_EQ(fv_varlist_is_special(b.get(), 0), c.special0) << c.line;
        EXPECT_EQ(fv_varlist_value(b.get(), 1, 3), 2);  // b at obs 3, read directly
        // At observation 2 plain x is 20, while L.x reads observation 1 and gives 10. This reader
        // applies the operator of the element.
        EXPECT_EQ(fv_varlist_value_ts(b.get(), 0, 2), c.special0 ? 10 : 20) << c.line;
        char name[64];
        ASSERT_EQ(fv_varlist_name(b.get(), 0, name, sizeof name), 0);
        // The name is the bare variable even for L.x; the operator appears in the text form
        // checked next.
        EXPECT_STREQ(name, "x");
        ASSERT_EQ(fv_varlist_text(b.get(), name, sizeof name, 0), 0);
        EXPECT_STREQ(name, c.line);
        // A plain list has no table to hold means, so the answer is missing rather than 0.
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
    // a has levels 1 2 3 with 1 as the base, so the columns are 1b.a, 2.a, 3.a and x, counted from
    // 0.
    EXPECT_EQ(fv_varlist_count(b.get()), 4);  // three levels and x
    EXPECT_EQ(fv_varlist_nfactor(b.get()), 1);
    EXPECT_EQ(fv_varlist_nomitted(b.get()), 1);
    EXPECT_EQ(fv_varlist_n(b.get()), 4);
    EXPECT_EQ(fv_varlist_is_omitted(b.get(), 0), 1);
    EXPECT_EQ(fv_varlist_mean(b.get(), 0), 0);  // the base column
    // Level 2 occurs in one of four observations, hence 0.25. The base level occurs in two, yet
    // its omitted column reports 0 and not 0.5.
    EXPECT_DOUBLE_EQ(fv_varlist_mean(b.get(), 1), 0.25);
    EXPECT_DOUBLE_EQ(fv_varlist_total(b.get(), 3), 100);
    EXPECT_EQ(fv_varlist_value(b.get(), 1, 2), 1);
    EXPECT_EQ(fv_varlist_value(b.get(), 1, 3), 0);
    // For a factor column the index is that of the variable below it, here a; column 3 is x
    // itself, variable 3.
    EXPECT_EQ(fv_varlist_varindex(b.get(), 1), 1);
    EXPECT_EQ(fv_varlist_plain_var(b.get(), 3), 3);
    EXPECT_STREQ(fv_varlist_format(b.get(), 0), "%9.0g");
    char name[64];
    ASSERT_EQ(fv_varlist_name(b.get(), 2, name, sizeof name), 0);
    EXPECT_STREQ(name, "3.a");
    // Removing the base column must lower the count of omitted columns too, or the two counts
    // would disagree.
    fv_varlist_remove(b.get(), 0);
    EXPECT_EQ(fv_varlist_count(b.get()), 3);
    EXPECT_EQ(fv_varlist_nomitted(b.get()), 0);

    // Under the anova syntax the base column keeps its mean.
    syn_local_block c;
    ASSERT_EQ(parse(c.get(), "i.a x", 1), 0) << capture_->text();
    ASSERT_EQ(fv_varlist_expand(c.get(), 0, 0, 0), 0);
    // Level 1 of a is found in observations 1 and 4, so the mean is 2/4 although the column is
    // omitted.
    EXPECT_DOUBLE_EQ(fv_varlist_mean(c.get(), 0), 0.5);
    EXPECT_EQ(fv_varlist_value(c.get(), 0, 1), 1);  // omitted values kept
}

TEST_F(FvVarlist, BlockReadsMatchOneObservationReads)
{
    // A missing factor level and a missing covariate must come through as
    // the one-observation reader gives them; time-series columns decline.
    ds_set_num(ds_.get(), 1, 3, MV_SYS);
    ds_set_num(ds_.get(), 3, 2, MV_SYS);
    for (const char* line : {"i.a x", "i.a##i.b", "i.a#c.x o.x", "ibn.a c.x#c.x", "L.x i.a"}) {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), line), 0) << line << capture_->text();
        ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0) << line;
        for (int32_t i = 0; i < fv_varlist_count(b.get()); ++i) {
            // The buffer starts at -7, a value no column here has. A declined read must leave it
            // untouched, and a decline is accepted for the line with L.x alone, so a reader that
            // gave up on ordinary factor columns would fail.
            double got[4] = {-7, -7, -7, -7};
            if (!fv_varlist_values_block(b.get(), i, 1, 4, got)) {
                EXPECT_EQ(got[0], -7) << line << " column " << i;
                EXPECT_EQ(std::string(line), "L.x i.a") << "column " << i;
                continue;
            }
            // The one-observation reader is the reference. With a missing at 3 and x missing at 2,
            // the lines cover missing values in levels, covariates, products and omitted columns.
            for (int64_t o = 1; o <= 4; ++o)
                EXPECT_EQ(got[o - 1], fv_varlist_value_ts(b.get(), i, o)) << line << " column " << i << " obs " << o;
        }
    }
}

TEST_F(FvVarlist, PlainCopyRefusesAndInsertFirst)
{
    // The second line has both a factor variable and an interaction, and the message about the
    // interaction is the one given.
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
    // With a table present the variable is put at the front of the terms as typed, while vl_vr
    // keeps its own order: b and x come before a, so the list is 2 3 1 although the text reads "b
    // i.a x".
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
    // After expand this block has no table, so the insert works on the plain list alone: 3 becomes
    // 1 3.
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
    // Column order needs columns, so a table that is only parsed is refused with 171.
    EXPECT_EQ(fv_col_order(t, 1, 0, 0, &order), 171);
    ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
    // Columns: 1 x; 2-4 a (2 the base); 5-7 a#x (5 omitted); 8-13 a#b.
    std::vector<int32_t> omitted, want_first, want_last;
    for (int32_t i = 0; i < t->ncols; ++i)
        if (t->cols[i]->omitted) omitted.push_back(i + 1);
    ASSERT_EQ(fv_col_order(t, 1, 0, 0, &order), 0);
    // The order is built from 1-based column numbers: one entry past the last column, then the
    // columns kept outside interactions, the kept interactions, the omitted columns and -1 as the
    // end mark. With 13 columns it begins 14 1 3 4.
    std::vector<int32_t> expect = {t->ncols + 1};
    for (int32_t i = 0; i < t->ncols; ++i)
        if (!t->cols[i]->omitted && t->cols[i]->term->kind != FVT_INTER) expect.push_back(i + 1);
    for (int32_t i = 0; i < t->ncols; ++i)
        if (!t->cols[i]->omitted && t->cols[i]->term->kind == FVT_INTER) expect.push_back(i + 1);
    // With the third argument set, the entry past the last column moves from the front to just
    // before the end mark; the rest keeps its order.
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

    const size_t k = static_cast<size_t>(t->ncols);
    std::vector<double> m(k * k, 1.0);
    fv_zero_omitted_diag(t, 0, m.data(), t->ncols);
    for (size_t i = 0; i < k; ++i) EXPECT_EQ(m[i * k + i], t->cols[i]->omitted ? 0 : 1) << i;
    // This cell pairs x with the omitted base column of a. It stays 1, so the call clears diagonal
    // cells and not whole rows or columns.
    EXPECT_EQ(m[1], 1);

    EXPECT_EQ(fv_col_check_vars(t, 2), 0);
    capture_->clear();
    // Columns are counted from 0, so ncols is already one past the end and gives 174.
    EXPECT_EQ(fv_col_check_vars(t, t->ncols), 174);
    EXPECT_NE(capture_->text().find("out of range for FV ivars"), std::string::npos);

    // n at 1 looks at the first term and words the message in the singular, so "x i.b" passes. n
    // at 0 looks past the first term and uses the plural, so "x a#b" is refused. A null subject
    // takes its wording from the dependent flag; in the plural case the message says "depvars"
    // although a subject is given.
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

    // The interactions answer does not follow the "#" sign: c.x#c.t gives 0, while "x i.a" gives 1
    // without any operator between terms. Read it by these cases and not by the function's name.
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
    // x is taken out of the interaction and listed as a variable of its own, followed by L.b with
    // its operator and t. a comes last because it is a factor variable, giving 3 2 4 1.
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
    // An empty list stands for all variables unless the block requires a varlist, in which case
    // the same call returns 100.
    ASSERT_EQ(fv_varlist_to_vars(&cur, e.get()), 0);
    EXPECT_EQ(e->vl_n, 4);  // every variable
    e->sp_vl = SYN_REQUIRED;
    tok_init(&cur, "");
    capture_->clear();
    EXPECT_EQ(fv_varlist_to_vars(&cur, e.get()), 100);
    EXPECT_EQ(capture_->text(), "varlist required\n");
}

// Tables rebuilt from a coefficient stripe: levels, bases, cells and
// columns as the stripe names them, without the data.
TEST_F(FvVarlist, TablesFromStripes)
{
    // Builds a stripe from element texts; the caller frees it with ms_free. The lambda returns a
    // value, so failures inside it are reported with EXPECT and do not stop the test.
    auto stripe = [](const std::vector<const char*>& elems) {
        ms_stripe* st = ms_new("B", 11, static_cast<int32_t>(elems.size()));
        for (const char* e : elems) {
            auto spec = std::make_unique<ms_spec>();
            EXPECT_EQ(ms_parse_spec(nullptr, spec.get(), e, 1420, 1, 0, 1), 0) << e;
            EXPECT_EQ(ms_append_spec(st, spec.get()), 0) << e;
        }
        return st;
    };
    ms_stripe* st = stripe({"x", "1b.a", "2.a", "3o.a", "1.b#1.a", "1.b#2.a", "2.b#1.a", "_cons"});
    ASSERT_NE(st, nullptr);
    // Mean and weight are attached to element 2, "2.a", counted from 0. They must arrive at index
    // 1 of the record of a, the position of level 2.
    ms_set_mean(st, 2, 0.25);
    ms_set_sumw(st, 2, 7);
    fv_toc* t = nullptr;
    // Starts at -1 so that the 0 checked later shows the call has written it.
    int has_ts = -1;
    ASSERT_EQ(fv_toc_from_stripe(st, 0, -1, 0, 1, &t, &has_ts), 0) << capture_->text();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(has_ts, 0);
    EXPECT_EQ(t->ncols, 8);
    EXPECT_EQ(t->nterms, 4);  // x, i.a, b#a, _cons
    const fv_fvar* a = t->fvars[0];
    ASSERT_STREQ(obj_name(a), "a");
    ASSERT_EQ(a->nlevels, 3);
    EXPECT_EQ(a->levels[2], 3);
    EXPECT_EQ(a->base_value, 1);
    EXPECT_EQ(a->means[1], 0.25);
    EXPECT_EQ(a->weights[1], 7);
    EXPECT_EQ(t->cols[1]->omitted, 1);  // the base, taken with its element's mark
    EXPECT_EQ(t->cols[3]->omitted, 1);
    EXPECT_EQ(t->cols[2]->omitted, 0);
    // The interaction has cells for (1,1), (1,2) and (2,1) of b and a. That is three of the four
    // that two levels each would give, so the record is marked incomplete.
    const auto* r = static_cast<const fv_iterm*>(t->cols[4]->term->rec);
    EXPECT_EQ(r->ncells, 3);
    EXPECT_EQ(r->incomplete, 1);  // (2,2) is not in the stripe
    // Column 6 is "2.b#1.a", the third cell, so its level is the cell index 2. The levels of a
    // cell start at 8 times that index: entry 16 holds 2 for b and entry 17 holds 1 for a.
    EXPECT_EQ(t->cols[6]->level, 2);
    EXPECT_EQ(r->cell_levels[8 * 2], 2);
    EXPECT_EQ(r->cell_levels[8 * 2 + 1], 1);
    char name[64];
    ASSERT_EQ(fv_term_text(t, 3, name, sizeof name, 1, 0), 0);
    EXPECT_STREQ(name, "3o.a");
    fv_free_level(nullptr, 0);
    ms_free(st);

    // Two equations: each keeps records of its own.
    st = ms_new("B", 11, 4);
    for (const char* e : {"y1:1b.a", "y1:2.a", "y2:1b.a", "y2:3.a"}) {
        auto spec = std::make_unique<ms_spec>();
        ASSERT_EQ(ms_parse_spec(nullptr, spec.get(), e, 1420, 1, 0, 1), 0) << e;
        ASSERT_EQ(ms_append_spec(st, spec.get()), 0) << e;
    }
    ASSERT_EQ(fv_toc_from_stripe(st, 0, -1, 0, 1, &t, &has_ts), 0) << capture_->text();
    EXPECT_EQ(t->ncols, 4);
    // y1 has levels 1 2 of a and y2 has 1 3. One shared record would merge them into 1 2 3 and
    // give both equations a level they do not name.
    ASSERT_EQ(t->nfvars, 2);
    EXPECT_EQ(t->fvars[0]->nlevels, 2);
    EXPECT_EQ(t->fvars[1]->levels[1], 3);
    EXPECT_EQ(fv_toc_level(t), 0);
    fv_toc* second = nullptr;
    // The range arguments take two of the four elements, and the new table has columns for those
    // alone.
    ASSERT_EQ(fv_toc_from_stripe(st, 1, 2, 0, 1, &second, &has_ts), 0);
    EXPECT_EQ(second->ncols, 2);
    fv_free_level(nullptr, 0);
    ms_free(st);

    // A variable that is gone: 111, or a column that reports it later.
    st = stripe({"gone", "L.x"});
    capture_->clear();
    // With the fourth argument at 0 a variable that is not in the data stops the call and leaves
    // the table pointer null. With 1 the table is built, and the column check returns 111 for that
    // column while L.x passes.
    EXPECT_EQ(fv_toc_from_stripe(st, 0, -1, 0, 0, &t, &has_ts), 111);
    EXPECT_EQ(t, nullptr);
    EXPECT_NE(capture_->text().find("gone"), std::string::npos);
    ASSERT_EQ(fv_toc_from_stripe(st, 0, -1, 1, 0, &t, &has_ts), 0);
    EXPECT_EQ(has_ts, 1);
    capture_->clear();
    EXPECT_EQ(fv_col_check_vars(t, 0), 111);
    EXPECT_EQ(fv_col_check_vars(t, 1), 0);
    fv_free_level(nullptr, 0);
    ms_free(st);
}

// Operated elements become work variables; the records then point at them.
TEST_F(FvVarlist, OperatedElementsMaterialised)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "L.x i.a b"), 0) << capture_->text();
    // The count is taken before the call: L.x needs one work variable, so ds_K must rise by
    // exactly one; i.a and b add none.
    const uint32_t k = ds_K;
    ASSERT_EQ(fv_varlist_tsrevar(b.get()), 0) << capture_->text();
    const fv_toc* t = fv_varlist_table(b.get());
    ASSERT_EQ(ds_K, k + 1);
    EXPECT_EQ(t->svars[0]->var, static_cast<int16_t>(k + 1));
    // var now points at the work variable while typed_var keeps x, so the variable the user typed
    // can still be told.
    EXPECT_EQ(t->svars[0]->typed_var, 3);
    EXPECT_EQ(t->svars[1]->var, 2);  // b is plain
    EXPECT_TRUE(mv_is_missing(ds_get_num(ds_current, k + 1, 1)));
    EXPECT_EQ(ds_get_num(ds_current, k + 1, 3), 20);
    ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 1), 0);
    // x at observation 3 is 30, which the work variable already holds at 4. Applying the lag again
    // would give 20.
    EXPECT_EQ(fv_varlist_value(b.get(), 0, 4), 30);  // the work variable, read as stored

    syn_local_block c;
    // With factor variables refused, the list element itself is rewritten to the new variable,
    // which is the last one in the dataset.
    c->sp_fv = SYN_REFUSED;
    c->sp_ts = 0;
    tok_cursor cur;
    tok_init(&cur, "L.x");
    ASSERT_EQ(syn_parse(&cur, c.get()), 0);
    ASSERT_EQ(fv_varlist_tsrevar(c.get()), 0);
    EXPECT_EQ(c->vl_vr[0], static_cast<int32_t>(ds_K));
}

// A parsed varlist into a stripe: factor-variable columns with their marks,
// plain elements with their operators, "_cons" when asked.
TEST_F(FvVarlist, VarlistIntoAStripe)
{
    // "io2.a" marks level 2 as omitted next to the base, so both marks show in the text. For "L.x
    // b" expand has dropped the table, and the elements come from the plain list with their
    // operators.
    struct {
        const char* line;
        int cons, marks;
        const char* text;
    } cases[] = {
        {"x i.a", 1, 1, "x 1b.a 2.a 3.a _cons"},
        {"io2.a", 0, 1, "1b.a 2o.a 3.a"},
        {"L.x b", 0, 1, "L.x b"},
    };
    for (const auto& c : cases) {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), c.line), 0) << capture_->text();
        ASSERT_EQ(fv_varlist_expand(b.get(), -1, 0, 0), 0) << c.line;
        ms_stripe* st = ms_new(nullptr, 11, 8);
        ASSERT_NE(st, nullptr);
        ASSERT_EQ(fv_varlist_to_stripe(b.get(), st, nullptr, 0, fv_varlist_count(b.get()), c.cons, c.marks), 0)
            << c.line;
        char buf[256];
        ASSERT_EQ(ms_list_text(st, 0, ms_count(st), 3, 0, 1, 0, buf, sizeof buf), 0) << c.line;
        EXPECT_STREQ(buf, c.text) << c.line;
        ms_free(st);
    }
}

// The write-back needs one list element per record and refuses a short list.
TEST_F(FvVarlist, TsrevarWriteBackNeedsEveryRecord)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "x i.a b"), 0) << capture_->text();
    fv_toc* t = fv_varlist_table(b.get());
    // The list is written with variables first, so its order is x, b, a and not the typed x, a, b.
    // The write-back reads it by the same positions, which is why entry 2 belongs to the factor
    // variable.
    ASSERT_EQ(fv_toc_to_varlist(b.get(), t), 0);
    ASSERT_EQ(b->vl_n, 3);
    b->vl_vr[0] = 4;  // x and a move to other variables, b stays
    b->vl_vr[2] = 2;
    ASSERT_EQ(fv_toc_tsrevar_back(b.get(), t), 0);
    EXPECT_EQ(t->svars[0]->var, 4);
    EXPECT_EQ(t->svars[1]->var, 2);
    EXPECT_EQ(t->fvars[0]->var, 2);
    // The table has three records, and a list of two cannot cover them, so the call gives 103
    // instead of updating some of them.
    b->vl_n = 2;
    EXPECT_EQ(fv_toc_tsrevar_back(b.get(), t), 103);
}

// A column as one variable: plain columns are their variable; others get a
// work variable of the column's type filled over the in-range only.
TEST_F(FvVarlist, ColumnWorkVariables)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "x i.a L.x i.a#c.x"), 0) << capture_->text();
    // The range 2 to 3 leaves an observation on either side, so filling beyond it would show at 1
    // or at 4.
    b->in_first = 2;
    b->in_last = 3;
    ASSERT_EQ(fv_varlist_expand(b.get(), -1, 0, 1), 0) << capture_->text();
    const fv_toc* t = fv_varlist_table(b.get());
    // x, 1b.a 2.a 3.a, L.x, 1b.a#c.x 2.a#c.x 3.a#c.x
    ASSERT_EQ(t->ncols, 8);
    // At observations 2 and 3 a is 2 and 3, so 2.a is 1 and 0, and its product with x is 20 and 0.
    // L.x is 10 and 20. An indicator fits a byte; columns carrying x need a double.
    struct {
        int32_t col;
        uint16_t type;
        double at2, at3;
    } cases[] = {
        {2, ST_BYTE, 1, 0},     // 2.a
        {4, ST_DOUBLE, 10, 20}, // L.x
        {6, ST_DOUBLE, 20, 0},  // 2.a#c.x
    };
    int32_t v = 0;
    // Column 0 is plain x, so the answer is variable 3 and no work variable is made.
    ASSERT_EQ(fv_col_workvar(b.get(), t, 0, &v), 0);
    EXPECT_EQ(v, 3);  // x itself
    for (const auto& c : cases) {
        // Read again for each case, because the call before it has added a variable.
        const uint32_t k = ds_K;
        ASSERT_EQ(fv_col_workvar(b.get(), t, c.col, &v), 0) << c.col;
        ASSERT_EQ(v, static_cast<int32_t>(k + 1)) << c.col;
        EXPECT_EQ(ds_typ[v - 1], c.type) << c.col;
        EXPECT_TRUE(mv_is_missing(ds_get_num(ds_current, v, 1))) << c.col;
        EXPECT_EQ(ds_get_num(ds_current, v, 2), c.at2) << c.col;
        EXPECT_EQ(ds_get_num(ds_current, v, 3), c.at3) << c.col;
        // L.x would be 30 here, but observation 4 is outside the range and stays missing.
        EXPECT_TRUE(mv_is_missing(ds_get_num(ds_current, v, 4))) << c.col;
    }
    // Eight columns are numbered 0 to 7, so 8 is past the end and gives 1000.
    EXPECT_EQ(fv_col_workvar(b.get(), t, 8, &v), 1000);
}

// Collinearity notes: once per column, the no-observations form for an
// empty level, only a note for a plain list.
TEST_F(FvVarlist, CollinearityNotes)
{
    syn_local_block b;
    // Level 7 is listed but no observation has it; it still gets a column, so there are four level
    // columns and x.
    ASSERT_EQ(parse(b.get(), "i(1 2 3 7).a x"), 0) << capture_->text();
    ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
    const fv_toc* t = fv_varlist_table(b.get());
    ASSERT_EQ(t->ncols, 5);
    const int32_t omitted = t->nocols;
    int dropped = -1;
    capture_->clear();
    // Dropping a column updates several places at once: the returned flag, the table's count of
    // omitted columns and the level's flag in the record of a. The note is printed with them.
    ASSERT_EQ(fv_note_omitted(b.get(), 1, 1, &dropped), 0);
    EXPECT_EQ(capture_->text(), "note: 2.a omitted because of collinearity\n");
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(t->nocols, omitted + 1);
    EXPECT_EQ(t->fvars[0]->omit[1], 1);
    capture_->clear();
    // The column is already omitted, so a repeated call prints nothing and reports no drop. The
    // base column, omitted from the start, is quiet in the same way.
    ASSERT_EQ(fv_note_omitted(b.get(), 1, 1, &dropped), 0);  // again: nothing
    EXPECT_EQ(capture_->text(), "");
    EXPECT_EQ(dropped, 0);
    ASSERT_EQ(fv_note_omitted(b.get(), 0, 1, &dropped), 0);  // the base level
    EXPECT_EQ(capture_->text(), "");
    ASSERT_EQ(fv_note_omitted(b.get(), 3, 1, &dropped), 0);  // level 7 has no observations
    EXPECT_EQ(capture_->text(), "note: 7.a identifies no observations in the sample\n");
    capture_->clear();
    // A third argument of 0 silences the note but not the drop. x is a variable term, so the mark
    // is also set on the term itself.
    ASSERT_EQ(fv_note_omitted(b.get(), 4, 0, &dropped), 0);  // quiet
    EXPECT_EQ(capture_->text(), "");
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(t->terms[1]->omitted, 1);

    syn_local_block p;
    ASSERT_EQ(parse(p.get(), "L.x b"), 0);
    ASSERT_EQ(fv_varlist_expand(p.get(), 0, 0, 0), 0);
    capture_->clear();
    ASSERT_EQ(fv_note_omitted(p.get(), 0, 1, &dropped), 0);
    EXPECT_EQ(capture_->text(), "note: L.x omitted because of collinearity\n");
    // A plain list has no omission marks to set, so both elements stay in it after the note.
    EXPECT_EQ(fv_varlist_count(p.get()), 2);
}

// The accumulation's column plan: continuous columns and factor blocks,
// split into two groups.
TEST_F(FvVarlist, ColumnPlan)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "x i.a i.a#c.x c.x#c.t"), 0) << capture_->text();
    ASSERT_EQ(fv_varlist_expand(b.get(), 0, 0, 0), 0);
    ASSERT_EQ(fv_varlist_count(b.get()), 8);  // x, 3 levels, 3 cells, x#t
    // The second argument is the first column of the second group. Columns 0 to 3 hold x and the
    // block of i.a; columns 4 to 7 hold the block i.a#c.x and the product x#t, so each group has
    // one continuous column and one block of three cells.
    acc_colplan* p = fv_varlist_colplan(b.get(), 4);
    ASSERT_NE(p, nullptr);
    // c.x#c.t has no factor variable in it and is planned as a continuous column, at position 7.
    // The block of i.a#c.x is marked as carrying a continuous part, that of i.a is not.
    EXPECT_EQ(p->ncont, 2);
    EXPECT_EQ(p->cont[0], 0);
    EXPECT_EQ(p->cont[1], 7);
    ASSERT_EQ(p->nblocks, 2);
    EXPECT_EQ(p->block_start[0], 1);
    EXPECT_EQ(p->block_cells[0], 3);
    EXPECT_EQ(p->block_hascont[0], 0);
    EXPECT_EQ(p->block_start[1], 4);
    EXPECT_EQ(p->block_hascont[1], 1);
    EXPECT_EQ(p->ncells, 6);
    EXPECT_EQ(p->ncont1, 1);
    EXPECT_EQ(p->nblocks1, 1);
    EXPECT_EQ(p->ncells1, 3);
    EXPECT_EQ(p->ncont2, 1);
    EXPECT_EQ(p->nblocks2, 1);
    EXPECT_EQ(p->ncells2, 3);
    fv_colplan_free(p);

    syn_local_block c;
    ASSERT_EQ(parse(c.get(), "x b"), 0);
    ASSERT_EQ(fv_varlist_expand(c.get(), 0, 0, 0), 0);
    p = fv_varlist_colplan(c.get(), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ncont, 2);
    EXPECT_EQ(p->nblocks, 0);
    fv_colplan_free(p);
    // The list has two columns, so a split at 3 lies beyond it and no plan is returned.
    EXPECT_EQ(fv_varlist_colplan(c.get(), 3), nullptr);
}

// A table cut down to its distinct variables and factor variables.
TEST_F(FvVarlist, VariablesOnly)
{
    syn_local_block b;
    ASSERT_EQ(parse(b.get(), "ib2.a x a#c.x L.x a#b"), 0) << capture_->text();
    fv_toc* t = fv_varlist_table(b.get());
    // The call takes the address of the pointer because it may put another table there, so t must
    // be read again afterwards.
    ASSERT_EQ(fv_toc_variables_only(&t), 0) << capture_->text();
    ASSERT_NE(t, nullptr);
    char buf[128];
    ASSERT_EQ(fv_toc_termlist(t, buf, sizeof buf, 0, -1), 0);
    // x is listed once though it also occurs in a#c.x, and L.x stays apart as another identity. a
    // keeps its base 2, and b, seen only inside a#b, is listed as i.b.
    EXPECT_STREQ(buf, "x L.x ib2.a i.b");
    EXPECT_EQ(t->state, FVS_PARSED);
    EXPECT_EQ(t->has_tsops, 1);
    EXPECT_EQ(fv_toc_level(t), 0);
    // The block must point at the current table before the level is freed through it, or it would
    // keep the pointer from before the cut.
    b->fvtab = t;
    fv_free_level(b.get(), 0);
}

}  // namespace

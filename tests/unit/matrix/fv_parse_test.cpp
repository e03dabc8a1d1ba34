// The factor-variable varlist parser over a small dataset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/missing.h"
#include "core/par.h"
#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/chars.h"
#include "data/sort.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"
#include "data/data_fixture.h"
#include "matrix/fv/fv_cols.h"
#include "matrix/fv/fv_contrast.h"
#include "matrix/fv/fv_iterm.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_sample.h"
#include "matrix/fv/fv_text.h"
#include "matrix/fv/fv_toc.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

class FvParse : public Matrix {
protected:
    void SetUp() override
    {
        Matrix::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* n : {"a", "b", "c", "x", "y", "z", "x1", "x2", "x3"})
            ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, n, "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 5, "s", "%9s"), 0);
    }
    void TearDown() override
    {
        fv_free_all_levels();
        dm_char_set("_dta", "_TStvar", "");
        Matrix::TearDown();
        ds_.reset();
    }
    // The terms as text: a plain name, i.name for factors, members joined
    // by # for interactions (c. for continuous members).
    static std::string text(const fv_toc* t)
    {
        std::string out;
        for (int32_t i = 0; i < t->nterms; ++i) {
            const fv_term* term = t->terms[i];
            if (!out.empty()) out += ' ';
            if (term->kind == FVT_VAR) {
                out += std::string(term->omitted ? "o." : "") + obj_name(term->rec);
                const auto* s = static_cast<const fv_svar*>(term->rec);
                if (s->op.lag) out = out.insert(out.size() - strlen(obj_name(term->rec)), "L" + std::to_string(s->op.lag) + ".");
            } else if (term->kind == FVT_FACTOR) {
                out += std::string("i.") + obj_name(term->rec);
            } else if (term->kind == FVT_INTER) {
                const auto* r = static_cast<const fv_iterm*>(term->rec);
                std::string m;
                for (int32_t j = 0; j < r->nfvars; ++j) m += (m.empty() ? "i." : "#i.") + std::string(obj_name(r->fvars[j]));
                for (int32_t j = 0; j < r->nsvars; ++j) m += (m.empty() ? "c." : "#c.") + std::string(obj_name(r->svars[j]));
                out += m;
            }
        }
        return out;
    }
    ds_ptr ds_;
};

TEST_F(FvParse, TermsInOrder)
{
    ASSERT_EQ(dm_char_set("_dta", "_TStvar", "z"), 0);
    int32_t z = 6;
    dm_sort_list_set(&z, 1);
    struct {
        const char* varlist;
        const char* terms;
    } cases[] = {
        {"x i.a i.a#c.x", "x i.a i.a#c.x"},
        {"a##b", "i.a i.b i.a#i.b"},  // members are factor variables
                {"i.a##i.b##i.c", "i.a i.b i.a#i.b i.c i.a#i.c i.b#i.c i.a#i.b#i.c"},
        {"a#b#c", "i.a#i.b#i.c"},
        {"i.a#i.a", "i.a"},
        {"c.x#c.x", "c.x#c.x"},
        {"(a b)#c", "i.a#i.c i.b#i.c"},
        {"(a b)##c", "i.a i.b i.c i.a#i.c i.b#i.c"},
        {"x x", "x x"},
        {"i.x i.x", "i.x"},
        {"x1-x3", "x1 x2 x3"},
        {"x?", "x1 x2 x3"},
        {"L(1/3).x", "L1.x L2.x L3.x"},
        {"i.(a b) z", "i.a i.b z"},
        {"o.x y", "o.x y"},
        {"i.a#i.b i.b#i.a", "i.a#i.b"},
    };
    for (const auto& c : cases) {
        fv_toc* t = nullptr;
        ASSERT_EQ(fv_parse_text(c.varlist, fv_parse_opts{}, &t), 0) << c.varlist << capture_->text();
        EXPECT_EQ(text(t), c.terms) << c.varlist;
        EXPECT_EQ(t->state, FVS_PARSED);
        fv_free_level(nullptr, 0);
    }
}

TEST_F(FvParse, CountsAndHeaders)
{
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("x i.a i.a#c.x", fv_parse_opts{}, &t), 0);
    EXPECT_EQ(t->nfterms, 1);
    EXPECT_EQ(t->niterms, 1);
    EXPECT_EQ(t->nvterms, 1);
    EXPECT_EQ(t->has_tsops, 0);
    fv_free_level(nullptr, 0);

    ASSERT_EQ(fv_parse_text("y (a b) (c x)", fv_parse_opts{}, &t), 0);
    EXPECT_EQ(t->nterms, 5);
    int32_t want[4] = {2, 1, 3, 5};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(t->groups[k], want[k]) << k;
    fv_free_level(nullptr, 0);

    fv_parse_opts slash;
    slash.slash_bar = 1;
    ASSERT_EQ(fv_parse_text("x/y", slash, &t), 0);
    EXPECT_EQ(t->slash[0], 1);
    EXPECT_EQ(t->has_slash, 1);
}

TEST_F(FvParse, Refusals)
{
    fv_parse_opts plain;
    plain.fv_ok = 0;
    fv_parse_opts need;
    need.required = 1;
    fv_parse_opts nots;
    nots.ts_ok = 0;
    struct {
        const char* varlist;
        const fv_parse_opts* opts;
        int32_t rc;
        const char* message;
    } cases[] = {
        {"/x", nullptr, 198, "invalid use of '/'"},
        {"x/y", nullptr, 198, "'/' not allowed in varlist"},
        {"a@b", nullptr, 198, "'@' not allowed in varlist"},
        {"a|b", nullptr, 198, "'|' not allowed in varlist"},
        {"ib2.a ib3.a", nullptr, 198, "a:  factor variable base category conflict"},
        {"i.s", nullptr, 109, "s:  string variables may not be used as factor variables"},
        {"L.s", nullptr, 109, "s:  may not use time-series operators on string variables"},
        {"x3-x1", nullptr, 111, "variables out of order"},
        {"q*", nullptr, 111, "not found"},
        {"x~?", nullptr, 198, "x~?:  may not combine ~ and *-or-? notation"},
        {"D.(i.x)", nullptr, 198, "the 'D' operator is not allowed with factor variables"},
        {"a#D.(i.x)", nullptr, 198, "invalid interaction specification;"},
        {"(a b", nullptr, 132, "parentheses unbalanced"},
        {"(a, b)", nullptr, 198, "options not allowed in bound factor variable lists"},
        {"(a) (b) (c) (x) (y)", nullptr, 198, ""},
        {"x i.a", &plain, 101, "factor variables not allowed"},
        {"x#y", &plain, 101, "interaction operators not allowed"},
        {"o.x", &plain, 101, "factor variables not allowed"},
        {"c.x#c.y", &plain, 101, "interaction operators not allowed"},
        {"", &need, 100, "varlist required"},
        {"L.x", &nots, 101, "time-series operators not allowed"},
        {"L.x", nullptr, 111, "time variable not set"},
        {"int", nullptr, 101, "int not allowed"},
    };
    for (const auto& c : cases) {
        capture_->clear();
        fv_toc* t = nullptr;
        EXPECT_EQ(fv_parse_text(c.varlist, c.opts ? *c.opts : fv_parse_opts{}, &t), c.rc) << c.varlist;
        EXPECT_EQ(t, nullptr);
        EXPECT_NE(capture_->text().find(c.message), std::string::npos) << c.varlist << ": " << capture_->text();
        EXPECT_EQ(fv_toc_find("_toc", 0), nullptr) << c.varlist;
    }
}

// Six observations: a = 1 2 3 1 2 3, b = 1 5 1 5 1 5, c = 1 2 2.5 1 1 1,
// x = 1 .. 6.
TEST_F(FvParse, SamplePassAndColumns)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    double a[] = {1, 2, 3, 1, 2, 3}, b[] = {1, 5, 1, 5, 1, 5}, c[] = {1, 2, 2.5, 1, 1, 1};
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_.get(), 1, o, a[o - 1]);
        ds_set_num(ds_.get(), 2, o, b[o - 1]);
        ds_set_num(ds_.get(), 3, o, c[o - 1]);
        ds_set_num(ds_.get(), 4, o, o);
    }
    struct {
        const char* varlist;
        int32_t rc;
        const char* omitted;  // per column
        std::vector<int32_t> levels;  // of the first factor record
    } cases[] = {
        {"i.a c.x i.a#c.x", 0, "1000100", {1, 2, 3}},
        {"i.a#c.x", 0, "000", {1, 2, 3}},
        {"i.a i.b i.a#i.b", 0, "10010111010", {1, 2, 3}},
        {"i(1 3 5).b", 0, "110", {1, 3, 5}},  // base 1, level 3 unseen
        {"ib7.b", 0, "001", {1, 5, 7}},
        {"ib(last).a", 0, "001", {1, 2, 3}},
        {"ib(#4).a", 175, "", {}},
        {"i.c", 452, "", {}},
    };
    for (const auto& cs : cases) {
        capture_->clear();
        fv_toc* t = nullptr;
        ASSERT_EQ(fv_parse_text(cs.varlist, fv_parse_opts{}, &t), 0) << cs.varlist;
        int32_t rc = fv_toc_sample(t, fv_sample_spec{});
        EXPECT_EQ(rc, cs.rc) << cs.varlist << capture_->text();
        if (rc == 0) {
            EXPECT_EQ(t->N, 6);
            ASSERT_EQ(fv_toc_expand(t), 0);
            std::string got;
            for (int32_t k = 0; k < t->ncols; ++k) got += t->cols[k]->omitted ? '1' : '0';
            EXPECT_EQ(got, cs.omitted) << cs.varlist;
            const fv_fvar* f = t->fvars[0];
            EXPECT_EQ(std::vector<int32_t>(f->levels, f->levels + f->nlevels), cs.levels) << cs.varlist;
        }
        fv_free_level(nullptr, 0);
    }
    EXPECT_NE(capture_->text().find("c:  factor variables may not contain noninteger values"), std::string::npos);
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("x", fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0);
    EXPECT_DOUBLE_EQ(t->svars[0]->mean, 3.5);
    EXPECT_EQ(fv_toc_expand(t), 0);
    EXPECT_EQ(t->ncols, 1);
}

// The columns of a varlist over a = 1 2 3 1 2 3, b = 1 5 1 5 1 5, as
// texts.
TEST_F(FvParse, ColumnTexts)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    double a[] = {1, 2, 3, 1, 2, 3}, b[] = {1, 5, 1, 5, 1, 5};
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_.get(), 1, o, a[o - 1]);
        ds_set_num(ds_.get(), 2, o, b[o - 1]);
        ds_set_num(ds_.get(), 4, o, o);
    }
    struct {
        const char* varlist;
        const char* texts;
    } cases[] = {
        {"i.a", "1b.a 2.a 3.a"},
        {"ib2.a", "1.a 2b.a 3.a"},
        {"ib(last).a", "1.a 2.a 3b.a"},
        {"ibn.a", "1bn.a 2.a 3.a"},
        {"o.x i(1 3 5).b", "o.x 1b.b 3o.b 5.b"},
        {"i.a c.x i.a#c.x", "1b.a 2.a 3.a x 1b.a#c.x 2.a#c.x 3.a#c.x"},
        {"i.a#i.b", "1b.a#1b.b 1b.a#5.b 2.a#1b.b 2.a#5.b 3.a#1b.b 3.a#5.b"},
    };
    for (const auto& c : cases) {
        fv_toc* t = nullptr;
        ASSERT_EQ(fv_parse_text(c.varlist, fv_parse_opts{}, &t), 0) << c.varlist;
        fv_sample_spec sample;
        sample.first = 2;  // room for the lag
        ASSERT_EQ(fv_toc_sample(t, sample), 0) << c.varlist << capture_->text();
        ASSERT_EQ(fv_toc_expand(t), 0);
        char buf[256];
        size_t pos = 0;
        for (int32_t k = 0; k < t->ncols; ++k) {
            const fv_col* col = t->cols[k];
            if (k) buf[pos++] = ' ';
            if (col->term->kind == FVT_FACTOR)
                fv_level_text(static_cast<fv_fvar*>(col->term->rec), col->level, col->omitted, 1, buf, sizeof buf, &pos);
            else if (col->term->kind == FVT_INTER)
                fv_iterm_text(static_cast<fv_iterm*>(col->term->rec), col->level, col->omitted, 1, buf, sizeof buf, &pos);
            else
                fv_svar_text(static_cast<fv_svar*>(col->term->rec), col->omitted, 0, buf, sizeof buf, &pos);
        }
        buf[pos] = '\0';
        EXPECT_STREQ(buf, c.texts) << c.varlist;
        fv_free_level(nullptr, 0);
    }
    // An operated factor carries its operator after the marks.
    int32_t levels[] = {1, 2};
    fv_fvar f{};
    f.levels = levels;
    f.nlevels = 2;
    f.base_value = 2;
    f.has_op = 1;
    f.op.lag = 1;
    char buf[16];
    size_t pos = 0;
    ASSERT_EQ(fv_level_prefix(&f, 1, 0, 1, buf, sizeof buf, &pos), 0);
    EXPECT_STREQ(buf, "2bL");
}

TEST_F(FvParse, ListsAndBasesAsWritten)
{
    struct {
        const char* prefix;
        const char* base;
    } cases[] = {{"i.", ""},          {"ib(#1).", ""},       {"ib(#3).", "b(#3)"}, {"ib(freq).", "b(freq)"},
                 {"ib(last).", "b(last)"}, {"ib4.", "b4"}, {"ibn.", "bn"},       {"ib(first).", "b(first)"}};
    for (const auto& c : cases) {
        fv_toc* t = nullptr;
        std::string v = std::string(c.prefix) + "a";
        ASSERT_EQ(fv_parse_text(v.c_str(), fv_parse_opts{}, &t), 0) << v;
        char buf[32];
        size_t pos = 0;
        buf[0] = '\0';
        EXPECT_EQ(fv_base_text(t->fvars[0], buf, sizeof buf, &pos), 0);
        EXPECT_STREQ(buf, c.base) << v;
        fv_free_level(nullptr, 0);
    }
    int32_t three[] = {1, 3, 5};
    char buf[8];
    size_t pos = 0;
    EXPECT_EQ(fv_level_list_text(3, three, buf, sizeof buf, &pos), 0);
    EXPECT_STREQ(buf, "(1 3 5)");
    pos = 0;
    EXPECT_EQ(fv_level_list_text(1, three + 2, buf, sizeof buf, &pos), 0);
    EXPECT_STREQ(buf, "5");
    pos = 4;
    EXPECT_EQ(fv_level_list_text(3, three, buf, sizeof buf, &pos), 1000);
    EXPECT_EQ(pos, 7u);
}

// Column values of i.a c.x i.a#c.x over a = 1 2 3 1 2 3, x = 1 .. 6 (x
// missing at observation 6).
TEST_F(FvParse, ColumnValues)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    double a[] = {1, 2, 3, 1, 2, 3};
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_.get(), 1, o, a[o - 1]);
        ds_set_num(ds_.get(), 4, o, o == 6 ? MV_SYS : o);
    }
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("i.a c.x i.a#c.x", fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0);
    ASSERT_EQ(fv_toc_expand(t), 0);
    ASSERT_EQ(t->ncols, 7);
    struct {
        int64_t obs;
        uint8_t keep;
        std::vector<double> values;
    } cases[] = {
        {1, 0, {0, 0, 0, 1, 0, 0, 0}},
        {1, 1, {1, 0, 0, 1, 1, 0, 0}},
        {5, 0, {0, 1, 0, 5, 0, 5, 0}},
        {6, 0, {0, 0, 1, MV_SYS, MV_SYS, MV_SYS, MV_SYS}},
    };
    for (const auto& c : cases) {
        t->keep_omitted = c.keep;
        for (int32_t i = 0; i < 7; ++i)
            EXPECT_EQ(fv_term_value(t, i, c.obs), c.values[static_cast<size_t>(i)]) << c.obs << " col " << i;
    }
    t->keep_omitted = 0;
    EXPECT_EQ(fv_term_value(t, 7, 1), MV_SYS);
    EXPECT_EQ(fv_term_value(t, 0, 7), MV_SYS);
    EXPECT_DOUBLE_EQ(fv_col_mean(t, 1), 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(fv_col_weight(t, 1), 2.0);
    EXPECT_EQ(fv_col_plain_var(t, 3), 4);
    EXPECT_EQ(fv_col_is_special(t, 3), 0);
    EXPECT_EQ(fv_col_is_special(t, 1), 1);
    EXPECT_EQ(fv_col_typed_var(t, 5), -1);
    char buf[64];
    struct {
        int32_t col;
        int marks;
        const char* text;
    } texts[] = {{0, 1, "1b.a"}, {0, 0, "1.a"}, {3, 1, "x"}, {5, 1, "2.a#c.x"}};
    for (const auto& c : texts) {
        ASSERT_EQ(fv_term_text(t, c.col, buf, sizeof buf, c.marks, 0), 0);
        EXPECT_STREQ(buf, c.text) << c.col;
    }
}

// A command's varlist read from its cursor: the parse stops where the
// command's own syntax resumes and leaves the cursor there.
TEST_F(FvParse, FromTheCommandCursor)
{
    ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "index", "%9.0g"), 0);
    struct {
        const char* line;
        const char* terms;
        const char* rest;
    } cases[] = {
        {"x i.a if x>1", "x i.a", "if x>1"},
        {"i.a#c.x, base(2)", "i.a#c.x", ", base(2)"},
        {"x in 1/3", "x", "in 1/3"},
        {"x index in 2", "x index", "in 2"},  // a name that begins like a syntax word
        {"(x y) using f", "x y", "using f"},
        {"y x [fw=z]", "y x", "[fw=z]"},
        {"y=x", "y", "=x"},
        {"a##b with z", "i.a i.b i.a#i.b", "with z"},
        {"i.a if(x)", "i.a", "if(x)"},
        {"x y", "x y", ""},
    };
    for (const auto& c : cases) {
        syn_block b;
        b.sp_fv = 1;
        tok_cursor cur;
        tok_init(&cur, c.line);
        ASSERT_EQ(fv_parse_varlist(&cur, &b, nullptr, 1), 0) << c.line << capture_->text();
        ASSERT_NE(b.fvtab, nullptr);
        const auto* t = static_cast<const fv_toc*>(b.fvtab);
        EXPECT_EQ(text(t), c.terms) << c.line;
        EXPECT_EQ(t->state, FVS_PARSED);
        EXPECT_STREQ(tok_skip_blanks(&cur), c.rest) << c.line;
        fv_free_level(&b, 0);
    }

    // A token pushed back onto the cursor is read first.
    syn_block b;
    b.sp_fv = 1;
    tok_cursor cur;
    tok_init(&cur, "y if z");
    tok_push_text(&cur, "i.a");
    ASSERT_EQ(fv_parse_varlist(&cur, &b, nullptr, 1), 0) << capture_->text();
    EXPECT_EQ(text(static_cast<const fv_toc*>(b.fvtab)), "i.a y");
    EXPECT_STREQ(tok_next(&cur, tok_delims_std), "if");
    fv_free_level(&b, 0);
}

TEST_F(FvParse, TextAppendAndFailureLeaveTheCursor)
{
    syn_block b;
    b.sp_fv = 1;
    tok_cursor cur;
    tok_init(&cur, "x, opt");
    const char* const before = tok_rest(&cur);

    // A text is parsed whole; the command's position does not move.
    ASSERT_EQ(fv_parse_varlist(&cur, &b, "i.a c.x", 1), 0) << capture_->text();
    void* const first = b.fvtab;
    EXPECT_EQ(text(static_cast<const fv_toc*>(first)), "i.a x");
    EXPECT_EQ(tok_rest(&cur), before);

    // Without clear the terms join the table already held.
    ASSERT_EQ(fv_parse_varlist(&cur, &b, nullptr, 0), 0) << capture_->text();
    EXPECT_EQ(b.fvtab, first);
    EXPECT_EQ(text(static_cast<const fv_toc*>(b.fvtab)), "i.a x x");
    EXPECT_STREQ(tok_rest(&cur), ", opt");

    // With clear a new table replaces it.
    tok_init(&cur, "y");
    ASSERT_EQ(fv_parse_varlist(&cur, &b, nullptr, 1), 0);
    EXPECT_EQ(text(static_cast<const fv_toc*>(b.fvtab)), "y");
    fv_free_level(&b, 0);

    // Refusals by the command's switches: nothing is kept, the cursor stays.
    struct {
        uint8_t sp_fv, sp_ts, sp_vl, anova;
        const char* line;
        int32_t rc;
        const char* msg;
    } refused[] = {
        {SYN_REFUSED, 0, 0, 0, "x i.a if y", 101, "factor variables not allowed"},
        {SYN_REFUSED, 0, 0, 0, "x a#b", 101, "interaction operators not allowed"},
        {1, SYN_REFUSED, 0, 0, "L.x y", 101, "time-series operators not allowed"},
        {1, 0, 1, 0, ", opt", 100, "varlist required"},
        {1, 0, 0, 0, "x/y", 198, "'/' not allowed in varlist"},
        {1, 0, 0, 0, "x y)", 132, ""},
    };
    for (const auto& c : refused) {
        syn_block r;
        r.sp_fv = c.sp_fv;
        r.sp_ts = c.sp_ts;
        r.sp_vl = c.sp_vl;
        r.fvopt[0] = c.anova;
        tok_init(&cur, c.line);
        capture_->clear();
        EXPECT_EQ(fv_parse_varlist(&cur, &r, nullptr, 1), c.rc) << c.line;
        EXPECT_EQ(r.fvtab, nullptr) << c.line;
        EXPECT_STREQ(tok_rest(&cur), c.line);
        EXPECT_NE(capture_->text().find(c.msg), std::string::npos) << c.line << ": " << capture_->text();
    }
    // The anova form takes "/" between terms.
    syn_block an;
    an.sp_fv = 1;
    an.fvopt[0] = 1;
    tok_init(&cur, "a / b if x");
    ASSERT_EQ(fv_parse_varlist(&cur, &an, nullptr, 1), 0) << capture_->text();
    EXPECT_EQ(static_cast<const fv_toc*>(an.fvtab)->has_slash, 1);
    EXPECT_STREQ(tok_skip_blanks(&cur), "if x");
    fv_free_level(&an, 0);
}

// Sample size, column means and the small column services over
// a = 1 2 3 1 2 3, x = 1 .. 5 and missing, weights y = 1 2 0 1 1 1 and
// marker z = 1 1 1 0 0 0.
TEST_F(FvParse, ColumnMeansAndSampleSize)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    const double a[] = {1, 2, 3, 1, 2, 3}, y[] = {1, 2, 0, 1, 1, 1}, z[] = {1, 1, 1, 0, 0, 0};
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_.get(), 1, o, a[o - 1]);
        ds_set_num(ds_.get(), 4, o, o == 6 ? MV_SYS : o);
        ds_set_num(ds_.get(), 5, o, y[o - 1]);
        ds_set_num(ds_.get(), 6, o, z[o - 1]);
    }
    struct {
        fv_sample_spec spec;
        int64_t n;
        double sumw;
    } sizes[] = {
        {{}, 6, 6},
        {{1, 0, 0, 5}, 5, 6},  // a zero weight leaves the observation out
        {{1, 0, 6, 0}, 3, 3},
        {{2, 4, 6, 5}, 1, 2},  // obs 2 and 3 marked, 3 weighs 0
        {{3, 2, 0, 0}, 0, 0},
    };
    for (const auto& c : sizes) {
        int64_t n = -1;
        double sumw = -1;
        ASSERT_EQ(fv_toc_sample_size(c.spec, &sumw, &n), 0);
        EXPECT_EQ(n, c.n) << c.spec.first << " " << c.spec.marker << " " << c.spec.weight;
        EXPECT_DOUBLE_EQ(sumw, c.sumw) << c.spec.first << " " << c.spec.marker << " " << c.spec.weight;
    }

    // Omitted columns count at their real values; observation 6 (x missing)
    // is left out whole.
    struct {
        fv_sample_spec spec;
        int32_t n;
        double sumw;
        std::vector<double> means, weights;  // 1b.a 2.a 3.a, then x's mean
    } means[] = {
        {{}, 5, 5, {0.4, 0.4, 0.2, 3}, {2, 2, 1}},
        {{1, 0, 0, 5}, 4, 5, {0.4, 0.6, 0, 2.8}, {2, 3, 0}},
        {{3, 2, 0, 0}, 0, 0, {0, 0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : means) {
        fv_toc* t = nullptr;
        ASSERT_EQ(fv_parse_text("i.a x", fv_parse_opts{}, &t), 0);
        ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0);
        capture_->clear();
        EXPECT_EQ(fv_toc_col_means(t, c.spec), 171);  // no columns yet
        EXPECT_NE(capture_->text().find("FV information not complete"), std::string::npos);
        ASSERT_EQ(fv_toc_expand(t), 0);
        ASSERT_EQ(fv_toc_col_means(t, c.spec), 0);
        EXPECT_EQ(t->N, c.n);
        EXPECT_DOUBLE_EQ(t->sumw, c.sumw);
        EXPECT_EQ(t->keep_omitted, 0);
        const fv_fvar* f = t->fvars[0];
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(f->means[k], c.means[size_t(k)], 1e-12) << c.spec.weight << " level " << k;
            EXPECT_NEAR(f->weights[k], c.weights[size_t(k)], 1e-12) << c.spec.weight << " level " << k;
        }
        EXPECT_NEAR(t->svars[0]->mean, c.means[3], 1e-12) << c.spec.weight;
        EXPECT_EQ(t->state, FVS_EXPANDED);

        EXPECT_EQ(fv_toc_complete_at(t, 1), 1);
        EXPECT_EQ(fv_toc_complete_at(t, 6), 0);

        // Removing the omitted base column closes the gap.
        ASSERT_EQ(t->nocols, 1);
        fv_col* second = t->cols[1];
        for (int32_t i : {-1, 4}) fv_toc_remove_col(t, i);
        EXPECT_EQ(t->ncols, 4);
        fv_toc_remove_col(t, 0);
        EXPECT_EQ(t->ncols, 3);
        EXPECT_EQ(t->nocols, 0);
        EXPECT_EQ(t->cols[0], second);
        fv_free_level(nullptr, 0);
    }

    // Level means are made where missing, only for tables without
    // interactions and with levels known.
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("i.a", fv_parse_opts{}, &t), 0);
    EXPECT_EQ(fv_toc_alloc_level_means(t), 171);
    ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0);
    EXPECT_EQ(fv_toc_complete_at(t, 6), 1);  // x is not in the list
    ASSERT_EQ(fv_toc_alloc_level_means(t), 0);
    ASSERT_NE(t->fvars[0]->means, nullptr);
    ASSERT_NE(t->fvars[0]->weights, nullptr);
    fv_free_level(nullptr, 0);
    ASSERT_EQ(fv_parse_text("i.a#i.a i.a#c.x", fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0);
    EXPECT_EQ(fv_toc_alloc_level_means(t), 171);
    fv_free_level(nullptr, 0);
}

// Cells rebuilt from the members' level lists hold every combination,
// also those the data lack: a = 1 2 3 1 2 3 and b = 1 1 1 1 1 5 have no
// (1,5) or (2,5).
TEST_F(FvParse, CellsRebuiltFromLevels)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    const double a[] = {1, 2, 3, 1, 2, 3}, b[] = {1, 1, 1, 1, 1, 5};
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_.get(), 1, o, a[o - 1]);
        ds_set_num(ds_.get(), 2, o, b[o - 1]);
        ds_set_num(ds_.get(), 4, o, o);
    }
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("i.a#i.b c.x#c.x", fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0);
    ASSERT_EQ(fv_toc_rebuild_cells(t), 0);
    const fv_iterm* r = t->iterms[0];
    ASSERT_EQ(r->ncells, 6);
    const int32_t want[6][2] = {{1, 1}, {1, 5}, {2, 1}, {2, 5}, {3, 1}, {3, 5}};
    for (int32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(r->cell_levels[8 * c], want[c][0]) << c;
        EXPECT_EQ(r->cell_levels[8 * c + 1], want[c][1]) << c;
        EXPECT_EQ(r->cell_ilevels[8 * c], c / 2) << c;
        EXPECT_EQ(r->cell_ilevels[8 * c + 1], c % 2) << c;
        EXPECT_EQ(r->cell_weights[c], 1) << c;
        EXPECT_EQ(r->cell_omit[c], 0) << c;
    }
    EXPECT_EQ(r->incomplete, 0);
    EXPECT_EQ(t->iterms[1]->ncells, 1);  // continuous members only: one cell
    fv_free_level(nullptr, 0);
}

// The samples a parse result names: its if/in sample (0) and every
// observation (negative), both weighed by its weight expression, and a
// marker variable weighed by a weight variable (positive). a = 1 2 3 1 2 3,
// x = 1 .. 5 and missing, y = 1 2 0 1 1 1, z = 1 1 1 0 0 0.
TEST_F(FvParse, SamplesOfTheParseResult)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    const double a[] = {1, 2, 3, 1, 2, 3}, y[] = {1, 2, 0, 1, 1, 1}, z[] = {1, 1, 1, 0, 0, 0};
    for (uint32_t o = 1; o <= 6; ++o) {
        ds_set_num(ds_.get(), 1, o, a[o - 1]);
        ds_set_num(ds_.get(), 4, o, o == 6 ? MV_SYS : o);
        ds_set_num(ds_.get(), 5, o, y[o - 1]);
        ds_set_num(ds_.get(), 6, o, z[o - 1]);
    }
    cmd_var_mark = static_cast<int32_t>(ds_K);
    auto parse = [&](syn_block* b, const char* line) {
        b->sp_fv = 1;
        b->sp_ts = 0;
        b->sp_wt = 0;
        b->wt_allowed = SYN_WT_A | SYN_WT_F | SYN_WT_I | SYN_WT_P;
        b->sp_opts = SYN_REFUSED;
        tok_cursor cur;
        tok_init(&cur, line);
        return syn_parse(&cur, b);
    };
    struct {
        const char* line;
        int32_t sample;
        int32_t n;
        double sumw;
        double xmean;
        std::vector<double> weights;  // the level weights of a
    } cases[] = {
        // if y > 0 in 2/6 with frequency weights y: obs 2 (2), 4, 5, 6 (1 each);
        // x is missing at 6, so its product is skipped
        {"i.a x if y > 0 in 2/6 [fw=y]", 0, 4, 5, 13.0 / 5, {1, 3, 1}},
        // every observation; obs 3 weighs 0 and is left out
        {"i.a x if y > 0 in 2/6 [fw=y]", -1, 5, 6, 14.0 / 6, {2, 3, 1}},
        // marker z within 2/6 (obs 2 and 3), weight variable y: obs 3 weighs 0
        {"i.a x in 2/6", 6, 1, 2, 2, {2}},
        {"i.a x", 0, 6, 6, 15.0 / 6, {2, 2, 2}},
    };
    for (const auto& c : cases) {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), c.line), 0) << c.line << capture_->text();
        auto* t = static_cast<fv_toc*>(b->fvtab);
        ASSERT_NE(t, nullptr) << c.line;
        ASSERT_EQ(fv_toc_sample(t, fv_sample_of(b.get(), c.sample, 5)), 0) << c.line << capture_->text();
        EXPECT_EQ(t->N, c.n) << c.line << " " << c.sample;
        EXPECT_DOUBLE_EQ(t->sumw, c.sumw) << c.line << " " << c.sample;
        EXPECT_NEAR(t->svars[0]->mean, c.xmean, 1e-12) << c.line << " " << c.sample;
        const fv_fvar* f = t->fvars[0];
        ASSERT_EQ(f->nlevels, static_cast<int32_t>(c.weights.size())) << c.line << " " << c.sample;
        for (int32_t k = 0; k < f->nlevels; ++k)
            EXPECT_DOUBLE_EQ(f->weights[k], c.weights[size_t(k)]) << c.line << " " << c.sample << " level " << k;
        EXPECT_EQ(t->state, FVS_LEVELS);
        fv_free_level(b.get(), 0);
    }

    // The levels pass takes the if/in sample and leaves the means alone;
    // a level seen only outside it is not a level.
    {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), "i.a x if a != 3"), 0) << capture_->text();
        auto* t = static_cast<fv_toc*>(b->fvtab);
        ASSERT_EQ(fv_toc_levels(b.get(), t, 1), 0);
        EXPECT_EQ(t->N, 4);
        EXPECT_EQ(t->svars[0]->mean, 0);
        EXPECT_EQ(t->fvars[0]->nlevels, 2);
        EXPECT_EQ(t->fvars[0]->base_value, 1);
        EXPECT_EQ(t->state, FVS_LEVELS);
        fv_free_level(b.get(), 0);
    }

    // Weight errors end the pass and leave the state.
    struct {
        const char* line;
        int32_t rc;
        const char* message;
    } bad[] = {
        {"i.a [fw=x/2]", 401, "may not use noninteger frequency weights"},
        {"i.a [aw=x-3]", 402, "negative weights encountered"},
    };
    for (const auto& c : bad) {
        syn_local_block b;
        ASSERT_EQ(parse(b.get(), c.line), 0) << c.line << capture_->text();
        auto* t = static_cast<fv_toc*>(b->fvtab);
        capture_->clear();
        EXPECT_EQ(fv_toc_sample(t, fv_sample_of(b.get(), 0, 0)), c.rc) << c.line;
        EXPECT_NE(capture_->text().find(c.message), std::string::npos) << capture_->text();
        EXPECT_EQ(t->state, FVS_PARSED);
        fv_free_level(b.get(), 0);
    }
}

// Contrast vectors in braces go to the factor variable, or to the first
// factor member of an interaction spanning all its factor members; each
// vector is its length followed by its values.
TEST_F(FvParse, UserContrastVectors)
{
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("{a 1 -1 0} {a 0 1 -1} {a#b#c.x 1 -1} x", fv_parse_opts{}, &t), 0) << capture_->text();
    ASSERT_EQ(t->nterms, 3);
    const fv_fvar* f = t->fvars[0];
    EXPECT_EQ(f->coding, FV_CODING_USER);
    ASSERT_EQ(f->ncontrasts, 2);
    const double want[] = {3, 1, -1, 0, 3, 0, 1, -1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f->contrasts[i], want[i]) << i;
    ASSERT_EQ(t->terms[1]->kind, FVT_INTER);
    const auto* r = static_cast<const fv_iterm*>(t->terms[1]->rec);
    EXPECT_EQ(r->contrast_span[0], 2);
    EXPECT_EQ(r->contrast_count[0], 1);
    EXPECT_EQ(r->contrast_vecs[0][0], 2);
    EXPECT_EQ(r->contrast_vecs[0][2], -1);
    // A copy keeps them.
    fv_toc* c = fv_toc_copy(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fvars[0]->contrasts[5], 0);
    EXPECT_EQ(static_cast<const fv_iterm*>(c->terms[1]->rec)->contrast_count[0], 1);
    fv_free_level(nullptr, 0);
}

// The terms of an operator group with time-series operators are read
// apart and rebuilt with each operator; only the rebuilt records join the
// table.
TEST_F(FvParse, GroupOperatorsRebuildTerms)
{
    ASSERT_EQ(dm_char_set("_dta", "_TStvar", "z"), 0);
    int32_t z = 6;
    dm_sort_list_set(&z, 1);
    struct {
        const char* varlist;
        const char* terms;
        int32_t nsvars, nfvars, niterms;
    } cases[] = {
        {"L(1/2).(a#c.x)", "iL.a#cL.x iL2.a#cL2.x", 2, 2, 2},
        {"x L.(i.a x)", "x iL.a L.x", 2, 1, 0},
        {"L.(L(0/1).y)", "L.y L2.y", 2, 0, 0},
        {"F.(ib2.a)", "ib2F.a", 0, 1, 0},
    };
    for (const auto& c : cases) {
        fv_toc* t = nullptr;
        ASSERT_EQ(fv_parse_text(c.varlist, fv_parse_opts{}, &t), 0) << c.varlist << capture_->text();
        char buf[256];
        ASSERT_EQ(fv_toc_termlist(t, buf, sizeof buf, 0, -1), 0);
        EXPECT_STREQ(buf, c.terms) << c.varlist;
        EXPECT_EQ(t->nsvars, c.nsvars) << c.varlist;
        EXPECT_EQ(t->nfvars, c.nfvars) << c.varlist;
        EXPECT_GE(t->niterms, c.niterms) << c.varlist;
        fv_free_level(nullptr, 0);
    }
}

// An operator text applied to every term of a table.
TEST_F(FvParse, OperatorsAppliedToATable)
{
    ASSERT_EQ(dm_char_set("_dta", "_TStvar", "z"), 0);
    int32_t z = 6;
    dm_sort_list_set(&z, 1);
    fv_toc* t = nullptr;
    ASSERT_EQ(fv_parse_text("x i.a a#c.y", fv_parse_opts{}, &t), 0);
    ASSERT_EQ(fv_toc_apply_tsops(&t, "L(0/1)"), 0) << capture_->text();
    char buf[256];
    ASSERT_EQ(fv_toc_termlist(t, buf, sizeof buf, 0, -1), 0);
    EXPECT_STREQ(buf, "x L.x i.a iL.a i.a#c.y iL.a#cL.y");
    EXPECT_EQ(t->has_tsops, 1);
    fv_toc* before = t;
    capture_->clear();
    EXPECT_EQ(fv_toc_apply_tsops(&t, "D"), 198);
    EXPECT_EQ(t, before);  // the old table stays
    EXPECT_NE(capture_->text().find("the 'D' operator is not allowed with factor variables"), std::string::npos);
    EXPECT_EQ(fv_toc_apply_tsops(&t, ""), 0);
    EXPECT_EQ(t, before);
    fv_free_level(nullptr, 0);
}

// The parse result's switches: factor variables by default, and "@" with
// contrast operators.
TEST_F(FvParse, SwitchesOfTheParseResult)
{
    struct {
        uint8_t opt2, opt3;
        const char* line;
        int32_t rc;
        const char* terms;
    } cases[] = {
        {1, 0, "a c.x", 0, "i.a x"},
        {0, 0, "a c.x", 0, "a x"},
        {0, 1, "r.a a@b", 0, "i.a i.a#i.b"},
        {0, 0, "r.a", 198, ""},
        {0, 0, "a@b", 198, ""},
    };
    for (const auto& c : cases) {
        syn_block b;
        b.sp_fv = 1;
        b.fvopt[2] = c.opt2;
        b.fvopt[3] = c.opt3;
        tok_cursor cur;
        tok_init(&cur, c.line);
        capture_->clear();
        ASSERT_EQ(fv_parse_varlist(&cur, &b, nullptr, 1), c.rc) << c.line << capture_->text();
        if (c.rc == 0) EXPECT_EQ(text(static_cast<const fv_toc*>(b.fvtab)), c.terms) << c.line;
        fv_free_level(&b, 0);
    }
}

// An o. list names levels to omit among the data's, while i() and level
// numbers name the levels to keep.
TEST_F(FvParse, OmitListsKeepTheDataLevels)
{
    ASSERT_EQ(ds_add_obs(ds_.get(), 6, 1), 0);
    const double a[] = {1, 2, 3, 1, 2, 3};
    for (uint32_t o = 1; o <= 6; ++o) ds_set_num(ds_.get(), 1, o, a[o - 1]);
    struct {
        const char* varlist;
        std::vector<int32_t> levels;
        std::vector<int> omitted;  // per column
        const char* typed;
    } cases[] = {
        {"io2.a", {1, 2, 3}, {1, 1, 0}, "io2.a"},
        {"i(1 2)o2.a", {1, 2}, {1, 1}, "i(1 2)o2.a"},
        {"2.a", {2}, {0}, "i2.a"},
        {"i.b#io2.a", {1, 2, 3}, {}, "i.b#i.a"},
    };
    for (const auto& c : cases) {
        fv_toc* t = nullptr;
        ASSERT_EQ(fv_parse_text(c.varlist, fv_parse_opts{}, &t), 0) << c.varlist << capture_->text();
        char buf[128];
        ASSERT_EQ(fv_toc_termlist(t, buf, sizeof buf, 0, -1), 0);
        EXPECT_STREQ(buf, c.typed) << c.varlist;
        for (uint32_t o = 1; o <= 6; ++o) ds_set_num(ds_.get(), 2, o, 1);
        ASSERT_EQ(fv_toc_sample(t, fv_sample_spec{}), 0) << c.varlist;
        const fv_fvar* f = nullptr;
        for (int32_t i = 0; i < t->nfvars; ++i)
            if (strcmp(obj_name(t->fvars[i]), "a") == 0) f = t->fvars[i];
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->nlevels, static_cast<int32_t>(c.levels.size())) << c.varlist;
        for (size_t k = 0; k < c.levels.size(); ++k) EXPECT_EQ(f->levels[k], c.levels[k]) << c.varlist;
        if (!c.omitted.empty()) {
            ASSERT_EQ(fv_toc_expand(t), 0);
            ASSERT_EQ(t->ncols, static_cast<int32_t>(c.omitted.size()));
            for (int32_t k = 0; k < t->ncols; ++k) EXPECT_EQ(t->cols[k]->omitted, c.omitted[size_t(k)]) << c.varlist << k;
        }
        fv_free_level(nullptr, 0);
    }
}

}  // namespace

namespace {

// The levels and cells of a table, bit for bit, for comparing passes.
std::string table_bits(const fv_toc* t)
{
    std::string out;
    auto put = [&out](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    put(&t->N, sizeof t->N);
    put(&t->sumw, sizeof t->sumw);
    for (int32_t i = 0; i < t->nfvars; ++i) {
        const fv_fvar* f = t->fvars[i];
        const auto n = static_cast<size_t>(f->nlevels);
        put(&f->nlevels, sizeof f->nlevels);
        put(&f->base_value, sizeof f->base_value);
        put(f->levels, 4 * n);
        put(f->means, 8 * n);
        put(f->weights, 8 * n);
        put(f->omit, n);
    }
    for (int32_t i = 0; i < t->niterms; ++i) {
        const fv_iterm* r = t->iterms[i];
        const auto n = static_cast<size_t>(r->ncells);
        put(&r->ncells, sizeof r->ncells);
        put(&r->incomplete, sizeof r->incomplete);
        put(r->cell_levels, 32 * n);
        put(r->cell_ilevels, 32 * n);
        put(r->cell_means, 8 * n);
        put(r->cell_weights, 8 * n);
        put(r->cell_omit, n);
    }
    return out;
}

}  // namespace

// Without weights the levels and the cells of factor-only interactions are
// counted over threads in one pass; with a weight variable of ones the
// observations are visited one by one. Both must give the same tables, bit
// for bit, on any number of threads: over several pieces, with codes on
// both sides of the directly counted range, -0, every missing code,
// stored longs, in ranges and markers.
TEST_F(FvParse, CountingPassMatchesTheObservationPass)
{
    const uint32_t n = 300001;  // more than one piece of the counting pass
    for (const char* v : {"one", "mark"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, v, "%9.0g"), 0);
    ASSERT_EQ(ds_add_var(ds_.get(), ST_LONG, "la", "%9.0g"), 0);
    ASSERT_EQ(ds_add_obs(ds_.get(), n, 1), 0);
    const uint32_t a = 1, b = 2, c = 3, one = 11, mark = 12, la = 13;
    const double big[] = {65535, 65536, 70000, 2147483647};
    for (uint32_t o = 1; o <= n; ++o) {
        const uint32_t h = o * 2654435761u;
        double av = (h >> 7) % 4;
        if (o % 97 == 0) av = big[(o / 97) % 4];
        if (o % 101 == 0) av = mv_ext(static_cast<int>((o / 101) % 27));
        if (o % 211 == 0) av = -0.0;
        ds_set_num(ds_.get(), a, o, av);
        ds_set_num(ds_.get(), b, o, o % 53 == 0 ? mv_ext(static_cast<int>(o % 27)) : static_cast<double>((h >> 13) % 6));
        ds_set_num(ds_.get(), c, o, static_cast<double>((h >> 17) % 3) + (o % 1009 == 0 ? 70000 : 0));
        ds_set_num(ds_.get(), one, o, 1);
        ds_set_num(ds_.get(), mark, o, (h >> 3) % 5 == 0 ? 0 : 1);
        ds_set_num(ds_.get(), la, o, o % 89 == 0 ? mv_ext(static_cast<int>(o % 27)) : static_cast<double>((h >> 9) % 4));
    }
    cmd_var_mark = static_cast<int32_t>(ds_K);
    auto parse = [&](syn_block* blk, const char* line) {
        blk->sp_fv = 1;
        blk->sp_ts = 0;
        blk->sp_wt = 0;
        blk->wt_allowed = SYN_WT_A | SYN_WT_F | SYN_WT_I | SYN_WT_P;
        blk->sp_opts = SYN_REFUSED;
        tok_cursor cur;
        tok_init(&cur, line);
        return syn_parse(&cur, blk);
    };
    // A table's bits after a sample pass: sample as fv_sample_of takes it.
    auto bits = [&](const char* line, int32_t sample, int32_t weight, unsigned threads, int32_t* rc) {
        par_set_threads(threads);
        syn_local_block blk;
        EXPECT_EQ(parse(blk.get(), line), 0) << line << capture_->text();
        auto* t = static_cast<fv_toc*>(blk->fvtab);
        *rc = fv_toc_sample(t, fv_sample_of(blk.get(), sample, weight));
        std::string out = *rc ? capture_->text() : table_bits(t);
        capture_->clear();
        fv_free_level(blk.get(), 0);
        par_set_threads(0);
        return out;
    };
    const char* lists[] = {
        "i.a", "i.a#i.b", "i.b i.a#i.b i.c#i.la", "i.la##i.c", "ib(last).a#ib2.b i.c", "i(0 3 70000).a#i.c",
        "io2.b#i.c", "i.b#i.la", "i.b#i.la#i.b", "i.a i.b in 1000/250000",
    };
    for (const char* list : lists) {
        int32_t rc1 = 0, rc2 = 0, rc3 = 0;
        // the in range (all observations without one): counted over 1 and
        // 4 threads, then one by one
        const std::string one_thread = bits(list, 0, 0, 1, &rc1);
        const std::string four = bits(list, 0, 0, 4, &rc2);
        const std::string visited = bits(list, static_cast<int32_t>(one), static_cast<int32_t>(one), 4, &rc3);
        EXPECT_EQ(rc1, 0) << list << one_thread;
        EXPECT_EQ(rc3, 0) << list << visited;
        EXPECT_TRUE(one_thread == four) << list;
        EXPECT_TRUE(one_thread == visited) << list;
        // the observations a marker keeps: counted, then visited with weights of ones
        const std::string marked = bits(list, static_cast<int32_t>(mark), 0, 4, &rc1);
        const std::string weighted = bits(list, static_cast<int32_t>(mark), static_cast<int32_t>(one), 1, &rc2);
        EXPECT_EQ(rc1, 0) << list << marked;
        EXPECT_EQ(rc2, 0) << list << weighted;
        EXPECT_TRUE(marked == weighted) << list;
        EXPECT_TRUE(marked != one_thread) << list;
    }
    // A noninteger value is reported for the first such factor in table
    // order; outside the marker it is not met.
    ds_set_num(ds_.get(), b, 299999, 2.5);
    ds_set_num(ds_.get(), c, 299999, -1);
    ds_set_num(ds_.get(), mark, 299999, 1);
    for (const char* list : {"i.a i.b i.c", "i.c#i.b"}) {
        int32_t rc1 = 0, rc2 = 0;
        const std::string counted = bits(list, 0, 0, 4, &rc1);
        const std::string visited = bits(list, static_cast<int32_t>(one), static_cast<int32_t>(one), 1, &rc2);
        EXPECT_EQ(rc1, 452) << list;
        EXPECT_EQ(rc2, 452) << list;
        EXPECT_EQ(counted, visited) << list;
    }
    int32_t rc = 0;
    EXPECT_NE(bits("i.b", -1, 0, 4, &rc).find("b:  factor variables may not contain noninteger values"), std::string::npos);
    EXPECT_NE(bits("i.c", -1, 0, 4, &rc).find("c:  factor variables may not contain negative values"), std::string::npos);
    ds_set_num(ds_.get(), mark, 299999, 0);
    bits("i.a i.b i.c", static_cast<int32_t>(mark), 0, 4, &rc);
    EXPECT_EQ(rc, 0);
}

// The model-test lines of the coefficient table's header, which the
// likelihood estimators print and no command reaches yet: the statistic and
// its label, the tail probability, the pseudo R-squared and the criterion.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "data/data_fixture.h"
#include "data/vlabels.h"
#include "interp/expr/est_results.h"
#include "matrix/est/est_book.h"
#include "matrix/est/est_fvlists.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_varlist.h"
#include "interp/syntax/syntax.h"
#include "core/strlist.h"
#include "matrix/stripes/stripes.h"
#include "matrix/est/est_table.h"
#include "matrix_fixture.h"
#include "numeric/maximiser.h"

namespace {

class EstTable : public Matrix {
protected:
    void TearDown() override
    {
        res_e_clear(0);
        Matrix::TearDown();
    }
};

TEST_F(EstTable, ModelTestLines)
{
    struct tcase {
        const char* chi2type;  // null: none posted
        double chi2, r2_p;     // r2_p missing: none posted
        uint8_t status;
        std::string want;
    };
    const std::string pad(50, ' ');
    const tcase cases[] = {
        {"LR", 3.841459, 0.25, 1,
         pad + "LR chi2(1)      =       3.84\n" + pad + "Prob > chi2     =     0.0500\n" +
             "Log likelihood = -12.345678" + std::string(23, ' ') + "Pseudo R2       =     0.2500\n\n"},
        {"Wald", 2e8, MV_SYS, 3,
         "(stopped after 7 iterations)" + std::string(22, ' ') + "Wald chi2(1)    =  2.000e+08\n" +
             "Log likelihood = -12.345678" + std::string(23, ' ') + "Prob > chi2     =     0.0000\n\n"},
        {nullptr, 5.5, MV_SYS, 1,
         pad + "chi2(1)         =       5.50\n" + "Log likelihood = -12.345678" + std::string(23, ' ') +
             "Prob > chi2     =     0.0190\n\n"},
    };
    for (const tcase& c : cases) {
        res_e_clear(0);
        res_e_post_scalar("chi2", RES_ORDINARY, c.chi2);
        res_e_post_scalar("df_m", RES_ORDINARY, 1);
        if (c.r2_p < MV_SYS) res_e_post_scalar("r2_p", RES_ORDINARY, c.r2_p);
        if (c.chi2type) res_e_post_macro("chi2type", c.chi2type, RES_ORDINARY);
        ml_settings rec;
        rec.ll = -12.3456784;
        rec.stop = c.status;
        rec.iterations = 7;
        capture_->clear();
        est_tab_chi2(rec);
        EXPECT_EQ(capture_->text(), c.want) << (c.chi2type ? c.chi2type : "none");
    }
}

// The outcome names of a multiple-outcome model come from the value labels
// of its dependent variable; outcomes without a label are known by value.
TEST_F(EstTable, OutcomeNamesFromValueLabels)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "y", "%9.0g"), 0);
    vl_set* set = vl_create("yl", 0, 0);
    ASSERT_NE(set, nullptr);
    const std::string long_label(40, 'w');
    set = vl_insert(set, 0, "low", 1);
    ASSERT_NE(set, nullptr);
    set = vl_insert(set, 1, long_label.c_str(), 4);
    ASSERT_NE(set, nullptr);
    est_set_outcome_names(1);
    EXPECT_EQ(ms_find("_bn", RES_K_EST_STRIPE), nullptr) << "no value labels attached";
    std::strcpy(ds_lbl, "yl");
    est_set_outcome_names(1);
    EXPECT_EQ(ms_find("_bn", RES_K_EST_STRIPE), nullptr) << "no outcome values";
    const double values[] = {1, 2, 4};
    mat_cur_kind = RES_K_EST;
    ASSERT_NE(mat_store_rowvec("_bv", values, 0, 2), nullptr);
    mat_cur_kind = OBJ_MATRIX;
    est_set_type(10, false);
    const int16_t version = set_version;
    for (int16_t v : {1000, 1100}) {
        set_version = v;
        est_set_outcome_names(1);
        ASSERT_NE(ms_find("_bn", RES_K_EST_STRIPE), nullptr);
        EXPECT_EQ(res_eq_label(0), "low");
        EXPECT_EQ(res_eq_label(1), "2") << "no label: the value";
        EXPECT_EQ(res_eq_label(2), v == 1000 ? long_label.substr(0, 32) : long_label);
        EXPECT_EQ(res_eq_index("low"), 0);
        EXPECT_EQ(res_eq_index("2"), 1);
        EXPECT_EQ(res_eq_index("4"), EST_BASE_OUTCOME);
    }
    set_version = version;
    est_set_type(0, false);
    obj_free(vl_find("yl"));
}

// The current estimates' stripe built from element texts.
ms_stripe* post_colnames(const std::vector<const char*>& texts)
{
    ms_drop("colnames", RES_K_EST_STRIPE);
    ms_stripe* s = ms_new("colnames", RES_K_EST_STRIPE, static_cast<int32_t>(texts.size()));
    auto spec = std::make_unique<ms_spec>();
    for (const char* t : texts) {
        EXPECT_EQ(ms_parse_spec(nullptr, spec.get(), t, MS_SYNTAX_LEVEL, 1, 0, 1), 0) << t;
        EXPECT_EQ(ms_append_spec(s, spec.get()), 0) << t;
    }
    EXPECT_EQ(ms_finish(s), 0);
    return s;
}

// The model's names, and the lists a dialog offers: factor variables,
// covariates with their operators, and interactions of up to four factors
// while the list stays within 200 names.
TEST_F(EstTable, NameListsOfTheEstimates)
{
    std::vector<std::string> list;
    EXPECT_EQ(fv_dialog_list(0, &list), 0);
    EXPECT_TRUE(list.empty());
    const ms_stripe* s = post_colnames({"1b.a", "2.a", "x", "L.x", "1b.b#c.z", "2.b#c.z", "_cons", "y:x"});
    ASSERT_EQ(ms_varname_list(s, "_eqns", &list), 0);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "x", "b", "z", "_eqns"}));
    EXPECT_EQ(ms_varname_list(s, std::string(129, 'n').c_str(), &list), 9999);
    const struct {
        int kind;
        std::vector<std::string> want;
    } cases[] = {
        {0, {"a", "b"}},
        {1, {"x", "L.x", "z"}},
        {2, {"a", "b", "x", "L.x", "z"}},
        {3, {"a", "b", "a#b"}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(fv_dialog_list(c.kind, &list), 0);
        EXPECT_EQ(list, c.want) << "kind " << c.kind;
    }
    // Five factors give every degree (5 + 10 + 10 + 5); twenty stop at the
    // single names, as their 190 pairs would pass 200.
    for (const auto& [n, want] : {std::pair{5, 30}, std::pair{20, 20}}) {
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) texts.push_back("1.f" + std::to_string(i));
        std::vector<const char*> ptrs;
        for (const std::string& t : texts) ptrs.push_back(t.c_str());
        post_colnames(ptrs);
        ASSERT_EQ(fv_dialog_list(3, &list), 0);
        EXPECT_EQ(static_cast<int>(list.size()), want) << n << " factors";
    }
    EXPECT_EQ(list.back(), "f19");
}

// Elements are required; the current estimates' stripe and another one
// report differently.
TEST_F(EstTable, RequiredElements)
{
    EXPECT_EQ(ms_require_elements(post_colnames({"x"})), 0);
    capture_->clear();
    EXPECT_EQ(ms_require_elements(post_colnames({})), 301);
    EXPECT_EQ(ms_require_elements(nullptr), 111);
    EXPECT_NE(capture_->text().find("matrix not found"), std::string::npos) << capture_->text();
}

// The statistics vector: one value for a plain name, two for a factor
// level, two and two per factor member for an interaction cell; what put
// stores get reads back.
TEST_F(EstTable, StatisticsVectorRoundTrip)
{
    ms_stripe* s = post_colnames({"x", "1b.a", "2.a", "1.a#2.b", "_cons"});
    int32_t n = 0;
    ASSERT_EQ(ms_get_usb(s, 0, 5, &n, nullptr), 0);
    EXPECT_EQ(n, 1 + 1 + 2 + 2 + 6 + 1);
    std::vector<double> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 10 + i;
    ASSERT_EQ(ms_put_usb(s, 0, 5, v.data(), n), 0);
    std::vector<double> back(static_cast<size_t>(n), -1);
    int32_t m = 0;
    ASSERT_EQ(ms_get_usb(s, 0, 5, &m, back.data()), 0);
    EXPECT_EQ(m, n);
    // The cell's member a at level 1 is the factor's level 1b.a itself: its
    // last write (from the cell) shows in both places.
    std::vector<double> want = v;
    want[2] = want[8];
    want[3] = want[9];
    EXPECT_EQ(back, want);
    EXPECT_EQ(ms_get_usb(s, 2, 1, &m, nullptr), 9999);
    EXPECT_EQ(ms_put_usb(s, 0, 5, v.data(), n - 1), 9999);
}

// A factor-variable list checked against the estimates: factor terms take
// the stripe's levels (those named, or all), their statistics and its base;
// what the stripe lacks or the caller refuses is reported.
TEST_F(EstTable, TermsAgainstTheStripe)
{
    ds_ptr ds;
    ASSERT_TRUE(start_fresh_current_dataset(ds));
    for (const char* n : {"a", "b", "x"}) ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, n, "%9.0g"), 0);
    ms_stripe* s = post_colnames({"1b.a", "2.a", "3.a", "1b.a#c.x", "2.a#c.x", "3.a#c.x", "x", "_cons"});
    int32_t n = 0;
    ASSERT_EQ(ms_get_usb(s, 0, 3, &n, nullptr), 0);
    const std::vector<double> stats = {12, .25, 3, .5, 6, .25, 3};
    ASSERT_EQ(ms_put_usb(s, 0, 3, stats.data(), 7), 0);
    struct tcase {
        const char* list;
        int allow_other, need_base;
        int32_t rc;
        std::vector<int32_t> levels;  // of a
        int32_t base;
        int balanced;
        const char* message;
    };
    const tcase cases[] = {
        {"i.a", 0, 0, 0, {1, 2, 3}, 1, 0, ""},
        {"i(2 3).a", 0, 0, 0, {2, 3}, 1, 0, ""},  // the base need not be listed
        {"i(1 3).a", 0, 0, 0, {1, 3}, 1, 1, ""},
        {"ib2.a", 0, 0, 0, {1, 2, 3}, 2, 0, ""},
        {"a#c.x", 0, 0, 0, {1, 2, 3}, 1, 0, ""},
        {"4.a", 0, 0, 111, {}, 0, 1, "level 4 of factor a not found in list of covariates"},
        {"i.b", 0, 0, 111, {}, 0, 1, "factor b not found in list of covariates"},
        {"a#c.b", 0, 0, 111, {}, 0, 1, "factor b not found"},
        {"x", 0, 0, 198, {}, 0, 1, "only factor variables and their interactions are allowed"},
        {"x i.a", 1, 0, 0, {1, 2, 3}, 1, 0, ""},
        {"c.x#c.x", 0, 0, 198, {}, 0, 1, "interactions without factor variables are not allowed"},
        {"ibn.a", 0, 1, 198, {}, 0, 1, "base level for factor a required"},
    };
    for (const tcase& c : cases) {
        syn_local_block lb;
        ASSERT_EQ(lb.init_rc(), 0);
        syn_block* b = lb.get();
        b->sp_fv = 1;
        b->sp_ts = 0;
        b->sp_opts = SYN_REFUSED;
        tok_cursor cur;
        tok_init(&cur, c.list);
        ASSERT_EQ(syn_parse(&cur, b), 0) << c.list << capture_->text();
        fvl::fv_toc* t = fvl::fv_varlist_table(b);
        ASSERT_NE(t, nullptr) << c.list;
        capture_->clear();
        int balanced = -1;
        EXPECT_EQ(fv_check_terms(s, t, c.allow_other, c.need_base, &balanced), c.rc) << c.list;
        EXPECT_NE(capture_->text().find(c.message), std::string::npos) << c.list << ": " << capture_->text();
        if (c.rc) continue;
        EXPECT_EQ(balanced, c.balanced) << c.list;
        const fvl::fv_fvar* a = nullptr;
        for (int32_t i = 0; i < t->nfvars; ++i)
            if (std::strcmp(obj_name(t->fvars[i]), "a") == 0) a = t->fvars[i];
        ASSERT_NE(a, nullptr) << c.list;
        EXPECT_EQ(std::vector<int32_t>(a->levels, a->levels + a->nlevels), c.levels) << c.list;
        EXPECT_EQ(a->base_value, c.base) << c.list;
        if (c.levels.size() == 3) EXPECT_DOUBLE_EQ(a->weights[1], 6) << c.list;
    }
}

// A constant stands for a parameter when its labelled equation is named
// like one.
TEST_F(EstTable, ParameterConstants)
{
    ms_drop("colnames", RES_K_EST_STRIPE);
    ms_stripe* s = ms_new("colnames", RES_K_EST_STRIPE, 4);
    ASSERT_EQ(ms_append(s, "/mean(x)", 0, "", "_cons"), 0);
    ASSERT_EQ(ms_append(s, "y", 0, "", "_cons"), 0);
    ASSERT_EQ(ms_append(s, "z", 0, "", "w"), 0);
    ASSERT_EQ(ms_append(s, "/var(e.y)", 0, "", "_cons"), 0);
    ASSERT_EQ(ms_set_elem_eq(s, 0, "/mean(x)", "/", MV_SYS), 0);
    ASSERT_EQ(ms_set_elem_eq(s, 3, "/var(e.y)", "/", MV_SYS), 0);
    int32_t kind = -1;
    std::string canon;
    EXPECT_EQ(fv_is_param_cons(s, 0, &kind, &canon), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(canon, "mean(x)");
    EXPECT_EQ(fv_is_param_cons(s, 1, &kind, &canon), 1) << "no label";
    EXPECT_EQ(fv_is_param_cons(s, 2, &kind, &canon), 1) << "not _cons";
    EXPECT_EQ(fv_is_param_cons(s, 3, &kind, &canon), 0);
    EXPECT_EQ(kind, 2);
}

// Label cells: text wrapped at a width, the rest closed by a character;
// member lists; the three comparison modes.
TEST_F(EstTable, LabelTextHelpers)
{
    util_strlist* cell = util_strlist_new("fvlabtest");
    ASSERT_NE(cell, nullptr);
    std::string text = "abcdefghij";
    ASSERT_EQ(fv_wrap_text_end(cell, text, 4, ':'), 0);
    ASSERT_EQ(util_strlist_count(cell), 3);
    EXPECT_STREQ(util_strlist_get(cell, 0), "abcd");
    EXPECT_STREQ(util_strlist_get(cell, 1), "efgh");
    EXPECT_STREQ(util_strlist_get(cell, 2), "ij:");
    text = "abcd";
    ASSERT_EQ(fv_wrap_text_end(cell, text, 4, 0), 0);
    EXPECT_EQ(util_strlist_count(cell), 4) << "a text that fits is one line";
    util_strlist_free(cell);

    std::string dst = "L";
    fv_append_list({"first", "second"}, dst, 0);
    EXPECT_EQ(dst, "L[first>second]");
    dst.clear();
    fv_append_list({}, dst, 3);
    EXPECT_EQ(dst, "");

    // Level labels: the operator part in pieces, a member list over lines.
    cell = util_strlist_new("fvlabtest");
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(fv_wrap_level_label("L12D.abcdefghijklmn", 4, 0, cell), 0);
    ASSERT_EQ(util_strlist_count(cell), 3);
    EXPECT_STREQ(util_strlist_get(cell, 0), "L12");
    EXPECT_STREQ(util_strlist_get(cell, 1), "D.");
    EXPECT_STREQ(util_strlist_get(cell, 2), "abcd");
    util_strlist_free(cell);
    cell = util_strlist_new("fvlabtest");
    ASSERT_EQ(fv_wrap_level_label("ability[school>classroom>pupil]", 12, ' ', cell), 0);
    std::string joined;
    for (int i = 0; i < util_strlist_count(cell); ++i) {
        const std::string line = util_strlist_get(cell, i);
        EXPECT_LE(static_cast<int>(line.size()), 12) << line;
        joined += line + "|";
    }
    EXPECT_EQ(joined.front(), 'a');
    EXPECT_EQ(joined.substr(joined.size() - 3), "] |") << joined;
    util_strlist_free(cell);

    // A latent variable's label: its levels share the width.
    auto spec = std::make_unique<ms_spec>();
    ms_spec_init(spec.get());
    std::strcpy(spec->latent[0].name, "ability");
    std::strcpy(spec->latent[0].levels[0], "school");
    std::strcpy(spec->latent[0].levels[1], "class");
    spec->latent[0].n_levels = 2;
    EXPECT_EQ(fv_latent_label(spec.get(), 0, 30), "ability[school>class]");
    EXPECT_EQ(fv_latent_label(spec.get(), 0, 12), "abil[sch>cla]");
    EXPECT_EQ(fv_latent_label(spec.get(), 0, 4), "");
    spec->l_err[0] = 1;
    spec->latent[0].n_levels = 0;
    EXPECT_EQ(fv_latent_label(spec.get(), 0, 9), "e.ability");

    const struct {
        const char *a, *b;
        int mode, want;
    } cmp[] = {
        {"abc", "ab", 1, 0}, {"abc", nullptr, 1, 0}, {nullptr, "a", 1, 1}, {"abc", "abd", 1, 1},
        {"abc", "", 2, 0},   {nullptr, nullptr, 2, 0}, {"abc", "ab", 2, 1}, {"abc", "abc", 2, 0},
        {nullptr, nullptr, 0, 0}, {"a", nullptr, 0, 1}, {nullptr, "a", 0, 1}, {"a", "a", 0, 0},
    };
    for (const auto& c : cmp)
        EXPECT_EQ(fv_name_compare(c.a, c.b, c.mode), c.want)
            << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null") << " " << c.mode;
}

}  // namespace

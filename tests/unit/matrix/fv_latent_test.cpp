// The latent-variable name list and the found-names lists, and latent
// names under the declared-name convention (no command sets it yet).
#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/data_fixture.h"
#include "matrix/fv/fv_latent.h"
#include "matrix/fv/fv_parse.h"
#include "matrix/fv/fv_toc.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

class FvLatent : public Matrix {
protected:
    void SetUp() override
    {
        Matrix::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        for (const char* n : {"id", "school", "price", "Lx"})
            ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, n, "%9.0g"), 0);
        ASSERT_EQ(lv_list_reset(1), 0);
    }
    void TearDown() override
    {
        fv_free_all_levels();
        lv_list_reset(1);
        Matrix::TearDown();
        ds_.reset();
    }
    // The latent terms' names and level variables, blank separated.
    static std::string latents(const fv_toc* t)
    {
        std::string out;
        for (int32_t i = 0; i < t->nterms; ++i) {
            if (t->terms[i]->kind != FVT_LATENT) continue;
            const auto* l = static_cast<const fv_lvar*>(t->terms[i]->rec);
            out += (out.empty() ? "" : " ") + std::string(obj_name(l));
            for (int32_t k = 0; k < l->nlevelvars; ++k) out += (k ? ">" : "[") + std::to_string(l->levelvars[k]);
            if (l->nlevelvars) out += "]";
        }
        return out;
    }
    ds_ptr ds_;
};

TEST_F(FvLatent, NameList)
{
    EXPECT_EQ(lv_list_capital(), 1);
    EXPECT_EQ(lv_list_count(), 0);
    EXPECT_EQ(lv_list_capacity(), static_cast<int32_t>(ds_maxvar));
    for (const char* n : {"Alpha", "Beta", "Alpine", "Beta"}) ASSERT_EQ(lv_list_add(n), 0) << n;
    EXPECT_EQ(lv_list_count(), 3);  // a name already listed is ignored
    EXPECT_STREQ(lv_list_name(2), "Beta");
    EXPECT_STREQ(lv_list_name(0), "");
    EXPECT_STREQ(lv_list_name(4), "");
    struct {
        const char* name;
        int abbrev;
        int32_t found;
    } finds[] = {
        {"Beta", 0, 2}, {"Be", 0, 0}, {"Be", 1, 2}, {"Al", 1, -1}, {"Alpha", 1, 1}, {"Gamma", 1, 0},
    };
    for (const auto& f : finds) EXPECT_EQ(lv_list_find(f.name, f.abbrev), f.found) << f.name << f.abbrev;
    lv_list_remove("Alpha");
    lv_list_remove("Nothing");
    EXPECT_EQ(lv_list_count(), 2);
    EXPECT_STREQ(lv_list_name(1), "Beta");
    capture_->clear();
    EXPECT_EQ(lv_list_add("1bad"), 198);
    EXPECT_FALSE(capture_->text().empty());
    ASSERT_EQ(lv_list_reset(0), 0);
    EXPECT_EQ(lv_list_count(), 0);
    EXPECT_EQ(lv_list_capital(), 0);
}

TEST_F(FvLatent, FoundLists)
{
    fv_found f;
    capture_->clear();
    EXPECT_EQ(fv_found_init(&f, 0), 111);
    ASSERT_EQ(fv_found_init(&f, 2), 0);
    EXPECT_EQ(fv_found_add_var(&f, 3), 0);
    EXPECT_EQ(fv_found_add_var(&f, 1), 0);
    capture_->clear();
    EXPECT_EQ(fv_found_add_var(&f, 2), 103);
    EXPECT_NE(capture_->text().find("too many"), std::string::npos);
    EXPECT_EQ(fv_found_add_latent(&f, 7), 0);
    for (int v = 1; v <= 8; ++v) EXPECT_EQ(fv_found_add_levelvar(&f, v), 0);
    capture_->clear();
    EXPECT_EQ(fv_found_add_levelvar(&f, 9), 103);
    EXPECT_EQ(capture_->text(), "invalid latent variable specification;\ntoo many level variables specified\n");
    fv_found_reverse_levelvars(&f);
    EXPECT_EQ(f.levelvars[0], 8);
    EXPECT_EQ(f.levelvars[7], 1);
    EXPECT_EQ(f.nvars, 2);
    EXPECT_EQ(f.nlatents, 1);
    fv_found_free(&f);
    EXPECT_EQ(f.vars, nullptr);
    EXPECT_EQ(f.nlevelvars, 0);
}

// Declared names (the latent() convention): a name is latent only when
// declared; where it is also a variable's name or abbreviation the rules
// decide, and an undeclared name leaves the list as it was.
TEST_F(FvLatent, DeclaredNames)
{
    ASSERT_EQ(lv_list_reset(0), 0);
    for (const char* n : {"Ability", "school", "pri"}) ASSERT_EQ(lv_list_add(n), 0);
    fv_parse_opts o;
    o.latent = 1;
    struct {
        const char* varlist;
        int32_t rc;
        const char* latent_terms;
    } cases[] = {
        {"Ability", 0, "Ability"},
        {"Abil", 0, "Ability"},           // a unique abbreviation of a declared name
        {"school", 0, "school"},          // both: the latent name equals the variable's
        {"pri", 0, "pri"},                // both: the latent name is the one typed
        {"pric", 0, ""},                  // only the variable price
        {"school[id]", 0, "school[1]"},   // level variables: a declared variable is latent
        {"id[school]", 111, ""},          // ... an undeclared one is not
        {"Eta", 111, ""},                 // undeclared
        {"Eta-Zeta", 111, ""},
        {"_all", 0, "Ability school pri"},
        {"*", 0, "Ability school pri"},
    };
    for (const auto& c : cases) {
        fv_toc* t = nullptr;
        capture_->clear();
        ASSERT_EQ(fv_parse_text(c.varlist, o, &t), c.rc) << c.varlist << capture_->text();
        EXPECT_EQ(lv_list_count(), 3) << c.varlist;
        if (c.rc) {
            EXPECT_NE(capture_->text().find(c.varlist[0] == 'E' ? "not" : "latent"), std::string::npos) << capture_->text();
            continue;
        }
        EXPECT_EQ(latents(t), c.latent_terms) << c.varlist;
        fv_free_level(nullptr, 0);
    }
    capture_->clear();
    fv_toc* t = nullptr;
    EXPECT_EQ(fv_parse_text("Eta", o, &t), 111);
    EXPECT_NE(capture_->text().find("must appear in"), std::string::npos) << capture_->text();
    EXPECT_EQ(fv_parse_text("Eta-Zeta", o, &t), 111);
    EXPECT_NE(capture_->text().find("'Eta-Zeta' does not identify a valid range of variables"), std::string::npos);

    // Under capital letters a new capitalised name joins the list.
    ASSERT_EQ(lv_list_reset(1), 0);
    ASSERT_EQ(fv_parse_text("Eta x*", o, &t), 111);  // no variable matches x*
    EXPECT_EQ(lv_list_find("Eta", 0), 1);
    ASSERT_EQ(fv_parse_text("Lx L.Eta", o, &t), 101);  // Lx is latent; L.Eta is refused
    EXPECT_NE(capture_->text().find("L.Eta not allowed;"), std::string::npos) << capture_->text();
}

}  // namespace

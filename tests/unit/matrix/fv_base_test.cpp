// Interaction records, base levels and omitted cells of factor-variable
// tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/object_store.h"
#include "data/chars.h"
#include "matrix/fv/fv_base.h"
#include "matrix/fv/fv_iterm.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/stripes/stripes.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

// Builds factor-variable tables through the fv_* calls and checks the records they leave behind:
// shared interactions, base levels and per-cell omission flags. The fixture keeps the current
// table in t_, which factor, cont and inter all use, so operands belong to the table that was
// current when they were made. Tests turn names into operands, fold them into an interaction term
// and read the record behind term->rec. Those that need several tables free the level first and
// then put a new table in t_ before going on.
class FvBase : public Matrix {
protected:
    void SetUp() override
    {
        Matrix::SetUp();
        t_ = fv_toc_new("");
        ASSERT_NE(t_, nullptr);
    }
    void TearDown() override
    {
        // Runs before the base fixture goes down, and also after a test that an ASSERT ended
        // halfway.
        fv_free_all_levels();
        Matrix::TearDown();
    }
    // Parses operator text such as "ib(last)." into a record the caller owns. ASSERT cannot be
    // used in a function that returns a value, so a failed parse is only recorded and the record
    // is still returned.
    static std::unique_ptr<fv_opspec> prefix(const char* text)
    {
        auto op = std::make_unique<fv_opspec>();
        size_t used = 0;
        char ts[MS_TS_MAX + 1];
        EXPECT_EQ(fv_op_parse(text, &used, ts, op.get(), 1, 1, 0, 1), 0) << text;
        return op;
    }
    fv_operand factor(const char* pre, const char* name, int in_inter = 1)
    {
        fv_fvar* r = nullptr;
        // The parsed operator is a temporary that is destroyed once this call has been evaluated.
        EXPECT_EQ(fv_fvar_get(t_, &r, name, 1, nullptr, prefix(pre).get(), in_inter), 0) << pre << name;
        return {FVT_FACTOR, r};
    }
    fv_operand cont(const char* name, int32_t var, const syn_tsop* op = nullptr)
    {
        fv_svar* r = nullptr;
        EXPECT_EQ(fv_svar_get(t_, &r, name, var, op), 0);
        return {FVT_VAR, r};
    }
    // A chain a#b#... of operands as the parser nests it.
    int32_t inter(const std::vector<fv_operand>& ops, fv_term** out, char sep = 0)
    {
        fv_term* term = nullptr;
        // The list must hold at least one operand; a single one is passed with a null partner. The
        // separator applies to this first pair only, later links get 0.
        int32_t rc = fv_iterm_find_or_new(t_, &term, &ops[0], ops.size() > 1 ? &ops[1] : nullptr, sep);
        for (size_t k = 2; k < ops.size() && rc == 0; ++k) {
            // The record built so far becomes the left operand, so a, b, c is built as (a#b)#c.
            // The loop stops at the first nonzero code, before term is used again.
            fv_operand nested{FVT_INTER, term->rec};
            rc = fv_iterm_find_or_new(t_, &term, &nested, &ops[k], 0);
        }
        if (out) *out = term;
        return rc;
    }
    fv_toc* t_ = nullptr;
};

TEST_F(FvBase, InteractionsAreFoundByTheirMembers)
{
    fv_operand a = factor("i.", "a"), b = factor("i.", "b");
    fv_term *ab = nullptr, *ba = nullptr;
    ASSERT_EQ(inter({a, b}, &ab), 0);
    ASSERT_EQ(inter({b, a}, &ba), 0);
    // Operand order does not matter: b#a yields the very term made for a#b, and the count stays at
    // 1.
    EXPECT_EQ(ab, ba);
    EXPECT_EQ(t_->niterms, 1);

    syn_tsop lag{};
    lag.lag = 1;
    fv_term *xa = nullptr, *ya = nullptr, *lxa = nullptr;
    ASSERT_EQ(inter({cont("x", 2), a}, &xa), 0);
    ASSERT_EQ(inter({cont("y", 3), a}, &ya), 0);
    // Same name and variable number as the first x; only the lag differs, and that is enough for a
    // separate record.
    ASSERT_EQ(inter({cont("x", 2, &lag), a}, &lxa), 0);
    EXPECT_NE(xa->rec, ya->rec);
    EXPECT_NE(xa->rec, lxa->rec);
    // One record for a with b, plus one each for x, y and lagged x with a.
    EXPECT_EQ(t_->niterms, 4);
    // The second request for this pair, as b#a, has not raised the count.
    EXPECT_EQ(static_cast<fv_iterm*>(ab->rec)->refs, 1);
}

TEST_F(FvBase, InteractionLimitsAndNesting)
{
    std::vector<fv_operand> eight;
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "k"};
    // Stops one short of the names array; the last name is kept for the ninth factor below.
    for (int k = 0; k < 8; ++k) eight.push_back(factor("i.", names[k]));
    const char* cnames[] = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
    std::vector<fv_operand> sixteen = eight;
    for (int k = 0; k < 8; ++k) sixteen.push_back(cont(cnames[k], 10 + k));
    fv_term* term = nullptr;
    ASSERT_EQ(inter(sixteen, &term), 0);
    auto* r = static_cast<fv_iterm*>(term->rec);
    EXPECT_EQ(r->nfvars, 8);
    EXPECT_EQ(r->nsvars, 8);
    std::vector<fv_operand> nine = eight;
    nine.push_back(factor("i.", names[8]));
    capture_->clear();
    // Nine operands are fewer than the sixteen accepted above, so it is the number of factors that
    // is refused here, not the length of the chain.
    EXPECT_EQ(inter(nine, nullptr), 103);
    EXPECT_NE(capture_->text().find("too many terms in interaction"), std::string::npos);

    struct {
        bool factor_first;
        char sep;
        const char* message;
    } bad[] = {{false, '|', "'|' requires a factor variable on each side"},
               {true, '@', "'@' requires a factor variable on each side"}};
    // Each separator is tried with the continuous operand on one side: on the left of '|' and on
    // the right of '@'.
    for (const auto& c : bad) {
        capture_->clear();
        fv_operand f = factor("i.", "a"), x = cont("z", 20);
        fv_operand first = c.factor_first ? f : x, second = c.factor_first ? x : f;
        EXPECT_EQ(fv_iterm_find_or_new(t_, nullptr, &first, &second, c.sep), 198);
        EXPECT_NE(capture_->text().find("invalid interaction specification;"), std::string::npos);
        EXPECT_NE(capture_->text().find(c.message), std::string::npos) << c.message;
    }
    fv_term* nested = nullptr;
    fv_operand p = factor("i.", "p"), q = factor("i.", "q");
    ASSERT_EQ(fv_iterm_find_or_new(t_, &nested, &p, &q, '|'), 0);
    auto* n = static_cast<fv_iterm*>(nested->rec);
    EXPECT_EQ(n->nested, 1);
    EXPECT_EQ(n->sep[0], '|');
}

TEST_F(FvBase, ResolvedBases)
{
    // pos is the one-based place of the base in levels and value is the level there; both are -1
    // when there is no base. A lone level loses its base under (first) or (#3), yet ib5. keeps it
    // when that level is 5. With two levels, (#3) is out of range and gives 175.
    struct {
        const char* pre;
        std::vector<int32_t> levels;
        std::vector<double> weights;
        int32_t rc;
        int32_t pos;
        int32_t value;
    } cases[] = {
        {"i.", {1, 2, 3}, {1, 1, 1}, 0, 1, 1},
        {"ib(last).", {1, 2, 3}, {1, 1, 1}, 0, 3, 3},
        {"ib(freq).", {1, 2, 3}, {1, 4, 4}, 0, 2, 2},  // ties go to the lower level
        {"ib(#3).", {1, 2}, {1, 1}, 175, 0, 0},
        {"ib(#3).", {4}, {1}, 0, -1, -1},
        {"ib5.", {5}, {1}, 0, 1, 5},
        {"ib5.", {4}, {1}, 175, 0, 0},
        {"ibn.", {1, 2}, {1, 1}, 0, -1, -1},
        {"ib(first).", {7}, {1}, 0, -1, -1},
    };
    int k = 0;
    for (const auto& c : cases) {
        fv_fvar f{};
        const char* name = k++ % 2 ? "u" : "v";
        fv_fvar* r = nullptr;
        ASSERT_EQ(fv_fvar_get(t_, &r, name, 1, nullptr, prefix(c.pre).get(), 0), 0);
        // Works on a copy, so the record in the table never points at the local vectors, which die
        // at the end of the pass.
        f = *r;
        std::vector<int32_t> lv = c.levels;
        std::vector<double> w = c.weights;
        f.levels = lv.data();
        f.weights = w.data();
        f.nlevels = static_cast<int32_t>(lv.size());
        EXPECT_EQ(fv_resolve_base(&f, 1), c.rc) << c.pre;
        if (c.rc == 0) {
            EXPECT_EQ(f.base_arg, c.pos) << c.pre;
            EXPECT_EQ(f.base_value, c.value) << c.pre;
        }
        fv_free_level(nullptr, 0);
        t_ = fv_toc_new("");
    }
}

TEST_F(FvBase, CharacteristicBases)
{
    // Shows which abbreviations count: "f" gives first and "la" last, but "fre" falls back to the
    // default and only "freq" selects the frequency mode. The noninteger 2.5 also ends as the
    // default. value stays -1 unless the mode is FVB_VALUE.
    struct {
        const char* text;
        uint32_t mode;
        int32_t value;
    } cases[] = {{"fre", FVB_DEFAULT, -1}, {"freq", FVB_FREQ, -1}, {"def", FVB_DEFAULT, -1}, {"f", FVB_FIRST, -1},
                 {"2.5", FVB_DEFAULT, -1}, {"3", FVB_VALUE, 3},       {"none", FVB_NONE, -1},   {"la", FVB_LAST, -1}};
    for (const auto& c : cases) {
        fv_fvar* r = nullptr;
        ASSERT_EQ(fv_fvar_get(t_, &r, "w", 0, nullptr, prefix("i.").get(), 0), 0);
        // Set after the variable is in the table and before the bases are applied, since the next
        // call is what brings the text into the record.
        ASSERT_EQ(dm_char_set("w", "_fv_base", c.text), 0);
        ASSERT_EQ(fv_apply_char_bases(t_, 1), 0);
        EXPECT_EQ(r->base_mode, c.mode) << c.text;
        EXPECT_EQ(r->base_value, c.value) << c.text;
        // A base given as a number also enters the level list, which then holds just that level.
        if (c.mode == FVB_VALUE) {
            ASSERT_EQ(r->nlevels, 1);
            EXPECT_EQ(r->levels[0], 3);
        }
        fv_free_level(nullptr, 0);
        t_ = fv_toc_new("");
    }
    dm_char_set("w", "_fv_base", "");
}

TEST_F(FvBase, OListsMarkCellsRowByRow)
{
    fv_term* term = nullptr;
    // The lists are paired by position, not crossed: (1,3) and (2,4) give two cells rather than
    // four.
    ASSERT_EQ(inter({factor("o(1 2).", "a"), factor("o(3 4).", "b")}, &term), 0);
    auto* r = static_cast<fv_iterm*>(term->rec);
    ASSERT_EQ(r->ncells, 2);
    EXPECT_EQ(r->cell_levels[0], 1);
    EXPECT_EQ(r->cell_levels[1], 3);
    // Each cell owns a row of eight level slots, so the second cell starts at index 8, with a in
    // slot 8 and b in slot 9.
    EXPECT_EQ(r->cell_levels[8], 2);
    EXPECT_EQ(r->cell_levels[9], 4);
    EXPECT_EQ(r->cell_omit[0], 1);
    EXPECT_EQ(r->cell_omit[1], 1);
    fv_free_level(nullptr, 0);

    t_ = fv_toc_new("");
    capture_->clear();
    // Pairing needs lists of equal length; two levels against one is refused.
    EXPECT_EQ(inter({factor("o(1 2).", "a"), factor("o(3).", "b")}, nullptr), 198);
    EXPECT_NE(capture_->text().find("incorrect number of levels"), std::string::npos);
    fv_free_level(nullptr, 0);

    t_ = fv_toc_new("");
    ASSERT_EQ(inter({factor("o(1 2).", "a"), factor("i.", "b")}, &term), 0);
    r = static_cast<fv_iterm*>(term->rec);
    // With a list on only one of the two factors, neither of the first two flags is set.
    EXPECT_EQ(r->cell_omit[0] + r->cell_omit[1], 0);
    capture_->clear();
    fv_fvar* again = nullptr;
    // In this table a already carries the list (1 2), so a second list for it is an error.
    EXPECT_EQ(fv_fvar_get(t_, &again, "a", 1, nullptr, prefix("o(3).").get(), 1), 198);
    EXPECT_NE(capture_->text().find("multiple 'o' operators"), std::string::npos);
}

// Cells of a (levels 1 2, base 1) by b (levels 1 2 3, base 1).
void fill_cells(fv_iterm* r)
{
    // Six rows of eight four-byte levels, 32 bytes a row.
    r->cell_levels = static_cast<int32_t*>(obj_new("fv_levels", fv_kind(FVK_ITERM_PART, 0), 0, 32 * 6));
    r->cell_omit = static_cast<uint8_t*>(obj_new("fv_omit", fv_kind(FVK_ITERM_PART, 0), 0, 6));
    memset(r->cell_levels, 0, 32 * 6);
    // Flags start at zero, so any 1 seen later was set by fv_iterm_omit_cells.
    memset(r->cell_omit, 0, 6);
    r->ncells = 6;
    for (int32_t c = 0; c < 6; ++c) {
        // b runs fastest: c = 4 gives a = 1 + 4/3 = 2 and b = 1 + 4%3 = 2, the fifth character of
        // the expected strings.
        r->cell_levels[8 * c] = 1 + c / 3;
        r->cell_levels[8 * c + 1] = 1 + c % 3;
    }
}

TEST_F(FvBase, LowerOrderTermsOmitCells)
{
    // With no main effects only the cell with both factors at base goes. A main effect of a omits
    // the cells where b is at base, one of b those where a is at base. With both, the union goes:
    // the three cells with a = 1, plus (2,1), giving 111100.
    struct {
        bool main_a, main_b, cont;
        const char* omitted;  // per cell (1,1) (1,2) (1,3) (2,1) (2,2) (2,3)
    } cases[] = {
        {false, false, false, "100000"},
        {true, true, false, "111100"},
        {true, false, false, "100100"},  // i.a i.a#i.b: b at base is spanned
        {false, true, false, "111000"},
    };
    for (const auto& c : cases) {
        fv_term *ta = nullptr, *tb = nullptr;
        ASSERT_EQ(fv_toc_add_factor(t_, &ta, "a", 1, nullptr, prefix("i.").get(), 0), 0);
        ASSERT_EQ(fv_toc_add_factor(t_, &tb, "b", 2, nullptr, prefix("i.").get(), 0), 0);
        fv_operand a{FVT_FACTOR, ta->rec}, b{FVT_FACTOR, tb->rec};
        fv_term* term = nullptr;
        ASSERT_EQ(inter({a, b}, &term), 0);
        // The main effects count only when they are terms of the varlist.
        if (!c.main_a) ta->kind = FVT_VAR, ta->rec = nullptr;
        // Done only after the interaction exists; a and b already hold the record pointers, so
        // clearing the term does not disturb them.
        if (!c.main_b) tb->kind = FVT_VAR, tb->rec = nullptr;
        auto* r = static_cast<fv_iterm*>(term->rec);
        // Both bases are 1, so it does not matter which factor sits in which slot.
        r->fvars[0]->base_value = 1;
        r->fvars[1]->base_value = 1;
        fill_cells(r);
        fv_iterm_omit_cells(t_, r);
        std::string got;
        for (int32_t k = 0; k < 6; ++k) got += static_cast<char>('0' + r->cell_omit[k]);
        EXPECT_EQ(got, c.omitted) << c.main_a << c.main_b;
        fv_free_level(nullptr, 0);
        t_ = fv_toc_new("");
    }
}

TEST_F(FvBase, ContinuousMainEffectOmitsBaseCells)
{
    for (bool with_main : {false, true}) {
        fv_term* tx = nullptr;
        // x on its own equals the sum of its products with the indicators of a, so one of those
        // products is redundant.
        if (with_main) ASSERT_EQ(fv_toc_add_var(t_, &tx, "x", 3, nullptr, 0, 0), 0);
        fv_operand a = factor("i.", "a", 0), x = cont("x", 3);
        fv_term* term = nullptr;
        ASSERT_EQ(inter({a, x}, &term), 0);
        auto* r = static_cast<fv_iterm*>(term->rec);
        r->fvars[0]->base_value = 1;
        // Two rows of eight four-byte levels; the second cell's level of a therefore goes to index
        // 8.
        r->cell_levels = static_cast<int32_t*>(obj_new("fv_levels", fv_kind(FVK_ITERM_PART, 0), 0, 64));
        r->cell_omit = static_cast<uint8_t*>(obj_new("fv_omit", fv_kind(FVK_ITERM_PART, 0), 0, 2));
        memset(r->cell_levels, 0, 64);
        r->cell_levels[0] = 1;
        r->cell_levels[8] = 2;
        r->cell_omit[0] = r->cell_omit[1] = 0;
        r->ncells = 2;
        fv_iterm_omit_cells(t_, r);
        // The cell with a = 1 is dropped only if x is itself a term; otherwise both slopes stay.
        EXPECT_EQ(r->cell_omit[0], with_main ? 1 : 0);
        EXPECT_EQ(r->cell_omit[1], 0);
        fv_free_level(nullptr, 0);
        t_ = fv_toc_new("");
    }
}

TEST_F(FvBase, LevelValueMessages)
{
    struct {
        int kind;
        const char* text;
    } cases[] = {{1, "xx:  factor variables may not contain noninteger values"},
                 {2, "xx:  factor variables may not contain negative values"},
                 {3, "xx:  invalid values for factor variable"}};
    for (const auto& c : cases) {
        // Cleared for each kind, so text from an earlier case cannot satisfy the search.
        capture_->clear();
        fv_err_level_values(c.kind, "xx");
        EXPECT_NE(capture_->text().find(c.text), std::string::npos) << c.text;
    }
}

}  // namespace

// Level and cell tables of factor-variable tables.
#include <gtest/gtest.h>

#include <vector>

#include "core/object_store.h"
#include "data/dataset.h"
#include "matrix/fv/fv_iterm.h"
#include "matrix/fv/fv_levels.h"
#include "matrix/fv/fv_toc.h"
#include "matrix_fixture.h"

namespace {

using namespace fvl;

class FvLevels : public Matrix {
protected:
    void SetUp() override
    {
        Matrix::SetUp();
        t_ = fv_toc_new("");
        ASSERT_NE(t_, nullptr);
    }
    void TearDown() override
    {
        fv_free_all_levels();
        Matrix::TearDown();
    }
    fv_fvar* levels(const char* name, const std::vector<int32_t>& values)
    {
        fv_fvar* f = nullptr;
        EXPECT_EQ(fv_fvar_get(t_, &f, name, 0, nullptr, nullptr, 0), 0);
        fv_level_set set;
        for (int32_t v : values) set.add(v, 1.0);
        EXPECT_EQ(set.emit(f, static_cast<double>(values.size())), 0);
        return f;
    }
    fv_toc* t_ = nullptr;
};

TEST_F(FvLevels, LevelsAscendWithTheirWeights)
{
    struct {
        std::vector<int32_t> data;
        std::vector<int32_t> levels;
        std::vector<double> weights;
        int32_t first_consec;
        std::vector<std::pair<int32_t, int32_t>> lookups;  // value, index
    } cases[] = {
        {{3, 1, 2, 1}, {1, 2, 3}, {2, 1, 1}, 1, {{1, 0}, {3, 2}, {4, -1}, {0, -1}}},
        {{10, 0, 5}, {0, 5, 10}, {1, 1, 1}, -1, {{5, 1}, {10, 2}, {7, -1}}},
        {{0, -0, 0}, {0}, {3}, 0, {{0, 0}}},
        // small codes are indexed directly, large ones hashed: one ascending list
        {{70000, 65535, 3, 65536, 3, 2000000000, 0}, {0, 3, 65535, 65536, 70000, 2000000000}, {1, 2, 1, 1, 1, 1}, -1,
         {{65536, 3}, {2000000000, 5}, {65534, -1}}},
    };
    const char* names[] = {"a", "b", "c", "d"};
    int k = 0;
    for (const auto& c : cases) {
        fv_fvar* f = levels(names[k++], c.data);
        ASSERT_EQ(f->nlevels, static_cast<int32_t>(c.levels.size()));
        for (size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(f->levels[i], c.levels[i]);
            EXPECT_DOUBLE_EQ(f->weights[i], c.weights[i]);
            EXPECT_DOUBLE_EQ(f->means[i], c.weights[i] / static_cast<double>(c.data.size()));
        }
        EXPECT_EQ(f->first_consec, c.first_consec);
        for (auto [value, index] : c.lookups) EXPECT_EQ(fv_level_index(f, value), index) << value;
    }
    // More than 16 scattered levels: looked up by bisection.
    std::vector<int32_t> many;
    for (int32_t v = 0; v < 40; ++v) many.push_back(3 * v);
    fv_fvar* f = levels("d", many);
    EXPECT_EQ(f->first_consec, -1);
    EXPECT_EQ(fv_level_index(f, 0), 0);
    EXPECT_EQ(fv_level_index(f, 117), 39);
    EXPECT_EQ(fv_level_index(f, 58), -1);
}

TEST_F(FvLevels, CellsOfAnInteraction)
{
    for (int keep : {0, 1}) {
        fv_fvar* a = levels("a", {1, 2});
        fv_fvar* b = levels("b", {1, 2, 3});
        fv_operand oa{FVT_FACTOR, a}, ob{FVT_FACTOR, b};
        fv_term* term = nullptr;
        ASSERT_EQ(fv_iterm_find_or_new(t_, &term, &oa, &ob, 0), 0);
        auto* r = static_cast<fv_iterm*>(term->rec);
        fv_cell_table cells;
        ASSERT_EQ(cells.prepare(r), 0);
        EXPECT_EQ(cells.size(), 6);
        // No observation at (2,3); two at (2,1).
        int32_t obs[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 1}, {2, 2}, {9, 9}};
        for (auto& o : obs) cells.add(o, 2.0, 1.0);
        cells.emit(r, keep, 6.0);
        ASSERT_EQ(r->ncells, keep ? 6 : 5);
        EXPECT_EQ(r->incomplete, keep ? 0 : 1);
        EXPECT_EQ(r->cell_levels[8 * 3], 2);
        EXPECT_EQ(r->cell_levels[8 * 3 + 1], 1);
        EXPECT_EQ(r->cell_ilevels[8 * 3 + 1], 0);
        EXPECT_EQ(r->cell_ilevels[8 * 3 + 2], -1);
        EXPECT_DOUBLE_EQ(r->cell_weights[3], 2.0);
        EXPECT_DOUBLE_EQ(r->cell_means[3], 4.0 / 6.0);
        if (keep) EXPECT_DOUBLE_EQ(r->cell_weights[5], 0.0);
        fv_free_level(nullptr, 0);
        t_ = fv_toc_new("");
    }
}

TEST_F(FvLevels, CellProductBoundedByMaxvar)
{
    std::vector<int32_t> big;
    for (int32_t v = 0; v < static_cast<int32_t>(ds_maxvar); ++v) big.push_back(v);
    fv_fvar* a = levels("a", big);
    fv_fvar* b = levels("b", {1, 2});
    fv_operand oa{FVT_FACTOR, a}, ob{FVT_FACTOR, b};
    fv_term* term = nullptr;
    ASSERT_EQ(fv_iterm_find_or_new(t_, &term, &oa, &ob, 0), 0);
    fv_cell_table cells;
    EXPECT_EQ(cells.prepare(static_cast<fv_iterm*>(term->rec)), 907);
    EXPECT_EQ(fv_cells_alloc(static_cast<fv_iterm*>(term->rec), -1), 171);
}

}  // namespace

// Views onto the current dataset, which no typed statement makes yet, and
// operator tests run on them.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "data/cells.h"
#include "data/data_fixture.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_ops_fixture.h"
#include "trelm/vm/tlv_view.h"

// A range view of rows observations from first over the variables vars.
inline tl_matrix* range_view(int16_t type, const std::vector<int32_t>& vars, int32_t first, int32_t rows)
{
    tl_matrix* v = tl_new_view(type, TL_VIEW_RANGE, rows, static_cast<int32_t>(vars.size()));
    for (size_t j = 0; j < vars.size(); ++j) tl_view_cols(v)[j] = vars[j];
    *tl_view_first(v) = first;
    return v;
}

// Operators on views onto a dataset of a numeric x and a str5 s that holds
// "s1", "s2", ... down its observations.
class TlOperatorViews : public TlOperators {
protected:
    void TearDown() override
    {
        TlOperators::TearDown();
        ds.reset();
    }
    // Starts the dataset with one observation for each value of x.
    void load(std::initializer_list<double> xs)
    {
        ASSERT_TRUE(start_fresh_current_dataset(ds));
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), 5, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), static_cast<int64_t>(xs.size()), 1), 0);
        uint32_t o = 1;
        for (double x : xs) {
            ds_set_num(ds.get(), 1, o, x);
            ds_put_str(ds.get(), 2, o, ("s" + std::to_string(o)).c_str());
            ++o;
        }
    }
    // Observations first .. first + rows - 1 of variable var, as a column.
    static tl_matrix* view(int16_t type, int32_t var, int32_t first, int32_t rows)
    {
        return range_view(type, {var}, first, rows);
    }
    ds_ptr ds;
};

// The built-ins run as in a session: with their table made and a current
// dataset of two observations for those that change it.
class TlBuiltinsSession : public TlOperatorViews {
protected:
    void SetUp() override
    {
        TlOperatorViews::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
        load({1, 2});
    }
    void TearDown() override
    {
        TlOperatorViews::TearDown();
        tlc_builtins_free();
    }
};

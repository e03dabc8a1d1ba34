// correlate's engine called with values alone, with no parse behind it:
// string variables are left out of its columns with a note, the columns it
// kept are told to the caller (which names r(C)'s rows after them), and the
// range and the complete observations make the sample.
#include "stats/tables/tab_correlate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/missing.h"
#include "core/results.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/obs_values.h"
#include "interp/screen_fixture.h"

namespace {

class CorrelateValues : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds_));
        // x, a string s, z, w; the fourth observation's z is missing.
        ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), 5, "s", "%9s"), 0);
        ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, "z", "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), 5, 1), 0);
        const double x[] = {1, 2, 3, 4, 5}, z[] = {2, 1, 4, MV_SYS, 3};
        for (uint32_t o = 1; o <= 5; ++o) {
            ds_set_num(ds_.get(), 1, o, x[o - 1]);
            ds_set_str(ds_.get(), 2, o, "a");
            ds_set_num(ds_.get(), 3, o, z[o - 1]);
        }
        cmd_var_mark = static_cast<int32_t>(ds_K);
    }
    void TearDown() override
    {
        cmd_var_mark = 0;
        ds_.reset();
        ScreenTest::TearDown();
    }
    double r(const char* name)
    {
        const double* v = res_r_scalar(name);
        return v ? *v : -1;
    }
    ds_ptr ds_;
};

// The columns as values: x, s, z over a range.
struct corr_case {
    const char* what;
    std::vector<int32_t> vars;
    int64_t last;
    int32_t rc;
    std::vector<int32_t> kept;
    double N, rho;
};

TEST_F(CorrelateValues, StringsLeftOutAndTheKeptColumnsTold)
{
    // Observations 1, 2, 3, 5 of x and z: x 1 2 3 5, z 2 1 4 3 (centred
    // sums 3.5, 8.75 and 5); 1 to 3: x 1 2 3, z 2 1 4 (1, 2, 4.6667).
    const corr_case cases[] = {
        {"the string in the middle", {1, 2, 3}, 5, 0, {0, 2}, 4, 3.5 / std::sqrt(8.75 * 5)},
        {"a shorter range", {2, 1, 3}, 3, 0, {1, 2}, 3, 2 / std::sqrt(2 * (14.0 / 3))},
        {"strings alone", {2}, 5, 102, {}, -1, -1},
    };
    for (const corr_case& cs : cases) {
        SCOPED_TRACE(cs.what);
        clear_screen();
        res_r_clear();
        var_cols cols;
        cols.n = static_cast<int32_t>(cs.vars.size());
        cols.var = cs.vars.data();
        obs_select sel;
        sel.first = 1;
        sel.last = cs.last;
        std::vector<int32_t> kept = {7};
        ASSERT_EQ(stat_correlate(sel, cols, {}, kept), cs.rc) << screen();
        EXPECT_EQ(kept, cs.kept);
        EXPECT_NE(screen().find("(s ignored because string variable)"), std::string::npos) << screen();
        if (cs.rc) continue;
        EXPECT_NE(screen().find("(obs=" + std::to_string(static_cast<int>(cs.N)) + ")"), std::string::npos)
            << screen();
        EXPECT_EQ(r("N"), cs.N);
        EXPECT_NEAR(r("rho"), cs.rho, 1e-12);
    }
}

}  // namespace

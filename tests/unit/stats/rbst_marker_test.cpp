// The design variance over a sample the caller marks itself: the marked
// observations alone, weights read from the caller's variable, N counted
// without strata or PSUs and taken from the caller with them.
#include "stats/survey/rbst.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/cells.h"
#include "data/data_fixture.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/syntax.h"

namespace {

// Variables: 1 s (score), 2 x, 3 m (marker), 4 w (weight), 5 p (PSU).
class RbstMarker : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mark_ = cmd_var_mark;
        ASSERT_TRUE(ready_for_current_dataset());
        ASSERT_TRUE(start_current_dataset(ds_, false));
        for (const char* name : {"s", "x", "m", "w", "p"}) ASSERT_EQ(ds_add_var(ds_.get(), ST_DOUBLE, name, "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds_.get(), static_cast<int64_t>(s_.size()), 0), 0);
        for (uint32_t o = 1; o <= s_.size(); ++o) {
            const double cols[] = {s_[o - 1], x_[o - 1], m_[o - 1], w_[o - 1], p_[o - 1]};
            for (uint32_t v = 1; v <= 5; ++v) ds_set_num(ds_.get(), v, o, cols[v - 1]);
        }
        cmd_var_mark = 5;
    }
    void TearDown() override
    {
        ds_.reset();
        cmd_var_mark = saved_mark_;
    }

    rbst_req request() const
    {
        rbst_req q;
        q.k = 2;
        q.score_vars = {1};
        q.eq_first = {0};
        q.eq_last = {1};
        q.col_var = {2, 0};
        q.index_var = 3;
        q.sel.first = 1;
        q.sel.last = static_cast<int64_t>(s_.size());
        return q;
    }

    // The outer products of z = s (x, 1) over units, each unit's rows
    // summed, every observation weighted by wt (the unit of observation o
    // is unit[o]; marked observations only).
    std::vector<double> outer(const std::vector<double>& wt, const std::vector<int>& unit) const
    {
        std::vector<double> T(2 * 8, 0), M(4, 0);
        for (size_t o = 0; o < s_.size(); ++o) {
            if (m_[o] == 0) continue;
            T[static_cast<size_t>(unit[o]) * 2] += wt[o] * s_[o] * x_[o];
            T[static_cast<size_t>(unit[o]) * 2 + 1] += wt[o] * s_[o];
        }
        for (size_t u = 0; u < 8; ++u)
            for (size_t i = 0; i < 2; ++i)
                for (size_t j = 0; j < 2; ++j) M[i * 2 + j] += T[u * 2 + i] * T[u * 2 + j];
        return M;
    }

    static void expect_near(const std::vector<double>& got, const std::vector<double>& want, double c)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c * want[i], 1e-12 * (1 + std::abs(got[i])));
    }

    // Observations 3 and 6 are outside the marker, with weights and a PSU
    // that would change every figure if they counted.
    std::vector<double> s_{0.5, -1, 2, 0.25, -0.5, 3, 1.5};
    std::vector<double> x_{1, 2, 3, 4, 5, 6, -2};
    std::vector<double> m_{1, 1, 0, 1, 1, 0, 1};
    std::vector<double> w_{2, 1, 5, 3, 1, 4, 2};
    std::vector<double> p_{1, 1, 2, 2, 3, 3, 3};
    ds_ptr ds_;
    int32_t saved_mark_ = 0;
};

// Without strata or PSUs every marked observation is its own unit and N is
// counted here: 5 observations, or the 9 that the frequency weights sum to.
TEST_F(RbstMarker, EachObservationItsOwnUnit)
{
    std::vector<int> own{0, 1, 2, 3, 4, 5, 6};
    rbst_req q = request();
    std::vector<double> M;
    ASSERT_EQ(rbst_compute(q, M), 0);
    EXPECT_EQ(q.N, 5);
    EXPECT_EQ(q.n, 5);
    expect_near(M, outer(std::vector<double>(7, 1), own), 5.0 / 4);

    rbst_req f = request();
    f.weight_var = 4;
    f.sel.wt_kind = SYN_WT_F;
    ASSERT_EQ(rbst_compute(f, M), 0);
    EXPECT_EQ(f.N, 9);
    EXPECT_EQ(f.sum_w, 9);
    // A frequency weight counts its observation that many times: w z z'.
    std::vector<double> want(4, 0);
    for (size_t o = 0; o < s_.size(); ++o) {
        if (m_[o] == 0) continue;
        const double z[2] = {s_[o] * x_[o], s_[o]};
        for (size_t i = 0; i < 2; ++i)
            for (size_t j = 0; j < 2; ++j) want[i * 2 + j] += w_[o] * z[i] * z[j];
    }
    expect_near(M, want, 9.0 / 8);
}

// With PSUs the marked observations are grouped by PSU; the caller's N
// stays (it decides no factor here: K / (K - 1) with K = 3 PSUs).
TEST_F(RbstMarker, PsusKeepTheCallersCount)
{
    rbst_req q = request();
    q.psu_var = 5;
    q.N = 5;
    std::vector<double> M;
    ASSERT_EQ(rbst_compute(q, M), 0);
    EXPECT_EQ(q.N, 5);
    EXPECT_EQ(q.n_clust, 3);
    const std::vector<int> psu{0, 0, 1, 1, 2, 2, 2};
    expect_near(M, outer(std::vector<double>(7, 1), psu), 3.0 / 2);
}

// Nothing marked: the note, success, and a zero meat.
TEST_F(RbstMarker, EmptyMarkerGivesNoObservations)
{
    for (uint32_t o = 1; o <= s_.size(); ++o) ds_set_num(ds_.get(), 3, o, 0);
    for (int32_t psu : {0, 5}) {
        rbst_req q = request();
        q.psu_var = psu;
        std::vector<double> M;
        ASSERT_EQ(rbst_compute(q, M), 0);
        EXPECT_EQ(q.n, 0);
        expect_near(M, std::vector<double>(4, 0), 0);
    }
}

}  // namespace

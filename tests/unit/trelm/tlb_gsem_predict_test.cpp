// The generalized SEM prediction kernels: a Break that arrives in the event
// poll ends the pass with the rows done written and the call returning
// normally (no code of its own, its 0 x 0 result delivered); and each
// family's distribution function agrees with its density, by sums over the
// counts of the discrete families and by central differences of the
// continuous ones, its survivor function being the complement.
#include <cmath>
#include <vector>

#include "core/events.h"
#include "core/hooks.h"
#include "core/missing.h"
#include "trelm/builtins/estimation/tlb_gsem_predict_frame.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_builtin_fixture.h"
#include "trelm/tl_view_fixture.h"

namespace {

void predict_press_break() { break_flag = 1; }

class TlGsemPredict : public TlBuiltins {
protected:
    void TearDown() override
    {
        TlBuiltins::TearDown();
        ds.reset();
    }
    static tl_builtin_fn handler_of(const char* name)
    {
        for (const tlb_row& r : tlb_all_rows())
            if (std::strcmp(r.name, name) == 0) return r.handler;
        return nullptr;
    }
    ds_ptr ds;
};

TEST_F(TlGsemPredict, BreakEndsThePassWithTheRowsDoneWritten)
{
    constexpr int32_t N = 2500;
    struct Case {
        const char* name;
        double id;
        int32_t ycols;
        int out_arg;  // the argument written (1-based)
        bool view;    // __gsem_mu into a view onto a dataset variable
    } cases[] = {
        {"__gsem_mu", 7, 1, 1, true},
        {"__gsem_mu", 7, 1, 1},
        {"__gsem_mu", 27, 1, 1},
        {"__gsem_predict_dens", 2, 1, 7},
        {"__gsem_predict_dens", 15, 3, 7},
        {"__gsem_predict_dist", 7, 1, 7},
        {"__gsem_predict_surv", 8, 3, 7},
    };
    polltime = 0;  // every poll pumps, so the Break lands at the limit
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " id " << c.id);
        const bool mu = c.out_arg == 1;
        const int32_t q = c.id == 27 ? 2 : 1;
        tl_matrix* out = fill(N, mu && !c.view ? q + 1 : 1, 9);
        tl_matrix* into = out;
        if (c.view) {
            // The view's variable starts as 9 everywhere; out is read back
            // from it after the call.
            ASSERT_TRUE(start_fresh_current_dataset(ds));
            ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "p", "%9.0g"), 0);
            ASSERT_EQ(ds_add_obs(ds.get(), N, 1), 0);
            for (uint32_t o = 1; o <= uint32_t(N); ++o) ds_set_num(ds.get(), 1, o, 9);
            into = range_view(TL_REAL, {1}, 1, N);
            into->lc = 0;
        }
        std::vector<tl_matrix*> args;
        if (mu) {
            args = {into, real(1), fill(1, c.id == 27 ? q + 1 : 1, 1), real(c.id), fill(N, 1, 1), real(1), real(0), real(0), real(1),
                    fill(N, q, 0)};
        } else {
            tl_matrix* y = fill(N, c.ycols, 1);
            args = {real(c.id), fill(N, 1, 1), y, fill(N, 1, 0), real(.5), fill(N, 1, 0), out};
        }
        tl_builtin_fn fn = handler_of(c.name);
        ASSERT_NE(fn, nullptr);
        gui_hooks.pump_events = predict_press_break;
        poll_counter = 0;
        ++out->lc;
        tl_call_depth = 0;
        for (tl_matrix* a : args) tl_push(a);
        tl_call_depth = -1;
        tl_errcode = 0;
        const int64_t base = depth_of_stack() - int64_t(args.size());
        fn(int32_t(args.size()));
        gui_hooks.pump_events = saved_pump;
        // The call ends normally: no code, the arguments released and its
        // empty result on top; the Break is left pending for the machine.
        EXPECT_EQ(tl_errcode, 0);
        EXPECT_EQ(break_flag, 1);
        ASSERT_EQ(depth_of_stack(), base + 1);
        EXPECT_EQ(top()->u1, 0);
        EXPECT_EQ(top()->u2, 0);
        break_flag = 0;
        if (c.view)
            for (uint32_t o = 1; o <= uint32_t(N); ++o) static_cast<double*>(out->data)[o - 1] = ds_get_num(ds.get(), 1, o);
        // The row that brings the counter to the limit finds the Break
        // before it is computed; it and the rows after it are as they were.
        const auto* o = static_cast<const double*>(out->data);
        const int32_t w = out->u2;
        int32_t k = 0;
        while (k < N && o[int64_t(k) * w] != 9) ++k;
        EXPECT_EQ(k, GSA_POLL - 1);
        for (int64_t e = int64_t(k) * w; e < int64_t(N) * w; ++e) ASSERT_EQ(o[e], 9) << e;
        drain();
        let_go({out});
    }
}

// Runs a pass of the density (dist false) or distribution kernel over
// one observation: id, response row yrow, eta, ancillary a and the
// per-id extras of g.
double predict_one(bool dist, gp_args g, std::vector<double> yrow, double eta)
{
    double sel = 1, off = 0, out = 9;
    g.N = 1;
    g.sel = &sel;
    g.y = yrow.data();
    g.ycols = static_cast<int32_t>(yrow.size());
    g.xb = &eta;
    g.off = &off;
    g.out = &out;
    if (dist)
        gp_dist(g);
    else
        gp_dens(g);
    return out;
}

gp_args predict_with(int id, double a = 0)
{
    gp_args g;
    g.id = id;
    g.a = a;
    return g;
}

TEST_F(TlGsemPredict, DiscreteDistributionsSumTheirProbabilities)
{
    static const double trials = 5, cuts[] = {-1, .2, 1.5};
    struct Case {
        int id;
        double a;
        double top;  // the largest count summed to
    } cases[] = {
        {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 5}, {5, 0, 5}, {6, 0, 5}, {7, 0, 12},
        {13, -.5, 12}, {14, .2, 12}, {22, .2, 1}, {23, -1, 1}, {24, 0, 4}, {25, 0, 4}, {26, 0, 4},
    };
    for (const Case& c : cases)
        for (double eta : {-1.3, .3, 1.1}) {
            SCOPED_TRACE(testing::Message() << "id " << c.id << " eta " << eta);
            gp_args g = predict_with(c.id, c.a);
            g.denom = &trials;
            g.cut = cuts;
            g.K = 3;
            const double lo = c.id >= 24 ? 1 : 0;
            double sum = 0;
            for (double y = lo; y <= c.top; ++y) {
                const double f = predict_one(false, g, {y}, eta);
                ASSERT_LT(f, MV_SYS) << y;
                sum += f;
                EXPECT_NEAR(predict_one(true, g, {y}, eta), sum, 1e-12) << y;
            }
            // The counts up to the top carry (nearly) all the probability.
            if (c.id != 7 && c.id < 13) EXPECT_NEAR(sum, 1, 1e-12);
        }
}

TEST_F(TlGsemPredict, ContinuousDensitiesAreSlopesOfTheirDistributions)
{
    struct Case {
        int id;
        double a;
        bool survival;  // y is (t, t0, d) and the survivor function exists
    } cases[] = {
        {8, 0, true}, {9, 0, true}, {10, -.2, true}, {11, 2, false}, {12, 2, false}, {15, .2, true},
        {16, .2, true}, {17, -.3, true}, {18, -.5, true}, {19, 1, false}, {20, 1, false}, {21, 1, false},
    };
    for (const Case& c : cases)
        for (double y : {.35, .6, 1.7}) {
            if (c.id >= 19 && y > 1) continue;  // beta responses lie in (0, 1)
            SCOPED_TRACE(testing::Message() << "id " << c.id << " y " << y);
            const gp_args g = predict_with(c.id, c.a);
            const double eta = .3, h = 1e-5;
            auto row = [&](double v) { return c.survival ? std::vector<double>{v, 0, 1} : std::vector<double>{v}; };
            const double f = predict_one(false, g, row(y), eta);
            const double slope = (predict_one(true, g, row(y + h), eta) - predict_one(true, g, row(y - h), eta)) / (2 * h);
            ASSERT_LT(f, MV_SYS);
            EXPECT_NEAR(slope, f, 1e-7 * (1 + f));
            if (!c.survival) continue;
            double sel = 1, off = 0, S = 9, t[3] = {y, 0, 1};
            gp_args s = g;
            s.N = 1;
            s.sel = &sel;
            s.y = t;
            s.ycols = 3;
            s.xb = &eta;
            s.off = &off;
            s.out = &S;
            gp_surv(s);
            EXPECT_NEAR(S + predict_one(true, g, row(y), eta), 1, 1e-14);
        }
}

}  // namespace

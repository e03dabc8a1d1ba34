// Break in the generalized SEM quadrature, assembly and block-sum kernels:
// each fails with 1 before it changes its output, while the smearing
// estimate, which does not poll, runs to its end (so the machine does run a
// built-in with Break pending, and the kernels' own poll is what stops
// them); and the scan that turns infinities and NaNs into missing values.
#include <cmath>
#include <limits>
#include <vector>

#include "core/events.h"
#include "trelm/builtins/estimation/tlb_gsem_assemble.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/tl_builtin_fixture.h"

namespace {

constexpr double QUAD_UNTOUCHED = 99;

class TlGsemQuad : public TlBuiltins {
protected:
    // A real rows x cols matrix held for the whole test, every element x.
    tl_matrix* var(int32_t rows, int32_t cols, double x) { return hold(fill(rows, cols, x)); }
    // The built-in's first error code on the arguments, Break pressed or not.
    int32_t call(const char* name, const std::vector<tl_matrix*>& args, bool brk)
    {
        const auto m = static_cast<int32_t>(args.size());
        tl_function* f = make_fn("f", {1420, 1420, TL_OP_BUILTIN, builtin_number(name), m, TL_OP_RET});
        for (tl_matrix* a : args) ++a->lc;
        output_capture cap(200);
        tl_call_depth = 0;
        for (tl_matrix* a : args) tl_push(a);
        tl_call_depth = -1;
        tl_errcode = tl_first_errcode = 0;
        tl_regs.bi_name = nullptr;
        break_flag = brk ? 1 : 0;
        tl_run_function(f, m);
        break_flag = 0;
        tl_fn_destroy(f);
        const int32_t code = tl_first_errcode;
        tl_errcode = 0;
        drain();
        return code;
    }
    static double at(const tl_matrix* v, int64_t k) { return static_cast<const double*>(v->data)[k]; }
};

TEST_F(TlGsemQuad, BreakFailsTheKernelsBeforeTheirFirstRow)
{
    struct kernel {
        const char* name;
        std::vector<tl_matrix*> args;
        tl_matrix* out;  // its first element is written by the first row
    };
    const auto one = [&] { return var(1, 1, 1); };
    tl_matrix* A = var(2, 1, QUAD_UNTOUCHED);
    tl_matrix* R = var(2, 2, 1);
    std::vector<kernel> kernels;
    const auto add = [&](const char* name, std::vector<tl_matrix*> args, tl_matrix* out) {
        kernels.push_back({name, std::move(args), out});
    };
    add("__gsem_update_abs", {A, var(2, 1, 1), var(2, 1, 1), var(2, 1, 1), one()}, A);
    add("__gsem_update_wgt", {A, var(2, 1, 0), var(2, 1, 1), var(2, 1, 1), one()}, A);
    add("__gsem_scale_wgt", {A, var(2, 1, 1), var(2, 1, 0), one()}, A);
    add("__gsem_adapt_abs", {A, one(), var(2, 1, 1), R, var(2, 1, 1), var(0, 1, 0)}, A);
    tl_matrix* l = var(2, 1, 800);
    add("__gsem_rescale", {var(1, 1, 0), one(), one(), var(1, 1, 0), var(1, 1, 0), var(2, 1, 0), var(2, 1, 0), l, var(2, 1, 1)}, l);
    tl_matrix* X = var(2, 1, 0);
    add("__gsem_exp_colsum", {X, var(2, 1, 0), var(1, 1, 0)}, X);
    tl_matrix* H = var(2, 1, 3);
    add("__gsem_d2F_expr", {H, var(2, 1, 1), var(2, 1, 1), var(1, 1, 0)}, H);
    add("__gsem_d2L_expr", {H, var(2, 1, 1), var(2, 1, 1), var(1, 1, 0)}, H);
    add("__gsem_sum_arg1", {A, var(2, 1, 1)}, A);
    add("__gsem_sum_arg1", {A, var(2, 1, 1), one()}, A);
    add("__gsem_prod_arg1", {A, var(2, 1, 2)}, A);
    add("__gsem_div_arg1", {A, var(2, 1, 2)}, A);
    add("__gsem_colfill", {A, one(), var(1, 1, 5)}, A);
    add("__gsem_colprod", {A, one(), var(2, 1, 1), var(2, 1, 1)}, A);
    add("__gsem_colprod2", {A, one(), var(2, 1, 1), var(1, 1, 1)}, A);
    add("__gsem_ps_colprod", {A, one(), R, var(2, 1, 1), var(2, 1, 1), var(2, 1, 1)}, A);
    add("__gsem_ps_colprod2", {A, one(), R, var(2, 1, 1), one()}, A);
    add("__gsem_ps_colprod1", {A, one(), R, var(2, 1, 1), one(), one()}, A);
    for (const kernel& k : kernels) {
        const double before = at(k.out, 0);
        EXPECT_EQ(call(k.name, k.args, true), 1) << k.name;
        EXPECT_EQ(at(k.out, 0), before) << k.name;
        // Without Break the same call changes it: the test above is not vacuous.
        EXPECT_EQ(call(k.name, k.args, false), 0) << k.name;
        EXPECT_NE(at(k.out, 0), before) << k.name;
        static_cast<double*>(k.out->data)[0] = before;
    }
}

TEST_F(TlGsemQuad, BreakLeavesTheNewResultsOfOuterAndDFProductUnmade)
{
    for (const char* name : {"__gsem_outer", "__gsem_dF_product"}) {
        std::vector<tl_matrix*> args = {var(3, 2, 1)};
        if (name[7] == 'd') args.insert(args.end(), {var(3, 1, 2), var(1, 1, 0)});
        EXPECT_EQ(call(name, args, true), 1) << name;
        EXPECT_EQ(call(name, args, false), 0) << name;
    }
}

TEST_F(TlGsemQuad, SmearingRunsToItsEndUnderBreak)
{
    tl_matrix* o = var(2, 1, QUAD_UNTOUCHED);
    tl_matrix* xb = var(2, 1, 1);
    static_cast<double*>(xb->data)[1] = 2;
    tl_matrix* u = var(2, 1, 0);
    static_cast<double*>(u->data)[1] = 1;
    // The machine reports the pending Break once the built-in has returned.
    call("_boxcox_smearing_u", {var(1, 1, 1), xb, u, o}, true);
    EXPECT_EQ(at(o, 0), 2.5);
    EXPECT_EQ(at(o, 1), 3.5);
}

TEST_F(TlGsemQuad, ScanTurnsInfinitiesAndNaNsIntoMissing)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> x = {1, inf, -inf, std::nan(""), MV_SYS, -2};
    EXPECT_EQ(gsem_nonfinite_scan(x.data(), int64_t(x.size())), 1);
    EXPECT_EQ(x, (std::vector<double>{1, MV_SYS, MV_SYS, MV_SYS, MV_SYS, -2}));
    EXPECT_EQ(gsem_nonfinite_scan(x.data(), int64_t(x.size())), 0);
    // Break ends the scan with a raised flag, the rest unscanned.
    std::vector<double> y = {inf};
    break_flag = 1;
    EXPECT_NE(gsem_nonfinite_scan(y.data(), 1), 0);
    break_flag = 0;
    EXPECT_EQ(y[0], inf);
}

}  // namespace

// The handler frame as compiled code meets it: built-ins called through
// the built-in opcode on hand-made arguments, with the dimension rule,
// Break, the release of temporaries and held values, the arguments left
// behind by a failure, and the reference count that J() adds for pointers.
#include <climits>

#include "core/events.h"
#include "data/cells.h"
#include "data/data_fixture.h"
#include "trelm/builtins/tlb_core.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/tlb_runtime.h"
#include "trelm/tl_ops_fixture.h"
#include "trelm/tl_view_fixture.h"

using tl_ops_test::M;

class TlFrame : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
    }
    void TearDown() override
    {
        TlOperators::TearDown();
        tlc_builtins_free();
    }

    // Calls built-in h on the arguments (the first deepest), as compiled
    // code does; held arguments get a second reference, as variables.
    outcome call(int32_t h, std::initializer_list<tl_matrix*> args, std::initializer_list<tl_matrix*> held = {})
    {
        const auto m = static_cast<int32_t>(args.size());
        return run_code({1420, 1420, TL_OP_BUILTIN, h, m, TL_OP_RET}, args, held);
    }
};

TEST(TlFrameRules, DimensionRuleAndRounding)
{
    const struct {
        double d;
        bool ok;
        int32_t n;
    } dims[] = {
        {0, true, 0},         {2147483620.0, true, 2147483620}, {3.7, true, 3},  {0.9, true, 0},
        {-0.5, false, 0},     {2147483621.0, false, 0},         {M, false, 0},   {mv_ext(3), false, 0},
    };
    for (const auto& c : dims) {
        int32_t n = -1;
        EXPECT_EQ(tl_dim_ok(c.d, &n), c.ok) << c.d;
        if (c.ok) EXPECT_EQ(n, c.n) << c.d;
        tl_errcode = 0;
        EXPECT_EQ(tl_dim_arg(c.d), c.n) << c.d;
        EXPECT_EQ(tl_errcode, c.ok ? 0 : 3300) << c.d;
    }
    tl_errcode = 0;
    const struct {
        double d;
        int32_t n;
    } rounds[] = {{99.5, 100}, {-0.5, 0}, {-1.5, -1}, {2.49, 2}, {M, INT32_MAX}, {1e300, INT32_MAX}};
    for (const auto& c : rounds) EXPECT_EQ(tl_round_int(c.d), c.n) << c.d;
}

// A temporary is destroyed by its release and a variable survives it; a
// failure leaves every argument on the stack for the machine, prints the
// built-in's name and clears nothing of the caller's.
TEST_F(TlFrame, ReleaseAndFailureKeepCountsRight)
{
    tl_matrix* held = reals(2, 3, {1, 2, 3, 4, 5, 6});
    ++held->lc;  // the variable's own holder
    outcome r = call(builtin_number("rows"), {held});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(real_at(r.v, 0), 2);
    EXPECT_EQ(held->lc, 1);
    EXPECT_EQ(tl_regs.bi_name, nullptr);
    drain();

    r = call(builtin_number("J"), {held, real(1), real(1)}, {held});
    EXPECT_EQ(r.code, 3204);
    EXPECT_NE(r.out.find("J():  3204  matrix found where scalar required"), std::string::npos) << r.out;
    EXPECT_EQ(depth_of_stack(), 0);
    EXPECT_EQ(held->lc, 2);  // the test's extra reference only; the machine released the stack's
    let_go({held});
    tl_release(held);
}

// Break stops I() before any argument test, silently, with code 1.
TEST_F(TlFrame, BreakEndsTheCallWithCodeOne)
{
    break_flag = 1;
    outcome r = call(builtin_number("I"), {real(3)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    break_flag = 0;
}

// Every copy of a pointer is counted in the target with one update; a
// count that would reach the 32-bit limit is refused before anything is
// built, so the target cannot be freed while still referenced.
TEST_F(TlFrame, PointerFillCountsOnceAndRefusesOverflow)
{
    tl_matrix* target = real(5);
    ++target->lc;  // a variable
    tl_matrix* p = tl_new_matrix(TL_POINTER, 1, 1);
    tl_ptr_slot_set(static_cast<void**>(p->data), 0, target);
    ++p->lc;
    outcome r = call(builtin_number("J"), {real(2), real(2), p});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(target->lc, 2 + 4);
    drain();  // the four copies go
    EXPECT_EQ(target->lc, 2);

    target->lc = TL_PINNED - 5;
    r = call(builtin_number("J"), {real(1), real(5), p});
    EXPECT_EQ(r.code, 3300);
    EXPECT_EQ(target->lc, TL_PINNED - 5);
    r = call(builtin_number("J"), {real(1), real(4), p});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(target->lc, TL_PINNED - 1);
    // Put the count back before the copies go, so that their releases
    // bring it to the true holders.
    target->lc = 2 + 4;
    drain();
    EXPECT_EQ(target->lc, 2);
    tl_release(p);
    target->lc = 1;
    tl_release(target);
}

// Imaginary parts that are 0 or missing still make real values; isfleeting
// and the link counts read the count the stack gives.
TEST_F(TlFrame, RealValuesAndLinkCounts)
{
    const struct {
        std::initializer_list<std::pair<double, double>> z;
        double want;
    } cases[] = {
        {{{1, 0}, {2, M}}, 1}, {{{1, 0}, {2, 1e-300}}, 0}, {{{M, M}, {3, mv_ext(1)}}, 1},
    };
    for (const auto& c : cases) {
        outcome r = call(builtin_number("isrealvalues"), {cx(1, 2, c.z)});
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(real_at(r.v, 0), c.want);
        drain();
    }
    tl_matrix* v = real(1);
    ++v->lc;
    ++v->lc;  // two holders: the stack makes three
    outcome r = call(builtin_number("isfleeting"), {v});
    EXPECT_EQ(real_at(r.v, 0), 0);
    drain();
    r = call(builtin_number("sys_linkcount"), {v});
    EXPECT_EQ(real_at(r.v, 0), 2);
    drain();
    r = call(builtin_number("sys_decrlinkcount"), {v});
    EXPECT_EQ(v->lc, 1);
    drain();
    r = call(builtin_number("sys_incrlinkcount"), {v});
    EXPECT_EQ(v->lc, 2);
    drain();
    v->lc = 1;
    tl_release(v);
}

// rowshape() of a temporary takes its storage over; of a variable it
// copies, and the variable keeps its shape.
TEST_F(TlFrame, ReshapeTakesOverATemporary)
{
    tl_matrix* t = reals(2, 3, {1, 2, 3, 4, 5, 6});
    const void* data = t->data;
    outcome r = call(builtin_number("rowshape"), {t, real(3)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.v->data, data);
    EXPECT_EQ(r.v->u1, 3);
    EXPECT_EQ(r.v->u2, 2);
    EXPECT_EQ(parts(r.v), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    drain();

    tl_matrix* var = reals(2, 2, {1, 2, 3, 4});
    ++var->lc;
    r = call(builtin_number("colshape"), {var, real(1)});
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.v->data, var->data);
    EXPECT_EQ(r.v->u1, 4);
    EXPECT_EQ(var->u1, 2);
    drain();
    r = call(builtin_number("rowshape"), {var, real(3)});
    EXPECT_EQ(r.code, 3300);
    EXPECT_EQ(var->lc, 1);
    tl_release(var);
}

// Built-ins reading a view go through its accessors, or get an array of its
// cells; an argument that must be an array refuses a view.
class TlFrameViews : public TlFrame {
protected:
    void SetUp() override
    {
        TlFrame::SetUp();
        ASSERT_TRUE(start_fresh_current_dataset(ds));
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "x", "%9.0g"), 0);
        ASSERT_EQ(ds_add_var(ds.get(), ST_DOUBLE, "y", "%9.0g"), 0);
        ASSERT_EQ(ds_add_obs(ds.get(), 4, 1), 0);
        for (uint32_t o = 1; o <= 4; ++o) {
            ds_set_num(ds.get(), 1, o, -double(o));
            ds_set_num(ds.get(), 2, o, 10.0 * o);
        }
    }
    void TearDown() override
    {
        TlFrame::TearDown();
        ds.reset();
    }
    // Variables x and y over observations first to first + rows - 1.
    static tl_matrix* view(int32_t first, int32_t rows, int32_t cols = 2)
    {
        std::vector<int32_t> vars;
        for (int32_t j = 1; j <= cols; ++j) vars.push_back(j);
        return range_view(TL_REAL, vars, first, rows);
    }
    ds_ptr ds;
};

TEST_F(TlFrameViews, ReadersUseTheCellsArraysOnlyRefuseThem)
{
    outcome r = call(builtin_number("diagonal"), {view(2, 2)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{-2, 30}));
    drain();

    r = call(builtin_number("J"), {real(2), real(1), view(1, 1)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.v->cu3, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{-1, 10, -1, 10}));
    drain();

    r = call(12 /* abs */, {view(3, 2)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(parts(r.v), (std::vector<double>{3, 30, 4, 40}));
    drain();

    r = call(builtin_number("exit"), {view(4, 1, 2) /* not 1 x 1 */});
    EXPECT_EQ(r.code, 3204);
    drain();
    tl_matrix* y4 = tl_new_view(TL_REAL, TL_VIEW_RANGE, 1, 1);
    tl_view_cols(y4)[0] = 2;
    *tl_view_first(y4) = 4;
    r = call(builtin_number("exit"), {y4});
    EXPECT_EQ(r.code, -40);
    drain();

    // An argument that must be an array refuses a view, before it is
    // read or written: rowshape()'s matrix, _fillmissing()'s.
    r = call(builtin_number("rowshape"), {view(1, 4), real(1)});
    EXPECT_EQ(r.code, 3103);
    drain();
    r = call(builtin_number("_fillmissing"), {view(2, 2)});
    EXPECT_EQ(r.code, 3103);
    drain();
    for (uint32_t o = 1; o <= 4; ++o) {
        EXPECT_EQ(ds_get_num(ds.get(), 1, o), -double(o));
        EXPECT_EQ(ds_get_num(ds.get(), 2, o), 10.0 * o);
    }
}

// Break in the sorts and permutations ends them with code 1; a permutation
// stopped early leaves its argument a permutation of the old rows.
TEST_F(TlFrame, BreakStopsOrderAndCollate)
{
    break_flag = 1;
    outcome r = call(builtin_number("order"), {reals(3, 1, {3, 1, 2}), reals(1, 1, {1})});
    EXPECT_EQ(r.code, 1);
    tl_matrix* x = reals(3, 1, {10, 20, 30});
    r = call(builtin_number("_collate"), {x, reals(3, 1, {2, 3, 1})}, {x});
    EXPECT_EQ(r.code, 1);
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += static_cast<double*>(x->data)[k];
    EXPECT_EQ(sum, 60);
    break_flag = 0;
    tl_release(x);
}

// A Break pressed while interruption is off is parked: breakkey() sees it,
// and switching interruption back on interrupts at once with code 1.
TEST_F(TlFrame, ParkedBreakInterruptsWhenSwitchedBackOn)
{
    EXPECT_TRUE(tlb_breakintr_switch(false));
    util_break_request();
    EXPECT_EQ(break_flag, 0);
    outcome r = call(builtin_number("breakkey"), {});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(static_cast<double*>(r.v->data)[0], 1);
    drain();
    r = call(builtin_number("setbreakintr"), {real(1)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(break_value, 1);
    EXPECT_EQ(break_parked, 0);
    break_flag = 0;
}

// Break ends every pass of the optimiser's kernels with code 1, and a value
// argument says the evaluation failed; a loop with no rows still stops.
TEST_F(TlFrame, BreakStopsTheOptimiserKernels)
{
    auto ptrs = [](std::initializer_list<tl_matrix*> targets) {
        tl_matrix* p = tl_new_matrix(TL_POINTER, 1, static_cast<int32_t>(targets.size()));
        int64_t k = 0;
        for (tl_matrix* t : targets) {
            if (t) tl_ptr_slot_set(static_cast<void**>(p->data), k, t);
            ++k;
        }
        return p;
    };
    auto X = [] { return reals(3, 1, {1, 2, 3}); };
    auto col = [](double a, double b, double c) { return reals(3, 1, {a, b, c}); };
    auto check = [&](const char* name, tl_matrix* v, std::initializer_list<tl_matrix*> args) {
        break_flag = 1;
        outcome r = call(builtin_number(name), args, {v});
        break_flag = 0;
        EXPECT_EQ(r.code, 1) << name;
        EXPECT_EQ(real_at(v, 0), M) << name;
        let_go({v});
    };
    tl_matrix* v = real(0);
    ++v->lc;
    check("_mopt_vecsum", v, {ptrs({X()}), real(1), ptrs({nullptr}), col(1, 1, 1), real(1), v});
    check("_mopt_matsum_xx", v, {ptrs({X()}), real(1), ptrs({nullptr}), col(1, 1, 1), v});
    check("_mopt_matsum_xy", v, {ptrs({X()}), real(1), ptrs({X()}), real(0), ptrs({nullptr}), col(1, 1, 1), v});
    check("_mopt_matbysum_xx", v, {col(1, 1, 2), ptrs({X()}), real(1), ptrs({nullptr}), col(1, 1, 1), col(1, 1, 1), v});
    check("_mopt_logit_d2", v,
          {real(2), col(1, 0, 1), ptrs({X()}), ptrs({nullptr}), ptrs({nullptr}), reals(1, 2, {0, 0}), v, real(0), real(0), real(0)});
    check("_mopt_oprobit_e2", v,
          {real(2), col(1, 0, 1), ptrs({X()}), ptrs({nullptr}), ptrs({nullptr}), reals(1, 2, {0, 0}), v,
           ptrs({reals(1, 2, {0, 1}), reals(1, 2, {0, 0})}), real(0), real(0)});
    check("_mopt_mlogit_d2", v,
          {real(2), col(1, 0, 1), ptrs({X()}), ptrs({nullptr}), reals(1, 1, {0}), v,
           ptrs({reals(1, 2, {0, 1}), real(1), reals(1, 2, {0, 0})}), real(0), real(0)});
    tl_release(v);
    break_flag = 1;
    outcome r = call(builtin_number("__ivfprobit_DlnrDV_loop"), {reals(0, 1, {}), reals(0, 1, {}), real(0)});
    break_flag = 0;
    EXPECT_EQ(r.code, 1);
}

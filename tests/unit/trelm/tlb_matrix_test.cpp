// The estimation matrices that built-in estimation commands keep in their
// internal form (_b, VCE, Cns with the coefficient stripe "colnames") and a
// store that runs out of memory: no command posts either today.
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "core/mem_alloc.h"
#include "core/object_store.h"
#include "core/results.h"
#include "core/settings.h"
#include "interp/expr/est_results.h"
#include "interp/hooks.h"
#include "matrix/matrix.h"
#include "matrix/stripes/stripes.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/tl_ops_fixture.h"
#include "trelm/builtins/data/tlb_matrix.h"

class TlMatrix : public TlOperators {
protected:
    void SetUp() override
    {
        TlOperators::SetUp();
        ASSERT_EQ(tlc_builtins_init(), 0);
        saved_version = set_version;
    }
    void TearDown() override
    {
        mem_fail_countdown = 0;
        set_version = saved_version;
        for (int32_t k : {5, 9, 10, 11, 49, 50, 51, 56}) obj_free_type(k);
        est_set_type(0, false);
        mat_cur_kind = OBJ_MATRIX;
        TlOperators::TearDown();
        tlc_builtins_free();
    }
    outcome call(int32_t h, std::initializer_list<tl_matrix*> args) { return call_builtin(h, args, fail_at); }
    // Reads a matrix built-in's result, then clears the stack.
    std::vector<double> values(int32_t h, const char* ref)
    {
        outcome r = call(h, {str(ref)});
        EXPECT_EQ(r.code, 0) << ref;
        std::vector<double> v;
        if (r.v) v = parts(r.v);
        drain();
        return v;
    }
    std::vector<std::string> texts(int32_t h, const char* ref, int32_t* rows)
    {
        outcome r = call(h, {str(ref)});
        EXPECT_EQ(r.code, 0) << ref;
        std::vector<std::string> v;
        *rows = r.v ? r.v->u1 : -1;
        if (r.v)
            for (int64_t k = 0; k < static_cast<int64_t>(r.v->u1) * r.v->u2; ++k) v.push_back(str_at(r.v, k));
        drain();
        return v;
    }
    // e(b) 1 x 3 over y:x y:_cons z:_cons, e(V) symmetric, two constraints.
    static void post_estimates(int32_t code)
    {
        mat_handle h;
        mat_cur_kind = RES_K_EST;
        mat_create(&h, "_b", MAT_DENSE, 1, 3);
        for (int j = 0; j < 3; ++j) mat_put(&h, 0, j, j + 1);
        mat_create(&h, "VCE", MAT_SYMMETRIC, 3, 3);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j) mat_put(&h, i, j, 10 * i + j);
        mat_create(&h, "Cns", MAT_DENSE, 2, 4);
        mat_put(&h, 1, 3, 7);
        mat_cur_kind = OBJ_MATRIX;
        ms_stripe* s = ms_new("colnames", RES_K_EST_STRIPE, 3);
        ms_append(s, "y", 0, nullptr, "x");
        ms_append(s, "y", 0, nullptr, "_cons");
        ms_append(s, "z", 0, nullptr, "_cons");
        est_set_type(code, false);
    }
    int16_t saved_version = 0;
    int fail_at = 0;  // the allocation of the call that fails, 0 none
};

TEST_F(TlMatrix, EstimationMatricesServedFromTheirInternalForm)
{
    post_estimates(3);
    EXPECT_EQ(values(builtin_number("ov_matrix"), "e(b)"), (std::vector<double>{1, 2, 3}));
    // Packed VCE comes back as the full square, unscaled for this class.
    EXPECT_EQ(values(builtin_number("ov_matrix"), "e(V)"), (std::vector<double>{0, 10, 20, 10, 11, 21, 20, 21, 22}));
    set_version = 1000;
    EXPECT_TRUE(values(builtin_number("ov_matrix"), "e(Cns)").empty());
    set_version = 1100;
    EXPECT_EQ(values(builtin_number("ov_matrix"), "e(Cns)"), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 7}));
    // A real e() matrix of the name wins over the internal one.
    mat_handle h;
    mat_cur_kind = RES_K_E_MATRIX;
    mat_create(&h, "Cns", MAT_DENSE, 1, 1);
    mat_put(&h, 0, 0, 5);
    mat_cur_kind = OBJ_MATRIX;
    EXPECT_EQ(values(builtin_number("ov_matrix"), "e(Cns)"), (std::vector<double>{5}));
    obj_free_type(RES_K_E_MATRIX);
    // Writes stay refused.
    EXPECT_EQ(call(builtin_number("ov_matrix"), {str("e(b)"), reals(1, 3, {1, 2, 3})}).code, 3300);
    drain();
    EXPECT_EQ(call(builtin_number("ov_matrixcolstripe"), {str("e(b)"), strs(3, 2, {"", "a", "", "b", "", "c"})}).code, 3300);
    drain();
    // e(b) and e(V) read "visible": the internal matrices carry no category.
    outcome r = call(builtin_number("ov_matrix_hcat"), {str("e(b)")});
    EXPECT_EQ(str_at(r.v, 0), "visible");
    drain();
}

TEST_F(TlMatrix, RegressionVarianceIsScaledAndMultinomialCoefficientsAreOneRow)
{
    post_estimates(1);
    // Without the regression's record nothing is presented.
    EXPECT_TRUE(values(builtin_number("ov_matrix"), "e(V)").empty());
    // A kept fit whose multiplier is 2.5.
    interp_hooks.regress_kept = [](double* mse, bool* hide_cons) {
        *mse = 2.5;
        *hide_cons = false;
        return true;
    };
    EXPECT_EQ(values(builtin_number("ov_matrix"), "e(V)"), (std::vector<double>{0, 25, 50, 25, 27.5, 52.5, 50, 52.5, 55}));
    interp_hooks.regress_kept = nullptr;

    mat_handle h;
    mat_cur_kind = RES_K_EST;
    mat_create(&h, "_b", MAT_DENSE, 2, 2);
    for (int k = 0; k < 4; ++k) mat_put(&h, k / 2, k % 2, k + 1);
    mat_cur_kind = OBJ_MATRIX;
    est_set_type(10, false);  // the multinomial logit
    outcome r = call(builtin_number("ov_matrix"), {str("e(b)")});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.v->u1, 1);
    EXPECT_EQ(parts(r.v), (std::vector<double>{1, 2, 3, 4}));
    drain();
}

TEST_F(TlMatrix, EstimationStripesComeFromTheCoefficientNames)
{
    post_estimates(3);
    set_version = 1100;
    int32_t rows = 0;
    EXPECT_EQ(texts(builtin_number("ov_matrixcolstripe"), "e(b)", &rows),
              (std::vector<std::string>{"y", "x", "y", "_cons", "z", "_cons"}));
    EXPECT_EQ(texts(builtin_number("ov_matrixrowstripe"), "e(b)", &rows), (std::vector<std::string>{"", "y1"}));
    EXPECT_EQ(texts(builtin_number("ov_matrixrowstripe"), "e(V)", &rows), texts(builtin_number("ov_matrixcolstripe"), "e(b)", &rows));
    EXPECT_EQ(texts(builtin_number("ov_matrixcolstripe"), "e(Cns)", &rows),
              (std::vector<std::string>{"y", "x", "y", "_cons", "z", "_cons", "_Cns", "_r"}));
    EXPECT_EQ(texts(builtin_number("ov_matrixrowstripe"), "e(Cns)", &rows), (std::vector<std::string>{"", "r1", "", "r2"}));
    // The scratch stripes are gone afterwards.
    EXPECT_EQ(ms_find("<mat1>", 10), nullptr);
    EXPECT_EQ(ms_find("<mat1>", 11), nullptr);

    // Terms: two equations on the column side of e(b); none on its rows.
    EXPECT_EQ(values(builtin_number("ov_matrixcolstripe_term_index"), "e(b)"), (std::vector<double>{1, 1, 1, 2, 2, 1}));
    texts(builtin_number("ov_matrixrowstripe_term_index"), "e(b)", &rows);
    EXPECT_EQ(rows, 0);
    // The display segments of e(b)'s rows and e(Cns)'s columns use scratch stripes.
    outcome r = call(builtin_number("ov_matrixrowstripe_split"), {str("e(b)"), real(12)});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(str_at(r.v, 1), "y1");
    drain();
    r = call(builtin_number("ov_matrixcolstripe_split"), {str("e(Cns)"), real(12)});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.v->u1, 4);
    EXPECT_EQ(str_at(r.v, 6), "_Cns:");
    EXPECT_EQ(str_at(r.v, 7), "_r");
    drain();
    // Prefixes of e(b)'s rows read empty.
    texts(builtin_number("ov_matrixrowprefixnames"), "e(b)", &rows);
    EXPECT_EQ(rows, 1);
}

TEST_F(TlMatrix, StoreOutOfMemoryFailsWith3900AndLeavesNoMatrix)
{
    fail_at = 1;
    outcome r = call(builtin_number("ov_matrix"), {str("oom"), reals(2, 2, {1, 2, 3, 4})});
    fail_at = 0;
    EXPECT_EQ(r.code, 3900);
    drain();
    mat_handle h;
    mat_cur_kind = OBJ_MATRIX;
    mat_lookup("oom", &h);
    EXPECT_EQ(h.object, nullptr);
    r = call(builtin_number("ov_matrix"), {str("oom"), reals(2, 2, {1, 2, 3, 4})});
    EXPECT_EQ(r.code, 0);
    drain();
    mat_lookup("oom", &h);
    EXPECT_NE(h.object, nullptr);
}

// The stripe built-ins are row and column twins over one worker each: on
// e(b) (one row without names, three named columns) each twin reads its own
// side, and each reports a bad argument under its own name.
TEST_F(TlMatrix, StripeTwinsReadTheirOwnSideAndReportTheirOwnName)
{
    const std::map<std::string, std::pair<int32_t, int32_t>> result_rows = {
        // what follows ov_matrixrow / ov_matrixcol: rows of the row and the column twin's result
        {"stripe", {1, 3}},           {"prefixnames", {1, 3}},       {"stripe_fvinfo", {1, 4}},
        {"stripe_term_index", {0, 3}}, {"stripe_term_levels", {0, 3}}, {"stripe_term_size", {0, 3}},
        {"stripe_term_omit", {0, 3}},
    };
    post_estimates(1);
    for (const tlb_row& b : tlb_stripe_rows()) {
        const std::string name = b.name;
        const bool row = name.rfind("ov_matrixrow", 0) == 0;
        ASSERT_TRUE(row || name.rfind("ov_matrixcol", 0) == 0) << name;
        const auto expected = result_rows.find(name.substr(12));
        if (expected != result_rows.end()) {
            outcome r = call(b.number, {str("e(b)")});
            ASSERT_EQ(r.code, 0) << name;
            EXPECT_EQ(r.v->u1, row ? expected->second.first : expected->second.second) << name;
            drain();
        }
        outcome r = b.min_args == 1 ? call(b.number, {reals(1, 1, {1})}) : call(b.number, {reals(1, 1, {1}), real(10)});
        EXPECT_NE(r.code, 0) << name;
        EXPECT_NE(r.out.find(name + "():"), std::string::npos) << name << ": " << r.out;
        drain();
    }
}
